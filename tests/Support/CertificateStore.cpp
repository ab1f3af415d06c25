/*
 * Plays the printer's side of the certificate commands for tests. Hook returns a function that
 * locks the shared state and passes the payload to Handle, which answers queries, deletes a
 * trusted certificate by fingerprint or collects an upload. A complete upload goes through Finish,
 * either into the trusted list as DER bytes or into the numbered files as the hex text received.
 */
#include "CertificateStore.h"

#include "Protocol.Encoding.h"
#include "TestCertificates.h"

#include <QMap>

#include <mutex>

namespace {

struct TUpload
{
    // Counts decoded bytes, while Hex holds two digits for each.
    int Total = 0; // bytes
    QByteArray Hex;
};

} // namespace

// Members do not lock; the hook and the public methods take Lock before using them.
struct TCertificateStore::TState
{
    std::mutex Lock;
    QList<QByteArray> Trusted;
    QMap<int, QByteArray> Files;
    QMap<int, TUpload> Uploads;

    std::optional<TEmulatorReply> Handle(const QByteArray& payload, int& errorCode);
    void Upload(const QByteArray& fields, int& errorCode);
    void Finish(int target, const QByteArray& hex, int& errorCode);
    TEmulatorReply List() const;
};

// The longer prefixes must be tested first, as "?CERTL" also starts with "?CERT", and "@CERTD"
// with "@CERT". Queries are answered even when an error is set; changes are not made then.
std::optional<TEmulatorReply> TCertificateStore::TState::Handle(const QByteArray& payload, int& errorCode)
{
    if (payload.startsWith("?CERTL"))
        return List();
    if (payload.startsWith("?CERT")) {
        const int number = payload.mid(5).split('/').value(0).toInt();
        return TEmulatorReply::Frame("?CERT" + Files.value(number) + "\r", TCheck::None);
    }
    if (errorCode != 0)
        return std::nullopt;
    if (payload.startsWith("@CERTD")) {
        const QByteArray fingerprint = payload.mid(6).chopped(payload.endsWith('\r') ? 1 : 0);
        for (qsizetype i = 0; i < Trusted.size(); ++i)
            if (TestCertificates::Fingerprint(Trusted.at(i)) == fingerprint) {
                Trusted.removeAt(i);
                return std::nullopt;
            }
        errorCode = UnknownFingerprintError;
    } else if (payload.startsWith("@CERT")) {
        Upload(payload.mid(5), errorCode);
    }
    return std::nullopt;
}

void TCertificateStore::TState::Upload(const QByteArray& fields, int& errorCode)
{
    const QList<QByteArray> parts = fields.split('/');
    if (parts.size() < 4) {
        errorCode = BadChunkError;
        return;
    }
    const int target = parts.at(0).toInt();
    const int total = parts.at(1).toInt();
    const int offset = parts.at(2).toInt();
    // Puts back any "/" that the split removed from the chunk itself.
    QByteArray chunk = parts.mid(3).join('/');
    if (chunk.endsWith('\r'))
        chunk.chop(1);
    // Creates an empty entry for a new target, so a chunk that does not start at 0 fails the
    // offset check below.
    TUpload& upload = Uploads[target];
    if (offset == 0)
        upload = TUpload { total, {} };
    // Offsets count hex digits: with a total of 100 bytes and a first chunk of 120 digits, the
    // next offset is 120 and the upload ends at 200.
    if (offset != upload.Hex.size() || total != upload.Total) {
        Uploads.remove(target);
        errorCode = BadChunkError;
        return;
    }
    upload.Hex += chunk;
    if (upload.Hex.size() >= qsizetype(total) * 2) {
        // Copied first, because `upload` refers into the map and is invalid after the removal.
        const QByteArray hex = upload.Hex;
        Uploads.remove(target);
        Finish(target, hex, errorCode);
    }
}

void TCertificateStore::TState::Finish(int target, const QByteArray& hex, int& errorCode)
{
    // Only target 6 is decoded and checked; a refused certificate leaves the list unchanged.
    if (target != 6) {
        Files.insert(target, hex);
        return;
    }
    const QByteArray der = QByteArray::fromHex(hex);
    QString subject, from, to;
    if (!TestCertificates::Describe(der, subject, from, to))
        errorCode = InvalidCertificateError;
    else if (Trusted.size() >= MaxTrusted)
        errorCode = FullError;
    else
        Trusted.append(der);
}

TEmulatorReply TCertificateStore::TState::List() const
{
    // The count comes first, then four CR-ended fields per certificate.
    QByteArray answer = "?CERTL" + QByteArray::number(Trusted.size()) + "\r";
    for (const QByteArray& der : Trusted) {
        QString subject, from, to;
        TestCertificates::Describe(der, subject, from, to);
        // The test links read Mazovia.
        answer += TestCertificates::Fingerprint(der) + "\r" + Protocol::Encoding::EncodeForPrinter(subject, 0) + "\r"
            + from.toLatin1() + "\r" + to.toLatin1() + "\r";
    }
    return TEmulatorReply::Frame(answer);
}

TCertificateStore::TCertificateStore()
    : F(std::make_shared<TState>())
{
}

TCertificateStore::~TCertificateStore() = default;

TPrinterModel::TCommandHook TCertificateStore::Hook() const
{
    // Capturing the state lets the hook outlive the store.
    return [state = F](const QByteArray& payload, int& errorCode) {
        std::lock_guard lock(state->Lock);
        return state->Handle(payload, errorCode);
    };
}

QList<QByteArray> TCertificateStore::Trusted() const
{
    std::lock_guard lock(F->Lock);
    return F->Trusted;
}

// Skips the validity check and the MaxTrusted limit that uploads go through.
void TCertificateStore::AddTrusted(const QByteArray& der)
{
    std::lock_guard lock(F->Lock);
    F->Trusted.append(der);
}

QByteArray TCertificateStore::File(int number) const
{
    std::lock_guard lock(F->Lock);
    return F->Files.value(number);
}

void TCertificateStore::SetFile(int number, const QByteArray& text)
{
    std::lock_guard lock(F->Lock);
    F->Files.insert(number, text);
}
