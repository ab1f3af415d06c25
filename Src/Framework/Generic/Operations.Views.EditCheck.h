#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.EditCheck.h"

class QCheckBox;
class QLineEdit;

// Sends one command built from a typed value and an option box.
class TEditCheckView : public TGenericView
{
    Q_OBJECT
public:
    explicit TEditCheckView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEditCheckView"); }

    // The default text becomes the edit's text: a saved text replaces it.
    void Configure(int operationId, const QString& title, const TEditCheckSpec& spec);
    void ButtonSendClick();

    QLabel* const FieldLabel;
    QLineEdit* const ValueEdit;
    QCheckBox* const CheckOption;
    QPushButton* const ButtonSend;

private:
    TEditCheckSpec FSpec;
};
