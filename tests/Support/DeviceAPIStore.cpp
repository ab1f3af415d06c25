#include "DeviceAPIStore.h"

#include "CommandFields.h"

#include <QMap>

#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace DeviceAPIStoreDetail {

// The password as the printer expects it after decryption, worked out here
// on its own rather than with the program's padding: the bytes, zero bytes
// up to the next multiple of 16 (at least one), sixteen bytes of 16.
QByteArray ExpectedPadding(const QByteArray& password)
{
    QByteArray padded = password;
    padded.append(1, '\0');
    while (padded.size() % 16 != 0)
        padded.append(1, '\0');
    padded.append(16, char(16));
    return padded;
}

// AES-256-CBC without padding; false when libcrypto refuses.
bool Decrypt(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv, QByteArray& plain)
{
    if (key.size() != 32 || iv.size() != 16 || cipher.isEmpty() || cipher.size() % 16 != 0)
        return false;
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    plain.resize(cipher.size());
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv)) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1
        || EVP_DecryptUpdate(context.get(), out, &written, bytes(cipher), int(cipher.size())) != 1
        || EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return false;
    plain.resize(qsizetype(written) + last);
    return true;
}

bool FromBase64(const QByteArray& text, QByteArray& bytes)
{
    const QByteArray::FromBase64Result result
        = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    bytes = result.decoded;
    return true;
}

} // namespace DeviceAPIStoreDetail

using namespace DeviceAPIStoreDetail;

struct TDeviceAPIStore::TState
{
    struct TGeneral
    {
        QByteArray ServiceState = "1";
        QByteArray Protocol = "0";
        QByteArray LoggerState = "0";
        QByteArray ServerCount = "1";
        QByteArray TokenExpirationTime = "30";
        QByteArray TokenRequestCountMax = "5";
        QByteArray TokenRequestInterval = "60";
    };
    struct TServer
    {
        QByteArray Port;
        QByteArray MACFilter = "00:00:00:00:00:00";
    };
    struct TLink
    {
        QByteArray TCPPort = "6000";
        QByteArray MACAddress = "00:00:00:00:00:00";
        QByteArray Mode = "0";
        QByteArray ServerAddress;
        QByteArray Speed = "6";
        QByteArray FlowControl = "0";
        QByteArray LoggerState = "0";
    };

    std::mutex Lock;
    TGeneral General;
    QMap<QByteArray, TServer> Servers;
    TLink Link;
    QByteArray Key;
    QByteArray ExpectedPassword;
    QByteArray Certificate;
    int CertificateCount = 0;
    TTransaction Current;
    TTransaction Last;
    bool Reachable = true;

    TState()
    {
        for (int i = 0; i < 32; ++i)
            Key.append(char(0xA0 ^ (i * 7)));
    }

    std::optional<TEmulatorReply> Refuse(const QByteArray& payload, int& errorCode) const;
    std::optional<QByteArray> Handle(const QByteArray& payload, bool accepted);
    bool PasswordMatches(const QByteArray& fields) const;
    void Keep(const QByteArray& payload);
    static QByteArray Result(const TTransaction& transaction, bool withState);
};

std::optional<TEmulatorReply> TDeviceAPIStore::TState::Refuse(const QByteArray& payload, int& errorCode) const
{
    if (errorCode != 0)
        return std::nullopt;
    const bool order = payload.startsWith("^q") || payload == "2^q";
    if (order && !Reachable)
        errorCode = UnreachableError;
    else if (payload.startsWith("^q1/") && Current.Running)
        errorCode = TransactionRunningError;
    else if (payload.startsWith("@NASCP") && !PasswordMatches(payload.mid(6)))
        errorCode = PasswordError;
    return std::nullopt;
}

bool TDeviceAPIStore::TState::PasswordMatches(const QByteArray& fields) const
{
    const QList<QByteArray> parts = fields.split('\r');
    QByteArray pfx, cipher, iv, plain;
    return parts.size() == 4 && parts.at(3).isEmpty() && FromBase64(parts.at(0), pfx) && FromBase64(parts.at(1), cipher)
        && FromBase64(parts.at(2), iv) && Decrypt(cipher, Key, iv, plain) && plain == ExpectedPadding(ExpectedPassword);
}

std::optional<QByteArray> TDeviceAPIStore::TState::Handle(const QByteArray& payload, bool accepted)
{
    if (payload == "0?NA")
        return "0?NA" + General.ServiceState + "/" + General.Protocol + "/" + General.LoggerState + "/"
            + General.ServerCount + "/" + General.TokenExpirationTime + "/" + General.TokenRequestCountMax + "/"
            + General.TokenRequestInterval + "/";
    if (payload.startsWith("1?NA")) {
        const QByteArray slot = TCommandFields(payload.mid(4)).To('/');
        const TServer server = Servers.value(slot);
        return "1?NA" + slot + "/" + server.Port + "/" + server.MACFilter + "\r";
    }
    if (payload == "?EFT")
        return "?EFT" + Link.TCPPort + "/" + Link.MACAddress + "\r" + Link.Mode + "/" + Link.ServerAddress + "\r"
            + Link.Speed + "/" + Link.FlowControl + "/" + Link.LoggerState + "/";
    if (payload == "1?q")
        return Result(Current, true);
    if (payload == "2?q")
        return Result(Last, false);
    if (payload == "?NAAK")
        return "@NAAK" + Key.toBase64() + "\r";
    if (accepted)
        Keep(payload);
    return std::nullopt;
}

void TDeviceAPIStore::TState::Keep(const QByteArray& payload)
{
    if (payload.startsWith("0@NA")) {
        TCommandFields fields(payload.mid(4));
        General.ServiceState = fields.To('/');
        General.Protocol = fields.To('/');
        General.LoggerState = fields.To('/');
    } else if (payload.startsWith("1@NA")) {
        TCommandFields fields(payload.mid(4));
        TServer& server = Servers[fields.To('/')];
        server.Port = fields.To('/');
        server.MACFilter = fields.To('\r');
    } else if (payload.startsWith("@EFT")) {
        TCommandFields fields(payload.mid(4));
        Link.TCPPort = fields.To('/');
        Link.MACAddress = fields.To('\r');
        Link.Mode = fields.To('/');
        Link.ServerAddress = fields.To('\r');
        Link.Speed = fields.To('/');
        Link.FlowControl = fields.To('/');
        Link.LoggerState = fields.To('/');
    } else if (payload.startsWith("^q1/")) {
        TCommandFields fields(payload.mid(4));
        Current = TTransaction();
        Current.Running = true;
        Current.TransactionId = fields.To('\r');
        Current.Amount = fields.To('/');
        for (int skipped = 0; skipped < 2; ++skipped)
            fields.To('/');
        Current.Cashback = fields.To('/');
        Current.StateCode = "1";
    } else if (payload == "2^q" && Current.Running) {
        Current.Running = false;
        Current.ResultCode = "0";
        Current.StateCode = "2";
        Last = Current;
    } else if (payload.startsWith("@NASCP")) {
        QByteArray pfx;
        FromBase64(TCommandFields(payload.mid(6)).To('\r'), pfx);
        Certificate = pfx;
        ++CertificateCount;
    }
}

QByteArray TDeviceAPIStore::TState::Result(const TTransaction& transaction, bool withState)
{
    QByteArray answer = "$q" + transaction.ResultCode + "/" + transaction.ErrorCode + "/" + transaction.CardToken + "\r"
        + transaction.Acquirer + "\r" + transaction.TerminalId + "\r" + transaction.TransactionId + "\r"
        + transaction.Amount + "/" + transaction.Cashback + "/";
    if (withState)
        answer += transaction.StateCode + "/" + transaction.StateMessage + "\r";
    return answer;
}

TDeviceAPIStore::TDeviceAPIStore()
    : F(std::make_shared<TState>())
{
}

TDeviceAPIStore::~TDeviceAPIStore() = default;

void TDeviceAPIStore::AttachTo(TPrinterModel& model)
{
    model.AddCommandHook([state = F](const QByteArray& payload, int& errorCode) {
        std::lock_guard lock(state->Lock);
        return state->Refuse(payload, errorCode);
    });
    model.AddStore([state = F](const QByteArray& payload, bool accepted) {
        std::lock_guard lock(state->Lock);
        return state->Handle(payload, accepted);
    });
}

void TDeviceAPIStore::SetKey(const QByteArray& key)
{
    std::lock_guard lock(F->Lock);
    F->Key = key;
}

QByteArray TDeviceAPIStore::Key() const
{
    std::lock_guard lock(F->Lock);
    return F->Key;
}

void TDeviceAPIStore::SetExpectedPassword(const QByteArray& password)
{
    std::lock_guard lock(F->Lock);
    F->ExpectedPassword = password;
}

QByteArray TDeviceAPIStore::Certificate() const
{
    std::lock_guard lock(F->Lock);
    return F->Certificate;
}

int TDeviceAPIStore::CertificateCount() const
{
    std::lock_guard lock(F->Lock);
    return F->CertificateCount;
}

void TDeviceAPIStore::SetCurrent(const TTransaction& transaction)
{
    std::lock_guard lock(F->Lock);
    F->Current = transaction;
}

TDeviceAPIStore::TTransaction TDeviceAPIStore::Current() const
{
    std::lock_guard lock(F->Lock);
    return F->Current;
}

void TDeviceAPIStore::SetLast(const TTransaction& transaction)
{
    std::lock_guard lock(F->Lock);
    F->Last = transaction;
}

TDeviceAPIStore::TTransaction TDeviceAPIStore::Last() const
{
    std::lock_guard lock(F->Lock);
    return F->Last;
}

void TDeviceAPIStore::SetTerminalReachable(bool reachable)
{
    std::lock_guard lock(F->Lock);
    F->Reachable = reachable;
}
