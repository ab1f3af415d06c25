#include "UI.Language.h"

#include "UI.Listeners.h"

#include <QComboBox>
#include <QWidget>

namespace UI::Language {

TComponentTranslateHook ComponentTranslateHook;

namespace {

constexpr const char* KeptAsWrittenProperty = "PelmarKeptAsWritten";

Listeners::TListenerList<>& LanguageListeners()
{
    static Listeners::TListenerList<> list;
    return list;
}

} // namespace

void TranslateComponent(QObject* component)
{
    if (component && ComponentTranslateHook)
        ComponentTranslateHook(component);
}

TLanguageListenerId AddLanguageListener(TLanguageListener listener)
{
    return LanguageListeners().Add(std::move(listener));
}

TLanguageListenerId AddLanguageListener(QObject* owner, TLanguageListener listener)
{
    return LanguageListeners().Add(owner, std::move(listener));
}

void RemoveLanguageListener(TLanguageListenerId id)
{
    LanguageListeners().Remove(id);
}

void NotifyLanguageListeners()
{
    LanguageListeners().Call(Listeners::TCallOrder::LastAddedFirst);
}

void KeepAsWritten(QWidget* control)
{
    if (control)
        control->setProperty(KeptAsWrittenProperty, true);
}

bool IsKeptAsWritten(const QWidget* control)
{
    return control && control->property(KeptAsWrittenProperty).toBool();
}

void KeepItemAsWritten(QComboBox* combo, int index)
{
    if (combo && index >= 0 && index < combo->count())
        combo->setItemData(index, true, KeptAsWrittenRole);
}

bool IsItemKeptAsWritten(const QComboBox* combo, int index)
{
    return combo && combo->itemData(index, KeptAsWrittenRole).toBool();
}

} // namespace UI::Language
