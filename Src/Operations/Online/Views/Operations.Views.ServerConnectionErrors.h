#pragma once

#include "Operations.Views.LogLines.h"

// Reads the printer's records of failed connections to its servers ("0?SErr"
// for the first, "1?SErr" for each next one), each shown as a block of
// labelled lines.
class TServerConnectionErrorsView : public TLogLinesView
{
    Q_OBJECT
public:
    explicit TServerConnectionErrorsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TServerConnectionErrorsView"); }

    void ButtonReadClick();
};
