/*
 * Checks the CRC-32 of files and its text form. The fixture writes bytes to a file in a temporary
 * folder, and the checksum read back from it is compared with a known value or with a separate
 * bitwise computation.
 */
#include "Cryptography.CRC32.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Cryptography::CRC32::CRC32Text;
using Cryptography::CRC32::FileCRC32;

// The textbook bitwise CRC-32, independent of the table-driven code under
// test.
quint32 BitwiseCRC32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class CRC32Test : public ::testing::Test
{
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = FDir.filePath(QStringLiteral("file%1.bin").arg(++FCount));
        // The file is closed when Write returns, so the caller reads it complete.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir FDir;
    int FCount = 0;
};

TEST_F(CRC32Test, PublishedCheckValueAndEmptyFile)
{
    EXPECT_EQ(CRC32Text(FileCRC32(Write("123456789"))), "CBF43926");
    EXPECT_EQ(CRC32Text(FileCRC32(Write(QByteArray()))), "00000000");
}

TEST_F(CRC32Test, UnreadableFileGivesZero)
{
    // An empty file gives zero as well, so zero alone does not tell a failure.
    EXPECT_EQ(FileCRC32(FDir.filePath(QStringLiteral("missing.bin"))), 0u);
    EXPECT_EQ(FileCRC32(FDir.path()), 0u) << "a folder is no file";
}

// The file is read in blocks of 65521 bytes: sizes around the block edges
// must give the checksum of the whole file.
TEST_F(CRC32Test, BlockEdges)
{
    for (const int size : { 1, 65520, 65521, 65522, 2 * 65521, 2 * 65521 + 7 }) {
        QByteArray bytes(size, Qt::Uninitialized);
        // Adding i / 251 keeps the pattern from repeating every 256 bytes.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 131 + i / 251) & 0xFF);
        EXPECT_EQ(FileCRC32(Write(bytes)), BitwiseCRC32(bytes)) << size;
    }
}

TEST(CRC32Text, EightUpperCaseDigits)
{
    EXPECT_EQ(CRC32Text(0x1Au), "0000001A");
    EXPECT_EQ(CRC32Text(0xDEADBEEFu), "DEADBEEF");
}

} // namespace
