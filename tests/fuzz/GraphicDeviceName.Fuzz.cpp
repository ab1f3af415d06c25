// Feeds arbitrary version and paper answers to the model detection parsers
// and runs the filters on what they give.
#include "Protocol.Commands.GraphicDevices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Protocol::Commands::GraphicDevices;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString name;
    QString version;
    if (!ParseDeviceName(bytes, name, version) && (!name.isEmpty() || !version.isEmpty()))
        std::abort();
    QList<int> rows = FilterByVersion(FilterByKeyword(GraphicCapableRows(), name), version);
    rows = FilterByPaperWidth(PreferVersionedRows(rows, version), ParsePaperWidth(bytes));
    for (const int row : rows)
        if (Device(row).GrCount <= 0)
            std::abort();
    return 0;
}
