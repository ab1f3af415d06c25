/*
 * Checks the view that opens a receipt: which kinds it offers, which fields are enabled for a
 * variant, what it restores and how header lines are sent. The protocol variant rebuilds the list
 * of kinds, and variant, kind and identifier type together decide which fields can be edited.
 */
#include "Operations.Views.ReceiptOpen.h"

#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using ReceiptOpenViewTest = SalesViewTest;

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

TEST_F(ReceiptOpenViewTest, TheKindListAndTheEnablingFollowTheVariant)
{
    TReceiptOpenView view;
    EXPECT_EQ(view.Protocol->currentIndex(), 4);
    EXPECT_EQ(Items(view.ReceiptType), QStringList({ "Paragon ON-LINE", "Paragon OFF-LINE" }));
    EXPECT_FALSE(view.LinesCount->isEnabled());
    EXPECT_TRUE(view.CustomerIdType->isEnabled());
    EXPECT_FALSE(view.CustomerId->isEnabled());

    // Only variant 3 among those tried here offers the two return kinds, and it switches the
    // customer identifier off.
    Choose(view.Protocol, 3);
    EXPECT_EQ(Items(view.ReceiptType),
        QStringList({ "Paragon ON-LINE", "Paragon OFF-LINE", "Paragon ON-LINE - zwrot", "Paragon OFF-LINE - zwrot" }));
    EXPECT_FALSE(view.CustomerIdType->isEnabled());
    EXPECT_FALSE(view.PLInNIP->isEnabled());
    Choose(view.ReceiptType, 3);
    EXPECT_TRUE(view.LinesCount->isEnabled());
    EXPECT_TRUE(view.LinesCountLabel->isEnabled());

    // Back to a variant without returns: the kind falls back to the first.
    Choose(view.Protocol, 1);
    EXPECT_EQ(view.ReceiptType->count(), 2);
    EXPECT_EQ(view.ReceiptType->currentIndex(), 0);
    EXPECT_FALSE(view.LinesCount->isEnabled());
    EXPECT_FALSE(view.AdditionalLines->isEnabled());
    // Kind 1 exists in both lists, so it survives the change of variant, unlike kind 3 above.
    Choose(view.ReceiptType, 1);
    Choose(view.Protocol, 0);
    EXPECT_EQ(view.ReceiptType->currentIndex(), 1);
    EXPECT_TRUE(view.AdditionalLines->isEnabled());

    Choose(view.Protocol, 2);
    Choose(view.CustomerIdType, 2);
    EXPECT_TRUE(view.CustomerId->isEnabled());
    Choose(view.Protocol, 0); // the identifier type is no longer used
    EXPECT_FALSE(view.CustomerId->isEnabled());
    EXPECT_EQ(view.CustomerId->maxLength(), 13);
}

TEST_F(ReceiptOpenViewTest, AStoredReturnKindComesBackAsTheFirstKind)
{
    {
        TReceiptOpenView view;
        Choose(view.Protocol, 3);
        Choose(view.ReceiptType, 2);
        view.LinesCount->setText(QStringLiteral("4"));
        view.SaveState();
    }
    TReceiptOpenView view;
    view.LoadState();
    EXPECT_EQ(view.Protocol->currentIndex(), 3);
    EXPECT_EQ(view.ReceiptType->count(), 4);
    // The stored kind was 2, a return, but the view starts again from kind 0. The count 4 is
    // restored as text, while its field is disabled because kind 0 is on-line.
    EXPECT_EQ(view.ReceiptType->currentIndex(), 0);
    EXPECT_EQ(view.LinesCount->text(), QStringLiteral("4"));
    EXPECT_FALSE(view.LinesCount->isEnabled());
}

TEST_F(ReceiptOpenViewTest, HeaderLinesAreSentUpToTheLastOneWithText)
{
    auto* view = Make<TReceiptOpenView>(7);
    ASSERT_NE(view, nullptr);
    view->AdditionalLines->setPlainText(QStringLiteral("A\n \nB\n\n"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // The last line with text is B, so three lines are sent and counted in 0;3. The blank between
    // A and B stays, and the empty lines after B are dropped.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0;3$hA\r \rB\r" }));
}

} // namespace
