// Every answer and every result frame to its own request: reads, commands
// and framed sends in each error-handling mode against a printer that sends
// its result frame before, after or without the data answer, or holds its
// reply past the read time-out, on the main link and on the second link, and
// a long random sequence of the same against the printer model.
#include "Device.Session.h"

#include "Protocol.Commands.PrinterSettings.h"
#include "Protocol.FrameCodec.h"
#include "SecondChannelPrinter.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <tuple>
#include <utility>

namespace {

using TOrder = TPrinterModel::TResultOrder;

bool SendsResultAfterData(TErrorHandlingMode mode)
{
    return mode == ehmDisplayAndAutoSend || mode == ehmAutoSend;
}

// What a request ended with, to compare with what the printer's rules give.
template <typename TAction> QString OutcomeOf(TAction action)
{
    try {
        return action();
    } catch (const EDeviceCommandFailed& e) {
        return QStringLiteral("refused %1").arg(e.ErrorCode());
    } catch (const EDeviceReadTimeout&) {
        return QStringLiteral("abandoned");
    } catch (const ECommunicationAborted&) {
        return QStringLiteral("abandoned");
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message();
    }
}

// The outcome of a request without an answer: "done" when it passed.
template <typename TAction> QString DoneOrOutcome(TAction action)
{
    return OutcomeOf([&] {
        action();
        return QStringLiteral("done");
    });
}

QString Answered(const QByteArray& answer)
{
    return QStringLiteral("answer ") + QString::fromLatin1(answer);
}

class SessionResultsTest : public SessionTest
{
protected:
    // Frames the session logged as skipped.
    int SkippedFrames() const
    {
        return int(std::count_if(LogLines.begin(), LogLines.end(),
            [](const QString& line) { return line.startsWith(U("<- (pominięto) <ESC>P")); }));
    }

    // Frames and stray bytes the session logged as skipped.
    int SkippedLines() const
    {
        return int(std::count_if(LogLines.begin(), LogLines.end(),
            [](const QString& line) { return line.startsWith(U("<- (pominięto) ")); }));
    }

    void UseMode(TErrorHandlingMode mode)
    {
        Session.SetErrorHandlingMode(mode);
        Model.SetErrorMode(mode);
    }
};

// ---------------------------------------------------------------------------
// The table: modes x timings x kinds of request

// Long enough that a loaded machine answers an ordinary read within it.
constexpr int TableTimeoutMs = 1600;
// Past the time-out, but within the time-out after it, by half a time-out
// either way: the session gives up first even when it runs late.
constexpr int HoldMs = TableTimeoutMs * 3 / 2;

struct TTiming
{
    const char* Name;
    TOrder Order;
    int DelayMs;
    bool Held;
};

const TTiming Timings[] = {
    { "result at once after the answer", TOrder::AfterAnswer, 0, false },
    { "result 5 ms after the answer", TOrder::AfterAnswer, 5, false },
    { "result 150 ms after the answer", TOrder::AfterAnswer, 150, false },
    { "result 400 ms after the answer", TOrder::AfterAnswer, 400, false },
    { "result before the answer", TOrder::BeforeAnswer, 0, false },
    { "result 150 ms before the answer", TOrder::BeforeAnswer, 150, false },
    { "result without the answer", TOrder::WithoutAnswer, 0, false },
    { "reply held past the time-out", TOrder::AfterAnswer, 150, true },
};

enum class TScenario
{
    Read,
    CheckedCommand,
    ReadThenRefusedCommand,
    AbandonedReadThenRead,
    FramedSends,
    SecondLinkRead,
    SecondLinkAbandonedReadThenRead
};

bool OnSecondLink(TScenario scenario)
{
    return scenario == TScenario::SecondLinkRead || scenario == TScenario::SecondLinkAbandonedReadThenRead;
}

class SessionResultsTableTest : public SessionResultsTest,
                                public ::testing::WithParamInterface<std::tuple<TErrorHandlingMode, TScenario>>
{
};

TEST_P(SessionResultsTableTest, EachRequestGetsItsOwnAnswerAndResult)
{
    const auto [mode, scenario] = GetParam();
    const bool results = SendsResultAfterData(mode);
    UseMode(mode);
    Session.Communication().SetTimeout(TableTimeoutMs);
    const QString refused = mode == ehmDisplayOnPrinter ? QStringLiteral("done") : QStringLiteral("refused 17");
    // Modes 0 and 1 take nothing after a framed send.
    const QString framedRefused = mode >= ehmDisplayAndAutoSend ? QStringLiteral("refused 17") : QStringLiteral("done");
    // The second link's printer sends no result frames: the error-handling
    // mode is set and verified on the main link.
    std::unique_ptr<TSecondChannelPrinter> pc2;
    if (OnSecondLink(scenario))
        pc2 = std::make_unique<TSecondChannelPrinter>(Session, TableTimeoutMs);
    int n = 0;
    for (const TTiming& timing : Timings) {
        SCOPED_TRACE(timing.Name);
        const QByteArray id = QByteArray::number(++n);
        for (TPrinterModel* model : { &Model, pc2 ? &pc2->Model : nullptr }) {
            if (!model)
                continue;
            model->Answer("R" + id + "#r", "#A" + id);
            model->Answer("S" + id + "#r", "#B" + id);
            model->Answer("K" + id + "#r", "#K" + id);
            model->Fail("X" + id + "#x", 17);
            model->SetResultTiming(timing.Order, timing.DelayMs);
        }
        const bool withoutAnswer = results && timing.Order == TOrder::WithoutAnswer;
        // The frames of a read held past the time-out come once it has
        // ended; the next request skips them.
        const int lateFrames = (withoutAnswer ? 0 : 1) + (results ? 1 : 0);
        const auto read = [&](const QByteArray& request) {
            return OutcomeOf([&] { return Answered(Session.SendAndReceive(request + id + "#r", false)); });
        };
        const auto command = [&](const QByteArray& request) {
            return DoneOrOutcome([&] { Session.ExecuteChecked(request + id + "#x"); });
        };
        const auto framed = [&](const QByteArray& request) {
            return DoneOrOutcome([&] { Session.SendFramed(false, request + id + "#x", true); });
        };
        const auto pc2Read = [&](const QByteArray& request) {
            return OutcomeOf(
                [&] { return Answered(Session.ExchangeFramed(true, request + id + "#r", true, false, 0)); });
        };
        const QString readOutcome = timing.Held || withoutAnswer ? QStringLiteral("abandoned") : Answered("#A" + id);
        LogLines.clear();
        int skipped = 0;
        switch (scenario) {
        case TScenario::Read:
            if (timing.Held)
                Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(read("R"), readOutcome);
            skipped = timing.Held ? lateFrames : 0;
            break;
        case TScenario::CheckedCommand:
            if (timing.Held)
                Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(command("C"), QStringLiteral("done"));
            EXPECT_EQ(command("X"), refused);
            break;
        case TScenario::ReadThenRefusedCommand:
            if (timing.Held)
                Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(read("R"), readOutcome);
            EXPECT_EQ(command("X"), refused);
            skipped = timing.Held ? lateFrames : 0;
            break;
        case TScenario::AbandonedReadThenRead:
            Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(read("R"), QStringLiteral("abandoned"));
            EXPECT_EQ(read("S"), withoutAnswer ? QStringLiteral("abandoned") : Answered("#B" + id));
            skipped = lateFrames;
            break;
        case TScenario::FramedSends:
            if (timing.Held)
                Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(framed("C"), QStringLiteral("done"));
            EXPECT_EQ(framed("X"), framedRefused);
            break;
        case TScenario::SecondLinkRead:
            if (timing.Held)
                pc2->Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(pc2Read("R"), timing.Held ? QStringLiteral("abandoned") : Answered("#A" + id));
            // The main link's result frames stay on the main link.
            EXPECT_EQ(command("X"), refused);
            skipped = timing.Held ? 1 : 0;
            break;
        case TScenario::SecondLinkAbandonedReadThenRead:
            pc2->Model.HoldReplies(1, HoldMs);
            EXPECT_EQ(pc2Read("R"), QStringLiteral("abandoned"));
            EXPECT_EQ(pc2Read("S"), Answered("#B" + id));
            skipped = 1;
            break;
        }
        // The next request still gets its own answer: nothing of the case was
        // left for it, and nothing taken twice.
        Model.SetResultTiming(TOrder::AfterAnswer);
        if (pc2) {
            EXPECT_EQ(pc2Read("K"), Answered("#K" + id));
        }
        EXPECT_EQ(read("K"), Answered("#K" + id));
        EXPECT_EQ(SkippedFrames(), skipped) << LogLines.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndRequests, SessionResultsTableTest,
    ::testing::Combine(::testing::Values(ehmDisplayOnPrinter, ehmQueryResults, ehmDisplayAndAutoSend, ehmAutoSend,
                           ehmAutoSendIfNoAnswer),
        ::testing::Values(TScenario::Read, TScenario::CheckedCommand, TScenario::ReadThenRefusedCommand,
            TScenario::AbandonedReadThenRead, TScenario::FramedSends, TScenario::SecondLinkRead,
            TScenario::SecondLinkAbandonedReadThenRead)));

// ---------------------------------------------------------------------------
// The random sequence

constexpr int SequenceTimeoutMs = 1200;

class SessionSequenceTest : public SessionResultsTest, public ::testing::WithParamInterface<unsigned>
{
};

// Reads, checked commands, packets, framed sends and status reads, some
// refused, in changing modes, with result frames early, late or alone, some
// replies held past the time-out and some waits aborted: each outcome is the
// one the printer's rules give for that command.
TEST_P(SessionSequenceTest, EveryCommandHasTheModelsOutcome)
{
    constexpr int Commands = 700;
    Session.Communication().SetTimeout(SequenceTimeoutMs);
    std::mt19937 random(GetParam());
    const auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    bool abort = false;
    Session.OnAbortCheck = [&abort] { return std::exchange(abort, false); };
    TErrorHandlingMode mode = ehmDisplayOnPrinter;
    const int delays[] = { 0, 2, 20, 60 };
    for (int i = 0; i < Commands; ++i) {
        if (i % 50 == 0) {
            mode = TErrorHandlingMode(random() % 5);
            Session.SetErrorHandlingMode(mode);
            ASSERT_EQ(DoneOrOutcome([&] { Session.ApplyErrorHandlingMode(); }), QStringLiteral("done"))
                << "command " << i;
        }
        const bool results = SendsResultAfterData(mode);
        const QByteArray id = QByteArray::number(i);
        const int code = chance(20) ? 100 + int(random() % 50) : 0;
        const int order = int(random() % 100);
        Model.SetResultTiming(order < 60 ? TOrder::AfterAnswer
                : order < 97             ? TOrder::BeforeAnswer
                                         : TOrder::WithoutAnswer,
            delays[random() % std::size(delays)]);
        const bool withoutAnswer = results && order >= 97;
        const QString refusal = QStringLiteral("refused %1").arg(code);
        QString expected;
        QString outcome;
        switch (random() % 7) {
        case 0:
        case 1: { // a read
            const QByteArray request = "R" + id + "#r";
            Model.Answer(request, "#A" + id);
            if (code != 0)
                Model.Fail(request, code);
            const bool held = chance(1);
            if (held)
                Model.HoldReplyTo(request, SequenceTimeoutMs * 3 / 2);
            expected = held            ? QStringLiteral("abandoned")
                : results && code != 0 ? refusal
                : withoutAnswer        ? QStringLiteral("abandoned")
                                       : Answered("#A" + id);
            outcome = OutcomeOf([&] { return Answered(Session.SendAndReceive(request, false)); });
            break;
        }
        case 2:
        case 3: { // a checked command, its wait sometimes aborted
            const QByteArray request = "C" + id + "#c";
            if (code != 0)
                Model.Fail(request, code);
            abort = mode != ehmDisplayOnPrinter && chance(3);
            expected = abort                               ? QStringLiteral("abandoned")
                : mode == ehmDisplayOnPrinter || code == 0 ? QStringLiteral("done")
                                                           : refusal;
            outcome = DoneOrOutcome([&] { Session.ExecuteChecked(request); });
            ASSERT_FALSE(abort) << "command " << i << ": the abort was not asked for";
            break;
        }
        case 4: { // a packet whose answer is not read
            const QByteArray request = "P" + id + "#p";
            if (code != 0)
                Model.Fail(request, code);
            const bool verified = mode >= ehmDisplayAndAutoSend;
            expected = verified && code != 0 ? refusal : QStringLiteral("done");
            outcome = DoneOrOutcome([&] { Session.SendPacket(request, true); });
            break;
        }
        case 5: { // a framed send, verified as a packet is
            const QByteArray request = "F" + id + "#f";
            if (code != 0)
                Model.Fail(request, code);
            expected = mode >= ehmDisplayAndAutoSend && code != 0 ? refusal : QStringLiteral("done");
            outcome = DoneOrOutcome([&] { Session.SendFramed(false, request, true); });
            break;
        }
        default: // a status read
            expected = QStringLiteral("on line");
            outcome = OutcomeOf([&] {
                return Session.ReadDleStatus(false).OnLine ? QStringLiteral("on line") : QStringLiteral("off line");
            });
            break;
        }
        ASSERT_EQ(outcome, expected) << "command " << i << " in mode " << int(mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SessionSequenceTest, ::testing::Values(11u, 29u, 47u));

// ---------------------------------------------------------------------------
// Single cases

// A data frame that comes while a checked command or a packet waits for its
// result is skipped and logged as such.
TEST_F(SessionResultsTest, ACommandsResultWaitSkipsDataFrames)
{
    UseMode(ehmAutoSend);
    Model.Answer("#q", "#Q1/");
    Model.Fail("#q", 9);
    Model.SetResultTiming(TOrder::AfterAnswer, 20);
    try {
        Session.ExecuteChecked("#q");
        ADD_FAILURE() << "refusal passed";
    } catch (const EDeviceCommandFailed& e) {
        EXPECT_EQ(e.ErrorCode(), 9);
    }
    EXPECT_THROW(Session.SendPacket("#q", true), EDeviceCommandFailed);
    Model.Answer("#v", "#V1/");
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    EXPECT_EQ(LogLines.count(U("<- (pominięto) <ESC>P#Q1/<ESC>\\")), 2) << LogLines.join('\n').toStdString();
}

// A read whose answer carries check digits still takes the result frame,
// which has none; the last received sequence is the answer.
TEST_F(SessionResultsTest, AResultWithoutCheckDigitsIsNoBadAnswer)
{
    UseMode(ehmDisplayAndAutoSend);
    Model.Answer("#x", "#X1/", true);
    Model.SetResultTiming(TOrder::BeforeAnswer);
    EXPECT_EQ(Session.SendAndReceive("#x", true), QByteArray("#X1/"));
    EXPECT_EQ(Session.LastReceivedSequence(), Protocol::FrameCodec::EncodeFrame("#X1/"));
    EXPECT_TRUE(Logged(U("<- <ESC>P0#Z<ESC>\\")));
}

// The late answer of an abandoned read is logged masked when the read's
// answer was secret, although the next request runs outside its scope.
TEST_F(SessionResultsTest, ASkippedSecretAnswerStaysMasked)
{
    Model.Answer("#k", "#KSECRETKEY");
    Model.HoldReplies(1, ReadTimeoutMs + 200);
    {
        TDeviceSession::TSecretScope secret(Session, QList<QByteArray> {}, true);
        EXPECT_THROW(Session.SendAndReceive("#k", false), EDeviceReadTimeout);
    }
    Model.Answer("#v", "#V1/");
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    EXPECT_TRUE(Logged(U("<- (pominięto) ***"))) << LogLines.join('\n').toStdString();
    for (const QString& line : LogLines)
        EXPECT_FALSE(line.contains("SECRETKEY")) << line.toStdString();
    EXPECT_FALSE(LogText().contains("SECRETKEY"));
}

// ---------------------------------------------------------------------------
// Late frames of an abandoned secret read

constexpr char DLE = 0x10;
constexpr char OnLineStatus = 0x74;
const QByteArray ClientKey = "0123SECRETKEY4567";

// Where the late answer meets the request after the abandoned read.
enum class TLatePath
{
    StatusRead,
    FramedSend,
    Read
};

// When it comes: once the printer got something else, so it waits in the
// buffer before that request, or after the request's own write.
enum class TArrival
{
    Buffered,
    AfterTheWrite
};

class SessionLateSecretTest : public SessionResultsTest,
                              public ::testing::WithParamInterface<std::tuple<TErrorHandlingMode, TLatePath, TArrival>>
{
};

// A client key read whose answer is secret gives up; the printer sends the
// key once the session has stopped waiting for it and sent the next request.
// Whichever request meets it, the key is in no log line, no last received
// sequence and no error; once it has come, answers are logged in clear again.
TEST_P(SessionLateSecretTest, TheKeyNeverReachesALogOrAText)
{
    const auto [mode, path, arrival] = GetParam();
    UseMode(mode);
    // Long enough that a loaded machine answers an ordinary read within it.
    Session.Communication().SetTimeout(1000);
    Model.Answer("#k", "#k" + ClientKey);
    Model.Answer("#v", "#V1/");
    Model.HoldReplyUntilNextRequest("#k");
    {
        const TDeviceSession::TSecretScope secret(Session, QList<QByteArray> {}, true);
        EXPECT_THROW(Session.SendAndReceive("#k", false), EDeviceReadTimeout);
    }
    if (arrival == TArrival::Buffered) {
        Session.SendRaw(QByteArray(1, DLE));
        ASSERT_TRUE(TestWait::Until(
            [&] { return Session.Communication().PeekReadBuffer(4096).endsWith(OnLineStatus); }, "the late answer"));
    }
    QString outcome;
    switch (path) {
    case TLatePath::StatusRead:
        outcome = OutcomeOf([&] { return QStringLiteral("on line %1").arg(Session.ReadDleStatus(true).OnLine); });
        EXPECT_EQ(outcome, QStringLiteral("on line 1"));
        break;
    case TLatePath::FramedSend:
        outcome = DoneOrOutcome([&] { Session.SendFramed(false, "C#c", true); });
        EXPECT_EQ(outcome, QStringLiteral("done"));
        break;
    case TLatePath::Read:
        // Arriving after the write, the key is the next frame: the read
        // takes it for its answer, as no byte tells it apart.
        outcome = OutcomeOf([&] { return Answered(Session.SendAndReceive("#v", false)); });
        EXPECT_TRUE(outcome.startsWith(QStringLiteral("answer "))) << outcome.toStdString();
        break;
    }
    EXPECT_FALSE(Session.LastReceivedSequence().contains(ClientKey));
    // Whatever the request left is skipped before the status byte.
    EXPECT_TRUE(Session.ReadDleStatus(false).OnLine);
    const qsizetype before = LogLines.size();
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    EXPECT_TRUE(LogLines.mid(before).contains(U("<- <ESC>P#V1/<ESC>\\"))) << LogLines.join('\n').toStdString();

    if (path == TLatePath::Read)
        outcome.remove(Answered("#k" + ClientKey));
    EXPECT_FALSE(outcome.contains(QString::fromLatin1(ClientKey))) << outcome.toStdString();
    for (const QString& line : LogLines)
        EXPECT_FALSE(line.contains(QString::fromLatin1(ClientKey))) << line.toStdString();
    EXPECT_FALSE(LogText().contains(QString::fromLatin1(ClientKey)));
    // Emptied with the buffer before a read, the key is not logged at all.
    const bool logged = !(arrival == TArrival::Buffered && path == TLatePath::Read);
    EXPECT_EQ(Logged(QStringLiteral("***")), logged) << LogLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ModesPathsAndArrivals, SessionLateSecretTest,
    ::testing::Combine(::testing::Values(ehmDisplayOnPrinter, ehmDisplayAndAutoSend, ehmAutoSendIfNoAnswer),
        ::testing::Values(TLatePath::StatusRead, TLatePath::FramedSend, TLatePath::Read),
        ::testing::Values(TArrival::Buffered, TArrival::AfterTheWrite)));

TEmulatorReply Result(int code)
{
    return TEmulatorReply::Frame(QByteArray::number(code) + "#Z", TCheck::None);
}

// ---------------------------------------------------------------------------
// A secret answer in two pieces

// How the read of the printer's settings marks its secrets.
enum class TSecretRule
{
    ByPlace, // the settings' secret rows
    ByText, // the secret values given
    WholeAnswer
};

// Where the rest of the answer goes once the read gave up.
enum class TRestPath
{
    Drain, // in before the next request: the drain takes it
    NextRead, // after the next read's write, before its own answer
    NextReadAlone, // the next read gets nothing else
    StatusRead // after a status query, before the status byte
};

class SessionSplitSecretTest
    : public SessionResultsTest,
      public ::testing::WithParamInterface<std::tuple<TSecretRule, TErrorHandlingMode, TRestPath>>
{
};

// The settings answer comes cut inside the WLAN password, the rest once the
// read has given up. Neither piece shows a byte of the password or the PIN
// in a log line, the last received sequence or an error, whoever takes it;
// the rows that are no secret stay readable where the rule allows.
TEST_P(SessionSplitSecretTest, NoPieceShowsASecret)
{
    const auto [rule, mode, path] = GetParam();
    UseMode(mode);
    const bool results = mode == ehmAutoSend;
    const QByteArray whole = Protocol::FrameCodec::EncodeFrame("^c151\rSklep\r152\rHaslo1\r165\r8642\r");
    const qsizetype cut = whole.indexOf("aslo1");
    const QByteArray head = whole.left(cut);
    QByteArray rest = whole.mid(cut);
    if (results)
        rest += Protocol::FrameCodec::EncodeFrameNoCheck("0#Z");
    const QByteArray own = Protocol::FrameCodec::EncodeFrameNoCheck("#V1/")
        + (results ? Protocol::FrameCodec::EncodeFrameNoCheck("0#Z") : QByteArray());

    Printer.Reply(TEmulatorReply::Bytes(head));
    QStringList texts;
    {
        std::unique_ptr<TDeviceSession::TSecretScope> scope;
        if (rule == TSecretRule::ByPlace)
            scope = std::make_unique<TDeviceSession::TSecretScope>(
                Session, Protocol::Commands::PrinterSettings::MaskSecretSettings);
        else
            scope = std::make_unique<TDeviceSession::TSecretScope>(
                Session, QList<QByteArray> { "Haslo1", "8642" }, rule == TSecretRule::WholeAnswer);
        texts << OutcomeOf([&] { return Answered(Session.SendAndReceive("^c", true)); });
    }
    EXPECT_EQ(texts.last(), QStringLiteral("abandoned"));
    texts << QString::fromLatin1(Session.LastReceivedSequence());

    switch (path) {
    case TRestPath::Drain:
        Printer.Send(rest);
        ASSERT_TRUE(TestWait::Until(
            [&] { return Session.Communication().PeekReadBuffer(4096).endsWith(rest); }, "the rest of the answer"));
        Model.Answer("#v", "#V1/");
        break;
    case TRestPath::NextRead:
        Printer.Reply(TEmulatorReply::Bytes(rest + own));
        break;
    case TRestPath::NextReadAlone:
        Printer.Reply(TEmulatorReply::Bytes(rest));
        break;
    case TRestPath::StatusRead:
        Printer.Reply(TEmulatorReply::Bytes(rest + OnLineStatus));
        // None of its bytes is the status byte.
        texts << OutcomeOf([&] { return QStringLiteral("on line %1").arg(Session.ReadDleStatus(true).OnLine); });
        EXPECT_EQ(texts.last(), QStringLiteral("on line 1")) << LogLines.join('\n').toStdString();
        Model.Answer("#v", "#V1/");
        break;
    }
    texts << OutcomeOf([&] {
        try {
            return Answered(Session.SendAndReceive("#v", false));
        } catch (const EDeviceReadTimeout& e) {
            return e.Message();
        }
    });
    if (path == TRestPath::NextReadAlone) {
        // Whose it was the session cannot tell: it is not handed on.
        EXPECT_TRUE(texts.last().contains(U("mogła być spóźnioną odpowiedzią"))) << texts.last().toStdString();
    } else {
        EXPECT_EQ(texts.last(), Answered("#V1/")) << LogLines.join('\n').toStdString();
    }
    texts << QString::fromLatin1(Session.LastReceivedSequence());
    EXPECT_TRUE(Logged(U("<- (pominięto) "))) << LogLines.join('\n').toStdString();

    // The log file's lines carry times and the port: digits are looked for
    // beside the line breaks around them.
    for (const char* fragment : { "Has", "asl", "slo", "lo1", "864", "642" })
        for (const QString& line : LogLines + texts)
            EXPECT_FALSE(line.contains(QLatin1String(fragment))) << fragment << " in " << line.toStdString();
    for (const char* fragment : { "Has", "asl", "slo", "lo1", "<CR>864", "642<CR>" })
        EXPECT_FALSE(LogText().contains(QLatin1String(fragment))) << fragment;
    if (rule != TSecretRule::WholeAnswer) {
        EXPECT_TRUE(Logged(U("<- <ESC>P^c151<CR>Sklep<CR>152<CR>***"))) << LogLines.join('\n').toStdString();
        EXPECT_TRUE(Logged(U("<CR>165<CR>***<CR>"))) << LogLines.join('\n').toStdString();
    }
    // Once the rest has come, answers are shown in clear again.
    const qsizetype before = LogLines.size();
    Model.Answer("#v", "#V1/");
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    EXPECT_TRUE(LogLines.mid(before).contains(U("<- <ESC>P#V1/<ESC>\\"))) << LogLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(RulesModesAndPaths, SessionSplitSecretTest,
    ::testing::Combine(::testing::Values(TSecretRule::ByPlace, TSecretRule::ByText, TSecretRule::WholeAnswer),
        ::testing::Values(ehmDisplayOnPrinter, ehmAutoSend),
        ::testing::Values(TRestPath::Drain, TRestPath::NextRead, TRestPath::NextReadAlone, TRestPath::StatusRead)));

// ---------------------------------------------------------------------------
// Mode 4: a data frame before a command's refusal

enum class TCommandKind
{
    FramedSend,
    CheckedCommand,
    Packet
};

class SessionMode4RefusalTest : public SessionResultsTest, public ::testing::WithParamInterface<TCommandKind>
{
protected:
    QString Run(const QByteArray& command)
    {
        return DoneOrOutcome([&] {
            switch (GetParam()) {
            case TCommandKind::FramedSend:
                Session.SendFramed(false, command, true);
                break;
            case TCommandKind::CheckedCommand:
                Session.ExecuteChecked(command);
                break;
            case TCommandKind::Packet:
                Session.SendPacket(command, true);
                break;
            }
        });
    }
};

// A read gives up; its answer comes only with the next command's reply,
// just before that command's result. The data frame is skipped, and the
// command waits on for its result within the read time-out: a refusal, at
// once or after a pause, is the command's own. When no result comes in
// time, the data frame was the command's answer: it is done, and a refusal
// that comes later is skipped by the next command, not raised for it.
TEST_P(SessionMode4RefusalTest, ARefusalAfterALateDataFrameIsTheCommands)
{
    UseMode(ehmAutoSendIfNoAnswer);
    const TEmulatorReply late = TEmulatorReply::Frame("#V1/", TCheck::None);
    const struct
    {
        const char* Name;
        int TimeoutMs;
        std::optional<TEmulatorReply> Result; // after the data frame
        const char* Outcome;
    } cases[] = {
        { "the refusal at once", ReadTimeoutMs, Result(17), "refused 17" },
        // The pause is well within the time-out, however slow the machine.
        { "the refusal after a pause", 10 * ReadTimeoutMs, Result(17).After(ReadTimeoutMs), "refused 17" },
        { "the result 0", ReadTimeoutMs, Result(0), "done" },
        { "no result", ReadTimeoutMs, std::nullopt, "done" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LogLines.clear();
        Session.Communication().SetTimeout(ReadTimeoutMs);
        Printer.Reply(TEmulatorReply::Silence());
        EXPECT_EQ(
            OutcomeOf([&] { return Answered(Session.SendAndReceive("#v", false)); }), QStringLiteral("abandoned"));
        Session.Communication().SetTimeout(c.TimeoutMs);
        TEmulatorReply reply = late;
        Printer.Reply(c.Result ? reply.Then(*c.Result) : reply);
        EXPECT_EQ(Run("#q"), QString::fromLatin1(c.Outcome)) << LogLines.join('\n').toStdString();
        EXPECT_TRUE(Logged(U("<- (pominięto) <ESC>P#V1/<ESC>\\"))) << LogLines.join('\n').toStdString();
        if (!c.Result) {
            // The refusal comes after the command gave up waiting for it.
            const QByteArray refusal = Protocol::FrameCodec::EncodeFrameNoCheck("17#Z");
            Printer.Send(refusal);
            ASSERT_TRUE(TestWait::Until(
                [&] { return Session.Communication().PeekReadBuffer(64).endsWith(refusal); }, "the late refusal"));
        }
        EXPECT_EQ(Run("#w"), QStringLiteral("done")) << LogLines.join('\n').toStdString();
        EXPECT_EQ(Logged(U("<- (pominięto) <ESC>P17#Z<ESC>\\")), !c.Result) << LogLines.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SessionMode4RefusalTest,
    ::testing::Values(TCommandKind::FramedSend, TCommandKind::CheckedCommand, TCommandKind::Packet));

// ---------------------------------------------------------------------------
// Framed sends and notifications

constexpr char ENQ = 0x05;

class SessionFramedSendTest : public SessionResultsTest, public ::testing::WithParamInterface<TErrorHandlingMode>
{
protected:
    // The poll does not wait: the test waits for the byte to have come.
    ::testing::AssertionResult NotificationFound()
    {
        return TestWait::Until([&] { return Session.PollNotification(false); }, "the notification");
    }
};

// The printer's result of a framed send is taken by the send, so the
// notification it sends behind it is found by the next poll; a refusal is
// the send's own.
TEST_P(SessionFramedSendTest, ANotificationBehindTheResultIsFound)
{
    const TErrorHandlingMode mode = GetParam();
    const bool results = mode >= ehmDisplayAndAutoSend;
    UseMode(mode);
    const TEmulatorReply notification = TEmulatorReply::Bytes(QByteArray(1, ENQ));
    TEmulatorReply accepted = Result(0);
    Printer.Reply(results ? accepted.Then(notification) : notification);
    Session.SendFramed(false, "1^e-1/3/", true);
    ASSERT_TRUE(NotificationFound());
    EXPECT_FALSE(Session.PollNotification(false));

    TEmulatorReply refusal = Result(5);
    Printer.Reply(results ? refusal.Then(notification) : notification);
    try {
        Session.SendFramed(false, "1^e-1/3/", true);
        EXPECT_FALSE(results) << "the refusal passed";
    } catch (const EDeviceCommandFailed& e) {
        EXPECT_TRUE(results);
        EXPECT_EQ(e.Message(), U("Ostatnia komenda spowodowała błąd nr 5: Błąd zegara."));
    }
    ASSERT_TRUE(NotificationFound());

    // A notification that comes before the result is kept too.
    TEmulatorReply early = notification;
    Printer.Reply(results ? early.Then(Result(0)) : notification);
    Session.SendFramed(false, "1^e-1/3/", true);
    ASSERT_TRUE(NotificationFound());
    EXPECT_FALSE(Session.PollNotification(false));

    Model.Answer("9^e//", "^e1/0/", true);
    EXPECT_EQ(Session.ExchangeFramed(false, "9^e//", true, true, 0), QByteArray("^e1/0/"));
    EXPECT_EQ(SkippedFrames(), 0) << LogLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionFramedSendTest,
    ::testing::Values(ehmDisplayOnPrinter, ehmQueryResults, ehmDisplayAndAutoSend, ehmAutoSend, ehmAutoSendIfNoAnswer));

// A framed send of a command the printer answers with data takes that
// answer as skipped in the modes that send results (in mode 4 no result
// follows it), and a real refusal is still the send's; the next read gets
// its own answer, never the send's.
TEST_P(SessionFramedSendTest, ADataAnswerIsNoResultAndNoLaterReadsAnswer)
{
    const TErrorHandlingMode mode = GetParam();
    const bool results = mode >= ehmDisplayAndAutoSend;
    UseMode(mode);
    Model.Answer("1;2;1^x", "^x5/");
    Model.Answer("#v", "#V1/");
    Model.Fail("3;2;2^x", 5);
    EXPECT_EQ(DoneOrOutcome([&] { Session.SendFramed(false, "1;2;1^x0/\r", true); }), QStringLiteral("done"));
    if (!results) {
        // Nothing is read after the send: its answer waits in the buffer,
        // which the read empties first.
        ASSERT_TRUE(TestWait::Until(
            [&] { return Session.Communication().PeekReadBuffer(64).contains("^x5/"); }, "the send's answer"));
    }
    EXPECT_EQ(Session.SendAndReceive("#v", false), QByteArray("#V1/"));
    EXPECT_EQ(Logged(U("<- (pominięto) <ESC>P^x5/<ESC>\\")), results) << LogLines.join('\n').toStdString();
    EXPECT_EQ(DoneOrOutcome([&] { Session.SendFramed(false, "3;2;2^x1/00\r", true); }),
        results ? QStringLiteral("refused 5") : QStringLiteral("done"));
    EXPECT_EQ(SkippedFrames(), results ? 1 : 0) << LogLines.join('\n').toStdString();
}

class SessionNotificationPollTest : public SessionResultsTest, public ::testing::WithParamInterface<bool>
{
};

// A late answer of an abandoned read and a frame of no request stand before
// the notification: the poll skips and logs them and finds it, on either
// link, and the next request gets its own answer.
TEST_P(SessionNotificationPollTest, FindsTheNotificationBehindFramesOfNoRequest)
{
    const bool pc2 = GetParam();
    std::unique_ptr<TSecondChannelPrinter> second;
    if (pc2)
        second = std::make_unique<TSecondChannelPrinter>(Session, ReadTimeoutMs);
    TPrinterModel& model = pc2 ? second->Model : Model;
    TPrinterEmulator& printer = pc2 ? second->Printer : Printer;
    model.Answer("#b", "#B1");
    printer.Reply(TEmulatorReply::Frame("#A1", TCheck::None)
                      .After(ReadTimeoutMs + 200)
                      .Then(TEmulatorReply::Frame("#stray", TCheck::None))
                      .Then(TEmulatorReply::Bytes(QByteArray("x") + ENQ)));
    EXPECT_THROW(Session.ExchangeFramed(pc2, "#a", true, false, 0), EDeviceReadTimeout);
    ASSERT_TRUE(TestWait::Until([&] { return Session.PollNotification(pc2); }, "the notification"));
    EXPECT_TRUE(Logged(U("<- (pominięto) <ESC>P#A1<ESC>\\")));
    EXPECT_TRUE(Logged(U("<- (pominięto) <ESC>P#stray<ESC>\\")));
    EXPECT_FALSE(Session.PollNotification(pc2));
    EXPECT_EQ(Session.ExchangeFramed(pc2, "#b", true, false, 0), QByteArray("#B1"));
    EXPECT_EQ(SkippedFrames(), 2) << LogLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MainAndSecondLink, SessionNotificationPollTest, ::testing::Bool());

// ---------------------------------------------------------------------------
// Status reads

// A status query takes only a byte that is not part of a frame as its
// answer: frames that began before it or come before its answer are
// skipped, and what was buffered before it is not its answer.
TEST_F(SessionResultsTest, AStatusQueryTakesOnlyItsAnswer)
{
    const struct
    {
        const char* Name;
        QByteArray Buffered; // in the read buffer before the query
        QByteArray Reply; // the printer's bytes after the query
        const char* Outcome;
        int Skipped;
    } cases[] = {
        { "a frame before the answer", {}, "\x1bP9#Z\x1b\\\x70", "off line", 1 },
        { "a frame with a status byte before the answer", {}, "\x1bPt\x1b\\\x70", "off line", 1 },
        { "a frame begun before the query", "\x1bP12", "#Z\x1b\\\x74", "on line", 1 },
        { "stray bytes and a frame before the query", "\x74\x1bP1#Z\x1b\\x", "\x70", "off line", 3 },
        { "a byte that is no status", {}, "\x30", "ENoStatusAnswer", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LogLines.clear();
        Session.Communication().ClearReadBuffer();
        if (!c.Buffered.isEmpty()) {
            Printer.Send(c.Buffered);
            ASSERT_TRUE(TestWait::Until(
                [&] { return Session.Communication().PeekReadBuffer(64) == c.Buffered; }, "the early bytes"));
        }
        Printer.Reply(TEmulatorReply::Bytes(c.Reply));
        const QString outcome = OutcomeOf([&] {
            return Session.ReadDleStatus(false).OnLine ? QStringLiteral("on line") : QStringLiteral("off line");
        });
        EXPECT_EQ(outcome.section(u':', 0, 0), QString::fromLatin1(c.Outcome));
        EXPECT_EQ(SkippedLines(), c.Skipped) << LogLines.join('\n').toStdString();
    }
    Printer.Reply(TEmulatorReply::Bytes("\x1bP0#Z\x1b\\\x6E"));
    EXPECT_TRUE(Session.ReadEnqStatus(false).ReceiptIsOpen);
}

} // namespace
