/*
 * Checks a QR encoder with two ways in: EncodeSingleSegment, which uses one mode for all its data,
 * and EncodeText, which can mix modes. Capacity tests compare the version and size of the symbol
 * directly, while content tests paint it with QRPicture and compare what ZbarReader reads back.
 * Minimum versions, empty input and data too long for a symbol are covered as well.
 */
#include "Graphics.MonoImage.h"
#include "Graphics.QRCode.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>

namespace Q = Graphics::QRCode;

namespace {

// Modules of 3 pixels with a quiet zone of 4 modules.
QImage QRPicture(const Q::TQRSymbol& symbol)
{
    constexpr int Module = 3;
    constexpr int Quiet = 4;
    // The quiet zone is added on both sides: a version 1 symbol of 21 modules gives (21 + 8) * 3 =
    // 87 pixels a side.
    QImage picture
        = Graphics::MonoImage::NewPage((symbol.Size + 2 * Quiet) * Module, (symbol.Size + 2 * Quiet) * Module);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Dividing before subtracting keeps the margin negative: pixel 11 gives 3 - 4 = -1.
            // With the margin subtracted first, (11 - 12) / 3 would be cut to 0 and the first
            // module would grow into the quiet zone.
            const int row = y / Module - Quiet;
            const int column = x / Module - Quiet;
            // The range tests come first, so Dark is asked just for modules inside the symbol.
            if (row >= 0 && row < symbol.Size && column >= 0 && column < symbol.Size && symbol.Dark(row, column))
                picture.setPixel(x, y, 0);
        }
    return picture;
}

struct TVersionCase
{
    const char* Name;
    QByteArray Data;
    int Version;

    friend void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.Name; }
};

} // namespace

class QRSingleSegment : public testing::TestWithParam<TVersionCase>
{
};

// At level L version 1 holds 41 digits, 25 alphanumeric characters or 17
// bytes in one segment; one more moves to version 2.
TEST_P(QRSingleSegment, SmallestVersionForTheModeOfTheData)
{
    const TVersionCase& c = GetParam();
    const Q::TQRSymbol symbol = Q::EncodeSingleSegment(c.Data);
    EXPECT_EQ(symbol.Version, c.Version);
    // Version 1 is 21 modules a side and each further version adds four.
    EXPECT_EQ(symbol.Size, 17 + 4 * c.Version);
    EXPECT_EQ(symbol.Modules.size(), size_t(symbol.Size) * size_t(symbol.Size));
}

INSTANTIATE_TEST_SUITE_P(Cases, QRSingleSegment,
    testing::Values(TVersionCase { "Digits41", QByteArray(41, '7'), 1 },
        TVersionCase { "Digits42", QByteArray(42, '7'), 2 },
        TVersionCase { "Alphanumeric25", QByteArray("HTTPS://EXAMPLE.PL/A-1 $%"), 1 },
        TVersionCase { "Alphanumeric26", QByteArray("HTTPS://EXAMPLE.PL/A-1 $%*"), 2 },
        TVersionCase { "Bytes17", QByteArray("https://example.e"), 1 },
        TVersionCase { "Bytes18", QByteArray("https://example.pl"), 2 },
        // One lower-case letter after 30 digits makes the whole segment 8-bit:
        // 31 bytes need version 2, where mixed modes would fit version 1.
        TVersionCase { "DigitsThenALetter", QByteArray(30, '1') + "a", 2 },
        TVersionCase { "HighBytesAsTheyAre", QByteArray("\xa3\xf3\xbf\xb3\x00\xff", 6), 1 }),
    [](const testing::TestParamInfo<TVersionCase>& info) { return std::string(info.param.Name); });

TEST(QRCode, MixedModeTextPacksSegmentsAndTakesUtf8)
{
    // As two segments this takes 114 bits for the digits and 20 for the letter, 134 of the 152
    // that version 1 holds at L; as one 8-bit segment it would need version 2.
    EXPECT_EQ(Q::EncodeText(QString(30, '1') + "a", Q::TQRErrorLevel::L).Version, 1);
    const auto decoded
        = ZbarReader::Decode(QRPicture(Q::EncodeText(QString::fromUtf8("Zażółć 12345"), Q::TQRErrorLevel::M)));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded.front().Data, QByteArray("Zażółć 12345"));
}

TEST(QRCode, LevelAndMinimumVersionAreKept)
{
    // The last argument is a lower bound: one digit would fit version 1, yet the symbol is raised
    // to the version asked for.
    EXPECT_EQ(Q::EncodeSingleSegment("1", Q::TQRErrorLevel::L, 5).Version, 5);
    EXPECT_EQ(Q::EncodeText("1", Q::TQRErrorLevel::H, 7).Version, 7);
    // 17 bytes fill version 1 at L but need version 2 at M.
    EXPECT_EQ(Q::EncodeSingleSegment("https://example.e", Q::TQRErrorLevel::M).Version, 2);
    // QR versions run from 1 to 40, so a bound outside them is refused, not clamped.
    EXPECT_THROW(Q::EncodeSingleSegment("1", Q::TQRErrorLevel::L, 41), EQRCodeInvalid);
    EXPECT_THROW(Q::EncodeText("1", Q::TQRErrorLevel::L, -1), EQRCodeInvalid);
}

TEST(QRCode, ScannerReadsEachMode)
{
    // Digits, then the alphanumeric set, then lower-case letters that force bytes.
    for (const QByteArray& data : { QByteArray("5901234123457"), QByteArray("PELMAR 3 $%*+-./:"),
             QByteArray("https://example.pl/e?id=17&x=a") }) {
        const auto decoded = ZbarReader::Decode(QRPicture(Q::EncodeSingleSegment(data)));
        ASSERT_EQ(decoded.size(), 1u) << data.constData();
        EXPECT_EQ(decoded.front().Type, "QR-Code");
        EXPECT_EQ(decoded.front().Data, data);
    }
}

TEST(QRCode, EmptyDataGivesNoSymbolAndTooMuchIsRefused)
{
    EXPECT_TRUE(Q::EncodeSingleSegment(QByteArray()).IsEmpty());
    EXPECT_TRUE(Q::EncodeText(QString(), Q::TQRErrorLevel::L).IsEmpty());
    try {
        // Even version 40 at level L holds just 2953 bytes, so 3000 cannot fit.
        Q::EncodeSingleSegment(QByteArray(3000, 'x'));
        FAIL() << "no exception";
    } catch (const EQRCodeInvalid& e) {
        EXPECT_EQ(e.Message(), "Dane są za długie, by zmieściły się w kodzie QR.");
    }
}
