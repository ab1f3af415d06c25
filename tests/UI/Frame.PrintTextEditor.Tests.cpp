/*
 * Tests an editor of text for a receipt-like printer, where bold and alignment belong to whole
 * paragraphs and lines break after a number of characters set by the printer type. Text usually
 * goes in as markup through SetFormattedText and comes out through FormattedText, one markup line
 * for each display line, so a single string shows wrapping, bold and alignment together. In that
 * markup ESC + means bold, ESC | centred and ESC > right, with left unmarked. Further tests cover
 * INI storage, printer detection, the wheel, the clipboard and files, with dialogs answered by
 * replies queued beforehand.
 */
#include "Frame.PrintTextEditor.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.MessageBox.h"
#include "Common.Exception.h"
#include "Common.IniFile.h"
#include "ImageStore.h"
#include "ModalAnswerer.h"
#include "Protocol.PrintTextMarkup.h"
#include "Screenshot.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <set>

using namespace Frame::PrintTextEditor;
using namespace Protocol::PrintTextMarkup;
using namespace Qt::Literals::StringLiterals;

[[maybe_unused]] static void PrintTo(const TPrintLine& line, std::ostream* os)
{
    *os << "{\"" << line.Text.toStdString() << "\", bold " << line.Bold << ", align " << int(line.Align) << "}";
}

namespace {

// Positions in PrinterTypes, named after the line width found there. They have to move together
// with the table: the first test pins 8 to 64 characters and 10 to 42.
constexpr int Item64 = 8;
constexpr int Item44 = 9;
constexpr int Item42 = 10;

// Gives the texts without their bold and alignment, one entry for each display line and not for
// each paragraph: 70 letters on a 64 character printer give two entries.
QStringList LineTexts(const TPrintTextEditorFrame& frame)
{
    QStringList texts;
    for (const TPrintLine& line : ParsePrintLines(frame.FormattedText()))
        texts << line.Text;
    return texts;
}

// Puts the caret into paragraph n (from 0), at its start.
void PutCaretInParagraph(TPrintTextEditorFrame& frame, int n)
{
    // A block of the document is a paragraph, so lines made by wrapping do not shift the numbers.
    QTextCursor cursor(frame.RTF->document()->findBlockByNumber(n));
    frame.RTF->setTextCursor(cursor);
}

} // namespace

TEST(PrintTextEditor, PrinterTypeTable)
{
    // The positions matter beyond this table: a chosen printer is saved to the INI by its index
    // alone, so an item inserted in the middle would give saved settings another printer.
    ASSERT_EQ(PrinterTypes.size(), 11u);
    const struct
    {
        int Index;
        const char* Item;
        int LineSize;
        // How many times larger bold prints. A bold line holds LineSize / BoldSize characters, so
        // 42 with 2 leaves 21, while 22 with 1 still leaves 22.
        int BoldSize;
        bool BoldEnabled;
    } rows[] = {
        { 0, "18 znaków (RQ 517)", 18, 2, true },
        { 1, "22 znaki (VN915 - PELMAR)", 22, 1, true },
        { 2, "33 znaki (GHR207 - ZARIN)", 33, 1, false },
        { 8, "64 znaki (TOVRA, KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)", 64, 2, true },
        { 10, "42 znaki (MALVO LAN E, TIRSA LAN E, MALVO ONLINE, TIRSA ONLINE)", 42, 2, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Index);
        const TPrinterTypeInfo& type = PrinterTypes.at(row.Index);
        EXPECT_STREQ(type.Item, row.Item);
        EXPECT_EQ(type.LineSize, row.LineSize);
        EXPECT_EQ(type.BoldSize, row.BoldSize);
        EXPECT_EQ(type.BoldEnabled, row.BoldEnabled);
    }
}

TEST(PrintTextEditor, TypedPrinterTypeTextGivesItsDigitsAsTheLineSize)
{
    // All digits of the text are joined into one number, so "3 kolumny, 0 marginesu" reads as 30.
    // The number is held between 18 and 85: 5 and 007 give 18, 200 gives 85. Without digits, or
    // with too many for an integer, the result is 40.
    const struct
    {
        QString Text;
        int LineSize;
    } cases[] = {
        { u"3 kolumny, 0 marginesu"_s, 30 },
        { u"5"_s, 18 },
        { u"szeroka drukarka"_s, 40 },
        { u"200"_s, 85 },
        { u"85"_s, 85 },
        { u"007"_s, 18 },
        { u"99999999999999999999"_s, 40 },
        { u""_s, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(LineSizeOfText(c.Text), c.LineSize);
    }
}

TEST(PrintTextEditor, StartsWithTheSixtyFourCharacterPrinterInAMonospacedFont)
{
    TPrintTextEditorFrame frame;
    EXPECT_EQ(frame.size(), QSize(659, 200));
    EXPECT_EQ(frame.minimumHeight(), 120);
    EXPECT_EQ(frame.PrinterType->currentIndex(), DefaultPrinterType);
    EXPECT_EQ(frame.PrinterType->currentText(), QString::fromUtf8(PrinterTypes[DefaultPrinterType].Item));
    EXPECT_EQ(frame.LineSize(), 64);
    EXPECT_EQ(frame.BoldSize(), 2);
    EXPECT_TRUE(frame.Bold->isEnabled());
    EXPECT_TRUE(frame.LeftJustify->isChecked());
    EXPECT_EQ(frame.FormattedText(), QString());
    // The ruler's columns hold where every character advances alike, whatever
    // the fixed-pitch flag says.
    for (const QFont& font : { frame.Ruler->document()->defaultFont(), frame.RTF->document()->defaultFont(),
             frame.RTF->document()->begin().charFormat().font() }) {
        const QFontMetricsF metrics(font);
        // A narrow, a wide and a Polish letter are measured against the digit zero. A proportional
        // font would already differ on "i" and "W".
        for (const QChar c : u"iWŁ"_s)
            EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'0'))
                << QFontInfo(font).family().toStdString() << ": " << QString(c).toStdString();
    }
    // One ruler mark stands for one printed column.
    EXPECT_EQ(frame.Ruler->toPlainText().size(), 64);
    // Each fifth column carries the heavier mark.
    EXPECT_TRUE(frame.Ruler->toPlainText().startsWith(u"····•····•"_s));
    EXPECT_EQ(frame.DetectButton->text(), u"Wykryj"_s);
    EXPECT_EQ(frame.Center->toolTip(), u"Wyśrodkuj"_s);
}

TEST(PrintTextEditor, ButtonsShowTheStoresPicturesOrTheirTextsWithoutIt)
{
    const auto buttons = [](const TPrintTextEditorFrame& frame) {
        return std::vector<QAbstractButton*> { frame.DetectButton, frame.OpenRTF, frame.SaveRTF, frame.Bold,
            frame.LeftJustify, frame.Center, frame.RightJustify };
    };
    {
        // This frame lives and dies in its own block before a store exists, which is what makes
        // its buttons fall back to texts.
        TPrintTextEditorFrame frame;
        for (QAbstractButton* button : buttons(frame)) {
            EXPECT_TRUE(button->icon().isNull()) << button->objectName().toStdString();
            EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
        }
    }
    // The store is not passed to the frame; it only has to exist when the frame is built, so this
    // line must stay above the next one.
    TImageStore store;
    TPrintTextEditorFrame frame;
    for (QAbstractButton* button : buttons(frame))
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
}

TEST(PrintTextEditor, ChoosingThePrinterTypeSetsTheLineSizeAndTheBoldButton)
{
    // All rows act on this one frame in order, so a row also checks what the one before it left
    // behind. Indexes 11 and -1 lie outside the list of 11 items and keep printer 1.
    TPrintTextEditorFrame frame;
    const struct
    {
        // A typed text is first compared with the items regardless of case: "40 ZNAKÓW (rq 509)"
        // finds item 3 and its 40 characters, where joining its digits would give 40509 and so 85.
        // An empty text chooses no item but keeps the previous width of 30, although
        // LineSizeOfText gives 40 for it.
        std::function<void()> Choose;
        int Index;
        int LineSize;
        int BoldSize;
        bool BoldEnabled;
    } cases[] = {
        { [&] { frame.SelectPrinterType(2); }, 2, 33, 1, false },
        // Bold lines of this printer are not larger, yet they may be bold.
        { [&] { frame.SelectPrinterType(1); }, 1, 22, 1, true },
        { [&] { frame.SelectPrinterType(11); }, 1, 22, 1, true },
        { [&] { frame.SelectPrinterType(-1); }, 1, 22, 1, true },
        { [&] { frame.SetPrinterTypeText(u"40 ZNAKÓW (rq 509)"_s); }, 3, 40, 2, true },
        { [&] { frame.SetPrinterTypeText(u"Moja drukarka 30"_s); }, -1, 30, 2, true },
        { [&] { frame.SetPrinterTypeText(QString()); }, -1, 30, 2, true },
        { [&] { frame.SelectPrinterType(Item42); }, Item42, 42, 2, true },
    };
    for (const auto& c : cases) {
        c.Choose();
        SCOPED_TRACE(frame.PrinterType->currentText().toStdString());
        EXPECT_EQ(frame.PrinterType->currentIndex(), c.Index);
        EXPECT_EQ(frame.LineSize(), c.LineSize);
        EXPECT_EQ(frame.BoldSize(), c.BoldSize);
        EXPECT_EQ(frame.Bold->isEnabled(), c.BoldEnabled);
        EXPECT_EQ(frame.Ruler->toPlainText().size(), c.LineSize);
    }
    EXPECT_EQ(frame.PrinterType->currentIndex(), Item42);
}

TEST(PrintTextEditor, TypingIntoThePrinterTypeChoosesNoItem)
{
    TPrintTextEditorFrame frame;
    frame.show();
    // With the old text selected, the first key replaces the item's name instead of adding to it.
    frame.PrinterType->lineEdit()->selectAll();
    QTest::keyClicks(frame.PrinterType->lineEdit(), u"Inna 24"_s);
    EXPECT_EQ(frame.PrinterType->currentIndex(), -1);
    EXPECT_EQ(frame.PrinterType->currentText(), u"Inna 24"_s);
    EXPECT_EQ(frame.LineSize(), 24);
}

// Display lines are counted in characters: a printed line of the mechanism,
// or half of it for a bold paragraph when bold lines print twice as large.
TEST(PrintTextEditor, WrapsByCharacterCountAtThePrintersLineWidth)
{
    // Five words of ten letters and four blanks, 54 characters. The words start at 0, 11, 22, 33
    // and 44, which is where the cuts in the table come from.
    const QString words = u"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee"_s;
    const QString longWord = u"ab "_s + QString(50, u'x');
    const struct
    {
        int Item;
        QString Paragraph;
        bool Bold;
        // Example for 42 characters: the fourth word would end in column 43, so it moves down and
        // the first line keeps its 33 characters with the final blank. In bold only 21 fit; the
        // first two words fill them exactly, the blank after them is dropped, and the next line
        // starts at 22.
        QStringList Lines;
    } cases[] = {
        { Item64, QString(70, u'x'), false, { QString(64, u'x'), QString(6, u'x') } },
        { Item64, QString(70, u'x'), true, { QString(32, u'x'), QString(32, u'x'), QString(6, u'x') } },
        { Item64, words, false, { words } },
        { Item64, words, true, { words.left(32), words.mid(33) } },
        // A blank that ends a full line stays in it; one past the line's end
        // hangs and is not printed.
        { Item44, words + u" f"_s, false, { words.left(44), words.mid(44) + u" f"_s } },
        { Item44, words, true, { words.left(22), words.mid(22, 22), words.mid(44) } },
        { Item42, words, false, { words.left(33), words.mid(33) } },
        { Item42, words, true, { words.left(21), words.mid(22, 21), words.mid(44) } },
        // A word longer than the line starts on a line of its own and breaks
        // inside.
        { Item44, longWord, false, { u"ab "_s, QString(44, u'x'), QString(6, u'x') } },
        { Item42, longWord, true, { u"ab "_s, QString(21, u'x'), QString(21, u'x'), QString(8, u'x') } },
        // Polish letters are one character each.
        { Item42, QString(43, u'ż'), false, { QString(42, u'ż'), u"ż"_s } },
        { 2, QString(40, u'x'), true, { QString(33, u'x'), QString(7, u'x') } },
    };
    TPrintTextEditorFrame frame;
    frame.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(u"%1 %2 bold %3"_s).arg(c.Item).arg(c.Paragraph).arg(c.Bold).toStdString());
        frame.SelectPrinterType(c.Item);
        // The printer is chosen before the text is set, so the expected lines belong to the width
        // of this row and not to that of the previous one.
        frame.SetFormattedText(EncodePrintLines({ { c.Paragraph, c.Bold, paLeft } }));
        EXPECT_EQ(LineTexts(frame), c.Lines);
    }
}

TEST(PrintTextEditor, TheWidthOfTheWindowDoesNotMoveALineBreak)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SelectPrinterType(Item42);
    // At 42 characters the bold paragraph breaks into 21, 21 and 8, the plain one into 42 and 8.
    // Both kinds of break have to survive the resizing.
    frame.SetFormattedText(u"\x1b+"_s + QString(50, u'x') + u"\n"_s + QString(50, u'y'));
    const QString before = frame.FormattedText();
    // Narrower than the initial 659, much wider, then back to it.
    for (const int width : { 300, 1400, 659 }) {
        SCOPED_TRACE(width);
        frame.resize(width, 300);
        // Runs the timer's handler by hand, so the check does not wait for the timer.
        frame.RefresherTimer();
        EXPECT_EQ(frame.FormattedText(), before);
    }
}

// Random paragraphs of words, blanks, punctuation and Polish letters at
// every line width: no printed line is longer than the printer's line, and
// the lines together hold every character that is not a blank.
TEST(PrintTextEditor, NoPrintedLineIsLongerThanThePrintersLine)
{
    // Repeated letters and blanks make them more frequent, giving words of varied length with runs
    // of blanks between them. The no-break space at the end is not a blank for the final
    // comparison, so it has to come through.
    const QString alphabet = u"aaaaabcdeżółć     -.,/()!?:;\u00a0"_s;
    // A fixed seed repeats the same 300 paragraphs in each run, so a failure can be reproduced.
    QRandomGenerator random(20241);
    TPrintTextEditorFrame frame;
    for (int round = 0; round < 300; ++round) {
        const int item = random.bounded(int(PrinterTypes.size()));
        frame.SelectPrinterType(item);
        QString paragraph;
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            paragraph += alphabet.at(random.bounded(alphabet.size()));
        const bool bold = random.bounded(2) == 1;
        frame.SetFormattedText(EncodePrintLines({ { paragraph, bold, paCenter } }));
        // The same rule the editor has to follow: 42 characters with bold size 2 hold 21, while
        // the 33 character printer with bold size 1 holds 33 in bold too.
        const int capacity
            = bold ? PrinterTypes[item].LineSize / PrinterTypes[item].BoldSize : PrinterTypes[item].LineSize;
        QString joined;
        for (const TPrintLine& line : ParsePrintLines(frame.FormattedText())) {
            EXPECT_LE(line.Text.size(), capacity) << paragraph.toStdString();
            EXPECT_EQ(line.Bold, bold);
            EXPECT_EQ(line.Align, paCenter);
            joined += line.Text;
        }
        // Comparing the joined lines as one string also catches letters that were repeated or put
        // in another order, not only lost ones. Blanks are left out because one hanging past a
        // line's end is not printed.
        EXPECT_EQ(joined.remove(u' '), QString(paragraph).remove(u' ')) << paragraph.toStdString();
    }
}

TEST(PrintTextEditor, MarkupGoesInAndComesOutLineByLine)
{
    // Bold is written before alignment whatever the order on input. A line holding only ESC + is
    // an empty bold paragraph and keeps its mark, while a line break at the very end adds no
    // paragraph.
    const struct
    {
        QString In;
        QString Out;
    } cases[] = {
        { u""_s, u""_s },
        { u"\x1b+\x1b|Nagłówek\nNIP 123-45-67-890\n\x1b>kasa 1"_s,
            u"\x1b+\x1b|Nagłówek\nNIP 123-45-67-890\n\x1b>kasa 1"_s },
        { u"A\n\nB"_s, u"A\n\nB"_s },
        { u"A\n\x1b+\nB"_s, u"A\n\x1b+\nB"_s },
        { u"\x1b|\x1b+X"_s, u"\x1b+\x1b|X"_s },
        // Malformed markup reads as the parser reads it.
        { u"\x1b"_s, u""_s },
        { u"\x1bxY"_s, u"xY"_s },
        { u"A\r\nB"_s, u"A\n\nB"_s },
        { u"A\n"_s, u"A"_s },
        // Control characters are never printed as text: a tab becomes a
        // blank, the rest is dropped.
        { u"a\tb\x1b+c\x07"_s, u"a b+c"_s },
        { u"\x1b\x1b+X"_s, u"+X"_s },
    };
    // One frame serves all rows, so each text must replace the previous one together with its
    // formats; bold left over from an earlier row would show in the next.
    TPrintTextEditorFrame frame;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.toStdString());
        frame.SetFormattedText(c.In);
        EXPECT_EQ(frame.FormattedText(), c.Out);
    }
}

TEST(PrintTextEditor, AlignmentButtonsAlignTheSelectedParagraphs)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SetFormattedText(u"Pierwszy\nDrugi\nTrzeci"_s);
    PutCaretInParagraph(frame, 1);
    // Nothing is selected here, so the button acts on the paragraph that holds the caret.
    frame.Center->click();
    EXPECT_EQ(frame.FormattedText(), u"Pierwszy\n\x1b|Drugi\nTrzeci"_s);
    EXPECT_TRUE(frame.Center->isChecked());
    // The new alignment replaces the old one: the line gets ESC > and loses ESC |.
    frame.RightJustify->click();
    EXPECT_EQ(frame.FormattedText(), u"Pierwszy\n\x1b>Drugi\nTrzeci"_s);

    // A selection over two paragraphs aligns both.
    QTextCursor cursor(frame.RTF->document());
    // The selection runs from inside the first paragraph to one character into the second.
    // Touching a paragraph is enough for it to be aligned as a whole.
    cursor.setPosition(2);
    cursor.setPosition(frame.RTF->document()->findBlockByNumber(1).position() + 1, QTextCursor::KeepAnchor);
    frame.RTF->setTextCursor(cursor);
    frame.Center->click();
    EXPECT_EQ(frame.FormattedText(), u"\x1b|Pierwszy\n\x1b|Drugi\nTrzeci"_s);
    frame.LeftJustify->click();
    // Left is the default and is written without a mark, so the markup is plain again.
    EXPECT_EQ(frame.FormattedText(), u"Pierwszy\nDrugi\nTrzeci"_s);

    // The buttons follow the caret.
    frame.SetFormattedText(u"A\n\x1b>B"_s);
    PutCaretInParagraph(frame, 1);
    EXPECT_TRUE(frame.RightJustify->isChecked());
    PutCaretInParagraph(frame, 0);
    EXPECT_TRUE(frame.LeftJustify->isChecked());
}

TEST(PrintTextEditor, BoldAppliesToTheWholeParagraphAndHalvesItsLine)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SelectPrinterType(Item44);
    frame.SetFormattedText(u"Tytuł\n"_s + QString(30, u'x'));
    PutCaretInParagraph(frame, 1);
    // Steps inside the paragraph, to show that bold takes all of it and not just the text after
    // the caret.
    frame.RTF->moveCursor(QTextCursor::Right);
    EXPECT_FALSE(frame.Bold->isChecked());
    frame.Bold->click();
    // The 30 letters fitted into 44 columns, but bold leaves 22, so they become 22 and 8, and both
    // display lines carry the bold mark.
    EXPECT_EQ(frame.FormattedText(), u"Tytuł\n\x1b+"_s + QString(22, u'x') + u"\n\x1b+"_s + QString(8, u'x'));
    EXPECT_TRUE(frame.Bold->isChecked());
    // Typing goes on in bold.
    frame.RTF->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame.RTF, u"yz"_s);
    EXPECT_TRUE(frame.FormattedText().endsWith(u"\x1b+"_s + QString(8, u'x') + u"yz"_s));

    // Ctrl+B toggles the button and the paragraph.
    QTest::keyClick(frame.RTF, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(frame.Bold->isChecked());
    // Back to 44 columns, the 32 characters are one line again.
    EXPECT_EQ(frame.FormattedText(), u"Tytuł\n"_s + QString(30, u'x') + u"yz"_s);

    // Not where the printer cannot print bold.
    frame.SelectPrinterType(2);
    QTest::keyClick(frame.RTF, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(frame.Bold->isChecked());
    // The 32 characters also fit the 33 columns of this printer, so the unchanged text shows that
    // the shortcut did nothing.
    EXPECT_EQ(frame.FormattedText(), u"Tytuł\n"_s + QString(30, u'x') + u"yz"_s);
}

TEST(PrintTextEditor, EnterStartsANewParagraphInTheSameFormat)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SetFormattedText(u"\x1b+\x1b|AB"_s);
    frame.RTF->moveCursor(QTextCursor::End);
    QTest::keyClick(frame.RTF, Qt::Key_Return);
    QTest::keyClicks(frame.RTF, u"C"_s);
    // In a plain QTextEdit Shift+Enter puts a line separator inside the same paragraph. Here it
    // has to start a new paragraph just as Enter does, with bold and centring carried over.
    QTest::keyClick(frame.RTF, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(frame.RTF, u"D"_s);
    EXPECT_EQ(frame.FormattedText(), u"\x1b+\x1b|AB\n\x1b+\x1b|C\n\x1b+\x1b|D"_s);
}

TEST(PrintTextEditor, PastedTextTakesTheLineFormatAndNothingFromTheClipboard)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SetFormattedText(u"Start\n\x1b+\x1b|AB"_s);
    PutCaretInParagraph(frame, 1);
    frame.RTF->moveCursor(QTextCursor::Right);

    // The clipboard offers HTML and plain text that differ, so the result shows which was used: a
    // QTextEdit left to itself would prefer the HTML with its italics, size and colour.
    auto* mime = new QMimeData;
    mime->setHtml(u"<i style='font-size:40pt;color:red'>xy</i><br><b>z</b>"_s);
    mime->setText(u"xy\r\nz\tw"_s);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    frame.RTF->paste();

    // The text goes in between A and B: "Axy" ends the first line and B follows "z w" on the
    // second. The new paragraph is bold and centred like the one it came from. A carriage return
    // with a line feed is one break here, unlike in SetFormattedText, where it gives an extra
    // empty line.
    EXPECT_EQ(frame.FormattedText(), u"Start\n\x1b+\x1b|Axy\n\x1b+\x1b|z wB"_s);
    // The format of the paragraph pasted into serves as the model for every fragment from there
    // on.
    const QTextCharFormat expected = frame.RTF->document()->findBlockByNumber(1).charFormat();
    for (QTextBlock block = frame.RTF->document()->findBlockByNumber(1); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().fontItalic());
            EXPECT_EQ(it.fragment().charFormat().fontPointSize(), expected.fontPointSize());
            EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        }
    // The caret stands after the pasted "z w" and before the B, ready for further typing.
    EXPECT_EQ(frame.RTF->textCursor().position(), frame.RTF->document()->findBlockByNumber(2).position() + 3);

    // A line break at the end of the clipboard text starts a paragraph.
    QApplication::clipboard()->setText(u"Koniec\n"_s);
    frame.RTF->moveCursor(QTextCursor::Start);
    frame.RTF->paste();
    EXPECT_EQ(frame.FormattedText(), u"Koniec\nStart\n\x1b+\x1b|Axy\n\x1b+\x1b|z wB"_s);

    // Nothing but text is taken.
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(image);
    frame.RTF->paste();
    EXPECT_EQ(frame.FormattedText(), u"Koniec\nStart\n\x1b+\x1b|Axy\n\x1b+\x1b|z wB"_s);
}

TEST(PrintTextEditor, SavesToAnIniSectionAndLoadsItBack)
{
    TIniFile ini;
    // A key from an earlier save; it must be gone afterwards, since saving replaces the section
    // instead of adding to it.
    ini.WriteString(u"Edytor"_s, u"Stary"_s, u"1"_s);
    // The blanks around the heading and the empty second line are there because they are easily
    // lost in an INI file. In bold 12 characters fit, so the heading with its 11 stays on one
    // line.
    const QString markup = u"\x1b+\x1b|  Nagłówek \n\n\x1b>prawy\n"_s + QString(30, u'x');
    {
        TPrintTextEditorFrame frame;
        frame.SetPrinterTypeText(u"Własna 24"_s);
        frame.SetFormattedText(markup);
        frame.SaveToIni(ini, u"Edytor"_s);
    }
    EXPECT_FALSE(ini.ValueExists(u"Edytor"_s, u"Stary"_s));
    EXPECT_EQ(ini.ReadInteger(u"Edytor"_s, u"PrinterType"_s, 0), -1);
    EXPECT_EQ(ini.ReadString(u"Edytor"_s, u"PrinterTypeText"_s, QString()), u"Własna 24"_s);
    EXPECT_EQ(ini.ReadInteger(u"Edytor"_s, u"Ruler_Lines"_s, 0), 1);
    EXPECT_EQ(ini.ReadString(u"Edytor"_s, u"Ruler_Line_0"_s, QString()), u"····•····•····•····•····"_s);
    // Display lines are stored: heading, empty line, "prawy", and the 30 letters split into 24 and
    // 6.
    EXPECT_EQ(ini.ReadInteger(u"Edytor"_s, u"RTF_Lines"_s, 0), 5);
    // Blanks at the ends of a value are written as codes, so they survive being read back.
    EXPECT_EQ(ini.ReadString(u"Edytor"_s, u"RTF_Line_0"_s, QString()), u"<#$20><#$20>Nagłówek<#$20>"_s);
    EXPECT_TRUE(ini.ReadBool(u"Edytor"_s, u"RTF_Bold_0"_s, false));
    // Only what differs from the default is written: no bold key for a plain line and no alignment
    // key for a left one. Centred is stored as 1 and right as 2.
    EXPECT_FALSE(ini.ValueExists(u"Edytor"_s, u"RTF_Bold_1"_s));
    EXPECT_EQ(ini.ReadInteger(u"Edytor"_s, u"RTF_Align_0"_s, 0), 1);
    EXPECT_FALSE(ini.ValueExists(u"Edytor"_s, u"RTF_Align_1"_s));
    EXPECT_EQ(ini.ReadInteger(u"Edytor"_s, u"RTF_Align_2"_s, 0), 2);
    EXPECT_EQ(ini.ReadString(u"Edytor"_s, u"RTF_Line_3"_s, QString()), QString(24, u'x'));

    TPrintTextEditorFrame loaded;
    loaded.LoadFromIni(ini, u"Edytor"_s);
    // The index -1 stands for a typed name, so the text has to be stored too; the width of 24 is
    // then read from it again.
    EXPECT_EQ(loaded.PrinterType->currentIndex(), -1);
    EXPECT_EQ(loaded.PrinterType->currentText(), u"Własna 24"_s);
    EXPECT_EQ(loaded.LineSize(), 24);
    EXPECT_EQ(loaded.FormattedText(),
        u"\x1b+\x1b|  Nagłówek \n\n\x1b>prawy\n"_s + QString(24, u'x') + u"\n"_s + QString(6, u'x'));

    // A chosen item is stored by its index alone.
    TIniFile chosen;
    loaded.SelectPrinterType(Item44);
    loaded.SaveToIni(chosen, u"E"_s);
    EXPECT_FALSE(chosen.ValueExists(u"E"_s, u"PrinterTypeText"_s));
    TPrintTextEditorFrame again;
    again.LoadFromIni(chosen, u"E"_s);
    EXPECT_EQ(again.PrinterType->currentIndex(), Item44);
}

TEST(PrintTextEditor, ADamagedLineCountReadsOnlyWhatTheSectionHolds)
{
    // The section holds an index outside the list, a huge line count and an unknown alignment.
    // They fall back to the default printer, the number of keys present and left alignment.
    TIniFile ini;
    ini.WriteInteger(u"E"_s, u"PrinterType"_s, 99);
    ini.WriteInteger(u"E"_s, u"RTF_Lines"_s, 2000000000);
    ini.WriteString(u"E"_s, u"RTF_Line_0"_s, u"A"_s);
    ini.WriteString(u"E"_s, u"RTF_Align_0"_s, u"7"_s);
    TPrintTextEditorFrame frame;
    frame.LoadFromIni(ini, u"E"_s);
    EXPECT_EQ(frame.PrinterType->currentIndex(), DefaultPrinterType);
    // Four keys, so at most four lines.
    EXPECT_EQ(frame.FormattedText(), u"A\n\n\n"_s);
}

// The detect button asks the detector the view gave it and only takes what
// that says.
TEST(PrintTextEditor, DetectionTakesTheDetectorsLineWidth)
{
    const struct
    {
        // Three kinds of answer: a width, 0 for a printer that was asked but not recognised, and
        // no value when nothing was asked. Only 0 leads to a message.
        std::optional<int> LineSize;
        int ExpectedItem;
        bool Message;
    } cases[] = {
        { 44, Item44, false }, { 64, Item64, false }, { 42, Item42, false },
        { 0, 0, true }, // asked, not recognised: the user chooses
        { std::nullopt, 0, false }, // nothing asked: nothing happens
        { 57, 0, false }, // a width no item has
    };
    for (const auto& c : cases) {
        TPrintTextEditorFrame frame;
        // Item 0 prints 18 characters, a width that no row detects, so finding 0 afterwards means
        // the choice was not touched.
        frame.SelectPrinterType(0);
        QWidget* asked = nullptr;
        // The detector receives the button that was pressed; it is remembered to prove that the
        // detector was called.
        frame.SetPrinterTypeDetector([&](QWidget* button) {
            asked = button;
            return c.LineSize;
        });
        TModalAnswerer answerer;
        QString message;
        // A reply is queued only where a message is expected; in the other rows a dialog would
        // show up in Titles.
        if (c.Message)
            answerer.Then([&](QDialog& dialog) {
                // The text has to be copied while the message box is open, as the dialog is only
                // at hand inside the reply.
                message = static_cast<TMessageBoxForm&>(dialog).MessageLabel->text();
                return int(UI::Modal::mrOk);
            });
        frame.DetectButtonClick();
        EXPECT_TRUE(answerer.Titles.isEmpty() || c.Message);
        EXPECT_EQ(asked, frame.DetectButton);
        EXPECT_EQ(frame.PrinterType->currentIndex(), c.ExpectedItem) << c.LineSize.value_or(-1);
        EXPECT_EQ(message.isEmpty(), !c.Message) << c.LineSize.value_or(-1);
        if (c.Message)
            EXPECT_EQ(message, u"Nie rozpoznano mechanizmu drukującego — wybierz typ ręcznie."_s);
    }
}

TEST(PrintTextEditor, DetectionWithoutADetectorDoesNothing)
{
    TPrintTextEditorFrame frame;
    frame.show();
    frame.SelectPrinterType(0);
    TModalAnswerer noDialog;
    // With no detector set the press ends like an answer without a value: no message and no
    // change.
    frame.DetectButton->click();
    EXPECT_EQ(frame.PrinterType->currentIndex(), 0);
    EXPECT_TRUE(noDialog.Titles.isEmpty());
    // The detect button follows the switch for actions whether or not a detector is set.
    frame.SetActionsEnabled(false);
    EXPECT_FALSE(frame.DetectButton->isEnabled());
    frame.SetActionsEnabled(true);
    EXPECT_TRUE(frame.DetectButton->isEnabled());
}

TEST(PrintTextEditor, TheWheelScrollsTheTextWhenItIsUnderTheMouseOrFocused)
{
    TPrintTextEditorFrame frame;
    // Before the frame is shown the wheel is not taken, which the return value tells the caller.
    EXPECT_FALSE(frame.WheelScroll(-120, QPoint()));
    frame.show();
    QStringList many;
    // Sixty lines do not fit into the height of the frame; the assertion below makes sure there is
    // something to scroll.
    for (int i = 0; i < 60; ++i)
        many << QString::number(i);
    frame.SetFormattedText(many.join(u'\n'));
    QScrollBar* bar = frame.RTF->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // WheelScroll is given positions in screen coordinates, hence the mapping.
    const QPoint overText = frame.RTF->mapToGlobal(frame.RTF->rect().center());
    const QPoint overRuler = frame.Ruler->mapToGlobal(frame.Ruler->rect().center());

    // One notch towards the user is -120 and moves the text down; the same amount back must return
    // exactly to the top.
    EXPECT_TRUE(frame.WheelScroll(-120, overText));
    const int down = bar->value();
    EXPECT_GT(down, 0);
    EXPECT_TRUE(frame.WheelScroll(120, overText));
    EXPECT_EQ(bar->value(), 0);
    // A fraction of a notch still moves a line.
    EXPECT_TRUE(frame.WheelScroll(-10, overText));
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), down);

    // Over the ruler the wheel is refused while the text has no focus; once it has, the place of
    // the mouse no longer matters.
    EXPECT_FALSE(frame.WheelScroll(-120, overRuler));
    frame.RTF->setFocus();
    // Some platforms do not give the focus to a window that is not active, so this part runs only
    // where the focus was obtained.
    if (frame.RTF->hasFocus()) {
        EXPECT_TRUE(frame.WheelScroll(-120, overRuler));
    }
}

TEST(PrintTextEditor, SavesRichTextAndOpensRichAndPlainText)
{
    QTemporaryDir dir;
    const QString rtfFile = dir.filePath(u"naglowek.rtf"_s);
    // Builds a reply that picks the given file and accepts. The name is captured by value because
    // the reply runs later, from inside the dialog.
    const auto choose = [](const QString& file) {
        return [file](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(file);
            return int(QDialog::Accepted);
        };
    };
    // Braces and the backslash are control characters in RTF and have to be escaped, while Ż and €
    // lie outside ASCII. All of them must come back unchanged.
    const QString markup = u"\x1b+\x1b|Sklep \"Żuraw\" {1}\n\\ulica\n\x1b>€ 5"_s;
    {
        TPrintTextEditorFrame frame;
        frame.SelectPrinterType(Item42);
        frame.SetFormattedText(markup);
        TModalAnswerer answerer;
        answerer.Then(choose(rtfFile));
        frame.SaveRTF->click();
    }
    QFile saved(rtfFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    // The byte AF is Ż in Windows-1250, so letters outside ASCII are written as hexadecimal
    // escapes of that code page.
    EXPECT_TRUE(rtf.contains("\\'af")) << rtf.constData();

    TPrintTextEditorFrame opened;
    {
        TModalAnswerer answerer;
        answerer.Then(choose(rtfFile));
        opened.OpenRTF->click();
    }
    // Bold, centring and right alignment return from the file together with the text.
    EXPECT_EQ(opened.FormattedText(), markup);

    const QString textFile = dir.filePath(u"plain.txt"_s);
    QFile plain(textFile);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The bytes B3 and F3 are ł and ó in Windows-1250. The literal is split because the "d" that
    // follows is a hexadecimal digit and would be read as part of the escape.
    plain.write("Pierwsza \xb3\xf3"
                "dka\r\n\x1b+druga\r\n");
    // Closing writes out the buffered bytes before the editor opens the file.
    plain.close();
    {
        TModalAnswerer answerer;
        answerer.Then(choose(textFile));
        opened.OpenRTFClick();
    }
    // A plain file is not read as markup: the ESC is dropped and the plus stays as text. Each pair
    // of carriage return and line feed is one break, and the last one adds no empty paragraph.
    EXPECT_EQ(opened.FormattedText(), u"Pierwsza łódka\n+druga"_s);
}

TEST(PrintTextEditor, AFileTooLargeIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(u"duzy.txt"_s);
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit, reached by resizing, so no content has to be written.
    ASSERT_TRUE(file.resize(MaxFileSize + 1));
    file.close();
    TPrintTextEditorFrame frame;
    frame.SetFormattedText(u"zostaje"_s);
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(big);
        return int(QDialog::Accepted);
    });
    // The handler is called directly because Qt does not support exceptions passing through its
    // signal and event delivery, which a button press would involve.
    EXPECT_THROW(frame.OpenRTFClick(), EFOpenError);
    // The refusal has to come before the old text is cleared.
    EXPECT_EQ(frame.FormattedText(), u"zostaje"_s);
}

TEST(PrintTextEditor, RendersToAPicture)
{
    TPrintTextEditorFrame frame;
    frame.SelectPrinterType(Item42);
    // One centred bold line, one plain and one aligned right, so the picture covers the formats
    // together.
    frame.SetFormattedText(u"\x1b+\x1b|SKLEP POD LIPĄ\nul. Długa 1\n\x1b>NIP 123-456-78-90"_s);
    frame.show();
    // The handler is run by hand after showing, so the picture does not depend on when the timer
    // fires.
    frame.RefresherTimer();
    AppTest::CheckScreenshot(
        frame, u"PrintTextEditor"_s, { frame.PrinterTypeLabel, frame.PrinterType, frame.Ruler, frame.RTF });
}
