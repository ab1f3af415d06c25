#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;

// The online register's e-receipt queue: send the e-receipts now ("2?EPa"),
// mark all of them as sent ("3?EPa"), or read the queue's state ("1?EPa").
class TEReceiptStatusView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEReceiptStatusView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptStatusView"); }

    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();
    // The memo's lines are replaced only by a good answer.
    void ButtonReadClick();

    QLabel* const ForceTypeLabel;
    QComboBox* const ForceType;
    QLabel* const InfoLabel;
    QPlainTextEdit* const Info;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
