#pragma once

#include <QString>

// INI values lose the blanks at their ends, so a text that must keep them is
// written with each leading and trailing blank as "<#$20>", the readable
// notation of the space; inner blanks stay as they are.
namespace Common::EdgeBlanks {

QString Escape(const QString& text);

// Every "<#$20>" at either end (as many as follow each other there) becomes a
// blank again; anything else is left as it is.
QString Unescape(const QString& text);

} // namespace Common::EdgeBlanks
