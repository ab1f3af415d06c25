#pragma once

#include <QDialog>

#include <functional>

class QAbstractButton;

// The one place where the program's own dialogs are shown modally, so that
// tests can answer them without a blocking loop.
namespace UI::Modal {

// What a modal form closed with: the result of the button that closed it.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Shows the prepared dialog and gives its result code (the modal result).
using TModalHook = std::function<int(QDialog& dialog)>;

// exec() by default; a test installs an answerer that works the dialog's
// controls (or shows it and sends keys) and returns its result.
extern TModalHook ExecuteModalHook;

int Execute(QDialog& dialog);

// From now on, for the application's life: a push button of a dialog is
// its default only when the form makes it so (never because it once had the
// focus), and a focused one answers Enter itself. Every modal form installs
// it; once is enough.
void InstallDefaultButtonRule();

// n pixels at 96 dots per inch scaled to the widget's current density.
int Scaled(const QWidget& widget, int pixels);

// Centres a form over the program's main window, or in the screen's work
// area when there is none.
void CenterOverMainWindow(QWidget& form);
// Centres a form over its owner's window; without an owner, as above.
void CenterOverOwner(QWidget& form, const QWidget* owner);
// Centres a form over the window the user works in (the active modal form or
// the active window, the form itself aside); without one, as above. Messages
// about what just happened appear where it happened.
void CenterOverActiveWindow(QWidget& form);

} // namespace UI::Modal

// A form that closes with modal results the way the program's dialogs do: a
// button closes it with its result, Esc presses the cancel button (and does
// nothing without one), the close box gives mrCancel, and Enter in a field
// presses the button made the default, or none.
class TModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TModalForm(QWidget* parent = nullptr);

    // Makes the button close the form with the result when clicked.
    void SetButtonResult(QAbstractButton* button, UI::Modal::TModalResult result, bool isDefault, bool isCancel);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* FCancelButton = nullptr;
};
