#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The scripted printer's own log of the traffic on its serial ports,
// answered through a command hook of the printer model:
//
//     TTransmissionLogStore store(4);
//     Model.AddCommandHook(store.Hook());
//
// "0;<port>?m" answers the port's first entry, "1;<port>?m" the next piece
// (PieceSize bytes at most) or, after an entry's last piece, the next entry:
// "?m" port "/" direction "/" time CR total "/" offset "/" size "/" hex CR,
// with check digits. After the last entry the answer carries total 0.
// "2;<port>?m" deletes the port's log and gets no answer of its own.
// Thread-safe.
class TTransmissionLogStore
{
public:
    struct TEntry
    {
        int Port = 1;
        bool SentByPC = true;
        QByteArray Time; // "YYYY-MM-DD HH:NN:SS:ZZZ"
        QByteArray Data;
    };

    explicit TTransmissionLogStore(int pieceSize = 16);
    ~TTransmissionLogStore();

    TPrinterModel::TCommandHook Hook() const;

    void Add(const TEntry& entry);
    QList<TEntry> Entries(int port) const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
