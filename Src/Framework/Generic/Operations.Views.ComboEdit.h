#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.ComboEdit.h"

class QComboBox;
class QLineEdit;

// Sends one command built from a list item and a typed value.
class TComboEditView : public TGenericView
{
    Q_OBJECT
public:
    explicit TComboEditView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TComboEditView"); }

    void Configure(int operationId, const QString& title, const TComboEditSpec& spec);
    void AfterLoadState() override;
    void ButtonSendClick();
    // Operation 209: the text is limited to what the chosen QR code holds.
    void UpdateQRCodeRule();

    QLabel* const ComboLabel;
    QComboBox* const ValueCombo;
    QLabel* const EditLabel;
    QLineEdit* const ValueEdit;
    QPushButton* const ButtonSend;
};
