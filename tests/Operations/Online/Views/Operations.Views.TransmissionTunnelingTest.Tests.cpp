/*
 * Runs the tunnel test view against the emulated printer: it writes a repeating byte pattern to a
 * port over PC2, reads it back in pieces and checks that the values follow one another. A click on
 * ButtonTest returns only when the run has finished, failed with a message or been cancelled, so
 * faults, message answers and timers have to be set up before it. Writes and Reads pick their
 * requests from everything PC2 received, and the log shows how far the repetitions got.
 */
#include "Operations.Views.Busy.h"
#include "Operations.Views.TransmissionTunnelingTest.h"
#include "TunnelingTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace TunnelingTest;

namespace {

constexpr int TunnelTestId = 79;
constexpr int ReadMode = 0;
constexpr int WriteAndReadMode = 1;

// The pattern's bytes as the printer should get them.
QByteArray Pattern(int first, int last, int from, int count)
{
    QByteArray bytes;
    // The index counts from the start of the pattern and wraps after the last value. For 65 to 122
    // the period is 58, so index 58 gives 65 again. Each byte becomes two hex digits.
    for (int i = from; i < from + count; ++i)
        bytes += char(first + i % (last - first + 1));
    return bytes.toHex().toUpper();
}

class TunnelTestViewTest : public TunnelViewTest
{
protected:
    std::unique_ptr<TTransmissionTunnelingTestView> View = nullptr;

    void SetUp() override
    {
        TunnelViewTest::SetUp();
        View = Make<TTransmissionTunnelingTestView>(TunnelTestId);
        ASSERT_NE(View, nullptr);
        // Short limits let the stalled-queue case end quickly, and the zero interval removes the
        // pause between repetitions.
        View->SetTimings(ShortTimings);
        View->Interval->setText(QStringLiteral("0"));
    }
    void TearDown() override
    {
        View.reset();
        TunnelViewTest::TearDown();
    }

    // Only fills in the form; the run begins with the click on ButtonTest. The count and the
    // interval keep their values.
    void Start(int mode, int size, int dataType = 0)
    {
        View->Mode->setCurrentIndex(mode);
        View->DataType->setCurrentIndex(dataType);
        View->Size->setText(QString::number(size));
    }

    // A repetition logs its number once for the write and once for the read, so a full one gives
    // "1", "1" and a read-only one a single "1".
    QStringList LogLines() const { return View->Log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // Keeps the function 3 requests in the order sent; Reads does the same for function 2. Other
    // requests stay out of the comparisons.
    QList<QByteArray> Writes() const
    {
        QList<QByteArray> writes;
        for (const QByteArray& payload : PC2Sent())
            if (payload.startsWith("3;"))
                writes << payload;
        return writes;
    }
    QList<QByteArray> Reads() const
    {
        QList<QByteArray> reads;
        for (const QByteArray& payload : PC2Sent())
            if (payload.startsWith("2;"))
                reads << payload;
        return reads;
    }
};

TEST_F(TunnelTestViewTest, ThreeHundredBinaryBytesGoAndComeBackInPiecesOf128)
{
    Start(WriteAndReadMode, 300);
    TModalAnswerer noMessage;
    View->ButtonTest->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // 300 bytes split into 128, 128 and 44. The pattern runs on across the pieces, so the third
    // starts at byte 256, where the values have wrapped to 0. Writes name queue 2 and reads queue
    // 1.
    EXPECT_EQ(Writes(),
        QList<QByteArray>({ "3;2;2^x128/" + Pattern(0, 255, 0, 128) + '\r',
            "3;2;2^x128/" + Pattern(0, 255, 128, 128) + '\r', "3;2;2^x44/" + Pattern(0, 255, 0, 44) + '\r' }));
    EXPECT_EQ(Reads(), QList<QByteArray>({ "2;2;1^x128/\r", "2;2;1^x128/\r", "2;2;1^x44/\r" }));
    EXPECT_TRUE(Tunnel.ReceiveQueue(2).isEmpty());
    EXPECT_EQ(LogLines(), QStringList({ "1", "1" }));
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_FALSE(View->CancelButton->isEnabled());
}

TEST_F(TunnelTestViewTest, TheAsciiPatternRunsFromAToSmallZAndWraps)
{
    // The pattern has 58 values, 65 to 122, so a size of 60 wraps and ends with 41 and 42 once
    // more.
    Start(WriteAndReadMode, 60, 1);
    View->Port->setCurrentIndex(1);
    View->Count->setText(QStringLiteral("2"));
    TModalAnswerer noMessage;
    View->ButtonTest->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Each repetition starts the pattern anew.
    const QByteArray write = "3;3;2^x60/" + Pattern(65, 122, 0, 58) + "4142\r";
    EXPECT_EQ(Writes(), QList<QByteArray>({ write, write }));
    EXPECT_EQ(LogLines(), QStringList({ "1", "1", "2", "2" }));
}

TEST_F(TunnelTestViewTest, ReadFaultsEndTheTestWithTheirMessage)
{
    const struct
    {
        const char* What;
        std::function<void()> Fault;
        const char* Message;
    } cases[] = {
        // Wrong even though the count already reaches the size.
        { "wrong length", [this] { Tunnel.ShortenNextRead(); }, "Nieprawidłowy rozmiar odczytanych danych." },
        { "wrong byte", [this] { Tunnel.CorruptNextRead(5, 9); }, "Nieprawidłowy bajt. Poprzedni: 4, aktualny: 9." },
        { "stalled queue", [this] { Tunnel.SetStalled(2, true); }, "Przekroczono czas oczekiwania — 1 s." },
    };
    // Each fault is set just before its click. The stalled queue is never released, so that case
    // has to stay last. In the wrong-byte case position 5 holds 9 where 5 should follow 4. The
    // count is 3, yet the log stops at "1", "1": a fault ends the whole test, not just its
    // repetition.
    for (const auto& c : cases) {
        Start(WriteAndReadMode, 10);
        View->Count->setText(QStringLiteral("3"));
        c.Fault();
        EXPECT_EQ(MessageOf([&] { View->ButtonTest->click(); }), U(c.Message)) << c.What;
        EXPECT_EQ(LogLines(), QStringList({ "1", "1" })) << c.What;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(TunnelTestViewTest, TheLastValueMayComeAnywhereAndTheFirstFollowsIt)
{
    // 0, 1, 255, 0, 1: accepted.
    Tunnel.Feed(2, QByteArray("\x00\x01\xFF\x00\x01", 5));
    // The size equals the number of bytes fed, so a single read takes them all.
    Start(ReadMode, 5);
    TModalAnswerer noMessage;
    View->ButtonTest->click();
    EXPECT_EQ(Reads(), QList<QByteArray>({ "2;2;1^x5/\r" }));
    EXPECT_TRUE(Writes().isEmpty());

    // 255 then 1: the first value must follow.
    Tunnel.Feed(2, QByteArray("\xFF\x01", 2));
    Start(ReadMode, 2);
    // After the last value the check starts over with "previous" one below the first value, here 0
    // - 1 = -1. Only 0 may follow, so 1 is refused.
    EXPECT_EQ(MessageOf([&] { View->ButtonTest->click(); }), U("Nieprawidłowy bajt. Poprzedni: -1, aktualny: 1."));
}

// The size is checked before the first request, so neither link sees traffic.
TEST_F(TunnelTestViewTest, ASizeThatIsNoPositiveNumberSendsNothing)
{
    for (const char* size : { "0", "-5", "abc", "" }) {
        View->Size->setText(QString::fromLatin1(size));
        EXPECT_EQ(MessageOf([&] { View->ButtonTest->click(); }), U("Nieprawidłowa wartość w polu „Rozmiar\".")) << size;
    }
    EXPECT_TRUE(PC2.Requests().empty());
    EXPECT_TRUE(Printer.Requests().empty());
}

TEST_F(TunnelTestViewTest, CountAndIntervalThatAreNoNumbersFallBack)
{
    Start(WriteAndReadMode, 4);
    View->Count->setText(QStringLiteral("abc"));
    View->Interval->setText(QStringLiteral("abc"));
    View->ButtonTest->click();
    EXPECT_EQ(LogLines(), QStringList({ "1", "1" }));

    // A negative interval: no pause between the repetitions.
    View->Count->setText(QStringLiteral("2"));
    View->Interval->setText(QStringLiteral("-1"));
    View->ButtonTest->click();
    // The lines of the run before are gone: each run starts with an empty log.
    EXPECT_EQ(LogLines(), QStringList({ "1", "1", "2", "2" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // This list has no ports 4, 5 and 6, so index 2 is already port 98, unlike in the tunnelling
    // view.
    const int expected[] = { 2, 3, 98, 99 };
    for (int index = 0; index < 4; ++index) {
        View->Port->setCurrentIndex(index);
        EXPECT_EQ(View->PortNumber(), expected[index]);
    }
}

// "Przerwij" stays usable while the test waits for data that never comes,
// and no other device action starts meanwhile.
TEST_F(TunnelTestViewTest, CancelEndsAWaitingTest)
{
    TTunnelTimings timings = ShortTimings;
    // Without the longer limit the wait could end with the no-progress message before the cancel
    // is tried.
    timings.NoProgressLimitMs = TestWait::DeadlockGuardMs;
    View->SetTimings(timings);
    Start(ReadMode, 10);
    bool otherActionRan = false;
    // Fires once the click below lets events run, that is, in the middle of the test. The view as
    // context drops the timer if the view is destroyed first.
    QTimer::singleShot(0, View.get(), [&] {
        EXPECT_TRUE(Operations::Views::Busy::IsRunningWithin(View.get()));
        // An action started inside a running one must be dropped, not queued, so the flag is still
        // false after the click.
        Operations::Views::Busy::RunBusy([&] { otherActionRan = true; });
        EXPECT_TRUE(View->CancelButton->isEnabled());
        View->CancelButton->click();
    });
    TModalAnswerer noMessage;
    View->ButtonTest->click();
    EXPECT_FALSE(otherActionRan);
    EXPECT_FALSE(View->CancelButton->isEnabled());
    EXPECT_EQ(LogLines(), QStringList({ "1" }));

    // A long write stops between two pieces.
    Start(WriteAndReadMode, 5 * 128);
    // The cancel arrives while the first piece is under way: that piece still goes out, but the
    // other four and the read do not.
    QTimer::singleShot(0, View.get(), [&] { View->CancelButton->click(); });
    View->ButtonTest->click();
    ASSERT_TRUE(AppTest::WaitFor([&] { return !Writes().isEmpty(); }));
    EXPECT_EQ(Writes(), QList<QByteArray>({ "3;2;2^x128/" + Pattern(0, 255, 0, 128) + '\r' }));
    EXPECT_TRUE(Reads().isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(TunnelTestViewTest, ACaptureRecordsTheWritesOnly)
{
    QString reason;
    View->Mode->setCurrentIndex(ReadMode);
    EXPECT_FALSE(View->Recordable(reason));
    EXPECT_EQ(reason,
        U("W trybie „Odczyt\" ta operacja nie wysyła żadnej komendy — nie można jej nagrać. Wybierz tryb „Zapis i "
          "odczyt\"."));
    Start(WriteAndReadMode, 130);
    EXPECT_TRUE(View->Recordable(reason));
    EXPECT_TRUE(reason.isEmpty());

    View->Count->setText(QStringLiteral("2"));
    // An interval this long would hold up the test if a capture really paused between its
    // repetitions.
    View->Interval->setText(QString::number(TestWait::DeadlockGuardMs));
    Session.BeginCapture(true);
    View->ButtonTest->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    // Two repetitions of two pieces each: 130 bytes are 128 and 2.
    ASSERT_EQ(captured.size(), 4);
    for (const TDeviceCommand& command : captured) {
        EXPECT_EQ(command.Kind, dckFramedSend);
        EXPECT_TRUE(command.UsePC2);
        EXPECT_TRUE(command.RequestHasCRC);
    }
    EXPECT_EQ(captured.at(0).Data, "3;2;2^x128/" + Pattern(0, 255, 0, 128) + '\r');
    // The second piece carries pattern bytes 128 and 129, which are 80 and 81 in hex.
    EXPECT_EQ(captured.at(1).Data, "3;2;2^x2/8081\r");
    EXPECT_EQ(captured.at(2).Data, captured.at(0).Data);
    // Captured commands are only collected; none reaches the printer. With nothing to read, each
    // repetition logs one line.
    EXPECT_TRUE(PC2.Requests().empty());
    EXPECT_EQ(LogLines(), QStringList({ "1", "2" }));
}

} // namespace
