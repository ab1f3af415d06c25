/*
 * Runs printer commands over two links, a main one and PC2, and decides which received frame
 * belongs to which request. A framed command is checked, offered to the capture, sent after older
 * frames are settled, and then gets its answer or result through TakeReply or an ENQ query.
 * Received bytes are meant to pass through Took once, in arrival order, because it masks secrets
 * for the log and counts off the frames that abandoned requests still owe. Per-channel state sits
 * in two-element arrays, with index 0 for the main link and 1 for PC2.
 */
#include "Device.Session.h"

#include "Common.Format.h"
#include "Communication.Config.Utils.h"
#include "Communication.h"
#include "Communication.Logger.h"
#include "Protocol.Commands.Cash.h"
#include "Protocol.Commands.Clock.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Protocol.Encoding.h"
#include "Protocol.Errors.h"
#include "Protocol.FrameCheck.h"
#include "Protocol.FrameCodec.h"
#include "Translation.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace {

using Protocol::FrameCodec::EncodeFrame;
using Protocol::FrameCodec::EncodeFrameNoCheck;
using Protocol::FrameCodec::FrameEnd;

// ENQ, DLE and SUB go out as one-byte status queries. Received outside a frame, ENQ and CAN count
// as notifications. ESC starts a frame and is also the first byte of the frame end, which the
// scanning helpers below rely on.
constexpr char ENQ = 0x05;
constexpr char DLE = 0x10;
constexpr char SUB = 0x1A;
constexpr char CAN = 0x18;
constexpr char ESC = 0x1B;

// Besides replacing secrets in logs, last-sequence texts and captured commands, this value is
// compared against: a piece equal to it counts as fully masked.
const QByteArray Mask = QByteArrayLiteral("***");

// The most a raw read takes on a time-out, and the most a download collects.
constexpr qsizetype RawSequenceLimit = 65535;
constexpr qsizetype DownloadLimit = qsizetype(256) * 1024 * 1024;

const char* const WaitingText = TRANSLATABLE("Oczekiwanie na dostępność urządzenia...");
const char* const SilentQuestion = "Urządzenie nie odpowiada. Sprawdź połączenie z drukarką (kabel, zasilanie, sieć). "
                                   "Ponowić próbę?";
const char* const BusyQuestion = "Urządzenie jest zajęte i nie potwierdza jeszcze wykonania komendy. Czekać dalej?";
const char* const AbortedText = "Komunikacja została przerwana przez użytkownika.";
const char* const ConnectionClosedText = TRANSLATABLE("Połączenie zamknięte.");
const char* const OpeningText = TRANSLATABLE("Otwieranie połączenia: %s");
const char* const ConnectionLostText
    = TRANSLATABLE("Połączenie z urządzeniem zostało zerwane przed końcem odpowiedzi.");
const char* const SkippedArrow = TRANSLATABLE("<- (pominięto)");

EDeviceReadTimeout ReadTimeout()
{
    return EDeviceReadTimeout(Translate("Nie powiódł się odczyt danych z urządzenia (timeout)."));
}

EDeviceConnectionLost ConnectionLost()
{
    return EDeviceConnectionLost(Translate(ConnectionLostText));
}

// The cap is shown in whole minutes, rounded down: 300000 ms gives 5 and 90000 ms gives 1.
EDeviceReadTimeout DownloadTimeout(int capMs)
{
    return EDeviceReadTimeout(
        Common::Format(Translate("Nie udało się odebrać danych w czasie %d minut."), capMs / 60000));
}

ENoStatusAnswer NoStatusAnswer(bool enq, quint8 byte)
{
    const QString pattern = enq ? Translate("To nie jest odpowiedź na pytanie ENQ (bajt $%.2x).")
                                : Translate("To nie jest odpowiedź na pytanie DLE (bajt $%.2x).");
    return ENoStatusAnswer(Common::Format(pattern, uint(byte)));
}

// Chunk failures that a download retries: the answer did not come or came
// damaged.
bool IsChunkFailure(const std::exception_ptr& failure)
{
    // The exception is rethrown only to sort it by type and does not leave this function. The
    // download loops call it inside their own catch block, so their plain throw still passes the
    // original exception on when the answer is false.
    try {
        std::rethrow_exception(failure);
    } catch (const EDeviceReadTimeout&) {
        return true;
    } catch (const EInvalidPacketFrame&) {
        return true;
    } catch (const EInvalidPacketCRC&) {
        return true;
    } catch (...) {
        return false;
    }
}

EDeviceSession TooMuchData()
{
    return EDeviceSession(
        Common::Format(Translate("Urządzenie przysłało więcej danych niż %d MB."), int(DownloadLimit / (1024 * 1024))));
}

bool IsNotificationByte(char byte)
{
    return byte == ENQ || byte == CAN;
}

// Where the first notification byte stands outside whole frames, or -1; a
// frame that has not ended yet hides what follows it.
qsizetype NotificationAt(const QByteArray& bytes)
{
    // Bytes outside frames are stepped over one at a time; at an ESC the scan jumps behind the
    // next frame end, so an ENQ inside a payload is not reported. A stray byte followed by ENQ
    // gives 1, and a whole 10-byte frame followed by CAN gives 10.
    qsizetype at = 0;
    while (at < bytes.size()) {
        const char byte = bytes.at(at);
        if (IsNotificationByte(byte))
            return at;
        if (byte != ESC) {
            ++at;
            continue;
        }
        const qsizetype end = bytes.indexOf(FrameEnd, at);
        if (end < 0)
            return -1;
        at = end + FrameEnd.size();
    }
    return -1;
}

// Where a frame that has not ended yet starts, or -1.
qsizetype UnfinishedFrameAt(const QByteArray& bytes)
{
    // The search for the frame end begins at the ESC itself, so a lone frame end counts as closed
    // and not as a new start. A whole 8-byte frame followed by ESC and one more byte gives 8.
    qsizetype at = bytes.indexOf(ESC);
    while (at >= 0) {
        const qsizetype end = bytes.indexOf(FrameEnd, at);
        if (end < 0)
            return at;
        at = bytes.indexOf(ESC, end + FrameEnd.size());
    }
    return -1;
}

// How many of the bytes finish a frame whose start came before (head):
// up to its end, or all of them while it has not ended.
qsizetype FrameRestLength(const QByteArray& head, const QByteArray& bytes, bool& ended)
{
    ended = true;
    // The two-byte frame end may be split between takes: its ESC closed the head and its last byte
    // opens these bytes. Then exactly one byte finishes the frame. Without this case the search
    // below would run on to the end of the next frame.
    if (head.endsWith(ESC) && bytes.startsWith(FrameEnd.back()))
        return 1;
    const qsizetype end = bytes.indexOf(FrameEnd);
    if (end >= 0)
        return end + FrameEnd.size();
    ended = false;
    return bytes.size();
}

// Masked output of two pieces of one take; two fully masked pieces show as
// one.
QByteArray JoinShown(const QByteArray& first, const QByteArray& second)
{
    if (first == Mask && second == Mask)
        return Mask;
    return first + second;
}

} // namespace

// ---------------------------------------------------------------------------
// Exceptions and scopes

EDeviceCommandFailed::EDeviceCommandFailed(int AErrorCode)
    : EDeviceSession([AErrorCode] {
        // The base class needs its message before FErrorCode is set, so the lambda works from the
        // argument alone. A code without a known text gets the message that shows just the number.
        const QString text = Protocol::Errors::GetErrorText(AErrorCode);
        if (text.isEmpty())
            return Common::Format(Translate("Ostatnia komenda spowodowała błąd nr %d."), AErrorCode);
        return Common::Format(Translate("Ostatnia komenda spowodowała błąd nr %d: %s."), AErrorCode, Translate(text));
    }())
    , FErrorCode(AErrorCode)
{
}

// Counts the nesting of capturable operations; only the outermost is
// captured.
class TDeviceSession::TSendDepth
{
public:
    explicit TSendDepth(TDeviceSession& session)
        : FSession(session)
    {
        ++FSession.FSendDepth;
    }
    ~TSendDepth() { Release(); }
    // The status reads call this as soon as the capture check is done. FHeld keeps the later
    // destructor from lowering the depth a second time.
    void Release()
    {
        if (FHeld) {
            --FSession.FSendDepth;
            FHeld = false;
        }
    }

private:
    TDeviceSession& FSession;
    bool FHeld = true;
};

// Sets a link's read time-out and puts the old one back on every way out.
class TDeviceSession::TTimeoutOverride
{
public:
    // Construction only saves the present value; the link's time-out stays as it is until Set is
    // called.
    explicit TTimeoutOverride(TCommunication& link)
        : FLink(link)
        , FSaved(link.Timeout())
    {
    }
    ~TTimeoutOverride() { FLink.SetTimeout(FSaved); }
    void Set(int ms) { FLink.SetTimeout(ms); }

private:
    TCommunication& FLink;
    int FSaved;
};

// The texts are encoded with the output code page in force now, so the code page has to be set
// before the scope starts, or the bytes would not match what is sent. Empty texts are left out: an
// empty secret is contained in any data, and then HoldsSecret would mark each captured command as
// secret.
TDeviceSession::TSecretScope::TSecretScope(TDeviceSession& session, const QStringList& secretTexts, bool answerIsSecret)
    : FSession(session)
    , FPreviousCount(session.FMasking.Secrets.size())
    , FPreviousMaskCount(session.FMasking.Masks.size())
    , FPreviousAnswerIsSecret(session.FMasking.AnswerIsSecret)
{
    for (const QString& text : secretTexts)
        if (!text.isEmpty())
            FSession.FMasking.Secrets.append(FSession.Encode(text));
    // Joined by OR, so a nested scope can make the answer secret but cannot lift the secrecy an
    // outer scope has set.
    FSession.FMasking.AnswerIsSecret = FSession.FMasking.AnswerIsSecret || answerIsSecret;
}

// Takes the secrets as wire bytes, without the code page conversion of the text form; empty
// entries are left out for the same reason as there.
TDeviceSession::TSecretScope::TSecretScope(
    TDeviceSession& session, const QList<QByteArray>& secretBytes, bool answerIsSecret)
    : FSession(session)
    , FPreviousCount(session.FMasking.Secrets.size())
    , FPreviousMaskCount(session.FMasking.Masks.size())
    , FPreviousAnswerIsSecret(session.FMasking.AnswerIsSecret)
{
    for (const QByteArray& bytes : secretBytes)
        if (!bytes.isEmpty())
            FSession.FMasking.Secrets.append(bytes);
    FSession.FMasking.AnswerIsSecret = FSession.FMasking.AnswerIsSecret || answerIsSecret;
}

TDeviceSession::TSecretScope::TSecretScope(TDeviceSession& session, TSecretMask mask)
    : FSession(session)
    , FPreviousCount(session.FMasking.Secrets.size())
    , FPreviousMaskCount(session.FMasking.Masks.size())
    , FPreviousAnswerIsSecret(session.FMasking.AnswerIsSecret)
{
    // An empty mask is not stored, because Masked and HoldsSecret call the stored ones without
    // testing them.
    if (mask)
        FSession.FMasking.Masks.append(std::move(mask));
}

// Cuts both lists back to the lengths they had at the start, so nested scopes must end in the
// reverse order of their creation. An outer scope ended first would also remove the inner one's
// entries. A request that ended inside the scope has by then handed its masking to Owe for the
// frames still to come.
TDeviceSession::TSecretScope::~TSecretScope()
{
    FSession.FMasking.Secrets.resize(FPreviousCount);
    FSession.FMasking.Masks.resize(FPreviousMaskCount);
    FSession.FMasking.AnswerIsSecret = FPreviousAnswerIsSecret;
}

// ---------------------------------------------------------------------------
// Life

TDeviceSession::TDeviceSession()
    : FCommunication(std::make_unique<TCommunication>())
    , FPC2Communication(std::make_unique<TCommunication>())
{
    // A printer that keeps sending without ending its answer holds a read
    // beyond its time-out; the user can still stop it.
    FCommunication->SetReadWaitCheck([this] { CheckAbort(); });
    FPC2Communication->SetReadWaitCheck([this] { CheckAbort(); });
}

TDeviceSession::~TDeviceSession()
{
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the links close themselves anyway.
    }
}

QByteArray TDeviceSession::Encode(const QString& text) const
{
    return Protocol::Encoding::EncodeForPrinter(text, FOutputCodePage);
}

// PC2 is opened on demand, also after it has dropped, so this call may raise. SendFramed,
// ExchangeFramed and SendRawOn make it before BeginRequest; in the other order BeginRequest would
// see the lost connection and refuse, and the link would not be reopened.
TCommunication& TDeviceSession::Link(bool usePC2)
{
    if (!usePC2)
        return *FCommunication;
    OpenPC2();
    return *FPC2Communication;
}

QString TDeviceSession::OpenFailureText(const QString& configString, const QString& error, bool pc2) const
{
    QString reason = error.trimmed();
    // Removes a leading exception class name from the link's error. For "ESocketError: refused"
    // the separator is found at 12 and the text from 14 on, "refused", is kept. A reason that
    // starts with another letter or has no ": " stays whole.
    const qsizetype separator = reason.indexOf(QStringLiteral(": "), 1);
    if (reason.startsWith(u'E') && separator > 0)
        reason = reason.mid(separator + 2).trimmed();
    const bool serial = Communication::Config::Utils::IsSerialConnection(configString);
    if (reason.isEmpty())
        return pc2 ? Translate("Nie powiodło się otwarcie połączenia PC2.")
                   : Translate("Nie powiodło się otwarcie połączenia.");
    // PC2 has one pattern for both kinds of link; on the main channel a serial link and a network
    // link get different wording.
    const char* pattern = pc2 ? TRANSLATABLE("Nie powiodło się otwarcie połączenia PC2.\r\nBłąd: \"%s\"")
        : serial              ? TRANSLATABLE("Nie powiodło się otwarcie połączenia.\r\nBłąd: \"%s\"")
                              : TRANSLATABLE("Nie można nawiązać połączenia TCP/IP.\r\nBłąd: \"%s\"");
    return Common::Format(Translate(pattern), reason);
}

void TDeviceSession::Open(const QString& configString)
{
    // Closing first also clears what belongs to the old connection: owed frames, a frame in
    // progress and noted notifications, on both channels.
    Close();
    FDeviceResponse = drUnknown;
    FDropLogged[0] = false;
    Log(false, Common::Format(Translate(OpeningText), configString));
    FCommunication->SetConfigString(configString);
    FOutputCodePage = Communication::Config::Utils::GetOutputCodePage(configString);
    FInputCodePage = Communication::Config::Utils::GetInputCodePage(configString);
    if (!FCommunication->Open()) {
        const QString error = FCommunication->LastError();
        if (!error.isEmpty())
            Log(false, error);
        throw EDeviceSession(OpenFailureText(configString, error, false));
    }
    // The link may report success while its connection is still being made, so this waits on in 25
    // ms steps, up to OpenWaitMs. A link that is not up after that is only logged and raises
    // nothing here. A listening link counts as open without its printer, so it ends the wait at
    // once and gets neither of the two messages.
    const qint64 start = Now();
    while (!FCommunication->IsOpen() && Now() - start < FTimings.OpenWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (FCommunication->IsConnected())
        Log(false, Translate("Połączenie otwarte."));
    else if (!FCommunication->IsOpen())
        Log(false, Translate("Połączenie NIE zostało nawiązane (urządzenie/port nie odpowiada)."));
}

// Takes down both links, so opening the main one anew ends PC2 as well; PC2 comes back at its next
// use through Link.
void TDeviceSession::Close()
{
    FDeviceResponse = drUnknown;
    // A new connection owes nothing of the old one.
    ForgetOwedFrames(false);
    ForgetOwedFrames(true);
    FNotificationSeen[0] = FNotificationSeen[1] = false;
    if (FCommunication->IsOpen()) {
        FCommunication->Close();
        Log(false, Translate(ConnectionClosedText));
    } else {
        // A link that never came up still has a thread to stop.
        FCommunication->Close();
    }
    if (FPC2Communication->IsOpen()) {
        FPC2Communication->Close();
        Log(true, Translate(ConnectionClosedText));
    } else {
        FPC2Communication->Close();
    }
}

bool TDeviceSession::IsOpen() const
{
    return FCommunication->IsOpen();
}

bool TDeviceSession::IsConnected() const
{
    return FCommunication->IsConnected();
}

void TDeviceSession::OpenPC2()
{
    if (FPC2Communication->IsOpen())
        return;
    if (FPC2ConfigString.trimmed().isEmpty())
        throw EDeviceSession(
            Translate("Kanał PC2 nie jest skonfigurowany. Ustaw drugie połączenie (Ustawienia → Komunikacja → "
                      "PC2), aby użyć tej operacji."));
    Log(true, Common::Format(Translate(OpeningText), FPC2ConfigString));
    // A dropped PC2 link comes through here again without a Close in between. The logged-once
    // flag, the owed frames and a noted notification belong to the old connection, so they are
    // reset here.
    FDropLogged[1] = false;
    ForgetOwedFrames(true);
    FNotificationSeen[1] = false;
    FPC2Communication->SetConfigString(FPC2ConfigString);
    if (!FPC2Communication->Open()) {
        const QString error = FPC2Communication->LastError();
        if (!error.isEmpty())
            Log(true, error);
        throw EDeviceSession(OpenFailureText(FPC2ConfigString, error, true));
    }
    const qint64 start = Now();
    while (!FPC2Communication->IsOpen() && Now() - start < FTimings.OpenWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Unlike the main link in Open, PC2 raises when it is not up in time, because it is opened in
    // the middle of an operation that is about to use it.
    if (!FPC2Communication->IsOpen())
        throw EDeviceSession(Translate("Połączenie PC2 NIE zostało nawiązane (urządzenie/port nie odpowiada)."));
}

// ---------------------------------------------------------------------------
// Logging and masking

void TDeviceSession::Log(bool pc2, const QString& text)
{
    // OnLog receives the texts of both channels, while the loggers are kept apart. Without an
    // FPC2Logger a PC2 text goes to OnLog alone and does not end up in the main log.
    if (OnLog)
        OnLog(text);
    if (!pc2)
        Communication::Logger::Log(text, lfDateAndTime);
    else if (FPC2Logger)
        FPC2Logger->Log(text, lfDateAndTime);
}

// Works in three steps: a secret answer is replaced whole, then the mask functions run one after
// another, each on the previous result, and last the literal secrets are replaced. Sent data skips
// the first step, since AnswerIsSecret concerns what the printer returns.
QByteArray TDeviceSession::Masked(const TMasking& masking, const QByteArray& data, bool received)
{
    if (received && masking.AnswerIsSecret && !data.isEmpty())
        return Mask;
    QByteArray result = data;
    for (const TSecretMask& mask : masking.Masks)
        result = mask(result);
    if (masking.Secrets.isEmpty())
        return result;
    QList<QByteArray> secrets = masking.Secrets;
    // A secret inside a longer one must not split it before it is masked.
    std::stable_sort(
        secrets.begin(), secrets.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    // The longest goes first: with the secrets 12 and 1234, the data 1234 becomes "***", whereas
    // starting with the short one would leave "***34" and show half of the long one.
    for (const QByteArray& secret : secrets)
        result.replace(secret, Mask);
    return result;
}

// A received frame may belong to the running request or to an abandoned one, so the masks of both
// apply together. Late masks whose frames have already come still count until DropSpentMasks
// removes them.
TDeviceSession::TMasking TDeviceSession::ReceivedMasking(bool pc2) const
{
    TMasking masking = FMasking;
    for (const TLateMask& late : FOwed[pc2 ? 1 : 0].Masks)
        masking.Add(late.Masking);
    return masking;
}

QByteArray TDeviceSession::MaskedPiece(const TMasking& masking, const QByteArray& data, bool endsInFrame)
{
    if (masking.MasksNothing())
        return data;
    QByteArray shown = Masked(masking, data, true);
    if (!endsInFrame || shown == Mask)
        return shown;
    // The piece may break off in the middle of a secret, which a search for the whole secret
    // cannot find. So an end that matches the beginning of a secret is masked too, trying the
    // longest beginning first. With the secret 4321 and a piece ending in 43, the length 3 fails,
    // 2 matches, and the 43 becomes "***".
    for (const QByteArray& secret : masking.Secrets)
        for (qsizetype length = qMin(secret.size() - 1, shown.size()); length > 0; --length)
            if (shown.endsWith(QByteArrayView(secret).first(length))) {
                shown.chop(length);
                shown += Mask;
                return shown;
            }
    return shown;
}

// Returns the raw bytes, their form for the log, and whether an abandoned secret request may own
// them. It also updates the frame in progress and the counts of owed frames, so calling it twice
// for the same bytes, or out of order, would put both out of step with the wire.
TDeviceSession::TReceived TDeviceSession::Took(bool pc2, const QByteArray& bytes)
{
    TOwedFrames& owed = FOwed[pc2 ? 1 : 0];
    TFrameInProgress& frame = FFrame[pc2 ? 1 : 0];
    TReceived taken { bytes, bytes, false };
    if (bytes.isEmpty())
        return taken;
    // The flag and the masking below are both taken before CountReceivedFrames runs at the end.
    // These bytes may hold the very frame that a late mask is waiting for, and after the count
    // that mask would no longer seem to apply.
    taken.Late
        = std::any_of(owed.Masks.begin(), owed.Masks.end(), [](const TLateMask& late) { return late.Frames > 0; });
    const TMasking masking = ReceivedMasking(pc2);

    // The rest of a frame whose start came in an earlier take is masked with
    // its start, by both rules; without its start it is masked whole.
    bool ended = false;
    const qsizetype restLength = frame.Open ? FrameRestLength(frame.Head, bytes, ended) : 0;
    const QByteArray rest = bytes.left(restLength);
    QByteArray shown;
    if (!rest.isEmpty()) {
        TMasking both = frame.Masking;
        both.Add(masking);
        if (both.MasksNothing()) {
            shown = rest;
        } else if (!frame.HeadKnown) {
            // Without the start of the frame nobody can tell whether a secret runs across the
            // border, so nothing of the rest is shown.
            shown = Mask;
        } else {
            // The head was shown earlier, so only what the rest adds is shown now: the head is
            // masked alone, then head and rest together, and the difference is taken. With the
            // secret 1234, head A12 and rest 34B, these give "A***" and "A***B", so "B" is shown.
            // If the longer form does not extend the shorter one, as with the rest 5 ("A125"), the
            // whole rest is masked.
            const QByteArray before = MaskedPiece(both, frame.Head, true);
            const QByteArray whole = MaskedPiece(both, frame.Head + rest, !ended);
            shown = whole.startsWith(before) && whole.size() > before.size() ? whole.mid(before.size()) : Mask;
        }
        // While the frame goes on, its head grows so that the next piece can be masked together
        // with it. The head is bounded by RawSequenceLimit; past that it counts as unknown, and
        // later pieces are masked whole if there is anything to mask.
        if (ended)
            frame = TFrameInProgress();
        else if (frame.HeadKnown && frame.Head.size() + rest.size() <= RawSequenceLimit)
            frame.Head += rest;
        else
            frame.HeadKnown = false;
    }

    const QByteArray after = bytes.mid(restLength);
    const qsizetype unfinished = UnfinishedFrameAt(after);
    if (!after.isEmpty())
        shown = JoinShown(shown, MaskedPiece(masking, after, unfinished >= 0));
    // A new frame begins in these bytes and is not complete yet. Its masking is stored with it,
    // because the secret scope of the request may have ended by the time the rest is taken.
    if (unfinished >= 0) {
        frame.Open = true;
        frame.Head = after.mid(unfinished);
        frame.HeadKnown = frame.Head.size() <= RawSequenceLimit;
        if (!frame.HeadKnown)
            frame.Head.clear();
        frame.Masking = masking;
    }
    taken.Shown = shown;
    // The count finds frame ends that lie wholly in these bytes. One that was split between two
    // takes shows up as a finished rest of length 1 and is added here; a rest that holds the whole
    // marker has at least 2 bytes and is already counted.
    CountReceivedFrames(pc2, bytes.count(FrameEnd) + (ended && restLength == 1 ? 1 : 0));
    return taken;
}

bool TDeviceSession::HoldsSecret(const QByteArray& data) const
{
    const QList<QByteArray>& secrets = FMasking.Secrets;
    const QList<TSecretMask>& masks = FMasking.Masks;
    // A mask function cannot be asked what it hides, so data that it would change counts as
    // holding a secret.
    return std::any_of(secrets.begin(), secrets.end(), [&data](const QByteArray& secret) {
        return data.contains(secret);
    }) || std::any_of(masks.begin(), masks.end(), [&data](const TSecretMask& mask) { return mask(data) != data; });
}

void TDeviceSession::LogShown(bool pc2, const QString& arrow, const QByteArray& shown)
{
    // Nobody listens: spare the printable form.
    if (!OnLog && (pc2 ? FPC2Logger == nullptr : Communication::Logger::GetLogger() == nullptr))
        return;
    Log(pc2, arrow + Communication::Logger::PacketText(shown, FMaxLoggedPacketLength));
}

void TDeviceSession::LogSent(bool pc2, const QByteArray& data)
{
    // The same test as in LogShown, made earlier so that the masking is spared too when nobody
    // listens.
    if (!OnLog && (pc2 ? FPC2Logger == nullptr : Communication::Logger::GetLogger() == nullptr))
        return;
    LogShown(pc2, QStringLiteral("-> "), MaskedSent(data));
}

// ---------------------------------------------------------------------------
// Wire

void TDeviceSession::CheckFramable(const QByteArray& payload) const
{
    // A payload that holds the frame end would close its own frame too early. The check also gets
    // the masked payload, so that a message need not quote the secret.
    if (payload.contains(FrameEnd))
        Protocol::FrameCheck::CheckFramable(payload, MaskedSent(payload));
}

QByteArray TDeviceSession::Frame(const QByteArray& payload, bool withCRC) const
{
    return withCRC ? EncodeFrame(payload) : EncodeFrameNoCheck(payload);
}

void TDeviceSession::WriteData(bool pc2, const QByteArray& data, bool raw)
{
    // Logged before the write, so the log also shows data that the link then refuses.
    LogSent(pc2, data);
    // Single bytes are left out here: WriteData does not let them replace the last real command.
    // SendRaw stores its own bytes beforehand, so a raw send of one byte is still noted.
    if (data.size() > 1)
        FLastSentSequence = MaskedSent(data);
    TCommunication& link = Link(pc2);
    if (!(raw ? link.WriteRaw(data) : link.Write(data))) {
        if (link.ConnectionLost())
            throw ConnectionLost();
        throw EDeviceWriteFailed(Common::Format(
            Translate("Nie powiódł się zapis %s do urządzenia."), TConverter::StrToPrintable(MaskedSent(data))));
    }
}

void TDeviceSession::WriteStatusQuery(const QByteArray& query)
{
    LogSent(false, query);
    // A link that is down cannot take it: the wait for the answer then times
    // out, and the waits ask the user and reopen the link.
    (void)FCommunication->Write(query);
}

QByteArray TDeviceSession::Unframe(const TReceived& frame, bool responseHasCRC) const
{
    // Stray bytes in front of the frame are cut off. When no frame start is found, the whole input
    // goes to the decoder.
    QByteArray text = Protocol::FrameCodec::SkipToFrameStart(frame.Raw);
    if (text.isEmpty())
        text = frame.Raw;
    // A message quotes the frame as the log shows it.
    const auto masked = [&frame, &text](const QString& message) {
        if (frame.Shown == frame.Raw)
            return message;
        // Shown belongs to the whole of Raw. Once stray bytes have been cut from the front, it no
        // longer corresponds to the quoted text, so the bare mask is put in instead.
        const QString shown
            = text.size() == frame.Raw.size() ? TConverter::StrToPrintable(frame.Shown) : QString::fromLatin1(Mask);
        return QString(message).replace(TConverter::StrToPrintable(text), shown);
    };
    try {
        return responseHasCRC ? Protocol::FrameCodec::DecodeFrame(text)
                              : Protocol::FrameCodec::DecodeFrameNoCheck(text);
    } catch (const EInvalidPacketCRC& e) {
        throw EInvalidPacketCRC(masked(e.Message()));
    } catch (const EInvalidPacketFrame& e) {
        throw EInvalidPacketFrame(masked(e.Message()));
    }
}

bool TDeviceSession::ReceiveFrame(bool pc2, TReceived& frame)
{
    QByteArray raw;
    try {
        if (!Channel(pc2).Read(raw, QList<QByteArray> { FrameEnd }))
            return false;
    } catch (const EAnswerTooLong&) {
        // Dropped unseen: what comes up to the next frame end is that
        // frame's rest.
        FFrame[pc2 ? 1 : 0] = { true, false, QByteArray(), ReceivedMasking(pc2) };
        throw;
    }
    if (!pc2)
        FDeviceResponse = drAnswering;
    // Read before Took, which changes the state. If a frame was already open, the first bytes are
    // its remainder, and an ENQ or CAN value among them is payload; otherwise the bytes before the
    // first ESC are strays and may hold a notification.
    const bool rest = FFrame[pc2 ? 1 : 0].Open;
    frame = Took(pc2, raw);
    if (!rest && !raw.startsWith(ESC))
        NoteNotification(pc2, raw.left(raw.indexOf(ESC)));
    return true;
}

// On failure this marks the printer silent and takes the partial bytes out of the buffer for the
// log. ReceiveFrame does neither, which WaitForFrame needs in order to judge by the waiting bytes
// whether the printer is alive.
bool TDeviceSession::TryReadRawFrame(bool pc2, TReceived& frame)
{
    if (ReceiveFrame(pc2, frame))
        return true;
    if (!pc2)
        FDeviceResponse = drSilent;
    LogBrokenAnswer(pc2);
    return false;
}

void TDeviceSession::RaiseReadFailure(bool pc2)
{
    if (Channel(pc2).ConnectionLost())
        throw ConnectionLost();
    throw ReadTimeout();
}

// The parameter begun holds bytes the caller has already taken from the link but not yet passed to
// Took. They are joined with what is still waiting, so the log shows the broken answer in one
// piece.
void TDeviceSession::LogBrokenAnswer(bool pc2, const QByteArray& begun)
{
    // The log must show what the printer really sent, also when its answer
    // broke off: the bytes of a partial frame and a link that dropped.
    const QByteArray partial = begun + TakeWaiting(pc2, RawSequenceLimit);
    const bool dropped = Channel(pc2).ConnectionLost();
    if (!partial.isEmpty()) {
        const TReceived taken = Took(pc2, partial);
        LogShown(pc2, QStringLiteral("<- "), taken.Shown);
        NoteReceived(taken.Shown);
    }
    // The drop is logged once per connection, since repeated reads on a dead link would each add
    // the same line. Open, OpenPC2 and ReopenLink clear the flag.
    if (dropped && !FDropLogged[pc2 ? 1 : 0]) {
        FDropLogged[pc2 ? 1 : 0] = true;
        Log(pc2, Translate(ConnectionLostText));
    } else if (!dropped && !partial.isEmpty()) {
        Log(pc2, Translate("Odpowiedź urządzenia urwała się przed końcem ramki."));
    }
}

bool TDeviceSession::TryReadFrame(TReceived& frame)
{
    if (!ReceiveFrame(false, frame))
        return false;
    LogShown(false, QStringLiteral("<- "), frame.Shown);
    NoteReceived(frame.Shown);
    return true;
}

bool TDeviceSession::TryReadByte(quint8& value)
{
    QByteArray byte;
    if (!FCommunication->Read(byte, 1))
        return false;
    FDeviceResponse = drAnswering;
    LogShown(false, QStringLiteral("<- "), Took(false, byte).Shown);
    value = quint8(byte.at(0));
    return true;
}

// Reads exactly as many bytes as the look has found, so the read is satisfied from the buffer and
// does not wait. The bytes are not yet accounted for: the caller has to pass them to Took.
QByteArray TDeviceSession::TakeWaiting(bool pc2, qsizetype limit)
{
    TCommunication& link = pc2 ? *FPC2Communication : *FCommunication;
    const QByteArray waiting = link.PeekReadBuffer(int(limit));
    QByteArray taken;
    if (!waiting.isEmpty())
        link.Read(taken, int(waiting.size()));
    return taken;
}

// The dropped bytes still go through Took, so owed frames among them are counted off and a frame
// cut by the clear is known to be open. A notification among them is not noted; SkipBuffered is
// the way to keep it.
void TDeviceSession::ClearReadBuffer(bool pc2)
{
    // Taken whole, not cleared, so that no byte is dropped unseen between
    // a look and the clear.
    Took(pc2, Channel(pc2).TakeReadBuffer());
    // Dropped unlogged, those frames need no mask.
    DropSpentMasks(pc2);
}

// Waits for one byte, then takes whatever else is already in and uses the last byte, as the
// newest. With three bytes in, two are reported as skipped and the third is returned.
bool TDeviceSession::TryReadLatestByte(quint8& value)
{
    QByteArray first;
    if (!FCommunication->Read(first, 1))
        return false;
    FDeviceResponse = drAnswering;
    const TReceived all = Took(false, first + TakeWaiting(false, RawSequenceLimit));
    // Bytes that end inside a frame or with its end hold no status byte.
    if (FFrame[0].Open || all.Raw.endsWith(FrameEnd)) {
        LogSkipped(false, all.Shown);
        return false;
    }
    if (all.Raw.size() == 1)
        LogShown(false, QStringLiteral("<- "), all.Shown);
    else
        Log(false,
            Common::Format(Translate("<- %s (pominięto %d nieaktualnych, użyto ostatniego)"),
                TConverter::StrToPrintable(all.Shown), int(all.Raw.size() - 1)));
    value = quint8(all.Raw.back());
    return true;
}

// ---------------------------------------------------------------------------
// Capture

bool TDeviceSession::CaptureCommand(
    const QByteArray& data, TDeviceCommandKind kind, bool requestHasCRC, bool responseHasCRC, bool usePC2)
{
    // The caller must already hold its TSendDepth: depth 1 is the outermost operation, and the
    // commands it issues itself run deeper and are not recorded. At depth 0 nothing would be
    // captured either.
    if (FCapturing && FSendDepth == 1) {
        TDeviceCommand command { data, kind, requestHasCRC, responseHasCRC, usePC2, false };
        // The secret is replaced in the recording itself, so the original bytes are not kept; the
        // flag then makes ReplayCommand refuse the command.
        if (HoldsSecret(data)) {
            command.Data = MaskedSent(data);
            command.HasSecret = true;
        }
        FCaptured.append(command);
        if (kind == dckRead || kind == dckFramedExchange || kind == dckStatusByte || kind == dckStatusPacket)
            FCaptureUsedRead = true;
    }
    // Independent of the depth: a nested operation is not recorded, but it is held back too while
    // sending is suppressed. On true the caller returns without touching the link.
    return SuppressingSend();
}

void TDeviceSession::BeginCapture(bool suppressSend)
{
    FCaptured.clear();
    FCapturing = true;
    FSuppressSend = suppressSend;
    FCaptureUsedRead = false;
    // Not to be called while an operation is running: a TSendDepth that is still alive would lower
    // the count to -1 on its way out, and later operations would miss depth 1.
    FSendDepth = 0;
}

QList<TDeviceCommand> TDeviceSession::EndCapture()
{
    FCapturing = false;
    FSuppressSend = false;
    return FCaptured;
}

// The commands go back through the methods used for live ones, or through the same steps, so a
// replay made during a capture is recorded again under the same kind.
void TDeviceSession::ReplayCommand(const TDeviceCommand& cmd)
{
    if (cmd.HasSecret)
        throw ESecretCommandReplay(Translate("Polecenie zawiera dane poufne, które nie zostały zapisane w nagraniu. "
                                             "Wykonaj tę operację z jej widoku."));
    // Without sending, the second half of a two-step replay has nothing to read.
    switch (cmd.Kind) {
    case dckSend:
        ExecuteChecked(cmd.Data, cmd.RequestHasCRC);
        break;
    case dckRead:
        SendAndReceive(cmd.Data, cmd.RequestHasCRC, cmd.ResponseHasCRC);
        break;
    case dckRaw:
        // SendRaw checks no result by itself, so the replay does this as a second step, left out
        // when nothing was sent.
        SendRaw(cmd.Data);
        if (!SuppressingSend())
            VerifyResultPerErrorMode();
        break;
    case dckPacket: {
        // A packet with an answer, as the cash level and the last error
        // are captured: sent, then its answer taken.
        CheckFramable(cmd.Data);
        TSendDepth depth(*this);
        if (CaptureCommand(cmd.Data, dckPacket, cmd.RequestHasCRC, cmd.ResponseHasCRC, false))
            return;
        SendRequest(cmd.Data, cmd.RequestHasCRC);
        TakeReply(TReply::Answer, cmd.ResponseHasCRC);
        break;
    }
    case dckFramedSend:
        SendFramed(cmd.UsePC2, cmd.Data, cmd.RequestHasCRC);
        break;
    case dckFramedExchange:
        // The 0 keeps the link's own read time-out.
        ExchangeFramed(cmd.UsePC2, cmd.Data, cmd.RequestHasCRC, cmd.ResponseHasCRC, 0);
        break;
    case dckStatusByte: {
        TSendDepth depth(*this);
        if (CaptureCommand(cmd.Data, dckStatusByte, false, false, false))
            return;
        ReadStatusAnswer(cmd.Data);
        break;
    }
    case dckStatusPacket: {
        TSendDepth depth(*this);
        if (CaptureCommand(cmd.Data, dckStatusPacket, false, cmd.ResponseHasCRC, false))
            return;
        BeginRequest();
        ClearReadBuffer(false);
        WriteStatusQuery(cmd.Data);
        TakeReply(TReply::StatusAnswer, cmd.ResponseHasCRC);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Answers, results and abandoned requests: the one place that knows which
// frames belong to which request on the main channel.

bool TDeviceSession::ResultFramesFollowEveryCommand() const
{
    // These are modes 2 and 3 in the description of TakeReply; ehmAutoSendIfNoAnswer is its mode
    // 4.
    return FErrorHandlingMode == ehmDisplayAndAutoSend || FErrorHandlingMode == ehmAutoSend;
}

// Before anything is sent on a channel: frames that abandoned requests
// still owe are taken first, so that none is taken for this request's; a
// connection that dropped refuses at once.
void TDeviceSession::BeginRequest(bool pc2)
{
    // Settling may wait for late frames, and the link can drop meanwhile. The test for a lost
    // connection therefore comes second, so that it sees such a drop too.
    SettleOwedFrames(pc2);
    if (Channel(pc2).ConnectionLost())
        throw ConnectionLost();
}

// Only sends. The callers go on with TakeReply or VerifyResultPerErrorMode, which account for the
// frames the printer will return.
void TDeviceSession::SendRequest(const QByteArray& data, bool requestHasCRC)
{
    BeginRequest();
    ClearReadBuffer(false);
    WriteData(false, Frame(data, requestHasCRC));
}

// The frames a request takes after its send, by the error-handling mode:
// - modes 2 and 3: the data answer (when the request has one) and the result
//   frame, in whichever order they come, each told from the other by its
//   form; other frames are skipped. A result other than 0 raises
//   EDeviceCommandFailed for the request, at once.
// - mode 4: a command without an answer takes a result frame as modes 2 and
//   3 do; a data frame ends its wait, skipped, as the printer sends no
//   result after data, unless the frame may be an abandoned request's: then
//   the result is read on within the read time-out, and only when none
//   comes was the data frame the command's own.
// - modes 0, 1 and 4: a read takes the next frame as its answer.
// Status answers are never result frames, and the second channel's requests
// take their answer as in mode 0. A request that ends before all its frames
// came owes the rest.
//
// A data frame that may be an abandoned secret request's late answer is
// never taken as the answer: it is skipped and the next frame is read within
// the read time-out; the printer answers in order, so a data frame after it
// is the answer, and a result frame that its late mask still covers is the
// late request's too. When nothing comes after it, the session cannot tell
// whose it was, and the read fails.
QByteArray TDeviceSession::TakeReply(TReply reply, bool responseHasCRC, bool pc2)
{
    using namespace Protocol::Commands::Control;
    const bool hasAnswer = reply == TReply::Answer || reply == TReply::WaitedAnswer || reply == TReply::StatusAnswer;
    const bool sentInMode4 = !pc2 && !hasAnswer && FErrorHandlingMode == ehmAutoSendIfNoAnswer;
    // Told apart, and a command without a data answer gets its result, in
    // every automatic mode.
    const bool classified = !pc2 && reply != TReply::StatusAnswer && (ResultFramesFollowEveryCommand() || sentInMode4);
    // These replies come through WaitForFrame, which polls the printer and asks the user instead
    // of failing at the first time-out. A plain answer fails once the read time-out has passed
    // without a new byte.
    const bool waited = !pc2 && (reply == TReply::WaitedAnswer || reply == TReply::Result || reply == TReply::SentOnly);
    // The destructor runs on each way out, exceptions included, and books the frames not yet taken
    // as owed, while the caller's secret scope is still in force. For example, a read in mode 2
    // starts with one answer and one result pending; if the result comes first with an error code,
    // the exception leaves Answers at 1, and one frame is owed.
    struct TPending
    {
        TDeviceSession& Session;
        bool PC2;
        int Answers;
        int Results;
        ~TPending()
        {
            if (Answers + Results > 0)
                Session.Owe(PC2, Answers + Results);
        }
    } pending { *this, pc2, hasAnswer ? 1 : 0, classified ? 1 : 0 };

    TReceived answer;
    TReceived resultFrame;
    // A data frame skipped as a secret request's late answer may have been
    // this request's own.
    bool skippedLateAnswer = false;
    // Mode 4: a data frame came that may be a late one; the result may follow.
    bool dataMayBeOwn = false;
    while (pending.Answers + pending.Results > 0) {
        // Asked before the read, because taking a frame lowers the count. With one frame owed, the
        // count would already be 0 afterwards, and the late frame would look like this request's
        // own.
        const bool mayBeLate = FOwed[pc2 ? 1 : 0].Frames > 0;
        TReceived frame;
        // After a frame of doubtful origin nothing more may come, and polling for it could go on
        // as long as the printer stays busy or the user agrees. The plain read limits that wait to
        // the read time-out.
        if (waited && !skippedLateAnswer && !dataMayBeOwn) {
            frame = WaitForFrame();
        } else if (!TryReadRawFrame(pc2, frame)) {
            if (!Channel(pc2).ConnectionLost()) {
                if (dataMayBeOwn) {
                    // No result in time: the data frame was the command's
                    // own answer. A result still owed is not this command's.
                    FDeviceResponse = drAnswering;
                    break;
                }
                if (skippedLateAnswer) {
                    FDeviceResponse = drAnswering;
                    throw EDeviceReadTimeout(
                        Translate("Odebrana ramka mogła być spóźnioną odpowiedzią na wcześniejsze polecenie z "
                                  "danymi poufnymi i nie została użyta. Powtórz polecenie."));
                }
            }
            RaiseReadFailure(pc2);
        }
        // Without classification no result is pending, so the loop runs only while an answer is:
        // the expression is then false, and the next frame is taken as the answer whatever its
        // form.
        const bool isResult = classified ? IsResultFrame(frame.Raw) : pending.Answers == 0;
        // Say an abandoned secret read still owes its answer and its result, and a new read in
        // mode 2 begins. The first data frame is late and is skipped, and the result after it is
        // still covered by the mask and skipped as well. The count is then 0, so the next data
        // frame and result are taken as this request's own.
        if (frame.Late && (isResult ? skippedLateAnswer : pending.Answers > 0)) {
            LogSkipped(pc2, frame.Shown);
            skippedLateAnswer = skippedLateAnswer || !isResult;
            continue;
        }
        int& left = isResult ? pending.Results : pending.Answers;
        if (left == 0) {
            LogSkipped(pc2, frame.Shown);
            // In mode 4 no result follows a data answer.
            if (sentInMode4) {
                // No abandoned request can own this data frame, so it is the command's own answer
                // and no result will follow. Setting Results to 0 keeps the destructor of pending
                // from booking a frame that will not come.
                if (!mayBeLate) {
                    pending.Results = 0;
                    break;
                }
                dataMayBeOwn = true;
            }
            continue;
        }
        // Lowered before the frame is decoded, so a damaged result frame or one with an error code
        // counts as received and is not booked as owed.
        --left;
        LogShown(pc2, QStringLiteral("<- "), frame.Shown);
        if (!isResult) {
            answer = frame;
            skippedLateAnswer = false;
            continue;
        }
        resultFrame = frame;
        QByteArray rest;
        const int code = ParseAutoErrorAnswer(Unframe(frame, false), rest);
        if (code != 0) {
            NoteReceived(frame.Shown);
            throw EDeviceCommandFailed(code);
        }
    }
    if (!answer.Raw.isEmpty() || !resultFrame.Raw.isEmpty())
        NoteReceived(hasAnswer ? answer.Shown : resultFrame.Shown);
    // The answer is decoded last: if its frame or check is bad, the exception comes only after the
    // result frame has been taken too, so no frame of this request is left to confuse the next
    // one.
    return hasAnswer ? Unframe(answer, responseHasCRC) : QByteArray();
}

// Two counts are kept. Awaited is what DrainOwedFrames still waits for, and it sets this to 0 when
// it finishes. Frames is what may yet arrive, and it falls only as frames come in or the
// connection is reset. If one request owes 1 frame and a later secret one owes 2, the mask of the
// second is stored with 3, so it also covers the frame in front of its own.
void TDeviceSession::Owe(bool pc2, int frames)
{
    TOwedFrames& owed = FOwed[pc2 ? 1 : 0];
    owed.Awaited += frames;
    owed.Frames += frames;
    // A late frame is expected within the read time-out of the request's end.
    owed.Until = Now() + qMax(0, Channel(pc2).Timeout());
    // The frames still owed before it come first: its mask covers them too.
    if (!FMasking.MasksNothing())
        owed.Masks.append({ owed.Frames, FMasking });
}

void TDeviceSession::SettleOwedFrames(bool pc2)
{
    TOwedFrames& owed = FOwed[pc2 ? 1 : 0];
    if (owed.Awaited > 0)
        DrainOwedFrames(pc2);
    // Kept until now: the request that took the last frame logged it masked.
    DropSpentMasks(pc2);
}

void TDeviceSession::DropSpentMasks(bool pc2)
{
    QList<TLateMask>& masks = FOwed[pc2 ? 1 : 0].Masks;
    if (!masks.isEmpty())
        masks.removeIf([](const TLateMask& late) { return late.Frames == 0; });
}

void TDeviceSession::DrainOwedFrames(bool pc2)
{
    TCommunication& link = Channel(pc2);
    TOwedFrames& owed = FOwed[pc2 ? 1 : 0];

    // The time bounds a frame that is still coming in too: a read that lasts
    // beyond its time-out (the rest of the time) ends there.
    struct TTimeUp
    {
    };
    struct TWaitCheck
    {
        TDeviceSession& Session;
        TCommunication& Link;
        // The link offers no way to read the check it holds, so an equal one is built here. It
        // runs on each way out; otherwise a later long read would throw TTimeUp where nobody
        // catches it.
        ~TWaitCheck()
        {
            Link.SetReadWaitCheck([session = &Session] { session->CheckAbort(); });
        }
    } waitCheck { *this, link };
    // The link polls this check once a read has lasted longer than its time-out, which is set
    // below to the time left. A printer that keeps sending bytes without ending the frame is
    // therefore stopped at the deadline as well. While it is set, the user's abort is not polled.
    link.SetReadWaitCheck([] { throw TTimeUp(); });
    TTimeoutOverride timeout(link);
    try {
        while (owed.Awaited > 0) {
            const qint64 left = owed.Until - Now();
            // Past the time, only frames that are in already.
            if (left <= 0 && !link.PeekReadBuffer(int(RawSequenceLimit)).contains(FrameEnd))
                break;
            // A negative rest becomes 0; in that case the test above has already found a frame end
            // in the buffer, so the read has no need to wait.
            timeout.Set(int(qMax<qint64>(0, left)));
            TReceived frame;
            if (!ReceiveFrame(pc2, frame))
                break;
            LogSkipped(pc2, frame.Shown);
        }
    } catch (const TTimeUp&) {
    }
    // The rest is no longer waited for; whoever takes it still masks it.
    owed.Awaited = 0;
}

// The open frame is forgotten as well: its remainder cannot arrive on a new connection, and the
// first bytes there would be mistaken for it.
void TDeviceSession::ForgetOwedFrames(bool pc2)
{
    FOwed[pc2 ? 1 : 0] = TOwedFrames();
    FFrame[pc2 ? 1 : 0] = TFrameInProgress();
}

void TDeviceSession::CountReceivedFrames(bool pc2, qsizetype frames)
{
    TOwedFrames& owed = FOwed[pc2 ? 1 : 0];
    if (owed.Frames == 0 || frames <= 0)
        return;
    // Each late mask counts the frames up to and including those of its own request, so all of
    // them go down by the same number, stopping at 0. Masks with 1 and 3 frames stand at 0 and 1
    // after two frames have come.
    const auto less = [frames](int count) { return int(qMax<qsizetype>(0, count - frames)); };
    owed.Awaited = less(owed.Awaited);
    owed.Frames = less(owed.Frames);
    for (TLateMask& late : owed.Masks)
        late.Frames = less(late.Frames);
}

void TDeviceSession::LogSkipped(bool pc2, const QByteArray& shown)
{
    LogShown(pc2, Translate(SkippedArrow) + u' ', shown);
}

void TDeviceSession::SkipReceived(bool pc2, const QByteArray& bytes)
{
    // The rest of a frame begun earlier is no stray byte.
    bool ended = false;
    qsizetype at = FFrame[pc2 ? 1 : 0].Open ? FrameRestLength(FFrame[pc2 ? 1 : 0].Head, bytes, ended) : 0;
    if (at > 0)
        LogSkipped(pc2, Took(pc2, bytes.left(at)).Shown);
    // Cuts the bytes into runs of stray bytes, whole frames and a possible unfinished tail, each
    // logged on its own line. ENQ, a whole frame and one more byte give three pieces. Only pieces
    // that do not start with ESC are searched for notifications, since a payload may contain the
    // same byte values.
    while (at < bytes.size()) {
        qsizetype end = bytes.size();
        const qsizetype frameStart = bytes.indexOf(ESC, at);
        if (frameStart > at) {
            end = frameStart;
        } else if (frameStart == at) {
            const qsizetype frameEnd = bytes.indexOf(FrameEnd, at);
            if (frameEnd >= 0)
                end = frameEnd + FrameEnd.size();
        }
        const QByteArray piece = bytes.mid(at, end - at);
        NoteNotification(pc2, piece.startsWith(ESC) ? QByteArray() : piece);
        LogSkipped(pc2, Took(pc2, piece).Shown);
        at = end;
    }
}

void TDeviceSession::SkipBuffered(bool pc2, bool keepUnfinishedFrame)
{
    TCommunication& link = Channel(pc2);
    const QByteArray waiting = link.PeekReadBuffer(int(RawSequenceLimit));
    if (waiting.isEmpty())
        return;
    // With keepUnfinishedFrame the start of an incomplete frame stays in the buffer, so that it
    // can later be read as one frame with its rest. At position 0 nothing is taken at all; at a
    // higher position only the bytes in front of it are.
    const qsizetype unfinished = keepUnfinishedFrame ? UnfinishedFrameAt(waiting) : -1;
    QByteArray taken;
    if (unfinished < 0)
        taken = link.TakeReadBuffer();
    else if (unfinished > 0)
        link.Read(taken, int(unfinished));
    SkipReceived(pc2, taken);
}

void TDeviceSession::NoteNotification(bool pc2, const QByteArray& stray)
{
    if (std::any_of(stray.begin(), stray.end(), IsNotificationByte))
        FNotificationSeen[pc2 ? 1 : 0] = true;
}

// Returns the first byte that neither starts a frame nor lies inside one. Frames met on the way
// are taken whole and logged as skipped, so a late answer to an earlier command is not mistaken
// for the status.
quint8 TDeviceSession::ReadStatusAnswer(const QByteArray& query)
{
    BeginRequest();
    // The start of a frame that is still arriving stays in the buffer, so the loop below can skip
    // it together with its rest.
    SkipBuffered(false, true);
    WriteStatusQuery(query);
    const qint64 start = Now();
    for (;;) {
        // The rest of a frame begun earlier is no status byte either.
        const bool inFrame = FFrame[0].Open;
        QByteArray received;
        bool read = FCommunication->Read(received, 1);
        if (read && received.at(0) != ESC && !inFrame) {
            FDeviceResponse = drAnswering;
            LogShown(false, QStringLiteral("<- "), Took(false, received).Shown);
            return quint8(received.at(0));
        }
        if (read) {
            // A frame of an earlier request, or the end of one, is not the
            // answer.
            QByteArray rest;
            // ESC may open a frame or be a lone frame end, and one more byte decides which. If the
            // two form the frame end, there is nothing more to skip; otherwise the frame is read
            // up to its end.
            if (received.at(0) == ESC) {
                read = FCommunication->Read(rest, 1);
                if (read && rest != FrameEnd.mid(1)) {
                    QByteArray tail;
                    read = FCommunication->Read(tail, QList<QByteArray> { FrameEnd });
                    rest += tail;
                }
            } else {
                // Unless the byte itself ended the frame.
                bool ended = false;
                FrameRestLength(FFrame[0].Head, received, ended);
                if (!ended)
                    read = FCommunication->Read(rest, QList<QByteArray> { FrameEnd });
            }
            if (read) {
                SkipReceived(false, received + rest);
            } else {
                LogBrokenAnswer(false, received + rest);
                // A frame that never ends holds no later answer.
                FFrame[0] = TFrameInProgress();
            }
        }
        // Past the time-out only an answer that is in already counts, so that
        // a stream of frames cannot hold the read.
        const QByteArray next = FCommunication->PeekReadBuffer(1);
        // Each skipped frame could otherwise win another full time-out. Once the time is over, the
        // loop goes on only if the next byte is in already and does not start a frame, as that
        // byte may be the answer.
        if (!read || (Now() - start > qMax(0, FCommunication->Timeout()) && (next.isEmpty() || next.at(0) == ESC))) {
            FDeviceResponse = drSilent;
            if (FCommunication->ConnectionLost())
                throw ConnectionLost();
            throw ReadTimeout();
        }
    }
}

// ---------------------------------------------------------------------------
// Commands

void TDeviceSession::SendPacket(const QByteArray& data, bool requestHasCRC)
{
    // The framed commands share this order. The payload is checked before the capture, so a
    // recording gets the same check as a real send. The depth is taken before CaptureCommand,
    // which records at depth 1 only.
    CheckFramable(data);
    TSendDepth depth(*this);
    if (CaptureCommand(data, dckPacket, requestHasCRC, true, false))
        return;
    SendRequest(data, requestHasCRC);
    // In modes 0 and 1 nothing is pending, so this returns at once; in the automatic modes it
    // takes the result frame, and an error code raises.
    TakeReply(TReply::SentOnly, false);
}

QByteArray TDeviceSession::SendAndReceive(const QByteArray& request, bool responseHasCRC)
{
    return SendAndReceive(request, true, responseHasCRC);
}

QByteArray TDeviceSession::SendAndReceive(const QByteArray& request, bool requestHasCRC, bool responseHasCRC)
{
    CheckFramable(request);
    TSendDepth depth(*this);
    if (CaptureCommand(request, dckRead, requestHasCRC, responseHasCRC, false))
        return {};
    SendRequest(request, requestHasCRC);
    return TakeReply(TReply::Answer, responseHasCRC);
}

void TDeviceSession::ExecuteChecked(const QByteArray& data, bool requestHasCRC)
{
    CheckFramable(data);
    TSendDepth depth(*this);
    if (CaptureCommand(data, dckSend, requestHasCRC, false, false))
        return;
    SendRequest(data, requestHasCRC);
    VerifyResultPerErrorMode();
}

void TDeviceSession::VerifyResultPerErrorMode()
{
    using namespace Protocol::Commands::Control;
    switch (GetResultCheckKind(FErrorHandlingMode)) {
    case ResultCheckEnq:
        // The ENQ answer only says that the command failed; the code needs a request of its own.
        // Under ExecuteChecked that request runs at depth 2, so it does not appear in a recording
        // as a separate command.
        if (!WaitForEnqStatus().LastCommandOK)
            throw EDeviceCommandFailed(ReadLastErrorCode());
        break;
    case ResultCheckAutoAnswer:
        TakeReply(TReply::Result, false);
        break;
    default:
        break;
    }
}

void TDeviceSession::ApplyErrorHandlingMode()
{
    // The result of this command is itself checked by FErrorHandlingMode, so the field must hold
    // the new mode before the call.
    ExecuteChecked(Protocol::Commands::Control::BuildSetErrorModeCommand(FErrorHandlingMode));
}

void TDeviceSession::SendRaw(const QByteArray& buffer)
{
    TSendDepth depth(*this);
    if (CaptureCommand(buffer, dckRaw, false, false, false))
        return;
    // Raw bytes are neither checked nor framed, and the read buffer is not cleared. No reply is
    // taken either: that is left to the caller.
    BeginRequest();
    FLastSentSequence = MaskedSent(buffer);
    WriteData(false, buffer, true);
}

QString TDeviceSession::ReadCashLevel()
{
    // Captured with the answer's real framing (no check digits), so that a
    // replay reads it as it comes.
    const QByteArray request = Protocol::Commands::Cash::BuildCashLevelRequest();
    CheckFramable(request);
    TSendDepth depth(*this);
    if (CaptureCommand(request, dckPacket, false, false, false))
        return {};
    SendRequest(request, false);
    const QByteArray answer = TakeReply(TReply::Answer, false);
    return Protocol::Commands::Cash::ParseCashLevel(Protocol::Encoding::DecodeFromPrinter(answer, FInputCodePage));
}

bool TDeviceSession::ReadDeviceClock(TDateTime& value)
{
    value = 0;
    const QByteArray answer = SendAndReceive(
        Protocol::Commands::Clock::BuildReadClockRequest(FIgnoredParameter, FOutputCodePage), false, false);
    return Protocol::Commands::Clock::ParseClockAnswer(
        Protocol::Encoding::DecodeFromPrinter(answer, FInputCodePage), value);
}

void TDeviceSession::ResetCash()
{
    const QString level = ReadCashLevel();
    Log(false, Common::Format(Translate("Odczytany stan kasy: %s"), level));
    bool ok = false;
    // The number only decides whether there is cash to take out; the command gets the level text
    // just as the printer sent it. An answer that is no number counts as 0 and ends the method
    // without a command, and so does the empty level returned while sending is suppressed.
    double amount = level.toDouble(&ok);
    if (!ok)
        amount = 0;
    if (level.isEmpty() || amount <= 0) {
        Log(false, Translate("Kasa pusta — brak gotówki do wyzerowania."));
        return;
    }
    ExecuteChecked(Protocol::Commands::Cash::BuildCashOutAllCommand(
        level, FIgnoredParameter, FOptionalCashName, FOptionalCashierName, FOutputCodePage));
}

bool TDeviceSession::DetectOnlineHeaderDevice(THeaderDeviceProfile& profile)
{
    using namespace Protocol::Commands::PrinterInfo;
    using namespace Protocol::Commands::ReadVersion;
    const auto decode
        = [this](const QByteArray& answer) { return Protocol::Encoding::DecodeFromPrinter(answer, FInputCodePage); };
    // Asks with the first version request and turns to the compatible one only if that answer
    // names no known family. A fixed-width family settles the profile at once, while the
    // line-width family needs one more request, and the method is true only if that answer parses
    // and maps to a profile.
    int family = DetectPrinterFamily(decode(SendAndReceive(
        BuildVersionRequest(pdOrvanta), VersionRequestHasCRC(pdOrvanta), VersionResponseHasCRC(pdOrvanta))));
    if (family == FamilyUnknown)
        family = DetectPrinterFamily(decode(SendAndReceive(BuildVersionRequest(pdOrvantaCompatible),
            VersionRequestHasCRC(pdOrvantaCompatible), VersionResponseHasCRC(pdOrvantaCompatible))));
    if (family == FamilyFixed42) {
        profile = hdp42;
        return true;
    }
    if (family != FamilyLineWidthQuery)
        return false;
    int charCount = 0;
    quint8 paperCode = PaperCodeNone;
    return ParseLineWidthAnswer(decode(SendAndReceive(BuildLineWidthRequest(3), true, false)), charCount, paperCode)
        && ProfileFromLineWidth(charCount, paperCode, profile);
}

// ---------------------------------------------------------------------------
// Status queries and waits

qint64 TDeviceSession::Now()
{
    using namespace std::chrono;
    // A steady clock does not jump when the system time is changed, so waits stay right. The value
    // has no meaning as a date; only differences between two calls do.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TDeviceSession::Pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// While sending is suppressed it returns a default status that says nothing about the printer.
// With noteSequence false the last sent and received sequences of the real command stay untouched.
TEnqStatus TDeviceSession::ReadEnqStatus(bool noteSequence)
{
    TSendDepth depth(*this);
    if (CaptureCommand(QByteArray(1, ENQ), dckStatusByte, false, false, false))
        return {};
    depth.Release();
    const quint8 byte = ReadStatusAnswer(QByteArray(1, ENQ));
    if (noteSequence) {
        // Noted before decoding, so a byte that turns out to be no ENQ answer can still be seen as
        // the last received sequence.
        FLastSentSequence = QByteArray(1, ENQ);
        FLastReceivedSequence = QByteArray(1, char(byte));
    }
    TEnqStatus status;
    if (!TEnqStatus::TryDecode(byte, status))
        throw NoStatusAnswer(true, byte);
    return status;
}

TDleStatus TDeviceSession::ReadDleStatus(bool noteSequence)
{
    TSendDepth depth(*this);
    if (CaptureCommand(QByteArray(1, DLE), dckStatusByte, false, false, false))
        return {};
    depth.Release();
    const quint8 byte = ReadStatusAnswer(QByteArray(1, DLE));
    if (noteSequence) {
        FLastSentSequence = QByteArray(1, DLE);
        FLastReceivedSequence = QByteArray(1, char(byte));
    }
    TDleStatus status;
    if (!TDleStatus::TryDecode(byte, status))
        throw NoStatusAnswer(false, byte);
    return status;
}

QByteArray TDeviceSession::ReadExtendedStatus(bool noteSequence)
{
    TSendDepth depth(*this);
    if (CaptureCommand(QByteArray(1, SUB), dckStatusPacket, false, true, false))
        return {};
    depth.Release();
    BeginRequest();
    ClearReadBuffer(false);
    WriteStatusQuery(QByteArray(1, SUB));
    if (noteSequence)
        FLastSentSequence = QByteArray(1, SUB);
    // A status answer is not classified, so the next frame is taken as the answer in any
    // error-handling mode, and a result frame is not expected after it.
    return TakeReply(TReply::StatusAnswer, true);
}

// A quick check that asks no question and does not reopen the link. A byte, or a frame for the SUB
// probe, counts as an answer without being decoded, so a busy printer passes too. It is refused
// during a capture, as it would touch the wire without being recorded.
bool TDeviceSession::ProbeDevice()
{
    if (FCapturing || !FCommunication->IsConnected())
        return false;
    bool answered = false;
    try {
        SettleOwedFrames(false);
        ClearReadBuffer(false);
        if (FAvailabilityProbe == apDLE) {
            WriteStatusQuery(QByteArray(1, DLE));
            quint8 byte = 0;
            answered = TryReadByte(byte);
        } else {
            WriteStatusQuery(QByteArray(1, SUB));
            TReceived frame;
            answered = TryReadFrame(frame);
        }
    } catch (const Exception&) {
        answered = false;
    }
    if (!answered)
        FDeviceResponse = drSilent;
    return answered;
}

void TDeviceSession::CheckAbort()
{
    if (OnAbortCheck && OnAbortCheck())
        throw ECommunicationAborted(QString::fromUtf8(AbortedText));
}

void TDeviceSession::AskToContinue(const QString& question, qint64& startTick)
{
    // On a yes the clock starts again, so the next question about a busy printer comes after
    // another full FStatusWaitTimeout. Without a handler nobody can agree, and the wait ends as an
    // abort.
    if (OnConnectionProblem && OnConnectionProblem(question)) {
        startTick = Now();
        return;
    }
    throw ECommunicationAborted(QString::fromUtf8(AbortedText));
}

// Clears the state of the old connection first, as the new one owes none of its frames. Reconnect
// does not report whether it worked; the callers find out when the next read brings nothing.
void TDeviceSession::ReopenLink()
{
    Log(false, Translate("Ponowne otwieranie połączenia..."));
    ForgetOwedFrames(false);
    FNotificationSeen[0] = false;
    FDropLogged[0] = false;
    FCommunication->Reconnect();
}

void TDeviceSession::NotifyStatusChange(const QString& text)
{
    if (OnStatusChange)
        OnStatusChange(text);
}

// One round of waiting: pause, query, judge the answer. It returns true when the printer can take
// commands again, and the caller repeats it until then. startTick belongs to the caller and moves
// forward when the user agrees to go on.
bool TDeviceSession::WaitForAvailability(qint64& startTick)
{
    CheckAbort();
    Pause(FTimings.AvailabilityPauseMs);
    CheckAbort();
    ClearReadBuffer(false);
    bool answered = false;
    bool available = false;
    if (FAvailabilityProbe == apDLE) {
        NotifyStatusChange(Translate(WaitingText));
        WriteStatusQuery(QByteArray(1, DLE));
        quint8 byte = 0;
        answered = TryReadByte(byte);
        TDleStatus status;
        // For the DLE probe the printer must report itself on line; for SUB it is enough that the
        // busy flag is clear. An answer that cannot be decoded leaves available false, so another
        // round follows.
        available = answered && TDleStatus::TryDecode(byte, status) && status.OnLine;
    } else {
        WriteStatusQuery(QByteArray(1, SUB));
        TReceived frame;
        answered = TryReadFrame(frame);
        if (answered) {
            TExtendedStatus status;
            if (Protocol::Status::TryParseExtendedStatus(Unframe(frame, true), status)) {
                const QString busy = Protocol::Status::BusyText(status);
                NotifyStatusChange(busy.isEmpty() ? Translate(WaitingText) : busy);
                available = !(status.Flags & Protocol::Status::BusyFlag);
            }
        }
    }
    if (!answered) {
        FDeviceResponse = drSilent;
        AskToContinue(QString::fromUtf8(SilentQuestion), startTick);
        ReopenLink();
        available = false;
    }
    if (Now() - startTick > FStatusWaitTimeout)
        AskToContinue(QString::fromUtf8(BusyQuestion), startTick);
    return available;
}

TEnqStatus TDeviceSession::WaitForEnqStatus()
{
    // Clears the status text on each way out, also when the user aborts, so no waiting message
    // stays on the screen.
    struct TClear
    {
        TDeviceSession& Session;
        ~TClear() { Session.NotifyStatusChange(QString()); }
    } clear { *this };
    qint64 startTick = Now();
    for (;;) {
        CheckAbort();
        ClearReadBuffer(false);
        WriteStatusQuery(QByteArray(1, ENQ));
        quint8 byte = 0;
        if (TryReadLatestByte(byte)) {
            TEnqStatus status;
            if (!TEnqStatus::TryDecode(byte, status))
                throw NoStatusAnswer(true, byte);
            return status;
        }
        // No usable status byte came, so the printer is polled until it is available, and then the
        // loop asks ENQ again. The outcome of the command is taken from the ENQ answer, not from
        // the availability probe.
        while (!WaitForAvailability(startTick)) { }
    }
}

QByteArray TDeviceSession::WaitForPacket(bool responseHasCRC)
{
    const TReceived frame = WaitForFrame();
    LogShown(false, QStringLiteral("<- "), frame.Shown);
    NoteReceived(frame.Shown);
    return Unframe(frame, responseHasCRC);
}

// Returns the next frame that is not an extended status. Status frames answer the SUB polls sent
// below, so they only refresh the status text. The caller logs the returned frame, because it may
// have to mark it as skipped.
TDeviceSession::TReceived TDeviceSession::WaitForFrame()
{
    struct TClear
    {
        TDeviceSession& Session;
        ~TClear() { Session.NotifyStatusChange(QString()); }
    } clear { *this };
    qint64 startTick = Now();
    // True after a poll was sent and until something arrives. The first time-out only sends a
    // poll; if the next one also passes without a byte, the printer counts as silent and the user
    // is asked. A stray byte or the start of a frame clears it again.
    bool silent = false;
    for (;;) {
        CheckAbort();
        TReceived received;
        if (ReceiveFrame(false, received)) {
            silent = false;
            const QByteArray frame = Protocol::FrameCodec::SkipToFrameStart(received.Raw);
            QByteArray payload;
            TExtendedStatus status;
            if (!frame.isEmpty()
                && !(Protocol::FrameCodec::TryDecodeFrame(frame, payload)
                    && Protocol::Status::TryParseExtendedStatus(payload, status)))
                return received;
            LogShown(false, QStringLiteral("<- "), received.Shown);
            NoteReceived(received.Shown);
            if (frame.isEmpty())
                continue;
            const QString busy = Protocol::Status::BusyText(status);
            NotifyStatusChange(busy.isEmpty() ? Translate(WaitingText) : busy);
            continue;
        }
        // A link that dropped in the middle of the answer: the log shows the
        // bytes that came and the drop, and the printer counts as silent.
        if (!FCommunication->IsConnected())
            LogBrokenAnswer(false);
        // No frame within the time-out: stray bytes (a DLE answer, say) or the
        // start of a frame still show that the printer is alive.
        const QByteArray waiting = FCommunication->PeekReadBuffer(int(RawSequenceLimit));
        const qsizetype escAt = waiting.indexOf(ESC);
        // Only the bytes in front of an ESC are taken. The start of a frame stays in the buffer,
        // so the next ReceiveFrame gets it whole; at position 0 nothing is read, but the printer
        // still counts as alive.
        const qsizetype strayCount = escAt < 0 ? waiting.size() : escAt;
        if (strayCount > 0) {
            QByteArray stray;
            FCommunication->Read(stray, int(strayCount));
            const bool rest = FFrame[0].Open;
            LogShown(false, QStringLiteral("<- "), Took(false, stray).Shown);
            if (!rest)
                NoteNotification(false, stray);
        }
        if (strayCount > 0 || escAt == 0)
            silent = false;
        if (silent) {
            FDeviceResponse = drSilent;
            AskToContinue(QString::fromUtf8(SilentQuestion), startTick);
            ReopenLink();
        } else if (Now() - startTick > FStatusWaitTimeout) {
            AskToContinue(QString::fromUtf8(BusyQuestion), startTick);
        }
        if (FAvailabilityProbe == apDLE) {
            NotifyStatusChange(Translate(WaitingText));
            WriteStatusQuery(QByteArray(1, DLE));
        } else {
            WriteStatusQuery(QByteArray(1, SUB));
        }
        silent = true;
    }
}

int TDeviceSession::ReadLastErrorCode()
{
    const QByteArray request
        = Protocol::Commands::Control::BuildReadLastErrorRequest(FIgnoredParameter, FOutputCodePage);
    CheckFramable(request);
    TSendDepth depth(*this);
    if (CaptureCommand(request, dckPacket, true, false, false))
        return 0;
    SendRequest(request, true);
    // Read as a waited answer, since the printer may still be busy with the command whose error is
    // asked for. The method gives 0 without asking while sending is suppressed.
    return Protocol::Commands::Control::ParseLastErrorAnswer(TakeReply(TReply::WaitedAnswer, false));
}

// ---------------------------------------------------------------------------
// Second channel

void TDeviceSession::SendFramed(bool usePC2, const QByteArray& request, bool requestHasCRC)
{
    CheckFramable(request);
    TSendDepth depth(*this);
    if (CaptureCommand(request, dckFramedSend, requestHasCRC, false, usePC2))
        return;
    Link(usePC2);
    BeginRequest(usePC2);
    // Result frames are expected on the main channel alone, and there only in the modes that send
    // them by themselves.
    const bool takesResult = !usePC2
        && Protocol::Commands::Control::GetResultCheckKind(FErrorHandlingMode)
            == Protocol::Commands::Control::ResultCheckAutoAnswer;
    if (!takesResult) {
        WriteData(usePC2, Frame(request, requestHasCRC));
        return;
    }
    // What came before the send is not its result; a notification among it
    // stays for the poll.
    SkipBuffered(false, false);
    WriteData(false, Frame(request, requestHasCRC));
    TakeReply(TReply::SentOnly, false);
}

QByteArray TDeviceSession::ExchangeFramed(
    bool usePC2, const QByteArray& request, bool requestHasCRC, bool responseHasCRC, int readTimeoutMs)
{
    CheckFramable(request);
    TSendDepth depth(*this);
    if (CaptureCommand(request, dckFramedExchange, requestHasCRC, responseHasCRC, usePC2))
        return {};
    TCommunication& link = Link(usePC2);
    BeginRequest(usePC2);
    ClearReadBuffer(usePC2);
    WriteData(usePC2, Frame(request, requestHasCRC));
    // The override outlives TakeReply, so if the answer does not come, Owe still sees this
    // time-out and grants the late frame the same span. A value of 0 or less leaves the link's
    // setting alone.
    TTimeoutOverride timeout(link);
    if (readTimeoutMs > 0)
        timeout.Set(readTimeoutMs);
    return TakeReply(TReply::Answer, responseHasCRC, usePC2);
}

bool TDeviceSession::PollNotification(bool usePC2)
{
    // A notification noted while other bytes were taken is reported first, once. Several noted
    // before one poll are reported as a single one.
    bool& seen = FNotificationSeen[usePC2 ? 1 : 0];
    if (seen) {
        seen = false;
        return true;
    }
    TCommunication& link = Channel(usePC2);
    const QByteArray waiting = link.PeekReadBuffer(int(RawSequenceLimit));
    if (waiting.isEmpty())
        return false;
    // The rest of a frame begun earlier holds no notification.
    const TFrameInProgress& frame = FFrame[usePC2 ? 1 : 0];
    bool ended = true;
    const qsizetype rest = frame.Open ? FrameRestLength(frame.Head, waiting, ended) : 0;
    if (!ended)
        return false;
    const qsizetype found = NotificationAt(waiting.mid(rest));
    if (found < 0)
        return false;
    QByteArray taken;
    // Reads up to and including the notification byte and leaves what follows for the next reader.
    // For a stray byte, ENQ and another byte, found is 1 and two bytes are read. The ENQ is
    // chopped off before SkipReceived, which would otherwise note it and make the next poll report
    // it again.
    link.Read(taken, int(rest + found + 1));
    taken.chop(1);
    SkipReceived(usePC2, taken);
    return true;
}

// Unlike SendRaw, this is not offered to the capture and does not set a one-byte send as the last
// sequence.
void TDeviceSession::SendRawOn(bool usePC2, const QByteArray& buffer)
{
    Link(usePC2);
    BeginRequest(usePC2);
    WriteData(usePC2, buffer, true);
}

QByteArray TDeviceSession::ReadRawOn(bool usePC2, int count, const QByteArray& terminator)
{
    TCommunication& link = Link(usePC2);
    QByteArray data;
    // An empty terminator selects the read by count. On a time-out the result is empty and nothing
    // is taken from the buffer here, whereas ReadRawSequence returns what has come so far.
    const bool read = terminator.isEmpty() ? link.Read(data, count) : link.Read(data, QList<QByteArray> { terminator });
    if (!read)
        return {};
    return TakeRaw(usePC2, data);
}

QByteArray TDeviceSession::ReadRawSequence(int count, const QByteArray& terminator)
{
    QByteArray data;
    const bool read = terminator.isEmpty() ? FCommunication->Read(data, count)
                                           : FCommunication->Read(data, QList<QByteArray> { terminator });
    if (!read)
        data = TakeWaiting(false, RawSequenceLimit);
    return TakeRaw(false, data);
}

QByteArray TDeviceSession::TakeRaw(bool pc2, const QByteArray& data)
{
    if (data.isEmpty())
        return data;
    const TReceived taken = Took(pc2, data);
    LogShown(pc2, QStringLiteral("<- "), taken.Shown);
    NoteReceived(taken.Shown);
    // What may be an abandoned secret request's late answer goes out masked.
    return taken.Late ? taken.Shown : taken.Raw;
}

// ---------------------------------------------------------------------------
// Downloads

TGeneratedReportChunk TDeviceSession::ReadGeneratedReport(
    const TGeneratedReportRequest& params, const TGeneratedReportProgress& onProgress)
{
    using namespace Protocol::Commands::GeneratedReport;
    // The download has three phases, each with its own pace: the first request with a long
    // time-out, polling while the report is prepared, and then chunk after chunk. The override
    // restores the link's time-out even when a phase raises.
    TTimeoutOverride timeout(*FCommunication);
    timeout.Set(FTimings.ReportInitTimeoutMs);
    TGeneratedReportRequest request = params;
    request.Mode = grmInit;
    const QByteArray first = SendAndReceive(BuildGeneratedReportRequest(request, FOutputCodePage), true, true);
    if (SuppressingSend()) {
        // Captured without sending: the printer has nothing to say.
        TGeneratedReportChunk none;
        none.State = grsNoData;
        return none;
    }
    TGeneratedReportChunk chunk = ParseGeneratedReportAnswer(first);
    QByteArray collected;
    const auto progress = [&onProgress](int position, int total) {
        if (onProgress)
            onProgress(position, total);
    };
    const auto collect = [&collected](const QByteArray& data) {
        // Tested before appending, so the collected data does not grow past DownloadLimit,
        // whatever size the printer announces.
        if (collected.size() + data.size() > DownloadLimit)
            throw TooMuchData();
        collected += data;
    };
    // The first answer may already carry data. If it is also the end, the blocks below are skipped
    // and the report is complete.
    if (chunk.State == grsData || chunk.State == grsEndOfData) {
        collect(chunk.Data);
        progress(chunk.Offset, chunk.TotalSize);
    }
    if (chunk.State == grsData || chunk.State == grsProcessing) {
        // The printer may take long to prepare a report, but not for ever.
        qint64 lastProgress = Now();
        for (;;) {
            CheckAbort();
            // Stays true when the status cannot be read: a printer that does not answer is taken
            // as still preparing. The loop then ends by the stall cap, which counts from its
            // start, as lastProgress is not moved here.
            bool preparing = true;
            try {
                preparing = IsReportBeingPrepared(ReadExtendedStatus(false));
            } catch (const EDeviceReadTimeout&) {
            } catch (const EInvalidPacketFrame&) {
            } catch (const EInvalidPacketCRC&) {
            } catch (const EGeneratedReportInvalid&) {
            }
            if (!preparing)
                break;
            progress(-1, 0);
            Pause(FTimings.ReportPreparePauseMs);
            if (Now() - lastProgress >= FTimings.DownloadStallCapMs)
                throw DownloadTimeout(FTimings.DownloadStallCapMs);
        }

        timeout.Set(FTimings.ReportChunkTimeoutMs);
        request.Mode = grmNext;
        int failures = 0;
        lastProgress = Now();
        do {
            CheckAbort();
            try {
                chunk = ParseGeneratedReportAnswer(
                    SendAndReceive(BuildGeneratedReportRequest(request, FOutputCodePage), true, true));
            } catch (...) {
                // Only failures in a row count, as a good chunk resets the number: with a limit of
                // 3 the fourth raises. In a do-while loop, continue jumps to the condition, which
                // still holds the state of the last good chunk, so the retry is sent. If the
                // failed answer is still owed, it is waited for and skipped before that, so it is
                // not taken for the retry's.
                if (!IsChunkFailure(std::current_exception()) || ++failures > FTimings.MaxChunkFailures)
                    throw;
                request.Mode = grmRetry;
                continue;
            }
            failures = 0;
            request.Mode = grmNext;
            if (chunk.State == grsData || chunk.State == grsEndOfData) {
                collect(chunk.Data);
                progress(chunk.Offset, chunk.TotalSize);
                // Empty chunks are no progress: a printer could send them for ever.
                if (!chunk.Data.isEmpty())
                    lastProgress = Now();
            } else if (chunk.State == grsProcessing) {
                Pause(FTimings.ReportProcessingPauseMs);
            }
            if ((chunk.State == grsData || chunk.State == grsProcessing)
                && Now() - lastProgress >= FTimings.DownloadStallCapMs)
                throw DownloadTimeout(FTimings.DownloadStallCapMs);
        } while (chunk.State == grsData || chunk.State == grsProcessing);
    }
    // The returned chunk has the state and offsets of the last answer, but its data is replaced by
    // everything collected.
    chunk.Data = collected;
    return chunk;
}

TEDocumentDownload TDeviceSession::ReadEDocument(
    const TEDocumentRequest& params, int readTimeoutMs, const TGeneratedReportProgress& onProgress)
{
    using namespace Protocol::Commands::EDocumentRead;
    TEDocumentDownload result;
    TTimeoutOverride timeout(*FCommunication);
    if (readTimeoutMs > 0)
        timeout.Set(readTimeoutMs);
    TEDocumentRequest request = params;
    request.Mode = edmInit;
    int failures = 0;
    qint64 lastProgress = Now();
    TEDocumentChunk chunk;
    if (SuppressingSend()) {
        // Called only so that the first request gets recorded; nothing is sent and the empty
        // answer is not parsed.
        SendAndReceive(BuildEDocumentRequest(request, FOutputCodePage), true, true);
        result.State = edsNoData;
        return result;
    }
    do {
        CheckAbort();
        try {
            chunk = ParseEDocumentAnswer(SendAndReceive(BuildEDocumentRequest(request, FOutputCodePage), true, true));
        } catch (...) {
            // The failures are counted as in ReadGeneratedReport: only those in a row, and any
            // exception that is no chunk failure passes on at once.
            if (!IsChunkFailure(std::current_exception()) || ++failures > FTimings.MaxChunkFailures)
                throw;
            request.Mode = edmRetry;
            continue;
        }
        failures = 0;
        request.Mode = edmNext;
        if (chunk.State == edsData || chunk.State == edsEndOfData) {
            // A chunk without a number does not wipe out the one an earlier chunk has brought.
            if (!chunk.Number.isEmpty())
                result.Number = chunk.Number;
            // The document comes in two parts, sorted by data type into separate buffers. For a
            // type other than these two the reference points to the PNG part, but the test below
            // keeps its data from being appended. The size limit covers both parts together.
            QByteArray& target = chunk.DataType == edtJWS ? result.JWS : result.PNGBase64;
            if (chunk.DataType == edtJWS || chunk.DataType == edtPNG) {
                if (result.JWS.size() + result.PNGBase64.size() + chunk.Data.size() > DownloadLimit)
                    throw TooMuchData();
                target += chunk.Data;
                // Empty chunks (or data of no known kind) are no progress:
                // a printer could send them for ever.
                if (!chunk.Data.isEmpty())
                    lastProgress = Now();
            }
            if (onProgress)
                onProgress(chunk.Position, chunk.TotalSize);
        } else if (chunk.State == edsProcessing) {
            Pause(FTimings.EDocumentProcessingPauseMs);
        }
        // The stall time runs from the last chunk that brought data, or from the start of the
        // call. A printer that keeps answering that it is still processing is therefore stopped
        // too, while a long download that moves on is not.
        if ((chunk.State == edsData || chunk.State == edsProcessing)
            && Now() - lastProgress >= FTimings.DownloadStallCapMs)
            throw DownloadTimeout(FTimings.DownloadStallCapMs);
    } while (chunk.State == edsData || chunk.State == edsProcessing);
    result.State = chunk.State;
    return result;
}
