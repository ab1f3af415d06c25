#pragma once

#include <QByteArray>
#include <QList>

// The picture printed as the header of printouts: a file stored in the
// printer byte for byte in chunks of 128 bytes, or deleted.
namespace Protocol::Commands::GraphicHeader {

constexpr int ChunkSize = 128;

// Each byte as two upper-case hexadecimal digits.
QByteArray BytesToHex(const QByteArray& data);

// One command per chunk, in file order: "0^f", the alignment (0 centre,
// 1 left, 2 right), "/" the file's length, "/" the end position of the
// chunk, "/" its length, "/" its bytes in hexadecimal and CR. Nothing for
// empty data.
QList<QByteArray> BuildHeaderUploadCommands(int alignment, const QByteArray& data);

QByteArray BuildHeaderDeleteCommand();

} // namespace Protocol::Commands::GraphicHeader
