#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;

// The printer's factory identity: unique number and, by protocol variant,
// factory number, MAC address, device number, producer options,
// communication protocol, device type and the repository server address.
class TProducerDataView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TProducerDataView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TProducerDataView"); }

    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    void ProtocolVersionChange();
    void SetRepositoryServerAddressClick();
    void ButtonSendClick();

    QLabel* const ProtocolVersionLabel;
    QComboBox* const ProtocolVersion;
    QCheckBox* const SetUniqueNumber;
    QLabel* const UniqueNumberLabel;
    QLineEdit* const UniqueNumber;
    QLabel* const FactoryNumberLabel;
    QLineEdit* const FactoryNumber;
    QLabel* const DeviceNumberLabel;
    QLineEdit* const DeviceNumber;
    QLabel* const MACAddressLabel;
    QLineEdit* const MACAddress;
    QCheckBox* const PharmacyVersion;
    QLabel* const ProducerOptionsLabel;
    QListWidget* const ProducerOptions;
    QCheckBox* const SetCommunicationProtocol;
    QComboBox* const CommunicationProtocol;
    QCheckBox* const SetDeviceType;
    QComboBox* const DeviceType;
    QCheckBox* const SetRepositoryServerAddress;
    QLineEdit* const RepositoryServerAddress;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::ProducerData {

// The repository address the field starts with: the scheme and port are
// fixed, the host is typed by the user.
extern const char* const RepositoryAddressTemplate;

} // namespace Operations::Views::ProducerData
