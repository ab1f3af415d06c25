/*
 * Reads the configuration log by polling. ReadConfigChanges sends the range once, then repeats one
 * fixed request and passes the answers through DecodeAnswer until one is not a record. That
 * request carries no position, so the start request has to go first.
 */
#include "Protocol.Commands.ConfigChanges.h"

#include "Common.Format.h"
#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

namespace Protocol::Commands::ConfigChanges {

namespace {

// ";yy;mm;dd;hh;nn;ss"
QByteArray Moment(TDateTime value)
{
    // The year loses its century, 2024 going out as "24". The separator stands before each part,
    // so two moments can be joined directly.
    const Fields::TDateFields f = Fields::DecodeDateTime(value);
    QByteArray text;
    for (const int part : { f.Year % 100, f.Month, f.Day, f.Hour, f.Minute, f.Second })
        text += ';' + Fields::TwoDigits(part).toLatin1();
    return text;
}

} // namespace

QByteArray BuildStartRequest(TDateTime from, TDateTime to)
{
    return "0" + Moment(from) + Moment(to) + "?rc";
}

QByteArray BuildNextRequest()
{
    return "1?rc";
}

TPagedReadResult DecodeAnswer(const QString& answer)
{
    using Protocol::Translation::TranslateLine;
    TPagedReadResult result;
    const QString marker = QStringLiteral("@rc");
    // The contains test is needed because left(-1) returns the whole string, which would let a
    // bare "1" without the marker pass as a record.
    if (!answer.contains(marker) || answer.left(answer.indexOf(marker)) != QLatin1String("1")) {
        result.Lines << TranslateLine(QStringLiteral(TRANSLATABLE("--- KONIEC ODCZYTU ---")));
        result.IsEnd = true;
        return result;
    }
    TReadCursor cursor;
    cursor.Init(answer);
    cursor.SkipTo(marker);
    const QString slash = QStringLiteral("/");
    const QString cr = QStringLiteral("\r");
    // Each take starts where the one before it stopped, so these lines must keep the wire order.
    const QString number = cursor.TakeTo(slash);
    const QString type = cursor.TakeTo(slash);
    const QString moment = cursor.TakeTo(cr);
    const QString description = cursor.TakeTo(cr);
    const QString previous = cursor.TakeTo(cr);
    const QString current = cursor.TakeTo(cr);
    for (const QString& line : {
             Common::Format(QStringLiteral("Numer: %s, Typ: %s, Data: %s"), number, type, moment),
             QStringLiteral(TRANSLATABLE("Opis")) + QLatin1String(": ") + description,
             QStringLiteral(TRANSLATABLE("Wartość poprzednia")) + QLatin1String(": ") + previous,
             QStringLiteral(TRANSLATABLE("Wartość po zmianie")) + QLatin1String(": ") + current,
             QString(),
         })
        result.Lines << TranslateLine(line);
    return result;
}

TConfigChangesRead ReadConfigChanges(TDeviceSession& session, TDateTime from, TDateTime to, int recordLimit)
{
    session.SendPacket(BuildStartRequest(from, to), true);
    const QByteArray next = BuildNextRequest();
    TConfigChangesRead read;
    for (int counter = 1;; ++counter) {
        const TPagedReadResult record = DecodeAnswer(
            Protocol::Encoding::DecodeFromPrinter(session.SendAndReceive(next, true, true), session.InputCodePage()));
        read.Lines += record.Lines;
        if (record.IsEnd)
            break;
        // Tested after the end check: with a limit of 3, an end on the third exchange does not set
        // LimitReached, while a third record is kept and does.
        if (counter >= recordLimit) {
            read.LimitReached = true;
            break;
        }
    }
    return read;
}

} // namespace Protocol::Commands::ConfigChanges
