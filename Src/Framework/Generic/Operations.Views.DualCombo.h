/*
 * Declares a view whose two lists feed one send button; the second list can be made to depend on
 * the first through the spec kept from Configure.
 */
#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.DualChoice.h"

class QComboBox;

// Sends one command built from the items of two lists.
class TDualComboView : public TGenericView
{
    Q_OBJECT
public:
    explicit TDualComboView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDualComboView"); }

    void Configure(int operationId, const QString& title, const TDualChoiceSpec& spec);
    void AfterLoadState() override;
    void ButtonSendClick();
    void Combo1Change();
    // Leaves Combo2 alone unless the spec marks it dependent.
    void UpdateSecondCombo();

    QLabel* const Label1;
    QComboBox* const Combo1;
    QLabel* const Label2;
    QComboBox* const Combo2;
    QPushButton* const ButtonSend;

private:
    TDualChoiceSpec FSpec;
};
