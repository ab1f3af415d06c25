#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// An unknown force type, or an answer of the online register without its
// marker (the message quotes the whole answer).
PELMAR_DECLARE_EXCEPTION(EKWZInvalid, Exception)

// The KWZ service commands of the online register: forcing its background
// tasks, showing or reading its program's name, version and checksum, the
// state of its e-receipt sending, and its proxy server. Pure functions; the
// view sends what a builder makes and parses what the session returns.
//
// Every text a builder carries goes out in the code page it is given, and
// the parsers decode the answer with the code page they are given.
namespace Protocol::Commands::KWZ {

// How a force type's command is made.
enum class TForceForm
{
    Fixed, // the command as it stands
    LogSending, // the command, the log kind, "/", the password and "/"
    Process // "7;", the process number and the command
};

struct TForceTask
{
    int ForceType; // the position in the view's list of force types
    const char* Command;
    TForceForm Form;
};

inline constexpr std::array<TForceTask, 9> ForceTasks = { {
    { 0, "1$DRep", TForceForm::Fixed }, // synchronise the time with the server
    { 1, "2$DRep", TForceForm::Fixed }, // download tasks
    { 2, "3$DRep", TForceForm::Fixed }, // transfer data
    { 3, "4$DRep", TForceForm::Fixed }, // deregister
    { 4, "5$DRep", TForceForm::Fixed }, // download tasks from the server
    { 5, "0$DLOG", TForceForm::LogSending }, // send logs to the server
    { 6, "1$DLOG", TForceForm::Fixed }, // send extended logs to the server
    { 7, "2$DLOG", TForceForm::Fixed }, // send full logs to the server
    { 8, "$DRep", TForceForm::Process }, // start a process
} };

// The force type that sends logs with a password.
constexpr int LogSendingForceType = 5;
// The force type that starts one of the register's processes.
constexpr int ProcessForceType = 8;

// The e-receipt queue: send the e-receipts now, mark all of them as sent,
// read the queue's state (answered with "$EPa").
inline constexpr char ForceEReceiptsRequest[] = "2?EPa";
inline constexpr char MarkEReceiptsSentRequest[] = "3?EPa";
inline constexpr char EReceiptStatusRequest[] = "1?EPa";

// The command of the force type (see ForceTasks): process is the log kind
// (0 to 3) for force type 5 and the process number (0 to 14) for force
// type 8, the password is sent with force type 5 only; both are ignored
// otherwise. Any other force type raises EKWZInvalid.
QByteArray BuildForceTaskCommand(int forceType, int process, const QString& password, int codePage);

// "1;" + seconds + "?si": the register shows its program's name, version and
// checksum on its display for that long.
QByteArray BuildShowVersionCommand(int seconds);
// "0;" + seconds + "?si": the register answers with the same data.
QByteArray BuildReadVersionCommand(int seconds);

// After "$si" the program name, version and checksum, each up to CR: six
// lines, each label followed by its value indented by two blanks. The
// labels are untranslated.
QStringList ParseVersionAndCRC(const QByteArray& answer, int codePage);

// After "$EPa" the last id, the last JPK id (each up to "/"), the last
// transaction (up to CR), the last added JPK id (up to "/") and the last
// added transaction (up to CR): ten lines as above.
QStringList ParseEReceiptStatus(const QByteArray& answer, int codePage);

// "@proxy" + address + CR + port + "/" + ("1" without time synchronisation
// through the proxy, else "0") + "/" + user + CR + password + CR.
QByteArray BuildProxySettingsCommand(const QString& address, const QString& port, bool noTimeSync, const QString& user,
    const QString& password, int codePage);

// The bytes with the password of a log-sending command ("0$DLOG") or of a
// proxy command shown as "***", found by its place (the empty one too);
// other bytes come back as they are. Each works on a payload, a frame or a
// log text alike.
QByteArray MaskForceTaskPassword(const QByteArray& data);
QByteArray MaskProxyPassword(const QByteArray& data);

} // namespace Protocol::Commands::KWZ
