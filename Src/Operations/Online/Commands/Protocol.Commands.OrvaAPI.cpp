/*
 * Turns settings, payment orders and certificate texts into the byte commands the printer reads,
 * and cuts its answers back into records. The text parsers share one path: decode the whole
 * answer, move past the marker, then take the fields one after another, so the order of the reads
 * is the order on the wire. The AES key reply alone is searched as raw bytes. The helpers at the
 * end bring a password, an IV and binary data to fixed shapes. No state is kept between calls.
 */
#include "Protocol.Commands.OrvaAPI.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::OrvaAPI {

namespace {

using Fields::IntOr;
using Protocol::Encoding::EncodeForPrinter;
using TextFields::CR;
using TextFields::Slash;

QByteArray Decimal(int value)
{
    return QByteArray::number(value);
}

// The decoded answer with the cursor past the marker.
TReadCursor StartAfter(const QByteArray& answer, int codePage, const QString& marker, const char* pattern)
{
    // Decoding comes first because the marker is matched as text and a refusal quotes the decoded
    // answer.
    const QString text = Protocol::Encoding::DecodeFromPrinter(answer, codePage);
    TReadCursor cursor;
    cursor.Init(text);
    if (!cursor.SkipTo(marker))
        throw EOrvaAPIInvalid(Common::Format(Translate(pattern), text));
    return cursor;
}

void AddLabelled(QStringList& lines, const char* label, const QString& value)
{
    // The labels hold Polish letters as UTF-8 bytes, so they must go through fromUtf8 rather than
    // a Latin-1 conversion.
    Reads::AddLine(lines, QString::fromUtf8(label) + QStringLiteral(": ") + value);
}

} // namespace

QByteArray BuildGeneralSettingsCommand(int serviceStateIndex, int protocolIndex, int loggerStateIndex)
{
    // Every field ends with "/", the last one too: 1, 0 and 1 give "0@NA1/0/1/".
    return "0@NA" + Decimal(serviceStateIndex) + '/' + Decimal(protocolIndex) + '/' + Decimal(loggerStateIndex) + '/';
}

QByteArray BuildServerSettingsCommand(int serverIndex, const QString& port, const QString& macFilter, int codePage)
{
    // Separators inside the values are not escaped, so the port must hold no "/" and the filter no
    // CR, or a field would end early.
    return EncodeForPrinter(
        QStringLiteral("1@NA") + QString::number(serverIndex) + Slash + port + Slash + macFilter + CR, codePage);
}

QByteArray BuildServerSettingsQuery(int serverIndex)
{
    return "1?NA" + Decimal(serverIndex) + '/';
}

QByteArray BuildECREFTSettingsCommand(const TECREFTSettings& settings, int codePage)
{
    // ParseECREFTSettings reads the same fields in the same order with the same terminators, so a
    // change here needs its twin there. The MAC and server addresses end with CR, the rest with
    // "/". Indexes go out as given, a -1 included.
    const QString command = QStringLiteral("@EFT") + settings.TCPPort + Slash + settings.MACAddress + CR
        + QString::number(settings.ModeIndex) + Slash + settings.ServerAddress + CR
        + QString::number(settings.SpeedIndex) + Slash + QString::number(settings.FlowControlIndex) + Slash
        + QString::number(settings.LoggerStateIndex) + Slash;
    return EncodeForPrinter(command, codePage);
}

QByteArray BuildEFTPaymentCommand(const TEFTPaymentOrder& order, int codePage)
{
    // Fields are told apart by position only, so an empty one still sends its separator. Action 0
    // with all texts empty gives "^q0/", CR, five "/", CR, CR.
    const QString command = QStringLiteral("^q") + QString::number(order.ActionIndex) + Slash + order.TransactionId + CR
        + order.GrossAmount + Slash + order.NetAmount + Slash + order.VATAmount + Slash + order.CashbackAmount + Slash
        + order.CashbackLimit + Slash + order.CurrencyCode + CR + order.AdditionalData + CR;
    return EncodeForPrinter(command, codePage);
}

QByteArray BuildServerCertificateCommand(
    const QByteArray& pfxBase64, const QByteArray& encryptedPasswordBase64, const QByteArray& ivBase64)
{
    // Base64 may itself contain "/", so CR ends these fields, and each text must be a single line,
    // as EncodeBase64SingleLine returns it. The password must arrive encrypted already; nothing is
    // encrypted here.
    return "@NASCP" + pfxBase64 + '\r' + encryptedPasswordBase64 + '\r' + ivBase64 + '\r';
}

TOrvaAPIGeneralSettings ParseGeneralSettings(const QByteArray& answer, int codePage)
{
    TReadCursor cursor = StartAfter(
        answer, codePage, QStringLiteral("0?NA"), TRANSLATABLE("Niepoprawna odpowiedź ustawień OrvaAPI: %s"));
    TOrvaAPIGeneralSettings settings;
    // Each TakeTo moves the cursor on, so these lines must not be reordered. The fallback of -1
    // keeps an unreadable index apart from 0, which is a real setting.
    settings.ServiceStateIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.ProtocolIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.LoggerStateIndex = IntOr(cursor.TakeTo(Slash), -1);
    // The counts and times stay text, so they are kept as the printer wrote them, numeric or not.
    settings.ServerCount = cursor.TakeTo(Slash);
    settings.TokenExpirationTime = cursor.TakeTo(Slash);
    settings.TokenRequestCountMax = cursor.TakeTo(Slash);
    settings.TokenRequestInterval = cursor.TakeTo(Slash);
    return settings;
}

TOrvaAPIServerSettings ParseServerSettings(const QByteArray& answer, int codePage)
{
    TReadCursor cursor = StartAfter(
        answer, codePage, QStringLiteral("1?NA"), TRANSLATABLE("Niepoprawna odpowiedź ustawień serwera OrvaAPI: %s"));
    TOrvaAPIServerSettings settings;
    settings.ServerID = cursor.TakeTo(Slash);
    settings.ServerPort = cursor.TakeTo(Slash);
    // The filter is read up to CR, so a "/" within it would stay part of the value.
    settings.MACFilter = cursor.TakeTo(CR);
    return settings;
}

TECREFTSettings ParseECREFTSettings(const QByteArray& answer, int codePage)
{
    TReadCursor cursor = StartAfter(
        answer, codePage, QStringLiteral("?EFT"), TRANSLATABLE("Niepoprawna odpowiedź ustawień ECR-EFT: %s"));
    TECREFTSettings settings;
    settings.TCPPort = cursor.TakeTo(Slash);
    settings.MACAddress = cursor.TakeTo(CR);
    settings.ModeIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.ServerAddress = cursor.TakeTo(CR);
    settings.SpeedIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.FlowControlIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.LoggerStateIndex = IntOr(cursor.TakeTo(Slash), -1);
    return settings;
}

TEFTPaymentResultAnswer ParseEFTPaymentResultAnswer(const QByteArray& answer, bool withState, int codePage)
{
    TReadCursor cursor
        = StartAfter(answer, codePage, QStringLiteral("$q"), TRANSLATABLE("Niepoprawna odpowiedź płatności EFT: %s"));
    TEFTPaymentResultAnswer result;
    result.Result = cursor.TakeTo(Slash);
    result.ErrorCode = cursor.TakeTo(Slash);
    // The four texts from here on end with CR while the codes and amounts around them end with
    // "/"; taking one with the wrong separator would shift every field after it.
    result.CardToken = cursor.TakeTo(CR);
    result.Acquirer = cursor.TakeTo(CR);
    result.TerminalID = cursor.TakeTo(CR);
    result.TransactionID = cursor.TakeTo(CR);
    result.Amount = cursor.TakeTo(Slash);
    result.Cashback = cursor.TakeTo(Slash);
    result.WithState = withState;
    // The state fields come last, so leaving them out does not disturb the others. The flag is
    // stored with the result to let the line formatter tell "not sent" from "sent empty".
    if (withState) {
        result.StateCode = cursor.TakeTo(Slash);
        result.StateMessage = cursor.TakeTo(CR);
    }
    return result;
}

QStringList ParseEFTPaymentResult(const QByteArray& answer, bool withState, int codePage)
{
    const TEFTPaymentResultAnswer result = ParseEFTPaymentResultAnswer(answer, withState, codePage);
    QStringList lines;
    // A result that is not a number becomes -1 and, like any code other than 0 and 1, adds no
    // result line; the error code below still shows.
    const int code = IntOr(result.Result, -1);
    if (code == 0)
        AddLabelled(
            lines, TRANSLATABLE("Rezultat"), QStringLiteral(TRANSLATABLE("Transakcja zakończona niepowodzeniem")));
    else if (code == 1)
        AddLabelled(lines, TRANSLATABLE("Rezultat"), QStringLiteral(TRANSLATABLE("Transakcja zakończona pomyślnie")));
    AddLabelled(lines, TRANSLATABLE("Kod błędu"), result.ErrorCode);
    AddLabelled(lines, TRANSLATABLE("Token karty płatniczej"), result.CardToken);
    AddLabelled(lines, TRANSLATABLE("Nazwa agenta rozliczeniowego"), result.Acquirer);
    AddLabelled(lines, TRANSLATABLE("Identyfikator terminala"), result.TerminalID);
    AddLabelled(lines, TRANSLATABLE("Identyfikator transakcji"), result.TransactionID);
    AddLabelled(lines, TRANSLATABLE("Kwota płatności"), result.Amount);
    AddLabelled(lines, TRANSLATABLE("Kwota cashback"), result.Cashback);
    if (result.WithState) {
        AddLabelled(lines, TRANSLATABLE("Kod stanu transakcji"), result.StateCode);
        AddLabelled(lines, TRANSLATABLE("Komunikat o stanie transakcji"), result.StateMessage);
    }
    return lines;
}

QByteArray ParseAESKeyReply(const QByteArray& answer)
{
    // StartAfter is not used here because its exception would quote the answer, key included.
    const QByteArray marker = QByteArrayLiteral("@NAAK");
    const qsizetype at = answer.indexOf(marker);
    // The answer may carry a key: it is never quoted.
    if (at < 0)
        throw EOrvaAPIInvalid(
            Common::Format(Translate("Niepoprawna odpowiedź klucza AES OrvaAPI: %s"), QStringLiteral("***")));
    const qsizetype start = at + marker.size();
    const qsizetype end = answer.indexOf('\r', start);
    // Without a CR the length -1 takes everything to the end of the answer.
    QByteArray text = answer.mid(start, end < 0 ? -1 : end - start);
    QByteArray key = GeneratedReport::DecodeBase64Padded(text);
    // The Base64 text is overwritten only after decoding; the key is a separate array and is not
    // touched by it.
    text.fill('\0');
    return key;
}

QByteArray PadPassword(const QByteArray& password)
{
    // A length already divisible by 16 is counted one byte longer, which forces a whole block of
    // zeros. This gives 0 to 16, 5 to 16 and 16 to 32 bytes before the final block is added.
    const qsizetype counted = password.size() % 16 == 0 ? password.size() + 1 : password.size();
    const qsizetype padded = (counted + 15) / 16 * 16;
    QByteArray result = password;
    result.append(padded - password.size(), '\0');
    // The closing block has the form PKCS#7 padding takes when the data already fills whole
    // 16-byte blocks. A 5-byte password thus ends up as 32 bytes, a 16-byte one as 48.
    result.append(16, char(16));
    return result;
}

QByteArray NormalizeIV(const QByteArray& iv)
{
    QByteArray result = iv.left(16);
    // The cut above leaves at most 16 bytes, so the fill count is never negative: 20 bytes are cut
    // to 16, 10 get six zeros, and an empty IV becomes sixteen zeros.
    result.append(16 - result.size(), '\0');
    return result;
}

QByteArray EncodeBase64SingleLine(const QByteArray& bytes)
{
    // Qt never breaks Base64 lines; the removal keeps that promise whatever
    // the encoder.
    QByteArray text = bytes.toBase64();
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return text;
}

} // namespace Protocol::Commands::OrvaAPI
