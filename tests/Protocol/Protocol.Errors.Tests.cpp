/*
 * Checks the two tables of device error texts, general and pharmacy, and the lookup over both.
 * Size, order, end rows and sampled texts pin each table, so a lost, doubled or altered row is
 * likely to show. Some codes stand in both tables, and GetErrorText must then give the general
 * text. The last test switches the translation language and has to put it back, because that
 * setting outlives the test.
 */
#include "Protocol.Errors.h"

#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Protocol::Errors;

namespace {

// Searches one table directly, without GetErrorText, so a pharmacy text can be read even where the
// general table has the same code. The marker for an absent code makes the comparison fail
// visibly.
template <std::size_t N> QString TextOf(const std::array<TDeviceErrorText, N>& table, qint32 code)
{
    for (const TDeviceErrorText& row : table)
        if (row.Code == code)
            return QString::fromUtf8(row.Message);
    return QStringLiteral("<missing>");
}

// The comparison with >= also rejects equal neighbours, so a true result means that no code occurs
// twice.
template <std::size_t N> bool SortedByCode(const std::array<TDeviceErrorText, N>& table)
{
    for (std::size_t i = 1; i < N; ++i)
        if (table[i - 1].Code >= table[i].Code)
            return false;
    return true;
}

} // namespace

TEST(DeviceErrorTables, GeneralTableRowsAsTheDeviceDefinesThem)
{
    EXPECT_EQ(GeneralErrorTexts.size(), 258u);
    EXPECT_TRUE(SortedByCode(GeneralErrorTexts));
    EXPECT_EQ(GeneralErrorTexts.front().Code, 1);
    EXPECT_EQ(GeneralErrorTexts.back().Code, 9999);
    // The last row, 9999, stands far from the rest, so the row before it is pinned too: the
    // ordinary codes end at 1533.
    EXPECT_EQ(GeneralErrorTexts[GeneralErrorTexts.size() - 2].Code, 1533);
    const struct
    {
        qint32 code;
        const char* text;
    } rows[] = {
        { 1, "Niezaprogramowany zegar" },
        { 22, "Błąd opercji STORNO" },
        { 58, "Bufor offline pełny" },
        { 80, "Błąd bazy przy zmianie stawek VAT" },
        { 91, "Została wysłana forma płatności -  nie może być towarów" },
        { 93, "Błąd anulowania formy płatności $b" },
        { 503, "Rabat zabroniony" },
        { 998, "Urządzenie w trybie administracyjnym" },
        { 1058, "Błąd bazy plików kopii elektonicznej" },
        { 1085, "Niezgodność daty / czasu z ostatnim zapisem w pamieci fiskalnej" },
        { 1096, "Błąd połaczenia z modułem TPM" },
        { 1143, "Zakończenie trybu potwierdzane z serwisu" },
        { 1500, "Błąd bazy zapasowej spisu treści" },
        { 1528, "Aktywne OrvaApi, sprzedaż na porcie PC jest zablokowana" },
        { 1533, "Wyświetlane są dane ostatniego paragonu" },
        { 9999, "Błąd krytyczny" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextOf(GeneralErrorTexts, row.code), QString::fromUtf8(row.text)) << row.code;
}

TEST(DeviceErrorTables, PharmacyTableRowsAsTheDeviceDefinesThem)
{
    // 36 strictly rising codes from 41 to 76 leave no gap, so each number in that range has a
    // pharmacy text.
    EXPECT_EQ(PharmacyErrorTexts.size(), 36u);
    EXPECT_TRUE(SortedByCode(PharmacyErrorTexts));
    EXPECT_EQ(PharmacyErrorTexts.front().Code, 41);
    EXPECT_EQ(PharmacyErrorTexts.back().Code, 76);
    const struct
    {
        qint32 code;
        const char* text;
    } rows[] = {
        { 41, "Błąd napisu <recepta>" },
        { 44, "Brak w paragonie leku, dla którego była drukowana wycena" },
        { 57, "Błąd pola <ilość/lekospis>" },
        { 59, "Błąd pola <lekarz>" },
        { 68, "Błąd pola <znak_z>" },
        { 76, "Błąd pola <nazwa>" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextOf(PharmacyErrorTexts, row.code), QString::fromUtf8(row.text)) << row.code;
}

TEST(DeviceErrorTables, GetErrorTextPrefersTheGeneralTable)
{
    // Code 41 is in both tables and gives the general text, not "Błąd napisu <recepta>"; 59 comes
    // from the pharmacy table. Codes in neither give an empty string, among them 1534, just past
    // the ordinary codes, and 77, just past the pharmacy ones.
    const struct
    {
        qint32 code;
        const char* text;
    } cases[] = {
        { 41, "Nieprawidłowy numer kasy" },
        { 58, "Bufor offline pełny" },
        { 59, "Błąd pola <lekarz>" },
        { 76, "Błąd pola <nazwa>" },
        { 1009, "Błąd pamięci RAM" },
        { 9999, "Błąd krytyczny" },
        { 0, "" },
        { 77, "" },
        { 1534, "" },
        { 10000, "" },
        { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
}

// The texts are translated when shown, so each must have a dictionary group.
TEST(DeviceErrorTables, EveryErrorTextHasADictionaryGroup)
{
    Translation::ResetForTesting();
    // The language must not be Polish here, since a missing group is recognised by the text coming
    // back unchanged.
    Translation::SetLanguage(Translation::LanguageEnglish);
    QStringList missing;
    auto check = [&](const TDeviceErrorText& row) {
        const QString text = QString::fromUtf8(row.Message);
        if (Translate(text) == text)
            missing << QStringLiteral("%1: %2").arg(row.Code).arg(text);
    };
    for (const TDeviceErrorText& row : GeneralErrorTexts)
        check(row);
    for (const TDeviceErrorText& row : PharmacyErrorTexts)
        check(row);
    // Resets before the result is checked, so later tests do not run in English.
    Translation::ResetForTesting();
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}
