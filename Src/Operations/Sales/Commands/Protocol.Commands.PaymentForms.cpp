/*
 * Builds the "$b" payment commands in three shapes: plain, with authorisation, and one row of a
 * grid. Each builder joins its fields as one text in sending order and converts that text to the
 * device code page last. Also tells which payment types an accept already carries.
 */
#include "Protocol.Commands.PaymentForms.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::PaymentForms {

// Each entry's position equals its Number, so keep the order. A new entry needs PaymentTypeCount
// raised too, and a count above the entries would leave a null Text.
const std::array<TPaymentType, PaymentTypeCount> PaymentTypes = { {
    { 0, TRANSLATABLE("Gotówka") },
    { 1, TRANSLATABLE("Karta") },
    { 2, TRANSLATABLE("Czek") },
    { 3, TRANSLATABLE("Bon") },
    { 4, TRANSLATABLE("Inna") },
    { 5, TRANSLATABLE("Kredyt") },
    { 6, TRANSLATABLE("Konto klienta") },
    { 7, TRANSLATABLE("Waluta") },
    { 8, TRANSLATABLE("Przelew") },
    { 9, TRANSLATABLE("Mobilna") },
    { 10, TRANSLATABLE("Voucher") },
} };

// These differ from the table, where 7 is "Waluta" and 8 is "Przelew".
const char* const CompatibleType7 = TRANSLATABLE("Bon");
const char* const CompatibleType8 = TRANSLATABLE("Waluta");

namespace {

using Sales::AmountField;
using TextFields::CR;

// Zero is a real value and is sent; only a negative one becomes an empty field.
QString OptionalNumber(int value)
{
    return value < 0 ? QString() : QString::number(value);
}

} // namespace

QByteArray BuildPaymentFormCommand(int typeIndex, const QString& amount, const QString& name, int codePage)
{
    const QString text
        = QLatin1String("1;") + QString::number(typeIndex) + QLatin1String("$b") + AmountField(amount) + name + CR;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

bool IsCoveredByAccept(int acceptKind, int typeIndex)
{
    switch (acceptKind) {
    case AcceptEnd1:
        return typeIndex == CashType;
    case AcceptEnd2:
        return typeIndex >= 0 && typeIndex <= 3;
    default:
        return true;
    }
}

QByteArray BuildPaymentFormAuthCommand(const TPaymentFormAuthParams& params, int codePage)
{
    // The separators stay when a number is not given, which keeps later fields in place: type 7,
    // no value type, precision 2 and EFT 1 give "0;7;0;0;;2;1$b".
    const QString text = (params.Cancel ? QLatin1String("2") : QLatin1String("0")) + QLatin1Char(';')
        + QString::number(params.PaymentType) + QLatin1String(";0;0;") + OptionalNumber(params.ValueType)
        + QLatin1Char(';') + OptionalNumber(params.ExchangeRatePrecision) + QLatin1Char(';')
        + OptionalNumber(params.EFT) + QLatin1String("$b") + AmountField(params.Amount) + params.CurrencyName + CR
        + params.ExchangeRate + CR + AmountField(params.CurrencyAmount) + AmountField(params.CashbackAmount);
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildPaymentFormRowCommand(
    bool cancel, bool macedonian, int rowKind, int typeIndex, const TPaymentFormRow& row, int codePage)
{
    // A change row of type 7 that is not cancelled starts "1;7;0;0;1". An ordinary row uses "1"
    // here, where the authorised form uses "0".
    const QString head = (cancel ? QLatin1String("2;") : QLatin1String("1;")) + QString::number(typeIndex)
        + (row.IsChange ? QLatin1String(";0;0;1") : QLatin1String(";0;0;0"));
    // Without a currency the tail is dropped together with its CR, not sent as an empty line.
    const QString currencyTail = macedonian && !row.Currency.isEmpty() ? row.Currency + CR : QString();
    QString text;
    switch (rowKind) {
    case RowCash:
        // A cash row leaves its name empty but still sends the CR that ends it.
        text = head + QLatin1String("$b") + AmountField(row.Amount) + CR + currencyTail;
        break;
    case RowCurrency:
        // The currency takes the place of the name, so this shape needs no tail. It also has one
        // more number before "$b", "8" for increased precision.
        text = head + (row.IncreasedPrecision ? QLatin1String(";8") : QLatin1String(";0")) + QLatin1String("$b")
            + AmountField(row.Amount) + row.Currency + CR + row.ExchangeRate + CR + AmountField(row.CurrencyAmount);
        break;
    default:
        text = head + QLatin1String("$b") + AmountField(row.Amount) + row.Name + CR + currencyTail;
        break;
    }
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::PaymentForms
