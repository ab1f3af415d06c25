#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QDate>
#include <QList>

#include <memory>

// The printer's memories for the scripted printer: the fiscal memory read
// record by record after a start request (by date "25;..#s" or "52;..#s",
// by number "26#s<n>/" or "62#s<n>/"; records by "27#s" and "37#s", the end
// record after the last), its event log (a range by dates "10$o" or by
// numbers "11$o", then one event per "12$o", the end event after the last),
// and the protected memory: its state ("210#s"), the document counters with
// the last receipt's JPK id ("51#s"), its documents by JPK id in
// chunks ("@PMI" answered by "@PMD"), the repository transmissions
// ("?PROC") and the copy orders ("@PR", "@PML", "@PMR"), which it keeps.
//
// The fiscal memory holds three daily reports, made 20 days ago, 5 days ago
// and today; the event log three events of the last three days; the
// protected memory the documents 1 to 3.
//
//     TFiscalMemoryStore memories;
//     memories.Install(Model);   // after the fiscal store
//
// Thread-safe; install it on one model only.
class TFiscalMemoryStore
{
public:
    // The number of a record's fiscal-memory answer, the first being 0.
    static constexpr int RecordCount = 3;
    static constexpr int EventCount = 3;
    static constexpr qint64 LastJPKId = 3;
    static constexpr qint64 LastShippedJPKId = 1;
    static constexpr int ChunkSize = 16;

    TFiscalMemoryStore();
    ~TFiscalMemoryStore();

    void Install(TPrinterModel& model);

    // The answer of a record ("10;0;0#X...") and of the end record.
    static QByteArray RecordAnswer(int index);
    static QByteArray EndRecordAnswer();
    // The day a record was made.
    static QDate RecordDate(int index);
    // The event as its answer carries it, numbered from 1.
    static QByteArray EventAnswer(int number);
    static QDate EventDate(int number);
    // A document's data as the chunks carry it, ids 1 to LastJPKId.
    static QByteArray Document(qint64 id);

    // The copy orders the printer got, as they came.
    QList<QByteArray> CopyOrders() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
