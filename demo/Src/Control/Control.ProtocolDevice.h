#pragma once

#include "Control.Device.h"

#include <QList>
#include <QString>

#include <memory>

// Whether the printer's protocol serves a member of the control.
enum class TProtocolMemberState
{
    // Sent with the command unit and read with the answer parser named.
    Served,
    // No command of the printer does what the member asks.
    NoCommand
};

// One row of the member table: the member, the command unit that builds
// what it sends and the parser that reads the answer ("" when it reads
// none).
struct TProtocolMemberInfo
{
    const char* Member;
    TProtocolMemberState State;
    const char* Unit;
    const char* Parser;
};

// The device of the shipped control: it serves each member with the
// printer's own commands, built by the command units and read by their
// answer parsers, on the control's device session. A refusal of the printer
// is LastError 1 with the printer's error number and text, a link failure
// 2 and a time-out 3. A member the protocol has no command for (or that is
// not served yet) fails with LastError 1 and "Ta funkcja nie jest dostępna
// w protokole drukarki."; so does a member the table does not know.
//
// The session's error-handling mode is set to query results on the first
// call after the link opened, so that every command's result is checked.
class TProtocolZelkDevice : public IZelkDevice
{
public:
    TProtocolZelkDevice();
    ~TProtocolZelkDevice() override;

    TZelkOutcome Invoke(const TZelkCall& call, TDeviceSession& session) override;
    void LinkOpened() override;
    void SetUseSUBInRefresh(bool value) override;

    // The table, in its order.
    static QList<TProtocolMemberInfo> Members();
    // The refusal's text, translated.
    static QString NotAvailableText();

    // A cashier and cash desk as the login commands carry them.
    struct TLogin
    {
        QString Cashier;
        QString CashDesk;
    };
    struct TState;

private:
    std::unique_ptr<TState> F;
};
