#pragma once

#include "Operations.Views.LogLines.h"

// Reads the log of the printer's software updates ("#LOG1/", then "#LOG2/"
// for each further part) until the printer reports its end.
class TReadUpgradeLogsView : public TLogLinesView
{
    Q_OBJECT
public:
    explicit TReadUpgradeLogsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadUpgradeLogsView"); }

    void ButtonReadClick();
};
