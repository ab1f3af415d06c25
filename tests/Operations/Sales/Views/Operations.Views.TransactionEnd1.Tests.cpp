/*
 * Drives the transaction-end view through its widgets and checks three results: the frame it
 * sends, the controls it enables, and the parameters Params() gathers. Tests that send or store
 * state get their view from Make, with operation id 10, a session and loaded settings. The others
 * build the view on the stack and read its widgets or Params() directly. The fixture resets the
 * settings before and after each test, so a view starts from its defaults unless the test itself
 * saved something.
 */
#include "Operations.Views.TransactionEnd1.h"

#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using TransactionEnd1ViewTest = SalesViewTest;

// Reads the texts in row order, so one comparison with an expected list covers content, count and
// order.
QStringList Options(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TEST_F(TransactionEnd1ViewTest, TheDefaultsAcceptAnInvoice)
{
    auto* view = Make<TTransactionEnd1View>(10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Protocol->currentIndex(), 4);
    EXPECT_EQ(view->DiscountType->currentIndex(), 1);
    EXPECT_EQ(view->DiscountLabel->text(), QStringLiteral("Rabat %"));
    EXPECT_EQ(view->Options->count(), 6);
    EXPECT_EQ(view->PayIn->maxLength(), 29);
    EXPECT_EQ(view->Buyer->maxLength(), 40);
    view->ButtonSend->click();
    // The frame has to be awaited before Sent() is read. Comparing with a one-element list then
    // also proves that the click sent nothing else.
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1;0;0;0;0;0;0;2;2;0;0;0;0;0;0$e00A\r\r\r\r2/1/" }));
}

TEST_F(TransactionEnd1ViewTest, TheControlsFollowTheVariant)
{
    TTransactionEnd1View view;
    const struct
    {
        // Index chosen in the Protocol box; the flags after it are the expected isEnabled()
        // states.
        int Variant;
        bool DiscountType, Cash2, Charge, EndType, Invoice;
        // An empty list here also means that the Options widget itself must be disabled.
        QStringList Options;
    } cases[] = {
        { 0, false, false, false, true, false, {} },
        { 1, true, false, false, true, false, { U("Skrócone podsumowanie") } },
        { 2, false, false, true, false, false, {} },
        { 3, true, true, false, true, false, { U("Skrócone podsumowanie") } },
        { 4, true, false, false, true, true,
            { U("Blok informacji o kupującym"), U("Nazwa kupującego i blok"), U("Blok informacji o sprzedającym"),
                U("Nazwa sprzedającego i blok"), U("Opis słowny pominięty"), U("Blok kwot pominięty") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Variant);
        // One view runs through the variants in turn, so a row also proves that the previous
        // variant's options are gone: the list goes from one entry to none, back to one, then to
        // six.
        Choose(view.Protocol, c.Variant);
        EXPECT_EQ(view.DiscountType->isEnabled(), c.DiscountType);
        EXPECT_EQ(view.Cash2->isEnabled(), c.Cash2);
        EXPECT_EQ(view.Charge->isEnabled(), c.Charge);
        EXPECT_EQ(view.EndType->isEnabled(), c.EndType);
        for (QWidget* invoiceField : { view.PayIn, view.Buyer, view.Seller })
            EXPECT_EQ(invoiceField->isEnabled(), c.Invoice);
        EXPECT_EQ(Options(view.Options), c.Options);
        EXPECT_EQ(view.Options->isEnabled(), !c.Options.isEmpty());
    }

    Choose(view.Protocol, 1);
    Choose(view.DiscountType, 0);
    EXPECT_FALSE(view.Discount->isEnabled());
    EXPECT_EQ(view.DiscountLabel->text(), QStringLiteral("Rabat"));
    Choose(view.DiscountType, 4);
    EXPECT_EQ(view.DiscountLabel->text(), U("Dopłata zł"));
    EXPECT_TRUE(view.Discount->isEnabled());
    // Variant 0 disables the kind box, so kind 4 chosen just before could not be changed by the
    // user any more; the view therefore puts it back to 1.
    Choose(view.Protocol, 0); // forces "Rabat %"
    EXPECT_EQ(view.DiscountType->currentIndex(), 1);

    EXPECT_FALSE(view.FooterLines->isEnabled());
    view.SendFooterLines->setChecked(true);
    EXPECT_TRUE(view.FooterLines->isEnabled());
}

// Choosing the invoice variant resets the discount kind; a restart does not.
TEST_F(TransactionEnd1ViewTest, TheInvoiceKeepsItsDiscountKindThroughARestart)
{
    {
        // Deleting the view at the end of this block is fine although Owner is its parent: a Qt
        // child leaves its parent's list when it is destroyed, so it is not freed twice.
        std::unique_ptr<TTransactionEnd1View> view(Make<TTransactionEnd1View>(10));
        ASSERT_NE(view, nullptr);
        Choose(view->DiscountType, 4);
        view->SaveState();
    }
    // Flush writes the file and FreeConfig drops the loaded settings, so the second view gets its
    // state from the file and not from memory.
    Configuration::Config().Flush();
    Configuration::FreeConfig();
    std::unique_ptr<TTransactionEnd1View> view(Make<TTransactionEnd1View>(10));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DiscountType->currentIndex(), 4);
    EXPECT_EQ(view->DiscountLabel->text(), U("Dopłata zł"));
    // The box already shows variant 4. Choosing it again still counts as a choice and takes the
    // kind from 4 back to 1.
    Choose(view->Protocol, 4);
    EXPECT_EQ(view->DiscountType->currentIndex(), 1);
}

TEST_F(TransactionEnd1ViewTest, BlockChoicesOfTheInvoiceExcludeTheirPartner)
{
    TTransactionEnd1View view;
    // Options 0 and 1 form one pair, 2 and 3 another. The first pair is ticked upwards and the
    // second downwards, which shows that the later tick wins in either direction; 4 and 5 do not
    // affect each other.
    view.Options->item(0)->setCheckState(Qt::Checked);
    view.Options->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(view.Options->item(0)->checkState(), Qt::Unchecked);
    view.Options->item(3)->setCheckState(Qt::Checked);
    view.Options->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(view.Options->item(3)->checkState(), Qt::Unchecked);
    view.Options->item(4)->setCheckState(Qt::Checked);
    view.Options->item(5)->setCheckState(Qt::Checked);
    EXPECT_EQ(view.Options->item(4)->checkState(), Qt::Checked);
    const TTransactionEnd1Params params = view.Params();
    EXPECT_FALSE(params.BuyerBlock);
    EXPECT_TRUE(params.BuyerNameBlock);
    EXPECT_TRUE(params.SellerBlock);
    EXPECT_FALSE(params.SellerNameBlock);
    EXPECT_TRUE(params.SkipDescription && params.SkipCurrency);
}

TEST_F(TransactionEnd1ViewTest, DisabledFieldsAreNotSent)
{
    TTransactionEnd1View view;
    Choose(view.Protocol, 2);
    // A disabled Qt widget still accepts text set from code, so these fields do hold values, and
    // Params() has to leave out those of Cash2 and PayIn.
    view.Cash2->setText(QStringLiteral("9"));
    view.PayIn->setText(QStringLiteral("x"));
    view.FooterLines->setPlainText(QStringLiteral("Stopka"));
    TTransactionEnd1Params params = view.Params();
    EXPECT_EQ(params.Cash2, QString());
    EXPECT_EQ(params.PayIn, QString());
    EXPECT_EQ(params.Charge, QStringLiteral("0"));
    EXPECT_FALSE(params.SendFooterLines);
    // The footer text is returned even while its flag is false, so users of the parameters must
    // look at SendFooterLines first.
    EXPECT_EQ(params.FooterLines, QStringList({ "Stopka" }));

    // "Skrócone podsumowanie" counts only for "2, 3, 4".
    Choose(view.Protocol, 3);
    view.Options->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(view.Params().ShortSummary);
    Choose(view.Protocol, 1);
    // Ticked anew, so the check does not depend on a tick surviving the change of variant.
    view.Options->item(0)->setCheckState(Qt::Checked);
    params = view.Params();
    EXPECT_TRUE(params.ShortSummary);
    // Kind 0 disables the discount field, which then yields "0" and not an empty text as Cash2
    // does.
    Choose(view.DiscountType, 0);
    EXPECT_EQ(view.Params().Discount, QStringLiteral("0"));
}

} // namespace
