#pragma once

#include <QByteArray>
#include <QString>

namespace Protocol::Commands::Transaction {

// Cancels the open transaction: "0[;<end type>|;0][;1]$e", the cash/cashier
// trailer, and the system number line when useSystemNumber.
QByteArray BuildCancelTransactionCommand(bool useEndType, int endType, bool useSystemNumber,
    const QString& systemNumber, const QString& cashName, const QString& cashierName, int codePage);

} // namespace Protocol::Commands::Transaction
