#pragma once

#include "Protocol.Commands.Header.h"

#include <QImage>
#include <QString>

class TGlyphSheet;

// One line of an on-line printer's structured header drawn with the
// printer's own bitmap fonts, so the editor shows it as it will be printed.
namespace Operations::Views::HeaderRender {

// The width in dots of a line: the character count (at least 1) times the
// cell width of the profile's normal font, whatever the attributes.
int HeaderLinePixelWidth(int lineCharCount, bool wideFont);

// The sheet of the font: "FONT_26X28" (wide, bold), "FONT_13X28" (wide),
// "FONT_18X28" (bold) or "FONT_09X28".
const TGlyphSheet& SelectHeaderFont(THeaderFontAttrs font, bool wideFont);

// The name under which SelectHeaderFont's sheet is known.
QString HeaderFontName(THeaderFontAttrs font, bool wideFont);

// The text cut to count characters, or padded with blanks to count as the
// alignment puts it; empty for a count of 0 or less.
QString PadHeaderLineText(const QString& text, int count, THeaderAlign align);

// Redraws the picture as the line: 24 bits per pixel, the profile's width,
// the scaled glyph height (28, 56 or 112 dots), white, the padded text
// drawn from the left.
void RenderHeaderLine(
    QImage& bitmap, const QString& text, THeaderAlign align, THeaderFontAttrs font, int lineCharCount, bool wideFont);

} // namespace Operations::Views::HeaderRender
