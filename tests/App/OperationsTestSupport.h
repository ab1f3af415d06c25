/*
 * Gives tests of operations a printer to talk to and keeps them from stopping at dialogs. Free
 * functions build commands and recorded operations and turn a button result into an answer for a
 * modal dialog. One fixture swaps the global error handler for a collector; the other builds on it
 * and connects a session over loopback to a scripted printer. What goes wrong ends up as text in
 * Errors.
 */
#pragma once

#include "../UI/ModalAnswerer.h"
#include "App.ExceptionGuard.h"
#include "Common.Dialogs.MessageBox.h"
#include "Device.Session.h"
#include "Operations.Recording.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"

#include <gtest/gtest.h>
#include <QLabel>

#include <memory>

namespace AppTest {

inline TDeviceCommand Command(const QByteArray& data, TDeviceCommandKind kind = dckSend, bool withCheck = true)
{
    TDeviceCommand command;
    command.Data = data;
    command.Kind = kind;
    command.RequestHasCRC = withCheck;
    return command;
}

inline std::unique_ptr<TRecordedOperation> Operation(
    const QString& title, QList<TDeviceCommand> commands, int interval = 0)
{
    auto op = std::make_unique<TRecordedOperation>();
    op->Id = 43;
    op->Title = title;
    op->Commands = std::move(commands);
    op->Interval = interval;
    return op;
}

// Answers with the result; keeps the text of a message box.
inline TModalAnswerer::TAnswer Press(int result, QString* message = nullptr)
{
    // The pointer is kept by value, so the string it names must outlive the answerer.
    return [result, message](QDialog& dialog) {
        if (message)
            if (auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
                *message = box->MessageLabel->text();
        return result;
    };
}

// Any error an action raises is collected instead of shown.
class TCollectErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler holds this, so it may not stay installed once the fixture is gone; TearDown
        // puts the earlier one back.
        FPreviousHandler = App::ExceptionGuard::InstallHandler(
            [this](std::exception_ptr error) { Errors << App::ExceptionGuard::Describe(error).Message; });
    }
    void TearDown() override { App::ExceptionGuard::InstallHandler(FPreviousHandler); }

    QStringList Errors;

private:
    App::ExceptionGuard::THandler FPreviousHandler;
};

// A session on loopback to the scripted printer, errors collected.
class TScriptedSessionTest : public TCollectErrorsTest
{
protected:
    static constexpr int ReadTimeoutMs = 300;

    void SetUp() override
    {
        // Listen comes first because it yields the port, and the responder is set before Open so
        // that the first request already finds an answer.
        Port = Printer.Listen();
        Printer.SetResponder(Model.Responder());
        TDeviceSessionTimings timings;
        timings.AvailabilityPauseMs = 5;
        Session.SetTimings(timings);
        Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
        ASSERT_TRUE(Session.IsConnected());
        TCollectErrorsTest::SetUp();
    }
    void TearDown() override
    {
        TCollectErrorsTest::TearDown();
        Session.Close();
    }

    TPrinterEmulator Printer;
    TPrinterModel Model;
    TDeviceSession Session;
    quint16 Port = 0;
};

} // namespace AppTest
