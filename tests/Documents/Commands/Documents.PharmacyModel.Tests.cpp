/*
 * Checks the pharmacy model's fee and item totals, the commands built from it, and its file
 * format. PharmacyRow() makes the rows, and returns are rows with a quantity of -1. The totals
 * checked first come back in the last command of a send, and the file test works on bytes in
 * memory without a folder.
 */
#include "Documents.PharmacyFile.h"
#include "Documents.PharmacyModel.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Documents::PharmacyModel;

namespace {

TPharmacyItemRow PharmacyRow(
    const char* name, const char* quantity, const char* ptu, const char* price, const char* fee)
{
    return { QString::fromUtf8(name), QString::fromUtf8(quantity), QString::fromUtf8(ptu), QString::fromUtf8(price),
        QString::fromUtf8(fee), QStringLiteral("R") };
}

TEST(PharmacyTotals, FeeSignLanesAndGaps)
{
    TPharmacyModel model;
    model.Items = { PharmacyRow("Lek", "-1", "A", "10", "5,00"), {}, PharmacyRow("Maść", "1", "Z", "3", "-5,00"),
        PharmacyRow("Syrop", "1", "", "7", "1"), PharmacyRow("Inny", "1", "H", "2", "0") };
    // -5 for the return, +5 for the minus fee, +1.
    EXPECT_DOUBLE_EQ(FeeTotal(model), 1);
    // -10 in A, 3 in Z; no lane for an empty PTU or H.
    EXPECT_DOUBLE_EQ(ItemsTotal(model), -7);
    // Four of the five rows count. The gap does not, though rows outside the totals do.
    EXPECT_EQ(LinesCount(model), 4);
}

TEST(PharmacySend, ExactCommands)
{
    TPharmacyModel model;
    model.ReceiptType = 1;
    model.Items = { PharmacyRow("Lek", "-1", "A", "10", "5,00"), {}, PharmacyRow("Maść", "1", "B", "3", "-5,00") };
    model.Cash = QStringLiteral("2,5");
    model.Copies = QStringLiteral("2");
    const TDocumentSend send = BuildSend(model, QString(), QString(), Windows1250);
    EXPECT_TRUE(send.IgnoreCancelFailure);
    // Two copies of four commands: the opening, two lines and the accept.
    ASSERT_EQ(send.Commands.size(), 8);
    EXPECT_TRUE(send.Commands.at(0).startsWith("2;")) << "off-line: the lines sent " << send.Commands.at(0).constData();
    EXPECT_TRUE(send.Commands.at(1).startsWith("0$aLek\r")) << "a return goes with the number 0";
    EXPECT_TRUE(send.Commands.at(1).contains("10.00")) << "the amount without its sign";
    EXPECT_TRUE(send.Commands.at(1).endsWith("/10.00/5.00/"));
    EXPECT_TRUE(send.Commands.at(2).startsWith("2$aMa")) << "numbered 2 past the gap";
    EXPECT_TRUE(send.Commands.at(2).endsWith("/3.00/-5.00/")) << "the fee keeps its sign";
    EXPECT_EQ(send.Commands.at(4), send.Commands.at(0));
    // The cash "2,5" is written as 2.50, the items give -10 + 3 = -7, and the fees -5 + 5 = 0.
    EXPECT_EQ(send.Commands.at(3), "1;0;0$e00A\r2.50/-7.00/0.00/") << "cash, total, fee total";
}

TEST(PharmacyFile, RoundTripAndLimits)
{
    TPharmacyModel model;
    model.ReceiptType = 1;
    // Only the first and the last of the 40 rows are filled.
    model.Items = QList<TPharmacyItemRow>(40);
    model.Items[0] = PharmacyRow("Żel", "1", "A", "1", "0,5");
    model.Items[39] = PharmacyRow("Ostatni", "1", "B", "2", "");
    model.FooterLines = { QStringLiteral("Zdrowia") };
    model.Cash = QStringLiteral("3");
    model.Cashier = QStringLiteral("01B");
    model.Copies = QStringLiteral("2");
    const TPharmacyModel read
        = Documents::PharmacyFile::ReadPharmacyBytes(Documents::PharmacyFile::PharmacyFileBytes(model));
    TPharmacyModel expected = model;
    // Gaps are not kept in this file: the two filled rows come back next to each other, followed
    // by blank rows up to the default count.
    expected.Items = { model.Items[0], model.Items[39] };
    expected.Items.resize(TPharmacyModel::DefaultItemRows);
    EXPECT_EQ(read, expected);
    // An empty file is no error and gives a model with its defaults.
    const TPharmacyModel empty = Documents::PharmacyFile::ReadPharmacyBytes("");
    EXPECT_EQ(empty, TPharmacyModel {});
}

} // namespace
