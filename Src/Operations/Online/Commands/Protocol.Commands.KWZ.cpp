#include "Protocol.Commands.KWZ.h"

#include "Common.Format.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::KWZ {

namespace {

using Protocol::Encoding::EncodeForPrinter;
using TextFields::CR;
using TextFields::Slash;

const QByteArray SecretMask = QByteArrayLiteral("***");

// The decoded answer with the cursor past the marker; EKWZInvalid with the
// pattern (translated) and the answer when the marker is missing.
TReadCursor StartAfter(const QString& answer, const char* marker, const char* pattern)
{
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QLatin1String(marker)))
        throw EKWZInvalid(Common::Format(Translate(pattern), answer));
    return cursor;
}

// Each label on its line, its value on the next, indented by two blanks.
void AddField(QStringList& lines, const char* label, const QString& value)
{
    lines << QString::fromUtf8(label) << QStringLiteral("  ") + value;
}

// The bytes from start up to the end mark (the last one in the data) shown
// as "***"; without an end mark after start, everything from start on.
QByteArray MaskFrom(const QByteArray& data, qsizetype start, char endMark)
{
    qsizetype end = data.lastIndexOf(endMark);
    if (end < start)
        end = data.size();
    QByteArray masked = data;
    masked.replace(start, end - start, SecretMask);
    return masked;
}

} // namespace

QByteArray BuildForceTaskCommand(int forceType, int process, const QString& password, int codePage)
{
    for (const TForceTask& task : ForceTasks) {
        if (task.ForceType != forceType)
            continue;
        const QString command = QLatin1String(task.Command);
        switch (task.Form) {
        case TForceForm::Fixed:
            return command.toLatin1();
        case TForceForm::LogSending:
            return EncodeForPrinter(command + QString::number(process) + Slash + password + Slash, codePage);
        case TForceForm::Process:
            return "7;" + QByteArray::number(process) + task.Command;
        }
    }
    throw EKWZInvalid(Common::Format(Translate(TRANSLATABLE("Nieznany typ zadania wymuszenia: %d")), forceType));
}

QByteArray BuildShowVersionCommand(int seconds)
{
    return "1;" + QByteArray::number(seconds) + "?si";
}

QByteArray BuildReadVersionCommand(int seconds)
{
    return "0;" + QByteArray::number(seconds) + "?si";
}

QStringList ParseVersionAndCRC(const QByteArray& answer, int codePage)
{
    TReadCursor cursor = StartAfter(Protocol::Encoding::DecodeFromPrinter(answer, codePage), "$si",
        TRANSLATABLE("Niepoprawna odpowiedź wersji i sumy kontrolnej: %s"));
    QStringList lines;
    AddField(lines, TRANSLATABLE("Nazwa programu:"), cursor.TakeTo(CR));
    AddField(lines, TRANSLATABLE("Numer wersji programu:"), cursor.TakeTo(CR));
    AddField(lines, TRANSLATABLE("Suma kontrolna:"), cursor.TakeTo(CR));
    return lines;
}

QStringList ParseEReceiptStatus(const QByteArray& answer, int codePage)
{
    TReadCursor cursor = StartAfter(Protocol::Encoding::DecodeFromPrinter(answer, codePage), "$EPa",
        TRANSLATABLE("Niepoprawna odpowiedź statusu e-paragonów: %s"));
    QStringList lines;
    AddField(lines, TRANSLATABLE("Ostatni ID:"), cursor.TakeTo(Slash));
    AddField(lines, TRANSLATABLE("Ostatni JPK ID:"), cursor.TakeTo(Slash));
    AddField(lines, TRANSLATABLE("Ostatnia transakcja:"), cursor.TakeTo(CR));
    AddField(lines, TRANSLATABLE("Ostatni dodany JPKID:"), cursor.TakeTo(Slash));
    AddField(lines, TRANSLATABLE("Ostatnia dodana transakcja:"), cursor.TakeTo(CR));
    return lines;
}

QByteArray BuildProxySettingsCommand(const QString& address, const QString& port, bool noTimeSync, const QString& user,
    const QString& password, int codePage)
{
    return EncodeForPrinter(QStringLiteral("@proxy") + address + CR + port + Slash
            + (noTimeSync ? QStringLiteral("1") : QStringLiteral("0")) + Slash + user + CR + password + CR,
        codePage);
}

QByteArray MaskForceTaskPassword(const QByteArray& data)
{
    const QByteArray command = ForceTasks[LogSendingForceType].Command;
    const qsizetype at = data.indexOf(command);
    if (at < 0)
        return data;
    // The log kind ends with the first "/", the password with the last one.
    const qsizetype kindEnd = data.indexOf('/', at + command.size());
    if (kindEnd < 0)
        return data;
    return MaskFrom(data, kindEnd + 1, '/');
}

QByteArray MaskProxyPassword(const QByteArray& data)
{
    const qsizetype at = data.indexOf("@proxy");
    if (at < 0)
        return data;
    // The address and the user end with CR; the password with the last one.
    const qsizetype addressEnd = data.indexOf('\r', at);
    const qsizetype userEnd = addressEnd < 0 ? -1 : data.indexOf('\r', addressEnd + 1);
    if (userEnd < 0)
        return data;
    return MaskFrom(data, userEnd + 1, '\r');
}

} // namespace Protocol::Commands::KWZ
