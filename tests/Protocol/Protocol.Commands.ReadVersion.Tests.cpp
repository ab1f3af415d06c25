/*
 * Checks that the version request takes its form from the dialect, and that the answer is either
 * parsed into version fields or rejected. Each dialect waits for its own marker and fills its own
 * part of TVersionInfo: pdOrvanta the first three fields compared here, pdOrvantaCompatible the
 * last two. An answer lacking that marker ends in an exception, not in an empty record.
 */
#include "Protocol.Commands.ReadVersion.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::ReadVersion;

TEST(VersionCommands, RequestsOfBothDialects)
{
    EXPECT_EQ(BuildVersionRequest(pdOrvanta), "1$v");
    EXPECT_EQ(BuildVersionRequest(pdOrvantaCompatible), "#v");
    EXPECT_TRUE(VersionRequestHasCRC(pdOrvanta));
    EXPECT_FALSE(VersionRequestHasCRC(pdOrvantaCompatible));
    EXPECT_FALSE(VersionResponseHasCRC(pdOrvanta));
    EXPECT_FALSE(VersionResponseHasCRC(pdOrvantaCompatible));
    EXPECT_STREQ(DialectTexts[2], "#V");
    EXPECT_STREQ(DialectTexts[3], "#R");
}

// Parsing starts after the marker, so the leading 1 of "1#V1.02" is skipped. Missing fields stay
// empty and surplus ones are ignored; "#R#V/1" shows that a second marker is plain field text.
TEST(VersionCommands, ParsesTheFieldsAfterTheMarker)
{
    const struct
    {
        TProtocolDialect dialect;
        const char* answer;
        QStringList fields;
    } cases[] = {
        { pdOrvanta, "1#V1.02/2.03/KESTRO ONLINE", { "1.02", "2.03", "KESTRO ONLINE", "", "" } },
        { pdOrvanta, "#V1.02/2.03/X/extra/more", { "1.02", "2.03", "X", "", "" } },
        { pdOrvanta, "#V1.02", { "1.02", "", "", "", "" } },
        { pdOrvanta, "#V//Z", { "", "", "Z", "", "" } },
        { pdOrvanta, "#V", { "", "", "", "", "" } },
        { pdOrvantaCompatible, "#RTULMA/3.10/x", { "", "", "", "TULMA", "3.10" } },
        { pdOrvantaCompatible, "#R#V/1", { "", "", "", "#V", "1" } },
    };
    for (const auto& c : cases) {
        const TVersionInfo info = ParseVersionAnswer(c.dialect, QString::fromUtf8(c.answer));
        EXPECT_EQ((QStringList { info.FiscalModuleVersion, info.ApplicationModuleVersion, info.PrintingDeviceType,
                      info.PrinterType, info.ProgramVersion }),
            c.fields)
            << c.answer;
    }
}

// The marker match is case-sensitive: "#v1/2" is refused where "#V" is wanted.
TEST(VersionCommands, MissingMarkerNamesTheExpectedOne)
{
    const struct
    {
        TProtocolDialect dialect;
        const char* answer;
        const char* message;
    } cases[] = {
        { pdOrvantaCompatible, "#V1/2/3", "Odpowiedź nie zawiera znacznika wersji #R." },
        { pdOrvanta, "#R1/2", "Odpowiedź nie zawiera znacznika wersji #V." },
        { pdOrvanta, "#v1/2", "Odpowiedź nie zawiera znacznika wersji #V." },
        { pdOrvanta, "", "Odpowiedź nie zawiera znacznika wersji #V." },
    };
    for (const auto& c : cases) {
        try {
            ParseVersionAnswer(c.dialect, c.answer);
            // Without this line a parse that returns normally would let the case pass unnoticed.
            ADD_FAILURE() << "no exception for " << c.answer;
        } catch (const EInvalidVersionResponse& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
            EXPECT_STREQ(e.ClassName(), "EInvalidVersionResponse");
        }
    }
}
