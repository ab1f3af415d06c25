/*
 * Turns the application palette into colours for a source viewer and its highlighter.
 * ApplyStyleToSynEdit reads the palette afresh, has SourceColours derive a light or dark scheme
 * from it, and then pushes the result into the widgets. No state is kept here, so a palette change
 * shows only after another call.
 */
#include "Demo.Styles.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

namespace Demo::Styles {

namespace {

// Top of the lightness scale that deltas are given in; QColor's own runs to 255.
constexpr int LightnessMax = 240;

} // namespace

int Luma(const QColor& colour)
{
    // The channel getters are read from an RGB copy, as the colour may be held in another model.
    // The weights add up to 1000, so the result stays within 0 to 255.
    const QColor rgb = colour.toRgb();
    return (rgb.red() * 299 + rgb.green() * 587 + rgb.blue() * 114) / 1000;
}

// White moved by -15 goes from 255 to 240 on the scale, then to 225, and back to 239. Greys keep
// hue -1, which fromHsl accepts.
QColor ShiftLightness(const QColor& colour, int delta)
{
    const QColor hsl = colour.toHsl();
    const int lightness = qRound(hsl.lightness() * double(LightnessMax) / 255.0);
    const int shifted = std::clamp(lightness + delta, 0, LightnessMax);
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), qRound(shifted * 255.0 / LightnessMax)).toRgb();
}

TSourceColours SourceColours(const TStyleColours& style)
{
    TSourceColours result;
    // Either test is enough: text of luma 0 on a background of luma 100 still counts as dark.
    result.Dark = Luma(style.EditText) > Luma(style.Edit) || Luma(style.Edit) < 128;
    TSourceViewerColours& viewer = result.Viewer;
    viewer.Background = style.Edit;
    viewer.Text = style.EditText;
    viewer.SelectionBackground = style.Highlight;
    viewer.SelectionText = style.HighlightText;
    viewer.ActiveLine = ShiftLightness(style.Edit, result.Dark ? 20 : -15);
    viewer.GutterBackground = style.Panel;
    viewer.GutterText = style.PanelText;
    viewer.GutterBorder = style.Splitter;
    for (const THighlighterPaletteRow& row : HighlighterPalette) {
        // The table's QRgb values have no alpha bits; fromRgb ignores alpha and gives opaque
        // colours.
        if (result.Dark)
            result.Foreground[row.Attribute] = QColor::fromRgb(row.Dark);
        else
            result.Foreground[row.Attribute] = row.LightIsWindowText ? style.WindowText : QColor::fromRgb(row.Light);
    }
    return result;
}

TStyleColours ActiveStyleColours()
{
    // The Active group is used throughout, so the colours do not depend on which window has the
    // focus.
    const QPalette palette = QApplication::palette();
    TStyleColours style;
    style.Edit = palette.color(QPalette::Active, QPalette::Base);
    style.EditText = palette.color(QPalette::Active, QPalette::Text);
    style.Highlight = palette.color(QPalette::Active, QPalette::Highlight);
    style.HighlightText = palette.color(QPalette::Active, QPalette::HighlightedText);
    style.Panel = palette.color(QPalette::Active, QPalette::Window);
    style.PanelText = palette.color(QPalette::Active, QPalette::WindowText);
    style.Splitter = palette.color(QPalette::Active, QPalette::Mid);
    style.WindowText = palette.color(QPalette::Active, QPalette::Text);
    return style;
}

void ApplyStyleToSynEdit(TSourceViewer* viewer, TSourceHighlighter* highlighter)
{
    if (!viewer)
        return;
    const TSourceColours colours = SourceColours(ActiveStyleColours());
    viewer->SetColours(colours.Viewer);
    if (highlighter) {
        for (int attribute = 0; attribute < HighlighterAttributeCount; ++attribute)
            highlighter->SetAttributeColours(
                THighlighterAttribute(attribute), colours.Foreground[attribute], colours.Viewer.Background);
        // New formats do not reach text already coloured until it is highlighted again.
        highlighter->rehighlight();
    }
    viewer->viewport()->update();
}

} // namespace Demo::Styles
