#pragma once

#include "Configuration.h"
#include "DeviceAPIStore.h"
#include "OnlineViewsTestSupport.h"
#include "Operations.Views.State.h"

#include <QPlainTextEdit>

namespace DeviceAPITest {

using AppTest::Choose;
using AppTest::U;

// The device API, ECR-EFT, payment and certificate views against the
// scripted printer with its device API and EFT terminal, in the
// error-handling mode that asks for each command's result (so a refusal
// reaches the view and the printer has the command when the click returns).
class DeviceAPIViewTest : public OnlineTest::TOnlineViewTest
{
protected:
    void SetUp() override
    {
        OnlineTest::TOnlineViewTest::SetUp();
        Api.AttachTo(Model);
        UseErrorMode(ehmQueryResults);
    }

    static QByteArray SettingsFile() { return TestFiles::ReadFile(Configuration::SettingsFileName()); }

    static QStringList Lines(const QPlainTextEdit* memo) { return Operations::Views::State::MemoLines(memo); }

    TDeviceAPIStore Api;
};

} // namespace DeviceAPITest
