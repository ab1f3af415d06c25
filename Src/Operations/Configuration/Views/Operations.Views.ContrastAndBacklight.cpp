/*
 * Lets the user set up to four display and keyboard levels, each with a text field and a slider,
 * and sends them together in one command. The chosen device type decides which levels exist and
 * their ranges. A valid typed number moves the slider, and the slider's handler writes its value
 * back as text and may send at once. The command is built from the texts, not from the sliders.
 * FUpdating and FRestoring keep changes made by the view itself from being sent as if the user had
 * made them.
 */
#include "Operations.Views.ContrastAndBacklight.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Display.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace Contrast = Protocol::Commands::Display;
using App::ExceptionGuard::Slot;

namespace {

// An index into the list built from DeviceRanges, so inserting or reordering entries in that table
// changes which type is chosen at first.
constexpr int InitialDeviceType = 10;
constexpr int GroupGap = 6;
constexpr int GroupRowHeight = 44;

// Keeps the order of the table, because DeviceTypeChange passes the combo's index straight to
// RangesOf.
QStringList DeviceTypeNames()
{
    QStringList names;
    for (const Contrast::TDeviceRanges& ranges : Contrast::DeviceRanges)
        names << QString::fromLatin1(ranges.Name);
    return names;
}

// Sets the flag for the guard's life, also when an exception leaves.
class TBacklightFlagScope
{
public:
    // Remembers the flag's earlier value instead of assuming false, so an inner scope on the same
    // flag leaves it true until the outer scope ends.
    explicit TBacklightFlagScope(bool& flag)
        : FFlag(flag)
        , FOld(flag)
    {
        FFlag = true;
    }
    ~TBacklightFlagScope() { FFlag = FOld; }
    // A copy would restore the flag a second time, possibly while the first scope still needs it
    // set.
    TBacklightFlagScope(const TBacklightFlagScope&) = delete;
    TBacklightFlagScope& operator=(const TBacklightFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

} // namespace

// Fields are initialised in the order the header declares them, and AddGroup changes the parent
// for the controls made after it. Moving a field in the header can therefore move its control into
// another group.
TContrastAndBacklightView::TContrastAndBacklightView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Kontrast, podświetlanie")))
    , DeviceTypeLabel(AddLabel(QStringLiteral("DeviceTypeLabel"), QStringLiteral(TRANSLATABLE("Typ urządzenia"))))
    , DeviceType(AddCombo(QStringLiteral("DeviceType"), DeviceTypeNames(), InitialDeviceType))
    , ApplyAfterChange(
          AddCheck(QStringLiteral("ApplyAfterChange"), QStringLiteral(TRANSLATABLE("Zastosuj po zmianie"))))
    , ServiceDisplay(AddGroup(QStringLiteral("ServiceDisplay"), QStringLiteral(TRANSLATABLE(" Wyświetlacz obsługi "))))
    , ServiceDisplayContrastLabel(
          AddLabel(QStringLiteral("ServiceDisplayContrastLabel"), QStringLiteral(TRANSLATABLE("Kontrast"))))
    , ServiceDisplayContrast(AddEdit(QStringLiteral("ServiceDisplayContrast"), QString()))
    , ServiceDisplayContrastTrackBar(AddTrackBar(QStringLiteral("ServiceDisplayContrastTrackBar")))
    , ServiceDisplayBacklightLabel(
          AddLabel(QStringLiteral("ServiceDisplayBacklightLabel"), QStringLiteral(TRANSLATABLE("Podświetlenie"))))
    , ServiceDisplayBacklight(AddEdit(QStringLiteral("ServiceDisplayBacklight"), QString()))
    , ServiceDisplayBacklightTrackBar(AddTrackBar(QStringLiteral("ServiceDisplayBacklightTrackBar")))
    , CustomerDisplay(
          AddGroup(QStringLiteral("CustomerDisplay"), QStringLiteral(TRANSLATABLE(" Wyświetlacz klienta "))))
    , CustomerDisplayContrastLabel(
          AddLabel(QStringLiteral("CustomerDisplayContrastLabel"), QStringLiteral(TRANSLATABLE("Kontrast"))))
    , CustomerDisplayContrast(AddEdit(QStringLiteral("CustomerDisplayContrast"), QString()))
    , CustomerDisplayContrastTrackBar(AddTrackBar(QStringLiteral("CustomerDisplayContrastTrackBar")))
    , Keyboard(AddGroup(QStringLiteral("Keyboard"), QStringLiteral(TRANSLATABLE(" Klawiatura "))))
    , KeyboardBacklightLabel(
          AddLabel(QStringLiteral("KeyboardBacklightLabel"), QStringLiteral(TRANSLATABLE("Podświetlenie"))))
    , KeyboardBacklight(AddEdit(QStringLiteral("KeyboardBacklight"), QString()))
    , KeyboardBacklightTrackBar(AddTrackBar(QStringLiteral("KeyboardBacklightTrackBar")))
    // The send button belongs to the view, not to the last group.
    , ButtonSend((SetControlParent(nullptr),
          AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
              QStringLiteral("fiscalprinterwrite"))))
{
    resize(DesignWidth, 330);
    // The order is a contract: DeviceTypeChange matches its ranges to these entries by position,
    // and ArrangeControls picks them by index. The keyboard is at index 2 and the customer display
    // at 3, although the customer display is placed above the keyboard.
    FSettings = {
        { ServiceDisplayContrastLabel, ServiceDisplayContrast, ServiceDisplayContrastTrackBar },
        { ServiceDisplayBacklightLabel, ServiceDisplayBacklight, ServiceDisplayBacklightTrackBar },
        { KeyboardBacklightLabel, KeyboardBacklight, KeyboardBacklightTrackBar },
        { CustomerDisplayContrastLabel, CustomerDisplayContrast, CustomerDisplayContrastTrackBar },
    };
    // Each handler captures its own copy of the three pointers, so it does not depend on the list
    // or on the loop variable.
    for (const TSetting& setting : FSettings) {
        connect(setting.Edit, &QLineEdit::textChanged, this, Slot([this, setting] { EditChange(setting); }));
        connect(setting.TrackBar, &QSlider::valueChanged, this, Slot([this, setting] { TrackBarChange(setting); }));
    }
    // The activated signal comes from the user's choice and not from setting the index in code,
    // which is why LoadState calls DeviceTypeChange itself.
    connect(DeviceType, &QComboBox::activated, this, Slot([this] { DeviceTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Fills in the ranges and the texts for the initial type; until this call the edits are empty.
    DeviceTypeChange();
}

QGroupBox* TContrastAndBacklightView::AddGroup(const QString& name, const QString& caption)
{
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(name);
    // The group's own controls come next.
    SetControlParent(group);
    return group;
}

QSlider* TContrastAndBacklightView::AddTrackBar(const QString& name)
{
    auto* slider = new QSlider(Qt::Horizontal, ControlParent());
    slider->setObjectName(name);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

void TContrastAndBacklightView::DeviceTypeChange()
{
    // Setting ranges and values fires the sliders' handlers. Without this flag, a ticked
    // ApplyAfterChange would send commands while some settings still hold values of the previous
    // type.
    const TBacklightFlagScope updating(FUpdating);
    const Contrast::TDeviceRanges& ranges = Contrast::RangesOf(DeviceType->currentIndex());
    if (ranges.HasCustomerDisplay) {
        ServiceDisplay->setTitle(Translate(QStringLiteral(" Wyświetlacz obsługi ")));
        CustomerDisplay->setVisible(true);
    } else {
        ServiceDisplay->setTitle(Translate(QStringLiteral(" Wyświetlacz ")));
        CustomerDisplay->setVisible(false);
    }
    // Must stay in the same order as FSettings, since the loop below pairs the two by index.
    const Contrast::TRange rangeOf[]
        = { ranges.ServiceContrast, ranges.ServiceBacklight, ranges.KeyboardBacklight, ranges.CustomerContrast };
    for (int i = 0; i < FSettings.size(); ++i) {
        const TSetting& setting = FSettings[i];
        const Contrast::TRange& range = rangeOf[i];
        const bool present = range.Present();
        setting.Label->setEnabled(present);
        setting.Edit->setEnabled(present);
        setting.TrackBar->setEnabled(present);
        if (present) {
            setting.TrackBar->setRange(range.Min, range.Max);
            // Aims at about twenty tick steps over the range: 0 to 100 gives 5, while 0 to 9 gives
            // 0.45, which rounds to 0 and is raised to 1.
            setting.TrackBar->setTickInterval(qMax(1, int(std::lround((range.Max - range.Min) / 20.0))));
            setting.TrackBar->setValue(range.Default);
        } else {
            // A level the type lacks is disabled and set to 0. Its text still goes into the
            // command, as "0".
            setting.TrackBar->setRange(0, 100);
            setting.TrackBar->setValue(0);
        }
        // The slider emits nothing when its value stays the same, so the text is written here as
        // well. Without this, a slider already at 0 would leave an empty edit empty.
        setting.Edit->setText(QString::number(setting.TrackBar->value()));
    }
    // Showing or hiding the customer group moves the keyboard group below it.
    ArrangeControls();
}

// Moves the slider to the typed number when it lies in the range. Anything else leaves both the
// slider and the text alone, so a number can be typed digit by digit: with a range of 10 to 50,
// typing 25 first gives 2, which is ignored, and then 25, which moves the slider.
void TContrastAndBacklightView::EditChange(const TSetting& setting)
{
    if (FUpdating)
        return;
    int value = 0;
    // Text that is no number falls back to the slider's own value, so the last condition below
    // fails and nothing happens.
    if (!Protocol::Commands::Fields::TryParseInt(setting.Edit->text(), value))
        value = setting.TrackBar->value();
    if (value >= setting.TrackBar->minimum() && value <= setting.TrackBar->maximum()
        && value != setting.TrackBar->value()) {
        // The slider's handler applies the change.
        setting.TrackBar->setValue(value);
    }
}

// Text that already matches is not set again, so the cursor does not jump while the user types.
// When it differs, the edit's signals are blocked, which keeps EditChange from being called back.
void TContrastAndBacklightView::TrackBarChange(const TSetting& setting)
{
    const QString text = QString::number(setting.TrackBar->value());
    if (setting.Edit->text() != text) {
        const QSignalBlocker quiet(setting.Edit);
        setting.Edit->setText(text);
    }
    // The text is brought in step even during the view's own updates; just the sending is held
    // back.
    if (!FUpdating)
        ApplyChange();
}

// The send button's enabled state also serves as the permission to send, so
// SetActionsEnabled(false) stops automatic sending too.
void TContrastAndBacklightView::ApplyChange()
{
    if (FRestoring || !ApplyAfterChange->isChecked() || !ButtonSend->isEnabled())
        return;
    ButtonSendClick();
}

// All four values go out each time, even when a single slider has moved.
void TContrastAndBacklightView::ButtonSendClick()
{
    const QByteArray command = Contrast::BuildContrastCommand(ServiceDisplayContrast->text(),
        ServiceDisplayBacklight->text(), KeyboardBacklight->text(), CustomerDisplayContrast->text());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TContrastAndBacklightView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TContrastAndBacklightView::LoadState()
{
    // The restored type's ranges first, then the restored values within
    // them; a restore sends nothing.
    const TBacklightFlagScope restoring(FRestoring);
    TDedicatedViewBase::LoadState();
    // DeviceTypeChange replaces the texts with the type's defaults, so the restored ones are set
    // aside first.
    QStringList values;
    for (const TSetting& setting : FSettings)
        values << setting.Edit->text();
    DeviceTypeChange();
    // FUpdating is false again here, so each text passes through EditChange and moves its slider.
    // A restored value outside the range stays in the edit while the slider keeps the default.
    for (int i = 0; i < FSettings.size(); ++i)
        FSettings[i].Edit->setText(values[i]);
}

// The group is placed in the view, but its controls are placed relative to the group, their
// parent. Two settings give a height of 20 + 2 * 44 = 108, one gives 64. A group 300 wide leaves
// 300 - 100 - 50 - 16 = 134 for the slider.
void TContrastAndBacklightView::ArrangeGroup(QGroupBox* group, int top, const QList<TSetting>& settings)
{
    const int width = qMax(0, this->width() - 2 * Margin);
    group->setGeometry(Margin, top, width, 20 + GroupRowHeight * int(settings.size()));
    const int editLeft = 100;
    const int editWidth = 50;
    int row = 20;
    for (const TSetting& setting : settings) {
        setting.Label->setGeometry(8, row + 4, editLeft - 12, setting.Label->height());
        setting.Edit->setGeometry(editLeft, row, editWidth, setting.Edit->height());
        setting.TrackBar->setGeometry(
            editLeft + editWidth + 8, row, qMax(20, width - editLeft - editWidth - 16), GroupRowHeight - 8);
        row += GroupRowHeight;
    }
}

void TContrastAndBacklightView::ArrangeControls()
{
    // The entries are used by index below, so a layout asked for before the constructor has filled
    // the list must do nothing.
    if (FSettings.size() < 4)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { DeviceType }, { DeviceTypeLabel });
    ApplyAfterChange->setGeometry(Margin, 66, qMax(0, width() - 2 * Margin), 17);
    int top = 88;
    ArrangeGroup(ServiceDisplay, top, { FSettings[0], FSettings[1] });
    top = ServiceDisplay->geometry().bottom() + GroupGap;
    ArrangeGroup(CustomerDisplay, top, { FSettings[3] });
    // isHidden reports whether the group itself was hidden. isVisible would also be false while
    // the whole view is not yet shown, as during the constructor. With the customer group, top
    // goes from 201 to 270; without it, the keyboard group takes 201.
    if (!CustomerDisplay->isHidden())
        top = CustomerDisplay->geometry().bottom() + GroupGap;
    ArrangeGroup(Keyboard, top, { FSettings[2] });
}
