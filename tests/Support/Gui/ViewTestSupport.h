#pragma once

#include "App.ExceptionGuard.h"
#include "AppTestSupport.h"
#include "Common.Dialogs.MessageBox.h"
#include "Device.Session.h"
#include "ModalAnswerer.h"
#include "Operations.Recording.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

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

// A user's choice in a drop-down list: the index and its `activated`.
inline void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Clicks the button as soon as the running action processes events.
inline void ClickWhenPumped(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Answers with the result; keeps the text of a message box.
inline TModalAnswerer::TAnswer Press(int result, QString* message = nullptr)
{
    return [result, message](QDialog& dialog) {
        if (message)
            if (auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
                *message = box->MessageLabel->text();
        return result;
    };
}

// Any error an action raises is collected instead of shown, on top of the
// fixture TBase.
template <typename TBase> class TCollectErrors : public TBase
{
protected:
    void SetUp() override
    {
        TBase::SetUp();
        FPreviousHandler = App::ExceptionGuard::InstallHandler(
            [this](std::exception_ptr error) { Errors << App::ExceptionGuard::Describe(error).Message; });
    }
    void TearDown() override
    {
        App::ExceptionGuard::InstallHandler(FPreviousHandler);
        TBase::TearDown();
    }

    QStringList Errors;

private:
    App::ExceptionGuard::THandler FPreviousHandler;
};

using TCollectErrorsTest = TCollectErrors<::testing::Test>;

// A session on loopback to the scripted printer, errors collected, with what
// the views' tests ask of the printer.
class TScriptedSessionTest : public TCollectErrors<SessionTest>
{
protected:
    // Both printer and session in the error-handling mode.
    void UseErrorMode(TErrorHandlingMode mode)
    {
        Session.SetErrorHandlingMode(mode);
        Model.SetErrorMode(mode);
    }

    // The commands the printer got, the last-error queries left out.
    QList<QByteArray> Sent() const
    {
        QList<QByteArray> sent;
        for (const QByteArray& payload : FramePayloads(Printer))
            if (payload != "#n")
                sent << payload;
        return sent;
    }

    // Waits for commands sent without waiting for an answer.
    ::testing::AssertionResult WaitForSent(qsizetype count) const
    {
        if (WaitFor([&] { return Sent().size() >= count; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the printer got " << Sent().size() << " of " << count
                                             << " commands: " << Sent().join(' ').toStdString();
    }
};

} // namespace AppTest
