/*
 * Tests the conversion between lines with bold and alignment and the marked-up text that stores
 * them. Codes stand at the start of a line: ESC + for bold, ESC | for centre, ESC > for right, and
 * none for plain left text. Encoding writes them in a fixed order and joins the lines with LF;
 * parsing splits the text first and then reads the codes of each line.
 */
#include "Protocol.PrintTextMarkup.h"

#include <gtest/gtest.h>

using namespace Protocol::PrintTextMarkup;
using namespace Qt::Literals::StringLiterals;

// Readable lines in failure messages; found by argument lookup.
[[maybe_unused]] static void PrintTo(const TPrintLine& line, std::ostream* os)
{
    *os << "{\"" << line.Text.toStdString() << "\", bold " << line.Bold << ", align " << int(line.Align) << "}";
}

namespace {

// The defaults describe a line that is written without codes.
TPrintLine Line(const QString& text, bool bold = false, TPrintAlign align = paLeft)
{
    return TPrintLine { text, bold, align };
}

} // namespace

TEST(PrintTextMarkup, EncodesBoldBeforeAlignmentAndJoinsWithLineFeeds)
{
    const struct
    {
        QList<TPrintLine> Lines;
        QString Markup;
    } cases[] = {
        { {}, u""_s },
        { { Line(u"AB"_s, true, paCenter), Line(u"C"_s) }, u"\x1b+\x1b|AB\nC"_s },
        { { Line(u"R"_s, false, paRight) }, u"\x1b>R"_s },
        { { Line(u"B"_s, true, paRight) }, u"\x1b+\x1b>B"_s },
        { { Line(u""_s), Line(u""_s, true), Line(u"żółć"_s, false, paCenter) }, u"\n\x1b+\n\x1b|żółć"_s },
    };
    // Each row is checked both ways, so the markup listed must be exactly what the encoder writes
    // and must also parse back to the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Markup.toStdString());
        EXPECT_EQ(EncodePrintLines(c.Lines), c.Markup);
        EXPECT_EQ(ParsePrintLines(c.Markup), c.Lines);
    }
}

TEST(PrintTextMarkup, ParsesTheCodesAtTheStartOfOneLine)
{
    // Codes may come in either order or be repeated, and the last alignment wins. An ESC that
    // starts no code is dropped and ends the reading, so ESC ESC + leaves "ESC +" as plain text.
    const struct
    {
        QString Line;
        TPrintLine Expected;
    } cases[] = {
        { u"plain"_s, Line(u"plain"_s) },
        { u"\x1bxY"_s, Line(u"xY"_s) },
        { u"\x1b"_s, Line(u""_s) },
        { u"\x1b>\x1b|Z"_s, Line(u"Z"_s, false, paCenter) },
        { u"\x1b|\x1b>Z"_s, Line(u"Z"_s, false, paRight) },
        { u"\x1b>\x1b+\x1b+Q"_s, Line(u"Q"_s, true, paRight) },
        { u"\x1b+"_s, Line(u""_s, true) },
        { u"\x1b+\x1b"_s, Line(u""_s, true) },
        // Codes stop at the first character that is no code.
        { u"A\x1b+"_s, Line(u"A\x1b+"_s) },
        { u"\x1b+ \x1b|x"_s, Line(u" \x1b|x"_s, true) },
        { u"\x1b\x1b+"_s, Line(u"\x1b+"_s) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        EXPECT_EQ(ParsePrintLine(c.Line), c.Expected);
    }
}

TEST(PrintTextMarkup, SplitsTextAtEveryKindOfLineBreak)
{
    // CR and LF each end a line on their own, and a break at the very end opens no further line.
    // In "A", CR, LF the CR ends "A" and the LF ends an empty line, which gives two.
    const struct
    {
        QString Text;
        QStringList Texts;
    } cases[] = {
        { u""_s, {} },
        { u"A"_s, { u"A"_s } },
        { u"A\n"_s, { u"A"_s } },
        { u"\n"_s, { u""_s } },
        { u"A\n\nB"_s, { u"A"_s, u""_s, u"B"_s } },
        { u"A\rB"_s, { u"A"_s, u"B"_s } },
        // A CR LF already in the text leaves an empty line behind it.
        { u"A\r\nB"_s, { u"A"_s, u""_s, u"B"_s } },
        { u"A\r\n"_s, { u"A"_s, u""_s } },
        { u"A\r"_s, { u"A"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        QStringList texts;
        for (const TPrintLine& line : ParsePrintLines(c.Text))
            texts << line.Text;
        EXPECT_EQ(texts, c.Texts);
    }
}

TEST(PrintTextMarkup, EachLineKeepsItsOwnCodes)
{
    // The second line has no codes and must come out plain and left, though the line before it is
    // bold and centred.
    const QList<TPrintLine> expected
        = { Line(u"Nagłówek"_s, true, paCenter), Line(u"NIP 123"_s), Line(u"kasa 1"_s, false, paRight) };
    EXPECT_EQ(ParsePrintLines(u"\x1b+\x1b|Nagłówek\nNIP 123\n\x1b>kasa 1"_s), expected);
}
