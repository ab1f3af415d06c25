#pragma once

#include "App.Detector.h"
#include "UI.Modal.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// The TCP ports and time-outs of a network search, kept in the settings file
// (section WykrywanieSieci).
class TNetParamsForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TNetParamsForm(QWidget* owner = nullptr);

    // Settings to controls and back.
    void LoadSettings();
    void SaveSettings();
    // The ticked ports in list order (rows that are no port are skipped)
    // and the two time-outs.
    TNetDetectParams Params() const;

    void SetPortsText(const QString& text);
    QString PortsText() const;

    QListWidget* PortsList() const { return FPortsList; }
    QLineEdit* ConnEdit() const { return FConnEdit; }
    QLineEdit* DetEdit() const { return FDetEdit; }
    QPushButton* AddButton() const { return FAddBtn; }
    QPushButton* RemoveButton() const { return FRemoveBtn; }
    QPushButton* DetectButton() const { return FDetectBtn; }
    QPushButton* CancelButton() const { return FCancelBtn; }
    QPushButton* DefaultsButton() const { return FDefaultsBtn; }

private:
    void AddClick();
    void RemoveClick();
    void DefaultsClick();
    void FitPortsList();

    QListWidget* FPortsList;
    QLineEdit* FConnEdit;
    QLineEdit* FDetEdit;
    QPushButton* FAddBtn;
    QPushButton* FRemoveBtn;
    QPushButton* FDetectBtn;
    QPushButton* FCancelBtn;
    QPushButton* FDefaultsBtn;
};

namespace Detect::NetParams {

// Shows the window with the stored settings; on "Wykryj" stores them and
// gives the ticked ports and the two time-outs.
bool AskNetDetectParams(QWidget* owner, TNetDetectParams& params);

// A port number 1..65535, or 0.
int PortNumber(const QString& text);

} // namespace Detect::NetParams
