#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>

// The kind of one header field; the number is what the printer gets. A
// header read from a printer or a file may carry any other number, which is
// kept as it is.
enum THeaderFieldKind : int
{
    hfkNone = 0,
    hfkTaxPayerName = 1,
    hfkPostalCode = 2,
    hfkCity = 3,
    hfkBuilding = 4,
    hfkFlat = 5,
    hfkPostOffice = 6,
    hfkStreet = 7,
    hfkAdditional = 8, // anything else, separators such as "/" too
};

enum THeaderAlign : int
{
    haLeft = 0,
    haCenter = 1,
    haRight = 2,
};

// One font attribute; its value is its bit in the printer's attribute number.
enum THeaderFontAttr
{
    hfaBold = 1,
    hfa2xHeight = 2,
    hfa2xWidth = 4,
    hfaInverse = 8,
    hfa4xHeight = 16,
    hfa4xWidth = 32,
};
Q_DECLARE_FLAGS(THeaderFontAttrs, THeaderFontAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(THeaderFontAttrs)

struct THeaderField
{
    THeaderFieldKind Kind = hfkNone;
    QString Text;

    bool operator==(const THeaderField&) const = default;
};

struct THeaderLine
{
    THeaderAlign Align = haLeft;
    THeaderFontAttrs Font;
    QList<THeaderField> Fields; // in printing order

    bool operator==(const THeaderLine&) const = default;
};

// The structured receipt header of an on-line printer, first line first.
struct THeader
{
    QList<THeaderLine> Lines;

    bool operator==(const THeader&) const = default;
};

// The seven answers of the header wizard.
struct THeaderWizardData
{
    QString TaxPayerName;
    QString Street;
    QString Building;
    QString Flat;
    QString PostalCode;
    QString City;
    QString Additional;
};

// A header answer or file that cannot be read, or a header the printer would
// refuse; the message says why.
PELMAR_DECLARE_EXCEPTION(EHeaderInvalid, Exception)

// The structured header: the read request "^h", the write command ("#a" for
// eight lines, "!a" for ten), its parser, the printer's rules and length
// limits, and the layout of the header wizard's answers. Pure functions.
namespace Protocol::Commands::Header {

QByteArray BuildHeaderReadRequest();

// Lines, field counts, marker, then per line its alignment, attributes,
// kinds and texts, each text in the code page and ended by CR. Texts go as
// they are: a "/" or CR in one is not escaped.
QByteArray BuildHeaderWriteCommand(const THeader& header, bool tenLines, int codePage);

// The header of an answer (or file) in the write command's form, texts
// decoded from the code page. Lines and fields are added as they are read,
// so no count in the answer sizes anything. Raises EHeaderInvalid for an
// empty answer, a missing marker or a negative count, and EConvertError for
// a number that is none. header and tenLines change only on success.
void ParseHeader(const QByteArray& answer, THeader& header, bool& tenLines, int codePage);

// The lines the write command carries: at most 8 (10), without the
// field-less lines at the end.
int SentLineCount(const THeader& header, bool tenLines);

// The printer's rules on every line of the header: tax-payer name, postal
// code and town present, postal code, building and flat at most once, each
// kind within its length. Raises EHeaderInvalid at the first failure.
void ValidateHeaderContents(const THeader& header);

// No field of any line holds a control character, in the text or in its
// bytes in the code page (the rule of the printer parameters): a CR would
// end the field early. Raises EHeaderInvalid naming the first such field.
void ValidateHeaderCharacters(const THeader& header, int codePage);

// Each line's joined text within the limit of its attributes on the
// profile. Raises EHeaderInvalid naming the first line too long.
void ValidateHeaderLineLengths(const THeader& header, int lineCharCount, bool wideFont);

int MaxHeaderLineLength(int lineCharCount, bool wideFont, THeaderFontAttrs font);

// The field texts joined by one blank, empty fields before the first text
// adding nothing.
QString HeaderLineText(const THeaderLine& line);

// Ten lines, the answers' words centred and wrapped at lineCharCount.
THeader BuildHeaderFromWizard(const THeaderWizardData& data, int lineCharCount);

int FontAttrsToInt(THeaderFontAttrs font);
// Bits 0 to 5 of the number; the rest is dropped.
THeaderFontAttrs IntToFontAttrs(int value);

} // namespace Protocol::Commands::Header
