/*
 * Pins the printer's parameter table and the functions that build commands, option texts and
 * defaults around it. Rows are found by their Index through Row, since the numbering has gaps.
 * Settings travel as alternating index and value lines after the ^c marker:
 * BuildWriteSettingsCommand writes them, ParseSettingsAnswer reads them back, and
 * MaskSecretSettings hides password values in either direction. Parsed settings then go into a
 * TCodePrintParams through ApplyCodePrintSettings, on top of the values already there. The code
 * page passed to writer and parser must be the same, or Polish letters change on the way.
 */
#include "Protocol.Commands.PrinterSettings.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace Protocol::Commands::PrinterSettings;

namespace {

// Searches by Index, because position and number part ways after the first gap: row 111 is not at
// position 111. A missing row records a failure and returns an empty parameter, so the calling
// test goes on with its other rows.
TPrinterParam Row(int index)
{
    for (const TPrinterParam& param : GetPrinterParams())
        if (param.Index == index)
            return param;
    ADD_FAILURE() << "no row " << index;
    return {};
}

// Both ends of a pair are included, so { 29, 30 } adds two numbers and { 9, 9 } adds one.
QSet<int> Ranges(std::initializer_list<std::pair<int, int>> ranges)
{
    QSet<int> set;
    for (const auto& [first, last] : ranges)
        for (int i = first; i <= last; ++i)
            set.insert(i);
    return set;
}

} // namespace

TEST(PrinterParamTable, HoldsEveryNumberFrom0To372ExceptFiveInAscendingOrder)
{
    const QList<TPrinterParam> params = GetPrinterParams();
    // 0 to 372 makes 373 numbers, and the five gaps leave 368. Comparing whole lists below also
    // catches duplicates and rows out of order.
    ASSERT_EQ(params.size(), 368);
    QList<int> expected;
    for (int i = 0; i <= 372; ++i)
        if (i != 109 && i != 110 && i != 148 && i != 149 && i != 212)
            expected.append(i);
    QList<int> indexes;
    for (const TPrinterParam& param : params)
        indexes.append(param.Index);
    EXPECT_EQ(indexes, expected);
}

TEST(PrinterParamTable, KindsFollowTheListedRows)
{
    const QSet<int> edits = Ranges({ { 0, 1 }, { 9, 9 }, { 29, 30 }, { 32, 33 }, { 39, 39 }, { 48, 57 }, { 59, 62 },
        { 67, 67 }, { 75, 75 }, { 81, 82 }, { 85, 85 }, { 87, 88 }, { 95, 95 }, { 103, 103 }, { 105, 105 },
        { 108, 108 }, { 111, 112 }, { 127, 128 }, { 135, 135 }, { 137, 137 }, { 139, 139 }, { 143, 144 }, { 152, 152 },
        { 154, 156 }, { 158, 159 }, { 161, 161 }, { 163, 167 }, { 169, 169 }, { 199, 199 }, { 206, 211 }, { 214, 216 },
        { 221, 221 }, { 224, 224 }, { 236, 244 }, { 254, 262 }, { 264, 276 }, { 278, 278 }, { 284, 284 }, { 287, 291 },
        { 296, 297 }, { 301, 302 }, { 306, 307 }, { 311, 312 }, { 314, 314 }, { 318, 320 }, { 327, 330 }, { 332, 333 },
        { 336, 336 }, { 346, 346 }, { 348, 348 }, { 351, 351 }, { 356, 356 }, { 362, 363 }, { 366, 366 } });
    const QSet<int> bitmasks { 141, 222, 321 };
    const QSet<int> ssids = Ranges({ { 151, 151 }, { 227, 235 } });
    // Indexed by the kind itself, so the enumerators must stay within 0 to 4; a further kind needs
    // a larger array.
    int counts[5] = {};
    for (const TPrinterParam& param : GetPrinterParams()) {
        ++counts[param.Kind];
        // Combo is what remains when no set holds the number, so a new row of another kind must be
        // added to its set. The totals below add up to the 368 rows: 131 + 224 + 3 + 10.
        const TPrinterParamKind expected = edits.contains(param.Index) ? pkEdit
            : bitmasks.contains(param.Index)                           ? pkBitmask
            : ssids.contains(param.Index)                              ? pkWlanSsid
                                                                       : pkCombo;
        EXPECT_EQ(param.Kind, expected) << param.Index;
    }
    EXPECT_EQ(counts[pkEdit], 131);
    EXPECT_EQ(counts[pkCombo], 224);
    EXPECT_EQ(counts[pkBitmask], 3);
    EXPECT_EQ(counts[pkWlanSsid], 10);
    EXPECT_EQ(counts[pkUnsupported], 0);
}

TEST(PrinterParamTable, RowsGivenInFullMatch)
{
    struct TCase
    {
        int Index;
        TPrinterParamKind Kind;
        const char* Name;
        QStringList Items;
        const char* Hint;
        const char* Default;
    };
    // Texts are compared exactly, including their dashes: row 34 uses a long dash in "0 – Zwykła"
    // and row 41 a hyphen in "0 - Niski (L 7%)". This matters because ValueOfItemText looks
    // options up by their full text.
    const TCase cases[] = {
        { 0, pkEdit, "Autowyłączanie", {},
            "Czas od 0 s do 999 s, po jakim bezczynne urządzenie automatycznie wyłączy się", "999" },
        { 2, pkCombo, "Kontrast wydruku", { "0 (minimalny)", "1", "2", "3", "4", "5", "6", "7", "8", "9 (maksymalny)" },
            "", "9" },
        { 5, pkCombo, "Protokół komunikacyjny", { "0 – ORVANTA zgodny", "1 – ORVANTA", "2 – XML", "3 – ELZAB STX" }, "",
            "0" },
        { 29, pkEdit, "Kalibracja zegara drukarki", {}, "Od -36000 do 36000 (tylko Kadrel)", "0" },
        { 32, pkEdit, "Wysokość kodu kreskowego w paragonie", {}, "Od 0 do 255. Wartość domyślna - 40", "40" },
        { 33, pkEdit, "Wysokość pozostałych kodów kreskowych", {}, "Od 0 do 255. Wartość domyślna - 100", "100" },
        { 34, pkCombo, "Typ czcionki na wydrukach", { "0 – Zwykła", "1 – Cienka" }, "", "0" },
        { 39, pkEdit, "Skala QRCode", {}, "", "4" },
        { 40, pkCombo, "Wersja QRCode",
            { "0 – Automatyczna", "1 - 21x21", "2 - 25x25", "3 - 29x29", "4 - 33x33", "5 - 37x37", "6 - 41x41",
                "7 - 45x45", "8 - 49x49", "9 - 53x53" },
            "", "0" },
        { 41, pkCombo, "Poziom korekcji błędów QRCode (ECL)",
            { "0 - Niski (L 7%)", "1 - Średni (M 15%)", "2 - Wysoki (Q 25%)", "3 - Bardzo wysoki (H 30%)" }, "", "3" },
        { 91, pkCombo, "Wejściowa strona kodowa dla połączenia PC",
            { "0 – Mazovia", "1 – Windows 1250", "2 – ISO 8859-2", "3 – CP852" }, "", "0" },
        { 141, pkBitmask, "Opcje wydruku nagłówka graficznego",
            { "1 - na paragonie", "2 - na fakturze", "4 - na pozostałych" }, "", "7" },
        { 151, pkWlanSsid, "SSID WLAN", {}, "", "" },
        { 227, pkWlanSsid, "WLAN Konfiguracja 2 - SSID", {}, "WLAN Konfiguracja 2 – SSID (tekst do 32 znaków)", "" },
    };
    for (const TCase& c : cases) {
        const TPrinterParam param = Row(c.Index);
        EXPECT_EQ(param.Kind, c.Kind) << c.Index;
        EXPECT_EQ(param.Name, QString::fromUtf8(c.Name)) << c.Index;
        EXPECT_EQ(param.Items, c.Items) << c.Index;
        EXPECT_EQ(param.Hint, QString::fromUtf8(c.Hint)) << c.Index;
        EXPECT_EQ(param.DefaultValue, QString::fromUtf8(c.Default)) << c.Index;
    }
}

TEST(PrinterParamTable, SampleNamesMatch)
{
    const std::pair<int, const char*> names[] = {
        { 10, "Format odsyłanego numeru unikatowego (X – litery, # -cyfry)" },
        { 81, "Wydruk przeliczenia – nazwa waluty" },
        { 108, "Aktualny adres IP" },
        { 111, "Identyfikator właściciela" },
        { 147, "Blokada przypadkowego wejścia do menu" },
        { 150, "WLAN" },
        { 211, "Serwer DNS 3" },
        { 213, "Tryb DNS dla WLAN" },
        { 253, "WLAN Konfiguracja 10 – Rodzaj szyfrowania" },
        { 282, "Wydruki na papierze (nie dotyczy paragonów, sterowanych niezależnie)" },
        { 337, "Zarządzanie opcją 335: \"Zezwalaj na sieć 2G w modemie\"" },
        { 372, "Wyświetlanie numeru skróconego" },
    };
    for (const auto& [index, name] : names)
        EXPECT_EQ(Row(index).Name, QString::fromUtf8(name)) << index;
}

TEST(PrinterParamTable, CodePageRowsShareTheOptionsOfRow91)
{
    const QStringList options = Row(91).Items;
    for (int index : { 92, 93, 94, 193, 194, 195, 196 })
        EXPECT_EQ(Row(index).Items, options) << index;
}

TEST(PrinterParamTable, ReservedAndPasswordRowsHaveTheirDefaults)
{
    // These numbers are kept as combos without name or options, so the numbering stays complete
    // and a default of 0 is still available.
    for (int index : { 78, 79, 83, 86, 89, 90 }) {
        const TPrinterParam param = Row(index);
        EXPECT_EQ(param.Kind, pkCombo) << index;
        EXPECT_TRUE(param.Name.isEmpty()) << index;
        EXPECT_TRUE(param.Items.isEmpty()) << index;
        EXPECT_EQ(param.DefaultValue, "0") << index;
    }
    // An empty default means there is no value to offer for these password rows. Rows 135 and 137
    // are secrets too, but they do have a default, 0.
    for (int index : { 75, 152, 164, 209, 236, 240, 244 })
        EXPECT_TRUE(Row(index).DefaultValue.isEmpty()) << index;
    EXPECT_EQ(Row(135).DefaultValue, "0");
    EXPECT_EQ(Row(137).DefaultValue, "0");
    EXPECT_FALSE(Row(135).Hint.isEmpty());
}

TEST(PrinterParamTable, PasswordAndPinRowsAreSecrets)
{
    // The walk follows the table, so the list comes out ascending and must match exactly. A new
    // password or PIN row has to be known to IsSecretParam and added here as well.
    QList<int> secrets;
    for (const TPrinterParam& param : GetPrinterParams())
        if (IsSecretParam(param.Index))
            secrets << param.Index;
    EXPECT_EQ(
        secrets, QList<int>({ 75, 135, 137, 152, 159, 164, 165, 209, 236, 237, 238, 239, 240, 241, 242, 243, 244 }));
    for (const int index : secrets) {
        const QString name = Row(index).Name;
        EXPECT_TRUE(name.contains("Hasło") || name.contains("PIN")) << index;
    }
}

// The secret values of a write command and of a read answer, as a payload
// or as a frame, become "***"; everything else stays byte for byte.
TEST(PrinterSettingsCommands, SecretValuesAreMasked)
{
    // Lines after ^c are taken in pairs, and a value is hidden when the index before it is secret.
    // In the first case 152 and 165 lose their values while 41 keeps its 3. The mask is three
    // asterisks whatever the length, so Haslo1 and 1234 look alike.
    const struct
    {
        const char* name;
        QByteArray data;
        QByteArray masked;
    } cases[] = {
        { "write command", "3^c152\rHaslo1\r41\r3\r165\r1234\r", "3^c152\r***\r41\r3\r165\r***\r" },
        { "read answer in a frame", "\x1BP^c151\rSklep\r152\rHaslo1\rA7\x1B\\",
            "\x1BP^c151\rSklep\r152\r***\rA7\x1B\\" },
        { "CR LF lines", "^c165\r\n1234\r\n0\r\n5\r\n", "^c165\r\n***\r\n0\r\n5\r\n" },
        { "last value without its line end", "^c0\r9\r244\rabc", "^c0\r9\r244\r***" },
        { "an index in the value column is only a value", "^c0\r152\r1\r2\r", "^c0\r152\r1\r2\r" },
        { "empty secret stays empty", "^c75\r\r76\r1\r", "^c75\r\r76\r1\r" },
        { "no parameters", "#v1.00\r152\rabc\r", "#v1.00\r152\rabc\r" },
        { "a read request", "0;1^c152/165/", "0;1^c152/165/" },
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since the byte arrays alone are hard to tell apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaskSecretSettings(c.data), c.masked);
    }
}

TEST(PrinterParamTable, EditAndSsidRowsHaveNoOptions)
{
    // Options belong to list and bit-set rows only.
    for (const TPrinterParam& param : GetPrinterParams())
        if (param.Kind == pkEdit || param.Kind == pkWlanSsid) {
            EXPECT_TRUE(param.Items.isEmpty()) << param.Index;
        }
}

TEST(PrinterSettingsCommands, ReadRequests)
{
    EXPECT_EQ(BuildReadAllSettingsRequest(), "^c");
    EXPECT_EQ(BuildReadSettingsRangeRequest(91, 94), "0;1^c91/94/");
    // The bounds are sent in the order given; 40 and 32 are neither swapped nor rejected.
    EXPECT_EQ(BuildReadSettingsRangeRequest(40, 32), "0;1^c40/32/");
}

TEST(PrinterSettingsCommands, WriteCommand)
{
    // The number before ^c is the count of settings, not of lines: two pairs make four lines but
    // give 2^c. An empty list still yields a command, with count 0.
    EXPECT_EQ(BuildWriteSettingsCommand({ { 91, "1" }, { 92, "1" } }, Mazovia), "2^c91\r1\r92\r1\r");
    EXPECT_EQ(BuildWriteSettingsCommand({}, Mazovia), "0^c");
    // A network name with Polish letters goes out in the printer's code page.
    EXPECT_EQ(BuildWriteSettingsCommand({ { 151, "Łódź" } }, Mazovia), "1^c151\r\x9C\xA2\x64\xA6\r");
    // A line end in a value would write its rest as further settings; a lone
    // ESC could start a frame inside the printer; no control character goes.
    for (const char* value : { "1\r92", "ab\ncd", "\r", "\x1B", "Siec\x1BP1^c", "a\tb", "\x7F", "\x01" }) {
        // Written with try and catch rather than EXPECT_THROW because the message is checked too.
        // It must name 151, the setting with the bad value, and not the valid 91 before it. FAIL
        // leaves the whole test at the first value that is accepted.
        try {
            BuildWriteSettingsCommand({ { 91, "1" }, { 151, value } }, Mazovia);
            FAIL() << "accepted " << value;
        } catch (const EPrinterSettingInvalid& e) {
            EXPECT_EQ(
                e.Message(), "Wartość parametru 151 zawiera niedozwolony znak sterujący. Nic nie zostało wysłane.");
        }
    }
    // U+009B is a control character above the ASCII range, so a check for codes below 0x20 and
    // 0x7F alone would let it through.
    EXPECT_THROW(BuildWriteSettingsCommand({ { 151, QString(QChar(0x9B)) } }, Mazovia), EPrinterSettingInvalid);
}

TEST(PrinterSettingsCommands, ParseAnswer)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        QList<std::pair<int, QString>> Expected;
    };
    // An index without a value line is dropped, but a last value without its line end counts. CR
    // LF is one line end while CR CR is two, which gives 63 an empty value. An index that is not a
    // plain 32-bit number becomes -1, even " 5" with its leading space, and its value is kept so
    // that the following pairs stay aligned.
    const TCase cases[] = {
        { "unpaired last line dropped", "^c39\r6\r40\r", { { 39, "6" } } },
        { "LF ends lines like CR LF", "^c39\n6\n40\n2\n", { { 39, "6" }, { 40, "2" } } },
        { "CR LF", "^c39\r\n6\r\n40\r\n2\r\n", { { 39, "6" }, { 40, "2" } } },
        { "last value without line end", "^c39\r6", { { 39, "6" } } },
        { "text before the marker ignored", "12;0^c33\r100\r", { { 33, "100" } } },
        { "index no number", "^cabc\r1\r 5\r2\r", { { -1, "1" }, { -1, "2" } } },
        { "values kept as received", "^c161\r host \r63\r\r", { { 161, " host " }, { 63, "" } } },
        { "no marker", "39\r6\r", {} },
        { "marker only", "^c", {} },
        { "empty", "", {} },
        { "index out of 32 bits", "^c99999999999\r1\r", { { -1, "1" } } },
    };
    for (const TCase& c : cases) {
        // Plain pairs let EXPECT_EQ compare the lists without an equality operator on
        // TPrinterSetting.
        QList<std::pair<int, QString>> got;
        for (const TPrinterSetting& setting : ParseSettingsAnswer(c.Answer, Mazovia))
            got.append({ setting.Index, setting.Value });
        EXPECT_EQ(got, c.Expected) << c.Name;
    }
}

TEST(PrinterSettingsCommands, ParseAnswerDecodesValues)
{
    // The bytes are Ł, ó, d and ź in Mazovia. The d is written as \x64 because a plain d after
    // \xA2 would be read as one more hex digit.
    const QList<TPrinterSetting> settings = ParseSettingsAnswer("^c151\r\x9C\xA2\x64\xA6\r", Mazovia);
    ASSERT_EQ(settings.size(), 1);
    EXPECT_EQ(settings.at(0).Value, "Łódź");
}

TEST(PrinterSettingsOptions, ItemTextOf)
{
    const TPrinterParam row41 = Row(41);
    // The value is the position in Items. Row 41 has four options, so 0 to 3 give a text while 4
    // and -1 give an empty one, as does row 3, which has no options to show.
    EXPECT_EQ(ItemTextOf(row41, 3), "3 - Bardzo wysoki (H 30%)");
    EXPECT_EQ(ItemTextOf(row41, 0), "0 - Niski (L 7%)");
    EXPECT_EQ(ItemTextOf(row41, 4), "");
    EXPECT_EQ(ItemTextOf(row41, -1), "");
    EXPECT_EQ(ItemTextOf(Row(3), 0), "");
}

TEST(PrinterSettingsOptions, ValueOfItemText)
{
    // This is the way back from ItemTextOf: the full option text gives its number as a string,
    // ready to be written as a setting.
    EXPECT_EQ(ValueOfItemText(Row(34), "1 – Cienka"), "1");
    // Case matters, and an unknown text gives the row's default.
    EXPECT_EQ(ValueOfItemText(Row(34), "1 – cienka"), "0");
    EXPECT_EQ(ValueOfItemText(Row(34), "Gruba"), "0");
    EXPECT_EQ(ValueOfItemText(Row(41), "3 - Bardzo wysoki (H 30%)"), "3");
    // A combo whose options are not known keeps the number it was given.
    EXPECT_EQ(ValueOfItemText(Row(3), "1"), "1");
    EXPECT_EQ(ValueOfItemText(Row(78), "2"), "2");
    EXPECT_EQ(ValueOfItemText(Row(3), "tak"), "");
    // A text that is no number cannot be kept, so the row's default is used: 0 for row 78.
    EXPECT_EQ(ValueOfItemText(Row(78), "tak"), "0");
}

TEST(PrinterSettingsOptions, BitmaskText)
{
    const TPrinterParam row141 = Row(141);
    // Each option stands for one bit, and the texts of the set bits are joined in table order: 5
    // is 1 + 4, so the invoice option is left out. 8 matches no option, and -1 has all bits set,
    // so it lists all three.
    EXPECT_EQ(BitmaskText(row141, 5), "1 - na paragonie, 4 - na pozostałych");
    EXPECT_EQ(BitmaskText(row141, 7), "1 - na paragonie, 2 - na fakturze, 4 - na pozostałych");
    EXPECT_EQ(BitmaskText(row141, 0), "");
    EXPECT_EQ(BitmaskText(row141, 8), "");
    EXPECT_EQ(BitmaskText(row141, -1), "1 - na paragonie, 2 - na fakturze, 4 - na pozostałych");
}

TEST(PrinterSettingsDefaults, GetParamDefaultInt)
{
    // The second argument is returned when there is no usable number: 109 is a gap, 151 has an
    // empty default, and -1 and 373 lie outside the table. Row 78 has a real default of 0, which
    // must not be mistaken for a missing one.
    EXPECT_EQ(GetParamDefaultInt(109, 17), 17);
    EXPECT_EQ(GetParamDefaultInt(78, 17), 0);
    EXPECT_EQ(GetParamDefaultInt(0, 17), 999);
    EXPECT_EQ(GetParamDefaultInt(151, 17), 17);
    EXPECT_EQ(GetParamDefaultInt(-1, 17), 17);
    EXPECT_EQ(GetParamDefaultInt(373, 17), 17);
}

TEST(PrinterSettingsDefaults, CodePrintParams)
{
    // The range 32 to 41 spans all the rows that fill TCodePrintParams, so one range request can
    // fetch them together.
    EXPECT_EQ(CodePrintParamsFirstIndex(), 32);
    EXPECT_EQ(CodePrintParamsLastIndex(), 41);
    // These repeat the table's defaults: rows 39, 40, 41 and 33 give 4, 0, 3 and 100, and row 34
    // gives the normal font. A change to one of those rows has to be matched here.
    const TCodePrintParams params = DefaultCodePrintParams();
    EXPECT_EQ(params.QRScale, 4);
    EXPECT_EQ(params.QRVersion, 0);
    EXPECT_EQ(params.QRErrorLevel, 3);
    EXPECT_EQ(params.BarcodeHeight, 100);
    EXPECT_FALSE(params.ThinFont);
}

TEST(PrinterSettingsDefaults, ApplyCodePrintSettings)
{
    TCodePrintParams params = DefaultCodePrintParams();
    // Values are trimmed here, as ParseSettingsAnswer leaves spaces in place, so " 1 " and "\t1"
    // count as 1. "abc" leaves QRScale at its 4, and the order of the settings does not matter.
    ApplyCodePrintSettings(
        { { 34, " 1 " }, { 39, "abc" }, { 33, "80" }, { 40, "5" }, { 41, "\t1" }, { 32, "60" }, { 99, "7" } }, params);
    EXPECT_TRUE(params.ThinFont);
    EXPECT_EQ(params.QRScale, 4);
    EXPECT_EQ(params.BarcodeHeight, 80);
    EXPECT_EQ(params.QRVersion, 5);
    EXPECT_EQ(params.QRErrorLevel, 1);

    // The second call works on the result of the first, so it shows ThinFont going back to false
    // and not merely being set once.
    ApplyCodePrintSettings(ParseSettingsAnswer("^c34\r0\r39\r8\r", Mazovia), params);
    EXPECT_FALSE(params.ThinFont);
    EXPECT_EQ(params.QRScale, 8);
}
