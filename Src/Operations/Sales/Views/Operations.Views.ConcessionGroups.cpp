/*
 * Edits a table of group indexes and names and moves it between the grid, files and the printer.
 * The grid is the only store of the data: sending collects its rows through Rows(), reading clears
 * and refills it, and files and the saved state work on the grid directly. Row 0 holds the
 * headings, so loops over the data start at FixedRows().
 */
#include "Operations.Views.ConcessionGroups.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Encoding.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.StringGrid.h"

#include <QPushButton>

namespace Tickets = Protocol::Commands::Tickets;
using App::ExceptionGuard::Slot;

namespace {

// Kept untranslated here and passed through Translate each time a dialog opens.
const char* const ConcessionGroupsFileFilter
    = TRANSLATABLE("Pliki danych grup ulg (*.GrupyUlg)|*.GrupyUlg|Wszystkie pliki (*.*)|*.*");

} // namespace

TConcessionGroupsView::TConcessionGroupsView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Programowanie i odczyt grup ulg")))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , OpenButton(AddButton(QStringLiteral("OpenButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , ConcessionGroups(AddGrid(QStringLiteral("ConcessionGroups"), DataRowCount + 1, ColumnCount, 64))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QString::fromUtf8(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread")))
{
    // The grid has DataRowCount + 1 rows: 20 for data and one for these headings.
    ConcessionGroups->SetCells(0, 0, QString::fromUtf8(TRANSLATABLE("Indeks")));
    ConcessionGroups->SetCells(1, 0, QString::fromUtf8(TRANSLATABLE("Nazwa")));
    ClearButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wyczyść listę grup ulg")));
    OpenButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Wczytaj dane grup ulg z pliku")));
    SaveButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Zapisz dane grup ulg do pliku")));
    // The viewport is watched instead of the view, because its width also changes when a vertical
    // scroll bar comes or goes.
    OnResized(ConcessionGroups->viewport(), [this] { FitColumns(); });
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(OpenButton, &QPushButton::clicked, this, Slot([this] { OpenButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

void TConcessionGroupsView::SetActionsEnabled(bool enabled)
{
    // Only the two buttons that talk to the printer follow the flag; clearing and file work stay
    // available.
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TConcessionGroupsView::SaveState()
{
    // Has to come before the two saves, or it would erase what they have just written.
    EraseSavedState();
    TSalesView::SaveState();
    SaveGridState(ConcessionGroups, QStringLiteral("G"));
}

void TConcessionGroupsView::LoadState()
{
    TSalesView::LoadState();
    // The key must be the one SaveState uses, or the grid does not get its own state back.
    LoadGridState(ConcessionGroups, QStringLiteral("G"));
}

QList<TConcessionGroupRow> TConcessionGroupsView::Rows() const
{
    QList<TConcessionGroupRow> rows;
    // Rows with an empty index are skipped wherever they stand: with rows 1 and 3 filled and row 2
    // empty, the list has two entries. A name without an index is left out.
    for (int row = ConcessionGroups->FixedRows(); row < ConcessionGroups->RowCount(); ++row)
        if (!ConcessionGroups->Cells(0, row).isEmpty())
            rows << TConcessionGroupRow { ConcessionGroups->Cells(0, row), ConcessionGroups->Cells(1, row) };
    return rows;
}

void TConcessionGroupsView::ClearButtonClick()
{
    ClearGrid(ConcessionGroups);
}

void TConcessionGroupsView::OpenButtonClick()
{
    QString fileName;
    // When the dialog returns false, nothing is loaded and the grid stays as it was.
    if (UI::FileDialogs::SelectOpenFile(Translate(QString::fromUtf8(ConcessionGroupsFileFilter)), fileName,
            QStringLiteral("GrupyUlg"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Z jakiego pliku odczytać dane grup ulg?")))))
        LoadFromFile(fileName);
}

void TConcessionGroupsView::SaveButtonClick()
{
    QString fileName;
    if (UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(ConcessionGroupsFileFilter)), fileName,
            QStringLiteral("GrupyUlg"), QString(),
            Translate(QString::fromUtf8(TRANSLATABLE("Do jakiego pliku zapisać dane grup ulg?")))))
        SaveToFile(fileName);
}

void TConcessionGroupsView::SaveToFile(const QString& fileName) const
{
    ExportGridToFile(ConcessionGroups, fileName);
}

void TConcessionGroupsView::LoadFromFile(const QString& fileName)
{
    ImportGridFromFile(ConcessionGroups, fileName);
}

void TConcessionGroupsView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The whole table goes out as one command. It is checked before the exchange, so an
        // exception from the check ends the action before anything is sent.
        const QByteArray command = Tickets::BuildConcessionGroupsCommand(Rows(), session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TConcessionGroupsView::ButtonReadClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [this] {
        TDeviceSession& session = Device();
        const QByteArray answer = session.SendAndReceive(Tickets::ConcessionGroupsRequest, true, true);
        const QList<TConcessionGroupRow> groups
            = Tickets::ParseConcessionGroups(Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()));
        // Cleared only once the answer has been received and parsed, so an exception in either
        // step leaves the table on screen as it was.
        ClearGrid(ConcessionGroups);
        int row = ConcessionGroups->FixedRows();
        for (const TConcessionGroupRow& group : groups) {
            // Groups that do not fit are dropped: with 20 data rows, a 21st group is not shown.
            if (row >= ConcessionGroups->RowCount())
                break;
            ConcessionGroups->SetCells(0, row, group.Index);
            ConcessionGroups->SetCells(1, row, group.Name);
            ++row;
        }
    });
}

void TConcessionGroupsView::FitColumns()
{
    // In a viewport 300 pixels wide the index gets 100 and the name 300 - 100 - 2 = 198. The
    // minimum of 20 keeps the name column visible when the grid is very narrow.
    const int third = ConcessionGroups->viewport()->width() / 3;
    ConcessionGroups->setColumnWidth(0, third);
    ConcessionGroups->setColumnWidth(1, qMax(20, ConcessionGroups->viewport()->width() - third - 2));
}

void TConcessionGroupsView::ArrangeControls()
{
    LayOutButtons({ ButtonRead, ButtonSend, SaveButton, OpenButton, ClearButton });
    // Reads the position of ButtonSend, so the buttons must be laid out first; the columns come
    // last because they depend on the grid's new size.
    StretchDownTo(ConcessionGroups, 22, ButtonSend->y());
    FitColumns();
}
