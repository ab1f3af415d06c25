/*
 * Checks the one-line JSON text that carries a serviceman's data in a QR code, both as BuildJSON
 * writes it and as ParseJSON reads it back. The notation is looser than standard JSON: special
 * characters become tags such as <LF> or <#$7C>, and quotes inside a value are not escaped.
 * Reading ends in one of three results, and on the two that deliver no data the caller's record
 * must stay as it was. SampleQRData supplies the record that the tests write, compare with or try
 * to overwrite.
 */
#include "QRCode.ServicemanJSON.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace QRCode::ServicemanJSON;

namespace {

TServicemanQRData SampleQRData()
{
    TServicemanQRData data;
    data.ServicePointText = U("\x1b+\x1b|SERWIS \"Kasa\"\nul. Ogrodowa 5, Łódź");
    data.Name = QStringLiteral("Jan");
    data.Surname = U("Przykładowy");
    data.Identifier = U("KMŁ/975");
    data.IdentifierDate = Date(2024, 2, 1);
    data.TaxPayerID = QStringLiteral("526-025-02-74");
    return data;
}

// Compares the six values that SampleQRData fills in; a field added to the record has to be added
// here too, or the tests will not notice its loss.
bool Same(const TServicemanQRData& a, const TServicemanQRData& b)
{
    return a.ServicePointText == b.ServicePointText && a.Name == b.Name && a.Surname == b.Surname
        && a.Identifier == b.Identifier && a.IdentifierDate == b.IdentifierDate && a.TaxPayerID == b.TaxPayerID;
}

TEST(ServicemanQRCode, TheJSONIsOneLineInReadableNotation)
{
    // The escape character, the line feed and the bar turn into tags, and so does ó as <#$F3>,
    // while Ł and ź stay as they are. The replace at the end puts that tag into the expected text.
    // First name and surname are joined by a blank, and the date is written day first.
    EXPECT_EQ(BuildJSON(SampleQRData()),
        U("{\"QRCodeData\":{\"Text\":\"<ESC>+<ESC><#$7C>SERWIS \"Kasa\"<LF>ul. Ogrodowa 5, Łódź\","
          "\"ServiceManName\":\"Jan Przykładowy\",\"ServiceManIDNumber\":\"KMŁ/975\","
          "\"ServiceManIDDateOfIssue\":\"01-02-2024\",\"ServiceTaxPayerID\":\"526-025-02-74\"}}")
            .replace(U("Łódź"), U("Ł<#$F3>dź")));
}

TEST(ServicemanQRCode, ReadingTheJSONGivesTheDataBack)
{
    TServicemanQRData parsed;
    QString refused;
    // The sample text is replaced by one without quotes, since the notation does not escape them.
    const TServicemanQRData sample = [] {
        TServicemanQRData data = SampleQRData();
        data.ServicePointText = U("\x1b+\x1b|SERWIS\nul. Ogrodowa 5, Łódź");
        return data;
    }();
    // The text in front shows that reading starts at the object and not at the first character.
    ASSERT_EQ(ParseJSON(QStringLiteral("scanned: ") + BuildJSON(sample), parsed, refused), TParseResult::Parsed);
    EXPECT_TRUE(Same(parsed, sample));
    EXPECT_TRUE(refused.isEmpty());
}

TEST(ServicemanQRCode, ReadingFollowsTheLineRules)
{
    const QString head = QStringLiteral("{\"QRCodeData\":{");
    // The name is split at its first blank, so all that follows goes to the surname. Day and month
    // may lack a leading zero. An impossible or incomplete date, such as 31 February, gives 0 and
    // does not fail the reading. In the last row <LF> is decoded, but the tag that is never closed
    // loses its "<" and the rest stays as plain text.
    const struct
    {
        QString Json;
        const char* Name;
        const char* Surname;
        TDateTime Date;
        const char* Text;
    } cases[] = {
        { head + QStringLiteral("\"ServiceManName\":\"Jan Maria Nowak\"}}"), "Jan", "Maria Nowak", 0, "" },
        { head + QStringLiteral("\"ServiceManName\":\"Jan\",\"ServiceManIDDateOfIssue\":\"1-2-2024\"}}"), "Jan", "",
            Date(2024, 2, 1), "" },
        { head + QStringLiteral("\"ServiceManIDDateOfIssue\":\"31-02-2024\"}}"), "", "", 0, "" },
        { head + QStringLiteral("\"ServiceManIDDateOfIssue\":\"31-02\"}}"), "", "", 0, "" },
        // A value holding quote, comma, quote is split there.
        { head + QStringLiteral("\"Text\":\"a\",\"b\"}}"), "", "", 0, "a" },
        { head + QStringLiteral("\"Text\":\"<LF>x<#$F3\"}}"), "", "", 0,
            "\n"
            "x#$F3" },
    };
    for (const auto& c : cases) {
        // Starts from a filled record, so a value whose key is missing from the JSON must come out
        // emptied rather than left over. No row holds the identifier, hence the check on it below.
        TServicemanQRData data = SampleQRData();
        QString refused;
        ASSERT_EQ(ParseJSON(c.Json, data, refused), TParseResult::Parsed) << c.Json.toStdString();
        EXPECT_EQ(data.Name, U(c.Name));
        EXPECT_EQ(data.Surname, U(c.Surname));
        EXPECT_EQ(data.IdentifierDate, c.Date);
        EXPECT_EQ(data.ServicePointText, U(c.Text));
        EXPECT_TRUE(data.Identifier.isEmpty());
    }
}

TEST(ServicemanQRCode, TextWithoutTheObjectOrWithControlCharactersChangesNothing)
{
    const QString head = QStringLiteral("{\"QRCodeData\":{");
    // A refusal names the key that caused it; with no object found the key stays empty. Which
    // characters pass depends on the field: a line feed is fine in Text but refused in the name,
    // and a tab in the date does not stop the reading.
    const struct
    {
        QString Json;
        TParseResult Result;
        const char* Key;
    } cases[] = {
        { QStringLiteral("{\"Other\":{\"Text\":\"a\"}}"), TParseResult::NoData, "" },
        { QString(), TParseResult::NoData, "" },
        { head + QStringLiteral("\"Text\":\"a<CR>b\"}}"), TParseResult::Refused, "Text" },
        { head + QStringLiteral("\"Text\":\"a<ESC>+\"}}"), TParseResult::Refused, "Text" },
        { head + QStringLiteral("\"Text\":\"<ESC>\\\\\"}}"), TParseResult::Refused, "Text" },
        { head + QStringLiteral("\"ServiceManName\":\"Jan<LF>\"}}"), TParseResult::Refused, "ServiceManName" },
        { head + QStringLiteral("\"ServiceManIDNumber\":\"K<#$0D>\"}}"), TParseResult::Refused, "ServiceManIDNumber" },
        { head + QStringLiteral("\"ServiceTaxPayerID\":\"1<ESC>\"}}"), TParseResult::Refused, "ServiceTaxPayerID" },
        { head + QStringLiteral("\"ServiceManIDDateOfIssue\":\"1<TAB>\"}}"), TParseResult::Parsed, "" },
    };
    for (const auto& c : cases) {
        TServicemanQRData data = SampleQRData();
        QString refused;
        EXPECT_EQ(ParseJSON(c.Json, data, refused), c.Result) << c.Json.toStdString();
        EXPECT_EQ(refused, QString::fromLatin1(c.Key));
        // The row that is parsed is left out, because there the record is meant to be overwritten.
        if (c.Result != TParseResult::Parsed)
            EXPECT_TRUE(Same(data, SampleQRData())) << c.Json.toStdString();
    }
}

} // namespace
