/*
 * Converts between file bytes and lines of text, and reads and writes such bytes. Decode picks the
 * encoding and reports it on request; a caller that passes that value on to EncodeLines gets the
 * same kind of file back. The conversions never touch a file themselves, so they serve bytes from
 * any source.
 */
#include "Common.TextFile.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Common::TextFile {

namespace {

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Utf16LEMark = QByteArrayLiteral("\xFF\xFE");
const QByteArray Utf16BEMark = QByteArrayLiteral("\xFE\xFF");

QString DecodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decode(encoding);
    return decode(bytes);
}

QByteArray EncodeUtf16(const QString& text, QStringEncoder::Encoding encoding)
{
    // Without the WriteBom flag the encoder adds no mark of its own; EncodeLines puts it in front.
    QStringEncoder encode(encoding);
    return encode(text);
}

bool FitsWindows1250(const QString& line)
{
    quint8 byte = 0;
    for (const QChar ch : line)
        if (!Common::Windows1250::TryFromUnicode(ch.unicode(), byte))
            return false;
    return true;
}

} // namespace

QString DecodeUtf8OrWindows1250(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error, instead of being held back for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder works only when its result is converted to a QString, so this must be a QString,
    // not auto, for hasError to mean anything below.
    const QString text = utf8(bytes);
    return utf8.hasError() ? Common::Windows1250::Decode(bytes) : text;
}

QString Decode(const QByteArray& bytes, TTextEncoding* encoding)
{
    TTextEncoding found = TTextEncoding::Windows1250;
    QString text;
    if (bytes.startsWith(Utf8Mark)) {
        found = TTextEncoding::Utf8;
        text = QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    } else if (bytes.startsWith(Utf16LEMark)) {
        found = TTextEncoding::Utf16LE;
        text = DecodeUtf16(bytes.mid(Utf16LEMark.size()), QStringDecoder::Utf16LE);
    } else if (bytes.startsWith(Utf16BEMark)) {
        found = TTextEncoding::Utf16BE;
        text = DecodeUtf16(bytes.mid(Utf16BEMark.size()), QStringDecoder::Utf16BE);
    } else {
        text = Common::Windows1250::Decode(bytes);
    }
    if (encoding)
        *encoding = found;
    return text;
}

QStringList DecodeLines(const QByteArray& bytes, TTextEncoding* encoding)
{
    const QString text = Decode(bytes, encoding);
    if (text.isEmpty())
        return {};
    // CR LF comes first in the pattern, otherwise it would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // "a\r\n" splits into "a" and "", and the "" is dropped. Only one is: "a\r\n\r\n" keeps its
    // empty second line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int FirstLineNotEncodable(const QStringList& lines, TTextEncoding encoding)
{
    if (encoding != TTextEncoding::Windows1250)
        return -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!FitsWindows1250(lines.at(i)))
            return int(i);
    return -1;
}

QByteArray EncodeLines(const QStringList& lines, TTextEncoding encoding)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    switch (encoding) {
    case TTextEncoding::Utf8:
        return Utf8Mark + text.toUtf8();
    case TTextEncoding::Utf16LE:
        return Utf16LEMark + EncodeUtf16(text, QStringEncoder::Utf16LE);
    case TTextEncoding::Utf16BE:
        return Utf16BEMark + EncodeUtf16(text, QStringEncoder::Utf16BE);
    case TTextEncoding::Windows1250:
        break;
    }
    return Common::Windows1250::Encode(text);
}

QByteArray ReadFileBytes(const QString& fileName, qint64 maxSize)
{
    QFile file(fileName);
    const auto tooLarge = [&](qint64 size) {
        return EFOpenError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, size));
    };
    // Built only when called, so errorString gives the reason of the step that has just failed.
    const auto unreadable = [&] {
        return EFOpenError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    };
    // A missing file has size 0 here and goes on to open, which supplies the system's reason.
    if (file.size() > maxSize)
        throw tooLarge(file.size());
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    // A file that grows while it is read is still cut off here.
    const QByteArray bytes = file.read(maxSize + 1);
    // One byte more than allowed was asked for: with a maxSize of 100, getting 101 bytes shows
    // that the file is too large, while 100 is still fine.
    if (bytes.size() > maxSize)
        throw tooLarge(qint64(bytes.size()));
    // An empty result can mean an empty file or a failed read; only the error state tells them
    // apart.
    if (file.error() != QFileDevice::NoError)
        throw unreadable();
    return bytes;
}

void WriteFileBytes(const QString& fileName, const QByteArray& bytes)
{
    Common::WholeFile::Write(fileName, bytes);
}

} // namespace Common::TextFile
