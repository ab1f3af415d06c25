/*
 * Checks the invoice model from three sides: its totals, the command list built for the printer,
 * and its file format. All but the last test start from the model that Invoice() builds, change a
 * few fields and compare totals, command bytes or the model read back. The file tests pass a
 * second model to the reader, and its values stand wherever the file gives none that can be used.
 */
#include "Documents.InvoiceFile.h"
#include "Documents.InvoiceModel.h"

#include "Protocol.Commands.Fields.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace Documents::InvoiceModel;

namespace {

// Decodes the texts as UTF-8, so Polish names survive. The fifth field of the row is left empty.
TDocumentItemRow InvoiceRow(const char* name, const char* quantity, const char* ptu, const char* price)
{
    return { QString::fromUtf8(name), QString::fromUtf8(quantity), QString::fromUtf8(ptu), QString::fromUtf8(price),
        QString() };
}

TInvoiceModel Invoice()
{
    TInvoiceModel model;
    // The empty middle row is a gap that a send must skip and a file must keep. The PTU "P6" makes
    // the third row a deposit line, so only the 10 of the first row counts in the total.
    model.Items = { InvoiceRow("Chleb", "1", "A", "10"), {}, InvoiceRow("Skrzynka", "1", "P6", "5") };
    model.OptSaleDate = Date(2024, 3, 5);
    model.OptPaymentDate = Date(2024, 3, 19);
    model.PaymentDate = Date(2024, 3, 19);
    return model;
}

TEST(InvoiceTotals, DepositLinesSentNotCounted)
{
    TInvoiceModel model = Invoice();
    EXPECT_DOUBLE_EQ(ItemsTotal(model, false), 10);
    // 12 paid less 10 for the goods leaves 2. If the deposit of 5 were counted, the payment would
    // not cover the sum.
    model.Payments[0].Amount = QStringLiteral("12");
    EXPECT_DOUBLE_EQ(ChangeAmount(model), 2);
    // "#+1" is an ordinary line by its PTU "B", so 10 + 3 gives 13, and the 99 under "p1" stays
    // out.
    model.Items << InvoiceRow("#+1", "1", "B", "3") << InvoiceRow("p", "1", "p1", "99");
    EXPECT_DOUBLE_EQ(ItemsTotal(model, false), 13) << "no deposit rows by name; a lower-case p is a deposit line";
}

TEST(InvoiceSend, CopiesOneCancelAndTheSameOpen)
{
    TInvoiceModel model = Invoice();
    model.Copies = QStringLiteral("3");
    model.SendTransactionID = true;
    // The two copy counts differ on purpose: the options command has to start with this 2 and not
    // with the 7 set below.
    model.AdditionalCopyCount = QStringLiteral("2");
    model.OptAdditionalCopyCount = QStringLiteral("7");
    const TDocumentSend send = BuildSend(model, nullptr, QString(), QString(), Windows1250);
    EXPECT_FALSE(send.IgnoreCancelFailure) << "the invoice stops on a refused cancel";
    EXPECT_EQ(send.Cancel, "0$e");
    // Open, options, KID, two lines (the deposit line too), the accept.
    ASSERT_EQ(send.Commands.size(), 18);
    // Each copy is a block of six commands, starting at 0, 6 and 12. The cancel is held in
    // send.Cancel, outside the list, so it is not repeated with the copies.
    for (int copy = 0; copy < 3; ++copy) {
        const int i = copy * 6;
        EXPECT_EQ(send.Commands.at(i), send.Commands.at(0));
        EXPECT_TRUE(send.Commands.at(i + 1).startsWith("2;"))
            << "the data page's copy count: " << send.Commands.at(i + 1).constData();
        EXPECT_TRUE(send.Commands.at(i + 1).contains("@c"));
        EXPECT_TRUE(send.Commands.at(i + 1).contains("24;03;05")) << "sale date yy;mm;dd";
        EXPECT_EQ(send.Commands.at(i + 2), "@e603958174620571\r");
        EXPECT_TRUE(send.Commands.at(i + 3).startsWith("1;0$lChleb\r"));
        EXPECT_TRUE(send.Commands.at(i + 4).contains("Skrzynka")) << "the gap is skipped, the P row sent";
        EXPECT_TRUE(send.Commands.at(i + 5).contains("$e")) << "variant 0 by default";
    }
}

TEST(InvoiceSend, NoDiscountSendsZero)
{
    TInvoiceModel model = Invoice();
    const TDocumentSend plain = BuildSend(model, nullptr, QString(), QString(), Windows1250);
    model.TotalDiscount = QStringLiteral("0");
    TReceiptModel receipt;
    receipt.Items = model.Items;
    receipt.CloseVariant = 0;
    const TDocumentSend receiptSend = Documents::ReceiptModel::BuildSend(receipt, nullptr, {}, {}, Windows1250);
    // The accept is the last command of both lists. For the same rows the invoice writes a 0
    // before "$e" where the receipt leaves the field empty, so the two builders can't share that
    // text.
    const QByteArray invoiceAccept = plain.Commands.last();
    const QByteArray receiptAccept = receiptSend.Commands.last();
    EXPECT_TRUE(invoiceAccept.startsWith("1;0$e")) << invoiceAccept.constData();
    EXPECT_TRUE(receiptAccept.startsWith("1;$e")) << receiptAccept.constData();
}

TEST(InvoiceFile, RoundTripGapsDatesAndOptions)
{
    TInvoiceModel model = Invoice();
    // Only row 250 is filled past the first three, so the file stops after 251 rows and the nine
    // blank rows at the end are dropped.
    model.Items.resize(260);
    model.Items[250] = InvoiceRow("Żółty ser", "2", "A", "1,5");
    model.AdditionalLines = { QStringLiteral("ul. Długa 1"), QString(), QStringLiteral("00-001 Warszawa") };
    model.FooterLines = { QStringLiteral("Dziękujemy") };
    model.Payments[3] = { QStringLiteral("4"), QStringLiteral("Bon") };
    model.OptPrintingOptions[18] = true;
    model.UsePaymentDate = true;
    model.AdditionalInfoKeys = { { QStringLiteral("RTF_Lines"), QStringLiteral("1") } };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.fv"));
    Documents::InvoiceFile::WriteInvoiceFile(path, model);
    const TInvoiceModel read = Documents::InvoiceFile::ReadInvoiceFile(path, TInvoiceModel {});
    TInvoiceModel expected = model;
    expected.Items.resize(251);
    EXPECT_EQ(read, expected);
    const QByteArray bytes = Documents::InvoiceFile::InvoiceFileBytes(model);
    EXPECT_TRUE(bytes.contains("InvoiceItemsGrid_Rows=251\r\n"));
    // The gap is Items[1] and is written as row 2, because the rows in the file count from 1.
    EXPECT_TRUE(bytes.contains("InvoiceItemsGrid_Cell_0_2=\r\n")) << "the gap is kept";
    EXPECT_TRUE(bytes.contains("PaymentDate=19.03.2024\r\n"));
}

TEST(InvoiceFile, BadDatesKeepTheSelectorsAndCountsAreBounded)
{
    TInvoiceModel current;
    current.PaymentDate = Date(2025, 1, 2);
    current.OptSaleDate = Date(2025, 1, 3);
    // A day that does not exist, too few parts, letters, too many parts and an empty value: each
    // one has to leave both dates of the current model as they were.
    for (const char* text : { "31.02.2024", "02.2024", "aa.bb.cccc", "1.2.3.4", "" }) {
        const QByteArray file = QByteArray("[InvoiceData]\r\nPaymentDate=") + text
            + "\r\n[InvoiceOptionsFrame]\r\nSaleDate=" + text + "\r\n";
        const TInvoiceModel read = Documents::InvoiceFile::ReadInvoiceBytes(file, current);
        EXPECT_EQ(read.PaymentDate, current.PaymentDate) << text;
        EXPECT_EQ(read.OptSaleDate, current.OptSaleDate) << text;
    }
    // Counts that are too large raise an error instead of being cut to a limit, for the grid rows
    // as well as for both lists of text lines.
    EXPECT_THROW(Documents::InvoiceFile::ReadInvoiceBytes("[InvoiceItems]\r\nInvoiceItemsGrid_Rows=10001\r\n", {}),
        EDocumentFileError);
    EXPECT_THROW(Documents::InvoiceFile::ReadInvoiceBytes("[InvoiceData]\r\nAdditionalLines_Lines=2000000000\r\n", {}),
        EDocumentFileError);
    EXPECT_THROW(Documents::InvoiceFile::ReadInvoiceBytes("[InvoiceItems]\r\nFooterStringsME_Lines=99999\r\n", {}),
        EDocumentFileError);
    // A negative count is no error: the model comes back with the default number of rows.
    const TInvoiceModel negative
        = Documents::InvoiceFile::ReadInvoiceBytes("[InvoiceItems]\r\nInvoiceItemsGrid_Rows=-5\r\n", {});
    EXPECT_EQ(negative.Items.size(), TReceiptModel::DefaultItemRows);
}

} // namespace
