/*
 * Lets the user pick one kind of device information, sends its request and turns the answer into
 * labelled lines. A static table joins each kind's request, answer marker and reader. An answer
 * passes through two stages: ParseKind moves a cursor over it and stores raw fields by key, then
 * FormatKind reads those keys and writes the lines. Simple kinds need just a field list; the
 * others supply a Take and Format pair that must agree on the keys. Reading order follows the
 * answer and is fixed, since each field starts where the previous one ended.
 */
#include "Protocol.Commands.DeviceInfo.h"

#include "Common.Conversions.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <array>
#include <initializer_list>
#include <span>

namespace Protocol::Commands::DeviceInfo {

namespace {

using TextFields::DecimalOr;

using TextFields::CR;

// A field under its key, shown after its label.
struct TField
{
    // Joins the two stages: a value is stored under this key while reading and looked up by it
    // while formatting. The same key may occur in several kinds, as each answer has its own set of
    // values.
    const char* Key;
    const char* Label;
};

// One fixed text for one value of a field.
struct TChoice
{
    // Compared with the code from the answer, so a table may have gaps and its row order does not
    // matter for the lookup.
    int Value;
    const char* Text;
};

// The fields taken one after the other, each up to the delimiter.
void TakeFields(
    TReadCursor& cursor, TDeviceInfoAnswer& values, std::span<const TField> fields, const QString& delimiter = CR)
{
    // The array order is the order of the fields in the answer. Leaving out or swapping an entry
    // shifts the values of the entries that follow.
    for (const TField& field : fields)
        values.Add(QString::fromLatin1(field.Key), cursor.TakeTo(delimiter));
}

void TakeField(TReadCursor& cursor, TDeviceInfoAnswer& values, const char* key, const QString& delimiter = CR)
{
    values.Add(QString::fromLatin1(key), cursor.TakeTo(delimiter));
}

// Each field after its label.
void ShowFields(QStringList& lines, const TDeviceInfoAnswer& values, std::span<const TField> fields)
{
    // Label and value are joined first and the finished line is handed over for translation.
    for (const TField& field : fields)
        AddInfoLine(lines, QString::fromUtf8(field.Label) + values.Value(field.Key));
}

void ShowText(QStringList& lines, const char* label, const char* text)
{
    AddInfoLine(lines, QString::fromUtf8(label) + QString::fromUtf8(text));
}

// The text of the code's row; the fallback for a code no row lists.
const char* ChoiceText(std::span<const TChoice> choices, int code, const char* fallback)
{
    for (const TChoice& choice : choices)
        if (choice.Value == code)
            return choice.Text;
    // The fallback may be null, which lets a caller detect an unlisted code and show it in its own
    // way.
    return fallback;
}

// ---------------------------------------------------------------------------
// "0$I"

constexpr TField GeneralFields[] = {
    { "DeviceName", TRANSLATABLE("Nazwa urządzenia") ": " },
    { "ProgramVersion", TRANSLATABLE("Wersja programu") ": " },
    { "PrintingModuleVersion", TRANSLATABLE("Wersja modułu drukującego") ": " },
    { "SystemName", TRANSLATABLE("Nazwa systemu") ": " },
    { "SystemVersion", TRANSLATABLE("Wersja systemu") ": " },
    { "DisplayCount", TRANSLATABLE("Liczba wyświetlaczy") ": " },
    // The control's GeneralInfo names the line width so.
    { "LineCharCount", TRANSLATABLE("Maksymalna liczba znaków w linii bufora wydruku") ": " },
};
// Kept apart from GeneralFields because the electronic-copy field comes between them in the answer
// and needs its own wording.
constexpr TField GeneralMemoryField[] = {
    { "FiscalMemorySize", TRANSLATABLE("Rozmiar pamięci fiskalnej w bajtach") ": " },
};

void TakeGeneral(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, GeneralFields);
    TakeField(cursor, values, "ElectronicCopy");
    TakeFields(cursor, values, GeneralMemoryField);
}

QStringList FormatGeneral(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, GeneralFields);
    // An unreadable or empty field becomes -1, and like any other unlisted code it adds no line at
    // all.
    switch (DecimalOr(values.Value("ElectronicCopy"), -1)) {
    case 0:
        ShowText(lines, TRANSLATABLE("Kopia elektroniczna") ": ", TRANSLATABLE("brak"));
        break;
    case 1:
        ShowText(lines, TRANSLATABLE("Kopia elektroniczna") ": ", TRANSLATABLE("jest"));
        break;
    // Code 2 describes the device and not the copy, hence the different label for the same field.
    case 2:
        ShowText(lines, TRANSLATABLE("Rodzaj urządzenia") ": ", TRANSLATABLE("kasa softwareowa"));
        break;
    default:
        break;
    }
    ShowFields(lines, values, GeneralMemoryField);
    return lines;
}

// ---------------------------------------------------------------------------
// "1$I", "10$I", "7$I" and "8$I"

// Fields 4 to 18 of the fiscal-memory answers.
constexpr TField FiscalMemoryCounters[] = {
    { "UniqueNumber", TRANSLATABLE("Numer unikatowy") ": " },
    { "TaxNumber", TRANSLATABLE("Numer NIP") ": " },
    { "MaxRecords", TRANSLATABLE("Maksymalna liczba rekordów") ": " },
    { "Records", TRANSLATABLE("Liczba rekordów") ": " },
    { "MaxDailyReports", TRANSLATABLE("Maksymalna liczba raportów dobowych") ": " },
    { "DailyReports", TRANSLATABLE("Liczba raportów dobowych") ": " },
    { "MaxRamResets", TRANSLATABLE("Maksymalna liczba zerowań RAM") ": " },
    { "RamResets", TRANSLATABLE("Liczba zerowań RAM") ": " },
    { "MaxRateChanges", TRANSLATABLE("Maksymalna liczba zmian stawek PTU") ": " },
    { "RateChanges", TRANSLATABLE("Liczba zmian stawek PTU") ": " },
    { "MaxCurrencyChanges", TRANSLATABLE("Maksymalna liczba zmian waluty") ": " },
    { "CurrencyChanges", TRANSLATABLE("Liczba zmian waluty") ": " },
    { "FiscalizationDate", TRANSLATABLE("Data fiskalizacji") ": " },
    { "FiscalModeEndDate", TRANSLATABLE("Data zamknięcia trybu fiskalnego") ": " },
    { "CurrencyName", TRANSLATABLE("Nazwa bieżącej waluty") ": " },
};

// Two sizes and the mode make up the first three fields; the shared counters begin at the fourth.
constexpr TField FiscalMemory1Sizes[] = {
    { "FiscalMemorySize", TRANSLATABLE("Rozmiar pamięci fiskalnej w bajtach") ": " },
    { "RecordSize", TRANSLATABLE("Rozmiar rekordu w bajtach") ": " },
};

void TakeFiscalMemory1(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, FiscalMemory1Sizes);
    TakeField(cursor, values, "FiscalMode");
    TakeFields(cursor, values, FiscalMemoryCounters);
}

QStringList FormatFiscalMemory1(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, FiscalMemory1Sizes);
    // Just "0" counts as non-fiscal; any other value, an empty one included, is shown as fiscal.
    ShowText(lines, TRANSLATABLE("Tryb działania") ": ",
        values.Value("FiscalMode") == u"0" ? TRANSLATABLE("niefiskalny") : TRANSLATABLE("fiskalny"));
    ShowFields(lines, values, FiscalMemoryCounters);
    return lines;
}

// Same keys as in version 1, but the labels name no unit.
constexpr TField FiscalMemory2Sizes[] = {
    { "FiscalMemorySize", TRANSLATABLE("Rozmiar pamięci fiskalnej") ": " },
    { "RecordSize", TRANSLATABLE("Rozmiar rekordu") ": " },
};
constexpr TField FiscalMemory2Dates[] = {
    { "LastDailyReportDate", TRANSLATABLE("Data ostatniego raportu dobowego") ": " },
    { "LastRecordDate", TRANSLATABLE("Data ostatniego zapisu do pamięci fiskalnej") ": " },
};

// Reads as version 1 does, then takes two more dates from the end of the answer.
void TakeFiscalMemory2(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, FiscalMemory2Sizes);
    TakeField(cursor, values, "FiscalMode");
    TakeFields(cursor, values, FiscalMemoryCounters);
    TakeFields(cursor, values, FiscalMemory2Dates);
}

QStringList FormatFiscalMemory2(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, FiscalMemory2Sizes);
    const QString mode = values.Value("FiscalMode");
    // Three states here, unlike version 1: "0" and "1" have their own text, and any other value is
    // shown as closed fiscal mode.
    ShowText(lines, TRANSLATABLE("Tryb działania") ": ",
        mode == u"0"       ? TRANSLATABLE("niefiskalny")
            : mode == u"1" ? TRANSLATABLE("fiskalny")
                           : TRANSLATABLE("fiskalny zamknięty"));
    ShowFields(lines, values, FiscalMemoryCounters);
    ShowFields(lines, values, FiscalMemory2Dates);
    return lines;
}

// Shown as plain label and value pairs, so the table row lists these fields and has no reader of
// its own.
constexpr TField FiscalMemory3Fields[] = {
    { "GeneralEvents", TRANSLATABLE("Liczba zdarzeń ogólnych") ": " },
    { "MaxGeneralEvents", TRANSLATABLE("Maksymalna liczba zdarzeń ogólnych") ": " },
    { "FiscalDocuments", TRANSLATABLE("Liczba dokumentów fiskalnych") ": " },
    { "MaxFiscalDocuments", TRANSLATABLE("Maksymalna liczba dokumentów fiskalnych") ": " },
    { "PublicKeyChanges", TRANSLATABLE("Liczba zmian klucza publicznego") ": " },
    { "ConcessionRateTableChanges", TRANSLATABLE("Liczba zmian tablicy stawek ulg") ": " },
    { "ConcessionGroupTableChanges", TRANSLATABLE("Liczba zmian tablicy grup ulg") ": " },
    { "ServiceInspections", TRANSLATABLE("Liczba przeglądów serwisowych") ": " },
    { "EventDataSize", TRANSLATABLE("Rozmiar danych zdarzeń") ": " },
    { "MaxEventDataSize", TRANSLATABLE("Maksymalny rozmiar danych zdarzeń") ": " },
    { "RegistrationNumber", TRANSLATABLE("Nr ewidencyjny") ": " },
};

// The count comes before its maximum here, the reverse of FiscalMemoryCounters; the order must not
// be aligned between the two.
constexpr TField FiscalMemory4Fields[] = {
    { "Records", TRANSLATABLE("Liczba zapisów") ": " },
    { "MaxRecords", TRANSLATABLE("Maksymalna liczba zapisów") ": " },
    { "ConcessionRateChanges", TRANSLATABLE("Liczba zmian stawek ulg") ": " },
    { "ConcessionGroupChanges", TRANSLATABLE("Liczba zmian grup ulg") ": " },
    { "ServiceInspections", TRANSLATABLE("Liczba przeglądów serwisowych") ": " },
    { "MaxServiceInspections", TRANSLATABLE("Maksymalna liczba przeglądów serwisowych") ": " },
    { "StoredDataSize", TRANSLATABLE("Rozmiar zapisanych danych") ": " },
    { "MaxStoredDataSize", TRANSLATABLE("Maksymalny rozmiar do zapisu") ": " },
};

constexpr TChoice ProducerKinds[] = {
    { 0, TRANSLATABLE("Standardowa drukarka fiskalna") },
    { 1, TRANSLATABLE("Obsługa funkcji aptecznych") },
    { 2, TRANSLATABLE("Obsługa funkcji bileterki") },
};

// The producer code is the last field and is taken separately, because it is shown as text and not
// as a bare number.
void TakeFiscalMemory4(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, FiscalMemory4Fields);
    TakeField(cursor, values, "ProducerKind");
}

QStringList FormatFiscalMemory4(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, FiscalMemory4Fields);
    const QString options = values.Value("ProducerKind");
    // The null fallback separates known from unknown codes: 1 shows the pharmacy text, while an
    // unlisted 7 is shown as the raw "7" behind the same label.
    if (const char* text = ChoiceText(ProducerKinds, DecimalOr(options, -1), nullptr))
        ShowText(lines, TRANSLATABLE("Opcje producenta") ": ", text);
    else
        AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": " + options);
    return lines;
}

// ---------------------------------------------------------------------------
// "20$I" and "2$I"

constexpr TField PowerVoltages[] = {
    { "SupplyMillivolts", TRANSLATABLE("Napięcie zasilacza [mV]") ": " },
    { "AccumulatorMillivolts", TRANSLATABLE("Napięcie akumulatora [mV]") ": " },
    { "BackupBatteryMillivolts", TRANSLATABLE("Napięcie baterii do podtrzymania RAM/zegara [mV]") ": " },
};
// Separate from the voltages because the two state fields stand between them in the answer.
constexpr TField PowerCharge[] = {
    { "AccumulatorCharge", TRANSLATABLE("Poziom naładowania akumulatora [%]") ": " },
};

// Codes outside this table are shown as a damaged accumulator, a meaning supplied by
// FormatPowerState and not by a row here.
constexpr TChoice AccumulatorStates[] = {
    { 0, TRANSLATABLE("całkiem rozładowany") },
    { 1, TRANSLATABLE("niski poziom naładowania") },
    { 2, TRANSLATABLE("naładowany i działa poprawnie") },
    { 3, TRANSLATABLE("ładowanie akumulatora") },
    { 4, TRANSLATABLE("napięcie akumulatora poza zakresem") },
};
// Holds just the two states that need attention; FormatPowerState reports the rest as a good
// battery.
constexpr TChoice BackupBatteryStates[] = {
    { 0, TRANSLATABLE("rozładowana / uszkodzona") },
    { 1, TRANSLATABLE("kwalifikuje się do naładowania") },
};

// The field compared as text: only "0" to "9" alone name a row.
int TextCode(const QString& field)
{
    // Accepts exactly one digit: "2" gives 2, while "02", " 2" and an empty field give -1 and so
    // lead to the caller's fallback text.
    return field.size() == 1 && field.at(0) >= u'0' && field.at(0) <= u'9' ? field.at(0).unicode() - u'0' : -1;
}

// Mode, three voltages, two states, charge: the answer's order, which FormatPowerState keeps for
// its lines.
void TakePowerState(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeField(cursor, values, "PowerMode");
    TakeFields(cursor, values, PowerVoltages);
    TakeField(cursor, values, "AccumulatorState");
    TakeField(cursor, values, "BackupBatteryState");
    TakeFields(cursor, values, PowerCharge);
}

QStringList FormatPowerState(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    // "0" means running on the accumulator; any other value is shown as mains supply.
    ShowText(lines, TRANSLATABLE("Tryb zasilania") ": ",
        values.Value("PowerMode") == u"0" ? TRANSLATABLE("praca na akumulatorze") : TRANSLATABLE("praca na zasilaczu"));
    ShowFields(lines, values, PowerVoltages);
    ShowText(lines, TRANSLATABLE("Stan akumulatora") ": ",
        ChoiceText(
            AccumulatorStates, TextCode(values.Value("AccumulatorState")), TRANSLATABLE("akumulator uszkodzony")));
    ShowText(lines, TRANSLATABLE("Status baterii podtrzymującej RAM / zegar") ": ",
        ChoiceText(
            BackupBatteryStates, TextCode(values.Value("BackupBatteryState")), TRANSLATABLE("stan baterii dobry")));
    ShowFields(lines, values, PowerCharge);
    return lines;
}

// Uses keys of its own for the voltages, distinct from those of PowerVoltages, and is shown
// through the plain field path.
constexpr TField PowerDetailFields[] = {
    { "PowerSupplyConnected", TRANSLATABLE("Podłączony zasilacz") ": " },
    { "SupplyVoltage", TRANSLATABLE("Napięcie zasilacza") ": " },
    { "AccumulatorVoltage", TRANSLATABLE("Napięcie akumulatora") ": " },
    { "BatteryVoltage", TRANSLATABLE("Napięcie bateryjki") ": " },
};

// ---------------------------------------------------------------------------
// "21$I"

void TakeDisplayType(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeField(cursor, values, "DisplayKinds");
}

QStringList FormatDisplayType(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    // An unreadable field becomes 0, that is no bits, so just the heading is shown.
    const int kinds = DecimalOr(values.Value("DisplayKinds"), 0);
    AddInfoLine(lines, QStringLiteral(TRANSLATABLE("Typ wyświetlacza:")));
    // 1000 is the printer's "unknown", not a set of bits.
    if (kinds == 1000) {
        AddInfoLine(lines, "  " TRANSLATABLE("Brak informacji"));
        // Returning here is needed: 1000 has bit 3 set (1000 & 15 is 8), so the loop below would
        // also list the additional network display.
        return lines;
    }
    // The position in the array is the bit number; the leading blanks indent the names under the
    // heading.
    const char* names[] = { "  " TRANSLATABLE("Wbudowany"), "  " TRANSLATABLE("Zewnętrzny"),
        "  " TRANSLATABLE("Sieciowy"), "  " TRANSLATABLE("Sieciowy (dodatkowy)") };
    // Several displays may be reported at once: 5 has bits 0 and 2 and lists the built-in and the
    // network one. Bits above 3 are ignored.
    for (int bit = 0; bit < 4; ++bit)
        if (kinds & (1 << bit))
            AddInfoLine(lines, QString::fromUtf8(names[bit]));
    return lines;
}

// ---------------------------------------------------------------------------
// "3$I" and "4$I"

constexpr TField PrintStateFields[] = {
    { "PrintingModuleVersion", TRANSLATABLE("Wersja modułu drukującego") ": " },
    { "LineCharCount", TRANSLATABLE("Maksymalna liczba znaków w linii") ": " },
    { "PaperWidth", TRANSLATABLE("Szerokość wydruku w [mm]") ": " },
};

// The three plain fields come first, then three codes that FormatPrintState turns into words.
void TakePrintState(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, PrintStateFields);
    TakeField(cursor, values, "FontType");
    TakeField(cursor, values, "CutterMode");
    TakeField(cursor, values, "PaperQuantity");
}

QStringList FormatPrintState(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, PrintStateFields);
    // Font and paper are both tested against "0" alone, so another or an empty value gives the
    // enlarged font and the paper level above critical.
    ShowText(lines, TRANSLATABLE("Czcionka") ": ",
        values.Value("FontType") == u"0" ? TRANSLATABLE("normalna") : TRANSLATABLE("powiększona"));
    const QString cutter = values.Value("CutterMode");
    // "2" is a partial and "1" a full cut; everything else, "0" and an empty field included, is
    // shown as switched off.
    ShowText(lines, TRANSLATABLE("Obcinacz papieru") ": ",
        cutter == u"2"       ? TRANSLATABLE("częściowe obcięcie")
            : cutter == u"1" ? TRANSLATABLE("pełne obcięcie")
                             : TRANSLATABLE("wyłączony"));
    ShowText(lines, TRANSLATABLE("Ilość papieru") ": ",
        values.Value("PaperQuantity") == u"0" ? TRANSLATABLE("poniżej poziomu krytycznego")
                                              : TRANSLATABLE("powyżej poziomu krytycznego"));
    return lines;
}

void TakeDrawerState(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeField(cursor, values, "DrawerState");
}

QStringList FormatDrawerState(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    const QString state = values.Value("DrawerState");
    // "0" is open and "1" is closed. Another value, or none, is shown as not supported, so an
    // empty answer does not pass for a closed drawer.
    ShowText(lines, TRANSLATABLE("Stan szuflady") ": ",
        state == u"0"       ? TRANSLATABLE("otwarta")
            : state == u"1" ? TRANSLATABLE("zamknięta")
                            : TRANSLATABLE("nie obsługiwane"));
    return lines;
}

// ---------------------------------------------------------------------------
// "5$I", "210#X", "6$I" and "50$I"

constexpr TField CacheFields[] = {
    { "TotalBytes", TRANSLATABLE("Rozmiar całkowity w bajtach") ": " },
    { "TotalLines", TRANSLATABLE("Rozmiar całkowity w liniach wydruku") ": " },
    { "CriticalBytes", TRANSLATABLE("Rozmiar krytyczny w bajtach") ": " },
    { "CriticalLines", TRANSLATABLE("Rozmiar krytyczny w liniach wydruku") ": " },
    { "UsedBytes", TRANSLATABLE("Rozmiar zajęty w bajtach") ": " },
    { "UsedLines", TRANSLATABLE("Rozmiar zajęty w liniach wydruku") ": " },
};

// The protected-memory fields are split into three arrays by delimiter: number and counters end
// with ";", the label between them ends with CR.
constexpr TField ProtectedMemoryNumber[] = {
    { "ProtectedMemoryNumber", TRANSLATABLE("Numer pamięci chronionej") ": " },
};
constexpr TField ProtectedMemoryLabel[] = {
    { "ProtectedMemoryLabel", TRANSLATABLE("Etykieta pamięci chronionej") ": " },
};
constexpr TField ProtectedMemoryCounters[] = {
    { "LastJPKID", TRANSLATABLE("Ostatni JPKID") ": " },
    { "FirstDailyReport", TRANSLATABLE("Pierwszy raport dobowy w pamięci chronionej") ": " },
    { "FreeSpace", TRANSLATABLE("Ilość wolnego miejsca w pamięci") ": " },
    { "Capacity", TRANSLATABLE("Pojemność pamięci") ": " },
};

// For "3;ABC", CR, "120;45;" the number is "3", the label "ABC", and the counters start with "120"
// and "45". Since the label is read up to CR, it may itself contain ";".
void TakeProtectedMemory(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    const QString semicolon = QStringLiteral(";");
    TakeFields(cursor, values, ProtectedMemoryNumber, semicolon);
    TakeFields(cursor, values, ProtectedMemoryLabel);
    TakeFields(cursor, values, ProtectedMemoryCounters, semicolon);
}

// The lines follow the reading order; the split into three arrays matters for the delimiters and
// not for the display.
QStringList FormatProtectedMemory(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, ProtectedMemoryNumber);
    ShowFields(lines, values, ProtectedMemoryLabel);
    ShowFields(lines, values, ProtectedMemoryCounters);
    return lines;
}

constexpr TField GoodsDatabaseFields[] = {
    { "Articles", TRANSLATABLE("Ilość towarów w bazie") ": " },
};

constexpr TField PortKindFields[] = {
    { "PortKind", TRANSLATABLE("Rodzaj portu") ": " },
};

// ---------------------------------------------------------------------------
// "51$I"

constexpr TField ProducerNumbers[] = {
    { "UniqueNumber", TRANSLATABLE("Numer unikatowy") ": " },
    { "FactoryNumber", TRANSLATABLE("Numer fabryczny") ": " },
};
constexpr TField ProducerAddresses[] = {
    { "MACAddress", TRANSLATABLE("Adres MAC") ": " },
    { "CPDServerAddress", TRANSLATABLE("Adres serwera CPD") ": " },
};

void TakeProducerOptions(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeFields(cursor, values, ProducerNumbers);
    // Ends with "/" and not CR. Read with the default delimiter, it would swallow the text up to
    // the next CR and shift both addresses.
    TakeField(cursor, values, "ProducerOptions", QStringLiteral("/"));
    TakeFields(cursor, values, ProducerAddresses);
}

QStringList FormatProducerOptions(const TDeviceInfoAnswer& values)
{
    QStringList lines;
    ShowFields(lines, values, ProducerNumbers);
    // Goes through the same public accessor that callers use, so an unreadable field counts as 0
    // and the four options below all show as absent.
    const int options = ProducerOptions(values);
    AddInfoLine(lines, TRANSLATABLE("Opcje producenta") ": ");
    // Indexed by bit number, so a new label must go to the position of its bit and the loop limit
    // must grow with it.
    const char* labels[] = { "    " TRANSLATABLE("Obsługa funkcji aptecznych") ": ",
        "    " TRANSLATABLE("Obsługa funkcji bileterki") ": ", "    " TRANSLATABLE("1830 raportów dobowych") ": ",
        "    " TRANSLATABLE("Obsługa szerokości głowicy 3\"") ": " };
    // Unlike the display types, a cleared bit gets a line too: 5 shows yes, no, yes, no.
    for (int bit = 0; bit < 4; ++bit)
        AddInfoLine(lines, QString::fromUtf8(labels[bit]) + YesNoText(options & (1 << bit)));
    ShowFields(lines, values, ProducerAddresses);
    return lines;
}

// ---------------------------------------------------------------------------
// "11$I"

constexpr TChoice FiscalStates[] = {
    { 0, TRANSLATABLE("Niefiskalna") },
    { 1, TRANSLATABLE("Fiskalna") },
    { 2, TRANSLATABLE("Tryb \"tylko odczyt\"") },
};
// The codes jump from 6 to 10, which is why rows are found by value and not by position.
constexpr TChoice DeviceTypes[] = {
    { 0, TRANSLATABLE("Ogólne") },
    { 1, TRANSLATABLE("Taksówkowe") },
    { 2, TRANSLATABLE("Apteczne") },
    { 3, TRANSLATABLE("Biletowe") },
    { 4, TRANSLATABLE("Gastronomiczne") },
    { 5, TRANSLATABLE("Do automatów") },
    { 6, TRANSLATABLE("Wolnocłowe") },
    { 10, TRANSLATABLE("Do automatów biletowych") },
};
constexpr TChoice ReceiptNumberings[] = {
    { 0, TRANSLATABLE("Globalny") },
    { 1, TRANSLATABLE("Dobowy") },
};
constexpr TChoice Ownerships[] = {
    { 0, TRANSLATABLE("Własna") },
    { 1, TRANSLATABLE("Dzierżawiona") },
    { 2, TRANSLATABLE("Leasing") },
    { 3, TRANSLATABLE("Wynajem") },
    { 4, TRANSLATABLE("Inny") },
};

// Follows the status field in the answer, and the three remaining codes come after it.
constexpr TField FiscalizationFields[] = {
    { "FiscalizationDate", TRANSLATABLE("Data fiskalizacji") ": " },
    { "TaxNumber", TRANSLATABLE("Numer NIP") ": " },
    { "RegistrationNumber", TRANSLATABLE("Numer ewidencyjny") ": " },
    { "ProtectedMemoryId", TRANSLATABLE("Identyfikator pamięci chronionej") ": " },
};

// Five of these eight fields are not shown as received together: the status opens the answer and
// the device type, receipt numbering and ownership close it.
void TakeFiscalization(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    TakeField(cursor, values, "FiscalState");
    TakeFields(cursor, values, FiscalizationFields);
    TakeField(cursor, values, "DeviceType");
    TakeField(cursor, values, "ReceiptNumbering");
    TakeField(cursor, values, "Ownership");
}

QStringList FormatFiscalization(const TDeviceInfoAnswer& values)
{
    // Shared by the four coded fields: an unreadable field becomes -1, which no table lists, and
    // so reads "Nieznany" just like an unknown code.
    const auto choice = [&values](const char* key, std::span<const TChoice> choices) {
        return ChoiceText(choices, DecimalOr(values.Value(key), -1), TRANSLATABLE("Nieznany"));
    };
    QStringList lines;
    ShowText(lines, TRANSLATABLE("Status") ": ", choice("FiscalState", FiscalStates));
    ShowFields(lines, values, FiscalizationFields);
    ShowText(lines, TRANSLATABLE("Typ urządzenia") ": ", choice("DeviceType", DeviceTypes));
    ShowText(lines, TRANSLATABLE("Typ numeracji paragonów") ": ", choice("ReceiptNumbering", ReceiptNumberings));
    ShowText(lines, TRANSLATABLE("Typ własności") ": ", choice("Ownership", Ownerships));
    return lines;
}

// ---------------------------------------------------------------------------
// "52$I"

void TakeFeatures(TReadCursor& cursor, TDeviceInfoAnswer& values)
{
    // Taken by hand and not with TakeField, because the text must be cleaned before it is stored.
    QString field = cursor.TakeTo(CR);
    // The frame end may come along with the last field.
    field.remove(QStringLiteral("\x1b\\"));
    values.Add(QStringLiteral("Features"), field);
}

QStringList FormatFeatures(const TDeviceInfoAnswer& values)
{
    // Control characters are trimmed first, so that they do not spoil the sign test or the
    // hexadecimal conversion.
    const QString digits = TextFields::TrimControls(values.Value("Features"));
    qint64 bits = 0;
    QStringList lines;
    // A bit field has no sign: a "-" would turn "-1" into every feature.
    if (!digits.startsWith(QLatin1Char('-')) && TConverter::TryHexToInt(digits, bits)) {
        // The position of an entry is its bit number, so entries may be appended but not
        // reordered. One entry can hold several lines: bit 1 gives a heading and two indented
        // ones.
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
        // Hexadecimal "12" sets bits 1 and 4 and gives the three mixed-mode lines and the
        // e-receipt line. The work is done on unsigned 64-bit values, and bits beyond the table
        // are skipped without a trace.
        for (int bit = 0; bit < int(std::size(features)); ++bit)
            if (quint64(bits) & (quint64(1) << bit))
                for (const char* line : features[bit])
                    AddInfoLine(lines, QString::fromUtf8(line));
    }
    // Covers a zero value, a text that is not hexadecimal, a leading "-", and a value whose set
    // bits are all beyond the table.
    if (lines.isEmpty())
        AddInfoLine(lines, QStringLiteral(TRANSLATABLE("(brak zgłoszonych funkcjonalności)")));
    return lines;
}

// One kind of information: what the user picks it by, its request, the
// marker its answer begins after, and either the plain fields it shows each
// after its label or its own reading and lines.
struct TDeviceInfoRow
{
    const char* Caption;
    // Sent exactly as written here; the ignored parameter is not put in front of it.
    const char* Request;
    // Differs from the request, mostly just by an upper-case last letter, but "210#s" is answered
    // with "210#X".
    const char* Marker;
    // Used for reading when Take is null and for showing when Format is null; the rows that have
    // both functions leave it empty.
    std::span<const TField> Fields;
    // Take and Format are set or left null together. A row with one of them alone would mix its
    // own keys with the empty field list.
    void (*Take)(TReadCursor& cursor, TDeviceInfoAnswer& values);
    QStringList (*Format)(const TDeviceInfoAnswer& values);
};

// clang-format off
constexpr std::array<TDeviceInfoRow, dikCount> DeviceInfoTable{{
    {TRANSLATABLE("Ogólne"),                                                      "0$i",   "0$I",   {}, TakeGeneral,         FormatGeneral},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 1)"),                "1$i",   "1$I",   {}, TakeFiscalMemory1,   FormatFiscalMemory1},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 2)"),                "10$i",  "10$I",  {}, TakeFiscalMemory2,   FormatFiscalMemory2},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 3)"),                "7$i",   "7$I",   FiscalMemory3Fields, nullptr, nullptr},
    {TRANSLATABLE("Szczegółowe dla pamięci fiskalnej (wersja 4)"),                "8$i",   "8$I",   {}, TakeFiscalMemory4,   FormatFiscalMemory4},
    {TRANSLATABLE("Stan akumulatora i zasilania"),                                "20$i",  "20$I",  {}, TakePowerState,      FormatPowerState},
    {TRANSLATABLE("Szczegóły dotyczące stanu zasilania, akumulatora i baterii"), "2$i",   "2$I",   PowerDetailFields, nullptr, nullptr},
    {TRANSLATABLE("Typ wyświetlacza"),                                            "21$i",  "21$I",  {}, TakeDisplayType,     FormatDisplayType},
    {TRANSLATABLE("Stan wydruku"),                                                "3$i",   "3$I",   {}, TakePrintState,      FormatPrintState},
    {TRANSLATABLE("Stan szuflady"),                                               "4$i",   "4$I",   {}, TakeDrawerState,     FormatDrawerState},
    {TRANSLATABLE("Stan pamięci podręcznej"),                                     "5$i",   "5$I",   CacheFields, nullptr, nullptr},
    {TRANSLATABLE("Stan pamięci chronionej"),                                     "210#s", "210#X", {}, TakeProtectedMemory, FormatProtectedMemory},
    {TRANSLATABLE("Stan bazy towarów"),                                           "6$i",   "6$I",   GoodsDatabaseFields, nullptr, nullptr},
    {TRANSLATABLE("Rodzaj portu komunikacyjnego"),                                "50$i",  "50$I",  PortKindFields, nullptr, nullptr},
    {TRANSLATABLE("Opcje producenta"),                                            "51$i",  "51$I",  {}, TakeProducerOptions, FormatProducerOptions},
    {TRANSLATABLE("Parametry fiskalizacji"),                                      "11$i",  "11$I",  {}, TakeFiscalization,   FormatFiscalization},
    {TRANSLATABLE("Obsługiwane funkcjonalności"),                                 "52$i",  "52$I",  {}, TakeFeatures,        FormatFeatures},
}};
// clang-format on

// The marker is not needed: without it every field reads empty and the
// labels still show.
TDeviceInfoAnswer ParseKind(const TDeviceInfoRow& row, const QString& answer)
{
    TDeviceInfoAnswer values;
    TReadCursor cursor;
    cursor.Init(answer);
    // The outcome is recorded in Answered, so a caller of ParseDeviceInfoAnswer can tell a missing
    // marker from an answer with empty fields.
    values.Answered = cursor.SkipTo(QString::fromLatin1(row.Marker));
    if (row.Take)
        row.Take(cursor, values);
    else
        TakeFields(cursor, values, row.Fields);
    return values;
}

QStringList FormatKind(const TDeviceInfoRow& row, const TDeviceInfoAnswer& values)
{
    // Must make the same choice as ParseKind, since a Format function looks for the keys its own
    // Take has stored.
    if (row.Format)
        return row.Format(values);
    QStringList lines;
    ShowFields(lines, values, row.Fields);
    return lines;
}

} // namespace

TReadComboSpec BuildDeviceInfoReadSpec()
{
    TReadComboSpec spec;
    spec.ComboLabel = QStringLiteral(TRANSLATABLE("Rodzaj informacji"));
    // Variants are appended in table order, so the index in the list equals the kind number that
    // ParseDeviceInfoAnswer accepts.
    for (const TDeviceInfoRow& row : DeviceInfoTable) {
        TReadVariant variant;
        variant.Caption = QString::fromUtf8(row.Caption);
        variant.Request = row.Request;
        // Check digits are requested in both directions, for the request and for the response, and
        // for all kinds alike.
        variant.RequestHasCRC = true;
        variant.ResponseHasCRC = true;
        variant.PrefixIgnoredParameter = false;
        // The rows are static: the parser may keep a reference to its own.
        variant.Parse = [&row](const QString& answer) { return FormatKind(row, ParseKind(row, answer)); };
        spec.Variants.append(variant);
    }
    return spec;
}

TDeviceInfoAnswer ParseDeviceInfoAnswer(int kind, const QString& answer)
{
    // Guards the table access below. A kind outside the table yields a default answer and does not
    // raise.
    if (kind < 0 || kind >= dikCount)
        return {};
    return ParseKind(DeviceInfoTable[size_t(kind)], answer);
}

int ProducerOptions(const TDeviceInfoAnswer& values)
{
    // Absent or unreadable options count as 0, which means that no option bit is set.
    return DecimalOr(values.Value("ProducerOptions"), 0);
}

void AddInfoLine(QStringList& lines, const QString& text)
{
    // The formatted lines of all kinds pass through here, so this is the one place where they are
    // translated; callers hand over the Polish text with its value already attached.
    lines.append(Protocol::Translation::TranslateLine(text));
}

QString YesNoText(bool flag)
{
    // Returns the Polish word untranslated; it becomes part of a line that AddInfoLine translates
    // as a whole.
    return flag ? QStringLiteral(TRANSLATABLE("Tak")) : QStringLiteral(TRANSLATABLE("Nie"));
}

} // namespace Protocol::Commands::DeviceInfo
