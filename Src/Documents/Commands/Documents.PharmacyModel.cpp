/*
 * Computes the totals of a pharmacy receipt and builds the commands that send it. The cells are
 * kept as typed text and are parsed anew for each calculation. Named decides which rows take part,
 * and the totals, the announced line count and the sent lines share that test, so they must keep
 * using it together. BuildSend prepares the opening and closing commands once and repeats them
 * around the item lines for each copy.
 */
#include "Documents.PharmacyModel.h"

#include "Documents.Amounts.h"
#include "Protocol.Commands.PharmacyReceiptLine.h"
#include "Protocol.Commands.ReceiptOpen.h"
#include "Protocol.Commands.TransactionEnd1.h"

#include <array>
#include <cmath>

namespace Documents::PharmacyModel {

using namespace Documents::Amounts;

namespace {

bool Named(const TPharmacyItemRow& row)
{
    return !row.Name.trimmed().isEmpty();
}

// Signed by the quantity: a price of 2.50 and a quantity of -2 give -5.00.
double RowValue(const TPharmacyItemRow& row)
{
    return RoundAmount(ParseAmount(row.Price) * ParseQuantity(row.Quantity));
}

} // namespace

double FeeTotal(const TPharmacyModel& model)
{
    double total = 0;
    for (const TPharmacyItemRow& row : model.Items) {
        if (!Named(row))
            continue;
        const double fee = RoundAmount(std::fabs(ParseAmount(row.Fee)));
        // The fee is per row and is not multiplied by the quantity. A fee of 3.00 adds 3.00 for a
        // quantity of 2 and takes off 3.00 for -1; a quantity of 0 also subtracts.
        total += ParseQuantity(row.Quantity) > 0 ? fee : -fee;
    }
    return RoundAmount(total);
}

double ItemsTotal(const TPharmacyModel& model)
{
    // The position of a letter is its index in the lanes array, so this string and the array size
    // must change together.
    static const QString Lanes = QStringLiteral("ABCDEFGZ");
    std::array<double, 8> lanes {};
    for (const TPharmacyItemRow& row : model.Items) {
        const QString ptu = row.PTU.trimmed();
        if (!Named(row) || ptu.isEmpty())
            continue;
        // Only the first character of the trimmed PTU counts, in either case: "b" goes to lane 1.
        // A letter outside the list adds nothing to the total.
        if (const qsizetype lane = Lanes.indexOf(ptu.front().toUpper()); lane >= 0)
            lanes[lane] += RowValue(row);
    }
    double total = 0;
    // Each lane is rounded before the lanes are added, and the sum is rounded again to drop what
    // binary fractions leave behind.
    for (double lane : lanes)
        total += RoundAmount(lane);
    return RoundAmount(total);
}

int LinesCount(const TPharmacyModel& model)
{
    int count = 0;
    for (const TPharmacyItemRow& row : model.Items)
        if (Named(row))
            ++count;
    return count;
}

TDocumentSend BuildSend(const TPharmacyModel& model, const QString& cashName, const QString& cashierName, int codePage)
{
    TDocumentSend send;
    send.IgnoreCancelFailure = true;
    send.Cancel = DocumentSend::CancelCommand(cashName, cashierName, codePage);
    const int copies = DocumentSend::CopyCount(model.Copies);

    TReceiptOpenParams open;
    open.ProtocolIdx = Protocol::Commands::ReceiptOpen::ProtocolPharmacy;
    open.ReceiptTypeIdx = model.ReceiptType;
    // Only the off-line type announces its number of lines in the opening command.
    if (model.ReceiptType % 2 == 1)
        open.LinesCount = QString::number(LinesCount(model));
    const QByteArray openCommand = Protocol::Commands::ReceiptOpen::BuildReceiptOpenCommand(open, codePage);

    TTransactionEnd1Params end;
    end.ProtocolIdx = Protocol::Commands::TransactionEnd1::ProtocolPharmacy;
    end.CashierCode = model.Cashier;
    end.Total = FormatAmount(ItemsTotal(model));
    end.Cash = FormatAmount(ParseAmount(model.Cash));
    end.Charge = FormatAmount(FeeTotal(model));
    end.SendFooterLines = true;
    end.FooterLines = model.FooterLines;
    end.PharmacyDocument = true;
    const QByteArray accept = Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(end, codePage);

    // Each copy is a complete receipt of its own: opening, item lines, closing.
    for (int copy = 0; copy < copies; ++copy) {
        send.Commands << openCommand;
        // Numbering starts again at 1 for each copy and skips unnamed rows, so the last number
        // equals LinesCount.
        int lineNumber = 1;
        for (const TPharmacyItemRow& row : model.Items) {
            if (!Named(row))
                continue;
            // The fee keeps its sign; the amount does not.
            send.Commands << Protocol::Commands::PharmacyReceiptLine::BuildPharmacyReceiptLineCommand(lineNumber++,
                row.Name, row.Quantity, row.PTU, row.Price,
                FormatAmount(std::fabs(RoundAmount(ParseAmount(row.Price) * ParseQuantity(row.Quantity)))),
                row.Prescription, FormatAmount(RoundAmount(ParseAmount(row.Fee))), QString(), QString(), codePage);
        }
        send.Commands << accept;
    }
    return send;
}

TPharmacyModel Cleared()
{
    return TPharmacyModel {};
}

} // namespace Documents::PharmacyModel
