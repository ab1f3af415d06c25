/*
 * Writes the online part's orders and queries as printer commands and reads the answers back into
 * strings, structs and display lines. Builders join the fields in a fixed order, each closed by
 * the terminator its command expects, and encode the finished text once at the end. Parsers go the
 * other way: they decode the answer, move a cursor past the marker and take the fields one by one,
 * so the order of the calls is the wire format. Nothing is kept between calls; a read that spans
 * several answers is driven by the caller through the end flags returned here.
 */
#include "Protocol.Commands.Online.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"

#include <QRegularExpression>

namespace Protocol::Commands::Online {

namespace {

using Fields::FourDigits;
using Fields::TwoDigits;
using Protocol::Encoding::EncodeForPrinter;
using TextFields::CR;
using TextFields::Slash;

QString Number(int value)
{
    return QString::number(value);
}

// "YYYY-MM-DD HH:NN:SS"; the printer expects ":" whatever the locale.
QString LogDateTime(TDateTime value)
{
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    return FourDigits(f.Year) + u'-' + TwoDigits(f.Month) + u'-' + TwoDigits(f.Day) + u' ' + TwoDigits(f.Hour) + u':'
        + TwoDigits(f.Minute) + u':' + TwoDigits(f.Second);
}

// "DD-MM-YYYY HH:NN"
QString DocumentDateTime(TDateTime value)
{
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    return TwoDigits(f.Day) + u'-' + TwoDigits(f.Month) + u'-' + FourDigits(f.Year) + u' ' + TwoDigits(f.Hour) + u':'
        + TwoDigits(f.Minute);
}

// "YY;MM;DD;HH;NN;SS"
QString StampDateTime(TDateTime value)
{
    // The year loses its century here: 2031 is sent as 31.
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    return TwoDigits(f.Year % 100) + u';' + TwoDigits(f.Month) + u';' + TwoDigits(f.Day) + u';' + TwoDigits(f.Hour)
        + u';' + TwoDigits(f.Minute) + u';' + TwoDigits(f.Second);
}

// Searches by code, not by position, because the codes have gaps (30, 64, 1000 in the HTTP-client
// table). A code without a row gives an empty string, which AddCodeLine takes as unknown.
QString TextOf(const auto& table, int code)
{
    for (const TCodeText& row : table)
        if (row.Code == code)
            return QString::fromUtf8(row.Text);
    return {};
}

// The decoded answer with the cursor past the marker; EOnlineInvalid with
// the pattern (translated) and the answer when the marker is missing.
TReadCursor Start(const QString& answer, const QString& marker, const char* pattern, const QString& quoted)
{
    TReadCursor cursor;
    cursor.Init(answer);
    // The quoted text is separate from the searched one because ParsePublicKeys searches a cleaned
    // copy but reports the answer as received.
    if (!cursor.SkipTo(marker))
        throw EOnlineInvalid(Common::Format(Translate(pattern), quoted));
    return cursor;
}

QString Decoded(const QByteArray& answer, int codePage)
{
    return Protocol::Encoding::DecodeFromPrinter(answer, codePage);
}

// The labels of a connection-error record, in the order of its fields.
constexpr const char* ErrorRecordLabels[] = {
    TRANSLATABLE("Identyfikator serwera"),
    TRANSLATABLE("Komenda, jaką wywoływany jest test połączenia"),
    TRANSLATABLE("Adres serwera"),
    TRANSLATABLE("Informacje o operacji"),
    TRANSLATABLE("Informacje o błędzie"),
    TRANSLATABLE("Kod błędu http zwrócony przez serwer"),
    TRANSLATABLE("Ilość wystąpień błędu http z serwera"),
    TRANSLATABLE("Kod błędu klienta"),
    TRANSLATABLE("Ilość wystąpień błędu klienta"),
    TRANSLATABLE("Rozwiązanie"),
};

// The values index ErrorRecordLabels, so both lists must keep the same order and length; a field
// added to one needs its label in the other.
enum TErrorRecordField
{
    erServerId,
    erTestCommand,
    erAddress,
    erOperation,
    erError,
    erHttpCode,
    erHttpCount,
    erClientCode,
    erClientCount,
    erSolution,
};

void AddRecordLine(QStringList& lines, TErrorRecordField field, const QString& value)
{
    Reads::AddLine(lines, QString::fromUtf8(ErrorRecordLabels[field]) + QStringLiteral(": ") + value);
}

// A code the table knows as its labelled line; any other with the pattern,
// translated before the number goes in.
void AddCodeLine(
    QStringList& lines, TErrorRecordField field, const QString& knownText, int code, const char* unknownPattern)
{
    // The unknown pattern carries its own label, so it bypasses AddRecordLine: server id 77 gives
    // "Identyfikator serwera: 77 - nieznany" before translation.
    if (!knownText.isEmpty())
        AddRecordLine(lines, field, knownText);
    else
        lines << Common::Format(Protocol::Translation::TranslateText(QString::fromUtf8(unknownPattern)), code);
}

} // namespace

QByteArray BuildMACCommand(const QString& mac, int codePage)
{
    return EncodeForPrinter(QStringLiteral("$u") + mac + Slash, codePage);
}

QByteArray BuildSetCertificatesCommand(const QString& data, bool withDate, TDateTime dateTime, int codePage)
{
    // The stamp stands in front of the command name with nothing between them, and the name itself
    // changes to "@SCERX" when a date is sent.
    const QString head = withDate ? StampDateTime(dateTime) + QStringLiteral("@SCERX") : QStringLiteral("@SCER");
    return EncodeForPrinter(head + data + CR, codePage);
}

QString BytesToHex(const QByteArray& bytes)
{
    // toHex writes lower-case digits, hence toUpper.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QList<QByteArray> BuildCertificateCommands(int target, const QString& hexText, int codePage, int chunkLength)
{
    // The length is the loop's step below: 0 would never end it and a negative one would move the
    // position backwards.
    if (chunkLength <= 0)
        chunkLength = DefaultCertificateChunkLength;
    // The size goes out in bytes, the offsets in characters. With 3000 digits and the default
    // chunk length each command announces 1500, the offsets are 0, 1024 and 2048, and the last
    // chunk holds 952 characters.
    const qsizetype length = hexText.size();
    const QString head = QStringLiteral("@CERT") + Number(target + 1) + Slash + QString::number(length / 2) + Slash;
    QList<QByteArray> commands;
    for (qsizetype position = 0; position < length; position += chunkLength)
        commands << EncodeForPrinter(
            head + QString::number(position) + Slash + hexText.mid(position, chunkLength) + CR, codePage);
    return commands;
}

QByteArray BuildCertificateQuery(int target)
{
    // Targets count from 0 in the program and from 1 on the wire.
    return "?CERT" + QByteArray::number(target + 1) + '/';
}

QByteArray BuildServerAddressCommand(int kind, const QString& address, int codePage)
{
    return EncodeForPrinter(QStringLiteral("@SERW") + address + CR + Number(kind + 1) + Slash, codePage);
}

QByteArray BuildServerAddressQuery(int kind)
{
    return "?SERW" + QByteArray::number(kind + 1) + '/';
}

QByteArray BuildUSBSettingsCommand(const TUSBSettings& s, int codePage)
{
    // The product ids come before the vendor ids here, unlike in the answer.
    return EncodeForPrinter(Number(s.ActionIndex) + QStringLiteral("@usb") + s.ModemPID + CR + s.ExPID + CR + s.ModemVID
            + CR + s.ExVID + CR + Number(s.ModemTypeIndex) + Slash + Number(s.ExTypeIndex) + Slash + s.ModemInterface
            + Slash + s.ExInterface + Slash + s.ModemProtocol + Slash + s.ExProtocol + Slash,
        codePage);
}

QByteArray BuildUSBSettingsQuery()
{
    return "?usb";
}

QByteArray BuildLogRequest(
    TDateTime from, TDateTime to, const QString& level, const QString& module, bool first, int codePage)
{
    // Apart from the last field the requests of one read are alike; that field alone tells the
    // printer whether to start or to go on.
    return EncodeForPrinter(QStringLiteral("@LOG") + LogDateTime(from) + CR + LogDateTime(to) + CR + level + CR + module
            + CR + (first ? QStringLiteral("0/") : QStringLiteral("1/")),
        codePage);
}

QByteArray BuildProtectedMemoryPrintoutsCommand(const TProtectedMemoryPrintouts& p, int codePage)
{
    const QString mode = Number(p.PrintingModeIndex);
    // The last document has an order of its own without range data. Leaving here also keeps the
    // index into rangeCodes below 3.
    if (p.RangeTypeIndex >= 3) {
        // Invoices and reports swap places against the view's list (1 becomes "2", 2 becomes "1");
        // types from 3 up share "3".
        QString type = QStringLiteral("3");
        if (p.PrintoutTypeIndex == 0)
            type = QStringLiteral("0");
        else if (p.PrintoutTypeIndex == 1)
            type = QStringLiteral("2");
        else if (p.PrintoutTypeIndex == 2)
            type = QStringLiteral("1");
        return EncodeForPrinter(mode + QStringLiteral("@PML") + type + Slash, codePage);
    }
    // Codes by range: all, dates, numbers.
    static const char* const rangeCodes[] = { "2", "0", "1" };
    QString command = mode + QStringLiteral("@PR");
    // A negative range must not reach the table, so its code is left out.
    if (p.RangeTypeIndex >= 0)
        command += QLatin1String(rangeCodes[p.RangeTypeIndex]);
    // Here the type goes out as its list position, unlike in "@PML". Mode 0, numbers 5 to 9 and
    // type 1 give "0@PR1/1/5", CR, "9", CR.
    command += Slash + Number(p.PrintoutTypeIndex) + Slash;
    switch (p.RangeTypeIndex) {
    case 0:
        // The whole memory still needs both bounds, so zeros fill their places.
        command += QStringLiteral("0") + CR + QStringLiteral("0") + CR;
        break;
    case 1:
        command += LogDateTime(p.FromDate) + CR + LogDateTime(p.ToDate) + CR;
        break;
    case 2:
        command += p.FromNumber + CR + p.ToNumber + CR;
        break;
    default:
        break;
    }
    return EncodeForPrinter(command, codePage);
}

QByteArray BuildDataInitializationCommand(
    const QString& uniqueNumber, const QString& serialNumber, const QString& mac, int codePage)
{
    return EncodeForPrinter(QStringLiteral("#XD") + uniqueNumber + CR + serialNumber + CR + mac + Slash, codePage);
}

QByteArray BuildProtectedMemoryDocumentCommand(const TProtectedMemoryDocument& d, int codePage)
{
    // Ranges 1 and 2 both send the number texts; only the range digit tells printout numbers from
    // JPK numbers. In the types mask 10 is bits 1 and 3, receipts and invoices.
    const bool byDates = d.RangeTypeIndex == 0;
    const QString from = byDates ? DocumentDateTime(d.FromDate) : d.FromNumber;
    const QString to = byDates ? DocumentDateTime(d.ToDate) : d.ToNumber;
    return EncodeForPrinter(QStringLiteral("@PMR") + Number(d.RangeTypeIndex + 1) + Slash + Number(d.DocumentTypesMask)
            + Slash + from + CR + to + CR,
        codePage);
}

QString HTTPClientErrorText(int code)
{
    return TextOf(HTTPClientErrorTexts, code);
}

bool HoldsPrivateKey(const QString& text)
{
    // The class between BEGIN and PRIVATE KEY may be empty or hold a kind such as "RSA " or
    // "ENCRYPTED ". The opening line is enough for a match; being static, the expression is built
    // once.
    static const QRegularExpression block(QStringLiteral("-----BEGIN [A-Z0-9 ]*PRIVATE KEY-----"));
    return text.contains(block);
}

bool HexHoldsPrivateKey(const QString& hex)
{
    // fromHex skips characters that are no hexadecimal digits, so separators do not hide a block.
    // Latin-1 maps each byte to one character, so binary data can be searched as well.
    return HoldsPrivateKey(QString::fromLatin1(QByteArray::fromHex(hex.toLatin1())));
}

QString ParseCertificate(const QByteArray& answer, int codePage)
{
    const QString text = Decoded(answer, codePage);
    TReadCursor cursor
        = Start(text, QStringLiteral("?CERT"), TRANSLATABLE("Niepoprawna odpowiedź odczytu certyfikatu: %s"), text);
    return cursor.TakeTo(CR);
}

QString ParseServerAddress(const QByteArray& answer, int codePage, int& kindIndex)
{
    // Set before Start can throw, so the caller finds -1 after an exception too.
    kindIndex = -1;
    const QString text = Decoded(answer, codePage);
    TReadCursor cursor
        = Start(text, QStringLiteral("?SERW"), TRANSLATABLE("Niepoprawna odpowiedź odczytu adresu serwera: %s"), text);
    // The fallback 0 becomes -1 after the subtraction, the same as "no kind"; "2/" gives 1.
    kindIndex = Fields::IntOr(cursor.TakeTo(Slash), 0) - 1;
    return cursor.TakeTo(CR);
}

TUSBSettings ParseUSBSettings(const QByteArray& answer, int codePage)
{
    const QString text = Decoded(answer, codePage);
    TReadCursor cursor
        = Start(text, QStringLiteral("?usb"), TRANSLATABLE("Niepoprawna odpowiedź ustawień USB: %s"), text);
    // The answer pairs the ids by device, product before vendor, and ends interfaces and protocols
    // with CR, so the order and terminators of BuildUSBSettingsCommand do not fit here.
    TUSBSettings s;
    s.ModemPID = cursor.TakeTo(CR);
    s.ModemVID = cursor.TakeTo(CR);
    s.ExPID = cursor.TakeTo(CR);
    s.ExVID = cursor.TakeTo(CR);
    // -1 keeps an unreadable type apart from 0, which is a valid list position.
    s.ModemTypeIndex = Fields::IntOr(cursor.TakeTo(Slash), -1);
    s.ExTypeIndex = Fields::IntOr(cursor.TakeTo(Slash), -1);
    s.ModemInterface = cursor.TakeTo(CR);
    s.ExInterface = cursor.TakeTo(CR);
    s.ModemProtocol = cursor.TakeTo(CR);
    s.ExProtocol = cursor.TakeTo(CR);
    return s;
}

QString ParsePublicKeys(const QByteArray& answer, int codePage)
{
    const QString received = Decoded(answer, codePage);
    QString cleaned = received;
    // This must come before the search: such a character inside "@GKEY" would hide the marker, and
    // one inside the key would end up in the result.
    cleaned.remove(QChar(24)).remove(QChar(0));
    TReadCursor cursor = Start(cleaned, QString::fromLatin1(PublicKeysRequest),
        TRANSLATABLE("Niepoprawna odpowiedź odczytu kluczy publicznych: %s"), received);
    return cursor.TakeTo(CR);
}

TLogChunk ParseLogChunk(const QByteArray& answer, const QString& marker, int codePage)
{
    const QString text = Decoded(answer, codePage);
    TReadCursor cursor = Start(text, marker, TRANSLATABLE("Niepoprawna odpowiedź odczytu logów: %s"), text);
    TLogChunk chunk;
    chunk.Line = cursor.TakeTo(CR);
    int state = 0;
    // A state that cannot be read counts as the end, so a caller that loops until EndOfData stops
    // on a damaged answer. "1/" asks for another request, "2/" ends the read.
    chunk.EndOfData = !Fields::TryParseInt(cursor.TakeTo(Slash), state) || state == 2;
    return chunk;
}

QStringList ParseServerConnectionErrors(const QByteArray& answer, int codePage, bool& finished)
{
    // Set first so that the early return for a missing marker also ends the caller's loop.
    finished = true;
    const QString text = Decoded(answer, codePage);
    TReadCursor cursor;
    cursor.Init(text);
    // A framed answer is read from behind its frame start.
    if (!cursor.SkipTo(QStringLiteral("\x1bP")))
        cursor.Init(text);
    // Without the marker the taken text would run to the end and an answer
    // "0" would read as a record.
    const QString marker = QStringLiteral("?SErr");
    // FPos counts from 1 and indexOf from 0, hence the minus one. The search starts at the cursor
    // because a marker before it would be of no use to TakeTo.
    if (text.indexOf(marker, cursor.FPos - 1) < 0)
        return {};
    // The comparison is exact: "0?SErr" brings a record, while "1?SErr" or nothing before the
    // marker finishes.
    finished = cursor.TakeTo(marker) != QLatin1String("0");
    if (finished)
        return {};

    QStringList lines;
    // -1 has no row in the table, so an id that is no number is shown as unknown, not as server 0.
    const int serverId = Fields::IntOr(cursor.TakeTo(Slash), -1);
    AddCodeLine(lines, erServerId, TextOf(ServerIdTexts, serverId), serverId,
        TRANSLATABLE("Identyfikator serwera: %d - nieznany"));
    // Each TakeTo moves the cursor on, so the fields must be listed in the order they arrive: four
    // ended by CR, then the rest by "/".
    for (const TErrorRecordField field : { erTestCommand, erAddress, erOperation, erError })
        AddRecordLine(lines, field, cursor.TakeTo(CR));
    for (const TErrorRecordField field : { erHttpCode, erHttpCount })
        AddRecordLine(lines, field, cursor.TakeTo(Slash));
    const int clientCode = Fields::IntOr(cursor.TakeTo(Slash), -1);
    AddCodeLine(lines, erClientCode, HTTPClientErrorText(clientCode), clientCode,
        TRANSLATABLE("Kod błędu klienta: %d - nieznany"));
    AddRecordLine(lines, erClientCount, cursor.TakeTo(Slash));
    const int solution = Fields::IntOr(cursor.TakeTo(Slash), -1);
    AddCodeLine(
        lines, erSolution, TextOf(SolutionTexts, solution), solution, TRANSLATABLE("Rozwiązanie: %d - nieznane"));
    // The empty line keeps records apart when the caller joins them.
    lines << QString();
    return lines;
}

} // namespace Protocol::Commands::Online
