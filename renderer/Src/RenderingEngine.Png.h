#pragma once

#include <QByteArray>

// PNG files of one-bit grey pictures, compressed with libdeflate.
namespace RenderingEngine::Png {

// The PNG file of a picture whose rows are already laid out as the file's
// image data: every row a filter byte of 0, then its pixels eight to a byte,
// the leftmost in the highest bit, 1 for white. The rows are compressed where
// they lie. Raises EPrintoutRenderError when they cannot be.
QByteArray Encode(const uchar* rows, int width, int height);

} // namespace RenderingEngine::Png
