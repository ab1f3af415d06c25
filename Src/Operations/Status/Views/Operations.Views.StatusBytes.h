#pragma once

#include "Operations.Views.ReadLines.h"

// Asks the printer for its two single-byte statuses, DLE (online, paper,
// device error) and ENQ (fiscal mode, last command, receipt), and lists the
// flags.
class TStatusView : public TReadLinesView
{
    Q_OBJECT
public:
    explicit TStatusView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TStatusView"); }

    // A status byte of the wrong form shows as one line in place of its
    // block and the other query still runs; any other failure ends the read
    // and shows nothing of it.
    void ButtonReadClick();

    QCheckBox* const DLECheck;
    QCheckBox* const ENQCheck;
};
