/*
 * Tests the graphic view (operation 24) from taking in a picture to the bytes stored in the
 * printer's slot. A picture is fitted to the selected model and turned into a monochrome preview,
 * which is encoded as hex text and uploaded in several commands. The expected commands are built
 * from that same preview, so the tests check the transfer and the order of commands, not the look
 * of the dithering. The last picture is shared between views across the program, so tests clear it
 * before they rely on an empty view.
 */
#include "Operations.Views.Graphic.h"

#include "App.Desktop.h"
#include "ConfigurationViewsTestSupport.h"
#include "Frame.GraphicDeviceDetector.h"
#include "Frame.PathEdit.h"
#include "Img.OleDropTarget.h"
#include "Img.Processing.h"
#include "Protocol.Commands.Graphic.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

using namespace ConfigurationTest;
namespace Graphic = Protocol::Commands::Graphic;
namespace IP = Img::Processing;

namespace {

constexpr int GraphicOperation = 24;

// Item positions of models in the device list.
constexpr int Marni403 = 0; // 10 slots, 396 x 256
constexpr int MalvoE = 1; // 384 x 200
constexpr int Tovra301Wide = 7; // 256 slots, 576 x 256
constexpr int Rokta80 = 18; // 1024 slots, 576 x 256

// A picture with something to dither: a grey ramp.
QImage Ramp(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Grey runs from 0 to 255 across the width, and each row starts 3 higher, wrapping at
            // 256: with a width of 80, x = 79 gives 255 in row 0 and 2 in row 1. qMax keeps a
            // picture one pixel wide from dividing by zero.
            const int grey = (x * 255 / qMax(1, width - 1) + y * 3) % 256;
            picture.setPixel(x, y, qRgb(grey, grey, 255 - grey));
        }
    return picture;
}

// Fixes the date the view sees and offers helpers for a cleared view, the text of a message box
// and the encoded preview. The date hook is global, so TearDown must put the real date back or
// later tests would run with the fixed one.
class GraphicViewTest : public ConfigurationViewTest
{
protected:
    void SetUp() override
    {
        ConfigurationViewTest::SetUp();
        Operations::Views::Graphic::TodayHook = [] { return QDate(2024, 5, 7); };
    }
    void TearDown() override
    {
        Operations::Views::Graphic::TodayHook = [] { return QDate::currentDate(); };
        ConfigurationViewTest::TearDown();
    }

    // A fresh view without the picture an earlier view left behind.
    TGraphicView* MakeView()
    {
        auto* view = Make<TGraphicView>(GraphicOperation);
        // Make may return null, so the pointer is checked here and passed on for the caller to
        // assert.
        if (view)
            view->ClearButtonClick();
        return view;
    }

    // The message box text of the click, "" when none was shown.
    QString MessageOf(const std::function<void()>& click)
    {
        // The answerer must exist before the click, because the message box blocks until it is
        // answered.
        QString message;
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        click();
        return message;
    }

    QByteArray PreviewText(const TGraphicView& view)
    {
        // Encodes what the view shows at this moment, so it has to be called after the picture and
        // all settings are in place.
        QImage preview = view.Preview();
        return Graphic::EncodeGraphicHex(preview.width(), preview.height(), IP::MonochromeToBytes(preview));
    }
};

TEST_F(GraphicViewTest, EachOperationSendsItsCommands)
{
    auto* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->FDetector->SetItemIndex(Tovra301Wide);
    view->TakePicture(Ramp(80, 10));
    const QByteArray text = PreviewText(*view);
    const QList<QByteArray> uploads = Graphic::BuildUploadCommands(3, text);
    ASSERT_EQ(uploads.size(), 2);
    view->IndexEdit->setText(QStringLiteral("3"));

    struct TCase
    {
        int Operation;
        QList<QByteArray> Expected;
    };
    // The order matters: the first three cases leave the picture in slot 3 and the last one
    // empties it. With two upload commands the cases send 4, 3, 2 and 1 commands, and the progress
    // bar must end on the same number. The date in the report command comes from the hook in
    // SetUp.
    const TCase cases[] = {
        { TGraphicView::opReportDeleteUpload,
            QList<QByteArray> { "1;24;05;07#r", Graphic::BuildDeleteCommand(3) } + uploads },
        { TGraphicView::opDeleteUpload, QList<QByteArray> { Graphic::BuildDeleteCommand(3) } + uploads },
        { TGraphicView::opUpload, uploads },
        { TGraphicView::opDelete, { Graphic::BuildDeleteCommand(3) } },
    };
    for (const TCase& c : cases) {
        const qsizetype before = Sent().size();
        Choose(view->Operation, c.Operation);
        view->ButtonSend->click();
        ASSERT_TRUE(WaitForSent(before + c.Expected.size())) << c.Operation;
        EXPECT_EQ(Sent().mid(before), c.Expected) << c.Operation;
        EXPECT_EQ(view->ProgressBar->value(), c.Expected.size()) << c.Operation;
        // The slot holds exactly the preview, or nothing after the delete.
        const QByteArray expected = c.Operation == TGraphicView::opDelete ? QByteArray() : text;
        // The model stores the graphic on the printer's side, possibly a moment after the last
        // command is logged, so the check waits for it.
        EXPECT_TRUE(AppTest::WaitFor([&] { return Model.GraphicSlot(3) == expected; })) << c.Operation;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GraphicViewTest, DeletingNeedsNoPictureButUploadingDoes)
{
    auto* view = MakeView();
    Choose(view->Operation, TGraphicView::opUpload);
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Najpierw wczytaj grafikę (z pliku lub schowka)."));
    Choose(view->Operation, TGraphicView::opDelete);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // The refused upload left no command behind. The delete goes to slot 0, as the index field was
    // not touched.
    EXPECT_EQ(Sent(), QList<QByteArray> { Graphic::BuildDeleteCommand(0) });
}

TEST_F(GraphicViewTest, SlotNumbersOutsideTheModelAreRefused)
{
    auto* view = MakeView();
    // Ten slots are numbered 0 to 9, so 10 is the first number refused. A number that is too high
    // and a text that is no valid number get different messages.
    view->FDetector->SetItemIndex(Marni403);
    Choose(view->Operation, TGraphicView::opDelete);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    struct TCase
    {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        { "10", "Numer grafiki nie może być większy niż 9." },
        { "-1", "Numer grafiki musi być nieujemną liczbą całkowitą." },
        { "abc", "Numer grafiki musi być nieujemną liczbą całkowitą." },
    };
    for (const TCase& c : cases) {
        view->IndexEdit->setText(QLatin1String(c.Text));
        EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U(c.Message)) << c.Text;
    }
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(GraphicViewTest, ARefusedChunkStopsTheUpload)
{
    UseErrorMode(ehmAutoSend);
    auto* view = MakeView();
    view->FDetector->SetItemIndex(Tovra301Wide);
    view->TakePicture(Ramp(120, 20));
    const QList<QByteArray> uploads = Graphic::BuildUploadCommands(1, PreviewText(*view));
    // More than four commands guarantee that some are still unsent when the third one is refused.
    ASSERT_GT(uploads.size(), 4);
    view->IndexEdit->setText(QStringLiteral("1"));
    Choose(view->Operation, TGraphicView::opUpload);
    Model.Fail("/256/", 21); // the third chunk
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    // The refused command is itself among the three sent, but the progress counts only the two
    // accepted ones. The slot stays empty, so a partial upload does not become a stored graphic.
    EXPECT_EQ(Sent(), uploads.mid(0, 3));
    EXPECT_EQ(view->ProgressBar->value(), 2);
    EXPECT_TRUE(Model.GraphicSlot(1).isEmpty());
}

TEST_F(GraphicViewTest, ProgramReadBackCheckAndDelete)
{
    auto* view = MakeView();
    // This model has 1024 slots; index 300 would be out of range on a model with 256.
    view->FDetector->SetItemIndex(Rokta80);
    view->TakePicture(Ramp(64, 16));
    const QImage sent = view->Preview();
    view->IndexEdit->setText(QStringLiteral("300"));
    Choose(view->Operation, TGraphicView::opDeleteUpload);
    view->ButtonSend->click();

    // Without clearing, the picture still loaded in the view could pass for the one read from the
    // printer.
    view->ClearButtonClick();
    Choose(view->Operation, TGraphicView::opRead);
    view->ButtonRead->click();
    ASSERT_EQ(view->LoadedBitmap().size(), QSize(64, 16));
    QImage read = view->LoadedBitmap();
    QImage original = sent;
    // The packed bytes are compared and not the images, so a difference in image format does not
    // matter.
    EXPECT_EQ(IP::MonochromeToBytes(read), IP::MonochromeToBytes(original)) << "read back as it was sent";

    Choose(view->Operation, TGraphicView::opChecksum);
    view->ButtonRead->click();
    EXPECT_EQ(view->Checksum->text().size(), 4);

    Choose(view->Operation, TGraphicView::opDelete);
    view->ButtonSend->click();
    Choose(view->Operation, TGraphicView::opChecksum);
    view->ButtonRead->click();
    // After the delete, a checksum query just leaves the field empty, while reading the graphic
    // itself reports the empty slot in a message box.
    EXPECT_TRUE(view->Checksum->text().isEmpty());
    Choose(view->Operation, TGraphicView::opRead);
    EXPECT_EQ(MessageOf([&] { view->ButtonRead->click(); }),
        U("Grafika o indeksie 300 nie jest zaprogramowana w urządzeniu."));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GraphicViewTest, PicturesAreFittedAndOnlyShrunkByAModelChange)
{
    auto* view = MakeView();
    view->FDetector->SetItemIndex(Tovra301Wide);
    view->Inverse->setChecked(true);
    // The frame is 576 x 256, so the height decides: the factor is 256 / 500 = 0.512, which gives
    // 512 x 256.
    view->TakePicture(Ramp(1000, 500));
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(512, 256));
    EXPECT_EQ(view->Preview().size(), QSize(512, 256));
    // Taking in a new picture resets the inversion that was ticked for the previous one.
    EXPECT_FALSE(view->Inverse->isChecked());
    // Now the width decides: 384 / 512 = 0.75 gives 384 x 192. Going back to the wide model does
    // not enlarge the picture again, because the shrunken one has replaced the larger.
    view->FDetector->SetItemIndex(MalvoE);
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(384, 192));
    EXPECT_EQ(view->Preview().size(), QSize(384, 192));
    view->FDetector->SetItemIndex(Tovra301Wide);
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(384, 192));
    // A small picture is resampled too, at its own size.
    view->TakePicture(Ramp(30, 3));
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(30, 3));
}

TEST_F(GraphicViewTest, ChecksumOperationSwapsTheFileRow)
{
    auto* view = MakeView();
    Choose(view->Operation, TGraphicView::opChecksum);
    // isVisibleTo asks whether the widget would be visible if the view were shown, so it works
    // without a window on screen.
    EXPECT_FALSE(view->FGraphicFile->isVisibleTo(view));
    EXPECT_FALSE(view->PasteButton->isVisibleTo(view));
    EXPECT_TRUE(view->Checksum->isVisibleTo(view));
    EXPECT_FALSE(view->Brightness->isEnabled());
    EXPECT_FALSE(view->PreviewPanel->isEnabled());
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
    Choose(view->Operation, TGraphicView::opUpload);
    EXPECT_TRUE(view->FGraphicFile->isVisibleTo(view));
    EXPECT_FALSE(view->Checksum->isVisibleTo(view));
    EXPECT_TRUE(view->DitheringAlgorithm->isEnabled());
}

TEST_F(GraphicViewTest, DefaultsAndClearResetDifferentControls)
{
    auto* view = MakeView();
    view->TakePicture(Ramp(50, 20));
    view->Brightness->setValue(300);
    view->Contrast->setValue(-40);
    view->DitheringAlgorithm->setCurrentIndex(2);
    view->Inverse->setChecked(true);
    // The defaults button resets brightness, contrast and dithering but leaves the inversion
    // alone. The clear button below resets the inversion and drops the picture, but keeps the
    // chosen dithering.
    view->FDefaultsButton->click();
    EXPECT_EQ(view->Brightness->value(), 255);
    EXPECT_EQ(view->Contrast->value(), 0);
    EXPECT_EQ(view->DitheringAlgorithm->currentIndex(), 8);
    EXPECT_TRUE(view->Inverse->isChecked());
    EXPECT_EQ(view->BrightnessLabel->text(), U("Jasność: 255"));

    view->Brightness->setValue(300);
    view->DitheringAlgorithm->setCurrentIndex(2);
    view->ClearButton->click();
    EXPECT_EQ(view->Brightness->value(), 255);
    EXPECT_FALSE(view->Inverse->isChecked());
    EXPECT_EQ(view->DitheringAlgorithm->currentIndex(), 2);
    EXPECT_TRUE(view->LoadedBitmap().isNull());
    EXPECT_TRUE(view->PlaceholderBox->isVisibleTo(view));
    EXPECT_FALSE(view->PreviewImage->isVisibleTo(view));
}

TEST_F(GraphicViewTest, DroppedAndLoadedPicturesAreTakenIn)
{
    auto* view = MakeView();
    view->FDetector->SetItemIndex(Tovra301Wide);
    QMimeData data;
    data.setImageData(Ramp(20, 10));
    // The data is handed straight to the drop target, so no real drag is needed.
    ASSERT_TRUE(view->DropTarget()->Drop(&data));
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(20, 10));

    QTemporaryDir folder;
    const QString bad = folder.filePath(QStringLiteral("bad.png"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // QFile buffers its writes, so the file must be closed before the view reads it.
    file.close();
    EXPECT_EQ(MessageOf([&] { view->FGraphicFile->SetPath(bad); }), U("Nie udało się wczytać obrazu z pliku."));
    // A failed load reports the error and keeps the picture that was there before.
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(20, 10));
    const QString good = folder.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(IP::SavePNG(Ramp(7, 5), good));
    view->FGraphicFile->SetPath(good);
    EXPECT_EQ(view->LoadedBitmap().size(), QSize(7, 5));
}

TEST_F(GraphicViewTest, SnapshotCarriesThePicture)
{
    auto* view = MakeView();
    view->FDetector->SetItemIndex(MalvoE);
    view->TakePicture(Ramp(90, 30));
    view->Brightness->setValue(280);
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    EXPECT_TRUE(snapshot.join(QLatin1Char('\n')).contains(QStringLiteral("GraphicPNG=")));

    TGraphicView fresh;
    // Clears the shared picture, so the one compared below can come only from the snapshot.
    fresh.ClearButtonClick();
    fresh.ApplySnapshot(snapshot);
    EXPECT_EQ(fresh.FDetector->ItemIndex(), MalvoE);
    EXPECT_EQ(fresh.Brightness->value(), 280);
    EXPECT_EQ(fresh.LoadedBitmap(), view->LoadedBitmap());
    // Equal previews also require the same model, brightness and dithering, not just the same
    // loaded picture.
    EXPECT_EQ(fresh.Preview(), view->Preview());

    // Saved between runs: the settings keep the flag, the picture its file.
    view->SaveState();
    TGraphicView other;
    // Clearing drops the copy in memory but must not delete the file, from which the reopened view
    // loads the picture.
    other.ClearButtonClick(); // forgets the program-wide copy
    EXPECT_TRUE(QFileInfo(TGraphicView::PictureFileName()).isFile());
    TGraphicView reopened;
    reopened.LoadState();
    EXPECT_EQ(reopened.LoadedBitmap(), view->LoadedBitmap());
}

TEST_F(GraphicViewTest, DesignToolLinkOnlyWithAWebAddress)
{
    struct TCase
    {
        const char* Address;
        bool Shown;
    };
    const TCase cases[] = { { "", false }, { "file:///etc/passwd", false }, { "https://127.0.0.1/studio", true } };
    for (const TCase& c : cases) {
        AppTest::SetSetting(QLatin1String(Operations::Views::Graphic::DesignToolSection),
            QLatin1String(Operations::Views::Graphic::DesignToolKey), QLatin1String(c.Address));
        QList<QUrl> opened;
        // The hook is global and refers to a local list, so it is put back before this pass of the
        // loop ends.
        const auto previous = App::Desktop::OpenUrlHook;
        App::Desktop::OpenUrlHook = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        TGraphicView view;
        EXPECT_EQ(view.LinkLabel->isVisibleTo(&view), c.Shown) << c.Address;
        // The handler is called directly, even when the label is hidden: it has to refuse an
        // unsuitable address by itself.
        view.LinkLabelLinkClick();
        App::Desktop::OpenUrlHook = previous;
        EXPECT_EQ(opened.size(), c.Shown ? 1 : 0) << c.Address;
    }
}

TEST_F(GraphicViewTest, Screenshots)
{
    auto* view = MakeView();
    // A fixed size keeps the layout comparable with the stored screenshot.
    view->resize(620, 640);
    view->show();
    AppTest::CheckScreenshot(*view, QStringLiteral("GraphicView-placeholder"),
        { view->FDetector, view->Operation, view->PlaceholderBox, view->ButtonSend });
    view->TakePicture(Ramp(400, 120));
    AppTest::CheckScreenshot(*view, QStringLiteral("GraphicView-preview"),
        { view->PreviewImage, view->Brightness, view->Contrast, view->FAutoAdjustButton });
}

} // namespace
