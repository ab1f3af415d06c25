#pragma once

#include "Graphics.MonoImage.h"

#include <QImage>

#include <memory>

namespace RenderingEngine {

// How a page keeps its rows.
enum class TPageLayout
{
    // As a PNG file's image data: every row of pixels after a filter byte of
    // 0, so that the finished page is compressed where it lies.
    PngRows,
    // As a QImage keeps them, each row 32-bit aligned, so that the finished
    // page is a picture where it lies.
    Picture
};

// The page a render draws on: one-bit rows in the ink convention. Rows are
// not made white when the page is made: a record makes white the rows it
// takes, so each row is written while it is drawn on and never before.
class TPage
{
public:
    TPage() = default;
    // A page of that many rows, none of them white yet. Raises std::bad_alloc
    // when the memory cannot be had.
    TPage(int width, int rows, TPageLayout layout = TPageLayout::PngRows);

    bool IsNull() const { return !FBytes; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TPageLayout Layout() const { return FLayout; }
    // Bytes from one row to the next, a filter byte included.
    static qsizetype Stride(int width, TPageLayout layout);

    // The rows of pixels.
    Graphics::MonoImage::TRows Rows() const;
    // PngRows: the filter byte of the first row, where the image data begins.
    const uchar* Data() const { return FBytes.get(); }

    // Makes rows from to to - 1 white.
    void ClearRows(int from, int to);
    // The page holds that many rows; the first kept rows stay as they were.
    void Resize(int rows, int kept);
    // The first rows as a picture. A Picture page's picture lies in the
    // page's memory, which it keeps alive, and writing to it makes a copy
    // first; a page of PNG rows is copied into one.
    QImage Picture(int rows) const;

private:
    std::shared_ptr<uchar[]> FBytes;
    int FWidth = 0;
    int FHeight = 0;
    TPageLayout FLayout = TPageLayout::PngRows;
};

} // namespace RenderingEngine
