/*
 * Converts between device bytes and program text, and between the stored and shown forms of dates,
 * numbers, hexadecimal, Base64 and compressed data. Readable text runs through ReplaceNames, then
 * TEscapeDecoder, then LowBytes. Date texts are cut by ReadGroup, checked by TryEncodeDate and
 * TryEncodeTime and joined by CombineDateTime; DecodeDateTime leads back. Compressed data go
 * through InflateRaw, with the zlib wrapping handled by ZDecompress. No state is kept between
 * calls; the Try methods answer bad input with false, while several others throw.
 */
#include "Common.Conversions.h"

#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Cryptography.Adler32.h"
#include "Translation.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Common::Conversions;

namespace {

const char* const UnknownDateTime = TRANSLATABLE("Nieznana data i czas");
const char* const InvalidDateTimeTextMessage
    = TRANSLATABLE("Nie powiodła się konwersja tekstu \"%s\" do daty i czasu w formacie %s.");
const char* const InvalidUTCTimeStrMessage = TRANSLATABLE("Nie powiodła się konwersja tekstu \"%s\" do daty i czasu.");
const char* const InvalidHexMessage = TRANSLATABLE("Nieprawidłowa wartość heksadecymalna (%s).");
const char* const ChecksumMismatchMessage = TRANSLATABLE("Błąd sumy kontrolnej rozpakowanych danych.");
const char* const TooLargeMessage = TRANSLATABLE("Rozpakowane dane przekraczają %d MB.");

// The two patterns only fill the error message of StrToDateTime; the parsing itself goes by
// character positions.
const char* const PatternWithMilliseconds = "YYYY-MM-DD HH:NN:SS,ZZZ";
const char* const PatternWithoutMilliseconds = "YYYY-MM-DD HH:NN:SS";

constexpr char HexDigitsUpper[] = "0123456789ABCDEF";
constexpr char HexDigitsLower[] = "0123456789abcdef";

constexpr qint64 MillisecondsPerDay = 86400000;
// 0001-01-01 and 9999-12-31 as OLE dates.
constexpr double MinDateTime = -693593.0;
// An exclusive bound: 9999-12-31 is day 2958465, so 2958465.75, that day at 18:00, still passes.
constexpr double MaxDateTime = 2958466.0;

// Gives -1 for a character that is no hexadecimal digit, which callers use both as an error and as
// the end of a run of digits.
int HexDigitValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return -1;
}

const char* ControlByteName(char16_t code)
{
    for (const TControlByteName& entry : ControlByteNames)
        if (entry.Code == code)
            return entry.Name;
    return nullptr;
}

// Writes one code in readable form. The order of the tests decides: characters from 0x20 to 0x7A
// stand as they are even if the table names them, masking turns only codes below 0x20 into spaces,
// then come the names, and last the numeric escape.
void AppendPrintable(QString& out, char16_t code, bool masked)
{
    if (code >= 0x20 && code <= 0x7A) {
        out.append(QChar(code));
        return;
    }
    if (masked && code < 0x20) {
        out.append(QLatin1Char(' '));
        return;
    }
    if (const char* name = ControlByteName(code)) {
        out.append(QLatin1String(name));
        return;
    }
    // Two digits are written, taken from the low byte: an unnamed 0x7B gives "<#$7B>", and a code
    // above 0xFF drops its high byte.
    const quint8 low = quint8(code & 0xFF);
    out.append(QLatin1String("<#$"));
    out.append(QLatin1Char(HexDigitsUpper[low >> 4]));
    out.append(QLatin1Char(HexDigitsUpper[low & 15]));
    out.append(QLatin1Char('>'));
}

// Keeps the low byte of each character, so text that carries bytes as characters 0 to 255 comes
// back unchanged. A character above that range loses its high byte: U+0141 becomes 0x41.
QByteArray LowBytes(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

QString BytesAsCharacters(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    // The cast to quint8 comes first because char may be signed: 0xB9 would otherwise widen to
    // 0xFFB9 instead of 0x00B9.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes.at(i))));
    return text;
}

// The two lists run in parallel: the letter at index i of from becomes the one at index i of to,
// so to must be at least as long as from, which ends with a zero. Letters outside the list stay as
// they are.
QString MapLetters(const QString& text, const char16_t* from, const char16_t* to)
{
    QString result = text;
    for (QChar& ch : result) {
        for (int i = 0; from[i] != 0; ++i) {
            if (ch.unicode() == from[i]) {
                // Leaving the inner loop here keeps the new letter from being matched again by a
                // later entry of from.
                ch = QChar(to[i]);
                break;
            }
        }
    }
    return result;
}

// One group of a fixed-position date-time text (1-based position, as many
// characters as are there): only decimal digits convert.
bool ReadGroup(const QString& text, int position, int length, int& value)
{
    const QString group = text.mid(position - 1, length);
    if (group.isEmpty())
        return false;
    // The callers ask for at most four digits, so the sum stays far inside int. value may hold a
    // partial number when a later character fails.
    value = 0;
    for (const QChar ch : group) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return true;
}

// Reads the groups by position, as in "2024-03-05 14:07:09,250", where the year starts at 1, the
// hour at 12 and the milliseconds at 21. The separators between the groups are not compared.
// result changes only on success.
bool TryParseFixedDateTime(const QString& text, bool withMilliseconds, TDateTime& result)
{
    int year, month, day, hour, minute, second, millisecond = 0;
    if (!ReadGroup(text, 1, 4, year) || !ReadGroup(text, 6, 2, month) || !ReadGroup(text, 9, 2, day)
        || !ReadGroup(text, 12, 2, hour) || !ReadGroup(text, 15, 2, minute) || !ReadGroup(text, 18, 2, second))
        return false;
    if (withMilliseconds && !ReadGroup(text, 21, 3, millisecond))
        return false;
    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, millisecond, time))
        return false;
    result = CombineDateTime(date, time);
    return true;
}

QString DecimalRightJustified(qint64 value, int len, QChar fill)
{
    // Fills on the left up to len characters; a longer number is kept whole, so 12345 with len 3
    // stays "12345".
    QString digits = QString::number(value);
    if (digits.size() < len)
        digits.prepend(QString(len - digits.size(), fill));
    return digits;
}

// A size limit as the message gives it: whole megabytes, rounded up.
int SizeInMB(qsizetype size)
{
    constexpr qsizetype MB = qsizetype(1024) * 1024;
    // Adding one byte less than a megabyte rounds up: 1048576 bytes give 1, 1048577 give 2.
    return int((size + MB - 1) / MB);
}

[[noreturn]] void RaiseZlibError(int code, const z_stream& stream)
{
    // The stream's own message is preferred because it tells what was wrong in the data; zError
    // knows only the general text for the code.
    const char* message = stream.msg ? stream.msg : zError(code);
    throw EZDecompressionError(QString::fromLatin1(message));
}

// Inflates raw deflate data (no zlib header or trailer) to the end of its
// last block, at most maxSize bytes of it. Data that stop early are an
// error, never a partial result.
QByteArray InflateRaw(const quint8* data, qsizetype size, qsizetype maxSize)
{
    z_stream stream {};
    // Negative window bits tell zlib to expect raw deflate data, so it looks for no header and
    // checks no trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        RaiseZlibError(Z_MEM_ERROR, stream);
    struct TEnd
    {
        // Frees zlib's state however the function is left, the throws in the loop included. It is
        // set up only after inflateInit2 succeeded, so there is a state to free.
        z_stream& Stream;
        ~TEnd() { inflateEnd(&Stream); }
    } end { stream };

    QByteArray output;
    constexpr qsizetype Chunk = qsizetype(64) * 1024;
    stream.next_in = const_cast<Bytef*>(data);
    qsizetype inputLeft = size;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            // avail_in is a uInt, so longer input is handed over in slices. inflate moves next_in
            // forward itself, so only the count needs refilling.
            const uInt take = uInt(std::min<qsizetype>(inputLeft, std::numeric_limits<uInt>::max()));
            stream.avail_in = take;
            inputLeft -= take;
        }
        const qsizetype done = output.size();
        // One byte past the limit tells data that end at it from data that
        // go on.
        const qsizetype room = std::min(Chunk, maxSize + 1 - done);
        // Capacity doubles, so the bytes already unpacked are copied few times, and it is capped
        // at the limit plus the one extra byte. room is at least 1, because an output above
        // maxSize has already thrown in the round before.
        if (output.capacity() < done + room)
            output.reserve(std::min(std::max(2 * output.capacity(), done + room), maxSize + 1));
        output.resize(done + room);
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + done);
        stream.avail_out = uInt(room);
        code = inflate(&stream, Z_NO_FLUSH);
        // Cuts the buffer back to what inflate wrote; avail_out now holds the unused part of room.
        // The next round takes this size as its write position.
        output.resize(done + room - stream.avail_out);
        // With a limit of 100, output of exactly 100 bytes passes and the 101st byte raises the
        // error. The test stands before the end of the loop, so it also covers data whose last
        // block ends in this round.
        if (output.size() > maxSize)
            throw EZDecompressionError(Common::Format(TooLargeMessage, SizeInMB(maxSize)));
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR)
            RaiseZlibError(code, stream);
        // No progress with all input consumed: the data end inside a block.
        if (code == Z_BUF_ERROR
            || (stream.avail_in == 0 && inputLeft == 0 && code != Z_STREAM_END && stream.avail_out != 0))
            throw EZDecompressionError(QString::fromLatin1(zError(Z_BUF_ERROR)));
    }
    return output;
}

} // namespace

// ---------------------------------------------------------------------------
// Readable forms

namespace Common::Conversions {

namespace {

// The rows' names replaced in one pass. Row by row in table order gives the
// same text: a name is "<", capitals or digits and ">", so two names never
// overlap, and what replaces one (a control byte or "@") can never be part
// of another.
QString ReplaceNames(const QString& text, bool sequenceNamesOnly)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar ch = text.at(i);
        if (ch == u'<') {
            // The longest name is five characters with its brackets.
            qsizetype close = -1;
            // Looks at most four characters ahead of the "<", so a stray "<" in a long text costs
            // a fixed amount of work.
            for (qsizetype j = i + 1; j < std::min(size, i + 5) && close < 0; ++j)
                if (text.at(j) == u'>')
                    close = j;
            if (close > 0) {
                const QStringView candidate = QStringView(text).mid(i, close + 1 - i);
                const auto row = std::find_if(
                    ControlByteNames.begin(), ControlByteNames.end(), [&](const TControlByteName& entry) {
                        // With sequenceNamesOnly just the rows marked InSequence count; the other
                        // names then stay in the text as written.
                        return (entry.InSequence || !sequenceNamesOnly) && candidate == QLatin1String(entry.Name);
                    });
                if (row != ControlByteNames.end()) {
                    out.append(QChar(char16_t(row->Code)));
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unmatched "<" is copied alone and the scan goes on right behind it, so a name that
        // starts at the next character is still found.
        out.append(ch);
        ++i;
    }
    return out;
}

// The escapes of a text whose names are replaced, read once from left to
// right. Behind the scan lies settled output; ahead lies what is still to be
// read: characters put back (a decoded escape's character, and the two
// before it when the rules rescan) in front of the rest of the source. The
// source itself is never changed, so the runs of digits and the next ">"
// are looked up in tables made once, and no text is ever moved: the work is
// linear in the text, however the escapes nest or fail. The tables take
// TIndex, 32 bits for any text short of 2 Gi characters: a megabyte of
// notation then needs a dozen megabytes of them, not two dozen.
template <typename TIndex> class TEscapeDecoder
{
public:
    // Fills the tables from the end backwards, so each entry follows from the one after it; the
    // extra entry at size stops runs that reach the end. For "1F>" the hexadecimal run from index
    // 0 and from index 1 ends at 2, and the next ">" is at 2 for all three. The array starts
    // uninitialised because every entry is written here.
    TEscapeDecoder(const QString& source, const TReadableDecoding& rules)
        : FSource(source)
        , FRules(rules)
        , FAhead(std::make_unique_for_overwrite<TAhead[]>(size_t(source.size()) + 1))
    {
        const qsizetype size = source.size();
        FAhead[size] = { TIndex(size), TIndex(size), TIndex(size) };
        for (qsizetype i = size - 1; i >= 0; --i) {
            const char16_t ch = source.at(i).unicode();
            const TAhead& next = FAhead[i + 1];
            FAhead[i] = { HexDigitValue(ch) >= 0 ? next.HexRunEnd : TIndex(i), ch == u'0' ? next.ZeroRunEnd : TIndex(i),
                ch == u'>' ? TIndex(i) : next.NextClose };
        }
        FOutput.reserve(size);
    }

    // Moves characters from ahead to the output until none is left. A decoded or dropped escape
    // makes output and rest together shorter, so the loop ends even when rescanning puts
    // characters back.
    QString Decode()
    {
        using TBadEscape = TReadableDecoding::TBadEscape;
        while (AheadSize() > 0) {
            // At gives 0 past the end, so a marker cut off by the end of the text needs no length
            // test and is copied as plain text.
            if (At(0) != u'<' || At(1) != u'#' || At(2) != u'$') {
                FOutput.append(QChar(At(0)));
                Drop(1);
                continue;
            }
            char16_t value = 0;
            const qsizetype escapeEnd = EscapeEnd(value);
            if (escapeEnd > 0) {
                Drop(escapeEnd);
                if (FRules.Rescan) {
                    // The decoded character goes in first and is therefore read last, behind the
                    // two that TakeBack adds. In "<#<#$24>41>" the inner escape gives "$"; with
                    // "<#" taken back the scan sees "<#$41>" and decodes "A". Two characters are
                    // enough, because the marker has three.
                    FBack.append(QChar(value));
                    TakeBack();
                } else {
                    FOutput.append(QChar(value));
                }
                continue;
            }
            switch (FRules.BadEscape) {
            case TBadEscape::Drop: {
                // The search starts behind the three marker characters. Without a later ">" the
                // rest of the text, marker included, is left out of the result.
                const qsizetype close = Find(u'>', 3);
                if (close < 0)
                    return FOutput;
                Drop(close + 1);
                break;
            }
            case TBadEscape::DropMarkerOnly:
                // Removing the "<" alone is enough to break the marker; "#$" and what follows are
                // then read as ordinary text.
                Drop(1);
                break;
            case TBadEscape::Keep:
                FOutput.append(QLatin1Char('<'));
                Drop(1);
                // Goes round the TakeBack below. That call would put the kept "<" ahead again, and
                // with Rescan the same bad escape would be met without end.
                continue;
            }
            if (FRules.Rescan)
                TakeBack();
        }
        return FOutput;
    }

private:
    qsizetype AheadSize() const { return FBack.size() + FSource.size() - FNext; }

    // The character at the offset ahead of the scan; 0 past the end.
    char16_t At(qsizetype offset) const
    {
        // FBack works as a stack, so offset 0 is its last character; offsets beyond it continue in
        // the source at FNext.
        if (offset < FBack.size())
            return FBack.at(FBack.size() - 1 - offset).unicode();
        const qsizetype index = FNext + offset - FBack.size();
        return index < FSource.size() ? FSource.at(index).unicode() : 0;
    }

    void Drop(qsizetype count)
    {
        // Characters put back are used up before the source moves on. count must not exceed
        // AheadSize, which holds for the callers in Decode.
        const qsizetype fromBack = std::min(count, FBack.size());
        FBack.chop(fromBack);
        FNext += count - fromBack;
    }

    // The last two settled characters are read again.
    void TakeBack()
    {
        // The last output character is pushed first, so the earlier of the two is read first and
        // the original order returns. With fewer than two in the output it takes what there is.
        for (int i = 0; i < 2 && !FOutput.isEmpty(); ++i) {
            FBack.append(FOutput.back());
            FOutput.chop(1);
        }
    }

    // The offset of the first character from offset on that is not in the
    // run: hexadecimal digits, or zeros.
    qsizetype RunEnd(qsizetype offset, bool zeros) const
    {
        // Characters put back have no table entry, so they are tested one by one; a run that
        // passes their end goes on in the source, where one look-up ends it.
        for (; offset < FBack.size(); ++offset) {
            const char16_t ch = At(offset);
            if (zeros ? ch != u'0' : HexDigitValue(ch) < 0)
                return offset;
        }
        const qsizetype index = FNext + offset - FBack.size();
        if (index >= FSource.size())
            return offset;
        // The tables hold source positions, so the result is turned back into an offset ahead:
        // with FNext 10, FBack empty and a run ending at source position 15, the offset is 5.
        return qsizetype(zeros ? FAhead[index].ZeroRunEnd : FAhead[index].HexRunEnd) - FNext + FBack.size();
    }

    // The offset of the first ch from offset on; -1 when there is none.
    qsizetype Find(char16_t ch, qsizetype offset) const
    {
        // Beyond the characters put back the answer comes from NextClose, which knows only ">". A
        // call for another character would need a table of its own.
        for (; offset < FBack.size(); ++offset)
            if (At(offset) == ch)
                return offset;
        const qsizetype index = FNext + offset - FBack.size();
        if (index >= FSource.size() || FAhead[index].NextClose >= FSource.size())
            return -1;
        return qsizetype(FAhead[index].NextClose) - FNext + FBack.size();
    }

    // The length of the escape ahead with its value, or 0 when it is bad.
    // Only digits may stand between the marker and the first ">" after it,
    // so the run of digits ends exactly at that ">" or the escape is bad.
    qsizetype EscapeEnd(char16_t& value) const
    {
        // A negative MaxValue means that a number of any size is accepted, and only then may a
        // minus sign stand before the digits.
        const bool anyNumber = FRules.MaxValue < 0;
        const bool negative = anyNumber && At(3) == u'-';
        const qsizetype digits = negative ? 4 : 3;
        const qsizetype close = RunEnd(digits, false);
        // Refuses an escape without digits, such as "<#$>", and one where something other than ">"
        // ends the digits, the end of the text included.
        if (close == digits || At(close) != u'>')
            return 0;
        if (anyNumber) {
            // Only the last four digits count: the value is the number's
            // low 16 bits.
            quint32 low = 0;
            // "<#$12345>" reads only 2345 and gives 0x2345. Starting at digits when there are
            // fewer than four keeps the marker and the sign out of the number.
            for (qsizetype i = std::max(digits, close - 4); i < close; ++i)
                low = (low << 4) | quint32(HexDigitValue(At(i)));
            // The two's complement of the low 16 bits: "<#$-1>" gives 0xFFFF. The mask turns the
            // 0x10000 of "<#$-0>" into 0.
            value = char16_t(negative ? (0x10000 - low) & 0xFFFF : low);
            return close + 1;
        }
        qint64 number = 0;
        // Leading zeros are skipped by the table, so they cost no time and do not count against
        // the limit. With MaxValue 255, "<#$0041>" gives 0x41, while "<#$100>" is 256 and bad.
        // Testing after each digit stops a long number before it can grow far past the limit.
        for (qsizetype i = RunEnd(digits, true); i < close; ++i) {
            number = number * 16 + HexDigitValue(At(i));
            if (number > FRules.MaxValue)
                return 0;
        }
        value = char16_t(number);
        return close + 1;
    }

    // What lies ahead of a source character: where its run of hexadecimal
    // digits and its run of zeros end, and the next ">".
    struct TAhead
    {
        TIndex HexRunEnd;
        TIndex ZeroRunEnd;
        TIndex NextClose;
    };

    // Both are references, so the text and the rules must outlive the decoder. In DecodeReadable
    // they do: the decoder is a temporary, and named and rules live until the return.
    const QString& FSource;
    const TReadableDecoding& FRules;
    std::unique_ptr<TAhead[]> FAhead;
    qsizetype FNext = 0; // the first source character not yet read
    QString FBack; // characters put back, the next one last
    QString FOutput;
};

} // namespace

QString DecodeReadable(const QString& text, const TReadableDecoding& rules)
{
    // Names are replaced once and before the escapes, so a name that only appears through a
    // decoded escape stays in the text as written.
    const QString named = ReplaceNames(text, rules.SequenceNamesOnly);
    // Without a marker there is no escape, and none can arise.
    if (!named.contains(QLatin1String("<#$")))
        return named;
    // The tables also store the size itself as an end mark, so the size has to fit into the index
    // type, not just the last position.
    if (named.size() < std::numeric_limits<qint32>::max())
        return TEscapeDecoder<qint32>(named, rules).Decode();
    return TEscapeDecoder<qsizetype>(named, rules).Decode();
}

} // namespace Common::Conversions

// ---------------------------------------------------------------------------
// Dates and times

namespace Common::Conversions {

namespace {

// Day 0 of the date values: 1900-01-01 is 2, and earlier dates are negative.
const QDate OleZeroDate(1899, 12, 30);

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    // QDate accepts years outside 1 to 9999, so the range is tested separately. isValid refuses
    // days a month does not have, such as 30 February; date is then left as it was.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    date = double(OleZeroDate.daysTo(QDate(year, month, day)));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        return false;
    // The time becomes a fraction of a day: 12:00 is 43200000 of 86400000 milliseconds, so 0.5.
    // The range test above refuses hour 24 and second 60.
    time = double(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / double(MillisecondsPerDay);
    return true;
}

TDateTime CombineDateTime(TDateTime date, TDateTime time)
{
    // The fraction counts forward from midnight before the zero date too, so it is taken away from
    // a negative day: day -2 at 06:00 is -2.25. Adding would give -1.75, which DecodeDateTime
    // reads as day -1 at 18:00.
    return date < 0 ? date - time : date + time;
}

TDateTime EncodeDate(const QDate& date)
{
    // An invalid date gives 0, the same value as 1899-12-30 itself, so callers cannot tell the two
    // apart.
    return date.isValid() ? double(OleZeroDate.daysTo(date)) : 0;
}

TDateTime EncodeDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return 0;
    // Takes the date and clock time as the moment states them, without changing its time zone.
    return CombineDateTime(
        EncodeDate(moment.date()), moment.time().msecsSinceStartOfDay() / double(MillisecondsPerDay));
}

bool DecodeDateTime(TDateTime value, QDate& date, int& msecOfDay)
{
    // NaN passes both range comparisons, so isfinite is needed to keep it away from the rounding
    // below.
    if (!std::isfinite(value) || value < MinDateTime || value >= MaxDateTime)
        return false;
    // Cutting toward zero and taking the absolute fraction undoes CombineDateTime on both sides of
    // zero: -2.25 gives day -2 and 21600000 ms, which is 06:00.
    double dayPart = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - dayPart) * double(MillisecondsPerDay));
    // Rounded up to midnight: the next day, before the zero date as well.
    if (ms >= MillisecondsPerDay) {
        ms -= MillisecondsPerDay;
        dayPart += 1;
    }
    date = OleZeroDate.addDays(qint64(dayPart));
    msecOfDay = int(ms);
    return date.isValid();
}

} // namespace Common::Conversions

// Reads the value as UTC and gives the same moment in the computer's time zone, rounded to
// milliseconds. A value that cannot be converted comes back unchanged, with no error raised.
TDateTime TConverter::UTCToSystemTime(TDateTime utc)
{
    QDate date;
    int msecOfDay = 0;
    if (!DecodeDateTime(utc, date, msecOfDay))
        return utc;
    const QDateTime moment(date, QTime::fromMSecsSinceStartOfDay(msecOfDay), QTimeZone::utc());
    const QDateTime local = moment.toLocalTime();
    if (!local.isValid())
        return utc;
    TDateTime localDate, localTime;
    const QTime t = local.time();
    // The shift can leave the supported years: late on 9999-12-31 a zone ahead of UTC is already
    // in year 10000, and the input is then returned.
    if (!TryEncodeDate(local.date().year(), local.date().month(), local.date().day(), localDate)
        || !TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), localTime))
        return utc;
    return CombineDateTime(localDate, localTime);
}

// Only parses the text and applies no time zone shift; UTCStrToSystemTime adds that. The
// milliseconds are required, so a text that ends after the seconds throws.
TDateTime TConverter::UTCStrToLocalTime(const QString& utcStr)
{
    TDateTime result = 0;
    if (!TryParseFixedDateTime(utcStr, true, result))
        throw EInvalidUTCTimeStr(Common::Format(InvalidUTCTimeStrMessage, utcStr));
    return result;
}

TDateTime TConverter::UTCStrToSystemTime(const QString& utcStr)
{
    return UTCToSystemTime(UTCStrToLocalTime(utcStr));
}

QString TConverter::DateTimeToStr(TDateTime dateTime, bool withMilliseconds, bool unknownDateTimeIfZero)
{
    // Tested before decoding, because 0 is also a valid date and would be written as 1899-12-30
    // 00:00:00.
    if (unknownDateTimeIfZero && dateTime == 0)
        return QString::fromUtf8(UnknownDateTime);
    QDate date;
    int msecOfDay = 0;
    // A value that is not finite or is out of range gives an empty text, not an error.
    if (!DecodeDateTime(dateTime, date, msecOfDay))
        return QString();
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecOfDay);
    // Times are written with ":" whatever the locale.
    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(time.hour(), 2, 10, QLatin1Char('0'))
                       .arg(time.minute(), 2, 10, QLatin1Char('0'))
                       .arg(time.second(), 2, 10, QLatin1Char('0'));
    if (withMilliseconds)
        text += QStringLiteral(",%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    return text;
}

bool TConverter::TryStrToDate(const QString& dateStr, TDateTime& date)
{
    int year, month, day;
    // Characters behind the tenth are not looked at, so the date part of a longer date-time text
    // can be read as well.
    if (!ReadGroup(dateStr, 1, 4, year) || !ReadGroup(dateStr, 6, 2, month) || !ReadGroup(dateStr, 9, 2, day))
        return false;
    return TryEncodeDate(year, month, day, date);
}

bool TConverter::TryCompressedStrToDate(const QString& dateStr, TDateTime& date)
{
    int year, month, day;
    if (!ReadGroup(dateStr, 1, 2, year) || !ReadGroup(dateStr, 3, 2, month) || !ReadGroup(dateStr, 5, 2, day))
        return false;
    // Two-digit years belong to 2000 to 2099: "240229" is 2024-02-29, and "230229" fails because
    // that year has no such day.
    return TryEncodeDate(2000 + year, month, day, date);
}

bool TConverter::TryStrToTime(const QString& timeStr, TDateTime& time)
{
    // The milliseconds are required here: "12:30:05,250" is read, while "12:30:05" fails on the
    // empty last group.
    int hour, minute, second, millisecond;
    if (!ReadGroup(timeStr, 1, 2, hour) || !ReadGroup(timeStr, 4, 2, minute) || !ReadGroup(timeStr, 7, 2, second)
        || !ReadGroup(timeStr, 10, 3, millisecond))
        return false;
    return TryEncodeTime(hour, minute, second, millisecond, time);
}

bool TConverter::TryCompressedStrToTime(const QString& timeStr, TDateTime& time)
{
    int hour, minute, second, millisecond = 0;
    if (!ReadGroup(timeStr, 1, 2, hour) || !ReadGroup(timeStr, 3, 2, minute) || !ReadGroup(timeStr, 5, 2, second))
        return false;
    // Six characters mean a time without milliseconds: "123005" is 12:30:05. With any other length
    // the seventh to ninth characters must be digits, as in "123005250".
    if (timeStr.size() != 6 && !ReadGroup(timeStr, 7, 3, millisecond))
        return false;
    return TryEncodeTime(hour, minute, second, millisecond, time);
}

TDateTime TConverter::StrToDateTime(const QString& str)
{
    const QString unknown = QString::fromUtf8(UnknownDateTime);
    // Takes back the text DateTimeToStr writes for zero, also with a full stop behind it, as at
    // the end of a sentence.
    if (str == unknown || str == unknown + QLatin1Char('.'))
        return 0;
    TDateTime result = 0;
    // The length picks the form: 23 characters with milliseconds, 19 without. A text of 23
    // characters that fails ends at the last throw, together with the texts of every other length.
    if (str.size() == 23 && TryParseFixedDateTime(str, true, result))
        return result;
    if (str.size() == 19) {
        if (TryParseFixedDateTime(str, false, result))
            return result;
        throw EInvalidDateTimeText(
            Common::Format(InvalidDateTimeTextMessage, StrToPrintable(str), PatternWithoutMilliseconds));
    }
    throw EInvalidDateTimeText(
        Common::Format(InvalidDateTimeTextMessage, StrToPrintable(str), PatternWithMilliseconds));
}

QString TConverter::DateTimeStrToFileNameStr(const QString& dateTimeStr)
{
    // Windows file names cannot hold ":", so a middle dot takes its place;
    // FileNameStrToDateTimeStr puts it back.
    return QString(dateTimeStr).replace(QLatin1Char(':'), QChar(0x00B7));
}

QString TConverter::FileNameStrToDateTimeStr(const QString& fileNameStr)
{
    return QString(fileNameStr).replace(QChar(0x00B7), QLatin1Char(':'));
}

// ---------------------------------------------------------------------------
// Readable control bytes

QString TConverter::StrToPrintable(const QByteArray& text, bool masked)
{
    QString out;
    out.reserve(text.size());
    // Goes through quint8 so that a byte above 0x7F stays in the range 0x80 to 0xFF instead of
    // widening as a negative number.
    for (const char ch : text)
        AppendPrintable(out, char16_t(quint8(ch)), masked);
    return out;
}

QString TConverter::StrToPrintable(const QString& text, bool masked)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        AppendPrintable(out, ch.unicode(), masked);
    return out;
}

QString TConverter::StrToPrintable(const char* text, bool masked)
{
    // Reads up to the first NUL, so bytes behind it are lost; data that may hold NUL needs the
    // QByteArray overload. A null pointer counts as empty text.
    return StrToPrintable(QByteArray(text), masked);
}

QByteArray TConverter::PrintableToStr(const QString& text)
{
    // Uses the default decoding rules. The result is cut to bytes, so a decoded value above 0xFF
    // keeps only its low byte.
    return LowBytes(DecodeReadable(text, {}));
}

// ---------------------------------------------------------------------------
// Code pages

QByteArray TConverter::SystemToCodePage(const QString& text, int page)
{
    // Windows-1250 is the base, and also the whole result for a page outside 0 to 3. The loop then
    // overwrites single bytes at the same index, so Encode has to give one byte for each character
    // of the text.
    QByteArray bytes = Common::Windows1250::Encode(text);
    if (page < 0 || page > 3)
        return bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        for (const TCodePageRow& row : DeviceCodePages) {
            if (row.Character == ch) {
                bytes[i] = char(PageByte(row, page));
                break;
            }
        }
    }
    return bytes;
}

// Widens each byte to the character with the same code, then swaps those found in the page's
// column. Bytes without a row, and all bytes when page is outside 0 to 3, keep that code.
QString TConverter::CodePageToSystem(const QByteArray& text, int page)
{
    QString result = BytesAsCharacters(text);
    if (page < 0 || page > 3)
        return result;
    for (QChar& ch : result) {
        for (const TCodePageRow& row : DeviceCodePages) {
            if (PageByte(row, page) == ch.unicode()) {
                ch = QChar(row.Character);
                // Stops at the first row that fits; otherwise the new character would be compared
                // with the rows after it.
                break;
            }
        }
    }
    return result;
}

QString TConverter::WinToISO8859_2(const QString& text)
{
    // The same pair of lists serves both directions, with the arguments swapped in ISO8859_2ToWin.
    // Both sides are text, so the target codes are carried as characters and not as bytes.
    return MapLetters(text, PolishLetters, ISO8859_2Letters);
}

QString TConverter::ISO8859_2ToWin(const QString& text)
{
    return MapLetters(text, ISO8859_2Letters, PolishLetters);
}

QString TConverter::WinToMazovia(const QString& text)
{
    return MapLetters(text, PolishLetters, MazoviaLetters);
}

QString TConverter::MazoviaToWin(const QString& text)
{
    return MapLetters(text, MazoviaLetters, PolishLetters);
}

QString TConverter::WinToASCII(const QString& text)
{
    return MapLetters(text, PolishLetters, ASCIILetters);
}

// ---------------------------------------------------------------------------
// Hexadecimal, numbers and amounts

bool TConverter::TryHexToInt(const QString& hex, qint64& value)
{
    QStringView digits(hex);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits = digits.mid(1);
    // Empty text or a lone minus sign fails here and leaves value as it was, unlike a wrong digit
    // further on.
    if (digits.isEmpty())
        return false;
    bool valid = true;
    quint64 accumulated = 0;
    for (const QChar ch : digits) {
        // A wrong digit makes the result false, but counts as 0 and the reading goes on: "1G" sets
        // value to 16 and returns false.
        const int digit = HexDigitValue(ch.unicode());
        if (digit < 0)
            valid = false;
        // Digits beyond sixteen push the highest ones out of the 64 bits.
        accumulated = (accumulated << 4) | quint64(digit < 0 ? 0 : digit);
    }
    // The sign is applied in unsigned arithmetic, where wrapping is defined, so
    // "-8000000000000000" causes no signed overflow. Sixteen digits fill the sign bit as well:
    // "FFFFFFFFFFFFFFFF" gives -1.
    value = negative ? qint64(0 - accumulated) : qint64(accumulated);
    return valid;
}

qint64 TConverter::HexToInt(const QString& hex)
{
    qint64 value = 0;
    if (!TryHexToInt(hex, value))
        throw EConvertError(Common::Format(InvalidHexMessage, hex));
    return value;
}

QString TConverter::StrToHexStr(const QByteArray& str)
{
    return BytesToHexStr(str, true, false);
}

QString TConverter::StrToHexStr(const QString& str)
{
    QString out;
    out.reserve(str.size() * 2);
    // Two is the smallest width, not a fixed one: a character above 0xFF takes three or four
    // digits, so U+0141 gives "141".
    for (const QChar ch : str)
        out += QStringLiteral("%1").arg(uint(ch.unicode()), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QByteArray TConverter::HexStrToStr(const QString& hexStr)
{
    return HexStrToBytes(hexStr);
}

QString TConverter::DataToHexStr(const void* data, qsizetype sizeInBytes, bool capitalLetters, bool invertByteOrder)
{
    const auto* bytes = static_cast<const quint8*>(data);
    const char* digits = capitalLetters ? HexDigitsUpper : HexDigitsLower;
    QString out;
    out.reserve(sizeInBytes * 2);
    for (qsizetype i = 0; i < sizeInBytes; ++i) {
        // Inverting changes the order of the bytes, not of the two digits inside one: the bytes 12
        // 34 give "3412".
        const quint8 b = bytes[invertByteOrder ? sizeInBytes - 1 - i : i];
        out.append(QLatin1Char(digits[b >> 4]));
        out.append(QLatin1Char(digits[b & 15]));
    }
    return out;
}

void TConverter::HexStrToData(const QString& hexStr, void* data, qsizetype capacity)
{
    const QByteArray bytes = HexStrToBytes(hexStr);
    // Copies no more than capacity bytes. When the text holds fewer, the rest of the target keeps
    // its old content, and a bad digit throws before anything is copied.
    std::memcpy(data, bytes.constData(), std::min(bytes.size(), capacity));
}

QString TConverter::BytesToHexStr(const QByteArray& bytes, bool capitalLetters, bool invertByteOrder)
{
    return DataToHexStr(bytes.constData(), bytes.size(), capitalLetters, invertByteOrder);
}

QByteArray TConverter::HexStrToBytes(const QString& hexStr)
{
    // Two digits make one byte; an odd last digit is not read, so "123" gives the single byte
    // 0x12.
    QByteArray bytes(hexStr.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(hexStr.at(2 * i).unicode());
        const int low = HexDigitValue(hexStr.at(2 * i + 1).unicode());
        // The message names only the pair that failed, not the whole text.
        if (high < 0 || low < 0)
            throw EConvertError(Common::Format(InvalidHexMessage, hexStr.mid(2 * i, 2)));
        bytes[i] = char(high << 4 | low);
    }
    return bytes;
}

QString TConverter::IntToStrSep(int value)
{
    // Widened to 64 bits before the sign is removed, because the smallest int has no positive
    // counterpart in int.
    const QString digits = QString::number(qAbs(qint64(value)));
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes in where the number of digits still to write is a multiple of three: in
        // 1234567 that is at 6 and at 3, giving "1 234 567". The test on i prevents a leading
        // space for 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(QLatin1Char(' '));
        out.append(digits.at(i));
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString TConverter::StrToStrLen(const QString& s, int len, TAlignment alignment, QChar fill, bool cutIfLonger)
{
    // Text that already fills len is cut only on request. A negative len is raised to 0, because
    // left returns the whole text for a negative count.
    if (s.size() >= len)
        return cutIfLonger ? s.left(std::max(len, 0)) : s;
    const qsizetype missing = len - s.size();
    switch (alignment) {
    case taLeftJustify:
        return s + QString(missing, fill);
    case taRightJustify:
        return QString(missing, fill) + s;
    case taCenter:
        break;
    }
    // One fill at each end per round; an odd shortfall leaves the extra fill
    // on the right, dropping the first character of the overshoot.
    const qsizetype rounds = (missing + 1) / 2;
    // "ab" centred in 5 lacks 3, so two rounds give six characters, and dropping the first leaves
    // one fill on the left and two on the right.
    QString out = QString(rounds, fill) + s + QString(rounds, fill);
    if (out.size() > len)
        out.remove(0, 1);
    return out;
}

QString TConverter::IntToStrLen(int value, int len, QChar fill)
{
    return DecimalRightJustified(value, len, fill);
}

QString TConverter::IntValueToAmountStr(int value)
{
    // Writes hundredths with the system's decimal separator and no grouping: 12345 becomes
    // "123.45" or "123,45". AmountStrToIntValueDef reads the same form back.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value) / 100.0, 'f', 2);
}

int TConverter::AmountStrToIntValueDef(const QString& amount, int defaultValue)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(amount, &ok);
    // Text that is no number in the system's locale, or that contains group separators, gives the
    // default value.
    if (!ok || !std::isfinite(number))
        return defaultValue;
    // Halves go to the even neighbour (the default rounding mode).
    const double hundredths = std::nearbyint(number * 100.0);
    // The range is tested while the number is still a double, since converting one that does not
    // fit into int is undefined. Rounding rather than cutting matters too: 0.29 times 100 lies
    // just below 29.
    if (hundredths < double(std::numeric_limits<int>::min()) || hundredths > double(std::numeric_limits<int>::max()))
        return defaultValue;
    return int(hundredths);
}

// ---------------------------------------------------------------------------
// Base64

QByteArray TConverter::Base64BytesToBytes(const QByteArray& input)
{
    // Qt's default decoding skips characters outside the alphabet, so line breaks do no harm, but
    // damaged input raises no error either.
    return QByteArray::fromBase64(input);
}

QByteArray TConverter::BytesToBase64Bytes(const QByteArray& input)
{
    return input.toBase64();
}

QByteArray TConverter::Base64StrToBytes(const QString& base64Str)
{
    return QByteArray::fromBase64(LowBytes(base64Str));
}

QString TConverter::BytesToBase64Str(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString TConverter::DataToBase64Str(const void* data, qsizetype sizeInBytes)
{
    return BytesToBase64Str(QByteArray(static_cast<const char*>(data), sizeInBytes));
}

QByteArray TConverter::Base64StrToStr(const QString& base64Str)
{
    return Base64StrToBytes(base64Str);
}

QString TConverter::StrToBase64Str(const QString& str)
{
    // Encodes the low byte of each character, so the text should carry bytes and not letters above
    // 0xFF.
    return BytesToBase64Str(LowBytes(str));
}

QByteArray TConverter::Base64URLToBase64(const QByteArray& base64URL)
{
    QByteArray result = base64URL;
    // Swaps only the two characters in which the alphabets differ; missing "=" padding is not
    // added.
    result.replace('-', '+').replace('_', '/');
    return result;
}

// ---------------------------------------------------------------------------
// Device byte strings and byte arrays

QByteArray TConverter::CharsToBytes(const QString& chars)
{
    return LowBytes(chars);
}

QByteArray TConverter::AnsiCharsToBytes(const QByteArray& chars)
{
    return chars;
}

QByteArray TConverter::CharsOf(
    const QByteArray& bytes, int offset, int len, bool withoutLeadingSpaces, bool withoutTrailingSpaces)
{
    // A negative offset counts as 0, and one past the end gives an empty result.
    const qsizetype start = std::min<qsizetype>(std::max(offset, 0), bytes.size());
    const qsizetype available = bytes.size() - start;
    // A negative len means up to the end. Spaces are removed after this cut, so they count toward
    // len: four bytes of "AB  CD" without trailing spaces give "AB".
    QByteArray result = bytes.mid(start, len < 0 ? available : std::min<qsizetype>(len, available));
    if (withoutLeadingSpaces) {
        qsizetype n = 0;
        while (n < result.size() && result.at(n) == ' ')
            ++n;
        result.remove(0, n);
    }
    if (withoutTrailingSpaces) {
        qsizetype n = result.size();
        // Only the space character is removed, not NUL or tabs. A field of nothing but spaces ends
        // up empty.
        while (n > 0 && result.at(n - 1) == ' ')
            --n;
        result.truncate(n);
    }
    return result;
}

QByteArray TConverter::AnsiCharsOf(
    const QByteArray& bytes, int offset, int len, bool withoutLeadingSpaces, bool withoutTrailingSpaces)
{
    return CharsOf(bytes, offset, len, withoutLeadingSpaces, withoutTrailingSpaces);
}

QByteArray TConverter::DataToBytes(const void* data, qsizetype sizeInBytes)
{
    return QByteArray(static_cast<const char*>(data), sizeInBytes);
}

QByteArray TConverter::ConcatBytes(const QByteArray& bytes1, const QByteArray& bytes2)
{
    return bytes1 + bytes2;
}

QByteArray TConverter::DeleteBytes(const QByteArray& bytes, int index, int count)
{
    QByteArray result = bytes;
    // An index outside the bytes or a count below 1 leaves them unchanged; a count that is too
    // large deletes up to the end.
    if (index < 0 || index >= result.size() || count <= 0)
        return result;
    result.remove(index, std::min<qsizetype>(count, result.size() - index));
    return result;
}

QByteArray TConverter::ExtractBytes(const QByteArray& bytes, int index, int count)
{
    // The same ranges as in DeleteBytes, but here a bad index or count gives an empty result.
    if (index < 0 || index >= bytes.size() || count <= 0)
        return QByteArray();
    return bytes.mid(index, std::min<qsizetype>(count, bytes.size() - index));
}

int TConverter::IndexOfByte(quint8 byte, const QByteArray& bytes, int fromIndex)
{
    // A negative start counts as 0, and a start past the end finds nothing and gives -1.
    for (qsizetype i = std::max(fromIndex, 0); i < bytes.size(); ++i)
        if (quint8(bytes.at(i)) == byte)
            return int(i);
    return -1;
}

QString TConverter::LeadingSpacesOf(const QString& text)
{
    qsizetype n = 0;
    // For a text of nothing but spaces this and TrailingSpacesOf both return the whole text, so
    // the two results must not be added up blindly.
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    return text.left(n);
}

QString TConverter::TrailingSpacesOf(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == QLatin1Char(' '))
        ++n;
    return text.right(n);
}

QString TConverter::TrimNUL(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first).unicode() == 0)
        ++first;
    // Stopping at first keeps the range from turning negative when the text is all NUL; the result
    // is then empty. A NUL between other characters stays.
    while (last > first && s.at(last - 1).unicode() == 0)
        --last;
    return s.mid(first, last - first);
}

QByteArray TConverter::TrimNUL(const QByteArray& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == 0)
        ++first;
    while (last > first && s.at(last - 1) == 0)
        --last;
    return s.mid(first, last - first);
}

QString TConverter::GetToNUL(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    // A text that starts with NUL gives an empty result; one without NUL is returned whole.
    return nul < 0 ? s : s.left(nul);
}

QByteArray TConverter::GetToNUL(const QByteArray& s)
{
    const qsizetype nul = s.indexOf('\0');
    return nul < 0 ? s : s.left(nul);
}

// ---------------------------------------------------------------------------
// Compressed data

QByteArray TConverter::ZDecompress(
    const QByteArray& compressedData, bool checkAdler32, bool raiseOnError, bool resetOnError, qsizetype maxSize)
{
    const auto* data = reinterpret_cast<const quint8*>(compressedData.constData());
    const qsizetype size = compressedData.size();
    // Brings a negative limit to 0 and a large one down to MaxDecompressedSize, which InflateRaw
    // relies on when it adds one byte to the limit.
    maxSize = std::clamp<qsizetype>(maxSize, 0, MaxDecompressedSize);
    // Without the check the input is taken as raw deflate data with no zlib header, so the flag
    // also chooses the expected format.
    if (!checkAdler32)
        return InflateRaw(data, size, maxSize);

    // The zlib header is read here and the trailer compared by hand, so that
    // a check mismatch can be handled as the caller asks.
    if (size < 6)
        throw EZDecompressionError(QString::fromLatin1(zError(Z_BUF_ERROR)));
    const quint8 cmf = data[0];
    const quint8 flg = data[1];
    // The two header bytes, read as one big-endian number, must divide by 31: 0x78 0x9C is 30876,
    // which is 31 times 996.
    if ((cmf * 256 + flg) % 31 != 0)
        throw EZDecompressionError(QStringLiteral("incorrect header check"));
    if ((cmf & 0x0F) != Z_DEFLATED)
        throw EZDecompressionError(QStringLiteral("unknown compression method"));
    // The upper four bits plus 8 are the window size in bits: 0x78 gives 7 + 8 = 15, the largest
    // allowed.
    if ((cmf >> 4) + 8 > MAX_WBITS)
        throw EZDecompressionError(QStringLiteral("invalid window size"));
    if (flg & 0x20)
        throw EZDecompressionError(QString::fromLatin1(zError(Z_NEED_DICT)));

    // The trailer is still part of this input; inflate stops at the end of the last block and
    // leaves it unread.
    QByteArray output = InflateRaw(data + 2, size - 2, maxSize);
    const quint8* trailer = data + size - 4;
    // The checksum is stored with its highest byte first. It is taken from the last four bytes of
    // the input, so extra bytes behind the stream lead to a mismatch.
    const quint32 expected
        = quint32(trailer[0]) << 24 | quint32(trailer[1]) << 16 | quint32(trailer[2]) << 8 | trailer[3];
    if (Cryptography::Adler32::Adler32(output) == expected)
        return output;
    // The flags apply to a checksum mismatch only, and raiseOnError goes before resetOnError. With
    // both off the caller gets the unpacked bytes in spite of the mismatch; errors in the header,
    // the data or the size throw whatever the flags.
    if (raiseOnError)
        throw EZDecompressionError(QString::fromUtf8(ChecksumMismatchMessage));
    if (resetOnError)
        return QByteArray();
    return output;
}
