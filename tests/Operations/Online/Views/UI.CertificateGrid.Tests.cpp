/*
 * Checks a certificate list shown in a string grid: filling, row lookup, selection, removal, text
 * export, translated headings and column widths. The fixture ties one list object to one grid, so
 * a test acts through the list and reads the result from the grid's cells, or moves the grid's
 * current cell and asks the list what is selected. Grid row 0 holds the headings and certificates
 * start at row 1, so row numbers double as the numbers shown in the first column. The column width
 * rule is tested apart as a plain function of measured text widths, with no grid.
 */
#include "UI.CertificateGrid.h"

#include "TestValues.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QSet>
#include <QSignalSpy>

using namespace UI::CertificateGrid;

namespace {

// Both dates are fixed, so the rows and texts expected below differ only by fingerprint and
// subject. The arguments are read as UTF-8, which lets a test pass non-ASCII bytes.
TEReceiptCertificate Certificate(const char* fingerprint, const char* subject)
{
    return TEReceiptCertificate { QString::fromUtf8(fingerprint), QString::fromUtf8(subject),
        QStringLiteral("01-01-2026 00:00"), QStringLiteral("01-01-2036 00:00") };
}

class CertificateGridTest : public ::testing::Test
{
protected:
    // Reads a whole grid row as text, so one comparison covers the cells and their column order.
    // Cells takes the column first, whereas setCurrentCell, used further down, takes the row
    // first.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column)
            cells << Grid.Cells(column, row);
        return cells;
    }

    // Must stay declared before List: members are built in declaration order, and List's
    // initialiser uses the grid's address.
    TStringGrid Grid;
    TCertificateGrid* const List = new TCertificateGrid(&Grid);
};

TEST_F(CertificateGridTest, FillShowsOneRowPerCertificateUnderTheHeadings)
{
    // Building the list object alone sets up the grid: one fixed heading row and one empty row,
    // before the first Fill.
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Grid.FixedRows(), 1);
    EXPECT_EQ(Grid.FixedCols(), 0);
    EXPECT_EQ(Row(0), QStringList({ "Nr", U("Skrót SHA-256"), "Podmiot", U("Ważny od"), U("Ważny do") }));

    QList<TEReceiptCertificate> five;
    for (const char* fp : { "A1", "B2", "C3", "D4", "E5" })
        five << Certificate(fp, "CN=x");
    List->Fill(five);
    // Five certificates and the heading row make six rows.
    EXPECT_EQ(Grid.RowCount(), 6);
    EXPECT_EQ(Row(1), QStringList({ "1", "A1", "CN=x", "01-01-2026 00:00", "01-01-2036 00:00" }));
    EXPECT_EQ(Grid.Cells(0, 5), QStringLiteral("5"));
    TEReceiptCertificate found;
    // The lookup takes a grid row, so 5 is the last certificate, while 6 lies past the end and 0
    // is the heading row.
    EXPECT_TRUE(List->TryGetCertificate(5, found));
    EXPECT_EQ(found.Fingerprint, QStringLiteral("E5"));
    EXPECT_FALSE(List->TryGetCertificate(6, found));
    // A failed lookup clears the result, so E5 from the call before does not linger in it.
    EXPECT_TRUE(found.Fingerprint.isEmpty());
    EXPECT_FALSE(List->TryGetCertificate(0, found));

    // An empty list keeps one empty row, which holds no certificate.
    List->Fill({});
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Row(1), QStringList({ "", "", "", "", "" }));
    EXPECT_FALSE(List->TryGetCertificate(1, found));
    EXPECT_EQ(Row(0)[1], U("Skrót SHA-256"));
}

// The empty row an empty list keeps draws nothing: below the headings the
// grid looks as empty as it is; a certificate's row is tinted.
TEST_F(CertificateGridTest, AnEmptyListShowsNoRowBelowTheHeadings)
{
    Grid.resize(600, 200);
    Grid.show();
    const QColor empty = Grid.palette().color(QPalette::Active, QPalette::Base);
    // Collects the distinct colours painted in the cell at row 1, column 1, cut to the part of it
    // visible in the viewport. A single colour in the set means nothing was drawn there.
    const auto firstRow = [&] {
        const QImage image = Grid.viewport()->grab().toImage();
        const QRect row = Grid.visualRect(Grid.model()->index(1, 1)).intersected(image.rect());
        QSet<QRgb> colours;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    // The empty row is made current first, so the check also covers the drawing of a current cell.
    Grid.setCurrentCell(1, 1);
    EXPECT_EQ(firstRow(), QSet<QRgb>({ empty.rgb() }));

    List->Fill({ Certificate("A1", "a") });
    // The current cell moves to the headings, so that the colour found in row 1 comes from the row
    // itself and not from its being current.
    Grid.setCurrentCell(0, 0);
    EXPECT_FALSE(firstRow().contains(empty.rgb()));
}

// A refill can move the grid's current cell as well, so a handler asks Filling() to tell that from
// a user's choice. The handler here records the answer at each change; the last record comes from
// the setCurrentCell made after Fill returned and must be false.
TEST_F(CertificateGridTest, FillingIsToldApartFromTheUsersSelection)
{
    List->Fill({ Certificate("A1", "a") });
    Grid.setCurrentCell(1, 1);
    QList<bool> fillingAtChange;
    QObject::connect(
        &Grid, &QTableWidget::currentCellChanged, [&](int, int, int, int) { fillingAtChange << List->Filling(); });
    List->Fill({ Certificate("B2", "b"), Certificate("C3", "c") });
    Grid.setCurrentCell(2, 0);
    // Guards the call to last() below, which needs a non-empty list.
    ASSERT_FALSE(fillingAtChange.isEmpty());
    EXPECT_FALSE(fillingAtChange.last());
    EXPECT_FALSE(List->Filling());
    TEReceiptCertificate selected;
    EXPECT_TRUE(List->TryGetSelected(selected));
    EXPECT_EQ(selected.Fingerprint, QStringLiteral("C3"));
}

TEST_F(CertificateGridTest, RemoveFingerprintIgnoresTheCaseOfLetters)
{
    List->Fill({ Certificate("ABCDEF", "a"), Certificate("012345", "b"), Certificate("ABCDEF", "c") });
    // Both entries with this fingerprint go, not just the first, and the one left is renumbered
    // from 2 to 1.
    List->RemoveFingerprint(QStringLiteral("abcdef"));
    ASSERT_EQ(List->Certificates().size(), 1);
    EXPECT_EQ(Row(1), QStringList({ "1", "012345", "b", "01-01-2026 00:00", "01-01-2036 00:00" }));
    EXPECT_EQ(Grid.RowCount(), 2);

    // An unknown fingerprint leaves the grid as it is: no refill.
    Grid.SetCells(2, 1, QStringLiteral("marked"));
    List->RemoveFingerprint(QStringLiteral("FFFF"));
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("marked"));
    // Only ASCII letters fold.
    List->Fill({ Certificate("\xC4\xB0", "dotted") });
    List->RemoveFingerprint(QStringLiteral("i"));
    EXPECT_EQ(List->Certificates().size(), 1);
}

// Each line ends with CR LF, the last one included, and a blank line stands between two
// certificates but not after the last. An empty list gives an empty text.
TEST_F(CertificateGridTest, AsTextGivesFourLinesPerCertificate)
{
    EXPECT_EQ(List->AsText(), QString());
    List->Fill({ Certificate("A1", "CN=Łódź"), Certificate("B2", "CN=b") });
    EXPECT_EQ(List->AsText(),
        U("Skrót SHA-256: A1\r\nPodmiot: CN=Łódź\r\nWażny od: 01-01-2026 00:00\r\nWażny do: 01-01-2036 00:00\r\n"
          "\r\n"
          "Skrót SHA-256: B2\r\nPodmiot: CN=b\r\nWażny od: 01-01-2026 00:00\r\nWażny do: 01-01-2036 00:00\r\n"));
}

TEST_F(CertificateGridTest, HeadingsFollowTheLanguageAndRowsStay)
{
    // The subject equals the Polish heading on purpose: a translation that touched the rows would
    // change it too.
    List->Fill({ Certificate("A1", "Podmiot") });
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(Row(0), QStringList({ "No.", "SHA-256 fingerprint", "Subject", "Valid from", "Valid to" }));
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("Podmiot"));
    // The label "SHA-256 fingerprint" has 19 characters, and the colon and blank make 21.
    EXPECT_EQ(List->AsText().left(21), QStringLiteral("SHA-256 fingerprint: "));
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(Row(0)[2], QStringLiteral("Podmiot"));
    // The language is shared beyond this grid, so it is reset for the tests that run after this
    // one.
    Translation::ResetForTesting();
}

// Free space is the client width less the grid lines and the number and date columns. With 600 it
// is 600 - 26 - 210 = 364; 45 % is 163.8, cut to 163, and the subject gets the remaining 201. With
// 560 it is 324, whose 45 % is 145, below the fingerprint's minimum of 140 + 10, so the subject
// gets 324 - 150 = 174. The case of 1005 with a line width of 1 loses 5 for five columns and so
// matches 1000.
TEST(CertificateGridColumns, WidthsFollowTheFreeSpaceAndKeepTheirMinimums)
{
    TColumnMeasures m;
    m.Pad = 10;
    m.NumberText = 12;
    m.DateText = 90;
    m.FingerprintText = 140;
    m.SubjectText = 110;
    m.Headings = { 16, 100, 60, 70, 95 };
    const struct
    {
        int Client, GridLine;
        std::array<int, ColumnCount> Widths;
    } cases[] = {
        // Number: max(12, 16) + 10; dates: max(90, 70, 95) + 10; free:
        // 1000 - 26 - 210 = 764, 45 % to the fingerprint.
        { 1000, 0, { 26, 343, 421, 105, 105 } },
        { 1005, 1, { 26, 343, 421, 105, 105 } },
        // Narrow: both keep their minimums and the grid scrolls.
        { 300, 0, { 26, 150, 120, 105, 105 } },
        { 0, 1, { 26, 150, 120, 105, 105 } },
        // The fingerprint at its minimum, the subject takes what is left.
        { 560, 0, { 26, 150, 174, 105, 105 } },
        { 600, 0, { 26, 163, 201, 105, 105 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidths(m, c.Client, c.GridLine), c.Widths) << c.Client;
    // A wide bold heading sets its column's minimum.
    m.Headings[2] = 300;
    // The heading of 300 plus the padding of 10 outweighs the subject text of 110.
    EXPECT_EQ(ColumnWidths(m, 300, 0)[2], 310);
}

} // namespace
