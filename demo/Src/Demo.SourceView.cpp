/*
 * Shows C++ text read-only, with coloured tokens and line numbers at the left. TSourceHighlighter
 * scans one line at a time and passes on to the next only whether a block comment is still open.
 * TSourceViewer reserves a left margin for TGutter, moves or repaints it on updateRequest, and
 * does its painting in PaintGutter, because the block geometry belongs to the editor. Token
 * colours are set on the highlighter, the other colours through SetColours.
 */
#include "Demo.SourceView.h"

#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QSet>
#include <QTextBlock>

namespace {

// Qt reports -1 as the state before the first line, so the test for an open comment compares with
// bsInComment, not with zero.
enum TBlockState
{
    bsNormal = 0,
    bsInComment = 1
};

const QSet<QString>& ReservedWords()
{
    // Built once, on the first call, because the highlighter looks up every identifier here.
    static const QSet<QString> words { "alignas", "alignof", "and", "auto", "bool", "break", "case", "catch", "char",
        "char16_t", "class", "const", "constexpr", "const_cast", "continue", "decltype", "default", "delete", "do",
        "double", "dynamic_cast", "else", "enum", "explicit", "extern", "false", "final", "float", "for", "friend",
        "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or",
        "override", "private", "protected", "public", "qint64", "quint8", "reinterpret_cast", "return", "short",
        "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "throw",
        "true", "try", "typedef", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while" };
    return words;
}

bool IsIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// ---------------------------------------------------------------------------

TSourceHighlighter::TSourceHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    // The weight stays when colours are set later, since SetAttributeColours changes only the two
    // brushes of the same format.
    for (const THighlighterAttribute bold : { haNumber, haFloat, haHexNumber, haString, haCharacter })
        FFormats[bold].setFontWeight(QFont::Bold);
}

// Does not highlight again by itself: text that is already coloured keeps its old colours until
// its lines are next highlighted.
void TSourceHighlighter::SetAttributeColours(
    THighlighterAttribute attribute, const QColor& foreground, const QColor& background)
{
    FFormats[attribute].setForeground(foreground);
    FFormats[attribute].setBackground(background);
}

void TSourceHighlighter::highlightBlock(const QString& text)
{
    // Set first, so that every exit below leaves the line normal unless a comment stays open. Qt
    // goes on to the next line when this state changes, which is how opening or closing a comment
    // recolours the lines after it.
    setCurrentBlockState(bsNormal);
    qsizetype at = 0;
    if (previousBlockState() == bsInComment) {
        const qsizetype end = text.indexOf(QLatin1String("*/"));
        if (end < 0) {
            setFormat(0, int(text.size()), FFormats[haComment]);
            setCurrentBlockState(bsInComment);
            return;
        }
        setFormat(0, int(end + 2), FFormats[haComment]);
        at = end + 2;
    }
    // A directive takes one format for the whole line, so the quoted name in an #include is not
    // marked as a string.
    if (text.trimmed().startsWith(QLatin1Char('#'))) {
        setFormat(0, int(text.size()), FFormats[haDirective]);
        return;
    }
    const auto mark = [this](qsizetype from, qsizetype to, THighlighterAttribute attribute) {
        setFormat(int(from), int(to - from), FFormats[attribute]);
    };
    while (at < text.size()) {
        const QChar c = text.at(at);
        const qsizetype start = at;
        if (c.isSpace()) {
            ++at;
        } else if (text.mid(at, 2) == QLatin1String("//")) {
            mark(at, text.size(), haComment);
            return;
        } else if (text.mid(at, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
            if (end < 0) {
                mark(at, text.size(), haComment);
                setCurrentBlockState(bsInComment);
                return;
            }
            at = end + 2;
            mark(start, at, haComment);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++at;
            // A backslash skips the next character too, so the escaped quote in "a\"b" does not
            // end the literal.
            while (at < text.size() && text.at(at) != c)
                at += text.at(at) == QLatin1Char('\\') ? 2 : 1;
            // Steps over the closing quote. In an unclosed literal the index is already at the
            // end, or one past it after a final backslash, and is brought back to the text's size.
            at = std::min(at + 1, text.size());
            mark(start, at, c == QLatin1Char('"') ? haString : haCharacter);
        } else if (c.isDigit()) {
            const bool hex = text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0;
            bool point = false;
            at += hex ? 2 : 0;
            // Takes suffixes and digit separators along: "0x1F" is hexadecimal, "1.5" a float, and
            // "1'000u" one number. Without the apostrophe here, "'000u" would start a character
            // literal.
            while (at < text.size()
                && (IsIdentifierPart(text.at(at)) || (!hex && text.at(at) == QLatin1Char('.'))
                    || text.at(at) == QLatin1Char('\''))) {
                point = point || text.at(at) == QLatin1Char('.');
                ++at;
            }
            mark(start, at, hex ? haHexNumber : point ? haFloat : haNumber);
        } else if (IsIdentifierStart(c)) {
            while (at < text.size() && IsIdentifierPart(text.at(at)))
                ++at;
            // The whole word is read before the lookup, so "iffy" is not taken for "if".
            mark(start, at, ReservedWords().contains(text.mid(start, at - start)) ? haReservedWord : haIdentifier);
        } else {
            ++at;
            mark(start, at, haSymbol);
        }
    }
}

// ---------------------------------------------------------------------------

class TSourceViewer::TGutter : public QWidget
{
public:
    explicit TGutter(TSourceViewer* viewer)
        : QWidget(viewer)
        , FViewer(viewer)
    {
    }
    // The height is left to resizeEvent, which sets the gutter's geometry.
    QSize sizeHint() const override { return QSize(FViewer->GutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { FViewer->PaintGutter(event); }

private:
    TSourceViewer* FViewer;
};

TSourceViewer::TSourceViewer(int gutterDigits, QWidget* parent)
    : QPlainTextEdit(parent)
    , FGutterDigits(gutterDigits)
    , FGutter(new TGutter(this))
    , FHighlighter(new TSourceHighlighter(document()))
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Must follow setReadOnly, which sets these flags itself. Keyboard selection lets the cursor
    // move through the read-only text, and the active line follows it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setViewportMargins(GutterWidth(), 0, 0, 0);
    // Scrolling shifts the pixels already painted, and only the uncovered strip is painted again;
    // without scrolling, just the changed rows are.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            FGutter->scroll(0, dy);
        else
            FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TSourceViewer::MarkActiveLine);
    MarkActiveLine();
}

int TSourceViewer::GutterWidth() const
{
    // Depends on the digits asked for, not on the number of lines: 5 digits of 7 pixels give 8 +
    // 35 = 43.
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * FGutterDigits;
}

void TSourceViewer::SetColours(const TSourceViewerColours& colours)
{
    FColours = colours;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colours.Background);
    palette.setColor(QPalette::Text, colours.Text);
    palette.setColor(QPalette::Highlight, colours.SelectionBackground);
    palette.setColor(QPalette::HighlightedText, colours.SelectionText);
    setPalette(palette);
    // The selection holds a copy of the colour, so it is built again; the gutter reads FColours
    // when it paints and needs only an update.
    MarkActiveLine();
    FGutter->update();
    viewport()->update();
}

void TSourceViewer::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // The margin and the gutter use the same width, so the text starts where the gutter ends.
    setViewportMargins(GutterWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    FGutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void TSourceViewer::PaintGutter(QPaintEvent* event)
{
    QPainter painter(FGutter);
    painter.fillRect(
        event->rect(), FColours.GutterBackground.isValid() ? FColours.GutterBackground : palette().window().color());
    painter.setPen(FColours.GutterBorder.isValid() ? FColours.GutterBorder : palette().mid().color());
    painter.drawLine(FGutter->width() - 1, event->rect().top(), FGutter->width() - 1, event->rect().bottom());
    painter.setPen(FColours.GutterText.isValid() ? FColours.GutterText : palette().windowText().color());
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset turns it into viewport coordinates,
    // which share their top with the gutter.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Blocks above the area to repaint add their height but draw nothing. Numbers are drawn
        // from 1, while blockNumber counts from 0.
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, FGutter->width() - 4, fontMetrics().height(), Qt::AlignRight,
                QString::number(block.blockNumber() + 1));
        block = block.next();
        top += height;
    }
}

void TSourceViewer::MarkActiveLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (FColours.ActiveLine.isValid()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(FColours.ActiveLine);
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        // With the full-width property, a cursor without a selection marks its whole line;
        // clearing this copy leaves the user's selection alone.
        line.cursor.clearSelection();
        selections << line;
    }
    // Replaces the earlier list, so an empty one removes the mark when no colour is set.
    setExtraSelections(selections);
}
