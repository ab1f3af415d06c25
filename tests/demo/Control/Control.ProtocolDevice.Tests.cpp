/*
 * Runs the control's public members against an emulated printer and compares three things: the
 * frames that went out, the values that came back and the error state left behind. A test seeds
 * the printer's stores or scripts its model, notes the request count with Mark(), makes the calls
 * and then looks at what arrived since. Most calls sit in tables of lambdas that shared helpers
 * run in order on one link, so a row may depend on what the rows before it left in the printer.
 * Two tests at ProtocolMemberTable need no printer and instead hold the member table against the
 * control's source text and the README.
 */
#include "Common.Conversions.h"
#include "Control.Enumerations.h"
#include "Control.Objects.h"
#include "FiscalMemoryStore.h"
#include "Protocol.Commands.Animation.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.ECopy.h"
#include "Protocol.Commands.Events.h"
#include "Protocol.Commands.FiscalMemory.h"
#include "Protocol.Commands.Graphic.h"
#include "Protocol.Commands.Header.h"
#include "Protocol.Commands.JPK.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Errors.h"
#include "ProtocolDeviceTestSupport.h"
#include "TestFiles.h"
#include "TestWait.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

using TMemberCall = std::function<bool(TOpenControl&)>;

// A member, what it sends and what it must read back.
struct TFrameCase
{
    // The name goes into the scoped trace, so a failure inside the shared loop points at its row.
    // It is a label and need not be unique or equal the member's name: one table has two rows
    // called ReceiptItem.
    const char* Name;
    // Returns the member's own success flag. The lambdas often capture the test's locals by
    // reference, to fill out-values that are checked after the table has run, so a case must not
    // outlive the test body that built it.
    TMemberCall Call;
    // The complete list in sending order. A member that sends several commands has several
    // entries, and an empty list states that the call succeeds without sending a frame, as for
    // restoring a login that was not changed.
    QList<QByteArray> Frames;
};

// Lets amounts be written as plain decimals. Both sides of a check then go through TCurrency, so
// amounts are compared as currency values and not as raw doubles.
TCurrency Money(double amount)
{
    return TCurrency::FromDouble(amount);
}

// Builds the list in the order of the strings, one item for each; an empty string list gives an
// empty variant list. Printout lines and footers take their texts in this form.
IZelkFPVariantList Texts(const QStringList& texts)
{
    IZelkFPVariantList list;
    for (const QString& text : texts)
        list.Add(text);
    return list;
}

// Leaving out the time means midnight. The value uses the control's own date encoding, so
// Moment(2025, 3, 15, 13, 45, 7) handed to ProgramClock must come out as the frame
// 25;03;15;13;45;07$c.
TDateTime Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Goes through a QDateTime without a time zone argument, which Qt takes as local time.
    // Expected values elsewhere use the same conversion functions, so both sides of a comparison
    // share one encoding.
    return Common::Conversions::EncodeDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

// Adds the assertions shared by the tests: a successful call with its frames, a refusal by the
// printer, and a call turned down before anything is sent. They use EXPECT checks, so one bad row
// does not hide the results of the rows after it. MemoryMembersTest builds on the same helpers.
class ProtocolMembersTest : public ProtocolDeviceTest
{
protected:
    // Each member in turn: it succeeds and sends exactly its frames.
    void ExpectFrames(const QList<TFrameCase>& cases)
    {
        // The rows run on one link and one printer state, top to bottom. Tables rely on this, for
        // instance to open a receipt in the first row and add items in the next, so reordering
        // rows can change what later ones send.
        for (const TFrameCase& row : cases) {
            SCOPED_TRACE(row.Name);
            // A fresh mark for each row keeps the frames of earlier rows out of this row's
            // comparison.
            const size_t mark = Mark();
            // The control's message is printed on failure, because the bare false would not tell a
            // refusal by the printer from a rejected argument or a lost link.
            EXPECT_TRUE(row.Call(FP)) << FP.LastErrorMessage().toStdString();
            // Compares whole lists, so a missing, additional or reordered frame fails as surely as
            // a wrong one.
            EXPECT_EQ(FramesSince(mark), row.Frames);
        }
    }

    // The member fails with the printer's refusal: LastError 1 and the
    // printer's error number and text.
    void ExpectRefusal(const TMemberCall& call, int nativeError, const QString& text)
    {
        // The call must fail first, since the error state read below belongs to the last call
        // made. No other member that could reset it may be put between this line and the checks.
        EXPECT_FALSE(call(FP));
        EXPECT_EQ(FP.LastError(), 1);
        EXPECT_EQ(FP.LastNativeError(), nativeError);
        // The native message is the printer's text followed by its number in brackets. With text
        // "Za mało gotówki w kasie" and number 1140 the control must report "Za mało gotówki w
        // kasie (1140)".
        EXPECT_EQ(FP.LastNativeErrorMessage(), text + QStringLiteral(" (%1)").arg(nativeError));
        // The general message is checked for the number alone, which leaves the wording around it
        // free to change without breaking every refusal test.
        EXPECT_TRUE(FP.LastErrorMessage().contains(QString::number(nativeError)))
            << FP.LastErrorMessage().toStdString();
    }

    // Each member in turn fails as one the protocol has no command for:
    // LastError 1, the not-available text, nothing sent.
    void ExpectNotAvailable(const QList<std::pair<const char*, TMemberCall>>& calls)
    {
        // Each entry is a label and a call; the label only serves the trace. All calls run even
        // when one fails, since the checks in the loop are EXPECTs.
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            // The mark here is compared with the raw request count further down. The command that
            // sets the query-results mode goes out on a link's first call, so where that might
            // happen inside the loop a test makes a successful call beforehand.
            const size_t mark = Mark();
            EXPECT_FALSE(call(FP));
            EXPECT_EQ(FP.LastError(), 1);
            // Taken from the device class and not spelled out, so the wording has one source. The
            // test of members without a command pins the literal text.
            EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
            // Counts all requests and not just frames, so a status byte sent on the way to the
            // failure would be noticed as well.
            EXPECT_EQ(Printer.Requests().size(), mark);
        }
    }

    // Leaves the printer in a transaction with one line at rate A: 2 pieces at 2.50, together
    // 5.00. Tests use that state to provoke refusals or add more lines, and their closing totals
    // build on the 5.00. A test that goes on to other work must close or abort the receipt itself.
    void OpenSale()
    {
        // A failing ASSERT returns from this helper but not from the test that called it. The test
        // then runs on without an open sale, so its later failures may only be consequences of
        // this one.
        ASSERT_TRUE(FP.OpenReceipt()) << FP.LastErrorMessage().toStdString();
        ASSERT_TRUE(FP.ReceiptItem(
            QStringLiteral("Chleb"), QStringLiteral("A"), Money(2.50), 2, QStringLiteral("szt"), Money(5.00)))
            << FP.LastErrorMessage().toStdString();
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The link and the error-handling mode

TEST_F(ProtocolMembersTest, TheQueryResultsModeIsSetOnTheFirstCallOfEachLink)
{
    // Counts over everything the emulator has received in this test, across links, which is why
    // the figure after reopening is 2 and not 1. The comparison yields a bool that adds 0 or 1,
    // and testing the kind first keeps bytes outside frames from matching.
    const auto modeCommands = [this] {
        int count = 0;
        for (const TEmulatorRequest& request : Printer.Requests())
            count += request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == "1#e";
        return count;
    };
    // Two calls on the same link: the first has to bring the mode command along, the second must
    // not repeat it.
    EXPECT_TRUE(FP.Feed(1));
    EXPECT_TRUE(FP.Feed(2));
    EXPECT_EQ(modeCommands(), 1);
    // Shows that the printer took the command, and not merely that it was sent.
    EXPECT_EQ(Model.ErrorMode(), 1);
    // Closing and opening gives a new link. The mode has to be told again there, because the
    // control cannot know what state the printer it now talks to is in.
    FP.SetActive(false);
    FP.SetActive(true);
    ASSERT_TRUE(FP.Active());
    EXPECT_TRUE(FP.Feed(3));
    EXPECT_EQ(modeCommands(), 2);
}

// ---------------------------------------------------------------------------
// Basic

TEST_F(ProtocolMembersTest, BasicMembersSendTheCommandsOfTheirOperations)
{
    ExpectFrames({
        { "Feed", [](TOpenControl& fp) { return fp.Feed(10); }, { "10#l" } },
        { "FeedEx", [](TOpenControl& fp) { return fp.FeedEx(10, true); }, { "10;1#l" } },
        { "DisplayTextEx operator",
            [](TOpenControl& fp) {
                // The operator display has its own frame, with a byte FF between the command and
                // the text. The Polish letters go through Device(), which gives the bytes the
                // printer is expected to receive.
                return fp.DisplayTextEx(zfpdinOperator, QStringLiteral("Wyświetlacz obsługi"), 1, false);
            },
            { "5$d\xFF" + Device(QStringLiteral("Wyświetlacz obsługi")) } },
        { "DisplayTextEx customer line 2",
            [](TOpenControl& fp) { return fp.DisplayTextEx(zfpdinCustomer, QStringLiteral("Linia 2"), 2, false); },
            { "102$dLinia 2" } },
    });
    // The beeper's command is one raw byte.
    const qsizetype before = Printer.Received().size();
    // A beep leaves no frame for FramesSince to find, so the test notes the number of received
    // bytes beforehand and looks at the raw stream.
    EXPECT_TRUE(FP.Beep());
    // The emulator reads the link on its own schedule, so comparing straight after Beep could look
    // before the byte is there. The wait ends once one more byte than before has arrived.
    ASSERT_TRUE(Printer.WaitForReceived(before + 1));
    // Takes everything after the noted position, so further bytes that have arrived by then would
    // fail the check too.
    EXPECT_EQ(Printer.Received().mid(before), QByteArray("\x07"));
}

// ---------------------------------------------------------------------------
// Status and device information

TEST_F(ProtocolMembersTest, InformationMembersReadTheirRequests)
{
    // Declared outside the table because the lambdas fill them by reference. Three ReadPrinterInfo
    // rows share one object, as this test checks what is asked and leaves the values to the next
    // one.
    IZelkPrnInfo info;
    IZelkFPProducerOptions producer;
    IZelkFPAmounts amounts;
    IZelkFPConnectedDisplays displays;
    // The argument 32764 of the third ReadPrinterInfo row has bits 2 to 14 set, thirteen in all,
    // and the row expects thirteen requests. Their order is part of the check: 20$i comes after
    // 4$i, and 50$i closes the list. The EUR and receipt kinds each cost a single request of
    // another form.
    ExpectFrames({
        { "ReadClock",
            [](TOpenControl& fp) {
                TDateTime clock = 0;
                return fp.ReadClock(clock);
            },
            { "#c" } },
        { "ReadVersion",
            [](TOpenControl& fp) {
                QString device, version;
                return fp.ReadVersion(device, version);
            },
            { "#v" } },
        { "ReadVersionEx genuine",
            [](TOpenControl& fp) {
                QString device, version;
                // The genuine version has a request of its own, 1$v, while ReadVersion sends #v.
                // The next test shows that the two can give different names.
                return fp.ReadVersionEx(zfpvtGenuine, device, version);
            },
            { "1$v" } },
        { "RefreshPrinterInfo", [](TOpenControl& fp) { return fp.RefreshPrinterInfo(); }, { "#u" } },
        { "ReadPrinterInfo EUR", [&info](TOpenControl& fp) { return fp.ReadPrinterInfo(info, zfpitPrnInfoEUR); },
            { "99#s" } },
        { "ReadPrinterInfo receipt", [&info](TOpenControl& fp) { return fp.ReadPrinterInfo(info, zfpitReceiptInfo); },
            { "22#s" } },
        { "ReadPrinterInfo all", [&info](TOpenControl& fp) { return fp.ReadPrinterInfo(info, 32764); },
            { "0$i", "1$i", "2$i", "3$i", "4$i", "20$i", "5$i", "6$i", "7$i", "8$i", "10$i", "11$i", "50$i" } },
        { "ReadProducerOptions", [&producer](TOpenControl& fp) { return fp.ReadProducerOptions(producer); },
            { "51$i" } },
        { "ReadDocumentInfo",
            [](TOpenControl& fp) {
                int number = 0;
                bool zero = false;
                return fp.ReadDocumentInfo(number, zero);
            },
            { "50#s" } },
        { "ReadTransactionInfo",
            [&amounts](TOpenControl& fp) {
                int state = 0;
                // Sends the same request as the receipt part of ReadPrinterInfo, 22#s; what
                // differs is which fields of the answer the member hands out.
                return fp.ReadTransactionInfo(zfparGrossAmounts, state, amounts);
            },
            { "22#s" } },
        { "ReadServiceBlockadeData",
            [](TOpenControl& fp) {
                TDateTime date = 0;
                QString phone;
                return fp.ReadServiceBlockadeData(date, phone);
            },
            { "12^t" } },
        { "ReadDisplayConnections",
            [&displays](TOpenControl& fp) { return fp.ReadDisplayConnections(zfpdcUSBAndEthernetDisplays, displays); },
            { "1?D" } },
    });
    // The status bytes travel outside frames.
    const size_t mark = Mark();
    // These three members are kept out of the table because they send single bytes and not frames,
    // which ExpectFrames would see as an empty list.
    IZelkFPDeviceStatus status;
    bool onLine = false, paperOut = true, error = true;
    EXPECT_TRUE(FP.Refresh());
    EXPECT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(FP.ReadDLEStatus(onLine, paperOut, error));
    // Makes sure none of the three falls back on a framed request; the bytes themselves are
    // collected from the raw requests below.
    EXPECT_TRUE(FramesSince(mark).isEmpty());
    QByteArray queries;
    // A copy of the request list, so that the loop works on a fixed list even though the emulator
    // keeps running.
    const auto requests = Printer.Requests();
    for (size_t index = mark; index < requests.size(); ++index)
        queries += requests.at(index).Raw;
    // Three calls, three bytes, in the order of the calls. A second query by one of them or a
    // changed order would show as a different string.
    EXPECT_EQ(queries, QByteArray("\x05\x1A\x10"));
}

TEST_F(ProtocolMembersTest, InformationOutValuesAreThePrintersAnswers)
{
    // The stores are seeded with values that differ from the defaults where it matters, so that an
    // out-value can only be right if it was read from the printer.
    Store.SetVersion("KESTRO ONLINE", "3.14");
    // Totals are kept per rate index in hundredths: 1230 at index 0 has to come back as 12.30 for
    // rate A, and 100 at index 1 as 1.00 for rate B.
    Store.SetSaleTotal(0, 1230);
    Store.SetSaleTotal(1, 100);
    // Two hours in milliseconds, 7 200 000. With the printer's clock that far ahead, a ReadClock
    // that returned the computer's time would miss the two-minute tolerance used below.
    Store.SetClockOffsetMs(2 * 3600 * 1000);
    Store.SetPharmacy(true);
    Store.SetLockDate(QDate(2031, 7, 9), "HASLO", "600 100 200");

    QString device, version;
    ASSERT_TRUE(FP.ReadVersion(device, version));
    EXPECT_EQ(device, QStringLiteral("KESTRO ONLINE"));
    EXPECT_EQ(version, QStringLiteral("3.14"));
    // The genuine name and version do not follow what SetVersion stored, so these two expectations
    // show that the version type really selects another request. The same variables are then
    // overwritten by the read of the user's name.
    ASSERT_TRUE(FP.ReadVersionEx(zfpvtGenuine, device, version));
    EXPECT_EQ(device, QStringLiteral("KESTRO ONLINE 80"));
    EXPECT_EQ(version, QStringLiteral("2.00"));
    ASSERT_TRUE(FP.ReadVersionEx(zfpvtSetByUser, device, version));
    EXPECT_EQ(device, QStringLiteral("KESTRO ONLINE"));

    TDateTime clock = 0;
    ASSERT_TRUE(FP.ReadClock(clock));
    // Taken after the read, so the printer's clock may have moved on a little since it answered;
    // the tolerance below allows for that as well.
    const TDateTime expected = Common::Conversions::EncodeDateTime(Store.Clock());
    // The encoded moments count in days, hence the factor 24 * 60. Dropping the seconds can cost
    // almost a minute, and the limit of 2 leaves room for the time between the two readings.
    EXPECT_LT(std::abs(clock - expected) * 24 * 60, 2.0); // minutes; the answer has no seconds

    // This read fills the values that the property-like getters below return, so it has to come
    // before them.
    ASSERT_TRUE(FP.RefreshPrinterInfo());
    EXPECT_TRUE(FP.PrinterIsFiscal());
    EXPECT_FALSE(FP.ReceiptIsOpen());
    // The store reports seven rates, A to G. Rates at index 4 and 5 show the two special values,
    // so a caller must not take a negative number for a percentage.
    EXPECT_EQ(FP.IRPrnTaxRatesUsed(), 7);
    EXPECT_EQ(FP.IRPrnTaxRates(0), 23);
    EXPECT_EQ(FP.IRPrnTaxRates(1), 8);
    EXPECT_EQ(FP.IRPrnTaxRates(4), -2); // exempt
    EXPECT_EQ(FP.IRPrnTaxRates(5), -1); // not used
    EXPECT_EQ(FP.IRPrnSaleTotals(0), Money(12.30));
    EXPECT_EQ(FP.IRPrnSaleTotals(1), Money(1.00));
    // A rate without sales reads as zero, not as a missing value.
    EXPECT_EQ(FP.IRPrnSaleTotals(2), Money(0));
    EXPECT_EQ(FP.LastRecordDate(), Common::Conversions::EncodeDate(QDate::currentDate()));
    // No answer of this read gives the tax number.
    EXPECT_EQ(FP.PrinterIDNo(), QString());

    IZelkPrnInfo totals;
    ASSERT_TRUE(FP.ReadPrinterInfo(totals, zfpitPrnInfo));
    // An ASSERT, because indexing the list below makes sense only if it holds at least the two
    // seeded rates.
    ASSERT_GE(totals.Totals.Count(), 2);
    EXPECT_EQ(totals.Totals.Items(0).Name, QStringLiteral("A"));
    EXPECT_EQ(totals.Totals.Items(0).Value, Money(12.30));

    IZelkPrnInfo printout;
    ASSERT_TRUE(FP.ReadPrinterInfo(printout, zfpitPrintoutInfo));
    // The Read flag tells a part that was fetched from one that merely holds its defaults, which
    // matters for fields such as FontType where the expected value is 0.
    EXPECT_TRUE(printout.PrintoutInfo.Read);
    EXPECT_EQ(printout.PrintoutInfo.PrintingModuleVersion, QStringLiteral("2.00"));
    EXPECT_EQ(printout.PrintoutInfo.LineCharCount, 48);
    EXPECT_EQ(printout.PrintoutInfo.PaperWidth, 80);
    EXPECT_EQ(printout.PrintoutInfo.FontType, 0);
    EXPECT_EQ(printout.PrintoutInfo.CutterMode, 1);
    EXPECT_EQ(printout.PrintoutInfo.PaperQuantity, 1);

    IZelkPrnInfo general;
    // The parts are flags and can be combined. Two are asked for here and both must be filled,
    // while the fiscal memory part, not asked for, has to stay empty.
    ASSERT_TRUE(FP.ReadPrinterInfo(general, zfpitPrnGeneralInfo | zfpitDrawerInfo));
    EXPECT_EQ(general.GeneralInfo.Value(QStringLiteral("DeviceName")).toString(), QStringLiteral("KESTRO ONLINE"));
    EXPECT_EQ(general.DrawerInfo.Value(QStringLiteral("DrawerState")).toString(), QStringLiteral("1")); // closed
    EXPECT_TRUE(general.FiscalMemoryInfo.IsEmpty());

    IZelkFPProducerOptions producer;
    ASSERT_TRUE(FP.ReadProducerOptions(producer));
    EXPECT_TRUE(producer.Pharmacy);

    TDateTime lock = 0;
    QString phone;
    // The store also holds a password next to the date and the phone number. This member hands out
    // the other two only; the log test further down looks at the password.
    ASSERT_TRUE(FP.ReadServiceBlockadeData(lock, phone));
    EXPECT_EQ(lock, Common::Conversions::EncodeDate(QDate(2031, 7, 9)));
    EXPECT_EQ(phone, QStringLiteral("600 100 200"));

    IZelkFPConnectedDisplays displays;
    ASSERT_TRUE(FP.ReadDisplayConnections(zfpdcUSBAndEthernetDisplays, displays));
    EXPECT_EQ(displays.Names, QStringList { QStringLiteral("BuiltIn") });

    // Each variable starts as the opposite of what an idle printer answers, so the three checks
    // pass only if ReadDLEStatus writes all of them.
    bool onLine = false, paperOut = true, error = true;
    ASSERT_TRUE(FP.ReadDLEStatus(onLine, paperOut, error));
    EXPECT_TRUE(onLine);
    EXPECT_FALSE(paperOut);
    EXPECT_FALSE(error);
}

TEST_F(ProtocolMembersTest, StatusAndDocumentReadsFollowTheOpenReceipt)
{
    // The -1 cannot come from the printer here, so the zeros expected below prove that the
    // out-values were written.
    int number = -1;
    bool zero = false;
    int invoices = -1;
    ASSERT_TRUE(FP.ReadDocumentInfoEx(number, zero, invoices));
    EXPECT_EQ(number, 0);
    // With nothing sold yet the flag is true; after one closed receipt the same call gives number
    // 1 and false.
    EXPECT_TRUE(zero);
    EXPECT_EQ(invoices, 0);

    OpenSale();
    // ReceiptIsOpen and LastReceiptOK return state held by the control, so the test refreshes it
    // first. LastReceiptOK has to be false while the sale is still running.
    ASSERT_TRUE(FP.Refresh());
    EXPECT_TRUE(FP.ReceiptIsOpen());
    EXPECT_FALSE(FP.LastReceiptOK());
    IZelkFPDeviceStatus status;
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(status.FiscalPartOfReceiptIsOpen());
    EXPECT_FALSE(status.IsOffline());
    int state = 0;
    IZelkFPAmounts amounts;
    ASSERT_TRUE(FP.ReadTransactionInfo(zfparGrossAmounts, state, amounts));
    EXPECT_EQ(state, 1);
    ASSERT_GE(amounts.Count(), 1);
    // The first gross amount is that of rate A, 2 pieces at 2.50 from OpenSale.
    EXPECT_EQ(amounts.Items(0).Value, Money(5.00));
    ASSERT_TRUE(FP.ReceiptItem(
        QStringLiteral("Mleko"), QStringLiteral("B"), Money(3.20), 1, QStringLiteral("szt"), Money(3.20)));
    // ReadOpenReceiptAmount needs just the one request 22#s. After the second line, 1 piece at
    // 3.20, it has to give 5.00 + 3.20 = 8.20, so the amount is the sum over the rates and not
    // that of one rate.
    IZelkFPAmount amount;
    ExpectFrames({ { "ReadOpenReceiptAmount", [&amount](TOpenControl& fp) { return fp.ReadOpenReceiptAmount(amount); },
        { "22#s" } } });
    EXPECT_EQ(amount.AmountType, zfpatTotal);
    EXPECT_EQ(amount.Value, Money(8.20));

    // Closed with exactly the total and no discount, so nothing but the end of the receipt changes
    // the state read below.
    ASSERT_TRUE(FP.CloseReceipt(Money(8.20), Money(8.20), Money(0), zfpdtPercentage));
    ASSERT_TRUE(FP.Refresh());
    EXPECT_FALSE(FP.ReceiptIsOpen());
    // No receipt, no value: the caller's amount stays.
    amount.Value = Money(1.23);
    // With no receipt open the member fails, and the marker 1.23 put in before must survive: a
    // caller's variable is not overwritten with a zero that could pass for a real amount.
    EXPECT_FALSE(FP.ReadOpenReceiptAmount(amount));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(amount.Value, Money(1.23));
    EXPECT_TRUE(FP.LastReceiptOK());
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_FALSE(status.FiscalPartOfReceiptIsOpen());
    // The same status object is read again, so flags left over from the open receipt would show up
    // in the text.
    EXPECT_EQ(status.FlagsAsString(), QStringLiteral("none"));
    ASSERT_TRUE(FP.ReadDocumentInfoEx(number, zero, invoices));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(zero);
}

TEST_F(ProtocolMembersTest, StatusReadsRaiseTheEventOnlyWithUseSUBInRefresh)
{
    // Collects copies of the statuses, so each event can be looked at after the calls. The handler
    // refers to this local and may run only while the test does.
    QList<IZelkFPDeviceStatus> raised;
    FP.OnDeviceStatusUpdate = [&raised](const IZelkFPDeviceStatus& status) { raised << status; };
    OpenSale();
    IZelkFPDeviceStatus status;
    // With the setting left at its default neither Refresh nor ReadDeviceStatus may raise the
    // event, although both succeed.
    ASSERT_TRUE(FP.Refresh());
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    EXPECT_TRUE(raised.isEmpty());

    // From here on Refresh asks with the byte 1A as well, and the answer is passed to the event.
    // The mark is taken after the switch so that the earlier status query is not counted.
    FP.SetUseSUBInRefresh(true);
    const size_t mark = Mark();
    ASSERT_TRUE(FP.Refresh());
    // The size is checked right after the call returns, so the event has to be raised within
    // Refresh and not at some later time.
    ASSERT_EQ(raised.size(), 1);
    EXPECT_TRUE(raised.at(0).FiscalPartOfReceiptIsOpen());
    ASSERT_TRUE(FP.ReadDeviceStatus(status));
    ASSERT_EQ(raised.size(), 2);
    // Each event is a status the printer sent.
    int subQueries = 0;
    const auto requests = Printer.Requests();
    for (size_t index = mark; index < requests.size(); ++index)
        subQueries += requests.at(index).IsStatus('\x1A');
    // Two calls, two queries, two events: none of the events may be made up from a status the
    // control already had.
    EXPECT_EQ(subQueries, 2);
}

// ---------------------------------------------------------------------------
// Clock, options and settings

TEST_F(ProtocolMembersTest, ClockOptionsAndSettingsSendTheirCommands)
{
    // One option is given as text and another as a number, so the two write rows together show
    // that both kinds of variant go out as plain text.
    IZelkFPOption qrScale;
    qrScale.Index = 39;
    qrScale.Value = QStringLiteral("6");
    IZelkFPOptions underlines;
    // Add returns the index of the new entry and Items gives a reference to it, so the assignments
    // below change the list itself and not a copy.
    IZelkFPOption& entry = underlines.Items(underlines.Add());
    entry.Index = 3;
    entry.Value = 2;
    IZelkFPCurrencyChange change;
    change.DateAndTime = Moment(2027, 3, 15, 13, 45);
    change.Name = QStringLiteral("EUR");
    change.ExchangeRate = 4.49;
    // The frames put a date as two-digit year, month and day, with leading zeros. ReadOption(39)
    // names the index twice in its request, whereas ReadOptions sends the bare ^c. The rows also
    // change the printer, which the checks after the table rely on.
    ExpectFrames({
        { "ProgramClock", [](TOpenControl& fp) { return fp.ProgramClock(Moment(2025, 3, 15, 13, 45, 7)); },
            { "25;03;15;13;45;07$c" } },
        { "ReadOption",
            [](TOpenControl& fp) {
                IZelkFPOption option;
                return fp.ReadOption(39, option);
            },
            { "0;1^c39/39/" } },
        { "ReadOptions",
            [](TOpenControl& fp) {
                IZelkFPOptions options;
                // Asking for all options takes a single frame, however many the printer holds; the
                // test after this one compares the number of options returned.
                return fp.ReadOptions(options);
            },
            { "^c" } },
        { "WriteOption", [&qrScale](TOpenControl& fp) { return fp.WriteOption(qrScale); }, { "1^c39\r6\r" } },
        { "WriteOptions", [&underlines](TOpenControl& fp) { return fp.WriteOptions(underlines); }, { "1^c3\r2\r" } },
        { "SetDefaultCodePages", [](TOpenControl& fp) { return fp.SetDefaultCodePages(); }, { "2^c91\r0\r92\r0\r" } },
        { "SetBarCodeHeight", [](TOpenControl& fp) { return fp.SetBarCodeHeight(zfpbcSystemNumber, 50); },
            { "1^c33\r50\r" } },
        { "ConfirmServiceInspection",
            [](TOpenControl& fp) { return fp.ConfirmServiceInspection(QStringLiteral("KMZ123")); }, { "2$oKMZ123\r" } },
        { "PrepareCurrencyChange", [&change](TOpenControl& fp) { return fp.PrepareCurrencyChange(change); },
            { "1^b27/03/15/13/45/EUR\r4.49/" } },
        { "SelectCurrencyRecountPrintMode",
            [&change](TOpenControl& fp) { return fp.SelectCurrencyRecountPrintMode(zfprpmRecountToDefined, change); },
            { "0;3^b27/03/15/13/45/EUR\r4.49/" } },
    });
    // Looks at the printer's side: the frames above were not just sent but took effect. Setting 33
    // was written by SetBarCodeHeight, which maps the kind of code to a parameter number.
    EXPECT_EQ(Store.Setting(39), QByteArray("6"));
    EXPECT_EQ(Store.Setting(3), QByteArray("2"));
    EXPECT_EQ(Store.Setting(33), QByteArray("50"));
    EXPECT_EQ(Store.Clock().date(), QDate(2025, 3, 15));

    const size_t mark = Mark();
    // SyncClocks sends the current time, which the test cannot predict to the second, so the frame
    // is checked against a pattern of six two-digit fields and not against fixed text.
    ASSERT_TRUE(FP.SyncClocks());
    const QList<QByteArray> frames = FramesSince(mark);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d;\\d\\d;\\d\\d;\\d\\d;\\d\\d;\\d\\d\\$c$"))
                    .match(QString::fromLatin1(frames.first()))
                    .hasMatch())
        << frames.first().toStdString();
    // The table above set the clock to a day in 2025, so finding today's date shows that the
    // synchronisation really replaced it.
    EXPECT_EQ(Store.Clock().date(), QDate::currentDate());
}

TEST_F(ProtocolMembersTest, OptionsReadBackThePrintersValues)
{
    // Parameter 91 starts at 1, the opposite of what SetDefaultCodePages writes, so the 0 read
    // back further down can only come from that call.
    Store.SetSetting(91, "1");
    IZelkFPOptions options;
    ASSERT_TRUE(FP.ReadOptions(options));
    // Compared with the store's own count and not with a fixed number, so adding a setting to the
    // emulator does not break the test.
    EXPECT_EQ(options.Count(), Store.Settings().size());
    IZelkFPOption option;
    ASSERT_TRUE(FP.ReadOption(91, option));
    EXPECT_EQ(option.Index, 91);
    EXPECT_EQ(option.Value.toString(), QStringLiteral("1"));
    ASSERT_TRUE(FP.SetDefaultCodePages());
    ASSERT_TRUE(FP.ReadOption(91, option));
    EXPECT_EQ(option.Value.toString(), QStringLiteral("0"));

    // An option the printer does not answer is no value of the model's.
    option.Value = QStringLiteral("kept");
    // The printer does not refuse this request; it simply gives no value for 999. The failure is
    // therefore the control's own, with native error 0, and the marker text in the caller's option
    // stays.
    EXPECT_FALSE(FP.ReadOption(999, option));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(FP.LastNativeError(), 0);
    EXPECT_EQ(option.Value.toString(), QStringLiteral("kept"));
}

TEST_F(ProtocolMembersTest, OneOptionSettersWriteTheirPrinterParameter)
{
    using TSetter = bool (TOpenControl::*)(int);
    // Ties a setter to the printer parameter it should write. All of these members take one int
    // and return bool, which is what lets a single member pointer type and one loop cover them.
    struct TSetterCase
    {
        const char* Name;
        TSetter Setter;
        int Option;
    };
    // The numbers are the printer's parameter indexes, and the order of the rows decides which
    // value each setter gets below. A new setter of this shape needs one row here; a Boolean one
    // belongs to the separate table at the end.
    const TSetterCase setters[] = {
        { "SetCuttingMode", &TOpenControl::SetCuttingMode, 66 },
        { "SetPrintoutWidth", &TOpenControl::SetPrintoutWidth, 64 },
        { "SetProtocol", &TOpenControl::SetProtocol, 5 },
        { "SetInterfaceStyle", &TOpenControl::SetInterfaceStyle, 98 },
        { "SetLoudness", &TOpenControl::SetLoudness, 97 },
        { "SetInvoiceFlags", &TOpenControl::SetInvoiceFlags, 31 },
        { "SetInvoiceItemFormat", &TOpenControl::SetInvoiceItemFormat, 36 },
        { "SetInvoiceMargin", &TOpenControl::SetInvoiceMargin, 114 },
        { "SetReceiptItemFormat", &TOpenControl::SetReceiptItemFormat, 37 },
        { "SetReceiptDisplayFont", &TOpenControl::SetReceiptDisplayFont, 113 },
        { "SetReceiptGraphicalFooter", &TOpenControl::SetReceiptGraphicalFooter, 112 },
        { "SetPrintoutContrast", &TOpenControl::SetPrintoutContrast, 2 },
        { "SetPrintoutFontThickness", &TOpenControl::SetPrintoutFontThickness, 34 },
        { "SetPrintoutFontWidth", &TOpenControl::SetPrintoutFontWidth, 65 },
        { "SetPrintoutTitleFontThickness", &TOpenControl::SetPrintoutTitleFontThickness, 35 },
        { "SetPrintoutUnderlines", &TOpenControl::SetPrintoutUnderlines, 3 },
        { "SetDisplayContrast", &TOpenControl::SetDisplayContrast, 85 },
        { "SetDisplayBacklightIntensity", &TOpenControl::SetDisplayBacklightIntensity, 87 },
        { "SetKeyboardBacklightIntensity", &TOpenControl::SetKeyboardBacklightIntensity, 88 },
        { "SetDelayBetweenReceiptAndAnimation", &TOpenControl::SetDelayBetweenReceiptAndAnimation, 103 },
        { "SetActiveAnimationIndex", &TOpenControl::SetActiveAnimationIndex, 95 },
    };
    // A printer without the parameter refuses the write.
    ExpectRefusal([](TOpenControl& fp) { return fp.SetDelayBetweenReceiptAndAnimation(3); }, 4,
        Protocol::Errors::GetErrorText(4));
    // The printer's own values differ from the ones written.
    for (const int option : { 95, 103 })
        Store.SetSetting(option, "0");
    // The cases are built in a loop, so the check of the frames can still be left to ExpectFrames.
    QList<TFrameCase> cases;
    // Grows by one for each setter, so the 21 rows write 7 to 27. With distinct values, two
    // setters that wrote the same parameter would be found when the store is read back.
    int value = 7;
    for (const TSetterCase& setter : setters) {
        // The first row, SetCuttingMode with parameter 66, gives 1^c66\r7\r; the next one, for
        // parameter 64, gives 1^c64\r8\r.
        const QByteArray frame = "1^c" + QByteArray::number(setter.Option) + "\r" + QByteArray::number(value) + "\r";
        // Both the member pointer and the value are captured by copy. A reference to value would
        // see the number left after the loop, as the call is made only once all cases are built.
        cases << TFrameCase { setter.Name,
            [member = setter.Setter, value](TOpenControl& fp) { return (fp.*member)(value); }, { frame } };
        ++value;
    }
    ExpectFrames(cases);
    // Starts again at 7 and walks the same table in the same order, so each parameter is compared
    // with the value its own setter wrote.
    value = 7;
    for (const TSetterCase& setter : setters)
        EXPECT_EQ(Store.Setting(setter.Option), QByteArray::number(value++)) << setter.Name;
    // A negative value has to pass unchanged, minus sign included. It replaces the 17 that the
    // loop had stored in parameter 112.
    EXPECT_TRUE(FP.SetReceiptGraphicalFooter(-1));
    EXPECT_EQ(Store.Setting(112), QByteArray("-1"));

    // The Boolean setters: change control on is 0, animation active is 1.
    Store.SetSetting(96, "0");
    // For change control the meaning is turned round: true is written as 0 and false as 1. The off
    // row comes last, so the checks below find a 1 in parameter 38.
    ExpectFrames({
        { "SetChangeControl on", [](TOpenControl& fp) { return fp.SetChangeControl(true); }, { "1^c38\r0\r" } },
        { "SetChangeControl off", [](TOpenControl& fp) { return fp.SetChangeControl(false); }, { "1^c38\r1\r" } },
        { "SetAnimationActivity on", [](TOpenControl& fp) { return fp.SetAnimationActivity(true); }, { "1^c96\r1\r" } },
    });
    EXPECT_EQ(Store.Setting(38), QByteArray("1"));
    EXPECT_EQ(Store.Setting(96), QByteArray("1"));
    IZelkFPOption option;
    ASSERT_TRUE(FP.ReadOption(38, option));
    // Read through the control, the option gives the printer's raw 1, not the turned-round Boolean
    // that the setter takes.
    EXPECT_EQ(option.Value.toString(), QStringLiteral("1"));
}

TEST_F(ProtocolMembersTest, USBSettingsAreReadAndWrittenWithWhatThePrinterKeeps)
{
    // The printer's settings hold ids, types, interfaces and protocols for two devices. The values
    // differ between modem and extended side, so a mix-up of the two would be noticed.
    TOnlineSettingsStore::TUSB usb;
    usb.ModemPID = "0x1A2B";
    usb.ModemVID = "0x0C0D";
    usb.ExPID = "0x3344";
    usb.ExVID = "0x5566";
    usb.ModemType = "1";
    usb.ExType = "0";
    usb.ModemInterface = "2";
    usb.ExInterface = "1";
    usb.ModemProtocol = "ACM";
    usb.ExProtocol = "CDC";
    Online.SetUSB(usb);
    IZelkFPUSBSettings modem;
    IZelkFPUSBSettings extended;
    // One request fills both objects; the checks below see to it that each gets its own pair of
    // ids.
    ExpectFrames({
        { "ReadUSBSettings", [&](TOpenControl& fp) { return fp.ReadUSBSettings(modem, extended); }, { "?usb" } },
    });
    EXPECT_EQ(modem.PID, QStringLiteral("0x1A2B"));
    EXPECT_EQ(modem.VID, QStringLiteral("0x0C0D"));
    EXPECT_EQ(extended.PID, QStringLiteral("0x3344"));
    EXPECT_EQ(extended.VID, QStringLiteral("0x5566"));

    // Only the ids change; types, interfaces and protocols are the printer's.
    modem.PID = QStringLiteral("0x7777");
    extended.VID = QStringLiteral("0x8888");
    // The frame expected is built from this structure with the unit's own command builder. Apart
    // from the two new ids it repeats what the printer holds, with the types given as numbers.
    TUSBSettings written;
    written.ModemPID = QStringLiteral("0x7777");
    written.ModemVID = QStringLiteral("0x0C0D");
    written.ExPID = QStringLiteral("0x3344");
    written.ExVID = QStringLiteral("0x8888");
    written.ModemTypeIndex = 1;
    written.ExTypeIndex = 0;
    written.ModemInterface = QStringLiteral("2");
    written.ExInterface = QStringLiteral("1");
    written.ModemProtocol = QStringLiteral("ACM");
    written.ExProtocol = QStringLiteral("CDC");
    // The objects used here are given only ids by the caller, so the member first asks for the
    // present settings and then sends them back with the ids replaced. Without the read the write
    // would have to invent types and protocols.
    ExpectFrames({
        { "WriteUSBSettings", [&](TOpenControl& fp) { return fp.WriteUSBSettings(modem, extended); },
            { "?usb", Protocol::Commands::Online::BuildUSBSettingsCommand(written, 0) } },
    });
    // Confirms on the printer's side that the fields the caller never touched came through the
    // write unchanged.
    const TOnlineSettingsStore::TUSB kept = Online.USB();
    EXPECT_EQ(kept.ModemPID, QByteArray("0x7777"));
    EXPECT_EQ(kept.ExVID, QByteArray("0x8888"));
    EXPECT_EQ(kept.ModemType, QByteArray("1"));
    EXPECT_EQ(kept.ModemProtocol, QByteArray("ACM"));
    EXPECT_EQ(kept.ExInterface, QByteArray("1"));

    // The printer's refusal of the write reaches the control.
    Model.Fail("@usb", 1010);
    ExpectRefusal([&](TOpenControl& fp) { return fp.WriteUSBSettings(modem, extended); }, 1010,
        Protocol::Errors::GetErrorText(1010));
}

TEST_F(ProtocolMembersTest, DrawerPaperAndDeviceIdMembersUseTheirCommandsAndReads)
{
    // Starts outside the expected answers, so a member that succeeded without setting its
    // out-value would be caught.
    int state = -1;
    int counter = -1;
    QString id;
    // The order matters: the drawer is checked while still closed, then opened once, counted and
    // its counter reset. That is why the state is 1, the counter 1 and the store's number of
    // openings 0 after the table.
    ExpectFrames({
        { "DisplayText", [](TOpenControl& fp) { return fp.DisplayText(QStringLiteral("Dzień dobry")); },
            { "101$d" + Device(QStringLiteral("Dzień dobry")) } },
        { "CheckDrawer closed", [&state](TOpenControl& fp) { return fp.CheckDrawer(0, state); }, { "4$i" } },
        { "OpenDrawer", [](TOpenControl& fp) { return fp.OpenDrawer(0); },
            { Protocol::Commands::Control::BuildOpenDrawerCommand() } },
        { "ReadDrawerOpenCounter", [&counter](TOpenControl& fp) { return fp.ReadDrawerOpenCounter(0, counter); },
            { "@dc1/" } },
        { "ResetDrawerOpenCounter", [](TOpenControl& fp) { return fp.ResetDrawerOpenCounter(0); }, { "@dc2/" } },
        { "ResetPrintedPaperLength", [](TOpenControl& fp) { return fp.ResetPrintedPaperLength(); }, { "@p2/" } },
        { "ReadDeviceUniqueID", [&id](TOpenControl& fp) { return fp.ReadDeviceUniqueID(id); }, { "?DevID" } },
    });
    EXPECT_EQ(state, 1);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(Store.DrawerOpenings(), 0);
    EXPECT_EQ(id, QStringLiteral("ABC12345678"));

    // The out-values follow the printer.
    ASSERT_TRUE(FP.CheckDrawer(0, state));
    // The table opened the drawer and nothing closed it, so 0 means open here. The counter was
    // reset, and the two openings that follow make it 2.
    EXPECT_EQ(state, 0);
    ASSERT_TRUE(FP.OpenDrawer(0));
    ASSERT_TRUE(FP.OpenDrawer(0));
    ASSERT_TRUE(FP.ReadDrawerOpenCounter(0, counter));
    EXPECT_EQ(counter, 2);
    // Closes the drawer on the printer's side, with no call of the control, so the next check has
    // to ask the printer and cannot go by what the control did last.
    Store.CloseDrawer();
    ASSERT_TRUE(FP.CheckDrawer(0, state));
    EXPECT_EQ(state, 1);

    // A refusal reaches the control.
    Model.Fail("1$d ", 1010);
    ExpectRefusal([](TOpenControl& fp) { return fp.OpenDrawer(0); }, 1010, Protocol::Errors::GetErrorText(1010));

    // The printer has one drawer.
    const size_t mark = Mark();
    // Drawer 0 is the one the protocol can address. Another index is turned down in the control,
    // for opening as well as for checking, with the not-available text and no traffic.
    EXPECT_FALSE(FP.OpenDrawer(1));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_FALSE(FP.CheckDrawer(2, state));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

TEST_F(ProtocolMembersTest, ExchangeRatesAreProgrammedAndReadBackByCurrency)
{
    // The currency code is the key: the rate is stored under it by the first row and fetched by it
    // in the second, so the order of the two rows cannot be changed.
    double rate = 0;
    ExpectFrames({
        { "ProgramExchangeRate", [](TOpenControl& fp) { return fp.ProgramExchangeRate(QStringLiteral("EUR"), 4.25); },
            { "&cEUR\r4.25/" } },
        { "ReadExchangeRate", [&rate](TOpenControl& fp) { return fp.ReadExchangeRate(QStringLiteral("EUR"), rate); },
            { "&mEUR\r" } },
    });
    EXPECT_DOUBLE_EQ(rate, 4.25);
    // Four decimal places have to survive the way to the printer and back; with two the rate would
    // come back as 3.99.
    ASSERT_TRUE(FP.ProgramExchangeRate(QStringLiteral("USD"), 3.9875));
    ASSERT_TRUE(FP.ReadExchangeRate(QStringLiteral("USD"), rate));
    EXPECT_DOUBLE_EQ(rate, 3.9875);
    // A currency the printer has no rate for is no rate.
    EXPECT_FALSE(FP.ReadExchangeRate(QStringLiteral("GBP"), rate));
    // A missing rate is reported as error 2, unlike an option the printer does not answer, which
    // gives 1. Callers that tell the cases apart depend on the number.
    EXPECT_EQ(FP.LastError(), 2);
    // The printer's refusal of a rate reaches the control.
    Model.Fail("&c", 4);
    // The rate 0 is sent and the decision left to the printer, whose scripted refusal then comes
    // back as an ordinary native error.
    ExpectRefusal([](TOpenControl& fp) { return fp.ProgramExchangeRate(QStringLiteral("EUR"), 0); }, 4,
        Protocol::Errors::GetErrorText(4));
}

TEST_F(ProtocolMembersTest, ThePasswordsOfTheSettingsAndOfTheLockDateStayOutOfTheLog)
{
    // Gives the log a folder of its own that is deleted with this object, so what is searched
    // below stems from this test alone.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder is set before logging is switched on, so that the file is created there from the
    // first frame.
    FP.SetLogFolderName(folder.path());
    FP.SetLogTransmission(true);
    Store.SetLockDate(QDate(2031, 7, 9), "BLOKADA9", "600 100 200");
    IZelkFPOptions options;
    // The answer with all settings is one of the places where a password passes over the link, so
    // it has to be read while the log is running for the check of its text below to mean
    // something.
    ASSERT_TRUE(FP.ReadOptions(options));
    TDateTime lock = 0;
    QString phone;
    ASSERT_TRUE(FP.ReadServiceBlockadeData(lock, phone));
    // An argument marked secret goes out, masked in the log.
    const size_t mark = Mark();
    // The third value in the argument's braces marks the text as secret. Invoke is used because
    // the typed member offers no way to set that mark.
    ASSERT_TRUE(FP.Invoke(TZelkCall { QStringLiteral("DisplayTextEx"),
        { { QStringLiteral("DisplayIndex"), int(zfpdinCustomer) },
            { QStringLiteral("Text"), QStringLiteral("SEKRET42"), true }, { QStringLiteral("LineNumber"), 1 },
            { QStringLiteral("Scroll"), false } } }));
    // The printer must get the text unmasked: masking concerns the log and never the frame.
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { "101$dSEKRET42" });
    const QString log = TestFiles::ReadLog(FP.TransmissionLogFileName());
    // The log is searched for the secret text as a whole. The test for asterisks below makes sure
    // that the line was written in masked form and not left out.
    EXPECT_FALSE(log.contains(QStringLiteral("SEKRET42"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("***"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("tajne"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("BLOKADA9"))) << log.toStdString();
}

// ---------------------------------------------------------------------------
// Reports and cash

TEST_F(ProtocolMembersTest, ReportsAndCashSendTheirCommands)
{
    // Gives rate A a total of 5.00, so that the daily report has something to clear.
    Store.SetSaleTotal(0, 500);
    ExpectFrames({
        { "CashBalanceReport", [](TOpenControl& fp) { return fp.CashBalanceReport(); }, { "0#t" } },
        { "DailyReportEx", [](TOpenControl& fp) { return fp.DailyReportEx(Moment(2025, 5, 31)); }, { "1;25;05;31#r" } },
    });
    // A daily report does three things in the printer: it counts itself, sets the sale totals back
    // to zero and remembers its date.
    EXPECT_EQ(Store.DailyReports(), 1);
    EXPECT_EQ(Store.SaleTotal(0), 0);
    EXPECT_EQ(Store.LastDailyReport(), QDate(2025, 5, 31));
}

TEST_F(ProtocolMembersTest, ReportMembersSendTheReportCommands)
{
    // One shift report is used for both extended members, which must send the same frame.
    IZelkFPCashierReport shift;
    shift.CashDesk = QStringLiteral("1");
    shift.Cashier = QStringLiteral("Jan Kowalski");
    shift.Shift = QStringLiteral("2");
    shift.ShiftBeg = QStringLiteral("24-05-17 08:00");
    shift.ShiftEnd = QStringLiteral("24-05-17 14:35");
    // The amounts are deliberately added in another order than the frame needs. They go out by
    // type: income 100.00, cash 80.00, paid in 5.00, outcome 13.00, paid out 2.50, card 20.00,
    // voucher 1.50, and cash level 82.50 near the end.
    shift.Amounts.Add(zfpatIncome, QString(), Money(100), QString());
    shift.Amounts.Add(zfpatCashPaidIn, QString(), Money(5), QString());
    shift.Amounts.Add(zfpatCash, QString(), Money(80), QString());
    shift.Amounts.Add(zfpatCard, QStringLiteral("VISA"), Money(20), QString());
    shift.Amounts.Add(zfpatVoucher, QStringLiteral("Bon"), Money(1.5), QString());
    // Deposits are sent as a sum followed by the single values: 30 and 35 taken give
    // 65.00/30.00/35.00, and the one returned gives 3.00/3.00. Their numbers travel separately in
    // the text part of the frame.
    shift.Deposits.Add(zfpdtDepositIn, Money(30), 100, QString(), QStringLiteral("1"), QString());
    shift.Deposits.Add(zfpdtDepositIn, Money(35), 100, QString(), QStringLiteral("2"), QString());
    shift.Amounts.Add(zfpatOutcome, QString(), Money(13), QString());
    shift.Amounts.Add(zfpatCashPaidOut, QString(), Money(2.5), QString());
    shift.Deposits.Add(zfpdtDepositOut, Money(3), 10, QString(), QStringLiteral("1"), QString());
    shift.Amounts.Add(zfpatCashLevel, QString(), Money(82.5), QString());
    // The three counters close the frame: 23 receipts after the last amount, then 2 aborted ones
    // and 5 cancellations, each ended by a carriage return.
    shift.ReceiptCount = 23;
    shift.AbortedReceiptCount = 2;
    shift.STORNOCount = 5;
    // Periodical reports share one command by dates, with the report type as its last parameter: 0
    // for the full one, 1 for the summary, 6 for the monthly. By numbers the type picks a command
    // parameter instead, 16 or 17.
    ExpectFrames({
        { "DailyReport", [](TOpenControl& fp) { return fp.DailyReport(); }, { "#r" } },
        { "PeriodicalReport full",
            [](TOpenControl& fp) { return fp.PeriodicalReport(Moment(2025, 5, 1), Moment(2025, 5, 7), zfprtFull); },
            { "25;05;01;25;05;07;0#o" } },
        { "PeriodicalReport monthly",
            [](TOpenControl& fp) {
                return fp.PeriodicalReport(Moment(2025, 4, 1), Moment(2025, 4, 30), zfprtMonthlyFull);
            },
            { "25;04;01;25;04;30;6#o" } },
        { "PrintPeriodicalReport summary",
            [](TOpenControl& fp) {
                return fp.PrintPeriodicalReport(Moment(2025, 5, 1), Moment(2025, 5, 7), zfprtSummary);
            },
            { "25;05;01;25;05;07;1#o" } },
        { "PeriodicalReportByNo", [](TOpenControl& fp) { return fp.PeriodicalReportByNo(1, 10, zfprtFull); },
            { "16#o1/10/" } },
        { "PrintPeriodicalReportByNo",
            [](TOpenControl& fp) { return fp.PrintPeriodicalReportByNo(1, 10, zfprtSummary); }, { "17#o1/10/" } },
        { "CashierShiftReport",
            [](TOpenControl& fp) { return fp.CashierShiftReport(QStringLiteral("1"), QStringLiteral("Jan Kowalski")); },
            { "0#k1\rJan Kowalski\r" } },
        { "CashierShiftReportEx", [&shift](TOpenControl& fp) { return fp.CashierShiftReportEx(shift); },
            { "2;1;2;1;1;3#m2\r1\rJan Kowalski\r24-05-17 08:00\r24-05-17 14:35\rVISA\rBon\r1\r2\r1\r"
              "100.00/80.00/5.00/13.00/2.50/20.00/1.50/65.00/30.00/35.00/3.00/3.00/82.50/23\r2\r5\r" } },
        { "CashierShiftReportEx2", [&shift](TOpenControl& fp) { return fp.CashierShiftReportEx2(shift); },
            { "2;1;2;1;1;3#m2\r1\rJan Kowalski\r24-05-17 08:00\r24-05-17 14:35\rVISA\rBon\r1\r2\r1\r"
              "100.00/80.00/5.00/13.00/2.50/20.00/1.50/65.00/30.00/35.00/3.00/3.00/82.50/23\r2\r5\r" } },
        { "PrintServiceInspectionReport", [](TOpenControl& fp) { return fp.PrintServiceInspectionReport(); },
            { "3$o" } },
        { "PrintFMEventsReport",
            [](TOpenControl& fp) {
                // The range arrives once as an encoded moment and once as a QDate. Both forms of
                // the variant have to end as year-month-day text in the frame.
                return fp.PrintFMEventsReport(zfpertByDatesSummary, 3, Moment(2025, 3, 1), QDate(2025, 5, 30));
            },
            { "7$o2025-03-01\r2025-05-30\r03/" } },
    });
    // Of all these reports the plain DailyReport alone counts as a daily report in the printer.
    EXPECT_EQ(Store.DailyReports(), 1);
}

TEST_F(ProtocolMembersTest, TheLastDailyReportIsReadFromThePrinter)
{
    // The sales are there before the report is made, since the figures read below are those the
    // report froze, 12.30 and 1.00.
    Store.SetSaleTotal(0, 1230);
    Store.SetSaleTotal(1, 100);
    // Makes the report that is going to be read; without it the printer has no last daily report
    // with these totals.
    ASSERT_TRUE(FP.DailyReportEx(Common::Conversions::EncodeDate(QDate::currentDate())));
    IZelkFPDailyReport report;
    ExpectFrames({
        { "ReadLastDailyReport",
            [&report](TOpenControl& fp) { return fp.ReadLastDailyReport(zfprtWithoutInvoiceCharges, report); },
            { "101#s" } },
    });
    EXPECT_EQ(report.Value(QStringLiteral("ReportNumber")).toString(), QStringLiteral("1"));
    EXPECT_EQ(report.Value(QStringLiteral("GrossA")).toString(), QStringLiteral("12.30"));
    EXPECT_EQ(report.Value(QStringLiteral("GrossB")).toString(), QStringLiteral("1.00"));
    // The total is the sum over the rates, 12.30 + 1.00.
    EXPECT_EQ(report.Value(QStringLiteral("GrossTotal")).toString(), QStringLiteral("13.30"));
    EXPECT_EQ(report.Value(QStringLiteral("Currency")).toString(), QStringLiteral("PLN"));
    IZelkFPDailyReport third;
    // Another kind of report, number 2, gives the database changes. Kind 3 is not served, as the
    // next test shows.
    ASSERT_TRUE(FP.ReadLastDailyReport(2, third));
    EXPECT_EQ(third.Value(QStringLiteral("DatabaseChanges")).toString(), QStringLiteral("0"));
}

TEST_F(ProtocolMembersTest, ReportRefusalsAndTypesWithoutACommand)
{
    // The open sale is what makes the printer refuse both reports with 95. The refusals come from
    // the printer, so the frames do go out here, unlike in the second half of the test.
    OpenSale();
    ExpectRefusal([](TOpenControl& fp) { return fp.CashierShiftReport(QStringLiteral("1"), QStringLiteral("Jan")); },
        95, QStringLiteral("Drukarka w trybie transakcji - operacja niedozwolona"));
    ExpectRefusal([](TOpenControl& fp) { return fp.DailyReport(); }, 95,
        QStringLiteral("Drukarka w trybie transakcji - operacja niedozwolona"));
    // Ends the transaction, so the calls below cannot fail for the same reason and have to be
    // turned down for their arguments.
    ASSERT_TRUE(FP.AbortReceipt());

    // The members themselves are served; it is the argument that no command can express. The
    // monthly type, for example, exists for a range of dates but not for a range of numbers.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "PeriodicalReport of an unknown type",
            [](TOpenControl& fp) { return fp.PeriodicalReport(Moment(2025, 5, 1), Moment(2025, 5, 7), 7); } },
        { "PeriodicalReportByNo monthly",
            [](TOpenControl& fp) { return fp.PeriodicalReportByNo(1, 10, zfprtMonthlyFull); } },
        { "PrintFMEventsReport of another type", [](TOpenControl& fp) { return fp.PrintFMEventsReport(0, 3, 1, 10); } },
        { "ReadLastDailyReport of a fourth kind",
            [](TOpenControl& fp) {
                IZelkFPDailyReport report;
                return fp.ReadLastDailyReport(3, report);
            } },
    };
    ExpectNotAvailable(calls);
}

// ---------------------------------------------------------------------------
// Cash and cashiers

TEST_F(ProtocolMembersTest, CashAndCashierMembersSendTheCashAndLoginCommands)
{
    // The three records lead to different command forms: the card payment fills all text fields,
    // the euro payment has just a payer, and the transfer has no texts at all, which leaves the
    // text part out of its frame.
    IZelkFPCashPaid card;
    card.SignaturePlace = true;
    card.PayerName = QStringLiteral("Jan Nowak");
    card.ConfirmationNumber = QStringLiteral("F/123/2025");
    card.CashierName = QStringLiteral("Anna");
    card.CashDeskName = QStringLiteral("K1");
    card.Amount = 87.65;
    card.AmountType = zfpatCard;
    IZelkFPCashPaid euro;
    euro.PayerName = QStringLiteral("Jan Nowak");
    euro.Amount = 8.76;
    euro.AmountType = zfpatCashInEUR;
    IZelkFPCashPaid transfer;
    transfer.Amount = 21.09;
    transfer.AmountType = zfpatTransfer;
    // The login rows form a chain. Changing the login logs the present cashier out and the new one
    // in, restoring does the reverse with the remembered name, and a second restore has nothing
    // left to go back to and sends nothing.
    ExpectFrames({
        { "CashPaid in", [](TOpenControl& fp) { return fp.CashPaid(Money(9.87), zfpctPaidIn); }, { "0#i9.87/" } },
        { "CashPaid out", [](TOpenControl& fp) { return fp.CashPaid(Money(5), zfpctPaidOut); }, { "0#d5.00/" } },
        { "CashPaid euro in", [](TOpenControl& fp) { return fp.CashPaid(Money(3.12), zfpctEURPaidIn); },
            { "99#i3.12/" } },
        { "CashPaidEx card", [&card](TOpenControl& fp) { return fp.CashPaidEx(zfpctPaidIn, card); },
            { "1;1#i87.65/K1\rAnna\rF/123/2025\rJan Nowak\r" } },
        { "CashPaidEx euro", [&euro](TOpenControl& fp) { return fp.CashPaidEx(zfpctPaidIn, euro); },
            { "99#i8.76/\r\r\rJan Nowak\r" } },
        { "CashPaidEx transfer out", [&transfer](TOpenControl& fp) { return fp.CashPaidEx(zfpctPaidOut, transfer); },
            { "8#d21.09/" } },
        { "CashBalanceReportEx resetting", [](TOpenControl& fp) { return fp.CashBalanceReportEx(zfpcbtResetting); },
            { "1#t" } },
        { "CashierLogIn",
            [](TOpenControl& fp) { return fp.CashierLogIn(QStringLiteral("Jan Kowalski"), QStringLiteral("1")); },
            { "#pJan Kowalski\r1\r" } },
        { "ChangeLoginInfo",
            [](TOpenControl& fp) { return fp.ChangeLoginInfo(QStringLiteral("Anna Nowak"), QStringLiteral("2")); },
            { "#qJan Kowalski\r1\r", "#pAnna Nowak\r2\r" } },
        { "RestoreLoginInfo", [](TOpenControl& fp) { return fp.RestoreLoginInfo(); },
            { "#qAnna Nowak\r2\r", "#pJan Kowalski\r1\r" } },
        { "RestoreLoginInfo without a change", [](TOpenControl& fp) { return fp.RestoreLoginInfo(); }, {} },
        { "CashierLogOut", [](TOpenControl& fp) { return fp.CashierLogOut(); }, { "#qJan Kowalski\r1\r" } },
    });
    // In hundredths: 9.87 paid in less 5.00 paid out. The euro, card and transfer payments do not
    // touch the cash in the drawer, so they must not appear in the sum.
    EXPECT_EQ(Store.CashInHand(), 487);
}

TEST_F(ProtocolMembersTest, CashRefusalsAndOperationsWithoutACommand)
{
    // The drawer is empty at the start of the test, so paying out 100 fails in the printer with
    // its own number and text.
    ExpectRefusal([](TOpenControl& fp) { return fp.CashPaid(Money(100), zfpctPaidOut); }, 1140,
        QStringLiteral("Za mało gotówki w kasie"));
    // With a sale open even a payment that would otherwise be fine is refused with 95.
    OpenSale();
    ExpectRefusal([](TOpenControl& fp) { return fp.CashPaid(Money(1), zfpctPaidIn); }, 95,
        QStringLiteral("Drukarka w trybie transakcji - operacja niedozwolona"));
    ASSERT_TRUE(FP.AbortReceipt());
    // Neither refused payment may have changed the cash; a zero here shows that the printer took
    // nothing over.
    EXPECT_EQ(Store.CashInHand(), 0);

    // A total is an amount type of receipts and has no cash operation, so this record cannot be
    // turned into a command.
    IZelkFPCashPaid unknown;
    unknown.Amount = 1;
    unknown.AmountType = zfpatTotal;
    // These are caught by looking at the type or operation given, before the printer is asked,
    // hence the not-available text and not a native error.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "CashPaid of an unknown operation", [](TOpenControl& fp) { return fp.CashPaid(Money(1), 7); } },
        { "CashPaidEx of an amount type without a form",
            [&unknown](TOpenControl& fp) { return fp.CashPaidEx(zfpctPaidIn, unknown); } },
        { "CashBalanceReportEx of an unknown type", [](TOpenControl& fp) { return fp.CashBalanceReportEx(2); } },
    };
    ExpectNotAvailable(calls);
}

// ---------------------------------------------------------------------------
// E-documents

TEST_F(ProtocolMembersTest, EReceiptSettingsAreWrittenAndReadBackFromThePrinter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Logging is on from the start, because the key in the configuration passes over the link
    // twice, once when written and once when read back.
    FP.SetLogFolderName(folder.path());
    FP.SetLogTransmission(true);
    IZelkFPEReceiptConfiguration configuration;
    // Every field gets a value that shows in the frame, so that a swapped pair would be noticed:
    // format, protocol and mode, for instance, are sent in different places with different
    // numbers.
    configuration.ServerAddress = QStringLiteral("https://e.example.pl");
    configuration.Encryption = true;
    configuration.Format = zfprfDataAndImage;
    configuration.Protocol = zfprpHUBMF;
    configuration.Key = QStringLiteral("KLUCZ1234");
    configuration.Mode = zfprmPrintAndSendUntilSuccess;
    configuration.ConfirmationTimeout = 1000;
    configuration.MessageDisplayInterval = 2000;
    configuration.CheckInternetConnection = true;
    configuration.DocumentTypes = 53;
    IZelkFPEReceiptHUBConfiguration hub;
    hub.ServerAddress = QStringLiteral("https://hub.example.pl");
    hub.MaxDataSize = 204800;
    hub.DocumentTypes = zfedtReceipt;
    // Sets the compression and nothing else. The write therefore starts with a read of the present
    // parameters, and the other fields go back as the printer gave them.
    IZelkFPEDocumentVisualizationParameters best;
    best.Compression = zfppcBestCompression;
    // Separate objects for reading, so that the comparison below cannot succeed just because the
    // written values are still in them.
    IZelkFPEReceiptConfiguration read;
    IZelkFPEReceiptHUBConfiguration readHub;
    IZelkFPEDocumentVisualizationParameters readVisualization;
    // Five flags that the printer keeps itself and the write does not carry. They come back as the
    // five permission methods checked below, in the same order: true, false, true, false, true.
    EDocuments.SetRemoteSettings("1/0/1/0/1/");
    // Each write stands before its read, as the reads have to return what was just stored. The
    // visualization write costs two frames because it keeps the values it was not given.
    ExpectFrames({
        { "WriteEReceiptConfiguration",
            [&configuration](TOpenControl& fp) { return fp.WriteEReceiptConfiguration(zfpctExtended, configuration); },
            { "3@EPARhttps://e.example.pl\r1/2/1/KLUCZ1234\r3/1000/2000/1/53/" } },
        { "ReadEReceiptConfiguration",
            [&read](TOpenControl& fp) { return fp.ReadEReceiptConfiguration(zfpctExtended, read); }, { "3?EPAR" } },
        { "WriteEReceiptHUBConfiguration", [&hub](TOpenControl& fp) { return fp.WriteEReceiptHUBConfiguration(hub); },
            { "1;1@EMFhttps://hub.example.pl\r204800/1/" } },
        { "ReadEReceiptHUBConfiguration",
            [&readHub](TOpenControl& fp) { return fp.ReadEReceiptHUBConfiguration(readHub); }, { "?EMF" } },
        { "WriteEDocumentVisualizationParameters",
            [&best](TOpenControl& fp) { return fp.WriteEDocumentVisualizationParameters(best); },
            { "?EPNG", "@EPNG0/9/0/" } },
        { "ReadEDocumentVisualizationParameters",
            [&readVisualization](
                TOpenControl& fp) { return fp.ReadEDocumentVisualizationParameters(readVisualization); },
            { "?EPNG" } },
    });
    EXPECT_EQ(read.ServerAddress, configuration.ServerAddress);
    EXPECT_TRUE(read.Encryption);
    EXPECT_EQ(read.Format, zfprfDataAndImage);
    EXPECT_EQ(read.Protocol, zfprpHUBMF);
    EXPECT_EQ(read.Key, QStringLiteral("KLUCZ1234"));
    EXPECT_EQ(read.Mode, zfprmPrintAndSendUntilSuccess);
    EXPECT_EQ(read.ConfirmationTimeout, 1000);
    EXPECT_EQ(read.MessageDisplayInterval, 2000);
    EXPECT_TRUE(read.CheckInternetConnection);
    EXPECT_EQ(read.DocumentTypes, 53);
    // These five follow the flags seeded in the store and not anything in the configuration that
    // was written.
    EXPECT_TRUE(read.CanChangeAddressFromPrinter());
    EXPECT_FALSE(read.CanChangeAddressFromComputer());
    EXPECT_TRUE(read.AutomaticallySetKID());
    EXPECT_FALSE(read.CanCreateEDocuments());
    EXPECT_TRUE(read.CanSendEDocuments());
    EXPECT_EQ(readHub.ServerAddress, hub.ServerAddress);
    EXPECT_EQ(readHub.MaxDataSize, 204800);
    EXPECT_EQ(readHub.DocumentTypes, zfedtReceipt);
    EXPECT_EQ(readVisualization.Compression, zfppcBestCompression);
    // The strategy was not set by the caller; finding the printer's 0 shows that the write did not
    // spoil it.
    EXPECT_EQ(EDocuments.Visualization().Strategy, QByteArray("0"));
    // The key goes and comes back masked in the log.
    const QString log = TestFiles::ReadLog(FP.TransmissionLogFileName());
    // Covers both directions at once: the key in the command and the key in the answer go through
    // the same log.
    EXPECT_FALSE(log.contains(QStringLiteral("KLUCZ1234"))) << log.toStdString();

    // Only the extended configuration has a kind of settings of its own.
    const size_t mark = Mark();
    // An attempt with any other kind has to stop in the control. The kind 0 used here gets the
    // not-available text and causes no traffic.
    EXPECT_FALSE(FP.ReadEReceiptConfiguration(0, read));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

TEST_F(ProtocolMembersTest, EReceiptsCarryTheirTransactionIdentifierAndReportTheirStatus)
{
    // The printer takes a transaction identifier only with its e-receipt service on, as the
    // refusal with 1504 below shows.
    Store.SetEReceipts(true);
    IZelkFPTransactionID id;
    id.Protocol = zfprpHUBMF;
    id.Mode = zfprmPrintAndSendUntilSuccess;
    id.TransactionID = QStringLiteral("603958174620571");
    // The identifier belongs to the receipt that is open, so the receipt has to be started before
    // the table runs.
    ASSERT_TRUE(FP.OpenReceipt());
    // Both members use the same command and differ in how they are given the data. Protocol and
    // mode follow the identifier: 1/3/ in the first row and 0/2/ in the second.
    ExpectFrames({
        { "WriteEDocumentTransactionID",
            [&id](TOpenControl& fp) { return fp.WriteEDocumentTransactionID(zfpacInsert, id); },
            { "3;1;1@e603958174620571\r1/3/" } },
        { "WriteEReceiptTransactionIDEx",
            [](TOpenControl& fp) {
                return fp.WriteEReceiptTransactionIDEx(
                    zfpacInsert, QStringLiteral("603958174620572"), zfprpOrvanta, zfprmSendAndPrint);
            },
            { "3;1;1@e603958174620572\r0/2/" } },
    });
    // The receipt has to be sold and closed before there is a status to read; this one is the
    // first, hence the printout number 1.
    ASSERT_TRUE(FP.ReceiptItem(QStringLiteral("Chleb"), QStringLiteral("A"), Money(2), 1, QString(), Money(2)));
    ASSERT_TRUE(FP.CloseReceipt(Money(2), Money(2), Money(0), zfpdtPercentage));
    IZelkFPEReceiptStatus status;
    ExpectFrames(
        { { "ReadEReceiptStatus", [&status](TOpenControl& fp) { return fp.ReadEReceiptStatus(status); }, { "?e" } } });
    EXPECT_EQ(status.Value(QStringLiteral("PrintoutNumber")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(status.Value(QStringLiteral("Sent")).toBool());
    EXPECT_TRUE(status.Value(QStringLiteral("Printed")).toBool());

    // Outside a receipt and with e-receipts off the printer refuses.
    Store.SetEReceipts(false);
    // Here the frame is sent and the printer itself says no, with a native number.
    ExpectRefusal([&id](TOpenControl& fp) { return fp.WriteEDocumentTransactionID(zfpacInsert, id); }, 1504,
        QStringLiteral("Usługa e-paragonów nie jest aktywowana"));
    const size_t mark = Mark();
    // Here the action is one no command carries, so the call ends in the control. The two failures
    // look alike to a caller that checks the return value alone.
    EXPECT_FALSE(FP.WriteEDocumentTransactionID(1, id));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

TEST_F(ProtocolMembersTest, TheEDocumentDatabaseIsCountedListedAndReadFromThePrinter)
{
    // Two documents with different states in the printer's database; both must be found by the
    // query for rejected ones.
    EDocuments.SetDatabase(
        { TEDocumentsStore::DatabaseItem(1, 2, "1001"), TEDocumentsStore::DatabaseItem(1, 3, "1002") });
    IZelkFPVariantList list;
    // The list is read like a cursor: 1?EDB asks for the first entry and 2?EDB for the next. Two
    // documents need three requests, since only the empty answer to the last one tells that the
    // list has ended.
    ExpectFrames({
        { "ReadEDocumentCount",
            [](TOpenControl& fp) {
                int count = 0;
                return fp.ReadEDocumentCount(zfprpHUBMF, zfpdsRejected, count);
            },
            { "0?EDB1/5/" } },
        { "ReadEDocumentList",
            [&list](TOpenControl& fp) { return fp.ReadEDocumentList(zfprpHUBMF, zfpdsRejected, list); },
            { "1?EDB1/5/", "2?EDB1/5/", "2?EDB1/5/" } },
        { "RemoveRejectedEDocument", [](TOpenControl& fp) { return fp.RemoveRejectedEDocument(1001); },
            { "!EDB1001/" } },
    });
    int count = 0;
    ASSERT_TRUE(FP.ReadEDocumentCount(zfprpHUBMF, zfpdsRejected, count));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(list.Count(), 2);
    // The identifiers are compared as text and in the order of the database, which is the order in
    // which the printer handed them over.
    EXPECT_EQ(list.Items(0).toString(), QStringLiteral("1001"));
    EXPECT_EQ(list.Items(1).toString(), QStringLiteral("1002"));

    // Scripts one document. The picture is given in base64, as it travels, and has to come out of
    // the control as raw bytes.
    TPrinterModel::TEDocumentScript script;
    script.JWS = "eyJhIjoiYiJ9.QUJD.c2ln";
    script.PNG = QByteArray("\x89PNG\r\n").toBase64();
    // So small that neither the signed text nor the picture fits in one piece; the reader has to
    // ask repeatedly and join the parts.
    script.ChunkSize = 8;
    script.Number = "JPK-1001";
    Model.SetEDocument(script);
    IZelkFPEReceipt document;
    size_t mark = Mark();
    ASSERT_TRUE(FP.ReadEDocument(zfprnPrintout, 7, zfprfDataAndImage, 8, document))
        << FP.LastErrorMessage().toStdString();
    const QList<QByteArray> frames = FramesSince(mark);
    ASSERT_FALSE(frames.isEmpty());
    // Just the opening request is pinned, with the document number 7 as its third field. How many
    // requests follow depends on the chunk size and is covered by comparing the joined contents.
    EXPECT_EQ(frames.first(), QByteArray("8192!e0/1/7/3/"));
    EXPECT_EQ(document.Value(QStringLiteral("Number")).toString(), QStringLiteral("JPK-1001"));
    EXPECT_EQ(document.Value(QStringLiteral("JWS")).toString(), QString::fromLatin1(script.JWS));
    EXPECT_EQ(document.Picture(), QByteArray("\x89PNG\r\n"));

    // No such document, and a removal the printer refuses.
    Model.SetEDocument(TPrinterModel::TEDocumentScript());
    document = IZelkFPEReceipt();
    EXPECT_FALSE(FP.ReadEDocument(zfprnPrintout, 8, zfprfDataAndImage, 8, document));
    EXPECT_EQ(FP.LastError(), 1);
    // The object is fresh, so anything found in it would be left from a half-done read.
    EXPECT_TRUE(document.IsEmpty());
    Model.Fail("!EDB", 1524);
    ExpectRefusal(
        [](TOpenControl& fp) { return fp.RemoveRejectedEDocument(0); }, 1524, Protocol::Errors::GetErrorText(1524));
    mark = Mark();
    // Same call with a format that is not offered. It must be turned down before the request for
    // the document goes out.
    EXPECT_FALSE(FP.ReadEDocument(zfprnPrintout, 7, 2, 8, document));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

// ---------------------------------------------------------------------------
// Payment terminal

TEST_F(ProtocolMembersTest, PaymentTerminalMembersGoThroughThePrintersLink)
{
    // Holds what the first row reads, before the second row changes the speed. The test relies on
    // that order when it expects the old speed first.
    IZelkFPEFTSettings settings;
    IZelkFPEFTSettings fastest;
    fastest.Speed = 115200;
    // The amounts are whole units here and appear in the frame with two decimals: 123 gives
    // 123.00, split into 100.00 net and 23.00 tax.
    IZelkFPEFTPayment payment;
    payment.GrossAmount = 123;
    payment.NetAmount = 100;
    payment.VATAmount = 23;
    payment.CurrencyCode = QStringLiteral("PLN");
    IZelkFPEFTPaymentState running;
    IZelkFPEFTPaymentState last;
    // Writing the settings reads them first, as the USB settings do, and then sends the whole
    // record with the new speed. The payment rows are a sequence too: perform, look at the running
    // payment, cancel, look at the last one.
    ExpectFrames({
        { "ReadEFTSettings", [&settings](TOpenControl& fp) { return fp.ReadEFTSettings(settings); }, { "?EFT" } },
        { "WriteEFTSettings", [&fastest](TOpenControl& fp) { return fp.WriteEFTSettings(fastest); },
            { "?EFT", "@EFT6000/00:00:00:00:00:00\r0/\r7/0/0/" } },
        { "WriteEFTPayment perform", [&payment](TOpenControl& fp) { return fp.WriteEFTPayment(zfpeaPerform, payment); },
            { "^q1/\r123.00/100.00/23.00/0.00/0.00/PLN\r\r" } },
        { "ReadEFTPaymentState running", [&running](TOpenControl& fp) { return fp.ReadEFTPaymentState(1, running); },
            { "1?q" } },
        { "WriteEFTPayment cancel", [&payment](TOpenControl& fp) { return fp.WriteEFTPayment(zfpeaCancel, payment); },
            { "2^q" } },
        { "ReadEFTPaymentState last",
            [&last](TOpenControl& fp) { return fp.ReadEFTPaymentState(zfpitLastTransaction, last); }, { "2?q" } },
    });
    // Read in the first row, so this is still the speed from before the write; the second read has
    // to give the new one.
    EXPECT_EQ(settings.Speed, 57600);
    ASSERT_TRUE(FP.ReadEFTSettings(settings));
    EXPECT_EQ(settings.Speed, 115200);
    EXPECT_EQ(running.Value(QStringLiteral("Amount")).toString(), QStringLiteral("123.00"));
    EXPECT_EQ(running.Value(QStringLiteral("StateCode")).toString(), QStringLiteral("1"));
    // The payment was cancelled before it was completed, so the printer's record of the last
    // transaction shows it as failed.
    EXPECT_EQ(last.Value(QStringLiteral("Result")).toString(), QStringLiteral("0")); // failed

    // The printer answers as usual but cannot reach its terminal. The payment then fails with the
    // printer's number for that, not with a communication error of the link.
    Api.SetTerminalReachable(false);
    ExpectRefusal([&payment](TOpenControl& fp) { return fp.WriteEFTPayment(zfpeaPerform, payment); },
        TDeviceAPIStore::UnreachableError, Protocol::Errors::GetErrorText(TDeviceAPIStore::UnreachableError));

    // A speed the link has not is refused before anything goes out.
    IZelkFPEFTSettings odd;
    // The check comes before the read that normally starts a write, so not even ?EFT may go out.
    // The error is the general 1 and not a native number.
    odd.Speed = 1000;
    size_t mark = Mark();
    EXPECT_FALSE(FP.WriteEFTSettings(odd));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(Printer.Requests().size(), mark);
    // Neither the state kind 0 nor the payment action 0 has a command. The loop takes a new mark
    // for each call, so traffic from the first could not be blamed on the second.
    for (const TMemberCall& call :
        QList<TMemberCall> { [&running](TOpenControl& fp) { return fp.ReadEFTPaymentState(0, running); },
            [&payment](TOpenControl& fp) { return fp.WriteEFTPayment(0, payment); } }) {
        mark = Mark();
        EXPECT_FALSE(call(FP));
        EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
        EXPECT_EQ(Printer.Requests().size(), mark);
    }
}

// ---------------------------------------------------------------------------
// Paper, card receipts, graphics and the goods database

TEST_F(ProtocolMembersTest, PaperCardReceiptAndGraphicMembersUseTheirCommands)
{
    // Paper has to move before there is a length to read; the printout and its two lines serve
    // that purpose.
    ASSERT_TRUE(FP.OpenNonFiscalPrintoutEx(200, 1, false));
    const IZelkFPVariantList text = Texts({ QStringLiteral("Linia") });
    ASSERT_TRUE(FP.NonFiscalPrintoutItemEx(200, 0, 0, text));
    ASSERT_TRUE(FP.NonFiscalPrintoutItemEx(200, 0, 0, text));
    int millimetres = 0;
    ExpectFrames({ { "ReadPrintedPaperLength",
        [&millimetres](TOpenControl& fp) { return fp.ReadPrintedPaperLength(millimetres); }, { "@p1/" } } });
    // The length the emulator counts for what was printed above. It is read while the printout is
    // still open, so changing the number of lines changes this figure.
    EXPECT_EQ(millimetres, 8);
    ASSERT_TRUE(FP.CloseNonFiscalPrintout(200, QString(), IZelkFPVariantList()));

    // One card transaction serves three rows and the refusal at the end; the rows differ just in
    // the copies asked for.
    IZelkFPCardTransaction card;
    card.ReceiptNumber = QStringLiteral("1234-01");
    card.TerminalNumber = QStringLiteral("12");
    card.Customer = QStringLiteral("Jan Kowalski");
    card.CardName = QStringLiteral("VISA");
    card.CardNumber = QStringLiteral("1234 7890 13 12");
    card.CardExpMonth = 9;
    card.CardExpYear = 2001;
    card.Amount = Money(100);
    card.AuthorizationCode = QStringLiteral("648203");
    // The common part of the three frames. The month is filled up to two digits, so 9 becomes 09,
    // and two empty fields stand in front of the receipt number.
    const QByteArray fields = "\r\r1234-01\rJan Kowalski\r12\rVISA\r1234 7890 13 12\r09\r2001\r648203\r100.00/";
    // Puts a small graphic in slot 3: eight dots wide, one high, one byte of data. The checksum
    // row and the delete row work on it in that order.
    Model.SetGraphicSlot(3, "00080001FF");
    IZelkFPVariantList graphics;
    QString crc;
    // The second parameter tells the printer what to do about a copy: 0 waits for a key, 1 prints
    // it at once, 2 means none. The delete row has to follow the checksum row, since it empties
    // the slot.
    ExpectFrames({
        { "CardReceipt with a copy after a key", [&card](TOpenControl& fp) { return fp.CardReceipt(card, 2, true); },
            { "1;0#g" + fields } },
        { "CardReceipt with a copy at once", [&card](TOpenControl& fp) { return fp.CardReceipt(card, 2, false); },
            { "1;1#g" + fields } },
        { "CardReceipt without a copy", [&card](TOpenControl& fp) { return fp.CardReceipt(card, 1, false); },
            { "1;2#g" + fields } },
        { "ReadBitmapCRC", [&crc](TOpenControl& fp) { return fp.ReadBitmapCRC(btPrintout, 3, crc); },
            { "10;0;3^f0/0/0/0/\r" } },
        { "DeleteBitmap", [](TOpenControl& fp) { return fp.DeleteBitmap(btPrintout, 3); }, { "1;0;3^f0/0/0/0/\r" } },
    });
    // The expected value is Qt's 16-bit checksum of the slot's text, as four upper-case hex
    // digits. Filling up on the left matters when the checksum is below 1000 hex.
    EXPECT_EQ(
        crc, QString::fromLatin1(QByteArray::number(qChecksum("00080001FF"), 16).toUpper().rightJustified(4, '0')));
    EXPECT_TRUE(Model.GraphicSlot(3).isEmpty());
    ASSERT_TRUE(FP.ReadBitmapCRC(btPrintout, 3, crc));
    // An empty slot is no error: the call succeeds and the checksum is an empty string.
    EXPECT_EQ(crc, QString());

    // A picture file goes into the slot as the printer's graphic text: a
    // black row over a white one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bitmap = QDir(folder.path()).filePath(QStringLiteral("logo.bmp"));
    // Sixteen by two dots gives the text 0010 0002 0000 FFFF: the width and the height in hex,
    // then one row of zeros for black and one of ones for white.
    QImage picture(16, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < 16; ++x)
        picture.setPixel(x, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(picture.save(bitmap, "BMP"));
    size_t mark = Mark();
    ASSERT_TRUE(FP.WriteBitmap(btPrintout, 5, 0, bitmap)) << FP.LastErrorMessage().toStdString();
    // The upload may take several commands, so the whole list from the command builder is compared
    // and the slot is then checked for the joined text.
    EXPECT_EQ(FramesSince(mark), Protocol::Commands::Graphic::BuildUploadCommands(5, "001000020000FFFF"));
    EXPECT_EQ(Model.GraphicSlot(5), QByteArray("001000020000FFFF"));
    mark = Mark();
    // The file is opened before anything is sent, so a missing one ends in the control and leaves
    // slot 5 alone.
    EXPECT_FALSE(FP.WriteBitmap(btPrintout, 5, 0, QDir(folder.path()).filePath(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(Printer.Requests().size(), mark);

    // The model is given a fixed answer with three slots, independent of the slots filled above.
    Model.Answer("?f", "?f1/3/10/", true);
    ExpectFrames({ { "ReadPrintoutGraphicList",
        [&graphics](TOpenControl& fp) { return fp.ReadPrintoutGraphicList(graphics); }, { "?f" } } });
    EXPECT_EQ(graphics.ToVariant(), (QVariantList { 1, 3, 10 }));

    // The first asks for more copies than the command can express, the next two name another type
    // of graphic, and the last gives attributes that the upload has no place for.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "CardReceipt with three copies", [&card](TOpenControl& fp) { return fp.CardReceipt(card, 3, false); } },
        { "ReadBitmapCRC of another type", [&crc](TOpenControl& fp) { return fp.ReadBitmapCRC(2, 3, crc); } },
        { "DeleteBitmap of another type", [](TOpenControl& fp) { return fp.DeleteBitmap(0, 3); } },
        { "WriteBitmap with attributes",
            [](TOpenControl& fp) { return fp.WriteBitmap(btPrintout, 3, 1, QStringLiteral("logo.bmp")); } },
    };
    ExpectNotAvailable(calls);
}

TEST_F(ProtocolMembersTest, TheGoodsDatabaseIsAskedAndCheckedByThePrinter)
{
    bool canBeSold = false;
    const QByteArray flour = Device(QStringLiteral("Mąka wrocławska"));
    // The check of a whole database goes in three steps, begin, item and finish, told apart by the
    // parameters 0, 1 and 2 of one command.
    ExpectFrames({
        { "CheckSalePossibility",
            [&canBeSold](TOpenControl& fp) {
                return fp.CheckSalePossibility(QStringLiteral("Mąka wrocławska"), QStringLiteral("B"), canBeSold);
            },
            { "$g" + flour + "\rB/" } },
        { "DatabaseCheckBegin", [](TOpenControl& fp) { return fp.DatabaseCheckBegin(0); }, { "0#b" } },
        { "DatabaseCheckItem",
            [](TOpenControl& fp) {
                return fp.DatabaseCheckItem(QStringLiteral("Mąka wrocławska"), QStringLiteral("A"));
            },
            { "1#b" + flour + "\rA/" } },
        { "DatabaseCheckFinish", [](TOpenControl& fp) { return fp.DatabaseCheckFinish(); }, { "2#b" } },
    });
    // Nothing was sold under this name so far, so any rate is allowed.
    EXPECT_TRUE(canBeSold);

    // A name sold at one rate is blocked at another.
    ASSERT_TRUE(FP.OpenReceipt());
    // The sale binds the name to rate A. The printer learns it from a receipt, so the receipt has
    // to be closed too before the checks that follow.
    ASSERT_TRUE(FP.ReceiptItem(
        QStringLiteral("Mąka wrocławska"), QStringLiteral("A"), Money(2), 1, QStringLiteral("kg"), Money(2)));
    ASSERT_TRUE(FP.CloseReceipt(Money(2), Money(2), Money(0), zfpdtPercentage));
    ASSERT_TRUE(FP.CheckSalePossibility(QStringLiteral("Mąka wrocławska"), QStringLiteral("B"), canBeSold));
    // A refusal to sell is an answer and not an error: the call succeeds and the out-value says
    // no. The same question for rate A then gives true again, so the out-value is written both
    // ways.
    EXPECT_FALSE(canBeSold);
    ASSERT_TRUE(FP.CheckSalePossibility(QStringLiteral("Mąka wrocławska"), QStringLiteral("A"), canBeSold));
    EXPECT_TRUE(canBeSold);

    const size_t mark = Mark();
    // Another kind of check than 0 has no command, and the control says so without asking the
    // printer.
    EXPECT_FALSE(FP.DatabaseCheckBegin(1));
    EXPECT_EQ(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

// ---------------------------------------------------------------------------
// Identification, headers, tax rates and servers

TEST_F(ProtocolMembersTest, ProgrammingMembersSendTheirConfigurationCommands)
{
    // Three lines: a centred name, an empty line, and a bold centred address of two fields. The
    // empty line has to be kept, because it takes up a line on paper.
    IZelkFPPrintoutHeader header;
    header.AddLine().AdField(zfpfkTaxPayerName, QStringLiteral("Firma Przykładowa")).TextAlignment = taCenter;
    header.AddLine();
    IZelkFPPrintoutHeaderLine& address = header.AddLine();
    // Gives both fields of the line the same look, since the command holds alignment and weight
    // per line. The loop uses the pointers after both fields were added, so it relies on the first
    // reference AdField returned staying valid.
    for (IZelkFPPrintoutHeaderField* field : { &address.AdField(zfpfkStreetName, QStringLiteral("Długa")),
             &address.AdField(zfpfkBuildingNumber, QStringLiteral("1")) }) {
        field->TextAlignment = taCenter;
        field->FontAttributes = faBoldFont;
    }
    // The same header in the form the command builder takes, where look belongs to the line and
    // the fields carry just a kind and a text.
    THeader expected;
    expected.Lines << THeaderLine { haCenter, {}, { { hfkTaxPayerName, QStringLiteral("Firma Przykładowa") } } }
                   << THeaderLine {}
                   << THeaderLine { haCenter, hfaBold,
                          { { hfkStreet, QStringLiteral("Długa") }, { hfkBuilding, QStringLiteral("1") } } };
    // Ten places, of which the first seven go to the printer. -1, not used, is sent as 99.99 and
    // -2, exempt, as 98.99, which gives 23/8/0/5/3/99.99/98.99/.
    const TZelkFiscalPrinter::TTaxRates rates { 23, 8, 0, 5, 3, -1, -2, -1, -1, -1 };
    // Sets four rates and leaves the others at their defaults, which the frame shows as 99.99 for
    // the three remaining places.
    IZelkFPPreparedTaxRates prepared;
    prepared.DateTime = Moment(2025, 6, 1);
    prepared.ConfirmationType = zfpctWithoutConfirmation;
    prepared.TaxRateA = 23;
    prepared.TaxRateB = 8;
    prepared.TaxRateC = 0;
    prepared.TaxRateD = 5;
    Online.SetServerAddress(3, "time.example.pl:123");
    IZelkFPServerInfo server;
    // Switching the preparation of rates on sends the date and the rates, while switching it off
    // sends 0$P alone, although the same record is passed. The header is compared with the
    // builder's output and the others with literal frames.
    ExpectFrames({
        { "ProgramIDNo",
            [](TOpenControl& fp) { return fp.ProgramIDNo(QStringLiteral("123-456-78-90"), 0, 0, QString()); },
            { "0$n123-456-78-90/" } },
        { "ProgramHeader",
            [](TOpenControl& fp) {
                return fp.ProgramHeader(QStringLiteral("           Testowa drukarka fiskalna"), 0, 0);
            },
            { "0$f           Testowa drukarka fiskalna\xFF" } },
        { "ProgramPrintoutHeader", [&header](TOpenControl& fp) { return fp.ProgramPrintoutHeader(header); },
            { Protocol::Commands::Header::BuildHeaderWriteCommand(expected, false, 0) } },
        { "ProgramTaxRates", [&rates](TOpenControl& fp) { return fp.ProgramTaxRates(rates); },
            { "7$p23/8/0/5/3/99.99/98.99/" } },
        { "ProgramTaxRatesNew",
            [&rates](TOpenControl& fp) { return fp.ProgramTaxRatesNew(rates, Moment(2025, 5, 31)); },
            { "7;1$p23/8/0/5/3/99.99/98.99/2025-05-31;" } },
        { "PrepareTaxRatesProgramming on",
            [&prepared](TOpenControl& fp) { return fp.PrepareTaxRatesProgramming(zfptrpActivate, prepared); },
            { "1;25;6;1;0;0;0;1$P23/8/0/5/99.99/99.99/99.99/" } },
        { "PrepareTaxRatesProgramming off",
            [&prepared](TOpenControl& fp) { return fp.PrepareTaxRatesProgramming(zfptrpDeactivate, prepared); },
            { "0$P" } },
        { "ReadServerInfo", [&server](TOpenControl& fp) { return fp.ReadServerInfo(3, server); }, { "?SERW3/" } },
    });
    EXPECT_EQ(server.Address, QStringLiteral("time.example.pl:123"));
    // The port is taken out of the address text for the caller, and the address itself keeps it.
    EXPECT_EQ(server.Port, 123);

    // What no command carries: rates beyond G, fields of one line that
    // disagree on their look, a second tax number, a server type of none.
    TZelkFiscalPrinter::TTaxRates ten = rates;
    ten[9] = 7;
    IZelkFPPrintoutHeader mixed;
    // Two fields of one line with different alignments, which the command cannot express since it
    // has one alignment for the line.
    IZelkFPPrintoutHeaderLine& line = mixed.AddLine();
    line.AdField(zfpfkPostalCode, QStringLiteral("00-001"));
    line.AdField(zfpfkCity, QStringLiteral("Warszawa")).TextAlignment = taRight;
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "ProgramTaxRates with rate J", [&ten](TOpenControl& fp) { return fp.ProgramTaxRates(ten); } },
        { "ProgramPrintoutHeader with mixed alignments",
            [&mixed](TOpenControl& fp) { return fp.ProgramPrintoutHeader(mixed); } },
        { "ProgramIDNo at index 1",
            [](TOpenControl& fp) { return fp.ProgramIDNo(QStringLiteral("1"), 1, 0, QString()); } },
        { "ReadServerInfo of type 6", [&server](TOpenControl& fp) { return fp.ReadServerInfo(6, server); } },
    };
    ExpectNotAvailable(calls);
    // A fiscalized printer refuses a new tax number.
    Model.Fail("$n", 82);
    ExpectRefusal([](TOpenControl& fp) { return fp.ProgramIDNo(QStringLiteral("123-456-78-90"), 0, 0, QString()); }, 82,
        QStringLiteral("Rozkaz niedozwolony w bieżącym stanie urządzenia"));
}

// ---------------------------------------------------------------------------
// Receipts

TEST_F(ProtocolMembersTest, ReceiptMembersSendTheLinesAndClosingsOfTheSaleCommands)
{
    // A line with a code: 20 pieces at 2.28, together 45.60. The code makes the member use another
    // form of the command, with the code behind the name.
    IZelkFPReceiptItem coded;
    coded.Name = QStringLiteral("Płyta DVD-RW");
    coded.TaxRateName = QStringLiteral("A");
    coded.Price = 2.28;
    coded.Quantity = 20;
    coded.Amount = 45.60;
    coded.Code = QStringLiteral("5901234123457");
    // No amount is given here, and the frame has to contain it all the same: 5 at 58.90 makes
    // 294.50, before the discount of 10.00.
    IZelkFPReceiptItem described;
    described.Name = QStringLiteral("Papier");
    described.TaxRateName = QStringLiteral("A");
    described.Price = 58.90;
    described.Quantity = 5;
    described.DiscountType = zfpdtCash;
    described.Discount = 10;
    // Index 16 goes with a name of one's own, which is then sent as text. In the
    // SetTaxRateDiscount row the index is 0 and the name given there must not show up in the
    // frame.
    described.DiscountNameIndex = 16;
    described.DiscountName = QStringLiteral("Rabat na papier");
    described.Description = QStringLiteral("500 arkuszy");
    IZelkFPAdvance advance;
    advance.TaxRateName = QStringLiteral("A");
    advance.Amount = 2;
    advance.Description = QStringLiteral("Zaliczka");
    IZelkFPAmount card;
    card.AmountType = zfpatCard;
    card.Name = QStringLiteral("VISA");
    card.Value = Money(6.00);
    const QByteArray flour = Device(QStringLiteral("Mąka wrocławska"));

    // Lines are numbered as they are sold: the first is 1, the voided one goes out as 0 but still
    // uses up a number, and the next is 3. Moving, adding or removing an item row shifts the
    // numbers in all rows after it.
    ExpectFrames({
        { "OpenReceipt", [](TOpenControl& fp) { return fp.OpenReceipt(); }, { "0;0$h" } },
        { "ReceiptItem",
            [](TOpenControl& fp) {
                return fp.ReceiptItem(QStringLiteral("Mąka wrocławska"), QStringLiteral("A"), Money(2.13), 1.23,
                    QStringLiteral("kg"), Money(2.62));
            },
            { "1;0$l" + flour + "\r1.2300kg\rA/2.13/2.62//" } },
        { "ReceiptItem voided",
            [](TOpenControl& fp) {
                // A negative quantity voids the line. The sign moves into the line number 0, and
                // quantity and amount are sent as positive 1.0000 and 2.13.
                return fp.ReceiptItem(QStringLiteral("Mąka wrocławska"), QStringLiteral("A"), Money(2.13), -1,
                    QStringLiteral("kg"), Money(-2.13));
            },
            { "0;0$l" + flour + "\r1.0000kg\rA/2.13/2.13//" } },
        { "ReceiptItemEx amount discount",
            [](TOpenControl& fp) {
                return fp.ReceiptItemEx(QStringLiteral("Cukier"), QStringLiteral("A"), Money(2.99), 15,
                    QStringLiteral("kg"), Money(44.85), Money(5.00), zfpdtCash);
            },
            { "3;1$lCukier\r15.0000kg\rA/2.99/44.85/5.00/" } },
        { "ReceiptItemEx percentage surcharge",
            [](TOpenControl& fp) {
                // A negative discount is a surcharge. The frame carries 10.00 without a sign, and
                // the parameter in front of the command says what it is.
                return fp.ReceiptItemEx(QStringLiteral("Herbata"), QStringLiteral("B"), Money(3.15), 4, QString(),
                    Money(12.60), Money(-10), zfpdtPercentage);
            },
            { "4;4$lHerbata\r4.0000\rB/3.15/12.60/10.00/" } },
        { "ReceiptItemEx2",
            [](TOpenControl& fp) {
                // Here the discount has a number, 3, for its name, so the text field for a name
                // stays empty.
                return fp.ReceiptItemEx2(QStringLiteral("Banany"), QStringLiteral("C"), Money(3.23), 2.33,
                    QStringLiteral("kg"), Money(7.53), Money(5), zfpdtPercentage, 3, QString());
            },
            { "5;2;3;0$lBanany\r2.3300kg\rC/3.23/7.53/5.00/\r" } },
        { "PrintReceiptItem with a code", [&coded](TOpenControl& fp) { return fp.PrintReceiptItem(coded); },
            { Device(QStringLiteral("6;0;^lPłyta DVD-RW\r5901234123457\r20.0000\rA/2.28/45.60//\r")) } },
        { "PrintReceiptItem with a description",
            [&described](TOpenControl& fp) { return fp.PrintReceiptItem(described); },
            { "7;1;16;1$lPapier\r5.0000\rA/58.90/294.50/10.00/Rabat na papier\r500 arkuszy\r" } },
        { "DepositItem",
            [](TOpenControl& fp) {
                return fp.DepositItem(zfpdtDepositIn, QStringLiteral("2"), Money(0.70), 3, QString(), Money(2.10));
            },
            { "6$d2.10/2\r3.0000\r" } },
        { "DepositItem returned and voided",
            [](TOpenControl& fp) {
                // Returned deposits use another command parameter than taken ones, and voiding one
                // selects yet another; quantity and value lose their minus sign in the same way as
                // for items.
                return fp.DepositItem(zfpdtDepositOut, QStringLiteral("1"), Money(0.60), -1, QString(), Money(-0.60));
            },
            { "11$d0.60/1\r1.0000\r" } },
        { "SetReceiptDiscount",
            [](TOpenControl& fp) { return fp.SetReceiptDiscount(zfpdtPercentage, 10, QStringLiteral("Karta")); },
            { "1$nKarta\r10.00/" } },
        { "SetTaxRateDiscount",
            [](TOpenControl& fp) {
                // The surcharge's sign again goes into the parameters, while the base 100.00 and
                // the value 10.00 are sent positive. The name is dropped because of its index.
                return fp.SetTaxRateDiscount(
                    QStringLiteral("C"), 100, zfpdtCash, -10, 0, QStringLiteral("ignored below 16"));
            },
            { "2;4;0$L100.00/10.00/" } },
        { "SetSubtotalDiscount",
            [](TOpenControl& fp) {
                // With index 16 the free name does go out, as the last field.
                return fp.SetSubtotalDiscount(50, zfpdtPercentage, 10, 16, QStringLiteral("okazja"));
            },
            { "1;16$Y50.00/10.00/okazja\r" } },
        { "PaymentItem",
            [](TOpenControl& fp) { return fp.PaymentItem(zfpatCheque, QStringLiteral("123-456"), Money(7)); },
            { "1;2$b7.00/123-456\r" } },
        { "PaymentItemEx", [&card](TOpenControl& fp) { return fp.PaymentItemEx(card); }, { "1;1$b6.00/VISA\r" } },
        { "PrintCustomerIdentifier",
            [](TOpenControl& fp) { return fp.PrintCustomerIdentifier(tpiNIP, QStringLiteral("1234567890")); },
            { "100;1$z1234567890\r" } },
        { "Advance", [&advance](TOpenControl& fp) { return fp.Advance(zfpaoAdvanceClearance, advance); },
            { "1@zZaliczka\rA\r2.00/0.00/" } },
    });
    // These texts stay in the control and are picked up when a receipt is closed. Section 2 is
    // sent before section 1, as the start of the closing's text shows: first the desk, then the
    // cashier.
    FP.SetCashierTxtSections(1, QStringLiteral("Jan"));
    FP.SetCashierTxtSections(2, QStringLiteral("Kasa 1"));
    FP.SetFooterTxtSections(0, QStringLiteral("Dziękujemy\r\nZapraszamy"));
    IZelkFPReceiptSummary summary;
    // The payments are 10.00 in cash and 1.00 by card, and the closing sends their sum, 11.00,
    // next to the total 5.30 and the deposits of 2.10. The single payments go out as frames of
    // their own before it.
    summary.Amounts.Add(zfpatTotal, QStringLiteral("Razem"), Money(5.30), QString());
    summary.Amounts.Add(zfpatCash, QString(), Money(10.00), QString());
    summary.Amounts.Add(zfpatCard, QStringLiteral("VISA"), Money(1.00), QString());
    summary.Deposits.Add(zfpdtDepositIn, Money(2.10), 3, QString(), QStringLiteral("2"), QString());
    summary.SystemNumber = QStringLiteral("Faktura 123");
    // This end type leaves the footer open, so further footer texts can be added after the closing
    // until FinalizeReceipt ends the printout.
    summary.EndType = zfpretNew;
    // The three rows belong together: the closing, one text for the open footer and the end of the
    // printout. FinalizeReceipt sent before the text would leave no footer to add it to.
    ExpectFrames({
        { "CloseReceiptEx2", [&summary](TOpenControl& fp) { return fp.CloseReceiptEx2(summary); },
            { "1;0$b10.00/\r", "1;1$b1.00/VISA\r",
                "0;3;0;0;0;1;0;1;0;0;1;0$yKasa 1\rJan\rFaktura 123\r\r\r5.30/0.00//11.00//2.10/" } },
        { "FooterTextItem", [](TOpenControl& fp) { return fp.FooterTextItem(132, QStringLiteral("12 3456")); },
            { "20;132$z12 3456\r" } },
        { "FinalizeReceipt", [](TOpenControl& fp) { return fp.FinalizeReceipt(0); }, { "28;0$z" } },
    });
}

TEST_F(ProtocolMembersTest, AClosedReceiptIsReadBackFromThePrinter)
{
    FP.SetFooterTxtSections(0, QStringLiteral("Serdecznie zapraszamy"));
    // CloseReceipt takes the total first and the payment second, but the frame has them the other
    // way round: 10.00/4.59/5.00/. The total is 2.46 + 2.13.
    ExpectFrames({
        { "OpenReceipt", [](TOpenControl& fp) { return fp.OpenReceipt(); }, { "0;0$h" } },
        { "ReceiptItem",
            [](TOpenControl& fp) {
                return fp.ReceiptItem(QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("A"), Money(1.23), 2,
                    QStringLiteral("szt"), Money(2.46));
            },
            { "1;0$l" + Device(QStringLiteral("Zażółć gęślą jaźń")) + "\r2.0000szt\rA/1.23/2.46//" } },
        { "ReceiptItem",
            [](TOpenControl& fp) {
                return fp.ReceiptItem(QStringLiteral("Mąka wrocławska"), QStringLiteral("B"), Money(2.13), 1,
                    QStringLiteral("kg"), Money(2.13));
            },
            { "2;0$l" + Device(QStringLiteral("Mąka wrocławska")) + "\r1.0000kg\rB/2.13/2.13//" } },
        { "CloseReceipt",
            [](TOpenControl& fp) { return fp.CloseReceipt(Money(4.59), Money(10), Money(5), zfpdtPercentage); },
            { "1;0;1;0;1;0$e\rSerdecznie zapraszamy\r10.00/4.59/5.00/" } },
    });
    // The sale reaches the totals of the rates when the receipt is closed, in hundredths: 246 for
    // A and 213 for B.
    EXPECT_EQ(Store.SaleTotal(0), 246);
    EXPECT_EQ(Store.SaleTotal(1), 213);

    IZelkFPReceipt receipt;
    size_t mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceipt(receipt));
    // The receipt is read in groups: its summary, then items, deposits and payments, each from
    // index 0 until the printer has no more. Two items need three requests, no deposits need one,
    // and one payment needs two.
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "0;0?l", "1;0?l", "1;1?l", "1;2?l", "2;0?l", "3;0?l", "3;1?l" }));
    EXPECT_EQ(receipt.ItemsCount(), 2);
    EXPECT_EQ(receipt.PaymentsCount(), 1);
    EXPECT_EQ(receipt.Total, Money(4.59));
    ASSERT_EQ(receipt.Items.Count(), 2);
    EXPECT_EQ(receipt.Items[0].Name, QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(receipt.Items[0].Quantity, 2);
    EXPECT_EQ(receipt.Items[0].Unit, QStringLiteral("szt"));
    EXPECT_EQ(receipt.Items[0].Price, Money(1.23));
    EXPECT_EQ(receipt.Items[0].Amount, Money(2.46));
    EXPECT_EQ(receipt.Items[1].PTU, QStringLiteral("B"));
    ASSERT_EQ(receipt.Payments.Count(), 1);
    // Paid in cash by the closing itself, without a payment line of its own, and still listed as a
    // form of payment with the full 10.00.
    EXPECT_EQ(receipt.Payments[0].AmountType, zfpatCash);
    EXPECT_EQ(receipt.Payments[0].Value, Money(10.00));

    IZelkFPReceipt summary;
    mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceiptSummary(summary));
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { "0;0?l" });
    // The counts come from the printer's summary, so they are known although no item was fetched;
    // the list itself has to stay empty.
    EXPECT_EQ(summary.ItemsCount(), 2);
    EXPECT_EQ(summary.Items.Count(), 0);
    IZelkFPReceipt payments;
    mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceiptPaymentForms(payments));
    // Only the payment group is asked for, up to the answer that ends it.
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "3;0?l", "3;1?l" }));
    EXPECT_EQ(payments.Payments.Count(), 1);
}

TEST_F(ProtocolMembersTest, AnAbortedReceiptIsCancelled)
{
    OpenSale();
    ExpectFrames({ { "AbortReceipt", [](TOpenControl& fp) { return fp.AbortReceipt(); }, { "0$e" } } });
    // Cancelling must leave no trace in the totals: the 5.00 of the sale was never added to rate
    // A.
    EXPECT_FALSE(Store.TransactionOpen());
    EXPECT_EQ(Store.SaleTotal(0), 0);
}

// ---------------------------------------------------------------------------
// Invoices

TEST_F(ProtocolMembersTest, InvoiceMembersSendTheInvoiceCommands)
{
    // The same parameters open three invoices in this test, so the object must not be changed on
    // the way.
    IZelkFPInvoiceOpenParameters open;
    open.SummaryFlags = isfPennyAmountInWords | isfPaymentForms;
    open.PrintFlags = ipfSkipOriginalLabel | ipfBuyerInfoAndName | ipfBoldBuyerTaxPayerId;
    open.AdditionalCopyCount = 255;
    open.InvoiceNumber = QStringLiteral("F 13/9001/12");
    open.BuyerTaxPayerID = QStringLiteral("876-543-21-09");
    open.BuyerName = QStringLiteral("Jan Kowalski");
    open.SellerName = QStringLiteral("ORVANTA SA");
    // Each entry becomes a line of the buyer's data in the frame, in this order, ahead of the tax
    // number.
    open.BuyerData = QStringList { QStringLiteral("PRZYKŁADOWA FIRMA"), QStringLiteral("ul. Długa 1") };
    open.SaleDate = Moment(2025, 3, 15);
    open.PaidText = QStringLiteral("ZAPŁACONO");
    // One piece at 123.45 with 3.45 taken off leaves the 120.00 that the summary below gives as
    // the total. The frame carries the price before the discount and the discount on its own.
    IZelkFPInvoiceItem item;
    item.Name = QStringLiteral("Towar nr 1");
    item.Description = QStringLiteral("Opis towaru nr 1");
    item.Quantity = 1;
    item.QuantityUnit = QStringLiteral("szt");
    item.TaxRate = QStringLiteral("A");
    item.Price = 123.45;
    item.Value = 123.45;
    item.DiscountType = zfpdtCash;
    item.Discount = 3.45;
    item.DiscountNameIndex = 16;
    item.DiscountName = QStringLiteral("kwotowy");
    IZelkFPReceiptSummary summary;
    // The total is covered by two payments of 60.00, one in cash and one on credit; the closing
    // sends both values in a single frame and has no separate payment frames.
    summary.Amounts.Add(zfpatTotal, QString(), Money(120.00), QStringLiteral("Wartość faktury"));
    summary.Amounts.Add(zfpatCash, QString(), Money(60.00), QString());
    summary.Amounts.Add(zfpatCredit, QString(), Money(60.00), QString());
    summary.SystemNumber = QStringLiteral("#F 13/9001/12");
    summary.EndType = zfpretNew;
    FP.SetCashierTxtSections(1, QStringLiteral("Kasjer 1"));
    // Opening takes two frames: the first starts the invoice with the buyer and seller texts, the
    // second adds the settings of the printout, the sale date as 25;03;15 and the paid text.
    ExpectFrames({
        { "InvoiceOpen", [&open](TOpenControl& fp) { return fp.InvoiceOpen(open); },
            { Device(QStringLiteral("0;2;1;0;0;0;255;0;0;1;0$hF 13/9001/12\rPRZYKŁADOWA FIRMA\rul. Długa 1\r"
                                    "876-543-21-09\r\r\r\rORVANTA SA\r\rJan Kowalski\r")),
                Device(
                    QStringLiteral("255;1;0;1;25;03;15;16;136;0;8@c\r\rJan Kowalski\rORVANTA SA\rZAPŁACONO\r\r")) } },
        { "InvoicePrintItem", [&item](TOpenControl& fp) { return fp.InvoicePrintItem(item); },
            { "1;1;16;1$lTowar nr 1\r1.0000szt\rA/123.45/123.45/3.45/kwotowy\rOpis towaru nr 1\r" } },
        { "InvoiceCloseEx", [&summary](TOpenControl& fp) { return fp.InvoiceCloseEx(summary); },
            { "0;3;0;0;0;0;0;1;1;0;1;5;0$y\rKasjer 1\r#F 13/9001/12\r\r120.00/0.00//60.00/60.00//" } },
        { "FooterTextItem", [](TOpenControl& fp) { return fp.FooterTextItem(32, QStringLiteral("Bank")); },
            { "20;32$zBank\r" } },
        { "InvoiceFinalize", [](TOpenControl& fp) { return fp.InvoiceFinalize(0); }, { "28;0$z" } },
        { "ReadInvoicesCount",
            [](TOpenControl& fp) {
                int count = 0;
                return fp.ReadInvoicesCount(count);
            },
            { "50#s" } },
    });
    int count = 0;
    ASSERT_TRUE(FP.ReadInvoicesCount(count));
    // The count goes up when an invoice is closed. The same request, 50#s, also serves
    // ReadDocumentInfo.
    EXPECT_EQ(count, 1);

    // The other way of closing puts the cashier, footer lines and payment into one command and
    // needs no finalizing. Here too the cash, 50.50, comes before the total, 1.50.
    IZelkFPInvoiceCloseParameters close;
    close.Total = 1.5;
    close.Cashier = QStringLiteral("Kasjer 1");
    close.Cash = 50.5;
    close.FooterLines = QStringList { QStringLiteral("Do czasu zapłaty"), QStringLiteral("towar jest własnością") };
    ExpectFrames({
        { "InvoiceOpen (again)", [&open](TOpenControl& fp) { return fp.InvoiceOpen(open); },
            { Device(QStringLiteral("0;2;1;0;0;0;255;0;0;1;0$hF 13/9001/12\rPRZYKŁADOWA FIRMA\rul. Długa 1\r"
                                    "876-543-21-09\r\r\r\rORVANTA SA\r\rJan Kowalski\r")),
                Device(
                    QStringLiteral("255;1;0;1;25;03;15;16;136;0;8@c\r\rJan Kowalski\rORVANTA SA\rZAPŁACONO\r\r")) } },
        { "InvoiceClose", [&close](TOpenControl& fp) { return fp.InvoiceClose(close); },
            { Device(QStringLiteral("1;0;2;0;0;0;0;2;2;0;0;0;0;0;0$eKasjer 1\rDo czasu zapłaty\rtowar jest własnością\r"
                                    "\r\r\r50.50/1.50/")) } },
    });
    // Both ways of closing count. The third invoice is then opened only to be cancelled, which
    // uses the same command as aborting a receipt.
    EXPECT_EQ(Store.ClosedInvoices(), 2);
    ASSERT_TRUE(FP.InvoiceOpen(open));
    ExpectFrames({ { "InvoiceCancel", [](TOpenControl& fp) { return fp.InvoiceCancel(); }, { "0$e" } } });
    EXPECT_FALSE(Store.TransactionOpen());
}

// ---------------------------------------------------------------------------
// Non-fiscal printouts

TEST_F(ProtocolMembersTest, NonFiscalPrintoutMembersSendThePrintoutPackets)
{
    // The lines are passed as lists even when there is one text, since a packet can have several
    // fields.
    const IZelkFPVariantList text = Texts({ QStringLiteral("Zażółć") });
    const IZelkFPVariantList footer = Texts({ QStringLiteral("Stopka 1"), QStringLiteral("Stopka 2") });
    const QByteArray encoded = Device(QStringLiteral("Zażółć"));
    // Opening, lines and closing go by the same printout number, and a line needs an open
    // printout, so the order of the rows is fixed. The fourth parameter of the opening becomes 1
    // when the left margin is asked for.
    ExpectFrames({
        { "OpenNonFiscalPrintout", [](TOpenControl& fp) { return fp.OpenNonFiscalPrintout(22, 2); },
            { "0;22;2;0;0;0$w" } },
        { "NonFiscalPrintoutItem", [&text](TOpenControl& fp) { return fp.NonFiscalPrintoutItem(22, 14, text); },
            { "22;14$w" + encoded + "\r" } },
        { "CloseNonFiscalPrintout",
            [&footer](TOpenControl& fp) { return fp.CloseNonFiscalPrintout(22, QStringLiteral("#123"), footer); },
            { "1;22;1;2$w#123\rStopka 1\rStopka 2\r" } },
        { "OpenNonFiscalPrintoutEx with the margin",
            [](TOpenControl& fp) { return fp.OpenNonFiscalPrintoutEx(200, 1, true); }, { "0;200;1;1;0;0$w" } },
        { "NonFiscalPrintoutItemEx header font centred",
            [&text](TOpenControl& fp) { return fp.NonFiscalPrintoutItemEx(200, 1, nfpiBold | nfpiCenter, text); },
            { "200;1;1;0;0;1;1$w" + encoded + "\r" } },
        { "NonFiscalPrintoutItemEx empty inverse line",
            [](TOpenControl& fp) {
                // An empty line takes no text, so the list is empty and the frame ends at the
                // command letters.
                return fp.NonFiscalPrintoutItemEx(200, 255, nfpiEmptyLine | nfpiInverse, IZelkFPVariantList());
            },
            { "200;255;0;1;0;0;8$w" } },
        { "NonFiscalPrintoutItemEx small thin high",
            [&text](TOpenControl& fp) {
                // Three of the attributes are combined here. They end up in different parameters
                // of the frame, so each has to be translated on its own.
                return fp.NonFiscalPrintoutItemEx(200, 0, nfpiSmall | nfpiFontSet2 | nfpiVeryHigh, text);
            },
            { "200;0;0;0;2;0;16$w" + encoded + "\r" } },
        { "CloseNonFiscalPrintout without a footer",
            [](TOpenControl& fp) { return fp.CloseNonFiscalPrintout(200, QString(), IZelkFPVariantList()); },
            { "1;200;0;0$w" } },
    });
    // Two printouts were opened and both closed; a missing end packet would leave the second one
    // open.
    EXPECT_EQ(Store.NonFiscalPrintouts(), 2);
    EXPECT_FALSE(Store.NonFiscalPrintoutOpen());
}

TEST_F(ProtocolMembersTest, AWholePrintout200GoesLineByLineWithItsSpecialLines)
{
    IZelkFPVariantList lines;
    // The list is flat, with a flags value followed by its text. Going through this helper keeps
    // the pairs complete, as a flags value without a text is turned down.
    const auto add = [&lines](int flags, const QString& text) {
        lines.Add(flags);
        lines.Add(text);
    };
    add(nfpiBold | nfpiCenter, QStringLiteral("Promocja"));
    add(nfpiUnderline, QString());
    add(nfpiEmptyLine, QString());
    add(nfpiGraphic | nfpiCenter, QStringLiteral(" 3 "));
    add(nfpiBarCode, QStringLiteral("1174926#85"));
    add(nfpiQrCode, QStringLiteral("Litwo"));
    add(0, QStringLiteral("   "));
    add(nfpiFontSet2, QStringLiteral("Cienka"));
    const IZelkFPVariantList footer = Texts({ QStringLiteral("Test"), QStringLiteral("wydruku") });
    // The member does the work of opening, printing and closing, so one call produces all ten
    // packets; the last one carries the system number and the two footer lines.
    ExpectFrames({ { "NonFiscalPrintout200",
        [&](TOpenControl& fp) {
            return fp.NonFiscalPrintout200(
                lines, false, true, QString(), QString(), QStringLiteral("123456789#32"), &footer);
        },
        { "0;200;1;0;0;0$w", "200;1;1;0;0;1;1$wPromocja\r", "200;254$w", "200;255$w", "200;250$w3\r",
            "200;252$w1174926#85\r", "200;249$wLitwo\r", "200;255$w", "200;1;0;0;1$wCienka\r",
            "1;200;1;2$w123456789#32\rTest\rwydruku\r" } } });
    EXPECT_EQ(Store.NonFiscalPrintouts(), 1);

    // The parameter objects: a margin and no stripes; a wide line in the
    // header font is centred with spaces on the printer's line width.
    IZelkFPNonFiscalPrintoutOpenParameters open;
    // The options add up in the fourth parameter of the opening: the margin counts 1 and the
    // missing stripes 8, which gives 9.
    open.InsertLeftMargin = true;
    open.WithoutLeftAndRightNIEFISKALNY = true;
    IZelkFPVariantList wide;
    // Centring here is done with spaces and depends on the width of the printer's line, which is
    // why the member asks 3$i between the opening and the text.
    wide.Add(int(nfpiBold | nfpiWide | nfpiCenter));
    wide.Add(QStringLiteral("Cena"));
    ExpectFrames({ { "NonFiscalPrintout",
        [&](TOpenControl& fp) { return fp.NonFiscalPrintout(open, wide, IZelkFPNonFiscalPrintoutCloseParameters()); },
        { "0;200;1;9;0;0$w", "3$i", "200;1;1;0;0;0;5$w    Cena\r", "1;200;0;0$w" } } });

    // An open printout is ended first when the caller asks.
    ASSERT_TRUE(FP.OpenNonFiscalPrintout(22, 0));
    // The printout opened above stays open on purpose. The third argument allows the member to end
    // it, which it does with 1;255;0;0$w before its own opening.
    IZelkFPVariantList one;
    one.Add(0);
    one.Add(QStringLiteral("Linia"));
    ExpectFrames({ { "NonFiscalPrintout200 after an open printout",
        [&one](TOpenControl& fp) {
            return fp.NonFiscalPrintout200(one, false, true, QString(), QString(), QString(), nullptr);
        },
        { "1;255;0;0$w", "0;200;1;0;0;0$w", "200;1$wLinia\r", "1;200;0;0$w" } } });
    // One from the first table, one with the parameter objects, the printout 22 that was ended for
    // the caller, and the last one.
    EXPECT_EQ(Store.NonFiscalPrintouts(), 4);
}

TEST_F(ProtocolMembersTest, NonFiscalPrintoutRefusalsAndWhatNoPacketCarries)
{
    // Without an opening the printer refuses a line with 82; the control does not keep track of
    // that for the caller and sends the packet.
    const IZelkFPVariantList text = Texts({ QStringLiteral("Linia") });
    ExpectRefusal([&text](TOpenControl& fp) { return fp.NonFiscalPrintoutItem(22, 1, text); }, 82,
        QStringLiteral("Rozkaz niedozwolony w bieżącym stanie urządzenia"));
    ASSERT_TRUE(FP.OpenNonFiscalPrintout(200, 1));
    // The feed command that works elsewhere is refused inside a printout, with a number of its
    // own, so the printout has to be closed before going on.
    ExpectRefusal([](TOpenControl& fp) { return fp.FeedEx(2, true); }, 1031,
        QStringLiteral("Rozkaz wysłany w niewłaściwym trybie"));
    ASSERT_TRUE(FP.CloseNonFiscalPrintout(200, QString(), IZelkFPVariantList()));

    // A refused line stops the printout unless its results go unchecked.
    IZelkFPVariantList lines;
    for (const int flags : { 0, int(nfpiGraphic), 0 }) {
        lines.Add(flags);
        lines.Add(QStringLiteral("7"));
    }
    // The failure is tied to the start of the graphic packet, so the plain lines and the opening
    // are not affected. It stays in force for the rest of the test.
    Model.Fail("200;250$w", 1010);
    size_t mark = Mark();
    ExpectRefusal(
        [&lines](TOpenControl& fp) {
            return fp.NonFiscalPrintout200(lines, false, false, QString(), QString(), QString(), nullptr);
        },
        1010, Protocol::Errors::GetErrorText(1010));
    // After the refused graphic neither the third line nor the end packet is sent. The printout is
    // still open then, so the caller has to close it, as the next statement does.
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "0;200;1;0;0;0$w", "200;1$w7\r", "200;250$w7\r" }));
    ASSERT_TRUE(FP.CloseNonFiscalPrintout(200, QString(), IZelkFPVariantList()));
    mark = Mark();
    // The second argument switches the checking of the lines' results off. The same refusal then
    // stops nothing, the printout is closed and the call counts as a success.
    EXPECT_TRUE(FP.NonFiscalPrintout200(lines, true, false, QString(), QString(), QString(), nullptr))
        << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark),
        (QList<QByteArray> { "0;200;1;0;0;0$w", "200;1$w7\r", "200;250$w7\r", "200;1$w7\r", "1;200;0;0$w" }));
    EXPECT_FALSE(Store.NonFiscalPrintoutOpen());

    // The end packet has no field for the cashier or the checkout: the
    // printout goes without them, as it does without a cashier.
    IZelkFPNonFiscalPrintoutCloseParameters cashier;
    cashier.Cashier = QStringLiteral("Jan Kowalski");
    cashier.Checkout = QStringLiteral("Kasa 1");
    // What goes out with a cashier has to equal what goes out without one. The list is used for
    // the member with single arguments and for the one with parameter objects.
    const QList<QByteArray> printed = { "0;200;1;0;0;0$w", "200;1$w7\r", "200;250$w7\r", "200;1$w7\r", "1;200;0;0$w" };
    mark = Mark();
    EXPECT_TRUE(FP.NonFiscalPrintout200(
        lines, true, false, QStringLiteral("Jan Kowalski"), QStringLiteral("Kasa 1"), QString(), nullptr))
        << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark), printed);
    IZelkFPNonFiscalPrintoutOpenParameters open;
    // The parameter object's form of the second argument above; without it the scripted refusal
    // would stop the printout at the graphic.
    open.SkipLinesPrintingResultChecking = true;
    mark = Mark();
    EXPECT_TRUE(FP.NonFiscalPrintout(open, lines, cashier)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark), printed);
    // Nor room for more than three footer lines.
    const IZelkFPVariantList four
        = Texts({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    ExpectNotAvailable({ { "CloseNonFiscalPrintout with four lines",
        [&four](TOpenControl& fp) { return fp.CloseNonFiscalPrintout(200, QString(), four); } } });
    // A flags value without its line is the caller's fault, not a missing
    // function.
    IZelkFPVariantList odd;
    // The member refuses the incomplete pair before opening anything, so no printout is left open
    // in the printer. The message differs from the not-available text because the function itself
    // exists.
    odd.Add(0);
    mark = Mark();
    EXPECT_FALSE(FP.NonFiscalPrintout200(odd, false, false, QString(), QString(), QString(), nullptr));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
}

// ---------------------------------------------------------------------------
// Refusals and failures

TEST_F(ProtocolMembersTest, ARefusalCarriesThePrintersNumberAndText)
{
    // The control sends the item without checking for an open receipt and leaves the decision to
    // the printer.
    ExpectRefusal(
        [](TOpenControl& fp) {
            return fp.ReceiptItem(QStringLiteral("Test poza paragonem"), QStringLiteral("A"), Money(1), 1,
                QStringLiteral("szt"), Money(1));
        },
        21, QStringLiteral("Paragon nie został rozpoczęty"));
    int code = 0;
    // The printer keeps its last error number and gives it on request; asking for it is a
    // successful call of its own.
    ASSERT_TRUE(FP.ReadLastError(code));
    EXPECT_EQ(code, 21);

    ExpectRefusal(
        [](TOpenControl& fp) { return fp.WriteEReceiptTransactionID(zfpacInsert, QStringLiteral("603958174620571")); },
        1504, QStringLiteral("Usługa e-paragonów nie jest aktywowana"));
    ExpectRefusal(
        [](TOpenControl& fp) {
            IZelkFPOption option;
            // Writing an unknown parameter is refused by the printer with 4, whereas reading one
            // gives no native error at all, as the test of the options shows.
            option.Index = 999;
            option.Value = 1;
            return fp.WriteOption(option);
        },
        4, QStringLiteral("Błąd parametru"));

    // From here on a receipt is open, which is what the next two refusals need: a second opening
    // gives 1002 and the daily report 95.
    ASSERT_TRUE(FP.OpenReceipt());
    ExpectRefusal(
        [](TOpenControl& fp) { return fp.OpenReceipt(); }, 1002, QStringLiteral("Paragon jest już rozpoczęty"));
    ExpectRefusal([](TOpenControl& fp) { return fp.DailyReportEx(Moment(2025, 5, 31)); }, 95,
        QStringLiteral("Drukarka w trybie transakcji - operacja niedozwolona"));
    ASSERT_TRUE(FP.ReceiptItem(QStringLiteral("Chleb"), QStringLiteral("A"), Money(2), 1, QString(), Money(2)));
    // A footer line of 41 characters. It is only set here; the refusal comes when the closing
    // carries it to the printer.
    FP.SetFooterTxtSections(0, QString(41, QLatin1Char('x')));
    ExpectRefusal([](TOpenControl& fp) { return fp.CloseReceipt(Money(2), Money(2), Money(0), zfpdtPercentage); }, 4,
        QStringLiteral("Błąd parametru"));

    // A success clears the errors.
    EXPECT_TRUE(FP.AbortReceipt());
    EXPECT_EQ(FP.LastError(), 0);
    EXPECT_EQ(FP.LastNativeError(), 0);
    EXPECT_EQ(FP.LastNativeErrorMessage(), QString());
}

TEST_F(ProtocolMembersTest, SalesAfterAnEarlierDaysReportAreRefusedWith1116UntilTheDailyReport)
{
    // The printer refuses only when there are sales from before today waiting for their report, so
    // the test needs both a total and a date of yesterday.
    Store.SetSaleTotal(0, 1000);
    Store.SetLastDailyReport(QDate::currentDate().addDays(-1));
    ExpectRefusal(
        [](TOpenControl& fp) { return fp.OpenReceipt(); }, 1116, QStringLiteral("Wykonaj zaległy raport dobowy"));
    // Making the report clears the totals and moves the date, and with that the same call that was
    // refused works.
    ASSERT_TRUE(FP.DailyReportEx(Common::Conversions::EncodeDate(QDate::currentDate())));
    EXPECT_TRUE(FP.OpenReceipt()) << FP.LastErrorMessage().toStdString();
}

TEST_F(ProtocolMembersTest, AForcedRefusalOfAnyCommandReachesTheControl)
{
    // The model is given the bare command letters, and the frame sent is 10#l; the failure
    // therefore holds for the command with any parameters.
    Model.Fail("#l", 1010);
    ExpectRefusal([](TOpenControl& fp) { return fp.Feed(10); }, 1010, Protocol::Errors::GetErrorText(1010));
}

TEST_F(ProtocolMembersTest, ASilentPrinterIsATimeOutAndADroppedLinkACommunicationError)
{
    // Makes the first call of the link here, so the measured call below sends just its own request
    // and waits once.
    ASSERT_TRUE(FP.Feed(1)); // the error mode is set
    Model.SetSilent(1000);
    // The first call fails once the printer said nothing for the time-out:
    // well before the second time-out that a wait for a busy printer would
    // add.
    constexpr int TimeoutMs = 2000;
    FP.SetTimeout(TimeoutMs);
    QString device, version;
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(FP.ReadVersion(device, version));
    EXPECT_GE(waited.elapsed(), TimeoutMs);
    EXPECT_LT(waited.elapsed(), 2 * TimeoutMs);
    // Error 3 is the time-out, which callers can tell from 2, the failed link. The printer sent no
    // number, so the native error has to be 0.
    EXPECT_EQ(FP.LastError(), 3);
    EXPECT_EQ(FP.LastNativeError(), 0);
    EXPECT_EQ(device, QString());
    // Every later call fails at once, without a word to the printer.
    const size_t mark = Mark();
    // Beep is tried as well, since it does not wait for an answer and could otherwise seem to work
    // on a link that is already given up.
    EXPECT_FALSE(FP.Beep());
    EXPECT_FALSE(FP.Feed(1));
    EXPECT_EQ(FP.LastError(), 3);
    EXPECT_EQ(Printer.Requests().size(), mark);
    // Until the link is opened again.
    Model.SetSilent(0);
    FP.SetActive(false);
    FP.SetActive(true);
    ASSERT_TRUE(FP.Active());
    EXPECT_TRUE(FP.ReadVersion(device, version)) << FP.LastErrorMessage().toStdString();

    Printer.DropConnections();
    // The drop takes effect on the emulator's side at its own pace. Without the wait the next call
    // might still find the connection standing.
    ASSERT_TRUE(TestWait::Until([this] { return Printer.ConnectedPeers() == 0; }, "the drop"));
    // Starts at 1 so that the 0 at the end shows the out-value was cleared by the failed call.
    TDateTime clock = 1;
    EXPECT_FALSE(FP.ReadClock(clock));
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_EQ(clock, 0);
}

TEST_F(ProtocolMembersTest, AStoppedCallFailsAndTheLaterOnesAtOnceUntilTheLinkOpensAgain)
{
    ASSERT_TRUE(FP.Feed(1)); // the error mode is set
    Model.SetSilent(1000);
    // The host's window is kept alive while the call waits; the third wait
    // stops it, long before the time-out.
    FP.SetTimeout(60000);
    int waits = 0;
    // Returning true stops the call. The counter makes the first two waits go on, which shows that
    // the handler is asked repeatedly during one call.
    FP.OnWait = [&waits] { return ++waits == 3; };
    QElapsedTimer waited;
    waited.start();
    TDateTime clock = 0;
    EXPECT_FALSE(FP.ReadClock(clock));
    EXPECT_LT(waited.elapsed(), 60000);
    // A stopped call counts as a failure of the link, 2, and not as a time-out, 3. The message is
    // what tells the user's stop from a lost connection.
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_TRUE(FP.LastErrorMessage().startsWith(QLatin1String("Stopped by the user")))
        << FP.LastErrorMessage().toStdString();
    EXPECT_GE(waits, 3);
    const size_t mark = Mark();
    // An answer to the stopped request could still arrive and be taken for the answer to the next
    // one, so the control sends nothing more on this link.
    EXPECT_FALSE(FP.Feed(1));
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_EQ(Printer.Requests().size(), mark);
    Model.SetSilent(0);
    // The handler refers to the local counter, so it is removed before the test goes on and ends.
    FP.OnWait = nullptr;
    FP.SetActive(false);
    FP.SetActive(true);
    EXPECT_TRUE(FP.Feed(1)) << FP.LastErrorMessage().toStdString();
}

// ---------------------------------------------------------------------------
// Members the protocol does not serve

TEST_F(ProtocolMembersTest, AMemberWithoutACommandFailsWithItsMessageAndSendsNothing)
{
    // The names come from the member table, so a member added there without being served is tested
    // without a change here. The made-up name at the end stands for one the table does not know at
    // all.
    QStringList members;
    for (const TProtocolMemberInfo& row : TProtocolZelkDevice::Members())
        if (row.State != TProtocolMemberState::Served)
            members << QString::fromUtf8(row.Member);
    members << QStringLiteral("NoSuchMember");
    ASSERT_TRUE(FP.Feed(1)); // the error mode is set
    for (const QString& member : members) {
        SCOPED_TRACE(member.toStdString());
        // Taken after the feed that got the mode command out of the way, because the raw number of
        // requests is compared below.
        const size_t mark = Mark();
        // Invoked by name with no arguments: the table alone has to decide the outcome, before any
        // argument is looked at.
        EXPECT_FALSE(FP.Invoke(TZelkCall { member, {} }));
        EXPECT_EQ(FP.LastError(), 1);
        // The text is written out here and nowhere else in this file, so a change of the wording
        // has to be made knowingly.
        EXPECT_EQ(FP.LastErrorMessage(), QStringLiteral("Ta funkcja nie jest dostępna w protokole drukarki."));
        EXPECT_EQ(FP.LastNativeError(), 0);
        // The flag and the member's name let a host recognise this case without comparing the
        // message, which is meant for people.
        EXPECT_TRUE(FP.LastCallNotInProtocol());
        EXPECT_EQ(FP.LastCallMember(), member);
        EXPECT_EQ(Printer.Requests().size(), mark);
    }
    // The typed members and the arguments no command carries.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "SelectTotalsToRead", [](TOpenControl& fp) { return fp.SelectTotalsToRead(zfptrInvoiceTotals); } },
        { "ReadVersionEx 3",
            [](TOpenControl& fp) {
                QString device, version;
                return fp.ReadVersionEx(3, device, version);
            } },
        { "DisplayTextEx external line 9",
            [](TOpenControl& fp) { return fp.DisplayTextEx(zfpdinExternal, QStringLiteral("Linia"), 9, false); } },
        { "FeedAndCutInOpenDocument with a cut the cutter has no item for",
            [](TOpenControl& fp) { return fp.FeedAndCutInOpenDocument(3, 0); } },
        { "PaymentItem of an unknown form", [](TOpenControl& fp) { return fp.PaymentItem(9, QString(), Money(1)); } },
        { "ReadPrinterInfo of a kind without a part",
            [](TOpenControl& fp) {
                // Each of the two kinds can be read on its own, as another test shows, but
                // together they form a value with no request behind it.
                IZelkPrnInfo info;
                return fp.ReadPrinterInfo(info, zfpitPrnInfoEUR | zfpitReceiptInfo);
            } },
    };
    ExpectNotAvailable(calls);
}

// ---------------------------------------------------------------------------
// The table

namespace {

// Reads a file from the source tree, whose place is compiled in through PELMAR_SOURCE_DIR, so
// these tests need the sources present where they run. A file that cannot be opened is reported as
// a failed check, and the caller goes on with an empty text.
QString SourceText(const QString& path)
{
    QFile file(QStringLiteral(PELMAR_SOURCE_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The names in backticks on the README's line that begins with the text.
QSet<QString> ReadmeMembers(const QString& readme, const QString& begins)
{
    // A set, so neither the order in the README nor a name given twice matters for the comparison.
    QSet<QString> names;
    for (const QString& line : readme.split(QLatin1Char('\n'))) {
        // The list has to stand on the one line that begins with the given words. Names moved to a
        // following line would not be found.
        if (!line.startsWith(begins))
            continue;
        // Takes word characters between backticks, so quoted text with spaces or punctuation on
        // the same line is not taken for a member.
        const QRegularExpression quoted(QStringLiteral("`(\\w+)`"));
        for (auto match = quoted.globalMatch(line); match.hasNext();)
            names << match.next().captured(1);
    }
    return names;
}

} // namespace

TEST(ProtocolMemberTable, EveryMemberTheControlAsksTheDeviceForHasOneRow)
{
    // Collects the names of the table once, both to find doubled rows and to look up the calls
    // found in the source.
    QSet<QString> rows;
    for (const TProtocolMemberInfo& row : TProtocolZelkDevice::Members()) {
        const QString member = QString::fromUtf8(row.Member);
        EXPECT_FALSE(rows.contains(member)) << row.Member;
        rows << member;
        // A served member names the unit that builds what it sends.
        EXPECT_EQ(row.State == TProtocolMemberState::NoCommand, QByteArray(row.Unit).isEmpty()) << row.Member;
    }
    // Finds the places in the control's source where a call is built from a literal name, written
    // with Text(...) or QStringLiteral(...). A name put together at run time or held in a variable
    // is not seen by this pattern.
    const QRegularExpression call(QStringLiteral("TZelkCall\\s*\\{\\s*(?:Text|QStringLiteral)\\(\"(\\w+)\"\\)"));
    int calls = 0;
    for (auto match = call.globalMatch(SourceText(QStringLiteral("demo/Src/Control/Control.ZelkFiscalPrinter.cpp")));
         match.hasNext();) {
        const QString member = match.next().captured(1);
        ++calls;
        EXPECT_TRUE(rows.contains(member)) << member.toStdString() << " has no row in the member table";
    }
    // Guards the test itself: if the way calls are written changed and the pattern no longer
    // matched, the loop above would find nothing and pass.
    EXPECT_GT(calls, 50);
}

TEST(ProtocolMemberTable, TheReadmeListsTheMembersNoCommandServes)
{
    // Takes the rows in the state NoCommand; a member that is unserved for another reason is not
    // expected in this README line.
    QSet<QString> noCommand;
    for (const TProtocolMemberInfo& row : TProtocolZelkDevice::Members())
        if (row.State == TProtocolMemberState::NoCommand)
            noCommand << QString::fromUtf8(row.Member);
    const QString readme = SourceText(QStringLiteral("README.md"));
    // The two sets must be equal, so a name too many in the README fails as well as a missing one.
    // The message names the script to run then.
    EXPECT_EQ(ReadmeMembers(readme, QStringLiteral("Members the printer's protocol has no command for:")), noCommand)
        << "run scripts/protocol-members.py";
}

// ---------------------------------------------------------------------------
// Electronic copy, graphics read back and animations

TEST_F(ProtocolMembersTest, TheElectronicCopyIsReadAnswerByAnswerAndReprintedByRange)
{
    using Protocol::Commands::ECopy::BuildReadCommand;
    // Two answers, the second with Polish letters in the printer's encoding, so that the decoding
    // is covered as well.
    ECopy.SetPackets({ "Wydruk 1\r", Device(QStringLiteral("Wydruk 2 zażółć\r")) });
    const TDateTime from = Moment(2026, 1, 15);
    const TDateTime to = Moment(2026, 1, 17);
    QString packet;
    QStringList packets;
    // Makes a call for a given type and range. The range texts are captured as pointers, which is
    // fine for the string literals passed here but would not be for a temporary.
    const auto readFirst = [&packet](int rangeType, const char* range1, const char* range2) {
        return [&packet, rangeType, range1, range2](TOpenControl& fp) {
            return fp.SDReadFirst(
                packet, rangeType, QString(), QString::fromLatin1(range1), QString::fromLatin1(range2));
        };
    };
    // Notes the packet after each read, the last one included, so that the list compared below
    // also shows what the variable holds when the data has ended.
    const TMemberCall readNext = [&packet, &packets](TOpenControl& fp) {
        const bool read = fp.SDReadNext(packet);
        packets << packet;
        return read;
    };
    // The space in " 3" goes into the request as given. The member that prints from the copy trims
    // its numbers, so the two should not be taken as alike.
    ExpectFrames({ { "SDReadFirst by numbers", readFirst(sdrtNumbers, "1", " 3"),
        { BuildReadCommand(false, 0, false, 0, 0, QStringLiteral("1"), QStringLiteral(" 3"), 0) } } });
    packets << packet;
    EXPECT_EQ(FP.SDPacketIndex(), 0);
    EXPECT_FALSE(FP.SDEndOfData());
    // The next answers are asked for with the same range and a 1 in place of the 0 of the first
    // request, so the control has to remember the range between calls.
    ExpectFrames({
        { "SDReadNext", readNext,
            { BuildReadCommand(false, 1, false, 0, 0, QStringLiteral("1"), QStringLiteral(" 3"), 0) } },
        { "SDReadNext past the last answer", readNext,
            { BuildReadCommand(false, 1, false, 0, 0, QStringLiteral("1"), QStringLiteral(" 3"), 0) } },
    });
    EXPECT_EQ(packets, (QStringList { QStringLiteral("Wydruk 1\r"), QStringLiteral("Wydruk 2 zażółć\r"), QString() }));
    // Counts from 0, and the read that found the end counts too: first answer 0, second 1, end 2.
    EXPECT_EQ(FP.SDPacketIndex(), 2);
    EXPECT_TRUE(FP.SDEndOfData());
    EXPECT_EQ(FP.SDFileName(), QString());

    // The read is over: a further answer is not asked for.
    size_t mark = Mark();
    // Reading past the known end is the caller's mistake, reported with error 1 and its own
    // message and without traffic.
    EXPECT_FALSE(FP.SDReadNext(packet));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);

    TECopyPrintoutsParams byDates;
    byDates.DocumentsIndex = 1;
    byDates.FromDate = from;
    byDates.ToDate = to;
    // Prepared to match a print by numbers from 5 to 7; the frame itself is written out in the
    // table below.
    TECopyPrintoutsParams byNumbers;
    byNumbers.RangeIndex = 1;
    byNumbers.DocumentsIndex = 1;
    byNumbers.FromNumber = QStringLiteral("5");
    byNumbers.ToNumber = QStringLiteral("7");
    // Dates are given as day, month and year without separators, 15012026, and must reach the
    // command as the moments built above. The numbers are trimmed: " 5 " is sent as 5.
    ExpectFrames({
        { "SDReadFirst by dates", readFirst(sdrtDates, "15012026", "17012026"),
            { BuildReadCommand(false, 0, true, from, to, QString(), QString(), 0) } },
        { "PrintDocumentsFromECopy by dates",
            [](TOpenControl& fp) {
                return fp.PrintDocumentsFromECopy(
                    sdrtDates, zfecdtReceipt, zfecdsCard, QStringLiteral("15012026"), QStringLiteral("17012026"));
            },
            { Protocol::Commands::Reports::BuildECopyPrintoutsCommand(byDates, 0) } },
        { "PrintDocumentsFromECopy by numbers",
            [](TOpenControl& fp) {
                return fp.PrintDocumentsFromECopy(
                    sdrtNumbers, zfecdtReceipt, zfecdsCard, QStringLiteral(" 5 "), QStringLiteral("7"));
            },
            { "@ER2/1/0/\r5\r7\r" } },
    });
    // The last receipt: the range of its number, from the last receipt's
    // summary.
    OpenSale();
    ASSERT_TRUE(FP.CloseReceipt(Money(5), Money(5), Money(0), zfpdtPercentage));
    mark = Mark();
    // No range is given: the member reads the last receipt's summary first and then asks for the
    // range 1 to 1, as this is the first receipt. Hence the print command is looked for as the
    // second frame.
    EXPECT_TRUE(FP.PrintDocumentsFromECopy(zfecrtLast, zfecdtReceipt, zfecdsCard, QString(), QString()))
        << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark).value(1), QByteArray("@ER2/1/0/\r1\r1\r")) << FramesSince(mark).join('|').toStdString();
    // The packet still holds the first answer of the read by dates, which started over from the
    // beginning; printing does not touch it.
    EXPECT_EQ(packet, QStringLiteral("Wydruk 1\r"));
    EXPECT_EQ(ECopy.Ranges().last(), "1/\r15012026\r17012026\r1/");

    Model.Fail("@ER", 1040);
    ExpectRefusal(
        [](TOpenControl& fp) {
            return fp.PrintDocumentsFromECopy(
                sdrtNumbers, zfecdtReceipt, zfecdsCard, QStringLiteral("5"), QStringLiteral("7"));
        },
        1040, QStringLiteral("Karta pamięci jest zamknięta"));

    // Dates that are not "ddmmyyyy" are refused before anything is sent.
    for (const TMemberCall& call :
        { TMemberCall(readFirst(sdrtDates, "2026-01-15", "17012026")), TMemberCall([](TOpenControl& fp) {
             return fp.PrintDocumentsFromECopy(
                 sdrtDates, zfecdtReceipt, zfecdsCard, QStringLiteral("15012026"), QStringLiteral("32012026"));
         }) }) {
        mark = Mark();
        EXPECT_FALSE(call(FP));
        EXPECT_EQ(FP.LastError(), 1);
        EXPECT_TRUE(FP.LastErrorMessage().contains(QStringLiteral("ddmmyyyy"))) << FP.LastErrorMessage().toStdString();
        EXPECT_EQ(Printer.Requests().size(), mark);
    }

    // File names, the cache and another kind of document or source have no command. The empty
    // range texts of the first row show that the type is judged before the range.
    ExpectNotAvailable({
        { "SDReadFirst by file names", readFirst(sdrtFileNames, "", "") },
        { "SDReadFirst from the cache", readFirst(sdrtNumbersFromCache, "0", "100") },
        { "PrintDocumentsFromECopy of another type",
            [](TOpenControl& fp) {
                return fp.PrintDocumentsFromECopy(sdrtNumbers, 2, zfecdsCard, QStringLiteral("5"), QStringLiteral("7"));
            } },
        { "PrintDocumentsFromECopy from another source",
            [](TOpenControl& fp) {
                return fp.PrintDocumentsFromECopy(
                    sdrtNumbers, zfecdtReceipt, 1, QStringLiteral("5"), QStringLiteral("7"));
            } },
    });
}

TEST_F(ProtocolMembersTest, APrintoutGraphicIsReadBackAndAPicturePreparedInItsOneBitForm)
{
    using namespace Protocol::Commands::Graphic;
    TPrinterModel::TGraphicScript script;
    // The graphic's text has 16 characters, so with 8 at a time it comes in two pieces. The third
    // request, at offset 16, is the one that finds the end.
    script.ReadChunkSize = 8;
    Model.SetGraphicScript(script);
    // A black row over a white one.
    Model.SetGraphicSlot(2, EncodeGraphicHex(16, 2, QByteArray("\x00\x00\xFF\xFF", 4)));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString read = QDir(folder.path()).filePath(QStringLiteral("read.bmp"));
    ExpectFrames({ { "ReadBitmap", [&read](TOpenControl& fp) { return fp.ReadBitmap(btPrintout, 2, read); },
        { BuildReadChunkCommand(2, 0), BuildReadChunkCommand(2, 8), BuildReadChunkCommand(2, 16) } } });
    // Used for the picture read back and for both prepared ones. It opens the file anew, so it
    // checks what was really written to the disk, and its ASSERT leaves just this lambda.
    const auto expectPicture = [](const QString& fileName) {
        QImage picture(fileName);
        ASSERT_EQ(picture.size(), QSize(16, 2)) << fileName.toStdString();
        // One bit per dot: the file must hold the dots the printer knows, black and white, and no
        // shades.
        EXPECT_EQ(picture.depth(), 1);
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(qGray(picture.pixel(x, 0)), 0) << x;
            EXPECT_EQ(qGray(picture.pixel(x, 1)), 255) << x;
        }
    };
    expectPicture(read);

    // An empty slot gives no picture and leaves no file.
    const QString none = QDir(folder.path()).filePath(QStringLiteral("none.bmp"));
    size_t mark = Mark();
    // The first request already shows that the slot is empty, so no further one follows. The file
    // has to be created after the data is complete, or an empty one would be left behind.
    EXPECT_FALSE(FP.ReadBitmap(btPrintout, 4, none));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { BuildReadChunkCommand(4, 0) });
    EXPECT_FALSE(QFile::exists(none));

    // A grey picture becomes the dots WriteBitmap would send; nothing goes
    // to the printer.
    const QString input = QDir(folder.path()).filePath(QStringLiteral("input.png"));
    // Two greys far from the middle, 240 and 20, which have to become white and black. This gives
    // the same picture as the one read back above.
    QImage colour(16, 2, QImage::Format_RGB32);
    colour.fill(QColor(240, 240, 240));
    for (int x = 0; x < 16; ++x)
        colour.setPixel(x, 0, qRgb(20, 20, 20));
    ASSERT_TRUE(colour.save(input, "PNG"));
    const QString prepared = QDir(folder.path()).filePath(QStringLiteral("prepared.bmp"));
    mark = Mark();
    ASSERT_TRUE(FP.PrepareBitmapForDevice(QString(), input, prepared, false)) << FP.LastErrorMessage().toStdString();
    // Preparing a picture is work on files alone and must succeed without asking the printer
    // anything.
    EXPECT_EQ(Printer.Requests().size(), mark);
    expectPicture(prepared);

    // No command gives the checksum for the name: the name stays as given.
    ASSERT_TRUE(QFile::remove(prepared));
    EXPECT_TRUE(FP.PrepareBitmapForDevice(QString(), input, prepared, true)) << FP.LastErrorMessage().toStdString();
    expectPicture(prepared);
    // Looks for any file whose name begins like the one asked for: a checksum added to the name
    // would show as another entry.
    EXPECT_EQ(QDir(folder.path()).entryList({ QStringLiteral("prepared*") }, QDir::Files),
        QStringList { QStringLiteral("prepared.bmp") });

    ExpectNotAvailable({
        { "ReadBitmap of another type", [&read](TOpenControl& fp) { return fp.ReadBitmap(2, 2, read); } },
    });
}

TEST_F(ProtocolMembersTest, AnimationsAreUploadedShownListedCheckedAndDeleted)
{
    using namespace Protocol::Commands::Animation;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two chunks: a whole one and the rest.
    QByteArray data(ChunkSize + 100, '\0');
    for (qsizetype index = 0; index < data.size(); ++index)
        data[index] = char(index * 7);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("anim.png"));
    {
        // Opened in a block of its own so that the file is closed, and its contents are on disk,
        // before the member reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(data), data.size());
    }
    const QString name = QStringLiteral("ORVANTA.PNG");
    // Built once and used for two rows, as the file is uploaded again after all were deleted.
    const QList<QByteArray> upload = BuildUploadCommands(data, name, 0);
    ASSERT_EQ(upload.size(), 2);
    IZelkFPVariantList list;
    QString crc;
    QString shown;
    // The order follows the use: the file must be there before it can be listed, checked or
    // chosen, and chosen before its name can be read as the active one.
    ExpectFrames({
        { "WriteAnimationFile", [&](TOpenControl& fp) { return fp.WriteAnimationFile(file, name); }, upload },
        { "ReadAnimationFilesList", [&list](TOpenControl& fp) { return fp.ReadAnimationFilesList(list); },
            { BuildReadListRequest() } },
        { "ReadAnimationFileCRC", [&](TOpenControl& fp) { return fp.ReadAnimationFileCRC(name, crc); },
            { BuildReadCRCRequest(name, 0) } },
        { "SetActiveAnimation", [&](TOpenControl& fp) { return fp.SetActiveAnimation(name); },
            { BuildActivateCommand(name, 0) } },
        { "ReadActiveAnimation", [&shown](TOpenControl& fp) { return fp.ReadActiveAnimation(shown); },
            { BuildReadActiveNameRequest() } },
    });
    EXPECT_EQ(Animations.File("ORVANTA.PNG"), data);
    // Exactly one name: the two chunks of the upload must not appear as two files.
    EXPECT_EQ(list.ToVariant(), (QVariantList { name }));
    EXPECT_EQ(crc, QString::fromLatin1(TAnimationStore::Checksum(data)));
    EXPECT_EQ(shown, name);

    // The animation shown cannot be deleted; all of them can.
    ExpectRefusal([&name](TOpenControl& fp) { return fp.DeleteAnimationFile(name); }, TAnimationStore::InUse,
        QStringLiteral("Reklama w użyciu"));
    // After deleting everything no animation is active any more, so the same file, uploaded again,
    // can now be deleted by its name.
    ExpectFrames({
        { "DeleteAllAnimationFiles", [](TOpenControl& fp) { return fp.DeleteAllAnimationFiles(); },
            { BuildDeleteAllCommand() } },
        { "WriteAnimationFile once more", [&](TOpenControl& fp) { return fp.WriteAnimationFile(file, name); }, upload },
        { "DeleteAnimationFile", [&name](TOpenControl& fp) { return fp.DeleteAnimationFile(name); },
            { BuildDeleteCommand(name, 0) } },
        { "ReadAnimationFilesList of none", [&list](TOpenControl& fp) { return fp.ReadAnimationFilesList(list); },
            { BuildReadListRequest() } },
    });
    EXPECT_EQ(list.Count(), 0);

    // A file that cannot be read or is empty, and a name the fields cannot
    // carry, are refused before anything is sent.
    const QString empty = QDir(folder.path()).filePath(QStringLiteral("empty.png"));
    {
        // Opening for writing creates the file, and nothing is put in it.
        QFile out(empty);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // The carriage return ends a field in this protocol's frames, so a name containing one would
    // break the command apart; an empty name would leave the field without meaning.
    const QList<std::pair<const char*, TMemberCall>> refused = {
        { "a missing file",
            [&](TOpenControl& fp) {
                return fp.WriteAnimationFile(QDir(folder.path()).filePath(QStringLiteral("missing.png")), name);
            } },
        { "an empty file", [&](TOpenControl& fp) { return fp.WriteAnimationFile(empty, name); } },
        { "a name with a line break",
            [&](TOpenControl& fp) { return fp.WriteAnimationFile(file, QStringLiteral("A\rB")); } },
        { "no name", [](TOpenControl& fp) { return fp.SetActiveAnimation(QString()); } },
    };
    for (const auto& [what, call] : refused) {
        SCOPED_TRACE(what);
        const size_t mark = Mark();
        EXPECT_FALSE(call(FP));
        EXPECT_EQ(FP.LastError(), 1);
        // The members exist and the arguments are at fault, so the message must not claim that the
        // function is missing.
        EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
        EXPECT_EQ(Printer.Requests().size(), mark);
    }
}

// ---------------------------------------------------------------------------
// Fiscal and protected memory

namespace {

// The control on the scripted printer with its fiscal memory, event log and
// protected memory.
class MemoryMembersTest : public ProtocolMembersTest
{
protected:
    // The base fixture comes first, since the fiscal memory installs its answers in the model that
    // was prepared there.
    void SetUp() override
    {
        ProtocolMembersTest::SetUp();
        Memories.Install(Model);
    }

    // Dates of records are days without a time, so they use the date encoding and not Moment.
    static TDateTime Day(const QDate& date) { return Common::Conversions::EncodeDate(date); }

    // The records of the read begun, until the end record or a failure.
    QList<IZelkFPFiscalMemoryRecord> ReadRecords()
    {
        // The end record is put in the list as well, so a caller expects one entry more than there
        // are records and can check that the end was reached.
        QList<IZelkFPFiscalMemoryRecord> records;
        // Ten reads are more than the scripted memory needs. The limit keeps the test from running
        // for ever if the end record never came.
        for (int guard = 0; guard < 10; ++guard) {
            IZelkFPFiscalMemoryRecord record;
            if (!FP.ReadFiscalMemoryRecord(record)) {
                // Marks the test as failed and returns what was read so far; the caller's check of
                // the size then fails too.
                ADD_FAILURE() << FP.LastErrorMessage().toStdString();
                break;
            }
            records << record;
            if (record.RecordType() == zfmrtEndOfData)
                break;
        }
        return records;
    }

    TFiscalMemoryStore Memories;
};

} // namespace

TEST_F(MemoryMembersTest, MembersSendTheCommandsOfTheFiscalMemoryEventLogAndProtectedMemoryUnits)
{
    using namespace Protocol::Commands;
    // Taken once, so that the frames expected and the arguments passed use the same day.
    const QDate today = QDate::currentDate();
    const QString dateText = FiscalMemory::FormatStartMoment(Day(today));
    // The request for a further part of document 2. The mask 1FF hex is the 511 that stands in the
    // literal first request.
    const QByteArray nextChunk = JPK::BuildChunkRequest(false, 2, false, 0x1FF);
    // The group printout in the builder's own terms: indexes into lists in place of the control's
    // constants. The range 5 to 7 is text here and a number in the call.
    TProtectedMemoryPrintouts copy;
    copy.PrintoutTypeIndex = 3; // non-fiscal printouts
    copy.RangeTypeIndex = 2; // numbers
    copy.PrintingModeIndex = 1;
    copy.FromNumber = QStringLiteral("5");
    copy.ToNumber = QStringLiteral("7");
    // The same range for the member that prints by type; there the documents are a mask of flags
    // and not an index.
    TProtectedMemoryDocument data;
    data.RangeTypeIndex = 1; // printout numbers
    data.DocumentTypesMask = zfpdtNonFiscalPrintout;
    data.FromNumber = QStringLiteral("5");
    data.ToNumber = QStringLiteral("7");
    ExpectFrames({
        // The start request has no answer: the record read after it shows
        // it came.
        { "SetFirstFiscalMemoryRecordByNo, ReadFiscalMemoryRecord",
            [](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                // The second call is made only if the first succeeds, and both frames are expected
                // from the one row.
                return fp.SetFirstFiscalMemoryRecordByNo(2) && fp.ReadFiscalMemoryRecord(record);
            },
            { FiscalMemory::BuildStartRequest(0, true, QString(), QStringLiteral("2"), 0),
                FiscalMemory::BuildNextRecordRequest(0, false) } },
        { "SetFirstFiscalMemoryRecordByDate, ReadFiscalMemoryRecord",
            [&](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                return fp.SetFirstFiscalMemoryRecordByDate(Day(today)) && fp.ReadFiscalMemoryRecord(record);
            },
            { FiscalMemory::BuildStartRequest(0, false, dateText, QString(), 0), "27#s" } },
        { "FMReadFirst by date, extended",
            [&](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                // The extended kind of range uses other requests for the start and for the
                // records, 37#s in place of 27#s, so the control has to remember which kind was
                // begun.
                return fp.FMReadFirst(record, fmrtDateE, Day(today));
            },
            { FiscalMemory::BuildStartRequest(1, false, dateText, QString(), 0), "37#s" } },
        { "FMReadFirst by number",
            [](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                return fp.FMReadFirst(record, fmrtNumber, 1);
            },
            { "26#s1/", "27#s" } },
        { "FMReadNext",
            [](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                // Goes on from the read begun in the row before, without naming a range, and
                // therefore cannot be moved to the front.
                return fp.FMReadNext(record);
            },
            { "27#s" } },
        { "SetReadFMEventRange by dates",
            [&](TOpenControl& fp) { return fp.SetReadFMEventRange(fmrtDate, Day(today.addDays(-10)), Day(today)); },
            { Events::BuildDateRangeCommand(Day(today.addDays(-10)), Day(today)) } },
        { "SetReadFMEventRange by numbers", [](TOpenControl& fp) { return fp.SetReadFMEventRange(fmrtNumber, 1, 2); },
            { "11$o1/2/" } },
        { "ReadFMEvent",
            [](TOpenControl& fp) {
                IZelkFPFMEvent event;
                return fp.ReadFMEvent(event);
            },
            { Events::BuildNextRecordRequest() } },
        { "ReadProtectedMemoryInfo",
            [](TOpenControl& fp) {
                IZelkFPProtectedMemoryInfo info;
                return fp.ReadProtectedMemoryInfo(info);
            },
            { JPK::BuildRangeRequest() } },
        // The document is five chunks long.
        { "ReadJPK",
            [](TOpenControl& fp) {
                QString content;
                // The first request opens the document and four more fetch the rest. The number
                // depends on the length of the emulator's document.
                return fp.ReadJPK(2, zfpctJPK, content);
            },
            { "0@PMI2/0/0/511/", nextChunk, nextChunk, nextChunk, nextChunk } },
        { "ReadRepositoryDataTransferInfo",
            [](TOpenControl& fp) {
                IZelkFPRepositoryDataTransferInfo info;
                return fp.ReadRepositoryDataTransferInfo(info);
            },
            { "?PROC" } },
        { "PrintCopyOfDocumentsFromGroup",
            [](TOpenControl& fp) {
                return fp.PrintCopyOfDocumentsFromGroup(
                    zfpctNumbers, 5, 7, zfpdtNonFiscalPrintout, zfnpmAsNonFiscalPrintout);
            },
            { Online::BuildProtectedMemoryPrintoutsCommand(copy, 0) } },
        { "PrintCopyOfDocumentsByType",
            [](TOpenControl& fp) { return fp.PrintCopyOfDocumentsByType(zfpctNumbers, zfpdtNonFiscalPrintout, 5, 7); },
            { Online::BuildProtectedMemoryDocumentCommand(data, 0) } },
    });
    // Shows the two orders as the printer received them: one names a printout type, 3, and the
    // other a mask, 64, for the same non-fiscal printouts.
    EXPECT_EQ(Memories.CopyOrders(), QList<QByteArray>({ "1@PR1/3/5\r7\r", "@PMR2/64/5\r7\r" }));
}

TEST_F(MemoryMembersTest, FiscalMemoryRecordsCarryThePrintersFieldsAndEndWithTheEndRecord)
{
    // Numbers count from 0 here, so this starts with the very first record.
    ASSERT_TRUE(FP.SetFirstFiscalMemoryRecordByNo(0)) << FP.LastErrorMessage().toStdString();
    const QList<IZelkFPFiscalMemoryRecord> all = ReadRecords();
    ASSERT_EQ(all.size(), TFiscalMemoryStore::RecordCount + 1);
    for (int index = 0; index < TFiscalMemoryStore::RecordCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(all.at(index).RecordType(), 10);
        // The store makes up values from the index: the first record has 10 receipts, 101.00 at
        // rate B and record number 1, the second 11 receipts and 201.00.
        EXPECT_EQ(all.at(index).Value(QStringLiteral("ReceiptCount")).toString(), QString::number(10 + index));
        EXPECT_EQ(all.at(index).Value(QStringLiteral("SalesB")).toString(),
            QStringLiteral("%1.00").arg(100 * (index + 1) + 1));
        EXPECT_EQ(all.at(index).Value(QStringLiteral("RecordNumber")).toInt(), index + 1);
    }
    EXPECT_EQ(all.last().RecordType(), zfmrtEndOfData);

    // From a date: the records made on it or later.
    ASSERT_TRUE(FP.SetFirstFiscalMemoryRecordByDate(Day(QDate::currentDate().addDays(-10))));
    const QList<IZelkFPFiscalMemoryRecord> recent = ReadRecords();
    // Two records and the end record. The first has 11 receipts, so the oldest one lies before the
    // date and was left out.
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent.first().Value(QStringLiteral("ReceiptCount")).toString(), QStringLiteral("11"));

    // The first and next reads say when the data ends.
    IZelkFPFiscalMemoryRecord record;
    // Number 1 is the second record, again counted from 0, which its 11 receipts confirm.
    ASSERT_TRUE(FP.FMReadFirst(record, fmrtNumberE, 1)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(record.Value(QStringLiteral("ReceiptCount")).toString(), QStringLiteral("11"));
    EXPECT_FALSE(FP.FMEndOfData());
    int reads = 1;
    // The second condition keeps the loop finite if the end were never reported.
    while (!FP.FMEndOfData() && reads < 10) {
        ASSERT_TRUE(FP.FMReadNext(record)) << FP.LastErrorMessage().toStdString();
        ++reads;
    }
    // The first read, one further record and the end record. The read that meets the end succeeds;
    // it is FMEndOfData that tells the caller to stop.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(record.RecordType(), zfmrtEndOfData);
}

TEST_F(MemoryMembersTest, EventsOfTheRangeEndWithAnEventWithoutData)
{
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(FP.SetReadFMEventRange(fmrtDate, Day(today.addDays(-1)), Day(today)));
    // The number doubles as part of the event's data text, so two columns are enough to check four
    // values.
    struct TExpected
    {
        int Number;
        const char* Event;
    };
    // The range covers yesterday and today and holds events 2 and 3. Both have to come in that
    // order, before the empty event.
    for (const TExpected& expected : { TExpected { 2, "Raport dobowy" }, TExpected { 3, "Paragon" } }) {
        SCOPED_TRACE(expected.Number);
        IZelkFPFMEvent event;
        ASSERT_TRUE(FP.ReadFMEvent(event)) << FP.LastErrorMessage().toStdString();
        const QString data = QStringLiteral("ZDARZENIE-%1").arg(expected.Number);
        // The size is that of the data text: ZDARZENIE-2 has 11 characters.
        EXPECT_EQ(event.DataSize(), data.size());
        EXPECT_EQ(event.Value(QStringLiteral("Number")).toInt(), expected.Number);
        EXPECT_EQ(event.Value(QStringLiteral("Event")).toString(), QString::fromUtf8(expected.Event));
        EXPECT_EQ(event.Value(QStringLiteral("Data")).toString(), data);
    }
    IZelkFPFMEvent end;
    ASSERT_TRUE(FP.ReadFMEvent(end));
    // The end of the range is a successful read of an event with no data, so a caller loops until
    // the size is 0 and not until a failure.
    EXPECT_EQ(end.DataSize(), 0);

    // The printer's refusal of the range reaches the control.
    Model.Fail("11$o", 4);
    ExpectRefusal([](TOpenControl& fp) { return fp.SetReadFMEventRange(fmrtNumber, 1, 3); }, 4,
        Protocol::Errors::GetErrorText(4));
}

TEST_F(MemoryMembersTest, ProtectedMemoryReadsGiveThePrintersIdsDocumentsAndTransmissions)
{
    IZelkFPProtectedMemoryInfo info;
    ASSERT_TRUE(FP.ReadProtectedMemoryInfo(info)) << FP.LastErrorMessage().toStdString();
    // The last identifier is used directly as the argument of the next read, which is how a caller
    // finds the newest document.
    EXPECT_EQ(info.LastJPKID(), TFiscalMemoryStore::LastJPKId);
    EXPECT_EQ(info.Value(QStringLiteral("ProtectedMemoryLabel")).toString(), QStringLiteral("PM-ORV-0001"));

    QString content;
    ASSERT_TRUE(FP.ReadJPK(info.LastJPKID(), zfpctJPK, content)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(content, QString::fromLatin1(TFiscalMemoryStore::Document(TFiscalMemoryStore::LastJPKId)));

    // The last receipt's document, by the JPK id the document counters give.
    size_t mark = Mark();
    // Emptied first, since the same text is expected again and an untouched variable would pass.
    content.clear();
    ASSERT_TRUE(FP.ReadReceiptJPK(4, 12, zfpctJPK, content)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(content, QString::fromLatin1(TFiscalMemoryStore::Document(TFiscalMemoryStore::LastJPKId)));
    const QList<QByteArray> frames = FramesSince(mark);
    ASSERT_GE(frames.size(), 2);
    // The receipt's numbers are not identifiers of documents. The member first reads the counters
    // with 51#s and then asks for the document by the identifier found there, with the mask
    // narrowed to receipts.
    EXPECT_EQ(frames.at(0), QByteArray("51#s"));
    EXPECT_EQ(frames.at(1),
        Protocol::Commands::JPK::BuildChunkRequest(true, TFiscalMemoryStore::LastJPKId, false, 2 /* receipts */));

    // A document the printer does not have.
    content = QStringLiteral("old");
    // The printer has no document 9. The message names the number, and the old text in the
    // variable is cleared so that it cannot be taken for the document asked for.
    EXPECT_FALSE(FP.ReadJPK(9, zfpctJPK, content));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_TRUE(FP.LastErrorMessage().contains(QLatin1String("9"))) << FP.LastErrorMessage().toStdString();
    EXPECT_TRUE(content.isEmpty());

    IZelkFPRepositoryDataTransferInfo transfers;
    ASSERT_TRUE(FP.ReadRepositoryDataTransferInfo(transfers)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(transfers.LastShippingDate, QStringLiteral("2026-12-01 10:00"));
    EXPECT_EQ(transfers.LastCorrectShippingDate, QStringLiteral("2026-12-01 10:00"));
    EXPECT_EQ(transfers.LastShippedJPK, TFiscalMemoryStore::LastShippedJPKId);
    // What is still to be sent is the distance between the last document made and the last one
    // shipped.
    EXPECT_EQ(transfers.JPKToShipCount, TFiscalMemoryStore::LastJPKId - TFiscalMemoryStore::LastShippedJPKId);
}

TEST_F(MemoryMembersTest, ArgumentsNoCommandCarriesAreRefusedBeforeAnythingIsSent)
{
    // The link's first call sets the error-handling mode.
    ASSERT_TRUE(FP.SetReadFMEventRange(fmrtNumber, 1, 1));
    // Here the member is known and a single argument is beyond what the command can say: another
    // content, a range of another kind, or a mask without a type the printouts have.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "FMReadFirst of an unknown range type",
            [](TOpenControl& fp) {
                IZelkFPFiscalMemoryRecord record;
                return fp.FMReadFirst(record, 7, 0);
            } },
        { "ReadJPK of another content",
            [](TOpenControl& fp) {
                QString content;
                return fp.ReadJPK(1, 1, content);
            } },
        { "ReadReceiptJPK of another content",
            [](TOpenControl& fp) {
                QString content;
                return fp.ReadReceiptJPK(1, 1, 1, content);
            } },
        { "PrintCopyOfDocumentsFromGroup of graphics",
            [](TOpenControl& fp) { return fp.PrintCopyOfDocumentsFromGroup(zfpctNumbers, 1, 2, 256, 0); } },
        { "PrintCopyOfDocumentsFromGroup of another range",
            [](TOpenControl& fp) { return fp.PrintCopyOfDocumentsFromGroup(0, 1, 2, zfpdtNonFiscalPrintout, 0); } },
        { "PrintCopyOfDocumentsByType of no type",
            [](TOpenControl& fp) { return fp.PrintCopyOfDocumentsByType(zfpctNumbers, 0, 1, 2); } },
    };
    ExpectNotAvailable(calls);

    // Nothing to read before a start, and no negative record number.
    for (const TMemberCall& call : { TMemberCall([](TOpenControl& fp) {
                                        IZelkFPFiscalMemoryRecord record;
                                        return fp.FMReadNext(record);
                                    }),
             TMemberCall([](TOpenControl& fp) { return fp.SetFirstFiscalMemoryRecordByNo(-1); }) }) {
        const size_t mark = Mark();
        EXPECT_FALSE(call(FP));
        EXPECT_EQ(FP.LastError(), 1);
        EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
        EXPECT_EQ(Printer.Requests().size(), mark);
    }
}

// ---------------------------------------------------------------------------
// Extended API: receipts, their footer, the last receipt by entry, settings

TEST_F(ProtocolMembersTest, ExtendedReceiptsCloseWithTheirPaymentValues)
{
    FP.SetCashierTxtSections(1, QStringLiteral("Jan"));
    FP.SetCashierTxtSections(2, QStringLiteral("Kasa 1"));
    // Payments by form, which the closing sends as one value each. Cash 20.00 and card 22.40
    // together are more than the total of 21.30, and the control passes them on as they are.
    IZelkFPPaymentValues payments;
    payments.Cash = Money(20.00);
    payments.Card = Money(22.40);
    const QByteArray flour = Device(QStringLiteral("Mąka wrocławska"));
    // Used for two receipts. The total in both closings, 21.30, is 10 at 2.13 from this line.
    const TMemberCall sell = [](TOpenControl& fp) {
        return fp.ReceiptItem(QStringLiteral("Mąka wrocławska"), QStringLiteral("A"), Money(2.13), 10,
            QStringLiteral("kg"), Money(21.30));
    };
    ExpectFrames({
        { "OpenReceiptEx", [](TOpenControl& fp) { return fp.OpenReceiptEx(zfprtSale, zfprmOnline, 0); }, { "0;0$h" } },
        { "ReceiptItem", sell, { "1;0$l" + flour + "\r10.0000kg\rA/2.13/21.30//" } },
        { "CloseReceiptEx",
            [&payments](
                TOpenControl& fp) { return fp.CloseReceiptEx(Money(21.30), payments, Money(0), zfpdtPercentage); },
            { "0;0;0;0;0;0;0;0;1;0;1;1;0$yKasa 1\rJan\r\r\r21.30/0.00//20.00/22.40//" } },
    });
    EXPECT_EQ(Store.ClosedReceipts(), 1);

    // Every payment value by its index: the other forms by their payment
    // types, the deposits as one sum each, the rest as the change.
    ASSERT_TRUE(FP.OpenReceipt());
    // The second receipt repeats the sale, as the values given by index need a receipt to be
    // closed with.
    ASSERT_TRUE(sell(FP));
    // The forms at zero, cheque and voucher, are left out of the frame. The others appear after
    // the discount as cash 5.00, card 1.00, transfer 2.00, rest 2.87, deposits taken 0.70 and
    // returned 0.60.
    const std::pair<int, double> values[]
        = { { zfppvtCash, 5.00 }, { zfppvtCard, 1.00 }, { zfppvtCheque, 0 }, { zfppvtVoucher, 0 },
              { zfppvtTransfer, 2.00 }, { zfppvtDepositIn, 0.70 }, { zfppvtDepositOut, 0.60 }, { zfppvtRest, 2.87 } };
    // The values are kept in the control until the closing reads them, so they have to be set
    // before it.
    for (const auto& [index, value] : values)
        FP.SetIRPaymentValues(index, Money(value));
    ExpectFrames({ { "CloseReceiptExIR",
        [](TOpenControl& fp) { return fp.CloseReceiptExIR(Money(21.30), Money(10), zfpdtPercentage); },
        { "0;0;0;0;1;1;1;0;2;1;1;1;8;0$yKasa 1\rJan\r\r\r\r\r\r\r\r21.30/0.00/10.00/5.00/1.00/2.00/2.87/0.70/"
          "0.60/" } } });
    EXPECT_EQ(Store.ClosedReceipts(), 2);

    // No receipt is open: the printer refuses the closing.
    ExpectRefusal([&payments](TOpenControl& fp) { return fp.CloseReceiptEx(Money(1), payments, Money(0), 0); }, 29,
        Protocol::Errors::GetErrorText(29));
    // The closing at the end has a discount with a type that does not exist. With a discount of 0
    // the type is not looked at in this way, as the refusal above shows: there the frame went out.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "OpenReceiptEx of another kind", [](TOpenControl& fp) { return fp.OpenReceiptEx(1, zfprmOnline, 0); } },
        { "OpenReceiptEx off-line", [](TOpenControl& fp) { return fp.OpenReceiptEx(zfprtSale, 1, 0); } },
        { "OpenReceiptEx with options", [](TOpenControl& fp) { return fp.OpenReceiptEx(zfprtSale, zfprmOnline, 2); } },
        { "CloseReceiptEx with a discount of no type",
            [&payments](TOpenControl& fp) { return fp.CloseReceiptEx(Money(1), payments, Money(1), 7); } },
    };
    ExpectNotAvailable(calls);
}

TEST_F(ProtocolMembersTest, AReceiptWhoseFooterStaysOpenPrintsItsPaymentsDepositsAndLinesAfterTheFiscalPart)
{
    FP.SetCashierTxtSections(1, QStringLiteral("Jan"));
    FP.SetCashierTxtSections(2, QStringLiteral("Kasa 1"));
    OpenSale();
    // Three deposits at 0.70. They are not part of the fiscal total but of what the customer pays.
    ASSERT_TRUE(FP.DepositItem(zfpdtDepositIn, QStringLiteral("2"), Money(0.70), 3, QString(), Money(2.10)));
    IZelkFPReceiptSummary summary;
    // The sale makes 5.00 and the deposits 2.10, so the payments of 4.00 and 3.10 cover 7.10,
    // which is the sum the closing sends.
    summary.Amounts.Add(zfpatTotal, QString(), Money(5.00), QStringLiteral("Wartość paragonu"));
    summary.Amounts.Add(zfpatCash, QString(), Money(4.00), QStringLiteral("Wpłata gotówkowa"));
    summary.Amounts.Add(zfpatCard, QStringLiteral("VISA"), Money(3.10), QStringLiteral("Zapłata kartą płatniczą"));
    summary.Deposits.Add(zfpdtDepositIn, Money(2.10), 0, QString(), QString(), QString());
    // Leaves the footer open after the fiscal part; the deposit lines, texts and the end below all
    // need that.
    summary.EndType = zfpretNew;
    IZelkFPVariantList footer = Texts({ QStringLiteral("Dziękujemy za zakupy"), QStringLiteral("Zapraszamy ponownie"),
        QStringLiteral("www.example.pl") });
    // The rows follow the printout from top to bottom: closing, payments, deposits, footer lines,
    // end. The deposit lines use other commands than those inside the receipt, 4$z for taken and
    // 8$z for returned ones.
    ExpectFrames({
        { "CloseReceiptEx2 with the footer open", [&summary](TOpenControl& fp) { return fp.CloseReceiptEx2(summary); },
            { "1;0$b4.00/\r", "1;1$b3.10/VISA\r",
                "0;3;0;0;0;1;0;0;0;0;1;0$yKasa 1\rJan\r\r\r\r5.00/0.00//7.10//2.10/" } },
        { "FinalizeReceiptPaymentItems", [](TOpenControl& fp) { return fp.FinalizeReceiptPaymentItems(); },
            { "12$z" } },
        { "DepositItem2 taken",
            [](TOpenControl& fp) {
                return fp.DepositItem2(zfpdtDepositIn, QStringLiteral("2"), Money(0.70), 3, QString(), Money(2.10));
            },
            { "4$z2\r3.0000\r2.10/" } },
        { "DepositItem2 returned",
            [](TOpenControl& fp) {
                return fp.DepositItem2(
                    zfpdtDepositOut, QStringLiteral("1"), Money(0.60), 2, QStringLiteral("szt"), Money(1.20));
            },
            { "8$z1\r2.0000szt\r1.20/" } },
        { "DefineFooterTxtSection", [&footer](TOpenControl& fp) { return fp.DefineFooterTxtSection(footer); },
            { Device(QStringLiteral("24;3$zDziękujemy za zakupy\rZapraszamy ponownie\rwww.example.pl\r")) } },
        { "FinalizeReceipt", [](TOpenControl& fp) { return fp.FinalizeReceipt(0); }, { "28;0$z" } },
    });
    // The receipt counts once, even though several more frames were sent after its closing.
    EXPECT_EQ(Store.ClosedReceipts(), 1);

    // With the footer ended the printer takes no more of its lines.
    ExpectRefusal(
        [](TOpenControl& fp) { return fp.FinalizeReceiptPaymentItems(); }, 21, Protocol::Errors::GetErrorText(21));
    // Inside a receipt a deposit can be cancelled with a negative value, but the line in the
    // footer has no form for that.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "DepositItem2 cancelled",
            [](TOpenControl& fp) {
                return fp.DepositItem2(zfpdtDepositIn, QStringLiteral("2"), Money(0.70), 1, QString(), Money(-0.70));
            } },
        { "DepositItem2 of no type",
            [](TOpenControl& fp) {
                return fp.DepositItem2(5, QStringLiteral("2"), Money(0.70), 1, QString(), Money(0.70));
            } },
    };
    ExpectNotAvailable(calls);
}

TEST_F(ProtocolMembersTest, TheLastReceiptIsReadEntryByEntry)
{
    OpenSale();
    ASSERT_TRUE(FP.ReceiptItem(
        QStringLiteral("Mąka wrocławska"), QStringLiteral("B"), Money(2.13), 1, QStringLiteral("kg"), Money(2.13)));
    // Two at 0.50, so the deposit read back later has the value 1.00, not the price of one.
    ASSERT_TRUE(FP.DepositItem(zfpdtDepositIn, QStringLiteral("7"), Money(0.50), 2, QString(), Money(1.00)));
    ASSERT_TRUE(FP.PaymentItem(zfpatCard, QStringLiteral("VISA"), Money(3.00)));
    // The total is 5.00 + 2.13 = 7.13. The card already paid 3.00, and the 10.00 given here
    // becomes the cash entry.
    ASSERT_TRUE(FP.CloseReceipt(Money(7.13), Money(10), Money(0), zfpdtPercentage));

    IZelkFPReceiptItem item;
    // Starts as true, so the false expected after a read shows that the member wrote it.
    bool empty = true;
    size_t mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceiptItem(1, item, empty)) << FP.LastErrorMessage().toStdString();
    // One entry costs one request: the item is asked for directly by its index, without reading
    // the ones before it.
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { "1;1?l" });
    EXPECT_FALSE(empty);
    EXPECT_EQ(item.Name, QStringLiteral("Mąka wrocławska"));
    EXPECT_DOUBLE_EQ(item.Quantity, 1);
    EXPECT_DOUBLE_EQ(item.Price, 2.13);
    EXPECT_DOUBLE_EQ(item.Amount, 2.13);

    // The cash of the closing comes first, then the form paid before it.
    IZelkFPAmount payment;
    ASSERT_TRUE(FP.ReadLastReceiptPaymentForm(1, payment, empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(payment.AmountType, zfpatCard);
    EXPECT_EQ(payment.Name, QStringLiteral("VISA"));
    EXPECT_EQ(payment.Value, Money(3.00));
    IZelkFPDeposit deposit;
    ASSERT_TRUE(FP.ReadLastReceiptDeposit(0, deposit, empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(deposit.Number, QStringLiteral("7"));
    EXPECT_EQ(deposit.Quantity, 2);
    EXPECT_EQ(deposit.Value, Money(1.00));

    // Past the end of each list, and before its start, there is no entry;
    // only the printer's end is asked for.
    const QList<std::tuple<const char*, TMemberCall, QList<QByteArray>>> ends = {
        { "item 2", [&](TOpenControl& fp) { return fp.ReadLastReceiptItem(2, item, empty); }, { "1;2?l" } },
        { "payment form 2", [&](TOpenControl& fp) { return fp.ReadLastReceiptPaymentForm(2, payment, empty); },
            { "3;2?l" } },
        { "deposit 1", [&](TOpenControl& fp) { return fp.ReadLastReceiptDeposit(1, deposit, empty); }, { "2;1?l" } },
        { "item -1", [&](TOpenControl& fp) { return fp.ReadLastReceiptItem(-1, item, empty); }, {} },
    };
    for (const auto& [name, call, frames] : ends) {
        SCOPED_TRACE(name);
        // Set to the opposite of the expected answer before each call, since the previous one left
        // it true.
        empty = false;
        mark = Mark();
        EXPECT_TRUE(call(FP)) << FP.LastErrorMessage().toStdString();
        EXPECT_TRUE(empty);
        EXPECT_EQ(FramesSince(mark), frames);
    }
    // The line with its subtotals is a form the control does not name.
    item.ItemType = 1;
    ExpectNotAvailable({ { "ReadLastReceiptItem of another form",
        [&](TOpenControl& fp) { return fp.ReadLastReceiptItem(0, item, empty); } } });
}

TEST_F(ProtocolMembersTest, ThePaymentTerminalsDataOfTheLastReceiptIsReadByIndex)
{
    // A receipt without a terminal's payment has none.
    IZelkFPReceipt receipt;
    size_t mark = Mark();
    // The empty lists come from one request each, whose answer already says there is nothing.
    ASSERT_TRUE(FP.ReadLastReceiptEFTTransactions(receipt)) << FP.LastErrorMessage().toStdString();
    ASSERT_TRUE(FP.ReadLastReceiptEFTCashbacks(receipt)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "7;0?l", "8;0?l" }));
    EXPECT_EQ(receipt.EFTTransactions.Count(), 0);
    EXPECT_EQ(receipt.EFTCashbacks.Count(), 0);

    // The second transaction has just its last field filled. It still counts as an entry, so the
    // list may not end merely because some fields are empty.
    Store.SetLastReceiptEFT({ { QStringLiteral("EP-1"), QStringLiteral("TOKEN"), QStringLiteral("Agent 7"),
                                  QStringLiteral("T-01"), QStringLiteral("TX-9") },
                                { QString(), QString(), QString(), QString(), QStringLiteral("TX-10") } },
        { QStringLiteral("20.00"), QStringLiteral("0.00") });
    mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceiptEFTTransactions(receipt));
    ASSERT_TRUE(FP.ReadLastReceiptEFTCashbacks(receipt));
    // A zero cash-back is none: the list ends there.
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "7;0?l", "7;1?l", "7;2?l", "8;0?l", "8;1?l" }));
    ASSERT_EQ(receipt.EFTTransactions.Count(), 2);
    const QVariantMap first = receipt.EFTTransactions[0].ToVariant();
    // The five texts are all different, so a field stored under the wrong name would be found.
    EXPECT_EQ(first.value(QStringLiteral("EReceiptTransactionID")), QStringLiteral("EP-1"));
    EXPECT_EQ(first.value(QStringLiteral("CardToken")), QStringLiteral("TOKEN"));
    EXPECT_EQ(first.value(QStringLiteral("Agent")), QStringLiteral("Agent 7"));
    EXPECT_EQ(first.value(QStringLiteral("TerminalID")), QStringLiteral("T-01"));
    EXPECT_EQ(first.value(QStringLiteral("TransactionID")), QStringLiteral("TX-9"));
    EXPECT_EQ(receipt.EFTTransactions[1].ToVariant().value(QStringLiteral("TransactionID")), QStringLiteral("TX-10"));
    ASSERT_EQ(receipt.EFTCashbacks.Count(), 1);
    EXPECT_EQ(receipt.EFTCashbacks[0].Value, Money(20.00));

    IZelkFPEFTTransaction transaction;
    IZelkFPAmount cashback;
    bool empty = true;
    mark = Mark();
    ASSERT_TRUE(FP.ReadLastReceiptEFTTransaction(1, transaction, empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(transaction.ToVariant().value(QStringLiteral("TransactionID")), QStringLiteral("TX-10"));
    ASSERT_TRUE(FP.ReadLastReceiptEFTCashback(0, cashback, empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(cashback.Value, Money(20.00));
    // Index 2 lies behind the two transactions: the call succeeds with the flag set, exactly as
    // for items and payments.
    ASSERT_TRUE(FP.ReadLastReceiptEFTTransaction(2, transaction, empty));
    EXPECT_TRUE(empty);
    ASSERT_TRUE(FP.ReadLastReceiptEFTCashback(1, cashback, empty));
    EXPECT_TRUE(empty);
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "7;1?l", "8;0?l", "7;2?l", "8;1?l" }));
}

TEST_F(ProtocolMembersTest, ExtendedSettingsSendTheirCommands)
{
    // The count says how many of the ten places are meant. Five are used, and the 7 in each later
    // place must not reach the printer.
    IZelkFPTaxRates rates;
    rates.TAXRatesUsed = 5;
    const double values[] = { 23, 8, 0, 5, -2, 7, 7, 7, 7, 7 }; // beyond the count used: not used
    for (size_t index = 0; index < rates.TAXRate.size(); ++index)
        rates.TAXRate[index] = values[index];
    IZelkFPTaxRateNames names;
    // The same rule for the values set by index: three are used, 23, 22 and 21, and the 8 in the
    // others has to be replaced by the value for not used.
    FP.SetIRTaxRatesUsed(3);
    for (int index = 0; index < 10; ++index)
        FP.SetIRTaxRates(index, index < 3 ? 23 - index : 8);
    // In the frame 23/8/0/5/98.99/99.99/99.99/ the fifth value stands for exempt and the last two
    // for places beyond the count. The names passed along are empty and so need no command.
    ExpectFrames({
        { "SetPeriodicalServiceDate", [](TOpenControl& fp) { return fp.SetPeriodicalServiceDate(365, QString()); },
            { "0$o365/" } },
        { "SetPeriodicalServiceDate with the service's phone",
            [](TOpenControl& fp) { return fp.SetPeriodicalServiceDate(30, QStringLiteral("800 100 200")); },
            { "0$o30/800 100 200\r" } },
        { "ProgramTaxRatesEx", [&](TOpenControl& fp) { return fp.ProgramTaxRatesEx(rates, names, names); },
            { "7$p23/8/0/5/98.99/99.99/99.99/" } },
        { "ProgramTaxRatesExIR", [](TOpenControl& fp) { return fp.ProgramTaxRatesExIR(); },
            { "7$p23/22/21/99.99/99.99/99.99/99.99/" } },
    });

    // The error mode the control checks results in is told to the printer
    // again; no other mode is taken.
    const auto modeCommands = [this] {
        int count = 0;
        for (const TEmulatorRequest& request : Printer.Requests())
            count += request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == "1#e";
        return count;
    };
    // Noted before the call, because the link's first call has already sent one.
    const int before = modeCommands();
    EXPECT_TRUE(FP.SetErrorMode(zfpemSendErrorCodeOnRequest)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(modeCommands(), before + 1);
    size_t mark = Mark();
    // Another mode would stop the printer from reporting results the way the control checks them,
    // so it is turned down without traffic and the printer stays in mode 1.
    EXPECT_FALSE(FP.SetErrorMode(0));
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_EQ(Printer.Requests().size(), mark);
    EXPECT_EQ(Model.ErrorMode(), 1);
    // Results are still checked after it.
    Model.Fail("0$o", 1020);
    // A refusal still arrives as one, which would not happen if setting the mode had upset the way
    // results are asked for.
    ExpectRefusal([](TOpenControl& fp) { return fp.SetPeriodicalServiceDate(365, QString()); }, 1020,
        Protocol::Errors::GetErrorText(1020));

    // Rates past G, and names or texts of the rates, no command carries.
    IZelkFPTaxRates eight = rates;
    eight.TAXRatesUsed = 8;
    // One name is enough. The same object is passed once as the names and once as the texts, as
    // neither can be sent.
    IZelkFPTaxRateNames named;
    named.TAXName[0] = QStringLiteral("VAT 23%");
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "ProgramTaxRatesEx with rate H",
            [&](TOpenControl& fp) { return fp.ProgramTaxRatesEx(eight, names, names); } },
        { "ProgramTaxRatesEx with names", [&](TOpenControl& fp) { return fp.ProgramTaxRatesEx(rates, named, names); } },
        { "ProgramTaxRatesEx with texts", [&](TOpenControl& fp) { return fp.ProgramTaxRatesEx(rates, names, named); } },
    };
    ExpectNotAvailable(calls);
}

// The members whose job a command of the printer does, wholly or in part,
// send it and read what it answers.
TEST_F(ProtocolMembersTest, MembersServedByALegacyOrPartialCommandSendIt)
{
    // Three fixed answers: the pending notifications, one article of the goods database, and the
    // end of that database.
    Model.Answer("9^e//", "^e18/1/", true);
    Model.Answer("1?db", "1$dbChleb\rA/", true);
    Model.Answer("2?db", "0$db", true);
    // The payment in euro needs an open receipt, so these rows run inside a sale.
    OpenSale();
    // The payment in euro sends 2.00 at a rate of 4.0 as 8.00, and the rate as 40000, in
    // ten-thousandths. Scrolling is not part of either display frame; the text goes out the same
    // with the flag set.
    ExpectFrames({
        { "OpenMenu", [](TOpenControl& fp) { return fp.OpenMenu(); }, { "$m" } },
        { "PaymentCashEUR", [](TOpenControl& fp) { return fp.PaymentCashEUR(4.0, 1.25, 2.00, 0.75, 0.00); },
            { "0;7;0;0;0;4;$b8.00/EUR\r40000\r2.00//" } },
        { "DisplayTextEx on the external display, scrolled",
            [](TOpenControl& fp) { return fp.DisplayTextEx(zfpdinExternal, QStringLiteral("Linia nr 2"), 2, true); },
            { "0!d\rLinia nr 2\r" } },
        { "DisplayTextEx on the customer display, scrolled",
            [](TOpenControl& fp) { return fp.DisplayTextEx(zfpdinCustomer, QStringLiteral("Linia"), 1, true); },
            { "101$dLinia" } },
    });
    // Closes the sale, since the cash report and printouts that follow are no part of a receipt.
    ASSERT_TRUE(FP.AbortReceipt());
    // The three SQ members at the end share one printout and must stay in this order. The title is
    // printed as a bold centred line straight after the opening, so opening takes two packets.
    ExpectFrames({
        { "CashReport", [](TOpenControl& fp) { return fp.CashReport(); }, { "#j" } },
        { "SetDiscountCalculationMethod indirect",
            [](TOpenControl& fp) { return fp.SetDiscountCalculationMethod(zfpcmIndirect); }, { "1$r" } },
        { "SetDiscountCalculationMethod direct",
            [](TOpenControl& fp) { return fp.SetDiscountCalculationMethod(zfpcmDirect); }, { "0$r" } },
        { "PrintLastReceiptCopy", [](TOpenControl& fp) { return fp.PrintLastReceiptCopy(); }, { "0@PML0/" } },
        { "FeedAndCutInOpenDocument", [](TOpenControl& fp) { return fp.FeedAndCutInOpenDocument(zfpcmFullCut, 0); },
            { "!p1/0/" } },
        { "CanPrintInvoices", [](TOpenControl& fp) { return fp.CanPrintInvoices(); }, { "50#s" } },
        { "SQOpenNFPrintout",
            [](TOpenControl& fp) { return fp.SQOpenNFPrintout(QStringLiteral("Wydruk niefiskalny"), 5); },
            { "0;200;1;0;0;0$w", "200;1;1;0;0;1;1$wWydruk niefiskalny\r" } },
        { "SQPrintNFPrintoutLine",
            [](TOpenControl& fp) { return fp.SQPrintNFPrintoutLine(QStringLiteral("Linia1"), 0); },
            { "200;1$wLinia1\r" } },
        { "SQCloseNFPrintout", [](TOpenControl& fp) { return fp.SQCloseNFPrintout(); }, { "1;200;0;0$w" } },
    });
    EXPECT_FALSE(Store.NonFiscalPrintoutOpen());

    int method = -1;
    size_t mark = Mark();
    // The last row that set the method chose the direct one, so this has to be read back.
    ASSERT_TRUE(FP.ReadDiscountCalculationMethod(method)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(method, zfpcmDirect);
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { "2$r" });

    // The goods database read through, each answer one article.
    IZelkFPPLU plu;
    mark = Mark();
    // The first read asks 1?db and the next 2?db. The one that meets the end still succeeds, and
    // PLUEndOfData tells the caller that no article was delivered.
    ASSERT_TRUE(FP.PLUReadFirst(0, 100, plu)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(plu.Name, QStringLiteral("Chleb"));
    EXPECT_EQ(plu.Tax, QStringLiteral("A"));
    EXPECT_FALSE(FP.PLUEndOfData());
    ASSERT_TRUE(FP.PLUReadNext(plu)) << FP.LastErrorMessage().toStdString();
    EXPECT_TRUE(FP.PLUEndOfData());
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "1?db", "2?db" }));

    int total = -1, current = -1, precision = -1;
    ASSERT_TRUE(FP.ReadPLUDBInfo(total, current, precision)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(current, 0);

    IZelkFPDisplayInfo display;
    mark = Mark();
    // Takes two requests; the display part of the answers is scripted nowhere in this test and
    // comes from the emulator's defaults.
    ASSERT_TRUE(FP.ReadDisplayInfo(display)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(display.DisplayTypes, 1);
    EXPECT_EQ(display.Displays, 1);
    EXPECT_EQ(FramesSince(mark), (QList<QByteArray> { "21$i", "0$i" }));

    // The pending events and the lock after a receipt.
    int mode = 0, modeEx = -1, lockMode = -1;
    // Both values stem from the scripted answer ^e18/1/: the mode is 18 and the lock 1. The
    // extended read uses the same answer and reports 0 for the extended mask.
    ASSERT_TRUE(FP.ReadPC2NotificationInfo(mode, lockMode)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(mode, 18);
    EXPECT_EQ(lockMode, zfplmLockPCAfterReceipt);
    ASSERT_TRUE(FP.ReadPC2NotificationInfoEx(mode, modeEx, lockMode)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(modeEx, 0);
}

TEST_F(ProtocolMembersTest, APrintoutIsOpenedAndClosedWithTheControlsParameters)
{
    // Asks for an open printout to be ended first, no header and no stripes. In the frame these
    // last two add up to 12, as 4 + 8.
    IZelkFPNonFiscalPrintoutOpenParameters open;
    open.CancelPreviousNonFiscalPrintout = true;
    open.SkipPrintoutHeaderPrinting = true;
    open.WithoutLeftAndRightNIEFISKALNY = true;
    IZelkFPNonFiscalPrintoutCloseParameters close;
    close.SystemNumber = QStringLiteral("#123");
    close.FooterLines = Texts({ QStringLiteral("Stopka") });
    // Something has to be open for the option to have an effect; this printout gets the closing
    // packet with 255.
    ASSERT_TRUE(FP.OpenNonFiscalPrintout(22, 0));
    ExpectFrames({
        { "NonFiscalPrintoutOpen after an open printout",
            [&open](TOpenControl& fp) { return fp.NonFiscalPrintoutOpen(200, 1, open); },
            { "1;255;0;0$w", "0;200;1;12;0;0$w" } },
        { "NonFiscalPrintoutClose", [&close](TOpenControl& fp) { return fp.NonFiscalPrintoutClose(200, close); },
            { "1;200;1;1$w#123\rStopka\r" } },
    });
    // The printout that was ended for the caller and the one closed with its parameters.
    EXPECT_EQ(Store.NonFiscalPrintouts(), 2);
    EXPECT_FALSE(Store.NonFiscalPrintoutOpen());

    // Without a printout open nothing is ended first; the others' options.
    IZelkFPNonFiscalPrintoutOpenParameters others;
    others.CancelPreviousNonFiscalPrintout = true;
    others.InsertLeftMargin = true;
    others.RegisterWithoutPrinting = true;
    ExpectFrames({ { "NonFiscalPrintoutOpen",
        [&others](TOpenControl& fp) { return fp.NonFiscalPrintoutOpen(22, 2, others); }, { "0;22;2;3;0;0$w" } } });
    // A second start is refused unless the open one is to be ended.
    ExpectRefusal(
        [](TOpenControl& fp) { return fp.NonFiscalPrintoutOpen(200, 1, IZelkFPNonFiscalPrintoutOpenParameters()); }, 82,
        QStringLiteral("Rozkaz niedozwolony w bieżącym stanie urządzenia"));
    // Here a cashier makes the call unavailable, whereas the members that print a whole printout
    // go on without the name. The caller of this one closes a printout step by step and can still
    // close it otherwise.
    IZelkFPNonFiscalPrintoutCloseParameters cashier;
    cashier.Cashier = QStringLiteral("Jan Kowalski");
    IZelkFPNonFiscalPrintoutCloseParameters four;
    four.FooterLines = Texts({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "NonFiscalPrintoutClose with a cashier",
            [&cashier](TOpenControl& fp) { return fp.NonFiscalPrintoutClose(22, cashier); } },
        { "NonFiscalPrintoutClose with four lines",
            [&four](TOpenControl& fp) { return fp.NonFiscalPrintoutClose(22, four); } },
    };
    ExpectNotAvailable(calls);
}

// ---------------------------------------------------------------------------
// Pharmacy and PC2 notifications

namespace {

// The persons are the same in all valuations, and the fields come out as P, D, NFZ and 12 in each
// of the three frames.
IZelkFPValuation PersonsValuation()
{
    IZelkFPValuation valuation;
    valuation.Patient = QStringLiteral("P");
    valuation.Doctor = QStringLiteral("D");
    valuation.Reimburser = QStringLiteral("NFZ");
    valuation.Province = QStringLiteral("12");
    return valuation;
}

// Gives the seller and the desk; the compounded drug needs more persons and fills its own record.
IZelkFPStaff Seller()
{
    IZelkFPStaff staff;
    staff.Seller = QStringLiteral("S");
    staff.CashDesk = QStringLiteral("001");
    return staff;
}

// Adds the three amounts a pharmacy receipt is closed with. The frame has them in another order,
// cash, total, charge: 161.2, 65.84 and 100 end as 100.00/161.20/65.84/.
IZelkFPReceiptSummary PharmacySummary(double total, double charge, double cash)
{
    IZelkFPReceiptSummary summary;
    summary.Amounts.Add(zfpatTotal, QStringLiteral("Razem"), Money(total), QString());
    summary.Amounts.Add(zfpatCharge, QStringLiteral("Opłata"), Money(charge), QString());
    summary.Amounts.Add(zfpatCash, QStringLiteral("Wpłata"), Money(cash), QString());
    summary.SystemNumber = QStringLiteral("Apteka 1/2026");
    return summary;
}

} // namespace

TEST_F(ProtocolMembersTest, PharmacyMembersSendTheirPrintoutsAndThePharmacyReceipt)
{
    // The amount of 12.5 splits into a charge of 2.5 and a reimbursement of 10, which agrees with
    // the limit of 10.
    IZelkFPMedicine drug;
    drug.Name = QStringLiteral("Apap");
    drug.Dose = QStringLiteral("tabl.");
    drug.Packet = QStringLiteral("10 szt");
    drug.Quantity = Money(1);
    drug.Prescription = QStringLiteral("Rp.");
    drug.Amount = Money(12.5);
    drug.Price = Money(12.5);
    drug.Limit = Money(10);
    IZelkFPValuation drugValuation = PersonsValuation();
    drugValuation.TaxRateName = QStringLiteral("A");
    drugValuation.PaymentForm = QStringLiteral("Gotówka");
    drugValuation.ReimbursementDescription = QStringLiteral("R3");
    drugValuation.Date = Moment(2012, 2, 18);
    drugValuation.TaxAmount = Money(0.93);
    drugValuation.Charge = Money(2.5);
    drugValuation.Reimbursement = Money(10);

    // A drug made in the pharmacy. Its quantity and unit are sent together as 200 g, and the same
    // goes for each ingredient.
    IZelkFPMedicine mixture;
    mixture.Name = QStringLiteral("Mixt.");
    mixture.Prescription = QStringLiteral("Rp.");
    mixture.Quantity = Money(200);
    mixture.QuantityUnit = QStringLiteral("g");
    mixture.Amount = Money(4.23);
    // Each ingredient becomes three fields, name, quantity and amount: Pepsinum, 5 g, 0.20. They
    // stand in the frame in the order they were added here.
    mixture.Ingredients.Add(QStringLiteral("Pepsinum"), Money(5), QStringLiteral("g"), Money(0.2));
    mixture.Ingredients.Add(QStringLiteral("Aqua"), Money(167.5), QStringLiteral("g"), Money(0.01));
    IZelkFPValuation mixtureValuation = PersonsValuation();
    mixtureValuation.TaxRateName = QStringLiteral("B");
    mixtureValuation.TaxAmount = Money(0.93);
    mixtureValuation.TaxaLaborum = Money(2.12);
    mixtureValuation.Charge = Money(5);
    mixtureValuation.Profit = Money(2);
    // Taker, maker and seller are separate fields, so three different letters are used to show
    // that none is swapped.
    IZelkFPStaff makers;
    makers.Taker = QStringLiteral("T");
    makers.Maker = QStringLiteral("M");
    makers.Seller = QStringLiteral("S");

    IZelkFPPrescription prescription;
    prescription.Name = QStringLiteral("Rp. 100%");
    prescription.Number = QStringLiteral("123/02");
    // One drug of two packages at 3.89, together 7.78, of which 5 are reimbursed and 2.78 are left
    // to pay. The valuation below repeats these as the sums of the list.
    prescription.Add(QStringLiteral("Rp. R"), QStringLiteral("Acard"), QStringLiteral("tabl."),
        QStringLiteral("30 szt"), Money(2), QStringLiteral("op"), Money(3.89), Money(7.78), Money(0), Money(5),
        Money(5), QStringLiteral("A"), Money(0.5), Money(2.78));
    IZelkFPValuation listValuation = PersonsValuation();
    listValuation.Amount = Money(7.78);
    listValuation.Reimbursement = Money(5);
    listValuation.Charge = Money(2.78);
    listValuation.AmountToLimit = Money(5);

    IZelkFPOrder order;
    order.Number = QStringLiteral("Zam. 1");
    order.TakeDate = Moment(2025, 3, 15);
    order.SellDate = Moment(2025, 3, 18);
    order.Patient = QStringLiteral("P");
    order.Doctor = QStringLiteral("D");

    // The first date has no time and gives 00;00 in the frame, and the second ends the period with
    // 23;59.
    IZelkFPCashReport report;
    report.CashDesk = QStringLiteral("001");
    report.Cashier = QStringLiteral("Anna");
    report.DateTime1 = Moment(2021, 11, 16);
    report.DateTime2 = Moment(2021, 11, 30, 23, 59);
    report.FirstReceiptNumber = QStringLiteral("1");
    report.LastReceiptNumber = QStringLiteral("10");
    // Leaves the cash block out; the amounts are sent regardless, with the cash 500.00 as the last
    // of them.
    report.SkipCashBlock = true;
    // The rate is taken from the amount's name, in upper or lower case: A goes to the first place
    // and b to the second. Their sum, 150.00, follows the seven rates.
    report.Amounts.Add(zfpatTotal, QStringLiteral("A"), Money(100), QString());
    report.Amounts.Add(zfpatTotal, QStringLiteral("b"), Money(50), QString());
    report.Amounts.Add(zfpatCash, QStringLiteral("Gotówka"), Money(500), QString());

    // The pharmacy closing takes the cashier from section 0, while the ordinary closings in this
    // file use sections 1 and 2.
    FP.SetCashierTxtSections(0, QStringLiteral("K1"));
    // The receipt comes first and is closed before the printouts, so its sale is complete when the
    // totals are checked. Items are numbered from 1 as on other receipts.
    ExpectFrames({
        { "PharmacyOpenReceipt", [](TOpenControl& fp) { return fp.PharmacyOpenReceipt(); }, { "0;0$s" } },
        { "PharmacyReceiptItem reimbursed",
            [](TOpenControl& fp) {
                // The price is 136.20 and the customer pays 40.84; the difference is what the
                // prescription covers. Price, amount and charge are three separate fields.
                return fp.PharmacyReceiptItem(QStringLiteral("Humalog"), QStringLiteral("A"), Money(136.2), 1,
                    QString(), Money(136.2), Money(40.84), QStringLiteral("Rp. R 0003"));
            },
            { "1$aHumalog\r1.0000\rRp. R 0003\rA/136.20/136.20/40.84/" } },
        { "PharmacyReceiptItem full price",
            [](TOpenControl& fp) {
                return fp.PharmacyReceiptItem(QStringLiteral("Żel"), QStringLiteral("A"), Money(12.5), 2,
                    QStringLiteral("op."), Money(25), Money(25), QString());
            },
            { "2$a" + Device(QStringLiteral("Żel")) + "\r2.0000op.\r\rA/12.50/25.00/25.00/" } },
        { "PharmacyCloseReceipt",
            [](TOpenControl& fp) { return fp.PharmacyCloseReceipt(PharmacySummary(161.2, 65.84, 100)); },
            { "1;0;0$eK1\r100.00/161.20/65.84/" } },
        { "MedicineOrder", [&](TOpenControl& fp) { return fp.MedicineOrder(order, Seller(), 0, 2); },
            { "25;03;15;25;03;18;1;2*kZam. 1\rS\rP\rD\rParagon nr /" } },
        { "PharmacyCashReport", [&](TOpenControl& fp) { return fp.PharmacyCashReport(report); },
            { "21;11;16;00;00;21;11;30;23;59;0;1;1*r001\rAnna\r1\r10\r"
              "100.00/50.00/0.00/0.00/0.00/0.00/0.00/150.00/0.00/0.00/0.00/0.00/0.00/0.00/0.00/0.00/ \r"
              "0.00/0.00/500.00/" } },
        { "MedicineValuation",
            [&](TOpenControl& fp) {
                // The two flags choose which of the values are printed and show as ones in the
                // parameters in front of *w. The amounts themselves are sent either way.
                return fp.MedicineValuation(
                    zfaMedicineValuation, drug, drugValuation, Seller(), zfpfLimit | zfpfReimbursement, false);
            },
            { "0;0;1;1;1;0*wApap\rtabl.\r10 szt\rA\r1\r001\r" + Device(QStringLiteral("Gotówka"))
                + "\rRp.\rR3\rS\r2012-02-18\r\rP\rD\rNFZ\r12\r12.50/12.50/0.93/2.50/10.00/0.00/0.00/0.00/10.00/" } },
        { "MedicineValuation of a compounded drug",
            [&](TOpenControl& fp) {
                // The same member with another action uses another command, @l, with the
                // ingredients and without the limit.
                return fp.MedicineValuation(
                    zfaRecipeMedicineValuationORVANTA, mixture, mixtureValuation, makers, zfpfProfit, false);
            },
            { "2;1@lMixt.\rRp.\r200 g\rT\rM\rS\rPepsinum\r5 g\r0.20/Aqua\r167.5 g\r0.01/B\r4.23/0.93/2.12/5.00/"
              "P\rD\rNFZ\r12\r2.00/" } },
        { "PrescriptionValuation",
            [&](TOpenControl& fp) {
                // The list has its own command and repeats the drug's figures before the sums, in
                // the order price, amount and so on.
                return fp.PrescriptionValuation(zfaPrescriptionValuationORVANTA, prescription, listValuation, Seller(),
                    zfpfLimit | zfpfReimbursement);
            },
            { "1;1;1;0;0;0@rRp. 100%\r123/02\rRp. R\rAcard\rtabl.\r30 szt\r2 op\r"
              "3.89/7.78/0.00/5.00/A/5.00/2.78/7.78/001\rS\r5.00/0.00/2.78/0.00/0.00/P\rD\rNFZ\r12\r5.00/0.00/" } },
    });
    EXPECT_EQ(Store.ClosedReceipts(), 1);
    // The sale counts at its full amount, 136.20 + 25.00, and not at the 65.84 the customer paid.
    EXPECT_EQ(Store.SaleTotal(0), 16120);
    // The two drugs and the list count as valuations; the order and the cash report do not.
    EXPECT_EQ(Store.PharmacyValuations(), 3);
}

TEST_F(ProtocolMembersTest, APharmacyReceiptWhileValuationsAreKeptIsRefusedWithThePrintersError)
{
    // Empty records are enough, since what matters is that the printer keeps a valuation. Opening
    // and selling still work; the printer refuses with 52 only when the receipt is to be closed.
    ASSERT_TRUE(FP.MedicineValuation(
        zfaMedicineValuation, IZelkFPMedicine(), IZelkFPValuation(), IZelkFPStaff(), zfpfLimit, false))
        << FP.LastErrorMessage().toStdString();
    ASSERT_TRUE(FP.PharmacyOpenReceipt()) << FP.LastErrorMessage().toStdString();
    ASSERT_TRUE(FP.PharmacyReceiptItem(
        QStringLiteral("Apap"), QStringLiteral("A"), Money(5), 1, QString(), Money(5), Money(5), QString()));
    ExpectRefusal([](TOpenControl& fp) { return fp.PharmacyCloseReceipt(PharmacySummary(5, 5, 5)); }, 52,
        Protocol::Errors::GetErrorText(52));
    // The refused closing must not have counted the receipt.
    EXPECT_EQ(Store.ClosedReceipts(), 0);
}

TEST_F(ProtocolMembersTest, PC2NotificationsAreSetAndThePendingOnesReadOnTheLink)
{
    // The mask is the sum of its flags: opening 2, item 4 and closing 16 make 22, and without the
    // item 18. The stored setting goes out as 2^e and the one until power-off as 1^e.
    ExpectFrames({
        { "SetPC2NotificationMode stored",
            [](TOpenControl& fp) {
                return fp.SetPC2NotificationMode(
                    zfpnaSetAndStore, zfpnmOpenReceipt | zfpnmReceiptItem | zfpnmCloseReceipt, zfplmLockPCAfterReceipt);
            },
            { "2^e22/1/" } },
        { "SetPC2NotificationMode until power-off",
            [](TOpenControl& fp) {
                return fp.SetPC2NotificationMode(zfpnaSetToPowerOff, zfpnmCloseReceipt, zfplmLockPCAfterReceipt);
            },
            { "1^e16/1/" } },
        { "SetPC2NotificationModeEx",
            [](TOpenControl& fp) {
                return fp.SetPC2NotificationModeEx(
                    zfpnaSetAndStore, zfpnmOpenReceipt | zfpnmCloseReceipt, 0, zfplmLockPCAfterReceipt);
            },
            { "2^e18/1/" } },
    });

    // Two answers for the same request, used one after the other. The first is a mask with its top
    // bit set, which the printer writes as a negative number; the second is not in the form of an
    // answer to this request.
    Model.AnswerInTurn("9^e//", { "^e-2147483631/1/", "#X0/" }, true);
    int flags = 0;
    const size_t mark = Mark();
    ASSERT_TRUE(FP.GetPC2NotificationFlags(flags)) << FP.LastErrorMessage().toStdString();
    EXPECT_EQ(FramesSince(mark), QList<QByteArray> { "9^e//" });
    // -2147483631 is 80000011 hex as a signed 32-bit number. The bits have to survive, sign
    // included.
    EXPECT_EQ(flags, qint32(0x80000011));

    // An answer that is not the notifications' is not taken for none.
    flags = 5;
    // The request was answered, but with something else. The call reports error 2, so the caller
    // cannot mistake it for an empty mask.
    EXPECT_FALSE(FP.GetPC2NotificationFlags(flags));
    EXPECT_EQ(FP.LastError(), 2);
}

TEST_F(ProtocolMembersTest, PharmacyAndPC2ArgumentsNoCommandCarriesAreNotAvailable)
{
    // Paid by card alone. The pharmacy closing has a place for cash but none for other forms.
    IZelkFPReceiptSummary card = PharmacySummary(5, 5, 0);
    card.Amounts.Add(zfpatCard, QStringLiteral("Karta"), Money(5), QString());
    IZelkFPReceiptSummary discounted = PharmacySummary(5, 5, 5);
    // A discount on the whole receipt; the rest of the summary would be accepted, as the cash
    // equals the charge.
    discounted.DiscountValue = 10;
    IZelkFPCashReport cheques;
    cheques.Amounts.Add(zfpatCheque, QStringLiteral("Czeki"), Money(5), QString());
    // H lies beyond the seven rates that the report has room for.
    IZelkFPCashReport rateH;
    rateH.Amounts.Add(zfpatTotal, QStringLiteral("H"), Money(5), QString());
    // Many of the rows pass empty records, so it is the action, flag or type alone that decides.
    // The limit is fine for a ready drug and the margin for a compounded one, and the rows give
    // each to the other.
    const QList<std::pair<const char*, TMemberCall>> calls = {
        { "MedicineValuation of an unknown action",
            [](TOpenControl& fp) {
                return fp.MedicineValuation(
                    zfaPrescriptionValuationORVANTA, IZelkFPMedicine(), IZelkFPValuation(), IZelkFPStaff(), 0, false);
            } },
        { "MedicineValuation ending a list",
            [](TOpenControl& fp) {
                return fp.MedicineValuation(
                    zfaMedicineValuation, IZelkFPMedicine(), IZelkFPValuation(), IZelkFPStaff(), 0, true);
            } },
        { "MedicineValuation with the margin",
            [](TOpenControl& fp) {
                return fp.MedicineValuation(
                    zfaMedicineValuation, IZelkFPMedicine(), IZelkFPValuation(), IZelkFPStaff(), zfpfProfit, false);
            } },
        { "MedicineValuation of a compounded drug with the limit",
            [](TOpenControl& fp) {
                return fp.MedicineValuation(zfaRecipeMedicineValuationORVANTA, IZelkFPMedicine(), IZelkFPValuation(),
                    IZelkFPStaff(), zfpfLimit, false);
            } },
        { "MedicineValuation with an unnamed flag",
            [](TOpenControl& fp) {
                return fp.MedicineValuation(
                    zfaMedicineValuation, IZelkFPMedicine(), IZelkFPValuation(), IZelkFPStaff(), 2, false);
            } },
        { "PrescriptionValuation of another action",
            [](TOpenControl& fp) {
                return fp.PrescriptionValuation(
                    zfaMedicineValuation, IZelkFPPrescription(), IZelkFPValuation(), IZelkFPStaff(), 0);
            } },
        { "PharmacyCloseReceipt paid by card", [&card](TOpenControl& fp) { return fp.PharmacyCloseReceipt(card); } },
        { "PharmacyCloseReceipt with a discount",
            [&discounted](TOpenControl& fp) { return fp.PharmacyCloseReceipt(discounted); } },
        { "MedicineOrder with print flags",
            [](TOpenControl& fp) { return fp.MedicineOrder(IZelkFPOrder(), IZelkFPStaff(), 1, 1); } },
        { "PharmacyCashReport with cheques", [&cheques](TOpenControl& fp) { return fp.PharmacyCashReport(cheques); } },
        { "PharmacyCashReport of rate H", [&rateH](TOpenControl& fp) { return fp.PharmacyCashReport(rateH); } },
        { "SetPC2NotificationMode of another action",
            [](TOpenControl& fp) { return fp.SetPC2NotificationMode(0, zfpnmCloseReceipt, zfplmLockPCAfterReceipt); } },
        { "SetPC2NotificationMode of another lock mode",
            [](TOpenControl& fp) { return fp.SetPC2NotificationMode(zfpnaSetAndStore, zfpnmCloseReceipt, 1); } },
        { "SetPC2NotificationModeEx with an extended mask",
            [](TOpenControl& fp) {
                return fp.SetPC2NotificationModeEx(zfpnaSetAndStore, zfpnmCloseReceipt, 1, zfplmLockPCAfterReceipt);
            } },
    };
    // Gets the mode command out of the way, as ExpectNotAvailable compares the number of requests.
    ASSERT_TRUE(FP.Feed(1)); // the error mode is set
    ExpectNotAvailable(calls);
}

TEST_F(ProtocolMembersTest, ThePC2ChannelOpensOnItsOwnPortAndAWaitEndsOnItsNotificationOrItsTimeOut)
{
    bool powerOff = false;
    // No port for the channel: nothing to open or wait on.
    EXPECT_FALSE(FP.InitPC2Port());
    // Without a port string the channel fails with error 1 and its own message. The member is
    // served; what is missing is a setting.
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_NE(FP.LastErrorMessage(), TProtocolZelkDevice::NotAvailableText());
    EXPECT_FALSE(FP.WaitForPC2Notification(100, 100, powerOff));
    EXPECT_EQ(FP.LastError(), 1);

    // The channel gets a printer of its own, apart from the fixture's, which makes it possible to
    // see on which link a request travels. Its second answer is wrong on purpose and is used at
    // the end.
    TPrinterModel pc2Model;
    pc2Model.AnswerInTurn("9^e//", { "^e0/1/", "#X0/" }, true);
    TPrinterEmulator pc2;
    pc2.SetResponder(pc2Model.Responder());
    // The port number comes from the emulator when it starts listening, so it is put into the
    // string at run time.
    FP.SetPC2PortConfigString(
        QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000").arg(pc2.Listen()));
    const size_t mark = Mark();
    ASSERT_TRUE(FP.InitPC2Port()) << FP.LastErrorMessage().toStdString();
    // Opening the channel asks one question on it, to make sure a printer is there, and sends
    // nothing on the main link.
    ASSERT_EQ(pc2.Requests().size(), 1u);
    EXPECT_EQ(pc2.Requests().front().Payload, "9^e//");
    EXPECT_TRUE(FramesSince(mark).isEmpty());

    // Nothing comes: a time-out, after the time asked for.
    EXPECT_FALSE(FP.WaitForPC2Notification(100, 300, powerOff));
    EXPECT_EQ(FP.LastError(), 3);
    EXPECT_FALSE(powerOff);
    // A closed receipt, then the power going off.
    pc2.Send("\x05");
    // The bytes are sent before the wait starts, so the channel must not lose what arrives between
    // two waits. The long limit only keeps a failing test from hanging.
    EXPECT_TRUE(FP.WaitForPC2Notification(100, TestWait::DeadlockGuardMs, powerOff))
        << FP.LastErrorMessage().toStdString();
    EXPECT_FALSE(powerOff);
    pc2.Send("\x18");
    EXPECT_TRUE(FP.WaitForPC2Notification(100, TestWait::DeadlockGuardMs, powerOff))
        << FP.LastErrorMessage().toStdString();
    // The same call reports both kinds of notification as success; only this flag tells that the
    // power is going off.
    EXPECT_TRUE(powerOff);

    // A printer that does not answer on the channel as a printer does.
    EXPECT_FALSE(FP.InitPC2Port());
    EXPECT_EQ(FP.LastError(), 2);
}

// The channel takes its port string in every form the control's own port
// string takes, a bare port name and a name with its speed too.
TEST_F(ProtocolMembersTest, ThePC2ChannelTakesEveryFormOfThePortString)
{
    TPrinterModel pc2Model;
    pc2Model.Answer("9^e//", "^e0/1/", true);
    TPrinterEmulator overTcp;
    overTcp.SetResponder(pc2Model.Responder());
    // A second printer behind a pseudo terminal stands in for a serial port, so the forms with a
    // device name can be tried without hardware.
    TPrinterEmulator overSerial;
    overSerial.SetResponder(pc2Model.Responder());
    const QString line = overSerial.OpenPseudoTerminal();
    // Pairs a port string with the printer that should be reached by it. Peer is a reference, so
    // four of the five forms share one serial printer and its list of requests.
    const struct
    {
        QString Config;
        TPrinterEmulator& Peer;
    } forms[] = {
        { QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;Timeout=1000").arg(overTcp.Listen()), overTcp },
        { QStringLiteral("PortName=%1;Speed=115200;ReadTimeout=1000").arg(line), overSerial },
        { line, overSerial },
        { line + QStringLiteral(":115200"), overSerial },
        { line + QStringLiteral(":115200;ReadTimeout=1000"), overSerial },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Config.toStdString());
        // The serial printer serves several forms, so its earlier requests are counted first and
        // one more is expected.
        const size_t asked = form.Peer.Requests().size();
        FP.SetPC2PortConfigString(form.Config);
        ASSERT_TRUE(FP.InitPC2Port()) << FP.LastErrorMessage().toStdString();
        ASSERT_EQ(form.Peer.Requests().size(), asked + 1);
        EXPECT_EQ(form.Peer.Requests().back().Payload, "9^e//");
        // Closing the link closes the channel too; the next form opens anew.
        FP.SetActive(false);
        FP.SetActive(true);
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }
    // A name with its speed that names no device here: the link fails to
    // open, the string itself is taken.
    FP.SetPC2PortConfigString(QStringLiteral("COM3:9600"));
    // Error 2 together with a message that does not mention the key=value form shows that the
    // string was understood and that opening the device is what failed.
    EXPECT_FALSE(FP.InitPC2Port());
    EXPECT_EQ(FP.LastError(), 2);
    EXPECT_FALSE(FP.LastErrorMessage().contains(QLatin1String("key=value"))) << FP.LastErrorMessage().toStdString();
    // A string the translation refuses names its fault.
    FP.SetPC2PortConfigString(QStringLiteral("COM3:9600;Speed=115200"));
    EXPECT_FALSE(FP.InitPC2Port());
    // Error 1 marks the string itself as wrong: the speed is given after the name and once more as
    // a key, and the control does not choose between the two.
    EXPECT_EQ(FP.LastError(), 1);
    EXPECT_TRUE(FP.LastErrorMessage().contains(QLatin1String("gives Speed twice")))
        << FP.LastErrorMessage().toStdString();
}
