/*
 * Follows an invoice from opening through lines, options and payment, and tests the separate
 * verification view and the changing lists of the third transaction end view. The views cooperate
 * through the stored configuration: an accepted opening sets the receipt line number back to 1,
 * and the receipt line view made afterwards loads it. Refused openings, whether by the printer or
 * by an unreadable date, must leave that number alone. The tests therefore seed it with 7, a value
 * that a reset visibly changes.
 */
#include "Operations.Views.InvoiceOpen.h"
#include "Operations.Views.InvoiceOptions.h"
#include "Operations.Views.InvoiceVerification.h"
#include "Operations.Views.ReceiptLine.h"
#include "Operations.Views.TransactionEnd2.h"
#include "Operations.Views.TransactionEnd3.h"

#include "Common.Conversions.h"
#include "DateTimeSelector.h"
#include "ModalAnswerer.h"
#include "Protocol.Commands.Sales.h"
#include "SalesViewsTestSupport.h"
#include "UI.GridCellCombo.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using InvoiceTest = SalesViewTest;

const QByteArray Empty7(7, '/');

QByteArray Today(const char* pattern)
{
    // Goes through the same formatter as the protocol code, so expected frames can hold the
    // current date in any pattern.
    return Protocol::Commands::Sales::FormatDateTime(
        Common::Conversions::EncodeDate(QDate::currentDate()), QString::fromLatin1(pattern))
        .toLatin1();
}

TEST_F(InvoiceTest, AnInvoiceIsOpenedSoldOptionedAndAccepted)
{
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));
    // Results are queried in this mode, so the outcome of the opening is known when the click
    // returns and the line number can be checked without a wait.
    UseErrorMode(ehmQueryResults);

    std::unique_ptr<TInvoiceOpenView> open(Make<TInvoiceOpenView>(95));
    ASSERT_NE(open, nullptr);
    open->Number->setText(QStringLiteral("FV/1"));
    open->Buyer->setText(U("Łódź"));
    open->AdditionalLines->setPlainText(QStringLiteral("Linia\n"));
    // The date goes into the frame only with this box ticked, here as 05-03-2025.
    open->UsePaymentDate->setChecked(true);
    TDateTime due = 0;
    ASSERT_TRUE(Common::Conversions::TryEncodeDate(2025, 3, 5, due));
    open->FPaymentDate->SetDateTime(due);
    open->ButtonSend->click();
    EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("1"));

    // Made only after the opening, so that it loads the line number 1; a view made earlier would
    // have loaded the seeded 7.
    std::unique_ptr<TReceiptLineView> lines(Make<TReceiptLineView>(8));
    ASSERT_NE(lines, nullptr);
    SetRows(lines->Lines, { { QStringLiteral("Chleb"), "1", "A", "1", "1" } });
    lines->ButtonSend->click();

    std::unique_ptr<TInvoiceOptionsView> options(Make<TInvoiceOptionsView>(96));
    ASSERT_NE(options, nullptr);
    options->Paid->setText(QStringLiteral("10"));
    options->PrintingOptions->item(13)->setCheckState(Qt::Checked);
    options->ButtonSend->click();

    std::unique_ptr<TTransactionEnd2View> end2(Make<TTransactionEnd2View>(30));
    ASSERT_NE(end2, nullptr);
    end2->UseCard->setChecked(true);
    end2->Card->setText(QStringLiteral("1,50"));
    end2->ButtonSend->click();

    std::unique_ptr<TTransactionEnd3View> end3(Make<TTransactionEnd3View>(11));
    ASSERT_NE(end3, nullptr);
    end3->TypeEditor()->SetItemIndex(1, 1);
    // Only row 1 was given a type; row 2 has just an amount and must still be sent as a payment.
    SetRows(end3->PaymentForms, { { QString(), "1,00", "Visa" }, { QString(), "2", "" } });
    end3->ButtonSend->click();

    ASSERT_TRUE(WaitForSent(5));
    const QList<QByteArray> sent = Sent();
    ASSERT_EQ(sent.size(), 5);
    // The literal is split before the d because it is a hexadecimal digit and would otherwise be
    // read as part of the \xA2 escape.
    EXPECT_EQ(sent[0],
        "1;1;1;0;0;0;1;0;0;1;0$hFV/1\rLinia\r\r05-03-2025\r\r\r\r\r\x9C\xA2"
        "d\xA6\r");
    EXPECT_TRUE(sent[1].startsWith("1")) << sent[1].constData();
    EXPECT_TRUE(sent[1].contains("Chleb"));
    EXPECT_EQ(sent[2], ";0;0;1;" + Today("yy;mm;dd") + ";0;128;0;0@c\r\r\r\r10\r\r");
    EXPECT_EQ(sent[3], "5;0;0;0;0;1;0;0;0;0;0$x00A\r\r\r\r\r\r\r\r\r1/0//1.50/" + QByteArray(5, '/'));
    // The row without a type pays in type 0.
    EXPECT_EQ(sent[4], "0;0;1;0;0;0;0;1;2;0;0;1;0;0$y01\r\r123456\rVisa\r\r1/1/0//1.00/2/0/");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InvoiceTest, ARefusedOpenLeavesTheLineNumbersAlone)
{
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));
    std::unique_ptr<TInvoiceOpenView> open(Make<TInvoiceOpenView>(95));
    ASSERT_NE(open, nullptr);
    UseErrorMode(ehmQueryResults);
    // The model refuses the opening command with error 5. The frame still counts as sent, so one
    // frame and one error are expected, while the line number stays 7.
    Model.Fail("$h", 5);
    open->ButtonSend->click();
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("7"));
}

TEST_F(InvoiceTest, AnUnreadableDateIsRefusedAndNothingSent)
{
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));
    std::unique_ptr<TInvoiceOpenView> open(Make<TInvoiceOpenView>(95));
    std::unique_ptr<TInvoiceVerificationView> verification(Make<TInvoiceVerificationView>(97));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(verification, nullptr);

    // Unused, the payment date is not looked at.
    open->FPaymentDate->Clear();
    EXPECT_FALSE(open->FPaymentDate->isEnabled());
    open->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // The opening just accepted has reset the number, so 7 is written again; without it the last
    // check could not tell a refusal from a reset.
    Configuration::Config().WriteString(
        QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));

    open->UsePaymentDate->setChecked(true);
    EXPECT_TRUE(open->FPaymentDate->isEnabled());
    verification->FDateAndTime->Clear();
    // An item is filled in so that the verification would have something to send if the date were
    // not tested before the first frame.
    verification->InvoiceItems->SetCells(0, 1, QStringLiteral("Chleb"));
    QString first, second;
    {
        // The two date messages are modal and would block the clicks, so the answerer accepts them
        // in order and keeps their texts. They do not pass through Errors, which is why that list
        // stays empty.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &first)).Then(AppTest::Press(QDialog::Accepted, &second));
        open->ButtonSend->click();
        verification->ButtonSend->click();
    }
    EXPECT_EQ(first, U("Podana data jest niepełna lub nieprawidłowa."));
    EXPECT_EQ(second, first);
    // The one frame is the earlier opening with the unused date; neither refused click has added
    // to it.
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("7"));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(InvoiceTest, AVerificationStopsAtTheFirstFailingItem)
{
    std::unique_ptr<TInvoiceVerificationView> view(Make<TInvoiceVerificationView>(97));
    ASSERT_NE(view, nullptr);
    TDateTime moment = 0;
    ASSERT_TRUE(Common::Conversions::TryEncodeDate(2025, 3, 5, moment));
    // A TDateTime counts days, so minutes are divided by 1440: 14 * 60 + 7 = 847 minutes gives
    // 14:07, seen as 14;07 in the closing frame.
    view->FDateAndTime->SetDateTime(moment + (14 * 60 + 7) / 1440.0);
    view->Code->setText(U("Kód"));
    view->PTUAmount->setText(QStringLiteral("23,00"));
    view->SaleAmount->setText(QStringLiteral("123,00"));
    // The third row has no name and ends the list: two items are sent between the opening and
    // closing frames, and the row with Ser after the gap is not.
    SetRows(view->InvoiceItems,
        { { U("Łódź"), U("ą") }, { QStringLiteral("Mleko"), "B" }, { QString(), "C" },
            { QStringLiteral("Ser"), "A" } });
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0$j",
            "1;\x86$j\x9C\xA2"
            "d\xA6\r",
            "1;B$jMleko\r",
            "2;25;03;05;14;07$jK\xA2"
            "d\r\r\r23.00/123.00/" }));

    // The rows survive a restart.
    view->SaveState();
    std::unique_ptr<TInvoiceVerificationView> again(Make<TInvoiceVerificationView>(97));
    // The row behind the gap is never sent but must still be saved and restored.
    EXPECT_EQ(Row(again->InvoiceItems, 4), QStringList({ "Ser", "A" }));
    EXPECT_EQ(again->Code->text(), U("Kód"));

    UseErrorMode(ehmQueryResults);
    // Refusing the second item must stop the run there: the opening and both items go out, the
    // closing frame starting with 2 does not.
    Model.Fail("Mleko", 5);
    const qsizetype mark = Sent().size();
    again->ButtonSend->click();
    EXPECT_EQ(SentSince(mark),
        QList<QByteArray>({ "0$j",
            "1;\x86$j\x9C\xA2"
            "d\xA6\r",
            "1;B$jMleko\r" }));
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(InvoiceTest, ThePharmacyLayoutKeepsTheDiscountIndexLowered)
{
    std::unique_ptr<TTransactionEnd3View> view(Make<TTransactionEnd3View>(11));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Discount->isEnabled());
    // Index 4 exists only in the list of five; the pharmacy list has two entries, so switching to
    // it has to lower the index to 1.
    Choose(view->DiscountType, 4);
    EXPECT_EQ(view->DiscountLabel->text(), U("Dopłata zł"));
    EXPECT_TRUE(view->Discount->isEnabled());
    view->PharmacyVersion->setChecked(true);
    EXPECT_EQ(view->DiscountType->count(), 2);
    EXPECT_EQ(view->DiscountType->currentIndex(), 1);
    EXPECT_EQ(view->DiscountType->currentText(), QStringLiteral("Ujemny"));
    EXPECT_EQ(view->DiscountTypeLabel->text(), U("Znak opłaty"));
    EXPECT_TRUE(view->Discount->isEnabled());
    view->PharmacyVersion->setChecked(false);
    EXPECT_EQ(view->DiscountType->count(), 5);
    // Switching back does not bring index 4 back: the lowered 1 stays, and the label now follows
    // it as a percentage discount.
    EXPECT_EQ(view->DiscountType->currentIndex(), 1);
    EXPECT_EQ(view->DiscountLabel->text(), QStringLiteral("Rabat %"));

    // The compatible protocol renames two types; the rows follow.
    view->TypeEditor()->SetItemIndex(1, 7);
    Choose(view->Protocol, 1);
    // Cells takes the column first, whereas SetItemIndex takes the row first; both calls refer to
    // row 1.
    EXPECT_EQ(view->PaymentForms->Cells(0, 1), QStringLiteral("Bon"));
    Choose(view->Protocol, 0);
    EXPECT_EQ(view->PaymentForms->Cells(0, 1), QStringLiteral("Waluta"));
}

} // namespace
