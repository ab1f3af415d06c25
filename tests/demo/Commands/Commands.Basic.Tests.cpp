/*
 * Runs the demo window's basic printer commands and compares the steps they report with the calls
 * or wire traffic they cause. Beep, feed and display commands go through the scripted device,
 * where a queued refusal turns a reported step from + to -. Send and SendAndRead put raw data on
 * the link, so their tests look at the requests that reached the printer emulator. Replies and
 * refusals have to be queued before Run, because the whole exchange takes place inside it.
 */
#include "CommandTestSupport.h"
#include "Protocol.FrameCodec.h"

namespace {

const QString BasicRefusal = QStringLiteral("Brak papieru");

} // namespace

TEST_F(DemoCommandTest, BasicCommandsReportEachCallAndFailNoExpectedError)
{
    // A case holds the command, an optional setup, the steps it must report and the device calls
    // it must make. With nullptr as setup the device gives its normal answer.
    const TCommandCase cases[] = {
        { "Beep", nullptr, { "+ Beep" }, { "Beep" } },
        { "Beep", [](DemoCommandTest& t) { t.Script().Queue("Beep", TScriptedZelkDevice::Refusal(82, BasicRefusal)); },
            { "- Beep" }, { "Beep" } },
        { "Feed", nullptr, { "+ Feed" }, { "Feed" } },
        { "FeedEx", nullptr, { "+ FeedEx" }, { "FeedEx" } },
        { "DisplayText",
            [](DemoCommandTest& t) {
                // Only the first of the four display calls meets this refusal. The other three
                // must still be made and succeed, so one failed line doesn't end the command.
                t.Script().Queue("DisplayTextEx", TScriptedZelkDevice::Refusal(1504, BasicRefusal));
            },
            { "- DisplayTextEx - zfpdinOperator", "+ DisplayTextEx - zfpdinCustomer",
                "+ DisplayTextEx - zfpdinExternal, Line 1", "+ DisplayTextEx - zfpdinExternal, Line 2, Scroll" },
            { "DisplayTextEx", "DisplayTextEx", "DisplayTextEx", "DisplayTextEx" } },
    };
    RunCommandCases(*this, cases);
    Run(QStringLiteral("FeedEx"));
    EXPECT_EQ(Call(QStringLiteral("FeedEx")), QStringLiteral("FeedEx(LinesCount=10, CutAfterFeed=True)"));
    Run(QStringLiteral("DisplayText"));
    // Call indexes start at 0, so 3 is the fourth display call, the scrolled second line.
    EXPECT_EQ(Call(QStringLiteral("DisplayTextEx"), 3),
        QStringLiteral("DisplayTextEx(DisplayIndex=4, Text=\"Linia nr 2\", LineNumber=2, Scroll=True)"));
    EXPECT_EQ(Call(QStringLiteral("DisplayTextEx"), 0),
        QStringLiteral("DisplayTextEx(DisplayIndex=1, Text=\"Wyświetlacz obsługi\", LineNumber=1, Scroll=False)"));
    EXPECT_TRUE(Output().contains(QStringLiteral("DisplayTextEx - zfpdinCustomer: OK")));
}

TEST_F(DemoCommandTest, SendPutsTheReceiptOnTheWireAsFramesWithValidChecksInOrder)
{
    EXPECT_EQ(Run(QStringLiteral("Send")),
        QStringList({ QStringLiteral("+ Send: 257 raw packets sent (responses not read)") }));
    // Send doesn't read responses, so it can return while frames are still on their way. Without
    // this wait the copy of the requests taken next could be too short.
    ASSERT_TRUE(Printer.WaitForRequests(257));
    const std::vector<TEmulatorRequest> requests = Printer.Requests();
    ASSERT_EQ(requests.size(), 257U);
    QByteArrayList expected { "1$h" };
    // For n=1 this adds "1$lTowar 1\r1szt\rA/1/1/". With the opening and closing frames the list
    // has 1 + 255 + 1 = 257 entries, the size asserted above, so at() stays in range in the loop
    // below.
    for (int n = 1; n <= 255; ++n)
        expected << "1$lTowar " + QByteArray::number(n) + "\r1szt\rA/1/1/";
    expected << "1;0;0;0;0;0$e00A#13255/255/0/";
    for (size_t index = 0; index < requests.size(); ++index) {
        EXPECT_EQ(requests[index].Kind, TEmulatorRequest::TKind::Frame) << index;
        EXPECT_TRUE(requests[index].HasValidCheck) << index;
        EXPECT_EQ(requests[index].Payload, expected.at(qsizetype(index))) << index;
    }
    // The raw packets are no modelled calls.
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(DemoCommandTest, SendReportsItsLineEvenWithTheLinkClosed)
{
    Window->FP.SetActive(false);
    // The reported line is the same as with an open link; arrival at the printer is what the
    // previous test checks.
    EXPECT_EQ(Run(QStringLiteral("Send")),
        QStringList({ QStringLiteral("+ Send: 257 raw packets sent (responses not read)") }));
}

TEST_F(DemoCommandTest, SendAndReadShowsTheExchangeWithItsEscapesNamed)
{
    Printer.Reply(TEmulatorReply::Frame("#v1.00 ZELK"));
    const QStringList steps = Run(QStringLiteral("SendAndRead"));
    ASSERT_EQ(steps.size(), 1);
    // The reply frame carries check digits, shown between its text and the closing escape, so they
    // are computed with the codec. The sent frame has none, and nothing follows its #v.
    const QByteArray check = Protocol::FrameCodec::CheckHex("#v1.00 ZELK");
    EXPECT_EQ(steps.first(),
        QStringLiteral("+ SendAndRead\r\n   Send: <ESC>P#v<ESC>\\\r\n   Read: <ESC>P#v1.00 ZELK%1<ESC>\\\r\n")
            .arg(QString::fromLatin1(check)));
    const std::vector<TEmulatorRequest> requests = Printer.Requests();
    ASSERT_EQ(requests.size(), 1U);
    // Framed without check digits.
    EXPECT_EQ(requests.front().Body, QByteArray("#v"));
    EXPECT_FALSE(requests.front().HasValidCheck);
}

TEST_F(DemoCommandTest, SendAndReadFailsOnASilentDeviceAndWarnsOfOneStillBusy)
{
    // Nothing answers: the read runs out of time.
    EXPECT_EQ(Run(QStringLiteral("SendAndRead")), QStringList({ QStringLiteral("- SendAndRead") }));
    EXPECT_TRUE(Output().contains(QStringLiteral("SendAndRead: ErrorMessage occured\n   LastError: ")));

    // Busy past the wait: the notice, then the exchange all the same.
    Model().OfflineReads = 1000;
    // Queued although the device stays busy, because the command stops waiting after its notice
    // and then sends anyway.
    Printer.Reply(TEmulatorReply::Frame("#v1.00"));
    const QStringList steps = Run(QStringLiteral("SendAndRead"));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0), QStringLiteral("+ SendAndRead: device still busy after 60 s"));
    EXPECT_TRUE(
        steps.at(1).startsWith(QStringLiteral("+ SendAndRead\r\n   Send: <ESC>P#v<ESC>\\\r\n   Read: <ESC>P#v1.00")));
    // Two or more status reads prove that the command polled the device instead of asking once.
    // The exact number is left open.
    EXPECT_GE(Script().CallCount(QStringLiteral("ReadDeviceStatus")), 2);
}
