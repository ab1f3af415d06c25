/*
 * Decodes single DLE and ENQ status bytes and checks the Polish lines that describe them, a header
 * followed by one TAK or NIE line for each flag.
 */
#include "Protocol.Commands.StatusBytes.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::StatusBytes;

TEST(StatusBytesCommands, Blocks)
{
    TDleStatus dle;
    // The two DLE bytes differ just in their low three bits, 100 in 0x74 and 011 in 0x73, so every
    // answer flips between them.
    ASSERT_TRUE(TDleStatus::TryDecode(0x74, dle));
    EXPECT_EQ(DescribeDleStatus(dle),
        QStringList({ QString::fromUtf8("DLE — status drukarki:"), "  Drukarka w trybie online: TAK",
            "  Brak papieru: NIE", QString::fromUtf8("  Błąd urządzenia: NIE") }));
    ASSERT_TRUE(TDleStatus::TryDecode(0x73, dle));
    EXPECT_EQ(DescribeDleStatus(dle).mid(1),
        QStringList(
            { "  Drukarka w trybie online: NIE", "  Brak papieru: TAK", QString::fromUtf8("  Błąd urządzenia: TAK") }));

    TEnqStatus enq;
    // Likewise the low four bits are 1100 in 0x6C and 0011 in 0x63, which flips all four answers.
    // The second check skips the header with mid(1).
    ASSERT_TRUE(TEnqStatus::TryDecode(0x6C, enq));
    EXPECT_EQ(DescribeEnqStatus(enq),
        QStringList({ QString::fromUtf8("ENQ — status drukarki:"), "  Drukarka fiskalna: TAK",
            "  Ostatni rozkaz wykonany poprawnie: TAK", "  Paragon otwarty: NIE", "  Ostatni paragon poprawny: NIE" }));
    ASSERT_TRUE(TEnqStatus::TryDecode(0x63, enq));
    EXPECT_EQ(DescribeEnqStatus(enq).mid(1),
        QStringList({ "  Drukarka fiskalna: NIE", "  Ostatni rozkaz wykonany poprawnie: NIE", "  Paragon otwarty: TAK",
            "  Ostatni paragon poprawny: TAK" }));
    // The header's dash is an em dash.
    EXPECT_TRUE(QString::fromUtf8(DleHeader).contains(QChar(0x2014)));
}
