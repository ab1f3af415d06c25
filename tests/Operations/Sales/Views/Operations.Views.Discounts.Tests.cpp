/*
 * Covers the three discount views and the list of description kinds they offer. The index chosen
 * in that list decides whether the free text edit is enabled and whether its text joins the frame:
 * only the last kind, 16, uses it here. One test sends from the views in turn and compares the
 * frames in click order, another reopens a view to see that the stored kind also restores the
 * state of the edit.
 */
#include "Operations.Views.Discounts.h"
#include "SalesViewsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using DiscountsViewTest = SalesViewTest;

TEST(DiscountsView, DescriptionItems)
{
    const QStringList items = Operations::Views::Discounts::DescriptionItems();
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items.first(), QStringLiteral("Brak"));
    // The quotation marks belong to the item text itself.
    EXPECT_EQ(items.at(1), QStringLiteral("\"specjalny\""));
    EXPECT_EQ(items.at(3), QStringLiteral("\"okazja\""));
    EXPECT_EQ(items.at(5), QStringLiteral("\"staly klient\""));
    EXPECT_EQ(items.at(15), QStringLiteral("\"obsluga\""));
    EXPECT_EQ(items.last(), QStringLiteral("Definiowany przez uzytkownika"));
}

TEST_F(DiscountsViewTest, EachViewSendsItsCommand)
{
    std::unique_ptr<TDiscountInTransactionView> named(Make<TDiscountInTransactionView>(69));
    ASSERT_NE(named, nullptr);
    Choose(named->DiscountType, 3);
    named->Name->setText(QStringLiteral("Karta"));
    named->Value->setText(QStringLiteral("5,00"));
    named->ButtonSend->click();

    std::unique_ptr<TDiscountInTaxGroupView> taxGroup(Make<TDiscountInTaxGroupView>(70));
    ASSERT_NE(taxGroup, nullptr);
    EXPECT_FALSE(taxGroup->Description->isEnabled());
    Choose(taxGroup->PTU, 2);
    Choose(taxGroup->DiscountType, 3);
    taxGroup->Total->setText(QStringLiteral("100"));
    taxGroup->Value->setText(QStringLiteral("10"));
    // Text set on the disabled edit must stay out of the frame: the first tax group frame ends at
    // 100/10/ with no description.
    taxGroup->Description->setText(QStringLiteral("ignored"));
    taxGroup->ButtonSend->click();
    Choose(taxGroup->DescriptionType, 16);
    EXPECT_TRUE(taxGroup->Description->isEnabled());
    // With kind 16 the description field is sent even when empty, which leaves the lone carriage
    // return closing the third frame.
    taxGroup->Description->clear();
    taxGroup->ButtonSend->click();

    std::unique_ptr<TSubtotalDiscountView> subtotal(Make<TSubtotalDiscountView>(71));
    ASSERT_NE(subtotal, nullptr);
    Choose(subtotal->DiscountType, 1);
    Choose(subtotal->DescriptionType, 3);
    EXPECT_FALSE(subtotal->Description->isEnabled());
    subtotal->Subtotal->setText(QStringLiteral("50,00"));
    subtotal->Value->setText(QStringLiteral("10"));
    subtotal->ButtonSend->click();

    ASSERT_TRUE(WaitForSent(4));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ "3$nKarta\r5.00/", "2;4;0$L100/10/", "2;4;16$L100/10/\r", "1;3$Y50.00/10/" }));
}

TEST_F(DiscountsViewTest, TheRestoredDescriptionKindEnablesTheText)
{
    {
        // The inner scope destroys the first view, so the second one can get its values only from
        // the saved state.
        std::unique_ptr<TSubtotalDiscountView> view(Make<TSubtotalDiscountView>(71));
        Choose(view->DescriptionType, 16);
        view->Description->setText(QStringLiteral("Moja"));
        view->SaveState();
    }
    std::unique_ptr<TSubtotalDiscountView> view(Make<TSubtotalDiscountView>(71));
    EXPECT_EQ(view->DescriptionType->currentIndex(), 16);
    // No kind is chosen by hand in this view; the edit has to be enabled by restoring index 16.
    EXPECT_TRUE(view->Description->isEnabled());
    EXPECT_EQ(view->Description->text(), QStringLiteral("Moja"));
}

} // namespace
