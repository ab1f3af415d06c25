// The e-document database against the scripted printer: the count, the
// list to its end, and what a failure part way leaves in the memo.
#include "EDocumentsTestSupport.h"
#include "Operations.Views.EReceiptDatabase.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace EDocumentsTest;

namespace {

using DatabaseViewTest = EDocumentsViewTest;

// Seeds a scripted store with database answers, drives the view through its combo boxes and Read
// button, and compares the commands sent, the memo lines and the error list. With the mode left
// alone, one query returns a count; with mode 1 the view asks for a first item and then for
// further ones until the answers end or fail. Printer, store and error list come from the fixture
// and last for a whole test, so later steps build on what earlier ones left.
constexpr int DatabaseOperation = 194;
const QString Separator(60, QLatin1Char('-'));

// Splitting an empty string gives a list with one empty entry, so an empty memo is turned into an
// empty list for the isEmpty checks.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// One listed item takes four memo lines, so with a single item at index 0 the closing line is at
// index 4.
QStringList ItemLines(const QString& protocol, const QString& state, const QString& jpkId)
{
    return { U("Protokół: ") + protocol, U("Status e-dokumentu: ") + state, U("JPK ID: ") + jpkId, Separator };
}

} // namespace

TEST_F(DatabaseViewTest, CountsWithTheListsIndexes)
{
    Store.SetDatabase({ TEDocumentsStore::DatabaseItem(1, 6, "A"), TEDocumentsStore::DatabaseItem(1, 6, "B") });
    auto view = Make<TEReceiptDatabaseView>(DatabaseOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Data->isReadOnly());
    Choose(view->Protocol, 1);
    Choose(view->State, 6);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The combo indexes go into the command unchanged: protocol 1 and state 6 give "1/6/" after
    // the leading 0 of the count query.
    EXPECT_EQ(Sent(), QList<QByteArray> { "0?EDB1/6/" });
    EXPECT_EQ(MemoLines(view->Data),
        (QStringList { U("Protokół: Protokół MF (HUB)"), U("Status e-dokumentu: 6 - dowolny"), U("Ilość: 2") }));

    // An answered index no item has shows no line; the count as answered.
    Model.Answer("?EDB", "0?EDB9/2/ 5x/", true);
    view->ButtonRead->click();
    // One of the two spaces before "5x" belongs to the label and the other to the answer, so the
    // count is shown as text and not parsed.
    EXPECT_EQ(MemoLines(view->Data),
        (QStringList { U("Status e-dokumentu: 2 - odrzucony przez serwer i nie wydrukowany"), U("Ilość:  5x") }));
}

TEST_F(DatabaseViewTest, ListsToTheEnd)
{
    Store.SetDatabase({ TEDocumentsStore::DatabaseItem(0, 4, "JPK-1"), TEDocumentsStore::DatabaseItem(8, 7, "JPK-2") });
    auto view = Make<TEReceiptDatabaseView>(DatabaseOperation);
    Choose(view->Mode, 1);
    Choose(view->State, 4);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // Two items need three queries: prefix 1 fetches the first, prefix 2 the second, and another 2
    // learns that the list has ended.
    EXPECT_EQ(Sent(), (QList<QByteArray> { "1?EDB0/4/", "2?EDB0/4/", "2?EDB0/4/" }));
    // The second item's indexes name no item: only its identifier.
    const QStringList expected
        = ItemLines(U("Protokół ORVANTA"), U("4 - oczekujący na wysłanie"), QStringLiteral("JPK-1"))
        + QStringList { U("JPK ID: JPK-2"), Separator, U("KONIEC DANYCH") };
    EXPECT_EQ(MemoLines(view->Data), expected);

    // An empty list, and a refused search: one line each.
    Store.SetDatabase({});
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->Data), QStringList { U("KONIEC DANYCH") });
    // A plain string is given to the store as a whole answer; here it carries no fields, and the
    // view reports it in the memo, not as an error.
    Store.SetDatabase({ "2?EDB" });
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->Data), QStringList { U("Niepoprawne parametry wyszukiwania") });
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}

TEST_F(DatabaseViewTest, AFailurePartWayShowsWhatCame)
{
    Store.SetDatabase(
        { TEDocumentsStore::DatabaseItem(0, 0, "J1"), TEDocumentsStore::DatabaseItem(0, 1, "J2"), "9?EDB0/0/J3/" });
    auto view = Make<TEReceiptDatabaseView>(DatabaseOperation);
    // This old text must be gone from the memo after the read, although that read fails.
    view->Data->setPlainText(QStringLiteral("old"));
    Choose(view->Mode, 1);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].endsWith(QStringLiteral(": 9"))) << Errors[0].toStdString();
    // Two queries brought J1 and J2; the third got the answer starting with 9 and stopped the
    // loop.
    EXPECT_EQ(Sent().size(), 3);
    const QString orvanta = U("Protokół ORVANTA");
    EXPECT_EQ(MemoLines(view->Data),
        ItemLines(orvanta, U("0 - oczekujący na wysłanie i nie wydrukowany"), QStringLiteral("J1"))
            + ItemLines(orvanta, U("1 - oczekujący na wysłanie i wydrukowany"), QStringLiteral("J2")));
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    // A silent printer at the first query leaves the memo empty.
    Model.SetSilent(1);
    view->ButtonRead->click();
    // The list still holds the first failure, so a second one makes two.
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_TRUE(MemoLines(view->Data).isEmpty());
}

TEST_F(DatabaseViewTest, KeepsItsListsAndSpeaksEnglish)
{
    auto view = Make<TEReceiptDatabaseView>(DatabaseOperation);
    Choose(view->Mode, 1);
    Choose(view->Protocol, 7);
    Choose(view->State, 3);
    view->Data->setPlainText(QStringLiteral("shown"));
    view = Reopen(std::move(view), DatabaseOperation);
    EXPECT_EQ(view->Mode->currentIndex(), 1);
    EXPECT_EQ(view->Protocol->currentIndex(), 7);
    EXPECT_EQ(view->State->currentIndex(), 3);
    EXPECT_TRUE(view->Data->toPlainText().isEmpty());

    // The states keep their numbers in English.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->State->itemText(0), QStringLiteral("0 - awaiting sending and not printed"));
    for (int i = 0; i < view->State->count(); ++i)
        EXPECT_TRUE(view->State->itemText(i).startsWith(QString::number(i) + QStringLiteral(" - ")))
            << view->State->itemText(i).toStdString();
    Store.SetDatabase({ TEDocumentsStore::DatabaseItem(0, 0, "J1") });
    view->ButtonRead->click();
    EXPECT_EQ(MemoLines(view->Data).value(0), QStringLiteral("Protocol: ORVANTA protocol"));
    EXPECT_EQ(MemoLines(view->Data).value(4), QStringLiteral("END OF DATA"));
    // The language is shared by the whole program, so it is put back for later tests. The checks
    // above are EXPECT, which continue after a failure and still reach this line.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}
