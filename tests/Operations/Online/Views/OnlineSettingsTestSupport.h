#pragma once

#include "Configuration.h"
#include "OnlineSettingsStore.h"
#include "OnlineViewsTestSupport.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>

namespace OnlineSettingsTest {

using AppTest::Choose;
using AppTest::ClickWhenPumped;
using AppTest::U;

// The online settings, log and KWZ views against the scripted printer with
// its server and USB store. Every command waits for the printer's result, so
// what it got is known when the click returns.
class OnlineSettingsViewTest : public OnlineTest::TOnlineViewTest
{
protected:
    void SetUp() override
    {
        OnlineTest::TOnlineViewTest::SetUp();
        Model.AddStore(Store.Store());
        UseErrorMode(ehmQueryResults);
    }

    static QByteArray SettingsFileBytes()
    {
        Configuration::Config().Flush();
        return TestFiles::ReadFile(Configuration::SettingsFileName());
    }

    TOnlineSettingsStore Store;
};

} // namespace OnlineSettingsTest
