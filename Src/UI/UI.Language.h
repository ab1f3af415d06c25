#pragma once

#include <QtCore/qnamespace.h>
#include <QtGlobal>

#include <functional>

class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QString;
class QWidget;

// What the kit needs of the language switch, which lies above it: the
// listeners called after each switch and the translation of a component
// tree. The form translation installs the hook when it installs its other
// translation hooks; until then TranslateComponent does nothing.
namespace UI::Language {

using TLanguageListener = std::function<void()>;
using TLanguageListenerId = quint64;
using TComponentTranslateHook = std::function<void(QObject* component)>;

extern TComponentTranslateHook ComponentTranslateHook;

// The hook on the component; nothing without a hook or for a null component.
void TranslateComponent(QObject* component);

// Registers a procedure called after each language switch (the last
// registered first). The id removes it again; the owner form removes it when
// the owner is destroyed.
TLanguageListenerId AddLanguageListener(TLanguageListener listener);
TLanguageListenerId AddLanguageListener(QObject* owner, TLanguageListener listener);
void RemoveLanguageListener(TLanguageListenerId id);

// Calls the registered listeners, the last registered first.
void NotifyLanguageListeners();

// Values that are no words of the program (a printer's text, a module's
// name, a code): the translation leaves them as written in either
// direction, although the dictionary may hold the same word. Marks the
// control's own text and all of its items.
void KeepAsWritten(QWidget* control);
bool IsKeptAsWritten(const QWidget* control);

// The same for one item of a list, tree or table, as data of this role
// (true), or of a combo box's item.
constexpr int KeptAsWrittenRole = Qt::UserRole + 0x5B;
void KeepItemAsWritten(QComboBox* combo, int index);
bool IsItemKeptAsWritten(const QComboBox* combo, int index);

// A text the program puts into a field until the user writes their own (a
// prompt, a sample), written in Polish, each of its lines a dictionary text.
// The field keeps it through the settings file, in the language it was
// shown in.

// The default in the current language, line by line.
QString DefaultText(const QString& polish);
// Whether the text is the default in either language: one shown before a
// switch or stored in the other language is one too.
bool IsDefaultText(const QString& text, const QString& polish);
// Puts the default in the current language into the field when it holds it
// in the other one; a text the user wrote stays as it is.
void FollowDefaultText(QLineEdit& edit, const QString& polish);
void FollowDefaultText(QPlainTextEdit& memo, const QString& polish);

} // namespace UI::Language
