#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the Wi-Fi list asks of the platform: the Wi-Fi devices and the SSIDs
// of the access points each sees. Errors come back as a name (a D-Bus error
// name, say) and false.
class TWlanBackend
{
public:
    virtual ~TWlanBackend() = default;
    // False when the network service is not there at all.
    virtual bool Available() = 0;
    virtual bool WifiDevices(QStringList& devices, QString& error) = 0;
    virtual bool AccessPointSsids(const QString& device, QList<QByteArray>& ssids, QString& error) = 0;
};

// The names of the Wi-Fi networks the computer sees, offered for printer
// parameters that hold a network name.
namespace Wlan::Networks {

// At most 32 bytes as UTF-8; empty when they are no valid UTF-8 or hold a
// control character.
QString SsidToText(const QByteArray& ssid);

// Fills list (emptied first) with the distinct names (case ignored) in the
// order the devices and networks come; diagnostics tells what happened
// ("interfejsy=2; sieci[0]=3; getList[1]=...; dodano=3"). Never raises.
void ListVisibleNetworks(TWlanBackend& backend, QStringList& list, QString& diagnostics);
// The same through the program's backend (NetworkManager over D-Bus).
void ListVisibleNetworks(QStringList& list, QString& diagnostics);

// Replaces the program's backend (tests); nullptr restores NetworkManager.
using TBackendFactory = std::function<std::unique_ptr<TWlanBackend>()>;
void SetBackendFactory(TBackendFactory factory);

} // namespace Wlan::Networks
