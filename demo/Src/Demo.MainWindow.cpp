#include "Demo.MainWindow.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Communication.Hosting.h"
#include "Demo.PortConfigEditor.h"
#include "Demo.SourceCode.h"
#include "Demo.SourceView.h"
#include "Demo.Styles.h"
#include "Demo.Utils.h"
#include "Frame.PathEdit.h"
#include "Runner.Options.h"
#include "Runner.TestRunner.h"
#include "Runner.Types.h"
#include "Styles.SystemMenu.h"
#include "UI.MonospacedFont.h"
#include "UI.ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QtDebug>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

namespace {

const QString Section = QLatin1String(TZelkFiscalPrinterLibTest::SettingsSection);
const QString ClassName = QStringLiteral("TZelkFiscalPrinterLibTest");
constexpr int CommandRole = Qt::UserRole + 1;

// The port string box: opening its list opens the port editor first.
class TPortConfigStringBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;

    void showPopup() override
    {
        App::ExceptionGuard::Run([this] {
            if (OnDropDown)
                OnDropDown();
        });
        QComboBox::showPopup();
    }
};

QFont FixedFont(const QString& family)
{
    QFont font = UI::MonospacedFont::Font(family);
    font.setPixelSize(14);
    return font;
}

QPlainTextEdit* MakeTextView(QWidget* parent, const QString& name)
{
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(FixedFont(QStringLiteral("Courier New")));
    return view;
}

QPushButton* MakeButton(QWidget* parent, QLayout* layout, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// A tab page: a tool bar of buttons over its content.
QWidget* MakePage(QTabWidget* pages, const QString& name, const QString& caption, QHBoxLayout*& toolBar)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    toolBar = new QHBoxLayout();
    layout->addLayout(toolBar);
    pages->addTab(page, caption);
    return page;
}

void FinishPage(QWidget* page, QHBoxLayout* toolBar, QWidget* content)
{
    toolBar->addStretch(1);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(content, 1);
}

void SetClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool IsKeyboardEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride
        || type == QEvent::Shortcut || type == QEvent::InputMethod;
}

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove || type == QEvent::Wheel || type == QEvent::ContextMenu;
}

QString DescribeError(std::exception_ptr error)
{
    const App::ExceptionGuard::TErrorDescription description = App::ExceptionGuard::Describe(error);
    return description.ClassName + QStringLiteral(": ") + description.Message;
}

// What an unattended run tells its caller, a line at a time: the report's
// name on standard output, each reason for a failed run on standard error.
void WriteLine(std::FILE* stream, const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stream);
    std::fflush(stream);
}

// Makes the folder with its missing parents; the system's reason when it
// cannot.
QString MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

// Leaves the run state on every way out of a run.
class TTestRunScope
{
public:
    TTestRunScope(TZelkFiscalPrinterLibTest& window, bool closePort)
        : FWindow(window)
        , FClosePort(closePort)
    {
        FWindow.BeginTestRun();
    }
    ~TTestRunScope()
    {
        FWindow.EndTestRun();
        FWindow.OnTestResult = nullptr;
        if (FClosePort)
            FWindow.FP.SetActive(false);
    }
    TTestRunScope(const TTestRunScope&) = delete;
    TTestRunScope& operator=(const TTestRunScope&) = delete;

private:
    TZelkFiscalPrinterLibTest& FWindow;
    bool FClosePort;
};

// Leaves the command state and closes the link on every way out of a
// command clicked in the tree.
class TCommandRunScope
{
public:
    explicit TCommandRunScope(TZelkFiscalPrinterLibTest& window)
        : FWindow(window)
    {
        FWindow.BeginCommandRun();
    }
    ~TCommandRunScope()
    {
        FWindow.EndCommandRun();
        FWindow.FP.SetActive(false);
    }
    TCommandRunScope(const TCommandRunScope&) = delete;
    TCommandRunScope& operator=(const TCommandRunScope&) = delete;

private:
    TZelkFiscalPrinterLibTest& FWindow;
};

} // namespace

const QString TZelkFiscalPrinterLibTest::DefaultPortConfigString
    = QStringLiteral("PortName=COM1;DataBits=8;Speed=9600;Parity=N;StopBits=1;FlowControl=N;ReadTimeout=5000;"
                     "WriteTimeout=500;UseReadBuffer=1");

const QStringList TZelkFiscalPrinterLibTest::PrinterDrivers = { QStringLiteral("PELMAR PL 1.0"),
    QStringLiteral("PELMAR VE 1.0"), QStringLiteral("TZ7r RO 1.0"), QStringLiteral("PELMAR PL 2.0"),
    QStringLiteral("PELMAR PL 3.0"), QStringLiteral("ZARIN PL 1.0"), QStringLiteral("ZARIN PL APT"),
    QStringLiteral("TULMA MKI 1.0"), QStringLiteral("TULMA PL 2.0"), QStringLiteral("BELSO PL 1.0"),
    QStringLiteral("MARNI E PL 1.0"), QStringLiteral("MARNI E SQ 1.0"), QStringLiteral("MARNI E PL 2.0"),
    QStringLiteral("KESTRO E PL 1.0"), QStringLiteral("GUNTA E HU 1.0"), QStringLiteral("KESTRO E PL 2.0"),
    QStringLiteral("KESTRO ONLINE PL 1.0"), QStringLiteral("KESTRO ONLINE PL 2.0"), QStringLiteral("ONLINE PL 3.0") };

TZelkFiscalPrinterLibTest::TZelkFiscalPrinterLibTest(const QString& settingsFile, std::unique_ptr<IZelkDevice> device)
    : FP(std::move(device))
    , FSettings(settingsFile)
{
    setObjectName(QLatin1String(SettingsSection));
    Arguments = QCoreApplication::arguments().mid(1);
    ExitProgram = [](int exitCode) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    };
    // The control's state as the window stores it at design time.
    FP.SetPrinterDriver(QStringLiteral("KESTRO E PL 2.0"));
    FP.OnDeviceStatusUpdate = [this](const IZelkFPDeviceStatus& status) { FPDeviceStatusUpdate(status); };
    ShowAbout = [this](const QString& text) { QMessageBox::about(this, QStringLiteral("About"), text); };
    ShowWarning = [](const QString& text) { TDialog::ShowWarning(QStringLiteral("ZelkFiscalPrinterLibDemo"), text); };
    FP.OnWait = [this] { return ControlWait(); };
    FP.OnAbout = [this](const QString& text) {
        if (ShowAbout)
            ShowAbout(text);
    };
    FSettings.OnFailure = [this](const QString& message) { SaySettingsFailure(message); };
    CreateControls();
    // A log line that cannot be written (a full disk) is told once, as the
    // service program tells it; the log itself counts the lines lost. The
    // control logs on any thread, the window shows on its own.
    Communication::Hosting::SetLogWriteFailedProc(
        [self = QPointer<TZelkFiscalPrinterLibTest>(this)](const QString& text) {
            qWarning().noquote() << text;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, text] {
                    if (self)
                        self->AddOutput(text);
                },
                Qt::QueuedConnection);
        });

    KID = QStringLiteral("417069315847093");
    setWindowTitle(QStringLiteral("ZelkFiscalPrinterLib %1 Demo").arg(FP.LibraryVersion()));
    PageControl->setCurrentWidget(Results);

    const QString settingsFolder = QFileInfo(FSettings.FileName()).absolutePath() + QLatin1Char('/');
    QDir().mkpath(settingsFolder);

    FStyleMenu = new TVclStylesSystemMenu(this);
    FStyleMenu->OnStyleChanged = [this](TVclStylesSystemMenu*) { DoStyleChanged(); };

    Demo::Commands::CreateCommandList(FCommands);
    PrepareCommandsTree();
    RegisterCommands();
    QStringList source;
    LoadSourceCode(source);
    FullSource->setPlainText(source.join(QLatin1Char('\n')));

    PrinterDriverToForm();
    PortConfigString->setEditText(DefaultPortConfigString);
    LogFolderName->SetPath(settingsFolder);
    LogTransmission->setChecked(true);
    UseSUBInRefresh->setChecked(true);

    RestoreSettings();
    ConnectEvents();
    UpdatePrinterDriver();

    DoStyleChanged();
    FActivated = false;
}

TZelkFiscalPrinterLibTest::~TZelkFiscalPrinterLibTest()
{
    if (FInputFiltered)
        QCoreApplication::instance()->removeEventFilter(this);
    FP.OnWait = nullptr;
    FP.SetActive(false);
    SaveSettings();
    FP.OnDeviceStatusUpdate = nullptr;
    FP.OnAbout = nullptr;
    Communication::Hosting::SetLogWriteFailedProc(nullptr);
}

void TZelkFiscalPrinterLibTest::CreateControls()
{
    setFont(QFont(QStringLiteral("Tahoma")));
    auto* client = new QWidget(this);
    setCentralWidget(client);

    auto* settings = new QGridLayout();
    PrinterDriverLabel = new QLabel(QStringLiteral("PrinterDriver"), client);
    PrinterDriver = new QComboBox(client);
    PrinterDriver->setObjectName(QStringLiteral("PrinterDriver"));
    PrinterDriver->addItems(PrinterDrivers);
    PrinterDriver->setMaxVisibleItems(32);
    PortNameLabel = new QLabel(QStringLiteral("PortConfigString"), client);
    auto* portBox = new TPortConfigStringBox(client);
    portBox->OnDropDown = [this] { PortConfigStringDropDown(); };
    PortConfigString = portBox;
    PortConfigString->setObjectName(QStringLiteral("PortConfigString"));
    PortConfigString->setEditable(true);
    PortConfigString->setInsertPolicy(QComboBox::NoInsert);
    PortConfigString->setMaxVisibleItems(32);
    for (int port = 1; port <= 9; ++port)
        PortConfigString->addItem(QStringLiteral("COM%1").arg(port));
    PortConfigString->addItem(QStringLiteral("ZelkCommHub"));
    LogTransmission = new QCheckBox(QStringLiteral("Log transmission to folder:"), client);
    LogTransmission->setObjectName(QStringLiteral("LogTransmission"));
    LogFolderName = new TPathEditFrame(client);
    LogFolderName->setObjectName(QStringLiteral("LogFolderName"));
    LogFolderName->SetMode(pemFolder);
    UseSUBInRefresh
        = new QCheckBox(QStringLiteral("Use SUB (DLE2) status in Refresh - ONLINE PL 3.0 (UseSUBInRefresh)"), client);
    UseSUBInRefresh->setObjectName(QStringLiteral("UseSUBInRefresh"));
    settings->addWidget(PrinterDriverLabel, 0, 0);
    settings->addWidget(PrinterDriver, 0, 1);
    settings->addWidget(PortNameLabel, 1, 0);
    settings->addWidget(PortConfigString, 1, 1);
    settings->addWidget(LogTransmission, 2, 0);
    settings->addWidget(LogFolderName, 2, 1);
    settings->addWidget(UseSUBInRefresh, 3, 0, 1, 2);
    settings->setColumnStretch(1, 1);

    Panel = new QWidget(client);
    Panel->setObjectName(QStringLiteral("Panel"));
    auto* panelLayout = new QHBoxLayout(Panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, Panel);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    panelLayout->addWidget(Splitter);

    LeftPanel = new QWidget(Splitter);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setMinimumWidth(24);
    auto* leftLayout = new QVBoxLayout(LeftPanel);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    CommandsTree = new QTreeWidget(LeftPanel);
    CommandsTree->setObjectName(QStringLiteral("CommandsTree"));
    CommandsTree->setHeaderHidden(true);
    CommandsTree->setIndentation(15);
    CommandsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(CommandsTree);

    PageControl = new QTabWidget(Splitter);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setMinimumWidth(24);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(PageControl);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({ 182, 835 - 182 });

    QHBoxLayout* toolBar = nullptr;
    Results = MakePage(PageControl, QStringLiteral("Results"), QStringLiteral("Output"), toolBar);
    CopyResults = MakeButton(Results, toolBar, QStringLiteral("CopyResults"), QStringLiteral("Copy"));
    Memo = MakeTextView(Results, QStringLiteral("Memo"));
    FinishPage(Results, toolBar, Memo);

    MethodCode = MakePage(PageControl, QStringLiteral("MethodCode"), QStringLiteral("Method source code"), toolBar);
    CopyMethodSourceCode
        = MakeButton(MethodCode, toolBar, QStringLiteral("CopyMethodSourceCode"), QStringLiteral("Copy"));
    MethodSource = new TSourceViewer(3, MethodCode);
    MethodSource->setObjectName(QStringLiteral("MethodSource"));
    MethodSource->setFont(FixedFont(QStringLiteral("Consolas")));
    FinishPage(MethodCode, toolBar, MethodSource);

    Code = MakePage(PageControl, QStringLiteral("Code"), QStringLiteral("Full source code"), toolBar);
    CopyFullSourceCode = MakeButton(Code, toolBar, QStringLiteral("CopyFullSourceCode"), QStringLiteral("Copy"));
    FullSource = new TSourceViewer(5, Code);
    FullSource->setObjectName(QStringLiteral("FullSource"));
    FullSource->setFont(FixedFont(QStringLiteral("Consolas")));
    FinishPage(Code, toolBar, FullSource);

    Log = MakePage(PageControl, QStringLiteral("Log"), QStringLiteral("Transmission log"), toolBar);
    CopyTransmissionLog = MakeButton(Log, toolBar, QStringLiteral("CopyTransmissionLog"), QStringLiteral("Copy"));
    ShowLog = MakeButton(Log, toolBar, QStringLiteral("ShowLog"), QStringLiteral("Show..."));
    RefreshLog = MakeButton(Log, toolBar, QStringLiteral("RefreshLog"), QStringLiteral("Refresh"));
    ClearTransmissionLog = MakeButton(Log, toolBar, QStringLiteral("ClearTransmissionLog"), QStringLiteral("Clear"));
    TransmissionLog = MakeTextView(Log, QStringLiteral("TransmissionLog"));
    FinishPage(Log, toolBar, TransmissionLog);

    auto* layout = new QVBoxLayout(client);
    layout->addLayout(settings);
    layout->addWidget(Panel, 1);

    resize(835, 460);
    UI::ScreenFit::CentreOnScreen(*this);
}

void TZelkFiscalPrinterLibTest::ConnectEvents()
{
    using App::ExceptionGuard::Run;
    const auto update = [this] { Run([this] { UpdatePrinterDriver(); }); };
    connect(PrinterDriver, &QComboBox::currentIndexChanged, this, update);
    connect(PortConfigString, &QComboBox::editTextChanged, this, update);
    connect(LogTransmission, &QCheckBox::toggled, this, update);
    connect(LogFolderName, &TPathEditFrame::OnPathChange, this, update);
    connect(UseSUBInRefresh, &QCheckBox::toggled, this, update);
    connect(CommandsTree, &QTreeWidget::itemPressed, this,
        [this](QTreeWidgetItem* item) { Run([this, item] { CommandsTreeMouseDown(item); }); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Run([this] { RefreshLogClick(); }); });
    const auto click = [this](QPushButton* button, void (TZelkFiscalPrinterLibTest::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
    };
    click(CopyResults, &TZelkFiscalPrinterLibTest::CopyResultsClick);
    click(CopyMethodSourceCode, &TZelkFiscalPrinterLibTest::CopyMethodSourceCodeClick);
    click(CopyFullSourceCode, &TZelkFiscalPrinterLibTest::CopyFullSourceCodeClick);
    click(CopyTransmissionLog, &TZelkFiscalPrinterLibTest::CopyTransmissionLogClick);
    click(ShowLog, &TZelkFiscalPrinterLibTest::ShowLogClick);
    click(RefreshLog, &TZelkFiscalPrinterLibTest::RefreshLogClick);
    click(ClearTransmissionLog, &TZelkFiscalPrinterLibTest::ClearTransmissionLogClick);
}

// ---------------------------------------------------------------------------
// Commands

namespace {

using TCommandMember = void (TZelkFiscalPrinterLibTest::*)();

// A command's name in the tree and its member.
struct TCommandEntry
{
    const char* Name;
    TCommandMember Member;
};

using TDemoForm = TZelkFiscalPrinterLibTest;

constexpr TCommandEntry BasicCommands[] = {
    { "Send", &TDemoForm::Send },
    { "SendAndRead", &TDemoForm::SendAndRead },
    { "Beep", &TDemoForm::Beep },
    { "Feed", &TDemoForm::Feed },
    { "FeedEx", &TDemoForm::FeedEx },
    { "DisplayText", &TDemoForm::DisplayText },
};

constexpr TCommandEntry ProgrammingCommands[] = {
    { "ProgramIDNo", &TDemoForm::ProgramIDNo },
    { "ProgramHeader", &TDemoForm::ProgramHeader },
    { "ProgramPrintoutHeader", &TDemoForm::ProgramPrintoutHeader },
    { "ProgramClock", &TDemoForm::ProgramClock },
    { "SyncClocks", &TDemoForm::SyncClocks },
    { "ProgramTaxRates", &TDemoForm::ProgramTaxRates },
    { "ProgramTaxRatesNew", &TDemoForm::ProgramTaxRatesNew },
    { "PrepareTaxRatesProgramming", &TDemoForm::PrepareTaxRatesProgramming },
    { "PrepareCurrencyChange", &TDemoForm::PrepareCurrencyChange },
    { "SelectCurrencyRecountPrintMode", &TDemoForm::SelectCurrencyRecountPrintMode },
    { "DiscountCalculationMethods", &TDemoForm::DiscountCalculationMethods },
    { "SetBarCodeHeight", &TDemoForm::SetBarCodeHeight },
    { "ConfirmServiceInspection", &TDemoForm::ConfirmServiceInspection },
    { "WriteOptions", &TDemoForm::WriteOptions },
    { "ReadOptions", &TDemoForm::ReadOptions },
    { "ReadOption", &TDemoForm::ReadOption },
    { "WriteOption", &TDemoForm::WriteOption },
    { "SetDefaultCodePages", &TDemoForm::SetDefaultCodePages },
    { "WriteUSBSettings", &TDemoForm::WriteUSBSettings },
};

constexpr TCommandEntry DeviceInformationCommands[] = {
    { "Refresh", &TDemoForm::Refresh },
    { "ReadDeviceStatus", &TDemoForm::ReadDeviceStatus },
    { "ReadDLEStatus", &TDemoForm::ReadDLEStatus },
    { "ReadDLEStatusV", &TDemoForm::ReadDLEStatusV },
    { "ReadDLEStatusS", &TDemoForm::ReadDLEStatusS },
    { "ReadLastError", &TDemoForm::ReadLastError },
    { "RefreshPrinterInfo", &TDemoForm::RefreshPrinterInfo },
    { "ReadPrinterInfo_PrnInfo", &TDemoForm::ReadPrinterInfo_PrnInfo },
    { "ReadPrinterInfo_PrnInfoEUR", &TDemoForm::ReadPrinterInfo_PrnInfoEUR },
    { "ReadPrinterInfo_ReceiptInfo", &TDemoForm::ReadPrinterInfo_ReceiptInfo },
    { "ReadPrinterInfo_PrnGeneralInfo", &TDemoForm::ReadPrinterInfo_PrnGeneralInfo },
    { "ReadPrinterInfo_PrnFiscalMemoryInfo", &TDemoForm::ReadPrinterInfo_PrnFiscalMemoryInfo },
    { "ReadPrinterInfo_PowerInfo", &TDemoForm::ReadPrinterInfo_PowerInfo },
    { "ReadPrinterInfo_PrintoutInfo", &TDemoForm::ReadPrinterInfo_PrintoutInfo },
    { "ReadPrinterInfo_DrawerInfo", &TDemoForm::ReadPrinterInfo_DrawerInfo },
    { "ReadPrinterInfo_PowerInfo2", &TDemoForm::ReadPrinterInfo_PowerInfo2 },
    { "ReadPrinterInfo_CacheMemoryInfo", &TDemoForm::ReadPrinterInfo_CacheMemoryInfo },
    { "ReadPrinterInfo_ArticlesDatabaseInfo", &TDemoForm::ReadPrinterInfo_ArticlesDatabaseInfo },
    { "ReadPrinterInfo_PrnFiscalMemoryInfo3", &TDemoForm::ReadPrinterInfo_PrnFiscalMemoryInfo3 },
    { "ReadPrinterInfo_PrnFiscalMemoryInfo4", &TDemoForm::ReadPrinterInfo_PrnFiscalMemoryInfo4 },
    { "ReadPrinterInfo_PrnFiscalMemoryInfo2", &TDemoForm::ReadPrinterInfo_PrnFiscalMemoryInfo2 },
    { "ReadPrinterInfo_FiscalizationInfo", &TDemoForm::ReadPrinterInfo_FiscalizationInfo },
    { "ReadPrinterInfo_CommunicationPortInfo", &TDemoForm::ReadPrinterInfo_CommunicationPortInfo },
    { "ReadPrinterInfo_All", &TDemoForm::ReadPrinterInfo_All },
    { "ReadClock", &TDemoForm::ReadClock },
    { "ReadVersion", &TDemoForm::ReadVersion },
    { "ReadVersionEx", &TDemoForm::ReadVersionEx },
    { "ReadProducerOptions", &TDemoForm::ReadProducerOptions },
    { "ReadPrintoutInfo", &TDemoForm::ReadPrintoutInfo },
    { "ReadDocumentInfo", &TDemoForm::ReadDocumentInfo },
    { "ReadDocumentInfoEx", &TDemoForm::ReadDocumentInfoEx },
    { "ReadTransactionInfo", &TDemoForm::ReadTransactionInfo },
    { "ReadServiceBlockadeData", &TDemoForm::ReadServiceBlockadeData },
    { "ReadServerInfo", &TDemoForm::ReadServerInfo },
    { "ReadUSBSettings", &TDemoForm::ReadUSBSettings },
    { "ReadDisplayInfo", &TDemoForm::ReadDisplayInfo },
    { "ReadDisplayConnections", &TDemoForm::ReadDisplayConnections },
    { "SelectTotalsToRead", &TDemoForm::SelectTotalsToRead },
};

constexpr TCommandEntry ReceiptCommands[] = {
    { "Receipt1", &TDemoForm::Receipt1 },
    { "Receipt2", &TDemoForm::Receipt2 },
    { "Receipt3", &TDemoForm::Receipt3 },
    { "Receipt4", &TDemoForm::Receipt4 },
    { "Receipt5", &TDemoForm::Receipt5 },
    { "Receipt6", &TDemoForm::Receipt6 },
    { "Receipt7", &TDemoForm::Receipt7 },
    { "Receipt8", &TDemoForm::Receipt8 },
    { "Receipt9", &TDemoForm::Receipt9 },
    { "Receipt10", &TDemoForm::Receipt10 },
    { "Receipt11", &TDemoForm::Receipt11 },
    { "Receipt12", &TDemoForm::Receipt12 },
    { "Receipt13", &TDemoForm::Receipt13 },
    { "Receipt14", &TDemoForm::Receipt14 },
    { "Receipt15", &TDemoForm::Receipt15 },
    { "Receipt16", &TDemoForm::Receipt16 },
    { "Receipt17", &TDemoForm::Receipt17 },
    { "Receipt18", &TDemoForm::Receipt18 },
    { "Receipt19", &TDemoForm::Receipt19 },
    { "Receipt20", &TDemoForm::Receipt20 },
    { "Receipt21", &TDemoForm::Receipt21 },
    { "Receipt22", &TDemoForm::Receipt22 },
    { "Receipt255", &TDemoForm::Receipt255 },
    { "Advance", &TDemoForm::Advance },
    { "AbortedReceipt", &TDemoForm::AbortedReceipt },
    { "AdditionalLines", &TDemoForm::AdditionalLines },
    { "ReadLastReceipt1", &TDemoForm::ReadLastReceipt1 },
    { "ReadLastReceipt2", &TDemoForm::ReadLastReceipt2 },
    { "ReceiptWithNonFiscalPart", &TDemoForm::ReceiptWithNonFiscalPart },
};

constexpr TCommandEntry InvoiceCommands[] = {
    { "Invoice1", &TDemoForm::Invoice1 },
    { "Invoice1NoCopies", &TDemoForm::Invoice1NoCopies },
    { "Invoice2", &TDemoForm::Invoice2 },
    { "ReadInvoicesCount", &TDemoForm::ReadInvoicesCount },
    { "ReadInvoicesTotals", &TDemoForm::ReadInvoicesTotals },
    { "ReadInvoiceItemInfo", &TDemoForm::ReadInvoiceItemInfo },
    { "CanPrintInvoices", &TDemoForm::CanPrintInvoices },
    { "GetInvoicesFunctionality", &TDemoForm::GetInvoicesFunctionality },
};

constexpr TCommandEntry NonFiscalPrintoutCommands[] = {
    { "NonFiscalPrintouts", &TDemoForm::NonFiscalPrintouts },
    { "NonFiscalPrintout200_1", &TDemoForm::NonFiscalPrintout200_1 },
    { "NonFiscalPrintout200_2", &TDemoForm::NonFiscalPrintout200_2 },
    { "NonFiscalPrintout200_AsBlock", &TDemoForm::NonFiscalPrintout200_AsBlock },
    { "NonFiscalPrintout200_AsSeparatedLines", &TDemoForm::NonFiscalPrintout200_AsSeparatedLines },
    { "NonFiscalPrintout", &TDemoForm::NonFiscalPrintout },
    { "OpenNonFiscalPrintoutEx", &TDemoForm::OpenNonFiscalPrintoutEx },
    { "FeedAndCutInOpenDocument", &TDemoForm::FeedAndCutInOpenDocument },
    { "CardReceipt", &TDemoForm::CardReceipt },
    { "CardReceiptNoPrompt", &TDemoForm::CardReceiptNoPrompt },
    { "QRCodeTest", &TDemoForm::QRCodeTest },
};

constexpr TCommandEntry ReportCommands[] = {
    { "DailyReport", &TDemoForm::DailyReport },
    { "DailyReportEx", &TDemoForm::DailyReportEx },
    { "ReadLastDailyReport", &TDemoForm::ReadLastDailyReport },
    { "PeriodicalReport", &TDemoForm::PeriodicalReport },
    { "PeriodicalReportByNo", &TDemoForm::PeriodicalReportByNo },
    { "PrintPeriodicalReport", &TDemoForm::PrintPeriodicalReport },
    { "PrintPeriodicalReportByNo", &TDemoForm::PrintPeriodicalReportByNo },
    { "MonthlyReport", &TDemoForm::MonthlyReport },
    { "CashierShiftReport", &TDemoForm::CashierShiftReport },
    { "CashierShiftReportEx", &TDemoForm::CashierShiftReportEx },
    { "PrintServiceInspectionReport", &TDemoForm::PrintServiceInspectionReport },
    { "PrintFMEventsReport", &TDemoForm::PrintFMEventsReport },
};

constexpr TCommandEntry EDocumentCommands[] = {
    { "ReadEReceiptConfiguration", &TDemoForm::ReadEReceiptConfiguration },
    { "WriteEReceiptConfiguration", &TDemoForm::WriteEReceiptConfiguration },
    { "ReadEReceiptHUBConfiguration", &TDemoForm::ReadEReceiptHUBConfiguration },
    { "WriteEReceiptHUBConfiguration", &TDemoForm::WriteEReceiptHUBConfiguration },
    { "ReadEDocumentVisualizationParameters", &TDemoForm::ReadEDocumentVisualizationParameters },
    { "WriteEDocumentVisualizationParameters", &TDemoForm::WriteEDocumentVisualizationParameters },
    { "EReceipt", &TDemoForm::EReceipt },
    { "ReadEReceiptStatus", &TDemoForm::ReadEReceiptStatus },
    { "WriteEDocumentTransactionID", &TDemoForm::WriteEDocumentTransactionID },
    { "WriteEReceiptTransactionIDEx", &TDemoForm::WriteEReceiptTransactionIDEx },
    { "ReadEDocument", &TDemoForm::ReadEDocument },
    { "ReadEDocumentCount", &TDemoForm::ReadEDocumentCount },
    { "ReadEDocumentList", &TDemoForm::ReadEDocumentList },
    { "RemoveRejectedEDocument", &TDemoForm::RemoveRejectedEDocument },
};

constexpr TCommandEntry PaymentTerminalCommands[] = {
    { "ReadEFTSettings", &TDemoForm::ReadEFTSettings },
    { "WriteEFTSettings", &TDemoForm::WriteEFTSettings },
    { "TestEFTConnection", &TDemoForm::TestEFTConnection },
    { "WriteEFTPayment", &TDemoForm::WriteEFTPayment },
    { "CancelEFTPayment", &TDemoForm::CancelEFTPayment },
    { "ReadEFTPaymentState", &TDemoForm::ReadEFTPaymentState },
};

constexpr TCommandEntry CashCommands[] = {
    { "CashOperations", &TDemoForm::CashOperations },
    { "CashierOperations", &TDemoForm::CashierOperations },
    { "CashPaidEx", &TDemoForm::CashPaidEx },
    { "CashBalanceReportEx", &TDemoForm::CashBalanceReportEx },
};

constexpr TCommandEntry DatabaseCommands[] = {
    { "CheckSalePossibility", &TDemoForm::CheckSalePossibility },
    { "CheckDatabase", &TDemoForm::CheckDatabase },
};

constexpr TCommandEntry GraphicsCommands[] = {
    { "WriteBitmap", &TDemoForm::WriteBitmap },
    { "ReadBitmap", &TDemoForm::ReadBitmap },
    { "ReadBitmapCRC", &TDemoForm::ReadBitmapCRC },
    { "CalculateBitmapCRC", &TDemoForm::CalculateBitmapCRC },
    { "DeleteBitmap", &TDemoForm::DeleteBitmap },
    { "BitmapOperations", &TDemoForm::BitmapOperations },
};

constexpr TCommandEntry AnimationCommands[] = {
    { "WriteAnimationFile", &TDemoForm::WriteAnimationFile },
    { "ReadAnimationFileCRC", &TDemoForm::ReadAnimationFileCRC },
    { "DeleteAnimationFile", &TDemoForm::DeleteAnimationFile },
    { "SetActiveAnimation", &TDemoForm::SetActiveAnimation },
    { "DeleteAllAnimationFiles", &TDemoForm::DeleteAllAnimationFiles },
    { "ReadAnimationFilesList", &TDemoForm::ReadAnimationFilesList },
    { "WriteAnimationSchedule", &TDemoForm::WriteAnimationSchedule },
    { "ReadAnimationSchedule", &TDemoForm::ReadAnimationSchedule },
};

constexpr TCommandEntry FiscalMemoryCommands[] = {
    { "ReadFiscalMemoryRecordsFromRecord0", &TDemoForm::ReadFiscalMemoryRecordsFromRecord0 },
    { "ReadFiscalMemoryRecordsFromCurrentDate", &TDemoForm::ReadFiscalMemoryRecordsFromCurrentDate },
    { "ReadFiscalMemoryRecords", &TDemoForm::ReadFiscalMemoryRecords },
    { "ReadFiscalMemoryEvents", &TDemoForm::ReadFiscalMemoryEvents },
};

constexpr TCommandEntry ProtectedMemoryCommands[] = {
    { "ReadProtectedMemoryInfo", &TDemoForm::ReadProtectedMemoryInfo },
    { "ReadJPK", &TDemoForm::ReadJPK },
    { "ReadReceiptJPK", &TDemoForm::ReadReceiptJPK },
    { "ReadRepositoryDataTransferInfo", &TDemoForm::ReadRepositoryDataTransferInfo },
    { "PrintCopyOfDocumentsFromGroup", &TDemoForm::PrintCopyOfDocumentsFromGroup },
    { "PrintCopyOfDocumentsByType", &TDemoForm::PrintCopyOfDocumentsByType },
};

constexpr TCommandEntry ECopyCommands[] = {
    { "ReadSDFile", &TDemoForm::ReadSDFile },
    { "ReadSDIDFile", &TDemoForm::ReadSDIDFile },
    { "ReadSDCardUsingNumbers", &TDemoForm::ReadSDCardUsingNumbers },
    { "ReadSDCardUsingDates", &TDemoForm::ReadSDCardUsingDates },
    { "PrintDocumentsFromECopy", &TDemoForm::PrintDocumentsFromECopy },
};

constexpr TCommandEntry DrawerCommands[] = {
    { "OpenDrawer", &TDemoForm::OpenDrawer },
    { "CheckDrawer", &TDemoForm::CheckDrawer },
    { "ResetDrawerOpenCounter", &TDemoForm::ResetDrawerOpenCounter },
    { "ReadDrawerOpenCounter", &TDemoForm::ReadDrawerOpenCounter },
};

constexpr TCommandEntry PharmacyCommands[] = {
    { "MedicineValuation", &TDemoForm::MedicineValuation },
    { "RecipeMedicineValuationORVANTA", &TDemoForm::RecipeMedicineValuationORVANTA },
    { "PrescriptionValuation", &TDemoForm::PrescriptionValuation },
    { "PharmacyReceipt", &TDemoForm::PharmacyReceipt },
    { "MedicineOrder", &TDemoForm::MedicineOrder },
    { "PharmacyCashReport", &TDemoForm::PharmacyCashReport },
};

constexpr TCommandEntry PC2NotificationCommands[] = {
    { "PC2NotificationSetup", &TDemoForm::PC2NotificationSetup },
    { "PC2WaitNotification", &TDemoForm::PC2WaitNotification },
    { "PC2GetNotificationFlags", &TDemoForm::PC2GetNotificationFlags },
    { "PC2NotificationSetupEx", &TDemoForm::PC2NotificationSetupEx },
};

constexpr TCommandEntry ExtendedAPICommands[] = {
    { "OpenClose", &TDemoForm::OpenClose },
    { "DisplayTextBasic", &TDemoForm::DisplayTextBasic },
    { "IsSupported", &TDemoForm::IsSupported },
    { "RemoveOldLogs", &TDemoForm::RemoveOldLogs },
    { "ReadDeviceUniqueID", &TDemoForm::ReadDeviceUniqueID },
    { "ResetPrintedPaperLength", &TDemoForm::ResetPrintedPaperLength },
    { "SetErrorMode", &TDemoForm::SetErrorMode },
    { "UseSUBInRefreshRoundTrip", &TDemoForm::UseSUBInRefreshRoundTrip },
    { "SetCuttingMode", &TDemoForm::SetCuttingMode },
    { "SetPrintoutWidth", &TDemoForm::SetPrintoutWidth },
    { "SetProtocol", &TDemoForm::SetProtocol },
    { "SetInterfaceStyle", &TDemoForm::SetInterfaceStyle },
    { "SetLoudness", &TDemoForm::SetLoudness },
    { "SetInvoiceFlags", &TDemoForm::SetInvoiceFlags },
    { "SetInvoiceItemFormat", &TDemoForm::SetInvoiceItemFormat },
    { "SetInvoiceMargin", &TDemoForm::SetInvoiceMargin },
    { "SetReceiptItemFormat", &TDemoForm::SetReceiptItemFormat },
    { "SetReceiptDisplayFont", &TDemoForm::SetReceiptDisplayFont },
    { "SetReceiptGraphicalFooter", &TDemoForm::SetReceiptGraphicalFooter },
    { "SetPrintoutContrast", &TDemoForm::SetPrintoutContrast },
    { "SetPrintoutFontThickness", &TDemoForm::SetPrintoutFontThickness },
    { "SetPrintoutFontWidth", &TDemoForm::SetPrintoutFontWidth },
    { "SetPrintoutTitleFontThickness", &TDemoForm::SetPrintoutTitleFontThickness },
    { "SetPrintoutUnderlines", &TDemoForm::SetPrintoutUnderlines },
    { "SetDisplayContrast", &TDemoForm::SetDisplayContrast },
    { "SetDisplayBacklightIntensity", &TDemoForm::SetDisplayBacklightIntensity },
    { "SetKeyboardBacklightIntensity", &TDemoForm::SetKeyboardBacklightIntensity },
    { "SetDelayBetweenReceiptAndAnimation", &TDemoForm::SetDelayBetweenReceiptAndAnimation },
    { "SetActiveAnimationIndex", &TDemoForm::SetActiveAnimationIndex },
    { "SetChangeControl", &TDemoForm::SetChangeControl },
    { "SetAnimationActivity", &TDemoForm::SetAnimationActivity },
    { "ReadActiveAnimation", &TDemoForm::ReadActiveAnimation },
    { "SetPeriodicalServiceDate", &TDemoForm::SetPeriodicalServiceDate },
    { "ProgramTaxRatesEx", &TDemoForm::ProgramTaxRatesEx },
    { "ProgramTaxRatesExIR", &TDemoForm::ProgramTaxRatesExIR },
    { "ProgramExchangeRate", &TDemoForm::ProgramExchangeRate },
    { "ReadExchangeRate", &TDemoForm::ReadExchangeRate },
    { "ReceiptOpenExCloseEx", &TDemoForm::ReceiptOpenExCloseEx },
    { "ReceiptCloseExIR", &TDemoForm::ReceiptCloseExIR },
    { "ReceiptFinalizePaymentItems", &TDemoForm::ReceiptFinalizePaymentItems },
    { "ReceiptDepositItem2", &TDemoForm::ReceiptDepositItem2 },
    { "ReceiptDefineFooterTxtSection", &TDemoForm::ReceiptDefineFooterTxtSection },
    { "ReadOpenReceiptAmount", &TDemoForm::ReadOpenReceiptAmount },
    { "ReadLastReceiptGranular", &TDemoForm::ReadLastReceiptGranular },
    { "ReadLastReceiptEFT", &TDemoForm::ReadLastReceiptEFT },
    { "CashReport", &TDemoForm::CashReport },
    { "CashierShiftReportEx2", &TDemoForm::CashierShiftReportEx2 },
    { "ReadPrintoutGraphicList", &TDemoForm::ReadPrintoutGraphicList },
    { "SDEndOfFile", &TDemoForm::SDEndOfFile },
};

constexpr TCommandEntry OtherCommands[] = {
    { "OpenMenu", &TDemoForm::OpenMenu },
    { "ReceiptAndNonFiscalPrintout", &TDemoForm::ReceiptAndNonFiscalPrintout },
    { "PC2ToECRPC", &TDemoForm::PC2ToECRPC },
    { "ECRPCToPC2", &TDemoForm::ECRPCToPC2 },
    { "PC2ToECRPCAndECRPCToPC2", &TDemoForm::PC2ToECRPCAndECRPCToPC2 },
    { "RunTestsSafe", &TDemoForm::RunTestsSafe },
    { "RunTestsFull", &TDemoForm::RunTestsFull },
    { "TestAll", &TDemoForm::TestAll },
    { "About", &TDemoForm::About },
};

constexpr TCommandEntry KosovoCommands[] = {
    { "SQPrintReceipt1", &TDemoForm::SQPrintReceipt1 },
    { "SQPrintReceipt2", &TDemoForm::SQPrintReceipt2 },
    { "SQPrintReceipt3", &TDemoForm::SQPrintReceipt3 },
    { "SQPrintLastReceiptCopy", &TDemoForm::SQPrintLastReceiptCopy },
    { "SQPLUInsert", &TDemoForm::SQPLUInsert },
    { "SQPLUDelete", &TDemoForm::SQPLUDelete },
    { "SQPLURead", &TDemoForm::SQPLURead },
    { "SQPLUPrint", &TDemoForm::SQPLUPrint },
    { "SQNFPrintout", &TDemoForm::SQNFPrintout },
    { "SQPrintDailyReportX", &TDemoForm::SQPrintDailyReportX },
    { "SQReadPLUDBInfo", &TDemoForm::SQReadPLUDBInfo },
    { "SQChangeLanguage", &TDemoForm::SQChangeLanguage },
    { "SQReadFiscalMemoryRecords", &TDemoForm::SQReadFiscalMemoryRecords },
};

} // namespace

void TZelkFiscalPrinterLibTest::RegisterCommands()
{
    // One table per group of the tree.
    for (const std::span<const TCommandEntry> group :
        { std::span<const TCommandEntry>(BasicCommands), std::span<const TCommandEntry>(ProgrammingCommands),
            std::span<const TCommandEntry>(DeviceInformationCommands), std::span<const TCommandEntry>(ReceiptCommands),
            std::span<const TCommandEntry>(InvoiceCommands), std::span<const TCommandEntry>(NonFiscalPrintoutCommands),
            std::span<const TCommandEntry>(ReportCommands), std::span<const TCommandEntry>(EDocumentCommands),
            std::span<const TCommandEntry>(PaymentTerminalCommands), std::span<const TCommandEntry>(CashCommands),
            std::span<const TCommandEntry>(DatabaseCommands), std::span<const TCommandEntry>(GraphicsCommands),
            std::span<const TCommandEntry>(AnimationCommands), std::span<const TCommandEntry>(FiscalMemoryCommands),
            std::span<const TCommandEntry>(ProtectedMemoryCommands), std::span<const TCommandEntry>(ECopyCommands),
            std::span<const TCommandEntry>(DrawerCommands), std::span<const TCommandEntry>(PharmacyCommands),
            std::span<const TCommandEntry>(PC2NotificationCommands), std::span<const TCommandEntry>(OtherCommands),
            std::span<const TCommandEntry>(ExtendedAPICommands), std::span<const TCommandEntry>(KosovoCommands) })
        for (const TCommandEntry& entry : group)
            FCommandRegistry.Register(QLatin1String(entry.Name), [this, member = entry.Member] { (this->*member)(); });
}

void TZelkFiscalPrinterLibTest::PrepareCommandsTree()
{
    CommandsTree->clear();
    QHash<const TCommand*, QTreeWidgetItem*> nodes;
    for (int index = 0; index < FCommands.Count(); ++index) {
        TCommand* command = FCommands.Items(index);
        QTreeWidgetItem* parent = command->Parent ? nodes.value(command->Parent) : nullptr;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(CommandsTree);
        node->setText(0, command->Caption);
        node->setData(0, CommandRole, index);
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
        nodes.insert(command, node);
    }
}

void TZelkFiscalPrinterLibTest::CommandsTreeMouseDown(QTreeWidgetItem* item)
{
    if (!item)
        return;
    bool ok = false;
    const int index = item->data(0, CommandRole).toInt(&ok);
    if (!ok || index < 0 || index >= FCommands.Count())
        return;
    const TCommand* command = FCommands.Items(index);
    CommandsTree->setCurrentItem(item);
    Memo->clear();
    MethodSource->clear();
    if (command->IsGroup())
        return;

    QStringList source;
    LoadSourceCode(source);
    MethodSource->setPlainText(Demo::SourceCode::GetMethod(source, ClassName, command->Method).join(QLatin1Char('\n')));
    repaint();
    FormToPrinterDriver();
    FP.SetActive(true);
    TCommandRunScope scope(*this);
    Call(command->Method);
}

void TZelkFiscalPrinterLibTest::Call(const QString& methodName)
{
    const TCommandMethod method = FCommandRegistry.Find(methodName);
    if (!method)
        return;
    ClearTransmissionLogClick();
    method();
    RefreshLogClick();
}

void TZelkFiscalPrinterLibTest::ShowTestResult(bool success, const QString& context, bool raiseError)
{
    QString text;
    if (success) {
        text = context + QStringLiteral(": OK");
    } else {
        // "occured" is the text the test reports and their readers know.
        text = context + QStringLiteral(": ErrorMessage occured");
        if (FP.LastError() != 0)
            text += QStringLiteral("\r\n   LastError: ") + FP.LastErrorMessage();
        if (FP.LastNativeError() != 0)
            text += QStringLiteral("\r\n   LastNativeError: ") + FP.LastNativeErrorMessage();
    }
    AddOutput(text);
    PumpTestOutput();
    if (OnTestResult)
        OnTestResult(context, success, success ? QString() : text);
    if (!success && raiseError)
        throw Exception(text);
}

void TZelkFiscalPrinterLibTest::AddOutput(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo->appendPlainText(shown);
}

void TZelkFiscalPrinterLibTest::PumpTestOutput()
{
    if (FTestsRunning || FCommandRunning)
        QCoreApplication::processEvents();
    else
        Memo->repaint();
}

bool TZelkFiscalPrinterLibTest::ControlWait()
{
    // Outside a run nothing filters the input, and a click could start a
    // second command inside this one.
    if (!FTestsRunning && !FCommandRunning)
        return false;
    QCoreApplication::processEvents();
    // A run stops between its tests: the runner reads the key.
    return FCommandRunning && !FTestsRunning && TakeEscPress();
}

TCurrency TZelkFiscalPrinterLibTest::CashRound(double cash)
{
    const double biased = cash > 0 ? cash + 0.00000001 : cash - 0.00000001;
    return TCurrency::FromUnits(qint64(std::nearbyint(biased * 100.0)) * 100);
}

void TZelkFiscalPrinterLibTest::LoadSourceCode(QStringList& lines) const
{
    Demo::SourceCode::LoadSourceCode(lines);
}

// ---------------------------------------------------------------------------
// Test runs

void TZelkFiscalPrinterLibTest::RunTestsSafe()
{
    RunTests(true);
}

void TZelkFiscalPrinterLibTest::RunTestsFull()
{
    RunTests(false);
}

void TZelkFiscalPrinterLibTest::RunTests(bool safeMode)
{
    TTestRunOptions options;
    options.Init(safeMode ? tmSafe : tmFull);
    options.ResultsFolder = LogFolderName->Path();
    TTestRunner runner(*this, FP, options);
    runner.OnProgress = [this](TTestRunner& sender, const QString& msg) { TestRunnerProgress(sender, msg); };
    OnTestResult = [&runner](const QString& context, bool success, const QString& errorMessage) {
        runner.HandleTestResult(context, success, errorMessage);
    };
    {
        TTestRunScope scope(*this, false);
        runner.Run();
    }
    AddOutput(QString());
    AddOutput(runner.Summary());
    AddOutput(QStringLiteral("Report: ") + runner.SaveReport());
}

bool TZelkFiscalPrinterLibTest::RunTestsFromCommandLine()
{
    TTestRunOptions options;
    if (!TTestRunOptions::FromCommandLine(Arguments, options))
        return false;
    const QString askedFolder = options.ResultsFolder;
    if (options.ResultsFolder.isEmpty())
        options.ResultsFolder = LogFolderName->Path();
    if (!options.PortConfigString.isEmpty())
        PortConfigString->setEditText(options.PortConfigString);
    if (!options.Driver.isEmpty()) {
        const int driver = PrinterDriver->findText(options.Driver, Qt::MatchFixedString);
        if (driver >= 0)
            PrinterDriver->setCurrentIndex(driver);
    }
    FormToPrinterDriver();
    Memo->clear();

    TTestRunner runner(*this, FP, options);
    runner.OnProgress = [this](TTestRunner& sender, const QString& msg) { TestRunnerProgress(sender, msg); };
    OnTestResult = [&runner](const QString& context, bool success, const QString& errorMessage) {
        runner.HandleTestResult(context, success, errorMessage);
    };
    // An unattended run must end: an error out of the run is reported and
    // ends it with exit code 2 instead of leaving the window open.
    try {
        TTestRunScope scope(*this, true);
        runner.Run();
    } catch (...) {
        const QString error = DescribeError(std::current_exception());
        AddOutput(QStringLiteral("RUN ERROR: ") + error);
        runner.NoteRunError(error);
    }
    int exitCode = runner.ExitCode();
    QStringList reasons = runner.ExitReasons();
    // The report goes elsewhere when the folder asked for cannot be made;
    // the caller learns why.
    const QString folderFault = askedFolder.isEmpty() ? QString() : MakeFolder(askedFolder);
    try {
        const QString report = runner.SaveReport();
        AddOutput(QStringLiteral("Report: ") + report);
        if (!askedFolder.isEmpty() && QFileInfo(report).absoluteDir() != QDir(askedFolder)) {
            reasons << QStringLiteral("Report not saved in \"%1\" (%2); saved as \"%3\" instead.")
                           .arg(askedFolder, folderFault.isEmpty() ? QStringLiteral("no such folder") : folderFault,
                               report);
            AddOutput(reasons.last());
            exitCode = 2;
        }
        WriteLine(stdout, QFile::encodeName(report));
    } catch (...) {
        reasons << QStringLiteral("Report not saved: ") + DescribeError(std::current_exception());
        AddOutput(reasons.last());
        exitCode = 2;
    }
    for (const QString& reason : reasons)
        WriteLine(stderr, Runner::Types::OneLine(reason).toLocal8Bit());
    if (ExitProgram)
        ExitProgram(exitCode);
    return true;
}

void TZelkFiscalPrinterLibTest::TestRunnerProgress(TTestRunner& /*sender*/, const QString& msg)
{
    AddOutput(msg);
    PumpTestOutput();
}

void TZelkFiscalPrinterLibTest::UpdateInputFilter()
{
    // A run started from the command tree runs inside a command: one filter
    // serves both.
    const bool wanted = FTestsRunning || FCommandRunning;
    if (wanted == FInputFiltered)
        return;
    if (wanted)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    FInputFiltered = wanted;
}

void TZelkFiscalPrinterLibTest::BeginTestRun()
{
    FTestsRunning = true;
    FEscPressed = false;
    UpdateInputFilter();
    PageControl->setCurrentWidget(Results);
    // So that the wheel scrolls the output.
    if (Memo->isEnabled() && Memo->isVisible())
        Memo->setFocus();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void TZelkFiscalPrinterLibTest::EndTestRun()
{
    QGuiApplication::restoreOverrideCursor();
    FTestsRunning = false;
    UpdateInputFilter();
}

void TZelkFiscalPrinterLibTest::BeginCommandRun()
{
    FCommandRunning = true;
    FEscPressed = false;
    UpdateInputFilter();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void TZelkFiscalPrinterLibTest::EndCommandRun()
{
    QGuiApplication::restoreOverrideCursor();
    FCommandRunning = false;
    FEscPressed = false;
    UpdateInputFilter();
}

bool TZelkFiscalPrinterLibTest::CallCommand(const QString& name)
{
    const TCommandMethod method = FCommandRegistry.Find(name);
    if (!method)
        return false;
    method();
    return true;
}

bool TZelkFiscalPrinterLibTest::TakeEscPress()
{
    const bool pressed = FEscPressed;
    FEscPressed = false;
    return pressed;
}

bool TZelkFiscalPrinterLibTest::IsInMemo(const QObject* object) const
{
    for (; object; object = object->parent())
        if (object == Memo)
            return true;
    return false;
}

bool TZelkFiscalPrinterLibTest::eventFilter(QObject* watched, QEvent* event)
{
    if (!FTestsRunning && !FCommandRunning)
        return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (IsKeyboardEvent(type)) {
        // Noted before it is swallowed; the runner reads it between tests.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && QGuiApplication::applicationState() == Qt::ApplicationActive)
            FEscPressed = true;
        return true;
    }
    if (IsMouseEvent(type)) {
        // Scrolling and selecting in the output keep working.
        if (IsInMemo(watched))
            return false;
        if (type != QEvent::ContextMenu) {
            const QPointF point = static_cast<QSinglePointEvent*>(event)->globalPosition();
            if (IsInMemo(QApplication::widgetAt(point.toPoint())))
                return false;
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Start-up and the connection settings

void TZelkFiscalPrinterLibTest::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    // Queued: an offscreen or unmanaged window may never be activated.
    QTimer::singleShot(0, this, [this] { App::ExceptionGuard::Run([this] { FormActivate(); }); });
}

void TZelkFiscalPrinterLibTest::FormActivate()
{
    if (FActivated)
        return;
    FActivated = true;
    FormToPrinterDriver();
    repaint();
    if (RunTestsFromCommandLine())
        return;
    try {
        // A printer that does not answer keeps the window alive, and Esc
        // ends the probe.
        TCommandRunScope scope(*this);
        FP.SetPortConfigString(FP.PortConfigString());
        FP.SetActive(true);
        if (!FP.Active())
            PortConfigString->setEditText(QString());
        FP.DisplayTextEx(zfpdinExternal, QString(), 2, false);
        FP.DisplayTextEx(zfpdinExternal,
            Demo::Utils::StrToStrLen(FP.PrinterDriver(), 30, Common::Conversions::taLeftJustify), 1, true);
        FP.SetActive(false);
        FP.ClearTransmissionLog();
    } catch (...) {
        // The probe only tells whether the port answers.
        PortConfigString->setEditText(QString());
    }
}

void TZelkFiscalPrinterLibTest::closeEvent(QCloseEvent* event)
{
    if (FTestsRunning) {
        AddOutput(QStringLiteral("Window close ignored while the tests are running - press ESC to abort the run"));
        event->ignore();
        return;
    }
    if (FCommandRunning) {
        AddOutput(QStringLiteral("Window close ignored while a command is running - press ESC to stop it"));
        event->ignore();
        return;
    }
    FP.SetActive(false);
    SaveSettings();
    event->accept();
}

void TZelkFiscalPrinterLibTest::UpdatePrinterDriver()
{
    if (FFormToControlBlocked)
        return;
    FP.SetActive(false);
    FormToPrinterDriver();
}

void TZelkFiscalPrinterLibTest::FormToPrinterDriver()
{
    FP.SetPrinterDriver(PrinterDriver->currentText());
    FP.SetPortConfigString(PortConfigString->currentText());
    FP.SetPC2PortConfigString(FSettings.PC2PortConfigString());
    FP.SetLogTransmission(LogTransmission->isChecked());
    FP.SetUseSUBInRefresh(UseSUBInRefresh->isChecked());
    const QString folder = LogFolderName->Path();
    if (!folder.isEmpty() && (QDir(folder).exists() || QDir().mkpath(folder)))
        FP.SetLogFolderName(folder);
    // A log that cannot be written is switched off in the open, not kept
    // ticked with nothing written.
    if (FP.LogTransmission() && FP.TransmissionLogFileName().isEmpty()) {
        FP.SetLogTransmission(false);
        const bool blocked = FFormToControlBlocked;
        FFormToControlBlocked = true;
        LogTransmission->setChecked(false);
        FFormToControlBlocked = blocked;
        const QString message
            = QStringLiteral("Log transmission is switched off: no log file can be written in the folder \"%1\".")
                  .arg(folder.isEmpty() ? FP.LogFolderName() : folder);
        AddOutput(message);
        // Said once the window is up, never from inside its construction;
        // an unattended run has nobody to answer a box.
        if (!CommandLineRun())
            QMetaObject::invokeMethod(
                this,
                [this, message] {
                    if (ShowWarning)
                        ShowWarning(message);
                },
                Qt::QueuedConnection);
    }
}

void TZelkFiscalPrinterLibTest::PrinterDriverToForm()
{
    FFormToControlBlocked = true;
    PrinterDriver->setCurrentIndex(PrinterDriver->findText(FP.PrinterDriver(), Qt::MatchFixedString));
    PortConfigString->setEditText(FP.PortConfigString());
    LogTransmission->setChecked(FP.LogTransmission());
    UseSUBInRefresh->setChecked(FP.UseSUBInRefresh());
    LogFolderName->SetPath(FP.LogFolderName());
    FFormToControlBlocked = false;
}

void TZelkFiscalPrinterLibTest::PortConfigStringDropDown()
{
    QString text = PortConfigString->currentText();
    if (!EditPortConfigString(text, FSettings, this))
        return;
    PortConfigString->clear();
    PortConfigString->addItem(text);
    PortConfigString->setCurrentIndex(0);
    PortConfigString->setEditText(text);
}

// ---------------------------------------------------------------------------
// The tabs

void TZelkFiscalPrinterLibTest::CopyResultsClick()
{
    SetClipboard(Memo->toPlainText());
}

void TZelkFiscalPrinterLibTest::CopyMethodSourceCodeClick()
{
    SetClipboard(MethodSource->toPlainText());
}

void TZelkFiscalPrinterLibTest::CopyFullSourceCodeClick()
{
    SetClipboard(FullSource->toPlainText());
}

void TZelkFiscalPrinterLibTest::CopyTransmissionLogClick()
{
    SetClipboard(TransmissionLog->toPlainText());
}

void TZelkFiscalPrinterLibTest::ShowLogClick()
{
    FP.ShowTransmissionLog();
}

void TZelkFiscalPrinterLibTest::ClearTransmissionLogClick()
{
    FP.ClearTransmissionLog();
    RefreshLogClick();
}

void TZelkFiscalPrinterLibTest::RefreshLogClick()
{
    if (!FP.LogTransmission() || PageControl->currentWidget() != Log)
        return;
    const QString fileName = FP.TransmissionLogFileName();
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        TransmissionLog->clear();
        return;
    }
    // A log of a long session can be huge: only its end is shown.
    QString notice;
    QByteArray bytes;
    const qint64 size = file.size();
    if (size > MaxShownLogBytes && file.seek(size - MaxShownLogBytes)) {
        bytes = file.read(MaxShownLogBytes);
        bytes.remove(0, bytes.indexOf('\n') + 1);
        notice = QStringLiteral("[Only the last 4 MiB of the log are shown; the whole log (%1 bytes) is %2]\n")
                     .arg(size)
                     .arg(fileName);
    } else {
        bytes = file.readAll();
    }
    QString text = Common::Windows1250::Decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    TransmissionLog->setPlainText(notice + text);
}

void TZelkFiscalPrinterLibTest::FPDeviceStatusUpdate(const IZelkFPDeviceStatus& status)
{
    AddOutput(QStringLiteral("SUB Status Flags at %1: %2")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")),
                      status.FlagsAsString()));
}

// ---------------------------------------------------------------------------
// Styles and settings

void TZelkFiscalPrinterLibTest::DoStyleChanged()
{
    Demo::Styles::ApplyStyleToSynEdit(MethodSource, MethodSource->Highlighter());
    Demo::Styles::ApplyStyleToSynEdit(FullSource, FullSource->Highlighter());
}

void TZelkFiscalPrinterLibTest::StyleNameSave()
{
    FSettings.WriteString(Section, QStringLiteral("VCLStyleName"), Styles::SystemMenu::ActiveStyleName());
}

void TZelkFiscalPrinterLibTest::StyleNameRestore()
{
    StyleNameRestore(FSettings.ReadString(Section, QStringLiteral("VCLStyleName"), QString()));
}

void TZelkFiscalPrinterLibTest::StyleNameRestore(const QString& name)
{
    if (!name.isEmpty() && Styles::SystemMenu::StyleNames().contains(name, Qt::CaseInsensitive))
        Styles::SystemMenu::ApplyStyle(name);
}

bool TZelkFiscalPrinterLibTest::CommandLineRun() const
{
    TTestRunOptions options;
    return TTestRunOptions::FromCommandLine(Arguments, options);
}

void TZelkFiscalPrinterLibTest::SaySettingsFailure(const QString& message)
{
    // The settings log the failure; a box would wait for a user an
    // unattended run does not have, also when the window closes.
    if (CommandLineRun())
        return;
    TDialog::ShowWarning(QStringLiteral("ZelkFiscalPrinterLibDemo"), message);
}

void TZelkFiscalPrinterLibTest::SaveSettings()
{
    // An unattended run placed the window, and took its port and driver,
    // for itself: what the user chose stays.
    if (CommandLineRun())
        return;
    const QRect placement = normalGeometry().isValid() ? normalGeometry() : geometry();
    const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    FSettings.Update([&](TIniFile& ini) {
        ini.WriteInteger(Section, QStringLiteral("Left"), placement.x());
        ini.WriteInteger(Section, QStringLiteral("Top"), placement.y());
        ini.WriteInteger(Section, QStringLiteral("Width"), placement.width());
        ini.WriteInteger(Section, QStringLiteral("Height"), placement.height());
        ini.WriteInteger(Section, QStringLiteral("WindowState"), state);
        ini.WriteString(Section, QStringLiteral("LogFolderName.Text"), LogFolderName->Path());
        ini.WriteString(
            Section, QStringLiteral("LogTransmission.Checked"), TDemoSettings::BoolText(LogTransmission->isChecked()));
        ini.WriteString(
            Section, QStringLiteral("UseSUBInRefresh.Checked"), TDemoSettings::BoolText(UseSUBInRefresh->isChecked()));
        ini.WriteString(Section, QStringLiteral("PortConfigString.Text"), PortConfigString->currentText());
        ini.WriteInteger(Section, QStringLiteral("PrinterDriver.ItemIndex"), PrinterDriver->currentIndex());
        ini.WriteInteger(Section, QStringLiteral("LeftPanel.Width"), LeftPanel->width());
        ini.WriteString(Section, QStringLiteral("PageControl.ActivePage"), PageControl->currentWidget()->objectName());
        ini.WriteString(Section, QStringLiteral("VCLStyleName"), Styles::SystemMenu::ActiveStyleName());
    });
}

void TZelkFiscalPrinterLibTest::RestoreSettings()
{
    const TIniFile ini = FSettings.Read();
    const auto text = [&ini](const char* key, const QString& current) {
        return ini.ReadString(Section, QLatin1String(key), current);
    };
    const auto number = [&text](const char* key, int current) {
        bool ok = false;
        const int value = text(key, QString()).toInt(&ok);
        return ok ? value : current;
    };
    const auto checked
        = [&text](const char* key, bool current) { return TDemoSettings::BoolValue(text(key, QString()), current); };
    const int width = number("Width", 0);
    const int height = number("Height", 0);
    if (width > 0 && height > 0) {
        // A place stored while another screen was attached, or partly off
        // the screen, would hide the window or cut its labels.
        const QRect stored(number("Left", x()), number("Top", y()), width, height);
        if (const std::optional<QPoint> kept = UI::ScreenFit::KeptOnScreen(stored)) {
            setGeometry(QRect(*kept, stored.size()));
        } else {
            resize(stored.size());
            UI::ScreenFit::CentreOnScreen(*this);
        }
    }
    const int state = number("WindowState", 0);
    setWindowState(state == 2 ? Qt::WindowMaximized : state == 1 ? Qt::WindowMinimized : Qt::WindowNoState);

    LogFolderName->SetPath(text("LogFolderName.Text", LogFolderName->Path()));
    LogTransmission->setChecked(checked("LogTransmission.Checked", LogTransmission->isChecked()));
    UseSUBInRefresh->setChecked(checked("UseSUBInRefresh.Checked", UseSUBInRefresh->isChecked()));
    PortConfigString->setEditText(text("PortConfigString.Text", PortConfigString->currentText()));
    const int driver = number("PrinterDriver.ItemIndex", PrinterDriver->currentIndex());
    if (driver >= -1 && driver < PrinterDriver->count())
        PrinterDriver->setCurrentIndex(driver);
    const int leftWidth = number("LeftPanel.Width", 0);
    if (leftWidth > 0) {
        const QList<int> sizes = Splitter->sizes();
        Splitter->setSizes({ leftWidth, std::max(sizes.value(0) + sizes.value(1) - leftWidth, 24) });
    }
    const QString activePage = text("PageControl.ActivePage", QString());
    for (int index = 0; index < PageControl->count(); ++index)
        if (!activePage.isEmpty() && PageControl->widget(index)->objectName() == activePage)
            PageControl->setCurrentIndex(index);
    StyleNameRestore(ini.ReadString(Section, QStringLiteral("VCLStyleName"), QString()));
}
