/*
 * Turns cash-desk operations into printer commands and reads the cash level back out of the
 * answer. Cash-in and cash-out differ only in the mnemonic they hand to one shared builder, which
 * places the optional lines; the cash-out-all and status-report commands take their trailer from
 * Reports instead.
 */
#include "Protocol.Commands.Cash.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::Cash {

const std::array<const char*, 12> PaymentFormTexts = {
    TRANSLATABLE("Gotówka"),
    TRANSLATABLE("Karta"),
    TRANSLATABLE("Czek"),
    TRANSLATABLE("Bon"),
    TRANSLATABLE("Inna"),
    TRANSLATABLE("Kredyt"),
    TRANSLATABLE("Konto klienta"),
    TRANSLATABLE("Waluta (protokół ORVANTA), Voucher (protokół \"ORVANTA zgodny\")"),
    TRANSLATABLE("Przelew"),
    TRANSLATABLE("Mobilna"),
    TRANSLATABLE("Voucher"),
    TRANSLATABLE("Wpłata w walucie € (EUR)"),
};

namespace {

QByteArray BuildCashMovement(const TCashOperation& op, const char* mnemonic, int codePage)
{
    // The euro form is the one index that is not sent as it stands: 11 becomes "99", while 7 stays
    // "7".
    QString form = op.PaymentForm == EuroPaymentForm ? QStringLiteral("99") : QString::number(op.PaymentForm);
    if (op.SignaturePlace)
        form += QLatin1String(";1");

    // Built from the end so that trailing empty lines fall away.
    QString lines = op.PaymentForm == CurrencyPaymentForm ? op.Currency + QLatin1Char('\r') : QString();
    // Runs from the last line to the first, because each field is prepended. An empty field
    // becomes a lone CR only when something already follows it, which keeps the later lines in
    // position: with just the confirmation number "12" the result is CR CR "12" CR. The currency
    // line has its CR even when the currency is empty, so form 7 keeps all four places before it.
    for (const QString* field : { &op.PayerName, &op.ConfirmationNumber, &op.CashierName, &op.CashName }) {
        if (!field->isEmpty())
            lines.prepend(*field + QLatin1Char('\r'));
        else if (!lines.isEmpty())
            lines.prepend(QLatin1Char('\r'));
    }
    return EncodeForPrinter(
        form + QLatin1String(mnemonic) + Fields::Amount(op.Amount) + QLatin1Char('/') + lines, codePage);
}

} // namespace

QByteArray BuildCashInCommand(const TCashOperation& op, int codePage)
{
    return BuildCashMovement(op, "#i", codePage);
}

QByteArray BuildCashOutCommand(const TCashOperation& op, int codePage)
{
    return BuildCashMovement(op, "#d", codePage);
}

QByteArray BuildCashLevelRequest()
{
    return QByteArrayLiteral("#s");
}

QString ParseCashLevel(const QString& answer)
{
    const qsizetype last = answer.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return {};
    // For "a/b/c/" this leaves "a/b/c", whose last part is "c". With a single "/" the second
    // search gives -1, so the text is taken from its start.
    const QString before = answer.left(last);
    return Fields::Trim(before.mid(before.lastIndexOf(QLatin1Char('/')) + 1));
}

QByteArray BuildCashOutAllCommand(const QString& amount, const QString& ignoredParameter, const QString& cashName,
    const QString& cashierName, int codePage)
{
    QString value = amount;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    return EncodeForPrinter(ignoredParameter + QLatin1String("#d") + value + QLatin1Char('/'), codePage)
        + Reports::BuildCashCashierLines(cashName, cashierName, codePage);
}

QByteArray BuildCashStatusReportCommand(
    int reportTypeIndex, const QString& cashName, const QString& cashierName, int codePage)
{
    return QByteArray::number(reportTypeIndex) + "#t" + Reports::BuildCashCashierLines(cashName, cashierName, codePage);
}

} // namespace Protocol::Commands::Cash
