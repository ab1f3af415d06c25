#pragma once

#include "Translation.h"
#include "UI.Modal.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// Answers the modal dialogs that the code under test shows, one queued answer
// each, in order, without a modal loop. A dialog with no answer left fails
// the test and is rejected.
class TModalAnswerer
{
public:
    using TAnswer = std::function<int(QDialog& dialog)>;

    TModalAnswerer()
        : FPrevious(UI::Modal::ExecuteModalHook)
    {
        UI::Modal::ExecuteModalHook = [this](QDialog& dialog) {
            Titles << dialog.windowTitle();
            if (FAnswers.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            const TAnswer answer = FAnswers.front();
            FAnswers.pop_front();
            return answer(dialog);
        };
    }
    ~TModalAnswerer()
    {
        UI::Modal::ExecuteModalHook = FPrevious;
        EXPECT_TRUE(FAnswers.empty()) << FAnswers.size() << " dialog(s) expected but not shown";
    }
    TModalAnswerer(const TModalAnswerer&) = delete;
    TModalAnswerer& operator=(const TModalAnswerer&) = delete;

    TModalAnswerer& Then(TAnswer answer)
    {
        FAnswers.push_back(std::move(answer));
        return *this;
    }

    // Window titles of the dialogs shown, in order.
    QStringList Titles;

private:
    UI::Modal::TModalHook FPrevious;
    std::deque<TAnswer> FAnswers;
};

// Answers a file dialog: keeps the folder it opened in, then chooses the
// file, or cancels when none is given.
inline TModalAnswerer::TAnswer LookAtFileDialog(QString& folder, const QString& chosen = QString())
{
    return [&folder, chosen](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        folder = files.directory().absolutePath();
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        files.selectFile(chosen);
        return int(QDialog::Accepted);
    };
}

// The title of the dialog that `show` opens, answered with cancel, in each
// language, Polish first; the translation starts afresh after.
inline QStringList DialogTitlesInEachLanguage(TModalAnswerer& dialogs, const std::function<void()>& show)
{
    QStringList titles;
    for (const quint8 language : { Translation::LanguagePolish, Translation::LanguageEnglish }) {
        Translation::SetLanguage(language);
        dialogs.Then([](QDialog&) { return int(QDialog::Rejected); });
        show();
        titles << dialogs.Titles.value(dialogs.Titles.size() - 1);
    }
    Translation::ResetForTesting();
    return titles;
}
