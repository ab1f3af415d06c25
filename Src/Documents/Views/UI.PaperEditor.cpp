/*
 * Edits a printer's page as a list of lines, each with a kind, attributes and text, and paints it
 * magnified with a blinking caret. Key, mouse and public editing calls change FLines, set the
 * caret through PlaceCaret, then call ContentChanged and CaretChanged, which refresh the layout
 * and tell listeners. FLines holds at least one line after every operation, and the caret code
 * relies on that. Text may be longer than the line can print: FLines keeps it whole, while
 * EffectiveLine gives the printable part for painting, caret limits and printing. Line heights and
 * finished line pictures are cached separately, so whoever changes something they depend on must
 * drop the right cache.
 */
#include "UI.PaperEditor.h"

#include "App.ExceptionGuard.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygon>

#include <algorithm>

namespace Render = Operations::Views::PrintoutRender;

namespace {

constexpr int EditorMargin = 8;
constexpr int BlinkMilliseconds = 500;
// Floor for the paper width in SetPaper, so a zero or negative character count still leaves a
// usable line.
constexpr int MinLineCharCount = 8;
constexpr int QRCapacity = 1852;
constexpr int BarcodeCapacity = 64;
// Three digits, so the highest graphic index that can be typed is 999.
constexpr int GraphicCapacity = 3;
// Enough for a few screens of lines at zoom 3, each with and without the
// caret.
constexpr qint64 PictureCacheBytes = 64 * 1024 * 1024;

// One hook shared by all editors in the process, created on the first call.
TPaperEditor::TBeepHook& BeepHook()
{
    static TPaperEditor::TBeepHook hook = [] { QApplication::beep(); };
    return hook;
}

TPrintoutLine EmptyTextLine()
{
    return {};
}

TPrintoutLine Normalized(TPrintoutLine line)
{
    line.Attrs = Protocol::Commands::NonFiscalPrintouts::NormalizeAttributes(line.Attrs);
    return line;
}

// Kinds whose text is shown as a caption wrapped into rows, so Up and Down can move inside the
// line before leaving it.
bool HasCaptionCaret(TPrintoutLineKind kind)
{
    return kind == plkQRCode || kind == plkBarcode || kind == plkGraphic;
}

} // namespace

TPaperEditor::TPaperEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Paper"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole exposed area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FLines.push_back(EmptyTextLine());
    FBlink.setInterval(BlinkMilliseconds);
    // The timer runs only between focusInEvent and focusOutEvent; an editor without focus does not
    // blink.
    connect(&FBlink, &QTimer::timeout, this, App::ExceptionGuard::Slot([this] {
        FCaretOn = !FCaretOn;
        update();
    }));
    resize(400, 200);
}

TPaperEditor::~TPaperEditor()
{
    FBlink.stop();
}

// Returns the previous hook so that a caller can put it back later. An empty hook restores the
// application beep.
TPaperEditor::TBeepHook TPaperEditor::SetBeepHook(TBeepHook hook)
{
    TBeepHook previous = BeepHook();
    BeepHook() = hook ? std::move(hook) : TBeepHook([] { QApplication::beep(); });
    return previous;
}

// Limits the zoom to 1 to 3. Pictures are stored already magnified and must go, but FHeights is
// kept in zoom 1 pixels and stays valid.
void TPaperEditor::SetZoom(int zoom)
{
    const int value = zoom < 1 ? 1 : (zoom > 2 ? 3 : zoom);
    if (value == FZoom)
        return;
    FZoom = value;
    ClearPictures();
    resize(ContentWidth(), ContentHeight());
    update();
}

// Only stores the lookup. Heights already worked out stay as they are until GraphicsChanged or
// another content change.
void TPaperEditor::SetGraphicLookup(TPrintoutGraphicLookup lookup)
{
    FGraphicLookup = std::move(lookup);
}

// Code parameters affect both the height and the picture of code lines, and the picture key does
// not contain them, so both caches are dropped through GraphicsChanged.
void TPaperEditor::SetCodeParams(const TPrintoutCodeParams& params)
{
    FCodeParams = params;
    GraphicsChanged();
}

// Narrower paper does not cut the stored text: characters past the new capacity are merely left
// out by EffectiveLine and come back when the paper is widened. Pictures are cleared because their
// key does not include the paper.
void TPaperEditor::SetPaper(int charCount, bool wideHD)
{
    const int count = std::max(charCount, MinLineCharCount);
    if (count == FLineCharCount && wideHD == FWideHD)
        return;
    FLineCharCount = count;
    FWideHD = wideHD;
    ClearPictures();
    for (auto& line : FLines)
        line = Normalized(line);
    ContentChanged();
}

QList<TPrintoutLine> TPaperEditor::GetLines() const
{
    return QList<TPrintoutLine>(FLines.begin(), FLines.end());
}

// Loading emits CaretMoved but not Changed, so a listener can tell it from an edit. An empty list
// becomes one empty text line, which ClampCaret needs. Pictures are kept, since their key
// describes the line's content and not its position.
void TPaperEditor::SetLines(const QList<TPrintoutLine>& lines)
{
    FLines.clear();
    for (const auto& line : lines)
        FLines.push_back(Normalized(line));
    if (FLines.empty())
        FLines.push_back(EmptyTextLine());
    FCaretLine = 0;
    FCaretCol = 0;
    FCaretColWanted = 0;
    ClampCaret();
    FHeights.clear();
    resize(ContentWidth(), ContentHeight());
    update();
    CaretChanged();
}

// The lines as they will print, each cut to its capacity; GetLines returns the full text instead.
QList<TPrintoutLine> TPaperEditor::GetPrintableLines() const
{
    QList<TPrintoutLine> lines;
    for (int i = 0; i < LineCount(); ++i)
        lines.append(EffectiveLine(i));
    return lines;
}

TNonFiscalLineAttrs TPaperEditor::CurrentAttrs() const
{
    return ValidCaretLine() ? FLines[size_t(FCaretLine)].Attrs : TNonFiscalLineAttrs();
}

TPrintoutLineKind TPaperEditor::CurrentKind() const
{
    return ValidCaretLine() ? FLines[size_t(FCaretLine)].Kind : plkText;
}

// New attributes can change how many characters fit. The text is left whole, and ContentChanged
// pulls the caret back if it now lies past the printable part.
void TPaperEditor::SetCurrentAttrs(const TNonFiscalLineAttrs& attrs)
{
    if (!ValidCaretLine())
        return;
    FLines[size_t(FCaretLine)].Attrs = Protocol::Commands::NonFiscalPrintouts::NormalizeAttributes(attrs);
    ContentChanged();
    CaretChanged();
}

// The new line goes below the caret line, and a text line inherits that line's attributes. It must
// be in FLines before PlaceCaret runs, because the caret is clamped against the line it lands on.
void TPaperEditor::InsertLine(TPrintoutLineKind kind)
{
    TPrintoutLine line;
    line.Kind = kind;
    if (kind == plkText && ValidCaretLine())
        line.Attrs = FLines[size_t(FCaretLine)].Attrs;
    const int at = ValidCaretLine() ? FCaretLine + 1 : LineCount();
    FLines.insert(FLines.begin() + at, line);
    PlaceCaret(at, 0);
    ContentChanged();
    CaretChanged();
}

// Blanks count as empty here, which is why ChangeCurrentLineKind clears the text: leftover spaces
// would otherwise end up in the new kind.
bool TPaperEditor::CanChangeCurrentLineKind() const
{
    return ValidCaretLine() && FLines[size_t(FCaretLine)].Text.trimmed().isEmpty();
}

void TPaperEditor::ChangeCurrentLineKind(TPrintoutLineKind kind)
{
    if (!CanChangeCurrentLineKind() || FLines[size_t(FCaretLine)].Kind == kind)
        return;
    FLines[size_t(FCaretLine)].Kind = kind;
    FLines[size_t(FCaretLine)].Text.clear();
    PlaceCaret(FCaretLine, 0);
    ContentChanged();
    CaretChanged();
}

void TPaperEditor::DeleteCurrentLine()
{
    if (!ValidCaretLine())
        return;
    // The last remaining line is reset rather than erased, so the list never becomes empty.
    if (LineCount() > 1) {
        FLines.erase(FLines.begin() + FCaretLine);
        PlaceCaret(std::min(FCaretLine, LineCount() - 1), 0);
    } else {
        FLines[0] = EmptyTextLine();
        PlaceCaret(0, 0);
    }
    ContentChanged();
    CaretChanged();
}

// Swaps the caret line with the one delta away and lets the caret follow it. With a delta beyond 1
// the lines in between keep their places. A target outside the list does nothing and emits
// nothing.
void TPaperEditor::MoveCurrentLine(int delta)
{
    const int target = FCaretLine + delta;
    if (!ValidCaretLine() || target < 0 || target >= LineCount() || delta == 0)
        return;
    std::swap(FLines[size_t(FCaretLine)], FLines[size_t(target)]);
    FCaretLine = target;
    ContentChanged();
    CaretChanged();
}

void TPaperEditor::ClearPaper()
{
    FLines.assign(1, EmptyTextLine());
    PlaceCaret(0, 0);
    ContentChanged();
    CaretChanged();
}

// To be called when the graphics behind the lookup change: their sizes affect line heights, so the
// layout is redone as well as the pictures.
void TPaperEditor::GraphicsChanged()
{
    ClearPictures();
    ContentChanged();
    CaretChanged();
    update();
}

int TPaperEditor::ContentWidth() const
{
    return Render::PaperWidthPixels(FLineCharCount, FWideHD) * FZoom + 2 * EditorMargin;
}

int TPaperEditor::ContentHeight() const
{
    return LineTop(LineCount()) + EditorMargin;
}

// Widget pixels at the current zoom; the height includes the gap below the line. The outputs are
// left untouched when the result is false.
bool TPaperEditor::CaretBounds(int& top, int& height) const
{
    if (!ValidCaretLine())
        return false;
    top = LineTop(FCaretLine);
    height = (LineTop(FCaretLine + 1) - top);
    return true;
}

// The number of characters a line can print. Only text depends on attributes and paper; underline
// and empty lines take none, which makes typing open a new text line below them.
int TPaperEditor::Capacity(const TPrintoutLine& line) const
{
    switch (line.Kind) {
    case plkText:
        return Render::CharsPerLine(line.Attrs, FLineCharCount, FWideHD);
    case plkQRCode:
        return QRCapacity;
    case plkBarcode:
        return BarcodeCapacity;
    case plkGraphic:
        return GraphicCapacity;
    case plkUnderline:
    case plkEmpty:
        break;
    }
    return 0;
}

// Each line takes its height plus a gap of one pixel, both multiplied by the zoom. Heights 24 and
// 30 at zoom 2 give LineTop(2) = 8 + 50 + 62 = 120. An index equal to the line count gives the end
// of the last line, as ContentHeight uses it.
int TPaperEditor::LineTop(int index) const
{
    // Heights are worked out once per content change; between SetLines and
    // the first paint they are made here.
    if (FHeights.size() != FLines.size()) {
        FHeights.clear();
        for (const auto& line : FLines) {
            const TPrintoutGraphicInfo graphic = GraphicInfo(line);
            FHeights.push_back(
                Render::LineHeight(line, FLineCharCount, FWideHD, graphic.Bitmap, graphic.Note, FCodeParams));
        }
    }
    int top = EditorMargin;
    for (int i = 0; i < index && i < int(FHeights.size()); ++i)
        top += (FHeights[size_t(i)] + 1) * FZoom;
    return top;
}

int TPaperEditor::LineAtY(int y) const
{
    // This call also fills FHeights if needed, so it must come before the loop indexes it.
    int top = LineTop(0);
    for (int i = 0; i < LineCount(); ++i) {
        top += (FHeights[size_t(i)] + 1) * FZoom;
        if (y < top)
            return i;
    }
    return LineCount() - 1;
}

TPrintoutLine TPaperEditor::EffectiveLine(int index) const
{
    TPrintoutLine line = FLines[size_t(index)];
    line.Text.truncate(std::max(Capacity(line), 0));
    return line;
}

// The text of a graphic line is its index. Text that is not a number, or a missing lookup, gives a
// null bitmap and an empty note.
TPrintoutGraphicInfo TPaperEditor::GraphicInfo(const TPrintoutLine& line) const
{
    if (line.Kind != plkGraphic || !FGraphicLookup)
        return {};
    bool isNumber = false;
    const int index = line.Text.trimmed().toInt(&isNumber);
    return isNumber ? FGraphicLookup(index) : TPrintoutGraphicInfo();
}

// Only QR and graphic rules carry a length from Capacity. TypeCharacter and Paste compare with
// Capacity themselves for every kind.
TCharRule TPaperEditor::CharRule(const TPrintoutLine& line) const
{
    if (line.Kind == plkQRCode)
        return Protocol::CharSets::PrintableRule(Capacity(line));
    if (line.Kind == plkGraphic)
        return Protocol::CharSets::DigitsRule(Capacity(line));
    return Protocol::CharSets::MakeCharRule(QString(), false, 0, false);
}

bool TPaperEditor::ValidCaretLine() const
{
    return FCaretLine >= 0 && FCaretLine < LineCount();
}

int TPaperEditor::EffectiveLength(int index) const
{
    return int(EffectiveLine(index).Text.size());
}

// Sets the wanted column too, so a later vertical move starts from here. The line must already
// exist, and nothing is repainted or emitted: callers follow with CaretChanged.
void TPaperEditor::PlaceCaret(int line, int column)
{
    FCaretLine = line;
    FCaretCol = column;
    FCaretColWanted = column;
    ClampCaret();
}

// FCaretColWanted is left alone so that the column survives short lines: wanted 12 becomes 5 on a
// line of five characters and 12 again on one of twenty. The clamp of the line needs at least one
// line, since its upper bound would otherwise be below its lower one.
void TPaperEditor::ClampCaret()
{
    FCaretLine = std::clamp(FCaretLine, 0, LineCount() - 1);
    FCaretCol = std::min(
        { std::max(FCaretColWanted, 0), int(FLines[size_t(FCaretLine)].Text.size()), EffectiveLength(FCaretLine) });
}

// Heights are cleared before the resize because ContentHeight rebuilds them from the new lines.
// Changed goes out last, so listeners see the finished caret and layout.
void TPaperEditor::ContentChanged()
{
    ClampCaret();
    FHeights.clear();
    resize(ContentWidth(), ContentHeight());
    update();
    Q_EMIT Changed();
}

// Switches the caret on at once, so it stays visible while moving instead of vanishing in the off
// half of a blink.
void TPaperEditor::CaretChanged()
{
    FCaretOn = true;
    update();
    Q_EMIT CaretMoved();
}

void TPaperEditor::Beep()
{
    if (BeepHook())
        BeepHook()();
}

void TPaperEditor::paintEvent(QPaintEvent* event)
{
    App::ExceptionGuard::Run([&] {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0xC0, 0xC0, 0xC0));
        const QRect clip = event->rect();
        const int paperWidth = Render::PaperWidthPixels(FLineCharCount, FWideHD);
        const bool showCaret = FCaretOn && hasFocus();
        // Fills FHeights as well, which the loop then reads directly.
        int top = LineTop(0);
        for (int i = 0; i < LineCount() && top <= clip.bottom(); ++i) {
            const int height = FHeights[size_t(i)];
            const int next = top + (height + 1) * FZoom;
            // Lines above the exposed area only advance top; the loop condition stops at the first
            // line below it.
            if (next > clip.top()) {
                const TPrintoutLine line = EffectiveLine(i);
                const TPrintoutGraphicInfo graphic = GraphicInfo(FLines[size_t(i)]);
                // Underline and empty lines have no text position, so they get -1, which draws no
                // caret.
                const int caret = i == FCaretLine && showCaret && line.Kind != plkUnderline && line.Kind != plkEmpty
                    ? std::min(FCaretCol, int(line.Text.size()))
                    : -1;
                painter.drawImage(EditorMargin, top, LinePicture(line, caret, graphic));
                // A small arrow in the right margin shows that the line holds more text than it
                // prints. The paper starts at 8, so with 384 pixels at zoom 1 it ends at 392 and
                // the arrow spans 393 to 399.
                if (FLines[size_t(i)].Text.size() > line.Text.size()) {
                    const int x = paperWidth * FZoom;
                    const int m = top + height * FZoom / 2;
                    const QPolygon mark({ QPoint(x + 9, m - 6), QPoint(x + 15, m), QPoint(x + 9, m + 6) });
                    painter.setPen(QColor(0x80, 0, 0));
                    painter.setBrush(QColor(0x80, 0, 0));
                    painter.drawPolygon(mark);
                }
            }
            top = next;
        }
    });
}

// The reference points into the cache and holds only until the next call, which may insert or
// clear; paintEvent draws it immediately.
const QImage& TPaperEditor::LinePicture(const TPrintoutLine& line, int caret, const TPrintoutGraphicInfo& graphic)
{
    // The key leaves out paper, zoom and code parameters, so their setters must clear the cache.
    // The note's length keeps note and text apart: note "A" with text "B1" and note "AB" with text
    // "1" both join to "AB1" but start with 1 and 2. A lookup should return the same image each
    // time, since a newly built one has a new cacheKey and misses the cache.
    const QString key = QString::number(line.Kind) + QLatin1Char(':')
        + QString::number(Protocol::Commands::NonFiscalPrintouts::AttributesToWord(line.Attrs)) + QLatin1Char(':')
        + QString::number(caret) + QLatin1Char(':') + QString::number(graphic.Bitmap.cacheKey()) + QLatin1Char(':')
        + QString::number(graphic.Note.size()) + QLatin1Char(':') + graphic.Note + line.Text;
    const auto found = FPictures.constFind(key);
    if (found != FPictures.constEnd())
        return *found;
    Render::DrawLine(FWork, line, FLineCharCount, FWideHD, caret, graphic.Bitmap, graphic.Note, FCodeParams);
    // Stretched pixel for pixel: the printer's dots stay sharp at any zoom.
    QImage picture = FWork.convertToFormat(QImage::Format_RGB32);
    if (FZoom != 1)
        picture = picture.scaled(picture.size() * FZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The cache is emptied as a whole when the new picture would exceed the budget. This has to
    // precede the insert, or the returned reference would point at a removed entry.
    if (FPictureBytes + picture.sizeInBytes() > PictureCacheBytes)
        ClearPictures();
    FPictureBytes += picture.sizeInBytes();
    return *FPictures.insert(key, picture);
}

void TPaperEditor::ClearPictures()
{
    FPictures.clear();
    FPictureBytes = 0;
}

void TPaperEditor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    FCaretOn = true;
    FBlink.start();
    update();
}

void TPaperEditor::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    FBlink.stop();
    FCaretOn = false;
    update();
}

void TPaperEditor::mousePressEvent(QMouseEvent* event)
{
    App::ExceptionGuard::Run([&] {
        if (!hasFocus() && focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        const int y = int(event->position().y());
        const int x = int(event->position().x());
        const int index = LineAtY(y);
        const TPrintoutLine line = EffectiveLine(index);
        const int zoom = std::max(FZoom, 1);
        int column = 0;
        // ColumnAtPoint works in zoom 1 pixels relative to the line, so the margin goes off first
        // and the zoom after: x = 28 at zoom 2 gives (28 - 8) / 2 = 10.
        if (line.Kind != plkUnderline && line.Kind != plkEmpty)
            column = Render::ColumnAtPoint(
                line, (x - EditorMargin) / zoom, (y - LineTop(index)) / zoom, FLineCharCount, FWideHD, FCodeParams);
        PlaceCaret(index, column);
        CaretChanged();
    });
}

void TPaperEditor::keyPressEvent(QKeyEvent* event)
{
    bool handled = true;
    // A return inside the lambda ends only the lambda. Keys dealt with leave handled true; the
    // rest reach the base class below.
    App::ExceptionGuard::Run([&] {
        const bool control = event->modifiers().testFlag(Qt::ControlModifier);
        switch (event->key()) {
        case Qt::Key_Backspace:
            Backspace();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Enter();
            return;
        case Qt::Key_Home:
            PlaceCaret(FCaretLine, 0);
            CaretChanged();
            return;
        case Qt::Key_End:
            PlaceCaret(FCaretLine, EffectiveLength(FCaretLine));
            CaretChanged();
            return;
        // At column 0 the caret goes to the printable end of the line above; Right does the
        // reverse at the end of a line.
        case Qt::Key_Left:
            if (FCaretCol > 0)
                PlaceCaret(FCaretLine, FCaretCol - 1);
            else if (FCaretLine > 0)
                PlaceCaret(FCaretLine - 1, EffectiveLength(FCaretLine - 1));
            CaretChanged();
            return;
        case Qt::Key_Right:
            if (FCaretCol < EffectiveLength(FCaretLine))
                PlaceCaret(FCaretLine, FCaretCol + 1);
            else if (FCaretLine < LineCount() - 1)
                PlaceCaret(FCaretLine + 1, 0);
            CaretChanged();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int delta = event->key() == Qt::Key_Up ? -1 : 1;
            // With Control the line itself moves; otherwise only the caret does.
            if (control)
                MoveCurrentLine(delta);
            else
                VerticalMove(delta);
            return;
        }
        case Qt::Key_Delete:
            // Deletes within the line only and never joins the next one. In an overlong line the
            // first hidden character moves into view.
            if (FCaretCol < EffectiveLength(FCaretLine)) {
                FLines[size_t(FCaretLine)].Text.remove(FCaretCol, 1);
                ContentChanged();
                CaretChanged();
            }
            return;
        // Without Control, C and V leave the switch and are typed like other characters.
        case Qt::Key_C:
            if (control) {
                Copy();
                return;
            }
            break;
        case Qt::Key_V:
            if (control) {
                Paste();
                return;
            }
            break;
        default:
            break;
        }
        const QString text = event->text();
        if (text.isEmpty() || text.front().unicode() < 32 || control) {
            handled = false;
            return;
        }
        for (const QChar c : text)
            TypeCharacter(c);
    });
    if (!handled)
        QWidget::keyPressEvent(event);
}

void TPaperEditor::Backspace()
{
    if (FCaretCol > 0) {
        FLines[size_t(FCaretLine)].Text.remove(FCaretCol - 1, 1);
        PlaceCaret(FCaretLine, FCaretCol - 1);
    } else if (FCaretLine > 0 && LineCount() >= 2) {
        TPrintoutLine& above = FLines[size_t(FCaretLine - 1)];
        const TPrintoutLine& current = FLines[size_t(FCaretLine)];
        // Taken before the append, because it is where the two texts meet and where the caret
        // belongs.
        const int join = int(above.Text.size());
        // The joined line keeps the attributes of the upper one, so its capacity decides. With
        // room for 42, texts of 20 and 10 become one line of 30 with the caret at 20.
        if (above.Kind == plkText && current.Kind == plkText && Capacity(above) >= join + current.Text.size()) {
            above.Text += current.Text;
            FLines.erase(FLines.begin() + FCaretLine);
            PlaceCaret(FCaretLine - 1, join);
        } else {
            FLines.erase(FLines.begin() + FCaretLine);
            PlaceCaret(FCaretLine - 1, 0);
        }
    } else {
        return;
    }
    ContentChanged();
    CaretChanged();
}

// Splits a text line at the caret: "ABCDE" at column 2 becomes "AB" and "CDE", both with the same
// attributes, and any text past the capacity goes down too. Other kinds stay whole and get an
// empty line below. The reference to the current line must not be used after the insert, which can
// move the lines.
void TPaperEditor::Enter()
{
    TPrintoutLine& current = FLines[size_t(FCaretLine)];
    TPrintoutLine below;
    if (current.Kind == plkText) {
        below.Attrs = current.Attrs;
        below.Text = current.Text.mid(FCaretCol);
        current.Text.truncate(FCaretCol);
    }
    FLines.insert(FLines.begin() + FCaretLine + 1, below);
    PlaceCaret(FCaretLine + 1, 0);
    ContentChanged();
    CaretChanged();
}

void TPaperEditor::VerticalMove(int delta)
{
    const TPrintoutLine line = EffectiveLine(FCaretLine);
    if (HasCaptionCaret(line.Kind)) {
        const int k = Render::CaptionCharsPerRow(FLineCharCount, FWideHD);
        const int rows = Render::CaptionRows(line.Text, FLineCharCount, FWideHD);
        // Caption rows are k characters long. With k = 32, a text of 70 has three rows: Down from
        // column 40 targets row 2 and 72 is cut to 70, while Up goes to column 8. A target outside
        // the rows falls through to the neighbouring line.
        const int target = FCaretCol / k + delta;
        if (target >= 0 && target < rows) {
            PlaceCaret(FCaretLine, std::min(std::max(k * delta + FCaretCol, 0), int(line.Text.size())));
            CaretChanged();
            return;
        }
    }
    const int next = FCaretLine + delta;
    if (next < 0 || next >= LineCount())
        return;
    // Set directly rather than through PlaceCaret, which would overwrite the wanted column with
    // the one cut to a shorter line.
    FCaretLine = next;
    ClampCaret();
    CaretChanged();
}

// Emits nothing, so callers must report the change themselves, even when the character or paste
// that follows is refused.
void TPaperEditor::InsertTextLineBelowForTyping()
{
    FLines.insert(FLines.begin() + FCaretLine + 1, EmptyTextLine());
    PlaceCaret(FCaretLine + 1, 0);
}

void TPaperEditor::TypeCharacter(QChar c)
{
    if (c.unicode() < 32)
        return;
    bool inserted = false;
    if (FLines[size_t(FCaretLine)].Kind == plkUnderline || FLines[size_t(FCaretLine)].Kind == plkEmpty) {
        InsertTextLineBelowForTyping();
        inserted = true;
    }
    // Taken only after the possible insert, which moves the caret line and can relocate the
    // elements.
    TPrintoutLine& line = FLines[size_t(FCaretLine)];
    const QChar accepted = Protocol::CharSets::FilterChar(CharRule(line), c);
    // A null character means the rule refused it. The line may also be longer than its capacity
    // after a change of paper or attributes, hence the comparison with >=.
    if (accepted.isNull() || line.Text.size() >= Capacity(line)) {
        Beep();
        // The character was refused but the new line stays, so it still has to be reported.
        if (inserted) {
            ContentChanged();
            CaretChanged();
        }
        return;
    }
    line.Text.insert(FCaretCol, accepted);
    PlaceCaret(FCaretLine, FCaretCol + 1);
    ContentChanged();
    CaretChanged();
}

// Copies the full text, including the part that does not print. An empty line leaves the clipboard
// as it was.
void TPaperEditor::Copy()
{
    const QString& text = FLines[size_t(FCaretLine)].Text;
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TPaperEditor::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    QString clipboard = data->text();
    // Line breaks go as well, so several lines are pasted as one run: "AB", a break and "CD"
    // become "ABCD".
    clipboard.removeIf([](QChar c) { return c.unicode() < 32; });
    bool inserted = false;
    if (FLines[size_t(FCaretLine)].Kind == plkUnderline || FLines[size_t(FCaretLine)].Kind == plkEmpty) {
        InsertTextLineBelowForTyping();
        inserted = true;
    }
    TPrintoutLine& line = FLines[size_t(FCaretLine)];
    TFilterOutcome outcome;
    QString filtered = Protocol::CharSets::FilterTextWithOutcome(CharRule(line), clipboard, outcome);
    // Can be negative when the line already exceeds its capacity; the test for room below covers
    // that.
    const int room = Capacity(line) - int(line.Text.size());
    if (!filtered.isEmpty() && room > 0) {
        // With capacity 42 and 40 characters present, a paste of 5 inserts 2 and marks the outcome
        // as truncated.
        if (filtered.size() > room) {
            filtered.truncate(room);
            outcome.Truncated = true;
        }
        line.Text.insert(FCaretCol, filtered);
        PlaceCaret(FCaretLine, FCaretCol + int(filtered.size()));
        ContentChanged();
        CaretChanged();
    } else {
        Beep();
        // Something acceptable was left but found no room, which counts as truncation too.
        if (!filtered.isEmpty())
            outcome.Truncated = true;
        if (inserted) {
            ContentChanged();
            CaretChanged();
        }
    }
    // Sent last, so the lines and caret are already final when a listener reports what was
    // dropped.
    if (outcome.Changed())
        Q_EMIT ContentFiltered(outcome);
}
