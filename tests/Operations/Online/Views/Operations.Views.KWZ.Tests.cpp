// The KWZ views against the scripted printer: forced tasks with their lists
// and password, the version shown and read, the e-receipt queue, and the
// proxy with its password kept to the printer.
#include "Device.Command.h"
#include "OnlineSettingsTestSupport.h"
#include "Operations.Views.EReceiptStatus.h"
#include "Operations.Views.ForceTasks.h"
#include "Operations.Views.ProxySettings.h"
#include "Operations.Views.VersionAndCRC.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

using namespace OnlineSettingsTest;

namespace {

// These numbers tell Make and Reopen which view to build; a test passes the same one to both, so
// the reopened view is of the same kind.
constexpr int ForceTasksOperation = 179;
constexpr int VersionOperation = 181;
constexpr int EReceiptStatusOperation = 184;
constexpr int ProxyOperation = 213;

// An error of the printer's table: what the session shows for a refusal.
constexpr int RefusalCode = 1005;

// The suites below are aliases of this one fixture, so they share its helper while each keeps its
// own suite name in the test report.
class KWZViewTest : public OnlineSettingsViewTest
{
protected:
    // The secret reached the printer and nothing else: the traffic log, the
    // last sent text, a capture (masked, not to be replayed), a snapshot
    // and the settings file.
    template <typename TView>
    void ExpectKeptToThePrinter(std::unique_ptr<TView>& view, const QString& secret, int operationId)
    {
        // The search is made on bytes, so the secret has to be plain ASCII. A character that
        // toLatin1 cannot express would be replaced, and the checks for its absence would pass
        // without proving anything.
        const QByteArray bytes = secret.toLatin1();
        // last() must not be called on an empty list. A failed ASSERT leaves this helper and not
        // the calling test, which then goes on with its own checks.
        ASSERT_FALSE(Sent().isEmpty());
        EXPECT_TRUE(Sent().last().contains(bytes));
        EXPECT_FALSE(Session.LastSentSequence().contains(bytes));
        EXPECT_TRUE(Session.LastSentSequence().contains("***"));
        EXPECT_FALSE(LogLines.join('\n').contains(secret));
        EXPECT_FALSE(LogText().contains(secret));
        // The mask has to be present as well: a log without the secret proves little if the
        // command was not logged at all.
        EXPECT_TRUE(Logged(QStringLiteral("***")));

        // The view must still hold the secret when the helper is called, because this second click
        // builds the same command again for the capture.
        Session.BeginCapture(true);
        view->ButtonSend->click();
        const QList<TDeviceCommand> captured = Session.EndCapture();
        ASSERT_EQ(captured.size(), 1);
        EXPECT_TRUE(captured[0].HasSecret);
        EXPECT_FALSE(captured[0].Data.contains(bytes));
        // The captured data lacks the secret, so replaying it could not repeat the command; the
        // replay has to throw instead.
        EXPECT_THROW(Session.ReplayCommand(captured[0]), ESecretCommandReplay);

        QStringList snapshot;
        view->CaptureSnapshot(snapshot);
        EXPECT_FALSE(snapshot.join('\n').contains(secret));
        // Reopen takes the old view over and gives back a new one, which is why the pointer comes
        // in by reference. After the helper returns, the caller's checks run on the reopened view.
        // The settings file is read after this step so that it holds what the view kept on
        // closing.
        view = Reopen(std::move(view), operationId);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(SettingsFileBytes().contains(bytes));
    }
};

using ForceTasksViewTest = KWZViewTest;
using VersionViewTest = KWZViewTest;
using EReceiptStatusViewTest = KWZViewTest;
using ProxyViewTest = KWZViewTest;

} // namespace

// The rows run in order on one view. Force types 0 to 4 send their position plus one, so position
// 3 gives 4$DRep; types 5 to 7 use $DLOG, and type 8 puts the chosen process after "7;". A Process
// of -1 leaves the second list alone.
TEST_F(ForceTasksViewTest, EveryForceTypeSendsItsCommand)
{
    auto view = Make<TForceTasksView>(ForceTasksOperation);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ForceType->count(), 9);
    // The spaces around the password are there to be trimmed: force type 5 must send /pw/. The
    // other types send no password although the field stays filled.
    view->Password->setText(QStringLiteral(" pw "));
    const struct
    {
        int ForceType, Process;
        QByteArray Expected;
    } cases[] = {
        { 0, -1, "1$DRep" },
        { 1, -1, "2$DRep" },
        { 2, -1, "3$DRep" },
        { 3, -1, "4$DRep" },
        { 4, -1, "5$DRep" },
        // "Komunikacyjne" with the trimmed password.
        { 5, 2, "0$DLOG2/pw/" },
        { 6, -1, "1$DLOG" },
        { 7, -1, "2$DLOG" },
        // "Proces taxi".
        { 8, 14, "7;14$DRep" },
        { 8, 0, "7;0$DRep" },
    };
    for (const auto& c : cases) {
        // The force type comes first because it decides what the second list holds. Process 14
        // exists in the 15 entries of type 8 but not in the 4 entries that type 5 left behind.
        Choose(view->ForceType, c.ForceType);
        if (c.Process >= 0)
            Choose(view->ProcessType, c.Process);
        view->ButtonSend->click();
        EXPECT_EQ(Sent().last(), c.Expected) << c.ForceType;
    }
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The last row left force type 8 chosen, so the list still holds the processes and position 14
    // can be read.
    EXPECT_EQ(view->ProcessType->itemText(14), QStringLiteral("Proces taxi"));

    // A register cut off from its server refuses: the session's message.
    Model.Fail("$DRep", RefusalCode);
    // Force type 8 with process 0 is still chosen, so this click sends one more $DRep command, the
    // kind the model has just been told to refuse.
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], EDeviceCommandFailed(RefusalCode).Message());
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}

// The steps build on each other, since the list and its position carry over from one to the next.
// Position 3, chosen among the 4 log kinds, survives the change to 15 processes; position 10 does
// not fit when the 4 log kinds return, so the list falls back to 0.
TEST_F(ForceTasksViewTest, TheSecondListAndThePasswordFollowTheForceType)
{
    auto view = Make<TForceTasksView>(ForceTasksOperation);
    struct TStep
    {
        int ForceType;
        int Process; // -1 leaves the list's choice
        bool Password, List;
        const char* Label;
        // A combo box without entries has the current index -1, which is what the first step
        // expects before any force type has filled the list.
        int Count, Selected;
    };
    const TStep steps[] = {
        { 0, -1, false, false, "Rodzaj procesu", 0, -1 },
        { 5, -1, true, true, "Rodzaj wysyłanych logów", 4, 0 },
        { 5, 3, true, true, "Rodzaj wysyłanych logów", 4, 3 },
        // The position stays when the new list has it ...
        { 8, -1, false, true, "Rodzaj procesu", 15, 3 },
        { 8, 10, false, true, "Rodzaj procesu", 15, 10 },
        // ... and becomes the first when it has not.
        { 5, -1, true, true, "Rodzaj wysyłanych logów", 4, 0 },
        // The others leave label and list as they are, disabled.
        { 6, -1, false, false, "Rodzaj wysyłanych logów", 4, 0 },
        { 1, -1, false, false, "Rodzaj wysyłanych logów", 4, 0 },
        { 7, -1, false, false, "Rodzaj wysyłanych logów", 4, 0 },
    };
    for (const TStep& step : steps) {
        Choose(view->ForceType, step.ForceType);
        if (step.Process >= 0)
            Choose(view->ProcessType, step.Process);
        EXPECT_EQ(view->Password->isEnabled(), step.Password) << step.ForceType;
        EXPECT_EQ(view->PasswordLabel->isEnabled(), step.Password) << step.ForceType;
        EXPECT_EQ(view->ProcessType->isEnabled(), step.List) << step.ForceType;
        EXPECT_EQ(view->ProcessTypeLabel->isEnabled(), step.List) << step.ForceType;
        EXPECT_EQ(view->ProcessTypeLabel->text(), U(step.Label)) << step.ForceType;
        EXPECT_EQ(view->ProcessType->count(), step.Count) << step.ForceType;
        EXPECT_EQ(view->ProcessType->currentIndex(), step.Selected) << step.ForceType;
    }
    // The steps ended on position 0 of the log list, so choosing type 5 again must show its first
    // entry.
    Choose(view->ForceType, 5);
    EXPECT_EQ(view->ProcessType->currentText(), QStringLiteral("Wszystkie"));
}

TEST_F(ForceTasksViewTest, TheSavedProcessIsAppliedBeforeTheListIsFilled)
{
    auto view = Make<TForceTasksView>(ForceTasksOperation);
    Choose(view->ForceType, 8);
    Choose(view->ProcessType, 12);
    QStringList snapshot;
    // The snapshot has to be taken before Reopen consumes the view. It holds force type 8 and
    // process 12 for the second half of the test.
    view->CaptureSnapshot(snapshot);

    // Opened afresh, the list is empty when the position is restored: the
    // first process is chosen.
    view = Reopen(std::move(view), ForceTasksOperation);
    EXPECT_EQ(view->ForceType->currentIndex(), 8);
    EXPECT_EQ(view->ProcessType->count(), 15);
    EXPECT_EQ(view->ProcessType->currentIndex(), 0);
    EXPECT_TRUE(view->ProcessType->isEnabled());

    // On a view that already lists the processes the position fits.
    view->ApplySnapshot(snapshot);
    // The same saved position gives 0 after reopening and 12 here; the difference is whether the
    // list already had its 15 entries when the position was applied.
    EXPECT_EQ(view->ProcessType->currentIndex(), 12);
    view->ButtonSend->click();
    EXPECT_EQ(Sent().last(), QByteArray("7;12$DRep"));
}

TEST_F(ForceTasksViewTest, ThePasswordReachesThePrinterOnly)
{
    const QString password = QStringLiteral("Tajne-7734");
    auto view = Make<TForceTasksView>(ForceTasksOperation);
    EXPECT_EQ(view->Password->echoMode(), QLineEdit::Password);
    Choose(view->ForceType, 5);
    Choose(view->ProcessType, 1);
    view->Password->setText(password);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().last(), "0$DLOG1/" + password.toLatin1() + "/");
    // The mask replaces just the password: the command, the log kind 1 and both slashes stay
    // readable in the last sent text.
    EXPECT_TRUE(Session.LastSentSequence().contains("0$DLOG1/***/")) << Session.LastSentSequence().toStdString();
    ExpectKeptToThePrinter(view, password, ForceTasksOperation);
    // The view is now the reopened one: the force type came back from the settings, the password
    // did not.
    EXPECT_TRUE(view->Password->text().isEmpty());
    EXPECT_EQ(view->ForceType->currentIndex(), 5);

    // An empty password is masked as well.
    view->ButtonSend->click();
    // Reopening put the log kind back to 0 and emptied the password, so the command is 0$DLOG0
    // with nothing between its slashes.
    EXPECT_EQ(Sent().last(), QByteArray("0$DLOG0//"));
    // Two adjacent slashes in the shown text would give away that no password was entered.
    EXPECT_FALSE(Session.LastSentSequence().contains("0$DLOG0//"));
}

// Both buttons send the slider's seconds and differ in the leading number: 1 for showing the
// information, 0 for reading it. With the slider at 60 these are 1;60?si and 0;60?si.
TEST_F(VersionViewTest, TheTrackBarSetsTheSeconds)
{
    auto view = Make<TVersionAndCRCView>(VersionOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Interval->minimum(), 5);
    EXPECT_EQ(view->Interval->maximum(), 60);
    EXPECT_EQ(view->Interval->value(), 10);
    EXPECT_EQ(view->IntervalLabel->text(), U("Czas wyświetlania informacji na wyświetlaczu: 10 s"));
    view->ButtonSend->click();
    view->Interval->setValue(60);
    EXPECT_EQ(view->IntervalLabel->text(), U("Czas wyświetlania informacji na wyświetlaczu: 60 s"));
    view->ButtonSend->click();
    // After the $si marker come three fields, each ended by a carriage return: KWZ, 1.02 and AB12.
    // The memo shows each as a heading followed by the value indented by two spaces.
    Model.Answer("?si", "$siKWZ\r1.02\rAB12\r", true);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1;10?si", "1;60?si", "0;60?si" }));
    EXPECT_EQ(view->Info->toPlainText().split(u'\n'),
        QStringList(
            { QStringLiteral("Nazwa programu:"), QStringLiteral("  KWZ"), QStringLiteral("Numer wersji programu:"),
                QStringLiteral("  1.02"), QStringLiteral("Suma kontrolna:"), QStringLiteral("  AB12") }));

    // The time is not kept.
    view = Reopen(std::move(view), VersionOperation);
    // The slider stood at 60 when the view was closed, so 10 shows that a new view starts from its
    // default, and the label has to agree with it.
    EXPECT_EQ(view->Interval->value(), 10);
    EXPECT_EQ(view->IntervalLabel->text(), U("Czas wyświetlania informacji na wyświetlaczu: 10 s"));
}

TEST_F(VersionViewTest, AnAnswerWithoutTheMarkerLeavesTheMemo)
{
    auto view = Make<TVersionAndCRCView>(VersionOperation);
    // The text put in beforehand makes an untouched memo distinguishable from one that was cleared
    // or filled with the bad answer.
    view->Info->setPlainText(QStringLiteral("old"));
    Model.Answer("?si", "#E2", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź wersji i sumy kontrolnej: #E2"));
    EXPECT_EQ(view->Info->toPlainText(), QStringLiteral("old"));
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}

TEST_F(EReceiptStatusViewTest, ForcesTheQueueAndReadsItsState)
{
    auto view = Make<TEReceiptStatusView>(EReceiptStatusOperation);
    ASSERT_NE(view, nullptr);
    // The first click uses the choice a new view starts with and sends 2?EPa; position 1 sends
    // 3?EPa, and the read button sends 1?EPa.
    view->ButtonSend->click();
    Choose(view->ForceType, 1);
    view->ButtonSend->click();
    // The answer has two parts ended by carriage returns. The first, 12/3/A1, gives the last ID,
    // JPK ID and transaction; the second, 4/B2, gives the last added JPKID and transaction.
    Model.Answer("1?EPa", "$EPa12/3/A1\r4/B2\r", true);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2?EPa", "3?EPa", "1?EPa" }));
    EXPECT_EQ(view->Info->toPlainText().split(u'\n'),
        QStringList({ QStringLiteral("Ostatni ID:"), QStringLiteral("  12"), QStringLiteral("Ostatni JPK ID:"),
            QStringLiteral("  3"), QStringLiteral("Ostatnia transakcja:"), QStringLiteral("  A1"),
            QStringLiteral("Ostatni dodany JPKID:"), QStringLiteral("  4"),
            QStringLiteral("Ostatnia dodana transakcja:"), QStringLiteral("  B2") }));

    // A register cut off from the server refuses to send: the session's
    // message; the choice is kept.
    Choose(view->ForceType, 0);
    Model.Fail("2?EPa", RefusalCode);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], EDeviceCommandFailed(RefusalCode).Message());
    // Position 0 is what a new view starts with, so it could not show that the choice is kept;
    // position 1 can.
    Choose(view->ForceType, 1);
    view = Reopen(std::move(view), EReceiptStatusOperation);
    EXPECT_EQ(view->ForceType->currentIndex(), 1);
}

TEST_F(ProxyViewTest, SendsTheAddressTrimmedAndTheUserAsTyped)
{
    auto view = Make<TProxySettingsView>(ProxyOperation);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Options->count(), 1);
    EXPECT_EQ(view->Options->item(0)->text(), U("1 - Nie używaj do synchronizacji czasu"));
    // The untouched form is sent as well: empty address, port, user and password leave their
    // separators in place, and the unticked option goes out as 0.
    view->ButtonSend->click();
    view->URL->setText(QStringLiteral(" http://proxy.test "));
    view->Port->setText(QStringLiteral(" 3128"));
    view->User->setText(U(" Łukasz "));
    view->Password->setText(QStringLiteral("x y"));
    view->Options->item(0)->setCheckState(Qt::Checked);
    view->ButtonSend->click();
    // Nothing but the code pages changes between the last two clicks, so the first letter of the
    // user goes from 9C to A3 while the other bytes stay the same.
    UseCodePages(QStringLiteral("Mazovia"), QStringLiteral("Windows-1250"));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The spaces round the user stay, those round the address and port go. The hex escapes end
    // before the u because it is no hex digit; a digit or a letter from a to f there would be read
    // as part of the escape.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "@proxy\r/0/\r\r", "@proxyhttp://proxy.test\r3128/1/ \x9Cukasz \rx y\r",
            "@proxyhttp://proxy.test\r3128/1/ \xA3ukasz \rx y\r" }));

    // Address, port and user are kept; the option is not.
    view = Reopen(std::move(view), ProxyOperation);
    // Both sides are compared trimmed, so the test does not settle whether the typed spaces
    // survive in the settings.
    EXPECT_EQ(view->URL->text().trimmed(), QStringLiteral("http://proxy.test"));
    EXPECT_EQ(view->Port->text().trimmed(), QStringLiteral("3128"));
    EXPECT_EQ(view->User->text().trimmed(), U("Łukasz"));
    EXPECT_EQ(view->Options->item(0)->checkState(), Qt::Unchecked);
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}

TEST_F(ProxyViewTest, ThePasswordReachesThePrinterOnly)
{
    const QString password = QStringLiteral("Haslo-5521");
    auto view = Make<TProxySettingsView>(ProxyOperation);
    EXPECT_EQ(view->Password->echoMode(), QLineEdit::Password);
    view->URL->setText(QStringLiteral("10.0.0.9"));
    view->Port->setText(QStringLiteral("8080"));
    view->User->setText(QStringLiteral("jan"));
    view->Password->setText(password);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The user is no secret.
    EXPECT_TRUE(Session.LastSentSequence().contains("@proxy10.0.0.9\r8080/0/jan\r***\r"));
    ExpectKeptToThePrinter(view, password, ProxyOperation);
    EXPECT_TRUE(view->Password->text().isEmpty());
    EXPECT_EQ(view->User->text(), QStringLiteral("jan"));

    // A refusal shows no password either.
    view->Password->setText(password);
    // The password was typed again just before because the reopened view came up with an empty
    // field; otherwise its absence from the error would prove nothing.
    Model.Fail("@proxy", RefusalCode);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors[0].contains(password));
    EXPECT_FALSE(LogText().contains(password));
}
