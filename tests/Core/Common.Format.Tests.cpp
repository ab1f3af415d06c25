/*
 * Compares a printf-like formatter, whose arguments keep their own types, with fixed results for
 * widths, precision, argument indexes and malformed specifiers.
 */
#include "Common.Format.h"

#include <gtest/gtest.h>

using Common::Format;

TEST(CommonFormat, Specifiers)
{
    // An explicit index also moves the position for what follows: after %0:s the plain %s takes
    // argument 1, giving b a b. A specifier without an argument, or an unknown one like %q, stays
    // as text and uses up none.
    const struct { QString got; const char* expected; } cases[] = {
        {Format("Linia %d.", 12), "Linia 12."},
        {Format("%s: %s", "a", QString("b")), "a: b"},
        {Format("%x|%.4X|%2x", 255, 10u, 1), "FF|000A| 1"},
        {Format("%.2f|%f|%.0f", 3.14159, 2.5, 7.0), "3.14|2.50|7"},
        {Format("%n", 1234567.891), "1 234 567.89"},
        {Format("%5s|%-5s|%.3s", "ab", "ab", "abcdef"), "   ab|ab   |abc"},
        {Format("%3d|%-3d|%.3d|%d", 7, 7, 7, -7), "  7|7  |007|-7"},
        {Format("100%% %s", "x"), "100% x"},
        {Format("%1:s %0:s %s", "a", "b"), "b a b"},
        {Format("%s %s", "only"), "only %s"},
        {Format("%d", QString("x")), "x"},
        {Format("%q %s", "a"), "%q a"},
        {Format("trailing %"), "trailing %"},
        {Format("%d", true), "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
}

TEST(CommonFormat, DecimalSeparator)
{
    EXPECT_EQ(Common::FormatArgs("%.2f", {1.5}, QLatin1Char(',')), "1,50");
}
