/*
 * Checks the conversion between Windows-1250 bytes and Unicode characters in both directions.
 */
#include "Common.Windows1250.h"

#include <gtest/gtest.h>

namespace W = Common::Windows1250;

TEST(Windows1250, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(W::Encode(W::Decode(all)), all);
}

TEST(Windows1250, SampleRows)
{
    // Bytes that Windows-1250 leaves unassigned, such as 0x81, map to the character of the same
    // value, which is what lets all 256 bytes survive the round trip.
    const struct { quint8 byte; char16_t ch; } rows[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x83, 0x0083}, {0x88, 0x0088}, {0x90, 0x0090}, {0x98, 0x0098},
        {0x8C, 0x015A}, {0x9C, 0x015B}, {0x9F, 0x017A}, {0xA3, 0x0141}, {0xA5, 0x0104}, {0xB3, 0x0142},
        {0xB9, 0x0105}, {0xBF, 0x017C}, {0xC5, 0x0139}, {0xD3, 0x00D3}, {0xF1, 0x0144}, {0xFF, 0x02D9},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(W::ToUnicode(r.byte), r.ch) << int(r.byte);
        quint8 back = 0;
        EXPECT_TRUE(W::TryFromUnicode(r.ch, back));
        EXPECT_EQ(back, r.byte);
    }
}

TEST(Windows1250, UnmappableCharactersBecomeTheDefaultCharacter)
{
    // € has the byte 0x80; Ω has none and becomes "?".
    EXPECT_EQ(W::Encode(QString::fromUtf8("a€Ωb")), QByteArray("a\x80?b"));
}
