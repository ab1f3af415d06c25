/*
 * Edits a printout header line by line with a live preview, and moves it between the screen, the
 * printer, text files and the stored view state. FHeader is the model; FPictures and FImages hold
 * its rendered lines, and FEditIndex names the line being edited, or -1 for none. A change goes
 * into FHeader first, then RenderLine or RenderAll redraws, and LayOutPreview stacks the pictures
 * with the edit panel under the edited line. A whole new header goes through ReplaceHeader, which
 * closes the editor, while reading from the printer or a file uses TakeHeader to set the line
 * count too. FLineCharCount and FUseWideFontInKESTRO come from the device profile and decide how
 * lines are drawn and checked.
 */
#include "Operations.Views.Header.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.WholeFile.h"
#include "Device.Session.h"
#include "HeaderWizard.Form.h"
#include "ImageStore.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.HeaderRender.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"
#include "UI.FileDialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace HeaderCommands = Protocol::Commands::Header;
namespace PrinterInfo = Protocol::Commands::PrinterInfo;
using App::ExceptionGuard::Slot;

namespace {

// Header files use this code page in both directions, whatever the connected printer uses, so a
// file saved with one device can be opened with another. Traffic with the printer takes its code
// pages from the session instead.
constexpr int MazoviaCodePage = 0;
constexpr int KindComboWidth = 170;
constexpr int HeaderRowHeight = 24;
constexpr int RemoveWidth = 26;

const char* const HeaderFileFilter = TRANSLATABLE("Pliki nagłówka (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*");

// The order matters: a field's kind is its index here plus one, so "Numer budynku" at index 3
// stands for kind 4. RebuildEditor converts both ways.
const char* const KindItems[] = {
    TRANSLATABLE("Nazwa podatnika"),
    TRANSLATABLE("Kod pocztowy"),
    TRANSLATABLE("Miejscowość"),
    TRANSLATABLE("Numer budynku"),
    TRANSLATABLE("Numer lokalu"),
    TRANSLATABLE("Nazwa urzędu pocztowego"),
    TRANSLATABLE("Nazwa ulicy"),
    TRANSLATABLE("Inna informacja"),
};

QToolButton* AddToolButton(QWidget* parent, const QString& name, const QString& hint, const QString& imageName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->resize(28, 28);
    ImageStore::AssignButtonIcon(button, imageName);
    // The picture drawn smaller, whole within the button's frame.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The frame is taken off on both sides: with a frame of 2 pixels, a 28 pixel button gets a 24
    // pixel icon.
    button->setIconSize(button->size() - QSize(2 * frame, 2 * frame));
    return button;
}

QString LinePrefix(int line)
{
    return QStringLiteral("L%1.").arg(line);
}

QString FieldPrefix(int line, int field)
{
    return LinePrefix(line) + QStringLiteral("F%1").arg(field);
}

// Turns a stored number back into an alignment. Anything other than 1 or 2 becomes left, so a
// damaged state entry can't produce an enum value without a meaning.
THeaderAlign AlignOf(int number)
{
    return number == 1 ? haCenter : number == 2 ? haRight : haLeft;
}

} // namespace

namespace Operations::Views::Header {

// Only adds empty lines and never cuts, so a header that is already longer keeps its extra lines.
// The view relies on the padding: every preview position then has a line that can be clicked and
// edited.
void PadToTenLines(THeader& header)
{
    while (header.Lines.size() < THeaderView::MaxShownLines)
        header.Lines.append(THeaderLine());
}

THeader ExampleHeader()
{
    THeader header;
    // The lines must exist before the assignments below index into them.
    PadToTenLines(header);
    header.Lines[0] = { haCenter, hfaBold, { { hfkTaxPayerName, QStringLiteral("FIRMA TESTOWA") } } };
    header.Lines[1]
        = { haCenter, {}, { { hfkStreet, QStringLiteral("ul. Testowa") }, { hfkBuilding, QStringLiteral("12") } } };
    header.Lines[2]
        = { haCenter, {}, { { hfkPostalCode, QStringLiteral("00-000") }, { hfkCity, QStringLiteral("Miasto") } } };
    return header;
}

// Works from the inside out: the write command is wrapped in a protocol frame, and the frame is
// then encoded as text. ParseHeaderFileLine undoes the same steps in reverse order, so the two
// have to change together.
QString HeaderFileLine(const THeader& header, bool tenLines)
{
    return Protocol::SequenceCodec::EncodeSequence(
        Protocol::FrameCodec::EncodeFrame(HeaderCommands::BuildHeaderWriteCommand(header, tenLines, MazoviaCodePage)));
}

// Decodes the text, then the frame, then the header itself. The result goes into a local first and
// reaches the caller's header only after the character check has passed, so a line that throws
// leaves that header as it was.
void ParseHeaderFileLine(const QString& line, THeader& header, bool& tenLines)
{
    const QByteArray payload = Protocol::FrameCodec::DecodeFrame(Protocol::SequenceCodec::DecodeSequence(line));
    THeader parsed;
    HeaderCommands::ParseHeader(payload, parsed, tenLines, MazoviaCodePage);
    HeaderCommands::ValidateHeaderCharacters(parsed, MazoviaCodePage);
    header = parsed;
}

} // namespace Operations::Views::Header

THeaderView::THeaderView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Programowanie nagłówka (urządzenia online)")))
    , DeviceLabel(AddLabel(QStringLiteral("DeviceLabel"), QStringLiteral(TRANSLATABLE("Urządzenie:"))))
    , DeviceProfile(AddCombo(QStringLiteral("DeviceProfile"),
          { QStringLiteral(TRANSLATABLE("64 znaki (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)")),
              QStringLiteral(TRANSLATABLE("44 znaki, 57 mm (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)")),
              QStringLiteral(TRANSLATABLE("44 znaki, 80 mm (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)")),
              QStringLiteral(TRANSLATABLE("42 znaki (MALVO ONLINE, TIRSA ONLINE, VARDO ONLINE, SELKA)")) },
          0))
    , DetectButton(AddButton(QStringLiteral("DetectButton"), QStringLiteral(TRANSLATABLE("Wykryj")),
          QStringLiteral("fiscalprinterdetect")))
    , Toolbar(new QWidget(this))
    , BtnLeft(AddToolButton(Toolbar, QStringLiteral("BtnLeft"), QStringLiteral(TRANSLATABLE("Do lewej")),
          QStringLiteral("fiscalprinterleftalign")))
    , BtnCenter(AddToolButton(Toolbar, QStringLiteral("BtnCenter"), QStringLiteral(TRANSLATABLE("Wyśrodkuj")),
          QStringLiteral("fiscalprintercenteralign")))
    , BtnRight(AddToolButton(Toolbar, QStringLiteral("BtnRight"), QStringLiteral(TRANSLATABLE("Do prawej")),
          QStringLiteral("fiscalprinterrightalign")))
    , BtnBold(AddToolButton(Toolbar, QStringLiteral("BtnBold"), QStringLiteral(TRANSLATABLE("Pogrubienie")),
          QStringLiteral("fiscalprinterbold")))
    , Btn2xH(AddToolButton(Toolbar, QStringLiteral("Btn2xH"), QStringLiteral(TRANSLATABLE("Podwójna wysokość")),
          QStringLiteral("fiscalprinterdoubleheight")))
    , Btn2xW(AddToolButton(Toolbar, QStringLiteral("Btn2xW"), QStringLiteral(TRANSLATABLE("Podwójna szerokość")),
          QStringLiteral("fiscalprinterdoublewidth")))
    , BtnInverse(AddToolButton(Toolbar, QStringLiteral("BtnInverse"), QStringLiteral(TRANSLATABLE("Inwers")),
          QStringLiteral("fiscalprinterinverse")))
    , PossibleLines(AddCombo(QStringLiteral("PossibleLines"),
          { QStringLiteral(TRANSLATABLE("8 linii")), QStringLiteral(TRANSLATABLE("10 linii")) }, 0))
    , PreviewBox(new QScrollArea(this))
    , PreviewContent(new QWidget())
    , ButtonsPanel(new QWidget(this))
    // The bottom row's buttons lie in their panel.
    , ButtonClear((SetControlParent(ButtonsPanel),
          AddButton(QStringLiteral("ButtonClear"), QStringLiteral(TRANSLATABLE("Wyczyść")),
              QStringLiteral("fiscalprinternew"))))
    , ButtonWizard(AddButton(QStringLiteral("ButtonWizard"), QStringLiteral(TRANSLATABLE("Kreator...")),
          QStringLiteral("fiscalprinterwizard")))
    , ButtonExample(AddButton(QStringLiteral("ButtonExample"), QStringLiteral(TRANSLATABLE("Przykład")),
          QStringLiteral("fiscalprinterexample")))
    , ButtonOpen(AddButton(QStringLiteral("ButtonOpen"), QString(), QStringLiteral("fiscalprinteropen")))
    , ButtonSave(AddButton(QStringLiteral("ButtonSave"), QString(), QStringLiteral("fiscalprintersave")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odczytaj")), QStringLiteral("fiscalprinterread")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FEditPanel(new THeaderEditPanel(PreviewContent))
    , FAddField(new QPushButton(QStringLiteral(TRANSLATABLE("Dodaj pole w linii")), FEditPanel))
{
    // Ends the redirection begun in the initializer list before ButtonClear, so controls added
    // later no longer land in ButtonsPanel.
    SetControlParent(nullptr);
    resize(640, 560);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    // The scroll area takes ownership of PreviewContent, which was created without a parent.
    PreviewBox->setWidget(PreviewContent);
    // LayOutPreview sizes the content itself from the pictures; a resizable widget would be
    // stretched to the viewport instead.
    PreviewBox->setWidgetResizable(false);
    ButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    FEditPanel->setObjectName(QStringLiteral("FEditPanel"));
    FEditPanel->hide();
    FAddField->setObjectName(QStringLiteral("FAddField"));
    FAddField->resize(KindComboWidth, 25);
    ButtonOpen->resize(ButtonHeight, ButtonHeight);
    ButtonSave->resize(ButtonHeight, ButtonHeight);
    ButtonOpen->setToolTip(QStringLiteral(TRANSLATABLE("Otwórz nagłówek z pliku...")));
    ButtonSave->setToolTip(QStringLiteral(TRANSLATABLE("Zapisz nagłówek do pliku...")));
    PossibleLines->resize(100, PossibleLines->height());
    // Checked before the group becomes exclusive, so the alignment buttons start with one of them
    // down.
    BtnLeft->setChecked(true);
    // The alignment buttons are one group: one of them is always down.
    for (QToolButton* button : { BtnLeft, BtnCenter, BtnRight }) {
        button->setAutoExclusive(true);
        connect(button, &QToolButton::clicked, this, Slot([this, button] { AlignClick(button); }));
    }
    for (QToolButton* button : { BtnBold, Btn2xH, Btn2xW, BtnInverse })
        connect(button, &QToolButton::clicked, this, Slot([this] { FontAttrClick(); }));
    // Places the buttons 2 pixels apart, with 10 after the alignment group. At 28 pixels each they
    // start at 0, 30, 60, 98, 128, 158 and 188, which leaves x at 218 and puts the line-count
    // combo at 228.
    int x = 0;
    for (QToolButton* button : { BtnLeft, BtnCenter, BtnRight, BtnBold, Btn2xH, Btn2xW, BtnInverse }) {
        button->move(x, 0);
        x += button->width() + (button == BtnRight ? 10 : 2);
    }
    PossibleLines->setParent(Toolbar);
    PossibleLines->move(x + 10, 0);
    // QRect::right() is the last pixel inside, so one is added: a combo 100 wide at 228 has its
    // right edge at 327 and needs a toolbar of 328.
    Toolbar->resize(PossibleLines->geometry().right() + 1, 30);

    // Labels and pictures are created once for every possible line and only shown or hidden
    // afterwards, so FImages and FPictures can be indexed by any line below MaxShownLines.
    for (int i = 0; i < MaxShownLines; ++i) {
        auto* image = new QLabel(PreviewContent);
        image->setCursor(Qt::PointingHandCursor);
        // Tells eventFilter which line was clicked, since all the labels share that one filter.
        image->setProperty("LineIndex", i);
        image->installEventFilter(this);
        image->hide();
        FImages.append(image);
        FPictures.append(QImage());
    }

    // As activated reports only the user's own choice, code that sets these combos has to call the
    // matching change method itself, as DetectButtonClick and TakeHeader do.
    connect(DeviceProfile, &QComboBox::activated, this, Slot([this] { DeviceProfileChange(); }));
    connect(PossibleLines, &QComboBox::activated, this, Slot([this] { PossibleLinesChange(); }));
    connect(DetectButton, &QPushButton::clicked, this, Slot([this] { DetectButtonClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonClear, &QPushButton::clicked, this, Slot([this] { ButtonClearClick(); }));
    connect(ButtonExample, &QPushButton::clicked, this, Slot([this] { ButtonExampleClick(); }));
    connect(ButtonWizard, &QPushButton::clicked, this, Slot([this] { ButtonWizardClick(); }));
    connect(ButtonOpen, &QPushButton::clicked, this, Slot([this] { ButtonOpenClick(); }));
    connect(ButtonSave, &QPushButton::clicked, this, Slot([this] { ButtonSaveClick(); }));
    connect(FAddField, &QPushButton::clicked, this, Slot([this] { AddFieldClick(); }));
    SyncToolbar();
    LayOutPreview();
}

// QList::value gives a null image for an index out of range, so callers need no check of their
// own.
QImage THeaderView::LinePicture(int index) const
{
    return FPictures.value(index);
}

// Leaves the choice of 8 or 10 lines alone, unlike TakeHeader.
void THeaderView::SetHeader(const THeader& header)
{
    ReplaceHeader(header);
}

void THeaderView::SetActionsEnabled(bool enabled)
{
    // The editing buttons stay usable without a connection.
    ButtonRead->setEnabled(enabled);
    ButtonSend->setEnabled(enabled);
    DetectButton->setEnabled(enabled);
}

// Turns a mouse release on a preview label into LineClick. Widgets without the LineIndex property
// yield an invalid QVariant and go on to the base class.
bool THeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant index = watched->property("LineIndex");
        if (index.isValid()) {
            // The filter is called by Qt directly and not through a Slot wrapper, so the guard is
            // applied here to keep exceptions out of the event loop.
            App::ExceptionGuard::Run([this, line = index.toInt()] { LineClick(line); });
            return true;
        }
    }
    return TDedicatedViewBase::eventFilter(watched, event);
}

// Draws one line from the model into its picture and fits the label to it. It moves nothing else,
// so a change that can alter the picture's size must be followed by LayOutPreview. An index
// outside the header or the preview is ignored.
void THeaderView::RenderLine(int index)
{
    if (index < 0 || index >= FHeader.Lines.size() || index >= MaxShownLines)
        return;
    const THeaderLine& line = FHeader.Lines[index];
    Operations::Views::HeaderRender::RenderHeaderLine(FPictures[index], HeaderCommands::HeaderLineText(line),
        line.Align, line.Font, FLineCharCount, FUseWideFontInKESTRO);
    FImages[index]->setPixmap(QPixmap::fromImage(FPictures[index]));
    FImages[index]->resize(FPictures[index].size());
}

// Redraws the visible lines unconditionally, as is needed after a profile change. Hidden lines
// keep their old pictures, so whatever makes them visible has to call this before LayOutPreview,
// which draws only null pictures.
void THeaderView::RenderAll()
{
    for (int i = 0; i < MaxShownLines; ++i)
        if (i < FVisibleLines && i < FHeader.Lines.size())
            RenderLine(i);
}

void THeaderView::LayOutPreview()
{
    int top = 0;
    int width = 0;
    for (int i = 0; i < MaxShownLines; ++i) {
        QLabel* image = FImages[i];
        if (i < FVisibleLines && i < FHeader.Lines.size()) {
            if (FPictures[i].isNull())
                RenderLine(i);
            image->move(0, top);
            image->show();
            top += image->height();
            width = std::max(width, image->width());
            if (i == FEditIndex) {
                FEditPanel->move(0, top);
                FEditPanel->show();
                top += FEditPanel->height();
                width = std::max(width, FEditPanel->width());
            }
        } else {
            image->hide();
        }
    }
    if (FEditIndex < 0)
        FEditPanel->hide();
    PreviewContent->resize(width, top);
}

// Replaces all field rows with new ones for the edited line. The handlers capture the field's
// position, so this must run after each change to the number of fields or to FEditIndex. It
// neither shows nor hides the panel; LayOutPreview does that and also needs the new panel height,
// so it comes later.
void THeaderView::RebuildEditor()
{
    // A row may go from inside its own handler (its remove button), so the
    // old rows are freed once the event is over.
    for (const TFieldRow& row : FFieldRows)
        for (QWidget* control : std::initializer_list<QWidget*> { row.Kind, row.Text, row.Remove }) {
            control->hide();
            control->deleteLater();
        }
    // The rows are gone from the list even when no line is edited; the return below then leaves
    // the editor empty.
    FFieldRows.clear();
    if (FEditIndex < 0 || FEditIndex >= FHeader.Lines.size())
        return;
    // As wide as a rendered line, so the panel lines up with the pictures. It depends on the
    // profile, which is why ApplyProfile rebuilds the editor.
    const int panelWidth = Operations::Views::HeaderRender::HeaderLinePixelWidth(FLineCharCount, FUseWideFontInKESTRO);
    FEditPanel->resize(panelWidth, FEditPanel->height());
    int top = 4;
    const QList<THeaderField>& fields = FHeader.Lines[FEditIndex].Fields;
    for (int f = 0; f < fields.size(); ++f) {
        TFieldRow row;
        row.Kind = new QComboBox(FEditPanel);
        for (const char* item : KindItems)
            row.Kind->addItem(Translation::Translate(QString::fromUtf8(item)));
        // Kinds count from 1 and combo indexes from 0; the handler below adds the one back.
        row.Kind->setCurrentIndex(int(fields[f].Kind) - 1);
        row.Kind->setGeometry(0, top, KindComboWidth, HeaderRowHeight);
        row.Text = new QLineEdit(fields[f].Text, FEditPanel);
        // The text box fills the room between the combo and the remove button with 4 pixels on
        // either side. In a panel of 500 it runs from 174 with a width of 296 to 470, and the
        // button starts at 474. The minimum of 20 keeps the width positive in a narrow panel.
        row.Text->setGeometry(174, top, std::max(panelWidth - 204, 20), HeaderRowHeight);
        row.Remove = new QToolButton(FEditPanel);
        row.Remove->setText(QStringLiteral("×"));
        row.Remove->setToolTip(Translation::Translate(QStringLiteral(TRANSLATABLE("Usuń pole"))));
        row.Remove->setGeometry(panelWidth - RemoveWidth, top, RemoveWidth, HeaderRowHeight);
        connect(row.Kind, &QComboBox::activated, this, Slot([this, f](int index) {
            if (FEditIndex < 0 || f >= FHeader.Lines[FEditIndex].Fields.size())
                return;
            FHeader.Lines[FEditIndex].Fields[f].Kind = THeaderFieldKind(index + 1);
            RenderLine(FEditIndex);
        }));
        // The editor isn't rebuilt here, as that would replace the very box being typed in and
        // lose its focus and cursor.
        connect(row.Text, &QLineEdit::textEdited, this, Slot([this, f](const QString& text) {
            if (FEditIndex < 0 || f >= FHeader.Lines[FEditIndex].Fields.size())
                return;
            FHeader.Lines[FEditIndex].Fields[f].Text = text;
            RenderLine(FEditIndex);
            LayOutPreview();
        }));
        // Removing a field shifts the later ones down, so the rows are rebuilt to capture fresh
        // positions: once field 0 is gone, the former field 1 answers to 0.
        connect(row.Remove, &QToolButton::clicked, this, Slot([this, f] {
            if (FEditIndex < 0 || f >= FHeader.Lines[FEditIndex].Fields.size())
                return;
            FHeader.Lines[FEditIndex].Fields.removeAt(f);
            RebuildEditor();
            RenderLine(FEditIndex);
            LayOutPreview();
        }));
        for (QWidget* control : std::initializer_list<QWidget*> { row.Kind, row.Text, row.Remove })
            control->show();
        FFieldRows.append(row);
        top += HeaderRowHeight + 5;
    }
    // The add button follows the last row. Rows are 29 pixels apart from 4 on, so three fields put
    // it at 91, and with its height of 25 the panel becomes 122 high.
    FAddField->move(0, top);
    FEditPanel->resize(panelWidth, top + FAddField->height() + 6);
}

// Copies the edited line's alignment and font into the buttons. FUpdating is set meanwhile so that
// AlignClick and FontAttrClick return early and don't write half-updated button states back into
// the line. With no line edited the buttons are disabled and keep their last look.
void THeaderView::SyncToolbar()
{
    FUpdating = true;
    const bool editing = FEditIndex >= 0 && FEditIndex < FHeader.Lines.size();
    for (QToolButton* button : { BtnLeft, BtnCenter, BtnRight, BtnBold, Btn2xH, Btn2xW, BtnInverse })
        button->setEnabled(editing);
    if (editing) {
        // Checking one alignment button releases the other two, as they are auto-exclusive.
        const THeaderLine& line = FHeader.Lines[FEditIndex];
        (line.Align == haCenter ? BtnCenter : line.Align == haRight ? BtnRight : BtnLeft)->setChecked(true);
        BtnBold->setChecked(line.Font.testFlag(hfaBold));
        Btn2xH->setChecked(line.Font.testFlag(hfa2xHeight));
        Btn2xW->setChecked(line.Font.testFlag(hfa2xWidth));
        BtnInverse->setChecked(line.Font.testFlag(hfaInverse));
    }
    FUpdating = false;
}

void THeaderView::LineClick(int index)
{
    FEditIndex = FEditIndex == index ? -1 : index;
    RebuildEditor();
    SyncToolbar();
    LayOutPreview();
}

void THeaderView::AlignClick(QToolButton* button)
{
    if (FUpdating || FEditIndex < 0 || FEditIndex >= FHeader.Lines.size())
        return;
    FHeader.Lines[FEditIndex].Align = button == BtnCenter ? haCenter : button == BtnRight ? haRight : haLeft;
    RenderLine(FEditIndex);
    LayOutPreview();
}

// Takes all four font buttons at once instead of only the one clicked, so the line always matches
// what the toolbar shows.
void THeaderView::FontAttrClick()
{
    if (FUpdating || FEditIndex < 0 || FEditIndex >= FHeader.Lines.size())
        return;
    THeaderFontAttrs& font = FHeader.Lines[FEditIndex].Font;
    font.setFlag(hfaBold, BtnBold->isChecked());
    font.setFlag(hfa2xHeight, Btn2xH->isChecked());
    font.setFlag(hfa2xWidth, Btn2xW->isChecked());
    font.setFlag(hfaInverse, BtnInverse->isChecked());
    // Bold and double width exclude each other, and bold wins whichever was pressed last. Pressing
    // double width on a bold line therefore pops that button up again, and pressing bold on a
    // double-width line drops the width.
    if (font.testFlag(hfaBold) && font.testFlag(hfa2xWidth)) {
        font.setFlag(hfa2xWidth, false);
        FUpdating = true;
        Btn2xW->setChecked(false);
        FUpdating = false;
        TDialog::ShowWarning(
            QStringLiteral(TRANSLATABLE("Czcionki pogrubionej (nagłówkowej) nie można użyć w podwójnej szerokości.")));
    }
    RenderLine(FEditIndex);
    LayOutPreview();
}

void THeaderView::PossibleLinesChange()
{
    FVisibleLines = PossibleLines->currentIndex() <= 0 ? 8 : 10;
    // An editor on a line that has just been hidden has to close, or its rows and the toolbar
    // would go on changing a line the user can't see.
    if (FEditIndex >= FVisibleLines) {
        FEditIndex = -1;
        RebuildEditor();
        SyncToolbar();
    }
    // Needed before the layout because lines that were hidden may have pictures drawn for an
    // earlier profile or header.
    RenderAll();
    LayOutPreview();
}

// Takes over the line width and font of a profile and redraws everything that depends on them. The
// index is cast straight to THeaderDeviceProfile, so the combo's items must follow the order of
// that enum; -1, meaning no selection, and indexes past hdp42 change nothing.
void THeaderView::ApplyProfile(int index)
{
    if (index < 0 || index > int(hdp42))
        return;
    const auto profile = THeaderDeviceProfile(index);
    FLineCharCount = PrinterInfo::ProfileLineCharCount(profile);
    FUseWideFontInKESTRO = PrinterInfo::ProfileUsesWideFont(profile);
    RebuildEditor();
    RenderAll();
    LayOutPreview();
}

void THeaderView::DeviceProfileChange()
{
    ApplyProfile(DeviceProfile->currentIndex());
}

// Asks the connected device for its profile. When the busy run reports failure the method ends
// with the profile unchanged; a run that succeeds without recognising the device warns the user to
// choose by hand.
void THeaderView::DetectButtonClick()
{
    TDeviceSession& session = Device();
    bool recognised = false;
    THeaderDeviceProfile profile = hdpKESTRO64;
    if (!Operations::Views::Busy::RunBusyDisabling(
            DetectButton, [&] { recognised = session.DetectOnlineHeaderDevice(profile); }))
        return;
    if (!recognised) {
        TDialog::ShowWarning(QStringLiteral(
            TRANSLATABLE("Nie rozpoznano urządzenia drukującego. Wybierz typ ręcznie z listy „Urządzenie\".")));
        return;
    }
    DeviceProfile->setCurrentIndex(int(profile));
    // Called directly because setCurrentIndex doesn't fire the combo's activated signal.
    ApplyProfile(int(profile));
}

// The common way in for a complete header. The edit index is reset before RebuildEditor so that
// rows bound to the old header's fields disappear instead of being made anew for a line that may
// have other fields.
void THeaderView::ReplaceHeader(const THeader& header)
{
    FHeader = header;
    Operations::Views::Header::PadToTenLines(FHeader);
    FEditIndex = -1;
    RebuildEditor();
    SyncToolbar();
    RenderAll();
    LayOutPreview();
}

// The combo is set from code, so PossibleLinesChange has to be called to bring FVisibleLines and
// the preview in line with it.
void THeaderView::TakeHeader(const THeader& header, bool tenLines)
{
    ReplaceHeader(header);
    PossibleLines->setCurrentIndex(tenLines ? 1 : 0);
    PossibleLinesChange();
}

// Reads into locals, so a failed exchange or an answer that can't be parsed leaves the edited
// header untouched.
void THeaderView::ButtonReadClick()
{
    TDeviceSession& session = Device();
    THeader header;
    bool tenLines = false;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            const QByteArray answer = session.SendAndReceive(HeaderCommands::BuildHeaderReadRequest(), true);
            HeaderCommands::ParseHeader(answer, header, tenLines, session.InputCodePage());
        }))
        return;
    TakeHeader(header, tenLines);
}

void THeaderView::ButtonSendClick()
{
    TDeviceSession& session = Device();
    // All checks run before anything is sent. The first broken rule is shown as a message and ends
    // the method, so the printer never gets a header that failed here. The lengths depend on the
    // chosen profile, which should therefore match the device.
    try {
        HeaderCommands::ValidateHeaderCharacters(FHeader, session.OutputCodePage());
        HeaderCommands::ValidateHeaderContents(FHeader);
        HeaderCommands::ValidateHeaderLineLengths(FHeader, FLineCharCount, FUseWideFontInKESTRO);
    } catch (const EHeaderInvalid& error) {
        TDialog::ShowError(error.Message());
        return;
    }
    const bool tenLines = PossibleLines->currentIndex() > 0;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        session.ExecuteChecked(HeaderCommands::BuildHeaderWriteCommand(FHeader, tenLines, session.OutputCodePage()));
    });
}

void THeaderView::ButtonClearClick()
{
    // ReplaceHeader pads the empty header, so the preview keeps blank lines that can still be
    // clicked and filled in.
    ReplaceHeader(THeader());
}

void THeaderView::ButtonExampleClick()
{
    ReplaceHeader(Operations::Views::Header::ExampleHeader());
}

void THeaderView::ButtonWizardClick()
{
    THeaderWizardData data;
    if (!HeaderWizard::Form::ExecuteHeaderWizard(this, data))
        return;
    // Reached only when the wizard was accepted. The current line width goes along, so a header
    // built for 64 characters isn't laid out again when the profile changes later.
    ReplaceHeader(HeaderCommands::BuildHeaderFromWizard(data, FLineCharCount));
}

// Loads a header saved by ButtonSaveClick. Problems with opening, size or content are gathered in
// failure and reported by one message further down; only an empty file has a message of its own.
// The view changes in the very last step, so any error keeps the current header.
void THeaderView::ButtonOpenClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(Translation::Translate(QString::fromUtf8(HeaderFileFilter)), fileName,
            QStringLiteral("txt"), QString(),
            Translation::Translate(QStringLiteral(TRANSLATABLE("Otwórz nagłówek z pliku")))))
        return;
    QFile file(fileName);
    QString failure;
    QString firstLine;
    if (!file.open(QIODevice::ReadOnly))
        failure = file.errorString();
    else if (file.size() > Operations::Views::Header::MaxHeaderFileSize)
        failure = Common::Format(
            Translation::Translate(QStringLiteral(TRANSLATABLE("Plik jest za duży (ponad %d bajtów)."))),
            int(Operations::Views::Header::MaxHeaderFileSize));
    else {
        const QByteArray content = file.read(Operations::Views::Header::MaxHeaderFileSize);
        if (content.isEmpty()) {
            TDialog::ShowError(QStringLiteral(TRANSLATABLE("Plik jest pusty.")));
            return;
        }
        // The header line is plain ASCII; only the first line counts.
        firstLine
            = QString::fromLatin1(content.left(content.indexOf('\n') < 0 ? content.size() : content.indexOf('\n')));
        // ButtonSaveClick ends the line with "\r\n"; the cut at the line feed leaves the carriage
        // return, which isn't part of the encoded text.
        if (firstLine.endsWith(u'\r'))
            firstLine.chop(1);
    }
    THeader header;
    bool tenLines = false;
    // Skipped when the file couldn't be used, so the first reason isn't replaced by a parse error
    // about an empty line.
    if (failure.isEmpty()) {
        try {
            Operations::Views::Header::ParseHeaderFileLine(firstLine, header, tenLines);
        } catch (const Exception& error) {
            failure = error.Message();
        }
    }
    if (!failure.isEmpty()) {
        TDialog::ShowError(
            Translation::Translate(QStringLiteral(TRANSLATABLE("Nie udało się odczytać nagłówka z pliku:\r\n")))
            + failure);
        return;
    }
    TakeHeader(header, tenLines);
}

// Writes the header as a single text line, together with the choice of 8 or 10 lines. None of the
// checks made before sending are run here.
void THeaderView::ButtonSaveClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(Translation::Translate(QString::fromUtf8(HeaderFileFilter)), fileName,
            QStringLiteral("txt"), QString(),
            Translation::Translate(QStringLiteral(TRANSLATABLE("Zapisz nagłówek do pliku")))))
        return;
    const QByteArray line
        = Operations::Views::Header::HeaderFileLine(FHeader, PossibleLines->currentIndex() > 0).toLatin1() + "\r\n";
    try {
        Common::WholeFile::Write(fileName, line);
    } catch (const EFileWriteError& e) {
        // Raised again as another type so that the message names the file as well as the reason.
        throw EFCreateError(Common::Format(
            Translation::Translate(QStringLiteral(TRANSLATABLE("Nie udało się zapisać nagłówka do pliku %s: %s"))),
            fileName, e.Reason()));
    }
}

// Appends an empty field of the kind hfkAdditional; the user then picks the real kind and types
// the text in the new row.
void THeaderView::AddFieldClick()
{
    if (FEditIndex < 0 || FEditIndex >= FHeader.Lines.size())
        return;
    FHeader.Lines[FEditIndex].Fields.append(THeaderField { hfkAdditional, QString() });
    RebuildEditor();
    RenderLine(FEditIndex);
    LayOutPreview();
}

void THeaderView::EraseStoredHeader()
{
    // Keys of lines and fields that a longer header left behind must not
    // survive; the old counts are clamped like any stored count.
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    // The counts are what leads to the old keys, so they are read before they are deleted. The
    // clamp keeps a damaged count from causing an endless loop of deletions or a negative one.
    const int lines = std::clamp(store.ReadInteger(section, QStringLiteral("LineCount"), 0), 0, MaxStoredCount);
    for (int i = 0; i < lines; ++i) {
        const QString prefix = LinePrefix(i);
        const int fields = std::clamp(store.ReadInteger(section, prefix + QStringLiteral("FC"), 0), 0, MaxStoredCount);
        for (int f = 0; f < fields; ++f) {
            store.DeleteKey(section, FieldPrefix(i, f) + QStringLiteral(".K"));
            store.DeleteKey(section, FieldPrefix(i, f) + QStringLiteral(".T"));
        }
        for (const char* key : { "Align", "Font", "FC" })
            store.DeleteKey(section, prefix + QString::fromLatin1(key));
    }
    store.DeleteKey(section, QStringLiteral("Saved"));
    store.DeleteKey(section, QStringLiteral("LineCount"));
}

void THeaderView::SaveState()
{
    EraseStoredHeader();
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    store.WriteBool(section, QStringLiteral("Saved"), true);
    store.WriteInteger(section, QStringLiteral("LineCount"), int(FHeader.Lines.size()));
    for (int i = 0; i < FHeader.Lines.size(); ++i) {
        const THeaderLine& line = FHeader.Lines[i];
        const QString prefix = LinePrefix(i);
        store.WriteInteger(section, prefix + QStringLiteral("Align"), int(line.Align));
        store.WriteInteger(section, prefix + QStringLiteral("Font"), HeaderCommands::FontAttrsToInt(line.Font));
        store.WriteInteger(section, prefix + QStringLiteral("FC"), int(line.Fields.size()));
        for (int f = 0; f < line.Fields.size(); ++f) {
            store.WriteInteger(section, FieldPrefix(i, f) + QStringLiteral(".K"), int(line.Fields[f].Kind));
            store.WriteString(section, FieldPrefix(i, f) + QStringLiteral(".T"), line.Fields[f].Text);
        }
    }
}

// Rebuilds the header from the keys SaveState wrote. Without the "Saved" mark or any lines FHeader
// stays as it is, and Activate fills in the example if it is still empty.
void THeaderView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    const TViewStateStore& store = StateStore();
    const QString section = StateSection();
    const int lineCount = std::clamp(store.ReadInteger(section, QStringLiteral("LineCount"), 0), 0, MaxStoredCount);
    if (store.ReadBool(section, QStringLiteral("Saved"), false) && lineCount > 0) {
        THeader header;
        for (int i = 0; i < lineCount; ++i) {
            const QString prefix = LinePrefix(i);
            THeaderLine line;
            line.Align = AlignOf(store.ReadInteger(section, prefix + QStringLiteral("Align"), 0));
            line.Font = HeaderCommands::IntToFontAttrs(store.ReadInteger(section, prefix + QStringLiteral("Font"), 0));
            const int fields
                = std::clamp(store.ReadInteger(section, prefix + QStringLiteral("FC"), 0), 0, MaxStoredCount);
            for (int f = 0; f < fields; ++f)
                line.Fields.append(
                    { THeaderFieldKind(store.ReadInteger(section, FieldPrefix(i, f) + QStringLiteral(".K"), 0)),
                        store.ReadString(section, FieldPrefix(i, f) + QStringLiteral(".T"), QString()) });
            header.Lines.append(line);
        }
        FHeader = header;
        Operations::Views::Header::PadToTenLines(FHeader);
        FEditIndex = -1;
        // Null pictures mark the lines as not drawn, so LayOutPreview can't show an image of the
        // previous header.
        for (QImage& picture : FPictures)
            picture = QImage();
    }
    // Both run even when no header was stored, so the line width, font and number of visible lines
    // follow what the two combos hold now.
    ApplyProfile(DeviceProfile->currentIndex());
    PossibleLinesChange();
}

void THeaderView::Activate()
{
    TDedicatedViewBase::Activate();
    // Only a header without any lines gets the example. One the user cleared still has its blank
    // lines, so it stays blank.
    if (FHeader.Lines.isEmpty())
        FHeader = Operations::Views::Header::ExampleHeader();
    Operations::Views::Header::PadToTenLines(FHeader);
    RenderAll();
    LayOutPreview();
    SyncToolbar();
}

void THeaderView::ArrangeControls()
{
    const int top = Title->geometry().bottom() + 8;
    DeviceLabel->move(Margin, top + 4);
    // As wide as its longest item needs (in the language shown), within the
    // room the detect button leaves.
    const int profileLeft = DeviceLabel->geometry().right() + 8;
    const int profileRoom = width() - Margin - ButtonWidth - 8 - profileLeft;
    // The 380 minimum wins over the room available: an item needing 450 gets 400 if there is room
    // for 400, but 380 if there is room for only 300.
    DeviceProfile->setGeometry(profileLeft, top,
        std::max(380, std::min(DeviceProfile->sizeHint().width(), profileRoom)), DeviceProfile->height());
    // Just below the title, which spans the view.
    DetectButton->setGeometry(
        DeviceProfile->geometry().right() + 8, Title->geometry().bottom() + 1, ButtonWidth, DetectButton->height());
    Toolbar->move(Margin, DetectButton->geometry().bottom() + 6);
    const int buttonsHeight = ButtonSend->height();
    // The button row is fixed to the bottom edge and the toolbar to the top; the preview takes
    // what lies between. The limits at 0 keep a very small view from producing negative sizes.
    ButtonsPanel->setGeometry(Margin, height() - 6 - buttonsHeight, std::max(0, width() - 2 * Margin), buttonsHeight);
    const int previewTop = Toolbar->geometry().bottom() + 4;
    PreviewBox->setGeometry(
        Margin, previewTop, std::max(0, width() - 2 * Margin), std::max(0, ButtonsPanel->y() - 8 - previewTop));
    int x = 0;
    for (QPushButton* button : { ButtonClear, ButtonWizard, ButtonExample, ButtonOpen, ButtonSave }) {
        // Widened before it is placed, since the next button's position depends on the final
        // width.
        WidenToText(button);
        button->move(x, 0);
        x += button->width() + Margin;
    }
    // Laid out from the right edge inwards, so ButtonSend is outermost and ButtonRead stands to
    // its left.
    int right = ButtonsPanel->width();
    for (QPushButton* button : { ButtonSend, ButtonRead }) {
        WidenToText(button);
        button->move(right - button->width(), 0);
        right -= button->width() + Margin;
    }
}
