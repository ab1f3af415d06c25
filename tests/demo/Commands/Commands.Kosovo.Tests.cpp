/*
 * Runs the demo's SQ commands against a scripted device model and compares two traces: the steps a
 * command reports, marked + or -, and the calls that reached the device. RunCommandCases takes
 * tables of a command name, an optional preparation, the expected steps and the expected calls.
 * Arguments are checked afterwards by another Run followed by Call, which gives a recorded call as
 * text. The articles test works on Model().PLUs instead, so each of its commands depends on what
 * the earlier ones left there.
 */
#include "CommandTestSupport.h"

TEST_F(DemoCommandTest, KosovoReceiptsSellTwoRandomlyNamedItemsAndClose)
{
    // A step and its device member need not share a name: the last step says CloseReceiptEx while
    // the recorded call is CloseReceiptEx2. An empty call list sets no expectation, since the
    // steps beside it already show calls.
    const TCommandCase cases[] = {
        { "SQPrintReceipt1", nullptr,
            { "+ OpenReceipt", "+ PrintReceiptItem", "+ PrintReceiptItem", "+ CloseReceiptEx" },
            { "OpenReceipt", "PrintReceiptItem", "PrintReceiptItem", "CloseReceiptEx2" } },
        { "SQPrintReceipt2", nullptr,
            { "+ OpenReceipt", "+ PrintReceiptItem", "+ SetSubtotalDiscount", "+ PrintReceiptItem",
                "+ CloseReceiptEx" },
            {} },
        // A refused item does not stop the receipt.
        { "SQPrintReceipt3", RefuseNext("PrintReceiptItem", 4),
            { "+ OpenReceipt", "- PrintReceiptItem", "+ SetSubtotalDiscount", "+ PrintReceiptItem",
                "+ CloseReceiptEx" },
            {} },
    };
    RunCommandCases(*this, cases);
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("SQPrintReceipt3"));
    EXPECT_EQ(Call(QStringLiteral("SetSubtotalDiscount")),
        QStringLiteral("SetSubtotalDiscount(Subtotal=2.62, DiscountType=0, DiscountValue=10, DiscountNameType=16, "
                       "DiscountName=\"za zakup ponad 2 €\")"));
    EXPECT_TRUE(Call(QStringLiteral("CloseReceiptEx2")).contains(QLatin1String("Value=5.0400")));
    // The names are random, so a pattern replaces the exact text: three names of 16 capitals. The
    // amount is fixed: 1.23 kg at 2.13 gives 2.6199, rounded to 2.62.
    const QRegularExpression names(
        QStringLiteral("Amount=2.62, .*, Index=\\d+, Name=[A-Z]{16}, Name2=[A-Z]{16}, Name3=[A-Z]{16}, Price=2.13, "
                       "Quantity=1.23, QuantityUnit=kg, TaxRateName=A"));
    EXPECT_TRUE(names.match(Call(QStringLiteral("PrintReceiptItem"))).hasMatch())
        << Call(QStringLiteral("PrintReceiptItem")).toStdString();
}

TEST_F(DemoCommandTest, KosovoArticlesAreInsertedReadPrintedAndDeleted)
{
    EXPECT_EQ(Run(QStringLiteral("SQPLUInsert")), QStringList({ "+ PLUInsert" }));
    EXPECT_EQ(Model().PLUs.size(), 1);
    Run(QStringLiteral("SQPLUInsert"));
    Model().PLUs.insert(150, { { QStringLiteral("Index"), 150 }, { QStringLiteral("Name"), QStringLiteral("X") } });
    // The second insert may hit the index of the first, and the map keeps one entry per key, so
    // the count is derived. Two different indexes plus 150 give size 3 and inRange 2; equal ones
    // give size 2 and inRange 1.
    const int inRange = int(Model().PLUs.size()) - 1;
    const QStringList steps = Run(QStringLiteral("SQPLURead"));
    ASSERT_EQ(steps.size(), inRange);
    EXPECT_EQ(steps.at(0), QStringLiteral("+ PLUReadFirst"));
    if (inRange > 1)
        EXPECT_EQ(steps.at(1), QStringLiteral("+ PLUReadNext"));
    EXPECT_EQ(Run(QStringLiteral("SQReadPLUDBInfo")),
        QStringList({ QStringLiteral("+ ReadPLUDBInfo:\r\n   Total PLU count: 10000\r\n   Current PLU count: %1\r\n"
                                     "   Precision: 2\r\n")
                          .arg(inRange + 1) }));
    EXPECT_EQ(Run(QStringLiteral("SQPLUPrint")), QStringList({ "+ PLUPrint" }));
    EXPECT_EQ(Run(QStringLiteral("SQPLUDelete")), QStringList({ "+ PLUDelete" }));
    // Article 150 lies outside the range the commands use, so it survives the delete, and the read
    // after it is refused at its first call although the map is not empty.
    EXPECT_EQ(Model().PLUs.keys(), QList<int>({ 150 }));
    EXPECT_EQ(Run(QStringLiteral("SQPLURead")), QStringList({ "- PLUReadFirst" }));
}

TEST_F(DemoCommandTest, KosovoReportsLanguagesAndTheFiscalMemory)
{
    const QStringList receipt = { "+ OpenReceipt", "+ PrintReceiptItem", "+ PrintReceiptItem", "+ CloseReceiptEx" };
    const TCommandCase cases[] = {
        { "SQPrintLastReceiptCopy", nullptr, { "+ PrintLastReceiptCopy" }, {} },
        { "SQPrintDailyReportX", nullptr, { "+ PrintDailyReportX" }, {} },
        { "SQNFPrintout", nullptr, {},
            { "SQOpenNFPrintout", "SQPrintNFPrintoutLine", "SQPrintNFPrintoutLine", "SQPrintNFPrintoutLine",
                "SQPrintNFPrintoutLine", "SQPrintNFPrintoutLine", "SQCloseNFPrintout" } },
        { "SQChangeLanguage", nullptr,
            QStringList({ "+ ChangeLanguage(0)" }) + receipt + QStringList({ "+ ChangeLanguage(1)" }) + receipt
                + QStringList({ "+ ChangeLanguage(2)" }) + receipt,
            {} },
        // Language 1 refused: one receipt only.
        { "SQChangeLanguage",
            [](DemoCommandTest& t) {
                // Answers are used up in the order they were queued. Letting the model serve
                // language 0 first moves the refusal to the second call, language 1.
                t.Script().QueueModelled(QStringLiteral("ChangeLanguage"));
                RefuseNext("ChangeLanguage", 4)(t);
            },
            QStringList({ "+ ChangeLanguage(0)" }) + receipt + QStringList({ "- ChangeLanguage(1)" }), {} },
        { "SQReadFiscalMemoryRecords", nullptr, { "+ FMReadFirst\r\n*", "+ FMReadNext\r\n*", "+ FMReadNext\r\n*" },
            {} },
        { "SQReadFiscalMemoryRecords", RefuseNext("FMReadFirst", 4), { "- FMReadFirst" }, {} },
    };
    RunCommandCases(*this, cases);
    Run(QStringLiteral("SQNFPrintout"));
    // Calls are counted from 0, so index 4 is the fifth line.
    EXPECT_EQ(Call(QStringLiteral("SQPrintNFPrintoutLine"), 4),
        QStringLiteral("SQPrintNFPrintoutLine(Text=\"Linia5\", Attributes=0)"));
    Run(QStringLiteral("SQReadFiscalMemoryRecords"));
    EXPECT_EQ(Call(QStringLiteral("FMReadFirst")), QStringLiteral("FMReadFirst(RangeType=1, Range=0)"));
}
