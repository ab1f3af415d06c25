#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The lines of one answer of a paged read, and whether it reports the end.
struct TPagedReadResult
{
    QStringList Lines;
    bool IsEnd = false;
};

using TPagedReadParser = std::function<TPagedReadResult(const QString& answer)>;

// A read of one record per answer until the printer reports the end.
struct TPagedReadSpec
{
    QByteArray StartRequest;
    QByteArray ContinueRequest;
    bool RequestHasCRC = false;
    bool ResponseHasCRC = false;
    int MaxRecords = 0; // the most answers read in one run
    TPagedReadParser Parse;
};

namespace Protocol::Commands::PagedReads {

bool TryGetPagedReadCommand(int operationId, TPagedReadSpec& spec);

// The parsers; each line is translated as it is added, and an answer without
// its marker ends the read with "--- KONIEC ODCZYTU ---".
TPagedReadResult ParseCashierRecord(const QString& answer);
TPagedReadResult ParseGoodsRecord(const QString& answer);
TPagedReadResult ParseNetworkInterfaceRecord(const QString& answer);

} // namespace Protocol::Commands::PagedReads
