/*
 * Builds a two-page form for a printer's network address and network services, keeps its contents
 * between uses and sends the showing page as one command. The constructor fills one page after the
 * other, because the Add calls use the parent that was set before them. The chosen service type
 * decides which connection fields can be edited, and NetworkServiceTypeChange has to run again
 * whenever code, not the user, changes that choice. A click on the button reads the fields, builds
 * the command and passes it to the device session; nothing comes back from the printer into the
 * form.
 */
#include "Operations.Views.NetworkSettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Frame.IPAddress.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.NetworkSettings.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using App::ExceptionGuard::Slot;

namespace {

// The four addresses are stored under these keys in the view's section. SaveState and LoadState
// must agree on them, and after a rename an address saved earlier is no longer found.
const QString IPKey = QStringLiteral("IP");
const QString MaskKey = QStringLiteral("Maska");
const QString GateKey = QStringLiteral("Brama");
const QString HostIPKey = QStringLiteral("HostIP");

// Distance from the top of an address label to the top of the frame below it.
constexpr int LabelToFrame = 18;
constexpr int FrameHeight = 24;

// The frame becomes a child of the given page, which deletes it. It gets a size here but no
// position; ArrangeControls places it.
TIPAddressFrame* AddAddress(QWidget* parent, const QString& name)
{
    auto* frame = new TIPAddressFrame(parent);
    frame->setObjectName(name);
    frame->resize(180, FrameHeight);
    return frame;
}

} // namespace

TNetworkSettingsView::TNetworkSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia sieci")))
    , PageControl(new QTabWidget(this))
    , AddressTabSheet(new QWidget)
    , ServicesTabSheet(new QWidget)
{
    resize(DesignWidth, 360);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    AddressTabSheet->setObjectName(QStringLiteral("AddressTabSheet"));
    ServicesTabSheet->setObjectName(QStringLiteral("ServicesTabSheet"));
    // The pages were created without a parent. addTab hands them to the tab widget, which owns
    // them from then on.
    PageControl->addTab(AddressTabSheet, Translate(QStringLiteral(TRANSLATABLE("Ustawienia sieciowe"))));
    PageControl->addTab(ServicesTabSheet, Translate(QStringLiteral(TRANSLATABLE("Ustawienia usług sieciowych"))));

    // Has to come before the first control of this page, since AddLabel takes no parent of its
    // own. The address frames get the page as an argument instead.
    SetControlParent(AddressTabSheet);
    IPAddressLabel = AddLabel(QStringLiteral("IPAddressLabel"), QStringLiteral(TRANSLATABLE("Adres IP drukarki")));
    FIP = AddAddress(AddressTabSheet, QStringLiteral("IPFrame"));
    NetworkMaskLabel
        = AddLabel(QStringLiteral("NetworkMaskLabel"), QStringLiteral(TRANSLATABLE("Maska podsieci drukarki")));
    FMask = AddAddress(AddressTabSheet, QStringLiteral("MaskFrame"));
    NetworkGateLabel
        = AddLabel(QStringLiteral("NetworkGateLabel"), QStringLiteral(TRANSLATABLE("Brama domyślna drukarki")));
    FGate = AddAddress(AddressTabSheet, QStringLiteral("GateFrame"));

    SetControlParent(ServicesTabSheet);
    NetworkServiceTypeLabel
        = AddLabel(QStringLiteral("NetworkServiceTypeLabel"), QStringLiteral(TRANSLATABLE("Typ usługi")));
    // The order of the items matters: the index goes to the command builder as it is, and index 0
    // is the one NetworkServiceTypeChange treats as the printer listening.
    NetworkServiceType = AddCombo(QStringLiteral("NetworkServiceType"),
        { QStringLiteral(TRANSLATABLE("Połączenie drukarka <-> program sprzedaży")),
            QStringLiteral(TRANSLATABLE("Połączenie drukarka <-> monitor wydruku")),
            QStringLiteral(TRANSLATABLE("Połączenie drukarka <-> archiwizer kopii wydruku")) },
        0);
    NetworkServiceActive
        = AddCheck(QStringLiteral("NetworkServiceActive"), QStringLiteral(TRANSLATABLE("Usługa jest aktywna")));
    RS232IfDisconnected = AddCheck(QStringLiteral("RS232IfDisconnected"),
        QStringLiteral(TRANSLATABLE("Komunikacja po RS232 gdy brak połączenia sieciowego")));
    ServerPortLabel = AddLabel(
        QStringLiteral("ServerPortLabel"), QStringLiteral(TRANSLATABLE("Numer portu, na którym nasłuchuje drukarka")));
    ServerPort = AddEdit(QStringLiteral("ServerPort"), QString());
    HostIPAddressLabel = AddLabel(
        QStringLiteral("HostIPAddressLabel"), QStringLiteral(TRANSLATABLE("Adres IP, z którym łączy się drukarka")));
    FHostIP = AddAddress(ServicesTabSheet, QStringLiteral("HostIPFrame"));
    HostPortLabel
        = AddLabel(QStringLiteral("HostPortLabel"), QStringLiteral(TRANSLATABLE("Port, z którym łączy się drukarka")));
    HostPort = AddEdit(QStringLiteral("HostPort"), QString());
    NetworkProtocolLabel
        = AddLabel(QStringLiteral("NetworkProtocolLabel"), QStringLiteral(TRANSLATABLE("Protokół komunikacyjny")));
    NetworkProtocol
        = AddCombo(QStringLiteral("NetworkProtocol"), { QStringLiteral("TCP/IP"), QStringLiteral("UDP") }, 0);

    // Ends the filling of the pages, so that the send button stands on the view below them and is
    // there whichever page shows.
    SetControlParent(nullptr);
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    // Qt emits activated for the user's choice but not when code sets the index. That is why the
    // handler is also called directly, below and in AfterLoadState.
    connect(NetworkServiceType, &QComboBox::activated, this, Slot([this] { NetworkServiceTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    NetworkServiceTypeChange();
}

// Index 0 enables the RS232 option and the listening port; 1 and 2 enable the host address and
// port instead. Disabling does not clear a field, so switching the type back and forth loses
// nothing.
void TNetworkSettingsView::NetworkServiceTypeChange()
{
    // A printer that listens (type 0) or one that connects out.
    const bool listens = NetworkServiceType->currentIndex() == 0;
    // The element type is spelled out because the controls are of different classes, from which
    // the list's type could not be deduced.
    for (QWidget* control : std::initializer_list<QWidget*> { RS232IfDisconnected, ServerPortLabel, ServerPort })
        control->setEnabled(listens);
    for (QWidget* control : std::initializer_list<QWidget*> { HostIPAddressLabel, HostPortLabel, HostPort })
        control->setEnabled(!listens);
    FHostIP->SetOctetsEnabled(!listens);
}

void TNetworkSettingsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// The base stores its own part first; the addresses held by the frames are then added to the same
// section.
void TNetworkSettingsView::SaveState()
{
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    store.WriteString(StateSection(), IPKey, FIP->Address());
    store.WriteString(StateSection(), MaskKey, FMask->Address());
    store.WriteString(StateSection(), GateKey, FGate->Address());
    store.WriteString(StateSection(), HostIPKey, FHostIP->Address());
}

// Reads back in the order SaveState wrote. An address with no stored value is set from an empty
// string, so what the frame showed before is not kept as a default.
void TNetworkSettingsView::LoadState()
{
    TDedicatedViewBase::LoadState();
    const TViewStateStore& store = StateStore();
    FIP->SetAddress(store.ReadString(StateSection(), IPKey, QString()));
    FMask->SetAddress(store.ReadString(StateSection(), MaskKey, QString()));
    FGate->SetAddress(store.ReadString(StateSection(), GateKey, QString()));
    FHostIP->SetAddress(store.ReadString(StateSection(), HostIPKey, QString()));
}

// The loaded service type was set by code, so the fields may still be enabled for the earlier type
// until this runs.
void TNetworkSettingsView::AfterLoadState()
{
    NetworkServiceTypeChange();
}

void TNetworkSettingsView::ButtonSendClick()
{
    namespace Network = Protocol::Commands::NetworkSettings;
    // Only the showing page's settings go; disabled fields still count.
    const QByteArray command = PageControl->currentWidget() == AddressTabSheet
        ? Network::BuildAddressCommand(FIP->Address(), FMask->Address(), FGate->Address())
        : Network::BuildServiceCommand(NetworkServiceType->currentIndex(), NetworkServiceActive->isChecked(),
            RS232IfDisconnected->isChecked(), ServerPort->text(), FHostIP->Address(), HostPort->text(),
            NetworkProtocol->currentIndex());
    // The command is complete before the session is asked for, so a failure while building it
    // sends nothing.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TNetworkSettingsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The button is placed first because the height is taken from its position. With the button at
    // 320 the pages get 320 - 8 - 24 = 288, so they run from 24 to 312 and leave a gap of 8. qMax
    // stops the sizes from turning negative in a very small window.
    PageControl->setGeometry(Margin, 24, qMax(0, width() - 2 * Margin), qMax(0, ButtonSend->y() - 8 - 24));
    const int inner = qMax(0, AddressTabSheet->width() - 2 * Margin);
    int top = Margin;
    for (const auto& [label, frame] : { std::pair<QLabel*, TIPAddressFrame*> { IPAddressLabel, FIP },
             { NetworkMaskLabel, FMask }, { NetworkGateLabel, FGate } }) {
        label->setGeometry(Margin, top, inner, label->height());
        frame->setGeometry(Margin, top + LabelToFrame, 180, FrameHeight);
        frame->LayoutAcross(180);
        // One address takes 18 + 24 + 8 = 50, so the labels stand at Margin, Margin + 50 and
        // Margin + 100.
        top += LabelToFrame + FrameHeight + 8;
    }
    const int wide = qMax(0, ServicesTabSheet->width() - 2 * Margin);
    // This page uses fixed tops, with the edits and combos 17 below their labels. A control put in
    // between means moving the tops of the later ones by hand.
    NetworkServiceTypeLabel->setGeometry(Margin, Margin, wide, NetworkServiceTypeLabel->height());
    NetworkServiceType->setGeometry(Margin, Margin + 17, wide, NetworkServiceType->height());
    NetworkServiceActive->setGeometry(Margin, 52, wide, 17);
    RS232IfDisconnected->setGeometry(Margin, 72, wide, 17);
    ServerPortLabel->setGeometry(Margin, 94, wide, ServerPortLabel->height());
    ServerPort->setGeometry(Margin, 94 + 17, 100, ServerPort->height());
    HostIPAddressLabel->setGeometry(Margin, 138, wide, HostIPAddressLabel->height());
    FHostIP->setGeometry(Margin, 138 + LabelToFrame, 180, FrameHeight);
    FHostIP->LayoutAcross(180);
    // The protocol stands right of the port's label, however long it reads.
    const int protocolShift = qMax(120, HostPortLabel->sizeHint().width() + 12);
    // A label that needs 90 gives a shift of max(120, 102) = 120, and one that needs 150 gives
    // 162. Taking the 12 off again leaves the gap between the two columns.
    HostPortLabel->setGeometry(Margin, 184, protocolShift - 12, HostPortLabel->height());
    HostPort->setGeometry(Margin, 184 + 17, 100, HostPort->height());
    NetworkProtocolLabel->setGeometry(
        Margin + protocolShift, 184, qMax(0, wide - protocolShift), NetworkProtocolLabel->height());
    NetworkProtocol->setGeometry(Margin + protocolShift, 184 + 17, 120, NetworkProtocol->height());
}
