/*
 * Declares a form with a single button, whose click handler is public and can also be called from
 * code.
 */
#pragma once

#include "Operations.Views.DeviceForm.h"

// Opens the cash drawer ("1$d ").
class TOpenDrawerView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TOpenDrawerView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TOpenDrawerView"); }

    void ButtonSendClick();

    QPushButton* const ButtonSend;
};
