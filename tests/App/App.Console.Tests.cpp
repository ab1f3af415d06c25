/*
 * Drives the diagnostic console as a user would, by clicking its buttons, against a printer model
 * that answers over loopback. A click sends a request through the shared session, and the result
 * comes back as text in the log, where the session's lines carry a time stamp and the console's
 * own do not. Most checks read only the unstamped lines, and one test also looks at the frames the
 * printer received. The later tests cover the console's lifetime and runs that fail or cannot
 * start.
 */
#include "App.Console.h"

#include "App.Application.h"
#include "Translation.h"

#include "App.MainWindow.h"
#include "AppTestSupport.h"
#include "DesktopRecorder.h"
#include "MainWindowTestSupport.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Protocol.FrameCodec.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>

namespace {

namespace S = App::Session;
namespace C = Configuration::Konsola;

// The console opened from the main window, on a printer model over loopback.
class ConsoleTest : public AppTest::TMainWindowTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, and the printer is chosen before the window is created.
        TMainWindowTest::SetUp();
        UsePrinterAsClient();
        Create();
    }

    // Goes through the window's own action, so a second call while the console is open gives the
    // same console back.
    TMainForm* OpenConsole()
    {
        Window->actDiagnostics->trigger();
        return Window->Console();
    }

    static QStringList Lines(const TMainForm& console)
    {
        return console.Log->toPlainText().split('\n', Qt::SkipEmptyParts);
    }

    // The lines the console wrote itself: those without a time stamp.
    static QStringList OwnLines(const TMainForm& console)
    {
        // Matches a start such as "12:34:56.789" followed by two spaces. Static, so the pattern is
        // built once for all calls.
        static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "));
        QStringList own;
        for (const QString& line : Lines(console))
            if (!stamped.match(line).hasMatch())
                own << line;
        return own;
    }

    QList<QByteArray> Frames() const { return AppTest::RawFrames(Printer); }
};

TEST_F(ConsoleTest, OneConsoleWithItsControls)
{
    TMainForm* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(console->isWindow());
    EXPECT_EQ(console->parentWidget(), Window.get());
    // The window system appends the program's name to a title that does not
    // end with it: the caption ends with it, in both languages, and holds it once.
    EXPECT_EQ(console->windowTitle(), "Diagnostyka - Pelmar 3");
    const QString program = QString::fromUtf8(App::Application::ProgramTitle);
    // The title is compared as it stands and as translated to English, so both forms are held to
    // the same rule. The check after the loop makes sure the two really differ, as an untranslated
    // title would pass the loop too.
    Translation::SetLanguage(Translation::LanguageEnglish);
    for (const QString& title : { console->windowTitle(), Translate(console->windowTitle()) }) {
        EXPECT_TRUE(title.endsWith(program)) << title.toStdString();
        EXPECT_EQ(title.count(program), 1) << title.toStdString();
    }
    EXPECT_NE(Translate(console->windowTitle()), console->windowTitle());
    Translation::ResetForTesting();
    EXPECT_EQ(OpenConsole(), console) << "at most one";
    EXPECT_EQ(console->OpenBtn->text(), "Otwórz");
    EXPECT_EQ(console->CloseBtn->text(), "Zamknij");
    EXPECT_EQ(console->DleBtn->text(), "Status DLE");
    EXPECT_EQ(console->EnqBtn->text(), "Status ENQ");
    EXPECT_EQ(console->SubBtn->text(), "Status SUB");
    EXPECT_EQ(console->VersionBtn->text(), "Odczytaj wersję");
    EXPECT_EQ(console->ClearLogChk->text(), "Czyść log");
    ASSERT_EQ(console->DialectCombo->count(), 2);
    EXPECT_EQ(console->DialectCombo->itemText(0), "ORVANTA");
    EXPECT_EQ(console->DialectCombo->itemText(1), "ORVANTA zgodny");
    EXPECT_EQ(console->DialectCombo->currentIndex(), 0);
    EXPECT_TRUE(console->Log->isReadOnly());
    EXPECT_EQ(console->Log->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// In the middle of the screen, wherever the main window stands.
TEST_F(ConsoleTest, OpensCentredOnTheScreen)
{
    Window->move(10, 10);
    TMainForm* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = console->frameGeometry().center();
    // Give or take half the frame, which the window system adds when the
    // window shows.
    const QSize frame = console->frameGeometry().size() - console->size();
    // Half the frame plus one pixel for integer rounding: a frame adding 10 pixels to the width
    // allows the centre to be 6 off.
    EXPECT_LE(qAbs(centre.x() - area.center().x()), frame.width() / 2 + 1) << centre.x();
    EXPECT_LE(qAbs(centre.y() - area.center().y()), frame.height() / 2 + 1) << centre.y();
}

TEST_F(ConsoleTest, StatusesAndVersionsGoToTheLog)
{
    // Answers are keyed by the request's payload. The first yields three version lines, the second
    // two: the type DF-1 and the version 3.10.
    Model.Answer("1$v", "#V1.02/2.03/KESTRO");
    Model.Answer("#v", "#RDF-1/3.10");
    TMainForm* console = OpenConsole();
    console->OpenBtn->click();
    ASSERT_TRUE(S::Session().IsConnected());
    // Taken before any status button is clicked, so these lines come from opening the link.
    const QStringList stamped = Lines(*console);
    ASSERT_FALSE(stamped.isEmpty()) << "the session's own lines arrive with their time";
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  ").match(stamped.first()).hasMatch())
        << stamped.first().toStdString();

    console->DleBtn->click();
    console->EnqBtn->click();
    console->SubBtn->click();
    console->VersionBtn->click();
    // The same button now asks in the other dialect, sending #v where it sent 1$v before.
    console->DialectCombo->setCurrentIndex(1);
    console->VersionBtn->click();
    const QStringList own = OwnLines(*console);
    // One line each for DLE, ENQ and the SUB heading, at least one indented SUB line and five
    // version lines make nine.
    ASSERT_GE(own.size(), 9);
    EXPECT_EQ(own.at(0), "DLE: online=Tak, brak papieru=Nie, błąd urządzenia=Nie");
    EXPECT_EQ(own.at(1), "ENQ: fiskalna=Tak, ostatnia komenda OK=Tak, paragon otwarty=Nie, ostatni paragon OK=Nie");
    EXPECT_EQ(own.at(2), "SUB: status rozszerzony");
    EXPECT_TRUE(own.at(3).startsWith("  ")) << own.at(3).toStdString();
    // Counted from the end, because the number of SUB lines above is left open.
    EXPECT_EQ(own.mid(own.size() - 5),
        (QStringList { "Wersja modułu fiskalnego: 1.02", "Wersja modułu aplikacyjnego: 2.03",
            "Typ mechanizmu drukującego: KESTRO", "Typ drukarki: DF-1", "Wersja oprogramowania: 3.10" }));

    // Both dialects go out with check digits; the answers come without.
    const QList<QByteArray> frames = Frames();
    // Guards the index below: the last two frames are the two version requests, 1$v and then #v.
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames.at(frames.size() - 2), Protocol::FrameCodec::EncodeFrame("1$v"));
    const auto requests = Printer.Requests();
    EXPECT_EQ(requests.back().Payload, "#v");
    EXPECT_TRUE(requests.back().HasValidCheck);
    for (QPushButton* button : { console->OpenBtn, console->DleBtn, console->VersionBtn })
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(ConsoleTest, ClearingTheLogBeforeEachRun)
{
    TMainForm* console = OpenConsole();
    console->OpenBtn->click();
    console->DleBtn->click();
    console->DleBtn->click();
    EXPECT_EQ(OwnLines(*console).size(), 2) << "lines accumulate";

    // The click stores the setting at once, and the next run leaves its own line alone in the log
    // instead of making a third.
    console->ClearLogChk->click();
    EXPECT_TRUE(Configuration::Config().ReadBool(C::Section, C::CzyscLogPrzedKomunikacja, false));
    console->DleBtn->click();
    EXPECT_EQ(OwnLines(*console), QStringList { "DLE: online=Tak, brak papieru=Nie, błąd urządzenia=Nie" });

    console->close();
    // Waits, as the window may let go of the closed console only once events have been processed.
    ASSERT_TRUE(AppTest::WaitFor([&] { return Window->Console() == nullptr; }));
    EXPECT_FALSE(S::Session().OnLog) << "the log callback goes with the console";
    TMainForm* again = OpenConsole();
    // The new console starts with an empty log but takes the box's state from the stored setting.
    EXPECT_TRUE(again->Log->toPlainText().isEmpty());
    EXPECT_TRUE(again->ClearLogChk->isChecked());
}

TEST_F(ConsoleTest, FailuresGoToTheHandlerAndTheButtonComesBack)
{
    TMainForm* console = OpenConsole();
    // Queued before the click, because the error box opens while the click is still being handled.
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrOk); });
    console->VersionBtn->click(); // the link is closed
    EXPECT_EQ(Dialogs.Titles, QStringList { "Pelmar 3" });
    EXPECT_TRUE(console->VersionBtn->isEnabled());
    EXPECT_EQ(OwnLines(*console), QStringList()) << "lines after a failed run are not written";
}

TEST_F(ConsoleTest, TheConsoleStaysOpenWhileItsOwnRunIsGoing)
{
    // A QPointer turns null when the console is deleted, so the test can tell a closed console
    // from a deleted one.
    QPointer<TMainForm> console = OpenConsole();
    bool closedWhileRunning = true;
    // The close is tried from inside the run, when it must be refused; the flag starts as true so
    // that a run that never happens fails the test.
    Operations::Views::Busy::RunBusyDisabling(console->DleBtn, [&] { closedWhileRunning = console->close(); });
    EXPECT_FALSE(closedWhileRunning);
    ASSERT_FALSE(console.isNull());
    EXPECT_TRUE(console->close());
    // Deferred deletions wait for an event loop, which the test does not run here, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(console.isNull());
}

TEST_F(ConsoleTest, ARunThatCannotStartStillWritesTheHeaders)
{
    TMainForm* console = OpenConsole();
    // The outer run keeps the program busy, so the runs the two clicks ask for cannot start. The
    // SUB heading then has no lines under it, and the three version captions of the first dialect
    // end without a value.
    Operations::Views::Busy::RunBusy([&] {
        console->SubBtn->click();
        console->VersionBtn->click();
    });
    EXPECT_EQ(OwnLines(*console),
        (QStringList { "SUB: status rozszerzony",
            "Wersja modułu fiskalnego: ", "Wersja modułu aplikacyjnego: ", "Typ mechanizmu drukującego: " }));
}

} // namespace
