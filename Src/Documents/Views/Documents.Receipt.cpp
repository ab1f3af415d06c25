/*
 * Builds the fiscal receipt's window and moves its content between the controls and a
 * TReceiptModel. Model() takes a snapshot for totals, saving and sending, and SetModel() fills the
 * controls and then refreshes what depends on them. Sending goes through DocSend() to
 * SendReceipt(), which may stop with a warning before anything is handed to SendDocument(). Apart
 * from the files the user picks, the content is written to a last-state file when the window
 * closes, and LoadLastState() brings it back.
 */
#include "Documents.Receipt.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Documents.PrintoutFile.h"
#include "Documents.ReceiptFile.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.CaptionButton.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace RM = Documents::ReceiptModel;

// One caption for each of the five item columns, in grid order; the constructor's column count and
// caption loop must agree with it.
constexpr const char* ItemHeaders[] = { "Nazwa towaru", "Ilość", "PTU", "Cena", "Rabat" };
// The position ties a label to its data: label n stands in grid row n + 1 and belongs to
// Payments[n], so "Karta" is Payments[1] in grid row 2. The constructor reads PaymentRows entries
// from here, so that constant must not exceed the seven labels.
constexpr const char* PaymentLabels[] = { "Gotówka", "Karta", "Czek", "Bon", "Inna", "Kredyt", "Konto klienta" };

// An empty memo gives an empty list, where a plain split would give one empty line and so add a
// blank footer line. "A\n" still gives two lines, "A" and an empty one.
QStringList Lines(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

using App::ExceptionGuard::Slot;

} // namespace

// Empty unless something sets it. Once set, it decides the file for both LoadLastState() and
// SaveState(), in every receipt window, as it is static.
std::function<QString()> TReceiptDocument::LastStateFileNameHook;

// The order matters near the end: the controls must exist before the layout and connections use
// them, and UpdateNonFiscalControls() and ShowTotal() read them. MarkUnmodified() is last, once
// the starting content is complete.
TReceiptDocument::TReceiptDocument(TDeviceSession& session, QWidget* owner)
    : TDocumentWindow(session, "Paragon", "Nowy paragon", "Paragon - ",
        "Paragony (*.par)|*.par|Wszystkie pliki (*.*)|*.*", "par", owner)
{
    setObjectName(QStringLiteral("TReceiptDocument"));
    // The design size; the least is what the layout needs, so that the
    // window fits the main window's area where the screen is small.
    resize(494, 470);

    ReceiptTypeCO = new QComboBox(this);
    ReceiptTypeCO->setObjectName(QStringLiteral("ReceiptTypeCO"));
    // The model keeps the chosen index and not the text, so the order of the entries is part of
    // the data's meaning; the same holds for the two ending lists below.
    ReceiptTypeCO->addItems({ QStringLiteral("Sprzedaż On-Line"), QStringLiteral("Sprzedaż Off-Line") });
    InsertLineBT = new TCaptionButton(QStringLiteral("Wstaw linię"), this);
    InsertLineBT->setObjectName(QStringLiteral("InsertLineBT"));
    DeleteLineBT = new TCaptionButton(QStringLiteral("Usuń linię"), this);
    DeleteLineBT->setObjectName(QStringLiteral("DeleteLineBT"));

    ReceiptLinesSG = new TStringGrid(this);
    ReceiptLinesSG->setObjectName(QStringLiteral("ReceiptLinesSG"));
    ReceiptLinesSG->SetColCount(5);
    // Row 0 carries the captions, hence one row more than the items.
    ReceiptLinesSG->SetRowCount(1 + TReceiptModel::DefaultItemRows);
    ReceiptLinesSG->SetFixedRows(1);
    ReceiptLinesSG->SetFixedCols(0);
    for (int column = 0; column < 5; ++column)
        ReceiptLinesSG->SetCells(column, 0, QString::fromUtf8(ItemHeaders[column]));
    ReceiptLinesSG->verticalHeader()->setDefaultSectionSize(20);
    ReceiptLinesSG->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* totalCaption = new QLabel(QStringLiteral("Razem : "), this);
    totalCaption->setObjectName(QStringLiteral("Label4"));
    TotalLB = new QLabel(this);
    TotalLB->setObjectName(QStringLiteral("TotalLB"));
    auto* discountLabel = new QLabel(QStringLiteral("Rabat (do całości) %"), this);
    discountLabel->setObjectName(QStringLiteral("DiscountLB"));
    TotalDiscountED = new QLineEdit(QStringLiteral("0"), this);
    TotalDiscountED->setObjectName(QStringLiteral("TotalDiscountED"));
    TotalDiscountED->setMaximumWidth(60);
    CalcBt = new QPushButton(QStringLiteral("Podlicz"), this);
    CalcBt->setObjectName(QStringLiteral("CalcBt"));

    PaymentFormSG = new TStringGrid(this);
    PaymentFormSG->setObjectName(QStringLiteral("PaymentFormSG"));
    PaymentFormSG->SetColCount(3);
    PaymentFormSG->SetRowCount(1 + TReceiptModel::PaymentRows);
    PaymentFormSG->SetFixedRows(1);
    // Column 0 holds the payment labels, which are not document data: Model() and SetModel() copy
    // columns 1 and 2 alone.
    PaymentFormSG->SetFixedCols(1);
    // The payment forms' names (translated, too) are never cut.
    PaymentFormSG->SetColumnsFitCaptions(true);
    PaymentFormSG->SetCells(0, 0, QStringLiteral("Płatność:"));
    PaymentFormSG->SetCells(1, 0, QStringLiteral("Kwota zł"));
    PaymentFormSG->SetCells(2, 0, QStringLiteral("Nazwa"));
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row)
        PaymentFormSG->SetCells(0, row + 1, QString::fromUtf8(PaymentLabels[row]));
    PaymentFormSG->verticalHeader()->setDefaultSectionSize(20);
    PaymentFormSG->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    PaymentFormSG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaymentFormSG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eight rows of 20 pixels, the caption row and seven payment forms, plus 4 make 164. With both
    // scroll bars off, a row beyond that height could not be scrolled to, so a further payment
    // form needs a larger figure here.
    PaymentFormSG->setFixedHeight(8 * 20 + 4);

    PrintCustomerIdentifier = new QCheckBox(QStringLiteral("NIP nabywcy"), this);
    PrintCustomerIdentifier->setObjectName(QStringLiteral("PrintCustomerIdentifier"));
    CustomerIdentifier = new QLineEdit(QStringLiteral("123-456-78-90"), this);
    CustomerIdentifier->setObjectName(QStringLiteral("CustomerIdentifier"));
    SendTransactionID = new QCheckBox(QStringLiteral("KID (e-paragon)"), this);
    SendTransactionID->setObjectName(QStringLiteral("SendTransactionID"));
    TransactionID = new QLineEdit(QStringLiteral("603958174620571"), this);
    TransactionID->setObjectName(QStringLiteral("TransactionID"));
    auto* footerLabel = new QLabel(QStringLiteral("Linie dodatkowe :"), this);
    footerLabel->setObjectName(QStringLiteral("FooterStringsLB"));
    FooterStringsME = new QPlainTextEdit(this);
    FooterStringsME->setObjectName(QStringLiteral("FooterStringsME"));

    FNonFiscalCB = new QCheckBox(QStringLiteral("Dowolna treść niefiskalna:"), this);
    FNonFiscalCB->setObjectName(QStringLiteral("FNonFiscalCB"));
    FNonFiscalCB->setToolTip(QStringLiteral(
        "Po zamknięciu części fiskalnej paragonu drukarka drukuje linie wydruku niefiskalnego z pliku zapisanego w "
        "edytorze wydruku niefiskalnego (akceptacja z formami płatności (2), zakończenie w trybie 3)"));
    FNonFiscalFile = new TPathEditFrame(this);
    FNonFiscalFile->setObjectName(QStringLiteral("FNonFiscalFile"));
    FNonFiscalFile->SetMode(pemFileOpen);
    FNonFiscalFile->SetFilter(Translate("Wydruk niefiskalny (*.wnf)|*.wnf|Wszystkie pliki (*.*)|*.*"));
    FNonFiscalFile->SetDefaultExt(QStringLiteral("wnf"));
    FNonFiscalFile->SetDialogTitle(Translate("Wskaż plik wydruku niefiskalnego"));
    FEditButton = new QPushButton(QStringLiteral("Edytuj"), this);
    FEditButton->setObjectName(QStringLiteral("FEditButton"));
    FEditButton->setToolTip(QStringLiteral("Otwiera edytor wydruku niefiskalnego z tym plikiem"));

    auto* ending = new QGroupBox(QStringLiteral(" Zakończenie "), this);
    ending->setObjectName(QStringLiteral("GroupBox1"));
    auto* cashierLabel = new QLabel(QStringLiteral("Kasjer"), ending);
    cashierLabel->setObjectName(QStringLiteral("Label3"));
    ParUnitCodeEd = new QLineEdit(QStringLiteral("00A"), ending);
    ParUnitCodeEd->setObjectName(QStringLiteral("ParUnitCodeEd"));
    auto* copiesLabel = new QLabel(QStringLiteral("Ilość kopii"), ending);
    copiesLabel->setObjectName(QStringLiteral("Label5"));
    CopiesEd = new QLineEdit(QStringLiteral("1"), ending);
    CopiesEd->setObjectName(QStringLiteral("CopiesEd"));
    ShortEndCB = new QCheckBox(QStringLiteral("Podsumowanie skrócone"), ending);
    ShortEndCB->setObjectName(QStringLiteral("ShortEndCB"));
    EndTypeCO = new QComboBox(ending);
    EndTypeCO->setObjectName(QStringLiteral("EndTypeCO"));
    EndTypeCO->addItems({ QStringLiteral("Zakończenie normalne"), QStringLiteral("Zakończenie bez odcięcia"),
        QStringLiteral("Wejście w specjalny tryb blokowy") });
    ReceiptCloseCO = new QComboBox(ending);
    ReceiptCloseCO->setObjectName(QStringLiteral("ReceiptCloseCO"));
    ReceiptCloseCO->addItems({ QStringLiteral("Akceptacja bez form płatności"),
        QStringLiteral("Akceptacja z formami płatności (1)"), QStringLiteral("Akceptacja z formami płatności (2)") });
    // Index 2 is "Akceptacja z formami płatności (2)", the closing that the tooltip of the
    // non-fiscal checkbox asks for.
    ReceiptCloseCO->setCurrentIndex(2);

    // Layout: the items on top, then payments beside NIP, KID and footer,
    // the attached printout and the ending at the bottom.
    auto* top = new QHBoxLayout;
    top->addWidget(ReceiptTypeCO, 1);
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
    right->addWidget(PrintCustomerIdentifier);
    right->addWidget(CustomerIdentifier);
    right->addSpacing(4);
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
    endingLayout->addWidget(cashierLabel, 0, 0);
    endingLayout->addWidget(ParUnitCodeEd, 1, 0);
    endingLayout->addWidget(copiesLabel, 0, 1);
    endingLayout->addWidget(CopiesEd, 1, 1);
    endingLayout->addWidget(ShortEndCB, 0, 2);
    endingLayout->addWidget(EndTypeCO, 1, 2);
    endingLayout->addWidget(ReceiptCloseCO, 1, 3);
    // The endings' lists show their items whole (longer in Polish): the
    // short code and number of copies beside them give way first.
    for (QComboBox* list : { EndTypeCO, ReceiptCloseCO })
        list->setSizePolicy(QSizePolicy::Minimum, list->sizePolicy().verticalPolicy());
    KeepFieldsNarrow(*endingLayout, 4, { ParUnitCodeEd, CopiesEd });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(ReceiptLinesSG, 1);
    layout->addLayout(totals);
    layout->addLayout(block);
    layout->addLayout(nonFiscal);
    layout->addWidget(ending);

    GiveRoomToItems(*ReceiptLinesSG, *FooterStringsME);
    ConnectLineButtons(*ReceiptLinesSG, *InsertLineBT, *DeleteLineBT);
    connect(CalcBt, &QPushButton::clicked, this, Slot([this] { CalcBtClick(); }));
    // The clicked signal comes from the user's action and not from setChecked(), which is why
    // SetModel() has to call UpdateNonFiscalControls() itself.
    connect(FNonFiscalCB, &QCheckBox::clicked, this, Slot([this] { UpdateNonFiscalControls(); }));
    connect(FEditButton, &QPushButton::clicked, this, Slot([this] { EditButtonClick(); }));

    // Brings the attached printout's controls into line with the unticked checkbox before the
    // window is first shown.
    UpdateNonFiscalControls();
    CreatePopupMenu([this] { DocSend(); });
    ShowTotal();
    Translation::UI::TranslateComponent(this);
    MarkUnmodified();
}

// Takes a snapshot of all the input fields; later typing does not reach the returned model. Texts
// go in as typed, amounts included, and the total is left out because it is derived from the rest.
TReceiptModel TReceiptDocument::Model() const
{
    TReceiptModel model;
    model.ReceiptType = ReceiptTypeCO->currentIndex();
    model.Items = GridItems(*ReceiptLinesSG);
    // The shift by one skips the caption row: Payments[0] comes from grid row 1.
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row)
        model.Payments[row] = { PaymentFormSG->Cells(1, row + 1), PaymentFormSG->Cells(2, row + 1) };
    model.FooterLines = Lines(*FooterStringsME);
    model.PrintCustomerIdentifier = PrintCustomerIdentifier->isChecked();
    model.CustomerIdentifier = CustomerIdentifier->text();
    model.SendTransactionID = SendTransactionID->isChecked();
    model.TransactionID = TransactionID->text();
    model.NonFiscalContent = FNonFiscalCB->isChecked();
    model.NonFiscalFile = FNonFiscalFile->Path();
    model.TotalDiscount = TotalDiscountED->text();
    model.Cashier = ParUnitCodeEd->text();
    model.Copies = CopiesEd->text();
    model.ShortEnd = ShortEndCB->isChecked();
    model.EndType = EndTypeCO->currentIndex();
    model.CloseVariant = ReceiptCloseCO->currentIndex();
    return model;
}

// Writes every field that Model() reads, so a field added to one must be added to the other, or it
// would be lost on loading or never saved.
void TReceiptDocument::SetModel(const TReceiptModel& model)
{
    ReceiptTypeCO->setCurrentIndex(model.ReceiptType);
    SetGridItems(*ReceiptLinesSG, model.Items, TReceiptModel::DefaultItemRows);
    for (int row = 0; row < TReceiptModel::PaymentRows; ++row) {
        PaymentFormSG->SetCells(1, row + 1, model.Payments[row].Amount);
        PaymentFormSG->SetCells(2, row + 1, model.Payments[row].Name);
    }
    FooterStringsME->setPlainText(model.FooterLines.join(QLatin1Char('\n')));
    PrintCustomerIdentifier->setChecked(model.PrintCustomerIdentifier);
    CustomerIdentifier->setText(model.CustomerIdentifier);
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
    // These two come last because they work from the controls just filled; called earlier, they
    // would show the state and total of the previous receipt.
    UpdateNonFiscalControls();
    ShowTotal();
}

// The class name is needed in the call: this method hides the base class's ShowTotal(), and an
// unqualified call with two arguments would not compile. UpdateNonFiscalControls() below is
// written so for the same reason.
void TReceiptDocument::ShowTotal()
{
    TDocumentWindow::ShowTotal(*TotalLB, RM::DisplayTotal(Model()));
}

void TReceiptDocument::UpdateNonFiscalControls()
{
    // The closing list is passed along with the checkbox, file field and edit button, as the
    // attached printout depends on how the receipt is closed.
    TDocumentWindow::UpdateNonFiscalControls(*FNonFiscalCB, *FNonFiscalFile, *ReceiptCloseCO, *FEditButton);
}

// The total is computed once and used for both the label and the payment grid, so the two cannot
// differ. Typing in the grid has no connection here that refreshes the label; this button does it,
// as does SetModel().
void TReceiptDocument::CalcBtClick()
{
    const double total = RM::DisplayTotal(Model());
    TDocumentWindow::ShowTotal(*TotalLB, total);
    FillPaymentTotal(*PaymentFormSG, TReceiptModel::PaymentRows, total);
}

void TReceiptDocument::EditButtonClick()
{
    // With no hook set there is no editor to open, and calling an empty std::function would throw.
    if (!Documents::Base::EditNonFiscalPrintoutHook)
        return;
    const QString chosen = Documents::Base::EditNonFiscalPrintoutHook(FNonFiscalFile->Path().trimmed());
    // An empty answer means no file was chosen, and the path already in the field stays.
    if (!chosen.isEmpty())
        FNonFiscalFile->SetPath(chosen);
}

// The current content goes to the reader along with the file name. The new model is complete
// before SetModel() begins, so an exception while reading leaves the window as it was.
void TReceiptDocument::LoadFromFile(const QString& fileName)
{
    SetModel(Documents::ReceiptFile::ReadReceiptFile(fileName, Model()));
}

void TReceiptDocument::SaveToFile(const QString& fileName)
{
    Documents::ReceiptFile::WriteReceiptFile(fileName, Model());
}

void TReceiptDocument::WriteDocumentFile(const QString& fileName)
{
    SaveToFile(fileName);
}

// Gives the document's bytes from the same Model() that SaveToFile() writes, so a field missing
// from Model() is missing from both.
QByteArray TReceiptDocument::DocumentBytes() const
{
    return Documents::ReceiptFile::ReceiptFileBytes(Model());
}

// The current model is handed to Cleared(), so the new receipt can depend on the old one's
// settings, unlike in the pharmacy window.
void TReceiptDocument::DocNew()
{
    SetModel(RM::Cleared(Model()));
    MakeNew();
}

void TReceiptDocument::ReadDocumentFile(const QString& fileName)
{
    LoadFromFile(fileName);
}

// The connection is checked before the busy section starts; without one nothing is read or built.
void TReceiptDocument::DocSend()
{
    if (!CheckConnected())
        return;
    Operations::Views::Busy::RunBusy([this] { SendReceipt(); });
}

// Works in steps that can each stop the sending: load the attached printout, ask for a refusal,
// then build and send. Both stops show a warning and return before SendDocument() is reached, so
// no part of the receipt goes out from here.
void TReceiptDocument::SendReceipt()
{
    TDeviceSession& session = Session();
    const int codePage = session.OutputCodePage();
    // One snapshot serves all the steps below, so the receipt that was checked is the one that is
    // sent.
    const TReceiptModel model = Model();
    TAttachedPrintout attached;
    // The file is read only when the box is ticked; a path left in the field with the box cleared
    // is ignored, even if the file is gone.
    if (model.NonFiscalContent) {
        const QString path = model.NonFiscalFile.trimmed();
        if (!Documents::PrintoutFile::LoadPrintoutFile(path, attached.Lines, attached.Device)) {
            TDialog::ShowWarning(Word(),
                Translate("Nie udało się wczytać wydruku niefiskalnego z pliku:") + QStringLiteral("\r\n") + path);
            return;
        }
    }
    // An empty text means there is no objection; any other text is shown to the user as the
    // reason.
    if (const QString refusal = RM::SendRefusal(model); !refusal.isEmpty()) {
        TDialog::ShowWarning(Word(), refusal);
        return;
    }
    // A null pointer tells BuildSend() that there is no attached printout. Otherwise it points to
    // the local variable, which lives until this method returns.
    SendDocument(session,
        RM::BuildSend(model, model.NonFiscalContent ? &attached : nullptr, session.OptionalCashName(),
            session.OptionalCashierName(), codePage));
}

void TReceiptDocument::DocDatabaseTest()
{
    if (!CheckConnected())
        return;
    // Needs just the name and PTU, so it reads the item grid directly. A name of spaces alone is
    // skipped, while other names go untrimmed, and the finished list is copied into the busy
    // section.
    QList<QPair<QString, QString>> items;
    for (const TDocumentItemRow& row : GridItems(*ReceiptLinesSG))
        if (!row.Name.trimmed().isEmpty())
            items << qMakePair(row.Name, row.PTU);
    Operations::Views::Busy::RunBusy([this, items] { SendDatabaseTest(Session(), items); });
}

// The hook's answer is used as it is, even when empty; the settings folder is asked for only when
// no hook is set.
QString TReceiptDocument::LastStateFileName()
{
    if (LastStateFileNameHook)
        return LastStateFileNameHook();
    return Documents::ReceiptFile::LastReceiptFileName(Configuration::SettingsFolder());
}

void TReceiptDocument::LoadLastState()
{
    const QString fileName = LastStateFileName();
    // With no file there, as on a first run, the window keeps its present content.
    if (!QFileInfo::exists(fileName))
        return;
    // No exception is caught here, so one thrown by the load reaches the caller and
    // MarkUnmodified() is not run.
    LoadFromFile(fileName);
    // Kept there already, and kept there again when the window closes.
    MarkUnmodified();
}

void TReceiptDocument::SaveState()
{
    // The last receipt is a convenience: a failure to keep it says nothing.
    try {
        // Inside the try block as well, so that a throwing hook cannot disturb the closing of the
        // window.
        const QString fileName = LastStateFileName();
        // Creates the folder with any missing parents, and does no harm when it already exists;
        // the file could not be written without it.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        SaveToFile(fileName);
    } catch (...) {
    }
}

// The base class handles the event first and may refuse it. If it does, the window stays open and
// nothing is written; if it accepts, the state is kept whether or not the receipt was saved to a
// file of its own.
void TReceiptDocument::closeEvent(QCloseEvent* event)
{
    TDocumentWindow::closeEvent(event);
    if (event->isAccepted())
        SaveState();
}
