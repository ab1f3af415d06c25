/*
 * Guards the table of test definitions and the texts made from its enumerations. The table's size,
 * grouping and order are compared with literal lists, then chosen rows are turned into definitions
 * and compared field by field. Row numbers count from 1 throughout. Adding, moving or removing a
 * row therefore shifts the expected block starts, the group counts and possibly the sampled row
 * numbers, and these have to be changed together.
 */
#include "Runner.Catalogue.h"
#include "Runner.Types.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

TEST(TestCatalogue, HasItsRowsInThirtyThreeBlocks)
{
    const auto rows = Runner::Catalogue::Rows();
    // The size is asserted first, since a different count would make the lists below differ in
    // ways that are hard to read.
    ASSERT_EQ(rows.size(), 252U);

    QStringList blocks;
    QMap<QString, int> groups;
    QString previous;
    // A block is a run of neighbouring rows with the same group. The loop variable must stay a
    // reference: the row number comes from its distance to rows.data(), which a copy would make
    // meaningless. The first row gives 0 + 1 = 1, hence "Verification@1".
    for (const TCatalogueRow& row : rows) {
        const QString group = QString::fromUtf8(row.Group);
        ++groups[group];
        if (group != previous)
            blocks << QStringLiteral("%1@%2").arg(group).arg(&row - rows.data() + 1);
        previous = group;
    }
    // A group may return later as a further block. Reports starts at 100, 192, 245 and 252 with
    // 10, 1, 2 and 1 rows, which add up to the 14 in the counts below.
    EXPECT_EQ(blocks,
        QStringList({ "Verification@1", "Basic@6", "Device informations@12", "ReadPrinterInfo@33", "Receipts@50",
            "Non fiscal printouts@81", "Invoices@92", "Reports@100", "Cash and cashier operations@110", "Drawer@114",
            "Graphics@118", "Animations@124", "Fiscal memory@132", "Protected memory@136", "e-Documents@142",
            "Electronic copy@156", "Pharmacy@161", "PC2 notifications@167", "ECR-EFT protocol operations@171",
            "Database@177", "Other@179", "Programming@184", "Reports@192", "Programming@193", "Device informations@205",
            "Settings@213", "Animations@233", "Receipts@237", "Reports@245", "Graphics@247", "Electronic copy@248",
            "Programming@249", "Reports@252" }));
    // The map compares totals per group regardless of position, so it catches a row given to the
    // wrong group inside the total of 252.
    const QMap<QString, int> expected { { "Verification", 5 }, { "Basic", 6 }, { "Device informations", 29 },
        { "ReadPrinterInfo", 17 }, { "Receipts", 39 }, { "Non fiscal printouts", 11 }, { "Invoices", 8 },
        { "Reports", 14 }, { "Cash and cashier operations", 4 }, { "Drawer", 4 }, { "Graphics", 7 },
        { "Animations", 12 }, { "Fiscal memory", 4 }, { "Protected memory", 6 }, { "e-Documents", 14 },
        { "Electronic copy", 6 }, { "Pharmacy", 6 }, { "PC2 notifications", 4 }, { "ECR-EFT protocol operations", 6 },
        { "Database", 2 }, { "Other", 5 }, { "Programming", 23 }, { "Settings", 20 } };
    EXPECT_EQ(groups, expected);
}

TEST(TestCatalogue, RowsHoldTheirTextsFlagsNeedsAndTimeouts)
{
    // Flags and Needs are compared as text. Flag names come in the order of their bits whatever
    // order a row uses, and "-" stands for no flags.
    const struct
    {
        int Row;
        const char* Method;
        const char* Caption;
        const char* Flags;
        const char* Needs;
        qint32 Timeout;
    } cases[] = {
        { 1, "@Version", "ReadVersion returns device name and version", "-", "any", 0 },
        { 3, "@DeviceStatus", "DLE2/SUB status: no hard errors, FlagsAsString consistent", "-", "online", 0 },
        // Its raw receipt carries no flag: safe runs send it too.
        { 6, "Send", "Send raw packet", "-", "any", 0 },
        { 7, "SendAndRead", "Send raw packet and read response (waits for the Send receipt to finish)", "-", "any",
            90000 },
        { 8, "Beep", "Beep", "-", "any", 0 },
        { 49, "ReadPrinterInfo_All", "all info types", "-", "online", 0 },
        { 73, "Receipt255", "255 items", "long,prints", "online", 120000 },
        { 80, "@ReceiptReadBack", "Receipt read back equals what was sent (names, quantities, total)", "prints",
            "online", 0 },
        { 123, "BitmapOperations", "Bitmap operations (write/delete + daily report)", "fiscal,config,deletes", "any",
            60000 },
        { 169, "PC2NotificationSetupEx", "Setup Ex (ModeEx - not implemented in any driver)", "config,external",
            "unsupported", 0 },
        { 192, "DailyReportEx",
            "DailyReportEx with the device date (no operator confirmation; zero totals before fiscal programming)",
            "fiscal,prints", "any", 120000 },
        { 194, "ProgramPrintoutHeader", "ProgramPrintoutHeader (overwrites header; needs zero totals)",
            "config,zerototals", "online", 0 },
        { 244, "ReadLastReceiptEFT",
            "ReadLastReceiptEFTTransaction(s)/Cashback(s) (7;n?l, 8;n?l - KESTRO ONLINE 2.0 only)", "-",
            "kestroonline2", 0 },
        { 252, "DailyReport",
            "DailyReport without date (fiscal memory record; FERNO asks the operator to confirm the date)",
            "fiscal,operator,prints", "any", 120000 },
    };
    const auto rows = Runner::Catalogue::Rows();
    for (const auto& c : cases) {
        // Row counts from 1 and the table from 0, so row 252 is read at index 251.
        const TTestDef def = Runner::Catalogue::Definition(rows[size_t(c.Row - 1)]);
        EXPECT_EQ(def.Method, QString::fromUtf8(c.Method)) << c.Row;
        EXPECT_EQ(def.Caption, QString::fromUtf8(c.Caption)) << c.Row;
        EXPECT_EQ(Runner::Types::FlagsToText(def.Flags), QString::fromUtf8(c.Flags)) << c.Row;
        EXPECT_EQ(Runner::Types::CapabilityName(def.Needs), QString::fromUtf8(c.Needs)) << c.Row;
        EXPECT_EQ(def.Timeout, c.Timeout) << c.Row;
    }
}

TEST(TestTypes, NameTextsFollowTheEnumerations)
{
    EXPECT_EQ(Runner::Types::FlagsToText(TTestFlags()), QStringLiteral("-"));
    // All eight bits set give every flag name in bit order. An empty flag set reads "-", but an
    // empty capability set gives an empty string.
    EXPECT_EQ(Runner::Types::FlagsToText(TTestFlags::FromBits(0xFF)),
        QStringLiteral("fiscal,operator,config,deletes,long,external,prints,zerototals"));
    EXPECT_EQ(Runner::Types::CapabilitiesToText(TCapabilities()), QString());
    EXPECT_EQ(Runner::Types::CapabilitiesToText(TCapabilities(capAny) | capOnline | capOnline3),
        QStringLiteral("any,online,online3"));
    EXPECT_EQ(Runner::Types::OutcomeName(toError), QStringLiteral("ERROR"));
    // The two highest flags are 0x40 and 0x80, together 0xC0. The options tests use such raw
    // values, so renumbering the enumeration would break them as well.
    EXPECT_EQ((tfPrints | tfZeroTotals).Bits(), 0xC0);
    // 0x400 is bit 10, so a capability set needs more than eight bits.
    EXPECT_EQ(TCapabilities(capUnsupported).Bits(), 0x400);
}
