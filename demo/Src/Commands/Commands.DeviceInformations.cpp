// Reads of the device's state and information, each printed under the
// command's name.
#include "Commands.Helpers.h"
#include "Demo.MainWindow.h"

#include <QDateTime>

using Commands::Helpers::BoolText;
using Commands::Helpers::DateText;
using Commands::Helpers::DateTimeText;
using Commands::Helpers::FixedText;

namespace {

// Every part of the printer information at once.
constexpr int AllPrinterInfoKinds = zfpitPrnGeneralInfo | zfpitPrnFiscalMemoryInfo | zfpitPowerInfo | zfpitPrintoutInfo
    | zfpitDrawerInfo | zfpitPowerInfo2 | zfpitCacheMemoryInfo | zfpitArticlesDatabaseInfo | zfpitPrnFiscalMemoryInfo3
    | zfpitPrnFiscalMemoryInfo4 | zfpitPrnFiscalMemoryInfo2 | zfpitFiscalizationInfo | zfpitCommunicationPortInfo;

// A tax rate or a sale total: -2 tax free, -1 not used, else two decimals.
QString RateText(double value)
{
    // Both markers are whole numbers that a double holds exactly, so comparing with == is
    // reliable. They must be tested before the formatting, or they would be printed as negative
    // amounts.
    if (value == -2)
        return "tax free";
    if (value == -1)
        return "not used";
    return FixedText(value, 2);
}

} // namespace

// Shows the pattern of the commands here: on failure the bare command name is reported, on success
// the values follow it. The flags are asked for after the refresh has succeeded, so a failed one
// prints none.
void TZelkFiscalPrinterLibTest::Refresh()
{
    if (!FP.Refresh()) {
        ShowTestResult(false, "Refresh");
        return;
    }
    QString text = "Refresh:\r\n";
    text += "   LastCmdOK:       " + BoolText(FP.LastCmdOK()) + "\r\n";
    text += "   PrinterIsFiscal: " + BoolText(FP.PrinterIsFiscal()) + "\r\n";
    text += "   ReceiptIsOpen:   " + BoolText(FP.ReceiptIsOpen()) + "\r\n";
    text += "   LastReceiptOK:   " + BoolText(FP.LastReceiptOK()) + "\r\n";
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::ReadDeviceStatus()
{
    // Filled by the call below and printed only when that returns true.
    IZelkFPDeviceStatus status;
    if (FP.ReadDeviceStatus(status))
        ShowTestResult(true, "ReadDeviceStatus:\r\n\r\n" + status.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadDeviceStatus");
}

// The three flags come back through the arguments. The return value tells whether the read itself
// worked, so a paper-out state is still a passed test.
void TZelkFiscalPrinterLibTest::ReadDLEStatus()
{
    bool onLine = false;
    bool paperOut = false;
    bool error = false;
    if (!FP.ReadDLEStatus(onLine, paperOut, error)) {
        ShowTestResult(false, "ReadDLEStatus");
        return;
    }
    QString text = "ReadDLEStatus:\r\n";
    text += "   OnLine:   " + BoolText(onLine) + "\r\n";
    text += "   PaperOut: " + BoolText(paperOut) + "\r\n";
    text += "   Error:    " + BoolText(error) + "\r\n";
    ShowTestResult(true, text);
}

// The same three flags as ReadDLEStatus, handed over as QVariant. An argument left without a value
// would print as false, as toBool gives false for an invalid variant.
void TZelkFiscalPrinterLibTest::ReadDLEStatusV()
{
    QVariant onLine;
    QVariant paperOut;
    QVariant error;
    if (!FP.ReadDLEStatusV(onLine, paperOut, error)) {
        ShowTestResult(false, "ReadDLEStatusV");
        return;
    }
    QString text = "ReadDLEStatusV:\r\n";
    text += "   OnLine:   " + BoolText(onLine.toBool()) + "\r\n";
    text += "   PaperOut: " + BoolText(paperOut.toBool()) + "\r\n";
    text += "   Error:    " + BoolText(error.toBool()) + "\r\n";
    ShowTestResult(true, text);
}

// This form has no separate success flag, so an empty string counts as failure. The text is
// printed as it came, without splitting it into its three states.
void TZelkFiscalPrinterLibTest::ReadDLEStatusS()
{
    const QString status = FP.ReadDLEStatusS();
    if (!status.isEmpty())
        ShowTestResult(true, "ReadDLEStatusS:\r\n   Status (OnLine, PaperOut, Error): " + status + "\r\n");
    else
        ShowTestResult(false, "ReadDLEStatusS");
}

// The error code is the answer here, not the outcome: a code other than 0 is still reported as a
// success when the read worked.
void TZelkFiscalPrinterLibTest::ReadLastError()
{
    int lastErrorCode = 0;
    if (FP.ReadLastError(lastErrorCode))
        ShowTestResult(true, "ReadLastError:\r\n  LastErrorCode = " + QString::number(lastErrorCode) + "\r\n");
    else
        ShowTestResult(false, "ReadLastError");
}

// The refresh comes first and the properties are printed after it; when it fails, none of them is
// shown.
void TZelkFiscalPrinterLibTest::RefreshPrinterInfo()
{
    if (!FP.RefreshPrinterInfo()) {
        ShowTestResult(false, "RefreshPrinterInfo");
        return;
    }
    QString text = "RefreshPrinterInfo:\r\n";
    text += "   LastNativeError        : " + QString::number(FP.LastNativeError()) + "\r\n";
    text += "   PrinterIsFiscal        : " + BoolText(FP.PrinterIsFiscal()) + "\r\n";
    text += "   ReceiptIsOpen          : " + BoolText(FP.ReceiptIsOpen()) + "\r\n";
    text += "   LastReceiptOK          : " + BoolText(FP.LastReceiptOK()) + "\r\n";
    text += "   LastRecordDate         : " + DateText(FP.LastRecordDate()) + "\r\n";
    // The number of rates in use limits this loop and the one over the sale totals, so the same
    // index means the same rate in both lists.
    for (int i = 0; i < FP.IRPrnTaxRatesUsed(); ++i)
        text += QString("   IRPRNTaxRates [%1]      : ").arg(i) + RateText(FP.IRPrnTaxRates(i)) + "\r\n";
    text += "   ReceiptCount           : " + QString::number(FP.ReceiptCount()) + "\r\n";
    // Totals share the markers of the rates, so they pass through RateText as well, converted to
    // double first. An entry of -1 reads "not used" in either list.
    for (int i = 0; i < FP.IRPrnTaxRatesUsed(); ++i)
        text += QString("   IRPRNSaleTotals [%1]    : ").arg(i) + RateText(FP.IRPrnSaleTotals(i).ToDouble()) + "\r\n";
    text += "   PrnSaleTotals.TotalCash: " + FixedText(FP.PrnSaleTotals().TotalCash.ToDouble(), 2) + "\r\n";
    text += "   PrinterIDNo            : " + FP.PrinterIDNo() + "\r\n";
    ShowTestResult(true, text);
}

// Shared by the ReadPrinterInfo_ commands and by SelectTotalsToRead. The one argument decides both
// what is requested from the device and which part of the answer is printed, so a new kind with a
// part of its own needs a case here as well.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)
{
    IZelkPrnInfo info;
    if (!FP.ReadPrinterInfo(info, infoType)) {
        ShowTestResult(false, "ReadPrinterInfo");
        return;
    }
    QString text;
    // The cases compare the whole value, not single bits. Several kinds joined with | therefore
    // match no case and end in the default.
    switch (infoType) {
    case zfpitPrnGeneralInfo:
        text = info.GeneralInfo.AsString();
        break;
    // Kinds 1 and 2 of the fiscal memory information are printed from the same member, while kinds
    // 3 and 4 have members of their own.
    case zfpitPrnFiscalMemoryInfo:
    case zfpitPrnFiscalMemoryInfo2:
        text = info.FiscalMemoryInfo.AsString();
        break;
    // Both power kinds are printed from the same member too.
    case zfpitPowerInfo:
    case zfpitPowerInfo2:
        text = info.PowerInfo.AsString();
        break;
    case zfpitPrintoutInfo:
        text = info.PrintoutInfo.AsString();
        break;
    case zfpitDrawerInfo:
        text = info.DrawerInfo.AsString();
        break;
    case zfpitCacheMemoryInfo:
        text = info.CacheMemoryInfo.AsString();
        break;
    case zfpitArticlesDatabaseInfo:
        text = info.ArticlesDatabaseInfo.AsString();
        break;
    case zfpitPrnFiscalMemoryInfo3:
        text = info.FiscalMemoryInfo3.AsString();
        break;
    case zfpitPrnFiscalMemoryInfo4:
        text = info.FiscalMemoryInfo4.AsString();
        break;
    case zfpitFiscalizationInfo:
        text = info.FiscalizationInfo.AsString();
        break;
    case zfpitCommunicationPortInfo:
        text = info.PortInfo.AsString();
        break;
    default:
        // The totals, or a combination of parts.
        text = info.AsString();
        break;
    }
    // The heading is the same for every kind; what was asked for shows only in the text.
    ShowTestResult(true, "ReadPrinterInfo:\r\n" + text + "\r\n");
}

// The commands from here to ReadPrinterInfo_All take no argument and each fixes one kind. This
// kind has no case in the switch, so the whole information object is printed.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnInfo()
{
    ReadPrinterInfo(zfpitPrnInfo);
}

// Handled by the default case as well, like the totals above.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnInfoEUR()
{
    ReadPrinterInfo(zfpitPrnInfoEUR);
}

// Also without a case of its own. SelectTotalsToRead reads this same kind after each choice of
// totals.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_ReceiptInfo()
{
    ReadPrinterInfo(zfpitReceiptInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnGeneralInfo()
{
    ReadPrinterInfo(zfpitPrnGeneralInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnFiscalMemoryInfo()
{
    ReadPrinterInfo(zfpitPrnFiscalMemoryInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PowerInfo()
{
    ReadPrinterInfo(zfpitPowerInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrintoutInfo()
{
    ReadPrinterInfo(zfpitPrintoutInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_DrawerInfo()
{
    ReadPrinterInfo(zfpitDrawerInfo);
}

// Differs from ReadPrinterInfo_PowerInfo in the request; the printed member is the same.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PowerInfo2()
{
    ReadPrinterInfo(zfpitPowerInfo2);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_CacheMemoryInfo()
{
    ReadPrinterInfo(zfpitCacheMemoryInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_ArticlesDatabaseInfo()
{
    ReadPrinterInfo(zfpitArticlesDatabaseInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnFiscalMemoryInfo3()
{
    ReadPrinterInfo(zfpitPrnFiscalMemoryInfo3);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnFiscalMemoryInfo4()
{
    ReadPrinterInfo(zfpitPrnFiscalMemoryInfo4);
}

// Printed from the same member as ReadPrinterInfo_PrnFiscalMemoryInfo, though requested as a kind
// of its own.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_PrnFiscalMemoryInfo2()
{
    ReadPrinterInfo(zfpitPrnFiscalMemoryInfo2);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_FiscalizationInfo()
{
    ReadPrinterInfo(zfpitFiscalizationInfo);
}

void TZelkFiscalPrinterLibTest::ReadPrinterInfo_CommunicationPortInfo()
{
    ReadPrinterInfo(zfpitCommunicationPortInfo);
}

// The joined kinds reach the default case, which prints everything. The totals and receipt kinds
// are not in the constant and have their own commands above. A kind added to the switch is not
// read here until it is added to the constant too.
void TZelkFiscalPrinterLibTest::ReadPrinterInfo_All()
{
    ReadPrinterInfo(AllPrinterInfoKinds);
}

// The starting value 0 is never shown: the clock is printed only after a successful read.
void TZelkFiscalPrinterLibTest::ReadClock()
{
    TDateTime clock = 0;
    if (FP.ReadClock(clock))
        ShowTestResult(true, "ReadClock:\r\n   " + DateTimeText(clock) + "\r\n");
    else
        ShowTestResult(false, "ReadClock");
}

void TZelkFiscalPrinterLibTest::ReadVersion()
{
    QString device;
    QString version;
    if (FP.ReadVersion(device, version))
        ShowTestResult(true, "ReadVersion:\r\n   " + device + "\r\n   " + version + "\r\n");
    else
        ShowTestResult(false, "ReadVersion");
}

// Reads both kinds of version, each with its own result, so a failure of the first does not stop
// the second.
void TZelkFiscalPrinterLibTest::ReadVersionEx()
{
    for (const auto& [versionType, name] : { std::pair { zfpvtGenuine, "ReadVersionEx(zfpvtGenuine)" },
             std::pair { zfpvtSetByUser, "ReadVersionEx(zfpvtSetByUser)" } }) {
        // Declared inside the loop so that each read starts with empty texts.
        QString device;
        QString version;
        if (FP.ReadVersionEx(versionType, device, version))
            ShowTestResult(true, QString(name) + ":\r\n   " + device + "\r\n   " + version + "\r\n");
        else
            ShowTestResult(false, name);
    }
}

void TZelkFiscalPrinterLibTest::ReadProducerOptions()
{
    IZelkFPProducerOptions options;
    if (FP.ReadProducerOptions(options))
        ShowTestResult(true, "ReadProducerOptions:\r\n\r\n" + options.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadProducerOptions");
}

// Requests the same kind as ReadPrinterInfo_PrintoutInfo but prints chosen fields one by one, with
// words in place of the codes.
void TZelkFiscalPrinterLibTest::ReadPrintoutInfo()
{
    IZelkPrnInfo info;
    if (!FP.ReadPrinterInfo(info, zfpitPrintoutInfo)) {
        ShowTestResult(false, "ReadPrintoutInfo");
        return;
    }
    // A reference into info, valid because info lives until the method returns.
    const IZelkFPPrintoutInfo& printout = info.PrintoutInfo;
    QString text = "ReadPrintoutInfo:\r\n";
    text += "   PrintingModuleVersion: " + printout.PrintingModuleVersion + "\r\n";
    text += "   LineCharCount: " + QString::number(printout.LineCharCount) + "\r\n";
    text += "   PaperWidth: " + QString::number(printout.PaperWidth) + "\r\n";
    // A font code other than 0 or 1 prints no line at all; the cutter mode and the paper quantity
    // below work the same way.
    if (printout.FontType == 0)
        text += "   FontType: Regular\r\n";
    else if (printout.FontType == 1)
        text += "   FontType: Enlarged\r\n";
    if (printout.CutterMode == 0)
        text += "   CutterMode: Off\r\n";
    else if (printout.CutterMode == 1)
        text += "   CutterMode: On\r\n";
    if (printout.PaperQuantity == 0)
        text += "   PaperQuantity: Insufficient\r\n";
    else if (printout.PaperQuantity == 1)
        text += "   PaperQuantity: Sufficient\r\n";
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::ReadDocumentInfo()
{
    int number = 0;
    bool zeroTotals = false;
    if (!FP.ReadDocumentInfo(number, zeroTotals)) {
        ShowTestResult(false, "ReadDocumentInfo");
        return;
    }
    QString text = "ReadDocumentInfo:\r\n";
    text += "   Number:     " + QString::number(number) + "\r\n";
    text += "   ZeroTotals: " + BoolText(zeroTotals) + "\r\n";
    ShowTestResult(true, text);
}

// ReadDocumentInfo with one more value, the number of invoices.
void TZelkFiscalPrinterLibTest::ReadDocumentInfoEx()
{
    int number = 0;
    bool zeroTotals = false;
    int invoicesCount = 0;
    if (!FP.ReadDocumentInfoEx(number, zeroTotals, invoicesCount)) {
        ShowTestResult(false, "ReadDocumentInfoEx");
        return;
    }
    QString text = "ReadDocumentInfoEx:\r\n";
    text += "   Number:        " + QString::number(number) + "\r\n";
    text += "   ZeroTotals:    " + BoolText(zeroTotals) + "\r\n";
    text += "   InvoicesCount: " + QString::number(invoicesCount) + "\r\n";
    ShowTestResult(true, text);
}

// Asks for gross amounts. The transaction state is printed as the bare number, without a name for
// it.
void TZelkFiscalPrinterLibTest::ReadTransactionInfo()
{
    int transactionState = 0;
    IZelkFPAmounts amounts;
    if (!FP.ReadTransactionInfo(zfparGrossAmounts, transactionState, amounts)) {
        ShowTestResult(false, "ReadTransactionInfo");
        return;
    }
    QString text = "ReadTransactionInfo:\r\n";
    text += "   TransactionState: " + QString::number(transactionState) + "\r\n";
    text += "   Amounts: " + amounts.AsString();
    ShowTestResult(true, text);
}

// The date arrives as a TDateTime and is split before printing.
void TZelkFiscalPrinterLibTest::ReadServiceBlockadeData()
{
    TDateTime date = 0;
    QString phoneNumber;
    if (!FP.ReadServiceBlockadeData(date, phoneNumber)) {
        ShowTestResult(false, "ReadServiceBlockadeData");
        return;
    }
    QDate day;
    int msecOfDay = 0;
    // The time of day has to be taken as well, but only the day is printed.
    Common::Conversions::DecodeDateTime(date, day, msecOfDay);
    QString text = "ReadServiceBlockadeData:\r\n";
    text += "  Date: " + day.toString("yyyy-MM-dd") + "\r\n";
    text += "  PhoneNumber: " + phoneNumber + "\r\n";
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::ReadServerInfo()
{
    // Central data processing, Azure API, two time servers, firmware update.
    IZelkFPServerInfo info;
    // The types 1 to 5 follow the order of the list above: 3 and 4 are the time servers, 5 the
    // firmware update. Each type reports its own result, so one that fails does not keep the rest
    // from being read.
    for (int serverType = 1; serverType <= 5; ++serverType) {
        const QString name = QString("ReadServerInfo(%1)").arg(serverType);
        if (FP.ReadServerInfo(serverType, info))
            ShowTestResult(true, name + ":\r\nServerInfo:\r\n" + info.AsString() + "\r\n");
        else
            ShowTestResult(false, name);
    }
}

// Both answers have the same type, so only the order of the arguments tells the modem settings
// from the extended ones. Swapping them would compile and print each under the other's heading.
void TZelkFiscalPrinterLibTest::ReadUSBSettings()
{
    IZelkFPUSBSettings modem;
    IZelkFPUSBSettings extended;
    if (!FP.ReadUSBSettings(modem, extended)) {
        ShowTestResult(false, "ReadUSBSettings");
        return;
    }
    QString text = "ReadUSBSettings:\r\n";
    text += "USBModem:\r\n" + modem.AsString() + "\r\n";
    text += "USBEx:\r\n" + extended.AsString() + "\r\n";
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::ReadDisplayInfo()
{
    IZelkFPDisplayInfo info;
    if (FP.ReadDisplayInfo(info))
        ShowTestResult(true, "ReadDisplayInfo:\r\n\r\n" + info.AsString() + "\r\n");
    else
        ShowTestResult(false, "ReadDisplayInfo");
}

// One call asks for the displays on USB and on Ethernet together.
void TZelkFiscalPrinterLibTest::ReadDisplayConnections()
{
    IZelkFPConnectedDisplays displays;
    if (FP.ReadDisplayConnections(zfpdcUSBAndEthernetDisplays, displays))
        ShowTestResult(true, "ReadDisplayConnections:\r\n\r\n" + displays.AsString() + "\r\n");
    else
        ShowTestResult(false, "ReadDisplayConnections");
}

// Each choice is followed by a read of the receipt information, which shows its effect. The
// receipts come last so that theirs is the choice left in place, and they are selected even when
// the invoices were refused.
void TZelkFiscalPrinterLibTest::SelectTotalsToRead()
{
    // The invoices' totals first, then the receipts' again.
    const bool invoices = FP.SelectTotalsToRead(zfptrInvoiceTotals);
    ShowTestResult(invoices, "SelectTotalsToRead(zfptrInvoiceTotals)");
    // Without this check a refused choice would be followed by totals of the wrong kind under its
    // name.
    if (invoices)
        ReadPrinterInfo(zfpitReceiptInfo);
    const bool receipts = FP.SelectTotalsToRead(zfptrReceiptTotals);
    ShowTestResult(receipts, "SelectTotalsToRead(zfptrReceiptTotals)");
    if (receipts)
        ReadPrinterInfo(zfpitReceiptInfo);
}
