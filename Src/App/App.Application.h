#pragma once

#include <QApplication>

#include <functional>

class QString;

// The program's application object. Its notify is the safety net under the
// slot guard: an exception that still reaches the event loop goes to the
// application-wide handler instead of ending the program.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

namespace App::Application {

// The caption of the program's own message boxes.
inline constexpr char ProgramTitle[] = "Pelmar 3";

// Delivers an event; an exception goes to the application-wide handler and
// counts as not handled.
bool GuardedNotify(const std::function<bool()>& deliver) noexcept;

// The program's standard error box; a full stop is appended to a message
// that ends with a letter or digit (anything above "." in code order).
void ShowErrorBox(const QString& message);

// Runs a step of the program entry that comes before any window, and so
// before the application-wide handler: whatever it raises is shown in the
// error box and start-up goes on (a broken dictionary leaves the program in
// Polish).
void RunStartupStep(const std::function<void()>& step);

// The forms' font: the desktop's family at the size the forms are laid out
// for (9 points, 12 pixels at 96 dpi), whatever size the desktop's theme
// gives its own windows. Run by the program entry before any window.
inline constexpr int FormFontPoints = 9;
void UseFormFont();

} // namespace App::Application
