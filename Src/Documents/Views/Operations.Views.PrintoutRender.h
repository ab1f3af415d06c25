#pragma once

#include "Documents.PrintoutLines.h"
#include "Graphics.GlyphSheet.h"
#include "Protocol.Commands.PrinterSettings.h"

#include <QImage>
#include <QString>

#include <functional>

// The printer's code and font parameters with its printable width in dots.
struct TPrintoutCodeParams
{
    TCodePrintParams Codes = Protocol::Commands::PrinterSettings::DefaultCodePrintParams();
    int DotsPerLine = 576;
};

// A device graphic already scaled to preview pixels (null when none) and the
// text appended to its caption.
struct TPrintoutGraphicInfo
{
    QImage Bitmap;
    QString Note;
};

using TPrintoutGraphicLookup = std::function<TPrintoutGraphicInfo(int index)>;

// Draws one free-form printout line as the printer prints it, in the
// printer's bitmap fonts, and measures it. Pixels are preview pixels at
// zoom 1.
namespace Operations::Views::PrintoutRender {

// The name under which the program carries the sheet of a printer font
// ("PF_09X28" is the generated "Font09x28_0"); empty for an unknown name.
QString SheetResource(const QString& fontName);

// The sheet of a printer font by its name ("PF_THIN_18X42"), loaded once
// and kept; EFontResourceInvalid when the program carries none.
const TGlyphSheet& SheetByName(const QString& fontName);
// The underline tile "PF_UNDERLINE", ink on white.
const QImage& UnderlineTile();

// The sheet for the attributes: Small, then Bold, then Large, else plain;
// the thin twin with Font2.
const TGlyphSheet& GlyphSheet(const TNonFiscalLineAttrs& attrs, bool wide);

int PaperWidthPixels(int lineCharCount, bool wide);
int CharsPerLine(const TNonFiscalLineAttrs& attrs, int lineCharCount, bool wide);

// Captions are cut into rows of the Small face; a text whose length is an
// exact multiple of a row gets one more, empty row.
int CaptionCharsPerRow(int lineCharCount, bool wide);
int CaptionRows(const QString& text, int lineCharCount, bool wide);
int CaptionHeight(const QString& text, int lineCharCount, bool wide);

// "GRAFIKA " + index + note for a graphic line, else the line's text.
QString CaptionText(const TPrintoutLine& line, const QString& note);

// Modules across the symbol with a quiet zone of 2, or 0 when no symbol of
// version 9 or less holds the text.
int QRModuleCount(const QString& text, int errorLevel, int version);
bool QRLayout(const QString& text, const TPrintoutCodeParams& params, int paperWidth, int& modules, int& modulePixels);
bool QRFits(const QString& text, const TPrintoutCodeParams& params);

// A graphic's size on paper: narrowed to the paper, aspect kept.
QSize FittedGraphicSize(const QSize& size, int paperWidth);

int LineHeight(const TPrintoutLine& line, int lineCharCount, bool wide, const QImage& graphic, const QString& note,
    const TPrintoutCodeParams& params);

// Replaces the bitmap with the picture of the line (RGB888); a caret column
// below 0 draws no caret.
void DrawLine(QImage& bitmap, const TPrintoutLine& line, int lineCharCount, bool wide, int caretColumn,
    const QImage& graphic, const QString& note, const TPrintoutCodeParams& params);

// The caret column for a point relative to the line's top left corner.
int ColumnAtPoint(
    const TPrintoutLine& line, int x, int y, int lineCharCount, bool wide, const TPrintoutCodeParams& params);

} // namespace Operations::Views::PrintoutRender
