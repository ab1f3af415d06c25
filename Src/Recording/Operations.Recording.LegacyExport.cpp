/*
 * Builds recorded operations into a chain of binary records and writes them to a file. A record is
 * four text fields, an entry count and one entry of three fields; each field is a byte length
 * followed by its text. Records follow each other with no header or separator. ReadOprBytes reads
 * the fields by position, so their order and number must change in both places together.
 */
#include "Operations.Recording.LegacyExport.h"

#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Operations.Recording.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"

#include <QtEndian>

namespace Operations::Recording::LegacyExport {

namespace {

// ReadOprBytes finds the state block by this name, so the two must stay equal.
const QString OwnEntryName = QStringLiteral("_Pelmar3");
const QString OwnEntryProps = QStringLiteral("object _Pelmar3: TComponent\r\nend\r\n");
const QString LineEnd = QStringLiteral("\r\n");

void AppendInt32(QByteArray& out, qint32 value)
{
    char bytes[4];
    // The bytes are little-endian on every host: 300 is written as 2C 01 00 00.
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendField(QByteArray& out, const QString& text)
{
    // The text is encoded first because the length counts bytes, not characters.
    const QByteArray bytes = Common::Windows1250::Encode(text);
    AppendInt32(out, qint32(bytes.size()));
    out.append(bytes);
}

} // namespace

QByteArray WireSequence(const TRecordedOperation& op)
{
    QByteArray wire;
    for (const TDeviceCommand& command : op.Commands) {
        switch (command.Kind) {
        case dckRaw:
        case dckStatusByte:
        case dckStatusPacket:
            wire += command.Data;
            break;
        default:
            // Both channels use the same frame.
            wire += command.RequestHasCRC ? Protocol::FrameCodec::EncodeFrame(command.Data)
                                          : Protocol::FrameCodec::EncodeFrameNoCheck(command.Data);
            break;
        }
    }
    return wire;
}

QByteArray OprRecord(const TRecordedOperation& op)
{
    QString title = op.Title;
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The page number an operation was imported with wins, so it goes back under the same page;
    // the Id serves only when there is no tag.
    const int page = op.LegacyTag != 0 ? op.LegacyTag : op.Id;

    QByteArray out;
    AppendField(out, QStringLiteral("SequenceName = ") + title + LineEnd);
    AppendField(out, QStringLiteral("Interval = ") + QString::number(op.Interval) + LineEnd);
    AppendField(
        out, QStringLiteral("Sequence = ") + Protocol::SequenceCodec::EncodeSequence(WireSequence(op)) + LineEnd);
    AppendField(out, QStringLiteral("PageNumber = ") + QString::number(page) + LineEnd);
    // The count of control entries; the three fields after it are that one entry's name,
    // properties and extra text.
    AppendInt32(out, 1);
    AppendField(out, OwnEntryName);
    AppendField(out, OwnEntryProps);
    AppendField(out, EncodeStateBlob(op));
    return out;
}

QByteArray OprBytes(const TRecordedOperations& list)
{
    QByteArray out;
    for (const auto& op : list)
        out += OprRecord(*op);
    return out;
}

void WriteOprFile(const QString& fileName, const TRecordedOperations& list)
{
    Common::WholeFile::Write(fileName, OprBytes(list));
}

} // namespace Operations::Recording::LegacyExport
