#pragma once

#include "Protocol.Commands.Reads.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TDeviceSession;

// The printer's last receipt read piece by piece with "?l" requests: the
// summary, each item, deposit and payment form by index, the EFT data and
// the cashback amount. An answer is "<code>?l" followed by the piece's
// fields; an answer under 4 characters ends a list.

enum TLastReceiptKind
{
    lrkSummary,
    lrkItem,
    lrkDeposit,
    lrkPaymentForm,
    lrkEFTData,
    lrkCashback
};

// The decoded lines of one answer, and whether it ends a list.
struct TLastReceiptResult
{
    QStringList Lines;
    bool IsEnd = false;
};

// One field of the summary: its delimiter, label (shown with ": " after it),
// the value table it is shown through, the summary versions that carry it
// and the key its value goes under.
struct TLastReceiptSummaryField
{
    enum TValues
    {
        AsReceived,
        ReceiptState,
        ReceiptType,
        DiscountKind
    };

    // Versions of a field every summary carries.
    static constexpr int Always = -1;

    char Delimiter;
    const char* Label;
    TValues Values;
    int FromVersion;
    int ToVersion;
    const char* Key;
};

struct TLastReceiptValueText
{
    int Value;
    const char* Text;
};

struct TLastReceiptItemKind
{
    const char* Value; // compared as the exact text
    const char* Text;
};

// The summary's values under the keys of its fields, as the printer sent
// them.
using TLastReceiptSummary = TReadValues;

// One item of the receipt, the fields as the printer sent them.
struct TLastReceiptItem
{
    QString Position;
    QString Name;
    QString Code;
    QString Quantity; // the number with the unit after it
    QString TaxRate;
    QString Price;
    QString Gross;
    // The pharmacy line version, which alone sends the fee, the
    // prescription and the item's kind.
    bool Pharmacy = false;
    QString Fee;
    QString Prescription;
    QString DiscountKind;
    QString DiscountDescriptionNumber;
    QString Discount;
    QString DiscountName;
    QString TotalPercentageDiscount;
    QString ValueAfterDiscounts;
    QString ItemKind;
};

struct TLastReceiptDeposit
{
    QString Position;
    QString Code;
    QString Quantity; // the number with the unit after it
    QString Price;
    QString Gross;
};

struct TLastReceiptPaymentForm
{
    QString Position;
    QString Form; // the payment type's number
    QString Amount;
    QString Name;
};

struct TLastReceiptEFTData
{
    QString EReceiptTransactionID;
    QString CardToken;
    QString Agent;
    QString TerminalID;
    QString TransactionID;
};

struct TLastReceiptCashback
{
    QString Amount;
};

// One answer: the piece its code names (none for a code not listed), and
// whether it ends a list. Answered when it carries "?l" after a code, which
// Code then holds (-1 otherwise).
struct TLastReceiptAnswer
{
    bool Answered = false;
    int Code = -1;
    bool IsEnd = false;
    std::optional<TLastReceiptSummary> Summary;
    std::optional<TLastReceiptItem> Item;
    std::optional<TLastReceiptDeposit> Deposit;
    std::optional<TLastReceiptPaymentForm> PaymentForm;
    std::optional<TLastReceiptEFTData> EFTData;
    std::optional<TLastReceiptCashback> Cashback;
};

// The five line lists of a whole read, one per tab of the view.
struct TLastReceiptRead
{
    QStringList Summary;
    QStringList Items;
    QStringList Deposits;
    QStringList PaymentForms;
    QStringList EFT;
};

namespace Protocol::Commands::LastReceipt {

// The highest index each list is read to when the printer never ends it.
constexpr int MaxIndex = 10000;

extern const std::array<TLastReceiptSummaryField, 49> SummaryFields;
extern const std::array<TLastReceiptValueText, 4> ReceiptStates;
extern const std::array<TLastReceiptValueText, 6> ReceiptTypes;
extern const std::array<TLastReceiptValueText, 5> DiscountKinds;
extern const std::array<TLastReceiptValueText, 11> PaymentForms;
extern const std::array<TLastReceiptItemKind, 15> ItemKinds;

QByteArray BuildRequest(TLastReceiptKind kind, int summaryVersion, int lineVersion, int index);

// A value that no row lists stays as received.
QString ReceiptStateText(const QString& value);
QString ReceiptTypeText(const QString& value);
QString DiscountKindText(const QString& value);
QString PaymentFormText(const QString& value);
QString ItemKindText(const QString& value);

// Never raises: missing fields read empty, a code not listed gives no piece.
TLastReceiptAnswer ParseAnswer(const QString& answer, int summaryVersion, int lineVersion);

// The lines of the answer's piece, none for a code not listed.
TLastReceiptResult DecodeAnswer(const QString& answer, int summaryVersion, int lineVersion);

// The whole read on the session, answers decoded with the session's input
// code page. A failure of the summary or of a list passes on; a failure of
// the EFT data or cashback read, whatever its kind, becomes its error line.
TLastReceiptRead ReadLastReceipt(
    TDeviceSession& session, int summaryVersion, int lineVersion, bool skipEFT, int maxIndex = MaxIndex);

} // namespace Protocol::Commands::LastReceipt
