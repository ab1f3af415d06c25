#include "Protocol.Commands.LastReceipt.h"

#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <exception>

namespace Protocol::Commands::LastReceipt {

using TField = TLastReceiptSummaryField;
constexpr int Always = TLastReceiptSummaryField::Always;

// clang-format off
const std::array<TLastReceiptSummaryField, 49> SummaryFields = { {
    { '/',  TRANSLATABLE("Stan paragonu"), TField::ReceiptState, Always, Always },
    { '/',  TRANSLATABLE("Typ paragonu"), TField::ReceiptType, Always, Always },
    { '/',  TRANSLATABLE("Numer paragonu"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Data i czas paragonu"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Numer wydruku"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Numer systemowy transakcji"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Numer kasy"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Kasjer"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Ilość pozycji"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Ilość kaucji"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Ilość form płatności"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Razem"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Opłata"), TField::AsReceived, 3, 4 },
    { '/',  TRANSLATABLE("Typ rabatu"), TField::DiscountKind, Always, Always },
    { '/',  TRANSLATABLE("Rabat"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa rabatu"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Razem po rabacie"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Metoda rozliczania rabatów"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Kaucje przyjęte"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Kaucje wydane"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Do zapłaty"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Gotówka"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Karty"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Czeki"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Bony"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Inne formy płatności"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Kredyty"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Konta klienta"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Waluta obca w zł"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Przelewy"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Gotówka w walucie obcej"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Mobilne"), TField::AsReceived, 1, 4 },
    { '/',  TRANSLATABLE("Vouchery"), TField::AsReceived, 1, 4 },
    { '\r', TRANSLATABLE("Nazwa pierwszej karty"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszego czeku"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszego bonu"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszej innej formy płatności"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszego kredytu"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszego konta klienta"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszego przelewu"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("Nazwa pierwszej płatności mobilnej"), TField::AsReceived, 1, 4 },
    { '\r', TRANSLATABLE("Nazwa pierwszego vouchera"), TField::AsReceived, 1, 4 },
    { '/',  TRANSLATABLE("Kurs waluty obcej"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Reszta zł"), TField::AsReceived, Always, Always },
    { '/',  TRANSLATABLE("Reszta w walucie obcej"), TField::AsReceived, Always, Always },
    { '\r', TRANSLATABLE("NIP nabywcy"), TField::AsReceived, 2, 4 },
    { '\r', TRANSLATABLE("NIP Podatnika"), TField::AsReceived, 4, 4 },
    { '\r', TRANSLATABLE("Numer unikatowy"), TField::AsReceived, 4, 4 },
    { '/',  TRANSLATABLE("Łączna wysokość podatku należnego"), TField::AsReceived, 4, 4 },
} };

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

constexpr int SummaryVersionCodes[] = { 0, 4, 6, 10, 11 };
constexpr int LineVersionCodes[] = { 1, 5, 9 };

template <std::size_t N> QString LookUp(const std::array<TLastReceiptValueText, N>& table, const QString& value)
{
    int number = 0;
    if (Fields::TryParseInt(value, number))
        for (const TLastReceiptValueText& row : table)
            if (row.Value == number)
                return QString::fromUtf8(row.Text);
    return value;
}

// Reads the fields in order and adds one translated "label: value" line per
// shown field.
class TFieldReader
{
public:
    explicit TFieldReader(const QString& rest) { FCursor.Init(rest); }

    QString Take(char delimiter) { return FCursor.TakeTo(QString(QLatin1Char(delimiter))); }
    void Line(char delimiter, const char* label) { Add(label, Take(delimiter)); }
    void Add(const char* label, const QString& value)
    {
        Reads::AddLine(Lines, QString::fromUtf8(label) + QLatin1String(": ") + value);
    }
    // "--- Numer pozycji: <n> ---"
    void Position()
    {
        Reads::AddLine(
            Lines, QStringLiteral(TRANSLATABLE("--- Numer pozycji")) + QLatin1String(": ") + Take('/') + " ---");
    }

    QStringList Lines;

private:
    TReadCursor FCursor;
};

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

QStringList DecodeSummary(const QString& rest, int version)
{
    TFieldReader reader(rest);
    for (const TLastReceiptSummaryField& field : SummaryFields) {
        if (field.FromVersion != Always && (version < field.FromVersion || version > field.ToVersion))
            continue;
        reader.Add(field.Label, SummaryValue(field.Values, reader.Take(field.Delimiter)));
    }
    return reader.Lines;
}

// The discount fields every item version ends with (the pharmacy version
// has more between them).
void DiscountFields(TFieldReader& reader)
{
    reader.Add(TRANSLATABLE("Rodzaj rabatu"), DiscountKindText(reader.Take('/')));
    reader.Line('/', TRANSLATABLE("Numer opisu rabatu"));
    reader.Line('/', TRANSLATABLE("Rabat"));
    reader.Line('\r', TRANSLATABLE("Nazwa rabatu"));
    reader.Line('/', TRANSLATABLE("Sumaryczny rabat procentowy"));
    reader.Line('/', TRANSLATABLE("Wartość po sumarycznych rabatach"));
}

QStringList DecodeItem(const QString& rest, int version)
{
    TFieldReader reader(rest);
    reader.Position();
    reader.Line('\r', TRANSLATABLE("Nazwa"));
    reader.Line('\r', TRANSLATABLE("Kod towaru"));
    reader.Line('\r', TRANSLATABLE("Ilość"));
    reader.Line('/', TRANSLATABLE("PTU"));
    reader.Line('/', TRANSLATABLE("Cena"));
    reader.Line('/', TRANSLATABLE("Brutto"));
    if (version == 2) {
        reader.Line('/', TRANSLATABLE("Opłata"));
        reader.Line('\r', TRANSLATABLE("Recepta"));
        DiscountFields(reader);
        reader.Take('/'); // not shown
        reader.Add(TRANSLATABLE("Szczegółowy typ pozycji"), ItemKindText(reader.Take('/')));
    } else {
        DiscountFields(reader);
    }
    return reader.Lines;
}

QStringList DecodeDeposit(const QString& rest)
{
    TFieldReader reader(rest);
    reader.Position();
    reader.Line('\r', TRANSLATABLE("Kod opakowania zwrotnego"));
    reader.Line('\r', TRANSLATABLE("Ilość"));
    reader.Line('/', TRANSLATABLE("Cena"));
    reader.Line('/', TRANSLATABLE("Wartość brutto"));
    return reader.Lines;
}

QStringList DecodePaymentForm(const QString& rest)
{
    TFieldReader reader(rest);
    reader.Position();
    reader.Add(TRANSLATABLE("Rodzaj formy płatności"), PaymentFormText(reader.Take('/')));
    reader.Line('/', TRANSLATABLE("Kwota"));
    reader.Line('\r', TRANSLATABLE("Nazwa"));
    return reader.Lines;
}

QStringList DecodeEFTData(const QString& rest)
{
    TFieldReader reader(rest);
    for (const char* label : { TRANSLATABLE("Identyfikator transakcji e-Paragon"),
             TRANSLATABLE("Token karty płatniczej"), TRANSLATABLE("Agent"), TRANSLATABLE("Identyfikator terminala EFT"),
             TRANSLATABLE("Identyfikator transakcji") })
        reader.Line('\r', label);
    return reader.Lines;
}

QStringList DecodeCashback(const QString& rest)
{
    TFieldReader reader(rest);
    reader.Line('\r', TRANSLATABLE("Kwota cashback"));
    return reader.Lines;
}

QString ReadAnswer(TDeviceSession& session, const QByteArray& request)
{
    return Protocol::Encoding::DecodeFromPrinter(session.SendAndReceive(request, true), session.InputCodePage());
}

// Pieces of one kind from index 0 until an answer ends the list, the last
// request at maxIndex.
QStringList ReadList(TDeviceSession& session, TLastReceiptKind kind, int summaryVersion, int lineVersion, int maxIndex)
{
    QStringList lines;
    for (int index = 0; index <= maxIndex; ++index) {
        const TLastReceiptResult result = DecodeAnswer(
            ReadAnswer(session, BuildRequest(kind, summaryVersion, lineVersion, index)), summaryVersion, lineVersion);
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
    try {
        return DecodeAnswer(ReadAnswer(session, BuildRequest(kind, 0, 0, 0)), 0, 0).Lines;
    } catch (const std::exception&) {
        return { Translate(QString::fromUtf8(errorLine)) };
    }
}

} // namespace

QByteArray BuildRequest(TLastReceiptKind kind, int summaryVersion, int lineVersion, int index)
{
    const QByteArray number = QByteArray::number(index);
    switch (kind) {
    case lrkSummary:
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

QString ItemKindText(const QString& value)
{
    for (const TLastReceiptItemKind& row : ItemKinds)
        if (value == QLatin1String(row.Value))
            return QString::fromUtf8(row.Text);
    return value;
}

TLastReceiptResult DecodeAnswer(const QString& answer, int summaryVersion, int lineVersion)
{
    TLastReceiptResult result;
    if (answer.size() < 4) {
        result.IsEnd = true;
        return result;
    }
    TReadCursor cursor;
    cursor.Init(answer);
    int code = -1;
    if (!Fields::TryParseInt(cursor.TakeTo(QStringLiteral("?l")), code))
        code = -1;
    const QString rest = cursor.FData.mid(cursor.FPos - 1);
    switch (code) {
    case 0:
    case 4:
    case 6:
    case 10:
    case 11:
        result.Lines = DecodeSummary(rest, summaryVersion);
        break;
    case 1:
    case 5:
    case 9:
        result.Lines = DecodeItem(rest, lineVersion);
        break;
    case 2:
        result.Lines = DecodeDeposit(rest);
        break;
    case 3:
        result.Lines = DecodePaymentForm(rest);
        break;
    case 7:
        result.Lines = DecodeEFTData(rest);
        break;
    case 8:
        result.Lines = DecodeCashback(rest);
        break;
    default:
        break;
    }
    return result;
}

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
    if (skipEFT) {
        read.EFT << Translate(QStringLiteral("(pominięto odczyt danych EFT)"));
        return read;
    }
    read.EFT += ReadOptional(session, lrkEFTData, TRANSLATABLE("Błąd odczytu danych transakcji EFT"));
    read.EFT += ReadOptional(session, lrkCashback, TRANSLATABLE("Błąd odczytu kwoty cashback"));
    return read;
}

} // namespace Protocol::Commands::LastReceipt
