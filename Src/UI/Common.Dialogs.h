#pragma once

#include "Common.Dialogs.MessageBox.h"
#include "Common.Exception.h"

#include <QStringList>

#include <array>
#include <functional>
#include <set>

// A file name that no dialog can start from (empty, or holding a character
// no path may hold).
PELMAR_DECLARE_EXCEPTION(EArgumentException, Exception)

using TDialogMethod = std::function<void()>;
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

namespace Common::Dialogs {

// The dialogs' way to the dictionary: every Polish text a dialog is given
// for display passes through it. The dictionary lookup by default.
using TDialogTranslateHook = std::function<QString(const QString& text)>;
extern TDialogTranslateHook DialogTranslateHook;

// A text through the hook; unchanged while no hook is set.
QString DialogText(const QString& text);

// Captions of the four standard buttons, indexed by TMsgDlgBtn; Polish at
// start, rewritten on each language switch.
extern std::array<QString, 4> MsgButtonCaptions;

// The message routine: one button per kind of the set, in the order Yes,
// No, OK, Cancel; caption and message are translated. Esc presses Cancel,
// else No, else OK.
UI::Modal::TModalResult MessageDialog(const QString& caption, const QString& message, TMsgDlgType dlgType,
    const TMsgDlgButtons& buttons, TMsgDlgBtn defaultButton);

} // namespace Common::Dialogs

// The program's one way to talk to the user outside a view. Each operation
// makes its form, shows it modally (through UI::Modal), reads the result and
// frees the form. Captions, messages, prompts and items are Polish and get
// translated; texts typed by the user (Text, Login, Password, file and
// folder names) are shown unchanged. Left and Top: -1 keeps the form
// centred, 0 or more places that edge there.
class TDialog
{
public:
    TDialog() = delete;

    static void ShowInfo(const QString& info);
    static void ShowInfo(const QString& caption, const QString& info);
    static void ShowWarning(const QString& warning);
    static void ShowWarning(const QString& caption, const QString& warning);
    static void ShowError(const QString& error);
    static void ShowError(const QString& caption, const QString& error);
    // The rich text is shown as given; the caption is translated.
    static void ShowRTFInfo(const QString& caption, const QString& rtfInfo);

    static bool Confirmed(const QString& confirmation, bool trueDefault);
    static void Confirm(const QString& confirmation, bool trueDefault, const TDialogMethod& onConfirm);

    static bool InputBox(
        const QString& caption, const QString& prompt, QString& text, int maxLength = 0, int left = -1, int top = -1);
    // MinValue..MaxValue, both inclusive.
    static bool InputBox(const QString& caption, const QString& prompt, qint32& value, qint32 minValue, qint32 maxValue,
        int left = -1, int top = -1);
    static bool LoginBox(const QString& caption, const QString& loginPrompt, QString& login,
        const QString& passwordPrompt, bool& usePassword, QString& password, int left = -1, int top = -1);
    // The chosen index on OK (-1 when none is chosen), -1 on cancel.
    static int SelectIndex(const QString& caption, const QString& prompt, const QStringList& items, int defaultIndex,
        int visibleItemsCount, int left = -1, int top = -1);

    // Raises EArgumentException for a file name no dialog can start from.
    static bool GetSaveFileName(const QString& dialogTitle, QString& fileName);
    static bool GetFolderName(const QString& dialogTitle, QString& folderName);
};
