#pragma once

#include "App.WindowHooks.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <vector>

class IDocumentWindow;
class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class TElidedLabel;
class TMainForm;
class TVclStylesSystemMenu;

// The service program's main window: the window area of the document
// windows, the main menu and toolbar over one set of actions, the two status
// panels refreshed every second, the connection and quick printer actions
// over the program's device session, and the way to the operations window,
// the settings, the diagnostics console and the About window. It installs
// the application-wide exception handler and the session's callbacks and
// queues the start-up tasks.
class TMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // arguments: the command line without the program name (for the "shot"
    // switch).
    explicit TMainWindow(const QStringList& arguments = QStringList(), QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The serial ports the port menus offer; the system's list by default.
    static std::function<QStringList()> SerialPortNamesHook;

    // The value of a "shot" switch ("-shot:faktura", "/SHOT:about", "-shot");
    // found tells whether the switch is there at all.
    static QString ParseShotSwitch(const QStringList& arguments, bool* found = nullptr);

    // A busy run of a checked command with check digits.
    void RunCheckedCommand(const QByteArray& command);
    // Hints, the protocol submenu, the action states and status panel 0.
    void UpdateStatus();
    // Opens the operations window (see App::WindowHooks::OperationsWindow).
    QString ShowOperationsWindow(int operationId, const QString& fileName);
    // The document windows' way to the non-fiscal printout editor.
    QString EditNonFiscalPrintout(const QString& fileName);
    // The application-wide exception handler.
    void AppException(std::exception_ptr error);

    QString StatusPanelText(int index) const;
    const QString& ShotTarget() const { return FShotTarget; }
    // The open diagnostics console; null when none is open.
    TMainForm* Console() const;
    QMdiArea* MdiArea() const { return FMdiArea; }
    // The document windows, in window-area order.
    QList<QWidget*> DocumentWindowList() const;
    // The widget of the active document window; null when none.
    QWidget* ActiveDocument() const;

    void FillPortMenu(QMenu* target);
    void AddWindowList(QMenu* target);
    void UpdateLanguageMenu();
    void UpdateCaption();
    void RestorePlacement();
    void SavePlacement();

    // Components.
    QToolBar* ToolBar = nullptr;
    QTimer* StatusTimer = nullptr;
    QMenu* PortMenu = nullptr;
    QMenu* ProtocolMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* NewMenu = nullptr;

    // Main menu.
    QMenu* ProgramMenu = nullptr;
    QMenu* LanguageMenu = nullptr;
    QAction* LanguagePolish = nullptr;
    QAction* LanguageEnglish = nullptr;
    QMenu* PrinterMenu = nullptr;
    QMenu* SelectPortMenu = nullptr;
    QMenu* SetProtocolMenu = nullptr;
    QMenu* DocumentsMenu = nullptr;
    // "Widok": the style submenu of the window's context menu, where a user
    // looks for it.
    QMenu* ViewMenu = nullptr;
    QMenu* WindowsMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    // Actions.
    QAction* actConnect = nullptr;
    QAction* actDisconnect = nullptr;
    QAction* actReconnect = nullptr;
    QAction* actSettings = nullptr;
    QAction* actOperations = nullptr;
    QAction* actDailyReport = nullptr;
    QAction* actDailyReportDate = nullptr;
    QAction* actDrawer = nullptr;
    QAction* actResetCash = nullptr;
    QAction* actCancelReceipt = nullptr;
    QAction* actDiagnostics = nullptr;
    QAction* actAbout = nullptr;
    QAction* actExit = nullptr;
    QAction* actNew = nullptr;
    QAction* actNewReceipt = nullptr;
    QAction* actNewPharmReceipt = nullptr;
    QAction* actNewInvoice = nullptr;
    QAction* actNewReceiptGenerator = nullptr;
    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actSaveAs = nullptr;
    QAction* actSend = nullptr;
    QAction* actSelectPort = nullptr;
    QAction* actSetProtocol = nullptr;
    QAction* actWindow = nullptr;
    QAction* actWindowCascade = nullptr;
    QAction* actWindowTileHorizontal = nullptr;
    QAction* actWindowTileVertical = nullptr;
    QAction* actWindowCloseAll = nullptr;
    QAction* actDatabaseTest = nullptr;
    QAction* actProtocolCompatible = nullptr;
    QAction* actProtocolOrvanta = nullptr;
    QAction* actProtocolXml = nullptr;
    QAction* actManual = nullptr;
    QAction* actCheckUpdates = nullptr;

    // Every action, in the order of the action list.
    QList<QAction*> ActionList;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* NewAction(const char* name, const char* caption, const char* hint, const char* imageName);
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectActions();
    void ApplyStyleAndIcons();
    void SetToolBarButtonSize();
    void InstallSessionCallbacks();
    void QueueStartupTask(std::function<void()> task);
    void UpdateActions();

    // Action handlers.
    void Connect();
    void Disconnect();
    void Reconnect();
    void ShowSettings();
    void DailyReport();
    void DailyReportDate();
    void OpenDrawer();
    void ResetCash();
    void CancelReceipt();
    void ShowDiagnostics();
    void ProtocolItemClick(int value);
    void NewDocument(App::WindowHooks::TDocumentKind kind);
    void OpenDocument();
    void DocumentCommand(void (IDocumentWindow::*command)(), const char* noDocumentText);
    void CloseAllWindows();
    // The window menu's tile and cascade. Where the windows' least sizes do
    // not fit the window area, it scrolls to them.
    void TileWindows(Qt::Orientation orientation);
    void CascadeWindows();
    // The shown windows, bottom first, none maximised any more.
    QList<QMdiSubWindow*> WindowsToArrange();
    // The windows at the places the arrangement gives in the window area,
    // less what its scroll bars take where the places run beyond it.
    void PlaceWindows(const QList<QMdiSubWindow*>& windows, const std::function<QList<QRect>(const QSize&)>& arrange);
    void SetLanguage(int language);
    void OpenManual();
    void PopupUnder(QAction* action, QMenu* menu);
    void ShowWindowMenu();
    void ShowNewMenu();
    void ShowProtocolMenu();
    void FillViewMenu();

    // Start-up tasks.
    void TryAutoConnect();
    void OpenLastReceipt();
    void RunShotTarget();

    // Session callbacks.
    bool ConnectionProblem(const QString& question);
    bool AbortCheck();
    void StatusChange(const QString& text);

    QWidget* CreateDocumentWindow(App::WindowHooks::TDocumentKind kind);
    QMdiSubWindow* SubWindowOf(QWidget* document) const;
    void FitIntoArea(QMdiSubWindow& window);
    // The window area's room without the scroll bars it shows while
    // windows run beyond it: what the windows are fitted into, so that a
    // window filling the area does not keep them there.
    QSize AreaSize() const;
    void GrowWindowsWithArea();

    QMdiArea* FMdiArea = nullptr;
    // Document windows the area was too small for when they opened: the
    // size each wants, the least it needs and the size it was given.
    struct TGrowingWindow
    {
        QPointer<QMdiSubWindow> Window;
        QSize Preferred;
        QSize Needed;
        QSize Given;
    };
    std::vector<TGrowingWindow> FGrowingWindows;
    std::array<TElidedLabel*, 2> FStatusPanels {};
    QActionGroup* FLanguageGroup = nullptr;
    TVclStylesSystemMenu* FStylesMenu = nullptr;

    bool FEscReleased = false;
    bool FEscDown = false;
    QPointer<TMainForm> FConsole;
    bool FAutoConnecting = false;
    int FOpenFilterIndex = 0;
    QString FBaseCaption;
    QString FAppVersion;
    QString FShotTarget;
    quint64 FIconSizeListener = 0;
    quint64 FLanguageListener = 0;
    QString FStatusText;
    std::function<void(std::exception_ptr)> FPreviousHandler;
    bool FHandlerInstalled = false;
};
