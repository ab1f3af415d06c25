#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The scripted printer's port tunnel ("^x") and notifications ("^e"),
// answered through a command hook of the printer model. One tunnel model
// stands for one printer: add its hook to the model of every link that
// reaches that printer (the main link and "PC2"), and both links see the
// same ports.
//
//     TTunnelModel tunnel;
//     Model.AddCommandHook(tunnel.Hook());
//     PC2Model.AddCommandHook(tunnel.Hook());
//
// - Per port a receive queue and a send queue. What is written to the send
//   queue (function 3) goes out at once: into the port's own receive queue
//   while the port is looped back (every port but the console's two by
//   default), and onto the record of what the port sent.
// - Function 1 answers "^x" size "/" CR (queue 1 the receive queue, any
//   other 0); function 2 takes at most the asked count from the receive
//   queue and answers "^x" n "/" hexadecimal data CR; function 8 answers
//   "^x" 1 "/" CR while a connection opened by function 6 stands, else 0.
//   Those three answers carry check digits; every other function has no
//   answer of its own. Function 0 empties the receive queue.
// - On the console port, the bytes 01 and 02 written alone open and close
//   the console; what else is written there is the display's text.
// - Scripted faults: the next queue read one byte short, or with one byte
//   changed; a stalled port whose queue answers 0 and gives nothing.
// - Data that arrives at PP1, PP2, CON or SBCR (written back by the
//   loop or fed by the test) makes its kind pending (bits 5, 8, 17, 18).
//   "9^e//" answers "^e" pending "/" options "/" with check digits, the
//   pending kinds limited to the mask, and clears them; function 0 sets the
//   default mask (all kinds) and no options, 1 and 2 the mask and options
//   sent. An ENQ or CAN that tells of them is the test's to send
//   (TPrinterEmulator::Send).
//
// Thread-safe; the hook keeps the model's state alive.
class TTunnelModel
{
public:
    TTunnelModel();
    ~TTunnelModel();

    TPrinterModel::TCommandHook Hook() const;

    void SetLoopback(int port, bool loopback);
    // Bytes that came in at the port from its equipment.
    void Feed(int port, const QByteArray& bytes);
    // What waits in the port's receive queue.
    QByteArray ReceiveQueue(int port) const;
    // Everything the port sent, in order (the console's 01 and 02 included).
    QByteArray Sent(int port) const;
    // The console's display: the console port's text without the opening
    // and closing bytes.
    QByteArray Display() const;
    bool ConsoleOpen() const;
    // The data of the port's last function 6.
    QByteArray ConnectionText(int port) const;

    void ShortenNextRead();
    void CorruptNextRead(int index, quint8 value);
    void SetStalled(int port, bool stalled);

    void SetPending(qint32 kinds);
    qint32 Pending() const;
    qint32 Mask() const;
    qint32 Options() const;
    // The functions of the "^e" requests other than the query, in order.
    QList<int> NotificationFunctions() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
