#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// Translation of forms in place and the user's language switch. Forms are
// designed with Polish texts; after the first switch every component tree is
// passed through the dictionary right after it is created, and every open
// window again at each switch. Each text keeps its Polish source with the
// control (or item), and every switch translates from that source, so a
// switch there and back gives every text back as it was even where one
// English text stands for several Polish ones. A text that code sets anew is
// taken as written in the language current when it was set.
namespace Translation::UI {

// The user's language switch (0 Polish, 1 English): nothing when the language
// is already current; otherwise the dictionary switches (it may raise
// EInvalidDictionaryLine and then nothing changes), the choice is stored as
// Program / Jezyk, the dialog buttons and every open window are translated
// and laid out again, and the kit's language listeners (UI::Language) are called.
void SetLanguage(quint8 language);

// The start-up step, run by the program entry before any window exists: it
// installs the translation hooks and switches to English when Program /
// Jezyk says 1. A Polish start touches no form.
void ApplyStartupLanguage();

// The toolkit's own texts (file dialogs, standard buttons, edit menus) in the
// language: Polish loads Qt's Polish catalogue ("qtbase_pl.qm" beside the
// program, else Qt's translations folder), English removes it. Run by
// ApplyStartupLanguage and SetLanguage; a missing catalogue leaves English.
void ApplyToolkitLanguage(quint8 language);

// The captions of the dialogs' four standard buttons in the current
// language.
void TranslateDialogButtons();

// Makes the dictionary lookup the text hook of the dialogs and of the
// protocol's answer texts, and TranslateComponent the kit's component hook
// (UI::Language), through which the kit's own forms translate themselves. Runs from ApplyStartupLanguage and
// SetLanguage; calling it again changes nothing.
void InstallTranslationHooks();

// Translates the texts of a component and of every object it owns: window
// titles, tool tips, label, button, group box, tab and tool box texts, place
// holder texts, actions and menus, and the items of combo boxes, list, tree
// and table widgets (each keeping its current index). Typed text in edits,
// memos, spin boxes and editable combo boxes is never touched, nor a text or
// item marked as kept as written (UI::Language::KeepAsWritten). Does nothing
// before the first language switch or for a null component.
void TranslateComponent(QObject* component);

// Makes every widget in the tree lay itself out again, as after a size
// change, for its new texts.
void RelayoutComponent(QObject* component);

} // namespace Translation::UI
