/*
 * Shows the progress of a long operation in a small window that appears only after a delay. The
 * reporting object reads its clock when constructed; each status or progress report stores its
 * values and goes through Refresh, which makes the form once the delay has passed and then copies
 * the stored values into it. Since no timer is involved, the window can appear only during a
 * report. The clock is replaceable and is handed to each new window by CreateProgressWindow.
 */
#include "UI.ProgressWindow.h"

#include "Translation.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

qint64 SteadyMilliseconds()
{
    // The timer starts at the first call, so the values mean something only as differences.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

TProgressWindow::TClock& CurrentClock()
{
    static TProgressWindow::TClock clock = &SteadyMilliseconds;
    return clock;
}

constexpr int ClientWidth = 420;
constexpr int ClientHeight = 108;

} // namespace

TProgressForm::TProgressForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , FStatus(new QLabel(this))
    , FProgress(new QProgressBar(this))
    , FHint(new QLabel(Translate(QStringLiteral(TRANSLATABLE("Klawisz Esc przerywa odczyt."))), this))
{
    setObjectName(QStringLiteral("ProgressForm"));
    setModal(false);
    setFixedSize(ClientWidth, ClientHeight);
    FStatus->setObjectName(QStringLiteral("FStatus"));
    FStatus->setGeometry(12, 14, 396, 32);
    FStatus->setWordWrap(true);
    FStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FProgress->setObjectName(QStringLiteral("FProgress"));
    FProgress->setGeometry(12, 52, 396, 16);
    FProgress->setTextVisible(false);
    FHint->setObjectName(QStringLiteral("FHint"));
    FHint->setGeometry(12, 78, 396, 16);
}

// FStart is read from the FClock member, not from the moved parameter, so FClock must stay
// declared before FStart. An empty clock would throw here.
TProgressWindow::TProgressWindow(
    QWidget* owner, const QString& caption, const QString& status, int delayMs, TClock clock)
    : FOwner(owner)
    , FCaption(caption)
    , FStatusText(status)
    , FDelayMs(delayMs)
    , FClock(std::move(clock))
    , FStart(FClock())
{
}

TProgressWindow::~TProgressWindow()
{
    // The pointer is null when no form was made or the owner form has already destroyed it;
    // deleting null does nothing.
    delete FForm.data();
}

void TProgressWindow::SetStatus(const QString& text)
{
    if (!text.isEmpty())
        FStatusText = text;
    Refresh();
}

void TProgressWindow::SetProgress(int position, int total)
{
    FPosition = position;
    FTotal = total;
    Refresh();
}

void TProgressWindow::Refresh()
{
    // With a start of 1000 and a delay of 500, a report at 1499 only stores its values and one at
    // 1500 makes the window.
    if (!FMade && FClock() - FStart >= FDelayMs) {
        FMade = true;
        QWidget* ownerForm = FOwner ? FOwner->window() : nullptr;
        FForm = new TProgressForm(ownerForm);
        if (ownerForm) {
            FForm->setFont(ownerForm->font());
            FForm->move(ownerForm->geometry().center() - FForm->rect().center());
        }
        FForm->setWindowTitle(FCaption);
        FForm->show();
    }
    if (!FForm)
        return;
    FForm->FStatus->setText(FStatusText);
    if (FTotal <= 0) {
        // A busy bar: the length is unknown.
        FForm->FProgress->setRange(0, 0);
    } else {
        // The range goes first because the bar ignores a value outside it. The clamp makes
        // position 120 of 100 show as full.
        FForm->FProgress->setRange(0, FTotal);
        FForm->FProgress->setValue(std::clamp(FPosition, 0, FTotal));
    }
    FForm->repaint();
}

namespace UI::ProgressWindow {

// Windows that already exist keep the clock they were made with.
TProgressWindow::TClock SetClock(TProgressWindow::TClock clock)
{
    TProgressWindow::TClock previous = CurrentClock();
    CurrentClock() = clock ? std::move(clock) : TProgressWindow::TClock(&SteadyMilliseconds);
    return previous;
}

std::unique_ptr<TProgressWindow> CreateProgressWindow(
    QWidget* owner, const QString& caption, const QString& status, int delayMs)
{
    return std::make_unique<TProgressWindow>(owner, caption, status, delayMs, CurrentClock());
}

} // namespace UI::ProgressWindow
