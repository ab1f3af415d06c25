#include "Common.IniFile.h"
#include "Documents.GeneratorFile.h"
#include "Documents.ReceiptFile.h"

#include <cstddef>
#include <cstdint>

// Reads any bytes as a receipt generator file and writes it back: a refused
// file raises EDocumentFileError and nothing else; a read one reads back
// with the same choices (texts, and so which rows are named, may read back
// in another encoding when their Windows-1250 bytes happen to be UTF-8),
// and every numeric field it kept reads back as a number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TGeneratorDocument document = Documents::GeneratorFile::ReadGeneratorBytes(bytes, QStringLiteral("abc"));
        const QByteArray written = Documents::GeneratorFile::GeneratorFileBytes(document);
        QStringList replaced;
        const TGeneratorDocument again = Documents::GeneratorFile::ReadGeneratorBytes(written, QString(), &replaced);
        // Every number it kept is one.
        if (!replaced.isEmpty())
            __builtin_trap();
        const auto shape = [](const TGeneratorDocument& d) {
            const TGeneratorSettings& s = d.Settings;
            return QList<qsizetype> { s.Section, s.LinesOption, s.QuantitiesOption, s.FrequencyOption,
                s.DailyReportOption, s.RandomNames, s.Protocol, s.SaveToFile, s.CheckCalculation, s.ENQ, s.DLE,
                s.CashInfo, s.Pharmacy };
        };
        if (shape(again) != shape(document) || again.Items.size() < TGeneratorDocument::DefaultItemRows)
            __builtin_trap();
    } catch (const EDocumentFileError&) {
    }
    return 0;
}
