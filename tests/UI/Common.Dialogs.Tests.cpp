/*
 * Checks the ready-made dialogs of the library: message boxes, text, number and login input, list
 * choice, the rich text viewer and the file dialogs. A test usually queues answers on a
 * TModalAnswerer and then calls a TDialog function; the queued answer gets the opened form,
 * inspects or operates it, and returns the modal result that the function then acts on. The test
 * afterwards compares the returned value, the variables written back and the recorded titles.
 * Captions, the translation hook and the theme are globals, which the DialogsTest fixture restores
 * after each of its tests.
 */
#include "Common.Dialogs.h"

#include "Common.Dialogs.InputBox.h"
#include "Common.Dialogs.ListBox.h"
#include "Common.Dialogs.LoginBox.h"
#include "Common.Dialogs.RTFViewer.h"
#include "Common.Dialogs.Theme.h"
#include "ModalAnswerer.h"
#include "Screenshot.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace UI::Modal;
using namespace Qt::Literals::StringLiterals;
namespace Theme = Common::Dialogs::Theme;

namespace {

// What an answered dialog still shows when it stays open.
constexpr int StillOpen = -100;

// Shows the dialog, sends a key to it and gives its result once it closed.
int ShowAndPress(QDialog& dialog, Qt::Key key)
{
    // The dialog must be shown first: the visibility test below tells closed from open only for a
    // dialog that was on the screen.
    dialog.show();
    // The key goes where a user's key would go, to the focused child, or to the dialog itself when
    // nothing has the focus.
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
    return dialog.isVisible() ? StillOpen : dialog.result();
}

// Gives nullptr when no button matches; the callers here use the result at once, so the text must
// be one the dialog has.
QPushButton* ButtonWithText(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Trimmed because a theme with images puts spaces before the caption.
        if (button->text().trimmed() == text)
            return button;
    }
    return nullptr;
}

// Captions in the order of the form's own button list, untrimmed. A dialog that is not a message
// box gives an empty list, which then fails the caller's comparison.
QStringList ButtonTexts(const QDialog& dialog)
{
    QStringList texts;
    if (const auto* box = qobject_cast<const TMessageBoxForm*>(&dialog)) {
        for (const QPushButton* button : box->Buttons())
            texts << button->text();
    }
    return texts;
}

QString MessageOf(const QDialog& dialog)
{
    // The checked cast makes another kind of dialog give an empty text instead of undefined
    // behaviour.
    const auto* box = qobject_cast<const TMessageBoxForm*>(&dialog);
    return box ? box->MessageLabel->text() : QString();
}

// Records a message box and closes it with its first button.
TModalAnswerer::TAnswer RecordMessage(QString& message)
{
    // The string is captured by reference and filled only when the box opens, so it must outlive
    // the queued answer.
    return [&message](QDialog& dialog) {
        message = MessageOf(dialog);
        return int(mrOk);
    };
}

// Puts the dialog texts and theme back as a program start has them.
class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedCaptions = Common::Dialogs::MsgButtonCaptions;
        FSavedHook = Common::Dialogs::DialogTranslateHook;
    }
    void TearDown() override
    {
        // Tests overwrite these globals directly, so without this a changed caption or hook would
        // show up in whichever test runs next.
        Common::Dialogs::MsgButtonCaptions = FSavedCaptions;
        Common::Dialogs::DialogTranslateHook = FSavedHook;
        // The image function set by a test may capture that test's local variables, so it must not
        // stay set after the test ends.
        Theme::DialogImages = nullptr;
        Theme::OkImageName.clear();
        Theme::CancelImageName.clear();
        Theme::NoImageName.clear();
    }

    // In the order Yes, No, OK, Cancel.
    std::array<QString, 4> FSavedCaptions;
    Common::Dialogs::TDialogTranslateHook FSavedHook;
};

// A box with nothing but OK closes with it on Enter and on Esc alike.
TEST_F(DialogsTest, InformationBoxClosesOnEnterAndOnEsc)
{
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return }) {
        // A new answerer for each key keeps Titles to the one box of this round.
        TModalAnswerer answerer;
        // Starts as StillOpen so that the check fails if the answer never runs.
        int result = StillOpen;
        answerer.Then([&](QDialog& dialog) {
            // The unchecked cast relies on ShowInfo opening a message box form.
            auto& box = static_cast<TMessageBoxForm&>(dialog);
            EXPECT_EQ(ButtonTexts(dialog), QStringList { u"OK"_s });
            // Asked with isHidden because the box is not shown yet: isVisible would be false for
            // every child at this point, whether or not it was hidden on purpose.
            EXPECT_FALSE(box.IconImage->isHidden());
            EXPECT_EQ(box.MessageLabel->text(), u"Zapisano."_s);
            result = ShowAndPress(dialog, key);
            return result;
        });
        TDialog::ShowInfo(u"Zapisano."_s);
        EXPECT_EQ(result, int(mrOk)) << key;
        EXPECT_EQ(answerer.Titles, QStringList { u"Informacja"_s });
    }
}

// One box of each kind, plus an error box with a title of its own, which replaces the default
// "Błąd".
TEST_F(DialogsTest, DefaultCaptionsOfTheMessageKinds)
{
    TModalAnswerer answerer;
    // One answer for each of the four calls below.
    for (int i = 0; i < 4; ++i)
        answerer.Then([](QDialog&) { return int(mrOk); });
    TDialog::ShowWarning(u"w"_s);
    TDialog::ShowError(u"e"_s);
    TDialog::ShowError(u"Własny"_s, u"e"_s);
    TDialog::Confirmed(u"c"_s, true);
    EXPECT_EQ(answerer.Titles, (QStringList { u"Ostrzeżenie"_s, u"Błąd"_s, u"Własny"_s, u"Potwierdź"_s }));
}

// Runs the ways of closing a Yes/No box: Enter follows the default button, Esc and the close box
// count as No, and a click on Yes wins over a default of No.
TEST_F(DialogsTest, ConfirmationAnswers)
{
    const struct
    {
        const char* Name;
        bool TrueDefault;
        // Operates the box and gives its result; that result becomes the answer of the modal call.
        std::function<int(QDialog&)> Action;
        bool Expected;
    } cases[] = {
        { "EnterWithYesDefault", true, [](QDialog& d) { return ShowAndPress(d, Qt::Key_Return); }, true },
        { "EnterWithNoDefault", false, [](QDialog& d) { return ShowAndPress(d, Qt::Key_Return); }, false },
        { "Esc", true, [](QDialog& d) { return ShowAndPress(d, Qt::Key_Escape); }, false },
        { "CloseBox", true,
            [](QDialog& d) {
                // Shown first, since QDialog turns close() into a rejection only while it is
                // visible.
                d.show();
                d.close();
                return d.result();
            },
            false },
        { "YesButton", false,
            [](QDialog& d) {
                // click() works on a form that has not been shown, so this case needs no show().
                ButtonWithText(d, u"Tak"_s)->click();
                return d.result();
            },
            true },
    };
    for (const auto& c : cases) {
        // Names the failing case, as the checks are shared by the whole table.
        SCOPED_TRACE(c.Name);
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            EXPECT_EQ(ButtonTexts(dialog), (QStringList { u"Tak"_s, u"Nie"_s }));
            return c.Action(dialog);
        });
        EXPECT_EQ(TDialog::Confirmed(u"Usunąć?"_s, c.TrueDefault), c.Expected);
    }
}

// The handler runs once for Yes and not at all for No. The last call answers Yes with a null
// handler, which must simply do nothing.
TEST_F(DialogsTest, ConfirmCallsTheHandlerOnlyOnYes)
{
    int calls = 0;
    TModalAnswerer answerer;
    answerer.Then([](QDialog&) { return int(mrNo); }).Then([](QDialog&) { return int(mrYes); });
    TDialog::Confirm(u"Dalej?"_s, true, [&] { ++calls; });
    // Checked between the two calls, so a handler run on No cannot be mistaken for the one run on
    // Yes.
    EXPECT_EQ(calls, 0);
    TDialog::Confirm(u"Dalej?"_s, true, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    answerer.Then([](QDialog&) { return int(mrYes); });
    TDialog::Confirm(u"Dalej?"_s, true, nullptr);
}

// The hook puts "EN " before whatever passes through it, so the prefix shows which texts were
// translated: titles, messages, prompts and list items, but not the text being edited.
TEST_F(DialogsTest, TextsPassTheTranslationHookButTypedTextsDoNot)
{
    Common::Dialogs::DialogTranslateHook = [](const QString& text) { return u"EN "_s + text; };
    // Button captions come from this array, and the checks expect them without the "EN " prefix.
    Common::Dialogs::MsgButtonCaptions = { u"Yes"_s, u"No"_s, u"OK"_s, u"Cancel"_s };
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        EXPECT_EQ(MessageOf(dialog), u"EN Usunąć?"_s);
        EXPECT_EQ(ButtonTexts(dialog), (QStringList { u"Yes"_s, u"No"_s }));
        return int(mrNo);
    });
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        EXPECT_EQ(form.Prompt(), u"EN Nazwa"_s);
        // The caller's value is the user's data; translating it would change what gets saved.
        EXPECT_EQ(form.Text(), u"tekst"_s);
        EXPECT_EQ(form.Cancel->text(), u"Cancel"_s);
        return int(mrCancel);
    });
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TListBoxForm&>(dialog);
        EXPECT_EQ(form.Items(), (QStringList { u"EN Pierwszy"_s, u"EN Drugi"_s }));
        return int(mrCancel);
    });
    TDialog::Confirmed(u"Usunąć?"_s, true);
    QString text = u"tekst"_s;
    TDialog::InputBox(u"Tytuł"_s, u"Nazwa"_s, text);
    TDialog::SelectIndex(u"Wybór"_s, u"Lista"_s, { u"Pierwszy"_s, u"Drugi"_s }, 0, 5);
    // "Potwierdź" is the default title of a confirmation, so defaults and titles given by the
    // caller are both translated.
    EXPECT_EQ(answerer.Titles, (QStringList { u"EN Potwierdź"_s, u"EN Tytuł"_s, u"EN Wybór"_s }));
}

// The range 0 to 600000 includes both limits, and the cases sit on them and one step beyond. The
// last number does not fit in 32 bits and is reported as not being an integer rather than as too
// large.
TEST_F(DialogsTest, IntegerInputIsCheckedOnlyWhenClosingWithOK)
{
    const struct
    {
        QString Typed;
        QString Warning; // empty: accepted
    } cases[] = {
        { u"600000"_s, u""_s },
        { u"0"_s, u""_s },
        { u"600001"_s, u"Liczba nie może być większa od 600000"_s },
        { u"-1"_s, u"Liczba nie może być mniejsza od 0"_s },
        { u"abc"_s, u"abc nie jest liczbą całkowitą"_s },
        { u"99999999999"_s, u"99999999999 nie jest liczbą całkowitą"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        QString warning;
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            auto& form = static_cast<TInputBoxForm&>(dialog);
            // The field starts with the caller's value, 5.
            EXPECT_EQ(form.Text(), u"5"_s);
            form.show();
            form.Input->setText(c.Typed);
            form.OK->click();
            // Still visible after OK means the number was refused. Cancel then closes the form, so
            // the call ends without a value.
            if (form.isVisible()) {
                EXPECT_FALSE(c.Warning.isEmpty()) << "refused a valid number";
                form.Cancel->click();
            }
            return form.result();
        });
        // The warning opens while the first answer is still running, inside the click on OK, and
        // takes the next queued answer. It is queued only when a warning is expected.
        if (!c.Warning.isEmpty())
            answerer.Then(RecordMessage(warning));
        qint32 value = 5;
        const bool confirmed = TDialog::InputBox(u"Liczba"_s, u"Podaj"_s, value, 0, 600000);
        EXPECT_EQ(confirmed, c.Warning.isEmpty());
        EXPECT_EQ(warning, c.Warning);
        // A refused number leaves the caller's variable at 5; "600000" arrives as 600000.
        EXPECT_EQ(value, confirmed ? c.Typed.toInt() : 5);
        if (!c.Warning.isEmpty()) {
            // Title 0 is the input box and title 1 the warning. value() gives an empty string
            // instead of failing on a list that is too short.
            EXPECT_EQ(answerer.Titles.value(1), u"Ostrzeżenie"_s);
        }
    }
}

// The hook knows only the pattern with "%d". The translated warning therefore proves that the
// pattern is looked up before the number is put in; a text already holding 10 would not match.
TEST_F(DialogsTest, IntegerInputWarningReadsInTheCurrentLanguage)
{
    Common::Dialogs::DialogTranslateHook = [](const QString& text) {
        return text == u"Liczba nie może być większa od %d"_s ? u"The number cannot be greater than %d"_s : text;
    };
    QString warning;
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        // One above the upper limit of 10, so OK opens the warning and leaves the form open for
        // Cancel.
        form.Input->setText(u"11"_s);
        form.OK->click();
        form.Cancel->click();
        return form.result();
    });
    answerer.Then(RecordMessage(warning));
    qint32 value = 1;
    TDialog::InputBox(u"Liczba"_s, u"Podaj"_s, value, 0, 10);
    EXPECT_EQ(warning, u"The number cannot be greater than 10"_s);
}

// Esc closes the form although "abc" is no number, and the caller keeps its 7.
TEST_F(DialogsTest, CancelledIntegerInputIsNeverChecked)
{
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        form.Input->setText(u"abc"_s);
        return ShowAndPress(form, Qt::Key_Escape);
    });
    qint32 value = 7;
    EXPECT_FALSE(TDialog::InputBox(u"Liczba"_s, u"Podaj"_s, value, 0, 10));
    EXPECT_EQ(value, 7);
}

// Uses the form directly, without a modal call. Value() reads the text now in the field, so after
// SetValue(5) a typed text still decides between a number and an exception.
TEST(InputBoxForm, ValueRaisesForATextThatDoesNotPass)
{
    TInputBoxForm form;
    form.SetMinValue(1);
    form.SetMaxValue(9);
    form.SetValue(5);
    EXPECT_EQ(form.InputType(), TInputType::Value);
    EXPECT_EQ(form.Value(), 5);
    form.Input->setText(u"x"_s);
    EXPECT_THROW(form.Value(), ENotInteger);
    // The range is 1 to 9, so 0 and 10 are the nearest numbers outside it on either side.
    form.Input->setText(u"0"_s);
    EXPECT_THROW(form.Value(), ETooSmall);
    form.Input->setText(u"10"_s);
    EXPECT_THROW(form.Value(), ETooLarge);
    // Setting a text turns the form back from number input to text input.
    form.SetText(u"x"_s);
    EXPECT_EQ(form.InputType(), TInputType::Text);
}

// The first call accepts an edited text and the second cancels one; the variable must follow only
// the first.
TEST_F(DialogsTest, TextInputGivesTheEditedTextOnOK)
{
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        // The limit comes from the last argument of InputBox; "nowy" has exactly 4 characters and
        // is not cut.
        EXPECT_EQ(form.Input->maxLength(), 4);
        form.Input->setText(u"nowy"_s);
        return ShowAndPress(form, Qt::Key_Return);
    });
    answerer.Then([](QDialog& dialog) {
        static_cast<TInputBoxForm&>(dialog).Input->setText(u"inny"_s);
        return int(mrCancel);
    });
    QString text = u"stary"_s;
    EXPECT_TRUE(TDialog::InputBox(u"Nazwa"_s, u"Podaj"_s, text, 4));
    EXPECT_EQ(text, u"nowy"_s);
    EXPECT_FALSE(TDialog::InputBox(u"Nazwa"_s, u"Podaj"_s, text));
    EXPECT_EQ(text, u"nowy"_s);
}

// OK with an empty name opens a warning and keeps the form open; once it is filled in, OK closes
// it and the name, the password switch and the password all reach the caller.
TEST_F(DialogsTest, LoginNeedsANameAndWritesEverythingBack)
{
    QString warning;
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TLoginForm&>(dialog);
        EXPECT_EQ(form.Login(), u""_s);
        EXPECT_EQ(form.PasswordPrompt(), u"Hasło"_s);
        EXPECT_EQ(form.UserPassword->echoMode(), QLineEdit::Password);
        form.show();
        // This click opens the warning, which the second queued answer closes before the click
        // returns.
        form.OK->click();
        EXPECT_TRUE(form.isVisible());
        form.UserName->setText(u"serwis"_s);
        form.UseUserPassword->setChecked(true);
        form.UserPassword->setText(u"tajne"_s);
        form.OK->click();
        return form.result();
    });
    answerer.Then(RecordMessage(warning));
    QString login, password;
    bool usePassword = false;
    ASSERT_TRUE(TDialog::LoginBox(u"Logowanie"_s, u"Użytkownik"_s, login, u"Hasło"_s, usePassword, password));
    // The warning names the field by the prompt the caller gave it.
    EXPECT_EQ(warning, u"Pole Użytkownik nie może być puste"_s);
    EXPECT_EQ(login, u"serwis"_s);
    EXPECT_TRUE(usePassword);
    EXPECT_EQ(password, u"tajne"_s);

    answerer.Then([](QDialog& dialog) {
        static_cast<TLoginForm&>(dialog).UserName->setText(u"inny"_s);
        return int(mrCancel);
    });
    // The login still holds "serwis" from the first call, so the check below shows that a
    // cancelled form writes nothing back.
    EXPECT_FALSE(TDialog::LoginBox(u"Logowanie"_s, u"Użytkownik"_s, login, u"Hasło"_s, usePassword, password));
    EXPECT_EQ(login, u"serwis"_s);
}

// OK gives the index of the chosen row, and -1 when none is chosen. Cancel also gives -1, even
// though a default row was selected.
TEST_F(DialogsTest, SelectIndexAnswers)
{
    const QStringList items { u"Jeden"_s, u"Dwa"_s, u"Trzy"_s };
    const struct
    {
        const char* Name;
        int DefaultIndex;
        std::function<int(TListBoxForm&)> Action;
        int Expected;
    } cases[] = {
        { "NoneChosen", -1, [](TListBoxForm& f) { return ShowAndPress(f, Qt::Key_Return); }, -1 },
        { "DefaultKept", 2, [](TListBoxForm& f) { return ShowAndPress(f, Qt::Key_Return); }, 2 },
        { "Cancel", 1, [](TListBoxForm& f) { return ShowAndPress(f, Qt::Key_Escape); }, -1 },
        { "DoubleClick", 0,
            [](TListBoxForm& f) {
                f.show();
                // Row 1, while the default is row 0, so the expected 1 can only come from the
                // double-click. The form is shown first so that the list has laid out its rows.
                const QRect row = f.List->visualItemRect(f.List->item(1));
                // A double-click follows the press of its first click.
                QTest::mousePress(f.List->viewport(), Qt::LeftButton, {}, row.center());
                // Row positions are relative to the list's viewport, so the mouse events are sent
                // there and not to the list itself.
                QTest::mouseRelease(f.List->viewport(), Qt::LeftButton, {}, row.center());
                QTest::mouseDClick(f.List->viewport(), Qt::LeftButton, {}, row.center());
                return f.isVisible() ? StillOpen : f.result();
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) { return c.Action(static_cast<TListBoxForm&>(dialog)); });
        EXPECT_EQ(TDialog::SelectIndex(u"Wybór"_s, u"Wybierz"_s, items, c.DefaultIndex, 10), c.Expected);
    }
}

// Twenty rows are asked for but there are three items, so the list shrinks to three rows and the
// OK button moves up below it.
TEST_F(DialogsTest, ListIsSizedToTheItemsWhenFewerThanAsked)
{
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TListBoxForm&>(dialog);
        EXPECT_EQ(form.VisibleItemsCount(), 3);
        form.show();
        // With rows of 17 pixels and no scaling this is 6 + 3 * 17 = 57.
        EXPECT_EQ(form.List->height(), Scaled(form, 6) + 3 * form.List->sizeHintForRow(0));
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1 before the
        // gap of 8.
        EXPECT_EQ(form.OK->y(), form.List->geometry().bottom() + 1 + Scaled(form, 8));
        EXPECT_GE(form.width(), form.OK->geometry().right() + 1);
        return int(mrCancel);
    });
    TDialog::SelectIndex(u"Wybór"_s, u"Wybierz"_s, { u"a"_s, u"b"_s, u"c"_s }, 0, 20);
}

// Opens the same input box without and with an image function, then checks which picture names the
// buttons ask for.
TEST_F(DialogsTest, ButtonsShowImagesOnlyWithATheme)
{
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        EXPECT_EQ(form.OK->text(), u"OK"_s);
        EXPECT_EQ(form.Cancel->text(), u"Anuluj"_s);
        EXPECT_TRUE(form.OK->icon().isNull());
        return int(mrCancel);
    });
    QString text;
    TDialog::InputBox(u"a"_s, u"b"_s, text);

    QStringList asked;
    // Records each name asked for and gives a plain picture, so the test needs no image files. It
    // refers to the local list, which is why TearDown must remove it.
    Theme::DialogImages = [&](const QString& name) {
        asked << name;
        QPixmap image(28, 28);
        image.fill(Qt::green);
        return image;
    };
    Theme::OkImageName = u"fiscalprinterok"_s;
    Theme::CancelImageName = u"fiscalprintercancel"_s;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TInputBoxForm&>(dialog);
        // The three leading spaces set the caption apart from the image.
        EXPECT_EQ(form.OK->text(), u"   OK"_s);
        EXPECT_EQ(form.Cancel->text(), u"   Anuluj"_s);
        EXPECT_FALSE(form.OK->icon().isNull());
        return int(mrCancel);
    });
    answerer.Then([](QDialog& dialog) {
        // Each button is wider for its image.
        for (const QPushButton* button : static_cast<TMessageBoxForm&>(dialog).Buttons())
            EXPECT_GE(button->width(), Scaled(dialog, 88));
        return int(mrYes);
    });
    TDialog::InputBox(u"a"_s, u"b"_s, text);
    TDialog::Confirmed(u"?"_s, true);
    // Two names for the input box and two for the confirmation. NoImageName is still empty at this
    // point, so "Nie" uses the cancel picture.
    EXPECT_EQ(asked,
        (QStringList {
            u"fiscalprinterok"_s, u"fiscalprintercancel"_s, u"fiscalprinterok"_s, u"fiscalprintercancel"_s }));

    // "Nie" declines and "Anuluj" cancels: each has its own picture.
    Theme::NoImageName = u"fiscalprinterno"_s;
    // Drops the names of the earlier boxes, so the list below holds only those of the three-button
    // box.
    asked.clear();
    answerer.Then([](QDialog&) { return int(mrCancel); });
    Common::Dialogs::MessageDialog(
        u"Dokument"_s, u"Zapisać zmiany?"_s, mtConfirmation, { mbYes, mbNo, mbCancel }, mbYes);
    EXPECT_EQ(asked, (QStringList { u"fiscalprinterok"_s, u"fiscalprinterno"_s, u"fiscalprintercancel"_s }));
}

// Checks the geometry of two boxes: with a long message the text decides the layout, with a short
// one the row of buttons does.
TEST_F(DialogsTest, MessageBoxLayout)
{
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& box = static_cast<TMessageBoxForm&>(dialog);
        // A long message wraps within 380 pixels.
        EXPECT_LE(box.MessageLabel->width(), Scaled(box, 380));
        // Taller than three lines of its font, so the text really wrapped instead of being cut
        // off.
        EXPECT_GT(box.MessageLabel->height(), 3 * box.MessageLabel->fontMetrics().height());
        // Left margin 16, icon 32 and gap 12 put the text at 60 before scaling.
        EXPECT_EQ(box.MessageLabel->x(), Scaled(box, 16 + 32 + 12));
        const QPushButton* ok = box.Buttons().at(0);
        EXPECT_EQ(ok->y(), box.MessageLabel->geometry().bottom() + 1 + Scaled(box, 12));
        EXPECT_EQ(box.height(), ok->geometry().bottom() + 1 + Scaled(box, 16));
        return int(mrOk);
    });
    // 46 characters ten times over, 460 in all: far more than fits on one line, with spaces at
    // which it can wrap.
    TDialog::ShowInfo(QString(40, QChar('x')).append(u" słowo"_s).repeated(10));

    answerer.Then([](QDialog& dialog) {
        auto& box = static_cast<TMessageBoxForm&>(dialog);
        const QList<QPushButton*>& buttons = box.Buttons();
        // The buttons are asked for as Cancel, OK, No, Yes but shown as Yes, No, OK, Cancel: the
        // box keeps its own order.
        EXPECT_EQ(ButtonTexts(box), (QStringList { u"Tak"_s, u"Nie"_s, u"OK"_s, u"Anuluj"_s }));
        // The checks below index up to button 3, so they are skipped when the count is wrong; the
        // comparison above has already failed then.
        if (buttons.size() != 4)
            return int(mrNone);
        // A short message: the row of buttons decides the width.
        const int row = buttons.last()->geometry().right() + 1 - buttons.first()->x();
        // The width is the row of buttons with a margin of 16 on each side.
        EXPECT_EQ(box.width(), row + 2 * Scaled(box, 16));
        EXPECT_EQ(buttons.first()->x(), Scaled(box, 16));
        // Cancel is last in the row and was passed as the default button.
        EXPECT_TRUE(buttons.at(3)->isDefault());
        return ShowAndPress(box, Qt::Key_Escape); // Cancel, not No beside it
    });
    EXPECT_EQ(Common::Dialogs::MessageDialog(u"?"_s, u"Krótko"_s, mtCustom, { mbCancel, mbOK, mbNo, mbYes }, mbCancel),
        mrCancel);
}

// Two windows stand side by side and the second is the active one. Their centres, near (450, 350)
// and (1150, 450), are about 800 apart in Manhattan length, so a box over the wrong window cannot
// pass.
TEST_F(DialogsTest, AnErrorBoxCentresOverTheWindowInWhichTheErrorHappened)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(0, 0, 900, 700);
    mainWindow.show();
    QWidget other;
    other.setGeometry(950, 300, 400, 300);
    other.show();
    QApplication::setActiveWindow(&other);
    // The platform must have accepted the activation; otherwise the position of the box would
    // prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &other);

    QPoint boxCentre;
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        boxCentre = dialog.frameGeometry().center();
        return int(mrOk);
    });
    TDialog::ShowError(u"Przekroczony czas oczekiwania"_s);
    const QPoint expected = other.frameGeometry().center();
    // Allows two pixels for rounding when the sizes are halved.
    EXPECT_LE((boxCentre - expected).manhattanLength(), 2) << boxCentre.x() << "," << boxCentre.y();
}

TEST_F(DialogsTest, RichTextViewerShowsFormattedText)
{
    // Covers both ways of writing "ł": the byte b3 in code page 1250 and the Unicode number 322,
    // whose fallback "?" must be skipped. The font table and the generator group must leave no
    // text behind.
    const QString rtf = u"{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}}"
                        u"{\\*\\generator Test;}\\pard\\qc\\b Zak\\'b3adka\\b0\\par"
                        u"\\pard Zwyk\\u322?y tekst\\line druga \\{linia\\}\\par}"_s;
    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TRTFViewerForm&>(dialog);
        QTextDocument* document = form.RTF->document();
        EXPECT_TRUE(form.RTF->isReadOnly());
        // The last \par ends the second paragraph, so the text ends with a line break.
        EXPECT_EQ(document->toPlainText(), u"Zakładka\nZwykły tekst\ndruga {linia}\n"_s);
        const QTextBlock first = document->firstBlock();
        // Masked because the alignment value can also carry vertical flags.
        EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        const QTextBlock second = first.next();
        // \b0 ended the bold in the first paragraph, and it must not come back in the second.
        EXPECT_EQ(second.begin().fragment().charFormat().fontWeight(), QFont::Normal);
        EXPECT_EQ(form.OK->text(), u"OK"_s);
        return ShowAndPress(form, Qt::Key_Return);
    });
    answerer.Then([](QDialog& dialog) {
        // A text without the RTF header is shown as it is, with its braces and backslash.
        EXPECT_EQ(static_cast<TRTFViewerForm&>(dialog).RTF->toPlainText(), u"zwykły {\\b tekst}"_s);
        return int(mrOk);
    });
    TDialog::ShowRTFInfo(u"Opis"_s, rtf);
    TDialog::ShowRTFInfo(u"Opis"_s, u"zwykły {\\b tekst}"_s);
    EXPECT_EQ(answerer.Titles, (QStringList { u"Opis"_s, u"Opis"_s }));
}

// Feeds the reader an unclosed group, surplus closing braces with a lone backslash, bad and
// cut-off hexadecimal digits, a number too large for an int, and a fallback count of 5 with fewer
// characters left.
TEST(RichTextReader, SurvivesBrokenInput)
{
    for (const QString& rtf : { u"{\\rtf1"_s, u"{\\rtf1}}}}\\"_s, u"{\\rtf1 \\'zz\\'4"_s, u"{\\rtf1\\u99999999999 x}"_s,
             u"{\\rtf1\\uc5\\u322 ab}"_s }) {
        QTextDocument document;
        Common::Dialogs::RTFViewer::LoadRichText(document, rtf);
        // A result shorter than the source shows that the input was read as RTF and not merely
        // shown as plain text.
        EXPECT_LT(document.toPlainText().size(), rtf.size()) << rtf.toStdString();
    }
}

// The dialog opens in the folder of the given name, and the chosen file replaces the name in the
// caller's variable.
TEST_F(DialogsTest, SaveFileNameStartsInTheFolderOfTheName)
{
    QTemporaryDir dir;
    const QString name = dir.path() + u"/raport.txt"_s;
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(fileDialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(fileDialog.acceptMode(), QFileDialog::AcceptSave);
        fileDialog.selectFile(u"inny.txt"_s);
        return int(QDialog::Accepted);
    });
    QString fileName = name;
    ASSERT_TRUE(TDialog::GetSaveFileName(u"Zapisz"_s, fileName));
    EXPECT_EQ(fileName, dir.path() + u"/inny.txt"_s);
    EXPECT_EQ(answerer.Titles, QStringList { u"Zapisz"_s });

    QString empty;
    // An empty name is an error of the caller and raises an exception instead of opening a dialog,
    // so no answer is queued for it.
    EXPECT_THROW(TDialog::GetSaveFileName(u"Zapisz"_s, empty), EArgumentException);
}

// The first call picks a subfolder and the second is rejected; the variable keeps the subfolder
// from the first.
TEST_F(DialogsTest, FolderNameStartsInTheFolder)
{
    QTemporaryDir dir;
    // The folder must exist, as the dialog chooses among existing directories.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(fileDialog.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(QDir(fileDialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        fileDialog.selectFile(dir.path() + u"/sub"_s);
        return int(QDialog::Accepted);
    });
    answerer.Then([](QDialog&) { return int(QDialog::Rejected); });
    QString folder = dir.path();
    ASSERT_TRUE(TDialog::GetFolderName(u"Folder"_s, folder));
    EXPECT_EQ(folder, dir.path() + u"/sub"_s);
    EXPECT_FALSE(TDialog::GetFolderName(u"Folder"_s, folder));
    EXPECT_EQ(folder, dir.path() + u"/sub"_s);
}

// One dialog through the real modal loop, answered by a timer.
TEST_F(DialogsTest, RealModalConfirmationAnsweredByATimer)
{
    // No TModalAnswerer is used here, so the hook must already hold a function that can run the
    // dialog.
    ASSERT_TRUE(ExecuteModalHook);
    bool answered = false;
    // Started before the call, because Confirmed does not return until the box is closed; the
    // timer fires once the box's own event loop runs.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TMessageBoxForm*>(QApplication::activeModalWidget());
        // Returns from the lambda only, not from the test. The box would then stay open until the
        // safety timer closes it.
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        answered = true;
        ButtonWithText(*box, u"Tak"_s)->click();
    });
    // A safety net so a broken dialog cannot hang the test run.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        // Closing the box counts as No, so a stuck test ends with a failure after 10 seconds. When
        // the test finishes sooner, the timer is destroyed with it.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    safety.start(10000);
    // The default is No, so true can come only from the click on "Tak".
    EXPECT_TRUE(TDialog::Confirmed(u"Czy na pewno?"_s, false));
    EXPECT_TRUE(answered);
}

// Renders every dialog form to a picture beside the test program.
TEST_F(DialogsTest, ScreenshotsRender)
{
    const QString folder = QCoreApplication::applicationDirPath() + u"/screenshots"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList saved;
    // Makes an answer that shows the dialog, takes its picture and cancels it.
    const auto shoot = [&](const QString& name) {
        // The name is copied because the parameter is gone by the time the answer runs; the folder
        // and the list live as long as the test.
        return [&, name](QDialog& dialog) {
            dialog.show();
            // Every button the dialog shows must be in the picture.
            QList<const QWidget*> buttons;
            for (const QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->isVisibleTo(&dialog))
                    buttons << button;
            EXPECT_FALSE(buttons.isEmpty()) << name.toStdString();
            AppTest::CheckScreenshot(dialog, name, buttons);
            // A form counts only when its PNG can be loaded back from the folder, so a missing or
            // unreadable file shows up in the total below.
            if (!QImage(folder + u"/"_s + name + u".png"_s).isNull())
                saved << name;
            return int(mrCancel);
        };
    };
    // The names are matched to the dialogs by order alone, so this chain must follow the order of
    // the calls below.
    TModalAnswerer answerer;
    answerer.Then(shoot(u"MessageBox"_s))
        .Then(shoot(u"InputBox"_s))
        .Then(shoot(u"LoginBox"_s))
        .Then(shoot(u"ListBox"_s))
        .Then(shoot(u"RTFViewer"_s));
    TDialog::Confirmed(u"Czy zapisać zmiany w pliku przed zamknięciem okna?"_s, true);
    QString text = u"tekst"_s;
    TDialog::InputBox(u"Nazwa"_s, u"Podaj nazwę:"_s, text);
    QString login = u"serwis"_s, password;
    bool usePassword = true;
    TDialog::LoginBox(u"Logowanie"_s, u"Użytkownik:"_s, login, u"Hasło"_s, usePassword, password);
    TDialog::SelectIndex(u"Port"_s, u"Wybierz port:"_s, { u"ttyS0"_s, u"ttyUSB0"_s }, 1, 5);
    TDialog::ShowRTFInfo(u"Opis"_s, u"{\\rtf1 \\b Pogrubiony\\b0  tekst\\par}"_s);
    // One picture for each of the five calls.
    EXPECT_EQ(saved.size(), 5);
}

} // namespace
