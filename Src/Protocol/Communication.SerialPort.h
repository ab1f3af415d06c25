#pragma once

#include "Common.Exception.h"
#include "Communication.Config.Utils.h"

#include <QByteArray>
#include <QString>

// A serial port operation failed (missing or busy port, settings refused,
// write time-out, read error, device gone).
PELMAR_DECLARE_EXCEPTION(ESerialPortError, Exception)

// The serial layer of the links: a POSIX terminal device in raw mode, so a
// communication thread can wait on it and its send buffer at once with
// poll(). Names are those the system lists ("ttyUSB0", meaning
// "/dev/ttyUSB0") or full paths; "COM1" and the like name no device here.
class TSerialPort
{
public:
    struct TSettings
    {
        int BaudRate = 57600;
        int DataBits = 8;
        Communication::Config::Utils::TStopBits StopBits = Communication::Config::Utils::TStopBits::One;
        Communication::Config::Utils::TParity Parity = Communication::Config::Utils::TParity::None;
        Communication::Config::Utils::TFlowControl FlowControl = Communication::Config::Utils::TFlowControl::None;
    };

    TSerialPort() = default;
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // The device file of a port name.
    static QString DevicePath(const QString& name);

    // Opens the device for this program alone; raises ESerialPortError when
    // it is missing or in use.
    void Open(const QString& name);

    // Raw mode with the given line settings; raises ESerialPortError when
    // the driver refuses them. Hardware flow control also switches DTR and
    // RTS on; software flow control uses XON 0x11 and XOFF 0x13.
    void Configure(const TSettings& settings);

    // Errors while closing are ignored.
    void Close();

    bool IsOpen() const { return FDescriptor >= 0; }
    int Descriptor() const { return FDescriptor; }

    // Writes every byte within timeoutMs in all; a write cut short by the
    // time-out raises ESerialPortError naming how much went out.
    void Write(const QByteArray& data, int timeoutMs);

    // Takes every byte the port holds now, without waiting; false when there
    // is none. Raises ESerialPortError on a read error or a hang-up.
    bool Read(QByteArray& data);

private:
    int FDescriptor = -1;
    QString FName;
};
