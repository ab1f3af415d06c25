#include "Common.EdgeBlanks.h"

#include <gtest/gtest.h>

namespace {

TEST(EdgeBlanks, OnlyTheBlanksAtTheEndsAreEscapedAndComeBack)
{
    const struct
    {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        { "", "" }, { "abc", "abc" }, { "a b", "a b" }, { " a", "<#$20>a" }, { "a  ", "a<#$20><#$20>" },
        { "  A  ", "<#$20><#$20>A<#$20><#$20>" }, { "   ", "<#$20><#$20><#$20>" },
        { "\ta\t", "\ta\t" }, // only the blank counts
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(Common::EdgeBlanks::Escape(text), QString::fromUtf8(c.Escaped)) << c.Text;
        EXPECT_EQ(Common::EdgeBlanks::Unescape(Common::EdgeBlanks::Escape(text)), text) << c.Text;
    }
    // Notation inside the text is not the edge's.
    EXPECT_EQ(Common::EdgeBlanks::Unescape(QStringLiteral("a<#$20>b")), QStringLiteral("a<#$20>b"));
    EXPECT_EQ(Common::EdgeBlanks::Unescape(QStringLiteral("<#$20")), QStringLiteral("<#$20"));
}

} // namespace
