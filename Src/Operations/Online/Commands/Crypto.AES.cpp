/*
 * Encrypts whole blocks in one pass through an OpenSSL EVP context and turns failures into
 * EAESError. After the size checks, the context is created, initialised, told not to pad, fed the
 * data and finalised, in that order. A step that fails leaves through the raising helpers, which
 * take their code from the thread's OpenSSL error queue. Wiping is a separate step left to whoever
 * owns the key buffers.
 */
#include "Crypto.AES.h"

#include "Common.Format.h"
#include "Translation.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace Crypto::AES {

namespace {

constexpr qsizetype KeySize = 32;
constexpr qsizetype BlockSize = 16;

struct TCipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

const unsigned char* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

} // namespace

QByteArray EncryptCBC(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    // EVP receives bare pointers for the key and IV and reads 32 and 16 bytes whatever the arrays
    // hold, so a shorter array would be read past its end.
    if (key.size() != KeySize)
        throw EAESError(Translate("Klucz AES-256 musi mieć 32 bajty."));
    if (iv.size() != BlockSize)
        throw EAESError(Translate("Wektor IV musi mieć 16 bajtów."));
    if (data.isEmpty() || data.size() % BlockSize != 0)
        throw EAESError(Translate("Dane do zaszyfrowania muszą być niepustą wielokrotnością 16 bajtów."));

    // Errors left by an earlier caller on this thread must not be reported
    // as ours.
    ERR_clear_error();
    // The context holds the expanded key and the running IV; freeing it
    // cleanses both, whichever way this call ends.
    const TCipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        RaiseEVPError(QStringLiteral("EVP_CIPHER_CTX_new"));
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1)
        RaiseEVPError(QStringLiteral("EVP_EncryptInit_ex"));
    // EVP pads by default and would add a whole block here: 32 bytes of data would give 48, more
    // than the result buffer holds.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        RaiseEVPError(QStringLiteral("EVP_CIPHER_CTX_set_padding"));

    QByteArray result(data.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), out, &written, Bytes(data), int(data.size())) != 1)
        RaiseEVPError(QStringLiteral("EVP_EncryptUpdate"));
    int finalWritten = 0;
    // With padding off and whole blocks this adds no bytes; it would fail if a partial block were
    // left.
    if (EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) != 1)
        RaiseEVPError(QStringLiteral("EVP_EncryptFinal_ex"));
    result.resize(qsizetype(written) + finalWritten);
    return result;
}

void RaiseCNGError(quint32 status, const QString& functionName)
{
    if (status != 0)
        throw EAESError(Common::Format(Translate("Błąd CNG w %s (NTSTATUS 0x%.8x)."), functionName, status));
}

void RaiseEVPError(const QString& functionName)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    // This returns when the code is 0, so the throw below is needed to keep the promise of
    // [[noreturn]].
    RaiseCNGError(quint32(code), functionName);
    throw EAESError(Common::Format(Translate("Błąd CNG w %s (NTSTATUS 0x%.8x)."), functionName, quint32(0)));
}

void Wipe(QByteArray& bytes)
{
    // OPENSSL_cleanse is not optimised away as a plain memset before a release may be. It must run
    // before clear(), which lets go of the buffer.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace Crypto::AES
