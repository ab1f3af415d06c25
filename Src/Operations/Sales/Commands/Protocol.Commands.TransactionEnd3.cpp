/*
 * Builds the "$y" accept from lists of payments and deposits, and prepares the other way to close
 * a receipt, where payments are reported one by one. BuildTransactionEnd3Command cuts the lists to
 * their limits, then writes counts and flags, texts, and amounts, keeping the list order
 * throughout. On the other way BuildPaymentFormCommands has to read the parameters before
 * ReduceToFiscalPartEnd changes them, because the latter folds the payments into the cash and
 * clears their list.
 */
#include "Protocol.Commands.TransactionEnd3.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::TransactionEnd3 {

namespace {

using Sales::AmountField;
using Sales::Flag;
using TextFields::CR;

// Trimmed, "," read as "."; 0 when it is no number.
double AmountValue(const QString& amount)
{
    return Fields::ReadNumber(Sales::CommaToDot(Fields::Trim(amount)), 0);
}

// Two decimals and ".", whatever the user's locale.
QString TwoDecimals(double value)
{
    return QString::number(value == 0 ? 0.0 : value, 'f', 2); // no "-0.00"
}

// An empty list stays empty, so its count is still sent as 0. Otherwise one entry without number
// and quantity remains: "1,50" and "2" become "3.50".
void SumDeposits(QList<TTransactionEnd3Deposit>& deposits)
{
    if (deposits.isEmpty())
        return;
    double sum = 0;
    for (const TTransactionEnd3Deposit& deposit : deposits)
        sum += AmountValue(deposit.Amount);
    deposits = { TTransactionEnd3Deposit { TwoDecimals(sum), QString(), QString() } };
}

} // namespace

QByteArray BuildTransactionEnd3Command(const TTransactionEnd3Params& params, int codePage)
{
    // The limited counts are both declared in the parameters and used to cut the lists, so the
    // numbers sent match the entries sent.
    const qsizetype footerCount
        = params.UseFooterLines ? qMin<qsizetype>(params.FooterLines.size(), MaxFooterLines) : 0;
    const qsizetype paymentCount = qMin<qsizetype>(params.Payments.size(), MaxPayments);
    const qsizetype inCount = qMin<qsizetype>(params.DepositsIn.size(), MaxDeposits);
    const qsizetype outCount = qMin<qsizetype>(params.DepositsOut.size(), MaxDeposits);
    const QList<TTransactionEnd3Payment> payments = params.Payments.mid(0, paymentCount);
    const QList<TTransactionEnd3Deposit> depositsIn = params.DepositsIn.mid(0, inCount);
    const QList<TTransactionEnd3Deposit> depositsOut = params.DepositsOut.mid(0, outCount);

    QStringList numbers {
        QString::number(footerCount),
        QString::number(params.EndType),
        Flag(params.ShortEnd),
        Flag(params.Displayed.startsWith(QLatin1Char('-'))),
        QString::number(params.DiscountType),
        QString::number(inCount),
        QString::number(outCount),
        Flag(!params.SystemNumber.isEmpty()),
        QString::number(paymentCount),
        Flag(params.UseChange),
        Flag(params.UseCash),
    };
    // The type numbers stand between the eleven fixed parameters and the closing flag, so the
    // length varies: two payments make 14 numbers. The payment count among the fixed ones tells
    // how many to expect.
    for (const TTransactionEnd3Payment& payment : payments)
        numbers << QString::number(payment.TypeIndex);
    numbers << Flag(params.UseDiscountDescription);

    QString text = numbers.join(QLatin1Char(';')) + QLatin1String("$y") + params.CashDesk + CR + params.Cashier + CR
        + params.SystemNumber + CR;
    for (qsizetype i = 0; i < footerCount; ++i)
        text += params.FooterLines.at(i) + CR;
    for (const TTransactionEnd3Payment& payment : payments)
        text += payment.Name + CR;
    // Within each list all numbers come first and then all quantities, not pair by pair; the
    // deposits taken are finished before the returned ones begin.
    for (const QList<TTransactionEnd3Deposit>* deposits : { &depositsIn, &depositsOut }) {
        for (const TTransactionEnd3Deposit& deposit : *deposits)
            text += deposit.Number + CR;
        for (const TTransactionEnd3Deposit& deposit : *deposits)
            text += deposit.Quantity + CR;
    }
    // This text is left out entirely when unused, while an empty system number above still leaves
    // its CR.
    if (params.UseDiscountDescription)
        text += params.DiscountDescription + CR;
    for (const QString* amount : { &params.Total, &params.Displayed, &params.Discount, &params.Cash })
        text += AmountField(*amount);
    for (const TTransactionEnd3Payment& payment : payments)
        text += AmountField(payment.Amount);
    // Change is written even when UseChange is off, and always between the payment amounts and the
    // deposit amounts.
    text += AmountField(params.Change);
    for (const QList<TTransactionEnd3Deposit>* deposits : { &depositsIn, &depositsOut })
        for (const TTransactionEnd3Deposit& deposit : *deposits)
            text += AmountField(deposit.Amount);
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

void ReduceToFiscalPartEnd(TTransactionEnd3Params& params)
{
    params.EndType = EndOfFiscalPart;
    params.UseFooterLines = false;
    params.FooterLines.clear();
    // Cash counts only when it is in use, and the sum must be taken before Payments is cleared.
    // Cash "10,00" and a payment of "5.50" give "15.50"; with UseCash off the result is "5.50".
    double sum = params.UseCash ? AmountValue(params.Cash) : 0;
    for (const TTransactionEnd3Payment& payment : params.Payments)
        sum += AmountValue(payment.Amount);
    // The payments now live in the cash field, so it has to be marked as used even if the customer
    // paid no cash. With neither cash nor payments, Cash keeps its text.
    if (!params.Payments.isEmpty())
        params.UseCash = true;
    if (params.UseCash)
        params.Cash = TwoDecimals(sum);
    params.Payments.clear();
    // The sums cover every deposit, also those past MaxDeposits, since that limit is applied only
    // when the command is built.
    SumDeposits(params.DepositsIn);
    SumDeposits(params.DepositsOut);
}

QList<QByteArray> BuildPaymentFormCommands(const TTransactionEnd3Params& params, int codePage)
{
    QList<QByteArray> commands;
    // Only cash is checked for being blank; a payment in the list gives a command even if its
    // amount is empty.
    if (params.UseCash && !Fields::Trim(params.Cash).isEmpty())
        commands << PaymentForms::BuildPaymentFormCommand(PaymentForms::CashType, params.Cash, QString(), codePage);
    for (const TTransactionEnd3Payment& payment : params.Payments)
        commands << PaymentForms::BuildPaymentFormCommand(payment.TypeIndex, payment.Amount, payment.Name, codePage);
    return commands;
}

} // namespace Protocol::Commands::TransactionEnd3
