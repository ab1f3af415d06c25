/*
 * Checks two views that share the fixture and the date selector: the one for tax rates and the one
 * for the clock. The rate tests follow a chain of dependent lists, where the protocol variant
 * decides the command types and both decide the rate count and which rate edits are open. The
 * sending tests mix accepted and refused input and then compare the complete list of frames, so a
 * refused click that still sent something would show up. Dates go in through the selector, and an
 * emptied one has to end in a message instead of a command.
 */
#include "Operations.Views.SetClock.h"
#include "Operations.Views.SetTaxRates.h"

#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "Protocol.Commands.Fields.h"
#include "TestValues.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using SetTaxRatesViewTest = ConfigurationViewTest;

TEST_F(SetTaxRatesViewTest, ListsFollowTheProtocolAndVariant)
{
    auto* view = Make<TSetTaxRatesView>(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CommandType->count(), 4);
    EXPECT_EQ(view->CommandType->currentIndex(), 3);
    EXPECT_EQ(view->PTUCount->currentIndex(), 7);
    EXPECT_TRUE(view->PTUCount->isEnabled());
    EXPECT_FALSE(view->FConfirmationDate->isEnabled());

    // A new variant refills CommandType: the four entries seen above become three here, so an
    // index that was valid before may not exist afterwards.
    Choose(view->ProtocolVersion, 2);
    EXPECT_EQ(view->CommandType->count(), 3);
    EXPECT_EQ(view->CommandType->currentText(), U("Siedem stawek"));
    EXPECT_EQ(view->PTUCount->currentIndex(), 7);
    EXPECT_FALSE(view->PTUCount->isEnabled());

    Choose(view->ProtocolVersion, 0);
    EXPECT_EQ(view->CommandType->currentIndex(), 0);
    EXPECT_FALSE(view->Rates[4]->isEnabled());
    EXPECT_TRUE(view->Rates[3]->isEnabled());
    EXPECT_FALSE(view->EFLabel->isEnabled());
    Choose(view->CommandType, 2);
    EXPECT_EQ(view->PTUCount->count(), 7);
    EXPECT_TRUE(view->PTUCount->isEnabled());
    // The index of this list is the number of usable rates. Index 6 opens Rates[0] to Rates[5] and
    // leaves Rates[6] shut; the restore test below sees the same with index 5, where Rates[5] is
    // shut.
    Choose(view->PTUCount, 6);
    EXPECT_TRUE(view->Rates[5]->isEnabled());
    EXPECT_FALSE(view->Rates[6]->isEnabled());

    Choose(view->ConfirmationType, 1);
    EXPECT_TRUE(view->FConfirmationDate->isEnabled());
}

TEST_F(SetTaxRatesViewTest, SendsTheRatesAndRefusesBadOnes)
{
    auto* view = Make<TSetTaxRatesView>(2);
    view->ButtonSend->click();
    Choose(view->ConfirmationType, 1);
    view->FConfirmationDate->SetDateTime(Date(2025, 1, 1));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));

    view->Rates[1]->setText(QStringLiteral("100"));
    QString message;
    {
        // The answer is queued before the click because the message box opens and closes inside
        // click(); message is filled by the time the scope ends.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Nieprawidłowa stawka PTU (%s)").replace(QStringLiteral("%s"), QStringLiteral("100")));
    // Two frames from three clicks: the refused rate adds none. Choosing the other confirmation
    // type turns the leading "7" into "7;1" and appends the date as year-month-day.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "7$p23/8/5/0/100/101/101/", "7;1$p23/8/5/0/100/101/101/2025-01-01;" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SetTaxRatesViewTest, AnEmptiedConfirmationDateSendsNothing)
{
    auto* view = Make<TSetTaxRatesView>(2);
    Choose(view->ConfirmationType, 1);
    view->FConfirmationDate->Clear();
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Podana data jest niepełna lub nieprawidłowa."));
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(SetTaxRatesViewTest, RestoredChoicesAreKeptAndClamped)
{
    {
        auto* view = Make<TSetTaxRatesView>(2);
        Choose(view->ProtocolVersion, 0);
        Choose(view->CommandType, 2);
        Choose(view->PTUCount, 5);
        view->Rates[0]->setText(QStringLiteral("22"));
        view->SaveState();
        delete view;
    }
    auto* view = Make<TSetTaxRatesView>(2);
    EXPECT_EQ(view->ProtocolVersion->currentIndex(), 0);
    EXPECT_EQ(view->CommandType->count(), 3);
    EXPECT_EQ(view->CommandType->currentIndex(), 2);
    // A count of 5 fits only the list that belongs to variant 0 with command type 2, so those two
    // choices must be in force when the count is restored.
    EXPECT_EQ(view->PTUCount->count(), 7);
    EXPECT_EQ(view->PTUCount->currentIndex(), 5);
    EXPECT_EQ(view->Rates[0]->text(), QStringLiteral("22"));
    EXPECT_FALSE(view->Rates[5]->isEnabled());
}

using SetClockViewTest = ConfigurationViewTest;

TEST_F(SetClockViewTest, SendsTheEditedMomentAndRefusesAnEmptyOne)
{
    auto* view = Make<TSetClockView>(1);
    ASSERT_NE(view, nullptr);
    const TDateTime now = Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
    // TDateTime counts days, so the difference times 86400 is in seconds. Five of them are allowed
    // between building the view and reading the clock here.
    EXPECT_LE(qAbs(view->FDateTime->DateTime() - now) * 86400, 5);

    TDateTime moment = 0;
    // Month, day, minute and second have one digit on purpose: the frame must pad them, 5 March
    // 2025 14:07:09 giving "25;03;05;14;07;09".
    ASSERT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(2025, 3, 5, 14, 7, 9, moment));
    view->FDateTime->SetDateTime(moment);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));

    view->FDateTime->Clear();
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Podana data jest niepełna lub nieprawidłowa."));
    // The selector was left cleared, so the button has to put a moment back into it. It sends
    // nothing, as the frame list below still has a single entry.
    view->SyncButton->click();
    EXPECT_NE(view->FDateTime->DateTime(), -1);
    EXPECT_EQ(Sent(), QList<QByteArray>({ "25;03;05;14;07;09$c" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
