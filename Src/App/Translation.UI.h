#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// Translation of forms in place and the user's language switch. Forms are
// designed with Polish texts; after the first switch every component tree is
// passed through the dictionary right after it is created, and every open
// window again at each switch.
namespace Translation::UI {

using TLanguageListener = std::function<void()>;
using TLanguageListenerId = quint64;

// Translates the texts of a component and of every object it owns: window
// titles, tool tips, label, button, group box, tab and tool box texts, place
// holder texts, actions and menus, and the items of combo boxes, list, tree
// and table widgets (each keeping its current index). Typed text in edits,
// memos, spin boxes and editable combo boxes is never touched. Does nothing
// before the first language switch or for a null component.
void TranslateComponent(QObject* component);

// Makes every widget in the tree lay itself out again, as after a size
// change, for its new texts.
void RelayoutComponent(QObject* component);

// Registers a procedure called after each language switch (the last
// registered first). The id removes it again; the owner form removes it when
// the owner is destroyed.
TLanguageListenerId AddLanguageListener(TLanguageListener listener);
TLanguageListenerId AddLanguageListener(QObject* owner, TLanguageListener listener);
void RemoveLanguageListener(TLanguageListenerId id);

// Calls the registered listeners, the last registered first.
void NotifyLanguageListeners();

} // namespace Translation::UI
