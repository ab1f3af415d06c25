#pragma once

#include "Protocol.Status.h"

#include <QStringList>

#include <array>

// The single-byte statuses DLE and ENQ as display lines: a header, then one
// indented "<flag>: TAK/NIE" line per flag. Lines are translated.
namespace Protocol::Commands::StatusBytes {

template <typename TStatus> struct TFlagRow
{
    const char* Label;
    bool TStatus::*Flag;
};

extern const char* const DleHeader;
extern const std::array<TFlagRow<TDleStatus>, 3> DleFlagRows;
extern const char* const EnqHeader;
extern const std::array<TFlagRow<TEnqStatus>, 4> EnqFlagRows;

QStringList DescribeDleStatus(const TDleStatus& status);
QStringList DescribeEnqStatus(const TEnqStatus& status);

} // namespace Protocol::Commands::StatusBytes
