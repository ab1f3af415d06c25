/*
 * Checks the reads that take no input: the lookup gives a TReadSpec with the request bytes, its
 * flags, a reset request where there is one, and a parser. One parameterised suite feeds literal
 * answers to the parsers and compares the display lines. Plain tests cover the rows, the limits on
 * counts sent by the printer, translation, and the record parsers beneath the lines. The
 * parameterised cases reach a parser through its id, so they depend on the lookup as well.
 * TranslateHook is global state shared by these tests, hence the resets in the fixture.
 */
#include "Protocol.Commands.Reads.Table.h"

#include "Protocol.Translation.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Reads;

namespace {

class ReadTable : public ::testing::Test
{
protected:
    void SetUp() override { Protocol::Translation::TranslateHook = nullptr; }
    // Needed for the test that installs Upper: later tests expect the texts in their own letter
    // case.
    void TearDown() override { Protocol::Translation::TranslateHook = nullptr; }

    static TReadSpec Spec(int id)
    {
        // The lookup result is checked without stopping, so for an unknown id the caller gets an
        // empty spec after the failure is logged.
        TReadSpec spec;
        EXPECT_TRUE(TryGetReadCommand(id, spec)) << id;
        return spec;
    }

    // Looks the spec up afresh for each answer. An unknown id has an empty parser, so this is
    // meant for ids the table knows.
    static QStringList Parse(int id, const QString& answer) { return Spec(id).Parse(answer); }
};

// Each parser on a well-formed answer, a truncated one and one without its
// marker.
struct TParseCase
{
    int Id;
    // Becomes part of the generated test name, so it must stay unique within its Id, also after
    // punctuation is replaced.
    const char* Name;
    QString Answer;
    QStringList Expected;
};

// ReadTable brings the hook reset and Parse, the other base brings GetParam. WithParamInterface is
// used because ReadTable already derives from Test; TestWithParam would add a second Test base.
class ReadParsers : public ReadTable, public ::testing::WithParamInterface<TParseCase>
{
};

// Some values are converted and others kept. A clock year of 25 becomes 2025 and 99 becomes 2099;
// error 0041 is shown as 41, but terminal state 041 stays as received. In the update state a
// missing error reads as -2, because -1 already means that no error occurred. The e-receipt status
// is a set of bits: 5 is 1 + 4, so sent and queued are Tak while the other two are Nie. For DNS
// the count stands before the marker, so "3$dns" with two addresses still gives three lines.
const TParseCase ParseCases[] = {
    { 23, "clock", "#C25;1;2;3;4;5;", { "Czas urządzenia: 2025-01-02 03:04:05" } },
    { 23, "clock year 99", "#C99;12;31;23;59;59", { "Czas urządzenia: 2099-12-31 23:59:59" } },
    { 23, "clock seconds not a number", "#C25;1;2;3;4;x;", { "Nie udało się odczytać zegara drukarki." } },
    { 23, "clock truncated", "#C25;1;2", { "Nie udało się odczytać zegara drukarki." } },
    { 23, "clock without marker", "25;1;2;3;4;5;", { "Nie udało się odczytać zegara drukarki." } },
    { 45, "last error 0", "#E0", { "Kod ostatniego błędu: 0 (brak błędu)" } },
    { 45, "last error known", "#E0041", { "Kod ostatniego błędu: 41", "Opis: Nieprawidłowy numer kasy" } },
    { 45, "last error unknown", "#E77", { "Kod ostatniego błędu: 77", "Opis: (brak opisu)" } },
    { 45, "last error truncated", "#E", { "Nie udało się odczytać kodu ostatniego błędu." } },
    { 45, "last error without marker", "41", { "Nie udało się odczytać kodu ostatniego błędu." } },
    { 63, "card terminal", "#A45/0/Łączenie\r\nz bankiem\\",
        { "Kod stanu: 45 (Próba połączenia z Centrum Rozliczeniowym)", "Kod błędu: 0", "Informacje:", "  Łączenie",
            "  z bankiem" } },
    { 63, "card terminal keeps empty pieces and the state as received", "#A041/7/a\n\nb\\",
        { "Kod stanu: 041 (Próba połączenia z Centrum Rozliczeniowym)", "Kod błędu: 7", "Informacje:", "  a", "  ",
            "  b" } },
    { 63, "card terminal blank information", "#A100/0/ \r\n\\",
        { "Kod stanu: 100 (Transakcja zakończona)", "Kod błędu: 0" } },
    { 63, "card terminal truncated", "#Ax", { "Kod stanu: x ((nieznany))", "Kod błędu: " } },
    { 63, "card terminal without marker", "45/0/", { "Brak odpowiedzi z urządzenia." } },
    { 64, "drawer counter", "@dc17/", { "Wartość licznika otwarć szuflady: 17" } },
    { 64, "drawer counter truncated", "@dc", { "Wartość licznika otwarć szuflady: " } },
    { 64, "drawer counter without marker", "17/", { "Brak odpowiedzi z urządzenia." } },
    { 112, "paper", "@p1234/", { "Ilość zadrukowanego papieru [mm]: 1234" } },
    { 112, "paper without marker", "1234/", { "Brak odpowiedzi z urządzenia." } },
    { 116, "control number", "117#XAB12\r", { "AB12" } },
    { 116, "control number empty", "117#X\r", { "Trwa inicjalizacja..." } },
    { 116, "control number truncated", "117#X", { "Trwa inicjalizacja..." } },
    { 116, "control number without marker", "117#s", { "Nie udało się odczytać numeru kontrolnego." } },
    { 127, "cashier", "#PJan Kowalski\r3\r1/", { "Kasjer: Jan Kowalski", "Numer kasy: 3", "Status: Zalogowany" } },
    { 127, "cashier logged out", "#PJan\r3\r0/", { "Kasjer: Jan", "Numer kasy: 3", "Status: Niezalogowany" } },
    { 127, "cashier truncated", "#PJan", { "Kasjer: Jan", "Numer kasy: ", "Status: (nieznany)" } },
    { 127, "cashier without marker", "Jan\r3\r1/", { "Nie udało się odczytać statusu kasjera." } },
    { 134, "concession indexes", "110#X2;5/7/", { "Ilość ulg: 2", "Indeks ulgi nr 1: 5", "Indeks ulgi nr 2: 7" } },
    { 134, "concession indexes truncated", "110#X3;5/",
        { "Ilość ulg: 3", "Indeks ulgi nr 1: 5", "Indeks ulgi nr 2: ", "Indeks ulgi nr 3: " } },
    { 134, "concession indexes count not a number", "110#Xx;5/", { "Ilość ulg: 0" } },
    { 134, "concession indexes without marker", "2;5/7/", { "Nie udało się odczytać indeksów ulg." } },
    { 136, "concession groups", "111#X1;4/Seniorzy\r",
        { "Ilość grup ulg: 1", "Grupa ulg nr 1 o indeksie 4 ma nazwę \"Seniorzy\"" } },
    { 136, "concession groups truncated", "111#X2;4/",
        { "Ilość grup ulg: 2", "Grupa ulg nr 1 o indeksie 4 ma nazwę \"\"",
            "Grupa ulg nr 2 o indeksie  ma nazwę \"\"" } },
    { 136, "concession groups without marker", "1;4/A\r", { "Nie udało się odczytać grup ulg." } },
    { 152, "update state", "?FWUPD3/-1/0/2024-01-02\r2.1\rABCD\r",
        { "Status aktualizacji:", "  Pobieranie aktualizacji", "Ostatni błąd:", "  Nie wystąpił błąd",
            "Rodzaj ostatniego błędu:", "  Brak szczegółowych informacji",
            "Data ostatniego poprawnego sprawdzenia: 2024-01-02", "Numer nowej wersji: 2.1",
            "Suma kontrolna nowej wersji: ABCD" } },
    { 152, "update state unknown codes", "?FWUPD9/2/6/",
        { "Status aktualizacji:", "  Nieznany status aktualizacji: 9", "Ostatni błąd:", "  Wystąpił nieznany błąd: 2",
            "Rodzaj ostatniego błędu:", "  Nieznany rodzaj ostatniego błędu: 6",
            "Data ostatniego poprawnego sprawdzenia: ", "Numer nowej wersji: ", "Suma kontrolna nowej wersji: " } },
    { 152, "update state truncated", "?FWUPD",
        { "Status aktualizacji:", "  Nieznany status aktualizacji: -1", "Ostatni błąd:", "  Wystąpił nieznany błąd: -2",
            "Rodzaj ostatniego błędu:", "  Nieznany rodzaj ostatniego błędu: -1",
            "Data ostatniego poprawnego sprawdzenia: ", "Numer nowej wersji: ", "Suma kontrolna nowej wersji: " } },
    { 152, "update state without marker", "3/-1/0/", { "Nie udało się odczytać stanu aktualizacji." } },
    { 154, "transmissions", "?PROC2024-01-01 10:00\r2024-01-01 09:00\r12/11/",
        { "Data ostatniej wysyłki: 2024-01-01 10:00", "Data ostatniej poprawnej wysyłki: 2024-01-01 09:00",
            "Ostatni JPK: 12", "Ostatnio wysłany JPK: 11" } },
    { 154, "transmissions truncated", "?PROCa\r",
        { "Data ostatniej wysyłki: a",
            "Data ostatniej poprawnej wysyłki: ", "Ostatni JPK: ", "Ostatnio wysłany JPK: " } },
    { 154, "transmissions without marker", "a\rb\r1/2/", { "Nie udało się odczytać informacji o wysyłkach." } },
    { 180, "key dates", "$gsKey2024-01-01\r2024-02-01\r2024-03-01\r",
        { "Data dla pierwszego klucza:", "  2024-01-01", "Data dla drugiego klucza:", "  2024-02-01",
            "Data dla trzeciego klucza:", "  2024-03-01" } },
    { 180, "key dates truncated", "$gsKey2024-01-01",
        { "Data dla pierwszego klucza:", "  2024-01-01", "Data dla drugiego klucza:", "  ",
            "Data dla trzeciego klucza:", "  " } },
    { 180, "key dates without marker", "0?gsKey", { "Nie udało się odczytać dat kluczy." } },
    { 182, "updater version", "$vu1.2.3/", { "Wersja: 1.2.3" } },
    { 182, "updater version without marker", "1.2.3/", { "Nie udało się odczytać wersji aktualizatora." } },
    { 183, "repository none", "$Cpdc0/", { "Brak komunikacji" } },
    { 183, "repository ok", "$Cpdc1/", { "Komunikacja poprawna" } },
    { 183, "repository truncated", "$Cpdc", { "Komunikacja poprawna" } },
    { 183, "repository without marker", "0/", { "Nie udało się odczytać statusu komunikacji." } },
    { 185, "ownership leased", "211#X1/2030-01-01\r",
        { "Typ własności: ", "  Dzierżawiona. Data wygaśnięcia dzierżawy: 2030-01-01" } },
    { 185, "ownership own ignores the rest", "211#X0/2030-01-01\r", { "Typ własności: ", "  Własna" } },
    { 185, "ownership other code", "211#X9/", { "Typ własności: ", "  ???" } },
    { 185, "ownership truncated", "211#X", { "Typ własności: ", "  ???" } },
    { 185, "ownership without marker", "1/", { "Nie udało się odczytać typu własności." } },
    { 189, "e-receipt", "?e5/123/",
        { "Numer wydruku: 123", "e-paragon został wysłany: Tak", "Paragon został wydrukowany: Nie",
            "e-paragon dodano do późniejszego wysłania: Tak", "Wymagane jest pobranie nowego numeru KID MF: Nie" } },
    { 189, "e-receipt truncated", "?eab",
        { "Numer wydruku: ", "e-paragon został wysłany: Nie", "Paragon został wydrukowany: Nie",
            "e-paragon dodano do późniejszego wysłania: Nie", "Wymagane jest pobranie nowego numeru KID MF: Nie" } },
    { 189, "e-receipt without marker", "5/123/", { "Nie udało się odczytać statusu e-paragonu." } },
    { 191, "graphics skip blanks", "?fA/ /B/", { "A", "B" } },
    { 191, "graphics end at an empty item", "?fA//B/", { "A" } },
    { 191, "graphics trimmed", "?f logo1 /logo2", { "logo1", "logo2" } },
    { 191, "graphics none", "?f", { "Brak zaprogramowanych grafik." } },
    { 191, "graphics without marker", "A/B/", { "Brak zaprogramowanych grafik." } },
    { 203, "dns", "2$dns10.0.0.1\r10.0.0.2\r", { "Serwer DNS 1: 10.0.0.1", "Serwer DNS 2: 10.0.0.2" } },
    { 203, "dns short answer", "3$dns10.0.0.1\r10.0.0.2\r",
        { "Serwer DNS 1: 10.0.0.1", "Serwer DNS 2: 10.0.0.2", "Serwer DNS 3: " } },
    { 203, "dns none", "0$dns", { "Brak skonfigurowanych serwerów DNS." } },
    { 203, "dns without marker", "10.0.0.1\r", { "Brak skonfigurowanych serwerów DNS." } },
};

} // namespace

TEST_P(ReadParsers, GiveTheirLines)
{
    // GetParam returns one row of ParseCases, so each row runs as a test of its own and fails
    // under its own name.
    const TParseCase& c = GetParam();
    EXPECT_EQ(Parse(c.Id, c.Answer), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadParsers, ::testing::ValuesIn(ParseCases), [](const ::testing::TestParamInfo<TParseCase>& info) {
        // The id comes first, which lets a filter pick all cases of one read: id 23 with "clock
        // year 99" becomes 23_clock_year_99.
        std::string name = std::to_string(info.param.Id) + "_" + info.param.Name;
        // GoogleTest allows only ASCII letters, digits and underscores in these names, so blanks
        // and hyphens are replaced. The cast matters because isalnum is undefined for negative
        // char values.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(ReadTable, RowsMatch)
{
    struct TCase
    {
        int Id;
        QByteArray Request;
        bool ResponseHasCRC;
        bool Prefix;
        // Filled for the two counters only, the drawer and the paper length; for the other reads
        // it must be empty.
        QByteArray Reset;
    };
    const TCase cases[] = {
        { 23, "#c", false, true, "" },
        { 45, "#n", false, false, "" },
        { 63, "&a", false, false, "" },
        { 64, "@dc1/", true, false, "@dc2/" },
        { 112, "@p1/", true, false, "@p2/" },
        { 116, "117#s", true, false, "" },
        { 127, "1#p", true, false, "" },
        { 134, "110#s", true, false, "" },
        { 136, "111#s", true, false, "" },
        { 152, "?FWUPD", true, false, "" },
        { 154, "?PROC", true, false, "" },
        { 180, "0?gsKey", true, false, "" },
        { 182, "?vu", true, false, "" },
        { 183, "?Cpdc", true, false, "" },
        { 185, "211#s", true, false, "" },
        { 189, "?e", true, false, "" },
        { 191, "?f", true, false, "" },
        { 203, "?dns", true, false, "" },
    };
    for (const TCase& c : cases) {
        const TReadSpec spec = Spec(c.Id);
        EXPECT_EQ(spec.Request, c.Request) << c.Id;
        EXPECT_EQ(spec.ResponseHasCRC, c.ResponseHasCRC) << c.Id;
        EXPECT_EQ(spec.PrefixIgnoredParameter, c.Prefix) << c.Id;
        EXPECT_EQ(spec.ResetRequest, c.Reset) << c.Id;
        // The comparisons above would not notice a row that lacks its parser.
        EXPECT_TRUE(bool(spec.Parse)) << c.Id;
    }
    // Unlike a check of the listed rows alone, the scan also catches an id added without a case
    // above. A new read must therefore raise this number and get its own row.
    int known = 0;
    for (int id = -10; id <= 1000; ++id) {
        TReadSpec spec;
        known += TryGetReadCommand(id, spec) ? 1 : 0;
    }
    EXPECT_EQ(known, 18);
}

TEST_F(ReadTable, UnknownIdGivesFalseAndAnEmptySpec)
{
    // Id 64 is a good start because it has a reset request, so the check on ResetRequest below
    // would fail if the lookup left old data behind.
    TReadSpec spec = Spec(64);
    EXPECT_FALSE(TryGetReadCommand(24, spec));
    EXPECT_TRUE(spec.Request.isEmpty());
    EXPECT_TRUE(spec.ResetRequest.isEmpty());
    EXPECT_FALSE(bool(spec.Parse));
}

TEST_F(ReadTable, GarbageCountsAreBounded)
{
    // The count line shows what the printer sent; the lines made stop at the
    // limit.
    const QStringList indexes = Parse(134, "110#X2147483647;1/2/");
    EXPECT_EQ(indexes.first(), "Ilość ulg: 2147483647");
    // One count line plus 1000 index lines, of which the first two carry the values 1 and 2 and
    // the others have none.
    EXPECT_EQ(indexes.size(), 1001);
    EXPECT_EQ(Parse(136, "111#X999999;").size(), 1001);
    // The DNS read prints no count line, so the limit of 1000 is the whole size. Here the count is
    // read from in front of the marker.
    EXPECT_EQ(Parse(203, "2000000000$dns").size(), 1000);
}

namespace {

// Upper case makes it visible which pieces of a line passed through the hook and which were filled
// in afterwards.
QString Upper(const QString& text)
{
    return text.toUpper();
}

} // namespace

TEST_F(ReadTable, InsertedWordsAndFormatsAreTranslatedBeforeFilling)
{
    Protocol::Translation::TranslateHook = Upper;
    // The index line is translated as a format before the value goes in, so "ab" stays in lower
    // case. The count line is not touched by the hook.
    EXPECT_EQ(Parse(134, "110#X1;ab/"), QStringList({ "Ilość ulg: 1", "INDEKS ULGI NR 1: ab" }));
    // Only the inserted words are translated here; the text around them stays as it is.
    EXPECT_EQ(Parse(45, "#E0"), QStringList({ "Kod ostatniego błędu: 0 (BRAK BŁĘDU)" }));
    // Lines added while parsing are translated as label and value.
    EXPECT_EQ(Parse(63, "#A1/e/x\\"),
        QStringList({ "KOD STANU: 1 (TRANSAKCJA ZAINICJOWANA)", "KOD BŁĘDU: E", "INFORMACJE:", "  X" }));
}

// The records the lines above are made of keep the printer's fields.
TEST_F(ReadTable, RecordsOfTheReadsWhoseValuesAreReadBack)
{
    const TDrawerCounterAnswer counter = ParseDrawerCounterAnswer("@dc 17/");
    EXPECT_TRUE(counter.Answered);
    // The blank before 17 is kept: the record does not trim, so a caller that wants a number has
    // to allow for it.
    EXPECT_EQ(counter.Counter, " 17");
    EXPECT_FALSE(ParseDrawerCounterAnswer("17/").Answered);

    EXPECT_EQ(ParsePaperLengthAnswer("@p1234/").Millimetres, "1234");
    EXPECT_FALSE(ParsePaperLengthAnswer("1234/").Answered);

    // The two dates end in carriage returns and the two numbers in slashes. Four different values
    // make a swap of neighbouring fields show up.
    const TRepositoryTransmissionsAnswer transmissions = ParseRepositoryTransmissionsAnswer("?PROCa\rb\r10/7/");
    EXPECT_EQ(QStringList({ transmissions.LastShippingDate, transmissions.LastCorrectShippingDate,
                  transmissions.LastJPK, transmissions.LastShippedJPK }),
        QStringList({ "a", "b", "10", "7" }));
    EXPECT_FALSE(ParseRepositoryTransmissionsAnswer("a\rb\r").Answered);

    // The status 10 is 2 + 8, which sets printed and new KID required. Together with the 5 used in
    // ParseCases, each of the four bits is seen both set and clear.
    const TLastEReceiptAnswer receipt = ParseLastEReceiptAnswer("?e10/42/");
    EXPECT_TRUE(receipt.Answered);
    EXPECT_EQ(receipt.PrintoutNumber, "42");
    EXPECT_FALSE(receipt.Sent);
    EXPECT_TRUE(receipt.Printed);
    EXPECT_FALSE(receipt.QueuedForSending);
    EXPECT_TRUE(receipt.NewKIDRequired);
    // A status that is not a number sets no flag, and the four are joined with "or" so that one
    // check covers them all.
    const TLastEReceiptAnswer garbage = ParseLastEReceiptAnswer("?ex/1/");
    EXPECT_FALSE(garbage.Sent || garbage.Printed || garbage.QueuedForSending || garbage.NewKIDRequired);
    EXPECT_FALSE(ParseLastEReceiptAnswer("5/1/").Answered);

    // A field of blanks is skipped, an empty one ends the list.
    EXPECT_EQ(ParseProgrammedGraphicsAnswer("?f1/ 3 /\r/7//9/").Numbers, QStringList({ "1", "3", "7" }));
    // A missing marker gives the same empty list as a printer without graphics.
    EXPECT_TRUE(ParseProgrammedGraphicsAnswer("1/3/").Numbers.isEmpty());
}
