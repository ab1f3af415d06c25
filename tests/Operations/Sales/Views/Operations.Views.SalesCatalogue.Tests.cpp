// Every sales operation of the catalogue, one row each: the factory makes its
// view under the class name, the view shows, its inputs come back through the
// settings file and a snapshot, an older recording fills it out of sight
// without a word to the printer, and every text it shows has its dictionary
// group.
#include "Configuration.h"
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyApply.h"
#include "Operations.Registry.h"
#include "Operations.Views.State.h"
#include "SalesViewsTestSupport.h"
#include "Translation.h"
#include "UI.RadioGroup.h"

#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

using namespace SalesTest;
using Operations::Views::State::TStateControlKind;

namespace {

// One catalogue row of the sales operations and the class of its view.
struct TSalesRow
{
    // Not unique in the table: 130 stands under two folders, and 31 and 32 share one class. A row
    // is told apart by id, class and folder together, which is why RowName uses all three.
    int Id;
    // The folder path as the catalogue holds it, levels parted by "|". It is compared whole with
    // the Group of a catalogue entry, so one differing letter makes the row fail.
    const char* Folder;
    // Also the tail of the settings section, "Operacja." plus this name, so rows of the same class
    // read and write the same section.
    const char* ClassName;
    // Controls that show the printer's own words and names that stay as they
    // are, none of them translated ("|" between them).
    const char* KeptControls = "";
    // Single texts exempt from the dictionary check, matched exactly wherever in the view they
    // appear. KeptControls instead leaves out a whole control and everything inside it.
    const char* KeptTexts = "";
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the row in
// failure messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const TSalesRow& row, std::ostream* os)
{
    *os << row.Id << " " << row.ClassName << " in " << row.Folder;
}

QStringList Listed(const char* texts)
{
    // Empty parts must be skipped. An empty field would otherwise give a list with one empty name,
    // which Inside would find on every widget without an object name, and the dictionary check
    // would pass over those texts.
    return QString::fromUtf8(texts).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The pharmacy views come last; a row whose class is not registered yet is
// skipped by name.
const TSalesRow SalesRows[] = {
    { 7, "Transakcje|Początek transakcji", "TReceiptOpenView" },
    { 95, "Transakcje|Początek transakcji", "TInvoiceOpenView" },
    { 8, "Transakcje|Pozycja paragonu", "TReceiptLineView", "", "2005 (Belso)" },
    { 139, "Transakcje|Pozycja paragonu", "TPharmacyReceiptLineView", "", "2005 A (Belso)" },
    { 130, "Transakcje|Pozycja paragonu", "TTicketLineView" },
    { 29, "Transakcje", "TDepositsView" },
    { 46, "Transakcje", "TPaymentFormsView" },
    { 171, "Transakcje", "TPaymentFormsAuthView" },
    { 118, "Transakcje", "TAdvanceView" },
    { 9, "Transakcje", "TReceiptCancelView" },
    { 10, "Transakcje|Akceptacja transakcji", "TTransactionEnd1View" },
    { 30, "Transakcje|Akceptacja transakcji", "TTransactionEnd2View" },
    { 11, "Transakcje|Akceptacja transakcji", "TTransactionEnd3View" },
    { 65, "Transakcje", "TAdditionalLinesView", "FooterType" },
    { 69, "Transakcje", "TDiscountInTransactionView" },
    { 70, "Transakcje", "TDiscountInTaxGroupView", "DescriptionType" },
    { 71, "Transakcje", "TSubtotalDiscountView", "DescriptionType" },
    { 96, "Transakcje", "TInvoiceOptionsView" },
    { 92, "Transakcje", "TPrintoutAfterReceiptView" },
    { 31, "Transakcje", "TEFTReceiptView" },
    { 32, "Transakcje", "TEFTReceiptView" },
    { 77, "Transakcje", "TSingleLineReceiptView" },
    { 97, "Kontrola", "TInvoiceVerificationView" },
    { 93, "Programowanie", "TCurrencyChangeView" },
    { 94, "Programowanie", "TCurrencyPrintModeView" },
    { 197, "Programowanie", "TConcessionMethodView" },
    { 205, "Programowanie", "TLockModeView" },
    { 146, "MOSK", "TDiscountFromTEVOView" },
    { 147, "MOSK", "TDiscountRuleView" },
    { 148, "MOSK", "TCheckEANView" },
    { 128, "Bileterka", "TConcessionsView" },
    { 129, "Bileterka", "TConcessionGroupsView" },
    { 130, "Bileterka", "TTicketLineView" },
    { 131, "Bileterka", "TAdditionalTicketInfoView" },
    { 132, "Bileterka", "TTicketItemClosureView" },
    { 133, "Bileterka", "TTicketReportsView" },
    { 138, "Bileterka", "TDailyReportsConcessionsView" },
    { 163, "Taxi", "TTaxiReceiptOpenView" },
    { 164, "Taxi", "TTaxiReceiptLinesView" },
    { 165, "Taxi", "TTaxiReceiptCloseView" },
    { 166, "Taxi", "TTaxiReceiptCancelView" },
    { 49, "Drukarka apteczna", "TDrugEvaluationView" },
    { 52, "Drukarka apteczna", "TPharmacyCashdeskReportView" },
    { 53, "Drukarka apteczna", "TDrugOrderView" },
    { 54, "Drukarka apteczna", "TDrugDescriptionView" },
    { 58, "Drukarka apteczna", "TDrugListEvaluationView" },
    { 73, "Drukarka apteczna", "TPrescriptionEvaluationView" },
    { 59, "Drukarka apteczna", "TPrescriptionDrugEvaluationView" },
};

// GoogleTest needs parameter names that are unique within the suite and hold only letters, digits
// and underscores. The folder is part of the name because 130 with TTicketLineView occurs twice:
// one row ends in "_Bileterka", the other in "_TransakcjePozycjaparagonu".
std::string RowName(const ::testing::TestParamInfo<TSalesRow>& info)
{
    // The cast to unsigned char is needed because the bytes of Polish letters may be negative as
    // char, which std::isalnum must not be given. In the "C" locale those bytes drop out, so row 7
    // becomes "Op7_TReceiptOpenView_TransakcjePocztektransakcji".
    std::string folder;
    for (const char c : std::string(info.param.Folder))
        if (std::isalnum(static_cast<unsigned char>(c)))
            folder += c;
    return "Op" + std::to_string(info.param.Id) + "_" + info.param.ClassName + "_" + folder;
}

// A date no selector starts at.
constexpr TDateTime FilledDate = 45000.5;

// Moves every enabled input off its default as a user would, top to bottom:
// lists to their last item, boxes to the other state, selectors to a fixed
// date; edits, memos, editors and the empty cells of the first two data rows
// of each grid get texts with Polish letters and edge blanks, which every
// store keeps exactly (what a filter would refuse at the keyboard is still
// state). The marks and samples a view puts in its cells stay.
void FillInputs(TOperationView* view)
{
    // Raised for each control before any is skipped, so the first control gets 11 and a disabled
    // one still uses up its number. Edits therefore hold different texts, and a value that comes
    // back in the wrong edit shows up in the comparison.
    int number = 10;
    for (QObject* control : Operations::Views::State::OwnedControls(view)) {
        ++number;
        // Whether a control is enabled is asked only when its turn comes, so a choice made higher
        // up that enables or disables it has already taken effect. Secret controls are skipped
        // here and again when the older recording is built.
        if (view->IsSecret(control) || !static_cast<QWidget*>(control)->isEnabled())
            continue;
        switch (Operations::Views::State::StateControlKind(control)) {
        case TStateControlKind::Edit:
            if (auto* edit = static_cast<QLineEdit*>(control); !edit->isReadOnly())
                edit->setText(QString::fromUtf8(" Łó%1 ").arg(number));
            break;
        case TStateControlKind::Combo:
            // A list with a single item has nothing else to choose and stays as it is.
            if (auto* combo = static_cast<QComboBox*>(control); combo->count() > 1)
                Choose(combo, combo->count() - 1);
            break;
        case TStateControlKind::Check:
            // A click, unlike setChecked, also raises the clicked signal, so handlers tied to it
            // run as they would for a user. It flips the box from whichever state it is in.
            static_cast<QCheckBox*>(control)->click();
            break;
        case TStateControlKind::RadioGroup:
            if (auto* group = static_cast<TRadioGroup*>(control); group->Count() > 1) {
                // The index is set from code and the click signal is then emitted by hand, so the
                // view's own handlers react to the new choice before the controls below are
                // reached.
                group->SetItemIndex(group->Count() - 1);
                Q_EMIT group->OnClick();
            }
            break;
        case TStateControlKind::Memo:
            // Two lines, the second with a blank at each edge, so a store that trims lines or
            // joins them is caught.
            if (auto* memo = static_cast<QPlainTextEdit*>(control); !memo->isReadOnly())
                Operations::Views::State::SetMemoLines(memo, { QString::number(number), QString::fromUtf8(" żółw ") });
            break;
        case TStateControlKind::DateSelector:
            static_cast<TDateTimeSelector*>(control)->SetDateTime(FilledDate);
            break;
        case TStateControlKind::PrintTextEditor:
            // The line break and the blanks around the second line test the same for formatted
            // text.
            static_cast<TPrintTextEditorFrame*>(control)->SetFormattedText(QString::fromUtf8("Linia ę\n Druga "));
            break;
        default:
            break;
        }
    }
    // Grids come after the controls above, so their rows and columns are counted once those
    // choices have been made. Each text carries its place: with one fixed row and one fixed column
    // the first free cell, row 1 and column 1, gets " ą101 ". Cells that already hold something
    // are passed over, and std::min keeps a grid with fewer than two data rows in bounds.
    for (TStringGrid* grid : view->findChildren<TStringGrid*>())
        for (int row = grid->FixedRows(); row < std::min(grid->RowCount(), grid->FixedRows() + 2); ++row)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
                if (grid->Cells(col, row).isEmpty())
                    grid->SetCells(col, row, QString::fromUtf8(" ą%1 ").arg(row * 100 + col));
}

QStringList SectionLines(const QString& section)
{
    // The section becomes one "key=value" text per entry, in the order it is read. Two saves can
    // then be compared as whole lists, and a missing, extra, changed or moved entry makes them
    // differ.
    QStringList lines;
    for (const auto& [key, value] : Configuration::Config().Ini().ReadSectionValues(section))
        lines << key + QLatin1Char('=') + value;
    return lines;
}

// The older program's entry for a control, holding what the control holds.
std::optional<TLegacyControl> LegacyEntry(QObject* control)
{
    // An entry is tied to its control by object name alone, so a control without one cannot be
    // described and gives no entry.
    const QString name = control->objectName();
    if (name.isEmpty())
        return std::nullopt;
    // Quotes as a Delphi form file does: an apostrophe inside the text is doubled, so a'b becomes
    // 'a''b'. Edge blanks stay within the quotes. The text is taken by value because replace
    // changes it in place.
    const auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    // Properties go in the second field as indented lines ending in CRLF. The third field stays
    // empty for every kind but the grid.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return TLegacyControl { name, QStringLiteral("  Text = ") + quoted(edit->text()) + QStringLiteral("\r\n"), {} };
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return TLegacyControl { name, QStringLiteral("  ItemIndex = %1\r\n").arg(combo->currentIndex()), {} };
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        return TLegacyControl { name, QStringLiteral("  ItemIndex = %1\r\n").arg(group->ItemIndex()), {} };
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return TLegacyControl { name,
            QStringLiteral("  Checked = ") + (check->isChecked() ? "True" : "False") + QStringLiteral("\r\n"), {} };
    // Each memo line goes on its own row and the closing bracket follows the last one directly. A
    // memo filled as number 12 gives "Lines.Strings = (", then '12', then ' żółw ') with the
    // bracket attached. With no lines the brackets are simply empty.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        QString props = QStringLiteral("  Lines.Strings = (");
        for (const QString& line : Operations::Views::State::MemoLines(memo))
            props += QStringLiteral("\r\n    ") + quoted(line);
        return TLegacyControl { name, props + QStringLiteral(")\r\n"), {} };
    }
    // A grid is described in the third field instead, its size first and then one line for each
    // cell that is not empty.
    if (auto* grid = qobject_cast<TStringGrid*>(control)) {
        QString extra
            = QStringLiteral("ColCount = %1\r\nRowCount = %2\r\n").arg(grid->ColCount()).arg(grid->RowCount());
        // Heading rows are left out but columns count from 0, so fixed columns are written too.
        // The cell text is put in by the last arg call, so a percent sign followed by a digit in
        // it cannot be taken for a placeholder.
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                if (!grid->Cells(col, row).isEmpty())
                    extra += QStringLiteral("Cells[%1, %2] = %3\r\n").arg(col).arg(row).arg(grid->Cells(col, row));
        return TLegacyControl { name, {}, extra };
    }
    // A control of no kind handled above has no entry, and the caller leaves it out of the
    // recording.
    return std::nullopt;
}

// Selectors and print-text editors reach an older recording under names
// that depend on the operation's rename rows; their lines are left out when
// the two states are compared.
QStringList WithoutNamedByOperation(const TOperationView* view, QStringList lines)
{
    // The view only supplies the keys. The lines may come from another view of the same class, as
    // they do when the imported state is compared.
    QStringList prefixes;
    for (QObject* control : Operations::Views::State::OwnedControls(view)) {
        // A selector is matched with its "=" included, so a longer key that begins the same way is
        // not dropped with it. A print-text editor is matched by the key plus "_Ed", which covers
        // every line that begins so.
        const TStateControlKind kind = Operations::Views::State::StateControlKind(control);
        const QString key = Operations::Views::State::ComponentKey(view, control);
        if (kind == TStateControlKind::DateSelector)
            prefixes << key + QLatin1Char('=');
        else if (kind == TStateControlKind::PrintTextEditor)
            prefixes << key + QLatin1String("_Ed");
    }
    lines.removeIf([&](const QString& line) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return line.startsWith(p); });
    });
    return lines;
}

// The texts of the built-in dictionary's Polish lines.
const QSet<QString>& DictionaryTexts()
{
    // The dictionary is read once, on the first call, and kept for the rest of the run. If the
    // resource cannot be opened the empty set is kept as well, and every text that is not exempt
    // is then reported as missing.
    static const QSet<QString> texts = [] {
        QSet<QString> found;
        QFile dict(QStringLiteral(":/Dictionary_TXT"));
        if (!dict.open(QIODevice::ReadOnly))
            return found;
        // The opening PLK: " is six characters long, so mid(6) leaves the text with its closing
        // quote and chopped(1) takes that off. The <CRLF> mark becomes a real line break, as a
        // label or hint would hold it.
        for (const QString& line : Translation::DictionaryLinesFromBytes(dict.readAll()))
            if (line.startsWith(QLatin1String("PLK: \"")) && line.endsWith(QLatin1Char('"')))
                found << line.mid(6).chopped(1).replace(QLatin1String("<CRLF>"), QLatin1String("\r\n"));
        return found;
    }();
    return texts;
}

// Words, not codes, letters or names in capitals ("PTU", "ORVANTA").
bool IsWording(const QString& text)
{
    // One lower-case letter is enough. "2005 (Belso)" therefore counts as wording and has to be
    // listed in KeptTexts, while a number, "PTU" or an empty text does not.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLower(); });
}

bool Inside(const QWidget* widget, const QWidget* view, const QStringList& names)
{
    // Climbs from the widget itself through its parents, so naming a control also covers the
    // widgets inside it. The walk ends before the view, whose own name does not count.
    for (const QWidget* w = widget; w && w != view; w = w->parentWidget())
        if (names.contains(w->objectName()))
            return true;
    return false;
}

// The captions, items and headings the view shows (never what was typed).
QStringList ShownTexts(const QWidget* view, const QStringList& keptControls)
{
    QStringList texts;
    // The search goes through all levels and takes hidden widgets too, so texts on tabs that are
    // not in front or in panels not yet shown are checked as well.
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (Inside(widget, view, keptControls))
            continue;
        // Hints are taken from every widget, whatever its kind. The empty ones are removed with
        // the other texts that are not wording.
        texts << widget->toolTip();
        // QAbstractButton stands for push buttons, check boxes and radio buttons alike. An
        // editable combo gives none of its items, and a grid gives only the cells of its fixed
        // rows and columns.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts << box->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        else if (auto* grid = qobject_cast<TStringGrid*>(widget))
            for (int row = 0; row < grid->RowCount(); ++row)
                for (int col = 0; col < grid->ColCount(); ++col)
                    if (row < grid->FixedRows() || col < grid->FixedCols())
                        texts << grid->Cells(col, row);
    }
    texts.removeIf([](const QString& text) { return !IsWording(text); });
    texts.removeDuplicates();
    return texts;
}

// One fixture object serves all three checks of a row, so they share the session, the log and the
// collected errors. A check that counts traffic must therefore measure from its own starting
// point.
class SalesCatalogueTest : public SalesViewTest, public ::testing::WithParamInterface<TSalesRow>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the factory is asked. A skip raised in SetUp keeps the
        // test body from running, so an unregistered row is reported as skipped and not as failed.
        SalesViewTest::SetUp();
        if (!Operations::Views::Factory::IsViewClassRegistered(QString::fromLatin1(GetParam().ClassName)))
            GTEST_SKIP() << GetParam().ClassName << " (operation " << GetParam().Id
                         << ") is not registered in this build";
    }

    std::unique_ptr<TOperationView> MakeRowView()
    {
        // The caller owns the view and destroys it at the end of its scope. The checks below rely
        // on this to have one view gone before the next is made.
        return std::unique_ptr<TOperationView>(Make<TOperationView>(GetParam().Id));
    }

    void ShowsAndSpeaksTheDictionary();
    void KeepsItsInputs();
    void TakesAnOlderRecordingOutOfSight();

    // Any dialog a view shows here fails the test.
    TModalAnswerer NoDialogs;
};

// Made as the operations window makes it, shown at three sizes.
void SalesCatalogueTest::ShowsAndSpeaksTheDictionary()
{
    const TSalesRow& row = GetParam();
    const auto& catalogue = Operations::Registry::OperationCatalogue;
    // Id and folder must match in the same catalogue entry. Looking for the id alone would let one
    // of the two rows with 130 pass on the strength of the other.
    EXPECT_TRUE(std::any_of(catalogue.begin(), catalogue.end(),
        [&](const TOperationInfo& info) { return info.Id == row.Id && qstrcmp(info.Group, row.Folder) == 0; }))
        << "no catalogue row in " << row.Folder;
    EXPECT_EQ(Operations::Views::Factory::DedicatedViewClass(row.Id), QLatin1String(row.ClassName));

    // The host is the view's parent and deletes it when the function ends, so the view is held
    // here as a plain pointer.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    TOperationView* view = Operations::Views::Factory::CreateOperationView(row.Id, &host, &Session);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ClassName(), QLatin1String(row.ClassName));
    EXPECT_EQ(view->StateSection(), QStringLiteral("Operacja.") + QLatin1String(row.ClassName));
    EXPECT_EQ(view->OperationId(), row.Id);
    // Defaults are captured before the stored state is loaded, so that a loaded value is not taken
    // for a default.
    view->CaptureDefaults();
    view->LoadState();
    layout->addWidget(view);
    view->SetActionsEnabled(Session.IsOpen());
    // Each pass resizes, shows and activates again, then lets the pending events run so that
    // layout work is done before visibility is checked.
    for (const QSize size : { QSize(900, 650), QSize(420, 300), QSize(1400, 1000) }) {
        host.resize(size);
        host.show();
        view->Activate();
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->isVisible());
    }

    // All unknown texts are gathered first, so one failure lists them together. A text passes if
    // its row exempts it, or if the dictionary holds it as shown or with its accelerator marks
    // stripped.
    QStringList missing;
    for (const QString& text : ShownTexts(view, Listed(row.KeptControls)))
        if (!Listed(row.KeptTexts).contains(text) && !DictionaryTexts().contains(text)
            && !DictionaryTexts().contains(Translation::StripAccelerators(text)))
            missing << text;
    EXPECT_TRUE(missing.isEmpty()) << "texts without a dictionary group:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// Three views are made in turn. The first is filled and saved, the second saves again what it
// loaded from the file, and the third takes the snapshot on cleared settings.
void SalesCatalogueTest::KeepsItsInputs()
{
    AppTest::ResetSettings();
    const QString section = QStringLiteral("Operacja.") + QLatin1String(GetParam().ClassName);
    QStringList snapshot;
    QStringList saved;
    {
        std::unique_ptr<TOperationView> view = MakeRowView();
        ASSERT_NE(view, nullptr);
        QStringList defaults;
        view->CaptureSnapshot(defaults);
        FillInputs(view.get());
        view->CaptureSnapshot(snapshot);
        // Guards the rest of the check: had the filling changed nothing, the comparisons below
        // would hold for a view that restores nothing at all.
        EXPECT_NE(snapshot, defaults);
        view->SaveState();
        saved = SectionLines(section);
    }
    // The settings are written out and the object in memory is dropped, so the next view has to
    // read them from the file.
    Configuration::Config().Flush();
    Configuration::FreeConfig();
    {
        std::unique_ptr<TOperationView> view = MakeRowView();
        ASSERT_NE(view, nullptr);
        // This view is never filled, so its save can match the first one only if the values were
        // loaded when it was made.
        view->SaveState();
        EXPECT_EQ(SectionLines(section), saved) << "the settings file";
    }
    // Without this reset the third view would start with the saved inputs, and the last comparison
    // would pass even if ApplySnapshot did nothing.
    AppTest::ResetSettings();
    std::unique_ptr<TOperationView> other = MakeRowView();
    ASSERT_NE(other, nullptr);
    other->ApplySnapshot(snapshot);
    QStringList again;
    other->CaptureSnapshot(again);
    EXPECT_EQ(again, snapshot) << "the snapshot";
}

// The import gets the printer's session lent to the view it fills, so a
// control that would send shows up at the printer.
void SalesCatalogueTest::TakesAnOlderRecordingOutOfSight()
{
    AppTest::ResetSettings();
    QStringList typed;
    TLegacyControls controls;
    {
        std::unique_ptr<TOperationView> view = MakeRowView();
        ASSERT_NE(view, nullptr);
        FillInputs(view.get());
        // The expected state is taken from the same filled view that the entries are built from,
        // less the lines whose older names depend on the operation.
        view->CaptureSnapshot(typed);
        typed = WithoutNamedByOperation(view.get(), typed);
        // Grids are added to the list by type, since FillInputs also reaches them apart from the
        // owned controls.
        QList<QObject*> owned = Operations::Views::State::OwnedControls(view.get());
        for (TStringGrid* grid : view->findChildren<TStringGrid*>())
            owned << grid;
        for (QObject* control : owned)
            if (!view->IsSecret(control))
                if (const std::optional<TLegacyControl> entry = LegacyEntry(control))
                    controls << *entry;
    }
    if (controls.isEmpty())
        return; // nothing an older recording could carry

    // Remembers whether a Show event ever reached the watched view, even if it was hidden again
    // later. The event is passed on, so watching does not change what the view does. It is
    // declared before the import because it has to exist while the view is filled.
    struct TShowWatch : QObject
    {
        bool Shown = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            Shown = Shown || event->type() == QEvent::Show;
            return QObject::eventFilter(watched, event);
        }
    } watch;
    // The earlier checks have used the same session and log, so only what is added from here on
    // counts.
    const qsizetype sentBefore = Sent().size();
    const qsizetype loggedBefore = LogLines.size();
    // Only the id is given. The import fills State from the controls, and that is what is compared
    // at the end.
    TRecordedOperation op;
    op.Id = GetParam().Id;
    Operations::Recording::LegacyApply::ApplyLegacyControls(
        op, controls, &Session, [&](int operationId, QWidget* owner, TDeviceSession*) {
            // The import calls this to get its view. The filter is put on at once, before any
            // control is filled, so a Show during the filling is seen too.
            TOperationView* view = Operations::Views::Factory::CreateOperationView(operationId, owner, &Session);
            if (view)
                view->installEventFilter(&watch);
            return view;
        });
    // Lets queued events run first, so that a delayed show or send is caught by the checks that
    // follow.
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.Shown);
    // The session logs a write as it makes it; the printer may see it later.
    const QStringList logged = LogLines.mid(loggedBefore);
    // Lines that begin with "-> " are the session's writes. If one is found, everything logged
    // since the start of the import is printed with the failure.
    EXPECT_FALSE(std::any_of(logged.begin(), logged.end(), [](const QString& line) {
        return line.startsWith(QLatin1String("-> "));
    })) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Sent().size(), sentBefore) << "sent while filled out of sight";
    // The selector and editor keys are the same in every view of the class.
    std::unique_ptr<TOperationView> keys = MakeRowView();
    EXPECT_EQ(WithoutNamedByOperation(keys.get(), op.State), typed);
}

// The stages run in this order within one test. A fatal assertion leaves only the helper it stands
// in, so the later stages still run. Each trace has its own block and labels only the failures of
// its stage.
TEST_P(SalesCatalogueTest, OpensKeepsItsInputsAndTakesAnOlderRecording)
{
    {
        SCOPED_TRACE("made and shown");
        ShowsAndSpeaksTheDictionary();
    }
    {
        SCOPED_TRACE("kept");
        KeepsItsInputs();
    }
    {
        SCOPED_TRACE("older recording");
        TakesAnOlderRecordingOutOfSight();
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRow, SalesCatalogueTest, ::testing::ValuesIn(SalesRows), RowName);

// A sales view that lands gets its row: every dedicated class this program
// registers stands in the table under each of its ids.
TEST(SalesCatalogue, EveryRegisteredSalesViewHasItsRows)
{
    // Registration has to come first: when this test runs alone no fixture has done it, and the
    // loop would skip unregistered classes without checking them.
    Operations::Views::Sales::RegisterSalesViews();
    for (const TDedicatedView& dedicated : Operations::Views::Factory::DedicatedViews) {
        if (!Operations::Views::Factory::IsViewClassRegistered(QLatin1String(dedicated.ClassName)))
            continue;
        // Id and class must match in one row, so a class that serves two operations, such as
        // TEFTReceiptView with 31 and 32, needs a row for each.
        const bool listed = std::any_of(std::begin(SalesRows), std::end(SalesRows), [&](const TSalesRow& row) {
            return row.Id == dedicated.Id && qstrcmp(row.ClassName, dedicated.ClassName) == 0;
        });
        EXPECT_TRUE(listed) << dedicated.Id << " " << dedicated.ClassName;
    }
}

} // namespace
