/*
 * Carries out a read for the views derived from it: the callback's lines are gathered in a local
 * list inside a busy runner and go to ShowLines only after the runner reports that it ran. The two
 * read methods differ just in the runner they use, and the Add helpers create named controls at
 * design rectangles.
 */
#include "Operations.Views.ReadLines.h"

#include "Operations.Views.Busy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TReadLinesView::TReadLinesView(QWidget* owner, const QString& title, int resultTop)
    : TGenericReadView(owner, resultTop, ButtonLeft2)
{
    Title->setText(title);
    // Status lines are short and are read one per line.
    ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString TReadLinesView::StateSection() const
{
    // Skips the generic read view's own override and takes the section from the root view class.
    return TOperationView::StateSection();
}

bool TReadLinesView::ReadLines(const TLinesRead& read)
{
    QStringList lines;
    // An exception from the callback leaves before ShowLines, so a half-finished list is not
    // shown.
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] { lines = read(Device()); }))
        return false;
    ShowLines(lines);
    return true;
}

bool TReadLinesView::ReadLinesQuietly(const TLinesRead& read)
{
    QStringList lines;
    if (!Operations::Views::Busy::RunQuietly(this, [&] { lines = read(Device()); }))
        return false;
    ShowLines(lines);
    return true;
}

QCheckBox* TReadLinesView::AddCheck(const QString& name, const QString& caption, const QRect& design)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    Place(check, design, akStretch);
    return check;
}

QComboBox* TReadLinesView::AddList(const QString& name, const QStringList& items, const QRect& design)
{
    QComboBox* combo = AddCombo(name, design);
    FillCombo(combo, items);
    return combo;
}
