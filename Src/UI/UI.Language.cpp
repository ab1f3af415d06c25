/*
 * Keeps what has to follow a language switch: the list of listeners, the hook that translates a
 * component tree, and the marks that exempt a control or a combo box item from translation. It
 * also moves default texts in edit fields to the current language. There a field's content is
 * compared with the Polish original and its English translation, and only a match is replaced.
 */
#include "UI.Language.h"

#include "Translation.h"
#include "UI.Listeners.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace UI::Language {

TComponentTranslateHook ComponentTranslateHook;

namespace {

constexpr const char* KeptAsWrittenProperty = "PelmarKeptAsWritten";

// The list is built on first use, so a registration made during another file's static
// initialisation already finds it.
Listeners::TListenerList<>& LanguageListeners()
{
    static Listeners::TListenerList<> list;
    return list;
}

// The lines are looked up one at a time and joined again: "A\nB" takes two lookups, and empty
// lines keep their place.
QString DefaultTextIn(const QString& polish, quint8 language)
{
    QStringList lines = polish.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = Translation::TranslateBetween(line, Translation::LanguagePolish, language);
    return lines.join(QLatin1Char('\n'));
}

// The default in the current language when the text is the default in the
// other one; nothing otherwise.
std::optional<QString> Followed(const QString& text, const QString& polish)
{
    // A field that already shows the current default is left alone, because setting the text again
    // would lose the caret position and the undo history.
    const QString current = DefaultText(polish);
    if (text == current || !IsDefaultText(text, polish))
        return std::nullopt;
    return current;
}

} // namespace

QString DefaultText(const QString& polish)
{
    return DefaultTextIn(polish, Translation::GetLanguage());
}

bool IsDefaultText(const QString& text, const QString& polish)
{
    return text == polish || text == DefaultTextIn(polish, Translation::LanguageEnglish);
}

void FollowDefaultText(QLineEdit& edit, const QString& polish)
{
    if (const std::optional<QString> current = Followed(edit.text(), polish))
        edit.setText(*current);
}

void FollowDefaultText(QPlainTextEdit& memo, const QString& polish)
{
    if (const std::optional<QString> current = Followed(memo.toPlainText(), polish))
        memo.setPlainText(*current);
}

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
    // A control that was never marked has no such property, and the invalid variant reads as
    // false.
    return control && control->property(KeptAsWrittenProperty).toBool();
}

void KeepItemAsWritten(QComboBox* combo, int index)
{
    if (combo && index >= 0 && index < combo->count())
        combo->setItemData(index, true, KeptAsWrittenRole);
}

bool IsItemKeptAsWritten(const QComboBox* combo, int index)
{
    // An index outside the list gives an invalid variant, which reads as false.
    return combo && combo->itemData(index, KeptAsWrittenRole).toBool();
}

} // namespace UI::Language
