#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The server addresses and USB settings of the scripted printer, kept as a
// printer keeps them once it accepts the command:
//
//     TOnlineSettingsStore store;
//     Model.AddStore(store.Store());
//
// - "@SERW<address>" CR "<kind>/" sets a server's address; "?SERW<kind>/"
//   answers "?SERW<kind>/<address>" CR.
// - "0@usb" sets the USB configuration (modem PID, Ex PID, modem VID, Ex
//   VID each ended by CR, then types, interfaces and protocols each ended
//   by "/"), "1@usb" removes it; "?usb" answers the modem's PID and VID, the
//   Ex device's PID and VID each ended by CR, the two types each ended by
//   "/", then interfaces and protocols each ended by CR.
//
// Answers carry check digits. Texts are kept as the device bytes that came.
// Thread-safe; the store may go before the model.
class TOnlineSettingsStore
{
public:
    // The USB configuration in the answer's field order.
    struct TUSB
    {
        QByteArray ModemPID, ModemVID, ExPID, ExVID;
        QByteArray ModemType = "0", ExType = "0";
        QByteArray ModemInterface, ExInterface, ModemProtocol, ExProtocol;
    };

    TOnlineSettingsStore();
    ~TOnlineSettingsStore();

    TPrinterModel::TStore Store();

    // Kinds as on the wire (1 to 5).
    QByteArray ServerAddress(int kind) const;
    void SetServerAddress(int kind, const QByteArray& address);
    TUSB USB() const;
    void SetUSB(const TUSB& usb);

private:
    struct TState;
    std::shared_ptr<TState> F;
};
