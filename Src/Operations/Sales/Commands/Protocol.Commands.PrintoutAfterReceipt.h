#pragma once

#include <QByteArray>
#include <QString>

// The printout the printer prints after every receipt: "1@ws" begins a
// definition, "2@ws" adds a line, "3@ws" ends it; "4@ws" deletes it.
namespace Protocol::Commands::PrintoutAfterReceipt {

QByteArray BuildDefinitionStartCommand(bool deleteDefinition);

// "2@ws" attributes CR text CR. Each double quote of the text reaches the
// printer with exactly one backslash before it, typed or not.
QByteArray BuildLineCommand(const QString& attributes, const QString& text, int codePage);

QByteArray BuildDefinitionEndCommand();

// The text with "\"" reduced to a lone quote, then every quote as "\"".
QString EscapeQuotes(const QString& text);

} // namespace Protocol::Commands::PrintoutAfterReceipt
