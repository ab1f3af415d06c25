// The single-line receipt: its number shown, nothing without the answer's
// marker, and its result frame never taken for another request's.
#include "Operations.Views.ReceiptOpen.h"
#include "Operations.Views.SingleLineReceipt.h"
#include "SalesReadsTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

using namespace SalesTest;

namespace {

TEST_F(SalesReadsTest, SingleLineReceiptShowsTheNumber)
{
    Model.Answer(">fChleb", ">F123/");
    Model.Answer(">fBez", "F77/");
    std::unique_ptr<TSingleLineReceiptView> view(Make<TSingleLineReceiptView>(77));
    ASSERT_NE(view, nullptr);
    Choose(view->PaymentType, 1);
    view->ArticleName->setText(QStringLiteral("Chleb"));
    view->Quantity->setText(QStringLiteral("1,5"));
    view->PTU->setText(QStringLiteral("A"));
    view->Price->setText(QStringLiteral("2,00"));
    view->Amount->setText(QStringLiteral("3,00"));
    view->PaymentAmount->setText(QStringLiteral("3,00"));
    view->ButtonSend->click();
    NoErrors();
    EXPECT_EQ(view->ReceiptNumber->text(), QStringLiteral("123"));
    // Neither way with check digits.
    const auto requests = AppTest::FrameRequests(Printer);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Body, QByteArray("1>fChleb\r1.5\rA/2.00/3.00/3.00/\r"));

    // Without its marker the answer shows nothing and no message.
    view->ArticleName->setText(QStringLiteral("Bez"));
    view->ButtonSend->click();
    NoErrors();
    EXPECT_EQ(view->ReceiptNumber->text(), QString());
}

TEST_F(SalesReadsTest, SingleLineReceiptButtonFitsItsCaption)
{
    std::unique_ptr<TSingleLineReceiptView> view(Make<TSingleLineReceiptView>(77));
    view->resize(500, 300);
    QResizeEvent resized(view->size(), QSize());
    QCoreApplication::sendEvent(view.get(), &resized);
    const int text = QFontMetrics(view->ButtonSend->font()).horizontalAdvance(view->ButtonSend->text());
    EXPECT_EQ(view->ButtonSend->width(), qMax(120, text + 56));
    EXPECT_EQ(view->ButtonSend->x() + view->ButtonSend->width(), 500 - TSalesView::Margin);
    view->ButtonSend->setText(QStringLiteral("OK"));
    EXPECT_EQ(view->SendButtonWidth(), 120);
}

TEST_F(SalesReadsTest, SingleLineReceiptsInTheAutomaticModesGetTheirOwnNumbers)
{
    for (TErrorHandlingMode mode : { ehmDisplayAndAutoSend, ehmAutoSend }) {
        SCOPED_TRACE(int(mode));
        UseLateResults(mode);
        Model.Answer(">ffirst", ">F1/");
        Model.Answer(">fsecond", ">F2/");
        std::unique_ptr<TSingleLineReceiptView> view(Make<TSingleLineReceiptView>(77));
        view->ArticleName->setText(QStringLiteral("first"));
        view->ButtonSend->click();
        EXPECT_EQ(view->ReceiptNumber->text(), QStringLiteral("1"));
        // The first receipt's result frame was taken by its own read.
        view->ArticleName->setText(QStringLiteral("second"));
        view->ButtonSend->click();
        EXPECT_EQ(view->ReceiptNumber->text(), QStringLiteral("2"));
        NoErrors();
    }
}

// The late result of a single-line receipt is not taken for the result of
// the next command: a receipt open the printer refuses raises, and the line
// numbers stay as they were.
TEST_F(SalesReadsTest, ARefusedOpenAfterASingleLineReceiptIsNoSuccess)
{
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TPharmacyReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("9"));
    UseLateResults(ehmAutoSend);
    Model.Answer(">fChleb", ">F5/");
    Model.Fail("$h", 5);
    std::unique_ptr<TSingleLineReceiptView> receipt(Make<TSingleLineReceiptView>(77));
    receipt->ArticleName->setText(QStringLiteral("Chleb"));
    receipt->ButtonSend->click();
    NoErrors();
    EXPECT_EQ(receipt->ReceiptNumber->text(), QStringLiteral("5"));

    std::unique_ptr<TReceiptOpenView> open(Make<TReceiptOpenView>(7));
    open->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(U("Ostatnia komenda spowodowała błąd nr 5"))) << Errors.first().toStdString();
    EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("7"));
    EXPECT_EQ(LineNumberKey("TPharmacyReceiptLineView"), QStringLiteral("9"));
}

} // namespace
