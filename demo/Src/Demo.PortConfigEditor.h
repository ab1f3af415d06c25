#pragma once

#include "Control.PortConfigString.h"
#include "UI.Modal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class TDemoSettings;

// The modal editor of the control's port configuration string: the string is
// parsed into the fields of its connection type, edited, and written again
// on OK. The dialog keeps its location and fields in the section
// "PortConfigStringEditor" of the program's settings; stored fields are
// restored when it is made, so the string it is given then overrides those
// of its own connection type.
class TPortConfigStringEditor : public TModalForm
{
    Q_OBJECT
public:
    static constexpr const char* SettingsSection = "PortConfigStringEditor";

    TPortConfigStringEditor(TDemoSettings& settings, QWidget* owner = nullptr);

    // Where the serial port names come from; tests replace it.
    static Control::PortConfigString::TSerialPortLister SerialPortLister;

    // Writing parses the string into the fields, reading builds one.
    QString PortConfigString() const;
    void SetPortConfigString(const QString& value);

    Control::PortConfigString::TPortConfigFields Fields() const;
    void SetFields(const Control::PortConfigString::TPortConfigFields& fields);

    void ConnectionTypeChange();
    void SaveSettings();

    QComboBox* ConnectionType;
    QStackedWidget* Connections;
    QComboBox* SerialPortName;
    QComboBox* SerialPortDataBits;
    QComboBox* SerialPortSpeed;
    QComboBox* SerialPortParity;
    QComboBox* SerialPortStopBits;
    QComboBox* SerialPortFlowControl;
    QLineEdit* SerialPortReadTimeout;
    QLineEdit* SerialPortWriteTimeout;
    QCheckBox* SerialPortUseReadBuffer;
    QLineEdit* TCPIPHost;
    QLineEdit* TCPIPPort;
    QLineEdit* TCPIPConnectionTimeout;
    QLineEdit* TCPIPTimeout;
    QLineEdit* ZelkCommHubChannelID;
    QLineEdit* ZelkCommHubChannelName;
    QLineEdit* ZelkCommHubLinkName;
    QLineEdit* ZelkCommHubTimeOut;
    QCheckBox* ZelkCommHubConnectToHubAsMaster;

private:
    void FormCreate();
    void RestoreSettings();

    TDemoSettings& FSettings;
    QWidget* FOwner;
};

// Edits the string in the dialog: on OK the string is replaced and the
// result is true; otherwise the string stays. The dialog's settings are
// written either way.
bool EditPortConfigString(QString& portConfigString, TDemoSettings& settings, QWidget* owner = nullptr);
