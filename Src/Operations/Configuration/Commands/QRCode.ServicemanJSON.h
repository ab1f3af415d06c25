#pragma once

#include "Common.Conversions.h"

#include <QString>

// The service point and serviceman data a QR code carries between service
// programs.
struct TServicemanQRData
{
    QString ServicePointText; // print-text markup
    QString Name;
    QString Surname;
    QString Identifier;
    TDateTime IdentifierDate = 0;
    QString TaxPayerID;
};

// The one-line JSON text of the serviceman QR code: {"QRCodeData":{...}}
// with the members "Text", "ServiceManName", "ServiceManIDNumber",
// "ServiceManIDDateOfIssue" ("DD-MM-YYYY") and "ServiceTaxPayerID", their
// values in readable sequence notation and otherwise unescaped, as the
// scanners and other programs that read it expect.
namespace QRCode::ServicemanJSON {

QString BuildJSON(const TServicemanQRData& data);

enum class TParseResult
{
    NoData, // no {"QRCodeData":{ in the text: nothing to read
    Parsed,
    Refused, // a value holds a control character: nothing taken
};

// Reads the members back; a missing one gives an empty field, an impossible
// date the zero date. A scanned or pasted text is outside input: when a
// value holds a control character (in "Text" only LF and the codes ESC "+",
// "|", ">" at a line's start may stand) the data stay as they were and
// refusedKey names the member.
TParseResult ParseJSON(const QString& json, TServicemanQRData& data, QString& refusedKey);

} // namespace QRCode::ServicemanJSON
