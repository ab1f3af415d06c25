#pragma once

#include "App.Desktop.h"
#include "AppTestSupport.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.Status.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QUrl>
#include <QWidget>

namespace StatusRecordsTest {

using AppTest::U;

using AppTest::Choose;

// The views against the scripted printer, on an empty settings file; errors
// of clicks collected, files the views open noted instead of opened.
class StatusRecordsViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Status::RegisterStatusViews();
        FPreviousOpen = App::Desktop::OpenUrlHook;
        App::Desktop::OpenUrlHook = [this](const QUrl& url) {
            Opened << url.toLocalFile();
            return true;
        };
        AppTest::TScriptedSessionTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        App::Desktop::OpenUrlHook = FPreviousOpen;
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it; its owner
    // frees it.
    template <typename TView> TView* Make(int operationId)
    {
        return AppTest::MakeOperationView<TView>(operationId, &Owner, &Session).release();
    }

    QWidget Owner;
    QStringList Opened;

private:
    App::Desktop::TOpenUrlHook FPreviousOpen;
};

} // namespace StatusRecordsTest
