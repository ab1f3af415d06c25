/*
 * Exercises the receipt file format from both sides: models are turned into INI bytes, read back
 * and compared, and hand-written INI text is read to pin down the defaults. Writing needs only a
 * model, while reading also takes a current model, which supplies the close variant when the file
 * has no usable one. The tests fix the key layout, the section order, the code page, the row
 * limits and the way spaces at the edges of a value survive. One test repeats the edge check on
 * invoice and pharmacy files.
 */
#include "Documents.ReceiptFile.h"

#include "Common.IniFile.h"
#include "Documents.InvoiceFile.h"
#include "Documents.PharmacyFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Documents::ReceiptFile;

namespace {

// Takes text with bare "\n" only: a "\r\n" in the input would become "\r\r\n".
QByteArray Ini(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

TEST(ReceiptFile, RoundTripKeepsEverythingAndCompactsGaps)
{
    TReceiptModel model;
    model.ReceiptType = 1;
    // Only rows 0, 2 and 240 get a name, so the writer has gaps to close and far more rows than it
    // should store.
    model.Items = QList<TDocumentItemRow>(250);
    model.Items[0] = { QStringLiteral("Żółć"), QStringLiteral("2 szt"), QStringLiteral("A"), QStringLiteral("1,5"),
        QStringLiteral("10%") };
    model.Items[2] = { QStringLiteral("Drugi"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("2"), {} };
    model.Items[240] = { QStringLiteral("Ostatni"), QStringLiteral("1"), QStringLiteral("C"), {}, {} };
    model.Payments[0].Amount = QStringLiteral("10");
    model.Payments[6] = { QStringLiteral("3"), QStringLiteral("Konto") };
    // The empty line in the middle has to survive, since footer lines are not compacted as items
    // are.
    model.FooterLines = { QStringLiteral("Linia 1"), QString(), QStringLiteral("Dziękujemy") };
    model.PrintCustomerIdentifier = true;
    model.SendTransactionID = true;
    model.NonFiscalContent = true;
    model.NonFiscalFile = QStringLiteral("/tmp/wydruk.wnf");
    model.TotalDiscount = QStringLiteral("-2");
    model.Cashier = QStringLiteral("01B");
    model.Copies = QStringLiteral("3");
    model.ShortEnd = true;
    model.EndType = 2;
    model.CloseVariant = 1;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.par"));
    WriteReceiptFile(path, model);
    const TReceiptModel read = ReadReceiptFile(path, TReceiptModel {});
    TReceiptModel expected = model;
    // Rows move up to indexes 0, 1 and 2, and the reader then pads the list with empty rows up to
    // DefaultItemRows. The 250 rows of the source model are therefore not restored.
    expected.Items = { model.Items[0], model.Items[2], model.Items[240] };
    expected.Items.resize(TReceiptModel::DefaultItemRows);
    EXPECT_EQ(read, expected);

    const QString text = TIniFile::DecodeBytes(ReceiptFileBytes(model));
    // ReceiptType 1 is stored as ONLINE=0, so the value in the file runs opposite to the index.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("[Type]\r\nONLINE=0\r\nRETURN=0\r\nPRINTERVERSION=0\r\n\r\n[Extra lines]")))
        << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|")).toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("[Metadata]")), text.indexOf(QStringLiteral("[Bill lines]")));
    // An item key is the row number from 1 followed by a column digit, 0 for the name and 1 for
    // the quantity. Model row 2 becomes file row 2, key 20, because empty row 1 is skipped; row
    // 240 becomes key 30.
    EXPECT_TRUE(text.contains(QStringLiteral("20=Drugi\r\n"))) << "the gap is closed";
    EXPECT_TRUE(text.contains(QStringLiteral("30=Ostatni\r\n")));
    // Payment 0 has an amount but no name key. The later forms write the name before the amount,
    // even when both are empty.
    EXPECT_TRUE(text.contains(QStringLiteral("Cash=10\r\nCardName=\r\nCard=\r\nChequeName=")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("EndType=2\r\nCloseEx2=1\r\n\r\n")));
}

TEST(ReceiptFile, ReadDefaultsAndStops)
{
    // Both values differ from a fresh model, to show which of them the reader takes over: the
    // close variant is, the item "stary" is not.
    TReceiptModel current;
    current.CloseVariant = 1;
    current.Items = { { QStringLiteral("stary"), {}, {}, {}, {} } };
    // No "Type": on-line. The first name missing: no items at all.
    const TReceiptModel read = ReadReceiptBytes(Ini("[Bill lines]\n11=1\n20=Drugi\n"), current);
    EXPECT_EQ(read.ReceiptType, 0);
    EXPECT_EQ(read.CloseVariant, 1) << "the combo's current index";
    EXPECT_EQ(read.Cashier, "00A");
    EXPECT_EQ(read.TotalDiscount, "0");
    ASSERT_EQ(read.Items.size(), TReceiptModel::DefaultItemRows);
    EXPECT_TRUE(read.Items[0].Name.isEmpty());

    // Numbers outside the range count as missing: EndType falls back to 0, CloseEx2 to the variant
    // of the current model.
    const TReceiptModel bad = ReadReceiptBytes(Ini("[Ending]\nEndType=7\nCloseEx2=-1\n"), current);
    EXPECT_EQ(bad.EndType, 0);
    EXPECT_EQ(bad.CloseVariant, 1);
}

TEST(ReceiptFile, OversizedAndMissingFilesAreRefused)
{
    QByteArray many = "[Bill lines]\r\n";
    // One row more than allowed, with keys 10, 20, 30 and so on, so no gap ends the reading before
    // the limit is reached.
    for (int row = 1; row <= MaxFileRows + 1; ++row)
        many += QByteArray::number(row) + "0=x\r\n";
    EXPECT_THROW(ReadReceiptBytes(many, TReceiptModel {}), EDocumentFileError);
    QByteArray footer = "[Extra lines]\r\n";
    // Footer lines are numbered from 0, so counting up to and including MaxFileRows gives one line
    // too many.
    for (int i = 0; i <= MaxFileRows; ++i)
        footer += QByteArray::number(i) + "=x\r\n";
    EXPECT_THROW(ReadReceiptBytes(footer, TReceiptModel {}), EDocumentFileError);
    EXPECT_THROW(ReadReceiptFile(QStringLiteral("/nonexistent/x.par"), TReceiptModel {}), EDocumentFileError);

    QByteArray enough = "[Bill lines]\r\n";
    for (int row = 1; row <= 300; ++row)
        enough += QByteArray::number(row) + "0=x\r\n";
    EXPECT_EQ(ReadReceiptBytes(enough, TReceiptModel {}).Items.size(), 300) << "the grid grows";
}

TEST(ReceiptFile, WindowsCodePageOnDisk)
{
    TReceiptModel model;
    model.Items = { { QStringLiteral("Łódź"), {}, {}, {}, {} } };
    // The "d" is written as \x64 because a plain d after \xF3 would be taken as another hex digit
    // of that escape.
    EXPECT_TRUE(ReceiptFileBytes(model).contains("10=\xA3\xF3\x64\x9F\r\n"));
    EXPECT_EQ(ReadReceiptBytes(ReceiptFileBytes(model), {}).Items[0].Name, QStringLiteral("Łódź"));
}

// Texts whose edges INI files would lose, and one holding the edge escape.
const QString Edged[] = { QStringLiteral(" Chleb "), QStringLiteral("\t2 szt"), QStringLiteral("<#$20>X"),
    QStringLiteral("A "), QStringLiteral("   ") };

TEST(DocumentFiles, CellsAndLinesKeepTheirEdgesWhileOlderFilesReadAsBefore)
{
    TReceiptModel receipt;
    // The reader pads to this many rows, so a shorter list would not compare equal to what comes
    // back.
    receipt.Items = QList<TDocumentItemRow>(TReceiptModel::DefaultItemRows);
    receipt.Items[0] = { Edged[0], Edged[1], Edged[3], Edged[2], Edged[4] };
    receipt.Payments[0].Amount = Edged[3];
    receipt.Payments[2] = { Edged[1], Edged[0] };
    receipt.FooterLines = { Edged[4], Edged[2], Edged[0] };
    EXPECT_EQ(ReadReceiptBytes(ReceiptFileBytes(receipt), {}), receipt);
    // Only the edge spaces are written as the escape, $20 being the space. Edged[2] already starts
    // with that notation, so the round trip also proves that such text does not come back as " X".
    EXPECT_TRUE(ReceiptFileBytes(receipt).contains("10=<#$20>Chleb<#$20>\r\n"));

    TInvoiceModel invoice;
    // The filled row is expected back at index 1, with row 0 left as the model's default.
    invoice.Items[1] = { Edged[0], Edged[1], Edged[3], Edged[2], Edged[4] };
    invoice.Payments[4] = { Edged[3], Edged[0] };
    invoice.FooterLines = { Edged[0], Edged[4] };
    invoice.AdditionalLines = { Edged[2], QString(), Edged[1] };
    EXPECT_EQ(Documents::InvoiceFile::ReadInvoiceBytes(Documents::InvoiceFile::InvoiceFileBytes(invoice), {}), invoice);

    TPharmacyModel pharmacy;
    pharmacy.Items = QList<TPharmacyItemRow>(TPharmacyModel::DefaultItemRows);
    // Pharmacy rows have six cells, one more than receipt and invoice rows.
    pharmacy.Items[0] = { Edged[0], Edged[1], Edged[3], Edged[2], Edged[4], Edged[0] };
    pharmacy.FooterLines = { Edged[2] };
    pharmacy.Cash = Edged[3];
    EXPECT_EQ(
        Documents::PharmacyFile::ReadPharmacyBytes(Documents::PharmacyFile::PharmacyFileBytes(pharmacy)), pharmacy);

    // Files written before: trimmed by the INI reader as they always were,
    // notation inside a value untouched.
    const TReceiptModel older = ReadReceiptBytes(
        Ini("[Extra lines]\n0=  Stopka  \n[Bill lines]\n10= Chleb \n11=a<#$20>b\n[Ending]\nCardName= Karta\n"), {});
    EXPECT_EQ(older.Items[0].Name, QStringLiteral("Chleb"));
    // The notation stands between other characters here, so the reader leaves it as text.
    EXPECT_EQ(older.Items[0].Quantity, QStringLiteral("a<#$20>b"));
    EXPECT_EQ(older.FooterLines, QStringList({ QStringLiteral("Stopka") }));
    EXPECT_EQ(older.Payments[1].Name, QStringLiteral("Karta"));
}

} // namespace
