#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What every sale command and sales view shares: the amount form, the count
// of variable text lines, the date fields of commands and the check of a
// series of commands before the first one is sent. Typed or loaded numbers
// are read with Fields::TryReadNumber.
namespace Protocol::Commands::Sales {

// An amount as the printer takes it: every "," becomes "."; nothing is
// trimmed (unlike Fields::Amount).
QString CommaToDot(const QString& text);

// A yes/no field: "1" or "0".
QString Flag(bool value);

// An amount field: the amount as CommaToDot gives it, then "/".
QString AmountField(const QString& amount);

// The 1-based position of the last line that is not empty after trimming
// blanks and control characters, at most maximum; 0 when there is none.
int CountLines(const QStringList& lines, int maximum);

// The first count lines as they are, each followed by CR.
QString LinesText(const QStringList& lines, int count);

// The date and time in the pattern: "yyyy" four-digit year, "yy" two-digit
// year, "mm" month, "dd" day, "hh" hour (24-hour clock), "nn" minute, "ss"
// second, each zero-padded, letters in either case; every other character
// stands as it is. Plain digits and the pattern's own separators, never the
// locale's.
QString FormatDateTime(TDateTime value, const QString& pattern);

} // namespace Protocol::Commands::Sales
