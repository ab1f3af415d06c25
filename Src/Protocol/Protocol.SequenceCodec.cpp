#include "Protocol.SequenceCodec.h"

#include "Common.Conversions.h"
#include "Protocol.FrameCodec.h"

#include <algorithm>

namespace Protocol::SequenceCodec {

namespace {

const QByteArray FrameStart("\x1bP");
const QByteArray FrameEnd("\x1b\\");

const char* SequenceName(quint8 byte)
{
    for (const TSequenceName& entry : SequenceNames)
        if (entry.Byte == byte)
            return entry.Name;
    return nullptr;
}

// Takes off a leading ESC "P" and a closing ESC "\" that is the first one.
QByteArray StripDelimiters(const QByteArray& sequence)
{
    QByteArray rest = sequence;
    if (rest.startsWith(FrameStart))
        rest.remove(0, FrameStart.size());
    const qsizetype end = rest.indexOf(FrameEnd);
    if (end >= 0 && end == rest.size() - FrameEnd.size())
        rest.chop(FrameEnd.size());
    return rest;
}

// Hexadecimal digits only, at least one, worth 0..255.
bool ReadByteValue(QStringView digits, int& value)
{
    if (digits.isEmpty())
        return false;
    value = 0;
    for (const QChar ch : digits) {
        const char16_t c = ch.unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return false;
        value = value * 16 + digit;
        if (value > 255)
            return false;
    }
    return true;
}

} // namespace

QString EncodeSequence(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const quint8 byte = quint8(ch);
        if (byte >= 0x20 && byte <= 0x7A) {
            out.append(QLatin1Char(ch));
        } else if (const char* name = SequenceName(byte)) {
            out.append(QLatin1String(name));
        } else {
            out.append(QLatin1String("<#$"));
            out.append(QLatin1Char(digits[byte >> 4]));
            out.append(QLatin1Char(digits[byte & 15]));
            out.append(QLatin1Char('>'));
        }
    }
    return out;
}

QString EncodeSequenceText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() > 0xFF)
            out.append(ch);
        else
            out.append(EncodeSequence(QByteArray(1, char(ch.unicode()))));
    }
    return out;
}

QByteArray DecodeSequence(const QString& notation)
{
    return TConverter::CharsToBytes(DecodeSequenceText(notation));
}

QString DecodeSequenceText(const QString& notation)
{
    QString work = notation;
    for (const TSequenceName& entry : SequenceNames)
        work.replace(QLatin1String(entry.Name), QString(QChar(char16_t(entry.Byte))));

    // After each escape the search starts over; only the two characters
    // before the spot just handled can begin a new "<#$", so it resumes there.
    const QLatin1String marker("<#$");
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = work.indexOf(marker, from);
        if (start < 0)
            break;
        const qsizetype digitsStart = start + marker.size();
        const qsizetype close = work.indexOf(QLatin1Char('>'), digitsStart);
        int value = -1;
        if (close >= 0 && ReadByteValue(QStringView(work).mid(digitsStart, close - digitsStart), value))
            work.replace(start, close + 1 - start, QString(QChar(char16_t(value))));
        else
            work.remove(start, 1);
        from = std::max<qsizetype>(0, start - 2);
    }
    return work;
}

QByteArray ReframeWithCheck(const QByteArray& sequence)
{
    QByteArray rest = StripDelimiters(sequence);
    if (rest.size() > 2)
        rest.chop(2);
    return FrameCodec::EncodeFrame(rest);
}

QByteArray FixFrameCheck(const QByteArray& sequence)
{
    QByteArray rest = StripDelimiters(sequence);
    if (rest.size() < 3)
        return sequence;
    const QByteArray oldCheck = rest.right(2).toUpper();
    rest.chop(2);
    if (oldCheck == FrameCodec::CheckHex(rest))
        return FrameCodec::EncodeFrame(rest);
    return sequence;
}

} // namespace Protocol::SequenceCodec
