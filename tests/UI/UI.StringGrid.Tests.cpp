#include "UI.StringGrid.h"

#include <gtest/gtest.h>

using namespace UI::StringGrid;

TEST(StringGridColours, DarknessAndOddRows)
{
    const struct
    {
        QColor Colour;
        bool Dark;
        QColor OddRow;
    } cases[] = {
        { Qt::white, false, QColor(243, 243, 243) },
        { Qt::black, true, QColor(16, 16, 16) },
        { QColor(5, 5, 5), true, QColor(21, 21, 21) },
        { QColor(250, 127, 3), false, QColor(238, 115, 0) },
        // (30 * 0 + 59 * 200 + 11 * 0) / 100 = 118
        { QColor(0, 200, 0), true, QColor(16, 216, 16) },
        // 128 exactly is light.
        { QColor(128, 128, 128), false, QColor(116, 116, 116) },
        { QColor(127, 128, 128), true, QColor(143, 144, 144) },
        { QColor(245, 0, 250), true, QColor(255, 16, 255) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDarkColor(c.Colour), c.Dark) << c.Colour.name().toStdString();
        EXPECT_EQ(OddRowBackground(c.Colour), c.OddRow) << c.Colour.name().toStdString();
    }
}
