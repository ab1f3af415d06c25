/*
 * Checks the commands of a database test, which runs as a start, one command per item and an end
 * that may name the cash register and the cashier.
 */
#include "Protocol.Commands.DatabaseTest.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::DatabaseTest;

namespace {

struct TEndCase
{
    const char* Cash;
    const char* Cashier;
    QByteArray Expected;
};

class DatabaseTestEnd : public ::testing::TestWithParam<TEndCase>
{
};

TEST_P(DatabaseTestEnd, NamesOnlyWhenOneIsGiven)
{
    const TEndCase& c = GetParam();
    EXPECT_EQ(BuildDatabaseTestEnd(QString::fromUtf8(c.Cash), QString::fromUtf8(c.Cashier), Windows1250), c.Expected);
}

// With either name given, both fields are sent and each is ended by CR, the empty one too, so that
// the cashier never moves into the place of the cash register.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseTestEnd,
    ::testing::Values(TEndCase { "", "", "2#b" }, TEndCase { "", "Jan", "2#b\rJan\r" },
        TEndCase { "K1", "", "2#bK1\r\r" }, TEndCase { "Kasa", "Łucja", "2#bKasa\r\xA3ucja\r" }));

TEST(DatabaseTest, StartAndItems)
{
    EXPECT_EQ(BuildDatabaseTestStart(), "0#b");
    // The name goes through the code page; the PTU as typed, always ended.
    EXPECT_EQ(BuildDatabaseTestItem(QString::fromUtf8("Żółw"), "A", Windows1250), "1#b\xAF\xF3\xB3w\rA/");
    EXPECT_EQ(BuildDatabaseTestItem("Chleb", "", Windows1250), "1#bChleb\r/");
}

} // namespace
