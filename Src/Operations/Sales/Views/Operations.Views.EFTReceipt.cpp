/*
 * Collects the details of a card payment and sends them as one EFT receipt command, in a sale or a
 * credit variant. The operation id decides the variant twice: Activate picks the title from it,
 * and ButtonSendClick passes the same comparison to the command builder. The controls are created
 * in the constructor's initialiser list and read only at the moment of sending, so nothing about
 * the payment is kept outside them.
 */
#include "Operations.Views.EFTReceipt.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.EFTReceipt.h"
#include "Translation.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// The position of an entry is the value sent as PrintingMode: 0 prints original and copy with a
// wait for a key, 1 prints both without the wait, 2 prints no copy. Reordering the entries would
// change the meaning of the index.
TRadioGroup* MakePrintingMode(QWidget* parent)
{
    auto* group = new TRadioGroup(parent);
    group->setObjectName(QStringLiteral("PrintingMode"));
    group->setTitle(QString::fromUtf8(TRANSLATABLE("Sposób drukowania")));
    group->SetItems({ QString::fromUtf8(TRANSLATABLE("Oryginał i kopia z oczekiwaniem na wciśnięcie klawisza")),
        QString::fromUtf8(TRANSLATABLE("Oryginał i kopia bez oczekiwania na wciśnięcie klawisza")),
        QString::fromUtf8(TRANSLATABLE("Bez kopii")) });
    // Selects the first entry, so an untouched form prints both and waits for a key.
    group->SetItemIndex(0);
    return group;
}

} // namespace

// The control pointers are const members and so must be set in the initialiser list. The base
// class is constructed before them, which lets the Add helpers already use the view. The text
// fields start empty.
TEFTReceiptView::TEFTReceiptView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Pokwitowanie EFT")))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), QString::fromUtf8(TRANSLATABLE("Numer kasy"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QString()))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QString::fromUtf8(TRANSLATABLE("Numer kasjera"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , ReceiptLabel(AddLabel(QStringLiteral("ReceiptLabel"), QString::fromUtf8(TRANSLATABLE("Numer paragonu"))))
    , Receipt(AddEdit(QStringLiteral("Receipt"), QString()))
    , CustomerLabel(AddLabel(QStringLiteral("CustomerLabel"), QString::fromUtf8(TRANSLATABLE("Kontrahent"))))
    , Customer(AddEdit(QStringLiteral("Customer"), QString()))
    , TIDLabel(AddLabel(QStringLiteral("TIDLabel"), QStringLiteral("TID")))
    , TID(AddEdit(QStringLiteral("TID"), QString()))
    , CardNameLabel(AddLabel(QStringLiteral("CardNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa karty"))))
    , CardName(AddEdit(QStringLiteral("CardName"), QString()))
    , CardNumberLabel(AddLabel(QStringLiteral("CardNumberLabel"), QString::fromUtf8(TRANSLATABLE("Numer karty"))))
    , CardNumber(AddEdit(QStringLiteral("CardNumber"), QString()))
    , YearLabel(AddLabel(QStringLiteral("YearLabel"), QString::fromUtf8(TRANSLATABLE("Rok"))))
    , Year(AddEdit(QStringLiteral("Year"), QString()))
    , MonthLabel(AddLabel(QStringLiteral("MonthLabel"), QString::fromUtf8(TRANSLATABLE("Miesiąc"))))
    , Month(AddEdit(QStringLiteral("Month"), QString()))
    , AuthorizationCodeLabel(
          AddLabel(QStringLiteral("AuthorizationCodeLabel"), QString::fromUtf8(TRANSLATABLE("Kod autoryzacji"))))
    , AuthorizationCode(AddEdit(QStringLiteral("AuthorizationCode"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QString::fromUtf8(TRANSLATABLE("Kwota zł"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , PrintingMode(MakePrintingMode(this))
    , PrintInformations(AddCheck(QStringLiteral("PrintInformations"),
          QString::fromUtf8(TRANSLATABLE("Linia zawierająca numer kasy / numer kasjera jest drukowana"))))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// The title is chosen on each activation and not in the constructor, because one view serves both
// operations. Operation 32 gets the credit title; another id gets the sale title.
void TEFTReceiptView::Activate()
{
    TSalesView::Activate();
    Title->setText(OperationId() == CreditOperation
            ? Translate(QString::fromUtf8(TRANSLATABLE("Transakcja uznania (EFT)")))
            : Translate(QString::fromUtf8(TRANSLATABLE("Pokwitowanie sprzedaży (EFT)"))));
}

void TEFTReceiptView::ButtonSendClick()
{
    // Reading the fields, building the command and sending it all happen inside the busy section,
    // which is given the button to disable.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TEFTReceiptParams params;
        params.PrintInformations = PrintInformations->isChecked();
        // The raw index goes out, so it must keep to the entry order set in MakePrintingMode.
        params.PrintingMode = PrintingMode->ItemIndex();
        params.CashDesk = CashDesk->text();
        params.Cashier = Cashier->text();
        params.Receipt = Receipt->text();
        params.Customer = Customer->text();
        params.TID = TID->text();
        params.CardName = CardName->text();
        params.CardNumber = CardNumber->text();
        params.Year = Year->text();
        params.Month = Month->text();
        params.AuthorizationCode = AuthorizationCode->text();
        // The amount is passed as typed, without parsing or rounding here; the same goes for the
        // year and month.
        params.Amount = Amount->text();
        TDeviceSession& session = Device();
        // The first argument is true for the credit operation. It must stay the same test as in
        // Activate, or the title would announce one kind of receipt while the other is printed.
        session.ExecuteChecked(Protocol::Commands::EFTReceipt::BuildEFTReceiptCommand(
            OperationId() == CreditOperation, params, session.OutputCodePage()));
    });
}

void TEFTReceiptView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The two lists of a row pair up by position, so a control added to one needs its label at the
    // same place in the other.
    LayOutRow(22, { CashDesk, Cashier, Receipt }, { CashDeskLabel, CashierLabel, ReceiptLabel });
    LayOutRow(62, { Customer, TID, CardName, CardNumber }, { CustomerLabel, TIDLabel, CardNameLabel, CardNumberLabel });
    LayOutRow(102, { Year, Month, AuthorizationCode, Amount },
        { YearLabel, MonthLabel, AuthorizationCodeLabel, AmountLabel });
    // The group at least as high as its three buttons need; the box follows
    // it.
    PrintingMode->setGeometry(Margin, 144, width() - 2 * Margin, qMax(80, PrintingMode->minimumSizeHint().height()));
    // Placed from the group's actual height, since a larger font can make the group taller. With
    // the minimum of 80 the box starts at 144 + 80 + 4 = 228; with a group of 96 it starts at 244.
    PrintInformations->setGeometry(
        Margin, PrintingMode->y() + PrintingMode->height() + 4, width() - 2 * Margin, PrintInformations->height());
}
