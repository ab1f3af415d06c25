// Text files read and written line by line in the encoding their mark names.
#include "Common.TextFile.h"

#include "Common.Exception.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace Common::TextFile;

// Each row is raw file content with the encoding and the lines it must give.
TEST(TextFile, AMarkDecidesTheEncodingElseWindows1250)
{
    const struct
    {
        // The UTF-16 rows pass a length because they hold zero bytes, at which a plain literal
        // would end.
        QByteArray Bytes;
        TTextEncoding Encoding;
        // A line end closes a line and opens no further one: "c\r" ends the list at "c", and no
        // bytes at all give no lines.
        QStringList Lines;
    } cases[] = {
        { "", TTextEncoding::Windows1250, {} },
        { "a\xb9\r\nb", TTextEncoding::Windows1250, { QString::fromUtf8("aą"), "b" } },
        { "\xEF\xBB\xBF\xc4\x85\n\nc\r", TTextEncoding::Utf8, { QString::fromUtf8("ą"), "", "c" } },
        { QByteArray("\xFF\xFE\x05\x01\r\x00\n\x00", 8), TTextEncoding::Utf16LE, { QString::fromUtf8("ą") } },
        { QByteArray("\xFE\xFF\x01\x05\x00\r", 6), TTextEncoding::Utf16BE, { QString::fromUtf8("ą") } },
        // Bytes that happen to be valid UTF-8 are still Windows-1250 without a mark.
        { "\xc4\x85", TTextEncoding::Windows1250, { QString::fromUtf8("Ä…") } },
    };
    for (const auto& c : cases) {
        // Preset to an encoding that only the UTF-16 BE row expects, so in the other rows the
        // check below passes only if DecodeLines sets it.
        TTextEncoding encoding = TTextEncoding::Utf16BE;
        EXPECT_EQ(DecodeLines(c.Bytes, &encoding), c.Lines) << c.Bytes.toHex().toStdString();
        EXPECT_EQ(encoding, c.Encoding) << c.Bytes.toHex().toStdString();
        if (!c.Lines.isEmpty())
            EXPECT_EQ(DecodeLines(EncodeLines(c.Lines, c.Encoding)), c.Lines) << "a save reads back the same lines";
    }
}

TEST(TextFile, EncodesWithTheMarkAndFindsLinesWindows1250Lacks)
{
    // Windows-1250 has a byte for € but none for ∑, so only the line at index 2 cannot be encoded.
    const QStringList lines = { QString::fromUtf8("zażółć"), "", QString::fromUtf8("€ ∑") };
    // The empty second line still gets its own CR LF, which is why two pairs end the bytes.
    EXPECT_EQ(EncodeLines(lines.mid(0, 2), TTextEncoding::Windows1250), QByteArray("za\xbf\xf3\xb3\xe6\r\n\r\n"));
    EXPECT_TRUE(EncodeLines(lines, TTextEncoding::Utf8)
                    .startsWith("\xEF\xBB\xBF"
                                "za\xc5\xbc"));
    // The result is a zero-based index; -1 means that every line fits.
    EXPECT_EQ(FirstLineNotEncodable(lines, TTextEncoding::Windows1250), 2);
    EXPECT_EQ(FirstLineNotEncodable(lines.mid(0, 2), TTextEncoding::Windows1250), -1);
    EXPECT_EQ(FirstLineNotEncodable(lines, TTextEncoding::Utf16LE), -1);
    // The mark is written even when there are no lines.
    EXPECT_EQ(EncodeLines({}, TTextEncoding::Utf16LE), QByteArray("\xFF\xFE"));
}

TEST(TextFile, FilesAreSizeCheckedAndReplacedWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("plik.txt");
    WriteFileBytes(path, "stary");
    WriteFileBytes(path, "nowy\r\n");
    // The limit is inclusive: the file has 6 bytes, so a limit of 6 reads it and a limit of 5
    // throws.
    EXPECT_EQ(ReadFileBytes(path, 6), QByteArray("nowy\r\n"));
    try {
        ReadFileBytes(path, 5);
        FAIL() << "read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Plik %1 jest za duży (6 bajtów).").arg(path));
    }
    EXPECT_THROW(ReadFileBytes(folder.filePath("brak.txt"), 10), EFOpenError);
    ASSERT_TRUE(QDir().mkpath(folder.filePath("folder")));
    // Here the target name is taken by a folder; in the next check the parent folder is missing.
    EXPECT_THROW(WriteFileBytes(folder.filePath("folder"), "x"), EFCreateError);
    EXPECT_THROW(WriteFileBytes(folder.filePath("brak/plik.txt"), "x"), EFCreateError);
    EXPECT_EQ(TestFiles::ReadFile(path), QByteArray("nowy\r\n"));
}

} // namespace
