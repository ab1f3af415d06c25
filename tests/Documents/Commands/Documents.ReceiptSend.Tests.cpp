/*
 * Pins down the byte sequences sent to the printer for a receipt. BuildSend turns a model into a
 * cancel command followed by the commands of each copy: start, optional identifiers, sale rows,
 * deposits and payment forms where the close variant needs them, and the accept. The variant
 * decides which of those the accept carries itself, and an attached printout changes the choice.
 * SendRefusal is tested separately; it returns a non-empty text for a model that cannot be sent.
 */
#include "Documents.ReceiptModel.h"

#include "Protocol.Commands.Transaction.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Documents::ReceiptModel;

namespace {

// The result starts with the cancel command, so in a single copy the receipt start is at index 1
// and the first sale row at index 2.
QList<QByteArray> Payloads(const TReceiptModel& model, const TAttachedPrintout* attached = nullptr)
{
    return BuildSend(model, attached, QString(), QString(), Windows1250).AllPayloads();
}

// One sale of 2 × 1.50 = 3.00 with 5 paid in cash, so the tests differ only in what they add to
// it.
TReceiptModel Base(int variant)
{
    TReceiptModel model;
    model.CloseVariant = variant;
    model.Items
        = { { QStringLiteral("Chleb"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("1,50"), QString() } };
    model.Payments[0].Amount = QStringLiteral("5");
    return model;
}

QList<QByteArray> Frames(std::initializer_list<const char*> frames)
{
    QList<QByteArray> result;
    for (const char* frame : frames)
        result << QByteArray(frame);
    return result;
}

// A sale row, a storno of a deposit taken, cash, a card (carried by "$x"
// and "$y") and a credit (carried only by "$y").
TReceiptModel Mixed(int variant)
{
    TReceiptModel model = Base(variant);
    model.Items << TDocumentItemRow { QStringLiteral("(kaucja)"), QStringLiteral("-1"), QString(),
        QStringLiteral("0,50"), QString() };
    model.Payments[1] = { QStringLiteral("1"), QStringLiteral("Visa") };
    model.Payments[5] = { QStringLiteral("2"), QStringLiteral("Kredyt") };
    return model;
}

// The complete sequence is compared, so a command in the wrong place fails as surely as a wrong
// byte.
struct TVariantCase
{
    int Variant;
    QList<QByteArray> Expected;
};

class ReceiptSendVariants : public ::testing::TestWithParam<TVariantCase>
{
};

TEST_P(ReceiptSendVariants, ExactCommands)
{
    const TVariantCase& c = GetParam();
    EXPECT_EQ(Payloads(Mixed(c.Variant)), c.Expected);
}

// The number after "1;" in a "$b" command is the index of the payment form, 1 for the card and 5
// for the credit. Deposits come after the sale rows and before the forms. In variants 1 and 2 the
// accept holds 5.50, the change: 5 + 1 + 2 paid against 3.00 - 0.50 due.
INSTANTIATE_TEST_SUITE_P(Cases, ReceiptSendVariants,
    ::testing::Values(
        // Deposits and every form but cash go as their own commands; no
        // discount leaves the discount field empty.
        TVariantCase { 0,
            Frames({ "0$e", "0;0$h", "1;0$lChleb\r2\rA/1.50/3.00//", "7$d0.50/\r1\r", "1;1$b1/Visa\r",
                "1;5$b2/Kredyt\r", "1;$e00A\r5/3.00/" }) },
        TVariantCase { 1,
            Frames({ "0$e", "0;0$h", "1;0$lChleb\r2\rA/1.50/3.00//", "7$d0.50/\r1\r", "1;5$b2/Kredyt\r",
                "5;0;0;0;1;1;0;0;0;0;1$x00A\r\r\r\r\r\rVisa\r\r\r3.00//5/1///-0.50/0.00/5.50/" }) },
        // The accept carries the deposits, the storno without its sign.
        TVariantCase { 2,
            Frames({ "0$e", "0;0$h", "1;0$lChleb\r2\rA/1.50/3.00//",
                "0;0;0;0;0;1;0;0;2;1;1;1;5;0$y00\rA\r\rVisa\rKredyt\r\r1\r3.00/0.00//5/1/2/5.50/0.50/" }) }));

TEST(ReceiptSend, CopiesKidNipAndLineNumbers)
{
    TReceiptModel model = Base(2);
    // The empty middle row must be skipped without counting as a sale or using up a line number.
    model.Items = { { QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), QString() },
        {}, { QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("1"), QString() } };
    model.Copies = QStringLiteral("2");
    model.ReceiptType = 1;
    model.SendTransactionID = true;
    model.TransactionID = QStringLiteral(" 12ł ");
    model.PrintCustomerIdentifier = true;
    model.CustomerIdentifier = QStringLiteral("PL 1");
    // The send object is used directly because Payloads merges the cancel command into the list,
    // and here it has to be seen apart from the copies.
    const TDocumentSend send = BuildSend(model, nullptr, QString(), QString(), Windows1250);
    EXPECT_TRUE(send.IgnoreCancelFailure);
    EXPECT_EQ(send.Cancel, "0$e");
    // Stops the test on a wrong size, as the indexes below reach 11.
    ASSERT_EQ(send.Commands.size(), 12) << "the cancel once, six commands per copy";
    for (int copy = 0; copy < 2; ++copy) {
        const int i = copy * 6;
        EXPECT_EQ(send.Commands.at(i), "2;0$h") << "off-line: the count of named sale rows";
        // Untrimmed, yet in the printer's code page.
        EXPECT_EQ(send.Commands.at(i + 1), "@e 12\xB3 \r");
        EXPECT_EQ(send.Commands.at(i + 2), "100;1$zPL 1\r");
        EXPECT_TRUE(send.Commands.at(i + 3).startsWith("1;0$lA\r")) << "numbered from 1 in every copy";
        EXPECT_TRUE(send.Commands.at(i + 4).startsWith("2;0$lB\r")) << "the gap takes no number";
        EXPECT_TRUE(send.Commands.at(i + 5).contains("$y"));
    }
}

// Text that is not a number, or a number below 1, still gives one copy; blanks around the number
// are ignored.
TEST(ReceiptSend, CopyCount)
{
    for (const char* text : { "0", "-3", "abc", "", "1" })
        EXPECT_EQ(Documents::DocumentSend::CopyCount(QString::fromLatin1(text)), 1) << text;
    EXPECT_EQ(Documents::DocumentSend::CopyCount(QStringLiteral(" 3 ")), 3);
}

TEST(ReceiptSend, AttachedPrintoutFollowsTheReducedAccept)
{
    TReceiptModel model = Base(0);
    // With this flag a receipt of variant 0 is closed as variant 2 would be, though with the forms
    // sent separately.
    model.NonFiscalContent = true;
    model.Payments[1] = { QStringLiteral("1"), QStringLiteral("Visa") };
    model.FooterLines = { QStringLiteral("Dziękujemy"), QStringLiteral("  ") };
    model.EndType = 1;
    TAttachedPrintout attached;
    TPrintoutLine line;
    line.Text = QStringLiteral("Zapraszamy");
    attached.Lines << line;
    const QList<QByteArray> payloads = Payloads(model, &attached);
    // Indexes 0 to 5 hold the cancel, start, sale row, two forms and accept; 8 leaves room for at
    // least one printout packet before the last command.
    ASSERT_GE(payloads.size(), 8);
    EXPECT_EQ(payloads.at(3), "1;0$b5/\r") << "cash first, as its own form";
    EXPECT_EQ(payloads.at(4), "1;1$b1/Visa\r");
    // The end of the fiscal part: no footer lines, payments folded in.
    EXPECT_TRUE(payloads.at(5).startsWith("0;3;")) << payloads.at(5).constData();
    EXPECT_FALSE(payloads.at(5).contains("Visa"));
    // Only the plain letters before the "ę" are searched for, so the check does not depend on the
    // code page.
    EXPECT_FALSE(payloads.at(5).contains("Dzi"));
    // The packets are joined because only the presence of the texts matters here, not how they are
    // divided.
    QByteArray printout;
    for (qsizetype i = 6; i < payloads.size() - 1; ++i)
        printout += payloads.at(i);
    EXPECT_TRUE(printout.contains("Zapraszamy"));
    EXPECT_TRUE(printout.contains("Dzi\xEAkujemy")) << "the footer goes into the printout";
    EXPECT_EQ(payloads.last(), "28;1$z");
}

// A negative total discount is a surcharge. Only variant 0 without a printout refuses it; changing
// the sign, the variant or the printout flag is each enough to lift the refusal.
TEST(ReceiptSend, SurchargeRefusedOnTheAcceptWithoutForms)
{
    TReceiptModel model = Base(0);
    model.TotalDiscount = QStringLiteral("-5");
    EXPECT_FALSE(SendRefusal(model).isEmpty());
    model.TotalDiscount = QStringLiteral("5");
    EXPECT_TRUE(SendRefusal(model).isEmpty());
    model.TotalDiscount = QStringLiteral("-5");
    model.CloseVariant = 1;
    EXPECT_TRUE(SendRefusal(model).isEmpty());
    model.CloseVariant = 0;
    model.NonFiscalContent = true;
    EXPECT_TRUE(SendRefusal(model).isEmpty()) << "an attached printout makes it variant 2";
}

} // namespace
