#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

#include <array>

// The two dialects of the version query.
enum TProtocolDialect
{
    pdOrvanta, // request "1$v", answer marker "#V"
    pdOrvantaCompatible // request "#v", answer marker "#R"
};

// The printer's version answer; fields absent from the answer stay empty.
struct TVersionInfo
{
    // From a pdOrvanta answer.
    QString FiscalModuleVersion;
    QString ApplicationModuleVersion;
    QString PrintingDeviceType;
    // From a pdOrvantaCompatible answer.
    QString PrinterType;
    QString ProgramVersion;
};

// A version answer without the dialect's marker; the message names it.
PELMAR_DECLARE_EXCEPTION(EInvalidVersionResponse, Exception)

namespace Protocol::Commands::ReadVersion {

// The requests of both dialects, then their answer markers.
inline constexpr std::array<const char*, 4> DialectTexts = { "1$v", "#v", "#V", "#R" };

QByteArray BuildVersionRequest(TProtocolDialect dialect);
// Only the pdOrvanta request is framed with check digits.
bool VersionRequestHasCRC(TProtocolDialect dialect);
// Neither answer carries check digits.
bool VersionResponseHasCRC(TProtocolDialect dialect);

// The "/"-separated fields after the dialect's marker in the decoded answer;
// raises EInvalidVersionResponse without the marker.
TVersionInfo ParseVersionAnswer(TProtocolDialect dialect, const QString& answer);

} // namespace Protocol::Commands::ReadVersion
