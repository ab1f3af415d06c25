/*
 * Saves the state of a view's controls to a key-value store, the settings file or a snapshot in
 * memory, and loads it back. SaveControls and LoadControls share one walk, ForEachStateControl: it
 * lists the view's controls, finds each one's row in StateKinds and calls that row's save or load
 * with a key. The key is the object name or, without one, the class name and a number that follows
 * from the order of the controls, so saving and loading must meet the same controls in the same
 * order. Texts of several lines take a count key and numbered line keys.
 */
#include "Operations.Views.State.h"

#include "Common.Conversions.h"
#include "Common.EdgeBlanks.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "FormDateTime.h"
#include "Frame.PrintTextEditor.h"
#include "Protocol.SequenceCodec.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTime>
#include <QToolBox>
#include <QWidget>

#include <algorithm>
#include <array>

// ---------------------------------------------------------------------------
// State stores

namespace {

// Reads a signed decimal number, or a hexadecimal one after "0x". Hexadecimal digits go through an
// unsigned value, so "0xFFFFFFFF" gives -1 instead of failing. A failure leaves 0 in value, so the
// result must be checked before value is used.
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

// Section and key names of a snapshot match without regard to case: "Memo1" and "MEMO1" are one
// key.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A missing key and a text that is no integer both give the default, so a caller that passes -1
// can tell neither from a stored -1.
int TViewStateStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    return ValueExists(section, key) && ParseIniInteger(ReadString(section, key, QString()), value) ? value
                                                                                                    : defaultValue;
}

bool TViewStateStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default passes through as 1 or 0. Any stored number but 0 is true, while a word such as
    // "true" is no integer and gives the default.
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

// The pointer leads into FSections and holds only until a section is added.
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
    // Find is const and returns a pointer to const; this method is not, so the section may be
    // changed through the cast.
    auto* s = const_cast<TSection*>(Find(section));
    if (!s) {
        FSections.append(TSection { section, {} });
        // Taken after the append, as that may move the sections in memory.
        s = &FSections.last();
    }
    for (auto& [name, stored] : s->Values)
        if (SameName(name, key)) {
            // A known key keeps its place and its first spelling, so writing it again does not
            // change the order that Lines gives.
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

void TSnapshotStore::DeleteKey(const QString& section, const QString& key)
{
    // Only the entry goes; a section that has lost its last one stays, and Lines still writes its
    // heading.
    if (auto* s = const_cast<TSection*>(Find(section)))
        s->Values.removeIf([&](const QPair<QString, QString>& entry) { return SameName(entry.first, key); });
}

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
// Saving and loading by kind

namespace Operations::Views::State {

namespace {

// Holds references, so it must not outlive the store and the section name. SaveControls and
// LoadControls build it as a temporary that lasts for the whole walk.
struct TStateContext
{
    TViewStateStore& Store;
    const QString& Section;
    bool InSnapshot;
};

QString LineKey(const QString& base, int index)
{
    return base + QLatin1Char('_') + QString::number(index);
}

// Lines kept as base_Linie (their count) and base_0, base_1, ...
void WriteLines(TViewStateStore& store, const QString& section, const QString& base, const QStringList& lines)
{
    // Line keys past the new count are not removed here. ReadLines goes by the count, so they are
    // not read; SavePrintTextEditor and EmptyLines delete theirs themselves.
    store.WriteInteger(section, base + QLatin1String("_Linie"), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        store.WriteString(section, LineKey(base, i), lines[i]);
}

// A count from a file is capped: a damaged or hostile one must not make the
// program read two billion lines.
QStringList ReadLines(const TViewStateStore& store, const QString& section, const QString& base, int count)
{
    QStringList lines;
    count = std::min(count, MaxStoredLines);
    // A negative count gives an empty list.
    for (int i = 0; i < count; ++i)
        lines << store.ReadString(section, LineKey(base, i), QString());
    return lines;
}

// The static_cast here and in the functions below holds only because the walk calls a row's
// functions just for controls that passed the same row's Is test.
void SaveEdit(const TStateContext& c, QObject* control, const QString& key)
{
    c.Store.WriteString(c.Section, key, static_cast<QLineEdit*>(control)->text());
}

void LoadEdit(const TStateContext& c, QObject* control, const QString& key)
{
    auto* edit = static_cast<QLineEdit*>(control);
    // The present text is the default, so a missing key changes nothing.
    edit->setText(c.Store.ReadString(c.Section, key, edit->text()));
}

void SaveCombo(const TStateContext& c, QObject* control, const QString& key)
{
    c.Store.WriteInteger(c.Section, key, static_cast<QComboBox*>(control)->currentIndex());
}

void LoadCombo(const TStateContext& c, QObject* control, const QString& key)
{
    auto* combo = static_cast<QComboBox*>(control);
    const int index = c.Store.ReadInteger(c.Section, key, combo->currentIndex());
    // The list may have become shorter since the save: index 7 in a list of 5 leaves the present
    // choice, and so does a stored -1.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

void SaveCheck(const TStateContext& c, QObject* control, const QString& key)
{
    c.Store.WriteBool(c.Section, key, static_cast<QCheckBox*>(control)->isChecked());
}

void LoadCheck(const TStateContext& c, QObject* control, const QString& key)
{
    auto* check = static_cast<QCheckBox*>(control);
    check->setChecked(c.Store.ReadBool(c.Section, key, check->isChecked()));
}

void SaveRadioGroup(const TStateContext& c, QObject* control, const QString& key)
{
    c.Store.WriteInteger(c.Section, key, static_cast<TRadioGroup*>(control)->ItemIndex());
}

void LoadRadioGroup(const TStateContext& c, QObject* control, const QString& key)
{
    auto* group = static_cast<TRadioGroup*>(control);
    const int index = c.Store.ReadInteger(c.Section, key, group->ItemIndex());
    // Same rule as for a combo box: an index outside the group leaves the present choice.
    if (index >= 0 && index < group->Count())
        group->SetItemIndex(index);
}

void SaveMemo(const TStateContext& c, QObject* control, const QString& key)
{
    auto* memo = static_cast<QPlainTextEdit*>(control);
    // LoadMemo skips read-only memos as well, so text the program shows in one is neither stored
    // nor overwritten.
    if (!memo->isReadOnly())
        WriteLines(c.Store, c.Section, key, MemoLines(memo));
}

void LoadMemo(const TStateContext& c, QObject* control, const QString& key)
{
    auto* memo = static_cast<QPlainTextEdit*>(control);
    if (memo->isReadOnly())
        return;
    // Without a usable count the memo keeps its text; a stored 0 empties it.
    const int count = c.Store.ReadInteger(c.Section, key + QLatin1String("_Linie"), -1);
    if (count >= 0)
        SetMemoLines(memo, ReadLines(c.Store, c.Section, key, count));
}

void SaveDateSelector(const TStateContext& c, QObject* control, const QString& key)
{
    auto* selector = static_cast<TDateTimeSelector*>(control);
    const TDateTime value = selector->DateTime();
    // An empty or invalid date is written as an empty string and not skipped, so that a load
    // clears the selector instead of leaving another date in it.
    c.Store.WriteString(c.Section, key,
        selector->IsEmpty() || value == DateTimeSelector::EmptyDateTime ? QString() : FormatSnapshotDateTime(value));
}

// Three cases differ: a missing key keeps the selector as it is, a blank value clears it, and a
// text that is no date changes nothing.
void LoadDateSelector(const TStateContext& c, QObject* control, const QString& key)
{
    auto* selector = static_cast<TDateTimeSelector*>(control);
    if (!c.Store.ValueExists(c.Section, key))
        return;
    const QString value = c.Store.ReadString(c.Section, key, QString());
    double dateTime = 0;
    if (value.trimmed().isEmpty())
        selector->Clear();
    else if (TryParseSnapshotDateTime(value, dateTime))
        selector->SetDateTime(dateTime);
}

void SavePrintTextEditor(const TStateContext& c, QObject* control, const QString& key)
{
    auto* editor = static_cast<TPrintTextEditorFrame*>(control);
    const QString base = key + QLatin1String("_Ed");
    // The printer type is kept as text and as index. The load goes by the index and takes the text
    // only when the index is missing or negative.
    c.Store.WriteString(c.Section, base + QLatin1String("_Typ"), editor->PrinterType->currentText());
    c.Store.WriteInteger(c.Section, base + QLatin1String("_TypIdx"), editor->PrinterType->currentIndex());
    const QString text = editor->FormattedText();
    // Without the check an empty text would be stored as one empty line, and the load would not
    // reach its Clear branch.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    QStringList readable;
    // Escape must run last: the "<" of an escape it adds would otherwise become "<#$3C>" and read
    // back as typed text.
    for (const QString& line : lines)
        readable << Common::EdgeBlanks::Escape(EncodeReadableLine(line));
    WriteLines(c.Store, c.Section, base, readable);
    // Lines left over from a longer text go.
    for (int i = int(lines.size());; ++i) {
        // Line keys run without gaps, so the first missing one ends the loop: 5 lines cut to 2
        // lose _2, _3 and _4.
        const QString stale = LineKey(base, i);
        if (!c.Store.ValueExists(c.Section, stale))
            break;
        c.Store.DeleteKey(c.Section, stale);
    }
}

void LoadPrintTextEditor(const TStateContext& c, QObject* control, const QString& key)
{
    auto* editor = static_cast<TPrintTextEditorFrame*>(control);
    const QString base = key + QLatin1String("_Ed");
    const int typeIndex = c.Store.ReadInteger(c.Section, base + QLatin1String("_TypIdx"), -1);
    if (typeIndex >= 0)
        editor->SelectPrinterType(typeIndex);
    else if (c.Store.ValueExists(c.Section, base + QLatin1String("_Typ")))
        editor->SetPrinterTypeText(c.Store.ReadString(c.Section, base + QLatin1String("_Typ"), QString()));
    const int count = c.Store.ReadInteger(c.Section, base + QLatin1String("_Linie"), -1);
    // A count of -1 enters neither branch, so an editor that was never stored keeps its text.
    if (count == 0) {
        editor->Clear();
    } else if (count > 0) {
        QStringList lines = ReadLines(c.Store, c.Section, base, count);
        for (QString& line : lines)
            line = DecodeReadableLine(line);
        editor->SetFormattedText(lines.join(QLatin1Char('\n')));
    }
}

// How one kind of control keeps its state. The kinds are tried in table
// order, so a class is matched before its base classes. State is written
// pass by pass (named fields, then print-text editors, then memos and date
// selectors), the order in which stored snapshots list it.
struct TStateKindRow
{
    TStateControlKind Kind;
    // Gives the first part of an unnamed control's key, as in "TMemo#1".
    QString (*ClassName)();
    bool (*Is)(const QObject* control);
    int Pass; // -1: the kind keeps no state
    bool NamedOnly; // an unnamed control keeps nothing; else it is keyed by class and number
    // When set, a walk outside a snapshot neither saves nor loads the control.
    bool SnapshotOnly;
    // Save and Load may be null only in a row with Pass -1, as the walk calls them without a
    // check.
    void (*Save)(const TStateContext& context, QObject* control, const QString& key);
    void (*Load)(const TStateContext& context, QObject* control, const QString& key);
};

// qobject_cast accepts derived classes too, so a class derived from QComboBox is kept as a combo
// box unless an earlier row takes it.
template <typename T> bool Is(const QObject* control)
{
    return qobject_cast<const T*>(control) != nullptr;
}

// The walk visits passes 0 to 2 only, which is why the button row can do without functions.
// Buttons are listed all the same, so that they have a kind and a class name.
const std::array<TStateKindRow, 8> StateKinds = { {
    { TStateControlKind::Edit, [] { return QStringLiteral("TEdit"); }, &Is<QLineEdit>, 0, true, false, &SaveEdit,
        &LoadEdit },
    { TStateControlKind::Combo, [] { return QStringLiteral("TComboBox"); }, &Is<QComboBox>, 0, true, false, &SaveCombo,
        &LoadCombo },
    { TStateControlKind::Check, [] { return QStringLiteral("TCheckBox"); }, &Is<QCheckBox>, 0, true, false, &SaveCheck,
        &LoadCheck },
    { TStateControlKind::RadioGroup, &TRadioGroup::ClassName, &Is<TRadioGroup>, 0, true, false, &SaveRadioGroup,
        &LoadRadioGroup },
    { TStateControlKind::Memo, [] { return QStringLiteral("TMemo"); }, &Is<QPlainTextEdit>, 2, false, true, &SaveMemo,
        &LoadMemo },
    { TStateControlKind::DateSelector, [] { return QStringLiteral("TDateTimeSelector"); }, &Is<TDateTimeSelector>, 2,
        false, true, &SaveDateSelector, &LoadDateSelector },
    { TStateControlKind::PrintTextEditor, &TPrintTextEditorFrame::ClassName, &Is<TPrintTextEditorFrame>, 1, false,
        false, &SavePrintTextEditor, &LoadPrintTextEditor },
    { TStateControlKind::Button, [] { return QStringLiteral("TButton"); }, &Is<QPushButton>, -1, true, false, nullptr,
        nullptr },
} };

// The first matching row wins; null means that the control is of no listed kind.
const TStateKindRow* KindRow(const QObject* control)
{
    for (const TStateKindRow& row : StateKinds)
        if (row.Is(control))
            return &row;
    return nullptr;
}

using TKindAction = void (*)(const TStateContext&, QObject*, const QString&);

// Hands every control that keeps state to the row's save or load, pass by
// pass, with its key.
void ForEachStateControl(const QWidget* view, const TStateContext& context,
    const std::function<bool(const QObject*)>& isSecret, TKindAction TStateKindRow::*action)
{
    // One list of plain pointers serves all passes, so a load must not delete controls of the view
    // while the walk runs.
    const QList<QObject*> controls = OwnedControls(view);
    for (int pass = 0; pass <= 2; ++pass) {
        QHash<TStateControlKind, int> ordinals;
        for (QObject* control : controls) {
            const TStateKindRow* row = KindRow(control);
            if (!row || row->Pass != pass)
                continue;
            // Counted before the checks below, so named, skipped and secret controls use up a
            // number too: an unnamed memo after a named one is "TMemo#2". ComponentKey counts the
            // same way, and the two must stay in step.
            const int ordinal = ++ordinals[row->Kind];
            const QString name = control->objectName();
            if ((row->NamedOnly && name.isEmpty()) || (row->SnapshotOnly && !context.InSnapshot))
                continue;
            // An empty isSecret makes no control secret. A control it accepts is neither written
            // on a save nor filled on a load.
            if (isSecret && isSecret(control))
                continue;
            const QString key = name.isEmpty() ? row->ClassName() + QLatin1Char('#') + QString::number(ordinal) : name;
            (row->*action)(context, control, key);
        }
    }
}

} // namespace

TViewStateStore& SettingsStore()
{
    // Made at the first call and shared by all callers; it has no data of its own, so it stays
    // usable when the configuration is opened again.
    static TSettingsStateStore settings;
    return settings;
}

void SaveControls(const QWidget* view, TViewStateStore& store, const QString& section, bool inSnapshot,
    const std::function<bool(const QObject*)>& isSecret)
{
    // The pointer to member picks the function of the row; everything else, from the keys to the
    // filters, is the same for saving and loading.
    ForEachStateControl(view, { store, section, inSnapshot }, isSecret, &TStateKindRow::Save);
}

void LoadControls(const QWidget* view, TViewStateStore& store, const QString& section, bool inSnapshot,
    const std::function<bool(const QObject*)>& isSecret)
{
    ForEachStateControl(view, { store, section, inSnapshot }, isSecret, &TStateKindRow::Load);
}

void ForgetLines(TViewStateStore& store, const QString& section, const QString& key)
{
    const QString countKey = key + QLatin1String("_Linie");
    // The stored count says how many line keys to delete, up to MaxStoredLines; without a count no
    // line key is touched.
    const int count = std::min(store.ReadInteger(section, countKey, 0), MaxStoredLines);
    for (int i = 0; i < count; ++i)
        store.DeleteKey(section, LineKey(key, i));
    // The count goes last, as the loop's bound is read from it.
    store.DeleteKey(section, countKey);
}

void EmptyLines(TViewStateStore& store, const QString& section, const QString& key)
{
    // WriteLines with an empty list only sets the count to 0, so the old line keys must go first.
    // The 0 that stays makes a later LoadMemo empty the memo, where a missing count would keep its
    // text.
    ForgetLines(store, section, key);
    WriteLines(store, section, key, {});
}

} // namespace Operations::Views::State

// ---------------------------------------------------------------------------
// Controls and keys

namespace Operations::Views::State {

namespace {

// Plain containers whose children belong to the view; any other widget (a
// kit frame, a spin box, a scroll view) owns its own children.
bool IsPlainContainer(const QObject* object)
{
    // The exact class is compared, so a class derived from QFrame is not plain and its children
    // stay its own. The pages of a QTabWidget lie in an inner QStackedWidget, so both classes are
    // needed to reach them.
    const QMetaObject* meta = object->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
        || meta == &QGroupBox::staticMetaObject || meta == &QTabWidget::staticMetaObject
        || meta == &QStackedWidget::staticMetaObject || meta == &QSplitter::staticMetaObject
        || meta == &QScrollArea::staticMetaObject || meta == &QToolBox::staticMetaObject;
}

// Goes depth first in the order of children(), which fixes the numbers in the keys of unnamed
// controls. An unnamed control added in front of others of its kind shifts their keys, and so does
// raise() or lower(), which reorder that list.
void CollectControls(const QObject* parent, QList<QObject*>& controls)
{
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        // A control of a known kind is taken whole and not searched, so the line edit inside an
        // editable combo box is not listed as a field of its own.
        if (StateControlKind(child) != TStateControlKind::Other) {
            controls.append(child);
            continue;
        }
        if (IsPlainContainer(child))
            CollectControls(child, controls);
    }
}

} // namespace

TStateControlKind StateControlKind(const QObject* control)
{
    const TStateKindRow* row = KindRow(control);
    return row ? row->Kind : TStateControlKind::Other;
}

QString ControlClassName(const QObject* control)
{
    const TStateKindRow* row = KindRow(control);
    return row ? row->ClassName() : QString();
}

QList<QObject*> OwnedControls(const QWidget* view)
{
    QList<QObject*> controls;
    if (view)
        CollectControls(view, controls);
    return controls;
}

// Must give the key that ForEachStateControl uses for the same control. The control has to be
// among the view's own controls; otherwise the loop runs to the end and the number identifies
// nothing.
QString ComponentKey(const QWidget* view, const QObject* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    const TStateControlKind kind = StateControlKind(control);
    int ordinal = 0;
    for (const QObject* other : OwnedControls(view)) {
        // Counted before the comparison, so the control includes itself and numbers start at 1.
        if (StateControlKind(other) == kind)
            ++ordinal;
        if (other == control)
            break;
    }
    return ControlClassName(control) + QLatin1Char('#') + QString::number(ordinal);
}

QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line break ends the last line and opens no new one: "a", break, "b", break splits
    // into three pieces, and the empty third is dropped.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Each line, the last one too, ends in CR LF; an empty memo gives an empty string.
QString MemoText(const QPlainTextEdit* memo)
{
    QString text;
    for (const QString& line : MemoLines(memo))
        text += line + QLatin1String("\r\n");
    return text;
}

// Encodes one character at a time, so no sequence is ever recognised across several typed
// characters.
QString EncodeReadableLine(const QString& line)
{
    QString readable;
    for (const QChar c : line) {
        if (c == QLatin1Char('<'))
            // A typed "<ESC>" must read back as the five characters it is.
            readable += QLatin1String("<#$3C>");
        else
            readable += Protocol::SequenceCodec::EncodeSequenceText(QString(c));
    }
    return readable;
}

QString DecodeReadableLine(const QString& readable)
{
    // What EncodeReadableLine wrote, and nothing else, is decoded: a typed
    // "<" came as "<#$3C>", so an escape is never read again once decoded.
    Common::Conversions::TReadableDecoding rules;
    rules.SequenceNamesOnly = true;
    rules.BadEscape = Common::Conversions::TReadableDecoding::TBadEscape::Keep;
    rules.MaxValue = 0xFF;
    // The stored "<#$3C>ESC>" becomes "<ESC>" in one step; a second look at the result would turn
    // these five typed characters into a control character.
    rules.Rescan = false;
    return Common::Conversions::DecodeReadable(readable, rules);
}

// Adds to what the store already holds. For a key that occurs twice in a section the last value
// wins, as WriteString replaces it.
void LoadIniLines(TSnapshotStore& store, const QStringList& lines)
{
    QString section;
    bool inSection = false;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The size check keeps the line from counting one bracket twice; "[]" opens a section with
        // an empty name.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            section = line.mid(1, line.size() - 2);
            inSection = true;
            continue;
        }
        // Entries before the first heading belong to no section and are dropped.
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Covers a line without "=" (-1) and one that starts with it (0).
        if (equals < 1)
            continue;
        QString key = line.left(equals);
        while (!key.isEmpty() && key.back().isSpace())
            key.chop(1);
        if (key.isEmpty())
            continue;
        // Only the first "=" divides, and the value is kept untrimmed: "a =b=c" gives the key "a"
        // and the value "b=c".
        store.WriteString(section, key, line.mid(equals + 1));
    }
}

// TryParseSnapshotDateTime must be able to read this form, or LoadDateSelector leaves the selector
// unchanged without a message.
QString FormatSnapshotDateTime(double dateTime)
{
    return TConverter::DateTimeToStr(dateTime, false, false);
}

// Tries a two-digit hour, then an hour without a leading zero such as 7:05:09, then a date alone,
// which counts as midnight. When all three fail, dateTime is left untouched.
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

} // namespace Operations::Views::State
