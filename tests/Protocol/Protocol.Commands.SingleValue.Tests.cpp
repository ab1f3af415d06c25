/*
 * Pins a table of edit commands that carry one typed value, and the code that turns that value
 * into bytes for the device. An operation id selects a row with label, prefix, suffix and
 * transform; the builder transforms the value, encodes it for the code page and sets it between
 * prefix and suffix. The tests fetch rows through SpecOf, so a broken lookup shows up in the
 * command tests as well. Values with a line end inside must raise an exception that names the
 * field by its label.
 */
#include "Protocol.Commands.SingleValue.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::SingleValue;

namespace {

// Uses EXPECT because ASSERT macros only compile in functions returning void. After a failed
// lookup the test goes on with the spec as the lookup left it.
TSingleEditSpec SpecOf(int operationId)
{
    TSingleEditSpec spec;
    EXPECT_TRUE(TryGetSingleEditSpec(operationId, spec)) << operationId;
    return spec;
}

} // namespace

TEST(SingleEditTable, RowsMatch)
{
    struct TCase
    {
        int Id;
        const char* Label;
        QByteArray Prefix;
        QByteArray Suffix;
        TValueTransform Transform;
        bool PrefixIgnored;
    };
    const TCase cases[] = {
        { 68, "Kod autoryzacyjny", "1$o", "\r", vtDevice, false },
        { 87, "Numer seryjny", "^p", "\r", vtNone, false },
        { 35, "Wartość kaucji", "#w", "\r", vtAmount, true },
        { 36, "Kwota", "#z", "/", vtAmount, false },
        { 50, "Nazwa", "*c", "\r", vtDevice, false },
        { 55, "Nazwa", "*z", "\r", vtDevice, false },
        { 169, "Kasjer", "3#p", "\r", vtDevice, false },
        { 195, "JPK ID", "!EDB", "/", vtNone, false },
    };
    for (const TCase& c : cases) {
        const TSingleEditSpec spec = SpecOf(c.Id);
        EXPECT_EQ(spec.FieldLabel, QString::fromUtf8(c.Label)) << c.Id;
        EXPECT_EQ(spec.Prefix, c.Prefix) << c.Id;
        EXPECT_EQ(spec.Suffix, c.Suffix) << c.Id;
        EXPECT_EQ(spec.Transform, c.Transform) << c.Id;
        EXPECT_EQ(spec.PrefixIgnoredParameter, c.PrefixIgnored) << c.Id;
    }
    // Counting the hits over a wide id range catches a row that was added to the table but not to
    // the list above; both must change together.
    int known = 0;
    for (int id = -10; id <= 1000; ++id) {
        TSingleEditSpec spec;
        known += TryGetSingleEditSpec(id, spec) ? 1 : 0;
    }
    EXPECT_EQ(known, 8);
}

TEST(SingleEditTable, UnknownIdGivesFalseAndAnEmptySpec)
{
    // Starts from a filled spec, so the empty label and prefix below prove that a failed lookup
    // clears the old row.
    TSingleEditSpec spec = SpecOf(68);
    EXPECT_FALSE(TryGetSingleEditSpec(37, spec));
    EXPECT_TRUE(spec.FieldLabel.isEmpty());
    EXPECT_TRUE(spec.Prefix.isEmpty());
    EXPECT_FALSE(spec.PrefixIgnoredParameter);
}

TEST(SingleEditCommands, Build)
{
    struct TCase
    {
        int Id;
        const char* Value;
        int CodePage;
        const char* Ignored;
        QByteArray Expected;
    };
    // Only id 35 puts the ignored parameter in front: "P" and " 12,50 " give "P", "#w", "12.50"
    // and CR. Id 36 gets the same "P" and drops it. The parameter is encoded too, so "ż" becomes
    // 0xA7.
    const TCase cases[] = {
        { 35, " 12,50 ", Mazovia, "P", "P#w12.50\r" },
        { 35, "\t1,5\r\n", Mazovia, "", "#w1.5\r" },
        { 35, "1", Mazovia, "ż", "\xA7#w1\r" },
        { 36, "3,5", Mazovia, "P", "#z3.5/" },
        { 87, "AB 12345", Mazovia, "P", "^pAB 12345\r" },
        { 68, "", Mazovia, "", "1$o\r" },
        { 169, "Łódź", Mazovia, "", "3#p\x9C\xA2\x64\xA6\r" },
        { 169, "Jan", 7, "", "3#pJan\r" },
        { 195, "JPK-1/2", Mazovia, "", "!EDBJPK-1/2/" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(
            BuildSingleEditCommand(SpecOf(c.Id), QString::fromUtf8(c.Value), c.CodePage, QString::fromUtf8(c.Ignored)),
            c.Expected)
            << c.Id << " " << c.Value;
}

// A line end inside a value would end the field and send the rest as more
// of the command; an amount's own blanks at the ends are trimmed first.
TEST(SingleEditCommands, LineEndsInsideAValueAreRefused)
{
    const struct
    {
        int Id;
        const char* Value;
        const char* Message;
    } cases[] = {
        { 87, "AB\r123", "Pole \"Numer seryjny\" nie może zawierać znaku końca wiersza (CR, LF)." },
        { 169, "Jan\nKowalski", "Pole \"Kasjer\" nie może zawierać znaku końca wiersza (CR, LF)." },
        { 35, "1\r2", "Pole \"Wartość kaucji\" nie może zawierać znaku końca wiersza (CR, LF)." },
        { 195, "JPK\n", "Pole \"JPK ID\" nie może zawierać znaku końca wiersza (CR, LF)." },
    };
    for (const auto& c : cases) {
        try {
            BuildSingleEditCommand(SpecOf(c.Id), QString::fromUtf8(c.Value), Mazovia, "");
            // FAIL returns from the test, so the rows after an accepted value are not tried.
            FAIL() << "accepted " << c.Value;
        } catch (const ESingleEditValueInvalid& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
}

TEST(SingleEditCommands, ValueTransforms)
{
    // An amount is not checked for being a number: each comma turns into a point, even in "1,2,3".
    EXPECT_EQ(ApplyValueTransform(" 1,2,3 ", vtAmount, Mazovia), "1.2.3");
    EXPECT_EQ(ApplyValueTransform(" 1,2 ", vtNone, Mazovia), " 1,2 ");
    EXPECT_EQ(ApplyValueTransform(" 1,2 ", vtDevice, Mazovia), " 1,2 ");
    EXPECT_EQ(ApplyValueTransform("ż", vtDevice, 3), "\xAB");
    // Typed Polish letters survive also where the value goes in as typed.
    EXPECT_EQ(ApplyValueTransform("ó", vtNone, Mazovia), "\xA2");
}
