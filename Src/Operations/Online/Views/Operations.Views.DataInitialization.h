#pragma once

#include "Operations.Views.DedicatedBase.h"

// Programs the initial data of the printer's online part ("#XD"): unique
// number, serial number and MAC.
class TDataInitializationView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TDataInitializationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDataInitializationView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    QLabel* const UniqueNumberLabel;
    QLineEdit* const UniqueNumber;
    QLabel* const SerialNumberLabel;
    QLineEdit* const SerialNumber;
    QLabel* const MACNumberLabel;
    QLineEdit* const MACNumber;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
