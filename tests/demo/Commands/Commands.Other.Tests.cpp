/*
 * Drives demo commands and compares the step lines Run returns with the device calls that Call
 * looks up and the state left in Model. The port switch test instead watches the requests reaching
 * Printer, whose responder picks each answer. TestAll is checked twice: its calls are parsed out
 * of the loaded source and compared with a fixed list, then the method is run. The fixture keeps
 * its state within a test, so a part that needs a fresh device assigns a new Model first.
 */
#include "CommandTestSupport.h"
#include "Demo.SourceCode.h"

#include <QRegularExpression>

TEST_F(DemoCommandTest, OpenMenuRaisesTheTimeoutAndPutsBackWhatItChanged)
{
    const auto options = [](DemoCommandTest& t) {
        t.Model().Options.insert(138, 0);
        t.Model().Options.insert(139, 30);
    };
    // A row holds the command, its preparation, the expected steps and the expected device calls
    // in order. In the second row the failed read of 138 does not end the command: it goes on to
    // 139.
    const TCommandCase cases[] = {
        { "OpenMenu", options,
            { "+ ReadOption 138", "+ WriteOption 138", "+ ReadOption 139", "+ WriteOption 139", "+ OpenMenu",
                "+ WriteOption 138", "+ WriteOption 139" },
            { "ReadOption", "WriteOption", "ReadOption", "WriteOption", "OpenMenu", "WriteOption", "WriteOption" } },
        // Without option 138 it is neither written nor put back.
        { "OpenMenu", [](DemoCommandTest& t) { t.Model().Options.insert(139, 30); },
            { "- ReadOption 138", "+ ReadOption 139", "+ WriteOption 139", "+ OpenMenu", "+ WriteOption 139" },
            { "ReadOption", "ReadOption", "WriteOption", "OpenMenu", "WriteOption" } },
    };
    RunCommandCases(*this, cases);
    // These two checks look at what the last case left behind, so the order of the rows matters.
    // Option 139 went from 30 to 5 and back, and the first write is the one to 139 because 138 was
    // absent.
    EXPECT_EQ(Model().Options.value(139).toString(), QStringLiteral("30"));
    EXPECT_EQ(Call(QStringLiteral("WriteOption"), 0), QStringLiteral("WriteOption(Index=139, Value=\"5\")"));

    // The time-out is back also when the menu call raises.
    Model() = TZelkDeviceModel();
    options(*this);
    Window->FP.SetTimeout(1234);
    Script().Queue(QStringLiteral("OpenMenu"), TScriptedZelkDevice::Raising(QStringLiteral("broken")));
    // The exception has to come out of Run as well: putting the time-out back must not swallow it.
    EXPECT_ANY_THROW(Run(QStringLiteral("OpenMenu")));
    EXPECT_EQ(Window->FP.Timeout(), 1234);
}

TEST_F(DemoCommandTest, ReceiptAndNonFiscalPrintoutCutsThreePiecesAfterTheReceipt)
{
    const QStringList steps = Run(QStringLiteral("ReceiptAndNonFiscalPrintout"));
    const qsizetype open = steps.indexOf(QStringLiteral("+ NonFiscalPrintoutOpen(...)"));
    ASSERT_GT(open, 0);
    EXPECT_TRUE(steps.mid(0, open).filter(QRegularExpression(QStringLiteral("^- "))).isEmpty());
    const QStringList printout = steps.mid(open);
    // One opening, 19 items, two cuts and one closing make 23 steps. Two cuts inside the open
    // printout leave three pieces.
    EXPECT_EQ(printout.size(), 1 + 19 + 2 + 1);
    EXPECT_EQ(printout.count(QStringLiteral("+ NonFiscalPrintoutItemEx(...)")), 19);
    EXPECT_EQ(printout.count(QStringLiteral("+ FeedAndCutInOpenDocument(...)")), 2);
    EXPECT_EQ(printout.last(), QStringLiteral("+ NonFiscalPrintoutClose(...)"));
    EXPECT_EQ(Model().ClosedReceipts(), 1);
    EXPECT_EQ(Model().OpenPrintout(), 0);
    EXPECT_TRUE(Call(QStringLiteral("NonFiscalPrintoutOpen"))
                    .contains(QLatin1String("SkipPrintoutHeaderPrinting=True, WithoutLeftAndRightNIEFISKALNY=True")));
    EXPECT_EQ(Call(QStringLiteral("NonFiscalPrintoutItemEx"), 2),
        QStringLiteral("NonFiscalPrintoutItemEx(PrintoutID=200, ItemID=1, Flags=0, Arguments=[To mogłoby być "
                       "potwierdzenie transakcji dla klienta])"));
    EXPECT_EQ(Call(QStringLiteral("NonFiscalPrintoutItemEx"), 5),
        QStringLiteral("NonFiscalPrintoutItemEx(PrintoutID=200, ItemID=254, Flags=16, Arguments=[])"));
    EXPECT_EQ(Call(QStringLiteral("FeedAndCutInOpenDocument")),
        QStringLiteral("FeedAndCutInOpenDocument(PaperCutMode=1, PaperFeedMode=0)"));
}

TEST_F(DemoCommandTest, ThePortSwitchesSendTheirFramesRawAndStopAtTheFirstFailure)
{
    // The literal is split because a hex escape takes every hex digit that directly follows:
    // joined up, \x03 would swallow 3EE1 and \x02 would swallow DA.
    const QByteArray frame = QByteArray("\x02"
                                        "DA#12    \x03"
                                        "3EE1");
    Printer.MatchRaw(frame);
    // The lambda keeps a reference to frame, which has to live as long as this responder is in
    // use. ACK answers the frame, P answers the ENQ and the rest gets silence, such as the ^h
    // packet of PC2ToECRPC, whose expected steps hold no read before the ENQ.
    Printer.SetResponder([&frame](const TEmulatorRequest& request) {
        if (request.Kind == TEmulatorRequest::TKind::Raw && request.Raw == frame)
            return TEmulatorReply::Bytes(QByteArray("\x06"));
        if (request.IsStatus('\x05'))
            return TEmulatorReply::Bytes(QByteArray("P"));
        return TEmulatorReply::Silence();
    });
    EXPECT_EQ(Run(QStringLiteral("ECRPCToPC2")),
        QStringList({ "+ PC -> PC2\r\n   Send: <STX>DA#12    <ETX>3EE1\r\n", "+    Read: <ACK>\r\n",
            "+    Send: <ENQ>\r\n", "+    Read: P\r\n" }));
    ASSERT_TRUE(Printer.WaitForRequests(2));
    EXPECT_EQ(Printer.Requests().at(0).Raw, frame);
    EXPECT_TRUE(Printer.Requests().at(1).IsStatus('\x05'));

    const QStringList steps = Run(QStringLiteral("PC2ToECRPC"));
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps.at(0).startsWith(QLatin1String("+ PC2 -> PC\r\n   Send: <ESC>P^h"))) << steps.at(0).toStdString();
    EXPECT_EQ(steps.at(1), QStringLiteral("+    Send: <ENQ>\r\n"));
    EXPECT_EQ(steps.at(2), QStringLiteral("+    Read: P\r\n"));
    // The log runs on from the first command: requests 0 and 1 belong to ECRPCToPC2, 2 and 3 to
    // PC2ToECRPC.
    ASSERT_TRUE(Printer.WaitForRequests(4));
    EXPECT_EQ(Printer.Requests().at(2).Payload, QByteArray("^h"));
    EXPECT_TRUE(Printer.Requests().at(2).HasValidCheck);

    // A device that does not answer the frame: nothing after the read.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
    Window->FP.SetTimeout(200);
    // The failed read is still reported, with empty text, and no ENQ follows it.
    EXPECT_EQ(Run(QStringLiteral("ECRPCToPC2")),
        QStringList({ "+ PC -> PC2\r\n   Send: <STX>DA#12    <ETX>3EE1\r\n", "-    Read: \r\n" }));
}

TEST_F(DemoCommandTest, TestAllRunsItsCommandsInOrderOnOneConnection)
{
    // The order as the method's source gives it.
    QStringList source;
    Window->LoadSourceCode(source);
    QStringList calls;
    // Matches only statements indented by exactly four spaces that consist of one call, so calls
    // nested in blocks or used in assignments are passed over.
    const QRegularExpression call(QStringLiteral("^    (\\w+)\\((.*)\\);$"));
    for (const QString& line :
        Demo::SourceCode::GetMethod(source, QStringLiteral("TZelkFiscalPrinterLibTest"), QStringLiteral("TestAll"))) {
        // A call without arguments is kept as its bare name, one with arguments as the whole
        // statement: ReadClock(); becomes ReadClock, while ReadSDCard(sdrtDates); stays as it is.
        // That keeps the two ReadSDCard calls apart.
        const QRegularExpressionMatch match = call.match(line);
        if (match.hasMatch())
            calls << (match.captured(2).isEmpty() ? match.captured(1) : match.captured(0).trimmed());
    }
    QStringList expected = { "SendAndRead", "DailyReportEx", "Refresh", "ReadDLEStatus", "ReadDLEStatusV",
        "ReadDLEStatusS", "RefreshPrinterInfo", "ReadPrinterInfo(zfpitPrnInfo);", "ReadPrinterInfo(zfpitPrnInfoEUR);",
        "ReadPrinterInfo(zfpitReceiptInfo);", "ReadPrinterInfo(zfpitPrnGeneralInfo | zfpitPrnFiscalMemoryInfo);",
        "ReadClock", "ReadVersion", "ReadVersionEx", "ReadFiscalMemoryRecordsFromRecord0",
        "ReadFiscalMemoryRecordsFromCurrentDate", "ReadFiscalMemoryRecords", "ProgramIDNo", "ProgramHeader",
        "ProgramClock", "SyncClocks", "ProgramTaxRates", "DiscountCalculationMethods", "Beep", "OpenDrawer",
        "CheckDrawer", "ReadDrawerOpenCounter", "ResetDrawerOpenCounter", "DisplayText", "Feed", "PeriodicalReport",
        "PeriodicalReportByNo", "MonthlyReport", "CashierShiftReport", "CashierShiftReportEx", "CashOperations",
        "CashierOperations" };
    for (int receipt = 1; receipt <= 20; ++receipt)
        expected << QStringLiteral("Receipt%1").arg(receipt);
    expected += QStringList({ "AbortedReceipt", "AdditionalLines", "NonFiscalPrintout200_1", "NonFiscalPrintout200_2",
        "OpenNonFiscalPrintoutEx", "CardReceipt", "WriteOptions", "ReadOptions", "ReadSDFile", "ReadSDIDFile",
        "ReadSDCard(sdrtNumbers);", "ReadSDCard(sdrtDates);", "Invoice1", "Invoice2", "ReadInvoicesCount",
        "ReadInvoicesTotals", "ReadDocumentInfo", "ReadDocumentInfoEx", "ReadTransactionInfo", "ReadInvoiceItemInfo",
        "CanPrintInvoices", "GetInvoicesFunctionality", "SelectTotalsToRead", "SetBarCodeHeight", "DailyReport",
        "WriteBitmap", "ReadBitmap", "ReadBitmapCRC", "CalculateBitmapCRC", "DeleteBitmap", "BitmapOperations",
        "WriteAnimationFile", "ReadAnimationFileCRC", "DeleteAnimationFile", "SetActiveAnimation",
        "ReadAnimationFilesList", "WriteAnimationSchedule", "ReadAnimationSchedule", "DeleteAllAnimationFiles",
        "About" });
    // 37 names, 20 receipts and 40 more names. The count guards the list itself before it is
    // compared.
    ASSERT_EQ(expected.size(), 97);
    EXPECT_EQ(calls, expected);

    // The run on the stand-in: to its end, the About box last.
    int abouts = 0;
    // Counting replaces showing the box. About is the last command, so one count also shows that
    // the run got to its end.
    Window->ShowAbout = [&abouts](const QString& text) {
        ++abouts;
        EXPECT_TRUE(text.startsWith(QLatin1String("ZelkFiscalPrinterLib ")));
    };
    Window->FP.SetTimeout(200);
    const QStringList steps = Run(QStringLiteral("TestAll"));
    EXPECT_EQ(abouts, 1);
    // Lower bounds only, so a command may gain steps without breaking the test. The animation
    // files are gone because DeleteAllAnimationFiles runs just before About.
    EXPECT_GT(steps.size(), 200);
    EXPECT_GE(Model().ClosedReceipts(), 20);
    EXPECT_TRUE(Model().AnimationFiles.isEmpty());
}

TEST_F(DemoCommandTest, EveryCommandOfTheTreeHasItsMember)
{
    QStringList tree;
    // The name is the part of an entry before the first bar. Both sides are lowered and sorted, so
    // neither letter case nor order counts, but a missing, extra or doubled name does.
    for (const TCommandGroup& group : Demo::Commands::CommandGroups())
        for (const char* text : group.Commands)
            tree << QString::fromUtf8(text).section(QLatin1Char('|'), 0, 0).toLower();
    QStringList registered;
    for (const QString& name : Window->CommandRegistry().Names())
        registered << name.toLower();
    tree.sort();
    registered.sort();
    EXPECT_EQ(tree.size(), 263);
    EXPECT_EQ(registered, tree);
}
