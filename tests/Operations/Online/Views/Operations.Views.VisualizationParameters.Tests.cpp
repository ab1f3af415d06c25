// The visualisation parameters against the scripted printer: the numbers
// of the items sent and read back, and what an unknown number does.
#include "EDocumentsTestSupport.h"
#include "Operations.Views.VisualizationParameters.h"

#include <QComboBox>
#include <QPushButton>

using namespace EDocumentsTest;
using Operations::Views::VisualizationParameters::ComboValue;
using Operations::Views::VisualizationParameters::SelectComboValue;

namespace {

using VisualizationViewTest = EDocumentsViewTest;

constexpr int VisualizationOperation = 193;

// The indexes come in the order in which the request carries the values; -1 means that nothing is
// selected.
QList<int> Selected(const TVisualizationParametersView& view)
{
    return { view.Strategy->currentIndex(), view.CompressionLevel->currentIndex(), view.Filtering->currentIndex() };
}

} // namespace

TEST(VisualizationComboValue, TheNumberBeforeTheFirstDash)
{
    // The items cover a leading minus that must not count as the separator, an item without a dash
    // that is taken whole and trimmed, and a number that occurs twice.
    QComboBox combo;
    combo.addItems({ QStringLiteral(" -1 - Z_DEFAULT - X"), QStringLiteral("Plain "), QStringLiteral("9 - A"),
        QStringLiteral("9 - B"), QStringLiteral("a - lower") });
    const struct
    {
        int index;
        const char* value;
    } values[] = { { 0, "-1" }, { 1, "Plain" }, { 2, "9" }, { -1, "" } };
    for (const auto& v : values) {
        combo.setCurrentIndex(v.index);
        EXPECT_EQ(ComboValue(&combo), QString::fromUtf8(v.value)) << v.index;
    }
    // The value is trimmed and the first match wins, so " 9 " selects index 2 and not 3. Case
    // counts: "A" does not find "a - lower".
    const struct
    {
        const char* value;
        int index;
    } selections[] = { { " 9 ", 2 }, { "-1", 0 }, { "Plain", 1 }, { "A", -1 }, { "6", -1 }, { "", -1 } };
    for (const auto& s : selections) {
        // Starts from a selected item, so a result of -1 proves that an unknown value clears the
        // selection instead of leaving it.
        combo.setCurrentIndex(4);
        SelectComboValue(&combo, QString::fromUtf8(s.value));
        EXPECT_EQ(combo.currentIndex(), s.index) << s.value;
    }
}

TEST_F(VisualizationViewTest, SentAndReadBack)
{
    auto view = Make<TVisualizationParametersView>(VisualizationOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CompressionLevel->itemText(3), QStringLiteral("9 - Z_BEST_COMPRESSION"));
    view->ButtonSend->click();
    // Index and number differ in two of the lists: compression index 3 is sent as 9 and filtering
    // index 5 as 128.
    Choose(view->Strategy, 3);
    Choose(view->CompressionLevel, 3);
    Choose(view->Filtering, 5);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent(), (QList<QByteArray> { "@EPNG0/-1/0/", "@EPNG3/9/128/" }));
    EXPECT_EQ(Store.Visualization().Filtering, QByteArray("128"));

    // A new view starts at the first items, so the 3, 3, 5 checked below can only come from the
    // printer's answer.
    auto other = Make<TVisualizationParametersView>(VisualizationOperation);
    EXPECT_EQ(Selected(*other), (QList<int> { 0, 0, 0 }));
    other->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Selected(*other), (QList<int> { 3, 3, 5 }));
    EXPECT_EQ(Sent().last(), QByteArray("?EPNG"));
}

TEST_F(VisualizationViewTest, AnUnknownNumberLeavesItsListEmptyAndIsSentEmpty)
{
    // The spaces around 2 and 6 are trimmed. No compression item has the number 6, so that list
    // ends at -1 and its field goes out empty between the slashes, while 16 selects index 2.
    Model.Answer("?EPNG", "?EPNG 2 / 6 /16/", true);
    auto view = Make<TVisualizationParametersView>(VisualizationOperation);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Selected(*view), (QList<int> { 2, -1, 2 }));
    view->ButtonSend->click();
    EXPECT_EQ(Sent().last(), QByteArray("@EPNG2//16/"));
}

TEST_F(VisualizationViewTest, AFailedReadLeavesTheForm)
{
    auto view = Make<TVisualizationParametersView>(VisualizationOperation);
    // Selections other than the initial ones, so a form reset by the failed read would show.
    Choose(view->Strategy, 1);
    Choose(view->CompressionLevel, 2);
    // The values look complete but the answer lacks the leading question mark, so it must be
    // refused as a whole.
    Model.Answer("?EPNG", "EPNG0/9/8/", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Brak znacznika ?EPNG w odpowiedzi"));
    EXPECT_EQ(Selected(*view), (QList<int> { 1, 2, 0 }));
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    // Now no answer comes at all; that read must also add one error and leave the selections
    // alone.
    Model.SetSilent(1);
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_EQ(Selected(*view), (QList<int> { 1, 2, 0 }));
}
