/*
 * Edits the settings by which the printer sends data packets to a monitor: mode, confirmations,
 * timings and the kinds of document. Sending gathers the controls into one settings structure and
 * builds a command from it; reading requests the same structure from the device and fills the
 * controls. FDocumentsChecked holds the last accepted ticks, so that a change in the list can be
 * traced to the item just ticked. Code that sets the ticks goes through SetDocumentStates, which
 * keeps that copy in step.
 */
#include "Operations.Views.ESCPOSPrinterSettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.ESCPOSMonitor.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace Monitor = Protocol::Commands::ESCPOSMonitor;
using App::ExceptionGuard::Slot;

namespace {

// The number is the row in the list, giving keys from Dokument0 to Dokument4. Reordering the rows
// would attach saved ticks to other documents.
const QString DocumentKey = QStringLiteral("Dokument%1");

// The list owns its items, and the parent owns the list. The flags leave out selection, so a row
// can be ticked but not highlighted. Setting a check state is needed even for unticked rows, since
// an item without one shows no box.
QListWidget* AddDocumentList(QWidget* parent, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("Documents"));
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

} // namespace

TESCPOSPrinterSettingsView::TESCPOSPrinterSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia monitora aktywności")))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"), QStringLiteral(TRANSLATABLE("Tryb"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Drukarka nie wysyła pakietów z danymi")),
              QStringLiteral(TRANSLATABLE("Drukarka wysyła pakiety z danymi")) },
          0))
    , ConfirmationsLabel(AddLabel(QStringLiteral("ConfirmationsLabel"), QStringLiteral(TRANSLATABLE("Potwierdzenia"))))
    , Confirmations(AddCombo(QStringLiteral("Confirmations"),
          { QStringLiteral(TRANSLATABLE("Drukarka nie oczekuje na potwierdzenie odbioru pakietu znakiem ACK")),
              QStringLiteral(TRANSLATABLE("Drukarka oczekuje na potwierdzenie odbioru pakietu znakiem ACK")) },
          0))
    , ConfirmationTimeoutLabel(AddLabel(QStringLiteral("ConfirmationTimeoutLabel"),
          QStringLiteral(TRANSLATABLE("Czas [ms] oczekiwania na potwierdzenie odebrania pakietu znakiem ACK"))))
    , ConfirmationTimeout(AddEdit(QStringLiteral("ConfirmationTimeout"), QString()))
    , RetransmissionCountLabel(AddLabel(QStringLiteral("RetransmissionCountLabel"),
          QStringLiteral(TRANSLATABLE("Ilość retransmisji po braku potwierdzenia odebrania pakietu znakiem ACK"))))
    , RetransmissionCount(AddEdit(QStringLiteral("RetransmissionCount"), QString()))
    , DelayAfterConfirmationTimeoutLabel(AddLabel(QStringLiteral("DelayAfterConfirmationTimeoutLabel"),
          QStringLiteral(TRANSLATABLE("Przerwa [ms] po upłynięciu czasu oczekiwania na potwierdzenie ACK"))))
    , DelayAfterConfirmationTimeout(AddEdit(QStringLiteral("DelayAfterConfirmationTimeout"), QString()))
    , DelayBetweenPacketsLabel(AddLabel(QStringLiteral("DelayBetweenPacketsLabel"),
          QStringLiteral(TRANSLATABLE("Przerwa [µs] pomiędzy wysyłaniem kolejnych pakietów z danymi"))))
    , DelayBetweenPackets(AddEdit(QStringLiteral("DelayBetweenPackets"), QString()))
    , DocumentsLabel(AddLabel(QStringLiteral("DocumentsLabel"), QStringLiteral(TRANSLATABLE("Dokumenty"))))
    , Documents(AddDocumentList(this,
          { QStringLiteral(TRANSLATABLE("Paragony")), QStringLiteral(TRANSLATABLE("Faktury")),
              QStringLiteral(TRANSLATABLE("Wydruki niefiskalne")), QStringLiteral(TRANSLATABLE("Raporty")),
              QStringLiteral(TRANSLATABLE("Wszystko")) }))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 420);
    // Taken before the signal is connected, so the first click already has a state to be compared
    // with.
    FDocumentsChecked = DocumentStates();
    connect(Documents, &QListWidget::itemChanged, this, Slot([this] { DocumentsClickCheck(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

// Needs the list to have all five rows, because item() returns null for a missing row and the
// result is used unchecked.
std::array<bool, 5> TESCPOSPrinterSettingsView::DocumentStates() const
{
    std::array<bool, 5> states {};
    for (int i = 0; i < int(states.size()); ++i)
        states[size_t(i)] = Documents->item(i)->checkState() == Qt::Checked;
    return states;
}

void TESCPOSPrinterSettingsView::SetDocumentStates(const std::array<bool, 5>& states)
{
    {
        // Each changed tick would otherwise fire itemChanged and run DocumentsClickCheck on a
        // half-written list. The list's model is a separate object and is not blocked, so the rows
        // are still repainted.
        const QSignalBlocker quiet(Documents);
        for (int i = 0; i < int(states.size()); ++i)
            Documents->item(i)->setCheckState(states[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    // With the signals blocked no handler records the new ticks, so they are stored here as the
    // base for the next comparison.
    FDocumentsChecked = states;
}

// Keeps the "everything" item and the single kinds from being ticked together; the newest tick
// wins. With Paragony and Faktury ticked, ticking Wszystko clears both, and ticking Raporty after
// that clears Wszystko. Unticking clears nothing else, so the list may end up with no tick at all.
void TESCPOSPrinterSettingsView::DocumentsClickCheck()
{
    std::array<bool, 5> states = DocumentStates();
    for (int i = 0; i < int(states.size()); ++i) {
        // Skips rows that did not change and rows just unticked, so what follows handles a newly
        // ticked row.
        if (states[size_t(i)] == FDocumentsChecked[size_t(i)] || !states[size_t(i)])
            continue;
        if (i == Monitor::EverythingItem) {
            for (int kind = 0; kind < Monitor::EverythingItem; ++kind)
                states[size_t(kind)] = false;
        } else {
            states[Monitor::EverythingItem] = false;
        }
    }
    // Needed even when no tick was corrected, because it also renews the state the next click is
    // compared with.
    SetDocumentStates(states);
}

// The four numbers are passed on as typed text and are not parsed here.
void TESCPOSPrinterSettingsView::ButtonSendClick()
{
    TESCPOSSettings settings;
    settings.ModeIdx = Mode->currentIndex();
    settings.ConfirmationsIdx = Confirmations->currentIndex();
    settings.ConfirmationTimeout = ConfirmationTimeout->text();
    settings.RetransmissionCount = RetransmissionCount->text();
    settings.DelayAfterConfirmationTimeout = DelayAfterConfirmationTimeout->text();
    settings.DelayBetweenPackets = DelayBetweenPackets->text();
    settings.Documents = DocumentStates();
    const QByteArray command = Monitor::BuildSettingsCommand(settings);
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TESCPOSPrinterSettingsView::ButtonReadClick()
{
    // Declared outside the lambda, which fills it by reference, so that the answer is still there
    // for parsing after the busy run has ended.
    QByteArray answer;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(
        ButtonRead, [&] { answer = Device().SendAndReceive(Monitor::BuildReadSettingsRequest(), true, true); });
    TESCPOSSettings settings;
    // An answer without the marker changes nothing, without a word.
    if (!ran || !Monitor::ParseSettingsAnswer(answer, settings))
        return;
    // An index the combo does not have is shown as no choice. Mode has two entries, so 0 and 1 are
    // taken over and 2 becomes -1.
    Mode->setCurrentIndex(settings.ModeIdx >= 0 && settings.ModeIdx < Mode->count() ? settings.ModeIdx : -1);
    Confirmations->setCurrentIndex(settings.ConfirmationsIdx >= 0 && settings.ConfirmationsIdx < Confirmations->count()
            ? settings.ConfirmationsIdx
            : -1);
    ConfirmationTimeout->setText(settings.ConfirmationTimeout);
    RetransmissionCount->setText(settings.RetransmissionCount);
    DelayAfterConfirmationTimeout->setText(settings.DelayAfterConfirmationTimeout);
    DelayBetweenPackets->setText(settings.DelayBetweenPackets);
    // Shows the ticks as the device reported them; the rule in DocumentsClickCheck is not applied,
    // since no signal is fired.
    SetDocumentStates(settings.Documents);
}

void TESCPOSPrinterSettingsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

// The ticks are written in addition to what the base class saves, one value for each row.
void TESCPOSPrinterSettingsView::SaveState()
{
    TDedicatedViewBase::SaveState();
    const std::array<bool, 5> states = DocumentStates();
    for (int i = 0; i < int(states.size()); ++i)
        StateStore().WriteBool(StateSection(), DocumentKey.arg(i), states[size_t(i)]);
}

void TESCPOSPrinterSettingsView::LoadState()
{
    TDedicatedViewBase::LoadState();
    std::array<bool, 5> states = DocumentStates();
    // The current tick is the fallback, so a row with no saved value keeps the state it has.
    for (int i = 0; i < int(states.size()); ++i)
        states[size_t(i)] = StateStore().ReadBool(StateSection(), DocumentKey.arg(i), states[size_t(i)]);
    SetDocumentStates(states);
}

void TESCPOSPrinterSettingsView::ArrangeControls()
{
    // The buttons come first, because the list at the end is stretched down to the position of
    // ButtonSend.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(22, { Mode }, { ModeLabel });
    LayOutRow(66, { Confirmations }, { ConfirmationsLabel });
    // The four edits take rows at 110, 154, 198 and 242. That leaves top at 286 for the label of
    // the list, and the list itself starts at 303.
    int top = 110;
    for (const auto& [label, edit] : { std::pair<QLabel*, QLineEdit*> { ConfirmationTimeoutLabel, ConfirmationTimeout },
             { RetransmissionCountLabel, RetransmissionCount },
             { DelayAfterConfirmationTimeoutLabel, DelayAfterConfirmationTimeout },
             { DelayBetweenPacketsLabel, DelayBetweenPackets } }) {
        LayOutRow(top, { edit }, { label });
        top += 44;
    }
    DocumentsLabel->move(Margin, top);
    StretchDownTo(Documents, top + 17, ButtonSend->y());
}
