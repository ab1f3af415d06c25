/*
 * Derives everything a receipt needs from its cells as typed: what kind each row is, the totals
 * and change, and the printer commands for all copies. The row's name decides between sale,
 * deposit and nothing, and the sign of the quantity marks a storno; totals, line counts and
 * commands rest on the same classification and so agree with each other. Building a send does not
 * check whether the receipt may be sent, so the refusal text has to be asked for first. No state
 * is kept between calls.
 */
#include "Documents.ReceiptModel.h"

#include "Documents.Amounts.h"
#include "Protocol.Commands.Deposits.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.ReceiptOpen.h"
#include "Protocol.Commands.TransactionEnd1.h"
#include "Protocol.Commands.TransactionEnd2.h"
#include "Protocol.Commands.TransactionEnd3.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <cmath>

namespace Documents::ReceiptModel {

using namespace Documents::Amounts;
using Protocol::Encoding::EncodeForPrinter;

namespace {

// Compared with the whole trimmed name, case included; a longer name that merely contains it is a
// sale row.
const QString DepositName = QStringLiteral("(kaucja)");

// The lane of a PTU cell: 0 to 6 for A to G, -1 for none.
int LaneOf(const QString& ptu)
{
    const QString text = ptu.trimmed();
    if (text.isEmpty())
        return -1;
    // Only the first character counts, in either case: " b 8%" gives lane 1.
    const QChar first = text.front().toUpper();
    if (first == QLatin1Char('Z'))
        return 6;
    if (first >= QLatin1Char('A') && first <= QLatin1Char('G'))
        return first.unicode() - 'A';
    // Other letters and digits have no lane, so LanesTotal leaves the row's value out of the
    // total.
    return -1;
}

// Adds signed row values, so a storno lowers the sum through its negative quantity: 4 x 0.50 taken
// and -1 x 0.50 storno give 1.50. Row discounts play no part for deposits.
double DepositSum(const TReceiptModel& model, TDepositKind first, TDepositKind second)
{
    double sum = 0;
    for (const TDocumentItemRow& row : model.Items)
        if (RowKind(row) == rkDeposit) {
            const TDepositKind kind = DepositKind(row);
            if (kind == first || kind == second)
                sum += RowValue(row);
        }
    return sum;
}

} // namespace

TRowKind RowKind(const TDocumentItemRow& row)
{
    const QString name = row.Name.trimmed();
    if (name.isEmpty())
        return rkEmpty;
    // Any name starting with "#" leaves the sales, even one such as "#5" that DepositKind then
    // maps to dkNone; such a row is neither totalled nor sent.
    if (name == DepositName || name.startsWith(QLatin1Char('#')))
        return rkDeposit;
    return rkSale;
}

// Splits deposit rows by name prefix and quantity sign: "#+12" with quantity 2 is taken, with -2
// its storno; "#-12" is returned in the same way. A quantity of zero counts as no storno.
TDepositKind DepositKind(const TDocumentItemRow& row)
{
    const QString name = row.Name.trimmed();
    const bool storno = ParseQuantity(row.Quantity) < 0;
    if (name == DepositName || name == QLatin1String("#") || name.startsWith(QLatin1String("#+")))
        return storno ? dkTakenStorno : dkTaken;
    if (name.startsWith(QLatin1String("#-")))
        return storno ? dkReturnedStorno : dkReturned;
    return dkNone;
}

// Takes the first run of ASCII digits and ignores later ones: "#+12 butelka 3" gives "12". A name
// without digits, such as "#", gives an empty number.
QString DepositNumber(const QString& name)
{
    const QString text = name.trimmed();
    if (text == DepositName)
        return {};
    qsizetype i = 0;
    while (i < text.size() && !(text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    return text.mid(start, i - start);
}

// "-2" becomes "2". The sign is not lost for the printer, because DepositKind reads it from the
// untouched cell.
QString DepositQuantity(const QString& quantity)
{
    QString text = quantity.trimmed();
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text;
}

// Keeps the sign of the quantity and leaves the row discount out: 2.50 x -2 gives -5.00. Deposit
// sums rely on the sign; commands take the absolute value.
double RowValue(const TDocumentItemRow& row)
{
    return RoundAmount(ParseAmount(row.Price) * ParseQuantity(row.Quantity));
}

// Works in two passes: rows are discounted, rounded and gathered by tax lane, then each lane gets
// the total discount and is rounded before the lanes are added. With rounding to two decimals,
// lanes of 1.20 and 1.20 at 2% lose 0.02 each and give 2.36; a discount on the sum of 2.40 would
// give 2.35.
double LanesTotal(
    const QList<TDocumentItemRow>& items, const QString& totalDiscount, bool applyTotalDiscount, bool invoiceRules)
{
    std::array<double, 7> lanes {};
    for (const TDocumentItemRow& row : items) {
        if (invoiceRules) {
            if (row.Name.trimmed().isEmpty() || row.PTU.trimmed().startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
                continue;
        } else if (RowKind(row) != rkSale)
            continue;
        double value = RowValue(row);
        const QString discount = row.Discount.trimmed();
        if (discount.endsWith(QLatin1Char('%'))) {
            const double percent = ParseAmount(discount.chopped(1));
            // Works for a storno without a sign test, as the discount has the sign of the value:
            // -10.00 with "10%" becomes -9.00.
            value -= RoundAmount(value * percent / 100);
        } else if (!discount.isEmpty()) {
            const double amount = ParseAmount(discount);
            // An amount discount is typed without regard to the row's sign, so it has to shrink
            // the value towards zero: 10.00 with "1" gives 9.00, and its storno -10.00 gives
            // -9.00, which cancels the row exactly.
            value = ParseQuantity(row.Quantity) > 0 ? value - amount : value + amount;
        }
        value = RoundAmount(value);
        // A row with no valid PTU is dropped here even though it has a name and a price.
        if (const int lane = LaneOf(row.PTU); lane >= 0)
            lanes[lane] += value;
    }
    double total = 0;
    const double percent = applyTotalDiscount ? ParseAmount(totalDiscount) : 0;
    // lane is a copy, so the discount does not alter the array.
    for (double lane : lanes) {
        if (applyTotalDiscount)
            lane -= RoundAmount(lane * percent / 100);
        total += RoundAmount(lane);
    }
    return RoundAmount(total);
}

double ItemsTotal(const TReceiptModel& model, bool applyTotalDiscount)
{
    return LanesTotal(model.Items, model.TotalDiscount, applyTotalDiscount, false);
}

double DepositsTaken(const TReceiptModel& model)
{
    return RoundAmount(DepositSum(model, dkTaken, dkTakenStorno));
}

double DepositsReturned(const TReceiptModel& model)
{
    return RoundAmount(DepositSum(model, dkReturned, dkReturnedStorno));
}

// Negative when more deposits are returned than taken; DisplayTotal and ChangeAmount depend on
// that sign.
double DepositsBalance(const TReceiptModel& model)
{
    return RoundAmount(DepositsTaken(model) - DepositsReturned(model));
}

double DisplayTotal(const TReceiptModel& model)
{
    const double total = RoundAmount(ItemsTotal(model, true) + DepositsBalance(model));
    return total < 0 ? 0 : total;
}

double ChangeAmount(const TReceiptModel& model)
{
    double paid = 0;
    for (const TDocumentPaymentRow& payment : model.Payments)
        if (!payment.Amount.trimmed().isEmpty())
            paid += ParseAmount(payment.Amount);
    const double change = RoundAmount(RoundAmount(paid) - (ItemsTotal(model, true) + DepositsBalance(model)));
    return change < 0 ? 0 : change;
}

// BuildSend announces this count when opening an off-line receipt, so it must use the same test as
// the loop that sends the sale lines.
int SaleLineCount(const TReceiptModel& model)
{
    int count = 0;
    for (const TDocumentItemRow& row : model.Items)
        if (RowKind(row) == rkSale)
            ++count;
    return count;
}

// Follows the model's flag alone. With the flag set but no printout loaded, BuildSend still uses
// variant 2 and merely passes no printout on.
int EffectiveCloseVariant(const TReceiptModel& model)
{
    return model.NonFiscalContent ? 2 : model.CloseVariant;
}

// Judges the effective variant, so a receipt with non-fiscal content is not refused even when
// variant 0 is chosen.
QString SendRefusal(const TReceiptModel& model)
{
    int discountType = 0;
    QString discount;
    Protocol::Commands::TransactionEnd1::SplitTotalDiscount(model.TotalDiscount, discountType, discount);
    // "$e" has no discount type field: a minus would reach the printer as a
    // discount.
    if (EffectiveCloseVariant(model) == 0 && discountType == 2)
        return Translate("Akceptacja bez form płatności nie obsługuje dopłaty — wybierz akceptację z formami "
                         "płatności albo wpisz rabat bez minusa.");
    return {};
}

QByteArray SaleLineCommand(const TDocumentItemRow& row, int lineNumber, int codePage)
{
    TReceiptLineFields fields;
    fields.Name = row.Name;
    fields.Quantity = row.Quantity;
    fields.PTU = row.PTU;
    fields.Price = row.Price;
    fields.Discount = row.Discount;
    // The amount is unsigned and before the discount, while the quantity and discount cells travel
    // as typed: 2.50 x -2 sends quantity "-2" with an amount of 5.00.
    fields.Amount = FormatAmount(RoundAmount(std::fabs(ParseAmount(row.Price) * ParseQuantity(row.Quantity))));
    return Protocol::Commands::ReceiptLine::BuildReceiptLineCommand(
        Protocol::Commands::ReceiptLine::Protocol234, lineNumber, false, fields, codePage);
}

QByteArray TransactionIdCommand(const QString& transactionId, int codePage)
{
    return QByteArrayLiteral("@e") + EncodeForPrinter(transactionId, codePage) + '\r';
}

QByteArray CustomerIdentifierCommand(const QString& identifier, int codePage)
{
    return QByteArrayLiteral("100;1$z") + EncodeForPrinter(identifier, codePage) + '\r';
}

// Prepares the accept data and the opening command once, then repeats the whole sequence for each
// copy: open, optional identifiers, rows in grid order, accept. The cancel command is kept apart
// from the list, and its failure is marked as ignorable.
TDocumentSend BuildSend(const TReceiptModel& model, const TAttachedPrintout* attached, const QString& cashName,
    const QString& cashierName, int codePage)
{
    TDocumentSend send;
    send.IgnoreCancelFailure = true;
    send.Cancel = DocumentSend::CancelCommand(cashName, cashierName, codePage);

    const int copies = DocumentSend::CopyCount(model.Copies);
    int discountType = 0;
    QString discount;
    Protocol::Commands::TransactionEnd1::SplitTotalDiscount(model.TotalDiscount, discountType, discount);
    // Both are needed: the flag without a loaded printout would leave nothing to attach, and a
    // loaded printout without the flag is not wanted.
    const bool withPrintout = model.NonFiscalContent && attached;
    const int variant = EffectiveCloseVariant(model);

    TAcceptInput accept;
    accept.Variant = variant;
    accept.Cashier = model.Cashier;
    accept.EndType = model.EndType;
    accept.ShortEnd = model.ShortEnd;
    accept.DiscountType = discountType;
    accept.Discount = discount;
    // The total goes in before the total discount and without deposits, as the discount, its type
    // and the deposit sums are separate fields. Passing true here would count the discount in both
    // places.
    accept.Total = FormatAmount(ItemsTotal(model, false));
    for (const TDocumentPaymentRow& payment : model.Payments)
        accept.Payments << TDocumentPayment { payment.Amount, payment.Name };
    accept.FooterLines = model.FooterLines;
    accept.Change = ChangeAmount(model);
    accept.DepositsTaken = DepositsTaken(model);
    accept.DepositsReturned = DepositsReturned(model);
    // Deposit rows are collected for the accept whatever the variant; the loop over the copies
    // decides whether they are also sent as commands of their own.
    for (const TDocumentItemRow& row : model.Items) {
        if (RowKind(row) != rkDeposit)
            continue;
        // The accept's deposit rows carry no sign; the kind tells a storno.
        const TTransactionEnd3Deposit deposit { FormatAmount(RoundAmount(std::fabs(RowValue(row)))),
            DepositNumber(row.Name), DepositQuantity(row.Quantity) };
        const TDepositKind kind = DepositKind(row);
        if (kind == dkTaken || kind == dkTakenStorno)
            accept.DepositsIn << deposit;
        else if (kind == dkReturned || kind == dkReturnedStorno)
            accept.DepositsOut << deposit;
    }

    TReceiptOpenParams open;
    open.ProtocolIdx = Protocol::Commands::ReceiptOpen::Protocol123;
    open.ReceiptTypeIdx = model.ReceiptType;
    // Only an off-line receipt states its number of lines on opening. Deposit rows are not part of
    // it.
    if (model.ReceiptType % 2 == 1)
        open.LinesCount = QString::number(SaleLineCount(model));
    const QByteArray openCommand = Protocol::Commands::ReceiptOpen::BuildReceiptOpenCommand(open, codePage);

    for (int copy = 0; copy < copies; ++copy) {
        send.Commands << openCommand;
        if (model.SendTransactionID)
            send.Commands << TransactionIdCommand(model.TransactionID, codePage);
        if (model.PrintCustomerIdentifier)
            send.Commands << CustomerIdentifierCommand(model.CustomerIdentifier, codePage);

        int lineNumber = 1;
        for (const TDocumentItemRow& row : model.Items) {
            const TRowKind kind = RowKind(row);
            if (kind == rkSale)
                send.Commands << SaleLineCommand(row, lineNumber++, codePage);
            else if (kind == rkDeposit && variant != 2) {
                const QString amount = FormatAmount(RoundAmount(std::fabs(RowValue(row))));
                const QString number = DepositNumber(row.Name);
                const QString quantity = DepositQuantity(row.Quantity);
                // The storno's minus moves to the amount, since DepositNumber and DepositQuantity
                // yield unsigned text. "#+12" with quantity "-2" at 0.50 is sent as amount -1.00,
                // number 12, quantity 2. The first argument is false for taken and true for
                // returned deposits.
                switch (DepositKind(row)) {
                case dkTaken:
                    send.Commands << Protocol::Commands::Deposits::BuildDepositCommand(
                        false, amount, number, quantity, codePage);
                    break;
                case dkTakenStorno:
                    send.Commands << Protocol::Commands::Deposits::BuildDepositCommand(
                        false, QLatin1Char('-') + amount, number, quantity, codePage);
                    break;
                case dkReturned:
                    send.Commands << Protocol::Commands::Deposits::BuildDepositCommand(
                        true, amount, number, quantity, codePage);
                    break;
                case dkReturnedStorno:
                    send.Commands << Protocol::Commands::Deposits::BuildDepositCommand(
                        true, QLatin1Char('-') + amount, number, quantity, codePage);
                    break;
                // A name such as "#5" ends up here and sends nothing, in line with the totals,
                // which leave it out too.
                case dkNone:
                    break;
                }
            }
        }

        send.Commands << DocumentSend::AcceptCommands(accept, withPrintout ? attached : nullptr, codePage);
    }
    return send;
}

// Starts from a full copy, so a field added to the model is kept unless it is reset here.
// ReadReceiptBytes builds on the result and counts on the footer being empty.
TReceiptModel Cleared(const TReceiptModel& model)
{
    TReceiptModel cleared = model;
    // The grid gets its usual number of blank rows rather than an empty list.
    cleared.Items = QList<TDocumentItemRow>(TReceiptModel::DefaultItemRows);
    cleared.Payments = {};
    cleared.FooterLines.clear();
    cleared.NonFiscalContent = false;
    cleared.NonFiscalFile.clear();
    cleared.TotalDiscount = QStringLiteral("0");
    return cleared;
}

} // namespace Documents::ReceiptModel
