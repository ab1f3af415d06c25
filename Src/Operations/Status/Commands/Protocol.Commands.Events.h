#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TDeviceSession;

// The printer's event log, handed out one record per "12$o" request after a
// range command. A record is "40#X<number>/<type>/<size>/<data>\r"; type 0
// marks the end of the read.

// The decoded lines of one answer, and whether another record is to be
// requested.
struct TEventChunk
{
    // The answer carried "40#X" and numbers in the record's number, type
    // and size.
    bool Answered = false;
    QStringList Lines;
    bool ContinueReading = false;
    // The record's fields: type 0 ends the read, -1 is no number.
    int Number = 0;
    int Type = -1;
    int DataSize = 0;
    QString Data;
};

namespace Protocol::Commands::Events {

// Names of the event types 1 to 59 by index type - 1; an empty name is a
// type without one.
extern const std::array<const char*, 59> RecordTypeNames;

// "10$o<yyyy-mm-dd>\r<yyyy-mm-dd>\r" of the two dates.
QByteArray BuildDateRangeCommand(TDateTime from, TDateTime to);

// "11$o<from>/<to>/", the numbers as typed, in the printer's code page.
QByteArray BuildNumberRangeCommand(const QString& from, const QString& to, int codePage);

// "12$o".
QByteArray BuildNextRecordRequest();

// The type's name (untranslated), empty for a type without one.
QString RecordTypeName(int type);

// Never raises; the lines are translated.
TEventChunk DecodeEventRecord(const QString& answer);

// Called with the lines of each record as soon as it is decoded; answers
// true when the read is to stop (it may process pending events meanwhile,
// so a cancel click is seen).
using TEventSink = std::function<bool(const QStringList& lines)>;

// The whole read: the range command sent checked, then next-record
// exchanges until the end record, a record of a type without a name, or the
// sink asks to stop. Answers are taken as received (Windows-1250). There is
// no record limit. The session's failures pass on.
void ReadEvents(TDeviceSession& session, const QByteArray& rangeCommand, const TEventSink& onRecord);

} // namespace Protocol::Commands::Events
