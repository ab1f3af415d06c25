#pragma once

#include "Runner.Types.h"

#include <QString>

#include <span>

// One row of the test catalogue. A caption "=" is the method's name; a
// time-out of 0 uses the run's default.
struct TCatalogueRow
{
    const char* Group;
    const char* Method;
    const char* Caption;
    TTestFlags Flags;
    TCapability Needs;
    qint32 Timeout;
};

namespace Runner::Catalogue {

// The 252 rows in the order every run walks them.
std::span<const TCatalogueRow> Rows();

// The row as the runner registers it.
TTestDef Definition(const TCatalogueRow& row);

} // namespace Runner::Catalogue
