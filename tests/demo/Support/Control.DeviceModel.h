#pragma once

#include "Common.Conversions.h"
#include "Control.Device.h"
#include "Control.DeviceStatus.h"
#include "Control.Objects.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// The state of the scripted device and how it answers the members it models.
// It stays consistent: a closed sale raises the totals of its tax rates and
// the cash in hand and becomes the last receipt; a closed invoice raises the
// invoice totals and count; a daily report zeroes the sale totals and
// becomes the last fiscal record; an item outside a receipt is refused;
// options, the clock, the tax rates and the other settings read back what
// was written. The closings bring the control's text sections, which the
// model keeps as those last printed. Tests change the public state to
// script a device (totals, an old last record, a clock that is off, status
// flags, offline reads, a device that is not fiscal).
class TZelkDeviceModel
{
public:
    static constexpr int SaleTotalsCount = 7;
    static constexpr int TaxRatesCount = 10;
    // The longest line of a receipt footer.
    static constexpr int FooterLineLength = 40;
    // Native errors the device reports.
    static constexpr int WrongParameter = 4;
    static constexpr int NotOnAFiscalDevice = 82;
    static constexpr int ReceiptAlreadyOpen = 1002;
    static constexpr int SameTaxRates = 1020;
    static constexpr int DailyReportOverdue = 1116;
    static constexpr int EReceiptsInactive = 1504;
    static constexpr int DocumentNotFound = 1524;

    TZelkDeviceModel();

    QString DeviceName = QStringLiteral("ZELK MODEL");
    QString Version = QStringLiteral("1.00");
    bool PrintsInvoices = true;
    bool Pharmacy = false;
    // A fiscal device refuses a new tax number and the legacy header.
    bool Fiscal = true;
    QString PrinterIDNo = QStringLiteral("111-222-33-44");
    bool EReceiptsActive = false;
    // By option number; a number not listed does not exist on the device.
    QMap<int, QVariant> Options;
    // The rates A to J: a percentage, -1 not used, -2 tax free; the device
    // keeps totals of A to G.
    std::array<double, TaxRatesCount> TaxRates { 23, 8, 0, 5, 3, -1, -2, -1, -1, -1 };
    // By tax rate A to G.
    std::array<TCurrency, SaleTotalsCount> SaleTotals {};
    std::array<TCurrency, SaleTotalsCount> InvoiceTotals {};
    TCurrency CashInHand;
    // The last fiscal-memory record: the last daily report.
    TDateTime LastRecordDate = 0;
    // The device clock runs this far ahead of the computer's.
    qint64 ClockOffsetMs = 0;
    // Flags every status read reports; the open-document flags follow the
    // sale and the invoice.
    IZelkFPDeviceStatus Status;
    // The next this many status reads find the device offline.
    int OfflineReads = 0;
    // No USB identifiers are set.
    IZelkFPUSBSettings USBModem;
    IZelkFPUSBSettings USBExtended;
    int DiscountCalculationMethod = 0;
    QMap<int, int> BarCodeHeights;
    IZelkFPPrintoutHeader PrintoutHeader;
    // Characters in a line of the standard font.
    int LineCharCount = 48;

    // Non-fiscal printouts and graphics. Paper advances by a fixed length
    // per printed line. The programmed printout graphics by slot, each with
    // the CRC of the file written into it; an empty slot reads "0000".
    static constexpr int MillimetresPerLine = 4;
    static constexpr int PrintoutGraphicSlots = 12;
    // A bitmap file larger than this does not fit the graphic memory.
    static constexpr qint64 GraphicMemoryBytes = 128 * 1024;
    int PrintedPaperLength = 0;
    QMap<int, QString> PrintoutGraphics;
    // The CRC a bitmap file gets in the device: CRC-16 of its bytes, four
    // upper-case digits; nothing when it cannot be read or does not fit.
    static std::optional<QString> BitmapFileCRC(const QString& fileName);

    // The bytes of the file written into each printout slot; a read gives
    // them back (an empty slot reads as a small white BMP).
    QMap<int, QByteArray> PrintoutGraphicBitmaps;
    static QByteArray EmptyBitmap();

    // Animations: the files by identifier with their CRC, the active one,
    // the schedules by number (schedule 0 always exists).
    static constexpr int AnimationInUse = 1083;
    QMap<QString, QString> AnimationFiles;
    QString ActiveAnimation;
    QMap<int, QVariantMap> AnimationSchedules;

    // The fiscal memory: records before the daily reports of this model
    // (fiscalisation and the like), one record per day back from
    // LastRecordDate, then the end-of-data record; the events of any range.
    int EarlierFiscalRecords = 3;
    int FMEvents = 2;
    int FiscalMemoryRecordCount() const { return EarlierFiscalRecords + FDailyReports; }
    // The protected memory's last audit file and the repository's state.
    qint64 LastJPKID = 42;
    int JPKToShip = 0;

    // The electronic copy's card: "id.txt" and the identification file,
    // and SDPackets packets for any range of printouts.
    QStringList SDIdText { QStringLiteral("ZELK MODEL"), QStringLiteral("Kopia elektroniczna"),
        QStringLiteral("Karta 1") };
    int SDPackets = 3;

    // The cash drawer: supported or not, open or not, opened how often.
    bool DrawerSupported = true;
    bool DrawerOpen = false;
    int DrawerOpenCounter = 0;

    // PC2 notifications: the mode stored; a wait returns at once, with the
    // power-off flag when PC2PowerOff; the events pending.
    int PC2Mode = 0;
    int PC2ModeEx = 0;
    int PC2LockMode = 0;
    bool PC2PowerOff = false;
    int PC2PendingFlags = 0;

    // The article database by index, its capacity; the printout language.
    QMap<int, QVariantMap> PLUs;
    static constexpr int PLUCapacity = 10000;
    int Language = 0;

    // Exchange rates by currency code.
    QMap<QString, double> ExchangeRates;

    // E-documents. The configuration's Key is a secret.
    IZelkFPEReceiptConfiguration EReceiptConfiguration;
    IZelkFPEReceiptHUBConfiguration EReceiptHUBConfiguration;
    int EDocumentCompression = zfppcDefaultCompression;
    struct TEDocument
    {
        qint64 JPKId = 0;
        int State = zfpdsPendingNotPrinted;
    };
    QList<TEDocument> EDocuments;
    // The picture of an e-document: a small PNG file.
    static QByteArray EDocumentPicture(qint64 number);

    // Payment terminal: the link's speed, whether a terminal answers, the
    // last transaction.
    int EFTSpeed = 9600;
    bool EFTConnected = false;

    // Cash in euro beside CashInHand; the cashier logged in, empty when none;
    // the tax rate of each name sold (the device's database of goods).
    TCurrency CashInHandEUR;
    QString LoggedCashier;
    QMap<QString, QString> SoldNames;

    bool ReceiptOpen() const { return FReceiptOpen; }
    bool InvoiceOpen() const { return FInvoiceOpen; }
    const QList<TZelkFPReceiptItem>& OpenItems() const { return FOpenItems; }
    int DailyReports() const { return FDailyReports; }
    int ClosedReceipts() const { return FClosedReceipts; }
    int ClosedInvoices() const { return FClosedInvoices; }
    // The non-fiscal printout open, 0 when none.
    int OpenPrintout() const { return FOpenPrintout; }
    int NonFiscalPrintouts() const { return FNonFiscalPrintouts; }
    bool DatabaseCheckOpen() const { return FDatabaseCheckOpen; }
    // The text sections of the last closing.
    const QStringList& PrintedFooterTxtSections() const { return FPrintedFooter; }
    const QStringList& PrintedCashierTxtSections() const { return FPrintedCashier; }

    // The device's clock now.
    TDateTime Now() const;
    // Sales stand after a daily report of an earlier day than today's.
    bool IsDailyReportOverdue() const;

    // The device's answer to a member it models; nothing for other members.
    std::optional<TZelkOutcome> Answer(const TZelkCall& call);

    // A device error with the device's own text and its number in
    // parentheses.
    static TZelkOutcome DeviceError(int nativeError);
    // A call the device refuses without an error number of its own.
    static TZelkOutcome Rejected(const QString& message);

private:
    using THandler = TZelkOutcome (TZelkDeviceModel::*)(const TZelkCall& call);
    struct THandlerRow
    {
        const char* Member;
        THandler Handler;
    };
    static const THandlerRow Handlers[];

    TZelkOutcome Succeed(const TZelkCall&) { return {}; }
    TZelkOutcome ReadVersion(const TZelkCall& call);
    TZelkOutcome CanPrintInvoices(const TZelkCall& call);
    TZelkOutcome ReadProducerOptions(const TZelkCall& call);
    TZelkOutcome ReadOption(const TZelkCall& call);
    TZelkOutcome WriteOption(const TZelkCall& call);
    TZelkOutcome ReadOptions(const TZelkCall& call);
    TZelkOutcome WriteOptions(const TZelkCall& call);
    TZelkOutcome SetDefaultCodePages(const TZelkCall& call);
    TZelkOutcome Refresh(const TZelkCall& call);
    TZelkOutcome RefreshPrinterInfo(const TZelkCall& call);
    TZelkOutcome ReadPrinterInfo(const TZelkCall& call);
    TZelkOutcome ReadClock(const TZelkCall& call);
    TZelkOutcome ReadDeviceStatus(const TZelkCall& call);
    TZelkOutcome ReadDLEStatus(const TZelkCall& call);
    TZelkOutcome ReadLastError(const TZelkCall& call);
    TZelkOutcome ReadDocumentInfo(const TZelkCall& call);
    TZelkOutcome ReadTransactionInfo(const TZelkCall& call);
    TZelkOutcome ReadServiceBlockadeData(const TZelkCall& call);
    TZelkOutcome ReadServerInfo(const TZelkCall& call);
    TZelkOutcome ReadUSBSettings(const TZelkCall& call);
    TZelkOutcome WriteUSBSettings(const TZelkCall& call);
    TZelkOutcome ReadDisplayInfo(const TZelkCall& call);
    TZelkOutcome ReadDisplayConnections(const TZelkCall& call);
    TZelkOutcome SelectTotalsToRead(const TZelkCall& call);
    TZelkOutcome ProgramIDNo(const TZelkCall& call);
    TZelkOutcome ProgramHeader(const TZelkCall& call);
    TZelkOutcome ProgramPrintoutHeader(const TZelkCall& call);
    TZelkOutcome ProgramClock(const TZelkCall& call);
    TZelkOutcome SyncClocks(const TZelkCall& call);
    TZelkOutcome ProgramTaxRates(const TZelkCall& call);
    TZelkOutcome ProgramTaxRatesNew(const TZelkCall& call);
    TZelkOutcome SetDiscountCalculationMethod(const TZelkCall& call);
    TZelkOutcome ReadDiscountCalculationMethod(const TZelkCall& call);
    TZelkOutcome SetBarCodeHeight(const TZelkCall& call);
    TZelkOutcome DailyReportEx(const TZelkCall& call);
    TZelkOutcome CashBalanceReport(const TZelkCall& call);
    TZelkOutcome OpenReceipt(const TZelkCall& call);
    TZelkOutcome Sell(const TZelkCall& call);
    TZelkOutcome PrintReceiptItem(const TZelkCall& call);
    TZelkOutcome DepositItem(const TZelkCall& call);
    TZelkOutcome SetTaxRateDiscount(const TZelkCall& call);
    TZelkOutcome InReceipt(const TZelkCall& call);
    TZelkOutcome Payment(const TZelkCall& call);
    TZelkOutcome Advance(const TZelkCall& call);
    TZelkOutcome CloseReceipt(const TZelkCall& call);
    TZelkOutcome CloseReceiptEx2(const TZelkCall& call);
    TZelkOutcome FooterTextItem(const TZelkCall& call);
    TZelkOutcome AbortReceipt(const TZelkCall& call);
    TZelkOutcome FinalizeReceipt(const TZelkCall& call);
    TZelkOutcome ReadLastReceipt(const TZelkCall& call);
    TZelkOutcome WriteEReceiptTransactionID(const TZelkCall& call);
    TZelkOutcome InvoiceOpenCall(const TZelkCall& call);
    TZelkOutcome InvoicePrintItem(const TZelkCall& call);
    TZelkOutcome InvoiceClose(const TZelkCall& call);
    TZelkOutcome InvoiceFinalize(const TZelkCall& call);
    TZelkOutcome InvoiceCancel(const TZelkCall& call);
    TZelkOutcome ReadInvoicesCount(const TZelkCall& call);
    TZelkOutcome ReadInvoiceItemInfo(const TZelkCall& call);
    TZelkOutcome GetInvoicesFunctionality(const TZelkCall& call);

    // Non-fiscal printouts and graphics.
    TZelkOutcome OpenNonFiscalPrintout(const TZelkCall& call);
    TZelkOutcome NonFiscalPrintoutItem(const TZelkCall& call);
    TZelkOutcome CloseNonFiscalPrintout(const TZelkCall& call);
    TZelkOutcome WholeNonFiscalPrintout(const TZelkCall& call);
    TZelkOutcome FeedAndCutInOpenDocument(const TZelkCall& call);
    TZelkOutcome ReadPrintedPaperLength(const TZelkCall& call);
    TZelkOutcome CardReceipt(const TZelkCall& call);
    TZelkOutcome ReadPrintoutGraphicList(const TZelkCall& call);
    TZelkOutcome CalculateBitmapCRC(const TZelkCall& call);
    TZelkOutcome ReadBitmapCRC(const TZelkCall& call);
    TZelkOutcome DeleteBitmap(const TZelkCall& call);
    TZelkOutcome WriteBitmap(const TZelkCall& call);
    // The slot a bitmap call names; nothing outside the printout slots.
    std::optional<int> GraphicSlot(const TZelkCall& call) const;

    TZelkOutcome ReadBitmap(const TZelkCall& call);
    TZelkOutcome PrepareBitmapForDevice(const TZelkCall& call);
    TZelkOutcome WriteAnimationFile(const TZelkCall& call);
    TZelkOutcome ReadAnimationFileCRC(const TZelkCall& call);
    TZelkOutcome DeleteAnimationFile(const TZelkCall& call);
    TZelkOutcome SetActiveAnimation(const TZelkCall& call);
    TZelkOutcome DeleteAllAnimationFiles(const TZelkCall& call);
    TZelkOutcome ReadAnimationFilesList(const TZelkCall& call);
    TZelkOutcome WriteAnimationSchedule(const TZelkCall& call);
    TZelkOutcome ReadAnimationSchedule(const TZelkCall& call);

    TZelkOutcome SetFirstFiscalMemoryRecordByNo(const TZelkCall& call);
    TZelkOutcome SetFirstFiscalMemoryRecordByDate(const TZelkCall& call);
    TZelkOutcome ReadFiscalMemoryRecord(const TZelkCall& call);
    TZelkOutcome FMReadFirst(const TZelkCall& call);
    TZelkOutcome FMReadNext(const TZelkCall& call);
    TZelkOutcome SetReadFMEventRange(const TZelkCall& call);
    TZelkOutcome ReadFMEvent(const TZelkCall& call);
    TZelkOutcome ReadProtectedMemoryInfo(const TZelkCall& call);
    TZelkOutcome ReadJPK(const TZelkCall& call);
    TZelkOutcome ReadRepositoryDataTransferInfo(const TZelkCall& call);
    // The record at the cursor, which moves on; the end-of-data record past
    // the last.
    QVariantMap FiscalRecord();
    // The first record of the day or later; past the last when none.
    int FirstRecordOf(TDateTime date) const;

    TZelkOutcome SDReadFile(const TZelkCall& call);
    TZelkOutcome SDReadIDFile(const TZelkCall& call);
    TZelkOutcome SDReadFirst(const TZelkCall& call);
    TZelkOutcome SDReadNext(const TZelkCall& call);
    QVariantMap SDPacket();

    TZelkOutcome OpenDrawer(const TZelkCall& call);
    TZelkOutcome CheckDrawer(const TZelkCall& call);
    TZelkOutcome ReadDrawerOpenCounter(const TZelkCall& call);
    TZelkOutcome ResetDrawerOpenCounter(const TZelkCall& call);
    TZelkOutcome SetPC2NotificationMode(const TZelkCall& call);
    TZelkOutcome ReadPC2NotificationInfo(const TZelkCall& call);
    TZelkOutcome WaitForPC2Notification(const TZelkCall& call);
    TZelkOutcome GetPC2NotificationFlags(const TZelkCall& call);

    // Other and Kosovo.
    TZelkOutcome PLUInsert(const TZelkCall& call);
    TZelkOutcome PLUDelete(const TZelkCall& call);
    TZelkOutcome PLUReadFirst(const TZelkCall& call);
    TZelkOutcome PLUReadNext(const TZelkCall& call);
    TZelkOutcome ReadPLUDBInfo(const TZelkCall& call);
    TZelkOutcome ChangeLanguage(const TZelkCall& call);
    // The article at the cursor, which moves on.
    TZelkOutcome PLUAtCursor();

    // Extended API.
    TZelkOutcome OptionSetter(const TZelkCall& call);
    TZelkOutcome ReadActiveAnimation(const TZelkCall& call);
    TZelkOutcome ReadDeviceUniqueID(const TZelkCall& call);
    TZelkOutcome ResetPrintedPaperLength(const TZelkCall& call);
    TZelkOutcome ProgramTaxRatesEx(const TZelkCall& call);
    TZelkOutcome ProgramExchangeRate(const TZelkCall& call);
    TZelkOutcome ReadExchangeRate(const TZelkCall& call);
    TZelkOutcome CloseReceiptEx(const TZelkCall& call);
    TZelkOutcome InReceiptFooter(const TZelkCall& call);
    TZelkOutcome ReadOpenReceiptAmount(const TZelkCall& call);
    TZelkOutcome ReadLastReceiptEntry(const TZelkCall& call);
    // Sets the rates when they differ from the device's; 1020 otherwise.
    TZelkOutcome SetTaxRates(const QVariantList& rates);

    // Reports.
    TZelkOutcome DailyReport(const TZelkCall& call);
    TZelkOutcome ReadLastDailyReport(const TZelkCall& call);
    TZelkOutcome PeriodicalReport(const TZelkCall& call);
    TZelkOutcome PeriodicalReportByNo(const TZelkCall& call);
    TZelkOutcome PrintedReport(const TZelkCall& call);
    // Ends the day: the totals go to the last daily report and are zeroed.
    void CloseDay(TDateTime date);

    // E-documents.
    TZelkOutcome ReadEReceiptConfiguration(const TZelkCall& call);
    TZelkOutcome WriteEReceiptConfiguration(const TZelkCall& call);
    TZelkOutcome ReadEReceiptHUBConfiguration(const TZelkCall& call);
    TZelkOutcome WriteEReceiptHUBConfiguration(const TZelkCall& call);
    TZelkOutcome ReadEDocumentVisualizationParameters(const TZelkCall& call);
    TZelkOutcome WriteEDocumentVisualizationParameters(const TZelkCall& call);
    TZelkOutcome ReadEReceiptStatus(const TZelkCall& call);
    TZelkOutcome ReadEDocument(const TZelkCall& call);
    TZelkOutcome ReadEDocumentCount(const TZelkCall& call);
    TZelkOutcome ReadEDocumentList(const TZelkCall& call);
    TZelkOutcome RemoveRejectedEDocument(const TZelkCall& call);
    // The documents in a state; the states 4 to 6 stand for several.
    QList<TEDocument> EDocumentsIn(int state) const;

    // Payment terminal.
    TZelkOutcome ReadEFTSettings(const TZelkCall& call);
    TZelkOutcome WriteEFTSettings(const TZelkCall& call);
    TZelkOutcome TestEFTConnection(const TZelkCall& call);
    TZelkOutcome WriteEFTPayment(const TZelkCall& call);
    TZelkOutcome ReadEFTPaymentState(const TZelkCall& call);

    // Cash, cashiers and the database.
    TZelkOutcome CashPaid(const TZelkCall& call);
    TZelkOutcome CashPaidEx(const TZelkCall& call);
    // Moves cash into or out of the drawer of the operation's currency;
    // refuses a pay-out larger than the drawer holds.
    TZelkOutcome MoveCash(const QString& member, int payType, TCurrency amount);
    TZelkOutcome CashierLogIn(const TZelkCall& call);
    TZelkOutcome ChangeLoginInfo(const TZelkCall& call);
    TZelkOutcome RestoreLoginInfo(const TZelkCall& call);
    TZelkOutcome CashierLogOut(const TZelkCall& call);
    TZelkOutcome CheckSalePossibility(const TZelkCall& call);
    TZelkOutcome DatabaseCheckBegin(const TZelkCall& call);
    TZelkOutcome DatabaseCheckItem(const TZelkCall& call);
    TZelkOutcome DatabaseCheckFinish(const TZelkCall& call);
    // A report or printout cannot start inside an open document.
    std::optional<TZelkOutcome> RefuseInsideDocument() const;

    // Adds a sold line to the open receipt; refused outside one.
    TZelkOutcome AddItem(const QString& member, const TZelkFPReceiptItem& item, TCurrency net);
    // A footer line over the receipt's length makes the device refuse.
    std::optional<TZelkOutcome> CheckFooter(const TZelkCall& call);
    // Ends the open receipt: its totals go to the device's.
    void CloseSale(TCurrency total, const QList<IZelkFPAmount>& payments, const QList<IZelkFPDeposit>& deposits);
    void KeepTexts(const TZelkCall& call);
    void ClearReceipt();
    void ClearInvoice();
    QVariantList TotalsList(const std::array<TCurrency, SaleTotalsCount>& totals) const;

    bool FReceiptOpen = false;
    // Closed with end type 3: footer items until FinalizeReceipt.
    bool FReceiptFooterOpen = false;
    QList<TZelkFPReceiptItem> FOpenItems;
    QList<IZelkFPDeposit> FOpenDeposits;
    QList<IZelkFPAmount> FOpenPayments;
    std::array<TCurrency, SaleTotalsCount> FReceiptTotals {};
    QList<TZelkFPReceiptItem> FLastItems;
    QList<IZelkFPDeposit> FLastDeposits;
    QList<IZelkFPAmount> FLastPayments;
    TCurrency FLastTotal;
    bool FLastReceiptOK = false;
    bool FInvoiceOpen = false;
    bool FInvoiceFooterOpen = false;
    std::array<TCurrency, SaleTotalsCount> FInvoiceLineTotals {};
    double FLastInvoiceItemAmount = 0;
    int FTotalsToRead = 0;
    int FLastDeviceError = 0;
    int FDailyReports = 0;
    int FClosedReceipts = 0;
    int FClosedInvoices = 0;
    QStringList FPrintedFooter;
    QStringList FPrintedCashier;

    int FOpenPrintout = 0;
    int FNonFiscalPrintouts = 0;
    // The totals and the day of the last daily report.
    std::array<TCurrency, SaleTotalsCount> FLastReportTotals {};
    int FLastReportReceipts = 0;
    int FReceiptsAtLastReport = 0;
    // The last e-receipt transaction identifier written.
    QString FLastTransactionID;
    QVariantMap FLastEFTPayment;
    QString FLoginCashier;
    bool FDatabaseCheckOpen = false;
    int FFMCursor = 0;
    int FFMEventCursor = 0;
    int FSDPacket = 0;
    // The articles a read goes through, and the next one.
    QList<int> FPLURange;
    int FPLUCursor = 0;
};
