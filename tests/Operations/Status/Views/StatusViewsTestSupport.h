#pragma once

#include "AppTestSupport.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Status.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QWidget>

#include <memory>

namespace StatusTest {

using AppTest::U;

using AppTest::Choose;

// The status area's views against the scripted printer, on an empty
// settings file; errors of clicks collected.
class StatusViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Status::RegisterStatusViews();
        AppTest::TScriptedSessionTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded.
    template <typename TView> std::unique_ptr<TView> Make(int operationId)
    {
        return AppTest::MakeOperationView<TView>(operationId, &Owner, &Session);
    }

    // The status bytes the printer got, in order.
    QByteArray StatusBytes() const
    {
        QByteArray bytes;
        for (const TEmulatorRequest& request : Printer.Requests())
            if (request.Kind == TEmulatorRequest::TKind::StatusByte)
                bytes += request.Raw;
        return bytes;
    }

    QWidget Owner;
};

} // namespace StatusTest
