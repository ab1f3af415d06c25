#pragma once

#include "Common.Exception.h"
#include "RenderingEngine.Page.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

// A record stream that cannot be rendered: no complete record, a record size
// or page width that cannot be, or a page too large to hold.
PELMAR_DECLARE_EXCEPTION(EPrintoutRenderError, Exception)

// The printer's printout records drawn top to bottom into one page bitmap the
// width of its paper: one text line, underline row, barcode, QR code or
// stored graphic per record. Every record is a 6-byte header (flags, little
// endian; the line width as a character; one reserved byte) and a payload of
// the record size.
namespace RenderingEngine {

// Bytes of a record's header.
inline constexpr int HeaderSize = 6;
// A page that grows does so in whole steps of this many rows; a stream read
// once starts with this many.
inline constexpr int GrowthRows = 1000;
// A page whose bits would take more than this is refused.
inline constexpr qint64 MaxPageBytes = qint64(256) * 1024 * 1024;

// Where the stream comes from: the first record settles the record size by
// different rules for a file and for a memory block.
enum class TStreamKind
{
    File,
    Memory
};

// The record size the first record settles. File: 82 becomes 54 for the line
// width '*'. Memory: without the size flags and for a line width other than
// '@', 82 becomes 54 for '*' and 54 becomes 82 for ','; with either flag or
// '@', 54 with 0x40 and 82 otherwise.
int SettleRecordSize(TStreamKind kind, quint32 flags, quint8 widthChar, int recordSize);
int AdjustRecordSize(quint32 flags, quint8 widthChar, int recordSize);

// Page width in pixels: 396 for 0x2000000 without 0x20000, 384 for any
// record size but 82, else the line width times 13 (0x20000) or 9.
int PageWidth(quint32 flags, quint8 widthChar, int recordSize);

// The height a page of that width and height grows to so that its first
// needed rows fit: by at least its own height, in whole steps of GrowthRows,
// so that a long printout is copied only a few times; but no higher than
// MaxPageBytes allows. Raises EPrintoutRenderError when the needed rows take
// more than MaxPageBytes.
int GrownHeight(int width, int height, qint64 needed);

// Makes the next height rows white and adds height to y; the page grows
// (GrownHeight) when y passes its end, keeping the rows above y. Raises
// EPrintoutRenderError instead of growing past MaxPageBytes.
void AdvanceLine(TPage& page, int& y, int height);

// Centres the picture right of the indent below the rows drawn so far; the
// indent stays white. A null picture takes no rows.
void PlaceImage(int indent, const QImage& image, TPage& page, int& y);

// The side marks beside rows fromY to toY: the left one at the indent, the
// right one at the right edge. The phase runs on from call to call, so that
// marked records in a row show one strip.
void DrawSideMarks(int indent, int& phase, int fromY, TPage& page, int toY);
// The same with the given marks instead of the fonts' ones.
void DrawSideMarks(int indent, int& phase, int fromY, TPage& page, int toY, const QImage& left, const QImage& right);

// The number of the graphic that a programming printout announces: 0 for the
// graphic header, else the number after "GRAFIKI WYDRUKU : ", -1 for none.
// The text holds one character per payload byte.
int ParseProgrammedGraphicIndex(const QByteArray& text);
// The number after the 0xF7 0x20 marker of a stored-graphic record, up to the
// next blank; -1 when there is none.
int ParseGraphicPrintoutNumber(const QByteArray& payload);

// Fills the picture with a stored graphic of a document and answers whether
// it did. The graphics are not available to the library: the default answers
// false for every request.
using TStoredGraphicLookup = std::function<bool(int graphicIndex, QImage& bitmap, qint64 documentNumber)>;
bool TryGetStoredGraphic(int graphicIndex, QImage& bitmap, qint64 documentNumber);
void SetStoredGraphicLookup(TStoredGraphicLookup lookup);

// Where the time of a render went, in nanoseconds, added up when a render is
// given one: for the render benchmark.
struct TRenderTimes
{
    // Reading the records, sizing the page, text lines, rules, side marks.
    qint64 Layout = 0;
    // Barcode and QR-code records: fields, symbols, pictures and placing them.
    qint64 Codes = 0;
    // Making the page, making its rows white, growing it, cutting it.
    qint64 Page = 0;
    // Encoding the PNG file.
    qint64 Png = 0;
};

// Renders the stream and returns the page cut to its last drawn row. The
// input file name (empty for memory) gives the document number for stored
// graphics. A short header or payload ends the stream quietly; a stream
// without one complete record, a settled record size below 1 or a page width
// of 0 raise EPrintoutRenderError; a number field that is not a number raises
// EConvertError. A page without rows comes back null.
// A stream that can be read twice is first measured without drawing: a page
// whose rows pass MaxPageBytes is refused before anything is drawn, and the
// page is made as high as the rows at once (only a stored graphic makes it
// grow). The QR codes the measuring pass makes are drawn from its pictures.
// The page is drawn as the picture, which keeps its memory.
QImage RenderStream(
    QIODevice& input, TStreamKind kind, int recordSize, const QString& inputFileName, TRenderTimes* times = nullptr);

// The file's page; EFOpenError when it cannot be opened.
QImage RenderRecordFile(const QString& inputFile, int recordSize);

// The memory block's page as a PNG file, compressed from the page's own rows;
// empty for a page without rows.
QByteArray RenderRecordBytes(
    const QByteArray& data, int recordSize, const QString& fileName = {}, TRenderTimes* times = nullptr);

// The page as a PNG file in memory (one-bit grey); empty for a null page. A
// picture not in the ink convention is made black and white first.
QByteArray EncodePng(const QImage& bitmap);

} // namespace RenderingEngine
