/*
 * Lets the user pick a date and time, or copy the computer's, and sends the result to the
 * printer's clock. The selector is filled when the view is built and again at each activation, so
 * an edit left from an earlier visit gives way to the current time. Sending first takes the value
 * out of the selector and turns to the device only when that succeeds.
 */
#include "Operations.Views.SetClock.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SelectorDate.h"
#include "Protocol.Commands.Clock.h"
#include "Translation.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

TDateTimeSelector* AddSelector(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->setGeometry(4, 42, 234, 24);
    return selector;
}

} // namespace

TSetClockView::TSetClockView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienie zegara")))
    , DateLabel(AddLabel(QStringLiteral("DateLabel"), QStringLiteral(TRANSLATABLE("Data i czas"))))
    , FDateTime(AddSelector(this))
    , SyncButton(new QPushButton(QStringLiteral(TRANSLATABLE("Pobierz z komputera")), this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    SyncButton->setObjectName(QStringLiteral("SyncButton"));
    // The selector comes first in the tab order.
    setTabOrder(FDateTime, SyncButton);
    connect(SyncButton, &QPushButton::clicked, this, Slot([this] { SyncButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    SyncButtonClick();
}

void TSetClockView::Activate()
{
    TDedicatedViewBase::Activate();
    SyncButtonClick();
}

void TSetClockView::SyncButtonClick()
{
    FDateTime->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
}

void TSetClockView::ButtonSendClick()
{
    // An emptied selector would set the clock to 1899-12-29, and a printer's
    // clock may refuse to go back once it has gone forward.
    TDateTime value = 0;
    if (!Operations::Views::SelectorDate::TryTakeDate(*FDateTime, value))
        return;
    // The lambda borrows value from this frame, so it has to run before RunBusyDisabling returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Clock::BuildSetClockCommand(
            value, session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage()));
    });
}

void TSetClockView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    DateLabel->move(Margin, 24);
    FDateTime->move(Margin, 42);
    // The button takes the rest of the row. With the selector 234 wide, left is Margin + 242; a
    // view too narrow for both gives a width of 0 instead of a negative one.
    const int left = FDateTime->x() + FDateTime->width() + 8;
    SyncButton->setGeometry(left, 41, qMax(0, width() - Margin - left), 26);
}
