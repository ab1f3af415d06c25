#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Input of the cash-in and cash-out builders.
struct TCashOperation
{
    int PaymentForm = 0; // index into PaymentFormTexts
    bool SignaturePlace = false; // print a place for a signature
    QString Amount; // as typed
    QString Currency; // used only with payment form 7
    QString ConfirmationNumber;
    QString PayerName;
    QString CashName;
    QString CashierName;
};

namespace Protocol::Commands::Cash {

// The payment forms as the cash views offer them, by index.
extern const std::array<const char*, 12> PaymentFormTexts;

// Payment form 7 carries a currency line; form 11 goes out as "99".
constexpr int CurrencyPaymentForm = 7;
constexpr int EuroPaymentForm = 11;

// "<form>[;1]#i<amount>/" and the optional lines (cash-desk name, cashier
// name, confirmation number, payer name, currency), trailing empty ones left
// out.
QByteArray BuildCashInCommand(const TCashOperation& op, int codePage);
// The same with "#d".
QByteArray BuildCashOutCommand(const TCashOperation& op, int codePage);

QByteArray BuildCashLevelRequest();
// The field between the last two "/" of the answer, trimmed; empty without
// any "/".
QString ParseCashLevel(const QString& answer);

// Cash-out of a given amount without a payment form: the ignored parameter,
// "#d", the amount (commas made points, not trimmed), "/" and the
// cash/cashier trailer.
QByteArray BuildCashOutAllCommand(const QString& amount, const QString& ignoredParameter, const QString& cashName,
    const QString& cashierName, int codePage);

// The cash-state report: 0 non-zeroing, 1 zeroing.
QByteArray BuildCashStatusReportCommand(
    int reportTypeIndex, const QString& cashName, const QString& cashierName, int codePage);

} // namespace Protocol::Commands::Cash
