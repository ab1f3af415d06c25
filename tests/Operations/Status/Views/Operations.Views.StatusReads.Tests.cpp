// The read views: status bytes, extended status (once and in its loop),
// versions and network interfaces against the scripted printer.
#include "Operations.Views.Busy.h"
#include "Operations.Views.ExtendedStatus.h"
#include "Operations.Views.NetworkInterfaceState.h"
#include "Operations.Views.ReadVersion.h"
#include "Operations.Views.StatusBytes.h"
#include "StatusViewsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace StatusTest;

namespace {

// Shown when a frame arrives but does not hold the expected answer, such as "#X" or "#E1". The
// views treat this as a result, so the memo gets this line and no error is raised.
const QString NoAnswer = U("Brak odpowiedzi z urządzenia.");

// Splits the memo into lines. An empty memo has to give an empty list, because splitting an empty
// string yields one empty element and would not match an expected {}.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The decoded form of the DLE answer 0x74. The printer also answers this way when a test queues no
// reply of its own.
const QStringList DleOnline = { U("DLE — status drukarki:"), "  Drukarka w trybie online: TAK", "  Brak papieru: NIE",
    U("  Błąd urządzenia: NIE") };
// The decoded form of the ENQ answer 0x6C. With the four DLE lines these five make the nine lines
// of a full read.
const QStringList EnqFiscal = { U("ENQ — status drukarki:"), "  Drukarka fiskalna: TAK",
    "  Ostatni rozkaz wykonany poprawnie: TAK", "  Paragon otwarty: NIE", "  Ostatni paragon poprawny: NIE" };

using StatusReadsTest = StatusViewTest;

// Runs every row against a new view. DLE is asked before ENQ, so the answers are queued in that
// order. An answer of the wrong form replaces its own block with one line and does not stop the
// other question: 0x65 for DLE still lets 0x6C be read for ENQ.
TEST_F(StatusReadsTest, StatusBytes)
{
    const struct
    {
        const char* name;
        bool dle;
        bool enq;
        QList<QByteArray> answers;
        // The question bytes the printer must have received, in order: 0x10 for DLE, 0x05 for ENQ.
        QByteArray asked;
        QStringList expected;
    } cases[] = {
        { "both valid", true, true, { "\x74", "\x6C" }, "\x10\x05", DleOnline + EnqFiscal },
        { "a DLE answer of the wrong form, then ENQ", true, true, { "\x65", "\x6C" }, "\x10\x05",
            QStringList { U("To nie jest odpowiedź na pytanie DLE") } + EnqFiscal },
        { "ENQ of the wrong form", true, true, { "\x74", "\x7F" }, "\x10\x05",
            DleOnline + QStringList { U("To nie jest odpowiedź na pytanie ENQ") } },
        { "ENQ only", false, true, { "\x6C" }, "\x05", EnqFiscal },
        { "nothing asked", false, false, {}, "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the rows. This counts requests while the slice below counts bytes,
        // which agree because a status question is a single byte.
        const size_t before = Printer.Requests().size();
        auto view = Make<TStatusView>(44);
        ASSERT_NE(view, nullptr);
        // Leftover text shows that a read replaces the memo, even when neither box is ticked and
        // the result is empty.
        view->ResultMemo->setPlainText(QStringLiteral("old"));
        view->DLECheck->setChecked(c.dle);
        view->ENQCheck->setChecked(c.enq);
        for (const QByteArray& answer : c.answers)
            Printer.Reply(TEmulatorReply::Bytes(answer));
        view->ButtonRead->click();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        EXPECT_EQ(MemoLines(view->ResultMemo), c.expected);
        // Copy follows the memo: with nothing to copy it stays disabled.
        EXPECT_EQ(view->ButtonCopy->isEnabled(), !c.expected.isEmpty());
        EXPECT_EQ(StatusBytes().mid(qsizetype(before)), c.asked);
    }
}

// A read is shown as a whole or not at all. On the second click DLE is answered and ENQ is not, so
// the half result is dropped, one error is reported and the earlier text stays available for
// copying.
TEST_F(StatusReadsTest, ASilentPrinterLeavesTheLastResult)
{
    auto view = Make<TStatusView>(44);
    view->ButtonRead->click();
    ASSERT_EQ(MemoLines(view->ResultMemo), DleOnline + EnqFiscal);
    const QString before = view->ResultMemo->toPlainText();
    Printer.Reply(TEmulatorReply::Bytes("\x74"));
    Printer.Reply(TEmulatorReply::Silence());
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(view->ResultMemo->toPlainText(), before);
    EXPECT_TRUE(view->ButtonCopy->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    view->ButtonCopy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), before);
}

// With sending switched off, both questions are recorded but no answer exists. The view must still
// print its full layout, with the flags at NIE, instead of failing.
TEST_F(StatusReadsTest, ACaptureWithoutSendingReadsEveryFlagAsNo)
{
    auto view = Make<TStatusView>(44);
    Session.BeginCapture(true);
    view->ButtonRead->click();
    EXPECT_EQ(Session.EndCapture().size(), 2);
    const QStringList lines = MemoLines(view->ResultMemo);
    // Four DLE lines and five ENQ lines; the two headings have no indent and are skipped by the
    // loop below.
    ASSERT_EQ(lines.size(), 9);
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("  "))) {
            EXPECT_TRUE(line.endsWith(QLatin1String(": NIE"))) << line.toStdString();
        }
}

// Traces "@s0;12;34;80": error code 0, printout 12, receipt 34, and a last field of 80 that turns
// on a single flag, the first one listed. The read is one 0x1A byte, and without the loop box no
// timer is left running.
TEST_F(StatusReadsTest, ExtendedStatusOnce)
{
    auto view = Make<TExtendedStatusView>(122);
    Printer.Reply(TEmulatorReply::Frame("@s0;12;34;80"));
    view->ButtonRead->click();
    const QStringList lines = MemoLines(view->ResultMemo);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.mid(0, 4),
        QStringList({ U("Kod ostatniego błędu: 0"), "Numer ostatniego wydruku: 12", "Numer ostatniego paragonu: 34",
            U("Brak możliwości przetwarzania rozkazów: TAK") }));
    // Guards the flags not listed above: one of them decoded wrongly as TAK would raise the count.
    EXPECT_EQ(lines.filter(": TAK").size(), 1);
    EXPECT_TRUE(view->ButtonCopy->isEnabled());
    EXPECT_FALSE(view->RefreshTimer->isActive());
    EXPECT_EQ(StatusBytes(), "\x1A");

    // No "@s": one line, no failure.
    Printer.Reply(TEmulatorReply::Frame("#X"));
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->ResultMemo), QStringList { NoAnswer });
    EXPECT_TRUE(Errors.isEmpty());
}

// Ticking the box reads at once as a normal action and then starts the timer. Later ticks do not
// notify busy listeners. When a tick fails, the view unticks its own box, so the error appears
// once and not at every interval.
TEST_F(StatusReadsTest, ExtendedStatusLoopStopsAtAFailingTickAndReportsItOnce)
{
    auto view = Make<TExtendedStatusView>(122);
    QList<bool> heard;
    const auto listener = Operations::Views::Busy::AddBusyListener([&heard](bool busy) { heard << busy; });
    view->InLoopCheck->setChecked(true);
    EXPECT_EQ(heard, QList<bool>({ true, false })); // the first read runs as every action does
    EXPECT_TRUE(view->RefreshTimer->isActive());
    // Three questions mean the first read and at least two ticks.
    ASSERT_TRUE(AppTest::WaitFor([&] { return StatusBytes().size() >= 3; }));
    // The ticks told nobody and showed no wait cursor.
    EXPECT_EQ(heard, QList<bool>({ true, false }));
    // The listener holds a reference to heard, so it is removed while that list still exists.
    Operations::Views::Busy::RemoveBusyListener(listener);
    EXPECT_EQ(MemoLines(view->ResultMemo).size(), 21);

    Model.SetSilent(100);
    ASSERT_TRUE(AppTest::WaitFor([&] { return !view->InLoopCheck->isChecked(); }));
    EXPECT_FALSE(view->RefreshTimer->isActive());
    // The condition is never met, so this is a pause of three intervals that keeps events running.
    // A timer still alive would add a second error here.
    AppTest::WaitFor([] { return false; }, 3 * TExtendedStatusView::RefreshIntervalMs);
    EXPECT_EQ(Errors.size(), 1) << Errors.join('\n').toStdString();
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

// The timer runs only while the box is ticked and the host allows actions. Either one stops it,
// and enabling the view resumes the loop only if the box is still ticked.
TEST_F(StatusReadsTest, ExtendedStatusLoopFollowsTheBoxAndTheHost)
{
    auto view = Make<TExtendedStatusView>(122);
    view->InLoopCheck->setChecked(true);
    ASSERT_TRUE(view->RefreshTimer->isActive());

    // Another action runs: the host disables the view and the loop waits.
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->RefreshTimer->isActive());
    EXPECT_FALSE(view->InLoopCheck->isEnabled());
    view->SetActionsEnabled(true);
    EXPECT_TRUE(view->RefreshTimer->isActive());

    // Unticking stops the loop without a further read.
    view->InLoopCheck->setChecked(false);
    // Taken after unticking, so a read caused by the untick itself would be counted here, and a
    // late tick shows up after the pause.
    const qsizetype asked = StatusBytes().size();
    EXPECT_FALSE(view->RefreshTimer->isActive());
    AppTest::WaitFor([] { return false; }, 3 * TExtendedStatusView::RefreshIntervalMs);
    EXPECT_EQ(StatusBytes().size(), asked);
    view->SetActionsEnabled(true);
    EXPECT_FALSE(view->RefreshTimer->isActive());

    // A stored ticked box reads once when the state is loaded.
    view->InLoopCheck->setChecked(true);
    view->SaveState();
    view.reset();
    // Counted after the old view is gone, so its timer cannot add to the number. The one extra
    // read must come from loading the stored state.
    const qsizetype before = StatusBytes().size();
    auto again = Make<TExtendedStatusView>(122);
    EXPECT_TRUE(again->InLoopCheck->isChecked());
    EXPECT_EQ(StatusBytes().size(), before + 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Provokes re-entry: while a timer tick waits for its answer, another action, a click on Read and
// a request to delete the view arrive. The first two are dropped and the deletion waits until the
// tick has finished with the view.
TEST_F(StatusReadsTest, AClickDuringATickIsDroppedAndAViewClosedMeanwhileGoesAfterIt)
{
    // Ownership is released because DeleteWhenIdle destroys the view. The QPointer turns null when
    // that happens, which is how the test sees it.
    QPointer<TExtendedStatusView> view(Make<TExtendedStatusView>(122).release());
    QPushButton other;
    bool otherRan = false;
    bool ticked = false;
    bool quiet = false;
    // Waits pump messages: a press or a close arrives while a tick reads.
    Session.OnAbortCheck = [&] {
        // Acts once, during the first busy wait; returning false lets the read go on.
        if (!Operations::Views::Busy::IsBusy() || ticked)
            return false;
        // Set before the calls below, so that a nested wait cannot run this block again.
        ticked = true;
        quiet = QApplication::overrideCursor() == nullptr;
        Operations::Views::Busy::RunBusyDisabling(&other, [&] { otherRan = true; });
        view->ButtonRead->click();
        EXPECT_TRUE(view->ActionRunning());
        Operations::Views::Busy::DeleteWhenIdle(view);
        return false;
    };
    // Trickling in, the answer keeps the wait going past the link's time-out.
    Printer.Reply(TEmulatorReply::Frame("@s0;1;2;0").Split(12, 60));
    // The timer is started by hand and the box ticked with its signals blocked. A normal tick of
    // the box would read at once as an ordinary action, and the test needs the read to come from a
    // timer tick.
    view->RefreshTimer->start();
    view->InLoopCheck->blockSignals(true);
    view->InLoopCheck->setChecked(true);
    view->InLoopCheck->blockSignals(false);
    ASSERT_TRUE(AppTest::WaitFor([&] { return ticked; }));
    EXPECT_TRUE(quiet);
    EXPECT_FALSE(otherRan);
    ASSERT_TRUE(AppTest::WaitFor([&] { return view.isNull(); }));
    EXPECT_TRUE(StatusBytes().startsWith("\x1A"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
    // The handler refers to locals of this test and must not outlive them.
    Session.OnAbortCheck = nullptr;
}

// Protocol index 1 asks with "#v" and expects the marker "1#R"; index 0 asks with "1$v" and
// expects "1#V". Requests carry check digits, while answers without them are accepted.
TEST_F(StatusReadsTest, VersionsInBothDialectsGoOutWithCheckDigits)
{
    auto view = Make<TReadVersionView>(41);
    EXPECT_EQ(view->Protocol->currentIndex(), 1);
    // No slash follows the name, so the version stays empty but its line is still shown.
    Printer.Reply(TEmulatorReply::Frame("1#RORVANTA", TCheck::None));
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->Informations), QStringList({ "Typ drukarki: ORVANTA", "Wersja oprogramowania: " }));
    EXPECT_TRUE(view->ButtonCopy->isEnabled());

    // Changing the protocol clears the memo and disables Copy, so an answer from one dialect is
    // not left standing under the other.
    Choose(view->Protocol, 0);
    EXPECT_TRUE(view->Informations->toPlainText().isEmpty());
    EXPECT_FALSE(view->ButtonCopy->isEnabled());
    // Three fields separated by slashes; the byte 0xB3 must come out as ł.
    Printer.Reply(TEmulatorReply::Frame("1#V2.01/3.10/TH\xB3", TCheck::None));
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->Informations),
        QStringList({ U("Wersja modułu fiskalnego: 2.01"), U("Wersja modułu aplikacyjnego: 3.10"),
            U("Typ mechanizmu drukującego: THł") }));

    const auto frames = AppTest::FrameRequests(Printer);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Payload, "#v");
    EXPECT_EQ(frames[1].Payload, "1$v");
    for (const TEmulatorRequest& frame : frames)
        EXPECT_TRUE(frame.HasValidCheck) << frame.Payload.toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // No marker: an error, and the memo stays empty.
    Printer.Reply(TEmulatorReply::Frame("#R1/2", TCheck::None));
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(view->Informations->toPlainText().isEmpty());
}

// The request type decides both the command and the meaning of the answer. The answer holds a name
// up to CR and then a state: 1 reads as active for type 0 and as a connected cable for type 2,
// while 7 for type 1 gives the no-information line.
TEST_F(StatusReadsTest, NetworkInterfaces)
{
    const struct
    {
        int requestType;
        // Index in the interface list. Type 0 sends it as the number 1, type 1 sends the name
        // ppp0, and type 2 sends no interface.
        int interface;
        QByteArray answer;
        QByteArray request;
        QStringList expected;
    } cases[] = {
        { 0, 1, "$ifiwlan0\r1/", "0?ifi1/", { "Nazwa interfejsu: wlan0", "Interfejs jest aktywny" } },
        { 1, 2, "$ifippp0\r7/", "2?ifippp0\r", { "Nazwa interfejsu: ppp0", "Brak informacji o interfejsie" } },
        { 2, 0, "$ifieth0\r1/", "4?ifi", { "Nazwa interfejsu: eth0", U("Kabel ethernetowy jest podłączony") } },
        { 2, 0, "#E1", "4?ifi", { NoAnswer } },
    };
    auto view = Make<TNetworkInterfaceStateView>(204);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        Choose(view->RequestType, c.requestType);
        // The third type takes no interface, so the list and its label are disabled together.
        EXPECT_EQ(view->InterfaceType->isEnabled(), c.requestType < 2);
        EXPECT_EQ(view->InterfaceTypeLabel->isEnabled(), c.requestType < 2);
        view->InterfaceType->setCurrentIndex(c.interface);
        Printer.Reply(TEmulatorReply::Frame(c.answer));
        view->ButtonRead->click();
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        EXPECT_EQ(MemoLines(view->ResultMemo), c.expected);
        const auto frames = AppTest::FrameRequests(Printer);
        ASSERT_FALSE(frames.empty());
        // One view serves the whole table and frames pile up, so the newest one belongs to this
        // row.
        EXPECT_EQ(frames.back().Payload, c.request);
        EXPECT_TRUE(frames.back().HasValidCheck);
    }
    // An answer whose check digits do not match leaves the memo as it was.
    Printer.Reply(TEmulatorReply::Frame("$ifieth0\r0/", TCheck::Wrong));
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    // The line comes from the last table row, not from this failed read; eth0 must not appear.
    EXPECT_EQ(MemoLines(view->ResultMemo), QStringList { NoAnswer });

    // The choices are kept; the interface choice follows the restored type.
    view->SaveState();
    view.reset();
    auto again = Make<TNetworkInterfaceStateView>(204);
    EXPECT_EQ(again->RequestType->currentIndex(), 2);
    EXPECT_FALSE(again->InterfaceType->isEnabled());
}

} // namespace
