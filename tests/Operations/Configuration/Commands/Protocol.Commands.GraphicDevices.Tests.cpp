/*
 * Pins the graphic-device table and the functions that read printer answers and narrow the table
 * down. A name and version come from a "#R" answer and a paper width from a "$I" answer; row lists
 * are then cut by keyword, version and width, each step taking the list returned by the one
 * before. Rows are plain table indexes, so inserting or reordering rows changes the numbers
 * expected here.
 */
#include "Protocol.Commands.GraphicDevices.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::GraphicDevices;

TEST(GraphicDevicesTest, TableRowsAndCaptions)
{
    const QList<int> capable = GraphicCapableRows();
    // The size and both ends are checked together: 31 - 8 + 1 = 24, so a list that ascends without
    // repeats has no gaps.
    ASSERT_EQ(capable.size(), 24);
    EXPECT_EQ(capable.first(), 8);
    EXPECT_EQ(capable.last(), 31);
    EXPECT_EQ(DeviceCaption(Device(8), true), QStringLiteral("MARNI E 4.03 (396 x 256 - 10 grafik)"));
    EXPECT_EQ(DeviceCaption(Device(26), true), QStringLiteral("ROKTA [80 mm] (576 x 256 - 1024 grafiki)"));
    EXPECT_EQ(DeviceCaption(Device(9), false), QStringLiteral("MALVO E"));
    EXPECT_EQ(Device(9).GrHeight, 200);
    EXPECT_TRUE(Device(15).Default);
    EXPECT_STREQ(Device(15).Version, "3.01");
}

TEST(GraphicDevicesTest, ParseDeviceName)
{
    struct TCase
    {
        QByteArray Answer;
        bool Found;
        const char* Name;
        const char* Version;
    };
    // The name comes back in upper case with the maker's word dropped once only: the third answer
    // holds it twice and keeps one. Without a slash the version is empty, and an answer without
    // "#R" clears both outputs.
    const TCase cases[] = {
        { "#ROrvanta Kestro/3.01\x1B\\", true, "KESTRO", "3.01" },
        { "#RSELKA/1.2", true, "SELKA", "1.2" },
        { "#RMY ORVANTA ORVANTA X/", true, "MY ORVANTA X", "" },
        { "#RTIRSA E", true, "TIRSA E", "" },
        { "#V1.0/", false, "", "" },
    };
    for (const TCase& c : cases) {
        QString name = QStringLiteral("x");
        QString version = QStringLiteral("x");
        EXPECT_EQ(ParseDeviceName(c.Answer, name, version), c.Found) << c.Answer.constData();
        EXPECT_EQ(name, QLatin1String(c.Name));
        EXPECT_EQ(version, QLatin1String(c.Version));
    }
}

TEST(GraphicDevicesTest, FiltersNarrowTheCandidates)
{
    const QList<int> kestro = FilterByKeyword(GraphicCapableRows(), QStringLiteral("KESTRO"));
    EXPECT_EQ(kestro, (QList<int> { 11, 12, 13, 14, 15, 16, 20, 21, 22, 23 }));
    const QList<int> byVersion = FilterByVersion(kestro, QStringLiteral("3.01"));
    EXPECT_EQ(byVersion, (QList<int> { 15, 16, 20, 21, 22, 23 }));
    EXPECT_EQ(FilterByPaperWidth(byVersion, QStringLiteral("80")), (QList<int> { 15, 20, 22 }));
    // An empty width leaves the list whole, while a width that no row has empties it.
    EXPECT_EQ(FilterByPaperWidth(byVersion, QString()), byVersion);
    EXPECT_TRUE(FilterByPaperWidth(byVersion, QStringLiteral("99")).isEmpty());
    EXPECT_EQ(FilterByKeyword(GraphicCapableRows(), QStringLiteral("MARNI")), QList<int> { 8 });
    EXPECT_TRUE(FilterByKeyword(GraphicCapableRows(), QStringLiteral("ZARIN")).isEmpty());

    // A firmware with a row of its own gets that row, not the any-version one.
    const QList<int> tirsa
        = FilterByVersion(FilterByKeyword(GraphicCapableRows(), QStringLiteral("TIRSA E")), QStringLiteral("4.00"));
    EXPECT_EQ(tirsa, (QList<int> { 10, 18 }));
    EXPECT_EQ(PreferVersionedRows(tirsa, QStringLiteral("4.00")), QList<int> { 18 });
    EXPECT_EQ(PreferVersionedRows(tirsa, QStringLiteral("3.00")), tirsa);
    EXPECT_EQ(PreferVersionedRows(tirsa, QString()), tirsa);
}

TEST(GraphicDevicesTest, ParsePaperWidth)
{
    // The width is the trimmed text after the second carriage return; the closing one may be
    // missing.
    EXPECT_EQ(ParsePaperWidth("3$I64\r1\r 80 \r"), QStringLiteral("80"));
    EXPECT_EQ(ParsePaperWidth("3$I44\r1\r57"), QStringLiteral("57"));
    EXPECT_EQ(ParsePaperWidth("3$I44\r"), QString());
    EXPECT_EQ(ParsePaperWidth("3$i44\r1\r80\r"), QString());
}
