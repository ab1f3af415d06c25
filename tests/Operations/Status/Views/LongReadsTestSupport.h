#pragma once

#include "StatusViewsTestSupport.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace LongReadsTest {

using AppTest::ClickWhenPumped;
using AppTest::U;
using StatusTest::Choose;

inline QString Text(const QPlainTextEdit* memo)
{
    return memo->toPlainText();
}

// The long-read views against the scripted printer, with a folder for the
// files they save.
class LongReadViewTest : public StatusTest::StatusViewTest
{
protected:
    // Chooses the file in the save dialog; an empty name cancels it.
    void SaveAs(QPushButton* save, const QString& path, const char* title)
    {
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(fileDialog.windowTitle(), U(title));
            EXPECT_EQ(fileDialog.defaultSuffix(), QStringLiteral("txt"));
            if (path.isEmpty())
                return int(QDialog::Rejected);
            fileDialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        save->click();
    }

    static QByteArray ReadFile(const QString& path) { return TestFiles::ReadFile(path); }

    QTemporaryDir Folder;
};

} // namespace LongReadsTest
