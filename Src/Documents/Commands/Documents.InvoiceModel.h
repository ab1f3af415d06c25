#pragma once

#include "Common.Conversions.h"
#include "Documents.ReceiptModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

// A whole invoice as its window holds it: the items page, the invoice data
// and the print options.
struct TInvoiceModel
{
    static constexpr int PrintOptionCount = 19;

    // Items page.
    QList<TDocumentItemRow> Items = QList<TDocumentItemRow>(TReceiptModel::DefaultItemRows);
    std::array<TDocumentPaymentRow, TReceiptModel::PaymentRows> Payments;
    QStringList FooterLines;
    bool SendTransactionID = false;
    QString TransactionID = QStringLiteral("603958174620571");
    bool NonFiscalContent = false;
    QString NonFiscalFile;
    QString TotalDiscount = QStringLiteral("0");
    QString Cashier = QStringLiteral("00A");
    QString Copies = QStringLiteral("1");
    bool ShortEnd = false;
    int EndType = 0;
    int CloseVariant = 0;

    // Invoice data.
    QStringList AdditionalLines; // the buyer's address lines
    int InvoiceType = 0;
    QString Number;
    bool AddMargin = false;
    bool AddPlaceForSigns = false;
    QString AdditionalCopyCount = QStringLiteral("1");
    QString Buyer;
    QString NIP;
    QString PaymentType;
    QString Customer;
    QString Seller;
    int Description = 0;
    QString SystemNumber;
    int FormType = 0;
    bool PLInNIP = false;
    TDateTime PaymentDate = -1; // -1: the selector holds no valid date
    bool UsePaymentDate = false;

    // Print options.
    int OptProtocol = 1;
    int OptIdentifierType = 0;
    QString OptAdditionalCopyCount; // kept in the file only
    int OptBuyerOptions = 0;
    int OptPurchaserLabel = 0;
    int OptSellerOptions = 0;
    QString OptPaymentForm;
    QString OptCustomer;
    QString OptSeller;
    QString OptPaid;
    QString OptSystemNumber;
    QString OptBuyer;
    std::array<bool, PrintOptionCount> OptPrintingOptions {};
    TDateTime OptSaleDate = -1;
    TDateTime OptPaymentDate = -1;
    bool OptPaymentDateAndForm = false;
    // The additional information: its print-text markup, and the keys the
    // editor frame keeps in the file's "AdditionalInfoFrame" section.
    QString AdditionalInfo;
    QList<QPair<QString, QString>> AdditionalInfoKeys;

    bool operator==(const TInvoiceModel&) const = default;
};

// The invoice's totals and the commands of one send.
namespace Documents::InvoiceModel {

// The receipt's lanes over every named row but the deposit lines (PTU
// starting with "P").
double ItemsTotal(const TInvoiceModel& model, bool applyTotalDiscount);
double DisplayTotal(const TInvoiceModel& model);
double ChangeAmount(const TInvoiceModel& model);
int EffectiveCloseVariant(const TInvoiceModel& model);
QString SendRefusal(const TInvoiceModel& model);

// Every command of the send; the cancel is not forgiven. The payment date
// in use must be valid (the window refuses it before).
TDocumentSend BuildSend(const TInvoiceModel& model, const TAttachedPrintout* attached, const QString& cashName,
    const QString& cashierName, int codePage);

// The position of the last named item row (1 for the first), 0 for none.
int LastNamedRow(const QList<TDocumentItemRow>& items);

// Cleared as "Nowa faktura" does; KID, cashier, copies, short summary, end
// type, closing variant and the three dates stay.
TInvoiceModel Cleared(const TInvoiceModel& model);

} // namespace Documents::InvoiceModel
