/*
 * Shows the printer's extended status once or in a timed loop. The button and the loop box both go
 * through ReadAndStartLoop, which starts the timer only after a successful read; each tick then
 * repeats the read quietly. The box holds the user's wish to loop and the timer only carries it
 * out, so the timer can stop and start again while the box stays ticked.
 */
#include "Operations.Views.ExtendedStatus.h"

#include "App.ExceptionGuard.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.ExtendedStatus.h"
#include "Translation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using App::ExceptionGuard::Slot;

TExtendedStatusView::TExtendedStatusView(QWidget* owner)
    : TReadLinesView(owner, QStringLiteral(TRANSLATABLE("Rozszerzony status")), 46)
    , InLoopCheck(AddCheck(QStringLiteral("InLoopCheck"), QStringLiteral(TRANSLATABLE("Odświeżaj w pętli (co 250 ms)")),
          QRect(4, 24, 435, 17)))
    , RefreshTimer(new QTimer(this))
{
    RefreshTimer->setInterval(RefreshIntervalMs);
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(InLoopCheck, &QCheckBox::toggled, this, Slot([this] { InLoopCheckClick(); }));
    connect(RefreshTimer, &QTimer::timeout, this, Slot([this] { RefreshTimerTimer(); }));
}

// Stopped first, since the timer is a child object and is freed only later, by the base
// destructor.
TExtendedStatusView::~TExtendedStatusView()
{
    RefreshTimer->stop();
}

QStringList TExtendedStatusView::ReadStatusLines(TDeviceSession& session)
{
    // The answer is shown as the printer sent it.
    return Protocol::Commands::ExtendedStatus::DescribeExtendedStatus(
        Common::Windows1250::Decode(session.ReadExtendedStatus(true)));
}

void TExtendedStatusView::ReadAndStartLoop()
{
    // When the read did not run, the timer is left as it was.
    if (!ReadLines(&ReadStatusLines))
        return;
    if (InLoopCheck->isChecked())
        RefreshTimer->start();
    else
        RefreshTimer->stop();
}

void TExtendedStatusView::ButtonReadClick()
{
    ReadAndStartLoop();
}

void TExtendedStatusView::InLoopCheckClick()
{
    if (InLoopCheck->isChecked())
        ReadAndStartLoop();
    else
        RefreshTimer->stop();
}

void TExtendedStatusView::RefreshTimerTimer()
{
    if (!InLoopCheck->isChecked()) {
        RefreshTimer->stop();
        return;
    }
    try {
        ReadLinesQuietly(&ReadStatusLines);
    } catch (...) {
        // The loop ends before the exception travels on to the slot's guard, so no further tick
        // can come while the error is shown.
        StopLoop();
        throw;
    }
}

void TExtendedStatusView::StopLoop()
{
    RefreshTimer->stop();
    // Unticking emits toggled, so InLoopCheckClick runs and stops the timer once more, which does
    // no harm.
    InLoopCheck->setChecked(false);
}

void TExtendedStatusView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
    InLoopCheck->setEnabled(enabled);
    // The host calls this every second: a running loop keeps its rhythm.
    if (enabled && InLoopCheck->isChecked()) {
        // Calling start on a running timer would begin its interval anew. Disabling stops the
        // timer but leaves the box ticked, so the loop resumes when actions are enabled again.
        if (!RefreshTimer->isActive())
            RefreshTimer->start();
    } else {
        RefreshTimer->stop();
    }
}
