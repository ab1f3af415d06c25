/*
 * Drives the taxi receipt views as a user would: inputs are filled, ButtonSend is clicked, and the
 * frames that reach the printer are compared byte for byte. Sent() gathers the frames of a whole
 * test in click order, so WaitForSent is given the total so far and comes before the comparison.
 * The memo and line file tests send nothing and instead carry data from one view to a new one
 * through the settings or a file. Grid cells are addressed by column first, then row, with the
 * captions in row 0.
 */
#include "Common.IniFile.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "ModalAnswerer.h"
#include "Operations.Views.TaxiReceiptCancel.h"
#include "Operations.Views.TaxiReceiptClose.h"
#include "Operations.Views.TaxiReceiptLines.h"
#include "Operations.Views.TaxiReceiptOpen.h"
#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"
#include "TestValues.h"
#include "UI.GridCellCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

using namespace SalesTest;

namespace {

// "Łódź" in the Mazovia code page, the session's default.
using TaxiViewTest = SalesViewTest;

// Made under their labels before any layout moves them, at their Part's
// width or wider where the font's digits need it.
TEST(TaxiViews, TheTripSelectorsAreMadeUnderTheirLabelsAtTheirPartsSize)
{
    // A plain TEST without the fixture: the views have no parent and are never shown or resized,
    // so the geometry read is the one given at construction.
    const TTaxiReceiptOpenView open(nullptr);
    const TTaxiReceiptCloseView close(nullptr);
    const std::pair<const TDateTimeSelector*, const QLabel*> selectors[] = {
        { open.TripBegin(), open.TripBeginLabel },
        { open.TripEnd(), open.TripEndLabel },
        { close.TripBegin(), close.TripBeginLabel },
        { close.TripEnd(), close.TripEndLabel },
    };
    // The selector belongs 17 below the top of its label and is 24 high. A size hint of 150 gives
    // a width of 180, one of 210 gives 210.
    for (const auto& [selector, label] : selectors) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(selector->geometry(),
            QRect(label->x(), label->y() + 17, std::max(180, selector->minimumSizeHint().width()), 24));
    }
}

// Sends the same inputs twice, changing only the receipt type in between, so differences between
// the two frames come from that choice.
TEST_F(TaxiViewTest, OpenSendsTheTripOnlyOnLine)
{
    std::unique_ptr<TTaxiReceiptOpenView> view(Make<TTaxiReceiptOpenView>(163));
    ASSERT_NE(view, nullptr);
    // The customer number can be typed only once a kind of identifier is chosen.
    EXPECT_FALSE(view->CustomerId->isEnabled());
    view->TripBegin()->SetDateTime(Date(2025, 3, 15, 9, 5));
    view->TripEnd()->SetDateTime(Date(2025, 3, 15, 9, 37));
    // The trailing empty lines are not sent: in both frames the customer number follows the single
    // text line directly.
    view->AdditionalLines->setPlainText(U("Łódź\n\n"));
    Choose(view->CustomerIdType, 1);
    EXPECT_TRUE(view->CustomerId->isEnabled());
    view->CustomerId->setText(U("123"));
    view->ButtonSend->click();
    Choose(view->ReceiptType, 1);
    EXPECT_FALSE(view->TripBegin()->isEnabled());
    EXPECT_FALSE(view->Distance->isEnabled());
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    NoErrors(Errors);
    // Off-line the sixth parameter drops from 1 to 0 and the frame ends after the first 1624,
    // without the two times and the value behind them. KN 32918 and 1624 are not set here, so they
    // are what the view holds when made.
    EXPECT_EQ(Sent(),
        QList<QByteArray>(
            { "1;1;0;1;0;1xh" + Lodz() + "\r123\rKN 32918\r1624\r2025-03-15 09:05\r2025-03-15 09:37\r1624\r",
                "1;1;0;1;0;0xh" + Lodz() + "\r123\rKN 32918\r1624\r" }));
}

TEST_F(TaxiViewTest, OpenAndCloseRefuseAnInvalidTripTime)
{
    std::unique_ptr<TTaxiReceiptOpenView> open(Make<TTaxiReceiptOpenView>(163));
    std::unique_ptr<TTaxiReceiptCloseView> close(Make<TTaxiReceiptCloseView>(165));
    // One view gets a cleared end and the other a cleared beginning, so both selectors are covered
    // between them.
    open->TripEnd()->Clear();
    EXPECT_EQ(ErrorOf([&] { open->ButtonSend->click(); }), U("Podana data jest niepełna lub nieprawidłowa."));
    close->TripBegin()->Clear();
    EXPECT_EQ(ErrorOf([&] { close->ButtonSend->click(); }), U("Podana data jest niepełna lub nieprawidłowa."));
    // The date is checked before anything is sent, so a refusal leaves no partial frame behind.
    EXPECT_TRUE(Sent().isEmpty());
    // Off-line sends no times, so they need not make dates.
    Choose(open->ReceiptType, 1);
    open->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    NoErrors(Errors);
}

TEST_F(TaxiViewTest, CloseSendsTheDiscountAlsoForNone)
{
    std::unique_ptr<TTaxiReceiptCloseView> view(Make<TTaxiReceiptCloseView>(165));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Discount->isEnabled());
    EXPECT_TRUE(view->DiscountLabel->text().isEmpty());
    view->TripBegin()->SetDateTime(Date(2025, 3, 15, 9, 5));
    view->TripEnd()->SetDateTime(Date(2025, 3, 15, 9, 37));
    view->ButtonSend->click();
    // Choosing a type enables the field and names its unit. With none chosen the label is empty.
    Choose(view->DiscountType, 3);
    EXPECT_TRUE(view->Discount->isEnabled());
    EXPECT_EQ(view->DiscountLabel->text(), U("Rabat zł"));
    view->Discount->setText(U("1,5"));
    view->NonFiscalPartAvailable->setChecked(true);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    NoErrors(Errors);
    // The discount keeps its place even when there is none: 200/150/0/ in the first frame,
    // 200/150/1.5/ in the second, with the typed comma turned into a point. The fourth parameter
    // is the index of the discount type, 0 then 3, and the fifth follows the check box.
    EXPECT_EQ(Sent(),
        QList<QByteArray>(
            { "1;0;0;0;0xeAnna Nowak\r001\rTransakcja 234\r200/150/0/2025-03-15 09:05\r2025-03-15 09:37\r125/",
                "1;0;0;3;1xeAnna Nowak\r001\rTransakcja 234\r200/150/1.5/2025-03-15 09:05\r2025-03-15 09:37\r125/" }));
}

TEST_F(TaxiViewTest, CancelSendsTheFieldsAsTyped)
{
    std::unique_ptr<TTaxiReceiptCancelView> view(Make<TTaxiReceiptCancelView>(166));
    ASSERT_NE(view, nullptr);
    // Empty inputs are no error here. The frame still carries each separator, so the fields keep
    // their positions.
    view->ButtonSend->click();
    view->Cashier->setText(U("Łódź"));
    view->TripTime->setText(U("1920"));
    view->Distance->setText(U("125"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    NoErrors(Errors);
    // The trip time goes out as the typed 1920, and only the name changes, into the printer's code
    // page.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0xe\r\r\r//", "0xe" + Lodz() + "\r\r\r1920/125/" }));
}

TEST_F(TaxiViewTest, MemoLinesAreKept)
{
    const QString section = QStringLiteral("Operacja.TTaxiReceiptOpenView");
    // Each case stores a line count under Linie and the lines under Linia0, Linia1 and so on,
    // counted from zero. The huge case stores a count but no lines, so each line read is empty,
    // and 9999 line breaks make the 10000 lines of the cap.
    const struct
    {
        const char* Name;
        std::function<void()> Store;
        QString Expected;
    } cases[] = {
        // No count: the memo keeps what it holds.
        { "missing", [] {}, U("kept") },
        { "zero clears", [&] { Configuration::Config().WriteString(section, QStringLiteral("Linie"), U("0")); },
            QString() },
        { "a missing line reads empty",
            [&] {
                Configuration::Config().WriteString(section, QStringLiteral("Linie"), U("3"));
                Configuration::Config().WriteString(section, QStringLiteral("Linia0"), U("Łódź"));
                Configuration::Config().WriteString(section, QStringLiteral("Linia2"), U("c"));
            },
            U("Łódź\n\nc") },
        // An absurd count reads no more than the cap.
        { "huge", [&] { Configuration::Config().WriteString(section, QStringLiteral("Linie"), U("2147483647")); },
            QString(9999, QLatin1Char('\n')) },
    };
    for (const auto& c : cases) {
        // Without the reset, Linia0 and Linia2 of the third case would still be there for the huge
        // one and show up in its memo.
        AppTest::ResetSettings();
        c.Store();
        TTaxiReceiptOpenView view;
        // Put in before loading, so that a memo left alone can be told from one that was cleared.
        view.AdditionalLines->setPlainText(U("kept"));
        view.LoadState();
        EXPECT_EQ(view.AdditionalLines->toPlainText(), c.Expected) << c.Name;
    }
    AppTest::ResetSettings();
    {
        // The block ends the saving view, so the text below can come only from the settings.
        TTaxiReceiptCloseView view;
        view.AdditionalLines->setPlainText(U("a\n\nŁódź"));
        view.SaveState();
    }
    TTaxiReceiptCloseView view;
    view.LoadState();
    EXPECT_EQ(view.AdditionalLines->toPlainText(), U("a\n\nŁódź"));
}

TEST_F(TaxiViewTest, LinesSendOnlyAgreedPriceRows)
{
    std::unique_ptr<TTaxiReceiptLinesView> view(Make<TTaxiReceiptLinesView>(164));
    ASSERT_NE(view, nullptr);
    // One caption row and 300 rows for lines.
    EXPECT_EQ(view->Lines->RowCount(), 301);
    EXPECT_EQ(view->LineType->count(), 2);
    // The drop-down writes its item into the cell.
    view->TypeEditor()->ShowFor(1, 0);
    Choose(view->LineType, 1);
    view->Lines->SetCells(1, 1, U("A"));
    view->Lines->SetCells(2, 1, U("12,50"));
    // The empty first entry leaves row 1 as it was set above. Of the others only row 4 has the
    // agreed price type: row 2 has none and row 3 has another, so neither is sent.
    SetRows(view->Lines, { {}, { "", "B", "3" }, { "TAXI", "B", "4" }, { "CENA UMOWNA", "C", "5" } });
    // The last row of the grid, with a type but no other text. It goes out as 0xl//, which shows
    // that the loop reaches the end and that empty values do not stop a row.
    view->Lines->SetCells(0, 300, U("CENA UMOWNA"));
    view->ClearLinesAfterSend->setChecked(true);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    NoErrors(Errors);
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0xlA/12.50/", "0xlC/5/", "0xl//" }));
    // Clearing after the send takes the type cells as well.
    EXPECT_TRUE(view->Lines->Cells(0, 1).isEmpty());
}

// A key is the row number followed by the column number: 10 is row 1, column 0, and 42 is row 4,
// column 2.
TEST_F(TaxiViewTest, LineFilesKeepEveryRowUpToTheLastWithText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.tpr"));
    {
        TTaxiReceiptLinesView view;
        SetRows(view.Lines, { { "CENA UMOWNA", "A", "1" }, {}, { "CENA UMOWNA", U("Ł"), "3" }, { "", "", "x" } });
        view.SaveToFile(path);
    }
    const TIniFile ini(path);
    // The default of a dash tells a missing key from one stored empty.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Lines"), QStringLiteral("10"), U("-")), U("CENA UMOWNA"));
    // Row 2 is empty but lies before the last row with text, so it gets its keys. Row 5 lies after
    // it and gets none.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Lines"), QStringLiteral("20")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Lines"), QStringLiteral("42"), U("-")), U("x"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Lines"), QStringLiteral("50")));
    TTaxiReceiptLinesView view;
    // A leftover far below the rows in the file: loading must clear the whole grid, not just
    // overwrite the rows it finds.
    view.Lines->SetCells(1, 200, U("old"));
    view.LoadFromFile(path);
    EXPECT_EQ(Row(view.Lines, 1), QStringList({ "CENA UMOWNA", "A", "1" }));
    EXPECT_EQ(Row(view.Lines, 2), QStringList({ "", "", "" }));
    EXPECT_EQ(Row(view.Lines, 3), QStringList({ "CENA UMOWNA", U("Ł"), "3" }));
    EXPECT_EQ(Row(view.Lines, 4), QStringList({ "", "", "x" }));
    EXPECT_TRUE(view.Lines->Cells(1, 200).isEmpty());
}

} // namespace
