#include "Documents.NonFiscalPrintoutsFile.h"
#include "Documents.NonFiscalPrintoutsXml.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

// Reads any bytes as a ".dwn" file of the non-fiscal printouts view, then
// builds what the view would send and export from it: every attribute cell
// holds one of the two marks, the packets build, and the XML export parses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Documents::NonFiscalPrintoutsFile;
    using namespace Documents::NonFiscalPrintoutsGrid;
    const TPrintoutsFileContent content
        = ReadPrintoutsBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), {});
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int i = 0; i < AttributeCount; ++i) {
            const QString mark = content.Grid.Cell(FirstAttributeColumn + i, row);
            if (mark != SetMarkText() && mark != ClearMarkText())
                __builtin_trap();
        }

    TNonFiscalPrintout printout;
    printout.PrintoutId = content.PrintoutId;
    printout.HeaderId = content.HeaderId;
    printout.SystemNumber = content.SystemNumber;
    printout.Lines = GridLines(content.Grid);
    for (int codePage = 0; codePage <= 4; ++codePage)
        (void)Protocol::Commands::NonFiscalPrintouts::BuildNonFiscalPackets(printout, codePage, 40);

    QXmlStreamReader xml(Documents::NonFiscalPrintoutsXml::BuildPrintoutXml(content));
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        __builtin_trap();
    return 0;
}
