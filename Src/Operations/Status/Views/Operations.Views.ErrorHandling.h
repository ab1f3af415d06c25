#pragma once

#include "Operations.Views.DeviceForm.h"

// Chooses the printer's error-handling mode, tells the printer, makes it the
// session's mode (which decides how every later command's result is
// verified) and stores it as [Komunikacja] TrybObslugiBledow. The choice
// lives only there: the view keeps no state of its own.
class TErrorHandlingView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TErrorHandlingView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TErrorHandlingView"); }

    void SaveState() override;
    void LoadState() override;

    // The session takes the new mode for the send, whose result check
    // follows it already, and gets its old mode back when the send fails or
    // does not run; the setting is written only after a successful send.
    void ButtonSendClick();

    QComboBox* const ErrorHandlingType;
    QPushButton* const ButtonSend;
};
