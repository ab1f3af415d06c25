/*
 * Checks the ticket line view in three ways: where its date selectors are placed, which inputs
 * each packet kind enables, and the frame each kind sends. CommandType picks the kind and with it
 * the command, L, L3 or L4. The sending test uses one view for all three frames, so an input set
 * for one frame carries over into the next.
 */
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.TicketLine.h"
#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

// "Łódź" in the Mazovia code page, the session's default.
using TicketLineViewTest = SalesViewTest;

// Midnight of the given day. A date that cannot be encoded marks the test as failed but does not
// stop it.
TDateTime Day(int y, int mo, int d)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, 0, 0, 0, value));
    return value;
}

TEST(TicketLineView, TheValidityDatesAreMadeWhereTheirPartPutsThem)
{
    const TTicketLineView view(nullptr);
    EXPECT_EQ(view.ValidFrom()->geometry(), QRect(6, 278, 200, 24));
    EXPECT_EQ(view.ValidTo()->geometry(), QRect(338, 278, 200, 24));
}

TEST_F(TicketLineViewTest, EnablingFollowsThePacketKind)
{
    std::unique_ptr<TTicketLineView> view(Make<TTicketLineView>(130));
    ASSERT_NE(view, nullptr);
    // One flag stands for several inputs: DiscountType also for the charge box and the storno
    // flag, ConcessionType also for the rounding and the concession name.
    const struct
    {
        int Kind;
        bool DiscountType, ConcessionIndex, ConcessionRefund, ConcessionType;
    } cases[] = {
        { 0, false, true, false, false },
        { 1, true, true, true, false },
        { 2, true, false, false, true },
    };
    for (const auto& c : cases) {
        Choose(view->CommandType, c.Kind);
        EXPECT_EQ(view->DiscountType->isEnabled(), c.DiscountType) << c.Kind;
        EXPECT_EQ(view->ChargeCheckBox->isEnabled(), c.DiscountType) << c.Kind;
        EXPECT_EQ(view->StornoFlag->isEnabled(), c.DiscountType) << c.Kind;
        EXPECT_EQ(view->ConcessionIndex->isEnabled(), c.ConcessionIndex) << c.Kind;
        EXPECT_EQ(view->ConcessionRefund->isEnabled(), c.ConcessionRefund) << c.Kind;
        EXPECT_EQ(view->ConcessionType->isEnabled(), c.ConcessionType) << c.Kind;
        EXPECT_EQ(view->Rounding->isEnabled(), c.ConcessionType) << c.Kind;
        EXPECT_EQ(view->ConcessionName->isEnabled(), c.ConcessionType) << c.Kind;
        // The values stay disabled for each kind, because they wait for a type to be chosen and
        // the loop chooses none.
        EXPECT_FALSE(view->Discount->isEnabled()) << c.Kind;
        EXPECT_FALSE(view->ConcessionValue->isEnabled()) << c.Kind;
    }
    // The loop ends on kind 2, the only one that enables the discount and the concession type
    // together, so all three values can be opened here.
    Choose(view->DiscountType, 2);
    Choose(view->ConcessionType, 1);
    view->ChargeCheckBox->setChecked(true);
    EXPECT_TRUE(view->Discount->isEnabled());
    EXPECT_TRUE(view->ConcessionValue->isEnabled());
    EXPECT_TRUE(view->Charge->isEnabled());
    view->ValidFromCheck->setChecked(false);
    EXPECT_FALSE(view->ValidFrom()->isEnabled());
    EXPECT_TRUE(view->ValidTo()->isEnabled());
}

TEST_F(TicketLineViewTest, SendsAllThreeKinds)
{
    std::unique_ptr<TTicketLineView> view(Make<TTicketLineView>(130));
    ASSERT_NE(view, nullptr);
    view->ValidFrom()->SetDateTime(Day(2025, 3, 1));
    view->ValidTo()->SetDateTime(Day(2025, 3, 2));
    view->ArticleName->setText(U("Łódź"));
    // The quantity goes out as typed, comma included, while the price and the amount get a decimal
    // point: 1,5 but 3.50 and 5.25.
    view->Quantity->setText(U("1,5"));
    view->Price->setText(U("3,50"));
    view->Amount->setText(U("5,25"));
    view->TaxRate->setText(U("B"));
    view->ConcessionIndex->setText(U("7"));
    // The discount, charge and concession value are filled without choosing their types. The
    // frames of the kinds that have these fields still carry the 1, 2 and 37.
    view->Discount->setText(U("1"));
    view->Charge->setText(U("2"));
    view->ConcessionValue->setText(U("37"));
    view->Passenger->setText(U("Jan"));
    view->ButtonSend->click();
    Choose(view->CommandType, 1);
    view->ConcessionRefund->setChecked(true);
    view->ValidFromCheck->setChecked(false);
    view->ButtonSend->click();
    Choose(view->CommandType, 2);
    // The ticket type is sent as its index plus one: index 9 gives the leading 10 here, index 0
    // the leading 1 of the first two frames.
    Choose(view->TicketType, 9);
    Choose(view->Rounding, 7);
    // The first day's box is still unchecked from the second frame, so the third carries neither
    // date.
    view->ValidToCheck->setChecked(false);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    const QByteArray name = Lodz() + "\r";
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "1;0@L" + name + "1,5/3.50/5.25/B/7/01.03.2025\r02.03.2025\rJan\r\r\r\r\r\r",
            // The refund flag goes inverted; an unchecked day goes empty.
            "1;0;0;0;0;0@L3" + name + "1,5/3.50/5.25/B/1/7/2/\r02.03.2025\rJan\r\r\r\r\r\r",
            "10;0;0;0;0;0;0@L4" + name + "1,5/3.50/5.25/B/1/2/7/37/\r\r\r\rJan\r\r\r\r\r\r" }));
}

} // namespace
