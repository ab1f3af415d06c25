/*
 * Routes caught exceptions to one handler shared by the whole process. Run catches what an action
 * throws, HandleException passes it to the installed handler, and Describe turns it into texts for
 * the console fallback. InstallHandler and HandleException share the one stored handler.
 */
#include "App.ExceptionGuard.h"

#include "Common.Exception.h"

#include <QtGlobal>

namespace App::ExceptionGuard {

namespace {

// Built on first use, so a handler can be installed before this file's own statics would be ready.
THandler& InstalledHandler()
{
    static THandler handler;
    return handler;
}

void WriteToConsole(std::exception_ptr error) noexcept
{
    try {
        const TErrorDescription description = Describe(error);
        qCritical("%s: %s", qUtf8Printable(description.ClassName), qUtf8Printable(description.Message));
    } catch (...) {
        qCritical("unhandled error");
    }
}

} // namespace

THandler InstallHandler(THandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

void HandleException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    // A copy: the handler may install another one while it runs.
    THandler handler = InstalledHandler();
    if (!handler) {
        WriteToConsole(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        WriteToConsole(std::current_exception());
    }
}

void Run(const std::function<void()>& action) noexcept
{
    try {
        if (action)
            action();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

TErrorDescription Describe(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        // An exception_ptr shows its type only when rethrown, so the catch clauses do the sorting;
        // Exception comes first to keep its specific class name.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return { QString::fromLatin1(e.ClassName()), e.Message() };
    } catch (const std::exception& e) {
        return { QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()) };
    } catch (...) {
        return { QStringLiteral("Exception"), QString() };
    }
}

} // namespace App::ExceptionGuard
