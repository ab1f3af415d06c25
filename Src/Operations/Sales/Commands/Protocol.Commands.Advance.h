#pragma once

#include <QByteArray>
#include <QString>

namespace Protocol::Commands::Advance {

// The actions, as sent before "@z".
constexpr int ActionAdvance = 0; // "Zaliczka"
constexpr int ActionSettlement = 1; // "Rozliczenie zaliczki"
constexpr int ActionCancelAdvance = 2; // "STORNO zaliczki"
constexpr int ActionCancelSettlement = 3; // "STORNO rozliczenia zaliczki"

// "<action>@z<description>CR<tax rate>CR<amount>/<extra charge>/".
QByteArray BuildAdvanceCommand(int action, const QString& description, const QString& taxRate, const QString& amount,
    const QString& extraCharge, int codePage);

} // namespace Protocol::Commands::Advance
