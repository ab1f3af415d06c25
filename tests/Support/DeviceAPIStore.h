#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The scripted printer's device API, its ECR-EFT link and the EFT terminal
// behind it:
//
//     TDeviceAPIStore api;
//     api.AttachTo(Model);
//
// - "0@NA", "1@NA<slot>/..." and "@EFT..." are kept once the printer
//   accepts them and answered by "0?NA", "1?NA<slot>/" and "?EFT" (with
//   check digits), as the device bytes came.
// - "?NAAK" answers "@NAAK", the key in Base64 and CR; "@NASCP" is taken
//   only when the password it carries, decrypted with that key and IV
//   (AES-256-CBC, libcrypto), is the expected password padded as the
//   printer expects it; then the PFX bytes are kept.
// - The terminal: "^q1/..." starts a payment (refused while one runs),
//   "^q0/..." orders a check, "2^q" aborts the running payment; "1?q"
//   answers the running transaction with its state fields, "2?q" the last
//   one without them. A test sets what the terminal reports. An
//   unreachable terminal refuses every order.
//
// The settings' answers come after the model's Answer rules, so a test can
// still script one over them; the refusals come before. Thread-safe.
class TDeviceAPIStore
{
public:
    // Codes of the refusals: a password that does not decrypt, a payment
    // ordered while one runs, any order to an unreachable terminal.
    static constexpr int PasswordError = 1005;
    static constexpr int TransactionRunningError = 1527;
    static constexpr int UnreachableError = 1032;

    // What the terminal reports for a transaction, fields as sent.
    struct TTransaction
    {
        QByteArray ResultCode;
        QByteArray ErrorCode;
        QByteArray CardToken;
        QByteArray Acquirer;
        QByteArray TerminalId;
        QByteArray TransactionId;
        QByteArray Amount;
        QByteArray Cashback;
        QByteArray StateCode;
        QByteArray StateMessage;
        bool Running = false;
    };

    TDeviceAPIStore();
    ~TDeviceAPIStore();

    void AttachTo(TPrinterModel& model);

    // The key "?NAAK" hands out (32 test bytes unless set; may be empty or
    // of any length), and the password (bytes as the printer holds them)
    // "@NASCP" must carry.
    void SetKey(const QByteArray& key);
    QByteArray Key() const;
    void SetExpectedPassword(const QByteArray& password);
    // The PFX bytes of the last certificate taken; empty before.
    QByteArray Certificate() const;
    int CertificateCount() const;

    // The running transaction (answered by "1?q") and the last one ("2?q").
    void SetCurrent(const TTransaction& transaction);
    TTransaction Current() const;
    void SetLast(const TTransaction& transaction);
    TTransaction Last() const;
    void SetTerminalReachable(bool reachable);

private:
    struct TState;
    std::shared_ptr<TState> F;
};
