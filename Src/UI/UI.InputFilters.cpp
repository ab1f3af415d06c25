/*
 * Holds a line edit to the characters a rule allows, whether typed, pasted or set by code. The
 * event filter judges a single typed character before the edit receives it, while other changes
 * arrive through textChanged and are put right by Refilter. FBusy keeps Refilter's own setText
 * from starting another round.
 */
#include "UI.InputFilters.h"

#include "Translation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Protocol::CharSets;

TEditCharFilter::TEditCharFilter(QLineEdit* edit, const TCharRule& rule)
    : QObject(edit)
    , FEdit(edit)
{
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, &TEditCharFilter::EditChange);
    SetRule(rule);
}

void TEditCharFilter::SetRule(const TCharRule& rule)
{
    FRule = rule;
    // A MaxLength of 0 or less leaves the edit's present limit in force.
    if (FRule.MaxLength > 0)
        FEdit->setMaxLength(FRule.MaxLength);
    Refilter();
}

void TEditCharFilter::Refilter()
{
    if (FBusy)
        return;
    const QString text = FEdit->text();
    const QString filtered = FilterText(FRule, text);
    if (filtered == text)
        return;
    FBusy = true;
    auto clearBusy = qScopeGuard([this] { FBusy = false; });
    const int caret = FEdit->cursorPosition();
    // setText moves the caret to the end, so its place is worked out from what survives before it.
    // If the rule drops letters, "1a2b" with the caret at 3 has "1a2" before it, which filters to
    // "12", and the caret goes to 2.
    const QString filteredBeforeCaret = FilterText(FRule, text.left(caret));
    FEdit->setText(filtered);
    FEdit->setCursorPosition(int(filteredBeforeCaret.size()));
}

void TEditCharFilter::EditChange()
{
    if (!FBusy)
        Refilter();
}

bool TEditCharFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FEdit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, undo) pass unchanged; what a paste brings in is
    // filtered as a change of the text.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    // Keys that carry no single printable character, such as arrows, Backspace (code 8) or Delete
    // (127), go on to the edit.
    if (typed.size() != 1 || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127)
        return false;
    const QChar kept = FilterChar(FRule, typed.at(0));
    // A null character means the rule rejects the key; returning true swallows it.
    if (kept.isNull())
        return true;
    if (kept != typed.at(0)) {
        // The key event still carries the original character, so the replacement is inserted here,
        // over any selection, and the event is stopped.
        FEdit->insert(QString(kept));
        return true;
    }
    return false;
}

namespace UI::InputFilters {

const char* const QRCodeInputHint = TRANSLATABLE(
    "Kod QR przyjmuje wszystkie znaki klawiatury. Litery z ogonkami zamieniają się na bezogonkowe (ó na o, Ł na L) — "
    "czytnik odczytałby je inaczej, niż wyglądają w polu. Wielkość liter zostaje bez zmian, bo ścieżka w adresie bywa "
    "na nią wrażliwa.");

TEditCharFilter* AttachCharFilter(QLineEdit* edit, const TCharRule& rule)
{
    if (!edit)
        return nullptr;
    // An edit that already has a filter gets the new rule in it, so two filters never work on the
    // same text.
    if (auto* filter = edit->findChild<TEditCharFilter*>(QString(), Qt::FindDirectChildrenOnly)) {
        filter->SetRule(rule);
        return filter;
    }
    return new TEditCharFilter(edit, rule);
}

} // namespace UI::InputFilters
