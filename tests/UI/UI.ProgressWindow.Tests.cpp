/*
 * Checks when a progress report opens its window, what the window shows and when it goes away. The
 * fixture puts its own Now behind the module's clock, so no test waits: it moves Now, makes a
 * report through SetProgress or SetStatus, then looks at Form(), which is null while there is no
 * window.
 */
#include "UI.ProgressWindow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A progress window on a clock the test moves by hand.
class ProgressWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Previous = UI::ProgressWindow::SetClock([this] { return Now; });
        Owner.resize(300, 200);
    }
    // The installed clock captures this fixture and reads its Now, so it must be replaced before
    // the fixture is destroyed.
    void TearDown() override { UI::ProgressWindow::SetClock(Previous); }

    std::unique_ptr<TProgressWindow> Make(const QString& status = QStringLiteral("Odczyt"))
    {
        return UI::ProgressWindow::CreateProgressWindow(&Owner, QStringLiteral("Grafiki"), status, 400);
    }

    qint64 Now = 1000;
    TProgressWindow::TClock Previous;
    // Reports from Make are locals of the test bodies and so go before this owner; the last test
    // uses an owner of its own for the opposite order.
    QWidget Owner;
};

} // namespace

TEST_F(ProgressWindowTest, NothingShowsBeforeTheDelayThenTheLatestReportShows)
{
    auto progress = Make();
    Now += 399;
    progress->SetProgress(3, 10);
    progress->SetStatus(QStringLiteral("Pierwszy"));
    EXPECT_EQ(progress->Form(), nullptr);
    // Now is 1400, exactly 400 after creation, which is enough. The status reported at 1399 must
    // show too, though this report brings only a position.
    Now += 1;
    progress->SetProgress(5, 10);
    ASSERT_NE(progress->Form(), nullptr);
    TProgressForm& form = *progress->Form();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.windowTitle(), "Grafiki");
    EXPECT_EQ(form.parentWidget(), &Owner);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.FStatus->text(), "Pierwszy");
    EXPECT_EQ(form.FProgress->value(), 5);
    EXPECT_EQ(form.FHint->text(), "Klawisz Esc przerywa odczyt.");
}

TEST_F(ProgressWindowTest, AReadWithinTheDelayNeverShowsAWindow)
{
    QPointer<QWidget> shown;
    {
        auto progress = Make();
        for (int done = 0; done < 5; ++done) {
            Now += 50;
            progress->SetProgress(done, 5);
        }
        // Only 250 of the 400 have passed. Form() is read while the report lives; the search of
        // Owner's children below would find a window left behind.
        shown = progress->Form();
    }
    EXPECT_TRUE(shown.isNull());
    const auto forms = Owner.findChildren<TProgressForm*>();
    EXPECT_TRUE(forms.isEmpty());
}

TEST_F(ProgressWindowTest, TheBarFollowsTheReports)
{
    struct TCase
    {
        int Position, Total;
        // A Value of -1 means the bar's value is not checked, as for a busy bar with maximum 0.
        int Maximum, Value;
    };
    // Total 0 or less: a busy (marquee) bar; the position clamped to the bar.
    const TCase cases[] = {
        { 7, 0, 0, -1 },
        { 3, -2, 0, -1 },
        { 15, 10, 10, 10 },
        { -4, 10, 10, 0 },
        { 4, 10, 10, 4 },
    };
    Now += 400;
    auto progress = Make();
    Now += 400;
    // The cases share one report, so 15 of 10 also checks that the bar leaves its busy state.
    for (const TCase& c : cases) {
        progress->SetProgress(c.Position, c.Total);
        ASSERT_NE(progress->Form(), nullptr);
        const QProgressBar& bar = *progress->Form()->FProgress;
        EXPECT_EQ(bar.maximum(), c.Maximum) << c.Position << "/" << c.Total;
        if (c.Value >= 0) {
            EXPECT_EQ(bar.value(), c.Value) << c.Position << "/" << c.Total;
        }
    }
}

TEST_F(ProgressWindowTest, AnEmptyStatusKeepsTheEarlierOne)
{
    auto progress = Make(QString());
    Now += 500;
    // An empty status still counts as a report and opens the window.
    progress->SetStatus(QString());
    ASSERT_NE(progress->Form(), nullptr);
    EXPECT_EQ(progress->Form()->FStatus->text(), "");
    progress->SetStatus(QStringLiteral("Odczyt grafiki 1 z 2"));
    progress->SetStatus(QString());
    EXPECT_EQ(progress->Form()->FStatus->text(), "Odczyt grafiki 1 z 2");
}

TEST_F(ProgressWindowTest, DroppingTheReportClosesTheWindowEvenAfterItsOwner)
{
    auto progress = Make();
    Now += 400;
    progress->SetStatus(QStringLiteral("Odczyt"));
    // QPointer turns null when the form is destroyed, so the check after reset() needs the form
    // deleted at once, not later.
    QPointer<TProgressForm> form = progress->Form();
    ASSERT_FALSE(form.isNull());
    progress.reset();
    EXPECT_TRUE(form.isNull());

    // An owner that goes first takes its window along; the report survives.
    auto orphan = std::make_unique<QWidget>();
    auto late = UI::ProgressWindow::CreateProgressWindow(orphan.get(), QString(), QString(), 0);
    late->SetProgress(1, 2);
    ASSERT_NE(late->Form(), nullptr);
    // Deleting a QWidget deletes its children, so the report must notice that its form is gone and
    // not open another at the next call.
    orphan.reset();
    EXPECT_EQ(late->Form(), nullptr);
    late->SetProgress(2, 2);
    EXPECT_EQ(late->Form(), nullptr);
}
