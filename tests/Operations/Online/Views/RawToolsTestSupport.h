#pragma once

#include "OnlineViewsTestSupport.h"

#include <QFileDialog>
#include <QPlainTextEdit>

namespace RawToolsTest {

using AppTest::ClickWhenPumped;
using AppTest::U;

inline QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The raw-sequence, log, modem-line and timing views against the scripted
// printer.
class RawToolsViewTest : public OnlineTest::TOnlineViewTest
{
protected:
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
};

} // namespace RawToolsTest
