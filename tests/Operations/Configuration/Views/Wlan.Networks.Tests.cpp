/*
 * Checks how the SSIDs a backend reports become a list of network names and one line of
 * diagnostics. A fake backend replays SSIDs from maps, refuses a call or throws, and
 * ListVisibleNetworks runs against it, mostly with a stale entry already in the list to show that
 * old contents are dropped. The diagnostics are compared whole, which fixes the order of their
 * parts and the device indexes. SsidToText is tested by itself for the byte rules that decide
 * which names survive.
 */
#include "Wlan.Networks.h"

#include <gtest/gtest.h>

#include <QMap>
#include <stdexcept>

namespace {

// A NetworkManager stand-in: devices with the SSIDs each sees, or errors.
class TFakeBackend : public TWlanBackend
{
public:
    bool Present = true;
    QString DevicesError;
    QMap<QString, QList<QByteArray>> Seen; // device -> SSIDs
    QMap<QString, QString> ListErrors; // device -> error name
    bool Throw = false;

    bool Available() override { return Present; }
    bool WifiDevices(QStringList& devices, QString& error) override
    {
        if (!DevicesError.isEmpty()) {
            error = DevicesError;
            return false;
        }
        // Two key lists are joined, so the sort is what ties indexes 0 and 1 in the diagnostics to
        // /dev/0 and /dev/1. A device put in both maps would be listed twice.
        devices = QStringList(Seen.keys()) + QStringList(ListErrors.keys());
        devices.sort();
        return true;
    }
    bool AccessPointSsids(const QString& device, QList<QByteArray>& ssids, QString& error) override
    {
        if (Throw)
            throw std::runtime_error("zepsuty");
        if (ListErrors.contains(device)) {
            error = ListErrors.value(device);
            return false;
        }
        ssids = Seen.value(device);
        return true;
    }
};

TEST(WlanNetworks, ListsEachNameOnceInOrder)
{
    TFakeBackend backend;
    // The literal is split before the d, which is a hex digit and would otherwise be read as part
    // of the \xB3 escape.
    backend.Seen[QStringLiteral("/dev/0")] = { "Biuro", "", "Sklep\x01",
        "Goście \xC5\x81\xC3\xB3"
        "d\xC5\xBA" };
    backend.Seen[QStringLiteral("/dev/1")] = { "biuro", "\xFF\xFEzly", "Magazyn" };
    QStringList list { QStringLiteral("stale") };
    QString diagnostics;
    Wlan::Networks::ListVisibleNetworks(backend, list, diagnostics);
    EXPECT_EQ(
        list, QStringList({ QStringLiteral("Biuro"), QString::fromUtf8("Goście Łódź"), QStringLiteral("Magazyn") }));
    // The counts per device are taken before filtering: of 4 + 3 SSIDs the empty one, the one with
    // a control character, the invalid UTF-8 and biuro, equal to Biuro but for case, drop out,
    // leaving 3.
    EXPECT_EQ(diagnostics, QStringLiteral("interfejsy=2; sieci[0]=4; sieci[1]=3; dodano=3"));
}

TEST(WlanNetworks, FailuresAreReportedInTheDiagnostics)
{
    const struct
    {
        const char* Name;
        bool Present;
        const char* DevicesError;
        bool Throw;
        const char* Expected;
    } cases[] = {
        { "no NetworkManager", false, "", false, "brak NetworkManager" },
        { "device list refused", true, "org.freedesktop.DBus.Error.AccessDenied", false,
            "GetDevices=org.freedesktop.DBus.Error.AccessDenied" },
        { "exception", true, "", true, "interfejsy=2; wyjątek: zepsuty" },
    };
    for (const auto& c : cases) {
        TFakeBackend backend;
        backend.Present = c.Present;
        backend.DevicesError = QString::fromUtf8(c.DevicesError);
        backend.Throw = c.Throw;
        backend.Seen[QStringLiteral("/dev/0")] = { "Biuro" };
        backend.Seen[QStringLiteral("/dev/1")] = { "Sklep" };
        QStringList list { QStringLiteral("stale") };
        QString diagnostics;
        Wlan::Networks::ListVisibleNetworks(backend, list, diagnostics);
        EXPECT_TRUE(list.isEmpty()) << c.Name;
        EXPECT_EQ(diagnostics, QString::fromUtf8(c.Expected)) << c.Name;
    }

    TFakeBackend backend;
    backend.Seen[QStringLiteral("/dev/0")] = { "Biuro" };
    backend.ListErrors[QStringLiteral("/dev/1")] = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
    QStringList list;
    QString diagnostics;
    Wlan::Networks::ListVisibleNetworks(backend, list, diagnostics);
    // A device that refuses its list costs only its own names; those of the other device stay.
    EXPECT_EQ(list, QStringList({ QStringLiteral("Biuro") }));
    EXPECT_EQ(diagnostics,
        QStringLiteral("interfejsy=2; sieci[0]=1; getList[1]=org.freedesktop.DBus.Error.NoReply; dodano=1"));
}

TEST(WlanNetworks, SsidBytesToText)
{
    // 40 bytes go in and 32 come out, the longest an SSID can be.
    EXPECT_EQ(Wlan::Networks::SsidToText(QByteArray(40, 'a')), QString(32, QLatin1Char('a')));
    EXPECT_EQ(Wlan::Networks::SsidToText("Sie\xC4\x87"), QString::fromUtf8("Sieć"));
    EXPECT_EQ(Wlan::Networks::SsidToText("\xC0\x80"), QString());
    EXPECT_EQ(Wlan::Networks::SsidToText("a\x1B"), QString());
    EXPECT_EQ(Wlan::Networks::SsidToText(""), QString());
}

} // namespace
