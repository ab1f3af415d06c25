/*
 * Covers the way from command line arguments to run options, and from patterns to the tests they
 * select. Init gives the defaults of a mode, FromCommandLine applies the switches on top of them,
 * and SplitPatterns with MatchesAny decides whether a definition is meant. The "test" switch is
 * the gate: without it the call returns false and the other switches have no effect.
 */
#include "Runner.Options.h"

#include <gtest/gtest.h>

namespace {

// Splits at spaces, so an argument that holds a space can't be written this way. Tests with such
// values build their list directly.
QStringList Args(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(TestRunOptions, InitAllowsTheClassesOfEachMode)
{
    const struct
    {
        TTestMode Mode;
        // 0xC0 admits only tfPrints and tfZeroTotals; 0xFD admits every flag bit except 0x02; 0xFF
        // admits all eight.
        quint8 Flags;
    } cases[] = { { tmSafe, 0xC0 }, { tmFull, 0xFD }, { tmList, 0xFF } };
    for (const auto& c : cases) {
        TTestRunOptions options;
        // These fields are filled before Init to prove that it clears what an earlier use left
        // behind.
        options.Only = QStringList({ QStringLiteral("x") });
        options.StopOnFailure = true;
        options.Init(c.Mode);
        EXPECT_EQ(options.Mode, c.Mode);
        EXPECT_EQ(options.IncludeFlags.Bits(), c.Flags) << int(c.Mode);
        EXPECT_EQ(options.DefaultTimeout, 15000);
        EXPECT_TRUE(options.Only.isEmpty());
        EXPECT_FALSE(options.StopOnFailure);
    }
}

TEST(TestRunOptions, FromCommandLineReadsTheModeAndTheSwitches)
{
    // The rows show that a switch may start with "/" or "-", take "=" or ":" before its value, and
    // be in any case. An unknown mode falls back to tmSafe, and of two "test" switches the first
    // counts. Class switches add bits to those of the mode: 0xC0 with the six named ones becomes
    // 0xFF.
    const struct
    {
        const char* Arguments;
        bool Found;
        TTestMode Mode;
        quint8 Flags;
        // Text that is no number leaves the default of 15000, whereas 0 and negative numbers are
        // taken as given.
        qint32 Timeout;
        // "a,,b;c" splits at both separators and keeps the empty piece, so the joined form has two
        // bars in a row.
        const char* Only; // joined by "|"
        bool Stop;
    } cases[] = {
        { "/test", true, tmSafe, 0xC0, 15000, "", false },
        { "/test=safe", true, tmSafe, 0xC0, 15000, "", false },
        { "/test=anything", true, tmSafe, 0xC0, 15000, "", false },
        { "/TEST=Full", true, tmFull, 0xFD, 15000, "", false },
        { "-TEST:list", true, tmList, 0xFF, 15000, "", false },
        { "/testx", false, tmSafe, 0, 0, "", false },
        { "test=full", false, tmSafe, 0, 0, "", false },
        // Without "test" nothing else is read.
        { "/stop /only=a", false, tmSafe, 0, 0, "", false },
        { "/test=full /test=list", true, tmFull, 0xFD, 15000, "", false },
        { "/test /timeout=abc", true, tmSafe, 0xC0, 15000, "", false },
        { "/test /timeout=0", true, tmSafe, 0xC0, 0, "", false },
        { "/test /timeout=-5", true, tmSafe, 0xC0, -5, "", false },
        { "/test /timeout=2500", true, tmSafe, 0xC0, 2500, "", false },
        { "/test /only=", true, tmSafe, 0xC0, 15000, "", false },
        { "/test /only=Receipts", true, tmSafe, 0xC0, 15000, "Receipts", false },
        { "/test -only:a,,b;c /stop", true, tmSafe, 0xC0, 15000, "a||b|c", true },
        { "/test /long /EXTERNAL -config /deletes /fiscal /operator", true, tmSafe, 0xFF, 15000, "", false },
        { "/test=list /long", true, tmList, 0xFF, 15000, "", false },
    };
    for (const auto& c : cases) {
        TTestRunOptions options;
        const bool found = TTestRunOptions::FromCommandLine(Args(c.Arguments), options);
        EXPECT_EQ(found, c.Found) << c.Arguments;
        // When nothing was found, only these two fields are compared; the remaining columns of the
        // row are not used.
        if (!found) {
            EXPECT_TRUE(options.Only.isEmpty()) << c.Arguments;
            EXPECT_FALSE(options.StopOnFailure) << c.Arguments;
            continue;
        }
        EXPECT_EQ(options.Mode, c.Mode) << c.Arguments;
        EXPECT_EQ(options.IncludeFlags.Bits(), c.Flags) << c.Arguments;
        EXPECT_EQ(options.DefaultTimeout, c.Timeout) << c.Arguments;
        EXPECT_EQ(options.Only.join(QLatin1Char('|')), QString::fromUtf8(c.Only)) << c.Arguments;
        EXPECT_EQ(options.StopOnFailure, c.Stop) << c.Arguments;
    }
}

TEST(TestRunOptions, ValuesKeepTheirSeparatorsAndEmptyOnesAreIgnored)
{
    TTestRunOptions options;
    // Only the first separator divides name from value. "/port=PortName=..." therefore keeps its
    // later equals signs, and "/out:/tmp/x=y" is divided at the colon. The skip patterns are
    // trimmed, so " a ; B* " gives "a" and "B*".
    ASSERT_TRUE(TTestRunOptions::FromCommandLine(
        { QStringLiteral("/test=full"), QStringLiteral("/port=PortName=TCP/IP;Host=127.0.0.1;Port=6001"),
            QStringLiteral("/driver=ONLINE PL 3.0"), QStringLiteral("/out:/tmp/x=y"), QStringLiteral("/skip= a ; B* "),
            QStringLiteral("/pc2") },
        options));
    EXPECT_EQ(options.PortConfigString, QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=6001"));
    EXPECT_EQ(options.Driver, QStringLiteral("ONLINE PL 3.0"));
    EXPECT_EQ(options.ResultsFolder, QStringLiteral("/tmp/x=y"));
    EXPECT_EQ(options.Skip, QStringList({ QStringLiteral("a"), QStringLiteral("B*") }));
    EXPECT_TRUE(options.PC2Peer);

    // The same object is passed again on purpose: values from the first call must not survive, as
    // the cleared PC2Peer shows.
    ASSERT_TRUE(TTestRunOptions::FromCommandLine(
        { QStringLiteral("/test"), QStringLiteral("/port="), QStringLiteral("/driver="), QStringLiteral("/out=") },
        options));
    EXPECT_TRUE(options.PortConfigString.isEmpty());
    EXPECT_TRUE(options.Driver.isEmpty());
    EXPECT_TRUE(options.ResultsFolder.isEmpty());
    EXPECT_FALSE(options.PC2Peer);
}

TEST(TestRunOptions, PatternsMatchMethodsAndGroupsIgnoringCaseAndStarsOnlyMethods)
{
    TTestDef receipt;
    receipt.Group = QStringLiteral("Receipts");
    receipt.Method = QStringLiteral("ReceiptWithNonFiscalPart");
    TTestDef openEx;
    openEx.Group = QStringLiteral("Receipts");
    openEx.Method = QStringLiteral("ReceiptOpenExCloseEx");
    TTestDef advance;
    advance.Group = QStringLiteral("Receipts");
    advance.Method = QStringLiteral("Advance");
    TTestDef beep;
    beep.Group = QStringLiteral("Basic");
    beep.Method = QStringLiteral("Beep");

    const struct
    {
        const char* Patterns;
        // Points at the definitions above, which must outlive the table.
        const TTestDef* Def;
        bool Matches;
    } cases[] = {
        { "Receipts", &advance, true },
        { "receipts", &advance, true },
        { "Receipt*", &receipt, true },
        { "receipt*", &openEx, true },
        { "Receipt*", &advance, false },
        { "Rec*", &advance, false },
        { "Rec*", &receipt, true },
        { "beep", &beep, true },
        { "Beep*", &beep, true },
        { "Bas*", &beep, false },
        { "", &beep, false },
        { ",,Beep", &beep, true },
        { "*", &beep, true },
    };
    // A plain pattern is compared with the method and the group, a pattern with a star only with
    // the method. So "Receipts" selects Advance through its group, while "Rec*" does not, although
    // that group starts with "Rec". Empty pieces neither match nor stop the search: ",,Beep" still
    // finds Beep.
    for (const auto& c : cases) {
        const QStringList patterns = Runner::Options::SplitPatterns(QString::fromUtf8(c.Patterns));
        EXPECT_EQ(Runner::Options::MatchesAny(*c.Def, patterns), c.Matches)
            << c.Patterns << " " << c.Def->Method.toStdString();
    }
    // An empty list matches nothing, so a caller for whom no filter means every test has to ask
    // for that case itself.
    EXPECT_FALSE(Runner::Options::MatchesAny(beep, {}));
}
