/*
 * Checks that an error thrown by a callable given to Run, or by a slot wrapped in Slot, stays
 * inside and goes to the handler set with InstallHandler. That handler is shared state:
 * InstallHandler swaps it and returns the one before, so the tests put the old one back at their
 * end. The recording handler turns each exception_ptr into a description at once, and the tests
 * compare those.
 */
#include "App.ExceptionGuard.h"

#include "Common.Exception.h"

#include <gtest/gtest.h>
#include <QObject>

#include <stdexcept>

using namespace App::ExceptionGuard;

namespace {

PELMAR_DECLARE_EXCEPTION(ESampleFailure, Exception)

// Installs a recording handler for one test and puts the old one back.
class TRecordingHandler
{
public:
    TRecordingHandler()
    {
        // The lambda keeps this, so the object must stay at its address for as long as the handler
        // is installed.
        FPrevious = InstallHandler([this](std::exception_ptr error) { Errors.push_back(Describe(error)); });
    }
    ~TRecordingHandler() { InstallHandler(FPrevious); }

    std::vector<TErrorDescription> Errors;

private:
    THandler FPrevious;
};

} // namespace

TEST(ExceptionGuard, RunHandsEveryKindOfErrorToTheHandler)
{
    TRecordingHandler handler;
    App::ExceptionGuard::Run([] { throw ESampleFailure(QStringLiteral("Zła odpowiedź")); });
    App::ExceptionGuard::Run([] { throw std::runtime_error("plain"); });
    App::ExceptionGuard::Run([] { throw 42; });
    App::ExceptionGuard::Run([] {});
    ASSERT_EQ(handler.Errors.size(), 3u);
    EXPECT_EQ(handler.Errors[0].ClassName, "ESampleFailure");
    EXPECT_EQ(handler.Errors[0].Message, QStringLiteral("Zła odpowiedź"));
    // An error from outside the Exception family is described as "Exception" with its what() text;
    // the thrown int has no text to give.
    EXPECT_EQ(handler.Errors[1].ClassName, "Exception");
    EXPECT_EQ(handler.Errors[1].Message, "plain");
    EXPECT_EQ(handler.Errors[2].ClassName, "Exception");
    EXPECT_TRUE(handler.Errors[2].Message.isEmpty());
}

TEST(ExceptionGuard, WithoutHandlerOrWithAThrowingHandlerNothingEscapes)
{
    THandler previous = InstallHandler({});
    EXPECT_NO_THROW(App::ExceptionGuard::Run([] { throw ESampleFailure(QStringLiteral("x")); }));
    InstallHandler([](std::exception_ptr) { throw std::runtime_error("handler failed"); });
    EXPECT_NO_THROW(App::ExceptionGuard::Run([] { throw ESampleFailure(QStringLiteral("x")); }));
    InstallHandler(previous);
}

TEST(ExceptionGuard, SlotPassesSignalArgumentsAndCatchesWhatTheSlotThrows)
{
    TRecordingHandler handler;
    QObject context;
    auto* sender = new QObject;
    QObject* received = nullptr;
    QObject::connect(sender, &QObject::destroyed, &context, Slot([&](QObject* object) { received = object; }));
    QObject::connect(
        sender, &QObject::destroyed, &context, Slot([] { throw ESampleFailure(QStringLiteral("Brak połączenia")); }));
    const QObject* const gone = sender;
    // Deleting the sender emits destroyed. Both objects live in one thread, so the two slots have
    // run when delete returns.
    delete sender;
    EXPECT_EQ(received, gone);
    ASSERT_EQ(handler.Errors.size(), 1u);
    EXPECT_EQ(handler.Errors[0].ClassName, "ESampleFailure");
}
