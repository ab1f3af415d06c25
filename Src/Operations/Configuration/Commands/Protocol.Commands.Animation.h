#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The "@A" family: a stored animation is uploaded in Base64 chunks, shown,
// stopped, checked, listed and deleted by name.
namespace Protocol::Commands::Animation {

// Bytes of the file in one upload chunk (31744 Base64 characters).
constexpr int ChunkSize = 0x5D00;

// The chunk commands in order: "0;1@A" for the first, "1;1@A" for the
// rest, each with the file's size, the chunk's Base64 length, the name, CR,
// the Base64 text and CR. No data give no command.
QList<QByteArray> BuildUploadCommands(const QByteArray& data, const QString& name, int codePage);

QByteArray BuildActivateCommand(const QString& name, int codePage);
QByteArray BuildDeleteCommand(const QString& name, int codePage);
QByteArray BuildReadCRCRequest(const QString& name, int codePage);
// Subcommand 20 without a name: no animation is shown.
QByteArray BuildStopShowingCommand();
QByteArray BuildDeleteAllCommand();
QByteArray BuildReadListRequest();
QByteArray BuildReadActiveNameRequest();

// The text after the first "@A" up to the next "/"; empty without "@A".
QString ParseFirstField(const QByteArray& answer, int codePage);
// The text after the first "@A" up to CR, split at ";", empty items
// dropped; empty without "@A".
QStringList ParseAnimationList(const QByteArray& answer, int codePage);

// False for a name the fields cannot carry: one holding a control
// character would shift them.
bool IsValidName(const QString& name);

} // namespace Protocol::Commands::Animation
