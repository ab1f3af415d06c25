/*
 * Checks the printout editor's lines: how they are saved and loaded, how many characters fit on
 * the paper, and how they turn into non-fiscal printout lines. A line has a kind, a text and a set
 * of attributes, and LineAttrs() builds that set for the expected values. The file tests use a
 * fixture with a temporary folder, either for a full round trip or for hand-written bodies that
 * test the defaults. The remaining tests work in memory.
 */
#include "Common.IniFile.h"
#include "Documents.PrintoutFile.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Documents::PrintoutFile;
using namespace Documents::PrintoutLines;

namespace {

using A = TNonFiscalLineAttrs;

// Takes pointers to the flags to set and leaves the others at their defaults, so a case names only
// the attributes it needs.
TNonFiscalLineAttrs LineAttrs(std::initializer_list<bool TNonFiscalLineAttrs::*> set)
{
    TNonFiscalLineAttrs attrs;
    for (auto field : set)
        attrs.*field = true;
    return attrs;
}

const QString Section = QString::fromLatin1(EditorSection);

// Every test gets its own temporary folder. RoundTrip() also checks the return value and the
// device number, so tests that use it need to compare only the lines.
class PrintoutFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // Writes the lines as the editor does and reads the file back.
    QList<TPrintoutLine> RoundTrip(const QList<TPrintoutLine>& lines, int device = 0)
    {
        // The name is fixed, so a test can look at the written bytes after the call.
        const QString path = Path("round.wnf");
        TIniFile ini;
        ini.SetFileName(path);
        ini.SetEncoding(TIniEncoding::Utf8Bom);
        ini.WriteInteger(Section, QStringLiteral("Device"), device);
        WritePrintoutLines(ini, Section, lines);
        ini.UpdateFile();
        QList<TPrintoutLine> read;
        // Starts outside the valid range, so the check below shows that loading has set the
        // device.
        int readDevice = -1;
        // Loading reports success only when there are lines, so an empty list is written but comes
        // back as false.
        EXPECT_EQ(LoadPrintoutFile(path, read, readDevice), !lines.isEmpty());
        // Devices 0 to 3 are kept and others read back as 0.
        EXPECT_EQ(readDevice, device >= 0 && device <= 3 ? device : 0);
        return read;
    }

    QByteArray FileBytes(const char* name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteFile(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir FDir;
};

TEST(PrintoutFileWord, HasItsOwnBitOrder)
{
    // The file and the program's own attribute word number the flags differently: Small is 8 in
    // the file and 512 in memory. Using one word in place of the other would swap attributes
    // without any error.
    const struct
    {
        bool TNonFiscalLineAttrs::*Field;
        quint16 FileBit;
        quint16 MemoryBit;
    } cases[] = {
        { &A::Large, 1, 1 },
        { &A::Bold, 2, 2 },
        { &A::Font2, 4, 4 },
        { &A::Small, 8, 512 },
        { &A::Center, 16, 8 },
        { &A::Right, 32, 1024 },
        { &A::DoubleHeight, 64, 16 },
        { &A::DoubleWidth, 128, 32 },
        { &A::QuadHeight, 256, 128 },
        { &A::QuadWidth, 512, 256 },
        { &A::Inverse, 1024, 64 },
    };
    for (const auto& c : cases) {
        const TNonFiscalLineAttrs attrs = LineAttrs({ c.Field });
        EXPECT_EQ(AttributesToFileWord(attrs), c.FileBit);
        EXPECT_EQ(AttributesFromFileWord(c.FileBit), attrs) << c.FileBit;
        EXPECT_EQ(Protocol::Commands::NonFiscalPrintouts::AttributesToWord(attrs), c.MemoryBit) << c.FileBit;
    }
    // Center 16 and DoubleWidth 128 add up to 144.
    EXPECT_EQ(AttributesToFileWord(LineAttrs({ &A::Center, &A::DoubleWidth })), 144);
    EXPECT_EQ(AttributesFromFileWord(0xF800 | 16), LineAttrs({ &A::Center })); // higher bits ignored
}

TEST_F(PrintoutFileTest, LinesComeBackAsTheyWere)
{
    // Holds each kind of line and the texts an INI value can't carry as they are: spaces at the
    // edges, a control character and a line break inside the text.
    const QList<TPrintoutLine> lines = {
        { plkText, QStringLiteral("  A  "), LineAttrs({ &A::Center, &A::DoubleWidth }) },
        { plkText, QString(QChar(0x1B)) + QStringLiteral("x"), {} },
        { plkText, U("Zażółć gęślą jaźń {|}~"), LineAttrs({ &A::Bold }) },
        { plkQRCode, QStringLiteral("https://example.invalid/?a=1&b=2"), LineAttrs({ &A::Inverse }) },
        { plkBarcode, QStringLiteral("12345"), {} },
        { plkUnderline, QString(), {} },
        { plkEmpty, QString(), {} },
        { plkGraphic, QStringLiteral("3"), {} },
        { plkText, QStringLiteral("   "), {} },
        { plkText, QStringLiteral("tab\there\r\nline"), {} },
    };
    EXPECT_EQ(RoundTrip(lines, 2), lines);

    const QString text = TIniFile::DecodeBytes(FileBytes("round.wnf"));
    EXPECT_TRUE(FileBytes("round.wnf").startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.contains(QStringLiteral("Linie=10")));
    // The word in the file's own bit order. The memory word for these two flags would be 8 + 32 =
    // 40.
    EXPECT_TRUE(text.contains(QStringLiteral("L0Atrybuty=144")));
    EXPECT_TRUE(text.contains(QStringLiteral("L0Tresc=<#$20><#$20>A<#$20><#$20>")));
    EXPECT_TRUE(text.contains(QStringLiteral("L1Tresc=<ESC>x")));
    // Letters above 0xFF as they are, the others of 123..255 in notation.
    EXPECT_TRUE(text.contains(U("L2Tresc=Zaż<#$F3>łć gęślą jaźń <#$7B><#$7C><#$7D><#$7E>")));
    // A text of spaces only is written in notation throughout, so it does not come back empty.
    EXPECT_TRUE(text.contains(QStringLiteral("L8Tresc=<#$20><#$20><#$20>")));
    // Keys in the writer's order.
    EXPECT_LT(text.indexOf(QStringLiteral("L0Rodzaj")), text.indexOf(QStringLiteral("L0Atrybuty")));
    EXPECT_LT(text.indexOf(QStringLiteral("L0Tresc")), text.indexOf(QStringLiteral("L1Rodzaj")));
}

TEST_F(PrintoutFileTest, ReadingTakesDefaultsAndBoundsTheCount)
{
    // In the first case only L1 has a valid kind, while 9 and -1 become text and L0, with no keys,
    // is a default line. In the last case the opening "<" is gone from the text and the rest
    // stays.
    const struct
    {
        const char* What;
        const char* Body;
        int Device;
        QList<TPrintoutLine> Lines;
    } cases[] = {
        { "bad kind reads as text", "Linie=4\r\nL3Rodzaj=9\r\nL3Tresc=x\r\nL2Rodzaj=-1\r\nL1Rodzaj=5\r\n", 0,
            { {}, { plkGraphic, QString(), {} }, {}, { plkText, QStringLiteral("x"), {} } } },
        { "device out of range", "Device=7\r\nLinie=1\r\nL0Rodzaj=2\r\nL0Atrybuty=abc\r\n", 0,
            { { plkBarcode, QString(), {} } } },
        { "device 3 and a literal <ESC>", "Device=3\r\nLinie=1\r\nL0Tresc=<ESC>\r\n", 3,
            { { plkText, QString(QChar(0x1B)), {} } } },
        { "keys in any case, signs and hexadecimal", "linie=1\r\nL0RODZAJ=+1\r\nl0atrybuty=0x10\r\nL0Tresc=q\r\n", 0,
            { { plkQRCode, QStringLiteral("q"), LineAttrs({ &A::Center }) } } },
        { "numbers out of range take the default", "Linie=1\r\nL0Rodzaj=99999999999\r\nL0Atrybuty=0x123456789\r\n", 0,
            { {} } },
        { "negative count", "Device=1\r\nLinie=-5\r\n", 1, {} },
        { "no count", "Device=1\r\nL0Tresc=x\r\n", 1, {} },
        { "undecodable escape stays", "Linie=1\r\nL0Tresc=<#$ZZ>\r\n", 0,
            { { plkText, QStringLiteral("#$ZZ>"), {} } } },
    };
    for (const auto& c : cases) {
        WriteFile("case.wnf", QByteArray("[Operacja.TNonFiscalEditorView]\r\n") + c.Body);
        QList<TPrintoutLine> lines;
        int device = -1;
        // A count that is missing or negative gives no lines and so false, yet the device is still
        // read.
        EXPECT_EQ(LoadPrintoutFile(Path("case.wnf"), lines, device), !c.Lines.isEmpty()) << c.What;
        EXPECT_EQ(device, c.Device) << c.What;
        EXPECT_EQ(lines, c.Lines) << c.What;
    }

    WriteFile("huge.wnf", "[Operacja.TNonFiscalEditorView]\r\nLinie=2000000000\r\n");
    QList<TPrintoutLine> lines;
    int device = 0;
    // A huge count is cut to MaxLines and still loads, so a damaged file can't ask for two billion
    // lines.
    EXPECT_TRUE(LoadPrintoutFile(Path("huge.wnf"), lines, device));
    EXPECT_EQ(lines.size(), MaxLines);

    // The list still holds the lines of the load before. A failed load must empty it and not leave
    // them standing.
    EXPECT_FALSE(LoadPrintoutFile(Path("missing.wnf"), lines, device));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(LoadPrintoutFile(QString(), lines, device));
}

TEST(PrintoutMeasures, CellsPaperAndCharactersPerLine)
{
    // The width is the columns times 9 pixels, or times 13 with the wide font: 64 * 9 = 576 and 44
    // * 13 = 572. Zero columns count as one, which gives 9.
    EXPECT_EQ(PaperWidthPixels(64, false), 576);
    EXPECT_EQ(PaperWidthPixels(44, false), 396);
    EXPECT_EQ(PaperWidthPixels(44, true), 572);
    EXPECT_EQ(PaperWidthPixels(42, false), 378);
    EXPECT_EQ(PaperWidthPixels(0, false), 9);
    // The paper width is divided by the character width and the remainder dropped. Small text
    // matches a width of 7: 576 / 7 gives 82 and 572 / 7 gives 81. Bold alone halves the count as
    // Large does, but has no effect on Small, and DoubleWidth halves the count once more.
    const struct
    {
        TNonFiscalLineAttrs Attrs;
        int Columns;
        bool Wide;
        int Chars;
    } cases[] = {
        { {}, 64, false, 64 },
        { LineAttrs({ &A::Large }), 64, false, 32 },
        { LineAttrs({ &A::Bold }), 64, false, 32 },
        { LineAttrs({ &A::Small }), 64, false, 82 },
        { LineAttrs({ &A::Small, &A::Bold }), 64, false, 82 },
        { LineAttrs({ &A::DoubleWidth }), 64, false, 32 },
        { LineAttrs({ &A::QuadWidth }), 64, false, 16 },
        { LineAttrs({ &A::Large, &A::DoubleWidth }), 64, false, 16 },
        { {}, 44, true, 44 },
        { LineAttrs({ &A::Large }), 44, true, 22 },
        { LineAttrs({ &A::Small }), 44, true, 81 },
        { {}, 42, false, 42 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharsPerLine(c.Attrs, c.Columns, c.Wide), c.Chars)
            << Protocol::Commands::NonFiscalPrintouts::AttributesToWord(c.Attrs) << " " << c.Columns;
    EXPECT_STREQ(GlyphCell(LineAttrs({ &A::Bold, &A::Large }), false).Sheet, "PF_18X42");
    EXPECT_EQ(GlyphCell(LineAttrs({ &A::Small }), true).Height, 19);
}

TEST(PrintoutLinesFit, CutsTextLinesPerProfile)
{
    using namespace Protocol::Commands::PrinterInfo;
    // Longer than a line of any profile below, so each text line made of it has to be cut.
    const QString seventy(70, QLatin1Char('x'));
    const QList<TPrintoutLine> lines = {
        { plkText, seventy, {} },
        { plkText, seventy, LineAttrs({ &A::Large }) },
        { plkQRCode, seventy, {} },
        { plkText, QStringLiteral("short"), LineAttrs({ &A::QuadWidth }) },
    };
    // The lengths follow the order of the lines: normal text, Large at half the count, the QR code
    // at its full 70 because its data must not be cut, and a short text that already fits.
    const struct
    {
        THeaderDeviceProfile Profile;
        QList<qsizetype> Lengths;
    } cases[] = {
        { hdpKESTRO64, { 64, 32, 70, 5 } },
        { hdpKESTRO44_57, { 44, 22, 70, 5 } },
        { hdpKESTRO44_80, { 44, 22, 70, 5 } },
        { hdp42, { 42, 21, 70, 5 } },
    };
    for (const auto& c : cases) {
        const QList<TPrintoutLine> fitted
            = FitPrintoutLines(lines, ProfileLineCharCount(c.Profile), ProfileUsesWideFont(c.Profile));
        QList<qsizetype> lengths;
        for (const TPrintoutLine& line : fitted)
            lengths << line.Text.size();
        EXPECT_EQ(lengths, c.Lengths) << int(c.Profile);
        // The cut takes characters off the end and keeps the start.
        EXPECT_TRUE(seventy.startsWith(fitted[0].Text));
    }
}

TEST(PrintoutLinesConvert, EachKindBecomesItsPrintoutLine)
{
    // Every line gets the same two attributes, so the result shows which kinds pass them on.
    const TNonFiscalLineAttrs inverse = LineAttrs({ &A::Inverse, &A::Bold });
    const QList<TPrintoutLine> lines = {
        { plkText, QStringLiteral(" Hello "), inverse },
        { plkText, QStringLiteral("   "), inverse },
        { plkQRCode, QStringLiteral("qr data"), inverse },
        { plkBarcode, QStringLiteral("123"), inverse },
        { plkUnderline, QStringLiteral("ignored"), inverse },
        { plkEmpty, QString(), inverse },
        { plkGraphic, QStringLiteral(" 4 "), inverse },
    };
    // Blank text becomes 255, the same as an empty line, and loses its attributes. Text, QR code
    // and barcode keep theirs. An underline drops its text, and a graphic sends its number
    // trimmed, " 4 " as "4".
    const struct
    {
        const char* Number;
        QStringList Args;
        bool KeepsAttrs;
    } expected[] = {
        { "1", { QStringLiteral(" Hello ") }, true },
        { "255", {}, false },
        { "249", { QStringLiteral("qr data") }, true },
        { "252", { QStringLiteral("123") }, true },
        { "254", {}, false },
        { "255", {}, false },
        { "250", { QStringLiteral("4") }, false },
    };
    const QList<TNonFiscalLine> converted = ToNonFiscalLines(lines);
    // Each line gives exactly one printout line. A wrong count stops the test here, because the
    // loop uses the same index for the expected table.
    ASSERT_EQ(converted.size(), lines.size());
    for (qsizetype i = 0; i < converted.size(); ++i) {
        EXPECT_EQ(converted[i].Number, QString::fromLatin1(expected[i].Number)) << i;
        EXPECT_EQ(converted[i].Args, expected[i].Args) << i;
        EXPECT_EQ(converted[i].Attrs, expected[i].KeepsAttrs ? inverse : TNonFiscalLineAttrs {}) << i;
    }
}

} // namespace
