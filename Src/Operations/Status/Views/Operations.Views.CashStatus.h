#pragma once

#include "Operations.Views.DeviceForm.h"

// Prints the cash state report, zeroing or not ("#t").
class TCashStatusView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TCashStatusView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCashStatusView"); }

    void ButtonSendClick();

    QComboBox* const ReportType;
    QPushButton* const ButtonSend;
};
