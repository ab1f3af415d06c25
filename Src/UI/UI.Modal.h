#pragma once

#include <functional>

class QDialog;

// The one place where the program's own dialogs are shown modally, so that
// tests can answer them without a blocking loop.
namespace UI::Modal {

// Shows the prepared dialog and gives its result code (the modal result).
using TModalHook = std::function<int(QDialog& dialog)>;

// exec() by default; a test installs an answerer that sets the dialog's
// controls and returns the result a button would give.
extern TModalHook ExecuteModalHook;

int Execute(QDialog& dialog);

} // namespace UI::Modal
