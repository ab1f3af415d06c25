#pragma once

#include "Common.Conversions.h"

#include <QString>

// Small pieces shared by the command builders and answer parsers: field
// trimming, amounts, integers, typed numbers and the date and time fields of
// command texts.
namespace Protocol::Commands::Fields {

// Without leading and trailing blanks and control characters.
QString Trim(const QString& text);

// An amount field: trimmed, every "," replaced by ".".
QString Amount(const QString& text);

// A decimal integer with an optional sign and nothing else; false for
// anything else, an empty text or a value outside int.
bool TryParseInt(const QString& text, int& value);

// The text as TryParseInt reads it, or the fallback when it is none.
int IntOr(const QString& text, int fallback);

// The one strict integer reader of answers, files and settings: the number
// TryParseInt reads; anything else raises EConvertError "'%s' nie jest
// prawidłową liczbą całkowitą." naming the text.
int StrToInt(const QString& text);

// A number in the invariant form, whatever the user's locale: blanks and
// control characters at the edges ignored, an optional sign, digits with at
// most one ".", and an optional exponent ("e" or "E", a sign, digits). At
// least one digit before the exponent. "inf", "nan", hexadecimal forms,
// thousands separators, a decimal comma and values beyond the double range
// are no number: false, value untouched.
bool TryReadNumber(const QString& text, double& value);
// The number, or defaultValue when the text is none.
double ReadNumber(const QString& text, double defaultValue = 0);

struct TDateFields
{
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The calendar fields of an OLE date, the time rounded to the nearest
// millisecond; a value outside 0001-01-01 to 9999-12-31 (or not a number)
// counts as the zero date. Commands carry plain digits, never the locale's
// forms.
TDateFields DecodeDateTime(TDateTime value);

// The OLE date of the fields; false (value 0) when they make no valid date
// or time of day.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, TDateTime& value);

// value zero-padded to at least two (or four) digits.
QString TwoDigits(int value);
QString FourDigits(int value);

} // namespace Protocol::Commands::Fields
