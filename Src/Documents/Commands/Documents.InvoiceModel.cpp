/*
 * Computes an invoice's amounts and turns its model into the commands of one send. BuildSend is
 * the main path: it splits the total discount, builds the open and options commands, gathers the
 * closing input, then appends the whole sequence once per copy. Item sums, line commands and
 * refusals come from the receipt code, so a change there reaches invoices too. The functions keep
 * no state between calls and leave the model they are given unchanged.
 */
#include "Documents.InvoiceModel.h"

#include "Documents.Amounts.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.InvoiceOpen.h"
#include "Protocol.Commands.InvoiceOptions.h"
#include "Protocol.Commands.TransactionEnd1.h"

namespace Documents::InvoiceModel {

using namespace Documents::Amounts;

namespace {

// Only "yy;mm;dd" is recognised as a pattern; any other text falls through to the dashed form. 5
// March 2024 gives "24;03;05" or "2024-03-05".
QString DateText(TDateTime value, const char* format)
{
    const auto f = Protocol::Commands::Fields::DecodeDateTime(value);
    const QString pattern = QString::fromLatin1(format);
    if (pattern == QLatin1String("yy;mm;dd"))
        return Protocol::Commands::Fields::TwoDigits(f.Year % 100) + QLatin1Char(';')
            + Protocol::Commands::Fields::TwoDigits(f.Month) + QLatin1Char(';')
            + Protocol::Commands::Fields::TwoDigits(f.Day);
    return Protocol::Commands::Fields::FourDigits(f.Year) + QLatin1Char('-')
        + Protocol::Commands::Fields::TwoDigits(f.Month) + QLatin1Char('-')
        + Protocol::Commands::Fields::TwoDigits(f.Day);
}

} // namespace

// The caller chooses only whether the total discount counts. The closing total is asked for
// without it, the displayed total and the change with it.
double ItemsTotal(const TInvoiceModel& model, bool applyTotalDiscount)
{
    return ReceiptModel::LanesTotal(model.Items, model.TotalDiscount, applyTotalDiscount, true);
}

double DisplayTotal(const TInvoiceModel& model)
{
    const double total = ItemsTotal(model, true);
    // Clamped for display only; ItemsTotal itself can return a negative sum.
    return total < 0 ? 0 : total;
}

// Payments of 50.00 and 20.00 against 63.50 give 6.50; a single 50.00 gives -13.50, which is
// returned as 0. Blank amounts are skipped before parsing.
double ChangeAmount(const TInvoiceModel& model)
{
    double paid = 0;
    for (const TDocumentPaymentRow& payment : model.Payments)
        if (!payment.Amount.trimmed().isEmpty())
            paid += ParseAmount(payment.Amount);
    const double change = RoundAmount(RoundAmount(paid) - ItemsTotal(model, true));
    return change < 0 ? 0 : change;
}

// Non-fiscal content forces variant 2 without touching the stored choice, which applies again once
// the flag is off.
int EffectiveCloseVariant(const TInvoiceModel& model)
{
    return model.NonFiscalContent ? 2 : model.CloseVariant;
}

// The receipt's check sees defaults for everything except these three fields. If it comes to
// depend on another one, that field must be copied here as well.
QString SendRefusal(const TInvoiceModel& model)
{
    TReceiptModel receipt;
    receipt.TotalDiscount = model.TotalDiscount;
    receipt.NonFiscalContent = model.NonFiscalContent;
    receipt.CloseVariant = model.CloseVariant;
    return ReceiptModel::SendRefusal(receipt);
}

// Searches from the end, so unnamed rows in between still count: names in rows 1 and 4 give 4. A
// name of blanks only is no name.
int LastNamedRow(const QList<TDocumentItemRow>& items)
{
    for (qsizetype i = items.size(); i > 0; --i)
        if (!items.at(i - 1).Name.trimmed().isEmpty())
            return int(i);
    return 0;
}

TDocumentSend BuildSend(const TInvoiceModel& model, const TAttachedPrintout* attached, const QString& cashName,
    const QString& cashierName, int codePage)
{
    TDocumentSend send;
    send.IgnoreCancelFailure = false;
    send.Cancel = DocumentSend::CancelCommand(cashName, cashierName, codePage);
    const int copies = DocumentSend::CopyCount(model.Copies);

    int discountType = 0;
    QString discount;
    Protocol::Commands::TransactionEnd1::SplitTotalDiscount(model.TotalDiscount, discountType, discount);
    // With no discount the text is set to "0", whatever the split left in it.
    if (discountType == 0)
        discount = QStringLiteral("0");
    // An attached printout is used only while non-fiscal content is on; otherwise AcceptCommands
    // gets a null pointer.
    const bool withPrintout = model.NonFiscalContent && attached;

    TInvoiceOpenParams open;
    open.InvoiceTypeIdx = model.InvoiceType;
    open.Number = model.Number;
    open.AdditionalCopyCount = model.AdditionalCopyCount;
    open.Buyer = model.Buyer;
    open.NIP = model.NIP;
    open.PaymentType = model.PaymentType;
    open.Customer = model.Customer;
    open.Seller = model.Seller;
    open.SystemNumber = model.SystemNumber;
    open.AddMargin = model.AddMargin;
    open.AddPlaceForSigns = model.AddPlaceForSigns;
    open.DescriptionIdx = model.Description;
    open.FormTypeIdx = model.FormType;
    open.PLInNIP = model.PLInNIP;
    open.UsePaymentDate = model.UsePaymentDate;
    open.PaymentDate = model.PaymentDate;
    open.AdditionalLines = model.AdditionalLines;
    const QByteArray openCommand = Protocol::Commands::InvoiceOpen::BuildInvoiceOpenCommand(open, codePage);

    // Customer, Seller, SystemNumber and Buyer exist twice in the model. The Opt fields belong
    // here, the plain ones to the open command above.
    TInvoiceOptionsParams options;
    options.Protocol = model.OptProtocol;
    // The data page's count: the options page's own is only kept in the file.
    options.AdditionalCopyCount = model.AdditionalCopyCount;
    options.IdentifierType = model.OptIdentifierType;
    options.BuyerOptions = model.OptBuyerOptions;
    options.SellerOptions = model.OptSellerOptions;
    options.PurchaserLabelOptions = model.OptPurchaserLabel;
    options.SaleDate = DateText(model.OptSaleDate, "yy;mm;dd");
    options.PaymentDate = DateText(model.OptPaymentDate, "yyyy-mm-dd");
    options.PaymentDateAndForm = model.OptPaymentDateAndForm;
    options.PaymentForm = model.OptPaymentForm;
    options.Customer = model.OptCustomer;
    options.Seller = model.OptSeller;
    options.Paid = model.OptPaid;
    options.SystemNumber = model.OptSystemNumber;
    options.Buyer = model.OptBuyer;
    options.AdditionalInfo = model.AdditionalInfo;
    options.PrintOptions = model.OptPrintingOptions;
    const QByteArray optionsCommand = Protocol::Commands::InvoiceOptions::BuildInvoiceOptionsCommand(options, codePage);

    TAcceptInput accept;
    accept.Variant = EffectiveCloseVariant(model);
    accept.Cashier = model.Cashier;
    accept.EndType = model.EndType;
    accept.ShortEnd = model.ShortEnd;
    accept.DiscountType = discountType;
    accept.Discount = discount;
    // Undiscounted, because the discount travels beside it in its own type and value, while the
    // change below is worked out after the discount. Items of 100.00, 10.00 off and 100.00 paid
    // give a total of 100.00 and a change of 10.00.
    accept.Total = FormatAmount(ItemsTotal(model, false));
    for (const TDocumentPaymentRow& payment : model.Payments)
        accept.Payments << TDocumentPayment { payment.Amount, payment.Name };
    accept.FooterLines = model.FooterLines;
    accept.Change = ChangeAmount(model);

    // A copy is a complete document from open to accept, while the cancel stands once, outside the
    // loop.
    for (int copy = 0; copy < copies; ++copy) {
        send.Commands << openCommand << optionsCommand;
        if (model.SendTransactionID)
            send.Commands << ReceiptModel::TransactionIdCommand(model.TransactionID, codePage);
        int lineNumber = 1;
        // Deposit lines ("P" rows) go as lines too.
        for (const TDocumentItemRow& row : model.Items)
            if (!row.Name.trimmed().isEmpty())
                send.Commands << ReceiptModel::SaleLineCommand(row, lineNumber++, codePage);
        send.Commands << DocumentSend::AcceptCommands(accept, withPrintout ? attached : nullptr, codePage);
    }
    return send;
}

// Starts from a default model and copies over what stays, so a newly added field is cleared unless
// it is listed here. SendTransactionID returns to false although the identifier itself is kept.
TInvoiceModel Cleared(const TInvoiceModel& model)
{
    TInvoiceModel cleared;
    cleared.TransactionID = model.TransactionID;
    cleared.Cashier = model.Cashier;
    cleared.Copies = model.Copies;
    cleared.ShortEnd = model.ShortEnd;
    cleared.EndType = model.EndType;
    cleared.CloseVariant = model.CloseVariant;
    cleared.PaymentDate = model.PaymentDate;
    cleared.OptSaleDate = model.OptSaleDate;
    cleared.OptPaymentDate = model.OptPaymentDate;
    return cleared;
}

} // namespace Documents::InvoiceModel
