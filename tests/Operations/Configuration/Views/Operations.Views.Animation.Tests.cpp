/*
 * Drives the animation view like a user, by choosing an action and clicking buttons, and compares
 * the commands that reach the scripted printer with what the view shows. A test first scripts
 * answers or failures in Model, then makes the view, picks an action by its index and clicks
 * ButtonSend or ButtonRead. Sent() grows through the whole test, so a later step is checked by its
 * place in that list. Where commands may still be on their way after a click, the test waits with
 * WaitForSent() before comparing.
 */
#include "Operations.Views.Animation.h"

#include "Common.Dialogs.MessageBox.h"
#include "ConfigurationViewsTestSupport.h"
#include "Frame.PathEdit.h"
#include "Protocol.Commands.Animation.h"
#include "Protocol.Encoding.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ConfigurationTest;

namespace {

class AnimationViewTest : public ConfigurationViewTest
{
protected:
    // The bytes are on disk when the path is returned, as the file is closed on leaving. The
    // file's own name matters, because the view sends it to the printer as the animation's name.
    QString WriteAnimation(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The action is an index into the ActionType box, so a changed order of its entries breaks
    // these tests.
    TAnimationView* MakeWithFile(const QString& path, int action)
    {
        auto* view = Make<TAnimationView>(3);
        view->FAnimationFile->SetPath(path);
        Choose(view->ActionType, action);
        return view;
    }

    QStringList Names(const TAnimationView* view) const
    {
        QStringList names;
        // Row 0 holds the captions, so the names start at row 1.
        for (int row = 1; row < view->Grid->RowCount(); ++row)
            names << view->Grid->Cells(0, row);
        return names;
    }

    QTemporaryDir Dir;
};

TEST_F(AnimationViewTest, UploadAndActivateSendsEveryChunk)
{
    QByteArray data(50000, '\0');
    // The pattern repeats every 251 bytes, so chunks of a round size begin with different values,
    // and a swapped or repeated chunk would not go unnoticed.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    auto* view = MakeWithFile(WriteAnimation(QStringLiteral("intro.anm"), data), 1);
    ASSERT_TRUE(view->ButtonSend->isEnabled());
    view->ButtonSend->click();
    // Five commands: the stop command, three chunks for the 50000 bytes, and the activation.
    ASSERT_TRUE(WaitForSent(5));
    QList<QByteArray> expected { "20;0@A0/0/\r\r" };
    expected << Protocol::Commands::Animation::BuildUploadCommands(
        data, QStringLiteral("intro.anm"), Session.OutputCodePage());
    // The same command as the first one, now with a name: an empty name stops the show, a given
    // one starts that animation.
    expected << "20;0@A0/0/intro.anm\r\r";
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(view->ProgressBar->value(), 5);
    EXPECT_EQ(view->ProgressBar->maximum(), 5);
    EXPECT_TRUE(view->MessagePanel->isHidden());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AnimationViewTest, ARefusedChunkStopsTheSeries)
{
    UseErrorMode(ehmQueryResults);
    // Only the second chunk is refused, since the number at the front of an upload command counts
    // the chunks from 0.
    Model.Fail("1;1@A", 5);
    auto* view = MakeWithFile(WriteAnimation(QStringLiteral("a.anm"), QByteArray(50000, 'x')), 1);
    view->ButtonSend->click();
    EXPECT_FALSE(Errors.isEmpty());
    const QList<QByteArray> sent = Sent();
    // The stop command, chunk 0 and the refused chunk 1. The third chunk and the activation must
    // not follow, or the printer would be told to show an incomplete animation.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[1].startsWith("0;1@A50000/"));
    EXPECT_TRUE(sent[2].startsWith("1;1@A50000/"));
    // The stop command and chunk 0 are counted as done, the refused chunk is not.
    EXPECT_EQ(view->ProgressBar->value(), 2);
    EXPECT_TRUE(view->MessagePanel->isHidden());
}

TEST_F(AnimationViewTest, FileChecksBeforeAnythingIsSent)
{
    QString message;
    const auto clickAndRead = [&](TAnimationView* view) {
        // Cleared first, so that a click that opens no message box leaves an empty text and not
        // that of the check before.
        message.clear();
        TModalAnswerer answerer;
        // Has to be set up before the click, because the click does not return until the modal box
        // has been closed.
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    };
    auto* view = MakeWithFile(Dir.filePath(QStringLiteral("missing.anm")), 0);
    clickAndRead(view);
    EXPECT_EQ(message, U("Najpierw wskaż istniejący plik animacji."));

    // Linux names may hold control characters; they would shift the fields.
    view->FAnimationFile->SetPath(WriteAnimation(QStringLiteral("a\tb.anm"), "abc"));
    clickAndRead(view);
    EXPECT_EQ(message, U("Nazwa animacji zawiera znak sterujący. Zmień nazwę pliku."));

    const QString big = WriteAnimation(QStringLiteral("big.anm"), QByteArray());
    QFile file(big);
    // Growing the file by its size avoids writing 32 MiB of data; one byte over the limit is
    // enough for the refusal.
    ASSERT_TRUE(file.resize(Operations::Views::Animation::MaxFileSize + 1));
    view->FAnimationFile->SetPath(big);
    clickAndRead(view);
    EXPECT_EQ(message, U("Plik animacji jest większy niż 32 MiB."));
    // Commands may arrive with a delay. Without this pause the next check could pass before a
    // command sent by mistake has been recorded.
    QThread::msleep(50);
    EXPECT_TRUE(Sent().isEmpty());

    // An empty file sends only the stop command.
    view->FAnimationFile->SetPath(WriteAnimation(QStringLiteral("empty.anm"), QByteArray()));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "20;0@A0/0/\r\r" }));
}

TEST_F(AnimationViewTest, ListShowsNamesAndDeletingReadsItAgain)
{
    Model.Answer("30;0@A", "30@Aa.anm;;b.anm;\r", true);
    Model.Answer("10;0@A", "10@A1F2E/", true);
    auto* view = Make<TAnimationView>(3);
    Owner.resize(600, 500);
    view->resize(600, 500);
    Owner.show();
    Choose(view->ActionType, 5);
    view->ButtonRead->click();
    // The answer has an empty item between the two names, which must not become a row.
    EXPECT_EQ(Names(view), QStringList({ "a.anm", "b.anm" }));
    EXPECT_EQ(view->Grid->currentRow(), 1);
    // The row buttons get their place once the event loop runs, so their state is checked after
    // this.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->RowDeleteButton->isHidden());

    // The row buttons act on the current row, here b.anm.
    view->Grid->setCurrentCell(2, 0);
    view->RowCRCButton->click();
    EXPECT_EQ(view->ActionType->currentIndex(), 7);
    // Column 1 takes the checksum; the rows read before stay, so row 2 is still b.anm.
    EXPECT_EQ(view->Grid->Cells(1, 2), QStringLiteral("1F2E"));

    view->RowDeleteButton->click();
    EXPECT_EQ(view->ActionType->currentIndex(), 5);
    // In order: the list, the checksum of b.anm, then the stop command, the deletion and the list
    // again. The show is stopped before the file is deleted.
    EXPECT_EQ(Sent(),
        QList<QByteArray>(
            { "30;0@A0/0/\r\r", "10;0@A0/0/b.anm\r\r", "20;0@A0/0/\r\r", "9;0@A0/0/b.anm\r\r", "30;0@A0/0/\r\r" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// Once shown, the name column fills what the other columns leave of the
// grid, whose row-button columns share a caption; a row without an
// animation is current but not shown selected, and a read list's first
// animation is.
TEST_F(AnimationViewTest, TheGridFillsItsWidthAndSelectsOnlyAnimations)
{
    Model.Answer("30;0@A", "30@Aa.anm;b.anm;\r", true);
    auto* view = Make<TAnimationView>(3);
    Owner.resize(700, 500);
    view->resize(700, 500);
    Owner.show();
    QCoreApplication::processEvents();
    TStringGrid& grid = *view->Grid;
    int columns = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        columns += grid.columnWidth(col);
    // Each column is followed by a grid line and there is one more at the edge, so n columns add n
    // + 1 pixels when the grid is shown and none otherwise.
    EXPECT_EQ(columns + (grid.ColCount() + 1) * (grid.showGrid() ? 1 : 0), grid.viewport()->width());
    // The caption cell at column 2 covers the three button columns.
    EXPECT_EQ(grid.columnSpan(0, 2), 3);
    EXPECT_FALSE(grid.Cells(2, 0).isEmpty());
    EXPECT_EQ(grid.currentRow(), 1);
    // The current row and the selection are separate things in Qt: row 1 is current here, yet
    // nothing may look selected while it holds no animation.
    EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());

    Choose(view->ActionType, 5);
    view->ButtonRead->click();
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AnimationViewTest, ReadsTheFileCRCAndTheActiveName)
{
    Model.Answer("10;0@A", "10@AABCD/", true);
    Model.Answer(
        "21;0@A", "21@A" + Protocol::Encoding::EncodeForPrinter(U("Łódź.anm"), Session.InputCodePage()) + "/", true);
    Model.Answer("30;0@A", "30@A;;\r", true);
    auto* view = MakeWithFile(WriteAnimation(QStringLiteral("x.anm"), "abc"), 3);
    view->ButtonRead->click();
    // The captions and a single row: asking for one checksum lists just the chosen file.
    EXPECT_EQ(view->Grid->RowCount(), 2);
    EXPECT_EQ(view->Grid->Cells(0, 1), QStringLiteral("x.anm"));
    EXPECT_EQ(view->Grid->Cells(1, 1), QStringLiteral("ABCD"));

    Choose(view->ActionType, 9);
    view->ButtonRead->click();
    // The name was encoded with the session's input code page, so the Polish letters survive only
    // if the view decodes with the same one.
    EXPECT_EQ(Names(view), QStringList({ U("Łódź.anm") }));

    // A list with empty items only: one empty row, no row buttons.
    Choose(view->ActionType, 5);
    view->ButtonRead->click();
    EXPECT_EQ(Names(view), QStringList({ QString() }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->RowCRCButton->isHidden());
    // Activating the empty row stops showing animations.
    Choose(view->ActionType, 6);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    // Index 3, after the three reads. The empty name turns the activation into the stop command.
    EXPECT_EQ(Sent().at(3), "20;0@A0/0/\r\r");
}

} // namespace
