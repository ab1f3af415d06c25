/*
 * Tests the discount rule view and the goods check view, which read answers from the printer as
 * well as send commands. The model is given a reply for each request text, a button is clicked,
 * and the fields are compared with the parts of the reply. The two views treat a reply without the
 * leading question mark differently: the rule view keeps its values, the goods check empties its
 * outputs. Further tests cover a click during a busy run and reading in the automatic modes.
 */
#include "DateTimeSelector.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.CheckEAN.h"
#include "Operations.Views.DiscountRule.h"
#include "SalesReadsTestSupport.h"

#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

TEST_F(SalesReadsTest, DiscountRuleSendsAndReads)
{
    // The second date is 30 February, so only that date must be rejected while the rest of the
    // reply is used.
    Model.Answer("?dg590", "?dg0/20250315134507/20250230120000/9.99/7/3/");
    // The first date has 13 digits where 14 are needed, and only two values follow the dates, so
    // the limit is missing.
    Model.Answer("?dg591", "?dg1/2025041513450/20250415134507/1/2/");
    Model.Answer("?dg592", "dg0/20250315134507/20250415134507/5/5/5/");
    std::unique_ptr<TDiscountRuleView> view(Make<TDiscountRuleView>(147));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Price->text(), QStringLiteral("0"));
    view->FStartDate->SetDateTime(At(2025, 3, 15, 13, 45, 7));
    view->FStopDate->SetDateTime(At(2025, 4, 15, 13, 45, 7));
    view->EAN->setText(QStringLiteral("590"));
    view->Price->setText(QStringLiteral("9,99"));
    view->Identifier->setText(QStringLiteral("0,5"));
    view->ButtonSend->click();

    // Both dates are set to values found in no reply, so a field left alone can be told from one
    // that was filled.
    const TDateTime start = At(2020, 1, 1, 0, 0, 0);
    const TDateTime stop = At(2021, 1, 1, 0, 0, 0);
    view->FStartDate->SetDateTime(start);
    view->FStopDate->SetDateTime(stop);
    view->ButtonRead->click();
    EXPECT_EQ(view->State->text(), QStringLiteral("Promocja znaleziona"));
    EXPECT_EQ(view->FStartDate->DateTime(), At(2025, 3, 15, 13, 45, 7));
    EXPECT_EQ(view->FStopDate->DateTime(), stop); // 30 February
    EXPECT_EQ(view->Price->text(), QStringLiteral("9.99"));
    EXPECT_EQ(view->Identifier->text(), QStringLiteral("7"));
    EXPECT_EQ(view->Limit->text(), QStringLiteral("3"));

    view->FStartDate->SetDateTime(start);
    view->EAN->setText(QStringLiteral("591"));
    view->ButtonRead->click();
    EXPECT_EQ(view->State->text(), QStringLiteral("Brak promocji"));
    EXPECT_EQ(view->FStartDate->DateTime(), start); // 13 characters
    EXPECT_EQ(view->FStopDate->DateTime(), At(2025, 4, 15, 13, 45, 7));
    // The field missing from the reply clears the limit 3 left by the previous read, unlike an
    // unreadable date, which leaves its selector as it was.
    EXPECT_EQ(view->Limit->text(), QString());

    // No marker: every value stays.
    view->EAN->setText(QStringLiteral("592"));
    view->ButtonRead->click();
    EXPECT_EQ(view->State->text(), QStringLiteral("Brak promocji"));
    // The 1 comes from the reply for 591; the 5 in the unmarked reply must not appear.
    EXPECT_EQ(view->Price->text(), QStringLiteral("1"));
    NoErrors();

    const auto requests = AppTest::FrameRequests(Printer);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_TRUE(requests.back().HasValidCheck);
    // The comma of the price becomes a point, but the identifier 0,5 is sent as typed.
    EXPECT_EQ(Sent().first(), QByteArray("25;03;15;13;45;07;25;04;15;13;45;07?r590\r9.99/0,5/0/"));
}

TEST_F(SalesReadsTest, GoodsCheckShowsTheAnswerUntranslated)
{
    // The carriage return is part of the key, so the reply is tied to the complete code and not to
    // its first digit.
    Model.Answer("?a1\r", "?a1/3.50/");
    Model.Answer("?a2\r", "a0/1/");
    std::unique_ptr<TCheckEANView> view(Make<TCheckEANView>(148));
    ASSERT_NE(view, nullptr);
    view->EAN->setText(QStringLiteral("1"));
    view->ButtonCheck->click();
    EXPECT_EQ(view->State->text(), QStringLiteral("Brak towaru w bazie"));
    // The price is shown even though the status says that the goods are not in the database.
    EXPECT_EQ(view->Price->text(), QStringLiteral("3.50"));

    view->EAN->setText(QStringLiteral("2"));
    view->ButtonCheck->click();
    EXPECT_EQ(view->State->text(), QString());
    EXPECT_EQ(view->Price->text(), QString());
    NoErrors();
}

TEST_F(SalesReadsTest, GoodsCheckEmptiesItsOutputsAlsoWhenTheRunIsDropped)
{
    std::unique_ptr<TCheckEANView> view(Make<TCheckEANView>(148));
    view->State->setText(QStringLiteral("old"));
    view->Price->setText(QStringLiteral("old"));
    const qsizetype before = Sent().size();
    // The handler is called while another run is busy, so its request is dropped; the old outputs
    // must be cleared all the same, or they would look like a fresh answer.
    Operations::Views::Busy::RunBusy([&] { view->ButtonCheckClick(); });
    EXPECT_EQ(view->State->text(), QString());
    EXPECT_EQ(view->Price->text(), QString());
    EXPECT_EQ(Sent().size(), before);
}

TEST_F(SalesReadsTest, RuleAndCheckReadInTheAutomaticModes)
{
    for (TErrorHandlingMode mode : { ehmDisplayAndAutoSend, ehmAutoSend }) {
        SCOPED_TRACE(int(mode));
        UseLateResults(mode);
        Model.Answer("?dg", "?dg0/20250315134507/20250415134507/9/8/7/");
        Model.Answer("?a", "?a0/4.20/");
        std::unique_ptr<TDiscountRuleView> rule(Make<TDiscountRuleView>(147));
        std::unique_ptr<TCheckEANView> check(Make<TCheckEANView>(148));
        rule->ButtonRead->click();
        EXPECT_EQ(rule->Limit->text(), QStringLiteral("7"));
        check->ButtonCheck->click();
        EXPECT_EQ(check->Price->text(), QStringLiteral("4.20"));
        // Clearing the limit makes the second read prove itself: the 7 can only come from a new
        // answer.
        rule->Limit->clear();
        rule->ButtonRead->click();
        EXPECT_EQ(rule->Limit->text(), QStringLiteral("7"));
        NoErrors();
    }
}

} // namespace
