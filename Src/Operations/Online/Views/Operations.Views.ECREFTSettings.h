#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QStringList>

class QGroupBox;
struct TECREFTSettings;

// Programs and reads the printer's link to an EFT payment terminal: the
// TCP/IP part, the RS232 part and the transmission monitor. The printer
// gets list indexes, not speeds or names.
class TECREFTSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int ProgramAction = 0;
    static constexpr int ReadAction = 1;

    explicit TECREFTSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TECREFTSettingsView"); }

    void AfterLoadState() override;
    // Kept for the buttons, which also follow the action.
    void SetActionsEnabled(bool enabled) override;

    void ActionTypeChange();
    // The form as the command carries it: trimmed texts, list indexes.
    TECREFTSettings GetSettings() const;
    void ButtonSendClick();
    // The lines of a read replace the memo, also when it fails (the memo is
    // then empty); the controls show what was read.
    void ButtonReadClick();

    QLabel* const ActionLabel;
    QComboBox* const ActionType;
    QLabel* const TCPPortLabel;
    QLineEdit* const TCPPort;
    QLabel* const MACAddressLabel;
    QLineEdit* const MACAddress;
    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const ServerAddressLabel;
    QLineEdit* const ServerAddress;
    QGroupBox* const RS232GroupBox;
    QLabel* const SpeedLabel;
    QComboBox* const Speed;
    QLabel* const FlowControlLabel;
    QComboBox* const FlowControl;
    QLabel* const LoggerStateLabel;
    QComboBox* const LoggerState;
    QLabel* const DataReadLabel;
    QPlainTextEdit* const DataRead;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateButtons();
    void ReadSettings(TDeviceSession& session, QStringList& lines);

    bool FActionsEnabled = true;
};
