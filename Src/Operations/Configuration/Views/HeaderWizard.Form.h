#pragma once

#include "Protocol.Commands.Header.h"
#include "UI.Modal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The dialog "Kreator nagłówka": the seven usual header data, remembered in
// the settings file between runs.
class THeaderWizardForm : public TModalForm
{
    Q_OBJECT
public:
    explicit THeaderWizardForm(QWidget* owner = nullptr);

    THeaderWizardData Data() const;
    void SetData(const THeaderWizardData& data);
    // Empties the edits; the dialog stays open and the settings untouched.
    void ButtonClearClick();

    QWidget* const DataPanel;
    QLineEdit* const EditTaxPayerName;
    QLineEdit* const EditStreet;
    QLineEdit* const EditBuilding;
    QLineEdit* const EditFlat;
    QLineEdit* const EditPostalCode;
    QLineEdit* const EditCity;
    QLineEdit* const EditAdditional;
    QWidget* const BottomPanel;
    QPushButton* const ButtonClear;
    QPushButton* const ButtonOK;
    QPushButton* const ButtonCancel;
};

namespace HeaderWizard::Form {

// The settings section of the last answers.
extern const char* const SettingsSection;

// Shows the wizard with the last answers; on OK gives the answers and keeps
// them for the next run, otherwise gives an empty record and keeps nothing.
bool ExecuteHeaderWizard(QWidget* owner, THeaderWizardData& data);

} // namespace HeaderWizard::Form
