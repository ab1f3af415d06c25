#pragma once

#include "Common.Conversions.h"

#include <array>
#include <QByteArray>
#include <QString>

// A prepared change of the VAT rates that the printer applies by itself.
struct TPreparePTUChangeParams
{
    int ProtocolIdx = 0; // 0 "ORVANTA", 1 "ORVANTA zgodny"
    int ActionIdx = 0; // 0 switch off, 1 switch on
    TDateTime DateTime = 0; // when the printer applies the rates
    int ConfirmationIdx = 1; // 0 keyboard confirmation, 1 fully automatic
    std::array<QString, 7> Rates; // A to G as typed
    QString CashName;
    QString CashierName;
};

// The printer's answer about its prepared change.
struct TPreparePTUChangeState
{
    bool IsSet = false;
    TDateTime DateTime = 0; // only when DateValid
    bool DateValid = false;
    int ConfirmationIdx = 0; // -1 when the field is not a number
    std::array<QString, 7> Rates; // as the view shows them
};

namespace Protocol::Commands::PreparePTUChange {

// One blank, "Z" or "ZW" (any case, trimmed) give the exempt code, an empty
// or blank text the inactive code, anything else the trimmed text in the
// case typed; "," becomes ".". Nothing is validated.
QString EncodePreparedRate(const QString& rate, const QString& exemptCode, const QString& inactiveCode);

// "98.99"/"99.99" for index 0, "100"/"101" for any other.
QString ExemptCode(int protocolIdx);
QString InactiveCode(int protocolIdx);

// Switching on: "<action>;<yy-2000>;<m>;<d>;<h>;<n>;<s>;<confirmation>$P" and
// the seven rates each ended by "/"; off: "0$P". The cash names follow in
// both cases.
QByteArray BuildPreparePTUChangeCommand(const TPreparePTUChangeParams& params, int codePage);

QByteArray BuildPreparePTUChangeReadRequest();

// "100" reads as "ZW", "101" as empty, anything else trimmed.
QString DecodePreparedRate(const QString& text);

// False, state not set, when the answer gives no year; "$R0" anywhere means
// no change is prepared. Never raises.
bool ParsePreparePTUChangeState(const QString& answer, TPreparePTUChangeState& state);

} // namespace Protocol::Commands::PreparePTUChange
