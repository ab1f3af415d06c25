#pragma once

#include "Common.Conversions.h"

#include <QByteArray>

// The command that switches the printer for good into read-only mode.
namespace Protocol::Commands::EndFiscalMode {

// Mode 0: "1@a", no report. Any other mode: "2@a", the dates as
// "YYYY-MM-DD" each ended by CR, the report type and "/". An empty date
// selector (-1) goes as 1899-12-29.
QByteArray BuildEndFiscalModeCommand(int modeIdx, TDateTime fromDate, TDateTime toDate, int reportTypeIdx);

} // namespace Protocol::Commands::EndFiscalMode
