#pragma once

#include <QColor>
#include <QImage>

class QPalette;
class QPlainTextEdit;
class TJSONHighlighter;

// The views that show report data follow the active visual style: a JSON
// editor takes the palette's edit-box colours and a light or dark JSON
// palette, and a black-on-white report picture is recoloured so that paper
// takes the editor's background and ink its text colour.
namespace StyleSync {

// The five colours of the JSON highlighter.
struct TJSONPalette
{
    QColor AttributeNames;
    QColor ReservedWords;
    QColor Numbers;
    QColor StringValues;
    QColor Symbols;
};

// (299 R + 587 G + 114 B) div 1000, 0 to 255.
int Luminance(const QColor& color);

// The palette's edit box (Base) is darker than its text, or darker than 128.
bool IsDarkStyle(const QPalette& palette);

// Attribute names and string values in the palette's window-text colour.
TJSONPalette LightPalette(const QPalette& palette);
TJSONPalette DarkPalette();

// The colour with its luminance moved by delta on the 0 to 240 scale of the
// integer hue-luminance-saturation model (clamped to the scale).
QColor AdjustLuma(const QColor& color, int delta);

// Every attribute gets the background; the palette's five their
// foregrounds. Nothing without a highlighter.
void ApplyJSONColors(TJSONHighlighter* highlighter, const TJSONPalette& colors, const QColor& background);

// Colours the editor and its highlighter from the palette: background and
// text of the edit box, the selection in the highlight colours, the active
// line 20 lighter on a dark style and 15 darker on a light one.
void SyncEditor(QPlainTextEdit* editor, TJSONHighlighter* highlighter, const QPalette& palette);

// The picture drawn on white (so transparency becomes paper), every pixel of
// luminance L becoming ink + (paper - ink) * L / 255 per channel, truncated
// toward zero. A null picture gives a null image, and so does one whose
// copy (four bytes a pixel) memory cannot hold.
QImage TintImage(const QImage& picture, const QColor& paper, const QColor& ink);

} // namespace StyleSync
