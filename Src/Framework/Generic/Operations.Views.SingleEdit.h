/*
 * Declares a view with one labelled text field whose content, combined with the stored spec,
 * becomes the command sent on a click.
 */
#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.SingleValue.h"

class QLineEdit;

// Sends one command built from a typed value.
class TSingleEditView : public TGenericView
{
    Q_OBJECT
public:
    explicit TSingleEditView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSingleEditView"); }

    void Configure(int operationId, const QString& title, const TSingleEditSpec& spec);
    void ButtonSendClick();

    QLabel* const FieldLabel;
    QLineEdit* const ValueEdit;
    QPushButton* const ButtonSend;

private:
    // Set by Configure and read again at each click.
    TSingleEditSpec FSpec;
};
