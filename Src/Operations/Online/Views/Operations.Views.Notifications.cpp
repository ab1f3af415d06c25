/*
 * Programs which events the printer reports and shows the pending ones, on a click or regularly by
 * a timer. For a send, the check boxes and the command list are gathered into numbers; a read goes
 * the other way and writes the answer's masks into the same check boxes, so a later send starts
 * from what was last read. Button and timer share ReadNotifications and differ in the runner they
 * hand in and in whether the printer is polled first. Row n of the flags list stands for bit n of
 * the mask throughout.
 */
#include "Operations.Views.Notifications.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Notifications.h"
#include "Protocol.Commands.Tunneling.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace Notifications = Protocol::Commands::Notifications;
namespace Tunneling = Protocol::Commands::Tunneling;
using App::ExceptionGuard::Slot;

namespace Operations::Views::Notifications {

// The printer's own texts, misspellings included.
const char* const KindTexts[32] = {
    TRANSLATABLE("Włączenie"),
    TRANSLATABLE("Rozpoczęcie paragonu"),
    TRANSLATABLE("Pozycja paragonu (także opakowania i storna)"),
    TRANSLATABLE("Forma płatności"),
    TRANSLATABLE("Zakończenie paragonu"),
    TRANSLATABLE("Pojawienie sie danych na porcie PP1"),
    TRANSLATABLE("Wysłanie wszystkich danych przez port PP1 (pusta kolejka nadawcza)"),
    TRANSLATABLE("Zmiana sygnałów modemowych wejściowych portu PP1"),
    TRANSLATABLE("Pojawienie się danych na porcie PP2"),
    TRANSLATABLE("Wysłanie wszystkich danych przez port PP2"),
    TRANSLATABLE("Zmiana sygnałów modemowych wejściowych portu PP2"),
    TRANSLATABLE("Rozpoczęcie wydruku (nie paragonu)"),
    TRANSLATABLE("Zakończnie wydruku (nie paragonu)"),
    TRANSLATABLE("Wyłączenie (CAN)"),
    TRANSLATABLE("Pojawienie się danych na porcie PP3m (ENQ)"),
    TRANSLATABLE("Wysłanie wszystkich danych przez port PP3m (pusta kolejka nadawcza) (ENQ)"),
    TRANSLATABLE("Zmiana sygnałów modemowych wejściowych portu PP3m (ENQ)"),
    TRANSLATABLE("Pojawienie się danych na porcie CON (znaki z klawiatury) (ENQ)"),
    TRANSLATABLE("Pojawienie się danych na porcie SBCR (znaki ze skanera kodów kreskowych w trybie konsoli) (ENQ)"),
    TRANSLATABLE("Wejście w tryb konsoli CON samodzielnie przez użytkownika (ENQ)"),
    TRANSLATABLE("Wyjście z trybu konsoli CON samodzielnie przez użytkownika (ENQ)"),
    TRANSLATABLE("Transakcja sprzedaży"),
    TRANSLATABLE("Transakcja lojalnościowa"),
    TRANSLATABLE("Anulowanie transakcji"),
    TRANSLATABLE("Pojawienie się danych na porcie PP4n (ENQ)"),
    TRANSLATABLE("Wysłanie wszystkich danych przez port PP4n (pusta kolejka nadawcza)"),
    TRANSLATABLE("Pojawienie się danych na porcie PP5n (ENQ)"),
    TRANSLATABLE("Wysłanie wszystkich danych przez port PP5n (pusta kolejka nadawcza)"),
    TRANSLATABLE("Nawiązanie połączenia sieciowego na porcie PP4n (ENQ)"),
    TRANSLATABLE("Rozłączenie połączenia sieciowego na porcie PP4n (ENQ)"),
    TRANSLATABLE("Nawiązanie połączenia sieciowego na porcie PP5n (ENQ)"),
    TRANSLATABLE("Rozłączenie połączenia sieciowego na porcie PP5n (ENQ)"),
};

// Copies the format character by character and drops each "t" outside quotes: "HH:mm:ss t" becomes
// "HH:mm:ss " and, trimmed, "HH:mm:ss".
QString WithoutTimeZone(const QString& timeFormat)
{
    // "t" (and its longer forms) is the time zone; quoted text stays.
    QString format;
    bool quoted = false;
    for (const QChar c : timeFormat) {
        // The quotes are copied too, since the result is used as a format again. A doubled quote
        // toggles twice and leaves the state as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    return format.trimmed();
}

// A QTime has no time zone, while the long format of a locale may ask for one.
QString LongTime(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace Operations::Views::Notifications

namespace {

constexpr int FlagsTop = 41;
constexpr int ReceivedHeight = 65;
constexpr int CheckHeight = 17;

// The cast makes the shift fill with zeros for a negative mask as well: bit 31 of -1 is 1. The
// position n must lie between 0 and 31.
bool Bit(qint32 mask, int n)
{
    return (quint32(mask) >> n) & 1u;
}

} // namespace

TNotificationsView::TNotificationsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Powiadomienia")))
    , FlagsLabel(AddLabel(QStringLiteral("FlagsLabel"), QStringLiteral(TRANSLATABLE("Flagi powiadomień"))))
    , Flags(new QListWidget(this))
    , SpecialFlag0(AddCheck(QStringLiteral("SpecialFlag0"),
          QStringLiteral(TRANSLATABLE("Blokuj port PC na 5 sekund po zakończeniu paragonu"))))
    , SpecialFlag1(AddCheck(QStringLiteral("SpecialFlag1"),
          QStringLiteral(TRANSLATABLE("Blokuj port PC na 5 sekund po zakończeniu wydruku (innego niż paragon)"))))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Polecenie"))))
    , Action(AddCombo(QStringLiteral("Action"),
          { QStringLiteral(TRANSLATABLE("0 - zeruj powiadomienia i opcje trwale do powiadomień domyślnych")),
              QStringLiteral(TRANSLATABLE("1 - ustaw powiadomienia i opcje tymczasowe (do wyłączenia)")),
              QStringLiteral(TRANSLATABLE("2 - ustaw powiadomienia i opcje trwale")),
              QStringLiteral(TRANSLATABLE("90 - anuluj blokadę funkcji PC")),
              QStringLiteral(TRANSLATABLE("99 - blokuj funkcje portu PC na 5s od czasu wysłania tego rozkazu")) },
          1))
    , AutoReceive(
          AddCheck(QStringLiteral("AutoReceive"), QStringLiteral(TRANSLATABLE("Odbieraj informacje automatycznie"))))
    , ClearQueues(AddCheck(QStringLiteral("ClearQueues"), QStringLiteral(TRANSLATABLE("Czyść"))))
    , Received(AddMemo(QStringLiteral("Received")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , AutoReadTimer(new QTimer(this))
{
    Flags->setObjectName(QStringLiteral("Flags"));
    // The rows follow the array, and the row is the bit number in FlagsMask, SetFlagsMask and
    // ShowNotifications; moving a text would change the meaning of its bit.
    for (const char* text : Operations::Views::Notifications::KindTexts) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), Flags);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    SpecialFlag0->setChecked(true);
    SpecialFlag1->setChecked(true);
    // ArrangeControls only moves this box, so it gets its size here.
    ClearQueues->adjustSize();
    Received->setReadOnly(true);
    Received->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AutoReadTimer->setInterval(AutoReadIntervalMs);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The toggled signal also reports changes made by code, so the timer follows the box however
    // its state is set.
    connect(AutoReceive, &QCheckBox::toggled, this, Slot([this] { AutoReceiveClick(); }));
    connect(AutoReadTimer, &QTimer::timeout, this, Slot([this] { AutoReadTimerTimer(); }));
    ArrangeControls();
}

TNotificationsView::~TNotificationsView()
{
    AutoReadTimer->stop();
}

void TNotificationsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TNotificationsView::SaveState()
{
    TDedicatedViewBase::SaveState();
    StateStore().WriteInteger(StateSection(), QStringLiteral("Flags"), FlagsMask());
}

void TNotificationsView::LoadState()
{
    TDedicatedViewBase::LoadState();
    // The default of -1 has all bits set and ticks every flag, as the constructor does.
    SetFlagsMask(StateStore().ReadInteger(StateSection(), QStringLiteral("Flags"), -1));
}

// Ticks in rows 0 and 2 give 1 + 4 = 5. The mask is built unsigned so that row 31 can use the top
// bit; the signed result is then negative, and -1 when all 32 rows are ticked.
qint32 TNotificationsView::FlagsMask() const
{
    quint32 mask = 0;
    for (int n = 0; n < Flags->count() && n < Notifications::KindCount; ++n)
        if (Flags->item(n)->checkState() == Qt::Checked)
            mask |= 1u << n;
    return qint32(mask);
}

// Sets and removes ticks: a mask of 5 leaves rows 0 and 2 ticked and the others empty.
void TNotificationsView::SetFlagsMask(qint32 mask)
{
    for (int n = 0; n < Flags->count() && n < Notifications::KindCount; ++n)
        Flags->item(n)->setCheckState(Bit(mask, n) ? Qt::Checked : Qt::Unchecked);
}

// The numbers have gaps, so the position in the list cannot serve. The first two characters are
// taken: "90 - ..." gives "90", and "0 - ..." gives "0 ", trimmed to "0". Item texts must
// therefore keep their number in front, in a translation too; a text without one counts as 0, the
// reset to the defaults.
int TNotificationsView::ActionFunction() const
{
    return Protocol::Commands::Fields::IntOr(Action->currentText().left(2).trimmed(), 0);
}

qint32 TNotificationsView::OptionBits() const
{
    return (SpecialFlag0->isChecked() ? Notifications::LockAfterReceipt : 0)
        | (SpecialFlag1->isChecked() ? Notifications::LockAfterPrintout : 0);
}

void TNotificationsView::ButtonSendClick()
{
    // Built before the run, so the command holds the settings as they were at the click.
    const QByteArray command = Notifications::BuildNotificationsCommand(ActionFunction(), FlagsMask(), OptionBits());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().SendFramed(false, command, true); });
}

void TNotificationsView::ButtonReadClick()
{
    // A click sends the query without polling first, and the read button is disabled for the
    // duration.
    ReadNotifications(
        [this](const Operations::Views::Busy::TAction& action) {
            return Operations::Views::Busy::RunBusyDisabling(ButtonRead, action);
        },
        false);
}

// Uses the runner once for the query and a second time only if queues have to be cleared. The
// widgets are updated between the two, outside the device work.
void TNotificationsView::ReadNotifications(const TRunner& run, bool poll)
{
    qint32 mask = 0;
    qint32 options = 0;
    bool answered = false;
    run([&] {
        TDeviceSession& session = Device();
        // A poll that finds nothing ends the action early; answered stays false and the view does
        // not change.
        if (poll && !session.PollNotification(false))
            return;
        Notifications::ParseNotifications(
            session.ExchangeFramed(false, Notifications::BuildPendingNotificationsQuery(), true, true, 0), mask,
            options);
        // Set last, after the parsing. After a skipped or failed query the zero masks are thus not
        // shown as an answer, which would remove all ticks.
        answered = true;
    });
    if (!answered)
        return;
    // Which ports to clear is known only once the answer has been evaluated, hence the separate
    // run below.
    QList<int> portsToClear;
    ShowNotifications(mask, options, portsToClear);
    if (portsToClear.isEmpty())
        return;
    // The data is the partner's on the second link.
    run([&] {
        TDeviceSession& session = Device();
        for (const int port : portsToClear)
            session.SendFramed(true, Tunneling::BuildResetQueuesCommand(port, Tunneling::ReceiveQueue), true);
    });
}

// Adds a time line to the memo and below it the text of each reported event. A mask of 33 (32 + 1)
// has bits 0 and 5 set and adds the texts of rows 0 and 5. The ports whose receive queue is to be
// cleared are only collected here; the caller sends the commands.
void TNotificationsView::ShowNotifications(qint32 mask, qint32 options, QList<int>& portsToClear)
{
    const QString rule = QStringLiteral(" ------------------------ ");
    Received->appendPlainText(
        rule + Operations::Views::Notifications::LongTime(QLocale::system(), QTime::currentTime()) + rule);
    for (int n = 0; n < Flags->count() && n < Notifications::KindCount; ++n) {
        const bool reported = Bit(mask, n);
        QListWidgetItem* item = Flags->item(n);
        // Events not reported lose their tick, including those the user had ticked for the next
        // send.
        item->setCheckState(reported ? Qt::Checked : Qt::Unchecked);
        if (!reported)
            continue;
        Received->appendPlainText(item->text());
        // Only data on PP1 or PP2 leads to a clearing, and only with the box ticked; other events
        // are just shown.
        if (ClearQueues->isChecked() && n == Notifications::DataOnPP1)
            portsToClear << Tunneling::PortPP1;
        if (ClearQueues->isChecked() && n == Notifications::DataOnPP2)
            portsToClear << Tunneling::PortPP2;
    }
    SpecialFlag0->setChecked((options & Notifications::LockAfterReceipt) != 0);
    SpecialFlag1->setChecked((options & Notifications::LockAfterPrintout) != 0);
}

void TNotificationsView::AutoReceiveClick()
{
    // The first read comes after a full interval, not at the tick itself.
    if (AutoReceive->isChecked())
        AutoReadTimer->start();
    else
        AutoReadTimer->stop();
}

void TNotificationsView::AutoReadTimerTimer()
{
    // Stopped for the length of the read, so that no further timeout arrives while one is still
    // being handled.
    AutoReadTimer->stop();
    const QPointer<TNotificationsView> self(this);
    // Starts the timer again on each way out, the early return and an exception included. The view
    // may be gone by then, and a box unticked during the read must keep the timer stopped.
    const auto restart = qScopeGuard([self] {
        if (self && self->AutoReceive->isChecked())
            self->AutoReadTimer->start();
    });
    // A disabled read button means that actions are blocked at present; this turn is skipped and
    // the next timeout tries again. The session is tested for null before its connection is asked
    // for.
    if (!ButtonRead->isEnabled() || !Session() || !Session()->IsConnected())
        return;
    ReadNotifications(
        [this](const Operations::Views::Busy::TAction& action) {
            return Operations::Views::Busy::RunQuietly(this, action);
        },
        true);
}

// Lays the controls out from the bottom up, each one placed from the position of the one below, so
// the order of the calls matters. With the buttons at 400 the memo starts at 400 - 8 - 65 = 327
// and the check boxes above it at 327 - 8 - 17 = 302.
void TNotificationsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    const int fullWidth = qMax(0, width() - 2 * Margin);
    Received->setGeometry(Margin, ButtonSend->y() - 8 - ReceivedHeight, fullWidth, ReceivedHeight);
    const int autoTop = Received->y() - 8 - CheckHeight;
    AutoReceive->setGeometry(Margin, autoTop, AutoReceive->sizeHint().width(), CheckHeight);
    ClearQueues->move(AutoReceive->x() + AutoReceive->width() + 16, autoTop);
    Action->setGeometry(Margin, autoTop - 8 - Action->height(), fullWidth, Action->height());
    ActionLabel->setGeometry(Margin, Action->y() - 3 - ActionLabel->height(), fullWidth, ActionLabel->height());
    SpecialFlag1->setGeometry(Margin, ActionLabel->y() - 8 - CheckHeight, fullWidth, CheckHeight);
    SpecialFlag0->setGeometry(Margin, SpecialFlag1->y() - 3 - CheckHeight, fullWidth, CheckHeight);
    FlagsLabel->setGeometry(Margin, 24, fullWidth, FlagsLabel->height());
    // The list takes what is left between its fixed top and the first special flag; in a view too
    // low for that its height is 0 rather than negative.
    Flags->setGeometry(Margin, FlagsTop, fullWidth, qMax(0, SpecialFlag0->y() - 8 - FlagsTop));
}
