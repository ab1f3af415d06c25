/*
 * Turns the typed settings and the item table into the parts of a receipt series: counts, table
 * rows, quantities, amounts, random names and the totals comparison. Nothing is kept between
 * calls; a caller carries the current row and the generator along, so the order of its calls
 * decides what a given seed produces. Settings stay text until a rule needs them, and text that is
 * no number falls back to a default instead of failing. Rows count from 1 here, while the list
 * behind them counts from 0.
 */
#include "Documents.GeneratorModel.h"

#include "Documents.Amounts.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>

namespace Documents::GeneratorModel {

namespace {

// A typed quantity above this is taken as this: its ten-thousandths must
// fit the draw's range.
constexpr double MaxRandomQuantity = 100000;
// Random names stay within what a line could ever hold.
constexpr int MaxNameLength = 10000;
// A receipt is built whole before it is sent: a typed line count must not
// exhaust the memory first.
constexpr int MaxReceiptLines = 10000;

int Uniform(TRandom& random, int count)
{
    // A count of 1 or less returns without drawing, so the generator's state does not move; it
    // also keeps the distribution from getting an upper bound below its lower one.
    if (count <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

bool NamedItem(const QList<TGeneratorItem>& items, int row)
{
    return row >= 1 && row <= items.size() && !items.at(row - 1).Name.trimmed().isEmpty();
}

int LastRow(const QList<TGeneratorItem>& items)
{
    // An empty table still counts as one row, because std::clamp needs an upper bound that is not
    // below 1.
    return int(std::max<qsizetype>(items.size(), 1));
}

int FromRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items)
{
    return std::clamp(ReadWhole(settings.Beg, 1), 1, LastRow(items));
}

int RandomRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items, TRandom& random)
{
    // With "10" typed and a table of 50 rows the draw covers rows 1 to 10; "0" or a negative
    // number narrows it to row 1.
    const int bound = std::max(1, std::min(ReadWhole(settings.Items, 10), LastRow(items)));
    // Row 1 is named (a run needs it), so the draw ends.
    int row = 1;
    // Unnamed rows are drawn again. The second test ends the loop after one draw when row 1 has no
    // name, and the return below then falls back to row 1.
    do
        row = 1 + Uniform(random, bound);
    while (!NamedItem(items, row) && NamedItem(items, 1));
    return NamedItem(items, row) ? row : 1;
}

} // namespace

int ReadWhole(const QString& text, int defaultValue)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

int ReceiptsCount(const TGeneratorSettings& settings)
{
    return std::max(1, ReadWhole(settings.Copies, 1));
}

int LineCount(const TGeneratorSettings& settings, TRandom& random)
{
    const int lines = std::clamp(ReadWhole(settings.Lines, 1), 1, MaxReceiptLines);
    // With "5" typed, the random option gives 1 to 5 lines and the fixed one gives 5.
    return settings.LinesOption == 1 ? 1 + Uniform(random, lines) : lines;
}

double Quantity(const TGeneratorSettings& settings, TRandom& random)
{
    double quantity = Amounts::ParseAmount(settings.Quantity);
    if (!std::isfinite(quantity))
        quantity = 0;
    if (settings.QuantitiesOption == 1) {
        const double typed = std::clamp(quantity, 0.0, MaxRandomQuantity);
        // The draw works in ten-thousandths: "2" gives a range of 20000 and so quantities from
        // 1.0000 to 2.9999. The cap of 100000 keeps the range at 1000000000, which fits an int.
        const int range = std::max(1, int(std::lround(typed * 10000)));
        quantity = 1 + Uniform(random, range) / 10000.0;
    }
    return quantity <= 0 ? 1 : quantity;
}

double LineAmount(const QString& price, double quantity)
{
    const double amount = Amounts::RoundAmount(Amounts::ParseAmount(price) * quantity);
    return amount < 0.01 ? 0.01 : amount;
}

int PauseSeconds(const TGeneratorSettings& settings)
{
    if (settings.FrequencyOption != 1)
        return 0;
    return std::max(0, ReadWhole(settings.Frequency, 0));
}

bool HasItems(const QList<TGeneratorItem>& items)
{
    return NamedItem(items, 1);
}

int FirstRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items, TRandom& random)
{
    switch (settings.Section) {
    case 1:
        return FromRow(settings, items);
    case 2:
        return RandomRow(settings, items, random);
    default:
        return 1;
    }
}

int NextRow(const TGeneratorSettings& settings, const QList<TGeneratorItem>& items, int row, TRandom& random)
{
    switch (settings.Section) {
    case 1: {
        const int to = std::min(ReadWhole(settings.End, 1), LastRow(items));
        // Wraps to the From row at the To row, at the table's end or before an unnamed row. From 2
        // to 4 gives 2, 3, 4, 2; with row 4 unnamed it gives 2, 3, 2.
        return row < to && NamedItem(items, row + 1) ? row + 1 : FromRow(settings, items);
    }
    case 2:
        return RandomRow(settings, items, random);
    default:
        return row < LastRow(items) && NamedItem(items, row + 1) ? row + 1 : 1;
    }
}

QString RandomName(const TGeneratorSettings& settings, TRandom& random)
{
    int low = ReadWhole(settings.RandomNameMinLength, 3);
    if (low <= 0)
        low = 1;
    low = std::min(low, MaxNameLength);
    // The lower limit is already settled, so it can bound the upper one: "5" and "3" give a length
    // of exactly 5.
    const int high = std::clamp(ReadWhole(settings.RandomNameMaxLength, 40), low, MaxNameLength);
    const int length = low + Uniform(random, high - low + 1);
    QString characters = settings.RandomNameCharacters;
    if (characters.isEmpty())
        characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString name;
    name.reserve(length);
    for (int i = 0; i < length; ++i)
        name += characters.at(Uniform(random, int(characters.size())));
    return name;
}

QString NamePTU(const QString& name, const QString& activeLetters)
{
    const QString active = activeLetters.toUpper();
    for (QChar c : name) {
        // Just a to z are raised to upper case; other letters are compared as they are. With "ABD"
        // active, the name "x3b" gives "D", since x is not active and 3 stands for D.
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
        if (active.contains(c))
            return QString(c);
        if (c >= u'0' && c <= u'9') {
            const QChar letter(char16_t(u'A' + (c.unicode() - u'0')));
            if (active.contains(letter))
                return QString(letter);
        }
    }
    return QStringLiteral("A");
}

QString ActiveLetters(const QStringList& cashInfoLines)
{
    QString letters;
    // The rate letter is the character right after "PTU ", hence the minimum of 5 characters.
    // Lines marked "nieużywana" are rates not in use.
    for (const QString& line : cashInfoLines)
        if (line.startsWith(QLatin1String("PTU ")) && line.size() >= 5 && !line.contains(u"nieużywana"))
            letters += line.at(4);
    return letters.isEmpty() ? QStringLiteral("A") : letters;
}

QList<TTotalizer> Totalizers(const QStringList& cashInfoLines)
{
    QList<TTotalizer> totalizers;
    // The letter sits at position 10 and the amount text starts at 12, past the one character
    // between them.
    for (const QString& line : cashInfoLines)
        if (line.startsWith(QLatin1String("Totalizer ")) && line.size() > 10)
            totalizers << TTotalizer { line.at(10), Amounts::ParseAmount(line.mid(12)) };
    return totalizers;
}

int TotalSlot(const QString& ptu)
{
    const QString letter = ptu.trimmed().toUpper();
    if (letter.size() != 1)
        return -1;
    if (letter == QLatin1String("Z"))
        return 7;
    const char16_t c = letter.at(0).unicode();
    // A to G take slots 0 to 6 and Z takes 7, which fills TotalSlots exactly.
    return c >= u'A' && c <= u'G' ? int(c - u'A') : -1;
}

QString TotalsMismatch(const QList<TTotalizer>& printer, const double (&totals)[TotalSlots])
{
    QString lines;
    for (const TTotalizer& totalizer : printer) {
        const int slot = TotalSlot(QString(totalizer.Letter));
        // Half a grosz of tolerance hides floating-point noise but still reports a difference of
        // 0.01. Letters without a slot are not compared.
        if (slot < 0 || std::abs(totalizer.Value - totals[slot]) <= 0.005)
            continue;
        lines += QStringLiteral("\r\n") + Translate("Totalizer drukarki: ") + totalizer.Letter + QStringLiteral(" = ")
            + Amounts::FormatAmount(totalizer.Value) + Translate(", komputera: ") + Amounts::FormatAmount(totals[slot]);
    }
    return lines;
}

std::optional<int> NextDailyReport(const TGeneratorSettings& settings, int current, TRandom& random)
{
    // With "3" typed and receipt 6 current, mode 1 gives 9 and mode 2 gives 7, 8 or 9.
    const int count = std::max(1, ReadWhole(settings.ReceiptCount, 1));
    switch (settings.DailyReportOption) {
    case 1:
        return current + count;
    case 2:
        return current + 1 + Uniform(random, count);
    default:
        return std::nullopt;
    }
}

} // namespace Documents::GeneratorModel
