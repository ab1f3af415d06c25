/*
 * Checks the conversions between date and time texts and TDateTime, a count of days from
 * 1899-12-30 whose fraction is the time of day. Most expected values come from Ole, which builds
 * the number from calendar fields without the converter under test. The raising readers are
 * checked for exception class and message, the Try readers for their result and the value they
 * leave behind. The zone tests run in a fixture that changes TZ for the whole process, so they
 * must not overlap other code that reads local time.
 */
#include "Common.Conversions.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QTime>

#include <cstdlib>
#include <ctime>

namespace {

// Adds the time to the day number, which is right from the zero date on, or at midnight on any
// date. For an earlier date with a time it does not fit: 1899-12-29 06:00 is -1.25, while this sum
// gives -1 + 0.25 = -0.75. Such values are therefore written out as numbers in the tests.
TDateTime Ole(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)))
        + double(((hour * 60 + minute) * 60 + second) * 1000 + ms) / 86400000.0;
}

} // namespace

TEST(DateTimeText, Writes)
{
    const struct
    {
        TDateTime value;
        bool ms;
        // Decides how zero is written: as the text for an unknown moment, or as the zero date
        // itself.
        bool unknown;
        const char* text;
    } cases[] = {
        { 0, false, true, "Nieznana data i czas" },
        { 0, false, false, "1899-12-30 00:00:00" },
        { Ole(2024, 2, 29, 13, 45, 7, 123), true, true, "2024-02-29 13:45:07,123" },
        { Ole(2024, 2, 29, 13, 45, 7, 123), false, false, "2024-02-29 13:45:07" },
        { Ole(2024, 12, 31) + 0.99999999999, true, false, "2025-01-01 00:00:00,000" }, // rounding carries
        { -1.25, false, false, "1899-12-29 06:00:00" },
        // Before the zero date the time still counts forward: rounding up to
        // midnight reaches the next day too.
        { -1.99999999999, true, false, "1899-12-30 00:00:00,000" },
        { -0.99999999999, true, false, "1899-12-31 00:00:00,000" },
        { Ole(1, 1, 1), false, false, "0001-01-01 00:00:00" },
    };
    // In -1.25 the whole part gives the day before the zero date and the fraction, taken without
    // its sign, gives 06:00. The values ending in .99999999999 lie less than a microsecond before
    // midnight, so rounding to milliseconds has to move the date as well.
    for (const auto& c : cases)
        EXPECT_EQ(TConverter::DateTimeToStr(c.value, c.ms, c.unknown), U(c.text)) << c.text;
}

TEST(DateTimeText, ReadsBothFormsBack)
{
    const TDateTime moment = Ole(2023, 7, 1, 23, 59, 58, 7);
    EXPECT_DOUBLE_EQ(TConverter::StrToDateTime(TConverter::DateTimeToStr(moment, true, false)), moment);
    EXPECT_DOUBLE_EQ(TConverter::StrToDateTime(U("2023-07-01 23:59:58")), Ole(2023, 7, 1, 23, 59, 58));
    // Separators are not looked at.
    EXPECT_DOUBLE_EQ(TConverter::StrToDateTime(U("2023/07/01T23.59.58")), Ole(2023, 7, 1, 23, 59, 58));
    EXPECT_DOUBLE_EQ(TConverter::StrToDateTime(U("1899-12-29 06:00:00")), -1.25);
    EXPECT_EQ(TConverter::StrToDateTime(U("Nieznana data i czas")), 0);
    // The text for an unknown moment is read as zero with a final full stop too.
    EXPECT_EQ(TConverter::StrToDateTime(U("Nieznana data i czas.")), 0);
}

TEST(DateTimeText, RaisesWithTheExpectedPattern)
{
    const struct
    {
        const char* text;
        // Null where only the exception class matters. The pattern named in the message varies:
        // the first text, 19 characters long, gets the one without milliseconds, while those of 23
        // and 16 characters get the one with ZZZ.
        const char* message;
    } cases[] = {
        { "2024-02-30 10:00:00",
            "Nie powiodła się konwersja tekstu \"2024-02-30 10:00:00\" do daty i czasu w formacie YYYY-MM-DD "
            "HH:NN:SS." },
        { "2024-02-28 10:00:00,12x",
            "Nie powiodła się konwersja tekstu \"2024-02-28 10:00:00,12x\" do daty i czasu w formacie "
            "YYYY-MM-DD HH:NN:SS,ZZZ." },
        { "2024-02-28\r10:00",
            "Nie powiodła się konwersja tekstu \"2024-02-28<CR>10:00\" do daty i czasu w formacie "
            "YYYY-MM-DD HH:NN:SS,ZZZ." },
        { "2024-02-28 24:00:00", nullptr },
        { "2024-13-01 10:00:00", nullptr },
        { "2024-+1-01 10:00:00", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases) {
        try {
            TConverter::StrToDateTime(U(c.text));
            // Does not leave the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const EInvalidDateTimeText& e) {
            EXPECT_STREQ(e.ClassName(), "EInvalidDateTimeText");
            if (c.message) {
                EXPECT_EQ(e.Message(), U(c.message));
            }
        }
    }
}

TEST(DateTimeText, TryParsers)
{
    TDateTime value = 42;
    EXPECT_TRUE(TConverter::TryStrToDate(U("2024-02-29"), value));
    EXPECT_DOUBLE_EQ(value, Ole(2024, 2, 29));
    value = 42;
    EXPECT_FALSE(TConverter::TryStrToDate(U("2023-02-29"), value));
    EXPECT_FALSE(TConverter::TryStrToDate(U("2023-02"), value));
    // Two failed reads in a row have left the 42 set before them untouched.
    EXPECT_EQ(value, 42);

    EXPECT_TRUE(TConverter::TryCompressedStrToDate(U("240229"), value));
    EXPECT_DOUBLE_EQ(value, Ole(2024, 2, 29));
    EXPECT_FALSE(TConverter::TryCompressedStrToDate(U("241301"), value));

    EXPECT_TRUE(TConverter::TryStrToTime(U("13:45:07.123"), value));
    // A time alone lands on day zero, so the value is just the fraction: 49507123 ms of 86400000,
    // about 0.573.
    EXPECT_DOUBLE_EQ(value, Ole(1899, 12, 30, 13, 45, 7, 123));
    EXPECT_FALSE(TConverter::TryStrToTime(U("13:45:07"), value)); // milliseconds are required
    EXPECT_FALSE(TConverter::TryStrToTime(U("13:60:07.000"), value));

    EXPECT_TRUE(TConverter::TryCompressedStrToTime(U("134507"), value));
    EXPECT_DOUBLE_EQ(value, Ole(1899, 12, 30, 13, 45, 7));
    // Six digits are read as a time without milliseconds and nine as one with them; five are
    // refused below.
    EXPECT_TRUE(TConverter::TryCompressedStrToTime(U("134507123"), value));
    EXPECT_DOUBLE_EQ(value, Ole(1899, 12, 30, 13, 45, 7, 123));
    EXPECT_FALSE(TConverter::TryCompressedStrToTime(U("13450"), value));
    EXPECT_FALSE(TConverter::TryCompressedStrToTime(U("250000"), value));
}

TEST(DateTimeText, FileNameForm)
{
    EXPECT_EQ(TConverter::DateTimeStrToFileNameStr(U("2024-01-02 10:11:12")), U("2024-01-02 10·11·12"));
    EXPECT_EQ(TConverter::FileNameStrToDateTimeStr(U("2024-01-02 10·11·12")), U("2024-01-02 10:11:12"));
}

TEST(UTCTime, ReadsAllSevenGroups)
{
    // The clock reading comes back as written, with no shift between zones.
    EXPECT_DOUBLE_EQ(TConverter::UTCStrToLocalTime(U("2024-03-05T06:07:08.009")), Ole(2024, 3, 5, 6, 7, 8, 9));
    for (const char* bad : { "2024-03-05T06:07:08", "2024-03-05T06:07:08.0x9", "nonsense" }) {
        try {
            TConverter::UTCStrToLocalTime(U(bad));
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const EInvalidUTCTimeStr& e) {
            EXPECT_EQ(e.Message(), U("Nie powiodła się konwersja tekstu \"%1\" do daty i czasu.").arg(U(bad)));
            EXPECT_STREQ(e.ClassName(), "EInvalidUTCTimeStr");
        }
    }
}

// The local zone is set through TZ for the test and restored afterwards.
class UTCToLocal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        // Keeps an unset TZ apart from an empty one, since TearDown must unset it in the first
        // case and set it in the second.
        FHadZone = old != nullptr;
        if (old)
            FOldZone = old;
        // A POSIX rule, in which the sign is reversed: CET is one hour ahead of UTC. CEST runs
        // from the last Sunday of March to the last Sunday of October. Spelling the rule out makes
        // the test independent of the zone files installed.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take up the changed variable.
        tzset();
    }
    void TearDown() override
    {
        if (FHadZone)
            setenv("TZ", FOldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool FHadZone = false;
    std::string FOldZone;
};

TEST_F(UTCToLocal, FollowsTheZoneRules)
{
    EXPECT_DOUBLE_EQ(TConverter::UTCToSystemTime(Ole(2024, 1, 15, 10, 0, 0, 250)), Ole(2024, 1, 15, 11, 0, 0, 250));
    // Summer time adds two hours, so 23:30 passes midnight and the date must move too.
    EXPECT_DOUBLE_EQ(TConverter::UTCToSystemTime(Ole(2024, 7, 15, 23, 30)), Ole(2024, 7, 16, 1, 30));
    EXPECT_DOUBLE_EQ(TConverter::UTCStrToSystemTime(U("2024-07-15 10:00:00,000")), Ole(2024, 7, 15, 12, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(TConverter::UTCToSystemTime(nan)));
}
