#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

#include "Common.Exception.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDeviceSession;
class TStringGrid;

// The busy runner: the one path by which any device action runs. One action
// at a time, with the wait cursor, the busy listeners told before and after,
// and the pressed control disabled meanwhile.
namespace Operations::Views {

using TAction = std::function<void()>;
using TBusyListener = std::function<void(bool busy)>;
using TBusyListenerId = quint64;

// True while an action runs.
bool IsBusy();

// Runs the action now, on the calling thread, when no other action runs;
// otherwise drops it without a word. Timer-driven reads run through here as
// well, so a tick that finds the runner busy is skipped. The wait cursor,
// the counter and the listeners are restored also when the action raises;
// the exception then passes on to the caller.
void RunBusy(const TAction& action);

// Disables the control, runs the action through RunBusy and enables the
// control again, also when the action raises or is dropped. Every send and
// read button of every view runs its action this way. True when the action
// ran (and did not raise); false when it was dropped.
bool RunBusyDisabling(QWidget* control, const TAction& action);

// Listeners are called in the order they were added; the owner form removes
// its listener when it is destroyed.
TBusyListenerId AddBusyListener(TBusyListener listener);
TBusyListenerId AddBusyListener(QObject* owner, TBusyListener listener);
void RemoveBusyListener(TBusyListenerId id);
void NotifyBusyListeners(bool busy);

// True while the running action was started by RunBusyDisabling with a
// control that is the object or lies inside it: a view whose own action runs
// must not be freed.
bool IsRunningWithin(const QObject* object);

// Frees the object (deleteLater) at once when no action of its own runs,
// else as soon as that action has ended.
void DeleteWhenIdle(QObject* object);

} // namespace Operations::Views

// The state store of a view: the settings file, or the in-memory document a
// snapshot is being captured into or applied from. Values are kept as they
// are written.
class TViewStateStore
{
public:
    virtual ~TViewStateStore() = default;
    virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool ValueExists(const QString& section, const QString& key) const = 0;
    virtual void DeleteKey(const QString& section, const QString& key) = 0;

    // Decimal text or "0x" with hexadecimal digits, else the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
};

// An INI document in memory that keeps values exactly (edge blanks too), as
// the snapshots need: sections and keys in order, names compared ignoring
// case.
class TSnapshotStore : public TViewStateStore
{
public:
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    bool ValueExists(const QString& section, const QString& key) const override;
    void DeleteKey(const QString& section, const QString& key) override;

    // "[section]" and one "key=value" line per key.
    QStringList Lines() const;

private:
    struct TSection
    {
        QString Name;
        QList<QPair<QString, QString>> Values;
    };
    const TSection* Find(const QString& section) const;
    QList<TSection> FSections;
};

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
    void SetSession(TDeviceSession* session) { FSession = session; }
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
    // then (see Operations::Views::DeleteWhenIdle).
    bool ActionRunning() const;

    // The settings file's document, or the snapshot store while a snapshot
    // is captured or applied.
    TViewStateStore& StateStore();
    bool InSnapshot() const { return FStateStore != nullptr; }

    // Grid state, for views with string grids: the cells of the non-fixed
    // rows (every column) under prefix + column + "x" + row.
    void SaveGridState(const TStringGrid* grid, const QString& prefix);
    // A missing key clears its cell only while a snapshot is applied.
    void LoadGridState(TStringGrid* grid, const QString& prefix);
    static void ClearGrid(TStringGrid* grid);
    // The non-fixed columns as sections "Column_<c>" of an INI file with
    // keys "Row_<r>", both counted from the first non-fixed one, down to the
    // last row with any text. Raises EIniFileError when the file cannot be
    // read or written.
    static void ExportGridToFile(const TStringGrid* grid, const QString& fileName);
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

// The kinds of control the view state knows, in the order they are met.
enum class TStateControlKind
{
    Edit,
    Combo,
    Check,
    RadioGroup,
    Memo,
    DateSelector,
    PrintTextEditor,
    Button,
    Other,
};

// The kind of a control and its fixed class name ("TEdit", "TComboBox",
// "TCheckBox", "TRadioGroup", "TMemo", "TDateTimeSelector",
// "TPrintTextEditorFrame", "TButton").
TStateControlKind StateControlKind(const QObject* control);
QString ControlClassName(const QObject* control);

// The controls a view owns, in component order: its descendants depth
// first, without looking inside the controls above, spin boxes, scroll
// areas or nested views.
QList<QObject*> OwnedControls(const QWidget* view);

// The control's name, or its class name, "#" and its number among the
// view's controls of its kind (from 1).
QString ComponentKey(const QWidget* view, const QObject* control);

// A memo's lines as the settings know them: none for an empty memo, and a
// final line break starts no further line.
QStringList MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines);
// The memo's whole text: every line followed by CR LF.
QString MemoText(const QPlainTextEdit* memo);

// Every blank at either end becomes "<#$20>".
QString EscapeEdgeBlanks(const QString& text);

// A print-text editor line in readable sequence notation: control
// characters by name or as "<#$hh>", "<" as "<#$3C>", every other character
// (Polish letters too) as it is; and back.
QString EncodeReadableLine(const QString& line);
QString DecodeReadableLine(const QString& readable);

// Fills a snapshot store from INI lines: empty and ";" lines skipped, lines
// before the first section ignored, a key line needs "=" at its second
// character or later; keys lose trailing blanks, values stay unchanged.
void LoadIniLines(TSnapshotStore& store, const QStringList& lines);

// The snapshot date format "yyyy-mm-dd hh:nn:ss".
QString FormatSnapshotDateTime(double dateTime);
bool TryParseSnapshotDateTime(const QString& text, double& dateTime);

// TDialog::Confirmed(text, true).
bool ConfirmOperation(const QString& text);

// The drop-down shows all items, at least 1 and at most 30.
void FitDropDownCount(QComboBox* combo);

} // namespace Operations::Views

// A view class that is made for an operation id but lies in no generic
// table, or a registration that does not match the table.
PELMAR_DECLARE_EXCEPTION(EViewRegistration, Exception)

// One operation id with a dedicated view class.
struct TDedicatedView
{
    int Id;
    const char* ClassName;
};

// The view factory. Two things are kept apart: the constant table of the
// ids that have a dedicated view class, with the class names, and the
// registry of constructors that each subsystem fills with its own views at
// program start (before the first view is made):
//
//     Operations::Views::RegisterViewClass(QStringLiteral("TSetClockView"),
//         [](QWidget* owner) { return new TSetClockView(owner); });
//
// A dedicated id whose class has no constructor yet gets no view at all (the
// caller shows that the operation is not implemented); no stand-in is ever
// made under the class's name, as it would keep state under wrong keys.
namespace Operations::Views {

constexpr int DedicatedViewCount = 142;
extern const std::array<TDedicatedView, DedicatedViewCount> DedicatedViews;

// The class name of the id's dedicated view; empty for an id without one.
QString DedicatedViewClass(int operationId);

using TViewConstructor = std::function<TOperationView*(QWidget* owner)>;

// Registers (or replaces) the constructor of a class of the table. Raises
// EViewRegistration for a class name the table does not hold.
void RegisterViewClass(const QString& className, TViewConstructor constructor);
void UnregisterViewClass(const QString& className);
bool IsViewClassRegistered(const QString& className);

// The view of the operation: the dedicated class when the id has one (nil
// while its constructor is not registered), else the first generic view
// whose table knows the id, configured with the id, the title and the
// table's row; nil for an id nobody knows. The view is a child of the owner
// and has the session and the id set and is translated. A constructed view
// that reports another class name than the table's is freed and
// EViewRegistration raised.
TOperationView* CreateOperationView(int operationId, QWidget* owner, TDeviceSession* session);

// True exactly when CreateOperationView would make a view; makes nothing.
bool HasOperationView(int operationId);

// The title of the first catalogue row with the id; empty for none.
QString OperationTitle(int operationId);

} // namespace Operations::Views
