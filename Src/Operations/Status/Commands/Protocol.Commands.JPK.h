#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TDeviceSession;

// The documents the printer keeps in its protected memory under JPK ids,
// handed out in chunks. "210#s" answers the last JPK id; each chunk request
// "<0 first|1 next>@PMI<id>/<IDZ 0|1>/0/<type mask>/" answers
// "@PMD<status>/<type>/<size>/<position>/<JPK id>\r<IDZ>\r<data>\r".

struct TJPKDocType
{
    const char* Caption;
    int Bit;
};

// One chunk answer decoded.
struct TJPKResult
{
    QStringList Lines;
    qint64 LastJPKId = 0; // the id to request next
    bool EndOfFile = false; // the chunk ends its document (or the read)
    bool NoMoreData = false; // no further document is to be read
    bool ReadEnd = false; // the read ended normally; always NoMoreData
    int Status = -1; // as the printer sent it, -1 when it is no number
    QString Data; // the chunk's data as sent
};

namespace Protocol::Commands::JPK {

extern const std::array<TJPKDocType, 9> JPKDocTypes;

// "210#s".
QByteArray BuildRangeRequest();

// The last JPK id of the range answer, 0 without "210#X" or a number there.
qint64 DecodeRangeAnswer(const QString& answer);

QByteArray BuildChunkRequest(bool first, qint64 jpkId, bool withIDZ, int typeMask);

// Never raises. A last chunk whose JPK id is the largest 64-bit value ends
// the read, as no later id exists.
TJPKResult DecodeChunk(const QString& answer, qint64 jpkId, qint64 bound);

// The id the user typed, 1 when it is no 64-bit decimal number.
qint64 StartId(const QString& text);

// Called with the lines of each chunk as soon as it is decoded; answers true
// when the read is to stop (it may process pending events meanwhile, so a
// cancel click is seen).
using TJPKSink = std::function<bool(const QStringList& lines)>;

// The whole read: the range request, then every document of the types from
// the id on until the next id reaches the printer's last one, an error or
// end status, or the sink asks to stop. After a normal, uncancelled end the
// sink gets the end line, after an empty line when lines came before.
// Answers are taken as received (Windows-1250); no chunk or document limit.
// The session's failures pass on.
void ReadJPK(TDeviceSession& session, qint64 fromId, bool withIDZ, int typeMask, const TJPKSink& onChunk);

} // namespace Protocol::Commands::JPK
