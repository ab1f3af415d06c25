/*
 * Shows and edits one invoice on three tabs: the goods with totals and payments, the invoice's
 * descriptive data, and its print options. The controls hold the document's state: Model() copies
 * them into a TInvoiceModel and SetModel() writes a model back, and loading, saving, totals,
 * clearing and sending all go through this pair. A field added to the form therefore has to appear
 * in both, or it is lost on the way to the file or the printer. The base window supplies file
 * handling, the connection check and the send itself. Sending takes one snapshot of the form,
 * tests it in stages, and passes the finished command list on only when every stage has agreed.
 */
#include "Documents.Invoice.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.IniFile.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Documents.InvoiceFile.h"
#include "Documents.PrintoutFile.h"
#include "Frame.PathEdit.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SelectorDate.h"
#include "Protocol.Commands.InvoiceOptions.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.CaptionButton.h"
#include "UI.Named.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace IM = Documents::InvoiceModel;

// One caption for each of the five item columns. The constructor sets the column count and runs
// its caption loop with a literal 5, so a caption added here needs both of those raised as well.
constexpr const char* InvoiceItemHeaders[] = { "Nazwa towaru", "Ilość", "PTU", "Cena", "Rabat" };
// Indexed by payment row, so the array must hold at least TReceiptModel::PaymentRows entries.
// Entry n labels Payments[n] of the model; changing the order here would put the amounts under
// other names.
constexpr const char* InvoicePaymentLabels[] = { "Gotówka", "Karta", "Czek", "Bon", "Inna", "Kredyt", "Konto klienta" };
// Names the section in which the additional-info editor's keys pass through a temporary TIniFile.
// Model() and SetModel() must use the same name, otherwise the text read from the editor would not
// be found when it is put back.
const QString InfoSection = QStringLiteral("AdditionalInfoFrame");

// Gives the memo as one string per line, blank lines included: "a\n\nb" gives "a", "" and "b".
QStringList InvoiceMemoLines(const QPlainTextEdit& memo)
{
    // Splitting an empty string would give a list with one empty line, so an empty memo is
    // answered with an empty list instead. Without this, an untouched memo would count as having a
    // line.
    const QString text = memo.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

using App::ExceptionGuard::Slot;

// Gives a date as whole days since 30 December 1899, the zero day of TDateTime, with no time of
// day. For example, 1 January 1900 is 2. Today is taken from the local clock at the time of the
// call.
TDateTime DaysFromToday(int days)
{
    return TDateTime(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(days)));
}

using UI::Named;

using UI::NamedCombo;

} // namespace

// Builds the three tabs, then connects the controls, then sets their starting state. The order
// matters at the end: the first total reads the whole form through Model(), so every control must
// exist by then. The controls belong to their Qt parents, so the members are plain pointers that
// need no delete.
TInvoiceDocument::TInvoiceDocument(TDeviceSession& session, QWidget* owner)
    : TDocumentWindow(
        session, "Faktura", "Nowa faktura", "Faktura - ", "Faktury (*.fv)|*.fv|Wszystkie pliki (*.*)|*.*", "fv", owner)
{
    setObjectName(QStringLiteral("TInvoiceDocument"));
    // The design size; the least is what the layout needs, so that the
    // window fits the main window's area where the screen is small.
    resize(610, 650);
    MainPageControl = Named(new QTabWidget(this), "MainPageControl");

    // Items page.
    auto* items = Named(new QWidget, "TabItems");
    InsertLineBT = Named(new TCaptionButton(QStringLiteral("Wstaw linię"), items), "InsertLineBT");
    DeleteLineBT = Named(new TCaptionButton(QStringLiteral("Usuń linię"), items), "DeleteLineBT");
    InvoiceItemsGrid = Named(new TStringGrid(items), "InvoiceItemsGrid");
    InvoiceItemsGrid->SetColCount(5);
    // Row 0 holds the captions, so the grid has one row more than the number of goods rows it
    // offers.
    InvoiceItemsGrid->SetRowCount(1 + TReceiptModel::DefaultItemRows);
    InvoiceItemsGrid->SetFixedRows(1);
    for (int column = 0; column < 5; ++column)
        InvoiceItemsGrid->SetCells(column, 0, QString::fromUtf8(InvoiceItemHeaders[column]));
    InvoiceItemsGrid->verticalHeader()->setDefaultSectionSize(20);
    InvoiceItemsGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* totalCaption = Named(new QLabel(QStringLiteral("Razem :"), items), "RazemLB");
    TotalLB = Named(new QLabel(items), "TotalLB");
    auto* discountLabel = Named(new QLabel(QStringLiteral("Rabat (do całości) %"), items), "DiscountLB");
    TotalDiscountED = Named(new QLineEdit(QStringLiteral("0"), items), "TotalDiscountED");
    TotalDiscountED->setMaximumWidth(60);
    CalcBt = Named(new QPushButton(QStringLiteral("Podlicz"), items), "CalcBt");
    PaymentFormSG = Named(new TStringGrid(items), "PaymentFormSG");
    PaymentFormSG->SetColCount(3);
    // Grid row n + 1 shows payment n, under the caption row. Column 0 is the fixed label, column 1
    // the amount and column 2 the name; Model() and SetModel() rely on these positions.
    PaymentFormSG->SetRowCount(1 + TReceiptModel::PaymentRows);
    PaymentFormSG->SetFixedRows(1);
    PaymentFormSG->SetFixedCols(1);
    // The payment forms' names (translated, too) are never cut.
    PaymentFormSG->SetColumnsFitCaptions(true);
    PaymentFormSG->SetCells(0, 0, QStringLiteral("Płatność:"));
    PaymentFormSG->SetCells(1, 0, QStringLiteral("Kwota zł"));
    PaymentFormSG->SetCells(2, 0, QStringLiteral("Nazwa"));
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row)
        PaymentFormSG->SetCells(0, row + 1, QString::fromUtf8(InvoicePaymentLabels[row]));
    PaymentFormSG->verticalHeader()->setDefaultSectionSize(20);
    PaymentFormSG->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    PaymentFormSG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaymentFormSG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for eight rows of the 20 pixels set above, the captions and seven payment forms, plus
    // 4: 164 pixels in all. Both scroll bars are off, so with more payment rows this height has to
    // grow too, or the last ones would be cut off.
    PaymentFormSG->setFixedHeight(8 * 20 + 4);
    SendTransactionID = Named(new QCheckBox(QStringLiteral("KID (e-dokument)"), items), "SendTransactionID");
    TransactionID = Named(new QLineEdit(QStringLiteral("603958174620571"), items), "TransactionID");
    auto* footerLabel = Named(new QLabel(QStringLiteral("Linie dodatkowe :"), items), "FooterStringsLB");
    FooterStringsME = Named(new QPlainTextEdit(items), "FooterStringsME");
    FNonFiscalCB = Named(new QCheckBox(QStringLiteral("Dowolna treść niefiskalna:"), items), "FNonFiscalCB");
    FNonFiscalCB->setToolTip(QStringLiteral(
        "Po zamknięciu części fiskalnej faktury drukarka drukuje linie wydruku niefiskalnego z pliku zapisanego w "
        "edytorze wydruku niefiskalnego (akceptacja z formami płatności (2), zakończenie w trybie 3)"));
    FNonFiscalFile = Named(new TPathEditFrame(items), "FNonFiscalFile");
    FNonFiscalFile->SetMode(pemFileOpen);
    FNonFiscalFile->SetFilter(Translate("Wydruk niefiskalny (*.wnf)|*.wnf|Wszystkie pliki (*.*)|*.*"));
    FNonFiscalFile->SetDefaultExt(QStringLiteral("wnf"));
    FNonFiscalFile->SetDialogTitle(Translate("Wskaż plik wydruku niefiskalnego"));
    FEditButton = Named(new QPushButton(QStringLiteral("Edytuj"), items), "FEditButton");
    FEditButton->setToolTip(QStringLiteral("Otwiera edytor wydruku niefiskalnego z tym plikiem"));
    auto* ending = Named(new QGroupBox(QStringLiteral(" Zakończenie "), items), "GroupBox1");
    ParUnitCodeEd = Named(new QLineEdit(QStringLiteral("00A"), ending), "ParUnitCodeEd");
    CopiesEd = Named(new QLineEdit(QStringLiteral("1"), ending), "CopiesEd");
    ShortEndCB = Named(new QCheckBox(QStringLiteral("Podsumowanie skrócone"), ending), "ShortEndCB");
    // For this list, as for the other lists of the form, the model keeps the position chosen and
    // not the text. "Zakończenie bez odcięcia" is 1, for example. Texts may be reworded, but
    // moving or inserting an entry changes what a stored number selects.
    EndTypeCO = NamedCombo(ending, "EndTypeCO",
        { "Zakończenie normalne", "Zakończenie bez odcięcia", "Wejście w specjalny tryb blokowy" });
    ReceiptCloseCO = NamedCombo(ending, "ReceiptCloseCO",
        { "Akceptacja bez form płatności", "Akceptacja z formami płatności (1)",
            "Akceptacja z formami płatności (2)" });

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(InsertLineBT);
    top->addWidget(DeleteLineBT);
    auto* totals = new QHBoxLayout;
    totals->addWidget(totalCaption);
    totals->addWidget(TotalLB);
    totals->addStretch(1);
    totals->addWidget(discountLabel);
    totals->addWidget(TotalDiscountED);
    totals->addWidget(CalcBt);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(SendTransactionID);
    right->addWidget(TransactionID);
    right->addSpacing(4);
    right->addWidget(footerLabel);
    right->addWidget(FooterStringsME, 1);
    auto* block = new QHBoxLayout;
    block->addWidget(PaymentFormSG, 1);
    block->addLayout(right);
    auto* nonFiscal = new QHBoxLayout;
    nonFiscal->addWidget(FNonFiscalCB);
    nonFiscal->addWidget(FNonFiscalFile, 1);
    nonFiscal->addWidget(FEditButton);
    auto* endingLayout = new QGridLayout(ending);
    endingLayout->addWidget(Named(new QLabel(QStringLiteral("Kasjer"), ending), "Label3"), 0, 0);
    endingLayout->addWidget(ParUnitCodeEd, 1, 0);
    endingLayout->addWidget(Named(new QLabel(QStringLiteral("Ilość kopii"), ending), "Label5"), 0, 1);
    endingLayout->addWidget(CopiesEd, 1, 1);
    endingLayout->addWidget(ShortEndCB, 0, 2);
    endingLayout->addWidget(EndTypeCO, 1, 2);
    endingLayout->addWidget(ReceiptCloseCO, 1, 3);
    // The endings' lists show their items whole (longer in Polish): the
    // short code and number of copies beside them give way first.
    for (QComboBox* list : { EndTypeCO, ReceiptCloseCO })
        list->setSizePolicy(QSizePolicy::Minimum, list->sizePolicy().verticalPolicy());
    // Column 4 holds no control, as the ones above use columns 0 to 3, so it can take the spare
    // width.
    KeepFieldsNarrow(*endingLayout, 4, { ParUnitCodeEd, CopiesEd });
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addLayout(top);
    itemsLayout->addWidget(InvoiceItemsGrid, 1);
    itemsLayout->addLayout(totals);
    itemsLayout->addLayout(block);
    itemsLayout->addLayout(nonFiscal);
    itemsLayout->addWidget(ending);
    // The page was made without a parent; addTab hands it to the tab widget, which then owns it
    // together with everything on it.
    MainPageControl->addTab(items, QStringLiteral("Pozycje faktury"));

    // Data page.
    auto* data = Named(new QWidget, "TabData");
    AdditionalLines = Named(new QPlainTextEdit(data), "AdditionalLines");
    InvoiceType = NamedCombo(data, "InvoiceType",
        { "Faktura VAT (offline)", "Faktura VAT (online)", "Apteczna faktura VAT (offline)",
            "Apteczna faktura VAT (online)" });
    Number = Named(new QLineEdit(data), "Number");
    AddMargin = Named(new QCheckBox(QStringLiteral("Margines"), data), "AddMargin");
    AddPlaceForSigns = Named(new QCheckBox(QStringLiteral("Miejsce na podpisy"), data), "AddPlaceForSigns");
    AdditionalCopyCount = Named(new QLineEdit(QStringLiteral("1"), data), "AdditionalCopyCount");
    Buyer = Named(new QLineEdit(data), "Buyer");
    NIP = Named(new QLineEdit(data), "NIP");
    UsePaymentDate = Named(new QCheckBox(QStringLiteral("Termin płatności"), data), "UsePaymentDate");
    FPaymentDate = Named(new TDateTimeSelector(data), "FPaymentDate");
    FPaymentDate->SetDataType(DateTimeSelector::dtDate);
    // Two weeks ahead is only a starting proposal. The date counts for the invoice when
    // UsePaymentDate is ticked, and until then the selector is disabled.
    FPaymentDate->SetDateTime(DaysFromToday(14));
    PaymentType = Named(new QLineEdit(data), "PaymentType");
    Customer = Named(new QLineEdit(data), "Customer");
    Seller = Named(new QLineEdit(data), "Seller");
    Description = NamedCombo(data, "Description", { "Brak", "Oryginal", "Oryginal i kopia" });
    SystemNumber = Named(new QLineEdit(data), "SystemNumber");
    FormType = NamedCombo(data, "FormType",
        { "0. Wydruk na SLIPIE - długi", "1. Wydruk na SLIPIE - krótki", "2. Wydruk na rolce kasowej",
            "3. Wydruk na rolce kasowej - skrócony" });
    PLInNIP = Named(new QCheckBox(QStringLiteral("NIP sprzedawcy ma być poprzedzony literami PL"), data), "PLInNIP");
    auto* dataLayout = new QGridLayout(data);
    // Makes the captions of this page. It decodes the text as UTF-8 because the captions hold
    // Polish letters, which a Latin-1 reading would garble.
    const auto label
        = [data](const char* text, const char* name) { return Named(new QLabel(QString::fromUtf8(text), data), name); };
    dataLayout->addWidget(label("Linie danych adresowych nabywcy", "AdditionalLinesLabel"), 0, 0, 1, 2);
    dataLayout->addWidget(AdditionalLines, 1, 0, 1, 2);
    dataLayout->addWidget(label("Typ faktury", "InvoiceTypeLabel"), 2, 0);
    dataLayout->addWidget(label("Numer", "NumberLabel"), 2, 1);
    dataLayout->addWidget(InvoiceType, 3, 0);
    dataLayout->addWidget(Number, 3, 1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(AddMargin);
    copies->addWidget(AddPlaceForSigns);
    copies->addWidget(label("Ilość dodatkowych kopii", "AdditionalCopyCountLabel"));
    copies->addWidget(AdditionalCopyCount);
    dataLayout->addLayout(copies, 4, 0, 1, 2);
    dataLayout->addWidget(label("Nabywca", "BuyerLabel"), 5, 0);
    dataLayout->addWidget(label("NIP", "NIPLabel"), 5, 1);
    dataLayout->addWidget(Buyer, 6, 0);
    dataLayout->addWidget(NIP, 6, 1);
    dataLayout->addWidget(label("Forma płatności", "PaymentTypeLabel"), 7, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(UsePaymentDate);
    dateRow->addWidget(FPaymentDate, 1);
    dataLayout->addLayout(dateRow, 7, 1);
    dataLayout->addWidget(PaymentType, 8, 0, 1, 2);
    dataLayout->addWidget(label("Odbiorca", "CustomerLabel"), 9, 0);
    dataLayout->addWidget(label("Wystawiający", "SellerLabel"), 9, 1);
    dataLayout->addWidget(Customer, 10, 0);
    dataLayout->addWidget(Seller, 10, 1);
    dataLayout->addWidget(label("Opis", "DescriptionLabel"), 11, 0);
    dataLayout->addWidget(label("Nr systemowy", "SystemNumberLabel"), 11, 1);
    dataLayout->addWidget(Description, 12, 0);
    dataLayout->addWidget(SystemNumber, 12, 1);
    dataLayout->addWidget(label("Typ formatki", "FormTypeLabel"), 13, 0, 1, 2);
    dataLayout->addWidget(FormType, 14, 0, 1, 2);
    dataLayout->addWidget(PLInNIP, 15, 0, 1, 2);
    // Row 1, the address memo, is the only row with a stretch, so extra height goes to it and the
    // single-line fields stay together below.
    dataLayout->setRowStretch(1, 1);
    MainPageControl->addTab(data, QStringLiteral("Dane faktury"));

    // Options page.
    auto* options = Named(new QWidget, "TabOptions");
    auto* optionsPages = Named(new QTabWidget(options), "OptionsPageControl");
    auto* general = Named(new QWidget, "TabGeneral2");
    OptIdentifierType = NamedCombo(general, "OptIdentifierType", { "NIP", "REGON", "PESEL" });
    OptAdditionalCopyCount = Named(new QLineEdit(general), "OptAdditionalCopyCount");
    OptBuyerOptions = NamedCombo(general, "OptBuyerOptions",
        { "Tylko blok informacyjny", "Nazwa kupującego oraz blok informacyjny", "Brak informacji o kupującym" });
    OptSellerOptions = NamedCombo(general, "OptSellerOptions",
        { "Tylko blok informacyjny", "Nazwa sprzedającego oraz blok informacyjny", "Brak informacji o sprzedającym" });
    OptPurchaserLabel = NamedCombo(
        general, "OptPurchaserLabel", { "Wydruk etykiety Nabywca", "Wydruk etykiety Odbiorca (zamiast Nabywca)" });
    FOptSaleDate = Named(new TDateTimeSelector(general), "FOptSaleDate");
    FOptSaleDate->SetDataType(DateTimeSelector::dtDate);
    FOptSaleDate->SetDateTime(DaysFromToday(0));
    FOptPaymentDate = Named(new TDateTimeSelector(general), "FOptPaymentDate");
    FOptPaymentDate->SetDataType(DateTimeSelector::dtDate);
    FOptPaymentDate->SetDateTime(DaysFromToday(14));
    OptPaymentDateAndForm = Named(new QCheckBox(QStringLiteral("Wysyłaj datę"), general), "OptPaymentDateAndForm");
    OptPaymentForm = Named(new QLineEdit(general), "OptPaymentForm");
    OptCustomer = Named(new QLineEdit(general), "OptCustomer");
    OptSeller = Named(new QLineEdit(general), "OptSeller");
    OptPaid = Named(new QLineEdit(general), "OptPaid");
    OptSystemNumber = Named(new QLineEdit(general), "OptSystemNumber");
    OptBuyer = Named(new QLineEdit(general), "OptBuyer");
    auto* generalLayout = new QFormLayout(general);
    // Adds one captioned line to the form layout. The layout takes a single widget as the field,
    // which is why a line with two controls needs a container of its own.
    const auto row = [general, generalLayout](const char* text, QWidget* field) {
        generalLayout->addRow(new QLabel(QString::fromUtf8(text), general), field);
    };
    row("Typ identyfikatora", OptIdentifierType);
    row("Liczba kopii dodatkowych", OptAdditionalCopyCount);
    row("Opcje kupującego", OptBuyerOptions);
    row("Opcje sprzedającego", OptSellerOptions);
    row("Etykieta nabywcy/odb.", OptPurchaserLabel);
    row("Data sprzedaży", FOptSaleDate);
    // Holds the date and its check box as one field. The margins are zero so that the pair lines
    // up with the fields above and below it.
    auto* paymentDate = new QWidget(general);
    auto* paymentDateLayout = new QHBoxLayout(paymentDate);
    paymentDateLayout->setContentsMargins(0, 0, 0, 0);
    paymentDateLayout->addWidget(FOptPaymentDate);
    paymentDateLayout->addWidget(OptPaymentDateAndForm);
    paymentDateLayout->addStretch(1);
    row("Data płatności", paymentDate);
    row("Forma płatności", OptPaymentForm);
    row("Nabywca", OptCustomer);
    row("Sprzedawca", OptSeller);
    row("Zapłacono", OptPaid);
    row("Numer systemowy", OptSystemNumber);
    row("Odbiorca", OptBuyer);
    optionsPages->addTab(general, QStringLiteral("Ogólne"));
    auto* printing = Named(new QWidget, "TabPrintOptions");
    OptPrintingOptions = Named(new QListWidget(printing), "OptPrintingOptions");
    // One entry for each option of the protocol's table, in the table's order: entry i stands for
    // OptPrintingOptions[i] of the model. The list must therefore not be sorted or filtered. Each
    // item is appended to the list and owned by it through its constructor.
    for (const auto& option : Protocol::Commands::InvoiceOptions::PrintOptions) {
        auto* item = new QListWidgetItem(QString::fromUtf8(option.Text), OptPrintingOptions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the box appear: Qt draws none for an item without one,
        // even when the item is flagged as checkable.
        item->setCheckState(Qt::Unchecked);
    }
    (new QVBoxLayout(printing))->addWidget(OptPrintingOptions);
    optionsPages->addTab(printing, QStringLiteral("Opcje wydruku"));
    auto* extra = Named(new QWidget, "TabExtra2");
    FOptAdditionalInfo = Named(new TPrintTextEditorFrame(extra), "FOptAdditionalInfo");
    (new QVBoxLayout(extra))->addWidget(FOptAdditionalInfo);
    optionsPages->addTab(extra, QStringLiteral("Informacje dodatkowe"));
    (new QVBoxLayout(options))->addWidget(optionsPages);
    MainPageControl->addTab(options, QStringLiteral("Opcje faktury"));

    (new QVBoxLayout(this))->addWidget(MainPageControl);

    GiveRoomToItems(*InvoiceItemsGrid, *FooterStringsME);
    ConnectLineButtons(*InvoiceItemsGrid, *InsertLineBT, *DeleteLineBT);
    connect(CalcBt, &QPushButton::clicked, this, Slot([this] { CalcBtClick(); }));
    // The clicked signal comes from the user only, not from setChecked. SetModel() therefore has
    // to update these controls itself after it changes the box.
    connect(FNonFiscalCB, &QCheckBox::clicked, this, Slot([this] { UpdateNonFiscalControls(); }));
    // Unlike clicked, toggled also follows a change made by the program, but it stays silent when
    // the new state equals the old one.
    connect(UsePaymentDate, &QCheckBox::toggled, FPaymentDate, &QWidget::setEnabled);
    // Without an editor hook the button does nothing. The editor starts from the path in the
    // field, and the path it returns replaces that one; an empty answer leaves the field as it
    // was.
    connect(FEditButton, &QPushButton::clicked, this, Slot([this] {
        if (!Documents::Base::EditNonFiscalPrintoutHook)
            return;
        const QString chosen = Documents::Base::EditNonFiscalPrintoutHook(FNonFiscalFile->Path().trimmed());
        if (!chosen.isEmpty())
            FNonFiscalFile->SetPath(chosen);
    }));
    // The box starts unticked and has not been toggled yet, so the connection above has not run
    // and the date must be disabled by hand.
    FPaymentDate->setEnabled(false);
    UpdateNonFiscalControls();
    CreatePopupMenu([this] { DocSend(); });
    ShowTotal();
    Translation::UI::TranslateComponent(this);
    // Stands last so that the starting values count as the kept state. A default set after this
    // call would look like the user's change and bring up the question about saving.
    MarkUnmodified();
}

// Takes a snapshot of the whole form. Texts are copied as typed, with no check and no conversion,
// so amounts, counts and the discount are still strings here and may be empty or not numeric. It
// changes nothing in the window and can be called at any time once the controls are built.
TInvoiceModel TInvoiceDocument::Model() const
{
    TInvoiceModel model;
    model.Items = GridItems(*InvoiceItemsGrid);
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row)
        model.Payments[row] = { PaymentFormSG->Cells(1, row + 1), PaymentFormSG->Cells(2, row + 1) };
    model.FooterLines = InvoiceMemoLines(*FooterStringsME);
    model.SendTransactionID = SendTransactionID->isChecked();
    model.TransactionID = TransactionID->text();
    model.NonFiscalContent = FNonFiscalCB->isChecked();
    model.NonFiscalFile = FNonFiscalFile->Path();
    model.TotalDiscount = TotalDiscountED->text();
    model.Cashier = ParUnitCodeEd->text();
    model.Copies = CopiesEd->text();
    model.ShortEnd = ShortEndCB->isChecked();
    // A list with nothing selected gives -1, so code that uses these positions cannot assume they
    // start at 0.
    model.EndType = EndTypeCO->currentIndex();
    model.CloseVariant = ReceiptCloseCO->currentIndex();
    model.AdditionalLines = InvoiceMemoLines(*AdditionalLines);
    model.InvoiceType = InvoiceType->currentIndex();
    model.Number = Number->text();
    model.AddMargin = AddMargin->isChecked();
    model.AddPlaceForSigns = AddPlaceForSigns->isChecked();
    model.AdditionalCopyCount = AdditionalCopyCount->text();
    model.Buyer = Buyer->text();
    model.NIP = NIP->text();
    model.PaymentType = PaymentType->text();
    model.Customer = Customer->text();
    model.Seller = Seller->text();
    model.Description = Description->currentIndex();
    model.SystemNumber = SystemNumber->text();
    model.FormType = FormType->currentIndex();
    model.PLInNIP = PLInNIP->isChecked();
    // The date is copied even when its box is unticked; the flag on the next line tells whether it
    // applies. A reader of the model has to look at both.
    model.PaymentDate = FPaymentDate->DateTime();
    model.UsePaymentDate = UsePaymentDate->isChecked();
    // This value has no control on the form. It is carried from SetModel() back to here unchanged,
    // so a document that is loaded and then saved keeps it.
    model.OptProtocol = FOptProtocol;
    model.OptIdentifierType = OptIdentifierType->currentIndex();
    model.OptAdditionalCopyCount = OptAdditionalCopyCount->text();
    model.OptBuyerOptions = OptBuyerOptions->currentIndex();
    model.OptPurchaserLabel = OptPurchaserLabel->currentIndex();
    model.OptSellerOptions = OptSellerOptions->currentIndex();
    model.OptPaymentForm = OptPaymentForm->text();
    model.OptCustomer = OptCustomer->text();
    model.OptSeller = OptSeller->text();
    model.OptPaid = OptPaid->text();
    model.OptSystemNumber = OptSystemNumber->text();
    model.OptBuyer = OptBuyer->text();
    // Stops at the shorter of the model's array and the list, so neither is read past its end if
    // the two differ in length. Array entries beyond the list keep the model's default.
    for (int i = 0; i < TInvoiceModel::PrintOptionCount && i < OptPrintingOptions->count(); ++i)
        model.OptPrintingOptions[i] = OptPrintingOptions->item(i)->checkState() == Qt::Checked;
    model.OptSaleDate = FOptSaleDate->DateTime();
    model.OptPaymentDate = FOptPaymentDate->DateTime();
    model.OptPaymentDateAndForm = OptPaymentDateAndForm->isChecked();
    model.AdditionalInfo = FOptAdditionalInfo->FormattedText();
    // The editor's content goes into the model twice: as formatted text above, and here as the key
    // and value pairs the editor saves. SetModel() rebuilds the editor from the pairs alone, so a
    // model that has only the text would leave the editor empty.
    TIniFile scratch;
    FOptAdditionalInfo->SaveToIni(scratch, InfoSection);
    model.AdditionalInfoKeys = scratch.ReadSectionValues(InfoSection);
    return model;
}

// Replaces everything the form shows, and then brings the dependent controls and the total into
// line. It neither binds a file nor marks the document as kept; that is left to the callers.
void TInvoiceDocument::SetModel(const TInvoiceModel& model)
{
    SetGridItems(*InvoiceItemsGrid, model.Items, TReceiptModel::DefaultItemRows);
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row) {
        PaymentFormSG->SetCells(1, row + 1, model.Payments[row].Amount);
        PaymentFormSG->SetCells(2, row + 1, model.Payments[row].Name);
    }
    // The reverse of InvoiceMemoLines: joining with the same line break gives back the same memo,
    // and an empty list gives an empty one.
    FooterStringsME->setPlainText(model.FooterLines.join(QLatin1Char('\n')));
    SendTransactionID->setChecked(model.SendTransactionID);
    TransactionID->setText(model.TransactionID);
    FNonFiscalCB->setChecked(model.NonFiscalContent);
    FNonFiscalFile->SetPath(model.NonFiscalFile);
    TotalDiscountED->setText(model.TotalDiscount);
    ParUnitCodeEd->setText(model.Cashier);
    CopiesEd->setText(model.Copies);
    ShortEndCB->setChecked(model.ShortEnd);
    EndTypeCO->setCurrentIndex(model.EndType);
    ReceiptCloseCO->setCurrentIndex(model.CloseVariant);
    AdditionalLines->setPlainText(model.AdditionalLines.join(QLatin1Char('\n')));
    InvoiceType->setCurrentIndex(model.InvoiceType);
    Number->setText(model.Number);
    AddMargin->setChecked(model.AddMargin);
    AddPlaceForSigns->setChecked(model.AddPlaceForSigns);
    AdditionalCopyCount->setText(model.AdditionalCopyCount);
    Buyer->setText(model.Buyer);
    NIP->setText(model.NIP);
    PaymentType->setText(model.PaymentType);
    Customer->setText(model.Customer);
    Seller->setText(model.Seller);
    Description->setCurrentIndex(model.Description);
    SystemNumber->setText(model.SystemNumber);
    FormType->setCurrentIndex(model.FormType);
    PLInNIP->setChecked(model.PLInNIP);
    // A negative date means that the model has none, and the selector then keeps the date it
    // shows. Zero is a valid day and is applied. The two dates on the options page follow the same
    // rule.
    if (model.PaymentDate >= 0)
        FPaymentDate->SetDateTime(model.PaymentDate);
    UsePaymentDate->setChecked(model.UsePaymentDate);
    // Needed besides the toggled connection, which does not fire when the box already had this
    // state.
    FPaymentDate->setEnabled(model.UsePaymentDate);
    FOptProtocol = model.OptProtocol;
    OptIdentifierType->setCurrentIndex(model.OptIdentifierType);
    OptAdditionalCopyCount->setText(model.OptAdditionalCopyCount);
    OptBuyerOptions->setCurrentIndex(model.OptBuyerOptions);
    OptPurchaserLabel->setCurrentIndex(model.OptPurchaserLabel);
    OptSellerOptions->setCurrentIndex(model.OptSellerOptions);
    OptPaymentForm->setText(model.OptPaymentForm);
    OptCustomer->setText(model.OptCustomer);
    OptSeller->setText(model.OptSeller);
    OptPaid->setText(model.OptPaid);
    OptSystemNumber->setText(model.OptSystemNumber);
    OptBuyer->setText(model.OptBuyer);
    for (int i = 0; i < TInvoiceModel::PrintOptionCount && i < OptPrintingOptions->count(); ++i)
        OptPrintingOptions->item(i)->setCheckState(model.OptPrintingOptions[i] ? Qt::Checked : Qt::Unchecked);
    if (model.OptSaleDate >= 0)
        FOptSaleDate->SetDateTime(model.OptSaleDate);
    if (model.OptPaymentDate >= 0)
        FOptPaymentDate->SetDateTime(model.OptPaymentDate);
    OptPaymentDateAndForm->setChecked(model.OptPaymentDateAndForm);
    // Cleared before the test below, so that a document without additional info does not keep the
    // text of the one shown before it.
    FOptAdditionalInfo->Clear();
    if (!model.AdditionalInfoKeys.isEmpty()) {
        // The editor reads its content from an ini section, so the pairs are first written to a
        // temporary one under the name Model() uses.
        TIniFile scratch;
        for (const auto& [key, value] : model.AdditionalInfoKeys)
            scratch.WriteString(InfoSection, key, value);
        FOptAdditionalInfo->LoadFromIni(scratch, InfoSection);
    }
    // Has to follow the changes to the attachment box and the closing list above, because it
    // adjusts the list to the box. Run earlier, its adjustment would be overwritten by the model's
    // value.
    UpdateNonFiscalControls();
    ShowTotal();
}

// Recalculates from the form as it stands. It runs when the window is built and whenever a model
// is put in; no connection made here ties it to the editing of a cell, so the label can lag behind
// the grid until "Podlicz" is pressed.
void TInvoiceDocument::ShowTotal()
{
    // The base's version must be named in full, because the method of the same name in this class
    // hides it.
    TDocumentWindow::ShowTotal(*TotalLB, IM::DisplayTotal(Model()));
}

void TInvoiceDocument::UpdateNonFiscalControls()
{
    TDocumentWindow::UpdateNonFiscalControls(*FNonFiscalCB, *FNonFiscalFile, *ReceiptCloseCO, *FEditButton);
}

// Works the total out once, before the payments are touched, so the label and the first payment
// show the same number. A split typed by the user is replaced: with a total of 12.50, payments of
// 10.00 and 2.50 become 12.50 in the first row and an empty second row.
void TInvoiceDocument::CalcBtClick()
{
    const double total = IM::DisplayTotal(Model());
    TDocumentWindow::ShowTotal(*TotalLB, total);
    FillPaymentTotal(*PaymentFormSG, TReceiptModel::PaymentRows, total);
}

// The reader is given the form's present values along with the file name. The form changes only
// after the reader has returned, so if reading throws, the window still shows the previous
// document.
void TInvoiceDocument::LoadFromFile(const QString& fileName)
{
    SetModel(Documents::InvoiceFile::ReadInvoiceFile(fileName, Model()));
}

void TInvoiceDocument::SaveToFile(const QString& fileName)
{
    Documents::InvoiceFile::WriteInvoiceFile(fileName, Model());
}

// Passes the base's save on to SaveToFile, which writes a fresh snapshot, so the file gets what
// the form shows at that moment.
void TInvoiceDocument::WriteDocumentFile(const QString& fileName)
{
    SaveToFile(fileName);
}

// Goes through the same Model() as saving does, so the comparison for changes covers what the form
// would put in the file. It turns the whole form into bytes on each call.
QByteArray TInvoiceDocument::DocumentBytes() const
{
    return Documents::InvoiceFile::InvoiceFileBytes(Model());
}

// The clearing starts from the current model and not from a blank one, so whatever Cleared leaves
// alone stays on the form. MakeNew comes second so that the emptied form, and not the old content,
// counts as the kept state.
void TInvoiceDocument::DocNew()
{
    SetModel(IM::Cleared(Model()));
    MakeNew();
}

void TInvoiceDocument::ReadDocumentFile(const QString& fileName)
{
    LoadFromFile(fileName);
}

// Tests the connection first, so that without a device no attachment is read and no command is
// built.
void TInvoiceDocument::DocSend()
{
    if (!CheckConnected())
        return;
    Operations::Views::Busy::RunBusy([this] { SendInvoice(); });
}

// Works through its tests in order: the attached printout, the model's own refusal, then the
// payment date. Each failure returns before SendDocument, so nothing has gone to the printer by
// then. The single snapshot taken at the start serves both the tests and the commands.
void TInvoiceDocument::SendInvoice()
{
    TDeviceSession& session = Session();
    const TInvoiceModel model = Model();
    TAttachedPrintout attached;
    // The file is read only when the box is ticked; a path left in the field with the box off is
    // ignored. Spaces around the path are dropped, and the warning shows the path as it was tried.
    if (model.NonFiscalContent) {
        const QString path = model.NonFiscalFile.trimmed();
        if (!Documents::PrintoutFile::LoadPrintoutFile(path, attached.Lines, attached.Device)) {
            TDialog::ShowWarning(Word(),
                Translate("Nie udało się wczytać wydruku niefiskalnego z pliku:") + QStringLiteral("\r\n") + path);
            return;
        }
    }
    // An empty text means that the model may be sent; any other text is the reason shown to the
    // user.
    if (const QString refusal = IM::SendRefusal(model); !refusal.isEmpty()) {
        TDialog::ShowWarning(Word(), refusal);
        return;
    }
    TDateTime paymentDate = 0;
    // The selector is asked only when a payment date is wanted. If it cannot give one, the send
    // ends here and this method shows no message of its own.
    if (model.UsePaymentDate && !Operations::Views::SelectorDate::TryTakeDate(*FPaymentDate, paymentDate))
        return;
    // The attachment is passed by address and lives until this method ends, so it outlasts the
    // building of the commands. Without one, a null pointer tells BuildSend that there is nothing
    // to attach.
    SendDocument(session,
        IM::BuildSend(model, model.NonFiscalContent ? &attached : nullptr, session.OptionalCashName(),
            session.OptionalCashierName(), session.OutputCodePage()));
}

// Collects name and PTU from the goods rows and leaves out those with a blank name. Rows "Chleb" /
// "A" and "  " / "B" give the single pair "Chleb" and "A". Trimming serves the test only: the name
// is sent as typed.
void TInvoiceDocument::DocDatabaseTest()
{
    if (!CheckConnected())
        return;
    QList<QPair<QString, QString>> items;
    for (const TDocumentItemRow& row : GridItems(*InvoiceItemsGrid))
        if (!row.Name.trimmed().isEmpty())
            items << qMakePair(row.Name, row.PTU);
    // The list is captured by value, so the action has its own copy and does not depend on this
    // method's local variable.
    Operations::Views::Busy::RunBusy([this, items] { SendDatabaseTest(Session(), items); });
}
