/*
 * Keeps server addresses and one USB configuration, answering queries about them and storing new
 * values from commands. The model reaches the state through the function that Store returns, while
 * a test reads or presets it through the other methods; all of them take the same mutex.
 */
#include "OnlineSettingsStore.h"

#include "CommandFields.h"

#include <QMap>

#include <mutex>

struct TOnlineSettingsStore::TState
{
    std::mutex Lock;
    QMap<int, QByteArray> Servers;
    TUSB USB;

    std::optional<QByteArray> Handle(const QByteArray& payload, bool accepted);
    void StoreUSB(const QByteArray& payload);
};

std::optional<QByteArray> TOnlineSettingsStore::TState::Handle(const QByteArray& payload, bool accepted)
{
    if (payload.startsWith("?SERW")) {
        const QByteArray kind = TCommandFields(payload.mid(5)).To('/');
        return "?SERW" + kind + "/" + Servers.value(kind.toInt()) + "\r";
    }
    if (payload == "?usb")
        return "?usb" + USB.ModemPID + "\r" + USB.ModemVID + "\r" + USB.ExPID + "\r" + USB.ExVID + "\r" + USB.ModemType
            + "/" + USB.ExType + "/" + USB.ModemInterface + "\r" + USB.ExInterface + "\r" + USB.ModemProtocol + "\r"
            + USB.ExProtocol + "\r";
    // The queries above are answered whether or not the command was accepted; only the changes
    // below depend on it.
    if (!accepted)
        return std::nullopt;
    if (payload.startsWith("@SERW")) {
        TCommandFields fields(payload.mid(5));
        const QByteArray address = fields.To('\r');
        // The address comes first on the wire, so it is read in its own statement; as a second
        // argument here, its order against the kind would be unspecified.
        Servers.insert(fields.To('/').toInt(), address);
    } else if (payload.contains("@usb")) {
        StoreUSB(payload);
    }
    return std::nullopt;
}

void TOnlineSettingsStore::TState::StoreUSB(const QByteArray& payload)
{
    const qsizetype tag = payload.indexOf("@usb");
    // In "1@usb" the tag is at 1 and the text before it is "1": the configuration goes back to its
    // defaults, with both types "0".
    if (payload.left(tag) == "1") {
        USB = TUSB();
        return;
    }
    TCommandFields fields(payload.mid(tag + 4));
    // The command sends both PIDs before both VIDs, while the answer pairs each PID with its VID,
    // so these reads must keep this order.
    USB.ModemPID = fields.To('\r');
    USB.ExPID = fields.To('\r');
    USB.ModemVID = fields.To('\r');
    USB.ExVID = fields.To('\r');
    USB.ModemType = fields.To('/');
    USB.ExType = fields.To('/');
    USB.ModemInterface = fields.To('/');
    USB.ExInterface = fields.To('/');
    USB.ModemProtocol = fields.To('/');
    USB.ExProtocol = fields.To('/');
}

TOnlineSettingsStore::TOnlineSettingsStore()
    : F(std::make_shared<TState>())
{
}

TOnlineSettingsStore::~TOnlineSettingsStore() = default;

TPrinterModel::TStore TOnlineSettingsStore::Store()
{
    return [state = F](const QByteArray& payload, bool accepted) {
        const std::lock_guard<std::mutex> lock(state->Lock);
        return state->Handle(payload, accepted);
    };
}

QByteArray TOnlineSettingsStore::ServerAddress(int kind) const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->Servers.value(kind);
}

void TOnlineSettingsStore::SetServerAddress(int kind, const QByteArray& address)
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    F->Servers.insert(kind, address);
}

TOnlineSettingsStore::TUSB TOnlineSettingsStore::USB() const
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->USB;
}

void TOnlineSettingsStore::SetUSB(const TUSB& usb)
{
    const std::lock_guard<std::mutex> lock(F->Lock);
    F->USB = usb;
}
