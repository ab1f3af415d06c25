#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>

// The receipt generator's document: its settings as the window shows them
// (texts as typed, list indexes) and its item table, with the rules that
// turn them into receipts. The rules draw from the generator given, so a
// fixed seed gives a fixed series.
struct TGeneratorSettings
{
    static constexpr const char* DefaultCharacters = "aąbcćdeęfghijkłlmnńoópqrsśtuvwxyzźż 0123456789";

    int Section = 0; // 0 all rows, 1 rows From..To, 2 random rows
    QString Items = QStringLiteral("10"); // leading rows drawn from
    QString Beg = QStringLiteral("1");
    QString End = QStringLiteral("1");
    int LinesOption = 0; // 0 fixed, 1 random up to
    QString Lines = QStringLiteral("1");
    int QuantitiesOption = 0; // 0 fixed, 1 random
    QString Quantity = QStringLiteral("1");
    QString Copies = QStringLiteral("1"); // receipts
    int FrequencyOption = 0; // 0 no pause, 1 pause of Frequency seconds
    QString Frequency = QStringLiteral("3");
    int DailyReportOption = 0; // 0 none, 1 every n receipts, 2 at random, at least every n
    QString ReceiptCount = QStringLiteral("3");
    bool CashInfo = false;
    bool ENQ = false;
    bool DLE = false;
    int Protocol = 0; // the cash-information dialect, 0 .. 3
    bool CheckCalculation = false;
    int RandomNames = 0; // 0 names and PTU from the table, 1 random
    QString RandomNameMinLength = QStringLiteral("3");
    QString RandomNameMaxLength = QStringLiteral("40");
    QString RandomNameCharacters = QString::fromUtf8(DefaultCharacters);
    bool SaveToFile = false;
    QString FileName;
    bool Pharmacy = false; // never kept in a file
};

// One item row of the table (its number is its place).
struct TGeneratorItem
{
    QString Name;
    QString PTU;
    QString Price;

    bool operator==(const TGeneratorItem&) const = default;
};

struct TGeneratorDocument
{
    // Item rows of a new table.
    static constexpr int DefaultItemRows = 50;

    TGeneratorSettings Settings;
    QList<TGeneratorItem> Items; // row 1 is Items[0]
};

namespace Documents::GeneratorModel {

using TRandom = std::mt19937;

// Whole-number setting: the trimmed text as an integer, else the default.
int ReadWhole(const QString& text, int defaultValue);

// The number of receipts of a run: at least 1.
int ReceiptsCount(const TGeneratorSettings& settings);
// Lines of one receipt, at most 10000.
int LineCount(const TGeneratorSettings& settings, TRandom& random);
// Quantity of one line, never 0 or below.
double Quantity(const TGeneratorSettings& settings, TRandom& random);
// The line's amount: the price times the quantity rounded to the grosz, so
// the amount sent, the receipt's total and the rate's total are one value;
// at least 0.01.
double LineAmount(const QString& price, double quantity);
// The pause after a receipt in seconds; 0 without one.
int PauseSeconds(const TGeneratorSettings& settings);

// The table's rows that can be printed: 1 .. the number of item rows. A
// generation needs row 1 named.
bool HasItems(const QList<TGeneratorItem>& items);
// The row a run starts with and the row after row (both from 1). From and
// To are kept within the table.
int FirstRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items, TRandom& random);
int NextRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items, int row, TRandom& random);

// A name of random length and characters.
QString RandomName(const TGeneratorSettings& settings, TRandom& random);
// The rate letter of a random name among the active letters: its first
// letter that is active, or a digit standing for the letter that many
// places after "A"; "A" when nothing matches.
QString NamePTU(const QString& name, const QString& activeLetters);

// The letters of the rates in use from the cash-information lines; "A"
// when there are none.
QString ActiveLetters(const QStringList& cashInfoLines);

struct TTotalizer
{
    QChar Letter;
    double Value = 0;
};
// The printer's totalizers from the cash-information lines, in their order.
QList<TTotalizer> Totalizers(const QStringList& cashInfoLines);
// The running total's slot of a rate letter (A .. G, Z; case ignored), or -1.
int TotalSlot(const QString& ptu);
constexpr int TotalSlots = 8;

// The mismatch lines of a totals check ("Totalizer drukarki: ..."), empty
// when the printer and the running totals agree.
QString TotalsMismatch(const QList<TTotalizer>& printer, const double (&totals)[TotalSlots]);

// The receipt number after which the next daily report is printed, counted
// from the current receipt; none in mode 0.
std::optional<int> NextDailyReport(const TGeneratorSettings& settings, int current, TRandom& random);

} // namespace Documents::GeneratorModel
