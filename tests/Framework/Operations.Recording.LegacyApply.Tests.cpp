/*
 * Checks how the controls stored in an older recording file are replayed onto an operation view
 * and become the state lines of a recorded operation. The fill tests go through Import, which
 * hands its entries to ApplyLegacyControls with a factory that makes a TImportView, and returns
 * the operation whose State holds the snapshot. What the snapshot does not show is read by an
 * Inspect callback that the view's destructor runs. The name mapping is tested on its own first,
 * and the last test takes a sample file from disk through the program's own views.
 */
#include "Operations.Recording.LegacyApply.h"

#include "App.ExceptionGuard.h"
#include "AppTestSupport.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "FormDateTime.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Recording.h"
#include "Operations.Views.h"
#include "PrinterEmulator.h"
#include "UI.RadioGroup.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QThread>

using namespace Operations::Recording::LegacyApply;

namespace {

using AppTest::U;

// A view with a control of every kind the import fills.
class TImportView : public TOperationView
{
public:
    TImportView()
    {
        Amount = new QLineEdit(this);
        Amount->setObjectName(QStringLiteral("Amount"));
        // This text differs from what the tests feed in, so a control that was left alone can be
        // told from one that was filled or emptied.
        Amount->setText(QStringLiteral("design"));
        Currency = new QComboBox(this);
        Currency->setObjectName(QStringLiteral("Currency"));
        // Filling an empty combo box selects its first item, so the index is 0 before the import.
        // The change handler is connected after this and so does not count that first selection.
        Currency->addItems({ QStringLiteral("PLN"), QStringLiteral("EUR"), QStringLiteral("USD") });
        UseCash = new QCheckBox(this);
        UseCash->setObjectName(QStringLiteral("UseCash"));
        Mode = new TRadioGroup(this);
        Mode->setObjectName(QStringLiteral("Mode"));
        Mode->SetItems({ QStringLiteral("a"), QStringLiteral("b") });
        Mode->SetItemIndex(0);
        FooterLines = new QPlainTextEdit(this);
        FooterLines->setObjectName(QStringLiteral("FooterLines"));
        First = new TDateTimeSelector(this);
        First->setObjectName(QStringLiteral("First"));
        // Both selectors hold a date and a time, so a test can see one part change while the other
        // stays.
        First->SetDataType(DateTimeSelector::dtDateTime);
        Second = new TDateTimeSelector(this);
        Second->setObjectName(QStringLiteral("Second"));
        Second->SetDataType(DateTimeSelector::dtDateTime);
        Editor = new TPrintTextEditorFrame(this);
        Options = new QListWidget(this);
        Options->setObjectName(QStringLiteral("Options"));
        // Mapped names address these items by number, as in @ListChecked:Options:3, so four items
        // cover 0 to 3.
        for (int i = 0; i < 4; ++i) {
            auto* item = new QListWidgetItem(QString::number(i), Options);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        Printouts = new QListWidget(this);
        Printouts->setObjectName(QStringLiteral("Printouts"));
        Printouts->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        // Stores the current row at the moment of the click, so the right row is recorded only if
        // the index is set before the signal is sent.
        connect(Printouts, &QListWidget::itemClicked, this, [this] { ClickedRows << Printouts->currentRow(); });
        Deposits = new TStringGrid(this);
        Deposits->SetColCount(2);
        Deposits->SetRowCount(3);
        Deposits->setObjectName(QStringLiteral("Deposits"));
        Deposits->SetFixedRows(1);
        // SetCells takes the column first, then the row: (0, 0) and (1, 0) fill the fixed heading
        // row, and (1, 2) is the second column of the last row.
        Deposits->SetCells(0, 0, QStringLiteral("Kwota"));
        Deposits->SetCells(1, 0, QStringLiteral("Waluta"));
        Deposits->SetCells(1, 2, QStringLiteral("old"));
        // A handler that talks to the printer whenever the choice changes.
        connect(Currency, &QComboBox::currentIndexChanged, this, App::ExceptionGuard::Slot([this] {
            // The count and the session are stored before the command goes out, so they are kept
            // even if ExecuteChecked throws.
            ++HandlerRuns;
            HandlerSession = Session();
            Session()->ExecuteChecked("#x");
        }));
    }

    // Runs while every control still lives: the import frees the view
    // right after it took the snapshot.
    ~TImportView() override
    {
        // This body runs before the base class deletes the child widgets, so the callback can
        // still read them. The test for an empty Inspect is needed because calling an empty
        // std::function throws.
        if (Inspect)
            Inspect(*this);
    }

    QString ClassName() const override { return QStringLiteral("TImportView"); }

    // The widgets are children of the view, which deletes them; these pointers only give the tests
    // access and end with the view.
    QLineEdit* Amount;
    QComboBox* Currency;
    QCheckBox* UseCash;
    TRadioGroup* Mode;
    QPlainTextEdit* FooterLines;
    TDateTimeSelector* First;
    TDateTimeSelector* Second;
    TPrintTextEditorFrame* Editor;
    QListWidget* Options;
    QListWidget* Printouts;
    QList<int> ClickedRows;
    TStringGrid* Deposits;
    int HandlerRuns = 0;
    // Only the address is compared by the tests; they do not call through it after the view is
    // gone.
    TDeviceSession* HandlerSession = nullptr;
    std::function<void(TImportView&)> Inspect;
};

TLegacyControl Entry(const char* name, const char* props, const char* extra = "")
{
    // Where props and extra both give a value, the one in extra wins, as the Currency entry of the
    // first fill test shows.
    return { U(name), U(props), U(extra) };
}

// Imports the entries into a fresh sample view; inspect sees the view just
// before it is freed.
TRecordedOperation Import(int id, const TLegacyControls& controls, const TDeviceSession* session = nullptr,
    const std::function<void(TImportView&)>& inspect = nullptr)
{
    TRecordedOperation op;
    op.Id = id;
    // Counts the factory calls, so an import that makes no view, or a second one, fails even if
    // the snapshot looks right.
    int made = 0;
    ApplyLegacyControls(op, controls, session, [&](int viewId, QWidget* owner, TDeviceSession* viewSession) {
        ++made;
        auto* view = new TImportView;
        view->setParent(owner);
        // The session is the one the import passes in, not the one the test gave to Import. That
        // is how a test can find out which session a handler gets to see.
        view->SetSession(viewSession);
        view->SetOperationId(viewId);
        // The callback fires inside ApplyLegacyControls, when the view is freed, so locals that a
        // test captured by reference are still alive.
        view->Inspect = inspect;
        return view;
    });
    EXPECT_EQ(made, 1);
    return op;
}

// Returns the text after the equals sign of the first matching line. The sign is part of the
// match, so a key does not also find a longer key that starts with it. The marker for no match
// keeps a missing key apart from one with an empty value.
QString SnapshotValue(const QStringList& snapshot, const QString& key)
{
    for (const QString& line : snapshot)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

} // namespace

// Table entries come before the rules, which strip an operation's prefix and a control suffix. For
// operation 49, RpDtaPatientED loses RpDta and ED and gives Patient, while ME is not taken as a
// suffix and NameME stays. A name that neither the table nor a rule fits comes back unchanged.
TEST(LegacyNames, MapsByTableAndRules)
{
    // Pins the number of renames, so an entry lost or added by accident shows up even if no case
    // below names it.
    EXPECT_EQ(RenameCount, 195);
    const struct
    {
        int id;
        const char* oldName;
        const char* expected;
    } cases[] = {
        { 1, "SetCKTimeED", "@DateSelector1" },
        { 1, "setckdateed", "@DateSelector1" }, // the table ignores case
        { 2, "SetPTUTaxRateGED", "G" },
        { 42, "CutAfterFeed", "CheckOption" },
        { 72, "MarginFlag", "@ListChecked:Options:0" },
        { 72, "WithoutNonfiscalStripesFlag", "@ListChecked:Options:3" },
        { 72, "NonFiscalReportSystemNumberED", "SystemNumber" },
        { 72, "nonfiscalreportXed", "X" },
        { 72, "NonFiscalReportSystemNumberCB", "NonFiscalReportSystemNumberCB" },
        { 49, "RpDtaPatientED", "Patient" },
        { 49, "RpDtaKindCO", "Kind" },
        { 49, "RpDtaNameME", "NameME" },
        { 58, "WycenaReceptySumaED", "Suma" },
        { 58, "WycenaLekSG", "Lek" },
        { 58, "InnyED", "InnyED" },
        { 58, "WycenaReceptyProtokolCMB", "Protocol" }, // the table comes first
        { 28, "CshRep1CashCB", "Cash" },
        { 28, "CshRep1CMB", "CMB" }, // not longer than the suffix
        { 30, "TrXEndCashCMB", "Cash" },
        { 73, "TS73KodCO", "Kod" },
        { 59, "WycenaLRIlosc", "Ilosc" },
        { 12, "CshRep1CashCB", "CshRep1CashCB" }, // rules belong to their operation
        { 130, "Name", "ArticleName" },
        { 131, "Name", "Name" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLegacyName(c.id, U(c.oldName)), U(c.expected)) << c.id << " " << c.oldName;
}

// The values differ from those the view starts with, so a control that was skipped fails its
// check. In the Amount text, #44 is the character with code 44, a comma, and joins the two quoted
// pieces to 12,50. The entry called Missing matches no control and must not stop the others.
TEST(LegacyApply, FillsEveryKindOfControlAndKeepsTheSnapshot)
{
    // Operation 52 maps AptRepBegED and AptRepEndED onto the two selectors;
    // the other names are the view's own.
    const TLegacyControls controls = {
        Entry("Amount", "object Amount: TEdit\r\n  Text = '12'#44'50'\r\nend\r\n"),
        Entry("Currency", "object Currency: TComboBox\r\n  ItemIndex = 0\r\nend\r\n", "ItemIndex = 2\r\n"),
        Entry("UseCash", "object UseCash: TCheckBox\r\n  Checked = True\r\nend\r\n"),
        Entry("Mode", "object Mode: TRadioGroup\r\n  ItemIndex = 1\r\nend\r\n"),
        Entry("FooterLines", "  Lines.Strings = (\r\n    'one'\r\n    'two')\r\n"),
        Entry("AptRepBegED", "  Text = '31-12-24 23:59'\r\n"),
        Entry("AptRepEndED", "  Date = 45000.5\r\n  Text = '01.01.95'\r\n"),
        Entry("Missing", "  Text = 'nowhere'\r\n"),
    };
    // The view is gone when Import returns, so the state lines are all that is left to check here.
    const QStringList s = Import(52, controls).State;
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(SnapshotValue(s, U("Amount")), U("12,50"));
    EXPECT_EQ(SnapshotValue(s, U("Currency")), U("2"));
    EXPECT_EQ(SnapshotValue(s, U("UseCash")), U("1"));
    EXPECT_EQ(SnapshotValue(s, U("Mode")), U("1"));
    EXPECT_EQ(SnapshotValue(s, U("FooterLines_Linie")), U("2"));
    // Lines are numbered from 0, so _1 is the second of the two.
    EXPECT_EQ(SnapshotValue(s, U("FooterLines_1")), U("two"));
    EXPECT_EQ(SnapshotValue(s, U("First")), U("2024-12-31 23:59:00"));
    // A Date number wins over Text. It counts days from 30 December 1899, with the fraction as the
    // time of day: 45000 is 15 March 2023 and .5 is noon.
    EXPECT_EQ(SnapshotValue(s, U("Second")), U("2023-03-15 12:00:00"));
}

// Text is read day first, with a dash, slash or dot between the parts, and date and time are taken
// separately. Two-digit years can land in either century: 95 gives 1995 and 07 gives 2007.
TEST(LegacyApply, DatesAndTimesFromText)
{
    const struct
    {
        const char* what;
        TLegacyControls controls;
        const char* expected;
    } cases[] = {
        { "date then time from two entries",
            { Entry("AptRepEndED", "  Text = '1/2/95'\r\n"), Entry("AptRepEndED", "  Text = '7:05:09'\r\n") },
            "1995-02-01 07:05:09" },
        { "a bad date is skipped, the time stays",
            { Entry("AptRepEndED", "  Text = '3-4-2030 8:00'\r\n"), Entry("AptRepEndED", "  Text = '99-99-99'\r\n") },
            "2030-04-03 08:00:00" },
        { "neither is valid: the design value stays", { Entry("AptRepEndED", "  Text = '31-02-24 25:00'\r\n") },
            "2016-01-01 00:00:00" },
        { "a date of 1 or less is not taken", { Entry("AptRepEndED", "  Date = 1\r\n  Text = '5.6.07'\r\n") },
            "2007-06-05 00:00:00" },
    };
    // Both entries of a case map to Second and are applied in order on the same view: 1/2/95 sets
    // 1 February 1995, then 7:05:09 sets the time and keeps that date.
    for (const auto& c : cases)
        EXPECT_EQ(SnapshotValue(Import(52, c.controls).State, U("Second")), U(c.expected)) << c.what;
}

TEST(LegacyApply, ListItemsGridCellsAndTheEditor)
{
    QString editorText;
    // A combo box index is -1 or higher, so -2 shows that the callback did not run.
    int printerType = -2;
    QStringList cells;
    QList<Qt::CheckState> checks;
    QString amount;
    int currency = -2;
    const TLegacyControls controls = {
        Entry("RTF", "  Lines.Strings = (\r\n    'Linia 1'\r\n    'Linia 2')\r\n"),
        Entry("PrinterType", "  ItemIndex = 3\r\n"),
        Entry("Deposits", "", "ColCount = 1\r\nRowCount = 2\r\nCells[0, 1] = a\r\nCells [0, 0] = head\r\n"),
        Entry("Currency", "  ItemIndex = 3\r\n"), // at the item count: ignored
        Entry("Amount", "  Caption = 'x'\r\n"), // no text: emptied
    };
    Import(96, controls, nullptr, [&](TImportView& view) {
        editorText = view.Editor->FormattedText();
        printerType = view.Editor->PrinterType->currentIndex();
        // Goes row by row, so the list holds both columns of row 0, then of row 1, then of row 2.
        // A dash would mark a cell without an item, which is not the same as an emptied cell.
        for (int row = 0; row < view.Deposits->rowCount(); ++row)
            for (int column = 0; column < view.Deposits->columnCount(); ++column) {
                const QTableWidgetItem* item = view.Deposits->item(row, column);
                cells.append(item ? item->text() : QStringLiteral("-"));
            }
        amount = view.Amount->text();
        currency = view.Currency->currentIndex();
    });
    EXPECT_TRUE(editorText.contains(U("Linia 1")));
    EXPECT_TRUE(editorText.contains(U("Linia 2")));
    EXPECT_EQ(printerType, 3);
    // Row 0 is fixed and untouched; cells outside the old counts are emptied.
    EXPECT_EQ(cells, (QStringList { U("Kwota"), U("Waluta"), U("a"), U(""), U(""), U("") }));
    EXPECT_EQ(amount, U(""));
    EXPECT_EQ(currency, 0);

    Import(72,
        { Entry("MarginFlag", "  Checked = True\r\n"), Entry("WithoutNonfiscalStripesFlag", "  Checked = TRUE\r\n"),
            Entry("SaveToCopyOnlyFlag", "  Checked = False\r\n"), Entry("Deposits", "", "ColCount = 2\r\n"),
            Entry("Currency", "  ItemIndex = -1\r\n") },
        nullptr, [&](TImportView& view) {
            checks.clear();
            for (int i = 0; i < view.Options->count(); ++i)
                checks.append(view.Options->item(i)->checkState());
            // The variables of the first import are used again; here editorText holds a grid cell.
            editorText = view.Deposits->item(2, 1)->text();
            currency = view.Currency->currentIndex();
        });
    // MarginFlag maps to item 0 and WithoutNonfiscalStripesFlag to item 3, whose TRUE in capitals
    // counts as well.
    EXPECT_EQ(checks, (QList<Qt::CheckState> { Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Checked }));
    EXPECT_EQ(editorText, U("old")); // no RowCount: the grid stays as it was
    // An index of -1 is accepted and clears the selection, unlike the 3 in the first import, which
    // was past the last item.
    EXPECT_EQ(currency, -1);
}

// A list box gets its index and then its click handler, as the older
// program's click did; an index outside the list changes nothing.
TEST(LegacyApply, AListBoxRunsItsClickHandler)
{
    QList<int> clicked;
    Import(52, { Entry("Printouts", "  ItemIndex = 2\r\n"), Entry("Printouts", "  ItemIndex = 3\r\n") }, nullptr,
        [&](TImportView& view) { clicked = view.ClickedRows; });
    // Index 2 becomes the current row and is clicked once, while 3 is past the last of the three
    // rows and sends no signal. Setting the index without a click would leave this list empty.
    EXPECT_EQ(clicked, QList<int> { 2 });
}

TEST(LegacyApply, NothingReachesThePrinterWhileTheViewIsFilled)
{
    TPrinterEmulator printer;
    const quint16 port = printer.Listen();
    TDeviceSession session;
    session.Open(EmulatorConfig::Client(port, 300));
    ASSERT_TRUE(session.IsOpen());
    // Taken after the session is open, so whatever opening itself sends is not counted against the
    // import.
    const QByteArray before = printer.Received();

    int handlerRuns = 0;
    TDeviceSession* handlerSession = nullptr;
    const TRecordedOperation op
        = Import(52, { Entry("Currency", "  ItemIndex = 1\r\n") }, &session, [&](TImportView& view) {
              handlerRuns = view.HandlerRuns;
              handlerSession = view.HandlerSession;
          });
    // Gives bytes sent by mistake time to reach the emulator; comparing at once could pass before
    // they arrive.
    QThread::msleep(200);
    // If the handler had not run at all, the checks below would pass without proving anything.
    EXPECT_GE(handlerRuns, 1);
    // The handler must see a session other than the connected one, which keeps its command off the
    // line.
    EXPECT_NE(handlerSession, &session);
    EXPECT_EQ(printer.Received(), before);
    EXPECT_TRUE(session.LastSentSequence().isEmpty());
    EXPECT_EQ(SnapshotValue(op.State, U("Currency")), U("1"));
}

TEST(LegacyApply, DoesNothingWithoutIdControlsOrView)
{
    int made = 0;
    auto factory = [&](int, QWidget*, TDeviceSession*) -> TOperationView* {
        ++made;
        return nullptr;
    };
    TRecordedOperation op;
    // This earlier state must survive all three calls unchanged.
    op.State = { U("[X]") };
    ApplyLegacyControls(op, { Entry("A", "") }, nullptr, factory); // id 0
    op.Id = 5;
    ApplyLegacyControls(op, {}, nullptr, factory);
    // The id of 0 and the empty list are both caught before a view is asked for.
    EXPECT_EQ(made, 0);
    ApplyLegacyControls(op, { Entry("A", "") }, nullptr, factory);
    // This time the factory is asked once and returns null, so there is no view to take a snapshot
    // from.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(op.State, QStringList { U("[X]") });
}

// Joins the file reader to the import: ReadOprFile calls back with an operation and its controls,
// and ApplyLegacyControls, given no factory here, uses the program's own views.
TEST(LegacyApply, OlderFileThroughTheProgramsViews)
{
    TRecordedOperations list;
    Operations::Recording::LegacyImport::ReadOprFile(
        QStringLiteral(PELMAR_SOURCE_DIR "/tests/Recording/data/legacy.opr"), list,
        [](TRecordedOperation& op, const TLegacyControls& controls) { ApplyLegacyControls(op, controls, nullptr); });
    // A different count ends the test, since the checks below index both entries.
    ASSERT_EQ(list.Count(), 2);
    // "Wysuw papieru": the old line count and cut option land in the edit and
    // the check box of the current view.
    EXPECT_EQ(SnapshotValue(list[0]->State, U("ValueEdit")), U("5"));
    EXPECT_EQ(SnapshotValue(list[0]->State, U("CheckOption")), U("1"));
    // The snapshot opens with the section line of the view, ahead of the values.
    EXPECT_TRUE(list[0]->State.first().startsWith(U("[Operacja.")));
    // Page 999 has no operation: nothing to fill.
    EXPECT_TRUE(list[1]->State.isEmpty());
}
