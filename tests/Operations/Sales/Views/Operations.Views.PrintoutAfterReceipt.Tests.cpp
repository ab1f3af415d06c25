/*
 * Tests the view that defines the printout after a receipt, from the grid to the printer frames
 * and to the stored settings. A send opens the definition with 1@ws, passes each used row as a
 * 2@ws frame and closes with 3@ws, while the delete action sends a lone 4@ws. The other tests
 * cover the column widths, a line the printer rejects and a grid reloaded from the configuration.
 */
#include "Configuration.h"
#include "Operations.Views.PrintoutAfterReceipt.h"
#include "SalesViewsTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

using namespace SalesTest;

namespace {

using PrintoutAfterReceiptViewTest = SalesViewTest;

TEST_F(PrintoutAfterReceiptViewTest, TheDefinitionGoesOutRowByRow)
{
    std::unique_ptr<TPrintoutAfterReceiptView> view(Make<TPrintoutAfterReceiptView>(92));
    ASSERT_NE(view, nullptr);
    view->ButtonSend->click(); // empty grid
    SetRows(view->Lines, { { "W2", U("Rabat \"10%\"") }, {}, { "", U("a \\\"b\\\"") } });
    view->ButtonSend->click();
    Choose(view->Action, TPrintoutAfterReceiptView::DeleteAction);
    view->ButtonSend->click();

    ASSERT_TRUE(WaitForSent(8));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // Three clicks give eight frames: 1 and 3 for the empty grid, then 1, three rows and 3, then 4
    // for the delete. The blank middle row is sent because a used row follows it. A bare quote
    // gains a backslash, and one already escaped is left alone.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "1@ws", "3@ws", "1@ws", "2@wsW2\rRabat \\\"10%\\\"\r", "2@ws\r\r", "2@ws\ra \\\"b\\\"\r",
            "3@ws", "4@ws" }));
}

TEST_F(PrintoutAfterReceiptViewTest, TheTextColumnTakesTheGridsWidthLessNinetyFour)
{
    std::unique_ptr<TPrintoutAfterReceiptView> view(Make<TPrintoutAfterReceiptView>(92));
    Owner.show();
    view->show();
    QCoreApplication::processEvents();
    // The view as wide as makes the grid's cells 500 pixels wide.
    view->resize(view->width() + 500 - view->Lines->viewport()->width(), view->height());
    QCoreApplication::processEvents();
    ASSERT_EQ(view->Lines->viewport()->width(), 500);
    EXPECT_EQ(view->Lines->columnWidth(0), 90);
    // 500 - 94 = 406.
    EXPECT_EQ(view->Lines->columnWidth(1), 406);
}

TEST_F(PrintoutAfterReceiptViewTest, AFailedLineEndsTheDefinition)
{
    UseErrorMode(ehmAutoSend);
    Model.Fail("2@ws\rsecond", 7);
    std::unique_ptr<TPrintoutAfterReceiptView> view(Make<TPrintoutAfterReceiptView>(92));
    SetRows(view->Lines, { { "", "first" }, { "", "second" }, { "", "third" } });
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    // No 3@ws follows the failed row, so the definition is left unclosed and the third row is not
    // sent.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1@ws", "2@ws\rfirst\r", "2@ws\rsecond\r" }));
}

TEST_F(PrintoutAfterReceiptViewTest, RowsWithEmptyAttributesComeBackAfterARestart)
{
    const QList<QStringList> rows { { "", " lead" }, {}, { "N", "" }, { "", "last " } };
    {
        std::unique_ptr<TPrintoutAfterReceiptView> view(Make<TPrintoutAfterReceiptView>(92));
        SetRows(view->Lines, rows);
        Choose(view->Action, 1);
        view->SaveState();
    }
    // The count reaches the last row with text, so the blank second row is included.
    EXPECT_EQ(Configuration::Config().ReadString(
                  QStringLiteral("Operacja.TPrintoutAfterReceiptView"), QStringLiteral("GridRows"), QString()),
        QStringLiteral("4"));
    // Flush has to come before FreeConfig, so that the next Config() call starts from what was
    // stored and not from the values in memory.
    Configuration::Config().Flush();
    Configuration::FreeConfig();
    std::unique_ptr<TPrintoutAfterReceiptView> view(Make<TPrintoutAfterReceiptView>(92));
    EXPECT_EQ(view->Action->currentIndex(), 1);
    for (int i = 0; i < rows.size(); ++i) {
        // Short rows are padded to the two grid columns. The spaces in " lead" and "last " must
        // survive the round trip.
        QStringList expected = rows[i];
        while (expected.size() < 2)
            expected << QString();
        EXPECT_EQ(Row(view->Lines, i + 1), expected) << i;
    }
    view->ButtonClear->click();
    // Clearing empties the data rows only; the heading in row 0 stays.
    EXPECT_EQ(view->UsedRows(), 0);
    EXPECT_EQ(view->Lines->Cells(1, 0), QStringLiteral("Tekst"));
}

} // namespace
