/*
 * Edits and sends the definition of a printout that follows receipts. Rows of the grid become line
 * commands between a start and an end command, or a lone start command asks for the definition's
 * deletion. The whole list is built and checked before its first command is executed. UsedRows
 * sets how far the grid is read, both for sending and for saving, so the two agree about where the
 * definition ends.
 */
#include "Operations.Views.PrintoutAfterReceipt.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.GridRows.h"
#include "Protocol.Commands.PrintoutAfterReceipt.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace PrintoutAfterReceipt = Protocol::Commands::PrintoutAfterReceipt;
namespace GridRows = Operations::Views::GridRows;
using App::ExceptionGuard::Slot;

namespace {

// Attributes alone are enough for a row to count, so a line without text is not lost at the end of
// the definition.
bool HasEitherCell(const TStringGrid& grid, int row)
{
    return !grid.Cells(0, row).isEmpty() || !grid.Cells(1, row).isEmpty();
}

} // namespace

// The controls are const pointers and therefore have to be created in the initializer list, which
// runs in the order of their declaration in the class. The second item of Action must stay at
// index 1, the value of DeleteAction.
TPrintoutAfterReceiptView::TPrintoutAfterReceiptView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Wydruk drukowany po paragonie")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QString::fromUtf8(TRANSLATABLE("Operacja"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QString::fromUtf8(TRANSLATABLE("Zdefiniuj wydruk drukowany po paragonie")),
              QString::fromUtf8(TRANSLATABLE("Usuń definicję wydruku drukowanego po paragonie")) },
          0))
    , AttrHint(AddLabel(QStringLiteral("AttrHint"),
          QString::fromUtf8(
              TRANSLATABLE("Atrybuty: Wx szerokość, Hx wysokość, N nagłówkowa, I inwers, U ukryte, E kod kreskowy, "
                           "Q kod QR, G grafika"))))
    , Lines(AddGrid(QStringLiteral("Lines"), LineRows, 2, 90))
    , ButtonClear(AddButton(QStringLiteral("ButtonClear"), QString::fromUtf8(TRANSLATABLE("Wyczyść")), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    // The hint is long and gets a box 30 high in ArrangeControls, so it has to be able to wrap.
    AttrHint->setWordWrap(true);
    Lines->SetCells(0, 0, QString::fromUtf8(TRANSLATABLE("Atrybuty")));
    Lines->SetCells(1, 0, QString::fromUtf8(TRANSLATABLE("Tekst")));
    // This 90 is part of the 94 subtracted below. A viewport 500 wide leaves 406 for the text, and
    // from 114 downwards the text column stays at 20.
    Lines->setColumnWidth(0, 90);
    // The text takes the grid's visible width less the attributes' 90 and 4.
    OnResized(Lines->viewport(), [this] { Lines->setColumnWidth(1, qMax(20, Lines->viewport()->width() - 94)); });
    connect(ButtonClear, &QPushButton::clicked, this, Slot([this] { ButtonClearClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// Looks for the last filled row, so blank rows before it are counted: with text in the first and
// third data rows the result is 3, and the blank second one is sent as a line too.
int TPrintoutAfterReceiptView::UsedRows() const
{
    return GridRows::RowsUpToLast(*Lines, &HasEitherCell);
}

void TPrintoutAfterReceiptView::SaveState()
{
    TSalesView::SaveState();
    // Only rows up to the last filled one are stored, not all 199.
    GridRows::SaveGridRows(*this, *Lines, UsedRows(), Lines->ColCount());
}

void TPrintoutAfterReceiptView::LoadState()
{
    TSalesView::LoadState();
    GridRows::LoadGridRows(*this, *Lines);
}

void TPrintoutAfterReceiptView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPrintoutAfterReceiptView::ButtonClearClick()
{
    ClearGrid(Lines);
}

void TPrintoutAfterReceiptView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        const bool deleting = Action->currentIndex() == DeleteAction;
        // The deleting flag goes into the start command itself, which is then the whole
        // transmission: no lines and no end command follow.
        QList<QByteArray> commands { PrintoutAfterReceipt::BuildDefinitionStartCommand(deleting) };
        if (!deleting) {
            const int used = UsedRows();
            for (int i = 0; i < used; ++i) {
                // UsedRows counts from the first data row, so the heading rows are added to get
                // the grid's own index.
                const int row = Lines->FixedRows() + i;
                commands << PrintoutAfterReceipt::BuildLineCommand(
                    Lines->Cells(0, row), Lines->Cells(1, row), session.OutputCodePage());
            }
            // Three used rows thus make five commands, and an empty grid still makes two, the
            // start and the end.
            commands << PrintoutAfterReceipt::BuildDefinitionEndCommand();
        }
        // A refused line never leaves a definition begun in the printer.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // The order of the list matters: start, lines from top to bottom, end.
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TPrintoutAfterReceiptView::ArrangeControls()
{
    // The buttons are placed first because the grid below is stretched down to the send button's
    // y.
    LayOutButtons({ ButtonSend, ButtonClear });
    LayOutRow(22, { Action }, { ActionLabel });
    // The hint ends at 64 + 30 = 94, just above the grid's top at 96; a taller hint needs the grid
    // moved down.
    AttrHint->setGeometry(Margin, 64, width() - 2 * Margin, 30);
    StretchDownTo(Lines, 96, ButtonSend->y());
}
