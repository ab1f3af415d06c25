#pragma once

#include "Control.DeviceStatus.h"
#include "Control.Values.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class TDeviceSession;

// One call of a control member that asks the device: its name and its
// arguments in order (secrets marked).
struct TZelkCall
{
    QString Name;
    TZelkFields Arguments;
};

// What the device made of a call. LastError 0 is success; otherwise the
// control reports LastError with Message (its own text of LastError when
// empty), and NativeError with NativeMessage when the device gave one;
// NotInProtocol marks the refusal of a member (or of values) no command of
// the printer carries. A non-empty Raise makes the call raise an exception
// with that text instead of returning. OutValues fill the
// call's out-parameters and result objects by name; a missing one takes a
// neutral placeholder. StatusUpdates are raised as OnDeviceStatusUpdate
// events while the call runs.
struct TZelkOutcome
{
    int LastError = 0;
    QString Message;
    int NativeError = 0;
    QString NativeMessage;
    bool NotInProtocol = false;
    QString Raise;
    QVariantMap OutValues;
    QList<IZelkFPDeviceStatus> StatusUpdates;

    bool Succeeded() const { return LastError == 0 && Raise.isEmpty(); }
};

// The device behind the control. The control checks the link and keeps the
// error properties, the log and the events; a device answers the calls.
// The shipped control speaks the printer's protocol on the session
// (Control.ProtocolDevice); the tests' scripted model (tests/demo/Support)
// answers from its script.
class IZelkDevice
{
public:
    virtual ~IZelkDevice() = default;
    // Called only while the session's main link is connected.
    virtual TZelkOutcome Invoke(const TZelkCall& call, TDeviceSession& session) = 0;
    // The control opened the link (again).
    virtual void LinkOpened() { }
    // The control's UseSUBInRefresh: status reads raise OnDeviceStatusUpdate.
    virtual void SetUseSUBInRefresh(bool /*value*/) { }
};
