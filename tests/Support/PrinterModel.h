#pragma once

#include "PrinterEmulator.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// A fiscal printer's protocol behaviour for the scripted emulator: the
// error-handling mode ("#e"), per-command errors reported through ENQ and
// "#n" or through the automatic "#Z" answer, the DLE and SUB status answers,
// busy and silent spells, and the chunked generated-report ("!r") and
// e-document ("!e") transfers with injectable faults.
//
// In the modes 2 and 3 every command gets its result frame "<code>#Z", one
// with a data answer too: after the answer by default, or as
// SetResultTiming says. In mode 4 only a command without a data answer gets
// one.
//
//     TPrinterModel model;
//     model.SetErrorMode(ehmAutoSend);
//     model.Fail("#x", 17);                 // commands holding "#x" fail with 17
//     model.Answer("#v", "#V1.0/");         // and "#v" gets a data answer
//     Printer.SetResponder(model.Responder());
//
// The responder runs on the emulator's thread; every method is thread-safe.
class TPrinterModel
{
public:
    // What happens to one chunk request of a download.
    enum class TChunkFault
    {
        None,
        Silence, // no answer: the session times out
        BadCheck // the answer carries wrong check digits
    };

    struct TReportScript
    {
        QByteArray Data; // Base64 text the report consists of
        int ChunkSize = 4; // characters per chunk
        int DataType = 2;
        int FirstState = 0; // state of the answer to the first request (0 data, 2 no data, 3 processing, ...)
        int PrepareRounds = 0; // "@s" answers with bit 17 set before the chunks
        int ProcessingRounds = 0; // "processing" answers before the second chunk
        int FinalState = 1; // state of the last chunk's answer (1 end of data)
        QList<TChunkFault> Faults; // by chunk request, from the second request on
        bool StuckProcessing = false; // answers "processing" for ever
    };

    struct TEDocumentScript
    {
        QByteArray JWS;
        QByteArray PNG;
        QByteArray Number = "JPK-1";
        int ChunkSize = 4;
        int ProcessingRounds = 0; // before the first chunk
        QList<TChunkFault> Faults; // by request, from the first on
        char FinalState = '1';
        bool StuckProcessing = false;
    };

    // Logo slots. Uploads ("0...^f" / "0^F") fill a slot once its last
    // chunk came, deletes empty it, checksum requests ("10") answer its
    // checksum and read-chunk requests ("11") its graphic text from the
    // asked offset, ReadChunkSize characters at a time.
    struct TGraphicScript
    {
        int ReadChunkSize = 64;
        bool EndlessRead = false; // every read answer carries data, the offset ignored
        int ReadTotal = -1; // the total read answers report; -1 the real one
        int ReadLength = -1; // the length read answers report; -1 their data's
        QByteArray Checksum; // the checksum of every filled slot; empty: computed
    };

    // A store of settings kept apart from the model (see EDocumentsStore.h):
    // unlike a command hook it comes after the Answer rules, so a test can
    // still script an answer over it; it sees every command with whether
    // the printer accepted it, and gives the data answer of the queries it
    // knows (sent with check digits, and followed by the late result frame
    // as any data answer), or nothing to leave the command to the model.
    using TStore = std::function<std::optional<QByteArray>(const QByteArray& payload, bool accepted)>;

    // What the printer's state adds to its status answers: the fiscal,
    // receipt-open and last-receipt bits of the ENQ byte and the "@s"
    // flags. Without a source the printer is fiscal with nothing open.
    struct TPrinterState
    {
        bool Fiscal = true;
        bool ReceiptOpen = false;
        bool LastReceiptOK = false;
        quint64 Flags = 0;
    };
    using TStateSource = std::function<TPrinterState()>;

    TPrinterModel();
    ~TPrinterModel();

    TPrinterEmulator::TResponder Responder();

    // An addition that keeps a store of the printer's own (certificates,
    // say): it answers the commands it knows with a data answer, or returns
    // nothing and leaves the command's result to the model, having set the
    // command's error code when it refuses it (the code is already set when
    // a Fail rule matched). Hooks run on the emulator's thread, in the order
    // added, after the Fail rules.
    using TCommandHook = std::function<std::optional<TEmulatorReply>(const QByteArray& payload, int& errorCode)>;
    void AddCommandHook(TCommandHook hook);

    void SetErrorMode(int mode);
    int ErrorMode() const;
    // Commands whose payload holds the text fail with the code.
    void Fail(const QByteArray& text, int code);
    // Only the occurrence-th command (from 1) holding the text fails: the
    // cancel and the accept of a receipt share "$e".
    void FailNth(const QByteArray& text, int occurrence, int code);
    // Commands whose payload holds the text get this answer (no check
    // digits unless withCheck).
    void Answer(const QByteArray& text, const QByteArray& payload, bool withCheck = false);
    // Commands whose payload holds the text get these answers one after
    // another, the last one again once they are used up.
    void AnswerInTurn(const QByteArray& text, const QList<QByteArray>& payloads, bool withCheck = false);
    // The next count status probes (DLE, SUB) find the printer busy, with
    // these extra flags in its "@s" answer; ENQ goes unanswered meanwhile.
    // The automatic answer to a command is held until the spell is over.
    void SetBusy(int probes, quint64 flags = 0);
    // Where the result frame of a command with a data answer goes in the
    // modes 2 and 3: after the answer, before it, or alone (the answer is not
    // sent); delayMs between the two frames.
    enum class TResultOrder
    {
        AfterAnswer,
        BeforeAnswer,
        WithoutAnswer
    };
    void SetResultTiming(TResultOrder order, int delayMs = 0);
    // The replies to the next count commands (answered or not) start delayMs
    // late: held past the session's read time-out, they come once it has
    // given up.
    void HoldReplies(int count, int delayMs);
    // The reply to the next command containing the text starts delayMs late,
    // whatever the printer still has to take before it (a send that waits
    // for nothing may not have reached it yet).
    void HoldReplyTo(const QByteArray& command, int delayMs);
    // The reply to the next command containing the text is held until the
    // printer gets another request (a frame or a status byte), and goes out
    // just before that request's reply: a late answer that comes only once
    // the session has stopped waiting for it and sent something else.
    void HoldReplyUntilNextRequest(const QByteArray& command);
    // The next count requests get no answer at all.
    void SetSilent(int requests);
    void SetReport(const TReportScript& script);
    void SetEDocument(const TEDocumentScript& script);
    void AddStore(TStore store);
    // Runs on the emulator's thread for every ENQ and SUB answer.
    void SetStateSource(TStateSource source);

    void SetGraphicScript(const TGraphicScript& script);
    void SetGraphicSlot(int slot, const QByteArray& graphicText);
    // The slot's graphic text; empty when it holds none.
    QByteArray GraphicSlot(int slot) const;

    // Report and e-document request modes as they came ("0", "1", "2").
    QList<char> ReportModes() const;
    QList<char> EDocumentModes() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
