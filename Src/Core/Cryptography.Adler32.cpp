/*
 * Computes Adler-32 as two running sums packed into one 32-bit value, so data can be fed in
 * pieces: Adler32Init first, then each result into the next Adler32Update.
 */
#include "Cryptography.Adler32.h"

namespace Cryptography::Adler32 {

namespace {

constexpr quint32 Modulus = 65521;
// The most bytes whose sums still fit in 32 bits before a modulo is due.
constexpr qsizetype BlockLength = 5552;

} // namespace

void Adler32Init(quint32& value)
{
    value = 1;
}

quint32 Adler32Update(quint32 value, const void* data, qsizetype len)
{
    quint32 s1 = value & 0xFFFF;
    quint32 s2 = value >> 16;
    const auto* bytes = static_cast<const quint8*>(data);
    while (len > 0) {
        const qsizetype block = len < BlockLength ? len : BlockLength;
        for (qsizetype i = 0; i < block; ++i) {
            s1 += bytes[i];
            // The single byte 0x61 on a fresh value of 1 makes both sums 98, packed as 0x00620062.
            s2 += s1;
        }
        // Brings both sums below Modulus again before the next block, as BlockLength requires.
        s1 %= Modulus;
        s2 %= Modulus;
        bytes += block;
        len -= block;
    }
    return (s2 << 16) | s1;
}

quint32 Adler32(const void* data, qsizetype len)
{
    quint32 value;
    Adler32Init(value);
    return Adler32Update(value, data, len);
}

quint32 Adler32(const QByteArray& bytes)
{
    return Adler32(bytes.constData(), bytes.size());
}

} // namespace Cryptography::Adler32
