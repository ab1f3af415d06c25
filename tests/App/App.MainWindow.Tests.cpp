/*
 * Drives the main window against a printer emulator, with scripted answers to modal dialogs and a
 * recorder in place of the desktop. A test usually writes settings and hooks first, then calls
 * Create, triggers actions, and reads back the frames sent, the log, the status panels and the
 * dialog titles. Dialog answers have to be queued before the action that needs them, because a
 * modal dialog blocks the caller. Start-up work waits in the event queue until RunStartup lets it
 * run. The derived document fixture adds fake document windows that record the commands they get.
 */
#include "App.MainWindow.h"

#include "App.Application.h"
#include "App.Console.h"
#include "App.ExceptionGuard.h"
#include "App.Manual.h"
#include "AppTestSupport.h"
#include "Common.Dialogs.MessageBox.h"
#include "Common.Dialogs.Theme.h"
#include "Common.IniFile.h"
#include "Communication.Hosting.h"
#include "DesktopRecorder.h"
#include "Documents.Base.h"
#include "FakeDocuments.h"
#include "ImageStore.h"
#include "MainWindowTestSupport.h"
#include "ManualPdf.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Styles.SystemMenu.h"
#include "TestWait.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.ElidedLabel.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

namespace S = App::Session;
namespace K = Configuration::Komunikacja;
namespace W = Configuration::OknoGlowne;
namespace Hooks = App::WindowHooks;
using AppTest::SetSetting;

// Forms the whole tail of the caption in the tests below, which compare it in full, so it has to
// change together with the program's own version text.
const QString Version = QStringLiteral("3.0.0.0X (64bit Release)");

// Separators become "-", so a comparison also fixes where the groups of a menu begin and end.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Gives an empty string for a dialog that is not the program's message box, so an unexpected
// dialog fails the text comparison without a crash.
QString MessageOf(QDialog& dialog)
{
    auto* box = qobject_cast<TMessageBoxForm*>(&dialog);
    return box ? box->MessageLabel->text() : QString();
}

// Adds serial port names under the test's control and short helpers for frames, log and dialog
// messages.
class MainWindowTest : public AppTest::TMainWindowTest
{
protected:
    // The hook reads PortNames at each call, so a test may change the list after the window has
    // been created. The earlier hook is kept for TearDown.
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        FPortNames = TMainWindow::SerialPortNamesHook;
        TMainWindow::SerialPortNamesHook = [this] { return PortNames; };
    }

    // The window goes first, while its hooks are still in place. The hooks are static and would
    // outlive the fixture, and the port hook holds this, so they are put back before the base
    // class clears up.
    void TearDown() override
    {
        Window.reset();
        TMainWindow::SerialPortNamesHook = FPortNames;
        Hooks::OperationsWindow = nullptr;
        Hooks::SettingsDialog = nullptr;
        TMainWindowTest::TearDown();
    }

    // Lets the queued start-up tasks run.
    static void RunStartup()
    {
        // One round may run a task that posts another, so several rounds are made.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A printer on loopback that never answers, with a wait for the status byte
    // after each command; gives the channel's string.
    QString UseSilentPrinter(int readTimeoutMs)
    {
        // No responder is set, which is what keeps the emulator silent. The string is returned
        // because the tests open the session with it directly, without going through the connect
        // action.
        Port = Printer.Listen();
        const QString config = EmulatorConfig::Client(Port, readTimeoutMs);
        S::WriteChannelConfig(QStringLiteral("PC"), config);
        // Without this mode a command would not wait for a result, and there would be nothing to
        // abort or to ask about.
        SetSetting(K::Section, K::TrybObslugiBledow, "1");
        return config;
    }

    QString LogText() const { return AppTest::ReadLog(S::LogFileName(QStringLiteral("PC"))); }

    // Holds everything received since the emulator started, the mode frame of the connection
    // included. Tests therefore note the size before an action and compare only what follows.
    QList<QByteArray> Frames() const { return AppTest::FramePayloads(Printer); }

    QByteArray LastFrame() const
    {
        // Empty as long as nothing has arrived, so a comparison fails instead of reading past the
        // list.
        const QList<QByteArray> frames = Frames();
        return frames.isEmpty() ? QByteArray() : frames.last();
    }

    // Answers the next dialog with OK and keeps the message it showed.
    void AnswerOk(QString& message)
    {
        // The string is captured by reference and must live until the dialog has closed. It stays
        // unchanged if no dialog appears.
        Dialogs.Then([&message](QDialog& dialog) {
            message = MessageOf(dialog);
            return int(UI::Modal::mrOk);
        });
    }

    // An empty list stands for a computer without serial ports.
    QStringList PortNames;

private:
    // The hook found by SetUp, put back in TearDown.
    std::function<QStringList()> FPortNames;
};

// With no stored placement the window takes its default size of 884 by 561, the same size the
// placement test expects when it turns down stored bounds.
TEST_F(MainWindowTest, CaptionStatusPanelsAndTimer)
{
    Create();
    EXPECT_EQ(Window->windowTitle(), "Diagnostyka drukarek fiskalnych ORVANTA. Wersja " + Version);
    EXPECT_EQ(Window->minimumSize(), QSize(600, 400));
    EXPECT_EQ(Window->size(), QSize(884, 561));
    EXPECT_EQ(Window->findChild<QLabel*>("StatusPanel0")->width(), 220);
    EXPECT_EQ(Window->StatusPanelText(0), "Brak połączenia");
    EXPECT_EQ(Window->StatusPanelText(1), QString());
    EXPECT_TRUE(Window->StatusTimer->isActive());
    EXPECT_EQ(Window->StatusTimer->interval(), 1000);
    EXPECT_NE(Window->MdiArea(), nullptr);
}

TEST_F(MainWindowTest, TheProgramShowsThePrinterAsItsWindowIcon)
{
    TImageStore images;
    Create();
    const QImage printer = images.ToolbarImages().Pixmap(QStringLiteral("fiscalprintersend")).toImage();
    // Two null images compare equal, so a missing picture would let the checks below pass.
    ASSERT_FALSE(printer.isNull());
    const QIcon icon = Window->windowIcon();
    EXPECT_EQ(icon.pixmap(printer.size()).toImage(), printer);
    // Every other window of the program shows it too.
    EXPECT_EQ(QApplication::windowIcon().pixmap(printer.size()).toImage(), printer);
}

TEST_F(MainWindowTest, ErrorBoxesHaveTheProgramsButtonsFromTheStart)
{
    TImageStore images;
    Create();
    // Starts false, so the test also fails if no box is shown at all.
    bool withImage = false;
    Dialogs.Then([&](QDialog& dialog) {
        const auto& box = static_cast<TMessageBoxForm&>(dialog);
        // The list is checked first, since a box without buttons has no element 0 to look at.
        withImage = !box.Buttons().isEmpty() && Common::Dialogs::Theme::HasButtonImage(box.Buttons().at(0));
        return int(UI::Modal::mrOk);
    });
    App::Application::ShowErrorBox(QStringLiteral("Przekroczony czas oczekiwania"));
    EXPECT_TRUE(withImage) << "the same buttons as after the operations window has been opened";
}

// The rows stand in the order of the window's action list and are compared by index, so a new
// action needs its row at the same place.
TEST_F(MainWindowTest, Actions)
{
    Create();
    const struct
    {
        const char* Name;
        const char* Caption;
        const char* Hint; // null: the caption's own
        const char* Image;
    } rows[] = {
        { "actConnect", "&Połącz", nullptr, "fiscalprinterconnected" },
        { "actDisconnect", "&Rozłącz", nullptr, "fiscalprinterdisconnected" },
        { "actReconnect", "Połącz &ponownie", "Połącz ponownie (zamknij i otwórz połączenie)",
            "fiscalprinterreconnect" },
        { "actSettings", "&Ustawienia...", "Ustawienia", "fiscalprinteroptions" },
        { "actOperations", "&Sterowanie drukarką...", "Sterowanie drukarką", "fiscalprintertools" },
        { "actDailyReport", "Raport dobowy potwierdzany przez &użytkownika",
            "Raport dobowy potwierdzany przez użytkownika", "fiscalprinterreportdaily" },
        { "actDailyReportDate", "Raport dobowy potwierdzany &bieżącą datą", "Raport dobowy potwierdzany bieżącą datą",
            "fiscalprinterreportdailydate" },
        { "actDrawer", "Otwórz sz&ufladę", "Otwórz szufladę", "fiscalprinteropendrawer" },
        { "actResetCash", "Wyzeruj stan gotówki w &kasie", "Wyzeruj stan gotówki w kasie", "fiscalprinterzerocash" },
        { "actCancelReceipt", "&Anuluj transakcję", "Anuluj transakcję", "fiscalprintercanceltransaction" },
        { "actDiagnostics", "&Diagnostyka...", nullptr, "fiscalprinterdiagnostics" },
        { "actAbout", "&O programie...", nullptr, "fiscalprinterabout" },
        { "actExit", "&Zakończ", nullptr, "fiscalprinterexit" },
        { "actNew", "Nowy dokument", "Nowy dokument", "fiscalprinternew" },
        { "actNewReceipt", "Nowy &paragon", "Nowy paragon", "fiscalprinterreceipt" },
        { "actNewPharmReceipt", "Nowy paragon &apteczny", "Nowy paragon apteczny", "fiscalprinterreceiptpharmacy" },
        { "actNewInvoice", "Nowa &faktura", "Nowa faktura", "fiscalprinterinvoice" },
        { "actNewReceiptGenerator", "&Generator paragonów", "Generator paragonów", "fiscalprinterreceiptgenerator" },
        { "actOpen", "&Otwórz...", "Otwórz dokument", "fiscalprinteropen" },
        { "actSave", "&Zapisz", "Zapisz dokument", "fiscalprintersave" },
        { "actSaveAs", "Zapisz &jako...", "Zapisz dokument jako", "fiscalprintersave" },
        { "actSend", "&Wyślij do drukarki", "Wyślij dokument", "fiscalprintersend" },
        { "actSelectPort", "Wybierz &port", "Wybierz port", "fiscalprinterselectport" },
        { "actSetProtocol", "Ustaw protokół", "Ustaw protokół", "fiscalprinterselectprotocol" },
        { "actWindow", "Rozmieszczenie okien", "Rozmieszczenie okien", "fiscalprinterwindowcascade" },
        { "actWindowCascade", "&Kaskadowo", "Kaskadowo", "fiscalprinterwindowcascade" },
        { "actWindowTileHorizontal", "Sąsiadująco &poziomo", "Sąsiadująco poziomo",
            "fiscalprinterwindowtilehorizontal" },
        { "actWindowTileVertical", "Sąsiadująco pi&onowo", "Sąsiadująco pionowo", "fiscalprinterwindowtilevertical" },
        { "actWindowCloseAll", "Zamknij &wszystkie", "Zamknij wszystkie okna", "fiscalprinterwindowcloseall" },
        { "actDatabaseTest", "Test &bazy danych", "Test bazy danych", "fiscalprinterdatabasetest" },
        { "actProtocolCompatible", "Orvanta &zgodny", "Orvanta zgodny", "fiscalprinterprotocoloz" },
        { "actProtocolOrvanta", "&Orvanta", "Orvanta", "fiscalprinterprotocolo" },
        { "actProtocolXml", "&XML", "XML", "fiscalprinterprotocolxml" },
        { "actManual", "&Instrukcja", "Instrukcja obsługi", "fiscalprintermanual" },
        { "actCheckUpdates", "Sprawdź dostępność aktualizacji", "Sprawdź dostępność aktualizacji",
            "fiscalprintersetup" },
    };
    // Must be an assertion that ends the test: with more actions than rows, the loop would read
    // beyond the array.
    ASSERT_EQ(Window->ActionList.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < Window->ActionList.size(); ++i) {
        const QAction* action = Window->ActionList.at(i);
        const auto& row = rows[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(action->objectName(), row.Name);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.Caption));
        // The connect and disconnect tips carry the address and are checked after the loop; other
        // rows with a null hint leave their tip unchecked.
        if (row.Hint) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.Hint));
        }
        EXPECT_EQ(action->property("ImageName").toString(), row.Image);
    }
    EXPECT_EQ(Window->actConnect->toolTip(), "Połącz (127.0.0.1:5000)") << "empty settings dial loopback";
    EXPECT_EQ(Window->actDisconnect->toolTip(), "Rozłącz (127.0.0.1:5000)");
    // The number in the action's data is the one its command carries: the XML switch sends "1^c5"
    // followed by 2, as a later test shows.
    EXPECT_EQ(Window->actProtocolXml->data().toInt(), 2);
    // Both actions stay in the list and in their menus, as the menu test shows, but the user
    // neither sees nor can trigger them.
    EXPECT_FALSE(Window->actNewReceiptGenerator->isVisible());
    EXPECT_FALSE(Window->actNewReceiptGenerator->isEnabled());
    EXPECT_FALSE(Window->actCheckUpdates->isVisible());
    EXPECT_FALSE(Window->actCheckUpdates->isEnabled());
}

// Fixes the order of the menu entries as well as their texts, with "-" for each separator.
TEST_F(MainWindowTest, MenusAndToolBar)
{
    Create();
    EXPECT_EQ(Texts(Window->menuBar()->actions()),
        (QStringList { "&Program", "&Drukarka", "Do&kumenty", "&Widok", "&Okno", "&Narzędzia", "Po&moc" }));
    EXPECT_EQ(
        Texts(Window->ProgramMenu->actions()), (QStringList { "&Ustawienia...", "Język programu", "-", "&Zakończ" }));
    EXPECT_EQ(Texts(Window->LanguageMenu->actions()), (QStringList { "Polski", "Angielski" }));
    EXPECT_TRUE(Window->LanguagePolish->isChecked());
    EXPECT_EQ(Texts(Window->PrinterMenu->actions()),
        (QStringList { "&Połącz", "Wybierz &port", "&Rozłącz", "Połącz &ponownie", "-", "&Sterowanie drukarką...", "-",
            "Raport dobowy potwierdzany &bieżącą datą", "Raport dobowy potwierdzany przez &użytkownika",
            "Wyzeruj stan gotówki w &kasie", "Otwórz sz&ufladę", "-", "Ustaw protokół" }));
    EXPECT_EQ(Texts(Window->SetProtocolMenu->actions()), (QStringList { "Orvanta &zgodny", "&Orvanta", "&XML" }));
    EXPECT_FALSE(Window->SetProtocolMenu->menuAction()->isEnabled()) << "only while the link is open";
    EXPECT_EQ(Texts(Window->DocumentsMenu->actions()),
        (QStringList { "Nowy &paragon", "Nowy paragon &apteczny", "Nowa &faktura", "&Generator paragonów", "-",
            "&Otwórz...", "&Zapisz", "Zapisz &jako...", "-", "&Wyślij do drukarki", "&Anuluj transakcję" }));
    // The style submenu of the window's context menu is in "Widok" too.
    ASSERT_EQ(Texts(Window->ViewMenu->actions()), QStringList { "Wygląd" });
    // Compared by pointer below: the View menu and the window's system menu must share one style
    // submenu, not hold two alike.
    const QMenu* styles = Window->ViewMenu->actions().first()->menu();
    EXPECT_EQ(styles, TVclStylesSystemMenu::SystemMenuOf(Window.get())->actions().last()->menu());
    EXPECT_EQ(Texts(styles->actions()), Styles::SystemMenu::StyleNames());
    EXPECT_EQ(Texts(Window->WindowsMenu->actions()),
        (QStringList { "&Kaskadowo", "Sąsiadująco &poziomo", "Sąsiadująco pi&onowo", "Zamknij &wszystkie" }));
    EXPECT_EQ(Texts(Window->ToolsMenu->actions()), (QStringList { "&Diagnostyka...", "-", "Test &bazy danych" }));
    EXPECT_EQ(Texts(Window->HelpMenu->actions()),
        (QStringList { "&Instrukcja", "Sprawdź dostępność aktualizacji", "-", "&O programie..." }));

    // Object names are used here because they do not change with captions or language.
    QStringList toolBar;
    for (const QAction* action : Window->ToolBar->actions())
        toolBar << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(toolBar.join(' '),
        "actNew actOpen actSave actSend | actCancelReceipt | actSettings | actConnect actSelectPort actDisconnect "
        "actReconnect | actOperations | actDailyReportDate actDailyReport actResetCash actDrawer | actSetProtocol | "
        "actWindow");
}

// An action is enabled only when something can carry it out. The first half runs without hooks and
// documents, the second with them.
TEST_F(MainWindowTest, ActionsOfUnregisteredWindowsStayDisabled)
{
    Create();
    for (QAction* action : { Window->actSettings, Window->actOperations, Window->actNew, Window->actNewReceipt,
             Window->actNewPharmReceipt, Window->actNewInvoice, Window->actOpen, Window->actSave, Window->actSend })
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(Window->actDiagnostics->isEnabled());
    EXPECT_TRUE(Window->actAbout->isEnabled());

    TFakeDocuments documents;
    Hooks::SettingsDialog = [](QWidget*) { return false; };
    Hooks::OperationsWindow = [](QWidget*, TDeviceSession&, int, const QString&) { return QString(); };
    // The hooks were set after Create, so the enabled states have to be worked out again before
    // they are read.
    Window->UpdateStatus();
    for (QAction* action : { Window->actSettings, Window->actOperations, Window->actNew, Window->actNewReceipt,
             Window->actNewPharmReceipt, Window->actNewInvoice, Window->actOpen })
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(Window->actSave->isEnabled()) << "no document yet";
    // Opening the document must enable saving by itself; no further UpdateStatus call is made
    // here.
    Window->actNewInvoice->trigger();
    EXPECT_TRUE(Window->actSave->isEnabled());
    EXPECT_TRUE(Window->actDatabaseTest->isEnabled());
}

// The emulator answers through the printer model, so opening ends in the connected state and not
// merely in an open link.
TEST_F(MainWindowTest, ConnectAndDisconnectAsClient)
{
    UsePrinterAsClient();
    Create();
    const QString where = QStringLiteral(" (127.0.0.1:%1)").arg(Port);
    EXPECT_EQ(Window->actConnect->toolTip(), "Połącz" + where);
    EXPECT_EQ(Window->actDisconnect->toolTip(), "Rozłącz" + where);
    EXPECT_TRUE(Window->actConnect->isEnabled());
    EXPECT_FALSE(Window->actDisconnect->isEnabled());

    Window->actConnect->trigger();
    EXPECT_EQ(Window->StatusPanelText(0), "Połączono");
    EXPECT_FALSE(Window->actConnect->isEnabled());
    for (QAction* action : { Window->actDisconnect, Window->actReconnect, Window->actDailyReport, Window->actDrawer,
             Window->actSetProtocol, Window->SetProtocolMenu->menuAction() })
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // The digit is the error handling mode: 0 with default settings, while a test that stores mode
    // 1 sees "1#e".
    EXPECT_EQ(Frames(), (QList<QByteArray> { "0#e" })) << "the mode goes to the printer";

    Window->actReconnect->trigger();
    EXPECT_EQ(Window->StatusPanelText(0), "Połączono");
    // Reconnecting drops the first connection and makes a second one, and the emulator counts
    // both.
    EXPECT_EQ(Printer.PeerCount(), 2);

    Window->actDisconnect->trigger();
    EXPECT_EQ(Window->StatusPanelText(0), "Brak połączenia");
    EXPECT_TRUE(Window->actConnect->isEnabled());
}

// Separates an open link from a working one: opening alone says nothing about the printer, and
// only a probe left unanswered for 200 ms turns the panel to "not responding".
TEST_F(MainWindowTest, LinkStatesWithoutAnAnswer)
{
    Port = Printer.Listen(); // a printer that never answers
    const QString config = EmulatorConfig::Client(Port, 200);
    S::WriteChannelConfig(QStringLiteral("PC"), config);
    Create();
    // The session is opened past the window's actions, so the status has to be refreshed by hand.
    S::Session().Open(config);
    Window->UpdateStatus();
    EXPECT_EQ(Window->StatusPanelText(0), "Łącze otwarte");
    S::Session().ProbeDevice();
    Window->UpdateStatus();
    EXPECT_EQ(Window->StatusPanelText(0), "Urządzenie nie odpowiada");
}

// A log that cannot be written (a full disk) is told in the status line,
// also when a communication thread was the one that found out.
TEST_F(MainWindowTest, AFailedLogWriteIsToldInTheStatusLine)
{
    Create();
    // This is the callback that the communication side would call from its own thread.
    const auto tell = Communication::Hosting::LogWriteFailedProc();
    ASSERT_TRUE(tell);
    const QString text = QStringLiteral("Nie można zapisać dziennika transmisji a.log (No space left on device).");
    // The join makes the captured reference valid for the thread's whole life. The text still
    // reaches the panel through the event loop, hence the wait that follows.
    std::thread([&] { tell(text); }).join();
    EXPECT_TRUE(AppTest::WaitFor([&] { return Window->StatusPanelText(1) == text; }, 60000))
        << Window->StatusPanelText(1).toStdString();
}

TEST_F(MainWindowTest, ListeningForThePrinter)
{
    Printer.SetResponder(Model.Responder());
    // Here the program is the server and the emulator dials in, so a free port is needed before
    // the settings are written.
    const quint16 port = EmulatorConfig::FreeTcpPort();
    S::WriteChannelConfig(QStringLiteral("PC"), EmulatorConfig::Server(port, 300));
    Create();
    EXPECT_EQ(Window->actConnect->toolTip(), QStringLiteral("Nasłuchiwanie na porcie (%1)").arg(port));
    EXPECT_EQ(Window->actDisconnect->toolTip(), QStringLiteral("Zakończ nasłuch (port %1)").arg(port));
    Window->actConnect->trigger();
    EXPECT_EQ(Window->StatusPanelText(0), QStringLiteral("Nasłuchiwanie na porcie %1").arg(port));
    // Listening alone must not count as a connection: nothing is sent until a printer is there.
    EXPECT_TRUE(Printer.Requests().empty());

    Printer.ConnectTo(port);
    // The status timer notices the printer, names it and gives it the mode
    // once.
    EXPECT_TRUE(AppTest::WaitFor([&] { return Window->StatusPanelText(0) == "Połączono (127.0.0.1)"; }))
        << Window->StatusPanelText(0).toStdString();
    EXPECT_TRUE(AppTest::WaitFor([&] { return Frames().size() == 1; }));
    // Waits longer than one 1000 ms tick of the status timer, so a mode frame sent again on the
    // next tick would show up in the comparison.
    AppTest::WaitFor([] { return false; }, 1200);
    EXPECT_EQ(Frames(), (QList<QByteArray> { "0#e" }));
}

// The dated report needs two steps: the clock answer 24;5;31;13;5 becomes the date 24;05;31 with
// the month padded to two digits, and the report frame carries it. The cash reset likewise reads
// 12.50 first and then pays out exactly that amount.
TEST_F(MainWindowTest, QuickActionsSendTheirCommands)
{
    UsePrinterAsClient();
    Model.Answer("#c", "#C24;5;31;13;5");
    Model.Answer("#s", "#S1/12.50/");
    Create();
    Window->actConnect->trigger();
    const struct
    {
        QAction* Action;
        QList<QByteArray> Sent; // frames after the action
    } cases[] = {
        { Window->actDailyReport, { "#r" } },
        { Window->actDailyReportDate, { "#c", "1;24;05;31#r" } },
        { Window->actDrawer, { "1$d " } },
        { Window->actResetCash, { "#s", "#d12.50/" } },
        { Window->actCancelReceipt, { "0$e" } },
        { Window->actProtocolOrvanta, { "1^c5\r1\r" } },
        { Window->actProtocolCompatible, { "1^c5\r0\r" } },
    };
    for (const auto& c : cases) {
        // The connection has already sent its mode frame, so each case compares only the frames
        // after this point.
        const qsizetype before = Frames().size();
        c.Action->trigger();
        // The action returns before the emulator is sure to have taken in the last frame, so the
        // count is waited for.
        ASSERT_TRUE(AppTest::WaitFor([&] { return Frames().size() >= before + c.Sent.size(); }))
            << c.Action->objectName().toStdString();
        // Everything after the mark is compared, so an extra frame fails as well as a missing one.
        EXPECT_EQ(Frames().mid(before), c.Sent) << c.Action->objectName().toStdString();
    }
    EXPECT_TRUE(Printer.Received().contains(
        "<pakiet><konfiguracja akcja=\"ustaw\"><ustaw identyfikator=\"5\">0</ustaw></konfiguracja></pakiet>"))
        << "the switch also reaches a printer that speaks XML";
}

// Both optional names end up in the report frame, each closed by a carriage return. With no names
// set, the same action sends a bare "#r".
TEST_F(MainWindowTest, CashNamesTravelWithTheDailyReport)
{
    UsePrinterAsClient();
    SetSetting(K::Section, K::OpcjonalnaNazwaKasy, "K1");
    SetSetting(K::Section, K::OpcjonalnaNazwaKasjera, "Jan");
    Create();
    Window->actConnect->trigger();
    Window->actDailyReport->trigger();
    EXPECT_TRUE(AppTest::WaitFor([&] { return LastFrame() == "#rK1\rJan\r"; })) << LogText().toStdString();
}

TEST_F(MainWindowTest, ABurstOfToolBarClicksDuringASlowAnswerRunsTheActionOnce)
{
    UsePrinterAsClient();
    // The level is zero, so the action ends after its question and sends no payout frame. Each
    // further run would add another "#s" to the count.
    Model.Answer("#s", "#S1/0.00/");
    // The printer holds the cash level until the clicks have queued up behind
    // the running action, as a window system queues them while the GUI waits.
    std::promise<void> asked;
    // Two promises order the threads: the emulator reports that the question has come, then holds
    // its answer until the clicks are posted. So the clicks surely land while the action is still
    // running.
    std::promise<void> clicked;
    std::shared_future<void> clicksQueued = clicked.get_future().share();
    std::future<void> requestArrived = asked.get_future();
    Printer.SetResponder(
        [&asked, clicksQueued, first = true, model = Model.Responder()](const TEmulatorRequest& request) mutable {
            // Only the first question is held back; later ones go straight to the model. Mutable
            // is needed because the flag changes.
            if (request.Payload.endsWith("#s") && std::exchange(first, false)) {
                asked.set_value();
                // Bounded, as is the wait in the other thread, so a test that goes wrong ends in a
                // failure and not in a hang.
                clicksQueued.wait_for(std::chrono::milliseconds(TestWait::DeadlockGuardMs));
            }
            return model(request);
        });
    Create();
    // The button must be laid out for its centre to be a real place to click.
    Window->show();
    Window->actConnect->trigger();
    QWidget* button = Window->ToolBar->widgetForAction(Window->actResetCash);
    ASSERT_NE(button, nullptr);
    const QPointF inside = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(inside);
    // The events are made here and posted by the other thread. Posting hands their ownership to
    // Qt, so they are not deleted in the test.
    std::vector<QMouseEvent*> clicks;
    for (int i = 0; i < 50; ++i) {
        clicks.push_back(
            new QMouseEvent(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        clicks.push_back(
            new QMouseEvent(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    const qsizetype before = Frames().size();
    std::thread user([&] {
        requestArrived.wait_for(std::chrono::milliseconds(TestWait::DeadlockGuardMs));
        for (QMouseEvent* event : clicks)
            QCoreApplication::postEvent(button, event);
        clicked.set_value();
    });
    // Blocks the GUI thread until the emulator answers, which is why the clicks have to come from
    // another thread.
    Window->actResetCash->trigger();
    user.join();
    // Gives any click still in the queue time to start an action before the frames are counted.
    AppTest::WaitFor([] { return false; }, 300);
    const QList<QByteArray> sent = Frames().mid(before);
    ASSERT_EQ(sent.size(), 1) << "the clicks made meanwhile start nothing";
    EXPECT_TRUE(sent.at(0).endsWith("#s"));
}

TEST_F(MainWindowTest, AnEscapeDeliveredAsAnActionEndsDoesNotStopTheNextOne)
{
    UsePrinterAsClient();
    SetSetting(K::Section, K::TrybObslugiBledow, "1"); // results checked with ENQ, asking whether to stop
    Create();
    Window->show();
    Window->actConnect->trigger();
    // Pressed during an action that asks no more whether to stop: the keys
    // reach the window only as the action ends.
    Operations::Views::Busy::RunBusy([&] {
        QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    });
    // The wait for this command's result would notice a leftover Escape and abort. The action must
    // instead send its frame and leave no abort in the log.
    Window->actDrawer->trigger();
    EXPECT_EQ(LastFrame(), "1$d ");
    EXPECT_FALSE(LogText().contains("Przerwano przez użytkownika.")) << LogText().toStdString();
    EXPECT_TRUE(Dialogs.Titles.isEmpty());
}

// Answering No must send nothing, while Yes must send exactly one frame.
TEST_F(MainWindowTest, TheXmlSwitchAsksFirst)
{
    UsePrinterAsClient();
    Create();
    Window->actConnect->trigger();
    const qsizetype before = Frames().size();
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrNo); });
    Window->actProtocolXml->trigger();
    EXPECT_EQ(Frames().size(), before);
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrYes); });
    // Bytes are counted here as well as frames, because an XML packet is not among the frames. The
    // switch between the other two protocols does send such a packet; this one must not.
    const qsizetype received = Printer.Received().size();
    Window->actProtocolXml->trigger();
    ASSERT_TRUE(AppTest::WaitFor([&] { return Frames().size() == before + 1; }));
    EXPECT_EQ(LastFrame(), "1^c5\r2\r");
    EXPECT_FALSE(Printer.Received().mid(received).contains("<pakiet>"));
}

TEST_F(MainWindowTest, AClockThatCannotBeReadStopsTheDatedReport)
{
    UsePrinterAsClient();
    // The reply has the right prefix but no numbers in it, so it arrives and then fails to parse.
    Model.Answer("#c", "#Cbrak");
    Create();
    Window->actConnect->trigger();
    QString message;
    AnswerOk(message);
    Window->actDailyReportDate->trigger();
    EXPECT_EQ(Dialogs.Titles, QStringList { "Pelmar 3" });
    EXPECT_EQ(message, "Nie udało się odczytać zegara drukarki.");
    // The clock question is the last thing sent, so no report went out with a wrong or empty date.
    EXPECT_EQ(LastFrame(), "#c");

    // Refused because another action runs: that is what it says.
    const qsizetype frames = Frames().size();
    AnswerOk(message);
    // Triggering inside RunBusy makes the program busy for the action. It must then give the
    // reason for the refusal, not blame the clock, and send no frame.
    Operations::Views::Busy::RunBusy([&] { Window->actDailyReportDate->trigger(); });
    EXPECT_EQ(message, "Trwa komunikacja z drukarką — poczekaj na jej zakończenie.");
    EXPECT_EQ(Frames().size(), frames);
}

TEST_F(MainWindowTest, PrinterErrorsReachTheHandler)
{
    UsePrinterAsClient();
    Model.Fail("1$d", 17);
    // Without the result check the program would not learn that the command had failed.
    SetSetting(K::Section, K::TrybObslugiBledow, "1"); // results checked with ENQ
    Create();
    Window->actConnect->trigger();
    QString message;
    AnswerOk(message);
    Window->actDrawer->trigger();
    ASSERT_EQ(Dialogs.Titles, QStringList { "Pelmar 3" });
    // The wording is left open here; only an empty box would be wrong. The log line carries the
    // exception's type.
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(LogText().contains("BŁĄD: EDeviceCommandFailed: ")) << LogText().toStdString();
    EXPECT_TRUE(Window->actDrawer->isEnabled()) << "the window stays usable";
    // The exception left the action early, and the busy state must have been released on that way
    // too; otherwise every later action would be refused.
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

// The box gets a closing full stop unless the text already ends in a stop or an exclamation mark,
// or is empty: "Zły numer" is shown as "Zły numer." The log keeps the message as thrown.
TEST_F(MainWindowTest, TheHandlerLogsTranslatesAndShows)
{
    Create();
    const struct
    {
        QString Message;
        QString Shown;
    } cases[] = {
        { "Zły numer", "Zły numer." },
        { "Koniec.", "Koniec." },
        { "Koniec!", "Koniec!" },
        { "", "" },
    };
    for (const auto& c : cases) {
        // A start value no case expects, so an empty message can be told from a box that was not
        // shown.
        QString shown = "(none)";
        AnswerOk(shown);
        App::ExceptionGuard::HandleException(std::make_exception_ptr(EConvertError(c.Message)));
        EXPECT_EQ(shown, c.Shown);
        EXPECT_TRUE(LogText().contains("BŁĄD: EConvertError: " + c.Message));
    }

    // No answers are queued for these two, as neither may open a box. The first kind leaves a line
    // in the log, the second leaves none.
    App::ExceptionGuard::HandleException(std::make_exception_ptr(ECommunicationAborted("przerwano")));
    App::ExceptionGuard::HandleException(std::make_exception_ptr(EAbort("cicho")));
    EXPECT_TRUE(LogText().contains("Przerwano przez użytkownika."));
    EXPECT_FALSE(LogText().contains("cicho"));
    // One title for each of the four cases above, so the two aborts added nothing.
    EXPECT_EQ(Dialogs.Titles.size(), 4) << "aborts show no box";
    EXPECT_TRUE(Desktop.Urls.empty());
}

TEST_F(MainWindowTest, TheLogOpensAfterAnErrorWhenAsked)
{
    S::SaveLogSettings(QStringLiteral("PC"), true, true, false, 1024, LogFolder.path());
    Create();
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrOk); });
    App::ExceptionGuard::HandleException(std::make_exception_ptr(EConvertError("x")));
    // Exactly one file is opened, the log of the channel in use. The test before this one shows
    // that default settings open nothing.
    ASSERT_EQ(Desktop.Urls.size(), 1u);
    EXPECT_EQ(Desktop.Urls.at(0), QUrl::fromLocalFile(S::LogFileName(QStringLiteral("PC"))));
}

TEST_F(MainWindowTest, ExceptionsFromEventsAndSlotsNeverReachTheEventLoop)
{
    Create();
    // Two answers are queued because both throwing calls below end in a message box.
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrOk); }).Then([](QDialog&) { return int(UI::Modal::mrOk); });
    // An exception turns into a result of false, as if the event had not been handled. The last
    // line of the test checks that a normal result passes through unchanged.
    EXPECT_FALSE(App::Application::GuardedNotify([]() -> bool { throw EConvertError("ze zdarzenia"); }));
    QAction action;
    // The wrapper catches inside the slot, before the exception can travel through Qt's signal
    // code.
    QObject::connect(&action, &QAction::triggered, App::ExceptionGuard::Slot([] { throw EConvertError("ze slotu"); }));
    action.trigger();
    EXPECT_EQ(Dialogs.Titles.size(), 2);
    EXPECT_TRUE(LogText().contains("BŁĄD: EConvertError: ze zdarzenia"));
    EXPECT_TRUE(LogText().contains("BŁĄD: EConvertError: ze slotu"));
    EXPECT_TRUE(App::Application::GuardedNotify([] { return true; }));
}

TEST_F(MainWindowTest, EscAbortsAWait)
{
    const QString config = UseSilentPrinter(200);
    Create();
    S::Session().Open(config);
    Window->UpdateStatus();
    // Posted before the action starts, so the key is already in the queue when the wait for the
    // silent printer handles events.
    QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    Window->actDrawer->trigger();
    EXPECT_TRUE(LogText().contains("Przerwano przez użytkownika.")) << LogText().toStdString();
    // The key alone ends the action; the question whether to go on is not asked.
    EXPECT_TRUE(Dialogs.Titles.isEmpty());
}

TEST_F(MainWindowTest, TheRetryQuestionIsAskedWithYesAsDefault)
{
    const QString config = UseSilentPrinter(100);
    Create();
    S::Session().Open(config);
    Window->UpdateStatus();
    int asked = 0;
    // One answer only: saying No has to end the retries, so the question comes exactly once and
    // the log records an abort.
    Dialogs.Then([&](QDialog& dialog) {
        ++asked;
        auto* box = qobject_cast<TMessageBoxForm*>(&dialog);
        // The cast gives null for another kind of dialog, and the check then fails without
        // following the pointer.
        EXPECT_TRUE(box && box->Buttons().at(0)->isDefault());
        return int(UI::Modal::mrNo);
    });
    Window->actDrawer->trigger();
    EXPECT_EQ(asked, 1) << LogText().toStdString();
    EXPECT_TRUE(LogText().contains("Przerwano przez użytkownika."));
}

// The stored link state asks for a reconnect, and the switch asks for an invoice. Both have to
// wait for the event loop, in a fixed order.
TEST_F(MainWindowTest, StartUpReconnectsThenOpensTheReceiptThenTheShotWindow)
{
    UsePrinterAsClient();
    SetSetting(W::Section, W::PolaczonePrzyZamknieciu, "1");
    TFakeDocuments documents;
    Create({ "-shot:FAKTURA" });
    EXPECT_FALSE(S::Session().IsOpen()) << "nothing runs before the message loop";
    EXPECT_TRUE(documents.Events.isEmpty());
    RunStartup();
    // The receipt is created and given its command first, and the invoice comes after it.
    EXPECT_EQ(documents.Events,
        (QStringList { "create Nowy paragon open=1", "Nowy paragon 5 ", "create Nowa faktura open=1" }));
    // Two windows were created but one is left, so the window asked for by the switch took the
    // place of the first receipt.
    ASSERT_EQ(Window->DocumentWindowList().size(), 1);
    EXPECT_EQ(Window->DocumentWindowList().at(0)->windowTitle(), "Nowa faktura");
    EXPECT_EQ(Window->StatusPanelText(0), "Połączono");
}

TEST_F(MainWindowTest, AFailedStartUpReconnectIsOnlyLogged)
{
    // Nobody listens on a port that was just found free, so the connection fails quickly.
    S::WriteChannelConfig(QStringLiteral("PC"), EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), 200, 200));
    SetSetting(W::Section, W::PolaczonePrzyZamknieciu, "1");
    Create();
    RunStartup();
    EXPECT_TRUE(LogText().contains("Automatyczne przywracanie połączenia nie powiodło się: "));
    // The user did not ask for this connection, so its failure goes to the log and not into a box.
    EXPECT_TRUE(Dialogs.Titles.isEmpty());
    EXPECT_EQ(Window->StatusPanelText(0), "Brak połączenia");
}

// Here the connection opens but the printer stays silent, which in a user's action would bring up
// the retry question. At start-up it must be answered without a dialog.
TEST_F(MainWindowTest, TheStartUpReconnectAnswersItsOwnRetryQuestions)
{
    UseSilentPrinter(100);
    SetSetting(W::Section, W::PolaczonePrzyZamknieciu, "1");
    Create();
    RunStartup();
    EXPECT_TRUE(Dialogs.Titles.isEmpty());
    EXPECT_TRUE(LogText().contains("Automatyczne przywracanie połączenia nie powiodło się: "));
}

// One dash or slash is accepted, letter case is ignored and the colon may be left out, so
// "-Shotoperacje" gives "operacje". The value must be in the same argument: a separate "faktura"
// after "-shot" is not taken.
TEST_F(MainWindowTest, ShotSwitchSpelling)
{
    const struct
    {
        QStringList Arguments;
        bool Found;
        QString Value;
    } cases[] = {
        { { "-shot:faktura" }, true, "faktura" },
        { { "/SHOT:About" }, true, "About" },
        { { "-Shotoperacje" }, true, "operacje" },
        { { "-shot" }, true, "" },
        { { "-shot", "faktura" }, true, "" },
        { { "shot:faktura" }, false, "" },
        { { "--shot:faktura" }, false, "" },
        { {}, false, "" },
    };
    for (const auto& c : cases) {
        // Preset to the opposite of what is expected, so the check also fails if the call leaves
        // it untouched.
        bool found = !c.Found;
        EXPECT_EQ(TMainWindow::ParseShotSwitch(c.Arguments, &found), c.Value) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(found, c.Found) << c.Arguments.join(' ').toStdString();
    }
}

// A bare switch and an unknown name both leave the usual receipt in place, while the generator
// target leaves no document at all.
TEST_F(MainWindowTest, ShotTargets)
{
    const struct
    {
        const char* Argument;
        QStringList Documents;
    } cases[] = {
        { "-shot:generator", {} },
        { "-shot", { "Nowy paragon" } },
        { "-shot:nic", { "Nowy paragon" } },
        { "/shot:DIAGNOSTYKA", { "Nowy paragon" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Argument);
        TFakeDocuments documents;
        Create({ QString::fromUtf8(c.Argument) });
        RunStartup();
        QStringList titles;
        for (QWidget* document : Window->DocumentWindowList())
            titles << document->windowTitle();
        EXPECT_EQ(titles, c.Documents);
        // The console exists only for the diagnostics target, which is written in capitals to show
        // that letter case does not matter.
        EXPECT_EQ(Window->Console() != nullptr, QString::fromUtf8(c.Argument).endsWith("DIAGNOSTYKA"));
        // The window must go before the fake documents, which end with this pass of the loop.
        Window.reset();
    }
}

// Id 0 means no particular operation, the same id the menu action passes. The two windows are made
// one after the other because the switch is read at start.
TEST_F(MainWindowTest, ShotOpensAboutAndOperations)
{
    QList<int> operations;
    Hooks::OperationsWindow = [&](QWidget*, TDeviceSession&, int id, const QString&) {
        operations << id;
        return QString();
    };
    Dialogs.Then([](QDialog&) { return int(UI::Modal::mrOk); });
    Create({ "/shot:about" });
    RunStartup();
    EXPECT_EQ(Dialogs.Titles, QStringList { "O programie" });
    Window.reset();
    Create({ "-shot:OPERACJE" });
    RunStartup();
    EXPECT_EQ(operations, QList<int> { 0 });
}

TEST_F(MainWindowTest, PortMenu)
{
    Create();
    // With no ports the menu still gets one entry, which is disabled, so the user sees a reason
    // and not an empty menu.
    PortNames = {};
    Window->FillPortMenu(Window->PortMenu);
    ASSERT_EQ(Window->PortMenu->actions().size(), 1);
    EXPECT_EQ(Window->PortMenu->actions().at(0)->text(), "(brak portów COM)");
    EXPECT_FALSE(Window->PortMenu->actions().at(0)->isEnabled());

    PortNames = { "ttyS0", "ttyUSB0", "a&b" };
    S::WriteChannelConfig(QStringLiteral("PC"), QStringLiteral("PortName=TTYUSB0;Speed=9600;"));
    // The menu is filled anew each time it is about to open, so it shows the ports present at that
    // moment.
    Q_EMIT Window->PrinterMenu->aboutToShow();
    const QList<QAction*> items = Window->SelectPortMenu->actions();
    ASSERT_EQ(items.size(), 3);
    // A single & would be taken as the mark of a shortcut letter, so the caption doubles it.
    EXPECT_EQ(Texts(items), (QStringList { "ttyS0", "ttyUSB0", "a&&b" }));
    EXPECT_FALSE(items.at(0)->isChecked());
    EXPECT_TRUE(items.at(1)->isChecked()) << "compared ignoring case";
    EXPECT_TRUE(items.at(1)->isCheckable());
}

// A pseudo-terminal plays the serial port, so the emulator answers over a real device path.
// Picking the entry must both store the port and connect.
TEST_F(MainWindowTest, PickingAPortConnectsThroughIt)
{
    Printer.SetResponder(Model.Responder());
    const QString terminal = Printer.OpenPseudoTerminal();
    PortNames = { terminal };
    Create();
    Window->FillPortMenu(Window->PortMenu);
    Window->PortMenu->actions().at(0)->trigger();
    EXPECT_EQ(S::CurrentSerialPortName(), terminal);
    EXPECT_EQ(Window->StatusPanelText(0), "Połączono");
    EXPECT_EQ(Window->actConnect->toolTip(), "Połącz (" + terminal + ")");
}

TEST_F(MainWindowTest, PlacementIsRestoredWithinTheDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Create();
    // With nothing stored the window is centred. The place is read from a real window, as it
    // depends on the screen the test runs on.
    const QPoint centred = Window->pos();
    Window.reset();
    // A place on no screen (stored while another one was attached).
    const QRect onScreenCentre(
        screen.left() + (screen.width() - 640) / 2, screen.top() + (screen.height() - 480) / 2, 640, 480);

    // A width of 599 or a height of 399 is below the minimum of 600 by 400, so the whole stored
    // placement is dropped. A window 600 to the left still has 40 pixels on the screen and moves
    // to the left edge. One starting 50 pixels before the right and bottom edges moves back until
    // 100 are visible.
    const struct
    {
        int Left, Top, Width, Height;
        QRect Expected;
    } cases[] = {
        { 10, 20, 599, 500, QRect(centred, QSize(884, 561)) },
        { 10, 20, 700, 399, QRect(centred, QSize(884, 561)) },
        { 10, 20, 700, 450, QRect(10, 20, 700, 450) },
        // Partly on the screen: kept within the desktop.
        { desktop.left() - 600, 30, 640, 480, QRect(desktop.left(), 30, 640, 480) },
        { desktop.left() + desktop.width() - 50, desktop.top() + desktop.height() - 50, 640, 480,
            QRect(desktop.left() + desktop.width() - 100, desktop.top() + desktop.height() - 100, 640, 480) },
        { -5000, 30, 640, 480, onScreenCentre },
        { 99999, 99999, 640, 480, onScreenCentre },
    };
    for (const auto& c : cases) {
        // A window stores its own placement when it goes, so each case has to start from empty
        // settings.
        AppTest::ResetSettings();
        SetSetting(W::Section, W::Lewy, QString::number(c.Left));
        SetSetting(W::Section, W::Gorny, QString::number(c.Top));
        SetSetting(W::Section, W::Szerokosc, QString::number(c.Width));
        SetSetting(W::Section, W::Wysokosc, QString::number(c.Height));
        Create();
        EXPECT_EQ(QRect(Window->pos(), Window->size()), c.Expected) << c.Left << " " << c.Width << "x" << c.Height;
        Window.reset();
    }
}

// Storing the maximised size would leave the user with no normal size to return to, so the flag
// and the normal bounds are kept apart.
TEST_F(MainWindowTest, ClosingMaximisedKeepsTheNormalBounds)
{
    SetSetting(W::Section, W::Lewy, "10");
    SetSetting(W::Section, W::Gorny, "20");
    SetSetting(W::Section, W::Szerokosc, "700");
    SetSetting(W::Section, W::Wysokosc, "450");
    Create();
    Window->show();
    Window->showMaximized();
    Window.reset();
    const TConfiguration& config = Configuration::Config();
    EXPECT_TRUE(config.ReadBool(W::Section, W::Zmaksymalizowane, false));
    EXPECT_EQ(config.ReadInteger(W::Section, W::Szerokosc, 0), 700);
    EXPECT_EQ(config.ReadInteger(W::Section, W::Lewy, 0), 10);
    // The default passed here is true, so a value that was never written would fail the check.
    EXPECT_FALSE(config.ReadBool(W::Section, W::PolaczonePrzyZamknieciu, true));
    // Drops the settings held in memory, so the next read comes from the file and shows that they
    // really were written.
    Configuration::FreeConfig();
    EXPECT_TRUE(Configuration::Config().ReadBool(W::Section, W::Zmaksymalizowane, false)) << "flushed";

    Create();
    EXPECT_TRUE(Window->windowState() & Qt::WindowMaximized);
}

// This flag is what the next start reads to decide whether to reconnect. It has to be taken before
// the session ends with the window.
TEST_F(MainWindowTest, TheLinkStateIsStoredAtTheEnd)
{
    UsePrinterAsClient();
    Create();
    Window->actConnect->trigger();
    Window.reset();
    EXPECT_TRUE(Configuration::Config().ReadBool(W::Section, W::PolaczonePrzyZamknieciu, false));
    EXPECT_FALSE(S::SessionExists()) << "the session goes with the window";
    EXPECT_EQ(S::LogFileName(QStringLiteral("PC")), QString()) << "and so do the logs";
}

// Fake document windows stand in for the real ones and record each creation and command as a line
// of text.
class DocumentWindowsTest : public MainWindowTest
{
protected:
    // The fakes are registered after the base set-up and before any test creates its window.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Documents = std::make_unique<TFakeDocuments>();
    }
    // The base class destroys the window first, so commands sent while closing still find the
    // fakes.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        Documents.reset();
    }

    // Answers the next open dialog with the file.
    void ChooseFile(const QString& fileName)
    {
        // A dialog of another kind is rejected and not left open, so the test fails and goes on
        // instead of waiting for ever.
        Dialogs.Then([fileName](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(fileName);
            return int(QDialog::Accepted);
        });
    }

    // The file is empty, since the tests look only at its name and extension. It is closed when
    // the local object goes.
    QString NewFile(const QString& name)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    std::unique_ptr<TFakeDocuments> Documents;
    // Removed with its files when the fixture ends.
    QTemporaryDir Folder;
};

TEST_F(DocumentWindowsTest, OpeningPicksTheWindowByExtension)
{
    Create();
    RunStartup();
    // Start-up has already opened a receipt, and its events must not mix with those under test.
    Documents->Events.clear();
    // The extension is in capitals on purpose: it must be matched whatever its case.
    const QString invoice = NewFile("f1.FV");
    ChooseFile(invoice);
    Window->actOpen->trigger();
    // Opened for a file, the window is created with open=0 and then gets a command with the path,
    // while a new document has open=1.
    EXPECT_EQ(Documents->Events, (QStringList { "create Nowa faktura open=0", "Nowa faktura 0 " + invoice }));

    for (const char* name : { "g.pgr", "t.txt" }) {
        Documents->Events.clear();
        const QString path = NewFile(QString::fromUtf8(name));
        ChooseFile(path);
        QString message;
        // Queued after the file choice, because the message box follows the open dialog. The
        // answers are used in that order.
        AnswerOk(message);
        Window->actOpen->trigger();
        EXPECT_TRUE(Documents->Events.isEmpty()) << name;
        EXPECT_EQ(message, "Okno dokumentu dla plików „." + QFileInfo(path).suffix() + "\" nie jest jeszcze dostępne.");
        EXPECT_EQ(Dialogs.Titles.last(), "Otwórz");
    }
}

// The open dialog, which its action gives no title, carries the system
// dialog's own in the program's language, not the program's name.
TEST_F(DocumentWindowsTest, TheOpenDialogCarriesTheSystemDialogsTitle)
{
    Create();
    RunStartup();
    // The helper runs the action once in each language and collects the titles, Polish first.
    EXPECT_EQ(DialogTitlesInEachLanguage(Dialogs, [this] { Window->actOpen->trigger(); }),
        (QStringList { "Otwórz", "Open" }));
}

TEST_F(DocumentWindowsTest, CommandsGoToTheActiveDocument)
{
    Create();
    RunStartup();
    Window->actNewPharmReceipt->trigger();
    Documents->Events.clear();
    Window->actSave->trigger();
    Window->actSaveAs->trigger();
    Window->actSend->trigger();
    Window->actDatabaseTest->trigger();
    // The number after the title is the command: save 1, save as 2, send 3, database test 4. The
    // receipt from start-up is open as well and must get none of them.
    EXPECT_EQ(Documents->Events,
        (QStringList { "Nowy paragon apteczny 1 ", "Nowy paragon apteczny 2 ", "Nowy paragon apteczny 3 ",
            "Nowy paragon apteczny 4 " }));
}

TEST_F(DocumentWindowsTest, WindowListAndCloseAll)
{
    Create();
    RunStartup();
    Window->actNewInvoice->trigger();
    // Sent twice on purpose: the window entries must be replaced at each opening, not added again.
    Q_EMIT Window->WindowsMenu->aboutToShow();
    Q_EMIT Window->WindowsMenu->aboutToShow();
    const QList<QAction*> items = Window->WindowsMenu->actions();
    // The first four entries are the fixed arranging actions. The windows follow after a
    // separator, numbered from 1 in the order they were opened.
    ASSERT_EQ(Texts(items).mid(4), (QStringList { "-", "&1 Nowy paragon", "&2 Nowa faktura" }));
    EXPECT_FALSE(items.at(5)->isChecked());
    EXPECT_TRUE(items.at(6)->isChecked());
    items.at(5)->trigger();
    EXPECT_EQ(Window->ActiveDocument()->windowTitle(), "Nowy paragon");

    Window->actWindowCloseAll->trigger();
    // The windows may go only once the event loop has run, so the empty list is waited for.
    EXPECT_TRUE(AppTest::WaitFor([&] { return Window->DocumentWindowList().isEmpty(); }));
    EXPECT_FALSE(Window->actSave->isEnabled());
}

// Two receipts are open, one from start-up and one made here, and both get the command. The
// invoice gets none.
TEST_F(DocumentWindowsTest, ClosingSavesTheReceiptWindows)
{
    Create();
    RunStartup();
    Window->actNewInvoice->trigger();
    Window->actNewReceipt->trigger();
    Documents->Events.clear();
    Window->close();
    EXPECT_EQ(Documents->Events, (QStringList { "Nowy paragon 6 ", "Nowy paragon 6 " }));
}

TEST_F(MainWindowTest, LanguageSwitchRecaptions)
{
    Create();
    Window->LanguageEnglish->trigger();
    EXPECT_TRUE(Window->LanguageEnglish->isChecked());
    EXPECT_EQ(Window->windowTitle(), Translate("Diagnostyka drukarek fiskalnych ORVANTA. Wersja ") + Version);
    // Without this, a translation that returned its source text would pass the check above.
    EXPECT_FALSE(Window->windowTitle().startsWith("Diagnostyka"));
    EXPECT_EQ(Window->actConnect->text(), "&Connect");
    Window->UpdateStatus();
    EXPECT_EQ(Window->StatusPanelText(0), Translate("Brak połączenia"));
    Window->LanguagePolish->trigger();
    EXPECT_EQ(Window->windowTitle(), "Diagnostyka drukarek fiskalnych ORVANTA. Wersja " + Version);
    EXPECT_EQ(Window->actConnect->text(), "&Połącz");
}

TEST_F(MainWindowTest, ALanguageSwitchMadeElsewhereReachesTheCaptionAndMenu)
{
    Create();
    // An empty message shows as "Gotowe". It is set before the switch to find out whether a text
    // already in the panel is translated again.
    S::Session().OnStatusChange(QString());
    // Goes past the window's own menu, so the window must hear of the change by itself to move the
    // check mark.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_TRUE(Window->LanguageEnglish->isChecked());
    EXPECT_FALSE(Window->LanguagePolish->isChecked());
    EXPECT_FALSE(Window->windowTitle().startsWith("Diagnostyka"));
    EXPECT_EQ(Window->StatusPanelText(1), Translate("Gotowe"));
    EXPECT_NE(Window->StatusPanelText(1), "Gotowe");
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_TRUE(Window->LanguagePolish->isChecked());
    EXPECT_EQ(Window->windowTitle(), "Diagnostyka drukarek fiskalnych ORVANTA. Wersja " + Version);
    EXPECT_EQ(Window->StatusPanelText(1), "Gotowe");
}

TEST_F(MainWindowTest, UnreadableSettingsAreReportedAtStartAndKept)
{
    // Drops the loaded settings, so the next access has to read the file written here.
    Configuration::FreeConfig();
    // One byte over the limit even before the valid lines are put in front, so the file is refused
    // for its size and not for its content.
    QByteArray huge(TIniFile::DefaultMaxFileSize + 1, ' ');
    huge.prepend("[Program]\r\nJezyk=1\r\n");
    {
        QFile file(Configuration::SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(huge);
    }
    QString message;
    AnswerOk(message);
    Create();
    RunStartup();
    EXPECT_EQ(Dialogs.Titles, (QStringList { "Pelmar 3" }));
    EXPECT_TRUE(message.startsWith("Nie można odczytać pliku ustawień: ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("Zmiany ustawień nie zostaną zapisane.")) << message.toStdString();
    Window.reset();
    Configuration::FreeConfig();
    // Closing normally writes the window's placement. An unchanged size shows that the refused
    // file was not overwritten.
    EXPECT_EQ(QFileInfo(Configuration::SettingsFileName()).size(), huge.size());
}

TEST_F(MainWindowTest, ABinarySettingsFileIsSetAsideWithAMessageAtStart)
{
    Configuration::FreeConfig();
    QByteArray binary;
    // As 131 is odd, each run of 256 steps gives every byte value once: 7, 138, 13 and so on. The
    // file thus holds each value eight times, zero bytes included.
    for (int i = 0; i < 2048; ++i)
        binary.append(char((i * 131 + 7) % 256));
    {
        QFile file(Configuration::SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(binary);
    }
    QString message;
    AnswerOk(message);
    Create();
    RunStartup();
    EXPECT_EQ(Dialogs.Titles, (QStringList { "Pelmar 3" }));
    EXPECT_TRUE(message.contains("nie jest plikiem tekstowym")) << message.toStdString();
    Window.reset();
    Configuration::FreeConfig();
    const QFileInfo settings(Configuration::SettingsFileName());
    // The set-aside name has a varying part, so it is found by pattern. There must be exactly one,
    // and the message must name it.
    const QStringList aside = settings.dir().entryList({ "Pelmar3.uszkodzony-*.ini" }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(message.contains(aside.at(0))) << message.toStdString();
    QFile kept(settings.dir().filePath(aside.at(0)));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), binary);
    kept.close();
    // Removed so that a later run does not find two files; it has to be closed first on systems
    // that lock open files.
    kept.remove();
}

// The hook changes the error mode both times, but only a confirmed dialog may act on it: after the
// first the link stays closed, after the second it opens and sends the new mode as "1#e".
TEST_F(MainWindowTest, SettingsReopenTheLinkWhenConfirmed)
{
    UsePrinterAsClient();
    int shown = 0;
    bool confirm = false;
    Hooks::SettingsDialog = [&](QWidget* owner) {
        EXPECT_EQ(owner, Window.get());
        ++shown;
        SetSetting(K::Section, K::TrybObslugiBledow, "1");
        return confirm;
    };
    Create();
    Window->actSettings->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(S::Session().IsOpen());
    confirm = true;
    Window->actSettings->trigger();
    EXPECT_TRUE(S::Session().IsOpen());
    EXPECT_EQ(S::Session().ErrorHandlingMode(), ehmQueryResults);
    EXPECT_EQ(Frames(), (QList<QByteArray> { "1#e" }));
    EXPECT_EQ(Window->StatusPanelText(0), "Połączono");
}

TEST_F(MainWindowTest, SettingsAndOperationsWaitForARunningAction)
{
    int calls = 0;
    Hooks::SettingsDialog = [&](QWidget*) {
        ++calls;
        return false;
    };
    Hooks::OperationsWindow = [&](QWidget*, TDeviceSession&, int, const QString&) {
        ++calls;
        return QString("x");
    };
    Create();
    QStringList messages;
    const auto answer = [&](QDialog& dialog) {
        messages << MessageOf(dialog);
        return int(UI::Modal::mrOk);
    };
    Dialogs.Then(answer).Then(answer);
    // Neither the expected empty result nor the "x" of the hook, so each outcome can be told
    // apart.
    QString result = "unchanged";
    Operations::Views::Busy::RunBusy([&] {
        Window->actSettings->trigger();
        result = Window->ShowOperationsWindow(0, QString());
    });
    // Neither hook was reached: the refusal comes before the window or dialog would open, and each
    // box is titled after what was refused.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(result, QString());
    EXPECT_EQ(Dialogs.Titles, (QStringList { "Ustawienia", "Sterowanie drukarką" }));
    EXPECT_EQ(messages.value(0), "Trwa komunikacja z drukarką — poczekaj na jej zakończenie.");
}

TEST_F(MainWindowTest, ClosingWaitsForARunningAction)
{
    Create();
    Window->show();
    // Starts true, so the test fails if the body does not run. A refused close must leave the
    // window visible, and the same call must succeed once the action is over.
    bool closedWhileBusy = true;
    Operations::Views::Busy::RunBusy([&] { closedWhileBusy = Window->close(); });
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Window->close());
}

TEST_F(MainWindowTest, TheOperationsWindowServesThePrintoutEditor)
{
    QList<std::pair<int, QString>> calls;
    Hooks::OperationsWindow = [&](QWidget* owner, TDeviceSession& session, int id, const QString& file) {
        EXPECT_EQ(owner, Window.get());
        EXPECT_EQ(&session, &S::Session());
        calls << std::make_pair(id, file);
        return file.isEmpty() ? QString() : QString("nowy.wnf");
    };
    namespace F = Operations::Views::Factory;
    // Operation 214 is the printout editor. The document side reaches it through a hook that takes
    // a file name and returns the new one.
    const QString editorClass = F::DedicatedViewClass(214);
    const bool editorBuilt = F::IsViewClassRegistered(editorClass);
    // The hook is there only while the editor's view is: a stand-in for it.
    if (!editorBuilt)
        F::RegisterViewClass(editorClass, [](QWidget*) { return nullptr; });
    Create();
    Window->actOperations->trigger();
    // Ends the test if the hook is missing, as calling an empty function would throw.
    ASSERT_TRUE(Documents::Base::EditNonFiscalPrintoutHook);
    EXPECT_EQ(Documents::Base::EditNonFiscalPrintoutHook("stary.wnf"), "nowy.wnf");
    EXPECT_EQ(calls, (QList<std::pair<int, QString>> { { 0, "" }, { 214, "stary.wnf" } }));
    Window.reset();
    // The hook leads back to the window, so it must be cleared when the window goes.
    EXPECT_FALSE(Documents::Base::EditNonFiscalPrintoutHook);
    if (!editorBuilt) {
        F::UnregisterViewClass(editorClass);
        Create();
        EXPECT_FALSE(Documents::Base::EditNonFiscalPrintoutHook) << "no editor, no way to it";
    }
}

TEST_F(MainWindowTest, ALogThatCannotBeCreatedIsSaidOnceAndShowLogSaysThereIsNone)
{
    // A folder below a plain file cannot be made, whoever runs the program.
    const QString blocker = LogFolder.filePath("plik");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Set before Create, because the log is opened while the window is being built.
    AppTest::SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, blocker + "/Logi");
    QString message;
    AnswerOk(message);
    Create();
    EXPECT_TRUE(Window->StatusPanelText(1).contains("Nie można utworzyć pliku logu transmisji z urządzeniem"))
        << Window->StatusPanelText(1).toStdString();
    // The box comes from the event loop after Create has returned, whereas the status text is
    // there at once.
    EXPECT_TRUE(AppTest::WaitFor([&] { return !Dialogs.Titles.isEmpty(); })) << "no box said so";
    // Leaves time for a second box, which the next check would then find.
    AppTest::WaitFor([] { return false; }, 50);
    EXPECT_EQ(Dialogs.Titles, QStringList { "Pelmar 3" }) << "one box for both channels";
    EXPECT_TRUE(message.contains(blocker)) << message.toStdString();

    QString info;
    AnswerOk(info);
    // Asking for the log must explain why there is none, and must not open anything on the
    // desktop.
    App::Session::ShowLogOrSayWhy();
    EXPECT_TRUE(info.startsWith("Log transmisji nie jest prowadzony, bo nie można było utworzyć jego pliku:"))
        << info.toStdString();
    EXPECT_TRUE(info.contains(blocker)) << info.toStdString();
    EXPECT_TRUE(Desktop.Urls.empty());
}

// A status message longer than its panel ends in "…", whole in its tool
// tip, and is cut anew whenever the window's width changes: whole where the
// panel has room for it, and never widening the window.
TEST_F(MainWindowTest, AStatusMessageTooLongForItsPanelEndsInAnEllipsis)
{
    Create();
    Window->show();
    const QString whole = QStringLiteral(
        "Nie można zapisać dziennika transmisji /home/kasia/.config/Orvanta/Pelmar3/Logi/Pelmar3 2026-1");
    S::Session().OnStatusChange(whole);
    const auto* panel = Window->findChild<TElidedLabel*>("StatusPanel1");
    ASSERT_NE(panel, nullptr);
    // The width the whole text needs in this font. It decides for each window width which outcome
    // is the right one, so the test does not depend on the fonts installed.
    const int needed = panel->fontMetrics().horizontalAdvance(whole);
    int cut = 0;
    // Starts at the default, goes down to the minimum, up to a width with more room and back, so
    // that both shrinking and growing are seen to cut the text anew.
    for (const int width : { 884, 600, 1600, 884 }) {
        SCOPED_TRACE(width);
        Window->resize(width, 561);
        QCoreApplication::processEvents();
        EXPECT_EQ(Window->width(), width) << "the message widened the window";
        // The window reports the full message even while the label shows only part of it.
        EXPECT_EQ(Window->StatusPanelText(1), whole);
        EXPECT_TRUE(Window->statusBar()->rect().contains(panel->geometry()));
        const int room = panel->contentsRect().width();
        if (needed <= room) {
            EXPECT_EQ(panel->text(), whole);
            // A tool tip is needed only for a cut text, so one left over from a narrower width
            // must be gone.
            EXPECT_EQ(panel->toolTip(), QString());
            continue;
        }
        ++cut;
        EXPECT_TRUE(panel->text().endsWith(QStringLiteral("…"))) << panel->text().toStdString();
        // Without its last character, the ellipsis, the shown text must be the beginning of the
        // message.
        EXPECT_TRUE(whole.startsWith(panel->text().chopped(1))) << panel->text().toStdString();
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), room);
        EXPECT_EQ(panel->toolTip(), whole);
    }
    // At least one width has to cut the text and at least one has to show it whole, or one of the
    // two branches above was not tested.
    EXPECT_GT(cut, 0) << "the message fitted at every width";
    EXPECT_LT(cut, 4) << "the message fitted at no width";
}

// The one test that puts a manual beside the program: every other way to the
// manual runs in it too, so that no parallel test sees that file.
TEST_F(MainWindowTest, TheManual)
{
    Create();
    struct TCase
    {
        QAction* Language;
        const char* FileName;
    };
    const TCase cases[] = {
        { Window->LanguagePolish, "Instrukcja Pelmar3.pdf" },
        { Window->LanguageEnglish, "Pelmar3 Manual.pdf" },
    };
    // The file name follows the program's language, so each language is switched on before its
    // manual is opened.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FileName);
        c.Language->trigger();
        const QString copy = Configuration::SettingsFolder() + QString::fromUtf8(c.FileName);
        // What an earlier run left there without its stamp is rendered anew.
        QFile::remove(App::Manual::StampFileName(copy));
        QFile stale(copy);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();

        Desktop.Urls.clear();
        Window->actManual->trigger();
        EXPECT_TRUE(Dialogs.Titles.isEmpty());
        ASSERT_EQ(Desktop.Urls.size(), 1u);
        EXPECT_EQ(Desktop.Urls.at(0), QUrl::fromLocalFile(copy));
        // Looks into the file itself: opening the right path would not prove that the old content
        // was replaced.
        const ManualPdf::TInfo pdf = ManualPdf::Inspect(copy);
        EXPECT_TRUE(pdf.Valid);
        EXPECT_GT(pdf.Pages, 1);

        // A manual beside the program wins and stays as it is.
        const QString beside
            = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(c.FileName);
        QFile own(beside);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("%PDF-1.4 own");
        own.close();
        // With the copy gone, its absence afterwards shows that none was rendered when a manual
        // lies beside the program.
        QFile::remove(copy);
        Desktop.Urls.clear();
        Window->actManual->trigger();
        // Removed before the assertions, so a failure cannot leave the file behind for other
        // tests.
        QFile::remove(beside);
        ASSERT_EQ(Desktop.Urls.size(), 1u);
        EXPECT_EQ(Desktop.Urls.at(0), QUrl::fromLocalFile(beside));
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    Window->LanguagePolish->trigger();

    // Nothing can be written where the copy goes: the user is told where the
    // file belongs, and nothing is opened.
    const QString blocked = Configuration::SettingsFolder() + "Instrukcja Pelmar3.pdf";
    QFile::remove(blocked);
    // A folder with the manual's name stands where the copy would go, so the file cannot be
    // created whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(blocked));
    QString message;
    AnswerOk(message);
    Desktop.Urls.clear();
    Window->actManual->trigger();
    // Cleared away before the checks, since the last part needs the copy to be written at this
    // same path.
    QDir(blocked).removeRecursively();
    EXPECT_EQ(Dialogs.Titles, QStringList { "Instrukcja" });
    EXPECT_EQ(message, "Nie znaleziono pliku instrukcji:\n" + blocked + "\n\nUmieść plik instrukcji obok programu.");
    EXPECT_TRUE(Desktop.Urls.empty());

    // No viewer takes the manual: the user hears so, with the file's path.
    Desktop.NoViewer = true;
    // Clears the title of the previous box, so the list below holds this one alone.
    Dialogs.Titles.clear();
    AnswerOk(message);
    Window->actManual->trigger();
    const QString copy = Configuration::SettingsFolder() + "Instrukcja Pelmar3.pdf";
    ASSERT_EQ(Desktop.Urls.size(), 1u);
    EXPECT_EQ(Dialogs.Titles, QStringList { "Instrukcja" });
    EXPECT_TRUE(message.contains(copy)) << message.toStdString();
    EXPECT_TRUE(message.contains("Brak programu do przeglądania plików PDF.")) << message.toStdString();
}

} // namespace
