/*
 * Offers five EFT actions in one form, where the chosen action decides which fields are enabled,
 * which button works and which command goes out. A send collects the edits into an order, has a
 * command built from it and executes that through the session. A read sends one of two queries and
 * puts the parsed answer into the memo. The buttons depend on two things at once, the action and
 * the remembered FActionsEnabled, so both kinds of change end in UpdateButtons.
 */
#include "Operations.Views.EFTPayment.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.DeviceAPIControls.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.OrvaAPI.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace OrvaAPI = Protocol::Commands::OrvaAPI;
using namespace Operations::Views::DeviceAPIControls;
using App::ExceptionGuard::Slot;

// The captions of ActionType must stay in the order of the action constants, because the handlers
// compare currentIndex() with them. A caption moved or inserted without changing the constants
// would send a different command than the one shown.
TEFTPaymentView::TEFTPaymentView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Płatność elektroniczna na terminalu EFT")))
    , ActionLabel(AddLabel(QStringLiteral("ActionLabel"), QStringLiteral(TRANSLATABLE("Akcja"))))
    , ActionType(AddCombo(QStringLiteral("ActionType"),
          { QStringLiteral(TRANSLATABLE("Zlecenie sprawdzenia stanu ostatniej transakcji")),
              QStringLiteral(TRANSLATABLE("Zlecenie płatności elektronicznej")),
              QStringLiteral(TRANSLATABLE("Zlecenie przerwania procesowania realizowanej płatności")),
              QStringLiteral(TRANSLATABLE("Pytanie o stan bieżącej transakcji")),
              QStringLiteral(TRANSLATABLE("Pytanie o stan ostatniej transakcji")) },
          PaymentOrder))
    , TransactionIdLabel(AddLabel(QStringLiteral("TransactionIdLabel"), QStringLiteral(TRANSLATABLE("Numer paragonu"))))
    , TransactionId(AddEdit(QStringLiteral("TransactionId"), QStringLiteral("123")))
    , GrossAmountLabel(AddLabel(QStringLiteral("GrossAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota brutto"))))
    , GrossAmount(AddEdit(QStringLiteral("GrossAmount"), QStringLiteral("123")))
    , NetAmountLabel(AddLabel(QStringLiteral("NetAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota netto"))))
    , NetAmount(AddEdit(QStringLiteral("NetAmount"), QStringLiteral("100")))
    , VATAmountLabel(AddLabel(QStringLiteral("VATAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota VAT"))))
    , VATAmount(AddEdit(QStringLiteral("VATAmount"), QStringLiteral("23")))
    , CashbackAmountLabel(
          AddLabel(QStringLiteral("CashbackAmountLabel"), QStringLiteral(TRANSLATABLE("Kwota cashback"))))
    , CashbackAmount(AddEdit(QStringLiteral("CashbackAmount"), QStringLiteral("0")))
    , CashbackLimitLabel(AddLabel(QStringLiteral("CashbackLimitLabel"), QStringLiteral(TRANSLATABLE("Limit cashback"))))
    , CashbackLimit(AddEdit(QStringLiteral("CashbackLimit"), QStringLiteral("1000")))
    , CurrencyCodeLabel(AddLabel(QStringLiteral("CurrencyCodeLabel"), QStringLiteral(TRANSLATABLE("Kod waluty"))))
    , CurrencyCode(AddEdit(QStringLiteral("CurrencyCode"), QStringLiteral("PLN")))
    , AdditionalDataLabel(
          AddLabel(QStringLiteral("AdditionalDataLabel"), QStringLiteral(TRANSLATABLE("Dodatkowe dane"))))
    , AdditionalData(AddEdit(QStringLiteral("AdditionalData"), QString()))
    , DataReadLabel(AddLabel(QStringLiteral("DataReadLabel"), QStringLiteral(TRANSLATABLE("Odczytane informacje"))))
    , DataRead(AddMemo(QStringLiteral("DataRead")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 380);
    DataRead->setReadOnly(true);
    DataRead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataRead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. That is
    // why the constructor and AfterLoadState call ActionTypeChange themselves.
    connect(ActionType, &QComboBox::activated, this, Slot([this] { ActionTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ActionTypeChange();
    ArrangeControls();
}

void TEFTPaymentView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Runs after the base has loaded the state, so the enabled fields and buttons match an action
    // that was restored without the activated signal.
    ActionTypeChange();
}

void TEFTPaymentView::SetActionsEnabled(bool enabled)
{
    // Remembered and not just applied, since a later change of action works out the buttons anew.
    // Without the flag, picking another action would enable a button while actions are switched
    // off.
    FActionsEnabled = enabled;
    UpdateButtons();
}

void TEFTPaymentView::ActionTypeChange()
{
    const int action = ActionType->currentIndex();
    // The two groups are never enabled together, and AbortOrder leaves both off: the abort command
    // carries no order fields and nothing of its answer is shown in the memo.
    EnableAll({ TransactionId, TransactionIdLabel, GrossAmount, GrossAmountLabel, NetAmount, NetAmountLabel, VATAmount,
                  VATAmountLabel, CashbackAmount, CashbackAmountLabel, CashbackLimit, CashbackLimitLabel, CurrencyCode,
                  CurrencyCodeLabel, AdditionalData, AdditionalDataLabel },
        action == CheckLastOrder || action == PaymentOrder);
    EnableAll({ DataRead, DataReadLabel }, action == CurrentStateQuery || action == LastStateQuery);
    UpdateButtons();
}

void TEFTPaymentView::UpdateButtons()
{
    const int action = ActionType->currentIndex();
    // At most one of the two buttons is enabled, as the send and read actions do not overlap. An
    // index of -1, when nothing is chosen, matches no action and disables both.
    ButtonSend->setEnabled(
        FActionsEnabled && (action == CheckLastOrder || action == PaymentOrder || action == AbortOrder));
    ButtonRead->setEnabled(FActionsEnabled && (action == CurrentStateQuery || action == LastStateQuery));
}

TEFTPaymentOrder TEFTPaymentView::GetOrder() const
{
    TEFTPaymentOrder order;
    order.ActionIndex = ActionType->currentIndex();
    order.TransactionId = TransactionId->text().trimmed();
    order.GrossAmount = GrossAmount->text().trimmed();
    order.NetAmount = NetAmount->text().trimmed();
    order.VATAmount = VATAmount->text().trimmed();
    order.CashbackAmount = CashbackAmount->text().trimmed();
    order.CashbackLimit = CashbackLimit->text().trimmed();
    order.CurrencyCode = CurrencyCode->text().trimmed();
    order.AdditionalData = AdditionalData->text().trimmed();
    return order;
}

void TEFTPaymentView::ButtonSendClick()
{
    // The action and the order are taken before the busy run starts, so the command follows the
    // form as it stood at the click, whatever happens to the controls during the run.
    const int action = ActionType->currentIndex();
    const TEFTPaymentOrder order = GetOrder();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // Only the first two actions use the order, and its ActionIndex goes along to the builder.
        // The abort is a fixed command, and with a query action nothing is sent.
        if (action == CheckLastOrder || action == PaymentOrder)
            session.ExecuteChecked(OrvaAPI::BuildEFTPaymentCommand(order, session.OutputCodePage()));
        else if (action == AbortOrder)
            session.ExecuteChecked(OrvaAPI::EFTAbortCommand);
    });
}

void TEFTPaymentView::ButtonReadClick()
{
    const int action = ActionType->currentIndex();
    // Needed for direct calls, which the disabled button does not stop. Without it the three
    // ordering actions would fall through to the last-state query, because withState only tells
    // CurrentStateQuery from the rest.
    if (action != CurrentStateQuery && action != LastStateQuery)
        return;
    // One flag picks the query and also tells the parser which answer to expect. Keep the two
    // together, so that an answer is not parsed as that of the other query.
    const bool withState = action == CurrentStateQuery;
    QStringList lines;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            lines = OrvaAPI::ParseEFTPaymentResult(
                session.SendAndReceive(withState ? OrvaAPI::EFTCurrentStateQuery : OrvaAPI::EFTLastStateQuery, true),
                withState, session.InputCodePage());
        }))
        return;
    // Reached only when the run returned true, so a failed read leaves the lines of the previous
    // one in view.
    Operations::Views::State::SetMemoLines(DataRead, lines);
}

void TEFTPaymentView::ArrangeControls()
{
    // The buttons are placed first, because the memo at the end is stretched down to
    // ButtonSend->y().
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { ActionType }, { ActionLabel });
    LayOutRow(70, { TransactionId, GrossAmount, NetAmount, VATAmount },
        { TransactionIdLabel, GrossAmountLabel, NetAmountLabel, VATAmountLabel });
    LayOutRow(116, { CashbackAmount, CashbackLimit, CurrencyCode, AdditionalData },
        { CashbackAmountLabel, CashbackLimitLabel, CurrencyCodeLabel, AdditionalDataLabel });
    // qMax keeps the width from going negative when the view is narrower than its two margins.
    DataReadLabel->setGeometry(Margin, 162, qMax(0, width() - 2 * Margin), DataReadLabel->height());
    StretchDownTo(DataRead, 179, ButtonSend->y());
}
