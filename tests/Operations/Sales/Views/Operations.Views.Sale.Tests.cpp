// A receipt sold end to end through the sales views against the scripted
// printer: opened, its lines sent, accepted, in every protocol variant and in
// the error-handling modes that report errors differently.
#include "Operations.Views.Busy.h"
#include "Operations.Views.PharmacyReceiptLine.h"
#include "Operations.Views.ReceiptCancel.h"
#include "Operations.Views.ReceiptLine.h"
#include "Operations.Views.ReceiptOpen.h"
#include "Operations.Views.TransactionEnd1.h"
#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace SalesTest;

namespace {

// One sale: how each view is filled and what the printer must get.
struct TSale
{
    // Goes into the trace of a failed check, so it should tell the variants used in each view.
    const char* Name;
    std::function<void(TReceiptOpenView*)> Open;
    int LineOperation; // 8 receipt lines, 139 pharmacy lines
    // Fills the lines view but leaves the final click to Sell. It gets the base class, because the
    // concrete view depends on LineOperation.
    std::function<void(TOperationView*)> Lines;
    std::function<void(TTransactionEnd1View*)> Accept;
    // The frames of the whole sale in order: the opening, the lines, the accept.
    QList<QByteArray> Expected;
};

// The table of sales. Each entry pairs the variants of the three views and is built anew on every
// call, so no state passes from one run to the next.
std::vector<TSale> Sales()
{
    // Returns a filler for the receipt lines view. Variant and rows are captured by value because
    // the filler runs after this call has ended. The static_cast is valid only together with
    // LineOperation 8.
    auto receiptLines = [](int variant, QList<QStringList> rows) {
        return [variant, rows](TOperationView* view) {
            auto* lines = static_cast<TReceiptLineView*>(view);
            Choose(lines->Protocol, variant);
            SetRows(lines->Lines, rows);
        };
    };
    // Every accept shares a total of 8,50 and cash of 10, sent as 10/8.50 with a decimal point.
    // The optional step runs last and adds what one variant needs.
    auto accept = [](int variant, std::function<void(TTransactionEnd1View*)> more = nullptr) {
        return [variant, more](TTransactionEnd1View* view) {
            Choose(view->Protocol, variant);
            view->Total->setText(QStringLiteral("8,50"));
            view->Cash->setText(QStringLiteral("10"));
            if (more)
                more(view);
        };
    };
    return {
        { "1, 2, 3 off-line; lines 1; accept 1, 2, 3, 4",
            [](TReceiptOpenView* view) {
                // The off-line kind makes the line count matter: 2;1$h carries two receipt lines
                // and one header line.
                Choose(view->Protocol, 0);
                Choose(view->ReceiptType, 1);
                view->LinesCount->setText(QStringLiteral("2"));
                view->AdditionalLines->setPlainText(U("Sklep Łódź"));
            },
            8, receiptLines(0, { { U("Chleb"), "1", "A", "2,50", "2,50" }, { U("Mleko"), "2", "B", "3", "6" } }),
            accept(0),
            { "2;1$hSklep \x9C\xA2"
              "d\xA6\r",
                "1$lChleb\r1\rA/2.50/2.50/", "2$lMleko\r2\rB/3/6/", "1;0$e00A\r10/8.50/" } },
        { "4; lines 2, 3, 4 with a discount; accept 2, 3, 4 with a discount",
            [](TReceiptOpenView* view) {
                // This variant sends no header lines, so the text below must leave no trace in
                // 0$h. The discount -10% of the line goes out as 10, without sign and percent.
                Choose(view->Protocol, 1);
                view->AdditionalLines->setPlainText(QStringLiteral("ignored"));
            },
            8, receiptLines(1, { { U("Chleb"), "1", "A", "5", "5", "-10%" } }),
            accept(1,
                [](TTransactionEnd1View* view) {
                    // The discount type becomes the fifth parameter of the accept frame, and 1,5
                    // is appended as 1.5 after the total.
                    Choose(view->DiscountType, 1);
                    view->Discount->setText(QStringLiteral("1,5"));
                }),
            { "0$h", "1;4$lChleb\r1\rA/5/5/10/", "1;0;0;0;1;0$e00A\r10/8.50/1.5/" } },
        { "pharmacy with a NIP; pharmacy lines; pharmacy accept with a charge",
            [](TReceiptOpenView* view) {
                // The identifier is sent as the string of the $s frame, with the identifier type
                // and the NIP option both showing as 1 in 0;0;1;1.
                Choose(view->Protocol, 2);
                Choose(view->CustomerIdType, 1);
                view->CustomerId->setText(QStringLiteral("5250001009"));
                view->PLInNIP->setChecked(true);
            },
            139,
            [](TOperationView* view) {
                // The cast needs LineOperation 139. The pharmacy view is left in its default
                // variant, which does not send the last two cells, so neither 590 nor the
                // description is expected.
                auto* lines = static_cast<TPharmacyReceiptLineView*>(view);
                SetRows(lines->Lines, { { U("Apap"), "1", "A", "5", "5", "R 100%", "3,20", "590", "ignored" } });
            },
            accept(2, [](TTransactionEnd1View* view) { view->Charge->setText(QStringLiteral("0,20")); }),
            { "0;0;1;1$s5250001009\r", "1$aApap\r1\rR 100%\rA/5/5/3.20/", "1$e00A\r10/8.50/0.20/" } },
        { "macedonian off-line return; macedonian lines with oil; macedonian accept",
            [](TReceiptOpenView* view) {
                Choose(view->Protocol, 3);
                Choose(view->ReceiptType, 3);
                // The count is taken from this field and not from the lines sold: the frame says 2
                // although a single line follows.
                view->LinesCount->setText(QStringLiteral("2"));
            },
            8, receiptLines(4, { { U("Olej"), "1", "A", "9", "9", "", "", "", "590", "OIL-1" } }),
            accept(3,
                [](TTransactionEnd1View* view) {
                    // The second cash amount ends the accept frame as the 5 in 10/8.50/0/5/.
                    view->Cash2->setText(QStringLiteral("5"));
                    // Offered, but the Macedonian accept has no field for it.
                    view->Options->item(0)->setCheckState(Qt::Checked);
                }),
            { "2;0;1$h", "1;0;^lOlej\r590\r1\rA/9/9//\r", "1;0;0;0;1$e00A\r10/8.50/0/5/" } },
        { "5 by default; lines 2004 and 2005; invoice accept by default", [](TReceiptOpenView*) {}, 8,
            [](TOperationView* view) {
                auto* lines = static_cast<TReceiptLineView*>(view);
                Choose(lines->Protocol, 2);
                SetRows(lines->Lines, { { U("Chleb"), "1", "A", "5", "5", "", "", "", U("Razowy") } });
                // This entry sends twice from one view. The first click moves the line number to
                // 2, so the ticket line sent by the final click in Sell begins with 2.
                lines->ButtonSend->click();
                Choose(lines->Protocol, 3);
                // The ticket option changes the start of the frame to @L2 and keeps the rest of
                // the variant's fields.
                lines->TicketVersion->setChecked(true);
                SetRows(lines->Lines, { { U("Bilet"), "1", "A", "3", "3", "", "", "", "77" } });
            },
            accept(4),
            { "0;0$h", "1;0;0;1$lChleb\r1\rA/5/5/Razowy\r", "2;0;@L2Bilet\r77\r1\rA/3/3//\r",
                "1;0;0;0;0;0;0;2;2;0;0;0;0;0;0$e00A\r\r\r\r10/8.50/" } },
    };
}

class SaleTest : public SalesViewTest
{
protected:
    // Runs the three views one after the other, as a user would. Each is destroyed before the next
    // is made, so the later views can learn of the earlier ones only through the settings.
    void Sell(const TSale& sale)
    {
        auto* open = Make<TReceiptOpenView>(7);
        ASSERT_NE(open, nullptr);
        sale.Open(open);
        open->ButtonSend->click();
        // Saving after the send must not bring back an old line number; the checks below read the
        // settings after this call.
        open->SaveState();
        delete open;
        // A successful opening resets the stored number of both lines views to 1. The test stores
        // 7 for the receipt lines beforehand, so a missing reset would show here.
        EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("1"));
        EXPECT_EQ(LineNumberKey("TPharmacyReceiptLineView"), QStringLiteral("1"));

        TOperationView* lines = Make<TOperationView>(sale.LineOperation);
        ASSERT_NE(lines, nullptr);
        // The widgets are looked up by object name, because the two lines views share only the
        // base class here. Both must therefore keep the names LineNumber and ButtonSend.
        auto* number = lines->findChild<QLineEdit*>(QStringLiteral("LineNumber"));
        EXPECT_EQ(number->text(), QStringLiteral("1"));
        sale.Lines(lines);
        lines->findChild<QPushButton*>(QStringLiteral("ButtonSend"))->click();
        lines->SaveState();
        delete lines;

        auto* accept = Make<TTransactionEnd1View>(10);
        ASSERT_NE(accept, nullptr);
        sale.Accept(accept);
        accept->ButtonSend->click();
        delete accept;
    }
};

TEST_F(SaleTest, AReceiptIsSoldInEveryVariantAndErrorMode)
{
    // The frames have to be the same in all three modes, since the mode affects how errors are
    // reported and these sales have none.
    for (const TErrorHandlingMode mode : { ehmDisplayOnPrinter, ehmQueryResults, ehmAutoSend }) {
        for (const TSale& sale : Sales()) {
            SCOPED_TRACE(std::string(sale.Name) + ", error mode " + std::to_string(int(mode)));
            // Some entries rely on default variants, so the choices saved by the previous sale
            // must be gone before the next one.
            AppTest::ResetSettings();
            Configuration::Config().WriteString(
                QStringLiteral("Operacja.TReceiptLineView"), QStringLiteral("LineNumber"), QStringLiteral("7"));
            UseErrorMode(mode);
            // The record of frames grows through the whole test. The mark separates this sale from
            // those before it.
            const qsizetype mark = Sent().size();
            Sell(sale);
            // Frames may still be on their way when the last click returns, so the comparison
            // waits for the full number first.
            ASSERT_TRUE(WaitForSent(mark + sale.Expected.size()));
            EXPECT_EQ(SentSince(mark), sale.Expected);
            EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(SaleTest, AFailingLineStopsTheSendAndKeepsNumberAndGrid)
{
    for (const TErrorHandlingMode mode : { ehmQueryResults, ehmAutoSend }) {
        SCOPED_TRACE(int(mode));
        UseErrorMode(mode);
        const qsizetype mark = Sent().size();
        // The errors of the previous mode are dropped, so that the count of one below belongs to
        // this pass alone.
        Errors.clear();
        // The failure is tied to text in the frame, so it strikes the third row whatever its
        // number is.
        Model.Fail("Trzeci", 17);
        auto* view = Make<TReceiptLineView>(8);
        ASSERT_NE(view, nullptr);
        view->LineNumber->setText(QStringLiteral("4"));
        view->ClearLinesAfterSend->setChecked(true);
        const QList<QStringList> rows = { { U("Pierwszy"), "1", "A", "1", "1" }, { U("Drugi"), "1", "A", "1", "1" },
            { U("Trzeci"), "1", "A", "1", "1" }, { U("Czwarty"), "1", "A", "1", "1" } };
        SetRows(view->Lines, rows);
        view->ButtonSend->click();
        // Rows 4 and 5 are accepted, 6 fails and the fourth row is not tried.
        EXPECT_EQ(SentSince(mark),
            QList<QByteArray>({ "4$lPierwszy\r1\rA/1/1/", "5$lDrugi\r1\rA/1/1/", "6$lTrzeci\r1\rA/1/1/" }));
        // The number goes back to the start of the batch and not to the failed line, even though
        // two lines were accepted. Number and rows stay in step, so the grid still matches its
        // first number.
        EXPECT_EQ(view->LineNumber->text(), QStringLiteral("4"));
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(Row(view->Lines, i + 1), rows[i]);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_EQ(Errors.first(), U("Ostatnia komenda spowodowała błąd nr 17: Błąd ilości towaru."));
        // The failure must not leave the view locked.
        EXPECT_TRUE(view->ButtonSend->isEnabled());
        delete view;
    }
}

TEST_F(SaleTest, AFailedOrDroppedOpenKeepsTheLineNumbers)
{
    const QString lines = QStringLiteral("Operacja.TReceiptLineView");
    const QString pharmacy = QStringLiteral("Operacja.TPharmacyReceiptLineView");
    // Two different values, so that a reset of either view's number, or a mix-up between the two,
    // is visible.
    Configuration::Config().WriteString(lines, QStringLiteral("LineNumber"), QStringLiteral("7"));
    Configuration::Config().WriteString(pharmacy, QStringLiteral("LineNumber"), QStringLiteral("9"));
    auto* view = Make<TReceiptOpenView>(7);
    ASSERT_NE(view, nullptr);

    UseErrorMode(ehmQueryResults);
    // The text matches the opening frame itself, so the printer refuses the receipt with error 5.
    Model.Fail("$h", 5);
    view->ButtonSend->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0;0$h" }));
    EXPECT_EQ(Errors.size(), 1);

    // Another action runs: the click does nothing.
    Operations::Views::Busy::RunBusy([&] { view->ButtonSendClick(); });
    EXPECT_EQ(Sent().size(), 1);

    // No variant chosen: nothing to send.
    view->Protocol->setCurrentIndex(-1);
    view->ButtonSend->click();
    EXPECT_EQ(Sent().size(), 1);

    // None of the three attempts opened a receipt, and only a successful opening may reset the
    // numbers.
    EXPECT_EQ(LineNumberKey("TReceiptLineView"), QStringLiteral("7"));
    EXPECT_EQ(LineNumberKey("TPharmacyReceiptLineView"), QStringLiteral("9"));
}

TEST_F(SaleTest, ATransactionIsCancelledWithTheSessionsNames)
{
    auto* view = Make<TReceiptCancelView>(9);
    ASSERT_NE(view, nullptr);
    // Both end types read the same and stay two items.
    ASSERT_EQ(view->EndType->count(), 3);
    EXPECT_EQ(view->EndType->itemText(0), view->EndType->itemText(1));
    EXPECT_NE(view->EndType->itemText(1), view->EndType->itemText(2));
    EXPECT_FALSE(view->EndType->isEnabled());
    EXPECT_FALSE(view->SystemNumber->isEnabled());

    // The first send leaves both options off, which gives the shortest frame, 0$e.
    view->ButtonSend->click();
    view->UseSystemNumber->setChecked(true);
    EXPECT_TRUE(view->SystemNumber->isEnabled());
    view->SystemNumber->setText(U("Łódź"));
    view->ButtonSend->click();
    view->UseEndType->setChecked(true);
    view->EndType->setCurrentIndex(2);
    // The number is emptied while its option stays on, so the frame still carries the flag 1 and
    // an empty string: 0;2;1$e and \r.
    view->SystemNumber->clear();
    view->ButtonSend->click();
    view->UseSystemNumber->setChecked(false);
    EXPECT_FALSE(view->SystemNumber->isEnabled());
    view->EndType->setCurrentIndex(1);
    // The name comes from the session and not from a field of the view, and it is set after the
    // view was made, so it has to be read at the time of the send.
    Session.SetOptionalCashierName(U("Żaneta"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    // In the last frame an empty string stands before the cashier's name and keeps it in second
    // place. The literals are split after \xA2 and \xA1 because the letters d and a would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0$e",
            "0;0;1$e\x9C\xA2"
            "d\xA6\r",
            "0;2;1$e\r",
            "0;1$e\r\xA1"
            "aneta\r" }));
    EXPECT_TRUE(Errors.isEmpty());
}

} // namespace
