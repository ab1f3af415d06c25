/*
 * Tests the concession table and the concession groups, from grid to printer, file and saved
 * state. Reading the table takes an index list from 110#s and then one 112 request per index,
 * while the groups arrive in a single answer to 111#s. SetRows and Row fill and compare grid rows,
 * counted from 1 below the header. The fourth table column holds Tick for an amount or Empty for a
 * percentage, and it becomes a $ after the value in the printer's format.
 */
#include "Common.IniFile.h"
#include "Configuration.h"
#include "Operations.Views.ConcessionGroups.h"
#include "Operations.Views.Concessions.h"
#include "SalesReadsTestSupport.h"
#include "TestWait.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace SalesTest;

namespace {

// The two marks as the grid stores them. In a saved file they appear as the single bytes FE and
// A8, which the file test looks for.
const QString Tick = QString(QChar(0x0163));
const QString Empty = QString(QChar(0x00A8));

// Builds the answer to 110#s: the count, a semicolon, then the indexes from 1 up. IndexList(3)
// gives 110#X3;1/2/3/.
QByteArray IndexList(int count)
{
    QByteArray answer = "110#X" + QByteArray::number(count) + ";";
    for (int i = 1; i <= count; ++i)
        answer += QByteArray::number(i) + "/";
    return answer;
}

qsizetype CountStarting(const QList<QByteArray>& sent, const QByteArray& start)
{
    return std::count_if(sent.begin(), sent.end(), [&](const QByteArray& s) { return s.startsWith(start); });
}

using ConcessionsTest = SalesReadsTest;

TEST_F(ConcessionsTest, ReadsTheTableWithNamesInTheInputCodePage)
{
    Model.Answer("110#s", "110#X2;3/4/", true);
    Model.Answer("112;3#s", "112#X3/1/37/a/b/" + Lodz() + "\r", true);
    Model.Answer("112;4#s", "112#X4/2/12,5$/a/b/Kwota\r", true);
    std::unique_ptr<TConcessionsView> view(Make<TConcessionsView>(128));
    ASSERT_NE(view, nullptr);
    view->SetActionsEnabled(true);
    // Leftover rows that the read must replace or clear. Row 3 is beyond the two concessions
    // returned, so it has to end up blank with an unticked mark.
    SetRows(view->Concessions, { { "9", "9", "9", Tick, "old" }, {}, { "8" } });
    view->ButtonRead->click();
    NoErrors();
    EXPECT_EQ(Row(view->Concessions, 1), QStringList({ "3", "1", "37", Empty, U("Łódź") }));
    // The $ after 12,5 becomes the tick and is taken off the value. The fields a and b have no
    // column and are dropped.
    EXPECT_EQ(Row(view->Concessions, 2), QStringList({ "4", "2", "12,5", Tick, "Kwota" }));
    EXPECT_EQ(Row(view->Concessions, 3), QStringList({ "", "", "", Empty, "" }));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "110#s", "112;3#s", "112;4#s" }));
}

TEST_F(ConcessionsTest, AFullGridStopsAfterTheRequestItCannotShow)
{
    // "112;110#s" holds "110#s": the rule for the data requests goes first.
    Model.Answer("112;", "112#X1/1/5/a/b/N\r", true);
    Model.Answer("110#s", IndexList(201), true);
    std::unique_ptr<TConcessionsView> view(Make<TConcessionsView>(128));
    view->ButtonRead->click();
    NoErrors();
    const QList<QByteArray> sent = Sent();
    EXPECT_EQ(CountStarting(sent, "112;"), 201);
    EXPECT_EQ(sent.back(), "112;201#s");
    // One header row and 200 data rows, so the answer for the 201st index has no place and the
    // last data row keeps the 200th. It shows 1 because the model gives the same answer to each
    // data request.
    EXPECT_EQ(view->Concessions->RowCount(), 201);
    EXPECT_EQ(view->Concessions->Cells(0, 200), U("1"));
}

TEST_F(ConcessionsTest, AnAnswerWithoutItsMarkerKeepsTheRowsReadSoFar)
{
    Model.Answer("110#s", "110#X3;1/2/3/", true);
    Model.Answer("112;1#s", "112#X1/1/5/a/b/N\r", true);
    // The 112# in front is missing. Reading must stop with one error, so index 3 is never
    // requested, and the old text in row 2 is cleared rather than left to look like read data.
    Model.Answer("112;2#s", "X1/1/5/", true);
    std::unique_ptr<TConcessionsView> view(Make<TConcessionsView>(128));
    SetRows(view->Concessions, { {}, { "old" } });
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), U("Niepoprawna odpowiedź danych ulgi: X1/1/5/"));
    EXPECT_EQ(Row(view->Concessions, 1), QStringList({ "1", "1", "5", Empty, "N" }));
    EXPECT_EQ(Row(view->Concessions, 2), QStringList({ "", "", "", Empty, "" }));
    EXPECT_EQ(CountStarting(Sent(), "112;"), 2);
}

TEST_F(ConcessionsTest, SendsRowsWithAnIndexInBlocksOfTwenty)
{
    std::unique_ptr<TConcessionsView> view(Make<TConcessionsView>(128));
    // With an empty grid the command still goes out, as 1@R without rows. It is the first of the
    // four commands counted below.
    view->ButtonSend->click();
    QList<QStringList> rows;
    for (int i = 1; i <= 45; ++i)
        rows << QStringList { QString::number(i), U("1"), U("2,5"), i == 1 ? Tick : Empty, U("Ł") };
    // A row without an index is left out and takes no place in a block: the 45 others split into
    // 20, 20 and 5.
    rows.insert(1, QStringList { U(""), U("1"), U("2"), Tick, U("no index") });
    SetRows(view->Concessions, rows);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    NoErrors();
    const QList<QByteArray> sent = Sent();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], "1@R");
    // The tick in row 1 adds $ to the value, and the decimal comma is sent as a point. Each row
    // ends with \r, which is why counting them gives the block size.
    EXPECT_TRUE(sent[1].startsWith("1@R1/1/2.5$/\x9C\r2/1/2.5/\x9C\r")) << sent[1].toStdString();
    EXPECT_EQ(sent[1].count('\r'), 20);
    EXPECT_EQ(sent[2].count('\r'), 20);
    EXPECT_EQ(sent[3], "1@R41/1/2.5/\x9C\r42/1/2.5/\x9C\r43/1/2.5/\x9C\r44/1/2.5/\x9C\r45/1/2.5/\x9C\r");
}

TEST_F(ConcessionsTest, TheAmountBoxTogglesAndIsNeverEdited)
{
    Owner.resize(600, 500);
    std::unique_ptr<TConcessionsView> view(Make<TConcessionsView>(128));
    view->setParent(&Owner);
    view->setGeometry(0, 0, 600, 500);
    Owner.show();
    // Mouse clicks and the grab below depend on real cell positions, so the window must be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Owner, TestWait::DeadlockGuardMs));
    TStringGrid* grid = view->Concessions;
    SetRows(grid, { { "1", "1", "50", Empty, U("Ulga") }, { "2", "1", "5", Tick, U("Kwota") }, { "", "x" } });
    const QRect cell = grid->visualRect(grid->model()->index(1, TConcessionsView::AmountColumn));
    // Qt's calls take the row first, while Cells takes the column first: this is row 1, column 2,
    // and Cells(3, 1) below is the box in the same row.
    grid->setCurrentCell(1, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->Cells(3, 1), Tick);
    EXPECT_NE(grid->currentColumn(), TConcessionsView::AmountColumn);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->Cells(3, 1), Empty);
    // The keyboard passes the column by.
    grid->setCurrentCell(1, 3);
    EXPECT_NE(grid->currentColumn(), TConcessionsView::AmountColumn);

    // The two clicks have cancelled out, so row 1 is unticked, row 2 ticked and row 3 has no
    // index. Pending events are handled first so that the picture shows this state.
    QCoreApplication::processEvents();
    const QImage shown = grid->viewport()->grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shown.save(folder + QStringLiteral("/ConcessionsAmountBoxes.png"), "PNG"));
    const auto pixels = [&](int row) {
        // The grabbed image is measured in device pixels and cell rectangles in logical ones. At a
        // ratio of 2, a cell at (100, 20) is copied from (200, 40).
        const qreal ratio = shown.devicePixelRatio();
        const QRect area = grid->visualRect(grid->model()->index(row, 3));
        return shown.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
    };
    const QImage empty = pixels(1);
    const QImage ticked = pixels(2);
    const QImage none = pixels(3);
    EXPECT_NE(empty, ticked);
    EXPECT_NE(empty, none);
    // A row without an index shows no box: one colour all over.
    const QRgb base = none.pixel(0, 0);
    bool plain = true;
    for (int y = 0; y < none.height() - 1; ++y)
        for (int x = 0; x < none.width() - 1; ++x)
            plain = plain && none.pixel(x, y) == base;
    EXPECT_TRUE(plain);
}

TEST_F(ConcessionsTest, FilesKeepGapsMarksAndPolishNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ulgi"));
    {
        TIniFile other(path);
        other.WriteString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("kept"));
        // A leftover key beyond the rows being saved. Saving must remove it from the column's
        // section but leave the unrelated section alone.
        other.WriteString(QStringLiteral("Column_0"), QStringLiteral("Row_9"), QStringLiteral("stale"));
        other.UpdateFile();
    }
    TConcessionsView view;
    SetRows(view.Concessions, { { "1", "1", "50", Empty, U("Żółw") }, {}, { "3", "2", "4,5", Tick, U("Łódź") } });
    view.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // File rows count from 0, so the ticked third row is Row_2. The blank row between is written
    // with its unticked mark to keep the gap, and nothing is written after the last filled row.
    EXPECT_TRUE(bytes.contains("Row_2=\xFE")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Row_1=\xA8"));
    EXPECT_FALSE(bytes.contains("Row_3"));
    EXPECT_FALSE(bytes.contains("stale"));
    EXPECT_TRUE(bytes.contains("kept"));

    TConcessionsView loaded;
    // Far below the saved rows, to show that loading clears the whole grid and not just the rows
    // found in the file.
    loaded.Concessions->SetCells(0, 150, U("old"));
    loaded.LoadFromFile(path);
    EXPECT_EQ(Row(loaded.Concessions, 1), QStringList({ "1", "1", "50", Empty, U("Żółw") }));
    EXPECT_EQ(Row(loaded.Concessions, 2), QStringList({ "", "", "", Empty, "" }));
    EXPECT_EQ(Row(loaded.Concessions, 3), QStringList({ "3", "2", "4,5", Tick, U("Łódź") }));
    EXPECT_TRUE(loaded.Concessions->Cells(0, 150).isEmpty());

    // An empty grid writes no key, and any other mark loads as a percentage.
    const QString emptyPath = dir.filePath(QStringLiteral("empty.ulgi"));
    TConcessionsView().SaveToFile(emptyPath);
    EXPECT_FALSE(TIniFile(emptyPath).ValueExists(QStringLiteral("Column_3"), QStringLiteral("Row_0")));
    {
        TIniFile odd(emptyPath);
        odd.WriteString(QStringLiteral("Column_0"), QStringLiteral("Row_0"), QStringLiteral("5"));
        odd.WriteString(QStringLiteral("Column_3"), QStringLiteral("Row_0"), QStringLiteral("x"));
        odd.UpdateFile();
    }
    loaded.LoadFromFile(emptyPath);
    EXPECT_EQ(loaded.Concessions->Cells(3, 1), Empty);
}

TEST_F(ConcessionsTest, StateKeepsOnlyTheRowsThatExist)
{
    const QString section = QStringLiteral("Operacja.TConcessionsView");
    {
        TConcessionsView view;
        SetRows(view.Concessions, { { "1", "1", "50", Tick, U("A") }, { "2", "1", "5", Empty, U("B") } });
        view.SaveState();
    }
    // The key holds the column and then the row: G0x2 is column 0 of row 2.
    EXPECT_TRUE(Configuration::Config().ReadString(section, QStringLiteral("G0x2"), QString()) == U("2"));
    {
        TConcessionsView view;
        view.LoadState();
        EXPECT_EQ(Row(view.Concessions, 1), QStringList({ "1", "1", "50", Tick, "A" }));
        // Four columns are emptied but the mark in column 3 stays. A row with nothing but a mark
        // counts as missing, and its old key must go from the configuration.
        view.Concessions->SetCells(0, 2, QString());
        view.Concessions->SetCells(4, 2, QString());
        view.Concessions->SetCells(1, 2, QString());
        view.Concessions->SetCells(2, 2, QString());
        view.SaveState();
    }
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(section, QStringLiteral("G0x2")));
    TConcessionsView view;
    view.LoadState();
    // Row 5 was never saved, yet its box column must hold the unticked mark after loading, not an
    // empty text.
    EXPECT_EQ(view.Concessions->Cells(3, 5), Empty);
}

TEST_F(ConcessionsTest, GroupsProgramReadAndFiles)
{
    Model.Answer("111#s", "111#X2;1/Szko\x92y\r2/" + Lodz() + "\r", true);
    std::unique_ptr<TConcessionGroupsView> view(Make<TConcessionGroupsView>(129));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ConcessionGroups->RowCount(), 21);
    // The row without an index is skipped, but index 3 with an empty name is sent, as 3/ and \r.
    // Sending comes before reading because the read replaces these rows.
    SetRows(view->ConcessionGroups, { { "1", U("Łódź") }, { "", "no index" }, { "3", "" } });
    view->ButtonSend->click();
    view->ButtonRead->click();
    NoErrors();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2@R1/" + Lodz() + "\r3/\r", "111#s" }));
    EXPECT_EQ(Row(view->ConcessionGroups, 1), QStringList({ "1", U("Szkoły") }));
    EXPECT_EQ(Row(view->ConcessionGroups, 2), QStringList({ "2", U("Łódź") }));
    EXPECT_EQ(Row(view->ConcessionGroups, 3), QStringList({ "", "" }));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.GrupyUlg"));
    // Only row 4 has content, and just a name. It must survive the file without an index, with the
    // three blank rows above it, and as Row_3 it is the last one written.
    SetRows(view->ConcessionGroups, { {}, {}, {}, { "", U("Żółw") } });
    view->SaveToFile(path);
    TConcessionGroupsView loaded;
    loaded.LoadFromFile(path);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Row(loaded.ConcessionGroups, row), Row(view->ConcessionGroups, row)) << row;
    EXPECT_FALSE(TIniFile(path).ValueExists(QStringLiteral("Column_0"), QStringLiteral("Row_4")));
}

} // namespace
