#include "TestCertificates.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>

namespace TestCertificates {

namespace {

struct TFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* cert) const { X509_free(cert); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(ASN1_OBJECT* object) const { ASN1_OBJECT_free(object); }
    void operator()(ASN1_OCTET_STRING* text) const { ASN1_OCTET_STRING_free(text); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
    void operator()(PKCS12* file) const { PKCS12_free(file); }
    void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); }
};
template <typename T> using TOwned = std::unique_ptr<T, TFree>;

QByteArray BioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

QString Moment(const ASN1_TIME* time)
{
    std::tm moment {};
    if (!time || ASN1_TIME_to_tm(time, &moment) != 1)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d", moment.tm_mday, moment.tm_mon + 1,
        moment.tm_year + 1900, moment.tm_hour, moment.tm_min);
    return QString::fromLatin1(text);
}

TOwned<X509> Parse(const QByteArray& der)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    TOwned<X509> cert(d2i_X509(nullptr, &bytes, long(der.size())));
    // Trailing bytes make it no certificate of that size.
    if (cert && bytes != reinterpret_cast<const unsigned char*>(der.constData()) + der.size())
        cert.reset();
    return cert;
}

TOwned<X509> SignedCertificate(EVP_PKEY* key, const QString& commonName, int padding)
{
    TOwned<X509> cert(X509_new());
    if (!key || !cert)
        return {};
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    ASN1_TIME_set_string_X509(X509_getm_notBefore(cert.get()), "20260101000000Z");
    ASN1_TIME_set_string_X509(X509_getm_notAfter(cert.get()), "20360101000000Z");
    X509_NAME* name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), int(cn.size()), -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key);
    if (padding > 0) {
        TOwned<ASN1_OBJECT> object(OBJ_txt2obj("1.3.6.1.4.1.55555.1", 1));
        TOwned<ASN1_OCTET_STRING> data(ASN1_OCTET_STRING_new());
        const QByteArray filler(padding, 'x');
        ASN1_OCTET_STRING_set(data.get(), reinterpret_cast<const unsigned char*>(filler.constData()), padding);
        TOwned<X509_EXTENSION> extension(X509_EXTENSION_create_by_OBJ(nullptr, object.get(), 0, data.get()));
        X509_add_ext(cert.get(), extension.get(), -1);
    }
    if (X509_sign(cert.get(), key, nullptr) <= 0)
        return {};
    return cert;
}

template <typename T> QByteArray ToDER(int (*writer)(const T*, unsigned char**), const T* object)
{
    if (!object)
        return {};
    const int size = writer(object, nullptr);
    if (size <= 0)
        return {};
    QByteArray der(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    writer(object, &out);
    return der;
}

// The text a writer puts into a memory BIO.
template <typename TWrite> QByteArray Written(TWrite write)
{
    TOwned<BIO> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1)
        return {};
    return BioBytes(bio.get());
}

QByteArray Lines64(const QByteArray& base64)
{
    QByteArray lines;
    for (qsizetype at = 0; at < base64.size(); at += 64)
        lines += base64.mid(at, 64) + '\n';
    return lines;
}

QByteArray Armoured(const char* label, const QByteArray& der)
{
    return QByteArray("-----BEGIN ") + label + "-----\n" + Lines64(der.toBase64()) + "-----END " + label + "-----\n";
}

QList<TNotACertificate> MakeNotCertificates()
{
    // Ed25519 has only PKCS #8; RSA and EC have their own forms as well.
    const TOwned<EVP_PKEY> ed25519(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const TOwned<EVP_PKEY> rsa(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(1024)));
    const TOwned<EVP_PKEY> ec(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const TOwned<X509> cert = SignedCertificate(ed25519.get(), QStringLiteral("with key"), 0);
    const TOwned<PKCS8_PRIV_KEY_INFO> pkcs8(EVP_PKEY2PKCS8(ed25519.get()));
    const TOwned<PKCS8_PRIV_KEY_INFO> rsaPkcs8(EVP_PKEY2PKCS8(rsa.get()));
    char emptyPassword[] = "";
    char name[] = "with key";
    const TOwned<PKCS12> pkcs12(PKCS12_create(emptyPassword, name, ed25519.get(), cert.get(), nullptr, 0, 0, 0, 0, 0));
    static const char password[] = "password";
    const auto* cipher = EVP_aes_128_cbc();

    const QByteArray keyPEM = Written(
        [&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, ed25519.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    const QByteArray keyDER = ToDER(&i2d_PKCS8_PRIV_KEY_INFO, pkcs8.get());
    const QByteArray certificatePEM = Written([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
    const QByteArray certificateDER = ToDER(&i2d_X509, static_cast<const X509*>(cert.get()));
    QByteArray lowerCase = keyPEM;
    lowerCase.replace("-----BEGIN PRIVATE KEY-----", "-----begin private key-----");
    lowerCase.replace("-----END PRIVATE KEY-----", "-----end private key-----");
    // An armoured PGP key: the label is what tells it; the body is filler.
    const QByteArray pgpBody = Lines64(QByteArray(96, '\x5A').toBase64());

    const QString privateKey = QString::fromUtf8("Dane zawierają klucz prywatny, nie certyfikat. Klucz prywatny nie "
                                                 "należy do certyfikatów zaufanych i nie zostanie wysłany.");
    const QString pkcs12Refusal
        = QString::fromUtf8("Dane są plikiem PKCS #12 (certyfikaty razem z kluczem prywatnym), nie certyfikatem. "
                            "Wgrać można tylko certyfikat X.509 w postaci DER albo PEM.");
    const QString noCertificate = QString::fromUtf8("Dane nie są certyfikatem X.509 (DER albo PEM).");
    const QByteArray pkcs12DER = ToDER(&i2d_PKCS12, static_cast<const PKCS12*>(pkcs12.get()));
    return {
        { "PEM PKCS #8", keyPEM, privateKey },
        { "PEM encrypted PKCS #8", Written([&](BIO* bio) {
             return PEM_write_bio_PKCS8PrivateKey(bio, ed25519.get(), cipher, password, 8, nullptr, nullptr);
         }),
            privateKey },
        { "PEM PKCS #1", Written([&](BIO* bio) {
             return PEM_write_bio_PrivateKey_traditional(bio, rsa.get(), nullptr, nullptr, 0, nullptr, nullptr);
         }),
            privateKey },
        { "PEM SEC 1", Written([&](BIO* bio) {
             return PEM_write_bio_PrivateKey_traditional(bio, ec.get(), nullptr, nullptr, 0, nullptr, nullptr);
         }),
            privateKey },
        { "PEM lower-case armour", lowerCase, privateKey },
        { "PGP private key block",
            "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\n" + pgpBody + "=AbCd\n-----END PGP PRIVATE KEY BLOCK-----\n",
            privateKey },
        { "certificate then key", certificatePEM + keyPEM, privateKey },
        { "key then certificate", keyPEM + certificatePEM, privateKey },
        { "DER PKCS #8", keyDER, privateKey },
        { "DER PKCS #8 of RSA",
            ToDER(&i2d_PKCS8_PRIV_KEY_INFO, static_cast<const PKCS8_PRIV_KEY_INFO*>(rsaPkcs8.get())), privateKey },
        { "DER encrypted PKCS #8", Written([&](BIO* bio) {
             return i2d_PKCS8PrivateKey_bio(bio, ed25519.get(), cipher, password, 8, nullptr, nullptr);
         }),
            privateKey },
        { "DER PKCS #1", ToDER(&i2d_PrivateKey, static_cast<const EVP_PKEY*>(rsa.get())), privateKey },
        { "DER SEC 1", ToDER(&i2d_PrivateKey, static_cast<const EVP_PKEY*>(ec.get())), privateKey },
        { "Base64 of DER PKCS #8", Lines64(keyDER.toBase64()), privateKey },
        { "PKCS #12 with an empty password", pkcs12DER, pkcs12Refusal },
        { "Base64 of PKCS #12", Lines64(pkcs12DER.toBase64()), pkcs12Refusal },
        { "PGP public key block",
            "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\n" + pgpBody + "=AbCd\n-----END PGP PUBLIC KEY BLOCK-----\n",
            QString::fromUtf8("Dane zawierają blok PGP „PGP PUBLIC KEY BLOCK”, nie certyfikat X.509.") },
        { "trusted certificate",
            Written([&](BIO* bio) { return PEM_write_bio_X509_AUX(bio, cert.get()); }) + certificatePEM,
            QString::fromUtf8("Dane zawierają blok PEM „TRUSTED CERTIFICATE”, nie certyfikat. Wgrać można tylko "
                              "bloki „CERTIFICATE”.") },
        { "certificate and bytes after it", certificateDER + QByteArray(2, '\0'), noCertificate },
        { "control characters beside a PEM certificate", "\x01\x02" + certificatePEM, noCertificate },
        { "text", "Certyfikat serwera eParagonów\n", noCertificate },
    };
}

} // namespace

QByteArray MakeCertificate(const QString& commonName, int padding)
{
    const TOwned<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const TOwned<X509> cert = SignedCertificate(key.get(), commonName, padding);
    return ToDER(&i2d_X509, static_cast<const X509*>(cert.get()));
}

const QList<TNotACertificate>& NotCertificates()
{
    static const QList<TNotACertificate> made = MakeNotCertificates();
    return made;
}

QByteArray MakeCertificateOfSize(const QString& commonName, int derSize)
{
    // The size grows with the padding byte for byte, except where a length
    // field grows: a few corrections reach it.
    int padding = 1;
    QByteArray der;
    for (int round = 0; round < 10; ++round) {
        der = MakeCertificate(commonName, padding);
        if (der.size() == derSize)
            break;
        padding = qMax(1, padding + derSize - int(der.size()));
    }
    return der;
}

QByteArray ToPEM(const QByteArray& der)
{
    TOwned<X509> cert = Parse(der);
    TOwned<BIO> bio(BIO_new(BIO_s_mem()));
    if (!cert || !bio || PEM_write_bio_X509(bio.get(), cert.get()) != 1)
        return {};
    return BioBytes(bio.get());
}

QByteArray Fingerprint(const QByteArray& der)
{
    return QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex().toUpper();
}

bool Describe(const QByteArray& der, QString& subject, QString& validFrom, QString& validTo)
{
    TOwned<X509> cert = Parse(der);
    TOwned<BIO> bio(BIO_new(BIO_s_mem()));
    if (!cert || !bio)
        return false;
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(cert.get()), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    subject = QString::fromUtf8(BioBytes(bio.get()));
    validFrom = Moment(X509_get0_notBefore(cert.get()));
    validTo = Moment(X509_get0_notAfter(cert.get()));
    return true;
}

} // namespace TestCertificates
