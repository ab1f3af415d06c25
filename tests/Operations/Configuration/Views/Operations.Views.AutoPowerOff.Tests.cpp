/*
 * Checks the view that asks a device for its power state and switches it off after a set time on
 * battery. The printer's responder answers the raw query frame with whatever SetPowerAnswer()
 * stored last, and the tests count the raw frames received to see how often the view asked or sent
 * the power-off. Time is a plain number, Now, which the view reads through its clock, so a test
 * can move minutes ahead without waiting. Set the answer and Now before triggering a check, as the
 * check uses both.
 */
#include "Operations.Views.AutoPowerOff.h"

#include "ConfigurationViewsTestSupport.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.AutoPowerOff.h"
#include "TestWait.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <mutex>

using namespace ConfigurationTest;
namespace PowerOff = Protocol::Commands::AutoPowerOff;

namespace {

// Both frames come from the same builders as the protocol code and are compared byte by byte, in
// the responder and in RawCount().
const QByteArray QueryFrame = PowerOff::BuildRawFrames(PowerOff::PowerFunction, PowerOff::PowerQueryData());
const QByteArray OffFrame = PowerOff::BuildRawFrames(PowerOff::PowerFunction, PowerOff::PowerOffData());

// An answer frame of a device: header 0x12, any byte, the count, the data.
QByteArray Answer(int dataSize, char mark, char mains)
{
    // Byte 1 holds the mark, which is 0x11 in the answer the view looks for, and byte 22 the mains
    // flag. A size of 22 ends at byte 21, so such an answer has no mains flag at all.
    QByteArray data(dataSize, '\0');
    if (dataSize > 1)
        data[1] = mark;
    if (dataSize > 22)
        data[22] = mains;
    return QByteArray("\x12\x0E") + char(dataSize) + data;
}

const QByteArray OnMains = Answer(23, 0x11, 1);
const QByteArray OnBattery = Answer(23, 0x11, 0);

// The scripted printer answering the power-state query with the answer set
// last (silence when none), the framed protocol as the model answers it.
class AutoPowerOffViewTest : public ConfigurationViewTest
{
protected:
    void SetUp() override
    {
        ConfigurationViewTest::SetUp();
        // Makes the emulator report these byte sequences as raw requests; they lie outside the
        // framed protocol that the model understands.
        Printer.MatchRaw(QueryFrame);
        Printer.MatchRaw(OffFrame);
        // Takes over from the model and passes on to it whatever is not raw. The power-off frame
        // gets silence, like a query while no answer is set.
        Printer.SetResponder([this, model = Model.Responder()](const TEmulatorRequest& request) {
            if (request.Kind != TEmulatorRequest::TKind::Raw)
                return model(request);
            // The responder may run on another thread than the test that calls SetPowerAnswer().
            std::lock_guard guard(FLock);
            return request.Raw == QueryFrame && !FPowerAnswer.isEmpty() ? TEmulatorReply::Bytes(FPowerAnswer)
                                                                        : TEmulatorReply::Silence();
        });
    }

    void SetPowerAnswer(const QByteArray& answer)
    {
        std::lock_guard guard(FLock);
        FPowerAnswer = answer;
    }

    int RawCount(const QByteArray& raw) const
    {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const TEmulatorRequest& request : Printer.Requests())
            count += request.Kind == TEmulatorRequest::TKind::Raw && request.Raw == raw;
        return count;
    }

    // The view shown, on the test's clock.
    TAutoPowerOffView* MakeShown()
    {
        auto* view = Make<TAutoPowerOffView>(162);
        // Reads Now at each call, so a later change of the member takes effect at once.
        view->SetClock([this] { return Now; });
        Owner.show();
        return view;
    }

    // In milliseconds. It moves only when a test changes it, whatever the real timers do.
    qint64 Now = 1000000;

private:
    std::mutex FLock;
    QByteArray FPowerAnswer;
};

TEST_F(AutoPowerOffViewTest, CheckButtonShowsThePowerState)
{
    auto* view = MakeShown();
    EXPECT_EQ(view->StatusLabel->text(), U("Stan zasilania: —"));
    // An answer without the 0x11 mark makes the view ask again, ten times at most. One that is too
    // short ends the query at the first try.
    const struct
    {
        const char* Name;
        QList<QByteArray> Answers; // one per try; then the standing answer
        QByteArray Standing;
        int Tries; // -1: not checked
        const char* Shown;
    } cases[] = {
        { "mains", {}, OnMains, 1, "Stan zasilania: zasilacz podłączony" },
        { "battery after two other answers", { Answer(23, 0x12, 1), Answer(30, 0x05, 1) }, OnBattery, 3,
            "Stan zasilania: praca na akumulatorze" },
        // Ten tries without 0x11: the last answer still counts.
        { "never 0x11", {}, Answer(23, 0x12, 1), 10, "Stan zasilania: zasilacz podłączony" },
        { "22 data bytes", {}, Answer(22, 0x11, 1), 1,
            "Stan zasilania: brak odpowiedzi (czy urządzenie w trybie T58?)" },
        // Its data bytes then come in as further answers: the tries vary.
        { "wrong header", {}, QByteArray("\x13\x0E\x17") + OnMains.mid(3), -1,
            "Stan zasilania: brak odpowiedzi (czy urządzenie w trybie T58?)" },
    };
    for (const auto& c : cases) {
        // The requests add up over the cases, so each case counts from here.
        const int before = RawCount(QueryFrame);
        // Queued replies are used up first, one for each request; after them the responder gives
        // the standing answer.
        for (const QByteArray& answer : c.Answers)
            Printer.Reply(TEmulatorReply::Bytes(answer));
        SetPowerAnswer(c.Standing);
        view->CheckButton->click();
        EXPECT_EQ(view->StatusLabel->text(), U(c.Shown)) << c.Name;
        if (c.Tries > 0) {
            EXPECT_EQ(RawCount(QueryFrame) - before, c.Tries) << c.Name;
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AutoPowerOffViewTest, StaleBytesBeforeTheQueryAreDropped)
{
    auto* view = MakeShown();
    // Says mains while the real answer says battery, so the label shows which of the two was read.
    const QByteArray stale = Answer(23, 0x11, 1);
    Printer.Send(stale);
    // The bytes have to be in the read buffer before the click. Arriving later, they would miss
    // the clearing that is tested here and mix with the answer.
    ASSERT_TRUE(TestWait::Until([&] { return Session.Communication().PeekReadBuffer(int(stale.size())) == stale; },
        "the stale bytes' arrival"));
    SetPowerAnswer(OnBattery);
    view->CheckButton->click();
    EXPECT_EQ(view->StatusLabel->text(), U("Stan zasilania: praca na akumulatorze"));
    EXPECT_EQ(RawCount(QueryFrame), 1);
}

TEST_F(AutoPowerOffViewTest, TimeZeroOnBatteryPowersOffAtTheFirstCheck)
{
    auto* view = MakeShown();
    view->AutoPowerOffTime->setText(QStringLiteral("0"));
    SetPowerAnswer(OnBattery);
    // A short interval lets the real timer fire during the wait below.
    view->SetCheckInterval(20);
    view->PerformAutoPowerOff->setChecked(true);
    EXPECT_TRUE(view->CheckPowerTimer->isActive());
    // The limit has to be exceeded, not just reached: with a time of 0, an elapsed time of 0 ms
    // would not switch off. The timer cannot fire before this line, as no events run in between.
    Now += 1;
    ASSERT_TRUE(AppTest::WaitFor([&] { return !view->PerformAutoPowerOff->isChecked(); }));
    ASSERT_TRUE(AppTest::WaitFor([&] { return RawCount(OffFrame) == 1; }));
    EXPECT_FALSE(view->CheckPowerTimer->isActive());
    EXPECT_EQ(view->StatusLabel->text(), U("Stan zasilania: praca na akumulatorze"));
}

TEST_F(AutoPowerOffViewTest, MainsReadingRestartsTheMeasurement)
{
    auto* view = MakeShown();
    view->AutoPowerOffTime->setText(QStringLiteral("10"));
    view->PerformAutoPowerOff->setChecked(true);
    // The mains reading at 8000 restarts the count. At 15000 only 7 s have passed since then,
    // though 15 s since the tick; 18000 is exactly 10 s and still not enough, 18001 is.
    const struct
    {
        qint64 AtMs; // since the box was ticked
        QByteArray Answer;
        bool Ticked; // after the check
    } checks[] = {
        { 5000, OnBattery, true }, { 8000, OnMains, true }, { 15000, OnBattery, true }, // 7 s since the mains reading
        { 18000, OnBattery, true }, { 18001, OnBattery, false }, // just over 10 s
    };
    const qint64 start = Now;
    for (const auto& check : checks) {
        Now = start + check.AtMs;
        SetPowerAnswer(check.Answer);
        // Called directly, so that each check happens at the chosen time and not when the real
        // timer fires.
        view->OnCheckPowerTimer();
        EXPECT_EQ(view->PerformAutoPowerOff->isChecked(), check.Ticked) << check.AtMs;
    }
    // Switching off unticks the box, so it has to be ticked again for the second measurement,
    // which starts from the new Now.
    ASSERT_TRUE(AppTest::WaitFor([&] { return RawCount(OffFrame) == 1; }));
    // A text that is no number counts as 60 s.
    view->AutoPowerOffTime->setText(QStringLiteral("abc"));
    view->PerformAutoPowerOff->setChecked(true);
    const qint64 restart = Now;
    // With the limit at 60 s the first time only reaches it and the second exceeds it. The
    // standing answer is still the battery one.
    for (const qint64 at : { qint64(60000), qint64(60001) }) {
        Now = restart + at;
        view->OnCheckPowerTimer();
    }
    EXPECT_FALSE(view->PerformAutoPowerOff->isChecked());
    EXPECT_TRUE(AppTest::WaitFor([&] { return RawCount(OffFrame) == 2; }));
}

TEST_F(AutoPowerOffViewTest, AnotherDeviceActionStopsTheChecksButItsOwnDoesNot)
{
    auto* view = MakeShown();
    // What the operations window does on every change of the busy state.
    Operations::Views::Busy::AddBusyListener(view, [view](bool busy) { view->SetActionsEnabled(!busy); });
    SetPowerAnswer(OnMains);
    view->PerformAutoPowerOff->setChecked(true);
    // The view's own query reaches the listener as a busy state as well, and must not stop the
    // timer that started it.
    view->OnCheckPowerTimer();
    EXPECT_TRUE(view->CheckPowerTimer->isActive());
    EXPECT_TRUE(view->HasStatus());

    // An empty action is enough, since the listener is told of the change of state and not of what
    // ran.
    Operations::Views::Busy::RunBusy([] {});
    EXPECT_FALSE(view->CheckPowerTimer->isActive());
    EXPECT_TRUE(view->PerformAutoPowerOff->isChecked());
    // Only a click on the box starts them again.
    view->PerformAutoPowerOff->setChecked(false);
    view->PerformAutoPowerOff->setChecked(true);
    EXPECT_TRUE(view->CheckPowerTimer->isActive());
    // A tick while another action runs is skipped.
    const int before = RawCount(QueryFrame);
    // The check is made inside the busy action, where a query would mix with the traffic of the
    // action that is running.
    Operations::Views::Busy::RunBusy([&] { view->OnCheckPowerTimer(); });
    EXPECT_EQ(RawCount(QueryFrame), before);
}

TEST_F(AutoPowerOffViewTest, ReopeningShowsTheBoxUnticked)
{
    {
        auto* view = MakeShown();
        view->AutoPowerOffTime->setText(QStringLiteral("30"));
        view->PerformAutoPowerOff->setChecked(true);
        // Stores the view's settings while the box is ticked, so that the next view could bring
        // the tick back if it were saved.
        view->SaveState();
        delete view;
    }
    auto* view = MakeShown();
    // The time is restored but the tick is not: a view that has just been opened must not begin to
    // switch off a device by itself.
    EXPECT_FALSE(view->PerformAutoPowerOff->isChecked());
    EXPECT_FALSE(view->CheckPowerTimer->isActive());
    EXPECT_EQ(view->AutoPowerOffTime->text(), QStringLiteral("30"));
    QString reason;
    EXPECT_FALSE(view->Recordable(reason));
    EXPECT_EQ(reason,
        U("Ta operacja działa tylko z urządzeniem w trybie T58 i buduje komendy z jego odpowiedzi "
          "(pytanie o stan zasilania, wyłączenie po zadanym czasie) — nie można jej nagrać."));
}

} // namespace
