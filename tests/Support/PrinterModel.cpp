/*
 * Plays the printer's side of the protocol for the emulator: the responder hands over one request
 * at a time and gets back the reply to send. Handle puts a held late reply in front of the new
 * one, Reply deals with silent spells, and then a frame goes to Command and any other request to
 * Probe. Command asks DataAnswer for data and the error code, then adds the result frame that the
 * mode calls for. The setters and the responder share one TState under one mutex. An automatic
 * answer that can't go out yet waits in Pending until a status probe finds the printer idle.
 */
#include "PrinterModel.h"
#include "TestValues.h"

#include <QMap>

#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr char ENQ = 0x05;
constexpr char SUB = 0x1A;

// Serves two lists: Failures use only Text and Code, Answers use Text and the members from Payload
// on. A rule matches when the payload contains Text anywhere, so a short text may catch more
// commands than intended.
struct TRule
{
    QByteArray Text;
    int Code = 0;
    QByteArray Payload;
    bool WithCheck = false;
    QList<QByteArray> InTurn; // answers one after another, the last repeated
    int Next = 0;
};

// Fails only the Occurrence-th command holding the text.
struct TNthRule
{
    QByteArray Text;
    int Occurrence = 1;
    int Code = 0;
    int Seen = 0;
};

struct TChunk
{
    char Type = '0';
    int Total = 0;
    int Offset = 0;
    QByteArray Data;
};

// Ten bytes cut by 4 give the offsets 0, 4 and 8, the last chunk holding 2 bytes, and each chunk
// carries the total 10. Empty data gives an empty list, which the transfers answer as "no data".
// The size must be above 0, since the loop advances by it.
QList<TChunk> Cut(const QByteArray& data, int size, char type)
{
    QList<TChunk> chunks;
    for (int offset = 0; offset < data.size(); offset += size)
        chunks.append(TChunk { type, int(data.size()), offset, data.mid(offset, size) });
    return chunks;
}

// A logo slot command: its kind, slot and "/"-separated fields.
struct TSlotCommand
{
    int Kind = -1;
    int Slot = -1;
    QList<QByteArray> Fields;
};

// With "^f" the slot is the third number before the marker; with "^F" it follows the carriage
// return. So "0;0;5^f0/8/4/4/ABCD\r" gives the kind 0, the slot 5 and the fields 0, 8, 4, 4 and
// ABCD. Without a marker the kind stays -1, which GraphicAnswer leaves alone.
TSlotCommand ParseSlotCommand(const QByteArray& payload)
{
    TSlotCommand command;
    qsizetype marker = payload.indexOf("^f");
    const bool high = marker < 0;
    if (high)
        marker = payload.indexOf("^F");
    if (marker < 0)
        return command;
    const QList<QByteArray> numbers = payload.left(marker).split(';');
    command.Kind = numbers.value(0).toInt();
    const qsizetype end = payload.indexOf('\r', marker);
    const QByteArray fields = payload.mid(marker + 2, (end < 0 ? payload.size() : end) - marker - 2);
    command.Fields = fields.split('/');
    if (high)
        command.Slot = end < 0 ? -1 : payload.mid(end + 1).split('/').value(0).toInt();
    else
        command.Slot = numbers.value(2).toInt();
    return command;
}

// Mode 4 counts here but not in WithResult: it sends a result only for a command without a data
// answer.
bool IsAutomatic(int mode)
{
    return mode >= 2 && mode <= 4;
}

QByteArray StatusAnswer(quint64 flags)
{
    return "@s0;1;2;" + QByteArray::number(flags, 16).toUpper() + ";";
}

} // namespace

struct TPrinterModel::TState
{
    // Held for the whole of a request, hooks, stores and the state source included. The mutex is
    // not recursive, so those callbacks must not call the model's public methods, which would lock
    // it again.
    std::mutex Lock;
    int Mode = 0;
    QList<TRule> Failures;
    QList<TNthRule> NthFailures;
    QList<TRule> Answers;
    QList<TCommandHook> Hooks;
    QList<TStore> Stores;
    TStateSource StateSource;
    int BusyProbes = 0;
    quint64 BusyFlags = 0;
    int Silent = 0;
    TResultOrder ResultOrder = TResultOrder::AfterAnswer;
    int ResultDelayMs = 0;
    // Replies that start late: to the next command containing the text (any
    // command for an empty text).
    struct THeldCommand
    {
        QByteArray Text;
        int DelayMs = 0;
        bool UntilNextRequest = false;
    };
    QList<THeldCommand> HeldCommands;
    std::optional<TEmulatorReply> HeldUntilNextRequest;
    int LastError = 0;
    QByteArray Pending; // an automatic answer held while busy or silent

    TReportScript Report;
    QList<TChunk> ReportChunks;
    int ReportPosition = 0;
    // Index of the chunk handed out last, which the mode '2' asks for again; -1 until a download
    // has reached its first chunk.
    int ReportLast = -1;
    int ReportRequests = 0;
    int ReportProcessingLeft = 0;
    int ReportPrepareLeft = 0;
    QList<char> ReportModes;

    TGraphicScript Graphic;
    QMap<int, QByteArray> GraphicSlots;
    QByteArray GraphicUpload; // the chunks of the upload under way

    TEDocumentScript EDocument;
    QList<TChunk> EDocumentChunks;
    int EDocumentPosition = 0;
    int EDocumentLast = -1;
    int EDocumentRequests = 0;
    int EDocumentProcessingLeft = 0;
    QList<char> EDocumentModes;

    TEmulatorReply Handle(const TEmulatorRequest& request);
    TEmulatorReply Reply(const TEmulatorRequest& request);
    TEmulatorReply Command(const QByteArray& payload);
    // A data answer to the command, if it has one, and the code of its
    // result; sets LastError for every command but the last-error query and
    // the transfers.
    std::optional<TEmulatorReply> DataAnswer(const QByteArray& payload, int& code);
    // The answer with the result frame as the mode and the timing want it.
    TEmulatorReply WithResult(const TEmulatorReply& answer, int code) const;
    TEmulatorReply Probe(char query);
    TEmulatorReply ReportAnswer(char mode);
    // A data answer to a slot request, or nothing for the automatic result.
    std::optional<TEmulatorReply> GraphicAnswer(const QByteArray& payload);
    TEmulatorReply EDocumentAnswer(char mode);

    // Appends the held answer behind the status answer and clears it, so that it goes out once.
    TEmulatorReply WithPending(TEmulatorReply reply)
    {
        if (!Pending.isEmpty()) {
            reply.Then(TEmulatorReply::Bytes(Pending));
            Pending.clear();
        }
        return reply;
    }
};

TEmulatorReply TPrinterModel::TState::Handle(const TEmulatorRequest& request)
{
    // Taken out before Reply runs, because Reply may put this request's own answer into the same
    // member; that one must wait for the request after this.
    std::optional<TEmulatorReply> late = std::exchange(HeldUntilNextRequest, std::nullopt);
    TEmulatorReply reply = Reply(request);
    if (!late)
        return reply;
    return late->Then(reply);
}

TEmulatorReply TPrinterModel::TState::Reply(const TEmulatorRequest& request)
{
    const bool frame = request.Kind == TEmulatorRequest::TKind::Frame;
    // Frames and status bytes both count towards the spell. A status byte never gets to Probe
    // here, so it uses up no busy round either.
    if (Silent > 0) {
        // A silent printer still carries out a command; its automatic
        // answer comes once it talks again.
        --Silent;
        if (frame) {
            const TEmulatorReply reply = Command(request.Payload);
            if (IsAutomatic(Mode))
                Pending = reply.AllBytes();
        }
        return TEmulatorReply::Silence();
    }
    return frame ? Command(request.Payload) : Probe(request.Raw.at(0));
}

TEmulatorReply TPrinterModel::TState::Command(const QByteArray& payload)
{
    // The mode changes before the answer is built, so "2#e" already gets its own "0#Z" by the new
    // mode.
    if (payload.size() == 3 && payload.endsWith("#e"))
        Mode = payload.at(0) - '0';
    int code = 0;
    const std::optional<TEmulatorReply> answer = DataAnswer(payload, code);
    TEmulatorReply reply;
    if (answer) {
        reply = WithResult(*answer, code);
    } else if (IsAutomatic(Mode)) {
        reply = TEmulatorReply::Frame(QByteArray::number(LastError) + "#Z", TCheck::None);
        // The result waits in Pending for the probe that ends the busy spell. Returning here skips
        // the loop below, so an entry in HeldCommands is kept for a later command.
        if (BusyProbes > 0) {
            Pending = reply.AllBytes();
            return TEmulatorReply::Silence();
        }
    }
    // An empty text is contained in any payload, which is how HoldReplies catches whatever comes
    // next. Entries are tried in the order added, and one command uses up one entry at most, even
    // when it has no reply to delay.
    for (qsizetype i = 0; i < HeldCommands.size(); ++i)
        if (payload.contains(HeldCommands.at(i).Text)) {
            if (HeldCommands.at(i).UntilNextRequest)
                HeldUntilNextRequest = std::exchange(reply, TEmulatorReply::Silence());
            else if (!reply.Chunks.empty())
                reply.After(HeldCommands.at(i).DelayMs);
            HeldCommands.removeAt(i);
            break;
        }
    return reply;
}

// The order of the steps is the rule of precedence: last-error query, transfers, failure rules,
// hooks, logo slots, Answer rules, stores. The first three returns leave LastError as it was and
// the code at 0, so in mode 2 a "#n" after the error 17 gets "#E17" followed by "0#Z".
std::optional<TEmulatorReply> TPrinterModel::TState::DataAnswer(const QByteArray& payload, int& code)
{
    code = 0;
    if (payload.endsWith("#n"))
        return TEmulatorReply::Frame("#E" + QByteArray::number(LastError), TCheck::None);
    const qsizetype report = payload.indexOf("!r");
    if (report >= 0 && report + 2 < payload.size())
        return ReportAnswer(payload.at(report + 2));
    const qsizetype document = payload.indexOf("!e");
    if (document >= 0 && document + 2 < payload.size())
        return EDocumentAnswer(payload.at(document + 2));

    // An error lasts only until the next ordinary command. Where several rules match, the last one
    // added wins, and a match in NthFailures overrides one in Failures.
    LastError = 0;
    for (const TRule& rule : Failures)
        if (payload.contains(rule.Text))
            LastError = rule.Code;
    // Seen grows only when the text matches, as the second test is skipped otherwise. With
    // Occurrence 2 the first match makes it 1, the second makes it 2 and fails, and the third
    // makes it 3 and passes.
    for (TNthRule& rule : NthFailures)
        if (payload.contains(rule.Text) && ++rule.Seen == rule.Occurrence)
            LastError = rule.Code;
    // LastError is passed by reference, so a hook that returns nothing can still refuse the
    // command, and the hooks after it see its code. The first hook that answers ends the search.
    for (const TCommandHook& hook : Hooks)
        if (std::optional<TEmulatorReply> answer = hook(payload, LastError)) {
            code = LastError;
            return answer;
        }
    code = LastError;
    if (std::optional<TEmulatorReply> graphic = GraphicAnswer(payload))
        return graphic;
    // Here the first matching rule wins, unlike the failure rules above.
    for (TRule& rule : Answers)
        if (payload.contains(rule.Text)) {
            QByteArray data = rule.Payload;
            if (!rule.InTurn.isEmpty()) {
                // With two payloads Next goes 0, 1, 2 and stays at 2, while the index is capped at
                // 1, so the second payload is repeated from then on.
                data = rule.InTurn.at(qMin(rule.Next, int(rule.InTurn.size()) - 1));
                rule.Next = qMin(rule.Next + 1, int(rule.InTurn.size()));
            }
            return TEmulatorReply::Frame(data, rule.WithCheck ? TCheck::Upper : TCheck::None);
        }
    // A store is asked only when nothing above gave an answer, and the first one that answers
    // keeps the later ones from being asked.
    for (const TStore& store : Stores)
        if (const std::optional<QByteArray> data = store(payload, LastError == 0))
            return TEmulatorReply::Frame(*data, TCheck::Upper);
    return std::nullopt;
}

TEmulatorReply TPrinterModel::TState::WithResult(const TEmulatorReply& answer, int code) const
{
    // A chunk the printer keeps to itself stays unanswered, result and all.
    if (answer.Chunks.empty() || (Mode != 2 && Mode != 3))
        return answer;
    // Uses the code passed in rather than LastError, since the last-error query and the transfers
    // report 0 while an older error is still stored.
    TEmulatorReply result = TEmulatorReply::Frame(QByteArray::number(code) + "#Z", TCheck::None);
    switch (ResultOrder) {
    case TResultOrder::AfterAnswer: {
        TEmulatorReply reply = answer;
        return reply.Then(result.After(ResultDelayMs));
    }
    case TResultOrder::BeforeAnswer: {
        TEmulatorReply late = answer;
        return result.Then(late.After(ResultDelayMs));
    }
    case TResultOrder::WithoutAnswer:
        return result;
    }
    return answer;
}

// SetBusy(2) makes two DLE or SUB probes answer busy; the third finds the printer idle and brings
// the Pending answer along. ENQ uses up no round.
TEmulatorReply TPrinterModel::TState::Probe(char query)
{
    const bool busy = BusyProbes > 0;
    const TPrinterState state = StateSource ? StateSource() : TPrinterState();
    switch (query) {
    case ENQ: {
        if (busy)
            return TEmulatorReply::Silence();
        // A fiscal printer with no error and nothing open answers 0x60 | 0x08 | 0x04 = 0x6C; after
        // a failed command the 0x04 bit is missing and it answers 0x68.
        const int bits = (state.Fiscal ? 0x08 : 0) | (LastError == 0 ? 0x04 : 0) | (state.ReceiptOpen ? 0x02 : 0)
            | (state.LastReceiptOK ? 0x01 : 0);
        return TEmulatorReply::Bytes(QByteArray(1, char(0x60 | bits)));
    }
    case DLE:
        if (busy) {
            --BusyProbes;
            return TEmulatorReply::Bytes(QByteArray(1, char(0x70)));
        }
        return WithPending(TEmulatorReply::Bytes(QByteArray(1, char(0x74))));
    case SUB:
        // Checked before the busy spell, so a preparing round leaves BusyProbes untouched.
        if (ReportPrepareLeft > 0) {
            --ReportPrepareLeft;
            return TEmulatorReply::Frame(StatusAnswer(0x20000));
        }
        if (busy) {
            --BusyProbes;
            return TEmulatorReply::Frame(StatusAnswer(0x80 | BusyFlags | state.Flags));
        }
        return WithPending(TEmulatorReply::Frame(StatusAnswer(state.Flags)));
    default:
        return TEmulatorReply::Silence();
    }
}

// The mode '0' restarts the download and, unless FirstState says otherwise, already gets the first
// chunk. Any other mode moves on, except '2', which repeats the last chunk.
TEmulatorReply TPrinterModel::TState::ReportAnswer(char mode)
{
    ReportModes.append(mode);
    const auto stateOnly = [](int state) { return TEmulatorReply::Frame("!r" + QByteArray::number(state) + "/"); };
    TChunkFault fault = TChunkFault::None;
    if (mode == '0') {
        ReportChunks = Cut(Report.Data, Report.ChunkSize, char('0' + Report.DataType));
        ReportPosition = 0;
        ReportLast = -1;
        ReportRequests = 0;
        ReportProcessingLeft = Report.ProcessingRounds;
        ReportPrepareLeft = Report.PrepareRounds;
        if (Report.FirstState != 0)
            return stateOnly(Report.FirstState);
    } else {
        // Each request after the '0' uses up one entry of Faults, even if it is then answered with
        // "processing" and the fault has no effect.
        fault = Report.Faults.value(ReportRequests++, TChunkFault::None);
        if (Report.StuckProcessing)
            return stateOnly(3);
        if (ReportProcessingLeft > 0) {
            --ReportProcessingLeft;
            return stateOnly(3);
        }
    }
    // After chunk 0 a '1' gives index 1 and moves the position to 2; a '2' then gives index 1
    // again and leaves the position alone. A '2' before any chunk was handed out acts like '1'.
    int index = ReportPosition;
    if (mode == '2' && ReportLast >= 0)
        index = ReportLast;
    else
        ReportLast = ReportPosition++;
    if (index >= ReportChunks.size())
        return stateOnly(2);
    const TChunk& chunk = ReportChunks.at(index);
    // Only the last chunk carries FinalState. Ten characters "ABCDEFGHIJ" cut by 4 with the data
    // type 2 end with "!r1/2/10/8/x/IJ\r".
    const int state = index == ReportChunks.size() - 1 ? Report.FinalState : 0;
    const QByteArray answer = "!r" + QByteArray::number(state) + "/" + chunk.Type + "/"
        + QByteArray::number(chunk.Total) + "/" + QByteArray::number(chunk.Offset) + "/x/" + chunk.Data + "\r";
    // The position has already moved, so a '2' after the silence gets the chunk that was lost.
    if (fault == TChunkFault::Silence)
        return TEmulatorReply::Silence();
    return TEmulatorReply::Frame(answer, fault == TChunkFault::BadCheck ? TCheck::Wrong : TCheck::Upper);
}

std::optional<TEmulatorReply> TPrinterModel::TState::GraphicAnswer(const QByteArray& payload)
{
    const TSlotCommand command = ParseSlotCommand(payload);
    const QByteArray stored = GraphicSlots.value(command.Slot);
    const QByteArray marker = command.Slot > 255 ? "^F" : "^f";
    switch (command.Kind) {
    case 0:
        // Field 1 is the total and field 2 the offset, which is only tested for 0 to start afresh;
        // chunks are appended as they arrive. With the total 8, two chunks of 4 fill the slot on
        // the second. One buffer serves all slots, so uploads to different slots must not
        // interleave.
        if (LastError == 0 && command.Fields.size() >= 5) {
            if (command.Fields.at(2).toInt() == 0)
                GraphicUpload.clear();
            // The data may hold "/" itself, so the split pieces are joined again.
            GraphicUpload += command.Fields.mid(4).join('/');
            if (GraphicUpload.size() >= command.Fields.at(1).toInt())
                GraphicSlots.insert(command.Slot, GraphicUpload);
        }
        return std::nullopt;
    case 1:
        if (LastError == 0)
            GraphicSlots.remove(command.Slot);
        return std::nullopt;
    case 10: {
        if (stored.isEmpty())
            return TEmulatorReply::Frame("10;0;" + marker + "0/0/0/0/\r");
        // Padded to four digits, so 0x1F is sent as "001F".
        const QByteArray checksum = !Graphic.Checksum.isEmpty()
            ? Graphic.Checksum
            : QByteArray::number(qChecksum(stored), 16).toUpper().rightJustified(4, '0');
        return TEmulatorReply::Frame("10;0;" + marker + "0/" + QByteArray::number(stored.size()) + "/0/"
            + QByteArray::number(checksum.size()) + "/" + checksum + "\r");
    }
    case 11: {
        // For 100 stored characters and a chunk size of 64, the offset 64 returns the last 36.
        // ReadTotal and ReadLength change only the reported numbers, not the data.
        const int offset = Graphic.EndlessRead ? 0 : command.Fields.value(2).toInt();
        const QByteArray chunk = stored.mid(offset, Graphic.ReadChunkSize);
        const int total = Graphic.ReadTotal >= 0 ? Graphic.ReadTotal : int(stored.size());
        const int length = Graphic.ReadLength >= 0 ? Graphic.ReadLength : int(chunk.size());
        return TEmulatorReply::Frame("11;0;" + marker + "0/" + QByteArray::number(total) + "/"
            + QByteArray::number(offset) + "/" + QByteArray::number(length) + "/" + chunk + "\r");
    }
    default:
        return std::nullopt;
    }
}

// Differs from ReportAnswer in that the '0' request too can meet a fault or a "processing" round.
TEmulatorReply TPrinterModel::TState::EDocumentAnswer(char mode)
{
    EDocumentModes.append(mode);
    if (mode == '0') {
        // Both parts form one sequence, but total and offset count within each part. A JWS of 6
        // bytes and a PNG of 4, cut by 4, give the offsets 0, 4 and again 0, and FinalState comes
        // with the last chunk of the whole sequence.
        EDocumentChunks = Cut(EDocument.JWS, EDocument.ChunkSize, '0') + Cut(EDocument.PNG, EDocument.ChunkSize, '1');
        EDocumentPosition = 0;
        EDocumentLast = -1;
        EDocumentRequests = 0;
        EDocumentProcessingLeft = EDocument.ProcessingRounds;
    }
    const TChunkFault fault = EDocument.Faults.value(EDocumentRequests++, TChunkFault::None);
    // Returns before the rounds and the position change, so a silent request uses up neither.
    if (fault == TChunkFault::Silence)
        return TEmulatorReply::Silence();
    const TCheck check = fault == TChunkFault::BadCheck ? TCheck::Wrong : TCheck::Upper;
    if (EDocument.StuckProcessing || EDocumentProcessingLeft > 0) {
        if (EDocumentProcessingLeft > 0)
            --EDocumentProcessingLeft;
        return TEmulatorReply::Frame("!e3/", check);
    }
    int index = EDocumentPosition;
    if (mode == '2' && EDocumentLast >= 0)
        index = EDocumentLast;
    else
        EDocumentLast = EDocumentPosition++;
    if (index >= EDocumentChunks.size())
        return TEmulatorReply::Frame("!e2/", check);
    const TChunk& chunk = EDocumentChunks.at(index);
    const char state = index == EDocumentChunks.size() - 1 ? EDocument.FinalState : '0';
    const QByteArray answer = "!e" + QByteArray(1, state) + "/" + EDocument.Number + "/" + chunk.Type + "/"
        + QByteArray::number(chunk.Total) + "/" + QByteArray::number(chunk.Offset) + "/x/" + chunk.Data + "\r";
    return TEmulatorReply::Frame(answer, check);
}

TPrinterModel::TPrinterModel()
    : F(std::make_shared<TState>())
{
}

TPrinterModel::~TPrinterModel() = default;

TPrinterEmulator::TResponder TPrinterModel::Responder()
{
    // The lambda shares ownership of the state, so the responder stays valid after the model is
    // gone.
    return [state = F](const TEmulatorRequest& request) {
        std::lock_guard lock(state->Lock);
        return state->Handle(request);
    };
}

void TPrinterModel::AddCommandHook(TCommandHook hook)
{
    std::lock_guard lock(F->Lock);
    F->Hooks.append(std::move(hook));
}

void TPrinterModel::SetErrorMode(int mode)
{
    std::lock_guard lock(F->Lock);
    F->Mode = mode;
}

int TPrinterModel::ErrorMode() const
{
    std::lock_guard lock(F->Lock);
    return F->Mode;
}

void TPrinterModel::Fail(const QByteArray& text, int code)
{
    std::lock_guard lock(F->Lock);
    F->Failures.append(TRule { text, code, {}, false });
}

// Counting starts when the rule is added; earlier commands holding the text don't count.
void TPrinterModel::FailNth(const QByteArray& text, int occurrence, int code)
{
    std::lock_guard lock(F->Lock);
    F->NthFailures.append(TNthRule { text, occurrence, code, 0 });
}

void TPrinterModel::Answer(const QByteArray& text, const QByteArray& payload, bool withCheck)
{
    std::lock_guard lock(F->Lock);
    F->Answers.append(TRule { text, 0, payload, withCheck });
}

void TPrinterModel::AnswerInTurn(const QByteArray& text, const QList<QByteArray>& payloads, bool withCheck)
{
    std::lock_guard lock(F->Lock);
    F->Answers.append(TRule { text, 0, {}, withCheck, payloads, 0 });
}

void TPrinterModel::SetBusy(int probes, quint64 flags)
{
    std::lock_guard lock(F->Lock);
    F->BusyProbes = probes;
    F->BusyFlags = flags;
}

void TPrinterModel::SetResultTiming(TResultOrder order, int delayMs)
{
    std::lock_guard lock(F->Lock);
    F->ResultOrder = order;
    F->ResultDelayMs = delayMs;
}

void TPrinterModel::HoldReplies(int count, int delayMs)
{
    std::lock_guard lock(F->Lock);
    for (int i = 0; i < count; ++i)
        F->HeldCommands.append({ QByteArray(), delayMs });
}

// Entries are tried in order, so one left by HoldReplies earlier takes the command first.
void TPrinterModel::HoldReplyTo(const QByteArray& command, int delayMs)
{
    std::lock_guard lock(F->Lock);
    F->HeldCommands.append({ command, delayMs });
}

void TPrinterModel::HoldReplyUntilNextRequest(const QByteArray& command)
{
    std::lock_guard lock(F->Lock);
    F->HeldCommands.append({ command, 0, true });
}

void TPrinterModel::SetSilent(int requests)
{
    std::lock_guard lock(F->Lock);
    F->Silent = requests;
}

// The data is cut at the next '0' request, but the faults, the final state and StuckProcessing are
// read at each request, so a change during a download acts at once.
void TPrinterModel::SetReport(const TReportScript& script)
{
    std::lock_guard lock(F->Lock);
    F->Report = script;
}

void TPrinterModel::SetEDocument(const TEDocumentScript& script)
{
    std::lock_guard lock(F->Lock);
    F->EDocument = script;
}

void TPrinterModel::AddStore(TStore store)
{
    std::lock_guard lock(F->Lock);
    F->Stores.append(std::move(store));
}

void TPrinterModel::SetStateSource(TStateSource source)
{
    std::lock_guard lock(F->Lock);
    F->StateSource = std::move(source);
}

void TPrinterModel::SetGraphicScript(const TGraphicScript& script)
{
    std::lock_guard lock(F->Lock);
    F->Graphic = script;
}

void TPrinterModel::SetGraphicSlot(int slot, const QByteArray& graphicText)
{
    std::lock_guard lock(F->Lock);
    F->GraphicSlots.insert(slot, graphicText);
}

QByteArray TPrinterModel::GraphicSlot(int slot) const
{
    std::lock_guard lock(F->Lock);
    return F->GraphicSlots.value(slot);
}

// Collected over all downloads; a new '0' request doesn't clear the list.
QList<char> TPrinterModel::ReportModes() const
{
    std::lock_guard lock(F->Lock);
    return F->ReportModes;
}

QList<char> TPrinterModel::EDocumentModes() const
{
    std::lock_guard lock(F->Lock);
    return F->EDocumentModes;
}
