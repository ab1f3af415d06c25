#include "Documents.GeneratorFile.h"

#include "Common.IniFile.h"
#include "Documents.ReceiptFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Documents::GeneratorFile;

namespace {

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
    for (int row : { 1, 2, 3, 5, 6, 7 })
        document.Items[row - 1] = { QString::fromUtf8("Żółty ser %1").arg(row), "B", QStringLiteral("%1,99").arg(row) };
    document.Items[3].PTU = "A"; // row 4: no name, still written
    return document;
}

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
    EXPECT_EQ(ini.ReadInteger("Database", "LinesCount", -1), 7);
    EXPECT_EQ(ini.ReadString("Database", "40", "?"), "4");
    EXPECT_EQ(ini.ReadString("Database", "41", "?"), "");
    EXPECT_EQ(ini.ReadString("Database", "42", "?"), "A");
    EXPECT_FALSE(ini.ValueExists("Database", "80"));
    EXPECT_EQ(ini.ReadString("Database", "73", "?"), "7,99");
    EXPECT_EQ(ReadGeneratorBytes(ini.ToBytes(), {}).Items.size(), TGeneratorDocument::DefaultItemRows);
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
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=60\r\n601=Ostatni\r\n", {}).Items.last().Name, "Ostatni");
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=10000\r\n", {}).Items.size(), 10000);
    EXPECT_THROW(ReadGeneratorBytes("[Database]\r\nLinesCount=10001\r\n", {}), EDocumentFileError);
    EXPECT_THROW(ReadGeneratorBytes("[Database]\r\nLinesCount=2147483647\r\n", {}), EDocumentFileError);
    EXPECT_EQ(ReadGeneratorBytes("[Database]\r\nLinesCount=-5\r\n", {}).Items.size(), 50);
}

TEST(GeneratorFile, FilesOnDisk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath("a.pgr");
    WriteGeneratorFile(name, Everything());
    EXPECT_EQ(ReadGeneratorFile(name, {}).Items, Everything().Items);
    EXPECT_THROW(ReadGeneratorFile(folder.filePath("brak.pgr"), {}), EDocumentFileError);
    EXPECT_THROW(WriteGeneratorFile(folder.filePath("brak/a.pgr"), Everything()), EIniFileError);
}

TEST(GeneratorFile, ResultsAreAGeneratorFileOfThePrintedLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath("wyniki.pgr");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Database]\r\nLinesCount=3\r\n11=stary\r\n21=stary\r\n31=stary\r\n");
    }
    TGeneratorSettings settings = Everything().Settings;
    TGeneratorResults results(name, settings);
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
