/*
 * Declares a form with one page for a printer's address settings and one for its network services.
 * Its controls are public, so other code can set them directly, but must then bring the enabled
 * fields into line itself.
 */
#pragma once

#include "Operations.Views.DedicatedBase.h"

class QTabWidget;
class TIPAddressFrame;

// The printer's network address, mask and gateway, or one of its network
// services; the page that is showing is what gets sent.
class TNetworkSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TNetworkSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TNetworkSettingsView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    // Call this after setting NetworkServiceType from code, which does not trigger it.
    void NetworkServiceTypeChange();
    void ButtonSendClick();

    // These three are created in the constructor's initialiser list and can be const. The pointers
    // below stay null until the constructor's body has a page to put their controls on.
    QTabWidget* const PageControl;
    QWidget* const AddressTabSheet;
    QWidget* const ServicesTabSheet;
    QLabel* IPAddressLabel = nullptr;
    QLabel* NetworkMaskLabel = nullptr;
    QLabel* NetworkGateLabel = nullptr;
    TIPAddressFrame* FIP = nullptr;
    TIPAddressFrame* FMask = nullptr;
    TIPAddressFrame* FGate = nullptr;
    QLabel* NetworkServiceTypeLabel = nullptr;
    QComboBox* NetworkServiceType = nullptr;
    QCheckBox* NetworkServiceActive = nullptr;
    QCheckBox* RS232IfDisconnected = nullptr;
    QLabel* ServerPortLabel = nullptr;
    QLineEdit* ServerPort = nullptr;
    QLabel* HostIPAddressLabel = nullptr;
    TIPAddressFrame* FHostIP = nullptr;
    QLabel* HostPortLabel = nullptr;
    QLineEdit* HostPort = nullptr;
    QLabel* NetworkProtocolLabel = nullptr;
    QComboBox* NetworkProtocol = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;
};
