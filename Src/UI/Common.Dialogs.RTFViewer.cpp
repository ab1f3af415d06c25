/*
 * Shows a text read-only, formatted when it begins as rich text and plain otherwise. The reader
 * walks the string once, keeping a stack of states with one entry per open group. Characters
 * gather in FPending while their look stays the same, and Flush writes each run to the document
 * through the cursor. Unknown control words are ignored, but the text after them is still shown.
 */
#include "Common.Dialogs.RTFViewer.h"

#include "Common.Windows1250.h"

#include <QPushButton>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <vector>

TRTFViewerForm::TRTFViewerForm(QWidget* parent)
    : TModalForm(parent)
    , OK(new QPushButton(QStringLiteral("OK"), this))
    , RTF(new QTextEdit(this))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    OK->setObjectName(QStringLiteral("OK"));
    RTF->setObjectName(QStringLiteral("RTF"));
    RTF->setReadOnly(true);
    RTF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RTF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines are not wrapped; the horizontal scroll bar reaches them.
    RTF->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    RTF->setFont(font);
    OK->resize(103, 42);
    SetButtonResult(OK, UI::Modal::mrOk, true, false);
    resize(642, 563);
}

void TRTFViewerForm::SetContent(const QString& text)
{
    // The check is needed because LoadRichText does not test its input itself.
    if (Common::Dialogs::RTFViewer::IsRichText(text))
        Common::Dialogs::RTFViewer::LoadRichText(*RTF->document(), text);
    else
        RTF->setPlainText(text);
}

void TRTFViewerForm::resizeEvent(QResizeEvent* event)
{
    TModalForm::resizeEvent(event);
    const int margin = 8;
    // The button is placed first, since the text's height comes from its position. At 642 x 563
    // the button's top is 563 - 42 - 8 = 513 and the text is 513 - 16 = 497 high, leaving 8
    // between them.
    OK->move((width() - OK->width()) / 2, height() - OK->height() - margin);
    RTF->setGeometry(margin, margin, width() - 2 * margin, OK->y() - 2 * margin);
}

namespace Common::Dialogs::RTFViewer {

namespace {

// The formatting in force within one group. An opening brace copies it and the closing brace drops
// the copy, so changes made inside a group end with it.
struct TReaderState
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int FontSizeHalfPoints = 0; // 0: the document's default
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Skip = false; // inside a destination that is not shown
    int UnicodeSkip = 1; // fallback characters after each \u
};

// Destinations whose content is not text of the document.
const QSet<QString>& SkippedDestinations()
{
    // Only fldinst of a field is listed, so the text of its result is read like any other. The set
    // is built once, on first use.
    static const QSet<QString> names {
        QStringLiteral("fonttbl"),
        QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("footnote"),
        QStringLiteral("fldinst"),
        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("generator"),
        QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),
    };
    return names;
}

class TRichTextReader
{
public:
    TRichTextReader(QTextDocument& document, const QString& rtf)
        : FCursor(&document)
        , FText(rtf)
    {
    }

    void Run()
    {
        // This base state stays on the stack to the end, so State() is valid even before the first
        // brace.
        FStates.push_back(TReaderState());
        while (FPos < FText.size()) {
            const QChar c = FText.at(FPos++);
            if (c == QLatin1Char('{')) {
                // The copy carries Skip along, so groups nested in a skipped destination are
                // skipped too.
                FStates.push_back(FStates.back());
            } else if (c == QLatin1Char('}')) {
                // Fallback characters do not reach past the end of their group; without the reset,
                // text after the brace would be lost.
                FFallbackToSkip = 0;
                // A surplus closing brace is ignored rather than emptying the stack.
                if (FStates.size() > 1)
                    FStates.pop_back();
            } else if (c == QLatin1Char('\\')) {
                // Line breaks in the source are only layout of the file; paragraphs come from
                // control words.
                ReadControl();
            } else if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
                Emit(c);
            }
        }
        // The last run has no later change of look to push it out.
        Flush();
    }

private:
    TReaderState& State() { return FStates.back(); }

    void ReadControl()
    {
        // A backslash at the very end of the text has nothing to introduce.
        if (FPos >= FText.size())
            return;
        const QChar c = FText.at(FPos++);
        if (c.isLetter() && c.unicode() < 128) {
            qsizetype start = FPos - 1;
            // Only ASCII letters form a word, so an accented letter right after one ends it and
            // counts as text.
            while (FPos < FText.size() && FText.at(FPos).isLetter() && FText.at(FPos).unicode() < 128)
                ++FPos;
            const QString word = FText.mid(start, FPos - start);
            bool hasParameter = false;
            int parameter = 0;
            const qsizetype numberStart = FPos;
            if (FPos < FText.size() && FText.at(FPos) == QLatin1Char('-'))
                ++FPos;
            // At most ten characters are taken, the sign included. A number too big for int makes
            // toInt fail, and the word is then treated as having no parameter.
            while (FPos < FText.size() && FText.at(FPos).isDigit() && FText.at(FPos).unicode() < 128
                && FPos - numberStart < 10)
                ++FPos;
            if (FPos > numberStart) {
                parameter = FText.mid(numberStart, FPos - numberStart).toInt(&hasParameter);
            }
            // One blank after a word belongs to the word; a second one is text. In "\b0 x" the
            // word is b, the parameter 0 and the text "x".
            if (FPos < FText.size() && FText.at(FPos) == QLatin1Char(' '))
                ++FPos;
            ControlWord(word, hasParameter, parameter);
            return;
        }
        switch (c.unicode()) {
        case '\'': {
            bool isHex = false;
            const int byte = FText.mid(FPos, 2).toInt(&isHex, 16);
            // Both digits are passed over even when they are not hex. This may step beyond the
            // end, which the comparisons with size() allow for.
            FPos += 2;
            if (isHex)
                Emit(QChar(Common::Windows1250::ToUnicode(quint8(byte))));
            break;
        }
        case '*':
            // Marks the whole group as a destination to leave out, whatever word follows.
            State().Skip = true;
            break;
        case '~':
            Emit(QChar(0x00A0));
            break;
        case '_':
            Emit(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash before a line break counts as \par.
            NewParagraph();
            break;
        case '-':
            break; // optional hyphen
        default:
            Emit(c); // \\, \{, \} and the rest stand for themselves
        }
    }

    void ControlWord(const QString& word, bool hasParameter, int parameter)
    {
        // The reference stays valid throughout, because nothing called from here pushes or pops a
        // state.
        TReaderState& state = State();
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParameter || parameter != 0;
        if (SkippedDestinations().contains(word)) {
            state.Skip = true;
        } else if (word == QLatin1String("par")) {
            NewParagraph();
        } else if (word == QLatin1String("line")) {
            Append(QChar::LineSeparator);
        } else if (word == QLatin1String("tab")) {
            Append(QLatin1Char('\t'));
        } else if (word == QLatin1String("b")) {
            state.Bold = on;
        } else if (word == QLatin1String("i")) {
            state.Italic = on;
        } else if (word == QLatin1String("ul")) {
            state.Underline = on;
        } else if (word == QLatin1String("ulnone")) {
            state.Underline = false;
        } else if (word == QLatin1String("fs")) {
            // The unit is half a point, so \fs24 becomes 12 points. Zero or a missing number
            // returns to the default size.
            state.FontSizeHalfPoints = hasParameter ? qBound(0, parameter, 3276) : 0;
        } else if (word == QLatin1String("plain")) {
            // Resets the character look only; alignment belongs to \pard, and Skip lasts until the
            // group closes.
            state.Bold = state.Italic = state.Underline = false;
            state.FontSizeHalfPoints = 0;
        } else if (word == QLatin1String("pard")) {
            state.Alignment = Qt::AlignLeft;
        } else if (word == QLatin1String("ql")) {
            state.Alignment = Qt::AlignLeft;
        } else if (word == QLatin1String("qc")) {
            state.Alignment = Qt::AlignHCenter;
        } else if (word == QLatin1String("qr")) {
            state.Alignment = Qt::AlignRight;
        } else if (word == QLatin1String("qj")) {
            state.Alignment = Qt::AlignJustify;
        } else if (word == QLatin1String("uc")) {
            state.UnicodeSkip = qBound(0, parameter, 8);
        } else if (word == QLatin1String("u") && hasParameter) {
            Append(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
            FFallbackToSkip = state.UnicodeSkip;
        } else if (word == QLatin1String("emdash")) {
            Append(QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            Append(QChar(0x2013));
        } else if (word == QLatin1String("bullet")) {
            Append(QChar(0x2022));
        } else if (word == QLatin1String("lquote")) {
            Append(QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            Append(QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            Append(QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            Append(QChar(0x201D));
        }
    }

    // A character of the text, unless it is a plain stand-in for the \u
    // character just read.
    void Emit(QChar c)
    {
        if (FFallbackToSkip > 0) {
            --FFallbackToSkip;
            return;
        }
        Append(c);
    }

    void Append(QChar c)
    {
        const TReaderState& state = State();
        if (state.Skip)
            return;
        // The old run must be written before FPendingState takes the new look, or its characters
        // would change format.
        if (!FPending.isEmpty() && !SameLook(FPendingState, state))
            Flush();
        if (FPending.isEmpty())
            FPendingState = state;
        FPending.append(c);
    }

    static bool SameLook(const TReaderState& a, const TReaderState& b)
    {
        // Skip and UnicodeSkip are left out, as they do not alter how characters look and should
        // not split a run.
        return a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline
            && a.FontSizeHalfPoints == b.FontSizeHalfPoints && a.Alignment == b.Alignment;
    }

    void Flush()
    {
        if (FPending.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(FPendingState.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(FPendingState.Italic);
        format.setFontUnderline(FPendingState.Underline);
        if (FPendingState.FontSizeHalfPoints > 0)
            format.setFontPointSize(FPendingState.FontSizeHalfPoints / 2.0);
        // Alignment applies to the whole paragraph, so when it changes midway the last run written
        // decides.
        QTextBlockFormat block = FCursor.blockFormat();
        if (block.alignment() != FPendingState.Alignment) {
            block.setAlignment(FPendingState.Alignment);
            FCursor.setBlockFormat(block);
        }
        FCursor.insertText(FPending, format);
        FPending.clear();
    }

    void NewParagraph()
    {
        if (State().Skip)
            return;
        // Pending text belongs to the paragraph being closed, so it goes in before the new block.
        Flush();
        QTextBlockFormat block;
        block.setAlignment(State().Alignment);
        FCursor.insertBlock(block);
    }

    QTextCursor FCursor;
    // A reference, so the string must outlive the reader; LoadRichText uses the reader within one
    // expression.
    const QString& FText;
    qsizetype FPos = 0;
    std::vector<TReaderState> FStates;
    QString FPending;
    TReaderState FPendingState;
    int FFallbackToSkip = 0;
};

} // namespace

bool IsRichText(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

void LoadRichText(QTextDocument& document, const QString& rtf)
{
    document.clear();
    TRichTextReader(document, rtf).Run();
}

} // namespace Common::Dialogs::RTFViewer
