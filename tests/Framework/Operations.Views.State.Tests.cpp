/*
 * Saves and restores the contents of operation views by three routes: the settings file, a
 * snapshot held as text lines, and defaults captured in memory. A control's key is its name or,
 * for kinds such as memos and dates, its kind and number when it has no name. The routes differ in
 * what they hold: the sample view's memos and dates go to snapshots but not to the settings file.
 * The configuration is shared, so tests that check stored keys erase the section first. Button
 * choice, column layout, text encodings and grid files are tested alongside.
 */
#include "Operations.Views.h"

#include "Common.EdgeBlanks.h"
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "FormDateTime.h"
#include "Frame.PrintTextEditor.h"
#include "UI.RadioGroup.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

using namespace Operations::Views;
using namespace Operations::Views::State;

namespace {

// A view with one control of every kind the state knows, some without a
// name, some inside a group box, plus controls whose insides are not the
// view's.
class TSampleView : public TOperationView
{
public:
    // The order of creation matters: the numbers of unnamed controls and the expected order of the
    // snapshot lines follow it.
    TSampleView()
    {
        Name = Edit(QStringLiteral("Name"), QStringLiteral("Jan"));
        Password = Edit(QStringLiteral("Password"), QStringLiteral("tajne"));
        // Being secret keeps it out of the settings, snapshots and defaults even though it has a
        // name.
        MarkSecret(Password);
        // Without a name this edit gets no line in the settings file or in a snapshot, unlike an
        // unnamed memo.
        Unnamed = Edit(QString(), QStringLiteral("bez nazwy"));
        auto* group = new QGroupBox(this);
        Kind = new QComboBox(group);
        Kind->setObjectName(QStringLiteral("Kind"));
        Kind->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        Print = new QCheckBox(group);
        Print->setObjectName(QStringLiteral("Print"));
        Mode = new TRadioGroup(this);
        Mode->setObjectName(QStringLiteral("Mode"));
        Mode->SetItems({ QStringLiteral("x"), QStringLiteral("y") });
        Mode->SetItemIndex(0);
        FirstMemo = new QPlainTextEdit(this);
        ResultMemo = new QPlainTextEdit(this);
        // A read-only memo shows output, so its text is not stored in a snapshot.
        ResultMemo->setReadOnly(true);
        SecondMemo = new QPlainTextEdit(this);
        Date = new TDateTimeSelector(this);
        Date->SetDataType(DateTimeSelector::dtDateTime);
        Date->SetCanBeEmpty(true);
        auto* editable = new QComboBox(this); // its inner line edit is not the view's
        editable->setEditable(true);
        new QSpinBox(this);
        Read = new QPushButton(this);
        // PrimaryButton tells the buttons apart by these image names.
        AssignButtonImage(Read, QStringLiteral("fiscalprinterread"));
        Send = new QPushButton(this);
        AssignButtonImage(Send, QStringLiteral("fiscalprinterwrite"));
    }

    QString ClassName() const override { return QStringLiteral("TSampleView"); }

    // Counts the hook calls, since one load must fire it exactly once.
    int AfterLoadCalls = 0;
    void AfterLoadState() override { ++AfterLoadCalls; }

    QLineEdit* Name;
    QLineEdit* Password;
    QLineEdit* Unnamed;
    QComboBox* Kind;
    QCheckBox* Print;
    TRadioGroup* Mode;
    QPlainTextEdit* FirstMemo;
    QPlainTextEdit* ResultMemo;
    QPlainTextEdit* SecondMemo;
    TDateTimeSelector* Date;
    QPushButton* Read;
    QPushButton* Send;

private:
    QLineEdit* Edit(const QString& name, const QString& text)
    {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        return edit;
    }
};

class ViewState : public ::testing::Test
{
protected:
    void SetUp() override { Configuration::Config().Ini().EraseSection(QStringLiteral("Operacja.TSampleView")); }

    // The settings, the view's section emptied.
    static TIniFile& Emptied(const QString& section)
    {
        TIniFile& ini = Configuration::Config().Ini();
        ini.EraseSection(section);
        return ini;
    }
};

// 2024-05-17 13:45:30 as an OLE date.
double SampleDate()
{
    // The parser supplies the expected value, so a failed parse is reported here and not only as a
    // wrong date later.
    double value = 0;
    EXPECT_TRUE(TryParseSnapshotDateTime(QStringLiteral("2024-05-17 13:45:30"), value));
    return value;
}

} // namespace

// The list of keys is compared whole, so an extra key fails too: the unnamed edit, the secret, the
// memos and the date must leave no trace.
TEST_F(ViewState, TheSettingsFileKeepsNamedInputsButNoSecretMemoOrDate)
{
    {
        TSampleView view;
        view.Name->setText(QStringLiteral("Żaneta"));
        view.Kind->setCurrentIndex(2);
        view.Print->setChecked(true);
        view.Mode->SetItemIndex(1);
        view.FirstMemo->setPlainText(QStringLiteral("linia"));
        view.SaveState();
    }
    // Through the file itself.
    Configuration::Config().Flush();
    // After the flush, dropping the object forces the next Config() call to read the file.
    Configuration::FreeConfig();
    const TIniFile& ini = Configuration::Config().Ini();
    const QString section = QStringLiteral("Operacja.TSampleView");
    EXPECT_EQ(ini.ReadSection(section),
        (QStringList {
            QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Print"), QStringLiteral("Mode") }));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Kind"), QString()), "2");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Print"), QString()), "1");

    TSampleView restored;
    restored.LoadState();
    EXPECT_EQ(restored.Name->text(), QStringLiteral("Żaneta"));
    EXPECT_EQ(restored.Password->text(), QStringLiteral("tajne")); // never loaded
    EXPECT_EQ(restored.Kind->currentIndex(), 2);
    EXPECT_TRUE(restored.Print->isChecked());
    EXPECT_EQ(restored.Mode->ItemIndex(), 1);
    EXPECT_TRUE(restored.FirstMemo->toPlainText().isEmpty());
    EXPECT_EQ(restored.AfterLoadCalls, 1);
}

// A key left over for a secret is neither overwritten on save nor read on load: "stare" stays in
// the settings while the edit keeps "nowe".
TEST_F(ViewState, ASecretEditNeverReachesTheSettingsFileEvenWhenAKeyExists)
{
    Configuration::Config().Ini().WriteString(
        QStringLiteral("Operacja.TSampleView"), QStringLiteral("Password"), QStringLiteral("stare"));
    TSampleView view;
    view.Password->setText(QStringLiteral("nowe"));
    view.SaveState();
    EXPECT_EQ(Configuration::Config().Ini().ReadString(
                  QStringLiteral("Operacja.TSampleView"), QStringLiteral("Password"), QString()),
        "stare");
    view.LoadState();
    EXPECT_EQ(view.Password->text(), "nowe");
}

TEST_F(ViewState, ASnapshotHoldsMemosAndDatesByKeyAndNoSecret)
{
    TSampleView view;
    view.Name->setText(QStringLiteral(" z blankami "));
    view.FirstMemo->setPlainText(QStringLiteral("  pierwsza \n\ndruga\n"));
    view.ResultMemo->setPlainText(QStringLiteral("wynik"));
    view.SecondMemo->setPlainText(QString());
    view.Date->SetDateTime(SampleDate());
    QStringList lines;
    view.CaptureSnapshot(lines);
    // The first memo counts three lines, as the break after "druga" adds no line of its own here.
    // The read-only memo is skipped, while the empty one is stored as a zero count, so that
    // applying the snapshot can empty it.
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("[Operacja.TSampleView]"), QStringLiteral("Name= z blankami "),
            QStringLiteral("Kind=0"), QStringLiteral("Print=0"), QStringLiteral("Mode=0"),
            QStringLiteral("TMemo#1_Linie=3"), QStringLiteral("TMemo#1_0=  pierwsza "), QStringLiteral("TMemo#1_1="),
            QStringLiteral("TMemo#1_2=druga"), QStringLiteral("TMemo#3_Linie=0"),
            QStringLiteral("TDateTimeSelector#1=2024-05-17 13:45:30") }));

    TSampleView copy;
    copy.Password->setText(QStringLiteral("inne"));
    copy.ApplySnapshot(lines);
    EXPECT_EQ(copy.Name->text(), QStringLiteral(" z blankami "));
    EXPECT_EQ(copy.FirstMemo->toPlainText(), QStringLiteral("  pierwsza \n\ndruga"));
    EXPECT_EQ(copy.Password->text(), QStringLiteral("inne"));
    EXPECT_DOUBLE_EQ(copy.Date->DateTime(), SampleDate());
    // A snapshot leaves the settings file alone.
    EXPECT_FALSE(Configuration::Config().Ini().SectionExists(QStringLiteral("Operacja.TSampleView")));
}

TEST_F(ViewState, ApplyingASnapshotSkipsWhatItCannotUse)
{
    TSampleView view;
    view.Kind->setCurrentIndex(1);
    view.Mode->SetItemIndex(1);
    view.Date->SetDateTime(SampleDate());
    view.FirstMemo->setPlainText(QStringLiteral("zostaje"));
    // The unusable lines each fail in their own way: a comment, an empty key, an index beyond the
    // two radio items, a text that is no date. None may disturb a control. The last line is
    // usable: the key is trimmed, the split is at the first equals sign, and the value keeps its
    // trailing blank.
    view.ApplySnapshot({ QStringLiteral("Kind=0"), // before the first section: ignored
        QStringLiteral("[Operacja.TSampleView]"), QStringLiteral("; komentarz"), QStringLiteral("=bez klucza"),
        QStringLiteral("Mode=7"), QStringLiteral("TDateTimeSelector#1=jutro"), QStringLiteral("Name  =a=b ") });
    EXPECT_EQ(view.Kind->currentIndex(), 1);
    EXPECT_EQ(view.Mode->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(view.Date->DateTime(), SampleDate());
    // The snapshot has no count for the memo, so its text stays.
    EXPECT_EQ(view.FirstMemo->toPlainText(), QStringLiteral("zostaje"));
    EXPECT_EQ(view.Name->text(), QStringLiteral("a=b "));

    // An empty value is not an invalid one: it clears the date, which this selector allows.
    view.ApplySnapshot({ QStringLiteral("[Operacja.TSampleView]"), QStringLiteral("TDateTimeSelector#1="),
        QStringLiteral("TMemo#1_Linie=2"), QStringLiteral("TMemo#1_0=jedna") });
    EXPECT_TRUE(view.Date->IsEmpty());
    EXPECT_EQ(view.FirstMemo->toPlainText(), QStringLiteral("jedna\n")); // the missing line is empty
}

TEST(ViewStateStore, ForgottenLinesLeaveTheOtherKeys)
{
    TSnapshotStore store;
    // The count of 2 covers Data_0 and Data_1 only, so Data_2 is not part of the list and must
    // outlive it.
    LoadIniLines(store,
        { QStringLiteral("[S]"), QStringLiteral("Data_Linie=2"), QStringLiteral("Data_0=a"), QStringLiteral("Data_1=b"),
            QStringLiteral("Data_2=stray"), QStringLiteral("Other_Linie=1"), QStringLiteral("Other_0=c") });
    ForgetLines(store, QStringLiteral("S"), QStringLiteral("Data"));
    EXPECT_EQ(store.Lines(),
        QStringList({ QStringLiteral("[S]"), QStringLiteral("Data_2=stray"), QStringLiteral("Other_Linie=1"),
            QStringLiteral("Other_0=c") }));
    // Nothing to forget: nothing changes.
    ForgetLines(store, QStringLiteral("S"), QStringLiteral("None"));
    EXPECT_EQ(store.Lines().size(), 4);
    // Emptied: applied, the list empties its control.
    EmptyLines(store, QStringLiteral("S"), QStringLiteral("Other"));
    // The count key stays with 0 instead of going away, because a list without a count would leave
    // its control unchanged.
    EXPECT_EQ(store.Lines(),
        QStringList({ QStringLiteral("[S]"), QStringLiteral("Data_2=stray"), QStringLiteral("Other_Linie=0") }));
}

// Defaults hold what the controls contained when CaptureDefaults ran. The password is missing from
// them, so restoring keeps what was typed since.
TEST_F(ViewState, DefaultsRestoreTheDesignValuesButLeaveASecretAlone)
{
    TSampleView view;
    EXPECT_FALSE(view.HasDefaults());
    view.RestoreDefaults(); // nothing to restore yet
    view.CaptureDefaults();
    EXPECT_TRUE(view.HasDefaults());
    view.Name->setText(QStringLiteral("zmienione"));
    view.Kind->setCurrentIndex(2);
    view.Password->setText(QStringLiteral("wpisane"));
    view.RestoreDefaults();
    EXPECT_EQ(view.Name->text(), "Jan");
    EXPECT_EQ(view.Kind->currentIndex(), 0);
    EXPECT_EQ(view.Password->text(), "wpisane");
    for (const QString& line : *view.Defaults())
        EXPECT_FALSE(line.startsWith(QStringLiteral("Password"))) << line.toStdString();
}

// Numbers run separately for each kind, so the date created after three memos still gets number 1.
// A named control uses its name alone.
TEST_F(ViewState, KeysOfUnnamedControlsCountEachKindFromOne)
{
    TSampleView view;
    EXPECT_EQ(ComponentKey(&view, view.FirstMemo), "TMemo#1");
    EXPECT_EQ(ComponentKey(&view, view.ResultMemo), "TMemo#2"); // read-only still takes its number
    EXPECT_EQ(ComponentKey(&view, view.SecondMemo), "TMemo#3");
    EXPECT_EQ(ComponentKey(&view, view.Date), "TDateTimeSelector#1");
    EXPECT_EQ(ComponentKey(&view, view.Kind), "Kind");
    EXPECT_EQ(StateControlKind(view.Mode), TStateControlKind::RadioGroup);
    // The editable combo's inner edit and the spin box's edit are not the view's.
    int edits = 0;
    for (QObject* control : OwnedControls(&view))
        if (StateControlKind(control) == TStateControlKind::Edit)
            ++edits;
    EXPECT_EQ(edits, 3);
}

TEST_F(ViewState, ThePrimaryButtonPrefersTheSendButton)
{
    TSampleView view;
    EXPECT_EQ(view.PrimaryButton(), view.Send);
    // The choice follows the current image: once Send no longer shows the write image, the button
    // with the read image is taken.
    TOperationView::AssignButtonImage(view.Send, QStringLiteral("fiscalprintercopy"));
    EXPECT_EQ(view.PrimaryButton(), view.Read);
    view.SetActionsEnabled(false);
    EXPECT_FALSE(view.Read->isEnabled());
    EXPECT_FALSE(view.Send->isEnabled());
    // Filled beforehand to show that a positive answer clears the reason.
    QString reason = QStringLiteral("x");
    EXPECT_TRUE(view.Recordable(reason));
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_EQ(view.StateSection(), "Operacja.TSampleView");
}

TEST(ViewStateText, EdgeBlanksAreEscapedOnePerBlank)
{
    const struct
    {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        { "", "" },
        { "abc", "abc" },
        { " a b ", "<#$20>a b<#$20>" },
        { "  a", "<#$20><#$20>a" },
        { "   ", "<#$20><#$20><#$20>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::EdgeBlanks::Escape(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Escaped)) << c.Text;
}

TEST(ViewStateText, SnapshotDatesAreOleDatesInTheFixedFormat)
{
    double value = 0;
    ASSERT_TRUE(TryParseSnapshotDateTime(QStringLiteral("1899-12-31 12:00:00"), value));
    // Day 0 is 1899-12-30, so a day and a half later is noon on the 31st.
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(FormatSnapshotDateTime(1.5), "1899-12-31 12:00:00");
    EXPECT_FALSE(TryParseSnapshotDateTime(QStringLiteral("17.05.2024"), value));
}

TEST(ViewLayout, SpreadControlsInMovesNothingWhenTooNarrow)
{
    QWidget parent;
    QWidget a(&parent);
    QWidget b(&parent);
    QWidget label(&parent);
    a.setGeometry(1, 10, 5, 20);
    b.setGeometry(2, 10, 5, 20);
    // Three gaps of 4 leave 37, enough for two columns of 18, yet nothing moves, so the total
    // width has its own lower limit.
    TOperationView::SpreadControlsIn(49, { &a, &b }, { &label }, 4);
    EXPECT_EQ(a.x(), 1);
    TOperationView::SpreadControlsIn(30, { &a, &b }, { &label }, 4); // column below 10
    EXPECT_EQ(a.x(), 1);
    // 101 less three gaps of 4 leaves 89, or 44 for each of two columns. The first starts at 4,
    // the second at 4 + 44 + 4 = 52 and takes the odd pixel, ending 4 short of the width. Top and
    // height are kept, and the label moves to the left edge of its column.
    TOperationView::SpreadControlsIn(101, { &a, &b }, { &label }, 4);
    EXPECT_EQ(a.geometry(), QRect(4, 10, 44, 20));
    EXPECT_EQ(b.geometry(), QRect(52, 10, 45, 20)); // the last takes the rest
    EXPECT_EQ(label.x(), 4);
}

namespace {

// A view with one unnamed print-text editor.
class TEditorView : public TOperationView
{
public:
    // The frame is left without an object name, so its keys start with TPrintTextEditorFrame#1.
    TEditorView()
        : Editor(new TPrintTextEditorFrame(this))
    {
    }
    QString ClassName() const override { return QStringLiteral("TEditorView"); }
    TPrintTextEditorFrame* Editor;
};

} // namespace

TEST_F(ViewState, APrintTextEditorKeepsItsLinesAndDropsStaleOnes)
{
    const QString section = QStringLiteral("Operacja.TEditorView");
    TIniFile& ini = Emptied(section);
    TEditorView view;
    view.Editor->SelectPrinterType(2);
    view.Editor->SetFormattedText(QStringLiteral("a\nb\nc\nd\ne"));
    view.SaveState();
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_Linie"), QString()), "5");
    // The text mixes edge blanks, a real escape character and a typed "<ESC>"; the last two must
    // not turn into each other on the way back.
    view.Editor->SetFormattedText(QStringLiteral(" żółw \n\x1B+Gruby\n<ESC> wpisane"));
    view.SaveState();
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_Linie"), QString()), "3");
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_3")));
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_4")));
    // Edge blanks and ó are written as character codes, while ż and ł stay readable.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_0"), QString()),
        QStringLiteral("<#$20>ż<#$F3>łw<#$20>"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_1"), QString()), "<ESC>+Gruby");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("TPrintTextEditorFrame#1_Ed_TypIdx"), QString()), "2");

    TEditorView restored;
    restored.LoadState();
    EXPECT_EQ(restored.Editor->FormattedText(), view.Editor->FormattedText());
    EXPECT_EQ(restored.Editor->PrinterType->currentIndex(), 2);

    QStringList snapshot;
    view.CaptureSnapshot(snapshot);
    TEditorView copy;
    copy.ApplySnapshot(snapshot);
    EXPECT_EQ(copy.Editor->FormattedText(), view.Editor->FormattedText());
    // A zero count that is present empties the editor.
    copy.ApplySnapshot(
        { QStringLiteral("[Operacja.TEditorView]"), QStringLiteral("TPrintTextEditorFrame#1_Ed_Linie=0") });
    EXPECT_TRUE(copy.Editor->FormattedText().isEmpty());
    ini.EraseSection(section);
}

// A recording, snapshot or settings file with a huge line count opens at
// once: the count is capped.
TEST(ViewStateText, HugeLineCountsAreCapped)
{
    TSampleView memos;
    memos.ApplySnapshot({ QStringLiteral("[Operacja.TSampleView]"), QStringLiteral("TMemo#1_Linie=2147483647"),
        QStringLiteral("TMemo#1_0=pierwsza"), QStringLiteral("TMemo#1_9999=ostatnia"),
        QStringLiteral("TMemo#1_10000=za daleko") });
    // Index 9999 is the last one kept, so the cap is 10000 lines and the key one further is
    // ignored. Lines between the two stored ones come out empty.
    const QStringList lines = MemoLines(memos.FirstMemo);
    ASSERT_EQ(lines.size(), MaxStoredLines);
    EXPECT_EQ(lines.first(), QStringLiteral("pierwsza"));
    EXPECT_EQ(lines.last(), QStringLiteral("ostatnia"));
    TEditorView editor;
    editor.ApplySnapshot(
        { QStringLiteral("[Operacja.TEditorView]"), QStringLiteral("TPrintTextEditorFrame#1_Ed_Linie=2147483647"),
            QStringLiteral("TPrintTextEditorFrame#1_Ed_0=a") });
    EXPECT_TRUE(editor.Editor->FormattedText().startsWith(QStringLiteral("a\n")));
}

// Lines are written in the readable sequence notation other readers of the
// settings, snapshots and recordings expect; the older form still reads.
TEST(ViewStateText, ReadableLinesRoundTripEveryCharacter)
{
    const QString line = QStringLiteral("\x1B|Zażółć <CR> <#$41> \t koniec");
    const QString readable = EncodeReadableLine(line);
    // The escape character and the tab get names; the bar, ó and "<" get codes. Encoding "<" is
    // what keeps typed text such as <CR> from being read back as a control character.
    EXPECT_EQ(readable, QStringLiteral("<ESC><#$7C>Za\u017C<#$F3>\u0142\u0107 <#$3C>CR> <#$3C>#$41> <WCK> koniec"));
    EXPECT_EQ(DecodeReadableLine(readable), line);
    // Decoding accepts more than encoding writes: a raw bar and ó are taken as they are, and an
    // unclosed "<xyz" stays as typed.
    EXPECT_EQ(DecodeReadableLine(QStringLiteral("<#$20>a<CR><xyz|ó")), QStringLiteral(" a\r<xyz|ó"));
}

namespace {

// A view with a grid of one fixed row and one fixed column.
class TGridView : public TOperationView
{
public:
    TGridView()
        : Grid(new TStringGrid(this))
    {
        Grid->SetColCount(3);
        Grid->SetRowCount(4);
        Grid->SetFixedCols(1);
        Grid->SetFixedRows(1);
        // The header sits in the fixed row, so it must be neither saved nor cleared.
        Grid->SetCells(1, 0, QStringLiteral("Nazwa"));
    }
    QString ClassName() const override { return QStringLiteral("TGridView"); }
    void SaveState() override
    {
        TOperationView::SaveState();
        // The prefix must be the same here and in LoadState, since it begins the key of each cell.
        SaveGridState(Grid, QStringLiteral("Cell"));
    }
    void LoadState() override
    {
        TOperationView::LoadState();
        LoadGridState(Grid, QStringLiteral("Cell"));
    }
    TStringGrid* Grid;
};

} // namespace

TEST_F(ViewState, GridCellsAreKeptByAbsoluteColumnAndRow)
{
    const QString section = QStringLiteral("Operacja.TGridView");
    TIniFile& ini = Emptied(section);
    TGridView view;
    view.Grid->SetCells(0, 1, QStringLiteral("1"));
    view.Grid->SetCells(2, 3, QStringLiteral("ostatnia"));
    view.Grid->SetCells(1, 2, QStringLiteral("środek"));
    view.SaveState();
    // Keys give the column, then the row, with the fixed ones counted, so column 2 in row 3 is
    // Cell2x3. Only filled cells get a key, and the fixed column is included.
    EXPECT_EQ(ini.ReadSection(section),
        (QStringList { QStringLiteral("Cell0x1"), QStringLiteral("Cell1x2"), QStringLiteral("Cell2x3") }));
    // Emptying a cell must remove its key, or the next load would bring the old text back.
    view.Grid->SetCells(1, 2, QString());
    view.SaveState();
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("Cell1x2")));

    TGridView restored;
    // Loading from the settings fills only cells that have a key, so this text survives it, but
    // not the snapshot applied afterwards.
    restored.Grid->SetCells(1, 1, QStringLiteral("zostaje"));
    restored.LoadState();
    EXPECT_EQ(restored.Grid->Cells(2, 3), QStringLiteral("ostatnia"));
    EXPECT_EQ(restored.Grid->Cells(1, 1), QStringLiteral("zostaje"));
    // Applying a snapshot clears what it does not hold.
    QStringList snapshot;
    view.CaptureSnapshot(snapshot);
    restored.ApplySnapshot(snapshot);
    EXPECT_TRUE(restored.Grid->Cells(1, 1).isEmpty());
    EXPECT_EQ(restored.Grid->Cells(1, 0), QStringLiteral("Nazwa")); // fixed rows are not state
    ini.EraseSection(section);
}

TEST(GridFiles, ExportAndImportTheNonFixedColumns)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("siatka.ini"));
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetCells(1, 1, QStringLiteral("a"));
    grid.SetCells(2, 3, QStringLiteral("ż"));
    // Column and row numbers in the file start after the fixed ones: cell (2, 3) becomes Row_2 of
    // Column_1. Rows stop at the last filled row of the whole grid, so Column_0 also lists Row_2,
    // which is empty there, and grid row 4 is left out.
    TOperationView::ExportGridToFile(&grid, fileName);
    const TIniFile file(fileName);
    EXPECT_EQ(file.ReadSections(), (QStringList { QStringLiteral("Column_0"), QStringLiteral("Column_1") }));
    EXPECT_EQ(file.ReadSection(QStringLiteral("Column_0")),
        (QStringList { QStringLiteral("Row_0"), QStringLiteral("Row_1"), QStringLiteral("Row_2") }));
    EXPECT_EQ(file.ReadString(QStringLiteral("Column_1"), QStringLiteral("Row_2"), QString()), QStringLiteral("ż"));

    TStringGrid copy;
    copy.SetColCount(3);
    copy.SetRowCount(3); // shorter: the last row read is the grid's last
    copy.SetFixedCols(1);
    copy.SetFixedRows(1);
    // Only two data rows fit, so Row_2 with its "ż" has no place. This cell takes the empty Row_1
    // of Column_1, which must replace the old text.
    copy.SetCells(2, 2, QStringLiteral("stare"));
    TOperationView::ImportGridFromFile(&copy, fileName);
    EXPECT_EQ(copy.Cells(1, 1), QStringLiteral("a"));
    EXPECT_TRUE(copy.Cells(2, 2).isEmpty());

    TStringGrid empty;
    empty.SetColCount(2);
    empty.SetRowCount(3);
    empty.SetFixedRows(1);
    // Exporting over the earlier file must also remove the rows it held, so an empty grid leaves
    // no row keys.
    TOperationView::ExportGridToFile(&empty, fileName);
    const TIniFile emptied(fileName);
    EXPECT_TRUE(emptied.ReadSection(QStringLiteral("Column_0")).isEmpty());
    EXPECT_TRUE(emptied.ReadSection(QStringLiteral("Column_1")).isEmpty());
}
