/*
 * Checks the demo commands that read the electronic copy on the device's card and print from it.
 * The card is read in packets: SDReadFirst opens a range and SDReadNext goes on until the device
 * reports the end of the data or the window's read limit is reached. The range comes from the last
 * daily report, taken from the identification file or, when the device has no command for that,
 * from the printer itself. Tests steer the card through the model's report dates, totals and
 * packet count, then compare steps, calls and output.
 */
#include "CommandTestSupport.h"

TEST_F(DemoCommandTest, ReadSDFileShowsTheFileLineByLineAndOneCheck)
{
    EXPECT_EQ(Run(QStringLiteral("ReadSDFile")), QStringList({ "+ SDReadFile" }));
    EXPECT_EQ(Output(), QStringLiteral("ZELK MODEL\nKopia elektroniczna\nKarta 1\nSDReadFile: OK"));
    EXPECT_EQ(Call(QStringLiteral("SDReadFile")), QStringLiteral("SDReadFile(FileName=\"id.txt\")"));
    // RefuseNext only builds a setup, so it is applied to this fixture at once. The refusal holds
    // for the next SDReadFile call.
    RefuseNext("SDReadFile", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadSDFile")), QStringList({ "- SDReadFile" }));
}

TEST_F(DemoCommandTest, ReadSDIDFileShowsEveryMemberWithTheTotalsBeforeTheCloseTime)
{
    Model().LastRecordDate = Common::Conversions::EncodeDate(QDate(2026, 2, 10));
    Model().SaleTotals[0] = TCurrency::FromDouble(12.5);
    EXPECT_EQ(Run(QStringLiteral("ReadSDIDFile")), QStringList({ "+ SDReadIDFile" }));
    const QStringList lines = Output().split(QLatin1Char('\n'));
    // 30 fixed members, 7 tax rate totals and the closing check line. The totals take indexes 28
    // to 34, between the last invoice and the close time.
    ASSERT_EQ(lines.size(), 30 + 7 + 1);
    EXPECT_EQ(lines.at(0), QStringLiteral("FileName: id.txt"));
    EXPECT_EQ(lines.at(4), QStringLiteral("PrintoutLineCharCount: 48"));
    EXPECT_EQ(lines.at(9), QStringLiteral("FileCreationTime: 2026-01-11 12:00"));
    EXPECT_EQ(lines.at(13), QStringLiteral("LastReportDate: 2026-02-10"));
    EXPECT_EQ(lines.at(27), QStringLiteral("LastInvoiceNumber: 0"));
    EXPECT_EQ(lines.at(28), QStringLiteral("A: 12.5000"));
    EXPECT_EQ(lines.at(34), QStringLiteral("G: 0.0000"));
    EXPECT_EQ(lines.at(35), QStringLiteral("StorageMediumCloseTime: 1899-12-30 00:00"));
    EXPECT_EQ(lines.at(36), QStringLiteral("FileHeaderSize: 512"));

    // No totals: no lines between the last invoice and the close time.
    Script().Queue(QStringLiteral("SDReadIDFile"),
        TScriptedZelkDevice::Success({ { QStringLiteral("Values"),
            QVariantList { QVariantMap { { QStringLiteral("Name"), QStringLiteral("LastInvoiceNumber") },
                { QStringLiteral("Value"), 7 } } } } }));
    Run(QStringLiteral("ReadSDIDFile"));
    const QStringList bare = Output().split(QLatin1Char('\n'));
    // Without totals 30 + 1 lines remain, and the close time moves up from index 35 to 28. Members
    // absent from the answer keep their line with an empty value, as the close time does here.
    ASSERT_EQ(bare.size(), 31);
    EXPECT_EQ(bare.at(27), QStringLiteral("LastInvoiceNumber: 7"));
    EXPECT_EQ(bare.at(28), QStringLiteral("StorageMediumCloseTime: "));
    RefuseNext("SDReadIDFile", 4)(*this);
    EXPECT_EQ(Run(QStringLiteral("ReadSDIDFile")), QStringList({ "- SDReadIDFile" }));
}

TEST_F(DemoCommandTest, ReadSDCardAsksForTheLastThreeReportsAndShowsTheirPrintouts)
{
    // Makes a setup that prints the given number of daily reports. The date is set after them, so
    // it holds whatever the reports leave in the model.
    const auto reports = [](int count) {
        return [count](DemoCommandTest& t) {
            for (int report = 0; report < count; ++report)
                t.Window->FP.DailyReport();
            t.Model().LastRecordDate = Common::Conversions::EncodeDate(QDate(2026, 3, 1));
        };
    };
    // Three packets are read by default, one by SDReadFirst and two by SDReadNext. When the
    // identification file command is missing, the range by numbers falls back on ReadPrinterInfo
    // and the range by dates on RefreshPrinterInfo. A plain refusal of that file ends the command
    // instead.
    const TCommandCase cases[] = {
        { "ReadSDCardUsingNumbers", nullptr, { "+ ReadSDCard" },
            { "SDReadIDFile", "SDReadFirst", "SDReadNext", "SDReadNext" } },
        { "ReadSDCardUsingNumbers", RefuseNext("SDReadIDFile", 4), { "- SDReadIDFile" }, { "SDReadIDFile" } },
        // Without a command for the identification file, the printer tells
        // its last daily report and the card is read all the same.
        { "ReadSDCardUsingNumbers", MissingNext("SDReadIDFile"), { "- SDReadIDFile", "+ ReadSDCard" },
            { "SDReadIDFile", "ReadPrinterInfo", "SDReadFirst", "SDReadNext", "SDReadNext" } },
        { "ReadSDCardUsingDates", MissingNext("SDReadIDFile"), { "- SDReadIDFile", "+ ReadSDCard" },
            { "SDReadIDFile", "RefreshPrinterInfo", "SDReadFirst", "SDReadNext", "SDReadNext" } },
        { "ReadSDCardUsingNumbers", RefuseNext("SDReadFirst", 4), { "- SDReadFirst" }, {} },
        { "ReadSDCardUsingDates", RefuseNext("SDReadNext", 4), { "- SDReadNext" }, {} },
    };
    RunCommandCases(*this, cases);
    // The progress of the last good packet stays.
    EXPECT_TRUE(Output().startsWith(
        QLatin1String("SDFileName:    RD000001.txt\nSDPacketIndex: 0\nSDEndOfData:   False\nSDReadNext: ")))
        << Output().toStdString();

    // Ranges: by number never below 0, by date two days before the last.
    struct TRange
    {
        const char* Command;
        int Reports;
        const char* Call;
    };
    // By number the range runs from the last report less two up to the last: 5 gives 3 to 5, 2
    // gives 0 to 2, and 0 gives 0 to 0 because the start is held at 0. By date, 1 March 2026 less
    // two days is 27 February, and both are written as day, month and year without separators.
    const TRange ranges[] = {
        { "ReadSDCardUsingNumbers", 0, "SDReadFirst(RangeType=2, FileName=\"\", Range1=\"0\", Range2=\"0\")" },
        { "ReadSDCardUsingNumbers", 2, "SDReadFirst(RangeType=2, FileName=\"\", Range1=\"0\", Range2=\"2\")" },
        { "ReadSDCardUsingNumbers", 5, "SDReadFirst(RangeType=2, FileName=\"\", Range1=\"3\", Range2=\"5\")" },
        { "ReadSDCardUsingDates", 1,
            "SDReadFirst(RangeType=1, FileName=\"\", Range1=\"27022026\", Range2=\"01032026\")" },
    };
    for (const TRange& range : ranges) {
        // A fresh model sets the report count back to zero; otherwise the reports of earlier
        // rounds would shift the range.
        Model() = TZelkDeviceModel();
        reports(range.Reports)(*this);
        Run(QLatin1String(range.Command));
        EXPECT_EQ(Call(QStringLiteral("SDReadFirst")), QLatin1String(range.Call)) << range.Command << range.Reports;
    }
    // The printouts themselves end the output.
    EXPECT_EQ(Output(), QStringLiteral("Wydruk 1\nWydruk 2\nWydruk 3\n\nReadSDCard: OK"));

    // One packet that ends the data at once.
    Model().SDPackets = 1;
    // The first packet already ends the data, so a single printout is shown and the command still
    // succeeds.
    EXPECT_EQ(Run(QStringLiteral("ReadSDCardUsingNumbers")), QStringList({ "+ ReadSDCard" }));
    EXPECT_EQ(Output(), QStringLiteral("Wydruk 1\n\nReadSDCard: OK"));

    // A card that never ends its data is left after the limit.
    Model().SDPackets = 50;
    // Set far below the 50 packets, so that the limit and not the end of the data stops the loop.
    Window->ReadLoopLimit = 3;
    EXPECT_EQ(Run(QStringLiteral("ReadSDCardUsingNumbers")), QStringList({ "- SDReadNext: stopped after 3 reads" }));
    // SDReadFirst counts towards the limit: 1 + 2 = 3 reads. The count covers this run alone, as
    // earlier commands in the test called SDReadNext too.
    EXPECT_EQ(Script().CallCount(QStringLiteral("SDReadNext")), 2);
}

TEST_F(DemoCommandTest, PrintDocumentsFromECopyPrintsTheLastReceiptFromTheCard)
{
    EXPECT_EQ(Run(QStringLiteral("PrintDocumentsFromECopy")), QStringList({ "+ PrintDocumentsFromECopy" }));
    // Both range bounds are passed empty, so the choice of document rests on RangeType and
    // DocumentType alone.
    EXPECT_EQ(Call(QStringLiteral("PrintDocumentsFromECopy")),
        QStringLiteral("PrintDocumentsFromECopy(RangeType=3, DocumentType=1, DataSource=0, Range1=\"\", Range2=\"\")"));
}
