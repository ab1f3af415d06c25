/*
 * Drives the settings dialog as a user would and compares what it shows with what ends up stored.
 * Most tests write keys, load a dialog from them, edit it, press OK and read the keys back after
 * calling SaveSettings themselves. Others go through ShowSettings or the window hook, where an
 * answerer works the dialog while the call blocks. Configuration, language and hooks are global,
 * so whatever a test changes there must be put back.
 */
#include "Settings.Form.h"

#include "App.Session.h"
#include "App.WindowHooks.h"
#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "Communication.Config.Utils.h"
#include "Configuration.h"
#include "Configuration.LockPassword.h"
#include "Device.Session.h"
#include "Frame.CommunicationConfig.h"
#include "Frame.IPAddress.h"
#include "ModalAnswerer.h"
#include "Screenshot.h"
#include "Styles.SystemMenu.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.RadioGroup.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Communication::Config::Utils;
using namespace Qt::Literals::StringLiterals;

namespace {

// The fixed arguments equal those of the session's default string, which one test checks with an
// empty port and 115200. Tests compare whole strings, so all arguments count.
QString Serial(const QString& port, int speed)
{
    return MakeSerialConfigString(
        port, 8, speed, "N", 1, "N", 1000, 1000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia");
}

QString Tcp(const QString& host, int port, int connect, int timeout, int detect)
{
    return MakeTCPIPConfigString(
        "TCP/IP", host, port, connect, timeout, detect, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", false);
}

class SettingsFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override
    {
        // The language is process-wide. Without the switch back, later checks of Polish titles
        // would fail.
        if (Translation::GetLanguage() != Translation::LanguagePolish)
            Translation::UI::SetLanguage(Translation::LanguagePolish);
        ResetSettings();
    }

    static void ResetSettings()
    {
        // The configuration object goes before the file: if freeing it writes pending changes, the
        // file they land in is removed right after. References from earlier Config() calls are
        // invalid from here on.
        Configuration::FreeConfig();
        QFile::remove(Configuration::SettingsFileName());
    }

    static TConfiguration& Config() { return Configuration::Config(); }
    static QString Read(const char* section, const QString& key)
    {
        // The fallback marks a missing key. A key stored empty reads as an empty string instead,
        // and tests rely on that difference.
        return Config().ReadString(QString::fromUtf8(section), key, u"<none>"_s);
    }

    // Presses OK on a loaded dialog; true when it closed.
    static bool PressOK(TSettingsForm& form)
    {
        // Shown first, so that being hidden afterwards means the click closed it. Nothing is saved
        // here; the caller runs SaveSettings after a true result.
        form.show();
        form.OKButton->click();
        return !form.isVisible() && form.result() == UI::Modal::mrOk;
    }

    // A dialog made, loaded and translated the way ShowSettings does it.
    static std::unique_ptr<TSettingsForm> LoadedForm()
    {
        auto form = std::make_unique<TSettingsForm>();
        form->LoadSettings();
        Translation::UI::TranslateComponent(form.get());
        return form;
    }
};

} // namespace

TEST_F(SettingsFormTest, AnEmptySettingsFileShowsTheDefaults)
{
    const auto form = LoadedForm();
    EXPECT_EQ(form->windowTitle(), "Ustawienia");
    EXPECT_EQ(form->PageControl->currentWidget(), form->CommunicationTab);
    EXPECT_EQ(form->FChannelPages->currentWidget(), form->FPCTab);
    EXPECT_EQ(form->FCommFrame->objectName(), "CommConfigFramePC");
    EXPECT_EQ(form->FCommFrame2->Channel(), "PC2");
    // The fallback string of an empty "PC" has no port name: a network
    // client to the readers' default address, like the empty "PC2".
    EXPECT_EQ(App::Session::DefaultConnectionString(), Serial("", 115200));
    EXPECT_EQ(form->FCommFrame->ConfigString(), Tcp("127.0.0.1", 5000, 1000, 1000, 500));
    EXPECT_EQ(form->FCommFrame2->ConfigString(), Tcp("127.0.0.1", 5000, 1000, 1000, 500));
    EXPECT_EQ(form->ProbeCombo->currentText(), "DLE");
    EXPECT_EQ(form->StatusTimeoutEdit->text(), "60000");
    EXPECT_EQ(form->ErrorHandlingGroup->ItemIndex(), 0);
    EXPECT_EQ(form->ErrorHandlingGroup->Count(), 5);
    EXPECT_TRUE(form->IgnoredParamEdit->text().isEmpty());
    EXPECT_TRUE(form->CashNameEdit->text().isEmpty());
    EXPECT_TRUE(form->CashierNameEdit->text().isEmpty());
    EXPECT_EQ(form->IconStyleGroup->ItemIndex(), 0);
    EXPECT_EQ(form->IconSizeGroup->ItemIndex(), 0);
    EXPECT_EQ(form->LanguageCombo->currentIndex(), 0);
    EXPECT_EQ(form->StyleCombo->currentText(), Styles::SystemMenu::ActiveStyleName());
    EXPECT_TRUE(form->AutoCheckUpdatesCheck->isChecked());
    // There is no update channel: the tab stays hidden.
    EXPECT_FALSE(form->PageControl->isTabVisible(form->PageControl->indexOf(form->UpdatesTab)));
}

// Stored values are chosen away from the defaults, such as 1234 instead of 60000, so a field that
// ignored its key would show.
TEST_F(SettingsFormTest, LoadsAndSavesEveryKey)
{
    const QString pc = Serial("ttyUSB0", 9600);
    const QString pc2 = Tcp("10.1.1.2", 6002, 800, 900, 400);
    TConfiguration& config = Config();
    config.WriteString("Komunikacja", "PC", pc);
    config.WriteString("Komunikacja", "PC2", pc2);
    config.WriteString("Komunikacja", "TestDostepnosci", "1");
    config.WriteString("Komunikacja", "CzasOczekiwaniaStatusu", "1234");
    config.WriteString("Komunikacja", "TrybObslugiBledow", "3");
    config.WriteString("Komunikacja", "IgnorowanyParametr", "0;");
    config.WriteString("Komunikacja", "OpcjonalnaNazwaKasy", "Kasa 1");
    config.WriteString("Komunikacja", "OpcjonalnaNazwaKasjera", "Łucja");
    config.WriteString("Wyglad", "IkonyUproszczone", "1");
    config.WriteString("Wyglad", "IkonyMale", "1");
    config.WriteString("Aktualizacje", "SprawdzajAutomatycznie", "0");
    config.WriteString("Logowanie.PC", "Wlaczone", "0");
    config.WriteString("Logowanie.PC2", "MaksDlugoscPakietu", "64");

    const auto form = LoadedForm();
    // The ports a machine offers vary, so the list is replaced with two known names. Clearing it
    // drops the loaded choice, hence the string is set again; index 0 later stands for ttyS0.
    form->FCommFrame->PortCombo->clear();
    form->FCommFrame->PortCombo->addItems({ "ttyS0", "ttyUSB0" });
    form->FCommFrame->SetConfigString(pc);
    EXPECT_EQ(form->FCommFrame->ConfigString(), pc);
    EXPECT_EQ(form->FCommFrame2->ConfigString(), pc2);
    // Logging has one section per channel: the off switch was stored for PC and the length 64 for
    // PC2, so each frame must have read its own.
    EXPECT_FALSE(form->FCommFrame->LogEnabledCheck->isChecked());
    EXPECT_EQ(form->FCommFrame2->MaxLenEdit->text(), "64");
    EXPECT_EQ(form->ProbeCombo->currentIndex(), 1);
    EXPECT_EQ(form->StatusTimeoutEdit->text(), "1234");
    EXPECT_EQ(form->ErrorHandlingGroup->ItemIndex(), 3);
    EXPECT_EQ(form->IgnoredParamEdit->text(), "0;");
    EXPECT_EQ(form->CashNameEdit->text(), "Kasa 1");
    EXPECT_EQ(form->CashierNameEdit->text(), "Łucja");
    EXPECT_EQ(form->IconStyleGroup->ItemIndex(), 1);
    EXPECT_EQ(form->IconSizeGroup->ItemIndex(), 1);
    EXPECT_FALSE(form->AutoCheckUpdatesCheck->isChecked());

    form->FCommFrame->PortCombo->setCurrentIndex(0);
    form->FCommFrame2->TCPPortEdit->setText("6003");
    form->FCommFrame2->LogFolderEdit->setText("/tmp/logi2");
    form->ProbeCombo->setCurrentIndex(0);
    // Blanks at the ends are trimmed on the way to the file: this becomes 1500, the parameter
    // below loses its spaces, and the cashier name of two spaces becomes empty.
    form->StatusTimeoutEdit->setText(" 1500 ");
    form->ErrorHandlingGroup->SetItemIndex(4);
    form->IgnoredParamEdit->setText("  1; ");
    form->CashNameEdit->setText(" K2 ");
    form->CashierNameEdit->setText("  ");
    form->IconStyleGroup->SetItemIndex(0);
    form->IconSizeGroup->SetItemIndex(0);
    form->AutoCheckUpdatesCheck->setChecked(true);
    ASSERT_TRUE(PressOK(*form));
    form->SaveSettings();

    EXPECT_EQ(Read("Komunikacja", "PC"), Serial("ttyS0", 9600));
    EXPECT_EQ(Read("Komunikacja", "PC2"), Tcp("10.1.1.2", 6003, 800, 900, 400));
    // Besides the active string, a channel remembers its last one per connection type, here serial
    // for PC and network for PC2.
    EXPECT_EQ(Read("Komunikacja", "PC.PamiecRS232"), Serial("ttyS0", 9600));
    EXPECT_EQ(Read("Komunikacja", "PC2.PamiecTCPIP"), Tcp("10.1.1.2", 6003, 800, 900, 400));
    EXPECT_EQ(Read("Komunikacja", "TestDostepnosci"), "0");
    EXPECT_EQ(Read("Komunikacja", "CzasOczekiwaniaStatusu"), "1500");
    EXPECT_EQ(Read("Komunikacja", "TrybObslugiBledow"), "4");
    EXPECT_EQ(Read("Komunikacja", "IgnorowanyParametr"), "1;");
    EXPECT_EQ(Read("Komunikacja", "OpcjonalnaNazwaKasy"), "K2");
    EXPECT_EQ(Read("Komunikacja", "OpcjonalnaNazwaKasjera"), "");
    EXPECT_EQ(Read("Wyglad", "IkonyUproszczone"), "0");
    EXPECT_EQ(Read("Wyglad", "IkonyMale"), "0");
    EXPECT_EQ(Read("Wyglad", "Styl"), Styles::SystemMenu::ActiveStyleName());
    EXPECT_EQ(Read("Aktualizacje", "SprawdzajAutomatycznie"), "1");
    EXPECT_EQ(Read("Logowanie.PC", "Wlaczone"), "0");
    EXPECT_EQ(Read("Logowanie.PC2", "Folder"), "/tmp/logi2");
    EXPECT_EQ(Read("Logowanie.PC2", "MaksDlugoscPakietu"), "64");
    // An unchanged language leaves no key behind, while the style is written even when it stays
    // the same.
    EXPECT_EQ(Read("Program", "Jezyk"), "<none>");
}

// The two lists treat bad numbers differently. The mode is clamped to its five items, so 9 gives 4
// and -2 gives 0, and text counts as 0. For the probe, 5 does not go to the last item but falls
// back to 0, as does -1.
TEST_F(SettingsFormTest, StoredValuesOutsideTheListsSelectTheNearestItem)
{
    struct TCase
    {
        const char* Mode;
        int ModeItem;
        const char* Probe;
        int ProbeItem;
    } cases[] = {
        { "9", 4, "5", 0 },
        { "-2", 0, "-1", 0 },
        { "abc", 0, "1", 1 },
    };
    for (const TCase& c : cases) {
        Config().WriteString("Komunikacja", "TrybObslugiBledow", c.Mode);
        Config().WriteString("Komunikacja", "TestDostepnosci", c.Probe);
        const auto form = LoadedForm();
        EXPECT_EQ(form->ErrorHandlingGroup->ItemIndex(), c.ModeItem) << c.Mode;
        EXPECT_EQ(form->ProbeCombo->currentIndex(), c.ProbeItem) << c.Probe;
    }
}

// Zero, a negative number, text and an empty field are refused the same way: one warning, the
// right tab in front, the focus in the field.
TEST_F(SettingsFormTest, AStatusTimeoutThatIsNoPositiveNumberKeepsTheDialogOpen)
{
    for (const char* bad : { "0", "-5", "abc", "" }) {
        const auto form = LoadedForm();
        form->StatusTimeoutEdit->setText(QString::fromUtf8(bad));
        // Has to be in place before OK is clicked, since the warning is modal and the click does
        // not return until something answers it.
        TModalAnswerer answerer;
        answerer.Then([](QDialog&) { return int(UI::Modal::mrOk); });
        EXPECT_FALSE(PressOK(*form)) << bad;
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->PageControl->currentWidget(), form->ProtocolsErrorsTab) << bad;
        EXPECT_EQ(answerer.Titles, QStringList({ "Ostrzeżenie" }));
        // The dialog's focusWidget names the child that would have the focus, so this holds even
        // when the window is not active.
        EXPECT_EQ(form->focusWidget(), form->StatusTimeoutEdit);
    }
}

// With only PC2 broken its tab opens; with both broken PC wins, so the error of the first channel
// is the one reported.
TEST_F(SettingsFormTest, AnInvalidChannelOpensItsTabAndNamesIt)
{
    struct TCase
    {
        bool BreakPC;
        bool BreakPC2;
        const char* Tab;
    } cases[] = {
        { false, true, "PC2" },
        { true, true, "PC" },
    };
    for (const TCase& c : cases) {
        const auto form = LoadedForm();
        form->PageControl->setCurrentWidget(form->AppearanceTab);
        // 0 and 65536 are the nearest values outside the allowed 1..65535.
        if (c.BreakPC)
            form->FCommFrame->TCPPortEdit->setText("0");
        if (c.BreakPC2)
            form->FCommFrame2->TCPPortEdit->setText("65536");
        TModalAnswerer answerer;
        answerer.Then([](QDialog&) { return int(UI::Modal::mrOk); });
        std::vector<QString> messages;
        const auto previous = Common::Dialogs::DialogTranslateHook;
        // The hook returns each text unchanged, so the test records it without altering the box.
        // It refers to the local list, so the earlier hook must be back before this round ends.
        Common::Dialogs::DialogTranslateHook = [&](const QString& text) {
            messages.push_back(text);
            return text;
        };
        EXPECT_FALSE(PressOK(*form));
        Common::Dialogs::DialogTranslateHook = previous;
        EXPECT_EQ(form->PageControl->currentWidget(), form->CommunicationTab);
        EXPECT_EQ(form->FChannelPages->tabText(form->FChannelPages->currentIndex()), c.Tab);
        const QString expected = u"Kanał %1 — Port musi być liczbą z zakresu 1..65535."_s.arg(c.Tab);
        // Other dialog texts may pass through the hook too, so the message is searched for rather
        // than expected at a position.
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected.toStdString();
    }
}

TEST_F(SettingsFormTest, AnEmptySecondChannelStaysUnconfiguredUnlessItWasChanged)
{
    Config().WriteString("Komunikacja", "PC", Tcp("10.0.0.9", 6001, 2000, 2000, 500));
    {
        const auto form = LoadedForm();
        ASSERT_TRUE(PressOK(*form));
        form->SaveSettings();
    }
    // Stored, but empty, while the memory key below was not written at all.
    EXPECT_EQ(Read("Komunikacja", "PC2"), "");
    EXPECT_EQ(Read("Komunikacja", "PC2.PamiecTCPIP"), "<none>");
    App::Session::ApplySessionOptions();
    EXPECT_TRUE(App::Session::Session().PC2ConfigString().isEmpty());

    {
        const auto form = LoadedForm();
        // Octets count from 0, so this is the last one. Selecting its 1 first makes the typed 5
        // replace it instead of joining it, giving 127.0.0.5.
        form->FCommFrame2->FHost->Octet(3)->selectAll();
        QTest::keyClicks(form->FCommFrame2->FHost->Octet(3), "5");
        ASSERT_TRUE(PressOK(*form));
        form->SaveSettings();
    }
    EXPECT_EQ(Read("Komunikacja", "PC2"), Tcp("127.0.0.5", 5000, 1000, 1000, 500));
}

TEST_F(SettingsFormTest, CancelWritesNothingAfterTheCopyButtons)
{
    Config().WriteString("Komunikacja", "PC", Tcp("10.0.0.9", 6001, 2000, 2000, 500));
    const QString before = Config().Ini().Text();
    TModalAnswerer answerer;
    // Runs inside ShowSettings, which blocks until the dialog is finished. The copy buttons change
    // the frames, then Cancel ends it, and result() passes the outcome on to the modal call.
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TSettingsForm&>(dialog);
        form.FCommFrame2->CopySettingsButton->click();
        EXPECT_EQ(form.FCommFrame2->ConfigString(), form.FCommFrame->ConfigString());
        form.FCommFrame->TCPPortEdit->setText("1");
        form.FCommFrame->CopySettingsButton->click();
        form.CancelButton->click();
        return form.result();
    });
    EXPECT_FALSE(Settings::Form::ShowSettings());
    EXPECT_EQ(Config().Ini().Text(), before);
}

TEST_F(SettingsFormTest, TheMainWindowsHookOpensTheDialogAndOKSaves)
{
    Settings::Form::InstallWindowHook();
    ASSERT_TRUE(App::WindowHooks::SettingsDialog);
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TSettingsForm&>(dialog);
        form.FCommFrame->SetConfigString(Tcp("10.2.3.4", 6001, 2000, 2000, 500));
        form.ErrorHandlingGroup->SetItemIndex(2);
        form.ProbeCombo->setCurrentIndex(1);
        form.StatusTimeoutEdit->setText("45000");
        form.CashNameEdit->setText("Kasa");
        form.show();
        form.OKButton->click();
        return form.result();
    });
    EXPECT_TRUE(App::WindowHooks::SettingsDialog(nullptr));
    // The hook is global; clearing it keeps later tests from inheriting the dialog.
    App::WindowHooks::SettingsDialog = nullptr;

    // On disk at once: a crash now loses nothing the user confirmed.
    const TIniFile onDisk(Configuration::SettingsFileName());
    // A separate reader goes to the file itself, past the configuration object, which could return
    // the values even if they had not been written out.
    EXPECT_EQ(onDisk.ReadString("Komunikacja", "PC", "<none>"), Tcp("10.2.3.4", 6001, 2000, 2000, 500));
    EXPECT_EQ(onDisk.ReadString("Komunikacja", "OpcjonalnaNazwaKasy", "<none>"), "Kasa");

    // What the main window does after OK hands the choices to the session.
    App::Session::ApplySessionOptions();
    TDeviceSession& session = App::Session::Session();
    // Ties list positions to session values: item 2 of the error modes and item 1 of the probes.
    // Reordering either list breaks this check.
    EXPECT_EQ(session.ErrorHandlingMode(), ehmDisplayAndAutoSend);
    EXPECT_EQ(session.AvailabilityProbe(), apDLE2);
    EXPECT_EQ(session.StatusWaitTimeout(), 45000);
    EXPECT_EQ(session.OptionalCashName(), "Kasa");
    EXPECT_EQ(App::Session::ReadChannelConfig("PC"), Tcp("10.2.3.4", 6001, 2000, 2000, 500));
}

TEST_F(SettingsFormTest, StyleInUseInAnotherCaseIsWrittenWithoutSwitching)
{
    const QString active = Styles::SystemMenu::ActiveStyleName();
    QStyle* styleBefore = QApplication::style();
    const auto form = LoadedForm();
    ASSERT_GE(form->StyleCombo->currentIndex(), 0);
    // Only the text changes, not the choice, so the saved name differs from the active one in case
    // alone. A comparison that minded case would set the style again.
    form->StyleCombo->setItemText(form->StyleCombo->currentIndex(), active.toUpper());
    ASSERT_TRUE(PressOK(*form));
    form->SaveSettings();
    // Compares objects, not names: setting a style by name installs a new object even when the
    // name is the same.
    EXPECT_EQ(QApplication::style(), styleBefore);
    EXPECT_EQ(Read("Wyglad", "Styl"), active.toUpper());
}

TEST_F(SettingsFormTest, ChoosingEnglishSwitchesTheLanguage)
{
    const auto form = LoadedForm();
    form->LanguageCombo->setCurrentIndex(1);
    ASSERT_TRUE(PressOK(*form));
    form->SaveSettings();
    EXPECT_EQ(Translation::GetLanguage(), Translation::LanguageEnglish);
    EXPECT_EQ(Read("Program", "Jezyk"), "1");
    // The dialog's own texts have their English groups.
    const auto english = LoadedForm();
    // Texts are translated when a dialog is loaded, so the switch is checked on a second one; the
    // first was loaded in Polish.
    EXPECT_EQ(english->windowTitle(), "Settings");
    EXPECT_EQ(english->PageControl->tabText(1), "Protocols and errors");
    EXPECT_EQ(english->FCommFrame->ConnectionTypeCombo->itemText(0), "Serial port");
}

TEST_F(SettingsFormTest, ASettingsFileThatCannotBeWrittenIsSaidAfterOKAndOnlyOnce)
{
    QStringList messages;
    const Configuration::TSaveFailureReport previous = Configuration::SaveFailureReport;
    // Collects the report instead of showing it. The lambda refers to a local list, so the earlier
    // reporter has to be back before the test ends.
    Configuration::SaveFailureReport = [&](const QString& message) { messages << message; };
    Config().WriteString("Komunikacja", "OpcjonalnaNazwaKasy", "Stara");
    ASSERT_TRUE(Config().Flush());
    const QString fileName = Configuration::SettingsFileName();
    const QByteArray before = [&] {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A plain file in the folder's place stops a save whoever runs the
    // program, root too.
    const QString folder = QFileInfo(fileName).absolutePath();
    const QString away = folder + u".away"_s;
    // Clears what an interrupted run may have left, since an old folder of that name could block
    // the rename.
    QDir(away).removeRecursively();
    ASSERT_TRUE(QDir().rename(folder, away));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TSettingsForm&>(dialog);
        form.CashNameEdit->setText("Nowa");
        form.show();
        form.OKButton->click();
        return form.result();
    });
    // Still true, because OK was accepted; the failed save is reported separately.
    EXPECT_TRUE(Settings::Form::ShowSettings());
    ASSERT_EQ(messages.size(), 1) << "said when OK saves";
    EXPECT_TRUE(messages.at(0).contains(fileName)) << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(0).contains(u"Zmiany ustawień nie zostały zapisane."_s));
    // Freeing the object while its changes have not reached the disk is another chance to report.
    // It has to stay silent, as the user has been told.
    Configuration::FreeConfig();
    EXPECT_EQ(messages.size(), 1) << "not once more at the end";

    // The blocker holds the folder's name, so it goes before the folder can move back.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
    Configuration::SaveFailureReport = previous;
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the file that holds Stara: the failed save left the old one alone.
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SettingsFormTest, ScreenshotsOfTheTabs)
{
    const auto form = LoadedForm();
    form->show();
    struct TShot
    {
        const char* Name;
        QWidget* Page;
        // Null for pages without channel tabs; the inner tab is then left as it is.
        QWidget* Channel;
        QWidget* Shown;
    } shots[] = {
        { "Settings.Komunikacja.PC", form->CommunicationTab, form->FPCTab, form->FCommFrame },
        { "Settings.Komunikacja.PC2", form->CommunicationTab, form->FPC2Tab, form->FCommFrame2 },
        { "Settings.ProtokolyIBledy", form->ProtocolsErrorsTab, nullptr, form->ErrorHandlingGroup },
        { "Settings.Wyglad", form->AppearanceTab, nullptr, form->StyleCombo },
    };
    for (const TShot& shot : shots) {
        SCOPED_TRACE(shot.Name);
        form->PageControl->setCurrentWidget(shot.Page);
        if (shot.Channel)
            form->FChannelPages->setCurrentWidget(shot.Channel);
        AppTest::CheckScreenshot(
            *form, QString::fromUtf8(shot.Name), { form->PageControl, shot.Shown, form->OKButton, form->CancelButton });
    }
}

TEST_F(SettingsFormTest, TheLockPasswordIsMaskedAndKeptApartFromTheSettings)
{
    // The password has its own file, which the fixture's reset does not touch, so an earlier value
    // is removed here.
    QFile::remove(Configuration::LockPassword::UserFileName());
    {
        const auto form = LoadedForm();
        EXPECT_EQ(form->LockPasswordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(form->LockPasswordEdit->text(), Configuration::LockPassword::ShippedValue());
        form->LockPasswordEdit->setText(u"Moje hasło"_s);
        ASSERT_TRUE(PressOK(*form));
        form->SaveSettings();
    }
    // Forces pending settings out, so the search below reads what was really saved.
    Config().Flush();
    QFile settings(Configuration::SettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Only the plain ASCII word is searched for, because the bytes of the ł in the other depend on
    // the file's encoding.
    EXPECT_FALSE(settings.readAll().contains("Moje"));
    // Qt adds the current user's own rights to the file's mode bits.
    EXPECT_EQ(QFile::permissions(Configuration::LockPassword::UserFileName())
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(LoadedForm()->LockPasswordEdit->text(), u"Moje hasło"_s);
    // Setting the shipped value again removes the user file instead of storing a copy, which also
    // cleans up after this test.
    Configuration::LockPassword::SetValue(Configuration::LockPassword::ShippedValue());
    EXPECT_FALSE(QFile::exists(Configuration::LockPassword::UserFileName()));
}
