/*
 * Runs a repeated write and read test of a tunnelled port from a single button click.
 * ButtonTestClick starts RunTest as a busy run; for each repetition RunTest calls WritePattern in
 * the writing mode, then ReadPattern and Pause unless the session is capturing. PatternHex
 * generates the bytes to write from their position in the pattern, while CheckBytes follows the
 * received bytes through a running previous value. The steps process events themselves, so a click
 * on CancelButton can set FCancelled, which they poll; a false result from a step ends the whole
 * test.
 */
#include "Operations.Views.TransmissionTunnelingTest.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Tunneling.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>

namespace Tunneling = Protocol::Commands::Tunneling;
using App::ExceptionGuard::Slot;

namespace {

constexpr int WriteAndReadMode = 1;
// The longest sleep between two looks at the clock and the events of a
// pause.
constexpr int PauseStepMs = 10;

// The fallback covers text that does not parse; a number that parses is returned even when zero or
// negative, so callers handle those themselves.
int NumberOr(const QLineEdit* edit, int fallback)
{
    return Protocol::Commands::Fields::IntOr(Protocol::Commands::Fields::Trim(edit->text()), fallback);
}

} // namespace

namespace Operations::Views::TransmissionTunnelingTest {

// A byte depends only on its position, so consecutive pieces join without a seam. For 65..122 the
// period is 58: offset 57 with count 3 gives 122, 65, 66, that is "7A4142".
QByteArray PatternHex(int first, int last, qint64 offset, int count)
{
    // At least 1, so that the remainder below never divides by zero when last lies below first.
    const qint64 period = qMax(1, last - first + 1);
    QByteArray bytes;
    bytes.reserve(qMax(0, count));
    for (int i = 0; i < count; ++i)
        bytes += char(first + (offset + i) % period);
    return Tunneling::EncodeQueueData(bytes);
}

} // namespace Operations::Views::TransmissionTunnelingTest

TTransmissionTunnelingTestView::TTransmissionTunnelingTestView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Testy tunelowania")))
    , PortLabel(AddLabel(QStringLiteral("PortLabel"), QStringLiteral("Port")))
    , Port(AddCombo(QStringLiteral("Port"),
          { QStringLiteral("2 - PP1"), QStringLiteral("3 - PP2"), QStringLiteral("98 - SBCR"),
              QStringLiteral("99 - CON") },
          0))
    , DataTypeLabel(AddLabel(QStringLiteral("DataTypeLabel"), QStringLiteral(TRANSLATABLE("Typ danych"))))
    , DataType(
          AddCombo(QStringLiteral("DataType"), { QStringLiteral(TRANSLATABLE("Binarny")), QStringLiteral("Ascii") }, 0))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QStringLiteral(TRANSLATABLE("Tryb"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Odczyt")), QStringLiteral(TRANSLATABLE("Zapis i odczyt")) }, 0))
    , SizeLabel(AddLabel(QStringLiteral("SizeLabel"), QStringLiteral(TRANSLATABLE("Rozmiar"))))
    , Size(AddEdit(QStringLiteral("Size"), QStringLiteral("10")))
    , CountLabel(AddLabel(QStringLiteral("CountLabel"), QStringLiteral(TRANSLATABLE("Ilość powtórzeń"))))
    , Count(AddEdit(QStringLiteral("Count"), QStringLiteral("1")))
    , IntervalLabel(AddLabel(QStringLiteral("IntervalLabel"), QStringLiteral(TRANSLATABLE("Odstęp [ms]"))))
    , Interval(AddEdit(QStringLiteral("Interval"), QStringLiteral("1000")))
    , UsePC2(AddCheck(QStringLiteral("UsePC2"), QStringLiteral(TRANSLATABLE("Komunikacja za pomocą PC2"))))
    , LogLabel(AddLabel(QStringLiteral("LogLabel"), QStringLiteral("Log")))
    , Log(AddMemo(QStringLiteral("Log")))
    , ButtonTest(AddButton(
          QStringLiteral("ButtonTest"), QStringLiteral(TRANSLATABLE("Testuj")), QStringLiteral("fiscalprinterread")))
    , CancelButton(AddButton(QStringLiteral("CancelButton"), QStringLiteral(TRANSLATABLE("Przerwij")),
          QStringLiteral("fiscalprintercancel")))
{
    UsePC2->setChecked(true);
    Log->setReadOnly(true);
    Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only usable during a test; ButtonTestClick enables it and disables it again.
    CancelButton->setEnabled(false);
    connect(ButtonTest, &QPushButton::clicked, this, Slot([this] { ButtonTestClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Slot([this] { CancelButtonClick(); }));
    ArrangeControls();
}

// CancelButton is left alone here, so disabling the actions during a run does not take away the
// means to stop it.
void TTransmissionTunnelingTestView::SetActionsEnabled(bool enabled)
{
    ButtonTest->setEnabled(enabled);
}

bool TTransmissionTunnelingTestView::Recordable(QString& reason) const
{
    if (Mode->currentIndex() == WriteAndReadMode) {
        reason.clear();
        return true;
    }
    reason = Translate(QStringLiteral(TRANSLATABLE("W trybie „Odczyt\" ta operacja nie wysyła żadnej komendy — nie "
                                                   "można jej nagrać. Wybierz tryb „Zapis i odczyt\".")));
    return false;
}

// Maps the item index to the port number: the first two items have named constants, and index 2
// gives 98, index 3 gives 99. An empty selection (-1) counts as the first item.
int TTransmissionTunnelingTestView::PortNumber() const
{
    const int index = Port->currentIndex();
    if (index <= 0)
        return Tunneling::PortPP1;
    if (index == 1)
        return Tunneling::PortPP2;
    return index + 96;
}

void TTransmissionTunnelingTestView::CancelButtonClick()
{
    // Only sets the flag; the test ends when a running step next looks at it, so an exchange in
    // progress is completed first.
    FCancelled = true;
}

void TTransmissionTunnelingTestView::ButtonTestClick()
{
    // Cleared before the run, or a cancel from the previous test would end this one at once.
    FCancelled = false;
    CancelButton->setEnabled(true);
    // Events are processed during the run, so the view may be gone when it ends. The guard
    // therefore checks the pointer, and it runs on an exception as well as on a normal return.
    const QPointer<TTransmissionTunnelingTestView> self(this);
    const auto after = qScopeGuard([self] {
        if (self)
            self->CancelButton->setEnabled(false);
    });
    Operations::Views::Busy::RunBusyDisabling(ButtonTest, [this] { RunTest(); });
}

void TTransmissionTunnelingTestView::AddLogLine(qint64 repetition)
{
    Log->appendPlainText(QString::number(repetition));
}

void TTransmissionTunnelingTestView::RunTest()
{
    Log->clear();
    // The fallback of 0 sends unreadable text into the same message as a size of zero or less.
    const int size = NumberOr(Size, 0);
    if (size <= 0) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nieprawidłowa wartość w polu „Rozmiar\".")));
        return;
    }
    TDeviceSession& session = Device();
    // Binary data uses all 256 byte values, Ascii the 58 values from 'A' (65) to 'z' (122).
    const TRange range = DataType->currentIndex() == 0 ? TRange { 0, 255 } : TRange { 65, 122 };
    // Unreadable text means one repetition; a count of zero or less skips the loop, and the test
    // ends without a message.
    const int count = NumberOr(Count, 1);
    const int port = PortNumber();
    // 64 bits: the largest count must not overflow the counter.
    for (qint64 repetition = 1; repetition <= count; ++repetition) {
        if (FCancelled)
            return;
        if (Mode->currentIndex() == WriteAndReadMode) {
            AddLogLine(repetition);
            if (!WritePattern(session, port, range, size))
                return;
        }
        // A captured exchange has no pattern to wait for, so reading and pausing are skipped and
        // the next repetition follows directly.
        if (session.Capturing())
            continue;
        // In the writing mode the number appears a second time here, so the log shows that the
        // repetition has moved from writing to reading.
        AddLogLine(repetition);
        // The pause follows the last repetition too, so the test ends only when that interval is
        // over.
        if (!ReadPattern(session, port, range, size) || !Pause())
            return;
    }
}

// Each piece is made as it goes out: a pattern of billions of bytes is never
// held whole, and "Przerwij" stops a long write between two pieces.
bool TTransmissionTunnelingTestView::WritePattern(TDeviceSession& session, int port, const TRange& range, qint64 size)
{
    for (qint64 offset = 0; offset < size; offset += Tunneling::MaxQueueChunk) {
        // The last piece may be shorter: a size of two full chunks and 5 bytes goes out as three
        // commands, the third with 5 bytes.
        const int piece = int(qMin<qint64>(Tunneling::MaxQueueChunk, size - offset));
        const QByteArray hex
            = Operations::Views::TransmissionTunnelingTest::PatternHex(range.First, range.Last, offset, piece);
        session.SendFramed(UsePC2->isChecked(), Tunneling::BuildWriteQueueCommand(port, hex), true);
        if (!session.Capturing()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Looked at after the last piece as well, so a cancel during the write also prevents
            // the read.
            if (FCancelled)
                return false;
        }
    }
    return true;
}

bool TTransmissionTunnelingTestView::ReadPattern(TDeviceSession& session, int port, const TRange& range, qint64 size)
{
    qint64 received = 0;
    // One below the first value, so the first byte expected is range.First: -1 for binary, 64 for
    // Ascii. It is set anew for each repetition, matching a write that starts at offset 0.
    int previous = range.First - 1;
    // The limit counts from the last answer that brought data.
    QElapsedTimer progress;
    progress.start();
    while (received < size) {
        if (FCancelled)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (progress.elapsed() > FTimings.NoProgressLimitMs) {
            TDialog::ShowInfo(
                Common::Format(Translate(QStringLiteral(TRANSLATABLE("Przekroczono czas oczekiwania — %d s."))),
                    (FTimings.NoProgressLimitMs + 999) / 1000));
            return false;
        }
        const int available = Tunneling::ParseFirstField(session.ExchangeFramed(
            UsePC2->isChecked(), Tunneling::BuildQueueSizeQuery(port, Tunneling::ReceiveQueue), true, true, 0));
        // Limited by what the queue holds, by the largest chunk and by what the test still lacks.
        // With size 10, 8 received and 5 available, 2 are requested and the other 3 are not.
        const int wanted = int(qMin<qint64>(qMin(available, Tunneling::MaxQueueChunk), size - received));
        // Nothing to fetch yet: the size is queried again until data arrives, the limit passes or
        // the user cancels.
        if (wanted <= 0)
            continue;
        progress.restart();
        const QByteArray data = Tunneling::ParseQueueData(
            session.ExchangeFramed(UsePC2->isChecked(), Tunneling::BuildReadQueueCommand(port, wanted), true, true, 0))
                                    .toUpper();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        received += wanted;
        // Two hexadecimal digits stand for a byte, so 3 requested bytes must arrive as 6
        // characters.
        if (data.size() != qsizetype(wanted) * 2) {
            TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Nieprawidłowy rozmiar odczytanych danych.")));
            return false;
        }
        if (!CheckBytes(data, range, previous))
            return false;
    }
    return true;
}

// previous is handed back to the caller, so the sequence continues across pieces: if one ends with
// 9, the next is expected to begin with 10.
bool TTransmissionTunnelingTestView::CheckBytes(const QByteArray& hex, const TRange& range, int& previous) const
{
    for (const char byte : Tunneling::DecodeQueueData(hex)) {
        // Without the cast a signed char would turn 255 into -1, which would not match range.Last.
        const int value = quint8(byte);
        if (value == range.Last) {
            // The pattern starts over after its last value: with 0..255, previous becomes -1 and
            // the next value expected is 0.
            previous = range.First - 1;
        } else if (value == previous + 1) {
            previous = value;
        } else {
            TDialog::ShowInfo(Common::Format(
                Translate(QStringLiteral(TRANSLATABLE("Nieprawidłowy bajt. Poprzedni: %d, aktualny: %d."))), previous,
                value));
            return false;
        }
    }
    return true;
}

// The interval is read on every pass; one below 0 means no pause.
bool TTransmissionTunnelingTestView::Pause()
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        // Measured against the clock rather than by adding up sleeps, so time spent processing
        // events counts towards the interval. An edit of the field takes effect during the pause.
        const qint64 remaining = NumberOr(Interval, FTimings.DefaultIntervalMs) - since.elapsed();
        if (remaining <= 0)
            return true;
        if (FCancelled)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // remaining is positive here, so the cast is harmless; with 4 ms left it sleeps 4, not the
        // full step.
        QThread::msleep(ulong(qMin<qint64>(remaining, PauseStepMs)));
    }
}

void TTransmissionTunnelingTestView::ArrangeControls()
{
    // The buttons come first, since the log's height below is taken from the position of
    // ButtonTest.
    LayOutButtons({ ButtonTest, CancelButton });
    LayOutRow(24, { Port, DataType, Mode }, { PortLabel, DataTypeLabel, ModeLabel });
    LayOutRow(68, { Size, Count, Interval }, { SizeLabel, CountLabel, IntervalLabel });
    UsePC2->setGeometry(Margin, 112, qMax(0, width() - 2 * Margin), 17);
    LogLabel->setGeometry(Margin, 133, qMax(0, width() - 2 * Margin), LogLabel->height());
    StretchDownTo(Log, 150, ButtonTest->y());
}
