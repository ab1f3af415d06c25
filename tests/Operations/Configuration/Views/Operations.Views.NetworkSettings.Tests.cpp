/*
 * Checks that the network view sends just the tab page that shows, enables fields by service type
 * and restores saved addresses. Both tests make a view, fill its fields directly and look at the
 * commands or at a second view.
 */
#include "Operations.Views.NetworkSettings.h"

#include "ConfigurationViewsTestSupport.h"
#include "Frame.IPAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace ConfigurationTest;

namespace {

using NetworkSettingsViewTest = ConfigurationViewTest;

TEST_F(NetworkSettingsViewTest, SendsTheShowingPageOnly)
{
    auto* view = Make<TNetworkSettingsView>(85);
    ASSERT_NE(view, nullptr);
    view->FIP->SetAddress(QStringLiteral("127.0.0.1"));
    view->FMask->SetAddress(QStringLiteral("255.255.255.0"));
    view->ButtonSend->click();

    view->PageControl->setCurrentWidget(view->ServicesTabSheet);
    EXPECT_TRUE(view->ServerPort->isEnabled());
    EXPECT_FALSE(view->HostPort->isEnabled());
    EXPECT_FALSE(view->FHostIP->OctetsEnabled());
    // Type 1 swaps the enabled side: the server port goes off, the host address and port come on.
    Choose(view->NetworkServiceType, 1);
    EXPECT_FALSE(view->ServerPort->isEnabled());
    EXPECT_TRUE(view->HostPort->isEnabled());
    EXPECT_TRUE(view->FHostIP->OctetsEnabled());
    view->NetworkServiceActive->setChecked(true);
    view->RS232IfDisconnected->setChecked(true);
    view->ServerPort->setText(QStringLiteral("6001"));
    view->FHostIP->SetAddress(QStringLiteral("127.0.0.2"));
    view->HostPort->setText(QStringLiteral("x"));
    Choose(view->NetworkProtocol, 1);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    // Octets are padded to three digits, the third address, left unset, goes out as zeros, and the
    // host port x becomes 0.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "^n127.000.000.001\r255.255.255.000\r000.000.000.000\r               \r",
            "1;3^U6001/127.000.000.002\r0/1/" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NetworkSettingsViewTest, AddressesAreKept)
{
    {
        auto* view = Make<TNetworkSettingsView>(85);
        view->FGate->SetAddress(QStringLiteral("127.0.0.254"));
        Choose(view->NetworkServiceType, 2);
        view->SaveState();
        // Deleted first, so the second view can take its values from the saved state only.
        delete view;
    }
    auto* view = Make<TNetworkSettingsView>(85);
    EXPECT_EQ(view->FGate->Address(), QStringLiteral("127.0.0.254"));
    EXPECT_EQ(view->NetworkServiceType->currentIndex(), 2);
    EXPECT_FALSE(view->ServerPort->isEnabled());
}

} // namespace
