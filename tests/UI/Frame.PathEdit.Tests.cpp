/*
 * Exercises a path field with a browse button: its layout, its two signals and the file dialog it
 * opens. One signal reports changes of the text, the other reports that a path has settled, so the
 * tests count emissions with spies as well as compare the path. Dialogs are answered by a
 * TModalAnswerer, whose reply has to be queued before the button is pressed; the outcome is
 * checked right after the press returns.
 */
#include "Frame.PathEdit.h"

#include "ModalAnswerer.h"
#include "UI.Modal.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Resolves symbolic links, so a temporary folder reached by two routes compares equal. QDir gives
// an empty string for a folder that does not exist, so both sides of a comparison must exist.
QString Canonical(const QString& path)
{
    return QDir(path).canonicalPath();
}

TEST(PathEditFrame, StartsAsAnOpenFileChooser)
{
    TPathEditFrame frame;
    EXPECT_EQ(frame.Mode(), pemFileOpen);
    EXPECT_EQ(frame.DialogTitle(), u"Wskaż plik"_s);
    EXPECT_EQ(frame.size(), QSize(400, 24));
    EXPECT_EQ(frame.BrowseButton->text(), u"..."_s);
}

TEST(PathEditFrame, ButtonStaysAtTheRightEdge)
{
    TPathEditFrame frame;
    frame.show();
    frame.resize(600, 24);
    // QRect::right() is x + width - 1, hence 599 in a frame 600 wide.
    EXPECT_EQ(frame.BrowseButton->geometry().right(), 599);
    EXPECT_EQ(frame.BrowseButton->height(), frame.PathEdit->height());
    // The edit ends 4 pixels before the button; the + 1 turns the last pixel of the edit into the
    // first one after it.
    EXPECT_EQ(frame.PathEdit->geometry().right() + 1, frame.BrowseButton->x() - 4);
}

TEST(PathEditFrame, EveryChangeOfTheTextIsReported)
{
    TPathEditFrame frame;
    QSignalSpy spy(&frame, &TPathEditFrame::OnPathChange);
    frame.SetPath(u"/tmp/a"_s);
    // Inserts at the caret, which setText leaves at the end, so "/tmp/a" becomes "/tmp/ab" and
    // counts as the second change.
    frame.PathEdit->insert(u"b"_s);
    ASSERT_EQ(spy.count(), 2);
    // The signal carries the frame itself as its first argument.
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), &frame);
    EXPECT_EQ(frame.Path(), u"/tmp/ab"_s);
}

// A path is confirmed when set, on Enter and on leaving the edit changed,
// never per keystroke.
TEST(PathEditFrame, APathIsConfirmedWhenSettledNotPerKeystroke)
{
    TPathEditFrame frame;
    QSignalSpy confirmed(&frame, &TPathEditFrame::OnPathConfirm);
    // Sends the focus event straight to the edit, so the test needs neither a shown nor an active
    // window.
    const auto leave = [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(frame.PathEdit, &out);
    };
    frame.SetPath(u"/tmp/a"_s);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).value<QObject*>(), &frame);

    QTest::keyClicks(frame.PathEdit, u"bc"_s);
    EXPECT_EQ(frame.Path(), u"/tmp/abc"_s);
    EXPECT_EQ(confirmed.count(), 1);
    QTest::keyClick(frame.PathEdit, Qt::Key_Return);
    EXPECT_EQ(confirmed.count(), 2);
    // Enter again confirms again; leaving unchanged does not.
    QTest::keyClick(frame.PathEdit, Qt::Key_Enter);
    EXPECT_EQ(confirmed.count(), 3);
    leave();
    // ConfirmPath tells whether it confirmed anything; the path is the same as at the last Enter,
    // so it returns false and the count stays at 3.
    EXPECT_FALSE(frame.ConfirmPath());
    EXPECT_EQ(confirmed.count(), 3);

    QTest::keyClick(frame.PathEdit, Qt::Key_Backspace);
    leave();
    EXPECT_EQ(confirmed.count(), 4);
    // Back to "/tmp/a", which was confirmed at the start. It counts again because "/tmp/ab" has
    // been confirmed in between.
    QTest::keyClick(frame.PathEdit, Qt::Key_Backspace);
    EXPECT_TRUE(frame.ConfirmPath());
    EXPECT_EQ(confirmed.count(), 5);
    EXPECT_EQ(frame.Path(), u"/tmp/a"_s);
}

// In a dialog, as in the views of the operations window: Enter in the path
// field confirms the path and presses no button, also after the "..." had
// the focus; Enter on the "..." itself browses.
TEST(PathEditFrame, EnterInTheFieldNeverBrowses)
{
    TModalForm form;
    auto* frame = new TPathEditFrame(&form);
    frame->SetPath(u"/tmp/a.txt"_s);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QSignalSpy confirmed(frame, &TPathEditFrame::OnPathConfirm);
    // With no reply queued, the answerer serves as a detector: a dialog opened by mistake would
    // leave its title in Titles.
    TModalAnswerer dialogs;
    // The second round focuses the button first. In a QDialog an auto-default push button can
    // become the default one by getting the focus, and Enter in a field would then press it.
    for (QWidget* before : { static_cast<QWidget*>(frame->PathEdit), static_cast<QWidget*>(frame->BrowseButton) }) {
        before->setFocus(Qt::TabFocusReason);
        frame->PathEdit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(frame->PathEdit->hasFocus());
        QTest::keyClick(frame->PathEdit, Qt::Key_Return);
        EXPECT_FALSE(frame->BrowseButton->isDefault());
    }
    // One confirmation per round, although the path did not change between them.
    EXPECT_EQ(confirmed.count(), 2);
    EXPECT_TRUE(dialogs.Titles.isEmpty()) << dialogs.Titles.join(u", "_s).toStdString();

    dialogs.Then([](QDialog&) { return int(QDialog::Rejected); });
    frame->BrowseButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(frame->BrowseButton, Qt::Key_Return);
    EXPECT_EQ(dialogs.Titles.size(), 1);
}

TEST(PathEditFrame, BrowseStartsInTheTypedFolderOrTheFolderOfTheTypedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    const QString sub = dir.path() + u"/sub"_s;
    // Blanks around a typed folder are ignored. In the file modes the last part of the text is
    // taken as a file name even if it is an existing folder, so typing "sub" starts in its parent.
    const struct
    {
        TPathEditMode Mode;
        QString Typed;
        QString ExpectedStart;
        QFileDialog::FileMode FileMode;
    } cases[] = {
        { pemFolder, u"  "_s + sub + u"  "_s, sub, QFileDialog::Directory },
        { pemFileOpen, sub + u"/plik.txt"_s, sub, QFileDialog::ExistingFile },
        { pemFileSave, sub + u"/plik.txt"_s, sub, QFileDialog::AnyFile },
        { pemFileOpen, sub, dir.path(), QFileDialog::ExistingFile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        TPathEditFrame frame;
        frame.SetMode(c.Mode);
        // The filter is given as description and pattern separated by a bar; the dialog has to
        // show the description.
        frame.SetFilter(u"Pliki tekstu (*.txt)|*.txt"_s);
        frame.SetDefaultExt(u"txt"_s);
        frame.SetPath(c.Typed);
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            auto& fileDialog = static_cast<QFileDialog&>(dialog);
            EXPECT_EQ(Canonical(fileDialog.directory().path()), Canonical(c.ExpectedStart));
            EXPECT_EQ(fileDialog.fileMode(), c.FileMode);
            EXPECT_EQ(fileDialog.windowTitle(), u"Wskaż plik"_s);
            if (c.Mode != pemFolder) {
                EXPECT_TRUE(fileDialog.nameFilters().value(0).startsWith(u"Pliki tekstu"_s));
            }
            return int(QDialog::Rejected);
        });
        frame.BrowseButton->click();
        // A cancelled dialog leaves the typed text as it was, including the blanks around it.
        EXPECT_EQ(frame.Path(), c.Typed);
    }
}

TEST(PathEditFrame, ConfirmedChoiceBecomesThePath)
{
    QTemporaryDir dir;
    TPathEditFrame frame;
    frame.SetMode(pemFileSave);
    frame.SetDefaultExt(u"txt"_s);
    frame.SetPath(dir.path() + u"/stary.txt"_s);
    // The spies are created after SetPath, so they count only what the dialog causes.
    QSignalSpy spy(&frame, &TPathEditFrame::OnPathChange);
    QSignalSpy confirmed(&frame, &TPathEditFrame::OnPathConfirm);
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        // Only the folder is proposed, not the name.
        EXPECT_EQ(fileDialog.selectedFiles().value(0).endsWith(u"stary.txt"_s), false);
        // The name is given without an extension; "nowy" becomes "nowy.txt" through the default
        // one.
        fileDialog.selectFile(u"nowy"_s);
        return int(QDialog::Accepted);
    });
    frame.BrowseButtonClick();
    // Only the folder is made canonical, since the chosen file was never created.
    EXPECT_EQ(Canonical(QFileInfo(frame.Path()).path()), Canonical(dir.path()));
    EXPECT_EQ(QFileInfo(frame.Path()).fileName(), u"nowy.txt"_s);
    // A chosen file is one change and one confirmation, the same as a path set by SetPath.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(confirmed.count(), 1);
}

} // namespace
