#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.DualValue.h"

class QLineEdit;

// Sends one command built from two typed values. The password fields of
// operations 167 and 168 are secret and masked.
class TDualEditView : public TGenericView
{
    Q_OBJECT
public:
    explicit TDualEditView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDualEditView"); }

    void Configure(int operationId, const QString& title, const TDualEditSpec& spec);
    void ButtonSendClick();

    QLabel* const Field1Label;
    QLineEdit* const ValueEdit1;
    QLabel* const Field2Label;
    QLineEdit* const ValueEdit2;
    QPushButton* const ButtonSend;

private:
    TDualEditSpec FSpec;
};
