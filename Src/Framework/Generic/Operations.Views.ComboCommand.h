/*
 * Declares a view whose Configure call supplies the list and whose send button turns the selected
 * index into a command.
 */
#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.Choice.h"

class QComboBox;

// Sends the command that the chosen list item stands for.
class TComboCommandView : public TGenericView
{
    Q_OBJECT
public:
    explicit TComboCommandView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TComboCommandView"); }

    void Configure(int operationId, const QString& title, const TComboCommandSpec& spec);
    void ButtonSendClick();

    QLabel* const FieldLabel;
    QComboBox* const ValueCombo;
    QPushButton* const ButtonSend;

private:
    // Kept after Configure because ButtonSendClick looks the command up in it by list index.
    TComboCommandSpec FSpec;
};
