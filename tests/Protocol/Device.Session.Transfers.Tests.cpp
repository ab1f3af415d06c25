/*
 * Exercises the session's second channel, its raw and framed exchanges, and the long downloads of
 * reports and e-documents. For a download the test gives Model a script with data, chunk size,
 * waiting rounds and faults. Session then sends an opening request with mode '0', continues with
 * '1' and repeats a lost or damaged part with '2'. The recorded modes show the path it took.
 * Downloads and timed exchanges use time-outs of their own and must put the link's time-out back,
 * also when they end with an exception.
 */
#include "Device.Session.h"

#include "Communication.Logger.h"
#include "Protocol.FrameCodec.h"
#include "SessionFixture.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using Fault = TPrinterModel::TChunkFault;

TEST_F(SessionTest, SecondChannelMustBeConfigured)
{
    try {
        Session.SendFramed(true, "#a", true);
        FAIL() << "sent";
    } catch (const EDeviceSession& e) {
        EXPECT_TRUE(e.Message().startsWith(U("Kanał PC2 nie jest skonfigurowany.")));
    }
    // Setting the configuration opens nothing. The failure to connect comes out of the first
    // exchange that needs the channel.
    Session.SetPC2ConfigString(EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), ReadTimeoutMs));
    try {
        Session.ExchangeFramed(true, "#a", true, true, 0);
        FAIL() << "sent";
    } catch (const EDeviceSession& e) {
        EXPECT_TRUE(e.Message().startsWith(U("Nie powiodło się otwarcie połączenia PC2.\r\nBłąd: \"")))
            << e.Message().toStdString();
    }
    // Gives bytes sent to the main printer by mistake time to arrive. Checked at once, the empty
    // buffer would prove little.
    QThread::msleep(50);
    EXPECT_TRUE(Printer.Received().isEmpty());
}

TEST_F(SessionTest, SecondChannelExchangesAndLogsOnItsOwn)
{
    TPrinterEmulator second;
    const quint16 port = second.Listen();
    second.Reply(TEmulatorReply::Frame("#C2"));
    QTemporaryDir folder;
    TLogger pc2Log(folder.filePath("pc2.log"));
    // Session keeps a pointer to this local logger and outlives the test body, so the pointer is
    // taken back at the end.
    Session.SetPC2Logger(&pc2Log);
    Session.SetPC2ConfigString(EmulatorConfig::Client(port, ReadTimeoutMs));

    EXPECT_EQ(Session.ExchangeFramed(true, "#c", true, true, 20000), QByteArray("#C2"));
    EXPECT_EQ(second.Requests().size(), 1u);
    EXPECT_TRUE(Printer.Requests().empty());
    Session.SendRawOn(true, "RAW");
    // Waits for the frame plus the three bytes of "RAW", so the raw bytes are known to have gone
    // to the second printer.
    ASSERT_TRUE(second.WaitForReceived(Protocol::FrameCodec::EncodeFrame("#c").size() + 3));
    second.Send("OK\r");
    // A count of 0 with a terminator reads up to and including the CR. The next call does the
    // opposite, with a count of 5 and no terminator.
    EXPECT_EQ(Session.ReadRawOn(true, 0, "\r"), QByteArray("OK\r"));
    EXPECT_EQ(Session.ReadRawOn(true, 5, QByteArray()), QByteArray()); // nothing more: empty, no exception

    QFile file(folder.filePath("pc2.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pc2Text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(pc2Text.contains("-> <ESC>P#c")) << pc2Text.toStdString();
    EXPECT_TRUE(pc2Text.contains("<- OK<CR>"));
    // The answer of the second channel must not show up in the main log, because each channel
    // writes to its own logger.
    EXPECT_FALSE(LogText().contains("#C2"));
    Session.SetPC2Logger(nullptr);
}

TEST_F(SessionTest, FramedExchangeRestoresTheTimeout)
{
    Session.Communication().SetTimeout(ReadTimeoutMs);
    // The answer comes 200 ms after the link's normal time-out and 800 ms before the one given to
    // the exchange, so it is received only if the longer value is really in force.
    Printer.Reply(TEmulatorReply::Frame("#late", TCheck::None).After(ReadTimeoutMs + 200));
    EXPECT_EQ(Session.ExchangeFramed(false, "#a", true, false, ReadTimeoutMs + 1000), QByteArray("#late"));
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);
    Printer.Reply(TEmulatorReply::Silence());
    // The exchange ends with an exception here, and its 50 ms must still not remain as the link's
    // time-out.
    EXPECT_THROW(Session.ExchangeFramed(false, "#a", true, false, 50), EDeviceReadTimeout);
    EXPECT_EQ(Session.Communication().Timeout(), ReadTimeoutMs);

    // A framed send leaves what already came in the read buffer.
    Printer.Send("\x05");
    ASSERT_TRUE(TestWait::Until(
        [&] { return Session.Communication().PeekReadBuffer(1) == "\x05"; }, "the notification's arrival"));
    // SendAndReceive drops old input before it sends, but this call must not: the waiting byte is
    // a notification that the next poll has to find.
    Session.SendFramed(false, "#n1", false);
    EXPECT_TRUE(Session.PollNotification(false));
    // The first poll consumed the byte, so one notification is reported once.
    EXPECT_FALSE(Session.PollNotification(false));
    Printer.Send("\x1bP");
    ASSERT_TRUE(TestWait::Until(
        [&] { return Session.Communication().PeekReadBuffer(2) == "\x1bP"; }, "the frame start's arrival"));
    // ESC starts a frame, which belongs to whoever reads the answer. Taking it here would leave
    // that reader with a frame without its beginning.
    EXPECT_FALSE(Session.PollNotification(false)); // an ESC stays unread
    EXPECT_EQ(Session.Communication().PeekReadBuffer(2), QByteArray("\x1bP"));
}

TEST_F(SessionTest, RawSequenceTakesWhatCameOnATimeOut)
{
    Printer.Send("part");
    // Ten bytes are asked for and four come. The time-out ends the read with those four instead of
    // an exception, and with an empty result when nothing came.
    EXPECT_EQ(Session.ReadRawSequence(10, QByteArray()), QByteArray("part"));
    EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("part"));
    EXPECT_EQ(Session.ReadRawSequence(10, QByteArray()), QByteArray());
}

namespace {

// Shared by the report tests. The data format index of 2 comes back as DataType in the finished
// download.
TGeneratedReportRequest JsonReport()
{
    TGeneratedReportRequest request;
    request.ReportTypeIndex = 6;
    request.DataFormatIndex = 2;
    request.RangeTypeIndex = 1;
    request.FromNumber = "1";
    request.ToNumber = "30";
    return request;
}

} // namespace

TEST_F(SessionTest, ReportDownloadWithPreparationProcessingAndRetries)
{
    TPrinterModel::TReportScript script;
    // The text has 22 characters, so chunks of 5 make five parts: four full ones and a last one of
    // 2 that starts at position 20. That is why the final progress call reports 20 of 22.
    script.Data = "QUJDREVGR0hJSktMTU5PUA";
    script.ChunkSize = 5;
    script.PrepareRounds = 2;
    script.ProcessingRounds = 2;
    script.Faults = { Fault::None, Fault::None, Fault::Silence, Fault::Silence, Fault::None, Fault::BadCheck };
    Model.SetReport(script);
    // The download changes the link's time-out while it runs. An unusual value makes it easy to
    // see that the old one is restored.
    Session.Communication().SetTimeout(4321);
    QList<QPair<int, int>> progress;
    const TGeneratedReportChunk result = Session.ReadGeneratedReport(JsonReport(), [&](int position, int total) {
        progress.append({ position, total });
    });
    EXPECT_EQ(result.State, grsEndOfData);
    EXPECT_EQ(result.DataType, 2);
    EXPECT_EQ(result.Data, script.Data);
    // TotalSize counts the characters of the encoded text, as Data holds it undecoded.
    EXPECT_EQ(result.TotalSize, script.Data.size());
    EXPECT_EQ(Session.Communication().Timeout(), 4321);
    EXPECT_EQ(progress.first(), qMakePair(0, 22));
    EXPECT_EQ(progress.count(qMakePair(-1, 0)), 2); // while the printer prepared the report
    EXPECT_EQ(progress.last(), qMakePair(20, 22));
    // init, two processing rounds, a silent request and its silent retry, the
    // retry that succeeds, a damaged answer and its retry, the rest
    EXPECT_EQ(Model.ReportModes(), (QList<char> { '0', '1', '1', '1', '2', '2', '1', '2', '1', '1' }));
}

TEST_F(SessionTest, ReportDownloadEndStates)
{
    TPrinterModel::TReportScript script;
    script.FirstState = 2;
    Model.SetReport(script);
    Session.Communication().SetTimeout(4321);
    TGeneratedReportChunk result = Session.ReadGeneratedReport(JsonReport(), nullptr);
    // Having no data is a normal result and is returned as a state, not thrown. One recorded
    // request shows that the download stops right after the opening one.
    EXPECT_EQ(result.State, grsNoData);
    EXPECT_TRUE(result.Data.isEmpty());
    EXPECT_EQ(Session.Communication().Timeout(), 4321);
    EXPECT_EQ(Model.ReportModes().size(), 1);

    script.FirstState = 4;
    Model.SetReport(script);
    EXPECT_EQ(Session.ReadGeneratedReport(JsonReport(), nullptr).State, grsPreviousPending);

    script = {};
    script.Data = "QUJDRA";
    script.FinalState = 7;
    Model.SetReport(script);
    result = Session.ReadGeneratedReport(JsonReport(), nullptr);
    // An error state reported by the printer in the middle of a download is returned too.
    // Exceptions are left for answers that cannot be read, as with the shortened "#r0/" below.
    EXPECT_EQ(result.State, grsError);

    Printer.Reply(TEmulatorReply::Frame("#r0/"));
    EXPECT_THROW(Session.ReadGeneratedReport(JsonReport(), nullptr), EGeneratedReportInvalid);
}

TEST_F(SessionTest, ReportDownloadGivesUpAfterElevenFailures)
{
    TPrinterModel::TReportScript script;
    script.Data = "QUJDREVGR0hJSktM";
    // Eleven bad answers in a row use up the first try and ten retries.
    script.Faults = QList<Fault>(11, Fault::BadCheck);
    Model.SetReport(script);
    Session.Communication().SetTimeout(4321);
    EXPECT_THROW(Session.ReadGeneratedReport(JsonReport(), nullptr), EInvalidPacketCRC);
    EXPECT_EQ(Session.Communication().Timeout(), 4321);
    // One opening request and eleven failed ones make twelve. The exception that reaches the
    // caller is that of the last failure, a CRC error.
    EXPECT_EQ(Model.ReportModes().size(), 12);
}

// A printer stuck in "processing" ends the download after the cap, and the
// user can stop it any round.
TEST_F(SessionTest, StuckDownloadsEnd)
{
    // Starts from the present timings so that only the cap changes, here to 300 ms to keep the
    // test short.
    TDeviceSessionTimings timings = Session.Timings();
    timings.DownloadStallCapMs = 300;
    Session.SetTimings(timings);
    TPrinterModel::TReportScript report;
    report.Data = "QUJDREVGR0hJSktM";
    report.StuckProcessing = true;
    Model.SetReport(report);
    try {
        Session.ReadGeneratedReport(JsonReport(), nullptr);
        FAIL() << "no end";
    } catch (const EDeviceReadTimeout& e) {
        EXPECT_TRUE(e.Message().startsWith(U("Nie udało się odebrać danych w czasie"))) << e.Message().toStdString();
    }

    TPrinterModel::TEDocumentScript document;
    document.StuckProcessing = true;
    Model.SetEDocument(document);
    EXPECT_THROW(Session.ReadEDocument(TEDocumentRequest(), 0, nullptr), EDeviceReadTimeout);

    // Preparation is a different phase from processing, and the cap must end it as well.
    report.PrepareRounds = 1000;
    report.StuckProcessing = false;
    Model.SetReport(report);
    EXPECT_THROW(Session.ReadGeneratedReport(JsonReport(), nullptr), EDeviceReadTimeout);

    // The cap is raised to a minute so that it cannot end the downloads before the sixth abort
    // check does.
    timings.DownloadStallCapMs = 60000;
    Session.SetTimings(timings);
    int rounds = 0;
    Session.OnAbortCheck = [&] { return ++rounds > 5; };
    EXPECT_THROW(Session.ReadEDocument(TEDocumentRequest(), 0, nullptr), ECommunicationAborted);
    // Without the reset the counter would already be above 5, and the report download would be
    // aborted at its first check.
    rounds = 0;
    EXPECT_THROW(Session.ReadGeneratedReport(JsonReport(), nullptr), ECommunicationAborted);
}

// A printer that answers every chunk request with an empty chunk makes no
// progress: the download ends at the stall cap instead of running for ever.
TEST_F(SessionTest, EmptyChunksForEverEndAtTheStallCap)
{
    TDeviceSessionTimings timings = Session.Timings();
    timings.DownloadStallCapMs = 300;
    Session.SetTimings(timings);
    // The closure holds its own copy of Model's responder and passes on whatever is not a "!r" or
    // "!e" frame, so other requests are still answered as usual.
    Printer.SetResponder([model = Model.Responder()](const TEmulatorRequest& request) {
        if (request.Kind == TEmulatorRequest::TKind::Frame && request.Payload.contains("!r"))
            return TEmulatorReply::Frame("!r0/2/100/0/x/\r");
        if (request.Kind == TEmulatorRequest::TKind::Frame && request.Payload.contains("!e"))
            return TEmulatorReply::Frame("!e0/JPK-1/0/100/0/x/\r");
        return model(request);
    });
    // These answers are valid frames, so no fault is counted and the retry limit does not apply.
    // What ends the download is the time without new data.
    EXPECT_THROW(Session.ReadGeneratedReport(JsonReport(), nullptr), EDeviceReadTimeout);
    EXPECT_THROW(Session.ReadEDocument(TEDocumentRequest(), 0, nullptr), EDeviceReadTimeout);
}

TEST_F(SessionTest, EDocumentDownloadJoinsItsParts)
{
    // The two parts have 22 and 11 characters. In chunks of at most 6 that makes four and two, and
    // six progress calls are expected below.
    TPrinterModel::TEDocumentScript script;
    script.JWS = "eyJhIjoiYiJ9.QUJD.c2ln";
    script.PNG = "iVBORw0KGgo";
    script.ChunkSize = 6;
    script.ProcessingRounds = 2;
    script.Faults = { Fault::None, Fault::Silence, Fault::None, Fault::BadCheck };
    Model.SetEDocument(script);
    Session.Communication().SetTimeout(4321);
    TEDocumentRequest request;
    request.MaxDataSize = "4000";
    request.Number = "7";
    int calls = 0;
    const TEDocumentDownload result = Session.ReadEDocument(request, ReadTimeoutMs, [&](int, int) { ++calls; });
    EXPECT_EQ(result.State, edsEndOfData);
    EXPECT_EQ(result.JWS, script.JWS);
    EXPECT_EQ(result.PNGBase64, script.PNG);
    // The number comes from the printer's answer and not from the request, which asked for "7".
    EXPECT_EQ(result.Number, QString("JPK-1"));
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(Session.Communication().Timeout(), 4321);
    const QList<char> modes = Model.EDocumentModes();
    // The first '1' gets silence and the second a damaged answer, and a '2' follows both times.
    EXPECT_EQ(modes.mid(0, 5), (QList<char> { '0', '1', '2', '1', '2' }));
    // MaxDataSize stands in front of the command and the requested number inside it, as 4000 and
    // 7.
    EXPECT_TRUE(Received("4000!e0/0/7/0/"));

    // An empty script leaves the printer without a document, which is returned as a state. An
    // answer that is no e-document reply at all, such as "?", is thrown.
    script = {};
    Model.SetEDocument(script);
    EXPECT_EQ(Session.ReadEDocument(request, 0, nullptr).State, edsNoData);
    Printer.Reply(TEmulatorReply::Frame("?"));
    EXPECT_THROW(Session.ReadEDocument(request, 0, nullptr), EEDocumentReadInvalid);
}
