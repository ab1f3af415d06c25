#include "Protocol.Commands.DeviceInfo.h"

#include "Common.Conversions.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <array>
#include <initializer_list>

namespace Protocol::Commands::DeviceInfo {

namespace {

using TextFields::DecimalOr;

using TextFields::CR;

// Each field up to CR, shown after its label.
void AddFields(TReadCursor& cursor, QStringList& lines, std::initializer_list<const char*> labels)
{
    for (const char* label : labels)
        AddInfoLine(lines, QString::fromUtf8(label) + cursor.TakeTo(CR));
}

// The marker is not tested: without it every field reads empty and the
// labels still show.
TReadCursor CursorAfter(const QString& answer, const char* marker)
{
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(QString::fromLatin1(marker));
    return cursor;
}

// Fields 4 to 18 of the fiscal-memory answers.
void AddFiscalMemoryCounters(TReadCursor& cursor, QStringList& lines)
{
    AddFields(cursor, lines,
        { TRANSLATABLE("Numer unikatowy") ": ", TRANSLATABLE("Numer NIP") ": ",
            TRANSLATABLE("Maksymalna liczba rekordów") ": ", TRANSLATABLE("Liczba rekordów") ": ",
            TRANSLATABLE("Maksymalna liczba raportów dobowych") ": ", TRANSLATABLE("Liczba raportów dobowych") ": ",
            TRANSLATABLE("Maksymalna liczba zerowań RAM") ": ", TRANSLATABLE("Liczba zerowań RAM") ": ",
            TRANSLATABLE("Maksymalna liczba zmian stawek PTU") ": ", TRANSLATABLE("Liczba zmian stawek PTU") ": ",
            TRANSLATABLE("Maksymalna liczba zmian waluty") ": ", TRANSLATABLE("Liczba zmian waluty") ": ",
            TRANSLATABLE("Data fiskalizacji") ": ", TRANSLATABLE("Data zamknięcia trybu fiskalnego") ": ",
            TRANSLATABLE("Nazwa bieżącej waluty") ": " });
}

QStringList ParseGeneral(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "0$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Nazwa urządzenia") ": ", TRANSLATABLE("Wersja programu") ": ",
            TRANSLATABLE("Wersja modułu drukującego") ": ", TRANSLATABLE("Nazwa systemu") ": ",
            TRANSLATABLE("Wersja systemu") ": ", TRANSLATABLE("Liczba wyświetlaczy") ": ",
            TRANSLATABLE("Maksymalna liczba znaków w linii bufora wydruku") ": " });
    switch (DecimalOr(cursor.TakeTo(CR), -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Kopia elektroniczna") ": " TRANSLATABLE("brak"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Kopia elektroniczna") ": " TRANSLATABLE("jest"));
        break;
    case 2:
        AddInfoLine(lines, TRANSLATABLE("Rodzaj urządzenia") ": " TRANSLATABLE("kasa softwareowa"));
        break;
    default:
        break;
    }
    AddFields(cursor, lines, { TRANSLATABLE("Rozmiar pamięci fiskalnej w bajtach") ": " });
    return lines;
}

QStringList ParseFiscalMemory1(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "1$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Rozmiar pamięci fiskalnej w bajtach") ": ", TRANSLATABLE("Rozmiar rekordu w bajtach") ": " });
    if (cursor.TakeTo(CR) == u"0")
        AddInfoLine(lines, TRANSLATABLE("Tryb działania") ": " TRANSLATABLE("niefiskalny"));
    else
        AddInfoLine(lines, TRANSLATABLE("Tryb działania") ": " TRANSLATABLE("fiskalny"));
    AddFiscalMemoryCounters(cursor, lines);
    return lines;
}

QStringList ParseFiscalMemory2(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "10$I");
    QStringList lines;
    AddFields(cursor, lines, { TRANSLATABLE("Rozmiar pamięci fiskalnej") ": ", TRANSLATABLE("Rozmiar rekordu") ": " });
    const QString mode = cursor.TakeTo(CR);
    if (mode == u"0")
        AddInfoLine(lines, TRANSLATABLE("Tryb działania") ": " TRANSLATABLE("niefiskalny"));
    else if (mode == u"1")
        AddInfoLine(lines, TRANSLATABLE("Tryb działania") ": " TRANSLATABLE("fiskalny"));
    else
        AddInfoLine(lines, TRANSLATABLE("Tryb działania") ": " TRANSLATABLE("fiskalny zamknięty"));
    AddFiscalMemoryCounters(cursor, lines);
    AddFields(cursor, lines,
        { TRANSLATABLE("Data ostatniego raportu dobowego") ": ",
            TRANSLATABLE("Data ostatniego zapisu do pamięci fiskalnej") ": " });
    return lines;
}

QStringList ParseFiscalMemory3(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "7$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Liczba zdarzeń ogólnych") ": ", TRANSLATABLE("Maksymalna liczba zdarzeń ogólnych") ": ",
            TRANSLATABLE("Liczba dokumentów fiskalnych") ": ",
            TRANSLATABLE("Maksymalna liczba dokumentów fiskalnych") ": ",
            TRANSLATABLE("Liczba zmian klucza publicznego") ": ", TRANSLATABLE("Liczba zmian tablicy stawek ulg") ": ",
            TRANSLATABLE("Liczba zmian tablicy grup ulg") ": ", TRANSLATABLE("Liczba przeglądów serwisowych") ": ",
            TRANSLATABLE("Rozmiar danych zdarzeń") ": ", TRANSLATABLE("Maksymalny rozmiar danych zdarzeń") ": ",
            TRANSLATABLE("Nr ewidencyjny") ": " });
    return lines;
}

QStringList ParseFiscalMemory4(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "8$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Liczba zapisów") ": ", TRANSLATABLE("Maksymalna liczba zapisów") ": ",
            TRANSLATABLE("Liczba zmian stawek ulg") ": ", TRANSLATABLE("Liczba zmian grup ulg") ": ",
            TRANSLATABLE("Liczba przeglądów serwisowych") ": ",
            TRANSLATABLE("Maksymalna liczba przeglądów serwisowych") ": ",
            TRANSLATABLE("Rozmiar zapisanych danych") ": ", TRANSLATABLE("Maksymalny rozmiar do zapisu") ": " });
    const QString options = cursor.TakeTo(CR);
    switch (DecimalOr(options, -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": " TRANSLATABLE("Standardowa drukarka fiskalna"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": " TRANSLATABLE("Obsługa funkcji aptecznych"));
        break;
    case 2:
        AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": " TRANSLATABLE("Obsługa funkcji bileterki"));
        break;
    default:
        AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": " + options);
        break;
    }
    return lines;
}

QStringList ParsePowerState(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "20$I");
    QStringList lines;
    if (cursor.TakeTo(CR) == u"0")
        AddInfoLine(lines, TRANSLATABLE("Tryb zasilania") ": " TRANSLATABLE("praca na akumulatorze"));
    else
        AddInfoLine(lines, TRANSLATABLE("Tryb zasilania") ": " TRANSLATABLE("praca na zasilaczu"));
    AddFields(cursor, lines,
        { TRANSLATABLE("Napięcie zasilacza [mV]") ": ", TRANSLATABLE("Napięcie akumulatora [mV]") ": ",
            TRANSLATABLE("Napięcie baterii do podtrzymania RAM/zegara [mV]") ": " });
    const QString accumulator = cursor.TakeTo(CR);
    if (accumulator == u"0")
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("całkiem rozładowany"));
    else if (accumulator == u"1")
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("niski poziom naładowania"));
    else if (accumulator == u"2")
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("naładowany i działa poprawnie"));
    else if (accumulator == u"3")
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("ładowanie akumulatora"));
    else if (accumulator == u"4")
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("napięcie akumulatora poza zakresem"));
    else
        AddInfoLine(lines, TRANSLATABLE("Stan akumulatora") ": " TRANSLATABLE("akumulator uszkodzony"));
    const QString battery = cursor.TakeTo(CR);
    if (battery == u"0")
        AddInfoLine(lines,
            TRANSLATABLE("Status baterii podtrzymującej RAM / zegar") ": " TRANSLATABLE("rozładowana / uszkodzona"));
    else if (battery == u"1")
        AddInfoLine(lines,
            TRANSLATABLE("Status baterii podtrzymującej RAM / zegar") ": " TRANSLATABLE(
                "kwalifikuje się do naładowania"));
    else
        AddInfoLine(
            lines, TRANSLATABLE("Status baterii podtrzymującej RAM / zegar") ": " TRANSLATABLE("stan baterii dobry"));
    AddFields(cursor, lines, { TRANSLATABLE("Poziom naładowania akumulatora [%]") ": " });
    return lines;
}

QStringList ParsePowerDetails(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "2$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Podłączony zasilacz") ": ", TRANSLATABLE("Napięcie zasilacza") ": ",
            TRANSLATABLE("Napięcie akumulatora") ": ", TRANSLATABLE("Napięcie bateryjki") ": " });
    return lines;
}

QStringList ParseDisplayType(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "21$I");
    QStringList lines;
    const int kinds = DecimalOr(cursor.TakeTo(CR), 0);
    AddInfoLine(lines, QStringLiteral(TRANSLATABLE("Typ wyświetlacza:")));
    // 1000 is the printer's "unknown", not a set of bits.
    if (kinds == 1000) {
        AddInfoLine(lines, "  " TRANSLATABLE("Brak informacji"));
        return lines;
    }
    const char* names[] = { "  " TRANSLATABLE("Wbudowany"), "  " TRANSLATABLE("Zewnętrzny"),
        "  " TRANSLATABLE("Sieciowy"), "  " TRANSLATABLE("Sieciowy (dodatkowy)") };
    for (int bit = 0; bit < 4; ++bit)
        if (kinds & (1 << bit))
            AddInfoLine(lines, QString::fromUtf8(names[bit]));
    return lines;
}

QStringList ParsePrintState(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "3$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Wersja modułu drukującego") ": ", TRANSLATABLE("Maksymalna liczba znaków w linii") ": ",
            TRANSLATABLE("Szerokość wydruku w [mm]") ": " });
    if (cursor.TakeTo(CR) == u"0")
        AddInfoLine(lines, TRANSLATABLE("Czcionka") ": " TRANSLATABLE("normalna"));
    else
        AddInfoLine(lines, TRANSLATABLE("Czcionka") ": " TRANSLATABLE("powiększona"));
    const QString cutter = cursor.TakeTo(CR);
    if (cutter == u"2")
        AddInfoLine(lines, TRANSLATABLE("Obcinacz papieru") ": " TRANSLATABLE("częściowe obcięcie"));
    else if (cutter == u"1")
        AddInfoLine(lines, TRANSLATABLE("Obcinacz papieru") ": " TRANSLATABLE("pełne obcięcie"));
    else
        AddInfoLine(lines, TRANSLATABLE("Obcinacz papieru") ": " TRANSLATABLE("wyłączony"));
    if (cursor.TakeTo(CR) == u"0")
        AddInfoLine(lines, TRANSLATABLE("Ilość papieru") ": " TRANSLATABLE("poniżej poziomu krytycznego"));
    else
        AddInfoLine(lines, TRANSLATABLE("Ilość papieru") ": " TRANSLATABLE("powyżej poziomu krytycznego"));
    return lines;
}

QStringList ParseDrawerState(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "4$I");
    QStringList lines;
    const QString state = cursor.TakeTo(CR);
    if (state == u"0")
        AddInfoLine(lines, TRANSLATABLE("Stan szuflady") ": " TRANSLATABLE("otwarta"));
    else if (state == u"1")
        AddInfoLine(lines, TRANSLATABLE("Stan szuflady") ": " TRANSLATABLE("zamknięta"));
    else
        AddInfoLine(lines, TRANSLATABLE("Stan szuflady") ": " TRANSLATABLE("nie obsługiwane"));
    return lines;
}

QStringList ParseCache(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "5$I");
    QStringList lines;
    AddFields(cursor, lines,
        { TRANSLATABLE("Rozmiar całkowity w bajtach") ": ", TRANSLATABLE("Rozmiar całkowity w liniach wydruku") ": ",
            TRANSLATABLE("Rozmiar krytyczny w bajtach") ": ", TRANSLATABLE("Rozmiar krytyczny w liniach wydruku") ": ",
            TRANSLATABLE("Rozmiar zajęty w bajtach") ": ", TRANSLATABLE("Rozmiar zajęty w liniach wydruku") ": " });
    return lines;
}

QStringList ParseProtectedMemory(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "210#X");
    const QString semicolon = QStringLiteral(";");
    QStringList lines;
    AddInfoLine(lines, TRANSLATABLE("Numer pamięci chronionej") ": " + cursor.TakeTo(semicolon));
    AddInfoLine(lines, TRANSLATABLE("Etykieta pamięci chronionej") ": " + cursor.TakeTo(CR));
    AddInfoLine(lines, TRANSLATABLE("Ostatni JPKID") ": " + cursor.TakeTo(semicolon));
    AddInfoLine(lines, TRANSLATABLE("Pierwszy raport dobowy w pamięci chronionej") ": " + cursor.TakeTo(semicolon));
    AddInfoLine(lines, TRANSLATABLE("Ilość wolnego miejsca w pamięci") ": " + cursor.TakeTo(semicolon));
    AddInfoLine(lines, TRANSLATABLE("Pojemność pamięci") ": " + cursor.TakeTo(semicolon));
    return lines;
}

QStringList ParseGoodsDatabase(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "6$I");
    QStringList lines;
    AddFields(cursor, lines, { TRANSLATABLE("Ilość towarów w bazie") ": " });
    return lines;
}

QStringList ParsePortKind(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "50$I");
    QStringList lines;
    AddFields(cursor, lines, { TRANSLATABLE("Rodzaj portu") ": " });
    return lines;
}

QStringList ParseProducerOptions(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "51$I");
    QStringList lines;
    AddFields(cursor, lines, { TRANSLATABLE("Numer unikatowy") ": ", TRANSLATABLE("Numer fabryczny") ": " });
    const int options = DecimalOr(cursor.TakeTo(QStringLiteral("/")), 0);
    AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": ");
    const char* labels[] = { "    " TRANSLATABLE("Obsługa funkcji aptecznych") ": ",
        "    " TRANSLATABLE("Obsługa funkcji bileterki") ": ", "    " TRANSLATABLE("1830 raportów dobowych") ": ",
        "    " TRANSLATABLE("Obsługa szerokości głowicy 3\"") ": " };
    for (int bit = 0; bit < 4; ++bit)
        AddInfoLine(lines, QString::fromUtf8(labels[bit]) + YesNoText(options & (1 << bit)));
    AddFields(cursor, lines, { TRANSLATABLE("Adres MAC") ": ", TRANSLATABLE("Adres serwera CPD") ": " });
    return lines;
}

QStringList ParseFiscalization(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "11$I");
    QStringList lines;
    switch (DecimalOr(cursor.TakeTo(CR), -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Status") ": " TRANSLATABLE("Niefiskalna"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Status") ": " TRANSLATABLE("Fiskalna"));
        break;
    case 2:
        AddInfoLine(lines, TRANSLATABLE("Status") ": " TRANSLATABLE("Tryb \"tylko odczyt\""));
        break;
    default:
        AddInfoLine(lines, TRANSLATABLE("Status") ": " TRANSLATABLE("Nieznany"));
        break;
    }
    AddFields(cursor, lines,
        { TRANSLATABLE("Data fiskalizacji") ": ", TRANSLATABLE("Numer NIP") ": ",
            TRANSLATABLE("Numer ewidencyjny") ": ", TRANSLATABLE("Identyfikator pamięci chronionej") ": " });
    switch (DecimalOr(cursor.TakeTo(CR), -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Ogólne"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Taksówkowe"));
        break;
    case 2:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Apteczne"));
        break;
    case 3:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Biletowe"));
        break;
    case 4:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Gastronomiczne"));
        break;
    case 5:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Do automatów"));
        break;
    case 6:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Wolnocłowe"));
        break;
    case 10:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Do automatów biletowych"));
        break;
    default:
        AddInfoLine(lines, TRANSLATABLE("Typ urządzenia") ": " TRANSLATABLE("Nieznany"));
        break;
    }
    switch (DecimalOr(cursor.TakeTo(CR), -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Typ numeracji paragonów") ": " TRANSLATABLE("Globalny"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Typ numeracji paragonów") ": " TRANSLATABLE("Dobowy"));
        break;
    default:
        AddInfoLine(lines, TRANSLATABLE("Typ numeracji paragonów") ": " TRANSLATABLE("Nieznany"));
        break;
    }
    switch (DecimalOr(cursor.TakeTo(CR), -1)) {
    case 0:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Własna"));
        break;
    case 1:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Dzierżawiona"));
        break;
    case 2:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Leasing"));
        break;
    case 3:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Wynajem"));
        break;
    case 4:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Inny"));
        break;
    default:
        AddInfoLine(lines, TRANSLATABLE("Typ własności") ": " TRANSLATABLE("Nieznany"));
        break;
    }
    return lines;
}

QStringList ParseFeatures(const QString& answer)
{
    TReadCursor cursor = CursorAfter(answer, "52$I");
    QString field = cursor.TakeTo(CR);
    // The frame end may come along with the last field.
    field.remove(QStringLiteral("\x1b\\"));
    const QString digits = TextFields::TrimControls(field);
    qint64 bits = 0;
    QStringList lines;
    // A bit field has no sign: a "-" would turn "-1" into every feature.
    if (!digits.startsWith(QLatin1Char('-')) && TConverter::TryHexToInt(digits, bits)) {
        const std::initializer_list<const char*> features[] = {
            { TRANSLATABLE("Czas w pamięci chronionej z dokładnością do 1ms") },
            { TRANSLATABLE("Czas w pamięci chronionej w trybie mieszanym:"),
                "  " TRANSLATABLE("starsze zapisy z dokładnością do 1s"),
                "  " TRANSLATABLE("zapisy po aktualizacji z dokładnością do 1ms") },
            { TRANSLATABLE("Obsługa OrvaApi") },
            { TRANSLATABLE("Obsługa terminala EFT") },
            { TRANSLATABLE("Obsługa eParagonów") },
            { TRANSLATABLE("Obsługa HUBa eParagonowego MF") },
            { TRANSLATABLE("Grafiki w eParagonach") },
            { TRANSLATABLE("Odczyt eParagonu po protokole PC") },
            { TRANSLATABLE("Udostępnianie drukarce Internetu po USB") },
            { TRANSLATABLE("Pełna obsługa strony kodowej Windows-1250") },
            { TRANSLATABLE("Obsługa monitora aktywności") },
            { TRANSLATABLE("Obsługa protokołu STX") },
            { TRANSLATABLE("Obsługa trybu blokady drukarki") },
            { TRANSLATABLE("Obsługa TCP jako serwer lub jako klient przez drukarkę") },
            { TRANSLATABLE("Obsługa obcinacza papieru") },
            { TRANSLATABLE("Obsługiwana strona kodowa CP852") },
            { TRANSLATABLE("Obsługa bileterki 3.00") },
            { TRANSLATABLE("Obsługa dodatkowych pięciu serwerów do wysyłki eParagonu protokołem ORVANTA") },
        };
        for (int bit = 0; bit < int(std::size(features)); ++bit)
            if (quint64(bits) & (quint64(1) << bit))
                for (const char* line : features[bit])
                    AddInfoLine(lines, QString::fromUtf8(line));
    }
    if (lines.isEmpty())
        AddInfoLine(lines, QStringLiteral(TRANSLATABLE("(brak zgłoszonych funkcjonalności)")));
    return lines;
}

struct TDeviceInfoRow
{
    const char* Caption;
    const char* Request;
    QStringList (*Parse)(const QString& answer);
};

// clang-format off
constexpr std::array<TDeviceInfoRow, 17> DeviceInfoTable{{
    {TRANSLATABLE("Ogólne"),                                                      "0$i",   ParseGeneral},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 1)"),                "1$i",   ParseFiscalMemory1},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 2)"),                "10$i",  ParseFiscalMemory2},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 3)"),                "7$i",   ParseFiscalMemory3},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 4)"),                "8$i",   ParseFiscalMemory4},
    {TRANSLATABLE("Stan akumulatora i zasilania"),                                "20$i",  ParsePowerState},
    {TRANSLATABLE("Szczegóły dotyczące stanu zasilania, akumulatora i baterii"), "2$i",   ParsePowerDetails},
    {TRANSLATABLE("Typ wyświetlacza"),                                            "21$i",  ParseDisplayType},
    {TRANSLATABLE("Stan wydruku"),                                                "3$i",   ParsePrintState},
    {TRANSLATABLE("Stan szuflady"),                                               "4$i",   ParseDrawerState},
    {TRANSLATABLE("Stan pamięci podręcznej"),                                     "5$i",   ParseCache},
    {TRANSLATABLE("Stan pamięci chronionej"),                                     "210#s", ParseProtectedMemory},
    {TRANSLATABLE("Stan bazy towarów"),                                           "6$i",   ParseGoodsDatabase},
    {TRANSLATABLE("Rodzaj portu komunikacyjnego"),                                "50$i",  ParsePortKind},
    {TRANSLATABLE("Opcje producenta"),                                            "51$i",  ParseProducerOptions},
    {TRANSLATABLE("Parametry fiskalizacji"),                                      "11$i",  ParseFiscalization},
    {TRANSLATABLE("Obsługiwane funkcjonalności"),                                 "52$i",  ParseFeatures},
}};
// clang-format on

} // namespace

TReadComboSpec BuildDeviceInfoReadSpec()
{
    TReadComboSpec spec;
    spec.ComboLabel = QStringLiteral(TRANSLATABLE("Rodzaj informacji"));
    for (const TDeviceInfoRow& row : DeviceInfoTable) {
        TReadVariant variant;
        variant.Caption = QString::fromUtf8(row.Caption);
        variant.Request = row.Request;
        variant.RequestHasCRC = true;
        variant.ResponseHasCRC = true;
        variant.PrefixIgnoredParameter = false;
        variant.Parse = row.Parse;
        spec.Variants.append(variant);
    }
    return spec;
}

void AddInfoLine(QStringList& lines, const QString& text)
{
    lines.append(Protocol::Translation::TranslateLine(text));
}

QString YesNoText(bool flag)
{
    return flag ? QStringLiteral(TRANSLATABLE("Tak")) : QStringLiteral(TRANSLATABLE("Nie"));
}

} // namespace Protocol::Commands::DeviceInfo
