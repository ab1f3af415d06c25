// Renders any bytes as a record stream, from memory or as a file: the
// engine may refuse the stream, but never reads past it, never crashes, and
// a page it returns is as wide as a printer's paper can be; from memory it
// comes back as a PNG file.
#include "Common.Exception.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RenderingEngine.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace E = RenderingEngine;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ProtectedMemory::Viewer::Fonts::LoadFonts();
    return 0;
}

// Input: one control byte (bit 0: a file's or memory's first-record rules;
// the rest picks the caller's record size: 0 for 82, 1 for 54, else that
// value less 3), then the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 control = data[0];
    const E::TStreamKind kind = (control & 1) ? E::TStreamKind::File : E::TStreamKind::Memory;
    const int choice = control >> 1;
    const int recordSize = choice == 0 ? 82 : choice == 1 ? 54 : choice - 3;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        QImage page;
        if (kind == E::TStreamKind::Memory) {
            const QByteArray png = E::RenderRecordBytes(stream, recordSize);
            if (png.isEmpty())
                return 0;
            if (!page.loadFromData(png, "PNG"))
                __builtin_trap();
        } else {
            QBuffer input;
            input.setData(stream);
            input.open(QIODevice::ReadOnly);
            page = E::RenderStream(input, kind, recordSize, QStringLiteral("00000001_2024-01-01_00-00-00-000.PR"));
            if (input.pos() > input.size())
                __builtin_trap();
            if (page.isNull())
                return 0;
        }
        // 255 characters of 13 pixels at most.
        if (page.width() < 1 || page.width() > 255 * 13 || page.height() < 1)
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
