#pragma once

#include "CertificateStore.h"
#include "OnlineViewsTestSupport.h"

namespace OnlineIdentityTest {

using AppTest::U;

// The online identity and certificate views against the scripted printer
// with its certificate store.
class OnlineIdentityViewTest : public OnlineTest::TOnlineViewTest
{
protected:
    void SetUp() override
    {
        OnlineTest::TOnlineViewTest::SetUp();
        Model.AddCommandHook(Store.Hook());
    }

    TCertificateStore Store;
};

} // namespace OnlineIdentityTest
