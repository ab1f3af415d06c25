#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;
class QGroupBox;
struct TUSBSettings;

// Sets or removes the configuration of the printer's two USB devices, the
// USB modem and the second device ("USB Ex"), and reads it back ("@usb",
// "?usb").
class TUSBSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TUSBSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TUSBSettingsView"); }

    void SetActionsEnabled(bool enabled) override;

    // The combo positions and the trimmed edits.
    TUSBSettings GetSettings() const;
    // Every input but the action, which a read never changes; a type the
    // list lacks leaves its combo without selection.
    void SetSettings(const TUSBSettings& settings);

    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const ActionLabel;
    QComboBox* const Action;
    QGroupBox* const USBModem;
    QLabel* const USBModemTypeLabel;
    QComboBox* const USBModemType;
    QLabel* const USBModemVIDLabel;
    QLineEdit* const USBModemVID;
    QLabel* const USBModemPIDLabel;
    QLineEdit* const USBModemPID;
    QLabel* const USBModemInterfaceLabel;
    QLineEdit* const USBModemInterface;
    QLabel* const USBModemProtocolLabel;
    QLineEdit* const USBModemProtocol;
    QGroupBox* const USBEx;
    QLabel* const USBExTypLabel;
    QComboBox* const USBExTyp;
    QLabel* const USBExVIDLabel;
    QLineEdit* const USBExVID;
    QLabel* const USBExPIDLabel;
    QLineEdit* const USBExPID;
    QLabel* const USBExInterfaceLabel;
    QLineEdit* const USBExInterface;
    QLabel* const USBExProtocolLabel;
    QLineEdit* const USBExProtocol;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    // Makes the controls from here on inside the group box.
    QGroupBox* AddGroup(const QString& name, const QString& caption);
    // A button of the view itself, below the groups.
    QPushButton* AddViewButton(const QString& name, const QString& caption, const QString& imageName);
    // The group's rows: type, vendor and product id, interface and protocol.
    void ArrangeGroup(QGroupBox* group, const QList<QWidget*>& controls, const QList<QWidget*>& labels);
};
