#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The scripted printer's certificates, answered through a command hook of
// the printer model:
//
//     TCertificateStore store;
//     Model.AddCommandHook(store.Hook());
//
// - Uploads "@CERT<n>/<bytes>/<offset>/<hex>" CR are assembled per target;
//   a chunk whose offset is not where the last one ended is refused.
// - Target 6 keeps the trusted e-receipt certificates: a finished upload
//   must be one DER certificate (libcrypto reads it) and finds room only
//   while fewer than five are kept. "?CERTL" lists them (answer with check
//   digits): the count and CR, then per certificate its SHA-256 in
//   upper-case hexadecimal, subject (in Mazovia, as the test links read),
//   valid-from and valid-to, each ended by CR. "@CERTD<fingerprint>" CR removes one, or is refused when none has
//   that fingerprint.
// - Targets 1 to 5 are the certificate files: a finished upload replaces
//   the file's text; "?CERT<n>/" answers "?CERT", the text and CR without
//   check digits.
//
// Refused commands fail with the error codes below. Thread-safe.
class TCertificateStore
{
public:
    static constexpr int FullError = 1139;
    static constexpr int InvalidCertificateError = 1110;
    static constexpr int BadChunkError = 1005;
    static constexpr int UnknownFingerprintError = 1524;
    static constexpr int MaxTrusted = 5;

    TCertificateStore();
    ~TCertificateStore();

    TPrinterModel::TCommandHook Hook() const;

    // The trusted certificates' DER bytes, in the order they came.
    QList<QByteArray> Trusted() const;
    void AddTrusted(const QByteArray& der);
    // A certificate file's text (1 to 5) as the printer keeps it.
    QByteArray File(int number) const;
    void SetFile(int number, const QByteArray& text);

private:
    struct TState;
    std::shared_ptr<TState> F;
};
