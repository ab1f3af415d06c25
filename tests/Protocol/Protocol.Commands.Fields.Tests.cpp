/*
 * Fixes the exact results of the field conversions: OLE dates to calendar parts and back, text to
 * numbers, trimming, decimal marks and zero padding. The larger tests walk tables of literal
 * inputs, so a new edge case is one more row. The converters treat unusable input differently, and
 * the tests hold them to it: decoding a date falls back to the zero date, encoding one zeroes its
 * output, and reading a number leaves its output alone.
 */
#include "Protocol.Commands.Fields.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Protocol::Commands::Fields;

TEST(CommandFields, DecodesOleDates)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day,
    // counted forward even in a negative value: -1.25 is one day back, the 29th, plus a quarter
    // day, 06:00. Times are rounded to the second: 0.12783564815 * 86400 is about 11045 seconds,
    // or 03:04:05.
    const struct
    {
        TDateTime value;
        TDateFields fields;
    } cases[] = {
        { 0, { 1899, 12, 30, 0, 0, 0 } },
        { 45443, { 2024, 5, 31, 0, 0, 0 } },
        { 45293.12783564815, { 2024, 1, 2, 3, 4, 5 } },
        { 36525.99930555555, { 1999, 12, 31, 23, 59, 0 } },
        { -1.25, { 1899, 12, 29, 6, 0, 0 } },
        // Before the zero date the time counts forward too: up to the next day.
        { -0.99999999999, { 1899, 12, 31, 0, 0, 0 } },
        // 23:59:59.9996 rounds to the next midnight, not to second 60.
        { 45443 + 86399.9996 / 86400, { 2024, 6, 1, 0, 0, 0 } },
        { 2958465.5, { 9999, 12, 31, 12, 0, 0 } },
        { -693593, { 1, 1, 1, 0, 0, 0 } },
        // Out of range and not-a-number values are the zero date.
        { 3e6, { 1899, 12, 30, 0, 0, 0 } },
        { -1e9, { 1899, 12, 30, 0, 0, 0 } },
        { std::numeric_limits<double>::quiet_NaN(), { 1899, 12, 30, 0, 0, 0 } },
        { std::numeric_limits<double>::infinity(), { 1899, 12, 30, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        const TDateFields f = DecodeDateTime(c.value);
        EXPECT_EQ(QList<int>({ f.Year, f.Month, f.Day, f.Hour, f.Minute, f.Second }),
            QList<int>(
                { c.fields.Year, c.fields.Month, c.fields.Day, c.fields.Hour, c.fields.Minute, c.fields.Second }))
            << c.value;
    }
}

TEST(CommandFields, EncodesValidDatesOnly)
{
    TDateTime value = -7;
    ASSERT_TRUE(TryEncodeDateTime(2024, 2, 29, 13, 5, 0, value));
    EXPECT_NEAR(value, 45351.54513888889, 1e-9);
    // Before the zero date the time is subtracted from the day number: -1 - 0.25 = -1.25. Adding
    // it would give -0.75, which decodes as 18:00 on the 30th.
    ASSERT_TRUE(TryEncodeDateTime(1899, 12, 29, 6, 0, 0, value));
    EXPECT_DOUBLE_EQ(value, -1.25);

    const int invalid[][6] = {
        { 2023, 2, 29, 0, 0, 0 },
        { 2024, 13, 1, 0, 0, 0 },
        { 2024, 0, 1, 0, 0, 0 },
        { 2024, 1, 32, 0, 0, 0 },
        { 2024, 1, 1, 24, 0, 0 },
        { 2024, 1, 1, 0, 60, 0 },
        { 2024, 1, 1, 0, 0, 60 },
        { 2024, 1, 1, -1, 0, 0 },
        { 0, 1, 1, 0, 0, 0 },
        { 10000, 1, 1, 0, 0, 0 },
    };
    for (const auto& f : invalid) {
        value = 5;
        EXPECT_FALSE(TryEncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5], value))
            << f[0] << "-" << f[1] << "-" << f[2];
        // A refusal replaces the 5 with 0. As 0 is also the valid date 30 December 1899, a caller
        // has to go by the returned bool.
        EXPECT_EQ(value, 0);
    }
}

TEST(CommandFields, IntegersTrimmingAndAmounts)
{
    const struct
    {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        { "0", true, 0 },
        { "0047", true, 47 },
        { "-5", true, -5 },
        { "+5", true, 5 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 },
        { "", false, 0 },
        { "-", false, 0 },
        { " 1", false, 0 },
        { "1a", false, 0 },
        { "$1F", false, 0 },
        { "1.5", false, 0 },
        { "99999999999999999999", false, 0 },
    };
    for (const auto& c : ints) {
        int value = 0;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << c.text;
        // What a failed parse leaves in value is not fixed by this test.
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(Trim(QStringLiteral("\r\n\t 12 \x01")), "12");
    // A no-break space survives, while the \x01 above is stripped. QString::trimmed() does the
    // reverse in both cases, so it cannot replace Trim.
    EXPECT_EQ(Trim(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
    EXPECT_EQ(Amount(" 12,50 "), "12.50");
    // Every comma becomes a point and nothing is validated, so the result need not be a number.
    EXPECT_EQ(Amount("1,000,5"), "1.000.5");
    EXPECT_EQ(TwoDigits(5), "05");
    EXPECT_EQ(TwoDigits(123), "123");
    EXPECT_EQ(FourDigits(1), "0001");
}

TEST(CommandFields, NumbersAreReadInTheInvariantFormOnly)
{
    const struct
    {
        const char* Text;
        bool IsNumber;
        double Value;
    } cases[] = {
        { "0", true, 0 }, { "12", true, 12 }, { " \t-2.5\r\n", true, -2.5 }, { "+3", true, 3 }, { "1.", true, 1 },
        { ".5", true, 0.5 }, { "-.5", true, -0.5 }, { "1e3", true, 1000 }, { "2.5E-1", true, 0.25 },
        { "1e+2", true, 100 }, { "", false, 0 }, { "   ", false, 0 }, { "-", false, 0 }, { ".", false, 0 },
        { "1,5", false, 0 }, { "1.2.3", false, 0 }, { "1 000", false, 0 }, { "1e", false, 0 }, { "1e+", false, 0 },
        { "e5", false, 0 }, { "inf", false, 0 }, { "-infinity", false, 0 }, { "nan", false, 0 }, { "0x1A", false, 0 },
        { "1e999", false, 0 }, { "--1", false, 0 }, { "12abc", false, 0 },
        { "\xd9\xa3", false, 0 }, // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        // 42 is no row's expected value, so finding it afterwards proves that a rejected text left
        // the output untouched.
        double value = 42;
        EXPECT_EQ(TryReadNumber(QString::fromUtf8(c.Text), value), c.IsNumber) << c.Text;
        EXPECT_DOUBLE_EQ(value, c.IsNumber ? c.Value : 42) << c.Text;
        EXPECT_DOUBLE_EQ(ReadNumber(QString::fromUtf8(c.Text), 7), c.IsNumber ? c.Value : 7) << c.Text;
    }
}
