#pragma once

#include <QByteArray>
#include <QString>

// The printer's lock mode with its main and information texts ("!l").
namespace Protocol::Commands::LockMode {

// action "!l" main text CR info text CR; in each text a CR LF pair becomes
// LF, a lone CR or LF stays.
QByteArray BuildLockModeCommand(int action, const QString& mainText, const QString& infoText, int codePage);

} // namespace Protocol::Commands::LockMode
