#pragma once

#include "Common.Exception.h"
#include "Control.Device.h"
#include "Control.DeviceStatus.h"
#include "Control.Objects.h"
#include "Control.Types.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TDeviceSession;
class TLogger;

// An exception the control raises out of a call (a scripted "raise").
PELMAR_DECLARE_EXCEPTION(EZelkFiscalPrinter, Exception)

// The fiscal-printer control the demonstration program drives, as a typed
// API with the control's member names: methods return a Boolean success and
// leave the details of a failure in LastError, LastErrorMessage,
// LastNativeError and LastNativeErrorMessage; out-parameters are references;
// money is TCurrency, dates OLE TDateTime, variants QVariant; result objects
// are value classes with AsString.
//
// The link is real: Active opens the protocol core's device session on the
// port string, and the raw members (ResetPort, Send, Read) move bytes on it.
// The members that ask the device for anything else are answered by the
// device behind the control (IZelkDevice): the printer's protocol
// (TProtocolZelkDevice), or in the tests the scripted model. A member that
// asks the device fails with LastError 2 while no link is connected;
// members that ask nothing (Packet, say) do not need one.
//
// While LogTransmission is on, the control logs to a file of its own in
// LogFolderName: the session's traffic and every modelled call with its
// arguments and result (secrets as "***").
//
// Used from one thread.
class TZelkFiscalPrinter
{
public:
    // Without a device the control speaks the printer's protocol.
    explicit TZelkFiscalPrinter(std::unique_ptr<IZelkDevice> device = nullptr);
    ~TZelkFiscalPrinter();
    TZelkFiscalPrinter(const TZelkFiscalPrinter&) = delete;
    TZelkFiscalPrinter& operator=(const TZelkFiscalPrinter&) = delete;

    // Connection settings.
    QString PrinterDriver() const { return FPrinterDriver; }
    void SetPrinterDriver(const QString& value) { FPrinterDriver = value; }
    QString PortConfigString() const { return FPortConfigString; }
    void SetPortConfigString(const QString& value) { FPortConfigString = value; }
    // The port of the printer's second PC channel, in the same form; the
    // link opens with InitPC2Port.
    QString PC2PortConfigString() const { return FPC2PortConfigString; }
    void SetPC2PortConfigString(const QString& value) { FPC2PortConfigString = value; }
    bool UseSUBInRefresh() const { return FUseSUBInRefresh; }
    void SetUseSUBInRefresh(bool value);
    bool LogTransmission() const { return FLogTransmission; }
    void SetLogTransmission(bool value);
    QString LogFolderName() const { return FLogFolderName; }
    void SetLogFolderName(const QString& value);

    // True only while the link is connected. Setting true translates the
    // port string and opens the link: false with LastError 2 and the cause
    // when it cannot be opened (a string the translation refuses, such as
    // one that is no port configuration, a ZelkCommHub string, an empty
    // host or a number that is none; a port that does not answer). Opening
    // sets Timeout from the string. The calls of a link that did not open
    // name its cause.
    bool Active() const;
    void SetActive(bool value);

    // The time-out of a call in ms: a call whose printer says nothing for
    // this long fails with LastError 3, and so does every later call, at
    // once, until the link is opened again.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int value);

    int LastError() const { return FLastError; }
    QString LastErrorMessage() const { return FLastErrorMessage; }
    int LastNativeError() const { return FLastNativeError; }
    QString LastNativeErrorMessage() const { return FLastNativeErrorMessage; }
    // The last call failed because no command of the printer carries the
    // member (or the values it was given); the member's name; the calls
    // made since the control was created, so that a caller tells a later
    // call from the same one.
    bool LastCallNotInProtocol() const { return FNotInProtocol; }
    QString LastCallMember() const { return FLastCallMember; }
    quint64 CallCount() const { return FCallCount; }

    // Called about every 50 ms while a call waits for the printer, so that
    // the host's window stays alive; true stops the call, which fails with
    // LastError 2, and every later call fails at once until the link is
    // opened again.
    std::function<bool()> OnWait;

    QString LibraryVersion() const;

    // The log file, made when logging is on and a folder is set; empty
    // otherwise.
    QString TransmissionLogFileName();
    bool ClearTransmissionLog();
    // Opens the log in the desktop's text viewer (Communication::Hosting).
    bool ShowTransmissionLog();

    // Raw members. ResetPort drops the bytes received and not read; what
    // Send was given still goes out. Packet builds a packet from Data (Windows-1250 bytes),
    // with check digits and frame as asked; it refuses ESC "\" (the frame
    // end) and a character Windows-1250 cannot hold, returning nothing.
    bool ResetPort();
    QByteArray Packet(const QString& Data, bool AddCRC, bool AddFrame);
    bool Send(const QByteArray& Packet);
    // Length bytes at most (capped at MaxReadLength), ending early after the
    // Terminator byte when it is 1 to 255; otherwise exactly Length bytes.
    // A time-out (LastError 3) leaves what came in Packet.
    bool Read(QByteArray& Packet, int Length, int Terminator);
    static constexpr int MaxReadLength = 64 * 1024;

    bool DisplayTextEx(int DisplayIndex, const QString& Text, int LineNumber, bool Scroll);
    bool Beep();
    bool Feed(int LinesCount);
    bool FeedEx(int LinesCount, bool CutAfterFeed);

    // Device information. Refresh reads the state flags, RefreshPrinterInfo
    // also the tax rates, the sale totals by rate (0 to 6), the counters and
    // the date of the last fiscal-memory record.
    bool Refresh();
    bool RefreshPrinterInfo();
    static constexpr int SaleTotalsCount = 7;
    // True when the last call that asked the device succeeded.
    bool LastCmdOK() const { return FLastCmdOK; }
    bool PrinterIsFiscal() const { return FPrinterIsFiscal; }
    bool ReceiptIsOpen() const { return FReceiptIsOpen; }
    bool LastReceiptOK() const { return FLastReceiptOK; }
    int ReceiptCount() const { return FReceiptCount; }
    QString PrinterIDNo() const { return FPrinterIDNo; }
    int IRPrnTaxRatesUsed() const { return FTaxRatesUsed; }
    // A percentage; -1 a rate not used, -2 tax free. -1 outside the rates used.
    double IRPrnTaxRates(int index) const;
    // Zero for an index outside 0 to 6.
    TCurrency IRPrnSaleTotals(int index) const;
    const IZelkFPSaleTotals& PrnSaleTotals() const { return FPrnSaleTotals; }
    TDateTime LastRecordDate() const { return FLastRecordDate; }
    bool ReadPrinterInfo(IZelkPrnInfo& Info, int InfoType);
    bool ReadDeviceStatus(IZelkFPDeviceStatus& Status);
    bool ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error);
    bool ReadDLEStatusV(QVariant& OnLine, QVariant& PaperOut, QVariant& Error);
    // The three DLE flags as one text; empty when the read failed.
    QString ReadDLEStatusS();
    bool ReadLastError(int& LastErrorCode);
    bool ReadClock(TDateTime& Clock);
    bool ReadVersion(QString& Device, QString& Version);
    bool ReadVersionEx(int VersionType, QString& Device, QString& Version);
    bool ReadProducerOptions(IZelkFPProducerOptions& Options);
    bool ReadDocumentInfo(int& Number, bool& ZeroTotals);
    bool ReadDocumentInfoEx(int& Number, bool& ZeroTotals, int& InvoiceNumber);
    bool ReadTransactionInfo(int AmountsKind, int& TransactionState, IZelkFPAmounts& Amounts);
    bool ReadServiceBlockadeData(TDateTime& Date, QString& PhoneNumber);
    bool ReadServerInfo(int ServerType, IZelkFPServerInfo& Info);
    bool ReadUSBSettings(IZelkFPUSBSettings& Modem, IZelkFPUSBSettings& Extended);
    bool ReadDisplayInfo(IZelkFPDisplayInfo& Info);
    bool ReadDisplayConnections(int Connections, IZelkFPConnectedDisplays& Displays);
    // Which totals the receipt-info read returns: receipts' or invoices'.
    bool SelectTotalsToRead(int TotalsToRead);
    bool CanPrintInvoices();

    // Programming.
    bool ProgramIDNo(const QString& IDNo, int Index, int Options, const QString& Text);
    bool ProgramHeader(const QString& Header, int Index, int Options);
    bool ProgramPrintoutHeader(const IZelkFPPrintoutHeader& Header);
    bool ProgramClock(TDateTime Clock);
    bool SyncClocks();
    // The rates A to J: a percentage, -1 not used, -2 tax free.
    using TTaxRates = std::array<double, 10>;
    bool ProgramTaxRates(const TTaxRates& Rates);
    bool ProgramTaxRatesNew(const TTaxRates& Rates, TDateTime ConfirmationDate);
    bool PrepareTaxRatesProgramming(int Mode, const IZelkFPPreparedTaxRates& Data);
    bool PrepareCurrencyChange(const IZelkFPCurrencyChange& Data);
    bool SelectCurrencyRecountPrintMode(int Mode, const IZelkFPCurrencyChange& Data);
    bool SetDiscountCalculationMethod(int Method);
    bool ReadDiscountCalculationMethod(int& Method);
    bool SetBarCodeHeight(int BarCodeType, int Height);
    bool ConfirmServiceInspection(const QString& ServicemanID);
    bool WriteUSBSettings(const IZelkFPUSBSettings& Modem, const IZelkFPUSBSettings& Extended);

    // Device options; PC code pages are options 91 and 92 (0 = Mazovia).
    bool ReadOption(int Index, IZelkFPOption& Option);
    bool WriteOption(const IZelkFPOption& Option);
    bool ReadOptions(IZelkFPOptions& Options);
    // Writes every entry of the list.
    bool WriteOptions(const IZelkFPOptions& Options);
    // Both PC code pages to Mazovia.
    bool SetDefaultCodePages();

    // Texts of the control that closings print: the receipt footer's
    // additional lines (CR LF between lines) and the cashier block (0 the
    // cashier number line, 1 the name, 2 the cash desk). Kept by the control
    // and handed to the device with every closing.
    static constexpr int TxtSectionCount = 3;
    QString FooterTxtSections(int index) const;
    void SetFooterTxtSections(int index, const QString& value);
    QString CashierTxtSections(int index) const;
    void SetCashierTxtSections(int index, const QString& value);
    // 0 left, 1 centred, 2 right.
    int FooterTxtSectionsAlignment() const { return FFooterTxtSectionsAlignment; }
    void SetFooterTxtSectionsAlignment(int value) { FFooterTxtSectionsAlignment = value; }
    // The status query after each command.
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool value) { FAutoRefresh = value; }

    // Sales. Discount type 0 is a percentage, 1 an amount.
    bool OpenReceipt();
    bool ReceiptItem(const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit,
        TCurrency Value);
    bool ReceiptItemEx(const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit,
        TCurrency Value, TCurrency Discount, int DiscountType);
    bool ReceiptItemEx2(const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit,
        TCurrency Value, TCurrency Discount, int DiscountType, int DiscountNameIndex, const QString& DiscountName);
    bool PrintReceiptItem(const IZelkFPReceiptItem& Item);
    bool DepositItem(int DepositType, const QString& Name, TCurrency Price, double Quantity,
        const QString& QuantityUnit, TCurrency Value);
    // Discount type -1 cancels the receipt's discount.
    bool SetReceiptDiscount(int DiscountType, double DiscountValue, const QString& DiscountName);
    bool SetTaxRateDiscount(const QString& TaxRateName, double TaxRateSale, int DiscountType, double DiscountValue,
        int DiscountNameType, const QString& DiscountName);
    bool SetSubtotalDiscount(
        double Subtotal, int DiscountType, double DiscountValue, int DiscountNameType, const QString& DiscountName);
    bool PaymentItem(int AmountType, const QString& Name, TCurrency Value);
    bool PaymentItemEx(const IZelkFPAmount& Amount);
    bool PaymentCashEUR(double EURExchangeRate, double EURReceiptTotal, double EURCash, double EURRest, double Rest);
    bool PrintCustomerIdentifier(int IdentifierType, const QString& Identifier);
    bool Advance(int Operation, const IZelkFPAdvance& Data);
    bool CloseReceipt(TCurrency Total, TCurrency Paid, TCurrency Discount, int DiscountType);
    bool CloseReceiptEx2(const IZelkFPReceiptSummary& ReceiptSummary);
    bool FooterTextItem(int FooterType, const QString& Text);
    bool AbortReceipt();
    bool FinalizeReceipt(int EndType);
    // The whole last receipt, or its summary (counts and total), its items,
    // deposits or payments.
    bool ReadLastReceipt(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptSummary(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptItems(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptDeposits(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptPaymentForms(IZelkFPReceipt& Receipt);
    bool WriteEReceiptTransactionID(int Action, const QString& TransactionID);
    bool CashBalanceReport();
    // The daily report of the date's day, without asking the operator.
    bool DailyReportEx(TDateTime Date);

    // Invoices.
    bool InvoiceOpen(const IZelkFPInvoiceOpenParameters& Parameters);
    bool InvoicePrintItem(const IZelkFPInvoiceItem& Item);
    bool InvoiceClose(const IZelkFPInvoiceCloseParameters& Parameters);
    bool InvoiceCloseEx(const IZelkFPReceiptSummary& InvoiceSummary);
    bool InvoiceFinalize(int EndType);
    bool InvoiceCancel();
    bool ReadInvoicesCount(int& InvoicesCount);
    bool ReadInvoiceItemInfo(int InfoType, int ItemNumber, double& Amount);
    bool GetInvoicesFunctionality(int& Functionality);

    // Non-fiscal printouts: a catalogued printout item by item, printout 200
    // as one flags-and-lines list (the flags, then the text, of each line)
    // or described by parameter objects. A null FooterLines prints no footer
    // list at all, which an empty one does not say.
    bool OpenNonFiscalPrintout(int PrintoutID, int HeaderID);
    bool OpenNonFiscalPrintoutEx(int PrintoutID, int HeaderID, bool UseLeftMargin);
    bool NonFiscalPrintoutItem(int PrintoutID, int ItemID, const IZelkFPVariantList& Arguments);
    bool NonFiscalPrintoutItemEx(int PrintoutID, int ItemID, int Flags, const IZelkFPVariantList& Arguments);
    bool CloseNonFiscalPrintout(int PrintoutID, const QVariant& SystemNumber, const IZelkFPVariantList& Lines);
    bool NonFiscalPrintout200(const IZelkFPVariantList& FlagsAndLines, bool SkipLinesPrintingResultChecking,
        bool CancelPreviousNonFiscalPrintout, const QString& Cashier, const QString& Checkout,
        const QString& SystemNumber, const IZelkFPVariantList* FooterLines);
    bool NonFiscalPrintout(const IZelkFPNonFiscalPrintoutOpenParameters& OpenParameters,
        const IZelkFPVariantList& FlagsAndLines, const IZelkFPNonFiscalPrintoutCloseParameters& CloseParameters);
    bool FeedAndCutInOpenDocument(int PaperCutMode, int PaperFeedMode);
    bool ReadPrintedPaperLength(int& Millimetres);
    bool CardReceipt(const IZelkFPCardTransaction& CardTransaction, int CopyCount, bool PromptUserOnCopy);
    // The numbers of the programmed printout graphics.
    bool ReadPrintoutGraphicList(IZelkFPVariantList& List);
    // The line width in characters the control assumes when it has not read
    // the device's.
    int LineCharCount() const { return FLineCharCount; }
    void SetLineCharCount(int value) { FLineCharCount = value; }

    // Graphics. CRCs are four hexadecimal digits; CalculateBitmapCRC gives
    // the one a bitmap file will have in the named device, and fails when
    // the bitmap does not fit the device's graphic memory.
    bool CalculateBitmapCRC(const QString& DeviceName, const QString& BitmapFileName, QString& CRC);
    bool ReadBitmapCRC(int BitmapType, int BitmapId, QString& CRC);
    bool DeleteBitmap(int BitmapType, int BitmapId);
    bool WriteBitmap(int BitmapType, int BitmapId, int BitmapAttrs, const QString& BitmapFileName);
    // Writes the slot's graphic to the file as a BMP.
    bool ReadBitmap(int BitmapType, int BitmapId, const QString& BitmapFileName);
    // Writes the form of the bitmap the device takes to the output file;
    // AddCRCToOutputBitmapFileName puts " CRC" before its extension.
    bool PrepareBitmapForDevice(const QString& DeviceName, const QString& InputBitmapFileName,
        const QString& OutputBitmapFileName, bool AddCRCToOutputBitmapFileName);

    // Animations the device shows on its display, stored under a file
    // identifier.
    bool WriteAnimationFile(const QString& FileName, const QString& FileId);
    bool ReadAnimationFileCRC(const QString& FileId, QString& CRC);
    bool DeleteAnimationFile(const QString& FileId);
    bool SetActiveAnimation(const QString& FileId);
    bool DeleteAllAnimationFiles();
    bool ReadAnimationFilesList(IZelkFPVariantList& FileIds);
    bool WriteAnimationSchedule(const IZelkFPAnimationSchedule& Schedule);
    bool ReadAnimationSchedule(int ScheduleId, IZelkFPAnimationSchedule& Schedule);

    // The fiscal memory: a cursor set by number or date and read record by
    // record to the end-of-data record; a range read first and next until
    // FMEndOfData; the events of a range until one with DataSize 0. Range
    // bounds are variants: a whole-day date or a record number.
    bool SetFirstFiscalMemoryRecordByNo(int RecordNo);
    bool SetFirstFiscalMemoryRecordByDate(TDateTime Date);
    bool ReadFiscalMemoryRecord(IZelkFPFiscalMemoryRecord& Record);
    bool FMReadFirst(IZelkFPFiscalMemoryRecord& Record, int RangeType, const QVariant& Range);
    bool FMReadNext(IZelkFPFiscalMemoryRecord& Record);
    bool FMEndOfData() const { return FFMEndOfData; }
    bool SetReadFMEventRange(int RangeType, const QVariant& RangeBeg, const QVariant& RangeEnd);
    bool ReadFMEvent(IZelkFPFMEvent& Event);

    // The protected memory: its summary, audit files (JPK) and copies of
    // the documents it keeps.
    bool ReadProtectedMemoryInfo(IZelkFPProtectedMemoryInfo& Info);
    bool ReadJPK(qint64 JPKID, int ContentType, QString& Content);
    bool ReadReceiptJPK(int DailyReportNo, int ReceiptNo, int ContentType, QString& Content);
    bool ReadRepositoryDataTransferInfo(IZelkFPRepositoryDataTransferInfo& Info);
    bool PrintCopyOfDocumentsFromGroup(
        int RangeType, const QVariant& RangeBeg, const QVariant& RangeEnd, int DocumentTypes, int PrintMode);
    bool PrintCopyOfDocumentsByType(
        int RangeType, int DocumentType, const QVariant& RangeBeg, const QVariant& RangeEnd);

    // The electronic copy on the device's card: a text file of the card
    // line by line, its identification file, the printouts of a range
    // packet by packet (first, then next until SDEndOfData), and printouts
    // of documents from the copy. SDEndOfFile is true after a whole file
    // was read.
    bool SDReadFile(const QString& FileName, IZelkFPVariantList& Lines);
    bool SDEndOfFile() const { return FSDEndOfFile; }
    bool SDReadIDFile(IZelkFPSDIDFile& IDFile);
    bool SDReadFirst(
        QString& Packet, int RangeType, const QString& FileName, const QString& Range1, const QString& Range2);
    bool SDReadNext(QString& Packet);
    QString SDFileName() const { return FSDFileName; }
    int SDPacketIndex() const { return FSDPacketIndex; }
    bool SDEndOfData() const { return FSDEndOfData; }
    bool PrintDocumentsFromECopy(
        int RangeType, int DocumentType, int DataSource, const QString& Range1, const QString& Range2);

    // The cash drawer: opened, its state (0 open, 1 closed, 2 not
    // supported) and its opening counter.
    bool OpenDrawer(int DrawerNo);
    bool CheckDrawer(int DrawerNo, int& State);
    bool ReadDrawerOpenCounter(int DrawerNo, int& Counter);
    bool ResetDrawerOpenCounter(int DrawerNo);

    // Pharmacy: valuations of medicines and prescriptions (each kept in the
    // device's valuation list), the pharmacy receipt, a medicine order and
    // the pharmacy's cash report.
    bool MedicineValuation(int Action, const IZelkFPMedicine& Medicine, const IZelkFPValuation& Valuation,
        const IZelkFPStaff& Staff, int PrintFlags, bool Last);
    bool PrescriptionValuation(int Action, const IZelkFPPrescription& Prescription, const IZelkFPValuation& Valuation,
        const IZelkFPStaff& Staff, int PrintFlags);
    bool PharmacyOpenReceipt();
    bool PharmacyReceiptItem(const QString& Name, const QString& PTU, TCurrency Price, double Quantity,
        const QString& Unit, TCurrency Value, TCurrency Charge, const QString& Prescription);
    bool PharmacyCloseReceipt(const IZelkFPReceiptSummary& ReceiptSummary);
    bool MedicineOrder(const IZelkFPOrder& Order, const IZelkFPStaff& Staff, int PrintFlags, int CopyCount);
    bool PharmacyCashReport(const IZelkFPCashReport& Report);

    // Notifications of the device's second PC port, whose link InitPC2Port
    // opens with PC2PortConfigString. WaitForPC2Notification waits at most
    // Timeout ms; PowerOff tells a power-off notification.
    bool InitPC2Port();
    bool SetPC2NotificationMode(int Action, int Mode, int LockMode);
    bool SetPC2NotificationModeEx(int Action, int Mode, int ModeEx, int LockMode);
    bool ReadPC2NotificationInfo(int& Mode, int& LockMode);
    bool ReadPC2NotificationInfoEx(int& Mode, int& ModeEx, int& LockMode);
    bool WaitForPC2Notification(int Interval, int Timeout, bool& PowerOff);
    bool GetPC2NotificationFlags(int& Flags);

    // Explicit link control: Close drops the link, Open opens it as Active
    // does.
    bool Open();
    void Close();
    bool DisplayText(const QString& Text);
    // Whether the driver's receipts have the feature; asks no device.
    bool IsSupported(int Feature) const;
    // Deletes the control's own log files in its log folder last written
    // more than DaysOfLogStorage days ago.
    bool RemoveOldLogs();
    int DaysOfLogStorage() const { return FDaysOfLogStorage; }
    void SetDaysOfLogStorage(int value) { FDaysOfLogStorage = value; }
    bool ReadDeviceUniqueID(QString& DeviceUniqueID);
    bool ResetPrintedPaperLength();
    bool SetErrorMode(int ErrorMode);

    // One-option setters: each writes its device option.
    bool SetCuttingMode(int Value);
    bool SetPrintoutWidth(int Value);
    bool SetProtocol(int Value);
    bool SetInterfaceStyle(int Value);
    bool SetLoudness(int Value);
    bool SetInvoiceFlags(int Value);
    bool SetInvoiceItemFormat(int Value);
    bool SetInvoiceMargin(int Value);
    bool SetReceiptItemFormat(int Value);
    bool SetReceiptDisplayFont(int Value);
    bool SetReceiptGraphicalFooter(int Value);
    bool SetPrintoutContrast(int Value);
    bool SetPrintoutFontThickness(int Value);
    bool SetPrintoutFontWidth(int Value);
    bool SetPrintoutTitleFontThickness(int Value);
    bool SetPrintoutUnderlines(int Value);
    bool SetDisplayContrast(int Value);
    bool SetDisplayBacklightIntensity(int Value);
    bool SetKeyboardBacklightIntensity(int Value);
    bool SetDelayBetweenReceiptAndAnimation(int Value);
    bool SetActiveAnimationIndex(int Value);
    // Option 38: True is change control on (0); option 96: True is the
    // animation active (1).
    bool SetChangeControl(bool Value);
    bool SetAnimationActivity(bool Value);
    bool ReadActiveAnimation(QString& FileId);
    bool SetPeriodicalServiceDate(int Days, const QString& ServicePhone);

    // Tax rates with objects, or with the IR arrays the control holds. The
    // rates (and names, when the device gave them) RefreshPrinterInfo read.
    bool ProgramTaxRatesEx(
        const IZelkFPTaxRates& Rates, const IZelkFPTaxRateNames& Names, const IZelkFPTaxRateNames& Infos);
    IZelkFPTaxRates PrnTaxRates() const;
    // Null when the device gave no names.
    const IZelkFPTaxRateNames* PrnTaxRateNames() const { return FPrnTaxRateNames ? &*FPrnTaxRateNames : nullptr; }
    int IRTaxRatesUsed() const { return FIRTaxRatesUsed; }
    void SetIRTaxRatesUsed(int value) { FIRTaxRatesUsed = value; }
    double IRTaxRates(int index) const;
    void SetIRTaxRates(int index, double value);
    bool ProgramTaxRatesExIR();
    bool ProgramExchangeRate(const QString& CurrencyCode, double Rate);
    bool ReadExchangeRate(const QString& CurrencyCode, double& Rate);

    // Receipts of the newer protocol. IRPaymentValues by payment index
    // (0 cash ... 7 rest) go with CloseReceiptExIR.
    static constexpr int PaymentValuesCount = 8;
    bool OpenReceiptEx(int ReceiptType, int ReceiptMode, int Options);
    bool CloseReceiptEx(TCurrency Total, const IZelkFPPaymentValues& Payments, TCurrency Discount, int DiscountType);
    TCurrency IRPaymentValues(int index) const;
    void SetIRPaymentValues(int index, TCurrency value);
    bool CloseReceiptExIR(TCurrency Total, TCurrency Discount, int DiscountType);
    bool FinalizeReceiptPaymentItems();
    bool DepositItem2(int DepositType, const QString& Name, TCurrency Price, double Quantity,
        const QString& QuantityUnit, TCurrency Value);
    bool DefineFooterTxtSection(const IZelkFPVariantList& Lines);
    bool ReadOpenReceiptAmount(IZelkFPAmount& Amount);
    // The last receipt entry by entry: Empty past its last entry.
    bool ReadLastReceiptItem(int Index, IZelkFPReceiptItem& Item, bool& Empty);
    bool ReadLastReceiptPaymentForm(int Index, IZelkFPAmount& Amount, bool& Empty);
    bool ReadLastReceiptDeposit(int Index, IZelkFPDeposit& Deposit, bool& Empty);
    bool ReadLastReceiptEFTTransactions(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptEFTCashbacks(IZelkFPReceipt& Receipt);
    bool ReadLastReceiptEFTTransaction(int Index, IZelkFPEFTTransaction& Transaction, bool& Empty);
    bool ReadLastReceiptEFTCashback(int Index, IZelkFPAmount& Amount, bool& Empty);
    bool CashReport();
    bool CashierShiftReportEx2(const IZelkFPCashierReport& CashierReport);

    // The device's menu on its display, hidden by the device.
    bool OpenMenu();
    // A non-fiscal printout opened and closed with parameter objects; its
    // lines with NonFiscalPrintoutItemEx.
    bool NonFiscalPrintoutOpen(
        int PrintoutID, int HeaderID, const IZelkFPNonFiscalPrintoutOpenParameters& OpenParameters);
    bool NonFiscalPrintoutClose(int PrintoutID, const IZelkFPNonFiscalPrintoutCloseParameters& CloseParameters);
    // The control's own About box, shown through OnAbout (nothing without
    // one); asks no device.
    void About();
    std::function<void(const QString& Text)> OnAbout;

    // Devices of the Kosovo market: receipt copies, the article database
    // (read first and next until PLUEndOfData), their non-fiscal printout,
    // the X report and the printout language.
    bool PrintLastReceiptCopy();
    bool PLUInsert(const IZelkFPPLU& PLU);
    bool PLUDelete(int FromIndex, int ToIndex);
    bool PLUReadFirst(int FromIndex, int ToIndex, IZelkFPPLU& PLU);
    bool PLUReadNext(IZelkFPPLU& PLU);
    bool PLUEndOfData() const { return FPLUEndOfData; }
    bool PLUPrint(int FromIndex, int ToIndex);
    bool ReadPLUDBInfo(int& TotalCount, int& CurrentCount, int& Precision);
    bool SQOpenNFPrintout(const QString& Title, int Attributes);
    bool SQPrintNFPrintoutLine(const QString& Text, int Attributes);
    bool SQCloseNFPrintout();
    bool PrintDailyReportX();
    bool ChangeLanguage(int Language);

    // Reports. Dates are OLE dates; a range end given as a variant may be a
    // number or a date.
    bool DailyReport();
    bool ReadLastDailyReport(int Kind, IZelkFPDailyReport& Data);
    bool PeriodicalReport(TDateTime FromDate, TDateTime ToDate, int ReportType);
    bool PeriodicalReportByNo(int FromNo, int ToNo, int ReportType);
    bool PrintPeriodicalReport(TDateTime FromDate, TDateTime ToDate, int ReportType);
    bool PrintPeriodicalReportByNo(int FromNo, int ToNo, int ReportType);
    bool CashierShiftReport(const QString& ShiftInfo, const QString& CashierInfo);
    bool CashierShiftReportEx(const IZelkFPCashierReport& CashierReport);
    bool PrintServiceInspectionReport();
    bool PrintFMEventsReport(
        int FMEventsReportType, int AdditionalEvents, const QVariant& RangeBeg, const QVariant& RangeEnd);

    // E-documents.
    bool ReadEReceiptConfiguration(int ConfigurationType, IZelkFPEReceiptConfiguration& Data);
    bool WriteEReceiptConfiguration(int ConfigurationType, const IZelkFPEReceiptConfiguration& Data);
    bool ReadEReceiptHUBConfiguration(IZelkFPEReceiptHUBConfiguration& Data);
    bool WriteEReceiptHUBConfiguration(const IZelkFPEReceiptHUBConfiguration& Data);
    bool ReadEDocumentVisualizationParameters(IZelkFPEDocumentVisualizationParameters& Data);
    bool WriteEDocumentVisualizationParameters(const IZelkFPEDocumentVisualizationParameters& Data);
    bool ReadEReceiptStatus(IZelkFPEReceiptStatus& Status);
    bool WriteEDocumentTransactionID(int Action, const IZelkFPTransactionID& Data);
    bool WriteEReceiptTransactionIDEx(int Action, const QString& TransactionID, int Protocol, int Mode);
    bool ReadEDocument(int NumberType, qint64 Number, int DataFormat, int PacketSize, IZelkFPEReceipt& EReceipt);
    bool ReadEDocumentCount(int Protocol, int State, int& Count);
    bool ReadEDocumentList(int Protocol, int State, IZelkFPVariantList& List);
    bool RemoveRejectedEDocument(qint64 JPKId);

    // Payment terminal.
    bool ReadEFTSettings(IZelkFPEFTSettings& Data);
    bool WriteEFTSettings(const IZelkFPEFTSettings& Data);
    bool TestEFTConnection(bool& EFTIsConnected);
    bool WriteEFTPayment(int Action, const IZelkFPEFTPayment& Data);
    bool ReadEFTPaymentState(int InfoType, IZelkFPEFTPaymentState& Data);

    // Cash, cashiers and the database. "Valuie" is the control's own
    // spelling.
    bool CashPaid(TCurrency Valuie, int PayType);
    bool CashPaidEx(int PayType, const IZelkFPCashPaid& Data);
    bool CashBalanceReportEx(int ReportType);
    bool CashierLogIn(const QString& CashierInfo, const QString& CashInfo);
    bool ChangeLoginInfo(const QString& NewCashierInfo, const QString& NewCashInfo);
    bool RestoreLoginInfo();
    bool CashierLogOut();
    bool CheckSalePossibility(const QString& Name, const QString& TaxRate, bool& CanBeSold);
    bool DatabaseCheckBegin(int Mode);
    bool DatabaseCheckItem(const QString& Name, const QString& TaxRate);
    bool DatabaseCheckFinish();

    // Raised when the device's SUB status has been read.
    std::function<void(const IZelkFPDeviceStatus& Status)> OnDeviceStatusUpdate;

    IZelkDevice& Device() { return *FDevice; }
    TDeviceSession& Session() { return *FSession; }

protected:
    // Runs a modelled call through the device: false with LastError 2
    // while no link is connected; otherwise the device's outcome sets the
    // error properties (success clears them), its status updates are raised
    // and the call is logged. The outcome is handed back for out-values.
    bool Invoke(const TZelkCall& call, TZelkOutcome* outcome = nullptr);

private:
    // The text sections the device prints with a closing.
    TZelkFields ClosingTexts() const;
    // A call whose out-values fill one result object through Assign.
    template <typename TObject> bool InvokeInto(const TZelkCall& call, TObject& object);
    // A read of one entry: its object from the out-value "Entry", and
    // whether there was one.
    template <typename TObject> bool InvokeEntry(const TZelkCall& call, TObject& object, bool& Empty);
    // Writes a file the device's answer holds; false with LastError 1 when
    // it cannot.
    bool SaveFile(const QString& fileName, const QByteArray& bytes);
    // A packet read of the card: the packet and the read's state.
    bool SDRead(const TZelkCall& call, QString& Packet);
    void ClearErrors();
    void SetError(int lastError, const QString& message = QString(), int nativeError = 0,
        const QString& nativeMessage = QString());
    // False, LastError 2, when no link is connected (naming why the last
    // open failed), or when the printer stopped answering or the user
    // stopped a call since the link was opened (LastError 3 or 2).
    bool CheckConnected(const QString& member);
    // A wait slice of a read while a call runs: the host's OnWait, and the
    // end of a call whose printer has been silent for Timeout.
    void WaitSlice(qint64 quietMs);
    // The call ended by a stop or by the printer's silence: its error.
    void SetWaitFailure();
    void LogCall(const QString& call, bool result);
    void Log(const QString& text);
    TLogger* Logger();
    void ResetLogger();

    std::unique_ptr<IZelkDevice> FDevice;
    std::unique_ptr<TDeviceSession> FSession;
    std::unique_ptr<TLogger> FLogger;
    QString FPrinterDriver;
    QString FPortConfigString;
    QString FPC2PortConfigString;
    bool FUseSUBInRefresh = false;
    bool FLogTransmission = false;
    QString FLogFolderName;
    int FTimeout = 10000;
    int FLastError = 0;
    QString FLastErrorMessage;
    int FLastNativeError = 0;
    QString FLastNativeErrorMessage;
    bool FNotInProtocol = false;
    QString FLastCallMember;
    quint64 FCallCount = 0;
    // Why the last open failed; empty once a link opened.
    QString FOpenError;
    // A call is under way since FCallClock started; the printer's silence
    // ends it.
    bool FInCall = false;
    bool FWatchSilence = false;
    QElapsedTimer FCallClock;
    // Since the link opened: the printer stopped answering, or the user
    // stopped a call.
    bool FNotAnswering = false;
    bool FStopped = false;
    bool FLastCmdOK = true;
    bool FPrinterIsFiscal = false;
    bool FReceiptIsOpen = false;
    bool FLastReceiptOK = false;
    int FReceiptCount = 0;
    QString FPrinterIDNo;
    int FTaxRatesUsed = 0;
    TTaxRates FTaxRates {};
    std::array<TCurrency, SaleTotalsCount> FSaleTotals {};
    IZelkFPSaleTotals FPrnSaleTotals;
    TDateTime FLastRecordDate = 0;
    std::array<QString, TxtSectionCount> FFooterTxtSections;
    std::array<QString, TxtSectionCount> FCashierTxtSections;
    int FFooterTxtSectionsAlignment = 1;
    bool FAutoRefresh = true;
    int FLineCharCount = 40;
    bool FFMEndOfData = true;
    bool FPLUEndOfData = true;
    int FDaysOfLogStorage = 30;
    std::optional<IZelkFPTaxRateNames> FPrnTaxRateNames;
    int FIRTaxRatesUsed = 0;
    TTaxRates FIRTaxRates { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    std::array<TCurrency, PaymentValuesCount> FIRPaymentValues {};
    bool FSDEndOfFile = false;
    QString FSDFileName;
    int FSDPacketIndex = 0;
    bool FSDEndOfData = true;
};
