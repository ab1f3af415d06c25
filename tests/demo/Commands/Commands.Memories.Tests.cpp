/*
 * Checks the commands that read the fiscal and protected memory and those that print document
 * copies. The fiscal memory commands loop over records until the device reports the end of data,
 * refuses a read, or Window->ReadLoopLimit is reached, and the tables force each of these endings.
 * Scripted answers are used up before the model replies, which lets a case decide what a single
 * read returns. Where one command makes several calls, the tables also show whether a refusal ends
 * it or the next call still follows.
 */
#include "Commands.Helpers.h"
#include "CommandTestSupport.h"

namespace {

// The scripted answer of a read whose record is no end of data.
void QueueRecords(DemoCommandTest& t, const char* member, int count)
{
    // Each queued answer serves one read, and the model takes over once they are used up. The
    // count therefore has to reach the loop limit, or the model's own end of data would end the
    // loop first.
    for (int index = 0; index < count; ++index)
        t.Script().Queue(
            QLatin1String(member), TScriptedZelkDevice::Success({ { QStringLiteral("FMEndOfData"), false } }));
}

} // namespace

TEST_F(DemoCommandTest, FiscalMemoryCursorsReadToTheEndRecordAFailureOrTheLimit)
{
    const QString record = QStringLiteral("+ ReadFiscalMemoryRecord\r\n*");
    const TCommandCase cases[] = {
        // Three records, then the end-of-data record, itself reported.
        { "ReadFiscalMemoryRecordsFromRecord0", nullptr,
            { "+ SetFirstFiscalMemoryRecordByNo", record, record, record, "+ ReadFiscalMemoryRecord\r\nRecordType: 5" },
            {} },
        { "ReadFiscalMemoryRecordsFromRecord0", RefuseNext("SetFirstFiscalMemoryRecordByNo", 4),
            { "- SetFirstFiscalMemoryRecordByNo" }, { "SetFirstFiscalMemoryRecordByNo" } },
        { "ReadFiscalMemoryRecordsFromRecord0", RefuseNext("ReadFiscalMemoryRecord", 4),
            { "+ SetFirstFiscalMemoryRecordByNo", "- ReadFiscalMemoryRecord" }, {} },
        // A device that never ends its data is left after the limit.
        { "ReadFiscalMemoryRecordsFromRecord0",
            [](DemoCommandTest& t) { QueueRecords(t, "ReadFiscalMemoryRecord", 5); },
            { "+ SetFirstFiscalMemoryRecordByNo", record, record, record, record, record,
                "- ReadFiscalMemoryRecord: stopped after 5 reads" },
            {} },
        // Today's record is the last one.
        { "ReadFiscalMemoryRecordsFromCurrentDate", nullptr,
            { "+ SetFirstFiscalMemoryRecordByDate", record, "+ ReadFiscalMemoryRecord\r\nRecordType: 5" },
            { "SetFirstFiscalMemoryRecordByDate", "ReadFiscalMemoryRecord", "ReadFiscalMemoryRecord" } },
        { "ReadFiscalMemoryRecordsFromCurrentDate",
            [](DemoCommandTest& t) { t.Model().LastRecordDate = Commands::Helpers::Today() - 1; },
            { "- SetFirstFiscalMemoryRecordByDate" }, {} },
    };
    // The limit has to be set before the table runs. Five leaves room for the longest natural run
    // here, three records and the end record, which is four reads, and still keeps the endless
    // case short.
    Window->ReadLoopLimit = 5;
    RunCommandCases(*this, cases);
}

TEST_F(DemoCommandTest, FiscalMemoryRangesReadFirstAndNextByDateThenByNumber)
{
    const TCommandCase cases[] = {
        { "ReadFiscalMemoryRecords", nullptr,
            { "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*", "+ FMReadNext\r\n*", "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*",
                "+ FMReadNext\r\n*" },
            {} },
        // Nothing in the last ten days: the pass by number still reads all.
        { "ReadFiscalMemoryRecords", RefuseNext("FMReadFirst", 4),
            { "- FMReadFirst", "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*", "+ FMReadNext\r\n*" }, {} },
        { "ReadFiscalMemoryRecords", RefuseNext("FMReadNext", 4),
            { "+ FMReadFirst\r\n*", "- FMReadNext", "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*", "+ FMReadNext\r\n*" },
            {} },
        { "ReadFiscalMemoryRecords",
            [](DemoCommandTest& t) {
                // One first read and four next reads make the five that the limit allows, so the
                // first read counts too. The pass by number then finds the queue empty and gets
                // the model's three records, which shows that it starts with a count of its own.
                // The scripted answers hold no record data, so their steps end right after the
                // line break.
                QueueRecords(t, "FMReadFirst", 1);
                QueueRecords(t, "FMReadNext", 4);
            },
            { "+ FMReadFirst\r\n", "+ FMReadNext\r\n", "+ FMReadNext\r\n", "+ FMReadNext\r\n", "+ FMReadNext\r\n",
                "- FMReadNext: stopped after 5 reads", "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*", "+ FMReadNext\r\n*" },
            {} },
        { "ReadFiscalMemoryEvents", nullptr,
            { "+ SetReadFMEventRange", "+ ReadFMEvent\r\nDataSize: 16\r\n*", "+ ReadFMEvent\r\nDataSize: 16\r\n*",
                "+ ReadFMEvent\r\nEnd of data\r\n" },
            {} },
        { "ReadFiscalMemoryEvents", [](DemoCommandTest& t) { t.Model().FMEvents = 0; },
            { "+ SetReadFMEventRange", "+ ReadFMEvent\r\nEnd of data\r\n" }, {} },
        { "ReadFiscalMemoryEvents",
            [](DemoCommandTest& t) {
                // Both members are refused, which shows that a failed range does not keep the
                // command from trying a read, while the failed read ends the loop after a single
                // attempt.
                RefuseNext("SetReadFMEventRange", 4)(t);
                RefuseNext("ReadFMEvent", 4)(t);
            },
            { "- SetReadFMEventRange", "- ReadFMEvent" }, {} },
    };
    Window->ReadLoopLimit = 5;
    RunCommandCases(*this, cases);
    // The date ten days back as a whole day, then record number 0.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("ReadFiscalMemoryRecords"));
    // Index 0 is the pass by date and index 1 the pass by number, both from the same run. The cast
    // to int makes the expected day number print without decimals.
    EXPECT_EQ(Call(QStringLiteral("FMReadFirst"), 0),
        QStringLiteral("FMReadFirst(RangeType=2, Range=%1)")
            .arg(int(Common::Conversions::EncodeDate(QDate::currentDate().addDays(-10)))));
    EXPECT_EQ(Call(QStringLiteral("FMReadFirst"), 1), QStringLiteral("FMReadFirst(RangeType=3, Range=0)"));
}

TEST_F(DemoCommandTest, ProtectedMemoryCommandsReadTheSummaryAuditFilesAndTransferState)
{
    // ReadJPK first asks for the summary, and the 42 given there as LastJPKID comes back as Numer
    // in the document. A refused summary therefore ends the command before its own read, while a
    // successful one leaves no step, only a recorded call.
    const TCommandCase cases[] = {
        { "ReadProtectedMemoryInfo", nullptr,
            { "+ ReadProtectedMemoryInfo:\r\nLastJPKID: 42\r\nDocuments: 0\r\nFreeSpace: 95\r\n" }, {} },
        { "ReadProtectedMemoryInfo", RefuseNext("ReadProtectedMemoryInfo", 4), { "- ReadProtectedMemoryInfo" }, {} },
        { "ReadJPK", nullptr, { "+ ReadJPK:\r\n<JPK_KASA><Numer>42</Numer><NIP>111-222-33-44</NIP></JPK_KASA>\r\n" },
            { "ReadProtectedMemoryInfo", "ReadJPK" } },
        { "ReadJPK", RefuseNext("ReadProtectedMemoryInfo", 4), { "- ReadProtectedMemoryInfo" },
            { "ReadProtectedMemoryInfo" } },
        { "ReadJPK", RefuseNext("ReadJPK", 4), { "- ReadJPK" }, {} },
        // Two receipts after the last daily report.
        { "ReadReceiptJPK",
            [](DemoCommandTest& t) {
                // These receipts make device calls of their own, yet the expected list holds just
                // the two reads: the journal compared is that of the command under test, not of
                // its preparation.
                t.Run(QStringLiteral("Receipt2"));
                t.Run(QStringLiteral("Receipt2"));
            },
            { "+ ReadReceiptJPK:\r\n<JPK_KASA><Numer>1/2</Numer><NIP>111-222-33-44</NIP></JPK_KASA>\r\n" },
            { "ReadPrinterInfo", "ReadReceiptJPK" } },
        { "ReadReceiptJPK", RefuseNext("ReadPrinterInfo", 4), { "- ReadPrinterInfo" }, { "ReadPrinterInfo" } },
        { "ReadRepositoryDataTransferInfo",
            [](DemoCommandTest& t) {
                // This one model date supplies both shipping dates in the report, and 3 comes back
                // as the number still to ship. The report's last line has no line break after it,
                // unlike the summary of ReadProtectedMemoryInfo.
                t.Model().LastRecordDate = Common::Conversions::EncodeDate(QDate(2026, 1, 31));
                t.Model().JPKToShip = 3;
            },
            { "+ ReadRepositoryDataTransferInfo:\r\n"
              "   LastShippingDate:        2026-01-31\r\n"
              "   LastCorrectShippingDate: 2026-01-31\r\n"
              "   JPKToShipCount:          3\r\n"
              "   LastShippedJPK:          42" },
            {} },
        { "ReadRepositoryDataTransferInfo", RefuseNext("ReadRepositoryDataTransferInfo", 4),
            { "- ReadRepositoryDataTransferInfo" }, {} },
    };
    RunCommandCases(*this, cases);
}

TEST_F(DemoCommandTest, CopiesPrintTheLastNonFiscalDocumentRawThenFormatted)
{
    QStringList steps = Run(QStringLiteral("PrintCopyOfDocumentsFromGroup"));
    // The command first prints a document to copy, so other steps come before the three compared.
    // The size is asserted because mid() below counts back from the end.
    ASSERT_GE(steps.size(), 3);
    EXPECT_EQ(steps.mid(steps.size() - 3),
        QStringList({ "+ ReadDocumentInfo", "+ PrintCopyOfDocumentsFromGroup", "+ PrintCopyOfDocumentsFromGroup" }));
    EXPECT_EQ(Script().CallCount(QStringLiteral("NonFiscalPrintout200")), 1);
    const QRegularExpression copy(QStringLiteral("^PrintCopyOfDocumentsFromGroup\\(RangeType=1, RangeBeg=(\\d+), "
                                                 "RangeEnd=(\\d+), DocumentTypes=64, PrintMode=0\\)$"));
    const QRegularExpressionMatch match = copy.match(Call(QStringLiteral("PrintCopyOfDocumentsFromGroup"), 0));
    // The document number is not known beforehand, so the pattern captures both ends of the range,
    // which must be equal to mean one document. The assertion is needed because without a match
    // both captures would be empty and compare as equal.
    ASSERT_TRUE(match.hasMatch()) << Call(QStringLiteral("PrintCopyOfDocumentsFromGroup"), 0).toStdString();
    EXPECT_EQ(match.captured(1), match.captured(2));
    EXPECT_TRUE(Call(QStringLiteral("PrintCopyOfDocumentsFromGroup"), 1).endsWith(QLatin1String("PrintMode=1)")));

    // The copies are asked for even when the number could not be read.
    RefuseNext("ReadDocumentInfo", 4)(*this);
    steps = Run(QStringLiteral("PrintCopyOfDocumentsByType"));
    EXPECT_EQ(steps.mid(steps.size() - 2), QStringList({ "- ReadDocumentInfo", "+ PrintCopyOfDocumentsByType" }));
    // With the number unread, both ends of the range are sent as 0.
    EXPECT_EQ(Call(QStringLiteral("PrintCopyOfDocumentsByType")),
        QStringLiteral("PrintCopyOfDocumentsByType(RangeType=1, DocumentType=64, RangeBeg=0, RangeEnd=0)"));
}
