#pragma once

#include "Operations.Recording.LegacyImport.h"
#include "UI.Modal.h"

#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TElidedLabel;
class TDeviceSession;
class TOperationView;
class TRecordedOperation;
class TRecordedOperations;

// Called by the host before each operation it plays: its 1-based position,
// the number of operations and its title.
using TPlaybackProgress = std::function<void(int index, int count, const QString& title)>;

// What the recording list window asks of the operations window: it never
// touches the session or a view itself.
class IRecordingHost
{
public:
    virtual ~IRecordingHost() = default;

    // Opens the operation editor on the operation, sized like the host's
    // view area; true only when the user confirmed and the operation holds
    // at least one command. False without showing anything while a playback
    // runs or for a null operation.
    virtual bool EditRecording(TRecordedOperation* rec) = 0;
    // Plays the list synchronously repeatCount times over (0: until
    // stopped), calling onProgress before each operation; handles device
    // errors itself.
    virtual void PlayRecordings(TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress)
        = 0;
    // The running playback ends at its next check.
    virtual void StopPlayback() = 0;
    // Turns an operation of the older format with its stored control values
    // into a complete recorded operation. Never raises.
    virtual void PrepareImportedOperation(TRecordedOperation& op, const TLegacyControls& controls) = 0;
};

namespace Operations::RecordingList {

// The dialogs' OK, cancel and no buttons take their pictures from the image
// store's recorder images ("fiscalprinterok", "fiscalprintercancel",
// "fiscalprinterno").
void UseRecorderDialogImages();

// The loop-count question, from 0 (until stopped) to 100000; true on OK.
bool AskRepeatCount(int& count);

// The "Sekwencja" column of an operation: the readable notation of each
// command, joined by blanks, cut at 180 characters with the counts after it.
QString SequenceText(const TRecordedOperation& op);

// What "Kopiuj sekwencję" copies of one operation: its wire sequence in
// readable notation.
QString WireSequenceText(const TRecordedOperation& op);

} // namespace Operations::RecordingList

// "Wybór operacji do wstawienia": a catalogue operation that has a view.
class TOperationPickerForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TOperationPickerForm(QWidget* owner = nullptr);

    // Shows the picker modally; on OK the chosen id and its catalogue title.
    static bool Pick(QWidget* owner, int& id, QString& title);

    // Refills the tree with the rows whose name or folder path holds the
    // text (any letter case); a non-empty filter expands the tree.
    void Fill(const QString& filter);

    int ResultId() const { return FResultId; }
    const QString& ResultTitle() const { return FResultTitle; }

    QLineEdit* FSearch;
    QTreeWidget* FTree;
    QPushButton* FBtnOk;

private:
    void Accept();

    int FResultId = 0;
    QString FResultTitle;
};

// "Edycja operacji: ": the operation's view filled from its snapshot; OK
// captures the commands the view's primary button would send, without
// sending them, and keeps them with a new snapshot.
class TRecordingEditForm : public TModalForm
{
    Q_OBJECT
public:
    TRecordingEditForm(QWidget* owner, TRecordedOperation* rec, TDeviceSession* session, int viewWidth, int viewHeight);

    TOperationView* View() const { return FView; }
    void OkClick();

    QPushButton* FBtnOk;
    QPushButton* FBtnCancel;

private:
    TRecordedOperation* FRec;
    TDeviceSession* FSession;
    TOperationView* FView = nullptr;
};

// "Zarejestrowane operacje": edits in place the list it is given and plays it
// through the host. A caller that wants cancel to undo hands in a copy.
class TRecordingListForm : public TModalForm
{
    Q_OBJECT
public:
    TRecordingListForm(QWidget* owner, IRecordingHost* host, TRecordedOperations* recordings);

    void RefreshList();
    void DoPlay(int repeatCount);
    TLegacyControlsHandler ImportedControlsHandler();
    bool Playing() const { return FPlaying; }

    // The action handlers, callable on their own.
    void ClearClick();
    void LoadClick();
    void SaveClick();
    void ImportClick();
    void InsertAt(int position);
    void DuplicateClick();
    void ModifyClick();
    void CopySequenceClick();
    void RemoveClick();
    void MoveClick(int step);
    void SetDelaysClick();

    // The first selected row; -1 without a selection.
    int SelectedIndex() const;
    QList<int> SelectedRows() const;
    void SelectRow(int row);

    void done(int result) override;

    QAction* APlay;
    QAction* APlayLoop;
    QAction* AStop;
    QAction* AClear;
    QAction* ALoad;
    QAction* ASave;
    QAction* AImport;
    QAction* AInsertBefore;
    QAction* AInsertAfter;
    QAction* ADuplicate;
    QAction* AModify;
    QAction* ACopy;
    QAction* ARemove;
    QAction* AMoveUp;
    QAction* AMoveDown;
    QAction* ASetDelays;
    QAction* ASelectAll;
    QAction* ASelectNone;
    QList<QAction*> FActions;
    QToolBar* FToolbar;
    QTreeWidget* FList;
    QMenu* FPopup;
    QPushButton* FBtnOk;
    QPushButton* FBtnCancel;
    TElidedLabel* FPlayStatus;
    QProgressBar* FPlayProgress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const char* caption, const char* hint, const char* image, std::function<void()> handler);
    void UpdateActions();
    void SetPlayStatus(const QString& text);
    void FitColumns();
    void RestorePlacement();
    void SavePlacement();
    QString StartFolder() const;
    void RememberFolder(const QString& fileName);

    IRecordingHost* FHost;
    TRecordedOperations* FRecordings;
    bool FPlaying = false;
};
