#pragma once

#include "Operations.Views.DedicatedBase.h"

class QRadioButton;
class TDateTimeSelector;

// The date of the printer's next periodic inspection (as days from today or
// as a date) with a service telephone number, and its lock date with a
// password; each written, or read back. The lock password is a secret: it
// starts from the program's setting, is kept in no view state, and is
// masked in logs, captures and the last sent and received texts.
class TInspectionDateView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // The variants, also the stored "Wariant".
    enum TVariant
    {
        vDays = 0,
        vDate = 1,
        vLock = 2,
    };

    explicit TInspectionDateView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TInspectionDateView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    TVariant Variant() const;
    void SetVariant(TVariant variant);
    void UpdateEnabling();
    // False, after saying so, while the chosen variant's phone still holds
    // the prompt (in either language).
    bool PhoneEntered();
    void ButtonSendClick();
    void ButtonReadClick();

    QRadioButton* const DaysRadioButton;
    QLabel* const DaysLabel;
    QLineEdit* const Days;
    QLabel* const DaysPhoneNumberLabel;
    QLineEdit* const DaysPhoneNumber;
    QRadioButton* const DateRadioButton;
    QLabel* const DateLabel;
    TDateTimeSelector* const FDate;
    QLabel* const DatePhoneNumberLabel;
    QLineEdit* const DatePhoneNumber;
    QRadioButton* const LockRadioButton;
    QLabel* const LockDateLabel;
    TDateTimeSelector* const FLockDate;
    QLabel* const LockPasswordLabel;
    QLineEdit* const LockPassword;
    QLabel* const LockPhoneNumberLabel;
    QLineEdit* const LockPhoneNumber;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    QLineEdit* ChosenPhone() const;
    // The phones that still show the prompt show it in the current language.
    void ShowPhonePrompts();
    void ShowAnswer(const QByteArray& answer, bool lock);

    bool FActionsEnabled = false;
};

namespace Operations::Views::InspectionDate {

// The prompt the phone edits start with until the user types a number, in
// the current language.
extern const char* const PhonePlaceholder;

} // namespace Operations::Views::InspectionDate
