/*
 * Builds a request about a network interface from two lists and shows the decoded answer as lines.
 * The request type decides whether the interface list matters, so UpdateInterfaceChoice enables or
 * disables that list after a user's choice and after the stored state is loaded. ButtonReadClick
 * hands the exchange to ReadLines of the base class as a function that sends the request and
 * returns the lines.
 */
#include "Operations.Views.NetworkInterfaceState.h"

#include "App.ExceptionGuard.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.NetworkInterfaceState.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Protocol::Commands;

TNetworkInterfaceStateView::TNetworkInterfaceStateView(QWidget* owner)
    : TReadLinesView(owner, QStringLiteral(TRANSLATABLE("Odczyt informacji o interfejsie sieciowym")), 116)
    , RequestTypeLabel(
          AddLabel(QStringLiteral("RequestTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj żądania")), 4, 24))
    , RequestType(AddList(QStringLiteral("RequestType"),
          { QStringLiteral(TRANSLATABLE("Odczyt informacji po zadanym indeksie interfejsu")),
              QStringLiteral(TRANSLATABLE("Odczyt informacji po nazwie interfejsu")),
              QStringLiteral(TRANSLATABLE("Sprawdzenie podłączenia kabla ethernetowego")) },
          QRect(4, 41, 435, 23)))
    , InterfaceTypeLabel(
          AddLabel(QStringLiteral("InterfaceTypeLabel"), QStringLiteral(TRANSLATABLE("Interfejs sieciowy")), 4, 70))
    , InterfaceType(AddList(QStringLiteral("InterfaceType"),
          { QStringLiteral("0 - eth0"), QStringLiteral("1 - wlan0"), QStringLiteral("2 - ppp0") },
          QRect(4, 87, 435, 23)))
{
    // QComboBox emits activated only when the user picks an entry, not when code sets the index,
    // so AfterLoadState has to update the interface list itself.
    connect(RequestType, &QComboBox::activated, this, App::ExceptionGuard::Slot([this] { UpdateInterfaceChoice(); }));
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

// The base class goes first, so that the interface list is enabled according to the restored
// request type.
void TNetworkInterfaceStateView::AfterLoadState()
{
    TReadLinesView::AfterLoadState();
    UpdateInterfaceChoice();
}

void TNetworkInterfaceStateView::UpdateInterfaceChoice()
{
    const bool choice = RequestType->currentIndex() < NetworkInterfaceState::CableCheck;
    InterfaceTypeLabel->setEnabled(choice);
    InterfaceType->setEnabled(choice);
}

// Both the index and the name are passed with every request type, also while the interface list is
// disabled; BuildRequest gets the type along with them. The name is cut at a fixed position, so
// each entry must keep its one-digit number and the three characters of " - " in front.
void TNetworkInterfaceStateView::ButtonReadClick()
{
    const int index = InterfaceType->currentIndex();
    // "1 - wlan0" names "wlan0".
    const QString name = InterfaceType->currentText().mid(4);
    const int requestType = RequestType->currentIndex();
    ReadLines([&](TDeviceSession& session) {
        const QByteArray request
            = NetworkInterfaceState::BuildRequest(requestType, index, name, session.OutputCodePage());
        const QByteArray answer = session.SendAndReceive(request, true);
        // Shown as the printer sent it.
        return NetworkInterfaceState::DecodeAnswer(RequestType->currentIndex(), Common::Windows1250::Decode(answer));
    });
}
