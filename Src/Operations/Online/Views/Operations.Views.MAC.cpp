/*
 * Programs the entered MAC and, if the box is ticked, puts the next number into the field. The
 * trimmed text goes through a busy run to the session as a checked command. After a successful run
 * TryNextMAC works out the following value; a text with letters or separators is no decimal number
 * and stays in the field as it is.
 */
#include "Operations.Views.MAC.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

using App::ExceptionGuard::Slot;

namespace Operations::Views::MAC {

// On false, next is left untouched.
bool TryNextMAC(const QString& mac, QString& next)
{
    bool isNumber = false;
    const qlonglong value = mac.toLongLong(&isNumber, 10);
    // toLongLong would take blanks around the number too.
    if (!isNumber || mac != mac.trimmed())
        return false;
    // Adding one to the largest value would overflow a signed integer, which is undefined. The
    // text is made anew from the number, so "41" gives "42" and "0099" gives "100".
    next = QString::number(value == std::numeric_limits<qlonglong>::max() ? value : value + 1);
    return true;
}

} // namespace Operations::Views::MAC

TMACView::TMACView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie numeru MAC")))
    , MACLabel(AddLabel(QStringLiteral("MACLabel"), QStringLiteral("MAC")))
    , MAC(AddEdit(QStringLiteral("MAC"), QString()))
    , Increment(AddCheck(QStringLiteral("Increment"), QStringLiteral(TRANSLATABLE("Zwiększ po zaprogramowaniu"))))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TMACView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TMACView::ButtonSendClick()
{
    // Sending and counting use the same trimmed copy, so blanks around the typed text do not keep
    // TryNextMAC from accepting it.
    const QString mac = Protocol::Commands::Fields::Trim(MAC->text());
    const bool sent = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Online::BuildMACCommand(mac, session.OutputCodePage()));
    });
    // Only a MAC the printer has taken counts up.
    QString next;
    if (sent && Increment->isChecked() && Operations::Views::MAC::TryNextMAC(mac, next))
        MAC->setText(next);
}

void TMACView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { MAC }, { MACLabel });
    Increment->setGeometry(Margin, 72, qMax(0, width() - 2 * Margin), 17);
}
