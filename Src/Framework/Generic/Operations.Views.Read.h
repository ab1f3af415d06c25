#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.Reads.Table.h"

// Reads one fixed request and shows the answer's lines; some reads also
// have a reset command.
class TReadView : public TGenericReadView
{
    Q_OBJECT
public:
    explicit TReadView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadView"); }

    // The reset button shows only when the read has a reset request.
    void Configure(int operationId, const QString& title, const TReadSpec& spec);
    void SetActionsEnabled(bool enabled) override;
    void ButtonReadClick();
    // The reset command, then a read; a failing reset skips the read.
    void ButtonResetClick();

    QPushButton* const ButtonReset;

private:
    TReadSpec FSpec;
};
