#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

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

} // namespace UI::Language
