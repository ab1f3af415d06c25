/*
 * Drives the pharmacy line view against a scripted printer and compares the exact frames it sends.
 * Both tests build the view for operation 139, fill the grid and click send, then read the
 * recorded frames, the line number field and the grid to see whether the send counted as complete.
 */
#include "Operations.Views.PharmacyReceiptLine.h"

#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using PharmacyLineViewTest = SalesViewTest;

TEST_F(PharmacyLineViewTest, CodeAndDescriptionBelongToTheBelsoVariant)
{
    auto* view = Make<TPharmacyReceiptLineView>(139);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Lines->RowCount(), 50);
    EXPECT_EQ(view->Lines->ColCount(), 9);
    EXPECT_TRUE(view->Lines->isColumnHidden(7));
    EXPECT_TRUE(view->Lines->isColumnHidden(8));
    view->LineNumber->setText(QStringLiteral("  3 "));
    view->ClearLinesAfterSend->setChecked(true);
    SetRows(view->Lines,
        { { "Apap", "1", "A", "5", "5", "", "0", "590", "Opis" }, { "Ibuprom", "-1", "B", "4", "4", "R", "1" } });
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "3$aApap\r1\r\rA/5/5/0/", "0$aIbuprom\r1\rR\rB/4/4/1/" }));
    EXPECT_EQ(view->LineNumber->text(), QStringLiteral("5"));
    EXPECT_EQ(view->Lines->Cells(0, 1), QString());

    Choose(view->Protocol, 1);
    EXPECT_FALSE(view->Lines->isColumnHidden(7));
    EXPECT_EQ(view->Lines->columnWidth(8), 120);
    SetRows(view->Lines, { { "Apap", "1", "A", "5", "5", "R", "0", "", "Tabletki" } });
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    // Variant 1 gives the code, empty here, its own \r after the name and ends the frame with the
    // description.
    EXPECT_EQ(Sent().value(2), QByteArray("5^aApap\r\r1\rR\rA/5/5/0/Tabletki\r"));
}

TEST_F(PharmacyLineViewTest, AFailingLineKeepsTheNumberAndTheGrid)
{
    UseErrorMode(ehmQueryResults);
    Model.Fail("Drugi", 60);
    auto* view = Make<TPharmacyReceiptLineView>(139);
    ASSERT_NE(view, nullptr);
    view->ClearLinesAfterSend->setChecked(true);
    SetRows(view->Lines, { { "Pierwszy", "1" }, { "Drugi", "1" }, { "Trzeci", "1" } });
    view->ButtonSend->click();
    // The failure on the second row stops the loop, so the third row is not sent.
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_EQ(view->LineNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(view->Lines->Cells(0, 3), QStringLiteral("Trzeci"));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().contains(QStringLiteral("60")));
}

} // namespace
