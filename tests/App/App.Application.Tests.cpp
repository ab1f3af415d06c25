/*
 * Checks what happens around the start of the program: a startup step that throws, a start in
 * Polish, and the font given to the forms. Message boxes are met by a queued answer that copies
 * their text and presses OK, so no test waits for a user. The application font is shared state,
 * which the font test saves and restores.
 */
#include "App.Application.h"

#include "AppTestSupport.h"
#include "Common.Dialogs.h"
#include "ModalAnswerer.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <stdexcept>

namespace {

// Answers one message box with OK and keeps its text.
TModalAnswerer::TAnswer KeepText(QString& text)
{
    // The text is captured by reference, so the caller's string has to outlive the dialog.
    return [&text](QDialog& dialog) {
        if (auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
            text = box->MessageLabel->text();
        return int(UI::Modal::mrOk);
    };
}

} // namespace

TEST(StartupStep, AFailureIsShownAndStartupGoesOn)
{
    // The first message already ends with a full stop and must not get a second one; the other
    // gains one.
    const struct
    {
        std::function<void()> step;
        const char* shown;
    } cases[] = {
        { [] { throw EInvalidDictionaryLine(QStringLiteral("Nieprawidłowa linia słownika tłumaczeń (linia 4).")); },
            "Nieprawidłowa linia słownika tłumaczeń (linia 4)." },
        // The box ends a message with a full stop, as the handler's box does.
        { [] { throw std::runtime_error("Brak pliku"); }, "Brak pliku." },
    };
    for (const auto& c : cases) {
        QString text;
        // A new answerer for each case, so that Titles holds just the box of this step.
        TModalAnswerer dialogs;
        dialogs.Then(KeepText(text));
        bool nextStepRan = false;
        EXPECT_NO_THROW(App::Application::RunStartupStep(c.step));
        App::Application::RunStartupStep([&] { nextStepRan = true; });
        EXPECT_EQ(dialogs.Titles, QStringList { QStringLiteral("Pelmar 3") });
        EXPECT_EQ(text, QString::fromUtf8(c.shown));
        EXPECT_TRUE(nextStepRan);
    }
}

TEST(StartupStep, APolishStartShowsNothingAndStaysPolish)
{
    AppTest::ResetSettings();
    // No answer is queued; the empty Titles below shows that no dialog came up.
    TModalAnswerer noDialogs;
    App::Application::RunStartupStep(Translation::UI::ApplyStartupLanguage);
    EXPECT_EQ(Translation::GetLanguage(), Translation::LanguagePolish);
    EXPECT_TRUE(noDialogs.Titles.isEmpty());
}

// The forms keep the size they are laid out for whatever size the
// desktop's theme gives its font, and the theme's family.
TEST(FormFont, TheFormsKeepTheirSizeInTheDesktopsFamily)
{
    const QFont offscreen = QApplication::font();
    for (const int themePoints : { 9, 11, 14 }) {
        SCOPED_TRACE(themePoints);
        QFont theme(QStringLiteral("DejaVu Serif"));
        theme.setPointSize(themePoints);
        QApplication::setFont(theme);
        App::Application::UseFormFont();
        EXPECT_EQ(QApplication::font().pointSize(), App::Application::FormFontPoints);
        EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Serif"));
        // Made after UseFormFont, because the label takes its font from the application. With a 14
        // point theme its height must still be that of the 9 point font.
        QLabel label(QStringLiteral("Odczytaj wersję"));
        EXPECT_EQ(label.fontMetrics().height(), QFontMetrics(QFont(QStringLiteral("DejaVu Serif"), 9)).height());
    }
    QApplication::setFont(offscreen);
}
