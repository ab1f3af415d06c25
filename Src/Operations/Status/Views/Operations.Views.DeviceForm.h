#pragma once

#include "Operations.Views.Generic.h"

class QCheckBox;
class QPlainTextEdit;

// The status area's views that send commands from a form: the generic
// view's layout (design rectangles on a 443 x 273 frame, fields stretched
// with it, buttons at the bottom right) under the dedicated view's own
// state section.
class TDeviceFormView : public TGenericView
{
    Q_OBJECT
public:
    TDeviceFormView(QWidget* owner, const QString& title);

    // "Operacja." + the class name, as every dedicated view.
    QString StateSection() const override;

protected:
    // Named controls at their design rectangles, stretched with the view.
    QCheckBox* AddCheck(const QString& name, const QString& caption, const QRect& design);
    // A memo without word wrap; it fills the space down to the button given
    // to SetMemoButton.
    QPlainTextEdit* AddMemo(const QString& name, const QRect& design);
    // A drop-down list (no typing) with the items, the first selected.
    QComboBox* AddList(const QString& name, const QStringList& items, const QRect& design);
};
