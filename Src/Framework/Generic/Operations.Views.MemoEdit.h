#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.SingleValue.h"

// Sends one command built from a multi-line value. No operation uses it yet.
class TMemoView : public TGenericView
{
    Q_OBJECT
public:
    explicit TMemoView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TMemoView"); }

    void Configure(int operationId, const QString& title, const TSingleEditSpec& spec);
    void ButtonSendClick();

    QLabel* const FieldLabel;
    QPlainTextEdit* const ValueMemo;
    QPushButton* const ButtonSend;

private:
    TSingleEditSpec FSpec;
};
