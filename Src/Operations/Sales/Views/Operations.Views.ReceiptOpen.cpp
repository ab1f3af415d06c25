/*
 * Gathers the settings for opening a receipt, builds the command and sends it to the device. The
 * protocol variant drives the view: choosing one rebuilds the receipt kinds and then enables or
 * disables the fields that depend on it. The kind in turn governs the line count, and the
 * identifier type governs the identifier text. On sending, the controls are read into one record,
 * the command is built from it, and a successful send resets the line numbering shared with other
 * views.
 */
#include "Operations.Views.ReceiptOpen.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.LineNumbering.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ReceiptOpen = Protocol::Commands::ReceiptOpen;
using App::ExceptionGuard::Slot;

// Creates the controls, connects them and brings them to a consistent state. The kind list starts
// empty with index -1, so the closing UpdateControls call is what fills it and selects the first
// kind. The order of the Protocol entries matters, because their positions are compared with the
// ReceiptOpen constants and passed on as ProtocolIdx.
TReceiptOpenView::TReceiptOpenView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Początek paragonu")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("1, 2, 3"), QStringLiteral("4"), QStringLiteral(TRANSLATABLE("Apteczna")),
              QStringLiteral(TRANSLATABLE("Macedońska")), QStringLiteral("5") },
          ReceiptOpen::Protocol5))
    , LinesCountLabel(AddLabel(QStringLiteral("LinesCountLabel"), QStringLiteral(TRANSLATABLE("Ilość linii"))))
    , LinesCount(AddEdit(QStringLiteral("LinesCount"), QStringLiteral("1")))
    , ReceiptTypeLabel(AddLabel(QStringLiteral("ReceiptTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj paragonu"))))
    , ReceiptType(AddCombo(QStringLiteral("ReceiptType"), {}, -1))
    , CustomerIdLabel(
          AddLabel(QStringLiteral("CustomerIdLabel"), QStringLiteral(TRANSLATABLE("Identyfikator klienta"))))
    , CustomerIdType(AddCombo(QStringLiteral("CustomerIdType"),
          { QStringLiteral(TRANSLATABLE("Brak")), QStringLiteral("1 - NIP"), QStringLiteral("2 - REGON"),
              QStringLiteral("3 - PESEL") },
          0))
    , PLInNIP(AddCheck(
          QStringLiteral("PLInNIP"), QStringLiteral(TRANSLATABLE("NIP sprzedawcy ma być poprzedzony literami PL"))))
    , CustomerId(AddEdit(QStringLiteral("CustomerId"), QString(), 13))
    , AdditionalLinesLabel(
          AddLabel(QStringLiteral("AdditionalLinesLabel"), QStringLiteral(TRANSLATABLE("Linie dodatkowe"))))
    , AdditionalLines(AddMemo(QStringLiteral("AdditionalLines")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    LinesCount->setEnabled(false);
    CustomerId->setEnabled(false);
    // QComboBox emits activated only when the user picks an entry, not when code sets the index.
    // Code that changes a selection must therefore refresh the dependent controls itself.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ReceiptType, &QComboBox::activated, this, Slot([this] { ReceiptTypeChange(); }));
    connect(CustomerIdType, &QComboBox::activated, this, Slot([this] { CustomerIdTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    UpdateControls();
}

// Loaded values can change the selections without any activated signal, so the kind list and the
// enabling are worked out again here.
void TReceiptOpenView::AfterLoadState()
{
    UpdateControls();
}

void TReceiptOpenView::ProtocolChange()
{
    UpdateControls();
}

// Enables the line count for the off-line kinds, at positions 1 and 3. Position 3 exists only in
// the four-entry Macedonian list. The positions depend on the order in which UpdateControls adds
// the kinds.
void TReceiptOpenView::ReceiptTypeChange()
{
    if (FUpdating)
        return;
    const bool offLine = ReceiptType->currentIndex() == 1 || ReceiptType->currentIndex() == 3;
    LinesCount->setEnabled(offLine);
    LinesCountLabel->setEnabled(offLine);
}

void TReceiptOpenView::CustomerIdTypeChange()
{
    UpdateCustomerId();
}

TReceiptOpenParams TReceiptOpenView::Params() const
{
    TReceiptOpenParams params;
    params.ProtocolIdx = Protocol->currentIndex();
    params.ReceiptTypeIdx = ReceiptType->currentIndex();
    params.LinesCount = LinesCount->text();
    params.AdditionalLines = Operations::Views::State::MemoLines(AdditionalLines);
    params.CustomerIdType = CustomerIdType->currentIndex();
    params.CustomerId = CustomerId->text();
    params.PLInNIP = PLInNIP->isChecked();
    return params;
}

// Builds the command before entering the busy state. An empty command means there is nothing to
// send, so the method returns without touching the device or the line numbers.
void TReceiptOpenView::ButtonSendClick()
{
    const QByteArray command = ReceiptOpen::BuildReceiptOpenCommand(Params(), Device().OutputCodePage());
    if (command.isEmpty())
        return;
    // A dropped or failed open leaves the numbering of the lines alone.
    if (Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); }))
        Operations::Views::LineNumbering::ResetLineNumbers();
}

void TReceiptOpenView::UpdateControls()
{
    const int protocol = Protocol->currentIndex();
    {
        FUpdating = true;
        const QSignalBlocker blocker(ReceiptType);
        // The selection has to be read before clear(), which drops it to -1.
        const int previous = ReceiptType->currentIndex();
        ReceiptType->clear();
        ReceiptType->addItem(Translate(QStringLiteral(TRANSLATABLE("Paragon ON-LINE"))));
        ReceiptType->addItem(Translate(QStringLiteral(TRANSLATABLE("Paragon OFF-LINE"))));
        if (protocol == ReceiptOpen::ProtocolMacedonian) {
            ReceiptType->addItem(Translate(QStringLiteral(TRANSLATABLE("Paragon ON-LINE - zwrot"))));
            ReceiptType->addItem(Translate(QStringLiteral(TRANSLATABLE("Paragon OFF-LINE - zwrot"))));
        }
        Operations::Views::FitDropDownCount(ReceiptType);
        // A kept index must fit the new list. With the Macedonian variant and index 3, a change to
        // variant 5 leaves two entries, so 3 < 2 fails and the selection falls back to 0. Index 1
        // would survive the same change. The initial -1 also becomes 0.
        ReceiptType->setCurrentIndex(previous >= 0 && previous < ReceiptType->count() ? previous : 0);
        FUpdating = false;
    }
    const bool lines = protocol != ReceiptOpen::Protocol4;
    AdditionalLines->setEnabled(lines);
    AdditionalLinesLabel->setEnabled(lines);
    const bool customer = protocol == ReceiptOpen::ProtocolPharmacy || protocol == ReceiptOpen::Protocol5;
    CustomerIdLabel->setEnabled(customer);
    CustomerIdType->setEnabled(customer);
    PLInNIP->setEnabled(customer);
    // Has to follow the reset of FUpdating, or ReceiptTypeChange would return early and leave the
    // line count enabled for the earlier kind.
    ReceiptTypeChange();
    UpdateCustomerId();
}

// The identifier can be edited only if its type list is enabled and a type other than the first
// entry is chosen. UpdateControls therefore sets the enabling of the list before calling this.
// With "1 - NIP" chosen, a change to variant 4 disables the field but keeps its text.
void TReceiptOpenView::UpdateCustomerId()
{
    CustomerId->setEnabled(IsEnabledFlag(CustomerIdType) && CustomerIdType->currentIndex() > 0);
}

void TReceiptOpenView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Protocol, ReceiptType, LinesCount }, { ProtocolLabel, ReceiptTypeLabel, LinesCountLabel });
    // The identifier field has no label of its own, so nullptr holds its place in the label list.
    LayOutRow(66, { CustomerIdType, CustomerId }, { CustomerIdLabel, nullptr });
    PLInNIP->setGeometry(Margin, 110, width() - 2 * Margin, PLInNIP->height());
    AdditionalLinesLabel->setGeometry(Margin, 132, width() - 2 * Margin, AdditionalLinesLabel->height());
    // The memo's lower limit is the button's y, which is why the buttons are laid out first.
    StretchDownTo(AdditionalLines, 150, ButtonSend->y());
}
