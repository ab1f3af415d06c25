// The device API settings against the scripted printer: controls and
// buttons by action, general and per-slot settings programmed and read
// back, values the lists do not hold, and the memo after a failed read.
#include "DeviceAPITestSupport.h"
#include "Operations.Views.OrvaAPISettings.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace DeviceAPITest;

// Clicks through one form that serves four actions, comparing the bytes the scripted printer got
// with what the controls and the memo then show. ActionType steers it all: indices 0 and 1 program
// the general settings or one server slot, 2 and 3 read them back. The round trips program from
// one view and read into a second, so the values must travel through the printer. Odd replies are
// scripted with Model.Answer before the click. Errors accumulate over a test, so the expected
// count grows with each failure.
class OrvaAPISettingsViewTest : public DeviceAPIViewTest
{
protected:
    static constexpr int Operation = 198;

    std::unique_ptr<TOrvaAPISettingsView> MakeView() { return Make<TOrvaAPISettingsView>(Operation); }
};

TEST_F(OrvaAPISettingsViewTest, TheActionDecidesControlsAndButtons)
{
    auto view = MakeView();
    ASSERT_NE(view, nullptr);
    // The starting values matter later: other tests leave ServiceState at 1 and still expect it in
    // the order.
    EXPECT_EQ(view->ServiceState->currentIndex(), 1);
    EXPECT_EQ(view->Protocol->currentIndex(), 0);
    EXPECT_EQ(view->ServerID->count(), 10);
    EXPECT_EQ(view->MACFilter->text(), QStringLiteral("00:00:00:00:00:00"));
    EXPECT_TRUE(view->DataRead->isReadOnly());

    // One row per action index, telling which groups of controls it enables. Exactly one of Send
    // and Read is true in each row. Action 1 enables the slot list with port and filter, while
    // action 3 enables the slot list alone, since port and filter are then results and not inputs.
    const struct
    {
        int Action;
        bool General, Slot, Server, Memo, Send, Read;
    } actions[] = {
        { 0, true, false, false, false, true, false },
        { 1, false, true, true, false, true, false },
        { 2, false, false, false, true, false, true },
        { 3, false, true, false, true, false, true },
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Action);
        Choose(view->ActionType, a.Action);
        EXPECT_EQ(view->ServiceState->isEnabled(), a.General);
        EXPECT_EQ(view->LoggerStateLabel->isEnabled(), a.General);
        EXPECT_EQ(view->ServerID->isEnabled(), a.Slot);
        EXPECT_EQ(view->ServerPort->isEnabled(), a.Server);
        EXPECT_EQ(view->MACFilterLabel->isEnabled(), a.Server);
        EXPECT_EQ(view->DataRead->isEnabled(), a.Memo);
        EXPECT_EQ(view->ButtonSend->isEnabled(), a.Send);
        EXPECT_EQ(view->ButtonRead->isEnabled(), a.Read);
    }

    // Without actions no action enables a button; given back, only the one
    // that fits.
    view->SetActionsEnabled(false);
    for (int action = 0; action < 4; ++action) {
        Choose(view->ActionType, action);
        EXPECT_FALSE(view->ButtonSend->isEnabled() || view->ButtonRead->isEnabled()) << action;
    }
    // The loop ended on action 3, which reads, so giving the actions back enables ButtonRead and
    // leaves ButtonSend off.
    view->SetActionsEnabled(true);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

TEST_F(OrvaAPISettingsViewTest, GeneralSettingsGoAndComeBack)
{
    auto sender = MakeView();
    Choose(sender->Protocol, 1);
    Choose(sender->LoggerState, 1);
    sender->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // All three fields are 1: two chosen above, and the service state left at its starting index.
    EXPECT_EQ(Sent().last(), QByteArray("0@NA1/1/1/"));

    auto reader = MakeView();
    // Moved away from the printer's value first, so index 1 after the click can only come from the
    // reply.
    Choose(reader->ServiceState, 0);
    Choose(reader->ActionType, TOrvaAPISettingsView::ReadGeneral);
    reader->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("0?NA"));
    EXPECT_EQ(reader->ServiceState->currentIndex(), 1);
    EXPECT_EQ(reader->Protocol->currentIndex(), 1);
    EXPECT_EQ(reader->LoggerState->currentIndex(), 1);
    // The first three lines mirror the programmed settings. The other four, from the server count
    // to the 60 s period, have no control in the sender and are known only from the printer's
    // answer.
    EXPECT_EQ(Lines(reader->DataRead),
        QStringList({ U("Usługa OrvaAPI: Włączona"), U("Protokół: HTTPS"), U("Monitor transmisji: Włączony"),
            U("Ilość aktywnych serwerów OrvaApi: 1"), U("Czas ważności tokena autoryzacyjnego: 30 min"),
            U("Maksymalna ilość pobrań tokena w określonym czasie: 5"),
            U("Czas służący do sprawdzania liczby pobrań tokena: 60 s") }));
}

TEST_F(OrvaAPISettingsViewTest, ASlotGoesTrimmedAndComesBack)
{
    auto sender = MakeView();
    Choose(sender->ActionType, TOrvaAPISettingsView::ProgramServer);
    Choose(sender->ServerID, 3);
    // Blanks on both sides of the port and before the filter must not reach the order: "  8443 "
    // goes out as "8443".
    sender->ServerPort->setText(QStringLiteral("  8443 "));
    sender->MACFilter->setText(QStringLiteral(" AA:BB:CC:00:11:22"));
    sender->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), QByteArray("1@NA3/8443/AA:BB:CC:00:11:22\r"));

    auto reader = MakeView();
    Choose(reader->ActionType, TOrvaAPISettingsView::ReadServer);
    Choose(reader->ServerID, 3);
    reader->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The query carries the slot number alone; port and filter come back in the reply and fill the
    // edits as well as the memo.
    EXPECT_EQ(Sent().last(), QByteArray("1?NA3/"));
    EXPECT_EQ(reader->ServerPort->text(), QStringLiteral("8443"));
    EXPECT_EQ(reader->MACFilter->text(), QStringLiteral("AA:BB:CC:00:11:22"));
    EXPECT_EQ(Lines(reader->DataRead),
        QStringList({ U("Identyfikator serwera: 3"), U("Port serwera: 8443"), U("Filtr MAC: AA:BB:CC:00:11:22") }));
}

TEST_F(OrvaAPISettingsViewTest, ValuesTheListsDoNotHoldLeaveThemUnselected)
{
    // The reply's fields are service, protocol, monitor, active servers, then the three token
    // values. Here the service is 9, which the list lacks, and the protocol is "x", not even a
    // number. Neither counts as an error: the lists go to -1, the memo names the state as
    // undetermined, and the monitor's valid 1 is still read.
    Model.Answer("0?NA", "0?NA9/x/1/2/30/5/60/", true);
    auto view = MakeView();
    Choose(view->ActionType, TOrvaAPISettingsView::ReadGeneral);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(view->ServiceState->currentIndex(), -1);
    EXPECT_EQ(view->Protocol->currentIndex(), -1);
    EXPECT_EQ(Lines(view->DataRead).mid(0, 3),
        QStringList({ U("Usługa OrvaAPI: Stan nieokreślony"), U("Protokół: Nieokreślony"),
            U("Monitor transmisji: Włączony") }));

    // Slot 2 is asked for but the reply names 12. The reply's number wins: the list of ten slots
    // cannot show it and is left unselected, while the memo still prints 12 and the port is
    // filled.
    Model.Answer("1?NA", "1?NA12/80/00:00:00:00:00:01\r", true);
    Choose(view->ActionType, TOrvaAPISettingsView::ReadServer);
    Choose(view->ServerID, 2);
    view->ButtonRead->click();
    EXPECT_EQ(view->ServerID->currentIndex(), -1);
    EXPECT_EQ(Lines(view->DataRead).value(0), U("Identyfikator serwera: 12"));
    EXPECT_EQ(view->ServerPort->text(), QStringLiteral("80"));
}

TEST_F(OrvaAPISettingsViewTest, AFailedReadEmptiesTheMemoAndKeepsTheForm)
{
    auto view = MakeView();
    Choose(view->ActionType, TOrvaAPISettingsView::ReadGeneral);
    view->ButtonRead->click();
    // Proves the memo was filled, so that finding it empty below means the failed read cleared it.
    ASSERT_EQ(Lines(view->DataRead).size(), 7);
    // Differs from the 1 in the bad reply below; a read that filled the form before checking the
    // marker would turn it back to 1.
    Choose(view->ServiceState, 0);

    Model.Answer("0?NA", "0?NX1/1/1/", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź ustawień OrvaAPI: 0?NX1/1/1/"));
    EXPECT_TRUE(view->DataRead->toPlainText().isEmpty());
    EXPECT_EQ(view->ServiceState->currentIndex(), 0);

    // A printer that does not answer: the same.
    Choose(view->ActionType, TOrvaAPISettingsView::ReadServer);
    view->ButtonRead->click();
    ASSERT_EQ(Lines(view->DataRead).size(), 3);
    Model.SetSilent(1);
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_TRUE(view->DataRead->toPlainText().isEmpty());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

TEST_F(OrvaAPISettingsViewTest, LinesFollowTheLanguage)
{
    auto view = MakeView();
    // The view already exists when the language changes, so the memo lines must be translated at
    // the time of the read.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    Model.Answer("0?NA", "0?NA1/7/0/2/30/5/60/", true);
    Choose(view->ActionType, TOrvaAPISettingsView::ReadGeneral);
    view->ButtonRead->click();
    const QStringList lines = Lines(view->DataRead);
    // The language is global state: it goes back to Polish before the test ends, as other tests
    // compare Polish texts. The lines were copied out beforehand.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(lines.mid(0, 5),
        QStringList({ QStringLiteral("OrvaAPI service: On"), QStringLiteral("Protocol: Undetermined"),
            QStringLiteral("Transmission monitor: Off"), QStringLiteral("Number of active OrvaApi servers: 2"),
            QStringLiteral("Authorization token lifetime: 30 min") }));
}

TEST_F(OrvaAPISettingsViewTest, TheInputsOutliveTheView)
{
    auto view = MakeView();
    Choose(view->ActionType, TOrvaAPISettingsView::ReadServer);
    // The reading action has this control disabled, yet its value must be kept too.
    Choose(view->ServiceState, 0);
    Choose(view->LoggerState, 1);
    Choose(view->ServerID, 7);
    view->ServerPort->setText(QStringLiteral("9000"));
    view->MACFilter->setText(QStringLiteral("01:02:03:04:05:06"));
    view = Reopen(std::move(view), Operation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ActionType->currentIndex(), TOrvaAPISettingsView::ReadServer);
    EXPECT_EQ(view->ServiceState->currentIndex(), 0);
    EXPECT_EQ(view->LoggerState->currentIndex(), 1);
    EXPECT_EQ(view->ServerID->currentIndex(), 7);
    EXPECT_EQ(view->ServerPort->text(), QStringLiteral("9000"));
    EXPECT_EQ(view->MACFilter->text(), QStringLiteral("01:02:03:04:05:06"));
    // The restored action decides the controls.
    EXPECT_TRUE(view->ServerID->isEnabled());
    // Disabled by the restored action, though its text came back above.
    EXPECT_FALSE(view->ServerPort->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}
