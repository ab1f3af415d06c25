/*
 * Sets how the printer reports command results, reads the two kinds of error-code answer and tells
 * an automatic result frame from a data answer. The mode decides how a result is checked; "#E"
 * carries its code after the marker, "#Z" before it. Both parsers and the frame test share the
 * same digit conversion, but the parsers raise on a bad answer while the frame test just returns
 * false. The remaining builders open the drawer and switch the protocol.
 */
#include "Protocol.Commands.Control.h"

#include "Protocol.Encoding.h"
#include "Protocol.FrameCodec.h"
#include "Translation.h"

#include <limits>

namespace Protocol::Commands::Control {

// Indexed by the ordinal of TErrorHandlingMode, so the order must follow the enum.
const std::array<const char*, 5> ErrorHandlingModeTexts = {
    TRANSLATABLE("Drukarka raportuje błędy użytkownikowi na wyświetlaczu"),
    TRANSLATABLE("Program odpytuje drukarkę o rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka raportuje błędy i automatycznie odsyła rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka automatycznie odsyła rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka automatycznie odsyła rezultaty wykonania komend, które nie powodują odsyłania danych"),
};

namespace {

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits to an int; false when there are none or the value does not
// fit (a printer that sends such a code sent garbage).
bool DigitsToInt(const QByteArray& digits, bool negative, int& value)
{
    if (digits.isEmpty())
        return false;
    // The negative limit is one larger, so that -2147483648 still fits. Testing after each digit
    // also keeps the 64-bit sum from overflowing on a long run of digits.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 result = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c))
            return false;
        result = result * 10 + (c - '0');
        if (result > limit)
            return false;
    }
    value = int(negative ? -result : result);
    return true;
}

QByteArray TrimControlAndBlanks(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
    // trimmed as if they were control characters.
    while (begin < end && quint8(text.at(begin)) <= ' ')
        ++begin;
    while (end > begin && quint8(text.at(end - 1)) <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// The code of an automatic result: blanks and control characters, an
// optional sign and decimal digits, blanks and control characters.
bool CodeBeforeMarker(const QByteArray& text, int& code)
{
    QByteArray number = TrimControlAndBlanks(text);
    bool negative = false;
    // One sign at most is removed; "+-5" or a blank after the sign then fails the digit test.
    if (number.startsWith('-') || number.startsWith('+')) {
        negative = number.startsWith('-');
        number.remove(0, 1);
    }
    return DigitsToInt(number, negative, code);
}

} // namespace

int GetResultCheckKind(TErrorHandlingMode mode)
{
    switch (mode) {
    case ehmDisplayOnPrinter:
        return ResultCheckNone;
    case ehmQueryResults:
        return ResultCheckEnq;
    // The three automatic modes share this kind.
    default:
        return ResultCheckAutoAnswer;
    }
}

QByteArray BuildSetErrorModeCommand(TErrorHandlingMode mode)
{
    return QByteArray::number(int(mode)) + "#e";
}

QByteArray BuildReadLastErrorRequest(const QString& ignoredParameter, int codePage)
{
    return Protocol::Encoding::EncodeForPrinter(ignoredParameter, codePage) + "#n";
}

int ParseLastErrorAnswer(const QByteArray& answer)
{
    static const char* const missingMarker = TRANSLATABLE("Odpowiedź nie zawiera znacznika kodu błędu #E.");
    const qsizetype marker = answer.indexOf("#E");
    if (marker < 0)
        throw EInvalidLastErrorResponse(Translate(missingMarker));
    // Takes the digits directly after the marker and stops at the first other byte: "#E12;x" gives
    // 12, while "#E-1" has no digits and raises.
    qsizetype end = marker + 2;
    while (end < answer.size() && IsAsciiDigit(answer.at(end)))
        ++end;
    int code = 0;
    if (!DigitsToInt(answer.mid(marker + 2, end - marker - 2), false, code))
        throw EInvalidLastErrorResponse(Translate(missingMarker));
    return code;
}

int ParseAutoErrorAnswer(const QByteArray& answer, QByteArray& rest)
{
    static const char* const missingMarker
        = TRANSLATABLE("Odpowiedź nie zawiera znacznika automatycznego kodu błędu #Z.");
    const qsizetype marker = answer.indexOf("#Z");
    int code = 0;
    // Everything before the marker must form the code: " 16#Zabc" gives 16, but "x16#Zabc" raises.
    if (marker < 0 || !CodeBeforeMarker(answer.left(marker), code))
        throw EInvalidLastErrorResponse(Translate(missingMarker));
    // Set only after the code has been accepted, so rest stays untouched when this raises.
    rest = answer.mid(marker + 2);
    return code;
}

bool IsResultFrame(const QByteArray& received)
{
    const qsizetype start = received.indexOf(FrameCodec::FrameStart);
    if (start < 0)
        return false;
    const qsizetype begin = start + FrameCodec::FrameStart.size();
    // Searched from behind the frame start, so stray bytes ahead of the frame cannot supply the
    // end.
    const qsizetype end = received.indexOf(FrameCodec::FrameEnd, begin);
    // The first frame end must also be the last thing received; a second frame or a trailing byte
    // makes the answer no result frame.
    if (end < 0 || end + FrameCodec::FrameEnd.size() != received.size())
        return false;
    const QByteArray payload = received.mid(begin, end - begin);
    const qsizetype marker = payload.indexOf("#Z");
    int code = 0;
    // "0#Z" passes, as does "0#Z" with a CR behind it. "0#Zabc" fails, because bytes other than
    // blanks and control characters after the marker mean data or check digits.
    return marker >= 0 && CodeBeforeMarker(payload.left(marker), code)
        && TrimControlAndBlanks(payload.mid(marker + 2)).isEmpty();
}

QByteArray BuildOpenDrawerCommand()
{
    return QByteArrayLiteral("1$d ");
}

QByteArray BuildSetProtocolCommand(int value)
{
    // Parameter number and value each end with CR: value 1 gives "1^c5", CR, "1", CR.
    return "1^c5\r" + QByteArray::number(value) + '\r';
}

QByteArray BuildSetProtocolXmlPacket(int value)
{
    return R"(<pakiet><konfiguracja akcja="ustaw"><ustaw identyfikator="5">)" + QByteArray::number(value)
        + "</ustaw></konfiguracja></pakiet>";
}

} // namespace Protocol::Commands::Control
