#include "TestCertificates.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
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

} // namespace

QByteArray MakeCertificate(const QString& commonName, int padding)
{
    TOwned<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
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
    X509_set_pubkey(cert.get(), key.get());
    if (padding > 0) {
        TOwned<ASN1_OBJECT> object(OBJ_txt2obj("1.3.6.1.4.1.55555.1", 1));
        TOwned<ASN1_OCTET_STRING> data(ASN1_OCTET_STRING_new());
        const QByteArray filler(padding, 'x');
        ASN1_OCTET_STRING_set(data.get(), reinterpret_cast<const unsigned char*>(filler.constData()), padding);
        TOwned<X509_EXTENSION> extension(X509_EXTENSION_create_by_OBJ(nullptr, object.get(), 0, data.get()));
        X509_add_ext(cert.get(), extension.get(), -1);
    }
    if (X509_sign(cert.get(), key.get(), nullptr) <= 0)
        return {};
    const int size = i2d_X509(cert.get(), nullptr);
    QByteArray der(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(cert.get(), &out);
    return der;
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
