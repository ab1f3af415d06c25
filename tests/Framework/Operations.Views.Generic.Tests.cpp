// Every generic operation through its view against the scripted printer:
// the exact command the printer gets and what the view shows.
#include "Operations.Views.Busy.h"
#include "Operations.Views.ComboEdit.h"
#include "Operations.Views.ComboMemo.h"
#include "Operations.Views.DualCombo.h"
#include "Operations.Views.DualEdit.h"
#include "Operations.Views.EditCheck.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.PagedRead.h"
#include "Operations.Views.Read.h"
#include "Operations.Views.ReadCombo.h"
#include "Operations.Views.ReadInput.h"
#include "Operations.Views.SingleEdit.h"
#include "Operations.Views.State.h"

#include "App.ExceptionGuard.h"
#include "AppTestSupport.h"
#include "Communication.Logger.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.InputTable.h"
#include "Protocol.Commands.Reads.Table.h"
#include "Protocol.Translation.h"
#include "TestWait.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

// A session on loopback to the scripted printer and an owner form for the
// views; any error a click raises is collected instead of shown.
class GenericViewTest : public AppTest::TScriptedSessionTest
{
protected:
    // The view becomes a child of Owner, yet the tests also hold it in a unique_ptr. That works
    // because the pointer goes first and a deleted child takes itself off its parent's list. A
    // function that returns a value cannot use ASSERT, so a null view is passed on for the caller
    // to check.
    TOperationView* MakeView(int id)
    {
        TOperationView* view = Operations::Views::Factory::CreateOperationView(id, &Owner, &Session);
        EXPECT_NE(view, nullptr) << id;
        return view;
    }

    // The frames the printer got, status bytes left out.
    std::vector<TEmulatorRequest> Frames() const { return AppTest::FrameRequests(Printer); }

    ::testing::AssertionResult WaitForFrames(size_t count) const
    {
        // Waits for at least count frames, so it does not notice extra ones; a test that needs an
        // exact number compares the size of Frames() as well.
        return TestWait::Until([&] { return Frames().size() >= count; }, std::to_string(count) + " frames");
    }

    QWidget Owner;
};

template <typename TView> TView* As(TOperationView* view)
{
    // A view of another type gives null and a recorded failure, but the test goes on unless the
    // caller stops it.
    auto* typed = dynamic_cast<TView*>(view);
    EXPECT_NE(typed, nullptr);
    return typed;
}

QStringList MemoLines(const QPlainTextEdit* memo)
{
    return Operations::Views::State::MemoLines(memo);
}

// One command operation: how its view is filled and the command it sends.
struct TCommandCase
{
    int Id;
    const char* ClassName;
    // May be empty; the view then sends what its controls hold right after creation.
    std::function<void(TOperationView*)> Fill;
    // The payload without check digits; whether the frame had valid ones is compared through
    // WithCheck.
    QByteArray Expected;
    bool WithCheck = true;
};

// Finds the field by its object name, so renaming a control in a view breaks the cases that use
// it. The ASSERT ends this helper, not the test that called it.
void SetEdit(TOperationView* view, const char* name, const QString& text)
{
    auto* edit = view->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// The index counts from zero. A changed index emits the combo's signals, so controls that depend
// on the choice follow as they would after a user's pick.
void SetCombo(TOperationView* view, const char* name, int index)
{
    auto* combo = view->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_NE(combo, nullptr) << name;
    combo->setCurrentIndex(index);
}

std::vector<TCommandCase> CommandCases()
{
    // Makes the Fill function for views with one field. Name and text are captured by value
    // because the function runs long after CommandCases has returned.
    auto edit
        = [](const char* name, QString text) { return [name, text](TOperationView* v) { SetEdit(v, name, text); }; };
    return {
        // Fixed commands.
        { 48, "TSimpleCommandView", nullptr, "@SRP" },
        { 98, "TSimpleCommandView", nullptr, "$m" },
        { 174, "TSimpleCommandView", nullptr, "1@db" },
        { 149, "TSimpleCommandView", nullptr, "@dc" },
        { 115, "TSimpleCommandView", nullptr, "^d0/0/" },
        { 188, "TSimpleCommandView", nullptr, "@RUN252/" },
        { 170, "TSimpleCommandView", nullptr, "4#p" },
        { 51, "TSimpleCommandView", nullptr, "*a" },
        // One typed value.
        { 68, "TSingleEditView", edit("ValueEdit", QStringLiteral("ABC")), "1$oABC\r" },
        { 87, "TSingleEditView", edit("ValueEdit", QStringLiteral("XY123")), "^pXY123\r" },
        { 35, "TSingleEditView",
            [](TOperationView* v) {
                // The session's ignored parameter goes in front of the command, and the amount is
                // trimmed and gets a decimal point: "7;" and " 1,50 " become "7;#w1.50" and a
                // carriage return.
                v->Session()->SetIgnoredParameter(QStringLiteral("7;"));
                SetEdit(v, "ValueEdit", QStringLiteral(" 1,50 "));
            },
            "7;#w1.50\r" },
        { 36, "TSingleEditView", edit("ValueEdit", QStringLiteral("2,5")), "#z2.5/" },
        { 50, "TSingleEditView", edit("ValueEdit", QStringLiteral("Lek")), "*cLek\r" },
        { 55, "TSingleEditView", edit("ValueEdit", QStringLiteral("Lek")), "*zLek\r" },
        { 169, "TSingleEditView", edit("ValueEdit", QStringLiteral("Anna")), "3#pAnna\r" },
        { 195, "TSingleEditView", edit("ValueEdit", QStringLiteral("JPK-7")), "!EDBJPK-7/" },
        // A list item selects the command.
        { 19, "TComboCommandView", [](TOperationView* v) { SetCombo(v, "ValueCombo", 1); }, "1#a" },
        { 38, "TComboCommandView", nullptr, "1@d" },
        { 153, "TComboCommandView", nullptr, "#FWUPD1/" },
        // Two typed values.
        { 39, "TDualEditView",
            [](TOperationView* v) {
                // The two values end differently: the currency name closes with a carriage return,
                // the amount with a slash. The amount is normalised as well, from " 4,35 " to
                // "4.35".
                SetEdit(v, "ValueEdit1", QStringLiteral("EUR"));
                SetEdit(v, "ValueEdit2", QStringLiteral(" 4,35 "));
            },
            "&cEUR\r4.35/" },
        { 167, "TDualEditView",
            [](TOperationView* v) {
                SetEdit(v, "ValueEdit1", QStringLiteral("stare"));
                SetEdit(v, "ValueEdit2", QStringLiteral("nowe"));
            },
            "5#pstare\rnowe\r" },
        { 168, "TDualEditView",
            [](TOperationView* v) {
                // Both fields are text here, so both close with a carriage return.
                SetEdit(v, "ValueEdit1", QStringLiteral("Ewa"));
                SetEdit(v, "ValueEdit2", QStringLiteral("1234"));
            },
            "2#pEwa\r1234\r" },
        // A list and a typed value.
        { 114, "TComboEditView",
            [](TOperationView* v) {
                // The item chosen here must not survive the LoadState call that follows; if it
                // did, the command would start with something other than the expected "100;1$z".
                SetCombo(v, "ValueCombo", 3);
                v->LoadState(); // the list returns to the tax number
                SetEdit(v, "ValueEdit", QStringLiteral("5260250274"));
            },
            "100;1$z5260250274\r" },
        { 187, "TComboEditView",
            [](TOperationView* v) {
                // The index ends up in the command: item 1 gives "@SPRN1/", and the file name
                // follows it.
                SetCombo(v, "ValueCombo", 1);
                SetEdit(v, "ValueEdit", QStringLiteral("wydruk.txt"));
            },
            "@SPRN1/wydruk.txt\r" },
        { 209, "TComboEditView",
            [](TOperationView* v) {
                SetCombo(v, "ValueCombo", 1);
                // Polish letters go out without their marks, so "żółw" is expected as "zolw",
                // while the rest of the address stays unchanged.
                SetEdit(v, "ValueEdit", QStringLiteral("https://example.invalid/żółw"));
            },
            "1!qrhttps://example.invalid/zolw\r" },
        // The customer display.
        { 26, "TComboMemoView",
            [](TOperationView* v) {
                // Item 7 takes its text from the memo and sends it with a carriage return and line
                // feed at the end. This is the one case in the table whose frame has no check
                // digits.
                SetCombo(v, "ValueCombo", 7);
                v->findChild<QPlainTextEdit*>(QStringLiteral("ContentsMemo"))->setPlainText(QStringLiteral("ABC"));
            },
            "101$dABC\r\n", false },
        // A typed value and an option box.
        { 42, "TEditCheckView",
            [](TOperationView* v) { v->findChild<QCheckBox*>(QStringLiteral("CheckOption"))->setChecked(true); },
            "7;1#l" },
        // Two lists.
        { 56, "TDualComboView",
            [](TOperationView* v) {
                // The first list is set first because its choice decides whether the second is
                // usable. The indexes 1 and 3 then appear in this order in "1;3#y".
                SetCombo(v, "Combo1", 1);
                SetCombo(v, "Combo2", 3);
            },
            "1;3#y" },
        { 201, "TDualComboView", nullptr, "!p-1/-1/" },
    };
}

class CommandViews : public GenericViewTest, public ::testing::WithParamInterface<TCommandCase>
{
};

} // namespace

// Runs the whole path of a command for one table row: the factory builds the view from its id,
// Fill sets the controls, a click sends, and the frame that reached the printer is compared.
TEST_P(CommandViews, SendTheirCommand)
{
    const TCommandCase& c = GetParam();
    std::unique_ptr<TOperationView> view(MakeView(c.Id));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ClassName(), QString::fromLatin1(c.ClassName));
    if (c.Fill)
        c.Fill(view.get());
    QPushButton* send = view->PrimaryButton();
    ASSERT_NE(send, nullptr);
    send->click();
    // Checked before the wait, so that a click that failed shows its own message ahead of a
    // missing frame.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_TRUE(WaitForFrames(1));
    // Frames() returns a new vector, so the frame is copied; a reference to its front would dangle
    // after this statement.
    const TEmulatorRequest first = Frames().front();
    EXPECT_EQ(first.Payload, c.Expected);
    EXPECT_EQ(first.HasValidCheck, c.WithCheck);
    // After the click both the button and the runner must be free again, or the user's next
    // command would be dropped.
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

// The id makes the test name, such as op48. Ids must therefore stay unique within the table,
// because GoogleTest refuses two instances with the same name.
INSTANTIATE_TEST_SUITE_P(Generic, CommandViews, ::testing::ValuesIn(CommandCases()),
    [](const ::testing::TestParamInfo<TCommandCase>& info) { return "op" + std::to_string(info.param.Id); });

TEST_F(GenericViewTest, TheBeepGoesOutAsOneUnframedByte)
{
    std::unique_ptr<TOperationView> view(MakeView(43));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ClassName(), "TSimpleCommandView");
    view->PrimaryButton()->click();
    EXPECT_TRUE(Errors.isEmpty());
    // A lone byte is no frame, so this test looks at the raw bytes received instead of Frames().
    ASSERT_TRUE(Printer.WaitForReceived(1));
    EXPECT_EQ(Printer.Received(), QByteArray("\x07"));
}

TEST_F(GenericViewTest, AFailingCommandReachesTheHandlerAndReenablesTheButton)
{
    // The printer model and the session are set to the same error mode before the command goes
    // out.
    Model.SetErrorMode(ehmAutoSend);
    Session.SetErrorHandlingMode(ehmAutoSend);
    // Makes the model reject this one command with error 17, so that the click fails although the
    // connection works.
    Model.Fail("@SRP", 17);
    std::unique_ptr<TOperationView> view(MakeView(48));
    ASSERT_NE(view, nullptr);
    view->PrimaryButton()->click();
    // Exactly one: the failure must neither be swallowed nor reported twice.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(view->PrimaryButton()->isEnabled());
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

// ---------------------------------------------------------------------------
// Reads

namespace {

// One read operation: the request, the printer's answer and the lines shown.
// Without expected lines the view must show what the table's parser makes of
// the answer (the parsers' own formats are tested with the tables).
struct TReadCase
{
    int Id;
    const char* ClassName;
    QByteArray Request;
    int RequestCheck; // 1 with check digits, 0 without, -1 not checked
    QByteArray Answer;
    // Tells the model whether to put check digits on its answer.
    bool AnswerCheck;
    // Empty means that ParsedLines supplies the expectation. A row can't ask for an empty memo
    // this way, because the test also requires the expected lines not to be empty.
    QStringList Lines;
    // Has to set up what Request shows, for example the "9;" in front of "#c".
    std::function<void(TOperationView*)> Fill = nullptr;
};

// Looks the id up in the three read tables in turn and runs the answer through the parser found
// there, then through the translation. An id that no table knows gives an empty list, which the
// calling test reports as a failure.
QStringList ParsedLines(int id, const QByteArray& answer)
{
    const QString text = QString::fromLatin1(answer);
    TReadSpec read;
    if (Protocol::Commands::Reads::TryGetReadCommand(id, read))
        return Protocol::Translation::TranslateLines(read.Parse(text));
    TReadInputSpec input;
    if (Protocol::Commands::Reads::TryGetReadInputCommand(id, input))
        return Protocol::Translation::TranslateLines(input.Parse(text));
    TReadComboSpec combo;
    // Takes the parser of the first variant, so a combo row without lines of its own must use a
    // request and an answer that belong to that variant.
    if (Protocol::Commands::Reads::TryGetReadComboCommand(id, combo))
        return Protocol::Translation::TranslateLines(combo.Variants.front().Parse(text));
    return {};
}

std::vector<TReadCase> ReadCases()
{
    // Rows with lines of their own pin the exact text on screen: "@dc17/" has to show the drawer
    // counter as 17. The other rows check that the view shows the parser's result unchanged.
    return {
        { 23, "TReadView", "9;#c", 1, "#C24;05;17;13;45", false, {},
            [](TOperationView* v) { v->Session()->SetIgnoredParameter(QStringLiteral("9;")); } },
        { 45, "TReadView", "#n", 1, "#E0", false, {} },
        { 63, "TReadView", "&a", 1, "#A1/", false, {} },
        { 64, "TReadView", "@dc1/", 1, "@dc17/", true, { QStringLiteral("Wartość licznika otwarć szuflady: 17") } },
        { 112, "TReadView", "@p1/", 1, "@p1234/", true, { QStringLiteral("Ilość zadrukowanego papieru [mm]: 1234") } },
        { 116, "TReadView", "117#s", 1, "117#XABC\r", true, { QStringLiteral("ABC") } },
        { 127, "TReadView", "1#p", 1, "#PAnna\r1/", true, {} },
        { 134, "TReadView", "110#s", 1, "110#X1/2/", true, {} },
        { 136, "TReadView", "111#s", 1, "111#X1/2/", true, {} },
        { 152, "TReadView", "?FWUPD", 1, "?FWUPD1/", true, {} },
        { 154, "TReadView", "?PROC", 1, "?PROC1/2/", true, {} },
        { 180, "TReadView", "0?gsKey", 1, "$gsKey2024-01-01/", true, {} },
        { 182, "TReadView", "?vu", 1, "$vu1.2.3/", true, { QStringLiteral("Wersja: 1.2.3") } },
        { 183, "TReadView", "?Cpdc", 1, "$Cpdc1/", true, {} },
        { 185, "TReadView", "211#s", 1, "211#X1/", true, {} },
        { 189, "TReadView", "?e", 1, "?e1/", true, {} },
        { 191, "TReadView", "?f", 1, "?f1/2/", true, {} },
        { 203, "TReadView", "?dns", 1, "1$dns8.8.8.8/", true, {} },
        { 25, "TReadInputView", "$gChleb\rA/", 1, "$G1/", false, {},
            [](TOperationView* v) {
                // The two fields are joined into one request, the first closed by a carriage
                // return and the second by a slash: "$gChleb", then "A/".
                SetEdit(v, "Edit1", QStringLiteral("Chleb"));
                SetEdit(v, "Edit2", QStringLiteral("A"));
            } },
        { 40, "TReadInputView", "&mEUR\r", 1, "#M4.35/", true, {} },
        { 135, "TReadInputView", "112;1#s", 1, "112#X1/", true, {} },
        { 137, "TReadInputView", "113#s1/", 1, "113#X1/", true, {} },
        { 21, "TReadComboView", "#u", 0, "#U1/", false, {} },
        { 66, "TReadComboView", "0?D", 1, "0?D1/2/", true, {} },
        { 126, "TReadComboView", "0$i", -1, "0$I1/", true, {} },
        { 177, "TReadComboView", "?DevID", 1, "$DevIDABC/", false, {} },
        { 186, "TReadComboView", "1?EFTa", 1, "1?EFTa0/", true, {} },
        { 190, "TReadComboView", "101#s", 1, "101#X1/", false, {} },
        { 211, "TReadComboView", "@PROC0/", 1, "@PROC1/", false, {} },
    };
}

class ReadViews : public GenericViewTest, public ::testing::WithParamInterface<TReadCase>
{
};

} // namespace

// Covers the three kinds of read view through their common type, TGenericReadView, whose read
// button, copy button and memo are all the test needs.
TEST_P(ReadViews, SendTheirRequestAndShowTheAnswer)
{
    const TReadCase& c = GetParam();
    // Must be in place before the click, since the read sends its request and waits for the answer
    // within it.
    Model.Answer(c.Request, c.Answer, c.AnswerCheck);
    std::unique_ptr<TOperationView> view(MakeView(c.Id));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ClassName(), QString::fromLatin1(c.ClassName));
    if (c.Fill)
        c.Fill(view.get());
    auto* read = As<TGenericReadView>(view.get());
    ASSERT_NE(read, nullptr);
    // Nothing has been read yet, so there is nothing to copy; the button follows the memo's
    // contents below.
    EXPECT_FALSE(read->ButtonCopy->isEnabled());
    read->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // No wait is needed here: the printer must have had the request before it could answer it.
    ASSERT_FALSE(Frames().empty());
    EXPECT_EQ(Frames().front().Payload, c.Request);
    if (c.RequestCheck >= 0) {
        EXPECT_EQ(Frames().front().HasValidCheck, c.RequestCheck == 1);
    }
    // Lines given in the row win; otherwise the parser's own result is the measure.
    const QStringList expected = c.Lines.isEmpty() ? ParsedLines(c.Id, c.Answer) : c.Lines;
    EXPECT_EQ(MemoLines(read->ResultMemo), expected);
    // Guards against an empty comparison: if the parser found nothing and the memo stayed empty,
    // the two would match without proving a read.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(read->ButtonCopy->isEnabled(), !expected.isEmpty());

    // A click while another action runs does nothing: nothing sent, the answer stays.
    const auto sent = Frames().size();
    // The button is still enabled in here, so the click does reach the view and it is the runner
    // that drops it. A disabled button would pass the checks below for the wrong reason.
    Operations::Views::Busy::RunBusy([&] {
        ASSERT_TRUE(read->ButtonRead->isEnabled());
        read->ButtonRead->click();
    });
    EXPECT_EQ(Frames().size(), sent);
    EXPECT_EQ(MemoLines(read->ResultMemo), expected);
    EXPECT_TRUE(read->ButtonCopy->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Generic, ReadViews, ::testing::ValuesIn(ReadCases()),
    [](const ::testing::TestParamInfo<TReadCase>& info) { return "op" + std::to_string(info.param.Id); });

// ---------------------------------------------------------------------------
// Paged reads

namespace {

// Adds no frame or check digits; it turns a literal into the byte array type of Payload. The text
// ends at its first zero byte.
QByteArray Framed(const char* payload)
{
    return QByteArray(payload);
}

} // namespace

TEST_F(GenericViewTest, PagedReadsFollowTheRecordsToTheEnd)
{
    // The record reads as name, number and status: "Jan", 1 and 1 become number 1, available.
    Model.Answer("7;0#p", "#PJan\r1/1/", true);
    // A record with an empty name ends the read and is not shown; the closing line takes its
    // place.
    Model.Answer("7;1#p", "#P\r", true);
    std::unique_ptr<TOperationView> view(MakeView(172));
    auto* paged = As<TPagedReadView>(view.get());
    ASSERT_NE(paged, nullptr);
    paged->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(MemoLines(paged->ResultMemo),
        (QStringList {
            QStringLiteral("Numer: 1, Nazwa: \"Jan\", Status: Dostępny"), QStringLiteral("--- KONIEC ODCZYTU ---") }));
    const auto frames = Frames();
    // Two requests, with the index after "7;" counting up from 0. A third would mean that the
    // empty record was not taken as the end.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Payload, Framed("7;0#p"));
    EXPECT_EQ(frames[1].Payload, Framed("7;1#p"));
    EXPECT_TRUE(paged->ButtonCopy->isEnabled());
}

TEST_F(GenericViewTest, TheGoodsReadAsksForTheNextRecordUntilTheFlagEnds)
{
    // The replies are queued in the order of the requests. A leading 1 announces a record and the
    // leading 0 of the last one ends the read.
    Printer.Reply(TEmulatorReply::Frame("1$dbChleb\rA/"));
    Printer.Reply(TEmulatorReply::Frame("1$dbMleko\rB/"));
    Printer.Reply(TEmulatorReply::Frame("0$db"));
    std::unique_ptr<TOperationView> view(MakeView(173));
    auto* paged = As<TPagedReadView>(view.get());
    ASSERT_NE(paged, nullptr);
    paged->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(MemoLines(paged->ResultMemo),
        (QStringList { QStringLiteral("Nazwa: \"Chleb\", Stawka PTU: A"),
            QStringLiteral("Nazwa: \"Mleko\", Stawka PTU: B"), QStringLiteral("--- KONIEC ODCZYTU ---") }));
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    // The first request differs from the following ones: "1?db" starts the list and "2?db" asks
    // for the next record, repeated until the flag ends it.
    EXPECT_EQ(frames[0].Payload, Framed("1?db"));
    EXPECT_EQ(frames[1].Payload, Framed("2?db"));
    EXPECT_EQ(frames[2].Payload, Framed("2?db"));
}

TEST_F(GenericViewTest, TheNetworkInterfaceReadStopsAtItsLimit)
{
    // Answers without check digits, none of which ends the read.
    Model.Answer("?if", "1$ifeth0\r00:11:22\r10.0.0.5\r255.0.0.0\r10.0.0.1\r0/1/", false);
    std::unique_ptr<TOperationView> view(MakeView(178));
    auto* paged = As<TPagedReadView>(view.get());
    ASSERT_NE(paged, nullptr);
    paged->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QStringList lines = MemoLines(paged->ResultMemo);
    // The 256 records take 8 lines apiece, seven fields and a blank one, and the closing line is
    // added: 2049 in total.
    ASSERT_EQ(lines.size(), 256 * 8 + 1);
    EXPECT_EQ(lines.mid(0, 8),
        (QStringList { QStringLiteral("Nazwa interfejsu: eth0"), QStringLiteral("Adres MAC: 00:11:22"),
            QStringLiteral("Adres IP: 10.0.0.5"), QStringLiteral("Maska: 255.0.0.0"), QStringLiteral("Brama: 10.0.0.1"),
            QStringLiteral("Bezprzewodowy: nie"), QStringLiteral("Aktywny: tak"), QString() }));
    // The closing line names the limit, so a list that was cut off can't be mistaken for one read
    // to its end.
    EXPECT_EQ(lines.last(), QStringLiteral("--- przerwano po 256 rekordach (limit) ---"));
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 256u);
    // The first request starts with 0 and the last one with 1. The single answer stored under
    // "?if" serves both forms.
    EXPECT_EQ(frames.front().Payload, Framed("0?if"));
    EXPECT_EQ(frames.back().Payload, Framed("1?if"));
}

TEST_F(GenericViewTest, AnAbortDuringAPagedReadShowsWhatWasReadSoFar)
{
    Model.Answer("7;0#p", "#PJan\r1/1/", true);
    Model.Answer("7;1#p", "#PEwa\r2/0/", true);
    int sent = 0;
    // The user's abort comes while the third request goes out.
    Session.OnLog = [&](const QString& line) {
        // The arrow marks an outgoing request in the log. Two are let through and the third throws
        // from inside the log callback, so exactly two records have been answered by then.
        if (line.contains(QLatin1String("-> ")) && ++sent == 3)
            throw ECommunicationAborted(QStringLiteral("Przerwano przez użytkownika."));
    };
    std::unique_ptr<TOperationView> view(MakeView(172));
    auto* paged = As<TPagedReadView>(view.get());
    ASSERT_NE(paged, nullptr);
    paged->ButtonRead->click();
    // The callback counts in a local variable, so it is taken off before the test ends.
    Session.OnLog = nullptr;
    // An abort by the user is no error: the handler hears nothing and the memo closes with its own
    // line for it.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(MemoLines(paged->ResultMemo),
        (QStringList { QStringLiteral("Numer: 1, Nazwa: \"Jan\", Status: Dostępny"),
            QStringLiteral("Numer: 2, Nazwa: \"Ewa\", Status: Niedostępny"), QStringLiteral("--- przerwano ---") }));
}

TEST_F(GenericViewTest, AFailedReadEmptiesTheMemoSoThatNoEarlierAnswerPassesForItsOwn)
{
    // Each case has one answer for the first click and silence for the second. The paged view gets
    // an empty record first, which ends its read after one request and leaves the silence for the
    // next click.
    const struct
    {
        int Id;
        std::vector<TEmulatorReply> Replies;
    } cases[] = {
        { 23, { TEmulatorReply::Frame("#C24;05;17;13;45", TCheck::None), TEmulatorReply::Silence() } },
        { 172, { TEmulatorReply::Frame("#P\r"), TEmulatorReply::Silence() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        // The cases share one fixture, so the error left by the previous round has to go before
        // this one counts its own.
        Errors.clear();
        for (const TEmulatorReply& reply : c.Replies)
            Printer.Reply(reply);
        std::unique_ptr<TOperationView> view(MakeView(c.Id));
        auto* read = As<TGenericReadView>(view.get());
        ASSERT_NE(read, nullptr);
        read->ButtonRead->click();
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        // The memo and the copy button must hold a result first; otherwise finding them empty
        // after the failure would prove nothing.
        ASSERT_FALSE(read->ResultMemo->toPlainText().isEmpty());
        ASSERT_TRUE(read->ButtonCopy->isEnabled());
        read->ButtonRead->click();
        EXPECT_EQ(Errors.size(), 1);
        // The earlier answer must go together with its copy button, while the read button stays
        // usable for another try.
        EXPECT_TRUE(read->ResultMemo->toPlainText().isEmpty());
        EXPECT_FALSE(read->ButtonCopy->isEnabled());
        EXPECT_TRUE(read->ButtonRead->isEnabled());
    }
}

TEST_F(GenericViewTest, ABurstOfClicksDuringASlowAnswerSendsOneRequest)
{
    // The printer holds its answer until the clicks have queued up behind the
    // running read, as a window system queues them while the GUI thread waits.
    std::promise<void> asked;
    std::promise<void> clicked;
    // A shared future can be copied along with the responder that captures it, which a plain
    // future can't.
    std::shared_future<void> clicksQueued = clicked.get_future().share();
    std::future<void> requestArrived = asked.get_future();
    // Holds back the first request only. The flag is also needed because a promise can be
    // fulfilled once, and a second set_value would throw when the last click of this test sends
    // its request.
    Printer.SetResponder([&asked, clicksQueued, first = true](const TEmulatorRequest&) mutable {
        if (std::exchange(first, false)) {
            asked.set_value();
            // Limited in time, so that a failure elsewhere ends in a failed check and not in a
            // test that hangs.
            clicksQueued.wait_for(std::chrono::milliseconds(TestWait::DeadlockGuardMs));
        }
        return TEmulatorReply::Frame("#C24;05;17;13;45", TCheck::None);
    });
    std::unique_ptr<TOperationView> view(MakeView(23));
    auto* read = As<TGenericReadView>(view.get());
    ASSERT_NE(read, nullptr);
    Owner.show();
    QPushButton* button = read->ButtonRead;
    const QPointF inside = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(inside);
    std::vector<QMouseEvent*> clicks;
    // Makes 200 full clicks of a press and a release, since a button counts a click on the release
    // that follows a press inside it.
    for (int i = 0; i < 200; ++i) {
        clicks.push_back(
            new QMouseEvent(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        clicks.push_back(
            new QMouseEvent(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    // A second thread is needed because the GUI thread is held by the read. It touches no widget
    // and just posts events, which Qt allows from other threads; postEvent also takes over
    // ownership of the events.
    std::thread user([&] {
        requestArrived.wait_for(std::chrono::milliseconds(TestWait::DeadlockGuardMs));
        for (QMouseEvent* event : clicks)
            QCoreApplication::postEvent(button, event);
        clicked.set_value();
    });
    // Starts the read and returns after its answer; by then the other thread has put its clicks in
    // the queue.
    button->click();
    user.join();
    // The condition is never true, so the wait runs its full length and a second request sent late
    // would still be counted below.
    AppTest::WaitFor([] { return false; }, 200);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // One request for 201 clicks: those that came during the read are gone and must not start
    // reads of their own afterwards.
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_FALSE(read->ResultMemo->toPlainText().isEmpty());
    EXPECT_TRUE(button->isEnabled());
    // The next click of its own runs again.
    button->click();
    EXPECT_EQ(Frames().size(), 2u);
}

TEST_F(GenericViewTest, APagedReadRefusedWhileAnotherActionRunsLeavesTheMemo)
{
    std::unique_ptr<TOperationView> view(MakeView(172));
    auto* paged = As<TPagedReadView>(view.get());
    ASSERT_NE(paged, nullptr);
    // Stands in for an earlier answer. A read that starts and fails empties the memo, so the text
    // survives only if the refusal comes before that step.
    paged->ResultMemo->setPlainText(QStringLiteral("poprzednio"));
    // Refused because another action runs: nothing is read and nothing is
    // lost either.
    Operations::Views::Busy::RunBusy([&] { paged->ButtonRead->click(); });
    EXPECT_EQ(paged->ResultMemo->toPlainText(), QStringLiteral("poprzednio"));
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// ---------------------------------------------------------------------------
// Behaviour of single views

TEST_F(GenericViewTest, AResetIsSentCheckedAndFollowedByARead)
{
    // Answers the read that follows the reset, with the counter now at 0.
    Model.Answer("@dc1/", "@dc0/", true);
    std::unique_ptr<TOperationView> view(MakeView(64));
    auto* read = As<TReadView>(view.get());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->ButtonReset->isHidden());
    read->ButtonReset->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const auto frames = Frames();
    // At least two, so that front and back are different frames: the reset comes first and the
    // read last. What goes out between them is left open.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.front().Payload, Framed("@dc2/"));
    EXPECT_EQ(frames.back().Payload, Framed("@dc1/"));
    EXPECT_EQ(MemoLines(read->ResultMemo), QStringList { QStringLiteral("Wartość licznika otwarć szuflady: 0") });

    // A read without a reset keeps the button hidden, as the clock view shows.
    std::unique_ptr<TOperationView> clock(MakeView(23));
    EXPECT_TRUE(As<TReadView>(clock.get())->ButtonReset->isHidden());
}

TEST_F(GenericViewTest, AFailingResetSkipsTheRead)
{
    Model.SetErrorMode(ehmAutoSend);
    Session.SetErrorHandlingMode(ehmAutoSend);
    // The model refuses the reset itself, so showing a counter afterwards would suggest that it
    // had worked.
    Model.Fail("@dc2/", 5);
    std::unique_ptr<TOperationView> view(MakeView(64));
    auto* read = As<TReadView>(view.get());
    read->ButtonReset->click();
    EXPECT_EQ(Errors.size(), 1);
    // Goes through the whole list, because the read must be missing at every position and not just
    // at the end.
    for (const TEmulatorRequest& frame : Frames())
        EXPECT_NE(frame.Payload, Framed("@dc1/"));
    EXPECT_TRUE(read->ButtonReset->isEnabled());
}

TEST_F(GenericViewTest, AReadComboWithoutAChoiceSendsNothing)
{
    std::unique_ptr<TOperationView> view(MakeView(21));
    auto* read = As<TReadComboView>(view.get());
    read->ResultMemo->setPlainText(QStringLiteral("bez zmian"));
    // An index of -1 leaves the list without a choice, so there is no variant to take a request
    // from.
    read->ValueCombo->setCurrentIndex(-1);
    read->ButtonRead->click();
    // Gives a request sent by mistake the time to arrive; an empty list right after the click
    // would prove little.
    QThread::msleep(50);
    EXPECT_TRUE(Frames().empty());
    // The old text stays as well, since the click ends before the read begins.
    EXPECT_EQ(read->ResultMemo->toPlainText(), QStringLiteral("bez zmian"));
}

TEST_F(GenericViewTest, AOneFieldReadInputHidesTheSecondRow)
{
    std::unique_ptr<TOperationView> one(MakeView(40));
    std::unique_ptr<TOperationView> two(MakeView(25));
    auto* single = As<TReadInputView>(one.get());
    auto* dual = As<TReadInputView>(two.get());
    EXPECT_TRUE(single->Edit2->isHidden());
    EXPECT_TRUE(single->Label2->isHidden());
    EXPECT_FALSE(dual->Edit2->isHidden());
    EXPECT_EQ(single->Edit1->text(), "EUR");
    // With the second row hidden, the memo moves up by 48 pixels and grows by the same amount, so
    // its lower edge stays in place.
    EXPECT_EQ(dual->ResultMemo->y() - single->ResultMemo->y(), 48);
    EXPECT_EQ(single->ResultMemo->height() - dual->ResultMemo->height(), 48);
    // The id is part of the section name because many operations share this class; without it they
    // would overwrite each other's saved values.
    EXPECT_EQ(single->StateSection(), "Operacja.TReadInputView.40");
}

TEST_F(GenericViewTest, PasswordsOfTheCashierListStayOutOfSettingsSnapshotsAndLogs)
{
    QStringList logged;
    // Collects the session's log lines while the command goes out, to search them for the password
    // afterwards.
    Session.OnLog = [&](const QString& line) { logged << line; };
    std::unique_ptr<TOperationView> view(MakeView(168));
    auto* dual = As<TDualEditView>(view.get());
    EXPECT_EQ(dual->ValueEdit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dual->ValueEdit1->echoMode(), QLineEdit::Normal);
    dual->ValueEdit1->setText(QStringLiteral("Ewa"));
    dual->ValueEdit2->setText(QStringLiteral("sekret99"));
    dual->ButtonSend->click();
    Session.OnLog = nullptr;
    EXPECT_TRUE(Errors.isEmpty());
    // The password was part of the command that was sent, so the log has to leave it out or mask
    // it.
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(QLatin1String("sekret99"))) << line.toStdString();
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    // The snapshot holds the section and the name but no entry for the second field, not even an
    // empty one.
    EXPECT_EQ(
        snapshot, (QStringList { QStringLiteral("[Operacja.TDualEditView.168]"), QStringLiteral("ValueEdit1=Ewa") }));
    view->SaveState();
    // Saving follows the same rule: the key must not exist in the settings at all.
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(
        QStringLiteral("Operacja.TDualEditView.168"), QStringLiteral("ValueEdit2")));

    std::unique_ptr<TOperationView> change(MakeView(167));
    // In the password change both fields hold a password, the old and the new one, so both count
    // as secret.
    EXPECT_TRUE(change->IsSecret(As<TDualEditView>(change.get())->ValueEdit1));
    EXPECT_TRUE(change->IsSecret(As<TDualEditView>(change.get())->ValueEdit2));
}

TEST_F(GenericViewTest, TheEditCheckDefaultGivesWayToASavedText)
{
    const QString section = QStringLiteral("Operacja.TEditCheckView.42");
    // A text saved by an earlier run would hide the built-in default that is checked first.
    Configuration::Config().Ini().EraseSection(section);
    std::unique_ptr<TOperationView> fresh(MakeView(42));
    auto* view = As<TEditCheckView>(fresh.get());
    EXPECT_EQ(view->StateSection(), section);
    EXPECT_EQ(view->ValueEdit->text(), "7");
    EXPECT_EQ(view->CheckOption->text(), QStringLiteral("Obetnij po wysunięciu"));
    view->ValueEdit->setText(QStringLiteral("3"));
    view->SaveState();
    std::unique_ptr<TOperationView> reopened(MakeView(42));
    // Defaults have to be captured before the saved state is loaded. In the other order
    // RestoreDefaults would bring back the saved "3" instead of "7".
    reopened->CaptureDefaults();
    reopened->LoadState();
    EXPECT_EQ(As<TEditCheckView>(reopened.get())->ValueEdit->text(), "3");
    reopened->RestoreDefaults();
    EXPECT_EQ(As<TEditCheckView>(reopened.get())->ValueEdit->text(), "7");
    // Removes the saved "3" again, so that later tests that open this operation start from the
    // default.
    Configuration::Config().Ini().EraseSection(section);

    std::unique_ptr<TOperationView> simple(MakeView(48));
    // The simple command view has no id in its section name, unlike the views above.
    EXPECT_EQ(simple->StateSection(), "Operacja.TSimpleCommandView");
}

TEST_F(GenericViewTest, TheDensityListFollowsThePrinterChoice)
{
    std::unique_ptr<TOperationView> created(MakeView(56));
    auto* view = As<TDualComboView>(created.get());
    // At creation the printer chosen in the first list offers no density, so the second list
    // starts disabled.
    EXPECT_FALSE(view->Combo2->isEnabled());
    view->Combo1->setCurrentIndex(1);
    view->Combo2->setCurrentIndex(3);
    EXPECT_TRUE(view->Combo2->isEnabled());
    // Going back to item 0 both disables the density and resets it from 3 to 0. Without the reset
    // the command would carry the stale value as "0;3#y".
    view->Combo1->setCurrentIndex(0);
    EXPECT_FALSE(view->Combo2->isEnabled());
    EXPECT_EQ(view->Combo2->currentIndex(), 0);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(Frames().front().Payload, Framed("0;0#y"));
    // A loaded state is made consistent again.
    view->ApplySnapshot(
        { QStringLiteral("[Operacja.TDualComboView.56]"), QStringLiteral("Combo1=0"), QStringLiteral("Combo2=4") });
    // The snapshot asks for 4 together with printer 0, a pair that can't be chosen by hand, and
    // the density falls back to 0.
    EXPECT_EQ(view->Combo2->currentIndex(), 0);
}

TEST_F(GenericViewTest, TheQRCodeTextIsLimitedByTheChosenSize)
{
    std::unique_ptr<TOperationView> created(MakeView(209));
    auto* view = As<TComboEditView>(created.get());
    view->ValueCombo->setCurrentIndex(1);
    view->ValueEdit->setText(QString(300, QLatin1Char('x')));
    // The limit of item 1 cuts the 300 characters to 271.
    EXPECT_EQ(view->ValueEdit->text().size(), 271);
    view->ValueCombo->setCurrentIndex(0);
    // Choosing the smaller size shortens the text that is already there to 106 characters, not
    // just later input.
    EXPECT_EQ(view->ValueEdit->text().size(), 106);
    EXPECT_FALSE(view->ValueEdit->toolTip().isEmpty());
}

TEST_F(GenericViewTest, TheCustomerDisplayMemoIsUsableOnlyForTextItems)
{
    std::unique_ptr<TOperationView> created(MakeView(26));
    auto* view = As<TComboMemoView>(created.get());
    // The indexes run from 0 to 16; 15 is used below as an item with text and 16 as one without.
    EXPECT_EQ(view->ValueCombo->count(), 17);
    EXPECT_FALSE(view->ContentsMemo->isEnabled());
    view->ValueCombo->setCurrentIndex(15);
    EXPECT_TRUE(view->ContentsMemo->isEnabled());
    // Has a blank line inside the text and blank ones at its end, because the two are treated
    // differently.
    view->ContentsMemo->setPlainText(QStringLiteral("A\n\nB\n\n"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForFrames(1));
    // Each line closes with a carriage return. The blank line between A and B is kept as a second
    // one, while those after B are dropped.
    EXPECT_EQ(Frames().front().Payload, Framed("0!dA\r\rB\r"));
    // Unlike item 7 in the command table, this item's frame does have check digits.
    EXPECT_TRUE(Frames().front().HasValidCheck);
    view->ValueCombo->setCurrentIndex(16);
    EXPECT_FALSE(view->ContentsMemo->isEnabled());
}
