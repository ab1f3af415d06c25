/*
 * Builds the cancel command by appending the optional parameters, the command code, the names and
 * the system number in that fixed order.
 */
#include "Protocol.Commands.Transaction.h"

#include "Protocol.Commands.Reports.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::Transaction {

QByteArray BuildCancelTransactionCommand(bool useEndType, int endType, bool useSystemNumber,
    const QString& systemNumber, const QString& cashName, const QString& cashierName, int codePage)
{
    QByteArray command = "0";
    // The end type's place is filled with 0 when only the system number is used, giving "0;0;1$e";
    // end type 2 alone gives "0;2$e".
    if (useEndType)
        command += ';' + QByteArray::number(endType);
    else if (useSystemNumber)
        command += ";0";
    command += useSystemNumber ? ";1$e" : "$e";
    command += Reports::BuildCashCashierLines(cashName, cashierName, codePage);
    if (useSystemNumber)
        command += Protocol::Encoding::EncodeForPrinter(systemNumber, codePage) + '\r';
    return command;
}

} // namespace Protocol::Commands::Transaction
