/*
 * Checks how a non-fiscal printout page is kept: the rules for its grid cells, its settings file
 * and its XML export. The grid tests work in memory, while the file tests use a fixture with a
 * temporary folder, where they put raw bytes or a whole content object, read it back and compare.
 * SampleContent() supplies a filled page and ExpectSameContent() the comparison. The XML is
 * compared as a parsed tree, so its layout may change freely.
 */
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Documents.NonFiscalPrintoutsFile.h"
#include "Documents.NonFiscalPrintoutsGrid.h"
#include "Documents.NonFiscalPrintoutsXml.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Documents::NonFiscalPrintoutsFile;
using namespace Documents::NonFiscalPrintoutsGrid;
using namespace Documents::NonFiscalPrintoutsXml;

namespace {

// The cell texts of a set and a clear attribute. In a written file they appear as ţ and ¨.
const QString Set = SetMarkText();
const QString Clear = ClearMarkText();

// GoogleTest makes a new fixture object for each test, so every test has a folder of its own,
// which is removed with the object. SetUp stops a test whose folder could not be made.
class PrintoutsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // Gives the raw bytes with their line ends as stored. A file that can't be opened gives an
    // empty array, the same as an empty file.
    QByteArray Bytes(const char* name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper and not the calling test, which then goes on without
    // the file.
    void WriteBytes(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir FDir;
};

TEST(PrintoutsGrid, WhatCountsAsALineNumber)
{
    // A line number is trimmed and must fit a signed 32-bit integer, so 2147483647 passes and
    // 2147483648 does not. The export takes the text untrimmed and wants 0 or more, so "5 " and
    // "-3" are lines that are not exported.
    const struct
    {
        const char* Text;
        bool Line; // trimmed, any whole number
        bool Export; // as it stands, 0 or more
    } cases[] = {
        { "1", true, true }, { "0", true, true }, { "+7", true, true }, { "-3", true, false }, { "5 ", true, false },
        { " 5", true, false }, { "2147483647", true, true }, { "2147483648", false, false },
        { "-2147483648", true, false }, { "-2147483649", false, false }, { "99999999999999999999", false, false },
        { "", false, false }, { " ", false, false }, { "-", false, false }, { "$1F", false, false },
        { "0x1F", false, false }, { "5.0", false, false }, { "1 2", false, false },
        { "٣", false, false }, // a digit of another script
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLineNumber(U(c.Text)), c.Line) << c.Text;
        EXPECT_EQ(IsExportLineNumber(U(c.Text)), c.Export) << c.Text;
    }
}

TEST(PrintoutsGrid, LinesInGridOrderWithMarkedAttributes)
{
    TPrintoutGrid grid;
    ClearLines(grid);
    // The number is trimmed when the line is built and comes out as "5", while the argument below
    // keeps its spaces.
    grid.SetCell(NumberColumn, 3, QStringLiteral(" 5 "));
    grid.SetCell(1, 3, QStringLiteral(" a "));
    grid.SetCell(7, 3, QStringLiteral("g"));
    grid.SetCell(FirstAttributeColumn + 1, 3, Set); // Bold
    grid.SetCell(FirstAttributeColumn + 10, 3, QStringLiteral("X")); // not the mark: clear
    grid.SetCell(NumberColumn, 4, QStringLiteral("x")); // no number: not a line
    grid.SetCell(1, 4, QStringLiteral("ignored"));
    // The same number as in row 3. Repeated numbers stay separate lines, in the order of their
    // rows.
    grid.SetCell(NumberColumn, 10, QStringLiteral("5"));
    grid.SetCell(NumberColumn, LastLineRow, QStringLiteral("9"));
    grid.SetCell(FirstAttributeColumn + 6, LastLineRow, Set); // Inverse

    const QList<TNonFiscalLine> lines = GridLines(grid);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].Number, QStringLiteral("5"));
    // The arguments run up to the last filled cell, here column 7. The five empty cells between
    // stay as empty strings, because the place in the list tells which argument it is.
    EXPECT_EQ(lines[0].Args, (QStringList { QStringLiteral(" a "), {}, {}, {}, {}, {}, QStringLiteral("g") }));
    TNonFiscalLineAttrs bold;
    bold.Bold = true;
    EXPECT_EQ(lines[0].Attrs, bold);
    EXPECT_EQ(lines[1].Number, QStringLiteral("5"));
    EXPECT_EQ(lines[1].Attrs, TNonFiscalLineAttrs {});
    EXPECT_TRUE(lines[2].Attrs.Inverse);
    EXPECT_FALSE(NeedsLineWidth(lines));

    // Right and QuadWidth together still do not need the line width. Adding Large to the same row
    // does.
    grid.SetCell(FirstAttributeColumn + 10, 10, Set); // Right
    grid.SetCell(FirstAttributeColumn + 8, 10, Set); // QuadWidth
    EXPECT_FALSE(NeedsLineWidth(GridLines(grid)));
    grid.SetCell(FirstAttributeColumn + 0, 10, Set); // Large
    EXPECT_TRUE(NeedsLineWidth(GridLines(grid)));
}

TEST(PrintoutsGrid, OtherMarksNormaliseToTheTwoMarks)
{
    TPrintoutGrid grid;
    // Text that is not blank becomes the set mark, even "1" or " X ", and blank text becomes the
    // clear mark. Cells that already hold one of the marks keep it.
    grid.SetCell(FirstAttributeColumn, 1, QStringLiteral("1"));
    grid.SetCell(FirstAttributeColumn + 1, 1, QStringLiteral(" X "));
    grid.SetCell(FirstAttributeColumn + 2, 1, QStringLiteral("  "));
    grid.SetCell(FirstAttributeColumn + 3, 1, Clear);
    grid.SetCell(FirstAttributeColumn + 4, 1, Set);
    NormalizeAttributeCells(grid);
    // The sixth entry stands for a cell that was never filled: it gets the clear mark too.
    const QStringList expected = { Set, Set, Clear, Clear, Set, Clear };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(grid.Cell(FirstAttributeColumn + i, 1), expected[i]) << i;
    EXPECT_EQ(grid.Cell(FirstAttributeColumn + 10, LastLineRow), Clear);
    EXPECT_EQ(grid.Cell(FirstAttributeColumn, 0), QString()); // the caption row is not touched
}

// Builds a page with values in every kind of field, so that a field lost in writing or reading
// shows up. SendHeader and SendFooter keep their defaults.
TPrintoutsFileContent SampleContent()
{
    TPrintoutsFileContent content;
    content.SendLines = false;
    content.PrintoutIndex = 11;
    content.PrintoutId = QStringLiteral("13");
    content.HeaderIndex = 0;
    content.HeaderId = QStringLiteral("0");
    content.Options = { true, false, true, false };
    ClearLines(content.Grid);
    content.Grid.SetCell(NumberColumn, 1, QStringLiteral("1"));
    content.Grid.SetCell(1, 1, U("Zażółć <ESC>"));
    content.Grid.SetCell(FirstAttributeColumn + 3, 1, Set);
    // A row without a number is no printout line, but the settings file has to keep its text all
    // the same.
    content.Grid.SetCell(2, 200, QStringLiteral("row without number"));
    content.Grid.SetCell(NumberColumn, LastLineRow, QStringLiteral("254"));
    content.SystemNumber = QStringLiteral("SYS/1");
    content.AdditionalLines = { QString(), U("Dziękujemy"), QString() };
    content.IndependentFooter = true;
    return content;
}

// Compares the IDs and not the list indexes. The cell check is an ASSERT, so it stops at the first
// cell that differs instead of reporting every cell after it.
void ExpectSameContent(const TPrintoutsFileContent& a, const TPrintoutsFileContent& b)
{
    EXPECT_EQ(a.SendHeader, b.SendHeader);
    EXPECT_EQ(a.SendLines, b.SendLines);
    EXPECT_EQ(a.SendFooter, b.SendFooter);
    EXPECT_EQ(a.PrintoutId, b.PrintoutId);
    EXPECT_EQ(a.HeaderId, b.HeaderId);
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.SystemNumber, b.SystemNumber);
    EXPECT_EQ(a.AdditionalLines, b.AdditionalLines);
    EXPECT_EQ(a.IndependentFooter, b.IndependentFooter);
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            ASSERT_EQ(a.Grid.Cell(column, row), b.Grid.Cell(column, row)) << column << "," << row;
}

TEST_F(PrintoutsFileTest, WritesUtf8KeepsOtherSectionsAndReadsBack)
{
    // The file already holds a foreign section, an old cell and a switch with the opposite value.
    // Writing must keep the first, remove the second and replace the third.
    WriteBytes("p.dwn",
        "[Other]\r\nKey=Value\r\n[NonFiscalReportLineArgumentsSG]\r\nCells_05_05=stale\r\n[SendHeader]\r\n"
        "Checked=0\r\n");
    const TPrintoutsFileContent content = SampleContent();
    WritePrintoutsFile(Path("p.dwn"), content);

    const QByteArray bytes = Bytes("p.dwn");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte-order mark before decoding.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Other]\r\nKey=Value\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("stale")));
    EXPECT_TRUE(text.contains(QStringLiteral("[SendHeader]\r\nChecked=1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[NonFiscalReportTypeCB]\r\nItemIndex=11\r\n")));
    // Cell keys give the column and then the row, each as two hexadecimal digits. Row 200 is
    // therefore C8 and row 254 is FE, and the fourth attribute column is 0B.
    EXPECT_TRUE(text.contains(QStringLiteral("Cells_00_01=1\r\n")));
    EXPECT_TRUE(text.contains(U("Cells_01_01=Zażółć <ESC>\r\n")));
    EXPECT_TRUE(text.contains(U("Cells_0B_01=ţ\r\nCells_0C_01=¨\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cells_02_C8=row without number\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cells_00_FE=254\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Cells_01_02="))); // empty cells are not written
    EXPECT_TRUE(text.contains(QStringLiteral("[NonFiscalReportAdditionalLine1ED]\r\nText=\r\n")));

    // Starts the read from the opposite SendHeader, so the value compared below can only come from
    // the file.
    TPrintoutsFileContent other;
    other.SendHeader = false;
    ExpectSameContent(ReadPrintoutsFile(Path("p.dwn"), other), content);
}

TEST_F(PrintoutsFileTest, OlderFilesAreWindows1250AndMissingValuesKeepTheCurrentState)
{
    WriteBytes("old.dwn",
        Common::Windows1250::Encode(U("[NonFiscalReportTypeIDED]\r\nText=20\r\n[MarginFlag]\r\nChecked=1\r\n"
                                      "[NonFiscalReportLineArgumentsSG]\r\nCells_00_01=1\r\nCells_01_01=Zażółć\r\n"
                                      "cells_08_01=X\r\nCells_09_01=1\r\nCells_0A_01=¨\r\n"
                                      "[NonFiscalReportSystemNumberED]\r\nText=Łódź\r\n")));
    // These values differ from the file or are absent from it. The file names only the first
    // option, so the other three stay as set here, as do the header ID, the footer switch and the
    // additional line.
    TPrintoutsFileContent current;
    current.SendFooter = false;
    current.HeaderId = QStringLiteral("3");
    current.Options = { false, true, false, false };
    current.AdditionalLines[0] = QStringLiteral("kept");
    // The grid does not follow the rule for missing values: it is replaced as a whole, so this
    // cell must be empty after reading.
    current.Grid.SetCell(5, 7, QStringLiteral("gone"));
    const TPrintoutsFileContent read = ReadPrintoutsFile(Path("old.dwn"), current);
    EXPECT_EQ(read.PrintoutId, QStringLiteral("20"));
    EXPECT_EQ(read.HeaderId, QStringLiteral("3"));
    EXPECT_FALSE(read.SendFooter);
    EXPECT_EQ(read.Options, (std::array<bool, 4> { true, true, false, false }));
    EXPECT_EQ(read.AdditionalLines[0], QStringLiteral("kept"));
    EXPECT_EQ(read.SystemNumber, U("Łódź"));
    EXPECT_EQ(read.Grid.Cell(1, 1), U("Zażółć"));
    // The old marks "X" and "1" are normalised on reading, and the key of the first is found in
    // spite of its lower-case "cells". The last of the four columns has no key at all and reads as
    // clear.
    EXPECT_EQ(read.Grid.Cell(FirstAttributeColumn, 1), Set);
    EXPECT_EQ(read.Grid.Cell(FirstAttributeColumn + 1, 1), Set);
    EXPECT_EQ(read.Grid.Cell(FirstAttributeColumn + 2, 1), Clear);
    EXPECT_EQ(read.Grid.Cell(FirstAttributeColumn + 3, 1), Clear);
    EXPECT_EQ(read.Grid.Cell(5, 7), QString());

    // Without the byte-order mark even UTF-8 bytes are the older program's.
    WriteBytes("nobom.dwn", U("[NonFiscalReportSystemNumberED]\r\nText=ż\r\n").toUtf8());
    // UTF-8 stores ż as the bytes C5 BC, which Windows-1250 reads as the two letters Ĺ and Ľ.
    EXPECT_EQ(ReadPrintoutsFile(Path("nobom.dwn"), {}).SystemNumber, U("ĹĽ"));
}

TEST_F(PrintoutsFileTest, CellsKeepTheirEdgesWhileOlderFilesReadAsBefore)
{
    TPrintoutsFileContent content;
    ClearLines(content.Grid);
    content.Grid.SetCell(NumberColumn, 1, QStringLiteral(" 5"));
    content.Grid.SetCell(1, 1, QStringLiteral(" Chleb "));
    // Text that looks like the notation for a space. It has to come back as these same characters
    // and not turn into a space.
    content.Grid.SetCell(2, 1, QStringLiteral("<#$20>X"));
    content.Grid.SetCell(7, 1, QStringLiteral("  "));
    WritePrintoutsFile(Path("edges.dwn"), content);
    // Spaces at the edges are written as <#$20>, since plain ones are trimmed away when the file
    // is read.
    EXPECT_TRUE(Bytes("edges.dwn").contains("Cells_01_01=<#$20>Chleb<#$20>\r\n"));
    ExpectSameContent(ReadPrintoutsFile(Path("edges.dwn"), {}), content);

    // Plain edge spaces in an older file are still trimmed, and a <#$20> in the middle of a text
    // stays as typed.
    WriteBytes("older.dwn", "[NonFiscalReportLineArgumentsSG]\r\nCells_01_01= Chleb \r\nCells_02_01=a<#$20>b\r\n");
    const TPrintoutsFileContent older = ReadPrintoutsFile(Path("older.dwn"), {});
    EXPECT_EQ(older.Grid.Cell(1, 1), QStringLiteral("Chleb"));
    EXPECT_EQ(older.Grid.Cell(2, 1), QStringLiteral("a<#$20>b"));
}

TEST_F(PrintoutsFileTest, UnreadableFilesRaiseAndChangeNothing)
{
    EXPECT_THROW(ReadPrintoutsFile(Path("missing.dwn"), {}), EPrintoutsFileError);
    // One byte above the limit, the smallest size that must be refused.
    WriteBytes("big.dwn", QByteArray(int(MaxFileSize) + 1, 'x'));
    EXPECT_THROW(ReadPrintoutsFile(Path("big.dwn"), {}), EPrintoutsFileError);
    // Writing over it refuses too, and leaves it whole.
    EXPECT_THROW(WritePrintoutsFile(Path("big.dwn"), SampleContent()), EPrintoutsFileError);
    EXPECT_EQ(Bytes("big.dwn").size(), MaxFileSize + 1);
    // A folder that does not exist fails with the INI file's error type, unlike the checks above.
    EXPECT_THROW(WritePrintoutsFile(Path("no/such/folder.dwn"), SampleContent()), EIniFileError);
}

// The document as nested text: element names, attributes and non-blank
// texts, so that layout does not matter.
QStringList Tree(const QByteArray& xml)
{
    QStringList tree;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // The name is added at the current depth and the depth grows afterwards, so children and
        // texts stand two spaces further in than their element.
        if (reader.isStartElement()) {
            QString line = QString(depth * 2, QLatin1Char(' ')) + reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                line += QStringLiteral(" %1=%2").arg(attribute.name().toString(), attribute.value().toString());
            tree << line;
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // The quotes make spaces at the edges of a text visible in the comparison.
            tree << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("'") + reader.text().toString()
                    + QStringLiteral("'");
        }
    }
    // The loop also ends on malformed XML, so without this check a broken document would pass as a
    // short tree.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return tree;
}

TEST_F(PrintoutsFileTest, XmlExportAsAParsedTree)
{
    TPrintoutsFileContent content;
    content.PrintoutId = QStringLiteral("2");
    content.HeaderId = QStringLiteral(" 1");
    content.SystemNumber = U("Nr <1> & \"ł\"");
    ClearLines(content.Grid);
    // Row 1 has a blank and an empty argument between two filled ones, and neither gets a param
    // element. Row 4 shows that 0 is a valid number even without arguments, and rows 5 and 6 that
    // a repeated number is exported twice.
    const struct
    {
        int Row;
        const char* Number;
        QStringList Args;
    } rows[] = {
        { 1, "1", { U("Zażółć"), QStringLiteral("  "), QString(), QStringLiteral(" b ") } },
        { 2, "5 ", { QStringLiteral("skipped: the number is not as it stands") } },
        { 3, "-1", { QStringLiteral("skipped: below 0") } },
        { 4, "0", {} },
        { 5, "7", { QString(QChar(0x1B)) + QStringLiteral("x"), QString(QChar(0xD800)) } },
        { 6, "7", { QStringLiteral("twice") } },
    };
    for (const auto& row : rows) {
        content.Grid.SetCell(NumberColumn, row.Row, QString::fromLatin1(row.Number));
        for (int a = 0; a < row.Args.size(); ++a)
            content.Grid.SetCell(FirstArgumentColumn + a, row.Row, row.Args[a]);
    }
    // This mark has no counterpart in the expected tree: the export leaves the line attributes
    // out.
    content.Grid.SetCell(FirstAttributeColumn, 1, Set);
    content.AdditionalLines = { QStringLiteral("one"), QString(), QStringLiteral("three") };

    // The header ID keeps its leading space. All three additional lines get an element with their
    // number, even the empty second one.
    const QByteArray xml = BuildPrintoutXml(content);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\""));
    EXPECT_EQ(Tree(xml),
        (QStringList {
            QStringLiteral("Printout ID=2 HeaderID= 1"),
            U("  SystemNo value=Nr <1> & \"ł\""),
            QStringLiteral("  LINE no=1"),
            U("    param"),
            U("      'Zażółć'"),
            QStringLiteral("    param"),
            QStringLiteral("      ' b '"),
            QStringLiteral("  LINE no=0"),
            QStringLiteral("  LINE no=7"),
            QStringLiteral("    param"),
            QStringLiteral("      '<#$1B>x'"),
            QStringLiteral("    param"),
            QStringLiteral("      '<#$00>'"),
            QStringLiteral("  LINE no=7"),
            QStringLiteral("    param"),
            QStringLiteral("      'twice'"),
            QStringLiteral("  AdditionLines no=1"),
            QStringLiteral("    'one'"),
            QStringLiteral("  AdditionLines no=2"),
            QStringLiteral("  AdditionLines no=3"),
            QStringLiteral("    'three'"),
        }));

    WritePrintoutXml(Path("p.xml"), content);
    // The file must hold exactly the bytes that BuildPrintoutXml returns, with nothing added or
    // converted on the way.
    EXPECT_EQ(Bytes("p.xml"), xml);
    EXPECT_THROW(WritePrintoutXml(Path("no/such/folder.xml"), content), EPrintoutsFileError);
}

TEST(PrintoutsXml, CharactersXmlCannotHoldBecomeNotation)
{
    // One character outside the 16-bit range, which QString holds as the surrogates D83D and DE00.
    // Together they are valid in XML and stay as they are.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(XmlSafeText(QStringLiteral("a\tb\r\nc")), QStringLiteral("a\tb\r\nc"));
    // Tab, CR and LF are allowed in XML 1.0, but these three are not. The notation holds only the
    // low byte, so FFFE becomes FE.
    EXPECT_EQ(XmlSafeText(QString(QChar(0x01)) + QChar(0x1F) + QChar(0xFFFE)), QStringLiteral("<#$01><#$1F><#$FE>"));
    EXPECT_EQ(XmlSafeText(pair), pair);
    // Half of the pair on its own is not valid: D83D is written by its low byte, 3D.
    EXPECT_EQ(XmlSafeText(pair.left(1) + QStringLiteral("x")), QStringLiteral("<#$3D>x"));
}

} // namespace
