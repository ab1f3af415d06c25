/*
 * Gives the renderer tests two shared helpers: a table of flag combinations and a read-only device
 * over a byte array. The table is ordered by font, so a position in it is also the font's index.
 */
#pragma once

#include "RenderingEngine.Flags.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>

namespace RendererTest {

namespace Flags = RenderingEngine::Flags;

// Flags that pick each of the 17 fonts, in the font table's order.
inline constexpr quint32 EveryFontFlags[] = {
    Flags::SmallFont,
    Flags::Indented,
    0,
    Flags::WideFamily,
    Flags::Indented | Flags::WideSize,
    Flags::WideSize,
    Flags::Indented | Flags::TallFont,
    Flags::TallFont,
    Flags::WideFamily | Flags::WideSize,
    Flags::WideFamily | Flags::TallFont,
    Flags::ThinFont | Flags::SmallFont,
    Flags::ThinFont,
    Flags::WideFamily | Flags::ThinFont,
    Flags::ThinFont | Flags::WideSize,
    Flags::ThinFont | Flags::TallFont,
    Flags::WideFamily | Flags::ThinFont | Flags::WideSize,
    Flags::WideFamily | Flags::ThinFont | Flags::TallFont,
};

// A stream that gives its bytes once, front to back, and cannot seek back.
class TSequentialStream : public QIODevice
{
public:
    explicit TSequentialStream(const QByteArray& bytes)
        : FBytes(bytes)
    {
        // Opened here, so the stream can be read as soon as it is built.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    // Hands out what is left, at most count bytes: 10 bytes read by fours come as 4, 4, 2 and then
    // 0. FAt never goes back.
    qint64 readData(char* data, qint64 count) override
    {
        const qint64 taken = qMin(count, FBytes.size() - FAt);
        if (taken > 0)
            std::memcpy(data, FBytes.constData() + FAt, size_t(taken));
        FAt += taken;
        return taken;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FBytes;
    qint64 FAt = 0;
};

} // namespace RendererTest
