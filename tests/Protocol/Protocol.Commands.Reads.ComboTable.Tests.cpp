/*
 * Checks the reads whose request is chosen from a list of variants: first the lookup from id to
 * spec, then the parser a variant carries, then the records beneath those parsers. A test gets a
 * TReadComboSpec through Spec, picks a variant by position and hands a literal printer answer to
 * its Parse, which returns display lines. The later tests call the record parsers directly and see
 * the fields before wording is added. The expected Polish lines depend on the global TranslateHook
 * being null, so the fixture resets it around each test.
 */
#include "Protocol.Commands.Reads.ComboTable.h"

#include "Protocol.Commands.DeviceInfo.h"
#include "Protocol.Translation.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Reads;

namespace {

class ReadComboTable : public ::testing::Test
{
protected:
    // The hook is process-wide, so one left over from another test would change the Polish texts
    // expected here.
    void SetUp() override { Protocol::Translation::TranslateHook = nullptr; }
    // Two tests of this fixture install a hook and return without removing it. This reset also
    // runs when a fatal assertion has ended the test early.
    void TearDown() override { Protocol::Translation::TranslateHook = nullptr; }

    // An unknown id is reported as a failure, yet the spec is still returned, so a caller may get
    // an empty one. EXPECT is used because the ASSERT macros cannot stand in a function that
    // returns a value.
    static TReadComboSpec Spec(int id)
    {
        TReadComboSpec spec;
        EXPECT_TRUE(TryGetReadComboCommand(id, spec)) << id;
        return spec;
    }

    static QStringList Parse(int id, int variant, const QString& answer)
    {
        const TReadComboSpec spec = Spec(id);
        // QList::at needs an index inside the list. A missing variant thus becomes one failed case
        // with an empty result, and the remaining cases of a looped test still run.
        if (variant >= spec.Variants.size()) {
            ADD_FAILURE() << id << " has no variant " << variant;
            return {};
        }
        return spec.Variants.at(variant).Parse(answer);
    }
};

// A cash-register answer: error 0, fiscalised, no open receipt, last sale
// correct, a skipped field, 3 RAM resets, the date, then rates, receipt
// count, totalizers, Z totalizer, cash and the rest.
const QString CashDeskAnswer = "#X0;1;0;1;5;3;24;05;31/23.00/8.00/99.99/120/100.00/50.00/0.00/0.00/1000.00/ABC12345678";

} // namespace

TEST_F(ReadComboTable, RowsMatch)
{
    struct TVariantCase
    {
        const char* Caption;
        QByteArray Request;
        bool RequestHasCRC;
        bool ResponseHasCRC;
        bool Prefix;
    };
    struct TCase
    {
        int Id;
        const char* Label;
        QList<TVariantCase> Variants;
    };
    // Variants are compared by index because Parse picks them by position. Two of them may send
    // the same bytes and still differ: variants 7 and 8 of id 21 both send "50#s", but only the
    // parser of variant 7 expects a zero-totals flag between the two counts.
    const TCase cases[] = {
        { 21, "Odesłane informacje",
            {
                { "Odeślij informacje kasowe (ORVANTA)", "#u", false, false, true },
                { "Odeślij informacje kasowe (ORVANTA ZGODNY - stawki aktywne)", "#s", false, false, true },
                { "Odeślij informacje kasowe (ORVANTA ZGODNY - siedem stawek)", "23#s", false, true, false },
                { "Odeślij informacje kasowe (MACEDONIA)", "#s", false, false, true },
                { "Odeślij dodatkowe informacje", "24#s", false, true, false },
                { "Odeślij wartość bieżącego paragonu", "22#s", false, true, false },
                { "Odeślij informacje kasowe (ORVANTA - €)", "99#s", false, true, false },
                { "Odeślij numer ostatniego dokumentu oraz ilość faktur (ORVANTA)", "50#s", true, true, false },
                { "Odeślij numer ostatniego dokumentu oraz ilość faktur (ORVANTA ZGODNY)", "50#s", true, true, false },
                { "Odeślij liczniki dokumentów", "51#s", true, true, false },
            } },
        { 66, "Rodzaj wyświetlaczy, których dotyczą odczytywane informacje",
            {
                { "Wyświetlacze USB", "0?D", true, true, false },
                { "Wyświetlacze USB i Ethernet", "1?D", true, true, false },
            } },
        { 177, "Rodzaj identyfikatora",
            {
                { "Identyfikator", "?DevID", true, false, false },
                { "ShortID", "?ShortID", true, false, false },
            } },
        { 186, "Zadanie",
            {
                { "Wykonaj parowanie kasy z terminalem", "1?EFTa", true, true, false },
                { "Usuń powiązanie kasy z terminalem", "2?EFTa", true, true, false },
                { "Uruchom aplikację terminala", "3?EFTa", true, true, false },
            } },
        { 190, "Wersja rozkazu",
            {
                { "Odeślij informacje używając pierwszej wersji rozkazu (101#s)", "101#s", true, false, false },
                { "Odeślij informacje używając drugiej wersji rozkazu (102#s)", "102#s", true, false, false },
                { "Odeślij informacje używając trzeciej wersji rozkazu (103#s)", "103#s", true, false, false },
            } },
        { 211, "Proces",
            {
                { "0 - proces aktualizacji oprogramowania", "@PROC0/", true, false, false },
                { "1 - proces serwera CPD", "@PROC1/", true, false, false },
                { "2 - proces obsługi repozytorium", "@PROC2/", true, false, false },
                { "3 - proces synchronizacji czasu", "@PROC3/", true, false, false },
                { "4 - proces komunikacji OrvaCloud", "@PROC4/", true, false, false },
                { "5 - proces komunikacji E-Paragonów", "@PROC5/", true, false, false },
                { "6 - proces komunikacji QY - Tokeny", "@PROC6/", true, false, false },
                { "7 - proces pobierania konfiguracji", "@PROC7/", true, false, false },
                { "8 - proces komunikacji z TEVO3", "@PROC8/", true, false, false },
                { "9 - proces pobierania zadań z serwera", "@PROC9/", true, false, false },
                { "10 - proces obsługi E-Paragonów vandro", "@PROC10/", true, false, false },
                { "11 - proces obsługi GQZ", "@PROC11/", true, false, false },
            } },
    };
    for (const TCase& c : cases) {
        const TReadComboSpec spec = Spec(c.Id);
        EXPECT_EQ(spec.ComboLabel, QString::fromUtf8(c.Label)) << c.Id;
        // Fatal, because the loop below indexes both lists with the same i and would run past the
        // shorter one.
        ASSERT_EQ(spec.Variants.size(), c.Variants.size()) << c.Id;
        for (qsizetype i = 0; i < spec.Variants.size(); ++i) {
            const TReadVariant& v = spec.Variants.at(i);
            const TVariantCase& e = c.Variants.at(i);
            EXPECT_EQ(v.Caption, QString::fromUtf8(e.Caption)) << c.Id << "/" << i;
            EXPECT_EQ(v.Request, e.Request) << c.Id << "/" << i;
            EXPECT_EQ(v.RequestHasCRC, e.RequestHasCRC) << c.Id << "/" << i;
            EXPECT_EQ(v.ResponseHasCRC, e.ResponseHasCRC) << c.Id << "/" << i;
            EXPECT_EQ(v.PrefixIgnoredParameter, e.Prefix) << c.Id << "/" << i;
            // A row without a parser would pass the comparisons above and fail only when its
            // answer came in.
            EXPECT_TRUE(bool(v.Parse)) << c.Id << "/" << i;
        }
    }
    // The scan finds ids that the table above does not list. The seven are its six rows plus 126,
    // which has a test of its own below.
    int known = 0;
    for (int id = -10; id <= 1000; ++id) {
        TReadComboSpec spec;
        known += TryGetReadComboCommand(id, spec) ? 1 : 0;
    }
    EXPECT_EQ(known, 7);
}

TEST_F(ReadComboTable, UnknownIdGivesFalseAndAnEmptySpec)
{
    // Starts from a filled spec, since a fresh one would look right even if the failed lookup left
    // its argument untouched.
    TReadComboSpec spec = Spec(21);
    EXPECT_FALSE(TryGetReadComboCommand(22, spec));
    EXPECT_TRUE(spec.ComboLabel.isEmpty());
    EXPECT_TRUE(spec.Variants.isEmpty());
}

// The expected values come from the builder itself, so a changed device info spec needs no edit
// here. What is checked is that id 126 leads to it.
TEST_F(ReadComboTable, DeviceInformationIsTheDeviceInfoSpec)
{
    const TReadComboSpec spec = Spec(126);
    const TReadComboSpec own = Protocol::Commands::DeviceInfo::BuildDeviceInfoReadSpec();
    EXPECT_EQ(spec.ComboLabel, own.ComboLabel);
    ASSERT_EQ(spec.Variants.size(), own.Variants.size());
    for (qsizetype i = 0; i < spec.Variants.size(); ++i) {
        EXPECT_EQ(spec.Variants.at(i).Caption, own.Variants.at(i).Caption);
        EXPECT_EQ(spec.Variants.at(i).Request, own.Variants.at(i).Request);
    }
}

TEST_F(ReadComboTable, CashDeskInformation)
{
    // Rates get their letters by position, and 99.99 marks an unused one, so C shows no
    // percentage. The number of rates sets how many totals follow the receipt count: three rates
    // give totals A to C, then comes Z, and only so does 1000.00 land on the cash line.
    const QStringList expected { "Ostatni błąd: <brak>", "Drukarka jest zafiskalizowana: TAK",
        "Paragon lub faktura jest otwarta: NIE", "Ostatnia sprzedaż zakończyła się poprawnie: TAK",
        "Ilość zerowań RAM: 3", "Data ostatniego zapisu do pamięci fiskalnej: 24-05-31", "PTU A: 23.00%",
        "PTU B: 8.00%", "PTU C: Stawka nieużywana", "Ilość paragonów: 120", "Totalizer A: 100.00", "Totalizer B: 50.00",
        "Totalizer C: 0.00", "Totalizer Z: 0.00", "Gotówka w kasie: 1000.00", "Numer unikatowy: ABC12345678" };
    EXPECT_EQ(Parse(21, 0, CashDeskAnswer), expected);
    // Dialect 1 agrees with variant 0 here because the answer has neither an exempt rate nor the
    // "2#X" prefix, the two things that make it drop the Z total.
    EXPECT_EQ(MakeCashDeskInfoParser(1)(CashDeskAnswer), expected);
}

TEST_F(ReadComboTable, CashDeskInformationVariations)
{
    // An exempt rate drops the Z totalizer for every dialect but the first,
    // and so does the compatible answer prefix.
    const QString exempt = "#X0;1;0;1;5;3;24;05;31/98.99/100.000/7/1/2/3/";
    // Both 98.99 and 100.000 count as exempt. After the receipt count 7 come 1 and 2 for totals A
    // and B, so 3 becomes Z as long as the dialect expects that field.
    const QStringList withZ = MakeCashDeskInfoParser(0)(exempt);
    EXPECT_TRUE(withZ.contains("PTU A: ZW"));
    EXPECT_TRUE(withZ.contains("PTU B: ZW"));
    EXPECT_TRUE(withZ.contains("Totalizer Z: 3"));
    EXPECT_FALSE(MakeCashDeskInfoParser(2)(exempt).join('|').contains("Totalizer Z"));
    const QString compatible = "2#X0;1;0;1;5;3;24;05;31/23.00/7/1/2/3/";
    EXPECT_FALSE(MakeCashDeskInfoParser(1)(compatible).join('|').contains("Totalizer Z"));
    // With the single rate 23.00, 7 is the receipt count, 1 is total A and 2 is total Z. Dialect 0
    // keeps Z in spite of the prefix.
    EXPECT_TRUE(MakeCashDeskInfoParser(0)(compatible).contains("Totalizer Z: 2"));
    EXPECT_TRUE(
        MakeCashDeskInfoParser(1)("#X0;1;0;1;5;3;24;05;31/101.0/7/1/2/3/").contains("PTU A: Stawka nieużywana"));

    // The rest with "/" splits into the fee total and the unique number.
    const QStringList fees = MakeCashDeskInfoParser(0)("#X0;1;0;1;5;3;24;05;31/23.00/7/1/2/3/12.50/ABC/1");
    // After count 7, totals 1 and 2 and cash 3, the rest is "12.50/ABC/1". It is cut at its first
    // slash only, so the unique number may itself contain slashes.
    EXPECT_EQ(fees.mid(fees.size() - 2), QStringList({ "Suma opłat: 12.50", "Numer unikatowy: ABC/1" }));

    // The error code has three outcomes: text that is not a number is quoted as unknown, 41 has a
    // description, and 77 is a number without one, which leaves the value blank.
    EXPECT_EQ(MakeCashDeskInfoParser(0)("#Xab;").first(), "Ostatni błąd: nieznany błąd \"ab\"");
    EXPECT_EQ(MakeCashDeskInfoParser(0)("#X41;").first(), "Ostatni błąd: Nieprawidłowy numer kasy");
    EXPECT_EQ(MakeCashDeskInfoParser(0)("#X77;").first(), "Ostatni błąd: ");
}

// Unlike the display and identifier reads, this parser has no line for a missing answer: without
// the marker it gives the usual labels with empty values.
TEST_F(ReadComboTable, CashDeskInformationWithoutMarkerShowsEmptyFields)
{
    const QStringList lines = MakeCashDeskInfoParser(0)("nothing here");
    EXPECT_EQ(lines.first(), "Ostatni błąd: nieznany błąd \"\"");
    EXPECT_EQ(lines.last(), "Numer unikatowy: ");
    EXPECT_TRUE(lines.contains("Ilość paragonów: "));
    EXPECT_TRUE(lines.contains("Totalizer Z: "));
}

TEST_F(ReadComboTable, RateAndTotalizerLinesKeepTheirShapeWhenTranslating)
{
    // The brackets show which pieces went through the hook. The cash line has two pairs, so label
    // and value are translated apart, while the rate and totalizer lines have none.
    Protocol::Translation::TranslateHook = [](const QString& text) { return "<" + text + ">"; };
    const QStringList lines = Parse(21, 0, CashDeskAnswer);
    EXPECT_TRUE(lines.contains("PTU C: Stawka nieużywana"));
    EXPECT_TRUE(lines.contains("Totalizer A: 100.00"));
    EXPECT_TRUE(lines.contains("<Gotówka w kasie>: <1000.00>"));
}

TEST_F(ReadComboTable, AdditionalAndDocumentInformation)
{
    // The date and the three counts end in semicolons, the receipt values after them in slashes.
    // Those seven values are lettered A to G by position.
    EXPECT_EQ(Parse(21, 4, "24#X24;05;31;10;20;0;1.00/2.00/3.00/4.00/5.00/6.00/7.00/"),
        QStringList({ "Data fiskalizacji: 24-05-31", "Liczba zapisanych rekordów dobowych: 10",
            "Liczba wolnych rekordów w pamięci fiskalnej: 20", "Liczba towarów zablokowanych: 0",
            "Aktualna wartość paragonu w stawce A: 1.00", "Aktualna wartość paragonu w stawce B: 2.00",
            "Aktualna wartość paragonu w stawce C: 3.00", "Aktualna wartość paragonu w stawce D: 4.00",
            "Aktualna wartość paragonu w stawce E: 5.00", "Aktualna wartość paragonu w stawce F: 6.00",
            "Aktualna wartość paragonu w stawce G: 7.00" }));
    EXPECT_EQ(Parse(21, 7, "50#X12/1/3/"),
        QStringList({ "Ilość dokumentów: 12", "Zerowe totalizery drukarki: TAK", "Ilość faktur: 3" }));
    // In a cut answer the missing flag reads as NIE, whereas the missing invoice count stays
    // visibly blank.
    EXPECT_EQ(Parse(21, 7, "50#X12/"),
        QStringList({ "Ilość dokumentów: 12", "Zerowe totalizery drukarki: NIE", "Ilość faktur: " }));
    // Variant 8 takes the second field as the invoice count, where variant 7 would take this 3 as
    // the flag.
    EXPECT_EQ(Parse(21, 8, "50#X9/3/"),
        QStringList({ "Liczba dokumentów pomniejszona o liczbę faktur: 9", "Ilość faktur: 3" }));
    const QStringList counters = Parse(21, 9, "51#X1/1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/18/19/20/21/");
    ASSERT_EQ(counters.size(), 21);
    EXPECT_EQ(counters.first(), "Zerowe totalizery drukarki: TAK");
    EXPECT_EQ(counters.at(1), "Ilość dokumentów: 1");
    EXPECT_EQ(counters.last(),
        "Nr JPK ostatniego dokumentu niefiskalnego lub ilość dokumentów niefiskalnych w pamięci chronionej: 20");
    // Even an empty answer gives all 21 labels. The record parser tells the cases apart: it marks
    // an answer without the marker as not answered.
    EXPECT_EQ(Parse(21, 9, "").size(), 21);
}

TEST_F(ReadComboTable, LastDailyReport)
{
    // Numbered fields make the order visible: field n holds n.
    QString fields;
    for (int n = 1; n <= 60; ++n)
        fields += QString::number(n) + "/";
    // The unique number and the time end in carriage returns and the slash fields start after
    // them, so line i of the plain report shows field i - 1.
    const QString head = "ABC\r2024-05-31 23:59\r";

    const QStringList v0 = Parse(190, 0, "101#X" + head + fields);
    // Two lines from the head plus 47 numbered fields.
    ASSERT_EQ(v0.size(), 49);
    EXPECT_EQ(v0.at(0), "Numer unikatowy: ABC");
    EXPECT_EQ(v0.at(1), "Data i czas raportu: 2024-05-31 23:59");
    EXPECT_EQ(v0.at(2), "Numer raportu: 1");
    EXPECT_EQ(v0.at(3), "Brutto A: 2");
    EXPECT_EQ(v0.at(14), "Brutto A dla faktur: 13");
    EXPECT_EQ(v0.at(24), "Opłata A dla paragonów aptecznych: 23");
    EXPECT_EQ(v0.at(32), "Ilość wycen: 31");
    EXPECT_EQ(v0.at(39), "PTU A: 38%");

    const QStringList v1 = Parse(190, 1, "102#X" + head + fields);
    // Version 102 puts eight lines, from pharmacy invoice fee A to the sum of those fees, before
    // the valuation count. That count therefore moves from field 31 to field 39, and so do the
    // lines after it by eight.
    ASSERT_EQ(v1.size(), 57);
    EXPECT_EQ(v1.at(32), "Opłata A dla faktur aptecznych: 31");
    EXPECT_EQ(v1.at(39), "Suma opłat dla faktur aptecznych: 38");
    EXPECT_EQ(v1.at(40), "Ilość wycen: 39");

    const QStringList v2 = Parse(190, 2, "103#X" + head + fields);
    ASSERT_EQ(v2.size(), 58);
    // The previous version uses 55 numbered fields, so the next slash field would be 56. The line
    // is blank all the same, so this value is not read as simply the next slash field.
    EXPECT_EQ(v2.last(), "Liczba zmian w bazie: ");

    const QStringList rates
        = Parse(190, 0, "101#X\r\r" + QString("0/").repeated(37) + "23/99.99/98.99/x/ 99.990 /8/0/");
    EXPECT_EQ(rates.mid(39, 7),
        QStringList({ "PTU A: 23%", "PTU B: nieużywana", "PTU C: ZW", "PTU D: x%", "PTU E: nieużywana", "PTU F: 8%",
            "PTU G: 0%" }));

    // Version index 1 waits for "102#X", so an answer to the first version counts as no answer,
    // even with a proper head.
    EXPECT_EQ(Parse(190, 1, "101#X" + head), QStringList({ "Brak odpowiedzi z urządzenia." }));
    // An index with no version of its own falls back to the first one: it accepts "101#X" and
    // makes 49 lines, though no field was sent.
    EXPECT_EQ(MakeLastDailyReportParser(7)("101#X").size(), 49);
}

TEST_F(ReadComboTable, ProcessState)
{
    EXPECT_EQ(Parse(211, 3, "@PROC3/1/1/2024-05-31 10:00\r"),
        QStringList({ "Identyfikator procesu: 3 - proces synchronizacji czasu", "Stan procesu: 1 - Działa",
            "Proces jest uruchomiony: Tak", "Proces został ostatnio uruchomiony: 2024-05-31 10:00" }));
    // Variant 0 asks about process 0, yet the name follows the 12 in the answer. A number or state
    // that is not known keeps its raw text beside the "unknown" wording.
    EXPECT_EQ(Parse(211, 0, "@PROC12/x/0/"),
        QStringList({ "Identyfikator procesu: 12 - nieznany proces", "Stan procesu: x - nieznany stan procesu",
            "Proces jest uruchomiony: Nie", "Proces został ostatnio uruchomiony: " }));
    // State -1 is a known code with its own text. The running flag missing after it reads as Nie.
    EXPECT_EQ(Parse(211, 0, "@PROC0/-1/"),
        QStringList({ "Identyfikator procesu: 0 - proces aktualizacji oprogramowania",
            "Stan procesu: -1 - Proces nie obsługiwany w urządzeniu", "Proces jest uruchomiony: Nie",
            "Proces został ostatnio uruchomiony: " }));
    EXPECT_EQ(Parse(211, 0, "0/1/"), QStringList({ "Brak odpowiedzi z urządzenia." }));
}

TEST_F(ReadComboTable, SmallParsers)
{
    struct TCase
    {
        int Id;
        int Variant;
        QString Answer;
        QStringList Expected;
    };
    // For displays 1 is connected and 0 is absent; a 2 or a missing field is shown as unknown with
    // whatever was sent. For id 186 a result of 0 is a failure, while the bare marker "$EFTa"
    // reads as success. An answer without its marker gives one "no answer" line in these three
    // reads.
    const TCase cases[] = {
        { 66, 0, "0?D1/0/", { "Wyświetlacz wbudowany: Podłączony", "Wyświetlacz zewnętrzny: Brak" } },
        { 66, 0, "0?D2/", { "Wyświetlacz wbudowany: (nieznany: 2)", "Wyświetlacz zewnętrzny: (nieznany: )" } },
        { 66, 0, "1/0/", { "Brak odpowiedzi z urządzenia." } },
        { 66, 1, "1?D1/1/0/1/",
            { "Wyświetlacz wbudowany: Podłączony", "Wyświetlacz zewnętrzny: Podłączony",
                "Główny wyświetlacz Ethernet: Brak", "Dodatkowy wyświetlacz Ethernet: Podłączony" } },
        { 177, 0, "$DevIDABC-123\r", { "Identyfikator urządzenia: ABC-123" } },
        { 177, 0, "$DevID", { "Identyfikator urządzenia: " } },
        { 177, 0, "ABC\r", { "Brak odpowiedzi z urządzenia." } },
        { 177, 1, "?ShortIDX12\r", { "Identyfikator urządzenia (ShortID): X12" } },
        { 177, 1, "X12\r", { "Brak odpowiedzi z urządzenia." } },
        { 186, 0, "$EFTa0/", { "Wykonanie zadania nie powiodło się" } },
        { 186, 2, "$EFTa1/", { "Wykonanie zadania powiodło się" } },
        { 186, 1, "$EFTa", { "Wykonanie zadania powiodło się" } },
        { 186, 1, "0/", { "Brak odpowiedzi z urządzenia." } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Parse(c.Id, c.Variant, c.Answer), c.Expected)
            << c.Id << "/" << c.Variant << " " << c.Answer.toStdString();
}

TEST_F(ReadComboTable, UnknownDisplayWordIsTranslatedBeforeFilling)
{
    // The hook knows only the bare word. Were the finished "(nieznany: 2)" passed to it, nothing
    // would match and the Polish word would stay.
    Protocol::Translation::TranslateHook = [](const QString& text) { return text == "nieznany" ? "unknown" : text; };
    EXPECT_EQ(Parse(66, 0, "0?D2/1/").first(), "Wyświetlacz wbudowany: (unknown: 2)");
}

// The records keep the printer's fields; the lines above are made of them.
TEST_F(ReadComboTable, CashDeskRecord)
{
    const TCashDeskInfoAnswer info = ParseCashDeskInfoAnswer(
        0, "#X41;1;0;1;5;3;24;05;31/23.00/101.0/98.99/120/100.00/50.00/0.00/7.00/1000.00/ABC");
    // The record keeps the code itself; its description is added only when the lines are made.
    EXPECT_EQ(info.LastError, "41");
    EXPECT_TRUE(info.PrinterIsFiscal);
    EXPECT_FALSE(info.ReceiptIsOpen);
    EXPECT_TRUE(info.LastSaleOK);
    EXPECT_EQ(info.RamResets, "3");
    EXPECT_EQ(QStringList({ info.LastRecordYear, info.LastRecordMonth, info.LastRecordDay }),
        QStringList({ "24", "05", "31" }));
    // The kind is decided by the value: 23.00 is used, 101.0 unused and 98.99 exempt.
    ASSERT_EQ(info.Rates.size(), 3);
    EXPECT_EQ(info.Rates.at(0).Letter, QLatin1Char('A'));
    EXPECT_EQ(info.Rates.at(0).Value, "23.00");
    EXPECT_EQ(info.Rates.at(0).Kind, TCashDeskRate::Used);
    EXPECT_EQ(info.Rates.at(1).Kind, TCashDeskRate::Unused);
    EXPECT_EQ(info.Rates.at(2).Kind, TCashDeskRate::Exempt);
    EXPECT_EQ(info.ReceiptCount, "120");
    // The first dialect sends the Z total even with an exempt rate.
    ASSERT_EQ(info.Totals.size(), 4);
    EXPECT_EQ(info.Totals.at(2).Letter, QLatin1Char('C'));
    EXPECT_EQ(info.Totals.at(3).Letter, QLatin1Char('Z'));
    EXPECT_EQ(info.Totals.at(3).Value, "7.00");
    EXPECT_EQ(info.Cash, "1000.00");
    // The rest is "ABC", with no slash to split at, so the fee total is unset. That differs from a
    // fee that was sent as zero.
    EXPECT_FALSE(info.FeesTotal.has_value());
    EXPECT_EQ(info.UniqueNumber, "ABC");

    // Dialect 5 with the exempt rate B has no Z field: 7.50 and 0.00 are totals A and B, and 10.00
    // is the cash. Counting a Z here would shift the cash by one field.
    const TCashDeskInfoAnswer current
        = ParseCashDeskInfoAnswer(5, "#X0;1;1;0;0;0;24;1;15/23.00/98.99/2/7.50/0.00/10.00/");
    EXPECT_TRUE(current.ReceiptIsOpen);
    ASSERT_EQ(current.Totals.size(), 2);
    EXPECT_EQ(current.Cash, "10.00");
    EXPECT_EQ(ParseCashDeskInfoAnswer(0, "#X0;1;0;1;5;3;24;05;31/23.00/7/1/2/3/12.50/ABC/1").FeesTotal, "12.50");
}

TEST_F(ReadComboTable, DocumentsDisplaysAndIdentifierRecords)
{
    const TDocumentsInfoAnswer documents = ParseDocumentsInfoAnswer("50#X12/1/3/");
    EXPECT_EQ(documents.DocumentCount, "12");
    EXPECT_TRUE(documents.ZeroTotals);
    EXPECT_EQ(documents.InvoiceCount, "3");
    EXPECT_FALSE(ParseDocumentsInfoAnswer("50#X12/0/").ZeroTotals);

    // The flag, not the length of the answer, decides how many displays are read: four states are
    // sent and two are kept. The marker is also found without a digit before it.
    const TDisplayConnectionsAnswer usb = ParseDisplayConnectionsAnswer("?D1/0/1/1/", false);
    EXPECT_TRUE(usb.Answered);
    ASSERT_EQ(usb.Displays.size(), 2);
    EXPECT_EQ(usb.Displays.at(1).Key, "External");
    EXPECT_EQ(usb.Displays.at(1).State, "0");
    const TDisplayConnectionsAnswer all = ParseDisplayConnectionsAnswer("?D1/0/x/1/", true);
    ASSERT_EQ(all.Displays.size(), 4);
    EXPECT_EQ(all.Displays.at(2).Key, "EthernetMain");
    // The record passes a state on as sent; calling it unknown is left to the code that makes the
    // lines.
    EXPECT_EQ(all.Displays.at(2).State, "x");
    EXPECT_EQ(all.Displays.at(3).Key, "EthernetAdditional");
    EXPECT_FALSE(ParseDisplayConnectionsAnswer("1/0/", true).Answered);
    // Without the marker the list is empty, so Answered must be checked before a display is taken
    // by index.
    EXPECT_TRUE(ParseDisplayConnectionsAnswer("1/0/", true).Displays.isEmpty());

    // The identifier ends at the carriage return, and the text after it is dropped.
    EXPECT_EQ(ParseDeviceIdentifierAnswer("$DevIDABC-1\rrest").Identifier, "ABC-1");
    // Answered says only that the marker was found; the identifier itself may still be blank.
    EXPECT_TRUE(ParseDeviceIdentifierAnswer("$DevID").Answered);
    EXPECT_FALSE(ParseDeviceIdentifierAnswer("ABC-1\r").Answered);
}

// Values are looked up by key, so a caller need not know that a position shifts between versions:
// the valuation count is 31 in the first and 39 in the second, under one key.
TEST_F(ReadComboTable, LastDailyReportRecordKeysFollowTheCommandVersion)
{
    QString fields;
    for (int n = 1; n <= 60; ++n)
        fields += QString::number(n) + "/";
    const QString head = "ABC\r2024-05-31 23:59\r";
    const TLastDailyReportAnswer first = ParseLastDailyReportAnswer(0, "101#X" + head + fields);
    EXPECT_TRUE(first.Answered);
    EXPECT_EQ(first.Values.size(), 49);
    EXPECT_EQ(first.Value("UniqueNumber"), "ABC");
    EXPECT_EQ(first.Value("ReportNumber"), "1");
    EXPECT_EQ(first.Value("GrossA"), "2");
    EXPECT_EQ(first.Value("InvoiceGrossA"), "13");
    EXPECT_EQ(first.Value("ValuationCount"), "31");
    // A rate as sent, not as shown.
    EXPECT_EQ(first.Value("RateA"), "38");
    // Find returns an optional, so a key this version does not have can be told from one that came
    // without a value.
    EXPECT_FALSE(first.Find("PharmacyInvoiceFeeA").has_value());
    EXPECT_FALSE(first.Find("DatabaseChanges").has_value());

    const TLastDailyReportAnswer second = ParseLastDailyReportAnswer(1, "102#X" + head + fields);
    EXPECT_EQ(second.Value("PharmacyInvoiceFeeA"), "31");
    EXPECT_EQ(second.Value("ValuationCount"), "39");
    EXPECT_FALSE(second.Find("DatabaseChanges").has_value());
    // Here the key exists and its value is empty, the other side of that distinction.
    EXPECT_EQ(ParseLastDailyReportAnswer(2, "103#X" + head + fields).Find("DatabaseChanges"), "");

    // The head is well formed, but the marker belongs to another version, so nothing of it is
    // kept.
    const TLastDailyReportAnswer none = ParseLastDailyReportAnswer(1, "101#X" + head);
    EXPECT_FALSE(none.Answered);
    EXPECT_TRUE(none.Values.isEmpty());
}

TEST_F(ReadComboTable, DocumentCountersRecordKeepsEveryCounterUnderItsKey)
{
    // Counter n holds 100 + n, so a value shows its position and cannot be mistaken for the flag 1
    // in front: 107 under "Invoices" is the seventh counter.
    QString fields;
    for (int n = 1; n <= 20; ++n)
        fields += QString::number(100 + n) + "/";
    const TDocumentsCountersAnswer counters = ParseDocumentsCountersAnswer("51#X1/" + fields);
    EXPECT_TRUE(counters.Answered);
    // The flag is stored under a key like the counters, hence 21 values for 20 counters.
    EXPECT_EQ(counters.Values.size(), 21);
    EXPECT_EQ(counters.Value("ZeroTotals"), "1");
    EXPECT_EQ(counters.Value("DocumentCount"), "101");
    EXPECT_EQ(counters.Value("Invoices"), "107");
    EXPECT_EQ(counters.Value("LastReceiptJPK"), "116");
    EXPECT_EQ(counters.Value("LastNonFiscalDocumentJPK"), "120");
    EXPECT_FALSE(ParseDocumentsCountersAnswer("101/102/").Answered);
}
