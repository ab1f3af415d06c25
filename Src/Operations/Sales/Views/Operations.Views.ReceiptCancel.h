#pragma once

#include "Operations.Views.SalesView.h"

// Cancels the transaction open on the printer, with an optional end type and
// system number.
class TReceiptCancelView : public TSalesView
{
    Q_OBJECT
public:
    explicit TReceiptCancelView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReceiptCancelView"); }

    void UseEndTypeClick();
    void UseSystemNumberClick();
    void ButtonSendClick();

    QCheckBox* const UseEndType;
    QComboBox* const EndType;
    QCheckBox* const UseSystemNumber;
    QLineEdit* const SystemNumber;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
