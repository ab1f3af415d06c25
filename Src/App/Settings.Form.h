#pragma once

#include "UI.Modal.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TCommunicationConfigFrame;
class TRadioGroup;

// The modal dialog "Ustawienia": the two printer links, availability probe
// and command-result checking, the optional command parameters, the look of
// the program and the update check. It edits the settings file and applies
// the look; the window that opened it reopens the link.
class TSettingsForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* owner = nullptr);

    // Settings file to controls, in the order the dialog loads them; the
    // pages open on "Komunikacja" and "PC".
    void LoadSettings();
    // Controls to the settings file, then the look is applied.
    void SaveSettings();

    // The closing check of OK: both channels, then the status time-out.
    // Shows the failing page, warns and focuses the field on failure.
    bool FormCloseQuery();

    // OK closes only when the closing check passes.
    void done(int result) override;

    QTabWidget* PageControl;
    QWidget* CommunicationTab;
    QWidget* ProtocolsErrorsTab;
    QWidget* AppearanceTab;
    TRadioGroup* IconStyleGroup;
    TRadioGroup* IconSizeGroup;
    QLabel* StyleLabel;
    QComboBox* StyleCombo;
    QLabel* LanguageLabel;
    QComboBox* LanguageCombo;
    QWidget* BottomPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* ProbeLabel;
    QComboBox* ProbeCombo;
    QLabel* StatusTimeoutLabel;
    QLineEdit* StatusTimeoutEdit;
    TRadioGroup* ErrorHandlingGroup;
    QGroupBox* CommandParamsGroup;
    QLabel* IgnoredParamLabel;
    QLabel* CashNameLabel;
    QLabel* CashierNameLabel;
    QLineEdit* IgnoredParamEdit;
    QLineEdit* CashNameEdit;
    QLineEdit* CashierNameEdit;
    QGroupBox* ServiceGroup;
    QLabel* LockPasswordLabel;
    // Masked; kept beside the settings file, never in it.
    QLineEdit* LockPasswordEdit;
    QWidget* UpdatesTab;
    QCheckBox* AutoCheckUpdatesCheck;

    QTabWidget* FChannelPages;
    QWidget* FPCTab;
    QWidget* FPC2Tab;
    TCommunicationConfigFrame* FCommFrame;
    TCommunicationConfigFrame* FCommFrame2;

private:
    void FormCreate();
    bool ValidateChannel(TCommunicationConfigFrame& frame, QWidget* tab, const char* channelPrefix);
    void SaveChannel(TCommunicationConfigFrame& frame, const QString& channel);
};

namespace Settings::Form {

// Makes the dialog, loads it, translates it, shows it modally and, on OK,
// saves and writes the settings file; true when OK closed it.
bool ShowSettings();

// Makes the main window's settings action open this dialog
// (App::WindowHooks::SettingsDialog). The program entry calls it.
void InstallWindowHook();

} // namespace Settings::Form
