/*
 * Sends the printer a change of currency for a chosen moment, with the new currency's name and
 * rate. A press checks the rate, then takes the moment from the date selector, and only then
 * builds and sends the command, so input refused by either check never reaches the device.
 */
#include "Operations.Views.CurrencyChange.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SelectorDate.h"
#include "Protocol.Commands.Currency.h"
#include "Translation.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Currency = Protocol::Commands::Currency;
using App::ExceptionGuard::Slot;

namespace {

// Called from the constructor's initialiser list, so the selector exists by the time the body sets
// its first value.
TDateTimeSelector* MakeChangeSelector(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->resize(200, 24);
    return selector;
}

} // namespace

TCurrencyChangeView::TCurrencyChangeView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Zmiana waluty")))
    , DateAndTimeLabel(AddLabel(QStringLiteral("DateAndTimeLabel"), QString::fromUtf8(TRANSLATABLE("Data i czas"))))
    , FDateAndTime(MakeChangeSelector(this))
    , CurrencyNameLabel(AddLabel(QStringLiteral("CurrencyNameLabel"), QString::fromUtf8(TRANSLATABLE("Waluta"))))
    , CurrencyName(AddEdit(QStringLiteral("CurrencyName"), QStringLiteral("EUR")))
    , ExchangeRateLabel(AddLabel(QStringLiteral("ExchangeRateLabel"), QString::fromUtf8(TRANSLATABLE("Kurs"))))
    , ExchangeRate(AddEdit(QStringLiteral("ExchangeRate"), QStringLiteral("4,50")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    FDateAndTime->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TCurrencyChangeView::Activate()
{
    TSalesView::Activate();
    // Without this, a view opened earlier would still offer the time of its construction. A moment
    // entered before the view was left is replaced as well.
    FDateAndTime->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
}

void TCurrencyChangeView::ButtonSendClick()
{
    // Checked before the date, so with both wrong only the rate is reported, and the focus goes to
    // its field.
    if (!Currency::IsValidExchangeRate(ExchangeRate->text())) {
        // Translated before the value is put in, so the lookup sees the fixed text with its %s.
        TDialog::ShowError(Translate(QString::fromUtf8(TRANSLATABLE("Błędna wartość kursu \"%s\".")))
                               .replace(QStringLiteral("%s"), ExchangeRate->text()));
        ExchangeRate->setFocus();
        return;
    }
    // A switch of currency is never scheduled at a moment the fields do not
    // make.
    TDateTime moment = 0;
    if (!Operations::Views::SelectorDate::TryTakeDate(*FDateAndTime, moment))
        return;
    // The moment is captured as a copy of the checked value, while name and rate are read from
    // their fields when the lambda runs.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this, moment] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Currency::BuildCurrencyChangeCommand(
            moment, CurrencyName->text(), ExchangeRate->text(), session.OutputCodePage()));
    });
}

void TCurrencyChangeView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    DateAndTimeLabel->setGeometry(Margin, 24, 200, DateAndTimeLabel->height());
    FDateAndTime->setGeometry(Margin, 24 + 18, 200, 24);
    const int nameLeft = FDateAndTime->x() + FDateAndTime->width() + 8;
    // The 12 is the gap of 8 between the fields plus 4 at the right edge. With nameLeft 212 and a
    // view 624 wide, the name gets (624 - 212 - 12) / 2 = 200, the rate starts at 420 and is 624 -
    // 4 - 420 = 200 wide.
    const int nameWidth = qMax(10, (width() - nameLeft - 12) / 2);
    CurrencyName->setGeometry(nameLeft, 24 + 18, nameWidth, CurrencyName->height());
    const int rateLeft = nameLeft + nameWidth + 8;
    ExchangeRate->setGeometry(rateLeft, 24 + 18, qMax(10, width() - 4 - rateLeft), ExchangeRate->height());
    // The labels come last because they take over the positions and widths worked out for the
    // fields.
    CurrencyNameLabel->setGeometry(nameLeft, 24, nameWidth, CurrencyNameLabel->height());
    ExchangeRateLabel->setGeometry(rateLeft, 24, ExchangeRate->width(), ExchangeRateLabel->height());
}
