#include "Protocol.Commands.PrintoutAfterReceipt.h"

#include "Protocol.Encoding.h"

namespace Protocol::Commands::PrintoutAfterReceipt {

QByteArray BuildDefinitionStartCommand(bool deleteDefinition)
{
    return deleteDefinition ? QByteArrayLiteral("4@ws") : QByteArrayLiteral("1@ws");
}

QString EscapeQuotes(const QString& text)
{
    QString escaped = text;
    escaped.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return escaped;
}

QByteArray BuildLineCommand(const QString& attributes, const QString& text, int codePage)
{
    // The attributes are not the printer's text: only their characters are
    // carried in the code page, which leaves ASCII as typed.
    return "2@ws" + Protocol::Encoding::EncodeForPrinter(attributes, codePage) + '\r'
        + Protocol::Encoding::EncodeForPrinter(EscapeQuotes(text), codePage) + '\r';
}

QByteArray BuildDefinitionEndCommand()
{
    return QByteArrayLiteral("3@ws");
}

} // namespace Protocol::Commands::PrintoutAfterReceipt
