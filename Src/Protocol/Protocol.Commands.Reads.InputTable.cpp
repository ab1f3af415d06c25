/*
 * Describes the reads whose request carries values typed by the user, and turns their answers into
 * lines for display. A constant table holds one row per operation with its input boxes, the fixed
 * parts of the request and a parser. TryGetReadInputCommand copies a row into a spec,
 * BuildReadInputRequest joins that spec with the typed values, and the spec's Parse later receives
 * the answer. The sale-possibility and exchange-rate parsers build their lines on public functions
 * that return the bare values, so both views of an answer come from the same reading.
 */
#include "Protocol.Commands.Reads.InputTable.h"

#include "Common.Format.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <array>

namespace Protocol::Commands::Reads {

namespace {

using Protocol::Translation::TranslateText;

using TextFields::CR;
using TextFields::Slash;
using TextFields::NoAnswer;

QStringList ParseSalePossibility(const QString& answer)
{
    const TSalePossibilityAnswer possibility = ParseSalePossibilityAnswer(answer);
    if (!possibility.Answered)
        return { NoAnswer };
    // Reached when "$G" was found but the state was neither "0" nor "1". This test must stay ahead
    // of the dereference of Blocked below.
    if (!possibility.Blocked)
        return { QStringLiteral(TRANSLATABLE("Brak odpowiedzi")) };
    // The sentence is translated while it still holds "%s"; the rate goes in afterwards.
    const char* format = *possibility.Blocked ? TRANSLATABLE("Towar jest zablokowany. Stawka PTU = %s")
                                              : TRANSLATABLE("Towar nie jest zablokowany. Stawka PTU = %s");
    return { Common::Format(TranslateText(QString::fromUtf8(format)), possibility.TaxRate) };
}

QStringList ParseExchangeRate(const QString& answer)
{
    const TExchangeRateAnswer rate = ParseExchangeRateAnswer(answer);
    if (!rate.Answered)
        return { NoAnswer };
    return { TRANSLATABLE("Kurs") ": " + rate.Rate };
}

QStringList ParseConcessionData(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("112#X")))
        return { QStringLiteral(TRANSLATABLE("Nie udało się odczytać danych ulgi.")) };
    QStringList lines;
    // The cursor only moves forward, so these calls must keep the order of the fields in the
    // answer; swapping two lines would put values under the wrong captions.
    lines << TRANSLATABLE("Indeks ulgi") ": " + cursor.TakeTo(Slash);
    lines << TRANSLATABLE("Indeks grupy ulg") ": " + cursor.TakeTo(Slash);
    QString amount = cursor.TakeTo(Slash);
    // A "$" after the amount marks a sum of money rather than a percentage.
    if (amount.endsWith(u'$')) {
        // The mark is cut off before display: "5.00$" becomes "5.00 zł", while "37" becomes "37
        // %".
        amount.chop(1);
        lines << TRANSLATABLE("Wysokość ulgi") ": " + amount + " zł";
    } else {
        lines << TRANSLATABLE("Wysokość ulgi") ": " + amount + " %";
    }
    lines << TRANSLATABLE("Wartość ulgi (paragon)") ": " + cursor.TakeTo(Slash);
    lines << TRANSLATABLE("Wartość ulgi (drukarka)") ": " + cursor.TakeTo(Slash);
    lines << TRANSLATABLE("Nazwa ulgi") ": \"" + cursor.TakeTo(CR) + "\"";
    return lines;
}

QStringList ParseDailyReportConcessions(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("113#X")))
        return { QStringLiteral(TRANSLATABLE("Nie udało się odczytać wartości ulg.")) };
    QStringList lines;
    lines << TRANSLATABLE("Nr raportu dobowego") ": " + cursor.TakeTo(Slash);
    lines << TRANSLATABLE("Data i czas raportu dobowego") ": " + cursor.TakeTo(CR);
    // A count that is not a number is taken as 0, which lists no concessions.
    const int count = TextFields::DecimalOr(cursor.TakeTo(Slash), 0);
    lines << TRANSLATABLE("Ilość aktywnych ulg") ": " + QString::number(count);
    lines << QStringLiteral("---");
    // The clamped count bounds the loop, while the line above shows the count as received, so the
    // two may differ.
    for (int i = 0; i < TextFields::ClampedCount(count); ++i) {
        lines << TRANSLATABLE("Indeks ulgi") ": " + cursor.TakeTo(Slash);
        lines << TRANSLATABLE("Wartość ulgi") ": " + cursor.TakeTo(Slash);
        lines << TRANSLATABLE("Ilość udzielonych ulg") ": " + cursor.TakeTo(Slash);
    }
    return lines;
}

// Holds plain pointers so that the table can be constexpr; the QString values are made when a spec
// is filled.
struct TReadInputFieldRow
{
    const char* Caption;
    const char* DefaultText;
    TValueTransform Transform;
};

struct TReadInputRow
{
    int Id;
    // A row with one input box leaves the second element with null texts, so readers must stop at
    // FieldCount.
    std::array<TReadInputFieldRow, 2> Fields;
    int FieldCount;
    const char* Prefix;
    const char* Sep;
    const char* Suffix;
    bool ResponseHasCRC;
    QStringList (*Parse)(const QString& answer);
};

// clang-format off
constexpr std::array<TReadInputRow, 4> ReadInputTable{{
    {25,  {{{TRANSLATABLE("Nazwa"), "", vtDevice}, {TRANSLATABLE("PTU"), "", vtNone}}}, 2,
     "$g",    "\r", "/",  false, ParseSalePossibility},
    {40,  {{{TRANSLATABLE("Waluta"), "EUR", vtDevice}}}, 1,
     "&m",    "",   "\r", true,  ParseExchangeRate},
    {135, {{{TRANSLATABLE("Indeks ulgi"), "1", vtNone}}}, 1,
     "112;",  "",   "#s", true,  ParseConcessionData},
    {137, {{{TRANSLATABLE("Numer raportu dobowego"), "1", vtNone}}}, 1,
     "113#s", "",   "/",  true,  ParseDailyReportConcessions},
}};
// clang-format on

} // namespace

TSalePossibilityAnswer ParseSalePossibilityAnswer(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    TSalePossibilityAnswer possibility;
    possibility.Answered = cursor.SkipTo(QStringLiteral("$G"));
    if (!possibility.Answered)
        return possibility;
    // An unknown state leaves Answered true and Blocked empty, which lets callers tell it from a
    // missing marker.
    const QString state = cursor.TakeTo(Slash);
    if (state != u"0" && state != u"1")
        return possibility;
    possibility.Blocked = state == u"1";
    possibility.TaxRate = cursor.TakeTo(Slash);
    return possibility;
}

TExchangeRateAnswer ParseExchangeRateAnswer(const QString& answer)
{
    const std::optional<QString> rate = FieldAfter(answer, QStringLiteral("#M"), Slash);
    return { rate.has_value(), rate.value_or(QString()) };
}

bool TryGetReadInputCommand(int operationId, TReadInputSpec& spec)
{
    // Needed for matches too: Fields is appended to, so a reused spec would otherwise keep the
    // boxes of an earlier operation.
    spec = {};
    for (const TReadInputRow& row : ReadInputTable) {
        if (row.Id != operationId)
            continue;
        for (int i = 0; i < row.FieldCount; ++i) {
            const TReadInputFieldRow& field = row.Fields.at(i);
            spec.Fields.append(
                { QString::fromUtf8(field.Caption), QString::fromUtf8(field.DefaultText), field.Transform });
        }
        spec.Prefix = row.Prefix;
        spec.Sep = row.Sep;
        spec.Suffix = row.Suffix;
        spec.ResponseHasCRC = row.ResponseHasCRC;
        spec.Parse = row.Parse;
        return true;
    }
    return false;
}

QByteArray BuildReadInputRequest(const TReadInputSpec& spec, const QStringList& values, int codePage)
{
    // For operation 25 the parts join as "$g", name, "\r", rate, "/".
    QByteArray request = spec.Prefix;
    for (qsizetype i = 0; i < spec.Fields.size(); ++i) {
        if (i > 0)
            request += spec.Sep;
        // value() gives an empty string past the end of the list, where at() would be out of
        // range.
        request += SingleValue::ApplyValueTransform(values.value(i), spec.Fields.at(i).Transform, codePage);
    }
    return request + spec.Suffix;
}

} // namespace Protocol::Commands::Reads
