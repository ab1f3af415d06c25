#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.Reads.InputTable.h"

class QLineEdit;

// Reads with a request built from one or two typed values.
class TReadInputView : public TGenericReadView
{
    Q_OBJECT
public:
    explicit TReadInputView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadInputView"); }

    // With one field the second row is hidden and the result moves up.
    void Configure(int operationId, const QString& title, const TReadInputSpec& spec);
    void ButtonReadClick();

    QLabel* const Label1;
    QLineEdit* const Edit1;
    QLabel* const Label2;
    QLineEdit* const Edit2;

private:
    TReadInputSpec FSpec;
};
