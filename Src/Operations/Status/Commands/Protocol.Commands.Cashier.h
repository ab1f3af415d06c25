#pragma once

#include <QByteArray>
#include <QString>

// Cashier login ("#p") and logout ("#q") at a cash desk of the printer.
// Every text goes out in the printer's code page.
namespace Protocol::Commands::Cashier {

// With a password: "6#p", cashier, CR, cash desk, CR, password, CR (the
// ignored parameter is not used, and an empty password still sends its
// line). Without: the ignored parameter, "#p", cashier, CR, cash desk, CR.
QByteArray BuildLoginCommand(const QString& cashier, const QString& cashDesk, const QString& password,
    bool withPassword, int codePage, const QString& ignoredParameter);

// The ignored parameter, "#q", cashier, CR, cash desk, CR.
QByteArray BuildLogoutCommand(
    const QString& cashier, const QString& cashDesk, int codePage, const QString& ignoredParameter);

} // namespace Protocol::Commands::Cashier
