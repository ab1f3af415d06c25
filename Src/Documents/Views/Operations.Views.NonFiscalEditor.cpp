/*
 * Implements an editor for a non-fiscal printout: a paper widget on which lines are typed, with
 * buttons and a menu that change the current line. User actions go to Paper, whose signals come
 * back to resize the paper, scroll to the caret and refresh the buttons. The chosen mechanism sets
 * the characters per line, and the zoom is cut down to what fits the view. On activation the
 * printer is asked for code settings and graphics, then a file noted earlier is loaded. Sending
 * first checks the lines, then builds packets and sends them inside the busy runner.
 */
#include "Operations.Views.NonFiscalEditor.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Device.Session.h"
#include "Documents.DocumentWindow.h"
#include "Documents.PrintoutFile.h"
#include "Documents.Views.FileError.h"
#include "Documents.Views.Sending.h"
#include "ImageStore.h"
#include "Operations.Views.Busy.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.Named.h"
#include "UI.PaperEditor.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace NonFiscal = Protocol::Commands::NonFiscalPrintouts;
namespace PrinterInfo = Protocol::Commands::PrinterInfo;
namespace PrinterSettings = Protocol::Commands::PrinterSettings;
namespace PrintoutFile = Documents::PrintoutFile;
namespace EditorGraphics = Operations::Views::NonFiscalEditorGraphics;
using App::ExceptionGuard::Slot;

using Documents::Views::FileError::ShowFileError;

namespace {

constexpr int ViewMargin = 8;
constexpr int EditorButtonHeight = 40;
constexpr int SendWidth = 96;
// Compared with the number of QChars in the line: 1852 passes CheckPrintout(), 1853 is refused.
constexpr int QRMaxLength = 1852;

// An attribute button: its image, its hint and the attribute it toggles
// (the field index of TNonFiscalLineAttrs). The bold face is Large, the
// enlarged one Bold.
struct TAttrButtonRow
{
    const char* Image;
    const char* Hint;
    // A bit position in the word made by AttributesToWord(): 9 stands for the mask 1 << 9, which
    // is 512.
    int Attribute;
};

// AttrClick() receives the position in this table, not the attribute: button 3 toggles attribute
// 9. SyncButtons() walks this table and FAttrButtons with one index, so the two have to stay in
// the same order.
constexpr std::array<TAttrButtonRow, 11> AttrButtonRows = { {
    { "fiscalprinterbold", TRANSLATABLE("Czcionka pogrubiona (pole 4 pakietu) — mieści o połowę mniej znaków w linii"),
        0 },
    { "fiscalprinterenlarged",
        TRANSLATABLE("Czcionka powiększona (bit 1 atrybutów) — szersza i wyższa, mieści o połowę mniej znaków"), 1 },
    { "fiscalprinterfont2", TRANSLATABLE("Drugi zestaw czcionek (cieńszy krój)"), 2 },
    { "fiscalprintersmallfont", TRANSLATABLE("Mała czcionka niefiskalna — mieści więcej znaków"), 9 },
    { "fiscalprintercenteralign", TRANSLATABLE("Wyśrodkowanie linii"), 3 },
    { "fiscalprinterrightalign", TRANSLATABLE("Wyrównanie linii do prawej"), 10 },
    { "fiscalprinterheight2x", TRANSLATABLE("Czcionka dwa razy wyższa"), 4 },
    { "fiscalprinterwidth2x", TRANSLATABLE("Czcionka dwa razy szersza"), 5 },
    { "fiscalprinterheight4x", TRANSLATABLE("Czcionka cztery razy wyższa"), 7 },
    { "fiscalprinterwidth4x", TRANSLATABLE("Czcionka cztery razy szersza"), 8 },
    { "fiscalprinterinverse", TRANSLATABLE("Wydruk w negatywie"), 6 },
} };

// A special-line button: its number (the name), image, hint and caption
// when there is no image.
struct TLineButtonRow
{
    // InsertClick() switches on this number, so a new row needs a case there.
    int Number;
    const char* Image;
    const char* Hint;
};

// Table order is the order on screen, which is why 7 stands between 3 and 4. Rows can be moved as
// long as they keep their numbers.
constexpr std::array<TLineButtonRow, 8> LineButtonRows = { {
    { 0, "fiscalprinterunderline", TRANSLATABLE("Wstaw linię podkreślenia (linia 254)") },
    { 1, "fiscalprinteremptyline", TRANSLATABLE("Wstaw pustą linię (linia 255)") },
    { 2, "fiscalprinterbarcode",
        TRANSLATABLE("Wstaw linię z kodem kreskowym (linia 252) — dane kodu wpisuje się w tej linii") },
    { 3, "fiscalprinterqrcode",
        TRANSLATABLE("Wstaw linię z kodem QR (linia 249) — dane kodu wpisuje się w tej linii; kod QR przyjmuje ponad "
                     "tysiąc znaków, więc dłuższe dane najwygodniej wkleić (Ctrl+V). Adres z małymi literami i "
                     "podkreśleniami przechodzi bez zmian — wielkość liter ma znaczenie") },
    { 7, "fiscalprintergraphics",
        TRANSLATABLE("Wstaw linię z grafiką zaprogramowaną w urządzeniu (linia 250) — w tej linii wpisuje się INDEKS "
                     "grafiki (0-5); podgląd zdejmuje ją z drukarki, o ile jest połączenie i indeks jest "
                     "zaprogramowany") },
    { 4, "fiscalprinterremove", TRANSLATABLE("Usuń bieżącą linię") },
    { 5, "fiscalprintermoveup", TRANSLATABLE("Przenieś bieżącą linię wyżej (Ctrl+strzałka w górę)") },
    { 6, "fiscalprintermovedown", TRANSLATABLE("Przenieś bieżącą linię niżej (Ctrl+strzałka w dół)") },
} };

struct TFileButtonRow
{
    const char* Caption;
    const char* Image;
    const char* Hint;
    // A lower bound in pixels; LayOut() widens the button when its caption and picture need more.
    int Width;
};

// The constructor connects these by position: 0 clears, 1 loads, 2 saves.
constexpr std::array<TFileButtonRow, 3> FileButtonRows = { {
    { TRANSLATABLE("Wyczyść linie"), "fiscalprinternew", TRANSLATABLE("Wyczyść cały wydruk — usuwa wszystkie linie"),
        116 },
    { TRANSLATABLE("Otwórz"), "fiscalprinteropen",
        TRANSLATABLE("Odczytaj wydruk z pliku (*.wnf) — zastępuje bieżącą zawartość papieru"), 86 },
    { TRANSLATABLE("Zapisz"), "fiscalprintersave",
        TRANSLATABLE("Zapisz przygotowany wydruk do pliku (*.wnf) — treść, rodzaje linii, atrybuty i ustawienia "
                     "formatki"),
        86 },
} };

// The kind submenu, in menu order: caption, item name, kind, image.
struct TKindItemRow
{
    const char* Caption;
    const char* Name;
    TPrintoutLineKind Kind;
    const char* Image;
};

// UpdateLineMenu() pairs the submenu's actions with these rows by index, so nothing else may be
// inserted among those actions.
constexpr std::array<TKindItemRow, 6> KindItemRows = { {
    { TRANSLATABLE("Tekstowa"), "LineMenuKind0", plkText, nullptr },
    { TRANSLATABLE("Podkreślenie (linia 254)"), "LineMenuKind3", plkUnderline, "fiscalprinterunderline" },
    { TRANSLATABLE("Pusta (linia 255)"), "LineMenuKind4", plkEmpty, "fiscalprinteremptyline" },
    { TRANSLATABLE("Kod kreskowy (linia 252)"), "LineMenuKind2", plkBarcode, "fiscalprinterbarcode" },
    { TRANSLATABLE("Kod QR (linia 249)"), "LineMenuKind1", plkQRCode, "fiscalprinterqrcode" },
    { TRANSLATABLE("Grafika (linia 250)"), "LineMenuKind5", plkGraphic, "fiscalprintergraphics" },
} };

// Profile() casts the chosen position to THeaderDeviceProfile and DetectButtonClick() casts a
// profile back to a position, so the items have to follow the order of that enum.
const char* const DeviceItems[] = {
    TRANSLATABLE("64 znaki (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"),
    TRANSLATABLE("44 znaki, 57 mm (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"),
    TRANSLATABLE("44 znaki, 80 mm (KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"),
    TRANSLATABLE("42 znaki (MALVO ONLINE, TIRSA ONLINE, VARDO ONLINE, SELKA)"),
};

const char* const WnfFilter = TRANSLATABLE("Wydruk niefiskalny (*.wnf)|*.wnf|Wszystkie pliki (*.*)|*.*");

using UI::Named;

QLabel* EditorLabel(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QLabel(QString::fromUtf8(caption), parent), name);
}

// The button images' width, 32 without a store.
int ButtonImageSize()
{
    TImageStore* store = ImageStore::Store();
    const int width = store ? store->ButtonImages().Width() : 0;
    // A store that reports no width also falls back to 32, so LayOut() does not have to deal with
    // a zero size.
    return width > 0 ? width : 32;
}

} // namespace

// Creates the widgets in the initializer list, fills and connects them in the body, and finishes
// by applying the mechanism and the layout. FGraphics gets a function instead of a session
// pointer, so it asks for the session that is current at the time of use.
TNonFiscalEditorView::TNonFiscalEditorView(QWidget* owner)
    : TOperationView(owner)
    , Title(EditorLabel(this, "Title", TRANSLATABLE("Edytor wydruku niefiskalnego 200")))
    , DeviceLabel(EditorLabel(this, "DeviceLabel", TRANSLATABLE("Mechanizm")))
    , Device(Named(new QComboBox(this), "Device"))
    , DetectButton(Named(new QPushButton(QStringLiteral(TRANSLATABLE("Wykryj")), this), "DetectButton"))
    , ZoomLabel(EditorLabel(this, "ZoomLabel", TRANSLATABLE("Powiększenie")))
    , Zoom(Named(new QComboBox(this), "Zoom"))
    , NoHeader(Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Bez nagłówka wydruku")), this), "NoHeader"))
    , NoStripes(Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Bez pasków NIEFISKALNY")), this), "NoStripes"))
    , AttrsLabel(EditorLabel(this, "AttrsLabel", TRANSLATABLE("Atrybuty linii")))
    , LinesLabel(EditorLabel(this, "LinesLabel", TRANSLATABLE("Linie specjalne")))
    , Box(Named(new QScrollArea(this), "Box"))
    , ButtonSend(Named(new QPushButton(QStringLiteral(TRANSLATABLE("Wyślij")), this), "ButtonSend"))
    , Paper(Named(new TPaperEditor, "Paper"))
    , FCodeParams(PrinterSettings::DefaultCodePrintParams())
    , FGraphics(this, Paper, [this] { return Session(); })
{
    resize(700, 460);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    for (const char* item : DeviceItems)
        Device->addItem(QString::fromUtf8(item));
    Device->setCurrentIndex(0);
    Zoom->addItems({ QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("300%") });
    // Index 1 is 200%, in step with the SetZoom(2) given to the paper further down.
    Zoom->setCurrentIndex(1);
    NoHeader->setChecked(true);
    NoStripes->setChecked(true);
    Box->setFrameShape(QFrame::Box);
    // The paper gets its size from CenterPaper(); with a resizable widget the scroll area would
    // stretch it to the viewport.
    Box->setWidgetResizable(false);
    Box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ButtonSend->resize(SendWidth, EditorButtonHeight);
    AssignButtonImage(ButtonSend, QStringLiteral("fiscalprinterwrite"));

    for (int i = 0; i < int(AttrButtonRows.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Attr%1").arg(i));
        button->setCheckable(true);
        button->setToolTip(QString::fromUtf8(AttrButtonRows[i].Hint));
        ImageStore::AssignButtonIcon(button, QString::fromLatin1(AttrButtonRows[i].Image));
        // Lets eventFilter() see the mouse presses, from which it tells AttrClick() about double
        // clicks.
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, Slot([this, i] { AttrClick(i); }));
        FAttrButtons << button;
    }
    for (const TLineButtonRow& row : LineButtonRows) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Line%1").arg(row.Number));
        button->setToolTip(QString::fromUtf8(row.Hint));
        ImageStore::AssignButtonIcon(button, QString::fromLatin1(row.Image));
        // Without a picture this button would be blank, so it gets a short caption instead.
        if (row.Number == 7 && button->icon().isNull())
            button->setText(QStringLiteral("Gr"));
        const int number = row.Number;
        connect(button, &QToolButton::clicked, this, Slot([this, number] { InsertClick(number); }));
        FLineButtons << button;
    }
    for (int i = 0; i < int(FileButtonRows.size()); ++i) {
        const TFileButtonRow& row = FileButtonRows[i];
        auto* button = new QPushButton(QString::fromUtf8(row.Caption), this);
        button->setObjectName(QStringLiteral("File%1").arg(i));
        button->setToolTip(QString::fromUtf8(row.Hint));
        button->resize(row.Width, EditorButtonHeight);
        // The recorder's images, as the file buttons of the recorder.
        if (TImageStore* store = ImageStore::Store())
            store->RecorderImages().AssignIcon(button, QString::fromLatin1(row.Image));
        FFileButtons << button;
    }
    connect(FFileButtons[0], &QPushButton::clicked, this, Slot([this] { ClearAllClick(); }));
    connect(FFileButtons[1], &QPushButton::clicked, this, Slot([this] { LoadFromFileClick(); }));
    connect(FFileButtons[2], &QPushButton::clicked, this, Slot([this] { SaveToFileClick(); }));

    Paper->SetZoom(2);
    // The paper was created without a parent; from here on the scroll area owns it.
    Box->setWidget(Paper);
    // Wheel turns over the paper reach the viewport, where eventFilter() sends them through
    // wheelEvent().
    Box->viewport()->installEventFilter(this);
    connect(Paper, &TPaperEditor::CaretMoved, this, Slot([this] { PaperCaretMove(); }));
    connect(Paper, &TPaperEditor::Changed, this, Slot([this] { PaperChange(); }));
    connect(Paper, &TPaperEditor::ContentFiltered, this,
        Slot([this](const TFilterOutcome& outcome) { PaperContentFiltered(outcome); }));
    // The paper calls back into FGraphics for pictures; the destructor has to cut this link again.
    Paper->SetGraphicLookup([this](int index) { return FGraphics.Lookup(index); });

    // Connected after the first setCurrentIndex() calls, so those trigger neither DeviceChange()
    // nor ZoomChange(); the ApplyMechanism() below does the work once.
    connect(Device, &QComboBox::currentIndexChanged, this, Slot([this] { DeviceChange(); }));
    connect(Zoom, &QComboBox::currentIndexChanged, this, Slot([this] { ZoomChange(); }));
    connect(DetectButton, &QPushButton::clicked, this, Slot([this] { DetectButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));

    ApplyMechanism();
    BuildLineMenu();
    SyncButtons();
    // Comes last because it places the buttons created above and then fits the zoom to the
    // resulting width of the box.
    LayOut();
}

TNonFiscalEditorView::~TNonFiscalEditorView()
{
    // From now on LayOut() and FitZoom() return at once, should an event still reach them during
    // teardown.
    FDestroying = true;
    // Members are destroyed before the child widgets, so the paper outlives FGraphics for a moment
    // and must not be able to call it then.
    Paper->SetGraphicLookup({});
}

// ---------------------------------------------------------------------------
// Mechanism, zoom and the paper's place

THeaderDeviceProfile TNonFiscalEditorView::Profile() const
{
    // With nothing chosen the index is -1, and the first profile stands in for it.
    const int index = Device->currentIndex();
    return index >= 0 && index <= 3 ? THeaderDeviceProfile(index) : hdpKESTRO64;
}

void TNonFiscalEditorView::ApplyCodeParams()
{
    // Joins two sources that change at different times: the code settings when the printer has
    // been read, and the dots per line when the mechanism changes.
    TPrintoutCodeParams params;
    params.Codes = FCodeParams;
    params.DotsPerLine = PrinterInfo::ProfilePaperWidthDots(Profile());
    Paper->SetCodeParams(params);
}

void TNonFiscalEditorView::ApplyMechanism()
{
    const THeaderDeviceProfile profile = Profile();
    Paper->SetPaper(PrinterInfo::ProfileLineCharCount(profile), PrinterInfo::ProfileUsesWideFont(profile));
    ApplyCodeParams();
    // Sets the zoom the user asked for, with index -1 treated as 100%. FitZoom() may lower it
    // afterwards.
    Paper->SetZoom(std::max(Zoom->currentIndex(), 0) + 1);
    CenterPaper();
    // The paper may have a new width while the box has kept its own, so the remembered width has
    // to be dropped or FitZoom() would skip the work.
    FLastFitWidth = -1;
    FitZoom();
}

void TNonFiscalEditorView::FitZoom()
{
    // FFitting stops a nested call from starting a second fit before the first has ended.
    if (FFitting || FDestroying)
        return;
    FFitting = true;
    // Room for the vertical scroll bar is held back even when none is shown, so its appearance
    // does not change the fit.
    const int available = Box->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) - 16;
    if (available > 0 && available != FLastFitWidth) {
        FLastFitWidth = available;
        const int paperWidth
            = Operations::Views::PrintoutRender::PaperWidthPixels(Paper->LineCharCount(), Paper->WideHD());
        // Takes the smaller of the chosen zoom and what fits, but at least 1. With 650 pixels
        // available and a paper of 300, 650 / 300 gives 2, so a choice of 300% is shown at 200%.
        // With 250 available the quotient is 0 and the paper stays at 1 and scrolls.
        const int zoom = std::max(std::min(std::max(Zoom->currentIndex(), 0) + 1, available / paperWidth), 1);
        Paper->SetZoom(zoom);
        CenterPaper();
    }
    FFitting = false;
}

void TNonFiscalEditorView::CenterPaper()
{
    // The scroll area centres a narrower paper and scrolls a wider one.
    Paper->resize(Paper->ContentWidth(), Paper->ContentHeight());
}

void TNonFiscalEditorView::DeviceChange()
{
    ApplyMechanism();
}

void TNonFiscalEditorView::ZoomChange()
{
    // The box has not changed its width, so without this reset the new choice would be ignored by
    // FitZoom().
    FLastFitWidth = -1;
    FitZoom();
}

void TNonFiscalEditorView::DetectButtonClick()
{
    Operations::Views::Busy::RunBusyDisabling(DetectButton, [this] {
        // Tested inside the busy run, so a missing connection is reported in the same way as a
        // failed detection.
        if (!Session())
            throw EDeviceSession(Translate(TRANSLATABLE("Brak połączenia z drukarką.")));
        THeaderDeviceProfile profile = hdpKESTRO64;
        // When nothing is detected the user's choice stays as it was.
        if (Session()->DetectOnlineHeaderDevice(profile))
            Device->setCurrentIndex(int(profile));
    });
    // Choosing the index that is already set emits no signal, so the mechanism is applied here in
    // any case.
    ApplyMechanism();
}

void TNonFiscalEditorView::ScrollCaretIntoView()
{
    const int height = Box->viewport()->height();
    if (!Box->isVisible() || Paper->CaretLine() < 0 || Paper->CaretLine() >= Paper->LineCount() || height <= 0)
        return;
    QScrollBar* bar = Box->verticalScrollBar();
    // For the first line the bar goes right to the top, so whatever the paper draws above that
    // line becomes visible too.
    if (Paper->CaretLine() == 0) {
        bar->setValue(0);
        return;
    }
    int top = 0;
    int lineHeight = 0;
    if (!Paper->CaretBounds(top, lineHeight))
        return;
    const int position = bar->value();
    // Moves no further than needed. With a view 200 high at position 100, a line at 290 with
    // height 20 ends at 310, beyond 300, so the bar goes to 110; a line already in view moves
    // nothing.
    if (top < position)
        bar->setValue(top);
    else if (top + lineHeight > position + height)
        bar->setValue(top + lineHeight - height);
}

// ---------------------------------------------------------------------------
// Buttons and menu

void TNonFiscalEditorView::SyncButtons()
{
    // AttrClick() ignores clicks while this flag is set, so bringing the buttons up to date cannot
    // change the paper.
    FSyncing = true;
    const quint16 word = NonFiscal::AttributesToWord(Paper->CurrentAttrs());
    const bool text = Paper->CurrentKind() == plkText;
    for (int i = 0; i < FAttrButtons.size(); ++i) {
        // Each button tests the bit of its own attribute. On lines other than text the buttons
        // still show the state but cannot be pressed.
        FAttrButtons[i]->setChecked(word & (1u << AttrButtonRows[i].Attribute));
        FAttrButtons[i]->setEnabled(text);
    }
    FSyncing = false;
}

void TNonFiscalEditorView::wheelEvent(QWheelEvent* event)
{
    if (!Box->isVisible()) {
        TOperationView::wheelEvent(event);
        return;
    }
    QScrollBar* bar = Box->verticalScrollBar();
    // One wheel step of 120 moves the bar by 40, upwards for a positive turn. Multiplying first
    // keeps fine turns alive: 30 * 40 / 120 is 10, while 30 / 120 would already be 0.
    bar->setValue(bar->value() - event->angleDelta().y() * 40 / 120);
    event->accept();
}

bool TNonFiscalEditorView::eventFilter(QObject* watched, QEvent* event)
{
    // The paper's own turns scroll it the same way.
    if (event->type() == QEvent::Wheel && watched == Box->viewport()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Swallowed here, or the scroll area would scroll a second time for the same turn.
        return true;
    }
    // Qt delivers the second press of a double click as MouseButtonDblClick, before the second
    // clicked signal, so the flag is ready when AttrClick() runs. A normal press clears it again.
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonPress)
        if (FAttrButtons.contains(qobject_cast<QToolButton*>(watched)))
            FAttrDoubleClick = event->type() == QEvent::MouseButtonDblClick;
    return TOperationView::eventFilter(watched, event);
}

void TNonFiscalEditorView::FocusPaper()
{
    if (Paper->isEnabled() && Paper->isVisible())
        Paper->setFocus();
}

// Works on the attribute word of the current line: changes one bit, hands the result to the paper
// and then reads it back into the buttons, since one change may release others.
void TNonFiscalEditorView::AttrClick(int button)
{
    if (FSyncing || button < 0 || button >= FAttrButtons.size())
        return;
    if (FAttrDoubleClick) {
        // The second press of a double click: the first one already acted.
        FAttrDoubleClick = false;
        // The second click has already flipped the button on screen; this puts it back to what the
        // line really has.
        SyncButtons();
        return;
    }
    const int attribute = AttrButtonRows[button].Attribute;
    quint16 word = NonFiscal::AttributesToWord(Paper->CurrentAttrs());
    // A checkable button has its new state before clicked is emitted. Switching on first removes
    // the attributes that conflict with this one; switching off clears its own bit alone, so the
    // word 9 without attribute 3 becomes 1.
    if (FAttrButtons[button]->isChecked())
        word = quint16((word & ~NonFiscal::ConflictMask(attribute)) | (1u << attribute));
    else
        word = quint16(word & ~(1u << attribute));
    Paper->SetCurrentAttrs(NonFiscal::AttributesFromWord(word));
    SyncButtons();
    FocusPaper();
}

void TNonFiscalEditorView::InsertClick(int button)
{
    switch (button) {
    case 0:
        Paper->InsertLine(plkUnderline);
        break;
    case 1:
        Paper->InsertLine(plkEmpty);
        break;
    case 2:
        Paper->InsertLine(plkBarcode);
        break;
    case 3:
        Paper->InsertLine(plkQRCode);
        break;
    case 4:
        Paper->DeleteCurrentLine();
        break;
    case 5:
        Paper->MoveCurrentLine(-1);
        break;
    case 6:
        Paper->MoveCurrentLine(1);
        break;
    case 7:
        Paper->InsertLine(plkGraphic);
        break;
    default:
        // An unknown number does nothing and leaves the focus where it was.
        return;
    }
    FocusPaper();
}

void TNonFiscalEditorView::ClearAllClick()
{
    if (Operations::Views::ConfirmOperation(Translate(TRANSLATABLE("Czy wyczyścić cały wydruk?"))))
        Paper->ClearPaper();
    // Runs after a refusal too, so typing can go on either way.
    FocusPaper();
}

void TNonFiscalEditorView::BuildLineMenu()
{
    FLinePopup = new QMenu(this);
    FLinePopup->setObjectName(QStringLiteral("LinePopup"));
    FMenuKind = FLinePopup->addMenu(Translate(TRANSLATABLE("Zmień rodzaj linii")));
    FMenuKind->setObjectName(QStringLiteral("LineMenuKind"));
    // The group makes the kinds exclusive, so the submenu marks one kind at a time.
    auto* kinds = new QActionGroup(FMenuKind);
    for (const TKindItemRow& row : KindItemRows) {
        QAction* item = FMenuKind->addAction(Translate(row.Caption));
        item->setObjectName(QString::fromLatin1(row.Name));
        item->setCheckable(true);
        item->setActionGroup(kinds);
        if (row.Image)
            if (TImageStore* store = ImageStore::Store())
                item->setIcon(store->ButtonImages().Icon(QString::fromLatin1(row.Image)));
        const TPrintoutLineKind kind = row.Kind;
        connect(item, &QAction::triggered, this, Slot([this, kind] {
            Paper->ChangeCurrentLineKind(kind);
            FocusPaper();
        }));
    }
    FLinePopup->addSeparator();
    // Runs the command and then returns the focus to the paper, as the kind actions above do, so
    // the menu does not interrupt typing.
    const auto addItem = [this](const char* caption, const char* name, std::function<void()> action) {
        QAction* item = FLinePopup->addAction(Translate(caption));
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, Slot([this, action = std::move(action)] {
            action();
            FocusPaper();
        }));
    };
    addItem(TRANSLATABLE("Przenieś wyżej"), "LineMenuUp", [this] { Paper->MoveCurrentLine(-1); });
    addItem(TRANSLATABLE("Przenieś niżej"), "LineMenuDown", [this] { Paper->MoveCurrentLine(1); });
    FLinePopup->addSeparator();
    addItem(TRANSLATABLE("Usuń linię"), "LineMenuDelete", [this] { Paper->DeleteCurrentLine(); });
    // The marks are set just before the menu opens, so they need not follow the caret in the
    // meantime.
    connect(FLinePopup, &QMenu::aboutToShow, this, Slot([this] { UpdateLineMenu(); }));
    Paper->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Paper, &QWidget::customContextMenuRequested, this,
        Slot([this](const QPoint& at) { FLinePopup->popup(Paper->mapToGlobal(at)); }));
}

void TNonFiscalEditorView::UpdateLineMenu()
{
    const bool enabled = Paper->CanChangeCurrentLineKind();
    FMenuKind->setEnabled(enabled);
    const TPrintoutLineKind current = Paper->CurrentKind();
    const QList<QAction*> items = FMenuKind->actions();
    // Index i means the same kind in the submenu and in KindItemRows, because BuildLineMenu()
    // added the actions in table order.
    for (int i = 0; i < items.size() && i < int(KindItemRows.size()); ++i) {
        const bool checked = KindItemRows[i].Kind == current;
        items[i]->setChecked(checked);
        // The present kind is marked but disabled, as choosing it would change nothing.
        items[i]->setEnabled(enabled && !checked);
    }
}

// ---------------------------------------------------------------------------
// Paper events

void TNonFiscalEditorView::PaperCaretMove()
{
    // The caret may have moved to a line of another kind or with other attributes, so the buttons
    // follow it as well.
    ScrollCaretIntoView();
    SyncButtons();
}

void TNonFiscalEditorView::PaperChange()
{
    // Text and line changes alter the height of the content, so the paper is resized first; then
    // the picture for the current line is asked for.
    CenterPaper();
    FGraphics.EnsureCurrentLineGraphic();
}

// Collects everything that happened to the pasted text in one message; several of the points can
// apply to the same paste.
void TNonFiscalEditorView::PaperContentFiltered(const TFilterOutcome& outcome)
{
    QString text
        = Translate(TRANSLATABLE("Wklejony tekst nie mieści się w tym, co przyjmuje ta linia, więc został zmieniony:"));
    const QString lineBreak = QStringLiteral("\r\n");
    if (!outcome.Dropped.isEmpty())
        text += lineBreak + Common::Format(Translate(TRANSLATABLE("  • wypadły znaki: %s")), outcome.Dropped);
    if (outcome.CaseChanged)
        text += lineBreak + Translate(TRANSLATABLE("  • małe litery zamieniono na WIELKIE"));
    if (outcome.Transliterated)
        text += lineBreak + Translate(TRANSLATABLE("  • litery z ogonkami zamieniono na bezogonkowe (ó na o, Ł na L)"));
    if (outcome.Truncated)
        text += lineBreak + Translate(TRANSLATABLE("  • tekst ucięto — reszta nie zmieściła się w linii"));
    if (Paper->CurrentKind() == plkQRCode)
        text += lineBreak + lineBreak
            + Translate(
                TRANSLATABLE("Kod QR przyjmuje wszystkie znaki klawiatury. Litery z ogonkami zamieniają się na "
                             "bezogonkowe (ó na o, Ł na L) — czytnik odczytałby je inaczej, niż wyglądają w polu. "
                             "Wielkość liter zostaje bez zmian, bo ścieżka w adresie bywa na nią wrażliwa."));
    TDialog::ShowWarning(text);
}

// ---------------------------------------------------------------------------
// Sending

QString TNonFiscalEditorView::CheckPrintout(bool& info)
{
    info = false;
    const QList<TPrintoutLine> lines = Paper->GetLines();
    // A special line counts as printing whatever its text, so a paper with nothing but an empty
    // line (255) may be sent.
    const bool anyPrints = std::any_of(lines.begin(), lines.end(),
        [](const TPrintoutLine& line) { return line.Kind != plkText || !line.Text.trimmed().isEmpty(); });
    if (!anyPrints) {
        info = true;
        return Translate(TRANSLATABLE("Wydruk jest pusty — napisz coś na papierze albo wstaw linię specjalną."));
    }
    const TCharRule qrRule = Protocol::CharSets::PrintableRule(0);
    for (int i = 0; i < lines.size(); ++i) {
        const TPrintoutLine& line = lines[i];
        if (line.Kind != plkQRCode)
            continue;
        // Length, characters and code size are tested in this order, so the message names the
        // simplest cause. Lines are numbered from 1 in messages, hence i + 1.
        if (line.Text.size() > QRMaxLength)
            return Common::Format(
                Translate(TRANSLATABLE("Linia %d: kod QR przyjmuje najwyżej %d znaków, a ma ich %d.")), i + 1,
                QRMaxLength, int(line.Text.size()));
        if (const QString outside = Protocol::CharSets::CharsOutside(qrRule.Allowed, line.Text); !outside.isEmpty())
            return Common::Format(
                Translate(TRANSLATABLE("Linia %d: tych znaków nie da się umieścić w kodzie QR — czytnik odczytałby je "
                                       "inaczej, niż wyglądają. Zamień je na odpowiedniki bez ogonków: %s")),
                i + 1, outside);
        // Text within the length limit can still be too much for the code settings in use. Those
        // are the defaults until ReadCodeParams() has read the printer's own.
        if (!Operations::Views::PrintoutRender::QRFits(line.Text, Paper->CodeParams()))
            return Common::Format(
                Translate(
                    TRANSLATABLE("Linia %d: kod QR z takimi danymi nie zmieści się w kodzie, który potrafi wydrukować "
                                 "urządzenie (najwyżej wersja 9, czyli 53x53 moduły — rozdz. 2.17 specyfikacji). Skróć "
                                 "dane albo zmniejsz poziom korekcji błędów w parametrach pracy drukarki („Poziom "
                                 "korekcji błędów QRCode\").")),
                i + 1);
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].Kind != plkGraphic)
            continue;
        const int index = EditorGraphics::GraphicIndex(lines[i]);
        // Checked before the device is asked, so a wrong index costs no exchange with the printer.
        if (index < 0 || index > EditorGraphics::MaxGraphicIndex)
            return Common::Format(
                Translate(
                    TRANSLATABLE("Linia %d: indeks grafiki musi być liczbą od 0 do %d. Grafiki programuje operacja "
                                 "„Programowanie grafiki\", a listę zaprogramowanych indeksów pokazuje „Indeksy "
                                 "zaprogramowanych grafik\".")),
                i + 1, EditorGraphics::MaxGraphicIndex);
        // Has to come before IsGraphicAbsent(), so that an index typed just now is looked up
        // first.
        FGraphics.EnsureGraphic(index, nullptr);
        if (FGraphics.IsGraphicAbsent(index))
            return Common::Format(
                Translate(TRANSLATABLE("Linia %d: grafika o indeksie %d nie jest zaprogramowana w urządzeniu — wydruk "
                                       "skończyłby się błędem 1075 „Błędna grafika\". Grafiki programuje operacja "
                                       "„Programowanie grafiki\", a listę zaprogramowanych indeksów pokazuje „Indeksy "
                                       "zaprogramowanych grafik\".")),
                i + 1, index);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const TPrintoutLine& line = lines[i];
        // Blanks alone count as no data, for both kinds of code.
        if ((line.Kind == plkQRCode || line.Kind == plkBarcode) && line.Text.trimmed().isEmpty())
            return Common::Format(
                Translate(TRANSLATABLE("Linia %d to %s bez danych — wpisz treść kodu albo usuń tę linię.")), i + 1,
                line.Kind == plkBarcode ? Translate(TRANSLATABLE("kod kreskowy")) : Translate(TRANSLATABLE("kod QR")));
    }
    return QString();
}

// Nothing goes to the printer unless CheckPrintout() returns an empty text. The printout is put
// together before the busy run starts, from the paper and the two check boxes.
void TNonFiscalEditorView::ButtonSendClick()
{
    bool info = false;
    if (const QString failure = CheckPrintout(info); !failure.isEmpty()) {
        if (info)
            TDialog::ShowInfo(failure);
        else
            TDialog::ShowWarning(failure);
        return;
    }
    TNonFiscalPrintout printout;
    printout.PrintoutId = QStringLiteral("200");
    printout.HeaderId = QStringLiteral("1");
    printout.OptionNoHeader = NoHeader->isChecked();
    printout.OptionNoStripes = NoStripes->isChecked();
    printout.Lines = PrintoutFile::ToNonFiscalLines(Paper->GetPrintableLines());
    const int lineWidth = PrinterInfo::ProfileLineCharCount(Profile());
    // The printout is captured by reference, so the work has to finish before this method returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this, &printout, lineWidth] {
        if (!Session())
            throw EDeviceSession(Translate(TRANSLATABLE("Brak połączenia z drukarką.")));
        TDeviceSession& session = *Session();
        // Building needs the session's code page and the mechanism's characters per line, so a
        // wrong choice of mechanism affects the packets and not just the preview.
        Documents::Views::Sending::SendPackets(
            session, NonFiscal::BuildNonFiscalPackets(printout, session.OutputCodePage(), lineWidth));
        // An error the error-handling mode let pass shows here; a recording
        // only captures, so there is nothing to ask.
        if (!session.Capturing())
            if (const int code = session.ReadLastErrorCode(); code != 0)
                throw EDeviceCommandFailed(code);
    });
}

void TNonFiscalEditorView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    DetectButton->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Activation: the printer's code parameters and graphics

void TNonFiscalEditorView::ReadCodeParams()
{
    TDeviceSession* session = Session();
    if (FCodeParamsRead || !session || !session->IsOpen())
        return;
    QList<TPrinterSetting> settings;
    // Override cursors are stacked, so this needs exactly one restore. The catch below swallows
    // all exceptions, and the restore is therefore reached in each case.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QByteArray answer = session->SendAndReceive(
            PrinterSettings::BuildReadSettingsRangeRequest(
                PrinterSettings::CodePrintParamsFirstIndex(), PrinterSettings::CodePrintParamsLastIndex()),
            true);
        settings = PrinterSettings::ParseSettingsAnswer(answer, session->InputCodePage());
    } catch (...) {
        // The preview keeps the defaults; the next activation asks again.
        settings.clear();
    }
    QApplication::restoreOverrideCursor();
    if (settings.isEmpty())
        return;
    // Changes FCodeParams in place; the paper learns of it through ApplyCodeParams().
    PrinterSettings::ApplyCodePrintSettings(settings, FCodeParams);
    FCodeParamsRead = true;
    ApplyCodeParams();
}

void TNonFiscalEditorView::Activate()
{
    TOperationView::Activate();
    // Lets waiting events, painting among them, run before the printer is asked, as the view may
    // then be blocked for a while.
    QCoreApplication::processEvents();
    // The code settings come first and the graphics second, both in one busy run.
    Operations::Views::Busy::RunBusy([this] {
        ReadCodeParams();
        FGraphics.LoadAllGraphics();
    });
    if (!FPendingFile.isEmpty()) {
        const QString file = FPendingFile;
        // Cleared before loading, so a file that fails is reported once and not tried again at
        // each activation.
        FPendingFile.clear();
        // A file that has vanished since it was noted is passed over without a message.
        if (QFile::exists(file)) {
            try {
                LoadPrintoutFromFile(file);
            } catch (const std::exception& error) {
                ShowFileError(TRANSLATABLE("Nie udało się odczytać pliku:"), error);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Files and state

void TNonFiscalEditorView::OpenPrintoutFile(const QString& fileName)
{
    // Notes the name twice: as the starting name for the file dialogs and as work for Activate(),
    // which does the reading. Nothing is read here.
    FPrintoutFile = fileName;
    FPendingFile = fileName;
}

QString TNonFiscalEditorView::DefaultFolder()
{
    const QString printouts = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("WydrukNiefiskalny"));
    // The subfolder is used when it already exists; it is not created here.
    return QFileInfo(printouts).isDir() ? printouts : TDocumentWindow::FirstSaveFolder();
}

void TNonFiscalEditorView::SavePrintoutToFile(const QString& fileName)
{
    QStringList lines;
    // The file is the view's state snapshot written as an ini text, so a setting that joins the
    // snapshot joins the file as well.
    CaptureSnapshot(lines);
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Utf8Bom);
    ini.SetText(lines.join(QStringLiteral("\r\n")));
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

void TNonFiscalEditorView::LoadPrintoutFromFile(const QString& fileName)
{
    // Checked first, so that a missing file gives a clear error instead of passing for an empty
    // printout.
    if (!QFile::exists(fileName))
        throw EIniFileError(Common::Format(Translate(TRANSLATABLE("Plik %s nie istnieje.")), fileName));
    const TIniFile ini(fileName);
    // Rebuilds the snapshot from the heading and the key=value pairs of this view's section; other
    // sections of the file are left out.
    QStringList lines { QLatin1Char('[') + StateSection() + QLatin1Char(']') };
    for (const auto& [key, value] : ini.ReadSectionValues(StateSection()))
        lines << key + QLatin1Char('=') + value;
    ApplySnapshot(lines);
    // Follows the snapshot, because the lines just loaded may refer to graphics.
    FGraphics.LoadAllGraphics();
}

void TNonFiscalEditorView::SaveToFileClick()
{
    QString fileName = FPrintoutFile;
    if (!UI::FileDialogs::SelectSaveFile(Translate(WnfFilter), fileName, QStringLiteral("wnf"), DefaultFolder(),
            TDocumentWindow::SaveDialogTitle(Translate(TRANSLATABLE("Wydruk niefiskalny")))))
        return;
    try {
        // The name and folder are remembered after the write has succeeded, so a failed save keeps
        // the earlier name as the next suggestion.
        SavePrintoutToFile(fileName);
        FPrintoutFile = fileName;
        TDocumentWindow::NoteDocumentFolder(fileName);
    } catch (const std::exception& error) {
        ShowFileError(TRANSLATABLE("Nie udało się zapisać pliku:"), error);
    }
}

void TNonFiscalEditorView::LoadFromFileClick()
{
    QString fileName = FPrintoutFile;
    if (!UI::FileDialogs::SelectOpenFile(
            Translate(WnfFilter), fileName, QStringLiteral("wnf"), DefaultFolder(), QString()))
        return;
    try {
        // As when saving, a file that could not be read does not become the current name.
        LoadPrintoutFromFile(fileName);
        FPrintoutFile = fileName;
        TDocumentWindow::NoteDocumentFolder(fileName);
    } catch (const std::exception& error) {
        ShowFileError(TRANSLATABLE("Nie udało się odczytać pliku:"), error);
    }
}

void TNonFiscalEditorView::SaveState()
{
    TOperationView::SaveState();
    // Goes into the same section as the base's settings, where LoadState() looks for the lines.
    PrintoutFile::WritePrintoutLines(StateStore(), StateSection(), Paper->GetLines());
}

void TNonFiscalEditorView::LoadState()
{
    // The lines first: the base loads the settings and then runs
    // AfterLoadState, which lays the paper out for them.
    const QList<TPrintoutLine> lines = PrintoutFile::ReadPrintoutLines(StateStore(), StateSection());
    // A state without lines leaves the paper as it is instead of clearing it.
    if (!lines.isEmpty())
        Paper->SetLines(lines);
    TOperationView::LoadState();
}

void TNonFiscalEditorView::AfterLoadState()
{
    // Loading may have changed the mechanism and the zoom, so the paper and then the buttons are
    // brought in line with them.
    ApplyMechanism();
    SyncButtons();
}

// ---------------------------------------------------------------------------
// Layout

void TNonFiscalEditorView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    LayOut();
}

// Places everything from top to bottom, then the bottom button row, and gives the box what is left
// between them. Later rows take their position from earlier ones, so the order of the steps
// matters.
void TNonFiscalEditorView::LayOut()
{
    if (FDestroying)
        return;
    const int m = ViewMargin;
    const int w = width();
    Title->setGeometry(m, 8, w - 2 * m, 20);
    DeviceLabel->adjustSize();
    DeviceLabel->move(m, 38);
    // The mechanism's names are long: the list shares its row only with
    // the detect button, and the zoom goes to the options' row.
    Zoom->resize(70, Device->sizeHint().height());
    DetectButton->resize(DetectButton->sizeHint().width(), Zoom->height());
    DetectButton->move(w - m - DetectButton->width(), 34);
    const int deviceLeft = DeviceLabel->x() + DeviceLabel->width() + 6;
    // The list fills the space up to the detect button but keeps at least 160 pixels.
    Device->setGeometry(deviceLeft, 34, std::max(DetectButton->x() - 4 - deviceLeft, 160), Zoom->height());
    const int optionsTop = 34 + Zoom->height() + 6;
    NoHeader->adjustSize();
    const int optionsHeight = std::max(NoHeader->height(), Zoom->height());
    NoHeader->move(m, optionsTop + (optionsHeight - NoHeader->height()) / 2);
    NoStripes->adjustSize();
    NoStripes->move(NoHeader->x() + NoHeader->width() + 8, NoHeader->y());
    Zoom->move(w - m - Zoom->width(), optionsTop);
    ZoomLabel->adjustSize();
    ZoomLabel->move(Zoom->x() - 4 - ZoomLabel->width(), optionsTop + (optionsHeight - ZoomLabel->height()) / 2);
    AttrsLabel->adjustSize();
    AttrsLabel->move(m, optionsTop + optionsHeight + 6);

    const int s = ButtonImageSize();
    // Fills rows from the left, wraps at the right margin and returns the top of the last row,
    // from which the caller works out where the next part begins.
    const auto placeRow = [&](const QList<QToolButton*>& buttons, int top) {
        int x = m;
        int y = top;
        for (QToolButton* button : buttons) {
            // With 32-pixel images a button is 42 wide and the step 46. In a view 400 wide the
            // limit is 392: the eighth button ends at 372, the ninth would end at 418 and wraps.
            // The x > m test keeps a button too wide for the view from opening an empty row first.
            if (x + s + 10 > w - m && x > m) {
                x = m;
                y += s + 14;
            }
            button->setGeometry(x, y, s + 10, s + 10);
            button->setIconSize(QSize(s, s));
            x += s + 14;
        }
        return y;
    };
    const int lastAttrRow = placeRow(FAttrButtons, AttrsLabel->y() + AttrsLabel->height() + 2);
    LinesLabel->adjustSize();
    LinesLabel->move(m, lastAttrRow + s + 14);
    const int lastLineRow = placeRow(FLineButtons, LinesLabel->y() + LinesLabel->height() + 2);

    // Anchored to the lower right corner; the file buttons take their top and height from it.
    ButtonSend->move(w - m - ButtonSend->width(), height() - ButtonSend->height() - 4);
    int x = m;
    for (int i = 0; i < int(FFileButtons.size()); ++i) {
        QPushButton* button = FFileButtons[i];
        // The designed width, or what a longer caption beside its picture
        // needs.
        button->move(x, ButtonSend->y());
        button->resize(std::max(FileButtonRows[i].Width, button->sizeHint().width()), ButtonSend->height());
        x += button->width() + 4;
    }
    const int boxTop = lastLineRow + s + 10 + 8;
    // The box keeps at least 80 pixels of height, even in a very low view.
    Box->setGeometry(m, boxTop, w - 2 * m, std::max(ButtonSend->y() - 4 - boxTop, 80));
    // The box has its new width only now, so the zoom is fitted here and the paper sized after it.
    FitZoom();
    CenterPaper();
}
