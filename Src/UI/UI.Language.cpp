#include "UI.Language.h"

#include "UI.Listeners.h"

namespace UI::Language {

TComponentTranslateHook ComponentTranslateHook;

namespace {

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

} // namespace UI::Language
