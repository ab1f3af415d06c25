#include "App.Application.h"

#include "App.ExceptionGuard.h"

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return App::Application::GuardedNotify([&] { return QApplication::notify(receiver, event); });
}

namespace App::Application {

bool GuardedNotify(const std::function<bool()>& deliver) noexcept
{
    try {
        return deliver();
    } catch (...) {
        App::ExceptionGuard::HandleException(std::current_exception());
        return false;
    }
}

} // namespace App::Application
