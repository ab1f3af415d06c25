/*
 * Checks how a text file becomes printout commands. ReadPrintoutFile refuses files that are
 * missing or too large, DecodePrintoutLines finds the encoding and splits the text into lines, and
 * BuildLineCommands makes one command for each line. The first two tests use bytes and strings
 * only; the last one writes real files to a temporary folder.
 */
#include "Protocol.Commands.PrintoutTransmission.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Protocol::Commands::PrintoutTransmission;

TEST(PrintoutTransmissionCommands, OneCommandPerLine)
{
    // After the five CRs come the line's index from 0, a constant 1, the mark and the text. The
    // mark is 0 for the first line, 9 for the last and 1 between; a single line gets 0, so first
    // wins over last.
    const struct
    {
        const char* name;
        QString operation;
        QStringList lines;
        int codePage;
        QList<QByteArray> expected;
    } cases[] = {
        { "three lines: first, middle and last marks", "20", { "A", "B", "C" }, 0,
            { "20^w\r\r\r\r\r0/1/0/A\r\r", "20^w\r\r\r\r\r1/1/1/B\r\r", "20^w\r\r\r\r\r2/1/9/C\r\r" } },
        { "one line is first, not last", "10", { "Suma: 12.00" }, 0, { "10^w\r\r\r\r\r0/1/0/Suma: 12.00\r\r" } },
        { "two lines", "90", { "", "x" }, 0, { "90^w\r\r\r\r\r0/1/0/\r\r", "90^w\r\r\r\r\r1/1/9/x\r\r" } },
        { "Polish letters in the link's code page", "20", { QString::fromUtf8("Łódź") }, 1,
            { "20^w\r\r\r\r\r0/1/0/\xA3\xF3"
              "d\x9F\r\r" } },
        { "no lines, no commands", "20", {}, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLineCommands(c.operation, c.lines, c.codePage), c.expected) << c.name;
}

TEST(PrintoutTransmissionCommands, FileTexts)
{
    // The UTF-16 cases give their length, 10 and 8 bytes, because they contain zero bytes at which
    // a plain C string would end. Literals are split before "d" since a hex escape would take that
    // letter as another digit.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        { "Windows-1250 without a mark", "Za\xBF\xF3\xB3\xE6\r\ng\xEA\x9C",
            { QString::fromUtf8("Zażółć"), QString::fromUtf8("gęś") } },
        { "UTF-8 by its mark",
            "\xEF\xBB\xBF\xC5\x81\xC3\xB3"
            "d\xC5\xBA\nB\n",
            { QString::fromUtf8("Łódź"), "B" } },
        { "UTF-16 LE by its mark", QByteArray("\xFF\xFE\x41\x01\r\0\n\0B\0", 10), { QString::fromUtf8("Ł"), "B" } },
        { "UTF-16 BE by its mark", QByteArray("\xFE\xFF\x01\x41\0\r\0C", 8), { QString::fromUtf8("Ł"), "C" } },
        { "CR, LF and CR LF end lines; a final break starts none", "a\rb\nc\r\n", { "a", "b", "c" } },
        { "empty lines inside stay", "a\r\n\r\nb", { "a", "", "b" } },
        { "an empty file", "", {} },
        { "only a mark", "\xEF\xBB\xBF", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodePrintoutLines(c.bytes), c.expected) << c.name;
}

TEST(PrintoutTransmissionCommands, FilesAreSizeChecked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath("good.txt");
    const QString large = folder.filePath("large.txt");
    // Both sides of the limit: a file of exactly MaxFileSize is read, one byte more is refused.
    for (const auto& [name, size] : { std::pair { good, MaxFileSize }, std::pair { large, MaxFileSize + 1 } }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing an empty file fills it with zero bytes, so there is no line break in it and the
        // good file gives one line.
        ASSERT_TRUE(file.resize(size));
    }
    EXPECT_EQ(ReadPrintoutFile(good).size(), 1);
    try {
        ReadPrintoutFile(large);
        FAIL() << "a file over the limit was read";
    } catch (const EPrintoutFileError& e) {
        EXPECT_TRUE(e.Message().contains("large.txt")) << e.Message().toStdString();
    }
    EXPECT_THROW(ReadPrintoutFile(folder.filePath("missing.txt")), EPrintoutFileError);
}
