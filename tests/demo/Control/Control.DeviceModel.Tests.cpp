#include "Common.Conversions.h"
#include "Control.ScriptedDevice.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Device.Session.h"
#include "PrinterEmulatorFixture.h"

#include <QDate>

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
        FP.Session().SetTimings(timings);
        FP.SetPortConfigString(
            QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                .arg(Printer.Listen()));
        FP.SetActive(true);
        ASSERT_TRUE(FP.Active());
    }

    TScriptedZelkDevice& Script() { return static_cast<TScriptedZelkDevice&>(FP.Device()); }
    TZelkDeviceModel& Model() { return Script().Model(); }

    bool Sell(const QString& name, const char* ptu, double price, double quantity)
    {
        return FP.ReceiptItem(name, QLatin1String(ptu), TCurrency::FromDouble(price), quantity, QStringLiteral("szt"),
            TCurrency::FromDouble(price * quantity));
    }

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
    ASSERT_TRUE(Sell(QStringLiteral("Mąka wrocławska"), "b", 2.13, 1));
    IZelkFPDeviceStatus status;
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(status.FiscalPartOfReceiptIsOpen());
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
                t.FP.OpenReceipt();
                return t.Sell(QStringLiteral("x"), "H", 1, 1);
            },
            0, "ReceiptItem: the device has no tax rate \"H\"." },
        { "sales of an earlier day",
            [](ZelkModelTest& t) {
                t.Model().SaleTotals[0] = TCurrency::FromDouble(1);
                t.Model().LastRecordDate = Today() - 1;
                return t.FP.OpenReceipt();
            },
            1116, "Wykonaj zaległy raport dobowy (1116)" },
        { "no printout to finalize", [](ZelkModelTest& t) { return t.FP.FinalizeReceipt(0); }, 0,
            "FinalizeReceipt: no printout is open." },
    };
    for (const auto& c : cases) {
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
    status = IZelkFPDeviceStatus();
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_FALSE(status.IsOffline());

    Model().ClockOffsetMs = -3600 * 1000;
    TDateTime clock = 0;
    ASSERT_TRUE(FP.ReadClock(clock));
    EXPECT_NEAR((Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()) - clock) * 24, 1.0, 0.01);
    EXPECT_EQ(Script().CallCount(QStringLiteral("receiptitem")), 3);
}
