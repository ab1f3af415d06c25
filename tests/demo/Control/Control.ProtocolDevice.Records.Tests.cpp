/*
 * Runs the control's reading members against an emulated printer that gives scripted answers over
 * a loopback connection. ScriptedAnswersTest connects Model to Printer and opens FP; the fixtures
 * derived from it add the answers of their table row before they invoke a member. The first part
 * flattens the out-values to texts by path and compares them, once with the normal labels and once
 * with reworded ones. The second feeds each member wrong answers and expects a communication error
 * that names it. The last gives the printer different line widths and checks what is refused and
 * how a centred line is padded.
 */
#include "Control.Enumerations.h"
#include "FiscalMemoryStore.h"
#include "Protocol.Commands.Animation.h"
#include "Protocol.Commands.Graphic.h"
#include "Protocol.Translation.h"
#include "ProtocolDeviceTestSupport.h"

#include <QMap>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <optional>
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
    // Whether the answer is sent with a check. It has to fit the request, since some answers, such
    // as those to "#u" and "?DevID", come without one.
    bool AnswerHasCheck;
    // Only these paths are compared, so a member may give further out-values without failing the
    // case.
    std::vector<std::pair<const char*, QString>> OutValues;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TRecordCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The out-values as texts by path.
void Flatten(const QString& path, const QVariant& value, QMap<QString, QString>& texts)
{
    // The top level has an empty path, so its keys stand alone: "State", not ".State".
    const auto child = [&path](const QString& name) { return path.isEmpty() ? name : path + '.' + name; };
    // Amounts are recognised by their own type and come out with four decimals, so the printer's
    // "12.30" is expected as "12.3000".
    if (value.metaType() == QMetaType::fromType<TCurrency>()) {
        texts.insert(path, value.value<TCurrency>().ToString());
    } else if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        // Kept in a local because both iterators must come from the same map; two calls of toMap()
        // would give iterators into separate temporaries.
        const QVariantMap map = value.toMap();
        for (auto item = map.cbegin(); item != map.cend(); ++item)
            Flatten(child(item.key()), item.value(), texts);
    } else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        // An empty list adds no text, so a path into it is reported as missing.
        const QVariantList list = value.toList();
        for (qsizetype index = 0; index < list.size(); ++index) {
            // An element that is no map gives an empty map here and takes the indexed path. A map
            // of exactly Name and Value becomes one entry: Name "X" with Value 1 under "Values"
            // gives "Values.X". A map with more keys keeps its index, which is why paths such as
            // "Totals[0].Name" exist.
            const QVariantMap named = list.at(index).toMap();
            if (named.size() == 2 && named.contains(QStringLiteral("Name")) && named.contains(QStringLiteral("Value")))
                Flatten(
                    child(named.value(QStringLiteral("Name")).toString()), named.value(QStringLiteral("Value")), texts);
            else
                Flatten(path + QStringLiteral("[%1]").arg(index), list.at(index), texts);
        }
    } else if (value.metaType() == QMetaType::fromType<QStringList>()) {
        // The names are joined with commas into one text, as in "BuiltIn,EthernetAdditional", so
        // their order is checked too.
        texts.insert(path, value.toStringList().join(QLatin1Char(',')));
    } else {
        // A bool becomes "true" or "false", the form in which the tables expect it.
        texts.insert(path, value.toString());
    }
}

// The cash-register information: fiscal, a receipt open, the last sale not
// closed, the record of 2024-01-15; rates A 23, B 8, C exempt, D unused; 42
// receipts; totals A to D and Z; 150.00 in cash.
const QByteArray CashDeskAnswer = "#X0;1;1;0;0;3;24;1;15/23.00/8.00/100.00/99.99/42/12.30/1.00/0.00/0.00/5.00/150.00/"
                                  "0.00/ABC12345678";

// Some values are derived rather than copied. JPKToShipCount is 3 because the answer holds 10 and
// 7. LastRecordDate counts days from 1899-12-30, so 2024-01-15 is 45306. The rates 100.00 and
// 99.99 come out as -2 and -1, for exempt and unused. The producer options 5 and 6 differ in the
// lowest bit, which is set in 5 and gives Pharmacy. A cutter field of 2 is reported as CutterMode
// 1.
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
    { "graphics", "ReadPrintoutGraphicList", {}, "?f", "?f1/ 3/", true, { { "List[0]", "1" }, { "List[1]", "3" } } },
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
    // "Total" becomes "<<Total>>", so a member that searched the shown lines for a label would no
    // longer find it.
    return QStringLiteral("<<") + text + QStringLiteral(">>");
}

// The control on a printer that answers only what the test scripts.
class ScriptedAnswersTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        // The responder is in place before the connection opens, so that requests sent while
        // opening already reach Model.
        Printer.SetResponder(Model.Responder());
        OpenOnLoopback(FP, Printer);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no member is invoked on
        // a control that did not open.
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }

    void TearDown() override
    {
        // The hook is global. Clearing it here, and not at the end of the test that sets it, keeps
        // the rewording out of later tests even when an assertion left that test early.
        Protocol::Translation::TranslateHook = nullptr;
        // The control closes its connection before the base class does its own tear-down, in the
        // reverse order of SetUp.
        FP.SetActive(false);
        PrinterEmulatorTest::TearDown();
    }

    // Declared before FP and therefore destroyed after it, so the answers outlive the control that
    // asks for them.
    TPrinterModel Model;
    TOpenControl FP;
};

// The shared base is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test base.
class ProtocolRecordsTest : public ScriptedAnswersTest, public ::testing::WithParamInterface<TRecordCase>
{
protected:
    // Holds the body of both tests below, which differ only in the translation hook set
    // beforehand. It returns void because the ASSERT macros need that, and a failed ASSERT leaves
    // only this function.
    void ExpectOutValues()
    {
        const TRecordCase& c = GetParam();
        Model.Answer(c.Request, c.Answer, c.AnswerHasCheck);
        TZelkOutcome outcome;
        ASSERT_TRUE(FP.Invoke(TZelkCall { QString::fromLatin1(c.Member), c.Arguments }, &outcome))
            << FP.LastErrorMessage().toStdString();
        QMap<QString, QString> texts;
        // The map is wrapped in a QVariant so that the top level goes through the same branches as
        // a nested map.
        Flatten(QString(), QVariant(outcome.OutValues), texts);
        for (const auto& [path, text] : c.OutValues) {
            SCOPED_TRACE(path);
            // value() gives an empty text for a missing path, so presence is checked first;
            // otherwise an absent value could pass for an empty one.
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
    // Set after SetUp, so the connection was opened with the normal texts and only the member's
    // own work sees the reworded ones.
    Protocol::Translation::TranslateHook = Reworded;
    ExpectOutValues();
}

// Without a name generator the tests are numbered by their row; the readable case name comes from
// PrintTo.
INSTANTIATE_TEST_SUITE_P(Members, ProtocolRecordsTest, ::testing::ValuesIn(RecordCases));

// An answer without its marker is no answer: the member fails instead of
// giving the values of an empty answer.
TEST_F(ScriptedAnswersTest, AnAnswerWithoutItsMarkerIsNotReadAsValues)
{
    // The text picks out the request to be answered wrongly, and the call is the member that sends
    // it. The arguments are valid, so the answer is the only reason left to fail.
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
        // "?Q0/" holds none of the expected markers. It is sent with or without a check just as
        // the right answer would be, so the failure comes from the marker and not from the check.
        // The QByteArray conversions make this a comparison of texts; two char pointers would be
        // compared by address.
        Model.Answer(request, "?Q0/", QByteArray(request) != "?DevID" && QByteArray(request) != "$g");
        EXPECT_FALSE(FP.Invoke(call));
        // The error has to be the communication one, which tells a misread printer from an
        // argument the control refused.
        EXPECT_EQ(FP.LastError(), Control::Errors::Communication) << FP.LastErrorMessage().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Answers that are not the member's

namespace {

// One request and the printer's answer to it.
struct TScriptedAnswer
{
    // Looked for anywhere in the request's payload, so a short piece such as "#c" is enough.
    QByteArray Request;
    QByteArray Answer;
    // Chooses between a frame with a check and one without; a wrong answer put in place of this
    // one keeps the setting.
    bool HasCheck;
};

// A member that reads the printer: the answers it passes on, the first being
// the one the wrong answers below replace; that answer with a letter where
// the member reads a number (none for a member that gives no number from
// it); the calls its read needs made first.
struct TReadingCase
{
    const char* Member;
    TZelkFields Arguments;
    // The order matters twice: the first entry whose Request is found in the payload answers, and
    // only entry 0 can be replaced by a wrong answer. ReadLastReceiptItems shows a list: "1;0?l"
    // gives an item, and the bare "1?l" for "1;1?l" ends it. PLUReadNext puts "2?db" first because
    // "1?db" belongs to the PLUReadFirst call made before it.
    std::vector<TScriptedAnswer> Own;
    // Keeps the marker and the shape of the right answer, so that only the number can be at fault.
    // Left empty, it takes this step out of the test.
    QByteArray NotANumber;
    // Invoked before the member in each round and expected to succeed, so Own must also hold the
    // answers these calls need.
    std::vector<TZelkCall> Before;
};

void PrintTo(const TReadingCase& c, std::ostream* out)
{
    *out << c.Member;
}

// Lets a table row write its arguments as plain names and values; the fields keep the order in
// which they are written.
TZelkFields Args(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    TZelkFields fields;
    for (const auto& [name, value] : values)
        fields << TZelkField { QString::fromLatin1(name), value };
    return fields;
}

// The arguments may be left out, as in Call("PLUReadFirst").
TZelkCall Call(const char* member, const TZelkFields& arguments = {})
{
    return TZelkCall { QString::fromLatin1(member), arguments };
}

// A few answers several members read.
const QByteArray OpenReceiptAnswer = "#X0;1;1;0;0;0;24;1;15/23.00/8.00/2/7.50/2.50/0.00/10.00/";
// Only 7.50 has changed, to 7.x0. It serves the members that read this layout through "22#s" or
// "99#s".
const QByteArray OpenReceiptNotANumber = "#X0;1;1;0;0;0;24;1;15/23.00/8.00/2/7.x0/2.50/0.00/10.00/";
const QByteArray DocumentsAnswer = "50#X12/1/3/";
const QByteArray SummaryAnswer = "0?l2/0/15/2024-01-15 10:00\r7/SYS1\rK1\rAnna\r3/1/2/25.00/";
// Several rows make their wrong answer from this text by replacing one piece, "4.00" or "10.00/0".
// QByteArray::replace changes every occurrence and does nothing when the piece is absent, so an
// edit here has to keep those pieces.
const QByteArray ItemAnswer = "1?l1/Maka\rM01\r2.5kg\rA/4.00/10.00/0/0/0/\r0/10.00/";
const QByteArray DepositAnswer = "2?l1/BUT01\r2szt\r0.50/1.00/";
const QByteArray PaymentAnswer = "3?l1/1/12.50/VISA\r";
const QByteArray EFTAnswer = "7?lER1\rTOKEN\rAGENT\rT1\rTR9\r";
const QByteArray CashbackAnswer = "8?l5.00\r";
const QByteArray PrintoutInfoAnswer = "3$I2.1\r48\r80\r1\r2\r0\r";
const QByteArray JPKChunk = "@PMD1/2/4/0/3\r\rDATA\r";
const QByteArray EFTLinkAnswer = "?EFT5000/00:11:22:33:44:55\r1/10.0.0.1\r3/0/1/";
const QByteArray USBAnswer = "?usb1234\r5678\r9ABC\rDEF0\r1/2/USB\rUSB\rCDC\rCDC\r";
const QByteArray NotificationsAnswer = "^e0/1/";
// A fiscal-memory record, and the same with a letter for its type.
const QByteArray FiscalRecord = TFiscalMemoryStore::RecordAnswer(0);
// The first two characters give way to a single letter; the rest of the record stays as it was.
const QByteArray FiscalRecordNotANumber = "x" + FiscalRecord.mid(2);

// The counters of "51#s" with the last receipt's JPK id given.
QByteArray Counters(const QByteArray& lastReceiptJPK)
{
    // The id is field 17: a 0 and fifteen fields of 3 stand before it, and four zeros follow.
    // ReadReceiptJPK takes the id from here before it asks for the document, so Counters("x")
    // makes the first of its two requests fail.
    return "51#X0/" + QByteArray("3/").repeated(15) + lastReceiptJPK + "/0/0/0/0/";
}

// One graphic of 8 by 1 dots, read back in one chunk and an empty one.
QByteArray GraphicText()
{
    // Eight dots fit in one byte, and 0xAA sets every second one. The cast is needed because the
    // value is above the range of a signed char.
    return Protocol::Commands::Graphic::EncodeGraphicHex(8, 1, QByteArray(1, char(0xAA)));
}

QByteArray GraphicLength()
{
    // Counts the characters of the encoded text, not the bytes of the picture, and also serves as
    // the offset of the second read.
    return QByteArray::number(GraphicText().size());
}

QByteArray GraphicChunk(const QByteArray& total)
{
    // The fields after the marker are the total length, a zero, the length of this chunk and its
    // text. The total is a parameter so that ReadBitmap can be given "x" there while the rest
    // stays valid.
    return "11;0;^f0/" + total + "/0/" + GraphicLength() + "/" + GraphicText() + "\r";
}

const TZelkFields NoArguments;
const TZelkFields Drawer = Args({ { "DrawerNo", 0 } });
const TZelkFields FirstEntry = Args({ { "Index", 0 } });
// Combines centring with both enlargements, which makes the member ask for the printer's line
// width before it can place the text. It is shared by a row of ReadingCases and by the line-width
// test.
const int CentredWideBold = nfpiCenter | nfpiVeryWide | nfpiBig;

// clang-format off
const TReadingCase ReadingCases[] = {
    { "ReadClock", NoArguments, { { "#c", "#C24;01;15;10;30;00;", false } }, "#C24;01;x5;10;30;00;", {} },
    { "ReadVersion", NoArguments, { { "#v", "#RKESTRO/1.00/", false } }, {}, {} },
    { "ReadVersionEx", Args({ { "VersionType", zfpvtGenuine } }), { { "1$v", "#V2.00/1.00/KESTRO 80/", false } }, {},
        {} },
    { "RefreshPrinterInfo", NoArguments, { { "#u", CashDeskAnswer, false } },
        QByteArray(CashDeskAnswer).replace("/42/", "/4x/"), {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitPrnInfo } }), { { "#u", CashDeskAnswer, false } },
        QByteArray(CashDeskAnswer).replace("/12.30/", "/1x.30/"), {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitPrnInfoEUR } }), { { "99#s", OpenReceiptAnswer, true } },
        OpenReceiptNotANumber, {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitReceiptInfo } }), { { "22#s", OpenReceiptAnswer, true } },
        OpenReceiptNotANumber, {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitPrnGeneralInfo } }),
        { { "0$i", "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r1\r4096\r", true } },
        "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r6x\r1\r4096\r", {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitPrintoutInfo } }), { { "3$i", PrintoutInfoAnswer, true } },
        "3$I2.1\r48\r8x\r1\r2\r0\r", {} },
    { "ReadPrinterInfo", Args({ { "InfoType", zfpitPrnFiscalMemoryInfo } }), { { "1$i", "1$I2097152\r32\r1\r", true } },
        {}, {} },
    { "ReadProducerOptions", NoArguments,
        { { "51$i", "51$IABC12345678\r0123456789\r5/00:1A:2B\rcpd.example\r", true } },
        "51$IABC12345678\r0123456789\rx/00:1A:2B\rcpd.example\r", {} },
    { "ReadDocumentInfo", NoArguments, { { "50#s", DocumentsAnswer, true } }, "50#X1x/1/3/", {} },
    { "ReadInvoicesCount", NoArguments, { { "50#s", DocumentsAnswer, true } }, "50#X12/1/x/", {} },
    { "CanPrintInvoices", NoArguments, { { "50#s", DocumentsAnswer, true } }, "50#X12/1/x/", {} },
    { "ReadTransactionInfo", Args({ { "AmountsKind", zfparGrossAmounts } }), { { "22#s", OpenReceiptAnswer, true } },
        OpenReceiptNotANumber, {} },
    { "ReadOpenReceiptAmount", NoArguments, { { "22#s", OpenReceiptAnswer, true } }, OpenReceiptNotANumber, {} },
    { "ReadServiceBlockadeData", NoArguments, { { "12^t", "12^t24/05/31/PASS\r123456789\r", true } },
        "12^t24/x5/31/PASS\r123456789\r", {} },
    { "ReadDisplayConnections", Args({ { "Connections", zfpdcUSBAndEthernetDisplays } }),
        { { "1?D", "?D1/0/0/1/", true } }, "?D1/x/0/1/", {} },
    { "ReadDisplayInfo", NoArguments,
        { { "21$i", "21$I1\r", true }, { "0$i", "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r64\r1\r4096\r", true } },
        "21$Ix\r", {} },
    { "ReadServerInfo", Args({ { "ServerType", 1 } }), { { "?SERW", "?SERW1/https://srv.example:8443/api\r", true } },
        "?SERWx/https://srv.example:8443/api\r", {} },
    { "ReadUSBSettings", NoArguments, { { "?usb", USBAnswer, false } }, {}, {} },
    { "WriteUSBSettings", Args({ { "Modem", QVariantMap { { "PID", "1" }, { "VID", "2" } } },
                                 { "Extended", QVariantMap { { "PID", "3" }, { "VID", "4" } } } }),
        { { "?usb", USBAnswer, false } }, QByteArray(USBAnswer).replace("1/2/", "x/2/"), {} },
    { "ReadOption", Args({ { "Index", 5 } }), { { "^c", "^c5\r1\r", true } }, "^cx\r1\r", {} },
    { "ReadOptions", NoArguments, { { "^c", "^c5\r1\r6\r0\r", true } }, "^c5\r1\rx\r0\r", {} },
    { "ReadExchangeRate", Args({ { "CurrencyCode", QStringLiteral("EUR") } }), { { "&mEUR", "#M4.2512/", true } },
        "#M4.x512/", {} },
    { "ReadDiscountCalculationMethod", NoArguments, { { "2$r", "$R1/", true } }, "$Rx/", {} },
    { "ReadLastReceipt", NoArguments,
        { { "0;0?l", SummaryAnswer, true }, { "1;0?l", "1?l", true }, { "2;0?l", "2?l", true },
            { "3;0?l", "3?l", true } },
        QByteArray(SummaryAnswer).replace("25.00", "2x.00"), {} },
    { "ReadLastReceiptSummary", NoArguments, { { "0;0?l", SummaryAnswer, true } },
        QByteArray(SummaryAnswer).replace("3/1/2/", "x/1/2/"), {} },
    { "ReadLastReceiptItems", NoArguments, { { "1;0?l", ItemAnswer, true }, { "1;1?l", "1?l", true } },
        QByteArray(ItemAnswer).replace("4.00", "4.x0"), {} },
    { "ReadLastReceiptDeposits", NoArguments, { { "2;0?l", DepositAnswer, true }, { "2;1?l", "2?l", true } },
        QByteArray(DepositAnswer).replace("2szt", "xszt"), {} },
    { "ReadLastReceiptPaymentForms", NoArguments, { { "3;0?l", PaymentAnswer, true }, { "3;1?l", "3?l", true } },
        QByteArray(PaymentAnswer).replace("/1/", "/x/"), {} },
    { "ReadLastReceiptItem", Args({ { "ItemType", zfpritWithoutSubtotalsAndDiscounts }, { "Index", 0 } }),
        { { "1;0?l", ItemAnswer, true } }, QByteArray(ItemAnswer).replace("10.00/0", "1x.00/0"), {} },
    { "ReadLastReceiptPaymentForm", FirstEntry, { { "3;0?l", PaymentAnswer, true } },
        QByteArray(PaymentAnswer).replace("12.50", "12.x0"), {} },
    { "ReadLastReceiptDeposit", FirstEntry, { { "2;0?l", DepositAnswer, true } },
        QByteArray(DepositAnswer).replace("1.00", "x.00"), {} },
    { "ReadLastReceiptEFTTransactions", NoArguments, { { "7;0?l", EFTAnswer, true }, { "7;1?l", "7?l", true } }, {},
        {} },
    { "ReadLastReceiptEFTTransaction", FirstEntry, { { "7;0?l", EFTAnswer, true } }, {}, {} },
    { "ReadLastReceiptEFTCashbacks", NoArguments, { { "8;0?l", CashbackAnswer, true }, { "8;1?l", "8?l", true } },
        "8?lx.00\r", {} },
    { "ReadLastReceiptEFTCashback", FirstEntry, { { "8;0?l", CashbackAnswer, true } }, "8?lx.00\r", {} },
    { "ReadPrintedPaperLength", NoArguments, { { "@p1/", "@p1234/", true } }, "@p12x4/", {} },
    { "ReadPrintoutGraphicList", NoArguments, { { "?f", "?f1/ 3/", true } }, "?f1/ x/", {} },
    { "ReadBitmapCRC", Args({ { "BitmapType", btPrintout }, { "BitmapId", 1 } }),
        { { Protocol::Commands::Graphic::BuildChecksumCommand(1), "10;0;^f0/8/0/4/1A2B\r", true } }, {}, {} },
    { "ReadBitmap", Args({ { "BitmapType", btPrintout }, { "BitmapId", 1 } }),
        { { Protocol::Commands::Graphic::BuildReadChunkCommand(1, 0), GraphicChunk(GraphicLength()), true },
            { Protocol::Commands::Graphic::BuildReadChunkCommand(1, int(GraphicText().size())),
                "11;0;^f0/" + GraphicLength() + "/0/0/\r", true } },
        GraphicChunk("x"), {} },
    { "ReadLastDailyReport", Args({ { "Kind", 0 } }),
        { { "101#s", "101#XABC12345678\r2024-01-15 21:00\r12/12.30/1.00/", false } }, {}, {} },
    { "ReadEReceiptConfiguration", Args({ { "ConfigurationType", zfpctExtended } }),
        { { "3?EPAR", "3?EPARhttps://e.example\r1/2/0/KEY\r1/30/5/1/1/0/1/0/1/15/", true } },
        "3?EPARhttps://e.example\r1/2/0/KEY\r1/3x/5/1/1/0/1/0/1/15/", {} },
    { "ReadEReceiptHUBConfiguration", NoArguments, { { "?EMF", "?EMFhub.example\r1024/3/", true } },
        "?EMFhub.example\r10x4/3/", {} },
    { "ReadEDocumentVisualizationParameters", NoArguments, { { "?EPNG", "?EPNG0/6/1/", true } }, "?EPNG0/x/1/", {} },
    { "WriteEDocumentVisualizationParameters", Args({ { "Data", QVariantMap { { "Compression", 5 } } } }),
        { { "?EPNG", "?EPNG0/6/1/", true } }, {}, {} },
    { "ReadEReceiptStatus", NoArguments, { { "?e", "?e5/123/", true } }, "?ex/123/", {} },
    { "ReadEDocumentCount", Args({ { "Protocol", 0 }, { "State", 0 } }), { { "0?EDB", "0?EDB0/0/7/", true } },
        "0?EDB0/0/x/", {} },
    { "ReadEDocumentList", Args({ { "Protocol", 0 }, { "State", 0 } }),
        { { "1?EDB", "0?EDB0/0/17/", true }, { "2?EDB", "1?EDB", true } }, {}, {} },
    { "ReadEFTSettings", NoArguments, { { "?EFT", EFTLinkAnswer, true } },
        QByteArray(EFTLinkAnswer).replace("3/0/1/", "x/0/1/"), {} },
    { "WriteEFTSettings", Args({ { "Data", QVariantMap { { "Speed", 9600 } } } }), { { "?EFT", EFTLinkAnswer, true } },
        QByteArray(EFTLinkAnswer).replace("3/0/1/", "3/x/1/"), {} },
    { "ReadEFTPaymentState", Args({ { "InfoType", 1 } }), { { "1?q", "$q0/0/TOKEN\rACQ\rT1\rTR1\r", true } }, {}, {} },
    { "CheckSalePossibility", Args({ { "Name", QStringLiteral("Chleb") }, { "TaxRate", QStringLiteral("A") } }),
        { { "$g", "$G0/A/", false } }, "$Gx/A/", {} },
    { "ReadAnimationFileCRC", Args({ { "FileId", QStringLiteral("LOGO") } }),
        { { Protocol::Commands::Animation::BuildReadCRCRequest(QStringLiteral("LOGO"), 0), "@A1A2B/", true } }, {},
        {} },
    { "ReadAnimationFilesList", NoArguments,
        { { Protocol::Commands::Animation::BuildReadListRequest(), "@ALOGO;ANIM\r", true } }, {}, {} },
    { "ReadActiveAnimation", NoArguments,
        { { Protocol::Commands::Animation::BuildReadActiveNameRequest(), "@ALOGO/", true } }, {}, {} },
    { "ReadFiscalMemoryRecord", NoArguments, { { "27#s", FiscalRecord, false } }, FiscalRecordNotANumber,
        { Call("SetFirstFiscalMemoryRecordByNo", Args({ { "RecordNo", 0 } })) } },
    { "FMReadFirst", Args({ { "RangeType", fmrtNumber }, { "Range", 1 } }), { { "27#s", FiscalRecord, false } },
        FiscalRecordNotANumber, {} },
    { "FMReadNext", NoArguments, { { "27#s", FiscalRecord, false } }, FiscalRecordNotANumber,
        { Call("FMReadFirst", Args({ { "RangeType", fmrtNumber }, { "Range", 1 } })) } },
    { "ReadFMEvent", NoArguments, { { "12$o", "40#X1/1/5/ABCDE\r", false } }, "40#X1/1/x/ABCDE\r",
        { Call("SetReadFMEventRange", Args({ { "RangeType", fmrtNumber }, { "RangeBeg", 1 }, { "RangeEnd", 2 } })) } },
    { "ReadProtectedMemoryInfo", NoArguments, { { "210#s", "210#X2;PM-0002\r431;17;1048000;4194304;", true } },
        "210#X2;PM-0002\r4x1;17;1048000;4194304;", {} },
    { "ReadJPK", Args({ { "ContentType", zfpctJPK }, { "JPKID", 3 } }), { { "@PMI", JPKChunk, false } },
        "@PMDx/2/4/0/3\r\rDATA\r", {} },
    { "ReadReceiptJPK", Args({ { "ContentType", zfpctJPK } }),
        { { "51#s", Counters("3"), true }, { "@PMI", JPKChunk, false } },
        Counters("x"), {} },
    { "ReadRepositoryDataTransferInfo", NoArguments,
        { { "?PROC", "?PROC2024-01-01 10:00\r2024-01-02 11:00\r10/7/", true } },
        "?PROC2024-01-01 10:00\r2024-01-02 11:00\r1x/7/", {} },
    { "CheckDrawer", Drawer, { { "4$i", "4$I1\r", true } }, "4$Ix\r", {} },
    { "ReadDrawerOpenCounter", Drawer, { { "@dc1/", "@dc17/", true } }, "@dcx/", {} },
    { "ReadPC2NotificationInfo", NoArguments, { { "9^e//", NotificationsAnswer, true } }, "^ex/1/", {} },
    { "ReadPC2NotificationInfoEx", NoArguments, { { "9^e//", NotificationsAnswer, true } }, "^e0/x/", {} },
    { "GetPC2NotificationFlags", NoArguments, { { "9^e//", NotificationsAnswer, true } }, "^ex/1/", {} },
    { "ReadDeviceUniqueID", NoArguments, { { "?DevID", "$DevIDXYZ-0001\r", false } }, {}, {} },
    { "PLUReadFirst", NoArguments, { { "1?db", "1$dbChleb\rA/", true } }, "x$dbChleb\rA/", {} },
    { "PLUReadNext", NoArguments, { { "2?db", "0$db", true }, { "1?db", "1$dbChleb\rA/", true } }, "x$db",
        { Call("PLUReadFirst") } },
    { "ReadPLUDBInfo", NoArguments, { { "6$i", "6$I12\r", true } }, "6$Ix\r", {} },
    { "PrintDocumentsFromECopy",
        Args({ { "DocumentType", zfecdtReceipt }, { "DataSource", zfecdsCard }, { "RangeType", zfecrtLast } }),
        { { "0;0?l", SummaryAnswer, true } }, QByteArray(SummaryAnswer).replace("/15/", "/1x/"), {} },
    { "NonFiscalPrintoutItemEx",
        Args({ { "PrintoutID", 200 }, { "ItemID", 1 }, { "Flags", CentredWideBold },
            { "Arguments", QVariantList { QStringLiteral("Tytul") } } }),
        { { "3$i", PrintoutInfoAnswer, true } }, "3$I2.1\r4x\r80\r1\r2\r0\r",
        { Call("OpenNonFiscalPrintout", Args({ { "PrintoutID", 200 }, { "HeaderID", 1 } })) } },
};
// clang-format on

// The control on a printer whose answers the case gives; the first request
// can be given a wrong answer instead of its own.
class ReadingMembersTest : public ScriptedAnswersTest, public ::testing::WithParamInterface<TReadingCase>
{
protected:
    void SetUp() override
    {
        ScriptedAnswersTest::SetUp();
        // Added after the base SetUp, so the connection opens on Model's own answers and the
        // case's answers count from here on.
        Model.AddCommandHook([this](const QByteArray& payload, int&) { return Reply(payload); });
    }

    // Answers a request from the case's own list. A request that matches no entry gets nullopt,
    // which means this hook has no answer for it.
    std::optional<TEmulatorReply> Reply(const QByteArray& payload)
    {
        // The emulator calls this while the test may be changing FWrong through SetWrong, so both
        // take the same lock.
        const std::lock_guard lock(FLock);
        const std::vector<TScriptedAnswer>& own = GetParam().Own;
        // The search stops at the first match, so an entry whose text also occurs in a later
        // entry's request would hide that later one.
        for (size_t index = 0; index < own.size(); ++index)
            if (payload.contains(own.at(index).Request))
                return TEmulatorReply::Frame(index == 0 && FWrong ? *FWrong : own.at(index).Answer,
                    own.at(index).HasCheck ? TEmulatorReply::TCheck::Upper : TEmulatorReply::TCheck::None);
        return std::nullopt;
    }

    // Passing nullopt puts the first request's own answer back.
    void SetWrong(std::optional<QByteArray> answer)
    {
        const std::lock_guard lock(FLock);
        FWrong = std::move(answer);
    }

    // The calls the member needs first, then the member.
    bool CallMember()
    {
        const TReadingCase& c = GetParam();
        for (const TZelkCall& call : c.Before)
            if (!FP.Invoke(call)) {
                // The function returns bool, so the ASSERT macros cannot be used here. The failure
                // is recorded, and false tells the caller to stop.
                ADD_FAILURE() << call.Name.toStdString() << ": " << FP.LastErrorMessage().toStdString();
                return false;
            }
        // The member's own result is only returned; the caller decides whether a failure was
        // expected.
        return FP.Invoke(Call(c.Member, c.Arguments));
    }

    std::mutex FLock;
    // While this holds a value, it replaces the answer to the first request of Own. An empty byte
    // array is a value too and stands for an empty answer, which is why an optional is used.
    std::optional<QByteArray> FWrong;
};

} // namespace

// Another command's answer, an empty one and a field that is not a number
// fail the member with a text that names it; nothing is read as zeros.
TEST_P(ReadingMembersTest, OnlyItsOwnAnswerPasses)
{
    const TReadingCase& c = GetParam();
    // The right answers must pass first. Otherwise a row with a mistyped request or argument would
    // fail in the loop below for its own reason and look like a success.
    ASSERT_TRUE(CallMember()) << FP.LastErrorMessage().toStdString();
    std::vector<std::pair<const char*, QByteArray>> wrong
        = { { "another command's answer", "?Q0/" }, { "an empty answer", "" } };
    // Rows with such an answer go through three wrong answers, the others through two.
    if (!c.NotANumber.isEmpty())
        wrong.emplace_back("a letter where a number belongs", c.NotANumber);
    // The message has to begin with the member's name, for example "ReadClock: ".
    const QString prefix = QString::fromLatin1(c.Member) + QStringLiteral(": ");
    for (const auto& [what, answer] : wrong) {
        SCOPED_TRACE(what);
        // The calls in Before may depend on the first request's right answer, as FMReadFirst does
        // ahead of FMReadNext, so the wrong one is taken out first. They are repeated in each
        // round because the previous read may have used up the position or range they had set.
        SetWrong(std::nullopt);
        for (const TZelkCall& call : c.Before)
            ASSERT_TRUE(FP.Invoke(call)) << FP.LastErrorMessage().toStdString();
        // Set only now, so that the member under test is the one to meet the wrong answer.
        SetWrong(answer);
        TZelkOutcome outcome;
        EXPECT_FALSE(FP.Invoke(Call(c.Member, c.Arguments), &outcome));
        EXPECT_EQ(FP.LastError(), Control::Errors::Communication);
        EXPECT_TRUE(FP.LastErrorMessage().startsWith(prefix)) << FP.LastErrorMessage().toStdString();
        // The prefix alone is not enough. For "ReadClock: ", which is 11 characters long, the
        // message must have at least 22, so that some reason follows the name.
        EXPECT_GT(FP.LastErrorMessage().size(), prefix.size() + 10) << FP.LastErrorMessage().toStdString();
        // A failed read gives no values at all, not even the fields that stood before the bad one.
        EXPECT_TRUE(outcome.OutValues.isEmpty());
    }
}

// Tests are numbered by row because one member can have several rows, as ReadPrinterInfo has for
// its different InfoType values; the name alone would not be unique.
INSTANTIATE_TEST_SUITE_P(Members, ReadingMembersTest, ::testing::ValuesIn(ReadingCases));

// ---------------------------------------------------------------------------
// The printer's line width

namespace {

struct TLineWidthCase
{
    // Put into both answers that carry a line width.
    int Width;
    bool Passes;
};

// Shows the width in a failed test's output, where the name holds only the row number.
void PrintTo(const TLineWidthCase& c, std::ostream* out)
{
    *out << c.Width;
}

class LineWidthTest : public ScriptedAnswersTest, public ::testing::WithParamInterface<TLineWidthCase>
{
protected:
    void SetUp() override
    {
        ScriptedAnswersTest::SetUp();
        const QByteArray width = QByteArray::number(GetParam().Width);
        // The width is the seventh field of this answer and the second field of the "3$i" answer
        // below. Both are scripted, so the same width is met whichever of the two requests a
        // member sends.
        Model.Answer("0$i", "0$IKESTRO\r1.0\r2.0\rLinux\r5.4\r2\r" + width + "\r1\r4096\r", true);
        Model.Answer("3$i", "3$I2.1\r" + width + "\r80\r1\r2\r0\r", true);
    }

    // The member passes, or fails naming the width, as the case says.
    void Expect(const TZelkCall& call)
    {
        // Compares the result with the expected one instead of asserting success, so one helper
        // serves accepted and refused widths.
        EXPECT_EQ(FP.Invoke(call), GetParam().Passes) << FP.LastErrorMessage().toStdString();
        if (!GetParam().Passes) {
            EXPECT_EQ(FP.LastError(), Control::Errors::Communication);
            // For a width of 256 the text is "line width 256 is not within 1 to 255"; it shows
            // that the width caused the failure and not some other fault in the answer.
            EXPECT_TRUE(FP.LastErrorMessage().contains(
                QStringLiteral("line width %1 is not within 1 to 255").arg(GetParam().Width)))
                << FP.LastErrorMessage().toStdString();
        }
    }

    // Gives the payloads with "$w" among the requests from index mark onwards. The caller takes
    // the number of requests as the mark before it invokes the member, which leaves out what
    // earlier calls sent.
    QList<QByteArray> PrintoutLinesSince(size_t mark) const
    {
        QList<QByteArray> lines;
        // Taken once into a local, so the size and the elements belong to the same list even if
        // more requests arrive.
        const std::vector<TEmulatorRequest> requests = Printer.Requests();
        for (size_t index = mark; index < requests.size(); ++index)
            if (requests.at(index).Payload.contains("$w"))
                lines << requests.at(index).Payload;
        return lines;
    }
};

// Both limits and their outer neighbours are covered. The last width would ask for a line of a
// hundred million characters if it were used before being checked.
const TLineWidthCase LineWidthCases[]
    = { { 0, false }, { 1, true }, { 255, true }, { 256, false }, { 100000000, false } };

} // namespace

// A printer prints 1 to 255 characters on a line; any other width fails the
// member that reads it, and no line is sized from it.
TEST_P(LineWidthTest, OnlyAWidthAPrinterCanHaveIsTaken)
{
    // Each InfoType here reads the width from a different request, general information from "0$i"
    // and printout information from "3$i", so the limits are checked on both ways in.
    Expect(Call("ReadPrinterInfo", Args({ { "InfoType", zfpitPrnGeneralInfo } })));
    Expect(Call("ReadPrinterInfo", Args({ { "InfoType", zfpitPrintoutInfo } })));

    // A bold line centred in quadruple width is centred with blanks.
    const size_t mark = Printer.Requests().size();
    Expect(Call("NonFiscalPrintoutItemEx",
        Args({ { "PrintoutID", 200 }, { "ItemID", 1 }, { "Flags", CentredWideBold },
            { "Arguments", QVariantList { QStringLiteral("Tytul") } } })));
    const QList<QByteArray> lines = PrintoutLinesSince(mark);
    if (!GetParam().Passes) {
        // With a refused width nothing may reach the printer, so not even an unpadded line is
        // accepted.
        EXPECT_TRUE(lines.isEmpty());
        return;
    }
    // Exactly one line is expected, and first() below needs the list not to be empty, so the test
    // stops here otherwise.
    ASSERT_EQ(lines.size(), 1);
    // A quarter of half the width, less the text, split on both sides.
    const int blanks = std::max(0, (GetParam().Width / 8 - 5) / 2);
    // For a width of 255 the sum is 255 / 8 = 31, less the 5 letters is 26, and half of that is 13
    // blanks. For a width of 1 it is negative, so max() makes it 0 and the text stands without
    // padding.
    EXPECT_TRUE(lines.first().contains(QByteArray(blanks, ' ') + "Tytul")) << lines.first().toStdString();
    // One blank more must not be found. The check above would also pass with too many blanks, so
    // the two together fix the exact number.
    EXPECT_FALSE(lines.first().contains(QByteArray(blanks + 1, ' ') + "Tytul")) << lines.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Widths, LineWidthTest, ::testing::ValuesIn(LineWidthCases));
