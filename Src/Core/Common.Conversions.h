#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

#include <array>

class QDate;
class QDateTime;

// An OLE Automation date: days since 1899-12-30, the fraction being the time
// of day.
using TDateTime = double;

namespace Common::Conversions {

// Where TConverter::StrToStrLen puts the text in its field.
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

} // namespace Common::Conversions

// A date-time text that is in neither of the two DateTimeToStr forms.
PELMAR_DECLARE_EXCEPTION(EInvalidDateTimeText, Exception)
// A UTC time text whose date or time groups do not convert.
PELMAR_DECLARE_EXCEPTION(EInvalidUTCTimeStr, Exception)
// EConvertError (Common.Exception.h): a text that is not the hexadecimal
// number or digit pairs it should be.
// Compressed data that are corrupt, truncated, too large or fail their check.
PELMAR_DECLARE_EXCEPTION(EZDecompressionError, Exception)

namespace Common::Conversions {

// Names of control bytes in the program's two readable forms: the printable
// form of logs and messages uses every row, the readable sequence notation
// of typed and stored device sequences only the rows marked InSequence
// (there tab is "<WCK>" too and 0x00, 0x0B, 0x0F, 0x12, 0x16, 0x19, 0x1D,
// 0x1E, 0x1F and "@" have no name). The order is the order in which
// decoding replaces them; "<RVI>" is only ever read back.
struct TControlByteName
{
    quint8 Code;
    const char* Name;
    bool InSequence;
};

inline constexpr std::array<TControlByteName, 33> ControlByteNames = { {
    { 0x00, "<NUL>", false },
    { 0x01, "<SOH>", true },
    { 0x02, "<STX>", true },
    { 0x03, "<ETX>", true },
    { 0x04, "<EOT>", true },
    { 0x05, "<ENQ>", true },
    { 0x06, "<ACK>", true },
    { 0x07, "<BEL>", true },
    { 0x08, "<BS>", true },
    { 0x09, "<WCK>", true },
    { 0x0A, "<LF>", true },
    { 0x0B, "<VT>", false },
    { 0x0C, "<FF>", true },
    { 0x0D, "<CR>", true },
    { 0x0E, "<SO>", true },
    { 0x0F, "<SI>", false },
    { 0x10, "<DLE>", true },
    { 0x11, "<DC1>", true },
    { 0x12, "<DC2>", false },
    { 0x13, "<DC3>", true },
    { 0x14, "<DC4>", true },
    { 0x15, "<NAK>", true },
    { 0x16, "<SYN>", false },
    { 0x17, "<ETB>", true },
    { 0x18, "<CAN>", true },
    { 0x19, "<EM>", false },
    { 0x1A, "<SUB>", true },
    { 0x1B, "<ESC>", true },
    { 0x1C, "<FS>", true },
    { 0x1D, "<GS>", false },
    { 0x1E, "<RS>", false },
    { 0x1F, "<US>", false },
    { 0x40, "<RVI>", false },
} };

// The one decoder of both readable forms. Names are replaced first, row by
// row in table order; then each "<#$" escape of hexadecimal digits closed
// by ">" becomes the character of its value. The forms differ in the names
// they know and in what becomes of a bad escape.
struct TReadableDecoding
{
    enum class TBadEscape
    {
        Drop, // the whole escape vanishes; an unclosed one ends the text
        DropMarkerOnly, // only its "<" goes; the rest stays as text
        Keep, // stays as it is
    };
    bool SequenceNamesOnly = false;
    TBadEscape BadEscape = TBadEscape::Drop;
    // -1: any number TConverter::TryHexToInt reads, its low 16 bits;
    // otherwise plain hexadecimal digits worth at most this.
    qint64 MaxValue = -1;
    // After an escape the search resumes two characters before it, so that
    // what the replacement leaves can join the text before it into a new
    // escape; otherwise right after the replaced character.
    bool Rescan = true;
};
QString DecodeReadable(const QString& text, const TReadableDecoding& rules);


// The Polish letters in the printers' code pages, by code-page number:
// 0 Mazovia, 1 Windows-1250, 2 ISO-8859-2, 3 CP852. The printers' CP852 has
// ź/ż and Ź/Ż the other way round from the published assignment.
struct TCodePageRow
{
    char16_t Character;
    quint8 Mazovia;
    quint8 Windows1250;
    quint8 ISO8859_2;
    quint8 CP852;
};

inline constexpr std::array<TCodePageRow, 20> DeviceCodePages = { {
    { u'\u0105', 0x86, 0xB9, 0xB1, 0xA5 }, // ą
    { u'\u0107', 0x8D, 0xE6, 0xE6, 0x86 }, // ć
    { u'\u0119', 0x91, 0xEA, 0xEA, 0xA9 }, // ę
    { u'\u0142', 0x92, 0xB3, 0xB3, 0x88 }, // ł
    { u'\u0144', 0xA4, 0xF1, 0xF1, 0xE4 }, // ń
    { u'\u00F3', 0xA2, 0xF3, 0xF3, 0xA2 }, // ó
    { u'\u015B', 0x9E, 0x9C, 0xB6, 0x98 }, // ś
    { u'\u017A', 0xA6, 0x9F, 0xBC, 0xBE }, // ź
    { u'\u017C', 0xA7, 0xBF, 0xBF, 0xAB }, // ż
    { u'\u0104', 0x8F, 0xA5, 0xA1, 0xA4 }, // Ą
    { u'\u0106', 0x95, 0xC6, 0xC6, 0x8F }, // Ć
    { u'\u0118', 0x90, 0xCA, 0xCA, 0xA8 }, // Ę
    { u'\u0141', 0x9C, 0xA3, 0xA3, 0x9D }, // Ł
    { u'\u0143', 0xA5, 0xD1, 0xD1, 0xE3 }, // Ń
    { u'\u00D3', 0xA3, 0xD3, 0xD3, 0xE0 }, // Ó
    { u'\u015A', 0x98, 0x8C, 0xA6, 0x97 }, // Ś
    { u'\u0179', 0xA0, 0x8F, 0xAC, 0xBD }, // Ź
    { u'\u017B', 0xA1, 0xAF, 0xAF, 0x8D }, // Ż
    { u'\u02D9', 0xFF, 0xFF, 0xFF, 0xFF }, // ˙
    { u'\u0139', 0xC5, 0xC5, 0xC5, 0xC5 }, // Ĺ
} };

// The row's byte in code page 0..3.
constexpr quint8 PageByte(const TCodePageRow& row, int page)
{
    switch (page) {
    case 0:
        return row.Mazovia;
    case 1:
        return row.Windows1250;
    case 2:
        return row.ISO8859_2;
    default:
        return row.CP852;
    }
}

// Letter lists of the older letter-for-letter conversions, position by
// position: the Polish letters, and their ISO-8859-2 and Mazovia bytes read as
// Windows-1250 characters.
inline constexpr char16_t PolishLetters[] = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
inline constexpr char16_t ISO8859_2Letters[] = u"±ćęłńó¶ĽżˇĆĘŁŃÓ¦¬Ż";
inline constexpr char16_t MazoviaLetters[] = u"\u2020\u0164\u2018\u2019\u00A4\u02D8\u017E\u00A6\u00A7"
                                             u"\u0179\u2022\u0090\u015B\u0104\u0141\u0098\u00A0\u02C7";
inline constexpr char16_t ASCIILetters[] = u"acelnoszzACELNOSZZ";

// Output of ZDecompress beyond this size is refused; a caller that knows its
// data to be smaller asks for less.
inline constexpr qsizetype MaxDecompressedSize = qsizetype(256) * 1024 * 1024;

// OLE dates. The encoders answer false for an impossible date (or a year
// outside 1..9999) or time of day.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
// The date with its time of day; before 1899-12-30 the time still counts
// forward from the start of its (negative) day, so it is taken away.
TDateTime CombineDateTime(TDateTime date, TDateTime time);
// A date, or a date and time to the millisecond, as an OLE date; 0 for an
// invalid one.
TDateTime EncodeDate(const QDate& date);
TDateTime EncodeDateTime(const QDateTime& moment);
// The day and the millisecond of the day, the time rounded to the nearest
// millisecond (just before midnight gives the next day); false for a value
// outside 0001-01-01 to 9999-12-31 or not a number.
bool DecodeDateTime(TDateTime value, QDate& date, int& msecOfDay);

} // namespace Common::Conversions

// Conversions between texts, device byte strings (QByteArray, one byte of
// device data per element), hexadecimal, Base64, dates and compressed data.
// Pure functions only.
class TConverter
{
public:
    TConverter() = delete;

    // Dates and times. Parsers read fixed positions (year 1-4, month 6-7,
    // day 9-10, hour 12-13, minute 15-16, second 18-19, milliseconds 21-23)
    // and ignore the separators between them.
    static TDateTime UTCToSystemTime(TDateTime utc);
    static TDateTime UTCStrToLocalTime(const QString& utcStr);
    static TDateTime UTCStrToSystemTime(const QString& utcStr);
    // "YYYY-MM-DD HH:NN:SS,ZZZ" or "YYYY-MM-DD HH:NN:SS"; "Nieznana data i
    // czas" for 0 when unknownDateTimeIfZero.
    static QString DateTimeToStr(TDateTime dateTime, bool withMilliseconds, bool unknownDateTimeIfZero);
    static bool TryStrToDate(const QString& dateStr, TDateTime& date);
    static bool TryCompressedStrToDate(const QString& dateStr, TDateTime& date);
    static bool TryStrToTime(const QString& timeStr, TDateTime& time);
    static bool TryCompressedStrToTime(const QString& timeStr, TDateTime& time);
    static TDateTime StrToDateTime(const QString& str);
    static QString DateTimeStrToFileNameStr(const QString& dateTimeStr);
    static QString FileNameStrToDateTimeStr(const QString& fileNameStr);

    // Readable form of device bytes for logs and messages: control bytes by
    // name, everything outside blank.."z" as "<#$hh>". With masked, control
    // bytes below 0x20 become one blank each.
    static QString StrToPrintable(const QByteArray& text, bool masked = false);
    static QString StrToPrintable(const QString& text, bool masked = false);
    static QString StrToPrintable(const char* text, bool masked = false);
    // Device bytes back from the readable form; malformed escapes are dropped.
    static QByteArray PrintableToStr(const QString& text);

    // Device code pages 0..3 (0 Mazovia, 1 Windows-1250, 2 ISO-8859-2,
    // 3 CP852).
    static QByteArray SystemToCodePage(const QString& text, int page);
    static QString CodePageToSystem(const QByteArray& text, int page);
    static QString WinToISO8859_2(const QString& text);
    static QString ISO8859_2ToWin(const QString& text);
    static QString WinToMazovia(const QString& text);
    static QString MazoviaToWin(const QString& text);
    static QString WinToASCII(const QString& text);

    // Hexadecimal, numbers and amounts.
    static bool TryHexToInt(const QString& hex, qint64& value);
    static qint64 HexToInt(const QString& hex);
    static QString StrToHexStr(const QByteArray& str);
    static QString StrToHexStr(const QString& str);
    static QByteArray HexStrToStr(const QString& hexStr);
    static QString DataToHexStr(const void* data, qsizetype sizeInBytes, bool capitalLetters, bool invertByteOrder);
    // Writes at most capacity bytes (one per digit pair) into data.
    static void HexStrToData(const QString& hexStr, void* data, qsizetype capacity);
    static QString BytesToHexStr(const QByteArray& bytes, bool capitalLetters = true, bool invertByteOrder = false);
    static QByteArray HexStrToBytes(const QString& hexStr);
    static QString IntToStrSep(int value);
    static QString StrToStrLen(const QString& s, int len, Common::Conversions::TAlignment alignment, QChar fill, bool cutIfLonger);
    static QString IntToStrLen(int value, int len, QChar fill);
    static QString IntValueToAmountStr(int value);
    static int AmountStrToIntValueDef(const QString& amount, int defaultValue);

    // Base64, standard alphabet with padding, no line breaks.
    static QByteArray Base64BytesToBytes(const QByteArray& input);
    static QByteArray BytesToBase64Bytes(const QByteArray& input);
    static QByteArray Base64StrToBytes(const QString& base64Str);
    static QString BytesToBase64Str(const QByteArray& bytes);
    static QString DataToBase64Str(const void* data, qsizetype sizeInBytes);
    static QByteArray Base64StrToStr(const QString& base64Str);
    static QString StrToBase64Str(const QString& str);
    static QByteArray Base64URLToBase64(const QByteArray& base64URL);

    // Device byte strings and byte arrays.
    static QByteArray CharsToBytes(const QString& chars);
    static QByteArray AnsiCharsToBytes(const QByteArray& chars);
    // len bytes from offset (negative offset: 0, negative len: to the end),
    // optionally without leading and trailing blanks.
    static QByteArray CharsOf(const QByteArray& bytes, int offset, int len, bool withoutLeadingSpaces = false,
        bool withoutTrailingSpaces = false);
    static QByteArray AnsiCharsOf(const QByteArray& bytes, int offset, int len, bool withoutLeadingSpaces = false,
        bool withoutTrailingSpaces = false);
    static QByteArray DataToBytes(const void* data, qsizetype sizeInBytes);
    static QByteArray ConcatBytes(const QByteArray& bytes1, const QByteArray& bytes2);
    // A copy without count bytes from index; bytes itself stays as it is.
    static QByteArray DeleteBytes(const QByteArray& bytes, int index, int count);
    static QByteArray ExtractBytes(const QByteArray& bytes, int index, int count);
    static int IndexOfByte(quint8 byte, const QByteArray& bytes, int fromIndex);
    static QString LeadingSpacesOf(const QString& text);
    static QString TrailingSpacesOf(const QString& text);
    static QString TrimNUL(const QString& s);
    static QByteArray TrimNUL(const QByteArray& s);
    static QString GetToNUL(const QString& s);
    static QByteArray GetToNUL(const QByteArray& s);

    // Inflates a zlib stream whose Adler-32 trailer is checked here
    // (checkAdler32), or raw deflate data. On a check mismatch: raise when
    // raiseOnError, else empty when resetOnError, else the output. Corrupt,
    // truncated or oversized data (output beyond maxSize, itself at most
    // MaxDecompressedSize) always raise EZDecompressionError; inflating
    // stops at the limit, never past it.
    static QByteArray ZDecompress(const QByteArray& compressedData, bool checkAdler32, bool raiseOnError,
        bool resetOnError, qsizetype maxSize = Common::Conversions::MaxDecompressedSize);
};
