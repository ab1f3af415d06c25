/*
 * Edits and sends the command that closes a transaction with a breakdown by payment form. Each
 * form has a check box that opens its edits, and the Macedonian variant additionally opens the
 * second cash amount and the currencies. ControlChange derives all of this enabling from the
 * current widget state, so one handler serves the variant, the discount kind and the check boxes
 * alike. Params copies the widgets into a record, mostly as raw text beside its use flag, and
 * ButtonSendClick builds and executes the command. ArrangeControls lays the forms out as a table
 * computed from the view's width.
 */
#include "Operations.Views.TransactionEnd2.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace TransactionEnd2 = Protocol::Commands::TransactionEnd2;
using App::ExceptionGuard::Slot;

namespace {

// The discount label by discount kind.
constexpr std::array<const char*, 5> End2DiscountCaptions = {
    TRANSLATABLE("Rabat"),
    TRANSLATABLE("Rabat %"),
    TRANSLATABLE("Dopłata %"),
    TRANSLATABLE("Rabat zł"),
    TRANSLATABLE("Dopłata zł"),
};

// Pixel measures of the payment table. RowHeight is the step from one row's top to the next, not
// the height of an edit.
constexpr int AmountWidth = 90;
constexpr int Gap = 6;
constexpr int RowHeight = 26;

} // namespace

TTransactionEnd2View::TTransactionEnd2View(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Akceptacja z formami płatności (1)")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja rozkazu"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral(TRANSLATABLE("3 - 5 linii dodatkowych")),
              QStringLiteral(TRANSLATABLE("3, 4 - 3 linie dodatkowe")), QStringLiteral(TRANSLATABLE("Macedońska")) },
          0))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QStringLiteral(TRANSLATABLE("Razem"))))
    , Total(AddEdit(QStringLiteral("Total"), QStringLiteral("1")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kod kasjera"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QStringLiteral("00A")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"),
          { QStringLiteral(TRANSLATABLE("Brak")), QString::fromUtf8(End2DiscountCaptions[1]),
              QString::fromUtf8(End2DiscountCaptions[2]), QString::fromUtf8(End2DiscountCaptions[3]),
              QString::fromUtf8(End2DiscountCaptions[4]) },
          0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), QString::fromUtf8(End2DiscountCaptions[0])))
    , Discount(AddEdit(QStringLiteral("Discount"), QStringLiteral("0")))
    , PaymentFormsLabel(AddLabel(QStringLiteral("PaymentFormsLabel"), QStringLiteral(TRANSLATABLE("Formy płatności"))))
    , AmountHeader(AddLabel(QStringLiteral("AmountHeader"), QStringLiteral(TRANSLATABLE("Kwota"))))
    , NameHeader(AddLabel(QStringLiteral("NameHeader"), QStringLiteral(TRANSLATABLE("Nazwa"))))
    , CurrencyHeader(AddLabel(QStringLiteral("CurrencyHeader"), QStringLiteral(TRANSLATABLE("Waluta"))))
    , UseCash(AddCheck(QStringLiteral("UseCash"), QStringLiteral(TRANSLATABLE("Gotówka"))))
    , Cash(AddEdit(QStringLiteral("Cash"), QString()))
    , Cash2(AddEdit(QStringLiteral("Cash2"), QString()))
    , UseCard(AddCheck(QStringLiteral("UseCard"), QStringLiteral(TRANSLATABLE("Karta"))))
    , Card(AddEdit(QStringLiteral("Card"), QString()))
    , CardName(AddEdit(QStringLiteral("CardName"), QString()))
    , CardCurrency(AddEdit(QStringLiteral("CardCurrency"), QString()))
    , UseCheque(AddCheck(QStringLiteral("UseCheque"), QStringLiteral(TRANSLATABLE("Czek"))))
    , Cheque(AddEdit(QStringLiteral("Cheque"), QString()))
    , ChequeName(AddEdit(QStringLiteral("ChequeName"), QString()))
    , ChequeCurrency(AddEdit(QStringLiteral("ChequeCurrency"), QString()))
    , UseVoucher(AddCheck(QStringLiteral("UseVoucher"), QStringLiteral(TRANSLATABLE("Voucher"))))
    , Voucher(AddEdit(QStringLiteral("Voucher"), QString()))
    , VoucherName(AddEdit(QStringLiteral("VoucherName"), QString()))
    , VoucherCurrency(AddEdit(QStringLiteral("VoucherCurrency"), QString()))
    , UseChange(AddCheck(QStringLiteral("UseChange"), QStringLiteral(TRANSLATABLE("Reszta"))))
    , Change(AddEdit(QStringLiteral("Change"), QString()))
    , UseDepositsIn(AddCheck(QStringLiteral("UseDepositsIn"), QStringLiteral(TRANSLATABLE("Kaucja przyjęta"))))
    , DepositsIn(AddEdit(QStringLiteral("DepositsIn"), QString()))
    , UseDepositsOut(AddCheck(QStringLiteral("UseDepositsOut"), QStringLiteral(TRANSLATABLE("Kaucja wydana"))))
    , DepositsOut(AddEdit(QStringLiteral("DepositsOut"), QString()))
    , EndTypeLabel(AddLabel(QStringLiteral("EndTypeLabel"), QStringLiteral(TRANSLATABLE("Zakończenie"))))
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QStringLiteral(TRANSLATABLE("Normalne")), QStringLiteral(TRANSLATABLE("Bez odcięcia")),
              QStringLiteral(TRANSLATABLE("Tryb blokowy")) },
          0))
    , ShortEnd(AddCheck(QStringLiteral("ShortEnd"), QStringLiteral(TRANSLATABLE("Skrócone zakończenie"))))
    , UseLines(AddCheck(QStringLiteral("UseLines"), QStringLiteral(TRANSLATABLE("Linie stopki"))))
    , Lines(AddMemo(QStringLiteral("Lines")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // activated reports a user's choice only, so a combo index set by code doesn't reach
    // ControlChange. That is why the constructor and AfterLoadState call it themselves.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    connect(DiscountType, &QComboBox::activated, this, Slot([this] { ControlChange(); }));
    for (QCheckBox* check :
        { UseCash, UseCard, UseCheque, UseVoucher, UseChange, UseDepositsIn, UseDepositsOut, UseLines })
        connect(check, &QCheckBox::toggled, this, Slot([this] { ControlChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ControlChange();
}

void TTransactionEnd2View::AfterLoadState()
{
    ControlChange();
}

// May be called at any time and repeatedly: it reads check boxes and combo indexes and writes only
// enabling and one caption, so it can't trigger itself. A disabled edit keeps its text, which is
// there again when its box is ticked once more.
void TTransactionEnd2View::ControlChange()
{
    const bool macedonian = Protocol->currentIndex() == TransactionEnd2::ProtocolMacedonian;
    Cash->setEnabled(UseCash->isChecked());
    // The second cash amount follows the variant alone, not the UseCash box.
    Cash2->setEnabled(macedonian);
    CurrencyHeader->setEnabled(macedonian);
    const struct
    {
        QCheckBox* Use;
        QLineEdit* Amount;
        QLineEdit* Name;
        QLineEdit* Currency;
    } forms[] = {
        { UseCard, Card, CardName, CardCurrency },
        { UseCheque, Cheque, ChequeName, ChequeCurrency },
        { UseVoucher, Voucher, VoucherName, VoucherCurrency },
    };
    for (const auto& form : forms) {
        form.Amount->setEnabled(form.Use->isChecked());
        form.Name->setEnabled(form.Use->isChecked());
        // A currency needs both conditions: with UseCard ticked, CardCurrency opens in the
        // Macedonian variant and stays closed in the other two.
        form.Currency->setEnabled(form.Use->isChecked() && macedonian);
    }
    Change->setEnabled(UseChange->isChecked());
    DepositsIn->setEnabled(UseDepositsIn->isChecked());
    DepositsOut->setEnabled(UseDepositsOut->isChecked());
    Lines->setEnabled(UseLines->isChecked());
    const int kind = DiscountType->currentIndex();
    // Kinds 1 to 4 have captions of their own; kind 0 or no selection (-1) shows the plain one and
    // disables the discount edit below.
    DiscountLabel->setText(Translate(
        QString::fromUtf8(End2DiscountCaptions[kind > 0 && kind < int(End2DiscountCaptions.size()) ? kind : 0])));
    Discount->setEnabled(kind > 0);
}

// Discount and Cash2 are the two texts that depend on enabling, becoming "0" and empty when
// disabled. The other texts are copied even when their box is unticked, so whoever reads the
// record must look at the matching Use flag first, and at ProtocolIdx for the currencies.
TTransactionEnd2Params TTransactionEnd2View::Params() const
{
    TTransactionEnd2Params params;
    params.ProtocolIdx = Protocol->currentIndex();
    params.EndType = EndType->currentIndex();
    params.DiscountType = DiscountType->currentIndex();
    params.ShortEnd = ShortEnd->isChecked();
    params.Total = Total->text();
    params.Cashier = Cashier->text();
    params.Discount = IsEnabledFlag(Discount) ? Discount->text() : QStringLiteral("0");
    params.UseCash = UseCash->isChecked();
    params.Cash = Cash->text();
    params.Cash2 = IsEnabledFlag(Cash2) ? Cash2->text() : QString();
    params.UseCard = UseCard->isChecked();
    params.Card = Card->text();
    params.CardName = CardName->text();
    params.CardCurrency = CardCurrency->text();
    params.UseCheque = UseCheque->isChecked();
    params.Cheque = Cheque->text();
    params.ChequeName = ChequeName->text();
    params.ChequeCurrency = ChequeCurrency->text();
    params.UseVoucher = UseVoucher->isChecked();
    params.Voucher = Voucher->text();
    params.VoucherName = VoucherName->text();
    params.VoucherCurrency = VoucherCurrency->text();
    params.UseDepositsIn = UseDepositsIn->isChecked();
    params.DepositsIn = DepositsIn->text();
    params.UseDepositsOut = UseDepositsOut->isChecked();
    params.DepositsOut = DepositsOut->text();
    params.UseChange = UseChange->isChecked();
    params.Change = Change->text();
    params.UseLines = UseLines->isChecked();
    // A final line break starts no line of its own.
    params.Lines = Operations::Views::State::MemoLines(Lines);
    return params;
}

// The record is read and the command built before the busy run, so an exception from either leaves
// the button as it was and sends nothing.
void TTransactionEnd2View::ButtonSendClick()
{
    const QByteArray command = TransactionEnd2::BuildTransactionEnd2Command(Params(), Device().OutputCodePage());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); });
}

void TTransactionEnd2View::ArrangeControls()
{
    // Below this width nothing is moved and the controls keep their earlier places.
    if (width() < 120)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Protocol }, { ProtocolLabel });
    LayOutRow(
        64, { Total, Cashier, DiscountType, Discount }, { TotalLabel, CashierLabel, DiscountTypeLabel, DiscountLabel });
    const int amountLeft = Margin + 120;
    const int nameLeft = amountLeft + AmountWidth + Gap;
    const int currencyRight = width() - 8;
    // The currency column sits at the right edge, and the name column takes what is left, but at
    // least 40. Taking a Margin of 8 as an example, a width of 600 gives nameLeft 224,
    // currencyLeft 502 and nameWidth 272. At a width of 300 the minimum wins: currencyLeft becomes
    // 270 instead of 202, nameWidth is 40, and the currency column shrinks to 22.
    const int currencyLeft = qMax(nameLeft + 40 + Gap, currencyRight - AmountWidth);
    const int nameWidth = qMax(40, currencyLeft - Gap - nameLeft);
    int top = 106;
    PaymentFormsLabel->setGeometry(Margin, top, 116, PaymentFormsLabel->height());
    AmountHeader->setGeometry(amountLeft, top, AmountWidth, AmountHeader->height());
    NameHeader->setGeometry(nameLeft, top, nameWidth, NameHeader->height());
    CurrencyHeader->setGeometry(currencyLeft, top, currencyRight - currencyLeft, CurrencyHeader->height());
    top += 18;
    // One entry per table row, from top to bottom; null marks a column the row doesn't have.
    // DepositsOut is absent because it shares the last row.
    const struct
    {
        QCheckBox* Use;
        QLineEdit* Amount;
        QLineEdit* Name; // Cash2 in the cash row
        QLineEdit* Currency;
    } rows[] = {
        { UseCash, Cash, Cash2, nullptr },
        { UseCard, Card, CardName, CardCurrency },
        { UseCheque, Cheque, ChequeName, ChequeCurrency },
        { UseVoucher, Voucher, VoucherName, VoucherCurrency },
        { UseChange, Change, nullptr, nullptr },
        { UseDepositsIn, DepositsIn, nullptr, nullptr },
    };
    for (const auto& row : rows) {
        // The offset of 3 lowers the check box against the edit beside it. Its width of 116 ends 4
        // short of the amount column, which starts 120 from the margin.
        row.Use->setGeometry(Margin, top + 3, 116, row.Use->height());
        row.Amount->setGeometry(amountLeft, top, AmountWidth, row.Amount->height());
        // Cash2 holds an amount, so it gets the amount width although it stands in the name
        // column.
        if (row.Name)
            row.Name->setGeometry(nameLeft, top, row.Name == Cash2 ? AmountWidth : nameWidth, row.Name->height());
        if (row.Currency)
            row.Currency->setGeometry(currencyLeft, top, currencyRight - currencyLeft, row.Currency->height());
        top += RowHeight;
    }
    // Steps back to the last row, that of DepositsIn: the six rows start at 124 and the loop ends
    // with top at 280, so this returns to 254, where the paid-out deposit goes into the name
    // column.
    top -= RowHeight;
    // Wider than 116 where its caption needs it (translated).
    const int depositsOutWidth = qMax(116, UseDepositsOut->sizeHint().width());
    UseDepositsOut->setGeometry(nameLeft, top + 3, depositsOutWidth, UseDepositsOut->height());
    DepositsOut->setGeometry(nameLeft + depositsOutWidth + Gap, top, AmountWidth, DepositsOut->height());
    // Leaves the table with 4 extra pixels, 254 becoming 284 for the closing row. ShortEnd carries
    // its own caption and so has no label there.
    top += RowHeight + 4;
    LayOutRow(top, { EndType, ShortEnd }, { EndTypeLabel, nullptr });
    top += 44;
    UseLines->setGeometry(Margin, top, width() - 2 * Margin, UseLines->height());
    // The memo starts at 348 and reaches down to the button. In a low view the limit is 408
    // instead, 60 below its top, so it stays usable even if it then runs past the button's top.
    StretchDownTo(Lines, top + 20, qMax(ButtonSend->y(), top + 80));
}
