/*
 * Programs or reads the printer's API service, with one combo box choosing among four actions. The
 * chosen action decides which controls are enabled and, together with the flag set from outside,
 * which of the two buttons works. Sending builds a command from the current controls; reading
 * parses the reply, puts the values into the same controls and lists them in the memo. Because a
 * read fills the fields that a send uses, settings can be read, changed and written back. The
 * enabling has to be worked out again whenever the action changes, also when a saved state is
 * restored.
 */
#include "Operations.Views.OrvaAPISettings.h"

#include "App.ExceptionGuard.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.DeviceAPIControls.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.OrvaAPI.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace OrvaAPI = Protocol::Commands::OrvaAPI;
using namespace Operations::Views::DeviceAPIControls;
using App::ExceptionGuard::Slot;

namespace {

// The text of an item equals its index, "0" at 0 up to "9" at 9. Sending and querying rely on this
// when they pass the index as the server's number, and a read relies on it when it looks up the
// number by its text.
QStringList ServerSlotItems()
{
    QStringList items;
    for (int slot = 0; slot <= 9; ++slot)
        items << QString::number(slot);
    return items;
}

} // namespace

// The action texts must stay in the order of the constants ProgramGeneral to ReadServer, 0 to 3,
// because the code compares the combo's index with them. The service, protocol and monitor combos
// also hand over their index, so reordering their items would change what is sent and how a reply
// is shown.
TOrvaAPISettingsView::TOrvaAPISettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie i odczyt ustawień OrvaAPI")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Zaprogramuj ustawienia ogólne")),
              QStringLiteral(TRANSLATABLE("Zaprogramuj ustawienia wybranego serwera")),
              QStringLiteral(TRANSLATABLE("Odczytaj ustawienia ogólne")),
              QStringLiteral(TRANSLATABLE("Odczytaj ustawienia wybranego serwera")) },
          ProgramGeneral))
    , ServiceStateLabel(AddLabel(QStringLiteral("ServiceStateLabel"), QStringLiteral(TRANSLATABLE("Usługa OrvaAPI"))))
    , ServiceState(AddCombo(QStringLiteral("ServiceState"),
          { QStringLiteral(TRANSLATABLE("Wyłączona")), QStringLiteral(TRANSLATABLE("Włączona")) }, 1))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Protokół"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"), { QStringLiteral("HTTP"), QStringLiteral("HTTPS") }, 0))
    , LoggerStateLabel(AddLabel(QStringLiteral("LoggerStateLabel"), QStringLiteral(TRANSLATABLE("Monitor transmisji"))))
    , LoggerState(AddCombo(QStringLiteral("LoggerState"),
          { QStringLiteral(TRANSLATABLE("Wyłączony")), QStringLiteral(TRANSLATABLE("Włączony")) }, 0))
    , ServerIDLabel(AddLabel(QStringLiteral("ServerIDLabel"), QStringLiteral(TRANSLATABLE("Identyfikator serwera"))))
    , ServerID(AddCombo(QStringLiteral("ServerID"), ServerSlotItems(), 0))
    , ServerPortLabel(AddLabel(QStringLiteral("ServerPortLabel"), QStringLiteral(TRANSLATABLE("Port serwera"))))
    , ServerPort(AddEdit(QStringLiteral("ServerPort"), QString()))
    , MACFilterLabel(AddLabel(QStringLiteral("MACFilterLabel"), QStringLiteral(TRANSLATABLE("Filtr MAC"))))
    , MACFilter(AddEdit(QStringLiteral("MACFilter"), QStringLiteral("00:00:00:00:00:00")))
    , DataReadLabel(AddLabel(QStringLiteral("DataReadLabel"), QStringLiteral(TRANSLATABLE("Odczytane informacje"))))
    , DataRead(AddMemo(QStringLiteral("DataRead")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    // Comes before ArrangeControls, which works out positions and widths from the view's current
    // size.
    resize(DesignWidth, 360);
    DataRead->setReadOnly(true);
    DataRead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataRead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The activated signal comes from a user's choice only and not from setCurrentIndex. Code that
    // sets the action must therefore call ActionTypeChange itself, as the constructor and
    // AfterLoadState do.
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ActionTypeChange();
    ArrangeControls();
}

void TOrvaAPISettingsView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // The restored action may differ from the one the controls were last enabled for, and
    // restoring it does not raise activated.
    ActionTypeChange();
}

void TOrvaAPISettingsView::SetActionsEnabled(bool enabled)
{
    // Remembered because a later change of action recalculates the buttons and must not enable one
    // while actions are switched off.
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TOrvaAPISettingsView::ActionTypeChange()
{
    const int action = ActionType->currentIndex();
    // The groups overlap in the server number alone, which both programming and reading a server
    // need. With action 3 the number and the memo are enabled, while port, MAC filter and the
    // general settings are not. With no action selected the index is -1 and all groups are
    // disabled.
    EnableAll({ ServiceState, ServiceStateLabel, Protocol, ProtocolLabel, LoggerState, LoggerStateLabel },
        action == ProgramGeneral);
    EnableAll({ ServerID, ServerIDLabel }, action == ProgramServer || action == ReadServer);
    EnableAll({ ServerPort, ServerPortLabel, MACFilter, MACFilterLabel }, action == ProgramServer);
    EnableAll({ DataRead, DataReadLabel }, action == ReadGeneral || action == ReadServer);
    UpdateButtons();
}

void TOrvaAPISettingsView::UpdateButtons()
{
    const int action = ActionType->currentIndex();
    // At most one button is enabled, since no action belongs to both. With action 2 ButtonRead
    // works and ButtonSend does not; once FActionsEnabled is false, neither does.
    ButtonSend->setEnabled(FActionsEnabled && (action == ProgramGeneral || action == ProgramServer));
    ButtonRead->setEnabled(FActionsEnabled && (action == ReadGeneral || action == ReadServer));
}

void TOrvaAPISettingsView::ButtonSendClick()
{
    // Taken before the busy run, so the branch below follows the action chosen at the click.
    const int action = ActionType->currentIndex();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // With the combos as first set up this passes 1, 0 and 0: service on, HTTP, monitor off. A
        // reading action matches neither branch and sends nothing.
        if (action == ProgramGeneral)
            session.ExecuteChecked(OrvaAPI::BuildGeneralSettingsCommand(
                ServiceState->currentIndex(), Protocol->currentIndex(), LoggerState->currentIndex()));
        else if (action == ProgramServer)
            session.ExecuteChecked(OrvaAPI::BuildServerSettingsCommand(ServerID->currentIndex(),
                ServerPort->text().trimmed(), MACFilter->text().trimmed(), session.OutputCodePage()));
    });
}

void TOrvaAPISettingsView::ButtonReadClick()
{
    const int action = ActionType->currentIndex();
    // Kept outside the try block so that the catch branch can still reach it.
    QStringList lines;
    try {
        Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            if (action == ReadGeneral)
                ReadGeneralSettings(session, lines);
            else if (action == ReadServer)
                ReadServerSettings(session, lines);
        });
    } catch (...) {
        // Both read methods add their lines only after the reply has been parsed, so after a
        // failed exchange this clears the old text and outdated values do not look like the
        // result. The exception is then passed on unchanged for the slot wrapper.
        Operations::Views::State::SetMemoLines(DataRead, lines);
        throw;
    }
    Operations::Views::State::SetMemoLines(DataRead, lines);
}

void TOrvaAPISettingsView::ReadGeneralSettings(TDeviceSession& session, QStringList& lines)
{
    // Exchange and parsing are finished before a control is touched, so if either throws, the
    // combos keep their earlier choice.
    const TOrvaAPIGeneralSettings settings = OrvaAPI::ParseGeneralSettings(
        session.SendAndReceive(OrvaAPI::GeneralSettingsQuery, true), session.InputCodePage());
    // The combos are set first because the lines below take their texts from them. An index of 1
    // for the monitor selects "Włączony", and that text goes into the memo; when nothing is
    // selected, the fallback text given to SelectedTextOr takes its place.
    SelectIndexOrNone(ServiceState, settings.ServiceStateIndex);
    SelectIndexOrNone(Protocol, settings.ProtocolIndex);
    SelectIndexOrNone(LoggerState, settings.LoggerStateIndex);
    lines << Labelled(TRANSLATABLE("Usługa OrvaAPI: "), SelectedTextOr(ServiceState, TRANSLATABLE("Stan nieokreślony")))
          << Labelled(TRANSLATABLE("Protokół: "), SelectedTextOr(Protocol, TRANSLATABLE("Nieokreślony")))
          << Labelled(
                 TRANSLATABLE("Monitor transmisji: "), SelectedTextOr(LoggerState, TRANSLATABLE("Stan nieokreślony")))
          << Labelled(TRANSLATABLE("Ilość aktywnych serwerów OrvaApi: "), settings.ServerCount)
          << Common::Format(Translate("Czas ważności tokena autoryzacyjnego: %s min"), settings.TokenExpirationTime)
          << Labelled(
                 TRANSLATABLE("Maksymalna ilość pobrań tokena w określonym czasie: "), settings.TokenRequestCountMax)
          << Common::Format(
                 Translate("Czas służący do sprawdzania liczby pobrań tokena: %s s"), settings.TokenRequestInterval);
}

void TOrvaAPISettingsView::ReadServerSettings(TDeviceSession& session, QStringList& lines)
{
    const TOrvaAPIServerSettings settings = OrvaAPI::ParseServerSettings(
        session.SendAndReceive(OrvaAPI::BuildServerSettingsQuery(ServerID->currentIndex()), true),
        session.InputCodePage());
    // The number in the reply replaces the one asked for. It must match an item's text in full:
    // "5" selects item 5, but "05" is not found, findText gives -1 and the combo is left without a
    // selection. The memo shows the number as received either way.
    ServerID->setCurrentIndex(ServerID->findText(settings.ServerID, Qt::MatchExactly));
    // Port and filter are filled although they are disabled during a read; after a change to
    // ProgramServer they are ready to be edited and sent.
    ServerPort->setText(settings.ServerPort);
    MACFilter->setText(settings.MACFilter);
    lines << Labelled(TRANSLATABLE("Identyfikator serwera: "), settings.ServerID)
          << Labelled(TRANSLATABLE("Port serwera: "), settings.ServerPort)
          << Labelled(TRANSLATABLE("Filtr MAC: "), settings.MACFilter);
}

void TOrvaAPISettingsView::ArrangeControls()
{
    // The buttons are placed first because the memo at the end stretches down to ButtonSend's
    // position.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ActionType }, { ActionLabel });
    LayOutRow(70, { ServiceState, Protocol, LoggerState }, { ServiceStateLabel, ProtocolLabel, LoggerStateLabel });
    LayOutRow(116, { ServerID, ServerPort, MACFilter }, { ServerIDLabel, ServerPortLabel, MACFilterLabel });
    // The rows start 46 apart at 24, 70 and 116, and this label follows at 162. The memo begins 17
    // below it, at 179, and takes the height that remains, so a taller view enlarges the memo and
    // leaves the rows where they are.
    DataReadLabel->setGeometry(Margin, 162, qMax(0, width() - 2 * Margin), DataReadLabel->height());
    StretchDownTo(DataRead, 179, ButtonSend->y());
}
