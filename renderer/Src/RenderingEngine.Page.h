#pragma once

#include "Graphics.MonoImage.h"

#include <QImage>

#include <memory>

namespace RenderingEngine {

// The page a render draws on: one-bit rows in the ink convention, laid out
// as a PNG file's image data (every row of pixels after a filter byte of 0),
// so that the finished page is compressed where it lies. Rows are not made
// white when the page is made: a record makes white the rows it takes, so
// each row is written while it is drawn on and never before.
class TPage
{
public:
    TPage() = default;
    // A page of that many rows, none of them white yet. Raises std::bad_alloc
    // when the memory cannot be had.
    TPage(int width, int rows);

    bool IsNull() const { return !FBytes; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Bytes of one row, its filter byte included.
    static qsizetype Stride(int width) { return 1 + (qsizetype(width) + 7) / 8; }

    // The rows of pixels, each after its filter byte.
    Graphics::MonoImage::TRows Rows() const;
    // The filter byte of the first row, where the PNG image data begins.
    const uchar* Data() const { return FBytes.get(); }

    // Makes rows from to to - 1 white.
    void ClearRows(int from, int to);
    // The page holds that many rows; the first kept rows stay as they were.
    void Resize(int rows, int kept);
    // The first rows as a picture over the page's memory, which it keeps
    // alive; writing to the picture makes a copy first.
    QImage Picture(int rows) const;

private:
    std::shared_ptr<uchar[]> FBytes;
    int FWidth = 0;
    int FHeight = 0;
};

} // namespace RenderingEngine
