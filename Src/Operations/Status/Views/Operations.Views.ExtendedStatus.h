#pragma once

#include "Operations.Views.ReadLines.h"

class QTimer;

// Sends SUB and lists the printer's "@s" answer: the last error, printout
// and receipt numbers and the busy and attention flags; once, or every
// 250 ms while the loop box is ticked.
//
// Every read runs through the busy runner: from the button or the box with
// the wait cursor, from the timer quietly (Operations::Views::Busy::
// RunQuietly). A tick that finds another action running is skipped; a tick
// that fails unticks the box, so the failure is reported once; the timer
// stops before the view goes, and a view whose read runs is not freed.
class TExtendedStatusView : public TReadLinesView
{
    Q_OBJECT
public:
    static constexpr int RefreshIntervalMs = 250;

    explicit TExtendedStatusView(QWidget* owner = nullptr);
    ~TExtendedStatusView() override;
    QString ClassName() const override { return QStringLiteral("TExtendedStatusView"); }

    // One read and display through the busy runner; with the box ticked the
    // timer starts afterwards (not after a failure).
    void ButtonReadClick();
    // Ticked: a read as from the button; unticked: the timer stops.
    void InLoopCheckClick();
    void RefreshTimerTimer();
    // The timer stops and the box is unticked.
    void StopLoop();

    void SetActionsEnabled(bool enabled) override;

    QCheckBox* const InLoopCheck;
    QTimer* const RefreshTimer;

private:
    void ReadAndStartLoop();
    static QStringList ReadStatusLines(TDeviceSession& session);
};
