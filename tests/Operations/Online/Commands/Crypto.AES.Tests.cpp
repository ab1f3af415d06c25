/*
 * Checks AES-256 in CBC mode against published vectors, then the checks and error texts around it.
 * EncryptCBC gets whole blocks and returns as many bytes as it was given, with no padding added.
 * Wrong sizes and library failures both surface as EAESError, whose message is compared in full.
 * The last test works on OpenSSL's error queue, which belongs to the thread, so it clears the
 * queue before adding its own entry.
 */
#include "Crypto.AES.h"

#include "TestValues.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evperr.h>

using namespace Crypto::AES;

namespace {

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
const QByteArray NistKey = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray NistIV = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray NistPlain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51"
                                                 "30c81c46a35ce411e5fbc1191a0a52ef"
                                                 "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray NistCipher = QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                                  "9cfc4e967edb808d679f777bc6702c7d"
                                                  "39f23369a9d9bacfa530e26304231461"
                                                  "b2eb05e2c39be9fcda6c19078c6a9d1b");

// Turns the outcome of an encryption into text that a table can compare. The marker returned when
// nothing is thrown matches no expected message, so a missing exception shows up as a plain
// mismatch.
QString MessageOf(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    try {
        EncryptCBC(data, key, iv);
    } catch (const EAESError& error) {
        return error.Message();
    }
    return QStringLiteral("<no error>");
}

TEST(AES, EncryptsTheNistVectorsInOneCallAndLeavesTheVectorAlone)
{
    const QByteArray iv = NistIV;
    // Copying from the raw pointer gives this array a buffer of its own. A plain copy, like iv
    // above, shares NistIV's buffer, so a write through the pointer would change both sides of the
    // comparison and go unnoticed.
    const QByteArray ivBefore = QByteArray(iv.constData(), iv.size());
    EXPECT_EQ(EncryptCBC(NistPlain, NistKey, iv), NistCipher);
    EXPECT_EQ(iv, ivBefore);
    EXPECT_EQ(NistIV, ivBefore);
    // One block and three: the same chain from the start.
    EXPECT_EQ(EncryptCBC(NistPlain.left(16), NistKey, NistIV), NistCipher.left(16));
    // In CBC a block depends only on the blocks before it, so the first 48 bytes encrypt to the
    // first 48 bytes of the full result.
    EXPECT_EQ(EncryptCBC(NistPlain.left(48), NistKey, NistIV), NistCipher.left(48));
}

TEST(AES, SizesAreCheckedKeyFirstThenVectorThenData)
{
    const QString key = U("Klucz AES-256 musi mieć 32 bajty.");
    const QString vector = U("Wektor IV musi mieć 16 bajtów.");
    const QString data = U("Dane do zaszyfrowania muszą być niepustą wielokrotnością 16 bajtów.");
    const QByteArray block(16, 'd');
    // Rows with several bad sizes fix the order of the checks: with all three wrong the key is
    // named, with vector and data wrong the vector is.
    const struct
    {
        const char* What;
        QByteArray Data, Key, IV;
        QString Message;
    } cases[] = {
        { "31-byte key", block, NistKey.left(31), NistIV, key },
        { "33-byte key", block, NistKey + 'x', NistIV, key },
        { "empty key, bad vector and data", QByteArray(17, 'd'), QByteArray(), QByteArray(15, 'v'), key },
        { "15-byte vector", block, NistKey, NistIV.left(15), vector },
        { "17-byte vector, bad data", QByteArray(), NistKey, NistIV + 'x', vector },
        { "no data", QByteArray(), NistKey, NistIV, data },
        { "17 bytes", QByteArray(17, 'd'), NistKey, NistIV, data },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(c.Data, c.Key, c.IV), c.Message) << c.What;
}

TEST(AES, LibraryFailuresNameTheCallAndTheCode)
{
    // Status 0 means success and must return without throwing.
    EXPECT_NO_THROW(RaiseCNGError(0, QStringLiteral("BCryptEncrypt")));
    try {
        RaiseCNGError(0xC000000Du, QStringLiteral("BCryptEncrypt"));
        ADD_FAILURE();
    } catch (const EAESError& error) {
        EXPECT_EQ(error.Message(), U("Błąd CNG w BCryptEncrypt (NTSTATUS 0xC000000D)."));
    }
    try {
        RaiseCNGError(0xABu, QStringLiteral("BCryptSetProperty"));
        ADD_FAILURE();
    } catch (const EAESError& error) {
        // Short codes are padded to eight digits, so 0xAB reads 000000AB.
        EXPECT_EQ(error.Message(), U("Błąd CNG w BCryptSetProperty (NTSTATUS 0x000000AB)."));
    }

    // A failed call with the thread's first queued error; the queue is left
    // empty.
    ERR_clear_error();
    ERR_raise(ERR_LIB_EVP, EVP_R_BAD_DECRYPT);
    // Peeking leaves the entry queued, so RaiseEVPError below still finds it and the same code can
    // be expected in its message.
    const unsigned long queued = ERR_peek_error();
    ASSERT_NE(queued, 0u);
    try {
        RaiseEVPError(QStringLiteral("EVP_EncryptUpdate"));
    } catch (const EAESError& error) {
        EXPECT_EQ(error.Message(),
            U("Błąd CNG w EVP_EncryptUpdate (NTSTATUS 0x")
                + QString::number(queued, 16).toUpper().rightJustified(8, QLatin1Char('0')) + QStringLiteral(")."));
    }
    EXPECT_EQ(ERR_peek_error(), 0u);
    // Without a queued error it still fails.
    try {
        RaiseEVPError(QStringLiteral("EVP_CIPHER_CTX_new"));
    } catch (const EAESError& error) {
        EXPECT_EQ(error.Message(), U("Błąd CNG w EVP_CIPHER_CTX_new (NTSTATUS 0x00000000)."));
    }
}

} // namespace
