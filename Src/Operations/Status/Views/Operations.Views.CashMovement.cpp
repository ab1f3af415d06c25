/*
 * Provides one form for both paying cash in and paying it out; a flag given at construction picks
 * the texts and the command. Check boxes and the payment form decide which optional fields can be
 * edited, and the same conditions decide which of them enter the operation. A click collects the
 * form into a TCashOperation, then a busy step adds the session's cash and cashier names and
 * executes the command. The controls stand in two columns that follow the view's width.
 */
#include "Operations.Views.CashMovement.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Cash.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
using namespace Protocol::Commands;

namespace {

// An item's position is the payment form's number in the operation, so the order must stay that of
// PaymentFormTexts. The euro entry is overwritten in place because its wording depends on the
// direction.
QStringList PaymentForms(bool cashIn)
{
    QStringList items;
    for (size_t i = 0; i < Cash::PaymentFormTexts.size(); ++i)
        items << QString::fromUtf8(Cash::PaymentFormTexts[i]);
    items[Cash::EuroPaymentForm] = cashIn ? QStringLiteral(TRANSLATABLE("Wpłata w walucie € (EUR)"))
                                          : QStringLiteral(TRANSLATABLE("Wypłata w walucie € (EUR)"));
    return items;
}

QLineEdit* NamedEdit(QWidget* owner, const QString& name)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->resize(100, 23);
    return edit;
}

QLabel* CashNamedLabel(QWidget* owner, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, owner);
    label->setObjectName(name);
    label->resize(100, 15);
    return label;
}

QCheckBox* NamedCheck(QWidget* owner, const QString& name, const QString& caption)
{
    auto* check = new QCheckBox(caption, owner);
    check->setObjectName(name);
    check->resize(100, 17);
    return check;
}

} // namespace

TCashMovementView::TCashMovementView(QWidget* owner, bool cashIn)
    : TDeviceFormView(
        owner, cashIn ? QStringLiteral(TRANSLATABLE("Wpłata do kasy")) : QStringLiteral(TRANSLATABLE("Wypłata z kasy")))
    , PaymentFormLabel(
          AddLabel(QStringLiteral("PaymentFormLabel"), QStringLiteral(TRANSLATABLE("Forma płatności")), 4, 24))
    , PaymentForm(AddList(QStringLiteral("PaymentForm"), PaymentForms(cashIn), QRect(4, 41, 435, 23)))
    , AmountLabel(CashNamedLabel(this, QStringLiteral("AmountLabel"), QStringLiteral(TRANSLATABLE("Kwota"))))
    , Amount(NamedEdit(this, QStringLiteral("Amount")))
    , CurrencyLabel(CashNamedLabel(this, QStringLiteral("CurrencyLabel"), QStringLiteral(TRANSLATABLE("Waluta"))))
    , Currency(NamedEdit(this, QStringLiteral("Currency")))
    , SignaturePlace(AddCheck(QStringLiteral("SignaturePlace"),
          QStringLiteral(TRANSLATABLE("Miejsce na podpis na potwierdzeniu")), QRect(4, 116, 435, 17)))
    , UseConfirmation(
          NamedCheck(this, QStringLiteral("UseConfirmation"), QStringLiteral(TRANSLATABLE("Numer pokwitowania"))))
    , ConfirmationNumber(NamedEdit(this, QStringLiteral("ConfirmationNumber")))
    , UsePayer(NamedCheck(this, QStringLiteral("UsePayer"),
          cashIn ? QStringLiteral(TRANSLATABLE("Nazwa wpłacającego"))
                 : QStringLiteral(TRANSLATABLE("Nazwa wypłacającego"))))
    , PayerName(NamedEdit(this, QStringLiteral("PayerName")))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
    , FCashIn(cashIn)
{
    PaymentForm->setMaxVisibleItems(16);
    // These start disabled to match the unticked boxes and the first payment form, since the
    // handlers run only on a later change.
    Currency->setEnabled(false);
    ConfirmationNumber->setEnabled(false);
    PayerName->setEnabled(false);
    // Only the vertical positions set here last. Both controls of a pair start at the same place,
    // and ArrangeColumns sets their left edges and widths while keeping each y.
    AmountLabel->move(4, 70);
    Amount->move(4, 87);
    CurrencyLabel->move(4, 70);
    Currency->move(4, 87);
    UseConfirmation->move(4, 138);
    UsePayer->move(4, 138);
    ConfirmationNumber->move(4, 158);
    PayerName->move(4, 158);
    ArrangeColumns();
    // QComboBox emits activated only when the user picks an item, not when code changes the index.
    // The check boxes use toggled, which reports both.
    connect(PaymentForm, &QComboBox::activated, this, Slot([this] { PaymentFormChange(); }));
    connect(UseConfirmation, &QCheckBox::toggled, this, Slot([this] { UseConfirmationClick(); }));
    connect(UsePayer, &QCheckBox::toggled, this, Slot([this] { UsePayerClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// Calls the handlers directly, as a payment form set by code emits no activated signal and an
// unchanged check box emits no toggled. The fields then match the form in either case.
void TCashMovementView::AfterLoadState()
{
    TDeviceFormView::AfterLoadState();
    PaymentFormChange();
    UseConfirmationClick();
    UsePayerClick();
}

void TCashMovementView::PaymentFormChange()
{
    Currency->setEnabled(PaymentForm->currentIndex() == Cash::CurrencyPaymentForm);
}

void TCashMovementView::UseConfirmationClick()
{
    ConfirmationNumber->setEnabled(UseConfirmation->isChecked());
}

void TCashMovementView::UsePayerClick()
{
    PayerName->setEnabled(UsePayer->isChecked());
}

void TCashMovementView::ButtonSendClick()
{
    // A blank amount ends the click without a command or a message. Only blankness is tested; the
    // text goes into the operation as typed, including spaces around it.
    if (Amount->text().trimmed().isEmpty())
        return;
    TCashOperation op;
    op.PaymentForm = PaymentForm->currentIndex();
    op.SignaturePlace = SignaturePlace->isChecked();
    op.Amount = Amount->text();
    // A disabled field keeps its text, so the condition that enables it is checked again here.
    // Otherwise a currency typed earlier would go along with another payment form; the receipt
    // number and the payer's name below follow the same rule.
    if (op.PaymentForm == Cash::CurrencyPaymentForm)
        op.Currency = Currency->text();
    if (UseConfirmation->isChecked())
        op.ConfirmationNumber = ConfirmationNumber->text();
    if (UsePayer->isChecked())
        op.PayerName = PayerName->text();
    // The form has been read by this point, so the busy step takes only the names and the code
    // page from the session. It captures op by reference and completes it before building the
    // command.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        op.CashName = session.OptionalCashName();
        op.CashierName = session.OptionalCashierName();
        session.ExecuteChecked(FCashIn ? Cash::BuildCashInCommand(op, session.OutputCodePage())
                                       : Cash::BuildCashOutCommand(op, session.OutputCodePage()));
    });
}

void TCashMovementView::resizeEvent(QResizeEvent* event)
{
    TDeviceFormView::resizeEvent(event);
    ArrangeColumns();
}

void TCashMovementView::ArrangeColumns()
{
    // Below 120 pixels the controls keep the geometry they have. From 120 on, each column is at
    // least 54 pixels wide.
    if (width() < 120)
        return;
    // The 12 pixels are the two outer margins and the gap, 4 each. At width 443 the left column is
    // 215 wide and ends at 219; the right one starts at 223 and is 216 wide, taking the odd pixel
    // and leaving 4 at the edge.
    const int column = (width() - 12) / 2;
    for (QWidget* control : { static_cast<QWidget*>(AmountLabel), static_cast<QWidget*>(Amount),
             static_cast<QWidget*>(UseConfirmation), static_cast<QWidget*>(ConfirmationNumber) })
        control->setGeometry(4, control->y(), column, control->height());
    for (QWidget* control : { static_cast<QWidget*>(CurrencyLabel), static_cast<QWidget*>(Currency),
             static_cast<QWidget*>(UsePayer), static_cast<QWidget*>(PayerName) })
        control->setGeometry(column + 8, control->y(), width() - column - 12, control->height());
}
