/*
 * Checks the ESC/POS monitor's settings command, the parsing of its answer, and the force command
 * with its answer. Settings go out after "@sep" and come back after "?sep", as fields split by
 * slashes, with the five document choices packed into one number at the end. The first four
 * choices weigh 2, 4, 8 and 16 and the fifth, everything, weighs 1.
 */
#include "Protocol.Commands.ESCPOSMonitor.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ESCPOSMonitor;

namespace {

using TDocs = std::array<bool, 5>;

TESCPOSSettings Settings(int mode, int confirmations, const char* timeout, const char* retries, const char* delay,
    const char* between, TDocs documents)
{
    TESCPOSSettings settings;
    settings.ModeIdx = mode;
    settings.ConfirmationsIdx = confirmations;
    settings.ConfirmationTimeout = QString::fromLatin1(timeout);
    settings.RetransmissionCount = QString::fromLatin1(retries);
    settings.DelayAfterConfirmationTimeout = QString::fromLatin1(delay);
    settings.DelayBetweenPackets = QString::fromLatin1(between);
    settings.Documents = documents;
    return settings;
}

TEST(ESCPOSMonitorCommands, SettingsCommandExactBytes)
{
    const struct
    {
        const char* Name;
        // The member hides the Settings function only inside this struct, so the rows below can
        // still call it.
        TESCPOSSettings Settings;
        // Receipts and invoices give 2 + 4 = 6, receipts and reports 2 + 16 = 18. When everything
        // is ticked the number is just 1, whatever else is set. The four texts go out as typed,
        // untrimmed.
        QByteArray Expected;
    } cases[] = {
        { "receipts and invoices", Settings(1, 1, "500", "3", "1000", "200", { true, true, false, false, false }),
            "@sep1/1/500/3/1000/200/6/" },
        { "receipts and reports", Settings(0, 0, "1", "2", "3", "4", { true, false, false, true, false }),
            "@sep0/0/1/2/3/4/18/" },
        { "everything wins over the kinds", Settings(1, 0, "1", "2", "3", "4", { true, true, true, true, true }),
            "@sep1/0/1/2/3/4/1/" },
        { "empty time-out", Settings(1, 1, "", "3", "1000", "200", { false, false, true, false, false }),
            "@sep1/1//3/1000/200/8/" },
        { "nothing ticked", Settings(0, 0, " 7", "x", "", "", {}), "@sep0/0/ 7/x///0/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildSettingsCommand(c.Settings), c.Expected) << c.Name;
    EXPECT_EQ(BuildReadSettingsRequest(), "?sep");
}

TEST(ESCPOSMonitorCommands, ParsesSettingsAnswers)
{
    const struct
    {
        const char* Name;
        QByteArray Answer;
        bool Found;
        int Mode, Confirmations;
        const char* Timeout;
        const char* Between;
        // Everything is read back only from exactly 1: a 3 (1 + 2) gives receipts alone, and 30
        // gives the four kinds without the fifth choice.
        TDocs Documents;
    } cases[] = {
        { "full", "?sep1/1/500/3/1000/200/18/", true, 1, 1, "500", "200", { true, false, false, true, false } },
        { "mask 1: everything only", "?sep0/0/1/2/3/4/1/", true, 0, 0, "1", "4", { false, false, false, false, true } },
        { "mask 3: receipts only", "?sep0/0/1/2/3/4/3", true, 0, 0, "1", "4", { true, false, false, false, false } },
        { "all four kinds", "x?sep0/1/1/2/3/4/30/", true, 0, 1, "1", "4", { true, true, true, true, false } },
        { "indexes not numbers", "?sepa//9/2/3/4/zz/", true, -1, -1, "9", "4", {} },
        { "cut short", "?sep1/", true, 1, -1, "", "", {} },
        { "no marker", "@sep1/1/500/3/1000/200/18/", false, 0, 0, "", "", {} },
        { "empty", "", false, 0, 0, "", "", {} },
    };
    for (const auto& c : cases) {
        // The stale values show that parsing overwrites the settings even when it returns false.
        // An index that is missing or no number becomes -1, but without the marker both indexes
        // are 0.
        TESCPOSSettings settings = Settings(5, 5, "old", "old", "old", "old", { true, true, true, true, true });
        EXPECT_EQ(ParseSettingsAnswer(c.Answer, settings), c.Found) << c.Name;
        EXPECT_EQ(settings.ModeIdx, c.Mode) << c.Name;
        EXPECT_EQ(settings.ConfirmationsIdx, c.Confirmations) << c.Name;
        EXPECT_EQ(settings.ConfirmationTimeout, QString::fromLatin1(c.Timeout)) << c.Name;
        EXPECT_EQ(settings.DelayBetweenPackets, QString::fromLatin1(c.Between)) << c.Name;
        EXPECT_EQ(settings.Documents, c.Documents) << c.Name;
    }
}

TEST(ESCPOSMonitorCommands, ForceCommandAndAnswer)
{
    EXPECT_EQ(BuildForceCommand(1, 1), "1!f1/");
    EXPECT_EQ(BuildForceCommand(0, 0), "0!f0/");
    const struct
    {
        QByteArray Answer;
        // The marker "0!f" may stand anywhere and the closing slash may be absent. Values above 1
        // pass through, as 7 does; a text starting "1!f", like the command itself, gives -1.
        int Expected;
    } cases[] = {
        { "0!f0/", 0 },
        { "0!f1/", 1 },
        { "0!f1", 1 },
        { "xx0!f7/", 7 },
        { "1!f1/", -1 },
        { "0!f/", -1 },
        { "0!fa/", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseForceAnswer(c.Answer), c.Expected) << c.Answer.constData();
}

} // namespace
