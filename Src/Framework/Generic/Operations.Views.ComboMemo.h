#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.ComboMemo.h"

class QComboBox;

// Sends a customer-display command chosen from a list, with the memo's text
// for the items that take one.
class TComboMemoView : public TGenericView
{
    Q_OBJECT
public:
    explicit TComboMemoView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TComboMemoView"); }

    void Configure(int operationId, const QString& title, const TComboMemoSpec& spec);
    void AfterLoadState() override;
    void ButtonSendClick();
    void ValueComboChange();
    void UpdateMemoEnabled();

    QLabel* const ComboLabel;
    QComboBox* const ValueCombo;
    QLabel* const MemoLabel;
    QPlainTextEdit* const ContentsMemo;
    QPushButton* const ButtonSend;

private:
    TComboMemoSpec FSpec;
};
