/*
 * Describes reads that fetch one record per answer, and turns each answer into translated lines.
 * The lookup gives the first request, the request for each following record, the CRC flags, a
 * record limit and the parser to use. A parser returns either the lines of one record or the
 * closing line with IsEnd set, which tells the caller to stop asking. The parsers keep no state
 * between answers.
 */
#include "Protocol.Commands.PagedReads.h"

#include "Common.Format.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Translation.h"
#include "Translation.h"

namespace Protocol::Commands::PagedReads {

namespace {

using Protocol::Translation::TranslateLine;
using Protocol::Translation::TranslateText;

// Lines are added through here so that each one is translated, including those put together from a
// label and a value.
void AddPagedLine(TPagedReadResult& result, const QString& line)
{
    result.Lines << TranslateLine(line);
}

TPagedReadResult EndOfData()
{
    TPagedReadResult result;
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("--- KONIEC ODCZYTU ---")));
    result.IsEnd = true;
    return result;
}

// Only "0" means no; any other text, an empty one included, gives "tak".
QString FlagYesNo(const QString& flag)
{
    return flag == QLatin1String("0") ? QStringLiteral(TRANSLATABLE("nie")) : QStringLiteral(TRANSLATABLE("tak"));
}

} // namespace

// The values follow the order of TPagedReadSpec: start request, continue request, CRC on the
// request, CRC on the response, record limit, parser. Operation 178 is the one whose response
// carries no CRC. An unknown id leaves an empty spec.
bool TryGetPagedReadCommand(int operationId, TPagedReadSpec& spec)
{
    spec = {};
    switch (operationId) {
    case 172:
        spec = { "7;0#p", "7;1#p", true, true, 1000, ParseCashierRecord };
        return true;
    case 173:
        spec = { "1?db", "2?db", true, true, 100000, ParseGoodsRecord };
        return true;
    case 178:
        spec = { "0?if", "1?if", true, false, 256, ParseNetworkInterfaceRecord };
        return true;
    default:
        return false;
    }
}

// "#PKASA\r3/1/" gives number 3, name KASA and status "Dostępny"; any availability other than "1"
// gives "Niedostępny".
TPagedReadResult ParseCashierRecord(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("#P")))
        return EndOfData();
    // The name comes first in the answer but second in the line, so the fields are taken into
    // variables before formatting.
    const QString name = cursor.TakeTo(QStringLiteral("\r"));
    const QString number = cursor.TakeTo(QStringLiteral("/"));
    const QString available = cursor.TakeTo(QStringLiteral("/"));
    // An answer that has the marker but an empty name also ends the read.
    if (name.isEmpty())
        return EndOfData();
    TPagedReadResult result;
    AddPagedLine(result,
        Common::Format(TranslateText(QStringLiteral(TRANSLATABLE("Numer: %s, Nazwa: \"%s\", Status: %s"))), number,
            name,
            available == QLatin1String("1") ? TranslateText(QStringLiteral(TRANSLATABLE("Dostępny")))
                                            : TranslateText(QStringLiteral(TRANSLATABLE("Niedostępny")))));
    return result;
}

// A record looks like "1$dbCHLEB\rA/", which gives name CHLEB and rate A. The separate check for
// "$db" is needed for an answer of just "1", which would otherwise pass as a found record with
// empty fields.
TPagedReadResult ParseGoodsRecord(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // Without the marker the flag is the whole answer, which is no "1".
    if (cursor.TakeTo(QStringLiteral("$db")) != QLatin1String("1") || !answer.contains(QLatin1String("$db")))
        return EndOfData();
    const QString name = cursor.TakeTo(QStringLiteral("\r"));
    const QString rate = cursor.TakeTo(QStringLiteral("/"));
    TPagedReadResult result;
    AddPagedLine(result,
        Common::Format(TranslateText(QStringLiteral(TRANSLATABLE("Nazwa: \"%s\", Stawka PTU: %s"))), name, rate));
    return result;
}

// The flag and the marker are tested as in ParseGoodsRecord. Five fields ending in CR follow, then
// two flags ending in "/".
TPagedReadResult ParseNetworkInterfaceRecord(const QString& answer)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (cursor.TakeTo(QStringLiteral("$if")) != QLatin1String("1") || !answer.contains(QLatin1String("$if")))
        return EndOfData();
    TPagedReadResult result;
    const QString cr = QStringLiteral("\r");
    // Each TakeTo moves the cursor on, so these statements must keep the order of the fields in
    // the answer. Moving one would put values under the wrong labels.
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("Nazwa interfejsu")) + QLatin1String(": ") + cursor.TakeTo(cr));
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("Adres MAC")) + QLatin1String(": ") + cursor.TakeTo(cr));
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("Adres IP")) + QLatin1String(": ") + cursor.TakeTo(cr));
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("Maska")) + QLatin1String(": ") + cursor.TakeTo(cr));
    AddPagedLine(result, QStringLiteral(TRANSLATABLE("Brama")) + QLatin1String(": ") + cursor.TakeTo(cr));
    AddPagedLine(result,
        QStringLiteral(TRANSLATABLE("Bezprzewodowy")) + QLatin1String(": ")
            + FlagYesNo(cursor.TakeTo(QStringLiteral("/"))));
    AddPagedLine(result,
        QStringLiteral(TRANSLATABLE("Aktywny")) + QLatin1String(": ") + FlagYesNo(cursor.TakeTo(QStringLiteral("/"))));
    // The empty line separates this record from the next one.
    AddPagedLine(result, QString());
    return result;
}

} // namespace Protocol::Commands::PagedReads
