/*
 * Tests the printer's console port: opens and closes the console, shows what comes from it or from
 * the barcode scanner, and sends text in pieces the size of the display. The buttons that talk to
 * the device go through RunAction, and the request helpers choose the channel by the UsePC2 box.
 * In online mode ConsoleTimer drives PollConsole, while ConsoleTextChange mirrors each edit to the
 * device. FConsoleOpen, FSending, FActionsEnabled and the Active box together decide which
 * controls UpdateControls enables.
 */
#include "Operations.Views.Console.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Notifications.h"
#include "Protocol.Commands.Tunneling.h"
#include "Protocol.Encoding.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.Language.h"
#include "UI.MonospacedFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace Notifications = Protocol::Commands::Notifications;
namespace Tunneling = Protocol::Commands::Tunneling;
using App::ExceptionGuard::Slot;

namespace {

// What the console port takes to open and to close the console.
const QByteArray OpenConsoleData = "01";
// Like the opening data this is already hexadecimal text, so its two characters count as one byte
// in the write request.
const QByteArray CloseConsoleData = "02";

// Kept as the source text, because FollowDefaultText needs it untranslated, while the constructor
// translates it for the first display.
const char* const DefaultConsoleText = TRANSLATABLE("Informacja na konsoli...");

constexpr int ConsoleTextHeight = 60;
constexpr int ConsoleButtonWidth = 200;
constexpr int ConsoleButtonHeight = 25;

// Text at the memo's end, leaving the user's cursor where it is. Line ends
// of any kind become the memo's own.
void AppendText(QPlainTextEdit* memo, QString text)
{
    // Pairs are replaced before single CRs. In the other order "\r\n" would turn into two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A cursor made on the document can insert even into a read-only memo, which ConsoleInput is.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Takes over the point size the memo already has, so the typeface changes but not the size of the
// text.
void UseMonospacedFont(QPlainTextEdit* memo)
{
    QFont font = UI::MonospacedFont::Font();
    font.setPointSize(memo->font().pointSize());
    memo->setFont(font);
}

} // namespace

TConsoleView::TConsoleView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Testy konsoli")))
    , ConsoleTypeLabel(AddLabel(QStringLiteral("ConsoleTypeLabel"), QStringLiteral(TRANSLATABLE("Typ konsoli"))))
    , ConsoleType(AddCombo(QStringLiteral("ConsoleType"),
          { QStringLiteral(TRANSLATABLE("2 linie po 20 znaków")),
              QStringLiteral(TRANSLATABLE("4 linie po 20 znaków")) },
          0))
    , UsePC2(AddCheck(QStringLiteral("UsePC2"), QStringLiteral(TRANSLATABLE("Komunikacja za pomocą PC2"))))
    , Active(AddCheck(QStringLiteral("Active"), QStringLiteral(TRANSLATABLE("Działanie online"))))
    , OpenConsole(AddButton(
          QStringLiteral("OpenConsole"), QStringLiteral(TRANSLATABLE("Otwórz konsolę na urządzeniu")), QString()))
    , CloseConsole(AddButton(
          QStringLiteral("CloseConsole"), QStringLiteral(TRANSLATABLE("Zamknij konsolę na urządzeniu")), QString()))
    , ConsoleInputLabel(AddLabel(
          QStringLiteral("ConsoleInputLabel"), QStringLiteral(TRANSLATABLE("Dane odebrane z konsoli (CON/SBCR)"))))
    , ConsoleInput(AddMemo(QStringLiteral("ConsoleInput")))
    , ConsoleEcho(AddCheck(QStringLiteral("ConsoleEcho"),
          QStringLiteral(TRANSLATABLE("Wyślij odebrane dane z CON/SBCR na konsolę (echo)"))))
    , ConsoleTextLabel(
          AddLabel(QStringLiteral("ConsoleTextLabel"), QStringLiteral(TRANSLATABLE("Tekst do wysłania na konsolę"))))
    , ConsoleText(AddMemo(QStringLiteral("ConsoleText")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonCancel(AddButton(QStringLiteral("ButtonCancel"), QStringLiteral(TRANSLATABLE("Anuluj")),
          QStringLiteral("fiscalprintercancel")))
    , ConsoleTimer(new QTimer(this))
{
    UsePC2->setChecked(true);
    // Not anchored to the bottom row like the send buttons.
    for (QPushButton* button : { OpenConsole, CloseConsole }) {
        button->setProperty("AnchorBottom", false);
        button->resize(ConsoleButtonWidth, ConsoleButtonHeight);
    }
    CloseConsole->setEnabled(false);
    ConsoleInput->setReadOnly(true);
    ConsoleInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ConsoleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The display's lines are columns of characters.
    UseMonospacedFont(ConsoleInput);
    UseMonospacedFont(ConsoleText);
    // Set before textChanged is connected below, so filling in the default does not run
    // ConsoleTextChange.
    ConsoleText->setPlainText(Translate(DefaultConsoleText));
    ConsoleTimer->setInterval(PollIntervalMs);
    connect(OpenConsole, &QPushButton::clicked, this, Slot([this] { OpenConsoleClick(); }));
    connect(CloseConsole, &QPushButton::clicked, this, Slot([this] { CloseConsoleClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonCancel, &QPushButton::clicked, this, Slot([this] { ButtonCancelClick(); }));
    connect(ConsoleText, &QPlainTextEdit::textChanged, this, Slot([this] { ConsoleTextChange(); }));
    connect(Active, &QCheckBox::toggled, this, Slot([this] { ActiveClick(); }));
    connect(ConsoleTimer, &QTimer::timeout, this, Slot([this] { OnConsoleTimer(); }));
    UI::Language::AddLanguageListener(this, [this] { FollowDefaultText(); });
    UpdateControls();
    ArrangeControls();
}

TConsoleView::~TConsoleView()
{
    ConsoleTimer->stop();
}

void TConsoleView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Runs after the base class so that it works on the text the memo holds once the state is
    // loaded.
    FollowDefaultText();
}

void TConsoleView::FollowDefaultText()
{
    // In online mode a change of the text goes to the device, so a language switch leaves the memo
    // alone then.
    if (!Active->isChecked())
        UI::Language::FollowDefaultText(*ConsoleText, QString::fromUtf8(DefaultConsoleText));
}

int TConsoleView::PieceSize() const
{
    // Characters on the chosen display: 4 lines of 20 make 80, 2 lines of 20 make 40.
    return ConsoleType->currentIndex() == 1 ? 80 : 40;
}

QString TConsoleView::ConsoleTextData() const
{
    // A line end becomes two characters and counts as two in a piece: "ab", a line end and "cd"
    // make 6 characters.
    return ConsoleText->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TConsoleView::SetActionsEnabled(bool enabled)
{
    // Only remembered here, because the state of the buttons also depends on online mode, a
    // running send and whether the console is open.
    FActionsEnabled = enabled;
    UpdateControls();
}

void TConsoleView::UpdateControls()
{
    // Online mode and a running send both lock the manual buttons, so their requests do not mix
    // with those of the timer or the send loop.
    const bool ready = FActionsEnabled && !Active->isChecked() && !FSending;
    OpenConsole->setEnabled(ready && !FConsoleOpen);
    CloseConsole->setEnabled(ready && FConsoleOpen);
    ButtonRead->setEnabled(ready);
    ButtonSend->setEnabled(ready);
    // A running send is stopped with it.
    ButtonCancel->setEnabled(ready || FSending);
}

// ---------------------------------------------------------------------------
// Device requests

int TConsoleView::ReadQueueSize(TDeviceSession& session, int port) const
{
    // An answer without the marker gives 0, which ReadPort treats as an empty queue.
    return Tunneling::ParseFirstField(session.ExchangeFramed(
        UsePC2->isChecked(), Tunneling::BuildQueueSizeQuery(port, Tunneling::ReceiveQueue), true, true, 0));
}

QByteArray TConsoleView::ReadQueue(TDeviceSession& session, int port, int count) const
{
    // The result is still hexadecimal text; ReadPort decodes it.
    return Tunneling::ParseQueueData(
        session.ExchangeFramed(UsePC2->isChecked(), Tunneling::BuildReadQueueCommand(port, count), true, true, 0));
}

void TConsoleView::WriteConsole(TDeviceSession& session, const QByteArray& hexData) const
{
    session.SendFramed(UsePC2->isChecked(), Tunneling::BuildWriteQueueCommand(Tunneling::PortCON, hexData), true);
}

void TConsoleView::OpenDeviceConsole(TDeviceSession& session)
{
    WriteConsole(session, OpenConsoleData);
    // Set only once the write has returned. If it throws, the flag and the buttons keep showing
    // the console as closed.
    FConsoleOpen = true;
    UpdateControls();
}

void TConsoleView::CloseDeviceConsole(TDeviceSession& session)
{
    WriteConsole(session, CloseConsoleData);
    // As with opening, an exception from the write leaves the flag as it was, so closing can be
    // tried again.
    FConsoleOpen = false;
    UpdateControls();
}

void TConsoleView::EnableConsoleNotifications(TDeviceSession& session) const
{
    // The CR is added here, whereas the tunnel builders put it into their requests themselves.
    session.SendFramed(UsePC2->isChecked(),
        Notifications::BuildNotificationsCommand(Notifications::SetTemporary, Notifications::ConsoleMask, 0) + '\r',
        true);
}

void TConsoleView::SendConsoleText(TDeviceSession& session, const QString& text) const
{
    // The text becomes bytes of the printer's code page and then hexadecimal digits, so the
    // announced count is in bytes. If "AB" encodes to 41 and 42, the request carries "2/4142".
    WriteConsole(
        session, Tunneling::EncodeQueueData(Protocol::Encoding::EncodeForPrinter(text, session.OutputCodePage())));
}

void TConsoleView::PollConsole(TDeviceSession& session)
{
    qint32 mask = 0;
    qint32 options = 0;
    Notifications::ParseNotifications(
        session.ExchangeFramed(UsePC2->isChecked(), Notifications::BuildPendingNotificationsQuery(), true, true, 0),
        mask, options);
    // Events are handled by rising bit number, not in the order they happened. A mask of 5 handles
    // bits 0 and 2. The cast to unsigned keeps the shift free of sign extension when the top bit
    // is set.
    for (int bit = 0; bit < Notifications::KindCount; ++bit) {
        if (!((quint32(mask) >> bit) & 1u))
            continue;
        switch (bit) {
        case Notifications::DataOnCON:
            ReadPort(session, Tunneling::PortCON);
            break;
        case Notifications::DataOnSBCR:
            ReadPort(session, Tunneling::PortSBCR);
            break;
        // Entering and leaving reported by the device lead to the same open and close requests as
        // the buttons, so FConsoleOpen follows what happens there.
        case Notifications::ConsoleEntered:
            OpenDeviceConsole(session);
            break;
        case Notifications::ConsoleLeft:
            CloseDeviceConsole(session);
            break;
        default:
            break;
        }
    }
}

void TConsoleView::ReadPort(TDeviceSession& session, int port)
{
    // The size is asked for first, because the read request must name a count; an empty queue
    // costs no second request.
    const int available = ReadQueueSize(session, port);
    if (available <= 0)
        return;
    // Works from the inside out: hexadecimal text from the queue, then bytes, then text in the
    // session's input code page.
    const QString text = Protocol::Encoding::DecodeFromPrinter(
        Tunneling::DecodeQueueData(ReadQueue(session, port, available)), session.InputCodePage());
    AppendText(ConsoleInput, text);
    // Online, the change goes to the display within this action.
    if (ConsoleEcho->isChecked())
        AppendText(ConsoleText, text);
}

// ---------------------------------------------------------------------------
// Buttons

void TConsoleView::RunAction(QWidget* control, const std::function<void(TDeviceSession&)>& action)
{
    // Becomes null if the view is destroyed while the action runs, and the guard below then leaves
    // it alone. The guard also runs when the action throws.
    const QPointer<TConsoleView> self(this);
    // The runner enables the pressed button again; the controls then follow
    // the console's state.
    const auto after = qScopeGuard([self] {
        if (self)
            self->UpdateControls();
    });
    Operations::Views::Busy::RunBusyDisabling(control, [&] { action(Device()); });
}

void TConsoleView::OpenConsoleClick()
{
    RunAction(OpenConsole, [this](TDeviceSession& session) { OpenDeviceConsole(session); });
}

void TConsoleView::CloseConsoleClick()
{
    RunAction(CloseConsole, [this](TDeviceSession& session) { CloseDeviceConsole(session); });
}

void TConsoleView::ButtonReadClick()
{
    RunAction(ButtonRead, [this](TDeviceSession& session) {
        // Polling comes first because a pending notification may open the console already. The
        // test after it then avoids a second opening.
        PollConsole(session);
        if (!FConsoleOpen)
            OpenDeviceConsole(session);
    });
}

void TConsoleView::ButtonSendClick()
{
    // Text and piece size are copied before sending, because the pauses process events and the
    // user can edit the memo or change the type meanwhile.
    const QString text = ConsoleTextData();
    const int pieceSize = PieceSize();
    // The cancel button is also enabled when nothing is being sent, so a press left over from
    // before must not stop this send.
    FSendCancelled = false;
    FSending = true;
    // With FSending set this disables the other buttons and leaves ButtonCancel usable.
    UpdateControls();
    const QPointer<TConsoleView> self(this);
    const auto after = qScopeGuard([self] {
        if (!self)
            return;
        // RunAction's own guard has run by now, while FSending was still set, so the controls need
        // this second update to become usable again.
        self->FSending = false;
        self->UpdateControls();
    });
    RunAction(ButtonSend, [&](TDeviceSession& session) {
        if (!FConsoleOpen)
            OpenDeviceConsole(session);
        // With pieces of 40, a text of 100 characters goes out as 40, 40 and 20. An empty text
        // sends no piece, though the console is still opened.
        for (qsizetype start = 0; start < text.size(); start += pieceSize) {
            SendConsoleText(session, text.mid(start, pieceSize));
            // A capture has no display to wait for, so it skips the pause and with it the check
            // for cancelling. Otherwise cancelling ends the loop, and the pieces already sent stay
            // sent.
            if (!session.Capturing() && !PauseAfterPiece())
                return;
        }
    });
}

bool TConsoleView::PauseAfterPiece()
{
    // The wait is split into steps so that a cancel is noticed after one step, not after the whole
    // pause. Ten passes of 50 ms, for instance, wait about 500 ms.
    for (int pass = 0; pass < FTimings.ConsolePausePasses; ++pass) {
        // A negative step would become a huge unsigned number, hence the lower bound of 0.
        QThread::msleep(ulong(qMax(0, FTimings.ConsolePauseStepMs)));
        // The sleep blocks the thread that handles the clicks, so without this call a press of
        // ButtonCancel would not arrive before the send ends.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (FSendCancelled)
            return false;
    }
    return true;
}

void TConsoleView::ButtonCancelClick()
{
    // Only raises a flag, which PauseAfterPiece sees after its next round of events; a request
    // already under way is not interrupted.
    FSendCancelled = true;
}

// ---------------------------------------------------------------------------
// Online mode

void TConsoleView::SetActiveQuietly(bool checked)
{
    // Changing the box emits toggled at once and so calls ActiveClick, which returns early while
    // this flag is set. The guard clears it on the way out.
    FSuspendActiveClick = true;
    const auto resume = qScopeGuard([this] { FSuspendActiveClick = false; });
    Active->setChecked(checked);
}

void TConsoleView::ConsoleTextChange()
{
    if (!Active->isChecked())
        return;
    const auto mirror = [this] {
        TDeviceSession& session = Device();
        if (!FConsoleOpen)
            OpenDeviceConsole(session);
        // The display shows the end of the text: with 40 characters to show, a text of 50 sends
        // characters 11 to 50.
        SendConsoleText(session, ConsoleTextData().right(PieceSize()));
    };
    // The echo of a poll changes the text inside the poll's own action.
    if (Operations::Views::Busy::IsRunningWithin(this))
        mirror();
    else
        Operations::Views::Busy::RunQuietly(this, mirror);
}

void TConsoleView::ActiveClick()
{
    if (FSuspendActiveClick)
        return;
    const bool connected = Session() && Session()->IsConnected();
    if (Active->isChecked()) {
        if (!connected) {
            // Without a connection the box goes back to unchecked before anything is sent or the
            // timer is started.
            SetActiveQuietly(false);
            return;
        }
        bool started = false;
        try {
            started = Operations::Views::Busy::RunBusyDisabling(Active, [this] {
                TDeviceSession& session = Device();
                EnableConsoleNotifications(session);
                OpenDeviceConsole(session);
            });
        } catch (...) {
            // Online mode ends without a message.
            started = false;
        }
        // False both when the run did not complete and when it threw, so the two cases end in the
        // same way.
        if (started) {
            ConsoleTimer->start();
        } else {
            // Unchecking quietly skips the branch below, so no close request follows a failed
            // start.
            SetActiveQuietly(false);
            ConsoleTimer->stop();
        }
    } else {
        // The timer stops before the close request, so no further poll is started by it once the
        // user has left online mode.
        ConsoleTimer->stop();
        if (connected) {
            try {
                Operations::Views::Busy::RunBusyDisabling(Active, [this] { CloseDeviceConsole(Device()); });
            } catch (...) {
                // Leaving online mode never fails.
            }
        }
    }
    UpdateControls();
}

void TConsoleView::OnConsoleTimer()
{
    // A hidden view leaves online mode at the next tick. The box is cleared quietly, so no close
    // request goes to the device.
    if (!Active->isChecked() || !isVisible()) {
        ConsoleTimer->stop();
        SetActiveQuietly(false);
        UpdateControls();
        return;
    }
    // While the link is down the timer waits for it.
    if (!Session() || !Session()->IsConnected())
        return;
    // Stopped for the length of the poll, so a slow exchange is not met by the next tick; the
    // interval starts anew afterwards.
    ConsoleTimer->stop();
    try {
        Operations::Views::Busy::RunQuietly(this, [this] { PollConsole(Device()); });
    } catch (...) {
        // The timer is already stopped here, so a failed poll ends online mode without a message
        // and without another try.
        SetActiveQuietly(false);
        UpdateControls();
        return;
    }
    // The box is looked at again because online mode may have ended during the poll.
    if (Active->isChecked())
        ConsoleTimer->start();
}

void TConsoleView::ArrangeControls()
{
    // The buttons come first: the lower controls are placed upwards from ButtonSend, and
    // ConsoleInput takes the height left in between.
    LayOutButtons({ ButtonCancel, ButtonSend, ButtonRead });
    const int fullWidth = qMax(0, width() - 2 * Margin);
    // The right column starts one margin past the half. With a full width of 400 it is 200 less
    // one margin wide and ends at the right margin.
    const int half = fullWidth / 2;
    ConsoleTypeLabel->setGeometry(Margin, 24, half, ConsoleTypeLabel->height());
    ConsoleType->setGeometry(Margin, 41, half, ConsoleType->height());
    UsePC2->setGeometry(Margin + half + Margin, 30, qMax(0, fullWidth - half - Margin), 17);
    Active->setGeometry(Margin + half + Margin, 49, qMax(0, fullWidth - half - Margin), 17);
    // The captions are longer in some languages than the designed width.
    for (QPushButton* button : { OpenConsole, CloseConsole })
        button->resize(std::max(ConsoleButtonWidth, UI::CaptionButton::RoomyWidth(*button)), button->height());
    OpenConsole->move(Margin, 70);
    // Depends on the width just given to OpenConsole, so the resizing above has to come before it.
    CloseConsole->move(OpenConsole->x() + OpenConsole->width() + Margin, OpenConsole->y());
    ConsoleText->setGeometry(Margin, ButtonSend->y() - 8 - ConsoleTextHeight, fullWidth, ConsoleTextHeight);
    ConsoleTextLabel->setGeometry(
        Margin, ConsoleText->y() - 3 - ConsoleTextLabel->height(), fullWidth, ConsoleTextLabel->height());
    ConsoleEcho->setGeometry(Margin, ConsoleTextLabel->y() - 8 - 17, fullWidth, 17);
    ConsoleInputLabel->setGeometry(Margin, 100, fullWidth, ConsoleInputLabel->height());
    // Starts at 117 and stops 8 above the echo box: with that box at 300 the height is 175. In a
    // view too low for it the height is 0, not negative.
    ConsoleInput->setGeometry(Margin, 117, fullWidth, qMax(0, ConsoleEcho->y() - 8 - 117));
}
