/*
 * Edits the ECR-EFT settings, sends them to the printer and reads them back. The chosen action
 * decides which half of the view is usable: ActionTypeChange switches the fields, and
 * UpdateButtons combines the choice with FActionsEnabled. Sending gathers the fields into a
 * TECREFTSettings and builds one command from it. Reading goes the other way: the parsed reply
 * fills the same fields, and then a report is composed for the DataRead memo. Choices travel as
 * combo indexes, so the order of the items is part of the exchange with OrvaAPI.
 */
#include "Operations.Views.ECREFTSettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.DeviceAPIControls.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.OrvaAPI.h"
#include "Translation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace OrvaAPI = Protocol::Commands::OrvaAPI;
using namespace Operations::Views::DeviceAPIControls;
using App::ExceptionGuard::Slot;

namespace {

// 57600 bit/s.
constexpr int DefaultSpeedIndex = 6;
// The constructor's helper and ArrangeControls both use these values. The group ends at 162 + 70 =
// 232, and the LoggerState row follows at 240.
constexpr int GroupTop = 162;
constexpr int GroupHeight = 70;
constexpr int GroupGap = 8;

QGroupBox* NewRS232GroupBox(QWidget* parent)
{
    auto* group = new QGroupBox(QStringLiteral(TRANSLATABLE(" Komunikacja RS232 dla ECR-EFT ")), parent);
    group->setObjectName(QStringLiteral("RS232GroupBox"));
    // The same formula as in ArrangeControls, but with DesignWidth, because the view gets its size
    // only later, in the constructor's body.
    group->setGeometry(TDedicatedViewBase::Margin, GroupTop,
        TDedicatedViewBase::DesignWidth - TDedicatedViewBase::Margin - GroupGap, GroupHeight);
    return group;
}

} // namespace

// SetControlParent in the comma expressions redirects the controls added after it: SpeedLabel,
// Speed, FlowControlLabel and FlowControl go into the group, until the call with nullptr before
// LoggerStateLabel ends that. Members are initialised in the order the class declares them, so
// moving a declaration across these points would put a control under the wrong parent.
TECREFTSettingsView::TECREFTSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie i odczyt ustawień ECR-EFT")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Zaprogramuj ustawienia ECR-EFT")),
              QStringLiteral(TRANSLATABLE("Odczytaj ustawienia ECR-EFT")) },
          ProgramAction))
    , TCPPortLabel(AddLabel(QStringLiteral("TCPPortLabel"), QStringLiteral(TRANSLATABLE("Port TCP"))))
    , TCPPort(AddEdit(QStringLiteral("TCPPort"), QString()))
    , MACAddressLabel(AddLabel(QStringLiteral("MACAddressLabel"), QStringLiteral(TRANSLATABLE("Adres MAC"))))
    , MACAddress(AddEdit(QStringLiteral("MACAddress"), QStringLiteral("00:00:00:00:00:00")))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QStringLiteral(TRANSLATABLE("Sposób łączenia po TCP/IP"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Drukarka jest serwerem")),
              QStringLiteral(TRANSLATABLE("Drukarka jest klientem")) },
          0))
    , ServerAddressLabel(
          AddLabel(QStringLiteral("ServerAddressLabel"), QStringLiteral(TRANSLATABLE("Adres serwera ECR-EFT"))))
    , ServerAddress(AddEdit(QStringLiteral("ServerAddress"), QString()))
    , RS232GroupBox(NewRS232GroupBox(this))
    , SpeedLabel((SetControlParent(RS232GroupBox),
          AddLabel(QStringLiteral("SpeedLabel"), QStringLiteral(TRANSLATABLE("Prędkość transmisji")))))
    , Speed(AddCombo(QStringLiteral("Speed"),
          { QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
              QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200") },
          DefaultSpeedIndex))
    , FlowControlLabel(AddLabel(QStringLiteral("FlowControlLabel"), QStringLiteral(TRANSLATABLE("Kontrola przepływu"))))
    , FlowControl(AddCombo(QStringLiteral("FlowControl"),
          { QStringLiteral("XONXOFF+RTSCTS"), QStringLiteral("RTSCTS"), QStringLiteral(TRANSLATABLE("Brak")) }, 0))
    , LoggerStateLabel((SetControlParent(nullptr),
          AddLabel(QStringLiteral("LoggerStateLabel"), QStringLiteral(TRANSLATABLE("Monitor transmisji")))))
    , LoggerState(AddCombo(QStringLiteral("LoggerState"),
          { QStringLiteral(TRANSLATABLE("Wyłączony")), QStringLiteral(TRANSLATABLE("Włączony")) }, 0))
    , DataReadLabel(AddLabel(QStringLiteral("DataReadLabel"), QStringLiteral(TRANSLATABLE("Odczytane informacje"))))
    , DataRead(AddMemo(QStringLiteral("DataRead")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // The size must be set before ArrangeControls, which derives its widths from it.
    resize(DesignWidth, 440);
    DataRead->setReadOnly(true);
    DataRead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataRead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The activated signal comes only from a choice by the user, so the enabled states for the
    // initial action must be set by a direct call.
    ActionTypeChange();
    ArrangeControls();
}

void TECREFTSettingsView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // A selection restored by code does not emit activated either, so the enabled states are
    // derived again from the action now selected.
    ActionTypeChange();
}

void TECREFTSettingsView::SetActionsEnabled(bool enabled)
{
    // Remembered so that a later change of the action cannot enable a button while device actions
    // are disabled.
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TECREFTSettingsView::ActionTypeChange()
{
    const bool program = ActionType->currentIndex() == ProgramAction;
    // Speed and FlowControl are not listed because disabling a group box disables its children
    // too. Disabled fields can still be filled by code, which ReadSettings relies on while the
    // read action is chosen.
    EnableAll({ TCPPort, TCPPortLabel, MACAddress, MACAddressLabel, Mode, ModeLabel, ServerAddress, ServerAddressLabel,
                  RS232GroupBox, LoggerState, LoggerStateLabel },
        program);
    EnableAll({ DataRead, DataReadLabel }, ActionType->currentIndex() == ReadAction);
    UpdateButtons();
}

// At most one button is enabled, the one matching the action; with no action selected, or with
// FActionsEnabled false, both are disabled.
void TECREFTSettingsView::UpdateButtons()
{
    const int action = ActionType->currentIndex();
    ButtonSend->setEnabled(FActionsEnabled && action == ProgramAction);
    ButtonRead->setEnabled(FActionsEnabled && action == ReadAction);
}

TECREFTSettings TECREFTSettingsView::GetSettings() const
{
    TECREFTSettings settings;
    settings.TCPPort = TCPPort->text().trimmed();
    settings.MACAddress = MACAddress->text().trimmed();
    // Indexes are passed on as they are: the default speed, "57600", goes as 6, and a combo with
    // nothing selected gives -1.
    settings.ModeIndex = Mode->currentIndex();
    settings.ServerAddress = ServerAddress->text().trimmed();
    settings.SpeedIndex = Speed->currentIndex();
    settings.FlowControlIndex = FlowControl->currentIndex();
    settings.LoggerStateIndex = LoggerState->currentIndex();
    return settings;
}

void TECREFTSettingsView::ButtonSendClick()
{
    // A copy taken before the busy action starts, so the command holds the settings as they were
    // at the click.
    const TECREFTSettings settings = GetSettings();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(OrvaAPI::BuildECREFTSettingsCommand(settings, session.OutputCodePage()));
    });
}

void TECREFTSettingsView::ButtonReadClick()
{
    // Declared outside the action so that the memo can be filled after success and failure alike.
    QStringList lines;
    try {
        Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] { ReadSettings(Device(), lines); });
    } catch (...) {
        // ReadSettings adds its lines last, so after a failed query or parse the list is empty and
        // the memo does not go on showing an earlier reading as if it were the new one. The
        // exception then continues to the caller.
        Operations::Views::State::SetMemoLines(DataRead, lines);
        throw;
    }
    Operations::Views::State::SetMemoLines(DataRead, lines);
}

void TECREFTSettingsView::ReadSettings(TDeviceSession& session, QStringList& lines)
{
    // The reply is received and parsed in full before a field is touched, so a failure here leaves
    // the fields with their previous values.
    const TECREFTSettings settings = OrvaAPI::ParseECREFTSettings(
        session.SendAndReceive(OrvaAPI::ECREFTSettingsQuery, true), session.InputCodePage());
    TCPPort->setText(settings.TCPPort);
    MACAddress->setText(settings.MACAddress);
    ServerAddress->setText(settings.ServerAddress);
    // The combos must be set before the report is composed, because SelectedTextOr takes its texts
    // from them: a speed index of 7 selects "115200", and that text goes into the line. Where
    // nothing is selected, the line shows the fallback.
    SelectIndexOrNone(Mode, settings.ModeIndex);
    SelectIndexOrNone(Speed, settings.SpeedIndex);
    SelectIndexOrNone(FlowControl, settings.FlowControlIndex);
    SelectIndexOrNone(LoggerState, settings.LoggerStateIndex);
    lines << Labelled(TRANSLATABLE("Port TCP: "), settings.TCPPort)
          << Labelled(TRANSLATABLE("Adres MAC: "), settings.MACAddress)
          << Labelled(TRANSLATABLE("Sposób łączenia po TCP/IP: "), SelectedTextOr(Mode, TRANSLATABLE("Nieokreślony")))
          << Labelled(TRANSLATABLE("Adres serwera ECR-EFT: "), settings.ServerAddress)
          << Labelled(TRANSLATABLE("Prędkość transmisji RS232 dla ECR-EFT: "),
                 SelectedTextOr(Speed, TRANSLATABLE("Nieokreślona")))
          << Labelled(TRANSLATABLE("Kontrola przepływu RS232 dla ECR-EFT: "),
                 SelectedTextOr(FlowControl, TRANSLATABLE("Nieokreślona")))
          << Labelled(
                 TRANSLATABLE("Monitor transmisji: "), SelectedTextOr(LoggerState, TRANSLATABLE("Stan nieokreślony")));
}

void TECREFTSettingsView::ArrangeControls()
{
    // The buttons come first because the memo at the end is stretched down to the top of
    // ButtonSend.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ActionType }, { ActionLabel });
    LayOutRow(70, { TCPPort, MACAddress }, { TCPPortLabel, MACAddressLabel });
    LayOutRow(116, { Mode, ServerAddress }, { ModeLabel, ServerAddressLabel });
    // qMax keeps the width from going negative when the view is narrower than its margins.
    RS232GroupBox->setGeometry(Margin, GroupTop, qMax(0, width() - Margin - GroupGap), GroupHeight);
    // Two equal columns with three gaps: a contents width of 324 gives (324 - 24) / 2 = 150, so
    // the columns start at 8 and 166 and the right one ends at 316, 8 before the edge.
    const int half = qMax(0, (RS232GroupBox->contentsRect().width() - 3 * GroupGap) / 2);
    // These positions are relative to the group box, the parent of the four controls, not to the
    // view.
    SpeedLabel->setGeometry(GroupGap, 20, half, SpeedLabel->height());
    Speed->setGeometry(GroupGap, 37, half, Speed->height());
    FlowControlLabel->setGeometry(2 * GroupGap + half, 20, half, FlowControlLabel->height());
    FlowControl->setGeometry(2 * GroupGap + half, 37, half, FlowControl->height());
    LayOutRow(GroupTop + GroupHeight + 8, { LoggerState }, { LoggerStateLabel });
    DataReadLabel->setGeometry(Margin, 286, qMax(0, width() - 2 * Margin), DataReadLabel->height());
    // The memo starts 17 pixels below its label's top, the same step as from 20 to 37 in the
    // group, and takes the remaining height above the buttons.
    StretchDownTo(DataRead, 303, ButtonSend->y());
}
