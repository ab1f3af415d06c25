/*
 * Checks how the view prepares a change of the seven rates at a given moment, in both directions:
 * fields to command and answer to fields. Action 0 switches the change off and disables the rates,
 * action 1 enables them with the date.
 */
#include "Operations.Views.PreparePTUChange.h"

#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "Protocol.Commands.Fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using PreparePTUChangeViewTest = ConfigurationViewTest;

TDateTime Moment(int year, int month, int day, int hour, int minute, int second)
{
    TDateTime value = 0;
    // An impossible date fails the running test here, but the function still returns a value.
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(year, month, day, hour, minute, second, value));
    return value;
}

TEST_F(PreparePTUChangeViewTest, SwitchesOnAndOff)
{
    auto* view = Make<TPreparePTUChangeView>(111);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Rates[0]->isEnabled());
    view->ButtonSend->click();
    Choose(view->ActionType, 1);
    EXPECT_TRUE(view->Rates[0]->isEnabled());
    EXPECT_TRUE(view->FDateAndTime->isEnabled());
    Choose(view->ProtocolVersion, 1);
    view->FDateAndTime->SetDateTime(Moment(2025, 1, 5, 9, 3, 0));
    // The rate fields take words as well as numbers: zw goes out as 100 and an empty field as 101.
    const char* rates[] = { "23", "8", "5", "0", "zw", "", "" };
    for (int i = 0; i < 7; ++i)
        view->Rates[i]->setText(QString::fromLatin1(rates[i]));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0$P", "1;25;1;5;9;3;0;1$P23/8/5/0/100/101/101/" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PreparePTUChangeViewTest, ReadingShowsThePreparedChange)
{
    auto* view = Make<TPreparePTUChangeView>(111);
    // The reverse of sending: 100 shows as ZW in capitals and 101 as an empty field. The date
    // parts carry a two-digit year and no leading zeros.
    Printer.Reply(TEmulatorReply::Frame("25;1;5;9;3;0;0$P23/8/5/0/100/101/101/"));
    view->ButtonRead->click();
    EXPECT_EQ(view->ActionType->currentIndex(), 1);
    EXPECT_TRUE(view->Rates[0]->isEnabled());
    EXPECT_DOUBLE_EQ(view->FDateAndTime->DateTime(), Moment(2025, 1, 5, 9, 3, 0));
    EXPECT_EQ(view->ConfirmationType->currentIndex(), 0);
    EXPECT_EQ(view->Rates[4]->text(), QStringLiteral("ZW"));
    EXPECT_EQ(view->Rates[5]->text(), QString());

    // An impossible date marks the change but leaves the selector.
    Printer.Reply(TEmulatorReply::Frame("25;2;30;9;3;0;1$P7/"));
    view->ButtonRead->click();
    // 30 February can't be encoded, so the moment from the first answer stays, while the rate 7 is
    // taken.
    EXPECT_DOUBLE_EQ(view->FDateAndTime->DateTime(), Moment(2025, 1, 5, 9, 3, 0));
    EXPECT_EQ(view->Rates[0]->text(), QStringLiteral("7"));

    // An unreadable answer changes nothing.
    Printer.Reply(TEmulatorReply::Frame("x;1$P1/"));
    view->ButtonRead->click();
    EXPECT_EQ(view->ActionType->currentIndex(), 1);
    EXPECT_EQ(view->Rates[0]->text(), QStringLiteral("7"));

    // An answer of 0 means that no change is prepared: the action returns to 0 and the rates are
    // disabled.
    Printer.Reply(TEmulatorReply::Frame("$R0"));
    view->ButtonRead->click();
    EXPECT_EQ(view->ActionType->currentIndex(), 0);
    EXPECT_FALSE(view->Rates[0]->isEnabled());
    EXPECT_EQ(Sent(), QList<QByteArray>({ "$R", "$R", "$R", "$R" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
