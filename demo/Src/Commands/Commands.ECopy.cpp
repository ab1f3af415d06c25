// Electronic copy: a text file of the device's card, the card's
// identification file, the printouts of the last daily reports by report
// numbers or by dates, and a printout of documents from the copy. The
// readers write what they read into the output and show progress there.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

enum TIDFileValue
{
    ivText,
    ivNumber,
    ivDate,
    ivDateTime
};

struct TIDFileMember
{
    const char* Name;
    TIDFileValue Kind;
};

// The identification file's members in the order they are shown; the
// totals come after LastInvoiceNumber.
constexpr std::array<TIDFileMember, 30> IDFileMembers = { {
    { "FileName", ivText },
    { "FileContents", ivText },
    { "FileVersion", ivText },
    { "DeviceType", ivText },
    { "PrintoutLineCharCount", ivNumber },
    { "DeviceVersion", ivText },
    { "DeviceUniqueID", ivText },
    { "ECopyVersion", ivText },
    { "ECopyStorageMedium", ivText },
    { "FileCreationTime", ivDateTime },
    { "CardLabel", ivText },
    { "StorageMediumOpenTime", ivDateTime },
    { "FirstReportDate", ivDate },
    { "LastReportDate", ivDate },
    { "FirstReportNumber", ivNumber },
    { "LastReportNumber", ivNumber },
    { "FirstPrintoutDate", ivDate },
    { "LastPrintoutDate", ivDate },
    { "FirstPrintoutNumber", ivNumber },
    { "LastPrintoutNumber", ivNumber },
    { "FirstReceiptDate", ivDate },
    { "LastReceiptDate", ivDate },
    { "FirstReceiptNumber", ivNumber },
    { "LastReceiptNumber", ivNumber },
    { "FirstInvoiceDate", ivDate },
    { "LastInvoiceDate", ivDate },
    { "FirstInvoiceNumber", ivNumber },
    { "LastInvoiceNumber", ivNumber },
    { "StorageMediumCloseTime", ivDateTime },
    { "FileHeaderSize", ivNumber },
} };

QString MemberText(const QVariant& value, TIDFileValue kind)
{
    // A member the device did not give shows nothing.
    if (!value.isValid())
        return {};
    QDate date;
    int msecOfDay = 0;
    switch (kind) {
    case ivNumber:
        return QString::number(value.toLongLong());
    case ivDate:
        return Common::Conversions::DecodeDateTime(value.toDouble(), date, msecOfDay) ? date.toString(Qt::ISODate)
                                                                                      : QString();
    case ivDateTime:
        if (!Common::Conversions::DecodeDateTime(value.toDouble(), date, msecOfDay))
            return {};
        return date.toString(Qt::ISODate) + QLatin1Char(' ')
            + QTime::fromMSecsSinceStartOfDay(msecOfDay).toString(QStringLiteral("hh:mm"));
    case ivText:
        break;
    }
    return value.toString();
}

// "ddmmyyyy" of a whole day.
QString RangeDate(TDateTime day)
{
    QDate date;
    int msecOfDay = 0;
    return Common::Conversions::DecodeDateTime(day, date, msecOfDay) ? date.toString(QStringLiteral("ddMMyyyy"))
                                                                     : QString();
}

} // namespace

void TZelkFiscalPrinterLibTest::ShowProgress(const QString& Text)
{
    QString shown = Text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo->setPlainText(shown);
    Memo->repaint();
}

void TZelkFiscalPrinterLibTest::ReadSDFile()
{
    IZelkFPVariantList lines;
    ShowProgress("Reading...");
    const bool read = FP.SDReadFile("id.txt", lines);
    Memo->clear();
    if (!read) {
        ShowTestResult(false, "SDReadFile");
        return;
    }
    for (int i = 0; i < lines.Count(); ++i)
        AddOutput(lines.Items(i).toString());
    // A good read is one check, so that a run counts it.
    ShowTestResult(true, "SDReadFile");
}

void TZelkFiscalPrinterLibTest::ReadSDIDFile()
{
    IZelkFPSDIDFile idFile;
    ShowProgress("Reading...");
    const bool read = FP.SDReadIDFile(idFile);
    Memo->clear();
    if (!read) {
        ShowTestResult(false, "SDReadIDFile");
        return;
    }
    for (const TIDFileMember& member : IDFileMembers) {
        if (qstrcmp(member.Name, "StorageMediumCloseTime") == 0)
            for (int i = 0; i < idFile.Totals.Count(); ++i)
                AddOutput(idFile.Totals.Items(i).Name + ": " + idFile.Totals.Items(i).Value.ToString());
        AddOutput(QLatin1String(member.Name) + ": " + MemberText(idFile.Value(member.Name), member.Kind));
    }
    ShowTestResult(true, "SDReadIDFile");
}

void TZelkFiscalPrinterLibTest::ReadSDCardUsingNumbers()
{
    ReadSDCard(sdrtNumbers);
}

void TZelkFiscalPrinterLibTest::ReadSDCardUsingDates()
{
    ReadSDCard(sdrtDates);
}

void TZelkFiscalPrinterLibTest::PrintDocumentsFromECopy()
{
    ShowTestResult(
        FP.PrintDocumentsFromECopy(zfecrtLast, zfecdtReceipt, zfecdsCard, "", ""), "PrintDocumentsFromECopy");
}

void TZelkFiscalPrinterLibTest::ReadSDCard(ZelkFPSDRangeType RangeType)
{
    using Commands::Helpers::BoolText;
    using Commands::Helpers::Today;
    IZelkFPSDIDFile idFile;
    ShowProgress("Reading SDIDFile...");
    const bool idRead = FP.SDReadIDFile(idFile);
    const bool idNotInProtocol = !idRead && FP.LastCallNotInProtocol();
    Memo->clear();
    if (!idRead) {
        ShowTestResult(false, "SDReadIDFile");
        // A printer whose protocol has no read of the identification file
        // tells its last daily report itself.
        if (!idNotInProtocol)
            return;
    }
    // The printouts of the last three daily reports.
    QString range1;
    QString range2;
    switch (RangeType) {
    case sdrtDates: {
        TDateTime last = std::floor(idFile.Value("LastReportDate").toDouble());
        if (!idRead) {
            if (!FP.RefreshPrinterInfo()) {
                ShowTestResult(false, "RefreshPrinterInfo");
                return;
            }
            last = std::floor(FP.LastRecordDate());
        }
        range1 = RangeDate(last - 2);
        range2 = RangeDate(last);
        break;
    }
    case sdrtNumbers: {
        int last = idFile.Value("LastReportNumber").toInt();
        if (!idRead) {
            IZelkPrnInfo info;
            if (!FP.ReadPrinterInfo(info, zfpitPrnFiscalMemoryInfo)) {
                ShowTestResult(false, "ReadPrinterInfo");
                return;
            }
            last = info.FiscalMemoryInfo.Value("DailyReports").toInt();
        }
        range1 = QString::number(std::max(last - 2, 0));
        range2 = QString::number(last);
        break;
    }
    case sdrtDatesFromCache:
        range1 = RangeDate(std::floor(Today()) - 2);
        range2 = RangeDate(std::floor(Today()));
        break;
    case sdrtNumbersFromCache:
        range1 = "0";
        range2 = "100";
        break;
    case sdrtFileNames:
    case sdrtFileNamesFromCache:
        break;
    default:
        return;
    }
    QString collected;
    QString packet;
    bool read = FP.SDReadFirst(packet, RangeType, "", range1, range2);
    if (!read)
        ShowTestResult(false, "SDReadFirst");
    for (int packets = 1; read; ++packets) {
        // The text shown is bounded, however much the card holds.
        collected += packet.left(MaxCollectedCardText - collected.size());
        ShowProgress("SDFileName:    " + FP.SDFileName() + "\r\nSDPacketIndex: " + QString::number(FP.SDPacketIndex())
            + "\r\nSDEndOfData:   " + BoolText(FP.SDEndOfData()));
        if (FP.SDEndOfData())
            break;
        if (!BelowReadLoopLimit(packets, "SDReadNext"))
            return;
        read = FP.SDReadNext(packet);
        if (!read)
            ShowTestResult(false, "SDReadNext");
    }
    if (!read)
        return;
    ShowProgress(collected);
    // A good read is one check, so that a run counts it.
    ShowTestResult(true, "ReadSDCard");
}
