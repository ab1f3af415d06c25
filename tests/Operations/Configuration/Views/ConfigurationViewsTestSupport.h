#pragma once

#include "AppTestSupport.h"
#include "Operations.Views.Configuration.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QWidget>

namespace ConfigurationTest {

using AppTest::U;

using AppTest::Choose;

// The header answer of a printer whose header the fiscalization accepts.
inline QByteArray ValidHeaderAnswer()
{
    return "3;1;2;2#a1/1/1/FIRMA TESTOWA\r1/0/7/4/ul. Testowa\r12\r1/0/2/3/00-001\rWarszawa\r";
}

// The configuration views against the scripted printer, on an empty
// settings file; errors of clicks collected.
class ConfigurationViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Configuration::RegisterConfigurationViews();
        AppTest::TScriptedSessionTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded, its actions enabled; its owner frees it.
    template <typename TView> TView* Make(int operationId)
    {
        TView* view = AppTest::MakeOperationView<TView>(operationId, &Owner, &Session).release();
        if (view)
            view->SetActionsEnabled(true);
        return view;
    }

    QWidget Owner;
};

} // namespace ConfigurationTest
