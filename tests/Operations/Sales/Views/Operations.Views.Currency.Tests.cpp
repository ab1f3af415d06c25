/*
 * Drives the currency change view and the currency print mode view as an operator would: fields
 * are filled, the send button is clicked, and the bytes that reach the printer are compared with
 * literal frames. Rejected input is read back through ErrorOf and must leave the list of sent
 * frames empty. Frames are compared after WaitForSent, because a click alone does not promise that
 * the frame has already arrived.
 */
#include "DateTimeSelector.h"
#include "Operations.Views.CurrencyChange.h"
#include "Operations.Views.CurrencyPrintMode.h"
#include "Protocol.Commands.Currency.h"
#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"
#include "TestValues.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using CurrencyViewTest = SalesViewTest;

// The message of the one error box the action shows.
TEST_F(CurrencyViewTest, TheChangeSendsTheRateAsTyped)
{
    std::unique_ptr<TCurrencyChangeView> view(Make<TCurrencyChangeView>(93));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrencyName->text(), QStringLiteral("EUR"));
    EXPECT_EQ(view->ExchangeRate->text(), QStringLiteral("4,50"));
    view->FDateAndTime->SetDateTime(Date(2025, 3, 15, 13, 45));
    view->ButtonSend->click();
    // The first click sent the preset "4,50", this one sends "4.50"; both must end in the same
    // 4.50/ on the wire.
    view->ExchangeRate->setText(QStringLiteral("4.50"));
    view->CurrencyName->setText(U("Złoty"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1^b25/03/15/13/45/EUR\r4.50/", "1^b25/03/15/13/45/Z\x92oty\r4.50/" }));
}

TEST_F(CurrencyViewTest, ABadRateOrDateSendsNothing)
{
    std::unique_ptr<TCurrencyChangeView> change(Make<TCurrencyChangeView>(93));
    std::unique_ptr<TCurrencyPrintModeView> mode(Make<TCurrencyPrintModeView>(94));
    QStringList changeErrors;
    // Zero, negative, empty, non-numeric and infinite rates each have to be refused, so a plain
    // number parse is not enough: it would let "-1" through.
    for (const char* rate : { "0", "-1", "", "abc", "inf" }) {
        change->ExchangeRate->setText(QString::fromUtf8(rate));
        changeErrors << ErrorOf([&] { change->ButtonSend->click(); });
    }
    EXPECT_EQ(changeErrors.first(), U("Błędna wartość kursu \"0\"."));
    EXPECT_EQ(changeErrors.at(3), U("Błędna wartość kursu \"abc\"."));
    // The print mode view refuses the same zero with a message that does not quote the value, so
    // the two texts must stay distinct.
    mode->ExchangeRate->setText(QStringLiteral("0"));
    const QString modeError = ErrorOf([&] { mode->ButtonSend->click(); });
    EXPECT_EQ(modeError, U("Błędna wartość kursu."));
    EXPECT_NE(modeError, changeErrors.first());

    // A valid rate is put back first, otherwise the rate error could hide the date error.
    change->ExchangeRate->setText(QStringLiteral("4,50"));
    change->FDateAndTime->Clear();
    EXPECT_EQ(ErrorOf([&] { change->ButtonSend->click(); }), U("Podana data jest niepełna lub nieprawidłowa."));
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(CurrencyViewTest, ThePrintModeSendsTheDisabledEditsAndTheComputersTime)
{
    std::unique_ptr<TCurrencyPrintModeView> view(Make<TCurrencyPrintModeView>(94));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Mode->currentIndex(), 3);
    EXPECT_TRUE(view->ExchangeRate->isEnabled());
    Choose(view->Mode, 1);
    EXPECT_FALSE(view->ExchangeRate->isEnabled());
    EXPECT_FALSE(view->CurrencyName->isEnabled());
    // The edit is disabled in this mode yet still sent: the cleared rate becomes the empty field
    // before the last slash, and the name still goes out as EUR.
    view->ExchangeRate->clear();
    // The stamp comes from the clock during the click, so the moments on both sides are kept and a
    // stamp matching either one passes.
    const QDateTime before = QDateTime::currentDateTime();
    view->ButtonSend->click();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> sent = Sent();
    ASSERT_EQ(sent.size(), 1);
    QStringList stamps;
    for (const QDateTime& moment : { before, after })
        stamps << Protocol::Commands::Currency::FormatCurrencyStamp(Common::Conversions::EncodeDateTime(moment));
    EXPECT_TRUE(sent.first() == "0;1^b" + stamps.first().toLatin1() + "EUR\r/"
        || sent.first() == "0;1^b" + stamps.last().toLatin1() + "EUR\r/")
        << sent.first().toStdString();
}

TEST_F(CurrencyViewTest, EachShowingStartsAtThePresentMoment)
{
    std::unique_ptr<TCurrencyChangeView> view(Make<TCurrencyChangeView>(93));
    view->FDateAndTime->SetDateTime(Date(2001, 1, 1, 0, 0));
    // Activate must replace the 2001 date; the 2020 bound only has to lie between that date and
    // the present.
    view->Activate();
    EXPECT_GT(view->FDateAndTime->DateTime(), Date(2020, 1, 1, 0, 0));
}

} // namespace
