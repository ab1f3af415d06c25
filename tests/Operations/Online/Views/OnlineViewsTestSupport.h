#pragma once

#include "AppTestSupport.h"
#include "Configuration.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Online.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace OnlineTest {

// The online views against the scripted printer, on an empty settings file,
// with a folder for their files; errors of clicks collected. Each group of
// views adds the printer's store it needs.
class TOnlineViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded, its actions enabled unless the fixture leaves the
    // buttons as the view sets them.
    template <typename TView> std::unique_ptr<TView> Make(int operationId)
    {
        std::unique_ptr<TView> view = AppTest::MakeOperationView<TView>(operationId, &Owner, &Session);
        if (view && EnableActions)
            view->SetActionsEnabled(true);
        return view;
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

    // The first message box's text; the box is answered with OK.
    template <typename TAction> QString MessageOf(TAction action)
    {
        QString message;
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        action();
        return message;
    }

    // Opens the session again with these code pages ("Mazovia",
    // "Windows-1250", ...) for what it sends and what it reads.
    void UseCodePages(const QString& input, const QString& output)
    {
        QString config = EmulatorConfig::Client(Port, ReadTimeoutMs);
        config.replace(QStringLiteral("InputCodePage=Mazovia"), QStringLiteral("InputCodePage=") + input);
        config.replace(QStringLiteral("OutputCodePage=Mazovia"), QStringLiteral("OutputCodePage=") + output);
        Session.Close();
        Session.Open(config);
        ASSERT_TRUE(Session.IsConnected());
    }

    // A file of the bytes in the test's folder.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Folder.filePath(name);
        TestFiles::WriteFile(path, bytes);
        return path;
    }

    QString ErrorText() const { return Errors.join(QLatin1Char('\n')); }

    bool EnableActions = true;
    QWidget Owner;
    QTemporaryDir Folder;
};

} // namespace OnlineTest
