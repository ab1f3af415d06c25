/*
 * Drives a TDeviceSession over a TCP link against an emulated printer and checks what the session
 * returns, throws, logs and remembers. Replies queued with Printer.Reply go out before Model gets
 * to answer, so a test can spoil one exchange and leave the following ones normal. The
 * error-handling mode lives on both sides: Session uses it to choose how a result is verified,
 * Model to choose how the printer reports. ApplyErrorHandlingMode sends the mode to the printer,
 * while the tests of waiting set it on both sides by hand. OnConnectionProblem and OnAbortCheck
 * play the user, and their return values decide whether a wait goes on.
 */
#include "Device.Session.h"

#include "Protocol.Errors.h"
#include "Protocol.FrameCodec.h"
#include "SessionFixture.h"
#include "TestWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

TEST_F(SessionTest, SendAndReceiveUnframesLogsAndNotesTheAnswer)
{
    // The three bytes ahead of ESC P belong to no frame. They must be missing from the returned
    // payload, yet stay in LastReceivedSequence and in the log, where they help to diagnose a
    // noisy link.
    Printer.Reply(TEmulatorReply::Frame("#V1.0/", TCheck::None).WithPrefix("\x06zz"));
    EXPECT_EQ(Session.SendAndReceive("1$v", false), QByteArray("#V1.0/"));
    // The false passed to SendAndReceive concerns the check of the answer, which comes without one
    // here. The request still goes out exactly as EncodeFrame builds it.
    EXPECT_EQ(Requests().back().Raw, Protocol::FrameCodec::EncodeFrame("1$v"));
    EXPECT_EQ(Session.DeviceResponse(), drAnswering);
    EXPECT_EQ(Session.LastSentSequence(), Protocol::FrameCodec::EncodeFrame("1$v"));
    EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("\x06zz\x1bP#V1.0/\x1b\\"));
    EXPECT_TRUE(Logged(U("-> <ESC>P1$v")));
    EXPECT_TRUE(Logged(U("<- <ACK>zz<ESC>P#V1.0/<ESC>\\"))); // stray bytes stay in the log line
    EXPECT_TRUE(LogText().contains(U("<- <ACK>zz")));

    // With true the answer's check is verified, so a well-framed answer with a wrong check is
    // refused as a CRC error.
    Printer.Reply(TEmulatorReply::Frame("#X", TCheck::Wrong));
    EXPECT_THROW(Session.SendAndReceive("#x", true), EInvalidPacketCRC);
    // A frame end with no frame start before it is a framing error, which has an exception type of
    // its own, apart from the CRC error.
    Printer.Reply(TEmulatorReply::Bytes("\x1b\\"));
    EXPECT_THROW(Session.SendAndReceive("#x", true), EInvalidPacketFrame);

    Printer.Reply(TEmulatorReply::Silence());
    try {
        Session.SendAndReceive("#x", true);
        FAIL() << "no time-out";
    } catch (const EDeviceReadTimeout& e) {
        EXPECT_EQ(e.Message(), U("Nie powiódł się odczyt danych z urządzenia (timeout)."));
    }
    // The same field held drAnswering after the first exchange, so a time-out has to overwrite the
    // earlier state.
    EXPECT_EQ(Session.DeviceResponse(), drSilent);
}

TEST_F(SessionTest, LateAnswerOfAFailedCommandIsNotTakenForTheNextOne)
{
    // Late by a margin that a loaded machine does not eat up.
    Printer.Reply(TEmulatorReply::Frame("#OLD", TCheck::None).After(ReadTimeoutMs + 1000));
    // The time-out comes about a second before the answer does, so the bytes of "#OLD" arrive when
    // no command is waiting for them.
    EXPECT_THROW(Session.SendAndReceive("#a", false), EDeviceReadTimeout);
    // The second command must not start before the stale bytes are in the read buffer. Sent
    // earlier, it would find nothing to discard and the test would pass without proving anything.
    ASSERT_TRUE(TestWait::Until(
        [&] { return !Session.Communication().PeekReadBuffer(1).isEmpty(); }, "the late answer's arrival"));
    // The delay of 50 ms leaves "#OLD" alone in the buffer when the command goes out. A session
    // that read without discarding old input would return "#OLD" here.
    Printer.Reply(TEmulatorReply::Frame("#NEW", TCheck::None).After(50));
    EXPECT_EQ(Session.SendAndReceive("#b", false), QByteArray("#NEW"));
}

// A drop in the middle of an answer is told as a drop as soon as it is
// seen, long before a read time-out of minutes could end.
TEST_F(SessionTest, ADropDuringAnAnswerIsToldAtOnceAndLogged)
{
    // The read time-out is 180000 ms and the limit checked below is a third of it, 60000 ms. A
    // session that waited out the time-out would miss the limit by far, while a slow machine still
    // meets it.
    constexpr int MinutesMs = 3 * 60 * 1000;
    Session.Open(EmulatorConfig::Client(Port, MinutesMs));
    Printer.Reply(TEmulatorReply::Bytes("\x1bP#V1.0/A").ThenDrop());
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        Session.SendAndReceive("1$v", false);
        FAIL() << "no drop";
    } catch (const EDeviceConnectionLost& e) {
        EXPECT_EQ(e.Message(), U("Połączenie z urządzeniem zostało zerwane przed końcem odpowiedzi."));
    }
    EXPECT_LT(elapsed.elapsed(), MinutesMs / 3);
    const QString log = LogText();
    const qsizetype partial = log.indexOf(U("<- <ESC>P#V1.0/A"));
    ASSERT_GE(partial, 0) << log.toStdString();
    // The search starts at the partial answer, so a result above that position proves the order:
    // first the bytes that came, then the message about the drop. A missing message gives -1 and
    // fails as well.
    EXPECT_GT(log.indexOf(U("Połączenie z urządzeniem zostało zerwane przed końcem odpowiedzi."), partial), partial)
        << log.toStdString();
    // The unfinished bytes are kept as they came, without a frame end, although the exchange
    // threw.
    EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("\x1bP#V1.0/A"));

    // A printer that stops in the middle of a frame on a live link.
    Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
    Printer.Reply(TEmulatorReply::Bytes("\x1bP#V2"));
    // The link is still up here, so the missing frame end shows as a read time-out and not as a
    // lost connection. The log must still hold the partial bytes and say that the frame was cut
    // off.
    EXPECT_THROW(Session.SendAndReceive("1$v", false), EDeviceReadTimeout);
    EXPECT_TRUE(Logged(U("<- <ESC>P#V2")));
    EXPECT_TRUE(Logged(U("Odpowiedź urządzenia urwała się przed końcem ramki.")));

    // The same while waiting for the printer's own report of a command's
    // result: the wait asks whether to try again and reopens the link.
    Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
    Session.SetErrorHandlingMode(ehmAutoSend);
    // Model has to be told the mode directly, because ApplyErrorHandlingMode, which would send it
    // to the printer, is not called here.
    Model.SetErrorMode(ehmAutoSend);
    Printer.Reply(TEmulatorReply::Bytes("\x1bP#E1").ThenDrop());
    // With nobody to answer the question about trying again, the wait ends as aborted. The drop
    // itself must still be found in the log after the partial bytes.
    EXPECT_THROW(Session.ExecuteChecked("#x"), ECommunicationAborted);
    const QString waited = LogText();
    const qsizetype cut = waited.indexOf(U("<- <ESC>P#E1"));
    ASSERT_GE(cut, 0) << waited.toStdString();
    EXPECT_GT(waited.indexOf(U("Połączenie z urządzeniem zostało zerwane przed końcem odpowiedzi."), cut), cut)
        << waited.toStdString();
    // With someone to ask: the silent printer's question, the link reopened;
    // the command is gone with the old connection, so the wait goes on until
    // the user stops it.
    QStringList questions;
    Session.OnConnectionProblem = [&](const QString& question) {
        questions << question;
        // The first question is answered with yes and the second with no. The yes makes the
        // session reopen the link, the no ends the wait with ECommunicationAborted.
        return questions.size() < 2;
    };
    // A short status wait brings the second question after about 100 ms, so the test does not sit
    // through the normal waiting time.
    Session.SetStatusWaitTimeout(100);
    Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
    // Counted after Open, so that the one extra peer expected at the end can come only from the
    // reopening done inside ExecuteChecked.
    const int peers = Printer.PeerCount();
    Printer.Reply(TEmulatorReply::Drop());
    EXPECT_THROW(Session.ExecuteChecked("#x"), ECommunicationAborted);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0],
        U("Urządzenie nie odpowiada. Sprawdź połączenie z drukarką (kabel, zasilanie, sieć). Ponowić próbę?"));
    EXPECT_TRUE(Logged(U("Ponowne otwieranie połączenia...")));
    EXPECT_EQ(Printer.PeerCount(), peers + 1);
}

// The limit shortens the log line and nothing else: of 25 bytes the first 10 are written and the
// other 15 are counted in the suffix, while LastSentSequence keeps the full 25.
TEST_F(SessionTest, LongPacketsAreShortenedInTheLog)
{
    Session.SetMaxLoggedPacketLength(10);
    Session.SendRaw("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_TRUE(Logged(U("-> ABCDEFGHIJ …(+15 B)")));
    EXPECT_EQ(Session.LastSentSequence(), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY"));
}

// One 16 MB answer writes one log line of at most 64 KiB that ends with
// the answer's full length, not 96 MB of printable text.
TEST_F(SessionTest, AHugeAnswerIsLoggedCut)
{
    const QByteArray payload = "#x" + QByteArray(16 * 1024 * 1024, '\x01');
    Printer.Reply(TEmulatorReply::Frame(payload));
    EXPECT_EQ(Session.SendAndReceive("#x", true), payload);
    const QString suffix = QStringLiteral("… (%1 bajtów)").arg(payload.size() + 6);
    const auto answer
        = std::find_if(LogLines.begin(), LogLines.end(), [](const QString& line) { return line.startsWith("<- "); });
    ASSERT_NE(answer, LogLines.end());
    EXPECT_TRUE(answer->endsWith(suffix)) << answer->right(60).toStdString();
    // The 3 stands for the "<- " mark. The cap applies to the printable text, so the mark and the
    // suffix come on top of it.
    EXPECT_LE(answer->size(), 3 + Communication::Logger::MaxLoggedPacketText + suffix.size());
    EXPECT_TRUE(LogText().contains(suffix));
    // The whole log is measured too, so that the full answer cannot slip into it through some
    // other line.
    EXPECT_LT(LogText().size(), 1024 * 1024);
}

// After a drop every command fails at once with the drop, never as a write
// of its bytes, until the link is opened again; a send on a closed link is a
// write failure, not a success.
TEST_F(SessionTest, AfterADropEveryCommandFailsAtOnceUntilTheLinkIsOpenedAgain)
{
    constexpr int MinutesMs = 3 * 60 * 1000;
    Session.Open(EmulatorConfig::Client(Port, MinutesMs));
    Printer.DropConnections();
    // The session learns of the drop with a delay. Without this wait the first command could still
    // be written to the dying link and end in some other way.
    ASSERT_TRUE(TestWait::Until([&] { return !Session.IsConnected(); }, "the session's notice of the drop"));
    const QString lost = U("Połączenie z urządzeniem zostało zerwane przed końcem odpowiedzi.");
    // The list covers checked, framed, raw and status calls, because each of these entry points
    // must notice the lost link by itself. Results are discarded, as no call may get as far as
    // returning one.
    const std::function<void()> commands[] = {
        [&] { Session.ExecuteChecked("#x"); },
        [&] { Session.SendAndReceive("#v", false); },
        [&] { Session.SendPacket("#p", true); },
        [&] { Session.SendFramed(false, "#y", true); },
        [&] { Session.SendRaw("\x1bP#z"); },
        [&] { Session.ReadDleStatus(false); },
        [&] { Session.ReadExtendedStatus(false); },
    };
    QElapsedTimer elapsed;
    elapsed.start();
    for (const auto& command : commands) {
        try {
            command();
            ADD_FAILURE() << "sent on a dropped link";
        } catch (const EDeviceConnectionLost& e) {
            EXPECT_EQ(e.Message(), lost);
        }
    }
    // Seven commands together must stay under 60 s, while a single one that waited out its read
    // time-out would take 180 s.
    EXPECT_LT(elapsed.elapsed(), MinutesMs / 3);

    // Open is enough to clear the lost state. No Close is needed before it.
    Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
    Model.Answer("#v", "#V1/");
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));

    Session.Close();
    try {
        // A link closed on purpose is told apart from a dropped one: the exception is
        // EDeviceWriteFailed, and its message shows the complete frame in printable form, not just
        // the "#x".
        Session.ExecuteChecked("#x");
        FAIL() << "sent on a closed link";
    } catch (const EDeviceWriteFailed& e) {
        EXPECT_EQ(e.Message(),
            U("Nie powiódł się zapis ") + TConverter::StrToPrintable(Protocol::FrameCodec::EncodeFrame("#x"))
                + U(" do urządzenia."));
    }
}

// Raw bytes reach the printer at once, even an unfinished frame, and the
// next command follows them as a frame of its own.
TEST_F(SessionTest, RawBytesGoOutAtOnceApartFromTheNextCommand)
{
    const QByteArray raw = "\x1bP#unfinished";
    Session.SendRaw(raw);
    // Nothing else has been sent yet, so the 13 raw bytes can arrive only if SendRaw does not hold
    // them back until the next command.
    ASSERT_TRUE(Printer.WaitForReceived(raw.size())) << "the raw bytes were held back";
    Session.ExecuteChecked("#x");
    const QByteArray frame = Protocol::FrameCodec::EncodeFrame("#x");
    ASSERT_TRUE(Printer.WaitForReceived(raw.size() + frame.size()));
    EXPECT_EQ(Printer.Received(), raw + frame);
    // Adds up chunk sizes until they reach the 13 raw bytes exactly. The raw bytes may come in
    // several chunks, but a chunk holding both raw bytes and the start of the command makes the
    // sum jump past 13, and the check after the loop fails.
    qsizetype boundary = 0;
    for (const TReceivedChunk& chunk : Printer.ReceivedChunks()) {
        if (boundary == raw.size())
            break;
        boundary += chunk.Bytes.size();
    }
    EXPECT_EQ(boundary, raw.size()) << "the command was glued to the raw bytes";
}

TEST_F(SessionTest, OpenAndCloseAreLogged)
{
    Session.Close();
    EXPECT_TRUE(Logged(U("Połączenie zamknięte.")));
    EXPECT_FALSE(Session.IsOpen());
    // Closing also forgets whether the device answered, so a state from the old link is not
    // carried over to the next one.
    EXPECT_EQ(Session.DeviceResponse(), drUnknown);
    const QString config = EmulatorConfig::Client(Port, ReadTimeoutMs);
    Session.Open(config);
    EXPECT_TRUE(Logged(U("Otwieranie połączenia: ") + config));
    EXPECT_TRUE(Logged(U("Połączenie otwarte.")));
}

TEST_F(SessionTest, OpenFailureShowsOnlyTheLinksMessage)
{
    // A session of its own keeps the fixture's open link out of the failure.
    TDeviceSession other;
    try {
        other.Open(EmulatorConfig::Client(EmulatorConfig::FreeTcpPort(), ReadTimeoutMs));
        FAIL() << "opened";
    } catch (const EDeviceSession& e) {
        // The message has a fixed frame: the session's sentence, a line break, then the cause in
        // quotation marks. The cause must be the bare text, without the name of the exception
        // class that carried it.
        EXPECT_TRUE(e.Message().startsWith(U("Nie można nawiązać połączenia TCP/IP.\r\nBłąd: \"")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(u'"'));
        EXPECT_FALSE(e.Message().contains(U("ESocketError"))) << e.Message().toStdString();
    }
}

// Each error-handling mode with a command that succeeds and commands failing
// with a code of the general table, one of the pharmacy table only, and one
// that neither knows.
TEST_F(SessionTest, ResultVerificationInEveryErrorHandlingMode)
{
    // These checks guard the table below. Codes 17 and 60 must have a text and 7777 must have
    // none, which is why its expected message ends right after the number.
    ASSERT_FALSE(Protocol::Errors::GetErrorText(17).isEmpty());
    ASSERT_FALSE(Protocol::Errors::GetErrorText(60).isEmpty());
    ASSERT_TRUE(Protocol::Errors::GetErrorText(7777).isEmpty());
    Model.Fail("#general", 17);
    Model.Fail("#pharmacy", 60);
    Model.Fail("#unknown", 7777);
    const struct
    {
        int Code;
        const char* Command;
        const char* Message;
    } failures[] = {
        { 17, "#general", "Ostatnia komenda spowodowała błąd nr 17: Błąd ilości towaru." },
        { 60, "#pharmacy", "Ostatnia komenda spowodowała błąd nr 60: Błąd pola <refundator>." },
        { 7777, "#unknown", "Ostatnia komenda spowodowała błąd nr 7777." },
    };
    for (const TErrorHandlingMode mode :
        { ehmDisplayOnPrinter, ehmQueryResults, ehmDisplayAndAutoSend, ehmAutoSend, ehmAutoSendIfNoAnswer }) {
        SCOPED_TRACE(int(mode));
        Session.SetErrorHandlingMode(mode);
        // Sends the mode's number followed by "#e", and Model takes it over. From here both sides
        // agree on how a failure is reported.
        Session.ApplyErrorHandlingMode();
        EXPECT_TRUE(Received(QByteArray::number(int(mode)) + "#e"));
        EXPECT_EQ(Model.ErrorMode(), int(mode));

        const size_t before = Requests().size();
        EXPECT_NO_THROW(Session.ExecuteChecked("#ok"));
        if (mode == ehmQueryResults) { // ENQ said OK: no "#n"
            // The two requests are the command itself and the ENQ. Asking for the error code as
            // well would make three.
            EXPECT_EQ(Requests().size(), before + 2);
        }

        for (const auto& failure : failures) {
            // In this mode the error stays on the printer's display. The session does not learn of
            // it, so ExecuteChecked returns normally even for a failing command.
            if (mode == ehmDisplayOnPrinter) {
                EXPECT_NO_THROW(Session.ExecuteChecked(failure.Command));
                continue;
            }
            try {
                Session.ExecuteChecked(failure.Command);
                ADD_FAILURE() << failure.Command << " passed";
            } catch (const EDeviceCommandFailed& e) {
                EXPECT_EQ(e.ErrorCode(), failure.Code);
                EXPECT_EQ(e.Message(), U(failure.Message));
            }
            if (mode == ehmQueryResults) {
                // After a failure the ENQ says only that something went wrong. The code comes from
                // the "#n" sent next, which is therefore the last request.
                EXPECT_EQ(LastPayload(), QByteArray("#n"));
            }
        }
    }
}

TEST_F(SessionTest, TheLastErrorQueryCarriesTheIgnoredParameter)
{
    Session.SetIgnoredParameter("1;");
    Session.SetErrorHandlingMode(ehmQueryResults);
    Model.Fail("#x", 5);
    EXPECT_THROW(Session.ExecuteChecked("#x"), EDeviceCommandFailed);
    // The parameter goes in front of the command letters, so "1;" turns "#n" into "1;#n".
    EXPECT_EQ(LastPayload(), QByteArray("1;#n"));
    // An answer that is not a valid error report must raise its own exception, not be returned as
    // code 5.
    Printer.Reply(TEmulatorReply::Frame("#Q5", TCheck::None));
    EXPECT_THROW(Session.ReadLastErrorCode(), EInvalidLastErrorResponse);
}

TEST_F(SessionTest, BusyPrinterIsWaitedForThroughDLE)
{
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    // The printer is busy for a limited time, so the wait has to end by itself, without a question
    // to the user and without an exception.
    Model.SetBusy(2);
    EXPECT_NO_THROW(Session.ExecuteChecked("#slow"));
    EXPECT_TRUE(StatusTexts.contains(U("Oczekiwanie na dostępność urządzenia...")));
    EXPECT_EQ(StatusTexts.last(), QString()); // cleared when the wait ends

    // The query-results mode gets no ENQ answer while the printer is busy.
    StatusTexts.clear();
    Session.SetErrorHandlingMode(ehmQueryResults);
    Model.SetErrorMode(ehmQueryResults);
    Model.SetBusy(2);
    EXPECT_NO_THROW(Session.ExecuteChecked("#slow"));
    EXPECT_TRUE(StatusTexts.contains(U("Oczekiwanie na dostępność urządzenia...")));
    EXPECT_EQ(StatusTexts.last(), QString());
}

TEST_F(SessionTest, BusyPrinterIsWaitedForThroughSUBWithItsReasons)
{
    // With this probe the session asks through SUB, whose answer tells why the printer is busy.
    // The status text can then name the reasons instead of the general waiting message.
    Session.SetAvailabilityProbe(apDLE2);
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    // The mask 0x41 has two bits set, 0x40 and 0x01, and the status text lists two reasons joined
    // by a comma.
    Model.SetBusy(2, 0x41);
    EXPECT_NO_THROW(Session.ExecuteChecked("#slow"));
    EXPECT_TRUE(StatusTexts.contains(U("Wykonywanie raportu dobowego, Otwarta pokrywa drukarki")))
        << StatusTexts.join('|').toStdString();
    EXPECT_EQ(StatusTexts.last(), QString());

    StatusTexts.clear();
    Session.SetErrorHandlingMode(ehmQueryResults);
    Model.SetErrorMode(ehmQueryResults);
    // Only bit 31 is set, the highest of a 32-bit mask. It must come through the answer unharmed
    // and give its single reason.
    Model.SetBusy(2, 0x80000000);
    EXPECT_NO_THROW(Session.ExecuteChecked("#slow"));
    EXPECT_TRUE(StatusTexts.contains(U("W trakcie wydruku"))) << StatusTexts.join('|').toStdString();
}

TEST_F(SessionTest, BusyBeyondTheWaitTimeAsksTheUser)
{
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    Session.SetStatusWaitTimeout(100);
    QStringList questions;
    Session.OnConnectionProblem = [&](const QString& question) {
        questions << question;
        // Yes to the first question starts another waiting period of 100 ms, no to the second ends
        // the command. Exactly two questions show that the user is asked once per period.
        return questions.size() < 2;
    };
    Model.SetBusy(1000);
    try {
        Session.ExecuteChecked("#slow");
        FAIL() << "no abort";
    } catch (const ECommunicationAborted& e) {
        EXPECT_EQ(e.Message(), U("Komunikacja została przerwana przez użytkownika."));
    }
    ASSERT_EQ(questions.size(), 2);
    // A busy printer still answers the probes, so the question is whether to wait longer. The
    // question about cable and power is kept for a printer that is silent.
    EXPECT_EQ(questions[0], U("Urządzenie jest zajęte i nie potwierdza jeszcze wykonania komendy. Czekać dalej?"));
    // The status text must be cleared on the way out through an exception too, or the waiting
    // message would stay on the screen.
    EXPECT_EQ(StatusTexts.last(), QString());
}

TEST_F(SessionTest, SilentPrinterIsAskedAboutAndTheLinkReopened)
{
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    QStringList questions;
    Session.OnConnectionProblem = [&](const QString& question) {
        questions << question;
        return true;
    };
    Model.SetSilent(2); // the command and the first probe
    EXPECT_NO_THROW(Session.ExecuteChecked("#x"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
        U("Urządzenie nie odpowiada. Sprawdź połączenie z drukarką (kabel, zasilanie, sieć). Ponowić próbę?"));
    EXPECT_TRUE(Logged(U("Ponowne otwieranie połączenia...")));
    // One peer is the link opened before the command, the other the link reopened after the user's
    // yes.
    EXPECT_EQ(Printer.PeerCount(), 2);

    // Without anyone to ask the wait ends.
    Session.OnConnectionProblem = nullptr;
    // The same silence as before, so the missing callback is what makes the difference between
    // success and an aborted wait.
    Model.SetSilent(2);
    EXPECT_THROW(Session.ExecuteChecked("#x"), ECommunicationAborted);
    EXPECT_EQ(Session.DeviceResponse(), drSilent);
}

TEST_F(SessionTest, AbortEndsAWait)
{
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    Model.SetBusy(1000);
    int polls = 0;
    // The fourth call returns true. The busy time is far longer than that, so the abort is what
    // ends the wait.
    Session.OnAbortCheck = [&] { return ++polls > 3; };
    EXPECT_THROW(Session.ExecuteChecked("#slow"), ECommunicationAborted);
    EXPECT_EQ(StatusTexts.last(), QString());
}

// A printer that streams without ever ending its frame: the user's abort
// ends the read, and so does the link's size cap.
TEST_F(SessionTest, AnAnswerThatNeverEndsIsStopped)
{
    TEmulatorReply chatter;
    // Thirty bytes sent 50 ms apart keep the answer alive for about 1.5 s without a frame end. The
    // read has to ask OnAbortCheck between the arriving bytes, not just when the line goes quiet.
    for (int i = 0; i < 30; ++i)
        chatter.Then(TEmulatorReply::Bytes("x").After(50));
    Printer.Reply(TEmulatorReply::Bytes("\x1BP").Then(chatter));
    int polls = 0;
    Session.OnAbortCheck = [&] { return ++polls > 2; };
    EXPECT_THROW(Session.SendAndReceive("#s", true), ECommunicationAborted);
    // The third call returned true, and the read stopped without asking a fourth time.
    EXPECT_EQ(polls, 3);

    // The counter already stands above its limit, so the callback would abort the next read before
    // the size cap could act.
    Session.OnAbortCheck = nullptr;
    // Bytes of the stopped answer may still lie in the buffer and would mix with the next one.
    Session.Communication().ClearReadBuffer();
    Session.Communication().SetMaxAnswerSize(4096);
    // The answer of 8194 bytes is about twice the cap of 4096, so the read must give up although
    // data keeps coming.
    Printer.Reply(TEmulatorReply::Bytes("\x1BP" + QByteArray(8192, 'x')));
    EXPECT_THROW(Session.SendAndReceive("#s", true), EAnswerTooLong);
}

TEST_F(SessionTest, StatusReads)
{
    // In binary 0x6E is 0110 1110. Its low four bits, 1110, fit the expected flags: three set and
    // the last one clear.
    Printer.Reply(TEmulatorReply::Bytes("\x6E"));
    const TEnqStatus enq = Session.ReadEnqStatus(true);
    EXPECT_TRUE(enq.PrinterIsFiscal && enq.LastCommandOK && enq.ReceiptIsOpen && !enq.LastReceiptOK);
    EXPECT_EQ(Session.LastSentSequence(), QByteArray("\x05"));
    EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("\x6E"));

    // The status byte is checked for belonging to the question asked: 0x78 is refused as an answer
    // to DLE, and 0x5C below as an answer to ENQ. The message shows the refused byte in
    // hexadecimal.
    Printer.Reply(TEmulatorReply::Bytes("\x78"));
    try {
        Session.ReadDleStatus(false);
        FAIL() << "accepted";
    } catch (const ENoStatusAnswer& e) {
        EXPECT_EQ(e.Message(), U("To nie jest odpowiedź na pytanie DLE (bajt $78)."));
    }
    Printer.Reply(TEmulatorReply::Bytes("\x5C"));
    EXPECT_THROW(Session.ReadEnqStatus(false), ENoStatusAnswer);
    Printer.Reply(TEmulatorReply::Silence());
    EXPECT_THROW(Session.ReadDleStatus(false), EDeviceReadTimeout);
    EXPECT_EQ(Session.DeviceResponse(), drSilent);

    // No scripted reply is left, so Model answers again. One silent exchange does not spoil the
    // following ones.
    EXPECT_TRUE(Session.ReadDleStatus(false).OnLine);
    EXPECT_EQ(Session.ReadExtendedStatus(true), QByteArray("@s0;1;2;0;"));
    EXPECT_EQ(Session.LastSentSequence(), QByteArray("\x1A"));

    EXPECT_TRUE(Session.ProbeDevice());
    Printer.Reply(TEmulatorReply::Silence());
    // ProbeDevice turns the silence into false, where ReadDleStatus threw EDeviceReadTimeout for
    // the same reply.
    EXPECT_FALSE(Session.ProbeDevice());
    EXPECT_EQ(Session.DeviceResponse(), drSilent);
}

TEST_F(SessionTest, TheEnqWaitUsesTheLatestStatusByte)
{
    // Three status bytes arrive together, "a", "b" and "l". The first two are out of date, so the
    // flags must come from 0x6C, and the log line shows all three with the number of those
    // skipped.
    Printer.Reply(TEmulatorReply::Bytes("\x61\x62\x6C"));
    const TEnqStatus status = Session.WaitForEnqStatus();
    EXPECT_TRUE(status.LastCommandOK);
    EXPECT_FALSE(status.LastReceiptOK);
    EXPECT_TRUE(Logged(U("<- abl (pominięto 2 nieaktualnych, użyto ostatniego)")));
}

TEST_F(SessionTest, CashClockAndHeaderDevice)
{
    Model.Answer("#s", "#S1/0.00/");
    EXPECT_EQ(Session.ReadCashLevel(), QString("0.00"));
    const size_t before = Requests().size();
    Session.ResetCash(); // an empty drawer: the level is read, nothing is paid out
    EXPECT_TRUE(Logged(U("Kasa pusta — brak gotówki do wyzerowania.")));
    // The one request is the reading of the level. A pay-out command would make it two.
    EXPECT_EQ(Requests().size(), before + 1);

    Model.Answer("#c", "#C24;2;29;13;5;");
    TDateTime clock = 0;
    ASSERT_TRUE(Session.ReadDeviceClock(clock));
    // TDateTime counts days from 30 December 1899, so 29 February 2024 is day 45351. A year 24
    // taken as 1924 would give a value far below 45000.
    EXPECT_GT(clock, 45000.0);
    // The clock query goes out without a check, unlike the commands compared with EncodeFrame
    // above.
    EXPECT_EQ(Requests().back().Raw, Protocol::FrameCodec::EncodeFrameNoCheck("#c"));

    Model.Answer("1$v", "#VKESTRO 1.0/");
    Model.Answer("3$i", "$I1\r44\r80\r");
    // Starts with a different profile, so the expected value proves that detection wrote its
    // result. The 44 and 80 in the second answer select hdpKESTRO44_80.
    THeaderDeviceProfile profile = hdpKESTRO64;
    EXPECT_TRUE(Session.DetectOnlineHeaderDevice(profile));
    EXPECT_EQ(profile, hdpKESTRO44_80);
}

TEST_F(SessionTest, ResetCashPaysOutTheWholeLevel)
{
    Model.Answer("#s", "#S1/12.50/");
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    Session.ResetCash();
    EXPECT_TRUE(Logged(U("Odczytany stan kasy: 12.50")));
    // The level goes into the pay-out command as the text that was read, "12.50", with no
    // conversion that could round it. It is the last request because this mode sends no "#n" after
    // a command.
    EXPECT_EQ(LastPayload(), QByteArray("#d12.50/"));
}
