// The modem-line, timing and DLE/ENQ views against the scripted printer, and
// the raw tools the view factory makes.
#include "ModemLinesStore.h"
#include "Operations.Views.DLEENQTest.h"
#include "Operations.Views.ModemLines.h"
#include "Operations.Views.TimeMeasurement.h"
#include "RawToolsTestSupport.h"
#include "SecondChannelPrinter.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

using namespace RawToolsTest;

namespace {

constexpr int TimeMeasurementId = 60;
constexpr int ModemLinesId = 78;
constexpr int DLEENQTestId = 91;

// Gives the tick of each row in row order, so that a whole list can be compared with a literal in
// one check.
QList<bool> Checks(const QListWidget* list)
{
    QList<bool> checks;
    for (int row = 0; row < list->count(); ++row)
        checks << (list->item(row)->checkState() == Qt::Checked);
    return checks;
}

// The row must exist, since item() gives null outside the list and the result is used at once.
// Unticking is written out in the tests.
void Check(QListWidget* list, int row)
{
    list->item(row)->setCheckState(Qt::Checked);
}

using LinkToolsTest = RawToolsViewTest;

// Each view is asked for through the base type, so its class name shows which one the factory
// chose. The state section is built from that name, which ties the saved settings to it: the
// modem-line test below reads them from Operacja.TModemLinesView.
TEST_F(LinkToolsTest, EveryRawToolIsMade)
{
    const struct
    {
        int Id;
        const char* ClassName;
        const char* Title;
    } views[] = {
        { 47, "TSentSequenceView", "Sekwencja wysłana" },
        { 57, "TReadSequenceView", "Sekwencja odebrana" },
        { 60, "TTimeMeasurementView", "Pomiary czasu komunikacji" },
        { 61, "TSendTextFileView", "Wysłanie pliku tekstowego" },
        { 78, "TModemLinesView", "Sterowanie liniami modemowymi" },
        { 91, "TDLEENQTestView", "Testy DLE / ENQ" },
        { 176, "TTransmissionLogView", "Transmisja zalogowana przez urządzenie" },
    };
    for (const auto& v : views) {
        auto view = Make<TOperationView>(v.Id);
        ASSERT_NE(view, nullptr) << v.Id;
        EXPECT_EQ(view->ClassName(), QLatin1String(v.ClassName));
        EXPECT_EQ(view->StateSection(), QStringLiteral("Operacja.") + QLatin1String(v.ClassName));
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Title"))->text(), U(v.Title));
    }
}

TEST_F(LinkToolsTest, ModemLinesOnPC2)
{
    // The second printer is declared before the view, so it is still there when the view is
    // destroyed at the end of the test.
    TSecondChannelPrinter pc2(Session, ReadTimeoutMs);
    TModemLinesStore lines;
    pc2.Model.AddCommandHook(lines.Hook());
    lines.SetInputs(2, 4); // CTS
    auto view = Make<TModemLinesView>(ModemLinesId);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->UsePC2->isChecked());
    EXPECT_EQ(view->LinesToSet->count(), 4);
    EXPECT_EQ(view->LinesToClear->count(), 2);

    // The second port entry goes out as 3, the first as 2. Rows count as bits: rows 0 and 3 to set
    // give 1 + 8 = 9, and row 1 to clear gives 2, hence 0;3^m9/2/.
    view->Port->setCurrentIndex(1);
    Check(view->LinesToSet, 0);
    Check(view->LinesToSet, 3);
    Check(view->LinesToClear, 1);
    view->ButtonSend->click();
    ASSERT_TRUE(pc2.Printer.WaitForRequests(1));
    EXPECT_EQ(pc2.Printer.Requests().at(0).Payload, "0;3^m9/2/");
    EXPECT_TRUE(pc2.Printer.Requests().at(0).HasValidCheck);

    // "PP1" with RTS set answers 5: RTS and CTS.
    view->Port->setCurrentIndex(0);
    view->LinesToSet->item(3)->setCheckState(Qt::Unchecked);
    view->LinesToClear->item(1)->setCheckState(Qt::Unchecked);
    view->ButtonSend->click();
    // The ticks are made wrong on purpose before the read. Rows 0 and 2 ticked afterwards can then
    // come from the answer 5 = 1 + 4 alone, and the request carries 0/0 whatever is ticked.
    view->LinesToSet->item(0)->setCheckState(Qt::Unchecked);
    Check(view->LinesToSet, 1);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(lines.Lines(2), 5);
    EXPECT_EQ(pc2.Printer.Requests().back().Payload, "1;2^m0/0/");
    EXPECT_EQ(Checks(view->LinesToSet), QList<bool>({ true, false, true, false }));
    EXPECT_TRUE(Printer.Requests().empty());

    // A failed read leaves the lists as they were.
    pc2.Model.SetSilent(1);
    // This tick tells an untouched list from a refreshed one: the expected rows are those of the
    // last good answer plus row 3.
    Check(view->LinesToSet, 3);
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Checks(view->LinesToSet), QList<bool>({ true, false, true, true }));
}

TEST_F(LinkToolsTest, ModemLinesOnTheMainLinkAndTheirState)
{
    Model.Answer("^m", "^mx/", true);
    auto view = Make<TModemLinesView>(ModemLinesId);
    view->UsePC2->setChecked(false);
    // Rows 1 and 2 make 2 + 4 = 6 and row 0 of the other list makes 1; the settings keep these
    // masks as decimal text.
    Check(view->LinesToSet, 1);
    Check(view->LinesToSet, 2);
    Check(view->LinesToClear, 0);
    view->SaveState();
    EXPECT_EQ(Configuration::Config().ReadString("Operacja.TModemLinesView", "LinesToSet", ""), "6");
    EXPECT_EQ(Configuration::Config().ReadString("Operacja.TModemLinesView", "LinesToClear", ""), "1");
    // The first view is gone before the second is made, so the ticks of the second come from the
    // settings and not from a shared widget.
    view.reset();
    auto again = Make<TModemLinesView>(ModemLinesId);
    EXPECT_EQ(Checks(again->LinesToSet), QList<bool>({ false, true, true, false }));
    EXPECT_EQ(Checks(again->LinesToClear), QList<bool>({ true, false }));
    EXPECT_FALSE(again->UsePC2->isChecked());

    // An answer without a number shows every line inactive.
    again->ButtonRead->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1;2^m0/0/" }));
    EXPECT_EQ(Checks(again->LinesToSet), QList<bool>({ false, false, false, false }));
    // Saving after the read shows what the read touched: the lines to set were emptied and are
    // stored that way, while the tick in the lines to clear is still there in the third view.
    again->SaveState();
    auto third = Make<TModemLinesView>(ModemLinesId);
    EXPECT_EQ(Checks(third->LinesToSet), QList<bool>({ false, false, false, false }));
    EXPECT_EQ(Checks(third->LinesToClear), QList<bool>({ true, false }));

    // Without a second channel the session says so, and nothing is sent.
    third->UsePC2->setChecked(true);
    third->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(U("Kanał PC2 nie jest skonfigurowany."))) << Errors.first().toStdString();
    // The one command counted here is the read made earlier, so the failed send added nothing on
    // the main link.
    EXPECT_EQ(Sent().size(), 1);
}

TEST_F(LinkToolsTest, ProbesAreTimedAndFailuresCounted)
{
    auto view = Make<TTimeMeasurementView>(TimeMeasurementId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ProbeType->ItemIndex(), 0);
    EXPECT_EQ(view->Repetitions->text(), "10");
    EXPECT_TRUE(view->CancelButton->isEnabled());

    // Every probe fails: an ENQ answer that is no status byte.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Bytes("\x41"); });
    view->Repetitions->setText("3");
    view->ButtonMeasure->click();
    // A failed probe gets its own line and is counted at the end; it does not stop the series and
    // does not reach the session's errors.
    EXPECT_EQ(MemoLines(view->Results),
        QStringList({ U("Próba 1: brak odpowiedzi"), U("Próba 2: brak odpowiedzi"), U("Próba 3: brak odpowiedzi"), "",
            U("Wykonano: 0 (brak poprawnych pomiarów)"), U("Bez odpowiedzi: 3") }));
    // The button was enabled before the first measurement and is disabled once a measurement has
    // ended.
    EXPECT_FALSE(view->CancelButton->isEnabled());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // Each kind of probe asks its own question; "x" runs one probe.
    Printer.SetResponder(Model.Responder());
    // Of the three kinds of probe just the last one sends a frame, and this is the answer it gets;
    // the other two ask for a status byte.
    Model.Answer("#s", "#S1/2/12.50/");
    const struct
    {
        int Probe;
        TEmulatorRequest::TKind Kind;
        QByteArray Raw;
    } probes[] = {
        { 0, TEmulatorRequest::TKind::StatusByte, "\x05" },
        { 1, TEmulatorRequest::TKind::StatusByte, "\x10" },
        { 2, TEmulatorRequest::TKind::Frame, "\x1bP#s\x1b\\" },
    };
    static const QRegularExpression good(QStringLiteral("^Próba 1: \\d+ ms$"));
    for (const auto& p : probes) {
        // The printer keeps the requests of the whole test, including the three failed probes, so
        // each round counts from where it began.
        const size_t before = Printer.Requests().size();
        view->ProbeType->SetItemIndex(p.Probe);
        view->Repetitions->setText("x");
        view->ButtonMeasure->click();
        const QStringList lines = MemoLines(view->Results);
        // Three lines mean one probe and its summary without a line for failures; the check also
        // guards the two line accesses below.
        ASSERT_EQ(lines.size(), 3) << p.Probe;
        EXPECT_TRUE(good.match(lines[0]).hasMatch()) << lines[0].toStdString();
        EXPECT_TRUE(lines[2].startsWith(U("Wykonano: 1, min: "))) << lines[2].toStdString();
        const auto requests = Printer.Requests();
        ASSERT_EQ(requests.size(), before + 1) << p.Probe;
        EXPECT_EQ(requests.back().Kind, p.Kind);
        EXPECT_EQ(requests.back().Raw, p.Raw);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(LinkToolsTest, StatusTestShowsItsProgressEveryFiftyPasses)
{
    auto view = Make<TDLEENQTestView>(DLEENQTestId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Count->text(), "100");
    QStringList done;
    // Each change of the field is recorded, since reading it after the test would show the final
    // count alone.
    QObject::connect(view->Done, &QLineEdit::textChanged, [&](const QString& text) { done << text; });
    view->Count->setText("120");
    view->ButtonTest->click();
    // With 120 passes the field changes at 50 and 100 and once more at the end. It was empty
    // before, so clearing it at the start changes nothing and is not recorded.
    EXPECT_EQ(done, QStringList({ "50", "100", "120" }));
    EXPECT_FALSE(view->Speed->text().isEmpty());
    const QByteArray statuses = [&] {
        QByteArray bytes;
        for (const TEmulatorRequest& request : Printer.Requests())
            bytes += request.Raw;
        return bytes;
    }();
    // A pass of the default test type sends 10 and then 05, so 120 passes leave 240 bytes in
    // strict alternation.
    EXPECT_EQ(statuses, QByteArray("\x10\x05").repeated(120));

    // A pass that fails counts like a good one.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Bytes("\x41"); });
    done.clear();
    AppTest::Choose(view->TestType, 2);
    view->Count->setText("2");
    view->ButtonTest->click();
    // The field still held 120 from the first run, so clearing it is recorded as an empty text
    // this time. Two passes never reach 50, which leaves the final count as the only other change.
    EXPECT_EQ(done, QStringList({ "", "2" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(LinkToolsTest, ACancelledStatusTestShowsNothingBeforeFiftyPasses)
{
    auto view = Make<TDLEENQTestView>(DLEENQTestId);
    AppTest::Choose(view->TestType, 1);
    view->Count->setText("30");
    // The click comes with the tenth query and is seen at the end of its pass.
    QPointer<QPushButton> cancel = view->CancelButton;
    int queries = 0;
    // The normal responder is copied in and still answers each query, so the click is the only
    // disturbance. It is queued to run from the event loop of the button's thread and not inside
    // the responder.
    Printer.SetResponder([&, model = Model.Responder()](const TEmulatorRequest& request) {
        if (++queries == 10)
            QMetaObject::invokeMethod(
                cancel.data(), [cancel] { cancel->click(); }, Qt::QueuedConnection);
        return model(request);
    });
    view->ButtonTest->click();
    // This test type sends one query per pass. Of the 30 passes asked for, the tenth is completed
    // and the eleventh is not begun.
    EXPECT_EQ(Printer.Requests().size(), 10u);
    // Ten passes are fewer than the fifty that bring a progress update, and a cancelled test does
    // not write the final count that a completed short test writes.
    EXPECT_TRUE(view->Done->text().isEmpty());
    EXPECT_TRUE(view->Speed->text().isEmpty());
    EXPECT_FALSE(view->CancelButton->isEnabled());
}

TEST_F(LinkToolsTest, PrintoutTestSendsItsLinesWithRawA8Bytes)
{
    // The expected bytes below hold for Mazovia as output code page, so the test stops here if the
    // fixture starts with another.
    ASSERT_EQ(Session.OutputCodePage(), Mazovia);
    auto view = Make<TDLEENQTestView>(DLEENQTestId);
    EXPECT_EQ(view->CountLabel->text(), U("Ilość powtórzeń testu"));
    AppTest::Choose(view->TestType, 3);
    EXPECT_EQ(view->CountLabel->text(), U("Ilość linii do wydrukowania"));
    EXPECT_EQ(view->DoneLabel->text(), U("Ilość wysłanych linii"));
    view->Count->setText("3");
    view->ButtonTest->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Each printed line ends in 14 bytes: eight carriage returns, then the byte A8 and a carriage
    // return three times.
    const QByteArray ending = QByteArray(8, '\r') + "\xA8\r\xA8\r\xA8\r";
    // Without result checks in this mode nothing waits for the printer.
    ASSERT_TRUE(WaitForSent(5));
    // Three lines take five frames: one opens the printout, one goes out for each line, and
    // 1;200;0;0$w closes it.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "0;200;0$w", "200;0;0;0;0;0;0$wTest linii 1 wydruku" + ending,
            "200;0;0;0;0;0;0$wTest linii 2 wydruku" + ending, "200;0;0;0;0;0;0$wTest linii 3 wydruku" + ending,
            "1;200;0;0$w" }));
    EXPECT_EQ(view->Done->text(), "3");

    // A refused line ends the test, the printout left open.
    UseErrorMode(ehmQueryResults);
    Model.Fail("Test linii 2 ", 17);
    view->ButtonTest->click();
    ASSERT_EQ(Errors.size(), 1);
    // The first run's five frames are skipped. The refusal matches the second line, so the opening
    // frame and two lines were sent, but neither the third line nor the closing frame.
    EXPECT_EQ(Sent().mid(5),
        QList<QByteArray>({ "0;200;0$w", "200;0;0;0;0;0;0$wTest linii 1 wydruku" + ending,
            "200;0;0;0;0;0;0$wTest linii 2 wydruku" + ending }));
    AppTest::Choose(view->TestType, 0);
    EXPECT_EQ(view->CountLabel->text(), U("Ilość powtórzeń testu"));
    EXPECT_EQ(view->DoneLabel->text(), U("Ilość wykonanych testów"));
}

} // namespace
