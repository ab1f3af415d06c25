/*
 * Checks the reads that need typed values: the lookup of a TReadInputSpec by id, the building of
 * its request and the parsing of the answer. A request is the spec's prefix, the field values
 * joined by its separator, and its suffix, with the encoding passed in by the caller. The answer
 * goes to the spec's own parser, which gives display lines; two record parsers are also called
 * directly.
 */
#include "Protocol.Commands.Reads.InputTable.h"

#include "Protocol.Translation.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Reads;

namespace {

class ReadInputTable : public ::testing::Test
{
protected:
    // Clears the global hook first, since the expected lines are the untranslated Polish texts.
    void SetUp() override { Protocol::Translation::TranslateHook = nullptr; }

    static TReadInputSpec Spec(int id)
    {
        TReadInputSpec spec;
        EXPECT_TRUE(TryGetReadInputCommand(id, spec)) << id;
        return spec;
    }
};

} // namespace

TEST_F(ReadInputTable, RowsMatch)
{
    struct TCase
    {
        int Id;
        // Caption, default text and transform of each field. Plain tuples let a whole field list
        // be compared at once, including its order, which is also the order of the values in the
        // request.
        QList<std::tuple<QString, QString, TValueTransform>> Fields;
        QByteArray Prefix;
        QByteArray Sep;
        QByteArray Suffix;
        bool ResponseHasCRC;
    };
    const TCase cases[] = {
        { 25, { { "Nazwa", "", vtDevice }, { "PTU", "", vtNone } }, "$g", "\r", "/", false },
        { 40, { { "Waluta", "EUR", vtDevice } }, "&m", "", "\r", true },
        { 135, { { "Indeks ulgi", "1", vtNone } }, "112;", "", "#s", true },
        { 137, { { "Numer raportu dobowego", "1", vtNone } }, "113#s", "", "/", true },
    };
    for (const TCase& c : cases) {
        const TReadInputSpec spec = Spec(c.Id);
        QList<std::tuple<QString, QString, TValueTransform>> fields;
        for (const TReadInputField& field : spec.Fields)
            fields.append({ field.Caption, field.DefaultText, field.Transform });
        EXPECT_EQ(fields, c.Fields) << c.Id;
        EXPECT_EQ(spec.Prefix, c.Prefix) << c.Id;
        EXPECT_EQ(spec.Sep, c.Sep) << c.Id;
        EXPECT_EQ(spec.Suffix, c.Suffix) << c.Id;
        EXPECT_EQ(spec.ResponseHasCRC, c.ResponseHasCRC) << c.Id;
        EXPECT_TRUE(bool(spec.Parse)) << c.Id;
    }
    int known = 0;
    for (int id = -10; id <= 1000; ++id) {
        TReadInputSpec spec;
        known += TryGetReadInputCommand(id, spec) ? 1 : 0;
    }
    EXPECT_EQ(known, 4);

    // The spec is filled first, so the checks below prove that a failed lookup clears it.
    TReadInputSpec spec = Spec(40);
    EXPECT_FALSE(TryGetReadInputCommand(21, spec));
    EXPECT_TRUE(spec.Fields.isEmpty());
    EXPECT_TRUE(spec.Prefix.isEmpty());
    EXPECT_FALSE(bool(spec.Parse));
}

TEST_F(ReadInputTable, Requests)
{
    EXPECT_EQ(BuildReadInputRequest(Spec(25), { "Chleb", "A" }, Mazovia), "$gChleb\rA/");
    // A missing value is sent as an empty one and the separator stays, so the request still has
    // two fields.
    EXPECT_EQ(BuildReadInputRequest(Spec(25), { "Chleb" }, Mazovia), "$gChleb\r/");
    EXPECT_EQ(BuildReadInputRequest(Spec(25), {}, Mazovia), "$g\r/");
    // The four letters become the bytes 9C, A2, 64 and A6. The plain d is written as \x64 because
    // a d right after \xA2 would be read as part of that escape.
    EXPECT_EQ(BuildReadInputRequest(Spec(25), { "Łódź", "A" }, Mazovia), "$g\x9C\xA2\x64\xA6\rA/");
    EXPECT_EQ(BuildReadInputRequest(Spec(40), { "EUR" }, Mazovia), "&mEUR\r");
    EXPECT_EQ(BuildReadInputRequest(Spec(135), { "12" }, Mazovia), "112;12#s");
    // This spec has one field, so the surplus value is dropped.
    EXPECT_EQ(BuildReadInputRequest(Spec(137), { "5", "extra" }, Mazovia), "113#s5/");
}

TEST_F(ReadInputTable, Parsers)
{
    struct TCase
    {
        int Id;
        QString Answer;
        QStringList Expected;
    };
    // An unknown state such as 7 in "$G7/B/" gets a different line from an answer without the
    // marker. In id 135 a trailing $ on the amount is removed and turns the unit into zł;
    // otherwise it is a percentage. In id 137 the count 2 asks for two groups of three fields, so
    // the cut second group has blanks, and a count of x reads as 0.
    const TCase cases[] = {
        { 25, "$G0/A/", { "Towar nie jest zablokowany. Stawka PTU = A" } },
        { 25, "$G1/B/", { "Towar jest zablokowany. Stawka PTU = B" } },
        { 25, "$G7/B/", { "Brak odpowiedzi" } },
        { 25, "$G0", { "Towar nie jest zablokowany. Stawka PTU = " } },
        { 25, "0/A/", { "Brak odpowiedzi z urządzenia." } },
        { 40, "#M4.3012/", { "Kurs: 4.3012" } },
        { 40, "#M", { "Kurs: " } },
        { 40, "4.3012/", { "Brak odpowiedzi z urządzenia." } },
        { 135, "112#X3/2/12.50$/1/4/Senior\r",
            { "Indeks ulgi: 3", "Indeks grupy ulg: 2", "Wysokość ulgi: 12.50 zł", "Wartość ulgi (paragon): 1",
                "Wartość ulgi (drukarka): 4", "Nazwa ulgi: \"Senior\"" } },
        { 135, "112#X3/2/5.00/1/4/A\r",
            { "Indeks ulgi: 3", "Indeks grupy ulg: 2", "Wysokość ulgi: 5.00 %", "Wartość ulgi (paragon): 1",
                "Wartość ulgi (drukarka): 4", "Nazwa ulgi: \"A\"" } },
        { 135, "112#X3/",
            { "Indeks ulgi: 3", "Indeks grupy ulg: ", "Wysokość ulgi:  %",
                "Wartość ulgi (paragon): ", "Wartość ulgi (drukarka): ", "Nazwa ulgi: \"\"" } },
        { 135, "3/2/", { "Nie udało się odczytać danych ulgi." } },
        { 137, "113#X5/2024-05-31 23:59\r2/1/10.00/3/2/",
            { "Nr raportu dobowego: 5", "Data i czas raportu dobowego: 2024-05-31 23:59", "Ilość aktywnych ulg: 2",
                "---", "Indeks ulgi: 1", "Wartość ulgi: 10.00", "Ilość udzielonych ulg: 3", "Indeks ulgi: 2",
                "Wartość ulgi: ", "Ilość udzielonych ulg: " } },
        { 137, "113#X5/d\rx/",
            { "Nr raportu dobowego: 5", "Data i czas raportu dobowego: d", "Ilość aktywnych ulg: 0", "---" } },
        { 137, "5/d\r0/", { "Nie udało się odczytać wartości ulg." } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Spec(c.Id).Parse(c.Answer), c.Expected) << c.Id << " " << c.Answer.toStdString();
}

TEST_F(ReadInputTable, GarbageCountIsBounded)
{
    const QStringList lines = Spec(137).Parse("113#X5/d\r2147483647/");
    EXPECT_EQ(lines.at(2), "Ilość aktywnych ulg: 2147483647");
    // Four leading lines and three for each of at most 1000 concessions make 3004. Without the
    // limit a damaged count would ask for billions of lines, though the count itself is still
    // shown as sent.
    EXPECT_EQ(lines.size(), 4 + 3 * 1000);
}

TEST_F(ReadInputTable, RecordsOfTheReadsWhoseValuesAreReadBack)
{
    const TSalePossibilityAnswer blocked = ParseSalePossibilityAnswer("$G1/B/");
    EXPECT_TRUE(blocked.Answered);
    EXPECT_EQ(blocked.Blocked, true);
    EXPECT_EQ(blocked.TaxRate, "B");
    EXPECT_EQ(ParseSalePossibilityAnswer("$G0/A/").Blocked, false);
    // A state the read does not know says nothing either way.
    const TSalePossibilityAnswer unknown = ParseSalePossibilityAnswer("$G7/B/");
    EXPECT_TRUE(unknown.Answered);
    // Blocked is an optional: a caller must handle "not known" apart from "not blocked", although
    // the answer did carry its marker.
    EXPECT_FALSE(unknown.Blocked.has_value());
    EXPECT_FALSE(ParseSalePossibilityAnswer("1/B/").Blocked.has_value());

    EXPECT_EQ(ParseExchangeRateAnswer("#M4.3012/").Rate, "4.3012");
    EXPECT_TRUE(ParseExchangeRateAnswer("#M").Answered);
    EXPECT_FALSE(ParseExchangeRateAnswer("4.3012/").Answered);
}
