/*
 * Offers the program's ready-made dialogs: messages, confirmations, input, login, list choice,
 * rich text and file selection. Messages all go through MessageDialog, which turns a set of
 * buttons into specs; the other boxes fill a local form, let PrepareForm finish it and run it
 * modally. Arguments passed by reference are written only after the user accepts, so a cancelled
 * dialog leaves the caller's values untouched. Most texts pass through DialogText on their way to
 * a form.
 */
#include "Common.Dialogs.h"

#include "Common.Dialogs.InputBox.h"
#include "Common.Dialogs.ListBox.h"
#include "Common.Dialogs.LoginBox.h"
#include "Common.Dialogs.RTFViewer.h"
#include "Common.Dialogs.Theme.h"
#include "Common.Format.h"
#include "Translation.h"
#include "UI.FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>

#include <array>
#include <utility>

using namespace UI::Modal;
using Common::Dialogs::DialogText;
using Common::Dialogs::MsgButtonCaptions;
namespace Theme = Common::Dialogs::Theme;

namespace Common::Dialogs {

TDialogTranslateHook DialogTranslateHook = [](const QString& text) { return Translation::Translate(text); };

QString DialogText(const QString& text)
{
    return DialogTranslateHook ? DialogTranslateHook(text) : text;
}

// Indexed by TMsgDlgBtn, so the order must follow that enum.
std::array<QString, 4> MsgButtonCaptions = {
    QString::fromUtf8(TRANSLATABLE("Tak")),
    QString::fromUtf8(TRANSLATABLE("Nie")),
    QString::fromUtf8(TRANSLATABLE("OK")),
    QString::fromUtf8(TRANSLATABLE("Anuluj")),
};

TModalResult MessageDialog(const QString& caption, const QString& message, TMsgDlgType dlgType,
    const TMsgDlgButtons& buttons, TMsgDlgBtn defaultButton)
{
    // Each button's picture says what it does: "Nie" declines, which is
    // not "Anuluj" beside it.
    const auto noImage = [] { return Theme::NoImageName.isEmpty() ? Theme::CancelImageName : Theme::NoImageName; };
    // Also indexed by TMsgDlgBtn. It is built on each call because the theme's image names may be
    // set later than program start.
    const std::array<std::pair<TModalResult, QString>, 4> standard = { {
        { mrYes, Theme::OkImageName },
        { mrNo, noImage() },
        { mrOk, Theme::OkImageName },
        { mrCancel, Theme::CancelImageName },
    } };
    // Esc answers Cancel where the box has it, never No beside it (which
    // may mean "discard"); a box with nothing but OK closes with OK.
    TMsgDlgBtn escape = mbCancel;
    // {Yes, No, Cancel} gives Cancel, {Yes, No} gives No and {OK} gives OK.
    if (!buttons.contains(mbCancel))
        escape = buttons.contains(mbNo) ? mbNo : mbOK;
    QList<TMsgButtonSpec> specs;
    for (const TMsgDlgBtn kind : buttons) { // a std::set walks Yes, No, OK, Cancel
        const auto& [result, image] = standard.at(kind);
        // One button can be both default and escape, as the single OK of ShowMessage is.
        specs.append({ MsgButtonCaptions.at(kind), result, kind == defaultButton, kind == escape, image });
    }
    TMessageBoxForm form;
    // Caption and message are translated here, so callers pass the source text.
    return form.Execute(DialogText(caption), DialogText(message), dlgType, specs);
}

} // namespace Common::Dialogs

namespace {

const char* const InformationCaption = TRANSLATABLE("Informacja");
const char* const WarningCaption = TRANSLATABLE("Ostrzeżenie");
const char* const ErrorCaption = TRANSLATABLE("Błąd");
const char* const ConfirmationCaption = TRANSLATABLE("Potwierdź");

// What the input, login, list and rich-text forms share once their texts
// are set: the standard captions, the theme's images and a caller's place.
void PrepareForm(TModalForm& form, QPushButton* ok, QPushButton* cancel, int left, int top)
{
    // The leading blanks set the caption apart from the image. ApplyButtonImage trims them when
    // there is none, so it has to come after setText.
    ok->setText(QStringLiteral("   ") + MsgButtonCaptions.at(mbOK));
    Theme::ApplyButtonImage(ok, Theme::OkImageName);
    if (cancel) {
        cancel->setText(QStringLiteral("   ") + MsgButtonCaptions.at(mbCancel));
        Theme::ApplyButtonImage(cancel, Theme::CancelImageName);
    }
    // A negative coordinate means "not given". With left 100 and top -1 the form moves to x = 100
    // and keeps its y, which is why most callers centre the form first.
    if (left < 0 && top < 0)
        return;
    form.move(left >= 0 ? left : form.x(), top >= 0 ? top : form.y());
}

void ShowMessage(const QString& caption, const QString& message, TMsgDlgType dlgType)
{
    // The only answer is OK, so the result is dropped.
    Common::Dialogs::MessageDialog(caption, message, dlgType, { mbOK }, mbOK);
}

} // namespace

void TDialog::ShowInfo(const QString& info)
{
    // The caption constants are UTF-8 bytes with Polish letters, hence fromUtf8 in these
    // overloads.
    ShowInfo(QString::fromUtf8(InformationCaption), info);
}

void TDialog::ShowInfo(const QString& caption, const QString& info)
{
    ShowMessage(caption, info, mtInformation);
}

void TDialog::ShowWarning(const QString& warning)
{
    ShowWarning(QString::fromUtf8(WarningCaption), warning);
}

void TDialog::ShowWarning(const QString& caption, const QString& warning)
{
    ShowMessage(caption, warning, mtWarning);
}

void TDialog::ShowError(const QString& error)
{
    ShowError(QString::fromUtf8(ErrorCaption), error);
}

void TDialog::ShowError(const QString& caption, const QString& error)
{
    ShowMessage(caption, error, mtError);
}

void TDialog::ShowRTFInfo(const QString& caption, const QString& rtfInfo)
{
    TRTFViewerForm form;
    form.setWindowTitle(DialogText(caption));
    // The content is passed on as it is, without translation; only the caption goes through
    // DialogText.
    form.SetContent(rtfInfo);
    CenterOverMainWindow(form);
    // This form has no Cancel button, and -1 twice keeps the centred position.
    PrepareForm(form, form.OK, nullptr, -1, -1);
    Execute(form);
}

bool TDialog::Confirmed(const QString& confirmation, bool trueDefault)
{
    // Without a Cancel button Esc answers No, so it gives false even when trueDefault makes Yes
    // the default.
    return Common::Dialogs::MessageDialog(QString::fromUtf8(ConfirmationCaption), confirmation, mtConfirmation,
               { mbYes, mbNo }, trueDefault ? mbYes : mbNo)
        == mrYes;
}

void TDialog::Confirm(const QString& confirmation, bool trueDefault, const TDialogMethod& onConfirm)
{
    // An empty onConfirm is allowed; the question is still asked.
    if (Confirmed(confirmation, trueDefault) && onConfirm)
        onConfirm();
}

bool TDialog::InputBox(const QString& caption, const QString& prompt, QString& text, int maxLength, int left, int top)
{
    TInputBoxForm form;
    form.setWindowTitle(DialogText(caption));
    form.SetPrompt(DialogText(prompt));
    form.SetText(text);
    form.SetMaxLength(maxLength);
    CenterOverMainWindow(form);
    PrepareForm(form, form.OK, form.Cancel, left, top);
    if (Execute(form) != mrOk)
        return false;
    text = form.Text();
    return true;
}

bool TDialog::InputBox(
    const QString& caption, const QString& prompt, qint32& value, qint32 minValue, qint32 maxValue, int left, int top)
{
    TInputBoxForm form;
    form.setWindowTitle(DialogText(caption));
    form.SetPrompt(DialogText(prompt));
    form.SetValue(value);
    form.SetMinValue(minValue);
    form.SetMaxValue(maxValue);
    CenterOverMainWindow(form);
    PrepareForm(form, form.OK, form.Cancel, left, top);
    // On any result but OK the caller's number keeps its old value.
    if (Execute(form) != mrOk)
        return false;
    value = form.Value();
    return true;
}

bool TDialog::LoginBox(const QString& caption, const QString& loginPrompt, QString& login,
    const QString& passwordPrompt, bool& usePassword, QString& password, int left, int top)
{
    TLoginForm form;
    form.setWindowTitle(DialogText(caption));
    form.SetLoginPrompt(DialogText(loginPrompt));
    form.SetLogin(login);
    form.SetPasswordPrompt(DialogText(passwordPrompt));
    form.SetUsePassword(usePassword);
    form.SetPassword(password);
    // Centring comes before PrepareForm, which would otherwise have its position overwritten.
    CenterOverMainWindow(form);
    PrepareForm(form, form.OK, form.Cancel, left, top);
    if (Execute(form) != mrOk)
        return false;
    login = form.Login();
    usePassword = form.UsePassword();
    password = form.Password();
    return true;
}

int TDialog::SelectIndex(const QString& caption, const QString& prompt, const QStringList& items, int defaultIndex,
    int visibleItemsCount, int left, int top)
{
    TListBoxForm form;
    form.setWindowTitle(DialogText(caption));
    form.SetPrompt(DialogText(prompt));
    QStringList translated;
    translated.reserve(items.size());
    // The items are translated for display only; the caller gets an index, so it can look up its
    // own untranslated list.
    for (const QString& item : items)
        translated << DialogText(item);
    form.SetItems(translated);
    // Has to follow SetItems, which resets the count to the full list. The limit avoids blank
    // rows: 10 asked for with 4 items shows 4.
    form.SetVisibleItemsCount(qMin(visibleItemsCount, int(items.size())));
    // The rows must exist already, as an index outside the list selects nothing.
    form.SetIndex(defaultIndex);
    PrepareForm(form, form.OK, form.Cancel, left, top);
    if (Execute(form) != mrOk)
        return -1;
    // Also -1 when OK is pressed with no row selected, so the caller cannot tell that from Cancel.
    return form.Index();
}

bool TDialog::GetSaveFileName(const QString& dialogTitle, QString& fileName)
{
    // The name passed in is the suggestion shown, so an empty one, or one with a null character,
    // throws instead of returning false.
    if (fileName.isEmpty() || fileName.contains(QChar(0)))
        throw EArgumentException(Common::Format(TRANSLATABLE("Nieprawidłowa nazwa pliku: %s"), fileName));
    using namespace UI::FileDialogs;
    const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(TFileDialogKind::Save, DialogText(dialogTitle));
    PrepareFileDialog(*dialog, QString(), QString(), QString(), DialogText(dialogTitle), fileName, 0);
    if (!RunFileDialog(*dialog))
        return false;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    return true;
}

bool TDialog::GetFolderName(const QString& dialogTitle, QString& folderName)
{
    using namespace UI::FileDialogs;
    const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(TFileDialogKind::Folder, DialogText(dialogTitle));
    // A folder that no longer exists is ignored, and the dialog opens at its own default place.
    if (!folderName.isEmpty() && QDir(folderName).exists())
        dialog->setDirectory(folderName);
    if (!RunFileDialog(*dialog))
        return false;
    const QStringList chosen = dialog->selectedFiles();
    // An accepted dialog with nothing selected counts as cancelled, which also guards first()
    // against an empty list.
    if (chosen.isEmpty())
        return false;
    folderName = chosen.first();
    return true;
}
