/*
 * Runs printer operations from views and keeps what the user entered in them. An action goes
 * through a single busy state, which drops a second action while one runs, tells listeners, and
 * holds back deletion of the objects the running control lives in. A view finds its own controls
 * by walking its child widgets and saves or loads their values through a state store: normally the
 * settings file, or an in-memory store while a snapshot is captured or applied. Both directions
 * build their keys from the same walk, so the order of the controls matters for unnamed ones. The
 * last part turns an operation id into a view, either a registered dedicated class or a generic
 * one configured from a command table.
 */
#include "Operations.Views.h"

#include "Common.Conversions.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "FormDateTime.h"
#include "Frame.PrintTextEditor.h"
#include "ImageStore.h"
#include "Operations.Registry.h"
#include "Operations.Views.ComboCommand.h"
#include "Operations.Views.ComboEdit.h"
#include "Operations.Views.ComboMemo.h"
#include "Operations.Views.DualCombo.h"
#include "Operations.Views.DualEdit.h"
#include "Operations.Views.EditCheck.h"
#include "Operations.Views.MemoEdit.h"
#include "Operations.Views.PagedRead.h"
#include "Operations.Views.Read.h"
#include "Operations.Views.ReadCombo.h"
#include "Operations.Views.ReadInput.h"
#include "Operations.Views.SimpleCommand.h"
#include "Operations.Views.SingleEdit.h"
#include "Protocol.Commands.Memo.h"
#include "Protocol.Commands.SimpleCommands.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.Listeners.h"
#include "UI.RadioGroup.h"
#include "UI.StringGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTime>
#include <QToolBox>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

namespace Operations::Views {

namespace {

// The one busy state that the functions below share through State(). RunBusy raises the counter
// only when it is not above zero, and EndRun lowers it again, so it moves between 0 and 1 and
// works as a flag.
struct TBusyState
{
    // Guards against re-entry from an action that pumps messages, not
    // against other threads: everything runs on the GUI thread.
    int Counter = 0;
    UI::Listeners::TListenerList<bool> Listeners;
    // Guarded, because the action may destroy the very control that started it. It stays null for
    // a run started by RunBusy directly, since only RunBusyDisabling knows a control.
    QPointer<QWidget> RunningControl;
    // Objects that DeleteWhenIdle could not delete at once because the running control is one of
    // them or lies inside one. EndRun empties the list.
    QList<QPointer<QObject>> PendingDeletes;
};

// A function-local static is built on first use, so a listener registered during static
// initialisation of another unit still finds a constructed state.
TBusyState& State()
{
    static TBusyState state;
    return state;
}

// The override cursor belongs to QGuiApplication. The cast gives null both without an application
// object and with a plain QCoreApplication, so the busy functions also work in a console program,
// just without a cursor.
bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void SetWaitCursor()
{
    if (HasGuiApplication())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void RestoreCursor()
{
    if (HasGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}

// The list is taken out of the state before the loop, so it is already empty and ready for new
// entries while the old ones are handled. An object that died in the meantime shows up as a null
// pointer and is skipped.
void FlushPendingDeletes()
{
    const QList<QPointer<QObject>> pending = std::exchange(State().PendingDeletes, {});
    for (const QPointer<QObject>& object : pending)
        if (object)
            object->deleteLater();
}

// Undoes what RunBusy set up, on success and on failure alike. The counter drops and the running
// control is cleared before the listeners hear false, so a listener that asks IsBusy() gets false
// and may start a new run from its handler.
void EndRun()
{
    TBusyState& state = State();
    RestoreCursor();
    --state.Counter;
    state.RunningControl = nullptr;
    if (state.Counter <= 0)
        FlushPendingDeletes();
    NotifyBusyListeners(false);
}

} // namespace

bool IsBusy()
{
    return State().Counter > 0;
}

// A call made while another run is in progress returns without running or queueing its action.
// RunBusyDisabling shows how a caller can learn whether the action was started.
void RunBusy(const TAction& action)
{
    TBusyState& state = State();
    if (state.Counter > 0)
        return;
    ++state.Counter;
    SetWaitCursor();
    // The notification is inside the try as well: a listener that throws would otherwise leave the
    // counter at 1 and the wait cursor on, and each later run would be dropped.
    try {
        NotifyBusyListeners(true);
        if (action)
            action();
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
}

// Runs the action with the control that started it disabled, and returns whether the action was
// started at all. False means that another run was in progress and RunBusy dropped this one. An
// exception from the action passes through after the control is enabled again.
bool RunBusyDisabling(QWidget* control, const TAction& action)
{
    // The action may close the view that holds the control, so the raw pointer must not be used
    // after the run. The guarded one turns null and the control is then left alone.
    QPointer<QWidget> guarded(control);
    if (control)
        control->setEnabled(false);
    bool ran = false;
    try {
        RunBusy([&] {
            ran = true;
            // Set from inside the run and not before it, so that a call RunBusy drops cannot
            // overwrite the control of the run already in progress.
            State().RunningControl = guarded;
            if (action)
                action();
        });
    } catch (...) {
        if (guarded)
            guarded->setEnabled(true);
        throw;
    }
    if (guarded)
        guarded->setEnabled(true);
    return ran;
}

TBusyListenerId AddBusyListener(TBusyListener listener)
{
    return State().Listeners.Add(std::move(listener));
}

TBusyListenerId AddBusyListener(QObject* owner, TBusyListener listener)
{
    return State().Listeners.Add(owner, std::move(listener));
}

void RemoveBusyListener(TBusyListenerId id)
{
    State().Listeners.Remove(id);
}

// Calls the listeners in the order they were added. RunBusy and EndRun use it for the start and
// the end of a run.
void NotifyBusyListeners(bool busy)
{
    State().Listeners.Call(UI::Listeners::TCallOrder::FirstAddedFirst, busy);
}

// Walks from the running control up through its parents, counting the control itself. For a button
// in a panel in a view, the answer is true for the button, the panel and the view, and false for a
// sibling panel. It is false when idle and for a null object.
bool IsRunningWithin(const QObject* object)
{
    const TBusyState& state = State();
    if (state.Counter <= 0 || !object)
        return false;
    for (const QObject* current = state.RunningControl.data(); current; current = current->parent())
        if (current == object)
            return true;
    return false;
}

// Deleting a view from within its own action would pull the control and the view from under the
// code still running once that action pumps events. Such objects wait for EndRun; others take the
// usual deleteLater path at once. Null is ignored.
void DeleteWhenIdle(QObject* object)
{
    if (!object)
        return;
    if (IsRunningWithin(object))
        State().PendingDeletes.append(object);
    else
        object->deleteLater();
}

} // namespace Operations::Views

// ---------------------------------------------------------------------------
// State stores

namespace {

// Accepts decimal and 0x-prefixed text with blanks around it: "0x1F" gives 31. Hexadecimal goes
// through an unsigned conversion, so "0xFFFFFFFF" is accepted and gives -1. On failure the result
// is false and the value is 0, so callers must test the result and not the value.
bool ParseIniInteger(const QString& text, int& value)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = int(trimmed.mid(2).toUInt(&ok, 16));
    else
        value = trimmed.toInt(&ok, 10);
    return ok;
}

// The settings file's document as a view state store. It asks for the
// application-wide store on every call, as that may be freed and opened
// again.
class TSettingsStateStore : public TViewStateStore
{
public:
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const override
    {
        return Ini().ReadString(section, key, defaultValue);
    }
    void WriteString(const QString& section, const QString& key, const QString& value) override
    {
        Ini().WriteString(section, key, value);
    }
    bool ValueExists(const QString& section, const QString& key) const override
    {
        return Ini().ValueExists(section, key);
    }
    void DeleteKey(const QString& section, const QString& key) override { Ini().DeleteKey(section, key); }

private:
    static TIniFile& Ini() { return Configuration::Config().Ini(); }
};

// Section and key names compare without regard to letter case, as is usual for INI files. The
// snapshot store uses this for each lookup, so "Edit1" and "EDIT1" are one key.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A missing key and text that is not a number both give the default: with "abc" stored and a
// default of 3 the result is 3. LoadState passes the control's current value as the default, so a
// damaged entry leaves the control as it was.
int TViewStateStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    return ValueExists(section, key) && ParseIniInteger(ReadString(section, key, QString()), value) ? value
                                                                                                    : defaultValue;
}

// Goes through the integer reading, so any nonzero number counts as true. The word "true" is not a
// number and yields the default.
bool TViewStateStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TViewStateStore::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TViewStateStore::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Returns a pointer into the section list, or null when there is no such section. Appending a
// section can move the list's elements, so the pointer must not be kept across one.
const TSnapshotStore::TSection* TSnapshotStore::Find(const QString& section) const
{
    for (const TSection& s : FSections)
        if (SameName(s.Name, section))
            return &s;
    return nullptr;
}

QString TSnapshotStore::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const TSection* s = Find(section))
        for (const auto& [name, value] : s->Values)
            if (SameName(name, key))
                return value;
    return defaultValue;
}

void TSnapshotStore::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Casting const away is sound here because this method is not const, so the store it works on
    // can be modified. It saves a second copy of Find.
    auto* s = const_cast<TSection*>(Find(section));
    if (!s) {
        FSections.append(TSection { section, {} });
        // The address is taken after the append, since the append may reallocate the list.
        s = &FSections.last();
    }
    for (auto& [name, stored] : s->Values)
        if (SameName(name, key)) {
            // An existing key keeps its place and its first spelling and only the value changes.
            // Lines() therefore lists keys in the order they were first written.
            stored = value;
            return;
        }
    s->Values.append({ key, value });
}

bool TSnapshotStore::ValueExists(const QString& section, const QString& key) const
{
    if (const TSection* s = Find(section))
        for (const auto& entry : s->Values)
            if (SameName(entry.first, key))
                return true;
    return false;
}

// Removes the entry but keeps the section, so Lines() still puts out the header of a section that
// has become empty.
void TSnapshotStore::DeleteKey(const QString& section, const QString& key)
{
    if (auto* s = const_cast<TSection*>(Find(section)))
        s->Values.removeIf([&](const QPair<QString, QString>& entry) { return SameName(entry.first, key); });
}

// The text form of a snapshot, which LoadIniLines reads back. Values go out unescaped, one per
// line, so a value must not hold a line break; SaveState therefore stores multi-line text as
// separate numbered entries.
QStringList TSnapshotStore::Lines() const
{
    QStringList lines;
    for (const TSection& s : FSections) {
        lines << QLatin1Char('[') + s.Name + QLatin1Char(']');
        for (const auto& [name, value] : s.Values)
            lines << name + QLatin1Char('=') + value;
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Controls and keys

namespace Operations::Views {

namespace {

// The dynamic property in which AssignButtonImage notes the picture's name. An icon cannot be
// asked for its name, and PrimaryButton and FitButtons choose buttons by it.
constexpr char ImageNameProperty[] = "ImageName";

// Plain containers whose children belong to the view; any other widget (a
// kit frame, a spin box, a scroll view) owns its own children.
bool IsPlainContainer(const QObject* object)
{
    // Compares the exact class and not the inheritance. With qobject_cast, a composite widget
    // derived from QFrame would pass as a container, and its inner edits would be saved as if they
    // were the view's own.
    const QMetaObject* meta = object->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
        || meta == &QGroupBox::staticMetaObject || meta == &QTabWidget::staticMetaObject
        || meta == &QStackedWidget::staticMetaObject || meta == &QSplitter::staticMetaObject
        || meta == &QScrollArea::staticMetaObject || meta == &QToolBox::staticMetaObject;
}

// Depth-first walk in child order. A control with state is taken whole and not entered, so the
// line edit inside an editable combo box is not listed separately. The resulting order gives
// unnamed controls their numbers, so adding, removing or reordering children can change their
// keys.
void CollectControls(const QObject* parent, QList<QObject*>& controls)
{
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        if (StateControlKind(child) != TStateControlKind::Other) {
            controls.append(child);
            continue;
        }
        if (IsPlainContainer(child))
            CollectControls(child, controls);
    }
}

} // namespace

// Here subclasses count too: a class derived from QLineEdit is an Edit. Spin boxes match none of
// the tests and become Other, which CollectControls does not enter, so their value is not saved. A
// null control is Other as well.
TStateControlKind StateControlKind(const QObject* control)
{
    if (qobject_cast<const QLineEdit*>(control))
        return TStateControlKind::Edit;
    if (qobject_cast<const QComboBox*>(control))
        return TStateControlKind::Combo;
    if (qobject_cast<const QCheckBox*>(control))
        return TStateControlKind::Check;
    if (qobject_cast<const TRadioGroup*>(control))
        return TStateControlKind::RadioGroup;
    if (qobject_cast<const QPlainTextEdit*>(control))
        return TStateControlKind::Memo;
    if (qobject_cast<const TDateTimeSelector*>(control))
        return TStateControlKind::DateSelector;
    if (qobject_cast<const TPrintTextEditorFrame*>(control))
        return TStateControlKind::PrintTextEditor;
    if (qobject_cast<const QPushButton*>(control))
        return TStateControlKind::Button;
    return TStateControlKind::Other;
}

// These names form part of the keys of unnamed controls in stored snapshots. Changing one makes
// the values stored under the old name unreachable.
QString ControlClassName(const QObject* control)
{
    switch (StateControlKind(control)) {
    case TStateControlKind::Edit:
        return QStringLiteral("TEdit");
    case TStateControlKind::Combo:
        return QStringLiteral("TComboBox");
    case TStateControlKind::Check:
        return QStringLiteral("TCheckBox");
    case TStateControlKind::RadioGroup:
        return TRadioGroup::ClassName();
    case TStateControlKind::Memo:
        return QStringLiteral("TMemo");
    case TStateControlKind::DateSelector:
        return QStringLiteral("TDateTimeSelector");
    case TStateControlKind::PrintTextEditor:
        return TPrintTextEditorFrame::ClassName();
    case TStateControlKind::Button:
        return QStringLiteral("TButton");
    case TStateControlKind::Other:
        break;
    }
    return QString();
}

QList<QObject*> OwnedControls(const QWidget* view)
{
    QList<QObject*> controls;
    if (view)
        CollectControls(view, controls);
    return controls;
}

// The object name, or the class name with a number counted from 1. The count includes named
// controls of the same kind: an unnamed check box that follows a named one is "TCheckBox#2". The
// control must be one that OwnedControls finds in this view.
QString ComponentKey(const QWidget* view, const QObject* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    const TStateControlKind kind = StateControlKind(control);
    int ordinal = 0;
    for (const QObject* other : OwnedControls(view)) {
        if (StateControlKind(other) == kind)
            ++ordinal;
        if (other == control)
            break;
    }
    return ControlClassName(control) + QLatin1Char('#') + QString::number(ordinal);
}

// One final line break ends the last line and does not start another: "a\nb\n" gives two lines,
// and "a\n\n" gives "a" and an empty line. Empty text gives no lines, where split alone would give
// one empty line.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Each line gets a CR LF, the last one included, whether or not the memo ends with a break: "a\nb"
// becomes "a\r\nb\r\n". An empty memo gives empty text.
QString MemoText(const QPlainTextEdit* memo)
{
    QString text;
    for (const QString& line : MemoLines(memo))
        text += line + QLatin1String("\r\n");
    return text;
}

// Blanks at the start or end of a value are easily lost when an INI file is read, so each becomes
// a visible escape. Two blanks, "a" and one blank give "<#$20><#$20>a<#$20>". Blanks between other
// characters stay as they are, and text of blanks alone becomes one escape for each.
QString EscapeEdgeBlanks(const QString& text)
{
    static const QString escaped = QStringLiteral("<#$20>");
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    if (start == text.size())
        return escaped.repeated(text.size());
    qsizetype end = text.size();
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return escaped.repeated(start) + text.mid(start, end - start) + escaped.repeated(text.size() - end);
}

// Makes a line printable so that it can be one INI value: characters below 0x20 become sequence
// notation and other characters, apart from the opening angle bracket, stay unchanged.
// DecodeReadableLine is the inverse.
QString EncodeReadableLine(const QString& line)
{
    QString readable;
    for (const QChar c : line) {
        if (c.unicode() < 0x20)
            readable += Protocol::SequenceCodec::EncodeSequence(QByteArray(1, char(c.unicode())));
        else if (c == QLatin1Char('<'))
            // A typed "<ESC>" must read back as the five characters it is.
            readable += QLatin1String("<#$3C>");
        else
            readable += c;
    }
    return readable;
}

// Tries the numeric form first, then the known sequence names, and copies whatever matches
// neither, so an unknown "<foo>" stays as typed. Decoded characters are not scanned again:
// "<#$3C>ESC>" gives the five characters "<ESC>" and not the control character.
QString DecodeReadableLine(const QString& readable)
{
    QString line;
    qsizetype i = 0;
    while (i < readable.size()) {
        if (readable[i] != QLatin1Char('<')) {
            line += readable[i++];
            continue;
        }
        bool matched = false;
        // The numeric form is six characters long, and the size test makes sure the last one, at i
        // + 5, exists before it is read. In "<#$20>a" the digits "20" give a blank and the scan
        // goes on at "a". Digits that are not hexadecimal leave the text to the name lookup.
        if (i + 5 < readable.size() && readable.mid(i, 3) == QLatin1String("<#$")
            && readable[i + 5] == QLatin1Char('>')) {
            bool ok = false;
            const int value = readable.mid(i + 3, 2).toInt(&ok, 16);
            if (ok) {
                line += QChar(value);
                i += 6;
                matched = true;
            }
        }
        for (const auto& name : Protocol::SequenceCodec::SequenceNames) {
            if (matched)
                break;
            const QLatin1String text(name.Name);
            if (readable.mid(i, text.size()) == text) {
                line += QChar(name.Byte);
                i += text.size();
                matched = true;
            }
        }
        if (!matched)
            line += readable[i++];
    }
    return line;
}

// Reads INI text into the store. Empty lines, lines starting with a semicolon, entries before the
// first section header and lines without a key are skipped. A repeated key takes the last value,
// because WriteString overwrites.
void LoadIniLines(TSnapshotStore& store, const QStringList& lines)
{
    QString section;
    // A separate flag, because "[]" is accepted as a section whose name is empty. Testing the name
    // would drop its entries.
    bool inSection = false;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            section = line.mid(1, line.size() - 2);
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 1)
            continue;
        QString key = line.left(equals);
        while (!key.isEmpty() && key.back().isSpace())
            key.chop(1);
        if (key.isEmpty())
            continue;
        // The value is everything after the first equals sign, untrimmed: "a = b=c" gives the key
        // "a" and the value " b=c". Only the key loses its trailing blanks.
        store.WriteString(section, key, line.mid(equals + 1));
    }
}

QString FormatSnapshotDateTime(double dateTime)
{
    return TConverter::DateTimeToStr(dateTime, false, false);
}

// Accepts a full date and time, the same with an hour lacking its leading zero, as in "2020-01-02
// 7:05:00", or a date alone, which means midnight. When none fits, the result is false and
// dateTime keeps its value.
bool TryParseSnapshotDateTime(const QString& text, double& dateTime)
{
    const QString trimmed = text.trimmed();
    QDateTime parsed = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd H:mm:ss"));
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return false;
        parsed = QDateTime(date, QTime(0, 0));
    }
    dateTime = Common::Conversions::EncodeDateTime(parsed);
    return true;
}

bool ConfirmOperation(const QString& text)
{
    return TDialog::Confirmed(text, true);
}

// Shows as many rows as there are entries, within 1 to 30: an empty combo box gets 1, one with 12
// entries gets 12 and one with 45 gets 30.
void FitDropDownCount(QComboBox* combo)
{
    if (combo)
        combo->setMaxVisibleItems(qBound(1, combo->count(), 30));
}

} // namespace Operations::Views

// ---------------------------------------------------------------------------
// The view

using namespace Operations::Views;

namespace {

// The key of a control in a state section: its name, or its class name and
// its number among the view's controls of that class.
QString StateKey(const QObject* control, const QString& className, int ordinal)
{
    const QString name = control->objectName();
    return name.isEmpty() ? className + QLatin1Char('#') + QString::number(ordinal) : name;
}

// The print-text editors among the controls, each with the base of its keys.
QList<std::pair<TPrintTextEditorFrame*, QString>> PrintTextEditors(const QList<QObject*>& controls)
{
    QList<std::pair<TPrintTextEditorFrame*, QString>> editors;
    // The number is the count of editors found so far plus one, so named editors count too.
    // SaveState and LoadState both take their keys from here and therefore agree.
    for (QObject* control : controls)
        if (auto* editor = qobject_cast<TPrintTextEditorFrame*>(control))
            editors.append({ editor,
                StateKey(control, TPrintTextEditorFrame::ClassName(), int(editors.size()) + 1)
                    + QLatin1String("_Ed") });
    return editors;
}

QString LineKey(const QString& base, int index)
{
    return base + QLatin1Char('_') + QString::number(index);
}

// Lines kept as base_Linie (their count) and base_0, base_1, ...
void WriteLines(TViewStateStore& store, const QString& section, const QString& base, const QStringList& lines)
{
    store.WriteInteger(section, base + QLatin1String("_Linie"), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        store.WriteString(section, LineKey(base, i), lines[i]);
}

// Points a view's state at a snapshot store while it lives.
class TSnapshotScope
{
public:
    // Keeps a reference to the view's store pointer, so both the view and the store must outlive
    // the scope. The destructor resets the pointer to null and not to an earlier value, so scopes
    // on the same view must not be nested. It also runs when saving or loading throws, which keeps
    // the view off a dead store.
    TSnapshotScope(TViewStateStore*& slot, TViewStateStore& store)
        : FSlot(slot)
    {
        FSlot = &store;
    }
    ~TSnapshotScope() { FSlot = nullptr; }
    TSnapshotScope(const TSnapshotScope&) = delete;
    TSnapshotScope& operator=(const TSnapshotScope&) = delete;

private:
    TViewStateStore*& FSlot;
};

// The counterpart of WriteLines. The result has exactly count lines; a missing entry becomes an
// empty line, so later lines keep their positions.
QStringList ReadLines(const TViewStateStore& store, const QString& section, const QString& base, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << store.ReadString(section, LineKey(base, i), QString());
    return lines;
}

} // namespace

TOperationView::TOperationView(QWidget* owner)
    : QFrame(owner)
{
}

TOperationView::~TOperationView() = default;

// The section depends on the class name alone, so operations served by one class share their saved
// values. Operations 31 and 32, both TEFTReceiptView, are an example.
QString TOperationView::StateSection() const
{
    return Configuration::OperationSection(ClassName());
}

// LoadState calls this last, when the stored values are already in the controls.
void TOperationView::AfterLoadState()
{
}

// Accepts the operation and clears the reason, so that no text from an earlier refusal remains
// with the caller.
bool TOperationView::Recordable(QString& reason) const
{
    reason.clear();
    return true;
}

// The picture names form the outer loop, so a write button wins over a read button even when it
// comes later in the view. Among several with the same picture the first in child order is taken.
// Null when the view has neither.
QPushButton* TOperationView::PrimaryButton() const
{
    const QList<QObject*> controls = OwnedControls(this);
    for (const char* image : { "fiscalprinterwrite", "fiscalprinterread" })
        for (QObject* control : controls)
            if (auto* button = qobject_cast<QPushButton*>(control))
                if (ButtonImageName(button) == QLatin1String(image))
                    return button;
    return nullptr;
}

// The in-memory store while a TSnapshotScope is alive, otherwise the settings file. The static
// object has no data of its own, so sharing it among views is harmless.
TViewStateStore& TOperationView::StateStore()
{
    if (FStateStore)
        return *FStateStore;
    static TSettingsStateStore settings;
    return settings;
}

// Writes in three passes: named simple controls under their object names, print-text editors under
// a base key with suffixes, and, for a snapshot only, memos and date selectors. Unnamed simple
// controls are skipped. LoadState reads the same keys, so a change to one method needs the
// matching change in the other.
void TOperationView::SaveState()
{
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    const QList<QObject*> controls = OwnedControls(this);
    for (QObject* control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        switch (StateControlKind(control)) {
        case TStateControlKind::Edit:
            // A secret edit is left out of the settings file and of snapshots alike, because both
            // are written here.
            if (!IsSecret(control))
                store.WriteString(section, name, static_cast<QLineEdit*>(control)->text());
            break;
        case TStateControlKind::Combo:
            store.WriteInteger(section, name, static_cast<QComboBox*>(control)->currentIndex());
            break;
        case TStateControlKind::Check:
            store.WriteBool(section, name, static_cast<QCheckBox*>(control)->isChecked());
            break;
        case TStateControlKind::RadioGroup:
            store.WriteInteger(section, name, static_cast<TRadioGroup*>(control)->ItemIndex());
            break;
        default:
            break;
        }
    }
    for (const auto& [editor, base] : PrintTextEditors(controls)) {
        // The printer type is kept both as text and as an index. LoadState prefers the index and
        // turns to the text when the index is missing or negative.
        store.WriteString(section, base + QLatin1String("_Typ"), editor->PrinterType->currentText());
        store.WriteInteger(section, base + QLatin1String("_TypIdx"), editor->PrinterType->currentIndex());
        const QString text = editor->FormattedText();
        // Splitting empty text would give one empty line. Keeping zero lines lets LoadState clear
        // the editor.
        const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        QStringList readable;
        // The order matters: edge blanks are escaped last, because EncodeReadableLine would
        // otherwise encode the opening bracket of each "<#$20>" and the blank would not come back.
        for (const QString& line : lines)
            readable << EscapeEdgeBlanks(EncodeReadableLine(line));
        WriteLines(store, section, base, readable);
        // Lines left over from a longer text go.
        for (int i = int(lines.size());; ++i) {
            const QString stale = LineKey(base, i);
            if (!store.ValueExists(section, stale))
                break;
            store.DeleteKey(section, stale);
        }
    }
    // Memo contents and dates belong to snapshots alone and do not reach the settings file.
    if (!InSnapshot())
        return;
    int memoCount = 0;
    int dateCount = 0;
    for (QObject* control : controls) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            // Counted before the read-only test, so that a read-only memo, whose text is not
            // stored, still uses up its number. LoadState counts the same way; otherwise the two
            // would disagree on the keys of the memos after it.
            ++memoCount;
            if (memo->isReadOnly())
                continue;
            WriteLines(store, section, StateKey(control, QStringLiteral("TMemo"), memoCount), MemoLines(memo));
        } else if (auto* selector = qobject_cast<TDateTimeSelector*>(control)) {
            ++dateCount;
            const QString key = StateKey(control, QStringLiteral("TDateTimeSelector"), dateCount);
            const TDateTime value = selector->DateTime();
            // An empty selector is stored as an empty value and not left out. LoadState can thus
            // tell a date that was cleared, which it clears again, from one that was not stored,
            // which it leaves alone.
            store.WriteString(section, key,
                selector->IsEmpty() || value == DateTimeSelector::EmptyDateTime ? QString()
                                                                                : FormatSnapshotDateTime(value));
        }
    }
}

// Puts stored values into the controls, with the current value of each simple control as the
// default, so a missing key changes nothing. Setting a value emits the usual Qt change signals, so
// connected handlers can run while later controls still hold their old values. Work that needs the
// complete state belongs in AfterLoadState.
void TOperationView::LoadState()
{
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    const QList<QObject*> controls = OwnedControls(this);
    for (QObject* control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        switch (StateControlKind(control)) {
        case TStateControlKind::Edit:
            if (!IsSecret(control)) {
                auto* edit = static_cast<QLineEdit*>(control);
                edit->setText(store.ReadString(section, name, edit->text()));
            }
            break;
        case TStateControlKind::Combo: {
            auto* combo = static_cast<QComboBox*>(control);
            const int index = store.ReadInteger(section, name, combo->currentIndex());
            // The list may have fewer entries than when the index was stored: 7 is ignored for a
            // combo box with five entries, and the current choice stays. A stored -1, meaning no
            // choice, is ignored too.
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
            break;
        }
        case TStateControlKind::Check: {
            auto* check = static_cast<QCheckBox*>(control);
            check->setChecked(store.ReadBool(section, name, check->isChecked()));
            break;
        }
        case TStateControlKind::RadioGroup: {
            auto* group = static_cast<TRadioGroup*>(control);
            const int index = store.ReadInteger(section, name, group->ItemIndex());
            if (index >= 0 && index < group->Count())
                group->SetItemIndex(index);
            break;
        }
        default:
            break;
        }
    }
    for (const auto& [editor, base] : PrintTextEditors(controls)) {
        const int typeIndex = store.ReadInteger(section, base + QLatin1String("_TypIdx"), -1);
        if (typeIndex >= 0)
            editor->SelectPrinterType(typeIndex);
        else if (store.ValueExists(section, base + QLatin1String("_Typ")))
            editor->SetPrinterTypeText(store.ReadString(section, base + QLatin1String("_Typ"), QString()));
        // The default of -1 sets "not stored" apart from "stored as empty": -1 leaves the editor
        // alone, 0 clears it, and a positive count replaces its text.
        const int count = store.ReadInteger(section, base + QLatin1String("_Linie"), -1);
        if (count == 0) {
            editor->Clear();
        } else if (count > 0) {
            QStringList lines = ReadLines(store, section, base, count);
            // One decoding undoes both steps of SaveState, since edge blanks and encoded
            // characters use the same notation.
            for (QString& line : lines)
                line = DecodeReadableLine(line);
            editor->SetFormattedText(lines.join(QLatin1Char('\n')));
        }
    }
    if (InSnapshot()) {
        int memoCount = 0;
        int dateCount = 0;
        for (QObject* control : controls) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                ++memoCount;
                if (memo->isReadOnly())
                    continue;
                const QString key = StateKey(control, QStringLiteral("TMemo"), memoCount);
                const int count = store.ReadInteger(section, key + QLatin1String("_Linie"), -1);
                if (count >= 0)
                    SetMemoLines(memo, ReadLines(store, section, key, count));
            } else if (auto* selector = qobject_cast<TDateTimeSelector*>(control)) {
                ++dateCount;
                const QString key = StateKey(control, QStringLiteral("TDateTimeSelector"), dateCount);
                if (!store.ValueExists(section, key))
                    continue;
                const QString value = store.ReadString(section, key, QString());
                double dateTime = 0;
                // Blank text clears the selector. Text that cannot be parsed changes nothing, so
                // the selector keeps its present date.
                if (value.trimmed().isEmpty())
                    selector->Clear();
                else if (TryParseSnapshotDateTime(value, dateTime))
                    selector->SetDateTime(dateTime);
            }
        }
    }
    AfterLoadState();
}

// Works on the buttons OwnedControls lists, so buttons inside a print-text editor or another
// composite widget are not touched.
void TOperationView::SetActionsEnabled(bool enabled)
{
    for (QObject* control : OwnedControls(this))
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setEnabled(enabled);
}

void TOperationView::Activate()
{
}

// Runs the ordinary SaveState against a temporary store and replaces dest with its lines. Secret
// edits are missing from the result. The scope ends before the lines are taken, so the view is
// back on the settings store by then.
void TOperationView::CaptureSnapshot(QStringList& dest)
{
    TSnapshotStore store;
    {
        const TSnapshotScope scope(FStateStore, store);
        SaveState();
    }
    dest = store.Lines();
}

void TOperationView::ApplySnapshot(const QStringList& src)
{
    TSnapshotStore store;
    LoadIniLines(store, src);
    // Declared after the store, so it is destroyed first and the view never points at a destroyed
    // store.
    const TSnapshotScope scope(FStateStore, store);
    LoadState();
}

// Remembers the present contents as what RestoreDefaults returns to, so it has to run while the
// controls still hold their initial values. A second call replaces the first set.
void TOperationView::CaptureDefaults()
{
    if (!FDefaults)
        FDefaults = std::make_unique<QStringList>();
    else
        FDefaults->clear();
    CaptureSnapshot(*FDefaults);
}

// Does nothing before CaptureDefaults has run. Secret edits keep their text, as a snapshot does
// not contain them.
void TOperationView::RestoreDefaults()
{
    if (FDefaults) {
        // Applied from a copy, because handlers run while the values are loaded, and one that
        // called CaptureDefaults would clear the list being read.
        const QStringList defaults = *FDefaults;
        ApplySnapshot(defaults);
    }
}

// Keeps an edit's text out of both saving and loading. It has to be called before the first
// SaveState, which would otherwise write the text. Null and repeated calls have no effect.
void TOperationView::MarkSecret(QLineEdit* control)
{
    if (!control)
        return;
    if (!IsSecret(control))
        FSecretControls.append(control);
}

// The entries are guarded pointers that turn null when an edit is destroyed. Without the null
// test, a null argument would match such an entry.
bool TOperationView::IsSecret(const QObject* control) const
{
    for (const QPointer<QLineEdit>& secret : FSecretControls)
        if (secret && secret.data() == control)
            return true;
    return false;
}

bool TOperationView::ActionRunning() const
{
    return IsRunningWithin(this);
}

// ---------------------------------------------------------------------------
// Grid state

void TOperationView::SaveGridState(const TStringGrid* grid, const QString& prefix)
{
    if (!grid)
        return;
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) {
            // The key holds the column, then the row, in grid coordinates that include fixed rows
            // and columns: the prefix "G" with column 2 and row 5 gives "G2x5". LoadGridState
            // builds the same key.
            const QString key = prefix + QString::number(col) + QLatin1Char('x') + QString::number(row);
            const QString text = grid->Cells(col, row);
            // Empty cells are not stored and an older entry is deleted. Otherwise a cell the user
            // had emptied would get its old text back at the next load.
            if (!text.isEmpty())
                store.WriteString(section, key, text);
            else if (store.ValueExists(section, key))
                store.DeleteKey(section, key);
        }
}

void TOperationView::LoadGridState(TStringGrid* grid, const QString& prefix)
{
    if (!grid)
        return;
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) {
            const QString key = prefix + QString::number(col) + QLatin1Char('x') + QString::number(row);
            // SaveGridState leaves out empty cells, so in a snapshot a missing key means an empty
            // cell, and the cell is cleared. With the settings file a missing key leaves the
            // cell's present text, for example a preset one.
            if (store.ValueExists(section, key))
                grid->SetCells(col, row, store.ReadString(section, key, QString()));
            else if (InSnapshot())
                grid->SetCells(col, row, QString());
        }
}

void TOperationView::ClearGrid(TStringGrid* grid)
{
    if (!grid)
        return;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCells(col, row, QString());
}

// Writes one section per data column and one key per row, both numbered from 0 after the fixed
// ones. With one fixed row and text in grid rows 1 and 4, the keys are Row_0 to Row_3 in each
// column.
void TOperationView::ExportGridToFile(const TStringGrid* grid, const QString& fileName)
{
    if (!grid)
        return;
    // The last row with text in any column. Starting one above the first data row makes the
    // writing loop run zero times for an empty grid. Empty cells up to this row are written as
    // well, because the import stops a column at its first missing key.
    int lastRow = grid->FixedRows() - 1;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            if (!grid->Cells(col, row).isEmpty())
                lastRow = row;
    TIniFile ini(fileName);
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        const QString section = QStringLiteral("Column_") + QString::number(col - grid->FixedCols());
        // An earlier export to the same file may have had more rows, and the import would read
        // those left behind.
        ini.EraseSection(section);
        for (int row = grid->FixedRows(); row <= lastRow; ++row)
            ini.WriteString(
                section, QStringLiteral("Row_") + QString::number(row - grid->FixedRows()), grid->Cells(col, row));
    }
    ini.UpdateFile();
}

// Clears the data rows first, so cells the file does not cover end up empty. The grid keeps its
// size, and rows or columns of the file beyond it are ignored.
void TOperationView::ImportGridFromFile(TStringGrid* grid, const QString& fileName)
{
    if (!grid)
        return;
    const TIniFile ini(fileName);
    ClearGrid(grid);
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        const QString section = QStringLiteral("Column_") + QString::number(col - grid->FixedCols());
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            const QString key = QStringLiteral("Row_") + QString::number(row - grid->FixedRows());
            if (!ini.ValueExists(section, key))
                break;
            grid->SetCells(col, row, ini.ReadString(section, key, QString()));
        }
    }
}

// ---------------------------------------------------------------------------
// Layout

void TOperationView::SpreadControls(const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin)
{
    SpreadControlsIn(width(), controls, labels, margin);
}

// Divides the width into equal columns with a margin before, between and after them, and moves
// each label above or beside its control to the same left edge. Only horizontal positions and
// control widths change. A null control leaves its column empty.
void TOperationView::SpreadControlsIn(
    int width, const QList<QWidget*>& controls, const QList<QWidget*>& labels, int margin)
{
    const int count = int(controls.size());
    // A view that has no real size yet, or columns under 10 pixels, keeps the old layout instead
    // of getting unusable or negative widths.
    if (count == 0 || width < 50)
        return;
    const int column = (width - margin * (count + 1)) / count;
    if (column < 10)
        return;
    for (int i = 0; i < count; ++i) {
        QWidget* control = controls[i];
        if (!control)
            continue;
        const int left = margin + i * (margin + column);
        // The last control takes what the integer division leaves over. With width 320, three
        // controls and margin 10, a column is 93 wide, the left edges are 10, 113 and 216, and the
        // last control is 94 wide, ending at 310.
        const int controlWidth = i == count - 1 ? width - margin - left : column;
        control->setGeometry(left, control->y(), controlWidth, control->height());
        if (i < labels.size() && labels[i])
            labels[i]->move(left, labels[i]->y());
    }
}

void TOperationView::PlaceRightOf(const QWidget* anchor, QWidget* control, int gap)
{
    if (anchor && control)
        control->move(anchor->x() + anchor->width() + gap, control->y());
}

// The picture height plus 4 pixels above and below. Without an image store a height of 40 is
// assumed, which gives 48.
int TOperationView::MinButtonHeight()
{
    int imageHeight = 40;
    if (TImageStore* store = ImageStore::Store())
        imageHeight = store->RecorderImages().Height();
    return imageHeight + 2 * 4;
}

// Raises buttons with an assigned picture to the height it needs. Repeating the call is harmless
// for their sizes, because FitButtonHeight skips buttons that are already tall enough.
void TOperationView::FitButtons()
{
    for (QObject* control : OwnedControls(this))
        if (auto* button = qobject_cast<QPushButton*>(control))
            if (!ButtonImageName(button).isEmpty() && button->parentWidget())
                FitButtonHeight(button);
    // A view that lays its controls out when resized does so again.
    QResizeEvent resize(size(), size());
    QCoreApplication::sendEvent(this, &resize);
}

// Grows a button that is too low and makes room among its siblings. A button marked AnchorBottom
// grows upwards, any other downwards. Siblings that do not share horizontal space with it are left
// alone, and so are the buttons of a view that has no parent yet.
void TOperationView::FitButtonHeight(QPushButton* button)
{
    const int minHeight = MinButtonHeight();
    if (!button || !parentWidget() || !button->parentWidget() || button->height() >= minHeight)
        return;
    constexpr int gap = 4;
    QWidget* parent = button->parentWidget();
    const int oldTop = button->y();
    const int oldHeight = button->height();
    const int growth = minHeight - oldHeight;
    auto overlapsHorizontally = [&](const QWidget* other) {
        return other->x() < button->x() + button->width() && other->x() + other->width() > button->x();
    };
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (button->property("AnchorBottom").toBool()) {
        const int newTop = oldTop - growth;
        button->setGeometry(button->x(), newTop, button->width(), minHeight);
        // Shortens a tall sibling that the raised button would now cover. With a needed height of
        // 48, a button at 200 of height 30 moves up to 182, and a memo at 20 of height 176 shrinks
        // to 158, ending 4 pixels above it. Low siblings are not resized.
        for (QWidget* other : siblings)
            if (other != button && other->height() > 50 && overlapsHorizontally(other) && other->y() < newTop
                && other->y() + other->height() > newTop - gap)
                other->resize(other->width(), newTop - gap - other->y());
        return;
    }
    button->resize(button->width(), minHeight);
    // A container inside the view must grow with the button or it would cut off the lower edge.
    // The view itself is excluded, as its size is not set here.
    if (parent != this && parent->contentsRect().height() < oldTop + minHeight)
        parent->resize(parent->width(), parent->height() + oldTop + minHeight - parent->contentsRect().height());
    for (QWidget* other : siblings) {
        if (other == button || !overlapsHorizontally(other))
            continue;
        // Moves only what starts right below the old lower edge. A button at 10 of height 30
        // growing to 48 shifts siblings whose top lies from 36 to 48 down by 18. A memo at 44 of
        // height 200 goes to 62 and shrinks to 182, so its lower edge stays at 244.
        if (other->y() >= oldTop + oldHeight - gap && other->y() <= oldTop + oldHeight + 2 * gap) {
            other->move(other->x(), other->y() + growth);
            if (other->height() > 50)
                other->resize(other->width(), other->height() - growth);
        }
    }
}

void TOperationView::AssignButtonImage(QAbstractButton* button, const QString& imageName)
{
    if (!button)
        return;
    button->setProperty(ImageNameProperty, imageName);
    ImageStore::AssignButtonIcon(button, imageName);
}

QString TOperationView::ButtonImageName(const QAbstractButton* button)
{
    return button ? button->property(ImageNameProperty).toString() : QString();
}

// Offers the wheel movement to the first visible print-text editor, also when the pointer is over
// another part of the view. If the editor does not use it, the event is ignored, so that Qt passes
// it to the parent.
void TOperationView::wheelEvent(QWheelEvent* event)
{
    for (QObject* control : OwnedControls(this))
        if (auto* editor = qobject_cast<TPrintTextEditorFrame*>(control))
            if (editor->isVisible()) {
                if (editor->WheelScroll(event->angleDelta().y(), event->globalPosition().toPoint())) {
                    event->accept();
                    return;
                }
                break;
            }
    event->ignore();
}

bool TOperationView::event(QEvent* event)
{
    // The base class handles the change first. Buttons are fitted on gaining a parent because
    // FitButtonHeight does nothing without one.
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        FitButtons();
    return handled;
}

// ---------------------------------------------------------------------------
// The view factory

namespace Operations::Views {

// Ids listed here never fall back to a generic view: as long as the class is not registered,
// CreateOperationView returns null for them. Several ids may name one class, as 31 and 32 do. The
// lookups in this section scan from the top and take the first match.
const std::array<TDedicatedView, DedicatedViewCount> DedicatedViews = { {
    { 1, "TSetClockView" },
    { 2, "TSetTaxRatesView" },
    { 3, "TAnimationView" },
    { 4, "TFiscalizationView" },
    { 5, "TProducerDataView" },
    { 6, "TShiftReport3View" },
    { 7, "TReceiptOpenView" },
    { 8, "TReceiptLineView" },
    { 9, "TReceiptCancelView" },
    { 10, "TTransactionEnd1View" },
    { 11, "TTransactionEnd3View" },
    { 12, "TCashContributionView" },
    { 13, "TCashDisbursementView" },
    { 14, "TCashStatusView" },
    { 15, "TErrorListView" },
    { 16, "TShiftReportView" },
    { 17, "TPeriodicalReportsView" },
    { 18, "TDailyReportView" },
    { 20, "TDatabaseCheckView" },
    { 22, "TErrorHandlingView" },
    { 24, "TGraphicView" },
    { 27, "TOpenDrawerView" },
    { 28, "TShiftReport2View" },
    { 29, "TDepositsView" },
    { 30, "TTransactionEnd2View" },
    { 31, "TEFTReceiptView" },
    { 32, "TEFTReceiptView" },
    { 33, "TCashierLoginView" },
    { 34, "TCashierLogoutView" },
    { 37, "TEndFiscalModeView" },
    { 41, "TReadVersionView" },
    { 44, "TStatusView" },
    { 46, "TPaymentFormsView" },
    { 47, "TSentSequenceView" },
    { 49, "TDrugEvaluationView" },
    { 52, "TPharmacyCashdeskReportView" },
    { 53, "TDrugOrderView" },
    { 54, "TDrugDescriptionView" },
    { 57, "TReadSequenceView" },
    { 58, "TDrugListEvaluationView" },
    { 59, "TPrescriptionDrugEvaluationView" },
    { 60, "TTimeMeasurementView" },
    { 61, "TSendTextFileView" },
    { 62, "TFiscalMemoryView" },
    { 65, "TAdditionalLinesView" },
    { 67, "TInspectionDateView" },
    { 69, "TDiscountInTransactionView" },
    { 70, "TDiscountInTaxGroupView" },
    { 71, "TSubtotalDiscountView" },
    { 72, "TNonFiscalPrintoutsView" },
    { 73, "TPrescriptionEvaluationView" },
    { 74, "TPrinterSettingsView" },
    { 75, "TTransmissionTunnelingView" },
    { 76, "TLastReceiptView" },
    { 77, "TSingleLineReceiptView" },
    { 78, "TModemLinesView" },
    { 79, "TTransmissionTunnelingTestView" },
    { 80, "TNotificationsView" },
    { 81, "TPC2ApplicationControlView" },
    { 82, "TApplicationStateControlView" },
    { 83, "TGraphicHeaderView" },
    { 85, "TNetworkSettingsView" },
    { 86, "TPrintoutTransmissionView" },
    { 88, "TContrastAndBacklightView" },
    { 89, "TConsoleView" },
    { 91, "TDLEENQTestView" },
    { 92, "TPrintoutAfterReceiptView" },
    { 93, "TCurrencyChangeView" },
    { 94, "TCurrencyPrintModeView" },
    { 95, "TInvoiceOpenView" },
    { 96, "TInvoiceOptionsView" },
    { 97, "TInvoiceVerificationView" },
    { 99, "TPrinterTestsView" },
    { 108, "TECopyView" },
    { 111, "TPreparePTUChangeView" },
    { 113, "TECopyPrintoutsView" },
    { 117, "TGraphicDisplayView" },
    { 118, "TAdvanceView" },
    { 119, "TEventsReportView" },
    { 120, "TServiceInspectionConfirmationView" },
    { 121, "TServiceInspectionReportView" },
    { 122, "TExtendedStatusView" },
    { 123, "TReadJPKView" },
    { 124, "TEventsView" },
    { 128, "TConcessionsView" },
    { 129, "TConcessionGroupsView" },
    { 130, "TTicketLineView" },
    { 131, "TAdditionalTicketInfoView" },
    { 132, "TTicketItemClosureView" },
    { 133, "TTicketReportsView" },
    { 138, "TDailyReportsConcessionsView" },
    { 139, "TPharmacyReceiptLineView" },
    { 140, "TServerAddressView" },
    { 141, "TSetCertificatesView" },
    { 142, "TReadPublicKeysView" },
    { 143, "TReadLogsView" },
    { 144, "TReadUpgradeLogsView" },
    { 145, "THeaderView" },
    { 146, "TDiscountFromTEVOView" },
    { 147, "TDiscountRuleView" },
    { 148, "TCheckEANView" },
    { 150, "TProtectedMemoryPrintoutsView" },
    { 151, "TDataInitializationView" },
    { 155, "TProtectedMemoryDocumentView" },
    { 156, "TUSBSettingsView" },
    { 157, "TCertificatesView" },
    { 158, "TMACView" },
    { 159, "TEReceiptSettingsView" },
    { 160, "TTransactionIdView" },
    { 161, "TTextHeaderView" },
    { 162, "TAutoPowerOffView" },
    { 163, "TTaxiReceiptOpenView" },
    { 164, "TTaxiReceiptLinesView" },
    { 165, "TTaxiReceiptCloseView" },
    { 166, "TTaxiReceiptCancelView" },
    { 171, "TPaymentFormsAuthView" },
    { 175, "TConfigChangesView" },
    { 176, "TTransmissionLogView" },
    { 179, "TForceTasksView" },
    { 181, "TVersionAndCRCView" },
    { 184, "TEReceiptStatusView" },
    { 192, "TEReceiptMFHUBView" },
    { 193, "TVisualizationParametersView" },
    { 194, "TEReceiptDatabaseView" },
    { 196, "TEDocumentView" },
    { 197, "TConcessionMethodView" },
    { 198, "TOrvaAPISettingsView" },
    { 199, "TECREFTSettingsView" },
    { 200, "TEFTPaymentView" },
    { 202, "TOrvaAPICertificateView" },
    { 204, "TNetworkInterfaceStateView" },
    { 205, "TLockModeView" },
    { 206, "TESCPOSPrinterSettingsView" },
    { 207, "TForceESCPOSPrintoutView" },
    { 208, "TGeneratedReportView" },
    { 210, "TDisplayQRCodeView" },
    { 212, "TServerConnectionErrorsView" },
    { 213, "TProxySettingsView" },
    { 214, "TNonFiscalEditorView" },
    { 215, "TEReceiptCertificateUploadView" },
    { 216, "TEReceiptCertificateListView" },
    { 217, "TEReceiptCertificateDeleteView" },
} };

namespace {

// Built on first use, so registrations made during static initialisation find it ready.
QHash<QString, TViewConstructor>& Constructors()
{
    static QHash<QString, TViewConstructor> constructors;
    return constructors;
}

// A generic view and the table that decides which operations it serves.
struct TGenericBinding
{
    // Both members use the same table lookup. Knows can therefore answer HasOperationView without
    // creating a widget.
    bool (*Knows)(int operationId);
    TOperationView* (*Create)(int operationId, const QString& title, QWidget* owner);
};

template <typename TSpec> bool Knows(bool (*lookup)(int, TSpec&), int operationId)
{
    TSpec spec;
    return lookup(operationId, spec);
}

// The binding of a view class configured from its row of a command table.
template <typename TSpec, typename TView, bool (*Lookup)(int, TSpec&)> constexpr TGenericBinding Bind()
{
    // The lookup is a template argument, so the lambdas capture nothing and convert to the plain
    // function pointers of TGenericBinding.
    return { [](int id) { return Knows(Lookup, id); },
        [](int id, const QString& title, QWidget* owner) -> TOperationView* {
            TSpec spec;
            if (!Lookup(id, spec))
                return nullptr;
            // Held by a unique_ptr until configured, so an exception from Configure does not leak
            // the view. The caller receives ownership.
            auto view = std::make_unique<TView>(owner);
            view->Configure(id, title, spec);
            return view.release();
        } };
}

namespace Commands = Protocol::Commands;

// The fixed order in which the tables are asked.
const std::array<TGenericBinding, 13> GenericBindings = { {
    { [](int id) { return Knows(&Commands::SimpleCommands::TryGetSimpleCommandSpec, id); },
        [](int id, const QString& title, QWidget* owner) -> TOperationView* {
            // Written out instead of using Bind, because this view's Configure takes the title,
            // the command and the raw setting, not the id, title and whole row. Being first in the
            // array, this table wins for an id that a later table also knows.
            TSimpleCommandSpec spec;
            if (!Commands::SimpleCommands::TryGetSimpleCommandSpec(id, spec))
                return nullptr;
            auto view = std::make_unique<TSimpleCommandView>(owner);
            view->Configure(title, spec.Command, spec.Raw);
            return view.release();
        } },
    Bind<TSingleEditSpec, TSingleEditView, &Commands::SingleValue::TryGetSingleEditSpec>(),
    Bind<TComboCommandSpec, TComboCommandView, &Commands::Choice::TryGetComboCommandSpec>(),
    Bind<TDualEditSpec, TDualEditView, &Commands::DualValue::TryGetDualEditSpec>(),
    Bind<TComboEditSpec, TComboEditView, &Commands::ComboEdit::TryGetComboEditSpec>(),
    Bind<TComboMemoSpec, TComboMemoView, &Commands::ComboMemo::TryGetComboMemoSpec>(),
    Bind<TSingleEditSpec, TMemoView, &Commands::Memo::TryGetMemoSpec>(),
    Bind<TEditCheckSpec, TEditCheckView, &Commands::EditCheck::TryGetEditCheckSpec>(),
    Bind<TDualChoiceSpec, TDualComboView, &Commands::DualChoice::TryGetDualChoiceSpec>(),
    Bind<TReadSpec, TReadView, &Commands::Reads::TryGetReadCommand>(),
    Bind<TReadInputSpec, TReadInputView, &Commands::Reads::TryGetReadInputCommand>(),
    Bind<TReadComboSpec, TReadComboView, &Commands::Reads::TryGetReadComboCommand>(),
    Bind<TPagedReadSpec, TPagedReadView, &Commands::PagedReads::TryGetPagedReadCommand>(),
} };

bool IsDedicatedClass(const QString& className)
{
    for (const TDedicatedView& entry : DedicatedViews)
        if (className == QLatin1String(entry.ClassName))
            return true;
    return false;
}

} // namespace

QString DedicatedViewClass(int operationId)
{
    for (const TDedicatedView& entry : DedicatedViews)
        if (entry.Id == operationId)
            return QString::fromLatin1(entry.ClassName);
    return QString();
}

// Refuses a name that DedicatedViews does not contain, since no operation could ever reach it, and
// an empty constructor, which would fail only when the view was opened. Registering a name again
// replaces its constructor.
void RegisterViewClass(const QString& className, TViewConstructor constructor)
{
    if (!IsDedicatedClass(className) || !constructor)
        throw EViewRegistration(
            Common::Format(Translate(QStringLiteral("Nieznana klasa widoku operacji: %s")), className));
    Constructors().insert(className, std::move(constructor));
}

void UnregisterViewClass(const QString& className)
{
    Constructors().remove(className);
}

bool IsViewClassRegistered(const QString& className)
{
    return Constructors().contains(className);
}

// Creates the view of an operation and hands it to the caller. Null means that the dedicated class
// is not registered, that its constructor returned null, or that no command table knows the id.
TOperationView* CreateOperationView(int operationId, QWidget* owner, TDeviceSession* session)
{
    std::unique_ptr<TOperationView> view;
    const QString className = DedicatedViewClass(operationId);
    if (!className.isEmpty()) {
        const auto constructor = Constructors().constFind(className);
        if (constructor == Constructors().constEnd())
            return nullptr;
        view.reset((*constructor)(owner));
        // The class name also selects the state section, so a view reporting another name would
        // read and write another view's values. The throw destroys the new view through the
        // unique_ptr.
        if (view && view->ClassName() != className)
            throw EViewRegistration(
                Common::Format(Translate(QStringLiteral("Widok operacji %d zgłasza klasę %s zamiast %s.")), operationId,
                    view->ClassName(), className));
    } else {
        const QString title = OperationTitle(operationId);
        for (const TGenericBinding& binding : GenericBindings)
            if (binding.Knows(operationId)) {
                view.reset(binding.Create(operationId, title, owner));
                break;
            }
    }
    if (!view)
        return nullptr;
    // The session and the operation id are set after construction, so a view's constructor cannot
    // rely on them. Translation comes last, when the controls already exist.
    view->SetSession(session);
    view->SetOperationId(operationId);
    Translation::UI::TranslateComponent(view.get());
    return view.release();
}

// Follows the same decision as CreateOperationView without building anything: a dedicated id
// depends on registration alone, and the generic tables are asked only for the other ids.
bool HasOperationView(int operationId)
{
    const QString className = DedicatedViewClass(operationId);
    if (!className.isEmpty())
        return IsViewClassRegistered(className);
    for (const TGenericBinding& binding : GenericBindings)
        if (binding.Knows(operationId))
            return true;
    return false;
}

// Gives the catalogue name, not translated here, and an empty string for an id the catalogue
// lacks.
QString OperationTitle(int operationId)
{
    for (const TOperationInfo& row : Registry::OperationCatalogue)
        if (row.Id == operationId)
            return QString::fromUtf8(row.Name);
    return QString();
}

} // namespace Operations::Views
