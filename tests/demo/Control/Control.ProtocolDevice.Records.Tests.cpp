#include "Control.Enumerations.h"
#include "Protocol.Translation.h"
#include "ProtocolDeviceTestSupport.h"

#include <QMap>
#include <QVariant>

#include <ostream>
#include <utility>
#include <vector>

// The members that read values take them from the parsers' records: what
// the printer answered reaches the out-values whatever the labels of the
// service program's lines say, and in whatever language they are shown.

namespace {

// A member, the answer the printer gives to the request holding the text,
// and out-values it must give: each under its path in the out-values
// ("Part.Key" in a map, "List[n]" in a list, a named value by its name).
struct TRecordCase
{
    const char* Name;
    const char* Member;
    TZelkFields Arguments;
    const char* Request;
    QByteArray Answer;
    bool AnswerHasCheck;
    std::vector<std::pair<const char*, QString>> OutValues;
};

void PrintTo(const TRecordCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The out-values as texts by path.
void Flatten(const QString& path, const QVariant& value, QMap<QString, QString>& texts)
{
    const auto child = [&path](const QString& name) { return path.isEmpty() ? name : path + '.' + name; };
    if (value.metaType() == QMetaType::fromType<TCurrency>()) {
        texts.insert(path, value.value<TCurrency>().ToString());
    } else if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        for (auto item = map.cbegin(); item != map.cend(); ++item)
            Flatten(child(item.key()), item.value(), texts);
    } else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList list = value.toList();
        for (qsizetype index = 0; index < list.size(); ++index) {
            const QVariantMap named = list.at(index).toMap();
            if (named.size() == 2 && named.contains(QStringLiteral("Name")) && named.contains(QStringLiteral("Value")))
                Flatten(
                    child(named.value(QStringLiteral("Name")).toString()), named.value(QStringLiteral("Value")), texts);
            else
                Flatten(path + QStringLiteral("[%1]").arg(index), list.at(index), texts);
        }
    } else if (value.metaType() == QMetaType::fromType<QStringList>()) {
        texts.insert(path, value.toStringList().join(QLatin1Char(',')));
    } else {
        texts.insert(path, value.toString());
    }
}

// The cash-register information: fiscal, a receipt open, the last sale not
// closed, the record of 2024-01-15; rates A 23, B 8, C exempt, D unused; 42
// receipts; totals A to D and Z; 150.00 in cash.
const QByteArray CashDeskAnswer = "#X0;1;1;0;0;3;24;1;15/23.00/8.00/100.00/99.99/42/12.30/1.00/0.00/0.00/5.00/150.00/"
                                  "0.00/ABC12345678";

const TRecordCase RecordCases[] = {
    { "producer options with the pharmacy bit", "ReadProducerOptions", {}, "51$i",
        "51$IABC12345678\r0123456789\r5/00:1A:2B:3C:4D:5E\rcpd.example\r", true, { { "Pharmacy", "true" } } },
    { "producer options without it", "ReadProducerOptions", {}, "51$i", "51$IABC12345678\r0123456789\r6/\r\r", true,
        { { "Pharmacy", "false" } } },
    { "printout information", "ReadPrinterInfo", { { QStringLiteral("InfoType"), zfpitPrintoutInfo } }, "3$i",
        "3$I2.1\r48\r80\r1\r2\r0\r", true,
        { { "PrintoutInfo.PrintingModuleVersion", "2.1" }, { "PrintoutInfo.LineCharCount", "48" },
            { "PrintoutInfo.PaperWidth", "80" }, { "PrintoutInfo.FontType", "1" }, { "PrintoutInfo.CutterMode", "1" },
            { "PrintoutInfo.PaperQuantity", "0" } } },
    { "printout information, regular font and no cutter", "ReadPrinterInfo",
        { { QStringLiteral("InfoType"), zfpitPrintoutInfo } }, "3$i", "3$I2.1\r32\r58\r0\r0\r1\r", true,
        { { "PrintoutInfo.LineCharCount", "32" }, { "PrintoutInfo.FontType", "0" }, { "PrintoutInfo.CutterMode", "0" },
            { "PrintoutInfo.PaperQuantity", "1" } } },
    { "general information by key", "ReadPrinterInfo", { { QStringLiteral("InfoType"), zfpitPrnGeneralInfo } }, "0$i",
        "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r1\r4096\r", true,
        { { "GeneralInfo.DeviceName", "KESTRO" }, { "GeneralInfo.ProgramVersion", "1.0" },
            { "GeneralInfo.LineCharCount", "64" }, { "GeneralInfo.ElectronicCopy", "1" },
            { "GeneralInfo.FiscalMemorySize", "4096" } } },
    { "sale totals with the exempt total", "ReadPrinterInfo", { { QStringLiteral("InfoType"), zfpitPrnInfo } }, "#u",
        CashDeskAnswer, false,
        { { "Totals[0].Name", "A" }, { "Totals[0].Value", "12.3000" }, { "Totals[4].Name", "Z" },
            { "Totals[4].Value", "5.0000" } } },
    { "open drawer", "CheckDrawer", { { QStringLiteral("DrawerNo"), 0 } }, "4$i", "4$I0\r", true,
        { { "State", "0" } } },
    { "closed drawer", "CheckDrawer", { { QStringLiteral("DrawerNo"), 0 } }, "4$i", "4$I1\r", true,
        { { "State", "1" } } },
    { "no drawer", "CheckDrawer", { { QStringLiteral("DrawerNo"), 0 } }, "4$i", "4$I2\r", true, { { "State", "2" } } },
    { "cash-register information", "RefreshPrinterInfo", {}, "#u", CashDeskAnswer, false,
        { { "PrinterIsFiscal", "true" }, { "ReceiptIsOpen", "true" }, { "LastReceiptOK", "false" },
            { "LastRecordDate", "45306" }, // 2024-01-15
            { "TaxRates[0]", "23" }, { "TaxRates[1]", "8" }, { "TaxRates[2]", "-2" }, { "TaxRates[3]", "-1" },
            { "SaleTotals[0]", "12.3000" }, { "SaleTotals[1]", "1.0000" }, { "ReceiptCount", "42" },
            { "TotalCash", "150.0000" } } },
    { "open transaction", "ReadTransactionInfo", { { QStringLiteral("AmountsKind"), zfparGrossAmounts } }, "22#s",
        "#X0;1;1;0;0;0;24;1;15/23.00/8.00/2/7.50/0.00/0.00/10.00/", true,
        { { "TransactionState", "1" }, { "Amounts[0].Name", "A" }, { "Amounts[0].Value", "7.5000" },
            { "Amounts[1].Name", "B" } } },
    { "open receipt amount", "ReadOpenReceiptAmount", {}, "22#s",
        "#X0;1;1;0;0;0;24;1;15/23.00/8.00/2/7.50/2.50/0.00/10.00/", true, { { "Value", "10.0000" } } },
    { "documents", "ReadDocumentInfo", {}, "50#s", "50#X12/1/3/", true,
        { { "Number", "12" }, { "ZeroTotals", "true" }, { "InvoiceNumber", "3" } } },
    { "invoices", "ReadInvoicesCount", {}, "50#s", "50#X12/0/3/", true, { { "InvoicesCount", "3" } } },
    { "connected displays", "ReadDisplayConnections",
        { { QStringLiteral("Connections"), zfpdcUSBAndEthernetDisplays } }, "1?D", "?D1/0/0/1/", true,
        { { "Names", "BuiltIn,EthernetAdditional" } } },
    { "device identifier", "ReadDeviceUniqueID", {}, "?DevID", "$DevIDXYZ-0001\r", false,
        { { "DeviceUniqueID", "XYZ-0001" } } },
    { "printed paper", "ReadPrintedPaperLength", {}, "@p1/", "@p1234/", true, { { "Millimetres", "1234" } } },
    { "drawer openings", "ReadDrawerOpenCounter", { { QStringLiteral("DrawerNo"), 0 } }, "@dc1/", "@dc17/", true,
        { { "Counter", "17" } } },
    { "exchange rate", "ReadExchangeRate", { { QStringLiteral("CurrencyCode"), QStringLiteral("EUR") } }, "&mEUR",
        "#M4.2512/", true, { { "Rate", "4.2512" } } },
    { "a name blocked at its rate", "CheckSalePossibility",
        { { QStringLiteral("Name"), QStringLiteral("Chleb") }, { QStringLiteral("TaxRate"), QStringLiteral("A") } },
        "$g", "$G1/B/", false, { { "CanBeSold", "false" } } },
    { "a name that can be sold", "CheckSalePossibility",
        { { QStringLiteral("Name"), QStringLiteral("Chleb") }, { QStringLiteral("TaxRate"), QStringLiteral("A") } },
        "$g", "$G0/A/", false, { { "CanBeSold", "true" } } },
    { "graphics", "ReadPrintoutGraphicList", {}, "?f", "?f1/ 3/x/", true, { { "List[0]", "1" }, { "List[1]", "3" } } },
    { "last receipt summary", "ReadLastReceiptSummary", {}, "0;0?l",
        "0?l2/0/15/2024-01-15 10:00\r7/SYS1\rK1\rAnna\r3/1/2/25.00/", true,
        { { "ItemsCount", "3" }, { "DepositsCount", "1" }, { "PaymentsCount", "2" }, { "Total", "25.0000" } } },
    { "last receipt item", "ReadLastReceiptItem",
        { { QStringLiteral("ItemType"), zfpritWithoutSubtotalsAndDiscounts }, { QStringLiteral("Index"), 0 } }, "1;0?l",
        "1?l1/Maka\rM01\r2.5kg\rA/4.00/10.00/0/0/0/\r0/10.00/", true,
        { { "Empty", "false" }, { "Entry.Name", "Maka" }, { "Entry.PTU", "A" }, { "Entry.Quantity", "2.5" },
            { "Entry.Unit", "kg" }, { "Entry.Price", "4.0000" }, { "Entry.Amount", "10.0000" } } },
    { "last receipt payment form", "ReadLastReceiptPaymentForm", { { QStringLiteral("Index"), 0 } }, "3;0?l",
        "3?l1/1/12.50/VISA\r", true,
        { { "Empty", "false" }, { "Entry.AmountType", QString::number(zfpatCard) }, { "Entry.Name", "VISA" },
            { "Entry.Value", "12.5000" } } },
    { "last receipt deposit", "ReadLastReceiptDeposit", { { QStringLiteral("Index"), 0 } }, "2;0?l",
        "2?l1/BUT01\r2szt\r0.50/1.00/", true,
        { { "Empty", "false" }, { "Entry.Number", "BUT01" }, { "Entry.Quantity", "2" }, { "Entry.Value", "1.0000" } } },
    { "last receipt EFT transaction", "ReadLastReceiptEFTTransaction", { { QStringLiteral("Index"), 0 } }, "7;0?l",
        "7?lER1\rTOKEN\rAGENT\rT1\rTR9\r", true,
        { { "Entry.EReceiptTransactionID", "ER1" }, { "Entry.CardToken", "TOKEN" },
            { "Entry.TransactionID", "TR9" } } },
    { "last receipt cashback", "ReadLastReceiptEFTCashback", { { QStringLiteral("Index"), 0 } }, "8;0?l", "8?l5.00\r",
        true, { { "Empty", "false" }, { "Entry.Value", "5.0000" } } },
    { "e-receipt status", "ReadEReceiptStatus", {}, "?e", "?e5/123/", true,
        { { "Values.PrintoutNumber", "123" }, { "Values.Sent", "true" }, { "Values.Printed", "false" },
            { "Values.QueuedForSending", "true" }, { "Values.NewKIDRequired", "false" } } },
    { "repository transmissions", "ReadRepositoryDataTransferInfo", {}, "?PROC",
        "?PROC2024-01-01 10:00\r2024-01-02 11:00\r10/7/", true,
        { { "LastShippingDate", "2024-01-01 10:00" }, { "LastCorrectShippingDate", "2024-01-02 11:00" },
            { "JPKToShipCount", "3" }, { "LastShippedJPK", "7" } } },
    { "last daily report", "ReadLastDailyReport", { { QStringLiteral("Kind"), 0 } }, "101#s",
        "101#XABC12345678\r2024-01-15 21:00\r12/12.30/1.00/", false,
        { { "Values.UniqueNumber", "ABC12345678" }, { "Values.ReportTime", "2024-01-15 21:00" },
            { "Values.ReportNumber", "12" }, { "Values.GrossA", "12.30" }, { "Values.GrossB", "1.00" } } },
    { "protected memory", "ReadProtectedMemoryInfo", {}, "210#s", "210#X2;PM-0002\r431;17;1048000;4194304;", true,
        { { "Values.LastJPKID", "431" }, { "Values.ProtectedMemoryNumber", "2" },
            { "Values.ProtectedMemoryLabel", "PM-0002" }, { "Values.Capacity", "4194304" } } },
};

// Every text the service program would show, whatever it is, is one no
// member may read a value from.
QString Reworded(const QString& text)
{
    return QStringLiteral("<<") + text + QStringLiteral(">>");
}

// The control on a printer that answers only what the test scripts.
class ScriptedAnswersTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        Printer.SetResponder(Model.Responder());
        OpenOnLoopback(FP, Printer);
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }

    void TearDown() override
    {
        Protocol::Translation::TranslateHook = nullptr;
        FP.SetActive(false);
        PrinterEmulatorTest::TearDown();
    }

    TPrinterModel Model;
    TOpenControl FP;
};

class ProtocolRecordsTest : public ScriptedAnswersTest, public ::testing::WithParamInterface<TRecordCase>
{
protected:
    void ExpectOutValues()
    {
        const TRecordCase& c = GetParam();
        Model.Answer(c.Request, c.Answer, c.AnswerHasCheck);
        TZelkOutcome outcome;
        ASSERT_TRUE(FP.Invoke(TZelkCall { QString::fromLatin1(c.Member), c.Arguments }, &outcome))
            << FP.LastErrorMessage().toStdString();
        QMap<QString, QString> texts;
        Flatten(QString(), QVariant(outcome.OutValues), texts);
        for (const auto& [path, text] : c.OutValues) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(texts.contains(QString::fromLatin1(path)));
            EXPECT_EQ(texts.value(QString::fromLatin1(path)), text);
        }
    }
};

} // namespace

TEST_P(ProtocolRecordsTest, OutValuesAreThePrintersFields)
{
    ExpectOutValues();
}

TEST_P(ProtocolRecordsTest, OutValuesStayWhateverTheLabelsSay)
{
    Protocol::Translation::TranslateHook = Reworded;
    ExpectOutValues();
}

INSTANTIATE_TEST_SUITE_P(Members, ProtocolRecordsTest, ::testing::ValuesIn(RecordCases));

// An answer without its marker is no answer: the member fails instead of
// giving the values of an empty answer.
TEST_F(ScriptedAnswersTest, AnAnswerWithoutItsMarkerIsNotReadAsValues)
{
    const std::pair<const char*, TZelkCall> calls[] = {
        { "4$i", TZelkCall { QStringLiteral("CheckDrawer"), { { QStringLiteral("DrawerNo"), 0 } } } },
        { "51$i", TZelkCall { QStringLiteral("ReadProducerOptions"), {} } },
        { "1?D",
            TZelkCall { QStringLiteral("ReadDisplayConnections"),
                { { QStringLiteral("Connections"), zfpdcUSBAndEthernetDisplays } } } },
        { "?DevID", TZelkCall { QStringLiteral("ReadDeviceUniqueID"), {} } },
        { "$g",
            TZelkCall { QStringLiteral("CheckSalePossibility"),
                { { QStringLiteral("Name"), QStringLiteral("Chleb") },
                    { QStringLiteral("TaxRate"), QStringLiteral("A") } } } },
    };
    for (const auto& [request, call] : calls) {
        SCOPED_TRACE(call.Name.toStdString());
        Model.Answer(request, "?Q0/", QByteArray(request) != "?DevID" && QByteArray(request) != "$g");
        EXPECT_FALSE(FP.Invoke(call));
        EXPECT_EQ(FP.LastError(), Control::Errors::Communication) << FP.LastErrorMessage().toStdString();
    }
}
