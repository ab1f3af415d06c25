// The EFT payment view against the scripted printer and the terminal behind
// it: the orders' commands, a payment ordered, asked about and aborted, the
// printer's refusals, and the memo that only a good read changes.
#include "DeviceAPITestSupport.h"
#include "Operations.Views.EFTPayment.h"
#include "Protocol.Commands.OrvaAPI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace DeviceAPITest;

// Each test makes a view, sets its edits and the action combo, clicks Send or Read, then compares
// the last bytes sent, the memo's lines and the collected Errors. Api plays the terminal's side:
// its current and last transactions can be set before a click and looked at after it.
class EFTPaymentViewTest : public DeviceAPIViewTest
{
protected:
    // Make and Reopen both get this id, so a view opened again is the same operation and finds the
    // inputs saved before it.
    static constexpr int Operation = 200;

    std::unique_ptr<TEFTPaymentView> MakeView() { return Make<TEFTPaymentView>(Operation); }

    // The lines of a state read of the action, or empty after an error.
    QStringList Ask(TEFTPaymentView& view, int action)
    {
        // The action comes first: Read is enabled only for the two state queries, and click() on a
        // disabled button does nothing.
        Choose(view.ActionType, action);
        view.ButtonRead->click();
        // Returns whatever the memo holds now. A failed read leaves the lines of the read before,
        // so a caller that expects success has to look at Errors too.
        return Lines(view.DataRead);
    }

    // Only the result code varies; the other fields are fixed, so a test can look for them by
    // value in the memo.
    static TDeviceAPIStore::TTransaction Finished(const QByteArray& result)
    {
        TDeviceAPIStore::TTransaction transaction;
        transaction.ResultCode = result;
        transaction.ErrorCode = "0";
        // The slash, the hash and the blank have to reach the memo unchanged, although a slash
        // also separates fields in the printer's answers.
        transaction.CardToken = "tok/EN#1 x";
        transaction.Acquirer = "Acq";
        transaction.TerminalId = "T-7";
        transaction.TransactionId = "123";
        // An amount is text here. The comma has to come through as it is, with no conversion to a
        // number and back.
        transaction.Amount = "12,50";
        transaction.Cashback = "0";
        transaction.StateCode = "9";
        transaction.StateMessage = "koniec";
        return transaction;
    }
};

TEST_F(EFTPaymentViewTest, OrdersCarryTheTrimmedEditsAsTyped)
{
    auto view = MakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ActionType->currentIndex(), TEFTPaymentView::PaymentOrder);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The defaults of a fresh view. The digit after ^q tells the orders apart, 1 for a payment and
    // 0 for the check of the last one, and the last field, the additional data, is empty.
    EXPECT_EQ(Sent().last(), QByteArray("^q1/123\r123/100/23/0/1000/PLN\r\r"));

    // Nothing checks the amounts.
    Api.SetCurrent({});
    view->GrossAmount->setText(QStringLiteral(" 12,50 "));
    view->VATAmount->setText(QStringLiteral("abc"));
    view->AdditionalData->setText(QStringLiteral("  extra "));
    Choose(view->ActionType, TEFTPaymentView::CheckLastOrder);
    view->ButtonSend->click();
    // Only outer blanks go: " 12,50 " is sent as 12,50 and "  extra " as extra, while abc stays in
    // the VAT field.
    EXPECT_EQ(Sent().last(), QByteArray("^q0/123\r12,50/100/abc/0/1000/PLN\rextra\r"));

    // The abort is the fixed text, whatever the edits hold.
    Choose(view->ActionType, TEFTPaymentView::AbortOrder);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("2^q"));
}

// The steps build on each other: the payment started here is the one that is read, that blocks a
// second one and that the abort ends.
TEST_F(EFTPaymentViewTest, APaymentIsOrderedWatchedAndAborted)
{
    auto view = MakeView();
    view->ButtonSend->click();
    EXPECT_TRUE(Api.Current().Running);

    // Running: no result yet, the state fields.
    QStringList lines = Ask(*view, TEFTPaymentView::CurrentStateQuery);
    EXPECT_EQ(Sent().last(), QByteArray("1?q"));
    // Nine lines are the fields alone. A line with the result would come first, so without it the
    // error code is at index 0, the transaction id at 4 and the state code at 7.
    ASSERT_EQ(lines.size(), 9) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], U("Kod błędu: "));
    EXPECT_EQ(lines[4], U("Identyfikator transakcji: 123"));
    EXPECT_EQ(lines[5], U("Kwota płatności: 123"));
    EXPECT_EQ(lines[7], U("Kod stanu transakcji: 1"));

    // A second payment while one runs: the printer refuses it.
    Choose(view->ActionType, TEFTPaymentView::PaymentOrder);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], EDeviceCommandFailed(TDeviceAPIStore::TransactionRunningError).Message());

    Choose(view->ActionType, TEFTPaymentView::AbortOrder);
    view->ButtonSend->click();
    // The count is still the one refusal from before, so the abort itself went through.
    EXPECT_EQ(Errors.size(), 1) << ErrorText().toStdString();
    lines = Ask(*view, TEFTPaymentView::LastStateQuery);
    EXPECT_EQ(Sent().last(), QByteArray("2?q"));
    // One result line and seven fields: the last transaction is shown without the state code and
    // the state message that the current one has.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], U("Rezultat: Transakcja zakończona niepowodzeniem"));
    EXPECT_FALSE(lines.join('\n').contains(U("Kod stanu")));
}

TEST_F(EFTPaymentViewTest, TheTerminalsResultShowsAsReceived)
{
    auto view = MakeView();
    const struct
    {
        QByteArray Result;
        int Action;
        int Lines;
    } cases[] = {
        { "1", TEFTPaymentView::LastStateQuery, 8 },
        { "0", TEFTPaymentView::LastStateQuery, 8 },
        { "7", TEFTPaymentView::LastStateQuery, 7 },
        { "1", TEFTPaymentView::CurrentStateQuery, 10 },
        { "0", TEFTPaymentView::CurrentStateQuery, 10 },
        { "7", TEFTPaymentView::CurrentStateQuery, 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Result.toStdString() + " " + std::to_string(c.Action));
        // Both transactions are set alike, so the two queries differ only in the fields they show.
        Api.SetLast(Finished(c.Result));
        Api.SetCurrent(Finished(c.Result));
        const QStringList lines = Ask(*view, c.Action);
        ASSERT_EQ(lines.size(), c.Lines);
        const QStringList fields = lines.mid(c.Lines - (c.Action == TEFTPaymentView::CurrentStateQuery ? 9 : 7));
        EXPECT_EQ(fields.value(1), QStringLiteral("Token karty płatniczej: tok/EN#1 x"));
        EXPECT_EQ(fields.value(5), QStringLiteral("Kwota płatności: 12,50"));
    }
    // The memo still holds the last case, a current state read, whose final field is the state
    // message.
    EXPECT_EQ(Lines(view->DataRead).last(), U("Komunikat o stanie transakcji: koniec"));
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}

TEST_F(EFTPaymentViewTest, AnUnreachableTerminalIsThePrintersRefusal)
{
    auto view = MakeView();
    Api.SetLast(Finished("1"));
    // Fills the memo while the terminal still answers, so the check at the end has lines that
    // could be lost.
    ASSERT_EQ(Ask(*view, TEFTPaymentView::LastStateQuery).size(), 8);
    Api.SetTerminalReachable(false);
    for (int action : { TEFTPaymentView::PaymentOrder, TEFTPaymentView::CheckLastOrder, TEFTPaymentView::AbortOrder }) {
        Choose(view->ActionType, action);
        view->ButtonSend->click();
    }
    // One error for each of the three orders, the abort included.
    ASSERT_EQ(Errors.size(), 3);
    for (const QString& error : Errors)
        EXPECT_EQ(error, EDeviceCommandFailed(TDeviceAPIStore::UnreachableError).Message());
    // The refused payment must not leave a transaction running.
    EXPECT_FALSE(Api.Current().Running);
    EXPECT_EQ(Lines(view->DataRead).size(), 8);
}

TEST_F(EFTPaymentViewTest, AFailedReadLeavesThePreviousLines)
{
    auto view = MakeView();
    Api.SetLast(Finished("1"));
    const QStringList before = Ask(*view, TEFTPaymentView::LastStateQuery);
    ASSERT_EQ(before.size(), 8);

    // The answer breaks off after the result and the error code, so the remaining fields are
    // missing and the read is refused with the answer quoted.
    Model.Answer("2?q", "2?q1/0/", true);
    EXPECT_EQ(Ask(*view, TEFTPaymentView::LastStateQuery), before);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź płatności EFT: 2?q1/0/"));
    // The next request gets no answer at all. The other query is used for it, which also shows
    // that changing the action does not clear the memo.
    Model.SetSilent(1);
    EXPECT_EQ(Ask(*view, TEFTPaymentView::CurrentStateQuery), before);
    EXPECT_EQ(Errors.size(), 2);
}

TEST_F(EFTPaymentViewTest, TheActionDecidesControlsAndButtons)
{
    auto view = MakeView();
    const struct
    {
        int Action;
        bool Edits, Memo, Send, Read;
    } actions[] = {
        { 0, true, false, true, false },
        { 1, true, false, true, false },
        { 2, false, false, true, false },
        { 3, false, true, false, true },
        { 4, false, true, false, true },
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Action);
        Choose(view->ActionType, a.Action);
        // Labels are in the list too: they are greyed together with the edits.
        for (QWidget* edit : QList<QWidget*> { view->TransactionId, view->CashbackLimit, view->AdditionalData,
                 view->AdditionalDataLabel, view->VATAmountLabel })
            EXPECT_EQ(edit->isEnabled(), a.Edits) << edit->objectName().toStdString();
        EXPECT_EQ(view->DataRead->isEnabled(), a.Memo);
        EXPECT_EQ(view->ButtonSend->isEnabled(), a.Send);
        EXPECT_EQ(view->ButtonRead->isEnabled(), a.Read);
    }
    // Choosing an action while the actions are off must not switch its button on again.
    view->SetActionsEnabled(false);
    Choose(view->ActionType, TEFTPaymentView::AbortOrder);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    // Switching the actions on brings back only the button that the chosen action allows, so Read
    // stays off for the abort.
    view->SetActionsEnabled(true);
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}

TEST_F(EFTPaymentViewTest, TextsGoInTheLinksCodePageAndAFrameEndIsRefused)
{
    auto view = MakeView();
    view->AdditionalData->setText(U("zł"));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The test link writes Mazovia.
    EXPECT_TRUE(Sent().last().endsWith("\rz\x92\r"));

    const qsizetype sent = Sent().size();
    // With no payment running, the one error below cannot be the printer's refusal of a second
    // payment.
    Api.SetCurrent({});
    // The hex escape ends at the backslash, so the text is a, ESC, backslash, b. ESC with a
    // backslash ends a frame and would cut the order short.
    view->AdditionalData->setText(QStringLiteral("a\x1B\\b"));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    // The refusal comes before anything is written to the link.
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(EFTPaymentViewTest, TheInputsOutliveTheView)
{
    auto view = MakeView();
    Choose(view->ActionType, TEFTPaymentView::LastStateQuery);
    view->GrossAmount->setText(QStringLiteral("9,99"));
    view->CurrencyCode->setText(QStringLiteral("EUR"));
    // The old view is handed over and a new one comes back, so what is checked below was saved and
    // restored, not merely left in the widgets.
    view = Reopen(std::move(view), Operation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ActionType->currentIndex(), TEFTPaymentView::LastStateQuery);
    EXPECT_EQ(view->GrossAmount->text(), QStringLiteral("9,99"));
    EXPECT_EQ(view->CurrencyCode->text(), QStringLiteral("EUR"));
    // The restored action also has to set the controls: a query leaves the amount disabled and
    // Read enabled.
    EXPECT_FALSE(view->GrossAmount->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}
