/*
 * Exercises the receipt line view: its columns per protocol variant, the numbering of sent lines,
 * the clearing of the grid, the files that store lines and the drawn result. The variant chosen in
 * Protocol decides how many columns the grid has, and sending, saving and loading all work on
 * those columns. Tests that send build the view through Make and read the recorded frames, while
 * the others use a plain local view. Cells are addressed as column, then row, with the headings in
 * row 0, so data begins at row 1.
 */
#include "Operations.Views.ReceiptLine.h"

#include "ModalAnswerer.h"
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Operations.Views.Busy.h"
#include "SalesViewsTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace SalesTest;

namespace {

using ReceiptLineViewTest = SalesViewTest;

QStringList Headings(const TStringGrid* grid)
{
    return Row(grid, 0);
}

TEST_F(ReceiptLineViewTest, TheColumnsFollowTheVariant)
{
    TReceiptLineView view;
    EXPECT_EQ(view.Lines->RowCount(), 30);
    EXPECT_EQ(view.Lines->FixedRows(), 1);
    EXPECT_EQ(view.Lines->FixedCols(), 0);
    // The widest variant comes first, so the step from 4 to 0 also proves that surplus columns are
    // removed, and the later steps prove that they are added back.
    const struct
    {
        int Variant;
        QStringList Headings;
    } cases[] = {
        { 4,
            { "Nazwa towaru", U("Ilość"), "PTU", "Cena", "Brutto", "Rabat", "Nr opisu rab.", "Opis rab.", "Kod",
                "Oil" } },
        { 0, { "Nazwa towaru", U("Ilość"), "PTU", "Cena", "Brutto" } },
        { 1, { "Nazwa towaru", U("Ilość"), "PTU", "Cena", "Brutto", "Rabat" } },
        { 2,
            { "Nazwa towaru", U("Ilość"), "PTU", "Cena", "Brutto", "Rabat", "Nr opisu rab.", "Opis rab.",
                "Opis tow." } },
        { 3, { "Nazwa towaru", U("Ilość"), "PTU", "Cena", "Brutto", "Rabat", "Nr opisu rab.", "Opis rab.", "Kod" } },
    };
    for (const auto& c : cases) {
        Choose(view.Protocol, c.Variant);
        EXPECT_EQ(Headings(view.Lines), c.Headings) << c.Variant;
        EXPECT_EQ(view.Lines->columnWidth(1), 50);
        EXPECT_EQ(view.Lines->columnWidth(4), 65);
        // The name column has no fixed width, so only its lower bound is checked.
        EXPECT_GE(view.Lines->columnWidth(0), 100);
    }
}

TEST_F(ReceiptLineViewTest, RowsAreNumberedFromTheStartNumberToTheFirstEmptyName)
{
    auto* view = Make<TReceiptLineView>(8);
    ASSERT_NE(view, nullptr);
    view->LineNumber->setText(QStringLiteral(" 7 "));
    // A blank is a name, so the row " " is sent; only the truly empty name in the sixth row ends
    // the send, and "Skipped" is not reached.
    SetRows(view->Lines,
        { { "A", "1", "A", "1", "1" }, { "B", "-2", "A", "1", "2" }, { "C", "1", "P10", "1", "1" },
            { " ", "1", "A", "1", "1" }, { "E", "1", "A", "1", "1" }, { "", "1", "A", "1", "1" },
            { "Skipped", "1", "A", "1", "1" } });
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(5));
    EXPECT_EQ(Sent(),
        QList<QByteArray>(
            { "7$lA\r1\rA/1/1/", "0$lB\r2\rA/1/2/", "10$lC\r1\rP/1/1/", "10$l \r1\rA/1/1/", "11$lE\r1\rA/1/1/" }));
    EXPECT_EQ(view->LineNumber->text(), QStringLiteral("12"));

    // No number: from 1. An empty first row sends nothing and writes the
    // start number back.
    view->LineNumber->setText(QStringLiteral("x7"));
    TOperationView::ClearGrid(view->Lines);
    view->ButtonSend->click();
    EXPECT_EQ(Sent().size(), 5);
    EXPECT_EQ(view->LineNumber->text(), QStringLiteral("1"));
}

TEST_F(ReceiptLineViewTest, TheGridIsClearedOnlyAfterASendThatRan)
{
    auto* view = Make<TReceiptLineView>(8);
    ASSERT_NE(view, nullptr);
    view->ClearLinesAfterSend->setChecked(true);
    SetRows(view->Lines, { { "A", "1", "A", "1", "1" } });
    // The handler is called directly while another action is marked as running. It must return
    // without sending, and then it must not clear the grid either, although clearing is switched
    // on.
    Operations::Views::Busy::RunBusy([&] { view->ButtonSendClick(); });
    EXPECT_EQ(view->Lines->Cells(0, 1), QStringLiteral("A"));
    EXPECT_TRUE(Sent().isEmpty());

    // A row that would break the frame: nothing at all is sent.
    SetRows(view->Lines, { { "A", "1", "A", "1", "1" }, { "B\x1b\\", "1", "A", "1", "1" } });
    view->ButtonSend->click();
    EXPECT_TRUE(Sent().isEmpty());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().contains(U("znacznik końca ramki")));
    EXPECT_EQ(view->Lines->Cells(0, 2), QStringLiteral("B\x1b\\"));
    EXPECT_EQ(view->LineNumber->text(), QStringLiteral("1"));

    // Emptying the bad name makes row 2 the end of the list, so the same grid now sends one line.
    view->Lines->SetCells(0, 2, QString());
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1$lA\r1\rA/1/1/" }));
    EXPECT_EQ(view->Lines->Cells(0, 1), QString());
    EXPECT_EQ(view->Lines->Cells(4, 1), QString());
    // The clearing after a send leaves the heading row in place.
    EXPECT_EQ(view->Lines->Cells(0, 0), QStringLiteral("Nazwa towaru"));
}

TEST_F(ReceiptLineViewTest, OnlySendFollowsTheConnection)
{
    TReceiptLineView view;
    // The other buttons show help or work on the grid and on files, so they need no connection.
    view.SetActionsEnabled(false);
    EXPECT_FALSE(view.ButtonSend->isEnabled());
    for (QPushButton* button : { view.DepositsButton, view.ClearButton, view.LoadButton, view.SaveButton })
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(ReceiptLineViewTest, TheDepositHelpNamesTheFourRates)
{
    TReceiptLineView view;
    QString message;
    {
        // The answerer must exist before the click, because the click does not return until the
        // modal dialog closes. Press accepts the dialog and puts its text into message.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        view.DepositsButton->click();
    }
    EXPECT_EQ(message,
        U("W liniach paragonu można wprowadzać kaucje:\r\n  - gdy PTU = \"P6\" - kaucja pobrana\r\n  - gdy PTU = "
          "\"P7\" "
          "- storno kaucji pobranej\r\n  - gdy PTU = \"P10\" - kaucja wydana\r\n  - gdy PTU = \"P11\" - storno "
          "kaucji wydanej"));
}

// Gives each test its own temporary folder, which QTemporaryDir deletes together with the fixture.
class LinesFileTest : public ReceiptLineViewTest
{
protected:
    QString Path(const char* name) const { return FFolder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FFolder;
};

// A cell is stored under the key row * 10 + column, so row 1 uses 10 to 15 in a six-column variant
// and row 4 uses 40 to 45. A row can hold ten columns at most before its keys would run into those
// of the next row.
TEST_F(LinesFileTest, FilesKeepRowsUpToTheLastTextWithGapsAndPolishLetters)
{
    TReceiptLineView view;
    Choose(view.Protocol, 1);
    SetRows(view.Lines,
        { { U("Łódź"), "1", "A", "2,5", "2,5", "-5%" }, { "", "2" }, {}, { " Mleko ", "1", "B", "3", "3", "" } });
    {
        QFile file(Path("lines.lpr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file already holds a foreign section and an old key in [Lines]. Saving must keep the
        // first and drop the second.
        file.write("[Inne]\r\nKlucz=1\r\n[Lines]\r\n90=stale\r\n");
    }
    view.SaveToFile(Path("lines.lpr"));
    QFile file(Path("lines.lpr"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("[Inne]\r\nKlucz=1\r\n")) << bytes.constData();
    // The text is stored in Windows-1250. The literal is split after \xF3 because a hex escape
    // takes in every hex digit that follows, and the letter d is one.
    EXPECT_TRUE(bytes.contains("10=\xA3\xF3"
                               "d\x9F\r\n11=1\r\n12=A\r\n13=2,5\r\n14=2,5\r\n15=-5%\r\n"));
    // Missing cells and the blank third row are written as empty values, so the gap keeps its
    // place on reading.
    EXPECT_TRUE(bytes.contains("20=\r\n21=2\r\n22=\r\n"));
    EXPECT_TRUE(bytes.contains("30=\r\n31=\r\n32=\r\n33=\r\n34=\r\n35=\r\n40="));
    EXPECT_TRUE(bytes.contains("41=1\r\n42=B\r\n43=3\r\n44=3\r\n45=\r\n"));
    // Row 4 is the last with text, so no key of row 5 is written.
    EXPECT_FALSE(bytes.contains("50="));
    EXPECT_FALSE(bytes.contains("stale"));

    TReceiptLineView loaded;
    Choose(loaded.Protocol, 1);
    // This cell lies outside the saved rows; loading has to empty it, not just overwrite the rows
    // found in the file.
    loaded.Lines->SetCells(2, 20, QStringLiteral("old"));
    loaded.LoadFromFile(Path("lines.lpr"));
    EXPECT_EQ(Row(loaded.Lines, 1), QStringList({ U("Łódź"), "1", "A", "2,5", "2,5", "-5%" }));
    EXPECT_EQ(Row(loaded.Lines, 2), QStringList({ "", "2", "", "", "", "" }));
    // Spaces around a value do not survive the file: " Mleko " comes back as "Mleko".
    EXPECT_EQ(Row(loaded.Lines, 4), QStringList({ "Mleko", "1", "B", "3", "3", "" }));
    EXPECT_EQ(loaded.Lines->Cells(2, 20), QString());
}

TEST_F(LinesFileTest, ReadingTakesTheColumnsOfTheVariantAndRefusesNoFile)
{
    {
        QFile file(Path("ten.lpr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Key 19 is row 1, column 9; 120 is row 12 and 290 is row 29, the last one in a grid of 30
        // rows with its heading. Key 300 would be row 30, which does not exist.
        file.write("[Lines]\r\n10=Olej\r\n19=OIL\r\n120=Dwunasty\r\n290=Ostatni\r\n300=Poza\r\n");
    }
    TReceiptLineView view;
    view.LoadFromFile(Path("ten.lpr"));
    // Variant 0 has five columns, so key 19 is passed over. It is read only after variant 4 brings
    // the tenth column and the file is loaded again.
    EXPECT_EQ(view.Lines->ColCount(), 5);
    EXPECT_EQ(view.Lines->Cells(0, 1), QStringLiteral("Olej"));
    EXPECT_EQ(view.Lines->Cells(0, 12), QStringLiteral("Dwunasty"));
    EXPECT_EQ(view.Lines->Cells(0, 29), QStringLiteral("Ostatni"));
    Choose(view.Protocol, 4);
    view.LoadFromFile(Path("ten.lpr"));
    EXPECT_EQ(view.Lines->Cells(9, 1), QStringLiteral("OIL"));

    // A file that cannot be read leaves every cell as it was.
    QDir(FFolder.path()).mkdir(QStringLiteral("folder.lpr"));
    EXPECT_THROW(view.LoadFromFile(Path("folder.lpr")), EIniFileError);
    EXPECT_EQ(view.Lines->Cells(0, 1), QStringLiteral("Olej"));
}

TEST_F(LinesFileTest, TheButtonsAskForTheFile)
{
    TReceiptLineView view;
    SetRows(view.Lines, { { "Chleb", "1", "A", "1", "1" } });
    const QString path = Path("asked.lpr");
    {
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            // The cast to a reference throws if the view opens some other kind of dialog, so a
            // wrong dialog cannot pass unnoticed.
            auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(fileDialog.windowTitle(), U("Do jakiego pliku zapisać linie paragonu?"));
            EXPECT_EQ(fileDialog.defaultSuffix(), QStringLiteral("lpr"));
            fileDialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        view.SaveButton->click();
    }
    ASSERT_TRUE(QFile::exists(path));
    // The grid is emptied first, so that the text found after loading can only come from the file.
    view.ClearButton->click();
    EXPECT_EQ(view.Lines->Cells(0, 1), QString());
    {
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(fileDialog.windowTitle(), U("Z jakiego pliku odczytać linie paragonu?"));
            fileDialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        view.LoadButton->click();
    }
    EXPECT_EQ(view.Lines->Cells(0, 1), QStringLiteral("Chleb"));
}

TEST_F(ReceiptLineViewTest, ScreenshotWithTenColumns)
{
    TReceiptLineView view;
    Choose(view.Protocol, 4);
    SetRows(view.Lines,
        { { U("Olej napędowy"), "40,5", "A", "6,49", "262,85", "-2%", "3", "Stały klient", "590123", "ON-1" },
            { U("Płyn"), "1", "B", "12", "12" } });
    view.resize(820, 420);
    view.show();
    ASSERT_TRUE(AppTest::WaitFor([&] { return view.isVisible(); }));
    // The condition is never true, so this simply lets the time limit run out and gives the window
    // a chance to paint.
    AppTest::WaitFor([] { return false; }, 50);

    // Every one of the ten columns lies inside the grid's visible area.
    ASSERT_EQ(view.Lines->ColCount(), 10);
    // The right edge of the tenth column in viewport coordinates. It may not pass the viewport's
    // edge and may fall at most 20 pixels short of it.
    const int lastRight = view.Lines->columnViewportPosition(9) + view.Lines->columnWidth(9);
    EXPECT_LE(lastRight, view.Lines->viewport()->width());
    // The name column takes the width the others leave.
    EXPECT_GE(lastRight, view.Lines->viewport()->width() - 20);
    EXPECT_EQ(view.Lines->Cells(9, 0), QStringLiteral("Oil"));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/ReceiptLineView.png");
    ASSERT_TRUE(view.grab().save(path, "PNG"));
    // RGB32 makes the pixels opaque, so they compare directly with qRgb values.
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), view.size() * view.devicePixelRatio());

    // The heading of the last column is drawn shaded with its text on it,
    // and the filled cell of the first row shows text on white.
    const qreal ratio = view.devicePixelRatio();
    // Cuts one cell out of the picture. The cell's rectangle is relative to the viewport, so it is
    // moved into view coordinates and then scaled, because the picture is in device pixels.
    auto area = [&](int column, int row) {
        const QRect cell = view.Lines->visualRect(view.Lines->model()->index(row, column));
        const QPoint topLeft = view.Lines->viewport()->mapTo(&view, cell.topLeft());
        return image.copy(QRect(topLeft * ratio, cell.size() * ratio));
    };
    // Collects the distinct colours of a cell. A cell without text has at most two, and drawn text
    // adds more through its smoothed edges.
    auto colours = [](const QImage& picture) {
        QSet<QRgb> set;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                set.insert(picture.pixel(x, y));
        return set;
    };
    const QImage heading = area(9, 0);
    EXPECT_GT(colours(heading).size(), 2) << "no text in the heading";
    // The sample is taken in the top rows of the cell, clear of the text in the middle.
    EXPECT_NE(heading.pixel(heading.width() / 2, 1), qRgb(255, 255, 255)) << "the heading is not shaded";
    EXPECT_GT(colours(area(9, 1)).size(), 2) << "the oil value is not drawn";
    EXPECT_EQ(colours(area(9, 3)).size() <= 2, true) << "an empty cell shows something";
}

} // namespace
