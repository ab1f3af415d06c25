#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace Protocol::Commands::ExtendedStatus {

struct TStatusFlagRow
{
    int Bit;
    const char* Description;
};

// The flags the extended-status description lists, in display order.
extern const std::array<TStatusFlagRow, 18> StatusFlagRows;

// The "@s" answer as display lines: the three numbers, then one
// "<description>: TAK/NIE" line per flag; "Brak odpowiedzi z urządzenia."
// without the marker. Lines are translated.
QStringList DescribeExtendedStatus(const QString& answer);

} // namespace Protocol::Commands::ExtendedStatus
