/*
 * Drives a TPaperEditor with synthetic key and mouse events and compares its lines, caret, beeps,
 * signals and painted pixels with expected values. Small builders make the printout lines and key
 * strokes; the fixture sends them to one editor and gathers what comes back through the beep hook
 * and two signals. The key and paste tables reuse that editor, so they load paper and lines again
 * and zero the beep count for each case. Geometry tests count in paper dots, multiplied by the
 * zoom and shifted by a margin of 8 pixels. The focus test builds its own window, because focus
 * needs a shown one.
 */
#include "UI.PaperEditor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

namespace {

// Attributes other than Large and Center keep the defaults of TPrintoutLine; tests that need them
// set Attrs on the result.
TPrintoutLine Line(TPrintoutLineKind kind, const QString& text = QString(), bool large = false, bool center = false)
{
    TPrintoutLine line;
    line.Kind = kind;
    line.Text = text;
    line.Attrs.Large = large;
    line.Attrs.Center = center;
    return line;
}

TPrintoutLine Text(const QString& text)
{
    return Line(plkText, text);
}

// Named keys carry a code and no text, while typed characters carry text and code 0, so a case
// reaches the editor either as a command or as input.
struct TKey
{
    int Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QString Text = QString();
};

// A tab sent this way is just a character, unlike the real Key_Tab that the focus test sends.
TKey Typed(const QString& text)
{
    return { 0, Qt::NoModifier, text };
}

const TKey Home { Qt::Key_Home };
const TKey End { Qt::Key_End };
const TKey Left { Qt::Key_Left };
const TKey Right { Qt::Key_Right };
const TKey Up { Qt::Key_Up };
const TKey Down { Qt::Key_Down };
const TKey CtrlUp { Qt::Key_Up, Qt::ControlModifier };
const TKey CtrlDown { Qt::Key_Down, Qt::ControlModifier };
const TKey Backspace { Qt::Key_Backspace };
const TKey Delete { Qt::Key_Delete };
const TKey Enter { Qt::Key_Return };
const TKey CtrlV { Qt::Key_V, Qt::ControlModifier };

// GoogleTest builds a new fixture, and with it a new editor, for each test. Only the beep hook and
// the clipboard outlive it, so SetUp and TearDown take care of those.
class PaperEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static and its lambda captures this. The old hook is kept here and put back
        // in TearDown; otherwise a later beep would count into a destroyed fixture.
        FPreviousBeep = TPaperEditor::SetBeepHook([this] { ++FBeeps; });
        QObject::connect(&FEditor, &TPaperEditor::Changed, [this] { ++FChanges; });
        QObject::connect(&FEditor, &TPaperEditor::ContentFiltered,
            [this](const TFilterOutcome& outcome) { FOutcomes.push_back(outcome); });
        QGuiApplication::clipboard()->clear();
    }

    void TearDown() override { TPaperEditor::SetBeepHook(FPreviousBeep); }

    void Press(const TKey& key)
    {
        // sendEvent delivers at once and does not ask for focus, so the result can be checked
        // right after the call and the editor need not be shown.
        QKeyEvent event(QEvent::KeyPress, key.Key, key.Modifiers, key.Text);
        QApplication::sendEvent(&FEditor, &event);
    }

    void Press(const std::vector<TKey>& keys)
    {
        for (const auto& key : keys)
            Press(key);
    }

    void Click(int x, int y)
    {
        // The position is in widget pixels, so callers must include the margin and the zoom.
        QMouseEvent event(
            QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&FEditor, &event);
    }

    // Gives the stored texts, which can be longer than the paper is wide; GetPrintableLines gives
    // the cut ones.
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& line : FEditor.GetLines())
            texts.append(line.Text);
        return texts;
    }

    TPaperEditor FEditor;
    TPaperEditor::TBeepHook FPreviousBeep;
    int FBeeps = 0;
    int FChanges = 0;
    std::vector<TFilterOutcome> FOutcomes;
};

TEST_F(PaperEditorTest, Defaults)
{
    EXPECT_EQ(FEditor.LineCount(), 1);
    // A new editor starts with 44 columns, so tests whose numbers rest on 64 columns set that
    // paper themselves.
    EXPECT_EQ(FEditor.LineCharCount(), 44);
    EXPECT_FALSE(FEditor.WideHD());
    EXPECT_EQ(FEditor.Zoom(), 1);
    EXPECT_EQ(FEditor.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(FEditor.CurrentKind(), plkText);
    EXPECT_EQ(FEditor.CodeParams().DotsPerLine, 576);
}

TEST_F(PaperEditorTest, KeyTable)
{
    const QString thirty(30, QLatin1Char('x'));
    // A code's text shows as a caption in rows of 82 characters, so 100 fill one row and 18 places
    // of the next. End puts the caret at 100, Up takes it 82 back to 18, and a second Up goes on
    // to "top", where column 18 is cut to 3. Down from column 1 gives 83.
    const QString qr100(100, QLatin1Char('q'));
    struct TCase
    {
        const char* Name;
        QList<TPrintoutLine> Lines;
        std::vector<TKey> Keys;
        QStringList Texts;
        int CaretLine;
        int CaretCol;
        // A beep marks refused input. In the graphic case x is no digit and 4 comes after the
        // third digit, which makes two. Moves with nowhere to go and control characters stay
        // silent.
        int Beeps;
    } cases[] = {
        { "backspace deletes", { Text("ABC") }, { End, Backspace }, { "AB" }, 0, 2, 0 },
        { "backspace on the first line at 0", { Text("ABC") }, { Backspace }, { "ABC" }, 0, 0, 0 },
        { "backspace joins", { Text("ABC"), Text("DE") }, { Down, Backspace }, { "ABCDE" }, 0, 3, 0 },
        { "backspace deletes a line that does not fit", { Line(plkText, thirty, true), Line(plkText, "yyy", true) },
            { Down, Backspace }, { thirty }, 0, 0, 0 },
        { "backspace on the last of three", { Text("A"), Text("B"), Line(plkUnderline) }, { Down, Down, Backspace },
            { "A", "B" }, 1, 0, 0 },
        { "backspace never joins a code", { Text("A"), Line(plkQRCode, "xyz") }, { Down, Backspace }, { "A" }, 0, 0,
            0 },
        { "delete", { Text("ABC") }, { Right, Delete }, { "AC" }, 0, 1, 0 },
        { "delete at the end", { Text("ABC"), Text("D") }, { End, Delete }, { "ABC", "D" }, 0, 3, 0 },
        { "enter splits", { Text("ABCD") }, { Right, Right, Enter }, { "AB", "CD" }, 1, 0, 0 },
        { "enter below a code", { Line(plkQRCode, "xyz") }, { End, Enter }, { "xyz", "" }, 1, 0, 0 },
        { "left wraps", { Text("AB"), Text("C") }, { Down, Left }, { "AB", "C" }, 0, 2, 0 },
        { "right wraps", { Text("AB"), Text("C") }, { End, Right }, { "AB", "C" }, 1, 0, 0 },
        { "down keeps the wanted column", { Text("ABCDEF"), Text("A"), Text("ABCDEF") }, { End, Down, Down },
            { "ABCDEF", "A", "ABCDEF" }, 2, 6, 0 },
        { "up through caption rows", { Text("top"), Line(plkQRCode, qr100) }, { Down, End, Up }, { "top", qr100 }, 1,
            18, 0 },
        { "up leaves the caption", { Text("top"), Line(plkQRCode, qr100) }, { Down, End, Up, Up }, { "top", qr100 }, 0,
            3, 0 },
        { "down through caption rows", { Line(plkQRCode, qr100) }, { Right, Down }, { qr100 }, 0, 83, 0 },
        { "ctrl up on the first line", { Text("A"), Text("B") }, { CtrlUp }, { "A", "B" }, 0, 0, 0 },
        { "ctrl down moves the line", { Text("A"), Text("B") }, { CtrlDown }, { "B", "A" }, 1, 0, 0 },
        { "ctrl down on the last line", { Text("A"), Text("B") }, { Down, CtrlDown }, { "A", "B" }, 1, 0, 0 },
        { "typing into a full line", { Line(plkText, QString(32, 'x'), true) }, { End, Typed("y") },
            { QString(32, 'x') }, 0, 32, 1 },
        { "typing inserts at the caret", { Text("AC") }, { Right, Typed("B") }, { "ABC" }, 0, 2, 0 },
        { "typing onto an underline", { Line(plkUnderline) }, { Typed("a") }, { "", "a" }, 1, 1, 0 },
        { "typing onto an empty line", { Line(plkEmpty), Text("z") }, { Typed("a") }, { "", "a", "z" }, 1, 1, 0 },
        { "graphic takes three digits", { Line(plkGraphic) },
            { Typed("1"), Typed("2"), Typed("x"), Typed("3"), Typed("4") }, { "123" }, 0, 3, 2 },
        { "QR transliterates", { Line(plkQRCode) }, { Typed(QStringLiteral("ó")), Typed(QStringLiteral("Ł")) },
            { "oL" }, 0, 2, 0 },
        { "text keeps Polish letters", { Text("") }, { Typed(QStringLiteral("ż")) }, { QStringLiteral("ż") }, 0, 1, 0 },
        { "control characters are ignored", { Text("") }, { Typed("\t"), Typed("\x01") }, { "" }, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FEditor.SetPaper(64, false);
        FEditor.SetLines(c.Lines);
        FBeeps = 0;
        Press(c.Keys);
        EXPECT_EQ(Texts(), c.Texts);
        EXPECT_EQ(FEditor.CaretLine(), c.CaretLine);
        EXPECT_EQ(FEditor.CaretCol(), c.CaretCol);
        EXPECT_EQ(FBeeps, c.Beeps);
    }
    // FOutcomes is not cleared between the cases, so this one check covers them all, those that
    // beep or transliterate included.
    EXPECT_TRUE(FOutcomes.empty()) << "typing raises no filter event";
}

TEST_F(PaperEditorTest, EnterKeepsTheAttributesOfACentredLine)
{
    FEditor.SetLines({ Line(plkText, "ABCD", false, true) });
    Press({ Right, Right, Enter });
    const auto lines = FEditor.GetLines();
    // Stops the test if the split failed, before lines[1] is read out of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].Attrs.Center && lines[1].Attrs.Center);
}

// The text goes in at the caret, which stands at the front after loading: "zażółć" pasted before
// "[]" gives "zażółć[]" with the caret at 6. In these cases a beep comes only when nothing at all
// could be inserted.
TEST_F(PaperEditorTest, PasteTable)
{
    struct TCase
    {
        const char* Name;
        TPrintoutLine Line;
        QString Clipboard;
        QStringList Texts;
        int CaretCol;
        int Beeps;
        // Kept apart from the two flags below, because letters refused by a graphic are reported
        // with both of them false, while the line break dropped from "a\nb" is not reported.
        bool Reported;
        bool Transliterated;
        // The room left decides this: 60 of 64 columns are used, so 4 remain and "abcdef" goes in
        // as "abcd".
        bool Truncated;
    } cases[] = {
        { "QR loses line breaks and accents", Line(plkQRCode), QStringLiteral("ab\r\ncd\n\tóź"), { "abcdoz" }, 6, 0,
            true, true, false },
        { "QR keeps 1852 of 2000", Line(plkQRCode), QString(2000, 'p'), { QString(1852, 'p') }, 1852, 0, true, false,
            true },
        { "text line keeps Polish", Text("[]"), QStringLiteral("zażółć"), { QStringLiteral("zażółć[]") }, 6, 0, false,
            false, false },
        { "text line cut to its room", Text(QString(60, 'x')), QStringLiteral("abcdef"), { "abcd" + QString(60, 'x') },
            4, 0, true, false, true },
        { "full line beeps", Text(QString(64, 'x')), QStringLiteral("a"), { QString(64, 'x') }, 0, 1, true, false,
            true },
        { "underline gets a line below", Line(plkUnderline), QStringLiteral("a\nb"), { "", "ab" }, 2, 0, false, false,
            false },
        { "letters into a graphic", Line(plkGraphic), QStringLiteral("ab"), { "" }, 0, 1, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FEditor.SetPaper(64, false);
        FEditor.SetLines({ c.Line });
        FBeeps = 0;
        FOutcomes.clear();
        QGuiApplication::clipboard()->setText(c.Clipboard);
        Press(CtrlV);
        EXPECT_EQ(Texts(), c.Texts);
        EXPECT_EQ(FEditor.CaretCol(), c.CaretCol);
        EXPECT_EQ(FBeeps, c.Beeps);
        // One event at most for one paste. The ASSERT also keeps the checks below from reading
        // FOutcomes[0] when it is empty.
        ASSERT_EQ(FOutcomes.size(), c.Reported ? 1u : 0u);
        if (c.Reported) {
            EXPECT_EQ(FOutcomes[0].Transliterated, c.Transliterated);
            EXPECT_EQ(FOutcomes[0].Truncated, c.Truncated);
        }
    }
    // An empty clipboard does nothing.
    QGuiApplication::clipboard()->clear();
    FEditor.SetLines({ Text("a") });
    FBeeps = 0;
    Press(CtrlV);
    EXPECT_EQ(Texts(), QStringList { "a" });
    EXPECT_EQ(FBeeps, 0);
}

TEST_F(PaperEditorTest, CopyTakesTheStoredText)
{
    FEditor.SetPaper(64, false);
    // 70 characters do not fit 64 columns, but SetLines stores them uncut. Ctrl+C needs no
    // selection and takes the whole current line.
    FEditor.SetLines({ Text(QString(70, 'c')) });
    Press(TKey { Qt::Key_C, Qt::ControlModifier });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(70, 'c'));
    EXPECT_EQ(Texts(), QStringList { QString(70, 'c') });
}

TEST_F(PaperEditorTest, LinesAreNeverZeroAndLoadingIsNoChange)
{
    FEditor.SetLines({});
    EXPECT_EQ(FEditor.LineCount(), 1);
    FEditor.SetLines({ Text("a"), Text("b") });
    // Loading must not raise Changed, so that the signal stands for edits alone.
    EXPECT_EQ(FChanges, 0);
    FEditor.DeleteCurrentLine();
    // One line is left by now. It cannot go, so it is replaced by a default TPrintoutLine.
    FEditor.DeleteCurrentLine();
    EXPECT_EQ(FEditor.LineCount(), 1);
    EXPECT_EQ(FEditor.GetLines()[0], TPrintoutLine());
    EXPECT_GT(FChanges, 0);
}

TEST_F(PaperEditorTest, LineOperations)
{
    FEditor.SetLines({ Line(plkText, "a", true) });
    // The new line goes below the current one, becomes current and takes over Large; the barcode
    // inserted next does not take it.
    FEditor.InsertLine(plkText);
    EXPECT_TRUE(FEditor.CurrentAttrs().Large);
    FEditor.InsertLine(plkBarcode);
    EXPECT_EQ(FEditor.CaretLine(), 2);
    EXPECT_FALSE(FEditor.CurrentAttrs().Large);
    // The kind is free to change while the line is empty. Once "x" is typed the change is refused,
    // and ChangeCurrentLineKind leaves the QR code as it was.
    EXPECT_TRUE(FEditor.CanChangeCurrentLineKind());
    FEditor.ChangeCurrentLineKind(plkQRCode);
    EXPECT_EQ(FEditor.CurrentKind(), plkQRCode);
    Press(Typed("x"));
    EXPECT_FALSE(FEditor.CanChangeCurrentLineKind());
    FEditor.ChangeCurrentLineKind(plkText);
    EXPECT_EQ(FEditor.CurrentKind(), plkQRCode);
    FEditor.MoveCurrentLine(-2);
    EXPECT_EQ(FEditor.CaretLine(), 0);
    EXPECT_EQ(FEditor.GetLines()[0].Kind, plkQRCode);
    FEditor.ClearPaper();
    EXPECT_EQ(FEditor.LineCount(), 1);
}

TEST_F(PaperEditorTest, ZoomIsOneTwoOrThree)
{
    const struct
    {
        int Asked;
        // Values out of range go to the nearer end: -4 and 0 become 1, and 9 becomes 3.
        int Zoom;
    } cases[] = { { -4, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 9, 3 } };
    FEditor.SetLines({ Text("a") });
    for (const auto& c : cases) {
        FEditor.SetZoom(c.Asked);
        EXPECT_EQ(FEditor.Zoom(), c.Zoom) << c.Asked;
        // The widget sizes itself to its content after each zoom, which a scroll area around it
        // relies on for its range.
        EXPECT_EQ(FEditor.size(), QSize(FEditor.ContentWidth(), FEditor.ContentHeight()));
    }
}

TEST_F(PaperEditorTest, LayoutAndOverflowMark)
{
    FEditor.SetPaper(64, false);
    FEditor.SetLines({ Text(QString(60, 'x')), Line(plkUnderline), Line(plkText, "a", true) });
    FEditor.SetZoom(2);
    // At zoom 2 a dot is 2 pixels, so 576 dots and a margin on both sides give 1168. A text line
    // is 29 dots high and an underline 9: the lines begin at 8, 66 and 84, and the content is 150
    // high.
    EXPECT_EQ(FEditor.ContentWidth(), 576 * 2 + 16);
    EXPECT_EQ(FEditor.LineTop(0), 8);
    EXPECT_EQ(FEditor.LineTop(1), 8 + 29 * 2);
    EXPECT_EQ(FEditor.LineTop(2), 8 + 29 * 2 + 9 * 2);
    EXPECT_EQ(FEditor.ContentHeight(), 16 + (29 + 9 + 29) * 2);
    EXPECT_EQ(FEditor.LineAtY(0), 0);
    EXPECT_EQ(FEditor.LineAtY(65), 0);
    EXPECT_EQ(FEditor.LineAtY(66), 1);
    EXPECT_EQ(FEditor.LineAtY(5000), 2);
    int top = 0;
    int height = 0;
    Press(Down);
    ASSERT_TRUE(FEditor.CaretBounds(top, height));
    EXPECT_EQ(top, 66);
    // The caret is as high as its line, here the underline's 9 dots at zoom 2.
    EXPECT_EQ(height, 18);

    const QRgb maroon = qRgb(0x80, 0, 0);
    // The overflow mark stands in the right margin, which begins at 8 + 1152 = 1160, so this point
    // is 3 pixels inside it. Sixty characters fit 64 columns, hence no mark.
    EXPECT_NE(FEditor.grab().toImage().pixel(576 * 2 + 11, 8 + 28), maroon);
    // 42 columns keep the stored text and show and send 42 characters.
    FEditor.SetPaper(42, false);
    EXPECT_EQ(FEditor.GetLines()[0].Text.size(), 60);
    EXPECT_EQ(FEditor.GetPrintableLines()[0].Text.size(), 42);
    const QImage shot = FEditor.grab().toImage();
    // The paper is now 42 columns of 9 dots, 378 in all, so the same spot in the margin is at x
    // 756 + 11 = 767, and m is 36, the middle of the first line. The underline does not overflow
    // and must have no mark.
    const int m = 8 + 28 * 2 / 2;
    EXPECT_EQ(shot.pixel(378 * 2 + 11, m), maroon);
    EXPECT_EQ(shot.pixel(378 * 2 + 10, m - 3), maroon);
    EXPECT_NE(shot.pixel(378 * 2 + 11, 8 + 29 * 2 + 9), maroon);
}

TEST_F(PaperEditorTest, ClickPlacesTheCaret)
{
    FEditor.SetPaper(64, false);
    FEditor.SetLines({ Line(plkText, "ABCD", false, true), Line(plkQRCode, "HELLO"), Line(plkEmpty) });
    // The zoom, the paper and the lines must be set before the table is built, since its y values
    // come from LineTop.
    FEditor.SetZoom(2);
    struct TCase
    {
        // A cell is 576 / 64 = 9 dots wide. Four centred letters begin at cell (64 - 4) / 2 = 30,
        // so a click at cell 32 gives column 2 and one at cell 20, left of the text, gives column
        // 0.
        int X;
        // The code's click is 110 dots below the top of its line, so that it lands in the caption,
        // where it can pick a column.
        int Y;
        int CaretLine;
        int CaretCol;
    } cases[] = {
        { 8 + 9 * 32 * 2, 10, 0, 2 },
        { 8 + 7 * 40 * 2, FEditor.LineTop(1) + 110 * 2, 1, 2 },
        { 8 + 400, FEditor.LineTop(2) + 4, 2, 0 },
        { 8 + 9 * 20 * 2, 10, 0, 0 },
    };
    for (const auto& c : cases) {
        Click(c.X, c.Y);
        EXPECT_EQ(FEditor.CaretLine(), c.CaretLine) << c.X << "," << c.Y;
        EXPECT_EQ(FEditor.CaretCol(), c.CaretCol) << c.X << "," << c.Y;
    }
}

TEST_F(PaperEditorTest, ScreenshotsOfEveryKind)
{
    QImage picture(120, 60, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    // Graphic 1 gets a picture and other numbers a message, so the list below, with graphics 1 and
    // 4, paints both outcomes.
    FEditor.SetGraphicLookup([picture](int index) {
        return index == 1 ? TPrintoutGraphicInfo { picture, QString() }
                          : TPrintoutGraphicInfo { QImage(), QStringLiteral(" - NIEZAPROGRAMOWANA") };
    });
    TPrintoutLine inverse = Text(QStringLiteral("Odwrócony tekst"));
    inverse.Attrs.Inverse = true;
    TPrintoutLine wide = Line(plkText, QStringLiteral("Szeroki"), false, true);
    wide.Attrs.DoubleWidth = true;
    wide.Attrs.DoubleHeight = true;
    TPrintoutLine small = Text(QStringLiteral("Mała czcionka, prawa strona"));
    small.Attrs.Small = true;
    small.Attrs.Right = true;
    const QList<TPrintoutLine> lines = { Line(plkText, QStringLiteral("Zażółć gęślą jaźń"), true), inverse, wide, small,
        Line(plkUnderline), Line(plkQRCode, QStringLiteral("https://example.com/")),
        Line(plkBarcode, QStringLiteral("ABC-123")), Line(plkEmpty), Line(plkGraphic, QStringLiteral("1")),
        Line(plkGraphic, QStringLiteral("4")), Line(plkBarcode, QStringLiteral("Łódź")) };
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // QImage::save does not make missing folders.
    QDir().mkpath(folder);
    // Three papers at two zooms give six images, such as PaperEditor-44wide-zoom2.png.
    for (const auto& [columns, wideHD] : { std::pair { 64, false }, std::pair { 44, true }, std::pair { 42, false } })
        for (int zoom : { 1, 2 }) {
            FEditor.SetPaper(columns, wideHD);
            FEditor.SetLines(lines);
            FEditor.SetZoom(zoom);
            const QImage shot = FEditor.grab().toImage();
            EXPECT_EQ(shot.size(), QSize(FEditor.ContentWidth(), FEditor.ContentHeight()));
            // Nothing is smoothed: the paper holds only black, white, silver
            // and the picture's own colour.
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3) {
                    // The mask drops the alpha byte, so that colours alone are compared.
                    const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
                    // A shade between these colours would come from smoothing. The last value is
                    // the maroon of the overflow mark. The ASSERT leaves at the first wrong pixel
                    // instead of reporting thousands.
                    ASSERT_TRUE(p == 0 || p == 0xFFFFFF || p == 0xC0C0C0
                        || p == (QColor(Qt::darkGreen).rgb() & 0xFFFFFF) || p == 0x800000)
                        << x << "," << y << " " << std::hex << p;
                }
            shot.save(QStringLiteral("%1/PaperEditor-%2%3-zoom%4.png")
                          .arg(folder)
                          .arg(columns)
                          .arg(wideHD ? QStringLiteral("wide") : QString())
                          .arg(zoom));
        }
}

TEST_F(PaperEditorTest, KeptPicturesFollowTheParameters)
{
    FEditor.SetLines({ Text("Tekst"), Line(plkQRCode, "abc") });
    const QImage plain = FEditor.grab().toImage();
    TPrintoutCodeParams params;
    params.Codes.ThinFont = true;
    FEditor.SetCodeParams(params);
    const QImage thin = FEditor.grab().toImage();
    // If pictures painted before SetCodeParams were used again, the two images would be equal.
    EXPECT_NE(plain, thin);
    params.Codes.ThinFont = false;
    FEditor.SetCodeParams(params);
    EXPECT_EQ(FEditor.grab().toImage(), plain);
    FEditor.SetZoom(2);
    FEditor.SetZoom(1);
    // A trip through zoom 2 must leave nothing behind either: the image is again the first one,
    // pixel for pixel.
    EXPECT_EQ(FEditor.grab().toImage(), plain);
}

TEST_F(PaperEditorTest, FocusBlinksAndTabMovesOn)
{
    QWidget window;
    auto* area = new QScrollArea(&window);
    auto* paper = new TPaperEditor();
    // The scroll area takes ownership of the paper and is itself a child of the window, so
    // everything is freed with the window.
    area->setWidget(paper);
    auto* after = new QWidget(&window);
    after->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    paper->setFocus();
    // Showing and activating work through events, which must be handled before the focus can be
    // judged.
    QApplication::processEvents();
    if (!paper->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    EXPECT_TRUE(paper->CaretOn());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The editor has to leave Tab to QWidget, which moves the focus on; taken as input, the key
    // would never let the user out of the paper.
    QApplication::sendEvent(paper, &tab);
    EXPECT_FALSE(paper->hasFocus());
    EXPECT_FALSE(paper->CaretOn());
}

} // namespace
