#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The demonstration window's own source text, embedded in the program, and
// the lookup of one command's text in it.
namespace Demo::SourceCode {

// The embedded sources, file after file, as lines; tests replace the hook.
using TSourceLoader = std::function<void(QStringList& lines)>;
extern TSourceLoader LoadHook;

// Fills the list through LoadHook.
void LoadSourceCode(QStringList& lines);

// The embedded sources themselves.
void LoadEmbeddedSource(QStringList& lines);

// The text of a window operation: from its header line to the first line
// that is "}" alone at the start of a line, or nothing. A command's header
// is the whole line "void <Class>::<Name>()"; an operation it calls has a
// line that begins with its return type and "<Class>::<Name>(". A command
// whose only body line is a call of another operation of the window (the
// line holds no "ShowTestResult" and, once "->" and "::" count as ".", no
// ".") shows that operation's text instead, and so on.
QStringList GetMethod(const QStringList& source, const QString& className, const QString& methodName);

// The called operation's name in a body line: the trimmed line up to its
// first "(", or without one up to its first ";".
QString GetMethodHeader(const QString& bodyLine);

} // namespace Demo::SourceCode
