/*
 * Sends text or a picture to a device's graphic display, or switches that display to its cash
 * register mode. The chosen action decides which inputs are enabled and which command is built;
 * the command then goes to the device session with the send button disabled meanwhile. A picture
 * file is reduced to black and white at display size as soon as its path changes, and that reduced
 * copy is what both the preview and the send step use. Texts, check marks and the file path are
 * kept in the state store between runs, while the picture itself is not stored.
 */
#include "Operations.Views.GraphicDisplay.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Img.Processing.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.GraphicDisplay.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace DisplayCommands = Protocol::Commands::GraphicDisplay;
using App::ExceptionGuard::Slot;

namespace Operations::Views::GraphicDisplay {

// Crops rather than scales: the picture's top left corner is kept, whatever exceeds the display
// size is cut off, and a smaller picture leaves white to its right and below. A null picture gives
// an all-white canvas, since both loop limits are then 0.
QImage ToDisplayPicture(const QImage& picture)
{
    QImage canvas(DisplayCommands::PictureWidth, DisplayCommands::PictureHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // The loop below reads rows as QRgb values, so the source must have 32-bit pixels whatever
    // format it was loaded in.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = qMin(source.width(), DisplayCommands::PictureWidth);
    const int height = qMin(source.height(), DisplayCommands::PictureHeight);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        // Only pure white stays white; there is no brightness threshold, so even 254, 254, 254
        // turns black. The mask drops the top byte, which holds no colour.
        for (int x = 0; x < width; ++x)
            out[x] = (in[x] & 0xFFFFFFu) == (white & 0xFFFFFFu) ? white : black;
    }
    return canvas;
}

} // namespace Operations::Views::GraphicDisplay

namespace {

// These keys name the values in the store, so changing one loses what users have saved under it.
// The %1 takes a row index from 0, giving Linia0 and Negatyw0 for the first row.
const QString LinesKey = QStringLiteral("Linie");
const QString LineKey = QStringLiteral("Linia%1");
const QString NegativeKey = QStringLiteral("Negatyw%1");
const QString FileKey = QStringLiteral("Plik");
constexpr int PreviewWidth = 252;
constexpr int PreviewHeight = 64;

// What the memo shows until the user writes their own lines.
const char* const SampleLines[] = {
    TRANSLATABLE("Pierwsza linia"),
    TRANSLATABLE("Druga linia"),
    TRANSLATABLE("Trzecia linia"),
    TRANSLATABLE("Czwarta linia"),
};

// Returns the untranslated sample. The constructor, the language listener and LoadState all hand
// this same text to UI::Language as the default to compare or translate.
QString SampleText()
{
    QStringList lines;
    for (const char* line : SampleLines)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

QListWidget* AddCheckList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        // Leaving out the selectable flag means a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the initial unchecked state
        // must be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

TPathEditFrame* AddPathFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FImageFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(Translate(QStringLiteral("Obrazy (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|"
                                              "Wszystkie pliki (*.*)|*.*")));
    frame->SetDialogTitle(Translate(QStringLiteral("Wskaż plik grafiki wyświetlacza")));
    frame->resize(TDedicatedViewBase::DesignWidth - 2 * TDedicatedViewBase::Margin, 23);
    return frame;
}

QLabel* AddPreview(QWidget* parent)
{
    auto* preview = new QLabel(parent);
    preview->setObjectName(QStringLiteral("PreviewImage"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::Box);
    // The box frame takes one pixel on each side, so a 252 by 64 picture needs a label of 254 by
    // 66.
    preview->resize(PreviewWidth + 2, PreviewHeight + 2);
    return preview;
}

} // namespace

// The order of the ActionType entries matters: their indexes are compared with aText,
// aCashRegister, aPictureHex and aPictureBase64. In the same way, the row order of Inverses
// matches the order of the text lines.
TGraphicDisplayView::TGraphicDisplayView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wyświetlacz graficzny")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Wyświetlenie tekstu")),
              QStringLiteral(TRANSLATABLE("Przełączenie wyświetlacza w tryb kasowy")),
              QStringLiteral(TRANSLATABLE("Wyświetlenie grafiki wysyłanej heksadecymalnie")),
              QStringLiteral(TRANSLATABLE("Wyświetlenie grafiki wysyłanej jako base64")) },
          aText))
    , TextsLabel(AddLabel(QStringLiteral("TextsLabel"), QStringLiteral(TRANSLATABLE("Tekst"))))
    , Texts(AddMemo(QStringLiteral("Texts")))
    , InversesLabel(AddLabel(QStringLiteral("InversesLabel"), QStringLiteral(TRANSLATABLE("Opcje"))))
    , Inverses(AddCheckList(this, QStringLiteral("Inverses"),
          { QStringLiteral(TRANSLATABLE("Pierwsza linia w negatywie")),
              QStringLiteral(TRANSLATABLE("Druga linia w negatywie")),
              QStringLiteral(TRANSLATABLE("Trzecia linia w negatywie")),
              QStringLiteral(TRANSLATABLE("Czwarta linia w negatywie")) }))
    , ImageFileLabel(AddLabel(QStringLiteral("ImageFileLabel"), QStringLiteral(TRANSLATABLE("Plik grafiki"))))
    , FImageFile(AddPathFrame(this))
    , ImageLabel(AddLabel(QStringLiteral("ImageLabel"), QStringLiteral(TRANSLATABLE("Grafika"))))
    , PreviewImage(AddPreview(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 400);
    Texts->setPlainText(UI::Language::DefaultText(SampleText()));
    connect(FImageFile, &TPathEditFrame::OnPathChange, this, Slot([this] { LoadImageFile(); }));
    // The activated signal comes only from the user's choice, not from setting the index in code,
    // which is why the constructor and AfterLoadState call ActionTypeChange themselves.
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The sample is the memo's text, which the translation of the view
    // leaves as typed.
    UI::Language::AddLanguageListener(this, [this] { UI::Language::FollowDefaultText(*Texts, SampleText()); });
    ActionTypeChange();
}

// The cash register action needs no input, so it disables both groups. Disabled controls keep
// their contents for when the action is chosen again.
void TGraphicDisplayView::ActionTypeChange()
{
    const int action = ActionType->currentIndex();
    for (QWidget* control : std::initializer_list<QWidget*> { TextsLabel, Texts, InversesLabel, Inverses })
        control->setEnabled(action == aText);
    for (QWidget* control : std::initializer_list<QWidget*> { ImageFileLabel, FImageFile, ImageLabel, PreviewImage })
        control->setEnabled(action == aPictureHex || action == aPictureBase64);
}

// Every early return leaves FPicture as it was, so the last picture loaded successfully is still
// the one sent.
void TGraphicDisplayView::LoadImageFile()
{
    const QString path = FImageFile->Path();
    // A path to a missing file keeps the preview.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImage bitmap;
    if (!Img::Processing::LoadPicture(bitmap, path)) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nie udało się wczytać obrazu z pliku.")));
        return;
    }
    FPicture = Operations::Views::GraphicDisplay::ToDisplayPicture(bitmap);
    // Only the preview copy is stretched, without keeping proportions; FPicture stays at display
    // size for sending.
    PreviewImage->setPixmap(QPixmap::fromImage(FPicture.scaled(PreviewWidth, PreviewHeight)));
}

// Each case only builds the command, and the single call at the end sends it. Cases that return
// early send nothing.
void TGraphicDisplayView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    QByteArray command;
    switch (ActionType->currentIndex()) {
    case aText: {
        QList<bool> negatives;
        for (int i = 0; i < Inverses->count(); ++i)
            negatives << (Inverses->item(i)->checkState() == Qt::Checked);
        // Splitting keeps empty lines, so a blank second line still holds its place and the third
        // line stays level with the third check mark.
        command = DisplayCommands::BuildTextCommand(
            Texts->toPlainText().split(QLatin1Char('\n')), negatives, session.OutputCodePage());
        break;
    }
    case aCashRegister:
        command = DisplayCommands::BuildCashRegisterModeCommand();
        break;
    case aPictureHex:
    case aPictureBase64:
        if (FPicture.isNull()) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Najpierw wczytaj grafikę z pliku.")));
            return;
        }
        // Both picture actions send the same column bytes; the flag alone selects base64 instead
        // of hexadecimal.
        command = DisplayCommands::BuildPictureCommand(
            Img::Processing::ToColumnBytes(FPicture), ActionType->currentIndex() == aPictureBase64);
        break;
    // Reached when no action is selected, as the index is then -1.
    default:
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { session.ExecuteChecked(command); });
}

// Only sending depends on this; the inputs stay editable.
void TGraphicDisplayView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TGraphicDisplayView::AfterLoadState()
{
    ActionTypeChange();
}

void TGraphicDisplayView::SaveState()
{
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    const QStringList lines = Texts->toPlainText().split(QLatin1Char('\n'));
    // The count marks where the stored lines end. After saving five lines and then two, Linia2 to
    // Linia4 are not removed here, but LoadState stops before them. An empty memo splits into one
    // empty line and so is saved as 1.
    store.WriteInteger(StateSection(), LinesKey, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        store.WriteString(StateSection(), LineKey.arg(i), lines[i]);
    for (int i = 0; i < Inverses->count(); ++i)
        store.WriteBool(StateSection(), NegativeKey.arg(i), Inverses->item(i)->checkState() == Qt::Checked);
    store.WriteString(StateSection(), FileKey, FImageFile->Path());
}

void TGraphicDisplayView::LoadState()
{
    TDedicatedViewBase::LoadState();
    TViewStateStore& store = StateStore();
    // The default of -1 tells "never saved" from a stored count, so the sample text stays in the
    // memo on a first run.
    const int count = store.ReadInteger(StateSection(), LinesKey, -1);
    if (count >= 0) {
        // A damaged or foreign count would fill the memo for ever.
        const int lines = qMin(count, Operations::Views::GraphicDisplay::MaxStoredLines);
        QStringList texts;
        for (int i = 0; i < lines; ++i)
            texts << store.ReadString(StateSection(), LineKey.arg(i), QString());
        Texts->setPlainText(texts.join(QLatin1Char('\n')));
        UI::Language::FollowDefaultText(*Texts, SampleText());
    }
    for (int i = 0; i < Inverses->count(); ++i) {
        // The current state serves as the default, so a missing key leaves the check mark
        // unchanged.
        const bool checked
            = store.ReadBool(StateSection(), NegativeKey.arg(i), Inverses->item(i)->checkState() == Qt::Checked);
        Inverses->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    FImageFile->SetPath(store.ReadString(StateSection(), FileKey, QString()));
}

void TGraphicDisplayView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { ActionType }, { ActionLabel });
    LayOutRow(66, { Texts, Inverses }, { TextsLabel, InversesLabel });
    // Only the height is changed; the width is the one LayOutRow has just set, so this must come
    // after it.
    Texts->resize(Texts->width(), 80);
    Inverses->resize(Inverses->width(), 80);
    ImageFileLabel->move(Margin, 168);
    // The frame starts 16 pixels below its label and ends at 207, just above the next label at
    // 214. The qMax keeps the width from going negative when the view is narrower than its
    // margins.
    FImageFile->setGeometry(Margin, 168 + 16, qMax(0, width() - 2 * Margin), 23);
    ImageLabel->move(Margin, 214);
    PreviewImage->move(Margin, 214 + 17);
}
