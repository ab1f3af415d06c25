/*
 * Gathers shift totals, typed payments and two deposit lists from a form and sends them to the
 * device as one report command. A payment's type is a number that indexes PaymentTypeTexts and the
 * drop-down list alike; the grid cell shows the matching text, managed through FTypeEditor.
 * Params() filters the grid rows and copies the edits, and the click handler passes the result to
 * the session. Saving stores a marker, the cells that hold text and the type numbers; loading
 * restores them or keeps the samples. A language listener renews the type texts for as long as the
 * view lives.
 */
#include "Operations.Views.ShiftReport3.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.ReportGridState.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace GridState = Operations::Views::ReportGridState;
using App::ExceptionGuard::Slot;
using Operations::Views::ShiftReport3::PaymentTypeTexts;

namespace Operations::Views::ShiftReport3 {

// The position in this array is the payment type number, used by the samples, the drop-down list
// and the saved state. Reordering entries would change the meaning of stored types. Entry 0 is
// blank and stands for no type, and the texts are kept untranslated so they can be translated
// again after a language change.
const std::array<const char*, 11> PaymentTypeTexts = {
    "",
    TRANSLATABLE("Karta"),
    TRANSLATABLE("Czek"),
    TRANSLATABLE("Bon"),
    TRANSLATABLE("Inna"),
    TRANSLATABLE("Kredyt"),
    TRANSLATABLE("Konto k."),
    TRANSLATABLE("Waluta"),
    TRANSLATABLE("Przelew"),
    TRANSLATABLE("Mobilna"),
    TRANSLATABLE("Voucher"),
};

} // namespace Operations::Views::ShiftReport3

namespace {

// Marks that a save has taken place. SaveState skips empty cells, so without the marker an emptied
// cell could not be told from one that was never saved.
const QString SavedKey = QStringLiteral("G_Saved");

constexpr int TypeColumn = 0;
constexpr int Shift3AmountColumn = 1;
constexpr int Shift3NameColumn = 2;
constexpr int DepositAmountColumn = 0;
constexpr int DepositNumberColumn = 1;

struct TSamplePayment
{
    // Index into PaymentTypeTexts, so 3 means "Bon".
    int Type;
    const char* Amount;
    const char* Name;
};

constexpr std::array<TSamplePayment, 10> SamplePayments = { {
    { 1, "1000", "VISA" },
    { 1, "2000", "DINERS CLUB" },
    { 1, "3000", "MASTERCARD" },
    { 2, "2000", "123-456" },
    { 2, "1000", "234-567" },
    { 3, "3000", "Świąteczny" },
    { 3, "1500", "Gwiazdkowy" },
    { 3, "750", "Okolicznościowy" },
    { 4, "4000", "Kompensata" },
    { 5, "5000", "Kredyt" },
} };

QComboBox* AddTypeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("PaymentType"));
    // Items are added in array order, which makes the item index equal to the payment type number.
    for (const char* text : PaymentTypeTexts)
        list->addItem(Translate(QString::fromUtf8(text)));
    list->setMaxVisibleItems(int(PaymentTypeTexts.size()));
    // Starts hidden, as the list is meant to be used through the grid's cell editor. The parent
    // owns it and deletes it with the view.
    list->hide();
    return list;
}

void SetHeadings(TStringGrid* grid, const QStringList& headings)
{
    for (int column = 0; column < headings.size(); ++column)
        grid->SetCells(column, 0, headings[column]);
}

// Amounts r/10 (or 2r/10) with two decimals, numbers r (or 2r).
void FillDepositSamples(TStringGrid* grid, int factor)
{
    // Factor 2 and row 3 give the amount "0.60" and the number "6". Dividing by 10.0 rather than
    // 10 keeps the fraction. The grid must have rows 1 to 10 below its headings.
    for (int row = 1; row <= 10; ++row) {
        grid->SetCells(DepositAmountColumn, row, QString::number(factor * row / 10.0, 'f', 2));
        grid->SetCells(DepositNumberColumn, row, QString::number(factor * row));
    }
}

// Deposit rows with any text in the amount cell, blanks included.
void ReadDeposits(const TStringGrid* grid, QStringList& values, QStringList& numbers)
{
    // Empty rows are skipped rather than kept as gaps: with rows 1 and 3 filled, each list gets
    // two entries. Values and numbers are added together, so their indexes stay matched.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (grid->Cells(DepositAmountColumn, row).isEmpty())
            continue;
        values << grid->Cells(DepositAmountColumn, row);
        numbers << grid->Cells(DepositNumberColumn, row);
    }
}

QString Shift3CellKey(const char* prefix, int row, int column)
{
    // Prefix "I", row 2 and column 1 give "I_2_1". Chained arg calls fill the lowest marker left,
    // which works here because no prefix contains a percent sign.
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(row).arg(column);
}

QString TypeKey(int row)
{
    // The "PT_" prefix keeps the type numbers apart from the cell keys of the payment grid, which
    // start with "P_".
    return QStringLiteral("PT_") + QString::number(row);
}

} // namespace

TShiftReport3View::TShiftReport3View(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport zmiany z formami płatności (2)")))
    , ShiftLabel(AddLabel(QStringLiteral("ShiftLabel"), QStringLiteral(TRANSLATABLE("Zmiana"))))
    , Shift(AddEdit(QStringLiteral("Shift"), QStringLiteral("01")))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QStringLiteral(TRANSLATABLE("Kasa"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QStringLiteral("09")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QStringLiteral("Kasjer 1")))
    , ShiftBegLabel(AddLabel(QStringLiteral("ShiftBegLabel"), QStringLiteral(TRANSLATABLE("Początek"))))
    , ShiftBeg(AddEdit(QStringLiteral("ShiftBeg"), QStringLiteral("8:00")))
    , ShiftEndLabel(AddLabel(QStringLiteral("ShiftEndLabel"), QStringLiteral(TRANSLATABLE("Koniec"))))
    , ShiftEnd(AddEdit(QStringLiteral("ShiftEnd"), QStringLiteral("16:00")))
    , PaymentFormsLabel(AddLabel(QStringLiteral("PaymentFormsLabel"), QStringLiteral(TRANSLATABLE("Formy płatności"))))
    , PaymentForms(AddGrid(QStringLiteral("PaymentForms"), GridRowCount, 3, 60))
    , PaymentType(AddTypeList(this))
    , IncomeLabel(AddLabel(QStringLiteral("IncomeLabel"), QStringLiteral(TRANSLATABLE("Przychód"))))
    , Income(AddEdit(QStringLiteral("Income"), QStringLiteral("12346.80")))
    , OutcomeLabel(AddLabel(QStringLiteral("OutcomeLabel"), QStringLiteral(TRANSLATABLE("Rozchód"))))
    , Outcome(AddEdit(QStringLiteral("Outcome"), QStringLiteral("939.20")))
    , UseCash(AddCheck(QStringLiteral("UseCash"), QStringLiteral(TRANSLATABLE("Gotówka"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QStringLiteral("1500.19")))
    , CashInDrawerLabel(AddLabel(QStringLiteral("CashInDrawerLabel"), QStringLiteral(TRANSLATABLE("Stan kasy"))))
    , CashInDrawer(AddEdit(QStringLiteral("CashInDrawer"), QStringLiteral("1234.56")))
    , PayInLabel(AddLabel(QStringLiteral("PayInLabel"), QStringLiteral(TRANSLATABLE("Wpłaty"))))
    , PayIn(AddEdit(QStringLiteral("PayIn"), QStringLiteral("45.00")))
    , PayOutLabel(AddLabel(QStringLiteral("PayOutLabel"), QStringLiteral(TRANSLATABLE("Wypłaty"))))
    , PayOut(AddEdit(QStringLiteral("PayOut"), QStringLiteral("345.50")))
    , DepositInLabel(AddLabel(QStringLiteral("DepositInLabel"), QStringLiteral(TRANSLATABLE("Kaucje pobrane"))))
    , DepositIn(AddEdit(QStringLiteral("DepositIn"), QStringLiteral("45.30")))
    , DepositsIn(AddGrid(QStringLiteral("DepositsIn"), GridRowCount, 2, 60))
    , DepositOutLabel(AddLabel(QStringLiteral("DepositOutLabel"), QStringLiteral(TRANSLATABLE("Kaucje zwrócone"))))
    , DepositOut(AddEdit(QStringLiteral("DepositOut"), QStringLiteral("345.20")))
    , DepositsOut(AddGrid(QStringLiteral("DepositsOut"), GridRowCount, 2, 60))
    , ReceiptCountLabel(AddLabel(QStringLiteral("ReceiptCountLabel"), QStringLiteral(TRANSLATABLE("Ilość paragonów"))))
    , ReceiptCount(AddEdit(QStringLiteral("ReceiptCount"), QStringLiteral("123")))
    , CancelledCountLabel(
          AddLabel(QStringLiteral("CancelledCountLabel"), QStringLiteral(TRANSLATABLE("Ilość anulowanych"))))
    , CancelledCount(AddEdit(QStringLiteral("CancelledCount"), QStringLiteral("5")))
    , StornoCountLabel(
          AddLabel(QStringLiteral("StornoCountLabel"), QStringLiteral(TRANSLATABLE("Ilość pozycji STORNO"))))
    , StornoCount(AddEdit(QStringLiteral("StornoCount"), QStringLiteral("15")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FTypeEditor(new TGridCellCombo(PaymentForms, PaymentType))
{
    resize(DesignWidth + 200, 520);
    SetHeadings(PaymentForms,
        { QStringLiteral(TRANSLATABLE("Rodzaj")), QStringLiteral(TRANSLATABLE("Kwota")),
            QStringLiteral(TRANSLATABLE("Nazwa")) });
    for (TStringGrid* grid : { DepositsIn, DepositsOut })
        SetHeadings(grid, { QStringLiteral(TRANSLATABLE("Kwota")), QStringLiteral(TRANSLATABLE("Nazwa")) });
    for (int i = 0; i < int(SamplePayments.size()); ++i) {
        // The type is set by index through the editor, not as cell text, so the editor and the
        // grid agree on it. Row 0 holds the headings, hence i + 1.
        FTypeEditor->SetItemIndex(i + 1, SamplePayments[i].Type);
        PaymentForms->SetCells(Shift3AmountColumn, i + 1, QString::fromUtf8(SamplePayments[i].Amount));
        PaymentForms->SetCells(Shift3NameColumn, i + 1, QString::fromUtf8(SamplePayments[i].Name));
    }
    FillDepositSamples(DepositsIn, 1);
    FillDepositSamples(DepositsOut, 2);
    for (TStringGrid* grid : { PaymentForms, DepositsIn, DepositsOut }) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        OnResized(grid->viewport(), [grid] {
            // All columns get equal shares: a viewport of 300 with three columns gives 99 each,
            // 297 in total, so nothing overflows. The floor of 10 covers a viewport that has no
            // width yet.
            const int client = grid->viewport()->width();
            for (int column = 0; column < grid->ColCount(); ++column)
                grid->setColumnWidth(column, qMax(10, client / grid->ColCount() - 1));
        });
    }
    // Set before the signal is connected, so no slot runs for it; the UseCashClick call at the end
    // brings the Cash edit in line.
    UseCash->setChecked(true);
    connect(UseCash, &QCheckBox::toggled, this, Slot([this] { UseCashClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The callback holds this, so the returned handle is kept and the destructor uses it to
    // unregister.
    FLangListener = UI::Language::AddLanguageListener([this] { Relabel(); });
    UseCashClick();
}

TShiftReport3View::~TShiftReport3View()
{
    // The listener goes first, because Relabel uses FTypeEditor and must not be called once that
    // is deleted.
    UI::Language::RemoveLanguageListener(FLangListener);
    // The drop-down watches the grid and the list: it goes before either.
    delete FTypeEditor;
}

// Turns the text of a type cell into its number, for rows without a stored number. Text that
// matches nothing gives 0, the blank type.
int TShiftReport3View::TypeOfText(const QString& text) const
{
    // MatchFixedString alone ignores case in Qt; the second flag makes this an exact match against
    // the list's present texts.
    const int item = PaymentType->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (item >= 0)
        return item;
    // Falls back to the untranslated texts, ignoring case, so "karta" still gives 1 when the list
    // is shown in another language.
    for (int type = 0; type < int(PaymentTypeTexts.size()); ++type)
        if (text.compare(QString::fromUtf8(PaymentTypeTexts[type]), Qt::CaseInsensitive) == 0)
            return type;
    return 0;
}

void TShiftReport3View::Relabel()
{
    // Starts at 1 because item 0 stays blank in any language. Texts are replaced in place, so item
    // indexes, and with them the type numbers, do not move.
    for (int type = 1; type < int(PaymentTypeTexts.size()) && type < PaymentType->count(); ++type)
        PaymentType->setItemText(type, Translate(QString::fromUtf8(PaymentTypeTexts[type])));
    // The cells hold type texts too, so they have to follow the list's new wording.
    FTypeEditor->RewriteCells();
}

void TShiftReport3View::UseCashClick()
{
    // Disabling the edit does not clear it: Params still copies its text, and UseCash tells
    // whether cash is to be counted.
    Cash->setEnabled(UseCash->isChecked());
}

void TShiftReport3View::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

TShiftReport3Params TShiftReport3View::Params() const
{
    TShiftReport3Params params;
    params.Shift = Shift->text();
    params.CashDesk = CashDesk->text();
    params.Cashier = Cashier->text();
    params.ShiftBeg = ShiftBeg->text();
    params.ShiftEnd = ShiftEnd->text();
    params.UseCash = UseCash->isChecked();
    // A payment needs an amount; its type and name go with it.
    for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row) {
        // The amount is trimmed for this test, so a cell of spaces counts as empty and the row is
        // left out. The three lists below grow together, so one index describes one payment; the
        // untouched samples give ten entries, with types starting 1, 1, 1, 2.
        if (Protocol::Commands::Fields::Trim(PaymentForms->Cells(Shift3AmountColumn, row)).isEmpty())
            continue;
        params.PaymentTypes << FTypeEditor->ItemIndex(row);
        params.PaymentValues << PaymentForms->Cells(Shift3AmountColumn, row);
        params.PaymentNames << PaymentForms->Cells(Shift3NameColumn, row);
    }
    ReadDeposits(DepositsIn, params.DepositInValues, params.DepositInNumbers);
    ReadDeposits(DepositsOut, params.DepositOutValues, params.DepositOutNumbers);
    params.Income = Income->text();
    params.Outcome = Outcome->text();
    params.Cash = Cash->text();
    params.CashInDrawer = CashInDrawer->text();
    params.PayIn = PayIn->text();
    params.PayOut = PayOut->text();
    params.DepositIn = DepositIn->text();
    params.DepositOut = DepositOut->text();
    params.ReceiptCount = ReceiptCount->text();
    params.CancelledCount = CancelledCount->text();
    params.StornoCount = StornoCount->text();
    return params;
}

void TShiftReport3View::ButtonSendClick()
{
    // The drop-down is put away before the rows are read and the command runs, so it does not stay
    // open over the grid meanwhile.
    FTypeEditor->Hide();
    const TShiftReport3Params params = Params();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::Reports::BuildShiftReport3Command(params, session.OutputCodePage()));
    });
}

void TShiftReport3View::SaveState()
{
    // Empty cells are not written below, so an old value would come back on the next load if the
    // earlier state were not erased first.
    EraseSavedState();
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    store.WriteBool(StateSection(), SavedKey, true);
    const QList<QPair<const char*, TStringGrid*>> grids { { "P", PaymentForms }, { "I", DepositsIn },
        { "O", DepositsOut } };
    for (const auto& [prefix, grid] : grids)
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            for (int column = 0; column < grid->ColCount(); ++column)
                if (!grid->Cells(column, row).isEmpty())
                    GridState::WriteCell(*this, Shift3CellKey(prefix, row, column), grid->Cells(column, row));
    // Types are stored as numbers and therefore do not depend on the display language. Every row
    // below the headings gets one, 0 included.
    for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row)
        store.WriteInteger(StateSection(), TypeKey(row), FTypeEditor->ItemIndex(row));
}

void TShiftReport3View::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    const TViewStateStore& store = StateStore();
    // The samples stay until the first save.
    const bool saved = store.ReadBool(StateSection(), SavedKey, false);
    if (saved) {
        // An absent key reads as an empty string, which clears any sample still in that cell. This
        // is right only after a save, hence the check of the marker.
        const QList<QPair<const char*, TStringGrid*>> grids { { "P", PaymentForms }, { "I", DepositsIn },
            { "O", DepositsOut } };
        for (const auto& [prefix, grid] : grids)
            for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
                for (int column = 0; column < grid->ColCount(); ++column)
                    grid->SetCells(
                        column, row, GridState::ReadCell(*this, Shift3CellKey(prefix, row, column), QString()));
    }
    // Runs with or without saved state, so the editor ends up with an index for each row in both
    // cases.
    for (int row = PaymentForms->FixedRows(); row < PaymentForms->RowCount(); ++row) {
        // Here -1 means that no number is stored, and the cell text decides instead: a cell
        // reading "Czek" gives 2.
        int type = saved ? store.ReadInteger(StateSection(), TypeKey(row), -1) : -1;
        if (type < 0)
            type = TypeOfText(PaymentForms->Cells(TypeColumn, row));
        // Catches a stored number the list has no item for: with 11 items, 15 becomes 0.
        if (type < 0 || type >= PaymentType->count())
            type = 0;
        FTypeEditor->SetItemIndex(row, type);
    }
    // Comes after the indexes are set, so the cells are rewritten in the current language whatever
    // language they were saved in.
    Relabel();
    // Loading may have changed the check box, so the Cash edit is matched to it again.
    UseCashClick();
}

void TShiftReport3View::ArrangeControls()
{
    // The grid is about to move, so an open drop-down would be left in the wrong place.
    FTypeEditor->Hide();
    LayOutButtons({ ButtonSend });
    // Read after LayOutButtons has placed the button, since the lower part of the layout is
    // measured up from it.
    const int buttonTop = ButtonSend->y();
    const int w = width();
    LayOutRow(24, { Shift, CashDesk, Cashier, ShiftBeg, ShiftEnd },
        { ShiftLabel, CashDeskLabel, CashierLabel, ShiftBegLabel, ShiftEndLabel });
    LayOutRow(buttonTop - 44, { ReceiptCount, CancelledCount, StornoCount },
        { ReceiptCountLabel, CancelledCountLabel, StornoCountLabel });
    // Margins and gaps are 8 pixels. A width of 840 gives half 408, quarter 200, left1 424 and
    // left2 632, so the last column ends at 832.
    const int half = (w - 24) / 2;
    const int quarter = (w - 40) / 4;
    const int left1 = 2 * quarter + 24;
    const int left2 = 3 * quarter + 32;
    const int depositsBottom = buttonTop - 50;
    // Left: the payments above the deposits taken; right: the totals above
    // the deposits returned.
    PaymentFormsLabel->setGeometry(8, 66, half, PaymentFormsLabel->height());
    const int paymentsTop = 83;
    // Splits the left side in two. With depositsBottom at 433 the middle is 258: the payments end
    // 4 pixels above it, and the deposits grid runs from 282 to 433.
    const int middle = paymentsTop + (depositsBottom - paymentsTop) / 2;
    PaymentForms->setGeometry(8, paymentsTop, half, qMax(40, middle - 4 - paymentsTop));
    DepositInLabel->setGeometry(8, middle, quarter + 8, DepositInLabel->height());
    DepositIn->setGeometry(quarter + 16, middle - 3, quarter, DepositIn->height());
    DepositsIn->setGeometry(8, middle + 24, half, qMax(40, depositsBottom - middle - 24));

    // Puts a caption at the given top and its edit 17 pixels below, both a quarter wide.
    const auto place = [&](QWidget* label, QWidget* edit, int left, int top) {
        if (label)
            label->setGeometry(left, top, quarter, label->height());
        edit->setGeometry(left, top + 17, quarter, edit->height());
    };
    place(IncomeLabel, Income, left1, 66);
    place(OutcomeLabel, Outcome, left2, 66);
    // The check box serves as the caption of Cash, so the pair is placed by hand with the same 17
    // pixel step.
    UseCash->setGeometry(left1, 108, quarter, UseCash->height());
    Cash->setGeometry(left1, 125, quarter, Cash->height());
    place(CashInDrawerLabel, CashInDrawer, left2, 108);
    place(PayInLabel, PayIn, left1, 150);
    place(PayOutLabel, PayOut, left2, 150);
    // Lines up with the deposits on the left, but not above 192, so that it clears the pay-in and
    // pay-out edits, which start at 167. A middle of 170 gives 192, while 258 stays 258.
    const int depositOutTop = qMax(192, middle);
    DepositOutLabel->setGeometry(left1, depositOutTop, quarter + 8, DepositOutLabel->height());
    DepositOut->setGeometry(left2, depositOutTop - 3, quarter, DepositOut->height());
    DepositsOut->setGeometry(left1, depositOutTop + 24, half, qMax(40, depositsBottom - depositOutTop - 24));
}
