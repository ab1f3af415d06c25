#pragma once

#include "Documents.DocumentSend.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One item row of a receipt or invoice: the grid's five cells as typed.
struct TDocumentItemRow
{
    QString Name;
    QString Quantity;
    QString PTU;
    QString Price;
    QString Discount;

    bool operator==(const TDocumentItemRow&) const = default;
};

// One payment form: the amount and the name cell.
struct TDocumentPaymentRow
{
    QString Amount;
    QString Name;

    bool operator==(const TDocumentPaymentRow&) const = default;
};

// A whole fiscal receipt as its window holds it.
struct TReceiptModel
{
    static constexpr int DefaultItemRows = 200;
    static constexpr int PaymentRows = 7; // cash, card, cheque, voucher, other, credit, account

    int ReceiptType = 0; // 0 on-line, 1 off-line
    QList<TDocumentItemRow> Items; // the first item row first; may have blank rows
    std::array<TDocumentPaymentRow, PaymentRows> Payments;
    QStringList FooterLines;
    bool PrintCustomerIdentifier = false;
    QString CustomerIdentifier = QStringLiteral("123-456-78-90");
    bool SendTransactionID = false;
    QString TransactionID = QStringLiteral("603958174620571");
    bool NonFiscalContent = false;
    QString NonFiscalFile;
    QString TotalDiscount = QStringLiteral("0");
    QString Cashier = QStringLiteral("00A");
    QString Copies = QStringLiteral("1");
    bool ShortEnd = false;
    int EndType = 0; // 0 normal, 1 without cut, 2 block mode
    int CloseVariant = 2; // 0 "$e", 1 "$x", 2 "$y"

    bool operator==(const TReceiptModel&) const = default;
};

// The receipt's rules: row kinds, deposits, totals and the commands of one
// send. Pure functions over the model.
namespace Documents::ReceiptModel {

enum TRowKind
{
    rkEmpty,
    rkSale,
    rkDeposit
};

// 0 neither sent nor counted, 1 taken, 2 storno of taken, 3 returned,
// 4 storno of returned.
enum TDepositKind
{
    dkNone,
    dkTaken,
    dkTakenStorno,
    dkReturned,
    dkReturnedStorno
};

TRowKind RowKind(const TDocumentItemRow& row);
TDepositKind DepositKind(const TDocumentItemRow& row);
// The digits after the leading non-digits of the name; empty for
// "(kaucja)".
QString DepositNumber(const QString& name);
// The trimmed quantity without one leading sign.
QString DepositQuantity(const QString& quantity);

// The sum of the seven tax lanes A to G ("Z" counts as G) over every named
// sale row, each row after its own discount and, when applyTotalDiscount,
// each lane after the total discount in percent.
double ItemsTotal(const TReceiptModel& model, bool applyTotalDiscount);
// The same over any item rows: invoiceRules counts every named row but
// those whose PTU starts with "P" (deposit lines), else the sale rows.
double LanesTotal(
    const QList<TDocumentItemRow>& items, const QString& totalDiscount, bool applyTotalDiscount, bool invoiceRules);
double DepositsTaken(const TReceiptModel& model);
double DepositsReturned(const TReceiptModel& model);
double DepositsBalance(const TReceiptModel& model);
// The total shown: items with the total discount and the deposits, at
// least 0.
double DisplayTotal(const TReceiptModel& model);
double ChangeAmount(const TReceiptModel& model);
// The rows with a name that are no deposit rows.
int SaleLineCount(const TReceiptModel& model);

// The accept the send uses: 2 with an attached printout, else the chosen.
int EffectiveCloseVariant(const TReceiptModel& model);

// Why the receipt cannot be sent as it is (a surcharge on the accept
// without payment forms); empty when it can.
QString SendRefusal(const TReceiptModel& model);

// Every command of the send, copies included. attached is the loaded
// printout when the model attaches one, else null.
TDocumentSend BuildSend(const TReceiptModel& model, const TAttachedPrintout* attached, const QString& cashName,
    const QString& cashierName, int codePage);

// The model emptied as "Nowy paragon" does: items, payments, footer, the
// attached printout and the total discount go; the rest stays.
TReceiptModel Cleared(const TReceiptModel& model);

// The sale-row cells of a receipt or invoice line with the amount of the
// row.
double RowValue(const TDocumentItemRow& row);
// The rows' item commands ("$l" variant "2, 3, 4"), line numbers from 1.
QByteArray SaleLineCommand(const TDocumentItemRow& row, int lineNumber, int codePage);
// The KID command "@e" and the buyer's NIP command "100;1$z", texts as typed.
QByteArray TransactionIdCommand(const QString& transactionId, int codePage);
QByteArray CustomerIdentifierCommand(const QString& identifier, int codePage);

} // namespace Documents::ReceiptModel
