#include "Protocol.Encoding.h"

#include <gtest/gtest.h>

using Protocol::Encoding::DecodeFromPrinter;
using Protocol::Encoding::EncodeForPrinter;

TEST(Encoding, PolishLettersInEachCodePage)
{
    const QString lodz = QString::fromUtf8("Łódź");
    const struct
    {
        int page;
        QByteArray bytes;
    } cases[] = {
        { 0, QByteArray("\x9c\xa2\x64\xa6") },
        { 1, QByteArray("\xa3\xf3\x64\x9f") },
        { 2, QByteArray("\xa3\xf3\x64\xbc") },
        { 3, QByteArray("\x9d\xa2\x64\xbe") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeForPrinter(lodz, c.page), c.bytes) << c.page;
        EXPECT_EQ(DecodeFromPrinter(c.bytes, c.page), lodz) << c.page;
    }
    // The printers' CP852 swaps the dotted and the acute z.
    EXPECT_EQ(EncodeForPrinter(QString::fromUtf8("żŻźŹ"), 3), QByteArray("\xab\x8d\xbe\xbd"));
}

TEST(Encoding, OtherCodePagesPassBytesThrough)
{
    for (const int page : { -1, 4, 7 }) {
        EXPECT_EQ(EncodeForPrinter(QString::fromUtf8("Łódź"), page), QByteArray("\x41\xf3\x64\x7a")) << page;
        EXPECT_EQ(DecodeFromPrinter(QByteArray("\x9c\xa2"), page), QString::fromUtf8("\u009c\u00a2")) << page;
    }
}

TEST(Encoding, BytesOutsideTheTable)
{
    for (int page = 0; page <= 3; ++page) {
        EXPECT_EQ(DecodeFromPrinter(QByteArray("\xc5"), page), QString::fromUtf8("Ĺ")) << page;
        EXPECT_EQ(DecodeFromPrinter(QByteArray("\xff"), page), QString::fromUtf8("˙")) << page;
        EXPECT_EQ(DecodeFromPrinter(QByteArray("A\x01", 2), page), QString::fromUtf8("A\x01")) << page;
    }
    // Not a Polish letter of the table: kept as the character of that code.
    EXPECT_EQ(DecodeFromPrinter(QByteArray("\x80"), 1), QString(QChar(0x80)));
    // Outside the table the text goes through Windows-1250 first.
    EXPECT_EQ(EncodeForPrinter(QString::fromUtf8("€Ω"), 0), QByteArray("\x80?"));
}
