/*
 * Shows a failed file operation as a single error dialog.
 */
#include "Documents.Views.FileError.h"

#include "Common.Dialogs.h"
#include "Common.Exception.h"
#include "Translation.h"

namespace Documents::Views::FileError {

void ShowFileError(const char* text, const std::exception& error)
{
    // Exception offers its message as a QString; other exceptions give bytes, read as UTF-8.
    const auto* own = dynamic_cast<const Exception*>(&error);
    TDialog::ShowError(Translate(QString::fromUtf8(text)) + QStringLiteral("\r\n")
        + (own ? own->Message() : QString::fromUtf8(error.what())));
}

} // namespace Documents::Views::FileError
