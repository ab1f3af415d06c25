/*
 * Drives the editor's graphics against a scripted printer and checks how they are fetched, cached
 * and scaled to the paper. A test puts graphics into the printer model's slots, calls
 * EnsureGraphic or one of its callers, then looks at three things: the chunk reads the printer
 * got, the entries in G::Cache() and what Lookup returns. The cache is shared and outlives a
 * TEditorGraphics object, so the fixture empties it on both sides of a test. The tests of broken
 * reads also swap the printer's responder and the progress window's clock.
 */
#include "Operations.Views.NonFiscalEditorGraphics.h"

#include "AppTestSupport.h"
#include "Protocol.Commands.Graphic.h"
#include "UI.PaperEditor.h"
#include "UI.ProgressWindow.h"
#include "ViewTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace G = Operations::Views::NonFiscalEditorGraphics;
namespace Graphic = Protocol::Commands::Graphic;

namespace {

// A 576-dot graphic, as wide as the 80 mm printer prints, two rows high.
const QByteArray WideLogo = Graphic::EncodeGraphicHex(576, 2, QByteArray(144, '\x0F'));
// Equal in size to WideLogo and different in content, so a switch between them shows as a change
// of checksum. The 144 bytes are 576 / 8 = 72 bytes a row, times two rows.
const QByteArray OtherLogo = Graphic::EncodeGraphicHex(576, 2, QByteArray(144, '\xF0'));

// The editor's graphics over the scripted printer's logo slots, with an
// empty cache for each test and a paper of 64 columns.
class EditorGraphicsTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::TScriptedSessionTest::SetUp();
        G::Cache().clear();
        TPrintoutCodeParams params;
        params.DotsPerLine = 576;
        Paper.SetCodeParams(params);
        Paper.SetPaper(64, false);
        // Connected after the paper is set up, so changes made by the set-up itself are not
        // counted; the tests compare Changes with exact numbers.
        QObject::connect(&Paper, &TPaperEditor::Changed, [this] { ++Changes; });
    }
    void TearDown() override
    {
        G::Cache().clear();
        AppTest::TScriptedSessionTest::TearDown();
    }

    // Chunk reads the printer got for the slot.
    int Reads(int slot) const
    {
        // The closing "^f" is part of the prefix so that the slot number must match as a whole:
        // slot 1 does not also count reads of a slot 12.
        const QByteArray head = "11;0;" + QByteArray::number(slot) + "^f";
        int count = 0;
        for (const QByteArray& payload : Sent())
            if (payload.startsWith(head))
                ++count;
        return count;
    }

    // Graphics takes the address of Paper, so Paper has to be declared before it and is destroyed
    // after it.
    TPaperEditor Paper;
    TEditorGraphics Graphics { nullptr, &Paper, [this] { return &Session; } };
    int Changes = 0;
};

} // namespace

TEST_F(EditorGraphicsTest, AGraphicIsReadAgainOnlyWhenItsChecksumChanges)
{
    Model.SetGraphicSlot(2, WideLogo);
    Graphics.EnsureGraphic(2, nullptr);
    // The number of chunks is left to the printer model; the test relies on it being above zero
    // and on its multiples.
    const int firstReads = Reads(2);
    ASSERT_GT(firstReads, 0);
    const QImage first = Graphics.Lookup(2).Bitmap;
    ASSERT_EQ(first.size(), QSize(576, 2));
    EXPECT_TRUE(Graphics.Lookup(2).Note.isEmpty());

    Graphics.EnsureGraphic(2, nullptr);
    EXPECT_EQ(Reads(2), firstReads) << "same checksum, nothing read";

    Model.SetGraphicSlot(2, OtherLogo);
    Graphics.EnsureGraphic(2, nullptr);
    // The second graphic is as large as the first, so one full read more doubles the count. A read
    // resumed from the old picture or done twice would give another number.
    EXPECT_EQ(Reads(2), 2 * firstReads);
    EXPECT_NE(Graphics.Lookup(2).Bitmap, first);
    EXPECT_FALSE(Graphics.IsGraphicAbsent(2));
}

TEST_F(EditorGraphicsTest, AnEmptySlotIsNotedAsAbsent)
{
    Graphics.EnsureGraphic(4, nullptr);
    EXPECT_TRUE(Graphics.IsGraphicAbsent(4));
    const TPrintoutGraphicInfo info = Graphics.Lookup(4);
    EXPECT_TRUE(info.Bitmap.isNull());
    EXPECT_EQ(info.Note, " - NIEZAPROGRAMOWANA");
    // Emptiness is learnt without reading a single chunk. The note that appears counts as one
    // change of the paper.
    EXPECT_EQ(Reads(4), 0);
    EXPECT_EQ(Changes, 1);
    // Still empty: nothing to redraw.
    Graphics.EnsureGraphic(4, nullptr);
    EXPECT_EQ(Changes, 1);
    // Never asked: neither absent nor a note.
    EXPECT_FALSE(Graphics.IsGraphicAbsent(3));
    EXPECT_TRUE(Graphics.Lookup(3).Note.isEmpty());
}

TEST_F(EditorGraphicsTest, AFailedReadForgetsTheGraphicAndRedraws)
{
    Model.SetGraphicSlot(1, WideLogo);
    Graphics.EnsureGraphic(1, nullptr);
    ASSERT_FALSE(Graphics.Lookup(1).Bitmap.isNull());
    // Taken after the first load, so the comparison below sees just the redraw that the failure
    // causes.
    const int changes = Changes;

    // A new graphic whose read runs past its declared length.
    TPrinterModel::TGraphicScript endless;
    endless.EndlessRead = true;
    Model.SetGraphicScript(endless);
    Model.SetGraphicSlot(1, OtherLogo);
    Graphics.EnsureGraphic(1, nullptr);
    // The whole entry goes, not just its picture. The empty note keeps a failed read apart from an
    // empty slot, which would carry the "not programmed" text.
    EXPECT_FALSE(G::Cache().contains(1));
    const TPrintoutGraphicInfo info = Graphics.Lookup(1);
    EXPECT_TRUE(info.Bitmap.isNull()) << "no stale picture";
    EXPECT_TRUE(info.Note.isEmpty()) << "a bare frame";
    EXPECT_GT(Changes, changes);
    EXPECT_FALSE(Graphics.GraphicsBusy());
    EXPECT_TRUE(Errors.isEmpty());
}

// Notes every progress window that shows.
class TShowWatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TProgressForm*>(watched))
            Shown = true;
        // False lets the event go on to its receiver; the filter watches the whole application and
        // must not swallow anything.
        return false;
    }
    bool Shown = false;
};

TEST_F(EditorGraphicsTest, AReadBrokenOffWhileItsWindowShowsLeavesTheIndexUncached)
{
    TPrinterModel::TGraphicScript slow;
    // Small chunks spread the read over many requests, so there is a fourth one left to go
    // unanswered.
    slow.ReadChunkSize = 16;
    Model.SetGraphicScript(slow);
    Model.SetGraphicSlot(3, WideLogo);
    // The printer stops answering in the middle of the read.
    int chunks = 0;
    Printer.SetResponder([inner = Model.Responder(), &chunks](const TEmulatorRequest& request) {
        // The first three chunk requests are answered and the fourth and later ones are not.
        // Repeated requests raise the counter too, so a retry meets the same silence.
        if (request.Payload.startsWith("11;") && ++chunks > 3)
            return TEmulatorReply::Silence();
        return inner(request);
    });
    qint64 now = 0;
    // The clock moves on by 300 whenever it is asked, so the progress window comes up without the
    // test waiting in real time.
    const auto previous = UI::ProgressWindow::SetClock([&now] { return now += 300; });
    TShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    // The index has blanks around it and must still resolve to slot 3; otherwise nothing would be
    // read and no window would show.
    Paper.SetLines({ TPrintoutLine { plkGraphic, QStringLiteral(" 3 "), {} } });
    Graphics.EnsureCurrentLineGraphic();
    qApp->removeEventFilter(&watcher);
    // The clock lambda refers to the local variable now, so the previous clock has to be back
    // before the test returns.
    UI::ProgressWindow::SetClock(previous);

    EXPECT_TRUE(watcher.Shown);
    EXPECT_FALSE(G::Cache().contains(3));
    EXPECT_TRUE(Graphics.Lookup(3).Bitmap.isNull());
    EXPECT_TRUE(Graphics.Lookup(3).Note.isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << "the failure is not shown";
    // topLevelWidgets lists hidden windows as well, so this proves the window destroyed and not
    // merely hidden.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TProgressForm*>(widget), nullptr) << "the window went with the read";
}

TEST_F(EditorGraphicsTest, EscDuringASlowReadLeavesTheIndexUncached)
{
    TPrinterModel::TGraphicScript slow;
    slow.ReadChunkSize = 16;
    Model.SetGraphicScript(slow);
    Model.SetGraphicSlot(3, WideLogo);
    // Each chunk trickles in for longer than the read's time-out: the
    // session asks its abort check meanwhile.
    Printer.SetResponder([inner = Model.Responder()](const TEmulatorRequest& request) {
        // Replies to "11;" requests are slowed down; the others pass as the model gives them.
        TEmulatorReply reply = inner(request);
        if (request.Payload.startsWith("11;"))
            reply.Split(8, 60);
        return reply;
    });
    qint64 now = 0;
    const auto previous = UI::ProgressWindow::SetClock([&now] { return now += 300; });
    TShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    // The user presses Esc once the window shows.
    Session.OnAbortCheck = [&watcher] { return watcher.Shown; };
    Paper.SetLines({ TPrintoutLine { plkGraphic, QStringLiteral("3"), {} } });
    Graphics.EnsureCurrentLineGraphic();
    // The check refers to the local watcher, and Session lives longer than that, so it is taken
    // off here.
    Session.OnAbortCheck = nullptr;
    qApp->removeEventFilter(&watcher);
    UI::ProgressWindow::SetClock(previous);

    EXPECT_TRUE(watcher.Shown);
    EXPECT_FALSE(G::Cache().contains(3));
    EXPECT_TRUE(Graphics.Lookup(3).Bitmap.isNull());
    EXPECT_TRUE(Graphics.Lookup(3).Note.isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << "the abort is not shown";
}

TEST_F(EditorGraphicsTest, ASecondReadDoesNotStartWhileOneRuns)
{
    Model.SetGraphicSlot(2, WideLogo);
    Model.SetGraphicSlot(5, WideLogo);
    bool nestedRan = false;
    // The progress report runs while the read holds the GUI thread, as a
    // repaint or a paper change would.
    struct TNested : IProgressWindow
    {
        std::function<void()> OnReport;
        void SetStatus(const QString&) override { }
        void SetProgress(int, int) override { OnReport(); }
    } nested;
    nested.OnReport = [&] {
        const int before = Reads(5);
        Graphics.EnsureGraphic(5, nullptr);
        // Gathered with |= because the report may run several times: a nested read started in one
        // report stays noted when a later one starts none.
        nestedRan |= Reads(5) != before;
    };
    Graphics.EnsureGraphic(2, &nested);
    EXPECT_FALSE(nestedRan);
    // The refused request is dropped, not queued: slot 5 is still uncached after the outer read
    // has ended.
    EXPECT_FALSE(G::Cache().contains(5));
    EXPECT_TRUE(G::Cache().contains(2));
}

TEST_F(EditorGraphicsTest, APaperOfAnotherWidthRescalesWithoutReading)
{
    Model.SetGraphicSlot(0, WideLogo);
    Paper.SetLines({ TPrintoutLine { plkGraphic, QStringLiteral("0"), {} },
        TPrintoutLine { plkGraphic, QStringLiteral("0"), {} } });
    Graphics.LoadAllGraphics();
    const int reads = Reads(0);
    ASSERT_GT(reads, 0);
    EXPECT_EQ(Graphics.Lookup(0).Bitmap.width(), 576);

    struct TCase
    {
        int Columns;
        bool Wide;
        int Dots;
        QSize Scaled;
    };
    // The widths work out as paper width times 576 / Dots. 44 columns of 13 pixels give 572 at 576
    // dots; 44 columns of 9 pixels are 396, and 396 * 576 / 384 = 594; 42 columns of 9 are 378,
    // which gives 567.
    const TCase cases[] = {
        { 44, true, 576, { 572, 2 } },
        { 44, false, 384, { 594, 2 } }, // a 576-dot graphic on 57 mm paper: wider than the paper
        { 42, false, 384, { 567, 2 } },
        { 64, false, 576, { 576, 2 } },
    };
    for (const TCase& c : cases) {
        TPrintoutCodeParams params;
        params.DotsPerLine = c.Dots;
        Paper.SetCodeParams(params);
        Paper.SetPaper(c.Columns, c.Wide);
        EXPECT_EQ(Graphics.Lookup(0).Bitmap.size(), c.Scaled) << c.Columns << (c.Wide ? " wide" : "");
    }
    // All the sizes came from the picture already held; a change of paper costs no traffic.
    EXPECT_EQ(Reads(0), reads);
}

TEST_F(EditorGraphicsTest, NothingIsAskedOutsideTheIndexesOrWithoutAnOpenSession)
{
    // Slot 6 does hold a graphic in the model, so the silence below comes from the index check and
    // not from an empty slot.
    Model.SetGraphicSlot(6, WideLogo);
    Graphics.EnsureGraphic(6, nullptr);
    Graphics.EnsureGraphic(-1, nullptr);
    Session.Close();
    Graphics.EnsureGraphic(2, nullptr);
    TEditorGraphics withoutSession(nullptr, &Paper, [] { return nullptr; });
    withoutSession.EnsureGraphic(2, nullptr);
    // Covers all four calls at once: no checksum question went out either, not just no chunk read.
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(G::Cache().empty());
}
