/*
 * Builds, fills, runs and reads file dialogs for opening, saving or picking a folder. The one-call
 * routines share one path: CreateFileDialog sets the mode, PrepareFileDialog adds filters and
 * start values, RunFileDialog shows the dialog, and the result is read before the dialog is freed.
 * The order matters, because the default title depends on the accept mode and a type can be
 * preselected only after the name filters are set. The caller's variables are written only after
 * the user has confirmed.
 */
#include "UI.FileDialogs.h"

#include "Translation.h"
#include "UI.Modal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace UI::FileDialogs {

namespace {

// Qt reads the patterns from the last parentheses of a name filter,
// separated by blanks; the display name stays visible as given.
QString QtNameFilter(const TFileType& type)
{
    // A type named "Teksty" with the mask "*.txt; *.log" becomes "Teksty (*.txt *.log)".
    QStringList patterns;
    for (const QString& pattern : type.Mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty())
            continue;
        // "*.*" means every file where masks come from, also those without a dot.
        patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    // A mask without any pattern, such as an empty one or ";", accepts every file instead of
    // giving empty parentheses.
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return type.Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The title given, or without one the system dialog's own in the program's
// language: an empty title would show the program's name.
QString TitleOf(const QFileDialog& dialog, const QString& title)
{
    if (!title.isEmpty())
        return title;
    return Translate(
        dialog.acceptMode() == QFileDialog::AcceptSave ? TRANSLATABLE("Zapisz jako") : TRANSLATABLE("Otwórz"));
}

// Both fileName and typeIndex go in and come out: they preset the dialog and are overwritten on
// confirm. A cancelled dialog or an empty selection leaves them as they were.
bool Select(TFileDialogKind kind, const QString& filter, QString& fileName, int& typeIndex, const QString& defaultExt,
    const QString& defaultFolder, const QString& title)
{
    const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(kind, title);
    PrepareFileDialog(*dialog, filter, defaultExt, defaultFolder, title, fileName, typeIndex);
    if (!RunFileDialog(*dialog))
        return false;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    typeIndex = SelectedTypeIndex(*dialog);
    return true;
}

} // namespace

QList<TFileType> ParseFilter(const QString& filter)
{
    QList<TFileType> types;
    if (filter.isEmpty())
        return types;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The bound i + 1 drops an unpaired last element: "A|*.a|B" splits into three parts, the pair
    // at 0 is taken, and at i = 2 the test 3 < 3 ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        types.append({ parts.at(i), parts.at(i + 1) });
    return types;
}

std::unique_ptr<QFileDialog> CreateFileDialog(TFileDialogKind kind, const QString& title)
{
    // The active window becomes the parent, or none if no window is active. Deleting the dialog
    // through the unique_ptr also takes it off the parent's list of children.
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    // The offscreen platform of the tests has no desktop dialog to delegate to.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the patterns out of the displayed type names, which is why SelectedTypeIndex also
    // compares names without them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    switch (kind) {
    case TFileDialogKind::Open:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case TFileDialogKind::OpenMany:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case TFileDialogKind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    case TFileDialogKind::Folder:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Set here as well as in PrepareFileDialog, so that a dialog used without that step has a
    // title too.
    dialog->setWindowTitle(TitleOf(*dialog, title));
    return dialog;
}

bool RunFileDialog(QFileDialog& dialog)
{
    return UI::Modal::Execute(dialog) == QDialog::Accepted;
}

void AddFileTypes(QFileDialog& dialog, const QString& filter)
{
    const QList<TFileType> types = ParseFilter(filter);
    // A filter without a complete pair leaves the dialog's present name filters alone.
    if (types.isEmpty())
        return;
    QStringList nameFilters;
    for (const TFileType& type : types)
        nameFilters << QtNameFilter(type);
    dialog.setNameFilters(nameFilters);
}

void PrepareFileDialog(QFileDialog& dialog, const QString& filter, const QString& defaultExt,
    const QString& defaultFolder, const QString& title, const QString& fileName, int typeIndex)
{
    AddFileTypes(dialog, filter);
    // Both ".txt" and "txt" give the suffix "txt".
    dialog.setDefaultSuffix(defaultExt.startsWith(QLatin1Char('.')) ? defaultExt.mid(1) : defaultExt);
    dialog.setWindowTitle(TitleOf(dialog, title));
    const QStringList nameFilters = dialog.nameFilters();
    // The index counts from 1, so 2 selects nameFilters.at(1); 0 or a number past the end leaves
    // the dialog's own selection.
    if (typeIndex > 0 && typeIndex <= nameFilters.size())
        dialog.selectNameFilter(nameFilters.at(typeIndex - 1));

    QString folder = defaultFolder;
    QString name = fileName;
    // "/home/a/b.txt" splits into the folder "/home/a" and the name "b.txt". For "/b.txt" the
    // folder is set to "/" explicitly, since left(0) would be empty and be skipped below. A bare
    // "b.txt" keeps defaultFolder, and a path ending in a slash proposes no name.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        folder = slash == 0 ? QStringLiteral("/") : fileName.left(slash);
        name = fileName.mid(slash + 1);
    }
    // A folder taken from fileName has already replaced defaultFolder, so if it does not exist the
    // dialog keeps its own start directory.
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
}

int SelectedTypeIndex(const QFileDialog& dialog)
{
    const QString selected = dialog.selectedNameFilter();
    const QStringList nameFilters = dialog.nameFilters();
    // "Teksty (*.txt *.log)" is cut at the last " (" to "Teksty", so parentheses earlier in a
    // display name survive. The first entry that matches in either form decides, and its position
    // plus 1 is the result.
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        const QString& nameFilter = nameFilters.at(i);
        // With the details hidden the dialog reports the filter without its
        // pattern list.
        const QString withoutPatterns = nameFilter.left(nameFilter.lastIndexOf(QLatin1String(" ("))).trimmed();
        if (selected == nameFilter || selected == withoutPatterns)
            return int(i + 1);
    }
    return 0;
}

bool SelectOpenFileTyped(const QString& filter, QString& fileName, int& typeIndex, const QString& defaultExt,
    const QString& defaultFolder, const QString& title)
{
    return Select(TFileDialogKind::Open, filter, fileName, typeIndex, defaultExt, defaultFolder, title);
}

bool SelectOpenFile(const QString& filter, QString& fileName, const QString& defaultExt, const QString& defaultFolder,
    const QString& title)
{
    // With 0 no type is preselected, and the index of the chosen type is dropped with this local
    // variable.
    int typeIndex = 0;
    return SelectOpenFileTyped(filter, fileName, typeIndex, defaultExt, defaultFolder, title);
}

bool SelectOpenFiles(const QString& filter, QStringList& files, const QString& defaultExt, const QString& defaultFolder,
    const QString& title)
{
    const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(TFileDialogKind::OpenMany, title);
    // No name is proposed and no type preselected, so the start folder can come only from
    // defaultFolder.
    PrepareFileDialog(*dialog, filter, defaultExt, defaultFolder, title, QString(), 0);
    if (!RunFileDialog(*dialog))
        return false;
    files = dialog->selectedFiles();
    return true;
}

// Differs from SelectOpenFileTyped only in the kind: the save dialog accepts a name that does not
// exist yet, and the default extension completes a name typed without one.
bool SelectSaveFileTyped(const QString& filter, QString& fileName, int& typeIndex, const QString& defaultExt,
    const QString& defaultFolder, const QString& title)
{
    return Select(TFileDialogKind::Save, filter, fileName, typeIndex, defaultExt, defaultFolder, title);
}

bool SelectSaveFile(const QString& filter, QString& fileName, const QString& defaultExt, const QString& defaultFolder,
    const QString& title)
{
    int typeIndex = 0;
    return SelectSaveFileTyped(filter, fileName, typeIndex, defaultExt, defaultFolder, title);
}

} // namespace UI::FileDialogs
