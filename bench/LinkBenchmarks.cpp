// Figures of a TCP link on loopback:
//  - the round trip of a short command and its answer through a link, against
//    a bare-socket ping-pong with the same peer, in alternating batches of the
//    same run; the link's extra cost (the median of the batch pairs'
//    differences of medians) is printed at the end;
//  - bulk bytes through a link in both directions.
#include "Bench.Alternation.h"
#include "Communication.Config.Utils.h"
#include "Communication.h"
#include "Protocol.FrameCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Made on first use: the codec's own constants may not exist yet while this
// file's statics are initialised.
const QByteArray& Command()
{
    // Encoded once, so the timed exchanges do not include the encoding.
    static const QByteArray command = Protocol::FrameCodec::EncodeFrame("#v");
    return command;
}

const QByteArray& Answer()
{
    // The first call can come from a serving thread of the peer; the language makes sure that a
    // function's static is initialised once even then.
    static const QByteArray answer = Protocol::FrameCodec::EncodeFrame("#v3.00 ORVANTA FP-1");
    return answer;
}

// Two bytes, ESC and a backslash. Peer and client both find the end of a frame by them, so the
// encoded frames have to end this way.
const QByteArray ETX = QByteArrayLiteral("\x1B\\");

constexpr qsizetype BulkChunk = 64 * 1024;
// A whole multiple of BulkChunk, 64 chunks, so that the bytes written in an iteration are exactly
// the bytes waited for.
constexpr qsizetype BulkPerIteration = 4 * 1024 * 1024;

void SetNoDelay(int descriptor)
{
    // Without this, the system may hold a small segment back until earlier data is acknowledged,
    // and the round trips would measure that wait.
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void SendAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the other side into an error instead of a signal that ends the process. An
        // error is not reported to the caller.
        const ssize_t sent = ::send(descriptor, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data += sent;
        size -= size_t(sent);
    }
}

// A printer stand-in on loopback. A frame (anything ending in ESC "\") gets
// the fixed answer; "S<count>\r" gets count bytes; anything else is counted
// and dropped.
class TLoopbackPeer
{
public:
    TLoopbackPeer()
    {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname below reads which.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FListener, 8);
        socklen_t length = sizeof address;
        getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        // Started last, since the thread uses the listener at once.
        FAcceptor = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. The flag is set, then the shutdown wakes the waiting accept. The acceptor
    // is joined before the servers because it alone adds to FServers, which must not grow while it
    // is walked through. The servers see the flag after at most one poll timeout when idle.
    ~TLoopbackPeer()
    {
        FStopping = true;
        ::shutdown(FListener, SHUT_RDWR);
        FAcceptor.join();
        for (auto& server : FServers)
            server.join();
        ::close(FListener);
    }

    quint16 Port() const { return FPort; }

    // Counts every byte from all connections, requests included, so a reader has to compare with
    // an earlier figure rather than with 0.
    std::atomic<qint64> Received { 0 };

private:
    void AcceptLoop()
    {
        while (!FStopping) {
            const int connection = ::accept(FListener, nullptr, nullptr);
            if (connection < 0)
                return;
            SetNoDelay(connection);
            // One thread per connection, kept in the list after its connection has ended, until
            // the destructor joins it.
            FServers.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(int connection)
    {
        std::vector<char> buffer(256 * 1024);
        QByteArray request;
        // Filled once per connection, ahead of any request, so that a timed answer only has to be
        // sent.
        const QByteArray bulk(BulkPerIteration, 'y');
        while (!FStopping) {
            pollfd item { connection, POLLIN, 0 };
            // The timeout of 100 ms lets an idle connection look at FStopping regularly.
            if (poll(&item, 1, 100) <= 0)
                continue;
            const ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
            if (count <= 0)
                break;
            Received += count;
            // Bulk data is all 'x'; only requests are looked at.
            if (request.isEmpty() && buffer[0] != '\x1B' && buffer[0] != 'S')
                continue;
            // A request may arrive in pieces. Once the first one is stored, the following pieces
            // are appended whatever byte they start with, until the end is found.
            request.append(buffer.data(), count);
            if (request.endsWith(ETX)) {
                SendAll(connection, Answer().constData(), size_t(Answer().size()));
                request.clear();
            } else if (request.startsWith('S') && request.endsWith('\r')) {
                // Drops the "S" and the "\r": of "S4194304\r", 9 bytes long, the 7 digits remain.
                // Text that is no number gives 0, and nothing is sent.
                const qsizetype size = request.mid(1, request.size() - 2).toLongLong();
                SendAll(connection, bulk.constData(), size_t(std::min(size, bulk.size())));
                request.clear();
            }
        }
        ::close(connection);
    }

    int FListener = -1;
    quint16 FPort = 0;
    std::atomic<bool> FStopping { false };
    std::thread FAcceptor;
    std::vector<std::thread> FServers;
};

TLoopbackPeer& Peer()
{
    // Made on first use and shared by all benchmarks; LinkConfig asks it for its port, so the peer
    // is listening before a link opens.
    static TLoopbackPeer peer;
    return peer;
}

QString LinkConfig()
{
    return Communication::Config::Utils::MakeTCPIPConfigString(
        "TCP/IP", "127.0.0.1", Peer().Port(), 1000, 5000, 500, 0, "", 0, 0, "", 0, "Mazovia", "Mazovia", false);
}

// Round trips per batch; each pair runs a batch of bare-socket round trips
// and one through the link.
constexpr int RoundTripBatch = 100;
// Also the fixed number of iterations: 200 pairs of 100 make 20000 round trips for each side.
constexpr int RoundTripPairs = 200;

struct TRoundTrips
{
    double BareMedianUs = 0;
    double LinkMedianUs = 0;
    double ExtraUs = 0;
};

// Carries the result from the benchmark to main, which prints after the run. The zeros stay when
// the benchmark was not chosen, and main then prints nothing.
TRoundTrips RoundTrips;

// The microseconds of each round trip of a batch are added to the samples;
// answers the batch's median, or -1 when an exchange failed.
template <typename TExchange> double Batch(std::vector<double>& samples, TExchange exchange)
{
    // Kept apart until the batch is complete, so a batch that fails adds nothing to the samples.
    std::vector<double> batch;
    for (int i = 0; i < RoundTripBatch; ++i) {
        const auto start = Clock::now();
        if (!exchange())
            return -1;
        batch.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    samples.insert(samples.end(), batch.begin(), batch.end());
    return Bench::Alternation::Median(batch);
}

void BM_RoundTrip_BareSocketAndLink(benchmark::State& state)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(Peer().Port());
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        state.SkipWithError("connect failed");
        return;
    }
    // Both connections are opened before the timing starts and stay open, so no figure includes
    // connecting.
    SetNoDelay(client);
    TCommunication link;
    link.SetConfigString(LinkConfig());
    if (!link.Open()) {
        ::close(client);
        state.SkipWithError(link.LastError().toStdString().c_str());
        return;
    }
    std::vector<double> bareSamples;
    std::vector<double> linkSamples;
    QByteArray reply;
    char buffer[4096];
    const auto bare = [&] {
        return Batch(bareSamples, [&] {
            SendAll(client, Command().constData(), size_t(Command().size()));
            reply.clear();
            // TCP keeps no message borders, so the answer is read until its end mark has arrived.
            while (!reply.endsWith(ETX)) {
                const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
                if (count <= 0)
                    return false;
                reply.append(buffer, count);
            }
            benchmark::DoNotOptimize(reply);
            return true;
        });
    };
    const auto throughLink = [&] {
        return Batch(linkSamples, [&] {
            link.Write(Command());
            if (!link.Read(reply, { ETX }))
                return false;
            benchmark::DoNotOptimize(reply);
            return true;
        });
    };
    Bench::Alternation::TAlternation pairs;
    // RunPair changes the order of the two sides from pair to pair and records neither when one
    // fails.
    for (auto _ : state)
        if (!pairs.RunPair(bare, throughLink)) {
            state.SkipWithError("a round trip failed");
            // SkipWithError only marks the run as failed; the loop has to be left here.
            break;
        }
    link.Close();
    ::close(client);
    // The extra cost is the median of the pairs' differences, not the difference of the medians.
    // With bare 10, 20, 30 and link 15, 22, 90 the differences are 5, 2, 60 and give 5, where the
    // medians 20 and 22 would give 2.
    RoundTrips = { pairs.BaseMedian(), pairs.MeasuredMedian(), pairs.DifferenceMedian() };
    state.counters["bare_median_us"] = RoundTrips.BareMedianUs;
    // The quantiles are taken over the single round trips, not over the batch medians, so rare
    // slow exchanges show in them.
    state.counters["bare_p90_us"] = Bench::Alternation::Quantile(bareSamples, 0.90);
    state.counters["bare_p99_us"] = Bench::Alternation::Quantile(bareSamples, 0.99);
    state.counters["link_median_us"] = RoundTrips.LinkMedianUs;
    state.counters["link_p90_us"] = Bench::Alternation::Quantile(linkSamples, 0.90);
    state.counters["link_p99_us"] = Bench::Alternation::Quantile(linkSamples, 0.99);
    state.counters["extra_us"] = RoundTrips.ExtraUs;
}

void BM_Bulk_LinkToPeer(benchmark::State& state)
{
    TCommunication link;
    link.SetConfigString(LinkConfig());
    if (!link.Open()) {
        state.SkipWithError(link.LastError().toStdString().c_str());
        return;
    }
    // All "x", so that the peer takes no part of it for the start of a request.
    const QByteArray chunk(BulkChunk, 'x');
    // Starts from the present count, because earlier benchmarks have sent bytes to the same peer.
    qint64 expected = Peer().Received.load();
    for (auto _ : state) {
        for (qsizetype sent = 0; sent < BulkPerIteration; sent += BulkChunk)
            link.Write(chunk);
        expected += BulkPerIteration;
        // Waits until the peer has received everything, so the time covers delivery and not merely
        // the writing, and the next iteration starts with nothing under way.
        while (Peer().Received.load() < expected)
            std::this_thread::yield();
    }
    state.SetBytesProcessed(state.iterations() * BulkPerIteration);
    link.Close();
}

void BM_Bulk_PeerToLink(benchmark::State& state)
{
    TCommunication link;
    link.SetConfigString(LinkConfig());
    if (!link.Open()) {
        state.SkipWithError(link.LastError().toStdString().c_str());
        return;
    }
    // Asks for exactly as many bytes as the peer holds ready, so its upper limit cuts nothing off
    // and the read below gets its full count.
    const QByteArray request = "S" + QByteArray::number(BulkPerIteration) + "\r";
    QByteArray data;
    for (auto _ : state) {
        link.Write(request);
        if (!link.Read(data, int(BulkPerIteration))) {
            state.SkipWithError("read timed out");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(state.iterations() * BulkPerIteration);
    link.Close();
}

} // namespace

// One iteration is one pair of batches.
BENCHMARK(BM_RoundTrip_BareSocketAndLink)->Iterations(RoundTripPairs)->Unit(benchmark::kMillisecond);
// Real time is used because much of the work happens outside the benchmark's own thread, whose
// processor time would leave it out and make the rate look too high.
BENCHMARK(BM_Bulk_LinkToPeer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Bulk_PeerToLink)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the library's own options out of argv; anything left over is unknown
    // and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (RoundTrips.BareMedianUs > 0 && RoundTrips.LinkMedianUs > 0)
        std::printf("\nRound trip at the median: bare socket %.1f us, link %.1f us; the link's extra cost %.1f us "
                    "(goal: at most 200 us); %d alternating pairs of %d round trips each\n",
            RoundTrips.BareMedianUs, RoundTrips.LinkMedianUs, RoundTrips.ExtraUs, RoundTripPairs, RoundTripBatch);
    return 0;
}
