#pragma once

#include "Common.Conversions.h"
#include "Control.Device.h"
#include "Control.DeviceStatus.h"
#include "Control.Objects.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The state of the scripted device and how it answers the members that sell,
// report, read and write options and the status. It stays consistent: a
// closed sale raises the totals of its tax rates and becomes the last
// receipt; a daily report zeroes the totals and becomes the last fiscal
// record; an item outside a receipt is refused; options read back what was
// written. Tests change the public state to script a device (totals, an old
// last record, a clock that is off, status flags, offline reads).
class TZelkDeviceModel
{
public:
    static constexpr int SaleTotalsCount = 7;
    // Native errors the device reports.
    static constexpr int ReceiptAlreadyOpen = 1002;
    static constexpr int DailyReportOverdue = 1116;

    TZelkDeviceModel();

    QString DeviceName = QStringLiteral("ZELK MODEL");
    QString Version = QStringLiteral("1.00");
    bool PrintsInvoices = true;
    bool Pharmacy = false;
    // By option number; a number not listed does not exist on the device.
    QMap<int, QVariant> Options;
    // By tax rate A to G.
    std::array<TCurrency, SaleTotalsCount> SaleTotals {};
    // The last fiscal-memory record: the last daily report.
    TDateTime LastRecordDate = 0;
    // The device clock runs this far ahead of the computer's.
    qint64 ClockOffsetMs = 0;
    // Flags every status read reports; the open-receipt flag follows the sale.
    IZelkFPDeviceStatus Status;
    // The next this many status reads find the device offline.
    int OfflineReads = 0;

    bool ReceiptOpen() const { return FReceiptOpen; }
    const QList<TZelkFPReceiptItem>& OpenItems() const { return FOpenItems; }
    int DailyReports() const { return FDailyReports; }
    int ClosedReceipts() const { return FClosedReceipts; }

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
    TZelkOutcome Sell(const TZelkCall& call);
    TZelkOutcome CloseReceipt(const TZelkCall& call);
    TZelkOutcome ReadDeviceStatus();

    bool FReceiptOpen = false;
    QList<TZelkFPReceiptItem> FOpenItems;
    QList<TZelkFPReceiptItem> FLastItems;
    TCurrency FLastTotal;
    int FDailyReports = 0;
    int FClosedReceipts = 0;
};
