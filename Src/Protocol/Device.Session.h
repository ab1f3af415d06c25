#pragma once

#include "Common.Conversions.h"
#include "Common.Exception.h"
#include "Device.Command.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.EDocumentRead.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Status.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TCommunication;
class TLogger;

// Whether the printer answered the last read on the main channel.
enum TDeviceResponse
{
    drUnknown,
    drAnswering,
    drSilent
};

// Receives a log line, or a status text during waits (empty clears it).
using TLogProc = std::function<void(const QString& text)>;
// Asks the user a question; true goes on.
using TRetryQuery = std::function<bool(const QString& question)>;
// Polled during waits and downloads; true aborts.
using TAbortCheck = std::function<bool()>;
// The bytes with their secret parts replaced by "***".
using TSecretMask = std::function<QByteArray(const QByteArray& data)>;
// Download progress: position and total, or -1 and 0 while the printer is
// still preparing the data.
using TGeneratedReportProgress = std::function<void(int position, int total)>;

// Open failures and an unconfigured second channel.
PELMAR_DECLARE_EXCEPTION(EDeviceSession, Exception)
PELMAR_DECLARE_EXCEPTION(EDeviceWriteFailed, EDeviceSession)
PELMAR_DECLARE_EXCEPTION(EDeviceReadTimeout, EDeviceSession)
// The connection dropped, during an answer or before a command; so until the
// link is opened again.
PELMAR_DECLARE_EXCEPTION(EDeviceConnectionLost, EDeviceSession)
PELMAR_DECLARE_EXCEPTION(ENoStatusAnswer, EDeviceSession)
PELMAR_DECLARE_EXCEPTION(ECommunicationAborted, EDeviceSession)
// A command whose payload holds the frame end ESC "\"; nothing was sent.
PELMAR_DECLARE_EXCEPTION(EUnsafeCommand, EDeviceSession)
// A captured command whose secret was masked cannot be replayed.
PELMAR_DECLARE_EXCEPTION(ESecretCommandReplay, EDeviceSession)

// The printer reported an error for the last command.
class EDeviceCommandFailed : public EDeviceSession
{
public:
    explicit EDeviceCommandFailed(int AErrorCode);
    const char* ClassName() const noexcept override { return "EDeviceCommandFailed"; }
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// Pauses, caps and download time-outs. The defaults are the program's;
// tests and benchmarks shorten them.
struct TDeviceSessionTimings
{
    int AvailabilityPauseMs = 500; // before each availability probe
    int OpenWaitMs = 2500; // for a link to report itself open
    int ReportInitTimeoutMs = 1000; // read time-out of the first report request
    int ReportChunkTimeoutMs = 10000; // read time-out of the chunk requests
    int ReportPreparePauseMs = 1000; // between status reads while a report is prepared
    int ReportProcessingPauseMs = 1000; // after a "still processing" report answer
    int EDocumentProcessingPauseMs = 250; // after a "still processing" e-document answer
    // Longest time a download waits without receiving data: a printer that
    // stays "preparing" or "processing" longer ends the download.
    int DownloadStallCapMs = 30 * 60 * 1000;
    int MaxChunkFailures = 10; // consecutive time-outs or bad frames a download retries
};

// The program's one session with the printer: the main link and the optional
// second ("PC2") link, framed and raw sends and reads, result verification by
// the printer's error-handling mode, status queries and waits, capture and
// replay of commands, and the chunked downloads.
//
// Used from one thread (the GUI thread) only; every operation blocks until
// done and pumps no events. Callbacks may pump events, but must not start
// another device action meanwhile.
//
// Answers and results: in the error-handling modes 2 and 3 the printer sends
// a result frame ("<code>#Z") after every command, before or after its data
// answer. The session takes it for every command on the main channel: a read
// returns with its answer once its result came too, and a non-zero result
// raises EDeviceCommandFailed for the read, the command, the packet or the
// framed send that caused it; in mode 4 a command without a data answer
// (a framed send among them) takes its result the same way, and a data
// frame ends its wait: the printer sends no result after a data answer.
// While an abandoned request's frame may still come, a data frame may be
// that late frame instead: the wait for the result goes on within the read
// time-out, and only when no result comes was the data frame the command's
// own answer. A
// request that ends early (time-out, abort, refusal) leaves the frames still
// owed to it noted, per channel; the next send on that channel first takes
// them as they arrive, within the read time-out from the end of that
// request, and logs them as skipped, so a late frame is never taken for a
// later request's. Nothing is waited for when nothing was left owed. A
// status byte query takes only a byte that is not part of a frame as its
// answer, and the notification poll looks past whole frames that belong to
// no request.
//
// Late frames of secret requests: the printer answers in order, so the late
// frames of an abandoned request, if they come at all, are among the next n
// frames its channel receives, n being what it and the requests before it
// still owed. Those n frames, whichever path takes them and however late
// they come, are masked as that request masked its own (in the logs, the
// last received sequence and exception messages), until n frames have come
// or the link is opened again. An innocent answer among them is masked too.
// A read never hands one of them to its caller as its answer: a frame that
// may be such a late answer is skipped, and the read waits, within its
// time-out, for a frame that comes after it; when none comes, the session
// cannot tell whose the frame was, and the read fails with
// EDeviceReadTimeout without quoting it. A raw read gets such bytes masked.
//
// Frames in pieces: a frame whose start came in one read and its rest in a
// later one (across a time-out, in the drain, in a raw read) is masked as a
// whole, by the rule its start came under and the rule its rest comes under;
// a piece whose frame's start was never seen is masked whole while any rule
// applies.
//
// Secrets: a caller marks the secret parts of what it sends (and, when the
// answer is secret, of what it reads) with a TSecretScope:
//
//     TDeviceSession::TSecretScope secret(session, QStringList { pin });
//     session.ExecuteChecked(BuildLoginCommand(pin, ...));
//
// While the scope lives, every occurrence of the texts (encoded in the output
// code page) is shown as "***" in the traffic logs, OnLog, LastSentSequence,
// LastReceivedSequence and exception messages; with answerIsSecret every
// answer is shown as "***" too. A mask finds secrets by their place rather
// than their text (the values of a parameter write and of its read-back)
// and works on everything sent and received alike; it may still be applied
// to late frames after the scope ended, so it must not refer to anything the
// scope owns. A command captured meanwhile that holds a secret is stored
// with the secret replaced by "***" and HasSecret set, and ReplayCommand
// refuses it with ESecretCommandReplay.
class TDeviceSession
{
public:
    TDeviceSession();
    ~TDeviceSession();
    TDeviceSession(const TDeviceSession&) = delete;
    TDeviceSession& operator=(const TDeviceSession&) = delete;

    class TSecretScope
    {
    public:
        // Texts in the user's form, encoded with the session's output code page.
        TSecretScope(TDeviceSession& session, const QStringList& secretTexts, bool answerIsSecret = false);
        // Device bytes as they go to the printer.
        TSecretScope(TDeviceSession& session, const QList<QByteArray>& secretBytes, bool answerIsSecret = false);
        // Sent and received bytes pass through the mask.
        TSecretScope(TDeviceSession& session, TSecretMask mask);
        ~TSecretScope();
        TSecretScope(const TSecretScope&) = delete;
        TSecretScope& operator=(const TSecretScope&) = delete;

    private:
        TDeviceSession& FSession;
        qsizetype FPreviousCount;
        qsizetype FPreviousMaskCount;
        bool FPreviousAnswerIsSecret;
    };

    // The main link; other code sets its Timeout for a long operation.
    TCommunication& Communication() { return *FCommunication; }
    // Drops what a channel received and nobody read (before each request,
    // too); the frames among it still count against what abandoned requests
    // owe.
    void ClearReadBuffer(bool usePC2 = false);

    // Properties.
    QString PC2ConfigString() const { return FPC2ConfigString; }
    void SetPC2ConfigString(const QString& value) { FPC2ConfigString = value; }
    TLogger* PC2Logger() const { return FPC2Logger; }
    void SetPC2Logger(TLogger* logger) { FPC2Logger = logger; } // not owned
    int OutputCodePage() const { return FOutputCodePage; }
    int InputCodePage() const { return FInputCodePage; }
    QString IgnoredParameter() const { return FIgnoredParameter; }
    void SetIgnoredParameter(const QString& value) { FIgnoredParameter = value; }
    QString OptionalCashName() const { return FOptionalCashName; }
    void SetOptionalCashName(const QString& value) { FOptionalCashName = value; }
    QString OptionalCashierName() const { return FOptionalCashierName; }
    void SetOptionalCashierName(const QString& value) { FOptionalCashierName = value; }
    TErrorHandlingMode ErrorHandlingMode() const { return FErrorHandlingMode; }
    void SetErrorHandlingMode(TErrorHandlingMode value) { FErrorHandlingMode = value; }
    TAvailabilityProbe AvailabilityProbe() const { return FAvailabilityProbe; }
    void SetAvailabilityProbe(TAvailabilityProbe value) { FAvailabilityProbe = value; }
    int StatusWaitTimeout() const { return FStatusWaitTimeout; }
    void SetStatusWaitTimeout(int ms) { FStatusWaitTimeout = ms; }
    int MaxLoggedPacketLength() const { return FMaxLoggedPacketLength; }
    void SetMaxLoggedPacketLength(int value) { FMaxLoggedPacketLength = value; }
    TDeviceResponse DeviceResponse() const { return FDeviceResponse; }
    // Secrets already masked.
    QByteArray LastSentSequence() const { return FLastSentSequence; }
    QByteArray LastReceivedSequence() const { return FLastReceivedSequence; }
    bool Capturing() const { return FCapturing; }
    bool CaptureUsedRead() const { return FCaptureUsedRead; }
    const TDeviceSessionTimings& Timings() const { return FTimings; }
    void SetTimings(const TDeviceSessionTimings& timings) { FTimings = timings; }

    // Callbacks.
    TLogProc OnLog;
    TRetryQuery OnConnectionProblem;
    TAbortCheck OnAbortCheck;
    TLogProc OnStatusChange;

    // Opening and closing. Open raises EDeviceSession when the link fails.
    void Open(const QString& configString);
    void Close();
    bool IsOpen() const;
    bool IsConnected() const;

    // Commands on the main channel. Framed sends refuse a payload holding
    // ESC "\" with EUnsafeCommand before anything is written; after the
    // connection dropped, every send raises EDeviceConnectionLost at once.
    // SendPacket reads no answer; in the modes that send a result frame for
    // such a command (2, 3 and 4) it takes that frame and raises on a
    // refusal.
    void SendPacket(const QByteArray& data, bool requestHasCRC);
    QByteArray SendAndReceive(const QByteArray& request, bool responseHasCRC);
    QByteArray SendAndReceive(const QByteArray& request, bool requestHasCRC, bool responseHasCRC);
    void ExecuteChecked(const QByteArray& data, bool requestHasCRC = true);
    void VerifyResultPerErrorMode();
    void ApplyErrorHandlingMode();
    void SendRaw(const QByteArray& buffer);
    QString ReadCashLevel();
    bool ReadDeviceClock(TDateTime& value);
    void ResetCash();
    // The print-line profile of the connected printer from its version
    // answer and, for one family, its line-width answer.
    bool DetectOnlineHeaderDevice(THeaderDeviceProfile& profile);

    // Status queries and waits.
    TEnqStatus ReadEnqStatus(bool noteSequence);
    TDleStatus ReadDleStatus(bool noteSequence);
    QByteArray ReadExtendedStatus(bool noteSequence);
    bool ProbeDevice();
    TEnqStatus WaitForEnqStatus();
    QByteArray WaitForPacket(bool responseHasCRC);
    int ReadLastErrorCode();

    // Capture and replay.
    void BeginCapture(bool suppressSend);
    int CaptureCount() const { return int(FCaptured.size()); }
    QList<TDeviceCommand> EndCapture();
    void ReplayCommand(const TDeviceCommand& cmd);

    // Either channel; the second is opened on first use. On the main
    // channel in the modes 2, 3 and 4 a framed send takes its result frame
    // and raises on a refusal, as ExecuteChecked does.
    void SendFramed(bool usePC2, const QByteArray& request, bool requestHasCRC);
    QByteArray ExchangeFramed(
        bool usePC2, const QByteArray& request, bool requestHasCRC, bool responseHasCRC, int readTimeoutMs);
    // An ENQ or CAN the printer sent on its own: the next unread byte, or
    // one behind whole frames and stray bytes that belong to no request
    // (taken and logged as skipped), or one that came before a frame a
    // request read. Never waits.
    bool PollNotification(bool usePC2);
    void SendRawOn(bool usePC2, const QByteArray& buffer);
    QByteArray ReadRawOn(bool usePC2, int count, const QByteArray& terminator);
    QByteArray ReadRawSequence(int count, const QByteArray& terminator);

    // Chunked downloads on the main channel.
    TGeneratedReportChunk ReadGeneratedReport(
        const TGeneratedReportRequest& params, const TGeneratedReportProgress& onProgress);
    TEDocumentDownload ReadEDocument(
        const TEDocumentRequest& params, int readTimeoutMs, const TGeneratedReportProgress& onProgress);

private:
    class TSendDepth;
    class TTimeoutOverride;

    // What data are masked with: secret texts, masks that find secrets by
    // their place, and whether a whole answer is secret.
    struct TMasking
    {
        QList<QByteArray> Secrets;
        QList<TSecretMask> Masks;
        bool AnswerIsSecret = false;

        bool MasksNothing() const { return Secrets.isEmpty() && Masks.isEmpty() && !AnswerIsSecret; }
        void Add(const TMasking& other)
        {
            Secrets += other.Secrets;
            Masks += other.Masks;
            AnswerIsSecret = AnswerIsSecret || other.AnswerIsSecret;
        }
    };

    // What a request takes after its send (see TakeReply).
    enum class TReply
    {
        Answer, // a data answer, read within the read time-out
        WaitedAnswer, // a data answer, waited for as a result is
        StatusAnswer, // the answer to a status query: never a result frame
        Result, // a checked command's result, in the modes that send one
        SentOnly // nothing but the result, in the modes that send one
    };

    TCommunication& Link(bool usePC2);
    // The channel's link, not opened on demand.
    TCommunication& Channel(bool pc2) { return pc2 ? *FPC2Communication : *FCommunication; }
    void OpenPC2();
    QString OpenFailureText(const QString& configString, const QString& error, bool pc2) const;

    // Bytes taken from a channel, as they came and as logs and texts show
    // them.
    struct TReceived
    {
        QByteArray Raw;
        QByteArray Shown;
        // An abandoned secret request's mask covered them: they may be its
        // late answer.
        bool Late = false;
    };

    // A frame of a channel whose start came and whose end has not yet.
    struct TFrameInProgress
    {
        bool Open = false;
        // False when its start was dropped unseen or was too long to keep.
        bool HeadKnown = false;
        QByteArray Head;
        TMasking Masking; // what its start was masked with
    };

    // Logging and masking.
    void Log(bool pc2, const QString& text);
    void LogSent(bool pc2, const QByteArray& data);
    void LogShown(bool pc2, const QString& arrow, const QByteArray& shown);
    static QByteArray Masked(const TMasking& masking, const QByteArray& data, bool received);
    QByteArray MaskedSent(const QByteArray& data) const { return Masked(FMasking, data, false); }
    // What a channel receives is masked as the scopes alive mask it, and as
    // every abandoned secret request whose late frames it may be.
    TMasking ReceivedMasking(bool pc2) const;
    // Received bytes masked; when they end inside a frame, a secret text
    // whose start they end with is masked too, as its rest comes later.
    static QByteArray MaskedPiece(const TMasking& masking, const QByteArray& data, bool endsInFrame);
    // Every byte a channel gives the session passes here once, in the order
    // it came: it is masked by the frame it belongs to, its frames count
    // against what abandoned requests owe, and the frame still in progress
    // is noted.
    TReceived Took(bool pc2, const QByteArray& bytes);
    bool HoldsSecret(const QByteArray& data) const;

    // Wire operations.
    void CheckFramable(const QByteArray& payload) const;
    QByteArray Frame(const QByteArray& payload, bool withCRC) const;
    // Every framed or raw send: logged, then queued on the channel's link;
    // EDeviceWriteFailed when the link is not connected. Raw bytes go out
    // at once and whole.
    void WriteData(bool pc2, const QByteArray& data, bool raw = false);
    // A status query byte on the main channel.
    void WriteStatusQuery(const QByteArray& query);
    void NoteReceived(const QByteArray& shown) { FLastReceivedSequence = shown; }
    // The next frame as it came, stray bytes before it included; not logged.
    // A notification byte among the stray bytes is kept for the poll.
    bool ReceiveFrame(bool pc2, TReceived& frame);
    // The same; when none comes, the printer counts as silent and the bytes
    // of a partial answer are logged.
    bool TryReadRawFrame(bool pc2, TReceived& frame);
    // EDeviceConnectionLost after a drop, else EDeviceReadTimeout.
    [[noreturn]] void RaiseReadFailure(bool pc2);
    QByteArray Unframe(const TReceived& frame, bool responseHasCRC) const;
    bool TryReadFrame(TReceived& frame);
    // The frames of the answer wait (WaitForPacket): probe answers consumed,
    // the next other frame returned as it came, not logged.
    TReceived WaitForFrame();
    bool TryReadByte(quint8& value);
    bool TryReadLatestByte(quint8& value);
    QByteArray TakeWaiting(bool pc2, qsizetype limit);
    // What a raw read took: logged and noted, and handed on.
    QByteArray TakeRaw(bool pc2, const QByteArray& data);
    // After a failed frame read: logs the bytes of a partial answer (begun:
    // those the read had taken already) and whether the link dropped.
    void LogBrokenAnswer(bool pc2, const QByteArray& begun = {});

    // Answers, results and abandoned requests, per channel. Result frames
    // are looked for on the main channel only: the error-handling mode is
    // set and verified there.
    bool ResultFramesFollowEveryCommand() const;
    void BeginRequest(bool pc2 = false);
    void SendRequest(const QByteArray& data, bool requestHasCRC);
    QByteArray TakeReply(TReply reply, bool responseHasCRC, bool pc2 = false);
    void Owe(bool pc2, int frames);
    // Before a request: the frames owed since the last request are waited
    // for, and masks whose frames have all come are dropped.
    void SettleOwedFrames(bool pc2);
    // Drops the masks whose frames have all come.
    void DropSpentMasks(bool pc2);
    void DrainOwedFrames(bool pc2);
    // A new connection owes nothing of the old one and has no frame in
    // progress.
    void ForgetOwedFrames(bool pc2);
    // Frames the channel received, whoever took them.
    void CountReceivedFrames(bool pc2, qsizetype frames);
    void LogSkipped(bool pc2, const QByteArray& shown);
    // Bytes that belong to no request, taken from the buffer: whole frames
    // and stray bytes logged as skipped (a frame counts against what is
    // owed), a notification among them kept for the poll.
    void SkipReceived(bool pc2, const QByteArray& bytes);
    // Before a request's write: what is buffered is not its answer. A frame
    // still arriving is either left to be read whole and skipped, or taken
    // with the rest.
    void SkipBuffered(bool pc2, bool keepUnfinishedFrame);
    void NoteNotification(bool pc2, const QByteArray& stray);
    // The answer byte to a status query on the main channel: frames that
    // arrive meanwhile are skipped.
    quint8 ReadStatusAnswer(const QByteArray& query);

    // Capture.
    bool CaptureCommand(
        const QByteArray& data, TDeviceCommandKind kind, bool requestHasCRC, bool responseHasCRC, bool usePC2);
    bool SuppressingSend() const { return FCapturing && FSuppressSend; }

    // Waits.
    void CheckAbort();
    void AskToContinue(const QString& question, qint64& startTick);
    void ReopenLink();
    void NotifyStatusChange(const QString& text);
    bool WaitForAvailability(qint64& startTick);
    void Pause(int ms);
    static qint64 Now();

    QByteArray Encode(const QString& text) const;

    std::unique_ptr<TCommunication> FCommunication;
    std::unique_ptr<TCommunication> FPC2Communication;
    QString FPC2ConfigString;
    TLogger* FPC2Logger = nullptr;
    int FOutputCodePage = 0;
    int FInputCodePage = 0;
    QString FIgnoredParameter;
    QString FOptionalCashName;
    QString FOptionalCashierName;
    TErrorHandlingMode FErrorHandlingMode = ehmDisplayOnPrinter;
    TAvailabilityProbe FAvailabilityProbe = apDLE;
    int FStatusWaitTimeout = 60000;
    int FMaxLoggedPacketLength = 0;
    TDeviceResponse FDeviceResponse = drUnknown;
    QByteArray FLastSentSequence;
    QByteArray FLastReceivedSequence;
    TDeviceSessionTimings FTimings;

    QList<TDeviceCommand> FCaptured;
    bool FCapturing = false;
    bool FSuppressSend = false;
    bool FCaptureUsedRead = false;
    int FSendDepth = 0;

    TMasking FMasking; // of the secret scopes alive

    // An abandoned secret request's mask and how many of the next frames it
    // still covers.
    struct TLateMask
    {
        int Frames = 0;
        TMasking Masking;
    };
    // Frames that abandoned requests on a channel still owe: those the next
    // request waits for and until when, all that may still come, and the
    // masks of the secret ones.
    struct TOwedFrames
    {
        int Awaited = 0;
        qint64 Until = 0;
        int Frames = 0;
        QList<TLateMask> Masks;
    };
    TOwedFrames FOwed[2];
    TFrameInProgress FFrame[2];
    // A notification byte that came before a frame a request read, or among
    // bytes skipped before a request, per channel: the next poll reports it.
    bool FNotificationSeen[2] = { false, false };
    // The drop of each channel's connection is logged once.
    bool FDropLogged[2] = { false, false };
};
