/*
 * Drives a device session against a printer emulator and compares three views of the traffic: the
 * records a capture keeps, the bytes the emulator receives and the text that reaches the log.
 * Model sets the answer for a command, while Printer.Reply queues a reply that goes out ahead of
 * it. A capture runs from BeginCapture to EndCapture, and its records can be fed to ReplayCommand,
 * which goes back through the session's own calls. Secret scopes mask the records, stored
 * sequences, errors and log for as long as the scope object lives.
 */
#include "Device.Session.h"

#include "Protocol.Commands.PrinterSettings.h"
#include "Protocol.FrameCodec.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

using Protocol::FrameCodec::EncodeFrame;
using Protocol::FrameCodec::EncodeFrameNoCheck;

TEST_F(SessionTest, CaptureWithoutSendingRecordsAndTouchesNothing)
{
    Session.SetErrorHandlingMode(ehmAutoSend);
    // With true the calls are recorded but not sent, so reads return empty or default values
    // instead of waiting for an answer.
    Session.BeginCapture(true);
    EXPECT_TRUE(Session.Capturing());
    Session.ExecuteChecked("#a");
    // A checked send does not count as a read; the flag turns true with the first call that
    // returns an answer, the "#b" below.
    EXPECT_FALSE(Session.CaptureUsedRead());
    EXPECT_EQ(Session.SendAndReceive("#b", true, false), QByteArray());
    EXPECT_TRUE(Session.CaptureUsedRead());
    const TDleStatus dle = Session.ReadDleStatus(true);
    EXPECT_FALSE(dle.OnLine || dle.OutOfPaper || dle.DeviceError);
    EXPECT_EQ(Session.ReadExtendedStatus(true), QByteArray());
    EXPECT_FALSE(Session.ProbeDevice());
    Session.SendRaw("\x1b"
                    "raw");
    // Six calls were made but five records exist: ProbeDevice returns false and leaves none.
    EXPECT_EQ(Session.CaptureCount(), 5);

    // After the kind, the first flag tells whether the command goes out with check digits: true
    // for "#a" and "#b", false for the single control bytes and the raw text.
    const QList<TDeviceCommand> expected = {
        { "#a", dckSend, true, false, false, false },
        { "#b", dckRead, true, false, false, false },
        { "\x10", dckStatusByte, false, false, false, false },
        { "\x1A", dckStatusPacket, false, true, false, false },
        { "\x1b"
          "raw",
            dckRaw, false, false, false, false },
    };
    EXPECT_EQ(Session.EndCapture(), expected);
    EXPECT_EQ(Session.EndCapture(), expected); // kept until the next capture
    EXPECT_FALSE(Session.Capturing());
    // Gives a stray send time to reach the emulator; without the pause the checks below could pass
    // before the bytes arrive.
    QThread::msleep(50);
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_TRUE(Printer.Received().isEmpty());
}

TEST_F(SessionTest, CaptureWithSendingRecordsOnlyTheOutermostCall)
{
    Model.Answer("#b", "#B1");
    Session.BeginCapture(false);
    EXPECT_EQ(Session.SendAndReceive("#b", false), QByteArray("#B1"));
    ASSERT_EQ(Session.CaptureCount(), 1); // not the SendPacket inside

    // A failing call leaves the depth as it was: the next one is recorded.
    Printer.Reply(TEmulatorReply::Silence());
    EXPECT_THROW(Session.SendAndReceive("#c", false), EDeviceReadTimeout);
    Session.SendPacket("#d", false);
    const QList<TDeviceCommand> captured = Session.EndCapture();
    // The timed-out "#c" keeps its record, as a command is recorded even when its answer fails:
    // "#b", "#c" and "#d" make three.
    ASSERT_EQ(captured.size(), 3);
    EXPECT_EQ(captured[1].Data, QByteArray("#c"));
    EXPECT_EQ(captured[2], (TDeviceCommand { "#d", dckPacket, false, true, false, false }));
    EXPECT_TRUE(Received("#d"));

    // A new capture starts empty, although the earlier records were still held after EndCapture.
    Session.BeginCapture(false);
    EXPECT_EQ(Session.CaptureCount(), 0);
    Session.EndCapture();
}

// Every kind played back through the same session call that captured it.
TEST_F(SessionTest, ReplayKindByKind)
{
    // Session and emulator must share the mode: one waits for an automatic answer after a send,
    // the other has to supply it.
    Session.SetErrorHandlingMode(ehmAutoSend);
    Model.SetErrorMode(ehmAutoSend);
    Model.Answer("#r", "#R1");
    Model.Answer("#p", "#P1");
    Model.Answer("#x", "#X1", true);
    // The second link leads to the same emulator, so the "#f2" case can be checked by the same
    // loop as the main link's cases.
    Session.SetPC2ConfigString(EmulatorConfig::Client(Port, ReadTimeoutMs));
    const struct
    {
        TDeviceCommand Command;
        QByteArray Raw; // what the printer must get
    } cases[] = {
        { { "#s1", dckSend, true, false, false, false }, EncodeFrame("#s1") },
        { { "#r", dckRead, false, false, false, false }, EncodeFrameNoCheck("#r") },
        { { "\x1bP#w\x1b\\", dckRaw, false, false, false, false }, "\x1bP#w\x1b\\" },
        { { "#p", dckPacket, true, false, false, false }, EncodeFrame("#p") },
        { { "#f", dckFramedSend, false, false, false, false }, EncodeFrameNoCheck("#f") },
        { { "#x", dckFramedExchange, true, true, false, false }, EncodeFrame("#x") },
        { { "\x10", dckStatusByte, false, false, false, false }, "\x10" },
        { { "\x1A", dckStatusPacket, false, true, false, false }, "\x1A" },
        { { "#f2", dckFramedSend, true, false, true, false }, EncodeFrame("#f2") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command.Data.toStdString());
        // Requests pile up over the cases, so the count taken before the replay is also the index
        // of the new request: with 3 present, wait for 4 and read at(3).
        const size_t before = Printer.Requests().size();
        EXPECT_NO_THROW(Session.ReplayCommand(c.Command));
        ASSERT_TRUE(Printer.WaitForRequests(before + 1));
        EXPECT_EQ(Printer.Requests().at(before).Raw, c.Raw);
        // A framed send on the main link takes its automatic answer too.
        if (c.Command.Kind == dckFramedSend && !c.Command.UsePC2) {
            // An answer left in the buffer would stand in front of the next command's answer and
            // be read in its place.
            EXPECT_TRUE(Session.Communication().PeekReadBuffer(64).isEmpty());
        }
    }
    // The raw send was verified: a failing automatic answer raises.
    Model.Fail("#w", 17);
    EXPECT_THROW(Session.ReplayCommand({ "\x1bP#w\x1b\\", dckRaw, false, false, false, false }), EDeviceCommandFailed);
    // A replay while capturing is captured again.
    Session.BeginCapture(true);
    Session.ReplayCommand({ "\x10", dckStatusByte, false, false, false, false });
    Session.ReplayCommand({ "#p", dckPacket, true, true, false, false });
    EXPECT_EQ(Session.EndCapture().size(), 2);
}

TEST_F(SessionTest, SecretsAreMaskedEverywhere)
{
    const QString pin = "4711PIN";
    Model.Answer("#k", "#KSECRETKEY", true);
    Printer.Reply(TEmulatorReply::Frame("#k4711PIN", TCheck::Wrong)); // the first "#k" gets a damaged echo
    {
        // The mask covers both directions, since the damaged answer echoes the PIN that was sent.
        TDeviceSession::TSecretScope secret(Session, QStringList { pin });
        try {
            Session.SendAndReceive("#k" + pin.toLatin1(), true);
            FAIL() << "accepted";
        } catch (const EInvalidPacketCRC& e) {
            EXPECT_FALSE(e.Message().contains(pin)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("***"));
        }
        EXPECT_FALSE(Session.LastSentSequence().contains(pin.toLatin1()));
        EXPECT_FALSE(Session.LastReceivedSequence().contains(pin.toLatin1()));

        Session.BeginCapture(true);
        Session.ExecuteChecked("#k" + pin.toLatin1() + "/");
        Session.ExecuteChecked("#plain");
        const QList<TDeviceCommand> captured = Session.EndCapture();
        ASSERT_EQ(captured.size(), 2);
        EXPECT_EQ(captured[0].Data, QByteArray("#k***/"));
        EXPECT_TRUE(captured[0].HasSecret);
        EXPECT_FALSE(captured[1].HasSecret);
        try {
            Session.ReplayCommand(captured[0]);
            FAIL() << "replayed";
        } catch (const ESecretCommandReplay& e) {
            EXPECT_EQ(e.Message(),
                U("Polecenie zawiera dane poufne, które nie zostały zapisane w nagraniu. "
                  "Wykonaj tę operację z jej widoku."));
        }

        // A secret answer is not shown at all.
        TDeviceSession::TSecretScope answer(Session, QList<QByteArray> {}, true);
        // Masking does not alter what the caller gets: the real answer is returned, and the stored
        // sequence holds "***".
        EXPECT_EQ(Session.SendAndReceive("#k", true), QByteArray("#KSECRETKEY"));
        EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("***"));
    }
    EXPECT_TRUE(Logged(U("-> <ESC>P#k***")));
    EXPECT_TRUE(Logged(U("<- ***")));
    for (const QString& line : LogLines) {
        EXPECT_FALSE(line.contains(pin)) << line.toStdString();
        EXPECT_FALSE(line.contains("SECRETKEY")) << line.toStdString();
    }
    EXPECT_FALSE(LogText().contains(pin));
    EXPECT_FALSE(LogText().contains("SECRETKEY"));

    // Outside the scope nothing is masked any more.
    Model.Answer("#open", "#O4711PIN");
    // The answer contains the same PIN text as before, so seeing it unmasked proves that both
    // scopes ended with the block.
    Session.SendAndReceive("#open", false);
    EXPECT_EQ(Session.LastReceivedSequence(), QByteArray("\x1bP#O4711PIN\x1b\\"));
}

// A mask finds secrets by their place: the error of a damaged parameter
// answer names the answer with the PIN masked.
TEST_F(SessionTest, AMaskHidesSecretsInTheErrorOfADamagedAnswer)
{
    Printer.Reply(TEmulatorReply::Frame("^c165\r8642\r", TCheck::Wrong));
    // This scope takes a masking function instead of a list of values, so the test never tells it
    // "8642". The object needs a name: an unnamed temporary would be destroyed at once and the
    // mask with it.
    const TDeviceSession::TSecretScope secrets(Session, Protocol::Commands::PrinterSettings::MaskSecretSettings);
    try {
        Session.SendAndReceive("0;1^c165/165/", true);
        FAIL() << "accepted";
    } catch (const EInvalidPacketCRC& e) {
        EXPECT_TRUE(e.Message().contains("^c165<CR>***<CR>")) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains("8642")) << e.Message().toStdString();
    }
    EXPECT_FALSE(Session.LastReceivedSequence().contains("8642"));
}

TEST_F(SessionTest, FrameBreakingPayloadsAreRefusedBeforeSending)
{
    // ESC and backslash end a frame, so "#u" would fall outside the frame that carries "#t".
    const QByteArray unsafe = "#t\x1b\\#u";
    EXPECT_THROW(Session.ExecuteChecked(unsafe), EUnsafeCommand);
    EXPECT_THROW(Session.SendAndReceive(unsafe, true), EUnsafeCommand);
    EXPECT_THROW(Session.SendPacket(unsafe, true), EUnsafeCommand);
    EXPECT_THROW(Session.SendFramed(false, unsafe, true), EUnsafeCommand);
    EXPECT_THROW(Session.ExchangeFramed(false, unsafe, true, true, 0), EUnsafeCommand);
    Session.BeginCapture(true);
    EXPECT_THROW(Session.ExecuteChecked(unsafe), EUnsafeCommand);
    // The refusal comes before the recording, so a capture cannot hold a payload that a replay
    // would refuse.
    EXPECT_EQ(Session.EndCapture().size(), 0);
    QThread::msleep(50);
    EXPECT_TRUE(Printer.Received().isEmpty());

    try {
        Session.ExecuteChecked(unsafe);
    } catch (const EUnsafeCommand& e) {
        EXPECT_EQ(e.Message(), U("Komenda zawiera znacznik końca ramki i nie została wysłana: #t<ESC>\\#u"));
    }
    Session.SendRaw(unsafe); // raw sequences are sent as they are
    // Nothing had arrived until now, so waiting for the payload's six bytes shows that the raw
    // send went out.
    EXPECT_TRUE(Printer.WaitForReceived(unsafe.size()));
}

// The cash level and the last error come without check digits; their records
// say so, so that a replay reads them.
TEST_F(SessionTest, ReadsWithoutCheckDigitsAreCapturedAsTheyRead)
{
    Model.Answer("#s", "#S1/5.00/");
    Model.Fail("#q", 9);
    Session.BeginCapture(false);
    EXPECT_EQ(Session.ReadCashLevel(), QString("5.00"));
    // The failure does not raise here, as this test leaves the automatic error mode off; the code
    // 9 stays in the printer until ReadLastErrorCode asks with "#n".
    Session.ExecuteChecked("#q");
    EXPECT_EQ(Session.ReadLastErrorCode(), 9);
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 3);
    EXPECT_EQ(captured[0], (TDeviceCommand { "#s", dckPacket, false, false, false, false }));
    // The two check flags are independent: "#n" is sent with check digits but its answer is read
    // without them, while "#s" has them in neither direction.
    EXPECT_EQ(captured[2], (TDeviceCommand { "#n", dckPacket, true, false, false, false }));
    EXPECT_NO_THROW(Session.ReplayCommand(captured[0]));
    EXPECT_NO_THROW(Session.ReplayCommand(captured[2]));
}
