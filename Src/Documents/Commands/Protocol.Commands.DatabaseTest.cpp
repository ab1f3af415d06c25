#include "Protocol.Commands.DatabaseTest.h"

#include "Protocol.Encoding.h"

namespace Protocol::Commands::DatabaseTest {

using Protocol::Encoding::EncodeForPrinter;

QByteArray BuildDatabaseTestStart()
{
    return QByteArrayLiteral("0#b");
}

QByteArray BuildDatabaseTestItem(const QString& name, const QString& ptu, int codePage)
{
    // The PTU letter is ASCII as typed; it goes through the code page too, so
    // a stray Polish letter cannot turn into another byte.
    return QByteArrayLiteral("1#b") + EncodeForPrinter(name, codePage) + '\r' + EncodeForPrinter(ptu, codePage) + '/';
}

QByteArray BuildDatabaseTestEnd(const QString& cashName, const QString& cashierName, int codePage)
{
    QByteArray command = QByteArrayLiteral("2#b");
    if (!cashName.isEmpty() || !cashierName.isEmpty())
        command += EncodeForPrinter(cashName, codePage) + '\r' + EncodeForPrinter(cashierName, codePage) + '\r';
    return command;
}

} // namespace Protocol::Commands::DatabaseTest
