// The module-log, update-log and connection-error reads against the
// scripted printer: their requests, the end, cancel and abort markers, the
// ".lgp" file, the lines kept after a failure and the request limit.
#include "Common.Windows1250.h"
#include "DateTimeSelector.h"
#include "OnlineSettingsTestSupport.h"
#include "Operations.Views.ReadLogs.h"
#include "Operations.Views.ReadUpgradeLogs.h"
#include "Operations.Views.ServerConnectionErrors.h"

#include <QComboBox>
#include <QDate>
#include <QPlainTextEdit>

#include <atomic>
#include <memory>

using namespace OnlineSettingsTest;

namespace {

constexpr int ModuleLogsOperation = 143;
constexpr int UpdateLogsOperation = 144;
constexpr int ConnectionErrorsOperation = 212;

using ModuleLogViewTest = OnlineSettingsViewTest;
using UpdateLogViewTest = OnlineSettingsViewTest;
using ConnectionErrorsViewTest = OnlineSettingsViewTest;

// EndLine is put below a log that came to its end, CancelledLine below a read the user stopped; a
// read that failed gets neither. At the request limit the connection-error view still adds
// EndLine, the update-log view does not.
const QString EndLine = QStringLiteral("--- KONIEC ODCZYTU ---");
const QString CancelledLine = QStringLiteral("--- przerwano ---");

QStringList ShownLines(const QPlainTextEdit* memo)
{
    // split() keeps empty parts, so blank lines are compared too, and an empty memo gives one
    // empty string rather than an empty list.
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// The request of a module-log read from the view's default inputs up to
// the level.
QByteArray DefaultLogRequestStart()
{
    // The default range ends with the last second of the current day, so the expected date has to
    // be worked out when the test runs.
    return "@LOG2000-01-01 00:00:00\r" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1()
        + " 23:59:59\r";
}

// A record of the connection-error log, its fields as the printer sends
// them.
const QByteArray ErrorRecord = "0?SErr2/GET /ping\rcpd.test\rpolaczenie\rtimeout\r504/3/8/2/2/";

// The block expected for ErrorRecord: ten labelled lines and an empty one that parts it from the
// next record. Text fields end with a carriage return and number fields with a slash, which is why
// "GET /ping" keeps its own slash. Known codes get a description after the number, such as 2 for
// the CPD server.
QStringList ErrorRecordLines()
{
    return { U("Identyfikator serwera: 2 \u2013 serwer CPD"),
        U("Komenda, jaką wywoływany jest test połączenia: GET /ping"), U("Adres serwera: cpd.test"),
        U("Informacje o operacji: polaczenie"), U("Informacje o błędzie: timeout"),
        U("Kod błędu http zwrócony przez serwer: 504"), U("Ilość wystąpień błędu http z serwera: 3"),
        U("Kod błędu klienta: 8 - Przekroczony czas oczekiwania na połączenie"), U("Ilość wystąpień błędu klienta: 2"),
        U("Rozwiązanie: 2 - Sprawdź czy urządzenie ma dostęp do sieci"), QString() };
}

} // namespace

TEST_F(ModuleLogViewTest, AFirstAnswerAtTheEndGivesTheEndLineOnly)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    ASSERT_NE(view, nullptr);
    // Before the first read there is nothing to save and nothing to cancel.
    EXPECT_FALSE(view->SaveButton->isEnabled());
    EXPECT_FALSE(view->CancelButton->isEnabled());
    EXPECT_EQ(view->SaveButton->text(), QStringLiteral("Zapisz..."));
    Model.AnswerInTurn("@LOG", { "@LOG\r2/" });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // After the range come the level, the module and a number that is 0 in the first request of a
    // read.
    EXPECT_EQ(Sent(), QList<QByteArray>({ DefaultLogRequestStart() + "DEBUG\rGeneral\r0/" }));
    EXPECT_TRUE(AppTest::FrameRequests(Printer).back().HasValidCheck);
    // The 2 closing the answer means the end, so one request is enough, and the empty text before
    // it adds no line.
    EXPECT_EQ(ShownLines(view->Data), QStringList({ EndLine }));
    EXPECT_TRUE(view->SaveButton->isEnabled());
    EXPECT_FALSE(view->CancelButton->isEnabled());
    // Without actions no new read can start, but the lines already read can still be saved.
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
    EXPECT_TRUE(view->SaveButton->isEnabled());
}

TEST_F(ModuleLogViewTest, EachRequestTakesTheInputsAsTheyStandThen)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    Choose(view->LogLevel, 2);
    Choose(view->Module, 6);
    view->FromDateAndTime->SetDateTime(Date(2026, 5, 1, 8, 30, 0));
    view->ToDateAndTime->SetDateTime(Date(2026, 5, 2, 9, 0, 15));
    // An empty text adds nothing; a text with line breaks a line for each.
    Model.AnswerInTurn("@LOG", { "@LOGstart\r0/", "@LOG\r1/", "@LOGa\nb\r3/", "@LOG\r2/" });
    // The user switches the module once the first part shows.
    QTimer::singleShot(0, view.get(), [&] { Choose(view->Module, 3); });
    // The read handles events while it waits, so the queued switch of the module runs inside this
    // click. The first request has already gone out by then.
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    const QByteArray range = "@LOG2026-05-01 08:30:00\r2026-05-02 09:00:15\rERROR\r";
    // The first request still names FW, the later ones HTTP, because the inputs are read anew for
    // each request. The closing number is 0 at first and 1 from then on, whatever number the
    // answer carried; only a 2 in the answer ends the read.
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ range + "FW\r0/", range + "HTTP\r1/", range + "HTTP\r1/", range + "HTTP\r1/" }));
    EXPECT_EQ(ShownLines(view->Data),
        QStringList({ QStringLiteral("start"), QStringLiteral("a"), QStringLiteral("b"), EndLine }));

    // A new read starts again with "0/".
    Model.AnswerInTurn("@LOGx", { "@LOG\r2/" });
    view->ButtonRead->click();
    EXPECT_TRUE(Sent().last().endsWith("HTTP\r0/")) << Sent().last().toStdString();
    // The lines of the previous read are gone: a new read starts with an empty memo.
    EXPECT_EQ(ShownLines(view->Data), QStringList({ EndLine }));

    // Level and module are kept, the selectors are not.
    view = Reopen(std::move(view), ModuleLogsOperation);
    EXPECT_EQ(view->LogLevel->currentText(), QStringLiteral("ERROR"));
    EXPECT_EQ(view->Module->currentText(), QStringLiteral("HTTP"));
    // The start was set to May 2026 above, so the default date shows that the range was not
    // restored.
    EXPECT_EQ(view->FromDateAndTime->DateTime(), Date(2000, 1, 1));
}

TEST_F(ModuleLogViewTest, CancelStopsAfterTheAnswerInProgress)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    // Every answer says that more follows, so nothing but the cancel can end this read.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        return request.Payload.startsWith("@LOG") ? TEmulatorReply::Frame("@LOGline\r0/", TCheck::None)
                                                  : TEmulatorReply::Silence();
    });
    // Arranged before the read starts, since the click on the read button does not return until
    // the read is over.
    ClickWhenPumped(view->CancelButton);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The answer under way is still taken and its line shown; the cancel only keeps the next
    // request from going out.
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(ShownLines(view->Data), QStringList({ QStringLiteral("line"), CancelledLine }));
    EXPECT_TRUE(view->SaveButton->isEnabled());
    EXPECT_FALSE(view->CancelButton->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());

    // The end and the cancel in the same answer: both lines, the end first.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Frame("@LOGlast\r2/", TCheck::None); });
    ClickWhenPumped(view->CancelButton);
    view->ButtonRead->click();
    // The text "last" is missing because an answer with the end number adds no line of its own.
    EXPECT_EQ(ShownLines(view->Data), QStringList({ EndLine, CancelledLine }));
    // One request from each of the two reads.
    EXPECT_EQ(Sent().size(), 2);
}

TEST_F(ModuleLogViewTest, AnAbortedWaitEndsTheReadQuietly)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    // The second answer never ends; the user aborts the wait for it. The
    // session asks whether to abort once the wait has outlasted the read
    // time-out while bytes keep coming.
    Printer.Reply(TEmulatorReply::Frame("@LOGfirst\r0/", TCheck::None));
    // This opens a frame and never closes it, so the answer can't be completed however many bytes
    // follow.
    TEmulatorReply chatter = TEmulatorReply::Bytes("\x1bP@LOG");
    // 400 bytes at steps of 10 ms keep the line busy for about four seconds, so the wait meets a
    // steady trickle instead of silence.
    for (int i = 0; i < 400; ++i)
        chatter.Then(TEmulatorReply::Bytes("x").After(10));
    Printer.Reply(chatter);
    // Agrees to abort only once the first line shows, so the first exchange can't be hit. This
    // also needs the memo to be filled while the read is still running.
    Session.OnAbortCheck = [&view] { return view->Data->toPlainText().contains(QStringLiteral("first")); };
    view->ButtonRead->click();
    // The check refers to the local view, so it has to be removed before the view goes away at the
    // end of the test.
    Session.OnAbortCheck = nullptr;
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The second request was sent before the abort and therefore counts. The abort is no error and
    // ends like a cancel, with its line below what was read.
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_EQ(ShownLines(view->Data), QStringList({ QStringLiteral("first"), CancelledLine }));
    EXPECT_TRUE(view->SaveButton->isEnabled());
    EXPECT_FALSE(view->CancelButton->isEnabled());
}

TEST_F(ModuleLogViewTest, AnyOtherFailurePassesOnAndKeepsTheLines)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    Printer.Reply(TEmulatorReply::Frame("@LOGnext\r0/", TCheck::None));
    // Neither the end nor a cancel: the read stops with one error that quotes the answer, and no
    // closing line is added to the memo.
    Printer.Reply(TEmulatorReply::Frame("#E3", TCheck::None));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź odczytu logów: #E3"));
    EXPECT_EQ(ShownLines(view->Data), QStringList({ QStringLiteral("next") }));
    // Lines read before a failure can still be saved.
    EXPECT_TRUE(view->SaveButton->isEnabled());
}

TEST_F(ModuleLogViewTest, SavesTheLinesAsAnLgpFile)
{
    auto view = Make<TReadLogsView>(ModuleLogsOperation);
    // "Załó" in Mazovia.
    Model.AnswerInTurn("@LOG", { "@LOGZa\x92\xA2\r0/", "@LOG\r2/" });
    view->ButtonRead->click();
    ASSERT_TRUE(view->SaveButton->isEnabled());

    const QString path = Folder.filePath(QStringLiteral("logi.lgp"));
    // Clicks the save button and answers the file dialog, either choosing the path or backing out.
    const auto save = [&](bool choose) {
        TModalAnswerer answerer;
        // The handler runs while the dialog is open, and the number it returns becomes the
        // dialog's result.
        answerer.Then([&](QDialog& dialog) {
            // The cast to a reference throws if some other dialog opens, so the checks below can't
            // pass on the wrong one.
            auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(fileDialog.windowTitle(), U("Do jakiego pliku zapisać logi procesów drukarki?"));
            EXPECT_EQ(fileDialog.defaultSuffix(), QStringLiteral("lgp"));
            EXPECT_TRUE(fileDialog.nameFilters().value(0).startsWith(U("Pliki logów procesów (*.lgp)")))
                << fileDialog.nameFilters().join(u'|').toStdString();
            if (!choose)
                return int(QDialog::Rejected);
            fileDialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        view->SaveButton->click();
    };
    // Backing out comes first, while the file can't exist yet; after a real save its absence would
    // prove nothing.
    save(false);
    EXPECT_FALSE(QFile::exists(path));
    save(true);
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Windows-1250, CR LF after every line, no byte-order mark.
    EXPECT_EQ(file.readAll(), QByteArray("Za\xB3\xF3\r\n--- KONIEC ODCZYTU ---\r\n"));
}

TEST_F(UpdateLogViewTest, ReadsUntilTheEnd)
{
    auto view = Make<TReadUpgradeLogsView>(UpdateLogsOperation);
    ASSERT_NE(view, nullptr);
    Model.AnswerInTurn("#LOG", { "#LOGfirst\r0/", "#LOG\r0/", "#LOGsecond\r1/", "#LOG\r2/" });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The first request carries 1 and each later one 2. Answers with 0 or 1 both lead to another
    // request, and only 2 ends the read; the empty second answer adds no line.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "#LOG1/", "#LOG2/", "#LOG2/", "#LOG2/" }));
    EXPECT_TRUE(AppTest::FrameRequests(Printer).back().HasValidCheck);
    EXPECT_EQ(ShownLines(view->Data), QStringList({ QStringLiteral("first"), QStringLiteral("second"), EndLine }));
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonRead->isEnabled());
}

TEST_F(UpdateLogViewTest, AFailureShowsTheLinesReadBeforeIt)
{
    auto view = Make<TReadUpgradeLogsView>(UpdateLogsOperation);
    // Text from before, to show that even a read that fails later replaces it.
    view->Data->setPlainText(QStringLiteral("old"));
    Model.AnswerInTurn("#LOG", { "#LOGone\r0/", "#LOGtwo\r0/", "#E7" });
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Niepoprawna odpowiedź odczytu logów: #E7"));
    // Two good answers and the failing one; no request follows a failure.
    EXPECT_EQ(Sent().size(), 3);
    EXPECT_EQ(ShownLines(view->Data), QStringList({ QStringLiteral("one"), QStringLiteral("two") }));
}

TEST_F(UpdateLogViewTest, AnEndlessLogStopsAtTheLimit)
{
    auto view = Make<TReadUpgradeLogsView>(UpdateLogsOperation);
    // The responder holds its own share of the count, so the count lives as long as either side
    // needs it. Being atomic, it may also be raised from another thread.
    auto count = std::make_shared<std::atomic<int>>(0);
    Printer.SetResponder([count](const TEmulatorRequest&) {
        return TEmulatorReply::Frame("#LOG" + QByteArray::number(++*count) + "\r0/", TCheck::None);
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The log never reports its end, so only the limit stops the requests, and reaching it is not
    // reported as an error.
    EXPECT_EQ(count->load(), TLogLinesView::MaxRequests);
    const QStringList lines = ShownLines(view->Data);
    // Each answer gives one line holding its number, so the lines run from 1 to the limit. An end
    // line would make one more.
    ASSERT_EQ(lines.size(), TLogLinesView::MaxRequests) << "no end line";
    EXPECT_EQ(lines.first(), QStringLiteral("1"));
    EXPECT_EQ(lines.last(), QString::number(TLogLinesView::MaxRequests));
}

TEST_F(ConnectionErrorsViewTest, ShowsEachRecordAsABlock)
{
    auto view = Make<TServerConnectionErrorsView>(ConnectionErrorsOperation);
    ASSERT_NE(view, nullptr);
    Model.AnswerInTurn("?SErr", { ErrorRecord, "0?SErr9/\r\r\r\r//99//7/", "1?SErr" }, true);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // The first request starts with 0 and the following ones with 1. In the answers the leading
    // number says whether a record follows: 0 brings one, 1 ends the read.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0?SErr", "1?SErr", "1?SErr" }));
    for (const TEmulatorRequest& request : AppTest::FrameRequests(Printer))
        EXPECT_TRUE(request.HasValidCheck);
    QStringList expected = ErrorRecordLines();
    // The second record has unknown codes and empty texts. Its labels all stay: 9, 99 and 7 are
    // marked as unknown, and an empty field leaves only the label with its blank.
    expected << U("Identyfikator serwera: 9 - nieznany") << U("Komenda, jaką wywoływany jest test połączenia: ")
             << U("Adres serwera: ") << U("Informacje o operacji: ") << U("Informacje o błędzie: ")
             << U("Kod błędu http zwrócony przez serwer: ") << U("Ilość wystąpień błędu http z serwera: ")
             << U("Kod błędu klienta: 99 - nieznany") << U("Ilość wystąpień błędu klienta: ")
             << U("Rozwiązanie: 7 - nieznane") << QString() << EndLine;
    EXPECT_EQ(ShownLines(view->Data), expected);
}

TEST_F(ConnectionErrorsViewTest, AnAnswerWithoutTheMarkerEndsTheRead)
{
    auto view = Make<TServerConnectionErrorsView>(ConnectionErrorsOperation);
    // The second answer is an error code without the "?SErr" marker. This view takes it as the end
    // of the log, where the other two log views report an error.
    Model.AnswerInTurn("?SErr", { ErrorRecord, "#E1506" }, true);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_EQ(ShownLines(view->Data), ErrorRecordLines() << EndLine);

    // A failed request shows the records read before it, without the end.
    Printer.Reply(TEmulatorReply::Frame(ErrorRecord));
    // A record with a wrong check is a real failure, unlike the answer without a marker above: it
    // is reported and its contents are not shown.
    Printer.Reply(TEmulatorReply::Frame(ErrorRecord, TCheck::Wrong));
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(ShownLines(view->Data), ErrorRecordLines());
}

TEST_F(ConnectionErrorsViewTest, AnEndlessLogStopsAtTheLimitWithTheEndLine)
{
    auto view = Make<TServerConnectionErrorsView>(ConnectionErrorsOperation);
    auto count = std::make_shared<std::atomic<int>>(0);
    Printer.SetResponder([count](const TEmulatorRequest&) {
        ++*count;
        // The leading 0 promises more records each time, so only the limit ends the read.
        return TEmulatorReply::Frame("0?SErr1/\r\r\r\r///0//0/");
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(count->load(), TLogLinesView::MaxRequests);
    const QStringList lines = ShownLines(view->Data);
    // Each record takes eleven lines, ten labelled ones and an empty one, and the end line adds
    // one. The empty line counts even for a record with hardly any values.
    EXPECT_EQ(lines.size(), TLogLinesView::MaxRequests * 11 + 1);
    EXPECT_EQ(lines.last(), EndLine);
}
