#pragma once

#include "EDocumentsStore.h"
#include "OnlineViewsTestSupport.h"

namespace EDocumentsTest {

using AppTest::Choose;
using AppTest::U;

// The e-document views against the scripted printer with its e-document
// store. Each command waits for the printer's result, so what it got is
// known when the click returns. The views' buttons stay as the views set
// them.
class EDocumentsViewTest : public OnlineTest::TOnlineViewTest
{
protected:
    EDocumentsViewTest() { EnableActions = false; }

    void SetUp() override
    {
        OnlineTest::TOnlineViewTest::SetUp();
        Model.AddStore(Store.Store());
        UseErrorMode(ehmQueryResults);
    }

    TEDocumentsStore Store;
};

} // namespace EDocumentsTest
