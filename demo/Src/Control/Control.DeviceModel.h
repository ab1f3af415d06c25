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

    bool ReceiptOpen() const { return FReceiptOpen; }
    bool InvoiceOpen() const { return FInvoiceOpen; }
    const QList<TZelkFPReceiptItem>& OpenItems() const { return FOpenItems; }
    int DailyReports() const { return FDailyReports; }
    int ClosedReceipts() const { return FClosedReceipts; }
    int ClosedInvoices() const { return FClosedInvoices; }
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
};
