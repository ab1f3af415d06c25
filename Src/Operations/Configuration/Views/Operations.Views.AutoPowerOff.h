#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <functional>

class QTimer;

// Watches the power supply of a device in T58 mode and switches it off once
// it has run on its battery longer than the set time. It talks in the
// device's binary frames on the main link, so it cannot be recorded.
class TAutoPowerOffView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock.
    using TClock = std::function<qint64()>;

    explicit TAutoPowerOffView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAutoPowerOffView"); }

    bool Recordable(QString& reason) const override;
    void SetActionsEnabled(bool enabled) override;
    void LoadState() override;

    void CheckButtonClick();
    void PerformAutoPowerOffClick();
    void AutoPowerOffTimeChange();
    void OnCheckPowerTimer();

    // For tests: another clock and check interval.
    void SetClock(TClock clock);
    void SetCheckInterval(int intervalMs);

    bool HasStatus() const { return FHasStatus; }
    bool PowerConnected() const { return FPowerConnected; }

    QCheckBox* const PerformAutoPowerOff;
    QLabel* const AutoPowerOffTimeLabel;
    QLineEdit* const AutoPowerOffTime;
    QLabel* const StatusLabel;
    QPushButton* const CheckButton;
    QTimer* const CheckPowerTimer;

protected:
    void ArrangeControls() override;

private:
    bool QueryPowerState();
    QByteArray ReadAnswer();
    void PowerOff();
    void Untick();
    void ShowState();
    void UpdateTimer();
    qint64 LimitMs() const;

    TClock FNow;
    bool FPowerConnected = false;
    bool FHasStatus = false;
    bool FSuspendCheck = false;
    qint64 FTickStart = 0;
    bool FActionsEnabled = true;
};
