/*
 * Watches the device's power supply and switches the device off once it has run on its battery
 * longer than the entered time. While the box is ticked and the view is visible, a timer queries
 * the power state; mains power restarts the countdown, and battery power compares the time since
 * FTickStart with the limit. Ticking the box or editing the time also restarts the countdown. The
 * check button uses the same query but only displays the result.
 */
#include "Operations.Views.AutoPowerOff.h"

#include "App.ExceptionGuard.h"
#include "Communication.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.AutoPowerOff.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace PowerOff = Protocol::Commands::AutoPowerOff;
using App::ExceptionGuard::Slot;

namespace {

constexpr int CheckIntervalMs = 5000;
constexpr int MaxTries = 10;
constexpr int DefaultLimitSeconds = 60;

// A clock that is not affected by changes to the system time. It starts at the first call, so only
// differences between two readings mean anything.
qint64 MonotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QTimer* AddTimer(QObject* owner)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("CheckPowerTimer"));
    timer->setInterval(CheckIntervalMs);
    return timer;
}

} // namespace

TAutoPowerOffView::TAutoPowerOffView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Autowyłączanie przy pracy bez zasilacza")))
    , PerformAutoPowerOff(AddCheck(QStringLiteral("PerformAutoPowerOff"),
          QStringLiteral(TRANSLATABLE("Automatycznie wyłącz urządzenie przy pracy na akumulatorze"))))
    , AutoPowerOffTimeLabel(
          AddLabel(QStringLiteral("AutoPowerOffTimeLabel"), QStringLiteral(TRANSLATABLE("Czas do wyłączenia [s]"))))
    , AutoPowerOffTime(AddEdit(QStringLiteral("AutoPowerOffTime"), QStringLiteral("60")))
    , StatusLabel(AddLabel(QStringLiteral("StatusLabel"), QString()))
    , CheckButton(AddButton(QStringLiteral("CheckButton"), QStringLiteral(TRANSLATABLE("Sprawdź zasilanie")),
          QStringLiteral("fiscalprinterread")))
    , CheckPowerTimer(AddTimer(this))
    , FNow(MonotonicMs)
{
    connect(CheckButton, &QPushButton::clicked, this, Slot([this] { CheckButtonClick(); }));
    connect(PerformAutoPowerOff, &QCheckBox::toggled, this, Slot([this] { PerformAutoPowerOffClick(); }));
    connect(AutoPowerOffTime, &QLineEdit::textChanged, this, Slot([this] { AutoPowerOffTimeChange(); }));
    connect(CheckPowerTimer, &QTimer::timeout, this, Slot([this] { OnCheckPowerTimer(); }));
    ShowState();
}

// FTickStart is not converted to the new clock, so the clock should be replaced before a countdown
// begins.
void TAutoPowerOffView::SetClock(TClock clock)
{
    FNow = std::move(clock);
}

void TAutoPowerOffView::SetCheckInterval(int intervalMs)
{
    CheckPowerTimer->setInterval(intervalMs);
}

bool TAutoPowerOffView::Recordable(QString& reason) const
{
    reason = Translate(QStringLiteral("Ta operacja działa tylko z urządzeniem w trybie T58 i buduje komendy z jego "
                                      "odpowiedzi (pytanie o stan zasilania, wyłączenie po zadanym czasie) — nie "
                                      "można jej nagrać."));
    return false;
}

// Reads a three-byte header whose last byte gives the number of data bytes to follow. A short
// header, a wrong first byte or a count of zero all give an empty array.
QByteArray TAutoPowerOffView::ReadAnswer()
{
    TDeviceSession& session = Device();
    const QByteArray header = session.ReadRawOn(false, 3, QByteArray());
    if (header.size() != 3 || header.at(0) != PowerOff::FrameStart)
        return {};
    // The cast keeps counts above 127 positive where char is signed: 200 would otherwise become
    // -56.
    const int count = quint8(header.at(2));
    return count > 0 ? session.ReadRawOn(false, count, QByteArray()) : QByteArray();
}

// Returns false without a connection or a long enough answer, and then leaves the last known state
// untouched.
bool TAutoPowerOffView::QueryPowerState()
{
    TDeviceSession& session = Device();
    if (!session.IsConnected())
        return false;
    // Bytes left over from earlier traffic would otherwise be taken for the header of this answer.
    session.ClearReadBuffer();
    const QByteArray query = PowerOff::BuildRawFrames(PowerOff::PowerFunction, PowerOff::PowerQueryData());
    QByteArray data;
    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        // The query is sent again on each attempt, up to ten times, and each answer replaces the
        // one before.
        session.SendRawOn(false, query);
        data = ReadAnswer();
        if (PowerOff::IsPowerStateAnswer(data))
            break;
    }
    // The last answer counts when it is long enough, whatever its byte 1.
    if (data.size() < PowerOff::PowerStateSize)
        return false;
    FPowerConnected = PowerOff::IsOnMains(data);
    FHasStatus = true;
    return true;
}

void TAutoPowerOffView::PowerOff()
{
    Device().SendRawOn(false, PowerOff::BuildRawFrames(PowerOff::PowerFunction, PowerOff::PowerOffData()));
}

void TAutoPowerOffView::ShowState()
{
    if (!FHasStatus)
        StatusLabel->setText(Translate(QStringLiteral("Stan zasilania: —")));
    else if (FPowerConnected)
        StatusLabel->setText(Translate(QStringLiteral("Stan zasilania: zasilacz podłączony")));
    else
        StatusLabel->setText(Translate(QStringLiteral("Stan zasilania: praca na akumulatorze")));
}

void TAutoPowerOffView::CheckButtonClick()
{
    bool known = false;
    if (!Operations::Views::Busy::RunBusyDisabling(CheckButton, [&] { known = QueryPowerState(); }))
        return;
    if (known)
        ShowState();
    else
        StatusLabel->setText(
            Translate(QStringLiteral("Stan zasilania: brak odpowiedzi (czy urządzenie w trybie T58?)")));
}

// Clearing the box emits toggled, and FSuspendCheck makes the handler ignore it, so FTickStart is
// kept. As the handler then does not stop the timer either, that is done here.
void TAutoPowerOffView::Untick()
{
    FSuspendCheck = true;
    const auto resume = qScopeGuard([this] { FSuspendCheck = false; });
    PerformAutoPowerOff->setChecked(false);
    CheckPowerTimer->stop();
}

void TAutoPowerOffView::UpdateTimer()
{
    // Calling start on a running timer begins a new full interval.
    if (PerformAutoPowerOff->isChecked() && isVisible())
        CheckPowerTimer->start();
    else
        CheckPowerTimer->stop();
}

void TAutoPowerOffView::PerformAutoPowerOffClick()
{
    if (FSuspendCheck)
        return;
    FTickStart = FNow();
    UpdateTimer();
}

// Time is counted afresh from each edit, so that a half-typed value, such as the 6 of 60, is not
// compared with time already elapsed.
void TAutoPowerOffView::AutoPowerOffTimeChange()
{
    FTickStart = FNow();
}

// Text that does not parse counts as 60 seconds. Widening before the multiplication keeps large
// values from overflowing an int, which happens from 2,147,484 seconds up.
qint64 TAutoPowerOffView::LimitMs() const
{
    int seconds = 0;
    if (!Protocol::Commands::Fields::TryParseInt(AutoPowerOffTime->text(), seconds))
        seconds = DefaultLimitSeconds;
    return qint64(seconds) * 1000;
}

// Runs one check and then restarts the timer if the watch is still wanted.
void TAutoPowerOffView::OnCheckPowerTimer()
{
    if (!PerformAutoPowerOff->isChecked() || !isVisible()) {
        CheckPowerTimer->stop();
        return;
    }
    // The timer keeps running without a connection, so checks go on once there is one.
    if (Session() == nullptr || !Session()->IsConnected())
        return;
    // Stopped during the check so that no further tick comes in the middle of it, and the next
    // interval starts when it has ended.
    CheckPowerTimer->stop();
    bool untick = false;
    try {
        // Through the busy runner, quietly: a tick that finds another action
        // running is skipped, and the view's own check does not count as
        // its actions being disabled.
        Operations::Views::Busy::RunQuietly(this, [&] {
            // An unknown state neither restarts the countdown nor switches anything off.
            if (!QueryPowerState())
                return;
            ShowState();
            const qint64 now = FNow();
            if (FPowerConnected) {
                FTickStart = now;
            } else if (now - FTickStart > LimitMs()) {
                PowerOff();
                untick = true;
            }
        });
    } catch (const std::exception&) {
        // A link failure during a check ends the watch without a word.
        untick = true;
    }
    if (untick)
        Untick();
    // The actions may have been disabled during the check. If the box has just been cleared,
    // UpdateTimer leaves the timer stopped.
    if (FActionsEnabled)
        UpdateTimer();
}

void TAutoPowerOffView::SetActionsEnabled(bool enabled)
{
    FActionsEnabled = enabled;
    CheckButton->setEnabled(enabled);
    PerformAutoPowerOff->setEnabled(enabled);
    // The checks stay stopped until the user clicks the box again.
    if (!enabled)
        CheckPowerTimer->stop();
}

void TAutoPowerOffView::LoadState()
{
    TDedicatedViewBase::LoadState();
    // Never resumed from the settings: it starts when the user ticks the box.
    Untick();
}

void TAutoPowerOffView::ArrangeControls()
{
    PerformAutoPowerOff->setGeometry(Margin, 24, qMax(0, width() - 2 * Margin), 17);
    LayOutRow(48, { AutoPowerOffTime }, { AutoPowerOffTimeLabel });
    // Narrowed after LayOutRow has placed the field, keeping the height it has by then.
    AutoPowerOffTime->resize(80, AutoPowerOffTime->height());
    StatusLabel->setGeometry(Margin, 96, qMax(0, width() - 2 * Margin), 17);
    LayOutButtons({ CheckButton });
}
