/*
 * Checks the demo commands that read data from the device and print it as text. A table runs each
 * command against the device model, a prepared answer or a refusal, and compares the printed block
 * and the calls made. RefreshPrinterInfo has its own test, because its output grows with the
 * number of tax rates and depends on special values in them. The last test looks at the source
 * text the demo shows for commands that share one operation.
 */
#include "CommandTestSupport.h"
#include "Demo.SourceCode.h"

#include <QDate>

namespace {

// Today's date as the commands print it: the day has no leading zero and the month has two digits,
// so 5 March 2024 gives 5.03.2024.
QString TodayShown()
{
    return QDate::currentDate().toString(QStringLiteral("d.MM.yyyy"));
}

} // namespace

// Texts are compared with their labels, padding and line ends, so a change in a command's layout
// has to be repeated here. The prepared ReadPrintoutInfo answer shows how codes become names:
// FontType 1 prints Enlarged and PaperQuantity 0 prints Insufficient, but CutterMode 7 has no name
// and its whole line is left out.
TEST_F(DemoCommandTest, DeviceInformationCommandsPrintWhatTheyRead)
{
    // Shortens the common setup, a refusal with code 1 on the next call of the given member.
    const auto refuse = [](const char* member) { return RefuseNext(member, 1); };
    // A * at the end of an expected step stands for further text, such as the time after today's
    // date or the remaining parts of a long answer. The command name and the device call can
    // differ: ReadDLEStatus, ReadDLEStatusV and ReadDLEStatusS all make the call ReadDLEStatus and
    // differ only in how they print it.
    const TCommandCase cases[] = {
        { "Refresh", nullptr,
            { "+ Refresh:\r\n   LastCmdOK:       True\r\n   PrinterIsFiscal: True\r\n   ReceiptIsOpen:   False\r\n"
              "   LastReceiptOK:   False\r\n" },
            { "Refresh" } },
        { "Refresh", refuse("Refresh"), { "- Refresh" }, { "Refresh" } },
        { "ReadDeviceStatus", nullptr, { "+ ReadDeviceStatus:\r\n\r\nIsOffline: False\r\nInLocalMenu: False*" },
            { "ReadDeviceStatus" } },
        { "ReadDLEStatus", [](DemoCommandTest& t) { t.Model().Status.SetFlag(dsfPaperOut, true); },
            { "+ ReadDLEStatus:\r\n   OnLine:   True\r\n   PaperOut: True\r\n   Error:    False\r\n" },
            { "ReadDLEStatus" } },
        { "ReadDLEStatusV", nullptr,
            { "+ ReadDLEStatusV:\r\n   OnLine:   True\r\n   PaperOut: False\r\n   Error:    False\r\n" },
            { "ReadDLEStatus" } },
        { "ReadDLEStatusS", nullptr,
            { "+ ReadDLEStatusS:\r\n   Status (OnLine, PaperOut, Error): True, False, False\r\n" },
            { "ReadDLEStatus" } },
        { "ReadDLEStatusS", refuse("ReadDLEStatus"), { "- ReadDLEStatusS" }, { "ReadDLEStatus" } },
        { "ReadLastError",
            [](DemoCommandTest& t) {
                // The device remembers the error of its last refusal.
                t.Window->FP.ProgramIDNo(QStringLiteral("1"), 0, 0, QString());
            },
            { "+ ReadLastError:\r\n  LastErrorCode = 82\r\n" }, { "ReadLastError" } },
        { "ReadClock", nullptr, { "+ ReadClock:\r\n   " + TodayShown() + "*" }, { "ReadClock" } },
        { "ReadVersion", nullptr, { "+ ReadVersion:\r\n   ZELK MODEL\r\n   1.00\r\n" }, { "ReadVersion" } },
        { "ReadVersionEx",
            [](DemoCommandTest& t) {
                // Lets the model answer the first call, so that the refusal queued next meets the
                // second one. Without this entry zfpvtGenuine would be refused instead of
                // zfpvtSetByUser.
                t.Script().QueueModelled(QStringLiteral("ReadVersionEx"));
                t.Script().Queue(
                    QStringLiteral("ReadVersionEx"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
            },
            { "+ ReadVersionEx(zfpvtGenuine):\r\n   ZELK MODEL\r\n   1.00\r\n", "- ReadVersionEx(zfpvtSetByUser)" },
            { "ReadVersionEx", "ReadVersionEx" } },
        { "ReadProducerOptions", nullptr, { "+ ReadProducerOptions:\r\n\r\nPharmacy: False\r\n\r\n" },
            { "ReadProducerOptions" } },
        { "ReadPrintoutInfo", nullptr,
            { "+ ReadPrintoutInfo:\r\n   PrintingModuleVersion: 1.00\r\n   LineCharCount: 48\r\n   PaperWidth: 80\r\n"
              "   FontType: Regular\r\n   CutterMode: On\r\n   PaperQuantity: Sufficient\r\n" },
            { "ReadPrinterInfo" } },
        { "ReadPrintoutInfo",
            [](DemoCommandTest& t) {
                // Values outside the named ones add no line.
                t.Script().Queue(QStringLiteral("ReadPrinterInfo"),
                    TScriptedZelkDevice::Success({ { QStringLiteral("PrintoutInfo"),
                        QVariantMap { { QStringLiteral("PrintingModuleVersion"), QStringLiteral("2") },
                            { QStringLiteral("LineCharCount"), 40 }, { QStringLiteral("PaperWidth"), 57 },
                            { QStringLiteral("FontType"), 1 }, { QStringLiteral("CutterMode"), 7 },
                            { QStringLiteral("PaperQuantity"), 0 } } } }));
            },
            { "+ ReadPrintoutInfo:\r\n   PrintingModuleVersion: 2\r\n   LineCharCount: 40\r\n   PaperWidth: 57\r\n"
              "   FontType: Enlarged\r\n   PaperQuantity: Insufficient\r\n" },
            { "ReadPrinterInfo" } },
        { "ReadDocumentInfo", nullptr, { "+ ReadDocumentInfo:\r\n   Number:     0\r\n   ZeroTotals: True\r\n" },
            { "ReadDocumentInfo" } },
        { "ReadDocumentInfoEx", nullptr,
            { "+ ReadDocumentInfoEx:\r\n   Number:        0\r\n   ZeroTotals:    True\r\n   InvoicesCount: 0\r\n" },
            { "ReadDocumentInfo" } },
        { "ReadTransactionInfo",
            [](DemoCommandTest& t) {
                // The receipt is left open on purpose, since the command is to describe a
                // transaction in progress.
                t.Window->FP.OpenReceipt();
                // One item of 2 x 2.5 = 5 in rate B, which gives the single amount expected below:
                // name B, value 5.0000.
                t.Window->FP.ReceiptItem(QStringLiteral("Ser"), QStringLiteral("B"), TCurrency::FromDouble(2.5), 2,
                    QStringLiteral("kg"), TCurrency::FromDouble(5));
            },
            { "+ ReadTransactionInfo:\r\n   TransactionState: 1\r\n   Amounts: 1 AmountType: 7\r\n1 Name: B\r\n"
              "1 Value: 5.0000\r\n1 TextInfo: " },
            { "ReadTransactionInfo" } },
        { "ReadServiceBlockadeData", nullptr,
            { "+ ReadServiceBlockadeData:\r\n  Date: " + QDate::currentDate().addDays(365).toString(Qt::ISODate)
                + "\r\n  PhoneNumber: 000 000 000\r\n" },
            { "ReadServiceBlockadeData" } },
        { "ReadServerInfo",
            [](DemoCommandTest& t) {
                // The model's answer is used up by server 1, so the refusal falls on server 2.
                // Servers 3 to 5 must still be read, which shows that one failed reading doesn't
                // end the loop.
                t.Script().QueueModelled(QStringLiteral("ReadServerInfo"));
                t.Script().Queue(
                    QStringLiteral("ReadServerInfo"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
            },
            { "+ ReadServerInfo(1):\r\nServerInfo:\r\nAddress: cpd.example.com\r\nPort: 443\r\n", "- ReadServerInfo(2)",
                "+ ReadServerInfo(3):*", "+ ReadServerInfo(4):*", "+ ReadServerInfo(5):*" },
            { "ReadServerInfo", "ReadServerInfo", "ReadServerInfo", "ReadServerInfo", "ReadServerInfo" } },
        { "ReadUSBSettings", nullptr,
            { "+ ReadUSBSettings:\r\nUSBModem:\r\nPID: 0\r\nVID: 0\r\nUSBEx:\r\nPID: 0\r\nVID: 0\r\n" },
            { "ReadUSBSettings" } },
        { "ReadDisplayInfo", nullptr,
            { "+ ReadDisplayInfo:\r\n\r\nLineCount: 2\r\nLineLength: 20\r\nGraphic: False\r\n"
              "Displays: 0\r\nDisplayTypes: 0\r\n" },
            { "ReadDisplayInfo" } },
        { "ReadDisplayConnections", nullptr, { "+ ReadDisplayConnections:\r\n\r\nCount: 0\r\n" },
            { "ReadDisplayConnections" } },
        { "ReadPrinterInfo_PrnGeneralInfo", nullptr,
            { "+ ReadPrinterInfo:\r\nDeviceName: ZELK MODEL\r\nVersion: 1.00\r\nPrinterIDNo: 111-222-33-44\r\n"
              "Fiscal: True\r\nLineCharCount: 48\r\n" },
            { "ReadPrinterInfo" } },
        { "ReadPrinterInfo_PrnInfo", nullptr, { "+ ReadPrinterInfo:\r\nTotal A: 0.0000\r\nTotal B: 0.0000*" },
            { "ReadPrinterInfo" } },
        { "ReadPrinterInfo_PowerInfo2", nullptr, { "+ ReadPrinterInfo:\r\nExternalPower: True\r\n" },
            { "ReadPrinterInfo" } },
        { "ReadPrinterInfo_All", nullptr, { "+ ReadPrinterInfo:\r\nGeneralInfo.DeviceName: ZELK MODEL\r\n*" },
            { "ReadPrinterInfo" } },
        { "ReadPrinterInfo_CommunicationPortInfo", refuse("ReadPrinterInfo"), { "- ReadPrinterInfo" },
            { "ReadPrinterInfo" } },
        { "SelectTotalsToRead", nullptr,
            { "+ SelectTotalsToRead(zfptrInvoiceTotals)", "+ ReadPrinterInfo:*",
                "+ SelectTotalsToRead(zfptrReceiptTotals)", "+ ReadPrinterInfo:*" },
            { "SelectTotalsToRead", "ReadPrinterInfo", "SelectTotalsToRead", "ReadPrinterInfo" } },
        { "SelectTotalsToRead", refuse("SelectTotalsToRead"),
            { "- SelectTotalsToRead(zfptrInvoiceTotals)", "+ SelectTotalsToRead(zfptrReceiptTotals)",
                "+ ReadPrinterInfo:*" },
            { "SelectTotalsToRead", "SelectTotalsToRead", "ReadPrinterInfo" } },
    };
    // In the SelectTotalsToRead cases, a refused selection also drops the reading that belongs to
    // it, since that would show totals of another kind. The second selection and its reading still
    // follow.
    RunCommandCases(*this, cases);
    // The combination prints the object's own text: every part under its name.
    Run(QStringLiteral("ReadPrinterInfo_All"));
    // All the parts come from one call with a combined InfoType, not from one call for each part.
    EXPECT_EQ(Call(QStringLiteral("ReadPrinterInfo")), QStringLiteral("ReadPrinterInfo(InfoType=32764)"));
    // Only the part names are looked for, as the table above already compares the start of the
    // text. The streamed part tells which one is absent when a check fails.
    for (const char* part : { "FiscalMemoryInfo.", "PowerInfo.", "PrintoutInfo.", "DrawerInfo.", "CacheMemoryInfo.",
             "ArticlesDatabaseInfo.", "FiscalMemoryInfo3.", "FiscalMemoryInfo4.", "FiscalizationInfo.", "PortInfo." })
        EXPECT_TRUE(Steps.first().contains(QLatin1String(part))) << part;
    // The receipts' totals stay selected.
    Run(QStringLiteral("SelectTotalsToRead"));
    // Index 1 is the second of the two selections, so its value is the one left in force after the
    // command.
    EXPECT_EQ(Call(QStringLiteral("SelectTotalsToRead"), 1), QStringLiteral("SelectTotalsToRead(TotalsToRead=0)"));
}

// Numbers are printed with two decimals and a comma. Two negative values are markers and not
// amounts: -1 prints "not used" and -2 prints "tax free".
TEST_F(DemoCommandTest, RefreshPrinterInfoPrintsEachRateInUseInTheSystemsFormat)
{
    // The beginning shared by each expected text, up to the label of the last record date. It fits
    // the scripted answers below too, which set the fiscal flag to true and give no error or
    // receipt state.
    const QString fixed = QStringLiteral("+ RefreshPrinterInfo:\r\n   LastNativeError        : 0\r\n"
                                         "   PrinterIsFiscal        : True\r\n   ReceiptIsOpen          : False\r\n"
                                         "   LastReceiptOK          : False\r\n   LastRecordDate         : ");
    // The model's own seven rates.
    QStringList steps = Run(QStringLiteral("RefreshPrinterInfo"));
    ASSERT_EQ(steps.size(), 1);
    // The model's last record date is today, and the rate lines follow it at once, numbered from
    // 0.
    EXPECT_TRUE(
        steps.first().startsWith(fixed + TodayShown() + QStringLiteral("\r\n   IRPRNTaxRates [0]      : 23,00\r\n")));
    // Index 6 is the last of the seven rates. ReceiptCount right after it shows that no eighth
    // line is printed.
    EXPECT_TRUE(steps.first().contains(QStringLiteral("   IRPRNTaxRates [5]      : not used\r\n"
                                                      "   IRPRNTaxRates [6]      : tax free\r\n"
                                                      "   ReceiptCount           : 0\r\n")));
    EXPECT_TRUE(steps.first().endsWith(QStringLiteral("   IRPRNSaleTotals [6]    : 0,00\r\n"
                                                      "   PrnSaleTotals.TotalCash: 0,00\r\n"
                                                      "   PrinterIDNo            : 111-222-33-44\r\n")));

    // Lines is the text expected between the date and the cash total. In the first case rates 23,
    // -2 and -1 become "23,00", "tax free" and "not used", while totals 12.5, -1 and 0 become
    // "12,50", "not used" and "0,00". Each total is judged by its own value and not by the rate at
    // the same index: total 2 prints 0,00 although rate 2 is unused.
    struct
    {
        const char* Name;
        QVariantList Rates;
        QVariantList Totals;
        QString Lines;
    } cases[] = {
        { "three rates", { 23.0, -2.0, -1.0 }, { 12.5, -1.0, 0.0 },
            "   IRPRNTaxRates [0]      : 23,00\r\n   IRPRNTaxRates [1]      : tax free\r\n"
            "   IRPRNTaxRates [2]      : not used\r\n   ReceiptCount           : 4\r\n"
            "   IRPRNSaleTotals [0]    : 12,50\r\n   IRPRNSaleTotals [1]    : not used\r\n"
            "   IRPRNSaleTotals [2]    : 0,00\r\n" },
        { "no rates", {}, {}, "   ReceiptCount           : 4\r\n" },
    };
    // With empty lists no rate or total line is printed, and ReceiptCount comes straight after the
    // date.
    for (const auto& c : cases) {
        // The prepared answer takes the place of the model's for one call, so it has to be queued
        // again in each round.
        Script().Queue(QStringLiteral("RefreshPrinterInfo"),
            TScriptedZelkDevice::Success({ { QStringLiteral("TaxRates"), c.Rates },
                { QStringLiteral("SaleTotals"), c.Totals }, { QStringLiteral("ReceiptCount"), 4 },
                { QStringLiteral("PrinterIsFiscal"), true },
                { QStringLiteral("LastRecordDate"), Common::Conversions::EncodeDate(QDate(2024, 3, 5)) },
                { QStringLiteral("TotalCash"), 1234.5 }, { QStringLiteral("PrinterIDNo"), QStringLiteral("NIP") } }));
        steps = Run(QStringLiteral("RefreshPrinterInfo"));
        // An assertion and not an expectation, because first() below needs a step to read.
        ASSERT_EQ(steps.size(), 1) << c.Name;
        // The whole text is compared, so an extra or missing line fails as well. The cash total
        // 1234.5 prints as 1234,50, with no separator for thousands.
        EXPECT_EQ(steps.first(),
            fixed + QStringLiteral("5.03.2024\r\n") + c.Lines
                + QStringLiteral("   PrnSaleTotals.TotalCash: 1234,50\r\n   PrinterIDNo            : NIP\r\n"))
            << c.Name;
    }
    // A call that fails reports the bare step, with none of the printer data from the earlier
    // rounds.
    Script().Queue(QStringLiteral("RefreshPrinterInfo"), TScriptedZelkDevice::Failure(3));
    EXPECT_EQ(Run(QStringLiteral("RefreshPrinterInfo")), QStringList({ QStringLiteral("- RefreshPrinterInfo") }));
}

// Commands that only pass an InfoType on to ReadPrinterInfo would show little of interest as
// source, so the demo shows the shared operation for them. This test holds that mapping in place.
TEST_F(DemoCommandTest, EachReadPrinterInfoCommandShowsTheSharedOperationsSource)
{
    QStringList source;
    Window->LoadSourceCode(source);
    // The method asked for is a wrapper, but the lines returned must be those of
    // ReadPrinterInfo(int infoType), as the next checks show.
    const QStringList shared = Demo::SourceCode::GetMethod(
        source, QStringLiteral("TZelkFiscalPrinterLibTest"), QStringLiteral("ReadPrinterInfo_PrnInfoEUR"));
    // Stops the test here if nothing was found, since first() and last() mustn't be called on an
    // empty list.
    ASSERT_FALSE(shared.isEmpty());
    EXPECT_EQ(shared.first(), QStringLiteral("void TZelkFiscalPrinterLibTest::ReadPrinterInfo(int infoType)"));
    EXPECT_EQ(shared.last(), QStringLiteral("}"));
    // Other wrappers must give exactly the same lines, from the signature to the closing brace.
    for (const char* wrapper :
        { "ReadPrinterInfo_PrnInfo", "ReadPrinterInfo_CommunicationPortInfo", "ReadPrinterInfo_All" })
        EXPECT_EQ(
            Demo::SourceCode::GetMethod(source, QStringLiteral("TZelkFiscalPrinterLibTest"), QLatin1String(wrapper)),
            shared)
            << wrapper;
}
