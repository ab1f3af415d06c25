#pragma once

#include <QString>

// JSON text laid out for reading. Qt's own documents sort object keys and
// rewrite numbers ("2.10" becomes "2.1"), so what the printer sent would not
// be what the user sees; this formatter only moves white space: keys keep
// their order and every string and number token is copied as written.
//
// It accepts exactly what QJsonDocument::fromJson accepts: an object or an
// array at the top (after an optional byte-order mark), nested at most
// MaxDepth deep. It walks the text without recursion.
namespace Common::JsonFormat {

// The nesting Qt's parser allows.
constexpr int MaxDepth = 1024;

// Levels deeper than this are indented as this one: a deeply nested answer
// would otherwise grow by its depth on every line. So the laid-out text is
// at most (2 + MaxIndentDepth * indent) times as long as the text.
constexpr int MaxIndentDepth = 8;

// The text with one member or element per line, indented by indent blanks
// per level (up to MaxIndentDepth levels), "key": value, and empty
// containers as {} and []; false (and formatted untouched) when the text is
// not JSON.
bool TryFormat(const QString& text, QString& formatted, int indent = 2);

// TryFormat within a limit: false with tooLong set, and nothing laid out
// past the limit, once the laid-out text grows beyond maxLength characters.
bool TryFormatWithin(const QString& text, qsizetype maxLength, QString& formatted, bool& tooLong, int indent = 2);

// The formatted text, or the text as it came when it is not JSON.
QString FormatOrKeep(const QString& text, int indent = 2);

} // namespace Common::JsonFormat
