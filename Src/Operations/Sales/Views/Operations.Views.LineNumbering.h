#pragma once

#include <QString>

// The next line number of the two receipt-line views lives in their
// "LineNumber" edit, kept in the settings file. Opening a receipt or an
// invoice starts the numbering again at 1, which each view picks up the next
// time its state is loaded.
namespace Operations::Views::LineNumbering {

// "1" under "LineNumber" in the settings section of the view class.
void ResetLineNumber(const QString& viewClass);
// Both receipt-line views.
void ResetLineNumbers();

// The first number to send: the edit's text trimmed of blanks, 1 when it is
// no whole number.
int ReadStartNumber(const QString& text);

} // namespace Operations::Views::LineNumbering
