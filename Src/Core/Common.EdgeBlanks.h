#pragma once

#include <QString>

// INI files lose the blanks at either end of a value, so texts whose edge
// blanks matter keep them as "<#$20>".
namespace Common::EdgeBlanks {

// Every blank at either end becomes "<#$20>".
QString Escape(const QString& text);

// Each "<#$20>" at either end becomes a blank again; the rest stays.
QString Unescape(const QString& value);

} // namespace Common::EdgeBlanks
