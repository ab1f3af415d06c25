#pragma once

#include "OnlineViewsTestSupport.h"
#include "Operations.Views.TunnelTimings.h"
#include "TunnelModel.h"

namespace TunnelingTest {

using AppTest::Choose;
using AppTest::U;

// The tunnel, notification and console views against one scripted printer
// reached on two links: the main link and "PC2", each a scripted emulator
// whose model answers the tunnel and notifications from the same tunnel
// model.
class TunnelViewTest : public OnlineTest::TOnlineViewTest
{
protected:
    void SetUp() override
    {
        OnlineTest::TOnlineViewTest::SetUp();
        Model.AddCommandHook(Tunnel.Hook());
        PC2Model.AddCommandHook(Tunnel.Hook());
        PC2.SetResponder(PC2Model.Responder());
        Session.SetPC2ConfigString(EmulatorConfig::Client(PC2.Listen(), ReadTimeoutMs));
        ShortTimings.NoProgressLimitMs = 300;
        ShortTimings.DefaultIntervalMs = 1;
        ShortTimings.ConsolePausePasses = 3;
        ShortTimings.ConsolePauseStepMs = 1;
    }

    // The frames the second link's printer got.
    QList<QByteArray> PC2Sent() const { return AppTest::FramePayloads(PC2); }

    ::testing::AssertionResult WaitForPC2(qsizetype count) const
    {
        if (AppTest::WaitFor([&] { return PC2Sent().size() >= count; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the PC2 printer got " << PC2Sent().size() << " of " << count
                                             << " frames: " << PC2Sent().join(' ').toStdString();
    }

    TTunnelModel Tunnel;
    TPrinterEmulator PC2;
    TPrinterModel PC2Model;
    TTunnelTimings ShortTimings;
};

} // namespace TunnelingTest
