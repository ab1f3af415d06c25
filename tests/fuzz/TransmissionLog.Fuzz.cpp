// Feeds arbitrary bytes to the transmission log's readers: a "?m" answer and
// its time stamp, and a ".log" document. An answer adds at most one entry,
// its data half its hexadecimal text; a section gives no more entries than
// it has keys, and a saved log reads back as it was.
#include "Common.IniFile.h"
#include "Protocol.Commands.TransmissionLog.h"
#include "Protocol.Commands.TransmissionLogFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::TransmissionLog;
using namespace Protocol::Commands::TransmissionLogFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString answer = QString::fromLatin1(bytes);

    const TTransmissionLogEntry entry = ParseLogEntry(answer);
    if (entry.IsData != (entry.TotalSize > 0) || (entry.DataSize <= 0 && !entry.HexData.isEmpty()))
        std::abort();
    QList<TLogEntry> log { TLogEntry {} };
    AddAnswerToLog(log, entry);
    if (log.size() > 2 || HexToData(entry.HexData).size() != entry.HexData.size() / 2)
        std::abort();
    (void)FormatLog(log);
    (void)ReplayGapMs(log, 1);
    (void)AwaitedTerminator(bytes);
    const TDateTime time = ParseLogTime(answer);
    if (time != 0 && ParseLogTime(FormatLogTime(time)) != time)
        std::abort();

    TIniFile file;
    file.SetBytes(bytes);
    for (const QString& section : file.ReadSections()) {
        const QList<TLogEntry> loaded = LoadLog(file, section);
        if (loaded.size() > file.ReadSection(section).size())
            std::abort();
        if (loaded.isEmpty())
            continue;
        TIniFile saved;
        SaveLog(saved, loaded);
        if (LoadLog(saved, LogSectionName(loaded)) != loaded)
            std::abort();
    }
    return 0;
}
