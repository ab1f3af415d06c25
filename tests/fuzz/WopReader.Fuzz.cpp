#include "Operations.Recording.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Recording.LegacyImport.h"

#include <cstddef>
#include <cstdint>

// Reads any bytes as a ".wop" list; what was read must write out as an
// operation file that reads back with the same operations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TRecordedOperations list;
    try {
        list.LoadFromWopBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EWopImportError&) {
    }
    TRecordedOperations reread;
    Operations::Recording::LegacyImport::ReadOprBytes(
        Operations::Recording::LegacyExport::OprBytes(list), reread, nullptr);
    if (reread.Count() != list.Count())
        __builtin_trap();
    return 0;
}
