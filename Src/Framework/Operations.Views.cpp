/*
 * Implements the base every operation view builds on: keeping its inputs, taking and applying
 * snapshots of them, grid storage, and fitting controls and buttons to their space. SaveState,
 * LoadState and the grid methods reach their data through StateStore(), which yields the settings
 * file unless CaptureSnapshot or ApplySnapshot has pointed FStateStore at an in-memory document
 * for the duration of the call. The same view code therefore serves both destinations, and
 * InSnapshot() tells them apart where they must differ. Defaults are an ordinary snapshot held in
 * FDefaults. Button heights are corrected when the view gains a parent, after which a resize event
 * makes the view lay itself out again.
 */
#include "Operations.Views.h"

#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "ImageStore.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "UI.StringGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------
// The view

using namespace Operations::Views;
using namespace Operations::Views::State;

namespace {

// The least share of a row that a control other than a drop-down list is
// left with when a list takes room from it.
constexpr int MinimumShare = 60;

// The width a drop-down list needs to show its longest item whole; none for
// any other control, which takes the width it is given.
int WidthToShowWhole(const QWidget* control)
{
    const auto* combo = qobject_cast<const QComboBox*>(control);
    // Returning 0 means no special demand: SpreadControlsIn then gives the control its equal share
    // or less. An editable or empty list is treated like any plain control.
    if (!combo || combo->isEditable() || combo->count() == 0)
        return 0;
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int itemWidth = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            itemWidth += combo->iconSize().width() + 4;
        widest = std::max(widest, itemWidth);
    }
    // The style adds its frame and arrow around the bare text width, so the result is the width of
    // the whole control and not just of its longest item.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    return combo->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo)
        .width();
}

// The dynamic property through which AssignButtonImage leaves the name for ButtonImageName, and so
// for PrimaryButton and FitButtons.
constexpr char ImageNameProperty[] = "ImageName";

// Points a view's state at a snapshot store while it lives.
class TSnapshotScope
{
public:
    TSnapshotScope(TViewStateStore*& slot, TViewStateStore& store)
        : FSlot(slot)
    {
        FSlot = &store;
    }
    // The slot goes back to null, not to an earlier value, so scopes on one view must not be
    // nested: the end of the inner one would send the rest of the outer one's work to the settings
    // file. Being a destructor, it also runs when saving or loading throws.
    ~TSnapshotScope() { FSlot = nullptr; }
    TSnapshotScope(const TSnapshotScope&) = delete;
    TSnapshotScope& operator=(const TSnapshotScope&) = delete;

private:
    TViewStateStore*& FSlot;
};

} // namespace

TOperationView::TOperationView(QWidget* owner)
    : QFrame(owner)
{
}

TOperationView::~TOperationView() = default;

QString TOperationView::StateSection() const
{
    return Configuration::OperationSection(ClassName());
}

void TOperationView::AfterLoadState()
{
}

bool TOperationView::Recordable(QString& reason) const
{
    reason.clear();
    return true;
}

// The image names form the outer loop, so a write button wins over a read button even when the
// read button comes first among the controls.
QPushButton* TOperationView::PrimaryButton() const
{
    const QList<QObject*> controls = OwnedControls(this);
    for (const char* image : { "fiscalprinterwrite", "fiscalprinterread" })
        for (QObject* control : controls)
            if (auto* button = qobject_cast<QPushButton*>(control))
                if (ButtonImageName(button) == QLatin1String(image))
                    return button;
    return nullptr;
}

// Ask for the store anew in each operation instead of keeping the reference: a snapshot store is a
// local of CaptureSnapshot or ApplySnapshot and is gone when they return.
TViewStateStore& TOperationView::StateStore()
{
    return FStateStore ? *FStateStore : SettingsStore();
}

// Only editors that exist now receive the detector, so one created later needs another call. The
// detector holds the plain session pointer; before a session is destroyed, set another or null
// here, and a null session makes the detector answer nothing.
void TOperationView::SetSession(TDeviceSession* session)
{
    FSession = session;
    for (QObject* control : OwnedControls(this))
        if (auto* editor = qobject_cast<TPrintTextEditorFrame*>(control))
            editor->SetPrinterTypeDetector(PrinterTypeDetector(session));
}

void TOperationView::EraseSavedState()
{
    // Without this check, taking a snapshot of a view that erases before saving would wipe its
    // stored settings.
    if (!InSnapshot())
        Configuration::Config().Ini().EraseSection(StateSection());
}

void TOperationView::SaveState()
{
    SaveControls(this, StateStore(), StateSection(), InSnapshot(), [this](const QObject* c) { return IsSecret(c); });
}

void TOperationView::LoadState()
{
    LoadControls(this, StateStore(), StateSection(), InSnapshot(), [this](const QObject* c) { return IsSecret(c); });
    // Still inside ApplySnapshot's scope when a snapshot is being applied, so an override that
    // reads StateStore() here gets the snapshot's values and not the settings.
    AfterLoadState();
}

void TOperationView::SetActionsEnabled(bool enabled)
{
    for (QObject* control : OwnedControls(this))
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setEnabled(enabled);
}

void TOperationView::Activate()
{
}

void TOperationView::CaptureSnapshot(QStringList& dest)
{
    TSnapshotStore store;
    {
        // The inner block ends the redirection as soon as SaveState is done; the lines are then
        // taken from the local store, replacing whatever dest held.
        const TSnapshotScope scope(FStateStore, store);
        SaveState();
    }
    dest = store.Lines();
}

void TOperationView::ApplySnapshot(const QStringList& src)
{
    TSnapshotStore store;
    LoadIniLines(store, src);
    // Declared after the store so that it is destroyed first: FStateStore is null again before the
    // store it pointed at goes away.
    const TSnapshotScope scope(FStateStore, store);
    LoadState();
}

void TOperationView::CaptureDefaults()
{
    if (!FDefaults)
        FDefaults = std::make_unique<QStringList>();
    else
        FDefaults->clear();
    CaptureSnapshot(*FDefaults);
}

// Does nothing until CaptureDefaults has run. It goes through LoadState, so AfterLoadState runs
// here too.
void TOperationView::RestoreDefaults()
{
    if (FDefaults) {
        const QStringList defaults = *FDefaults;
        ApplySnapshot(defaults);
    }
}

// Marking a control twice keeps one entry. It affects later saves and loads only and removes
// nothing already stored, hence the need to mark before the first save.
void TOperationView::MarkSecret(QLineEdit* control)
{
    if (!control)
        return;
    if (!IsSecret(control))
        FSecretControls.append(control);
}

bool TOperationView::IsSecret(const QObject* control) const
{
    // A QPointer turns null when its edit is destroyed, so a new control that happens to get the
    // same address is not mistaken for a secret one.
    for (const QPointer<QLineEdit>& secret : FSecretControls)
        if (secret && secret.data() == control)
            return true;
    return false;
}

bool TOperationView::ActionRunning() const
{
    return Busy::IsRunningWithin(this);
}

// ---------------------------------------------------------------------------
// Grid state

void TOperationView::SaveGridState(const TStringGrid* grid, const QString& prefix)
{
    if (!grid)
        return;
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) {
            // Both numbers are the grid's own indexes, fixed rows and columns included: with
            // prefix "G", column 2 of row 1 is stored under "G2x1".
            const QString key = prefix + QString::number(col) + QLatin1Char('x') + QString::number(row);
            const QString text = grid->Cells(col, row);
            if (!text.isEmpty())
                store.WriteString(section, key, text);
            else if (store.ValueExists(section, key))
                store.DeleteKey(section, key);
        }
}

void TOperationView::LoadGridState(TStringGrid* grid, const QString& prefix)
{
    if (!grid)
        return;
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    // Visits only the rows the grid has now, so the row count must be set before loading; keys of
    // further rows are ignored.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) {
            const QString key = prefix + QString::number(col) + QLatin1Char('x') + QString::number(row);
            if (store.ValueExists(section, key))
                grid->SetCells(col, row, store.ReadString(section, key, QString()));
            else if (InSnapshot())
                grid->SetCells(col, row, QString());
        }
}

void TOperationView::ClearGrid(TStringGrid* grid)
{
    if (!grid)
        return;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCells(col, row, QString());
}

void TOperationView::ExportGridToFile(
    const TStringGrid* grid, const QString& fileName, const QList<int>& countedColumns)
{
    if (!grid)
        return;
    // Starts one above the first data row, so a grid without counted text gives lastRow below
    // FixedRows and no rows are written. With one fixed row and text in rows 1 and 3, lastRow is 3
    // and Row_0 to Row_2 are written, Row_1 with empty text.
    int lastRow = grid->FixedRows() - 1;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            if ((countedColumns.isEmpty() || countedColumns.contains(col)) && !grid->Cells(col, row).isEmpty())
                lastRow = row;
    TIniFile ini(fileName);
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        const QString section = QStringLiteral("Column_") + QString::number(col - grid->FixedCols());
        // Removes the rows of an earlier, longer export, which the import would otherwise read as
        // part of this one.
        ini.EraseSection(section);
        for (int row = grid->FixedRows(); row <= lastRow; ++row)
            ini.WriteString(
                section, QStringLiteral("Row_") + QString::number(row - grid->FixedRows()), grid->Cells(col, row));
    }
    ini.UpdateFile();
}

void TOperationView::ImportGridFromFile(TStringGrid* grid, const QString& fileName)
{
    if (!grid)
        return;
    // Constructed before the grid is cleared, so an exception raised here leaves the cells as they
    // were.
    const TIniFile ini(fileName);
    ClearGrid(grid);
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        const QString section = QStringLiteral("Column_") + QString::number(col - grid->FixedCols());
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            const QString key = QStringLiteral("Row_") + QString::number(row - grid->FixedRows());
            // The first missing number ends the column, which is why the export also writes the
            // empty rows between filled ones. Rows in the file beyond the grid's last row are
            // ignored.
            if (!ini.ValueExists(section, key))
                break;
            grid->SetCells(col, row, ini.ReadString(section, key, QString()));
        }
    }
}

// ---------------------------------------------------------------------------
// Layout

void TOperationView::SpreadControls(const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin)
{
    SpreadControlsIn(width(), controls, labels, margin);
}

// Places the controls side by side with margin before, between and after them, changing only x and
// width. For example, width 340, margin 10 and three controls give shares of 100. If the first is
// a list needing 130, the deficit is 30; two plain controls able to shrink to 60 have 40 to spare
// each and give up 40 * 30 / 80 = 15, so the widths become 130, 85 and 85. A null control keeps
// its place as a gap. Too little room leaves the old geometry alone.
void TOperationView::SpreadControlsIn(
    int width, const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin)
{
    const int count = int(controls.size());
    if (count == 0 || width < 50)
        return;
    const int column = (width - margin * (count + 1)) / count;
    if (column < 10)
        return;
    // Equal shares, but a drop-down list whose longest item needs more takes
    // it from the others' room to spare, when they have enough.
    std::vector<int> widths(std::size_t(count), column);
    std::vector<int> spare(std::size_t(count), 0);
    int deficit = 0;
    int spareTotal = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const QWidget* control = controls[qsizetype(i)];
        if (!control)
            continue;
        const int needed = WidthToShowWhole(control);
        if (needed > column) {
            widths[i] = needed;
            deficit += needed - column;
        } else {
            // A control gives up room only down to the largest of its list width, its minimum size
            // hint and MinimumShare. A widened list and a null entry keep a spare of 0 and so lose
            // nothing below.
            spare[i] = std::max(0, column - std::max({ needed, control->minimumSizeHint().width(), MinimumShare }));
            spareTotal += spare[i];
        }
    }
    // All or nothing: if the others cannot cover the whole deficit, the widened lists also go back
    // to the equal share. The condition implies spareTotal is above 0, so the division is defined.
    if (deficit > 0 && deficit <= spareTotal) {
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] -= int(qint64(spare[i]) * deficit / spareTotal);
    } else {
        std::fill(widths.begin(), widths.end(), column);
    }
    int left = margin;
    for (int i = 0; i < count; ++i) {
        QWidget* control = controls[i];
        const int share = widths[std::size_t(i)];
        if (!control) {
            left += share + margin;
            continue;
        }
        // The last control runs to the right margin and takes up what integer division left over:
        // width 320, margin 10 and three controls give shares of 93, 93 and then 94.
        const int controlWidth = i == count - 1 ? width - margin - left : share;
        control->setGeometry(left, control->y(), controlWidth, control->height());
        // The labels list may be shorter than the controls or hold nulls. A label follows its
        // control's left edge but keeps its own width.
        if (i < labels.size() && labels[i])
            labels[i]->move(left, labels[i]->y());
        left += share + margin;
    }
}

// Both widgets must share a parent, since the anchor's position is used in the control's
// coordinates unchanged.
void TOperationView::PlaceRightOf(const QWidget* anchor, QWidget* control, int gap)
{
    if (anchor && control)
        control->move(anchor->x() + anchor->width() + gap, control->y());
}

int TOperationView::MinButtonHeight()
{
    // Used while there is no image store, giving a minimum height of 48.
    int imageHeight = 40;
    if (TImageStore* store = ImageStore::Store())
        imageHeight = store->RecorderImages().Height();
    return imageHeight + 2 * 4;
}

// May run repeatedly: a button that already has the minimum height is left alone by
// FitButtonHeight, so its neighbours are not shifted a second time.
void TOperationView::FitButtons()
{
    for (QObject* control : OwnedControls(this))
        if (auto* button = qobject_cast<QPushButton*>(control))
            if (!ButtonImageName(button).isEmpty() && button->parentWidget())
                FitButtonHeight(button);
    // A view that lays its controls out when resized does so again.
    QResizeEvent resize(size(), size());
    // sendEvent delivers at once, so the layout is finished on return and the event may live on
    // the stack.
    QCoreApplication::sendEvent(this, &resize);
}

// Raises a low button to MinButtonHeight and makes room among its siblings. A button at y 100 with
// height 30 and a minimum of 48 grows by 18: siblings under it starting between 126 and 138 move
// down by 18, and those taller than 50 also lose 18 in height, so their bottom edge stays put.
// Nothing happens before the view has a parent.
void TOperationView::FitButtonHeight(QPushButton* button)
{
    const int minHeight = MinButtonHeight();
    if (!button || !parentWidget() || !button->parentWidget() || button->height() >= minHeight)
        return;
    constexpr int gap = 4;
    QWidget* parent = button->parentWidget();
    const int oldTop = button->y();
    const int oldHeight = button->height();
    const int growth = minHeight - oldHeight;
    // Strict comparisons: a neighbour that merely touches the button's side does not count. The
    // button's x and width stay the same throughout, so the test holds after it is resized.
    auto overlapsHorizontally = [&](const QWidget* other) {
        return other->x() < button->x() + button->width() && other->x() + other->width() > button->x();
    };
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The button keeps its bottom edge and grows upwards; an unset property reads as false. With
    // the numbers above its top goes from 100 to 82, and a tall sibling above that ended at 96 is
    // shortened to end at 78.
    if (button->property("AnchorBottom").toBool()) {
        const int newTop = oldTop - growth;
        button->setGeometry(button->x(), newTop, button->width(), minHeight);
        for (QWidget* other : siblings)
            if (other != button && other->height() > 50 && overlapsHorizontally(other) && other->y() < newTop
                && other->y() + other->height() > newTop - gap)
                other->resize(other->width(), newTop - gap - other->y());
        return;
    }
    button->resize(button->width(), minHeight);
    // A container inside the view grows to hold the taller button; the view itself is not resized.
    // The difference between its height and its contents height is the frame, which is added
    // again.
    if (parent != this && parent->contentsRect().height() < oldTop + minHeight)
        parent->resize(parent->width(), parent->height() + oldTop + minHeight - parent->contentsRect().height());
    for (QWidget* other : siblings) {
        if (other == button || !overlapsHorizontally(other))
            continue;
        if (other->y() >= oldTop + oldHeight - gap && other->y() <= oldTop + oldHeight + 2 * gap) {
            other->move(other->x(), other->y() + growth);
            if (other->height() > 50)
                other->resize(other->width(), other->height() - growth);
        }
    }
}

void TOperationView::AssignButtonImage(QAbstractButton* button, const QString& imageName)
{
    if (!button)
        return;
    // The name is stored before the icon is looked up, so PrimaryButton and FitButtons recognise
    // the button even when no icon could be set.
    button->setProperty(ImageNameProperty, imageName);
    ImageStore::AssignButtonIcon(button, imageName);
}

QString TOperationView::ButtonImageName(const QAbstractButton* button)
{
    return button ? button->property(ImageNameProperty).toString() : QString();
}

void TOperationView::wheelEvent(QWheelEvent* event)
{
    for (QObject* control : OwnedControls(this))
        if (auto* editor = qobject_cast<TPrintTextEditorFrame*>(control))
            if (editor->isVisible()) {
                if (editor->WheelScroll(event->angleDelta().y(), event->globalPosition().toPoint())) {
                    event->accept();
                    return;
                }
                // Only the first visible editor is asked. If it declines, the event is ignored
                // below and Qt offers it to the parent widget.
                break;
            }
    event->ignore();
}

bool TOperationView::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // ParentChange also arrives when the view loses its parent, and FitButtonHeight would do
    // nothing then. The base class handles the event first.
    if (event->type() == QEvent::ParentChange && parentWidget())
        FitButtons();
    return handled;
}

// ---------------------------------------------------------------------------
// Helpers of every view

namespace Operations::Views {

bool ConfirmOperation(const QString& text)
{
    return TDialog::Confirmed(text, true);
}

// Counts the items present at the time of the call, so call it again after filling the list.
void FitDropDownCount(QComboBox* combo)
{
    if (combo)
        combo->setMaxVisibleItems(qBound(1, combo->count(), 30));
}

// The result has three forms: nothing when no question was asked, 0 when the printer's profile
// could not be detected, and otherwise the characters per line of the detected profile. The
// session is examined at each call, so it may be opened after the detector is handed out.
TPrintTextEditorFrame::TPrinterTypeDetector PrinterTypeDetector(TDeviceSession* session)
{
    return [session](QWidget* button) -> std::optional<int> {
        if (!session || !session->IsOpen())
            return std::nullopt;
        std::optional<int> lineSize;
        Busy::RunBusyDisabling(button, [&] {
            // Only a starting value for the out parameter; it is used only when detection reports
            // success.
            THeaderDeviceProfile profile = hdpKESTRO64;
            lineSize = session->DetectOnlineHeaderDevice(profile)
                ? Protocol::Commands::PrinterInfo::ProfileLineCharCount(profile)
                : 0;
        });
        return lineSize;
    };
}

} // namespace Operations::Views
