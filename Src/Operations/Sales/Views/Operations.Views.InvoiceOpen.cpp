/*
 * Collects the header of an invoice, sends it as the opening command and, once that has succeeded,
 * resets the line numbering shared with other views. Params copies the controls into a record
 * without checking them; ButtonSendClick then validates the payment date if it is in use, builds
 * the command and executes it in the busy section. The reset has to come last, because a failed
 * open must not disturb the numbers of lines already counted.
 */
#include "Operations.Views.InvoiceOpen.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.LineNumbering.h"
#include "Operations.Views.SelectorDate.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using App::ExceptionGuard::Slot;

namespace {

// The proposed payment term, used only for the selector's starting value: a form created on 1
// March offers 15 March.
constexpr int PaymentTermDays = 14;

// The parent owns the selector. The geometry given here is provisional and is replaced by
// ArrangeControls once the view is wide enough to be arranged.
TDateTimeSelector* AddPaymentDate(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QStringLiteral("FPaymentDate"));
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime().addDays(PaymentTermDays)));
    selector->setGeometry(4, 168, 250, 24);
    return selector;
}

} // namespace

// The combo entries are read back by index, so their order is part of what is sent: invoice type 0
// is the offline VAT invoice and 3 the online pharmacy one. Inserting an entry in the middle would
// shift the meaning of those after it. The combos start at index 0.
TInvoiceOpenView::TInvoiceOpenView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Początek faktury")))
    , InvoiceTypeLabel(AddLabel(QStringLiteral("InvoiceTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj faktury"))))
    , InvoiceType(AddCombo(QStringLiteral("InvoiceType"),
          { QStringLiteral(TRANSLATABLE("Faktura VAT (offline)")), QStringLiteral(TRANSLATABLE("Faktura VAT (online)")),
              QStringLiteral(TRANSLATABLE("Apteczna faktura VAT (offline)")),
              QStringLiteral(TRANSLATABLE("Apteczna faktura VAT (online)")) },
          0))
    , NumberLabel(AddLabel(QStringLiteral("NumberLabel"), QStringLiteral(TRANSLATABLE("Numer"))))
    , Number(AddEdit(QStringLiteral("Number"), QString()))
    , AddMargin(AddCheck(QStringLiteral("AddMargin"), QStringLiteral(TRANSLATABLE("Margines"))))
    , AddPlaceForSigns(AddCheck(QStringLiteral("AddPlaceForSigns"), QStringLiteral(TRANSLATABLE("Miejsce na podpisy"))))
    , UsePaymentDate(AddCheck(QStringLiteral("UsePaymentDate"), QStringLiteral(TRANSLATABLE("Termin płatności"))))
    , PLInNIP(AddCheck(
          QStringLiteral("PLInNIP"), QStringLiteral(TRANSLATABLE("NIP sprzedawcy ma być poprzedzony literami PL"))))
    , AdditionalCopyCountLabel(
          AddLabel(QStringLiteral("AdditionalCopyCountLabel"), QStringLiteral(TRANSLATABLE("Kopie"))))
    , AdditionalCopyCount(AddEdit(QStringLiteral("AdditionalCopyCount"), QStringLiteral("1")))
    , BuyerLabel(AddLabel(QStringLiteral("BuyerLabel"), QStringLiteral(TRANSLATABLE("Nabywca"))))
    , Buyer(AddEdit(QStringLiteral("Buyer"), QString()))
    , NIPLabel(AddLabel(QStringLiteral("NIPLabel"), QStringLiteral(TRANSLATABLE("NIP nabywcy"))))
    , NIP(AddEdit(QStringLiteral("NIP"), QString()))
    , PaymentTypeLabel(AddLabel(QStringLiteral("PaymentTypeLabel"), QStringLiteral(TRANSLATABLE("Forma płatności"))))
    , PaymentType(AddEdit(QStringLiteral("PaymentType"), QString()))
    , CustomerLabel(AddLabel(QStringLiteral("CustomerLabel"), QStringLiteral(TRANSLATABLE("Odbiorca"))))
    , Customer(AddEdit(QStringLiteral("Customer"), QString()))
    , SellerLabel(AddLabel(QStringLiteral("SellerLabel"), QStringLiteral(TRANSLATABLE("Sprzedawca"))))
    , Seller(AddEdit(QStringLiteral("Seller"), QString()))
    , DescriptionLabel(AddLabel(QStringLiteral("DescriptionLabel"), QStringLiteral(TRANSLATABLE("Oznaczenie kopii"))))
    , Description(AddCombo(QStringLiteral("Description"),
          { QStringLiteral(TRANSLATABLE("Brak")), QStringLiteral(TRANSLATABLE("Oryginal")),
              QStringLiteral(TRANSLATABLE("Oryginal i kopia")) },
          0))
    , SystemNumberLabel(AddLabel(QStringLiteral("SystemNumberLabel"), QStringLiteral(TRANSLATABLE("Numer systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QString()))
    , FormTypeLabel(AddLabel(QStringLiteral("FormTypeLabel"), QStringLiteral(TRANSLATABLE("Forma wydruku"))))
    , FormType(AddCombo(QStringLiteral("FormType"),
          { QStringLiteral(TRANSLATABLE("0. Wydruk na SLIPIE - długi")),
              QStringLiteral(TRANSLATABLE("1. Wydruk na SLIPIE - krótki")),
              QStringLiteral(TRANSLATABLE("2. Wydruk na rolce kasowej")),
              QStringLiteral(TRANSLATABLE("3. Wydruk na rolce kasowej - skrócony")) },
          0))
    , AdditionalLinesLabel(
          AddLabel(QStringLiteral("AdditionalLinesLabel"), QStringLiteral(TRANSLATABLE("Linie dodatkowe"))))
    , AdditionalLines(AddMemo(QStringLiteral("AdditionalLines")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FPaymentDate(AddPaymentDate(this))
{
    connect(UsePaymentDate, &QCheckBox::toggled, this, Slot([this] { UsePaymentDateClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The box has not emitted toggled yet, so the selector's enabled state is set once by hand.
    UsePaymentDateClick();
}

void TInvoiceOpenView::UsePaymentDateClick()
{
    // Clearing the box only disables the selector; the date in it is kept and is there again when
    // the box is checked.
    FPaymentDate->setEnabled(UsePaymentDate->isChecked());
}

// Only reads the controls and changes nothing, so it can be called at any time after construction.
// Texts are taken as typed, and no field is refused here.
TInvoiceOpenParams TInvoiceOpenView::Params() const
{
    TInvoiceOpenParams params;
    params.InvoiceTypeIdx = InvoiceType->currentIndex();
    params.DescriptionIdx = Description->currentIndex();
    params.FormTypeIdx = FormType->currentIndex();
    params.Number = Number->text();
    // Stays text, so an empty or non-numeric count reaches the command builder as it is.
    params.AdditionalCopyCount = AdditionalCopyCount->text();
    params.Buyer = Buyer->text();
    params.NIP = NIP->text();
    params.PaymentType = PaymentType->text();
    params.Customer = Customer->text();
    params.Seller = Seller->text();
    params.SystemNumber = SystemNumber->text();
    params.AddMargin = AddMargin->isChecked();
    params.AddPlaceForSigns = AddPlaceForSigns->isChecked();
    params.PLInNIP = PLInNIP->isChecked();
    params.UsePaymentDate = UsePaymentDate->isChecked();
    // Copied even when the box is clear; UsePaymentDate travels along to tell whether the date
    // counts. ButtonSendClick runs its own reading of the selector before sending a date in use.
    params.PaymentDate = FPaymentDate->DateTime();
    params.AdditionalLines = Operations::Views::State::MemoLines(AdditionalLines);
    return params;
}

void TInvoiceOpenView::ButtonSendClick()
{
    // A snapshot of the form, taken before the date check. That check runs only with the box
    // checked, so an unreadable date in a disabled selector does not block the sending.
    TInvoiceOpenParams params = Params();
    // A payment date the selector cannot read is refused, not sent as a
    // date of its own making.
    if (params.UsePaymentDate && !Operations::Views::SelectorDate::TryTakeDate(*FPaymentDate, params.PaymentDate))
        return;
    // Built before the busy section starts, so if building throws, nothing has been sent and the
    // line numbering is not reset.
    const QByteArray command
        = Protocol::Commands::InvoiceOpen::BuildInvoiceOpenCommand(params, Device().OutputCodePage());
    // A dropped or failed open leaves the numbering of the lines alone.
    if (Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { Device().ExecuteChecked(command); }))
        Operations::Views::LineNumbering::ResetLineNumbers();
}

void TInvoiceOpenView::ArrangeControls()
{
    // The widths below come from subtracting margins, so a very narrow view is left alone and its
    // controls keep their previous geometry.
    if (width() < 120)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(
        22, { InvoiceType, Number, AdditionalCopyCount }, { InvoiceTypeLabel, NumberLabel, AdditionalCopyCountLabel });
    // Two equal columns with a margin at each side and one between. With a width of 424 and a
    // margin of 8, half is (424 - 24) / 2 = 200: the left column starts at 8, the right one at 216
    // and ends at 416.
    const int half = (width() - 3 * Margin) / 2;
    AddMargin->setGeometry(Margin, 66, half, AddMargin->height());
    AddPlaceForSigns->setGeometry(2 * Margin + half, 66, half, AddPlaceForSigns->height());
    PLInNIP->setGeometry(Margin, 86, width() - 2 * Margin, PLInNIP->height());
    LayOutRow(106, { Buyer, NIP }, { BuyerLabel, NIPLabel });
    UsePaymentDate->setGeometry(Margin, 148, half, UsePaymentDate->height());
    PaymentTypeLabel->setGeometry(2 * Margin + half, 148, half, PaymentTypeLabel->height());
    // The selector takes its preferred width but never more than its column, so it cannot run
    // under the payment type beside it.
    FPaymentDate->setGeometry(Margin, 168, std::min(half, FPaymentDate->sizeHint().width()), 24);
    // Takes the remaining width instead of half, which absorbs the pixel lost in the division: at
    // a width of 425 and a margin of 8, half is 200 and this edit gets 201.
    PaymentType->setGeometry(2 * Margin + half, 168, width() - 3 * Margin - half, PaymentType->height());
    LayOutRow(196, { Customer, Seller }, { CustomerLabel, SellerLabel });
    LayOutRow(238, { Description, SystemNumber, FormType }, { DescriptionLabel, SystemNumberLabel, FormTypeLabel });
    AdditionalLinesLabel->setGeometry(Margin, 280, width() - 2 * Margin, AdditionalLinesLabel->height());
    // The memo's lower limit is the top of the button but at least 358, which reserves 60 pixels
    // for it in a low window. A button at 500 gives 500; one at 320 gives 358.
    StretchDownTo(AdditionalLines, 298, qMax(ButtonSend->y(), 298 + 60));
}
