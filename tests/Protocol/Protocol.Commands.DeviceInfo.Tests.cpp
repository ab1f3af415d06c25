#include "Protocol.Commands.DeviceInfo.h"

#include "Protocol.Translation.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::DeviceInfo;

namespace {

class DeviceInfo : public ::testing::Test
{
protected:
    void SetUp() override { Protocol::Translation::TranslateHook = nullptr; }
    void TearDown() override { Protocol::Translation::TranslateHook = nullptr; }

    static QStringList Parse(int variant, const QString& answer)
    {
        return BuildDeviceInfoReadSpec().Variants.at(variant).Parse(answer);
    }
};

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
    ASSERT_EQ(spec.Variants.size(), 17);
    for (int i = 0; i < 17; ++i) {
        const TReadVariant& variant = spec.Variants.at(i);
        EXPECT_EQ(variant.Caption, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(variant.Request, expected[i].second) << i;
        EXPECT_TRUE(variant.RequestHasCRC) << i;
        EXPECT_TRUE(variant.ResponseHasCRC) << i;
        EXPECT_FALSE(variant.PrefixIgnoredParameter) << i;
        EXPECT_TRUE(bool(variant.Parse)) << i;
    }
}

TEST_F(DeviceInfo, General)
{
    const QString answer = "0$I" + Fields({ "KESTRO", "1.0", "2.0", "Linux", "5.4", "2", "64", "1", "4096" });
    EXPECT_EQ(Parse(0, answer),
        QStringList({ "Nazwa urządzenia: KESTRO", "Wersja programu: 1.0", "Wersja modułu drukującego: 2.0",
            "Nazwa systemu: Linux", "Wersja systemu: 5.4", "Liczba wyświetlaczy: 2",
            "Maksymalna liczba znaków w linii bufora wydruku: 64", "Kopia elektroniczna: jest",
            "Rozmiar pamięci fiskalnej w bajtach: 4096" }));
    EXPECT_EQ(Parse(0, "0$I" + Fields({ "a", "b", "c", "d", "e", "f", "g", "7", "9" })).size(), 8);
    EXPECT_TRUE(Parse(0, "0$I" + Fields({ "a", "b", "c", "d", "e", "f", "g", "2" }))
                    .contains("Rodzaj urządzenia: kasa softwareowa"));
    // Without the marker the labels still show, empty.
    const QStringList empty = Parse(0, "KESTRO\r");
    EXPECT_EQ(empty.size(), 8);
    EXPECT_EQ(empty.first(), "Nazwa urządzenia: ");
}

TEST_F(DeviceInfo, FiscalMemory)
{
    const QStringList v1 = Parse(1, "1$I" + Fields({ "1024", "16", "0", "ABC", " 123" }));
    ASSERT_EQ(v1.size(), 18);
    EXPECT_EQ(v1.at(2), "Tryb działania: niefiskalny");
    EXPECT_EQ(v1.at(3), "Numer unikatowy: ABC");
    // Values keep their blanks.
    EXPECT_EQ(v1.at(4), "Numer NIP:  123");
    EXPECT_EQ(v1.at(17), "Nazwa bieżącej waluty: ");
    EXPECT_EQ(Parse(1, "").at(2), "Tryb działania: fiskalny");

    const QStringList v2 = Parse(2, "10$I" + Fields({ "1024", "16", "2" }));
    ASSERT_EQ(v2.size(), 20);
    EXPECT_EQ(v2.at(0), "Rozmiar pamięci fiskalnej: 1024");
    EXPECT_EQ(v2.at(2), "Tryb działania: fiskalny zamknięty");
    EXPECT_EQ(v2.at(19), "Data ostatniego zapisu do pamięci fiskalnej: ");
    EXPECT_EQ(Parse(2, "10$I\r\r1\r").at(2), "Tryb działania: fiskalny");

    const QStringList v3 = Parse(3, "7$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "AB-1" }));
    ASSERT_EQ(v3.size(), 11);
    EXPECT_EQ(v3.last(), "Nr ewidencyjny: AB-1");

    const QStringList v4 = Parse(4, "8$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "abc" }));
    ASSERT_EQ(v4.size(), 9);
    EXPECT_EQ(v4.last(), "Opcje producenta: abc");
    EXPECT_EQ(Parse(4, "8$I" + Fields({ "1", "2", "3", "4", "5", "6", "7", "8", "2" })).last(),
        "Opcje producenta: Obsługa funkcji bileterki");
}

TEST_F(DeviceInfo, Power)
{
    EXPECT_EQ(Parse(5, "20$I" + Fields({ "1", "12000", "7400", "3000", "3", "1", "80" })),
        QStringList(
            { "Tryb zasilania: praca na zasilaczu", "Napięcie zasilacza [mV]: 12000", "Napięcie akumulatora [mV]: 7400",
                "Napięcie baterii do podtrzymania RAM/zegara [mV]: 3000", "Stan akumulatora: ładowanie akumulatora",
                "Status baterii podtrzymującej RAM / zegar: kwalifikuje się do naładowania",
                "Poziom naładowania akumulatora [%]: 80" }));
    const QStringList truncated = Parse(5, "20$I0\r");
    EXPECT_EQ(truncated.first(), "Tryb zasilania: praca na akumulatorze");
    EXPECT_EQ(truncated.at(4), "Stan akumulatora: akumulator uszkodzony");
    EXPECT_EQ(truncated.at(5), "Status baterii podtrzymującej RAM / zegar: stan baterii dobry");
    EXPECT_EQ(Parse(6, "2$I" + Fields({ "1", "12", "7", "3" })),
        QStringList({ "Podłączony zasilacz: 1", "Napięcie zasilacza: 12", "Napięcie akumulatora: 7",
            "Napięcie bateryjki: 3" }));
}

TEST_F(DeviceInfo, DisplayType)
{
    EXPECT_EQ(Parse(7, "21$I1000\r"), QStringList({ "Typ wyświetlacza:", "  Brak informacji" }));
    EXPECT_EQ(Parse(7, "21$I0\r"), QStringList({ "Typ wyświetlacza:" }));
    EXPECT_EQ(Parse(7, "21$Ix\r"), QStringList({ "Typ wyświetlacza:" }));
    EXPECT_EQ(Parse(7, "21$I5\r"), QStringList({ "Typ wyświetlacza:", "  Wbudowany", "  Sieciowy" }));
    EXPECT_EQ(Parse(7, "21$I15"),
        QStringList({ "Typ wyświetlacza:", "  Wbudowany", "  Zewnętrzny", "  Sieciowy", "  Sieciowy (dodatkowy)" }));
}

TEST_F(DeviceInfo, PrintDrawerAndMemories)
{
    EXPECT_EQ(Parse(8, "3$I" + Fields({ "2.1", "48", "80", "1", "2", "0" })),
        QStringList({ "Wersja modułu drukującego: 2.1", "Maksymalna liczba znaków w linii: 48",
            "Szerokość wydruku w [mm]: 80", "Czcionka: powiększona", "Obcinacz papieru: częściowe obcięcie",
            "Ilość papieru: poniżej poziomu krytycznego" }));
    EXPECT_EQ(Parse(8, "3$I").mid(3),
        QStringList(
            { "Czcionka: powiększona", "Obcinacz papieru: wyłączony", "Ilość papieru: powyżej poziomu krytycznego" }));
    EXPECT_EQ(Parse(9, "4$I0\r"), QStringList({ "Stan szuflady: otwarta" }));
    EXPECT_EQ(Parse(9, "4$I1\r"), QStringList({ "Stan szuflady: zamknięta" }));
    EXPECT_EQ(Parse(9, "4$I"), QStringList({ "Stan szuflady: nie obsługiwane" }));
    EXPECT_EQ(
        Parse(10, "5$I" + Fields({ "1", "2", "3", "4", "5", "6" })).last(), "Rozmiar zajęty w liniach wydruku: 6");
    EXPECT_EQ(Parse(11, "210#X7;ETYKIETA 1\r12;3;500;1000;"),
        QStringList({ "Numer pamięci chronionej: 7", "Etykieta pamięci chronionej: ETYKIETA 1", "Ostatni JPKID: 12",
            "Pierwszy raport dobowy w pamięci chronionej: 3", "Ilość wolnego miejsca w pamięci: 500",
            "Pojemność pamięci: 1000" }));
    EXPECT_EQ(Parse(11, "7;A\r").first(), "Numer pamięci chronionej: ");
    EXPECT_EQ(Parse(12, "6$I250\r"), QStringList({ "Ilość towarów w bazie: 250" }));
    EXPECT_EQ(Parse(13, "50$IUSB\r"), QStringList({ "Rodzaj portu: USB" }));
    EXPECT_EQ(Parse(13, "USB\r"), QStringList({ "Rodzaj portu: " }));
}

TEST_F(DeviceInfo, ProducerOptions)
{
    EXPECT_EQ(Parse(14, "51$IABC\r123\r5/00:11:22:33:44:55\rcpd.example\r"),
        QStringList({ "Numer unikatowy: ABC", "Numer fabryczny: 123",
            "Opcje producenta: ", "    Obsługa funkcji aptecznych: Tak", "    Obsługa funkcji bileterki: Nie",
            "    1830 raportów dobowych: Tak", "    Obsługa szerokości głowicy 3\": Nie",
            "Adres MAC: 00:11:22:33:44:55", "Adres serwera CPD: cpd.example" }));
    const QStringList garbage = Parse(14, "51$IABC\r123\rxx/");
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(garbage.at(i).endsWith(": Nie")) << garbage.at(i).toStdString();
}

TEST_F(DeviceInfo, Fiscalization)
{
    EXPECT_EQ(Parse(15, "11$I" + Fields({ "2", "2024-01-01", "1234567890", "AB1", "P1", "10", "1", "3" })),
        QStringList({ "Status: Tryb \"tylko odczyt\"", "Data fiskalizacji: 2024-01-01", "Numer NIP: 1234567890",
            "Numer ewidencyjny: AB1", "Identyfikator pamięci chronionej: P1", "Typ urządzenia: Do automatów biletowych",
            "Typ numeracji paragonów: Dobowy", "Typ własności: Wynajem" }));
    const QStringList unknown = Parse(15, "11$I" + Fields({ "9", "", "", "", "", "7", "2", "x" }));
    EXPECT_EQ(unknown.at(0), "Status: Nieznany");
    EXPECT_EQ(unknown.at(5), "Typ urządzenia: Nieznany");
    EXPECT_EQ(unknown.at(6), "Typ numeracji paragonów: Nieznany");
    EXPECT_EQ(unknown.at(7), "Typ własności: Nieznany");
    EXPECT_EQ(Parse(15, "").size(), 8);
}

TEST_F(DeviceInfo, Features)
{
    const QStringList none { "(brak zgłoszonych funkcjonalności)" };
    EXPECT_EQ(Parse(16, "52$I0\r"), none);
    EXPECT_EQ(Parse(16, "52$I\r"), none);
    EXPECT_EQ(Parse(16, "52$IXYZ\r"), none);
    EXPECT_EQ(Parse(16, "52$I40000\r"), none); // bit 18 and above are not listed
    EXPECT_EQ(Parse(16, "52$I-1\r"), none); // a signed value is no bit field
    EXPECT_EQ(Parse(16, "52$I -3FFFF\r"), none);
    EXPECT_EQ(Parse(16, ""), none);
    const QStringList first { "Czas w pamięci chronionej z dokładnością do 1ms",
        "Czas w pamięci chronionej w trybie mieszanym:", "  starsze zapisy z dokładnością do 1s",
        "  zapisy po aktualizacji z dokładnością do 1ms" };
    EXPECT_EQ(Parse(16, "52$I3\r"), first);
    EXPECT_EQ(Parse(16, "52$I 3\x1b\\\r"), first);
    EXPECT_EQ(Parse(16, "52$I20000"),
        QStringList({ "Obsługa dodatkowych pięciu serwerów do wysyłki eParagonu protokołem ORVANTA" }));
    EXPECT_EQ(Parse(16, "52$I3FFFF\r").size(), 20);
    EXPECT_EQ(Parse(16, "52$I8000000000000003\r"), first); // the top bit leaves the others alone
}

TEST_F(DeviceInfo, HelpersAndTranslation)
{
    EXPECT_EQ(YesNoText(true), "Tak");
    EXPECT_EQ(YesNoText(false), "Nie");
    QStringList lines;
    AddInfoLine(lines, "  a: b");
    EXPECT_EQ(lines, QStringList({ "  a: b" }));
    Protocol::Translation::TranslateHook = [](const QString& text) { return text.toUpper(); };
    AddInfoLine(lines, "  a: b");
    EXPECT_EQ(lines.last(), "  A: B");
    EXPECT_EQ(Parse(9, "4$I1\r"), QStringList({ "STAN SZUFLADY: ZAMKNIĘTA" }));
}
