/*
 * Turns a selector's date into a yes or no for the caller; on a refusal value stays as it was, so
 * it may be used only after true.
 */
#include "Operations.Views.SelectorDate.h"

#include "Common.Dialogs.h"
#include "DateTimeSelector.h"
#include "Translation.h"

namespace Operations::Views::SelectorDate {

bool TryTakeDate(TDateTimeSelector& selector, TDateTime& value)
{
    const TDateTime date = selector.DateTime();
    if (date != DateTimeSelector::EmptyDateTime) {
        value = date;
        return true;
    }
    TDialog::ShowError(QStringLiteral(TRANSLATABLE("Podana data jest niepełna lub nieprawidłowa.")));
    selector.setFocus();
    return false;
}

} // namespace Operations::Views::SelectorDate
