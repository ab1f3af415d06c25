// Every view of the catalogue and every document window, switched to English
// and back to Polish, shows each of its texts exactly as before, although
// some English texts stand for several Polish ones.
#include "App.Views.h"
#include "AppTestSupport.h"
#include "Device.Session.h"
#include "Documents.Views.h"
#include "Operations.Registry.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One operation of the catalogue, or one document window (kind from 0).
struct TRoundTripRow
{
    // Above zero names a catalogue operation; 0 marks a document row. The printer, the name
    // function and the test body all choose their branch by this value alone.
    int OperationId;
    // Read only when OperationId is 0. Operation rows carry -1 here, which no document window
    // uses, since the kinds start at 0.
    int DocumentKind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failure would show the row as raw bytes.
void PrintTo(const TRoundTripRow& row, std::ostream* os)
{
    if (row.OperationId > 0)
        *os << "operation " << row.OperationId;
    else
        *os << "document window " << row.DocumentKind;
}

// An Id is added only if no earlier row has it, so ids 5, 7, 5 give rows 5 and 7. A repeated row
// would produce the same test name twice, which GoogleTest refuses.
std::vector<TRoundTripRow> RoundTripRows()
{
    std::vector<TRoundTripRow> rows;
    for (const TOperationInfo& info : Operations::Registry::OperationCatalogue)
        if (std::none_of(
                rows.begin(), rows.end(), [&](const TRoundTripRow& row) { return row.OperationId == info.Id; }))
            rows.push_back({ info.Id, -1 });
    // Id 0 sends these rows down the document branch of the test.
    for (const int kind : { Documents::Views::dwReceipt, Documents::Views::dwPharmacyReceipt,
             Documents::Views::dwInvoice, Documents::Views::dwReceiptGenerator })
        rows.push_back({ 0, kind });
    return rows;
}

// Every text of the tree that a user sees or types, each after its owner's
// name; empty texts left out. Sorted, as Qt reorders some children when
// they are laid out.
class TTexts
{
public:
    // Takes the whole snapshot at once. The lines are copies, so a later language switch of the
    // same tree leaves them as they were and two snapshots of one window can be compared.
    explicit TTexts(const QObject* root)
    {
        Add(root);
        FTexts.sort();
    }

    // Works on sorted lists, so child order does not matter but repeats do: two equal lines
    // against one are unequal.
    bool operator==(const TTexts& other) const { return FTexts == other.FTexts; }

    // What either holds and the other lacks.
    QString Differences(const TTexts& other) const
    {
        QStringList lines;
        for (const QString& text : FTexts)
            if (!other.FTexts.contains(text))
                lines << QStringLiteral("lost: ") + text;
        for (const QString& text : other.FTexts)
            if (!FTexts.contains(text))
                lines << QStringLiteral("came: ") + text;
        return lines.join(QLatin1Char('\n'));
    }

private:
    // Builds one line such as "actSave QAction text: &Zapisz". The owner and kind are part of it,
    // so a text that moves from one widget to another, or from caption to tool tip, counts as a
    // change.
    void AddText(const QString& owner, const char* kind, const QString& text)
    {
        if (!text.isEmpty())
            FTexts << owner + QLatin1Char(' ') + QLatin1String(kind) + QStringLiteral(": ") + text;
    }

    // Covers every column of the item, then its children to any depth. The header of a tree is
    // passed in as an item too.
    void AddTreeItem(const QString& owner, const QTreeWidgetItem* item)
    {
        for (int column = 0; column < item->columnCount(); ++column)
            AddText(owner, "item", item->text(column));
        for (int i = 0; i < item->childCount(); ++i)
            AddTreeItem(owner, item->child(i));
    }

    // Walks the object tree depth first. The action and widget checks stand apart from the long
    // chain below, so a label gives its tool tip as well as its text, while within the chain the
    // first matching class wins.
    void Add(const QObject* object)
    {
        const QString owner
            = object->objectName() + QLatin1Char(' ') + QLatin1String(object->metaObject()->className());
        const auto add = [&](const char* kind, const QString& text) { AddText(owner, kind, text); };
        // A QAction is no QWidget, so its tool tip has to be read here and not in the widget
        // branch.
        if (const auto* action = qobject_cast<const QAction*>(object)) {
            add("text", action->text());
            add("toolTip", action->toolTip());
            add("statusTip", action->statusTip());
        }
        if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            add("windowTitle", widget->windowTitle());
            add("toolTip", widget->toolTip());
        }
        if (const auto* label = qobject_cast<const QLabel*>(object))
            add("text", label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(object))
            add("text", button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(object))
            add("title", group->title());
        else if (const auto* menu = qobject_cast<const QMenu*>(object))
            add("title", menu->title());
        else if (const auto* edit = qobject_cast<const QLineEdit*>(object)) {
            add("text", edit->text());
            add("placeholder", edit->placeholderText());
        } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(object)) {
            add("text", memo->toPlainText());
            add("placeholder", memo->placeholderText());
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(object)) {
            add("text", rich->toPlainText());
            add("placeholder", rich->placeholderText());
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(object))
            add("text", spin->text());
        else if (const auto* tabs = qobject_cast<const QTabBar*>(object))
            for (int i = 0; i < tabs->count(); ++i) {
                add("tab", tabs->tabText(i));
                add("tabToolTip", tabs->tabToolTip(i));
            }
        else if (const auto* toolBox = qobject_cast<const QToolBox*>(object))
            for (int i = 0; i < toolBox->count(); ++i) {
                add("page", toolBox->itemText(i));
                add("pageToolTip", toolBox->itemToolTip(i));
            }
        else if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                add("item", combo->itemText(i));
            // The index goes in beside the text: a combo box refilled in the other language may
            // hold the right items and still have lost its selection.
            add("current", QString::number(combo->currentIndex()) + QStringLiteral(" ") + combo->currentText());
        } else if (const auto* list = qobject_cast<const QListWidget*>(object)) {
            for (int i = 0; i < list->count(); ++i)
                add("item", list->item(i)->text());
            // Like the combo box, the list must keep its selected row through a refill.
            add("current", QString::number(list->currentRow()));
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(object)) {
            if (const QTreeWidgetItem* header = tree->headerItem())
                AddTreeItem(owner, header);
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                AddTreeItem(owner, tree->topLevelItem(i));
        } else if (const auto* table = qobject_cast<const QTableWidget*>(object)) {
            // A header or cell without an item comes back as null from QTableWidget and is
            // skipped.
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* item = table->horizontalHeaderItem(column))
                    add("column", item->text());
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    if (const QTableWidgetItem* item = table->item(row, column))
                        add("cell", item->text());
        }
        // Children include plain objects such as layouts and actions. Those that match no branch
        // add no text but are still searched.
        for (const QObject* child : object->children())
            Add(child);
    }

    QStringList FTexts;
};

class LanguageRoundTripTest : public ::testing::TestWithParam<TRoundTripRow>
{
protected:
    // The views must be registered before the test body asks the factory whether an operation has
    // one. Settings and translation are cleared first so that each row starts from the same state.
    void SetUp() override
    {
        AppTest::ResetSettings();
        Translation::ResetForTesting();
        App::Views::RegisterViews();
    }
    // The language is shared by the whole process, so it goes back to Polish before the
    // translation state is cleared; otherwise a failed assertion halfway could leave English for
    // the next row.
    void TearDown() override
    {
        Translation::UI::SetLanguage(Translation::LanguagePolish);
        Translation::ResetForTesting();
        AppTest::ResetSettings();
    }

    // Handed to the views and documents. As a member of the fixture it outlives the widgets, which
    // are locals of the test body.
    TDeviceSession Session;
};

TEST_P(LanguageRoundTripTest, EveryTextComesBackAsItWas)
{
    const TRoundTripRow& row = GetParam();
    QWidget host;
    // Owns a document window only. For both branches shown merely points at the widget under test.
    std::unique_ptr<QWidget> document;
    QWidget* shown = nullptr;
    if (row.OperationId > 0) {
        // The rows come from the catalogue, which may list an operation without a registered view;
        // such a row is skipped, not failed.
        if (!Operations::Views::Factory::HasOperationView(row.OperationId))
            GTEST_SKIP() << "the operation shows the placeholder";
        shown = Operations::Views::Factory::CreateOperationView(row.OperationId, &host, &Session);
    } else {
        document.reset(Documents::Views::CreateDocumentWindow(row.DocumentKind, Session));
        shown = document.get();
    }
    ASSERT_NE(shown, nullptr);

    const TTexts polish(shown);
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    const TTexts english(shown);
    // Guards the other checks: if the switch did nothing, all snapshots would be equal and the
    // round trip would prove nothing.
    EXPECT_FALSE(english == polish) << "nothing was translated";
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    const TTexts back(shown);
    EXPECT_TRUE(back == polish) << polish.Differences(back).toStdString();

    // Once more: the second round starts from what the first one left.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    // If going back had put a different Polish text with the same English in some place, or lost a
    // source text, the next pass would start from it, so the English is compared with the first
    // English too.
    const TTexts englishAgain(shown);
    EXPECT_TRUE(englishAgain == english) << english.Differences(englishAgain).toStdString();
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    const TTexts backAgain(shown);
    EXPECT_TRUE(backAgain == polish) << polish.Differences(backAgain).toStdString();
}

// GoogleTest accepts only letters, digits and underscores here, and each name must be unique.
// Operation 214 becomes "Operation214", document kind 2 "Document2".
std::string RowName(const ::testing::TestParamInfo<TRoundTripRow>& info)
{
    if (info.param.OperationId > 0)
        return "Operation" + std::to_string(info.param.OperationId);
    return "Document" + std::to_string(info.param.DocumentKind);
}

// The rows are built when the tests are registered, before any SetUp has run, so they can rest
// only on the static catalogue and not on the registered views.
INSTANTIATE_TEST_SUITE_P(Catalogue, LanguageRoundTripTest, ::testing::ValuesIn(RoundTripRows()), RowName);

} // namespace
