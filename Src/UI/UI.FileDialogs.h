#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;

// One-call open and save dialogs. A filter is a "|"-separated list of display
// names and masks ("Pliki tekstu (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"); a
// mask may hold several patterns separated by ";". File-type indexes count
// from 1. Filter and title are shown as given, so callers pass them
// translated; without a title a dialog carries the system dialog's own in
// the program's language ("Otwórz", "Zapisz jako"). Every routine returns
// true when the user confirmed and changes nothing otherwise.
namespace UI::FileDialogs {

struct TFileType
{
    QString Name;
    QString Mask;
};

// What a dialog asks for, with the checks the dialog makes on confirm.
enum class TFileDialogKind
{
    Open, // the folder and the file must exist
    OpenMany, // as Open, several files
    Save, // the folder must exist; asks before overwriting
    Folder, // an existing folder
};

// The (name, mask) pairs of a filter; an element without a partner at the
// end is ignored.
QList<TFileType> ParseFilter(const QString& filter);

// A dialog of the kind with the title; freed by the caller.
std::unique_ptr<QFileDialog> CreateFileDialog(TFileDialogKind kind, const QString& title);

// Shows the dialog modally (through UI::Modal); true when confirmed.
bool RunFileDialog(QFileDialog& dialog);

void AddFileTypes(QFileDialog& dialog, const QString& filter);

// Types, default extension, title and type index (when above 0); then the
// folder part of fileName, else defaultFolder, becomes the start folder when
// it exists, and the bare name the proposed name.
void PrepareFileDialog(QFileDialog& dialog, const QString& filter, const QString& defaultExt,
    const QString& defaultFolder, const QString& title, const QString& fileName, int typeIndex);

// The 1-based index of the dialog's chosen file type; 0 when it has none.
int SelectedTypeIndex(const QFileDialog& dialog);

bool SelectOpenFileTyped(const QString& filter, QString& fileName, int& typeIndex, const QString& defaultExt,
    const QString& defaultFolder, const QString& title);
bool SelectOpenFile(const QString& filter, QString& fileName, const QString& defaultExt, const QString& defaultFolder,
    const QString& title);
// On confirm files is cleared and receives every chosen file.
bool SelectOpenFiles(const QString& filter, QStringList& files, const QString& defaultExt, const QString& defaultFolder,
    const QString& title);
bool SelectSaveFileTyped(const QString& filter, QString& fileName, int& typeIndex, const QString& defaultExt,
    const QString& defaultFolder, const QString& title);
bool SelectSaveFile(const QString& filter, QString& fileName, const QString& defaultExt, const QString& defaultFolder,
    const QString& title);

} // namespace UI::FileDialogs
