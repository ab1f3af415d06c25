/*
 * Checks two ways to write blanks at the ends of a text as hex codes such as <#$20>, so that they
 * outlive trimming. Escape covers spaces alone; EscapeValue also covers tabs, and codes the text
 * itself has at its edges. Fixed tables pin the results, and random texts test that decoding
 * reverses encoding.
 */
#include "Common.EdgeBlanks.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Common::EdgeBlanks::EscapeValue;
using Common::EdgeBlanks::UnescapeValue;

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

TEST(EdgeBlanks, PlainValuesKeepTheirEdgesAndATypedEscape)
{
    // For a code typed at an edge, the outer bracket gets encoded: <#$20>X becomes <#$3C>#$20>X,
    // since 3C is the < sign. Decoding turns that first code back into < and must stop there, or
    // the typed text would become a blank.
    const struct
    {
        const char* Text;
        const char* Value;
    } cases[] = {
        { "", "" },
        { "Chleb", "Chleb" },
        { " Chleb ", "<#$20>Chleb<#$20>" },
        { "\tA \t", "<#$09>A<#$20><#$09>" },
        { "a<#$20>b", "a<#$20>b" }, // inside: as typed
        { "<#$20>X", "<#$3C>#$20>X" },
        { "X<#$09>", "X<#$09<#$3E>" },
        { "<#$3C>", "<#$3C>#$3C<#$3E>" },
        { " <#$20> ", "<#$20><#$3C>#$20<#$3E><#$20>" },
        { "<#$2", "<#$2" },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(EscapeValue(text), QString::fromUtf8(c.Value)) << c.Text;
        EXPECT_EQ(UnescapeValue(QString::fromUtf8(c.Value)), text) << c.Text;
    }
}

TEST(EdgeBlanks, EveryPlainTextComesBackAsWrittenAndNoEdgeBlankIsLeft)
{
    // Texts made of escapes, their pieces and blanks, in any order.
    const QStringList pieces = { QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("<#$20>"),
        QStringLiteral("<#$09>"), QStringLiteral("<#$3C>"), QStringLiteral("<#$3E>"), QStringLiteral("<"),
        QStringLiteral(">"), QStringLiteral("#$20>"), QStringLiteral("<#$20"), QStringLiteral("x") };
    // The fixed seed repeats the same 20,000 texts on each run, of 0 to 6 pieces.
    std::mt19937 random(47);
    for (int n = 0; n < 20000; ++n) {
        QString text;
        const int count = int(random() % 7);
        for (int i = 0; i < count; ++i)
            text += pieces.at(qsizetype(random() % pieces.size()));
        const QString value = EscapeValue(text);
        ASSERT_EQ(UnescapeValue(value), text) << text.toStdString();
        // trimmed() strips spaces and tabs at both ends, so equality proves that none is left
        // there.
        ASSERT_EQ(value.trimmed(), value) << text.toStdString();
    }
}

} // namespace
