// Fiscal and protected memory: the fiscal memory's records read by cursor
// and by range, its events; the protected memory's summary, audit files
// (JPK), the repository transfer state and copies of stored documents.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <cmath>

using Commands::Helpers::Today;

namespace {

// A whole day as the control takes a range bound.
QVariant DayVariant(TDateTime day)
{
    // The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes
    // 45000. The bound is passed on as an integer, not as a floating-point number.
    return int(std::floor(day));
}

} // namespace

// Keeps a read loop finite when the device never signals the end. It is more than a test: at the
// limit it also reports a failure, so callers put it last in their loop conditions, where it is
// reached only if the loop would otherwise go on.
bool TZelkFiscalPrinterLibTest::BelowReadLoopLimit(int Reads, const QString& Name)
{
    if (Reads < ReadLoopLimit)
        return true;
    ShowTestResult(false, QStringLiteral("%1: stopped after %2 reads").arg(Name).arg(Reads));
    return false;
}

void TZelkFiscalPrinterLibTest::ReadFiscalMemoryRecordsFromRecord0()
{
    ShowTestResult(FP.SetFirstFiscalMemoryRecordByNo(0), "SetFirstFiscalMemoryRecordByNo");
    // The decision to go on rests on LastError, not on the value the call returned.
    if (FP.LastError() != 0)
        return;
    IZelkFPFiscalMemoryRecord record;
    // The loop ends on a failed read too, whatever LastError says.
    for (int reads = 0; BelowReadLoopLimit(reads, "ReadFiscalMemoryRecord"); ++reads) {
        if (!FP.ReadFiscalMemoryRecord(record)) {
            ShowTestResult(false, "ReadFiscalMemoryRecord");
            return;
        }
        ShowTestResult(true, "ReadFiscalMemoryRecord\r\n" + record.AsString());
        // Tested after the output, so the end-of-data record itself is still shown. A read that
        // succeeded but left an error code ends the loop as well.
        if (FP.LastError() != 0 || record.RecordType() == zfmrtEndOfData)
            return;
    }
}

void TZelkFiscalPrinterLibTest::ReadFiscalMemoryRecordsFromCurrentDate()
{
    // The time of day is cut off so that the search starts from the beginning of today. From here
    // on the loop works as in ReadFiscalMemoryRecordsFromRecord0.
    ShowTestResult(FP.SetFirstFiscalMemoryRecordByDate(std::floor(Today())), "SetFirstFiscalMemoryRecordByDate");
    if (FP.LastError() != 0)
        return;
    IZelkFPFiscalMemoryRecord record;
    for (int reads = 0; BelowReadLoopLimit(reads, "ReadFiscalMemoryRecord"); ++reads) {
        if (!FP.ReadFiscalMemoryRecord(record)) {
            ShowTestResult(false, "ReadFiscalMemoryRecord");
            return;
        }
        ShowTestResult(true, "ReadFiscalMemoryRecord\r\n" + record.AsString());
        if (FP.LastError() != 0 || record.RecordType() == zfmrtEndOfData)
            return;
    }
}

void TZelkFiscalPrinterLibTest::ReadFiscalMemoryRecords()
{
    IZelkFPFiscalMemoryRecord record;
    // By date from ten days back, then every record from number 0.
    for (const auto& [rangeType, range] :
        { std::pair<int, QVariant>(fmrtDateE, DayVariant(Today() - 10)), std::pair<int, QVariant>(fmrtNumberE, 0) }) {
        // The start bound is a day number in the first pass and a record number in the second; the
        // range type tells the control which. A failed first read skips the inner loop, and the
        // other range is still tried.
        bool read = FP.FMReadFirst(record, rangeType, range);
        ShowTestResult(read, read ? "FMReadFirst\r\n" + record.AsString() : QStringLiteral("FMReadFirst"));
        // Starts at 1 because FMReadFirst was already one read; the event and single-record loops,
        // with no read before them, start at 0.
        for (int reads = 1; read && !FP.FMEndOfData() && BelowReadLoopLimit(reads, "FMReadNext"); ++reads) {
            read = FP.FMReadNext(record);
            ShowTestResult(read, read ? "FMReadNext\r\n" + record.AsString() : QStringLiteral("FMReadNext"));
        }
    }
}

void TZelkFiscalPrinterLibTest::ReadFiscalMemoryEvents()
{
    IZelkFPFMEvent event;
    // The events are read whatever the range's answer was.
    ShowTestResult(
        FP.SetReadFMEventRange(fmrtDate, DayVariant(Today() - 10), DayVariant(Today())), "SetReadFMEventRange");
    for (int reads = 0; BelowReadLoopLimit(reads, "ReadFMEvent"); ++reads) {
        if (!FP.ReadFMEvent(event)) {
            ShowTestResult(false, "ReadFMEvent");
            return;
        }
        // The end of the events is a successful read that brings no data, so it is reported as a
        // success and not as a failure.
        if (event.DataSize() == 0) {
            ShowTestResult(true, "ReadFMEvent\r\nEnd of data\r\n");
            return;
        }
        ShowTestResult(true, "ReadFMEvent\r\n" + event.AsString() + "\r\n");
    }
}

void TZelkFiscalPrinterLibTest::ReadProtectedMemoryInfo()
{
    IZelkFPProtectedMemoryInfo info;
    if (FP.ReadProtectedMemoryInfo(info))
        ShowTestResult(true, "ReadProtectedMemoryInfo:\r\n" + info.AsString() + "\r\n");
    else
        ShowTestResult(false, "ReadProtectedMemoryInfo");
}

void TZelkFiscalPrinterLibTest::ReadJPK()
{
    IZelkFPProtectedMemoryInfo info;
    // The number of the last JPK is known only from this summary, so without it there is nothing
    // to ask for.
    if (!FP.ReadProtectedMemoryInfo(info)) {
        ShowTestResult(false, "ReadProtectedMemoryInfo");
        return;
    }
    QString content;
    if (FP.ReadJPK(info.LastJPKID(), zfpctJPK, content))
        ShowTestResult(true, "ReadJPK:\r\n" + content + "\r\n");
    else
        ShowTestResult(false, "ReadJPK");
}

void TZelkFiscalPrinterLibTest::ReadReceiptJPK()
{
    IZelkPrnInfo info;
    if (!FP.ReadPrinterInfo(info, zfpitPrnFiscalMemoryInfo)) {
        ShowTestResult(false, "ReadPrinterInfo");
        return;
    }
    // The last receipt of the period not yet closed by a daily report.
    const int dailyReport = info.FiscalMemoryInfo.Value("DailyReports").toInt() + 1;
    QString content;
    // With 41 daily reports made, the open period is number 42, and ReceiptCount picks its last
    // receipt. A "DailyReports" value that is no number converts to 0 and so asks for period 1.
    if (FP.ReadReceiptJPK(dailyReport, info.ReceiptCount, zfpctJPK, content))
        ShowTestResult(true, "ReadReceiptJPK:\r\n" + content + "\r\n");
    else
        ShowTestResult(false, "ReadReceiptJPK");
}

void TZelkFiscalPrinterLibTest::ReadRepositoryDataTransferInfo()
{
    IZelkFPRepositoryDataTransferInfo info;
    // The labels are padded with blanks so that the four values line up in one column.
    if (FP.ReadRepositoryDataTransferInfo(info))
        ShowTestResult(true,
            "ReadRepositoryDataTransferInfo:\r\n"
            "   LastShippingDate:        "
                + info.LastShippingDate + "\r\n   LastCorrectShippingDate: " + info.LastCorrectShippingDate
                + "\r\n   JPKToShipCount:          " + QString::number(info.JPKToShipCount)
                + "\r\n   LastShippedJPK:          " + QString::number(info.LastShippedJPK));
    else
        ShowTestResult(false, "ReadRepositoryDataTransferInfo");
}

void TZelkFiscalPrinterLibTest::PrintCopyOfDocumentsFromGroup()
{
    // A known document is the last one.
    NonFiscalPrintout200_1();
    int number = 0;
    bool zeroTotals = false;
    // Only the number is used afterwards; zeroTotals is there because the call needs a place for
    // it.
    ShowTestResult(FP.ReadDocumentInfo(number, zeroTotals), "ReadDocumentInfo");
    // A raw copy straight from the memory, then one printed as a
    // non-fiscal document.
    ShowTestResult(FP.PrintCopyOfDocumentsFromGroup(
                       zfpctNumbers, number, number, zfpdtNonFiscalPrintout, zfppmUnformattedPrintout),
        "PrintCopyOfDocumentsFromGroup");
    // The same number as first and last limits the range to one document; only the last argument
    // differs from the call above.
    ShowTestResult(FP.PrintCopyOfDocumentsFromGroup(
                       zfpctNumbers, number, number, zfpdtNonFiscalPrintout, zfnpmAsNonFiscalPrintout),
        "PrintCopyOfDocumentsFromGroup");
}

void TZelkFiscalPrinterLibTest::PrintCopyOfDocumentsByType()
{
    // Printed first so that the newest document is of the type asked for below. Note that this
    // call takes the document type before the number range, while PrintCopyOfDocumentsFromGroup
    // takes it after.
    NonFiscalPrintout200_1();
    int number = 0;
    bool zeroTotals = false;
    ShowTestResult(FP.ReadDocumentInfo(number, zeroTotals), "ReadDocumentInfo");
    ShowTestResult(FP.PrintCopyOfDocumentsByType(zfpctNumbers, zfpdtNonFiscalPrintout, number, number),
        "PrintCopyOfDocumentsByType");
}
