/*
 * Turns a 1-bit picture into the printer's hexadecimal graphic text and back, and frames that text
 * into the commands of one logo slot. Each builder hands its own kind number and "/"-separated
 * fields to one helper, which chooses the frame by the slot number. A read runs as a loop: a
 * request for the next offset goes out through the session, the answer is split into total,
 * offset, length and data, and the data are collected until the declared total is reached or an
 * answer brings none. Nothing is kept between calls.
 */
#include "Protocol.Commands.Graphic.h"

#include "Common.Exception.h"
#include "Device.Session.h"
#include "Translation.h"

namespace Protocol::Commands::Graphic {

namespace {

int RowBytes(int width)
{
    // Rounds up to whole bytes, so 8 pixels take one byte and 9 take two. The encoder and the
    // decoder both size their rows by it.
    return (width + 7) / 8;
}

// The command of a slot: "kind;0;slot^f" and the fields, or, from slot 256,
// "kind^F", the fields, then the slot after them.
QByteArray SlotCommand(int kind, int slot, const QByteArray& fields)
{
    // With the fields of a delete (kind 1), slot 5 gives "1;0;5^f0/0/0/0/" and CR, while slot 300
    // gives "1^F0/0/0/0/", CR and "300/".
    const QByteArray number = QByteArray::number(kind);
    if (slot <= 255)
        return number + ";0;" + QByteArray::number(slot) + "^f" + fields + '\r';
    return number + "^F" + fields + '\r' + QByteArray::number(slot) + '/';
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// Hexadecimal digits only, or -1.
int HexSide(const QByteArray& digits)
{
    int value = 0;
    for (const char ch : digits) {
        const int digit = HexDigit(ch);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

int FieldNumber(const QByteArray& field)
{
    // An empty field is no number either, so fields absent from a short answer count as 0.
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : 0;
}

// The text up to the next "/" (or the end), moving past it.
QByteArray TakeField(const QByteArray& text, qsizetype& position)
{
    const qsizetype end = text.indexOf('/', position);
    const QByteArray field = text.mid(position, (end < 0 ? text.size() : end) - position);
    // At the end of the text the position stays there, so further calls give empty fields instead
    // of running past it.
    position = end < 0 ? text.size() : end + 1;
    return field;
}

} // namespace

QByteArray EncodeGraphicHex(int width, int height, const QByteArray& bits)
{
    if (width <= 0 || height <= 0)
        return {};
    const int rowBytes = RowBytes(width);
    // Marks the low bits past the picture's right edge: width 12 uses 4 bits of its second byte,
    // so the mask is 0xFF >> 4 = 0x0F. A width divisible by 8 needs the separate 0, since a shift
    // by 0 would turn the whole last byte white.
    const uchar unused = (width % 8) != 0 ? uchar(0xFFu >> (width % 8)) : uchar(0);
    QByteArray rows;
    rows.reserve(qsizetype(rowBytes) * height);
    qsizetype next = 0;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < rowBytes; ++i, ++next) {
            uchar value = next < bits.size() ? uchar(bits.at(next)) : uchar(0);
            if (i == rowBytes - 1)
                value |= unused;
            rows.append(char(value));
        }
    // Padded to four digits because the decoder cuts the sides at fixed positions: 384 becomes
    // "0180".
    const auto side = [](int value) { return QByteArray::number(value, 16).toUpper().rightJustified(4, '0'); };
    return side(width) + side(height) + rows.toHex().toUpper();
}

bool DecodeGraphicHex(const QByteArray& graphicText, int& width, int& height, QByteArray& bits)
{
    width = 0;
    height = 0;
    bits.clear();
    if (graphicText.size() < 8)
        return false;
    width = HexSide(graphicText.mid(0, 4));
    height = HexSide(graphicText.mid(4, 4));
    if (width < 0 || height < 0 || width > MaxGraphicSide || height > MaxGraphicSide)
        return false;
    if (width == 0 || height == 0)
        return true;
    // Widened before multiplying, so the product is not limited to int.
    const qsizetype count = qsizetype(RowBytes(width)) * height;
    bits.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = 8 + i * 2;
        const int high = at + 1 < graphicText.size() ? HexDigit(graphicText.at(at)) : -1;
        const int low = at + 1 < graphicText.size() ? HexDigit(graphicText.at(at + 1)) : -1;
        // A bad or missing pair still adds a byte, so bits ends up with exactly count bytes even
        // when the text is cut short.
        bits.append(high < 0 || low < 0 ? char(0xFF) : char(high * 16 + low));
    }
    return true;
}

QList<QByteArray> BuildUploadCommands(int slot, const QByteArray& graphicText)
{
    QList<QByteArray> commands;
    // Total, offset and length count characters of the text, not picture bytes. A text of 300
    // characters goes as offsets 0, 128 and 256 with lengths 128, 128 and 44.
    const QByteArray total = QByteArray::number(graphicText.size());
    for (qsizetype offset = 0; offset < graphicText.size(); offset += UploadChunkSize) {
        const QByteArray chunk = graphicText.mid(offset, UploadChunkSize);
        commands << SlotCommand(0, slot,
            "0/" + total + '/' + QByteArray::number(offset) + '/' + QByteArray::number(chunk.size()) + '/' + chunk);
    }
    return commands;
}

QByteArray BuildDeleteCommand(int slot)
{
    return SlotCommand(1, slot, "0/0/0/0/");
}

QByteArray BuildChecksumCommand(int slot)
{
    return SlotCommand(10, slot, "0/0/0/0/");
}

QByteArray BuildReadChunkCommand(int slot, int offset)
{
    return SlotCommand(11, slot, "0/0/" + QByteArray::number(offset) + "/0/");
}

bool ParseGraphicAnswer(const QByteArray& answer, TGraphicAnswer& result)
{
    result = TGraphicAnswer();
    qsizetype position = answer.indexOf("^f");
    if (position < 0)
        position = answer.indexOf("^F");
    if (position < 0)
        return false;
    position += 2;
    // The first field is taken only to move past it.
    TakeField(answer, position);
    result.Total = FieldNumber(TakeField(answer, position));
    result.Offset = FieldNumber(TakeField(answer, position));
    result.Length = FieldNumber(TakeField(answer, position));
    if (result.Length > 0) {
        const qsizetype end = answer.indexOf('\r', position);
        result.Data = answer.mid(position, (end < 0 ? answer.size() : end) - position);
    }
    return true;
}

bool IsZeroChecksum(const QByteArray& text)
{
    // Text that is empty or all blanks has nothing left to compare and counts as zero too. The
    // casts to uchar keep bytes from 0x80 up from looking negative and being trimmed.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && uchar(text.at(first)) <= ' ')
        ++first;
    while (last > first && uchar(text.at(last - 1)) <= ' ')
        --last;
    for (qsizetype i = first; i < last; ++i)
        if (text.at(i) != '0')
            return false;
    return true;
}

QByteArray ReadGraphicText(TDeviceSession& session, int slot, const TReadProgress& progress)
{
    const auto invalidAnswer = [] {
        return Exception(
            Translation::Translate(QStringLiteral("Nieprawidłowa odpowiedź odczytu grafiki z urządzenia.")));
    };
    // The first answer with data fixes the read's total and its number of
    // requests, total / length + 1: every answer must carry its whole length
    // and stay within the total, and once the requests are spent the total
    // must be collected. So a printer that repeats itself cannot keep the
    // read going.
    qint64 offset = 0;
    qint64 total = -1;
    qint64 requestsLeft = -1;
    int lastTotal = 0;
    QByteArray collected;
    for (;;) {
        TGraphicAnswer answer;
        if (!ParseGraphicAnswer(session.SendAndReceive(BuildReadChunkCommand(slot, int(offset)), true), answer))
            throw invalidAnswer();
        lastTotal = answer.Total;
        if (progress)
            progress(answer.Offset / 2, answer.Total);
        // A slot without a graphic ends here on the first answer, with an empty result.
        if (answer.Length <= 0)
            break;
        if (total < 0) {
            total = answer.Total;
            // For a total of 300 and a length of 128 this gives 3 requests, the last bringing 44
            // characters. For a total of 256 it also gives 3, the third left for the empty answer
            // that ends the read.
            requestsLeft = total / answer.Length + 1;
        }
        if (answer.Data.size() < answer.Length || total > MaxReadText || offset + answer.Length > total)
            throw invalidAnswer();
        collected += answer.Data;
        offset += answer.Length;
        // The offset grows by the declared length but the text by the data received, which may be
        // longer, so the collected size needs its own bound.
        if (collected.size() > total)
            throw invalidAnswer();
        if (--requestsLeft == 0) {
            if (offset < total)
                throw invalidAnswer();
            break;
        }
    }
    if (progress)
        progress(0, lastTotal);
    return collected;
}

} // namespace Protocol::Commands::Graphic
