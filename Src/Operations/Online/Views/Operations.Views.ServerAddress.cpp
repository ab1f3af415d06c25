/*
 * Writes a server's address to the printer and reads it back for the kinds that allow it. The
 * chosen combo index is itself the kind number passed to the command and the query, so the items'
 * order is part of the protocol. UpdateButtons alone decides which buttons work, from the kind and
 * the stored FActionsEnabled flag, and has to run after either changes.
 */
#include "Operations.Views.ServerAddress.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Online = Protocol::Commands::Online;
using App::ExceptionGuard::Slot;

namespace {

// The kinds below this one can be read back.
constexpr int ReadableKinds = 2;

} // namespace

TServerAddressView::TServerAddressView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie i odczyt adresów serwerów")))
    , KindLabel(AddLabel(QStringLiteral("KindLabel"), QStringLiteral(TRANSLATABLE("Rodzaj serwera"))))
    , Kind(AddCombo(QStringLiteral("Kind"),
          { QStringLiteral(TRANSLATABLE("Serwer Centrum Przetwarzania Danych")),
              QStringLiteral(TRANSLATABLE("Serwer Azure API")), QStringLiteral(TRANSLATABLE("Serwer czasu (1)")),
              QStringLiteral(TRANSLATABLE("Serwer czasu (2)")),
              QStringLiteral(TRANSLATABLE("Serwer aktualizacji programu pracy kasy")) },
          0))
    , AddressLabel(AddLabel(QStringLiteral("AddressLabel"), QStringLiteral(TRANSLATABLE("Adres serwera"))))
    , Address(AddEdit(QStringLiteral("Address"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    connect(Kind, &QComboBox::activated, this, Slot([this] { KindChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    UpdateButtons();
    ArrangeControls();
}

void TServerAddressView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Loading can change the kind without the activated signal, so the buttons are brought in line
    // here.
    UpdateButtons();
}

void TServerAddressView::SetActionsEnabled(bool enabled)
{
    // The flag is stored because a later change of kind must work out the Read button's state
    // again.
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TServerAddressView::UpdateButtons()
{
    ButtonSend->setEnabled(FActionsEnabled);
    // Kinds 0 and 1 can be read; for 2 to 4, the time and update servers, sending is the sole
    // action.
    ButtonRead->setEnabled(FActionsEnabled && Kind->currentIndex() < ReadableKinds);
}

void TServerAddressView::KindChange()
{
    UpdateButtons();
}

void TServerAddressView::ButtonSendClick()
{
    const int kind = Kind->currentIndex();
    // Kind and address are taken from the controls before the busy run starts; the address loses
    // its surrounding blanks.
    const QString address = Protocol::Commands::Fields::Trim(Address->text());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Online::BuildServerAddressCommand(kind, address, session.OutputCodePage()));
    });
}

void TServerAddressView::ButtonReadClick()
{
    const int kind = Kind->currentIndex();
    QString address;
    // Outside the combo's range, so the selection stays as it is unless the parser reports a kind.
    int answeredKind = -1;
    // When the run reports failure, the address and the kind on screen stay unchanged.
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            address
                = Online::ParseServerAddress(session.SendAndReceive(Online::BuildServerAddressQuery(kind), true, false),
                    session.InputCodePage(), answeredKind);
        }))
        return;
    // The answer's kind wins over the one asked for, if the combo has it: with five items, 0 to 4
    // are accepted.
    if (answeredKind >= 0 && answeredKind < Kind->count())
        Kind->setCurrentIndex(answeredKind);
    Address->setText(address);
    // Setting the index in code emits no activated signal, so KindChange does not run and the
    // buttons are refreshed here.
    UpdateButtons();
}

void TServerAddressView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { Kind }, { KindLabel });
    LayOutRow(70, { Address }, { AddressLabel });
}
