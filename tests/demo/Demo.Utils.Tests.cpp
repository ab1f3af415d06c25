/*
 * Pins down the text helpers: a table of control character names, a decoder that makes bytes
 * readable, and two padding functions. Literal inputs go in and the results are compared with
 * literal texts, so nothing is shared between tests. The padding cases run through one
 * parameterised test, and the integer cases show the same filling applied to numbers.
 */
#include "Demo.Utils.h"

#include <gtest/gtest.h>

using namespace Demo::Utils;

TEST(DemoUtils, ControlCharTableNamesBytes0To31InOrder)
{
    ASSERT_EQ(ControlChars.size(), 32u);
    for (size_t byte = 0; byte < ControlChars.size(); ++byte)
        EXPECT_EQ(ControlChars[byte].FChar, byte);
    EXPECT_STREQ(ControlChars[9].FName, "<WCK>");
    EXPECT_STREQ(ControlChars[27].FName, "<ESC>");
    EXPECT_STREQ(ControlChars[31].FName, "<US>");
}

TEST(DemoUtils, StrDecodedNamesControlBytesAndHexesTheRest)
{
    // The length 5 covers 1B, A, CR, LF and C8. The literal is split after \x1b because A is a hex
    // digit and would otherwise join the escape.
    EXPECT_EQ(StrDecoded(QByteArray("\x1b"
                                    "A\r\n\xc8",
                  5)),
        QStringLiteral("<ESC>A<CR><LF><#$C8>"));
    // Not only control and high bytes turn into hex: the printable { | } ~ do too, from 0x7B
    // upwards.
    EXPECT_EQ(StrDecoded(QByteArray("{|}~\x7f")), QStringLiteral("<#$7B><#$7C><#$7D><#$7E><#$7F>"));
    EXPECT_EQ(StrDecoded(QByteArray(" az", 3)), QStringLiteral(" az"));
    // The count constructor is needed, since a zero byte given as a C string would end it and
    // leave an empty array.
    EXPECT_EQ(StrDecoded(QByteArray(1, '\0')), QStringLiteral("<NUL>"));
    // A text goes through its Windows-1250 bytes: "ł" is 0xB3.
    EXPECT_EQ(StrDecoded(QStringLiteral("\x1bł")), QStringLiteral("<ESC><#$B3>"));
}

struct TPadCase
{
    const char* Name;
    const char* Text;
    int Width;
    Common::Conversions::TAlignment Alignment;
    char Fill;
    bool Truncate;
    const char* Expected;
};

class DemoStrToStrLen : public ::testing::TestWithParam<TPadCase>
{
};

TEST_P(DemoStrToStrLen, PadsToTheWidth)
{
    const TPadCase& c = GetParam();
    EXPECT_EQ(StrToStrLen(QString::fromUtf8(c.Text), c.Width, c.Alignment, QLatin1Char(c.Fill), c.Truncate),
        QString::fromUtf8(c.Expected));
}

// With width 4 and one character there are three fills to place: one goes in front and two behind.
// Text longer than the width comes back whole unless Truncate is set, and then it keeps its start,
// even when aligned right.
INSTANTIATE_TEST_SUITE_P(Cases, DemoStrToStrLen,
    ::testing::Values(TPadCase { "Right", "7", 3, Common::Conversions::taRightJustify, ' ', false, "  7" },
        TPadCase { "CentreLosesItsFirstCharacter", "7", 4, Common::Conversions::taCenter, ' ', false, " 7  " },
        TPadCase { "Centre", "7", 3, Common::Conversions::taCenter, '*', false, "*7*" },
        TPadCase { "Left", "7", 3, Common::Conversions::taLeftJustify, '.', false, "7.." },
        TPadCase { "EmptyToZero", "", 0, Common::Conversions::taLeftJustify, ' ', false, "" },
        TPadCase { "LongerStaysWhole", "abcdef", 3, Common::Conversions::taLeftJustify, ' ', false, "abcdef" },
        TPadCase { "LongerTruncated", "abcdef", 3, Common::Conversions::taRightJustify, ' ', true, "abc" }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DemoUtils, IntToStrLenFillsInFrontOfTheSign)
{
    EXPECT_EQ(IntToStrLen(5, 2), QStringLiteral("05"));
    // The sign belongs to the text being padded: "-5" has two characters, so width 3 adds one zero
    // before the minus.
    EXPECT_EQ(IntToStrLen(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(IntToStrLen(123, 2), QStringLiteral("123"));
    EXPECT_EQ(IntToStrLen(123, 2, QLatin1Char('0'), true), QStringLiteral("12"));
    EXPECT_EQ(IntToStrLen(7, 4, QLatin1Char(' ')), QStringLiteral("   7"));
}
