/*
 * Converts between what a user types or stores as text and the raw bytes that go to the device or
 * into a file. Typed notation is decoded by the sequence codec, while text lines also have their
 * characters above 0x7F mapped to Windows-1250. Lines that cannot be encoded are refused with
 * their number before a list is returned or a file is written.
 */
#include "Protocol.Commands.RawSequences.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"

namespace Protocol::Commands::RawSequences {

namespace {

constexpr char16_t LastAscii = 0x7F;

// Takes an index from 0 and reports it from 1. It must never return: BuildTextLineWrites reads its
// optional right after calling it for an empty one.
[[noreturn]] void RefuseLine(qsizetype index)
{
    throw ERawTextLineInvalid(
        Common::Format(Translate("Wiersz %d zawiera znak spoza strony kodowej Windows-1250."), qint64(index + 1)));
}

} // namespace

std::optional<int> ParseCharCode(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar ch : digits) {
        const char16_t u = ch.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
        // Checking after each digit keeps the value from overflowing on long input. "1B" gives 27,
        // "0041" gives 65, and "100" reaches 256 and is refused.
        if (value > 0xFF)
            return std::nullopt;
    }
    return value;
}

QString CharEscape(int code)
{
    // Only the low byte is used, so 27 gives "<#$1B>" and 0x141 gives "<#$41>".
    return QStringLiteral("<#$%1>").arg(code & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QByteArray SequenceBytes(const QString& memoText)
{
    QString text = memoText;
    // This runs before decoding, so a line feed written as an escape gets no extra CR. The text
    // must not hold CR LF already, or its CR would be doubled.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return Protocol::SequenceCodec::DecodeSequence(text);
}

QByteArray ReadSequenceFile(const QString& fileName)
{
    return Common::TextFile::ReadFileBytes(fileName, MaxFileSize);
}

void WriteSequenceFile(const QString& fileName, const QByteArray& bytes)
{
    Common::TextFile::WriteFileBytes(fileName, bytes);
}

int ReadCount(const QString& text)
{
    // The default replaces only text that is no number; "70000" is a number and is cut to 65535.
    const int count = Protocol::Commands::Fields::IntOr(text.trimmed(), DefaultReadCount);
    return qBound(0, count, MaxReadCount);
}

std::optional<QByteArray> TextLineBytes(const QString& line)
{
    QString text = line;
    text.replace(QLatin1String("<cr>"), QLatin1String("<CR>"));
    // No escape of the notation holds a character above 0x7F, so the text
    // between two such characters decodes on its own exactly as it would
    // within the whole line.
    QByteArray bytes;
    qsizetype start = 0;
    // The index runs one past the end so that the last ASCII run is decoded too. For "aąb" the run
    // "a" is decoded, "ą" is added as 0xB9, and the final step decodes "b". No line end is added.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i).unicode() <= LastAscii)
            continue;
        bytes += Protocol::SequenceCodec::DecodeSequence(text.mid(start, i - start));
        if (i < text.size()) {
            quint8 byte = 0;
            if (!Common::Windows1250::TryFromUnicode(text.at(i).unicode(), byte))
                return std::nullopt;
            bytes += char(byte);
        }
        start = i + 1;
    }
    return bytes;
}

QList<QByteArray> BuildTextLineWrites(const QStringList& lines)
{
    QList<QByteArray> writes;
    writes.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QByteArray> bytes = TextLineBytes(lines.at(i));
        if (!bytes)
            RefuseLine(i);
        writes << *bytes;
    }
    return writes;
}

QStringList ReadTextFile(const QString& fileName, Common::TextFile::TTextEncoding& encoding)
{
    return Common::TextFile::DecodeLines(Common::TextFile::ReadFileBytes(fileName, MaxFileSize), &encoding);
}

void WriteTextFile(const QString& fileName, const QStringList& lines, Common::TextFile::TTextEncoding encoding)
{
    // The check must come before the write, since a refused line has to leave the existing file
    // untouched.
    const int refused = Common::TextFile::FirstLineNotEncodable(lines, encoding);
    if (refused >= 0)
        RefuseLine(refused);
    Common::TextFile::WriteFileBytes(fileName, Common::TextFile::EncodeLines(lines, encoding));
}

} // namespace Protocol::Commands::RawSequences
