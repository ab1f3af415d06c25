/*
 * Derives the colours of JSON editors and report pictures from a palette. SyncEditor is the entry
 * for editors: it judges the palette dark or light, recolours the editor, shifts the active line
 * through AdjustLuma and passes a matching colour set to ApplyJSONColors. AdjustLuma converts to
 * hue, luminance and saturation and back in integer arithmetic. TintImage works separately,
 * mapping each pixel's luminance to a blend of ink and paper. No state is kept between calls.
 */
#include "StyleSync.h"

#include "Operations.Views.JSONEditor.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>

namespace StyleSync {

namespace {

// The integer hue-luminance-saturation model: every component on a 0 to 240
// scale, RGB components 0 to 255; an achromatic colour has the hue two
// thirds round.
constexpr int HLSMax = 240;
constexpr int RGBMax = 255;
// 160 on this scale. It is only a placeholder, since HLSToRGB ignores the hue when the saturation
// is 0.
constexpr int UndefinedHue = HLSMax * 2 / 3;

struct THLS
{
    int Hue;
    int Luminance;
    int Saturation;
};

// Divisions add half the divisor first, so they round to nearest. For (0, 0, 128) the luminance is
// 30975 / 510 = 60, the saturation 240 and the hue 160 + 40 - 40 = 160; HLSToRGB turns that back
// into (0, 0, 128).
THLS RGBToHLS(int red, int green, int blue)
{
    const int high = std::max({ red, green, blue });
    const int low = std::min({ red, green, blue });
    THLS hls { UndefinedHue, ((high + low) * HLSMax + RGBMax) / (2 * RGBMax), 0 };
    if (high == low)
        return hls;
    const int spread = high - low;
    // Neither divisor can be zero here: the components differ, so their sum is above 0 and also
    // below 2 * RGBMax.
    if (hls.Luminance <= HLSMax / 2)
        hls.Saturation = (spread * HLSMax + (high + low) / 2) / (high + low);
    else
        hls.Saturation = (spread * HLSMax + (2 * RGBMax - high - low) / 2) / (2 * RGBMax - high - low);
    const int redDelta = ((high - red) * (HLSMax / 6) + spread / 2) / spread;
    const int greenDelta = ((high - green) * (HLSMax / 6) + spread / 2) / spread;
    const int blueDelta = ((high - blue) * (HLSMax / 6) + spread / 2) / spread;
    if (red == high)
        hls.Hue = blueDelta - greenDelta;
    else if (green == high)
        hls.Hue = HLSMax / 3 + redDelta - blueDelta;
    else
        hls.Hue = 2 * HLSMax / 3 + greenDelta - redDelta;
    // Reds leaning towards blue come out negative: (255, 0, 128) gives 20 - 40 = -20, which wraps
    // to 220.
    if (hls.Hue < 0)
        hls.Hue += HLSMax;
    if (hls.Hue > HLSMax)
        hls.Hue -= HLSMax;
    return hls;
}

// One channel's level as a function of hue: it climbs from low to high over 0 to 40, stays high up
// to 120, falls back by 160 and is low for the rest. The caller shifts the hue by a third either
// way, hence the wrap at both ends.
int HueToRGB(int low, int high, int hue)
{
    if (hue < 0)
        hue += HLSMax;
    if (hue > HLSMax)
        hue -= HLSMax;
    if (hue < HLSMax / 6)
        return low + ((high - low) * hue + HLSMax / 12) / (HLSMax / 6);
    if (hue < HLSMax / 2)
        return high;
    if (hue < HLSMax * 2 / 3)
        return low + ((high - low) * (HLSMax * 2 / 3 - hue) + HLSMax / 12) / (HLSMax / 6);
    return low;
}

int ToRGB(int value)
{
    return std::clamp((value * RGBMax + HLSMax / 2) / HLSMax, 0, RGBMax);
}

QColor HLSToRGB(const THLS& hls)
{
    // Greys truncate, while ToRGB rounds: luminance 225 gives 239.
    if (hls.Saturation == 0) {
        const int grey = std::clamp(hls.Luminance * RGBMax / HLSMax, 0, RGBMax);
        return QColor(grey, grey, grey);
    }
    const int high = hls.Luminance <= HLSMax / 2
        ? (hls.Luminance * (HLSMax + hls.Saturation) + HLSMax / 2) / HLSMax
        : hls.Luminance + hls.Saturation - (hls.Luminance * hls.Saturation + HLSMax / 2) / HLSMax;
    // The two levels lie symmetrically about the luminance, so the second follows from the first.
    const int low = 2 * hls.Luminance - high;
    return QColor(ToRGB(HueToRGB(low, high, hls.Hue + HLSMax / 3)), ToRGB(HueToRGB(low, high, hls.Hue)),
        ToRGB(HueToRGB(low, high, hls.Hue - HLSMax / 3)));
}

} // namespace

int Luminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return (299 * rgb.red() + 587 * rgb.green() + 114 * rgb.blue()) / 1000;
}

bool IsDarkStyle(const QPalette& palette)
{
    const int base = Luminance(palette.color(QPalette::Active, QPalette::Base));
    // Either test is enough: a base of 150 under text of 255 is dark by the first, a base of 100
    // under text of 50 by the second.
    return base < Luminance(palette.color(QPalette::Active, QPalette::Text)) || base < 128;
}

TJSONPalette LightPalette(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    return { text, QColor(255, 0, 0), QColor(0, 0, 128), text, QColor(255, 0, 0) };
}

TJSONPalette DarkPalette()
{
    return { QColor(156, 220, 254), QColor(86, 156, 214), QColor(181, 206, 168), QColor(206, 145, 120),
        QColor(212, 212, 212) };
}

QColor AdjustLuma(const QColor& color, int delta)
{
    const QColor rgb = color.toRgb();
    THLS hls = RGBToHLS(rgb.red(), rgb.green(), rgb.blue());
    hls.Luminance = std::clamp(hls.Luminance + delta, 0, HLSMax);
    return HLSToRGB(hls);
}

void ApplyJSONColors(TJSONHighlighter* highlighter, const TJSONPalette& colors, const QColor& background)
{
    if (!highlighter)
        return;
    highlighter->SetBackground(background);
    highlighter->SetForeground(TJSONHighlighter::AttributeName, colors.AttributeNames);
    highlighter->SetForeground(TJSONHighlighter::ReservedWord, colors.ReservedWords);
    highlighter->SetForeground(TJSONHighlighter::Number, colors.Numbers);
    highlighter->SetForeground(TJSONHighlighter::StringValue, colors.StringValues);
    highlighter->SetForeground(TJSONHighlighter::Symbol, colors.Symbols);
    // Runs after all the colours are set, so that text already in the document is formatted with
    // the complete set.
    highlighter->rehighlight();
}

void SyncEditor(QPlainTextEdit* editor, TJSONHighlighter* highlighter, const QPalette& palette)
{
    if (!editor)
        return;
    const QColor background = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const bool dark = IsDarkStyle(palette);
    // Starts from the editor's own palette, so roles not set below keep their colours.
    QPalette colours = editor->palette();
    // All three groups get the active colours, so the editor looks the same when it loses focus or
    // is disabled.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        colours.setColor(group, QPalette::Base, background);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(group, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    editor->setPalette(colours);
    // Plain editors have no active line colour to set. A white base has luminance 240, so a light
    // style gives 225, which is grey 239; a dark base of grey 30 goes from 28 to 48, which is grey
    // 51.
    if (auto* json = qobject_cast<TJSONEditor*>(editor))
        json->SetActiveLineColor(AdjustLuma(background, dark ? 20 : -15));
    ApplyJSONColors(highlighter, dark ? DarkPalette() : LightPalette(palette), background);
    editor->viewport()->update();
}

QImage TintImage(const QImage& picture, const QColor& paper, const QColor& ink)
{
    if (picture.isNull())
        return {};
    // Four bytes a pixel in a known layout, which the QRgb cast of the scan lines below relies on.
    QImage image(picture.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are accessed directly.
        QPainter painter(&image);
        painter.drawImage(0, 0, picture);
    }
    const QColor p = paper.toRgb();
    const QColor i = ink.toRgb();
    // One colour per luminance.
    std::array<QRgb, 256> colours {};
    // Entry 0 is the ink and entry 255 the paper. With ink 212 and paper 30, entry 100 is 212 +
    // (-18200 / 255) = 212 - 71 = 141.
    for (int l = 0; l < 256; ++l)
        colours[l] = qRgb(i.red() + (p.red() - i.red()) * l / 255, i.green() + (p.green() - i.green()) * l / 255,
            i.blue() + (p.blue() - i.blue()) * l / 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = colours[(299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000];
        }
    }
    return image;
}

} // namespace StyleSync
