#pragma once

#include "AppTestSupport.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Online.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace RawToolsTest {

using AppTest::U;

// Clicks the button as soon as the running action processes events.
inline void ClickWhenPumped(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
}

inline QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The raw-sequence, log, modem-line and timing views against the scripted
// printer, on an empty settings file, with a folder for their files; errors
// of clicks collected.
class RawToolsViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded, its actions enabled.
    template <typename TView> std::unique_ptr<TView> Make(int operationId)
    {
        TOperationView* view = Operations::Views::Factory::CreateOperationView(operationId, &Owner, &Session);
        auto* typed = dynamic_cast<TView*>(view);
        EXPECT_NE(typed, nullptr) << operationId;
        if (!typed) {
            delete view;
            return nullptr;
        }
        typed->LoadState();
        typed->SetActionsEnabled(true);
        return std::unique_ptr<TView>(typed);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Folder.filePath(name);
        TestFiles::WriteFile(path, bytes);
        return path;
    }

    // The next file dialog chooses the file (an empty name cancels it),
    // after checking its default extension.
    static TModalAnswerer::TAnswer ChooseFile(const QString& path, const QString& extension)
    {
        return [path, extension](QDialog& dialog) {
            auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
            EXPECT_NE(fileDialog, nullptr) << dialog.windowTitle().toStdString();
            if (!fileDialog || path.isEmpty())
                return int(QDialog::Rejected);
            EXPECT_EQ(fileDialog->defaultSuffix(), extension);
            fileDialog->selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    // Clicks the button with a file chosen in its dialog.
    void ClickWithFile(QAbstractButton* button, const QString& path, const QString& extension)
    {
        TModalAnswerer answerer;
        answerer.Then(ChooseFile(path, extension));
        button->click();
    }

    // The first message box's text; the box is answered with OK.
    template <typename TAction> QString MessageOf(TAction action)
    {
        QString message;
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        action();
        return message;
    }

    QWidget Owner;
    QTemporaryDir Folder;
};

} // namespace RawToolsTest
