/*
 * Checks how the text of a command's method is cut out of source lines. GetMethod gets the lines,
 * a class name and a command name; it returns the method from header to closing brace, or, when
 * the body only calls another operation of the window, the method called. GetMethodHeader supplies
 * the name in such a call. Nearly all cases search the small sample in Source through the helper
 * Method; the last one loads the source embedded in the program.
 */
#include "Demo.SourceCode.h"

#include <gtest/gtest.h>

using Demo::SourceCode::GetMethod;
using Demo::SourceCode::GetMethodHeader;

namespace {

// The text ends at the last brace without a line break, so splitting it leaves no empty line at
// the end.
const QStringList Source = QStringLiteral(R"(#include "Demo.MainWindow.h"

void TZelkFiscalPrinterLibTest::Beep()
{
    ShowTestResult(FP.Beep(), "Beep");
}

void TZelkFiscalPrinterLibTest::About()
{
    FP->About();
}

void TZelkFiscalPrinterLibTest::Version()
{
    Common::Version();
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnInfo()
{
    ReadPrinterInfo(zfpitPrnInfo);
}

bool TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)
{
    const auto show = [this](const QString& text) {
        ShowTestResult(true, text);
    };
    show(QStringLiteral("info"));
    return true;
}

void TZelkFiscalPrinterLibTest::Outer()
{
    Middle();
}

void TZelkFiscalPrinterLibTest::Middle()
{
    Inner(1);
}

void TZelkFiscalPrinterLibTest::Inner(int depth)
{
    ShowTestResult(true, "Inner");
}

void TZelkFiscalPrinterLibTest::Loop()
{
    Loop();
}

void TZelkFiscalPrinterLibTest::Missing()
{
    NotThere();
})")
                               .split(QLatin1Char('\n'));

QStringList Method(const char* name)
{
    return GetMethod(Source, QStringLiteral("TZelkFiscalPrinterLibTest"), QLatin1String(name));
}

} // namespace

TEST(DemoSourceCode, ACommandWhoseBodyReportsShowsItsOwnLines)
{
    EXPECT_EQ(Method("Beep"),
        QStringList(
            { "void TZelkFiscalPrinterLibTest::Beep()", "{", "    ShowTestResult(FP.Beep(), \"Beep\");", "}" }));
}

// "->" and "::" count as ".": these bodies call the control or another
// class, not an operation of the window.
TEST(DemoSourceCode, ACallOfTheControlOrAnotherClassIsNoWrapper)
{
    // value() gives an empty string past the end of the list, so a result that is too short fails
    // the comparison and does not crash the test.
    EXPECT_EQ(Method("About").value(2), QStringLiteral("    FP->About();"));
    EXPECT_EQ(Method("Version").value(2), QStringLiteral("    Common::Version();"));
}

TEST(DemoSourceCode, AWrapperShowsTheOperationItCallsWithItsNestedRoutine)
{
    const QStringList text = Method("ReadPrinterInfo_PrnInfo");
    // Eight lines run from the header to the brace in the first column. The lambda's indented
    // brace is the fifth, so stopping at the first closing brace would cut the method short.
    ASSERT_EQ(text.size(), 8);
    EXPECT_EQ(text.first(), QStringLiteral("bool TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)"));
    EXPECT_EQ(text.at(4), QStringLiteral("    };"));
    EXPECT_EQ(text.last(), QStringLiteral("}"));
}

TEST(DemoSourceCode, WrappersAreFollowedThroughAndStopSomewhere)
{
    // Outer calls Middle and Middle calls Inner, whose body reports, so the search ends two steps
    // on.
    EXPECT_EQ(Method("Outer").value(0), QStringLiteral("void TZelkFiscalPrinterLibTest::Inner(int depth)"));
    // Loop calls itself. Following it has to end, and the result is its own four lines.
    EXPECT_EQ(Method("Loop").size(), 4);
    // A wrapper whose target is not found gives nothing, not its own lines.
    EXPECT_TRUE(Method("Missing").isEmpty());
    EXPECT_TRUE(Method("NoSuchCommand").isEmpty());
    // A command's header is a whole line; an operation's name is no command.
    EXPECT_TRUE(Method("ReadPrinterInfo").isEmpty());
}

TEST(DemoSourceCode, TheCalledNameEndsAtTheParenthesisOrTheSemicolon)
{
    EXPECT_EQ(GetMethodHeader(QStringLiteral("    ReadPrinterInfo(zfpitPrnInfo);")), QStringLiteral("ReadPrinterInfo"));
    EXPECT_EQ(GetMethodHeader(QStringLiteral("  RunAll;")), QStringLiteral("RunAll"));
}

TEST(DemoSourceCode, TheEmbeddedSourceHoldsTheWindowsOwnOperations)
{
    QStringList lines;
    Demo::SourceCode::LoadEmbeddedSource(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("void TZelkFiscalPrinterLibTest::Call(const QString& methodName)")));
}
