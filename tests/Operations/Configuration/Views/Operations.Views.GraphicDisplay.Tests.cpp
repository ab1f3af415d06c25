/*
 * Tests the conversion of a picture to the display's 126 x 32 black and white form, then drives
 * the graphic display and QR code views through their widgets. A test fills the widgets, clicks
 * ButtonSend, waits with WaitForSent and compares Sent() with the exact frames. Views share the
 * stored settings and the interface language, so a view made after another's SaveState starts from
 * that state, and a language switch reaches views that already exist.
 */
#include "Operations.Views.DisplayQRCode.h"
#include "Operations.Views.GraphicDisplay.h"

#include "Common.Dialogs.MessageBox.h"
#include "Configuration.h"
#include "ConfigurationViewsTestSupport.h"
#include "Frame.PathEdit.h"
#include "Img.Processing.h"
#include "Protocol.Encoding.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace ConfigurationTest;
using Operations::Views::GraphicDisplay::ToDisplayPicture;

namespace {

using GraphicDisplayViewTest = ConfigurationViewTest;

// The result is 126 x 32 for larger and smaller input alike: the top left corner is kept, the rest
// is cut off or filled with white. Only pure white counts as white, so 254, 255, 255 turns black.
TEST(DisplayPicture, WhiteStaysWhiteEverythingElseTurnsBlackUncutUnscaled)
{
    // 200 x 40: white, with a near-white and a coloured pixel and a black
    // column beyond the display's width.
    QImage big(200, 40, QImage::Format_RGB32);
    big.fill(Qt::white);
    big.setPixel(0, 0, qRgb(254, 255, 255));
    big.setPixel(5, 31, qRgb(200, 30, 30));
    big.setPixel(6, 31, qRgb(255, 255, 255));
    for (int y = 0; y < 40; ++y)
        big.setPixel(150, y, qRgb(0, 0, 0));
    const QImage cut = ToDisplayPicture(big);
    ASSERT_EQ(cut.size(), QSize(126, 32));
    EXPECT_EQ(cut.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(cut.pixel(5, 31) & 0xFFFFFF, 0u);
    EXPECT_EQ(cut.pixel(6, 31) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(cut.pixel(125, 10) & 0xFFFFFF, 0xFFFFFFu);

    // A small black picture: the added area is white.
    QImage small(10, 8, QImage::Format_RGB32);
    small.fill(Qt::black);
    const QImage extended = ToDisplayPicture(small);
    ASSERT_EQ(extended.size(), QSize(126, 32));
    EXPECT_EQ(extended.pixel(9, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(extended.pixel(10, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(extended.pixel(9, 8) & 0xFFFFFF, 0xFFFFFFu);

    QImage black(126, 32, QImage::Format_RGB32);
    black.fill(Qt::black);
    // 126 columns of 32 pixels at 8 pixels a byte give 126 * 4 = 504 bytes. A black pixel is a 0
    // bit here.
    EXPECT_EQ(Img::Processing::ToColumnBytes(ToDisplayPicture(black)), QByteArray(504, '\0'));
}

TEST_F(GraphicDisplayViewTest, SendsTextsCashModeAndPictures)
{
    auto* view = Make<TGraphicDisplayView>(117);
    ASSERT_NE(view, nullptr);
    view->Texts->setPlainText(QStringLiteral("Witaj\nKliencie"));
    // Items 0 and 3 become the bits 1 and 8 of a mask, the 9 in the first expected frame.
    view->Inverses->item(0)->setCheckState(Qt::Checked);
    view->Inverses->item(3)->setCheckState(Qt::Checked);
    view->ButtonSend->click();
    Choose(view->ActionType, 1);
    EXPECT_FALSE(view->Texts->isEnabled());
    view->ButtonSend->click();

    // No picture yet: refused with a message, nothing sent.
    Choose(view->ActionType, 2);
    EXPECT_TRUE(view->FImageFile->isEnabled());
    QString message;
    {
        // The answer has to be queued before the click, because the message box is modal and holds
        // up the click until it is closed.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Najpierw wczytaj grafikę z pliku."));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("black.png"));
    QImage black(300, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(file));
    view->FImageFile->SetPath(file);
    ASSERT_FALSE(view->Picture().isNull());
    view->ButtonSend->click();
    Choose(view->ActionType, 3);
    view->ButtonSend->click();
    // A path to a missing file keeps the picture.
    view->FImageFile->SetPath(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_FALSE(view->Picture().isNull());

    ASSERT_TRUE(WaitForSent(4));
    // A text frame ends each of the four lines with CR, the empty ones too. The black picture is
    // 504 zero bytes: as hex that is 504 * 2 = 1008 characters '0', as Base64 504 / 3 * 4 = 672
    // characters 'A', with no padding as 504 is divisible by 3.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "200;9$dWitaj\rKliencie\r\r\r", "4$d", "99$d" + QByteArray(1008, '0') + '\r',
            "98$d" + QByteArray(672, 'A') + '\r' }));
}

TEST_F(GraphicDisplayViewTest, AFileThatIsNoPictureIsReported)
{
    auto* view = Make<TGraphicDisplayView>(117);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a picture");
    out.close();
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->FImageFile->SetPath(file);
    }
    EXPECT_EQ(message, U("Nie udało się wczytać obrazu z pliku."));
    EXPECT_TRUE(view->Picture().isNull());
}

TEST_F(GraphicDisplayViewTest, StoredLinesAreClampedAndRestored)
{
    {
        auto* view = Make<TGraphicDisplayView>(117);
        // The empty middle line must survive saving as a line of its own.
        view->Texts->setPlainText(QStringLiteral("a\n\nc"));
        view->Inverses->item(2)->setCheckState(Qt::Checked);
        Choose(view->ActionType, 1);
        view->SaveState();
        delete view;
    }
    {
        auto* view = Make<TGraphicDisplayView>(117);
        EXPECT_EQ(view->Texts->toPlainText(), QStringLiteral("a\n\nc"));
        EXPECT_EQ(view->Inverses->item(2)->checkState(), Qt::Checked);
        EXPECT_EQ(view->ActionType->currentIndex(), 1);
        EXPECT_FALSE(view->Texts->isEnabled());
        delete view;
    }
    // A huge count from a damaged settings file fills at most 1000 lines.
    AppTest::SetSetting(
        QStringLiteral("Operacja.TGraphicDisplayView"), QStringLiteral("Linie"), QStringLiteral("2000000000"));
    // Only the count was changed, so the three stored lines still come first and the rest is
    // filled up to the limit.
    auto* view = Make<TGraphicDisplayView>(117);
    EXPECT_EQ(view->Texts->blockCount(), Operations::Views::GraphicDisplay::MaxStoredLines);
    EXPECT_EQ(view->Texts->toPlainText().left(4), QStringLiteral("a\n\nc"));
}

// The sample lines are in the window's language: switched while they show,
// and loaded so from a state kept in the other language; lines the user
// wrote stay as written.
TEST_F(GraphicDisplayViewTest, TheSampleLinesFollowTheLanguage)
{
    // The language is shared by the whole process. The guard sets it back even when an ASSERT
    // leaves the test early, or later tests would look for Polish messages in English views.
    const auto polishAgain = qScopeGuard([] { Translation::UI::SetLanguage(Translation::LanguagePolish); });
    const QString polish = U("Pierwsza linia\nDruga linia\nTrzecia linia\nCzwarta linia");
    const QString english = QStringLiteral("First line\nSecond line\nThird line\nFourth line");
    auto* view = Make<TGraphicDisplayView>(117);
    auto* written = Make<TGraphicDisplayView>(117);
    ASSERT_EQ(view->Texts->toPlainText(), polish);
    // The first line equals a sample line but the text as a whole does not, so it counts as the
    // user's own and is not translated.
    written->Texts->setPlainText(U("Pierwsza linia\nWitaj"));
    view->SaveState();

    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->Texts->toPlainText(), english);
    EXPECT_EQ(written->Texts->toPlainText(), U("Pierwsza linia\nWitaj"));
    EXPECT_EQ(Make<TGraphicDisplayView>(117)->Texts->toPlainText(), english) << "stored in Polish";
    view->SaveState();

    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(view->Texts->toPlainText(), polish);
    EXPECT_EQ(Make<TGraphicDisplayView>(117)->Texts->toPlainText(), polish) << "stored in English";
}

TEST_F(GraphicDisplayViewTest, QRCodeTextIsPlainAndOnlyTheLinesAreConverted)
{
    auto* view = Make<TDisplayQRCodeView>(210);
    ASSERT_NE(view, nullptr);
    // The code field folds Polish letters to plain ones as soon as the text is set; the slash and
    // the case stay.
    view->CodeText->setText(QString::fromUtf8("Łódź/Ab"));
    EXPECT_EQ(view->CodeText->text(), QStringLiteral("Lodz/Ab"));
    view->Line1Text->setText(QString::fromUtf8("Żółw"));
    Choose(view->ClockMode, 1);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent().at(0),
        "2;1!d" + Protocol::Encoding::EncodeForPrinter(QString::fromUtf8("Żółw"), Session.OutputCodePage())
            + "\r\r\rLodz/Ab\r");
}

} // namespace
