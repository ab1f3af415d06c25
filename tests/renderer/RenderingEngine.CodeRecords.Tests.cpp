/*
 * Checks how barcode and QR code records become pictures. Helpers build a record's payload field
 * by field, the draw calls turn it into a picture, and the tests measure the picture, compare its
 * modules or read it back with zbar. A QR code may go on in later records, which it pulls through
 * a callback; TCodeStream plays that part and counts the records taken. Blank content gives a null
 * picture, while a malformed field or a text that cannot be encoded throws.
 */
#include "Common.Exception.h"
#include "Graphics.Code128.h"
#include "Graphics.MonoImage.h"
#include "Graphics.QRCode.h"
#include "RenderingEngine.CodeRecords.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>

#include <deque>

namespace R = RenderingEngine::CodeRecords;
namespace MI = Graphics::MonoImage;

namespace {

constexpr int RecordSize = 82;

// Fills a payload with blanks up to 82 bytes and leaves a longer one as it is, which the tests of
// long barcode texts rely on.
QByteArray Padded(QByteArray payload)
{
    if (payload.size() < RecordSize)
        payload.append(QByteArray(RecordSize - payload.size(), ' '));
    return payload;
}

QByteArray CodeBarcodePayload(const QByteArray& height, const QByteArray& margin, const QByteArray& text)
{
    // The literal is split because E and A are hex digits and would be read as part of the \xbd
    // escape. With a three-character height and a two-character margin, the height starts at byte
    // 5, the margin at 9 and the text at 12.
    return Padded(QByteArray("\xbd"
                             "EAN ")
        + height + ' ' + margin + ' ' + text);
}

QByteArray CodeQRPayload(const QByteArray& total, const QByteArray& moduleSize, const QByteArray& piece)
{
    // Fields are found by position, so total must be 7 characters and moduleSize 3; nothing here
    // pads them. The piece then starts at 3 + 7 + 6 + 3 = byte 19.
    return Padded(QByteArray("QRT") + total + QByteArray(6, ' ') + moduleSize + piece);
}

// The records after the code record; counts what was taken.
struct TCodeStream
{
    std::deque<QByteArray> Records;
    int Taken = 0;

    R::TNextRecord Reader()
    {
        // The callback holds a pointer to this object, so the stream must outlive it. At the end
        // it returns false and leaves payload untouched.
        return [this](QByteArray& payload) {
            if (Records.empty())
                return false;
            payload = Records.front();
            Records.pop_front();
            ++Taken;
            return true;
        };
    }
};

QRect InkBounds(const QImage& picture)
{
    // Starts as a null rectangle, which takes on the first ink pixel when united with it; a
    // picture without ink returns it unchanged.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (MI::IsInk(picture, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QByteArray ScannedText(const QImage& picture)
{
    const auto decoded = ZbarReader::Decode(picture, 16, 2);
    // Unless exactly one symbol is found, the count is returned as text, so a failed comparison
    // says how many there were.
    return decoded.size() == 1 ? decoded.front().Data
                               : QByteArray("<" + QByteArray::number(qsizetype(decoded.size())) + " symbols>");
}

} // namespace

TEST(BarcodeRecord, MarginFourLeavesFourWhitePixelsOnEverySide)
{
    const QImage picture = R::DrawBarcodeRecord(CodeBarcodePayload("050", " 4", "  Paragon 123  "));
    // The blanks around the text are trimmed, leaving 11 characters. With the start and check
    // symbols that is 13 symbols of 11 modules plus a 13-module stop: 143 + 13 = 156 pixels at one
    // pixel per module.
    const int modules = 11 * (11 + 2) + 13;
    ASSERT_EQ(picture.size(), QSize(modules + 8, 58));
    EXPECT_EQ(InkBounds(picture), QRect(4, 4, modules, 50));
    const auto symbol = Graphics::Code128::EncodeSetB("Paragon 123");
    for (int x = 0; x < modules; ++x)
        ASSERT_EQ(MI::IsInk(picture, 4 + x, 30), bool(symbol.Modules[size_t(x)])) << x;
    EXPECT_EQ(ScannedText(picture), "Paragon 123");
}

TEST(BarcodeRecord, MarginAboveEightCutsTheRightAndBottom)
{
    const QImage picture = R::DrawBarcodeRecord(CodeBarcodePayload(" 20", "12", "ABC"));
    const int modules = 11 * 5 + 13;
    // The picture grows by 8 whatever the margin, here to 68 + 8 = 76 by 20 + 8 = 28. Bars that
    // start at 12 would end at column 80 and row 32, so the last 4 of each are cut off.
    ASSERT_EQ(picture.size(), QSize(modules + 8, 28));
    const auto symbol = Graphics::Code128::EncodeSetB("ABC");
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(MI::IsInk(picture, x, y), y >= 12 && x >= 12 && symbol.Modules[size_t(x - 12)]) << x << "," << y;
}

TEST(BarcodeRecord, BlankTextDrawsNothing)
{
    EXPECT_TRUE(R::DrawBarcodeRecord(CodeBarcodePayload("050", " 4", "")).isNull());
    // A short payload: the text field is not there at all.
    EXPECT_TRUE(R::DrawBarcodeRecord(QByteArray("\xbd"
                                                "EAN 050 4"))
                    .isNull());
}

// libzint takes 60 characters; longer texts draw as long as the widest page
// (3315 pixels) can show them, and the record's height is known undrawn.
TEST(BarcodeRecord, TextsLongerThanLibzintTakesDrawUpToTheWidestPage)
{
    // 297 characters need 11 * 299 + 13 + 8 = 3310 pixels, which fits in 3315; one more would need
    // 3321.
    ASSERT_EQ(R::MaxBarcodeText, 297);
    for (const int length : { 61, 65, R::MaxBarcodeText }) {
        QByteArray text;
        // Runs through '!' to '~', which has no blank in it, so trimming cannot shorten the text.
        for (int i = 0; i < length; ++i)
            text += char('!' + i * 7 % 94);
        const QByteArray payload = CodeBarcodePayload("030", " 4", text);
        const QImage picture = R::DrawBarcodeRecord(payload);
        ASSERT_EQ(picture.size(), QSize(11 * (length + 2) + 13 + 8, 38)) << length;
        EXPECT_LE(picture.width(), R::WidestPage);
        // 30 rows of bars and the 8 added rows, the same height as the drawn picture.
        EXPECT_EQ(R::BarcodeRecordHeight(payload), 38);
        // zbar reads no more than 256 characters.
        if (length < 256)
            EXPECT_EQ(ScannedText(picture), text) << length;
    }
    try {
        R::DrawBarcodeRecord(CodeBarcodePayload("030", " 4", QByteArray(R::MaxBarcodeText + 1, 'x')));
        FAIL() << "no exception";
    } catch (const EBarcodeInvalid& e) {
        EXPECT_EQ(e.Message(),
            QString::fromUtf8("Kod kreskowy ma 298 znaków, a na stronie wydruku mieści się najwyżej 297."));
    }
    // No text means height 0, in line with the null picture. The two calls below fail just as
    // drawing does, for a text too long and for a height that is not a number.
    EXPECT_EQ(R::BarcodeRecordHeight(CodeBarcodePayload("030", " 4", "")), 0);
    EXPECT_THROW(R::BarcodeRecordHeight(CodeBarcodePayload("030", " 4", QByteArray(298, 'x'))), EBarcodeInvalid);
    EXPECT_THROW(R::BarcodeRecordHeight(CodeBarcodePayload("03x", " 4", "A")), EConvertError);
}

TEST(BarcodeRecord, ByteOutsideSetBFailsTheRender)
{
    // Set B covers ASCII from the blank on, so a byte above 127 has no symbol and the whole record
    // is refused.
    EXPECT_THROW(R::DrawBarcodeRecord(CodeBarcodePayload("050", " 4", "Ma\xb3y")), EBarcodeInvalid);
}

struct TFieldCase
{
    // Also becomes part of the gtest name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    QByteArray Payload;
    const char* Message;

    friend void PrintTo(const TFieldCase& c, std::ostream* os) { *os << c.Name; }
};

class NumberField : public testing::TestWithParam<TFieldCase>
{
};

TEST_P(NumberField, AnythingButDigitsFailsTheRender)
{
    const TFieldCase& c = GetParam();
    try {
        // The prefix decides which draw call gets the payload. The empty callback stands for a
        // record that nothing follows.
        if (c.Payload.startsWith("QRT"))
            R::DrawQRCodeRecord(c.Payload, {}, 384);
        else
            R::DrawBarcodeRecord(c.Payload);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message quotes the field as it stands in the record, blanks included.
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
    }
}

// Blanks around the digits are accepted elsewhere in these tests (" 4", "     20"), but a sign, a
// hex prefix, a blank between digits or a field of blanks alone is refused.
INSTANTIATE_TEST_SUITE_P(Cases, NumberField,
    testing::Values(TFieldCase { "LettersInBarHeight", CodeBarcodePayload("0a5", " 4", "X"),
                        "Pole \"wysokość kodu kreskowego\" rekordu nie jest liczbą: '0a5'." },
        TFieldCase { "BlankBarHeight", CodeBarcodePayload("   ", " 4", "X"),
            "Pole \"wysokość kodu kreskowego\" rekordu nie jest liczbą: '   '." },
        TFieldCase { "SignedMargin", CodeBarcodePayload("050", "-4", "X"),
            "Pole \"margines kodu kreskowego\" rekordu nie jest liczbą: '-4'." },
        TFieldCase { "PlusMargin", CodeBarcodePayload("050", "+4", "X"),
            "Pole \"margines kodu kreskowego\" rekordu nie jest liczbą: '+4'." },
        TFieldCase { "HexTotal", CodeQRPayload("  0x1F ", "  4", "ABC"),
            "Pole \"długość danych kodu QR\" rekordu nie jest liczbą: '  0x1F '." },
        TFieldCase { "InnerBlankTotal", CodeQRPayload("  1 2  ", "  4", "ABC"),
            "Pole \"długość danych kodu QR\" rekordu nie jest liczbą: '  1 2  '." },
        TFieldCase { "LettersInModuleSize", CodeQRPayload("      3", "4px", "ABC"),
            "Pole \"rozmiar modułu kodu QR\" rekordu nie jest liczbą: '4px'." }),
    [](const testing::TestParamInfo<TFieldCase>& info) { return std::string(info.param.Name); });

TEST(QRCodeRecord, ModuleFourOnA384PixelPageWithVersionTwo)
{
    // 20 bytes in one 8-bit segment need version 2: 25 modules, 41 with the
    // quiet zone; min(4, 384 div 41) = 4.
    const QByteArray data = "https://e.pl/?r=1234";
    // The sizes below hold for version 2 alone, so another version stops the test here.
    ASSERT_EQ(Graphics::QRCode::EncodeSingleSegment(data).Version, 2);
    const QImage picture = R::DrawQRCodeRecord(CodeQRPayload("     20", "  4", data), {}, 384);
    // 41 modules of 4 pixels make 164. The quiet zone is 8 * 4 = 32 pixels and the symbol itself
    // 25 * 4 = 100.
    ASSERT_EQ(picture.size(), QSize(164, 164));
    // Eight white modules of quiet zone before the finder pattern.
    EXPECT_EQ(InkBounds(picture), QRect(32, 32, 100, 100));
    EXPECT_EQ(ScannedText(picture), data);
}

TEST(QRCodeRecord, ModuleSizeIsBoundedByThePageWidth)
{
    const QByteArray data = "https://e.pl/?r=1234";
    // A module size of 20 is asked for, but 384 div 41 = 9, so the side is 41 * 9 = 369.
    EXPECT_EQ(R::DrawQRCodeRecord(CodeQRPayload("     20", " 20", data), {}, 384).size(), QSize(369, 369));
    EXPECT_TRUE(R::DrawQRCodeRecord(CodeQRPayload("     20", "  0", data), {}, 384).isNull());
    // 40 div 41 is 0, so not even one pixel per module fits and nothing is drawn; at width 41 each
    // module gets one pixel.
    EXPECT_TRUE(R::DrawQRCodeRecord(CodeQRPayload("     20", "  4", data), {}, 40).isNull());
    EXPECT_EQ(R::DrawQRCodeRecord(CodeQRPayload("     20", "  4", data), {}, 41).size(), QSize(41, 41));
}

TEST(QRCodeRecord, DigitsAndAlphanumericDataTakeTheSmallestSingleSegmentVersion)
{
    // 41 digits and 25 alphanumeric characters fill version 1 (21 + 16).
    EXPECT_EQ(R::DrawQRCodeRecord(CodeQRPayload("     41", "  1", QByteArray(41, '9')), {}, 384).width(), 37);
    EXPECT_EQ(R::DrawQRCodeRecord(CodeQRPayload("     25", "  1", "KOD QR 25 ZNAKOW ABC $%*+"), {}, 384).width(), 37);
    // One character more than version 1 holds moves the code to version 2, 25 + 16 = 41 modules.
    EXPECT_EQ(R::DrawQRCodeRecord(CodeQRPayload("     26", "  1", "KOD QR 26 ZNAKOW ABC $%*+-"), {}, 384).width(), 41);
}

TEST(QRCodeRecord, LongDataContinuesInTheFollowingRecordsUpToTheTotal)
{
    TCodeStream stream;
    // The blanks around the letters are trimmed off with the padding, so each such record adds 40
    // bytes to the code.
    const QByteArray piece(" " + QByteArray(40, 'a') + " ");
    stream.Records = { Padded(piece), Padded(piece), Padded("not part of the code") };
    const QImage picture
        = R::DrawQRCodeRecord(CodeQRPayload("    100", "  2", QByteArray(20, 'b')), stream.Reader(), 384);
    // 20 + 40 + 40: the third record is left for the engine to read.
    EXPECT_EQ(stream.Taken, 2);
    EXPECT_EQ(ScannedText(picture), QByteArray(20, 'b') + QByteArray(80, 'a'));
}

TEST(QRCodeRecord, TheEndOfTheStreamEndsCollectingEarly)
{
    TCodeStream stream;
    stream.Records = { Padded("PART2") };
    // The total is far above what the stream holds, so the callback's false ends the collecting
    // and the code is drawn from the ten bytes gathered.
    const QImage picture = R::DrawQRCodeRecord(CodeQRPayload("9999999", "  2", "PART1"), stream.Reader(), 384);
    EXPECT_EQ(stream.Taken, 1);
    EXPECT_EQ(ScannedText(picture), "PART1PART2");
}

TEST(QRCodeRecord, AShortTotalTakesNoFurtherRecords)
{
    TCodeStream stream;
    stream.Records = { Padded("next") };
    // The total decides whether more records are read and does not cut the data: all 17 characters
    // are encoded although it says 3.
    const QImage picture
        = R::DrawQRCodeRecord(CodeQRPayload("      3", "  2", "LONGER THAN THREE"), stream.Reader(), 384);
    EXPECT_EQ(stream.Taken, 0);
    EXPECT_EQ(ScannedText(picture), "LONGER THAN THREE");
}

TEST(QRCodeRecord, EmptyDataDrawsNothing)
{
    TCodeStream stream;
    EXPECT_TRUE(R::DrawQRCodeRecord(CodeQRPayload("      0", "  4", ""), stream.Reader(), 384).isNull());
}
