/*
 * Turns the accept data of a receipt or invoice into the printer commands that close it, listed in
 * sending order. AcceptCommands first emits the payment forms its accept does not carry, then
 * builds one of three accepts chosen by Variant. In the third form an attached printout makes it
 * send the payments separately, shorten the accept and append the packets of
 * AttachedPrintoutCommands. The functions keep no state, so the order of the returned list is the
 * whole contract with the sender.
 */
#include "Documents.DocumentSend.h"

#include "Documents.Amounts.h"
#include "Documents.PrintoutFile.h"
#include "Protocol.Commands.AdditionalLines.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Commands.Transaction.h"
#include "Protocol.Commands.TransactionEnd1.h"
#include "Protocol.Commands.TransactionEnd2.h"

#include <algorithm>

namespace Documents::DocumentSend {

// "3" gives 3, while "0", "-2" and "abc" give 1. There is no upper limit here.
int CopyCount(const QString& text)
{
    int copies = 1;
    if (!Protocol::Commands::Fields::TryParseInt(text.trimmed(), copies))
        return 1;
    return std::max(copies, 1);
}

QByteArray CancelCommand(const QString& cashName, const QString& cashierName, int codePage)
{
    return Protocol::Commands::Transaction::BuildCancelTransactionCommand(
        false, 0, false, QString(), cashName, cashierName, codePage);
}

QList<QByteArray> AttachedPrintoutCommands(
    const TAttachedPrintout& printout, const QStringList& footerLines, int endType, int codePage)
{
    // A copy, so the footer lines can be appended without changing the caller's printout.
    QList<TPrintoutLine> lines = printout.Lines;
    for (const QString& footer : footerLines)
        if (!footer.trimmed().isEmpty()) {
            // Trimming only decides whether the line is blank; the text goes in with its own
            // spaces, which may be there for alignment.
            TPrintoutLine line;
            line.Kind = plkText;
            line.Text = footer;
            lines << line;
        }
    // Device is a plain int, so it is brought into range before the cast: -1 becomes 0, and a
    // number past the last profile becomes the last one.
    const auto device = THeaderDeviceProfile(std::clamp(printout.Device, 0, PrintoutFile::DeviceCount - 1));
    const int width = Protocol::Commands::PrinterInfo::ProfileLineCharCount(device);
    TNonFiscalPrintout nonFiscal;
    // The footer stays off because the closing command is added separately below, carrying the
    // caller's end type.
    nonFiscal.PrintoutId = QStringLiteral("200");
    nonFiscal.SendHeader = false;
    nonFiscal.SendLines = true;
    nonFiscal.SendFooter = false;
    nonFiscal.Lines = PrintoutFile::ToNonFiscalLines(
        PrintoutFile::FitPrintoutLines(lines, width, Protocol::Commands::PrinterInfo::ProfileUsesWideFont(device)));
    QList<QByteArray> commands
        = Protocol::Commands::NonFiscalPrintouts::BuildNonFiscalPackets(nonFiscal, codePage, width);
    commands << Protocol::Commands::AdditionalLines::BuildEndOfPrintoutCommand(endType);
    return commands;
}

QList<QByteArray> AcceptCommands(const TAcceptInput& input, const TAttachedPrintout* attached, int codePage)
{
    namespace PF = Protocol::Commands::PaymentForms;
    using Documents::Amounts::FormatAmount;
    QList<QByteArray> commands;
    // A row the list does not have reads as an empty payment, so the fixed rows 1 to 3 below may
    // be asked for even when Payments is shorter.
    const auto payment
        = [&](int row) { return row < input.Payments.size() ? input.Payments.at(row) : TDocumentPayment {}; };
    const auto used = [&](int row) { return !payment(row).Amount.trimmed().isEmpty(); };
    // Row 0 is cash, which every accept carries itself. IsCoveredByAccept counts variants from 1,
    // hence Variant + 1.
    for (int row = 1; row < input.Payments.size(); ++row)
        if (used(row) && !PF::IsCoveredByAccept(input.Variant + 1, row))
            commands << PF::BuildPaymentFormCommand(row, payment(row).Amount.trimmed(), payment(row).Name, codePage);

    const QString cash = payment(0).Amount.trimmed();
    // Lines that are all blank count as no footer: "" and " " join to a text that trims to
    // nothing. One line with text is enough to send the whole list, blank lines included.
    const bool useFooter = !input.FooterLines.join(QLatin1Char('\n')).trimmed().isEmpty();
    if (input.Variant == 0) {
        TTransactionEnd1Params end;
        end.ProtocolIdx = 0;
        end.CashierCode = input.Cashier;
        end.DiscountType = input.DiscountType;
        end.Discount = input.Discount;
        end.Total = input.Total;
        end.Cash = cash;
        end.SendFooterLines = useFooter;
        end.FooterLines = input.FooterLines;
        end.EndType = input.EndType;
        end.ShortSummary = input.ShortEnd;
        commands << Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(end, codePage);
    } else if (input.Variant == 1) {
        TTransactionEnd2Params end;
        end.ProtocolIdx = 0;
        end.EndType = input.EndType;
        end.ShortEnd = input.ShortEnd;
        end.DiscountType = input.DiscountType;
        end.Discount = input.Discount;
        end.Total = input.Total;
        end.Cashier = input.Cashier;
        // A form counts as used when its amount is not blank, so a typed "0.00" is still sent.
        // Change and deposits below are numbers and need to be above zero.
        end.UseCash = !cash.isEmpty();
        end.Cash = cash;
        end.UseCard = used(1);
        end.Card = payment(1).Amount.trimmed();
        end.CardName = payment(1).Name;
        end.UseCheque = used(2);
        end.Cheque = payment(2).Amount.trimmed();
        end.ChequeName = payment(2).Name;
        end.UseVoucher = used(3);
        end.Voucher = payment(3).Amount.trimmed();
        end.VoucherName = payment(3).Name;
        end.UseDepositsIn = input.DepositsTaken > 0;
        end.DepositsIn = FormatAmount(input.DepositsTaken);
        end.UseDepositsOut = input.DepositsReturned > 0;
        end.DepositsOut = FormatAmount(input.DepositsReturned);
        end.UseChange = input.Change > 0;
        end.Change = FormatAmount(input.Change);
        end.UseLines = useFooter;
        end.Lines = input.FooterLines;
        commands << Protocol::Commands::TransactionEnd2::BuildTransactionEnd2Command(end, codePage);
    } else {
        // Any Variant other than 0 and 1 ends up here.
        TTransactionEnd3Params end;
        end.EndType = input.EndType;
        end.ShortEnd = input.ShortEnd;
        end.DiscountType = input.DiscountType;
        end.Discount = input.Discount;
        // The first two characters are the cash desk and the third is the cashier: "01A" splits
        // into "01" and "A". A shorter text leaves the cashier empty; characters after the third
        // are dropped.
        end.CashDesk = input.Cashier.left(2);
        end.Cashier = input.Cashier.mid(2, 1);
        end.Total = input.Total;
        end.Displayed = QStringLiteral("0.00");
        end.UseCash = !cash.isEmpty();
        end.Cash = cash;
        end.UseChange = input.Change > 0;
        end.Change = FormatAmount(input.Change);
        end.UseFooterLines = useFooter;
        end.FooterLines = input.FooterLines;
        // Each payment carries its row number, so skipped rows do not shift the others: with rows
        // 1 and 3 filled in, the numbers sent are 1 and 3.
        for (int row = 1; row < input.Payments.size(); ++row)
            if (used(row))
                end.Payments << TTransactionEnd3Payment { row, payment(row).Amount.trimmed(), payment(row).Name };
        end.DepositsIn = input.DepositsIn;
        end.DepositsOut = input.DepositsOut;
        if (attached) {
            // The payment commands must be built while end still holds the full data, before it is
            // reduced to the fiscal part.
            commands << Protocol::Commands::TransactionEnd3::BuildPaymentFormCommands(end, codePage);
            Protocol::Commands::TransactionEnd3::ReduceToFiscalPartEnd(end);
        }
        commands << Protocol::Commands::TransactionEnd3::BuildTransactionEnd3Command(end, codePage);
        if (attached)
            commands << AttachedPrintoutCommands(*attached, input.FooterLines, input.EndType, codePage);
    }
    return commands;
}

} // namespace Documents::DocumentSend
