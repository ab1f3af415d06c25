#pragma once

#include "AppTestSupport.h"
#include "CertificateStore.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Online.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace OnlineIdentityTest {

using AppTest::U;

// The online identity and certificate views against the scripted printer
// with its certificate store, on an empty settings file; errors of clicks
// collected.
class OnlineIdentityViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        Model.AddCommandHook(Store.Hook());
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

    QWidget Owner;
    TCertificateStore Store;
    QTemporaryDir Folder;
};

} // namespace OnlineIdentityTest
