#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QPlainTextEdit;
class QWidget;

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

// What a view keeps of its controls: their kinds, their keys and how each
// kind is saved to and loaded from a state store. A new kind of kit control
// that keeps state gets one row in the kind table (Operations.Views.State.cpp)
// and nothing else.
namespace Operations::Views::State {

// The most lines of one memo or print-text editor read back from a store
// ("_Linie" in settings, snapshots and recordings); more are dropped.
inline constexpr int MaxStoredLines = 10000;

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

// The settings file's document as a state store.
TViewStateStore& SettingsStore();

// Saves or loads the state of the view's controls: edits, combo boxes, check
// boxes and radio groups by name; print-text editors by name or class and
// number; memos and date selectors the same way, in snapshots only. Secret
// controls keep nothing.
void SaveControls(const QWidget* view, TViewStateStore& store, const QString& section, bool inSnapshot,
    const std::function<bool(const QObject*)>& isSecret);
void LoadControls(const QWidget* view, TViewStateStore& store, const QString& section, bool inSnapshot,
    const std::function<bool(const QObject*)>& isSecret);
// Takes the lines a memo or print-text editor left under its key out of
// the store again (a memo that turned out to hold a secret, say), so that
// applying the store leaves the control as it is.
void ForgetLines(TViewStateStore& store, const QString& section, const QString& key);
// The same, leaving an empty list under the key: applying the store
// empties the control.
void EmptyLines(TViewStateStore& store, const QString& section, const QString& key);

// A memo's lines as the settings know them: none for an empty memo, and a
// final line break starts no further line.
QStringList MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines);
// The memo's whole text: every line followed by CR LF.
QString MemoText(const QPlainTextEdit* memo);

// A print-text editor line in the readable sequence notation that other
// readers of these files expect: characters 32..122 as they are but "<",
// which is written "<#$3C>"; control characters by name; every other
// character up to 0xFF ("|", "ó") as "<#$hh>"; characters above 0xFF as
// they are. Decoding reads that and the older form with those characters
// written as they are; a typed escape ("<#$41>") comes back as written.
QString EncodeReadableLine(const QString& line);
QString DecodeReadableLine(const QString& readable);

// Fills a snapshot store from INI lines: empty and ";" lines skipped, lines
// before the first section ignored, a key line needs "=" at its second
// character or later; keys lose trailing blanks, values stay unchanged.
void LoadIniLines(TSnapshotStore& store, const QStringList& lines);

// The snapshot date format "yyyy-mm-dd hh:nn:ss".
QString FormatSnapshotDateTime(double dateTime);
bool TryParseSnapshotDateTime(const QString& text, double& dateTime);

} // namespace Operations::Views::State
