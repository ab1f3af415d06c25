/*
 * Tests the view that uploads a graphic header file to the printer, or deletes the stored one.
 * Files are written to a temporary folder and handed over with SetPath, and ButtonSend turns them
 * into a series of commands that Sent() records. The expected series comes from
 * BuildHeaderUploadCommands, so the tests check the view's part: what it reads, when it refuses
 * and when it stops.
 */
#include "Operations.Views.GraphicHeader.h"

#include "ConfigurationViewsTestSupport.h"
#include "Frame.PathEdit.h"
#include "Protocol.Commands.GraphicHeader.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ConfigurationTest;

namespace {

class GraphicHeaderViewTest : public ConfigurationViewTest
{
protected:
    QString WriteFile(const QString& name, const QByteArray& data)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, as a fatal assertion needs a void function. The QFile closes on
        // return, so the data is on disk before the path is used.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir Folder;
};

TEST_F(GraphicHeaderViewTest, StoresTheFileInChunks)
{
    auto* view = Make<TGraphicHeaderView>(83);
    ASSERT_NE(view, nullptr);
    // 300 bytes run through every byte value and make three chunks: 128 + 128 + 44. The data goes
    // out as hex, as in 000102.
    QByteArray data(300, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    view->FBitmapFile->SetPath(WriteFile(QStringLiteral("logo.bmp"), data));
    Choose(view->Alignment, 1);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    EXPECT_EQ(Sent(), Protocol::Commands::GraphicHeader::BuildHeaderUploadCommands(1, data));
    EXPECT_TRUE(Sent().value(0).startsWith("0^f1/300/128/128/000102"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GraphicHeaderViewTest, EmptyMissingAndOversizedFiles)
{
    auto* view = Make<TGraphicHeaderView>(83);
    // An empty file sends nothing and says nothing.
    view->FBitmapFile->SetPath(WriteFile(QStringLiteral("empty.bmp"), {}));
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty());

    // A missing file is named, nothing sent.
    const QString missing = Folder.filePath(QStringLiteral("none.bmp"));
    view->FBitmapFile->SetPath(missing);
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Nie odnaleziono pliku ") + missing);

    // A file too large for a header is refused before anything goes out.
    const QByteArray large(Operations::Views::GraphicHeader::MaxFileSize + 1, 'x');
    view->FBitmapFile->SetPath(WriteFile(QStringLiteral("large.bmp"), large));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("large.bmp"))) << Errors[0].toStdString();
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(GraphicHeaderViewTest, DeleteSendsEvenWithoutAPath)
{
    auto* view = Make<TGraphicHeaderView>(83);
    Choose(view->Operation, 1);
    EXPECT_FALSE(view->FBitmapFile->isEnabled());
    EXPECT_FALSE(view->Alignment->isEnabled());
    view->FBitmapFile->SetPath(QString());
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // All four number fields are zero for a deletion and no data follows them.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1^f0/0/0/0/\r" }));
}

TEST_F(GraphicHeaderViewTest, ARefusedChunkStopsTheSeries)
{
    UseErrorMode(ehmAutoSend);
    auto* view = Make<TGraphicHeaderView>(83);
    const QByteArray data(300, 'A');
    view->FBitmapFile->SetPath(WriteFile(QStringLiteral("logo.bmp"), data));
    // The first chunk carries 128 in this place and the second 128 + 128 = 256, so the rule hits
    // the second command. The hex data holds no slash and cannot match.
    Model.Fail("/256/", 21); // the second chunk
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    // The refused command still counts as sent; the third never follows.
    EXPECT_EQ(Sent(), Protocol::Commands::GraphicHeader::BuildHeaderUploadCommands(0, data).mid(0, 2));
}

TEST_F(GraphicHeaderViewTest, KeepsPathAndChoicesInState)
{
    auto* view = Make<TGraphicHeaderView>(83);
    view->FBitmapFile->SetPath(QStringLiteral("/tmp/x.bmp"));
    Choose(view->Alignment, 2);
    Choose(view->Operation, 1);
    view->SaveState();
    auto* again = Make<TGraphicHeaderView>(83);
    EXPECT_EQ(again->FBitmapFile->Path(), QStringLiteral("/tmp/x.bmp"));
    EXPECT_EQ(again->Alignment->currentIndex(), 2);
    EXPECT_EQ(again->Operation->currentIndex(), 1);
    // Restoring the delete choice must disable the alignment again, yet its choice 2 is kept.
    EXPECT_FALSE(again->Alignment->isEnabled());
}

} // namespace
