/*
 * Drives the receipt, invoice and pharmacy receipt windows on a scripted printer session and
 * checks their layout, the frames they send, their files and their look. The sending tests fill
 * grids and fields as a user would, run the window's action and compare the frames recorded since
 * a base index with those the document model builds from the same window. Invoice and pharmacy
 * receipt start a send alike but part ways on a refused cancel, and two tests here pin that
 * difference.
 */
#include "Documents.Invoice.h"
#include "Documents.PharmacyReceipt.h"
#include "Documents.Receipt.h"
#include "Screenshot.h"

#include "AppTestSupport.h"
#include "DateTimeSelector.h"
#include "Documents.InvoiceFile.h"
#include "Documents.PharmacyFile.h"
#include "Frame.PathEdit.h"
#include "Protocol.Commands.Control.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// The session's list of sent frames only grows for a test, so FBase marks where the part under
// test begins and New() returns the tail from there. Call Mark() before a second send, or its
// frames are compared together with the first one's.
class DocumentWindowsTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        TScriptedSessionTest::SetUp();
        UseErrorMode(ehmQueryResults);
        // Taken last, so that whatever the set-up itself sent stays out of New().
        FBase = Sent().size();
    }
    QList<QByteArray> New() const { return Sent().mid(FBase); }
    void Mark() { FBase = Sent().size(); }
    template <typename TWindow> void Run(TWindow& window, void (TWindow::*action)())
    {
        // The guard hands an exception to the handler behind Errors, as in the running program;
        // called bare, a refused command would leave the test body instead.
        App::ExceptionGuard::Run([&] { (window.*action)(); });
    }

    qsizetype FBase = 0;
};

// The goods of a receipt and an invoice, which the user fills, take the
// room the window grows by, in whole rows, at least three of them where the
// window is small; the payments keep their height.
TEST_F(DocumentWindowsTest, TheGoodsTakeTheRoomTheWindowGrowsBy)
{
    TReceiptDocument receipt(Session);
    TInvoiceDocument invoice(Session);
    const struct
    {
        const char* Kind;
        QWidget* Window;
        TStringGrid* Goods;
        TStringGrid* Payments;
    } cases[] = {
        { "receipt", &receipt, receipt.ReceiptLinesSG, receipt.PaymentFormSG },
        { "invoice", &invoice, invoice.InvoiceItemsGrid, invoice.PaymentFormSG },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        c.Window->show();
        // The smallest allowed size is where the floor of three goods rows has to hold.
        c.Window->resize(c.Window->minimumSizeHint());
        const int row = c.Goods->rowHeight(1);
        // Lets the pending layout run, then counts the whole rows under the header. The division
        // drops a remainder, so the equality fails when a cut row shows: with a header and rows of
        // 20 and a viewport of 90, rows is 3 and 20 + 60 = 80 is not 90.
        const auto wholeRows = [&] {
            QCoreApplication::processEvents();
            const int rows = (c.Goods->viewport()->height() - c.Goods->rowHeight(0)) / row;
            EXPECT_EQ(c.Goods->viewport()->height(), c.Goods->rowHeight(0) + rows * row);
            return rows;
        };
        // Measured at the smallest size, as the reference for the check after both growths.
        const int payments = c.Payments->height();
        EXPECT_EQ(wholeRows(), 3);
        // Five rows' height on top of the three gives at least eight if the goods take all of it.
        c.Window->resize(c.Window->width(), c.Window->height() + 5 * row);
        const int grown = wholeRows();
        EXPECT_GE(grown, 8);
        // Half a row need not bring another row, but it must not cost one, and wholeRows checks
        // again that no part of a row is left showing.
        c.Window->resize(c.Window->width(), c.Window->height() + row / 2);
        EXPECT_GE(wholeRows(), grown);
        EXPECT_EQ(c.Payments->height(), payments);
    }
}

// The ending's short fields (cashier, copies, the pharmacy's cash) keep the
// width an edit of theirs needs when the window grows to a maximised one's
// size, rather than sharing out the room; the pharmacy's "Podlicz" stays at
// the right edge.
TEST_F(DocumentWindowsTest, TheEndingsShortFieldsKeepTheirWidthAsTheWindowGrows)
{
    TReceiptDocument receipt(Session);
    TInvoiceDocument invoice(Session);
    TPharmacyReceiptDocument pharmacy(Session);
    const struct
    {
        const char* Kind;
        QWidget* Window;
        QList<QLineEdit*> Fields;
    } cases[] = {
        { "receipt", &receipt, { receipt.ParUnitCodeEd, receipt.CopiesEd } },
        { "invoice", &invoice, { invoice.ParUnitCodeEd, invoice.CopiesEd } },
        { "pharmacy receipt", &pharmacy, { pharmacy.ParUnitCodeEd, pharmacy.CopiesEd, pharmacy.CashED } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        c.Window->show();
        c.Window->resize(c.Window->sizeHint());
        QCoreApplication::processEvents();
        // Widths are kept in the order of c.Fields, so the same index finds a field's old width
        // after the resize.
        QList<int> opened;
        for (const QLineEdit* field : c.Fields)
            opened << field->width();
        c.Window->resize(1600, 900);
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < c.Fields.size(); ++i) {
            const QLineEdit* field = c.Fields.at(i);
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(field->width(), opened.at(i));
            // An unchanged width would also pass for a field that was too wide or too narrow from
            // the start, so the hints bound it on both sides.
            EXPECT_LE(field->width(), field->sizeHint().width());
            EXPECT_GE(field->width(), field->minimumSizeHint().width());
        }
    }
    // The loop leaves the pharmacy window at its large size, 1600 wide, so the button has to reach
    // 1580 or further.
    EXPECT_GE(pharmacy.CalcBt->geometry().right(), pharmacy.width() - 20) << "\"Podlicz\" left the right edge";
}

TEST_F(DocumentWindowsTest, InvoiceSendsFrameByFrameAndStopsOnARefusedCancel)
{
    TInvoiceDocument window(Session);
    // Cells are addressed by column, then row, and the goods start at row 1, under the header. The
    // second row has just a name and P6, with no quantity or price.
    window.InvoiceItemsGrid->SetCells(0, 1, QStringLiteral("Chleb"));
    window.InvoiceItemsGrid->SetCells(1, 1, QStringLiteral("1"));
    window.InvoiceItemsGrid->SetCells(2, 1, QStringLiteral("A"));
    window.InvoiceItemsGrid->SetCells(3, 1, QStringLiteral("4"));
    window.InvoiceItemsGrid->SetCells(0, 2, QStringLiteral("Kaucja"));
    window.InvoiceItemsGrid->SetCells(2, 2, QStringLiteral("P6"));
    window.SendTransactionID->setChecked(true);
    Run(window, &TInvoiceDocument::DocSend);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    // The expected frames come from the window's own model, so this proves that the window sends
    // all of them in order, not that the frames themselves are right.
    EXPECT_EQ(New(),
        Documents::InvoiceModel::BuildSend(window.Model(), nullptr, {}, {}, Session.OutputCodePage()).AllPayloads());
    // Sending does not calculate the total: the label still reads 0 here, and the click below
    // brings it to 1 x 4 = 4.
    EXPECT_EQ(window.TotalLB->text(), TDocumentWindow::RegionalAmount(0) + " zł") << "shown after a file or Podlicz";
    window.CalcBtClick();
    EXPECT_EQ(window.TotalLB->text(), TDocumentWindow::RegionalAmount(4) + " zł") << "the P row is not counted";

    Mark();
    // The first "$e" from here is the cancel that opens the send. Its refusal ends the invoice
    // after that single frame, while the pharmacy receipt below carries on.
    Model.FailNth("$e", 1, 2);
    Run(window, &TInvoiceDocument::DocSend);
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(New(), QList<QByteArray> { "0$e" }) << "the invoice is not opened";
}

TEST_F(DocumentWindowsTest, InvoiceRefusesAnInvalidPaymentDateInUse)
{
    TInvoiceDocument window(Session);
    window.InvoiceItemsGrid->SetCells(0, 1, QStringLiteral("Chleb"));
    window.UsePaymentDate->setChecked(true);
    // An empty date matters because the check box above puts the payment date in use.
    window.FPaymentDate->SetDateTime(DateTimeSelector::EmptyDateTime);
    TModalAnswerer dialogs;
    QString message;
    // The answer is queued before the send, since the message is modal and Run would not return
    // until it is closed.
    dialogs.Then(AppTest::Press(QDialog::Accepted, &message));
    Run(window, &TInvoiceDocument::DocSend);
    EXPECT_EQ(message, "Podana data jest niepełna lub nieprawidłowa.");
    EXPECT_TRUE(New().isEmpty());
}

TEST_F(DocumentWindowsTest, InvoiceFileThroughTheWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.fv"));
    TInvoiceDocument window(Session);
    window.InvoiceItemsGrid->SetCells(0, 1, QStringLiteral("Pierwszy"));
    // Row 2 is left empty on purpose: the invoice file must bring this text back to row 3, where a
    // receipt file would close the gap.
    window.InvoiceItemsGrid->SetCells(0, 3, QStringLiteral("Trzeci"));
    window.Buyer->setText(QStringLiteral("Żabka sp. z o.o."));
    window.SaveToFile(path);
    // Clears the window, so that the values checked after the opening can come from the file
    // alone.
    window.DocNew();
    EXPECT_EQ(window.windowTitle(), "Nowa faktura");
    EXPECT_TRUE(window.Buyer->text().isEmpty());
    window.DocOpenFile(path);
    EXPECT_EQ(window.windowTitle(), "Faktura - f.fv");
    EXPECT_EQ(window.InvoiceItemsGrid->Cells(0, 3), "Trzeci") << "the invoice keeps its gaps";
    EXPECT_TRUE(window.InvoiceItemsGrid->Cells(0, 2).isEmpty());
    EXPECT_EQ(window.Buyer->text(), "Żabka sp. z o.o.");
}

TEST_F(DocumentWindowsTest, PharmacyReceiptSendsAndGoesOnAfterARefusedCancel)
{
    TPharmacyReceiptDocument window(Session);
    window.ReceiptLinesSG->SetCells(0, 1, QStringLiteral("Lek"));
    window.ReceiptLinesSG->SetCells(1, 1, QStringLiteral("1"));
    window.ReceiptLinesSG->SetCells(2, 1, QStringLiteral("A"));
    window.ReceiptLinesSG->SetCells(3, 1, QStringLiteral("9,99"));
    window.ReceiptLinesSG->SetCells(4, 1, QStringLiteral("3,20"));
    // Refuses the leading cancel, which the pharmacy receipt tolerates: no error is reported and
    // the whole sequence still goes out.
    Model.FailNth("$e", 1, 2);
    Run(window, &TPharmacyReceiptDocument::DocSend);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(' ').toStdString();
    EXPECT_EQ(
        New(), Documents::PharmacyModel::BuildSend(window.Model(), {}, {}, Session.OutputCodePage()).AllPayloads());
    window.CalcBtClick();
    // Column 4 holds the fee, 3,20, and column 3 the price, 9,99; the cash field takes the sum of
    // the fees.
    EXPECT_EQ(window.CashED->text(), TDocumentWindow::RegionalAmount(3.2)) << "the fee total, not the items";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.apt"));
    // Written straight from the model, so this half of the test needs no file dialog.
    Documents::PharmacyFile::WritePharmacyFile(path, window.Model());
    window.DocNew();
    EXPECT_TRUE(window.ReceiptLinesSG->Cells(0, 1).isEmpty());
    EXPECT_EQ(window.CashED->text(), "0");
    window.DocOpenFile(path);
    EXPECT_EQ(window.windowTitle(), "Paragon apteczny - a.apt");
    EXPECT_EQ(window.ReceiptLinesSG->Cells(4, 1), "3,20");
    // Called without the guard, so the exception reaches the test. The caption checked next shows
    // that the window stays with the file it had.
    EXPECT_THROW(window.DocOpenFile(dir.filePath(QStringLiteral("brak.apt"))), EDocumentFileError);
    EXPECT_EQ(window.windowTitle(), "Paragon apteczny - a.apt");
}

} // namespace

namespace {

// The three windows at their design size show every control of the Part.
TEST_F(DocumentWindowsTest, Screenshots)
{
    // Each window is shown before its picture is taken, and the list passed along names the
    // controls the picture has to cover.
    TReceiptDocument receipt(Session);
    receipt.show();
    AppTest::CheckScreenshot(receipt, QStringLiteral("ReceiptDocument"),
        { receipt.ReceiptTypeCO, receipt.ReceiptLinesSG, receipt.PaymentFormSG, receipt.FooterStringsME,
            receipt.CustomerIdentifier, receipt.TransactionID, receipt.FNonFiscalFile, receipt.FEditButton,
            receipt.ReceiptCloseCO, receipt.CalcBt });
    TInvoiceDocument invoice(Session);
    invoice.show();
    AppTest::CheckScreenshot(invoice, QStringLiteral("InvoiceDocument"),
        { invoice.InvoiceItemsGrid, invoice.PaymentFormSG, invoice.TransactionID, invoice.FNonFiscalFile,
            invoice.ReceiptCloseCO });
    // A tab widget shows one page at a time, so the controls on the second page need it to be
    // current before their own picture.
    invoice.MainPageControl->setCurrentIndex(1);
    AppTest::CheckScreenshot(invoice, QStringLiteral("InvoiceDocumentData"),
        { invoice.AdditionalLines, invoice.InvoiceType, invoice.Buyer, invoice.FPaymentDate, invoice.FormType });
    TPharmacyReceiptDocument pharmacy(Session);
    pharmacy.show();
    AppTest::CheckScreenshot(pharmacy, QStringLiteral("PharmacyReceiptDocument"),
        { pharmacy.ReceiptTypeCO, pharmacy.ReceiptLinesSG, pharmacy.CashED, pharmacy.CalcBt,
            pharmacy.FooterStringsME });
}

} // namespace
