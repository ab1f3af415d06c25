#pragma once

#include <exception>
#include <functional>

// Exceptions never unwind through Qt's event loop: every slot of the
// demonstration program that can throw runs through Run, and whatever
// escapes is shown in the program's error box. The application's notify
// override is the safety net.
namespace Demo::ExceptionGuard {

// Shows the error in the program's error box.
void HandleException(std::exception_ptr error) noexcept;

// Runs the action; anything it throws goes to HandleException.
void Run(const std::function<void()>& action) noexcept;

} // namespace Demo::ExceptionGuard
