/*
 * Checks the fiscal-memory requests and the two ways a record is read. ParseRecord keeps the raw
 * values under keys, and DecodeRecord gives the lines to display. An answer is a prefix
 * "type;flag;flag", the marker "#X" and a body that starts with the write time. Helpers build the
 * body and the expected lines side by side, using short made-up values such as "PA", so that a
 * field read from the wrong place shows up as a wrong value in a line.
 */
#include "Protocol.Commands.FiscalMemory.h"

#include "Protocol.Commands.Fields.h"
#include "TestValues.h"

#include <gtest/gtest.h>

namespace {

using namespace Protocol::Commands::FiscalMemory;

// Seven rate values "<prefix>A/" ... "<prefix>G/".
std::string Rates(const std::string& prefix)
{
    // Rates("V") gives "VA/VB/VC/VD/VE/VF/VG/", so a value names both its list and its rate.
    std::string text;
    for (char letter = 'A'; letter <= 'G'; ++letter)
        text += prefix + letter + '/';
    return text;
}

// The seven lines of a rate list.
QStringList RateLines(const char* pattern, const std::string& prefix)
{
    QStringList lines;
    for (char letter = 'A'; letter <= 'G'; ++letter)
        lines << U(pattern).arg(QChar::fromLatin1(letter), QString::fromStdString(prefix + letter));
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside a value would
    // not be taken for a placeholder.
    return lines;
}

// The three lines that open a non-hexadecimal record. Its own lines start at index 3, which is why
// the tests compare mid(3).
QStringList Header(int number, const char* title)
{
    return { QStringLiteral("--- Rekord nr %1 ---").arg(number), U("Rodzaj rekordu: ") + U(title),
        U("Data i czas zapisu: 24-05-17 23:59:10") };
}

// Six fields in the order year, month, day, hour, minute, second. Header() spells out the same
// moment, so the two have to be changed together.
const std::string WriteTime = "24;05;17;23;59;10;";

TEST(FiscalMemoryRequests, VersionsAndOptionsPickTheRequests)
{
    const struct
    {
        // Index into Versions, 0 to 6. The rows with 7 and -1 show that anything outside falls
        // back to the requests of version 0.
        int Version;
        // Affects the next-record request alone, turning it into "40#s". Version 6 is the
        // exception and keeps "28#s" in both modes.
        bool Hexadecimal;
        const char* Next;
        const char* ByDate;
        const char* ByNumber;
    } cases[] = {
        { 0, false, "27#s", "25;24;05;17;13;45;00#s", "26#s120/" },
        { 0, true, "40#s", "25;24;05;17;13;45;00#s", "26#s120/" },
        { 1, false, "37#s", "52;24;05;17;13;45;00#s", "62#s120/" },
        { 1, true, "40#s", "52;24;05;17;13;45;00#s", "62#s120/" },
        { 2, false, "27#s", "53;24;05;17;13;45;00#s", "63#s120/" },
        { 5, true, "40#s", "56;24;05;17;13;45;00#s", "66#s120/" },
        { 6, false, "28#s", "54;24;05;17;13;45;00#s", "64#s120/" },
        { 6, true, "28#s", "54;24;05;17;13;45;00#s", "64#s120/" },
        { 7, false, "27#s", "25;24;05;17;13;45;00#s", "26#s120/" }, // unknown: the basic version
        { -1, true, "40#s", "25;24;05;17;13;45;00#s", "26#s120/" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildNextRecordRequest(c.Version, c.Hexadecimal), QByteArray(c.Next)) << c.Version;
        // The second argument selects the start: false uses the moment, true the number. The text
        // that does not apply is passed empty.
        EXPECT_EQ(BuildStartRequest(c.Version, false, QStringLiteral("24;05;17;13;45;00"), QString(), 1),
            QByteArray(c.ByDate))
            << c.Version;
        EXPECT_EQ(BuildStartRequest(c.Version, true, QString(), QStringLiteral("120"), 1), QByteArray(c.ByNumber))
            << c.Version;
    }
    EXPECT_EQ(Versions.size(), 7u);
    EXPECT_STREQ(Versions[6].ListText, "Macedońska");
    // The number goes as typed; only the code page changes it.
    EXPECT_EQ(BuildStartRequest(0, true, QString(), QString(), 1), QByteArray("26#s/"));
    EXPECT_EQ(BuildStartRequest(0, true, QString(), QStringLiteral(" 1 "), 1), QByteArray("26#s 1 /"));
    EXPECT_EQ(BuildStartRequest(0, true, QString(), U("ł"), 1), QByteArray("26#s\xB3/"));
}

TEST(FiscalMemoryRequests, TheStartMomentHasTwoDigitFields)
{
    TDateTime moment = 0;
    ASSERT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(2024, 5, 17, 13, 45, 0, moment));
    EXPECT_EQ(FormatStartMoment(moment), QStringLiteral("24;05;17;13;45;00"));
    // An empty selector's -1 is the day before the zero date.
    EXPECT_EQ(FormatStartMoment(-1), QStringLiteral("99;12;29;00;00;00"));
}

TEST(FiscalMemoryDecoder, TheEnvelopePicksTheDecoder)
{
    // No "#X": all prefix, typed by the text before the first ";".
    TFiscalMemoryRecord record = DecodeRecord(QStringLiteral("13;0;0"), 4);
    EXPECT_EQ(record.Lines,
        QStringList({ QStringLiteral("--- Rekord nr 4 ---"),
            U("Rodzaj rekordu: Dane rozpoczęcia sprzedaży po zerowaniu pamięci RAM"),
            U("Data i czas zapisu: -- ::") }));
    EXPECT_FALSE(record.IsEnd);

    record = DecodeRecord(QStringLiteral("25;0;0#X") + QString::fromStdString(WriteTime), 9);
    EXPECT_EQ(record.Lines, Header(9, "Koniec rekordów w pamięci fiskalnej"));
    EXPECT_TRUE(record.IsEnd);
    EXPECT_EQ(record.Type, 25);
    // An unknown type keeps its number, while a type that is no number becomes -1. Neither gives
    // any lines.
    EXPECT_EQ(DecodeRecord(QStringLiteral("99;0;0#X1"), 1).Type, 99);
    EXPECT_EQ(DecodeRecord(QStringLiteral("x;0;0#X1"), 1).Type, -1);

    // The type must stand right at the start: with "#X25" the text before the marker is empty, and
    // the blank in " 25" is not trimmed. Neither counts as type 25, so neither ends the read.
    for (const char* unknown : { "99;0;0#X1;2;3", "", "x;1;1#X", "#X25;0;0", " 25;0;0" }) {
        record = DecodeRecord(QString::fromLatin1(unknown), 1);
        EXPECT_TRUE(record.Lines.isEmpty()) << unknown;
        EXPECT_FALSE(record.IsEnd) << unknown;
    }
}

TEST(FiscalMemoryDecoder, ShortRecordsReadTheirFieldsInWireOrder)
{
    const struct
    {
        // A std::string and not a character pointer, because the rows are put together from
        // WriteTime, Rates() and literals.
        std::string Answer;
        // The lines after the header. Some fields are read but not shown, and must still be passed
        // over: "h1" to "h4" of type 11, and "a;b;c;" of types 31, 35 and 38. If they were not,
        // "EUR" would be lost and "a" shown as the currency name.
        QStringList Body;
    } cases[] = {
        { "10;0;0#X" + WriteTime + "12;1;0;C/" + Rates("V"),
            QStringList { U("Ilość paragonów: 12"), U("Ilość anulowanych paragonów: 1"),
                U("Ilość zmian w bazie towarowej: 0"), U("Wartość anulowanych paragonów: C") }
                + RateLines("Wartość sprzedaży w stawce %1: %2", "V") },
        { "11;0;0#X" + WriteTime + "h1;h2;h3;h4/" + Rates("R"), RateLines("Wartość stawki %1: %2", "R") },
        { "22;0;0#X" + WriteTime + "2;17;", { U("Przyczyna zerowania: 2"), U("Numer zerowania: 17") } },
        { "15;0;0#X" + WriteTime + "24/05/17/10/30/3;A1;",
            { U("Data i czas: 24-05-17 10:30"), U("Przyczyna: Zmiana precyzji kwot"), U("Atrybuty: A1") } },
        { "15;0;0#X" + WriteTime + "24/05/17/10/30/255;;",
            { U("Data i czas: 24-05-17 10:30"), U("Przyczyna: Zerowanie"), U("Atrybuty: ") } },
        // A reason outside the table, or no number, shows as sent.
        { "15;0;0#X" + WriteTime + "24/05/17/10/30/7;;",
            { U("Data i czas: 24-05-17 10:30"), U("Przyczyna: 7"), U("Atrybuty: ") } },
        { "15;0;0#X" + WriteTime + "24/05/17/10/30/x1;;",
            { U("Data i czas: 24-05-17 10:30"), U("Przyczyna: x1"), U("Atrybuty: ") } },
        { "31;0;0#X" + WriteTime + "a;b;c;EUR\r24/05/17/00/00/4.3/",
            { U("Nazwa waluty: EUR"), U("Data i czas: 24-05-17 00:00"), U("Kurs wymiany: 4.3") } },
        { "35;0;0#X" + WriteTime + "a;b;c;K7/24/05/17/08/15/L\rH\r",
            { U("Numer karty: K7"), U("Data i czas: 24-05-17 08:15"), U("Etykieta karty: L"),
                U("Skrót kryptograficzny: H") } },
        { "38;0;0#X" + WriteTime
                + "a;b;c;K/1/2/3/4/5/L\rH\r1/1/1/1/1/1/2/2/2/2/2/2/N1/N2/3/3/3/3/3/3/4/4/4/4/4/4/D1/D2/",
            { U("Numer karty: K"), U("Data i czas: 1-2-3 4:5"), U("Etykieta karty: L"), U("Skrót kryptograficzny: H"),
                U("Data i czas pierwszego wydruku: 1-1-1 1:1:1"), U("Data i czas ostatniego wydruku: 2-2-2 2:2:2"),
                U("Numer pierwszego wydruku: N1"), U("Numer ostatniego wydruku: N2"),
                U("Data i czas pierwszego raportu dobowego: 3-3-3 3:3:3"),
                U("Data i czas ostatniego raportu dobowego: 4-4-4 4:4:4"), U("Numer pierwszego raportu dobowego: D1"),
                U("Numer ostatniego raportu dobowego: D2") } },
        // Extended RAM reset: the kind only when known, the sale flag "0" only means no.
        { "36;0;0#X" + WriteTime + "1;2;135;0;",
            { U("Przyczyna zerowania: 1"), U("Numer zerowania: 2"), U("Rodzaj zerowania: Zerowanie pamięci RAM"),
                U("Sprzedaż po zerowaniu: Nie") } },
        { "36;0;0#X" + WriteTime + "1;2;65535;1;",
            { U("Przyczyna zerowania: 1"), U("Numer zerowania: 2"), U("Rodzaj zerowania: Zerowanie wszystkich danych"),
                U("Sprzedaż po zerowaniu: Tak") } },
        { "36;0;0#X" + WriteTime + "1;2;136;00;",
            { U("Przyczyna zerowania: 1"), U("Numer zerowania: 2"), U("Sprzedaż po zerowaniu: Tak") } },
        { "36;0;0#X" + WriteTime + "1;2;x;;",
            { U("Przyczyna zerowania: 1"), U("Numer zerowania: 2"), U("Sprzedaż po zerowaniu: Tak") } },
    };
    for (const auto& c : cases) {
        const TFiscalMemoryRecord record = DecodeRecord(U(c.Answer.c_str()), 3);
        // Has to be an ASSERT: at(2) below may not be called on a shorter list.
        ASSERT_GE(record.Lines.size(), 3) << c.Answer;
        EXPECT_EQ(record.Lines.mid(3), c.Body) << c.Answer;
        EXPECT_EQ(record.Lines.at(2), U("Data i czas zapisu: 24-05-17 23:59:10")) << c.Answer;
        EXPECT_FALSE(record.IsEnd);
    }
}

TEST(FiscalMemoryDecoder, AShortAnswerGivesTheLabelsWithEmptyValues)
{
    // The body ends after the month. The fields that are left read as empty, so the time becomes
    // "24-05- ::" and both lines of type 12 still appear with their labels.
    const TFiscalMemoryRecord record = DecodeRecord(QStringLiteral("12;0;0#X24;05"), 1);
    EXPECT_EQ(record.Lines,
        QStringList({ QStringLiteral("--- Rekord nr 1 ---"), U("Rodzaj rekordu: Dane zerowania pamięci RAM"),
            U("Data i czas zapisu: 24-05- ::"), U("Przyczyna zerowania: "), U("Numer zerowania: ") }));
}

// The daily-report records share one field sequence: the lines each type
// shows with and without its flags, from bodies that carry exactly the
// fields the type puts on the wire.
struct TDailyCase
{
    // Points to a string literal in each case, so it stays valid after DailyCases() has returned.
    const char* Name;
    std::string Answer;
    QStringList Lines; // after the header
};

// Rows 1 to 10 of the sequence with type 20's or the others' labels.
QStringList FirstRows(bool type20)
{
    // Each value equals its row number, so a shifted field is seen at once. Type 20 differs in the
    // labels of rows 5, 6 and 8, not in the order of fields.
    return { U("Ilość paragonów: 1"), U("Ilość anulowanych paragonów: 2"), U("Ilość zmian w bazie towarowej: 3"),
        U("Numer raportu dobowego: 4"), type20 ? U("Wartość sprzedaży: 5") : U("Sumaryczna wartość sprzedaży: 5"),
        type20 ? U("Wartość podatku: 6") : U("Sumaryczna wartość podatku: 6"), U("Ilość wydruków: 7"),
        type20 ? U("Flaga zerowania: 8") : U("Ilość zerowań pamięci RAM: 8"), U("Numer ostatniego paragonu: 9"),
        U("Numer ostatniego wydruku: 10") };
}

// The separators are part of the format: rows 5 and 6 end with a slash, the others with a
// semicolon.
const std::string FirstFields = "1;2;3;4;5/6/7;8;9;10;";

// Rows 14 to 27 of types 32 to 39 (39 with its own receipt labels).
QStringList MiddleRows(bool type39)
{
    QStringList lines = RateLines("Wartość sprzedaży na paragony w stawce %1: %2", "P");
    // Type 39 has its own labels for rows 15, 16 and 17; the rest of this block is the same for
    // both.
    lines += RateLines(type39 ? "Wartość podatku ze sprzedaży narastająco w stawce %1: %2"
                              : "Wartość podatku ze sprzedaży na paragony narastająco w stawce %1: %2",
        "Q");
    lines << (type39 ? U("Sumaryczna wartość podatku ze sprzedaży narastająco: 16")
                     : U("Sumaryczna wartość podatku ze sprzedaży na paragony narastająco: 16"))
          << (type39 ? U("Sumaryczna wartość sprzedaży narastająco: 17")
                     : U("Sumaryczna wartość sprzedaży na paragony narastająco: 17"));
    lines += RateLines("Wartość sprzedaży na faktury w stawce %1: %2", "F");
    lines += RateLines("Wartość podatku ze sprzedaży na faktury narastająco w stawce %1: %2", "T");
    lines << U("Sumaryczna wartość podatku ze sprzedaży na faktury narastająco: 20")
          << U("Sumaryczna wartość sprzedaży na faktury narastająco: 21") << U("Ilość faktur: 22")
          << U("Numer ostatniej faktury: 23") << U("Sumaryczna wartość sprzedaży na faktury: 24")
          << U("Sumaryczna wartość podatku ze sprzedaży na faktury: 25");
    lines += RateLines("Wartość stawki %1: %2", "V");
    lines << U("Nazwa waluty: PLN");
    return lines;
}

// Follows MiddleRows step by step. Numbers are row numbers again, and a rate list counts as one
// row: P is 14, Q 15, F 18, T 19 and V 26, with the currency as row 27. A row added to one of the
// two has to be added to the other.
const std::string MiddleFields
    = Rates("P") + Rates("Q") + "16/17/" + Rates("F") + Rates("T") + "20/21/22;23;24/25/" + Rates("V") + "PLN\r";

// Two moments of six fields. The first is all ones and the second all twos, so exchanging start
// and end would be noticed.
const std::string SaleTimes = "1;1;1;1;1;1;2;2;2;2;2;2;";
const std::string Tickets = "t1/t2/t3/t4/t5/";

QStringList SaleTimeLines()
{
    return { U("Data i czas rozpoczęcia sprzedaży: 1-1-1 1:1:1"), U("Data i czas zakończenia sprzedaży: 2-2-2 2:2:2") };
}

QStringList TicketLines()
{
    return { U("Ilość biletów normalnych: t1"), U("Ilość biletów ulgowych z dopłatami: t2"),
        U("Ilość biletów ulgowych bez dopłat: t3"), U("Ilość biletów zagranicznych: t4"),
        U("Sprzedaż niepodlegająca PTU: t5") };
}

// Type 34, 37 or 39: rows 1 to 29 (and more), the pharmacy rows shown only
// with the flag but always read.
QStringList PharmacyRows(bool pharmacy, bool type39)
{
    // The flag adds rows 11, 13 and 28, the values W, O and X. They are placed among the others,
    // so the order of these steps is the order on the wire.
    QStringList lines = FirstRows(false);
    if (pharmacy)
        lines << U("Ilość wycen: W");
    lines << U("Wartość anulowanych paragonów: C");
    if (pharmacy)
        lines << U("Opłata: O");
    lines += MiddleRows(type39);
    if (pharmacy)
        lines << U("Ilość anulowanych wycen: X");
    lines << U("Skrót kryptograficzny: H");
    return lines;
}

// The same body serves both flag values. Without the flag W, O and X are still in it and have to
// be read: skipping the read of W would show it as the cancelled value in place of C. The
// constants used here must be defined above, since globals of one file are initialised in order of
// definition.
const std::string PharmacyFields = FirstFields + "W;C/O/" + MiddleFields + "X;H\r";

std::vector<TDailyCase> DailyCases()
{
    // Type 20 carries just two rate lists, P and F, without the tax lists Q and T.
    const QStringList type20Rates = RateLines("Wartość sprzedaży na paragony w stawce %1: %2", "P")
        + RateLines("Wartość sprzedaży na faktury w stawce %1: %2", "F");
    // The first two cases have to stay first: the parser test picks them by index.
    std::vector<TDailyCase> cases;
    // Type 20 differs from the later pharmacy types: with the flag off, W is absent from the wire
    // as well as from the lines. The second flag is 1 here and has no effect.
    cases.push_back(
        { "20 without the pharmacy flag", "20;0;1#X" + WriteTime + FirstFields + "C/" + Rates("P") + Rates("F") + "22/",
            FirstRows(true) + QStringList { U("Wartość anulowanych paragonów: C") } + type20Rates
                + QStringList { U("Ilość faktur: 22") } });
    cases.push_back(
        { "20 with the pharmacy flag", "20;1;0#X" + WriteTime + FirstFields + "W;C/" + Rates("P") + Rates("F") + "22/",
            FirstRows(true) + QStringList { U("Ilość wycen: W"), U("Wartość anulowanych paragonów: C") } + type20Rates
                + QStringList { U("Ilość faktur: 22") } });
    // Both flags are without effect for type 32: the same body gives the same lines for "0;0" and
    // "1;1". The flag text also serves as the case name.
    for (const char* flags : { "32;0;0", "32;1;1" })
        cases.push_back({ flags, std::string(flags) + "#X" + WriteTime + FirstFields + "C/" + MiddleFields,
            FirstRows(false) + QStringList { U("Wartość anulowanych paragonów: C") } + MiddleRows(false) });
    // The first flag is the pharmacy flag. The second stays 1 throughout, which shows that types
    // 34 and 37 ignore it and give no ticket lines.
    for (const bool pharmacy : { false, true }) {
        const std::string flags = pharmacy ? "1;1" : "0;1";
        cases.push_back({ pharmacy ? "34 with the pharmacy flag" : "34 without the pharmacy flag",
            "34;" + flags + "#X" + WriteTime + PharmacyFields, PharmacyRows(pharmacy, false) });
        // Type 37 is the body of type 34 followed by the two sale times.
        cases.push_back({ pharmacy ? "37 with the pharmacy flag" : "37 without the pharmacy flag",
            "37;" + flags + "#X" + WriteTime + PharmacyFields + SaleTimes,
            PharmacyRows(pharmacy, false) + SaleTimeLines() });
    }
    // For type 39 the second flag matters. The ticket fields are on the wire only when it is set,
    // unlike the pharmacy fields, which are always sent. The four combinations show that the flags
    // do not influence each other.
    for (const bool pharmacy : { false, true })
        for (const bool ticket : { false, true })
            cases.push_back({ ticket ? "39 with the ticket flag" : "39 without the ticket flag",
                std::string("39;") + (pharmacy ? "1;" : "0;") + (ticket ? "1" : "0") + "#X" + WriteTime + PharmacyFields
                    + SaleTimes + (ticket ? Tickets : ""),
                PharmacyRows(pharmacy, true) + SaleTimeLines() + (ticket ? TicketLines() : QStringList()) });
    return cases;
}

TEST(FiscalMemoryDecoder, DailyReportRecordsFollowTheirFlags)
{
    for (const TDailyCase& c : DailyCases()) {
        const TFiscalMemoryRecord record = DecodeRecord(U(c.Answer.c_str()), 2);
        ASSERT_GE(record.Lines.size(), 3) << c.Name;
        EXPECT_EQ(record.Lines.at(0), QStringLiteral("--- Rekord nr 2 ---")) << c.Name;
        // The whole list is compared, so an additional line, such as a pharmacy row shown without
        // its flag, fails as well.
        EXPECT_EQ(record.Lines.mid(3), c.Lines) << c.Name;
        EXPECT_FALSE(record.IsEnd) << c.Name;
    }
}

// The body of a type 40 record is number, kind, size and data. Kind 0 marks the end, and a kind
// that is no number shows as -1.
TEST(FiscalMemoryDecoder, HexadecimalRecordsNameTheirKind)
{
    const struct
    {
        const char* Body;
        const char* Kind;
        // The record's own number wins over the 5 passed in. The 5 remains when the field is empty
        // or, like "x", no number.
        int Number;
        bool End;
    } cases[] = {
        { "12/33/100/AB01\r", "Błąd pamięci chronionej", 12, false },
        { "x/9/1/\r", "Nieznany typ rekordu (Id = 9)", 5, false },
        { "7/0/0/\r", "Koniec odczytu", 7, true },
        { "7/40/0/\r", "Przegląd serwisowy", 7, false },
        { "7/41/0/\r", "Nieznany typ rekordu (Id = 41)", 7, false },
        { "7/z/0/\r", "Nieznany typ rekordu (Id = -1)", 7, false },
        { "", "Nieznany typ rekordu (Id = -1)", 5, false },
    };
    for (const auto& c : cases) {
        const TFiscalMemoryRecord record = DecodeRecord(QStringLiteral("40;0;0#X") + U(c.Body), 5);
        // Always five lines, even for an empty body: number, type, kind, size and data. There is
        // no write time, so the record's own values start at index 3 here too.
        ASSERT_EQ(record.Lines.size(), 5) << c.Body;
        EXPECT_EQ(record.Lines.at(0), QStringLiteral("--- Rekord nr %1 ---").arg(c.Number)) << c.Body;
        EXPECT_EQ(record.Lines.at(1), U("Rodzaj rekordu: Heksadecymalny"));
        EXPECT_EQ(record.Lines.at(2), U("Rodzaj rekordu: ") + U(c.Kind)) << c.Body;
        EXPECT_EQ(record.IsEnd, c.End) << c.Body;
    }
    const TFiscalMemoryRecord record = DecodeRecord(QStringLiteral("40;0;0#X12/33/100/AB01\r"), 5);
    EXPECT_EQ(record.Lines.mid(3), QStringList({ U("Całkowity rozmiar danych: 100"), U("Dane: AB01") }));
    // The named kinds have gaps, so numbers between known ones, such as 5 or 8, must also get the
    // text for unknown kinds.
    for (const int kind : { 5, 6, 8, 9, 10, -1, 41 })
        EXPECT_EQ(RecordKindName(kind), QStringLiteral("Nieznany typ rekordu (Id = %1)").arg(kind));
}

// The records the lines are made of: the values under their keys as the
// printer sent them, a rate list's under its key and the rate's letter.
TEST(FiscalMemoryParser, RecordsKeepTheirValuesUnderTheirKeys)
{
    const TFiscalMemoryRecordAnswer daily
        = ParseRecord(U(("10;0;0#X" + WriteTime + "12;1;0;C/" + Rates("V")).c_str()), 3);
    EXPECT_TRUE(daily.Known);
    EXPECT_EQ(daily.Type, 10);
    EXPECT_EQ(daily.Number, 3);
    EXPECT_FALSE(daily.IsEnd);
    EXPECT_EQ(daily.Values.Value("RecordTime"), "24-05-17 23:59:10");
    EXPECT_EQ(daily.Values.Value("ReceiptCount"), "12");
    EXPECT_EQ(daily.Values.Value("CancelledReceiptsValue"), "C");
    EXPECT_EQ(daily.Values.Value("SalesA"), "VA");
    EXPECT_EQ(daily.Values.Value("SalesG"), "VG");
    // The write time, the four single values and the seven rates: 12 entries, so nothing is stored
    // beyond what the record carries.
    EXPECT_EQ(daily.Values.Values.size(), 1 + 4 + 7);

    // A reason and a sale flag as sent; a zeroing kind too, known or not.
    const TFiscalMemoryRecordAnswer service
        = ParseRecord(U(("15;0;0#X" + WriteTime + "24/05/17/10/30/3;A1;").c_str()), 1);
    EXPECT_EQ(service.Values.Value("Time"), "24-05-17 10:30");
    // The raw code is kept here, while DecodeRecord turns the same 3 into a text.
    EXPECT_EQ(service.Values.Value("Reason"), "3");
    const TFiscalMemoryRecordAnswer reset = ParseRecord(U(("36;0;0#X" + WriteTime + "1;2;136;00;").c_str()), 1);
    // Kind 136 is stored although DecodeRecord shows no line for it, and the flag stays "00" and
    // is not reduced to yes or no.
    EXPECT_EQ(reset.Values.Value("ZeroingKind"), "136");
    EXPECT_EQ(reset.Values.Value("SaleAfterReset"), "00");

    // A field the record's flags leave out is not among its values.
    const std::vector<TDailyCase> cases = DailyCases();
    // Cases 0 and 1 are type 20 without and with the pharmacy flag, so this relies on the order in
    // DailyCases().
    const TFiscalMemoryRecordAnswer plain = ParseRecord(U(cases.at(0).Answer.c_str()), 2);
    // Find() can tell a field that was not in the record from one that was sent empty.
    EXPECT_FALSE(plain.Values.Find("ValuationCount").has_value());
    EXPECT_EQ(plain.Values.Value("ReceiptSalesA"), "PA");
    EXPECT_EQ(plain.Values.Value("InvoiceSalesG"), "FG");
    EXPECT_EQ(plain.Values.Value("InvoiceCount"), "22");
    const TFiscalMemoryRecordAnswer pharmacy = ParseRecord(U(cases.at(1).Answer.c_str()), 2);
    EXPECT_EQ(pharmacy.Values.Value("ValuationCount"), "W");

    const TFiscalMemoryRecordAnswer hex = ParseRecord(QStringLiteral("40;0;0#X12/0/100/AB01\r"), 5);
    EXPECT_TRUE(hex.Known);
    EXPECT_TRUE(hex.IsEnd);
    // The 12 from the record replaces the 5 passed in, as in the decoded lines.
    EXPECT_EQ(hex.Number, 12);
    EXPECT_EQ(hex.Values.Value("RecordKind"), "0");
    EXPECT_EQ(hex.Values.Value("DataSize"), "100");
    EXPECT_EQ(hex.Values.Value("Data"), "AB01");

    for (const char* unknown : { "99;0;0#X1;2;3", "", "x;1;1#X" }) {
        const TFiscalMemoryRecordAnswer record = ParseRecord(QString::fromLatin1(unknown), 1);
        EXPECT_FALSE(record.Known) << unknown;
        // An unknown record stores nothing, not even a write time.
        EXPECT_TRUE(record.Values.Values.isEmpty()) << unknown;
    }
}

} // namespace
