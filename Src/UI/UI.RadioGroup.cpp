/*
 * Builds a group box of radio buttons over an exclusive button group and a grid layout. The
 * group's button ids equal the item indexes, and reading, choosing and laying out items all rely
 * on that. Changing the items or the column count places the buttons again.
 */
#include "UI.RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* owner)
    : QGroupBox(owner)
    , FButtons(new QButtonGroup(this))
    , FLayout(new QGridLayout(this))
{
    FButtons->setExclusive(true);
    // A view that places the group smaller than its buttons need gets it at
    // their size, never buttons squeezed into one another.
    FLayout->setSizeConstraint(QLayout::SetMinimumSize);
    connect(FButtons, &QButtonGroup::idClicked, this, [this] { Q_EMIT OnClick(); });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    // The loop runs over a copy of the button list, so buttons can be removed from the group
    // meanwhile.
    for (QAbstractButton* button : FButtons->buttons()) {
        FButtons->removeButton(button);
        delete button;
    }
    // The ids must run from 0 without gaps, since Items and Relayout look up each button by its
    // index.
    for (int i = 0; i < items.size(); ++i)
        FButtons->addButton(new QRadioButton(items[i], this), i);
    Relayout();
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (int i = 0; i < Count(); ++i)
        items << FButtons->button(i)->text();
    return items;
}

int TRadioGroup::Count() const
{
    return int(FButtons->buttons().size());
}

int TRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = FButtons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that for a moment.
    if (QAbstractButton* checked = FButtons->checkedButton()) {
        FButtons->setExclusive(false);
        checked->setChecked(false);
        FButtons->setExclusive(true);
    }
}

void TRadioGroup::SetColumns(int columns)
{
    FColumns = qMax(1, columns);
    Relayout();
}

void TRadioGroup::Relayout()
{
    const int count = Count();
    // Rounded up, and filled column by column: 7 items in 3 columns take (7 + 2) / 3 = 3 rows, so
    // item 4 lands in row 1 of column 1.
    const int rows = (count + FColumns - 1) / FColumns;
    for (int i = 0; i < count; ++i)
        FLayout->addWidget(FButtons->button(i), rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
}
