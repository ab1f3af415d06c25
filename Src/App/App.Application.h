#pragma once

#include <QApplication>

#include <functional>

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

// Delivers an event; an exception goes to the application-wide handler and
// counts as not handled.
bool GuardedNotify(const std::function<bool()>& deliver) noexcept;

} // namespace App::Application
