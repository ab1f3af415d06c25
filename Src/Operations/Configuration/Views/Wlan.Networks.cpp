/*
 * Gathers the names of visible Wi-Fi networks from a backend into one list, together with a text
 * that records how the search went. The default backend asks NetworkManager over the system D-Bus
 * for device paths, then for each device's access point paths, and reads one property per object
 * found. The listing asks for availability, devices and SSIDs in that order, turns raw bytes into
 * text and drops unusable or repeated names. A failed device query ends the search, while a
 * failure on one device is only noted. The backend factory is shared state, consulted each time a
 * listing starts without a given backend.
 */
#include "Wlan.Networks.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringDecoder>

#include <exception>

namespace {

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString WirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString AccessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The limit holds for one blocking call, not for a listing: each device and each access point
// costs a property read of its own, so the waits can add up.
constexpr int CallTimeoutMs = 2000;
constexpr uint DeviceTypeWifi = 2;
// The longest SSID that IEEE 802.11 allows.
constexpr int MaxSsidBytes = 32;

// NetworkManager on the system bus; every call waits at most 2 s.
class TNetworkManagerBackend : public TWlanBackend
{
public:
    bool Available() override
    {
        const QDBusConnection bus = QDBusConnection::systemBus();
        // The order matters: interface() is null on a bus that is not connected. An error reply
        // yields a default value(), so a failed query counts as not registered.
        return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(Service).value();
    }

    bool WifiDevices(QStringList& devices, QString& error) override
    {
        QDBusMessage reply;
        if (!Call(QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, QStringLiteral("GetDevices")),
                reply, error))
            return false;
        // A device whose type cannot be read is passed over without failing the call; its error
        // goes to a local string so that the caller's stays untouched.
        for (const QString& path : ObjectPaths(reply)) {
            QVariant type;
            QString ignored;
            if (Property(path, DeviceInterface, QStringLiteral("DeviceType"), type, ignored)
                && type.toUInt() == DeviceTypeWifi)
                devices << path;
        }
        return true;
    }

    bool AccessPointSsids(const QString& device, QList<QByteArray>& ssids, QString& error) override
    {
        QDBusMessage reply;
        if (!Call(QDBusMessage::createMethodCall(
                      Service, device, WirelessInterface, QStringLiteral("GetAllAccessPoints")),
                reply, error))
            return false;
        // An access point that vanished since the list was made just fails its read and is left
        // out. An empty SSID is still added here and falls away later, when names are made.
        for (const QString& path : ObjectPaths(reply)) {
            QVariant ssid;
            QString ignored;
            if (Property(path, AccessPointInterface, QStringLiteral("Ssid"), ssid, ignored))
                ssids << ssid.toByteArray();
        }
        return true;
    }

private:
    static bool Call(const QDBusMessage& message, QDBusMessage& reply, QString& error)
    {
        reply = QDBusConnection::systemBus().call(message, QDBus::Block, CallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        // The fallback keeps the error from being empty, as callers paste it into the diagnostics.
        error = reply.errorName().isEmpty() ? QStringLiteral("brak odpowiedzi") : reply.errorName();
        return false;
    }

    static bool Property(
        const QString& path, const QString& interface, const QString& name, QVariant& value, QString& error)
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(Service, path, PropertiesInterface, QStringLiteral("Get"));
        message << interface << name;
        QDBusMessage reply;
        if (!Call(message, reply, error) || reply.arguments().isEmpty())
            return false;
        // Properties.Get wraps its answer in a D-Bus variant, so the inner value has to be
        // unwrapped before it can be converted.
        value = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
        if (value.canConvert<QDBusArgument>()) {
            // "ay" arrives as a D-Bus argument.
            QByteArray bytes;
            qvariant_cast<QDBusArgument>(value) >> bytes;
            value = bytes;
        }
        return true;
    }

    // The path array may come still marshalled or already converted to a list, and both forms are
    // accepted. A reply without arguments gives an empty list, which the callers treat as nothing
    // found, not as an error.
    static QStringList ObjectPaths(const QDBusMessage& reply)
    {
        QStringList paths;
        if (reply.arguments().isEmpty())
            return paths;
        const QVariant first = reply.arguments().constFirst();
        QList<QDBusObjectPath> list;
        if (first.canConvert<QDBusArgument>())
            qvariant_cast<QDBusArgument>(first) >> list;
        else
            list = qvariant_cast<QList<QDBusObjectPath>>(first);
        for (const QDBusObjectPath& path : list)
            paths << path.path();
        return paths;
    }
};

// Being a function-local static, the factory is built on first use, so it can be set during static
// initialisation in any order. It starts empty, which selects NetworkManager.
Wlan::Networks::TBackendFactory& Factory()
{
    static Wlan::Networks::TBackendFactory factory;
    return factory;
}

bool HoldsControl(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

namespace Wlan::Networks {

QString SsidToText(const QByteArray& ssid)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily, so the result must be stored as a QString: only that runs the
    // conversion, and hasError() would have nothing to report before it. Stateless makes an
    // incomplete final sequence an error. For example, 31 ASCII letters followed by a two-byte "ż"
    // are cut to 32 bytes, which splits the "ż", and the name is rejected.
    const QString text = decoder.decode(ssid.left(MaxSsidBytes));
    if (decoder.hasError() || HoldsControl(text))
        return {};
    return text;
}

void ListVisibleNetworks(TWlanBackend& backend, QStringList& list, QString& diagnostics)
{
    list.clear();
    diagnostics.clear();
    try {
        if (!backend.Available()) {
            diagnostics = QStringLiteral("brak NetworkManager");
            return;
        }
        QStringList devices;
        QString error;
        if (!backend.WifiDevices(devices, error)) {
            diagnostics = QStringLiteral("GetDevices=") + error;
            return;
        }
        // With two devices, the first seeing "Dom", "dom" and "Biuro" and the second failing, the
        // text becomes "interfejsy=2; sieci[0]=3; getList[1]=...; dodano=2": sieci counts raw
        // SSIDs, dodano the names kept.
        diagnostics = QStringLiteral("interfejsy=%1").arg(devices.size());
        for (int i = 0; i < devices.size(); ++i) {
            QList<QByteArray> ssids;
            if (!backend.AccessPointSsids(devices.at(i), ssids, error)) {
                diagnostics += QStringLiteral("; getList[%1]=%2").arg(i).arg(error);
                continue;
            }
            diagnostics += QStringLiteral("; sieci[%1]=%2").arg(i).arg(ssids.size());
            for (const QByteArray& ssid : ssids) {
                const QString name = SsidToText(ssid);
                // The spelling met first is the one that stays.
                if (!name.isEmpty() && !list.contains(name, Qt::CaseInsensitive))
                    list << name;
            }
        }
        diagnostics += QStringLiteral("; dodano=%1").arg(list.size());
    } catch (const std::exception& e) {
        // A partial list is not handed out after an exception, but the diagnostics gathered so far
        // stay and show how far the search got.
        list.clear();
        if (!diagnostics.isEmpty())
            diagnostics += QStringLiteral("; ");
        diagnostics += QStringLiteral("wyjątek: ") + QString::fromUtf8(e.what());
    }
}

void ListVisibleNetworks(QStringList& list, QString& diagnostics)
{
    // A factory that is set must return a backend, because the pointer is dereferenced at once.
    // The backend lives for this one listing.
    const std::unique_ptr<TWlanBackend> backend
        = Factory() ? Factory()() : std::unique_ptr<TWlanBackend>(new TNetworkManagerBackend);
    ListVisibleNetworks(*backend, list, diagnostics);
}

void SetBackendFactory(TBackendFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace Wlan::Networks
