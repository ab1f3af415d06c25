/*
 * Covers the printed header from wizard answers to printer bytes and back. The wizard lays its
 * answers out as lines of typed fields, the content and line-length checks raise EHeaderInvalid
 * with a Polish message, and the write command turns the lines into bytes that the parser can read
 * again. The write command and the parser have to agree on the layout and on the code page, so a
 * change to one needs the same change in the other.
 */
#include "Protocol.Commands.Header.h"
#include "TestValues.h"

#include <gtest/gtest.h>


using namespace Protocol::Commands::Header;

namespace {

THeaderLine HeaderLine(THeaderAlign align, THeaderFontAttrs font, QList<THeaderField> fields)
{
    THeaderLine line;
    line.Align = align;
    line.Font = font;
    line.Fields = std::move(fields);
    return line;
}

THeaderLine PlainLine(QList<THeaderField> fields)
{
    return HeaderLine(haCenter, {}, std::move(fields));
}

// A header the printer accepts.
THeader ValidHeader()
{
    // This is the base for the other tests, which change one thing at a time. It holds the name,
    // postal code and town that the content check requires, each on a line of its own or beside a
    // related field.
    THeader header;
    header.Lines = {
        HeaderLine(haCenter, hfaBold, { { hfkTaxPayerName, QStringLiteral("FIRMA TESTOWA") } }),
        PlainLine({ { hfkStreet, QStringLiteral("ul. Testowa") }, { hfkBuilding, QStringLiteral("12") } }),
        PlainLine({ { hfkPostalCode, QStringLiteral("00-001") }, { hfkCity, QStringLiteral("Warszawa") } }),
    };
    return header;
}

QString ParseMessage(const QByteArray& answer)
{
    // Catches the base class, so both a header error and a number conversion error come back as
    // "class: message"; an empty string means that parsing succeeded.
    THeader header;
    bool tenLines = false;
    try {
        ParseHeader(answer, header, tenLines, Windows1250);
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message();
    }
    return QString();
}

QString ContentsMessage(const THeader& header)
{
    // Only EHeaderInvalid is turned into text; another exception type would escape and fail the
    // test.
    try {
        ValidateHeaderContents(header);
    } catch (const EHeaderInvalid& e) {
        return e.Message();
    }
    return QString();
}

TEST(HeaderCommands, WriteCommandCarriesLinesUpToTheLastWithFields)
{
    THeader sample;
    sample.Lines = {
        HeaderLine(haCenter, hfaBold, { { hfkTaxPayerName, QStringLiteral("FIRMA TESTOWA") } }),
        PlainLine({ { hfkStreet, QStringLiteral("ul. Testowa") }, { hfkBuilding, QStringLiteral("12") } }),
    };
    sample.Lines[1].Align = haCenter;
    THeader gap; // lines 1 and 3 with fields, line 2 and the rest without
    // The trailing lines without fields are cut, so five lines give a count of 3, but the empty
    // second line stays to keep the third in place. Its attributes are sent as well: the two flags
    // add up to 8 + 4 = 12. A field with empty text still counts as a field.
    gap.Lines = { HeaderLine(haLeft, {}, { { hfkCity, U("Łódź") } }), HeaderLine(haRight, hfaInverse | hfa2xWidth, {}),
        HeaderLine(haCenter, {}, { { hfkAdditional, QString() } }), HeaderLine(haLeft, {}, {}),
        HeaderLine(haLeft, {}, {}) };
    THeader eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Lines.append(PlainLine({ { hfkAdditional, QString::number(i) } }));
    // A command holds the line count, the field count of each line and the marker, then for each
    // line its alignment, font attributes, all field kinds and after them all texts, each ended by
    // a carriage return. In the first case "1/0/7/4/" is a centred plain line with a street and a
    // building, followed by their two texts.
    const struct
    {
        THeader Header;
        bool TenLines;
        int CodePage;
        QByteArray Command;
    } cases[] = {
        { sample, false, Windows1250, "2;1;2#a1/1/1/FIRMA TESTOWA\r1/0/7/4/ul. Testowa\r12\r" },
        { sample, true, Windows1250, "2;1;2!a1/1/1/FIRMA TESTOWA\r1/0/7/4/ul. Testowa\r12\r" },
        { gap, false, Mazovia,
            "3;1;0;1#a0/0/3/\x9C\xA2"
            "d\xA6\r2/12/1/0/8/\r" },
        { gap, false, Windows1250,
            "3;1;0;1#a0/0/3/\xA3\xF3"
            "d\x9F\r2/12/1/0/8/\r" },
        { THeader(), false, Windows1250, "0#a" },
        { eleven, false, Windows1250,
            "8;1;1;1;1;1;1;1;1#a1/0/8/0\r1/0/8/1\r1/0/8/2\r1/0/8/3\r1/0/8/4\r1/0/8/5\r1/0/8/6\r1/0/8/7\r" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildHeaderWriteCommand(c.Header, c.TenLines, c.CodePage), c.Command);
        // The count must equal the number the command starts with. "0#a" has no semicolon, so no
        // number can be read from it and toInt gives the expected 0.
        EXPECT_EQ(SentLineCount(c.Header, c.TenLines), c.Command.left(c.Command.indexOf(";")).toInt())
            << c.Command.constData();
    }
    // The "#a" form carries at most eight lines and the "!a" form at most ten, so eleven lines are
    // cut to 8 above and to 10 here.
    EXPECT_EQ(SentLineCount(eleven, true), 10);
    EXPECT_EQ(BuildHeaderReadRequest(), "^h");
}

TEST(HeaderCommands, ParsingTheWrittenCommandGivesTheCarriedLinesBack)
{
    THeader header = ValidHeader();
    // The slash must survive inside a text, because texts end only at a carriage return.
    header.Lines.append(HeaderLine(haRight, hfaInverse | hfa4xWidth, { { hfkAdditional, U("Zażółć / gęślą") } }));
    header.Lines.append(HeaderLine(haLeft, {}, {}));
    // Kind 42 is a number outside the named kinds and must come back unchanged. As this line has a
    // field, the empty line before it is sent too, and all six lines fit either form.
    header.Lines.append(HeaderLine(haLeft, hfa2xHeight, { { THeaderFieldKind(42), QString() } }));
    for (const bool ten : { false, true })
        for (const int codePage : { Mazovia, Windows1250 }) {
            THeader parsed;
            // Starts with the opposite value, so the check passes only if the parser really sets
            // the flag.
            bool tenLines = !ten;
            ParseHeader(BuildHeaderWriteCommand(header, ten, codePage), parsed, tenLines, codePage);
            EXPECT_EQ(parsed, header) << ten << codePage;
            EXPECT_EQ(tenLines, ten);
        }
}

TEST(HeaderCommands, TheMarkerThatComesFirstDecides)
{
    // A later marker is part of a text: in "1;1#a0/0/1/A!a" the "#a" comes first, so the short
    // form is chosen and "A!a" is read as the field.
    const struct
    {
        QByteArray Answer;
        bool TenLines;
        QString FirstText;
    } cases[] = {
        { "1;1!a0/0/1/A\r", true, QStringLiteral("A") },
        { "1;1#a0/0/1/A\r", false, QStringLiteral("A") },
        { "1;1#a0/0/1/A!a\r", false, QStringLiteral("A!a") },
        { "1;1!a0/0/1/B#a\r", true, QStringLiteral("B#a") },
        // Text after the last field is ignored.
        { "1;1#a0/0/1/C\rrest", false, QStringLiteral("C") },
    };
    for (const auto& c : cases) {
        THeader header;
        bool tenLines = !c.TenLines;
        ParseHeader(c.Answer, header, tenLines, Windows1250);
        EXPECT_EQ(tenLines, c.TenLines) << c.Answer.constData();
        ASSERT_EQ(header.Lines.size(), 1);
        EXPECT_EQ(header.Lines[0].Fields.value(0).Text, c.FirstText);
    }
    THeader none;
    bool tenLines = true;
    // With a count of zero no marker is needed, and the ten-line flag is cleared.
    ParseHeader("0;", none, tenLines, Windows1250);
    EXPECT_TRUE(none.Lines.isEmpty());
    EXPECT_FALSE(tenLines);
}

TEST(HeaderCommands, BadAnswersRaiseAndLeaveTheHeaderAlone)
{
    // The class name is part of the expected text, which tells a malformed header from a number
    // that can't be converted. Blanks and control characters alone count as no data, and a
    // negative count is reported even if no marker follows. "0#a" fails because the count is read
    // up to a semicolon and there is none. In "1;3#a0/0/1/2/" the kinds 1 and 2 are read and the
    // third is missing, hence the empty number.
    const struct
    {
        QByteArray Answer;
        const char* Message;
    } cases[] = {
        { "", "EHeaderInvalid: Brak danych nagłówka" },
        { " \r\n\x01", "EHeaderInvalid: Brak danych nagłówka" },
        { "1;1/0/1/A\r", "EHeaderInvalid: Brak znacznika nagłówka (#a/!a)" },
        { "2;1;1!x", "EHeaderInvalid: Brak znacznika nagłówka (#a/!a)" },
        { "-1;", "EHeaderInvalid: Nieprawidłowa liczba linii lub pól nagłówka: -1." },
        { "2;-3;1#a", "EHeaderInvalid: Nieprawidłowa liczba linii lub pól nagłówka: -3." },
        { "0#a", "EConvertError: '0#a' nie jest prawidłową liczbą całkowitą." },
        { "x;1#a", "EConvertError: 'x' nie jest prawidłową liczbą całkowitą." },
        { "1;1#a1/b/1/A\r", "EConvertError: 'b' nie jest prawidłową liczbą całkowitą." },
        // Cut short: the missing numbers read empty.
        { "2;1;1#a0/0/1/A\r", "EConvertError: '' nie jest prawidłową liczbą całkowitą." },
        { "1;3#a0/0/1/2/", "EConvertError: '' nie jest prawidłową liczbą całkowitą." },
        { "1;1#a", "EConvertError: '' nie jest prawidłową liczbą całkowitą." },
        // Counts far beyond the answer size nothing: the answer runs out first.
        { "2147483647;", "EConvertError: '' nie jest prawidłową liczbą całkowitą." },
        { "1;2147483647#a0/0/", "EConvertError: '' nie jest prawidłową liczbą całkowitą." },
        { "99999999999;", "EConvertError: '99999999999' nie jest prawidłową liczbą całkowitą." },
    };
    for (const auto& c : cases) {
        // Both outputs hold known values before the call, so a parser that filled them before it
        // had read the whole answer would be caught below.
        THeader header = ValidHeader();
        bool tenLines = true;
        try {
            ParseHeader(c.Answer, header, tenLines, Windows1250);
            ADD_FAILURE() << "no error for " << c.Answer.constData();
        } catch (const Exception& e) {
            EXPECT_EQ(QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message(), U(c.Message));
        }
        EXPECT_EQ(header, ValidHeader());
        EXPECT_TRUE(tenLines);
    }
    // A truncated text field is not an error: it reads as far as it goes.
    EXPECT_EQ(ParseMessage("1;2#a0/0/1/8/A"), QString());
}

TEST(HeaderCommands, ContentChecksComeInTheirOrder)
{
    // Adds the fields as a fourth line on top of the valid ones. A kind the header already has
    // therefore becomes a duplicate, or adds to the length of the fields of that kind.
    auto with = [](QList<THeaderField> extra) {
        THeader header = ValidHeader();
        header.Lines.append(PlainLine(std::move(extra)));
        return header;
    };
    // Removes the kind from all lines but leaves the lines themselves in place.
    auto without = [](THeaderFieldKind kind) {
        THeader header = ValidHeader();
        for (THeaderLine& line : header.Lines)
            line.Fields.removeIf([kind](const THeaderField& f) { return f.Kind == kind; });
        return header;
    };
    THeader blankName = ValidHeader();
    // Blanks and tabs alone don't count as a name.
    blankName.Lines[0].Fields[0].Text = QStringLiteral(" \t ");
    THeader nothing;
    // The first failing check decides the message. An empty header reports the name rather than
    // the postal code, and a header with both the building and the flat repeated reports the
    // building. A second postal code is refused even when its text is empty. Lengths are summed
    // over all fields of a kind with one character between them: "FIRMA TESTOWA" has 13, so 13 + 1
    // + 242 = 256 passes and 243 more is one too many. Additional text passes even with 500
    // characters.
    const struct
    {
        THeader Header;
        const char* Message;
    } cases[] = {
        { ValidHeader(), "" },
        { nothing, "Brak nazwy podatnika" },
        { blankName, "Brak nazwy podatnika" },
        { without(hfkPostalCode), "Brak kodu pocztowego" },
        { without(hfkCity), "Brak nazwy miejscowości" },
        { with({ { hfkPostalCode, QString() } }), "Kod pocztowy może wystąpić tylko raz" },
        { with({ { hfkBuilding, QStringLiteral("1") }, { hfkFlat, QStringLiteral("2") },
              { hfkFlat, QStringLiteral("3") } }),
            "Numer budynku może wystąpić tylko raz" },
        { with({ { hfkFlat, QStringLiteral("2") }, { hfkFlat, QStringLiteral("3") } }),
            "Numer lokalu może wystąpić tylko raz" },
        { with({ { hfkTaxPayerName, QString(243, QLatin1Char('N')) } }),
            "Zbyt długie pole „nazwa podatnika\" (maksymalnie 256 znaków)" },
        { with({ { hfkTaxPayerName, QString(242, QLatin1Char('N')) } }), "" },
        { with({ { hfkCity, QString(62, QLatin1Char('M')) } }),
            "Zbyt długie pole „miejscowość\" (maksymalnie 70 znaków)" },
        // "ul. Testowa" and 59 characters count as 71 (one between).
        { with({ { hfkStreet, QString(59, QLatin1Char('U')) } }),
            "Zbyt długie pole „nazwa ulicy\" (maksymalnie 70 znaków)" },
        { with({ { hfkStreet, QString(58, QLatin1Char('U')) } }), "" },
        { with({ { hfkPostOffice, QString(71, QLatin1Char('P')) } }),
            "Zbyt długie pole „nazwa poczty\" (maksymalnie 70 znaków)" },
        { with({ { hfkAdditional, QString(500, QLatin1Char('A')) } }), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentsMessage(c.Header), U(c.Message));

    THeader streets = ValidHeader();
    // Replaces the building too: a street may be repeated and a building number is not required.
    streets.Lines[1].Fields = { { hfkStreet, QString(9, QLatin1Char('s')) }, { hfkStreet, QStringLiteral("t") } };
    EXPECT_EQ(ContentsMessage(streets), QString());
    THeader longCode = ValidHeader();
    // Seven characters, one above the limit for a postal code.
    longCode.Lines[2].Fields[0].Text = QStringLiteral("00-0011");
    EXPECT_EQ(ContentsMessage(longCode), U("Zbyt długie pole „kod pocztowy\" (maksymalnie 6 znaków)"));
}

TEST(HeaderCommands, LineLengthLimitsFollowTheAttributesAndTheProfile)
{
    // The limit depends on the characters per line, the wide-font flag and the exact set of
    // attributes, not on each attribute alone. At 42 characters, double height, double width and
    // inverse together leave 11, while a set the table lacks, such as bold with double width, gets
    // the plain 42.
    const struct
    {
        int LineCharCount;
        bool WideFont;
        THeaderFontAttrs Font;
        int Limit;
    } cases[] = {
        { 64, false, {}, 64 },
        { 44, true, {}, 44 },
        { 64, true, hfaBold, 20 }, // the wide font decides whatever the count
        { 44, false, hfaInverse, 43 },
        { 42, false, {}, 42 },
        { 48, false, hfaBold | hfaInverse, 18 },
        { 64, false, hfa2xHeight, 62 },
        { 42, false, hfa2xWidth, 19 },
        { 44, false, hfaBold | hfa2xHeight | hfaInverse, 18 },
        { 42, false, hfa2xHeight | hfa2xWidth | hfaInverse, 11 },
        { 64, false, hfa2xHeight | hfa2xWidth | hfaInverse, 28 },
        // Sets outside the table use its first row.
        { 64, false, hfa4xHeight, 64 },
        { 42, false, hfaBold | hfa2xWidth, 42 },
        { 44, true, hfa4xWidth | hfaInverse, 44 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaxHeaderLineLength(c.LineCharCount, c.WideFont, c.Font), c.Limit)
            << c.LineCharCount << " " << c.WideFont << " " << FontAttrsToInt(c.Font);

    THeader header = ValidHeader();
    // The added line is filled exactly to its limit of 11 and passes; one more character makes it
    // fail. The message counts lines from one, so the line at index 3 is called 4.
    header.Lines.append(
        HeaderLine(haLeft, hfa2xHeight | hfa2xWidth | hfaInverse, { { hfkAdditional, QString(11, 'x') } }));
    EXPECT_NO_THROW(ValidateHeaderLineLengths(header, 42, false));
    header.Lines.last().Fields[0].Text += QLatin1Char('x');
    try {
        ValidateHeaderLineLengths(header, 42, false);
        ADD_FAILURE();
    } catch (const EHeaderInvalid& e) {
        EXPECT_EQ(e.Message(), U("Linia 4 jest zbyt długa (długość: 12, maksymalnie: 11)."));
    }
}

TEST(HeaderCommands, LineTextsAndAttributeNumbers)
{
    // Fields are joined by a blank, but only once some text has been written: empty fields before
    // "ABC" leave no trace, while two empty ones after it add two blanks.
    EXPECT_EQ(HeaderLineText(PlainLine({ { hfkNone, QString() }, { hfkNone, QString() }, { hfkCity, "ABC" } })), "ABC");
    EXPECT_EQ(
        HeaderLineText(PlainLine({ { hfkCity, "ABC" }, { hfkNone, QString() }, { hfkNone, QString() } })), "ABC  ");
    EXPECT_EQ(HeaderLineText(PlainLine({})), QString());
    EXPECT_EQ(FontAttrsToInt(hfaBold | hfa2xHeight | hfa2xWidth | hfaInverse | hfa4xHeight | hfa4xWidth), 63);
    EXPECT_EQ(IntToFontAttrs(9), hfaBold | hfaInverse);
    // Only the low six bits are attributes: 64 + 4 loses the 64 and gives 4, and -1, with all bits
    // set, gives 63.
    EXPECT_EQ(FontAttrsToInt(IntToFontAttrs(64 + 4)), 4);
    EXPECT_EQ(FontAttrsToInt(IntToFontAttrs(-1)), 63);
}

QStringList LineTexts(const THeader& header)
{
    // Writes each line as "kind:text" pairs joined by a bar, so that kinds, texts and their order
    // can be compared in one go.
    QStringList texts;
    for (const THeaderLine& line : header.Lines) {
        QStringList fields;
        for (const THeaderField& field : line.Fields)
            fields << QString::number(field.Kind) + QLatin1Char(':') + field.Text;
        texts << fields.join(QLatin1Char('|'));
    }
    return texts;
}

TEST(HeaderCommands, WizardLaysTheAnswersOutOnTenCentredLines)
{
    THeaderWizardData data;
    data.TaxPayerName = QString(70, QLatin1Char('N'));
    data.Street = QStringLiteral("Długa");
    data.Building = QStringLiteral("5");
    data.Flat = QStringLiteral("7");
    data.PostalCode = QStringLiteral("00-950");
    data.City = QStringLiteral("Warszawa");
    THeader header = BuildHeaderFromWizard(data, 64);
    ASSERT_EQ(header.Lines.size(), 10);
    // The 70-character name is split at the width into 64 and 6. Street, building and flat share a
    // line, with the slash before the flat added as an additional-text field of its own, and the
    // fifth line stays empty.
    EXPECT_EQ(LineTexts(header).mid(0, 5),
        QStringList({ QStringLiteral("1:") + QString(64, 'N'), QStringLiteral("1:NNNNNN"), U("7:Długa|4:5|8:/|5:7"),
            QStringLiteral("2:00-950|3:Warszawa"), QString() }));
    EXPECT_EQ(header.Lines[0].Align, haCenter);
    // Unused lines keep left alignment; only the lines that received text are centred.
    EXPECT_EQ(header.Lines[4].Align, haLeft);
    EXPECT_EQ(FontAttrsToInt(header.Lines[0].Font), 0);

    // An empty street: the building goes on the tax-payer name's last line;
    // an empty postal code steps back too, so the town follows it there.
    data = THeaderWizardData();
    data.TaxPayerName = QStringLiteral("FIRMA");
    data.Building = QStringLiteral("5");
    data.City = QStringLiteral("Kraków");
    data.Additional = QStringLiteral("tel. 123");
    // The additional text still starts a line of its own after the joined fields.
    EXPECT_EQ(LineTexts(BuildHeaderFromWizard(data, 64)).mid(0, 3),
        QStringList({ U("1:FIRMA|4:5|3:Kraków"), QStringLiteral("8:tel. 123"), QString() }));

    // Words wrap at the width; those past the tenth line are lost.
    QStringList words;
    // Each word has three characters, so two words and a blank fill the width of 7. Ten lines hold
    // 20 of the 25 words, which makes w20 the last one kept.
    for (int i = 1; i <= 25; ++i)
        words << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
    data = THeaderWizardData();
    data.TaxPayerName = words.join(QLatin1Char(' '));
    const QStringList wrapped = LineTexts(BuildHeaderFromWizard(data, 7));
    EXPECT_EQ(wrapped.first(), QStringLiteral("1:w01 w02"));
    EXPECT_EQ(wrapped.last(), QStringLiteral("1:w19 w20"));
    EXPECT_FALSE(wrapped.join(QString()).contains(QStringLiteral("w21")));

    // Nothing before the street: no step before the first line.
    data = THeaderWizardData();
    data.Building = QStringLiteral("5");
    EXPECT_EQ(LineTexts(BuildHeaderFromWizard(data, 0)).first(), QStringLiteral("4:5"));
}

} // namespace
