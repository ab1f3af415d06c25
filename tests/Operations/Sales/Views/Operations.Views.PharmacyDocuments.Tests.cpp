/*
 * Drives the four pharmacy document views by their operation ids 49, 52, 53 and 54 and compares
 * the bytes that reach the printer with literal frames. A test makes a view, edits its controls,
 * clicks the send button and waits for the expected number of frames before it reads Sent(). Where
 * settings matter, it saves the view, calls Restart() and makes a new view of the same id, so that
 * just the stored keys can carry the inputs over. The fixture's Errors list collects failures and
 * is checked next to the frames.
 */
#include "Common.Conversions.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Operations.Views.DrugDescription.h"
#include "Operations.Views.DrugEvaluation.h"
#include "Operations.Views.DrugOrder.h"
#include "Operations.Views.PharmacyCashdeskReport.h"
#include "Protocol.Commands.Fields.h"
#include "SalesViewsTestSupport.h"
#include "Screenshot.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

using namespace SalesTest;

namespace {

using PharmacyDocumentsTest = SalesViewTest;

// Midnight of the given day. A date that cannot be encoded fails the calling test but does not
// stop it; the value starts at 0, so the caller still gets a defined result.
TDateTime At(int y, int mo, int d)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(y, mo, d, 0, 0, 0, value));
    return value;
}

// "Gotówka" in the Mazovia code page, the session's default.
const QByteArray Gotowka = "Got\xA2wka";

// The enabling of an edit is a matter of the screen alone: the five amounts disabled at the start
// still appear in both expected frames with their texts.
TEST_F(PharmacyDocumentsTest, DrugEvaluationSendsEveryEditEnabledOrNot)
{
    std::unique_ptr<TDrugEvaluationView> view(Make<TDrugEvaluationView>(49));
    ASSERT_NE(view, nullptr);
    // The date edit starts with today's date in this format, so the first frame cannot be a pure
    // literal and is put together around this value.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    for (QLineEdit* edit : { view->Limit, view->PonadLimit, view->OplataPodst, view->Doplata, view->Refundacja })
        EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
    view->ButtonSend->click();
    // The box enables its own edit and leaves the neighbours as they were. In the frame it turns
    // the fourth parameter from 0 to 1.
    view->NieDrukujDoplata->setChecked(true);
    EXPECT_TRUE(view->Doplata->isEnabled());
    EXPECT_FALSE(view->OplataPodst->isEnabled());
    // The decimal comma goes out as a point: the seventh amount changes from 3.19 to 1.5, without
    // padding to two decimals, while the equal sixth amount stays 3.19.
    view->Doplata->setText(QStringLiteral("1,5"));
    // The date is free text for the view: this form differs from the initial yyyy-MM-dd and still
    // reaches the frame unchanged.
    view->Data->setText(QStringLiteral("15.03.25"));
    // The index of the chosen item becomes the first parameter, so the second frame begins with 2
    // instead of 0.
    Choose(view->TrybPracyObcinacza, 2);
    view->ButtonSend->click();
    // Both frames must have arrived before the list is compared; the assertion ends the test here
    // if they have not.
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    const QByteArray texts = "Relifex\rtabl.powl. 0.5 g\r20 szt\rB\r1\r1\r" + Gotowka + "\rRp. U30\rR3\rNowak\r";
    const QByteArray persons = "\r\rJan Kowalski\rAnna Nowak\rKCh:17\rmalopolskie\r";
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0;0;0;0;0;0*w" + texts + today + persons
                + "29.99/29.99/2.10/11.23/26.80/3.19/3.19/11.23/18.76/",
            "2;0;0;1;0;0*w" + texts + "15.03.25" + persons + "29.99/29.99/2.10/11.23/26.80/3.19/1.5/11.23/18.76/" }));
}

// Enabling is not an input of its own but follows from the restored box: Refundacja comes back
// enabled because its box was saved checked, and Limit stays disabled because its box was not
// touched.
TEST_F(PharmacyDocumentsTest, DrugEvaluationKeepsItsInputsAndEnabling)
{
    {
        std::unique_ptr<TDrugEvaluationView> view(Make<TDrugEvaluationView>(49));
        view->NieDrukujRefundacja->setChecked(true);
        view->Data->setText(QStringLiteral("2020-01-02"));
        view->Refundacja->setText(QStringLiteral("7"));
        Choose(view->TrybPracyObcinacza, 1);
        // The view is saved explicitly and destroyed at the end of the block, before Restart(), so
        // the second view has nothing but the settings to read from.
        view->SaveState();
    }
    Restart();
    std::unique_ptr<TDrugEvaluationView> view(Make<TDrugEvaluationView>(49));
    // A kept date replaces today's.
    EXPECT_EQ(view->Data->text(), QStringLiteral("2020-01-02"));
    EXPECT_EQ(view->Refundacja->text(), QStringLiteral("7"));
    EXPECT_TRUE(view->Refundacja->isEnabled());
    EXPECT_FALSE(view->Limit->isEnabled());
    EXPECT_EQ(view->TrybPracyObcinacza->currentIndex(), 1);
}

// The chosen version decides both the rows of the grid and the layout of the frame. Row 0 is the
// header and the last row the total, so nine rows mean seven rates and seven rows mean five.
TEST_F(PharmacyDocumentsTest, CashdeskReportSendsTheAmountsOfItsVersion)
{
    std::unique_ptr<TPharmacyCashdeskReportView> view(Make<TPharmacyCashdeskReportView>(52));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Amounts->RowCount(), 9);
    view->ButtonSend->click();
    Choose(view->ProtocolVersion, 0);
    EXPECT_EQ(view->Amounts->RowCount(), 7);
    EXPECT_EQ(Row(view->Amounts, 5), QStringList({ "Z", "5000", "0" }));
    // This is the VAT cell of the Z row, column 2 of row 5. The shorter frame has no place for it,
    // so the 9 must not turn up there.
    view->Amounts->SetCells(2, 5, QStringLiteral("9"));
    // The total is not added up again: the first gross amount goes out as 1.5, yet the total after
    // the rates is still the 15000 of the samples.
    view->Amounts->SetCells(1, 1, QStringLiteral("1,5"));
    // An emptied sign still goes out as a single space, which keeps its place before the \r; both
    // frames therefore show the same " \r".
    view->AdvancesSign->clear();
    view->SkipCashBlock->setChecked(true);
    // The frame takes the inputs as they are at the click. The version is changed right
    // afterwards, before the wait, and the second expected frame still has the seven-row layout.
    view->ButtonSend->click();
    // A version change writes its sample amounts over edited ones.
    Choose(view->ProtocolVersion, 1);
    EXPECT_EQ(Row(view->Amounts, 1), QStringList({ "A", "1000", "220" }));
    EXPECT_EQ(Row(view->Amounts, 8), QStringList({ "Razem", "15000", "480" }));
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // Five rates: six gross amounts, and no VAT amount of the Z row.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "21;11;16;00;00;21;11;30;23;59;0;0;1*r3\rAnna Nowak\r1\r100\r"
                            "1000/2000/3000/4000/0/0/5000/15000/220/140/0/120/0/0/0/480/ \r234.56/123.45/1234.56/",
            "21;11;16;00;00;21;11;30;23;59;0;1*r3\rAnna Nowak\r1\r100\r"
            "1.5/2000/3000/4000/5000/15000/220/140/0/120/480/ \r234.56/123.45/1234.56/" }));
}

// The grid grows and shrinks with its version, and the two boxes below have to follow it. The
// order 0, 1, 0 covers both directions, so a height that could only grow would fail on the last
// pass.
TEST_F(PharmacyDocumentsTest, CashdeskGridIsAsHighAsItsRowsWithTheBoxesBelow)
{
    std::unique_ptr<TPharmacyCashdeskReportView> view(Make<TPharmacyCashdeskReportView>(52));
    // Shown, so that the grid lays out its viewport at once.
    Owner.resize(600, 520);
    Owner.show();
    view->resize(600, 520);
    for (int version : { 0, 1, 0 }) {
        SCOPED_TRACE(version);
        Choose(view->ProtocolVersion, version);
        // Lets pending layout events run before the geometry is read.
        QCoreApplication::processEvents();
        int rows = 0;
        for (int row = 0; row < view->Amounts->RowCount(); ++row)
            rows += view->Amounts->rowHeight(row);
        // The viewport is as high as its rows together, header included, so there is neither an
        // empty strip nor anything to scroll; the maximum of 0 below says the latter.
        EXPECT_EQ(view->Amounts->viewport()->height(), rows);
        EXPECT_EQ(view->Amounts->verticalScrollBar()->maximum(), 0);
        // QRect::bottom() is the last row of pixels inside the rectangle, so 1 leads to the first
        // one below the grid and 6 is the gap before the boxes.
        const int below = view->Amounts->geometry().bottom() + 1 + 6;
        EXPECT_EQ(view->SkipVATBlock->y(), below);
        EXPECT_EQ(view->SkipCashBlock->y(), below);
        EXPECT_GT(view->SkipCashBlock->x(), view->SkipVATBlock->x());
    }
}

// The order of loading matters: choosing a version writes its sample amounts, so amounts restored
// before the version would be overwritten. The 77 survives only if the version comes first.
TEST_F(PharmacyDocumentsTest, CashdeskReportRestoresVersionThenAmounts)
{
    {
        std::unique_ptr<TPharmacyCashdeskReportView> view(Make<TPharmacyCashdeskReportView>(52));
        Choose(view->ProtocolVersion, 0);
        view->Amounts->SetCells(1, 2, QStringLiteral("77"));
        view->Amounts->SetCells(2, 1, QString());
        view->SaveState();
    }
    Restart();
    {
        std::unique_ptr<TPharmacyCashdeskReportView> view(Make<TPharmacyCashdeskReportView>(52));
        EXPECT_EQ(view->ProtocolVersion->currentIndex(), 0);
        EXPECT_EQ(view->Amounts->RowCount(), 7);
        EXPECT_EQ(view->Amounts->Cells(1, 2), QStringLiteral("77"));
        // The emptied cell left no key: its sample amount is back.
        EXPECT_EQ(view->Amounts->Cells(2, 1), QStringLiteral("220"));
        // Going back to the nine-row version replaces the 77 with the sample 2000, and the second
        // save has to store that.
        Choose(view->ProtocolVersion, 1);
        view->SaveState();
    }
    Restart();
    // The erased section keeps no key of the seven-row grid's old cells.
    const QString section = QStringLiteral("Operacja.TPharmacyCashdeskReportView");
    // A cell's key is G, the column, x and the row, so G1x2 is column 1 of row 2. The default "-"
    // would show that the key is missing, and 77 that the old value was left behind.
    EXPECT_EQ(Configuration::Config().ReadString(section, QStringLiteral("G1x2"), QStringLiteral("-")),
        QStringLiteral("2000"));
    std::unique_ptr<TPharmacyCashdeskReportView> view(Make<TPharmacyCashdeskReportView>(52));
    EXPECT_EQ(view->Amounts->RowCount(), 9);
    EXPECT_EQ(view->Amounts->Cells(1, 2), QStringLiteral("2000"));
}

// The box changes a parameter and the enabling of the edit, not the text: "Paragon nr 151900" is
// in both full frames, while the seventh parameter goes from 1 to 0 when the box is checked.
TEST_F(PharmacyDocumentsTest, DrugOrderAlwaysSendsTheReceiptNumber)
{
    std::unique_ptr<TDrugOrderView> view(Make<TDrugOrderView>(53));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ReceiptNumber->isEnabled());
    view->AcceptanceDate()->SetDateTime(At(2025, 3, 15));
    view->ReleaseDate()->SetDateTime(At(2025, 3, 17));
    view->ButtonSend->click();
    view->SkipReceiptNumber->setChecked(true);
    EXPECT_TRUE(view->ReceiptNumber->isEnabled());
    // The spaces around the number are dropped: the last parameter reads 2.
    view->CopyCount->setText(QStringLiteral(" 2 "));
    view->Patient->setText(U("Łódź"));
    view->ButtonSend->click();
    // The dates go out unchecked: an empty selector reads as the day before
    // the epoch.
    view->ReleaseDate()->Clear();
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(3));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // With the epoch at 1899-12-30 the day before is 1899-12-29, sent with a two-digit year as
    // 99;12;29. The prefix is enough here, as the texts are covered by the two frames below.
    EXPECT_TRUE(Sent().back().startsWith("25;03;15;99;12;29;0;2*k"));
    EXPECT_EQ(Sent().mid(0, 2),
        QList<QByteArray>({ "25;03;15;25;03;17;1;1*k123/42\rAnna Nowak\rJan Kowalski\rAnna Nowak\rParagon nr 151900/",
            "25;03;15;25;03;17;0;2*k123/42\rAnna Nowak\r\x9C\xA2"
            "d\xA6\rAnna Nowak\rParagon nr 151900/" }));
}

// Checking the box is what enables the receipt number, so after a restart the restored box has to
// bring the enabled edit with it.
TEST_F(PharmacyDocumentsTest, DrugOrderKeepsTheBoxAndItsEnabling)
{
    {
        std::unique_ptr<TDrugOrderView> view(Make<TDrugOrderView>(53));
        view->SkipReceiptNumber->setChecked(true);
        view->OrderNumber->setText(QStringLiteral("9/9"));
        view->SaveState();
    }
    Restart();
    std::unique_ptr<TDrugOrderView> view(Make<TDrugOrderView>(53));
    EXPECT_TRUE(view->SkipReceiptNumber->isChecked());
    EXPECT_TRUE(view->ReceiptNumber->isEnabled());
    EXPECT_EQ(view->OrderNumber->text(), QStringLiteral("9/9"));
}

// The name ends with \r and the description with byte 255, which is sent even after an empty memo.
// The line breaks in between stay \n. The expected literal is split before the d because C++ would
// otherwise read it as another digit of the hex escape \xA2.
TEST_F(PharmacyDocumentsTest, DrugDescriptionSendsTheLinesAndByte255)
{
    std::unique_ptr<TDrugDescriptionView> view(Make<TDrugDescriptionView>(54));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Description->toPlainText().isEmpty());
    view->ButtonSend->click();
    view->Description->setPlainText(U("Łódź\nB\n"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "*tRelifex\r\xFF",
            "*tRelifex\r\x9C\xA2"
            "d\xA6\nB\n\xFF" }));
}

// Opis_Linie holds the number of lines and Opis_0, Opis_1 and so on their texts. A missing count
// differs from a count of 0: the first leaves the memo alone, the second empties it. The capped
// case expects 9999 line breaks, which is 10000 empty lines joined together.
TEST_F(PharmacyDocumentsTest, DrugDescriptionLines)
{
    const QString section = QStringLiteral("Operacja.TDrugDescriptionView");
    const auto write = [&](const char* key, const QString& value) {
        Configuration::Config().WriteString(section, QLatin1String(key), value);
    };
    const struct
    {
        const char* Name;
        std::function<void()> Store;
        QString Expected;
    } cases[] = {
        { "never saved keeps the memo", [] {}, U("kept") },
        { "zero empties it", [&] { write("Opis_Linie", QStringLiteral("0")); }, QString() },
        { "a missing line reads empty",
            [&] {
                write("Opis_Linie", QStringLiteral("3"));
                write("Opis_0", U("Łódź"));
                write("Opis_2", QStringLiteral("c"));
            },
            U("Łódź\n\nc") },
        // A damaged file cannot make the view read for ever.
        { "an absurd count is capped", [&] { write("Opis_Linie", QStringLiteral("2147483647")); },
            QString(9999, QLatin1Char('\n')) },
    };
    for (const auto& c : cases) {
        // Without the reset a case would still find the keys written by the one before it, such as
        // Opis_0 and Opis_2.
        AppTest::ResetSettings();
        c.Store();
        TDrugDescriptionView view;
        // The text set before loading shows whether LoadState() replaced the memo or left it as it
        // was.
        view.Description->setPlainText(U("kept"));
        view.LoadState();
        EXPECT_EQ(view.Description->toPlainText(), c.Expected) << c.Name;
    }
    AppTest::ResetSettings();
    {
        TDrugDescriptionView view;
        view.Description->setPlainText(QStringLiteral("a\nb\nc"));
        view.SaveState();
        view.Description->setPlainText(QStringLiteral("x"));
        view.SaveState();
    }
    // The section is written afresh: no line of the longer text is left.
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(section, QStringLiteral("Opis_1")));
    TDrugDescriptionView view;
    view.LoadState();
    EXPECT_EQ(view.Description->toPlainText(), QStringLiteral("x"));
}

// Every control within the view the operations window gives it, none under
// the send button.
TEST_F(PharmacyDocumentsTest, ScreenshotsOfTheFourDocuments)
{
    // The caller names the lowest control, since the lambda does not search for it. Its last pixel
    // row must lie above the top of the send button.
    auto check = [](TOperationView& view, const QString& name, const QList<const QWidget*>& controls,
                     const QWidget* lowest, const QPushButton* send) {
        view.resize(640, 520);
        AppTest::CheckScreenshot(view, name, controls);
        EXPECT_LT(lowest->geometry().bottom(), send->y()) << name.toStdString();
    };
    std::unique_ptr<TDrugEvaluationView> drug(Make<TDrugEvaluationView>(49));
    check(*drug, QStringLiteral("DrugEvaluation"),
        { drug->Nazwa, drug->Oplata, drug->Wartosc, drug->Data, drug->Lekarz, drug->NieDrukujLimit, drug->Doplata,
            drug->NieDrukujRefundacja, drug->Wojewodztwo, drug->IloscLekospis, drug->TrybPracyObcinacza,
            drug->ButtonSend },
        drug->TrybPracyObcinacza, drug->ButtonSend);
    // The new view starts with the nine-row grid, the taller of the two, so its boxes are checked
    // at their lowest position.
    std::unique_ptr<TPharmacyCashdeskReportView> report(Make<TPharmacyCashdeskReportView>(52));
    check(*report, QStringLiteral("PharmacyCashdeskReport"),
        { report->ProtocolVersion, report->FromDateAndTime(), report->ToDateAndTime(), report->Cashier,
            report->Receipt2, report->AdvancesSign, report->Amounts, report->SkipVATBlock, report->SkipCashBlock,
            report->ButtonSend },
        report->SkipCashBlock, report->ButtonSend);
    std::unique_ptr<TDrugOrderView> order(Make<TDrugOrderView>(53));
    check(*order, QStringLiteral("DrugOrder"),
        { order->AcceptanceDate(), order->ReleaseDate(), order->OrderNumber, order->SkipReceiptNumber,
            order->ReceiptNumber, order->Salesman, order->CopyCount, order->ButtonSend },
        order->CopyCount, order->ButtonSend);
    std::unique_ptr<TDrugDescriptionView> description(Make<TDrugDescriptionView>(54));
    check(*description, QStringLiteral("DrugDescription"),
        { description->DrugName, description->Description, description->ButtonSend }, description->Description,
        description->ButtonSend);
}

// A printer error reaches the user; what the user typed stays.
TEST_F(PharmacyDocumentsTest, APrinterErrorKeepsTheInputs)
{
    // In this mode the error is expected to be there as soon as the click returns, which is why
    // nothing below waits.
    UseErrorMode(ehmQueryResults);
    const struct
    {
        int Id;
        const char* Mnemonic;
    } cases[] = { { 49, "*w" }, { 52, "*r" }, { 53, "*k" }, { 54, "*t" } };
    // The views are made through their common base, so the same steps serve the four ids; each is
    // paired with the command its frame carries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        // The count of 1 below is meant for one view, so errors of the previous one have to go
        // first.
        Errors.clear();
        Model.Fail(c.Mnemonic, 5);
        std::unique_ptr<TOperationView> view(Make<TOperationView>(c.Id));
        ASSERT_NE(view, nullptr);
        QStringList before;
        view->CaptureSnapshot(before);
        view->PrimaryButton()->click();
        EXPECT_EQ(Errors.size(), 1);
        QStringList after;
        view->CaptureSnapshot(after);
        EXPECT_EQ(after, before);
        // A failed send must leave the button usable, so that the user can try again with the same
        // inputs.
        EXPECT_TRUE(view->PrimaryButton()->isEnabled());
    }
}

// Labels are compared twice: equality with Translate() alone would also hold if it gave back the
// Polish text, so the second check demands a different one. The frames keep the beginnings they
// have in Polish.
TEST_F(PharmacyDocumentsTest, TheDocumentsWorkInEnglish)
{
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        std::unique_ptr<TPharmacyCashdeskReportView> report(Make<TPharmacyCashdeskReportView>(52));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Title->text(), Translate(U("Raport kasowy w formacie dla aptek")));
        EXPECT_NE(report->Title->text(), U("Raport kasowy w formacie dla aptek"));
        EXPECT_EQ(report->Amounts->Cells(1, 0), Translate(U("Brutto [zł]")));
        EXPECT_NE(report->Amounts->Cells(1, 0), U("Brutto [zł]"));
        report->ButtonSend->click();
        std::unique_ptr<TDrugEvaluationView> drug(Make<TDrugEvaluationView>(49));
        EXPECT_NE(drug->TrybPracyObcinacza->itemText(0), U("Z całkowitym odcięciem"));
        // Sample data stays Polish.
        EXPECT_EQ(drug->Platne->text(), U("Gotówka"));
        drug->ButtonSend->click();
        ASSERT_TRUE(WaitForSent(2));
        EXPECT_TRUE(Sent()[0].startsWith("21;11;16;00;00;21;11;30;23;59;0;0;1*r3\r"));
        EXPECT_TRUE(Sent()[1].startsWith("0;0;0;0;0;0*wRelifex\r"));
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    }
    // The views are gone by the end of the block above; the language is put back so that later
    // tests find Polish again.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace
