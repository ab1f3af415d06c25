/*
 * Edits and sends the command that closes a transaction, with controls that follow the chosen
 * protocol variant. Choosing a variant runs UpdateControls, which sets the enabling, rebuilds the
 * option list and then refreshes the discount and footer controls that depend on it. Params turns
 * the widgets into a record, replacing the text of several disabled edits with neutral values.
 * ButtonSendClick passes that record to the command builder and executes the result. The option
 * list is shared between variants, so what an item index means depends on the current protocol.
 */
#include "Operations.Views.TransactionEnd1.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace TransactionEnd1 = Protocol::Commands::TransactionEnd1;
using App::ExceptionGuard::Slot;

namespace {

// Index of the percentage discount, both in the DiscountType combo and in DiscountCaptions.
constexpr int DiscountPercent = 1;

// The discount label by discount kind.
constexpr std::array<const char*, 5> DiscountCaptions = {
    TRANSLATABLE("Rabat"),
    TRANSLATABLE("Rabat %"),
    TRANSLATABLE("Dopłata %"),
    TRANSLATABLE("Rabat zł"),
    TRANSLATABLE("Dopłata zł"),
};

// The sole item, at index 0, for the variants that offer it. The invoice variant uses the same
// index for its first buyer option.
const char* const ShortSummaryOption = TRANSLATABLE("Skrócone podsumowanie");

// The invoice options, in the order of their record fields.
constexpr std::array<const char*, 6> InvoiceOptions = {
    TRANSLATABLE("Blok informacji o kupującym"),
    TRANSLATABLE("Nazwa kupującego i blok"),
    TRANSLATABLE("Blok informacji o sprzedającym"),
    TRANSLATABLE("Nazwa sprzedającego i blok"),
    TRANSLATABLE("Opis słowny pominięty"),
    TRANSLATABLE("Blok kwot pominięty"),
};

// Takes a control together with its label, so that the two are enabled and disabled as a pair.
void SetEnabled(bool enabled, std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

// The combo entries must keep the order of the protocol and discount numbers, because Params hands
// over the bare indexes. The variant starts as the invoice, so the closing UpdateControls(true)
// also presets the percentage discount.
TTransactionEnd1View::TTransactionEnd1View(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Akceptacja transakcji")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja rozkazu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("1, 2, 3, 4"), QStringLiteral("2, 3, 4"), QStringLiteral(TRANSLATABLE("Apteczna")),
              QStringLiteral(TRANSLATABLE("Macedońska")), QStringLiteral(TRANSLATABLE("Faktura")) },
          TransactionEnd1::ProtocolInvoice))
    , CashierCodeLabel(AddLabel(QStringLiteral("CashierCodeLabel"), QStringLiteral(TRANSLATABLE("Kod kasjera"))))
    , CashierCode(AddEdit(QStringLiteral("CashierCode"), QStringLiteral("00A")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"),
          { QStringLiteral(TRANSLATABLE("Brak")), QString::fromUtf8(DiscountCaptions[1]),
              QString::fromUtf8(DiscountCaptions[2]), QString::fromUtf8(DiscountCaptions[3]),
              QString::fromUtf8(DiscountCaptions[4]) },
          0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), QString::fromUtf8(DiscountCaptions[0])))
    , Discount(AddEdit(QStringLiteral("Discount"), QStringLiteral("0")))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QStringLiteral(TRANSLATABLE("Razem"))))
    , Total(AddEdit(QStringLiteral("Total"), QStringLiteral("1")))
    , CashLabel(AddLabel(QStringLiteral("CashLabel"), QStringLiteral(TRANSLATABLE("Wpłata"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QStringLiteral("2")))
    , Cash2Label(AddLabel(QStringLiteral("Cash2Label"), QStringLiteral(TRANSLATABLE("Wpłata 2"))))
    , Cash2(AddEdit(QStringLiteral("Cash2"), QStringLiteral("2")))
    , ChargeLabel(AddLabel(QStringLiteral("ChargeLabel"), QStringLiteral(TRANSLATABLE("Opłata"))))
    , Charge(AddEdit(QStringLiteral("Charge"), QStringLiteral("0")))
    , EndTypeLabel(AddLabel(QStringLiteral("EndTypeLabel"), QStringLiteral(TRANSLATABLE("Zakończenie"))))
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QStringLiteral(TRANSLATABLE("Normalne")), QStringLiteral(TRANSLATABLE("Bez odcięcia")),
              QStringLiteral(TRANSLATABLE("Tryb blokowy")) },
          0))
    , PayInLabel(AddLabel(QStringLiteral("PayInLabel"), QStringLiteral(TRANSLATABLE("Zapłacono"))))
    , PayIn(AddEdit(QStringLiteral("PayIn"), QString(), 29))
    , BuyerLabel(AddLabel(QStringLiteral("BuyerLabel"), QStringLiteral(TRANSLATABLE("Kupujący"))))
    , Buyer(AddEdit(QStringLiteral("Buyer"), QString(), 40))
    , SellerLabel(AddLabel(QStringLiteral("SellerLabel"), QStringLiteral(TRANSLATABLE("Sprzedający"))))
    , Seller(AddEdit(QStringLiteral("Seller"), QString(), 40))
    , SendFooterLines(AddCheck(QStringLiteral("SendFooterLines"), QStringLiteral(TRANSLATABLE("Dodatkowe linie"))))
    , FooterLines(AddMemo(QStringLiteral("FooterLines")))
    , OptionsLabel(AddLabel(QStringLiteral("OptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje"))))
    , Options(new QListWidget(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    Options->setObjectName(QStringLiteral("Options"));
    FooterLines->setEnabled(false);
    // QComboBox::activated fires on a user's choice and not on setCurrentIndex. Changes made by
    // code therefore start no handler, and UpdateControls has to refresh the dependent controls
    // itself.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(DiscountType, &QComboBox::activated, this, Slot([this] { DiscountTypeChange(); }));
    connect(SendFooterLines, &QCheckBox::toggled, this, Slot([this] { SendFooterLinesClick(); }));
    // itemChanged reports the item, while the exclusion rule works on its row number.
    connect(Options, &QListWidget::itemChanged, this,
        Slot([this](QListWidgetItem* item) { OptionsClickCheck(Options->row(item)); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    UpdateControls(true);
}

void TTransactionEnd1View::AfterLoadState()
{
    // The stored discount kind stands: the invoice variant lets the user
    // change it after choosing the variant.
    UpdateControls(false);
}

void TTransactionEnd1View::ProtocolChange()
{
    UpdateControls(true);
}

// Only kinds 1 to 4 have a caption of their own. With no selection (-1) or kind 0 the label falls
// back to the plain caption and the edit is disabled, which makes Params send a discount of "0".
// Kind 3, for instance, shows the fourth caption and enables the edit.
void TTransactionEnd1View::DiscountTypeChange()
{
    const int kind = DiscountType->currentIndex();
    DiscountLabel->setText(
        Translate(QString::fromUtf8(DiscountCaptions[kind > 0 && kind < int(DiscountCaptions.size()) ? kind : 0])));
    Discount->setEnabled(kind > 0);
}

void TTransactionEnd1View::SendFooterLinesClick()
{
    // The memo is open only while its check box is both enabled and ticked; Params uses the same
    // condition for its flag.
    FooterLines->setEnabled(IsEnabledFlag(SendFooterLines) && SendFooterLines->isChecked());
}

// Flipping the lowest bit finds the partner: 0 and 1 map to each other, as do 2 and 3. Items 4 and
// 5 are independent, and the range test leaves them alone. Unticking the partner raises
// itemChanged again, but that nested call finds its item unticked and returns, so the recursion
// ends after one step.
void TTransactionEnd1View::OptionsClickCheck(int index)
{
    if (Protocol->currentIndex() != TransactionEnd1::ProtocolInvoice || index < 0 || index > 3 || !OptionChecked(index))
        return;
    // 0 and 1 (buyer), 2 and 3 (seller) are partners.
    if (QListWidgetItem* partner = Options->item(index ^ 1))
        partner->setCheckState(Qt::Unchecked);
}

// Total, cash and cashier code are taken as they stand, while edits that a variant may disable go
// through EnabledText or an explicit test. Text left over from another variant thus stays in the
// edit without reaching the record.
TTransactionEnd1Params TTransactionEnd1View::Params() const
{
    TTransactionEnd1Params params;
    params.ProtocolIdx = Protocol->currentIndex();
    params.DiscountType = DiscountType->currentIndex();
    params.EndType = EndType->currentIndex();
    params.CashierCode = CashierCode->text();
    params.Total = Total->text();
    params.Cash = Cash->text();
    params.Discount = IsEnabledFlag(Discount) ? Discount->text() : QStringLiteral("0");
    params.Cash2 = EnabledText(Cash2);
    params.Charge = EnabledText(Charge);
    params.PayIn = EnabledText(PayIn);
    params.Buyer = EnabledText(Buyer);
    params.Seller = EnabledText(Seller);
    params.SendFooterLines = IsEnabledFlag(SendFooterLines) && SendFooterLines->isChecked();
    params.FooterLines = Operations::Views::State::MemoLines(FooterLines);
    // The Macedonian variant offers the short summary, but its command has
    // no field for it.
    params.ShortSummary = OptionChecked(0) && params.ProtocolIdx == TransactionEnd1::Protocol234;
    // These flags follow the item positions for any variant. With Protocol234 a tick on item 0
    // therefore sets both ShortSummary and BuyerBlock; ProtocolIdx tells which meaning applies.
    // Positions that the list doesn't have read as false.
    params.BuyerBlock = OptionChecked(0);
    params.BuyerNameBlock = OptionChecked(1);
    params.SellerBlock = OptionChecked(2);
    params.SellerNameBlock = OptionChecked(3);
    params.SkipDescription = OptionChecked(4);
    params.SkipCurrency = OptionChecked(5);
    return params;
}

// The command is built before the busy run starts, so the widgets are read while the button is
// still enabled. An empty command means there is nothing to send, and the click ends without a
// device call.
void TTransactionEnd1View::ButtonSendClick()
{
    const QByteArray command = TransactionEnd1::BuildTransactionEnd1Command(Params(), Device().OutputCodePage());
    if (command.isEmpty())
        return;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

// Sets a common baseline first and then lets the switch make the exceptions, so the outcome
// doesn't depend on the variant shown before. A new variant needs only its differences from that
// baseline. Going from pharmacy to invoice, for example, turns Charge off and EndType back on
// through the baseline alone.
void TTransactionEnd1View::UpdateControls(bool variantChosen)
{
    const int protocol = Protocol->currentIndex();
    const bool invoice = protocol == TransactionEnd1::ProtocolInvoice;
    SetEnabled(invoice, { PayIn, PayInLabel, Buyer, BuyerLabel, Seller, SellerLabel });
    SetEnabled(true, { SendFooterLines, EndType, EndTypeLabel, DiscountType, DiscountTypeLabel });
    SetEnabled(false, { Cash2, Cash2Label, Charge, ChargeLabel });
    switch (protocol) {
    case TransactionEnd1::Protocol1234:
        SetEnabled(false, { DiscountType, DiscountTypeLabel });
        // Forced even when a state has been loaded, unlike in the invoice variant: the combo is
        // disabled here, so the user couldn't correct another kind.
        DiscountType->setCurrentIndex(DiscountPercent);
        break;
    case TransactionEnd1::ProtocolPharmacy:
        SetEnabled(false, { DiscountType, DiscountTypeLabel, EndType, EndTypeLabel });
        SetEnabled(true, { Charge, ChargeLabel });
        break;
    case TransactionEnd1::ProtocolMacedonian:
        SetEnabled(true, { Cash2, Cash2Label });
        break;
    case TransactionEnd1::ProtocolInvoice:
        if (variantChosen)
            DiscountType->setCurrentIndex(DiscountPercent);
        break;
    default:
        break;
    }
    // The refreshes come last because they read what was set above: DiscountTypeChange needs the
    // final discount kind, and SendFooterLinesClick the enabled state of its check box.
    FillOptions();
    DiscountTypeChange();
    SendFooterLinesClick();
}

// Rebuilds the list from scratch, so every call leaves all options unticked. Variants without
// options get an empty, disabled list.
void TTransactionEnd1View::FillOptions()
{
    // Setting flags and check states would otherwise emit itemChanged for each item and run
    // OptionsClickCheck on a half-built list.
    const QSignalBlocker blocker(Options);
    Options->clear();
    QList<const char*> items;
    const int protocol = Protocol->currentIndex();
    if (protocol == TransactionEnd1::Protocol234 || protocol == TransactionEnd1::ProtocolMacedonian)
        items << ShortSummaryOption;
    else if (protocol == TransactionEnd1::ProtocolInvoice)
        items = QList<const char*>(InvoiceOptions.begin(), InvoiceOptions.end());
    for (const char* text : items) {
        // Passing the list as parent also appends the item and gives the list its ownership. The
        // text is translated here because items are created anew at each variant change.
        auto* item = new QListWidgetItem(Translate(QString::fromUtf8(text)), Options);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Options->setEnabled(!items.isEmpty());
    OptionsLabel->setEnabled(!items.isEmpty());
}

bool TTransactionEnd1View::OptionChecked(int index) const
{
    // item() returns null for a row outside the list, which makes a missing option count as
    // unticked.
    const QListWidgetItem* item = Options->item(index);
    return item && item->checkState() == Qt::Checked;
}

QString TTransactionEnd1View::EnabledText(const QLineEdit* edit)
{
    return IsEnabledFlag(edit) ? edit->text() : QString();
}

void TTransactionEnd1View::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Protocol, CashierCode, DiscountType, Discount },
        { ProtocolLabel, CashierCodeLabel, DiscountTypeLabel, DiscountLabel });
    LayOutRow(66, { Total, Cash, Cash2, Charge }, { TotalLabel, CashLabel, Cash2Label, ChargeLabel });
    LayOutRow(110, { EndType, PayIn, Buyer, Seller }, { EndTypeLabel, PayInLabel, BuyerLabel, SellerLabel });
    // The footer check box stands in the label position above the memo it controls.
    LayOutRow(154, { FooterLines, Options }, { SendFooterLines, OptionsLabel });
    // Depends on LayOutButtons having placed the button. With the button at 300 the bottom is 292,
    // so a control at y 172 becomes 120 high; in a view too low for that the height stops at 0
    // rather than going negative.
    const int bottom = ButtonSend->y() - 8;
    for (QWidget* control : { static_cast<QWidget*>(FooterLines), static_cast<QWidget*>(Options) })
        control->resize(control->width(), qMax(0, bottom - control->y()));
}
