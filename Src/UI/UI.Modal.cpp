#include "UI.Modal.h"

#include <QDialog>

namespace UI::Modal {

TModalHook ExecuteModalHook = [](QDialog& dialog) { return dialog.exec(); };

int Execute(QDialog& dialog)
{
    if (ExecuteModalHook)
        return ExecuteModalHook(dialog);
    return dialog.exec();
}

} // namespace UI::Modal
