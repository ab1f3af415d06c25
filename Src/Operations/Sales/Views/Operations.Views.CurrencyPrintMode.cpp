/*
 * Lets the user choose how a currency conversion is printed and sends that choice to the device as
 * one command. The mode list drives the form: ModeChange enables the currency name and rate fields
 * for the defined currency alone, and it runs at construction, after a state load and when the
 * user picks an entry. Sending checks the rate in that same mode, then builds and executes the
 * command inside the busy wrapper, with the present time as its moment.
 */
#include "Operations.Views.CurrencyPrintMode.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Currency.h"
#include "Translation.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Currency = Protocol::Commands::Currency;
using App::ExceptionGuard::Slot;

TCurrencyPrintModeView::TCurrencyPrintModeView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Tryb wydruku przeliczenia")))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QString::fromUtf8(TRANSLATABLE("Tryb"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QString::fromUtf8(TRANSLATABLE("Brak przeliczenia")),
              QString::fromUtf8(TRANSLATABLE("Do poprzedniej waluty")),
              QString::fromUtf8(TRANSLATABLE("Do następnej waluty")),
              QString::fromUtf8(TRANSLATABLE("Do zdefiniowanej waluty")) },
          DefinedCurrencyMode))
    , CurrencyNameLabel(AddLabel(QStringLiteral("CurrencyNameLabel"), QString::fromUtf8(TRANSLATABLE("Waluta"))))
    , CurrencyName(AddEdit(QStringLiteral("CurrencyName"), QStringLiteral("EUR")))
    , ExchangeRateLabel(AddLabel(QStringLiteral("ExchangeRateLabel"), QString::fromUtf8(TRANSLATABLE("Kurs"))))
    , ExchangeRate(AddEdit(QStringLiteral("ExchangeRate"), QStringLiteral("4,50")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    // QComboBox::activated reports the user's own picks, not index changes made by code, so the
    // constructor and AfterLoadState call ModeChange themselves.
    connect(Mode, &QComboBox::activated, this, Slot([this] { ModeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ModeChange();
}

void TCurrencyPrintModeView::AfterLoadState()
{
    ModeChange();
}

void TCurrencyPrintModeView::ModeChange()
{
    // Index 3 enables the four controls; 0, 1, 2 or an empty selection (-1) disables them. Their
    // text stays, so switching back to 3 shows the earlier name and rate.
    const bool defined = Mode->currentIndex() == DefinedCurrencyMode;
    for (QWidget* control :
        std::initializer_list<QWidget*> { CurrencyNameLabel, CurrencyName, ExchangeRateLabel, ExchangeRate })
        control->setEnabled(defined);
}

void TCurrencyPrintModeView::ButtonSendClick()
{
    // A malformed rate stops the command just in mode 3. In the other modes its field is disabled,
    // and the user could not correct it there.
    if (Mode->currentIndex() == DefinedCurrencyMode && !Currency::IsValidExchangeRate(ExchangeRate->text())) {
        TDialog::ShowError(QString::fromUtf8(TRANSLATABLE("Błędna wartość kursu.")));
        ExchangeRate->setFocus();
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The edits go out also while disabled.
        session.ExecuteChecked(Currency::BuildCurrencyPrintModeCommand(Mode->currentIndex(),
            Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()), CurrencyName->text(),
            ExchangeRate->text(), session.OutputCodePage()));
    });
}

void TCurrencyPrintModeView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Mode }, { ModeLabel });
    LayOutRow(62, { CurrencyName, ExchangeRate }, { CurrencyNameLabel, ExchangeRateLabel });
}
