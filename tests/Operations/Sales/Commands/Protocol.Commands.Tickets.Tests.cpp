/*
 * Checks both directions of the ticket commands: builders for concessions, groups, extra ticket
 * text, closures and reports, and parsers for the matching answers. Builder results are compared
 * as bytes in a chosen code page, parser results as decoded values. The parsers share one pattern:
 * they look for a marker such as "110#X", read what follows, treat absent fields as empty, limit
 * the announced count to MaxAnswerCount, and throw ETicketsInvalid when the marker is not there.
 */
#include "Protocol.Commands.Tickets.h"

#include "Protocol.Commands.Fields.h"
#include "SalesTestSupport.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Tickets;
using namespace SalesTest;

namespace {

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function returning void. After a failed
// conversion the test is marked as failed but goes on with whatever value holds.
TDateTime Day(int y, int mo, int d, int h = 0, int mi = 0)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, h, mi, 0, value));
    return value;
}

// Rows differ only in their index, counted from 1, so the expected text shows which rows landed in
// which block.
QList<TConcessionRow> Rows(int count)
{
    QList<TConcessionRow> rows;
    for (int i = 1; i <= count; ++i)
        rows << TConcessionRow { QString::number(i), U("1"), U("50"), false, U("U") };
    return rows;
}

// Both ends are included, and the numbering runs on across blocks: the second block of 41 rows is
// RowsText(21, 40).
QByteArray RowsText(int from, int to)
{
    QByteArray text;
    for (int i = from; i <= to; ++i)
        text += QByteArray::number(i) + "/1/50/U\r";
    return text;
}

} // namespace

TEST(Tickets, ConcessionBlocks)
{
    // A command carries at most 20 rows and each block repeats the "1@R" prefix. No rows still
    // give one bare command, exactly 20 give no empty second one, and 45 split into 20, 20 and 5.
    const struct
    {
        int Count;
        QList<QByteArray> Expected;
    } cases[] = {
        { 0, { "1@R" } },
        { 1, { "1@R" + RowsText(1, 1) } },
        { 20, { "1@R" + RowsText(1, 20) } },
        { 21, { "1@R" + RowsText(1, 20), "1@R" + RowsText(21, 21) } },
        { 41, { "1@R" + RowsText(1, 20), "1@R" + RowsText(21, 40), "1@R" + RowsText(41, 41) } },
        { 45, { "1@R" + RowsText(1, 20), "1@R" + RowsText(21, 40), "1@R" + RowsText(41, 45) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildConcessionsCommands(Rows(c.Count), Mazovia), c.Expected) << c.Count;
}

TEST(Tickets, ConcessionRowForms)
{
    // A "$" after the value marks an amount, and it is sent even when the value is empty, as in
    // "5/1/$/x". Empty fields keep their slashes, and "12,5" leaves as "12.5".
    const QList<TConcessionRow> rows {
        { U("3"), U("2"), U("12,5"), true, U("Łódź") },
        { U("4"), U(""), U(""), false, U("") },
        { U("5"), U("1"), U(""), true, U("x") },
    };
    EXPECT_EQ(BuildConcessionsCommands(rows, Mazovia),
        QList<QByteArray> { "1@R3/2/12.5$/" + Lodz(Mazovia) + "\r4///\r5/1/$/x\r" });
}

TEST(Tickets, Builders)
{
    const struct
    {
        const char* Name;
        // Evaluated while the table is being filled, so all the builders have run before the first
        // comparison.
        QByteArray Actual;
        // Report kinds 0 to 4 are sent as 20 plus the kind; 5 and -1 fall back to 20. The time of
        // day is left out, so 23:59 on 15 March 2024 is just "24;03;15". In the additional info
        // text, the escape character and the line feed pass through unchanged.
        QByteArray Expected;
    } cases[] = {
        { "data request", BuildConcessionDataRequest(17), "112;17#s" },
        { "no groups", BuildConcessionGroupsCommand({}, Mazovia), "2@R" },
        { "groups", BuildConcessionGroupsCommand({ { U("1"), U("Łódź") }, { U("2"), U("") } }, Windows1250),
            "2@R1/" + Lodz(Windows1250) + "\r2/\r" },
        { "additional info", BuildAdditionalTicketInfoCommand(U("\x1b+Łódź\nb"), Mazovia),
            "@I\x1b+" + Lodz(Mazovia) + "\nb\r" },
        { "empty additional info", BuildAdditionalTicketInfoCommand(QString(), Mazovia), "@I\r" },
        { "item closure", BuildTicketItemClosureCommand(U("Łódź"), CP852), "0@L" + Lodz(CP852) + "\r" },
        { "report 0",
            BuildTicketReportCommand(0, Day(2024, 3, 15, 23, 59), Day(2025, 3, 15), U("Łódź"), U("001"), Mazovia),
            "24;03;15;25;03;15;20#o" + Lodz(Mazovia) + "\r001\r" },
        { "report 4", BuildTicketReportCommand(4, Day(2025, 1, 2), Day(2025, 1, 3), QString(), QString(), Mazovia),
            "25;01;02;25;01;03;24#o\r\r" },
        { "report 5 sends 20",
            BuildTicketReportCommand(5, Day(2025, 1, 2), Day(2025, 1, 3), QString(), QString(), Mazovia),
            "25;01;02;25;01;03;20#o\r\r" },
        { "report -1 sends 20",
            BuildTicketReportCommand(-1, Day(2025, 1, 2), Day(2025, 1, 3), QString(), QString(), Mazovia),
            "25;01;02;25;01;03;20#o\r\r" },
        { "range by dates", BuildDailyReportsRangeRequest(Day(2024, 3, 15, 13, 45), Day(2025, 12, 1, 8, 0)),
            "115#s2024-03-15\r2025-12-01\r" },
        { "range by numbers", BuildDailyReportsNumberRangeRequest(U("0"), U("10000"), Mazovia), "114#s0/10000/" },
        { "empty number range", BuildDailyReportsNumberRangeRequest(QString(), QString(), Mazovia), "114#s//" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

TEST(Tickets, ConcessionIndexes)
{
    // The announced count, not the data, sets the size of the list: 3 with a single value gives 4,
    // 0, 0. A count that is missing, negative or not a number gives an empty list, and an index
    // that is not a number reads as 0.
    const struct
    {
        const char* Answer;
        QList<int> Expected;
    } cases[] = {
        { "110#X3;5/7/9/", { 5, 7, 9 } },
        { "xx110#X2;1/a/", { 1, 0 } },
        { "110#X0;", {} },
        { "110#X", {} },
        { "110#Xabc;1/", {} },
        { "110#X-4;1/", {} },
        // A short answer: the missing fields read as empty, so as 0.
        { "110#X3;4/", { 4, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseConcessionIndexes(U(c.Answer)), c.Expected) << c.Answer;
    // An absurd count sizes nothing beyond the cap.
    EXPECT_EQ(ParseConcessionIndexes(U("110#X2147483647;1/")).size(), MaxAnswerCount);
}

TEST(Tickets, ConcessionData)
{
    // The two fields between value and name are skipped. A trailing "$" is cut from the value and
    // sets IsAmount, so "12.5$" becomes "12.5" and true. The name ends at the CR, or at the end of
    // the answer if there is none.
    const struct
    {
        const char* Answer;
        TConcessionRow Expected;
    } cases[] = {
        { "112#X3/2/37/a/b/Uczeń\r", { U("3"), U("2"), U("37"), false, U("Uczeń") } },
        { "0#Z112#X4/1/12.5$/a/b/Kwota\rrest", { U("4"), U("1"), U("12.5"), true, U("Kwota") } },
        { "112#X5/1/$/a/b/N\r", { U("5"), U("1"), U(""), true, U("N") } },
        { "112#X5/1/", { U("5"), U("1"), U(""), false, U("") } },
        { "112#X", {} },
        { "112#X6/1/10/a/b/bez CR", { U("6"), U("1"), U("10"), false, U("bez CR") } },
    };
    for (const auto& c : cases) {
        const TConcessionRow row = ParseConcessionData(U(c.Answer));
        EXPECT_EQ(row.Index, c.Expected.Index) << c.Answer;
        EXPECT_EQ(row.Group, c.Expected.Group) << c.Answer;
        EXPECT_EQ(row.Value, c.Expected.Value) << c.Answer;
        EXPECT_EQ(row.IsAmount, c.Expected.IsAmount) << c.Answer;
        EXPECT_EQ(row.Name, c.Expected.Name) << c.Answer;
    }
}

TEST(Tickets, ConcessionGroups)
{
    const struct
    {
        const char* Answer;
        // As with indexes, the announced count decides the size: 3 with one group present adds two
        // rows of empty strings.
        QList<QStringList> Expected;
    } cases[] = {
        { "111#X2;1/Szkoły\r2/Seniorzy\r", { { U("1"), U("Szkoły") }, { U("2"), U("Seniorzy") } } },
        { "111#X3;1/A\r", { { U("1"), U("A") }, { U(""), U("") }, { U(""), U("") } } },
        { "111#X0;", {} },
        { "111#Xx;1/A\r", {} },
    };
    for (const auto& c : cases) {
        QList<QStringList> actual;
        // Each row is turned into a string list so that a whole answer can be compared in one
        // expression.
        for (const TConcessionGroupRow& group : ParseConcessionGroups(U(c.Answer)))
            actual << QStringList { group.Index, group.Name };
        EXPECT_EQ(actual, c.Expected) << c.Answer;
    }
    EXPECT_EQ(ParseConcessionGroups(U("111#X2147483647;")).size(), MaxAnswerCount);
}

TEST(Tickets, ConcessionValues)
{
    // Report number 0 ends the series: Last is set and no lines are produced, even when data
    // follows. Other answers give three heading lines, a separator, three lines per concession and
    // a final empty line, so two concessions make 3 + 1 + 6 + 1 = 11 entries.
    const struct
    {
        const char* Answer;
        bool Last;
        QStringList Lines;
    } cases[] = {
        { "113#X0/", true, {} },
        { "113#X0/2025-03-15 23:59\r1/1/2/3/", true, {} },
        { "113#X12/2025-03-15 23:59\r2/1/37/5/4/12.5/1/", false,
            { U("Nr raportu dobowego: 12"), U("Data i czas raportu dobowego: 2025-03-15 23:59"),
                U("Ilość aktywnych ulg: 2"), U("---"), U("Indeks ulgi: 1"), U("Wartość ulgi: 37"),
                U("Ilość udzielonych ulg: 5"), U("Indeks ulgi: 4"), U("Wartość ulgi: 12.5"),
                U("Ilość udzielonych ulg: 1"), U("") } },
        // A short answer: what is missing reads as empty.
        { "113#X7/", false,
            { U("Nr raportu dobowego: 7"), U("Data i czas raportu dobowego: "), U("Ilość aktywnych ulg: 0"), U("---"),
                U("") } },
        { "113#X8/d\r1/", false,
            { U("Nr raportu dobowego: 8"), U("Data i czas raportu dobowego: d"), U("Ilość aktywnych ulg: 1"), U("---"),
                U("Indeks ulgi: "), U("Wartość ulgi: "), U("Ilość udzielonych ulg: "), U("") } },
    };
    for (const auto& c : cases) {
        const TConcessionValues values = ParseConcessionValues(U(c.Answer));
        EXPECT_EQ(values.Last, c.Last) << c.Answer;
        EXPECT_EQ(values.Lines, c.Lines) << c.Answer;
    }
    const TConcessionValues huge = ParseConcessionValues(U("113#X9/d\r2147483647/"));
    // Four leading lines, three for each concession up to the cap, and the closing empty one.
    EXPECT_EQ(huge.Lines.size(), 4 + 3 * MaxAnswerCount + 1);
}

// The marker must match exactly, including letter case: "112#x1/" is refused. The message ends
// with the whole answer, so an empty answer leaves nothing after the colon.
TEST(Tickets, AnswersWithoutTheirMarker)
{
    const struct
    {
        const char* Name;
        std::function<void()> Parse;
        const char* Message;
    } cases[] = {
        { "indexes", [] { ParseConcessionIndexes(U("0#Z")); }, "Niepoprawna odpowiedź indeksów ulg: 0#Z" },
        { "data", [] { ParseConcessionData(U("112#x1/")); }, "Niepoprawna odpowiedź danych ulgi: 112#x1/" },
        { "groups", [] { ParseConcessionGroups(QString()); }, "Niepoprawna odpowiedź grup ulg: " },
        { "values", [] { ParseConcessionValues(U("113X0/")); }, "Niepoprawna odpowiedź wartości ulg: 113X0/" },
    };
    for (const auto& c : cases) {
        try {
            c.Parse();
            // Reached only when the parser returns normally. Exceptions of other types are not
            // caught here.
            ADD_FAILURE() << c.Name;
        } catch (const ETicketsInvalid& e) {
            EXPECT_EQ(e.Message(), U(c.Message)) << c.Name;
        }
    }
}
