#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

// A report on a long device read. The window behind it shows only when the
// read lasts longer than its delay; dropping the object closes it.
class IProgressWindow
{
public:
    virtual ~IProgressWindow() = default;
    // An empty text keeps the previous status.
    virtual void SetStatus(const QString& text) = 0;
    // A total of 0 or less: the length is unknown.
    virtual void SetProgress(int position, int total) = 0;
};

// The window itself: no close button and no cancel control; its hint tells
// that Esc interrupts the read (the session's abort check honours the key).
class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* owner);

    QLabel* const FStatus;
    QProgressBar* const FProgress;
    QLabel* const FHint;
};

// The reads run on the GUI thread, so the window repaints itself at each
// report instead of waiting for the event loop.
class TProgressWindow : public IProgressWindow
{
public:
    // Milliseconds of a monotonic clock.
    using TClock = std::function<qint64()>;

    TProgressWindow(QWidget* owner, const QString& caption, const QString& status, int delayMs, TClock clock);
    ~TProgressWindow() override;
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

    void SetStatus(const QString& text) override;
    void SetProgress(int position, int total) override;

    // The window once shown, else null.
    TProgressForm* Form() const { return FForm.data(); }

private:
    void Refresh();

    QPointer<QWidget> FOwner;
    QString FCaption;
    QString FStatusText;
    int FDelayMs;
    TClock FClock;
    qint64 FStart;
    // Owned here; the pointer also clears when the owner form goes first.
    QPointer<TProgressForm> FForm;
    bool FMade = false; // a window is made once, never again after it went
    int FPosition = 0;
    int FTotal = 0;
};

namespace UI::ProgressWindow {

// The clock every new progress window starts; tests put their own in and
// get the previous one back. An empty clock restores the steady clock.
TProgressWindow::TClock SetClock(TProgressWindow::TClock clock);

// Starts the clock; no window exists yet.
std::unique_ptr<TProgressWindow> CreateProgressWindow(
    QWidget* owner, const QString& caption, const QString& status, int delayMs);

} // namespace UI::ProgressWindow
