/*
 * Shows a searchable table of error codes with their translated descriptions, the general errors
 * first and the pharmacy errors below a section row. FillErrorList rebuilds the whole table
 * whenever the search text or the language changes, and notes where the section row fell so that
 * the delegate can paint it as a heading. The section row and the "no matches" row have an empty
 * code cell, and SelectedErrorRow relies on this to keep them from being copied.
 */
#include "Operations.Views.ErrorList.h"

#include "App.ExceptionGuard.h"
#include "Protocol.Errors.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

using App::ExceptionGuard::Slot;

namespace {

constexpr int ErrorListMargin = 4;
constexpr int CodeColumnWidth = 64;

// Paints every cell itself, in the colours of the view's palette: headings
// and the section row like buttons in bold, the selection highlighted, and
// every other data row shaded against the window colour.
class TErrorListDelegate : public QStyledItemDelegate
{
public:
    explicit TErrorListDelegate(TErrorListView* view)
        : QStyledItemDelegate(view)
        , FView(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TStringGrid* grid = FView->ErrorList;
        const int row = index.row();
        // The section row is -1 while no pharmacy error is listed, so it then equals no real row.
        const bool heading
            = row < grid->FixedRows() || index.column() < grid->FixedCols() || row == FView->PharmacySectionRow();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        UI::StringGrid::PaintCell(painter, option, index, grid->palette(), FView->font(), heading, selected);
    }

    // The text as paint draws it, headings in bold.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int row = index.row();
        QFont font = FView->font();
        // The same test as in paint; the two must change together, or bold text is measured in the
        // wrong font.
        font.setBold(row < FView->ErrorList->FixedRows() || index.column() < FView->ErrorList->FixedCols()
            || row == FView->PharmacySectionRow());
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6, metrics.height());
    }

private:
    // Not owned; the delegate is itself a child of this view.
    TErrorListView* FView;
};

QTableWidgetItem* ListItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag, so a cell can be selected but not changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TErrorListView::TErrorListView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Wykaz błędów")))
    , SearchLabel(new QLabel(QStringLiteral(TRANSLATABLE("Szukaj:")), this))
    , SearchEdit(new QLineEdit(this))
    , ClearButton(new QPushButton(QStringLiteral("×"), this))
    , ErrorList(new TStringGrid(this))
    , ErrorPopup(new QMenu(this))
    , CopyItem(ErrorPopup->addAction(QStringLiteral(TRANSLATABLE("Kopiuj dane błędu"))))
{
    SearchLabel->setObjectName(QStringLiteral("SearchLabel"));
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral(TRANSLATABLE("numer błędu lub fragment opisu")));
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setEnabled(false);
    ErrorPopup->setObjectName(QStringLiteral("ErrorPopup"));
    CopyItem->setObjectName(QStringLiteral("CopyItem"));

    ErrorList->setObjectName(QStringLiteral("ErrorList"));
    ErrorList->SetColCount(2);
    ErrorList->SetFixedCols(0);
    ErrorList->SetFixedRows(1);
    ErrorList->verticalHeader()->setDefaultSectionSize(22);
    ErrorList->verticalHeader()->setMinimumSectionSize(1);
    ErrorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ErrorList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ErrorList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A bar that is always there keeps the viewport equally wide whether the search leaves three
    // rows or hundreds.
    ErrorList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ErrorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ErrorList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ErrorList->setShowGrid(true);
    ErrorList->setItemDelegate(new TErrorListDelegate(this));
    ErrorList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area receives its mouse presses on the viewport, so the filter has to sit there and
    // not on the grid.
    ErrorList->viewport()->installEventFilter(this);

    connect(SearchEdit, &QLineEdit::textChanged, this, Slot([this] { SearchEditChange(); }));
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(CopyItem, &QAction::triggered, this, Slot([this] { CopyItemClick(); }));
    connect(ErrorList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        App::ExceptionGuard::Run([&] {
            // The copy item is brought up to date before the menu opens. For scroll areas Qt gives
            // the position in viewport coordinates, hence the mapping through the viewport.
            ErrorPopupPopup();
            ErrorPopup->popup(ErrorList->viewport()->mapToGlobal(pos));
        });
    });
    // The descriptions are translated while filling, so a new language needs a new fill; it can
    // also change which rows match the search.
    UI::Language::AddLanguageListener(this, [this] { FillErrorList(); });
    FillErrorList();
    ArrangeList();
}

// The list works without the device, so it stays usable whatever the state.
void TErrorListView::SetActionsEnabled(bool)
{
}

void TErrorListView::FillErrorList()
{
    const QString query = SearchEdit->text().trimmed().toLower();
    auto matching = [&query](const auto& table) {
        // Collects pointers into the error tables themselves, without copying entries. An empty
        // query takes every row; otherwise the query may stand anywhere in the code or in the
        // translated text, so "12" finds 12, 112 and 1205.
        QList<const TDeviceErrorText*> rows;
        for (const TDeviceErrorText& row : table)
            if (query.isEmpty() || QString::number(row.Code).contains(query)
                || Translate(QString::fromUtf8(row.Message)).toLower().contains(query))
                rows << &row;
        return rows;
    };
    const QList<const TDeviceErrorText*> general = matching(Protocol::Errors::GeneralErrorTexts);
    const QList<const TDeviceErrorText*> pharmacy = matching(Protocol::Errors::PharmacyErrorTexts);

    // Forgets the old section row first, or a row of the new list could be painted as a heading.
    FPharmacySectionRow = -1;
    ErrorList->clearContents();
    if (general.isEmpty() && pharmacy.isEmpty()) {
        // One heading row and one row for the notice.
        ErrorList->SetRowCount(2);
        ErrorList->setItem(1, 0, ListItem(QString()));
        ErrorList->setItem(1, 1, ListItem(Translate("(brak dopasowań)")));
    } else {
        // With 5 general and 3 pharmacy errors this is 1 + 5 + 1 + 3 = 10 rows, with the section
        // at row 6; without pharmacy errors it is 6 rows.
        ErrorList->SetRowCount(int(1 + general.size() + (pharmacy.isEmpty() ? 0 : 1 + pharmacy.size())));
        int row = 1;
        auto add = [this, &row](const TDeviceErrorText* error) {
            ErrorList->setItem(row, 0, ListItem(QString::number(error->Code)));
            ErrorList->setItem(row, 1, ListItem(Translate(QString::fromUtf8(error->Message))));
            ++row;
        };
        for (const TDeviceErrorText* error : general)
            add(error);
        if (!pharmacy.isEmpty()) {
            FPharmacySectionRow = row;
            ErrorList->setItem(row, 0, ListItem(QString()));
            ErrorList->setItem(row, 1, ListItem(Translate("Błędy drukarek aptecznych")));
            ++row;
            for (const TDeviceErrorText* error : pharmacy)
                add(error);
        }
    }
    // SetCells takes the column first and then the row, the reverse of setItem above.
    ErrorList->SetCells(0, 0, Translate("Kod"));
    ErrorList->SetCells(1, 0, Translate("Opis"));
    // If only pharmacy errors match, row 1 is the section row; it becomes current, but
    // SelectedErrorRow still refuses it.
    if (!general.isEmpty() || !pharmacy.isEmpty())
        ErrorList->setCurrentCell(1, 0);
    ErrorList->viewport()->update();
}

void TErrorListView::SearchEditChange()
{
    // Looks at the untrimmed text, so a few spaces can be cleared although they do not filter
    // anything.
    ClearButton->setEnabled(!SearchEdit->text().isEmpty());
    FillErrorList();
}

void TErrorListView::ClearButtonClick()
{
    // Clearing a non-empty field emits textChanged, which refills the list and disables the
    // button; no further call is needed.
    SearchEdit->clear();
    SearchEdit->setFocus();
}

int TErrorListView::SelectedErrorRow() const
{
    const int row = ErrorList->currentRow();
    // Having no current row gives -1, which the first test catches along with the heading.
    if (row < ErrorList->FixedRows() || row >= ErrorList->RowCount() || ErrorList->Cells(0, row).isEmpty())
        return -1;
    return row;
}

void TErrorListView::CopyItemClick()
{
    const int row = SelectedErrorRow();
    if (row < 0)
        return;
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(ErrorList->Cells(0, row) + QStringLiteral(": ") + ErrorList->Cells(1, row));
}

void TErrorListView::ErrorPopupPopup()
{
    CopyItem->setEnabled(SelectedErrorRow() != -1);
}

bool TErrorListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ErrorList->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    // A right press selects the row under the mouse first, so that the menu acts on that error and
    // not on the one selected before. Below the last row rowAt gives -1, and the selection stays.
    if (watched == ErrorList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const int row = ErrorList->rowAt(mouse->position().toPoint().y());
            if (row >= ErrorList->FixedRows() && row < ErrorList->RowCount())
                ErrorList->setCurrentCell(row, 0);
        }
    }
    // The event is passed on in each case, so the grid still handles the press and the resize
    // itself.
    return TDeviceFormView::eventFilter(watched, event);
}

void TErrorListView::resizeEvent(QResizeEvent* event)
{
    TDeviceFormView::resizeEvent(event);
    ArrangeList();
}

void TErrorListView::ArrangeList()
{
    // The label's width follows its translated text.
    SearchLabel->setGeometry(ErrorListMargin, 26, SearchLabel->sizeHint().width(), 15);
    const int editLeft = SearchLabel->x() + SearchLabel->width() + ErrorListMargin;
    const int buttonSize = 23;
    const int buttonWidth = std::max(buttonSize, UI::CaptionButton::RoomyWidth(*ClearButton));
    ClearButton->setGeometry(width() - ErrorListMargin - buttonWidth, 22, buttonWidth, buttonSize);
    // The field fills the gap between label and button. With a form 400 wide, a label of 50 and a
    // button of 23, it starts at 58 and is 373 - 4 - 58 = 311 wide.
    SearchEdit->setGeometry(editLeft, 22, qMax(0, ClearButton->x() - ErrorListMargin - editLeft), buttonSize);
    const int top = 50;
    ErrorList->setGeometry(ErrorListMargin, top, qMax(0, width() - 2 * ErrorListMargin), qMax(0, height() - 4 - top));
    FitColumns();
}

void TErrorListView::FitColumns()
{
    ErrorList->setColumnWidth(0, CodeColumnWidth);
    // The description takes the rest less one pixel, so the columns do not overrun the viewport,
    // which has no horizontal bar: 500 wide leaves 435.
    ErrorList->setColumnWidth(1, qMax(0, ErrorList->viewport()->width() - CodeColumnWidth - 1));
}
