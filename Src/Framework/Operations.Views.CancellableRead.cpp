/*
 * Runs a long device read that delivers its lines in pieces and can be asked to stop between them.
 * RunRead resets the memo, the collected lines and the cancel flag, then hands the read to the
 * busy runner. The read passes each answer to ShowAndPump, which shows it, lets pending clicks
 * through and returns the flag. Cancelling is cooperative: a read that ignores the flag runs to
 * its end. SaveLinesAs writes the collected lines, not the memo's text.
 */
#include "Operations.Views.CancellableRead.h"

#include "App.ExceptionGuard.h"
#include "Common.TextExport.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "UI.FileDialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

using App::ExceptionGuard::Slot;

TCancellableReadView::TCancellableReadView(
    QWidget* owner, const QString& title, const QString& memoCaption, const QString& readCaption, bool withSave)
    : TDedicatedViewBase(owner, title)
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), memoCaption))
    , Data(AddMemo(QStringLiteral("Data")))
    , SaveButton(withSave ? AddButton(QStringLiteral("SaveButton"), QStringLiteral(TRANSLATABLE("Zapisz")),
                     QStringLiteral("fiscalprintersave"))
                          : nullptr)
    , CancelButton(AddButton(QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Przerwij")),
          QStringLiteral("fiscalprintercancel")))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), readCaption, QStringLiteral("fiscalprinterread")))
{
    Data->setReadOnly(true);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CancelButton->setEnabled(false);
    if (SaveButton)
        SaveButton->setEnabled(false);
    connect(CancelButton, &QPushButton::clicked, this, Slot([this] { CancelButtonClick(); }));
}

void TCancellableReadView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TCancellableReadView::CancelButtonClick()
{
    FCancelled = true;
}

void TCancellableReadView::RunRead(const TRead& read)
{
    Data->clear();
    FLines.clear();
    FCancelled = false;
    CancelButton->setEnabled(true);
    // The lines are the running read's until it ends: a save meanwhile would
    // write part of it.
    if (SaveButton)
        SaveButton->setEnabled(false);
    // Events are processed during the run and may destroy the view, so the guard below tests this
    // weak pointer before it touches a button.
    const QPointer<TCancellableReadView> self(this);
    // Runs on a normal return and on an exception alike. When the runner drops the read, FLines is
    // still empty from the reset above, so saving stays disabled.
    const auto after = qScopeGuard([self] {
        if (!self)
            return;
        self->CancelButton->setEnabled(false);
        if (self->SaveButton)
            self->SaveButton->setEnabled(!self->FLines.isEmpty());
    });
    // Device() is called inside the action, so a missing session raises within the run and the
    // buttons are still restored.
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] { read(Device()); });
}

bool TCancellableReadView::ShowAndPump(const QStringList& lines)
{
    ShowLines(lines);
    // Comes after the lines are appended, so they get painted, and before the flag is read, so a
    // click handled in this very call already counts.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return FCancelled;
}

void TCancellableReadView::ShowLines(const QStringList& lines)
{
    for (const QString& line : lines)
        Data->appendPlainText(line);
    FLines += lines;
}

void TCancellableReadView::SaveLinesAs(const QString& title, const QString& filter, const QString& defaultExtension)
{
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(Translate(filter), fileName, defaultExtension, QString(), Translate(title)))
        return;
    Common::TextExport::SaveLines(fileName, FLines);
}

void TCancellableReadView::ArrangeMemoAndButtons(int memoTop)
{
    QList<QPushButton*> buttons { ButtonRead, CancelButton };
    if (SaveButton)
        buttons << SaveButton;
    // Must come before the memo is stretched, which takes its lower edge from ButtonRead's new
    // position. In a view 273 high the button lies at 229; with memoTop 24 the memo starts at 41
    // and is 180 high.
    LayOutButtons(buttons);
    DataLabel->setGeometry(Margin, memoTop, qMax(0, width() - 2 * Margin), DataLabel->height());
    StretchDownTo(Data, memoTop + 17, ButtonRead->y());
}

QListWidget* TCancellableReadView::AddCheckList(const QString& name, const QStringList& captions)
{
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    for (const QString& caption : captions) {
        auto* item = new QListWidgetItem(caption, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(200, 17));
    }
    // Each column takes half the list's width, or less where the rows that
    // fit in its height leave items for more columns: every item stays in
    // view, with no scroll bar that would take rows away.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OnResized(list->viewport(), [list] {
        // With a viewport of 400 by 170 and 25 items, 10 rows fit, so 3 columns are needed and
        // each cell is 133 wide. The lower bounds of 1 keep the division and the cell valid while
        // the viewport has no size.
        const int rows = qMax(1, list->viewport()->height() / 17);
        const int columns = qMax(2, (list->count() + rows - 1) / rows);
        const QSize cell(qMax(1, list->viewport()->width() / columns), 17);
        list->setGridSize(cell);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSizeHint(cell);
    });
    return list;
}

void TCancellableReadView::SetAllChecked(QListWidget* list, bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TCancellableReadView::IsChecked(const QListWidget* list, int row)
{
    // A row outside the list counts as unticked.
    return row >= 0 && row < list->count() && list->item(row)->checkState() == Qt::Checked;
}

QPushButton* TCancellableReadView::AddSmallButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->resize(130, 25);
    return button;
}
