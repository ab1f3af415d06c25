/*
 * Checks the table of operations against the code that hides, names and builds them. CatalogueIds
 * reduces the table to its set of ids, and GenericLookupHits counts the command lookups that know
 * an id; together they show that each id gets its view from a single source, a dedicated class or
 * a generic lookup. A dedicated view can be made only once its class is registered, so one test
 * registers small classes of its own and removes them again. Many counts are exact, so a change to
 * the tables has to be repeated here.
 */
#include "Operations.Registry.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Visibility.h"

#include "Protocol.Commands.Choice.h"
#include "Protocol.Commands.ComboEdit.h"
#include "Protocol.Commands.ComboMemo.h"
#include "Protocol.Commands.DualChoice.h"
#include "Protocol.Commands.DualValue.h"
#include "Protocol.Commands.EditCheck.h"
#include "Protocol.Commands.Memo.h"
#include "Protocol.Commands.PagedReads.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.InputTable.h"
#include "Protocol.Commands.Reads.Table.h"
#include "Protocol.Commands.SimpleCommands.h"
#include "Protocol.Commands.SingleValue.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <memory>

using namespace Operations;

namespace {

// A set keeps one copy of an id, so an operation listed in two folders counts once and the result
// can be smaller than the number of rows.
QSet<int> CatalogueIds()
{
    QSet<int> ids;
    for (const TOperationInfo& row : Registry::OperationCatalogue)
        ids.insert(row.Id);
    return ids;
}

// How many of the generic lookups know the id.
int GenericLookupHits(int id)
{
    using namespace Protocol::Commands;
    // The specs only receive what the lookups write and are then dropped; the return values are
    // what counts.
    TSimpleCommandSpec simple;
    TSingleEditSpec single;
    TComboCommandSpec comboCommand;
    TDualEditSpec dualEdit;
    TComboEditSpec comboEdit;
    TComboMemoSpec comboMemo;
    TSingleEditSpec memo;
    TEditCheckSpec editCheck;
    TDualChoiceSpec dualChoice;
    TReadSpec read;
    TReadInputSpec readInput;
    TReadComboSpec readCombo;
    TPagedReadSpec paged;
    // Adds up thirteen yes or no answers: 0 means no lookup knows the id, 1 means a single owner,
    // and more means that two lookups claim the same operation.
    return int(SimpleCommands::TryGetSimpleCommandSpec(id, simple)) + int(SingleValue::TryGetSingleEditSpec(id, single))
        + int(Choice::TryGetComboCommandSpec(id, comboCommand)) + int(DualValue::TryGetDualEditSpec(id, dualEdit))
        + int(ComboEdit::TryGetComboEditSpec(id, comboEdit)) + int(ComboMemo::TryGetComboMemoSpec(id, comboMemo))
        + int(Memo::TryGetMemoSpec(id, memo)) + int(EditCheck::TryGetEditCheckSpec(id, editCheck))
        + int(DualChoice::TryGetDualChoiceSpec(id, dualChoice)) + int(Reads::TryGetReadCommand(id, read))
        + int(Reads::TryGetReadInputCommand(id, readInput)) + int(Reads::TryGetReadComboCommand(id, readCombo))
        + int(PagedReads::TryGetPagedReadCommand(id, paged));
}

// A dedicated view as a later subsystem would register it.
class TFakeClockView : public TOperationView
{
public:
    using TOperationView::TOperationView;
    // The factory goes by this name and not by the C++ type, so it has to equal the name the class
    // is registered under.
    QString ClassName() const override { return QStringLiteral("TSetClockView"); }
};

class TWronglyNamedView : public TOperationView
{
public:
    using TOperationView::TOperationView;
    // Does not match the name this class gets registered under, which makes CreateOperationView
    // throw.
    QString ClassName() const override { return QStringLiteral("TSomethingElse"); }
};

} // namespace

TEST(OperationCatalogue, HoldsTheRowsIdsAndFoldersInDisplayOrder)
{
    // The 206 rows hold 204 ids because 130 and 145 have two rows each, as counted below.
    EXPECT_EQ(Registry::OperationCatalogue.size(), 206u);
    const QSet<int> ids = CatalogueIds();
    EXPECT_EQ(ids.size(), 204);
    // These 13 gaps and the range of 1 to 217 checked next leave 217 - 13 = 204 possible ids. That
    // is the size of the set, so the other ids in the range are all present.
    for (int absent : { 84, 90, 100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 125 })
        EXPECT_FALSE(ids.contains(absent)) << absent;
    for (int id : ids)
        EXPECT_TRUE(id >= 1 && id <= 217) << id;
    int rows130 = 0;
    int rows145 = 0;
    for (const TOperationInfo& row : Registry::OperationCatalogue) {
        rows130 += row.Id == 130;
        rows145 += row.Id == 145;
    }
    EXPECT_EQ(rows130, 2);
    EXPECT_EQ(rows145, 2);
    const TOperationInfo& first = Registry::OperationCatalogue.front();
    EXPECT_EQ(first.Id, 1);
    EXPECT_STREQ(first.Group, "Programowanie");
    EXPECT_STREQ(first.Name, "Ustawienie zegara");
    EXPECT_STREQ(first.LegacyFrame, "TSetDateAndTimeFrame");
    const TOperationInfo& last = Registry::OperationCatalogue.back();
    EXPECT_EQ(last.Id, 149);
    EXPECT_STREQ(last.Group, "MOSK");
    // Id 7 at position 25, counted from 0, shows that the rows follow the display order and not
    // the ids.
    EXPECT_EQ(Registry::OperationCatalogue[25].Id, 7);
    EXPECT_STREQ(Registry::OperationCatalogue[25].Group, "Transakcje|Początek transakcji");
    // Every level of every folder has its translatable entry.
    for (const TOperationInfo& row : Registry::OperationCatalogue)
        for (const QString& level : QString::fromUtf8(row.Group).split(QLatin1Char('|'))) {
            // The folder path is split at the bar, so "Transakcje|Początek transakcji" needs both
            // of its parts in FolderLevels.
            bool listed = false;
            for (const char* known : Registry::FolderLevels)
                listed = listed || level == QString::fromUtf8(known);
            EXPECT_TRUE(listed) << level.toStdString();
        }
}

// Translates the folder levels to English and back. The way back starts from the English text
// alone, so two levels that read the same in English could not both return to their own Polish
// name.
TEST(OperationCatalogue, EveryFolderHasAnEnglishNameOfItsOwnAndComesBackFromIt)
{
    // The language is shared by the whole program, so it is reset here and again at the end, to
    // keep this test from changing the ones that follow.
    Translation::ResetForTesting();
    Translation::SetLanguage(Translation::LanguageEnglish);
    QHash<QString, QString> polishOf;
    for (const char* level : Registry::FolderLevels) {
        const QString polish = QString::fromUtf8(level);
        const QString english = Translation::Translate(polish);
        EXPECT_FALSE(polishOf.contains(english))
            << polish.toStdString() << " and " << polishOf.value(english).toStdString() << " both read "
            << english.toStdString();
        // Comes after the check, because insert replaces the earlier Polish name and would hide
        // the clash.
        polishOf.insert(english, polish);
    }
    Translation::SetLanguage(Translation::LanguagePolish);
    for (auto it = polishOf.cbegin(); it != polishOf.cend(); ++it)
        EXPECT_EQ(Translation::Translate(it.key()), it.value());
    Translation::ResetForTesting();
}

// Both 145 and 130 have two rows, and the first one in table order gives the title. An id without
// a row, such as 84, gives an empty string and no error.
TEST(OperationCatalogue, TitlesComeFromTheFirstRow)
{
    EXPECT_EQ(Views::Factory::OperationTitle(145), QStringLiteral("Programowanie nagłówka (urządzenia online)"));
    EXPECT_EQ(Views::Factory::OperationTitle(130), QStringLiteral("Biletowa"));
    EXPECT_EQ(Views::Factory::OperationTitle(84), QString());
}

TEST(OperationVisibility, FiveFixedSetsAndTheHiddenFolders)
{
    EXPECT_EQ(Visibility::SetA.count(), 60u);
    EXPECT_EQ(Visibility::SetB.count(), 12u);
    EXPECT_EQ(Visibility::SetC.count(), 4u);
    EXPECT_EQ(Visibility::SetD.count(), 12u);
    EXPECT_EQ(Visibility::SetE.count(), 8u);
    // Ids below 1 or above the 217 of the catalogue count as visible, so a true answer does not
    // mean that the operation exists.
    EXPECT_TRUE(Visibility::IsOperationVisible(-1));
    EXPECT_TRUE(Visibility::IsOperationVisible(0));
    EXPECT_TRUE(Visibility::IsOperationVisible(300));
    EXPECT_FALSE(Visibility::IsOperationVisible(198));
    EXPECT_TRUE(Visibility::IsOperationVisible(202));
    // Letter case does not matter for a folder name, and a path below a hidden folder is hidden
    // with it.
    EXPECT_FALSE(Visibility::IsGroupVisible(QStringLiteral("taxi")));
    EXPECT_FALSE(Visibility::IsGroupVisible(QStringLiteral("Bileterka|coś")));
    EXPECT_FALSE(Visibility::IsGroupVisible(QStringLiteral("DRUKARKA APTECZNA")));
    EXPECT_TRUE(Visibility::IsGroupVisible(QStringLiteral("Transakcje|Pozycja paragonu")));
    // Only A to Z fold: a differently cased Polish letter is another name.
    EXPECT_TRUE(Visibility::IsGroupVisible(QStringLiteral("MOSK ")));

    // Counts rows and not ids, so an operation listed twice adds 2 if both of its rows are
    // visible.
    int shown = 0;
    for (const TOperationInfo& row : Registry::OperationCatalogue) {
        const bool visible
            = Visibility::IsOperationVisible(row.Id) && Visibility::IsGroupVisible(QString::fromUtf8(row.Group));
        shown += visible;
        // The rows of the hidden folders are in a set already.
        if (!Visibility::IsGroupVisible(QString::fromUtf8(row.Group)))
            EXPECT_FALSE(Visibility::IsOperationVisible(row.Id)) << row.Id;
    }
    // The other 89 of the 206 rows are hidden. As long as the check in the loop holds, the id sets
    // alone lead to the same number.
    EXPECT_EQ(shown, 117);
}

TEST(ViewFactory, EveryCatalogueIdHasExactlyOneSourceOfItsView)
{
    EXPECT_EQ(Views::Factory::DedicatedViews.size(), 142u);
    const QSet<int> catalogue = CatalogueIds();
    QSet<int> dedicated;
    for (const TDedicatedView& entry : Views::Factory::DedicatedViews) {
        // An id may appear once only, or two classes would compete for one operation.
        EXPECT_FALSE(dedicated.contains(entry.Id)) << entry.Id;
        dedicated.insert(entry.Id);
        EXPECT_TRUE(catalogue.contains(entry.Id)) << entry.Id;
    }
    int generic = 0;
    // Runs past 1 to 217 at both ends, so a lookup that accepts an id without a catalogue row is
    // caught too.
    for (int id = -10; id <= 300; ++id) {
        const int hits = GenericLookupHits(id);
        EXPECT_LE(hits, 1) << id;
        // A dedicated id must be unknown to the generic lookups, any other catalogue id must have
        // one hit, and an id outside the catalogue none.
        if (dedicated.contains(id))
            EXPECT_EQ(hits, 0) << id;
        else if (catalogue.contains(id))
            EXPECT_EQ(hits, 1) << id;
        else
            EXPECT_EQ(hits, 0) << id;
        generic += catalogue.contains(id) && hits == 1;
    }
    // With the 142 dedicated ids this makes 204, the full set of the catalogue.
    EXPECT_EQ(generic, 62);
    // Ids are unique in the table but class names need not be: 31 and 32 share one. Operation 43
    // has a generic view and so gets an empty name.
    EXPECT_EQ(Views::Factory::DedicatedViewClass(31), "TEFTReceiptView");
    EXPECT_EQ(Views::Factory::DedicatedViewClass(32), "TEFTReceiptView");
    EXPECT_EQ(Views::Factory::DedicatedViewClass(145), "THeaderView");
    EXPECT_EQ(Views::Factory::DedicatedViewClass(43), QString());
}

// Takes one class name through its stages: unknown, registered, registered again with the wrong
// class, removed. The steps build on each other and need TSetClockView to be unregistered at the
// start.
TEST(ViewFactory, ADedicatedIdGetsAViewOnlyOnceItsClassIsRegistered)
{
    // Declared before the view pointer and so destroyed after it, which means the view is deleted
    // once even if an ASSERT ends the test early.
    QWidget owner;
    // An unregistered class gives null and no exception, the same answer as for 84, which has no
    // catalogue row.
    EXPECT_EQ(Views::Factory::CreateOperationView(1, &owner, nullptr), nullptr);
    EXPECT_FALSE(Views::Factory::HasOperationView(1));
    EXPECT_FALSE(Views::Factory::HasOperationView(84));
    EXPECT_EQ(Views::Factory::CreateOperationView(84, &owner, nullptr), nullptr);
    // A generic view needs no registration.
    EXPECT_TRUE(Views::Factory::HasOperationView(43));

    Views::Factory::RegisterViewClass(
        QStringLiteral("TSetClockView"), [](QWidget* o) { return new TFakeClockView(o); });
    EXPECT_TRUE(Views::Factory::HasOperationView(1));
    std::unique_ptr<TOperationView> view(Views::Factory::CreateOperationView(1, &owner, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->OperationId(), 1);
    EXPECT_EQ(view->parent(), &owner);
    EXPECT_EQ(view->StateSection(), "Operacja.TSetClockView");
    // Deleting the view takes it out of the owner's children, which the last check expects to be
    // empty.
    view.reset();

    // A constructor that makes another class is refused, not used.
    Views::Factory::RegisterViewClass(
        QStringLiteral("TSetClockView"), [](QWidget* o) { return new TWronglyNamedView(o); });
    // The second registration replaced the first. The wrong name comes to light only now, when a
    // view is made and asked for its ClassName.
    EXPECT_THROW(Views::Factory::CreateOperationView(1, &owner, nullptr), EViewRegistration);
    // Registrations outlast a single test, so this one is removed to leave operation 1 without a
    // view for the tests that follow.
    Views::Factory::UnregisterViewClass(QStringLiteral("TSetClockView"));
    EXPECT_FALSE(Views::Factory::HasOperationView(1));
    // An unknown class name is refused at registration, earlier than the wrong class above, which
    // was refused at creation.
    EXPECT_THROW(Views::Factory::RegisterViewClass(
                     QStringLiteral("TNoSuchView"), [](QWidget* o) { return new TFakeClockView(o); }),
        EViewRegistration);
    // Covers the refused view as well: its constructor got this owner as parent, and it must not
    // stay behind.
    EXPECT_TRUE(owner.findChildren<TOperationView*>().isEmpty());
}

TEST(ViewFactory, GenericViewsAreConfiguredWithTheirTitleSessionAndId)
{
    QWidget owner;
    const struct
    {
        int Id;
        const char* ClassName;
    } cases[] = {
        { 43, "TSimpleCommandView" },
        { 68, "TSingleEditView" },
        { 19, "TComboCommandView" },
        { 39, "TDualEditView" },
        { 114, "TComboEditView" },
        { 26, "TComboMemoView" },
        { 42, "TEditCheckView" },
        { 201, "TDualComboView" },
        { 23, "TReadView" },
        { 25, "TReadInputView" },
        { 21, "TReadComboView" },
        { 172, "TPagedReadView" },
    };
    for (const auto& c : cases) {
        // The view has a parent and a unique_ptr. Freeing it at the end of each round detaches it
        // from the parent, so the owner does not delete it a second time.
        std::unique_ptr<TOperationView> view(Views::Factory::CreateOperationView(c.Id, &owner, nullptr));
        ASSERT_NE(view, nullptr) << c.Id;
        EXPECT_EQ(view->ClassName(), QString::fromLatin1(c.ClassName));
        EXPECT_EQ(view->OperationId(), c.Id);
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Title"))->text(), Views::Factory::OperationTitle(c.Id));
        const QString section = QStringLiteral("Operacja.") + QString::fromLatin1(c.ClassName);
        // A generic class serves more than one operation, so the id keeps their saved states
        // apart: 68 gives Operacja.TSingleEditView.68. Operation 43 uses the class name alone.
        EXPECT_EQ(view->StateSection(), c.Id == 43 ? section : section + QLatin1Char('.') + QString::number(c.Id));
        EXPECT_NE(view->PrimaryButton(), nullptr) << c.Id;
    }
}
