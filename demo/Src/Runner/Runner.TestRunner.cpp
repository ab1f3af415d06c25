/*
 * Runs the catalogue's tests on a fiscal printer and turns what their checks report into results,
 * a summary, a text report and an exit code. Run prepares the device in Preflight, takes the rows
 * through SelectTest and RunTest, and has FinishRun put the device's settings back. Checks arrive
 * in HandleTestResult while RunTest waits for the test to return, so they count into fields that
 * RunTest clears before and reads after. After a failure Recover brings the device back into a
 * usable state and steers the loop through the abort reason and the re-run request. Summary,
 * report and exit code read what the last Run left.
 */
#include "Runner.TestRunner.h"

#include "App.ExceptionGuard.h"
#include "Common.Exception.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Control.DeviceStatus.h"
#include "Control.Objects.h"
#include "Control.Timings.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Runner.BuiltInChecks.h"
#include "Runner.Catalogue.h"
#include "Runner.Host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Quote = QStringLiteral("\"");
// Marks a row that the filters let through in list mode. The outcome there is toSkipped for every
// row, so Summary and ReportText tell the selected rows by comparing the reason with this text.
const QString Listed = QStringLiteral("listed");
const QString Rule = QString(78, QLatin1Char('-'));
const QString RecoveryPrefix = QStringLiteral("    recovery: ");

// The excerpt is cut twice: first to the last 65536 bytes of what the test logged, then to the
// last 80 lines of those.
constexpr qint64 MaxExcerptBytes = 65536;
constexpr int MaxExcerptLines = 80;
// Reads per call of ReadStatusRetry. WaitForDevice calls it again after reopening the port, so a
// silent device is asked six times before it is given up.
constexpr int StatusReadAttempts = 3;
constexpr int OverdueDailyReport = 1116;
// Used only for devices without capOnline, where Recover has no status flags to tell it that a
// document is open.
constexpr int ReceiptOpenError = 1002;

// Cuts only the end, because the indentation at the start of report lines has to stay.
QString TrimRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Lines as a string list splits them: at CR LF, a lone CR or a lone LF.
QStringList SplitLines(const QString& text)
{
    // The CR LF pair must come first in the pattern; otherwise one Windows line end would count as
    // two breaks and add an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // A text ending in a break splits into one empty piece too many, which is dropped. Only one
    // goes: "a\n\n" still gives "a" and an empty line.
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Empty text stays empty, since SplitLines then gives no lines to indent.
QString IndentLines(const QString& text)
{
    QStringList lines = SplitLines(TrimRight(text));
    for (QString& line : lines)
        line.prepend(QStringLiteral("    "));
    return TrimRight(lines.join(CRLF));
}

// The first line of a context: up to its first CR, or its first LF when it
// has no CR.
QString FirstLine(const QString& context)
{
    qsizetype end = context.indexOf(QLatin1Char('\r'));
    if (end < 0)
        end = context.indexOf(QLatin1Char('\n'));
    return (end < 0 ? context : context.left(end)).trimmed();
}

// The class name is kept because this text becomes the reason of a test that raised an exception;
// notes and preflight errors use the shorter MessageOf.
QString Describe(std::exception_ptr error)
{
    const App::ExceptionGuard::TErrorDescription description = App::ExceptionGuard::Describe(error);
    return description.ClassName + QStringLiteral(": ") + description.Message;
}

QString MessageOf(std::exception_ptr error)
{
    return App::ExceptionGuard::Describe(error).Message;
}

// A value that cannot be decoded as a date is shown as the bare number, so the message still says
// something.
QString ShortDate(TDateTime value)
{
    QDate date;
    int msecOfDay = 0;
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return QString::number(value);
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

// Stands in for the printer's clock when PrintDailyReport cannot read it.
TDateTime PcNow()
{
    return Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
}

// Whatever is not full reads as safe. Callers handle list mode before they get here.
QString ModeName(TTestMode mode)
{
    return mode == tmFull ? QStringLiteral("full") : QStringLiteral("safe");
}

// Puts the control's time-out back whatever happens.
class TTimeoutKeeper
{
public:
    // The old time-out is read on construction, so the keeper has to be created before the new one
    // is set.
    explicit TTimeoutKeeper(TZelkFiscalPrinter& printer)
        : FPrinter(printer)
        , FSaved(printer.Timeout())
    {
    }
    // This also runs while an exception is on its way out, when a second one leaving a destructor
    // would end the program. A refused time-out is therefore swallowed.
    ~TTimeoutKeeper()
    {
        try {
            FPrinter.SetTimeout(FSaved);
        } catch (...) {
            // The test's result stands whatever the control says here.
        }
    }
    // A copy would put the time-out back a second time, at the end of its own scope.
    TTimeoutKeeper(const TTimeoutKeeper&) = delete;
    TTimeoutKeeper& operator=(const TTimeoutKeeper&) = delete;

private:
    TZelkFiscalPrinter& FPrinter;
    int FSaved;
};

} // namespace

// The host is held by reference and must outlive the runner, while the options are the runner's
// own copy and can be corrected below without touching the caller's.
TTestRunner::TTestRunner(ITestHost& host, TZelkFiscalPrinter& printer, const TTestRunOptions& options)
    : FHost(host)
    , FPrinter(printer)
    , FOptions(options)
{
    // Covers options that never went through Init, where the field is 0, as well as "/timeout=0"
    // or a negative number on the command line.
    if (FOptions.DefaultTimeout < 1)
        FOptions.DefaultTimeout = TTestRunOptions::StandardTimeout;
    // The registry is filled once here and kept between runs; Run clears only the results and the
    // state of the run.
    for (const TCatalogueRow& row : Runner::Catalogue::Rows())
        AddTest(Runner::Catalogue::Definition(row));
}

TTestRunner::~TTestRunner() = default;

// The order of the calls is the order in which tests run and are reported. No row may be added
// while Run walks the registry, as it holds a reference to the current row.
void TTestRunner::AddTest(const TTestDef& def)
{
    FRegistry << def;
}

// The handler is optional; without one the text is dropped.
void TTestRunner::Progress(const QString& text)
{
    if (OnProgress)
        OnProgress(*this, text);
}

// Only the last text is kept. It makes ExitCode return 2 and appears in the report and in
// ExitReasons, but Run clears it at its start, so an error noted before the run is lost.
void TTestRunner::NoteRunError(const QString& text)
{
    FRunError = text;
}

// ---------------------------------------------------------------------------
// The run

bool TTestRunner::SelectTest(const TTestDef& def, QString& reason)
{
    // The questions go from cheap to costly, and the first that says no supplies the reason. The
    // totals are asked of the printer last, only for a row that has passed everything else.
    reason.clear();
    if (!FOptions.Only.isEmpty() && !Runner::Options::MatchesAny(def, FOptions.Only)) {
        reason = QStringLiteral("not selected (/only)");
        return false;
    }
    // Comes after the /only test, so a row named in both lists is left out.
    if (Runner::Options::MatchesAny(def, FOptions.Skip)) {
        reason = QStringLiteral("skipped (/skip)");
        return false;
    }
    // What remains are the row's flags that the run does not allow. A row with prints and fiscal
    // leaves fiscal in a plain safe run and is refused; a row without flags passes in each mode.
    const TTestFlags disallowed = def.Flags - FOptions.IncludeFlags;
    if (!disallowed.IsEmpty()) {
        reason = QStringLiteral("flags not allowed in this mode: ") + Runner::Types::FlagsToText(disallowed);
        return false;
    }
    // List mode works without a device, so neither capabilities nor totals are asked there.
    if (FOptions.Mode != tmList && !FCaps.Contains(def.Needs)) {
        reason = QStringLiteral("device lacks capability: ") + Runner::Types::CapabilityName(def.Needs);
        return false;
    }
    // Read anew for each such row, because tests run earlier may have changed the totals. Totals
    // that cannot be read count as non-zero, so the test is not tried.
    if (FOptions.Mode != tmList && def.Flags.Contains(tfZeroTotals) && !TotalsAreZero()) {
        reason = QStringLiteral("non-zero totals - daily report needed first (operator confirmation on this device)");
        return false;
    }
    return true;
}

bool TTestRunner::Run()
{
    // The results and the state that decides about aborting, re-running and the exit code start
    // afresh, so one runner can be run repeatedly.
    FResults.clear();
    FRestoreNotes.clear();
    FStopped = false;
    FAbortReason.clear();
    FPreflightError.clear();
    FRunError.clear();
    FDailyReportDone = false;
    FRerunRequested = false;
    FDeviceProblem = false;
    FStartTime = QDateTime::currentDateTime();
    FRunClock.start();

    // No test runs here: each row gets a result at once, with either the listed mark or the reason
    // it was filtered out.
    if (FOptions.Mode == tmList) {
        for (const TTestDef& def : FRegistry) {
            TTestResult result;
            result.Def = def;
            result.Outcome = toSkipped;
            QString reason;
            result.Reason = SelectTest(def, reason) ? Listed : reason;
            FResults << result;
        }
        return true;
    }

    if (!Preflight()) {
        Progress(QStringLiteral("PREFLIGHT FAILED: ") + FPreflightError);
        return false;
    }
    {
        // Options, logging and the port are put back also when an error
        // leaves the loop.
        struct TFinish
        {
            TTestRunner& Runner;
            ~TFinish() { Runner.FinishRun(); }
        } finish { *this };

        Progress(QStringLiteral("Device: %1 %2, driver: %3, port: %4, capabilities: %5, mode: %6")
                     .arg(FDevice, FVersion, FPrinter.PrinterDriver(), FPrinter.PortConfigString(),
                         Runner::Types::CapabilitiesToText(FCaps), ModeName(FOptions.Mode)));
        Progress(QStringLiteral("Press ESC (demo window in foreground) to abort after the current test"));

        // Each row gets at least one result, even after a stop or an abort, so the report shows
        // what was not run and why.
        for (const TTestDef& def : FRegistry) {
            // Esc is asked for only while no abort reason stands, so the first reason is kept.
            if (FAbortReason.isEmpty() && EscPressed()) {
                FAbortReason = QStringLiteral("ESC pressed");
                Progress(QStringLiteral("ABORTED: ") + FAbortReason);
            }
            QString reason;
            if (FStopped || !FAbortReason.isEmpty()) {
                TTestResult result;
                result.Def = def;
                result.Outcome = toSkipped;
                // When a run was both stopped and aborted, the abort is the reason given.
                result.Reason = FAbortReason.isEmpty() ? QStringLiteral("stopped after failure (/stop)")
                                                       : QStringLiteral("aborted: ") + FAbortReason;
                FResults << result;
            } else if (SelectTest(def, reason)) {
                RunTest(def);
                // Recover asks for this once a run at most, because it does so only after printing
                // a daily report that had not been printed before.
                if (FRerunRequested) {
                    FRerunRequested = false;
                    // The first attempt stays in the list as skipped and the second adds its own
                    // result, so 252 rows with one re-run give 253 results. The reference must not
                    // be used after RunTest, which appends to the list and may move its elements.
                    TTestResult& first = FResults.last();
                    first.Outcome = toSkipped;
                    first.Reason = QStringLiteral(
                        "first attempt failed with 1116 (overdue daily report) - daily report printed, test re-run");
                    // The re-run's outcome decides about /stop.
                    FStopped = false;
                    RunTest(def);
                }
            } else {
                TTestResult result;
                result.Def = def;
                result.Outcome = toSkipped;
                result.Reason = reason;
                FResults << result;
            }
        }
    }
    // The block above has ended, so FinishRun has already put back the options and closed a port
    // that Preflight opened.
    Progress(Summary());
    return ExitCode() == 0;
}

void TTestRunner::RunTest(const TTestDef& def)
{
    TTestResult result;
    result.Def = def;
    // The checks report into these fields during the call below; whatever an earlier test left
    // there would be counted for this one.
    FCurrentOk = 0;
    FCurrentFail = 0;
    FCurrentMissing.clear();
    // Holding the present call count keeps a "not in protocol" state left by an earlier call from
    // excusing a failed check of this test that made no call itself.
    FMissingCall = FPrinter.CallCount();
    FCurrentDetails.clear();
    // Marks where this test's traffic begins in the log, for ReadLogExcerpt.
    FLogPos = LogFileSize();
    Progress(QStringLiteral(">>> %1 / %2 (%3)").arg(def.Group, def.Caption, def.Method));

    QString raised;
    QElapsedTimer ticks;
    {
        // The block ends before the outcome is worked out, so Recover runs with the control's
        // former time-out and not with the test's.
        TTimeoutKeeper timeout(FPrinter);
        FPrinter.SetTimeout(def.Timeout > 0 ? def.Timeout : FOptions.DefaultTimeout);
        ticks.start();
        try {
            // A name beginning with "@" belongs to the built-in checks; any other is a command of
            // the host.
            if (def.Method.startsWith(QLatin1Char('@')))
                RunBuiltIn(def.Method);
            else
                CallDemoMethod(def.Method);
        } catch (...) {
            // Nothing a test throws may end the run. Describe puts ": " into its text in any case,
            // so an empty text afterwards means that nothing was thrown.
            raised = Describe(std::current_exception());
        }
    }
    // The order sets the rank: an exception outweighs failed checks, these outweigh members
    // missing from the protocol, and those outweigh passed checks. Five passed checks and one
    // missing member give toSkipped with "(5 other checks passed)". A test that reported nothing
    // at all is an error, so it cannot pass by doing nothing.
    if (!raised.isEmpty()) {
        result.Outcome = toError;
        result.Reason = raised;
    } else if (FCurrentFail > 0) {
        result.Outcome = toFailed;
    } else if (!FCurrentMissing.isEmpty()) {
        // What the printer's protocol lacks is no fault of the printer.
        result.Outcome = toSkipped;
        result.Reason = NotInProtocolReason + FCurrentMissing.join(QStringLiteral(", "));
        if (FCurrentOk > 0)
            result.Reason += QStringLiteral(" (%1 other checks passed)").arg(FCurrentOk);
    } else if (FCurrentOk > 0) {
        result.Outcome = toPassed;
    } else {
        result.Outcome = toError;
        result.Reason = QStringLiteral("test made no checks (0 results)");
    }
    // Taken before the recovery, whose waiting would otherwise count as the test's time.
    result.Duration = qint32(ticks.elapsed());
    result.OkCount = FCurrentOk;
    result.FailCount = FCurrentFail;
    result.Details = TrimRight(FCurrentDetails);
    const bool failed = result.Outcome == toFailed || result.Outcome == toError;
    if (failed) {
        // Must be read before Recover, whose own exchange with the printer would push the test's
        // lines out of the excerpt.
        result.LogExcerpt = ReadLogExcerpt();
        Recover(result);
    }
    // Recover may have extended the details, so the result is stored only now. It leaves the
    // outcome alone, and the flag worked out above still holds.
    FResults << result;
    Progress(QStringLiteral("[%1] %2 / %3 - %4 ok, %5 fail, %6 ms%7")
                 .arg(Runner::Types::OutcomeName(result.Outcome), def.Group, def.Caption)
                 .arg(result.OkCount)
                 .arg(result.FailCount)
                 .arg(result.Duration)
                 .arg(result.Reason.isEmpty() ? QString() : QStringLiteral(" - ") + result.Reason));
    if (failed && FOptions.StopOnFailure)
        FStopped = true;
}

void TTestRunner::RunBuiltIn(const QString& method)
{
    // The callback leads to HandleTestResult, the same place the host's checks arrive at, so
    // RunTest need not know which kind of test it ran.
    const bool found = Runner::BuiltInChecks::Run(
        method, FPrinter, [this](const QString& context, bool success, const QString& message) {
            HandleTestResult(context, success, message);
        });
    // Thrown so that RunTest reports the unknown name; otherwise the row would only show that the
    // test made no checks.
    if (!found)
        throw Exception(QStringLiteral("Built-in test ") + Quote + method + Quote + QStringLiteral(" not implemented"));
}

void TTestRunner::CallDemoMethod(const QString& method)
{
    // The return value says only whether the command exists. Whether it passed is known from the
    // checks it reports meanwhile.
    if (!FHost.CallCommand(method))
        throw Exception(
            QStringLiteral("Demo command ") + Quote + method + Quote + QStringLiteral(" not found (published method)"));
}

void TTestRunner::HandleTestResult(const QString& Context, bool Success, const QString& ErrorMessage)
{
    // A passed check leaves only a count; context and message are kept for failures alone.
    if (Success) {
        ++FCurrentOk;
        return;
    }
    // The control's state is that of the call the check reports, unless a
    // failure was reported for that call already.
    if (FPrinter.LastCallNotInProtocol() && FPrinter.CallCount() != FMissingCall) {
        // Marks this call as dealt with. The first failed check after it is put down to the
        // protocol, while a second one with the same call count goes on to the failures below. A
        // member is listed once, however many checks miss it.
        FMissingCall = FPrinter.CallCount();
        const QString member = FPrinter.LastCallMember();
        if (!FCurrentMissing.contains(member))
            FCurrentMissing << member;
        return;
    }
    ++FCurrentFail;
    // A message replaces the context altogether. Without one, the first line of the context has to
    // name the check.
    const QString entry = ErrorMessage.isEmpty()
        ? QStringLiteral("    ") + FirstLine(Context) + QStringLiteral(": FAILED")
        : IndentLines(ErrorMessage);
    FCurrentDetails += entry + CRLF;
}

// Gives 0 when logging has no file name or the file does not exist yet, so if the test creates the
// log, the excerpt starts at its beginning.
qint64 TTestRunner::LogFileSize()
{
    const QString fileName = FPrinter.TransmissionLogFileName();
    if (fileName.isEmpty())
        return 0;
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : 0;
}

// An empty answer means there is nothing to show. Trouble with reading comes back as a text in
// brackets instead of an exception, so the test's result is kept in any case.
QString TTestRunner::ReadLogExcerpt()
{
    const QString fileName = FPrinter.TransmissionLogFileName();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(log unavailable: ") + file.errorString() + QLatin1Char(')');
    const qint64 size = file.size();
    // Covers a log that did not grow as well as one that is now shorter than at the test's start,
    // where the remembered position means nothing.
    if (size <= FLogPos)
        return {};
    qint64 count = size - FLogPos;
    // Keeps the end, where the failure is. With a start at 5000 and a size of 105000 the test
    // wrote 100000 bytes; the position moves to 39464 and 65536 bytes are read. The first line may
    // then be cut in the middle.
    if (count > MaxExcerptBytes) {
        FLogPos = size - MaxExcerptBytes;
        count = MaxExcerptBytes;
    }
    if (!file.seek(FLogPos))
        return QStringLiteral("(log unavailable: ") + file.errorString() + QLatin1Char(')');
    const QByteArray bytes = file.read(count);
    // The file can change between asking its size and reading it; a short read is reported and not
    // shown as if it were the whole.
    if (bytes.size() != count)
        return QStringLiteral("(log unavailable: ") + file.errorString() + QLatin1Char(')');
    // Windows-1250 has one byte to a character, so a cut at any byte cannot split one.
    QStringList lines = SplitLines(Common::Windows1250::Decode(bytes));
    // The oldest lines go first.
    while (lines.size() > MaxExcerptLines)
        lines.removeFirst();
    return TrimRight(lines.join(CRLF));
}

// ---------------------------------------------------------------------------
// Summary, report and exit code

QString TTestRunner::Summary() const
{
    // The outcome itself is the index, so the values of the outcomes must stay within 0 to 3.
    int counts[4] = { 0, 0, 0, 0 };
    int listed = 0;
    for (const TTestResult& result : FResults) {
        ++counts[result.Outcome];
        if (result.Reason == Listed)
            ++listed;
    }
    // The run's clock is never stopped: the elapsed time reaches up to this call, and a report
    // made later shows a little more than the progress line did. Before the first run the clock is
    // not valid and 0 is shown.
    QString text;
    // A failed preflight leaves no results, so its message stands in place of the counts.
    if (!FPreflightError.isEmpty())
        text = QStringLiteral("PREFLIGHT FAILED: ") + Runner::Types::OneLine(FPreflightError);
    else if (FOptions.Mode == tmList)
        text = QStringLiteral("Listed %1 tests, %2 selected by filters").arg(FResults.size()).arg(listed);
    else
        text = QStringLiteral("Summary: %1 passed, %2 failed, %3 errors, %4 skipped (of %5), %6")
                   .arg(counts[toPassed])
                   .arg(counts[toFailed])
                   .arg(counts[toError])
                   .arg(counts[toSkipped])
                   .arg(FResults.size())
                   .arg(ElapsedText(FRunClock.isValid() ? FRunClock.elapsed() : 0));
    if (!FAbortReason.isEmpty())
        text += QStringLiteral(" - ABORTED: ") + FAbortReason;
    return text;
}

QString TTestRunner::ReportText() const
{
    const bool list = FOptions.Mode == tmList;
    QStringList lines;
    lines << QStringLiteral("ZelkFiscalPrinterLib test run");
    lines << QStringLiteral("Date:         ") + FStartTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The version is asked of the control, and a report must come out even when that fails.
    try {
        lines << QStringLiteral("Library:      ") + FPrinter.LibraryVersion();
    } catch (...) {
        // The report goes on without the line.
    }
    // In list mode no device was asked, so the lines about driver, port and device are left out.
    if (list) {
        lines << QStringLiteral("Mode:         list (no device)");
    } else {
        lines << QStringLiteral("Driver:       ") + FPrinter.PrinterDriver();
        lines << QStringLiteral("Port:         ") + FPrinter.PortConfigString();
        lines << QStringLiteral("Device:       ") + FDevice + QLatin1Char(' ') + FVersion;
        lines << QStringLiteral("Capabilities: ") + Runner::Types::CapabilitiesToText(FCaps);
        lines << QStringLiteral("Mode:         ") + ModeName(FOptions.Mode) + QStringLiteral(", allowed flags: ")
                + Runner::Types::FlagsToText(FOptions.IncludeFlags)
                + (FOptions.StopOnFailure ? QStringLiteral(", stop on failure") : QString());
    }
    if (!FOptions.Only.isEmpty())
        lines << QStringLiteral("Only:         ") + FOptions.Only.join(QLatin1Char(','));
    if (!FOptions.Skip.isEmpty())
        lines << QStringLiteral("Skip:         ") + FOptions.Skip.join(QLatin1Char(','));
    lines << Rule;
    if (!FPreflightError.isEmpty())
        lines << QStringLiteral("PREFLIGHT FAILED: ") + FPreflightError << Rule;
    if (!FAbortReason.isEmpty())
        lines << QStringLiteral("ABORTED: ") + FAbortReason << Rule;
    if (!FRunError.isEmpty())
        lines << QStringLiteral("RUN ERROR: ") + FRunError << Rule;

    for (const TTestResult& result : FResults) {
        const TTestDef& def = result.Def;
        // Labels are padded to five characters so that the names after them line up.
        const QString label
            = list && result.Reason == Listed ? QStringLiteral("LIST ") : Runner::Types::OutcomeName(result.Outcome);
        QString line
            = QStringLiteral("[%1] %2 / %3 (%4)").arg(label.leftJustified(5), def.Group, def.Caption, def.Method);
        if (result.Outcome == toSkipped)
            line += QStringLiteral(" - ") + result.Reason;
        else
            line += QStringLiteral(" - %1 ok, %2 fail, %3 ms")
                        .arg(result.OkCount)
                        .arg(result.FailCount)
                        .arg(result.Duration);
        // A listed row also shows what it would take to run it: its flags, the capability it needs
        // and a long time-out, so 120000 ms appears as "timeout 120 s".
        if (list) {
            line += QStringLiteral(" [") + Runner::Types::FlagsToText(def.Flags) + QStringLiteral("; ")
                + Runner::Types::CapabilityName(def.Needs);
            // A row that may wait a minute or more says so.
            if (def.Timeout >= 60000)
                line += QStringLiteral("; timeout %1 s").arg(def.Timeout / 1000);
            line += QLatin1Char(']');
        }
        lines << line;
        // Only failures get the indented block below. A skipped row has already given its reason
        // on its own line.
        if (result.Outcome != toFailed && result.Outcome != toError)
            continue;
        // Filled only for toError here; a toFailed result leaves the reason empty and explains
        // itself through its details.
        if (!result.Reason.isEmpty())
            lines << QStringLiteral("    ") + result.Reason;
        if (!result.Details.isEmpty())
            lines << result.Details;
        if (!result.LogExcerpt.isEmpty()) {
            lines << QStringLiteral("    --- transmission log ---");
            // Split again because each line needs its own mark, not just the first.
            QStringList excerpt = SplitLines(result.LogExcerpt);
            for (QString& excerptLine : excerpt)
                excerptLine.prepend(QStringLiteral("    | "));
            lines << TrimRight(excerpt.join(CRLF));
        }
    }
    lines << Rule;
    // Holds the notes on the snapshot, code pages, daily reports and the restoring. They are
    // complete only after FinishRun, so the report is to be made once Run has returned.
    lines << FRestoreNotes;
    lines << Summary();
    return lines.join(CRLF) + CRLF;
}

// The file name comes from the start of the run, not from the time of saving. The full path is
// returned, since the report may end up in the temporary folder.
QString TTestRunner::SaveReport() const
{
    const QString baseName = (FOptions.Mode == tmList ? QStringLiteral("TestList") : QStringLiteral("TestRun"))
        + FStartTime.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    // The UTF-8 byte order mark in front lets editors recognise the encoding.
    const QByteArray content = QByteArrayLiteral("\xEF\xBB\xBF") + ReportText().toUtf8();
    // Turns a failed write into the same EFCreateError as a failed creation, with the file's name
    // in it, so the caller has one type to expect.
    const auto write = [&](const QString& name) {
        try {
            Common::WholeFile::Write(name, content);
        } catch (const EFileWriteError& e) {
            throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(name, e.Reason()));
        }
    };
    // Whether creating the folder worked is not read from mkpath but from the second look below,
    // which falls back to the temporary folder.
    QString folder = FOptions.ResultsFolder;
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        // Anyone may write to the temporary folder: at a name one can guess
        // a link may wait to send the report elsewhere. The report gets a
        // name of its own there, made by creating the file exclusively; the
        // report then replaces that empty file, which goes when that fails.
        QTemporaryFile file(QDir(QDir::tempPath()).absoluteFilePath(baseName + QStringLiteral("-XXXXXX.txt")));
        if (!file.open())
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileTemplate(), file.errorString()));
        write(file.fileName());
        // Done only after the write has succeeded; from here on the file outlives this object.
        file.setAutoRemove(false);
        return file.fileName();
    }
    const QString name = QDir(folder).absoluteFilePath(baseName + QStringLiteral(".txt"));
    write(name);
    return name;
}

// Parts of a second are dropped, and hours run on past 24. 3725000 ms are 3725 s, which gives 3725
// / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as "01:02:05".
QString TTestRunner::ElapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Skipped rows do not count, including those left over after an abort and the first attempt of a
// re-run test.
bool TTestRunner::AnyTestFailed() const
{
    for (const TTestResult& result : FResults)
        if (result.Outcome == toFailed || result.Outcome == toError)
            return true;
    return false;
}

// Trouble with the device or the run itself outranks failed tests, so 2 is given even when tests
// failed as well.
int TTestRunner::ExitCode() const
{
    if (!FPreflightError.isEmpty() || FDeviceProblem || !FRunError.isEmpty())
        return 2;
    return AnyTestFailed() ? 1 : 0;
}

// The conditions are those of ExitCode: the list is empty exactly when that returns 0. A change to
// one has to be made in the other.
QStringList TTestRunner::ExitReasons() const
{
    QStringList reasons;
    // The summary names the preflight's failure, or counts the failures and
    // names what aborted the run.
    if (!FPreflightError.isEmpty() || FDeviceProblem || AnyTestFailed())
        reasons << Summary();
    if (!FRunError.isEmpty())
        reasons << QStringLiteral("RUN ERROR: ") + FRunError;
    return reasons;
}

// This text repeats by hand what Init, FromCommandLine and ExitCode do, so a new switch or a
// changed default needs its line here too.
QString TTestRunner::CommandLineHelp()
{
    const QStringList lines = {
        QStringLiteral("ZelkFiscalPrinterLibDemo /test[=safe|full|list] [options]"),
        QStringLiteral("  /test=safe    unattended, non-destructive run (default)"),
        QStringLiteral("  /test=full    everything except tests needing an operator"),
        QStringLiteral("  /test=list    write the test list with flags, no device needed"),
        // The run drives the printer at the port for real.
        QStringLiteral("  a safe run prints receipts and raises the day's sale totals on the printer: meant for a"),
        QStringLiteral("         printer in training or service mode; a full run also changes settings and may"),
        QStringLiteral("         write the fiscal memory (daily reports, clock, tax rates)"),
        QStringLiteral("  /port=<config string>   e.g. /port=") + Quote + QStringLiteral("COM3:9600") + Quote,
        QStringLiteral("  /driver=<name>          e.g. /driver=") + Quote + QStringLiteral("ONLINE PL 3.0") + Quote,
        QStringLiteral("  /only=<a,b,...>  /skip=<a,b,...>   method or group names, ") + Quote
            + QStringLiteral("Receipt*") + Quote + QStringLiteral(" wildcard"),
        QStringLiteral("  /long /external /config /deletes /fiscal /operator   allow test classes"),
        QStringLiteral("  /pc2           a device is connected to the printer PC2 port (tunnels, PC2 notifications)"),
        QStringLiteral("  /timeout=<ms>  /stop  /out=<folder>"),
        QStringLiteral(
            "  files: the report goes to /out (default: the demo log folder, else $TMPDIR, else /tmp); files made by"),
        QStringLiteral("         the tests (PNG, BMP) go to the log folder too - never next to the exe"),
        QStringLiteral("  graphics tests need Demo\\Grafiki next to the exe folder: copy the WHOLE Demo folder"),
        QStringLiteral("  overdue daily report (device error 1116): /test=full prints it in preflight and goes on;"),
        QStringLiteral("         /test=safe aborts with exit code 2 (print the daily report on the device first)"),
        QStringLiteral("  exit code: 0 = all passed, 1 = failures, 2 = device/port problem"),
        QStringLiteral("  abort: press ESC while the demo window is in the foreground (after the current test);"),
        QStringLiteral("         the run also aborts by itself when the device stops responding"),
    };
    return lines.join(CRLF);
}

// ---------------------------------------------------------------------------
// Preflight and finishing step

QString TTestRunner::ErrorInfo()
{
    return Runner::BuiltInChecks::ErrorInfo(FPrinter);
}

bool TTestRunner::Preflight()
{
    // Capabilities are worked out from nothing for each run, as the device may be another one than
    // last time.
    FCaps = capAny;
    FOpenedPort = false;
    FOptionsSnapshot.reset();
    // A port that is already open is used as it stands: the /port and /driver options are not
    // applied, and FinishRun leaves it open.
    if (!FPrinter.Active()) {
        if (!FOptions.PortConfigString.isEmpty())
            FPrinter.SetPortConfigString(FOptions.PortConfigString);
        if (!FOptions.Driver.isEmpty())
            FPrinter.SetPrinterDriver(FOptions.Driver);
        try {
            // Opening can fail in two ways, by an exception or by the control simply staying
            // inactive, and both are checked.
            FPrinter.SetActive(true);
        } catch (...) {
            FPreflightError = QStringLiteral("Port open failed: ") + MessageOf(std::current_exception());
            return false;
        }
        if (!FPrinter.Active()) {
            // The port, and why it did not open.
            FPreflightError = QStringLiteral("Port open failed: ") + FPrinter.PortConfigString();
            if (!FPrinter.LastErrorMessage().isEmpty())
                FPreflightError += QStringLiteral(" (") + FPrinter.LastErrorMessage() + QLatin1Char(')');
            return false;
        }
        FOpenedPort = true;
    }

    // The driver's name decides; letter case matters.
    const QString driver = FPrinter.PrinterDriver();
    // The tests are independent and add up: "ONLINE PL 3.0" gives both capOnline and capOnline3,
    // and "KESTRO ONLINE PL 2.0" gives capOnline besides its own. The " E " needs a blank on both
    // sides, so a name ending in E does not match.
    if (driver.contains(QLatin1String("ONLINE")))
        FCaps.Include(capOnline);
    if (driver == QLatin1String("ONLINE PL 3.0"))
        FCaps.Include(capOnline3);
    if (driver.contains(QLatin1String(" E ")))
        FCaps.Include(capECopy);
    if (driver == QLatin1String("ZARIN PL APT"))
        FCaps.Include(capPharmacy);
    if (driver == QLatin1String("TULMA MKI 1.0"))
        FCaps.Include(capMKI);
    if (driver == QLatin1String("KESTRO ONLINE PL 2.0"))
        FCaps.Include(capKESTROOnline2);
    if (FOptions.PC2Peer)
        FCaps.Include(capPC2Peer);

    QString device;
    QString version;
    // An open port does not prove that a printer answers, so a version must come back before any
    // test is run.
    if (!FPrinter.ReadVersion(device, version)) {
        FPreflightError = QStringLiteral("ReadVersion failed: ") + ErrorInfo();
        return false;
    }
    FDevice = device.trimmed();
    FVersion = version.trimmed();

    try {
        if (FPrinter.CanPrintInvoices())
            FCaps.Include(capInvoices);
    } catch (...) {
        // A device that cannot say simply gets no invoice tests.
    }
    if (FCaps.Contains(capOnline)) {
        try {
            IZelkFPProducerOptions producerOptions;
            // A second way to this capability, besides the driver's name above.
            if (FPrinter.ReadProducerOptions(producerOptions) && producerOptions.Pharmacy)
                FCaps.Include(capPharmacy);
        } catch (...) {
            // No pharmacy tests then.
        }
        try {
            IZelkFPOption animation;
            // Being able to read the option is the whole test; its value is not looked at.
            if (FPrinter.ReadOption(96, animation))
                FCaps.Include(capAnimations);
        } catch (...) {
            // No animation tests then.
        }
    }

    // Failed tests get an excerpt of the log.
    FSavedLogTransmission = FPrinter.LogTransmission();
    // The former setting was saved just before, for FinishRun to put back.
    FPrinter.SetLogTransmission(true);

    // Must come before CheckCodePages, which may change options 91 and 92; a snapshot taken later
    // would hold the changed values as the ones to restore.
    if (FOptions.IncludeFlags.Contains(tfConfig))
        SnapshotOptions();
    CheckCodePages();

    TDateTime lastDate = 0;
    // Whether the report gets printed does not decide the preflight. If it fails, the run goes on,
    // and Recover may try once more when a test meets error 1116.
    if (DailyReportOverdue(lastDate)) {
        const QString day = ShortDate(lastDate);
        if (FOptions.IncludeFlags.Contains(tfFiscal))
            PrintDailyReport(QStringLiteral("preflight: sales after the daily report of %1 not closed").arg(day));
        else
            Progress(QStringLiteral("WARNING: sales after the daily report of %1 not closed - if the device answers "
                                    "1116 the run is aborted (use /test=full or print the daily report on the device "
                                    "first)")
                         .arg(day));
    }
    return true;
}

// Called from a destructor, possibly while an exception is passing, so nothing may escape. Each
// step has its own try block so that one failure does not keep the next from running. The port
// comes last because restoring the options needs it open.
void TTestRunner::FinishRun() noexcept
{
    try {
        if (FOptionsSnapshot)
            RestoreOptions();
    } catch (...) {
        // RestoreOptions notes its own errors.
    }
    try {
        FPrinter.SetLogTransmission(FSavedLogTransmission);
    } catch (...) {
        // Nothing more to put back here.
    }
    if (FOpenedPort) {
        try {
            FPrinter.SetActive(false);
        } catch (...) {
            // A port that will not close is closed with the control.
        }
    }
}

void TTestRunner::SnapshotOptions()
{
    try {
        IZelkFPOptions options;
        if (FPrinter.ReadOptions(options)) {
            // Built aside and stored only when complete. After a failed read FOptionsSnapshot
            // stays empty, so nothing is restored later and CheckCodePages changes nothing.
            QMap<qint32, QVariant> snapshot;
            for (int index = 0; index < options.Count(); ++index)
                snapshot.insert(options.Items(index).Index, options.Items(index).Value);
            FOptionsSnapshot = snapshot;
            FRestoreNotes << QStringLiteral("Options snapshot: %1 options").arg(snapshot.size());
        } else {
            FRestoreNotes << QStringLiteral("Options snapshot: ReadOptions failed (") + ErrorInfo() + QLatin1Char(')');
        }
    } catch (...) {
        FRestoreNotes << QStringLiteral("Options snapshot: ") + MessageOf(std::current_exception());
    }
}

void TTestRunner::CheckCodePages()
{
    if (!FCaps.Contains(capOnline))
        return;
    // Each note goes to the progress display at once and into the report at its end.
    const auto note = [this](const QString& text) {
        Progress(text);
        FRestoreNotes << text;
    };
    try {
        QString pages;
        IZelkFPOptions changes;
        for (const int number : { 91, 92 }) {
            IZelkFPOption option;
            // An option that cannot be read is passed over; only a value that was read and differs
            // from 0 counts.
            if (FPrinter.ReadOption(number, option) && option.Value.toString() != QLatin1String("0")) {
                pages += QStringLiteral(" %1=%2").arg(number).arg(option.Value.toString());
                IZelkFPOption& change = changes.Items(changes.Add());
                change.Index = number;
                change.Value = 0;
            }
        }
        if (changes.Count() == 0)
            return;
        // The pages are changed only when the mode allows it and a snapshot exists, for without
        // one the old values could not be put back. In the other cases the run goes on with a
        // warning.
        if (!FOptions.IncludeFlags.Contains(tfConfig) || !FOptionsSnapshot)
            note(QStringLiteral("WARNING: device PC code pages") + pages
                + QStringLiteral(" are not Mazovia - Polish characters will not match (a config-enabled mode sets "
                                 "them for the run; an application should call SetDefaultCodePages)"));
        else if (FPrinter.SetDefaultCodePages())
            note(QStringLiteral("device PC code pages") + pages
                + QStringLiteral(" -> Mazovia (0) for this run (SetDefaultCodePages); restored at the end"));
        else
            note(QStringLiteral("WARNING: device PC code pages") + pages
                + QStringLiteral(" are not Mazovia and could not be changed (") + ErrorInfo() + QLatin1Char(')'));
    } catch (...) {
        note(QStringLiteral("code pages check: ") + MessageOf(std::current_exception()));
    }
}

void TTestRunner::RestoreOptions()
{
    // Needs a snapshot, which FinishRun makes sure of. Only the options that differ now are
    // written back, not the whole set.
    try {
        IZelkFPOptions current;
        if (!FPrinter.ReadOptions(current)) {
            FRestoreNotes << QStringLiteral("Options restore: ReadOptions failed (") + ErrorInfo() + QLatin1Char(')');
            return;
        }
        IZelkFPOptions changes;
        QString changed;
        for (int index = 0; index < current.Count(); ++index) {
            const IZelkFPOption& option = current.Items(index);
            // An option that was not in the snapshot has no known former value and is left as it
            // is.
            if (!FOptionsSnapshot->contains(option.Index))
                continue;
            const QVariant before = FOptionsSnapshot->value(option.Index);
            // Compared as text, so a number 0 and a text "0" count as equal.
            if (before.toString() == option.Value.toString())
                continue;
            IZelkFPOption& change = changes.Items(changes.Add());
            change.Index = option.Index;
            change.Value = before;
            // For the note: the option's number, its present value and then the one being put
            // back.
            changed += QStringLiteral(" %1:%2->%3").arg(option.Index).arg(option.ShownValue(), change.ShownValue());
        }
        if (changes.Count() == 0)
            FRestoreNotes << QStringLiteral("Options restore: nothing changed");
        else if (FPrinter.WriteOptions(changes))
            FRestoreNotes << QStringLiteral("Options restored:") + changed;
        else
            FRestoreNotes << QStringLiteral("Options restore FAILED (") + ErrorInfo() + QStringLiteral("):") + changed;
    } catch (...) {
        FRestoreNotes << QStringLiteral("Options restore: ") + MessageOf(std::current_exception());
    }
}

// ---------------------------------------------------------------------------
// Device questions

std::optional<bool> TTestRunner::ReadTotalsZero()
{
    // There are three answers: true, false, and none when the printer could not be read or an
    // exception came. The callers treat the last one differently.
    try {
        if (!FPrinter.RefreshPrinterInfo())
            return std::nullopt;
        // The first total other than 0 settles the answer.
        for (int index = 0; index < TZelkFiscalPrinter::SaleTotalsCount; ++index)
            if (FPrinter.IRPrnSaleTotals(index).Value != 0)
                return false;
        return true;
    } catch (...) {
        return std::nullopt;
    }
}

// No answer counts as "not zero" here, which makes SelectTest leave the row out.
bool TTestRunner::TotalsAreZero()
{
    return ReadTotalsZero().value_or(false);
}

bool TTestRunner::DailyReportOverdue(TDateTime& LastDate)
{
    LastDate = 0;
    try {
        // Only a real answer decides: a read that failed never prints a
        // fiscal daily report.
        const std::optional<bool> zero = ReadTotalsZero();
        if (!zero || *zero)
            return false;
        LastDate = FPrinter.LastRecordDate();
        TDateTime deviceDate = 0;
        if (!FPrinter.ReadClock(deviceDate))
            return false;
        // Whole days are compared, not hours: 45000.9 against 45001.1 is overdue although little
        // time lies between, while 45001.1 against 45001.9 is not. The first condition keeps an
        // empty date, which is 0, from counting as a day long past.
        return LastDate > 1.0 && std::floor(LastDate) < std::floor(deviceDate);
    } catch (...) {
        return false;
    }
}

bool TTestRunner::PrintDailyReport(const QString& context)
{
    bool printed = false;
    TDateTime date = 0;
    {
        TTimeoutKeeper timeout(FPrinter);
        // The report has a time-out of its own; the keeper puts the former one back at the end of
        // the block, also when a call throws.
        FPrinter.SetTimeout(Control::Timings::Current().DailyReportTimeoutMs);
        // The printer's own date is preferred, and the PC's clock serves only when that cannot be
        // read. The floor below takes off the time of day, so 45001.7 becomes 45001.
        if (!FPrinter.ReadClock(date))
            date = PcNow();
        printed = FPrinter.DailyReportEx(std::floor(date));
    }
    if (printed) {
        // Keeps Recover from printing another report in the same run if the printer goes on
        // answering 1116.
        FDailyReportDone = true;
        const QString text
            = context + QStringLiteral(": DailyReportEx(") + ShortDate(date) + QStringLiteral(") printed");
        FRestoreNotes << text;
        Progress(text);
    } else {
        FRestoreNotes << context + QStringLiteral(": DailyReportEx failed (") + ErrorInfo() + QLatin1Char(')');
        Progress(context + QStringLiteral(": DailyReportEx FAILED: ") + ErrorInfo());
    }
    return printed;
}

bool TTestRunner::EscPressed()
{
    // The host's filter notes Esc while events are processed.
    QCoreApplication::processEvents();
    // Asking uses the press up, so a caller that gets true has to act on it.
    return FHost.TakeEscPress();
}

bool TTestRunner::ReadStatusRetry(IZelkFPDeviceStatus& status)
{
    for (int attempt = 0; attempt < StatusReadAttempts; ++attempt) {
        // A fresh object for each attempt, so nothing from a read that failed halfway is left in
        // the answer.
        status = IZelkFPDeviceStatus();
        if (FPrinter.ReadDeviceStatus(status))
            return true;
        // The pause follows the last failed attempt too, so giving up takes three pauses.
        Control::Timings::Pause(Control::Timings::Current().StatusRetryPauseMs);
    }
    return false;
}

bool TTestRunner::WaitForDevice()
{
    try {
        // Without capOnline the sign of life is a version that can be read, tried once more after
        // the port has been closed and opened.
        if (!FCaps.Contains(capOnline)) {
            QString device;
            QString version;
            if (FPrinter.ReadVersion(device, version))
                return true;
            FPrinter.SetActive(false);
            FPrinter.SetActive(true);
            return FPrinter.ReadVersion(device, version);
        }
        IZelkFPDeviceStatus status;
        // The port is reopened only after three failed reads, and three more follow before the
        // device counts as silent.
        if (!ReadStatusRetry(status)) {
            FPrinter.SetActive(false);
            FPrinter.SetActive(true);
            if (!ReadStatusRetry(status))
                return false;
        }
        const TDemoTimings& timings = Control::Timings::Current();
        const QString limit = QString::number(timings.OfflineWaitLimitMs / 1000);
        QElapsedTimer waited;
        waited.start();
        bool announced = false;
        for (;;) {
            // A device that answers may still be busy with its menu or a question to the operator,
            // and tests can go on only when none of the three holds.
            if (!status.IsOffline() && !status.InLocalMenu() && !status.WaitingForKeyboardConfirmation())
                return true;
            // Said once, not at every poll.
            if (!announced) {
                announced = true;
                Progress(
                    QStringLiteral("    device offline (local menu / keyboard confirmation pending) - waiting up to ")
                    + limit + QStringLiteral(" s"));
            }
            // Looked at after the status, so a device that came back during the last pause still
            // counts as ready. This is the one way out that sets the abort reason itself; for the
            // others Recover supplies the text.
            if (waited.elapsed() >= timings.OfflineWaitLimitMs) {
                FAbortReason = QStringLiteral("device offline (local menu / keyboard confirmation pending) for ")
                    + limit + QStringLiteral(" s");
                return false;
            }
            if (EscPressed())
                return false;
            Control::Timings::Pause(timings.OfflinePollMs);
            if (!ReadStatusRetry(status))
                return false;
        }
    } catch (...) {
        return false;
    }
}

// Searches the text of the failed checks, since later calls of the same test may have replaced the
// control's last error. The brackets belong to the ending, so for 1116 a line ending in "(21116)"
// does not match.
bool TTestRunner::DetailsHoldNativeError(const QString& Details, int Code)
{
    const QString ending = QStringLiteral("(%1)").arg(Code);
    for (const QString& line : SplitLines(Details))
        if (line.contains(QLatin1String("LastNativeError:")) && TrimRight(line).endsWith(ending))
            return true;
    return false;
}

void TTestRunner::Recover(TTestResult& result)
{
    QString notes;
    const auto note = [this, &notes](const QString& text) {
        Progress(RecoveryPrefix + text);
        notes += RecoveryPrefix + text + CRLF;
    };
    int lastError = 0;
    int nativeError = 0;
    // Read before anything else is done, because reopening the port and the calls below may
    // replace both values.
    try {
        lastError = FPrinter.LastError();
        nativeError = FPrinter.LastNativeError();
    } catch (...) {
        // If one of the two could not be read, neither is used.
        lastError = 0;
        nativeError = 0;
    }
    const bool online = FCaps.Contains(capOnline);
    try {
        // After an exception the exchange with the printer may have broken off anywhere, so the
        // port starts anew. A failure to reopen is only noted; WaitForDevice decides what it
        // means.
        if (result.Outcome == toError) {
            try {
                FPrinter.SetActive(false);
                FPrinter.SetActive(true);
                note(QStringLiteral("port reopened after exception"));
            } catch (...) {
                note(QStringLiteral("port reopen failed: ") + MessageOf(std::current_exception()));
            }
        }
        // A check that merely failed says nothing against the connection, so waiting for the
        // device is left out then.
        if (result.Outcome == toError || lastError == Control::Errors::Communication
            || lastError == Control::Errors::Timeout) {
            if (WaitForDevice()) {
                note(QStringLiteral("device responds (DLE2 status)"));
            } else {
                // WaitForDevice may already have given a more exact reason, which is kept.
                if (FAbortReason.isEmpty())
                    FAbortReason = QStringLiteral("device not responding (") + ErrorInfo() + QLatin1Char(')');
                note(FAbortReason + QStringLiteral(" - run aborted"));
                // The abort reason stands under the report's header instead.
                return;
            }
        }
        // Three ways: a run without tfFiscal may not print the report, so it is aborted and ends
        // with exit code 2; if a report was printed already, the error is only noted; otherwise it
        // is printed and Run is asked to repeat the test.
        if (nativeError == OverdueDailyReport || DetailsHoldNativeError(result.Details, OverdueDailyReport)) {
            if (!FOptions.IncludeFlags.Contains(tfFiscal)) {
                FDeviceProblem = true;
                if (FAbortReason.isEmpty())
                    FAbortReason = QStringLiteral("daily report overdue (device error 1116) - use /test=full or print "
                                                  "the daily report on the device first");
                note(FAbortReason + QStringLiteral(" - run aborted"));
            } else if (FDailyReportDone) {
                note(QStringLiteral("device still answers 1116 after the daily report printed by the runner"));
            } else if (PrintDailyReport(QStringLiteral("recovery: overdue daily report (device error 1116)"))) {
                FRerunRequested = true;
                note(QStringLiteral("test will be re-run after the daily report"));
            }
        }

        QString device;
        QString version;
        IZelkFPDeviceStatus status;
        bool documentOpen = false;
        // An online device shows through its status whether a document is open. For others the
        // only sign is error 1002, as read at the start.
        if (online) {
            if (FPrinter.ReadVersion(device, version))
                note(QStringLiteral("device in sync (#v answered)"));
            else
                note(QStringLiteral("sync #v failed: ") + ErrorInfo());
            if (FPrinter.ReadDeviceStatus(status))
                documentOpen
                    = status.FiscalPartOfReceiptIsOpen() || status.NonFiscalPrintoutIsOpen() || status.InvoiceIsOpen();
        } else {
            documentOpen = nativeError == ReceiptOpenError;
        }
        if (documentOpen) {
            // An open document would spoil the tests that follow. Closing it with FinalizeReceipt
            // is tried only when AbortReceipt has failed.
            if (FPrinter.AbortReceipt()) {
                note(QStringLiteral("open receipt aborted (AbortReceipt)"));
            } else {
                note(QStringLiteral("AbortReceipt failed: ") + ErrorInfo());
                if (FPrinter.FinalizeReceipt(0))
                    note(QStringLiteral("open printout closed (FinalizeReceipt)"));
                else
                    note(QStringLiteral("FinalizeReceipt failed: ") + ErrorInfo());
            }
            if (FCaps.Contains(capPharmacy)) {
                FPrinter.Send(FPrinter.Packet(QStringLiteral("*a"), true, true));
                Control::Timings::Pause(Control::Timings::Current().PharmacyClearPauseMs);
                note(QStringLiteral("pharmacy valuation list cleared (*a)"));
            }
            if (FPrinter.ReadVersion(device, version))
                note(QStringLiteral("device in sync again (#v answered)"));
            else
                note(QStringLiteral("sync #v failed: ") + ErrorInfo());
            if (online) {
                const TDemoTimings& timings = Control::Timings::Current();
                QElapsedTimer waited;
                waited.start();
                // Ends when the printer is no longer offline, when its status cannot be read or
                // when the limit has passed; in none of these cases is the run aborted.
                while (waited.elapsed() <= timings.PrintingWaitLimitMs) {
                    status = IZelkFPDeviceStatus();
                    if (!FPrinter.ReadDeviceStatus(status) || !status.IsOffline())
                        break;
                    Control::Timings::Pause(timings.PrintingPollMs);
                }
                // Short waits are not worth a line in the report.
                if (waited.elapsed() >= timings.PrintingNoteFromMs)
                    note(QStringLiteral("waited %1 ms for the printer to finish printing").arg(waited.elapsed()));
            }
        }
    } catch (...) {
        // An error during recovery ends only the recovery. The notes made up to then still reach
        // the details below.
        note(QStringLiteral("recovery exception: ") + MessageOf(std::current_exception()));
    }
    // The notes follow the test's own details, so the report shows the failure first and then what
    // was done about it.
    if (!notes.isEmpty())
        result.Details
            = TrimRight(result.Details.isEmpty() ? TrimRight(notes) : result.Details + CRLF + TrimRight(notes));
}
