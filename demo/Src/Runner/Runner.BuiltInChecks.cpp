/*
 * Runs device checks selected by name and sends each outcome to the caller's report sink. Run
 * finds the function in a small table; that function calls the printer, and the Check helper turns
 * each result into one report. Device calls are made before their failure text is built, because
 * ErrorInfo reads the error state the printer holds at that moment. A check that lacks the data
 * for its later steps returns early, so the number of reports varies with the outcome. No state is
 * kept between checks apart from what the device itself holds.
 */
#include "Runner.BuiltInChecks.h"

#include "Common.Conversions.h"
#include "Control.ZelkFiscalPrinter.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace Runner::BuiltInChecks {

namespace {

const QString DQ = QStringLiteral("\"");

// Reports a check: the error message is the failure text unless it passed.
void Check(const TCheckReport& report, const QString& context, bool passed, const QString& failure)
{
    // The caller has already built the failure text by now, even for a passed check, so the
    // expressions passed in must be harmless to evaluate on success.
    report(context, passed, passed ? QString() : failure);
}

// Values in failure texts use the system's number format.
QString Number(double value)
{
    // Fifteen significant digits show 1.23 as entered, without the binary rounding tail that
    // seventeen digits would bring out.
    return QLocale::system().toString(value, 'g', 15);
}

QString DateTimeText(TDateTime value)
{
    QDate date;
    int msecOfDay = 0;
    // A value that cannot be decoded is shown as its raw number, so the failure text still tells
    // what the device returned.
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return Number(value);
    return QLocale::system().toString(
        QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecOfDay)), QLocale::ShortFormat);
}

// The bound itself passes, and a NaN fails because its comparison is false. With the 0.005 used
// for amounts, 2.46 and 2.47 are told apart.
bool Near(double value, double expected, double tolerance)
{
    return std::fabs(value - expected) <= tolerance;
}

QString YesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString ErrorInfo(TZelkFiscalPrinter& printer)
{
    // ErrorInfo is evaluated for passed checks too, so an exception while reading the error state
    // would otherwise break off a check that had succeeded. The fixed text takes its place.
    try {
        return QStringLiteral("LastError=%1 (%2) LastNativeError=%3 (%4)")
            .arg(printer.LastError())
            .arg(printer.LastErrorMessage())
            .arg(printer.LastNativeError())
            .arg(printer.LastNativeErrorMessage());
    } catch (...) {
        return QStringLiteral("(error info unavailable)");
    }
}

void CheckVersion(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    QString device;
    QString version;
    const bool read = printer.ReadVersion(device, version);
    Check(report, QStringLiteral("ReadVersion"), read, QStringLiteral("ReadVersion: ") + ErrorInfo(printer));
    // After a failed read the two strings hold nothing worth testing, so only the one failure is
    // reported.
    if (!read)
        return;
    // Trimming makes a name of blanks alone count as empty.
    Check(report, QStringLiteral("ReadVersion: device name"), !device.trimmed().isEmpty(),
        QStringLiteral("ReadVersion: empty device name"));
    Check(report, QStringLiteral("ReadVersion: version"), !version.trimmed().isEmpty(),
        QStringLiteral("ReadVersion: empty version"));
}

void CheckClock(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    TDateTime clock = 0;
    const bool read = printer.ReadClock(clock);
    Check(report, QStringLiteral("ReadClock"), read, QStringLiteral("ReadClock: ") + ErrorInfo(printer));
    if (!read)
        return;
    // The computer's time is taken after the device has answered, so the time spent on the rest of
    // the read counts towards the difference.
    const TDateTime now = Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
    // Date values count in days, hence the factor 1440. A difference of 0.005 days is 7.2 minutes
    // and passes; 0.01 days is 14.4 and fails. The sign is dropped, so a clock that is ahead is
    // treated like one that is behind.
    const double minutes = std::fabs(now - clock) * 24 * 60;
    Check(report, QStringLiteral("ReadClock: within 10 minutes of PC clock"), minutes <= 10,
        QStringLiteral("ReadClock: device %1, PC %2 (%3 min apart)")
            .arg(DateTimeText(clock), DateTimeText(now), QLocale::system().toString(minutes, 'f', 1)));
}

void CheckDeviceStatus(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    // A failed refresh is reported but does not end the check; the status is read on its own
    // below.
    const bool refreshed = printer.Refresh();
    Check(report, QStringLiteral("Refresh"), refreshed, QStringLiteral("Refresh: ") + ErrorInfo(printer));
    IZelkFPDeviceStatus status;
    const bool read = printer.ReadDeviceStatus(status);
    Check(report, QStringLiteral("ReadDeviceStatus"), read, QStringLiteral("ReadDeviceStatus: ") + ErrorInfo(printer));
    if (!read)
        return;
    // Both texts and the single flags come from one status object, so the comparisons below cannot
    // be upset by the device changing state in between.
    const QString text = status.AsString();
    const QString flags = status.FlagsAsString();
    Check(report, QStringLiteral("DeviceStatus: no PaperOut"), !status.PaperOut(), text);
    Check(report, QStringLiteral("DeviceStatus: no PrintingDeviceError"), !status.PrintingDeviceError(), text);
    Check(report, QStringLiteral("DeviceStatus: no PaperCoverIsOpen"), !status.PaperCoverIsOpen(), text);
    Check(report, QStringLiteral("DeviceStatus: no DeviceIsLocked"), !status.DeviceIsLocked(), text);
    // This and the next check look for the label with its colon, whatever value follows it.
    Check(report, QStringLiteral("DeviceStatus: AsString has NonFiscalPrintoutIsOpen"),
        text.contains(QLatin1String("NonFiscalPrintoutIsOpen:")), text);
    Check(report, QStringLiteral("DeviceStatus: AsString has SendingEDocument"),
        text.contains(QLatin1String("SendingEDocument:")), text);
    bool anySet = false;
    for (int flag = 0; flag < DeviceStatusFlagCount; ++flag)
        anySet = anySet || status.Flag(TZelkFPDeviceStatusFlag(flag));
    // Both sides must agree: with no flag set and the text "none" it is false == false and passes,
    // while a set flag with "none" is true == false and fails.
    Check(report,
        QStringLiteral("FlagsAsString = ") + DQ + QStringLiteral("none") + DQ + QStringLiteral(" iff no flag set"),
        anySet == (flags != QLatin1String("none")), QStringLiteral("FlagsAsString=") + DQ + flags + DQ);
    // Each of these flags is tested in both directions: a set flag has to be named in the text,
    // and a clear one must not be.
    for (const TZelkFPDeviceStatusFlag flag : { dsfIsOffline, dsfPrintingInProgress, dsfFiscalPartOfReceiptIsOpen,
             dsfDeviceIsLocked, dsfGeneratingPeriodicalReport, dsfSendingEDocument }) {
        const QString name = QLatin1String(IZelkFPDeviceStatus::FlagNames[flag]);
        const bool value = status.Flag(flag);
        Check(report, QStringLiteral("FlagsAsString lists ") + name + QStringLiteral(" iff set"),
            flags.contains(name) == value,
            QStringLiteral("FlagsAsString=") + DQ + flags + DQ + QStringLiteral(" but ") + name + QLatin1Char('=')
                + YesNo(value));
    }
}

void CheckOptionsRoundTrip(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    IZelkFPOptions options;
    const bool read = printer.ReadOptions(options);
    Check(report, QStringLiteral("ReadOptions"), read, QStringLiteral("ReadOptions: ") + ErrorInfo(printer));
    if (!read)
        return;
    const int count = options.Count();
    Check(
        report, QStringLiteral("ReadOptions: Count > 0"), count > 0, QStringLiteral("ReadOptions returned no options"));
    // Without this return the positions below would include -1.
    if (count == 0)
        return;
    // Ten options give positions 0, 5 and 9. A single option gives 0 three times, so it is read
    // and reported three times.
    for (const int position : { 0, count / 2, count - 1 }) {
        const IZelkFPOption& listed = options.Items(position);
        // The position in the list and the option's own number are different things; ReadOption
        // takes the number.
        const int number = listed.Index;
        IZelkFPOption single;
        const bool readOne = printer.ReadOption(number, single);
        Check(report, QStringLiteral("ReadOption(%1)").arg(number), readOne,
            QStringLiteral("ReadOption(%1): %2").arg(number).arg(ErrorInfo(printer)));
        // One unreadable option skips only its own comparison, and the remaining positions are
        // still tried.
        if (!readOne)
            continue;
        // A password or PIN is compared, never shown.
        Check(report, QStringLiteral("ReadOption(%1) equals ReadOptions value").arg(number),
            listed.Value.toString() == single.Value.toString(),
            QStringLiteral("Option %1: ReadOptions=").arg(number) + DQ + listed.ShownValue() + DQ
                + QStringLiteral(", ReadOption=") + DQ + single.ShownValue() + DQ);
    }
}

void CheckErrorPath(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    // Each call comes before the text that describes its failure.
    const bool accepted = printer.ReceiptItem(QStringLiteral("Test poza paragonem"), QStringLiteral("A"),
        TCurrency::FromDouble(1.00), 1, QStringLiteral("szt"), TCurrency::FromDouble(1.00));
    Check(report, QStringLiteral("ReceiptItem outside receipt returns False"), !accepted,
        QStringLiteral("ReceiptItem outside receipt returned True (receipt open on device?)"));
    // An accepted item leaves no error to inspect, so these two checks would fail for the wrong
    // reason. The error state is inspected before the beep, while it is still the one the refused
    // item left.
    if (!accepted) {
        Check(report, QStringLiteral("LastError <> 0 after rejected command"), printer.LastError() != 0,
            QStringLiteral("LastError = 0 after failure; ") + ErrorInfo(printer));
        Check(report, QStringLiteral("LastErrorMessage not empty"), !printer.LastErrorMessage().trimmed().isEmpty(),
            QStringLiteral("LastErrorMessage empty; ") + ErrorInfo(printer));
    }
    // Beeps in both cases, whether the item was refused or accepted.
    const bool beeped = printer.Beep();
    Check(report, QStringLiteral("Device usable after error (Beep)"), beeped,
        QStringLiteral("Beep: ") + ErrorInfo(printer));
}

void CheckReceiptReadBack(TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    const QString firstName = QStringLiteral("Zażółć gęślą jaźń");
    const QString secondName = QStringLiteral("Mąka wrocławska");
    // The printer call is an argument here, so it has finished before the body asks ErrorInfo for
    // the error state. Returning the result lets a step serve as a condition.
    const auto step = [&](const QString& context, bool done) {
        Check(report, context, done, context + QStringLiteral(": ") + ErrorInfo(printer));
        return done;
    };
    if (!step(QStringLiteral("OpenReceipt"), printer.OpenReceipt()))
        return;
    const bool first = step(QStringLiteral("ReceiptItem 1"),
        printer.ReceiptItem(firstName, QStringLiteral("A"), TCurrency::FromDouble(1.23), 2, QStringLiteral("szt"),
            TCurrency::FromDouble(2.46)));
    // The second item is not sent when the first one failed, and that skipped step is not
    // reported. False here therefore stands for a failure of either item.
    const bool second = first
        && step(QStringLiteral("ReceiptItem 2"),
            printer.ReceiptItem(secondName, QStringLiteral("A"), TCurrency::FromDouble(2.13), 1, QStringLiteral("kg"),
                TCurrency::FromDouble(2.13)));
    if (!second) {
        // Leaves no receipt open; the answer does not matter.
        printer.CloseReceipt(TCurrency(), TCurrency(), TCurrency(), 0);
        return;
    }
    // Both sums are the total of the items: 2 × 1.23 + 1 × 2.13 = 4.59. They have to be changed
    // together with the item lines above and the expected total below.
    if (!step(QStringLiteral("CloseReceipt"),
            printer.CloseReceipt(TCurrency::FromDouble(4.59), TCurrency::FromDouble(4.59), TCurrency(), 0)))
        return;
    IZelkFPReceipt receipt;
    if (!step(QStringLiteral("ReadLastReceipt"), printer.ReadLastReceipt(receipt)))
        return;
    Check(report, QStringLiteral("ReadLastReceipt: ItemsCount = 2"), receipt.ItemsCount() == 2,
        QStringLiteral("ItemsCount = %1\r\n").arg(receipt.ItemsCount()) + receipt.AsString());
    // A wrong item count does not end the check; the guards keep the indexes within the list, so a
    // receipt read back with one item still has that item compared.
    if (receipt.ItemsCount() >= 1) {
        const TZelkFPReceiptItem& item = receipt.Items[0];
        // Blanks around the name are ignored in the comparison, but the failure text shows the
        // name as it was read.
        Check(report, QStringLiteral("Item 1 name round-trip (Polish characters)"), item.Name.trimmed() == firstName,
            QStringLiteral("Item 1 name: sent ") + DQ + firstName + DQ + QStringLiteral(", read ") + DQ + item.Name
                + DQ);
        Check(report, QStringLiteral("Item 1 quantity = 2"), Near(item.Quantity, 2, 0.0005),
            QStringLiteral("Item 1 quantity = ") + Number(item.Quantity));
        Check(report, QStringLiteral("Item 1 price = 1.23"), Near(item.Price.ToDouble(), 1.23, 0.005),
            QStringLiteral("Item 1 price = ") + Number(item.Price.ToDouble()));
        Check(report, QStringLiteral("Item 1 amount = 2.46"), Near(item.Amount.ToDouble(), 2.46, 0.005),
            QStringLiteral("Item 1 amount = ") + Number(item.Amount.ToDouble()));
    }
    if (receipt.ItemsCount() >= 2) {
        const TZelkFPReceiptItem& item = receipt.Items[1];
        Check(report, QStringLiteral("Item 2 name round-trip (Polish characters)"), item.Name.trimmed() == secondName,
            QStringLiteral("Item 2 name: sent ") + DQ + secondName + DQ + QStringLiteral(", read ") + DQ + item.Name
                + DQ);
        Check(report, QStringLiteral("Item 2 amount = 2.13"), Near(item.Amount.ToDouble(), 2.13, 0.005),
            QStringLiteral("Item 2 amount = ") + Number(item.Amount.ToDouble()));
    }
    // Checked whatever the item count was, so a missing item can show up here a second time.
    Check(report, QStringLiteral("ReadLastReceipt: Total = 4.59"), Near(receipt.Total.ToDouble(), 4.59, 0.005),
        QStringLiteral("Total = ") + Number(receipt.Total.ToDouble()));
}

// The result tells whether a check of that name exists, not whether it passed; the outcome goes
// through the report alone.
bool Run(const QString& name, TZelkFiscalPrinter& printer, const TCheckReport& report)
{
    // A new check needs its row here and, to be listed, a row with the same "@" name in the
    // catalogue.
    const struct
    {
        const char* Name;
        void (*Check)(TZelkFiscalPrinter&, const TCheckReport&);
    } checks[] = {
        { "@Version", CheckVersion },
        { "@Clock", CheckClock },
        { "@DeviceStatus", CheckDeviceStatus },
        { "@OptionsRoundTrip", CheckOptionsRoundTrip },
        { "@ErrorPath", CheckErrorPath },
        { "@ReceiptReadBack", CheckReceiptReadBack },
    };
    for (const auto& check : checks) {
        // The whole name has to match, with its "@": "@clock" finds CheckClock, while "Clock" and
        // an empty name find nothing.
        if (name.compare(QLatin1String(check.Name), Qt::CaseInsensitive) == 0) {
            check.Check(printer, report);
            return true;
        }
    }
    return false;
}

} // namespace Runner::BuiltInChecks
