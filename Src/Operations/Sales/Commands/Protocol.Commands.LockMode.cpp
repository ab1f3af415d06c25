/*
 * Builds the lock-mode command from an action number and two texts, cleaning up the line breaks of
 * both in the same way.
 */
#include "Protocol.Commands.LockMode.h"

#include "Protocol.Encoding.h"

namespace Protocol::Commands::LockMode {

namespace {

QByteArray Prepared(const QString& text, int codePage)
{
    QString joined = text;
    // CR ends a text in this command, so a Windows line break inside one must lose its CR.
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Protocol::Encoding::EncodeForPrinter(joined, codePage);
}

} // namespace

QByteArray BuildLockModeCommand(int action, const QString& mainText, const QString& infoText, int codePage)
{
    return QByteArray::number(action) + "!l" + Prepared(mainText, codePage) + '\r' + Prepared(infoText, codePage)
        + '\r';
}

} // namespace Protocol::Commands::LockMode
