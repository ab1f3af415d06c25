#pragma once

#include "Operations.Views.ApplicationControl.h"

class QListWidget;

// The application's end ("PC2") of the exchange, with "^r": reads the
// commands the controlling application sent it, or sets its transaction's
// status.
class TApplicationStateControlView : public TApplicationControlView
{
    Q_OBJECT
public:
    explicit TApplicationStateControlView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TApplicationStateControlView"); }

    // The bits of the ticked options.
    int OptionMask() const;

    QLabel* const OptionsLabel;
    QListWidget* const Options;
    QLabel* const StateLabel;
    QComboBox* const State;
    QLabel* const ValueTypeLabel;
    QComboBox* const ValueType;

protected:
    QByteArray BuildCommand(int codePage) const override;
    QStringList DecodeAnswer(const QString& answer) const override;
    // Function 0 reads; function 1 sends.
    bool FunctionReads(int functionIndex) const override { return functionIndex == 0; }
    void ArrangeControls() override;
};
