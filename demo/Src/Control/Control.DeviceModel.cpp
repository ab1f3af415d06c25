/*
 * Answers control calls from state held in memory, as a small fiscal printer would. Answer matches
 * the member name in one chain of branches, reads arguments by name, and then changes the state,
 * fills OutValues or returns a refusal. A sale runs OpenReceipt, ReceiptItem, CloseReceipt: items
 * gather in FOpenItems, and the closing moves their amounts into SaleTotals and the last receipt.
 * DailyReportEx zeroes those totals and sets LastRecordDate, which together decide whether the
 * next OpenReceipt is refused as overdue.
 */
#include "Control.DeviceModel.h"

#include "Control.Types.h"
#include "Protocol.Errors.h"

#include <QDateTime>

#include <cmath>

namespace {

// The first argument with the name wins, letter case ignored. A missing one gives an invalid
// QVariant, which callers then read as 0 or an empty string.
QVariant Argument(const TZelkCall& call, const QString& name)
{
    for (const TZelkField& argument : call.Arguments)
        if (argument.Name.compare(name, Qt::CaseInsensitive) == 0)
            return argument.Value;
    return {};
}

TCurrency CurrencyArgument(const TZelkCall& call, const QString& name)
{
    const QVariant value = Argument(call, name);
    // A value that already holds a TCurrency passes unchanged; only other types take the way
    // through double.
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>();
    return TCurrency::FromDouble(value.toDouble());
}

bool Is(const TZelkCall& call, const char* member)
{
    return call.Name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0;
}

double Day(TDateTime moment)
{
    // The whole part counts days and the fraction is the time, so 45000.75 becomes 45000.
    return std::floor(moment);
}

// The sale totals are kept by tax rate, "A" to "G".
int TaxRateIndex(const QString& ptu)
{
    const QString rate = ptu.trimmed().toUpper();
    // The size is tested first so that at(0) is not reached for an empty string. " b " gives 1,
    // while "H" and "AB" give -1, which must not be used as an index.
    if (rate.size() != 1 || rate.at(0) < QLatin1Char('A') || rate.at(0) > QLatin1Char('G'))
        return -1;
    return rate.at(0).unicode() - 'A';
}

} // namespace

TZelkDeviceModel::TZelkDeviceModel()
{
    // The options the demonstration commands and tests use; the animation
    // options exist only on devices with animations.
    for (const int option :
        { 2, 3, 5, 31, 34, 35, 36, 37, 38, 39, 64, 65, 66, 85, 87, 88, 91, 92, 97, 98, 112, 113, 114 })
        Options.insert(option, 0);
    // Starts as if a daily report was made today, so sales become overdue only once the device
    // clock reaches a later day or a test sets an older date.
    LastRecordDate = Common::Conversions::EncodeDate(QDate::currentDate());
}

TDateTime TZelkDeviceModel::Now() const
{
    // The offset is added at each read, so the device clock keeps running: 3600000 keeps it one
    // hour ahead.
    return Common::Conversions::EncodeDateTime(QDateTime::currentDateTime().addMSecs(ClockOffsetMs));
}

bool TZelkDeviceModel::IsDailyReportOverdue() const
{
    bool sales = false;
    for (const TCurrency& total : SaleTotals)
        sales = sales || total.Value != 0;
    // Whole days are compared: with sales standing, a record of yesterday is overdue from midnight
    // on, however few hours have passed.
    return sales && Day(LastRecordDate) < Day(Now());
}

TZelkOutcome TZelkDeviceModel::DeviceError(int nativeError)
{
    // Message stays empty, so the control reports its own text for Refused, with the device's text
    // and number beside it.
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.NativeError = nativeError;
    outcome.NativeMessage = QStringLiteral("%1 (%2)").arg(Protocol::Errors::GetErrorText(nativeError)).arg(nativeError);
    return outcome;
}

TZelkOutcome TZelkDeviceModel::Rejected(const QString& message)
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.Message = message;
    return outcome;
}

std::optional<TZelkOutcome> TZelkDeviceModel::Answer(const TZelkCall& call)
{
    // The default outcome is a success, so branches that only change state fall through to the
    // return at the end.
    TZelkOutcome outcome;
    if (Is(call, "ReadVersion")) {
        outcome.OutValues = { { QStringLiteral("Device"), DeviceName }, { QStringLiteral("Version"), Version } };
    } else if (Is(call, "CanPrintInvoices")) {
        if (!PrintsInvoices)
            return Rejected(QStringLiteral("CanPrintInvoices: the device prints no invoices."));
    } else if (Is(call, "ReadProducerOptions")) {
        outcome.OutValues = { { QStringLiteral("Pharmacy"), Pharmacy } };
    } else if (Is(call, "ReadOption")) {
        const int index = Argument(call, QStringLiteral("Index")).toInt();
        if (!Options.contains(index))
            return Rejected(QStringLiteral("ReadOption: the device has no option %1.").arg(index));
        IZelkFPOption option;
        option.Index = index;
        option.Value = Options.value(index);
        outcome.OutValues = option.ToVariant();
    } else if (Is(call, "WriteOption")) {
        const int index = Argument(call, QStringLiteral("Index")).toInt();
        if (!Options.contains(index))
            return Rejected(QStringLiteral("WriteOption: the device has no option %1.").arg(index));
        // The check above keeps a write from creating an option the device lacks.
        Options.insert(index, Argument(call, QStringLiteral("Value")));
    } else if (Is(call, "ReadOptions")) {
        IZelkFPOptions options;
        for (auto option = Options.cbegin(); option != Options.cend(); ++option) {
            IZelkFPOption& item = options.Items(options.Add());
            item.Index = option.key();
            item.Value = option.value();
        }
        outcome.OutValues = { { QStringLiteral("Options"), options.ToVariant() } };
    } else if (Is(call, "WriteOptions")) {
        IZelkFPOptions options;
        options.Assign(Argument(call, QStringLiteral("Options")).toList());
        // All or nothing: an unknown number refuses the whole write.
        for (int index = 0; index < options.Count(); ++index)
            if (!Options.contains(options.Items(index).Index))
                return Rejected(
                    QStringLiteral("WriteOptions: the device has no option %1.").arg(options.Items(index).Index));
        for (int index = 0; index < options.Count(); ++index)
            Options.insert(options.Items(index).Index, options.Items(index).Value);
    } else if (Is(call, "SetDefaultCodePages")) {
        Options.insert(91, 0);
        Options.insert(92, 0);
    } else if (Is(call, "RefreshPrinterInfo")) {
        QVariantList totals;
        for (const TCurrency& total : SaleTotals)
            totals << QVariant::fromValue(total);
        outcome.OutValues
            = { { QStringLiteral("SaleTotals"), totals }, { QStringLiteral("LastRecordDate"), LastRecordDate } };
    } else if (Is(call, "ReadClock")) {
        outcome.OutValues = { { QStringLiteral("Clock"), Now() } };
    } else if (Is(call, "DailyReportEx")) {
        // Refused before anything changes, so totals and record date stay as they were while a
        // receipt is open.
        if (FReceiptOpen)
            return DeviceError(ReceiptAlreadyOpen);
        SaleTotals.fill(TCurrency());
        // The day comes from the call, not from Now(). A missing Date reads as day 0, which makes
        // the next closed sale overdue.
        LastRecordDate = Day(Argument(call, QStringLiteral("Date")).toDouble());
        ++FDailyReports;
    } else if (Is(call, "ReadDeviceStatus")) {
        return ReadDeviceStatus();
    } else if (Is(call, "Refresh") || Is(call, "Beep")) {
        // The device answered.
    } else if (Is(call, "OpenReceipt")) {
        if (FReceiptOpen)
            return DeviceError(ReceiptAlreadyOpen);
        // Tested after the open receipt, so error 1002 wins over 1116 when both apply.
        if (IsDailyReportOverdue())
            return DeviceError(DailyReportOverdue);
        FReceiptOpen = true;
        FOpenItems.clear();
    } else if (Is(call, "ReceiptItem")) {
        return Sell(call);
    } else if (Is(call, "CloseReceipt")) {
        return CloseReceipt(call);
    } else if (Is(call, "AbortReceipt")) {
        if (!FReceiptOpen)
            return Rejected(QStringLiteral("AbortReceipt: no receipt is open."));
        // The items are dropped without reaching SaleTotals or the last receipt.
        FReceiptOpen = false;
        FOpenItems.clear();
    } else if (Is(call, "FinalizeReceipt")) {
        // Goes by the flags in Status alone; FReceiptOpen plays no part here.
        if (!Status.NonFiscalPrintoutIsOpen() && !Status.InvoiceIsOpen())
            return Rejected(QStringLiteral("FinalizeReceipt: no printout is open."));
        Status.SetFlag(dsfNonFiscalPrintoutIsOpen, false);
        Status.SetFlag(dsfInvoiceIsOpen, false);
    } else if (Is(call, "ReadLastReceipt")) {
        QVariantList items;
        for (const TZelkFPReceiptItem& item : FLastItems)
            items << IZelkFPReceipt::ItemToVariant(item);
        outcome.OutValues
            = { { QStringLiteral("Items"), items }, { QStringLiteral("Total"), QVariant::fromValue(FLastTotal) } };
    } else {
        // Tells the caller that the member is not modelled, which differs from a refusal.
        return std::nullopt;
    }
    return outcome;
}

TZelkOutcome TZelkDeviceModel::Sell(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("ReceiptItem: no receipt is open."));
    TZelkFPReceiptItem item;
    item.Name = Argument(call, QStringLiteral("Name")).toString();
    item.PTU = Argument(call, QStringLiteral("PTU")).toString();
    // Checked before the item is stored, because CloseReceipt uses the rate as an index without
    // testing for -1.
    if (TaxRateIndex(item.PTU) < 0)
        return Rejected(QStringLiteral("ReceiptItem: the device has no tax rate \"%1\".").arg(item.PTU));
    item.Quantity = Argument(call, QStringLiteral("Quantity")).toDouble();
    item.Unit = Argument(call, QStringLiteral("Unit")).toString();
    item.Price = CurrencyArgument(call, QStringLiteral("Price"));
    // The amount is taken from the call as given, not worked out from quantity and price.
    item.Amount = CurrencyArgument(call, QStringLiteral("Value"));
    FOpenItems << item;
    return {};
}

TZelkOutcome TZelkDeviceModel::CloseReceipt(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("CloseReceipt: no receipt is open."));
    qint64 sum = 0;
    for (const TZelkFPReceiptItem& item : FOpenItems) {
        sum += item.Amount.Value;
        SaleTotals[size_t(TaxRateIndex(item.PTU))].Value += item.Amount.Value;
    }
    // Discount type 0 is a percentage of the sum, any other an amount.
    const TCurrency discount = CurrencyArgument(call, QStringLiteral("Discount"));
    // With a sum of 10000 units, type 0 and discount 10 take off 1000 and leave 9000. A negative
    // discount makes this negative and so raises the total. A missing type reads as 0, a
    // percentage.
    const qint64 off = Argument(call, QStringLiteral("DiscountType")).toInt() == 0
        ? qint64(std::llround(double(sum) * discount.ToDouble() / 100.0))
        : discount.Value;
    // Copied before FOpenItems is cleared below, so ReadLastReceipt can still list the items.
    FLastItems = FOpenItems;
    FLastTotal = TCurrency::FromUnits(sum - off);
    FOpenItems.clear();
    FReceiptOpen = false;
    ++FClosedReceipts;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadDeviceStatus()
{
    // Works on a copy, so the flags added below do not stick in Status.
    IZelkFPDeviceStatus status = Status;
    status.SetFlag(dsfFiscalPartOfReceiptIsOpen, FReceiptOpen || Status.FiscalPartOfReceiptIsOpen());
    // With OfflineReads at 2, two reads report offline and the third reports what Status holds.
    if (OfflineReads > 0) {
        --OfflineReads;
        status.SetFlag(dsfIsOffline, true);
    }
    TZelkOutcome outcome;
    for (const TZelkField& field : status.Fields())
        outcome.OutValues.insert(field.Name, field.Value);
    return outcome;
}
