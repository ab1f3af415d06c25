/*
 * Turns the form's inputs into one tunnel request and passes it to the device session, either as a
 * plain send or as an exchange whose answer is written back into the form. UpdateButtons derives
 * what can be clicked or edited from the chosen function, the port and FActionsEnabled, so it has
 * to run after a change to one of these. Both click handlers call BuildCommand inside a busy run
 * and UpdateButtons after it. Text in the memo flows through DataChange into the byte count, which
 * BuildCommand reads from its field and not from the memo.
 */
#include "Operations.Views.TransmissionTunneling.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Tunneling.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Tunneling = Protocol::Commands::Tunneling;
using App::ExceptionGuard::Slot;

namespace {

// Item indexes of the function list.
constexpr int WriteQueueFunction = 3;
// Compared with the combo's current index, which equals the number at the start of the item's
// text; inserting or reordering items would break that match.
constexpr int ConnectFunction = 6;
// Port items of the two network ports ("5 - PP4n", "6 - PP5n").
constexpr int FirstNetworkPortItem = 3;
constexpr int LastNetworkPortItem = 4;

// Functions 1, 2 and 8 bring an answer to show, so they belong to ButtonRead; the other functions
// go out through ButtonSend.
bool FunctionReads(int function)
{
    return function == 1 || function == 2 || function == 8;
}

} // namespace

TTransmissionTunnelingView::TTransmissionTunnelingView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Tunelowanie transmisji")))
    , FunctionTypeLabel(AddLabel(QStringLiteral("FunctionTypeLabel"), QStringLiteral(TRANSLATABLE("Funkcja"))))
    , FunctionType(AddCombo(QStringLiteral("FunctionType"),
          { QStringLiteral(TRANSLATABLE("0 - Zerowanie kolejek")),
              QStringLiteral(TRANSLATABLE("1 - Zapytanie o rozmiar kolejki")),
              QStringLiteral(TRANSLATABLE("2 - Odczyt kolejki odbiorczej")),
              QStringLiteral(TRANSLATABLE("3 - Zapis kolejki nadawczej")),
              QStringLiteral(TRANSLATABLE("4 - Zajęcie portu na okres 60s")),
              QStringLiteral(TRANSLATABLE("5 - Zwolnienie zajęcia portu")),
              QStringLiteral(TRANSLATABLE("6 - Nawiązanie połączenia sieciowego")),
              QStringLiteral(TRANSLATABLE("7 - Rozłączenie / Anulowanie połączenia sieciowego")),
              QStringLiteral(TRANSLATABLE("8 - Odczyt stanu połączenia sieciowego")) },
          0))
    , PortLabel(AddLabel(QStringLiteral("PortLabel"), QStringLiteral("Port")))
    , Port(AddCombo(QStringLiteral("Port"),
          { QStringLiteral("2 - PP1"), QStringLiteral("3 - PP2"), QStringLiteral("4 - PP3m"),
              QStringLiteral("5 - PP4n"), QStringLiteral("6 - PP5n"), QStringLiteral("98 - SBCR"),
              QStringLiteral("99 - CON") },
          0))
    , QueueLabel(AddLabel(QStringLiteral("QueueLabel"), QStringLiteral(TRANSLATABLE("Kolejka"))))
    , Queue(AddCombo(QStringLiteral("Queue"),
          { QStringLiteral(TRANSLATABLE("1 - Odbiorcza")), QStringLiteral(TRANSLATABLE("2 - Nadawcza")),
              QStringLiteral(TRANSLATABLE("3 - Obie odbiorcze")) },
          0))
    , ConnectionTypeLabel(
          AddLabel(QStringLiteral("ConnectionTypeLabel"), QStringLiteral(TRANSLATABLE("Typ połączenia"))))
    , ConnectionType(AddCombo(QStringLiteral("ConnectionType"), { QStringLiteral("NET="), QStringLiteral("PPP=") }, 0))
    , ConnectionStringLabel(
          AddLabel(QStringLiteral("ConnectionStringLabel"), QStringLiteral(TRANSLATABLE("Adres IP i port"))))
    , ConnectionString(AddEdit(QStringLiteral("ConnectionString"), QString::fromLatin1(DefaultConnectionString)))
    , BytesCountLabel(AddLabel(QStringLiteral("BytesCountLabel"), QStringLiteral(TRANSLATABLE("Ilość bajtów"))))
    , BytesCount(AddEdit(QStringLiteral("BytesCount"), QString()))
    , UsePC2(AddCheck(QStringLiteral("UsePC2"), QStringLiteral(TRANSLATABLE("Komunikacja za pomocą PC2"))))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Dane"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    UsePC2->setChecked(true);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QComboBox emits activated only for a choice made by the user, so code that changes a
    // selection must call UpdateButtons itself.
    connect(FunctionType, &QComboBox::activated, this, Slot([this] { UpdateButtons(); }));
    connect(Port, &QComboBox::activated, this, Slot([this] { UpdateButtons(); }));
    // Unlike activated, textChanged also fires when code sets the text, so a queue read into the
    // memo passes through DataChange as well.
    connect(Data, &QPlainTextEdit::textChanged, this, Slot([this] { DataChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // Brings the controls in line with the initial items: function 0 does not read and does not
    // connect, so ButtonRead and the two connection inputs start disabled.
    UpdateButtons();
    ArrangeControls();
}

void TTransmissionTunnelingView::SetActionsEnabled(bool enabled)
{
    // The flag is kept because a later change of function recomputes the buttons and must not
    // enable one while actions are disabled.
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TTransmissionTunnelingView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Restored selections need not have emitted activated, so the enabled states are derived again
    // once the base class has finished.
    UpdateButtons();
}

bool TTransmissionTunnelingView::ConnectsNetwork() const
{
    const int port = Port->currentIndex();
    return FunctionType->currentIndex() == ConnectFunction && port >= FirstNetworkPortItem
        && port <= LastNetworkPortItem;
}

// With actions enabled exactly one of the two buttons is usable, and with actions disabled neither
// is. The connection inputs depend only on function and port, not on FActionsEnabled.
void TTransmissionTunnelingView::UpdateButtons()
{
    const bool reads = FunctionReads(FunctionType->currentIndex());
    ButtonRead->setEnabled(FActionsEnabled && reads);
    ButtonSend->setEnabled(FActionsEnabled && !reads);
    const bool connects = ConnectsNetwork();
    ConnectionType->setEnabled(connects);
    ConnectionString->setEnabled(connects);
}

QString TTransmissionTunnelingView::DataText() const
{
    return Data->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TTransmissionTunnelingView::DataChange()
{
    const QString text = DataText();
    if (text == FCountedData)
        return;
    FCountedData = text;
    // Two hexadecimal digits make one byte, so "0A1B" gives 2; the division drops an odd last
    // digit, so "0A1" gives 1.
    BytesCount->setText(QString::number(text.size() / 2));
}

QByteArray TTransmissionTunnelingView::BuildCommand(int codePage) const
{
    const QString function = FunctionType->currentText().left(1);
    // Port numbers may have two digits, so the text up to the first space is taken: "98 - SBCR"
    // gives "98". Function and queue numbers have one digit, and their first character is enough.
    const QString port = Port->currentText().section(QLatin1Char(' '), 0, 0);
    const QString queue = Queue->currentText().left(1);
    // The count is sent as it stands in the field, which the user may have edited after DataChange
    // filled it; 0 is the fallback for text that is not a number.
    const QString count = QString::number(Protocol::Commands::Fields::IntOr(BytesCount->text(), 0));
    // Stays empty for functions other than connecting and writing a queue, even if the memo or the
    // connection inputs hold text.
    QString data;
    if (ConnectsNetwork())
        data = ConnectionType->currentText() + ConnectionString->text();
    else if (FunctionType->currentIndex() == WriteQueueFunction)
        data = DataText().toUpper();
    return Tunneling::BuildTunnelCommand(function, port, queue, count, data, codePage);
}

void TTransmissionTunnelingView::ButtonSendClick()
{
    // Read before the run starts, so the link is fixed at the click; the rest of the request is
    // read from the controls inside the run.
    const bool usePC2 = UsePC2->isChecked();
    try {
        Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
            TDeviceSession& session = Device();
            session.SendFramed(usePC2, BuildCommand(session.OutputCodePage()), true);
        });
    } catch (...) {
        // The button states are derived again on the failure path too, before the exception goes
        // on to the caller.
        UpdateButtons();
        throw;
    }
    UpdateButtons();
}

void TTransmissionTunnelingView::ButtonReadClick()
{
    const bool usePC2 = UsePC2->isChecked();
    // Remembered before the run, so the answer is interpreted by the function chosen at the click
    // even if the selection differs afterwards.
    const bool readsQueue = FunctionType->currentIndex() == 2;
    QByteArray answer;
    bool read = false;
    try {
        read = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            answer = session.ExchangeFramed(usePC2, BuildCommand(session.OutputCodePage()), true, true, 0);
        });
    } catch (...) {
        UpdateButtons();
        throw;
    }
    UpdateButtons();
    // When the run reports false there is no answer to show, and the fields keep their contents.
    if (!read)
        return;
    BytesCount->setText(QString::number(Tunneling::ParseFirstField(answer)));
    // Must follow the count above: setting a new text triggers DataChange, which replaces the
    // count with half the text's length. If the memo already held the same text, the count from
    // the answer stays.
    if (readsQueue)
        Data->setPlainText(QString::fromLatin1(Tunneling::ParseQueueData(answer)).toUpper());
}

void TTransmissionTunnelingView::ArrangeControls()
{
    // The buttons are placed first because the memo is stretched down to the y position of
    // ButtonSend.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { FunctionType, Port, Queue }, { FunctionTypeLabel, PortLabel, QueueLabel });
    LayOutRow(68, { ConnectionType, ConnectionString, BytesCount },
        { ConnectionTypeLabel, ConnectionStringLabel, BytesCountLabel });
    UsePC2->setGeometry(Margin, 112, qMax(0, width() - 2 * Margin), 17);
    DataLabel->setGeometry(Margin, 133, qMax(0, width() - 2 * Margin), DataLabel->height());
    StretchDownTo(Data, 150, ButtonSend->y());
}
