/*
 * Checks how the JSON editor gets its colours from a palette: the choice between dark and light,
 * the shift in lightness, the tinting of pictures and the formats of the highlighter. The colour
 * functions are tested alone on hand-worked values. SyncEditor is then run on a real TJSONEditor,
 * and its effect is read back from the editor's palette, the highlighter's formats and finally the
 * laid-out text. EditBox supplies the palettes, so the expected colours are fixed numbers.
 */
#include "StyleSync.h"

#include "Operations.Views.JSONEditor.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QPalette>

namespace {

// Sets the roles without naming a colour group, which makes the active, inactive and disabled
// colours alike. The highlighted text is one step off pure white, so a check for it cannot be met
// by plain white.
QPalette EditBox(const QColor& base, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 254));
    return palette;
}

TEST(StyleSync, LuminanceAndDarkness)
{
    EXPECT_EQ(StyleSync::Luminance(Qt::white), 255);
    // Red weighs 0.299 in the usual luma formula: 0.299 * 255 = 76.2, kept as 76.
    EXPECT_EQ(StyleSync::Luminance(QColor(255, 0, 0)), 76);
    EXPECT_EQ(StyleSync::Luminance(Qt::black), 0);
    // A base of 30 is dark on both counts, below 128 and darker than its text; white under black
    // text is dark on neither. The two cases after these meet one count each.
    EXPECT_TRUE(StyleSync::IsDarkStyle(EditBox(QColor(30, 30, 30), QColor(220, 220, 220))));
    EXPECT_FALSE(StyleSync::IsDarkStyle(EditBox(Qt::white, Qt::black)));
    // Darker than its text, though not below 128.
    EXPECT_TRUE(StyleSync::IsDarkStyle(EditBox(QColor(140, 140, 140), QColor(250, 250, 250))));
    // Below 128, though lighter than its text.
    EXPECT_TRUE(StyleSync::IsDarkStyle(EditBox(QColor(100, 100, 100), Qt::black)));
}

TEST(StyleSync, LumaMovesOnTheScaleOf240)
{
    // White is 240 on this scale: 240 - 15 = 225, and 225 * 255 / 240 gives 239. Grey 30 is 28
    // there, plus 20 makes 48, which is 51 again in RGB. Hue and saturation stay, so pure red gets
    // lighter by gaining equal green and blue.
    const struct
    {
        QColor Color;
        int Delta;
        QColor Expected;
    } cases[] = {
        { Qt::white, -15, QColor(239, 239, 239) },
        { QColor(30, 30, 30), 20, QColor(51, 51, 51) },
        { Qt::black, -15, Qt::black }, // clamped at 0
        { Qt::white, 20, Qt::white }, // and at 240
        { QColor(255, 0, 0), 0, QColor(255, 0, 0) },
        { QColor(255, 0, 0), 20, QColor(255, 43, 43) },
        { QColor(0, 0, 128), 20, QColor(0, 0, 170) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleSync::AdjustLuma(c.Color, c.Delta), c.Expected)
            << c.Color.name().toStdString() << " " << c.Delta;
}

TEST(StyleSync, TintMapsWhiteToPaperAndBlackToInk)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(0, 0, 0));
    picture.setPixel(2, 0, qRgb(128, 128, 128));
    const QImage tinted = StyleSync::TintImage(picture, QColor(30, 30, 30), QColor(220, 220, 220));
    EXPECT_EQ(tinted.pixel(0, 0), qRgb(30, 30, 30));
    EXPECT_EQ(tinted.pixel(1, 0), qRgb(220, 220, 220));
    // 220 + (30 - 220) * 128 / 255 = 220 - 95.37..., truncated toward zero.
    EXPECT_EQ(tinted.pixel(2, 0), qRgb(125, 125, 125));
    // White paper and black ink leave the picture as it was.
    EXPECT_EQ(StyleSync::TintImage(picture, Qt::white, Qt::black), picture);
    // A null picture comes back null instead of failing.
    EXPECT_TRUE(StyleSync::TintImage(QImage(), Qt::white, Qt::black).isNull());
}

TEST(StyleSync, TransparencyBecomesPaper)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    // The clear pixel holds black under its zero alpha. Were the alpha ignored, it would come out
    // as ink, like the opaque black one beside it.
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 255));
    const QImage tinted = StyleSync::TintImage(picture, QColor(10, 20, 30), QColor(200, 210, 220));
    EXPECT_EQ(tinted.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(tinted.pixel(1, 0), qRgb(200, 210, 220));
}

TEST(StyleSync, TheEditorTakesTheStylesColours)
{
    TJSONEditor editor;
    TJSONHighlighter* highlighter = editor.Highlighter();
    StyleSync::SyncEditor(&editor, highlighter, EditBox(QColor(30, 30, 30), QColor(220, 220, 220)));
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor(30, 30, 30));
    EXPECT_EQ(editor.palette().color(QPalette::Text), QColor(220, 220, 220));
    EXPECT_EQ(editor.palette().color(QPalette::Highlight), QColor(0, 120, 215));
    EXPECT_EQ(editor.palette().color(QPalette::HighlightedText), QColor(255, 255, 254));
    EXPECT_EQ(editor.ActiveLineColor(), StyleSync::AdjustLuma(QColor(30, 30, 30), 20));
    const StyleSync::TJSONPalette dark = StyleSync::DarkPalette();
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::AttributeName).foreground().color(), dark.AttributeNames);
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::Symbol).foreground().color(), QColor(212, 212, 212));
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::Space).background().color(), QColor(30, 30, 30));

    // The same editor is switched from dark to light, so colours left over from the first call
    // would show up here.
    StyleSync::SyncEditor(&editor, highlighter, EditBox(Qt::white, Qt::black));
    EXPECT_EQ(editor.ActiveLineColor(), QColor(239, 239, 239));
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::AttributeName).foreground().color(), QColor(Qt::black));
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::ReservedWord).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(highlighter->Format(TJSONHighlighter::Number).foreground().color(), QColor(0, 0, 128));
    EXPECT_TRUE(highlighter->Format(TJSONHighlighter::Number).font().bold());
    EXPECT_FALSE(highlighter->Format(TJSONHighlighter::AttributeName).font().bold());

    // Nothing happens without an editor or a highlighter.
    StyleSync::SyncEditor(nullptr, highlighter, EditBox(Qt::black, Qt::white));
    StyleSync::ApplyJSONColors(nullptr, dark, Qt::black);
}

TEST(StyleSync, TheHighlighterTellsNamesFromValues)
{
    TJSONEditor editor;
    StyleSync::SyncEditor(&editor, editor.Highlighter(), EditBox(Qt::white, Qt::black));
    editor.setPlainText(QStringLiteral("{\n  \"name\": \"value\",\n  \"n\": -2.10, \"t\": true\n}"));
    // Finds the colour at a zero-based line and column. The highlighter puts its formats in the
    // block's layout, not in the document's character formats, so they are looked up there.
    const auto formatAt = [&editor](int line, int column) {
        const QTextBlock block = editor.document()->findBlockByLineNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length)
                return range.format.foreground().color();
        // An invalid colour is not equal to black, so a column without a format cannot pass as
        // black text.
        return QColor();
    };
    EXPECT_EQ(formatAt(1, 3), QColor(Qt::black)); // "name"
    EXPECT_EQ(formatAt(1, 12), QColor(Qt::black)); // "value"
    EXPECT_EQ(formatAt(1, 8), QColor(255, 0, 0)); // ":"
    // Column 7 holds the minus and column 8 the digit 2.
    EXPECT_EQ(formatAt(2, 8), QColor(0, 0, 128)); // -2.10
    EXPECT_EQ(formatAt(2, 21), QColor(255, 0, 0)); // true
}

} // namespace
