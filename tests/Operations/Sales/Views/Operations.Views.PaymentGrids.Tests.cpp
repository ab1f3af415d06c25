/*
 * Tests the grid views for payments and deposits, the payment authorisation and advance views, and
 * the saving of inputs in the invoice and payment views. In the grids a row counts only when its
 * type or kind was set through the cell editor; text in column 0 is merely its display and follows
 * the language. Sending walks the rows from the top and ends at the first one the printer refuses.
 * Kinds, texts and check boxes are then followed through saving and restoring, and a real mouse
 * click tests the check column.
 */
#include "Operations.Views.Deposits.h"
#include "Operations.Views.PaymentForms.h"

#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.GridRows.h"
#include "SalesViewsTestSupport.h"
#include "TestWait.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.GridCellCombo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QTest>

using namespace SalesTest;

namespace {

using PaymentGridTest = SalesViewTest;

// Item indexes of the payment grid's type list: the type number plus one.
constexpr int CashItem = 1;
constexpr int CardItem = 2;
// Item 8 is type 7, which is the 7 in the frames of currency rows.
constexpr int CurrencyItem = 8;

// Sets the type through the editor, then fills the cells from column 1 to the right. Columns
// beyond the given list are not touched, so a short list suits rows with fewer fields. The editor
// takes row and item, while the grid takes column and row.
void SetPayment(TPaymentFormsView* view, int row, int item, const QStringList& cells)
{
    view->TypeEditor()->SetItemIndex(row, item);
    for (int column = 0; column < cells.size(); ++column)
        view->PaymentForms->SetCells(column + 1, row, cells[column]);
}

TEST_F(PaymentGridTest, RowsWithATypeAreSentInTheirShapes)
{
    std::unique_ptr<TPaymentFormsView> view(Make<TPaymentFormsView>(46));
    ASSERT_NE(view, nullptr);
    SetPayment(view.get(), 1, CashItem, { "10,5", "", "EUR" });
    // No type: skipped, text or not.
    view->PaymentForms->SetCells(1, 2, QStringLiteral("99"));
    // The amounts 5 and 2,5 are sent as numbers with a point, but the rate 4,4671 stays as typed.
    SetPayment(view.get(), 3, CurrencyItem, { "5", "", "EUR", "2,5", "4,4671" });
    view->PaymentFormsCellClick(3, TPaymentFormsView::ChangeColumn);
    // The filled precision cell gives the 8 that ends the parameters of this row; a currency row
    // with the cell empty sends 0 there.
    view->PaymentForms->SetCells(TPaymentFormsView::PrecisionColumn, 3, QStringLiteral("x"));
    SetPayment(view.get(), 4, CardItem, { "", "Visa", "EUR" });
    EXPECT_EQ(view->PaymentForms->Cells(0, 3), QStringLiteral("Waluta"));
    EXPECT_EQ(view->PaymentForms->Cells(TPaymentFormsView::ChangeColumn, 3), QString::fromUtf8("\u2713"));
    view->ButtonSend->click();
    Choose(view->Protocol, 2);
    // The second click takes the change mark away, so the parameter before the 8 falls from 1 to 0
    // in the second round.
    view->PaymentFormsCellClick(3, TPaymentFormsView::ChangeColumn);
    Choose(view->Operation, 1);
    view->ButtonSend->click();
    // Three of the four filled rows have a type, and each is sent once per click, which makes six
    // frames.
    ASSERT_TRUE(WaitForSent(6));
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "1;0;0;0;0$b10.5/\r", "1;7;0;0;1;8$b5/EUR\r4,4671\r2.5/", "1;1;0;0;0$b/Visa\r",
            "2;0;0;0;0$b10.5/\rEUR\r", "2;7;0;0;0;8$b5/EUR\r4,4671\r2.5/", "2;1;0;0;0$b/Visa\rEUR\r" }));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PaymentGridTest, AFailingRowEndsTheSend)
{
    std::unique_ptr<TPaymentFormsView> view(Make<TPaymentFormsView>(46));
    ASSERT_NE(view, nullptr);
    for (int row = 1; row <= 5; ++row)
        SetPayment(view.get(), row, CardItem, { QString::number(row) });
    UseErrorMode(ehmQueryResults);
    // The key holds the amount, so only the third row is refused. Its frame is still listed as
    // sent, and rows 4 and 5 must not follow.
    Model.Fail("$b3/", 5);
    view->ButtonSend->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1;1;0;0;0$b1/\r", "1;1;0;0;0$b2/\r", "1;1;0;0;0$b3/\r" }));
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(PaymentGridTest, TheSumReadsInvariantAmountsAndShowsTheLocale)
{
    // A default-constructed QLocale takes the current default, which is put back at the end
    // because the setting holds for the whole process.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    std::unique_ptr<TPaymentFormsView> view(Make<TPaymentFormsView>(46));
    ASSERT_NE(view, nullptr);
    SetPayment(view.get(), 1, CashItem, { "1,5" });
    // Spaces around the number and a point instead of a comma must not spoil the sum.
    SetPayment(view.get(), 2, CardItem, { " 2.25 " });
    SetPayment(view.get(), 3, CashItem, { "0,5" });
    // The change mark moves this row out of the total and into the rest.
    view->PaymentFormsCellClick(3, TPaymentFormsView::ChangeColumn);
    SetPayment(view.get(), 4, CardItem, { "abc" });
    view->PaymentForms->SetCells(1, 5, QStringLiteral("100"));
    view->ButtonSumClick();
    // 1.5 + 2.25 gives 3.75: the marked 0.5 goes to the rest, "abc" adds nothing, and the 100 in
    // row 5 has no type. The Polish locale shows the results with a comma.
    EXPECT_EQ(view->TotalLabel->text(), QStringLiteral("Razem: 3,75"));
    EXPECT_EQ(view->RestLabel->text(), QStringLiteral("Reszta: 0,50"));
    QLocale::setDefault(previous);
}

TEST_F(PaymentGridTest, InEnglishCashAndCurrencyRowsKeepTheirShapes)
{
    // The frame shape must follow the type index. Code comparing the cell text with the Polish
    // names would send these rows in the wrong shape once the names are translated.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        std::unique_ptr<TPaymentFormsView> view(Make<TPaymentFormsView>(46));
        ASSERT_NE(view, nullptr);
        SetPayment(view.get(), 1, CashItem, { "1" });
        SetPayment(view.get(), 2, CurrencyItem, { "2", "", "EUR", "3", "4" });
        EXPECT_EQ(view->PaymentForms->Cells(0, 1), Translate(U("Gotówka")));
        // Without this check a missing translation would leave the Polish name in place and the
        // test would pass without proving anything.
        EXPECT_NE(view->PaymentForms->Cells(0, 1), U("Gotówka"));
        view->ButtonSend->click();
        ASSERT_TRUE(WaitForSent(2));
        EXPECT_EQ(Sent(), QList<QByteArray>({ "1;0;0;0;0$b1/\r", "1;7;0;0;0;0$b2/EUR\r4\r3/" }));

        std::unique_ptr<TPaymentFormsAuthView> auth(Make<TPaymentFormsAuthView>(171));
        Choose(auth->PaymentType, 7);
        EXPECT_TRUE(auth->ExchangeRate->isEnabled());
        EXPECT_FALSE(auth->EFT->isEnabled());
    }
    // The language is shared by the whole process, so it goes back to Polish for the tests that
    // follow.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

TEST_F(PaymentGridTest, TheAuthorisationViewSendsWhatItsTypeNeeds)
{
    std::unique_ptr<TPaymentFormsAuthView> view(Make<TPaymentFormsAuthView>(171));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ExchangeRate->isEnabled());
    Choose(view->PaymentType, 1);
    Choose(view->EFT, 1);
    EXPECT_TRUE(view->CashbackAmount->isEnabled());
    // Only type and EFT are chosen by the test; the amounts in both frames are the view's own
    // presets.
    view->ButtonSend->click();
    Choose(view->PaymentType, 7);
    EXPECT_FALSE(view->CashbackAmount->isEnabled());
    EXPECT_TRUE(view->CurrencyName->isEnabled());
    // With type 7 the cashback amount, disabled now, leaves the frame, and the currency name, rate
    // and converted amount take its place.
    view->ButtonSend->click();
    // Compatible: type 7 is a voucher, not a currency.
    Choose(view->Protocol, 1);
    EXPECT_EQ(view->PaymentType->itemText(7), QStringLiteral("Bon"));
    // The selected index is still 7; the change of protocol alone has to disable the currency
    // name.
    EXPECT_FALSE(view->CurrencyName->isEnabled());
    Choose(view->PaymentType, 8);
    EXPECT_TRUE(view->CurrencyName->isEnabled());
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ "0;1;0;0;;;1$b57.23/\r\r/100.00/", "0;7;0;0;0;4;$b57.23/EUR\r44671\r12.81//" }));
}

TEST_F(PaymentGridTest, DepositsAreSentByKindAndStopAtAFailure)
{
    std::unique_ptr<TDepositsView> view(Make<TDepositsView>(29));
    ASSERT_NE(view, nullptr);
    view->KindEditor()->SetItemIndex(1, TDepositsView::KindTaken);
    SetRows(view->Deposits,
        { { QString(), "2,50" }, { QString(), "5" }, { QString(), "3" }, { QString(), "-1", "12", "3" },
            { QString(), "4" } });
    // SetRows was given an empty column 0 for each row, so the kinds are set after it, row 1 once
    // more.
    view->KindEditor()->SetItemIndex(1, TDepositsView::KindTaken);
    view->KindEditor()->SetItemIndex(3, TDepositsView::KindReturned);
    view->KindEditor()->SetItemIndex(4, TDepositsView::KindReturned);
    view->KindEditor()->SetItemIndex(5, TDepositsView::KindTaken);
    // Row 2 now looks like a taken deposit but has no kind behind the text, so it must still be
    // skipped.
    view->Deposits->SetCells(0, 2, U("Pobrana")); // text without a kind
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    // Taken rows use 6. A returned row uses 10, or 11 when it also has the two further texts, and
    // the amount -1 goes out without its sign.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "6$d2.50/", "10$d3/", "11$d1/12\r3\r", "6$d4/" }));

    UseErrorMode(ehmQueryResults);
    // Refusing the first returned row must keep rows 4 and 5 from being sent.
    Model.Fail("10$d", 5);
    const qsizetype mark = Sent().size();
    view->ButtonSend->click();
    EXPECT_EQ(SentSince(mark), QList<QByteArray>({ "6$d2.50/", "10$d3/" }));
    EXPECT_EQ(Errors.size(), 1);

    std::unique_ptr<TAdvanceView> advance(Make<TAdvanceView>(118));
    ASSERT_NE(advance, nullptr);
    Choose(advance->Action, 2);
    advance->ArticleName->setText(QStringLiteral("Bon"));
    advance->TaxRate->setText(QStringLiteral("A"));
    advance->Amount->setText(QStringLiteral("10,00"));
    advance->ButtonSend->click();
    // Results are still queried in this mode, so the last frame can be read straight after the
    // click.
    EXPECT_EQ(Sent().last(), "2@zBon\rA\r10.00//");
}

TEST_F(PaymentGridTest, DepositKindsSurviveARestartWithAndWithoutTheirKeys)
{
    const QString section = QStringLiteral("Operacja.TDepositsView");
    {
        std::unique_ptr<TDepositsView> view(Make<TDepositsView>(29));
        ASSERT_NE(view, nullptr);
        SetRows(
            view->Deposits, { { QString(), "1" }, { QString(), "2" }, { QString(), "3" }, { QString(), "4", "7" } });
        view->KindEditor()->SetItemIndex(1, TDepositsView::KindTaken);
        view->KindEditor()->SetItemIndex(4, TDepositsView::KindReturned);
        view->SaveState();
    }
    EXPECT_EQ(Configuration::Config().ReadString(section, QStringLiteral("GridRows"), QString()), QStringLiteral("4"));
    // The keys count from zero: K3 belongs to grid row 4 and holds the 2 of KindReturned.
    EXPECT_EQ(Configuration::Config().ReadString(section, QStringLiteral("K3"), QString()), QStringLiteral("2"));
    {
        std::unique_ptr<TDepositsView> view(Make<TDepositsView>(29));
        EXPECT_EQ(view->KindEditor()->ItemIndex(1), TDepositsView::KindTaken);
        EXPECT_EQ(view->KindEditor()->ItemIndex(2), TDepositsView::KindNone);
        EXPECT_EQ(view->KindEditor()->ItemIndex(4), TDepositsView::KindReturned);
        EXPECT_EQ(Row(view->Deposits, 4), QStringList({ U("Zwrócona"), "4", "7", "" }));
    }

    // An older state: the kinds from column 0, whatever its case.
    for (const char* key : { "K0", "K1", "K2", "K3" })
        Operations::Views::State::SettingsStore().DeleteKey(section, QString::fromLatin1(key));
    // With the K keys deleted the kind has to be worked out from the text: POBRANA tests the
    // letter case, and kaucja is another word accepted for a taken deposit.
    Configuration::Config().WriteString(section, QStringLiteral("GridRow1"),
        Operations::Views::GridRows::EncodeRow({ QStringLiteral("POBRANA"), "5" }));
    Configuration::Config().WriteString(
        section, QStringLiteral("GridRow2"), Operations::Views::GridRows::EncodeRow({ QStringLiteral("kaucja"), "6" }));
    // More rows than the grid has are never walked past.
    Configuration::Config().WriteString(section, QStringLiteral("GridRows"), QStringLiteral("500"));
    std::unique_ptr<TDepositsView> view(Make<TDepositsView>(29));
    EXPECT_EQ(view->KindEditor()->ItemIndex(1), TDepositsView::KindTaken);
    EXPECT_EQ(view->KindEditor()->ItemIndex(2), TDepositsView::KindTaken);
    EXPECT_EQ(view->KindEditor()->ItemIndex(3), TDepositsView::KindNone);
    // Row 4 was not rewritten, so its kind is recovered from the text Zwrócona saved by the first
    // view.
    EXPECT_EQ(view->KindEditor()->ItemIndex(4), TDepositsView::KindReturned);
    // The recognised kind also replaces the stored kaucja with the current name.
    EXPECT_EQ(view->Deposits->Cells(0, 2), QStringLiteral("Pobrana"));
    EXPECT_EQ(view->Deposits->Cells(0, 3), QString());
}

TEST_F(PaymentGridTest, ALanguageSwitchRewritesTheDepositKinds)
{
    std::unique_ptr<TDepositsView> view(Make<TDepositsView>(29));
    ASSERT_NE(view, nullptr);
    view->KindEditor()->SetItemIndex(1, TDepositsView::KindTaken);
    view->KindEditor()->SetItemIndex(2, TDepositsView::KindReturned);
    // The switch happens while the view is open, so the cells must be rewritten at once, without a
    // reload or a new choice.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->Deposits->Cells(0, 1), Translate(QStringLiteral("Pobrana")));
    EXPECT_NE(view->Deposits->Cells(0, 1), QStringLiteral("Pobrana"));
    EXPECT_EQ(view->Deposits->Cells(0, 2), Translate(U("Zwrócona")));
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(view->Deposits->Cells(0, 1), QStringLiteral("Pobrana"));
    // Once the view is gone, a switch finds no listener of it.
    view.reset();
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace

namespace {

using InvoiceStateTest = SalesViewTest;

// The view's own named edits and check boxes, not those inside its grids
// and date selectors.
template <typename TControl> QList<TControl*> OwnControls(const TOperationView* view)
{
    QList<TControl*> controls;
    // The search goes through all levels below the view, so it also returns controls inside grids
    // and selectors; the walk up the parents drops those. It cannot run past the top, since a
    // descendant always meets the view on its way up.
    for (TControl* control : view->findChildren<TControl*>()) {
        // The name identifies a control in the later comparison, so controls without one are left
        // out.
        bool own = !control->objectName().isEmpty();
        for (const QWidget* parent = control->parentWidget(); own && parent != view; parent = parent->parentWidget())
            own = !qobject_cast<const QAbstractScrollArea*>(parent) && !qobject_cast<const TDateTimeSelector*>(parent)
                && !qobject_cast<const TPrintTextEditorFrame*>(parent);
        if (own)
            controls << control;
    }
    return controls;
}

TEST_F(InvoiceStateTest, EveryInputSurvivesARestart)
{
    // Each number is handled by three views in turn: one is filled and saved, one is restored from
    // the saved state, and one receives the snapshot.
    for (const int id : { 95, 30, 96, 171, 46, 11, 29, 118, 97 }) {
        SCOPED_TRACE(id);
        QStringList snapshot;
        QMap<QString, bool> checked;
        {
            std::unique_ptr<TOperationView> view(Make<TOperationView>(id));
            ASSERT_NE(view, nullptr);
            const QList<QLineEdit*> edits = OwnControls<QLineEdit>(view.get());
            // The grid views have none of their own.
            EXPECT_EQ(edits.isEmpty(), id == 29 || id == 46);
            for (QLineEdit* edit : edits)
                edit->setText(edit->objectName() + QStringLiteral(" 1"));
            for (QCheckBox* check : OwnControls<QCheckBox>(view.get())) {
                // Flipping each box moves it away from its starting state, so a value that was
                // never saved shows up as a difference.
                check->setChecked(!check->isChecked());
                checked[check->objectName()] = check->isChecked();
            }
            // The state goes to the settings, the snapshot to a list in memory; they are separate
            // ways to carry the inputs and both are tested.
            view->SaveState();
            view->CaptureSnapshot(snapshot);
        }
        std::unique_ptr<TOperationView> view(Make<TOperationView>(id));
        // Each edit was given its own object name plus " 1", so two edits that share or swap a key
        // are caught too.
        for (const QLineEdit* edit : OwnControls<QLineEdit>(view.get()))
            EXPECT_EQ(edit->text(), edit->objectName() + QStringLiteral(" 1"));
        for (const QCheckBox* check : OwnControls<QCheckBox>(view.get()))
            EXPECT_EQ(check->isChecked(), checked.value(check->objectName())) << check->objectName().toStdString();
        QStringList again;
        view->CaptureSnapshot(again);
        std::unique_ptr<TOperationView> applied(Make<TOperationView>(id));
        // Applying the list and capturing it again must give an equal list, which covers each
        // value the snapshot holds, including those of the grids and date selectors if present.
        applied->ApplySnapshot(snapshot);
        QStringList applies;
        applied->CaptureSnapshot(applies);
        EXPECT_EQ(applies, snapshot);
    }
}

} // namespace

namespace {

TEST_F(PaymentGridTest, AMouseClickTogglesACheckColumn)
{
    std::unique_ptr<TPaymentFormsView> view(Make<TPaymentFormsView>(46));
    ASSERT_NE(view, nullptr);
    // The window gets a size and is shown and activated first, because the click needs cells laid
    // out on screen and a window that takes input.
    Owner.resize(900, 500);
    view->setGeometry(0, 0, 900, 500);
    Owner.show();
    QApplication::setActiveWindow(&Owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Owner, TestWait::DeadlockGuardMs));
    TStringGrid* grid = view->PaymentForms;
    const auto click = [&](int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(1, TPaymentFormsView::ChangeColumn);
    EXPECT_EQ(grid->Cells(TPaymentFormsView::ChangeColumn, 1), QString::fromUtf8("\u2713"));
    // Moving on commits whatever editor the click opened; the mark stays.
    click(2, 1);
    EXPECT_EQ(grid->Cells(TPaymentFormsView::ChangeColumn, 1), QString::fromUtf8("\u2713"));
    // A second click on the same cell must remove the mark; the click on another cell again ends
    // any open editor before the cell is read.
    click(1, TPaymentFormsView::ChangeColumn);
    click(2, 1);
    EXPECT_EQ(grid->Cells(TPaymentFormsView::ChangeColumn, 1), QString());
    Owner.hide();
}

} // namespace
