#pragma once

#include "Frame.PrintTextEditor.h"
#include "Operations.Views.State.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TDeviceSession;
class TStringGrid;

// Every operation of the catalogue is shown as a view: a frame that collects
// the operation's parameters, sends its commands through the busy runner and
// shows the answer. The base class gives each view its session and
// operation id, its inputs kept in the settings file, snapshots of the same
// inputs for the recorder, and a few layout services.
//
// The factory makes a view with its constructor, configures a generic view,
// and only then sets Session and OperationId: neither the constructor nor a
// configuration may use them.
//
// State: every input control whose value is to persist gets an object name
// (an edit, combo box, check box, radio group; memos, date selectors and
// print-text editors are keyed by class name and number when they have
// none). Edits holding a password, key or initialisation vector are declared
// with MarkSecret in the constructor: they reach neither the settings file
// nor a snapshot.
class TOperationView : public QFrame
{
    Q_OBJECT
public:
    explicit TOperationView(QWidget* owner = nullptr);
    ~TOperationView() override;

    // The fixed class name ("TSetClockView"): settings sections, recordings
    // and snapshots carry it, so it never comes from type information.
    virtual QString ClassName() const = 0;

    TDeviceSession* Session() const { return FSession; }
    // Also what the view's print-text editors detect the printer type with.
    void SetSession(TDeviceSession* session);
    int OperationId() const { return FOperationId; }
    void SetOperationId(int operationId) { FOperationId = operationId; }

    // "Operacja." + ClassName(); the generic views add "." + the id.
    virtual QString StateSection() const;
    // Called at the end of LoadState.
    virtual void AfterLoadState();
    // False with the reason the recording editor shows when the view cannot
    // be recorded.
    virtual bool Recordable(QString& reason) const;
    // The first button with the image "fiscalprinterwrite", else the first
    // with "fiscalprinterread", else none.
    virtual QPushButton* PrimaryButton() const;
    virtual void SaveState();
    virtual void LoadState();
    // Enables or disables every button of the view.
    virtual void SetActionsEnabled(bool enabled);
    // Called, queued, by the operations window after showing the view.
    virtual void Activate();

    // Snapshots: the view's state as INI text lines.
    void CaptureSnapshot(QStringList& dest);
    void ApplySnapshot(const QStringList& src);
    void CaptureDefaults();
    void RestoreDefaults();
    bool HasDefaults() const { return FDefaults != nullptr; }
    const QStringList* Defaults() const { return FDefaults.get(); }

    void MarkSecret(QLineEdit* control);
    bool IsSecret(const QObject* control) const;

    // True while one of the view's own actions runs: it must not be freed
    // then (see Operations::Views::Busy::DeleteWhenIdle).
    bool ActionRunning() const;

    // The settings file's document, or the snapshot store while a snapshot
    // is captured or applied.
    TViewStateStore& StateStore();
    bool InSnapshot() const { return FStateStore != nullptr; }
    // A view whose keys vary (grid cells, memo lines) writes its section
    // afresh, so keys of rows that are gone do not come back; a snapshot
    // starts empty anyway.
    void EraseSavedState();

    // Grid state, for views with string grids: the cells of the non-fixed
    // rows (every column) under prefix + column + "x" + row.
    void SaveGridState(const TStringGrid* grid, const QString& prefix);
    // A missing key clears its cell only while a snapshot is applied.
    void LoadGridState(TStringGrid* grid, const QString& prefix);
    static void ClearGrid(TStringGrid* grid);
    // The non-fixed columns as sections "Column_<c>" of an INI file with
    // keys "Row_<r>", both counted from the first non-fixed one, down to the
    // last row with text in any of the counted columns (every column when
    // none are named; a column that always holds a character is left out).
    // Raises EIniFileError when the file cannot be read or written.
    static void ExportGridToFile(
        const TStringGrid* grid, const QString& fileName, const QList<int>& countedColumns = {});
    static void ImportGridFromFile(TStringGrid* grid, const QString& fileName);

    // Layout services. Qt lays out in device-independent pixels, so the
    // design sizes need no scaling by the screen's pixels per inch.
    void SpreadControls(const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin);
    static void SpreadControlsIn(int width, const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin);
    static void PlaceRightOf(const QWidget* anchor, QWidget* control, int gap);
    static int MinButtonHeight();
    void FitButtons();
    void FitButtonHeight(QPushButton* button);

    // A button's image: kept by name (PrimaryButton looks for it) and taken
    // from the image store when there is one.
    static void AssignButtonImage(QAbstractButton* button, const QString& imageName);
    static QString ButtonImageName(const QAbstractButton* button);

protected:
    bool event(QEvent* event) override;
    // A wheel turn no control used scrolls the first showing print-text
    // editor.
    void wheelEvent(QWheelEvent* event) override;

private:
    QString LineOfMemo(const QPlainTextEdit* memo, int index) const;

    TDeviceSession* FSession = nullptr;
    TViewStateStore* FStateStore = nullptr;
    int FOperationId = 0;
    std::unique_ptr<QStringList> FDefaults;
    QList<QPointer<QLineEdit>> FSecretControls; // the view's own edits, not owned
};

namespace Operations::Views {

// TDialog::Confirmed(text, true).
bool ConfirmOperation(const QString& text);

// The drop-down shows all items, at least 1 and at most 30.
void FitDropDownCount(QComboBox* combo);

// The print-text editor's printer-type detection on the session: asks the
// connected printer through the busy runner, the button disabled meanwhile;
// nothing is asked without an open session or while another action runs.
TPrintTextEditorFrame::TPrinterTypeDetector PrinterTypeDetector(TDeviceSession* session);

} // namespace Operations::Views
