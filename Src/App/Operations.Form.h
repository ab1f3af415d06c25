#pragma once

#include "Device.Session.h"
#include "Documents.Base.h"
#include "Operations.Recording.h"
#include "Operations.RecordingList.h"
#include "Operations.Views.h"
#include "UI.Modal.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Operacje sterujące drukarki fiskalnej": the tree of the operation
// catalogue with its filter, the view of the chosen operation, the recorder
// toolbar and a status bar. It is also the recorder: while recording, every
// busy run of the shown view becomes one recorded operation; it plays such
// a series back, and serves the recording list window as its host.
//
// The main window makes it, shows it modally and frees it; the series lives
// on between openings in "_autozapis.opr" in the recordings folder.
class TOperationsForm : public TModalForm, public IRecordingHost
{
    Q_OBJECT
public:
    TOperationsForm(QWidget* owner, TDeviceSession* session);
    ~TOperationsForm() override;

    static std::unique_ptr<TOperationsForm> CreateWithSession(QWidget* owner, TDeviceSession* session);

    // The settings folder's "Operacje" (made when missing) and the auto-save
    // file in it.
    static QString RecordingsFolder();
    static QString AutoSaveFileName();

    // Empties the filter, selects the first leaf of the id and shows it;
    // the shown view when it serves the id, else null.
    TOperationView* SelectOperation(int operationId);

    void BuildTree(const QString& filter);
    void ShowOperation(int operationId);
    void ShowPlaceholder(const QString& text);
    void UpdateActionsEnabled(bool busy);
    void UpdateRecorderButtons();
    void LayoutToolbar();

    // Toolbar actions.
    void SettingsClick();
    void RestoreDefaultsClick();
    void RecordClick();
    void PlayClick();
    void PlayLoopClick();
    void StopClick();
    void ShowListClick();

    // The recorder.
    void BusyEdge(bool busy);
    void StoreCapturedOperation();
    // Says, once per operation while recording, that its action was not
    // recorded and why.
    void TellLeftOut(const QString& reason);
    void RunPlayback(TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress);
    void SaveAutoSave();
    void LoadAutoSave();

    void LoadWindowState();
    void SaveWindowState();

    // IRecordingHost.
    bool EditRecording(TRecordedOperation* rec) override;
    void PlayRecordings(TRecordedOperations& recordings, int repeatCount, const TPlaybackProgress& onProgress) override;
    void StopPlayback() override;
    void PrepareImportedOperation(TRecordedOperation& op, const TLegacyControls& controls) override;

    TRecordedOperations& Recordings() { return FRecordings; }
    TOperationView* CurrentView() const { return FCurrentView; }
    bool IsRecording() const { return FRecording; }
    bool IsPlaying() const { return FPlaying; }
    bool IsBusy() const { return FBusy; }
    QLabel* Placeholder() const { return FPlaceholder; }
    QString StatusText() const;

    void done(int result) override;

    QWidget* LeftPanel;
    QWidget* SearchPanel;
    QLineEdit* Search;
    QToolButton* SearchButton;
    QTreeWidget* Tree;
    QSplitter* Splitter;
    QWidget* HostPanel;
    QStatusBar* StatusBar;

    QWidget* FToolbar;
    QToolButton* FTbSettings;
    QToolButton* FTbRecord;
    QToolButton* FTbPlay;
    QToolButton* FTbPlayLoop;
    QToolButton* FTbStop;
    QToolButton* FTbShowList;
    QToolButton* FTbRestoreDefaults;
    QCheckBox* FOnlySendsCheck;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildRecorderToolbar();
    void SetStatusText(const QString& text);
    void TreeSelectionChanged();
    QTreeWidgetItem* FindLeaf(int operationId) const;
    void SetAutoSaveAside(const QString& fileName, const QString& reason);
    void ReplayOperation(TRecordedOperation& op);
    void CheckPlayable(const TRecordedOperations& recordings) const;

    TDeviceSession* FSession;
    QPointer<TOperationView> FCurrentView;
    QLabel* FPlaceholder = nullptr;
    TLogProc FPreviousStatusHandler;
    quint64 FBusyListener = 0;
    bool FBusy = false;
    QTimer* FConnectionTimer = nullptr;
    TRecordedOperations FRecordings;
    bool FRecording = false;
    bool FPlaying = false;
    bool FStopRequested = false;
    bool FCaptureArmed = false;
    // The current action's view cannot be recorded: why, told at its end.
    QString FLeftOutReason;
    // Operations told to have been left out since recording started.
    QList<int> FToldLeftOut;
    bool FOnlySends = false;
    quint64 FLastRecordTick = 0;
    quint64 FOpStartTick = 0;
    quint64 FIconSizeListener = 0;
    // The auto-save file could not be read nor set aside: it is left alone
    // and nothing is saved over it while this window lives.
    bool FAutoSaveBlocked = false;
};

namespace Operations::Form {

// Makes the window over the owner, selects the operation when operationId
// is above 0 (handing the non-fiscal printout editor the file), shows it
// modally and frees it; the editor's current printout file when the editor
// is still the shown view afterwards, else empty.
QString ShowOperationsWindow(QWidget* owner, TDeviceSession& session, int operationId, const QString& printoutFile);

// Lets the main window open the operations window
// (App::WindowHooks::OperationsWindow); called by the program entry.
void InstallWindowHook();

} // namespace Operations::Form
