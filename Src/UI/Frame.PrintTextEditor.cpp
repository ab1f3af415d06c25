/*
 * Edits text for a printer with a fixed number of characters per line and shows the line breaks
 * the paper will have. The printer type or a typed number gives the line size and bold factor;
 * Refit turns them into a font size, a ruler and a layout by character count. Text enters through
 * SetLines or PasteText, and DisplayLines reads it back from the laid-out lines. Methods that
 * replace text or change its character format work between BeginBatch and EndBatch, which hold
 * back signals, painting and layout, so they bring the buttons up to date themselves afterwards.
 */
#include "Frame.PrintTextEditor.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Dialogs.RTFViewer.h"
#include "Common.EdgeBlanks.h"
#include "Common.Exception.h"
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "ImageStore.h"
#include "Protocol.PrintTextMarkup.h"
#include "Translation.h"
#include "UI.ComboList.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.Modal.h"
#include "UI.MonospacedFont.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using Protocol::PrintTextMarkup::EncodePrintLines;
using Protocol::PrintTextMarkup::ParsePrintLines;

namespace Frame::PrintTextEditor {

// The row number is also the item number in the PrinterType box: ApplyLineSizeRule indexes this
// table with it, the ItemFor constants name rows by it, and SaveToIni stores it. Inserting or
// moving a row changes what a saved number means, so a new type belongs at the end.
const std::array<TPrinterTypeInfo, 11> PrinterTypes = { {
    { TRANSLATABLE("18 znaków (RQ 517)"), 18, 2, true },
    { TRANSLATABLE("22 znaki (VN915 - PELMAR)"), 22, 1, true },
    { TRANSLATABLE("33 znaki (GHR207 - ZARIN)"), 33, 1, false },
    { TRANSLATABLE("40 znaków (RQ 509)"), 40, 2, true },
    { TRANSLATABLE("48 znaków (VN372 - TULMA)"), 48, 1, false },
    { TRANSLATABLE("22 znaki (KPW619 - PIRNO ULVAR)"), 22, 1, false },
    { TRANSLATABLE("44 znaki (VN916 - BELSO, MARNI, MARNI E)"), 44, 2, true },
    { TRANSLATABLE("48 znaków (MALVO E, TIRSA E)"), 48, 2, true },
    { TRANSLATABLE("64 znaki (TOVRA, KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"), 64, 2, true },
    { TRANSLATABLE("44 znaki (TOVRA, KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"), 44, 2, true },
    { TRANSLATABLE("42 znaki (MALVO LAN E, TIRSA LAN E, MALVO ONLINE, TIRSA ONLINE)"), 42, 2, true },
} };

int LineSizeOfText(const QString& text)
{
    // All digits of the text are joined before they are read, so "32 znaki" gives 32 but "32 x 2"
    // is read as 322 and then limited to the allowed range. A number too large for an int counts
    // as no number and gives the default.
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        return DefaultLineSize;
    bool ok = false;
    const int number = digits.toInt(&ok);
    return qBound(MinLineSize, ok ? number : DefaultLineSize, MaxLineSize);
}

namespace {

// The fixed positions in LayoutControls belong to this width; a wider or narrower frame shifts
// them by the difference.
constexpr int DesignWidth = 659;
constexpr int DesignHeight = 200;
constexpr int MinimumHeight = 120;
constexpr int MaxRulerPointSize = 24;
// The items a detected line width chooses.
constexpr int ItemFor64Characters = 8;
// Row 6 prints 44 characters as well, so a search by line size would stop there; a detected 44 has
// to name row 9 directly. These numbers must follow the order of PrinterTypes.
constexpr int ItemFor44Characters = 9;
constexpr int ItemFor42Characters = 10;

const char* const FileFilter = TRANSLATABLE("Pliki tekstu (*.txt;*.rtf)|*.txt;*.rtf|Wszystkie pliki (*.*)|*.*");

bool IsBlank(QChar c)
{
    return c == u' ';
}

bool IsBoldFormat(const QTextCharFormat& format)
{
    // Every weight from demi-bold up counts, so a heavier or lighter bold from an opened file is
    // recognised too; FormatParagraph then brings it to QFont::Bold.
    return format.fontWeight() >= QFont::DemiBold;
}

// A paragraph counts as bold when any part of it is; an empty one by the
// format it would type with.
bool IsBoldBlock(const QTextBlock& block)
{
    // Notes whether the paragraph has any characters at all. Once one was seen, the format of the
    // block no longer counts, because it may differ from that of the text.
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        any = true;
        if (IsBoldFormat(fragment.charFormat()))
            return true;
    }
    return !any && IsBoldFormat(block.charFormat());
}

TPrintAlign AlignOf(const QTextBlock& block)
{
    // Justified text from an opened file has neither of the two tested flags and therefore becomes
    // left-aligned.
    const Qt::Alignment alignment = block.blockFormat().alignment();
    if (alignment & Qt::AlignHCenter)
        return paCenter;
    if (alignment & Qt::AlignRight)
        return paRight;
    return paLeft;
}

Qt::Alignment AlignmentOf(TPrintAlign align)
{
    switch (align) {
    case paCenter:
        return Qt::AlignHCenter;
    case paRight:
        return Qt::AlignRight;
    case paLeft:
        break;
    }
    return Qt::AlignLeft;
}

// Four middle dots and a bullet, repeated: one mark per printed character.
QString RulerText(int lineSize)
{
    const QString pattern = u"\u00B7\u00B7\u00B7\u00B7\u2022"_s;
    QString text;
    // Whole patterns are added until the text is long enough and the rest is cut: for 18 columns
    // four patterns give 20 marks, of which 18 stay, with bullets at columns 5, 10 and 15.
    while (text.size() < lineSize)
        text += pattern;
    return text.left(lineSize);
}

// What the printer cannot print as text does not enter the editor: a tab
// becomes a blank, line and paragraph separators a blank, other control
// characters are dropped (an ESC would read as a code once it began a
// display line).
QString PrintableText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            result += u' ';
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            result += c;
    }
    return result;
}

// Paragraphs of a plain text: split at CR LF, CR or LF; a break at the very
// end starts no further paragraph.
QStringList PlainParagraphs(const QString& text)
{
    QString normalized = text;
    // CR LF has to go first. Replacing the single CR before it would turn each CR LF into two
    // breaks and put an empty paragraph after every line.
    normalized.replace(u"\r\n"_s, u"\n"_s);
    normalized.replace(u'\r', u'\n');
    QStringList paragraphs = normalized.split(u'\n');
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped. The size test keeps
    // the single empty paragraph that an empty text gives.
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

// The editor's paragraphs as rich text: each with its alignment, bold state
// and font size (half-points); Windows-1250 letters as 8-bit escapes, any
// other character as a Unicode escape.
QByteArray RichTextOf(const QList<TPrintLine>& paragraphs, int pointSize, int boldSize)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset238 Courier New;}}\r\n"
                     "\\uc1";
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const TPrintLine& paragraph = paragraphs.at(i);
        // The break is written between paragraphs, not after each one, so reading the file back
        // gives no extra empty paragraph at the end.
        if (i > 0)
            rtf += "\\par\r\n";
        // Resets the paragraph attributes, which RTF otherwise carries over from the paragraph
        // before.
        rtf += "\\pard";
        rtf += paragraph.Align == paCenter ? "\\qc" : paragraph.Align == paRight ? "\\qr" : "\\ql";
        rtf += paragraph.Bold ? "\\b" : "\\b0";
        // RTF counts font sizes in half-points: 12 points with a bold factor of 2 give \fs48 for a
        // bold paragraph and \fs24 for a normal one.
        rtf += "\\f0\\fs" + QByteArray::number(pointSize * (paragraph.Bold ? boldSize : 1) * 2) + ' ';
        for (const QChar c : paragraph.Text) {
            const char16_t code = c.unicode();
            quint8 byte = 0;
            // These three characters are RTF syntax and would end a group or start a control word
            // if they were written bare.
            if (code == u'\\' || code == u'{' || code == u'}') {
                rtf += '\\';
                rtf += char(code);
            } else if (code >= 0x20 && code < 0x80) {
                rtf += char(code);
            } else if (code >= 0x80 && Common::Windows1250::TryFromUnicode(code, byte)) {
                // The escape takes exactly two hex digits, hence the padding; "ą" is byte B9 in
                // Windows-1250 and is written as \'b9.
                rtf += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                // RTF takes the code as a signed 16-bit number, so U+FFFD is written as -3. A
                // character outside the basic plane goes out as its two surrogates, each with its
                // own escape.
                rtf += "\\u" + QByteArray::number(qint16(code)) + '?';
            }
        }
    }
    rtf += "\r\n}\r\n";
    return rtf;
}

} // namespace

// Lays the paragraphs out by character count: a display line holds at most
// as many characters as a printed line (fewer for bold paragraphs when the
// printer prints them larger), whatever the width of the font. A paragraph
// breaks at the last blank that fits, or inside a word longer than a line;
// blanks at a break hang past the line's end. The lines stand in one column
// as wide as a printed line, centred in the page; alignment moves a line
// within that column.
class TPrintColumnLayout : public QAbstractTextDocumentLayout
{
public:
    explicit TPrintColumnLayout(QTextDocument* document)
        : QAbstractTextDocumentLayout(document)
    {
    }

    void SetColumns(int columns, int boldFactor)
    {
        // Both values are kept at 1 or more, since Capacity divides by the factor and LineHint
        // must let every line take at least one character. The relayout runs even for unchanged
        // values because Refit may have changed the font just before; inside a batch it is only
        // noted.
        FColumns = qMax(1, columns);
        FBoldFactor = qMax(1, boldFactor);
        Relayout();
    }

    int Capacity(const QTextBlock& block) const
    {
        // With 48 columns and a factor of 2 a bold paragraph holds 24 characters per line. At
        // twice the font size these fill the same width as 48 normal ones.
        return IsBoldBlock(block) ? qMax(1, FColumns / FBoldFactor) : FColumns;
    }

    // While deferred, changes are only noted; the whole document is laid out
    // again when the deferral ends.
    void SetDeferred(bool deferred)
    {
        // The flag must be cleared before Relayout, or documentChanged would only note the change
        // again and return.
        FDeferred = deferred;
        if (!deferred && FDirty)
            Relayout();
    }

    void Relayout()
    {
        // The dirty flag makes documentChanged ignore the range it is given and take every block,
        // so the zeros passed here have no effect.
        FDirty = true;
        documentChanged(0, 0, 0);
    }

    // Lays out a block that has no lines yet (a new one while deferred).
    QTextLayout* LaidOut(const QTextBlock& block) const
    {
        QTextLayout* layout = block.layout();
        // Qt gives even an empty paragraph one line, so a count of zero can only mean that the
        // block was not laid out yet. Its lines are usable after this, but its place in the page
        // is set by PlaceBlocks alone.
        if (layout->lineCount() == 0)
            const_cast<TPrintColumnLayout*>(this)->LayoutBlock(block);
        return layout;
    }

    void draw(QPainter* painter, const PaintContext& context) override
    {
        painter->save();
        painter->setPen(context.palette.color(QPalette::Text));
        const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // Calling blockBoundingRect also makes sure that the block has lines before its layout
            // is drawn.
            const QRectF bounds = blockBoundingRect(block);
            if (context.clip.isValid()
                && (bounds.bottom() < context.clip.top() || bounds.top() > context.clip.bottom()))
                continue;
            QTextLayout* layout = block.layout();
            const int start = block.position();
            const int length = block.length();
            QList<QTextLayout::FormatRange> selections;
            for (const Selection& selection : context.selections) {
                // Cuts the selection down to this block, in positions relative to it. For a block
                // at 100 with length 11, a selection from 95 to 105 becomes 0 to 5; one that
                // misses the block ends up empty and is skipped.
                const int from = qMax(selection.cursor.selectionStart() - start, 0);
                const int to = qMin(selection.cursor.selectionEnd() - start, length);
                if (to > from)
                    selections.append({ from, to - from, selection.format });
            }
            // The offset is zero because PlaceBlocks already stored the block's position in the
            // layout; passing it here would add it twice.
            layout->draw(painter, QPointF(), selections, context.clip);
            // The length includes the paragraph separator, so the cursor at the end of the text
            // still belongs to this block and the next position to the following one. A hidden
            // cursor has position -1 and matches no block.
            if (context.cursorPosition >= start && context.cursorPosition < start + length)
                layout->drawCursor(painter, QPointF(), context.cursorPosition - start, cursorWidth);
        }
        painter->restore();
    }

    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override
    {
        // Blocks are searched from top to bottom by their lower edge alone. The last block takes
        // every point below it, and the last line of a block every point below that line, so a
        // fuzzy hit always finds a nearest position.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QRectF bounds = blockBoundingRect(block);
            if (point.y() >= bounds.bottom() && block.next().isValid())
                continue;
            const QTextLayout* layout = block.layout();
            const QPointF local = point - layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (local.y() >= line.y() + line.height() && i + 1 < layout->lineCount())
                    continue;
                // An exact hit must lie on the characters themselves; the free space beside a
                // centred or short line is a miss.
                if (accuracy == Qt::ExactHit
                    && (local.y() < line.y() || local.y() > line.y() + line.height() || local.x() < line.x()
                        || local.x() > line.x() + line.naturalTextWidth()))
                    return -1;
                return block.position() + line.xToCursor(local.x());
            }
            return accuracy == Qt::ExactHit ? -1 : block.position();
        }
        return -1;
    }

    int pageCount() const override { return 1; }

    QSizeF documentSize() const override { return FSize; }

    QRectF frameBoundingRect(QTextFrame*) const override { return QRectF(QPointF(), FSize); }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        if (!block.isValid())
            return {};
        const QTextLayout* layout = LaidOut(block);
        // The rectangle spans the whole document width, not just the text, so a selection or
        // repaint beside a short line is not clipped away.
        return QRectF(layout->position(), QSizeF(FSize.width(), BlockHeight(layout)));
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        Q_UNUSED(charsRemoved);
        // The range is dropped here, and several changes may follow before the deferral ends, so
        // the only correct way to catch up is a full layout.
        if (FDeferred) {
            FDirty = true;
            return;
        }
        QTextDocument* doc = document();
        // After a plain edit only the paragraphs it touched are broken into lines again. Those
        // below keep their lines and are just moved by PlaceBlocks.
        QTextBlock block = FDirty ? doc->begin() : doc->findBlock(from);
        QTextBlock last = FDirty ? doc->lastBlock() : doc->findBlock(from + charsAdded);
        FDirty = false;
        // The reported range can reach past the last block, for which findBlock gives an invalid
        // one; the layout then runs from the beginning or to the end of the document.
        if (!block.isValid())
            block = doc->begin();
        if (!last.isValid())
            last = doc->lastBlock();
        for (; block.isValid(); block = block.next()) {
            LayoutBlock(block);
            if (block == last)
                break;
        }
        PlaceBlocks();
    }

private:
    static qreal BlockHeight(const QTextLayout* layout)
    {
        if (layout->lineCount() == 0)
            return 0;
        // LayoutBlock stacks the lines from 0 downwards, so the lower edge of the last one is the
        // height of the block.
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        return last.y() + last.height();
    }

    qreal ColumnWidth() const
    {
        // Measured in the document's default font, which Refit sets to the normal size. Bold
        // paragraphs use the same column width with fewer and larger characters.
        return QFontMetricsF(document()->defaultFont()).horizontalAdvance(QString(FColumns, u'0'));
    }

    qreal ColumnLeft() const
    {
        const qreal margin = document()->documentMargin();
        // Where the column is wider than the page, it starts at the margin instead of running out
        // to the left.
        return qMax(margin, (document()->pageSize().width() - ColumnWidth()) / 2);
    }

    // How many characters the next line may take from pos so that Qt breaks
    // it where a printer's line ends: at the last blank that fits or, when
    // no blank follows a word there, after exactly capacity characters.
    static int LineHint(const QString& text, int pos, int capacity)
    {
        // Blanks at the end of the paragraph do not count, so they hang past the last line instead
        // of starting a new one.
        int end = int(text.size());
        while (end > pos && IsBlank(text.at(end - 1)))
            --end;
        // The first test guards the second: only when more than capacity characters remain is pos
        // + capacity a position inside the text. A blank there means that the words before it fill
        // the line exactly.
        if (end - pos <= capacity || IsBlank(text.at(pos + capacity)))
            return capacity;
        // Looks backwards for the first blank after a word. With capacity 10, "hello world again"
        // has "d" at position 10, so the search goes back to the blank at 5 and the line takes
        // "hello"; the next one starts with "world".
        for (int i = pos + capacity - 1; i > pos; --i)
            if (IsBlank(text.at(i)) && !IsBlank(text.at(i - 1)))
                return i - pos;
        return capacity;
    }

    void LayoutBlock(const QTextBlock& block)
    {
        QTextLayout* layout = block.layout();
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Qt would align within the line width given below, which is far wider than the column.
        // The alignment is therefore done by hand, through the x position of each line.
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        const QString text = block.text();
        const int capacity = Capacity(block);
        const TPrintAlign align = AlignOf(block);
        const qreal width = ColumnWidth();
        const qreal left = ColumnLeft();
        // Wide enough never to break a line by its pixels: the count does.
        const qreal lineWidth = 4 * width + 1000;
        layout->beginLayout();
        qreal y = 0;
        int pos = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setNumColumns(LineHint(text, pos, capacity), lineWidth);
            qreal x = left;
            // In a column 480 wide a centred line of 200 is moved by 140 and a right-aligned one
            // by 280. The natural width is known only after setNumColumns, so the position must be
            // set after it.
            if (align == paCenter)
                x += (width - line.naturalTextWidth()) / 2;
            else if (align == paRight)
                x += width - line.naturalTextWidth();
            line.setPosition(QPointF(x, y));
            y += line.height();
            // The length includes the blanks that hang at the break, so the next line starts at a
            // word and not at a blank.
            pos = line.textStart() + line.textLength();
        }
        layout->endLayout();
        // A QTextBlock is only a handle to the document's block; the copy is needed because
        // setLineCount is not const, and the count still reaches the document.
        QTextBlock counted = block;
        counted.setLineCount(layout->lineCount());
    }

    void PlaceBlocks()
    {
        const qreal margin = document()->documentMargin();
        qreal y = margin;
        // All blocks are placed again even after a small edit, since one line more or less moves
        // everything below it.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            layout->setPosition(QPointF(0, y));
            y += BlockHeight(layout);
        }
        const QSizeF size(qMax(document()->pageSize().width(), ColumnLeft() + ColumnWidth() + margin), y + margin);
        // Signalled only on a real change, because the editor recomputes its scroll range each
        // time.
        if (size != FSize) {
            FSize = size;
            Q_EMIT documentSizeChanged(FSize);
        }
        Q_EMIT update();
    }

    int FColumns = 64;
    int FBoldFactor = 2;
    // Set between BeginBatch and EndBatch. FDirty below remembers that something changed
    // meanwhile, and also marks a request for a full layout.
    bool FDeferred = false;
    bool FDirty = false;
    QSizeF FSize;
};

// The text editor: Ctrl+B makes the paragraph bold, Shift+Enter starts a new
// paragraph like Enter, and pasted or dropped text comes in as plain text
// with the attributes of the line it lands in.
class TPrintTextEdit : public QTextEdit
{
public:
    explicit TPrintTextEdit(TPrintTextEditorFrame* frame)
        : QTextEdit(frame)
        , FFrame(frame)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Bold)) {
            if (FFrame->Bold->isEnabled()) {
                // BoldClick reads the button's state, as after a real click, so the button is
                // toggled first. Calling toggle does not emit clicked, so BoldClick does not run
                // twice.
                FFrame->Bold->toggle();
                FFrame->BoldClick();
            }
            // Accepted also while Bold is disabled, so the shortcut does nothing then and does not
            // travel on to a parent.
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && event->modifiers().testFlag(Qt::ShiftModifier)) {
            // With Shift, QTextEdit inserts a line separator and stays in the same paragraph,
            // which could then not have its own alignment or bold state. The event is therefore
            // repeated without Shift.
            QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text());
            QTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QTextEdit::keyPressEvent(event);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override
    {
        // The base class is bypassed for all pasted and dropped content; PasteText is the only way
        // in, and it filters the characters.
        if (source->hasText())
            FFrame->PasteText(source->text());
    }

private:
    TPrintTextEditorFrame* FFrame;
};

} // namespace Frame::PrintTextEditor

using namespace Frame::PrintTextEditor;

namespace {

QToolButton* MakeSpeedButton(QWidget* parent, const char* objectName, const QString& text, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setToolTip(QString::fromUtf8(hint));
    button->setAutoRaise(true);
    // Without focus the buttons leave the keyboard, the cursor and the selection in the text they
    // act on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SetupPlainEditor(QTextEdit* edit, const char* objectName)
{
    edit->setObjectName(QLatin1String(objectName));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A hidden scroll bar still keeps its range and value; WheelScroll moves the text through it.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

TPrintTextEditorFrame::TPrintTextEditorFrame(QWidget* owner)
    : QWidget(owner)
    , PrinterTypeLabel(new QLabel(QString::fromUtf8(TRANSLATABLE("Ilość znaków (typ mechanizmu drukującego)")), this))
    , PrinterType(new QComboBox(this))
    , DetectButton(new QPushButton(QString::fromUtf8(TRANSLATABLE("Wykryj")), this))
    , OpenRTF(MakeSpeedButton(this, "OpenRTF", u"\u21A5"_s, TRANSLATABLE("Wczytaj z pliku")))
    , SaveRTF(MakeSpeedButton(this, "SaveRTF", u"\u21A7"_s, TRANSLATABLE("Zapisz do pliku")))
    , Bold(MakeSpeedButton(this, "Bold", u"B"_s, TRANSLATABLE("Pogrubienie linii")))
    , LeftJustify(MakeSpeedButton(this, "LeftJustify", u"\u21E4"_s, TRANSLATABLE("Do lewej")))
    , Center(MakeSpeedButton(this, "Center", u"\u2194"_s, TRANSLATABLE("Wyśrodkuj")))
    , RightJustify(MakeSpeedButton(this, "RightJustify", u"\u21E5"_s, TRANSLATABLE("Do prawej")))
    , Ruler(new QTextEdit(this))
    , RTF(new TPrintTextEdit(this))
    , Refresher(new QTimer(this))
    , FTextLayout(new TPrintColumnLayout(RTF->document()))
    , FRulerLayout(new TPrintColumnLayout(Ruler->document()))
{
    PrinterTypeLabel->setObjectName(u"PrinterTypeLabel"_s);
    PrinterType->setObjectName(u"PrinterType"_s);
    DetectButton->setObjectName(u"DetectButton"_s);
    Refresher->setObjectName(u"Refresher"_s);

    PrinterType->setEditable(true);
    // Neither Enter nor completion may alter the list or the typed text: an added item would have
    // no row in PrinterTypes.
    PrinterType->setInsertPolicy(QComboBox::NoInsert);
    PrinterType->setCompleter(nullptr);
    for (const TPrinterTypeInfo& type : PrinterTypes)
        PrinterType->addItem(QString::fromUtf8(type.Item));
    UI::ComboList::FitListToItems(PrinterType);

    QFont boldFont = Bold->font();
    boldFont.setBold(true);
    Bold->setFont(boldFont);
    Bold->setCheckable(true);
    // The group is exclusive, so checking one alignment button releases the others; SyncButtons
    // relies on this.
    auto* alignGroup = new QButtonGroup(this);
    for (QToolButton* button : { LeftJustify, Center, RightJustify }) {
        button->setCheckable(true);
        alignGroup->addButton(button);
    }
    LeftJustify->setChecked(true);

    ImageStore::AssignButtonIcon(DetectButton, u"fiscalprinterdetect"_s);
    ImageStore::AssignButtonIcon(OpenRTF, u"fiscalprinteropen"_s);
    ImageStore::AssignButtonIcon(SaveRTF, u"fiscalprintersave"_s);
    ImageStore::AssignButtonIcon(Bold, u"fiscalprinterbold"_s);
    ImageStore::AssignButtonIcon(LeftJustify, u"fiscalprinterleftalign"_s);
    ImageStore::AssignButtonIcon(Center, u"fiscalprintercenteralign"_s);
    ImageStore::AssignButtonIcon(RightJustify, u"fiscalprinterrightalign"_s);

    SetupPlainEditor(Ruler, "Ruler");
    Ruler->setReadOnly(true);
    Ruler->setFocusPolicy(Qt::NoFocus);
    Ruler->setUndoRedoEnabled(false);
    QPalette rulerPalette = Ruler->palette();
    rulerPalette.setColor(QPalette::Base, rulerPalette.color(QPalette::Button));
    Ruler->setPalette(rulerPalette);
    Ruler->document()->setDocumentLayout(FRulerLayout);

    SetupPlainEditor(RTF, "RTF");
    RTF->setTabChangesFocus(true);
    RTF->setAcceptRichText(false);
    // Replaces Qt's own layout, and from here on TPrintColumnLayout decides every line break in
    // the editor. The document owns the layout, so it must not be deleted separately.
    RTF->document()->setDocumentLayout(FTextLayout);

    // Each start begins the 200 ms anew, so dragging the frame's edge leads to a single Refit
    // after the size has come to rest.
    Refresher->setInterval(200);

    connect(PrinterType, &QComboBox::activated, this, [this] { PrinterTypeChange(); });
    connect(PrinterType->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // A typed text chooses no item, as in the printer-type rule.
        const int index = PrinterType->currentIndex();
        // The old index would otherwise stay with the edited text, and SaveToIni would store the
        // item instead of what was typed. Setting the index to -1 empties the box, so the text and
        // the cursor position are put back afterwards.
        if (index >= 0 && PrinterType->itemText(index) != text) {
            const int cursor = PrinterType->lineEdit()->cursorPosition();
            const QSignalBlocker blocker(PrinterType);
            PrinterType->setCurrentIndex(-1);
            PrinterType->setEditText(text);
            PrinterType->lineEdit()->setCursorPosition(cursor);
        }
        PrinterTypeChange();
    });
    using App::ExceptionGuard::Slot;
    connect(DetectButton, &QPushButton::clicked, this, Slot([this] { DetectButtonClick(); }));
    connect(OpenRTF, &QToolButton::clicked, this, Slot([this] { OpenRTFClick(); }));
    connect(SaveRTF, &QToolButton::clicked, this, Slot([this] { SaveRTFClick(); }));
    connect(Bold, &QToolButton::clicked, this, &TPrintTextEditorFrame::BoldClick);
    connect(LeftJustify, &QToolButton::clicked, this, &TPrintTextEditorFrame::LeftJustifyClick);
    connect(Center, &QToolButton::clicked, this, &TPrintTextEditorFrame::CenterClick);
    connect(RightJustify, &QToolButton::clicked, this, &TPrintTextEditorFrame::RightJustifyClick);
    connect(RTF, &QTextEdit::textChanged, this, &TPrintTextEditorFrame::RTFChange);
    connect(RTF, &QTextEdit::cursorPositionChanged, this, &TPrintTextEditorFrame::RTFSelectionChange);
    connect(RTF, &QTextEdit::selectionChanged, this, &TPrintTextEditorFrame::RTFSelectionChange);
    connect(Refresher, &QTimer::timeout, this, &TPrintTextEditorFrame::RefresherTimer);

    resize(DesignWidth, DesignHeight);
    setMinimumHeight(MinimumHeight);
    {
        const QSignalBlocker blocker(PrinterType);
        PrinterType->setCurrentIndex(DefaultPrinterType);
    }
    LanguageChanged();
    FLangListener = UI::Language::AddLanguageListener(this, [this] { LanguageChanged(); });
    // The controls need their places before the first Refit, because FitRulerPointSize measures
    // the width of the ruler.
    LayoutControls();
    Refit();
}

TPrintTextEditorFrame::~TPrintTextEditorFrame()
{
    // The listener holds a pointer to this frame and would be called on a destroyed object if it
    // stayed registered.
    UI::Language::RemoveLanguageListener(FLangListener);
}

void TPrintTextEditorFrame::LanguageChanged()
{
    UI::Language::TranslateComponent(this);
    // The box keeps typed text through a translation; a chosen item shows
    // its text in the new language.
    ShowChosenPrinterType();
}

void TPrintTextEditorFrame::ShowChosenPrinterType()
{
    const int index = PrinterType->currentIndex();
    if (index < 0)
        return;
    const QSignalBlocker blocker(PrinterType);
    PrinterType->setEditText(PrinterType->itemText(index));
    // The start of a long item text says the most.
    PrinterType->lineEdit()->setCursorPosition(0);
}

void TPrintTextEditorFrame::Clear()
{
    BeginBatch();
    RTF->clear();
    // The one empty paragraph that is left gets the normal format at the current size, so typing
    // does not go on in a bold one.
    FormatParagraph(RTF->document()->begin(), false);
    EndBatch();
    // The editor's signals were blocked during the batch, so RTFSelectionChange was not called for
    // the emptied text.
    SyncButtons();
}

void TPrintTextEditorFrame::SelectPrinterType(int index)
{
    if (index < 0 || index >= PrinterType->count())
        return;
    {
        const QSignalBlocker blocker(PrinterType);
        PrinterType->setCurrentIndex(index);
    }
    ShowChosenPrinterType();
    // The box emits activated only when the user chooses an item, so a choice made by code has to
    // start the refit itself.
    Refit();
}

void TPrintTextEditorFrame::SetPrinterTypeText(const QString& value)
{
    if (value.isEmpty())
        return;
    // The comparison ignores case. A text that matches no item is kept as typed, and the line size
    // comes from its digits.
    const int index = PrinterType->findText(value, Qt::MatchFixedString);
    if (index >= 0) {
        SelectPrinterType(index);
        return;
    }
    {
        const QSignalBlocker blocker(PrinterType);
        PrinterType->setCurrentIndex(-1);
        PrinterType->setEditText(value);
    }
    Refit();
}

void TPrintTextEditorFrame::SetActionsEnabled(bool enabled)
{
    DetectButton->setEnabled(enabled);
}

bool TPrintTextEditorFrame::WheelScroll(int wheelDelta, const QPoint& screenPos)
{
    if (!RTF->isVisible())
        return false;
    const bool overText = RTF->rect().contains(RTF->mapFromGlobal(screenPos));
    // With the pointer elsewhere the wheel still scrolls the text as long as it has the focus;
    // otherwise false leaves the event to the caller.
    if (!overText && !RTF->hasFocus())
        return false;
    int linesPerNotch = QApplication::wheelScrollLines();
    // Qt reports the system setting, which can be zero or stand for whole pages; anything outside
    // 1 to 100 is replaced by three lines.
    if (linesPerNotch <= 0 || linesPerNotch > 100)
        linesPerNotch = 3;
    // One notch is 120, so with three lines per notch a delta of 120 gives -3, three lines up. A
    // fine step of 15 gives 45 / 120 = 0 and is raised to one line below, so that slow touchpad
    // scrolling still moves.
    int amount = -(wheelDelta * linesPerNotch) / 120;
    if (amount == 0)
        amount = wheelDelta > 0 ? -1 : wheelDelta < 0 ? 1 : 0;
    const int lineHeight = QFontMetrics(RTF->document()->defaultFont()).lineSpacing();
    QScrollBar* bar = RTF->verticalScrollBar();
    bar->setValue(bar->value() + amount * lineHeight);
    return true;
}

void TPrintTextEditorFrame::SaveToIni(TIniFile& ini, const QString& section) const
{
    // Lines are stored under numbered keys; without erasing first, the bold and alignment keys of
    // an earlier text would stay and apply to the new lines.
    ini.EraseSection(section);
    const int index = PrinterType->currentIndex();
    ini.WriteInteger(section, u"PrinterType"_s, index);
    if (index == -1)
        ini.WriteString(section, u"PrinterTypeText"_s, PrinterType->currentText());
    // LoadFromIni does not read the ruler back; Refit rebuilds it from the line size.
    ini.WriteInteger(section, u"Ruler_Lines"_s, 1);
    ini.WriteString(section, u"Ruler_Line_0"_s, Ruler->toPlainText());
    const QList<TPrintLine> lines = DisplayLines();
    // What is saved are display lines, not paragraphs: a paragraph that wraps into three lines
    // comes back from LoadFromIni as three paragraphs.
    ini.WriteInteger(section, u"RTF_Lines"_s, int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TPrintLine& line = lines.at(i);
        const QString number = QString::number(i);
        ini.WriteString(section, u"RTF_Line_"_s + number, Common::EdgeBlanks::Escape(line.Text));
        if (line.Bold)
            ini.WriteBool(section, u"RTF_Bold_"_s + number, true);
        if (line.Align != paLeft)
            ini.WriteInteger(section, u"RTF_Align_"_s + number, line.Align == paCenter ? 1 : 2);
    }
}

void TPrintTextEditorFrame::LoadFromIni(const TIniFile& ini, const QString& section)
{
    // A missing key keeps the current printer type. A stored -1 fails the range test and leads to
    // the typed text.
    const int index = ini.ReadInteger(section, u"PrinterType"_s, PrinterType->currentIndex());
    if (index >= 0 && index < PrinterType->count())
        SelectPrinterType(index);
    else if (ini.ValueExists(section, u"PrinterTypeText"_s))
        SetPrinterTypeText(ini.ReadString(section, u"PrinterTypeText"_s, QString()));
    // Every stored line has a key of its own, so a larger count is a
    // damaged file and reads no further than the section goes.
    const int count = qMin(ini.ReadInteger(section, u"RTF_Lines"_s, 0), int(ini.ReadSection(section).size()));
    // A missing section gives a count of 0, and SetLines then empties the editor instead of
    // keeping the old text.
    QList<TPrintLine> lines;
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(i);
        TPrintLine line;
        line.Text = Common::EdgeBlanks::Unescape(ini.ReadString(section, u"RTF_Line_"_s + number, QString()));
        line.Bold = ini.ReadBool(section, u"RTF_Bold_"_s + number, false);
        const int align = ini.ReadInteger(section, u"RTF_Align_"_s + number, 0);
        // The counterpart of SaveToIni, which writes 1 for centred and 2 for right; a missing key
        // or any other number means left.
        line.Align = align == 1 ? paCenter : align == 2 ? paRight : paLeft;
        lines.append(line);
    }
    SetLines(lines);
}

QString TPrintTextEditorFrame::FormattedText() const
{
    // The codes are built from the lines as displayed, so the line breaks depend on the chosen
    // printer type and are fixed from here on.
    return EncodePrintLines(DisplayLines());
}

void TPrintTextEditorFrame::SetFormattedText(const QString& text)
{
    SetLines(ParsePrintLines(text));
}

void TPrintTextEditorFrame::DetectButtonClick()
{
    if (!FDetector)
        return;
    const std::optional<int> lineSize = FDetector(DetectButton);
    // No value ends silently, while zero or less is a finished detection without a result and gets
    // a message. Of the recognised sizes only 42, 44 and 64 change the choice; with any other the
    // type stays as it was.
    if (!lineSize)
        return;
    if (*lineSize <= 0) {
        TDialog::ShowInfo(
            QString::fromUtf8(TRANSLATABLE("Nie rozpoznano mechanizmu drukującego — wybierz typ ręcznie.")));
        return;
    }
    switch (*lineSize) {
    case 42:
        SelectPrinterType(ItemFor42Characters);
        break;
    case 44:
        SelectPrinterType(ItemFor44Characters);
        break;
    case 64:
        SelectPrinterType(ItemFor64Characters);
        break;
    default:
        break;
    }
}

void TPrintTextEditorFrame::RefresherTimer()
{
    // The timer repeats by itself and would otherwise refit every 200 ms.
    Refresher->stop();
    Refit();
}

void TPrintTextEditorFrame::PrinterTypeChange()
{
    Refit();
}

void TPrintTextEditorFrame::RTFChange()
{
    // Refit and the batch methods set the formats themselves; reacting to their changes would
    // start a refit in the middle of another one.
    if (FUpdating || FBatchDepth > 0)
        return;
    // Typing takes the format of its neighbour; only text that came in
    // another way (undo, say) may carry a size that does not fit the ruler.
    const QTextBlock block = RTF->textCursor().block();
    const bool bold = IsBoldBlock(block);
    const qreal size = FRulerPointSize * (bold ? FBoldSize : 1);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        // One deviating piece is enough: Refit brings every paragraph to a single format, so no
        // further check is needed.
        if (format.fontPointSize() != size || IsBoldFormat(format) != bold) {
            Refit();
            return;
        }
    }
}

void TPrintTextEditorFrame::RTFSelectionChange()
{
    SyncButtons();
}

void TPrintTextEditorFrame::BoldClick()
{
    // The button has already changed over when its click arrives, so its state is the wanted one.
    // It applies to the whole paragraph that holds the cursor, not just to the selected
    // characters.
    const bool bold = Bold->isChecked();
    BeginBatch();
    FormatParagraph(RTF->textCursor().block(), bold);
    EndBatch();
    // Typing goes on in the paragraph's new format.
    if (!RTF->textCursor().hasSelection())
        RTF->setCurrentCharFormat(RTF->textCursor().block().charFormat());
    SyncButtons();
}

void TPrintTextEditorFrame::LeftJustifyClick()
{
    SetAlignment(Qt::AlignLeft);
}

void TPrintTextEditorFrame::CenterClick()
{
    SetAlignment(Qt::AlignHCenter);
}

void TPrintTextEditorFrame::RightJustifyClick()
{
    SetAlignment(Qt::AlignRight);
}

void TPrintTextEditorFrame::OpenRTFClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(
            Translate(QString::fromUtf8(FileFilter)), fileName, u"txt"_s, QString(), QString()))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            Common::Format(Translate(u"Nie można odczytać pliku %s: %s"_s), fileName, file.errorString()));
    // Checked before reading, so that a huge file is refused without being loaded. The editor's
    // text is replaced only at the very end, so a failure on the way leaves it as it was.
    if (file.size() > MaxFileSize)
        throw EFOpenError(Common::Format(Translate(u"Plik %s jest za duży (%d bajtów)."_s), fileName, file.size()));
    // One byte more than allowed is requested. If the file grew after the size check, or its
    // reported size was too small, that extra byte shows it.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        throw EFOpenError(Common::Format(
            Translate(u"Plik %s jest za duży (%d bajtów)."_s), fileName, qMax(file.size(), qint64(bytes.size()))));
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(
            Common::Format(Translate(u"Nie można odczytać pliku %s: %s"_s), fileName, file.errorString()));

    QList<TPrintLine> paragraphs;
    const QString rich = Common::Windows1250::Decode(bytes);
    // The content decides, not the extension, because SaveRTFClick writes rich text under a .txt
    // name as well.
    if (Common::Dialogs::RTFViewer::IsRichText(rich)) {
        QTextDocument document;
        Common::Dialogs::RTFViewer::LoadRichText(document, rich);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const bool bold = IsBoldBlock(block);
            const TPrintAlign align = AlignOf(block);
            // A line break inside a rich-text paragraph is a line separator in Qt. Each part
            // becomes a paragraph of its own with the same attributes, since PrintableText would
            // turn the separator into a blank.
            for (const QString& part : block.text().split(QChar::LineSeparator))
                paragraphs.append({ part, bold, align });
        }
    } else {
        for (const QString& paragraph : PlainParagraphs(TIniFile::DecodeBytes(bytes)))
            paragraphs.append({ paragraph, false, paLeft });
    }
    SetLines(paragraphs);
}

void TPrintTextEditorFrame::SaveRTFClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(
            Translate(QString::fromUtf8(FileFilter)), fileName, u"txt"_s, QString(), QString()))
        return;
    QList<TPrintLine> paragraphs;
    // Unlike SaveToIni this stores whole paragraphs, so after opening the file they wrap anew for
    // the printer type chosen then.
    for (QTextBlock block = RTF->document()->begin(); block.isValid(); block = block.next())
        paragraphs.append({ block.text(), IsBoldBlock(block), AlignOf(block) });
    Common::WholeFile::Write(fileName, RichTextOf(paragraphs, FRulerPointSize, FBoldSize));
}

void TPrintTextEditorFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
    // The controls follow at once, while the costlier fitting of the font waits for the timer.
    Refresher->start();
}

void TPrintTextEditorFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShowChosenPrinterType();
    Refresher->start();
}

void TPrintTextEditorFrame::wheelEvent(QWheelEvent* event)
{
    if (WheelScroll(event->angleDelta().y(), event->globalPosition().toPoint()))
        event->accept();
    else
        event->ignore();
}

void TPrintTextEditorFrame::LayoutControls()
{
    // The buttons keep their distance from the right edge: a frame 759 wide gives a shift of 100
    // and puts DetectButton at 425 instead of 325. The list takes up the same 100 in width.
    const int shift = width() - DesignWidth;
    PrinterTypeLabel->move(4, 2);
    PrinterTypeLabel->adjustSize();
    // The chosen mechanism's name (a long one lists its printers) shows
    // whole: where the buttons leave too little room beside it, they go to
    // a row of their own under the list.
    const int listHeight = PrinterType->sizeHint().height();
    const int besideButtons = qMax(60, 315 + shift);
    const int chosen = PrinterType->currentIndex();
    // A typed text has no chosen item and counts as zero wide, so it does not push the buttons to
    // a second row.
    const int textWidth = chosen < 0 ? 0 : PrinterType->fontMetrics().horizontalAdvance(PrinterType->itemText(chosen));
    const int listExtra = PrinterType->sizeHint().width() - PrinterType->lineEdit()->sizeHint().width();
    const bool ownRow = 4 + textWidth + qMax(listExtra, 0) + 8 > 4 + besideButtons;
    PrinterType->setGeometry(4, 24, ownRow ? qMax(60, width() - 8) : besideButtons, listHeight);
    // Everything below hangs on this value: the ruler starts 40 further down, after the 36 of the
    // buttons and a gap of 4, so a second row moves the editor too.
    const int buttonsTop = ownRow ? 24 + listHeight + 4 : 20;
    // As high as the picture buttons beside it: the button's frame takes two
    // pixels at each edge, and its picture is 32 high.
    DetectButton->setGeometry(325 + shift, buttonsTop, 90, 36);
    OpenRTF->setGeometry(421 + shift, buttonsTop, 36, 36);
    SaveRTF->setGeometry(459 + shift, buttonsTop, 36, 36);
    Bold->setGeometry(505 + shift, buttonsTop, 36, 36);
    LeftJustify->setGeometry(543 + shift, buttonsTop, 36, 36);
    Center->setGeometry(581 + shift, buttonsTop, 36, 36);
    RightJustify->setGeometry(619 + shift, buttonsTop, 36, 36);
    const int editorWidth = qMax(1, width() - 8);
    const int rulerHeight = qMax(22,
        QFontMetrics(Ruler->document()->defaultFont()).lineSpacing() + 2 * qCeil(Ruler->document()->documentMargin()));
    Ruler->setGeometry(4, buttonsTop + 40, editorWidth, rulerHeight);
    // QRect::bottom is the last row inside the rectangle, so adding 3 leaves a gap of two pixels.
    const int top = Ruler->geometry().bottom() + 3;
    RTF->setGeometry(4, top, editorWidth, qMax(1, height() - UI::Modal::Scaled(*this, 4) - top));
}

void TPrintTextEditorFrame::ApplyLineSizeRule()
{
    const QString text = PrinterType->currentText();
    // Searched by text and not by the current index, so an item's name typed by hand gets the
    // values of that row, too. Any other text takes its line size from its digits and a bold
    // factor of 2.
    const int index = PrinterType->findText(text, Qt::MatchFixedString);
    if (index >= 0 && index < int(PrinterTypes.size())) {
        FLineSize = PrinterTypes[index].LineSize;
        FBoldSize = PrinterTypes[index].BoldSize;
        Bold->setEnabled(PrinterTypes[index].BoldEnabled);
    } else {
        FLineSize = LineSizeOfText(text);
        FBoldSize = 2;
        Bold->setEnabled(true);
    }
}

// The ruler's columns hold only where every character advances alike.
QFont TPrintTextEditorFrame::EditorFont(int pointSize) const
{
    QFont font = UI::MonospacedFont::Font();
    font.setPointSize(pointSize);
    return font;
}

// The largest size up to 24 points at which a printed line of digits fits
// the ruler's width; it sizes the characters, never the line breaks.
int TPrintTextEditorFrame::FitRulerPointSize() const
{
    const qreal available = Ruler->contentsRect().width() - 2 * Ruler->document()->documentMargin();
    const QString sample(FLineSize, u'0');
    // Counts down, so the first size that fits is the largest one. If not even 2 points fit, 1 is
    // returned untested, which keeps the point size positive in a very narrow frame.
    for (int size = MaxRulerPointSize; size > 1; --size)
        if (QFontMetricsF(EditorFont(size)).horizontalAdvance(sample) <= available)
            return size;
    return 1;
}

void TPrintTextEditorFrame::Refit()
{
    // Keeps a refit from starting again through RTFChange while it is still running.
    if (FUpdating)
        return;
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });
    // Comes first because the font fitting, the ruler and the layout all read FLineSize and
    // FBoldSize. The point size in turn must be known before FormatParagraph uses it below.
    ApplyLineSizeRule();
    BeginBatch();
    FRulerPointSize = FitRulerPointSize();
    const QFont font = EditorFont(FRulerPointSize);
    Ruler->document()->setDefaultFont(font);
    FRulerLayout->SetColumns(FLineSize, 1);
    Ruler->setPlainText(RulerText(FLineSize));
    RTF->document()->setDefaultFont(font);
    FTextLayout->SetColumns(FLineSize, FBoldSize);
    // Each paragraph keeps its bold state but gets the new size. One that was only partly bold
    // becomes bold throughout.
    for (QTextBlock block = RTF->document()->begin(); block.isValid(); block = block.next())
        FormatParagraph(block, IsBoldBlock(block));
    EndBatch();
    // The ruler's height depends on its font, so the controls are placed once more. Only child
    // widgets are moved, so this does not lead to another resizeEvent of the frame.
    LayoutControls();
    SyncButtons();
}

void TPrintTextEditorFrame::FormatParagraph(const QTextBlock& block, bool bold)
{
    QTextCharFormat format;
    const QFont font = UI::MonospacedFont::Font();
    format.setFontFamilies(font.families());
    format.setFontStyleHint(font.styleHint());
    // At a ruler size of 10 points and a factor of 2 a bold paragraph gets 20 points; with a
    // factor of 1 it differs by its weight alone.
    format.setFontPointSize(FRulerPointSize * (bold ? FBoldSize : 1));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // A paragraph already in its format is left alone, so a re-fit adds
    // nothing to the undo history.
    bool formatted = block.charFormat() == format;
    for (auto it = block.begin(); formatted && !it.atEnd(); ++it)
        formatted = it.fragment().charFormat() == format;
    if (formatted)
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // The block's format is all that an empty paragraph has, and IsBoldBlock reads it there; the
    // characters need the format separately.
    cursor.setBlockCharFormat(format);
    if (cursor.hasSelection())
        cursor.setCharFormat(format);
}

void TPrintTextEditorFrame::SetLines(const QList<TPrintLine>& lines)
{
    ApplyLineSizeRule();
    BeginBatch();
    // Clearing also drops the undo history, so the user cannot go back to the text before the
    // load.
    RTF->clear();
    QTextCursor cursor(RTF->document());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TPrintLine& line = lines.at(i);
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(AlignmentOf(line.Align));
        // An emptied document still has one paragraph. The first line uses it; inserting a block
        // there would leave an empty line at the top.
        if (i > 0)
            cursor.insertBlock(blockFormat);
        else
            cursor.setBlockFormat(blockFormat);
        // PrintableText leaves no line breaks in the text, so every entry stays exactly one
        // paragraph and the cursor is still in it for FormatParagraph.
        cursor.insertText(PrintableText(line.Text));
        FormatParagraph(cursor.block(), line.Bold);
    }
    if (lines.isEmpty())
        FormatParagraph(RTF->document()->begin(), false);
    RTF->moveCursor(QTextCursor::Start);
    EndBatch();
    // The paragraphs were formatted with the previous point size; this fits them to the current
    // width and also updates the buttons.
    Refit();
}

// One print line per display line, with its paragraph's attributes. Blanks
// that hang past a line's end are not printed, and a line never holds more
// characters than the printer prints on one.
QList<TPrintLine> TPrintTextEditorFrame::DisplayLines() const
{
    QList<TPrintLine> lines;
    for (QTextBlock block = RTF->document()->begin(); block.isValid(); block = block.next()) {
        const bool bold = IsBoldBlock(block);
        const TPrintAlign align = AlignOf(block);
        const int capacity = FTextLayout->Capacity(block);
        // Asks for the lines through LaidOut, so the result is complete even for blocks that a
        // running batch has not laid out yet.
        const QTextLayout* layout = FTextLayout->LaidOut(block);
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString piece = text.mid(line.textStart(), line.textLength());
            // Only blanks beyond the capacity go; those that fit on the line are kept. With
            // capacity 5, "hello " becomes "hello", while with capacity 10 it keeps its blank.
            while (piece.size() > capacity && IsBlank(piece.back()))
                piece.chop(1);
            // A guard for a line that Qt made longer than asked: 40 characters at capacity 18
            // become pieces of 18, 18 and 4.
            while (piece.size() > capacity) {
                lines.append({ piece.left(capacity), bold, align });
                piece = piece.mid(capacity);
            }
            // Added even when empty, so an empty paragraph prints as an empty line.
            lines.append({ piece, bold, align });
        }
    }
    return lines;
}

void TPrintTextEditorFrame::SetAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes the alignment alone and reaches every paragraph the selection touches.
    RTF->textCursor().mergeBlockFormat(format);
    SyncButtons();
}

void TPrintTextEditorFrame::SyncButtons()
{
    if (FInSelSync)
        return;
    // Stops a nested call while the buttons are being set. Setting them by code does not emit
    // clicked, so the click handlers do not run.
    FInSelSync = true;
    const auto done = qScopeGuard([this] { FInSelSync = false; });
    const QTextCursor cursor = RTF->textCursor();
    bool bold = false;
    if (!cursor.hasSelection()) {
        const QTextBlock block = cursor.block();
        bold = block.length() > 1 && IsBoldBlock(block);
    } else {
        // Bold when every selected character is.
        bool any = false;
        bold = true;
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        for (QTextBlock block = RTF->document()->findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Skips pieces outside the selection. The end is exclusive: with a selection from
                // 5 to 10 a piece that starts at 10 is not part of it.
                if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                    continue;
                any = true;
                bold = bold && IsBoldFormat(fragment.charFormat());
            }
        }
        // A selection that holds only paragraph breaks has no characters, and the initial true
        // would then wrongly stand.
        bold = any && bold;
    }
    Bold->setChecked(bold);
    // With several paragraphs selected, the one where the cursor stands decides which button is
    // down.
    switch (AlignOf(cursor.block())) {
    case paLeft:
        LeftJustify->setChecked(true);
        break;
    case paCenter:
        Center->setChecked(true);
        break;
    case paRight:
        RightJustify->setChecked(true);
        break;
    }
}

void TPrintTextEditorFrame::PasteText(const QString& text)
{
    // Read before the insertion, which may replace the selection and with it the text that carries
    // these attributes.
    const QTextBlock block = RTF->textCursor().block();
    const bool bold = IsBoldBlock(block);
    const TPrintAlign align = AlignOf(block);
    // Every line break of the clipboard, a last one too, starts a paragraph.
    QString normalized = text;
    normalized.replace(u"\r\n"_s, u"\n"_s);
    normalized.replace(u'\r', u'\n');
    // PlainParagraphs is not used here because it drops a final break. The parts are cleaned only
    // after the split, since PrintableText would remove the breaks.
    QStringList paragraphs = normalized.split(u'\n');
    for (QString& paragraph : paragraphs)
        paragraph = PrintableText(paragraph);
    BeginBatch();
    QTextCursor cursor = RTF->textCursor();
    // Joins the insertion and all formatting into one undo step.
    cursor.beginEditBlock();
    // The inserted text replaces the selection, whose start stays valid because nothing before it
    // changes; together with the cursor's position afterwards it gives the pasted range.
    const int start = cursor.selectionStart();
    cursor.insertText(paragraphs.join(u'\n'));
    const int end = cursor.position();
    QTextCursor range(RTF->document());
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(AlignmentOf(align));
    range.mergeBlockFormat(blockFormat);
    // The last paragraph is included up to its start at the end position, so after a final line
    // break the paragraph that takes the remaining text is formatted as well.
    for (QTextBlock b = RTF->document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next())
        FormatParagraph(b, bold);
    cursor.endEditBlock();
    RTF->setTextCursor(cursor);
    EndBatch();
    SyncButtons();
}

void TPrintTextEditorFrame::BeginBatch()
{
    // Batches may nest; only the outermost one saves the state and switches everything off. Every
    // call needs its EndBatch, or the editor stays silent and is no longer painted.
    if (FBatchDepth++ > 0)
        return;
    FBatchSignalsBlocked = RTF->blockSignals(true);
    FBatchUpdatesEnabled = RTF->updatesEnabled();
    RTF->setUpdatesEnabled(false);
    FTextLayout->SetDeferred(true);
    FRulerLayout->SetDeferred(true);
}

void TPrintTextEditorFrame::EndBatch()
{
    if (--FBatchDepth > 0)
        return;
    // The layouts catch up first, while painting is still off, so the editor never shows text
    // without its new line breaks.
    FRulerLayout->SetDeferred(false);
    FTextLayout->SetDeferred(false);
    RTF->setUpdatesEnabled(FBatchUpdatesEnabled);
    // Restores the state found at the start instead of simply unblocking, so a caller that had
    // blocked the signals itself keeps them blocked.
    RTF->blockSignals(FBatchSignalsBlocked);
    RTF->viewport()->update();
    Ruler->viewport()->update();
}
