#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QStringList>

// Programs and reads the printer's device API service: the general settings
// (service, protocol, transmission monitor) and the port and MAC filter of
// one server slot. The action decides which controls take part and which
// button works.
class TOrvaAPISettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Action indexes.
    static constexpr int ProgramGeneral = 0;
    static constexpr int ProgramServer = 1;
    static constexpr int ReadGeneral = 2;
    static constexpr int ReadServer = 3;

    explicit TOrvaAPISettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TOrvaAPISettingsView"); }

    void AfterLoadState() override;
    // Kept for the buttons, which also follow the action.
    void SetActionsEnabled(bool enabled) override;

    void ActionTypeChange();
    void ButtonSendClick();
    // The lines of a read replace the memo, also when it fails (the memo is
    // then empty); the controls show what was read.
    void ButtonReadClick();

    QLabel* const ActionLabel;
    QComboBox* const ActionType;
    QLabel* const ServiceStateLabel;
    QComboBox* const ServiceState;
    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const LoggerStateLabel;
    QComboBox* const LoggerState;
    QLabel* const ServerIDLabel;
    QComboBox* const ServerID;
    QLabel* const ServerPortLabel;
    QLineEdit* const ServerPort;
    QLabel* const MACFilterLabel;
    QLineEdit* const MACFilter;
    QLabel* const DataReadLabel;
    QPlainTextEdit* const DataRead;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateButtons();
    void ReadGeneralSettings(TDeviceSession& session, QStringList& lines);
    void ReadServerSettings(TDeviceSession& session, QStringList& lines);

    bool FActionsEnabled = true;
};
