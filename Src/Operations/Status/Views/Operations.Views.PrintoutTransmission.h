#pragma once

#include "Operations.Views.DeviceForm.h"

// Sends the lines of a printout with "^w", one command per line, for check
// number verification, a copy or deletion from the printer. The lines are
// typed or loaded from a text file.
class TPrintoutTransmissionView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TPrintoutTransmissionView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrintoutTransmissionView"); }

    // Loading needs no connection.
    void SetActionsEnabled(bool enabled) override;
    // The chosen file's lines replace the memo; a file that cannot be read
    // changes nothing.
    void OpenButtonClick();
    void LoadFile(const QString& fileName);
    // Every command is built and checked before the first goes out; the
    // first refusal stops the rest.
    void ButtonSendClick();

    QLabel* const OperationLabel;
    QComboBox* const Operation;
    QLabel* const PrintoutLabel;
    QPlainTextEdit* const Printout;
    QPushButton* const OpenButton;
    QPushButton* const ButtonSend;
};
