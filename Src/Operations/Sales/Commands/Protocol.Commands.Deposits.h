#pragma once

#include <QByteArray>
#include <QString>

namespace Protocol::Commands::Deposits {

// A deposit taken or returned: "6" taken, "7" its cancellation, "10"
// returned, "11" its cancellation, then "$d". An amount below zero is a
// cancellation and loses its first "-"; the number line is there when the
// number or the quantity is given, the quantity line when the quantity is.
QByteArray BuildDepositCommand(
    bool returned, const QString& amount, const QString& number, const QString& quantity, int codePage);

} // namespace Protocol::Commands::Deposits
