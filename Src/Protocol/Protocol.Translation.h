#pragma once

#include <QString>
#include <QStringList>

// Protocol-side texts and display lines passed through the user-interface
// dictionary. The core does not call the dictionary directly: the form
// translation installs the lookup once at start, before any view exists.
namespace Protocol::Translation {

using TTranslateHook = QString (*)(const QString& text);

// Empty until the application installs the dictionary lookup; written once
// on the main thread and only read afterwards.
extern TTranslateHook TranslateHook;

// The hook applied to the text; the text itself without a hook.
QString TranslateText(const QString& text);

// A display line "label: value" with the label and the value translated
// separately and its leading blanks kept; a line without ": " is translated
// whole.
QString TranslateLine(const QString& line);

// TranslateLine on each line; without a hook the same (shared) list.
QStringList TranslateLines(const QStringList& lines);

} // namespace Protocol::Translation
