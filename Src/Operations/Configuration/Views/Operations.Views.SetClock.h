#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Sets the printer's clock to a date and time the user edits, the
// computer's time by default.
class TSetClockView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TSetClockView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSetClockView"); }

    void Activate() override;

    void SyncButtonClick();
    void ButtonSendClick();

    QLabel* const DateLabel;
    TDateTimeSelector* const FDateTime;
    QPushButton* const SyncButton;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
