#pragma once

#include "Operations.Views.Busy.h"
#include "Operations.Views.DedicatedBase.h"

#include <QLocale>
#include <QtGlobal>
#include <QTime>

#include <functional>

class QListWidget;
class QTimer;

// Sets the notifications the printer is to give ("^e": the kinds of event
// as a 32-bit mask, two options, one of five functions) and reads the
// pending ones ("9^e//"), by hand or, once a second, whenever the printer
// has signalled one with ENQ or CAN on the main link. After a read the
// check list shows the kinds reported, so that "Wyślij" sends that mask;
// with "Czyść" the data reported on PP1 and PP2 is thrown away on "PC2".
//
// Sending and reading use the main link. The automatic read runs quietly
// through the busy runner and is skipped while another action runs; the
// clearing of the queues is an action of its own right after the read.
class TNotificationsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int AutoReadIntervalMs = 1000;

    explicit TNotificationsView(QWidget* owner = nullptr);
    ~TNotificationsView() override;
    QString ClassName() const override { return QStringLiteral("TNotificationsView"); }

    void SetActionsEnabled(bool enabled) override;
    // The base's controls and the check list's mask under "Flags" (a signed
    // decimal; all kinds when missing).
    void SaveState() override;
    void LoadState() override;

    // Bit n set when item n of the check list is ticked, and the reverse.
    qint32 FlagsMask() const;
    void SetFlagsMask(qint32 mask);
    // The number the chosen function item starts with (0, 1, 2, 90, 99).
    int ActionFunction() const;
    qint32 OptionBits() const;

    void ButtonSendClick();
    void ButtonReadClick();
    void AutoReceiveClick();
    void AutoReadTimerTimer();

    QLabel* const FlagsLabel;
    QListWidget* const Flags;
    QCheckBox* const SpecialFlag0;
    QCheckBox* const SpecialFlag1;
    QLabel* const ActionLabel;
    QComboBox* const Action;
    QCheckBox* const AutoReceive;
    QCheckBox* const ClearQueues;
    QPlainTextEdit* const Received;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;
    QTimer* const AutoReadTimer;

protected:
    void ArrangeControls() override;

private:
    // Runs a device action, the button's way or the timer's: false when it
    // was dropped.
    using TRunner = std::function<bool(const Operations::Views::Busy::TAction&)>;

    // Reads the pending notifications, shows them and clears the queues
    // asked for; with poll only when an ENQ or CAN waits on the main link.
    void ReadNotifications(const TRunner& run, bool poll);
    void ShowNotifications(qint32 mask, qint32 options, QList<int>& portsToClear);
};

namespace Operations::Views::Notifications {

// The check list's items: the kinds of notification in bit order.
extern const char* const KindTexts[32];

// A time format without its time zone.
QString WithoutTimeZone(const QString& timeFormat);
// The time in the locale's long format, without a time zone.
QString LongTime(const QLocale& locale, const QTime& time);

} // namespace Operations::Views::Notifications
