/*
 * Edits a text in a memo, moves it to and from files and sends it to the printer line by line.
 * Loading records the file's encoding in FEncoding, which the next save uses, so a text goes back
 * in the encoding it came in. Sending turns the memo's lines into a list of writes before the
 * session is touched. The state functions store the memo's lines next to whatever the base view
 * keeps.
 */
#include "Operations.Views.SendTextFile.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Protocol.Commands.RawSequences.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.MonospacedFont.h"

#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

namespace Raw = Protocol::Commands::RawSequences;

// These two names form the saved state's format: changing either one leaves lines saved earlier
// unread.
const QString TextLineCountKey = QStringLiteral("Linie");
const QString TextLinePrefix = QStringLiteral("L_");
constexpr const char* TextFileFilter = TRANSLATABLE("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*");
constexpr int TextFileToolSize = 40;

} // namespace

TSendTextFileView::TSendTextFileView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wysłanie pliku tekstowego")))
    , LoadButton(AddButton(QStringLiteral("LoadButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , TextFile(AddMemo(QStringLiteral("TextFile")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    LoadButton->setToolTip(QStringLiteral(TRANSLATABLE("Z jakiego pliku odczytać dane?")));
    SaveButton->setToolTip(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać dane?")));
    for (QPushButton* tool : { LoadButton, SaveButton }) {
        // The file buttons are placed at the top by ArrangeControls, apart from the Send button
        // that goes to LayOutButtons.
        tool->setProperty("AnchorBottom", false);
        tool->resize(TextFileToolSize, TextFileToolSize);
    }
    TextFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = UI::MonospacedFont::Font();
    font.setPixelSize(13);
    TextFile->setFont(font);
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TSendTextFileView::SetActionsEnabled(bool enabled)
{
    // Loading, saving and editing need no printer, so Send alone follows the flag.
    ButtonSend->setEnabled(enabled);
}

void TSendTextFileView::SaveState()
{
    // The lines' keys vary with their number: the section is written afresh.
    EraseSavedState();
    // The base saves after the erase, which would otherwise remove what it had just written.
    TOperationView::SaveState();
    Operations::Views::MemoLines::SaveMemoLines(*this, *TextFile, TextLineCountKey, TextLinePrefix);
}

void TSendTextFileView::AfterLoadState()
{
    TOperationView::AfterLoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *TextFile, TextLineCountKey, TextLinePrefix);
}

void TSendTextFileView::LoadButtonClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(Translate(TextFileFilter), fileName, QStringLiteral("txt"), QString(),
            Translate("Z jakiego pliku odczytać dane?")))
        return;
    // The start value serves as the default; ReadTextFile gets the variable to report the encoding
    // it used.
    Common::TextFile::TTextEncoding encoding = Common::TextFile::TTextEncoding::Windows1250;
    const QStringList lines = Raw::ReadTextFile(fileName, encoding);
    TextFile->setPlainText(lines.join(QLatin1Char('\n')));
    // Recorded last: if reading throws, both the memo and the encoding still belong to the earlier
    // text.
    FEncoding = encoding;
}

void TSendTextFileView::SaveButtonClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(Translate(TextFileFilter), fileName, QStringLiteral("txt"), QString(),
            Translate("Do jakiego pliku zapisać dane?")))
        return;
    Raw::WriteTextFile(fileName, Operations::Views::MemoLines::LinesOf(*TextFile), FEncoding);
}

void TSendTextFileView::ButtonSendClick()
{
    // Every line is checked before the first goes out.
    const QList<QByteArray> writes = Raw::BuildTextLineWrites(Operations::Views::MemoLines::LinesOf(*TextFile));
    // Each write goes out in its own SendRaw call, in list order. An exception from one leaves the
    // loop, with the earlier lines already sent.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        for (const QByteArray& write : writes)
            session.SendRaw(write);
    });
}

void TSendTextFileView::ArrangeControls()
{
    constexpr int Left = 8;
    constexpr int ToolsTop = 20;
    // The order matters: Save is placed from Load's position, and the memo's top from Load's
    // bottom edge.
    LoadButton->move(Left, ToolsTop);
    SaveButton->move(LoadButton->x() + LoadButton->width() + Margin, ToolsTop);
    const int top = LoadButton->y() + LoadButton->height() + Margin;
    // The memo ends 52 pixels above the view's bottom edge; in a view 400 high that is at 348. Its
    // size is held at zero or more when the window is too small.
    TextFile->setGeometry(Left, top, qMax(0, width() - 2 * Left), qMax(0, height() - 52 - top));
    LayOutButtons({ ButtonSend });
}
