#pragma once

#include "Common.Conversions.h"
#include "Runner.Options.h"
#include "Runner.Types.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class ITestHost;
class IZelkFPDeviceStatus;
class TZelkFiscalPrinter;

// Runs the test catalogue unattended against a device: each test calls a
// host command by name (or a built-in check) and is judged by the results it
// reports through HandleTestResult; a failed test is followed by a recovery
// of the device that may abort the run. The run ends with a report file and
// an exit code: 0 all passed, 1 failures, 2 a device or port problem.
//
// A list run touches no device. Otherwise the preflight opens the port when
// the control is closed, finds the device's capabilities, forces the
// transmission log on, snapshots the options when config tests may run and
// checks the PC code pages; the finishing step puts all of it back.
//
// Everything runs on the caller's thread; waits block it. Results are
// counted, never thrown: an exception inside a test makes it ERROR.
class TTestRunner
{
public:
    using TTestProgressEvent = std::function<void(TTestRunner& Sender, const QString& Msg)>;

    TTestRunner(ITestHost& host, TZelkFiscalPrinter& printer, const TTestRunOptions& options);
    ~TTestRunner();
    TTestRunner(const TTestRunner&) = delete;
    TTestRunner& operator=(const TTestRunner&) = delete;

    // True when the run ended with exit code 0 (a list run always; a failed
    // preflight never). Errors of the control outside a test (the preflight's
    // reads, the progress header) pass to the caller; the finishing step has
    // run by then.
    bool Run();

    // The result sink: the host's result line during a run, and the built-in
    // checks. A failure of a call that the printer's protocol has no command
    // for is no failed check: a test whose failures are all such is skipped
    // with NotInProtocolReason and the members.
    void HandleTestResult(const QString& Context, bool Success, const QString& ErrorMessage);
    static inline const QString NotInProtocolReason = QStringLiteral("not in the printer's protocol: ");

    QString Summary() const;
    QString ReportText() const;
    // Writes the report (UTF-8 with a byte-order mark) into ResultsFolder,
    // else the temporary folder, where its name gets a random part and the
    // file is created exclusively; returns its full name. Raises
    // EFCreateError when it cannot be written.
    QString SaveReport() const;
    int ExitCode() const;
    // Why the exit code is not 0, one line each (none for 0): the summary
    // when the preflight failed, a test failed or a device problem aborted
    // the run, and the error that escaped the run.
    QStringList ExitReasons() const;

    // An error that escaped Run, as "<class>: <message>": the report names
    // it and the exit code is 2.
    void NoteRunError(const QString& text);

    static QString CommandLineHelp();
    // "hh:nn:ss"; the hours go on counting past a day.
    static QString ElapsedText(qint64 milliseconds);

    const QList<TTestDef>& Registry() const { return FRegistry; }
    const QList<TTestResult>& Results() const { return FResults; }
    TCapabilities Capabilities() const { return FCaps; }
    const QString& AbortReason() const { return FAbortReason; }
    const QStringList& RestoreNotes() const { return FRestoreNotes; }
    const TTestRunOptions& Options() const { return FOptions; }

    TTestProgressEvent OnProgress;

    // Whether the row runs in this run; the reason when it does not.
    bool SelectTest(const TTestDef& def, QString& reason);

    // Device questions of the preflight, the selection and the recovery.
    bool TotalsAreZero();
    // Sales stand after the last daily report of an earlier day than the
    // device's; false also when the totals or the clock could not be read.
    bool DailyReportOverdue(TDateTime& LastDate);
    bool EscPressed();
    QString ErrorInfo();
    // A line of Details holding "LastNativeError:" ends with "(<code>)".
    static bool DetailsHoldNativeError(const QString& Details, int Code);

private:
    void AddTest(const TTestDef& def);
    bool AnyTestFailed() const;
    void Progress(const QString& text);
    void RunTest(const TTestDef& def);
    void RunBuiltIn(const QString& method);
    void CallDemoMethod(const QString& method);
    qint64 LogFileSize();
    QString ReadLogExcerpt();

    bool Preflight();
    void FinishRun() noexcept;
    void SnapshotOptions();
    void CheckCodePages();
    void RestoreOptions();
    // Totals read: whether they are all zero. Nothing when the read failed.
    std::optional<bool> ReadTotalsZero();
    bool PrintDailyReport(const QString& context);
    bool ReadStatusRetry(IZelkFPDeviceStatus& status);
    bool WaitForDevice();
    void Recover(TTestResult& result);

    ITestHost& FHost;
    TZelkFiscalPrinter& FPrinter;
    TTestRunOptions FOptions;
    QList<TTestDef> FRegistry;
    QList<TTestResult> FResults;
    TCapabilities FCaps = capAny;
    QString FDevice;
    QString FVersion;
    QString FPreflightError;
    bool FOpenedPort = false;
    bool FSavedLogTransmission = false;
    std::optional<QMap<qint32, QVariant>> FOptionsSnapshot;
    QStringList FRestoreNotes;
    QDateTime FStartTime;
    QElapsedTimer FRunClock;
    bool FStopped = false;
    qint32 FCurrentOk = 0;
    qint32 FCurrentFail = 0;
    // The members of the running test's failed checks that the printer's
    // protocol has no command for.
    QStringList FCurrentMissing;
    // The control's call whose failure was last counted as missing.
    quint64 FMissingCall = 0;
    QString FCurrentDetails;
    qint64 FLogPos = 0;
    QString FAbortReason;
    bool FDailyReportDone = false;
    bool FRerunRequested = false;
    bool FDeviceProblem = false;
    QString FRunError;
};
