/*
 * Wraps event delivery and start-up steps in catch-all handlers, so that an exception is reported,
 * by the application-wide handler or in an error box, and the program runs on.
 */
#include "App.Application.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"

#include <QFont>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return App::Application::GuardedNotify([&] { return QApplication::notify(receiver, event); });
}

namespace App::Application {

// Being noexcept, it ends the program if HandleException itself throws.
bool GuardedNotify(const std::function<bool()>& deliver) noexcept
{
    try {
        return deliver();
    } catch (...) {
        App::ExceptionGuard::HandleException(std::current_exception());
        return false;
    }
}

void ShowErrorBox(const QString& message)
{
    // The empty test comes first because back() needs a character. "Port 5" becomes "Port 5.",
    // while "Port 5." stays as it is.
    TDialog::ShowError(QString::fromUtf8(ProgramTitle),
        !message.isEmpty() && message.back() > QLatin1Char('.') ? message + QLatin1Char('.') : message);
}

void RunStartupStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        ShowErrorBox(App::ExceptionGuard::Describe(std::current_exception()).Message);
    }
}

void UseFormFont()
{
    QFont font = QApplication::font();
    font.setPointSize(FormFontPoints);
    QApplication::setFont(font);
}

} // namespace App::Application
