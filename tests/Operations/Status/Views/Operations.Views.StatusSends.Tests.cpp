// The views that send: cash, drawer, cashier login and logout, printout
// lines and both ends of the application-state exchange, against the
// scripted printer.
#include "Operations.Recording.h"
#include "Operations.Views.ApplicationStateControl.h"
#include "Operations.Views.CashierLogin.h"
#include "Operations.Views.CashierLogout.h"
#include "Operations.Views.CashMovement.h"
#include "Operations.Views.CashStatus.h"
#include "Operations.Views.OpenDrawer.h"
#include "Operations.Views.PC2ApplicationControl.h"
#include "Operations.Views.PrintoutTransmission.h"
#include "StatusViewsTestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace StatusTest;

namespace {

// Each command waits for the printer's result, so what it got is known when
// the click returns.
class StatusSendsTest : public StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        // The refusal tests depend on this: the error has to be in Errors by the time click()
        // returns.
        UseErrorMode(ehmQueryResults);
    }
};

// Gives no lines for an empty memo, where a plain split would give one empty line.
QStringList Lines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Operation 12 sends "#i" and 13 sends "#d". The number in front comes from the payment form, the
// amount gets a decimal point, and optional texts follow as lines ended by CR. Their position
// gives them their meaning, so an unused line before a used one is sent empty, while unused lines
// at the end are left out.
TEST_F(StatusSendsTest, CashInAndOut)
{
    const struct
    {
        const char* name;
        int operation;
        // Sets the controls as a user would, so the rules between boxes and fields take part in
        // the result.
        std::function<void(TCashMovementView*)> fill;
        // The commands the printer must receive; an empty list means that the click sends nothing
        // and reports no error.
        QList<QByteArray> expected;
    } cases[] = {
        { "cash, an amount with blanks around it", 12,
            [](TCashMovementView* view) { view->Amount->setText(" 12,50 "); }, { "0#i12.50/" } },
        { "euro with a signature place", 13,
            [](TCashMovementView* view) {
                // Index 11 is not sent as 11 but as 99, whereas forms 0, 2 and 7 go out under
                // their own index.
                Choose(view->PaymentForm, 11);
                // Adds ";1" after the form number, giving "99;1".
                view->SignaturePlace->setChecked(true);
                view->Amount->setText("10");
            },
            { "99;1#d10/" } },
        { "the currency form keeps the empty lines before it", 12,
            [](TCashMovementView* view) {
                Choose(view->PaymentForm, 7);
                view->Amount->setText("5");
                // The currency is the fifth line, so four empty ones come before it.
                view->Currency->setText("EUR");
            },
            { "7#i5/\r\r\r\rEUR\r" } },
        { "a currency typed for another form is not sent", 12,
            [](TCashMovementView* view) {
                Choose(view->PaymentForm, 7);
                view->Currency->setText("EUR");
                // Form 2 has no currency line, so what was typed for form 7 must not reach the
                // command.
                Choose(view->PaymentForm, 2);
                view->Amount->setText("5");
            },
            { "2#i5/" } },
        { "a Polish payer in the link's code page, a disabled confirmation left out", 13,
            [](TCashMovementView* view) {
                view->Amount->setText("1");
                // The box is ticked, filled and unticked again, so that text exists in a field
                // that is switched off. Its line is sent empty.
                view->UseConfirmation->setChecked(true);
                view->ConfirmationNumber->setText("N-1");
                view->UseConfirmation->setChecked(false);
                view->UsePayer->setChecked(true);
                // The payer is the fourth line. Ł and Ś leave as the bytes 0x9C and 0x98.
                view->PayerName->setText(U("Łucja Śliwa"));
            },
            { "0#d1/\r\r\r\x9C"
              "ucja \x98liwa\r" } },
        { "an empty amount sends nothing", 12, [](TCashMovementView* view) { view->Amount->setText("  "); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent commands pile up over the rows, so each row compares only what came after this
        // point.
        const qsizetype before = Sent().size();
        auto view = Make<TCashMovementView>(c.operation);
        ASSERT_NE(view, nullptr);
        c.fill(view.get());
        view->ButtonSend->click();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        EXPECT_EQ(Sent().mid(before), c.expected);
    }
}

// Enabling follows the choices: the currency belongs to form 7 and the payer to its box. Loading
// stored state has to apply the same rules, or restored text would sit in disabled fields.
TEST_F(StatusSendsTest, CashViewsFollowTheirBoxesAndKeepTheirInputs)
{
    auto view = Make<TCashMovementView>(13);
    EXPECT_EQ(view->PaymentForm->itemText(11), U("Wypłata w walucie € (EUR)"));
    EXPECT_EQ(view->UsePayer->text(), U("Nazwa wypłacającego"));
    EXPECT_FALSE(view->Currency->isEnabled());
    Choose(view->PaymentForm, 7);
    EXPECT_TRUE(view->Currency->isEnabled());
    view->Currency->setText("USD");
    view->UsePayer->setChecked(true);
    EXPECT_TRUE(view->PayerName->isEnabled());
    view->PayerName->setText("P");
    view->Amount->setText("3");
    view->SaveState();
    // Destroyed before the next view is made, so the values below can come only from the stored
    // state.
    view.reset();

    auto again = Make<TCashMovementView>(13);
    EXPECT_EQ(again->PaymentForm->currentIndex(), 7);
    EXPECT_TRUE(again->Currency->isEnabled());
    EXPECT_EQ(again->Currency->text(), QStringLiteral("USD"));
    EXPECT_TRUE(again->PayerName->isEnabled());
    EXPECT_FALSE(again->ConfirmationNumber->isEnabled());
    EXPECT_EQ(again->Amount->text(), QStringLiteral("3"));
    // The other view keeps its own.
    auto cashIn = Make<TCashMovementView>(12);
    // Form 7 was stored by operation 13. Both operations share one view class but store under
    // different section names, so 12 starts at its default.
    EXPECT_EQ(cashIn->PaymentForm->currentIndex(), 0);
    EXPECT_EQ(cashIn->PaymentForm->itemText(11), U("Wpłata w walucie € (EUR)"));
}

// Without optional names the report command is just its number and "#t". With them, two lines
// follow: the cash desk, then the cashier, with ł sent as 0x92. The drawer command is sent without
// names even though the session has them.
TEST_F(StatusSendsTest, CashStateAndDrawer)
{
    auto status = Make<TCashStatusView>(14);
    status->ButtonSend->click();
    status->ReportType->setCurrentIndex(1);
    Session.SetOptionalCashName(U("Kasa ł"));
    Session.SetOptionalCashierName(QStringLiteral("Jan"));
    status->ButtonSend->click();
    auto drawer = Make<TOpenDrawerView>(27);
    drawer->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0#t", "1#tKasa \x92\rJan\r", "1$d " }));

    // A refused command is reported after the button is usable again.
    Model.Fail("1$d", 23);
    drawer->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    // The button is disabled while the command runs, so it has to come back after a refusal as
    // well.
    EXPECT_TRUE(drawer->ButtonSend->isEnabled());
}

// The four commands differ in the number in front. Nothing is there at first, then 9 once the
// session has an ignored parameter. A login with password puts 6 in that place instead, and the
// logout shows 9 again.
TEST_F(StatusSendsTest, CashierLoginAndLogout)
{
    auto login = Make<TCashierLoginView>(33);
    login->Cashier->setText("01");
    login->CashDesk->setText("1");
    // The password box is not ticked, so this text must not appear in the first two commands.
    login->Password->setText("ignored");
    login->ButtonSend->click();
    Session.SetIgnoredParameter("9");
    login->ButtonSend->click();
    login->LogWithPassword->setChecked(true);
    EXPECT_TRUE(login->Password->isEnabled());
    // With the box ticked, an empty password still sends its line, seen as the extra CR in the
    // third command.
    login->Password->clear();
    login->ButtonSend->click();
    // An empty password marks nothing.
    EXPECT_FALSE(Session.LastSentSequence().contains("***"));
    auto logout = Make<TCashierLogoutView>(34);
    logout->Cashier->setText(U("Paweł"));
    logout->CashDesk->setText("2");
    logout->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "#p01\r1\r", "9#p01\r1\r", "6#p01\r1\r\r", "9#qPawe\x92\r2\r" }));
}

// The real password goes to the printer and nowhere else. The test searches the places where a
// command or an input could leave a copy: the last sent sequence, the log, error messages,
// captures, snapshots and the settings file.
TEST_F(StatusSendsTest, ThePasswordReachesThePrinterOnly)
{
    // An unusual text, so that a search cannot match it by accident.
    const QString password = QStringLiteral("Tajne-7319");
    auto login = Make<TCashierLoginView>(33);
    EXPECT_EQ(login->Password->echoMode(), QLineEdit::Password);
    login->Cashier->setText("01");
    login->CashDesk->setText("1");
    login->LogWithPassword->setChecked(true);
    login->Password->setText(password);
    login->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The printer must get the unmasked text; masking applies to the copies kept for display.
    EXPECT_EQ(Sent(), QList<QByteArray> { "6#p01\r1\rTajne-7319\r" });
    EXPECT_FALSE(Session.LastSentSequence().contains(password.toLatin1()));
    // Checks for the mask as well, because an empty sequence would also pass the line above.
    EXPECT_TRUE(Session.LastSentSequence().contains("***"));
    EXPECT_FALSE(LogLines.join('\n').contains(password));
    EXPECT_FALSE(LogText().contains(password));
    EXPECT_TRUE(Logged("***"));

    // A refusal's message shows no password either.
    Model.Fail("6#p", 9);
    login->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors.join('\n').contains(password));

    // Captured for a recording: masked, and not to be replayed.
    Session.BeginCapture(true);
    login->ButtonSend->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 1);
    // The flag marks that the data holds a mask in place of the password. Replaying it would send
    // the mask as the password, so ReplayCommand throws instead.
    EXPECT_TRUE(captured[0].HasSecret);
    EXPECT_FALSE(captured[0].Data.contains(password.toLatin1()));
    EXPECT_THROW(Session.ReplayCommand(captured[0]), ESecretCommandReplay);
    QStringList snapshot;
    login->CaptureSnapshot(snapshot);
    EXPECT_FALSE(snapshot.join('\n').contains(password));

    // A restart restores everything but the password.
    login->SaveState();
    login.reset();
    auto again = Make<TCashierLoginView>(33);
    EXPECT_EQ(again->Cashier->text(), QStringLiteral("01"));
    EXPECT_EQ(again->CashDesk->text(), QStringLiteral("1"));
    EXPECT_TRUE(again->LogWithPassword->isChecked());
    EXPECT_TRUE(again->Password->isEnabled());
    EXPECT_TRUE(again->Password->text().isEmpty());
    // An empty field after loading does not prove that nothing was written, so the settings file
    // is asked directly.
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(again->StateSection(), QStringLiteral("Password")));
}

// Sends one command per line. After the five CRs come the line index from 0, the number 1, a
// position mark and the text. The mark is 0 for the first line, 1 for a middle one and 9 for the
// last, as in "2/1/9/C".
TEST_F(StatusSendsTest, PrintoutLines)
{
    auto view = Make<TPrintoutTransmissionView>(86);
    // Index 2 puts 90 in front of the command; index 0, used further down, puts 10 there.
    Choose(view->Operation, 2);
    view->Printout->setPlainText(U("A\nŁ\nC"));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(),
        QList<QByteArray>(
            { "90^w\r\r\r\r\r0/1/0/A\r\r", "90^w\r\r\r\r\r1/1/1/\x9C\r\r", "90^w\r\r\r\r\r2/1/9/C\r\r" }));

    // Refused at the second: the third is not sent.
    Model.Fail("1/1/1/", 44);
    Choose(view->Operation, 0);
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    // The first three commands belong to the earlier send. The refused line is in the list because
    // the printer did receive it.
    EXPECT_EQ(Sent().mid(3), QList<QByteArray>({ "10^w\r\r\r\r\r0/1/0/A\r\r", "10^w\r\r\r\r\r1/1/1/\x9C\r\r" }));

    // A line that would end the frame early stops everything before the first.
    view->Printout->setPlainText(QStringLiteral("A\nB\x1B\\C"));
    const qsizetype before = Sent().size();
    view->ButtonSend->click();
    // Errors add up within the test: one from the refusal, one from this click.
    EXPECT_EQ(Errors.size(), 2);
    // Even the harmless first line is held back, so the lines are checked together before sending
    // begins and no partial printout results.
    EXPECT_EQ(Sent().size(), before);

    // An empty memo sends nothing; loading needs no connection.
    view->Printout->clear();
    view->ButtonSend->click();
    EXPECT_EQ(Sent().size(), before);
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    // Opening a file stays possible when the host disables actions.
    EXPECT_TRUE(view->OpenButton->isEnabled());
}

// Files with a UTF-8 mark are read as UTF-8 and others in the single-byte code page. A load that
// fails throws before it touches the memo.
TEST_F(StatusSendsTest, PrintoutFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes the bytes unchanged and returns the full path. The file is closed when the local
    // QFile goes out of scope, before LoadFile opens it.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    auto view = Make<TPrintoutTransmissionView>(86);
    // The literal is split because "a" and "d" are hex digits and would otherwise be taken into
    // the escape after \x. The byte 0xB3 must load as ł and CR LF as one line break.
    view->LoadFile(write("ansi.txt",
        "Zak\xB3"
        "ad\r\nSuma"));
    EXPECT_EQ(Lines(view->Printout), QStringList({ U("Zakład"), "Suma" }));
    // The first three bytes are the UTF-8 mark and must not show up in the text. The line break at
    // the end adds no empty line.
    view->LoadFile(write("utf8.txt", "\xEF\xBB\xBF\xC5\x81\n"));
    EXPECT_EQ(Lines(view->Printout), QStringList { U("Ł") });

    // A file too large or missing changes nothing.
    QFile large(folder.filePath("large.txt"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte above 4 MiB, the smallest size that has to be refused.
    ASSERT_TRUE(large.resize(4 * 1024 * 1024 + 1));
    large.close();
    EXPECT_ANY_THROW(view->LoadFile(large.fileName()));
    EXPECT_ANY_THROW(view->LoadFile(folder.filePath("missing.txt")));
    EXPECT_EQ(Lines(view->Printout), QStringList { U("Ł") });

    // The memo goes into snapshots, not into the settings file.
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_TRUE(snapshot.join('\n').contains(U("Ł")));
    view->SaveState();
    view.reset();
    auto again = Make<TPrintoutTransmissionView>(86);
    // A new view starts empty although the state was saved with text in the memo.
    EXPECT_TRUE(again->Printout->toPlainText().isEmpty());
}

// Follows the choices into the commands. For the first view, function index 1 becomes 2, and the
// rest reads state 11, options 5, value type 1, amount 12.5 and the data.
TEST_F(StatusSendsTest, ApplicationStateCommands)
{
    auto state = Make<TApplicationStateControlView>(82);
    // Lets the view enable the button that fits its function; a click on a disabled button would
    // send nothing.
    state->SetActionsEnabled(true);
    Choose(state->FunctionType, 1);
    state->State->setCurrentIndex(7); // "11 - Wydrukowana"
    // The ticked options are added as bits: the first counts 1 and the third 4, which gives the 5
    // in "11/5/1".
    state->Options->item(0)->setCheckState(Qt::Checked);
    state->Options->item(2)->setCheckState(Qt::Checked);
    state->ValueType->setCurrentIndex(1);
    state->TransactionAmount->setText("12,5");
    state->TransactionData->setPlainText("x");
    state->ButtonSend->click();

    auto pc2 = Make<TPC2ApplicationControlView>(81);
    pc2->SetActionsEnabled(true);
    pc2->TransactionType->setCurrentIndex(1);
    // Nothing is typed here, so the command ends after "^s10/" with only the closing CR.
    pc2->ButtonSend->click();
    pc2->FunctionType->setCurrentIndex(3);
    // A line break in the data is sent as CR LF, and ż as the byte 0xA7.
    pc2->TransactionData->setPlainText(U("a\nż"));
    pc2->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2;0;^r11/5/1/12.5/x\r", "1;1;0;^s10/\r", "4;1;0;^s10/a\r\n\xA7\r" }));
}

// A read sends its own request and takes the answer apart at the slashes. "^s41/0/1/9.99/ok" gives
// the state text for 41, no options, the amount type, the value 9.99 and the data.
TEST_F(StatusSendsTest, ApplicationStateAnswers)
{
    auto pc2 = Make<TPC2ApplicationControlView>(81);
    pc2->SetActionsEnabled(true);
    pc2->FunctionType->setCurrentIndex(1);
    Printer.Reply(TEmulatorReply::Frame("^s41/0/1/9.99/ok\r"));
    pc2->ButtonRead->click();
    EXPECT_EQ(Lines(pc2->ResponseData),
        QStringList({ U("Status: Wydrukowana dla zakończenia pozytywnego"), "Opcje:", U("Typ wartości: Kwota"),
            U("Wartość: 9.99"), "Dane: ok" }));
    EXPECT_EQ(Sent().last(), "2;0;0;^s10/\r");

    auto state = Make<TApplicationStateControlView>(82);
    state->SetActionsEnabled(true);
    // The options field between the two slashes is empty; its heading must still appear, with
    // nothing after it.
    Printer.Reply(TEmulatorReply::Frame("^r1/1//5.00/\r"));
    state->ButtonRead->click();
    const QStringList lines = Lines(state->ResponseData);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 3),
        QStringList({ U("Funkcja: Rozpocznij transakcję"), U("Typ transakcji: Lojalnościowa"), "Opcje transakcji:" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // A failed read leaves the answer empty.
    Printer.Reply(TEmulatorReply::Frame("^r1/", TCheck::Wrong));
    state->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    // Unlike the status view, which keeps its last result, this one drops the earlier answer when
    // a read fails.
    EXPECT_TRUE(state->ResponseData->toPlainText().isEmpty());
    for (const TEmulatorRequest& frame : AppTest::FrameRequests(Printer))
        EXPECT_TRUE(frame.HasValidCheck);
}

// The chosen function decides which button works. For the first view function 0 reads and 1 sends;
// for PC2 function 1 reads and the others send. When the host has disabled the view, neither
// works.
TEST_F(StatusSendsTest, ApplicationStateButtonsAndData)
{
    auto state = Make<TApplicationStateControlView>(82);
    auto pc2 = Make<TPC2ApplicationControlView>(81);
    struct TCase
    {
        // Borrowed from the owners above, which must stay alive until the loop ends.
        TApplicationControlView* View;
        int Function;
        bool Enabled;
        bool Read;
        bool Send;
    };
    const TCase cases[] = {
        { state.get(), 0, true, true, false },
        { state.get(), 1, true, false, true },
        { state.get(), 1, false, false, false },
        { pc2.get(), 0, true, false, true },
        { pc2.get(), 1, true, true, false },
        { pc2.get(), 2, true, false, true },
        { pc2.get(), 3, true, false, true },
        { pc2.get(), 1, false, false, false },
    };
    for (const TCase& c : cases) {
        // Set before the function is chosen, so the disabled rows prove that changing the function
        // does not enable a button by itself.
        c.View->SetActionsEnabled(c.Enabled);
        Choose(c.View->FunctionType, c.Function);
        EXPECT_EQ(c.View->ButtonRead->isEnabled(), c.Read) << c.View->ClassName().toStdString() << c.Function;
        EXPECT_EQ(c.View->ButtonSend->isEnabled(), c.Send) << c.View->ClassName().toStdString() << c.Function;
    }
    // Enabled again, the buttons follow the function chosen meanwhile.
    pc2->SetActionsEnabled(true);
    EXPECT_TRUE(pc2->ButtonRead->isEnabled());
    EXPECT_FALSE(pc2->ButtonSend->isEnabled());

    // At most 128 characters, a line break counting as CR LF.
    state->TransactionData->setPlainText(QString(100, 'a') + "\n" + QString(40, 'b'));
    // 100 characters, 2 for the line break and 26 more make 128, so the last 14 of the 40 are cut.
    EXPECT_EQ(state->DataText(), QString(100, 'a') + "\r\n" + QString(26, 'b'));
    state->TransactionData->moveCursor(QTextCursor::End);
    // Typing is limited like a paste: at 128 characters one more is dropped.
    state->TransactionData->insertPlainText("c");
    EXPECT_EQ(state->DataText().size(), 128);
    EXPECT_FALSE(state->DataText().contains('c'));

    // Combos and amount are kept, the data only in snapshots.
    Choose(state->FunctionType, 1);
    state->State->setCurrentIndex(8);
    state->TransactionAmount->setText("7");
    state->SaveState();
    // The old view goes first, so the new one can show only what was stored.
    state.reset();
    auto again = Make<TApplicationStateControlView>(82);
    EXPECT_EQ(again->FunctionType->currentIndex(), 1);
    EXPECT_EQ(again->State->currentIndex(), 8);
    EXPECT_EQ(again->TransactionAmount->text(), QStringLiteral("7"));
    EXPECT_TRUE(again->TransactionData->toPlainText().isEmpty());
}

// Creates the views by number alone and checks the names that other code depends on. Numbers 12
// and 13 give different class names although both are used as TCashMovementView above.
TEST_F(StatusSendsTest, EveryViewOfTheAreaIsMade)
{
    const struct
    {
        int id;
        const char* className;
        const char* title;
    } views[] = {
        { 12, "TCashContributionView", "Wpłata do kasy" },
        { 13, "TCashDisbursementView", "Wypłata z kasy" },
        { 14, "TCashStatusView", "Stan kasy" },
        { 15, "TErrorListView", "Wykaz błędów" },
        { 22, "TErrorHandlingView", "Obsługa błędów" },
        { 27, "TOpenDrawerView", "Szuflada" },
        { 33, "TCashierLoginView", "Zalogowanie kasjera" },
        { 34, "TCashierLogoutView", "Wylogowanie kasjera" },
        { 41, "TReadVersionView", "Typ i wersja" },
        { 44, "TStatusView", "Status" },
        { 81, "TPC2ApplicationControlView", "Sterowanie aplikacją PC2 z PC i odbiór statusu" },
        { 82, "TApplicationStateControlView", "Sterowanie statusem aplikacji" },
        { 86, "TPrintoutTransmissionView", "Transmisja danych wydruku" },
        { 122, "TExtendedStatusView", "Rozszerzony status" },
        { 204, "TNetworkInterfaceStateView", "Odczyt informacji o interfejsie sieciowym" },
    };
    for (const auto& v : views) {
        // Asks for the base type, so the number alone picks the concrete view.
        auto view = Make<TOperationView>(v.id);
        ASSERT_NE(view, nullptr) << v.id;
        EXPECT_EQ(view->ClassName(), QLatin1String(v.className));
        // Settings are stored under this section, so renaming a class would cut users off from
        // their saved inputs.
        EXPECT_EQ(view->StateSection(), QStringLiteral("Operacja.") + QLatin1String(v.className));
        // The label is found by its object name, so a view without a label called Title would give
        // a null pointer here.
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Title"))->text(), U(v.title));
    }
}

} // namespace
