#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What every sale command and sales view shares: the amount form, the count
// of variable text lines, the one way a typed or loaded number is read, the
// date fields of commands and the check of a series of commands before the
// first one is sent.
namespace Protocol::Commands::Sales {

// An amount as the printer takes it: every "," becomes "."; nothing is
// trimmed (unlike Fields::Amount).
QString CommaToDot(const QString& text);

// The 1-based position of the last line that is not empty after trimming
// blanks and control characters, at most maximum; 0 when there is none.
int CountLines(const QStringList& lines, int maximum);

// The first count lines as they are, each followed by CR.
QString LinesText(const QStringList& lines, int count);

// A number in the invariant form, whatever the user's locale: blanks and
// control characters at the edges ignored, an optional sign, digits with at
// most one ".", and an optional exponent ("e" or "E", a sign, digits). At
// least one digit before the exponent. "inf", "nan", hexadecimal forms,
// thousands separators, a decimal comma and values beyond the double range
// are no number: false, value untouched.
bool TryReadNumber(const QString& text, double& value);
// The number, or defaultValue when the text is none.
double ReadNumber(const QString& text, double defaultValue = 0);

// The date and time in the pattern: "yyyy" four-digit year, "yy" two-digit
// year, "mm" month, "dd" day, "hh" hour (24-hour clock), "nn" minute, "ss"
// second, each zero-padded, letters in either case; every other character
// stands as it is. Plain digits and the pattern's own separators, never the
// locale's.
QString FormatDateTime(TDateTime value, const QString& pattern);

} // namespace Protocol::Commands::Sales
