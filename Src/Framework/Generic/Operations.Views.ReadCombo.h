#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.Reads.ComboTable.h"

class QComboBox;

// Reads the request chosen from a list.
class TReadComboView : public TGenericReadView
{
    Q_OBJECT
public:
    explicit TReadComboView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadComboView"); }

    void Configure(int operationId, const QString& title, const TReadComboSpec& spec);
    // Nothing at all without a chosen variant.
    void ButtonReadClick();

    QLabel* const ComboLabel;
    QComboBox* const ValueCombo;

private:
    TReadComboSpec FSpec;
};
