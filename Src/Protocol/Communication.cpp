/*
 * Opens, feeds and closes one link to a printer, over a serial port or TCP, without touching the
 * wire itself. Opening reads the settings string, starts the matching worker thread on two buffers
 * that outlive it, and waits for its connect result. Afterwards writes queue bytes in the send
 * buffer, and reads look into the read buffer until an answer is complete, the link drops or time
 * runs out. A thread that will not stop in time is set aside in a list, so that a successor can
 * use the same buffers, and is let go once it has ended.
 */
#include "Communication.h"

#include "Common.Format.h"
#include "Communication.Config.Utils.h"
#include "Communication.IOBuffer.h"
#include "Communication.Logger.h"
#include "Communication.Thread.h"
#include "Translation.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace Config = Communication::Config::Utils;

namespace {

using Clock = std::chrono::steady_clock;

// Waits of the open: a serial port's first result, the extra wait when the
// driver is not stuck, and the stop of a port stuck in its settings.
constexpr int SerialResultWaitMs = 2000;
// Added to the first wait when neither a result nor a pending port setup was seen, so a serial
// open waits up to 5 s for its result.
constexpr int SerialExtraWaitMs = 3000;
constexpr int StuckPortStopMs = 200;

// Longest sleep of a read between two looks at the link state and the wait hooks, which therefore
// run even while the printer is silent.
constexpr int ReadWaitSliceMs = 50;
constexpr int DrainQuietMs = 100;

// How long the open waits for a client's connect: the connect time-out with
// a margin. Worked out in 64 bits, as a settings file may hold any number.
int ConnectWaitMs(int connectionTimeout)
{
    // A time-out of 3000 gives 5000 ms, while 2999 gives 7999, because short time-outs get the
    // larger margin. A result below zero becomes 0, and one beyond the int range becomes the
    // largest int.
    const qint64 wait = qint64(connectionTimeout) + (connectionTimeout >= 3000 ? 2000 : 5000);
    return int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max()));
}

// A byte count in the largest unit that shows it exactly ("64 MB", "4 KB").
QString SizeText(qsizetype bytes)
{
    constexpr qsizetype KB = 1024;
    // Zero is divisible by everything, so the test for a positive count keeps it from showing as
    // "0 MB"; it comes out as "0 B". 1536 is no whole number of KB and shows as "1536 B".
    if (bytes > 0 && bytes % (KB * KB) == 0)
        return QString::number(bytes / (KB * KB)) + QStringLiteral(" MB");
    if (bytes > 0 && bytes % KB == 0)
        return QString::number(bytes / KB) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

qint64 MsSince(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// Natural order: "ttyS2" before "ttyS10".
bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Two digit runs that start at the current positions are compared as numbers, so 2 sorts
        // before 10. Equal values such as "01" and "1" decide nothing, and the comparison goes on
        // behind both runs, which may differ in length.
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            const qulonglong numberA = a.mid(i, endA - i).toULongLong();
            const qulonglong numberB = b.mid(j, endB - j).toULongLong();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    // At least one name is used up here, and the one with less left sorts first: "ttyS" before
    // "ttyS1". Equal remainders give false, as std::sort requires of equal elements.
    return a.size() - i < b.size() - j;
}

} // namespace

TCommunication::TCommunication()
    : FConfigString(QStringLiteral("PortName=COM1;DataBits=8;Speed=115200;Parity=N;StopBits=1;FlowControl=N;"
                                   "ReadTimeout=10000;WriteTimeout=500;"))
    , FReadBuffer(std::make_shared<TIOBuffer>())
    , FSendBuffer(std::make_shared<TIOBuffer>())
{
    FReadBuffer->SetCapacity(FMaxAnswerSize);
}

// The read buffer's capacity and the limit at which ReadUntil gives up must stay the same number,
// so both change here together.
void TCommunication::SetMaxAnswerSize(qsizetype value)
{
    FMaxAnswerSize = value;
    FReadBuffer->SetCapacity(value);
}

QString TCommunication::PeerAddress() const
{
    return FThread ? FThread->PeerAddress() : QString();
}

TCommunication::~TCommunication()
{
    Close();
    FreeEndedAbandonedThreads();
}

// Returns false with FLastError set when the port is still held, the port setup hangs or the
// thread reports a failure; no thread is left in FThread then. If the wait ends with no result,
// the thread keeps running and the return is true, so IsConnected has to tell whether the link is
// up.
bool TCommunication::Open()
{
    FLastError.clear();
    // The old thread must have ended or been abandoned before the buffers are cleared and handed
    // to a new one; otherwise two threads would work on them.
    Close();
    FLastReceived = Clock::now();

    int connectWaitMs = 0;
    const bool serial = Config::IsSerialConnection(FConfigString);
    if (!serial) {
        const int timeout = Config::GetTCPIPTimeout(FConfigString);
        const int connectionTimeout = Config::GetConnectionTimeout(FConfigString);
        connectWaitMs = ConnectWaitMs(connectionTimeout);
        FTimeout = timeout;
        // Cleared before the thread starts, so that leftovers of the previous link are not sent to
        // the new peer and no fresh byte is thrown away here.
        ClearBuffers();
        if (Config::IsListenMode(FConfigString))
            FThread = TTCPIPServerCommunicationThread::Create(FReadBuffer, FSendBuffer, FConfigString);
        else
            FThread = TTCPIPCommunicationThread::Create(FReadBuffer, FSendBuffer, FConfigString);
    } else {
        const QString portName = Config::GetPortName(FConfigString);
        if (PortHeldByAbandonedThread(portName)) {
            FLastError = Common::Format(
                Translate(QStringLiteral(
                    "Port %s jest nadal zajęty przez poprzednią operację, która zawisła, bo urządzenie nie "
                    "odpowiada. Jeśli urządzenie jest podłączone przez USB, odłącz i podłącz ponownie kabel USB.")),
                portName);
            Communication::Logger::Log(FLastError);
            return false;
        }
        FTimeout = Config::GetReadTimeout(FConfigString);
        ClearBuffers();
        FThread = TCPortCommunicationThread::Create(FReadBuffer, FSendBuffer, FConfigString);
    }

    bool gotResult = false;
    bool succeeded = true;
    QString error;
    if (serial) {
        gotResult = FThread->TryGetConnectResult(SerialResultWaitMs, succeeded, error);
        // The driver is known to be stuck in the settings, so the extra wait is skipped and the
        // stop gets 200 ms. If the thread outlasts that, it joins the abandoned ones, and later
        // opens of this port are refused until it ends.
        if (!gotResult && FThread->PortSetupPending()) {
            FLastError = Common::Format(
                Translate(QStringLiteral("Port %s został otwarty, ale urządzenie nie przyjmuje jego ustawień (brak "
                                         "odpowiedzi przez %d s). Jeśli urządzenie jest podłączone przez USB, odłącz "
                                         "i podłącz ponownie kabel USB.")),
                Config::GetPortName(FConfigString), SerialResultWaitMs / 1000);
            Communication::Logger::Log(FLastError);
            StopThread(StuckPortStopMs);
            return false;
        }
        if (!gotResult)
            gotResult = FThread->TryGetConnectResult(SerialExtraWaitMs, succeeded, error);
    } else {
        gotResult = FThread->TryGetConnectResult(connectWaitMs, succeeded, error);
    }

    if (gotResult && !succeeded) {
        FLastError = error;
        Close();
        return false;
    }
    // Discards what the device sent on connecting. Clear drains a second time, so a successful
    // open takes at least 200 ms.
    RemoveAllWaitingData();
    Clear();
    return true;
}

bool TCommunication::Close()
{
    StopThread(CloseWaitMs);
    FreeEndedAbandonedThreads();
    return true;
}

// The outcome of Open is not passed on; after a failure IsOpen returns false.
void TCommunication::Reconnect()
{
    Close();
    Open();
}

// A listening link counts as open before any printer has connected, whereas IsConnected needs the
// actual connection.
bool TCommunication::IsOpen() const
{
    return FThread && (FThread->ConnectsImmediately() || FThread->IsConnected());
}

bool TCommunication::IsConnected() const
{
    return FThread && FThread->IsConnected();
}

bool TCommunication::ConnectionLost() const
{
    return FThread && FThread->ConnectionLost();
}

// True means queued, not sent: the thread writes the bytes later, and a failed write shows up
// through ConnectionLost.
bool TCommunication::Write(const QByteArray& buffer)
{
    if (!IsConnected())
        return false;
    FSendBuffer->Append(buffer);
    return true;
}

bool TCommunication::WriteRaw(const QByteArray& buffer)
{
    if (!IsConnected())
        return false;
    FSendBuffer->AppendUnit(buffer);
    return true;
}

bool TCommunication::Read(QByteArray& buffer, int count)
{
    return ReadUntil(buffer, count, {});
}

bool TCommunication::Read(QByteArray& buffer, const QList<QByteArray>& terminators)
{
    // Nothing comes back before a terminator has arrived.
    return ReadUntil(buffer, 2147483647, terminators);
}

// The time-out runs from the last arrival of data, not from the start. With 10000 ms, a printer
// that sends something every 9 s keeps the read going until the answer is complete or the size
// limit is reached. The first look happens even with a time-out of 0.
bool TCommunication::ReadUntil(QByteArray& buffer, qsizetype count, const QList<QByteArray>& terminators)
{
    const auto start = Clock::now();
    auto lastActivity = start;
    do {
        // Measured before the extract, so the extract has seen all of it.
        const qsizetype queued = FReadBuffer->Size();
        buffer = FReadBuffer->Extract(count, terminators);
        if (!buffer.isEmpty()) {
            FLastReceived = Clock::now();
            return true;
        }
        // A printer that streams without ever ending its answer would
        // otherwise fill the memory and keep the read alive for ever.
        if (queued >= FMaxAnswerSize) {
            // Emptied before the throw, so that the next read does not run into the same overlong
            // data.
            FReadBuffer->Clear();
            throw EAnswerTooLong(Common::Format(
                Translate(QStringLiteral("Urządzenie przysłało ponad %s danych bez zakończenia odpowiedzi.")),
                SizeText(FMaxAnswerSize)));
        }
        if (FReadBuffer->NewDataAppended()) {
            lastActivity = Clock::now();
            FLastReceived = lastActivity;
        }
        // Nothing more can come. The thread appends before it marks the
        // drop, so one more look sees the last bytes.
        if (ConnectionLost()) {
            buffer = FReadBuffer->Extract(count, terminators);
            return !buffer.isEmpty();
        }
        // Reached when arriving data has stretched the read beyond one full time-out; from then on
        // it is called in each round.
        if (FReadWaitCheck && MsSince(start) > FTimeout)
            FReadWaitCheck();
        // The hook gets the length of the silence, which may have begun before this read, since
        // FLastReceived is kept between reads.
        if (FReadWaitHook)
            FReadWaitHook(MsSince(FLastReceived));
        FReadBuffer->WaitForData(ReadWaitSliceMs);
    } while (MsSince(lastActivity) <= FTimeout);
    buffer.clear();
    return false;
}

QByteArray TCommunication::PeekReadBuffer(int count) const
{
    return FReadBuffer->Peek(count);
}

QByteArray TCommunication::TakeReadBuffer()
{
    return FReadBuffer->ExtractAll();
}

void TCommunication::ClearReadBuffer()
{
    FReadBuffer->Clear();
}

void TCommunication::ClearBuffers()
{
    FReadBuffer->Clear();
    FSendBuffer->Clear();
}

// Sleeps before each look, so bytes still under way are caught too. It ends after the first 100 ms
// slice that brought nothing, or once MaxDrainMs has passed.
void TCommunication::RemoveAllWaitingData()
{
    // A printer that never stops talking must not hold the open forever.
    const auto start = Clock::now();
    do
        std::this_thread::sleep_for(std::chrono::milliseconds(DrainQuietMs));
    while (!FReadBuffer->ExtractAll().isEmpty() && MsSince(start) < MaxDrainMs);
}

void TCommunication::Clear()
{
    RemoveAllWaitingData();
    ClearBuffers();
}

int TCommunication::AbandonedThreadCount()
{
    FreeEndedAbandonedThreads();
    return int(FAbandonedThreads.size());
}

// Leaves FThread empty in either case. A thread that misses the wait must be abandoned before the
// pointer is dropped, since that cuts it off from the buffers the next open reuses. The list keeps
// it reachable for the check on held ports.
void TCommunication::StopThread(int waitMs)
{
    if (!FThread)
        return;
    FThread->Terminate();
    if (!FThread->WaitFor(waitMs)) {
        Communication::Logger::Log(Common::Format(
            QStringLiteral("Wątek komunikacji nie zakończył się w %d ms (operacja na porcie zawisła) - pozostawiony "
                           "do samodzielnego zakończenia"),
            waitMs));
        FThread->Abandon();
        FAbandonedThreads.push_back(FThread);
    }
    FThread.reset();
}

void TCommunication::FreeEndedAbandonedThreads()
{
    std::erase_if(FAbandonedThreads, [](const auto& thread) { return thread->Finished(); });
}

bool TCommunication::PortHeldByAbandonedThread(const QString& portName)
{
    FreeEndedAbandonedThreads();
    return std::any_of(FAbandonedThreads.begin(), FAbandonedThreads.end(), [&](const auto& thread) {
        // TCP threads fail the cast and hold no port. Case is ignored, so "com3" matches a stuck
        // "COM3".
        const auto* serial = dynamic_cast<const TCPortCommunicationThread*>(thread.get());
        return serial && serial->PortName().compare(portName, Qt::CaseInsensitive) == 0;
    });
}

namespace Communication {

void GetSerialPortNames(QStringList& strings)
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        names << port.portName();
    std::sort(names.begin(), names.end(), NaturalLess);
    // Must follow the natural sort, because it moves the COM names to the front and keeps the
    // order of the others as it finds it.
    SortSerialPortNames(names);
    strings = names;
}

void SortSerialPortNames(QStringList& names)
{
    QStringList result;
    // Takes the COM names out in numeric order, merging spellings that differ in case: "ttyS0",
    // "com10", "COM2", "COM10" becomes "COM2", "COM10", "ttyS0".
    for (int n = 1; n <= 256; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        if (names.removeIf([&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; }) > 0)
            result << name;
    }
    // What is left, including COM numbers above 256, keeps its order; of duplicates the first
    // spelling stays.
    for (const QString& entry : std::as_const(names)) {
        if (!result.contains(entry, Qt::CaseInsensitive))
            result << entry;
    }
    names = result;
}

} // namespace Communication
