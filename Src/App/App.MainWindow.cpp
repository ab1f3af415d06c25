/*
 * Builds the application's main window and connects its menus, tool bar, status bar and document
 * area to the one device session. A triggered action goes through a guarded slot to a handler,
 * which runs device work inside RunBusy and then refreshes the status panels and the enabled state
 * of the actions. While such work waits, the session calls AbortCheck, which keeps events flowing
 * and reads the Esc flags that the application-wide event filter sets. A one-second timer polls
 * the link between actions. Construction order matters: actions come before menus and tool bar,
 * and hooks before the steps that may call them, while the destructor saves its state before it
 * frees the session. Warnings, the automatic connection and the last receipt are queued, so they
 * run from the event loop.
 */
#include "App.MainWindow.h"

#include "About.Form.h"
#include "App.Application.h"
#include "App.Console.h"
#include "App.Desktop.h"
#include "App.ExceptionGuard.h"
#include "App.Manual.h"
#include "App.Session.h"
#include "App.Version.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Communication.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Documents.Base.h"
#include "ImageStore.h"
#include "Operations.RecordingList.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Commands.Transaction.h"
#include "Styles.SystemMenu.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.ElidedLabel.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.ScreenFit.h"
#include "UI.WindowArrangement.h"
#include "Update.Channel.h"
#include "Update.Service.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

namespace Hooks = App::WindowHooks;
namespace Guard = App::ExceptionGuard;
using Operations::Views::Busy::IsBusy;
using Operations::Views::Busy::RunBusy;

// Ends in a space because UpdateCaption puts the version text directly after the translated
// caption.
constexpr char DesignCaption[] = TRANSLATABLE("Diagnostyka drukarek fiskalnych ORVANTA. Wersja ");
using App::Application::ProgramTitle;
constexpr char ProgramIconName[] = "fiscalprintersend";
// Held as source text; the places that show it call Translate at that moment, so it follows a
// change of language.
constexpr char BusyText[] = TRANSLATABLE("Trwa komunikacja z drukarką — poczekaj na jej zakończenie.");
// Dynamic property that CreateDocumentWindow sets on the sub-window. ActiveDocument and
// DocumentWindowList go by it, so a window added to the area without it gets no save or send
// commands and is passed over by the questions closeEvent asks.
constexpr char DocumentProperty[] = "PelmarDocumentWindow";
// The size a first start gets. RestorePlacement replaces it when the settings hold a usable size.
constexpr int DesignClientWidth = 884;
constexpr int DesignClientHeight = 561;
// Besides limiting the window, these two decide whether a stored placement counts:
// RestorePlacement ignores one whose width is under 600 or whose height is under 400.
constexpr int MinimumWidth = 600;
constexpr int MinimumHeight = 400;
// Used twice and has to agree in both: the constructor asks whether the factory has a view for
// this operation before it installs the edit hook, and EditNonFiscalPrintout then opens the
// operations window at it.
constexpr int NonFiscalEditorOperationId = 214;

// Runs the action and refreshes the status afterwards, also when it raises.
template <typename TAction, typename TRefresh> void RunAndRefresh(const TAction& action, const TRefresh& refresh)
{
    // The refresh comes before the rethrow, so the status already shows the result of the failed
    // action when the error is handled further out. An exception from the refresh itself would
    // replace the one from the action.
    try {
        action();
    } catch (...) {
        refresh();
        throw;
    }
    refresh();
}

QRect DesktopRect()
{
    // The virtual geometry spans the screens of the whole desktop, which lets RestorePlacement
    // accept a position on a second monitor. Without a screen a plain 1024 by 768 rectangle stands
    // in.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// The window at the size, moved in as far as it then runs beyond the area.
void PlaceInArea(QMdiSubWindow& window, const QSize& size, const QSize& area)
{
    // Resized first, because the bounds below use the width and height the window really took.
    // With an area 800 wide, a window 500 wide at x = 400 moves to 300; one 900 wide gets an upper
    // bound of 0 and stands at the left edge, reachable through the scroll bars.
    window.resize(size);
    window.move(qBound(0, window.x(), qMax(0, area.width() - window.width())),
        qBound(0, window.y(), qMax(0, area.height() - window.height())));
}

// The least size a window of the area, or its document, can be given.
QSize LeastSize(const QWidget& widget)
{
    // The larger value counts in each direction: a hint of 300 x 200 with a set minimum of 400 x
    // 100 gives 400 x 200. A widget without a hint reports -1 x -1, which the set minimum then
    // covers.
    return widget.minimumSizeHint().expandedTo(widget.minimumSize());
}

} // namespace

// Replaceable source of port names for FillPortMenu. An empty function there gives the same menu
// as a machine without serial ports.
std::function<QStringList()> TMainWindow::SerialPortNamesHook = [] {
    QStringList names;
    Communication::GetSerialPortNames(names);
    return names;
};

TMainWindow::TMainWindow(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainWindow"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    // A window whose least size the area cannot hold where it stands stays
    // within reach.
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(FMdiArea);
    // The actions come first, since the menus and the tool bar store their pointers.
    // ConnectActions further down also needs the menus, the window area and the timer to exist.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // Created before ConnectActions, which connects its timeout, but started as the last step of
    // the constructor, so that no tick meets a half-built window.
    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName(QStringLiteral("StatusTimer"));
    StatusTimer->setInterval(1000);
    ConnectActions();

    // Screen-centred at the design size until a stored placement says otherwise.
    resize(DesignClientWidth, DesignClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half the design size is taken from the centre of the free screen area. For an area of
        // 1920 x 1040 at the origin the centre is (959, 519), and the window goes to (517, 239).
        move(area.center() - QPoint(DesignClientWidth / 2, DesignClientHeight / 2));
    }

    // A log that cannot be made is said once, where the user looks.
    App::Session::LoggerErrorReport = [this](const QString& message) {
        // The panel holds one line, so line breaks become spaces there. The message box gets the
        // text unchanged and is queued, because the window is still being built when the loggers
        // are created.
        FStatusPanels[1]->SetWholeText(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        QueueStartupTask([message] { App::Application::ShowErrorBox(message); });
    };
    // The report function has to be in place before this call, or a failure in here would have
    // nowhere to go.
    App::Session::CreateLoggers();
    // Without the editor's view "Edytuj" of the document windows stays off.
    if (Operations::Views::Factory::HasOperationView(NonFiscalEditorOperationId))
        Documents::Base::EditNonFiscalPrintoutHook
            = [this](const QString& fileName) { return EditNonFiscalPrintout(fileName); };
    // Both parts of the title must be set before UpdateCaption joins them.
    FBaseCaption = QString::fromUtf8(DesignCaption);
    FAppVersion = App::Version::ProgramVersionText();
    UpdateCaption();
    // UpdateActions leaves this action alone, so the state set here lasts: the entry stays out of
    // sight in the menus that contain it, and triggering it does nothing.
    actNewReceiptGenerator->setVisible(false);
    actNewReceiptGenerator->setEnabled(false);
    ApplyStyleAndIcons();
    actCheckUpdates->setVisible(Update::Channel::IsAvailable());
    actCheckUpdates->setEnabled(Update::Channel::IsAvailable());

    // The handler replaced here is kept for the destructor. The separate flag tells "installed
    // over an empty handler" from "not installed", so an empty one is put back as well.
    FPreviousHandler = Guard::InstallHandler([this](std::exception_ptr error) { AppException(error); });
    FHandlerInstalled = true;
    // Installed on the application and not on this window, so that Esc is noticed whichever window
    // or dialog has the focus. The resizes of the window area's viewport arrive the same way.
    qApp->installEventFilter(this);
    // The input of a run is delivered as it ends: an Esc released then was
    // meant for that run and must not stop the next one.
    Operations::Views::Busy::AddBusyListener(this, [this](bool busy) {
        if (busy)
            FEscReleased = false;
    });
    // The session reports through this window from here on. The status panels exist by now, and
    // the options applied next may already cause a report.
    InstallSessionCallbacks();

    App::Session::ApplySessionOptions();
    UpdateStatus();
    RestorePlacement();

    // Settings that cannot be read are never written over, so the user must
    // know that what is changed now will not last.
    if (const QString error = Configuration::Config().LoadError(); !error.isEmpty())
        QueueStartupTask([error] {
            TDialog::ShowWarning(QString::fromUtf8(ProgramTitle),
                Common::Format(
                    Translate("Nie można odczytać pliku ustawień: %s\r\nZmiany ustawień nie zostaną zapisane."),
                    error));
        });
    if (const QString note = Configuration::Config().SetAsideNote(); !note.isEmpty())
        QueueStartupTask([note] { TDialog::ShowWarning(QString::fromUtf8(ProgramTitle), note); });

    namespace W = Configuration::OknoGlowne;
    if (Configuration::Config().ReadBool(W::Section, W::PolaczonePrzyZamknieciu, false))
        QueueStartupTask([this] { TryAutoConnect(); });
    // Queued tasks are posted in the order written here: warnings, automatic connection, last
    // receipt and, further down, the start-up target. The target has to follow this one, since for
    // some values it closes the open windows, the receipt among them.
    QueueStartupTask([this] { OpenLastReceipt(); });

    UpdateLanguageMenu();
    Translation::UI::TranslateComponent(this);
    // The language can also change from the operations window's settings.
    FLanguageListener = UI::Language::AddLanguageListener(this, [this] {
        UpdateLanguageMenu();
        // FStatusText holds the text as it came, not its translation, so the same message can be
        // shown again in the new language.
        StatusChange(FStatusText);
        // Texts of the other language may need more room than a document
        // window has.
        for (QMdiSubWindow* window : FMdiArea->subWindowList())
            if (const QWidget* document = window->widget();
                document && !window->isMaximized() && !window->isMinimized()) {
                const QSize needed = LeastSize(*document);
                // A document that still has room keeps the size the user gave it; one that is now
                // too narrow or too low is fitted again.
                if (document->width() < needed.width() || document->height() < needed.height())
                    FitIntoArea(*window);
            }
    });
    Update::Service::StartAutomaticCheck();

    bool shot = false;
    FShotTarget = ParseShotSwitch(arguments, &shot);
    if (shot)
        QueueStartupTask([this] { RunShotTarget(); });

    StatusTimer->start();
}

TMainWindow::~TMainWindow()
{
    // Stopped first, so that no tick polls a session that is being taken down.
    StatusTimer->stop();
    if (App::Session::SessionExists()) {
        namespace W = Configuration::OknoGlowne;
        // Has to be read while the session still exists. The next start reads this value to decide
        // whether to connect by itself, and the flush in SavePlacement below writes it out
        // together with the placement.
        Configuration::Config().WriteBool(W::Section, W::PolaczonePrzyZamknieciu, App::Session::Session().IsOpen());
    }
    // An exception that leaves a destructor ends the program. A failed write of the settings is
    // therefore reported as a warning, and the rest of the teardown goes on.
    try {
        SavePlacement();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
    // Empty when ApplyStyleAndIcons found no image store and returned before it added the
    // listener.
    if (FIconSizeListener)
        ImageStore::RemoveIconSizeListener(FIconSizeListener);
    UI::Language::RemoveLanguageListener(FLanguageListener);
    if (FHandlerInstalled)
        Guard::InstallHandler(FPreviousHandler);
    qApp->removeEventFilter(this);
    // This hook, like the error report cleared at the end, holds a pointer to this window and must
    // not outlive it.
    Documents::Base::EditNonFiscalPrintoutHook = nullptr;
    // The document windows and the console hold the session: they go first.
    qDeleteAll(FMdiArea->subWindowList());
    delete FConsole;
    // The session goes before the loggers, and the error report is cleared after both, so that it
    // can still be used while they are freed.
    App::Session::FreeSession();
    App::Session::FreeLoggers();
    App::Session::LoggerErrorReport = nullptr;
}

// Makes an action owned by the window and adds it to ActionList. The image name is only stored as
// a property; ApplyStyleAndIcons reads it later, when the image store is asked for icons. A null
// hint leaves the tool tip to Qt, which then derives it from the caption.
QAction* TMainWindow::NewAction(const char* name, const char* caption, const char* hint, const char* imageName)
{
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    if (hint)
        action->setToolTip(QString::fromUtf8(hint));
    action->setProperty("ImageName", QString::fromUtf8(imageName));
    ActionList << action;
    return action;
}

void TMainWindow::CreateActions()
{
    actConnect = NewAction("actConnect", TRANSLATABLE("&Połącz"), nullptr, "fiscalprinterconnected");
    actDisconnect = NewAction("actDisconnect", TRANSLATABLE("&Rozłącz"), nullptr, "fiscalprinterdisconnected");
    actReconnect = NewAction("actReconnect", TRANSLATABLE("Połącz &ponownie"),
        TRANSLATABLE("Połącz ponownie (zamknij i otwórz połączenie)"), "fiscalprinterreconnect");
    actSettings
        = NewAction("actSettings", TRANSLATABLE("&Ustawienia..."), TRANSLATABLE("Ustawienia"), "fiscalprinteroptions");
    actOperations = NewAction("actOperations", TRANSLATABLE("&Sterowanie drukarką..."),
        TRANSLATABLE("Sterowanie drukarką"), "fiscalprintertools");
    actDailyReport = NewAction("actDailyReport", TRANSLATABLE("Raport dobowy potwierdzany przez &użytkownika"),
        TRANSLATABLE("Raport dobowy potwierdzany przez użytkownika"), "fiscalprinterreportdaily");
    actDailyReportDate = NewAction("actDailyReportDate", TRANSLATABLE("Raport dobowy potwierdzany &bieżącą datą"),
        TRANSLATABLE("Raport dobowy potwierdzany bieżącą datą"), "fiscalprinterreportdailydate");
    actDrawer = NewAction(
        "actDrawer", TRANSLATABLE("Otwórz sz&ufladę"), TRANSLATABLE("Otwórz szufladę"), "fiscalprinteropendrawer");
    actResetCash = NewAction("actResetCash", TRANSLATABLE("Wyzeruj stan gotówki w &kasie"),
        TRANSLATABLE("Wyzeruj stan gotówki w kasie"), "fiscalprinterzerocash");
    actCancelReceipt = NewAction("actCancelReceipt", TRANSLATABLE("&Anuluj transakcję"),
        TRANSLATABLE("Anuluj transakcję"), "fiscalprintercanceltransaction");
    actDiagnostics = NewAction("actDiagnostics", TRANSLATABLE("&Diagnostyka..."), nullptr, "fiscalprinterdiagnostics");
    actAbout = NewAction("actAbout", TRANSLATABLE("&O programie..."), nullptr, "fiscalprinterabout");
    actExit = NewAction("actExit", TRANSLATABLE("&Zakończ"), nullptr, "fiscalprinterexit");
    actNew = NewAction("actNew", TRANSLATABLE("Nowy dokument"), TRANSLATABLE("Nowy dokument"), "fiscalprinternew");
    actNewReceipt = NewAction(
        "actNewReceipt", TRANSLATABLE("Nowy &paragon"), TRANSLATABLE("Nowy paragon"), "fiscalprinterreceipt");
    actNewPharmReceipt = NewAction("actNewPharmReceipt", TRANSLATABLE("Nowy paragon &apteczny"),
        TRANSLATABLE("Nowy paragon apteczny"), "fiscalprinterreceiptpharmacy");
    actNewInvoice = NewAction(
        "actNewInvoice", TRANSLATABLE("Nowa &faktura"), TRANSLATABLE("Nowa faktura"), "fiscalprinterinvoice");
    actNewReceiptGenerator = NewAction("actNewReceiptGenerator", TRANSLATABLE("&Generator paragonów"),
        TRANSLATABLE("Generator paragonów"), "fiscalprinterreceiptgenerator");
    actOpen = NewAction("actOpen", TRANSLATABLE("&Otwórz..."), TRANSLATABLE("Otwórz dokument"), "fiscalprinteropen");
    actSave = NewAction("actSave", TRANSLATABLE("&Zapisz"), TRANSLATABLE("Zapisz dokument"), "fiscalprintersave");
    actSaveAs = NewAction(
        "actSaveAs", TRANSLATABLE("Zapisz &jako..."), TRANSLATABLE("Zapisz dokument jako"), "fiscalprintersave");
    actSend = NewAction(
        "actSend", TRANSLATABLE("&Wyślij do drukarki"), TRANSLATABLE("Wyślij dokument"), "fiscalprintersend");
    actSelectPort = NewAction(
        "actSelectPort", TRANSLATABLE("Wybierz &port"), TRANSLATABLE("Wybierz port"), "fiscalprinterselectport");
    actSetProtocol = NewAction("actSetProtocol", TRANSLATABLE("Ustaw protokół"), TRANSLATABLE("Ustaw protokół"),
        "fiscalprinterselectprotocol");
    actWindow = NewAction("actWindow", TRANSLATABLE("Rozmieszczenie okien"), TRANSLATABLE("Rozmieszczenie okien"),
        "fiscalprinterwindowcascade");
    actWindowCascade = NewAction(
        "actWindowCascade", TRANSLATABLE("&Kaskadowo"), TRANSLATABLE("Kaskadowo"), "fiscalprinterwindowcascade");
    actWindowTileHorizontal = NewAction("actWindowTileHorizontal", TRANSLATABLE("Sąsiadująco &poziomo"),
        TRANSLATABLE("Sąsiadująco poziomo"), "fiscalprinterwindowtilehorizontal");
    actWindowTileVertical = NewAction("actWindowTileVertical", TRANSLATABLE("Sąsiadująco pi&onowo"),
        TRANSLATABLE("Sąsiadująco pionowo"), "fiscalprinterwindowtilevertical");
    actWindowCloseAll = NewAction("actWindowCloseAll", TRANSLATABLE("Zamknij &wszystkie"),
        TRANSLATABLE("Zamknij wszystkie okna"), "fiscalprinterwindowcloseall");
    actDatabaseTest = NewAction("actDatabaseTest", TRANSLATABLE("Test &bazy danych"), TRANSLATABLE("Test bazy danych"),
        "fiscalprinterdatabasetest");
    actProtocolCompatible = NewAction("actProtocolCompatible", TRANSLATABLE("Orvanta &zgodny"),
        TRANSLATABLE("Orvanta zgodny"), "fiscalprinterprotocoloz");
    actProtocolOrvanta = NewAction("actProtocolOrvanta", "&Orvanta", "Orvanta", "fiscalprinterprotocolo");
    actProtocolXml = NewAction("actProtocolXml", "&XML", "XML", "fiscalprinterprotocolxml");
    actManual = NewAction(
        "actManual", TRANSLATABLE("&Instrukcja"), TRANSLATABLE("Instrukcja obsługi"), "fiscalprintermanual");
    actCheckUpdates = NewAction("actCheckUpdates", TRANSLATABLE("Sprawdź dostępność aktualizacji"),
        TRANSLATABLE("Sprawdź dostępność aktualizacji"), "fiscalprintersetup");
    // The values ProtocolItemClick receives and passes on to the command builders. It treats 2 as
    // XML, so the numbers here and the checks there have to stay in step.
    actProtocolCompatible->setData(0);
    actProtocolOrvanta->setData(1);
    actProtocolXml->setData(2);
}

// Menus and tool bar share the same action objects, so one setEnabled in UpdateActions changes
// both places, and one connection in ConnectActions serves them all.
void TMainWindow::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    ProgramMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("&Program")));
    ProgramMenu->addAction(actSettings);
    LanguageMenu = ProgramMenu->addMenu(QString::fromUtf8(TRANSLATABLE("Język programu")));
    // An action group is exclusive by default, so ticking one language clears the other.
    // UpdateLanguageMenu sets the ticks from the language in force.
    FLanguageGroup = new QActionGroup(this);
    LanguagePolish = LanguageMenu->addAction(QStringLiteral(TRANSLATABLE("Polski")));
    LanguageEnglish = LanguageMenu->addAction(QStringLiteral(TRANSLATABLE("Angielski")));
    for (QAction* item : { LanguagePolish, LanguageEnglish }) {
        item->setCheckable(true);
        FLanguageGroup->addAction(item);
    }
    LanguagePolish->setChecked(true);
    ProgramMenu->addSeparator();
    ProgramMenu->addAction(actExit);

    PrinterMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("&Drukarka")));
    PrinterMenu->addAction(actConnect);
    SelectPortMenu = PrinterMenu->addMenu(QStringLiteral(TRANSLATABLE("Wybierz &port")));
    PrinterMenu->addAction(actDisconnect);
    PrinterMenu->addAction(actReconnect);
    PrinterMenu->addSeparator();
    PrinterMenu->addAction(actOperations);
    PrinterMenu->addSeparator();
    PrinterMenu->addAction(actDailyReportDate);
    PrinterMenu->addAction(actDailyReport);
    PrinterMenu->addAction(actResetCash);
    PrinterMenu->addAction(actDrawer);
    PrinterMenu->addSeparator();
    SetProtocolMenu = PrinterMenu->addMenu(QString::fromUtf8(TRANSLATABLE("Ustaw protokół")));
    SetProtocolMenu->addAction(actProtocolCompatible);
    SetProtocolMenu->addAction(actProtocolOrvanta);
    SetProtocolMenu->addAction(actProtocolXml);

    DocumentsMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("Do&kumenty")));
    DocumentsMenu->addAction(actNewReceipt);
    DocumentsMenu->addAction(actNewPharmReceipt);
    DocumentsMenu->addAction(actNewInvoice);
    DocumentsMenu->addAction(actNewReceiptGenerator);
    DocumentsMenu->addSeparator();
    DocumentsMenu->addAction(actOpen);
    DocumentsMenu->addAction(actSave);
    DocumentsMenu->addAction(actSaveAs);
    DocumentsMenu->addSeparator();
    DocumentsMenu->addAction(actSend);
    DocumentsMenu->addAction(actCancelReceipt);

    ViewMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("&Widok")));
    connect(ViewMenu, &QMenu::aboutToShow, this, [this] { FillViewMenu(); });

    WindowsMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("&Okno")));
    // The first four entries are fixed. The handler of aboutToShow in ConnectActions removes
    // everything from index 4 on and appends the open windows anew, so another fixed entry here
    // needs the 4 there raised as well.
    WindowsMenu->addAction(actWindowCascade);
    WindowsMenu->addAction(actWindowTileHorizontal);
    WindowsMenu->addAction(actWindowTileVertical);
    WindowsMenu->addAction(actWindowCloseAll);

    ToolsMenu = bar->addMenu(QString::fromUtf8(TRANSLATABLE("&Narzędzia")));
    ToolsMenu->addAction(actDiagnostics);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(actDatabaseTest);

    HelpMenu = bar->addMenu(QStringLiteral(TRANSLATABLE("Po&moc")));
    HelpMenu->addAction(actManual);
    HelpMenu->addAction(actCheckUpdates);
    HelpMenu->addSeparator();
    HelpMenu->addAction(actAbout);

    // Pop-up menus for tool bar buttons. They are members because popup() returns while the menu
    // is still open, and they stay empty until the handler that shows them fills them.
    PortMenu = new QMenu(this);
    PortMenu->setObjectName(QStringLiteral("PortMenu"));
    ProtocolMenu = new QMenu(this);
    ProtocolMenu->setObjectName(QStringLiteral("ProtocolMenu"));
    WindowMenu = new QMenu(this);
    WindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    NewMenu = new QMenu(this);
    NewMenu->setObjectName(QStringLiteral("NewMenu"));
}

void TMainWindow::CreateToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    const QList<QList<QAction*>> groups {
        { actNew, actOpen, actSave, actSend },
        { actCancelReceipt },
        { actSettings },
        { actConnect, actSelectPort, actDisconnect, actReconnect },
        { actOperations },
        { actDailyReportDate, actDailyReport, actResetCash, actDrawer },
        { actSetProtocol },
        { actWindow },
    };
    // The separator goes in front of a group, except the first: eight groups give seven separators
    // and none at either end.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i > 0)
            ToolBar->addSeparator();
        for (QAction* action : groups.at(i))
            ToolBar->addAction(action);
    }
}

void TMainWindow::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 2; ++i) {
        // A message longer than its panel ends in "…", whole in its tool tip.
        FStatusPanels[i] = new TElidedLabel(bar);
        FStatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    // Panel 0 shows the state of the link and has a fixed width, so that a change of state does
    // not shift the other one. Panel 1 shows the session's messages and takes the remaining room,
    // up to 700 pixels.
    FStatusPanels[0]->setFixedWidth(220);
    FStatusPanels[1]->setMaximumWidth(700);
    bar->addWidget(FStatusPanels[0]);
    bar->addWidget(FStatusPanels[1], 1);
}

void TMainWindow::ConnectActions()
{
    // Connects an action to a member function without arguments. The handlers go through
    // Guard::Slot because Qt does not support an exception travelling out of a slot through its
    // signal delivery.
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, Guard::Slot([this, handler] { (this->*handler)(); }));
    };
    on(actConnect, &TMainWindow::Connect);
    on(actDisconnect, &TMainWindow::Disconnect);
    on(actReconnect, &TMainWindow::Reconnect);
    on(actSettings, &TMainWindow::ShowSettings);
    on(actDailyReport, &TMainWindow::DailyReport);
    on(actDailyReportDate, &TMainWindow::DailyReportDate);
    on(actDrawer, &TMainWindow::OpenDrawer);
    on(actResetCash, &TMainWindow::ResetCash);
    on(actCancelReceipt, &TMainWindow::CancelReceipt);
    on(actDiagnostics, &TMainWindow::ShowDiagnostics);
    on(actOpen, &TMainWindow::OpenDocument);
    on(actWindowCloseAll, &TMainWindow::CloseAllWindows);
    on(actManual, &TMainWindow::OpenManual);
    on(actNew, &TMainWindow::ShowNewMenu);
    on(actWindow, &TMainWindow::ShowWindowMenu);
    on(actSetProtocol, &TMainWindow::ShowProtocolMenu);

    connect(actOperations, &QAction::triggered, this, Guard::Slot([this] { ShowOperationsWindow(0, QString()); }));
    connect(actAbout, &QAction::triggered, this, Guard::Slot([] { About::Form::ShowAbout(); }));
    connect(actExit, &QAction::triggered, this, Guard::Slot([this] { close(); }));
    connect(actSelectPort, &QAction::triggered, this, Guard::Slot([this] {
        // Filled at each press, so that a port plugged in since the last time is listed.
        FillPortMenu(PortMenu);
        PopupUnder(actSelectPort, PortMenu);
    }));

    const std::pair<QAction*, Hooks::TDocumentKind> documents[] = {
        { actNewReceipt, Hooks::dkReceipt },
        { actNewPharmReceipt, Hooks::dkPharmacyReceipt },
        { actNewInvoice, Hooks::dkInvoice },
        { actNewReceiptGenerator, Hooks::dkReceiptGenerator },
    };
    // The capture "kind = kind" copies the value into the slot. The array it comes from ends with
    // this method, while the slot lives as long as the window.
    for (const auto& [action, kind] : documents)
        connect(action, &QAction::triggered, this, Guard::Slot([this, kind = kind] { NewDocument(kind); }));

    connect(actSave, &QAction::triggered, this, Guard::Slot([this] {
        DocumentCommand(&IDocumentWindow::DocSave, TRANSLATABLE("Brak aktywnego dokumentu do zapisania."));
    }));
    connect(actSaveAs, &QAction::triggered, this, Guard::Slot([this] {
        DocumentCommand(&IDocumentWindow::DocSaveAs, TRANSLATABLE("Brak aktywnego dokumentu do zapisania."));
    }));
    connect(actSend, &QAction::triggered, this, Guard::Slot([this] {
        DocumentCommand(&IDocumentWindow::DocSend, TRANSLATABLE("Brak aktywnego dokumentu do wysłania."));
    }));
    connect(actDatabaseTest, &QAction::triggered, this, Guard::Slot([this] {
        DocumentCommand(&IDocumentWindow::DocDatabaseTest, TRANSLATABLE("Otwórz najpierw dokument z tabelą towarów."));
    }));

    for (QAction* action : { actProtocolCompatible, actProtocolOrvanta, actProtocolXml })
        connect(action, &QAction::triggered, this,
            Guard::Slot([this, action] { ProtocolItemClick(action->data().toInt()); }));

    connect(actWindowCascade, &QAction::triggered, this, Guard::Slot([this] { CascadeWindows(); }));
    connect(actWindowTileHorizontal, &QAction::triggered, this, Guard::Slot([this] { TileWindows(Qt::Horizontal); }));
    connect(actWindowTileVertical, &QAction::triggered, this, Guard::Slot([this] { TileWindows(Qt::Vertical); }));

    connect(
        LanguagePolish, &QAction::triggered, this, Guard::Slot([this] { SetLanguage(Translation::LanguagePolish); }));
    connect(
        LanguageEnglish, &QAction::triggered, this, Guard::Slot([this] { SetLanguage(Translation::LanguageEnglish); }));

    // The ports and the state of the link may have changed since the menu was last open, so both
    // are read again before it shows.
    connect(PrinterMenu, &QMenu::aboutToShow, this, Guard::Slot([this] {
        FillPortMenu(SelectPortMenu);
        UpdateStatus();
    }));
    connect(WindowsMenu, &QMenu::aboutToShow, this, Guard::Slot([this] {
        const QList<QAction*> items = WindowsMenu->actions();
        // Starts after the four fixed entries. The separator and the window entries were created
        // by the menu and have it as their parent, so they are deleted; an action owned by the
        // main window would only be taken out of the menu.
        for (qsizetype i = 4; i < items.size(); ++i) {
            WindowsMenu->removeAction(items.at(i));
            if (items.at(i)->parent() == WindowsMenu)
                delete items.at(i);
        }
        AddWindowList(WindowsMenu);
    }));
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, Guard::Slot([this] { UpdateActions(); }));
    connect(StatusTimer, &QTimer::timeout, this, Guard::Slot([this] {
        // A tick that finds a device action running only refreshes the view.
        if (!IsBusy()) {
            // AbortCheck processes events during a device action, so this tick can arrive in the
            // middle of one; polling then would use the session while the action is using it. A
            // poll that still has a mode to apply runs as a busy action itself, which holds off
            // closing and the settings for its duration.
            if (App::Session::ModeApplicationPending())
                RunBusy([] { App::Session::PollConnection(); });
            else
                App::Session::PollConnection();
        }
        UpdateStatus();
    }));
}

// The style submenu is the one of the window's context menu; a change of
// style builds it anew, so it is taken again each time.
void TMainWindow::FillViewMenu()
{
    // Clearing deletes the actions the menu owns. The submenu belongs to FStylesMenu, so it
    // survives and can be added again.
    ViewMenu->clear();
    if (FStylesMenu && FStylesMenu->StylesMenu())
        ViewMenu->addMenu(FStylesMenu->StylesMenu());
}

void TMainWindow::ApplyStyleAndIcons()
{
    TConfiguration& config = Configuration::Config();
    namespace S = Configuration::Wyglad;
    // The style is applied before the menu object is made. Later choices come through
    // OnStyleChanged, which stores the name that the next start reads here.
    Styles::SystemMenu::ApplyStyle(config.ReadString(S::Section, S::Styl, QString::fromUtf8(S::DefaultStyl)));
    FStylesMenu = new TVclStylesSystemMenu(this);
    FStylesMenu->OnStyleChanged = [](TVclStylesSystemMenu*) {
        Configuration::Config().WriteString(S::Section, S::Styl, Styles::SystemMenu::ActiveStyleName());
    };
    FillViewMenu();

    TImageStore* store = ImageStore::Store();
    if (!store)
        return;
    // Every message box has the same buttons from the start, not only once
    // the operations window has been opened.
    Operations::RecordingList::UseRecorderDialogImages();
    // Icon style and size are taken from the settings before the first icon is assigned, so the
    // actions start out with the images the user chose.
    store->ApplyIconStyle(config.ReadBool(S::Section, S::IkonyUproszczone, false));
    store->ApplyIconSize(config.ReadBool(S::Section, S::IkonyMale, false));
    // Goes through ActionList, so an action made with NewAction gets its icon without being named
    // here. The submenu titles and the language entries below were not made that way and are given
    // theirs one by one.
    for (QAction* action : ActionList)
        store->ToolbarImages().AssignIcon(action, action->property("ImageName").toString());
    store->MenuImages().AssignIcon(LanguageMenu->menuAction(), QStringLiteral("fiscalprinterlanguage"));
    store->MenuImages().AssignIcon(LanguagePolish, QStringLiteral("fiscalprinterpolish"));
    store->MenuImages().AssignIcon(LanguageEnglish, QStringLiteral("fiscalprinterenglish"));
    store->MenuImages().AssignIcon(SelectPortMenu->menuAction(), QStringLiteral("fiscalprinterselectport"));
    store->MenuImages().AssignIcon(SetProtocolMenu->menuAction(), QStringLiteral("fiscalprinterselectprotocol"));
    SetToolBarButtonSize();
    FIconSizeListener = ImageStore::AddIconSizeListener([this] { SetToolBarButtonSize(); });
    // The printer stands for the program in every window's title bar and the
    // task bar, in place of the toolkit's default.
    QApplication::setWindowIcon(store->ToolbarImages().Icon(QLatin1String(ProgramIconName)));
}

void TMainWindow::SetToolBarButtonSize()
{
    TImageStore* store = ImageStore::Store();
    if (!store)
        return;
    const QSize icon = store->ToolbarImages().Size();
    ToolBar->setIconSize(icon);
    // Six pixels are added in each direction: an icon of 16 x 16 gives a button of 22 x 22, one of
    // 32 x 32 a button of 38 x 38. Separators are widgets of the bar too and keep their own size.
    const QSize button = icon + QSize(6, 6);
    for (QAction* action : ToolBar->actions())
        if (QWidget* widget = ToolBar->widgetForAction(action); widget && !action->isSeparator())
            widget->setFixedSize(button);
}

void TMainWindow::InstallSessionCallbacks()
{
    TDeviceSession& session = App::Session::Session();
    // The three ways a running session reaches the user: a yes-or-no question about the link, the
    // regular check whether to stop, and the text for the second status panel.
    session.OnConnectionProblem = [this](const QString& question) { return ConnectionProblem(question); };
    session.OnAbortCheck = [this] { return AbortCheck(); };
    session.OnStatusChange = [this](const QString& text) { StatusChange(text); };
}

void TMainWindow::QueueStartupTask(std::function<void()> task)
{
    // A queued call runs from the event loop, after the constructor has returned. With the window
    // as its context it is dropped if the window is destroyed first. Guard::Run stands between the
    // task and the event loop for the exceptions it raises.
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { Guard::Run(task); }, Qt::QueuedConnection);
}

// Finds the first argument that starts with "-shot" or "/shot" in any letter case and returns what
// follows, less one colon. "-shot:faktura" gives "faktura", "/SHOT" gives an empty text with found
// set to true, and "--shot" does not match because its characters 1 to 4 are "-sho". The length
// check comes first, so an empty argument is never indexed.
QString TMainWindow::ParseShotSwitch(const QStringList& arguments, bool* found)
{
    if (found)
        *found = false;
    for (const QString& argument : arguments) {
        if (argument.size() < 5 || (argument.at(0) != QLatin1Char('-') && argument.at(0) != QLatin1Char('/')))
            continue;
        if (argument.mid(1, 4).compare(QLatin1String("shot"), Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            *found = true;
        QString value = argument.mid(5);
        if (value.startsWith(QLatin1Char(':')))
            value.remove(0, 1);
        return value;
    }
    return {};
}

void TMainWindow::RunCheckedCommand(const QByteArray& command)
{
    // The command is captured by reference, which is enough because RunBusy has run the action by
    // the time it returns; DailyReportDate depends on the same.
    RunBusy([&] { App::Session::Session().ExecuteChecked(command, true); });
}

// Derives the tool tips, the first status panel and the enabled actions from the session as it is
// now. It keeps no state of its own, so calling it more often than needed does no harm; the timer
// does so every second.
void TMainWindow::UpdateStatus()
{
    TDeviceSession& session = App::Session::Session();
    const bool open = session.IsOpen();
    const bool connected = session.IsConnected();
    const bool server = App::Session::IsServerRole();
    const int port = App::Session::ServerPort();
    if (server) {
        actConnect->setToolTip(Common::Format(Translate("Nasłuchiwanie na porcie (%d)"), port));
        actDisconnect->setToolTip(Common::Format(Translate("Zakończ nasłuch (port %d)"), port));
    } else {
        const QString portText = App::Session::PortText();
        // The brackets appear only when there is a port to name: "Połącz (COM3)" with one, plain
        // "Połącz" without.
        const QString suffix = portText.isEmpty() ? QString() : QStringLiteral(" (") + portText + QLatin1Char(')');
        actConnect->setToolTip(Translate("Połącz") + suffix);
        actDisconnect->setToolTip(Translate("Rozłącz") + suffix);
    }
    // The submenu is not among the actions UpdateActions handles, so its entry is switched here.
    SetProtocolMenu->menuAction()->setEnabled(open);

    QString state;
    // Open and connected are separate: a listening link is open before anyone has connected to it.
    // The answer of the device matters once both are true.
    if (!open)
        state = Translate("Brak połączenia");
    else if (!connected)
        state = Common::Format(Translate("Nasłuchiwanie na porcie %d"), port);
    else {
        switch (session.DeviceResponse()) {
        case drSilent:
            state = Translate("Urządzenie nie odpowiada");
            break;
        case drAnswering:
            state = Translate("Połączono");
            break;
        case drUnknown:
            // Whether the device answers is not known yet. In the server role somebody has
            // connected to the port, so the panel says connected; otherwise it says no more than
            // that the link is open.
            state = server ? Translate("Połączono") : Translate("Łącze otwarte");
            break;
        }
        // Anyone may connect to a listening link: the user sees who did.
        if (const QString peer = session.Communication().PeerAddress(); server && !peer.isEmpty())
            state += QStringLiteral(" (") + peer + QLatin1Char(')');
    }
    FStatusPanels[0]->SetWholeText(state);
    UpdateActions();
}

// Sets the actions by three independent conditions: an open link for the printer commands, a
// registered window factory for new documents, and an active document for saving, sending and the
// database test. Runs after each status refresh and when another sub-window becomes active.
void TMainWindow::UpdateActions()
{
    // Existence is asked first, so that a session that is gone counts as a closed link.
    const bool open = App::Session::SessionExists() && App::Session::Session().IsOpen();
    for (QAction* action : { actDisconnect, actReconnect, actDailyReport, actDailyReportDate, actDrawer, actResetCash,
             actCancelReceipt, actSetProtocol })
        action->setEnabled(open);
    actConnect->setEnabled(!open);

    const bool documents = Hooks::DocumentWindows.Registered();
    for (QAction* action : { actNew, actNewReceipt, actNewPharmReceipt, actNewInvoice, actOpen })
        action->setEnabled(documents);
    const bool withDocument = documents && ActiveDocument();
    for (QAction* action : { actSave, actSaveAs, actSend, actDatabaseTest })
        action->setEnabled(withDocument);
    // An empty hook means that no such window was registered, and its action is then disabled.
    actSettings->setEnabled(bool(Hooks::SettingsDialog));
    actOperations->setEnabled(bool(Hooks::OperationsWindow));
}

TMainForm* TMainWindow::Console() const
{
    return FConsole;
}

QString TMainWindow::StatusPanelText(int index) const
{
    // An index outside the panels gives an empty text. The whole text is returned, also when the
    // label shows it shortened.
    return index >= 0 && index < int(FStatusPanels.size()) ? FStatusPanels[index]->WholeText() : QString();
}

void TMainWindow::Connect()
{
    // The refresh stands outside RunBusy, so it shows the outcome after the action is over, and it
    // also runs when opening fails.
    RunAndRefresh([] { RunBusy([] { App::Session::OpenSession(); }); }, [this] { UpdateStatus(); });
}

void TMainWindow::Disconnect()
{
    RunAndRefresh([] { RunBusy([] { App::Session::Session().Close(); }); }, [this] { UpdateStatus(); });
}

void TMainWindow::Reconnect()
{
    // Opening closes the link first.
    RunAndRefresh([] { RunBusy([] { App::Session::OpenSession(); }); }, [this] { UpdateStatus(); });
}

void TMainWindow::ShowSettings()
{
    // The device action may be waiting inside AbortCheck, which lets clicks through. New options
    // and a reopened link must not reach it halfway, so the request is refused with a message.
    if (IsBusy()) {
        TDialog::ShowInfo(Translate("Ustawienia"), Translate(BusyText));
        return;
    }
    if (!Hooks::SettingsDialog || !Hooks::SettingsDialog(this))
        return;
    // Order matters: the accepted options go to the session first, then the loggers follow them,
    // and the link is opened last so that it uses both. Accepting the dialog therefore connects
    // even when the link was closed before.
    App::Session::ApplySessionOptions();
    App::Session::RefreshLoggers();
    RunAndRefresh([] { RunBusy([] { App::Session::OpenSession(); }); }, [this] { UpdateStatus(); });
}

// Returns what the operations window hands back. The result is empty when a device action is
// running or when no window is registered. The tool bar calls it with operation 0 and no file, the
// edit hook with the printout's operation and file name.
QString TMainWindow::ShowOperationsWindow(int operationId, const QString& fileName)
{
    if (IsBusy()) {
        TDialog::ShowInfo(Translate("Sterowanie drukarką"), Translate(BusyText));
        return {};
    }
    if (!Hooks::OperationsWindow)
        return {};
    return Hooks::OperationsWindow(this, App::Session::Session(), operationId, fileName);
}

QString TMainWindow::EditNonFiscalPrintout(const QString& fileName)
{
    return ShowOperationsWindow(NonFiscalEditorOperationId, fileName);
}

void TMainWindow::DailyReport()
{
    const TDeviceSession& session = App::Session::Session();
    // Asks for the report that the user confirms, with 0 in the place of the date; DailyReportDate
    // passes false and the printer's clock instead.
    RunCheckedCommand(Protocol::Commands::Reports::BuildDailyReportCommand(true, 0, session.IgnoredParameter(),
        session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage(), true));
}

void TMainWindow::DailyReportDate()
{
    // Refused because another action runs: the clock was never asked.
    if (IsBusy()) {
        TDialog::ShowWarning(QString::fromUtf8(ProgramTitle), Translate(BusyText));
        return;
    }
    // Tells a clock that could not be read from a report that was sent. The warning waits until
    // the busy action has ended; an exception from the report leaves the method before it and is
    // handled like other errors.
    bool clockRead = false;
    RunBusy([&] {
        TDeviceSession& session = App::Session::Session();
        TDateTime now = 0;
        // The date comes from the printer and not from this computer, since the printer is the one
        // to confirm it. Without it no report is sent.
        if (!session.ReadDeviceClock(now))
            return;
        clockRead = true;
        session.ExecuteChecked(
            Protocol::Commands::Reports::BuildDailyReportCommand(false, now, session.IgnoredParameter(),
                session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage(), true),
            true);
    });
    if (!clockRead)
        TDialog::ShowWarning(QString::fromUtf8(ProgramTitle), Translate("Nie udało się odczytać zegara drukarki."));
}

void TMainWindow::OpenDrawer()
{
    RunCheckedCommand(Protocol::Commands::Control::BuildOpenDrawerCommand());
}

void TMainWindow::ResetCash()
{
    RunBusy([] { App::Session::Session().ResetCash(); });
}

void TMainWindow::CancelReceipt()
{
    const TDeviceSession& session = App::Session::Session();
    RunCheckedCommand(Protocol::Commands::Transaction::BuildCancelTransactionCommand(false, 0, false, QString(),
        session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage()));
}

void TMainWindow::ShowDiagnostics()
{
    // Made at the first call; while it exists, later calls bring it to the front instead of
    // opening a second one.
    if (!FConsole) {
        FConsole = new TMainForm(this);
        FConsole->setAttribute(Qt::WA_DeleteOnClose);
    }
    FConsole->show();
    FConsole->raise();
    FConsole->activateWindow();
}

void TMainWindow::ProtocolItemClick(int value)
{
    // The program itself speaks the other protocol, so after a switch to XML it can no longer
    // reach the printer. The user has to agree first, and a refusal sends nothing.
    if (value == 2
        && !TDialog::Confirmed(Translate("Przełączenie na protokół XML spowoduje utratę łączności programu z "
                                         "drukarką (program używa protokołu Orvanta). Kontynuować?"),
            true))
        return;
    RunBusy([value] {
        TDeviceSession& session = App::Session::Session();
        // A printer that speaks XML at the moment takes only this form.
        if (value != 2)
            session.SendRaw(Protocol::Commands::Control::BuildSetProtocolXmlPacket(value));
        // Values 0 and 1 go out twice, first in the XML form and then as an ordinary packet, so a
        // printer in either mode gets one it can read. Value 2 is sent just as the ordinary
        // packet.
        session.SendPacket(Protocol::Commands::Control::BuildSetProtocolCommand(value), true);
    });
}

void TMainWindow::PopupUnder(QAction* action, QMenu* menu)
{
    QWidget* button = ToolBar->widgetForAction(action);
    // The menu opens at the lower left corner of its button. A button that is not visible, for
    // instance when the bar is too narrow for it, has no useful position, and the mouse position
    // is used.
    const QPoint at = button && button->isVisible() ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    menu->popup(at);
}

void TMainWindow::ShowProtocolMenu()
{
    // The actions belong to the main window, so clearing takes them out of the menu without
    // deleting them, and the same objects are added again.
    ProtocolMenu->clear();
    ProtocolMenu->addAction(actProtocolCompatible);
    ProtocolMenu->addAction(actProtocolOrvanta);
    ProtocolMenu->addAction(actProtocolXml);
    PopupUnder(actSetProtocol, ProtocolMenu);
}

void TMainWindow::ShowNewMenu()
{
    NewMenu->clear();
    NewMenu->addAction(actNewReceipt);
    NewMenu->addAction(actNewPharmReceipt);
    NewMenu->addAction(actNewInvoice);
    NewMenu->addAction(actNewReceiptGenerator);
    PopupUnder(actNew, NewMenu);
}

void TMainWindow::ShowWindowMenu()
{
    NewMenu->hide();
    // Drops the window entries of the previous opening, which the menu owns; the four shared
    // actions survive and are added again.
    WindowMenu->clear();
    for (QAction* action : { actWindowCascade, actWindowTileHorizontal, actWindowTileVertical, actWindowCloseAll })
        WindowMenu->addAction(action);
    AddWindowList(WindowMenu);
    PopupUnder(actWindow, WindowMenu);
}

// Fills either port menu, the one in the printer menu or the one under the tool bar button, from
// scratch.
void TMainWindow::FillPortMenu(QMenu* target)
{
    target->clear();
    // QMenu::clear removes the actions but not the group made for them below, so the groups of
    // earlier fillings are deleted here and do not pile up.
    qDeleteAll(target->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    const QString current = App::Session::CurrentSerialPortName();
    const QStringList names = SerialPortNamesHook ? SerialPortNamesHook() : QStringList();
    if (names.isEmpty()) {
        // A disabled line instead of an empty menu, so that the user sees why there is nothing to
        // choose.
        target->addAction(Translate("(brak portów COM)"))->setEnabled(false);
        return;
    }
    auto* group = new QActionGroup(target);
    for (const QString& name : names) {
        // Doubled so that the name shows as it is, without an accelerator.
        QAction* item = target->addAction(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setCheckable(true);
        // Letter case is ignored, so "com3" from the settings still ticks "COM3".
        item->setChecked(name.compare(current, Qt::CaseInsensitive) == 0);
        item->setData(name);
        group->addAction(item);
        // Captures the name itself and not the text of the entry, in which "&" has been doubled.
        connect(item, &QAction::triggered, this, Guard::Slot([this, name] {
            RunAndRefresh([&] { RunBusy([&] { App::Session::SelectSerialPort(name); }); }, [this] { UpdateStatus(); });
        }));
    }
}

void TMainWindow::AddWindowList(QMenu* target)
{
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    target->addSeparator();
    QMdiSubWindow* active = FMdiArea->currentSubWindow();
    auto* group = new QActionGroup(target);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QAction* item = target->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(windows.at(i)->windowTitle()));
        item->setCheckable(true);
        item->setChecked(windows.at(i) == active);
        item->setData(int(i));
        group->addAction(item);
        // Keeps the position and not the window pointer, as the window may have been closed before
        // the entry is chosen. The list is read again at that moment, and a position beyond its
        // end does nothing.
        connect(item, &QAction::triggered, this, Guard::Slot([this, index = int(i)] {
            const QList<QMdiSubWindow*> current = FMdiArea->subWindowList();
            if (index < 0 || index >= current.size())
                return;
            QMdiSubWindow* window = current.at(index);
            // Restored first, since activating alone would leave it as an icon.
            if (window->isMinimized())
                window->showNormal();
            FMdiArea->setActiveSubWindow(window);
            window->raise();
        }));
    }
}

// Creates the document through the registered factory and puts it into the area. Returns null when
// no factory is registered or when it makes nothing; callers pass the result to qobject_cast,
// which accepts null.
QWidget* TMainWindow::CreateDocumentWindow(Hooks::TDocumentKind kind)
{
    if (!Hooks::DocumentWindows.Registered())
        return nullptr;
    QWidget* document = Hooks::DocumentWindows.Create(kind, this, App::Session::Session());
    if (!document)
        return nullptr;
    QMdiSubWindow* window = FMdiArea->addSubWindow(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Marked before the window is shown and activated, because activation runs UpdateActions,
    // which looks for this mark to enable saving and sending.
    window->setProperty(DocumentProperty, true);
    document->show();
    FitIntoArea(*window);
    FMdiArea->setActiveSubWindow(window);
    UpdateActions();
    return document;
}

// A new document window opens inside the window area at a size that shows
// all its rows; where the area is too small for that, the main window grows
// as far as its screen allows.
void TMainWindow::FitIntoArea(QMdiSubWindow& window)
{
    const QWidget* document = window.widget();
    // The least size of the document plus the sub-window's own frame and title bar: a document of
    // 700 x 450 in a frame that adds 10 x 35 needs 710 x 485.
    const QSize needed = LeastSize(*document) + (window.size() - document->size());
    // Pending layout changes are carried out first, or the area would still report its former
    // size. The same is needed again after the main window has been resized below.
    if (layout())
        layout()->activate();
    QSize area = AreaSize();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // A maximised, full-screen or minimised main window keeps its size; the document then has to
    // do with the area there is.
    const bool resizable = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    if (screen && resizable && (needed.width() > area.width() || needed.height() > area.height())) {
        const QRect available = screen->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        // Grows by just what is missing. With 710 x 485 needed and an area of 700 x 400, a window
        // of 884 x 561 becomes 894 x 646. Where the area has room to spare the difference is
        // negative and counts as 0, so the window does not shrink for it. The screen, less the
        // window frame, is the limit.
        resize((size() + (needed - area).expandedTo(QSize(0, 0))).boundedTo(available.size() - frame));
        const QSize outer = size() + frame;
        // Moves the window back in where growing took it past the edge. The 1 is added because
        // QRect::right() and bottom() name the last pixel inside the rectangle.
        move(qBound(available.left(), x(), qMax(available.left(), available.right() + 1 - outer.width())),
            qBound(available.top(), y(), qMax(available.top(), available.bottom() + 1 - outer.height())));
        if (layout())
            layout()->activate();
        area = AreaSize();
    }
    // The area may have cut the window's own size already.
    const QSize preferred = window.size().expandedTo(window.sizeHint());
    // The preferred size is cut to the area but not below what is needed. Preferred 900 x 600 in
    // an area of 850 x 500 gives 850 x 500; in an area only 400 high, a needed height of 485 wins
    // and the scroll bars appear.
    const QSize size = preferred.boundedTo(area).expandedTo(needed);
    PlaceInArea(window, size, area);
    // The window that opens at start may meet an area the window manager
    // has yet to give its size: it grows with the area until it has its own
    // size or the user gives it one.
    if (size != preferred.expandedTo(needed))
        FGrowingWindows.push_back({ &window, preferred.expandedTo(needed), needed, size });
}

// Runs at each resize of the viewport while windows are waiting to grow. With a preferred size of
// 900 x 600 and a given one of 850 x 500, an area of 1000 x 550 gives 900 x 550 and the entry
// stays; at 1000 x 700 the window reaches 900 x 600 and the entry is dropped.
void TMainWindow::GrowWindowsWithArea()
{
    const QSize area = AreaSize();
    std::erase_if(FGrowingWindows, [&](TGrowingWindow& growing) {
        QMdiSubWindow* window = growing.Window;
        // A size other than the one given last means that something else, such as the user, has
        // resized the window. It is then left alone for good, as is one that is gone, maximised or
        // minimised.
        if (!window || window->size() != growing.Given || window->isMaximized() || window->isMinimized())
            return true;
        const QSize size = growing.Preferred.boundedTo(area).expandedTo(growing.Needed);
        if (size != window->size())
            PlaceInArea(*window, size, area);
        // Read back from the window, which may have taken another size than asked for. Storing the
        // requested size would make the next pass mistake the difference for a change by the user.
        growing.Given = window->size();
        return growing.Given == growing.Preferred;
    });
}

QSize TMainWindow::AreaSize() const
{
    // The contents rectangle includes the room of the scroll bars, so the result does not depend
    // on whether they are showing at the moment; the viewport's size would.
    return FMdiArea->contentsRect().size();
}

QMdiSubWindow* TMainWindow::SubWindowOf(QWidget* document) const
{
    for (QMdiSubWindow* window : FMdiArea->subWindowList())
        if (window->widget() == document)
            return window;
    return nullptr;
}

QList<QWidget*> TMainWindow::DocumentWindowList() const
{
    QList<QWidget*> result;
    for (QMdiSubWindow* window : FMdiArea->subWindowList())
        if (window->property(DocumentProperty).toBool() && window->widget())
            result << window->widget();
    return result;
}

QWidget* TMainWindow::ActiveDocument() const
{
    // The current sub-window and not the active one: Qt still names it while another application
    // has the focus, so the document commands stay enabled then.
    QMdiSubWindow* window = FMdiArea->currentSubWindow();
    return window && window->property(DocumentProperty).toBool() ? window->widget() : nullptr;
}

void TMainWindow::NewDocument(Hooks::TDocumentKind kind)
{
    CreateDocumentWindow(kind);
}

void TMainWindow::OpenDocument()
{
    if (!Hooks::DocumentWindows.Registered())
        return;
    QString fileName;
    int typeIndex = FOpenFilterIndex;
    if (!UI::FileDialogs::SelectOpenFileTyped(Translate("Pliki paragonów (*.par)|*.par|Pliki paragonów aptecznych "
                                                        "(*.apt)|*.apt|Pliki faktur (*.fv)|*.fv|Wszystkie pliki "
                                                        "(*.*)|*.*"),
            fileName, typeIndex, QString(), QString(), QString()))
        return;
    // Remembered only after a file was chosen, so a cancelled dialog does not change the filter
    // the next one starts with.
    FOpenFilterIndex = typeIndex;
    // The part after the last dot, in lower case: "A.B.PAR" gives ".par". A name without an
    // extension gives "." and ends in the message below.
    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    Hooks::TDocumentKind kind;
    if (extension == QLatin1String(".par"))
        kind = Hooks::dkReceipt;
    else if (extension == QLatin1String(".apt"))
        kind = Hooks::dkPharmacyReceipt;
    else if (extension == QLatin1String(".fv"))
        kind = Hooks::dkInvoice;
    else {
        TDialog::ShowInfo(Translate("Otwórz"),
            Translate("Okno dokumentu dla plików „") + extension + Translate("\" nie jest jeszcze dostępne."));
        return;
    }
    QWidget* document = CreateDocumentWindow(kind);
    if (auto* window = qobject_cast<IDocumentWindow*>(document)) {
        // A file that cannot be read leaves no empty window behind.
        try {
            window->DocOpenFile(fileName);
        } catch (...) {
            // Deleting the sub-window takes the document inside it along, without the close event
            // that might ask about changes.
            if (QMdiSubWindow* sub = SubWindowOf(document))
                delete sub;
            UpdateActions();
            // Passed on so that the user still learns why the file could not be opened.
            throw;
        }
    }
}

// Calls one method of the active document. The text for the case without a document arrives as
// source text and is translated here; it is also shown when the active window does not implement
// the interface.
void TMainWindow::DocumentCommand(void (IDocumentWindow::*command)(), const char* noDocumentText)
{
    auto* document = qobject_cast<IDocumentWindow*>(ActiveDocument());
    if (!document) {
        TDialog::ShowInfo(QString::fromUtf8(ProgramTitle), Translate(QString::fromUtf8(noDocumentText)));
        return;
    }
    (document->*command)();
}

void TMainWindow::CloseAllWindows()
{
    // Works on a copy of the list, from the end, because closed windows are deleted and leave the
    // area's own list. A window that refuses to close does not keep the others from being asked.
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        windows.at(i)->close();
    UpdateActions();
}

// Collects the windows to lay out, from the lowest in the stack to the topmost. Minimised and
// hidden ones are left where they are; a maximised one is restored first, as it could not show the
// place it is given.
QList<QMdiSubWindow*> TMainWindow::WindowsToArrange()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : FMdiArea->subWindowList(QMdiArea::StackingOrder))
        if (window->isVisible() && !window->isMinimized()) {
            if (window->isMaximized())
                window->showNormal();
            windows << window;
        }
    return windows;
}

// Lays the windows out by a function that takes the size of the area and returns one rectangle per
// window, in the same order. A shorter result would be read past its end.
void TMainWindow::PlaceWindows(
    const QList<QMdiSubWindow*>& windows, const std::function<QList<QRect>(const QSize&)>& arrange)
{
    // From the area's own origin, however far it was scrolled.
    FMdiArea->horizontalScrollBar()->setValue(0);
    FMdiArea->verticalScrollBar()->setValue(0);
    // The thickness of a scroll bar. In styles that draw the frame around the contents alone, the
    // bar stands outside that frame and costs two frame widths more: 16 with a frame of 1 becomes
    // 18.
    int extent = FMdiArea->verticalScrollBar()->sizeHint().width();
    if (FMdiArea->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, FMdiArea))
        extent += 2 * FMdiArea->frameWidth();
    const QList<QRect> places = UI::WindowArrangement::WithScrollBars(arrange, AreaSize(), extent);
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows.at(i)->setGeometry(places.at(i));
}

void TMainWindow::CascadeWindows()
{
    const QList<QMdiSubWindow*> windows = WindowsToArrange();
    // Must stay ahead of the code below, which takes the first window for the height of a title
    // bar.
    if (windows.isEmpty())
        return;
    QList<UI::WindowArrangement::TWindowSizes> sizes;
    for (const QMdiSubWindow* window : windows)
        sizes.append({ LeastSize(*window), window->sizeHint() });
    // One title bar, from the window's top edge down to its contents.
    const QWidget* contents = windows.front()->widget();
    // The distance from the top of the window to its contents, so a cascaded window leaves the
    // title bar of the one behind it in view. Without contents the style's title bar height is
    // used.
    const int step
        = contents ? contents->y() : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front());
    PlaceWindows(windows, [&](const QSize& area) { return UI::WindowArrangement::Cascade(sizes, area, step); });
}

void TMainWindow::TileWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = WindowsToArrange();
    QList<QSize> least;
    for (const QMdiSubWindow* window : windows)
        least << LeastSize(*window);
    PlaceWindows(windows, [&](const QSize& area) { return UI::WindowArrangement::Tile(least, area, orientation); });
}

// The ticks are set again from the language in force and not from the entry that was clicked.
void TMainWindow::SetLanguage(int language)
{
    Translation::UI::SetLanguage(quint8(language));
    UpdateLanguageMenu();
}

void TMainWindow::UpdateLanguageMenu()
{
    const quint8 language = Translation::GetLanguage();
    LanguagePolish->setChecked(language == Translation::LanguagePolish);
    LanguageEnglish->setChecked(language == Translation::LanguageEnglish);
    UpdateCaption();
}

void TMainWindow::UpdateCaption()
{
    // Put together from the two stored parts each time. Translating the present title would not
    // find the text, as the version is already part of it.
    setWindowTitle(Translate(FBaseCaption) + FAppVersion);
}

void TMainWindow::OpenManual()
{
    const QString path = App::Manual::PrepareManual(Translation::GetLanguage(), FAppVersion);
    // PrepareManual returns a path even when there is no file behind it, so the file is looked for
    // before it is opened; the message at the end names that path.
    if (QFileInfo(path).isFile()) {
        // The function is called if opening fails, possibly after this method has returned, so it
        // holds its own copy of the path.
        App::Desktop::OpenFileWatched(path, [path] {
            QString text = Common::Format(Translate("Nie można otworzyć pliku instrukcji:\r\n%s\r\n\r\nBrak "
                                                    "programu do przeglądania plików PDF. Otwórz ten plik "
                                                    "samodzielnie."),
                path);
            // Line breaks are changed after translating and formatting, because the source text
            // with "\r\n" is the key that the translation is looked up by.
            TDialog::ShowWarning(Translate("Instrukcja"), text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        });
        return;
    }
    QString text = Common::Format(
        Translate("Nie znaleziono pliku instrukcji:\r\n%s\r\n\r\nUmieść plik instrukcji obok programu."), path);
    TDialog::ShowInfo(Translate("Instrukcja"), text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Restores the link of the last session without disturbing the user: while the flag is set
// ConnectionProblem answers no by itself, and a failure goes to the log instead of a message box.
// The exception ends here, so the flag is cleared on both paths.
void TMainWindow::TryAutoConnect()
{
    FAutoConnecting = true;
    try {
        RunBusy([] { App::Session::OpenSession(); });
    } catch (...) {
        App::Session::WriteLog(Translate("Automatyczne przywracanie połączenia nie powiodło się: ")
            + Guard::Describe(std::current_exception()).Message);
    }
    FAutoConnecting = false;
    UpdateStatus();
}

void TMainWindow::OpenLastReceipt()
{
    // A null window, or one without this interface, is simply passed over, so a program without
    // document windows starts normally.
    if (auto* receipt = qobject_cast<IReceiptState*>(CreateDocumentWindow(Hooks::dkReceipt)))
        receipt->LoadLastState();
}

void TMainWindow::RunShotTarget()
{
    // Targets are compared in lower case, and an unknown one does nothing. They go through
    // trigger(), which ignores a disabled action, so a target can do no more than the user could
    // with the mouse.
    const QString target = FShotTarget.toLower();
    if (target == QLatin1String("operacje"))
        actOperations->trigger();
    else if (target == QLatin1String("faktura")) {
        // Closes the receipt that the start has just opened, so that the invoice stands alone.
        actWindowCloseAll->trigger();
        actNewInvoice->trigger();
    } else if (target == QLatin1String("generator")) {
        // The generator action stays disabled, so only the windows close.
        actWindowCloseAll->trigger();
        actNewReceiptGenerator->trigger();
    } else if (target == QLatin1String("diagnostyka"))
        actDiagnostics->trigger();
    else if (target == QLatin1String("about"))
        actAbout->trigger();
    else if (target == QLatin1String("ustawienia"))
        actSettings->trigger();
}

bool TMainWindow::ConnectionProblem(const QString& question)
{
    // Refreshed before the question, so that the status behind the dialog already shows the state
    // the question is about.
    UpdateStatus();
    if (FAutoConnecting)
        return false;
    return TDialog::Confirmed(question, true);
}

bool TMainWindow::AbortCheck()
{
    // Delivers the waiting key events to eventFilter, which sets the two flags read next. It also
    // lets the timer and clicks through, which is why handlers ask IsBusy first.
    QCoreApplication::processEvents();
    // Two flags are needed: one sees a key held down at this moment, the other a press and release
    // that both fell between two checks. The second is cleared here, so one keystroke does not
    // stop the action after it too.
    const bool abort = FEscReleased || FEscDown;
    FEscReleased = false;
    return abort;
}

void TMainWindow::StatusChange(const QString& text)
{
    // Kept untranslated for the language listener. An empty text stands for the idle state and is
    // shown as "Gotowe".
    FStatusText = text;
    FStatusPanels[1]->SetWholeText(text.isEmpty() ? Translate("Gotowe") : Translate(text));
}

// Receives the exceptions that the guard hands over. They are thrown again to be told apart by
// type: a stop by the user leaves one line in the log, EAbort ends silently, and the rest is
// logged first and then shown. The log window opens afterwards if the settings for the PC channel
// ask for it.
void TMainWindow::AppException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ECommunicationAborted&) {
        App::Session::WriteLog(Translate("Przerwano przez użytkownika."));
        return;
    } catch (const EAbort&) {
        return;
    } catch (...) {
    }
    const Guard::TErrorDescription description = Guard::Describe(error);
    App::Session::WriteLog(Translate("BŁĄD: ") + description.ClassName + QStringLiteral(": ") + description.Message);
    App::Application::ShowErrorBox(Translate(description.Message));
    if (App::Session::ShowLogOnException(QLatin1String(App::Session::ChannelPC)))
        App::Session::ShowLog();
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // This filter sees the events of the whole application, so the cheap comparisons come first,
    // and the growing runs only while a window is still waiting for its size.
    if (event->type() == QEvent::Resize && !FGrowingWindows.empty() && watched == FMdiArea->viewport())
        GrowWindowsWithArea();
    // Esc during a device action asks the running wait to stop; the key still
    // goes where it was going.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            FEscDown = true;
        break;
    case QEvent::KeyRelease:
        // A key held down produces repeated releases on some platforms; counting those would clear
        // the flag while the key is still pressed.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            FEscDown = false;
            // A release outside a device action is not kept, or it would stop the next action at
            // its first check.
            if (IsBusy())
                FEscReleased = true;
        }
        break;
    case QEvent::ApplicationDeactivate:
        // After a switch to another application the release of the key goes there. Without this
        // the flag would stay set and stop each later action.
        FEscDown = false;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    // A running action may still ask or report something: the program ends
    // when it is over.
    if (IsBusy()) {
        // The action is still on the call stack and uses the session, which the destructor would
        // free.
        event->ignore();
        return;
    }
    // Nothing typed is lost without the user's word; "Anuluj" keeps the
    // program open with that document in front.
    for (QWidget* document : DocumentWindowList()) {
        // A document that does not report changes, or has none, closes without a question.
        auto* changes = qobject_cast<IDocumentChanges*>(document);
        if (!changes || !changes->IsModified())
            continue;
        if (QMdiSubWindow* window = SubWindowOf(document))
            FMdiArea->setActiveSubWindow(window);
        if (!changes->ConfirmClose()) {
            event->ignore();
            return;
        }
    }
    // A second pass, after the last question: if the user cancels at the second of two documents,
    // no state has been written for the first.
    for (QWidget* document : DocumentWindowList())
        if (auto* receipt = qobject_cast<IReceiptState*>(document))
            receipt->SaveState();
    event->accept();
}

void TMainWindow::RestorePlacement()
{
    namespace W = Configuration::OknoGlowne;
    const TConfiguration& config = Configuration::Config();
    const int width = config.ReadInteger(W::Section, W::Szerokosc, 0);
    const int height = config.ReadInteger(W::Section, W::Wysokosc, 0);
    // A missing entry reads as 0 and fails this check, so the centred design size from the
    // constructor stays.
    if (width >= minimumWidth() && height >= minimumHeight()) {
        const QRect desktop = DesktopRect();
        const int left = config.ReadInteger(W::Section, W::Lewy, x());
        const int top = config.ReadInteger(W::Section, W::Gorny, y());
        resize(width, height);
        // The line below keeps at least 100 pixels inside the desktop: on one 1920 wide, a stored
        // left edge of 1900 becomes 1820. A rectangle that meets no screen, for instance after a
        // monitor was removed, is centred instead.
        if (UI::ScreenFit::IsOnAnyScreen(QRect(left, top, width, height)))
            move(qBound(desktop.left(), left, desktop.left() + desktop.width() - 100),
                qBound(desktop.top(), top, desktop.top() + desktop.height() - 100));
        else
            UI::ScreenFit::CentreOnScreen(*this);
    }
    // Applied after the normal size and position, so that leaving the maximised state returns to
    // them.
    if (config.ReadBool(W::Section, W::Zmaksymalizowane, false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainWindow::SavePlacement()
{
    namespace W = Configuration::OknoGlowne;
    TConfiguration& config = Configuration::Config();
    // A maximised, minimised or full-screen window reports the size of that state, so the normal
    // placement stored earlier is left as it is.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        config.WriteInteger(W::Section, W::Lewy, x());
        config.WriteInteger(W::Section, W::Gorny, y());
        config.WriteInteger(W::Section, W::Szerokosc, width());
        config.WriteInteger(W::Section, W::Wysokosc, height());
    }
    config.WriteBool(W::Section, W::Zmaksymalizowane, isMaximized());
    // Writes out what was set above and also the connection state the destructor set just before.
    config.Flush();
}
