#pragma once

#include "Demo.SourceView.h"

#include <QColor>

#include <array>

// The source viewers' colours from the active visual style, which the
// styles themselves do not reach.
namespace Demo::Styles {

// What a style gives: its edit box colour and text, selection colours, panel
// colour and text, splitter colour, and the system window-text colour.
struct TStyleColours
{
    QColor Edit;
    QColor EditText;
    QColor Highlight;
    QColor HighlightText;
    QColor Panel;
    QColor PanelText;
    QColor Splitter;
    QColor WindowText;
};

// The colours of one viewer and its highlighter's attributes.
struct TSourceColours
{
    bool Dark = false;
    TSourceViewerColours Viewer;
    std::array<QColor, HighlighterAttributeCount> Foreground;
};

// One row of the highlighter palettes, in attribute order.
struct THighlighterPaletteRow
{
    THighlighterAttribute Attribute;
    QRgb Light;
    bool LightIsWindowText;
    QRgb Dark;
};

inline constexpr std::array<THighlighterPaletteRow, 11> HighlighterPalette = { {
    { haComment, 0x008080, false, 0x669955 },
    { haDirective, 0x800080, false, 0xCE9DC2 },
    { haIdentifier, 0, true, 0xDCDCDC },
    { haReservedWord, 0x000080, false, 0x569CD6 },
    { haNumber, 0x008000, false, 0xB5CEA8 },
    { haFloat, 0x008000, false, 0xB5CEA8 },
    { haHexNumber, 0x008000, false, 0xB5CEA8 },
    { haString, 0x0000FF, false, 0xCE9178 },
    { haCharacter, 0x0000FF, false, 0xCE9178 },
    { haSymbol, 0, true, 0xDCDCDC },
    { haAssembler, 0x800000, false, 0xCCA08C },
} };

// (R × 299 + G × 587 + B × 114) div 1000.
int Luma(const QColor& colour);

// The colour with its HLS lightness moved by delta on the 0 to 240 scale.
QColor ShiftLightness(const QColor& colour, int delta);

// Dark when the text is brighter than the background or the background's
// luma is below 128; the active line is the background 20 lighter (dark) or
// 15 darker (light).
TSourceColours SourceColours(const TStyleColours& style);

// The colours of the application's active style.
TStyleColours ActiveStyleColours();

// Recolours the viewer and its highlighter from the active style; nothing
// without a viewer.
void ApplyStyleToSynEdit(TSourceViewer* viewer, TSourceHighlighter* highlighter);

} // namespace Demo::Styles
