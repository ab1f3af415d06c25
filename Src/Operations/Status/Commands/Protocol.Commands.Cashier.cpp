/*
 * Assembles the login and logout packets by joining a head and CR-ended lines into one string,
 * which is then encoded as a whole for the requested code page.
 */
#include "Protocol.Commands.Cashier.h"

#include "Protocol.Encoding.h"

#include <QStringList>

using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::Cashier {

namespace {

QString Lines(const QStringList& texts)
{
    // Empty texts keep their line and the last text gets a CR too: { "A", "" } gives "A\r\r", so a
    // field's position never shifts.
    QString result;
    for (const QString& text : texts)
        result += text + QLatin1Char('\r');
    return result;
}

} // namespace

QByteArray BuildLoginCommand(const QString& cashier, const QString& cashDesk, const QString& password,
    bool withPassword, int codePage, const QString& ignoredParameter)
{
    if (withPassword)
        return EncodeForPrinter(QLatin1String("6#p") + Lines({ cashier, cashDesk, password }), codePage);
    return EncodeForPrinter(ignoredParameter + QLatin1String("#p") + Lines({ cashier, cashDesk }), codePage);
}

QByteArray BuildLogoutCommand(
    const QString& cashier, const QString& cashDesk, int codePage, const QString& ignoredParameter)
{
    return EncodeForPrinter(ignoredParameter + QLatin1String("#q") + Lines({ cashier, cashDesk }), codePage);
}

} // namespace Protocol::Commands::Cashier
