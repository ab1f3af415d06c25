#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;
class TDateTimeSelector;

// A serviceman confirms on the printer that the periodic service inspection
// was carried out: with his identifier alone ("2$o") or with his full data
// and the date of the next inspection ("20$o").
class TServiceInspectionConfirmationView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int FullCommand = 1;

    explicit TServiceInspectionConfirmationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TServiceInspectionConfirmationView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The full data are enabled for the full command only.
    void UpdateFields();
    void CommandTypeChange();
    // The texts as typed.
    void ButtonSendClick();

    QLabel* const CommandTypeLabel;
    QComboBox* const CommandType;
    QLabel* const IDLabel;
    QLineEdit* const ServicemanID;
    QLabel* const ForenameLabel;
    QLineEdit* const Forename;
    QLabel* const SurnameLabel;
    QLineEdit* const Surname;
    QLabel* const PhoneLabel;
    QLineEdit* const Phone;
    QLabel* const NextDateLabel;
    TDateTimeSelector* const FNextDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
