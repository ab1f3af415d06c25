/*
 * Sends the goods typed in a grid to the printer for checking, along with the chosen mode. A row
 * counts when its name is not blank, and the same test serves both sending and saving. Sending
 * turns the rows into a list of commands, checks the whole list and executes it in order. The grid
 * is saved cell by cell beside the base class's state, under keys numbered by row, with a count
 * that tells loading where to stop.
 */
#include "Operations.Views.DatabaseCheck.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.ReportGridState.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace GridState = Operations::Views::ReportGridState;

namespace {

// Holds the number of the last named row, not how many rows have names.
const QString GridRowsKey = QStringLiteral("GridRows");
constexpr int CheckNameColumn = 0;
constexpr int PTUColumn = 1;

QString NameKey(int row)
{
    return QStringLiteral("Name") + QString::number(row);
}

QString PTUKey(int row)
{
    return QStringLiteral("PTU") + QString::number(row);
}

// A row with only a PTU has no name: it is not sent, and it does not extend the saved part of the
// grid.
bool HasName(const TStringGrid* grid, int row)
{
    return !Protocol::Commands::Fields::Trim(grid->Cells(CheckNameColumn, row)).isEmpty();
}

} // namespace

TDatabaseCheckView::TDatabaseCheckView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Kontrola bazy towarowej")))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QStringLiteral(TRANSLATABLE("Tryb kontroli"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Standardowa kontrola bazy towarowej")),
              QStringLiteral(TRANSLATABLE("Drukowanie wyłącznie towarów zablokowanych")) },
          0))
    , ItemsGridLabel(AddLabel(QStringLiteral("ItemsGridLabel"), QStringLiteral(TRANSLATABLE("Towary do kontroli"))))
    , ItemsGrid(AddGrid(QStringLiteral("ItemsGrid"), GridRowCount, 2, 60))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    ItemsGrid->SetCells(CheckNameColumn, 0, QStringLiteral(TRANSLATABLE("Nazwa towaru")));
    ItemsGrid->SetCells(PTUColumn, 0, QStringLiteral("PTU"));
    ItemsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched rather than the grid, because it also changes width when the
    // vertical scroll bar comes or goes.
    OnResized(ItemsGrid->viewport(), [this] { FitColumns(); });
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TDatabaseCheckView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

QList<TDatabaseCheckItem> TDatabaseCheckView::CollectItems() const
{
    QList<TDatabaseCheckItem> items;
    // Starts below the heading and skips gaps: names in rows 1 and 4 give two items, in that
    // order.
    for (int row = ItemsGrid->FixedRows(); row < ItemsGrid->RowCount(); ++row)
        if (HasName(ItemsGrid, row))
            items.append({ ItemsGrid->Cells(CheckNameColumn, row), ItemsGrid->Cells(PTUColumn, row) });
    return items;
}

void TDatabaseCheckView::ButtonSendClick()
{
    const int mode = Mode->currentIndex();
    const QList<TDatabaseCheckItem> items = CollectItems();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QList<QByteArray> commands
            = Protocol::Commands::DatabaseCheck::BuildCommands(mode, items, session.OutputCodePage());
        // The check sees the whole list before the loop sends its first command, so a list it
        // rejects does not reach the printer in part.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // A refusal stops the rest.
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TDatabaseCheckView::SaveState()
{
    // Must come first. Without it, going from five saved rows to two would leave the keys of rows
    // 3 to 5 behind; done later, it would wipe what the base class has just written.
    EraseSavedState();
    TDedicatedViewBase::SaveState();
    SaveGrid();
}

void TDatabaseCheckView::LoadState()
{
    TDedicatedViewBase::LoadState();
    LoadGrid();
}

void TDatabaseCheckView::SaveGrid()
{
    // Stays 0 when no row has a name, and then no cells are written. With names in rows 1 and 4 it
    // ends as 4, so the blank rows 2 and 3 are saved as well and the goods keep their places.
    int last = 0;
    for (int row = ItemsGrid->FixedRows(); row < ItemsGrid->RowCount(); ++row)
        if (HasName(ItemsGrid, row))
            last = row;
    StateStore().WriteInteger(StateSection(), GridRowsKey, last);
    for (int row = 1; row <= last; ++row) {
        GridState::WriteCell(*this, NameKey(row), ItemsGrid->Cells(CheckNameColumn, row));
        GridState::WriteCell(*this, PTUKey(row), ItemsGrid->Cells(PTUColumn, row));
    }
}

void TDatabaseCheckView::LoadGrid()
{
    // Only the grid's own rows, whatever the stored count says.
    const int rows = qMin(StateStore().ReadInteger(StateSection(), GridRowsKey, 0), ItemsGrid->RowCount() - 1);
    // A count of 0, which is also the default for a missing key, loads nothing. Rows beyond the
    // count are left as they are.
    for (int row = 1; row <= rows; ++row) {
        ItemsGrid->SetCells(CheckNameColumn, row, GridState::ReadCell(*this, NameKey(row), QString()));
        ItemsGrid->SetCells(PTUColumn, row, GridState::ReadCell(*this, PTUKey(row), QString()));
    }
}

void TDatabaseCheckView::FitColumns()
{
    ItemsGrid->setColumnWidth(PTUColumn, 60);
    // The name column takes what the PTU column leaves, less 2: a viewport 400 wide gives 338 + 60
    // = 398, so the columns fit without the horizontal scroll bar that is switched off.
    ItemsGrid->setColumnWidth(CheckNameColumn, qMax(20, ItemsGrid->viewport()->width() - 62));
}

void TDatabaseCheckView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { Mode }, { ModeLabel });
    ItemsGridLabel->setGeometry(Margin, 66, qMax(0, width() - 2 * Margin), ItemsGridLabel->height());
    StretchDownTo(ItemsGrid, 83, ButtonSend->y());
    FitColumns();
}
