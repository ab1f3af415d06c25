/*
 * Checks the list of device information requests and the two readings of their answers. A spec
 * from BuildDeviceInfoReadSpec holds variants, each with a caption, request bytes and a parser
 * that turns an answer into labelled lines; ParseDeviceInfoAnswer gives the same kinds of answer
 * as raw values under keys. In both, data starts after the marker of the kind, and fields that did
 * not arrive read as empty. Lines pass through the global TranslateHook and values do not, so the
 * fixture clears the hook around each test. Hand-picked checks come first, then tables that are
 * compared row by row.
 */
#include "Protocol.Commands.DeviceInfo.h"

#include "Protocol.Translation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Protocol::Commands::DeviceInfo;

namespace {

// Keeps the global translation hook unset between tests, so the Polish texts expected here are
// compared as the parsers write them.
class DeviceInfo : public ::testing::Test
{
protected:
    // Clears whatever a test outside this fixture may have left in the hook.
    void SetUp() override { Protocol::Translation::TranslateHook = nullptr; }
    // Runs even after a failed assertion, so the upper-casing hooks set further down cannot leak
    // into the next test.
    void TearDown() override { Protocol::Translation::TranslateHook = nullptr; }

    // The variant is a position in the spec's list, counted from 0 as in the Variants test. The
    // spec is a temporary, but the lines are returned by value and outlive it.
    static QStringList Parse(int variant, const QString& answer)
    {
        return BuildDeviceInfoReadSpec().Variants.at(variant).Parse(answer);
    }
};

// Ends every field with the separator, the last one included: "1" and "2" give "1\r2\r". Answers
// that stop inside a field are therefore written out by hand in the tests.
QString Fields(std::initializer_list<const char*> fields, const QString& separator = "\r")
{
    QString text;
    for (const char* field : fields)
        text += QString::fromUtf8(field) + separator;
    return text;
}

} // namespace

TEST_F(DeviceInfo, Variants)
{
    const TReadComboSpec spec = BuildDeviceInfoReadSpec();
    EXPECT_EQ(spec.ComboLabel, "Rodzaj informacji");
    // The order matters, because the other tests pick a variant by its position. The request
    // numbers do not follow that order: position 5 sends 20$i and position 6 sends 2$i.
    const std::pair<const char*, QByteArray> expected[] = {
        { "Ogólne", "0$i" },
        { "Szczegółowe dla pamięci fiskalnej (wersja 1)", "1$i" },
        { "Szczegółowe dla pamięci fiskalnej (wersja 2)", "10$i" },
        { "Szczegółowe dla pamięci fiskalnej (wersja 3)", "7$i" },
        { "Szczegółowe dla pamięci fiskalnej (wersja 4)", "8$i" },
        { "Stan akumulatora i zasilania", "20$i" },
        { "Szczegóły dotyczące stanu zasilania, akumulatora i baterii", "2$i" },
        { "Typ wyświetlacza", "21$i" },
        { "Stan wydruku", "3$i" },
        { "Stan szuflady", "4$i" },
        { "Stan pamięci podręcznej", "5$i" },
        { "Stan pamięci chronionej", "210#s" },
        { "Stan bazy towarów", "6$i" },
        { "Rodzaj portu komunikacyjnego", "50$i" },
        { "Opcje producenta", "51$i" },
        { "Parametry fiskalizacji", "11$i" },
        { "Obsługiwane funkcjonalności", "52$i" },
    };
    // Stops the test before the loop indexes a list that is too short.
    ASSERT_EQ(spec.Variants.size(), 17);
    for (int i = 0; i < 17; ++i) {
        const TReadVariant& variant = spec.Variants.at(i);
        EXPECT_EQ(variant.Caption, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(variant.Request, expected[i].second) << i;
        // Both directions are expected to carry check digits for every kind, the one with the "#s"
        // request included.
        EXPECT_TRUE(variant.RequestHasCRC) << i;
        EXPECT_TRUE(variant.ResponseHasCRC) << i;
        EXPECT_FALSE(variant.PrefixIgnoredParameter) << i;
        // A variant without a parser would still pass the checks above.
        EXPECT_TRUE(bool(variant.Parse)) << i;
    }
}

TEST_F(DeviceInfo, General)
{
    // The eighth field, here "1", selects the line about the electronic copy; the other fields are
    // copied after their labels.
    const QString answer = "0$I" + Fields({ "KESTRO", "1.0", "2.0", "Linux", "5.4", "2", "64", "1", "4096" });
    EXPECT_EQ(Parse(0, answer),
        QStringList({ "Nazwa urządzenia: KESTRO", "Wersja programu: 1.0", "Wersja modułu drukującego: 2.0",
            "Nazwa systemu: Linux", "Wersja systemu: 5.4", "Liczba wyświetlaczy: 2",
            "Maksymalna liczba znaków w linii bufora wydruku: 64", "Kopia elektroniczna: jest",
            "Rozmiar pamięci fiskalnej w bajtach: 4096" }));
    // A code of 7 has no text, so its line is left out and nine fields give eight lines.
    EXPECT_EQ(Parse(0, "0$I" + Fields({ "a", "b", "c", "d", "e", "f", "g", "7", "9" })).size(), 8);
    // Code 2 puts a line with a different label in the same place. The answer stops there, so the
    // memory size is empty.
    EXPECT_TRUE(Parse(0, "0$I" + Fields({ "a", "b", "c", "d", "e", "f", "g", "2" }))
                    .contains("Rodzaj urządzenia: kasa softwareowa"));
    // Without the marker the labels still show, empty.
    const QStringList empty = Parse(0, "KESTRO\r");
    // The line chosen by the eighth field has no fallback for an empty value, which leaves eight
    // of the nine.
    EXPECT_EQ(empty.size(), 8);
    EXPECT_EQ(empty.first(), "Nazwa urządzenia: ");
}

TEST_F(DeviceInfo, FiscalMemory)
{
    // Only five fields are sent, but all 18 lines are expected: the missing ones keep their label
    // with nothing after it.
    const QStringList v1 = Parse(1, "1$I" + Fields({ "1024", "16", "0", "ABC", " 123" }));
    ASSERT_EQ(v1.size(), 18);
    // The third field is a code, not a text: 0 means non-fiscal.
    EXPECT_EQ(v1.at(2), "Tryb działania: niefiskalny");
    EXPECT_EQ(v1.at(3), "Numer unikatowy: ABC");
    // Values keep their blanks.
    EXPECT_EQ(v1.at(4), "Numer NIP:  123");
    EXPECT_EQ(v1.at(17), "Nazwa bieżącej waluty: ");
    // An empty mode falls to the fiscal text in this kind.
    EXPECT_EQ(Parse(1, "").at(2), "Tryb działania: fiskalny");

    // This kind has the 18 fields of the previous one and two dates after them, hence 20 lines. It
    // also knows mode 2, the closed fiscal state.
    const QStringList v2 = Parse(2, "10$I" + Fields({ "1024", "16", "2" }));
    ASSERT_EQ(v2.size(), 20);
    EXPECT_EQ(v2.at(0), "Rozmiar pamięci fiskalnej: 1024");
    EXPECT_EQ(v2.at(2), "Tryb działania: fiskalny zamknięty");
    EXPECT_EQ(v2.at(19), "Data ostatniego zapisu do pamięci fiskalnej: ");
    // Empty fields still take up their place: the 1 is the third field because two carriage
    // returns stand before it.
    EXPECT_EQ(Parse(2, "10$I\r\r1\r").at(2), "Tryb działania: fiskalny");

    // All eleven fields are plain copies, so the last line shows that none was skipped or shifted.
    const QStringList v3 = Parse(3, "7$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "AB-1" }));
    ASSERT_EQ(v3.size(), 11);
    EXPECT_EQ(v3.last(), "Nr ewidencyjny: AB-1");

    // Text that is not a known options code is shown as it came.
    const QStringList v4 = Parse(4, "8$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "abc" }));
    ASSERT_EQ(v4.size(), 9);
    EXPECT_EQ(v4.last(), "Opcje producenta: abc");
    // Code 2 in the same field is replaced by its description.
    EXPECT_EQ(Parse(4, "8$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "2" })).last(),
        "Opcje producenta: Obsługa funkcji bileterki");
}

TEST_F(DeviceInfo, Power)
{
    // The first, fifth and sixth fields are codes turned into text; the voltages and the charge
    // are copied, since their labels already give the unit.
    EXPECT_EQ(Parse(5, "20$I" + Fields({ "1", "12000", "7400", "3000", "3", "1", "80" })),
        QStringList(
            { "Tryb zasilania: praca na zasilaczu", "Napięcie zasilacza [mV]: 12000", "Napięcie akumulatora [mV]: 7400",
                "Napięcie baterii do podtrzymania RAM/zegara [mV]: 3000", "Stan akumulatora: ładowanie akumulatora",
                "Status baterii podtrzymującej RAM / zegar: kwalifikuje się do naładowania",
                "Poziom naładowania akumulatora [%]: 80" }));
    // Only the power mode arrives. Empty codes do not give an empty line but the fallback text of
    // their field: a damaged accumulator and a good backup battery.
    const QStringList truncated = Parse(5, "20$I0\r");
    EXPECT_EQ(truncated.first(), "Tryb zasilania: praca na akumulatorze");
    EXPECT_EQ(truncated.at(4), "Stan akumulatora: akumulator uszkodzony");
    EXPECT_EQ(truncated.at(5), "Status baterii podtrzymującej RAM / zegar: stan baterii dobry");
    // This variant copies all four fields, so the 1 for a connected supply stays a 1.
    EXPECT_EQ(Parse(6, "2$I" + Fields({ "1", "12", "7", "3" })),
        QStringList({ "Podłączony zasilacz: 1", "Napięcie zasilacza: 12", "Napięcie akumulatora: 7",
            "Napięcie bateryjki: 3" }));
}

TEST_F(DeviceInfo, DisplayType)
{
    // 1000 is compared as a whole number before the bits are looked at. Read as bits it would
    // include 8 and list the additional network display.
    EXPECT_EQ(Parse(7, "21$I1000\r"), QStringList({ "Typ wyświetlacza:", "  Brak informacji" }));
    // With no bit set, only the heading is left.
    EXPECT_EQ(Parse(7, "21$I0\r"), QStringList({ "Typ wyświetlacza:" }));
    // A field that is not a number counts as no bits, not as an error.
    EXPECT_EQ(Parse(7, "21$Ix\r"), QStringList({ "Typ wyświetlacza:" }));
    // The number is a sum of bits: 5 = 1 + 4 gives the built-in and the network display.
    EXPECT_EQ(Parse(7, "21$I5\r"), QStringList({ "Typ wyświetlacza:", "  Wbudowany", "  Sieciowy" }));
    // The last field may end with the text instead of a carriage return. 15 sets all four bits,
    // and the lines follow the order from the lowest bit up.
    EXPECT_EQ(Parse(7, "21$I15"),
        QStringList({ "Typ wyświetlacza:", "  Wbudowany", "  Zewnętrzny", "  Sieciowy", "  Sieciowy (dodatkowy)" }));
}

TEST_F(DeviceInfo, PrintDrawerAndMemories)
{
    // Font, cutter and paper are codes: 1 is enlarged, 2 is a partial cut and 0 is paper below the
    // critical level.
    EXPECT_EQ(Parse(8, "3$I" + Fields({ "2.1", "48", "80", "1", "2", "0" })),
        QStringList({ "Wersja modułu drukującego: 2.1", "Maksymalna liczba znaków w linii: 48",
            "Szerokość wydruku w [mm]: 80", "Czcionka: powiększona", "Obcinacz papieru: częściowe obcięcie",
            "Ilość papieru: poniżej poziomu krytycznego" }));
    // Skips the three copied fields to look at the codes alone. Empty ones fall back to enlarged
    // font, cutter off and paper above the critical level.
    EXPECT_EQ(Parse(8, "3$I").mid(3),
        QStringList(
            { "Czcionka: powiększona", "Obcinacz papieru: wyłączony", "Ilość papieru: powyżej poziomu krytycznego" }));
    EXPECT_EQ(Parse(9, "4$I0\r"), QStringList({ "Stan szuflady: otwarta" }));
    EXPECT_EQ(Parse(9, "4$I1\r"), QStringList({ "Stan szuflady: zamknięta" }));
    // Only 0 and 1 have a state of their own; an empty field, like any other code tried here,
    // reads as not supported.
    EXPECT_EQ(Parse(9, "4$I"), QStringList({ "Stan szuflady: nie obsługiwane" }));
    EXPECT_EQ(
        Parse(10, "5$I" + Fields({ "1", "2", "3", "4", "5", "6" })).last(), "Rozmiar zajęty w liniach wydruku: 6");
    // The separators are mixed in this answer. The number ends at a semicolon, the label at a
    // carriage return, and the four numbers after it at semicolons again, so the label can contain
    // blanks.
    EXPECT_EQ(Parse(11, "210#X7;ETYKIETA 1\r12;3;500;1000;"),
        QStringList({ "Numer pamięci chronionej: 7", "Etykieta pamięci chronionej: ETYKIETA 1", "Ostatni JPKID: 12",
            "Pierwszy raport dobowy w pamięci chronionej: 3", "Ilość wolnego miejsca w pamięci: 500",
            "Pojemność pamięci: 1000" }));
    // The 7 stands where the number would be, but without "210#X" in front nothing is read.
    EXPECT_EQ(Parse(11, "7;A\r").first(), "Numer pamięci chronionej: ");
    EXPECT_EQ(Parse(12, "6$I250\r"), QStringList({ "Ilość towarów w bazie: 250" }));
    EXPECT_EQ(Parse(13, "50$IUSB\r"), QStringList({ "Rodzaj portu: USB" }));
    // The answer without its marker gives the label alone, not the text that came.
    EXPECT_EQ(Parse(13, "USB\r"), QStringList({ "Rodzaj portu: " }));
}

TEST_F(DeviceInfo, ProducerOptions)
{
    // The third field holds two values split by a slash: the option bits and the MAC address. 5 =
    // 1 + 4 switches on the pharmacy functions and the 1830 daily reports, and the other two
    // options are still listed, with "Nie".
    EXPECT_EQ(Parse(14, "51$IABC\r123\r5/00:11:22:33:44:55\rcpd.example\r"),
        QStringList({ "Numer unikatowy: ABC", "Numer fabryczny: 123",
            "Opcje producenta: ", "    Obsługa funkcji aptecznych: Tak", "    Obsługa funkcji bileterki: Nie",
            "    1830 raportów dobowych: Tak", "    Obsługa szerokości głowicy 3\": Nie",
            "Adres MAC: 00:11:22:33:44:55", "Adres serwera CPD: cpd.example" }));
    // Option bits that are not a number read as 0, so every option is off.
    const QStringList garbage = Parse(14, "51$IABC\r123\rxx/");
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(garbage.at(i).endsWith(": Nie")) << garbage.at(i).toStdString();
}

TEST_F(DeviceInfo, Fiscalization)
{
    // Five of the lines are copied or labelled text, while status, device type, receipt numbering
    // and ownership are looked up by code: device type 10 is for ticket machines and ownership 3
    // is a rental.
    EXPECT_EQ(Parse(15, "11$I" + Fields({ "2", "2024-01-01", "1234567890", "AB1", "P1", "10", "1", "3" })),
        QStringList({ "Status: Tryb \"tylko odczyt\"", "Data fiskalizacji: 2024-01-01", "Numer NIP: 1234567890",
            "Numer ewidencyjny: AB1", "Identyfikator pamięci chronionej: P1", "Typ urządzenia: Do automatów biletowych",
            "Typ numeracji paragonów: Dobowy", "Typ własności: Wynajem" }));
    // Each looked-up field gets a code without a text: 9, 7, 2 and a letter. Every one must give
    // the unknown text and keep its line.
    const QStringList unknown = Parse(15, "11$I" + Fields({ "9", "", "", "", "", "7", "2", "x" }));
    EXPECT_EQ(unknown.at(0), "Status: Nieznany");
    EXPECT_EQ(unknown.at(5), "Typ urządzenia: Nieznany");
    EXPECT_EQ(unknown.at(6), "Typ numeracji paragonów: Nieznany");
    EXPECT_EQ(unknown.at(7), "Typ własności: Nieznany");
    // Even an empty answer gives the full set of eight lines.
    EXPECT_EQ(Parse(15, "").size(), 8);
}

TEST_F(DeviceInfo, Features)
{
    // The list is never empty: this one line stands in when no known feature bit is set or the
    // field cannot be read.
    const QStringList none { "(brak zgłoszonych funkcjonalności)" };
    EXPECT_EQ(Parse(16, "52$I0\r"), none);
    EXPECT_EQ(Parse(16, "52$I\r"), none);
    // Letters beyond F are not hexadecimal, so the field does not read at all.
    EXPECT_EQ(Parse(16, "52$IXYZ\r"), none);
    EXPECT_EQ(Parse(16, "52$I40000\r"), none); // bit 18 and above are not listed
    // The field is read as the original platform reads "$" and hexadecimal
    // digits, which takes no sign: "-1" does not read (and so cannot turn
    // into every feature).
    EXPECT_EQ(Parse(16, "52$I-1\r"), none);
    // The blank before the number is accepted, as a later check shows, but the sign after it is
    // not.
    EXPECT_EQ(Parse(16, "52$I -3FFFF\r"), none);
    EXPECT_EQ(Parse(16, ""), none);
    // Bit 0 gives the first line and bit 1 the other three, so a value of 3 makes four lines.
    const QStringList first { "Czas w pamięci chronionej z dokładnością do 1ms",
        "Czas w pamięci chronionej w trybie mieszanym:", "  starsze zapisy z dokładnością do 1s",
        "  zapisy po aktualizacji z dokładnością do 1ms" };
    EXPECT_EQ(Parse(16, "52$I3\r"), first);
    // The blank in front and the ESC backslash that ends a frame are removed before the number is
    // read.
    EXPECT_EQ(Parse(16, "52$I 3\x1b\\\r"), first);
    // Hexadecimal 20000 is bit 17, the highest one with a text.
    EXPECT_EQ(Parse(16, "52$I20000"),
        QStringList({ "Obsługa dodatkowych pięciu serwerów do wysyłki eParagonu protokołem ORVANTA" }));
    // 3FFFF sets bits 0 to 17. Seventeen of them give one line each and bit 1 gives three: 17 + 3
    // = 20.
    EXPECT_EQ(Parse(16, "52$I3FFFF\r").size(), 20);
    // Sixteen digits need an unsigned 64-bit value; a signed one would overflow on the top bit.
    EXPECT_EQ(Parse(16, "52$I8000000000000003\r"), first); // the top bit leaves the others alone
}

TEST_F(DeviceInfo, HelpersAndTranslation)
{
    EXPECT_EQ(YesNoText(true), "Tak");
    EXPECT_EQ(YesNoText(false), "Nie");
    QStringList lines;
    // With the hook unset the text is added as it is, leading blanks included.
    AddInfoLine(lines, "  a: b");
    EXPECT_EQ(lines, QStringList({ "  a: b" }));
    // The hook is read on every call, so the same text gives a different line from here on.
    Protocol::Translation::TranslateHook = [](const QString& text) { return text.toUpper(); };
    AddInfoLine(lines, "  a: b");
    EXPECT_EQ(lines.last(), "  A: B");
    // The parser's lines go through the hook as well, with label and description translated as one
    // text.
    EXPECT_EQ(Parse(9, "4$I1\r"), QStringList({ "STAN SZUFLADY: ZAMKNIĘTA" }));
}

namespace {

// One answer of one kind and the lines it must give.
struct TAnswerCase
{
    // Position in the spec's list of variants, as taken by the fixture's Parse.
    int Variant;
    // Shown only in the failure message; nothing is decided by it.
    const char* Shape;
    const char* Answer;
    // The complete result in order. The lists are compared whole, so a line that an answer leaves
    // out must be missing here too, as with the electronic copy of kind 0 when its code is empty.
    std::vector<const char*> Lines;
};

// Every kind on a well-formed answer, one cut short (fields past the cut
// read empty, a field cut inside keeps what came) and one without its
// marker (every field empty, mapped fields take their catch-all line).
const TAnswerCase AnswerCases[] = {
    { 0, "well-formed", "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r0\r4096\r",
        { "Nazwa urządzenia: KESTRO", "Wersja programu: 1.0", "Wersja modułu drukującego: 2.0", "Nazwa systemu: Linux",
            "Wersja systemu: 5.4", "Liczba wyświetlaczy: 2", "Maksymalna liczba znaków w linii bufora wydruku: 64",
            "Kopia elektroniczna: brak", "Rozmiar pamięci fiskalnej w bajtach: 4096" } },
    { 0, "truncated", "0$IKESTRO\r1.",
        { "Nazwa urządzenia: KESTRO", "Wersja programu: 1.",
            "Wersja modułu drukującego: ", "Nazwa systemu: ", "Wersja systemu: ", "Liczba wyświetlaczy: ",
            "Maksymalna liczba znaków w linii bufora wydruku: ", "Rozmiar pamięci fiskalnej w bajtach: " } },
    { 0, "no marker", "KESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r0\r4096\r",
        { "Nazwa urządzenia: ", "Wersja programu: ", "Wersja modułu drukującego: ", "Nazwa systemu: ",
            "Wersja systemu: ", "Liczba wyświetlaczy: ", "Maksymalna liczba znaków w linii bufora wydruku: ",
            "Rozmiar pamięci fiskalnej w bajtach: " } },

    { 1, "well-formed",
        "1$I2097152\r16\r1\rABC12345678\r5250000000\r131072\r1200\r1830\r412\r200\r3\r30\r2\r5\r1\r2024-01-15\r\rPLN\r",
        { "Rozmiar pamięci fiskalnej w bajtach: 2097152", "Rozmiar rekordu w bajtach: 16", "Tryb działania: fiskalny",
            "Numer unikatowy: ABC12345678", "Numer NIP: 5250000000", "Maksymalna liczba rekordów: 131072",
            "Liczba rekordów: 1200", "Maksymalna liczba raportów dobowych: 1830", "Liczba raportów dobowych: 412",
            "Maksymalna liczba zerowań RAM: 200", "Liczba zerowań RAM: 3", "Maksymalna liczba zmian stawek PTU: 30",
            "Liczba zmian stawek PTU: 2", "Maksymalna liczba zmian waluty: 5", "Liczba zmian waluty: 1",
            "Data fiskalizacji: 2024-01-15", "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: PLN" } },
    { 1, "truncated", "1$I2097152\r1",
        { "Rozmiar pamięci fiskalnej w bajtach: 2097152", "Rozmiar rekordu w bajtach: 1", "Tryb działania: fiskalny",
            "Numer unikatowy: ", "Numer NIP: ", "Maksymalna liczba rekordów: ", "Liczba rekordów: ",
            "Maksymalna liczba raportów dobowych: ", "Liczba raportów dobowych: ", "Maksymalna liczba zerowań RAM: ",
            "Liczba zerowań RAM: ", "Maksymalna liczba zmian stawek PTU: ", "Liczba zmian stawek PTU: ",
            "Maksymalna liczba zmian waluty: ", "Liczba zmian waluty: ", "Data fiskalizacji: ",
            "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: " } },
    { 1, "no marker", "2097152\r16\r0\rABC12345678\r",
        { "Rozmiar pamięci fiskalnej w bajtach: ", "Rozmiar rekordu w bajtach: ", "Tryb działania: fiskalny",
            "Numer unikatowy: ", "Numer NIP: ", "Maksymalna liczba rekordów: ", "Liczba rekordów: ",
            "Maksymalna liczba raportów dobowych: ", "Liczba raportów dobowych: ", "Maksymalna liczba zerowań RAM: ",
            "Liczba zerowań RAM: ", "Maksymalna liczba zmian stawek PTU: ", "Liczba zmian stawek PTU: ",
            "Maksymalna liczba zmian waluty: ", "Liczba zmian waluty: ", "Data fiskalizacji: ",
            "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: " } },

    { 2, "well-formed",
        "10$I2097152\r16\r1\rABC12345678\r5250000000\r131072\r1200\r1830\r412\r200\r3\r30\r2\r5\r1\r2024-01-15\r"
        "\rPLN\r2024-06-30\r2024-06-30 21:05\r",
        { "Rozmiar pamięci fiskalnej: 2097152", "Rozmiar rekordu: 16", "Tryb działania: fiskalny",
            "Numer unikatowy: ABC12345678", "Numer NIP: 5250000000", "Maksymalna liczba rekordów: 131072",
            "Liczba rekordów: 1200", "Maksymalna liczba raportów dobowych: 1830", "Liczba raportów dobowych: 412",
            "Maksymalna liczba zerowań RAM: 200", "Liczba zerowań RAM: 3", "Maksymalna liczba zmian stawek PTU: 30",
            "Liczba zmian stawek PTU: 2", "Maksymalna liczba zmian waluty: 5", "Liczba zmian waluty: 1",
            "Data fiskalizacji: 2024-01-15", "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: PLN",
            "Data ostatniego raportu dobowego: 2024-06-30",
            "Data ostatniego zapisu do pamięci fiskalnej: 2024-06-30 21:05" } },
    { 2, "truncated", "10$I2097152\r16\r0\rABC123",
        { "Rozmiar pamięci fiskalnej: 2097152", "Rozmiar rekordu: 16", "Tryb działania: niefiskalny",
            "Numer unikatowy: ABC123", "Numer NIP: ", "Maksymalna liczba rekordów: ", "Liczba rekordów: ",
            "Maksymalna liczba raportów dobowych: ", "Liczba raportów dobowych: ", "Maksymalna liczba zerowań RAM: ",
            "Liczba zerowań RAM: ", "Maksymalna liczba zmian stawek PTU: ", "Liczba zmian stawek PTU: ",
            "Maksymalna liczba zmian waluty: ", "Liczba zmian waluty: ", "Data fiskalizacji: ",
            "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: ", "Data ostatniego raportu dobowego: ",
            "Data ostatniego zapisu do pamięci fiskalnej: " } },
    { 2, "no marker", "2097152\r16\r1\r",
        { "Rozmiar pamięci fiskalnej: ", "Rozmiar rekordu: ", "Tryb działania: fiskalny zamknięty",
            "Numer unikatowy: ", "Numer NIP: ", "Maksymalna liczba rekordów: ", "Liczba rekordów: ",
            "Maksymalna liczba raportów dobowych: ", "Liczba raportów dobowych: ", "Maksymalna liczba zerowań RAM: ",
            "Liczba zerowań RAM: ", "Maksymalna liczba zmian stawek PTU: ", "Liczba zmian stawek PTU: ",
            "Maksymalna liczba zmian waluty: ", "Liczba zmian waluty: ", "Data fiskalizacji: ",
            "Data zamknięcia trybu fiskalnego: ", "Nazwa bieżącej waluty: ", "Data ostatniego raportu dobowego: ",
            "Data ostatniego zapisu do pamięci fiskalnej: " } },

    { 3, "well-formed", "7$I120\r50000\r3400\r1000000\r1\r2\r3\r4\r65536\r1048576\rABC12345678\r",
        { "Liczba zdarzeń ogólnych: 120", "Maksymalna liczba zdarzeń ogólnych: 50000",
            "Liczba dokumentów fiskalnych: 3400", "Maksymalna liczba dokumentów fiskalnych: 1000000",
            "Liczba zmian klucza publicznego: 1", "Liczba zmian tablicy stawek ulg: 2",
            "Liczba zmian tablicy grup ulg: 3", "Liczba przeglądów serwisowych: 4", "Rozmiar danych zdarzeń: 65536",
            "Maksymalny rozmiar danych zdarzeń: 1048576", "Nr ewidencyjny: ABC12345678" } },
    { 3, "truncated", "7$I120\r50000\r34",
        { "Liczba zdarzeń ogólnych: 120", "Maksymalna liczba zdarzeń ogólnych: 50000",
            "Liczba dokumentów fiskalnych: 34",
            "Maksymalna liczba dokumentów fiskalnych: ", "Liczba zmian klucza publicznego: ",
            "Liczba zmian tablicy stawek ulg: ", "Liczba zmian tablicy grup ulg: ", "Liczba przeglądów serwisowych: ",
            "Rozmiar danych zdarzeń: ", "Maksymalny rozmiar danych zdarzeń: ", "Nr ewidencyjny: " } },
    { 3, "no marker", "120\r50000\r3400\r1000000\r1\r2\r3\r4\r65536\r1048576\rABC12345678\r",
        { "Liczba zdarzeń ogólnych: ", "Maksymalna liczba zdarzeń ogólnych: ", "Liczba dokumentów fiskalnych: ",
            "Maksymalna liczba dokumentów fiskalnych: ", "Liczba zmian klucza publicznego: ",
            "Liczba zmian tablicy stawek ulg: ", "Liczba zmian tablicy grup ulg: ", "Liczba przeglądów serwisowych: ",
            "Rozmiar danych zdarzeń: ", "Maksymalny rozmiar danych zdarzeń: ", "Nr ewidencyjny: " } },

    { 4, "well-formed", "8$I310\r20000\r1\r2\r3\r50\r8192\r524288\r1\r",
        { "Liczba zapisów: 310", "Maksymalna liczba zapisów: 20000", "Liczba zmian stawek ulg: 1",
            "Liczba zmian grup ulg: 2", "Liczba przeglądów serwisowych: 3",
            "Maksymalna liczba przeglądów serwisowych: 50", "Rozmiar zapisanych danych: 8192",
            "Maksymalny rozmiar do zapisu: 524288", "Opcje producenta: Obsługa funkcji aptecznych" } },
    { 4, "truncated", "8$I310\r20000\r1\r2\r3\r50\r8192\r524288\r",
        { "Liczba zapisów: 310", "Maksymalna liczba zapisów: 20000", "Liczba zmian stawek ulg: 1",
            "Liczba zmian grup ulg: 2", "Liczba przeglądów serwisowych: 3",
            "Maksymalna liczba przeglądów serwisowych: 50", "Rozmiar zapisanych danych: 8192",
            "Maksymalny rozmiar do zapisu: 524288", "Opcje producenta: " } },
    { 4, "no marker", "310\r20000\r1\r2\r3\r50\r8192\r524288\r0\r",
        { "Liczba zapisów: ", "Maksymalna liczba zapisów: ", "Liczba zmian stawek ulg: ", "Liczba zmian grup ulg: ",
            "Liczba przeglądów serwisowych: ", "Maksymalna liczba przeglądów serwisowych: ",
            "Rozmiar zapisanych danych: ", "Maksymalny rozmiar do zapisu: ", "Opcje producenta: " } },

    { 5, "well-formed", "20$I0\r0\r7400\r3000\r2\r0\r95\r",
        { "Tryb zasilania: praca na akumulatorze", "Napięcie zasilacza [mV]: 0", "Napięcie akumulatora [mV]: 7400",
            "Napięcie baterii do podtrzymania RAM/zegara [mV]: 3000", "Stan akumulatora: naładowany i działa poprawnie",
            "Status baterii podtrzymującej RAM / zegar: rozładowana / uszkodzona",
            "Poziom naładowania akumulatora [%]: 95" } },
    { 5, "truncated", "20$I0\r12000\r74",
        { "Tryb zasilania: praca na akumulatorze", "Napięcie zasilacza [mV]: 12000", "Napięcie akumulatora [mV]: 74",
            "Napięcie baterii do podtrzymania RAM/zegara [mV]: ", "Stan akumulatora: akumulator uszkodzony",
            "Status baterii podtrzymującej RAM / zegar: stan baterii dobry", "Poziom naładowania akumulatora [%]: " } },
    { 5, "no marker", "0\r0\r7400\r3000\r0\r0\r95\r",
        { "Tryb zasilania: praca na zasilaczu", "Napięcie zasilacza [mV]: ", "Napięcie akumulatora [mV]: ",
            "Napięcie baterii do podtrzymania RAM/zegara [mV]: ", "Stan akumulatora: akumulator uszkodzony",
            "Status baterii podtrzymującej RAM / zegar: stan baterii dobry", "Poziom naładowania akumulatora [%]: " } },

    { 6, "well-formed", "2$I1\r12.1V\r7.4V\r3.0V\r",
        { "Podłączony zasilacz: 1", "Napięcie zasilacza: 12.1V", "Napięcie akumulatora: 7.4V",
            "Napięcie bateryjki: 3.0V" } },
    { 6, "truncated", "2$I1\r12.1V\r7",
        { "Podłączony zasilacz: 1", "Napięcie zasilacza: 12.1V", "Napięcie akumulatora: 7", "Napięcie bateryjki: " } },
    { 6, "no marker", "1\r12.1V\r7.4V\r3.0V\r",
        { "Podłączony zasilacz: ", "Napięcie zasilacza: ", "Napięcie akumulatora: ", "Napięcie bateryjki: " } },

    { 7, "well-formed", "21$I6\r", { "Typ wyświetlacza:", "  Zewnętrzny", "  Sieciowy" } },
    // A 1000 cut to 10 reads as bits 1 and 3.
    { 7, "truncated", "21$I10", { "Typ wyświetlacza:", "  Zewnętrzny", "  Sieciowy (dodatkowy)" } },
    { 7, "no marker", "1000\r", { "Typ wyświetlacza:" } },

    { 8, "well-formed", "3$I2.1\r48\r80\r0\r1\r1\r",
        { "Wersja modułu drukującego: 2.1", "Maksymalna liczba znaków w linii: 48", "Szerokość wydruku w [mm]: 80",
            "Czcionka: normalna", "Obcinacz papieru: pełne obcięcie", "Ilość papieru: powyżej poziomu krytycznego" } },
    { 8, "truncated", "3$I2.1\r48\r8",
        { "Wersja modułu drukującego: 2.1", "Maksymalna liczba znaków w linii: 48", "Szerokość wydruku w [mm]: 8",
            "Czcionka: powiększona", "Obcinacz papieru: wyłączony", "Ilość papieru: powyżej poziomu krytycznego" } },
    { 8, "no marker", "2.1\r48\r80\r0\r2\r0\r",
        { "Wersja modułu drukującego: ", "Maksymalna liczba znaków w linii: ", "Szerokość wydruku w [mm]: ",
            "Czcionka: powiększona", "Obcinacz papieru: wyłączony", "Ilość papieru: powyżej poziomu krytycznego" } },

    { 9, "well-formed", "4$I2\r", { "Stan szuflady: nie obsługiwane" } },
    { 9, "truncated", "4$I0", { "Stan szuflady: otwarta" } },
    { 9, "no marker", "1\r", { "Stan szuflady: nie obsługiwane" } },

    { 10, "well-formed", "5$I65536\r2048\r8192\r256\r1024\r32\r",
        { "Rozmiar całkowity w bajtach: 65536", "Rozmiar całkowity w liniach wydruku: 2048",
            "Rozmiar krytyczny w bajtach: 8192", "Rozmiar krytyczny w liniach wydruku: 256",
            "Rozmiar zajęty w bajtach: 1024", "Rozmiar zajęty w liniach wydruku: 32" } },
    { 10, "truncated", "5$I65536\r2048\r81",
        { "Rozmiar całkowity w bajtach: 65536", "Rozmiar całkowity w liniach wydruku: 2048",
            "Rozmiar krytyczny w bajtach: 81", "Rozmiar krytyczny w liniach wydruku: ", "Rozmiar zajęty w bajtach: ",
            "Rozmiar zajęty w liniach wydruku: " } },
    { 10, "no marker", "65536\r2048\r8192\r256\r1024\r32\r",
        { "Rozmiar całkowity w bajtach: ", "Rozmiar całkowity w liniach wydruku: ", "Rozmiar krytyczny w bajtach: ",
            "Rozmiar krytyczny w liniach wydruku: ", "Rozmiar zajęty w bajtach: ",
            "Rozmiar zajęty w liniach wydruku: " } },

    { 11, "well-formed", "210#X2;PM-0002 Orvanta\r431;17;1048000;4194304;",
        { "Numer pamięci chronionej: 2", "Etykieta pamięci chronionej: PM-0002 Orvanta", "Ostatni JPKID: 431",
            "Pierwszy raport dobowy w pamięci chronionej: 17", "Ilość wolnego miejsca w pamięci: 1048000",
            "Pojemność pamięci: 4194304" } },
    { 11, "truncated", "210#X2;PM-00",
        { "Numer pamięci chronionej: 2", "Etykieta pamięci chronionej: PM-00",
            "Ostatni JPKID: ", "Pierwszy raport dobowy w pamięci chronionej: ", "Ilość wolnego miejsca w pamięci: ",
            "Pojemność pamięci: " } },
    { 11, "no marker", "2;PM-0002 Orvanta\r431;17;1048000;4194304;",
        { "Numer pamięci chronionej: ", "Etykieta pamięci chronionej: ", "Ostatni JPKID: ",
            "Pierwszy raport dobowy w pamięci chronionej: ", "Ilość wolnego miejsca w pamięci: ",
            "Pojemność pamięci: " } },

    { 12, "well-formed", "6$I1500\r", { "Ilość towarów w bazie: 1500" } },
    { 12, "truncated", "6$I15", { "Ilość towarów w bazie: 15" } },
    { 12, "no marker", "1500\r", { "Ilość towarów w bazie: " } },

    { 13, "well-formed", "50$IRS232\r", { "Rodzaj portu: RS232" } },
    { 13, "truncated", "50$IRS", { "Rodzaj portu: RS" } },
    { 13, "no marker", "RS232\r", { "Rodzaj portu: " } },

    { 14, "well-formed", "51$IABC12345678\r0123456789\r10/00:1A:2B:3C:4D:5E\rcpd.example\r",
        { "Numer unikatowy: ABC12345678", "Numer fabryczny: 0123456789",
            "Opcje producenta: ", "    Obsługa funkcji aptecznych: Nie", "    Obsługa funkcji bileterki: Tak",
            "    1830 raportów dobowych: Nie", "    Obsługa szerokości głowicy 3\": Tak",
            "Adres MAC: 00:1A:2B:3C:4D:5E", "Adres serwera CPD: cpd.example" } },
    { 14, "truncated", "51$IABC12345678\r01234",
        { "Numer unikatowy: ABC12345678", "Numer fabryczny: 01234",
            "Opcje producenta: ", "    Obsługa funkcji aptecznych: Nie", "    Obsługa funkcji bileterki: Nie",
            "    1830 raportów dobowych: Nie", "    Obsługa szerokości głowicy 3\": Nie",
            "Adres MAC: ", "Adres serwera CPD: " } },
    { 14, "no marker", "ABC12345678\r0123456789\r15/00:1A:2B:3C:4D:5E\rcpd.example\r",
        { "Numer unikatowy: ", "Numer fabryczny: ", "Opcje producenta: ", "    Obsługa funkcji aptecznych: Nie",
            "    Obsługa funkcji bileterki: Nie", "    1830 raportów dobowych: Nie",
            "    Obsługa szerokości głowicy 3\": Nie", "Adres MAC: ", "Adres serwera CPD: " } },

    { 15, "well-formed", "11$I1\r2024-01-15\r5250000000\rABC12345678\rPM001\r4\r0\r1\r",
        { "Status: Fiskalna", "Data fiskalizacji: 2024-01-15", "Numer NIP: 5250000000",
            "Numer ewidencyjny: ABC12345678", "Identyfikator pamięci chronionej: PM001",
            "Typ urządzenia: Gastronomiczne", "Typ numeracji paragonów: Globalny", "Typ własności: Dzierżawiona" } },
    { 15, "truncated", "11$I0\r2024-01-15\r52",
        { "Status: Niefiskalna", "Data fiskalizacji: 2024-01-15", "Numer NIP: 52",
            "Numer ewidencyjny: ", "Identyfikator pamięci chronionej: ", "Typ urządzenia: Nieznany",
            "Typ numeracji paragonów: Nieznany", "Typ własności: Nieznany" } },
    { 15, "no marker", "1\r2024-01-15\r5250000000\rABC12345678\rPM001\r0\r0\r0\r",
        { "Status: Nieznany", "Data fiskalizacji: ", "Numer NIP: ", "Numer ewidencyjny: ",
            "Identyfikator pamięci chronionej: ", "Typ urządzenia: Nieznany", "Typ numeracji paragonów: Nieznany",
            "Typ własności: Nieznany" } },

    { 16, "well-formed", "52$I1C\r", { "Obsługa OrvaApi", "Obsługa terminala EFT", "Obsługa eParagonów" } },
    // A 1C cut to 1 reads as bit 0.
    { 16, "truncated", "52$I1", { "Czas w pamięci chronionej z dokładnością do 1ms" } },
    { 16, "no marker", "1C\r", { "(brak zgłoszonych funkcjonalności)" } },
};

} // namespace

// Runs every row of the table through the parser of its variant. A failure names the request, the
// shape and the answer, since the rows share one test and the loop goes on after a mismatch.
TEST_F(DeviceInfo, EveryKindOnWellFormedTruncatedAndMarkerlessAnswers)
{
    // Built once for all rows, which only read from it.
    const TReadComboSpec spec = BuildDeviceInfoReadSpec();
    for (const TAnswerCase& c : AnswerCases) {
        // The carriage returns are written out as \r; printed raw they would make a terminal
        // overwrite the start of the message.
        SCOPED_TRACE(std::string(spec.Variants.at(c.Variant).Request.constData()) + " " + c.Shape + ": "
            + QString::fromUtf8(c.Answer).replace(QLatin1Char('\r'), QStringLiteral("\\r")).toStdString());
        // The table holds narrow UTF-8 strings, so the Polish letters have to be decoded before
        // the comparison.
        QStringList expected;
        for (const char* line : c.Lines)
            expected.append(QString::fromUtf8(line));
        EXPECT_EQ(spec.Variants.at(c.Variant).Parse(QString::fromUtf8(c.Answer)), expected);
    }
}

namespace {

// The values an answer of one kind gives, under their keys, as the printer
// sent them.
struct TValuesCase
{
    // One of the dik constants, which ParseDeviceInfoAnswer takes in place of a position in the
    // spec.
    int Kind;
    // Whether the marker of the kind was found. Without it the keys are still present, with empty
    // values.
    bool Answered;
    const char* Answer;
    // Only the keys worth checking are listed, so a key that is absent here is not tested for that
    // answer.
    std::vector<std::pair<const char*, const char*>> Values;
};

// The values are unmapped codes and untrimmed text: an electronic copy of 7 is kept although its
// line is dropped, and " 48" keeps its blank. The one thing removed is the ESC backslash that ends
// a frame, as the features row shows.
const TValuesCase ValuesCases[] = {
    { dikGeneral, true, "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r7\r4096\r",
        { { "DeviceName", "KESTRO" }, { "DisplayCount", "2" }, { "ElectronicCopy", "7" },
            { "FiscalMemorySize", "4096" } } },
    { dikFiscalMemory2, true, "10$I1024\r16\r2\rABC\r",
        { { "FiscalMemorySize", "1024" }, { "FiscalMode", "2" }, { "UniqueNumber", "ABC" },
            { "LastRecordDate", "" } } },
    // The two power reads do not share keys: one gives millivolts.
    { dikPowerState, true, "20$I1\r12000\r7400\r3000\r3\r1\r80\r",
        { { "PowerMode", "1" }, { "SupplyMillivolts", "12000" }, { "AccumulatorState", "3" },
            { "AccumulatorCharge", "80" } } },
    { dikPowerDetails, true, "2$I1\r12.1V\r7.4V\r3.0V\r",
        { { "PowerSupplyConnected", "1" }, { "SupplyVoltage", "12.1V" }, { "BatteryVoltage", "3.0V" } } },
    { dikPrintState, true, "3$I2.1\r 48\r80\r1\r2\r0\r",
        { { "PrintingModuleVersion", "2.1" }, { "LineCharCount", " 48" }, { "PaperWidth", "80" }, { "FontType", "1" },
            { "CutterMode", "2" }, { "PaperQuantity", "0" } } },
    { dikDrawerState, true, "4$I2\r", { { "DrawerState", "2" } } },
    { dikDrawerState, false, "2\r", { { "DrawerState", "" } } },
    { dikProtectedMemory, true, "210#X7;ETYKIETA 1\r12;3;500;1000;",
        { { "ProtectedMemoryNumber", "7" }, { "ProtectedMemoryLabel", "ETYKIETA 1" }, { "LastJPKID", "12" },
            { "Capacity", "1000" } } },
    { dikProducerOptions, true, "51$IABC\r123\r5/00:11\rcpd\r",
        { { "UniqueNumber", "ABC" }, { "ProducerOptions", "5" }, { "MACAddress", "00:11" },
            { "CPDServerAddress", "cpd" } } },
    { dikFiscalization, true, "11$I2\r2024-01-01\r123\rAB1\rP1\r10\r1\r3\r",
        { { "FiscalState", "2" }, { "TaxNumber", "123" }, { "DeviceType", "10" }, { "Ownership", "3" } } },
    { dikFeatures, true, "52$I 1C\x1b\\\r", { { "Features", " 1C" } } },
};

} // namespace

// Looks up each listed key in the parsed answer and compares the raw value.
TEST_F(DeviceInfo, AnswersGiveTheirValuesUnderTheirKeys)
{
    for (const TValuesCase& c : ValuesCases) {
        SCOPED_TRACE(c.Answer);
        // The kind has to be given by the caller, as it decides which marker is searched for and
        // which keys are filled.
        const TDeviceInfoAnswer values = ParseDeviceInfoAnswer(c.Kind, QString::fromUtf8(c.Answer));
        EXPECT_EQ(values.Answered, c.Answered);
        for (const auto& [key, value] : c.Values) {
            // Adds the key to the answer traced above, since one answer is checked under several
            // keys.
            SCOPED_TRACE(key);
            // A missing key must end the test here, because the next line dereferences the
            // optional.
            ASSERT_TRUE(values.Find(key).has_value());
            EXPECT_EQ(*values.Find(key), QString::fromUtf8(value));
        }
    }
    // dikCount and -1 lie just outside the valid kinds on either side. They give no values at all,
    // unlike a known kind without its marker, which gives empty ones.
    EXPECT_TRUE(ParseDeviceInfoAnswer(dikCount, "0$I").Values.isEmpty());
    EXPECT_TRUE(ParseDeviceInfoAnswer(-1, "0$I").Values.isEmpty());
}

TEST_F(DeviceInfo, ProducerOptionBits)
{
    // The two empty fields put 9 in the third place, where the options are. 9 = 1 + 8, the
    // pharmacy and the wide head bit, and the slash ends the number although no address follows.
    EXPECT_EQ(ProducerOptions(ParseDeviceInfoAnswer(dikProducerOptions, "51$I\r\r9/")), poPharmacy | poWideHead);
    // Text instead of a number gives no options, in agreement with the lines of the same kind.
    EXPECT_EQ(ProducerOptions(ParseDeviceInfoAnswer(dikProducerOptions, "51$I\r\rxx/")), 0);
}

// The values do not go through the dictionary: only the lines do.
TEST_F(DeviceInfo, ValuesStayAsSentWhenLinesAreTranslated)
{
    // Upper-casing makes the difference visible: the lower-case name must survive as a value and
    // change in the line.
    Protocol::Translation::TranslateHook = [](const QString& text) { return text.toUpper(); };
    EXPECT_EQ(ParseDeviceInfoAnswer(dikGeneral, "0$Ikestro\r").Value("DeviceName"), "kestro");
    // dikGeneral serves as a position here, so it must stay equal to the place of the general
    // request in the spec.
    EXPECT_EQ(Parse(dikGeneral, "0$Ikestro\r").first(), "NAZWA URZĄDZENIA: KESTRO");
}
