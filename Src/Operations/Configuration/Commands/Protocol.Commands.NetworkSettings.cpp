/*
 * Builds the printer's address and service commands from typed texts. The addresses go through
 * FormatIPAddress and the ports through TrimmedNumberOrZero, so text that is not a number becomes
 * zeros instead of an error, and a caller that wants to refuse it has to check beforehand.
 */
#include "Protocol.Commands.NetworkSettings.h"

#include "Protocol.Commands.Fields.h"

#include <QStringList>

namespace Protocol::Commands::NetworkSettings {

namespace {

int TrimmedNumberOrZero(const QString& text)
{
    int value = 0;
    return Fields::TryParseInt(Fields::Trim(text), value) ? value : 0;
}

} // namespace

QString FormatIPAddress(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        const int value = i < parts.size() ? TrimmedNumberOrZero(parts.at(i)) : 0;
        octets << QString::number(qBound(0, value, 255)).rightJustified(3, QLatin1Char('0'));
    }
    return octets.join(QLatin1Char('.'));
}

QByteArray BuildAddressCommand(const QString& ip, const QString& mask, const QString& gateway)
{
    // The closing blanks are as wide as one formatted address, twelve digits and three points.
    return "^n" + FormatIPAddress(ip).toLatin1() + '\r' + FormatIPAddress(mask).toLatin1() + '\r'
        + FormatIPAddress(gateway).toLatin1() + '\r' + QByteArray(15, ' ') + '\r';
}

QByteArray BuildServiceCommand(int serviceType, bool active, bool rs232IfDisconnected, const QString& serverPort,
    const QString& hostIP, const QString& hostPort, int protocol)
{
    // Both options on give 3.
    const int flags = (active ? 1 : 0) | (rs232IfDisconnected ? 2 : 0);
    return QByteArray::number(serviceType) + ';' + QByteArray::number(flags) + "^U"
        + QByteArray::number(TrimmedNumberOrZero(serverPort)) + '/' + FormatIPAddress(hostIP).toLatin1() + '\r'
        + QByteArray::number(TrimmedNumberOrZero(hostPort)) + '/' + QByteArray::number(protocol) + '/';
}

} // namespace Protocol::Commands::NetworkSettings
