/*
 * Builds the commands that load and query a ticket printer's concession tables and print its
 * reports, and parses the answers. Each parser has Start place a cursor behind the marker and then
 * takes the fields strictly in the order they arrive, so adding, dropping or moving one TakeTo
 * shifts every field after it. Counts read from an answer pass through CountOf before they size a
 * list or drive a loop. Texts supplied by the caller are encoded for the printer's code page.
 */
#include "Protocol.Commands.Tickets.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

namespace Protocol::Commands::Tickets {

namespace {

using TextFields::CR;
using TextFields::Semicolon;
using TextFields::Slash;

// Places the cursor after the marker or raises with the message naming the
// whole answer.
void Start(TReadCursor& cursor, const QString& answer, const char* marker, const char* message)
{
    // Init comes first, so that each parse searches the answer from its beginning.
    cursor.Init(answer);
    if (!cursor.SkipTo(QLatin1String(marker)))
        throw ETicketsInvalid(
            Common::Format(Translate(QString::fromUtf8(message)), TConverter::StrToPrintable(answer)));
}

// A decimal number, 0 when the text is none.
int NumberOf(const QString& text)
{
    int value = 0;
    return Fields::TryParseInt(text.trimmed(), value) ? value : 0;
}

// A count of an answer, within 0 and MaxAnswerCount.
int CountOf(const QString& text)
{
    // The lower bound turns a negative count into 0, so the loops simply do not run; the upper one
    // limits what the parsers reserve.
    return qBound(0, NumberOf(text), MaxAnswerCount);
}

// Index 3, group 1 and the amount "12,50" give "3/1/12.50$/", then the name and CR.
// ParseConcessionData takes the "$" off again.
QString ConcessionLine(const TConcessionRow& row)
{
    return row.Index + Slash + row.Group + Slash + Sales::CommaToDot(row.Value)
        + (row.IsAmount ? QStringLiteral("$") : QString()) + Slash + row.Name + CR;
}

} // namespace

QList<QByteArray> BuildConcessionsCommands(const QList<TConcessionRow>& rows, int codePage)
{
    QList<QByteArray> commands;
    QString current = QStringLiteral("1@R");
    int inCurrent = 0;
    for (const TConcessionRow& row : rows) {
        // A full command is closed only when another row follows, so 20 rows give one command
        // rather than a second, empty one; 41 rows give three, with 20, 20 and 1.
        if (inCurrent == ConcessionsPerCommand) {
            commands << Protocol::Encoding::EncodeForPrinter(current, codePage);
            current = QStringLiteral("1@R");
            inCurrent = 0;
        }
        current += ConcessionLine(row);
        ++inCurrent;
    }
    // Sends the last, possibly partial group, and the bare "1@R" when there were no rows.
    commands << Protocol::Encoding::EncodeForPrinter(current, codePage);
    return commands;
}

QByteArray BuildConcessionDataRequest(int index)
{
    return "112;" + QByteArray::number(index) + "#s";
}

QByteArray BuildConcessionGroupsCommand(const QList<TConcessionGroupRow>& groups, int codePage)
{
    QString text = QStringLiteral("2@R");
    // Groups are not split as concessions are: however many there are, they go into one command.
    for (const TConcessionGroupRow& group : groups)
        text += group.Index + Slash + group.Name + CR;
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

QByteArray BuildAdditionalTicketInfoCommand(const QString& text, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("@I") + text + CR, codePage);
}

QByteArray BuildTicketItemClosureCommand(const QString& text, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(QStringLiteral("0@L") + text + CR, codePage);
}

QString TicketReportCode(int kind)
{
    // Kind 3 gives "23", while 7 or -1 falls back to "20".
    return QString::number(20 + (kind >= 0 && kind <= 4 ? kind : 0));
}

QByteArray BuildTicketReportCommand(
    int kind, TDateTime fromDate, TDateTime toDate, const QString& cashier, const QString& cashDesk, int codePage)
{
    // The pattern ends in ";" so that the two dates and the report code can be joined directly: 5
    // March 2024 becomes "24;03;05;".
    const QString pattern = QStringLiteral("yy;mm;dd;");
    return Protocol::Encoding::EncodeForPrinter(Sales::FormatDateTime(fromDate, pattern)
            + Sales::FormatDateTime(toDate, pattern) + TicketReportCode(kind) + QStringLiteral("#o") + cashier + CR
            + cashDesk + CR,
        codePage);
}

QByteArray BuildDailyReportsRangeRequest(TDateTime fromDate, TDateTime toDate)
{
    // The dates come out as plain digits and hyphens, so this request needs no code page.
    const QString pattern = QStringLiteral("yyyy-mm-dd");
    return (QStringLiteral("115#s") + Sales::FormatDateTime(fromDate, pattern) + CR
        + Sales::FormatDateTime(toDate, pattern) + CR)
        .toLatin1();
}

QByteArray BuildDailyReportsNumberRangeRequest(const QString& fromNumber, const QString& toNumber, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(
        QStringLiteral("114#s") + fromNumber + Slash + toNumber + Slash, codePage);
}

QList<int> ParseConcessionIndexes(const QString& answer)
{
    TReadCursor cursor;
    Start(cursor, answer, ConcessionIndexesMarker, TRANSLATABLE("Niepoprawna odpowiedź indeksów ulg: %s"));
    const int count = CountOf(cursor.TakeTo(Semicolon));
    QList<int> indexes;
    indexes.reserve(count);
    // The announced count sets the length of the list: if the answer has fewer fields, the
    // remaining entries are 0.
    for (int i = 0; i < count; ++i)
        indexes << NumberOf(cursor.TakeTo(Slash));
    return indexes;
}

TConcessionRow ParseConcessionData(const QString& answer)
{
    TReadCursor cursor;
    Start(cursor, answer, ConcessionDataMarker, TRANSLATABLE("Niepoprawna odpowiedź danych ulgi: %s"));
    TConcessionRow row;
    row.Index = cursor.TakeTo(Slash);
    row.Group = cursor.TakeTo(Slash);
    row.Value = cursor.TakeTo(Slash);
    // The "$" is a mark and not part of the number: "5.00$" is stored as "5.00" with IsAmount set,
    // "37" stays a percentage.
    row.IsAmount = row.Value.endsWith(QLatin1Char('$'));
    if (row.IsAmount)
        row.Value.chop(1);
    // These two calls step over the fields between value and name; without them the name would
    // begin with their text.
    cursor.TakeTo(Slash);
    cursor.TakeTo(Slash);
    row.Name = cursor.TakeTo(CR);
    return row;
}

QList<TConcessionGroupRow> ParseConcessionGroups(const QString& answer)
{
    TReadCursor cursor;
    Start(cursor, answer, ConcessionGroupsMarker, TRANSLATABLE("Niepoprawna odpowiedź grup ulg: %s"));
    const int count = CountOf(cursor.TakeTo(Semicolon));
    QList<TConcessionGroupRow> groups;
    groups.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The name runs to CR and not to "/", so a slash inside a group name is kept.
        TConcessionGroupRow group;
        group.Index = cursor.TakeTo(Slash);
        group.Name = cursor.TakeTo(CR);
        groups << group;
    }
    return groups;
}

TConcessionValues ParseConcessionValues(const QString& answer)
{
    TReadCursor cursor;
    Start(cursor, answer, ConcessionValuesMarker, TRANSLATABLE("Niepoprawna odpowiedź wartości ulg: %s"));
    TConcessionValues values;
    const QString number = cursor.TakeTo(Slash);
    // Checked before anything else is read: the closing block returns with Lines empty and Last
    // set, which tells the caller to stop asking.
    if (number == QLatin1String("0")) {
        values.Last = true;
        return values;
    }
    // Label and value are joined before TranslateLine sees them, so it gets the whole line, such
    // as "Indeks ulgi: 5".
    auto add = [&](const char* label, const QString& value) {
        values.Lines << Protocol::Translation::TranslateLine(QString::fromUtf8(label) + QStringLiteral(": ") + value);
    };
    add(TRANSLATABLE("Nr raportu dobowego"), number);
    add(TRANSLATABLE("Data i czas raportu dobowego"), cursor.TakeTo(CR));
    const int count = CountOf(cursor.TakeTo(Slash));
    // Shows the bounded count, the same number that the loop below uses.
    add(TRANSLATABLE("Ilość aktywnych ulg"), QString::number(count));
    values.Lines << QStringLiteral("---");
    for (int i = 0; i < count; ++i) {
        // Each field is taken in a statement of its own, which fixes the reading order; as
        // arguments of one call they could be evaluated in another order.
        add(TRANSLATABLE("Indeks ulgi"), cursor.TakeTo(Slash));
        add(TRANSLATABLE("Wartość ulgi"), cursor.TakeTo(Slash));
        add(TRANSLATABLE("Ilość udzielonych ulg"), cursor.TakeTo(Slash));
    }
    // The empty line ends the block and keeps it apart from the next when the lines of several are
    // put together.
    values.Lines << QString();
    return values;
}

} // namespace Protocol::Commands::Tickets
