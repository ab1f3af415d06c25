#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// One payment form with authorisation: currency, exchange rate, EFT terminal,
// cashback.
struct TPaymentFormAuthParams
{
    bool Cancel = false;
    int PaymentType = 0;
    int ValueType = -1; // 0 payment, 1 change; negative: not given
    int ExchangeRatePrecision = -1; // 0..4; negative: not given
    int EFT = -1; // 0 without, 1 with authorisation; negative: not given
    QString Amount;
    QString CurrencyName;
    QString ExchangeRate; // digits, its decimals given by the precision
    QString CurrencyAmount;
    QString CashbackAmount;
};

// One row of the payment-form grid.
struct TPaymentFormRow
{
    QString Amount;
    QString Name;
    QString Currency;
    QString CurrencyAmount;
    QString ExchangeRate;
    bool IsChange = false;
    bool IncreasedPrecision = false;
};

namespace Protocol::Commands::PaymentForms {

// The payment type numbers and their names, in number order.
struct TPaymentType
{
    int Number;
    const char* Text;
};
constexpr int PaymentTypeCount = 11;
extern const std::array<TPaymentType, PaymentTypeCount> PaymentTypes;
constexpr int CashType = 0;
constexpr int CurrencyType = 7;
constexpr int TransferType = 8;
// The compatible protocol's names of types 7 and 8.
extern const char* const CompatibleType7;
extern const char* const CompatibleType8;

// The kinds of a grid row.
constexpr int RowOther = 0;
constexpr int RowCash = 1;
constexpr int RowCurrency = 2;

// The accepts by kind: 1 "$e", 2 "$x", 3 "$y".
constexpr int AcceptEnd1 = 1;
constexpr int AcceptEnd2 = 2;
constexpr int AcceptEnd3 = 3;

// "1;<type>$b<amount>/<name>CR".
QByteArray BuildPaymentFormCommand(int typeIndex, const QString& amount, const QString& name, int codePage);

// Whether the accept carries the payment type itself: "$e" only cash, "$x"
// types 0 to 3, any other accept every type.
bool IsCoveredByAccept(int acceptKind, int typeIndex);

QByteArray BuildPaymentFormAuthCommand(const TPaymentFormAuthParams& params, int codePage);

// A grid row's "$b" in the shape of its kind (cash, currency or other).
QByteArray BuildPaymentFormRowCommand(
    bool cancel, bool macedonian, int rowKind, int typeIndex, const TPaymentFormRow& row, int codePage);

} // namespace Protocol::Commands::PaymentForms
