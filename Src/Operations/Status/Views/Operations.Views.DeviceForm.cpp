/*
 * Gives the status forms their shared parts over the generic view: the title, the state section
 * and builders for check boxes, memos and lists.
 */
#include "Operations.Views.DeviceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

TDeviceFormView::TDeviceFormView(QWidget* owner, const QString& title)
    : TGenericView(owner)
{
    Title->setText(title);
}

QString TDeviceFormView::StateSection() const
{
    // The qualified call passes over TGenericView's own section name.
    return TOperationView::StateSection();
}

QCheckBox* TDeviceFormView::AddCheck(const QString& name, const QString& caption, const QRect& design)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    Place(check, design, akStretch);
    return check;
}

QPlainTextEdit* TDeviceFormView::AddMemo(const QString& name, const QRect& design)
{
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Set directly, without Place and its stretching, since the memo's size is governed by the
    // button below it.
    memo->setGeometry(design);
    return memo;
}

QComboBox* TDeviceFormView::AddList(const QString& name, const QStringList& items, const QRect& design)
{
    QComboBox* combo = AddCombo(name, design);
    FillCombo(combo, items);
    return combo;
}
