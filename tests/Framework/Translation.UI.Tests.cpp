/*
 * Checks how a language switch reaches widgets that already exist, at three levels. The form tests
 * load a small Polish-English dictionary, set the language and translate one sample form directly,
 * looking at which texts change and which stay. Two smaller tests cover the order and lifetime of
 * listeners and the repeated layout of frames. The last group goes through the full switch and the
 * start-up path, which also involve the stored setting, the message box captions and Qt's own
 * texts. Language, dictionary, captions and settings are global state, so the fixtures reset them
 * before and after each test.
 */
#include "Translation.UI.h"

#include "Common.Dialogs.h"
#include "Configuration.h"
#include "Protocol.Translation.h"
#include "Translation.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Translation::UI;
using UI::Language::AddLanguageListener;
using UI::Language::ComponentTranslateHook;
using UI::Language::NotifyLanguageListeners;
using UI::Language::RemoveLanguageListener;
using UI::Language::TLanguageListenerId;

namespace {

// Builds dictionary source in the form ParseDictionaryLines reads, three lines to a pair. For
// example, { "Tak", "Yes" } gives PLK: "Tak", then ENU: "Yes", then an empty line that closes the
// group.
QStringList Groups(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QStringList lines;
    for (const auto& [pl, en] : pairs)
        lines << QStringLiteral("PLK: \"%1\"").arg(QString::fromUtf8(pl))
              << QStringLiteral("ENU: \"%1\"").arg(QString::fromUtf8(en)) << QString();
    return lines;
}

// A form with one control of every kind the translation knows, designed with
// Polish texts.
struct TSampleForm
{
    // The form owns the controls through Qt's parent links, so the raw pointers below are valid
    // only as long as this one is.
    std::unique_ptr<QWidget> Form = std::make_unique<QWidget>();
    QLabel* Label;
    QPushButton* Button;
    QCheckBox* Check;
    QGroupBox* Group;
    QTabWidget* Tabs;
    QComboBox* Combo;
    QComboBox* EditableCombo;
    QListWidget* List;
    QLineEdit* Edit;
    QPlainTextEdit* Memo;
    QSpinBox* Spin;
    QTreeWidget* Tree;
    TStringGrid* Grid;
    QMenuBar* MenuBar;
    QMenu* Menu;
    QAction* Action;
    QAction* ActionWithHint;
    QToolButton* ActionButton;

    TSampleForm()
    {
        Form->setWindowTitle("Ustawienia");
        Form->setToolTip("Podpowiedź");
        // Adding a widget to this layout makes it a child of the form, which is how the controls
        // created without a parent get their owner.
        auto* layout = new QVBoxLayout(Form.get());
        layout->addWidget(Label = new QLabel("Port:"));
        layout->addWidget(Button = new QPushButton("&Zapisz"));
        layout->addWidget(Check = new QCheckBox("Czyść log"));
        layout->addWidget(Group = new QGroupBox("Połączenie"));
        layout->addWidget(Tabs = new QTabWidget);
        Tabs->addTab(new QWidget, "Ogólne");
        Tabs->setTabToolTip(0, "Podpowiedź");
        layout->addWidget(Combo = new QComboBox);
        Combo->addItems({ "Tak", "Nie", "Ogólne" });
        // The chosen item is the one whose English text, "General", belongs to two Polish words in
        // the dictionary.
        Combo->setCurrentIndex(2);
        layout->addWidget(EditableCombo = new QComboBox);
        EditableCombo->setEditable(true);
        EditableCombo->addItems({ "Tak", "Nie" });
        EditableCombo->setCurrentIndex(1);
        // The typed text differs from the chosen item: index 1 is "Nie", the edit field says
        // "Tak". Since "Tak" is also a dictionary word, a translation that touched the edit field
        // would show at once.
        EditableCombo->setEditText("Tak");
        layout->addWidget(List = new QListWidget);
        List->addItems({ "Nie", "Tak", "Ogólne" });
        List->setCurrentRow(1);
        // The value and the placeholder are both dictionary words, but only the placeholder is a
        // text of the program.
        layout->addWidget(Edit = new QLineEdit("Tak"));
        Edit->setPlaceholderText("Podpowiedź");
        layout->addWidget(Memo = new QPlainTextEdit("Tak"));
        layout->addWidget(Spin = new QSpinBox);
        Spin->setSuffix(" Tak");
        layout->addWidget(Tree = new QTreeWidget);
        Tree->setHeaderLabels({ "Port:", "Ogólne" });
        auto* node = new QTreeWidgetItem(Tree, QStringList { "Połączenie", "Tak" });
        new QTreeWidgetItem(node, QStringList { "Nie" });
        layout->addWidget(Grid = new TStringGrid);
        Grid->SetColCount(2);
        Grid->SetRowCount(3);
        Grid->setHorizontalHeaderLabels({ "Tak", "Nie" });
        // With one fixed row and one fixed column in a grid of 3 rows by 2 columns, the data cells
        // left are (1, 1) and (2, 1).
        Grid->SetFixedRows(1);
        Grid->SetFixedCols(1);
        // The cells share one text, so after a translation only their position can explain a
        // difference between them.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                Grid->setItem(row, column, new QTableWidgetItem("Tak"));
        layout->setMenuBar(MenuBar = new QMenuBar);
        Menu = MenuBar->addMenu("&Program");
        // No tool tip is set here, so Qt derives it from the text without the ampersand: "Zapisz".
        // The next action gets a tool tip of its own, which has to be translated separately.
        Action = Menu->addAction("&Zapisz");
        ActionWithHint = Menu->addAction("Ogólne");
        ActionWithHint->setToolTip("Podpowiedź");
        layout->addWidget(ActionButton = new QToolButton);
        // The button takes its text from the action, again without the ampersand, and follows the
        // action when it changes.
        ActionButton->setDefaultAction(Action);
    }
};

class FormTranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Translation::ResetForTesting();
        Translation::ParseDictionaryLines(Groups({
            { "Ustawienia", "Settings" },
            { "Podpowiedź", "Hint" },
            { "Port:", "Port:" },
            { "&Zapisz", "&Save" },
            { "Czyść log", "Clear log" },
            { "Połączenie", "Connection" },
            // One English text for two Polish ones: each comes back to its own.
            { "Ogólna", "General" },
            { "Ogólne", "General" },
            { "Tak", "Yes" },
            { "Nie", "No" },
            { "&Program", "&Program" },
        }));
    }
    void TearDown() override { Translation::ResetForTesting(); }

    // Sets the language and translates this one form. Unlike the SetLanguage used further down, it
    // leaves the settings and the listeners out, so what a test sees comes from TranslateComponent
    // alone.
    static void Switch(quint8 language, TSampleForm& form)
    {
        Translation::SetLanguage(language);
        TranslateComponent(form.Form.get());
    }
};

TEST_F(FormTranslationTest, NothingChangesBeforeTheFirstSwitch)
{
    TSampleForm form;
    TranslateComponent(form.Form.get());
    // A null component is accepted and ignored.
    TranslateComponent(nullptr);
    EXPECT_EQ(form.Form->windowTitle(), "Ustawienia");
    EXPECT_EQ(form.Button->text(), "&Zapisz");
    EXPECT_EQ(form.Combo->itemText(0), "Tak");
}

TEST_F(FormTranslationTest, TranslatesEveryKindOfTextAndKeepsTypedText)
{
    TSampleForm form;
    Switch(Translation::LanguageEnglish, form);

    EXPECT_EQ(form.Form->windowTitle(), "Settings");
    EXPECT_EQ(form.Form->toolTip(), "Hint");
    EXPECT_EQ(form.Button->text(), "&Save");
    EXPECT_EQ(form.Check->text(), "Clear log");
    EXPECT_EQ(form.Group->title(), "Connection");
    EXPECT_EQ(form.Tabs->tabText(0), "General");
    EXPECT_EQ(form.Tabs->tabToolTip(0), "Hint");
    // The items of a combo box are translated in place, including the chosen one, so the current
    // text changes while the choice does not.
    EXPECT_EQ(form.Combo->itemText(0), "Yes");
    EXPECT_EQ(form.Combo->currentText(), "General");
    EXPECT_EQ(form.List->item(2)->text(), "General");
    EXPECT_EQ(form.Tree->headerItem()->text(1), "General");
    EXPECT_EQ(form.Tree->topLevelItem(0)->text(0), "Connection");
    EXPECT_EQ(form.Tree->topLevelItem(0)->child(0)->text(0), "No");
    EXPECT_EQ(form.Menu->title(), "&Program");
    EXPECT_EQ(form.Action->text(), "&Save");
    EXPECT_EQ(form.Action->toolTip(), "Save") << "a derived tool tip keeps following the text";
    EXPECT_EQ(form.ActionWithHint->toolTip(), "Hint");
    EXPECT_EQ(form.ActionButton->text(), "Save");
    EXPECT_EQ(form.Edit->placeholderText(), "Hint");

    // Typed values stay as the user left them.
    EXPECT_EQ(form.Edit->text(), "Tak");
    EXPECT_EQ(form.Memo->toPlainText(), "Tak");
    EXPECT_EQ(form.Spin->suffix(), " Tak");
    EXPECT_EQ(form.EditableCombo->currentText(), "Tak");
    // Items and typed text are handled apart: the list behind the edit field is translated
    // although the field itself still reads "Tak".
    EXPECT_EQ(form.EditableCombo->itemText(1), "No");

    // Grid titles: the headers, the fixed row and the fixed column only.
    EXPECT_EQ(form.Grid->horizontalHeaderItem(1)->text(), "No");
    // Cell (0, 1) lies in the fixed row and (2, 0) in the fixed column, so both become "Yes". Cell
    // (2, 1) is data and keeps "Tak".
    EXPECT_EQ(form.Grid->item(0, 1)->text(), "Yes");
    EXPECT_EQ(form.Grid->item(2, 0)->text(), "Yes");
    EXPECT_EQ(form.Grid->item(2, 1)->text(), "Tak");
}

TEST_F(FormTranslationTest, SwitchingBackRestoresTheDesignTextsAndKeepsEveryIndex)
{
    TSampleForm form;
    int comboSignals = 0;
    // Counts changes of the current text as the program's own handlers would see them. Renaming
    // the chosen item from "Ogólne" to "General" must not reach them, or a language switch would
    // look like a new selection.
    QObject::connect(form.Combo, &QComboBox::currentTextChanged, [&] { ++comboSignals; });

    // The second round starts from texts that were already translated and restored once, so an
    // original lost or overwritten on the way would show here.
    for (int round = 0; round < 2; ++round) {
        Switch(Translation::LanguageEnglish, form);
        EXPECT_EQ(form.Combo->currentIndex(), 2);
        EXPECT_EQ(form.EditableCombo->currentIndex(), 1);
        EXPECT_EQ(form.List->currentRow(), 1);

        Switch(Translation::LanguagePolish, form);
        EXPECT_EQ(form.Form->windowTitle(), "Ustawienia");
        EXPECT_EQ(form.Button->text(), "&Zapisz");
        EXPECT_EQ(form.Combo->itemText(0), "Tak");
        // "General" stands for both "Ogólna" and "Ogólne", so looking the English text up
        // backwards could not tell which to restore. The right answer depends on the control's own
        // design text.
        EXPECT_EQ(form.Combo->currentText(), "Ogólne");
        EXPECT_EQ(form.Tabs->tabText(0), "Ogólne");
        EXPECT_EQ(form.Tree->headerItem()->text(1), "Ogólne");
        EXPECT_EQ(form.Combo->currentIndex(), 2);
        EXPECT_EQ(form.EditableCombo->currentIndex(), 1);
        EXPECT_EQ(form.EditableCombo->currentText(), "Tak");
        EXPECT_EQ(form.List->item(1)->text(), "Tak");
        EXPECT_EQ(form.List->currentRow(), 1);
        EXPECT_EQ(form.Action->toolTip(), "Zapisz");
        EXPECT_EQ(form.Edit->text(), "Tak");
    }
    EXPECT_EQ(comboSignals, 0) << "translating items is no change of the user's choice";
}

TEST_F(FormTranslationTest, ListenersRunLastRegisteredFirstAndLeaveWithTheirOwner)
{
    QStringList calls;
    // Registered first, so its turn comes last. It is removed before that and never adds to the
    // calls.
    const auto first = AddLanguageListener([&] { calls << "first"; });
    auto owner = std::make_unique<QObject>();
    // This overload ties the listener to a QObject, so no id has to be kept for removing it.
    AddLanguageListener(owner.get(), [&] { calls << "owned"; });
    // The id is declared ahead of the lambda, which reads it by reference. It has its real value
    // by the time the listener first runs, because the registration has returned by then.
    TLanguageListenerId selfRemoving = 0;
    selfRemoving = AddLanguageListener([&] {
        calls << "last";
        // The walk has to survive a listener that removes itself and another one still waiting.
        // The order is "last", which removes two entries, then "owned", and "first" is skipped.
        RemoveLanguageListener(selfRemoving);
        RemoveLanguageListener(first);
    });

    NotifyLanguageListeners();
    EXPECT_EQ(calls, QStringList({ "last", "owned" })) << "a listener removed during the walk is not called";

    calls.clear();
    // Destroying the owner removes its listener. The other two removed themselves or were removed
    // in the first walk, so the second one finds none of the three.
    owner.reset();
    NotifyLanguageListeners();
    EXPECT_TRUE(calls.isEmpty());
}

// A composite widget of the program that places its controls in code.
class TFrameWithOwnLayout : public QWidget
{
public:
    using QWidget::QWidget;
    int Layouts = 0;

protected:
    // A frame of this kind places its controls when it is resized, so the number of resize events
    // tells how often it laid itself out.
    void resizeEvent(QResizeEvent*) override { ++Layouts; }
};

TEST(FormRelayout, WindowsAndOwnFramesLayOutAgain)
{
    QWidget window;
    auto* frame = new TFrameWithOwnLayout(&window);
    // Taken as a baseline, so that events from construction do not count. One relayout of the
    // window must add exactly one for the child frame, and the null call must add none.
    const int before = frame->Layouts;
    RelayoutComponent(&window);
    RelayoutComponent(nullptr);
    EXPECT_EQ(frame->Layouts, before + 1);
}

// The user's language switch over the application's settings store and every
// open window.
class LanguageSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reset();
        Translation::ParseDictionaryLines(Groups({
            { "Ustawienia", "Settings" },
            { "Tak", "Yes" },
            { "Nie", "No" },
            { "OK", "OK" },
            { "Anuluj", "Cancel" },
            { "Ogólne", "General" },
        }));
    }
    void TearDown() override { Reset(); }

    // Puts back the global state that a switch changes. The store is freed before its file is
    // deleted, so the next Config() call starts without a stored language. The captions are a
    // global array and have to be reset by hand, and Qt's own texts go back to English.
    static void Reset()
    {
        Translation::ResetForTesting();
        Configuration::FreeConfig();
        QFile::remove(Configuration::SettingsFileName());
        Common::Dialogs::MsgButtonCaptions = { "Tak", "Nie", "OK", "Anuluj" };
        ApplyToolkitLanguage(Translation::LanguageEnglish);
    }

    // A text of Qt's own, as its standard buttons and file dialogs show it.
    static QString ToolkitText(const char* context, const char* text)
    {
        // Asks the translators installed in the application. Without a matching one Qt returns the
        // source text, so English shows up as the text passed in.
        return QCoreApplication::translate(context, text);
    }

    static int StoredLanguage()
    {
        // The default of -1 cannot be confused with a stored language, 0 for Polish or 1 for
        // English, and therefore means that nothing was written.
        return Configuration::Config().ReadInteger(Configuration::Program::Section, Configuration::Program::Jezyk, -1);
    }
};

TEST_F(LanguageSwitchTest, SwitchesEveryOpenWindowTheDialogsAndTheListeners)
{
    QWidget window;
    window.setWindowTitle("Ustawienia");
    auto* combo = new QComboBox(&window);
    combo->addItems({ "Nie", "Tak", "Ogólne" });
    combo->setCurrentIndex(1);
    auto* edit = new QLineEdit("Tak", &window);
    int calls = 0;
    const auto listener = AddLanguageListener([&] {
        ++calls;
        // The title is read while the listener runs, which pins down the order: a listener that
        // rebuilds its own texts may rely on windows that already show the new language.
        EXPECT_EQ(window.windowTitle(), Translation::GetLanguage() ? "Settings" : "Ustawienia")
            << "listeners run after the windows are translated";
    });

    // This is the user's switch from Translation::UI, not the plain Translation::SetLanguage. One
    // call translates the open windows and the captions, records the choice and runs the
    // listeners.
    SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(window.windowTitle(), "Settings");
    EXPECT_EQ(combo->currentText(), "Yes");
    EXPECT_EQ(edit->text(), "Tak");
    EXPECT_EQ(Common::Dialogs::MsgButtonCaptions, (std::array<QString, 4> { "Yes", "No", "OK", "Cancel" }));
    EXPECT_EQ(StoredLanguage(), 1);
    EXPECT_FALSE(QFile::exists(Configuration::SettingsFileName())) << "the file is written at the next flush";
    EXPECT_EQ(calls, 1);

    // A window made after the switch opens in English.
    QWidget later;
    later.setWindowTitle("Ustawienia");
    // The window gets a Polish design text while English is active. This call translates it and
    // lets the later switch to Polish restore it without another call.
    TranslateComponent(&later);
    EXPECT_EQ(later.windowTitle(), "Settings");

    SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(window.windowTitle(), "Ustawienia");
    EXPECT_EQ(later.windowTitle(), "Ustawienia");
    EXPECT_EQ(combo->itemText(2), "Ogólne");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(Common::Dialogs::MsgButtonCaptions, (std::array<QString, 4> { "Tak", "Nie", "OK", "Anuluj" }));
    EXPECT_EQ(StoredLanguage(), 0);
    EXPECT_EQ(calls, 2);
    // The listener refers to locals of this test, so it must be gone before they are.
    RemoveLanguageListener(listener);
}

// A module's name, a printer's text, a code: values the program shows as
// they are, although the dictionary holds the same word. A window made in
// English keeps them through a switch to Polish and back, and so does one
// made in Polish; the words of the program beside them do switch.
TEST_F(LanguageSwitchTest, ValuesKeptAsWrittenStayInEitherDirection)
{
    using UI::Language::KeepAsWritten;
    using UI::Language::KeepItemAsWritten;
    using UI::Language::KeptAsWrittenRole;
    // Both starting languages are needed: a window made in English holds English texts from the
    // beginning, so its words must also find their way to Polish.
    for (const quint8 made : { Translation::LanguageEnglish, Translation::LanguagePolish }) {
        SCOPED_TRACE(made == Translation::LanguageEnglish ? "made in English" : "made in Polish");
        SetLanguage(made);
        QWidget window;
        auto* module = new QLabel("General", &window);
        // "General" is also an English text of the dictionary. Without the mark, a switch to
        // Polish could turn this name into "Ogólne".
        KeepAsWritten(module);
        auto* modules = new QComboBox(&window);
        modules->addItems({ "General", "OpenSSL" });
        KeepAsWritten(modules);
        // The first item is the printer's, the second the program's.
        auto* answers = new QComboBox(&window);
        // The second item is written in the language the window is made in, as the program would
        // do it. The first is "Tak" in both cases.
        answers->addItems({ "Tak", made == Translation::LanguageEnglish ? "No" : "Nie" });
        // Marks a single item, so its neighbour in the same combo box still switches. For the list
        // below, the role is set directly on the item.
        KeepItemAsWritten(answers, 0);
        auto* list = new QListWidget(&window);
        list->addItems({ "Tak", "Ogólne" });
        list->item(0)->setData(KeptAsWrittenRole, true);
        auto* word = new QLabel(made == Translation::LanguageEnglish ? "General" : "Ogólne", &window);
        // Runs after the marks are set, so the values are already known as fixed when the window
        // is first translated.
        TranslateComponent(&window);

        // For a window made in English the first step is a real switch. For one made in Polish it
        // repeats the current language, and the two steps after it go to English and back.
        for (const quint8 language :
            { Translation::LanguagePolish, Translation::LanguageEnglish, Translation::LanguagePolish }) {
            SetLanguage(language);
            const bool english = language == Translation::LanguageEnglish;
            EXPECT_EQ(module->text(), "General");
            EXPECT_EQ(modules->itemText(0), "General");
            EXPECT_EQ(answers->itemText(0), "Tak");
            EXPECT_EQ(answers->itemText(1), english ? "No" : "Nie");
            EXPECT_EQ(list->item(0)->text(), "Tak");
            EXPECT_EQ(list->item(1)->text(), english ? "General" : "Ogólne");
            EXPECT_EQ(word->text(), english ? "General" : "Ogólne");
        }
    }
}

TEST_F(LanguageSwitchTest, TheCurrentLanguageAgainChangesNothing)
{
    int calls = 0;
    const auto listener = AddLanguageListener([&] { ++calls; });
    // Polish is already the current language after the reset, so the call ends without storing
    // anything or starting translation.
    SetLanguage(Translation::LanguagePolish);
    EXPECT_FALSE(Translation::IsTranslating());
    EXPECT_EQ(StoredLanguage(), -1) << "nothing is written";

    SetLanguage(Translation::LanguageEnglish);
    // Erases what the real switch stored. If the repeated call wrote the setting again, the value
    // would read 1 instead of -1.
    Configuration::Config().Ini().DeleteKey(Configuration::Program::Section, Configuration::Program::Jezyk);
    SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(StoredLanguage(), -1);
    // The single call comes from the one real change, Polish to English.
    EXPECT_EQ(calls, 1);
    RemoveLanguageListener(listener);
}

TEST_F(LanguageSwitchTest, AStartInEnglishTranslatesFromTheFirstWindowOn)
{
    // The setting is written before the start, because ApplyStartupLanguage takes the language
    // from the store.
    Configuration::Config().WriteInteger(Configuration::Program::Section, Configuration::Program::Jezyk, 1);
    ApplyStartupLanguage();
    EXPECT_EQ(Translation::GetLanguage(), Translation::LanguageEnglish);
    EXPECT_EQ(Common::Dialogs::MsgButtonCaptions[mbCancel], "Cancel");
    // The protocol texts and the dialog texts have entry points of their own, and both must answer
    // in English after the start.
    EXPECT_EQ(Protocol::Translation::TranslateText("Tak"), "Yes");
    EXPECT_EQ(Common::Dialogs::DialogText("Nie"), "No");
    QWidget form;
    form.setWindowTitle("Ustawienia");
    // An ASSERT, since the next line calls the hook and an empty one cannot be called.
    ASSERT_TRUE(ComponentTranslateHook);
    ComponentTranslateHook(&form);
    EXPECT_EQ(form.windowTitle(), "Settings");
}

TEST_F(LanguageSwitchTest, APolishStartTouchesNothing)
{
    // Three starts that must end in Polish: no stored value, the stored value for Polish, and a
    // number that is no known language. For -1 the write below is skipped, so the key is absent.
    for (const int stored : { -1, 0, 7 }) {
        Reset();
        if (stored >= 0)
            Configuration::Config().WriteInteger(
                Configuration::Program::Section, Configuration::Program::Jezyk, stored);
        ApplyStartupLanguage();
        EXPECT_FALSE(Translation::IsTranslating()) << stored;
        EXPECT_EQ(Common::Dialogs::MsgButtonCaptions[mbYes], "Tak") << stored;
        QWidget form;
        form.setWindowTitle("Ustawienia");
        ComponentTranslateHook(&form);
        EXPECT_EQ(form.windowTitle(), "Ustawienia") << stored;
    }
}

TEST_F(LanguageSwitchTest, QtsOwnDialogsSpeakTheProgramsLanguage)
{
    // Polish at start, whatever the system's language.
    ApplyStartupLanguage();
    // Reset left Qt in English, so the Polish text here is the work of ApplyStartupLanguage, even
    // with no language stored.
    EXPECT_EQ(ToolkitText("QPlatformTheme", "Cancel"), "Anuluj");
    // This text is not in the test's dictionary, so its translation has to come from a source for
    // Qt's own texts.
    EXPECT_EQ(ToolkitText("QFileDialog", "File &name:"), "Nazwa &pliku:");
    SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(ToolkitText("QPlatformTheme", "Cancel"), "Cancel");
    SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(ToolkitText("QPlatformTheme", "Cancel"), "Anuluj");

    // A start in English leaves Qt in English.
    Reset();
    // Written after Reset, which frees the store and deletes the settings file. The value would be
    // lost the other way round.
    Configuration::Config().WriteInteger(Configuration::Program::Section, Configuration::Program::Jezyk, 1);
    Translation::ParseDictionaryLines(Groups({ { "Tak", "Yes" } }));
    ApplyStartupLanguage();
    EXPECT_EQ(ToolkitText("QPlatformTheme", "Cancel"), "Cancel");
}

} // namespace
