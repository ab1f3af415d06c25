#include "Operations.Recording.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Recording.LegacyImport.h"

#include <cstddef>
#include <cstdint>

using namespace Operations::Recording;

// Reads any bytes as an operation file, runs the form-text readers over the
// control entries as the import does, and checks that whatever was read
// writes out as a file that reads back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)LegacyImport::IsOprBytes(bytes);
    TRecordedOperations list;
    auto onControls = [](TRecordedOperation&, const TLegacyControls& controls) {
        for (const TLegacyControl& control : controls) {
            QString text;
            QStringList items;
            int number = 0;
            double real = 0;
            (void)LegacyImport::ReadDfmString(control.Props, QStringLiteral("Text"), text);
            (void)LegacyImport::ReadDfmStrings(control.Props, QStringLiteral("Lines.Strings"), items);
            (void)LegacyImport::ReadDfmInteger(control.Props, QStringLiteral("ItemIndex"), number);
            (void)LegacyImport::ReadDfmBoolean(control.Props, QStringLiteral("Checked"));
            (void)LegacyImport::ReadDfmReal(control.Props, QStringLiteral("Date"), real);
            (void)LegacyImport::ReadExtraInteger(control.Extra, QStringLiteral("RowCount"), number);
            (void)LegacyImport::ReadExtraCell(control.Extra, 1, 1, text);
        }
    };
    try {
        LegacyImport::ReadOprBytes(bytes, list, onControls);
    } catch (const EOprImportError&) {
    }
    TRecordedOperations reread;
    LegacyImport::ReadOprBytes(LegacyExport::OprBytes(list), reread, nullptr);
    if (reread.Count() != list.Count())
        __builtin_trap();
    for (int i = 0; i < list.Count(); ++i)
        if (reread[i]->Id != list[i]->Id || reread[i]->State.size() != list[i]->State.size())
            __builtin_trap();
    return 0;
}
