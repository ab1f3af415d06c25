#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The answer to the pending query: the mask and the options as sent, and
// whether the answer carried "^e".
struct TNotificationsAnswer
{
    bool Answered = false;
    QString Mask;
    QString Options;
};

// The printer's notifications ("^e"): the PC sets a 32-bit mask of the
// events it wants to hear of (bit n for kind n) and two options; the printer
// then signals a pending notification on the PC link with a single ENQ or
// CAN byte, and the PC asks which events are pending ("9^e//"). Numbers
// travel as signed decimals (all 32 bits set is "-1").
//
// Pure functions, shared by the notification and console views.
namespace Protocol::Commands::Notifications {

// The functions of the "^e" request.
constexpr int ResetToDefaults = 0;
constexpr int SetTemporary = 1;
constexpr int SetPermanent = 2;
constexpr int PendingQuery = 9;
constexpr int CancelPCLock = 90;
constexpr int LockPCPort = 99;

constexpr int KindCount = 32;
// Kinds the views act on.
constexpr int DataOnPP1 = 5;
constexpr int DataOnPP2 = 8;
constexpr int DataOnCON = 17;
constexpr int DataOnSBCR = 18;
constexpr int ConsoleEntered = 19;
constexpr int ConsoleLeft = 20;
// The console's four kinds, 17 to 20 (1966080).
constexpr qint32 ConsoleMask = 0x1E0000;

// Option bits: lock the PC port for 5 seconds after a receipt, after
// another printout.
constexpr qint32 LockAfterReceipt = 1;
constexpr qint32 LockAfterPrintout = 2;

// function "^e" mask "/" options "/", each a signed decimal; no CR.
QByteArray BuildNotificationsCommand(int function, qint32 mask, qint32 options);
// "9^e//"
QByteArray BuildPendingNotificationsQuery();
// The mask (up to "/" after "^e") and the options (up to the next "/"); a
// field that is not a signed 32-bit decimal number, or is missing, gives 0.
void ParseNotifications(const QByteArray& answer, qint32& mask, qint32& options);
TNotificationsAnswer ParseNotificationsAnswer(const QByteArray& answer);

} // namespace Protocol::Commands::Notifications
