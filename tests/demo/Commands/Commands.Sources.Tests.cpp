/*
 * Walks the command groups and, for those listed as built, checks that the registry knows each
 * command and that the embedded source yields a whole method for it, from header to closing brace.
 * The source is loaded once and searched for each command. Groups outside the list are skipped, so
 * the total at the end guards the list itself.
 */
#include "CommandTestSupport.h"
#include "Demo.Commands.h"
#include "Demo.SourceCode.h"

#include <QSet>

// Each command of the groups built so far runs by its tree name and shows
// its own text from the embedded source; a one-line wrapper shows the
// operation it calls.
TEST_F(DemoCommandTest, EveryBuiltCommandIsRegisteredAndShowsItsSource)
{
    const QSet<QString> built = { QStringLiteral("|Basic"), QStringLiteral("|Programming"),
        QStringLiteral("|Device informations"), QStringLiteral("|ReadPrinterInfo"), QStringLiteral("|Receipts"),
        QStringLiteral("|Invoices"), QStringLiteral("|Non fiscal printouts"), QStringLiteral("|Reports"),
        QStringLiteral("|e-Documents"), QStringLiteral("|ECR-EFT protocol operations"),
        QStringLiteral("|Cash and cashier operations"), QStringLiteral("|Database") };
    const QString className = QStringLiteral("TZelkFiscalPrinterLibTest");
    QStringList source;
    Window->LoadSourceCode(source);
    int commands = 0;
    for (const TCommandGroup& group : Demo::Commands::CommandGroups()) {
        if (!built.contains(QLatin1String(group.Group)))
            continue;
        for (const char* text : group.Commands) {
            const QString method = QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0);
            ++commands;
            EXPECT_TRUE(Window->CommandRegistry().Contains(method)) << method.toStdString();
            const QStringList shown = Demo::SourceCode::GetMethod(source, className, method);
            // Four lines are the least a method can have here: header, two braces and one
            // statement. The assertion also stops the test before first() and last() meet an empty
            // list.
            ASSERT_GE(shown.size(), 4) << method.toStdString();
            QString header = QStringLiteral("void %1::%2()").arg(className, method);
            // Commands of these three families share one method with a parameter, so the header
            // shown carries the shared name and not the command's.
            if (method.startsWith(QLatin1String("ReadPrinterInfo_")))
                header = QStringLiteral("void %1::ReadPrinterInfo(int infoType)").arg(className);
            else if (method.startsWith(QLatin1String("Invoice1")))
                header = QStringLiteral("void %1::PrintInvoice1(int AdditionalCopyCount)").arg(className);
            else if (method.startsWith(QLatin1String("NonFiscalPrintout200_As")))
                header = QStringLiteral("void %1::NonFiscalPrintout200_3(bool SeparatedLines)").arg(className);
            EXPECT_EQ(shown.first(), header);
            EXPECT_EQ(shown.last(), QStringLiteral("}")) << method.toStdString();
        }
    }
    // The sum is 149. A misspelt group name above would only skip its commands, and this is where
    // it shows.
    EXPECT_EQ(commands, 99 + 1 + 11 + 12 + 14 + 6 + 4 + 2);
    EXPECT_EQ(Demo::SourceCode::GetMethod(source, className, QStringLiteral("Beep")),
        QStringList({ QStringLiteral("void TZelkFiscalPrinterLibTest::Beep()"), QStringLiteral("{"),
            QStringLiteral("    ShowTestResult(FP.Beep(), \"Beep\");"), QStringLiteral("}") }));
}
