/*
 * Covers the command that prepares a change of the PTU (VAT) rates at a given moment, and the
 * parser of the printer's reply about it. Building turns the typed rates into numeric codes that
 * depend on the protocol; parsing turns the codes 100 and 101 back into "ZW" and an empty rate.
 * The answer has the layout of the command without the leading action number.
 */
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.PreparePTUChange.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::PreparePTUChange;

namespace {

TDateTime Moment(int year, int month, int day, int hour, int minute, int second)
{
    TDateTime value = 0;
    // A moment that can't be encoded fails the test but does not stop it, and the helper then
    // returns 0.
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(year, month, day, hour, minute, second, value));
    return value;
}

TEST(PreparePTUChangeCommands, ExactBytesOnAndOff)
{
    struct TCase
    {
        const char* Name;
        int Protocol;
        int Action;
        TDateTime When;
        int Confirmation;
        std::array<QString, 7> Rates;
        const char* Cash;
        const char* Cashier;
        QByteArray Expected;
    };
    const std::array<QString, 7> usual { QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("5"),
        QStringLiteral("0"), QStringLiteral("ZW"), QString(), QString() };
    // These check the clean-up of typed rates: blanks around "a1" are removed and the comma in
    // "8,5" becomes a point. Lower-case "zw", a lone "z" and a single blank all get the code of
    // "ZW", while two blanks get the code of an empty rate.
    const std::array<QString, 7> typed { QStringLiteral(" a1 "), QStringLiteral("zw"), QStringLiteral(" "),
        QStringLiteral("  "), QStringLiteral("8,5"), QStringLiteral("z"), QStringLiteral("x") };
    // The year is sent as its distance from 2000 and no number is padded: 5 January 2025 is
    // "25;1;5". "ZW" and an empty rate become 100 and 101 under protocol 1, but 98.99 and 99.99
    // under protocol 0. The two cash texts are left out only if both are empty; if one is given,
    // the other still sends its carriage return. Switching off drops the moment and the rates but
    // keeps these texts.
    const TCase cases[] = {
        { "on, compatible protocol", 1, 1, Moment(2025, 1, 5, 9, 3, 0), 1, usual, "", "",
            "1;25;1;5;9;3;0;1$P23/8/5/0/100/101/101/" },
        { "on, own protocol, keyboard", 0, 1, Moment(2005, 12, 31, 23, 59, 58), 0, usual, "", "",
            "1;5;12;31;23;59;58;0$P23/8/5/0/98.99/99.99/99.99/" },
        { "texts as typed", 0, 1, Moment(2030, 7, 1, 0, 0, 0), 1, typed, "", "",
            "1;30;7;1;0;0;0;1$Pa1/98.99/98.99/99.99/8.5/98.99/x/" },
        { "cash lines at the end", 1, 1, Moment(2025, 1, 5, 9, 3, 0), 1, usual, "K", "Ewa",
            "1;25;1;5;9;3;0;1$P23/8/5/0/100/101/101/K\rEwa\r" },
        { "off", 1, 0, Moment(2025, 1, 5, 9, 3, 0), 1, usual, "", "", "0$P" },
        { "off with names", 1, 0, 0, 1, usual, "Łąka", "", "0$P\xA3\xB9ka\r\r" },
    };
    for (const TCase& c : cases) {
        TPreparePTUChangeParams params;
        params.ProtocolIdx = c.Protocol;
        params.ActionIdx = c.Action;
        params.DateTime = c.When;
        params.ConfirmationIdx = c.Confirmation;
        params.Rates = c.Rates;
        params.CashName = QString::fromUtf8(c.Cash);
        params.CashierName = QString::fromUtf8(c.Cashier);
        EXPECT_EQ(BuildPreparePTUChangeCommand(params, Windows1250), c.Expected) << c.Name;
    }
    EXPECT_EQ(BuildPreparePTUChangeReadRequest(), "$R");
}

TEST(PreparePTUChangeCommands, ParseAnswers)
{
    struct TCase
    {
        const char* Name;
        const char* Answer;
        bool Result;
        bool IsSet;
        bool DateValid;
        TDateTime When;
        int Confirmation;
        std::array<const char*, 7> Rates;
    };
    // "$R0" anywhere in the answer means that nothing is prepared, which is still a successful
    // read. A missing, non-numeric or negative year makes the read fail and leaves the rates
    // empty, though the confirmation is parsed. A year that is a number but gives no real date
    // only clears the valid flag. The codes 98.99 and 99.99 stay as numbers.
    const TCase cases[] = {
        { "nothing prepared", "#X$R0", true, false, false, 0, 0, { "", "", "", "", "", "", "" } },
        { "$R0 anywhere wins", "25;1;5;9;3;0;1$P23/$R0/", true, false, false, 0, 0, { "", "", "", "", "", "", "" } },
        { "prepared", "25;1;5;9;3;0;1$P23/8/5/0/100/101/101/", true, true, true, Moment(2025, 1, 5, 9, 3, 0), 1,
            { "23", "8", "5", "0", "ZW", "", "" } },
        { "other codes kept, trimmed", "5;12;31;23;59;58;0$P 98.99 /99.99/7/", true, true, true,
            Moment(2005, 12, 31, 23, 59, 58), 0, { "98.99", "99.99", "7", "", "", "", "" } },
        { "impossible date: set, date not valid", "25;2;30;9;3;0;1$P23/", true, true, false, 0, 1,
            { "23", "", "", "", "", "", "" } },
        { "hour out of range", "25;1;5;24;0;0;0$P1/", true, true, false, 0, 0, { "1", "", "", "", "", "", "" } },
        { "confirmation not a number", "25;1;5;9;3;0;x$P1/", true, true, true, Moment(2025, 1, 5, 9, 3, 0), -1,
            { "1", "", "", "", "", "", "" } },
        { "year missing", "", false, false, false, 0, -1, { "", "", "", "", "", "", "" } },
        { "year not a number", "ab;1;5;9;3;0;1$P23/", false, false, false, 0, 1, { "", "", "", "", "", "", "" } },
        { "year negative", "-1;1;5;9;3;0;1$P23/", false, false, false, 0, 1, { "", "", "", "", "", "", "" } },
        { "year beyond the calendar", "2147483647;1;5;9;3;0;1$P23/", true, true, false, 0, 1,
            { "23", "", "", "", "", "", "" } },
    };
    for (const TCase& c : cases) {
        TPreparePTUChangeState state;
        // Shows that old rates are cleared in every case, including those where the read fails.
        state.Rates[0] = QStringLiteral("stale");
        EXPECT_EQ(ParsePreparePTUChangeState(QString::fromUtf8(c.Answer), state), c.Result) << c.Name;
        EXPECT_EQ(state.IsSet, c.IsSet) << c.Name;
        EXPECT_EQ(state.DateValid, c.DateValid) << c.Name;
        // The moment is compared only when it is valid, so its value for an impossible date is
        // left open.
        if (c.DateValid) {
            EXPECT_DOUBLE_EQ(state.DateTime, c.When) << c.Name;
        }
        EXPECT_EQ(state.ConfirmationIdx, c.Confirmation) << c.Name;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(state.Rates.at(i), QString::fromUtf8(c.Rates.at(i))) << c.Name << " rate " << i;
    }
}

} // namespace
