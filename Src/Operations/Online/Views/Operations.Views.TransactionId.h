#pragma once

#include "Operations.Views.DedicatedBase.h"

// Adds the transaction identifier to the open receipt, with the plain or the
// extended command, or removes it. The extended command may also name the
// protocol the e-receipt goes to the server with and what the printer does
// when the server does not confirm it.
class TTransactionIdView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Indexes of Task.
    static constexpr int ExtendedTask = 1;
    static constexpr int RemoveTask = 2;

    explicit TTransactionIdView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransactionIdView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    // The check boxes serve the extended command only; the identifier every
    // task but the removal.
    void TaskChange();
    // Each list follows its check box, while that box is enabled.
    void CheckBoxClick();
    // The identifier as typed; the check boxes as they stand, whatever their
    // enabling.
    void ButtonSendClick();

    QLabel* const TaskLabel;
    QComboBox* const Task;
    QLabel* const TransactionIdLabel;
    QLineEdit* const TransactionId;
    QCheckBox* const ProtocolCheckBox;
    QComboBox* const Protocol;
    QCheckBox* const ModeCheckBox;
    QComboBox* const Mode;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
