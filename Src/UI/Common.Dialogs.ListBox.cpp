/*
 * Lets the user pick one row of a list and sizes the window to fit the texts. The setters fill the
 * widgets before showing; the show event then lays everything out from the prompt, the items and
 * FVisibleItems, replacing most of the constructor's geometry. Index reads the choice from the
 * selection, so it can be asked after the form closes.
 */
#include "Common.Dialogs.ListBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using UI::Modal::Scaled;

TListBoxForm::TListBoxForm(QWidget* parent)
    : TModalForm(parent)
    , PromptLabel(new QLabel(this))
    , List(new QListWidget(this))
    , OK(new QPushButton(QStringLiteral("OK"), this))
    , Cancel(new QPushButton(QStringLiteral("Anuluj"), this))
{
    PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    List->setObjectName(QStringLiteral("List"));
    OK->setObjectName(QStringLiteral("OK"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    PromptLabel->move(9, 4);
    PromptLabel->setBuddy(List);
    List->setGeometry(8, 24, 370, 121);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // FormShow only moves the buttons and measures their widths, so the size given here carries
    // into the final layout.
    OK->setGeometry(86, 161, 103, 42);
    Cancel->setGeometry(195, 161, 103, 42);
    SetButtonResult(OK, UI::Modal::mrOk, true, false);
    SetButtonResult(Cancel, UI::Modal::mrCancel, false, true);
    connect(List, &QListWidget::itemDoubleClicked, this, &TListBoxForm::ListDblClick);
    resize(384, 213);
    List->setFocus();
}

QString TListBoxForm::Prompt() const
{
    return PromptLabel->text();
}

void TListBoxForm::SetPrompt(const QString& prompt)
{
    PromptLabel->setText(prompt);
}

QStringList TListBoxForm::Items() const
{
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
        items << List->item(i)->text();
    return items;
}

void TListBoxForm::SetItems(const QStringList& items)
{
    List->clear();
    List->addItems(items);
    // Overwrites any earlier count, so SetVisibleItemsCount has to come after SetItems.
    FVisibleItems = int(items.size());
}

int TListBoxForm::Index() const
{
    // The current row alone is not a choice: a list that takes the focus
    // makes its first row current without selecting it.
    const QList<QListWidgetItem*> selected = List->selectedItems();
    return selected.isEmpty() ? -1 : List->row(selected.first());
}

void TListBoxForm::SetIndex(int index)
{
    // An index outside the list, such as -1, leaves nothing selected, and Index then returns -1.
    if (index >= 0 && index < List->count()) {
        List->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        List->clearSelection();
    }
}

void TListBoxForm::ListDblClick()
{
    // Goes through the button, so a double-click closes the form by the same path as OK.
    OK->click();
}

void TListBoxForm::showEvent(QShowEvent* event)
{
    FormShow();
    TModalForm::showEvent(event);
}

void TListBoxForm::FormShow()
{
    const int margin = Scaled(*this, 12);
    const int gap = Scaled(*this, 8);
    PromptLabel->setWordWrap(false);
    PromptLabel->adjustSize();
    PromptLabel->move(margin, margin);

    int widest = PromptLabel->width();
    for (const QString& item : Items())
        widest = qMax(widest, fontMetrics().horizontalAdvance(item));
    // With margin 12, gap 8, 40 as the scaled extra and a widest text of 150, the content is
    // max(190, 103 + 8 + 103) = 214 and the client width 238.
    int contentWidth = qMax(Scaled(*this, 40) + widest, OK->width() + gap + Cancel->width());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        contentWidth = qMin(contentWidth, screen->availableGeometry().width() - 2 * margin);
    const int clientWidth = contentWidth + 2 * margin;

    // The first row's height stands for all rows; an empty list falls back to the font height.
    const int itemHeight = List->count() > 0 ? List->sizeHintForRow(0) : List->fontMetrics().height();
    List->setGeometry(margin, PromptLabel->geometry().bottom() + 1 + gap, clientWidth - 2 * margin,
        Scaled(*this, 6) + itemHeight * FVisibleItems);
    // QRect::bottom() is top + height - 1, hence the + 1 before the gap.
    const int buttonsTop = List->geometry().bottom() + 1 + gap;
    const int buttonsLeft = (clientWidth - (OK->width() + gap + Cancel->width())) / 2;
    OK->move(buttonsLeft, buttonsTop);
    Cancel->move(buttonsLeft + OK->width() + gap, buttonsTop);
    resize(clientWidth, buttonsTop + OK->height() + margin);
    UI::Modal::CenterOverMainWindow(*this);
}
