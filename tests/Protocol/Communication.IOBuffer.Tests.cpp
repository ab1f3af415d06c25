/*
 * Exercises TIOBuffer, a byte queue with one side appending and the other extracting. Every test
 * builds its own buffer, fills it with Append and reads it back through the frame-aware Extract(),
 * the counted Extract(count, terminators), Peek or ExtractAll, so the tests share only the
 * delimiters and small helpers. The single-threaded tests pin unit boundaries, the resumed search,
 * the cap and the two kinds of "new data" notice. The last two run a writer thread against a
 * reader that sleeps in WaitForData.
 */
#include "Communication.IOBuffer.h"
#include "TestWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Initialised in the order written, so BufferEsc has to stay above STX and BufferEtx, which are
// built from it.
const QByteArray BufferEsc = QByteArray(1, '\x1B');
const QByteArray STX = BufferEsc + 'P';
const QByteArray BufferEtx = BufferEsc + '\\';
const QByteArray CR = QByteArray(1, '\r');

QByteArray Frame(const QByteArray& payload)
{
    return STX + payload + BufferEtx;
}

using Clock = std::chrono::steady_clock;

qint64 ElapsedMs(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

} // namespace

TEST(IOBuffer, Delimiters)
{
    TIOBuffer buffer;
    EXPECT_EQ(buffer.STX(), STX);
    EXPECT_EQ(buffer.ETX(), BufferEtx);
}

// Extract() gives the next unit fit to send: plain bytes up to an unfinished frame, or everything
// through the end of the first complete frame. "\x05" + Frame("#s") + "zz" yields prefix and frame
// as one unit, then "zz"; "xy" before an unfinished frame goes out alone.
TEST(IOBuffer, SendUnits)
{
    const struct
    {
        const char* name;
        QByteArray data;
        QList<QByteArray> units; // successive Extract results
        // What ExtractAll finds afterwards; unlike Extract() it also hands over an unfinished
        // frame.
        QByteArray left;
    } cases[] = {
        { "plain bytes go out at once", "abc", { "abc", "" }, "" },
        { "prefix before an incomplete frame", "xy" + STX + "#s", { "xy", "" }, STX + "#s" },
        { "one frame per call", Frame("#s") + Frame("@s"), { Frame("#s"), Frame("@s"), "" }, "" },
        { "prefix and frame together", "\x05" + Frame("#s") + "zz", { "\x05" + Frame("#s"), "zz" }, "" },
        { "lone ESC is not a frame start", "a" + BufferEsc + "b", { "a" + BufferEsc + "b" }, "" },
        { "empty frame", STX + BufferEtx + STX, { STX + BufferEtx, "" }, STX },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIOBuffer buffer;
        buffer.Append(c.data);
        for (const QByteArray& unit : c.units)
            EXPECT_EQ(buffer.Extract(), unit);
        EXPECT_EQ(buffer.ExtractAll(), c.left);
    }
}

TEST(IOBuffer, IncompleteFrameWaitsForItsEnd)
{
    TIOBuffer buffer;
    buffer.Append("xy" + STX + "#s");
    EXPECT_EQ(buffer.Extract(), "xy");
    // An empty result does not mean an empty buffer: STX + "#s" is still held.
    EXPECT_EQ(buffer.Extract(), "");
    buffer.Append("AF");
    EXPECT_EQ(buffer.Extract(), "");
    buffer.Append(BufferEtx + "q");
    EXPECT_EQ(buffer.Extract(), Frame("#sAF"));
    EXPECT_EQ(buffer.Extract(), "q");
}

// A terminator that is present ends the extract even when fewer than count bytes are there:
// "a\rb\r" with count 100 gives "a\r". With none found, exactly count bytes are taken, or nothing
// if the buffer holds fewer.
TEST(IOBuffer, CountedAndTerminatedExtract)
{
    const struct
    {
        const char* name;
        QByteArray data;
        qsizetype count;
        // The order is a priority. With { CR, BufferEtx } a CR further on beats an earlier
        // BufferEtx, which then stays inside the result.
        QList<QByteArray> terminators;
        QByteArray expected;
        QByteArray left;
    } cases[] = {
        { "too few bytes", "abc", 5, {}, "", "abc" },
        { "exact count", "abcdef", 4, {}, "abcd", "ef" },
        { "list order wins over data order", "a" + BufferEtx + "b\rc", 100, { CR, BufferEtx }, "a" + BufferEtx + "b\r",
            "c" },
        { "second terminator when the first is missing", "a" + BufferEtx + "b", 100, { CR, BufferEtx }, "a" + BufferEtx,
            "b" },
        { "no terminator yet: nothing below the count", "abc", 2147483647, { BufferEtx }, "", "abc" },
        { "no terminator: the count applies", "abcd", 2, { CR }, "ab", "cd" },
        { "empty terminators are skipped", "ab\rc", 100, { "", CR }, "ab\r", "c" },
        { "zero count takes nothing", "abc", 0, {}, "", "abc" },
        { "first occurrence of the terminator", "a\rb\r", 100, { CR }, "a\r", "b\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIOBuffer buffer;
        buffer.Append(c.data);
        EXPECT_EQ(buffer.Extract(c.count, c.terminators), c.expected);
        EXPECT_EQ(buffer.ExtractAll(), c.left);
    }
}

// An answer in pieces: each look goes on where the last one stopped, and
// still finds a terminator split between two pieces and keeps the list
// order over the whole data.
TEST(IOBuffer, ASearchGoesOnWhereItStopped)
{
    const QList<QByteArray> frameEnd { BufferEtx };
    TIOBuffer buffer;
    buffer.Append("ab");
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    // The data now ends with the first of the terminator's two bytes. A search resumed strictly
    // behind it would miss the match that the next append completes.
    buffer.Append("c" + BufferEsc);
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    buffer.Append("\\d");
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "abc" + BufferEtx);
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    buffer.Append(BufferEtx);
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "d" + BufferEtx);

    // The first terminator of the list wins wherever it turns up later.
    buffer.Append("x");
    EXPECT_EQ(buffer.Extract(2147483647, { CR, BufferEtx }), "");
    // BufferEtx comes first in the data, yet the extract runs on to the CR because CR heads the
    // list.
    buffer.Append(BufferEtx + "y\r");
    EXPECT_EQ(buffer.Extract(2147483647, { CR, BufferEtx }), "x" + BufferEtx + "y\r");

    // Another list searches afresh; bytes taken meanwhile leave the rest of
    // what was searched as searched.
    buffer.Append("p\rq");
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    // Takes two of the three searched bytes, so the remembered position must move back with the
    // data; "q" is left to start the next frame.
    EXPECT_EQ(buffer.Extract(2147483647, { CR }), "p\r");
    buffer.Append("r" + BufferEtx);
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "qr" + BufferEtx);
    buffer.Append("s\r");
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    EXPECT_EQ(buffer.Extract(1, {}), "s");
    EXPECT_EQ(buffer.Extract(2147483647, { CR }), "\r");
    buffer.Append("u");
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "");
    // Clear must forget the search position too, or the search in the new data would start past
    // its beginning.
    buffer.Clear();
    buffer.Append("t" + BufferEtx);
    EXPECT_EQ(buffer.Extract(2147483647, frameEnd), "t" + BufferEtx);
}

// A capped buffer takes what fits and drops the rest, saying how much.
TEST(IOBuffer, ACappedBufferDropsWhatDoesNotFit)
{
    TIOBuffer buffer;
    EXPECT_EQ(buffer.Append(QByteArray(100, 'a')), 0); // no cap by default
    buffer.Clear();
    buffer.SetCapacity(8);
    EXPECT_EQ(buffer.Append("12345"), 0);
    // Five bytes held and five offered against a cap of 8: three fit, and Append returns the two
    // dropped.
    EXPECT_EQ(buffer.Append("6789A"), 2);
    EXPECT_EQ(buffer.Size(), 8);
    // Reading the flag also resets it, which the check after the next, fully dropped append
    // depends on.
    EXPECT_TRUE(buffer.NewDataAppended());
    EXPECT_EQ(buffer.Append("B"), 1);
    EXPECT_FALSE(buffer.NewDataAppended()); // nothing went in
    EXPECT_EQ(buffer.Extract(3, {}), "123");
    // Extracting three freed three places, so "CDE" fits and "F" is dropped.
    EXPECT_EQ(buffer.Append("CDEF"), 1);
    EXPECT_EQ(buffer.ExtractAll(), "45678CDE");
}

TEST(IOBuffer, PeekClearAndFlag)
{
    TIOBuffer buffer;
    EXPECT_FALSE(buffer.NewDataAppended());
    buffer.Append("");
    EXPECT_FALSE(buffer.NewDataAppended());
    buffer.Append("abcdef");
    EXPECT_EQ(buffer.Peek(3), "abc");
    EXPECT_EQ(buffer.Peek(10), "abcdef");
    EXPECT_EQ(buffer.Size(), 6);
    EXPECT_TRUE(buffer.NewDataAppended());
    EXPECT_FALSE(buffer.NewDataAppended()); // read and cleared
    EXPECT_EQ(buffer.Extract(2, {}), "ab");
    EXPECT_EQ(buffer.Peek(2), "cd");
    // Raises the flag again, so that the false below is the work of Clear.
    buffer.Append("g");
    buffer.Clear();
    EXPECT_FALSE(buffer.NewDataAppended());
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Peek(5), "");
}

TEST(IOBuffer, InterleavedAppendsAndSmallExtractsKeepTheOrder)
{
    TIOBuffer buffer;
    QByteArray all;
    for (int i = 0; i < 300000; ++i)
        all += char('a' + i % 26);
    QByteArray taken;
    for (qsizetype sent = 0; sent < all.size(); sent += 1000) {
        buffer.Append(all.mid(sent, 1000));
        // Each round adds 1000 bytes and takes 700, so a backlog of 300 per round builds up to
        // 90000 bytes while small extracts keep moving the front.
        for (int i = 0; i < 100; ++i)
            taken += buffer.Extract(7, {});
    }
    taken += buffer.ExtractAll();
    EXPECT_EQ(taken, all);
}

TEST(IOBuffer, DataEventIsAutoReset)
{
    TIOBuffer buffer;
    auto start = Clock::now();
    EXPECT_FALSE(buffer.WaitForData(60));
    // Slightly below the requested 60 ms, to allow for timer rounding.
    EXPECT_GE(ElapsedMs(start), 55);

    buffer.Append("a");
    buffer.Append("b"); // two appends, one pending signal
    EXPECT_TRUE(buffer.WaitForData(0));
    EXPECT_FALSE(buffer.WaitForData(20));

    // An empty append does not signal.
    buffer.Append("");
    EXPECT_FALSE(buffer.WaitForData(20));

    // Clear leaves a pending signal: the reader wakes once and finds nothing.
    buffer.Append("c");
    // Clear resets NewDataAppended but not this signal, so a reader must accept a wake-up without
    // data.
    buffer.Clear();
    EXPECT_TRUE(buffer.WaitForData(0));
    EXPECT_EQ(buffer.ExtractAll(), "");
}

TEST(IOBuffer, WaiterWakesOnAppendFromAnotherThread)
{
    TIOBuffer buffer;
    const auto start = Clock::now();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        buffer.Append("x");
    });
    EXPECT_TRUE(buffer.WaitForData(TestWait::DeadlockGuardMs)) << "the append did not wake the waiter";
    // A waiter that slept through the append would return only near the full guard time; a tenth
    // of it tells the two apart.
    EXPECT_LT(ElapsedMs(start), TestWait::DeadlockGuardMs / 10) << "woke at the time-out, not at the append";
    writer.join();
    EXPECT_EQ(buffer.ExtractAll(), "x");
}

TEST(IOBuffer, ConcurrentFramesArriveWholeAndInOrder)
{
    TIOBuffer buffer;
    constexpr int Frames = 2000;
    std::thread writer([&] {
        for (int i = 0; i < Frames; ++i) {
            // left(3) is ESC, 'P' and the first digit, so the reader may look between the pieces
            // and must then get nothing, not a partial frame.
            const QByteArray frame = Frame(QByteArray::number(i));
            // Write each frame in two pieces, as a wire delivers it.
            buffer.Append(frame.left(3));
            buffer.Append(frame.mid(3));
        }
    });
    int next = 0;
    const auto start = Clock::now();
    while (next < Frames && ElapsedMs(start) < TestWait::DeadlockGuardMs) {
        const QByteArray unit = buffer.Extract();
        if (unit.isEmpty()) {
            // One signal may stand for many appends, so the loop waits only after Extract() came
            // back empty. An append between that look and this wait leaves the signal set and ends
            // the wait at once; the 50 ms merely let the loop check its deadline.
            buffer.WaitForData(50);
            continue;
        }
        ASSERT_EQ(unit, Frame(QByteArray::number(next)));
        ++next;
    }
    writer.join();
    EXPECT_EQ(next, Frames);
}
