// The device's transmission log view: reads on either channel, the replay
// with its gaps, and ".log" files.
#include "Common.Dialogs.ListBox.h"
#include "Common.IniFile.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.TransmissionLog.h"
#include "Protocol.Commands.TransmissionLogFile.h"
#include "RawToolsTestSupport.h"
#include "SecondChannelPrinter.h"
#include "TransmissionLogStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace RawToolsTest;

namespace {

// The id that the views in these tests are made with.
constexpr int TransmissionLogId = 176;
// The second channel's read time-out: the reads there end with the awaited
// bytes, never by time.
constexpr int PC2ReadTimeoutMs = 60000;

// Uses the parser of the log itself, so the expected times are built just as those read from the
// device or a file.
TDateTime Time(const char* text)
{
    return Protocol::Commands::TransmissionLog::ParseLogTime(QString::fromLatin1(text));
}

TLogEntry Entry(int port, bool sentByPC, const char* time, const QByteArray& data)
{
    return { port, sentByPC, Time(time), data };
}

// The buttons that are enabled, by name.
QStringList EnabledButtons(const TTransmissionLogView& view)
{
    QStringList names;
    for (const QWidget* control :
        std::initializer_list<const QWidget*> { view.ButtonRead, view.CancelButton, view.PlayButton, view.StopButton,
            view.SaveButton, view.LoadButton, view.DeleteButton, view.PlaySentOnly, view.PlayWithoutDelays })
        if (control->isEnabled())
            names << control->objectName();
    return names;
}

// MakeHosted gives the view the listener that a window would add. Fill and Expected belong
// together: one loads the emulated device, the other is what a read of port 2 must give, so a
// change to one needs the same change in the other.
class TransmissionLogViewTest : public RawToolsViewTest
{
protected:
    // The view as the operations window hosts it: its actions disabled while
    // any action runs.
    std::unique_ptr<TTransmissionLogView> MakeHosted()
    {
        auto view = Make<TTransmissionLogView>(TransmissionLogId);
        // The listener holds the plain pointer because the unique_ptr is moved out to the caller,
        // while the view itself stays at the same address.
        TTransmissionLogView* hosted = view.get();
        Operations::Views::Busy::AddBusyListener(hosted, [hosted](bool busy) { hosted->SetActionsEnabled(!busy); });
        return view;
    }

    void Fill(TTransmissionLogStore& store)
    {
        // Two entries for port 2, of 11 and 8 bytes and 250 ms apart, with one of port 1 between
        // them that a read of port 2 must leave out.
        store.Add({ 2, true, "2024-05-06 07:08:09:010", "\x1bP#s12345\x1b\\" });
        store.Add({ 1, true, "2024-05-06 07:08:09:020", "other port" });
        store.Add({ 2, false, "2024-05-06 07:08:09:260", "\x1bP#S12\x1b\\" });
    }
    const QList<TLogEntry> Expected = {
        Entry(2, true, "2024-05-06 07:08:09:010", "\x1bP#s12345\x1b\\"),
        Entry(2, false, "2024-05-06 07:08:09:260", "\x1bP#S12\x1b\\"),
    };
};

TEST_F(TransmissionLogViewTest, ReadsTheLogOnPC2PieceByPiece)
{
    TSecondChannelPrinter pc2(Session, PC2ReadTimeoutMs);
    // The device hands out an entry in pieces of up to 4 bytes, so both entries of port 2 have to
    // be put together from several answers.
    TTransmissionLogStore store(4);
    pc2.Model.AddCommandHook(store.Hook());
    Fill(store);
    auto view = MakeHosted();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->LoggedPort->count(), 16);
    EXPECT_EQ(view->LoggedPort->itemText(15), "COM16");
    EXPECT_TRUE(view->UsePC2->isChecked());
    EXPECT_EQ(EnabledButtons(*view), QStringList({ "ButtonRead", "LoadButton", "DeleteButton" }));
    // The list starts with COM1, so index 1 is COM2, the port in the requests below.
    view->LoggedPort->setCurrentIndex(1);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(view->Log(), Expected);
    // Two lines for each entry: the time, port, direction and size, then the data in the notation.
    // The sizes are those of the joined entries, not of the pieces.
    EXPECT_EQ(MemoLines(view->Data),
        QStringList({ "2024-05-06 07:08:09:010 COM2 W Size=11", "<ESC>P#s12345<ESC>\\",
            "2024-05-06 07:08:09:260 COM2 R Size=8", "<ESC>P#S12<ESC>\\" }));

    QList<QByteArray> requests;
    for (const TEmulatorRequest& request : AppTest::FrameRequests(pc2.Printer)) {
        requests << request.Payload;
        EXPECT_TRUE(request.HasValidCheck);
    }
    // Three pieces of the first entry, two of the second, the end.
    EXPECT_EQ(requests, QList<QByteArray>({ "0;2?m", "1;2?m", "1;2?m", "1;2?m", "1;2?m", "1;2?m" }));
    // With PC2 chosen, the main link must stay unused.
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_EQ(EnabledButtons(*view),
        QStringList({ "ButtonRead", "PlayButton", "SaveButton", "LoadButton", "DeleteButton", "PlaySentOnly",
            "PlayWithoutDelays" }));

    // Deleting asks nothing and reads nothing; the view keeps its log.
    view->DeleteButton->click();
    // Six requests came from the read, so the deletion is the seventh.
    ASSERT_TRUE(pc2.Printer.WaitForRequests(7));
    EXPECT_EQ(pc2.Printer.Requests().back().Payload, "2;2?m");
    // The printer can have noted the request before the store has acted on it, so the deletion is
    // waited for and not checked at once.
    EXPECT_TRUE(TestWait::Until([&] { return store.Entries(2).isEmpty(); }, "the port's log deleted"));
    // The deletion is for one port only; the entry of port 1 stays.
    EXPECT_EQ(store.Entries(1).size(), 1);
    EXPECT_EQ(view->Log(), Expected);

    // The emptied log reads as nothing at all.
    view->ButtonRead->click();
    // A read replaces the log the view still showed, even when the device has nothing to give. The
    // buttons that need a log go off again.
    EXPECT_TRUE(view->Log().isEmpty());
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());
    EXPECT_EQ(EnabledButtons(*view), QStringList({ "ButtonRead", "LoadButton", "DeleteButton" }));
}

TEST_F(TransmissionLogViewTest, WithoutPC2TheSessionSaysSoAndNothingIsSent)
{
    auto view = MakeHosted();
    view->ButtonRead->click();
    view->DeleteButton->click();
    // PC2 is now configured, but on a free port where nobody listens, so the third click fails in
    // opening the connection and gives another message than the first two.
    Session.SetPC2ConfigString(EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), ReadTimeoutMs));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 3);
    EXPECT_TRUE(Errors[0].startsWith(U("Kanał PC2 nie jest skonfigurowany."))) << Errors[0].toStdString();
    EXPECT_EQ(Errors[1], Errors[0]);
    EXPECT_TRUE(Errors[2].startsWith(U("Nie powiodło się otwarcie połączenia PC2."))) << Errors[2].toStdString();
    EXPECT_FALSE(view->CancelButton->isEnabled());
    // The marker comes first on the main link, so the actions that failed on PC2 did not fall back
    // to it.
    Session.SendRaw("end");
    ASSERT_TRUE(Printer.WaitForReceived(3));
    EXPECT_EQ(Printer.Received(), QByteArray("end"));
}

TEST_F(TransmissionLogViewTest, ReadsOnTheMainLinkAndStopsWhenCancelled)
{
    TTransmissionLogStore store(4);
    Model.AddCommandHook(store.Hook());
    Fill(store);
    auto view = MakeHosted();
    view->UsePC2->setChecked(false);
    view->LoggedPort->setCurrentIndex(1);
    QStringList enabledDuringRead;
    // The click on ButtonRead returns only when the read has ended. The timer is therefore set
    // before it and fires while the read lets events through.
    QTimer::singleShot(0, view.get(), [&] {
        enabledDuringRead = EnabledButtons(*view);
        view->CancelButton->click();
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // A loaded log would mix with the entries still coming; saving what came is fine.
    EXPECT_EQ(enabledDuringRead, QStringList({ "CancelButton", "SaveButton", "PlaySentOnly", "PlayWithoutDelays" }));
    // The cancelling takes effect after the first answer, so no second request goes out. The four
    // bytes that came are kept as an entry of their own, with Size=4.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0;2?m" }));
    EXPECT_EQ(view->Log(), QList<TLogEntry>({ Entry(2, true, "2024-05-06 07:08:09:010", "\x1bP#s") }));
    EXPECT_EQ(MemoLines(view->Data), QStringList({ "2024-05-06 07:08:09:010 COM2 W Size=4", "<ESC>P#s" }));
    EXPECT_FALSE(view->CancelButton->isEnabled());
    EXPECT_TRUE(view->LoadButton->isEnabled());

    // A failure keeps what came before it; the memo waits for the next read.
    QTimer::singleShot(0, view.get(), [&] { Model.SetSilent(1); });
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_FALSE(view->Log().isEmpty());
    EXPECT_EQ(view->Data->toPlainText(), QString());
}

TEST_F(TransmissionLogViewTest, ReplaysWithItsGapsInsideTheBusyRunner)
{
    TSecondChannelPrinter pc2(Session, PC2ReadTimeoutMs);
    // Differs from the recorded #S9, so the log line checked below shows that the printer's real
    // answer was read.
    pc2.Model.Answer("#s", "#S1");
    auto view = MakeHosted();
    const QString file = Folder.filePath("replay.log");
    {
        TIniFile ini(file);
        Protocol::Commands::TransmissionLogFile::SaveLog(ini,
            {
                Entry(1, true, "2024-05-06 07:08:09:000", "\x1bP#s\x1b\\"),
                Entry(1, false, "2024-05-06 07:08:09:020", "\x1bP#S9\x1b\\"), // the answer, awaited to its end
                Entry(1, true, "2024-05-06 07:08:09:100", "\x1bP0;1?m\x1b\\"), // a log request: passed over
                Entry(1, true, "2024-05-06 07:08:09:350", "ABC"),
                Entry(1, true, "2024-05-06 07:08:09:360", "DEF"),
            });
        ini.UpdateFile();
    }
    view->LoadLogFromFile(file);
    // The file is loaded past the button's handler, so the buttons are refreshed here. A click on
    // a disabled PlayButton would do nothing.
    view->UpdateButtons();
    ASSERT_EQ(view->Log().size(), 5);

    QList<int> steps;
    QStringList enabledDuringReplay;
    bool busy = false;
    bool otherActionRan = false;
    // Takes the place of the real waiting: the test notes the lengths and does not lose the time.
    view->SleepStep = [&](int ms) {
        // The first step falls in the middle of the replay, so the busy state and the buttons are
        // looked at there.
        if (steps.isEmpty()) {
            busy = Operations::Views::Busy::IsBusy();
            // The runner must turn down a second action while the replay holds it. The empty
            // action would do no harm if it did run.
            otherActionRan = Operations::Views::Busy::RunBusyDisabling(nullptr, [] {});
            enabledDuringReplay = EnabledButtons(*view);
        }
        steps << ms;
    };
    view->PlayButton->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // A gap is waited in steps of at most 100 ms. 20 ms lead to the recorded answer. The log
    // request at 100 is passed over without its own wait of 80 ms, but the next gap counts from
    // it: 350 - 100 = 250, so 100 + 100 + 50. The last 10 lead to DEF.
    EXPECT_EQ(steps, QList<int>({ 20, 100, 100, 50, 10 }));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(otherActionRan);
    EXPECT_EQ(enabledDuringReplay, QStringList({ "StopButton" }));
    // Six bytes of the frame and three each for ABC and DEF. Neither the recorded answer nor the
    // log request is sent.
    ASSERT_TRUE(pc2.Printer.WaitForReceived(12));
    EXPECT_EQ(pc2.Printer.Received(), QByteArray("\x1bP#s\x1b\\ABCDEF"));
    EXPECT_TRUE(Printer.Received().isEmpty());
    EXPECT_TRUE(Logged("<- <ESC>P#S1<ESC>\\")) << LogLines.join('\n').toStdString();
    EXPECT_TRUE(view->PlayButton->isEnabled());
    EXPECT_FALSE(view->StopButton->isEnabled());

    // "Zatrzymaj" in the middle of a gap ends the replay there.
    steps.clear();
    // The click comes in the second step, while the gap of 250 ms is being waited, and the
    // remaining 150 ms are dropped with the entries after them.
    view->SleepStep = [&](int ms) {
        steps << ms;
        if (steps.size() == 2)
            ClickWhenPumped(view->StopButton);
    };
    view->PlayButton->click();
    EXPECT_EQ(steps, QList<int>({ 20, 100 }));
    // The received bytes add up over the replays: 12 from the first and 6 from the frame sent
    // before the stop.
    ASSERT_TRUE(pc2.Printer.WaitForReceived(12 + 6));
    EXPECT_EQ(pc2.Printer.Received().mid(12), QByteArray("\x1bP#s\x1b\\"));
    EXPECT_FALSE(view->StopButton->isEnabled());
    EXPECT_TRUE(view->PlayButton->isEnabled());

    // Without gaps, and sending only.
    steps.clear();
    // The first two replays logged their answers, which would spoil the check below that none was
    // awaited.
    LogLines.clear();
    view->PlayWithoutDelays->setChecked(true);
    view->PlaySentOnly->setChecked(true);
    view->PlayButton->click();
    EXPECT_TRUE(steps.isEmpty());
    ASSERT_TRUE(pc2.Printer.WaitForReceived(18 + 12));
    EXPECT_EQ(pc2.Printer.Received().mid(18), QByteArray("\x1bP#s\x1b\\ABCDEF"));
    EXPECT_FALSE(Logged("<- ")) << "nothing awaited";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(TransmissionLogViewTest, LogFilesWithTheirChooser)
{
    auto view = MakeHosted();
    EXPECT_FALSE(view->SaveButton->isEnabled());
    // Called directly because a click on a disabled button does nothing.
    EXPECT_EQ(MessageOf([&] { view->SaveButtonClick(); }), U("Log jest pusty.")) << "and no file dialog";

    const QString file = Folder.filePath("logi.log");
    const QList<TLogEntry> first = { Entry(3, true, "2024-05-06 07:08:09:010", "A") };
    const QList<TLogEntry> second = { Entry(4, false, "2024-06-01 00:00:00:000", "B"),
        Entry(4, true, "2024-06-01 00:00:01:000", QByteArray("\x00\xff", 2)) };
    {
        // Each saved log becomes a section named after the time and port of its first entry. The
        // third is written by hand, with a count far beyond its single entry.
        TIniFile ini(file);
        Protocol::Commands::TransmissionLogFile::SaveLog(ini, first);
        Protocol::Commands::TransmissionLogFile::SaveLog(ini, second);
        ini.WriteString("Pusty", "Count", "2000000000");
        ini.WriteString("Pusty", "Log0", "41");
        ini.UpdateFile();
    }
    const QStringList names = { "2024-05-06 07:08:09:010 COM3", "2024-06-01 00:00:00:000 COM4", "Pusty" };
    // Loads from the file and picks the given log; a negative index cancels the choice. The
    // answers are queued before the click, since the click returns only after both dialogs have
    // closed: first the file dialog, then the list.
    const auto choose = [&](int index) {
        TModalAnswerer answerer;
        answerer.Then(ChooseFile(file, "log"));
        answerer.Then([&](QDialog& dialog) {
            auto* chooser = qobject_cast<TListBoxForm*>(&dialog);
            EXPECT_NE(chooser, nullptr);
            if (!chooser)
                return int(UI::Modal::mrCancel);
            EXPECT_EQ(chooser->windowTitle(), U("Wybierz log"));
            EXPECT_EQ(chooser->Items(), names);
            EXPECT_EQ(chooser->Index(), 0);
            if (index < 0)
                return int(UI::Modal::mrCancel);
            chooser->SetIndex(index);
            return int(UI::Modal::mrOk);
        });
        view->LoadButton->click();
    };
    choose(1);
    EXPECT_EQ(view->Log(), second);
    // Two entries of two lines each make four lines, so three breaks.
    EXPECT_EQ(view->Data->toPlainText().count('\n'), 3);
    EXPECT_TRUE(view->PlayButton->isEnabled());
    choose(-1);
    EXPECT_EQ(view->Log(), second) << "a cancelled choice keeps the log";
    // A "Count" beyond the section's keys reads no further than they go.
    choose(2);
    // The count of 2000000000 is cut to the number of keys in the section. Those are Count and
    // Log0, hence two entries, of which the first holds the data: hex 41 is A.
    ASSERT_EQ(view->Log().size(), 2);
    EXPECT_EQ(view->Log().at(0).DataRaw, "A");

    // Saved and loaded again, with the file's other logs kept.
    choose(1);
    const QString saved = Folder.filePath("zapis.log");
    // The file exists already with another log, which the save must keep beside the new one.
    TestFiles::WriteFile(saved, "[Inny]\r\nCount=0\r\n");
    ClickWithFile(view->SaveButton, saved, "log");
    EXPECT_EQ(TIniFile(saved).ReadSections(), QStringList({ "Inny", names[1] }));
    auto again = MakeHosted();
    TModalAnswerer answerer;
    answerer.Then(ChooseFile(saved, "log"));
    answerer.Then([](QDialog& dialog) {
        // The saved log is second in the list, after the section that was there before.
        if (auto* chooser = qobject_cast<TListBoxForm*>(&dialog))
            chooser->SetIndex(1);
        return int(UI::Modal::mrOk);
    });
    again->LoadButton->click();
    EXPECT_EQ(again->Log(), second);
    EXPECT_EQ(again->Data->toPlainText(), view->Data->toPlainText());

    // A file with only a comment has no sections. It gives a message instead of an empty chooser,
    // and the view keeps the log it had.
    const QString empty = WriteFile("pusty.log", "; nothing\r\n");
    EXPECT_EQ(MessageOf([&] { view->LoadLogFromFile(empty); }), U("Plik logu jest pusty."));
    EXPECT_EQ(view->Log(), second);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

} // namespace
