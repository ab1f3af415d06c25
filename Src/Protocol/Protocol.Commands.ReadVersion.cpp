/*
 * Builds the version query for one of the two dialects and splits its answer into named fields.
 * The dialect passed for parsing must be the one the request was built for, since it selects both
 * the marker and the order of the fields.
 */
#include "Protocol.Commands.ReadVersion.h"

#include "Common.Format.h"
#include "Protocol.Commands.Reads.h"
#include "Translation.h"

namespace Protocol::Commands::ReadVersion {

namespace {

int DialectIndex(TProtocolDialect dialect)
{
    return dialect == pdOrvanta ? 0 : 1;
}

} // namespace

QByteArray BuildVersionRequest(TProtocolDialect dialect)
{
    return QByteArray(DialectTexts[DialectIndex(dialect)]);
}

bool VersionRequestHasCRC(TProtocolDialect dialect)
{
    return dialect == pdOrvanta;
}

bool VersionResponseHasCRC(TProtocolDialect)
{
    return false;
}

TVersionInfo ParseVersionAnswer(TProtocolDialect dialect, const QString& answer)
{
    // Markers sit two places after the requests in DialectTexts: index 2 is "#V" for pdOrvanta,
    // index 3 is "#R" for the other dialect.
    const QString marker = QString::fromLatin1(DialectTexts[2 + DialectIndex(dialect)]);
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(marker))
        throw EInvalidVersionResponse(Common::Format(Translate("Odpowiedź nie zawiera znacznika wersji %s."), marker));
    const QString slash = QStringLiteral("/");
    TVersionInfo info;
    if (dialect == pdOrvanta) {
        info.FiscalModuleVersion = cursor.TakeTo(slash);
        info.ApplicationModuleVersion = cursor.TakeTo(slash);
        info.PrintingDeviceType = cursor.TakeTo(slash);
    } else {
        info.PrinterType = cursor.TakeTo(slash);
        info.ProgramVersion = cursor.TakeTo(slash);
    }
    return info;
}

} // namespace Protocol::Commands::ReadVersion
