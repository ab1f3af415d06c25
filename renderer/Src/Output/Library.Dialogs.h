#pragma once

#include <QString>

#include <functional>

// The library's own message boxes: fixed Polish texts, no translation.
namespace Library::Dialogs {

// The yes/no question "Potwierdź" with the buttons "Tak" and "Nie"; "Nie" is
// the default unless trueDefault. True on "Tak".
bool Confirmed(const QString& question, bool trueDefault);

// Replaces the box, for tests; an empty hook brings the box back.
using TConfirmHook = std::function<bool(const QString& question, bool trueDefault)>;
void SetConfirmHook(TConfirmHook hook);

} // namespace Library::Dialogs
