/*
 * Checks the converter's tables and the functions for printable text, code pages, hex, numbers,
 * Base64 and byte slices, mostly by running rows of input and expected output. The tables come
 * first, because a shifted row or a repeated byte there would upset the conversions between
 * letters and bytes. Where a conversion has an inverse, a round trip over the full set of bytes or
 * letters backs up the single samples. Byte arrays that contain a zero are built with an explicit
 * length, as the literal would otherwise end at it.
 */
#include "Common.Conversions.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <limits>

using namespace Common::Conversions;

TEST(ConversionTables, ControlByteNames)
{
    // A wrong size ends the test here, before the samples index the rows.
    ASSERT_EQ(ControlByteNames.size(), 33u);
    const struct
    {
        // In the sampled rows up to 31 the row number equals the code; the last row breaks this,
        // with 0x40 at row 32.
        std::size_t row;
        quint8 code;
        const char* name;
    } samples[] = {
        { 0, 0x00, "<NUL>" },
        { 9, 0x09, "<WCK>" },
        { 11, 0x0B, "<VT>" },
        { 13, 0x0D, "<CR>" },
        { 27, 0x1B, "<ESC>" },
        { 31, 0x1F, "<US>" },
        { 32, 0x40, "<RVI>" },
    };
    for (const auto& s : samples) {
        EXPECT_EQ(ControlByteNames[s.row].Code, s.code) << s.row;
        EXPECT_STREQ(ControlByteNames[s.row].Name, s.name) << s.row;
    }
}

TEST(ConversionTables, DeviceCodePages)
{
    ASSERT_EQ(DeviceCodePages.size(), 20u);
    const struct
    {
        std::size_t row;
        char16_t ch;
        // One byte for each page from 0 to 3, in the order PageByte numbers them.
        quint8 bytes[4];
    } samples[] = {
        { 0, u'ą', { 0x86, 0xB9, 0xB1, 0xA5 } },
        { 6, u'ś', { 0x9E, 0x9C, 0xB6, 0x98 } },
        { 7, u'ź', { 0xA6, 0x9F, 0xBC, 0xBE } },
        { 8, u'ż', { 0xA7, 0xBF, 0xBF, 0xAB } },
        { 12, u'Ł', { 0x9C, 0xA3, 0xA3, 0x9D } },
        { 17, u'Ż', { 0xA1, 0xAF, 0xAF, 0x8D } },
        { 18, u'˙', { 0xFF, 0xFF, 0xFF, 0xFF } },
        { 19, u'Ĺ', { 0xC5, 0xC5, 0xC5, 0xC5 } },
    };
    for (const auto& s : samples) {
        EXPECT_EQ(DeviceCodePages[s.row].Character, s.ch) << s.row;
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(PageByte(DeviceCodePages[s.row], page), s.bytes[page]) << s.row << "/" << page;
    }
    // No column holds a byte twice, so decoding is unambiguous.
    for (int page = 0; page < 4; ++page)
        for (std::size_t i = 0; i < DeviceCodePages.size(); ++i)
            for (std::size_t j = i + 1; j < DeviceCodePages.size(); ++j)
                EXPECT_NE(PageByte(DeviceCodePages[i], page), PageByte(DeviceCodePages[j], page));
}

TEST(ConversionTables, LetterLists)
{
    // The lists are matched by position: the first letter "ą" pairs with "±" and with "a". No
    // length is passed, so each list has to end in a zero character.
    EXPECT_EQ(QString::fromUtf16(PolishLetters), U("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(QString::fromUtf16(ISO8859_2Letters), U("±ćęłńó¶ĽżˇĆĘŁŃÓ¦¬Ż"));
    EXPECT_EQ(QString::fromUtf16(ASCIILetters), U("acelnoszzACELNOSZZ"));
    EXPECT_EQ(QString::fromUtf16(MazoviaLetters).size(), 18);
}

TEST(Printable, FromDeviceBytes)
{
    const struct
    {
        QByteArray bytes;
        bool masked;
        const char* printable;
    } cases[] = {
        { QByteArray("\x1bP#s\x9c\x1b\\"), false, "<ESC>P#s<#$9C><ESC>\\" },
        { QByteArray("a{|}~\x7f"), false, "a<#$7B><#$7C><#$7D><#$7E><#$7F>" },
        { QByteArray("\t"), false, "<WCK>" },
        { QByteArray("a\rb"), true, "a b" },
        { QByteArray("\x1b\x9c"), true, " <#$9C>" },
        { QByteArray("\x00\x0b\x1f", 3), false, "<NUL><VT><US>" },
        { QByteArray("@ z"), false, "@ z" },
    };
    // Masking turns control bytes into spaces but still writes 0x9C as an escape. Escaping starts
    // right after "z": "{" (0x7B) is escaped, while "@" stays as it is although the name table has
    // an entry for its code.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::StrToPrintable(c.bytes, c.masked), U(c.printable));
}

TEST(Printable, FromTextTakesTheLowByteOfWideCharacters)
{
    // "ł" is U+0142, so its low byte is 0x42. It is written as an escape even though 0x42 alone
    // would be the printable "B", so a character above 0xFF does not pass for a plain letter.
    EXPECT_EQ(TConverter::StrToPrintable(U("ł\r@")), U("<#$42><CR>@"));
    EXPECT_EQ(TConverter::StrToPrintable(U("ó\t"), true), U("<#$F3> "));
}

TEST(Printable, BackToDeviceBytes)
{
    const struct
    {
        const char* printable;
        QByteArray bytes;
    } cases[] = {
        { "<ESC>P#s<#$9C><ESC>\\", QByteArray("\x1bP#s\x9c\x1b\\") },
        { "<#$41><#$42>", QByteArray("AB") },
        { "a<#$ZZ>b", QByteArray("ab") }, // bad digits: the whole escape goes
        { "a<#$>b", QByteArray("ab") },
        { "a<RVI>b", QByteArray("a@b") },
        { "x<#$41", QByteArray("x") }, // no ">": everything after it goes
        { "<NUL><WCK><VT>", QByteArray("\x00\x09\x0b", 3) },
        { "<#$3C>#$41>", QByteArray("A") }, // a "<" made by an escape starts a new one
        { "<<#$ZZ>#$42>", QByteArray("B") },
        { "<#$1FF>", QByteArray("\xff") },
        { "<CR", QByteArray("<CR") },
        { "plain", QByteArray("plain") },
    };
    // Decoding goes on over its own output. In "<#$3C>#$41>" the first escape yields "<", which
    // joins the rest into "<#$41>" and so gives "A"; in "<<#$ZZ>#$42>" dropping the bad escape
    // leaves "<#$42>", that is "B". A value above 0xFF keeps its low byte, so 1FF gives 0xFF.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::PrintableToStr(U(c.printable)), c.bytes) << c.printable;
}

TEST(Printable, RoundTripOfEveryByte)
{
    QByteArray all;
    // The counter is an int, as a byte could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(TConverter::PrintableToStr(TConverter::StrToPrintable(all)), all);
}

TEST(CodePages, SystemToCodePageAndBack)
{
    EXPECT_EQ(TConverter::SystemToCodePage(U("Łódź"), 0), QByteArray("\x9c\xa2\x64\xa6"));
    EXPECT_EQ(TConverter::SystemToCodePage(U("ż"), 3), QByteArray("\xab"));
    // Outside 0..3 the text is only put into Windows-1250.
    EXPECT_EQ(TConverter::SystemToCodePage(U("Łódź€"), 9), QByteArray("\xa3\xf3\x64\x9f\x80"));
    EXPECT_EQ(TConverter::CodePageToSystem(QByteArray("\x9c\xa2\x64\xa6"), 0), U("Łódź"));
    // For a page outside 0..3 each byte becomes the character with the same number, not its
    // Windows-1250 letter, so decoding does not undo the encoding above.
    EXPECT_EQ(TConverter::CodePageToSystem(QByteArray("\x9c"), 9), QString(QChar(0x9C)));
    // Holds the 18 Polish letters and the two extra characters from the end of the page table.
    const QString all = U("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ˙Ĺ");
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(TConverter::CodePageToSystem(TConverter::SystemToCodePage(all, page), page), all) << page;
}

TEST(CodePages, OlderLetterConversions)
{
    // The result is still text: each letter is replaced by the character that Windows-1250 shows
    // for its ISO 8859-2 byte. "Ź" has the byte 0xAC there, which Windows-1250 shows as "¬".
    EXPECT_EQ(TConverter::WinToISO8859_2(U("Źródło ąś")), U("¬ródło ±¶"));
    EXPECT_EQ(TConverter::ISO8859_2ToWin(U("¬ródło ±¶")), U("Źródło ąś"));
    // The Mazovia byte of "ą" is 0x86, which is a dagger (U+2020) in Windows-1250. The byte 0x90
    // has no character there, so "Ę" becomes U+0090.
    EXPECT_EQ(TConverter::WinToMazovia(U("Ęą")), U("\u0090\u2020"));
    EXPECT_EQ(TConverter::MazoviaToWin(TConverter::WinToMazovia(U("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ x"))), U("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ x"));
    EXPECT_EQ(TConverter::WinToASCII(U("Zażółć gęślą jaźń")), U("Zazolc gesla jazn"));
}

TEST(Hex, TryHexToInt)
{
    const struct
    {
        const char* text;
        bool ok;
        qint64 value;
    } cases[] = {
        { "-1F", true, -31 },
        { "1f", true, 31 },
        { "FFFFFFFFFFFFFFFF", true, -1 },
        { "7FFFFFFFFFFFFFFF", true, 0x7FFFFFFFFFFFFFFF },
        { "1G", false, 0x10 },
        { "", false, 123 },
        { "-", false, 123 },
        { " 1", false, 1 },
    };
    for (const auto& c : cases) {
        // Preset to 123 to show what a failed read does to the result. Without any digit it stays;
        // otherwise it is overwritten, and the two rows fit a bad character counting as zero: "1G"
        // gives 1 * 16 + 0 = 0x10 and " 1" gives 0 * 16 + 1 = 1. Callers must not expect the old
        // value after a failure. Sixteen F digits fill all 64 bits and so read as -1.
        qint64 value = 123;
        EXPECT_EQ(TConverter::TryHexToInt(U(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(Hex, RaisingReaders)
{
    EXPECT_EQ(TConverter::HexToInt("ff"), 255);
    try {
        TConverter::HexToInt("G1");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), U("Nieprawidłowa wartość heksadecymalna (G1)."));
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
    // The seventh digit has no partner and is dropped without an error, unlike a bad digit inside
    // a pair.
    EXPECT_EQ(TConverter::HexStrToBytes("00ff1B7"), QByteArray("\x00\xff\x1b", 3));
    EXPECT_EQ(TConverter::HexStrToStr("4142"), QByteArray("AB"));
    EXPECT_THROW(TConverter::HexStrToBytes("41x2"), EConvertError);
    EXPECT_THROW(TConverter::HexStrToStr("-1"), EConvertError);

    unsigned char buffer[3] = { 9, 9, 9 };
    // The size limits the writing: the text holds five bytes, but only two are stored and the
    // third keeps its 9.
    TConverter::HexStrToData("0102030405", buffer, 2);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 9);
}

TEST(Hex, Writers)
{
    const QByteArray bytes("\x01\xab\xff", 3);
    EXPECT_EQ(TConverter::BytesToHexStr(bytes), U("01ABFF"));
    // The flags ask for lower case and for the bytes in reverse order.
    EXPECT_EQ(TConverter::BytesToHexStr(bytes, false, true), U("ffab01"));
    EXPECT_EQ(TConverter::BytesToHexStr(QByteArray()), QString());
    const quint32 word = 0x12345678;
    // In memory the word lies as 78 56 34 12; reversing the bytes gives back the usual notation.
    EXPECT_EQ(TConverter::DataToHexStr(&word, 4, true, true), U("12345678")); // little-endian host
    EXPECT_EQ(TConverter::StrToHexStr(QByteArray("\x0a\xff")), U("0AFF"));
    // Each character is written without padding to a fixed width: "A" gives 41 and "ł" gives 142.
    // Such a text cannot be split back into characters reliably.
    EXPECT_EQ(TConverter::StrToHexStr(U("Ał")), U("41142"));
}

TEST(Numbers, IntToStrSep)
{
    const struct
    {
        int value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1 000" },
        { -123456, "-123 456" },
        { -1234567, "-1 234 567" },
        { std::numeric_limits<int>::min(), "-2 147 483 648" },
    };
    // The smallest int has no positive counterpart in int, so a conversion that negates the value
    // in that type would overflow on the last row.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::IntToStrSep(c.value), U(c.text));
}

TEST(Numbers, PaddingAndCutting)
{
    const struct
    {
        const char* s;
        int len;
        TAlignment alignment;
        bool cut;
        const char* expected;
    } cases[] = {
        { "ab", 5, taLeftJustify, false, "ab..." },
        { "ab", 5, taRightJustify, false, "...ab" },
        { "ab", 5, taCenter, false, ".ab.." },
        { "ab", 6, taCenter, false, "..ab.." },
        { "abc", 4, taCenter, false, "abc." },
        { "abcdef", 3, taLeftJustify, false, "abcdef" },
        { "abcdef", 3, taRightJustify, true, "abc" },
        { "abc", -1, taCenter, true, "" },
    };
    // When centring leaves an odd number of fill characters, the extra one goes to the right: "ab"
    // in 5 gets one before and two after. A text that is too long stays whole unless cutting is
    // on, and cutting keeps its beginning even with right alignment. A negative length with
    // cutting gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::StrToStrLen(U(c.s), c.len, c.alignment, QLatin1Char('.'), c.cut), U(c.expected))
            << c.s << " " << c.len;
    EXPECT_EQ(TConverter::IntToStrLen(42, 5, QLatin1Char('0')), U("00042"));
    EXPECT_EQ(TConverter::IntToStrLen(-42, 5, QLatin1Char(' ')), U("  -42"));
    EXPECT_EQ(TConverter::IntToStrLen(123456, 3, QLatin1Char('0')), U("123456"));
}

TEST(Numbers, AmountsInTheRegionalFormat)
{
    // The converter follows the regional settings, so the expected texts are built with the same
    // decimal sign instead of a fixed one.
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(TConverter::IntValueToAmountStr(12345), "123" + point + "45");
    // The sign has to be handled apart from the division, since -5 / 100 is 0 and would lose it.
    EXPECT_EQ(TConverter::IntValueToAmountStr(-5), "-0" + point + "05");
    EXPECT_EQ(TConverter::IntValueToAmountStr(100000000), "1000000" + point + "00");

    const struct
    {
        QString text;
        int expected;
    } cases[] = {
        { "123" + point + "45", 12345 },
        { "7", 700 },
        { "0" + point + "125", 12 }, // halves go to the even neighbour
        { "0" + point + "375", 38 },
        { "-1" + point + "5", -150 },
        { "abc", -1 },
        { "", -1 },
        { "1e20", -1 },
    };
    // The amount is multiplied by 100 and rounded: 0.125 gives 12.5 and then 12, 0.375 gives 37.5
    // and then 38. The default covers texts that are no number as well as 1e20, which does not fit
    // in an int.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::AmountStrToIntValueDef(c.text, -1), c.expected) << c.text.toStdString();
}

TEST(Base64, EncodesAndDecodes)
{
    const QByteArray bytes("\x00\xfb\xff", 3);
    // The 24 bits 00 FB FF split into the six-bit values 0, 15, 47 and 63, which are "A", "P", "v"
    // and "/".
    EXPECT_EQ(TConverter::BytesToBase64Str(bytes), U("APv/"));
    EXPECT_EQ(TConverter::BytesToBase64Bytes("ab"), QByteArray("YWI="));
    EXPECT_EQ(TConverter::Base64BytesToBytes("YWI="), QByteArray("ab"));
    EXPECT_EQ(TConverter::Base64StrToBytes(U("APv/")), bytes);
    EXPECT_EQ(TConverter::Base64StrToStr(U("APv/")), bytes);
    // Only the low byte of a character is encoded, so U+01FF goes in as 0xFF.
    EXPECT_EQ(TConverter::StrToBase64Str(QString(QChar(0x1FF))), U("/w=="));
    EXPECT_EQ(TConverter::DataToBase64Str("abc", 3), U("YWJj"));
    EXPECT_EQ(TConverter::Base64URLToBase64("AP-_"), QByteArray("AP+/"));
}

TEST(DeviceBytes, SlicesAndSearches)
{
    const QByteArray data("  ab c  ");
    // A count of -1 means up to the end; the two flags trim leading and trailing spaces.
    EXPECT_EQ(TConverter::CharsOf(data, 0, -1, true, true), QByteArray("ab c"));
    // A negative start is moved to 0 and the count stays whole: four characters come back, not the
    // part of the range from -5 that lies inside the data.
    EXPECT_EQ(TConverter::CharsOf(data, -5, 4), QByteArray("  ab"));
    EXPECT_EQ(TConverter::CharsOf(data, 2, 100, false, true), QByteArray("ab c"));
    EXPECT_EQ(TConverter::CharsOf(data, 50, 2), QByteArray());
    EXPECT_EQ(TConverter::AnsiCharsOf(data, 2, 2), QByteArray("ab"));
    EXPECT_EQ(TConverter::CharsToBytes(U("ał")), QByteArray("aB"));

    const QByteArray bytes("abcdef");
    EXPECT_EQ(TConverter::DeleteBytes(bytes, 1, 2), QByteArray("adef"));
    EXPECT_EQ(TConverter::DeleteBytes(bytes, 4, 10), QByteArray("abcd"));
    EXPECT_EQ(TConverter::DeleteBytes(bytes, 9, 1), bytes);
    // Deleting works on a copy, so the caller's array is unchanged.
    EXPECT_EQ(bytes, QByteArray("abcdef"));
    EXPECT_EQ(TConverter::ExtractBytes(bytes, 4, 10), QByteArray("ef"));
    EXPECT_EQ(TConverter::ExtractBytes(bytes, 6, 1), QByteArray());
    EXPECT_EQ(TConverter::ConcatBytes("ab", "cd"), QByteArray("abcd"));
    EXPECT_EQ(TConverter::IndexOfByte('c', bytes, 0), 2);
    EXPECT_EQ(TConverter::IndexOfByte('c', bytes, 3), -1);
    // A negative start searches from the first byte.
    EXPECT_EQ(TConverter::IndexOfByte('a', bytes, -3), 0);
}

TEST(DeviceBytes, BlanksAndNULs)
{
    EXPECT_EQ(TConverter::LeadingSpacesOf(U("  a b ")), U("  "));
    EXPECT_EQ(TConverter::TrailingSpacesOf(U("  a b ")), U(" "));
    // In a text of spaces alone, all of them count as trailing.
    EXPECT_EQ(TConverter::TrailingSpacesOf(U("   ")), U("   "));
    // Zeros go from both ends, but the one between "a" and "b" stays.
    EXPECT_EQ(TConverter::TrimNUL(QByteArray("\0\0a\0b\0", 6)), QByteArray("a\0b", 3));
    EXPECT_EQ(TConverter::TrimNUL(QString::fromUtf16(u"\0a\0", 3)), QString::fromUtf16(u"a", 1));
    EXPECT_EQ(TConverter::GetToNUL(QByteArray("ab\0c", 4)), QByteArray("ab"));
    // Without a zero the whole text comes back.
    EXPECT_EQ(TConverter::GetToNUL(U("abc")), U("abc"));
}
