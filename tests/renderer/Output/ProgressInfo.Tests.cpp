/*
 * Checks the progress window from outside: a test shows it, moves its position through the setters
 * or the archive callbacks, and reads the labels, the line and the cursor back. The window is
 * shared by the whole program and is reached through ProgressInfoForm, so TearDown hides it after
 * each test. Showing it again changes the same form, which is why tests keep one reference over
 * several calls of Shown. Key presses wait in the event queue until a later SetPosition handles
 * them.
 */
#include "ProgressInfo.h"
#include "Library.Dialogs.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace PI = ProgressInfo;

namespace {

class ProgressInfoTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after a failed assertion as well, so neither the window nor a hook that refers to a
        // finished test's locals reaches the next test.
        PI::HideProgressInfo();
        Library::Dialogs::SetConfirmHook({});
    }

    static PI::TProgressInfoForm& Shown(const QString& mainText, const QString& subText = {})
    {
        PI::ShowProgressInfo(PI::PdfImageIndex, mainText, subText);
        return *PI::ProgressInfoForm();
    }

    static int TextWidth(const QLabel* label, const QString& text)
    {
        // Measured with the label's own font, so the expected widths hold whatever font the
        // machine supplies.
        return QFontMetrics(label->font()).horizontalAdvance(text);
    }

    // The key arrives through the queue, as a real key press would.
    static void PressEscape()
    {
        QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
};

TEST_F(ProgressInfoTest, PdfWindowIsAFramelessToolWindowWithThePdfPicture)
{
    PI::ShowPdfProgress();
    PI::TProgressInfoForm* form = PI::ProgressInfoForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    // Compared whole, not tested as a bit: Qt::Tool is made of the bits of Popup and Dialog, so a
    // single bit would not tell them apart.
    EXPECT_EQ(form->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(form->MainTextLabel()->text(), "Generowanie dokumentu w formacie PDF...");
    EXPECT_EQ(form->ImageIndex(), 10);
    EXPECT_EQ(form->Image()->pixmap().size(), QSize(48, 48));
    EXPECT_EQ(form->size(), QSize(599, 64));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    for (int index = 0; index < int(PI::ImageNames.size()); ++index)
        EXPECT_EQ(PI::ImageListPicture(index).isNull(), index != PI::PdfImageIndex) << index;
    EXPECT_EQ(std::string(PI::ImageNames[PI::PdfImageIndex]), "pdf_file");
}

TEST_F(ProgressInfoTest, HidingFreesTheWindowAtOnceAndGivesTheCursorBack)
{
    PI::ShowPdfProgress();
    // A QPointer turns null when its object is destroyed, so a deletion put off to the event loop
    // would show up here.
    const QPointer<PI::TProgressInfoForm> form = PI::ProgressInfoForm();
    PI::HideProgressInfo();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(PI::ProgressInfoForm(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A label needs its text's width plus 40, and whatever exceeds the panel's 529 is added to the
// window's 599. A text 560 wide needs 600, so the window becomes 599 + 600 - 529 = 670.
TEST_F(ProgressInfoTest, LongTextsWidenTheWindow)
{
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Krótko"));
    EXPECT_EQ(form.width(), 599);
    const QString main = QString(60, QChar(u'W'));
    const int mainWidth = TextWidth(form.MainTextLabel(), main);
    ASSERT_GT(mainWidth + 40, 529);
    Shown(main);
    EXPECT_EQ(form.width(), 599 + mainWidth + 40 - 529);
    EXPECT_EQ(form.MainTextLabel()->width(), mainWidth + 40);
    // The sub text widens it further only where it needs more room.
    const QString sub = QString(90, QChar(u'W'));
    const int subWidth = TextWidth(form.SubTextLabel(), sub);
    // The main text is bold and the sub text is not, so more letters alone do not prove that it is
    // wider.
    ASSERT_GT(subWidth, mainWidth);
    Shown(main, sub);
    EXPECT_EQ(form.width(), 599 + subWidth + 40 - 529);
    EXPECT_EQ(form.ProgressBar()->y(), 45);
}

TEST_F(ProgressInfoTest, TextsSitInTheMiddleOrOneAboveTheOther)
{
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Tekst"));
    EXPECT_TRUE(form.SubTextLabel()->isHidden());
    EXPECT_EQ(form.MainTextLabel()->y(), 15);
    Shown(QStringLiteral("Tekst"), QStringLiteral("Podtekst"));
    EXPECT_FALSE(form.SubTextLabel()->isHidden());
    EXPECT_EQ(form.MainTextLabel()->y(), 7);
    EXPECT_EQ(form.SubTextLabel()->y(), 23);
    EXPECT_FALSE(form.SubTextLabel()->font().bold());
    EXPECT_TRUE(form.MainTextLabel()->font().bold());
}

// The limits stay at least one apart: with the maximum at 100, a minimum of 100 becomes 99, and
// then a maximum of 50 becomes 100. The position is pulled along when a limit passes it.
TEST_F(ProgressInfoTest, MinAndMaxKeepTheirOrderAndThePositionBetweenThem)
{
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Tekst"));
    EXPECT_EQ(form.Position(), 0);
    form.SetMin(100);
    EXPECT_EQ(form.Min(), 99);
    EXPECT_EQ(form.Position(), 99);
    form.SetMax(50);
    EXPECT_EQ(form.Max(), 100);
    form.SetMax(120);
    form.SetPosition(120);
    form.SetMax(110);
    EXPECT_EQ(form.Position(), 110);
}

TEST_F(ProgressInfoTest, LineWidthRoundsHalfToEven)
{
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Tekst"));
    // The sums below start from this width: 529 x 50 / 100 = 264.5, and 529 x 150 / 200 = 396.75.
    ASSERT_EQ(form.Panel()->width(), 529);
    EXPECT_EQ(form.ProgressBar()->width(), 0);
    form.SetPosition(50); // 264.5
    EXPECT_EQ(form.ProgressBar()->width(), 264);
    form.SetMax(200);
    form.SetPosition(150); // 396.75
    EXPECT_EQ(form.ProgressBar()->width(), 397);
    const std::pair<double, qint64> cases[]
        = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 3.5, 4 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4, 2 }, { 2.6, 3 } };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(PI::RoundHalfEven(value), rounded) << value;
}

TEST_F(ProgressInfoTest, ArchiveProgressMovesThePosition)
{
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Tekst"));
    // Three calls that name two files end at 2, so the steps count files and not calls.
    form.OnZipProgress(QStringLiteral("a.txt"));
    form.OnZipProgress(QStringLiteral("a.txt"));
    form.OnZipProgress(QStringLiteral("b.txt"));
    EXPECT_EQ(form.Position(), 2);
    // A total of 0 has no percentage, and the position stays where it was.
    form.On7ZipProgress(5, 0);
    EXPECT_EQ(form.Position(), 2);
    form.On7ZipProgress(1, 8); // 12.5
    EXPECT_EQ(form.Position(), 12);
}

TEST_F(ProgressInfoTest, EscapeAsksAndYesCancels)
{
    std::vector<std::pair<QString, bool>> questions;
    bool answer = false;
    // The answer is captured by reference, so setting it later changes what the same hook returns.
    Library::Dialogs::SetConfirmHook([&](const QString& question, bool trueDefault) {
        questions.emplace_back(question, trueDefault);
        return answer;
    });
    PI::TProgressInfoForm& form = Shown(QStringLiteral("Tekst"));
    form.SetPosition(10);
    EXPECT_TRUE(questions.empty());

    PressEscape();
    form.SetPosition(20);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].first, "Czy rzeczywiście przerwać realizowaną operację?");
    EXPECT_FALSE(questions[0].second);
    // After a No the interrupted call still finishes its move.
    EXPECT_EQ(form.Position(), 20);

    answer = true;
    PressEscape();
    // Caught by hand because the message is checked too; FAIL returns from the test if nothing was
    // thrown.
    try {
        form.SetPosition(30);
        FAIL() << "not cancelled";
    } catch (const EOperationCancelledByUser& e) {
        EXPECT_EQ(e.Message(), "Operacja została przerwana przez użytkownika.");
    }
    EXPECT_EQ(questions.size(), 2u);
    // Another key, or Esc once answered, asks nothing.
    QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    form.SetPosition(40);
    form.SetPosition(50);
    EXPECT_EQ(questions.size(), 2u);
}

} // namespace
