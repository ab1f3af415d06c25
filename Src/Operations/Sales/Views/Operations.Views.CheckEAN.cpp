/*
 * Looks up one article code on the printer and shows the status and price that come back. A press
 * empties both result fields, sends the typed code through the device session and fills the fields
 * only when the decoded answer parses, so an answer that does not parse leaves them empty.
 */
#include "Operations.Views.CheckEAN.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.MOSK.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace MOSK = Protocol::Commands::MOSK;
using App::ExceptionGuard::Slot;

TCheckEANView::TCheckEANView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Sprawdzenie, czy towar istnieje")))
    , EANLabel(AddLabel(QStringLiteral("EANLabel"), QStringLiteral("EAN")))
    , EAN(AddEdit(QStringLiteral("EAN"), QString()))
    , StateLabel(AddLabel(QStringLiteral("StateLabel"), QStringLiteral("Status")))
    , State(AddEdit(QStringLiteral("State"), QString()))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), QString::fromUtf8(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QString()))
    , ButtonCheck(AddButton(QStringLiteral("ButtonCheck"), QString::fromUtf8(TRANSLATABLE("Sprawdź")),
          QStringLiteral("fiscalprinterread")))
{
    // Read-only stops typing, not setText, so the check can still fill both fields.
    State->setReadOnly(true);
    Price->setReadOnly(true);
    connect(ButtonCheck, &QPushButton::clicked, this, Slot([this] { ButtonCheckClick(); }));
}

void TCheckEANView::ButtonCheckClick()
{
    // Emptied at the press, also when the check itself does not run.
    State->clear();
    Price->clear();
    Operations::Views::Busy::RunBusyDisabling(ButtonCheck, [this] {
        TDeviceSession& session = Device();
        // The typed text is encoded with the session's output code page, while the answer below is
        // decoded with its input code page; the two must not be swapped.
        const QByteArray answer
            = session.SendAndReceive(MOSK::BuildCheckEANCommand(EAN->text(), session.OutputCodePage()), true, false);
        QString status;
        QString price;
        if (MOSK::ParseCheckEANAnswer(
                Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()), status, price)) {
            State->setText(status);
            Price->setText(price);
        }
    });
}

void TCheckEANView::ArrangeControls()
{
    LayOutButtons({ ButtonCheck });
    LayOutRow(22, { EAN, State, Price }, { EANLabel, StateLabel, PriceLabel });
}
