/*
 * Pins down the fixed texts of the sample printouts and the raw lines made from text and flags,
 * without a window or device. The expectations are mostly sizes, single characters and exact rows,
 * so a changed sample has to be matched here. The splitting tests compare the lengths of the
 * pieces and, for the runs, join them again to show that nothing is lost. The raw line table shows
 * which flag wins when several claim the same field.
 */
#include "Commands.PrintoutSamples.h"
#include "Commands.RawLines.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace Samples = Commands::PrintoutSamples;

namespace {

// Reduces a split to its piece sizes, so it can be compared with one list.
QList<qsizetype> Lengths(const QStringList& texts)
{
    QList<qsizetype> lengths;
    for (const QString& text : texts)
        lengths << text.size();
    return lengths;
}

} // namespace

TEST(PrintoutSamples, TheCharactersOfPrintout200EndInWindows1250WithItsUndefinedBytes)
{
    const QString characters = Samples::PrintableCharacters();
    ASSERT_EQ(characters.size(), Samples::PrintableCharacterCount);
    EXPECT_EQ(characters.left(3), QStringLiteral(" !\""));
    // Index 94 is 0x20 + 94 = 0x7E. The next character checked is already 0x80, so 0x7F is left
    // out here.
    EXPECT_EQ(characters.at(94), QLatin1Char('~'));
    // 0x80 is the euro sign, 0x81 undefined and kept as U+0081.
    EXPECT_EQ(characters.mid(95, 4), QString::fromUtf16(u"\u20AC\u0081\u201A\u0083"));
    EXPECT_EQ(characters.right(2), QString::fromUtf16(u"\u016F\u00FA"));
}

TEST(PrintoutSamples, RunsAreFourShorterThanTheLineAndKeepAFinalEmptyRun)
{
    // A run takes Width - 4 characters: for 64 that gives 60 + 60 + 49 = 169. At 17 the thirteen
    // runs of 13 use up everything and an empty one still follows. Width 4 makes the run length 0
    // and width 0 makes it negative, which leaves the whole sequence in one piece.
    struct
    {
        int Width;
        QList<qsizetype> Lengths;
    } cases[] = {
        { 64, { 60, 60, 49 } },
        { 40, { 36, 36, 36, 36, 25 } },
        // 169 = 13 x 13: the sequence ends on a run boundary.
        { 17, { 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 0 } },
        // No run is ever full.
        { 4, { 169 } },
        { 0, { 169 } },
    };
    for (const auto& c : cases) {
        const QStringList runs = Samples::PrintableCharacterRuns(c.Width);
        EXPECT_EQ(Lengths(runs), c.Lengths) << c.Width;
        EXPECT_EQ(runs.join(QString()), Samples::PrintableCharacters()) << c.Width;
    }
}

TEST(PrintoutSamples, TheCapabilityFontsLinesRunFrom33To127)
{
    // These lines use the full width. 33 to 127 makes 95 characters: 64 + 31, 32 + 32 + 31 or 82 +
    // 13. Unlike the runs above, they include 0x7F.
    struct
    {
        int Width;
        QList<qsizetype> Lengths;
    } cases[] = {
        { 64, { 64, 31 } },
        { 32, { 32, 32, 31 } },
        { 82, { 82, 13 } },
    };
    for (const auto& c : cases) {
        const QStringList lines = Samples::PrintableCharacterLines(c.Width);
        EXPECT_EQ(Lengths(lines), c.Lengths) << c.Width;
        EXPECT_EQ(lines.first().front(), QLatin1Char('!'));
        EXPECT_EQ(lines.last().back(), QChar(0x7F));
    }
    // Each font block names its run width; the small font runs 82 wide.
    EXPECT_EQ(Samples::CapabilityFonts.back().RunWidth, 82);
    EXPECT_EQ(Samples::CapabilityFonts.back().Flags, nfpiSmall);
}

TEST(PrintoutSamples, TheTablesAreSixteenRowsOfTheirFontsWidthDrawnInDeviceCodes)
{
    // Both pairs need the same type for this loop to compile, so the two tables must be of one
    // type.
    for (const auto& [table, width] :
        { std::pair(Samples::NormalFontTable, 64), std::pair(Samples::SmallFontTable, 82) }) {
        for (const char* row : table) {
            // Converted before measuring: the drawing characters take several bytes in UTF-8, and
            // the width counts characters.
            const QString text = QString::fromUtf8(row);
            EXPECT_EQ(text.size(), width) << row;
            // Drawn, the row holds no drawing character and no hyphen.
            const QString drawn = Samples::BoxDrawn(text);
            // BoxDrawn has to replace all eleven of these, each by a control code, and leave
            // letters alone. The hyphen stands first in the class to be taken literally instead of
            // forming a range.
            EXPECT_FALSE(drawn.contains(QRegularExpression(QStringLiteral("[-|\u2019\u2022\u2018\u00BB\u2020\u00AB"
                                                                          "\u201C\u00B7\u201D]"))))
                << row;
        }
    }
    // Widths alone would miss a border shifted by a column, so whole rows are compared, up to
    // index 15, the last.
    EXPECT_EQ(QString::fromUtf8(Samples::NormalFontTable[0]),
        QStringLiteral("’--•-----------•-----------•-----•-------•------•------•-------‘"));
    EXPECT_EQ(QString::fromUtf8(Samples::NormalFontTable[2]),
        QStringLiteral("|Lp|Nazwisko   |Imię       »-----†-------†------†------«Godziny|"));
    EXPECT_EQ(QString::fromUtf8(Samples::NormalFontTable[4]),
        QStringLiteral("»--†-----------†-----------†-----†-------†------†------†-------«"));
    EXPECT_EQ(QString::fromUtf8(Samples::NormalFontTable[14]),
        QStringLiteral("               |   RAZEM   |  26 |    3  |   4  |  15  |   384 |"));
    EXPECT_EQ(QString::fromUtf8(Samples::NormalFontTable[15]),
        QStringLiteral("               “-----------·-----·-------·------·------·-------”"));
    EXPECT_EQ(QString::fromUtf8(Samples::SmallFontTable[2]),
        QStringLiteral("| L.p. | Nazwisko      | Imię          »-----†-------†---------†-------« Godziny |"));
    EXPECT_TRUE(QString::fromUtf8(Samples::SmallFontTable[3]).contains(QStringLiteral("Delegacja")));
    EXPECT_TRUE(QString::fromUtf8(Samples::NormalFontTable[3]).contains(QStringLiteral("|Deleg.|")));

    // Every drawing character has its own code.
    EXPECT_EQ(Samples::BoxDrawn(QStringLiteral("’-•‘»|†«“·”a")),
        QString::fromUtf16(u"\u0001\u0019\u0002\u0003\u0004\u000F\u0005\u0006\u0007\u000B\u000Ea"));
}

TEST(PrintoutSamples, PicturesPoemAndLinkHaveTheirSizes)
{
    for (const char* row : Samples::FirstPicture)
        EXPECT_EQ(QString::fromUtf8(row).size(), Samples::PictureWidth) << row;
    for (const char* row : Samples::SecondPicture)
        EXPECT_EQ(QString::fromUtf8(row).size(), Samples::PictureWidth) << row;
    EXPECT_EQ(Samples::FirstPicture.size(), 28U);
    EXPECT_EQ(Samples::SecondPicture.size(), 19U);

    const QString poem = QString::fromUtf8(Samples::Poem);
    EXPECT_EQ(poem.size(), Samples::PoemLength);
    EXPECT_TRUE(poem.startsWith(QStringLiteral("Litwo! Ojczyzno moja! Ty jestes jak zdrowie")));
    // Without diacritics: plain ASCII.
    EXPECT_FALSE(poem.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7E]"))));

    const QString link = QString::fromUtf8(Samples::CertificateLink);
    EXPECT_EQ(link.size(), Samples::CertificateLinkLength);
    // The back reference repeats the ten digits just captured, so both path parts must hold the
    // same number. It is followed by 18 upper-case hex digits and two parts of letters, digits,
    // hyphens and underscores.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^https://[a-z.]+\\.example\\.com/client-app/certificate/Nip/"
                                                  "(\\d{10})/\\1/[0-9A-F]{18}/[A-Za-z0-9_-]+/[A-Za-z0-9_-]+$"))
                    .match(link)
                    .hasMatch())
        << link.toStdString();
}

TEST(PrintoutSamples, TheLineListsOfPrintout200HaveTheirLengthsAndKeepTheFontSwitch)
{
    EXPECT_EQ(Samples::Coupon().size(), 12U);
    EXPECT_EQ(QString::fromUtf8(Samples::Coupon().back().Text), QStringLiteral("1174926#85"));
    EXPECT_EQ(Samples::Coupon().back().Flags, nfpiBarCode);
    const Samples::TLines matrix = Samples::AttributeMatrix();
    ASSERT_EQ(matrix.size(), 75U);
    EXPECT_EQ(matrix.back().Flags, nfpiUnderline);
    EXPECT_EQ(QString::fromUtf8(matrix[matrix.size() - 3].Text), QString::fromUtf8(Samples::Poem));
    // U+02D9 switches the font set in the middle of a line.
    bool switchKept = false;
    for (const Samples::TPrintoutLine& line : Samples::Printout200Closing())
        switchKept = switchKept
            || QString::fromUtf8(line.Text)
                == QString::fromUtf16(u"5. Przełączanie\u02D9zestawu czcionek\u02D9w locie");
    EXPECT_TRUE(switchKept);
    // The narrow introduction is five lines with one empty line inside.
    const Samples::TLines opening = Samples::Printout200Opening(false);
    // Three lines, then the introduction as five lines and one empty one, then 14 more.
    EXPECT_EQ(opening.size(), 3U + 6U + 14U);
    // The wide text breaks inside a word, so the break itself is fixed as well.
    EXPECT_EQ(QString::fromUtf8(Samples::Printout200Opening(true)[4].Text),
        QStringLiteral("kalnych daje drukarka fiskalna ORVANTA KESTRO ONLINE."));
    EXPECT_EQ(Samples::ReceiptPartOpening().size(), 73U);
}

TEST(RawLines, EveryFieldIsWrittenAndFlagsCombineInTheirOrder)
{
    // The second number names the item, and the flags compete for it: an empty line gives 255,
    // graphic 250 wins over QR code, and QR code 249 wins over ASCII art. In the fifth number
    // small, 2, wins over the second font set, 1.
    struct
    {
        int Flags;
        const char* Text;
        // The last number before $w adds up the attributes: bold 1, high and wide together 6,
        // inverse 8. In the final row 57 is 1 + 8 + 48, the 48 coming from very high and very
        // wide.
        const char* Line;
    } cases[] = {
        { nfpiBold | nfpiCenter, "T", "200;1;1;0;0;1;1$wT\r" },
        { 0, "x", "200;1;0;0;0;0;0$wx\r" },
        // The empty line wins over inverse, which stays an attribute.
        { nfpiEmptyLine | nfpiInverse, "", "200;255;0;1;0;0;8$w\r" },
        { nfpiUnderline, "", "200;254;0;0;0;0;0$w\r" },
        { nfpiLastReceiptNumber, "", "200;253;0;0;0;0;0$w\r" },
        { nfpiGraphic | nfpiQrCode, "7", "200;250;0;0;0;0;0$w7\r" },
        { nfpiQrCode | nfpiASCIIArt, "q", "200;249;0;0;0;0;0$wq\r" },
        { nfpiASCIIArt | nfpiSmall, "#", "200;9;0;0;2;0;0$w#\r" },
        // A barcode only changes the printout.
        { nfpiBarCode, "123456789012345678", "254;1;0;0;0;0;0$w123456789012345678\r" },
        { nfpiSmall | nfpiFontSet2, "s", "200;1;0;0;2;0;0$ws\r" },
        { nfpiFontSet2 | nfpiBold, "c", "200;1;1;0;1;0;1$wc\r" },
        { nfpiHigh | nfpiWide, "w", "200;1;0;0;0;0;6$ww\r" },
        { nfpiBold | nfpiVeryHigh | nfpiVeryWide | nfpiInverse, " M 1234", "200;1;1;1;0;0;57$w M 1234\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commands::RawLines::Line(QString::fromUtf8(c.Text), c.Flags), QString::fromUtf8(c.Line)) << c.Line;
}
