#pragma once

#include <QByteArray>
#include <QString>

class TRecordedOperation;
class TRecordedOperations;

// The ".opr" writer: the older program generation's record layout, so that
// both generations read the file, with this program's state block added as
// one control entry "_Pelmar3". Every field is Windows-1250.
namespace Operations::Recording::LegacyExport {

// The commands of the operation as they go on the wire, joined: raw and
// status commands as they are, every other kind framed (PC2 framing, with
// or without check digits).
QByteArray WireSequence(const TRecordedOperation& op);

// One record and the whole file as bytes.
QByteArray OprRecord(const TRecordedOperation& op);
QByteArray OprBytes(const TRecordedOperations& list);

// Writes the file whole or not at all; raises EFileWriteError when that
// fails (the old file stays).
void WriteOprFile(const QString& fileName, const TRecordedOperations& list);

} // namespace Operations::Recording::LegacyExport
