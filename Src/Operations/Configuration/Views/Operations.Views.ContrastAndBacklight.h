#pragma once

#include "Operations.Views.DedicatedBase.h"

class QGroupBox;
class QSlider;

// The contrast and backlight of the operator's and the customer's display
// and the keyboard backlight, in the ranges of the chosen device type. With
// "Zastosuj po zmianie" ticked every change is sent at once, so the user
// sees the effect while moving a slider.
class TContrastAndBacklightView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TContrastAndBacklightView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TContrastAndBacklightView"); }

    void SetActionsEnabled(bool enabled) override;
    void LoadState() override;

    void DeviceTypeChange();
    void ButtonSendClick();

    QLabel* const DeviceTypeLabel;
    QComboBox* const DeviceType;
    QCheckBox* const ApplyAfterChange;
    QGroupBox* const ServiceDisplay;
    QLabel* const ServiceDisplayContrastLabel;
    QLineEdit* const ServiceDisplayContrast;
    QSlider* const ServiceDisplayContrastTrackBar;
    QLabel* const ServiceDisplayBacklightLabel;
    QLineEdit* const ServiceDisplayBacklight;
    QSlider* const ServiceDisplayBacklightTrackBar;
    QGroupBox* const CustomerDisplay;
    QLabel* const CustomerDisplayContrastLabel;
    QLineEdit* const CustomerDisplayContrast;
    QSlider* const CustomerDisplayContrastTrackBar;
    QGroupBox* const Keyboard;
    QLabel* const KeyboardBacklightLabel;
    QLineEdit* const KeyboardBacklight;
    QSlider* const KeyboardBacklightTrackBar;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    struct TSetting
    {
        QLabel* Label;
        QLineEdit* Edit;
        QSlider* TrackBar;
    };

    QGroupBox* AddGroup(const QString& name, const QString& caption);
    QSlider* AddTrackBar(const QString& name);
    void EditChange(const TSetting& setting);
    void TrackBarChange(const TSetting& setting);
    void ApplyChange();
    void ArrangeGroup(QGroupBox* group, int top, const QList<TSetting>& settings);

    QList<TSetting> FSettings; // operator contrast, operator backlight, keyboard, customer contrast
    bool FUpdating = false; // the view itself sets the controls
    bool FRestoring = false; // the stored state is being applied: nothing is sent
};
