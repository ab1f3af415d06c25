#pragma once

#include "AppTestSupport.h"
#include "Configuration.h"
#include "DeviceAPIStore.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Online.h"
#include "Operations.Views.State.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace DeviceAPITest {

using AppTest::Choose;
using AppTest::U;

// The device API, ECR-EFT, payment and certificate views against the
// scripted printer with its device API and EFT terminal, on an empty
// settings file, in the error-handling mode that asks for each command's
// result (so a refusal reaches the view and the printer has the command
// when the click returns); errors of clicks collected.
class DeviceAPIViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        Api.AttachTo(Model);
        UseErrorMode(ehmQueryResults);
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded, its actions enabled.
    template <typename TView> std::unique_ptr<TView> Make(int operationId)
    {
        TOperationView* view = Operations::Views::Factory::CreateOperationView(operationId, &Owner, &Session);
        auto* typed = dynamic_cast<TView*>(view);
        EXPECT_NE(typed, nullptr) << operationId;
        if (!typed) {
            delete view;
            return nullptr;
        }
        typed->LoadState();
        typed->SetActionsEnabled(true);
        return std::unique_ptr<TView>(typed);
    }

    // Saves the view's state to the settings file, frees the view and the
    // settings store (as a closing program does) and makes the view again.
    template <typename TView> std::unique_ptr<TView> Reopen(std::unique_ptr<TView> view, int operationId)
    {
        view->SaveState();
        view.reset();
        Configuration::Config().Flush();
        Configuration::FreeConfig();
        return Make<TView>(operationId);
    }

    static QByteArray SettingsFile() { return TestFiles::ReadFile(Configuration::SettingsFileName()); }

    static QStringList Lines(const QPlainTextEdit* memo) { return Operations::Views::State::MemoLines(memo); }

    // A file of the bytes in the test's folder.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Folder.filePath(name);
        TestFiles::WriteFile(path, bytes);
        return path;
    }

    // The first message box's text; the box is answered with OK.
    template <typename TAction> QString MessageOf(TAction action)
    {
        QString message;
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        action();
        return message;
    }

    QString ErrorText() const { return Errors.join(QLatin1Char('\n')); }

    QWidget Owner;
    TDeviceAPIStore Api;
    QTemporaryDir Folder;
};

} // namespace DeviceAPITest
