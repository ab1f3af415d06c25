#pragma once

#include <QString>

// The numbers of the document windows' cells: read whatever the user's
// locale, rounded to the grosz, written as the printer takes them. Every
// document window and the receipt generator use these.
namespace Documents::Amounts {

// Trimmed, every "," read as "."; a text that is no number gives 0.
double ParseAmount(const QString& text);

// As ParseAmount after dropping trailing characters that are no digit, so
// "2 szt" reads as 2.
double ParseQuantity(const QString& text);

// Two decimals; the value is first nudged by 1e-8 away from zero so that
// halves round away from zero, then rounded to even. A value that is no
// finite number gives 0; the result is never -0.
double RoundAmount(double value);

// Exactly two decimals with "." and no thousands separator; never "-0.00".
QString FormatAmount(double value);

} // namespace Documents::Amounts
