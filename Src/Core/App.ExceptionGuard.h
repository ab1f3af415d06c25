#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Exceptions never unwind through Qt's event loop: every slot that can throw
// runs its work through Run (or is connected through Slot), and whatever
// escapes goes to the one application-wide handler. The main window installs
// that handler; until then a fallback writes the error to the console.
namespace App::ExceptionGuard {

using THandler = std::function<void(std::exception_ptr error)>;

// An empty handler restores the fallback. Returns the previous one, so a
// test can put it back.
THandler InstallHandler(THandler handler);

// Hands the error to the installed handler. A handler that throws itself is
// caught here; its own error only reaches the console.
void HandleException(std::exception_ptr error) noexcept;

// Runs the action; anything it throws goes to HandleException.
void Run(const std::function<void()>& action) noexcept;

// The class name and message of an error: the fixed class name of our own
// exceptions, "Exception" for another standard exception, and "Exception"
// with an empty message for anything else.
struct TErrorDescription
{
    QString ClassName;
    QString Message;
};
TErrorDescription Describe(std::exception_ptr error);

namespace Detail {

// Decided here rather than in Slot's lambda, so that only the call that
// applies is compiled (clang compiles both inside a nested lambda).
template <typename TCallable, typename... TArgs> void Invoke(TCallable& callable, TArgs&&... args)
{
    if constexpr (std::is_invocable_v<TCallable&, TArgs...>)
        callable(std::forward<TArgs>(args)...);
    else
        callable();
}

} // namespace Detail

// Wraps a callable for QObject::connect: the signal's arguments are passed
// on when the callable takes them, and any exception goes to the handler.
template <typename TCallable> auto Slot(TCallable callable)
{
    return [callable = std::move(callable)](auto&&... args) mutable {
        Run([&] { Detail::Invoke(callable, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace App::ExceptionGuard
