#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One tax office of the built-in table: its name, four-digit code,
// voivodeship (lower case), town, street, house number (free text such as
// "13,14") and postal code. Texts are UTF-8.
struct TTaxOffice
{
    const char* NazwaUrzedu;
    const char* KodUrzedu;
    const char* Wojewodztwo;
    const char* Miasto;
    const char* Ulica;
    const char* Numer;
    const char* Kod;
};

// A search of the table: each field holds the text to look for in the
// office's field at the same place; an empty field looks for nothing.
struct TTaxOfficeFilter
{
    QString NazwaUrzedu;
    QString KodUrzedu;
    QString Wojewodztwo;
    QString Miasto;
    QString Ulica;
    QString Numer;
    QString Kod;
};

// The Polish tax offices the fiscalization view offers, and their search.
namespace TaxOffices {

inline constexpr int TaxOfficeCount = 400;

// In ascending code order, every code once. The first two digits are the
// voivodeship's number; the offices named after the voivodeship end its
// group from NN71. Names are the register's own, quirks included (two blanks
// after "w" in 0204, 0215 and 0222, "Urząd skarbowy w Górze"): they are what
// reaches the printer. Town, street, number and postal code are known only
// for 0202, 0204, 3218 and 3271 and empty elsewhere.
extern const std::array<TTaxOffice, TaxOfficeCount> TaxOfficeTable;

// The name, a blank and the code in square brackets.
QString OfficeListText(const TTaxOffice& office);

// Clears the items and adds the list text of every matching office, in table
// order.
void FillOfficeList(QStringList& items, const TTaxOfficeFilter& filter);

// Every filter field that is not empty matches the office's field.
bool OfficeMatches(const TTaxOffice& office, const TTaxOfficeFilter& filter);

// The filter text, trimmed, occurs in the value, the letters A to Z compared
// without case (Polish letters as they are). A filter that is empty after
// trimming is never found.
bool FieldMatches(const QString& value, const QString& filter);

} // namespace TaxOffices
