// The self-test view against the scripted printer: cancel and the time-out.
#include "Operations.Views.PrinterTests.h"

#include "Communication.h"
#include "LongReadsTestSupport.h"

#include <QListWidget>

#include <atomic>
#include <memory>

using namespace LongReadsTest;

namespace {

// Cancels during the first of many ticked tests, then checks that no further test was sent and the
// connection has its old time-out back.
TEST_F(LongReadViewTest, SelfTestsCancelAfterTheFirstAndRestoreTheTimeOut)
{
    auto view = Make<TPrinterTestsView>(99);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Tests->count(), 27);
    EXPECT_FALSE(view->CancelButton->isEnabled());
    view->SelectAllButton->click();
    // With the first two of 27 unticked, 25 remain, and the run starts at the third entry.
    view->Tests->item(0)->setCheckState(Qt::Unchecked);
    view->Tests->item(1)->setCheckState(Qt::Unchecked);
    const int timeout = Session.Communication().Timeout();
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Frame("#T1", TCheck::None); });
    // Arranged before the read, because the click on the read button does not return until the
    // tests end or are cancelled.
    ClickWhenPumped(view->CancelButton);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "6$t" }));
    EXPECT_EQ(Text(view->Results), QStringLiteral("RAM fiskalnego (wolny) - OK"));
    EXPECT_FALSE(view->CancelButton->isEnabled());
    EXPECT_EQ(Session.Communication().Timeout(), timeout);

    view->SelectNoneButton->click();
    view->ButtonRead->click();
    // With nothing ticked no command goes out, so the count stays at the one from before, and the
    // old results are cleared.
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_TRUE(Text(view->Results).isEmpty());
}

} // namespace
