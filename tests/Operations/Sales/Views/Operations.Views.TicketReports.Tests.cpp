/*
 * Runs the ticket information, closure, report and concession views against a scripted printer.
 * Model decides what the printer answers to each command, the views are worked through their
 * buttons, and the tests check both the commands sent and what the views show. For the daily
 * report values, Block builds the printer's answer and BlockLines the memo text expected from it,
 * so the two must be changed together. Reading them means one range command and then 116#s
 * repeated until a report numbered zero, an error or the view's own limit ends it.
 */
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.AdditionalTicketInfo.h"
#include "Operations.Views.ConcessionGroups.h"
#include "Operations.Views.Concessions.h"
#include "Operations.Views.DailyReportsConcessions.h"
#include "Operations.Views.TaxiReceiptLines.h"
#include "Operations.Views.TicketItemClosure.h"
#include "Operations.Views.TicketReports.h"
#include "SalesReadsTestSupport.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.StringGrid.h"
#include <QLabel>

#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SalesTest;

namespace {

using TicketReportsTest = SalesReadsTest;

// The number is used twice, as the report number and as the count of concessions granted, so mixed
// up blocks show in both places. Block(3) is 113#X3/2025-03-15 23:59, a carriage return, then
// 1/7/37/3/: one active concession, index 7, value 37, granted 3 times.
QByteArray Block(int number)
{
    return "113#X" + QByteArray::number(number) + "/2025-03-15 23:59\r1/7/37/" + QByteArray::number(number) + "/";
}

// Eight lines for a block with one concession, the last of them empty. Joined lists therefore
// match a memo in which blocks follow each other.
QStringList BlockLines(int number)
{
    const QString n = QString::number(number);
    return { U("Nr raportu dobowego: ") + n, U("Data i czas raportu dobowego: 2025-03-15 23:59"),
        U("Ilość aktywnych ulg: 1"), U("---"), U("Indeks ulgi: 7"), U("Wartość ulgi: 37"),
        U("Ilość udzielonych ulg: ") + n, U("") };
}

// Splitting an empty text would give a list with one empty string. The empty list returned instead
// lets a memo with nothing in it equal a case that expects no lines.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Counts exact matches only, so the range command sent before the blocks is not counted.
qsizetype CountOf(const QList<QByteArray>& sent, const QByteArray& command)
{
    return std::count(sent.begin(), sent.end(), command);
}

TEST_F(TicketReportsTest, InfoAndClosureSendTheEditorsText)
{
    std::unique_ptr<TAdditionalTicketInfoView> info(Make<TAdditionalTicketInfoView>(131));
    std::unique_ptr<TTicketItemClosureView> closure(Make<TTicketItemClosureView>(132));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(closure, nullptr);
    info->Editor()->SetFormattedText(U("Łódź"));
    info->ButtonSend->click();
    // The closure is sent without touching its inputs and still makes a complete frame with an
    // empty text.
    closure->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    NoErrors();
    // The literal is split before the d because a hex escape takes in each hex digit that follows,
    // and d is one.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "@I\x9C\xA2"
                            "d\xA6\r",
            "0@L\r" }));
}

TEST_F(TicketReportsTest, EveryReportKindSendsItsCode)
{
    std::unique_ptr<TTicketReportsView> view(Make<TTicketReportsView>(133));
    ASSERT_NE(view, nullptr);
    // The loops below run to five, so a kind added to the list has to fail here first.
    ASSERT_EQ(view->ReportType->count(), 5);
    // The years differ while month and day agree, so swapped dates would show. They are sent with
    // two digits: 24;03;15;25;03;15.
    view->FromDate()->SetDateTime(At(2024, 3, 15, 0, 0, 0));
    view->ToDate()->SetDateTime(At(2025, 3, 15, 0, 0, 0));
    view->Cashier->setText(U("Łódź"));
    view->CashDesk->setText(U("2"));
    for (int kind = 0; kind < 5; ++kind) {
        Choose(view->ReportType, kind);
        view->ButtonSend->click();
    }
    ASSERT_TRUE(WaitForSent(5));
    NoErrors();
    // QList::value gives an empty array past the end, so a missing frame fails the comparison
    // instead of reading out of bounds. Kind 3 is expected to start with 24;03;15;25;03;15;23#o.
    const QList<QByteArray> sent = Sent();
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(sent.value(kind),
            "24;03;15;25;03;15;2" + QByteArray::number(kind)
                + "#o\x9C\xA2"
                  "d\xA6\r2\r");
}

TEST_F(TicketReportsTest, TheRangeTypeSwapsSelectorsAndNumbers)
{
    std::unique_ptr<TDailyReportsConcessionsView> view(Make<TDailyReportsConcessionsView>(138));
    ASSERT_NE(view, nullptr);
    // The view is never shown, so isVisible would be false for both inputs. isVisibleTo tells
    // whether the input would appear if the view did.
    EXPECT_FALSE(view->FromNumber->isVisibleTo(view.get()));
    EXPECT_TRUE(view->FromDate()->isVisibleTo(view.get()));
    Choose(view->RangeType, 1);
    EXPECT_TRUE(view->FromNumber->isVisibleTo(view.get()));
    EXPECT_TRUE(view->ToNumber->isEnabled());
    EXPECT_FALSE(view->FromDate()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->ToDate()->isEnabled());
}

TEST_F(TicketReportsTest, ReadsBlocksUntilReportZero)
{
    // Range is the first command expected, 114#s for numbers and 115#s for dates. Lines is the
    // whole memo afterwards.
    const struct
    {
        const char* Name;
        int RangeType;
        QList<QByteArray> Answers;
        QByteArray Range;
        QStringList Lines;
    } cases[] = {
        { "three blocks by numbers", 1, { Block(11), Block(12), Block(13), "113#X0/" }, "114#s5/x/",
            BlockLines(11) + BlockLines(12) + BlockLines(13) },
        { "report zero at once by dates", 0, { "113#X0/" }, "115#s2024-03-15\r2025-03-15\r", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new model for each case, so answers left from the case before cannot be served to this
        // one.
        TPrinterModel model;
        Printer.SetResponder(model.Responder());
        // The list of sent frames keeps growing through the loop, so each case looks only at what
        // came after this point.
        const qsizetype from = Sent().size();
        model.AnswerInTurn("116#s", c.Answers, true);
        std::unique_ptr<TDailyReportsConcessionsView> view(Make<TDailyReportsConcessionsView>(138));
        Choose(view->RangeType, c.RangeType);
        // Numbers and dates are both filled in each case, so the range type alone decides which
        // are sent. The spaces around 5 are dropped and the x goes out as it is: 114#s5/x/.
        view->FromNumber->setText(U("  5 "));
        view->ToNumber->setText(U("x"));
        view->FromDate()->SetDateTime(At(2024, 3, 15, 0, 0, 0));
        view->ToDate()->SetDateTime(At(2025, 3, 15, 0, 0, 0));
        // Old text must go even when the first answer is already report zero and no block replaces
        // it.
        view->Data->setPlainText(U("old"));
        view->ButtonRead->click();
        NoErrors();
        EXPECT_EQ(MemoLines(view->Data), c.Lines);
        const QList<QByteArray> sent = SentSince(from);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), c.Range);
        // The closing zero report takes a request too: three blocks need four, and none needs one.
        EXPECT_EQ(CountOf(sent, "116#s"), c.Answers.size());
    }
}

TEST_F(TicketReportsTest, APrinterThatNeverEndsIsAskedTenThousandTimes)
{
    // Ten thousand round trips on a loaded machine: one slow answer must not
    // end the read.
    Session.Close();
    Session.Open(EmulatorConfig::Client(Port, 5000));
    // The same block comes back for each request, so the zero report that normally ends the
    // reading never arrives.
    Model.Answer("116#s", Block(3), true);
    std::unique_ptr<TDailyReportsConcessionsView> view(Make<TDailyReportsConcessionsView>(138));
    view->ButtonRead->click();
    NoErrors();
    // Reaching the limit is a normal end: no error is shown and the blocks read so far stay. At
    // ten thousand requests the eight lines of each make 80000 in the memo.
    EXPECT_EQ(CountOf(Sent(), "116#s"), TDailyReportsConcessionsView::MaxBlockRequests);
    EXPECT_EQ(MemoLines(view->Data).size(), BlockLines(3).size() * TDailyReportsConcessionsView::MaxBlockRequests);
}

TEST_F(TicketReportsTest, TheMemoShowsWhatWasReadBeforeAFailure)
{
    // The second answer lacks the 113# that a block begins with, so it is refused and quoted in
    // the message. The block before it must not be lost.
    Model.AnswerInTurn("116#s", { Block(21), "X21/" }, true);
    std::unique_ptr<TDailyReportsConcessionsView> view(Make<TDailyReportsConcessionsView>(138));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), U("Niepoprawna odpowiedź wartości ulg: X21/"));
    EXPECT_EQ(MemoLines(view->Data), BlockLines(21));
}

// In the modes 2 and 3 a result frame follows each data answer late: every
// read takes its own and gets its answer.
TEST_F(TicketReportsTest, TicketReadsInTheAutomaticModes)
{
    for (TErrorHandlingMode mode : { ehmDisplayAndAutoSend, ehmAutoSend }) {
        SCOPED_TRACE(int(mode));
        TPrinterModel model;
        Printer.SetResponder(model.Responder());
        // The session and the model must be given the same mode, or one side would wait for result
        // frames the other does not send.
        UseErrorMode(mode);
        model.SetErrorMode(mode);
        model.SetResultTiming(TPrinterModel::TResultOrder::AfterAnswer, LateMs);
        // The answer lists two concessions, 3 and 4, and each is then read with a command of its
        // own, 112;3#s and 112;4#s.
        model.Answer("110#s", "110#X2;3/4/", true);
        model.Answer("112;3#s", "112#X3/1/37/a/b/A\r", true);
        model.Answer("112;4#s", "112#X4/2/5$/a/b/B\r", true);
        model.Answer("111#s", "111#X1;1/G\r", true);
        model.AnswerInTurn("116#s", { Block(1), Block(2), Block(3), "113#X0/" }, true);

        // The three views read one after another over the same session, so a late result frame
        // left behind by one would get in the way of the next.
        std::unique_ptr<TConcessionsView> concessions(Make<TConcessionsView>(128));
        concessions->ButtonRead->click();
        std::unique_ptr<TConcessionGroupsView> groups(Make<TConcessionGroupsView>(129));
        groups->ButtonRead->click();
        std::unique_ptr<TDailyReportsConcessionsView> values(Make<TDailyReportsConcessionsView>(138));
        Choose(values->RangeType, 1);
        values->ButtonRead->click();
        NoErrors();
        // The names sit in column 4, one row for each concession in the order of the list: A from
        // number 3, B from number 4.
        EXPECT_EQ(concessions->Concessions->Cells(4, 1), U("A"));
        EXPECT_EQ(concessions->Concessions->Cells(4, 2), U("B"));
        EXPECT_EQ(groups->ConcessionGroups->Cells(1, 1), U("G"));
        EXPECT_EQ(MemoLines(values->Data), BlockLines(1) + BlockLines(2) + BlockLines(3));
    }
}

TEST_F(TicketReportsTest, TheTicketViewsWorkInEnglish)
{
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        // One block, then the end: with the range command in front, this read sends three frames.
        Model.AnswerInTurn("116#s", { Block(5), "113#X0/" }, true);
        std::unique_ptr<TDailyReportsConcessionsView> values(Make<TDailyReportsConcessionsView>(138));
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->Title->text(), QStringLiteral("Concession values read for a range of daily reports"));
        values->ButtonRead->click();
        std::unique_ptr<TConcessionsView> concessions(Make<TConcessionsView>(128));
        EXPECT_EQ(concessions->Concessions->Cells(3, 0), QStringLiteral("Amount"));
        // The agreed-price type is the printer's own word and still sends.
        std::unique_ptr<TTaxiReceiptLinesView> taxi(Make<TTaxiReceiptLinesView>(164));
        EXPECT_EQ(taxi->Lines->Cells(0, 0), QStringLiteral("Service type"));
        taxi->Lines->SetCells(0, 1, QStringLiteral("CENA UMOWNA"));
        taxi->ButtonSend->click();
        NoErrors();
        const QStringList lines = MemoLines(values->Data);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), Translate(U("Nr raportu dobowego")) + QStringLiteral(": 5"));
        // Guards the check above, which would also pass if Translate gave the Polish text back
        // unchanged.
        EXPECT_NE(lines.first(), U("Nr raportu dobowego: 5"));
        // Three frames from the reading and one from the taxi line. The concessions view is only
        // made, never read, so it adds none.
        ASSERT_TRUE(WaitForSent(4));
        EXPECT_EQ(Sent().back(), "0xl//");
    }
    // Done after the views are gone, as the language outlives the test and the others expect
    // Polish texts.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace
