/*
 * Links operation ids to fixed requests and to the functions that turn the printer's answers into
 * Polish display lines. TryGetReadCommand finds the id in a constant table and fills a spec with
 * the request, its flags and the parser; the answer later goes to that parser. Most parsers look
 * for a marker, then take the fields in the order sent, and give a single message line when the
 * marker is absent. Several of them sit on public functions that return the bare values, so the
 * display lines and the values share one decoding.
 */
#include "Protocol.Commands.Reads.Table.h"

#include "Common.Format.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Errors.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <utility>

namespace Protocol::Commands::Reads {

namespace {

using Protocol::Translation::TranslateText;
using TextFields::ClampedCount;
using TextFields::DecimalOr;
using TextFields::TryDecimal;

using TextFields::CR;
using TextFields::NoAnswer;

// The parser's failure line when the answer lacks its marker.
QStringList Failure(const char* text)
{
    // The texts are Polish literals in UTF-8, so they are converted explicitly.
    return { QString::fromUtf8(text) };
}

QString YesNo(bool flag)
{
    return flag ? QStringLiteral(TRANSLATABLE("Tak")) : QStringLiteral(TRANSLATABLE("Nie"));
}

QStringList ParseDrawerCounter(const QString& answer)
{
    const TDrawerCounterAnswer counter = ParseDrawerCounterAnswer(answer);
    // Answered is tested rather than the text, so a missing field is not shown as a blank counter.
    if (!counter.Answered)
        return { NoAnswer };
    return { TRANSLATABLE("Wartość licznika otwarć szuflady") ": " + counter.Counter };
}

QStringList ParsePaperLength(const QString& answer)
{
    const TPaperLengthAnswer length = ParsePaperLengthAnswer(answer);
    if (!length.Answered)
        return { NoAnswer };
    return { TRANSLATABLE("Ilość zadrukowanego papieru [mm]") ": " + length.Millimetres };
}

QStringList ParseUpdaterVersion(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$vu")))
        return Failure(TRANSLATABLE("Nie udało się odczytać wersji aktualizatora."));
    // The value ends at the first "/", so the rest of the answer never reaches the display line.
    return { TRANSLATABLE("Wersja") ": " + cursor.TakeTo(QStringLiteral("/")) };
}

QStringList ParseConcessionControlNumber(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("117#X")))
        return Failure(TRANSLATABLE("Nie udało się odczytać numeru kontrolnego."));
    const QString number = cursor.TakeTo(CR);
    // An empty number after a found marker is a state of its own, initialisation in progress, and
    // not a failed read.
    return { number.isEmpty() ? QStringLiteral(TRANSLATABLE("Trwa inicjalizacja...")) : number };
}

QStringList ParseDeviceClock(const QString& answer)
{
    // Built once because two exits below return it: a missing marker and an unreadable field.
    const QStringList failure = Failure(TRANSLATABLE("Nie udało się odczytać zegara drukarki."));
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("#C")))
        return failure;
    // Holds year, month, day, hour, minute and second in the order sent. One field that is not a
    // number rejects the whole clock, so a partly zero time is never shown.
    int parts[6] = {};
    for (int& part : parts)
        if (!TryDecimal(cursor.TakeTo(QStringLiteral(";")), part))
            return failure;
    // The printer sends a two-digit year.
    const qlonglong year = qlonglong(parts[0]) + 2000;
    // For example "#C24;3;5;9;7;0;" gives "2024-03-05 09:07:00". The year is widened to 64 bits
    // before 2000 is added, so a very large first field cannot overflow an int. The numbers are
    // not checked against calendar ranges.
    return { TRANSLATABLE("Czas urządzenia") ": "
        + Common::Format(
            QStringLiteral("%.4d-%.2d-%.2d %.2d:%.2d:%.2d"), year, parts[1], parts[2], parts[3], parts[4], parts[5]) };
}

QStringList ParseCashierStatus(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("#P")))
        return Failure(TRANSLATABLE("Nie udało się odczytać statusu kasjera."));
    // The first two fields end with CR and the state with "/", so each call needs its own
    // terminator as well as its place in the order.
    const QString cashier = cursor.TakeTo(CR);
    const QString number = cursor.TakeTo(CR);
    const QString state = cursor.TakeTo(QStringLiteral("/"));
    // The state is compared as text, so anything but exactly "0" or "1", an empty field included,
    // is shown as unknown.
    const QString stateText = state == u"1" ? QStringLiteral(TRANSLATABLE("Zalogowany"))
        : state == u"0"                     ? QStringLiteral(TRANSLATABLE("Niezalogowany"))
                                            : QStringLiteral(TRANSLATABLE("(nieznany)"));
    return { TRANSLATABLE("Kasjer") ": " + cashier, TRANSLATABLE("Numer kasy") ": " + number,
        TRANSLATABLE("Status") ": " + stateText };
}

QStringList ParseRepositoryTransmissions(const QString& answer)
{
    const TRepositoryTransmissionsAnswer transmissions = ParseRepositoryTransmissionsAnswer(answer);
    if (!transmissions.Answered)
        return Failure(TRANSLATABLE("Nie udało się odczytać informacji o wysyłkach."));
    QStringList lines;
    // The values are shown as sent; the dates are neither parsed nor reformatted here.
    lines << TRANSLATABLE("Data ostatniej wysyłki") ": " + transmissions.LastShippingDate;
    lines << TRANSLATABLE("Data ostatniej poprawnej wysyłki") ": " + transmissions.LastCorrectShippingDate;
    lines << TRANSLATABLE("Ostatni JPK") ": " + transmissions.LastJPK;
    lines << TRANSLATABLE("Ostatnio wysłany JPK") ": " + transmissions.LastShippedJPK;
    return lines;
}

QStringList ParseSharedKeyDates(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$gsKey")))
        return Failure(TRANSLATABLE("Nie udało się odczytać dat kluczy."));
    QStringList lines;
    // The headings also drive the reading: each pass takes one CR-terminated date, so adding or
    // removing a heading changes how many fields are consumed.
    for (const char* heading : { TRANSLATABLE("Data dla pierwszego klucza:"), TRANSLATABLE("Data dla drugiego klucza:"),
             TRANSLATABLE("Data dla trzeciego klucza:") }) {
        lines << QString::fromUtf8(heading);
        lines << "  " + cursor.TakeTo(CR);
    }
    return lines;
}

QStringList ParseLastEReceipt(const QString& answer)
{
    const TLastEReceiptAnswer receipt = ParseLastEReceiptAnswer(answer);
    if (!receipt.Answered)
        return Failure(TRANSLATABLE("Nie udało się odczytać statusu e-paragonu."));
    QStringList lines;
    lines << TRANSLATABLE("Numer wydruku") ": " + receipt.PrintoutNumber;
    // The labels are paired with flags already decoded by ParseLastEReceiptAnswer, which fixes the
    // order of the lines independently of the bit order in the answer.
    const std::pair<const char*, bool> states[] = {
        { TRANSLATABLE("e-paragon został wysłany"), receipt.Sent },
        { TRANSLATABLE("Paragon został wydrukowany"), receipt.Printed },
        { TRANSLATABLE("e-paragon dodano do późniejszego wysłania"), receipt.QueuedForSending },
        { TRANSLATABLE("Wymagane jest pobranie nowego numeru KID MF"), receipt.NewKIDRequired },
    };
    for (const auto& [label, state] : states)
        lines << QString::fromUtf8(label) + ": " + YesNo(state);
    return lines;
}

QStringList ParseRepositoryCommunication(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$Cpdc")))
        return Failure(TRANSLATABLE("Nie udało się odczytać statusu komunikacji."));
    // The field is compared as text: only exactly "0" reports no communication, and any other
    // value gives the line below.
    if (cursor.TakeTo(QStringLiteral("/")) == u"0")
        return { QStringLiteral(TRANSLATABLE("Brak komunikacji")) };
    return { QStringLiteral(TRANSLATABLE("Komunikacja poprawna")) };
}

QStringList ParseOwnershipType(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("211#X")))
        return Failure(TRANSLATABLE("Nie udało się odczytać typu własności."));
    QStringList lines { TRANSLATABLE("Typ własności") ": " };
    // The fallback -1 matches no case, so a type that is not a number ends in the default branch
    // like an unknown one.
    switch (DecimalOr(cursor.TakeTo(QStringLiteral("/")), -1)) {
    case 0:
        lines << "  " TRANSLATABLE("Własna");
        break;
    case 1:
        // Only this type reads a further field, the expiry date, from the same cursor. It has to
        // be taken after the type field.
        lines << "  " TRANSLATABLE("Dzierżawiona. Data wygaśnięcia dzierżawy") ": " + cursor.TakeTo(CR);
        break;
    case 2:
        lines << "  " TRANSLATABLE("Leasing");
        break;
    case 3:
        lines << "  " TRANSLATABLE("Wynajem");
        break;
    case 4:
        lines << "  " TRANSLATABLE("Inny");
        break;
    default:
        lines << "  ???";
        break;
    }
    return lines;
}

QString CardTerminalStateText(int state)
{
    // The ten codes from 40 to 49 share one text, so they are handled as a range before the
    // switch; 43, for example, returns here.
    if (state >= 40 && state <= 49)
        return QStringLiteral(TRANSLATABLE("Próba połączenia z Centrum Rozliczeniowym"));
    switch (state) {
    case 0:
        return QStringLiteral(TRANSLATABLE("Transakcja niezainicjowana (stan spoczynku)"));
    case 1:
        return QStringLiteral(TRANSLATABLE("Transakcja zainicjowana"));
    case 2:
        return QStringLiteral(TRANSLATABLE("Transakcja przesłana do terminala"));
    case 10:
        return QStringLiteral(TRANSLATABLE("Karta odczytana"));
    case 20:
        return QStringLiteral(TRANSLATABLE("Zaakceptowano kwotę"));
    case 30:
        return QStringLiteral(TRANSLATABLE("Wprowadzono PIN"));
    case 50:
        return QStringLiteral(TRANSLATABLE("Dane przesłane do centrum rozliczeniowego"));
    case 60:
        return QStringLiteral(TRANSLATABLE("Autoryzacja głosowa"));
    case 70:
        return QStringLiteral(TRANSLATABLE("Weryfikacja podpisu"));
    case 99:
        return QStringLiteral(TRANSLATABLE("Błąd"));
    case 100:
        return QStringLiteral(TRANSLATABLE("Transakcja zakończona"));
    // Also reached by the -1 that ParseCardTerminalState passes for a state that is not a number.
    default:
        return QStringLiteral(TRANSLATABLE("(nieznany)"));
    }
}

QStringList ParseCardTerminalState(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("#A")))
        return { NoAnswer };
    const QString state = cursor.TakeTo(QStringLiteral("/"));
    const QString error = cursor.TakeTo(QStringLiteral("/"));
    // This field ends at a backslash, not at "/", so slashes inside the message stay part of it.
    const QString information = cursor.TakeTo(QStringLiteral("\\"));
    QStringList lines;
    // The state word sits inside the value, so it is translated on its own.
    AddLine(lines,
        TRANSLATABLE("Kod stanu") ": " + state + " (" + TranslateText(CardTerminalStateText(DecimalOr(state, -1)))
            + ")");
    // The error code is shown as sent, without a description, unlike the state above.
    AddLine(lines, TRANSLATABLE("Kod błędu") ": " + error);
    // A field that is empty once trimmed adds neither the heading nor any message lines. The
    // trimmed text serves only for this test; the loop below splits the original.
    if (!TextFields::TrimControls(information).isEmpty()) {
        AddLine(lines, QStringLiteral(TRANSLATABLE("Informacje:")));
        // "\r\n" must come first among the alternatives: otherwise the pair would count as two
        // breaks and add an empty line between them. The expression is static so that it is
        // compiled once.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        // split keeps empty parts, so blank lines inside the message are preserved.
        for (const QString& piece : information.split(lineBreak))
            AddLine(lines, "  " + piece);
    }
    return lines;
}

QString UpdateStatusText(int status)
{
    switch (status) {
    case 0:
        return "  " TRANSLATABLE(
            "Oczekiwanie na sprawdzenie, w trakcie sprawdzania lub sprawdzono, że brak aktualizacji");
    case 1:
        return "  " TRANSLATABLE("Aktualizacja jest dostępna, sprawdzana jest homologacja w Ministerstwie Finansów");
    case 2:
        return "  " TRANSLATABLE("Aktualizacja jest gotowa do pobrania, oczekiwanie na reakcję użytkownika");
    case 3:
        return "  " TRANSLATABLE("Pobieranie aktualizacji");
    case 4:
        return "  " TRANSLATABLE("Weryfikacja pobranej aktualizacji");
    case 5:
        return "  " TRANSLATABLE("Sprawdzenie homologacji w Ministerstwie Finansów");
    case 6:
        return "  " TRANSLATABLE("Aktualizacja jest gotowa do zainstalowania, oczekiwanie na reakcję użytkownika");
    case 7:
        return "  " TRANSLATABLE("Aktualizacja jest instalowana");
    case 8:
        return "  " TRANSLATABLE("Odszyfrowywanie pobranego pliku z aktualizacją");
    default:
        // The number is added so that a code without a text can still be identified. A field that
        // could not be read appears here as -1.
        return Common::Format("  " TRANSLATABLE("Nieznany status aktualizacji") ": %d", status);
    }
}

// Here -1 is a real code meaning that no error occurred, so it cannot also stand for an unreadable
// field; the caller passes -2 for that.
QString UpdateErrorText(int error)
{
    switch (error) {
    case -1:
        return "  " TRANSLATABLE("Nie wystąpił błąd");
    case 0:
        return "  " TRANSLATABLE("Wystąpił błąd podczas sprawdzania aktualizacji");
    case 1:
        return "  " TRANSLATABLE("Wystąpił błąd podczas sprawdzania homologacji w Ministerstwie Finansów");
    case 3:
        return "  " TRANSLATABLE("Wystąpił błąd podczas pobierania aktualizacji");
    case 4:
        return "  " TRANSLATABLE("Wystąpił błąd podczas weryfikacji pobranej aktualizacji");
    default:
        // Code 2 has no text of its own and comes here, as does the caller's fallback -2.
        return Common::Format("  " TRANSLATABLE("Wystąpił nieznany błąd") ": %d", error);
    }
}

QString UpdateErrorKindText(int kind)
{
    switch (kind) {
    case 0:
        return "  " TRANSLATABLE("Brak szczegółowych informacji");
    case 1:
        return "  " TRANSLATABLE("Błąd połączenia");
    case 2:
        return "  " TRANSLATABLE("Błąd weryfikacji");
    case 3:
        return "  " TRANSLATABLE("Brak homologacji");
    case 4:
        return "  " TRANSLATABLE("Serwer jest zajęty");
    case 5:
        return "  " TRANSLATABLE("Błąd przy sprawdzaniu homologacji w MF");
    default:
        // Covers unlisted kinds and the -1 passed for an unreadable field; the number stays
        // visible in both cases.
        return Common::Format("  " TRANSLATABLE("Nieznany rodzaj ostatniego błędu") ": %d", kind);
    }
}

QStringList ParseFirmwareUpdateState(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("?FWUPD")))
        return Failure(TRANSLATABLE("Nie udało się odczytać stanu aktualizacji."));
    QStringList lines;
    lines << TRANSLATABLE("Status aktualizacji:");
    // The three codes come first and end with "/", followed by three text fields that end with CR.
    // Reading them inline ties the order of the lines to the order of the answer.
    lines << UpdateStatusText(DecimalOr(cursor.TakeTo(QStringLiteral("/")), -1));
    lines << TRANSLATABLE("Ostatni błąd:");
    // Using -1 as the fallback here would report an unreadable field as "no error".
    lines << UpdateErrorText(DecimalOr(cursor.TakeTo(QStringLiteral("/")), -2));
    lines << TRANSLATABLE("Rodzaj ostatniego błędu:");
    lines << UpdateErrorKindText(DecimalOr(cursor.TakeTo(QStringLiteral("/")), -1));
    lines << TRANSLATABLE("Data ostatniego poprawnego sprawdzenia") ": " + cursor.TakeTo(CR);
    lines << TRANSLATABLE("Numer nowej wersji") ": " + cursor.TakeTo(CR);
    lines << TRANSLATABLE("Suma kontrolna nowej wersji") ": " + cursor.TakeTo(CR);
    return lines;
}

QStringList ParseConcessionIndexes(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("110#X")))
        return Failure(TRANSLATABLE("Nie udało się odczytać indeksów ulg."));
    // An unreadable count becomes 0, so the total line shows 0 and no indexes follow.
    const int count = DecimalOr(cursor.TakeTo(QStringLiteral(";")), 0);
    QStringList lines { TRANSLATABLE("Ilość ulg") ": " + QString::number(count) };
    // Translated once, before the loop and with its placeholders still in place, since the
    // finished lines differ from one another.
    const QString format = TranslateText(QStringLiteral(TRANSLATABLE("Indeks ulgi nr %d: %s")));
    // The clamped count limits the loop, not the total shown above, so a damaged count cannot by
    // itself decide how many lines are made. Numbering starts at 1 for display.
    for (int i = 1; i <= ClampedCount(count); ++i)
        lines << Common::Format(format, i, cursor.TakeTo(QStringLiteral("/")));
    return lines;
}

QStringList ParseConcessionGroups(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("111#X")))
        return Failure(TRANSLATABLE("Nie udało się odczytać grup ulg."));
    const int count = DecimalOr(cursor.TakeTo(QStringLiteral(";")), 0);
    QStringList lines { TRANSLATABLE("Ilość grup ulg") ": " + QString::number(count) };
    const QString format = TranslateText(QStringLiteral(TRANSLATABLE("Grupa ulg nr %d o indeksie %s ma nazwę \"%s\"")));
    for (int i = 1; i <= ClampedCount(count); ++i) {
        // Each entry is an index ended by "/" and a name ended by CR. "5/Test\r" as the first
        // entry gives group number 1 with index 5 and the name "Test". Both parts must be taken in
        // every pass, or the following entries shift.
        const QString index = cursor.TakeTo(QStringLiteral("/"));
        const QString name = cursor.TakeTo(CR);
        lines << Common::Format(format, i, index, name);
    }
    return lines;
}

QStringList ParseDnsServers(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // The count stands in front of the marker here, so it is taken up to "$dns" instead of
    // skipping to the marker. "2$dns" is followed by two CR-terminated entries.
    const int count = DecimalOr(cursor.TakeTo(QStringLiteral("$dns")), 0);
    // A zero, negative or unreadable count gets the same message, so this read has no separate
    // line for a malformed answer.
    if (count <= 0)
        return Failure(TRANSLATABLE("Brak skonfigurowanych serwerów DNS."));
    QStringList lines;
    const QString format = TranslateText(QStringLiteral(TRANSLATABLE("Serwer DNS %d: %s")));
    for (int i = 1; i <= ClampedCount(count); ++i)
        lines << Common::Format(format, i, cursor.TakeTo(CR));
    return lines;
}

QStringList ParseProgrammedGraphics(const QString& answer)
{
    // Only the list is used: a missing marker and an answer without graphics both give the line
    // below.
    const QStringList numbers = ParseProgrammedGraphicsAnswer(answer).Numbers;
    if (numbers.isEmpty())
        return Failure(TRANSLATABLE("Brak zaprogramowanych grafik."));
    return numbers;
}

// Answer payloads are device byte strings after decoding; the "#E" marker
// and its digits are plain ASCII, so the low byte of each character is enough.
QByteArray LowBytes(const QString& text)
{
    // The buffer starts uninitialised because the loop writes every byte. Characters above 0xFF
    // lose their high byte, so U+0105 becomes 0x05; the result suits the ASCII marker and digits,
    // not general text.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

QStringList ParseLastError(const QString& answer)
{
    int code = 0;
    // The control unit reports a malformed answer by throwing. It is turned into a message line
    // here so that this parser answers like the others; exceptions of other types still pass
    // through.
    try {
        code = Protocol::Commands::Control::ParseLastErrorAnswer(LowBytes(answer));
    } catch (const EInvalidLastErrorResponse&) {
        return Failure(TRANSLATABLE("Nie udało się odczytać kodu ostatniego błędu."));
    }
    // Zero means no error and skips the lookup. The words in brackets are translated separately
    // because they sit inside the value.
    if (code == 0)
        return { TRANSLATABLE("Kod ostatniego błędu") ": 0 ("
            + TranslateText(QStringLiteral(TRANSLATABLE("brak błędu"))) + ")" };
    // An empty text means the code has no description. The code itself is still shown, with a
    // substitute in place of the description.
    QString description = Protocol::Errors::GetErrorText(code);
    if (description.isEmpty())
        description = QStringLiteral(TRANSLATABLE("(brak opisu)"));
    return { TRANSLATABLE("Kod ostatniego błędu") ": " + QString::number(code),
        TRANSLATABLE("Opis") ": " + description };
}

// One fixed read. The row holds plain pointers and a plain function pointer so that the table can
// be constexpr, which also means a parser needing captured state cannot be listed here.
struct TReadRow
{
    int Id;
    const char* Request; // null: built by its own unit
    bool ResponseHasCRC;
    // Set only for operation 23; the value is passed on in the spec and the prefix is not added in
    // this unit.
    bool PrefixIgnoredParameter;
    // Empty for a read without a reset; only operations 64 and 112 have one.
    const char* ResetRequest;
    QStringList (*Parse)(const QString& answer);
};

// clang-format off
constexpr std::array<TReadRow, 18> ReadTable{{
    {23,  "#c",      false, true,  "",      ParseDeviceClock},
    {45,  nullptr,   false, false, "",      ParseLastError}, // the last-error request without prefix
    {63,  "&a",      false, false, "",      ParseCardTerminalState},
    {64,  "@dc1/",   true,  false, "@dc2/", ParseDrawerCounter},
    {112, "@p1/",    true,  false, "@p2/",  ParsePaperLength},
    {116, "117#s",   true,  false, "",      ParseConcessionControlNumber},
    {127, "1#p",     true,  false, "",      ParseCashierStatus},
    {134, "110#s",   true,  false, "",      ParseConcessionIndexes},
    {136, "111#s",   true,  false, "",      ParseConcessionGroups},
    {152, "?FWUPD",  true,  false, "",      ParseFirmwareUpdateState},
    {154, "?PROC",   true,  false, "",      ParseRepositoryTransmissions},
    {180, "0?gsKey", true,  false, "",      ParseSharedKeyDates},
    {182, "?vu",     true,  false, "",      ParseUpdaterVersion},
    {183, "?Cpdc",   true,  false, "",      ParseRepositoryCommunication},
    {185, "211#s",   true,  false, "",      ParseOwnershipType},
    {189, "?e",      true,  false, "",      ParseLastEReceipt},
    {191, "?f",      true,  false, "",      ParseProgrammedGraphics},
    {203, "?dns",    true,  false, "",      ParseDnsServers},
}};
// clang-format on

} // namespace

TDrawerCounterAnswer ParseDrawerCounterAnswer(const QString& answer)
{
    // The optional keeps "field not found" apart from a field that is present but empty. "@dc17/"
    // gives Answered and the counter "17".
    const std::optional<QString> counter = FieldAfter(answer, QStringLiteral("@dc"), QStringLiteral("/"));
    return { counter.has_value(), counter.value_or(QString()) };
}

TPaperLengthAnswer ParsePaperLengthAnswer(const QString& answer)
{
    // The length stays text as sent; the unit appears only in the caption of ParsePaperLength.
    const std::optional<QString> millimetres = FieldAfter(answer, QStringLiteral("@p"), QStringLiteral("/"));
    return { millimetres.has_value(), millimetres.value_or(QString()) };
}

TRepositoryTransmissionsAnswer ParseRepositoryTransmissionsAnswer(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    TRepositoryTransmissionsAnswer transmissions;
    transmissions.Answered = cursor.SkipTo(QStringLiteral("?PROC"));
    // Returning here leaves the other fields as they were constructed, so callers have to test
    // Answered before using them.
    if (!transmissions.Answered)
        return transmissions;
    // The two dates end with CR and the two JPK fields with "/". Within each pair the last one
    // comes before the last correct or shipped one.
    transmissions.LastShippingDate = cursor.TakeTo(CR);
    transmissions.LastCorrectShippingDate = cursor.TakeTo(CR);
    transmissions.LastJPK = cursor.TakeTo(QStringLiteral("/"));
    transmissions.LastShippedJPK = cursor.TakeTo(QStringLiteral("/"));
    return transmissions;
}

TLastEReceiptAnswer ParseLastEReceiptAnswer(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    TLastEReceiptAnswer receipt;
    receipt.Answered = cursor.SkipTo(QStringLiteral("?e"));
    if (!receipt.Answered)
        return receipt;
    // The raw state is kept next to the decoded flags, so callers can still see bits that have no
    // flag here.
    receipt.State = cursor.TakeTo(QStringLiteral("/"));
    // A state that is not a number counts as 0, which leaves all four flags false while Answered
    // stays true.
    const int flags = DecimalOr(receipt.State, 0);
    receipt.PrintoutNumber = cursor.TakeTo(QStringLiteral("/"));
    // Each flag is one bit, so they combine freely: state "5" is 1 + 4 and sets Sent and
    // QueuedForSending, leaving Printed and NewKIDRequired false.
    receipt.Sent = (flags & 1) != 0;
    receipt.Printed = (flags & 2) != 0;
    receipt.QueuedForSending = (flags & 4) != 0;
    receipt.NewKIDRequired = (flags & 8) != 0;
    return receipt;
}

TProgrammedGraphicsAnswer ParseProgrammedGraphicsAnswer(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    TProgrammedGraphicsAnswer graphics;
    graphics.Answered = cursor.SkipTo(QStringLiteral("?f"));
    if (!graphics.Answered)
        return graphics;
    // The answer carries no count, so the first empty field ends the list: "1/3//5/" gives "1" and
    // "3". A field holding only control characters, such as a trailing line end, is not empty; it
    // is skipped without ending the loop.
    for (QString field = cursor.TakeTo(QStringLiteral("/")); !field.isEmpty();
         field = cursor.TakeTo(QStringLiteral("/")))
        if (!TextFields::TrimControls(field).isEmpty())
            graphics.Numbers << TextFields::TrimControls(field);
    return graphics;
}

bool TryGetReadCommand(int operationId, TReadSpec& spec)
{
    // The first row with the id wins, so ids must stay unique in the table. A member added to
    // TReadRow has to be copied below as well.
    for (const TReadRow& row : ReadTable) {
        if (row.Id != operationId)
            continue;
        // The null test matters because QByteArray built from a null pointer is simply empty,
        // which would leave the last-error read with nothing to send. That request comes from the
        // control unit instead, with an empty first argument.
        spec.Request = row.Request ? QByteArray(row.Request)
                                   : Protocol::Commands::Control::BuildReadLastErrorRequest(QString(), 0);
        spec.ResponseHasCRC = row.ResponseHasCRC;
        spec.PrefixIgnoredParameter = row.PrefixIgnoredParameter;
        spec.ResetRequest = row.ResetRequest;
        spec.Parse = row.Parse;
        return true;
    }
    // Clears whatever an earlier lookup left, so a caller that reuses the spec does not keep
    // another operation's request after a failed one.
    spec = {};
    return false;
}

} // namespace Protocol::Commands::Reads
