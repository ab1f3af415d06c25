/*
 * Sends one of two e-receipt requests chosen in a combo box, or reads the queue's state into a
 * read-only memo. Both buttons lead through exception-guarded slots to a busy run, in which the
 * device session does the exchange. What a read returns is collected in a local list and reaches
 * the memo only after the run has reported success.
 */
#include "Operations.Views.EReceiptStatus.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.KWZ.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace KWZ = Protocol::Commands::KWZ;
using App::ExceptionGuard::Slot;

TEReceiptStatusView::TEReceiptStatusView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("e-paragon (wymuszenie zadań i odczyt statusu)")))
    , ForceTypeLabel(AddLabel(QStringLiteral("ForceTypeLabel"), QStringLiteral(TRANSLATABLE("Typ zadania"))))
    , ForceType(AddCombo(QStringLiteral("ForceType"),
          { QStringLiteral(TRANSLATABLE("Wymuś wysłanie e-paragonów")),
              QStringLiteral(TRANSLATABLE("Oznacz wszystkie jako wysłane")) },
          0))
    , InfoLabel(AddLabel(QStringLiteral("InfoLabel"), QStringLiteral(TRANSLATABLE("Odczytane informacje"))))
    , Info(AddMemo(QStringLiteral("Info")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TEReceiptStatusView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

// The position in the combo box picks the request, not its translated text, so the order of the
// items in the constructor and the cases here must change together.
void TEReceiptStatusView::ButtonSendClick()
{
    const char* request = nullptr;
    switch (ForceType->currentIndex()) {
    case 0:
        request = KWZ::ForceEReceiptsRequest;
        break;
    case 1:
        request = KWZ::MarkEReceiptsSentRequest;
        break;
    // A combo box without a selection has index -1; nothing is sent then.
    default:
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(request); });
}

void TEReceiptStatusView::ButtonReadClick()
{
    // Declared outside the run, since the action can hand its result over only through a captured
    // variable.
    QStringList lines;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            lines = KWZ::ParseEReceiptStatus(
                session.SendAndReceive(KWZ::EReceiptStatusRequest, true, true), session.InputCodePage());
        }))
        return;
    Operations::Views::State::SetMemoLines(Info, Protocol::Translation::TranslateLines(lines));
}

void TEReceiptStatusView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ForceType }, { ForceTypeLabel });
    // The lower bound of 0 keeps the width from turning negative when the view is narrower than
    // its two margins.
    InfoLabel->setGeometry(Margin, 70, qMax(0, width() - 2 * Margin), InfoLabel->height());
    // The memo ends where the buttons begin, so LayOutButtons has to come first.
    StretchDownTo(Info, 87, ButtonRead->y());
}
