/*
 * Reads the last receipt piece by piece and turns each answer into labelled lines. ReadLastReceipt
 * drives the work: BuildRequest makes a request, ReadAnswer exchanges it and decodes the bytes,
 * ParseAnswer cuts the text into the record named by the answer's code, and FormatAnswer renders
 * that record. The field tables steer both halves, so the order of their rows is at once the order
 * in the answer and the order of the lines. The layout follows the version arguments, so the
 * versions given to the decoder must be those the request was built with.
 */
#include "Protocol.Commands.LastReceipt.h"

#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <cstddef>
#include <exception>

namespace Protocol::Commands::LastReceipt {

using TField = TLastReceiptSummaryField;
// Stands in both version columns of a field that no version leaves out. ParseSummary tests only
// FromVersion for it, so a limited field needs both bounds: 1, 4 means versions 1 to 4 and leaves
// version 0 without the field.
constexpr int Always = TLastReceiptSummaryField::Always;

// clang-format off
const std::array<TLastReceiptSummaryField, 49> SummaryFields = { {
    { '/',  TRANSLATABLE("Stan paragonu"), TField::ReceiptState, Always, Always, "ReceiptState" },
    { '/',  TRANSLATABLE("Typ paragonu"), TField::ReceiptType, Always, Always, "ReceiptType" },
    { '/',  TRANSLATABLE("Numer paragonu"), TField::AsReceived, Always, Always, "ReceiptNumber" },
    { '\r', TRANSLATABLE("Data i czas paragonu"), TField::AsReceived, Always, Always, "ReceiptTime" },
    { '/',  TRANSLATABLE("Numer wydruku"), TField::AsReceived, Always, Always, "PrintoutNumber" },
    { '\r', TRANSLATABLE("Numer systemowy transakcji"), TField::AsReceived, Always, Always, "TransactionSystemNumber" },
    { '\r', TRANSLATABLE("Numer kasy"), TField::AsReceived, Always, Always, "CashDesk" },
    { '\r', TRANSLATABLE("Kasjer"), TField::AsReceived, Always, Always, "Cashier" },
    { '/',  TRANSLATABLE("Ilość pozycji"), TField::AsReceived, Always, Always, "ItemsCount" },
    { '/',  TRANSLATABLE("Ilość kaucji"), TField::AsReceived, Always, Always, "DepositsCount" },
    { '/',  TRANSLATABLE("Ilość form płatności"), TField::AsReceived, Always, Always, "PaymentsCount" },
    { '/',  TRANSLATABLE("Razem"), TField::AsReceived, Always, Always, "Total" },
    { '/',  TRANSLATABLE("Opłata"), TField::AsReceived, 3, 4, "Fee" },
    { '/',  TRANSLATABLE("Typ rabatu"), TField::DiscountKind, Always, Always, "DiscountKind" },
    { '/',  TRANSLATABLE("Rabat"), TField::AsReceived, Always, Always, "Discount" },
    { '\r', TRANSLATABLE("Nazwa rabatu"), TField::AsReceived, Always, Always, "DiscountName" },
    { '/',  TRANSLATABLE("Razem po rabacie"), TField::AsReceived, Always, Always, "TotalAfterDiscount" },
    { '/',  TRANSLATABLE("Metoda rozliczania rabatów"), TField::AsReceived, Always, Always, "DiscountCalculationMethod" },
    { '/',  TRANSLATABLE("Kaucje przyjęte"), TField::AsReceived, Always, Always, "DepositsIn" },
    { '/',  TRANSLATABLE("Kaucje wydane"), TField::AsReceived, Always, Always, "DepositsOut" },
    { '/',  TRANSLATABLE("Do zapłaty"), TField::AsReceived, Always, Always, "ToPay" },
    { '/',  TRANSLATABLE("Gotówka"), TField::AsReceived, Always, Always, "Cash" },
    { '/',  TRANSLATABLE("Karty"), TField::AsReceived, Always, Always, "Cards" },
    { '/',  TRANSLATABLE("Czeki"), TField::AsReceived, Always, Always, "Cheques" },
    { '/',  TRANSLATABLE("Bony"), TField::AsReceived, Always, Always, "Vouchers" },
    { '/',  TRANSLATABLE("Inne formy płatności"), TField::AsReceived, Always, Always, "OtherPayments" },
    { '/',  TRANSLATABLE("Kredyty"), TField::AsReceived, Always, Always, "Credits" },
    { '/',  TRANSLATABLE("Konta klienta"), TField::AsReceived, Always, Always, "CustomerAccounts" },
    { '/',  TRANSLATABLE("Waluta obca w zł"), TField::AsReceived, Always, Always, "ForeignCurrencyInPLN" },
    { '/',  TRANSLATABLE("Przelewy"), TField::AsReceived, Always, Always, "Transfers" },
    { '/',  TRANSLATABLE("Gotówka w walucie obcej"), TField::AsReceived, Always, Always, "ForeignCurrencyCash" },
    { '/',  TRANSLATABLE("Mobilne"), TField::AsReceived, 1, 4, "Mobile" },
    { '/',  TRANSLATABLE("Vouchery"), TField::AsReceived, 1, 4, "PrepaidVouchers" },
    { '\r', TRANSLATABLE("Nazwa pierwszej karty"), TField::AsReceived, Always, Always, "FirstCardName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego czeku"), TField::AsReceived, Always, Always, "FirstChequeName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego bonu"), TField::AsReceived, Always, Always, "FirstVoucherName" },
    { '\r', TRANSLATABLE("Nazwa pierwszej innej formy płatności"), TField::AsReceived, Always, Always, "FirstOtherPaymentName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego kredytu"), TField::AsReceived, Always, Always, "FirstCreditName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego konta klienta"), TField::AsReceived, Always, Always, "FirstCustomerAccountName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego przelewu"), TField::AsReceived, Always, Always, "FirstTransferName" },
    { '\r', TRANSLATABLE("Nazwa pierwszej płatności mobilnej"), TField::AsReceived, 1, 4, "FirstMobilePaymentName" },
    { '\r', TRANSLATABLE("Nazwa pierwszego vouchera"), TField::AsReceived, 1, 4, "FirstPrepaidVoucherName" },
    { '/',  TRANSLATABLE("Kurs waluty obcej"), TField::AsReceived, Always, Always, "ForeignCurrencyRate" },
    { '/',  TRANSLATABLE("Reszta zł"), TField::AsReceived, Always, Always, "ChangePLN" },
    { '/',  TRANSLATABLE("Reszta w walucie obcej"), TField::AsReceived, Always, Always, "ChangeForeignCurrency" },
    { '\r', TRANSLATABLE("NIP nabywcy"), TField::AsReceived, 2, 4, "BuyerTaxNumber" },
    { '\r', TRANSLATABLE("NIP Podatnika"), TField::AsReceived, 4, 4, "TaxpayerTaxNumber" },
    { '\r', TRANSLATABLE("Numer unikatowy"), TField::AsReceived, 4, 4, "UniqueNumber" },
    { '/',  TRANSLATABLE("Łączna wysokość podatku należnego"), TField::AsReceived, 4, 4, "TotalTaxDue" },
} };

// The number is repeated in the text because LookUp replaces the whole value with it: "2" is shown
// as "2 - zamknięty". The size is spelled in the header too, so a new row means changing both
// places.
const std::array<TLastReceiptValueText, 4> ReceiptStates = { {
    { 0, TRANSLATABLE("0 - pusty") },
    { 1, TRANSLATABLE("1 - otwarty") },
    { 2, TRANSLATABLE("2 - zamknięty") },
    { 3, TRANSLATABLE("3 - anulowany") },
} };

const std::array<TLastReceiptValueText, 6> ReceiptTypes = { {
    { 0, TRANSLATABLE("0 - normalny") },
    { 1, TRANSLATABLE("1 - rozliczenie opakowań zwrotnych") },
    { 2, TRANSLATABLE("2 - apteczny") },
    { 3, TRANSLATABLE("3 - faktura") },
    { 4, TRANSLATABLE("4 - biletowy") },
    { 5, TRANSLATABLE("5 - faktura apteczna") },
} };

const std::array<TLastReceiptValueText, 5> DiscountKinds = { {
    { 0, TRANSLATABLE("0 - brak") },
    { 1, TRANSLATABLE("1 - rabat procentowy") },
    { 2, TRANSLATABLE("2 - dopłata procentowa") },
    { 3, TRANSLATABLE("3 - rabat kwotowy") },
    { 4, TRANSLATABLE("4 - dopłata kwotowa") },
} };

const std::array<TLastReceiptValueText, 11> PaymentForms = { {
    { 0, TRANSLATABLE("0 - Gotówka") },
    { 1, TRANSLATABLE("1 - Karta") },
    { 2, TRANSLATABLE("2 - Czek") },
    { 3, TRANSLATABLE("3 - Bon") },
    { 4, TRANSLATABLE("4 - Inna") },
    { 5, TRANSLATABLE("5 - Kredyt") },
    { 6, TRANSLATABLE("6 - Konto klienta") },
    { 7, TRANSLATABLE("7 - Waluta") },
    { 8, TRANSLATABLE("8 - Przelew") },
    { 9, TRANSLATABLE("9 - Płatność mobilna") },
    { 10, TRANSLATABLE("10 - Voucher") },
} };

// The sign alone does not mark a cancellation: "-4" is a plain return of packaging and "-5" is its
// STORNO. These texts carry no number, unlike the tables above.
const std::array<TLastReceiptItemKind, 15> ItemKinds = { {
    { "-7", TRANSLATABLE("STORNO rozliczenia zaliczki") },
    { "-6", TRANSLATABLE("STORNO zaliczki") },
    { "-5", TRANSLATABLE("STORNO zwrotu opakowania") },
    { "-4", TRANSLATABLE("zwrot opakowania") },
    { "-3", TRANSLATABLE("STORNO pozycji aptecznej") },
    { "-2", TRANSLATABLE("STORNO opakowania") },
    { "-1", TRANSLATABLE("STORNO pozycji normalnej") },
    { "0", TRANSLATABLE("normalna") },
    { "1", TRANSLATABLE("opakowanie") },
    { "2", TRANSLATABLE("apteczna") },
    { "3", TRANSLATABLE("zaliczka") },
    { "4", TRANSLATABLE("rozliczenie zaliczki") },
    { "5", TRANSLATABLE("bilet") },
    { "6", TRANSLATABLE("dodatkowa sprzedaż do biletu") },
    { "7", TRANSLATABLE("rabat do podsumy") },
} };
// clang-format on

namespace {

// Indexed by summaryVersion: version 3 asks with code 10. A further version also needs a wider
// bound in BuildRequest, a case in ParseAnswer and a look at the ranges in SummaryFields.
constexpr int SummaryVersionCodes[] = { 0, 4, 6, 10, 11 };
// Indexed by lineVersion, for items only; version 2 asks with code 9 and is the one ParseItem
// reads with the pharmacy layout.
constexpr int LineVersionCodes[] = { 1, 5, 9 };

// Compares numbers, not text, and hands back the value itself when it is no number or no row has
// it, so a code the table lacks still reaches the screen.
template <std::size_t N> QString LookUp(const std::array<TLastReceiptValueText, N>& table, const QString& value)
{
    int number = 0;
    if (Fields::TryParseInt(value, number))
        for (const TLastReceiptValueText& row : table)
            if (row.Value == number)
                return QString::fromUtf8(row.Text);
    return value;
}

// One translated "label: value" line.
void AddLabelled(QStringList& lines, const char* label, const QString& value)
{
    Reads::AddLine(lines, QString::fromUtf8(label) + QLatin1String(": ") + value);
}

// "--- Numer pozycji: <n> ---"
void AddPosition(QStringList& lines, const QString& position)
{
    Reads::AddLine(lines, QStringLiteral(TRANSLATABLE("--- Numer pozycji")) + QLatin1String(": ") + position + " ---");
}

QString SummaryValue(TField::TValues values, const QString& value)
{
    switch (values) {
    case TField::ReceiptState:
        return ReceiptStateText(value);
    case TField::ReceiptType:
        return ReceiptTypeText(value);
    case TField::DiscountKind:
        return DiscountKindText(value);
    case TField::AsReceived:
        break;
    }
    return value;
}

// Takes the fields in order, each up to its delimiter.
class TFieldReader
{
public:
    explicit TFieldReader(const QString& rest) { FCursor.Init(rest); }

    // Each call moves the cursor on, so fields can be taken only once and in the order they were
    // sent.
    QString Take(char delimiter) { return FCursor.TakeTo(QString(QLatin1Char(delimiter))); }

private:
    TReadCursor FCursor;
};

// Walks the table once and takes just the fields the version carries: versions 0 to 4 take 40, 44,
// 45, 46 and 49 of the 49.
TLastReceiptSummary ParseSummary(const QString& rest, int version)
{
    TFieldReader reader(rest);
    TLastReceiptSummary summary;
    summary.Answered = true;
    for (const TLastReceiptSummaryField& field : SummaryFields) {
        // A field the version lacks must be passed over without a Take, which would use up the
        // next field's text. With version 2, Fee (3 to 4) is skipped and the text after Total goes
        // to DiscountKind.
        if (field.FromVersion != Always && (version < field.FromVersion || version > field.ToVersion))
            continue;
        summary.Add(QString::fromLatin1(field.Key), reader.Take(field.Delimiter));
    }
    return summary;
}

// Follows the values, not the table, so a field the version left out gives no line. The key ties a
// value back to its row and must be unique, as the first match ends the search.
QStringList FormatSummary(const TLastReceiptSummary& summary)
{
    QStringList lines;
    for (const TReadValue& value : summary.Values)
        for (const TLastReceiptSummaryField& field : SummaryFields)
            if (value.Key == QLatin1String(field.Key)) {
                AddLabelled(lines, field.Label, SummaryValue(field.Values, value.Value));
                break;
            }
    return lines;
}

// One field of a piece: the member of the piece's record it goes to (none
// for a field that is read and not shown), its delimiter, its label (none
// for the piece's position, which has a line of its own) and the values it
// is shown through (none: as received).
template <typename TPiece> struct TPieceField
{
    QString TPiece::*Member;
    char Delimiter;
    const char* Label;
    QString (*Shown)(const QString& value) = nullptr;
};

template <typename TPiece, std::size_t N>
void TakePiece(TFieldReader& reader, TPiece& piece, const TPieceField<TPiece> (&fields)[N])
{
    for (const TPieceField<TPiece>& field : fields) {
        // Taken before Member is looked at, since a field that is not kept must still be stepped
        // over.
        const QString value = reader.Take(field.Delimiter);
        if (field.Member)
            piece.*field.Member = value;
    }
}

// Mirror of TakePiece over the same table. A row without Label is the position and becomes the
// heading line of its piece.
template <typename TPiece, std::size_t N>
void ShowPiece(QStringList& lines, const TPiece& piece, const TPieceField<TPiece> (&fields)[N])
{
    for (const TPieceField<TPiece>& field : fields) {
        if (!field.Member)
            continue;
        const QString& value = piece.*field.Member;
        if (!field.Label)
            AddPosition(lines, value);
        else
            AddLabelled(lines, field.Label, field.Shown ? field.Shown(value) : value);
    }
}

template <typename TPiece, std::size_t N> TPiece ParsePiece(const QString& rest, const TPieceField<TPiece> (&fields)[N])
{
    TFieldReader reader(rest);
    TPiece piece;
    TakePiece(reader, piece, fields);
    return piece;
}

template <typename TPiece, std::size_t N>
QStringList PieceLines(const TPiece& piece, const TPieceField<TPiece> (&fields)[N])
{
    QStringList lines;
    ShowPiece(lines, piece, fields);
    return lines;
}

using TItemField = TPieceField<TLastReceiptItem>;

// Name, code and quantity end with a carriage return, so a slash inside them, as in "Sok 1/2",
// stays part of the text.
constexpr TItemField ItemFields[] = {
    { &TLastReceiptItem::Position, '/', nullptr },
    { &TLastReceiptItem::Name, '\r', TRANSLATABLE("Nazwa") },
    { &TLastReceiptItem::Code, '\r', TRANSLATABLE("Kod towaru") },
    { &TLastReceiptItem::Quantity, '\r', TRANSLATABLE("Ilość") },
    { &TLastReceiptItem::TaxRate, '/', TRANSLATABLE("PTU") },
    { &TLastReceiptItem::Price, '/', TRANSLATABLE("Cena") },
    { &TLastReceiptItem::Gross, '/', TRANSLATABLE("Brutto") },
};
constexpr TItemField PharmacyItemFields[] = {
    { &TLastReceiptItem::Fee, '/', TRANSLATABLE("Opłata") },
    { &TLastReceiptItem::Prescription, '\r', TRANSLATABLE("Recepta") },
};
// Every item version ends with these (the pharmacy version has more between
// them).
constexpr TItemField DiscountFields[] = {
    { &TLastReceiptItem::DiscountKind, '/', TRANSLATABLE("Rodzaj rabatu"), DiscountKindText },
    { &TLastReceiptItem::DiscountDescriptionNumber, '/', TRANSLATABLE("Numer opisu rabatu") },
    { &TLastReceiptItem::Discount, '/', TRANSLATABLE("Rabat") },
    { &TLastReceiptItem::DiscountName, '\r', TRANSLATABLE("Nazwa rabatu") },
    { &TLastReceiptItem::TotalPercentageDiscount, '/', TRANSLATABLE("Sumaryczny rabat procentowy") },
    { &TLastReceiptItem::ValueAfterDiscounts, '/', TRANSLATABLE("Wartość po sumarycznych rabatach") },
};
// The first field is read and dropped. Without its row the item kind would be given that field's
// text instead of its own.
constexpr TItemField PharmacyItemKindFields[] = {
    { nullptr, '/', nullptr },
    { &TLastReceiptItem::ItemKind, '/', TRANSLATABLE("Szczegółowy typ pozycji"), ItemKindText },
};

constexpr TPieceField<TLastReceiptDeposit> DepositFields[] = {
    { &TLastReceiptDeposit::Position, '/', nullptr },
    { &TLastReceiptDeposit::Code, '\r', TRANSLATABLE("Kod opakowania zwrotnego") },
    { &TLastReceiptDeposit::Quantity, '\r', TRANSLATABLE("Ilość") },
    { &TLastReceiptDeposit::Price, '/', TRANSLATABLE("Cena") },
    { &TLastReceiptDeposit::Gross, '/', TRANSLATABLE("Wartość brutto") },
};

constexpr TPieceField<TLastReceiptPaymentForm> PaymentFormFields[] = {
    { &TLastReceiptPaymentForm::Position, '/', nullptr },
    { &TLastReceiptPaymentForm::Form, '/', TRANSLATABLE("Rodzaj formy płatności"), PaymentFormText },
    { &TLastReceiptPaymentForm::Amount, '/', TRANSLATABLE("Kwota") },
    { &TLastReceiptPaymentForm::Name, '\r', TRANSLATABLE("Nazwa") },
};

// Every field ends with a carriage return, so a slash inside an identifier does not cut it. There
// is no position, as this piece is asked for once.
constexpr TPieceField<TLastReceiptEFTData> EFTDataFields[] = {
    { &TLastReceiptEFTData::EReceiptTransactionID, '\r', TRANSLATABLE("Identyfikator transakcji e-Paragon") },
    { &TLastReceiptEFTData::CardToken, '\r', TRANSLATABLE("Token karty płatniczej") },
    { &TLastReceiptEFTData::Agent, '\r', TRANSLATABLE("Agent") },
    { &TLastReceiptEFTData::TerminalID, '\r', TRANSLATABLE("Identyfikator terminala EFT") },
    { &TLastReceiptEFTData::TransactionID, '\r', TRANSLATABLE("Identyfikator transakcji") },
};

constexpr TPieceField<TLastReceiptCashback> CashbackFields[] = {
    { &TLastReceiptCashback::Amount, '\r', TRANSLATABLE("Kwota cashback") },
};

// The tables must be taken in this order from one reader: a pharmacy item has its fee and
// prescription before the discount fields and two more fields after them, so 7 + 2 + 6 + 2 fields
// are read against 7 + 6 for the other versions.
TLastReceiptItem ParseItem(const QString& rest, int version)
{
    TFieldReader reader(rest);
    TLastReceiptItem item;
    item.Pharmacy = version == 2;
    TakePiece(reader, item, ItemFields);
    if (item.Pharmacy)
        TakePiece(reader, item, PharmacyItemFields);
    TakePiece(reader, item, DiscountFields);
    if (item.Pharmacy)
        TakePiece(reader, item, PharmacyItemKindFields);
    return item;
}

// Uses the same tables in the same order as ParseItem. The Pharmacy test keeps out the lines of
// members that other versions never fill.
QStringList FormatItem(const TLastReceiptItem& item)
{
    QStringList lines;
    ShowPiece(lines, item, ItemFields);
    if (item.Pharmacy)
        ShowPiece(lines, item, PharmacyItemFields);
    ShowPiece(lines, item, DiscountFields);
    if (item.Pharmacy)
        ShowPiece(lines, item, PharmacyItemKindFields);
    return lines;
}

// ParseAnswer fills one piece at most, so the order of these tests does not matter. An end answer
// or an unlisted code fills none and gives no lines.
QStringList FormatAnswer(const TLastReceiptAnswer& answer)
{
    if (answer.Summary)
        return FormatSummary(*answer.Summary);
    if (answer.Item)
        return FormatItem(*answer.Item);
    if (answer.Deposit)
        return PieceLines(*answer.Deposit, DepositFields);
    if (answer.PaymentForm)
        return PieceLines(*answer.PaymentForm, PaymentFormFields);
    if (answer.EFTData)
        return PieceLines(*answer.EFTData, EFTDataFields);
    if (answer.Cashback)
        return PieceLines(*answer.Cashback, CashbackFields);
    return {};
}

// A failure of the exchange is not caught here: ReadList lets it pass, ReadOptional turns it into
// a line.
QString ReadAnswer(TDeviceSession& session, const QByteArray& request)
{
    return Protocol::Encoding::DecodeFromPrinter(session.SendAndReceive(request, true), session.InputCodePage());
}

// Pieces of one kind from index 0 until an answer ends the list, the last
// request at maxIndex.
QStringList ReadList(TDeviceSession& session, TLastReceiptKind kind, int summaryVersion, int lineVersion, int maxIndex)
{
    QStringList lines;
    // maxIndex itself is asked for too, so 10000 allows 10001 requests for each list. A negative
    // maxIndex sends none.
    for (int index = 0; index <= maxIndex; ++index) {
        const TLastReceiptResult result = DecodeAnswer(
            ReadAnswer(session, BuildRequest(kind, summaryVersion, lineVersion, index)), summaryVersion, lineVersion);
        // Only a short answer stops the loop early. One with an unlisted code adds no lines and
        // the next index is asked for.
        if (result.IsEnd)
            break;
        lines += result.Lines;
    }
    return lines;
}

// The lines of one optional piece, or the error line when its read fails in
// any way.
QStringList ReadOptional(TDeviceSession& session, TLastReceiptKind kind, const char* errorLine)
{
    // Index 0 is the only one asked for: "7;0?l" or "8;0?l". IsEnd is not looked at, so an answer
    // under 4 characters gives no lines and no error line either.
    try {
        return DecodeAnswer(ReadAnswer(session, BuildRequest(kind, 0, 0, 0)), 0, 0).Lines;
    } catch (const std::exception&) {
        return { Translate(QString::fromUtf8(errorLine)) };
    }
}

} // namespace

// For example lrkItem with lineVersion 1 and index 3 gives "5;3?l", while lrkSummary with
// summaryVersion 2 gives "6;0?l" whatever the index.
QByteArray BuildRequest(TLastReceiptKind kind, int summaryVersion, int lineVersion, int index)
{
    const QByteArray number = QByteArray::number(index);
    switch (kind) {
    case lrkSummary:
        // An out-of-range version falls back to code 0 rather than reading past the array.
        // ParseSummary then takes only the common fields, which is the layout of version 0, so
        // request and decoding still agree.
        return QByteArray::number(summaryVersion >= 0 && summaryVersion <= 4 ? SummaryVersionCodes[summaryVersion] : 0)
            + ";0?l";
    case lrkItem:
        return QByteArray::number(lineVersion >= 0 && lineVersion <= 2 ? LineVersionCodes[lineVersion] : 1) + ";"
            + number + "?l";
    case lrkDeposit:
        return "2;" + number + "?l";
    case lrkPaymentForm:
        return "3;" + number + "?l";
    case lrkEFTData:
        return "7;" + number + "?l";
    case lrkCashback:
        return "8;" + number + "?l";
    }
    return {};
}

QString ReceiptStateText(const QString& value)
{
    return LookUp(ReceiptStates, value);
}

QString ReceiptTypeText(const QString& value)
{
    return LookUp(ReceiptTypes, value);
}

QString DiscountKindText(const QString& value)
{
    return LookUp(DiscountKinds, value);
}

QString PaymentFormText(const QString& value)
{
    return LookUp(PaymentForms, value);
}

// The kinds are compared as text, so a differently written number, such as "+1", matches no row
// and stays as received.
QString ItemKindText(const QString& value)
{
    for (const TLastReceiptItemKind& row : ItemKinds)
        if (value == QLatin1String(row.Value))
            return QString::fromUtf8(row.Text);
    return value;
}

// Splits the answer at "?l" into the code and the fields. "3?l0/1/20,00/Karta\r" gives code 3 and
// the rest "0/1/20,00/Karta\r", and so a PaymentForm with Form "1" and Amount "20,00".
TLastReceiptAnswer ParseAnswer(const QString& answer, int summaryVersion, int lineVersion)
{
    TLastReceiptAnswer result;
    TReadCursor cursor;
    cursor.Init(answer);
    int code = -1;
    const QString head = cursor.TakeTo(QStringLiteral("?l"));
    // The reset keeps a failed parse from leaving anything else in code, so the switch below falls
    // to its default.
    if (!Fields::TryParseInt(head, code))
        code = -1;
    // A head as long as the whole answer means that no "?l" was cut off, so a plain number does
    // not count as answered.
    result.Answered = code >= 0 && head.size() < answer.size();
    result.Code = result.Answered ? code : -1;
    // Tested after Answered and Code are set, so an end answer still reports them: "1?l" has 3
    // characters and gives Answered, Code 1 and IsEnd. Returning here leaves every piece unset,
    // where parsing would give one with empty fields.
    if (answer.size() < 4) {
        result.IsEnd = true;
        return result;
    }
    // FPos counts from 1 while mid counts from 0, hence the 1 taken off.
    const QString rest = cursor.FData.mid(cursor.FPos - 1);
    // The code picks only the kind of piece. An answer with code 4 belongs to summaryVersion 1;
    // given with version 4 it would be cut by the wrong layout.
    switch (code) {
    case 0:
    case 4:
    case 6:
    case 10:
    case 11:
        result.Summary = ParseSummary(rest, summaryVersion);
        break;
    case 1:
    case 5:
    case 9:
        result.Item = ParseItem(rest, lineVersion);
        break;
    case 2:
        result.Deposit = ParsePiece(rest, DepositFields);
        break;
    case 3:
        result.PaymentForm = ParsePiece(rest, PaymentFormFields);
        break;
    case 7:
        result.EFTData = ParsePiece(rest, EFTDataFields);
        break;
    case 8:
        result.Cashback = ParsePiece(rest, CashbackFields);
        break;
    default:
        break;
    }
    return result;
}

TLastReceiptResult DecodeAnswer(const QString& answer, int summaryVersion, int lineVersion)
{
    const TLastReceiptAnswer parsed = ParseAnswer(answer, summaryVersion, lineVersion);
    return { FormatAnswer(parsed), parsed.IsEnd };
}

// Asks for the summary, items, deposits and payment forms, then the EFT data and the cashback. The
// result is built in a local, so an exception from the first four gives the caller nothing of what
// was already read.
TLastReceiptRead ReadLastReceipt(
    TDeviceSession& session, int summaryVersion, int lineVersion, bool skipEFT, int maxIndex)
{
    TLastReceiptRead read;
    read.Summary = DecodeAnswer(
        ReadAnswer(session, BuildRequest(lrkSummary, summaryVersion, lineVersion, 0)), summaryVersion, lineVersion)
                       .Lines;
    read.Items = ReadList(session, lrkItem, summaryVersion, lineVersion, maxIndex);
    read.Deposits = ReadList(session, lrkDeposit, summaryVersion, lineVersion, maxIndex);
    read.PaymentForms = ReadList(session, lrkPaymentForm, summaryVersion, lineVersion, maxIndex);
    // The note takes the place of the EFT lines, and neither of the two EFT requests is sent.
    if (skipEFT) {
        read.EFT << Translate(QStringLiteral("(pominięto odczyt danych EFT)"));
        return read;
    }
    // Both go to the same list, and each has its own error line, so a failed EFT data read does
    // not stop the cashback from being asked for.
    read.EFT += ReadOptional(session, lrkEFTData, TRANSLATABLE("Błąd odczytu danych transakcji EFT"));
    read.EFT += ReadOptional(session, lrkCashback, TRANSLATABLE("Błąd odczytu kwoty cashback"));
    return read;
}

} // namespace Protocol::Commands::LastReceipt
