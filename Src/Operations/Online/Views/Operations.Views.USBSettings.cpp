/*
 * Shows the inputs for the printer's two USB devices, turns them into one command and fills them
 * again from the printer's answer. The constructor builds the controls in an order that decides
 * which box they land in, wires the two buttons and lays everything out. A send goes from the
 * inputs through a settings record to the command builder and the device session. A read goes the
 * other way, from the answer through the parser into the record and then into the inputs.
 */
#include "Operations.Views.USBSettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Online = Protocol::Commands::Online;
using App::ExceptionGuard::Slot;
using Protocol::Commands::Fields::Trim;

namespace {

// The gap is used three times across the view: left of the first box, between the boxes and right
// of the second. At a width of 424 each box gets (424 - 24) / 2 = 200, so they stand at 8 and 216
// and the second ends at 416.
constexpr int USBGroupTop = 70;
constexpr int USBGroupHeight = 150;
constexpr int USBGroupGap = 8;

// The two device types, as the printer numbers them.
QStringList USBTypes()
{
    // The combo's position, not its text, goes into the settings, so an entry must stay at the
    // position equal to its number.
    return { QStringLiteral("0 - Acmx"), QStringLiteral("1 - USBx") };
}

} // namespace

// Members are initialised in the order the header declares them, and that order matters: AddGroup
// makes its box the parent of the controls created after it. The modem inputs must be declared
// between USBModem and USBEx and the other device's inputs after USBEx, or they turn up in the
// wrong box.
TUSBSettingsView::TUSBSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia USB")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QStringLiteral(TRANSLATABLE("0 - ustawienie konfiguracji USB")),
              QStringLiteral(TRANSLATABLE("1 - usunięcie konfiguracji USB")) },
          0))
    , USBModem(AddGroup(QStringLiteral("USBModem"), QStringLiteral(" USB Modem ")))
    , USBModemTypeLabel(AddLabel(QStringLiteral("USBModemTypeLabel"), QStringLiteral(TRANSLATABLE("Typ"))))
    , USBModemType(AddCombo(QStringLiteral("USBModemType"), USBTypes(), 0))
    , USBModemVIDLabel(AddLabel(QStringLiteral("USBModemVIDLabel"), QStringLiteral("VID")))
    , USBModemVID(AddEdit(QStringLiteral("USBModemVID"), QString()))
    , USBModemPIDLabel(AddLabel(QStringLiteral("USBModemPIDLabel"), QStringLiteral("PID")))
    , USBModemPID(AddEdit(QStringLiteral("USBModemPID"), QString()))
    , USBModemInterfaceLabel(
          AddLabel(QStringLiteral("USBModemInterfaceLabel"), QStringLiteral(TRANSLATABLE("Interfejs"))))
    , USBModemInterface(AddEdit(QStringLiteral("USBModemInterface"), QString()))
    , USBModemProtocolLabel(AddLabel(QStringLiteral("USBModemProtocolLabel"), QStringLiteral(TRANSLATABLE("Protokół"))))
    , USBModemProtocol(AddEdit(QStringLiteral("USBModemProtocol"), QString()))
    , USBEx(AddGroup(QStringLiteral("USBEx"), QStringLiteral(" USB Ex ")))
    , USBExTypLabel(AddLabel(QStringLiteral("USBExTypLabel"), QStringLiteral(TRANSLATABLE("Typ"))))
    , USBExTyp(AddCombo(QStringLiteral("USBExTyp"), USBTypes(), 0))
    , USBExVIDLabel(AddLabel(QStringLiteral("USBExVIDLabel"), QStringLiteral("VID")))
    , USBExVID(AddEdit(QStringLiteral("USBExVID"), QString()))
    , USBExPIDLabel(AddLabel(QStringLiteral("USBExPIDLabel"), QStringLiteral("PID")))
    , USBExPID(AddEdit(QStringLiteral("USBExPID"), QString()))
    , USBExInterfaceLabel(AddLabel(QStringLiteral("USBExInterfaceLabel"), QStringLiteral(TRANSLATABLE("Interfejs"))))
    , USBExInterface(AddEdit(QStringLiteral("USBExInterface"), QString()))
    , USBExProtocolLabel(AddLabel(QStringLiteral("USBExProtocolLabel"), QStringLiteral(TRANSLATABLE("Protokół"))))
    , USBExProtocol(AddEdit(QStringLiteral("USBExProtocol"), QString()))
    , ButtonSend(AddViewButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddViewButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // Both boxes start on the same spot. ArrangeControls then sets their x and width but reads y
    // and height back from the boxes, so the top and height given here are the ones that last.
    for (QGroupBox* group : { USBModem, USBEx })
        group->setGeometry(USBGroupGap, USBGroupTop, (width() - 3 * USBGroupGap) / 2, USBGroupHeight);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // Needed here because a virtual call made while the base class is being constructed would not
    // reach this override.
    ArrangeControls();
}

QGroupBox* TUSBSettingsView::AddGroup(const QString& name, const QString& caption)
{
    // Without this reset the second box would be created inside the first, which the previous call
    // left as the parent.
    SetControlParent(nullptr);
    auto* group = new QGroupBox(caption, ControlParent());
    group->setObjectName(name);
    SetControlParent(group);
    return group;
}

QPushButton* TUSBSettingsView::AddViewButton(const QString& name, const QString& caption, const QString& imageName)
{
    // The last AddGroup left the USB Ex box as the parent; the reset keeps the buttons out of it.
    SetControlParent(nullptr);
    return AddButton(name, caption, imageName);
}

void TUSBSettingsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

// A combo without a selection gives index -1, which is passed on as it is.
TUSBSettings TUSBSettingsView::GetSettings() const
{
    TUSBSettings settings;
    settings.ActionIndex = Action->currentIndex();
    settings.ModemTypeIndex = USBModemType->currentIndex();
    settings.ExTypeIndex = USBExTyp->currentIndex();
    settings.ModemVID = Trim(USBModemVID->text());
    settings.ModemPID = Trim(USBModemPID->text());
    settings.ModemInterface = Trim(USBModemInterface->text());
    settings.ModemProtocol = Trim(USBModemProtocol->text());
    settings.ExVID = Trim(USBExVID->text());
    settings.ExPID = Trim(USBExPID->text());
    settings.ExInterface = Trim(USBExInterface->text());
    settings.ExProtocol = Trim(USBExProtocol->text());
    return settings;
}

// An empty field in the settings clears its edit, so nothing typed earlier survives beside the
// values read.
void TUSBSettingsView::SetSettings(const TUSBSettings& settings)
{
    SelectIndexOrNone(USBModemType, settings.ModemTypeIndex);
    SelectIndexOrNone(USBExTyp, settings.ExTypeIndex);
    USBModemVID->setText(settings.ModemVID);
    USBModemPID->setText(settings.ModemPID);
    USBModemInterface->setText(settings.ModemInterface);
    USBModemProtocol->setText(settings.ModemProtocol);
    USBExVID->setText(settings.ExVID);
    USBExPID->setText(settings.ExPID);
    USBExInterface->setText(settings.ExInterface);
    USBExProtocol->setText(settings.ExProtocol);
}

void TUSBSettingsView::ButtonSendClick()
{
    // Taken before the busy run starts, so the command carries what the inputs held at the click.
    const TUSBSettings settings = GetSettings();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Online::BuildUSBSettingsCommand(settings, session.OutputCodePage()));
    });
}

void TUSBSettingsView::ButtonReadClick()
{
    // The answer is parsed into a local record and shown after the run reports success. A failed
    // read therefore leaves the inputs as they were.
    TUSBSettings settings;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            settings = Online::ParseUSBSettings(session.SendAndReceive("?usb", true, false), session.InputCodePage());
        }))
        return;
    SetSettings(settings);
}

// Works by position: both lists need five entries in the same order, with the type first, then the
// two pairs. Label i belongs to control i.
void TUSBSettingsView::ArrangeGroup(QGroupBox* group, const QList<QWidget*>& controls, const QList<QWidget*>& labels)
{
    // Type alone, then two pairs side by side.
    constexpr int RowTop[] = { 18, 60, 102 };
    const int width = group->width();
    const auto row = [&](int top, const QList<QWidget*>& rowControls, const QList<QWidget*>& rowLabels) {
        for (QWidget* label : rowLabels)
            label->move(label->x(), top);
        // The control stands 17 pixels below the top of its label, so the row at 60 has its
        // controls at 77.
        for (QWidget* control : rowControls)
            control->move(control->x(), top + 17);
        SpreadControlsIn(width, rowControls, rowLabels, Margin);
        // Comes after the spreading because the labels take over the widths the controls have by
        // then.
        for (int i = 0; i < rowLabels.size(); ++i)
            rowLabels[i]->resize(rowControls[i]->width(), rowLabels[i]->height());
    };
    row(RowTop[0], { controls[0] }, { labels[0] });
    row(RowTop[1], { controls[1], controls[2] }, { labels[1], labels[2] });
    row(RowTop[2], { controls[3], controls[4] }, { labels[3], labels[4] });
}

void TUSBSettingsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { Action }, { ActionLabel });
    // Below a width of 24 the formula would turn negative; the box width then stays at 0.
    const int groupWidth = qMax(0, (width() - 3 * USBGroupGap) / 2);
    USBModem->setGeometry(USBGroupGap, USBModem->y(), groupWidth, USBModem->height());
    USBEx->setGeometry(groupWidth + 2 * USBGroupGap, USBEx->y(), groupWidth, USBEx->height());
    // The boxes must have their new size by now, since ArrangeGroup divides the width it reads
    // from them.
    ArrangeGroup(USBModem, { USBModemType, USBModemVID, USBModemPID, USBModemInterface, USBModemProtocol },
        { USBModemTypeLabel, USBModemVIDLabel, USBModemPIDLabel, USBModemInterfaceLabel, USBModemProtocolLabel });
    ArrangeGroup(USBEx, { USBExTyp, USBExVID, USBExPID, USBExInterface, USBExProtocol },
        { USBExTypLabel, USBExVIDLabel, USBExPIDLabel, USBExInterfaceLabel, USBExProtocolLabel });
}
