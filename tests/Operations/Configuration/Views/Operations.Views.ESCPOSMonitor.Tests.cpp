/*
 * Checks two related views: the ESC/POS settings (operation 206), which write an @sep command and
 * fill themselves from a ?sep answer, and the forced printout (operation 207), which either sets a
 * flag or reads it back. The tests click list rows and buttons, script the printer's answers in
 * advance and compare both the commands and the resulting widget states. The ticks in the document
 * list depend on each other, so the order of clicks matters.
 */
#include "Operations.Views.ESCPOSPrinterSettings.h"
#include "Operations.Views.ForceESCPOSPrintout.h"

#include "ConfigurationViewsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using ESCPOSViewTest = ConfigurationViewTest;
using TStates = std::array<bool, 5>;

// The list must have at least five rows, because item(i) returns null past the end.
TStates States(const QListWidget* list)
{
    TStates states {};
    for (int i = 0; i < 5; ++i)
        states[size_t(i)] = list->item(i)->checkState() == Qt::Checked;
    return states;
}

// A user's click on the item's box.
void Click(QListWidget* list, int item)
{
    QListWidgetItem* row = list->item(item);
    row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

TEST_F(ESCPOSViewTest, EverythingAndTheKindsExcludeEachOther)
{
    auto* view = Make<TESCPOSPrinterSettingsView>(206);
    ASSERT_NE(view, nullptr);
    // Row 4 is "everything", the rows above it are the kinds. Clicking 3 joins 0, clicking 4
    // clears both, and clicking 1 clears 4 again. A second click on 1 leaves no row ticked, which
    // is allowed.
    const struct
    {
        int Clicked;
        TStates After;
    } steps[] = {
        { 0, { true, false, false, false, false } },
        { 3, { true, false, false, true, false } },
        { 4, { false, false, false, false, true } },
        { 1, { false, true, false, false, false } },
        { 1, { false, false, false, false, false } },
        { 4, { false, false, false, false, true } },
    };
    for (const auto& step : steps) {
        Click(view->Documents, step.Clicked);
        EXPECT_EQ(States(view->Documents), step.After) << step.Clicked;
    }
    view->ConfirmationTimeout->clear();
    view->RetransmissionCount->setText(QStringLiteral("3"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    // The cleared timeout goes out as an empty third field and is not replaced by 0. The final 1
    // stands for row 4 alone.
    EXPECT_EQ(Sent().at(0), "@sep0/0//3///1/");
}

TEST_F(ESCPOSViewTest, ReadingFillsTheViewAndAnAnswerWithoutMarkerIsIgnored)
{
    auto* view = Make<TESCPOSPrinterSettingsView>(206);
    // The last field is a bit mask: 1 is row 4, 2 is row 0 and 16 is row 3. Here 3 = 1 + 2 names
    // both "everything" and a kind, and the kind wins.
    Printer.Reply(TEmulatorReply::Frame("?sep1/1/500/3/1000/200/3/"));
    view->ButtonRead->click();
    EXPECT_EQ(view->Mode->currentIndex(), 1);
    EXPECT_EQ(view->Confirmations->currentIndex(), 1);
    EXPECT_EQ(view->ConfirmationTimeout->text(), QStringLiteral("500"));
    EXPECT_EQ(view->DelayBetweenPackets->text(), QStringLiteral("200"));
    EXPECT_EQ(States(view->Documents), TStates({ true, false, false, false, false }));
    // The read states are the base of the next click.
    Click(view->Documents, 4);
    EXPECT_EQ(States(view->Documents), TStates({ false, false, false, false, true }));

    // Mode 7 has no entry, so none is selected; 18 = 2 + 16 ticks rows 0 and 3.
    Printer.Reply(TEmulatorReply::Frame("?sep7/0/1/2/3/4/18/"));
    view->ButtonRead->click();
    EXPECT_EQ(view->Mode->currentIndex(), -1);
    EXPECT_EQ(States(view->Documents), TStates({ true, false, false, true, false }));

    // This answer starts with @sep instead of ?sep, so the fields stay as the previous answer set
    // them: the timeout remains 1 and does not become 9.
    Printer.Reply(TEmulatorReply::Frame("@sep0/0/9/9/9/9/1/"));
    view->ButtonRead->click();
    EXPECT_EQ(view->ConfirmationTimeout->text(), QStringLiteral("1"));
    EXPECT_EQ(States(view->Documents), TStates({ true, false, false, true, false }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ESCPOSViewTest, DocumentsSurviveReopening)
{
    {
        auto* view = Make<TESCPOSPrinterSettingsView>(206);
        Click(view->Documents, 2);
        view->ConfirmationTimeout->setText(QStringLiteral("250"));
        view->SaveState();
        delete view;
    }
    auto* view = Make<TESCPOSPrinterSettingsView>(206);
    EXPECT_EQ(States(view->Documents), TStates({ false, false, true, false, false }));
    EXPECT_EQ(view->ConfirmationTimeout->text(), QStringLiteral("250"));
    // Restored ticks are the base of the next click too; otherwise row 2 would stay ticked beside
    // row 4.
    Click(view->Documents, 4);
    EXPECT_EQ(States(view->Documents), TStates({ false, false, false, false, true }));
}

TEST_F(ESCPOSViewTest, ForceViewEnablesByTaskAndShowsTheAnswer)
{
    auto* view = Make<TForceESCPOSPrintoutView>(207);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ButtonSend->isEnabled());
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    Choose(view->PrintAction, 1);
    view->ButtonSend->click();

    Choose(view->Task, 0);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
    EXPECT_FALSE(view->PrintAction->isEnabled());
    const struct
    {
        QByteArray Answer;
        // Index -1 means nothing is selected. State 5 is unknown, and an answer starting with 1!f
        // lacks the expected 0!f, so neither may show a state.
        int Shown;
    } answers[] = { { "0!f1/", 1 }, { "0!f0/", 0 }, { "0!f5/", -1 }, { "1!f1/", -1 } };
    for (const auto& answer : answers) {
        Printer.Reply(TEmulatorReply::Frame(answer.Answer));
        view->ButtonRead->click();
        EXPECT_EQ(view->NextPrintoutState->currentIndex(), answer.Shown) << answer.Answer.constData();
    }
    Printer.Reply(TEmulatorReply::Frame("0!f1/"));
    view->ButtonRead->click();
    // Choosing the task again, even the same one, drops the answer left by the last read.
    Choose(view->Task, 0);
    EXPECT_EQ(view->NextPrintoutState->currentIndex(), -1);
    ASSERT_TRUE(WaitForSent(6));
    EXPECT_EQ(Sent().at(0), "1!f1/");
    EXPECT_EQ(Sent().at(1), "0!f1/");
}

} // namespace
