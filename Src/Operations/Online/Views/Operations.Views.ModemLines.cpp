/*
 * Sets and clears the modem lines of a printer port and reads them back, through framed exchanges
 * on the channel that UsePC2 selects. The ticks of each list are handled as one integer mask,
 * which goes into the command and the saved state; a read brings a mask back into the first list.
 * Both click handlers work inside a busy run, and ticks change only after the answer has been
 * parsed.
 */
#include "Operations.Views.ModemLines.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EDocumentTypes.h"
#include "Protocol.Commands.ModemLines.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

namespace Lines = Operations::Views::EDocumentTypes;

// Saved masks are found again by these texts, so a renamed key loses the stored ticks.
const QString LinesToSetKey = QStringLiteral("LinesToSet");
const QString LinesToClearKey = QStringLiteral("LinesToClear");
// Added to the position in Port, whose items must therefore follow the port numbers without a gap:
// 0 + 2 = 2, 1 + 2 = 3.
constexpr int FirstModemPort = 2;

} // namespace

// The first list has CTS and DSR besides RTS and DTR, as it also shows the result of a read. The
// two common lines stand in the same order in both lists.
TModemLinesView::TModemLinesView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Sterowanie liniami modemowymi")))
    , PortLabel(AddLabel(QStringLiteral("PortLabel"), QStringLiteral(TRANSLATABLE("Port"))))
    , Port(AddCombo(QStringLiteral("Port"), { QStringLiteral("PP1"), QStringLiteral("PP2") }, 0))
    , UsePC2(AddCheck(QStringLiteral("UsePC2"), QStringLiteral(TRANSLATABLE("Komunikacja za pomocą PC2"))))
    , LinesToSetLabel(AddLabel(QStringLiteral("LinesToSetLabel"), QStringLiteral(TRANSLATABLE("Linie do ustawienia"))))
    , LinesToSet(Lines::AddCheckList(this, QStringLiteral("LinesToSet"),
          { QStringLiteral("RTS"), QStringLiteral("DTR"), QStringLiteral("CTS"), QStringLiteral("DSR") }))
    , LinesToClearLabel(
          AddLabel(QStringLiteral("LinesToClearLabel"), QStringLiteral(TRANSLATABLE("Linie do wyzerowania"))))
    , LinesToClear(
          Lines::AddCheckList(this, QStringLiteral("LinesToClear"), { QStringLiteral("RTS"), QStringLiteral("DTR") }))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    UsePC2->setChecked(true);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

void TModemLinesView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TModemLinesView::SaveState()
{
    TOperationView::SaveState();
    StateStore().WriteInteger(StateSection(), LinesToSetKey, Lines::CheckedBits(LinesToSet));
    StateStore().WriteInteger(StateSection(), LinesToClearKey, Lines::CheckedBits(LinesToClear));
}

void TModemLinesView::LoadState()
{
    TOperationView::LoadState();
    // Without a stored value the mask is 0 and no line is ticked.
    Lines::SetCheckedBits(LinesToSet, StateStore().ReadInteger(StateSection(), LinesToSetKey, 0));
    Lines::SetCheckedBits(LinesToClear, StateStore().ReadInteger(StateSection(), LinesToClearKey, 0));
}

int TModemLinesView::PortNumber() const
{
    return Port->currentIndex() + FirstModemPort;
}

void TModemLinesView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        Device().SendFramed(UsePC2->isChecked(),
            Protocol::Commands::ModemLines::BuildSetLinesCommand(
                PortNumber(), Lines::CheckedBits(LinesToSet), Lines::CheckedBits(LinesToClear)),
            true);
    });
}

void TModemLinesView::ButtonReadClick()
{
    using namespace Protocol::Commands::ModemLines;
    int state = 0;
    const bool read = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        const QByteArray answer
            = Device().ExchangeFramed(UsePC2->isChecked(), BuildReadLinesCommand(PortNumber()), true, true, 0);
        // Latin-1 turns each byte into exactly one character, so the parser sees the answer
        // unchanged.
        state = ParseLines(QString::fromLatin1(answer));
    });
    // A good read replaces the user's own ticks, so a send straight after it passes the lines just
    // read as the lines to set. LinesToClear keeps its ticks.
    if (read)
        Lines::SetCheckedBits(LinesToSet, state);
}

void TModemLinesView::ArrangeControls()
{
    constexpr int ListHeight = 80;
    // The check box has no label above it, hence the nullptr in its place.
    LayOutRow(24, { Port, UsePC2 }, { PortLabel, nullptr });
    UsePC2->move(UsePC2->x(), Port->y() + 3);
    LayOutRow(Port->y() + Port->height() + 8, { LinesToSet, LinesToClear }, { LinesToSetLabel, LinesToClearLabel });
    // Only the height changes here; the width comes from LayOutRow, which must run before.
    for (QListWidget* list : { LinesToSet, LinesToClear })
        list->resize(list->width(), ListHeight);
    LayOutButtons({ ButtonSend, ButtonRead });
}
