#pragma once

#include "AppTestSupport.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.Online.h"
#include "Operations.Views.TunnelTimings.h"
#include "TunnelModel.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <memory>

namespace TunnelingTest {

using AppTest::Choose;
using AppTest::U;

// The tunnel, notification and console views against one scripted printer
// reached on two links: the main link and "PC2", each a scripted emulator
// whose model answers the tunnel and notifications from the same tunnel
// model. Empty settings file; errors of clicks collected.
class TunnelViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        Model.AddCommandHook(Tunnel.Hook());
        PC2Model.AddCommandHook(Tunnel.Hook());
        PC2.SetResponder(PC2Model.Responder());
        Session.SetPC2ConfigString(EmulatorConfig::Client(PC2.Listen(), ReadTimeoutMs));
        ShortTimings.NoProgressLimitMs = 300;
        ShortTimings.DefaultIntervalMs = 1;
        ShortTimings.ConsolePausePasses = 3;
        ShortTimings.ConsolePauseStepMs = 1;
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

    // The first message box's text; the box is answered with OK.
    template <typename TAction> QString MessageOf(TAction action)
    {
        QString message;
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        action();
        return message;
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
    QWidget Owner;
};

} // namespace TunnelingTest
