/*
 * Checks how one header line of text becomes an image: the padding to a character count, the image
 * size per font attribute and profile, the choice of glyph sheet and the pixels drawn. Pixel
 * checks go through IsBlack, and rendering an empty inverse line turns the cells into a black run
 * whose length gives the number of cells. Glyph pixels are compared with the sheet that
 * SelectHeaderFont returns, so the tests need no stored picture.
 */
#include "Operations.Views.HeaderRender.h"

#include "Graphics.GlyphSheet.h"

#include <gtest/gtest.h>

using namespace Operations::Views::HeaderRender;

namespace {

bool IsBlack(const QImage& image, int x, int y)
{
    // Anything below mid grey counts as black, so 127 is black and 128 is white; x and y must lie
    // inside the image.
    return qGray(image.pixel(x, y)) < 128;
}

// The first column of the top row, from the left, that is white; the width
// when there is none.
int FirstWhiteColumn(const QImage& image)
{
    // Scans row 0 only, which is enough for blank inverse cells because they are black from the
    // top: 64 cells of 9 dots give 576.
    for (int x = 0; x < image.width(); ++x)
        if (!IsBlack(image, x, 0))
            return x;
    return image.width();
}

TEST(HeaderRender, PadsAndCutsByAlignment)
{
    const struct
    {
        int Length;
        int Count;
        THeaderAlign Align;
        int Before;
        int After;
    } cases[] = {
        { 10, 64, haCenter, 27, 27 },
        { 11, 64, haCenter, 26, 27 },
        { 10, 64, haRight, 54, 0 },
        { 10, 64, haLeft, 0, 54 },
        { 40, 32, haCenter, 0, 0 }, // cut to the first 32
        { 32, 32, haRight, 0, 0 },
    };
    for (const auto& c : cases) {
        // The expected text is rebuilt from the row: 11 in 64 leaves 53 spaces, 26 before and 27
        // after, so the odd one goes behind the text.
        const QString text(c.Length, u'A');
        const QString padded = PadHeaderLineText(text, c.Count, c.Align);
        ASSERT_EQ(padded.size(), c.Count) << c.Length << " in " << c.Count;
        EXPECT_EQ(padded, QString(c.Before, u' ') + text.left(c.Count - c.Before - c.After) + QString(c.After, u' '))
            << c.Length << " in " << c.Count << " align " << c.Align;
    }
    EXPECT_EQ(PadHeaderLineText(QStringLiteral("ABC"), 0, haLeft), QString());
    EXPECT_EQ(PadHeaderLineText(QStringLiteral("ABC"), -3, haCenter), QString());
}

TEST(HeaderRender, SizeAndCharactersPerAttributeAndProfile)
{
    // An inverse line is black over every character cell, padding included,
    // so the black run shows how many characters fit; the leftover dots stay white.
    const struct
    {
        int CharCount;
        bool Wide;
        THeaderFontAttrs Font;
        int Width;
        int Height;
        // Cells that fit, rounded down: 42 characters make 378 dots, a fourfold cell takes 36, so
        // 10 cells fill 360 and 18 dots are left over. A count of 0 is drawn as one character.
        // With both height attributes set the larger factor counts alone: 4 * 28 = 112.
        int Characters;
        int GlyphWidth;
        const char* FontName;
    } cases[] = {
        { 64, false, {}, 576, 28, 64, 9, "FONT_09X28" },
        { 64, false, hfaBold, 576, 28, 32, 18, "FONT_18X28" },
        { 64, false, hfa2xWidth, 576, 28, 32, 18, "FONT_09X28" },
        { 64, false, hfaBold | hfa2xWidth, 576, 28, 16, 36, "FONT_18X28" },
        { 64, false, hfa2xHeight, 576, 56, 64, 9, "FONT_09X28" },
        { 64, false, hfa4xHeight | hfa2xHeight, 576, 112, 64, 9, "FONT_09X28" },
        { 64, false, hfa4xWidth | hfa2xWidth, 576, 28, 16, 36, "FONT_09X28" },
        { 44, true, {}, 572, 28, 44, 13, "FONT_13X28" },
        { 44, true, hfaBold, 572, 28, 22, 26, "FONT_26X28" },
        { 44, false, {}, 396, 28, 44, 9, "FONT_09X28" },
        { 42, false, hfa4xWidth, 378, 28, 10, 36, "FONT_09X28" },
        { 0, false, {}, 9, 28, 1, 9, "FONT_09X28" },
    };
    for (const auto& c : cases) {
        QImage image;
        RenderHeaderLine(image, QString(), haLeft, c.Font | hfaInverse, c.CharCount, c.Wide);
        const QString label = QString::number(c.CharCount) + (c.Wide ? QStringLiteral(" wide ") : QStringLiteral(" "))
            + QString::number(int(c.Font));
        EXPECT_EQ(image.format(), QImage::Format_RGB888) << label.toStdString();
        EXPECT_EQ(image.width(), c.Width) << label.toStdString();
        EXPECT_EQ(image.height(), c.Height) << label.toStdString();
        EXPECT_EQ(HeaderLinePixelWidth(c.CharCount, c.Wide), c.Width) << label.toStdString();
        EXPECT_EQ(FirstWhiteColumn(image), c.Characters * c.GlyphWidth) << label.toStdString();
        EXPECT_EQ(HeaderFontName(c.Font, c.Wide), QString::fromLatin1(c.FontName)) << label.toStdString();
        if (c.Characters * c.GlyphWidth < c.Width) {
            EXPECT_FALSE(IsBlack(image, c.Width - 1, c.Height - 1)) << label.toStdString();
        }
    }
}

TEST(HeaderRender, SheetsHaveTheHeaderGeometry)
{
    const struct
    {
        THeaderFontAttrs Font;
        bool Wide;
        int CellWidth;
    } cases[] = { { {}, false, 9 }, { hfaBold, false, 18 }, { {}, true, 13 }, { hfaBold, true, 26 } };
    for (const auto& c : cases) {
        const TGlyphSheet& sheet = SelectHeaderFont(c.Font, c.Wide);
        EXPECT_EQ(sheet.CellWidth(), c.CellWidth);
        EXPECT_EQ(sheet.CellHeight(), 28);
        // Sixteen columns, each a cell and one separating dot, plus one more dot at the edge: 16 *
        // (9 + 1) + 1 = 161.
        EXPECT_EQ(sheet.Picture().width(), 16 * (c.CellWidth + 1) + 1);
    }
}

TEST(HeaderRender, DrawsTheWindows1250GlyphOfEachCharacter)
{
    const TGlyphSheet& sheet = SelectHeaderFont({}, false);
    // "Ł" is byte 0xA3: column 3, row 10 of the sheet.
    EXPECT_EQ(sheet.CellRect(0xA3), QRect(31, 291, 9, 28));
    QImage line;
    RenderHeaderLine(line, QString::fromUtf8("Ł"), haLeft, {}, 64, false);
    const QImage glyph = sheet.Picture().copy(sheet.CellRect(0xA3));
    int ink = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool sheetInk = qGray(glyph.pixel(x, y)) < 128;
            // Counted so that an empty sheet cell can't pass by matching an empty line.
            ink += sheetInk ? 1 : 0;
            ASSERT_EQ(IsBlack(line, x, y), sheetInk) << x << "," << y;
        }
    EXPECT_GT(ink, 0);

    // A character Windows-1250 lacks is drawn as its replacement "?".
    QImage lacking;
    QImage question;
    RenderHeaderLine(lacking, QString::fromUtf8("Ж"), haCenter, hfaBold, 64, false);
    RenderHeaderLine(question, QStringLiteral("?"), haCenter, hfaBold, 64, false);
    EXPECT_EQ(lacking, question);

    // Centred text lands in the middle cells: 27 blank cells before 10 characters.
    QImage centred;
    // Inverse drawing makes blank cells solid black and the strokes white, so the text must show
    // white between dots 243 and 332 and nothing white before.
    RenderHeaderLine(centred, QStringLiteral("IIIIIIIIII"), haCenter, hfaInverse, 64, false);
    bool blankBefore = true;
    for (int x = 0; x < 27 * 9; ++x)
        for (int y = 0; y < 28; ++y)
            blankBefore = blankBefore && IsBlack(centred, x, y);
    EXPECT_TRUE(blankBefore);
    bool glyphInside = false;
    for (int x = 27 * 9; x < 37 * 9; ++x)
        for (int y = 0; y < 28; ++y)
            glyphInside = glyphInside || !IsBlack(centred, x, y);
    EXPECT_TRUE(glyphInside);
}

} // namespace
