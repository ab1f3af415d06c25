/*
 * Drives the additional lines view through its widgets. The first test picks each line kind in
 * turn, and the kind decides which inputs are enabled and which fields enter the command. The
 * second saves the state, drops the configuration and builds a new view, which must show the same
 * values without an explicit load.
 */
#include "Configuration.h"
#include "Operations.Views.AdditionalLines.h"
#include "SalesViewsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using AdditionalLinesViewTest = SalesViewTest;

TEST_F(AdditionalLinesViewTest, EachLineKindSendsItsCommand)
{
    std::unique_ptr<TAdditionalLinesView> view(Make<TAdditionalLinesView>(65));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->FooterType->count(), 123);
    EXPECT_EQ(view->FooterTypeId->text(), QStringLiteral("0"));
    view->LineText->setText(QStringLiteral("Kaucja"));
    view->Quantity->setText(QStringLiteral("2"));
    view->Amount->setText(QStringLiteral("2,50"));
    view->ButtonSend->click();
    // The disabled LineText keeps its text: this kind sends a bare 12$z, and the footer line after
    // it sends Kaucja again.
    Choose(view->LineType, TAdditionalLinesView::PaymentSettlement);
    EXPECT_FALSE(view->LineText->isEnabled());
    view->ButtonSend->click();
    Choose(view->LineType, TAdditionalLinesView::FooterLine);
    EXPECT_TRUE(view->FooterTypeId->isEnabled());
    Choose(view->FooterType, 78);
    EXPECT_EQ(view->FooterTypeId->text(), QStringLiteral("147"));
    // The typed number wins over the one the list put in, so 999 is sent instead of 147.
    view->FooterTypeId->setText(QStringLiteral("999"));
    view->ButtonSend->click();
    Choose(view->LineType, TAdditionalLinesView::InfoLines);
    EXPECT_TRUE(view->DefinedLines->isEnabled());
    // Rows 0, 4 and 8 are filled. The gaps are skipped, so the command announces 3 lines and sends
    // them one after another.
    view->DefinedLines->SetCells(0, 0, QStringLiteral("a"));
    view->DefinedLines->SetCells(0, 4, QStringLiteral("b"));
    view->DefinedLines->SetCells(0, 8, QStringLiteral("c"));
    view->ButtonSend->click();
    Choose(view->LineType, TAdditionalLinesView::EndOfPrintout);
    Choose(view->EndType, 2);
    view->ButtonSend->click();

    ASSERT_TRUE(WaitForSent(5));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ "4$zKaucja\r2\r2.50/", "12$z", "20;999$zKaucja\r", "24;3$za\rb\rc\r", "28;2$z" }));
}

TEST_F(AdditionalLinesViewTest, TheGridAndTheTypedIdComeBackAfterARestart)
{
    {
        std::unique_ptr<TAdditionalLinesView> view(Make<TAdditionalLinesView>(65));
        Choose(view->LineType, TAdditionalLinesView::FooterLine);
        Choose(view->FooterType, 78);
        // Typed after entry 78 was chosen, since choosing fills in 147. A restore must bring back
        // both without the list overwriting the text, even when it is not a number.
        view->FooterTypeId->setText(QStringLiteral("12x"));
        view->DefinedLines->SetCells(0, 0, QStringLiteral(" first"));
        view->DefinedLines->SetCells(0, 3, QStringLiteral("fourth "));
        view->SaveState();
    }
    // Flushing comes before freeing, so that the saved state is written out before the
    // configuration object goes.
    Configuration::Config().Flush();
    Configuration::FreeConfig();
    std::unique_ptr<TAdditionalLinesView> view(Make<TAdditionalLinesView>(65));
    EXPECT_EQ(view->LineType->currentIndex(), int(TAdditionalLinesView::FooterLine));
    EXPECT_EQ(view->FooterType->currentIndex(), 78);
    EXPECT_EQ(view->FooterTypeId->text(), QStringLiteral("12x"));
    EXPECT_TRUE(view->FooterTypeId->isEnabled());
    EXPECT_FALSE(view->DefinedLines->isEnabled());
    EXPECT_EQ(view->DefinedLineTexts(), QStringList({ " first", "fourth " }));
    EXPECT_EQ(view->DefinedLines->Cells(0, 3), QStringLiteral("fourth "));
}

} // namespace
