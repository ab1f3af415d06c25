/*
 * Builds the pharmacy receipt's window and moves its content between the controls and a
 * TPharmacyModel. The controls are the only store: Model() collects a fresh copy for each total,
 * save, send or database test, and SetModel() writes one back after a file is read or a new
 * document is begun. Sending and the database test first ask CheckConnected() and then do their
 * device work inside RunBusy().
 */
#include "Documents.PharmacyReceipt.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Documents.PharmacyFile.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.CaptionButton.h"
#include "UI.Named.h"
#include "UI.StringGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace PM = Documents::PharmacyModel;

// The order is the grid's column order, on which Model() and SetModel() rely when they copy cells
// by number: 0 is the name, 3 the price, 5 the prescription. A new column needs a change here, in
// both methods and in the counts of 6.
constexpr const char* Headers[] = { "Nazwa towaru", "Ilość", "PTU", "Cena", "Opłata", "Recepta" };

using App::ExceptionGuard::Slot;

using UI::Named;

} // namespace

// The controls come first, then the layout, the connections and the translation. MarkUnmodified()
// stands last, when the starting texts are in place; DocumentBytes() reads every input field
// through Model(), so all of them must exist before the bytes are asked for.
TPharmacyReceiptDocument::TPharmacyReceiptDocument(TDeviceSession& session, QWidget* owner)
    : TDocumentWindow(session, "Paragon apteczny", "Nowy paragon apteczny", "Paragon apteczny - ",
        "Paragony apteczne (*.apt)|*.apt|Wszystkie pliki (*.*)|*.*", "apt", owner)
{
    setObjectName(QStringLiteral("TPharmacyReceiptDocument"));
    // The design size; the least is what the layout needs, so that the
    // window fits the main window's area where the screen is small.
    resize(494, 400);
    ReceiptTypeCO = Named(new QComboBox(this), "ReceiptTypeCO");
    ReceiptTypeCO->addItems({ QStringLiteral("Sprzedaż On-Line"), QStringLiteral("Sprzedaż Off-Line") });
    InsertLineBT = Named(new TCaptionButton(QStringLiteral("Wstaw linię"), this), "InsertLineBT");
    DeleteLineBT = Named(new TCaptionButton(QStringLiteral("Usuń linię"), this), "DeleteLineBT");
    ReceiptLinesSG = Named(new TStringGrid(this), "ReceiptLinesSG");
    ReceiptLinesSG->SetColCount(6);
    // One row more than the items, because row 0 carries the captions.
    ReceiptLinesSG->SetRowCount(1 + TPharmacyModel::DefaultItemRows);
    ReceiptLinesSG->SetFixedRows(1);
    for (int column = 0; column < 6; ++column)
        ReceiptLinesSG->SetCells(column, 0, QString::fromUtf8(Headers[column]));
    ReceiptLinesSG->verticalHeader()->setDefaultSectionSize(20);
    ReceiptLinesSG->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The grid's standard column width, so that at the window's first size
    // the name keeps what the other five leave and every column shows; a
    // caption that needs more (translated) widens its column.
    for (int column = 1; column < 6; ++column)
        ReceiptLinesSG->setColumnWidth(column, 64);
    ReceiptLinesSG->SetColumnsFitCaptions(true);
    ParUnitCodeEd = Named(new QLineEdit(QStringLiteral("00A"), this), "ParUnitCodeEd");
    CopiesEd = Named(new QLineEdit(QStringLiteral("1"), this), "CopiesEd");
    CashED = Named(new QLineEdit(QStringLiteral("0"), this), "CashED");
    CalcBt = Named(new QPushButton(QStringLiteral("Podlicz"), this), "CalcBt");
    FooterStringsME = Named(new QPlainTextEdit(this), "FooterStringsME");
    FooterStringsME->setFixedHeight(70);

    auto* top = new QHBoxLayout;
    top->addWidget(ReceiptTypeCO, 1);
    top->addWidget(InsertLineBT);
    top->addWidget(DeleteLineBT);
    auto* ending = new QGridLayout;
    ending->addWidget(Named(new QLabel(QStringLiteral("Kasjer"), this), "Label3"), 0, 0);
    ending->addWidget(ParUnitCodeEd, 1, 0);
    ending->addWidget(Named(new QLabel(QStringLiteral("Ilość kopii"), this), "Label5"), 0, 1);
    ending->addWidget(CopiesEd, 1, 1);
    ending->addWidget(Named(new QLabel(QStringLiteral("Wpłata [zł]"), this), "CashLB"), 0, 2);
    ending->addWidget(CashED, 1, 2);
    // "Podlicz" keeps its place at the right.
    ending->addWidget(CalcBt, 1, 4);
    // Column 3 holds no control: the fields take columns 0 to 2 and the button column 4.
    KeepFieldsNarrow(*ending, 3, { ParUnitCodeEd, CopiesEd, CashED });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(ReceiptLinesSG, 1);
    layout->addLayout(ending);
    layout->addWidget(Named(new QLabel(QStringLiteral("Linie dodatkowe :"), this), "FooterStringsLB"));
    layout->addWidget(FooterStringsME);

    ConnectLineButtons(*ReceiptLinesSG, *InsertLineBT, *DeleteLineBT);
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed, so the captured pointer is not used after that.
    connect(CalcBt, &QPushButton::clicked, this, Slot([this] { CalcBtClick(); }));
    CreatePopupMenu([this] { DocSend(); });
    Translation::UI::TranslateComponent(this);
    MarkUnmodified();
}

// Reads every grid row below the captions, blank ones included, so an item's index is its grid row
// less one: grid row 3 becomes Items[2]. Texts are taken as typed, with no trimming or number
// check here.
TPharmacyModel TPharmacyReceiptDocument::Model() const
{
    TPharmacyModel model;
    model.ReceiptType = ReceiptTypeCO->currentIndex();
    // Whatever rows a new model starts with would otherwise stand ahead of those from the grid.
    model.Items.clear();
    for (int row = ReceiptLinesSG->FixedRows(); row < ReceiptLinesSG->RowCount(); ++row)
        model.Items << TPharmacyItemRow { ReceiptLinesSG->Cells(0, row), ReceiptLinesSG->Cells(1, row),
            ReceiptLinesSG->Cells(2, row), ReceiptLinesSG->Cells(3, row), ReceiptLinesSG->Cells(4, row),
            ReceiptLinesSG->Cells(5, row) };
    const QString footer = FooterStringsME->toPlainText();
    // Splitting an empty text would give a list with one empty line, so no text is turned into no
    // lines. "A\nB" gives two lines, and a blank line between others is kept.
    model.FooterLines = footer.isEmpty() ? QStringList() : footer.split(QLatin1Char('\n'));
    model.Cash = CashED->text();
    model.Cashier = ParUnitCodeEd->text();
    model.Copies = CopiesEd->text();
    return model;
}

// Replaces the whole content of the window. The grid gets a row for each item but never fewer than
// DefaultItemRows, so a short receipt still leaves room for typing and a long one is not cut.
void TPharmacyReceiptDocument::SetModel(const TPharmacyModel& model)
{
    ReceiptTypeCO->setCurrentIndex(model.ReceiptType);
    const int rows = int(std::max<qsizetype>(model.Items.size(), TPharmacyModel::DefaultItemRows));
    ReceiptLinesSG->SetRowCount(1 + rows);
    for (int i = 0; i < rows; ++i) {
        // Rows past the last item get an empty record, which wipes texts left there by the
        // previous document.
        const TPharmacyItemRow row = i < model.Items.size() ? model.Items.at(i) : TPharmacyItemRow {};
        // The pointers refer to the local copy in row, valid for this pass of the loop; their
        // order must match Headers.
        const QString* cells[] = { &row.Name, &row.Quantity, &row.PTU, &row.Price, &row.Fee, &row.Prescription };
        for (int column = 0; column < 6; ++column)
            ReceiptLinesSG->SetCells(column, i + 1, *cells[column]);
    }
    FooterStringsME->setPlainText(model.FooterLines.join(QLatin1Char('\n')));
    CashED->setText(model.Cash);
    ParUnitCodeEd->setText(model.Cashier);
    CopiesEd->setText(model.Copies);
}

// Overwrites the amount paid, typed by hand or not, with the fee total of the rows as they stand
// now.
void TPharmacyReceiptDocument::CalcBtClick()
{
    CashED->setText(RegionalAmount(PM::FeeTotal(Model())));
}

void TPharmacyReceiptDocument::WriteDocumentFile(const QString& fileName)
{
    Documents::PharmacyFile::WritePharmacyFile(fileName, Model());
}

QByteArray TPharmacyReceiptDocument::DocumentBytes() const
{
    return Documents::PharmacyFile::PharmacyFileBytes(Model());
}

// Cleared() is given nothing from the window, so no field of the old receipt is carried over by
// this call.
void TPharmacyReceiptDocument::DocNew()
{
    SetModel(PM::Cleared());
    MakeNew();
}

void TPharmacyReceiptDocument::ReadDocumentFile(const QString& fileName)
{
    // The file is read in full before SetModel() starts, so an exception while reading leaves the
    // controls untouched.
    SetModel(Documents::PharmacyFile::ReadPharmacyFile(fileName));
}

void TPharmacyReceiptDocument::DocSend()
{
    if (!CheckConnected())
        return;
    // Model() is called inside the busy section, so the receipt is built from what the controls
    // hold at that moment, with the names and code page of the same session.
    Operations::Views::Busy::RunBusy([this] {
        TDeviceSession& session = Session();
        SendDocument(session,
            PM::BuildSend(
                Model(), session.OptionalCashName(), session.OptionalCashierName(), session.OutputCodePage()));
    });
}

void TPharmacyReceiptDocument::DocDatabaseTest()
{
    if (!CheckConnected())
        return;
    QList<QPair<QString, QString>> items;
    // Binding the loop to a member of the temporary model keeps the whole model alive until the
    // loop ends.
    for (const TPharmacyItemRow& row : Model().Items)
        if (!row.Name.trimmed().isEmpty())
            items << qMakePair(row.Name, row.PTU);
    // The list is captured by value and was collected beforehand. Rows with a blank name are left
    // out; the others go with the name untrimmed, and a name entered twice is listed twice.
    Operations::Views::Busy::RunBusy([this, items] { SendDatabaseTest(Session(), items); });
}
