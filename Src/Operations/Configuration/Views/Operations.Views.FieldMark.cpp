/*
 * Marks an edit by overwriting its palette's Base colour and answers from that same colour, so no
 * separate flag is kept.
 */
#include "Operations.Views.FieldMark.h"

#include <QLineEdit>
#include <QPalette>

namespace Operations::Views::FieldMark {

namespace {

const QColor InvalidColor(255, 200, 200);

} // namespace

void Mark(QLineEdit* edit, bool valid)
{
    if (!edit)
        return;
    QPalette palette = edit->palette();
    // A fresh QPalette() supplies the application's default Base.
    palette.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : InvalidColor);
    edit->setPalette(palette);
}

bool IsMarkedInvalid(const QLineEdit* edit)
{
    return edit && edit->palette().color(QPalette::Base) == InvalidColor;
}

} // namespace Operations::Views::FieldMark
