/*
 * Checks the view that programs a concession method with 1$r and reads it back with 2$r, against a
 * printer model with prepared answers. The chosen task decides which of the two buttons can be
 * enabled, and a read puts its result in the Method box, where -1 means no selection.
 */
#include "Operations.Views.ConcessionMethod.h"
#include "SalesReadsTestSupport.h"

#include <QComboBox>
#include <QPushButton>

using namespace SalesTest;

namespace {

TEST_F(SalesReadsTest, ConcessionMethodProgramsAndReads)
{
    Model.Answer("2$r", "$R1/", true);
    std::unique_ptr<TConcessionMethodView> view(Make<TConcessionMethodView>(197));
    ASSERT_NE(view, nullptr);
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    view->SetActionsEnabled(true);
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());

    Choose(view->Method, 1);
    view->ButtonSend->click();
    // Switching to the read task clears and locks the method, so the index 1 seen after the read
    // can only come from the printer's answer.
    Choose(view->Task, TConcessionMethodView::ReadTask);
    EXPECT_EQ(view->Method->currentIndex(), -1);
    EXPECT_FALSE(view->Method->isEnabled());
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
    view->ButtonRead->click();
    NoErrors();
    EXPECT_EQ(view->Method->currentIndex(), 1);
    const auto requests = AppTest::FrameRequests(Printer);
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().HasValidCheck);
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1$r", "2$r" }));
}

TEST_F(SalesReadsTest, ConcessionMethodClearsAnUnknownOrMissingMethod)
{
    for (const char* answer : { "$R7/", "R1/" }) {
        SCOPED_TRACE(answer);
        // Each pass needs its own model: both answers are for the same request, and a rule added
        // earlier would be matched first.
        TPrinterModel model;
        Printer.SetResponder(model.Responder());
        model.Answer("2$r", answer, true);
        std::unique_ptr<TConcessionMethodView> view(Make<TConcessionMethodView>(197));
        view->SetActionsEnabled(true);
        Choose(view->Task, TConcessionMethodView::ReadTask);
        // The task switch has already cleared the box. Selecting an entry again proves that the
        // read itself resets it, for a number not in the list as well as for an answer without the
        // $ marker.
        view->Method->setCurrentIndex(0);
        view->ButtonRead->click();
        NoErrors();
        EXPECT_EQ(view->Method->currentIndex(), -1);
    }
}

TEST_F(SalesReadsTest, ConcessionMethodReadsInTheAutomaticModes)
{
    for (TErrorHandlingMode mode : { ehmDisplayAndAutoSend, ehmAutoSend }) {
        SCOPED_TRACE(int(mode));
        UseLateResults(mode);
        Model.Answer("2$r", "$R1/", true);
        std::unique_ptr<TConcessionMethodView> view(Make<TConcessionMethodView>(197));
        view->SetActionsEnabled(true);
        Choose(view->Task, TConcessionMethodView::ReadTask);
        view->ButtonRead->click();
        EXPECT_EQ(view->Method->currentIndex(), 1);
        // Moving the box away from the result shows that a second read sets it again in these
        // modes.
        view->Method->setCurrentIndex(0);
        view->ButtonRead->click();
        EXPECT_EQ(view->Method->currentIndex(), 1);
        NoErrors();
    }
}

} // namespace
