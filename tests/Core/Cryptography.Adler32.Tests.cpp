/*
 * Checks Adler-32 against known values and against zlib, in one call and as a running checksum.
 */
#include "Cryptography.Adler32.h"

#include <zlib.h>

#include <gtest/gtest.h>

using namespace Cryptography::Adler32;

TEST(Adler32, KnownValues)
{
    EXPECT_EQ(Adler32(QByteArray()), 1u);
    EXPECT_EQ(Adler32(QByteArray("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32(QByteArray("a")), 0x00620062u);
}

TEST(Adler32, RunningChecksumMatchesZlibOverLongBlocks)
{
    // Long runs of 0xFF push both sums past the modulus many times.
    QByteArray data(100000, char(0xFF));
    // Breaks up the uniform run, as Adler-32 depends on the place of each byte.
    for (int i = 0; i < data.size(); i += 7)
        data[i] = char(i);
    const quint32 reference = quint32(adler32(1, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    EXPECT_EQ(Adler32(data), reference);

    quint32 running;
    Adler32Init(running);
    EXPECT_EQ(running, 1u);
    // Each call goes on from the value the last one returned, so two uneven pieces must equal the
    // whole.
    running = Adler32Update(running, data.constData(), 12345);
    running = Adler32Update(running, data.constData() + 12345, data.size() - 12345);
    EXPECT_EQ(running, reference);
}
