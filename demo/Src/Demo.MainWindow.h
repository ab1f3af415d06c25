#pragma once

#include "Control.Types.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Demo.CommandRegistry.h"
#include "Demo.Commands.h"
#include "Demo.Settings.h"
#include "Runner.Host.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TPathEditFrame;
class TSourceViewer;
class TTestRunner;
class TVclStylesSystemMenu;

// Called once for every reported step: its context, whether it passed, and
// the whole failure text (empty on success).
using TTestResultNotify = std::function<void(const QString& Context, bool Success, const QString& ErrorMessage)>;
// A one-value setter of the control.
using TIntegerSetter = std::function<bool(int value)>;

// The demonstration program's main window: the connection settings handed
// to the control before every command, the tree of demonstration commands,
// their output and source, and the control's transmission log.
//
// A command is a window operation registered by name; clicking it in the
// tree opens the connection, runs it through Call and closes the connection.
// While a command runs the window repaints and the output scrolls, other
// input is swallowed and closing is refused; Esc stops the command's call
// under way and fails its later calls at once.
//
// The window hosts the test runner: from the tree ("Run tests") or, when the
// program was started with "/test", right after it is first shown; such a
// run ends the program with the runner's exit code. During a run the output
// shows the progress, keyboard input and mouse input outside the output are
// swallowed, closing is refused and Esc asks the runner to stop.
class TZelkFiscalPrinterLibTest : public QMainWindow, public ITestHost
{
    Q_OBJECT
public:
    static constexpr const char* SettingsSection = "ZelkFiscalPrinterLibTest";
    static const QString DefaultPortConfigString;
    static const QStringList PrinterDrivers;

    // Settings from the given file (the per-user file by default). The
    // control speaks the printer's protocol unless a device is given (the
    // tests give the scripted model).
    explicit TZelkFiscalPrinterLibTest(
        const QString& settingsFile = TDemoSettings::DefaultFileName(), std::unique_ptr<IZelkDevice> device = nullptr);
    ~TZelkFiscalPrinterLibTest() override;

    // The commands, by name ignoring case; unknown names run nothing. Call
    // clears the control's log first and shows it afterwards (not after an
    // exception, which goes on to the caller).
    TCommandRegistry& CommandRegistry() { return FCommandRegistry; }
    void Call(const QString& methodName);

    // Reports one step as one output entry and through OnTestResult; a
    // failure with raiseError then raises with the failure text.
    void ShowTestResult(bool success, const QString& context, bool raiseError = false);
    TTestResultNotify OnTestResult;

    QString KID;
    // Whole cents, a hair away from zero first so that halves round up.
    static TCurrency CashRound(double cash);

    void LoadSourceCode(QStringList& lines) const;
    void PrinterDriverToForm();
    void FormToPrinterDriver();

    // Events of the window.
    void FormActivate();
    void UpdatePrinterDriver();
    void PortConfigStringDropDown();
    void CommandsTreeMouseDown(QTreeWidgetItem* item);
    void CopyResultsClick();
    void CopyMethodSourceCodeClick();
    void CopyFullSourceCodeClick();
    void CopyTransmissionLogClick();
    void ShowLogClick();
    void RefreshLogClick();
    void ClearTransmissionLogClick();
    void FPDeviceStatusUpdate(const IZelkFPDeviceStatus& status);
    void StyleNameSave();
    void StyleNameRestore();
    // Applies the style of that name (letter case ignored) when there is one.
    void StyleNameRestore(const QString& name);
    void DoStyleChanged();

    // The output box is brought up to date after each entry; during a test
    // run the window processes its pending events there.
    void PumpTestOutput();

    // Test runs. The command-line run reads Arguments (the program's, without
    // its name) and is true when they asked for one; it prints the report
    // file's name on standard output, each reason of an exit code 1 or 2 on
    // standard error (a /out folder the report did not go to among them),
    // stores no window settings, and ends the program through ExitProgram
    // (a queued exit of the event loop by default).
    void RunTestsSafe();
    void RunTestsFull();
    void RunTests(bool safeMode);
    bool RunTestsFromCommandLine();
    QStringList Arguments;
    // Whether Arguments ask for a run from the command line: unattended, so
    // the window opens no box (a settings failure is only logged).
    bool CommandLineRun() const;
    std::function<void(int exitCode)> ExitProgram;
    void TestRunnerProgress(TTestRunner& sender, const QString& msg);
    void BeginTestRun();
    void EndTestRun();
    bool TestsRunning() const { return FTestsRunning; }
    // A command clicked in the tree runs between these.
    void BeginCommandRun();
    void EndCommandRun();
    bool CommandRunning() const { return FCommandRunning; }

    // The runner's host.
    bool CallCommand(const QString& name) override;
    bool TakeEscPress() override;
    // Adds one entry to the output box; CR LF inside gives several lines.
    void AddOutput(const QString& text);

    void SaveSettings();
    void RestoreSettings();
    TDemoSettings& Settings() { return FSettings; }
    const TCommands& Commands() const { return FCommands; }
    bool Activated() const { return FActivated; }

    // -----------------------------------------------------------------------
    // Demonstration commands, one group at a time. Each runs on the
    // connection opened for it and reports every step through
    // ShowTestResult. A group's members are declared here, defined in
    // Commands/Commands.<Group>.cpp (the header line alone, "}" at the start
    // of the line that ends it, so that its source can be shown) and listed
    // in the group's table of RegisterCommands.

    // Basic
    void Send();
    void SendAndRead();
    void Beep();
    void Feed();
    void FeedEx();
    void DisplayText();

    // Programming
    void ProgramIDNo();
    void ProgramHeader();
    void ProgramPrintoutHeader();
    void ProgramClock();
    void SyncClocks();
    void ProgramTaxRates();
    void ProgramTaxRatesNew();
    void PrepareTaxRatesProgramming();
    void PrepareCurrencyChange();
    void SelectCurrencyRecountPrintMode();
    void DiscountCalculationMethods();
    void SetBarCodeHeight();
    void ConfirmServiceInspection();
    void WriteOptions();
    void ReadOptions();
    void ReadOption();
    void WriteOption();
    void SetDefaultCodePages();
    void WriteUSBSettings();

    // Device informations, with the sub-group ReadPrinterInfo
    void Refresh();
    void ReadDeviceStatus();
    void ReadDLEStatus();
    void ReadDLEStatusV();
    void ReadDLEStatusS();
    void ReadLastError();
    void RefreshPrinterInfo();
    void ReadPrinterInfo_PrnInfo();
    void ReadPrinterInfo_PrnInfoEUR();
    void ReadPrinterInfo_ReceiptInfo();
    void ReadPrinterInfo_PrnGeneralInfo();
    void ReadPrinterInfo_PrnFiscalMemoryInfo();
    void ReadPrinterInfo_PowerInfo();
    void ReadPrinterInfo_PrintoutInfo();
    void ReadPrinterInfo_DrawerInfo();
    void ReadPrinterInfo_PowerInfo2();
    void ReadPrinterInfo_CacheMemoryInfo();
    void ReadPrinterInfo_ArticlesDatabaseInfo();
    void ReadPrinterInfo_PrnFiscalMemoryInfo3();
    void ReadPrinterInfo_PrnFiscalMemoryInfo4();
    void ReadPrinterInfo_PrnFiscalMemoryInfo2();
    void ReadPrinterInfo_FiscalizationInfo();
    void ReadPrinterInfo_CommunicationPortInfo();
    void ReadPrinterInfo_All();
    void ReadClock();
    void ReadVersion();
    void ReadVersionEx();
    void ReadProducerOptions();
    void ReadPrintoutInfo();
    void ReadDocumentInfo();
    void ReadDocumentInfoEx();
    void ReadTransactionInfo();
    void ReadServiceBlockadeData();
    void ReadServerInfo();
    void ReadUSBSettings();
    void ReadDisplayInfo();
    void ReadDisplayConnections();
    void SelectTotalsToRead();
    // Reads one kind of printer information (or a combination) and prints it.
    void ReadPrinterInfo(int infoType);

    // Receipts
    void Receipt1();
    void Receipt2();
    void Receipt3();
    void Receipt4();
    void Receipt5();
    void Receipt6();
    void Receipt7();
    void Receipt8();
    void Receipt9();
    void Receipt10();
    void Receipt11();
    void Receipt12();
    void Receipt13();
    void Receipt14();
    void Receipt15();
    void Receipt16();
    void Receipt17();
    void Receipt18();
    void Receipt19();
    void Receipt20();
    void Receipt21();
    void Receipt22();
    void Receipt255();
    void Advance();
    void AbortedReceipt();
    void AdditionalLines();
    void ReadLastReceipt1();
    void ReadLastReceipt2();
    void ReceiptWithNonFiscalPart();
    // The sale of Receipt2 in an open receipt, to its closing.
    void Receipt2Sale();

    // Invoices
    void Invoice1();
    void Invoice1NoCopies();
    void Invoice2();
    void ReadInvoicesCount();
    void ReadInvoicesTotals();
    void ReadInvoiceItemInfo();
    void CanPrintInvoices();
    void GetInvoicesFunctionality();
    // The invoice with every print option; 1 to 9 additional copies, each
    // confirmed on the device, or 255 for the original only.
    void PrintInvoice1(int AdditionalCopyCount);

    // Non fiscal printouts
    void NonFiscalPrintouts();
    void NonFiscalPrintout200_1();
    void NonFiscalPrintout200_2();
    void NonFiscalPrintout200_AsBlock();
    void NonFiscalPrintout200_AsSeparatedLines();
    void NonFiscalPrintout();
    void OpenNonFiscalPrintoutEx();
    void FeedAndCutInOpenDocument();
    void CardReceipt();
    void CardReceiptNoPrompt();
    void QRCodeTest();
    // Printout 200 with every attribute, as one list or line by line.
    void NonFiscalPrintout200_3(bool SeparatedLines);

    // Reports
    void DailyReport();
    void DailyReportEx();
    void ReadLastDailyReport();
    void PeriodicalReport();
    void PeriodicalReportByNo();
    void PrintPeriodicalReport();
    void PrintPeriodicalReportByNo();
    void MonthlyReport();
    void CashierShiftReport();
    void CashierShiftReportEx();
    void PrintServiceInspectionReport();
    void PrintFMEventsReport();

    // e-Documents
    void ReadEReceiptConfiguration();
    void WriteEReceiptConfiguration();
    void ReadEReceiptHUBConfiguration();
    void WriteEReceiptHUBConfiguration();
    void ReadEDocumentVisualizationParameters();
    void WriteEDocumentVisualizationParameters();
    void EReceipt();
    void ReadEReceiptStatus();
    void WriteEDocumentTransactionID();
    void WriteEReceiptTransactionIDEx();
    void ReadEDocument();
    void ReadEDocumentCount();
    void ReadEDocumentList();
    void RemoveRejectedEDocument();

    // ECR-EFT protocol operations
    void ReadEFTSettings();
    void WriteEFTSettings();
    void TestEFTConnection();
    void WriteEFTPayment();
    void CancelEFTPayment();
    void ReadEFTPaymentState();

    // Cash and cashier operations
    void CashOperations();
    void CashierOperations();
    void CashPaidEx();
    void CashBalanceReportEx();

    // Database
    void CheckSalePossibility();
    void CheckDatabase();

    // Graphics
    void WriteBitmap();
    void ReadBitmap();
    void ReadBitmapCRC();
    void CalculateBitmapCRC();
    void DeleteBitmap();
    void BitmapOperations();

    // Animations
    void WriteAnimationFile();
    void ReadAnimationFileCRC();
    void DeleteAnimationFile();
    void SetActiveAnimation();
    void DeleteAllAnimationFiles();
    void ReadAnimationFilesList();
    void WriteAnimationSchedule();
    void ReadAnimationSchedule();

    // Fiscal memory
    void ReadFiscalMemoryRecordsFromRecord0();
    void ReadFiscalMemoryRecordsFromCurrentDate();
    void ReadFiscalMemoryRecords();
    void ReadFiscalMemoryEvents();

    // Protected memory
    void ReadProtectedMemoryInfo();
    void ReadJPK();
    void ReadReceiptJPK();
    void ReadRepositoryDataTransferInfo();
    void PrintCopyOfDocumentsFromGroup();
    void PrintCopyOfDocumentsByType();

    // Drawer
    void OpenDrawer();
    void CheckDrawer();
    void ResetDrawerOpenCounter();
    void ReadDrawerOpenCounter();

    // Pharmacy
    void MedicineValuation();
    void RecipeMedicineValuationORVANTA();
    void PrescriptionValuation();
    void PharmacyReceipt();
    void MedicineOrder();
    void PharmacyCashReport();

    // PC2 notifications
    void PC2NotificationSetup();
    void PC2WaitNotification();
    void PC2GetNotificationFlags();
    void PC2NotificationSetupEx();

    // Other
    void OpenMenu();
    void ReceiptAndNonFiscalPrintout();
    void PC2ToECRPC();
    void ECRPCToPC2();
    void PC2ToECRPCAndECRPCToPC2();
    void TestAll();
    void About();

    // Kosovo
    void SQPrintReceipt1();
    void SQPrintReceipt2();
    void SQPrintReceipt3();
    void SQPrintLastReceiptCopy();
    void SQPLUInsert();
    void SQPLUDelete();
    void SQPLURead();
    void SQPLUPrint();
    void SQNFPrintout();
    void SQPrintDailyReportX();
    void SQReadPLUDBInfo();
    void SQChangeLanguage();
    void SQReadFiscalMemoryRecords();
    // The Kosovo receipt: 1 plain, 2 with a cash and 3 with a percentage
    // discount on the subtotal.
    void SQPrintReceipt(int Variant);

    // Shows the control's About box; tests replace it.
    std::function<void(const QString& Text)> ShowAbout;
    // Tells the user a setting could not be kept (a warning box by default).
    std::function<void(const QString& Text)> ShowWarning;

    // Extended API
    void OpenClose();
    void DisplayTextBasic();
    void IsSupported();
    void RemoveOldLogs();
    void ReadDeviceUniqueID();
    void ResetPrintedPaperLength();
    void SetErrorMode();
    void UseSUBInRefreshRoundTrip();
    void SetCuttingMode();
    void SetPrintoutWidth();
    void SetProtocol();
    void SetInterfaceStyle();
    void SetLoudness();
    void SetInvoiceFlags();
    void SetInvoiceItemFormat();
    void SetInvoiceMargin();
    void SetReceiptItemFormat();
    void SetReceiptDisplayFont();
    void SetReceiptGraphicalFooter();
    void SetPrintoutContrast();
    void SetPrintoutFontThickness();
    void SetPrintoutFontWidth();
    void SetPrintoutTitleFontThickness();
    void SetPrintoutUnderlines();
    void SetDisplayContrast();
    void SetDisplayBacklightIntensity();
    void SetKeyboardBacklightIntensity();
    void SetDelayBetweenReceiptAndAnimation();
    void SetActiveAnimationIndex();
    void SetChangeControl();
    void SetAnimationActivity();
    void ReadActiveAnimation();
    void SetPeriodicalServiceDate();
    void ProgramTaxRatesEx();
    void ProgramTaxRatesExIR();
    void ProgramExchangeRate();
    void ReadExchangeRate();
    void ReceiptOpenExCloseEx();
    void ReceiptCloseExIR();
    void ReceiptFinalizePaymentItems();
    void ReceiptDepositItem2();
    void ReceiptDefineFooterTxtSection();
    void ReadOpenReceiptAmount();
    void ReadLastReceiptGranular();
    void ReadLastReceiptEFT();
    void CashReport();
    void CashierShiftReportEx2();
    void ReadPrintoutGraphicList();
    void SDEndOfFile();

    // Electronic copy
    void ReadSDFile();
    void ReadSDIDFile();
    void ReadSDCardUsingNumbers();
    void ReadSDCardUsingDates();
    void PrintDocumentsFromECopy();
    // The printouts of the last three daily reports, by the range type.
    void ReadSDCard(ZelkFPSDRangeType RangeType);
    // The whole output is this text, shown at once.
    void ShowProgress(const QString& Text);
    // The most characters of card printouts a read shows.
    static constexpr qsizetype MaxCollectedCardText = qsizetype(4) * 1024 * 1024;

    // -----------------------------------------------------------------------
    // Helpers of the commands (Commands/Commands.Helpers.cpp)

    // Reads the option, writes the value read back through the setter and
    // reads it again: one to three lines. An option the device lacks is a
    // skip; a value that is no number is written as 0.
    void SetterRoundTrip(const QString& Name, int OptionIndex, const TIntegerSetter& Setter);
    // A call's result as one line: a failure with one of the listed device
    // errors is a pass "<Name> skipped: <Why> (<error>)".
    void ShowTestResultExpected(
        bool Result, const QString& Name, std::initializer_list<int> ExpectedNative, const QString& Why);
    // KID as the open receipt's e-receipt transaction identifier; inactive
    // e-receipts (1504) are a skip.
    void SendEReceiptTransactionID();
    // Reads the status until the device is neither offline nor in its daily
    // report; false when it still is after the limit.
    bool WaitForDeviceIdle(int MaxMilliseconds);
    // Clears the device's pharmacy valuations ("*a", sent raw); always OK.
    void ClearPharmacyValuations();
    // Demo files next to the program (or up to two folders above it).
    QString AssetPath(const QString& RelativeName) const;
    // Where demo files are looked for from; empty: the program's folder.
    QString ProgramFolder;
    // The most records or packets one read loop takes: no answer of a
    // device keeps the window in a loop without end.
    static constexpr int MaxReadLoopCount = 100000;
    int ReadLoopLimit = MaxReadLoopCount;
    // Reports the failure that ends a loop at ReadLoopLimit; true when the
    // loop may read once more.
    bool BelowReadLoopLimit(int Reads, const QString& Name);
    // Files the commands write go to the control's log folder, else the
    // temporary folder.
    QString WorkFilePath(const QString& FileName) const;
    // "ORVANTA.bmp", else "Grafiki/00 orvanta.bmp"; empty when neither is
    // there.
    QString TestBitmapFile() const;
    // "ORVANTA.PNG" of the demo files or the work folder, else generated into
    // the work folder; raises EFCreateError when it cannot be saved.
    QString AnimationSourceFile() const;
    // The bitmap, or a copy fitted to MaxWidth in the work folder's "Fitted";
    // empty on failure.
    QString FittedBitmapFile(const QString& FileName, int MaxWidth) const;
    // 384, 400 or 576 by the device's name; 576 when it does not answer.
    int DeviceGraphicWidth();

    // The largest part of the log file the log tab loads.
    static constexpr qint64 MaxShownLogBytes = qint64(4) * 1024 * 1024;

    TZelkFiscalPrinter FP;

    QLabel* PrinterDriverLabel;
    QComboBox* PrinterDriver;
    QLabel* PortNameLabel;
    QComboBox* PortConfigString;
    QCheckBox* LogTransmission;
    TPathEditFrame* LogFolderName;
    QCheckBox* UseSUBInRefresh;
    QWidget* Panel;
    QWidget* LeftPanel;
    QTreeWidget* CommandsTree;
    QSplitter* Splitter;
    QTabWidget* PageControl;
    QWidget* Results;
    QWidget* MethodCode;
    QWidget* Code;
    QWidget* Log;
    QPushButton* CopyResults;
    QPushButton* CopyMethodSourceCode;
    QPushButton* CopyFullSourceCode;
    QPushButton* CopyTransmissionLog;
    QPushButton* ShowLog;
    QPushButton* RefreshLog;
    QPushButton* ClearTransmissionLog;
    QPlainTextEdit* Memo;
    TSourceViewer* MethodSource;
    TSourceViewer* FullSource;
    QPlainTextEdit* TransmissionLog;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The application's event filter during a test run or a command.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    void PrepareCommandsTree();
    void RegisterCommands();
    void SaySettingsFailure(const QString& message);
    // The control's wait: the window stays alive while a command or a run
    // is under way (input filtered); Esc stops a command's call.
    bool ControlWait();
    // The input filter is in place while a command or a run is under way.
    void UpdateInputFilter();
    // Whether the widget is the output box or a part of it.
    bool IsInMemo(const QObject* object) const;

    TDemoSettings FSettings;
    TCommands FCommands;
    TCommandRegistry FCommandRegistry;
    TVclStylesSystemMenu* FStyleMenu = nullptr;
    bool FActivated = false;
    bool FShown = false;
    bool FFormToControlBlocked = false;
    bool FTestsRunning = false;
    bool FCommandRunning = false;
    bool FInputFiltered = false;
    // Esc pressed during a run or a command while the program was active.
    bool FEscPressed = false;
};
