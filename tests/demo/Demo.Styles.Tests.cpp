/*
 * Checks how the source viewer's colours follow from a widget style. SourceColours takes a
 * TStyleColours, decides between the light and the dark palette by the edit background, and
 * returns the viewer's colours with one foreground for each highlighter attribute. The
 * parameterised cases feed it made-up styles, and the last test applies the active style to a real
 * viewer and compares the two.
 */
#include "Demo.Styles.h"

#include <gtest/gtest.h>

using namespace Demo::Styles;

namespace {

// Only the edit colours vary between cases. The others are fixed and differ from each other, so a
// wrong source field shows up in the comparison.
TStyleColours Style(QRgb edit, QRgb text)
{
    TStyleColours style;
    style.Edit = QColor::fromRgb(edit);
    style.EditText = QColor::fromRgb(text);
    style.Highlight = QColor::fromRgb(0x3399FF);
    style.HighlightText = QColor::fromRgb(0xFFFFFF);
    style.Panel = QColor::fromRgb(0xF0F0F0);
    style.PanelText = QColor::fromRgb(0x101010);
    style.Splitter = QColor::fromRgb(0xA0A0A0);
    style.WindowText = QColor::fromRgb(0x202020);
    return style;
}

} // namespace

TEST(DemoStyles, PaletteHasOneRowPerAttribute)
{
    ASSERT_EQ(HighlighterPalette.size(), size_t(HighlighterAttributeCount));
    // The palette is indexed by attribute, as in the lines below, so each row has to stand at its
    // own attribute's number.
    for (size_t row = 0; row < HighlighterPalette.size(); ++row)
        EXPECT_EQ(HighlighterPalette[row].Attribute, int(row));
    EXPECT_EQ(HighlighterPalette[haReservedWord].Light, 0x000080u);
    EXPECT_EQ(HighlighterPalette[haString].Dark, 0xCE9178u);
    EXPECT_TRUE(HighlighterPalette[haSymbol].LightIsWindowText);
}

struct TStyleCase
{
    const char* Name;
    QRgb Edit;
    QRgb Text;
    bool Dark;
    // On the 0 to 240 scale white moves from 240 down by 15 to 225, and 225 * 255 / 240 gives 239,
    // or 0xEF. The dark 0x1E is 28 there, becomes 48 and gives 51, or 0x33.
    QRgb ActiveLine;
    QRgb Comment;
    // In the light palette identifiers take the style's WindowText, 0x202020; in the dark one they
    // are 0xDCDCDC even when the edit text is black.
    QRgb Identifier;
};

class DemoStyleColours : public ::testing::TestWithParam<TStyleCase>
{
};

TEST_P(DemoStyleColours, PicksThePaletteAndTheActiveLine)
{
    const TStyleCase& c = GetParam();
    const TSourceColours colours = SourceColours(Style(c.Edit, c.Text));
    EXPECT_EQ(colours.Dark, c.Dark);
    // rgb() carries an alpha of 0xFF in its top byte. The mask drops it, since the expected values
    // hold only red, green and blue.
    EXPECT_EQ(colours.Viewer.Background.rgb() & 0xFFFFFF, c.Edit);
    EXPECT_EQ(colours.Viewer.Text.rgb() & 0xFFFFFF, c.Text);
    EXPECT_EQ(colours.Viewer.ActiveLine.rgb() & 0xFFFFFF, c.ActiveLine);
    EXPECT_EQ(colours.Foreground[haComment].rgb() & 0xFFFFFF, c.Comment);
    EXPECT_EQ(colours.Foreground[haIdentifier].rgb() & 0xFFFFFF, c.Identifier);
    EXPECT_EQ(colours.Viewer.GutterBackground.rgb() & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(colours.Viewer.GutterBorder.rgb() & 0xFFFFFF, 0xA0A0A0u);
    EXPECT_EQ(colours.Viewer.SelectionBackground.rgb() & 0xFFFFFF, 0x3399FFu);
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoStyleColours,
    ::testing::Values(
        // White edit boxes with black text: light, the active line a shade darker.
        TStyleCase { "light", 0xFFFFFF, 0x000000, false, 0xEFEFEF, 0x008080, 0x202020 },
        // Dark edit boxes: 20 lighter on the 0 to 240 scale.
        TStyleCase { "dark", 0x1E1E1E, 0xDCDCDC, true, 0x333333, 0x669955, 0xDCDCDC },
        // A mid-grey background below luma 128 counts as dark even with dark text.
        TStyleCase { "grey", 0x707070, 0x000000, true, 0x858585, 0x669955, 0xDCDCDC }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DemoStyles, LumaAndLightness)
{
    EXPECT_EQ(Luma(QColor::fromRgb(0xFFFFFF)), 255);
    // Green weighs 0.587, and 255 * 0.587 is 149.7, so the fraction is cut off and not rounded.
    EXPECT_EQ(Luma(QColor::fromRgb(0x00FF00)), 149);
    // Lightness stops at both ends of its scale: white gets no lighter and black no darker.
    EXPECT_EQ(ShiftLightness(QColor::fromRgb(0xFFFFFF), 20).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(ShiftLightness(QColor::fromRgb(0x000000), -15).rgb() & 0xFFFFFF, 0x000000u);
}

TEST(DemoStyles, ApplyingRecoloursTheViewerAndItsHighlighter)
{
    TSourceViewer viewer(3);
    ApplyStyleToSynEdit(&viewer, viewer.Highlighter());
    // The expected colours come from the style in force, so the test does not depend on which one
    // that is.
    const TSourceColours expected = SourceColours(ActiveStyleColours());
    EXPECT_EQ(viewer.palette().color(QPalette::Base), expected.Viewer.Background);
    EXPECT_EQ(viewer.Colours().ActiveLine, expected.Viewer.ActiveLine);
    EXPECT_EQ(viewer.Highlighter()->Attribute(haString).foreground().color(), expected.Foreground[haString]);
    EXPECT_EQ(viewer.Highlighter()->Attribute(haString).background().color(), expected.Viewer.Background);
    EXPECT_EQ(viewer.Highlighter()->Attribute(haString).fontWeight(), QFont::Bold);
    // Null pointers are accepted: the call only has to return.
    ApplyStyleToSynEdit(nullptr, nullptr);
}
