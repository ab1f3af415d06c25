#pragma once

#include "Operations.Views.RecordRead.h"

class TDateTimeSelector;

// Reads the printer's log of configuration changes between two moments and
// shows every entry.
class TConfigChangesView : public TRecordReadView
{
    Q_OBJECT
public:
    explicit TConfigChangesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TConfigChangesView"); }

    void ButtonReadClick();

    QLabel* const FromLabel;
    TDateTimeSelector* const FromDateTime;
    QLabel* const ToLabel;
    TDateTimeSelector* const ToDateTime;

protected:
    QString RecordRefusal() const override;
};
