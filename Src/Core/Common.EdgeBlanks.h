#pragma once

#include <QString>

// INI files lose the blanks at either end of a value, so texts whose edge
// blanks matter keep them as "<#$20>".
namespace Common::EdgeBlanks {

// For values in a notation where "<" never stands for itself (the readable
// sequence notation): every blank at either end becomes "<#$20>".
QString Escape(const QString& text);

// Each "<#$20>" at either end becomes a blank again; the rest stays.
QString Unescape(const QString& value);

// For plain texts (grid cells, lines, arguments): blanks and TABs at either
// end become "<#$20>" and "<#$09>". So that a text which itself starts or
// ends with such an escape comes back as typed, the "<" of one at the
// text's start is written "<#$3C>" and the ">" of one at its end "<#$3E>".
QString EscapeValue(const QString& text);

// The escapes above at either end turn back into their characters; a value
// without them (an older file's) reads as it is.
QString UnescapeValue(const QString& value);

} // namespace Common::EdgeBlanks
