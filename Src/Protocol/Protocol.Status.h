#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The printer's answers to the single-byte status queries.

// The ENQ answer; valid only for 0x60..0x6F.
struct TEnqStatus
{
    bool PrinterIsFiscal = false; // bit 3
    bool LastCommandOK = false; // bit 2
    bool ReceiptIsOpen = false; // bit 1
    bool LastReceiptOK = false; // bit 0

    static bool TryDecode(quint8 statusByte, TEnqStatus& status);
};

// The DLE answer; valid only for 0x70..0x77.
struct TDleStatus
{
    bool OnLine = false; // bit 2
    bool OutOfPaper = false; // bit 1
    bool DeviceError = false; // bit 0

    static bool TryDecode(quint8 statusByte, TDleStatus& status);
};

// The "@s" answer to SUB: "@s<error>;<printout>;<receipt>;<hex flags>".
struct TExtendedStatus
{
    qint32 ErrorCode = 0;
    qint32 LastPrintoutNumber = 0;
    qint32 LastReceiptNumber = 0;
    quint64 Flags = 0;
};

// Which status query the session uses while it waits for a busy printer.
enum TAvailabilityProbe
{
    apDLE, // DLE, one status byte
    apDLE2 // SUB, the "@s" frame
};

namespace Protocol::Status {

// The printer cannot take commands.
constexpr quint64 BusyFlag = 0x80;
// A periodic report is being generated.
constexpr quint64 ReportGenerationFlag = 0x20000;

// False without "@s" or with fewer than three fields; numbers that do not
// read take 0.
bool TryParseExtendedStatus(const QByteArray& answer, TExtendedStatus& status);

// The busy reasons among the flags, joined with ", "; empty when none.
QString BusyText(const TExtendedStatus& status);

} // namespace Protocol::Status
