/*
 * Collects a shift's figures from edits and three name/amount grids, and sends them to the device
 * as one report command. Params() copies the form into a parameter struct, and the click handler
 * adds the cash name once it has the session. The protocol choice decides whether the cheque grid
 * shows its name column, so the columns are refitted after a choice, a resize or a state load.
 * Grid cells are saved one by one under keys built from a grid prefix, a row and a column letter,
 * and loading goes through the same keys.
 */
#include "Operations.Views.ShiftReport2.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.ReportGridState.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace GridState = Operations::Views::ReportGridState;
using App::ExceptionGuard::Slot;

namespace {

constexpr int NameColumn = 0;
constexpr int AmountColumn = 1;
// Index of the second Protocol entry, the one with cheque names. It serves as the initial choice
// and as the test in FitGridColumns, so the order of the combo entries must match it.
constexpr int WithChequeNames = 1;

// "YY-MM-DD hh:mm" of today.
QString TodayAt(const char* time)
{
    // The day is read when the view is constructed, so a view left open past midnight keeps the
    // earlier day in its default times.
    return QDate::currentDate().toString(QStringLiteral("yy-MM-dd")) + QLatin1Char(' ') + QLatin1String(time);
}

// Rows 1 to the last one with an amount, every row in between too.
void ReadGrid(const TStringGrid* grid, QStringList& names, QStringList& amounts)
{
    // The first pass finds the last row whose amount is not blank. With amounts in rows 1 and 3,
    // last is 3 and row 2 goes along with its empty amount, while a name alone in row 4 is
    // dropped. With no amounts last stays 0, and below a heading row nothing is read.
    int last = 0;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (!Protocol::Commands::Fields::Trim(grid->Cells(AmountColumn, row)).isEmpty())
            last = row;
    for (int row = grid->FixedRows(); row <= last; ++row) {
        // Both lists grow together, so the same index means the same row. Trimming served the test
        // above; the cell text itself is passed on untrimmed.
        names << grid->Cells(NameColumn, row);
        amounts << grid->Cells(AmountColumn, row);
    }
}

void FillSamples(TStringGrid* grid, const QList<QPair<QString, QString>>& rows)
{
    grid->SetCells(NameColumn, 0, QStringLiteral(TRANSLATABLE("Nazwa")));
    grid->SetCells(AmountColumn, 0, QStringLiteral(TRANSLATABLE("Kwota")));
    // Row 0 holds the headings, so sample i lands in row i + 1. Rows past the samples are not
    // touched.
    for (int i = 0; i < rows.size(); ++i) {
        grid->SetCells(NameColumn, i + 1, rows[i].first);
        grid->SetCells(AmountColumn, i + 1, rows[i].second);
    }
}

// Prefix "K", row 2 and column "A" give "K_2_A". Saving and loading both build their keys here, so
// a change of format makes previously saved cells unreadable.
QString Shift2CellKey(const char* prefix, int row, const char* column)
{
    return QLatin1String(prefix) + QLatin1Char('_') + QString::number(row) + QLatin1Char('_') + QLatin1String(column);
}

} // namespace

TShiftReport2View::TShiftReport2View(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport zmiany z formami płatności (1)")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral(TRANSLATABLE("3 - bez nazw czeków")), QStringLiteral(TRANSLATABLE("4 - z nazwami czeków")) },
          WithChequeNames))
    , ShiftInfoLabel(AddLabel(QStringLiteral("ShiftInfoLabel"), QStringLiteral(TRANSLATABLE("Zmiana"))))
    , ShiftInfo(AddEdit(QStringLiteral("ShiftInfo"), QStringLiteral("01")))
    , CashierInfoLabel(AddLabel(QStringLiteral("CashierInfoLabel"), QStringLiteral(TRANSLATABLE("Kasjer"))))
    , CashierInfo(AddEdit(QStringLiteral("CashierInfo"), QStringLiteral("003")))
    , BegStrLabel(AddLabel(QStringLiteral("BegStrLabel"), QStringLiteral(TRANSLATABLE("Początek zmiany"))))
    , BegStr(AddEdit(QStringLiteral("BegStr"), TodayAt("06:00")))
    , EndStrLabel(AddLabel(QStringLiteral("EndStrLabel"), QStringLiteral(TRANSLATABLE("Koniec zmiany"))))
    , EndStr(AddEdit(QStringLiteral("EndStr"), TodayAt("14:00")))
    , CardsLabel(AddLabel(QStringLiteral("CardsLabel"), QStringLiteral(TRANSLATABLE("Karty"))))
    , Cards(AddGrid(QStringLiteral("Cards"), 9, 2, 60))
    , VouchersLabel(AddLabel(QStringLiteral("VouchersLabel"), QStringLiteral(TRANSLATABLE("Bony"))))
    , Vouchers(AddGrid(QStringLiteral("Vouchers"), 5, 2, 60))
    , ChequesLabel(AddLabel(QStringLiteral("ChequesLabel"), QStringLiteral(TRANSLATABLE("Czeki"))))
    , Cheques(AddGrid(QStringLiteral("Cheques"), 5, 2, 60))
    , IncomeLabel(AddLabel(QStringLiteral("IncomeLabel"), QStringLiteral(TRANSLATABLE("Przychód"))))
    , Income(AddEdit(QStringLiteral("Income"), QString()))
    , CashLabel(AddLabel(QStringLiteral("CashLabel"), QStringLiteral(TRANSLATABLE("Gotówka"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QString()))
    , CashInLabel(AddLabel(QStringLiteral("CashInLabel"), QStringLiteral(TRANSLATABLE("Wpłaty"))))
    , CashIn(AddEdit(QStringLiteral("CashIn"), QString()))
    , CashOutLabel(AddLabel(QStringLiteral("CashOutLabel"), QStringLiteral(TRANSLATABLE("Wypłaty"))))
    , CashOut(AddEdit(QStringLiteral("CashOut"), QString()))
    , CashLevelLabel(AddLabel(QStringLiteral("CashLevelLabel"), QStringLiteral(TRANSLATABLE("Stan kasy"))))
    , CashLevel(AddEdit(QStringLiteral("CashLevel"), QString()))
    , DepositsInLabel(AddLabel(QStringLiteral("DepositsInLabel"), QStringLiteral(TRANSLATABLE("Kaucja pobr."))))
    , DepositsIn(AddEdit(QStringLiteral("DepositsIn"), QString()))
    , DepositsOutLabel(AddLabel(QStringLiteral("DepositsOutLabel"), QStringLiteral(TRANSLATABLE("Kaucja zwr."))))
    , DepositsOut(AddEdit(QStringLiteral("DepositsOut"), QString()))
    , ReceiptsCountLabel(AddLabel(QStringLiteral("ReceiptsCountLabel"), QStringLiteral(TRANSLATABLE("Ilość par."))))
    , ReceiptsCount(AddEdit(QStringLiteral("ReceiptsCount"), QString()))
    , CancelledCountLabel(
          AddLabel(QStringLiteral("CancelledCountLabel"), QStringLiteral(TRANSLATABLE("Ilość anulow."))))
    , CancelledCount(AddEdit(QStringLiteral("CancelledCount"), QString()))
    , StornoCountLabel(AddLabel(QStringLiteral("StornoCountLabel"), QStringLiteral(TRANSLATABLE("Ilość storno"))))
    , StornoCount(AddEdit(QStringLiteral("StornoCount"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 420);
    FillSamples(Cards, { { "VISA", "1000" }, { "EUROCARD", "2000" }, { "PBK", "2500" } });
    FillSamples(Vouchers, { { "Gwiazdkowy", "100" }, { QString::fromUtf8("Świąteczny"), "150" } });
    FillSamples(Cheques, { { "123-456", "10" }, { "789-012", "15" } });
    // Only the card grid scrolls.
    for (TStringGrid* grid : { Cards, Vouchers, Cheques }) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The widths are computed from the viewport, so they are redone whenever it changes size.
        // The grid pointer is captured by value because the loop variable is gone by the time the
        // callback runs.
        OnResized(grid->viewport(), [this, grid] { FitGridColumns(grid); });
    }
    Vouchers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Cheques->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt emits activated for a choice made by the user, not for an index set from code. That is
    // why the constructor and AfterLoadState call ProtocolChange themselves.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ProtocolChange();
}

// Divides the viewport between the two columns. The cheque grid is the special case, as its layout
// depends on the protocol chosen.
void TShiftReport2View::FitGridColumns(TStringGrid* grid)
{
    const int client = grid->viewport()->width();
    if (grid == Cheques && Protocol->currentIndex() != WithChequeNames) {
        // Without cheque names only the amounts are shown.
        grid->setColumnHidden(NameColumn, true);
        // One pixel is left free so the column does not overflow the viewport. The floor of 10
        // keeps the column visible when the viewport has little or no width yet.
        grid->setColumnWidth(AmountColumn, qMax(10, client - 1));
        return;
    }
    // Needed when the user switches back to cheque names, since the branch above leaves the column
    // hidden.
    grid->setColumnHidden(NameColumn, false);
    // A third goes to the amount and the rest, less one pixel, to the name: a viewport of 301
    // gives 100 and 200.
    grid->setColumnWidth(AmountColumn, qMax(10, client / 3));
    grid->setColumnWidth(NameColumn, qMax(10, client - client / 3 - 1));
}

void TShiftReport2View::ProtocolChange()
{
    FitGridColumns(Cheques);
}

void TShiftReport2View::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// Takes a copy of the form as it stands, without checking or converting the text. CashName is left
// out because it comes from the device session, which ButtonSendClick has at hand.
TShiftReport2Params TShiftReport2View::Params() const
{
    TShiftReport2Params params;
    params.ProtocolIndex = Protocol->currentIndex();
    params.ShiftInfo = ShiftInfo->text();
    params.CashierInfo = CashierInfo->text();
    params.BegStr = BegStr->text();
    params.EndStr = EndStr->text();
    ReadGrid(Cards, params.CardNames, params.CardAmounts);
    // Hiding the name column does not clear its cells, so the cheque names are collected under
    // either protocol. ProtocolIndex travels in the same struct and tells the two cases apart.
    ReadGrid(Cheques, params.ChequeNames, params.ChequeAmounts);
    ReadGrid(Vouchers, params.VoucherNames, params.VoucherAmounts);
    params.Income = Income->text();
    params.Cash = Cash->text();
    params.CashIn = CashIn->text();
    params.CashOut = CashOut->text();
    params.CashLevel = CashLevel->text();
    params.DepositsIn = DepositsIn->text();
    params.DepositsOut = DepositsOut->text();
    params.ReceiptsCount = ReceiptsCount->text();
    params.CancelledCount = CancelledCount->text();
    params.StornoCount = StornoCount->text();
    return params;
}

void TShiftReport2View::ButtonSendClick()
{
    // The form is read before the busy run starts. The copy is not const because the cash name is
    // filled in once the session is available.
    TShiftReport2Params params = Params();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        params.CashName = session.OptionalCashName();
        session.ExecuteChecked(Protocol::Commands::Reports::BuildShiftReport2Command(params, session.OutputCodePage()));
    });
}

void TShiftReport2View::SaveState()
{
    // Erasing has to come first: done later, it would also remove what the base class has just
    // written.
    EraseSavedState();
    TDedicatedViewBase::SaveState();
    // Empty cells too, so an emptied row stays empty.
    const QList<QPair<const char*, TStringGrid*>> grids { { "K", Cards }, { "B", Vouchers }, { "C", Cheques } };
    for (const auto& [prefix, grid] : grids)
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            GridState::WriteCell(*this, Shift2CellKey(prefix, row, "N"), grid->Cells(NameColumn, row));
            GridState::WriteCell(*this, Shift2CellKey(prefix, row, "A"), grid->Cells(AmountColumn, row));
        }
}

void TShiftReport2View::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // The samples stay until the first save.
    const QList<QPair<const char*, TStringGrid*>> grids { { "K", Cards }, { "B", Vouchers }, { "C", Cheques } };
    for (const auto& [prefix, grid] : grids)
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            // The current cell text is the fallback, so a cell with no stored value keeps its
            // sample.
            grid->SetCells(NameColumn, row,
                GridState::ReadCell(*this, Shift2CellKey(prefix, row, "N"), grid->Cells(NameColumn, row)));
            grid->SetCells(AmountColumn, row,
                GridState::ReadCell(*this, Shift2CellKey(prefix, row, "A"), grid->Cells(AmountColumn, row)));
        }
    // Loading may have changed the protocol index from code, which does not emit activated, so the
    // cheque columns are brought in line here.
    ProtocolChange();
}

void TShiftReport2View::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The grids take the height left between the upper fields and the two rows of totals. At a
    // height of 420 they run from 125 to 254, and the totals rows are placed at 262 and 310.
    const int h = height();
    LayOutRow(24, { Protocol }, { ProtocolLabel });
    LayOutRow(
        66, { ShiftInfo, CashierInfo, BegStr, EndStr }, { ShiftInfoLabel, CashierInfoLabel, BegStrLabel, EndStrLabel });
    const int gridsTop = 125;
    // This loop settles the vertical placement and keeps the present x and width; sharing out the
    // width is left to SpreadControls below. The floor of 30 stops the grids from collapsing in a
    // low window.
    for (TStringGrid* grid : { Cards, Vouchers, Cheques })
        grid->setGeometry(grid->x(), gridsTop, grid->width(), qMax(30, h - 166 - gridsTop));
    for (QLabel* label : { CardsLabel, VouchersLabel, ChequesLabel })
        label->move(label->x(), gridsTop - 17);
    SpreadControls({ Cards, Vouchers, Cheques }, { CardsLabel, VouchersLabel, ChequesLabel }, Margin);
    LayOutRow(h - 158, { Income, Cash, CashIn, CashOut, CashLevel },
        { IncomeLabel, CashLabel, CashInLabel, CashOutLabel, CashLevelLabel });
    LayOutRow(h - 110, { DepositsIn, DepositsOut, ReceiptsCount, CancelledCount, StornoCount },
        { DepositsInLabel, DepositsOutLabel, ReceiptsCountLabel, CancelledCountLabel, StornoCountLabel });
    // Comes last because the column widths follow from the final grid widths.
    for (TStringGrid* grid : { Cards, Vouchers, Cheques })
        FitGridColumns(grid);
}
