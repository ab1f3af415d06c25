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

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

TRadioGroup* MakePrintingMode(QWidget* parent)
{
    auto* group = new TRadioGroup(parent);
    group->setObjectName(QStringLiteral("PrintingMode"));
    group->setTitle(L(TRANSLATABLE("Sposób drukowania")));
    group->SetItems({ L(TRANSLATABLE("Oryginał i kopia z oczekiwaniem na wciśnięcie klawisza")),
        L(TRANSLATABLE("Oryginał i kopia bez oczekiwania na wciśnięcie klawisza")), L(TRANSLATABLE("Bez kopii")) });
    group->SetItemIndex(0);
    return group;
}

} // namespace

TEFTReceiptView::TEFTReceiptView(QWidget* owner)
    : TSalesView(owner, L(TRANSLATABLE("Pokwitowanie EFT")))
    , CashDeskLabel(AddLabel(QStringLiteral("CashDeskLabel"), L(TRANSLATABLE("Numer kasy"))))
    , CashDesk(AddEdit(QStringLiteral("CashDesk"), QString()))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), L(TRANSLATABLE("Numer kasjera"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QString()))
    , ReceiptLabel(AddLabel(QStringLiteral("ReceiptLabel"), L(TRANSLATABLE("Numer paragonu"))))
    , Receipt(AddEdit(QStringLiteral("Receipt"), QString()))
    , CustomerLabel(AddLabel(QStringLiteral("CustomerLabel"), L(TRANSLATABLE("Kontrahent"))))
    , Customer(AddEdit(QStringLiteral("Customer"), QString()))
    , TIDLabel(AddLabel(QStringLiteral("TIDLabel"), QStringLiteral("TID")))
    , TID(AddEdit(QStringLiteral("TID"), QString()))
    , CardNameLabel(AddLabel(QStringLiteral("CardNameLabel"), L(TRANSLATABLE("Nazwa karty"))))
    , CardName(AddEdit(QStringLiteral("CardName"), QString()))
    , CardNumberLabel(AddLabel(QStringLiteral("CardNumberLabel"), L(TRANSLATABLE("Numer karty"))))
    , CardNumber(AddEdit(QStringLiteral("CardNumber"), QString()))
    , YearLabel(AddLabel(QStringLiteral("YearLabel"), L(TRANSLATABLE("Rok"))))
    , Year(AddEdit(QStringLiteral("Year"), QString()))
    , MonthLabel(AddLabel(QStringLiteral("MonthLabel"), L(TRANSLATABLE("Miesiąc"))))
    , Month(AddEdit(QStringLiteral("Month"), QString()))
    , AuthorizationCodeLabel(AddLabel(QStringLiteral("AuthorizationCodeLabel"), L(TRANSLATABLE("Kod autoryzacji"))))
    , AuthorizationCode(AddEdit(QStringLiteral("AuthorizationCode"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), L(TRANSLATABLE("Kwota zł"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , PrintingMode(MakePrintingMode(this))
    , PrintInformations(AddCheck(QStringLiteral("PrintInformations"),
          L(TRANSLATABLE("Linia zawierająca numer kasy / numer kasjera jest drukowana"))))
    , ButtonSend(
          AddButton(QStringLiteral("ButtonSend"), L(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TEFTReceiptView::Activate()
{
    TSalesView::Activate();
    Title->setText(OperationId() == CreditOperation ? Translate(L(TRANSLATABLE("Transakcja uznania (EFT)")))
                                                    : Translate(L(TRANSLATABLE("Pokwitowanie sprzedaży (EFT)"))));
}

void TEFTReceiptView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TEFTReceiptParams params;
        params.PrintInformations = PrintInformations->isChecked();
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
        params.Amount = Amount->text();
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::EFTReceipt::BuildEFTReceiptCommand(
            OperationId() == CreditOperation, params, session.OutputCodePage()));
    });
}

void TEFTReceiptView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { CashDesk, Cashier, Receipt }, { CashDeskLabel, CashierLabel, ReceiptLabel });
    LayOutRow(62, { Customer, TID, CardName, CardNumber }, { CustomerLabel, TIDLabel, CardNameLabel, CardNumberLabel });
    LayOutRow(102, { Year, Month, AuthorizationCode, Amount },
        { YearLabel, MonthLabel, AuthorizationCodeLabel, AmountLabel });
    PrintingMode->setGeometry(Margin, 144, width() - 2 * Margin, 80);
    PrintInformations->setGeometry(Margin, 228, width() - 2 * Margin, PrintInformations->height());
}
