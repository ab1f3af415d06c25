/*
 * Implements what document windows share: the bound file, change detection, closing, sending to
 * the printer, and helpers for grids and layout. Opening and saving read or write the file first
 * and then call BindFile, which sets the caption and takes a snapshot of the document in
 * FKeptBytes. IsModified compares the present bytes with that snapshot, and ConfirmClose relies on
 * it to tell whether a save succeeded. The packets of a document or a database test are all
 * checked for framing before the first one is sent.
 */
#include "Documents.DocumentWindow.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Documents.Amounts.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.DatabaseTest.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.FileDialogs.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The folder of the document last opened or saved in this run.
QString& LastDocumentFolder()
{
    // A function-local static, so all document windows share one folder; it is empty until
    // NoteDocumentFolder first runs.
    static QString folder;
    return folder;
}

} // namespace

void TDocumentWindow::NoteDocumentFolder(const QString& fileName)
{
    LastDocumentFolder() = QFileInfo(fileName).absolutePath();
}

QString TDocumentWindow::SaveDialogTitle(const QString& kind)
{
    return Common::Format(Translate(TRANSLATABLE("Zapisz dokument: %s")), kind);
}

// The remembered folder may have been deleted or unmounted since it was noted, so it is tested
// again on each call. After it come the user's documents folder and, when that does not exist
// either, the home folder.
QString TDocumentWindow::FirstSaveFolder()
{
    const QString& last = LastDocumentFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The texts are kept untranslated and go through Translate at each use, so Word and ShowCaption
// follow a change of language. No snapshot is taken here: MakeNew, BindFile or MarkUnmodified has
// to run before IsModified gives a useful answer.
TDocumentWindow::TDocumentWindow(TDeviceSession& session, const char* word, const char* newCaption,
    const char* captionPrefix, const char* filter, const char* extension, QWidget* owner)
    : QWidget(owner)
    , FSession(session)
    , FWord(word)
    , FNewCaption(newCaption)
    , FCaptionPrefix(captionPrefix)
    , FFilter(filter)
    , FExtension(extension)
{
    ShowCaption();
    // A bound file's caption is built from a prefix and the file's name,
    // which the translation of the window's texts cannot know.
    UI::Language::AddLanguageListener(this, [this] { ShowCaption(); });
}

void TDocumentWindow::ShowCaption()
{
    setWindowTitle(FCurrentFile.isEmpty()
            ? Translate(QString::fromUtf8(FNewCaption))
            : Translate(QString::fromUtf8(FCaptionPrefix)) + QFileInfo(FCurrentFile).fileName());
}

QString TDocumentWindow::Word() const
{
    return Translate(QString::fromUtf8(FWord));
}

// Call it only after the file was read or written successfully, because it declares the present
// content to be the file's content.
void TDocumentWindow::BindFile(const QString& fileName)
{
    FCurrentFile = fileName;
    NoteDocumentFolder(fileName);
    ShowCaption();
    MarkUnmodified();
}

// Clears the file binding and takes the snapshot, but empties no fields; they must already hold
// the new document's values, or the old ones count as unmodified.
void TDocumentWindow::MakeNew()
{
    FCurrentFile.clear();
    ShowCaption();
    MarkUnmodified();
}

void TDocumentWindow::MarkUnmodified()
{
    FKeptBytes = DocumentBytes();
}

// Compares content rather than tracking edits, so typing a change and undoing it by hand leaves
// the document unmodified.
bool TDocumentWindow::IsModified() const
{
    return DocumentBytes() != FKeptBytes;
}

bool TDocumentWindow::ConfirmClose()
{
    if (!IsModified())
        return true;
    const UI::Modal::TModalResult answer
        = Common::Dialogs::MessageDialog(windowTitle(), QString::fromUtf8(TRANSLATABLE("Zapisać zmiany w dokumencie?")),
            mtConfirmation, { mbYes, mbNo, mbCancel }, mbYes);
    if (answer == UI::Modal::mrNo)
        return true;
    if (answer != UI::Modal::mrYes)
        return false;
    // A save that fails is told, and the window stays with what was typed.
    App::ExceptionGuard::Run([this] { SaveDocument(); });
    // A cancelled file dialog and a failed write both return here without a new snapshot, so the
    // document still differs and the answer is false.
    return !IsModified();
}

void TDocumentWindow::SaveDocument()
{
    if (FCurrentFile.isEmpty()) {
        SaveDocumentAs();
        return;
    }
    // Writing comes before binding: if it raises, the old snapshot stays and the changes still
    // count as not saved.
    WriteDocumentFile(FCurrentFile);
    BindFile(FCurrentFile);
}

void TDocumentWindow::SaveDocumentAs()
{
    // Starts as the current name, which the dialog can offer, and then receives the chosen one.
    // Cancelling returns before anything is written or bound.
    QString fileName = FCurrentFile;
    // A document never saved starts where documents are kept, rather than
    // in the program's working folder.
    if (!UI::FileDialogs::SelectSaveFile(Translate(QString::fromUtf8(FFilter)), fileName,
            QString::fromLatin1(FExtension), FCurrentFile.isEmpty() ? FirstSaveFolder() : QString(),
            SaveDialogTitle(Word())))
        return;
    WriteDocumentFile(fileName);
    BindFile(fileName);
}

// If reading raises, BindFile is skipped, so the previous file name, caption and snapshot remain.
void TDocumentWindow::DocOpenFile(const QString& fileName)
{
    ReadDocumentFile(fileName);
    BindFile(fileName);
}

void TDocumentWindow::DocSave()
{
    SaveDocument();
}

void TDocumentWindow::DocSaveAs()
{
    SaveDocumentAs();
}

bool TDocumentWindow::CheckConnected() const
{
    if (FSession.IsConnected())
        return true;
    TDialog::ShowWarning(Word(), Translate("Brak połączenia z drukarką."));
    return false;
}

// A packet that cannot be framed raises before the cancel goes out, so the printer is not left
// with half a document. The cancel then clears a transaction that may still be open. Any command
// that fails raises and stops the ones after it.
void TDocumentWindow::SendDocument(TDeviceSession& session, const TDocumentSend& send)
{
    Protocol::FrameCheck::CheckAllFramable(send.AllPayloads());
    try {
        session.ExecuteChecked(send.Cancel);
    } catch (const EDeviceCommandFailed&) {
        // Nothing was open: the printer refuses the cancel.
        if (!send.IgnoreCancelFailure)
            throw;
    }
    for (const QByteArray& command : send.Commands)
        session.ExecuteChecked(command);
}

// Builds one start packet, one packet per item and one end packet, so three items give five
// commands, sent in that order.
void TDocumentWindow::SendDatabaseTest(TDeviceSession& session, const QList<QPair<QString, QString>>& items)
{
    namespace D = Protocol::Commands::DatabaseTest;
    const int codePage = session.OutputCodePage();
    QList<QByteArray> commands { D::BuildDatabaseTestStart() };
    for (const auto& [name, ptu] : items)
        commands << D::BuildDatabaseTestItem(name, ptu, codePage);
    commands << D::BuildDatabaseTestEnd(session.OptionalCashName(), session.OptionalCashierName(), codePage);
    Protocol::FrameCheck::CheckAllFramable(commands);
    for (const QByteArray& command : commands)
        session.ExecuteChecked(command);
}

void TDocumentWindow::CancelTransaction()
{
    if (!CheckConnected())
        return;
    // The connection is checked before the busy state begins, so the warning does not appear
    // inside it. While it lasts, closeEvent refuses to close the window.
    Operations::Views::Busy::RunBusy([this] {
        FSession.ExecuteChecked(Documents::DocumentSend::CancelCommand(
            FSession.OptionalCashName(), FSession.OptionalCashierName(), FSession.OutputCodePage()));
    });
}

void TDocumentWindow::CreatePopupMenu(const std::function<void()>& send)
{
    // With this policy Qt builds the context menu from the widget's own actions, so the order of
    // the addAction calls is the order of the menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* sendAction = new QAction(QStringLiteral("Wyślij do drukarki"), this);
    sendAction->setObjectName(QStringLiteral("PopupSend"));
    // The lambda copies send, because the action outlives the caller's reference. The guard's slot
    // wraps the handler because exceptions must not pass through Qt's signal delivery.
    connect(sendAction, &QAction::triggered, this, App::ExceptionGuard::Slot([send] { send(); }));
    auto* cancelAction = new QAction(QStringLiteral("Anuluj transakcję"), this);
    cancelAction->setObjectName(QStringLiteral("PopupCancel"));
    connect(cancelAction, &QAction::triggered, this, App::ExceptionGuard::Slot([this] { CancelTransaction(); }));
    addAction(sendAction);
    addAction(cancelAction);
}

void TDocumentWindow::closeEvent(QCloseEvent* event)
{
    // The window's own send may still be running.
    if (Operations::Views::Busy::IsBusy() || !ConfirmClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Columns 0 to 4 are name, quantity, PTU, price and discount, the same order SetGridItems writes.
// Blank rows are returned too, so the caller has to deal with them.
QList<TDocumentItemRow> TDocumentWindow::GridItems(const TStringGrid& grid)
{
    QList<TDocumentItemRow> items;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        items << TDocumentItemRow { grid.Cells(0, row), grid.Cells(1, row), grid.Cells(2, row), grid.Cells(3, row),
            grid.Cells(4, row) };
    return items;
}

// Pads with blank rows up to minimumRows: 3 items with a minimum of 10 give 10 rows, and the last
// 7 are written empty to clear texts from an earlier document. More items than the minimum simply
// make the grid longer.
void TDocumentWindow::SetGridItems(TStringGrid& grid, const QList<TDocumentItemRow>& items, int minimumRows)
{
    const int rows = int(std::max<qsizetype>(items.size(), minimumRows));
    grid.SetRowCount(grid.FixedRows() + rows);
    for (int i = 0; i < rows; ++i) {
        const TDocumentItemRow row = i < items.size() ? items.at(i) : TDocumentItemRow {};
        const int r = grid.FixedRows() + i;
        grid.SetCells(0, r, row.Name);
        grid.SetCells(1, r, row.Quantity);
        grid.SetCells(2, r, row.PTU);
        grid.SetCells(3, r, row.Price);
        grid.SetCells(4, r, row.Discount);
    }
}

void TDocumentWindow::ConnectLineButtons(TStringGrid& grid, QPushButton& insert, QPushButton& remove)
{
    // The slots run after this function has returned, so they capture a pointer to the grid, which
    // must live as long as the buttons can be clicked.
    TStringGrid* target = &grid;
    connect(&insert, &QPushButton::clicked, this, App::ExceptionGuard::Slot([target] {
        InsertGridRow(*target);
        // After the click is over: the grid takes the focus and edits.
        QTimer::singleShot(0, target, [target] {
            target->setFocus();
            if (QTableWidgetItem* item = target->currentItem())
                target->editItem(item);
        });
    }));
    connect(&remove, &QPushButton::clicked, this, App::ExceptionGuard::Slot([target] { DeleteGridRow(*target); }));
}

void TDocumentWindow::InsertGridRow(TStringGrid& grid)
{
    // The current row is -1 when nothing is selected; with one fixed row the maximum gives 1, the
    // first item row. Otherwise the new row goes above the current one.
    const int row = std::max(grid.currentRow(), grid.FixedRows());
    grid.insertRow(row);
    for (int column = 0; column < grid.ColCount(); ++column)
        grid.SetCells(column, row, QString());
    grid.setCurrentCell(row, 0);
}

void TDocumentWindow::DeleteGridRow(TStringGrid& grid)
{
    // The last item row is kept: with one fixed row and two rows in all, 2 - 1 = 1 and nothing is
    // removed.
    if (grid.RowCount() - grid.FixedRows() <= 1)
        return;
    const int row = std::max(grid.currentRow(), grid.FixedRows());
    grid.removeRow(row);
}

void TDocumentWindow::GiveRoomToItems(TStringGrid& items, QPlainTextEdit& footer)
{
    constexpr int LeastItemRows = 3;
    // Both frame edges, three item rows and the real height of the fixed rows: a frame of 1, rows
    // of 24 and a heading of 30 give 2 + 72 + 30 = 104.
    int height = 2 * items.frameWidth() + LeastItemRows * items.verticalHeader()->defaultSectionSize();
    for (int row = 0; row < items.FixedRows() && row < items.RowCount(); ++row)
        height += items.rowHeight(row);
    items.setMinimumHeight(height);
    // Two lines of the memo at least; beyond them it only fills its block.
    footer.setSizePolicy(footer.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    footer.setMinimumHeight(2 * footer.fontMetrics().lineSpacing() + 2 * footer.frameWidth()
        + 2 * int(footer.document()->documentMargin()));
}

// A line edit expands by default and would take the spare width; with the Preferred policy that
// width goes to the stretched empty column.
void TDocumentWindow::KeepFieldsNarrow(QGridLayout& grid, int emptyColumn, const QList<QLineEdit*>& fields)
{
    for (QLineEdit* field : fields)
        field->setSizePolicy(QSizePolicy::Preferred, field->sizePolicy().verticalPolicy());
    grid.setColumnStretch(emptyColumn, 1);
}

// Rounds by the document's own rule before formatting, so the text agrees with the computed
// amounts. With a Polish default locale 1234.5 becomes "1234,50", without a group separator.
QString TDocumentWindow::RegionalAmount(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Documents::Amounts::RoundAmount(value), 'f', 2);
}

void TDocumentWindow::ShowTotal(QLabel& label, double total)
{
    label.setText(RegionalAmount(total) + QStringLiteral(" zł"));
}

// Puts the whole total in the first payment row and blanks columns 1 and 2 of the others; row 0
// and column 0 are left alone. It needs paymentRows of at least 1.
void TDocumentWindow::FillPaymentTotal(TStringGrid& payments, int paymentRows, double total)
{
    for (int row = 1; row <= paymentRows; ++row) {
        payments.SetCells(1, row, QString());
        payments.SetCells(2, row, QString());
    }
    payments.SetCells(1, 1, RegionalAmount(total));
}

// An attached printout forces the close variant at index 2 and locks the choice. Clearing the box
// unlocks it but leaves index 2 selected, as the earlier choice is not remembered. The hook is
// tested only during this call, so a hook set later needs another call to enable the button.
void TDocumentWindow::UpdateNonFiscalControls(
    const QCheckBox& attached, QWidget& file, QComboBox& closeVariant, QWidget& editButton)
{
    const bool on = attached.isChecked();
    file.setEnabled(on);
    if (on)
        closeVariant.setCurrentIndex(2);
    closeVariant.setEnabled(!on);
    editButton.setEnabled(on && bool(Documents::Base::EditNonFiscalPrintoutHook));
}
