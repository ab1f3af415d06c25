/*
 * Guards the built-in table of Polish tax offices and the search over it. The first two tests
 * check the table itself: its size, the order of codes, the number of offices in each voivodeship,
 * and chosen rows down to their spacing. The last one runs FillOfficeList through Matching with
 * different filters and compares the display texts, which OfficeListText forms as the name
 * followed by the code in brackets. Expected counts are tied to the table, so a change to its rows
 * means changing them as well.
 */
#include "TaxOffices.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace TaxOffices;

namespace {

// Searches from the start and returns a pointer into the table, not a copy, or nullptr when no
// office has the code. Callers must check before using it.
const TTaxOffice* Find(const char* code)
{
    for (const TTaxOffice& office : TaxOfficeTable)
        if (qstrcmp(office.KodUrzedu, code) == 0)
            return &office;
    return nullptr;
}

// The list starts with a leftover item to prove that FillOfficeList replaces the content. If it
// only appended, each count and comparison below would be off by one entry.
QStringList Matching(const TTaxOfficeFilter& filter)
{
    QStringList items { QStringLiteral("stale") };
    FillOfficeList(items, filter);
    return items;
}

TEST(TaxOffices, FourHundredOfficesInCodeOrder)
{
    ASSERT_EQ(TaxOfficeTable.size(), 400u);
    QMap<QString, int> perVoivodeship;
    QString previous;
    for (const TTaxOffice& office : TaxOfficeTable) {
        const QString code = QString::fromLatin1(office.KodUrzedu);
        EXPECT_EQ(code.size(), 4);
        // The first round compares with an empty string, which sorts before any code. Being
        // strict, the comparison also fails on a duplicate, and as the codes all have four
        // characters, text order equals numeric order.
        EXPECT_LT(previous, code) << "codes unique and ascending";
        previous = code;
        ++perVoivodeship[U(office.Wojewodztwo)];
    }
    // The sixteen counts add up to 400. A misspelt voivodeship in the table would show up as an
    // extra key and break the comparison.
    const QMap<QString, int> expected = {
        { U("dolnośląskie"), 34 },
        { U("kujawsko-pomorskie"), 23 },
        { U("lubelskie"), 22 },
        { U("lubuskie"), 14 },
        { U("łódzkie"), 29 },
        { U("małopolskie"), 28 },
        { U("mazowieckie"), 51 },
        { U("opolskie"), 13 },
        { U("podkarpackie"), 23 },
        { U("podlaskie"), 15 },
        { U("pomorskie"), 21 },
        { U("śląskie"), 37 },
        { U("świętokrzyskie"), 15 },
        { U("warmińsko-mazurskie"), 16 },
        { U("wielkopolskie"), 39 },
        { U("zachodniopomorskie"), 20 },
    };
    EXPECT_EQ(perVoivodeship, expected);
    // A code inside the range of the table that must have no office.
    EXPECT_EQ(Find("3024"), nullptr);
    EXPECT_STREQ(TaxOfficeTable.front().KodUrzedu, "0202");
    EXPECT_STREQ(TaxOfficeTable.back().KodUrzedu, "3271");
}

TEST(TaxOffices, TellingRows)
{
    // The double blanks in some names are part of the data and must be kept. Where no address is
    // known the fields are empty strings and not null pointers, as EXPECT_STREQ tells the two
    // apart.
    const struct
    {
        const char* Code;
        const char* Name;
        const char* Voivodeship;
        const char* Town;
        const char* Street;
        const char* Number;
        const char* PostalCode;
    } rows[] = {
        { "0202", "Urząd Skarbowy w Bolesławcu", "dolnośląskie", "Bolesławiec", "Garncarska", "10", "59-700" },
        { "0204", "Urząd Skarbowy w  Dzierżoniowie", "dolnośląskie", "Dzierżoniów", "Pocztowa", "14", "58-200" },
        { "3218", "Urząd Skarbowy w Szczecinku", "zachodniopomorskie", "Szczecinek", "Mickiewicza", "13,14", "78-400" },
        { "3271", "Zachodniopomorski Urząd Skarbowy w Szczecinie", "zachodniopomorskie", "Szczecin", "Żołnierska", "45",
            "71-210" },
        { "0215", "Urząd Skarbowy w  Nowej Rudzie", "dolnośląskie", "", "", "", "" },
        { "0222", "Urząd Skarbowy w  Wałbrzychu", "dolnośląskie", "", "", "", "" },
        { "0233", "Urząd skarbowy w Górze", "dolnośląskie", "", "", "", "" },
        { "1473", "Trzeci Mazowiecki Urząd Skarbowy w Radomiu", "mazowieckie", "", "", "", "" },
        { "2472", "Drugi Śląski Urząd Skarbowy w Bielsku-Białej", "śląskie", "", "", "", "" },
        { "3072", "Drugi Wielkopolski Urząd Skarbowy w Kaliszu", "wielkopolskie", "", "", "", "" },
        { "1008", "Pierwszy Urząd Skarbowy Łódź - Bałuty", "łódzkie", "", "", "", "" },
    };
    for (const auto& row : rows) {
        const TTaxOffice* office = Find(row.Code);
        // Stops the test on a missing code, since the pointer is used right below and the two
        // codes after the loop are looked up without a check of their own.
        ASSERT_NE(office, nullptr) << row.Code;
        EXPECT_STREQ(office->NazwaUrzedu, row.Name);
        EXPECT_STREQ(office->Wojewodztwo, row.Voivodeship);
        EXPECT_STREQ(office->Miasto, row.Town);
        EXPECT_STREQ(office->Ulica, row.Street);
        EXPECT_STREQ(office->Numer, row.Number);
        EXPECT_STREQ(office->Kod, row.PostalCode);
    }
    EXPECT_EQ(OfficeListText(*Find("0202")), U("Urząd Skarbowy w Bolesławcu [0202]"));
    EXPECT_EQ(OfficeListText(*Find("0204")), U("Urząd Skarbowy w  Dzierżoniowie [0204]"));
}

TEST(TaxOffices, SearchFoldsOnlyTheLettersAToZ)
{
    // A filter with nothing set lets every office through, unlike the name made of blanks further
    // down, which matches none.
    EXPECT_EQ(Matching({}).size(), 400);
    EXPECT_EQ(Matching({}).first(), U("Urząd Skarbowy w Bolesławcu [0202]"));

    TTaxOfficeFilter name;
    // Blanks around the search text are ignored, and the letters A to Z match in either case.
    name.NazwaUrzedu = U("  urząd skarbowy w bolesławcu ");
    EXPECT_EQ(Matching(name), QStringList({ U("Urząd Skarbowy w Bolesławcu [0202]") }));
    // "Ł" is no A-Z letter: its case counts.
    name.NazwaUrzedu = U("URZĄD SKARBOWY W BOLESŁAWCU");
    EXPECT_TRUE(Matching(name).isEmpty());
    // With ł typed in the case the table uses, the other capitals no longer matter.
    name.NazwaUrzedu = U("BOLESłAWCU");
    EXPECT_EQ(Matching(name).size(), 1);
    name.NazwaUrzedu = QStringLiteral("   ");
    EXPECT_TRUE(Matching(name).isEmpty());

    // Towns and postal codes are known for four offices only.
    TTaxOfficeFilter town;
    // The text may match anywhere in the town, so "szczecin" finds both Szczecinek and Szczecin.
    town.Miasto = QStringLiteral("szczecin");
    EXPECT_EQ(Matching(town),
        QStringList(
            { U("Urząd Skarbowy w Szczecinku [3218]"), U("Zachodniopomorski Urząd Skarbowy w Szczecinie [3271]") }));
    // Fields that are set must all match: 78-400 drops out and 71-210 stays.
    town.Kod = QStringLiteral("71-");
    EXPECT_EQ(Matching(town), QStringList({ U("Zachodniopomorski Urząd Skarbowy w Szczecinie [3271]") }));

    TTaxOfficeFilter several;
    several.NazwaUrzedu = QStringLiteral("Warszawa - ");
    EXPECT_EQ(Matching(several).size(), 11);
    // None of the eleven offices found by name lies in this voivodeship, so the two conditions
    // together leave nothing.
    several.Wojewodztwo = QStringLiteral("opolskie");
    EXPECT_TRUE(Matching(several).isEmpty());

    // The field comes first and the search text second. An empty search text matches nothing here,
    // although a filter left empty lists all offices.
    EXPECT_TRUE(FieldMatches(QStringLiteral("ABC"), QStringLiteral("b")));
    EXPECT_FALSE(FieldMatches(QString(), QStringLiteral("b")));
    EXPECT_FALSE(FieldMatches(QStringLiteral("ABC"), QString()));
}

} // namespace
