/*
 * Checks the commands that set and read the inspection date and the lock date, the parser of their
 * answers, and the command that ends fiscal mode. Dates travel as two-digit years in the
 * inspection and lock commands but as full ISO dates when fiscal mode is ended, so the two formats
 * can't be swapped.
 */
#include "Protocol.Commands.EndFiscalMode.h"
#include "Protocol.Commands.InspectionDate.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::InspectionDate;

namespace {

// Day 0 of TDateTime is 30 December 1899, so -1 is the day before; this is where "99/12/29" and
// "1899-12-29" below come from.
constexpr TDateTime EmptySelector = -1;

TEST(InspectionDateCommands, ExactBytesOfEachVariant)
{
    // The number of days is sent exactly as typed, blanks included. Without a phone the days
    // command ends at the slash, whereas the date command still sends the carriage return of the
    // empty phone. In the lock command the password comes before the phone, each with its own
    // carriage return.
    const struct
    {
        const char* Name;
        QByteArray Command;
        QByteArray Expected;
    } cases[] = {
        { "days, no phone", BuildInspectionDaysCommand(QStringLiteral("23"), QString(), Windows1250), "0$o23/" },
        { "days as typed",
            BuildInspectionDaysCommand(QStringLiteral(" 7 "), QStringLiteral("600 100 200"), Windows1250),
            "0$o 7 /600 100 200\r" },
        { "date", BuildInspectionDateCommand(Date(2024, 5, 7), QStringLiteral("123"), Windows1250),
            "1^t24/05/07/123\r" },
        { "date, no phone", BuildInspectionDateCommand(Date(2024, 5, 7), QString(), Windows1250), "1^t24/05/07/\r" },
        { "empty selector", BuildInspectionDateCommand(EmptySelector, QString(), Windows1250), "1^t99/12/29/\r" },
        { "lock",
            BuildLockDateCommand(
                Date(2031, 12, 1), QStringLiteral("plumb80716"), QString::fromUtf8("Łódź 1"), Windows1250),
            "2^t31/12/01/plumb80716\r\xA3\xF3"
            "d\x9F 1\r" },
        { "lock, empty", BuildLockDateCommand(EmptySelector, QString(), QString(), Windows1250), "2^t99/12/29/\r\r" },
        { "read inspection", BuildReadInspectionDateRequest(), "11^t" },
        { "read lock", BuildReadLockDateRequest(), "12^t" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Command, c.Expected) << c.Name;
}

TEST(InspectionDateCommands, AnswersGiveTheDateAndTexts)
{
    // The parser looks for "^t" and doesn't need the number before it. An impossible date such as
    // 24/2/30 still counts as found: it gives 1 January 2000 marked as not valid, and the texts
    // after it are read all the same.
    const struct
    {
        QByteArray Answer;
        bool WithPassword;
        bool Found;
        bool Valid;
        TDateTime Date;
        const char* Password;
        const char* Phone;
    } cases[] = {
        { "11^t24/05/07/600100200\r", false, true, true, Date(2024, 5, 7), "", "600100200" },
        { "12^t31/12/01/tajne\r600\r", true, true, true, Date(2031, 12, 1), "tajne", "600" },
        { "^t24/2/30/x\r", false, true, false, Date(2000, 1, 1), "", "x" },
        { "^tXX/05/07/", false, true, false, Date(2000, 1, 1), "", "" }, // not 1999
        { "^t-1/05/07/", false, true, false, Date(2000, 1, 1), "", "" },
        { "^t", true, true, false, Date(2000, 1, 1), "", "" },
        { "^t24/05/07/\xA3\r", false, true, true, Date(2024, 5, 7), "", "\xC5\x81" },
        { "11#t24/05/07/", false, false, false, 0, "", "" },
        { "", false, false, false, 0, "", "" },
    };
    for (const auto& c : cases) {
        TInspectionDateState state;
        // A leftover value shows that the state is reset even when the answer is not recognised.
        state.Phone = QStringLiteral("old");
        EXPECT_EQ(ParseInspectionDateAnswer(c.Answer, c.WithPassword, state, Windows1250), c.Found)
            << c.Answer.constData();
        EXPECT_EQ(state.DateValid, c.Valid) << c.Answer.constData();
        EXPECT_EQ(state.Date, c.Date) << c.Answer.constData();
        EXPECT_EQ(state.Password, QString::fromUtf8(c.Password));
        EXPECT_EQ(state.Phone, QString::fromUtf8(c.Phone));
    }
}

TEST(EndFiscalModeCommands, ModeZeroIgnoresTheRest)
{
    using Protocol::Commands::EndFiscalMode::BuildEndFiscalModeCommand;
    // Mode 0 sends just "1@a"; modes 1 and 2 both send "2@a" with the two dates and the report
    // type. Years are padded to four digits, so 999 becomes 0999, and a report type of -1 is sent
    // as it is.
    const struct
    {
        int Mode;
        int ReportType;
        TDateTime From;
        TDateTime To;
        QByteArray Command;
    } cases[] = {
        { 0, 1, Date(2000, 1, 1), Date(2024, 5, 7), "1@a" },
        { 0, -1, EmptySelector, EmptySelector, "1@a" },
        { 1, 1, Date(2000, 1, 1), Date(2024, 5, 7), "2@a2000-01-01\r2024-05-07\r1/" },
        { 1, 0, Date(2000, 1, 1), Date(2024, 5, 7), "2@a2000-01-01\r2024-05-07\r0/" },
        { 1, -1, EmptySelector, Date(2024, 5, 7), "2@a1899-12-29\r2024-05-07\r-1/" },
        { 2, 0, Date(999, 1, 2), Date(2024, 5, 7), "2@a0999-01-02\r2024-05-07\r0/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildEndFiscalModeCommand(c.Mode, c.From, c.To, c.ReportType), c.Command);
}

} // namespace
