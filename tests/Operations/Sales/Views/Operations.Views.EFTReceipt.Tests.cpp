/*
 * Uses one receipt view class under two operation numbers, 31 for a sale and 32 for a credit,
 * which differ in title and command. The state saved by the first is loaded by the second, so the
 * inputs have to be typed only once.
 */
#include "Operations.Views.EFTReceipt.h"
#include "SalesViewsTestSupport.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using EFTReceiptViewTest = SalesViewTest;

TEST_F(EFTReceiptViewTest, SaleAndCreditShareTheirInputs)
{
    {
        std::unique_ptr<TEFTReceiptView> sale(Make<TEFTReceiptView>(31));
        ASSERT_NE(sale, nullptr);
        sale->Activate();
        EXPECT_EQ(sale->Title->text(), U("Pokwitowanie sprzedaży (EFT)"));
        sale->PrintInformations->setChecked(true);
        sale->PrintingMode->SetItemIndex(2);
        sale->Year->setText(QStringLiteral("27"));
        sale->Month->setText(QStringLiteral("05"));
        sale->Amount->setText(QStringLiteral("12,50"));
        sale->ButtonSend->click();
        sale->SaveState();
    }
    std::unique_ptr<TEFTReceiptView> credit(Make<TEFTReceiptView>(32));
    ASSERT_NE(credit, nullptr);
    credit->Activate();
    EXPECT_EQ(credit->Title->text(), U("Transakcja uznania (EFT)"));
    EXPECT_EQ(credit->Amount->text(), QStringLiteral("12,50"));
    EXPECT_EQ(credit->PrintingMode->ItemIndex(), 2);
    // The flag is sent inverted: the ticked box gave 0 in the sale frame, the cleared one gives 1
    // here.
    credit->PrintInformations->setChecked(false);
    credit->ButtonSend->click();

    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // The month precedes the year on the wire, and the amount 12,50 is sent with a point.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0;2#g" + QByteArray(7, '\r') + "05\r27\r\r12.50/",
            "1;2#h" + QByteArray(7, '\r') + "05\r27\r\r12.50/" }));
}

} // namespace
