/*
 * Drives the notifications view through its widgets and compares what it sends and shows with a
 * scripted printer. The ticked kinds and a signed 32-bit mask are two forms of one state, which
 * also goes through settings, snapshots and commands. Commands and reads use the main link, while
 * the clearing of queues that may follow a read uses the second one. An automatic read starts from
 * a timer tick that finds a signal byte waiting unread, so the tests control when the byte arrives
 * and when the timer runs. The last test covers the time format without its time zone.
 */
#include "Communication.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Notifications.h"
#include "Protocol.FrameCodec.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "TunnelingTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <limits>

namespace Notifications = Operations::Views::Notifications;

using namespace TunnelingTest;

namespace {

constexpr int NotificationsId = 80;

// Builds the mask from row numbers, which must lie between 0 and 31. The shift is made unsigned so
// that row 31 is well defined, and the result is then taken as signed. Rows 17 to 20 give 131072 +
// 262144 + 524288 + 1048576 = 1966080; a repeated row changes nothing.
qint32 Kinds(std::initializer_list<int> bits)
{
    quint32 mask = 0;
    for (const int bit : bits)
        mask |= 1u << bit;
    return qint32(mask);
}

class NotificationsViewTest : public TunnelViewTest
{
protected:
    std::unique_ptr<TNotificationsView> View = nullptr;

    void SetUp() override
    {
        // The base fixture must be set up before the view is made on it. If the view cannot be
        // made, the ASSERT fails the set-up and the test body is not run.
        TunnelViewTest::SetUp();
        View = Make<TNotificationsView>(NotificationsId);
        ASSERT_NE(View, nullptr);
    }
    void TearDown() override
    {
        // The view goes first, while the session and printers of the base fixture still exist.
        View.reset();
        TunnelViewTest::TearDown();
    }

    // Empty lines are skipped, so the counts in the tests cover the heading of each read and its
    // kinds.
    QStringList ReceivedLines() const
    {
        return View->Received->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The byte is waiting unread on the main link.
    ::testing::AssertionResult Signal(char byte)
    {
        Printer.Send(QByteArray(1, byte));
        // Peeking leaves the byte in the buffer for the view's own tick to find. Just the first
        // byte is compared, so older unread data would let the wait run out.
        if (AppTest::WaitFor([&] { return Session.Communication().PeekReadBuffer(1) == QByteArray(1, byte); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the notification byte did not arrive";
    }
};

TEST_F(NotificationsViewTest, TheMaskRoundTripsThroughTheListAndTheSettings)
{
    EXPECT_EQ(View->Flags->count(), 32);
    EXPECT_EQ(View->Flags->item(5)->text(), U("Pojawienie sie danych na porcie PP1"));
    EXPECT_EQ(View->Flags->item(12)->text(), U("Zakończnie wydruku (nie paragonu)"));
    EXPECT_EQ(View->Flags->item(31)->text(), U("Rozłączenie połączenia sieciowego na porcie PP5n (ENQ)"));
    // The values cover no tick, all ticks, row 31 alone as the smallest number, row 5 alone, and
    // all rows but 31, where the sign matters.
    for (const qint32 mask : { 0, -1, 1966080, std::numeric_limits<qint32>::min(), 0x20, 0x7FFFFFFF }) {
        View->SetFlagsMask(mask);
        EXPECT_EQ(View->FlagsMask(), mask);
    }

    // All kinds by default, kept signed.
    View->SetFlagsMask(-1);
    View->SaveState();
    EXPECT_EQ(Configuration::Config().ReadString(
                  QStringLiteral("Operacja.TNotificationsView"), QStringLiteral("Flags"), QString()),
        QStringLiteral("-1"));
    View->SetFlagsMask(Kinds({ 17, 18, 19, 20, 31 }));
    View->SaveState();
    EXPECT_EQ(Make<TNotificationsView>(NotificationsId)->FlagsMask(), Kinds({ 17, 18, 19, 20, 31 }));

    // And through a snapshot.
    QStringList snapshot;
    View->CaptureSnapshot(snapshot);
    // The ticks are cleared first, so that the mask found afterwards must come from the snapshot.
    View->SetFlagsMask(0);
    View->ApplySnapshot(snapshot);
    EXPECT_EQ(View->FlagsMask(), Kinds({ 17, 18, 19, 20, 31 }));
}

TEST_F(NotificationsViewTest, SendsTheMaskOptionsAndFunctionOnTheMainLink)
{
    // Everything ticked, both options, function 1.
    View->ButtonSend->click();
    View->SetFlagsMask(Kinds({ 17, 18, 19, 20 }));
    View->SpecialFlag0->setChecked(false);
    View->SpecialFlag1->setChecked(false);
    Choose(View->Action, 2);
    View->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    // The fields are function, mask and options: both options make 3, neither makes 0. The first
    // frame shows that a new view starts with function 1.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1^e-1/3/", "2^e1966080/0/" }));
    EXPECT_EQ(Tunnel.Mask(), 1966080);
    EXPECT_EQ(Tunnel.NotificationFunctions(), QList<int>({ 1, 2 }));
    for (const TEmulatorRequest& frame : AppTest::FrameRequests(Printer))
        EXPECT_TRUE(frame.HasValidCheck);
    EXPECT_TRUE(PC2.Requests().empty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // The functions are the items' leading numbers, in either language.
    const int functions[] = { 0, 1, 2, 90, 99 };
    // The last two entries stand for 90 and 99, so the position cannot serve as the function. The
    // second round switches the language while the view is open.
    for (const bool english : { false, true }) {
        if (english)
            Translation::UI::SetLanguage(Translation::LanguageEnglish);
        for (int item = 0; item < 5; ++item) {
            Choose(View->Action, item);
            EXPECT_EQ(View->ActionFunction(), functions[item]) << View->Action->currentText().toStdString();
        }
    }
    // The language is set for the whole process, and other tests compare Polish texts. The loop
    // uses EXPECT, so a mismatch there does not skip this step.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

TEST_F(NotificationsViewTest, AReadListsAndTicksTheReportedKindsAndClearsTheirQueuesOnPC2)
{
    // The printer keeps both options.
    Choose(View->Action, 2);
    View->ButtonSend->click();
    // The send just before left both options on in the printer. One is unticked below, so finding
    // it ticked after the read shows that it came from the answer.
    Tunnel.SetPending(Kinds({ 0, 5, 8, 19 }));
    View->SpecialFlag0->setChecked(false);
    View->ClearQueues->setChecked(true);
    View->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    const QStringList lines = ReceivedLines();
    ASSERT_EQ(lines.size(), 5);
    const QString rule = QStringLiteral(" ------------------------ ");
    // The first line has a changing part between two rules, so just its ends are compared; the
    // four reported kinds follow in row order.
    EXPECT_TRUE(lines.at(0).startsWith(rule) && lines.at(0).endsWith(rule)) << lines.at(0).toStdString();
    EXPECT_EQ(lines.mid(1),
        QStringList(
            { U("Włączenie"), U("Pojawienie sie danych na porcie PP1"), U("Pojawienie się danych na porcie PP2"),
                U("Wejście w tryb konsoli CON samodzielnie przez użytkownika (ENQ)") }));
    EXPECT_EQ(View->FlagsMask(), Kinds({ 0, 5, 8, 19 }));
    EXPECT_TRUE(View->SpecialFlag0->isChecked());
    EXPECT_TRUE(View->SpecialFlag1->isChecked());
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2^e-1/3/", "9^e//" }));
    // Four kinds are reported but two queues are cleared: those of PP1 and PP2, sent as 2 and 3.
    // The other two kinds bring no command.
    ASSERT_TRUE(WaitForPC2(2));
    EXPECT_EQ(PC2Sent(), QList<QByteArray>({ "0;2;1^x0//\r", "0;3;1^x0//\r" }));

    // A following send sends what was read.
    Choose(View->Action, 1);
    View->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    // The read left its mask in the ticks: 1 + 32 + 256 + 524288 = 524577. Function 1 and both
    // options complete the command.
    EXPECT_EQ(Sent().last(), "1^e" + QByteArray::number(Kinds({ 0, 5, 8, 19 })) + "/3/");
}

TEST_F(NotificationsViewTest, AnAnswerWithoutItsMarkerClearsAndAFailedReadKeeps)
{
    // The frame itself is sound but carries ^x in place of ^e. Such an answer counts as a read
    // that reported nothing: a heading without kinds, no ticks and no options.
    Printer.Reply(TEmulatorReply::Frame("^x5/1/"));
    View->ButtonRead->click();
    EXPECT_EQ(ReceivedLines().size(), 1);
    EXPECT_EQ(View->FlagsMask(), 0);
    EXPECT_FALSE(View->SpecialFlag0->isChecked());
    EXPECT_FALSE(View->SpecialFlag1->isChecked());

    // With everything ticked, a kept mask of -1 cannot be mistaken for the 0 that the previous
    // answer left.
    View->SetFlagsMask(-1);
    Printer.Reply(TEmulatorReply::Frame("^e1/0/", TCheck::Wrong));
    View->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(ReceivedLines().size(), 1);
    EXPECT_EQ(View->FlagsMask(), -1);
}

// The read is shown before the clearing fails for want of a second link.
TEST_F(NotificationsViewTest, ClearingWithoutASecondLinkComesAfterTheRead)
{
    Session.SetPC2ConfigString(QString());
    // A kind that has a queue to clear is needed here, since clearing is what asks for the second
    // link.
    Tunnel.SetPending(Kinds({ 5 }));
    View->ClearQueues->setChecked(true);
    View->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.at(0).startsWith(U("Kanał PC2 nie jest skonfigurowany."))) << Errors.at(0).toStdString();
    EXPECT_EQ(ReceivedLines().value(1), U("Pojawienie sie danych na porcie PP1"));
    EXPECT_TRUE(View->ButtonRead->isEnabled());
}

TEST_F(NotificationsViewTest, AnUnsolicitedENQOrCANTriggersTheAutomaticRead)
{
    View->AutoReceive->setChecked(true);
    EXPECT_TRUE(View->AutoReadTimer->isActive());
    EXPECT_EQ(View->AutoReadTimer->interval(), 1000);

    // Nothing signalled: a tick reads nothing.
    View->AutoReadTimerTimer();
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_TRUE(View->AutoReadTimer->isActive());

    // A tick while the test waits for the byte to arrive would take it
    // before the wait sees it: the timer is held until the byte is there.
    const auto signalAndTick = [&](char byte) {
        // The largest interval is more than 24 days in milliseconds, so no tick falls into the
        // wait although the timer stays active. Setting 1 afterwards brings the next tick almost
        // at once.
        View->AutoReadTimer->setInterval(std::numeric_limits<int>::max());
        const ::testing::AssertionResult signalled = Signal(byte);
        View->AutoReadTimer->setInterval(1);
        return signalled;
    };
    Tunnel.SetPending(Kinds({ 17 }));
    ASSERT_TRUE(signalAndTick('\x05'));
    // Each read adds a heading and one kind below the older lines, so two lines mean the first
    // read is shown and four the second.
    ASSERT_TRUE(AppTest::WaitFor([&] { return ReceivedLines().size() == 2; }));
    EXPECT_EQ(ReceivedLines().at(1), U("Pojawienie się danych na porcie CON (znaki z klawiatury) (ENQ)"));
    Tunnel.SetPending(Kinds({ 13 }));
    ASSERT_TRUE(signalAndTick('\x18'));
    ASSERT_TRUE(AppTest::WaitFor([&] { return ReceivedLines().size() == 4; }));
    EXPECT_EQ(ReceivedLines().at(3), U("Wyłączenie (CAN)"));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "9^e//", "9^e//" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    View->AutoReceive->setChecked(false);
    EXPECT_FALSE(View->AutoReadTimer->isActive());
}

TEST_F(NotificationsViewTest, ATickWhileAnActionRunsOrFailsKeepsTheTimerGoing)
{
    View->AutoReceive->setChecked(true);
    // No tick of its own while the byte comes: the test makes them.
    View->AutoReadTimer->setInterval(std::numeric_limits<int>::max());
    ASSERT_TRUE(Signal('\x05'));
    // The tick is called while an action counts as running: it must neither read nor use up the
    // signal, and must leave the timer going.
    Operations::Views::Busy::RunBusy([&] { View->AutoReadTimerTimer(); });
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_TRUE(View->AutoReadTimer->isActive());
    // The signal waits for the next tick.
    EXPECT_EQ(Session.Communication().PeekReadBuffer(1), "\x05");
    View->SetActionsEnabled(false);
    View->AutoReadTimerTimer();
    EXPECT_TRUE(Printer.Requests().empty());

    View->SetActionsEnabled(true);
    // The byte signalled at the start is still waiting, so this tick does read. It was called
    // directly, so the error of the damaged answer reaches the test.
    Printer.Reply(TEmulatorReply::Frame("^e1/0/", TCheck::Wrong));
    EXPECT_THROW(View->AutoReadTimerTimer(), EInvalidPacketCRC);
    EXPECT_TRUE(View->AutoReadTimer->isActive());
    // One request for three ticks: the busy one and the one with actions disabled sent nothing.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "9^e//" }));
}

// The zone letters go together with the space that parted them from the rest, at the end or at the
// start. The t inside the quoted 'at' is literal text and stays.
TEST(NotificationsTime, TheLongTimeLosesItsTimeZone)
{
    const struct
    {
        const char* Format;
        const char* Expected;
    } cases[] = {
        { "HH:mm:ss t", "HH:mm:ss" },
        { "h:mm:ss AP tttt", "h:mm:ss AP" },
        { "t HH:mm", "HH:mm" },
        { "HH 'at' mm", "HH 'at' mm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Notifications::WithoutTimeZone(QString::fromLatin1(c.Format)), QString::fromLatin1(c.Expected));
    EXPECT_EQ(Notifications::LongTime(QLocale::c(), QTime(13, 5, 9)), QStringLiteral("13:05:09"));
    EXPECT_EQ(Notifications::LongTime(QLocale(QLocale::Polish), QTime(13, 5, 9)), QStringLiteral("13:05:09"));
}

} // namespace
