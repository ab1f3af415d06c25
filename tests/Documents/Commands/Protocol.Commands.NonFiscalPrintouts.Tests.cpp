/*
 * Covers how a non-fiscal printout becomes packets for the printer, and the helpers that work is
 * built on. BuildNonFiscalPackets emits a start packet, one packet per numbered line and an end
 * packet, each part under its own switch, with texts converted to the chosen code page. Line
 * attributes end up partly as numeric fields and partly as spaces or an escape inside the first
 * argument, depending on what the printer can align itself. Further tests cover the attribute
 * word, the clearing of conflicting attributes, the width calculation and the catalogue of
 * printout types.
 */
#include "Protocol.Commands.NonFiscalPrintouts.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::NonFiscalPrintouts;

namespace {

// Takes pointers to members, so a case can list the attributes it sets and leave the others off.
TNonFiscalLineAttrs Attrs(std::initializer_list<bool TNonFiscalLineAttrs::*> set)
{
    TNonFiscalLineAttrs attrs;
    for (auto field : set)
        attrs.*field = true;
    return attrs;
}

using A = TNonFiscalLineAttrs;

// A printout of type 2 with only the lines part asked for.
TNonFiscalPrintout LinesOnly(const TNonFiscalLine& line)
{
    // SendLines is not touched: the helper relies on it being on by default.
    TNonFiscalPrintout printout;
    printout.PrintoutId = QStringLiteral("2");
    printout.SendHeader = false;
    printout.SendFooter = false;
    printout.Lines = { line };
    return printout;
}

QByteArray OneLine(const TNonFiscalLine& line, int codePage = 1, int lineWidth = 40)
{
    const QList<QByteArray> packets = BuildNonFiscalPackets(LinesOnly(line), codePage, lineWidth);
    // Any other number of packets gives a text such as "<0 packets>", which fails the comparison
    // and shows the count instead of reading a missing element.
    return packets.size() == 1 ? packets.front() : QByteArray("<" + QByteArray::number(packets.size()) + " packets>");
}

TEST(NonFiscalPackets, StartPacketCarriesOptionsKidAndProtocol)
{
    // The fields after "0;" are the printout id, the header id, the option sum, the transaction id
    // flag and the protocol. In the option sum no header is 4, copy only is 2, and margin and no
    // stripes make 9 together, so all four give 15. The id text follows "$w" and is ended by CR.
    // Names such as <ESC> stay plain text in ids, unlike in line arguments.
    const struct
    {
        const char* What;
        std::function<void(TNonFiscalPrintout&)> Set;
        QByteArray Expected;
    } cases[] = {
        { "no header only", [](TNonFiscalPrintout& p) { p.OptionNoHeader = true; }, "0;2;0;4;0;0$w" },
        { "every option",
            [](TNonFiscalPrintout& p) {
                p.OptionMargin = p.OptionCopyOnly = p.OptionNoHeader = p.OptionNoStripes = true;
            },
            "0;2;0;15;0;0$w" },
        { "margin and no stripes", [](TNonFiscalPrintout& p) { p.OptionMargin = p.OptionNoStripes = true; },
            "0;2;0;9;0;0$w" },
        { "transaction id",
            [](TNonFiscalPrintout& p) {
                p.OptionNoHeader = true;
                p.UseTransactionId = true;
                p.TransactionId = QStringLiteral("1234567");
            },
            "0;2;0;4;1;0$w1234567\r" },
        { "kid without an id: a lone CR", [](TNonFiscalPrintout& p) { p.UseTransactionId = true; }, "0;2;0;0;1;0$w\r" },
        { "protocol 2 and header 3",
            [](TNonFiscalPrintout& p) {
                p.ProtocolIndex = 2;
                p.HeaderId = QStringLiteral("3");
            },
            "0;2;3;0;0;2$w" },
        { "ids go through the code page as they stand",
            [](TNonFiscalPrintout& p) {
                p.PrintoutId = U(" ł");
                p.HeaderId = U("x");
                p.UseTransactionId = true;
                p.TransactionId = U("<ESC>ł");
            },
            "0; \xB3;x;0;1;0$w<ESC>\xB3\r" },
    };
    for (const auto& c : cases) {
        TNonFiscalPrintout printout;
        printout.PrintoutId = QStringLiteral("2");
        printout.HeaderId = QStringLiteral("0");
        printout.SendLines = false;
        printout.SendFooter = false;
        // Runs after the common values are set, so a case may replace any of them.
        c.Set(printout);
        const QList<QByteArray> packets = BuildNonFiscalPackets(printout, 1, 40);
        // Must be an ASSERT, since front() on an empty list is not allowed.
        ASSERT_EQ(packets.size(), 1) << c.What;
        EXPECT_EQ(packets.front(), c.Expected) << c.What;
    }
}

TEST(NonFiscalPackets, LinePacketAttributeFields)
{
    // The fields in order are large, inverse, font, centring and a sum of styles: bold 1, double
    // height 2, double width 4, inverse 8, quadruple height 16, quadruple width 32. Trailing zero
    // fields are dropped, so no attributes means no field at all. Small gives font 2 and wins over
    // Font2. The last case sums 1 + 2 + 8 + 32 = 43 and leaves centring at 0, because that line is
    // centred with spaces. Right has no field; it works through the argument.
    const struct
    {
        TNonFiscalLineAttrs Attrs;
        QByteArray Field;
    } cases[] = {
        { {}, "" },
        { Attrs({ &A::Large }), ";1" },
        { Attrs({ &A::Inverse }), ";0;1;0;0;8" },
        { Attrs({ &A::Font2 }), ";0;0;1" },
        { Attrs({ &A::Small, &A::Font2 }), ";0;0;2" },
        { Attrs({ &A::Center }), ";0;0;0;1" },
        { Attrs({ &A::Bold }), ";0;0;0;0;1" },
        { Attrs({ &A::DoubleHeight }), ";0;0;0;0;2" },
        { Attrs({ &A::DoubleWidth }), ";0;0;0;0;4" },
        { Attrs({ &A::QuadHeight }), ";0;0;0;0;16" },
        { Attrs({ &A::QuadWidth }), ";0;0;0;0;32" },
        { Attrs({ &A::Right }), "" },
        // The printer centres wide enlarged lines badly: spaces do it.
        { Attrs({ &A::Center, &A::DoubleWidth, &A::Bold }), ";0;0;0;0;5" },
        { Attrs({ &A::Center, &A::DoubleWidth, &A::Large }), ";1;0;0;0;4" },
        { Attrs({ &A::Center, &A::DoubleWidth }), ";0;0;0;1;4" },
        { Attrs({ &A::Large, &A::Inverse, &A::Font2, &A::Center, &A::Bold, &A::DoubleHeight, &A::QuadWidth }),
            ";1;1;1;0;43" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineAttributesField(c.Attrs), c.Field) << AttributesToWord(c.Attrs);
        // Compares only the head of the packet: three characters for "2;1", the field, and two for
        // "$w". The argument behind it may carry padding or an escape, which the next test covers.
        EXPECT_EQ(OneLine({ QStringLiteral("1"), { QStringLiteral("A") }, c.Attrs }).left(3 + c.Field.size() + 2),
            "2;1" + c.Field + "$w")
            << AttributesToWord(c.Attrs);
    }
}

TEST(NonFiscalPackets, LinePacketArguments)
{
    // Padding is worked out from the reduced width. Bold and double width turn 40 into 10
    // characters, so "AB" gets (10 - 2) / 2 = 4 spaces in front. Right-aligned with quadruple
    // width and large, 40 becomes 5 and "AB" gets 3 spaces; at width 64 it becomes 8 and gets 6.
    // Text longer than the reduced width is left as it is. Otherwise right alignment puts ESC >
    // before the first argument, even an empty one.
    const struct
    {
        const char* What;
        TNonFiscalLine Line;
        int CodePage;
        int LineWidth;
        // Every argument is ended by CR, so a decoded <CR> gives two in a row. The literal is
        // split after \x1b where an "a" follows, as the compiler would otherwise read that letter
        // as part of the escape.
        QByteArray Expected;
    } cases[] = {
        { "plain", { "1", { "Abc" }, {} }, 1, 40, "2;1$wAbc\r" },
        { "inner empty kept, trailing dropped", { "1", { "Abc", "", "x", "" }, Attrs({ &A::Bold }) }, 1, 40,
            "2;1;0;0;0;0;1$wAbc\r\rx\r" },
        { "all empty", { "1", { "", "", "" }, {} }, 1, 40, "2;1$w" },
        { "no arguments", { "7", {}, {} }, 1, 40, "2;7$w" },
        { "centred with spaces", { "1", { "AB" }, Attrs({ &A::Center, &A::DoubleWidth, &A::Bold }) }, 1, 40,
            "2;1;0;0;0;0;5$w    AB\r" },
        { "centring counts characters, not bytes",
            { "1", { U("ąę") }, Attrs({ &A::Center, &A::DoubleWidth, &A::Bold }) }, 0, 40,
            "2;1;0;0;0;0;5$w    \x86\x91\r" },
        { "too long to centre", { "1", { "ABCDEFGHIJK" }, Attrs({ &A::Center, &A::DoubleWidth, &A::Bold }) }, 1, 40,
            "2;1;0;0;0;0;5$wABCDEFGHIJK\r" },
        { "printer centres", { "1", { "AB" }, Attrs({ &A::Center, &A::DoubleWidth }) }, 1, 40, "2;1;0;0;0;1;4$wAB\r" },
        { "right: ESC > on the first argument only", { "1", { "A", "B" }, Attrs({ &A::Right }) }, 1, 40,
            "2;1$w\x1b>A\rB\r" },
        { "right, quadruple wide enlarged: padded",
            { "1", { "AB", "C" }, Attrs({ &A::Right, &A::QuadWidth, &A::Large }) }, 1, 40,
            "2;1;1;0;0;0;32$w   AB\rC\r" },
        { "right padding follows the printer's width", { "1", { "AB" }, Attrs({ &A::Right, &A::QuadWidth, &A::Bold }) },
            1, 64, "2;1;0;0;0;0;33$w      AB\r" },
        { "right, quadruple wide, long text unchanged",
            { "1", { "ABCDEF" }, Attrs({ &A::Right, &A::QuadWidth, &A::Bold }) }, 1, 40, "2;1;0;0;0;0;33$wABCDEF\r" },
        { "right wins over centring", { "1", { "AB" }, Attrs({ &A::Right, &A::Center, &A::DoubleWidth, &A::Bold }) }, 1,
            40, "2;1;0;0;0;0;5$w\x1b>AB\r" },
        { "escape names become bytes", { "1", { "<ESC>a", "x<#$41>y", "<CR>" }, {} }, 1, 40,
            "2;1$w\x1b"
            "a\rxAy\r\r\r" },
        { "a right-aligned empty argument still gets ESC >", { "1", { "", "x" }, Attrs({ &A::Right }) }, 1, 40,
            "2;1$w\x1b>\rx\r" },
        { "number converted as it stands", { U(" ł"), { "a" }, {} }, 3, 40, "2; \x88$wa\r" },
        { "code page 0", { "1", { U("żółw ł") }, {} }, 0, 40, "2;1$w\xA7\xA2\x92w \x92\r" },
        { "code page 1", { "1", { U("żółw ł") }, {} }, 1, 40, "2;1$w\xBF\xF3\xB3w \xB3\r" },
        { "code page 2", { "1", { U("żółw ł") }, {} }, 2, 40, "2;1$w\xBF\xF3\xB3w \xB3\r" },
        { "code page 3", { "1", { U("żółw ł") }, {} }, 3, 40, "2;1$w\xAB\xA2\x88w \x88\r" },
    };
    // The code page and width vary by case; the printout id is the fixed 2 from LinesOnly, the
    // first number of every expected packet.
    for (const auto& c : cases)
        EXPECT_EQ(OneLine(c.Line, c.CodePage, c.LineWidth), c.Expected) << c.What;
}

TEST(NonFiscalPackets, EndPacketAndIndependentFooter)
{
    const struct
    {
        const char* What;
        std::function<void(TNonFiscalPrintout&)> Set;
        QList<QByteArray> Expected;
    } cases[] = {
        { "nothing in the footer", [](TNonFiscalPrintout&) {}, { "1;2;0;0$w" } },
        { "system number and line 2 only",
            [](TNonFiscalPrintout& p) {
                p.SystemNumber = QStringLiteral("123");
                p.AdditionalLine2 = QStringLiteral("Z");
            },
            { "1;2;1;2$w123\r\rZ\r" } },
        { "line 3 sends all three", [](TNonFiscalPrintout& p) { p.AdditionalLine3 = QStringLiteral("C"); },
            { "1;2;0;3$w\r\rC\r" } },
        { "footer texts are converted, never decoded",
            [](TNonFiscalPrintout& p) {
                p.SystemNumber = U("<ESC>ł");
                p.AdditionalLine1 = U("<#$41>");
            },
            { "1;2;1;1$w<ESC>\xB3\r<#$41>\r" } },
        { "independent footer alone",
            [](TNonFiscalPrintout& p) {
                p.IndependentFooter = true;
                // Both parts are switched on to show that an independent footer suppresses them;
                // its end packet also carries 255 in place of the printout id.
                p.SendHeader = p.SendLines = true;
            },
            { "1;255;0;0$w" } },
        { "independent without the footer: nothing",
            [](TNonFiscalPrintout& p) {
                p.IndependentFooter = true;
                p.SendFooter = false;
            },
            {} },
    };
    for (const auto& c : cases) {
        TNonFiscalPrintout printout;
        printout.PrintoutId = QStringLiteral("2");
        printout.SendHeader = false;
        // Gives the printout a line that could be sent, so the independent footer case would fail
        // if lines were not held back.
        printout.Lines = { { "1", { "x" }, {} } };
        printout.SendLines = false;
        c.Set(printout);
        EXPECT_EQ(BuildNonFiscalPackets(printout, 1, 40), c.Expected) << c.What;
    }
}

// The switches are left at their defaults here, so all three parts are sent. The line without a
// number produces no packet but stays in the caller's printout.
TEST(NonFiscalPackets, WholePrintoutInOrderAndLinesWithoutNumbersSkipped)
{
    TNonFiscalPrintout printout;
    printout.PrintoutId = QStringLiteral("7");
    printout.HeaderId = QStringLiteral("0");
    printout.Lines = { { "1", { "a" }, {} }, { "", { "skipped" }, {} }, { "1", { "b" }, {} } };
    printout.SystemNumber = QStringLiteral("S1");
    const TNonFiscalPrintout before = printout;
    EXPECT_EQ(BuildNonFiscalPackets(printout, 1, 40),
        (QList<QByteArray> { "0;7;0;0;0;0$w", "7;1$wa\r", "7;1$wb\r", "1;7;1;0$wS1\r" }));
    EXPECT_EQ(printout.Lines.size(), before.Lines.size());
}

TEST(NonFiscalAttributes, WordConflictsAndNormalisation)
{
    // All eleven attributes, which fill bits 0 to 10 of the word, hence 0x7FF.
    const TNonFiscalLineAttrs all = Attrs({ &A::Large, &A::Bold, &A::Font2, &A::Center, &A::DoubleHeight,
        &A::DoubleWidth, &A::Inverse, &A::QuadHeight, &A::QuadWidth, &A::Small, &A::Right });
    EXPECT_EQ(AttributesToWord(all), 0x7FF);
    // Bits above the eleventh are ignored when a word is read.
    EXPECT_EQ(AttributesFromWord(0xFFFF), all);
    EXPECT_EQ(AttributesToWord(Attrs({ &A::Inverse })), 1 << 6);
    EXPECT_EQ(AttributesFromWord(1 << 10), Attrs({ &A::Right }));
    // The argument is a bit index, not a mask. An index outside 0 to 10 yields 0, the same answer
    // as for an attribute without conflicts such as inverse, index 6.
    EXPECT_EQ(ConflictMask(9), (1 << 0) | (1 << 1) | (1 << 2));
    EXPECT_EQ(ConflictMask(6), 0);
    EXPECT_EQ(ConflictMask(11), 0);
    EXPECT_EQ(ConflictMask(-1), 0);

    // An attribute that is visited and still set clears those it conflicts with, so the visiting
    // order decides the winner. Small beats Large, Bold and Font2, the quadruple sizes beat the
    // double ones, and Center beats Right. With everything set, that leaves five attributes. Large
    // and Font2 do not conflict.
    const struct
    {
        TNonFiscalLineAttrs In;
        TNonFiscalLineAttrs Out;
    } cases[] = {
        { Attrs({ &A::Small, &A::Bold, &A::Font2 }), Attrs({ &A::Small }) },
        { Attrs({ &A::Large, &A::Bold }), Attrs({ &A::Bold }) },
        { Attrs({ &A::Large, &A::Font2 }), Attrs({ &A::Large, &A::Font2 }) },
        { Attrs({ &A::Center, &A::Right }), Attrs({ &A::Center }) },
        { Attrs({ &A::DoubleWidth, &A::QuadWidth }), Attrs({ &A::QuadWidth }) },
        { Attrs({ &A::DoubleHeight, &A::QuadHeight }), Attrs({ &A::QuadHeight }) },
        // Bold is visited before Large and clears it, so Large clears nothing.
        { Attrs({ &A::Large, &A::Bold, &A::Font2 }), Attrs({ &A::Bold, &A::Font2 }) },
        { all, Attrs({ &A::Center, &A::Inverse, &A::QuadHeight, &A::QuadWidth, &A::Small }) },
        { Attrs({ &A::Inverse }), Attrs({ &A::Inverse }) },
    };
    // Comparing words instead of structs makes a failure print numbers whose bits name the
    // attributes; the input word identifies the case.
    for (const auto& c : cases)
        EXPECT_EQ(AttributesToWord(NormalizeAttributes(c.In)), AttributesToWord(c.Out)) << AttributesToWord(c.In);
}

TEST(NonFiscalAttributes, AlignmentMeasures)
{
    EXPECT_EQ(EffectiveLineWidth({}, 40), 40);
    EXPECT_EQ(EffectiveLineWidth(Attrs({ &A::Large }), 40), 20);
    EXPECT_EQ(EffectiveLineWidth(Attrs({ &A::Bold, &A::DoubleWidth }), 40), 10);
    // Bold halves 42 to 21 and quadruple width divides that by 4, rounded down to 5. Double width
    // is not applied on top of it, or the result would be 2.
    EXPECT_EQ(EffectiveLineWidth(Attrs({ &A::Bold, &A::QuadWidth, &A::DoubleWidth }), 42), 5);
    // Spaces are needed only when centring, a widened font and Large or Bold come together;
    // without any one of them the printer does the centring or there is none to do.
    EXPECT_TRUE(NeedsSpaceCentering(Attrs({ &A::Center, &A::QuadWidth, &A::Large })));
    EXPECT_FALSE(NeedsSpaceCentering(Attrs({ &A::Center, &A::QuadWidth })));
    EXPECT_FALSE(NeedsSpaceCentering(Attrs({ &A::QuadWidth, &A::Large })));
    // The line holds 10 characters, and (10 - 3) / 2 rounds down to 3 spaces.
    EXPECT_EQ(CenterWithSpaces(QStringLiteral("ABC"), Attrs({ &A::Center, &A::DoubleWidth, &A::Bold }), 40),
        QStringLiteral("   ABC"));
    // Quadruple width without Large or Bold does not call for padding, so the printer's own right
    // alignment is used.
    EXPECT_EQ(AlignFirstArgumentRight(QStringLiteral("x"), Attrs({ &A::QuadWidth }), 40),
        QString(QChar(0x1B)) + QStringLiteral(">x"));
}

TEST(NonFiscalCatalogue, RowsAsThePrinterKnowsThem)
{
    const QList<TNonFiscalPrintoutType> types = PrintoutTypes();
    // Has to stop the test on failure, because front() and back() below need a filled list.
    ASSERT_EQ(types.size(), 67);
    EXPECT_EQ(types.front().Id, 2);
    EXPECT_EQ(types.front().Name, U("Transakcje odłożone"));
    EXPECT_EQ(types.back().Id, 200);
    EXPECT_EQ(types.back().Headers, (QStringList { U("WYDRUK NIEFISKALNY"), QString() }));

    // An unknown id is recorded as a failure and an empty type returned, so the remaining checks
    // still run. The fatal gtest macros could not be used here, as they return without a value.
    const auto find = [&](qint32 id) {
        for (const TNonFiscalPrintoutType& type : types)
            if (type.Id == id)
                return type;
        ADD_FAILURE() << "no type " << id;
        return TNonFiscalPrintoutType {};
    };
    EXPECT_EQ(find(11).Name, U("Nota kredytowa – zwrot"));
    // The opening quote is typographic and the closing one is plain ASCII. The comparison is
    // exact, so the expected text has to keep that mixture.
    EXPECT_EQ(find(13).Headers, QStringList { U("PŁATNOŚĆ „ZA POBRANIEM\"") });
    EXPECT_EQ(find(120).Headers.value(1), U("Przyznanie punktów „VITAY\""));
    EXPECT_EQ(find(180).Headers.size(), 15);
    EXPECT_EQ(find(180).Headers.value(9), U("POTWIERDZ. PRZYJĘCIA TOWARU – REKLAMACJA"));
    EXPECT_EQ(find(22).Headers.value(2), U("Pokwitowanie"));
    // These types have no header entries at all, which differs from the two loops below, where an
    // entry exists but is empty.
    for (const qint32 id : { 100, 190, 195 })
        EXPECT_TRUE(find(id).Headers.isEmpty()) << id;
    for (const qint32 id : { 120, 121, 122 })
        EXPECT_EQ(find(id).Headers.value(0, QStringLiteral("missing")), QString()) << id;
    for (const qint32 id : { 170, 200 })
        EXPECT_EQ(find(id).Headers.value(1, QStringLiteral("missing")), QString()) << id;

    // The catalogue is a fresh copy each time.
    QList<TNonFiscalPrintoutType> copy = PrintoutTypes();
    copy.front().Headers.clear();
    // Type 2 has two headers; finding both after the copy was cleared shows that the caller's
    // changes do not reach the catalogue.
    EXPECT_EQ(PrintoutTypes().front().Headers.size(), 2);
}

} // namespace
