/*
 * Covers the settings and the item table of a generator document on their way to INI bytes and
 * back. Documents built in memory go through GeneratorFileBytes and ReadGeneratorBytes, and
 * further tests add the disk and the results file that TGeneratorResults writes. Hand-written
 * bytes show what the reader does with bad, missing and out-of-range values. Settings are compared
 * through the bytes they would be written as, so a field that is not stored needs a check of its
 * own.
 */
#include "Documents.GeneratorFile.h"

#include "Common.IniFile.h"
#include "Documents.ReceiptFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Documents::GeneratorFile;

namespace {

// A document with its settings filled and seven used rows: 1, 2, 3, 5, 6 and 7 have names, row 4
// has just a rate. The tests below rely on row 7 being the last named one. Pharmacy is not set
// here, because it is not kept in the file.
TGeneratorDocument Everything()
{
    TGeneratorDocument document;
    TGeneratorSettings& s = document.Settings;
    s.Section = 2;
    s.Items = "12";
    s.Beg = "3";
    s.End = "5";
    s.LinesOption = 1;
    s.Lines = "4";
    s.QuantitiesOption = 1;
    s.Quantity = "2,5";
    s.Copies = "7";
    s.FrequencyOption = 1;
    s.Frequency = "2";
    s.DailyReportOption = 2;
    s.ReceiptCount = "6";
    s.CashInfo = true;
    s.ENQ = true;
    s.DLE = true;
    s.Protocol = 3;
    s.CheckCalculation = true;
    s.RandomNames = 1;
    s.RandomNameMinLength = "2";
    s.RandomNameMaxLength = "9";
    s.RandomNameCharacters = QString::fromUtf8("żółw 12");
    s.SaveToFile = true;
    s.FileName = "/tmp/wyniki.pgr";
    document.Items.resize(TGeneratorDocument::DefaultItemRows);
    // Rows count from 1 as in the file and list indices from 0, hence row - 1. Prices use a
    // decimal comma: row 7 costs "7,99".
    for (int row : { 1, 2, 3, 5, 6, 7 })
        document.Items[row - 1] = { QString::fromUtf8("Żółty ser %1").arg(row), "B", QStringLiteral("%1,99").arg(row) };
    document.Items[3].PTU = "A"; // row 4: no name, still written
    return document;
}

// Compares settings by their written form, with an empty table on both sides. Two settings that
// differ just in Pharmacy would pass as equal.
void ExpectSameSettings(const TGeneratorSettings& a, const TGeneratorSettings& b)
{
    EXPECT_EQ(GeneratorFileBytes({ a, {} }), GeneratorFileBytes({ b, {} }));
}

TEST(GeneratorFile, RoundTripKeepsEverythingButThePharmacyBox)
{
    TGeneratorDocument document = Everything();
    document.Settings.Pharmacy = true;
    const QByteArray bytes = GeneratorFileBytes(document);
    // Neither written...
    document.Settings.Pharmacy = false;
    EXPECT_EQ(bytes, GeneratorFileBytes(document));

    // The second argument is the set of random-name characters used when the file has none. These
    // bytes do hold one, so "abc" must not appear in the result.
    const TGeneratorDocument read = ReadGeneratorBytes(bytes, QStringLiteral("abc"));
    ExpectSameSettings(read.Settings, document.Settings);
    EXPECT_FALSE(read.Settings.Pharmacy);
    EXPECT_EQ(read.Items, document.Items);

    // ...nor read.
    const TGeneratorDocument again
        = ReadGeneratorBytes(bytes + "\r\n[Pharmacy]\r\nPharmacy=1\r\nApteczna=1\r\n", QString());
    EXPECT_FALSE(again.Settings.Pharmacy);
}

TEST(GeneratorFile, TableRowsUpToTheLastNamedOne)
{
    const TGeneratorDocument document = Everything();
    TIniFile ini;
    ini.SetBytes(GeneratorFileBytes(document));
    // Row r is stored under the keys r0 to r3: its number, name, rate and price. Row 4 therefore
    // has "4" in 40, nothing in 41 and "A" in 42, and the price of row 7 is in 73. LinesCount
    // stops at the last named row, so there is no key 80.
    EXPECT_EQ(ini.ReadInteger("Database", "LinesCount", -1), 7);
    EXPECT_EQ(ini.ReadString("Database", "40", "?"), "4");
    EXPECT_EQ(ini.ReadString("Database", "41", "?"), "");
    EXPECT_EQ(ini.ReadString("Database", "42", "?"), "A");
    EXPECT_FALSE(ini.ValueExists("Database", "80"));
    EXPECT_EQ(ini.ReadString("Database", "73", "?"), "7,99");
    // Seven stored rows still give a table of the default size.
    EXPECT_EQ(ReadGeneratorBytes(ini.ToBytes(), {}).Items.size(), TGeneratorDocument::DefaultItemRows);
}

// Every numeric field is read as a number: anything else takes the
// field's default and is named; a missing key takes it quietly.
TEST(GeneratorFile, FieldsThatAreNoNumbersTakeTheirDefaultsAndAreNamed)
{
    QStringList replaced;
    // Blanks around 12 are dropped, -3 is accepted as a number, and Quantity may have a decimal
    // comma. "1e3", the value too large for an int and "40;" are refused as whole numbers.
    // DailyReport has a proper number that is outside its list. Frequency is present but empty,
    // which counts as a replacement, unlike a missing key.
    const TGeneratorDocument read = ReadGeneratorBytes("[Section]\r\nOption=x\r\nItems= 12 \r\nBeg=-3\r\n"
                                                       "End=1e3\r\n[Lines]\r\nLines=99999999999\r\n"
                                                       "[Quantities]\r\nQuantity=1,25\r\n"
                                                       "[Sending]\r\nCopies=`id`\r\nFrequency=\r\n"
                                                       "[DailyReport]\r\nOption=5\r\n"
                                                       "[RandomNames]\r\nRandomNameMaxLength=40;\r\n"
                                                       "[Status]\r\nENQ=tak\r\nDLE=1\r\n"
                                                       "[Database]\r\nLinesCount=kilka\r\n11=Chleb\r\n",
        QString(), &replaced);
    const TGeneratorSettings& s = read.Settings;
    EXPECT_EQ(s.Section, 0);
    EXPECT_EQ(s.Items, "12");
    EXPECT_EQ(s.Beg, "-3");
    EXPECT_EQ(s.End, "1");
    EXPECT_EQ(s.Lines, "1");
    EXPECT_EQ(s.Quantity, "1,25");
    EXPECT_EQ(s.Copies, "1");
    EXPECT_EQ(s.Frequency, "3");
    EXPECT_EQ(s.DailyReportOption, 0);
    EXPECT_EQ(s.RandomNameMaxLength, "40");
    EXPECT_FALSE(s.ENQ);
    EXPECT_TRUE(s.DLE);
    EXPECT_EQ(read.Items.size(), TGeneratorDocument::DefaultItemRows);
    // Although LinesCount is unreadable, the rows of the default table are still looked up, so key
    // 11, the name of row 1, is found.
    EXPECT_EQ(read.Items.first().Name, "Chleb");
    // The names come in the order in which the fields are read, not in that of the bytes:
    // LinesCount stands last in the input and first here.
    EXPECT_EQ(replaced,
        QStringList({ "[Database] LinesCount", "[Section] Option", "[Section] End", "[Lines] Lines", "[Sending] Copies",
            "[Sending] Frequency", "[DailyReport] Option", "[RandomNames] RandomNameMaxLength", "[Status] ENQ" }));

    // What the program writes reads back without a replacement.
    replaced = QStringList { "stale" };
    // The list starts with a stale entry, so it ends empty only if the reader clears it before
    // use.
    ReadGeneratorBytes(GeneratorFileBytes(read), QString(), &replaced);
    EXPECT_TRUE(replaced.isEmpty());
}

TEST(GeneratorFile, ReadingDefaultsAndLimits)
{
    // An empty file is a reset document with the current characters.
    const TGeneratorDocument empty = ReadGeneratorBytes(QByteArray(), QStringLiteral("xyz"));
    TGeneratorSettings defaults;
    defaults.RandomNameCharacters = "xyz";
    ExpectSameSettings(empty.Settings, defaults);
    EXPECT_EQ(empty.Items, QList<TGeneratorItem>(TGeneratorDocument::DefaultItemRows));

    // A list index outside its list reads as the default.
    const TGeneratorDocument odd = ReadGeneratorBytes(
        "[Section]\r\nOption=7\r\n[Calculations]\r\nProtocol=-1\r\n[Lines]\r\nOption=1\r\n", QString());
    EXPECT_EQ(odd.Settings.Section, 0);
    EXPECT_EQ(odd.Settings.Protocol, 0);
    EXPECT_EQ(odd.Settings.LinesOption, 1);

    // More rows than 50 grow the table; more than 10000 refuse the file.
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=60\r\n601=Ostatni\r\n", {}).Items.size(), 60);
    // 601 is row 60 followed by column 1, so the name has to land in the last row.
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=60\r\n601=Ostatni\r\n", {}).Items.last().Name, "Ostatni");
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=10000\r\n", {}).Items.size(), 10000);
    EXPECT_THROW(ReadGeneratorBytes("[Database]\r\nLinesCount=10001\r\n", {}), EDocumentFileError);
    EXPECT_THROW(ReadGeneratorBytes("[Database]\r\nLinesCount=2147483647\r\n", {}), EDocumentFileError);
    // A count below the default does not shrink the table, not even a negative one.
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=-5\r\n", {}).Items.size(), 50);
}

TEST(GeneratorFile, FilesOnDisk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath("a.pgr");
    WriteGeneratorFile(name, Everything());
    EXPECT_EQ(ReadGeneratorFile(name, {}).Items, Everything().Items);
    // The two directions fail with different types: a missing file gives EDocumentFileError on
    // reading, a missing folder EIniFileError on writing. A caller that does both has to expect
    // either.
    EXPECT_THROW(ReadGeneratorFile(folder.filePath("brak.pgr"), {}), EDocumentFileError);
    EXPECT_THROW(WriteGeneratorFile(folder.filePath("brak/a.pgr"), Everything()), EIniFileError);
}

TEST(GeneratorFile, ResultsAreAGeneratorFileOfThePrintedLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath("wyniki.pgr");
    {
        // Three old rows against two new ones: if saving merged into the existing file, "stary"
        // would still stand in row 3. The block closes the file before the results are saved under
        // the same name.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Database]\r\nLinesCount=3\r\n11=stary\r\n21=stary\r\n31=stary\r\n");
    }
    TGeneratorSettings settings = Everything().Settings;
    TGeneratorResults results(name, settings);
    // Added lines fill the table from row 1 in the order of the calls, which is what the
    // comparison of the first three rows below depends on.
    results.AddLine(QString::fromUtf8("Żółw"), "B", "1,50");
    results.AddLine("xq", "A", "2");
    results.Save();

    const TGeneratorDocument read = ReadGeneratorFile(name, QStringLiteral("bez zmian"));
    EXPECT_EQ(read.Items.mid(0, 3),
        (QList<TGeneratorItem> { { QString::fromUtf8("Żółw"), "B", "1,50" }, { "xq", "A", "2" }, {} }));
    // The characters are not part of a results file.
    EXPECT_EQ(read.Settings.RandomNameCharacters, "bez zmian");
    settings.RandomNameCharacters = "bez zmian";
    ExpectSameSettings(read.Settings, settings);
}

} // namespace
