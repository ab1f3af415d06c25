/*
 * Edits the print options of an invoice on three tabbed pages and sends them as one command. The
 * selected protocol controls which fields are enabled, yet Params reads every field regardless and
 * passes the protocol index along with them. Layout works on two levels: ArrangeControls places
 * the tab widget and the button, and resize hooks then arrange the contents of each page. The rows
 * of the option list must stay in step with the PrintOptions table, because the check marks are
 * read back by index.
 */
#include "Operations.Views.InvoiceOptions.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Sales.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace InvoiceOptions = Protocol::Commands::InvoiceOptions;
using App::ExceptionGuard::Slot;

namespace {

// Used both when a date selector is created and when the general page is laid out, where it also
// sets how far right the payment date starts.
constexpr int SelectorWidth = 200;
constexpr int DefaultPaymentTermDays = 14;

// The page belongs to the tab widget, and the order of the calls gives the order of the tabs: the
// first page added has index 0, which the constructor selects.
QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

QTabWidget* AddPages(QWidget* parent)
{
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QStringLiteral("PageControl"));
    return pages;
}

// An offset of 0 gives today, as for the sale date; 14 gives the same weekday two weeks later, as
// for the payment date.
TDateTimeSelector* AddDate(QWidget* parent, const QString& name, int daysFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(name);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addDays(daysFromToday)));
    selector->resize(SelectorWidth, 24);
    return selector;
}

// Adds one row per table entry in table order, so row i stands for option i. Params depends on
// this; sorting the list or adding other rows would assign the marks to the wrong options.
QListWidget* AddOptionList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("PrintingOptions"));
    for (const InvoiceOptions::TPrintOption& option : InvoiceOptions::PrintOptions) {
        // Passing the list to the item's constructor both appends the item and hands over its
        // ownership, so there is no separate add call.
        auto* item = new QListWidgetItem(QString::fromUtf8(option.Text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a checkbox only after it has been given a check state, so even the
        // unchecked state must be set.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

TPrintTextEditorFrame* AddOptionsEditor(QWidget* parent)
{
    auto* editor = new TPrintTextEditorFrame(parent);
    editor->setObjectName(QStringLiteral("Editor"));
    return editor;
}

} // namespace

// SetControlParent, called through the comma operator, redirects the Add calls that follow: from
// IdentifierTypeLabel on, controls land on the general page, until the null before ButtonSend ends
// this. Members are initialised in the order the class declares them, not in the order written
// here, so moving a declaration can put a control on the wrong parent. PageControl must likewise
// be declared before the pages that use it.
TInvoiceOptionsView::TInvoiceOptionsView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Opcje faktury")))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , Protocol(AddCombo(
          QStringLiteral("Protocol"), { QStringLiteral(TRANSLATABLE("Standardowa")), QStringLiteral("2017") }, 0))
    , PageControl(AddPages(this))
    , TabGeneral(AddPage(PageControl, QStringLiteral("TabGeneral"), QStringLiteral(TRANSLATABLE("Ogólne"))))
    , TabOptions(AddPage(PageControl, QStringLiteral("TabOptions"), QStringLiteral(TRANSLATABLE("Opcje wydruku"))))
    , TabExtra(AddPage(PageControl, QStringLiteral("TabExtra"), QStringLiteral(TRANSLATABLE("Informacje dodatkowe"))))
    , IdentifierTypeLabel((SetControlParent(TabGeneral),
          AddLabel(QStringLiteral("IdentifierTypeLabel"), QStringLiteral(TRANSLATABLE("Typ identyfikatora")))))
    , IdentifierType(AddCombo(QStringLiteral("IdentifierType"),
          { QStringLiteral("NIP"), QStringLiteral("REGON"), QStringLiteral("PESEL") }, 0))
    , AdditionalCopyCountLabel(AddLabel(
          QStringLiteral("AdditionalCopyCountLabel"), QStringLiteral(TRANSLATABLE("Liczba kopii dodatkowych"))))
    , AdditionalCopyCount(AddEdit(QStringLiteral("AdditionalCopyCount"), QString()))
    , BuyerOptionsLabel(AddLabel(QStringLiteral("BuyerOptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje kupującego"))))
    , BuyerOptions(AddCombo(QStringLiteral("BuyerOptions"),
          { QStringLiteral(TRANSLATABLE("Tylko blok informacyjny")),
              QStringLiteral(TRANSLATABLE("Nazwa kupującego oraz blok informacyjny")),
              QStringLiteral(TRANSLATABLE("Brak informacji o kupującym")) },
          0))
    , SellerOptionsLabel(
          AddLabel(QStringLiteral("SellerOptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje sprzedającego"))))
    , SellerOptions(AddCombo(QStringLiteral("SellerOptions"),
          { QStringLiteral(TRANSLATABLE("Tylko blok informacyjny")),
              QStringLiteral(TRANSLATABLE("Nazwa sprzedającego oraz blok informacyjny")),
              QStringLiteral(TRANSLATABLE("Brak informacji o sprzedającym")) },
          0))
    , PurchaserLabelOptionsLabel(
          AddLabel(QStringLiteral("PurchaserLabelOptionsLabel"), QStringLiteral(TRANSLATABLE("Etykieta nabywcy/odb."))))
    , PurchaserLabelOptions(AddCombo(QStringLiteral("PurchaserLabelOptions"),
          { QStringLiteral(TRANSLATABLE("Wydruk etykiety Nabywca")),
              QStringLiteral(TRANSLATABLE("Wydruk etykiety Odbiorca (zamiast Nabywca)")) },
          0))
    , SaleDateLabel(AddLabel(QStringLiteral("SaleDateLabel"), QStringLiteral(TRANSLATABLE("Data sprzedaży"))))
    , PaymentDateLabel(AddLabel(QStringLiteral("PaymentDateLabel"), QStringLiteral(TRANSLATABLE("Data płatności"))))
    , PaymentDateAndForm(
          AddCheck(QStringLiteral("PaymentDateAndForm"), QStringLiteral(TRANSLATABLE("Wysyłaj datę płatności"))))
    , PaymentFormLabel(AddLabel(QStringLiteral("PaymentFormLabel"), QStringLiteral(TRANSLATABLE("Forma płatności"))))
    , PaymentForm(AddEdit(QStringLiteral("PaymentForm"), QString()))
    , CustomerLabel(AddLabel(QStringLiteral("CustomerLabel"), QStringLiteral(TRANSLATABLE("Nabywca"))))
    , Customer(AddEdit(QStringLiteral("Customer"), QString()))
    , SellerLabel(AddLabel(QStringLiteral("SellerLabel"), QStringLiteral(TRANSLATABLE("Sprzedawca"))))
    , Seller(AddEdit(QStringLiteral("Seller"), QString()))
    , PaidLabel(AddLabel(QStringLiteral("PaidLabel"), QStringLiteral(TRANSLATABLE("Zapłacono"))))
    , Paid(AddEdit(QStringLiteral("Paid"), QString()))
    , SystemNumberLabel(AddLabel(QStringLiteral("SystemNumberLabel"), QStringLiteral(TRANSLATABLE("Numer systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QString()))
    , BuyerLabel(AddLabel(QStringLiteral("BuyerLabel"), QStringLiteral(TRANSLATABLE("Odbiorca"))))
    , Buyer(AddEdit(QStringLiteral("Buyer"), QString()))
    , PrintingOptions(AddOptionList(TabOptions))
    , Editor(AddOptionsEditor(TabExtra))
    , ButtonSend((SetControlParent(nullptr),
          AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
              QStringLiteral("fiscalprinterwrite"))))
    , SaleDate(AddDate(TabGeneral, QStringLiteral("SaleDate"), 0))
    , PaymentDate(AddDate(TabGeneral, QStringLiteral("PaymentDate"), DefaultPaymentTermDays))
{
    PaymentDateAndForm->adjustSize();
    PageControl->setCurrentIndex(0);
    // The activated signal is emitted for a user's choice only, not when code sets the index. That
    // is why the constructor and AfterLoadState call ProtocolChange themselves.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The tab widget sizes its pages, so their contents are arranged when a page itself is resized
    // and not in ArrangeControls. The list and the editor simply fill their pages.
    OnResized(TabGeneral, [this] { ArrangeGeneralPage(); });
    OnResized(TabOptions, [this] { PrintingOptions->setGeometry(TabOptions->rect()); });
    OnResized(TabExtra, [this] { Editor->setGeometry(TabExtra->rect()); });
    ProtocolChange();
}

void TInvoiceOptionsView::AfterLoadState()
{
    // Restoring the combo from code emits no activated signal, so without this call the fields
    // would keep the enabled state of the previous protocol.
    ProtocolChange();
}

// Enables the fields of the 2017 protocol and greys them out for the standard one. Their contents
// are kept, so switching back and forth loses nothing.
void TInvoiceOptionsView::ProtocolChange()
{
    // Compares a combo position with a protocol constant, so the order of the combo's entries must
    // match the constants.
    const bool is2017 = Protocol->currentIndex() == InvoiceOptions::Protocol2017;
    PurchaserLabelOptions->setEnabled(is2017);
    PurchaserLabelOptionsLabel->setEnabled(is2017);
    Buyer->setEnabled(is2017);
    BuyerLabel->setEnabled(is2017);
    Editor->setEnabled(is2017);
}

// Takes a snapshot of all three pages, whichever is visible. Fields disabled by the protocol are
// included; the protocol index in the record tells the command builder which form is meant.
TInvoiceOptionsParams TInvoiceOptionsView::Params() const
{
    namespace Sales = Protocol::Commands::Sales;
    TInvoiceOptionsParams params;
    params.Protocol = Protocol->currentIndex();
    params.IdentifierType = IdentifierType->currentIndex();
    params.BuyerOptions = BuyerOptions->currentIndex();
    params.SellerOptions = SellerOptions->currentIndex();
    params.PurchaserLabelOptions = PurchaserLabelOptions->currentIndex();
    params.AdditionalCopyCount = AdditionalCopyCount->text();
    // The two dates use different masks: 5 March 2024 is 24;03;05 as a sale date and 2024-03-05 as
    // a payment date. They are not interchangeable.
    params.SaleDate = Sales::FormatDateTime(SaleDate->DateTime(), QStringLiteral("yy;mm;dd"));
    params.PaymentDate = Sales::FormatDateTime(PaymentDate->DateTime(), QStringLiteral("yyyy-mm-dd"));
    // The payment date is formatted whether or not this box is checked; the flag carries the
    // user's choice.
    params.PaymentDateAndForm = PaymentDateAndForm->isChecked();
    params.PaymentForm = PaymentForm->text();
    params.Customer = Customer->text();
    params.Seller = Seller->text();
    params.Paid = Paid->text();
    params.SystemNumber = SystemNumber->text();
    params.Buyer = Buyer->text();
    params.AdditionalInfo = Editor->FormattedText();
    // Reads row i into option i. A row that does not exist yields a null item and counts as
    // unchecked, so a shorter list cannot cause a null dereference.
    for (int i = 0; i < InvoiceOptions::PrintOptionCount; ++i) {
        const QListWidgetItem* item = PrintingOptions->item(i);
        params.PrintOptions[i] = item && item->checkState() == Qt::Checked;
    }
    return params;
}

void TInvoiceOptionsView::ButtonSendClick()
{
    // The form is read inside the busy section, and the command is complete before ExecuteChecked
    // starts, so an exception while building it sends nothing.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        Device().ExecuteChecked(InvoiceOptions::BuildInvoiceOptionsCommand(Params(), Device().OutputCodePage()));
    });
}

void TInvoiceOptionsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Protocol }, { ProtocolLabel });
    // The pages end 8 pixels above the button: with the button at 400 the height is 400 - 8 - 64 =
    // 328. The limits keep the width from going negative and the height from falling below 120 in
    // a small window.
    PageControl->setGeometry(Margin, 64, qMax(0, width() - 2 * Margin), qMax(120, ButtonSend->y() - 8 - 64));
}

// Measures the page and not the view, because the tab widget's frame makes the page narrower.
void TInvoiceOptionsView::ArrangeGeneralPage()
{
    const int width = TabGeneral->width();
    // Sets the vertical positions first, then spreads the controls across the width, and last
    // gives each label the width of its control, which is known only after the spreading. The
    // lists pair up by position, and there must be at least as many controls as labels.
    const auto row = [&](int top, const QList<QWidget*>& controls, const QList<QWidget*>& labels) {
        for (QWidget* label : labels)
            label->move(label->x(), top);
        for (QWidget* control : controls)
            control->move(control->x(), top + 17);
        SpreadControlsIn(width, controls, labels, Margin);
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->resize(controls[i]->width(), labels[i]->height());
    };
    // Rows follow one another at a pitch of 42, and each control sits 17 below the top of its
    // label: the first label is at 4 and its control at 21.
    row(4, { IdentifierType, AdditionalCopyCount }, { IdentifierTypeLabel, AdditionalCopyCountLabel });
    row(46, { BuyerOptions, SellerOptions }, { BuyerOptionsLabel, SellerOptionsLabel });
    row(88, { PurchaserLabelOptions, PaymentForm }, { PurchaserLabelOptionsLabel, PaymentFormLabel });
    // The dates sit on their labels' row, beside the payment form.
    SaleDateLabel->setGeometry(Margin, 130, SelectorWidth, SaleDateLabel->height());
    // Borrows the height of the payment form's edit so that the selectors match the edits; 147 is
    // the label's 130 plus the usual 17.
    SaleDate->setGeometry(Margin, 147, SelectorWidth, PaymentForm->height());
    // The label must be shrunk to its caption before the checkbox is placed, since the box starts
    // 12 pixels after the label's right edge. With a margin of 8 the label starts at 220; if its
    // caption is 90 wide, the box starts at 322.
    PaymentDateLabel->adjustSize();
    PaymentDateLabel->move(Margin + SelectorWidth + 12, 130);
    PaymentDate->setGeometry(PaymentDateLabel->x(), 147, SelectorWidth, PaymentForm->height());
    // Level with the label, as wide as its caption needs, ending above the
    // date below it.
    PaymentDateAndForm->setGeometry(PaymentDateLabel->x() + PaymentDateLabel->width() + 12, 128,
        PaymentDateAndForm->sizeHint().width(), PaymentDate->y() - 128);
    // These rows come after the dates, which are placed by hand, so their tops continue from 130
    // and not from the last call of the row helper.
    row(176, { Customer, Seller }, { CustomerLabel, SellerLabel });
    row(218, { Paid, SystemNumber, Buyer }, { PaidLabel, SystemNumberLabel, BuyerLabel });
}
