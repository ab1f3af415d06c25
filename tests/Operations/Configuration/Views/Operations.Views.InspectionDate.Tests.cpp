/*
 * Drives the inspection date view against an emulated printer: the tests fill its fields, click
 * its buttons and compare the bytes the printer received with the expected commands. The chosen
 * radio button, days, date or lock, decides which fields are enabled, what is sent and how an
 * answer is read. A reply has to be queued before the read button is clicked, and a box's answer
 * before the click that opens the box. The window language and the lock password setting outlast a
 * view, so the tests that change them set them back.
 */
#include "Operations.Views.InspectionDate.h"

#include "Common.Dialogs.MessageBox.h"
#include "Configuration.LockPassword.h"
#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "TestValues.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace ConfigurationTest;

namespace {

using InspectionDateViewTest = ConfigurationViewTest;

// "yy/mm/dd/" of the date days from today.
QByteArray DaysAhead(int days)
{
    // The slash after the day belongs to the format, so a phone number or line end can follow
    // directly in an answer.
    return QDate::currentDate().addDays(days).toString(QStringLiteral("yy/MM/dd/")).toLatin1();
}

TEST_F(InspectionDateViewTest, EachVariantSendsItsCommand)
{
    auto* view = Make<TInspectionDateView>(67);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Days->isEnabled());
    EXPECT_FALSE(view->FDate->isEnabled());
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("plumb80716"));
    EXPECT_EQ(view->LockPassword->echoMode(), QLineEdit::Password);

    // The phone starts with its prompt text, with which nothing would be sent; an empty phone is
    // accepted.
    view->DaysPhoneNumber->clear();
    view->ButtonSend->click();
    view->DateRadioButton->click();
    EXPECT_FALSE(view->Days->isEnabled());
    EXPECT_TRUE(view->FDate->isEnabled());
    view->FDate->SetDateTime(Date(2024, 5, 7));
    view->DatePhoneNumber->setText(QStringLiteral("123"));
    view->ButtonSend->click();
    // A cleared selector still sends a date, 99/12/29, and the phone 123 stays from the click
    // before.
    view->FDate->Clear();
    view->ButtonSend->click();
    view->LockRadioButton->click();
    view->FLockDate->SetDateTime(Date(2031, 12, 1));
    view->LockPhoneNumber->setText(QStringLiteral("600"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0$o23/", "1^t24/05/07/123\r", "1^t99/12/29/123\r", "2^t31/12/01/plumb80716\r600\r" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InspectionDateViewTest, ThePlaceholderPhoneSendsNothing)
{
    auto* view = Make<TInspectionDateView>(67);
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        // The box opens while click() runs, so message is filled by the time it returns.
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Wpisz numer swojego telefonu."));
    EXPECT_TRUE(Sent().isEmpty());
}

// The phones' prompt is in the window's language: made so, switched while
// it shows, and loaded so from a state kept in the other language; a typed
// number stays as typed, and the prompt in either language sends nothing.
TEST_F(InspectionDateViewTest, ThePhonePromptFollowsTheLanguage)
{
    // The language is shared by the whole program; the guard restores it on whichever path the
    // test ends.
    const auto polishAgain = qScopeGuard([] { Translation::UI::SetLanguage(Translation::LanguagePolish); });
    const QString polish = U("Wpisz swój numer");
    const QString english = QStringLiteral("Enter your number");
    auto* view = Make<TInspectionDateView>(67);
    // A number in one phone tells replaced prompts from typed text: the switch may change the
    // other two only.
    view->DatePhoneNumber->setText(QStringLiteral("123"));
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->DaysPhoneNumber->text(), english);
    EXPECT_EQ(view->LockPhoneNumber->text(), english);
    EXPECT_EQ(view->DatePhoneNumber->text(), QStringLiteral("123"));
    EXPECT_EQ(Make<TInspectionDateView>(67)->DaysPhoneNumber->text(), english);
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(Sent().isEmpty());

    // Saved while the prompts are English and loaded after the switch, so the load itself has to
    // turn a stored English prompt into the Polish one.
    view->SaveState();
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(view->DaysPhoneNumber->text(), polish);
    auto* loaded = Make<TInspectionDateView>(67);
    EXPECT_EQ(loaded->DaysPhoneNumber->text(), polish);
    EXPECT_EQ(loaded->LockPhoneNumber->text(), polish);
    EXPECT_EQ(loaded->DatePhoneNumber->text(), QStringLiteral("123"));
}

TEST_F(InspectionDateViewTest, ReadingFillsTheChosenVariant)
{
    auto* view = Make<TInspectionDateView>(67);
    // The days variant turns the date into a distance from today: a date three days ahead reads as
    // 3, one ten days back as -10.
    Printer.Reply(TEmulatorReply::Frame("11^t" + DaysAhead(3) + "600100200\r"));
    view->ButtonRead->click();
    EXPECT_EQ(view->Days->text(), QStringLiteral("3"));
    EXPECT_EQ(view->DaysPhoneNumber->text(), QStringLiteral("600100200"));
    Printer.Reply(TEmulatorReply::Frame("11^t" + DaysAhead(-10) + "\r"));
    view->ButtonRead->click();
    EXPECT_EQ(view->Days->text(), QStringLiteral("-10"));

    view->DateRadioButton->click();
    Printer.Reply(TEmulatorReply::Frame("11^t24/05/07/700\r"));
    view->ButtonRead->click();
    EXPECT_EQ(view->FDate->DateTime(), Date(2024, 5, 7));
    EXPECT_EQ(view->DatePhoneNumber->text(), QStringLiteral("700"));

    view->LockRadioButton->click();
    Printer.Reply(TEmulatorReply::Frame("12^t30/01/02/inne\r800\r"));
    view->ButtonRead->click();
    EXPECT_EQ(view->FLockDate->DateTime(), Date(2030, 1, 2));
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("inne"));
    EXPECT_EQ(view->LockPhoneNumber->text(), QStringLiteral("800"));
    // Days and date share one query, 11^t; the lock has its own, 12^t.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "11^t", "11^t", "11^t", "12^t" }));
}

TEST_F(InspectionDateViewTest, AnAnswerWithoutADateIsShownAsReceived)
{
    auto* view = Make<TInspectionDateView>(67);
    view->DateRadioButton->click();
    // A known date, set beforehand, shows whether a rejected answer overwrote anything.
    view->FDate->SetDateTime(Date(2024, 5, 7));
    // A year that is no number, a 30 February and an error code: each lacks a usable date. In the
    // message a carriage return is written out as text.
    const struct
    {
        QByteArray Answer;
        const char* Shown;
    } cases[] = {
        { "11^tXX/05/07/700\r", "11^tXX/05/07/700<CR>" },
        { "11^t24/02/30/\r", "11^t24/02/30/<CR>" },
        { "#E5", "#E5" },
    };
    for (const auto& c : cases) {
        QString message;
        Printer.Reply(TEmulatorReply::Frame(c.Answer));
        {
            TModalAnswerer answerer;
            answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
            view->ButtonRead->click();
        }
        EXPECT_EQ(message,
            U("Nie udało się odczytać daty z odpowiedzi drukarki. Odpowiedź: ") + QString::fromLatin1(c.Shown));
        EXPECT_EQ(view->FDate->DateTime(), Date(2024, 5, 7));
        // The phone 700 in the first answer is readable, yet it isn't taken: without a date the
        // answer is dropped whole.
        EXPECT_EQ(view->DatePhoneNumber->text(), U("Wpisz swój numer"));
    }

    // The lock answer's password stays hidden even then.
    view->LockRadioButton->click();
    QString message;
    // Month 13 makes the date unusable; the message masks the password field alone and shows the
    // phone after it.
    Printer.Reply(TEmulatorReply::Frame("12^t30/13/02/tajne\r800\r"));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonRead->click();
    }
    EXPECT_FALSE(message.contains(QStringLiteral("tajne")));
    EXPECT_TRUE(message.contains(QStringLiteral("12^t30/13/02/***<CR>800<CR>")));
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("plumb80716"));
}

TEST_F(InspectionDateViewTest, TheLockPasswordShowsNowhere)
{
    // Set before the view is made, because the view takes its password from this setting when it
    // starts.
    Configuration::LockPassword::SetValue(QStringLiteral("TajneHaslo1"));
    auto* view = Make<TInspectionDateView>(67);
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("TajneHaslo1"));
    view->LockRadioButton->click();
    view->LockPhoneNumber->setText(QStringLiteral("600"));
    Session.BeginCapture(false);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // The printer gets the real password, while the session's own record of the same command must
    // not contain it. No lock date was chosen, so today's goes out.
    EXPECT_EQ(Sent().last(),
        QByteArray("2^t") + QDate::currentDate().toString(QStringLiteral("yy/MM/dd/")).toLatin1()
            + "TajneHaslo1\r600\r");
    EXPECT_FALSE(Session.LastSentSequence().contains("TajneHaslo1"));

    Printer.Reply(TEmulatorReply::Frame("12^t30/01/02/Odczytane9\r800\r"));
    view->ButtonRead->click();
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("Odczytane9"));
    EXPECT_FALSE(Session.LastReceivedSequence().contains("Odczytane9"));
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 2);
    for (const TDeviceCommand& command : captured)
        EXPECT_FALSE(command.Data.contains("TajneHaslo1")) << command.Data.constData();
    // The captured bytes lack the password, so a replay could not repeat the command; HasSecret
    // marks it and ReplayCommand throws.
    EXPECT_TRUE(captured.first().HasSecret);
    EXPECT_THROW(Session.ReplayCommand(captured.first()), ESecretCommandReplay);

    // An answer that fails its check names the packet, the password masked.
    Printer.Reply(TEmulatorReply::Frame("12^t30/01/02/Zepsute77\r800\r", TCheck::Wrong));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors.first().contains(QStringLiteral("Zepsute77"))) << Errors.first().toStdString();
    EXPECT_TRUE(Errors.first().contains(QStringLiteral("***"))) << Errors.first().toStdString();
    EXPECT_EQ(view->LockPassword->text(), QStringLiteral("Odczytane9"));

    // Proves that the lock command was logged at all; the loop below would also pass on an empty
    // log.
    EXPECT_TRUE(
        std::any_of(LogLines.begin(), LogLines.end(), [](const QString& line) { return line.contains("2^t"); }));
    for (const QString& line : LogLines) {
        EXPECT_FALSE(line.contains(QStringLiteral("TajneHaslo1"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Odczytane9"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Zepsute77"))) << line.toStdString();
    }

    // Neither the settings file nor a snapshot keeps it; a new view starts
    // with the setting again.
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_FALSE(snapshot.join(QLatin1Char('\n')).contains(QStringLiteral("Odczytane9")));
    view->SaveState();
    // Flushed so that the file read next holds the state just saved.
    Configuration::Config().Flush();
    QFile settings(Configuration::SettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    EXPECT_FALSE(stored.contains("Odczytane9"));
    EXPECT_FALSE(stored.contains("TajneHaslo1"));
    // The stored variant shows that the save reached the file, which gives the two absences above
    // their meaning.
    EXPECT_TRUE(stored.contains("Wariant=2"));
    // Made without the fixture's Make, so LoadState is called by hand.
    TInspectionDateView reopened;
    reopened.LoadState();
    EXPECT_EQ(reopened.LockPassword->text(), QStringLiteral("TajneHaslo1"));
    EXPECT_TRUE(reopened.LockRadioButton->isChecked());
    EXPECT_TRUE(reopened.LockPassword->isEnabled());
    EXPECT_FALSE(reopened.Days->isEnabled());
    Configuration::LockPassword::SetValue(Configuration::LockPassword::ShippedValue());
}

} // namespace
