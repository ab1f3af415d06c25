#include "App.Application.h"

#include "AppTestSupport.h"
#include "Common.Dialogs.h"
#include "ModalAnswerer.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <gtest/gtest.h>
#include <QLabel>

#include <stdexcept>

namespace {

// Answers one message box with OK and keeps its text.
TModalAnswerer::TAnswer KeepText(QString& text)
{
    return [&text](QDialog& dialog) {
        if (auto* box = qobject_cast<TMessageBoxForm*>(&dialog))
            text = box->MessageLabel->text();
        return int(UI::Modal::mrOk);
    };
}

} // namespace

TEST(StartupStep, AFailureIsShownAndStartupGoesOn)
{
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
    TModalAnswerer noDialogs;
    App::Application::RunStartupStep(Translation::UI::ApplyStartupLanguage);
    EXPECT_EQ(Translation::GetLanguage(), Translation::LanguagePolish);
    EXPECT_TRUE(noDialogs.Titles.isEmpty());
}
