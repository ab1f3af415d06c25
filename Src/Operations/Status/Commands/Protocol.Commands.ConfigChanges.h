#pragma once

#include "Common.Conversions.h"
#include "Protocol.Commands.PagedReads.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDeviceSession;

// The printer's log of configuration changes, read record by record between
// two moments. A record answer is "1@rc<number>/<type>/<moment>\r
// <description>\r<previous value>\r<new value>\r"; any other answer ends the
// log.

struct TConfigChangesRead
{
    QStringList Lines;
    bool LimitReached = false;
};

namespace Protocol::Commands::ConfigChanges {

// Next-record exchanges of one read at most.
constexpr int RecordLimit = 100000;

// "0;yy;mm;dd;hh;nn;ss;yy;mm;dd;hh;nn;ss?rc".
QByteArray BuildStartRequest(TDateTime from, TDateTime to);

// "1?rc".
QByteArray BuildNextRequest();

// Five lines per record, the last one empty; "--- KONIEC ODCZYTU ---" and the
// end for an answer that is no record. Never raises.
TPagedReadResult DecodeAnswer(const QString& answer);

// The whole read on the session: the start request sent without reading its
// answer, then next-record exchanges until the end or the record limit.
// Answers are decoded with the session's input code page. The session's
// failures pass on.
TConfigChangesRead ReadConfigChanges(
    TDeviceSession& session, TDateTime from, TDateTime to, int recordLimit = RecordLimit);

} // namespace Protocol::Commands::ConfigChanges
