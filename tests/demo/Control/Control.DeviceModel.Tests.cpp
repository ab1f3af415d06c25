/*
 * Drives the printer control through its public calls while a scripted device answers from an
 * in-memory model. A test changes the model or queues answers, makes calls on FP, and then
 * compares returned values, error fields and the model's state. The control, its device and the
 * model belong to the fixture, so what one call leaves behind, such as an open receipt, is seen by
 * the next; tables of cases therefore replace the model before each row.
 */
#include "Common.Conversions.h"
#include "Control.ScriptedDevice.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Device.Session.h"
#include "PrinterEmulatorFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The control on the emulator, its members answered by the device model.
// Public, so that tables of cases can use it.
class ZelkModelTest : public PrinterEmulatorTest
{
public:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        TDeviceSessionTimings timings;
        timings.OpenWaitMs = 500;
        // Timings and the port string are set before SetActive so that the connection is opened
        // with them. The port comes from the emulator, which has to be listening by then.
        FP.Session().SetTimings(timings);
        FP.SetPortConfigString(
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                .arg(Printer.Listen()));
        FP.SetActive(true);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a control that is not active.
        ASSERT_TRUE(FP.Active());
    }

    // The cast is unchecked and holds only because FP is built below with a TScriptedZelkDevice;
    // another device type there would make it undefined behaviour.
    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(FP.Device()); }
    TZelkDeviceModel& Model() { return Script().Model(); }

    bool Sell(const QString& name, const char* ptu, double price, double quantity)
    {
        return FP.ReceiptItem(name, QLatin1String(ptu), TCurrency::FromDouble(price), quantity, QStringLiteral("szt"),
            TCurrency::FromDouble(price * quantity));
    }

    // The totals are refreshed before reading, as the control hands out what the last refresh
    // fetched. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    // Index 0 belongs to rate A and 1 to rate B.
    TCurrency Total(int index)
    {
        EXPECT_TRUE(FP.RefreshPrinterInfo());
        return FP.IRPrnSaleTotals(index);
    }

    TZelkFiscalPrinter FP { std::make_unique<TScriptedZelkDevice>() };
};

TDateTime Today()
{
    return Common::Conversions::EncodeDate(QDate::currentDate());
}

} // namespace

TEST_F(ZelkModelTest, AClosedSaleRaisesTheTotalsAndIsReadBackWithItsPolishNames)
{
    EXPECT_TRUE(FP.RefreshPrinterInfo());
    EXPECT_EQ(FP.LastRecordDate(), Today());
    ASSERT_TRUE(FP.OpenReceipt());
    ASSERT_TRUE(Sell(QStringLiteral("Zażółć gęślą jaźń"), "A", 1.23, 2));
    // The rate is given in lower case on purpose: the sale must still be accepted and land in
    // total 1.
    ASSERT_TRUE(Sell(QStringLiteral("Mąka wrocławska"), "b", 2.13, 1));
    IZelkFPDeviceStatus status;
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(status.FiscalPartOfReceiptIsOpen());
    // The total has to match the items: 2 x 1.23 + 1 x 2.13 = 4.59, with 5 paid.
    ASSERT_TRUE(FP.CloseReceipt(TCurrency::FromDouble(4.59), TCurrency::FromDouble(5), TCurrency(), 0));

    EXPECT_EQ(Total(0), TCurrency::FromDouble(2.46));
    EXPECT_EQ(Total(1), TCurrency::FromDouble(2.13));
    EXPECT_EQ(Total(2), TCurrency());
    IZelkFPReceipt receipt;
    ASSERT_TRUE(FP.ReadLastReceipt(receipt));
    ASSERT_EQ(receipt.ItemsCount(), 2);
    EXPECT_EQ(receipt.Items[0].Name, QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(receipt.Items[0].Quantity, 2);
    EXPECT_EQ(receipt.Items[0].Price, TCurrency::FromDouble(1.23));
    EXPECT_EQ(receipt.Items[1].Name, QStringLiteral("Mąka wrocławska"));
    EXPECT_EQ(receipt.Total, TCurrency::FromDouble(4.59));
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_FALSE(status.FiscalPartOfReceiptIsOpen());

    // A daily report zeroes the totals and is the last fiscal record.
    Model().LastRecordDate = Today() - 3;
    // With the last record moved three days back, finding today's date afterwards proves that the
    // report itself set it.
    ASSERT_TRUE(FP.DailyReportEx(Today()));
    EXPECT_EQ(Total(0), TCurrency());
    EXPECT_EQ(FP.LastRecordDate(), Today());
    EXPECT_EQ(Model().DailyReports(), 1);
}

TEST_F(ZelkModelTest, SalesOutsideTheRulesAreRefusedWithAMessage)
{
    const struct
    {
        const char* Name;
        std::function<bool(ZelkModelTest&)> Call;
        // Zero means that the refusal carries no native error and its text is in LastErrorMessage.
        // Otherwise the text is the native one, which ends with the number in brackets.
        int NativeError;
        const char* Message; // LastErrorMessage, or LastNativeErrorMessage with a native error
    } cases[] = {
        { "item outside a receipt", [](ZelkModelTest& t) { return t.Sell(QStringLiteral("x"), "A", 1, 1); }, 0,
            "ReceiptItem: no receipt is open." },
        { "close without a receipt",
            [](ZelkModelTest& t) { return t.FP.CloseReceipt(TCurrency(), TCurrency(), TCurrency(), 0); }, 0,
            "CloseReceipt: no receipt is open." },
        { "abort without a receipt", [](ZelkModelTest& t) { return t.FP.AbortReceipt(); }, 0,
            "AbortReceipt: no receipt is open." },
        { "a second receipt",
            [](ZelkModelTest& t) {
                t.FP.OpenReceipt();
                return t.FP.OpenReceipt();
            },
            1002, "Paragon jest już rozpoczęty (1002)" },
        { "an unknown tax rate",
            [](ZelkModelTest& t) {
                // The receipt is opened first so that the refusal is about the rate and not about
                // a missing receipt.
                t.FP.OpenReceipt();
                return t.Sell(QStringLiteral("x"), "H", 1, 1);
            },
            0, "ReceiptItem: the device has no tax rate \"H\"." },
        { "sales of an earlier day",
            [](ZelkModelTest& t) {
                // An unreported sale and a last record from yesterday together make the daily
                // report overdue, which blocks a new receipt.
                t.Model().SaleTotals[0] = TCurrency::FromDouble(1);
                t.Model().LastRecordDate = Today() - 1;
                return t.FP.OpenReceipt();
            },
            1116, "Wykonaj zaległy raport dobowy (1116)" },
        { "no printout to finalize", [](ZelkModelTest& t) { return t.FP.FinalizeReceipt(0); }, 0,
            "FinalizeReceipt: no printout is open." },
    };
    for (const auto& c : cases) {
        // Rows leave receipts open and totals changed, so each starts from a new model; without it
        // the second row to open a receipt would get error 1002.
        Model() = TZelkDeviceModel();
        EXPECT_FALSE(c.Call(*this)) << c.Name;
        EXPECT_EQ(FP.LastError(), 1) << c.Name;
        EXPECT_EQ(FP.LastNativeError(), c.NativeError) << c.Name;
        EXPECT_EQ(c.NativeError ? FP.LastNativeErrorMessage() : FP.LastErrorMessage(), QString::fromUtf8(c.Message))
            << c.Name;
    }
}

TEST_F(ZelkModelTest, OptionsReadBackWhatWasWritten)
{
    IZelkFPOption option;
    option.Index = 39;
    option.Value = QStringLiteral("3");
    ASSERT_TRUE(FP.WriteOption(option));
    IZelkFPOption read;
    ASSERT_TRUE(FP.ReadOption(39, read));
    EXPECT_EQ(read.Value.toString(), QStringLiteral("3"));

    IZelkFPOptions options;
    for (const int number : { 91, 92 }) {
        IZelkFPOption& entry = options.Items(options.Add());
        entry.Index = number;
        entry.Value = 2;
    }
    ASSERT_TRUE(FP.WriteOptions(options));
    IZelkFPOptions all;
    ASSERT_TRUE(FP.ReadOptions(all));
    // ReadOptions returns the device's whole set, not just the two written, so the loop below
    // picks out 91 and 92.
    EXPECT_EQ(all.Count(), 23);
    QStringList pages;
    for (int index = 0; index < all.Count(); ++index)
        if (all.Items(index).Index >= 91 && all.Items(index).Index <= 92)
            pages << QStringLiteral("%1=%2").arg(all.Items(index).Index).arg(all.Items(index).Value.toString());
    EXPECT_EQ(pages, QStringList({ QStringLiteral("91=2"), QStringLiteral("92=2") }));
    ASSERT_TRUE(FP.SetDefaultCodePages());
    ASSERT_TRUE(FP.ReadOption(92, read));
    EXPECT_EQ(read.Value.toInt(), 0);

    // A write naming an option the device lacks changes nothing.
    options.Items(0).Value = 5;
    // Entry 0 now asks for 91=5, which is valid, while entry 1 names a missing option. Option 91
    // must still read 0, the value left by SetDefaultCodePages, so the list is not applied
    // halfway.
    options.Items(1).Index = 96;
    EXPECT_FALSE(FP.WriteOptions(options));
    ASSERT_TRUE(FP.ReadOption(91, read));
    EXPECT_EQ(read.Value.toInt(), 0);
    EXPECT_FALSE(FP.ReadOption(96, read));
    EXPECT_EQ(FP.LastErrorMessage(), QStringLiteral("ReadOption: the device has no option 96."));
    EXPECT_EQ(Script().Journal().last().Call, QStringLiteral("ReadOption(Index=96)"));
}

TEST_F(ZelkModelTest, ScriptsForceErrorsOnAChosenCallAndOfflineReads)
{
    // Queued answers are used up in order, one for each call of the member. The first item goes to
    // the model, the second is refused with 1116, and the third finds the queue empty and goes to
    // the model again. Items a and c remain, so two are open.
    Script().QueueModelled(QStringLiteral("ReceiptItem"));
    Script().Queue(QStringLiteral("ReceiptItem"), TScriptedZelkDevice::Refusal(1116, QStringLiteral("Raport")));
    ASSERT_TRUE(FP.OpenReceipt());
    EXPECT_TRUE(Sell(QStringLiteral("a"), "A", 1, 1));
    EXPECT_FALSE(Sell(QStringLiteral("b"), "A", 1, 1));
    EXPECT_EQ(FP.LastNativeErrorMessage(), QStringLiteral("Raport (1116)"));
    EXPECT_TRUE(Sell(QStringLiteral("c"), "A", 1, 1));
    EXPECT_EQ(Model().OpenItems().size(), 2);

    Model().OfflineReads = 1;
    IZelkFPDeviceStatus status;
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(status.IsOffline());
    // The status is cleared so that the second read cannot pass or fail on a value kept from the
    // first. OfflineReads was 1, so only one read reports offline.
    status = IZelkFPDeviceStatus();
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_FALSE(status.IsOffline());

    Model().ClockOffsetMs = -3600 * 1000;
    TDateTime clock = 0;
    ASSERT_TRUE(FP.ReadClock(clock));
    // Both times are in days, so the difference times 24 is in hours: a clock 3600 seconds behind
    // gives 1.0. The tolerance of 0.01 hour allows 36 seconds between the two readings.
    EXPECT_NEAR((Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()) - clock) * 24, 1.0, 0.01);
    // The name is matched regardless of case, and the refused call counts as well: a, b and c make
    // 3.
    EXPECT_EQ(Script().CallCount(QStringLiteral("receiptitem")), 3);
}

TEST_F(ZelkModelTest, PrintoutsReportsCashAndCashiersOutsideTheRulesAreRefused)
{
    // Rows that use this helper capture it by reference, which works because the table does not
    // outlive it.
    const auto openPrintout = [](ZelkModelTest& t) { return t.FP.OpenNonFiscalPrintout(200, 0); };
    const struct
    {
        const char* Name;
        std::function<bool(ZelkModelTest&)> Call;
        int NativeError;
        const char* Message; // LastErrorMessage, or LastNativeErrorMessage with a native error
    } cases[] = {
        { "an item without a printout",
            [](ZelkModelTest& t) { return t.FP.NonFiscalPrintoutItemEx(200, 0, 0, IZelkFPVariantList()); }, 0,
            "NonFiscalPrintoutItemEx: printout 200 is not open." },
        { "an item of another printout",
            [&](ZelkModelTest& t) {
                openPrintout(t);
                return t.FP.NonFiscalPrintoutItemEx(22, 0, 0, IZelkFPVariantList());
            },
            0, "NonFiscalPrintoutItemEx: printout 22 is not open." },
        { "a receipt inside a printout",
            [&](ZelkModelTest& t) {
                openPrintout(t);
                return t.FP.OpenReceipt();
            },
            1002, "Paragon jest już rozpoczęty (1002)" },
        { "a report inside a receipt",
            [](ZelkModelTest& t) {
                t.FP.OpenReceipt();
                return t.FP.PeriodicalReportByNo(1, 10, zfprtFull);
            },
            1002, "Paragon jest już rozpoczęty (1002)" },
        { "a report of a range backwards",
            [](ZelkModelTest& t) { return t.FP.PeriodicalReport(Today(), Today() - 1, zfprtFull); }, 4, nullptr },
        { "a list of flags and lines out of step",
            [](ZelkModelTest& t) {
                // A text stands where the list should have a flag, and the whole call is refused
                // with native error 4.
                IZelkFPVariantList lines;
                lines.Add(QStringLiteral("text first"));
                return t.FP.NonFiscalPrintout200(lines, true, true, QString(), QString(), QString(), nullptr);
            },
            4, nullptr },
        { "more cash out than the drawer holds",
            [](ZelkModelTest& t) { return t.FP.CashPaid(TCurrency::FromDouble(0.01), zfpctPaidOut); }, 0,
            "CashPaid: the drawer holds 0.0000 only." },
        { "euro out of the zloty drawer",
            [](ZelkModelTest& t) {
                // Five zloty are paid in first, so the refusal shows that the euro drawer is
                // checked on its own and still holds nothing.
                t.FP.CashPaid(TCurrency::FromDouble(5), zfpctPaidIn);
                return t.FP.CashPaid(TCurrency::FromDouble(5), zfpctEURPaidOut);
            },
            0, "CashPaid: the drawer holds 0.0000 only." },
        { "a change of cashier without one",
            [](ZelkModelTest& t) { return t.FP.ChangeLoginInfo(QStringLiteral("x"), QStringLiteral("1")); }, 0,
            "ChangeLoginInfo: no cashier is logged in." },
        { "a database item without a check",
            [](ZelkModelTest& t) { return t.FP.DatabaseCheckItem(QStringLiteral("x"), QStringLiteral("A")); }, 0,
            "DatabaseCheckItem: no database check is open." },
        { "a rejected document that is not there", [](ZelkModelTest& t) { return t.FP.RemoveRejectedEDocument(5); },
            1524, nullptr },
    };
    for (const auto& c : cases) {
        Model() = TZelkDeviceModel();
        EXPECT_FALSE(c.Call(*this)) << c.Name;
        EXPECT_EQ(FP.LastError(), 1) << c.Name;
        EXPECT_EQ(FP.LastNativeError(), c.NativeError) << c.Name;
        // Rows with a null message are checked by their error codes alone.
        if (c.Message)
            EXPECT_EQ(c.NativeError ? FP.LastNativeErrorMessage() : FP.LastErrorMessage(), QString::fromUtf8(c.Message))
                << c.Name;
    }
}

TEST_F(ZelkModelTest, TheDrawersCashiersDatabaseAndEDocumentsKeepTheirState)
{
    // A closed sale is cash in the zloty drawer, read with the totals.
    ASSERT_TRUE(FP.OpenReceipt());
    ASSERT_TRUE(Sell(QStringLiteral("Mąka"), "A", 2.5, 2));
    ASSERT_TRUE(FP.CloseReceipt(TCurrency::FromDouble(5), TCurrency::FromDouble(5), TCurrency(), zfpdtPercentage));
    ASSERT_TRUE(FP.CashPaid(TCurrency::FromDouble(1.5), zfpctEURPaidIn));
    IZelkPrnInfo zloty;
    ASSERT_TRUE(FP.ReadPrinterInfo(zloty, zfpitPrnInfo));
    // The count is asserted because Items(7), the last entry, is read next; it holds the cash
    // level, here 2 x 2.50 = 5.
    ASSERT_EQ(zloty.Totals.Count(), 8);
    EXPECT_EQ(zloty.Totals.Items(7).AmountType, zfpatCash);
    EXPECT_EQ(zloty.Totals.Items(7).Value, TCurrency::FromDouble(5));
    IZelkPrnInfo euro;
    ASSERT_TRUE(FP.ReadPrinterInfo(euro, zfpitPrnInfoEUR));
    EXPECT_EQ(euro.Totals.Items(7).Value, TCurrency::FromDouble(1.5));
    // Forms other than cash move nothing; cash in euro goes to its drawer.
    IZelkFPCashPaid card;
    card.Amount = 7;
    card.AmountType = zfpatCard;
    EXPECT_TRUE(FP.CashPaidEx(zfpctPaidIn, card));
    IZelkFPCashPaid cashInEuro;
    cashInEuro.Amount = 2;
    cashInEuro.AmountType = zfpatCashInEUR;
    EXPECT_TRUE(FP.CashPaidEx(zfpctPaidIn, cashInEuro));
    // The card's 7 leaves the zloty drawer at 5, while the euro drawer gets 1.50 + 2 = 3.50.
    EXPECT_EQ(Model().CashInHand, TCurrency::FromDouble(5));
    EXPECT_EQ(Model().CashInHandEUR, TCurrency::FromDouble(3.5));

    // The name sold in A may not be sold in B; a rate not in use sells
    // nothing.
    bool canBeSold = true;
    // The call succeeds even when the answer is no; the answer comes back in canBeSold. It starts
    // as true, so the false expected below must have been written by the call.
    ASSERT_TRUE(FP.CheckSalePossibility(QStringLiteral("Mąka"), QStringLiteral("B"), canBeSold));
    EXPECT_FALSE(canBeSold);
    ASSERT_TRUE(FP.CheckSalePossibility(QStringLiteral("Cukier"), QStringLiteral("B"), canBeSold));
    EXPECT_TRUE(canBeSold);
    ASSERT_TRUE(FP.CheckSalePossibility(QStringLiteral("Cukier"), QStringLiteral("F"), canBeSold));
    EXPECT_FALSE(canBeSold);

    // A changed cashier is put back, then logged out.
    ASSERT_TRUE(FP.CashierLogIn(QStringLiteral("Jan"), QStringLiteral("1")));
    ASSERT_TRUE(FP.ChangeLoginInfo(QStringLiteral("Anna"), QStringLiteral("1")));
    EXPECT_EQ(Model().LoggedCashier, QStringLiteral("Anna"));
    ASSERT_TRUE(FP.RestoreLoginInfo());
    EXPECT_EQ(Model().LoggedCashier, QStringLiteral("Jan"));
    ASSERT_TRUE(FP.CashierLogOut());
    EXPECT_FALSE(FP.CashierLogOut());

    // E-documents by state; the states 4 to 6 gather several.
    Model().EDocuments = { { 11, zfpdsPendingNotPrinted }, { 12, zfpdsPendingAndPrinted },
        { 13, zfpdsRejectedNotPrinted }, { 14, zfpdsRejectedAndPrinted } };
    // The index is the state, so zfpdsAny must stay within these seven entries. States 0 to 3
    // match one document each, 4 and 5 match two, and the last matches all four.
    const int counts[] = { 1, 1, 1, 1, 2, 2, 4 };
    for (int state = 0; state <= zfpdsAny; ++state) {
        int count = -1;
        ASSERT_TRUE(FP.ReadEDocumentCount(zfprpHUBMF, state, count));
        EXPECT_EQ(count, counts[state]) << state;
    }
    IZelkFPVariantList rejected;
    ASSERT_TRUE(FP.ReadEDocumentList(zfprpHUBMF, zfpdsRejected, rejected));
    EXPECT_EQ(rejected.ToVariant(), QVariantList({ qint64(13), qint64(14) }));
    // Document 11 exists but is pending, so it cannot be removed this way. Only 13 goes, which
    // leaves three.
    EXPECT_FALSE(FP.RemoveRejectedEDocument(11));
    EXPECT_TRUE(FP.RemoveRejectedEDocument(13));
    EXPECT_EQ(Model().EDocuments.size(), 3);
}

TEST_F(ZelkModelTest, AGraphicSlotKeepsTheCRCOfTheFileWrittenIntoIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bitmap = QDir(folder.path()).filePath(QStringLiteral("a.bmp"));
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two letters at the start are enough for the model to take the file as a bitmap; the 100
    // bytes after them are mere filler and no valid image.
    file.write(QByteArray("BM") + QByteArray(100, '\x11'));
    file.close();
    const std::optional<QString> crc = TZelkDeviceModel::BitmapFileCRC(bitmap);
    ASSERT_TRUE(crc.has_value());
    EXPECT_EQ(crc->size(), 4);
    EXPECT_EQ(*crc, crc->toUpper());

    QString read;
    ASSERT_TRUE(FP.ReadBitmapCRC(btPrintout, 4, read));
    // An empty slot is read without an error and gives four zeros, the same text that deleting the
    // graphic brings back later.
    EXPECT_EQ(read, QStringLiteral("0000"));
    ASSERT_TRUE(FP.CalculateBitmapCRC(QStringLiteral("ZELK"), bitmap, read));
    EXPECT_EQ(read, *crc);
    ASSERT_TRUE(FP.WriteBitmap(btPrintout, 4, 0, bitmap));
    ASSERT_TRUE(FP.ReadBitmapCRC(btPrintout, 4, read));
    EXPECT_EQ(read, *crc);
    IZelkFPVariantList slots;
    ASSERT_TRUE(FP.ReadPrintoutGraphicList(slots));
    EXPECT_EQ(slots.ToVariant(), QVariantList({ 4 }));
    ASSERT_TRUE(FP.DeleteBitmap(btPrintout, 4));
    ASSERT_TRUE(FP.ReadBitmapCRC(btPrintout, 4, read));
    EXPECT_EQ(read, QStringLiteral("0000"));

    // No file, not a bitmap, or more than the graphic memory: no CRC.
    EXPECT_FALSE(FP.CalculateBitmapCRC(QStringLiteral("ZELK"), bitmap + QStringLiteral(".none"), read));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("PNG"));
    file.close();
    EXPECT_FALSE(FP.WriteBitmap(btPrintout, 5, 0, bitmap));
    // WriteOnly truncates the file, so the earlier content is gone. The new one has a valid start
    // but is two bytes longer than GraphicMemoryBytes, so size alone rules it out.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("BM") + QByteArray(TZelkDeviceModel::GraphicMemoryBytes, '\0'));
    file.close();
    EXPECT_FALSE(TZelkDeviceModel::BitmapFileCRC(bitmap).has_value());
    // Slot 12 makes the read fail, unlike the empty slot 4, which read as zeros.
    EXPECT_FALSE(FP.ReadBitmapCRC(btPrintout, 12, read));
}
