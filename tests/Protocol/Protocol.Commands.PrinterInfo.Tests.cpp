/*
 * Checks how a printer's answers are turned into a family and a header layout. For the layout,
 * BuildLineWidthRequest forms the query, ParseLineWidthAnswer takes the character count and a
 * paper code from the reply, and ProfileFromLineWidth maps that pair to a profile whose measures
 * the layout table holds. The family comes separately, from words found in the version answer,
 * with the order of the rules settling conflicts.
 */
#include "Protocol.Commands.PrinterInfo.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::PrinterInfo;

TEST(PrinterInfo, LayoutProfiles)
{
    ASSERT_EQ(HeaderDeviceLayouts.size(), 4u);
    // Paper code 1 goes with 384 dots and 2 with 576. The two 44-character profiles differ in
    // paper, and the wide font belongs to the one on the broader paper.
    const struct
    {
        THeaderDeviceProfile profile;
        int chars;
        quint8 paper;
        int dots;
        bool wide;
    } rows[] = {
        { hdpKESTRO64, 64, 2, 576, false },
        { hdpKESTRO44_57, 44, 1, 384, false },
        { hdpKESTRO44_80, 44, 2, 576, true },
        { hdp42, 42, 1, 384, false },
    };
    // Rows are compared by position, so reordering HeaderDeviceLayouts fails here even if its
    // values stay the same.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(HeaderDeviceLayouts[i].Profile, row.profile);
        EXPECT_EQ(ProfileLineCharCount(row.profile), row.chars) << i;
        EXPECT_EQ(ProfilePaperCode(row.profile), row.paper) << i;
        EXPECT_EQ(ProfilePaperWidthDots(row.profile), row.dots) << i;
        EXPECT_EQ(ProfileUsesWideFont(row.profile), row.wide) << i;
    }
}

TEST(PrinterInfo, FamilyWordsTable)
{
    // Rules and words are pinned by position because several rules can match one answer and their
    // order decides the family.
    ASSERT_EQ(PrinterFamilyRules.size(), 6u);
    EXPECT_STREQ(PrinterFamilyRules[0].Words[1], "TIRSA ONLINE");
    EXPECT_EQ(PrinterFamilyRules[0].Family, 2);
    EXPECT_STREQ(PrinterFamilyRules[1].Words[4], "KORMAT THERMAL");
    EXPECT_STREQ(PrinterFamilyRules[1].Words[5], "BELSO");
    EXPECT_EQ(PrinterFamilyRules[1].Family, 0);
    EXPECT_STREQ(PrinterFamilyRules[2].Words[2], "ROKTA");
    EXPECT_EQ(PrinterFamilyRules[2].Family, 1);
    EXPECT_TRUE(PrinterFamilyRules[3].NeedsSlash4);
    EXPECT_STREQ(PrinterFamilyRules[4].Words[0], "VARDO");
    EXPECT_EQ(PrinterFamilyRules[4].Family, 2);
    EXPECT_STREQ(PrinterFamilyRules[5].Words[1], "OLK");
    EXPECT_EQ(PrinterFamilyRules[5].Family, 1);
}

TEST(PrinterInfo, DetectsTheFamilyFromTheVersionAnswer)
{
    // Matching ignores case. The text /4 turns MALVO from family 0 into 2, yet UNKNOWN/4 stays 0,
    // so it counts only along with a known word. An answer without a known word gives 0.
    const struct
    {
        const char* answer;
        int family;
    } cases[] = {
        { "#V1/2/MALVO ONLINE", 2 },
        { "#V1/2/MALVO", 0 },
        { "#V1/4/MALVO", 2 },
        { "#RTirsa/4.1", 2 },
        { "#V1/2/kestro online", 1 },
        { "#V1/2/TULMA KESTRO", 0 },
        { "#V1/2/Pelmar", 0 },
        { "#RFERNO/1", 1 },
        { "#RSelka/1", 2 },
        { "#RDRUMA/1", 1 },
        { "#RVOLKSWAGEN", 1 }, // "OLK" is a plain substring
        { "#RZARIN OLK", 0 },
        { "#R Vardo MALVO", 0 }, // rule 4 comes before rule 5
        { "#RUNKNOWN/4", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectPrinterFamily(c.answer), c.family) << c.answer;
}

TEST(PrinterInfo, LineWidthQuery)
{
    EXPECT_EQ(BuildLineWidthRequest(3), "3$i");
    EXPECT_EQ(BuildLineWidthRequest(12), "12$i");

    // After the case-sensitive $I, the rest of that line is skipped, the next line is the
    // character count and the third the paper width. Width 80 gives code 2, another or unreadable
    // text gives 1, and a line that is absent gives 0. Counts from 1 to 255 pass; 0, -5 and 256
    // fail.
    const struct
    {
        const char* answer;
        bool ok;
        int chars;
        quint8 paper;
    } cases[] = {
        { "$Ix\r44\r80\r", true, 44, 2 },
        { "3$Ix\r44\r 80 ", true, 44, 2 },
        { "$Ix\r44", true, 44, 0 },
        { "$Ix\r64\r57\r", true, 64, 1 },
        { "$Ix\r44\r", true, 44, 1 },
        { "$Ix\r44\rabc", true, 44, 1 },
        { "$I\r 48 \r80", true, 48, 2 },
        { "$Ix", false, 0, 0 },
        { "$I", false, 0, 0 },
        { "$Ix\rabc\r80", false, 0, 2 },
        { "$Ix\r0\r80", false, 0, 2 },
        { "$Ix\r-5\r80", false, -5, 2 },
        { "$Ix\r255\r80", true, 255, 2 },
        { "$Ix\r256\r80", false, 0, 2 },
        { "$Ix\r99999999999\r80", false, 0, 2 },
        { "$ix\r44\r80", false, 0, 0 },
        { "", false, 0, 0 },
    };
    for (const auto& c : cases) {
        // Both outputs start at 7, a value no case expects, so the test shows that they are
        // overwritten even when parsing fails.
        int chars = 7;
        quint8 paper = 7;
        EXPECT_EQ(ParseLineWidthAnswer(QString::fromUtf8(c.answer), chars, paper), c.ok) << c.answer;
        EXPECT_EQ(chars, c.chars) << c.answer;
        EXPECT_EQ(paper, c.paper) << c.answer;
    }
}

TEST(PrinterInfo, ProfileFromTheLineWidth)
{
    const struct
    {
        const char* answer;
        bool ok;
        THeaderDeviceProfile profile;
    } cases[] = {
        { "$Ix\r44\r80", true, hdpKESTRO44_80 },
        { "$Ix\r44", true, hdpKESTRO44_57 },
        { "$Ix\r44\r57", true, hdpKESTRO44_57 },
        { "$Ix\r64\r57", true, hdpKESTRO64 },
        { "$Ix\r64", true, hdpKESTRO64 },
        { "$Ix\r48\r80", false, hdp42 },
    };
    for (const auto& c : cases) {
        int chars = 0;
        quint8 paper = 0;
        // The result is not needed here: chars and paper are set either way, and
        // ProfileFromLineWidth judges the pair. 44 needs code 2 for the 80 profile and otherwise
        // falls to 57, while 64 gives its profile with code 1 or 0.
        ParseLineWidthAnswer(c.answer, chars, paper);
        THeaderDeviceProfile profile = hdp42;
        EXPECT_EQ(ProfileFromLineWidth(chars, paper, profile), c.ok) << c.answer;
        EXPECT_EQ(profile, c.profile) << c.answer;
    }
}
