/*
 * Shows JSON in a read-only editor and colours it line by line. The highlighter splits a line into
 * tokens without checking the syntax, and carries one fact to the next line through the block
 * state: that a string is still open. The editor owns the highlighter through its document and
 * marks the cursor's line in a colour set from outside.
 */
#include "Operations.Views.JSONEditor.h"

#include "UI.MonospacedFont.h"

namespace {

// The inside of a string goes on to the next line.
constexpr int InsideString = 1;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The end of a string that starts at from (after its opening quote), or -1
// when the line ends inside it.
qsizetype StringEnd(const QString& text, qsizetype from)
{
    // A backslash skips the character after it, so an escaped quote does not end the string. A
    // backslash at the line's end runs past it and gives -1.
    for (qsizetype pos = from; pos < text.size(); ++pos) {
        if (text.at(pos) == u'\\')
            ++pos;
        else if (text.at(pos) == u'"')
            return pos + 1;
    }
    return -1;
}

bool IsNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E';
}

} // namespace

TJSONHighlighter::TJSONHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    for (const TAttribute bold : { Number, Space, StringValue })
        FFormats[bold].setFontWeight(QFont::Bold);
}

void TJSONHighlighter::SetForeground(TAttribute attribute, const QColor& color)
{
    FFormats[attribute].setForeground(color);
}

// Changes the stored formats only; text already coloured keeps its look until it is highlighted
// again.
void TJSONHighlighter::SetBackground(const QColor& color)
{
    for (QTextCharFormat& format : FFormats)
        format.setBackground(color);
}

void TJSONHighlighter::highlightBlock(const QString& text)
{
    // Cleared first, so that a line which closes its string does not pass the open state on.
    setCurrentBlockState(0);
    qsizetype pos = 0;
    if (previousBlockState() == InsideString) {
        const qsizetype end = StringEnd(text, 0);
        const qsizetype length = end < 0 ? text.size() : end;
        setFormat(0, int(length), FFormats[StringValue]);
        if (end < 0) {
            setCurrentBlockState(InsideString);
            return;
        }
        pos = end;
    }
    // end starts one past pos, so each round moves on by at least one character, even for unknown
    // ones.
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        qsizetype end = pos + 1;
        TAttribute attribute = Symbol;
        if (IsBlank(c)) {
            while (end < text.size() && IsBlank(text.at(end)))
                ++end;
            attribute = Space;
        } else if (c == u'"') {
            end = StringEnd(text, pos + 1);
            if (end < 0) {
                setFormat(int(pos), int(text.size() - pos), FFormats[StringValue]);
                setCurrentBlockState(InsideString);
                return;
            }
            qsizetype next = end;
            while (next < text.size() && IsBlank(text.at(next)))
                ++next;
            // A string followed by a colon, blanks allowed between, is a name. A colon on the next
            // line is not seen, and the string counts as a value.
            attribute = next < text.size() && text.at(next) == u':' ? AttributeName : StringValue;
        } else if (IsNumberChar(c)) {
            while (end < text.size() && IsNumberChar(text.at(end)))
                ++end;
            attribute = Number;
        } else if (c.isLetter()) {
            while (end < text.size() && text.at(end).isLetter())
                ++end;
            attribute = ReservedWord;
        }
        setFormat(int(pos), int(end - pos), FFormats[attribute]);
        pos = end;
    }
}

TJSONEditor::TJSONEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , FHighlighter(new TJSONHighlighter(document()))
{
    setReadOnly(true);
    // Still lets the user move the cursor and select, as a viewer should.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = UI::MonospacedFont::Font();
    font.setPointSize(10);
    setFont(font);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { MarkActiveLine(); });
}

void TJSONEditor::SetActiveLineColor(const QColor& color)
{
    FActiveLineColor = color;
    MarkActiveLine();
}

void TJSONEditor::MarkActiveLine()
{
    // With no valid colour the empty list removes an earlier mark.
    QList<QTextEdit::ExtraSelection> selections;
    if (FActiveLineColor.isValid()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(FActiveLineColor);
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        // A full-width mark needs a cursor without a selection; this changes the copy, not the
        // user's selection.
        line.cursor.clearSelection();
        selections << line;
    }
    setExtraSelections(selections);
}
