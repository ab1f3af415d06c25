// The electronic-copy read request.
#include "Protocol.Commands.ECopy.h"

#include "Protocol.Commands.Fields.h"

#include <gtest/gtest.h>

namespace {

using namespace Protocol::Commands;

// The flags map to separate places: BigPackets gives the leading 1 or 0, Action the digit after
// "EP", and ByDates the next field, 1 for dates and 2 for numbers. Row two, with true, 1 and
// false, thus starts with "1@EP1/2/".
TEST(ECopyRequest, ByDatesAndByNumbers)
{
    TDateTime from = 0;
    TDateTime to = 0;
    // The time of day is there to be dropped: 15:30 on 7 May 2024 goes out as "07052024".
    ASSERT_TRUE(Fields::TryEncodeDateTime(2024, 5, 7, 15, 30, 0, from));
    ASSERT_TRUE(Fields::TryEncodeDateTime(2025, 12, 17, 0, 0, 0, to));
    const struct
    {
        bool BigPackets;
        int Action;
        bool ByDates;
        // Ignored when reading by dates: the "1" texts of the first row do not appear in its
        // request.
        const char* FromNumber;
        const char* ToNumber;
        const char* Request;
    } cases[] = {
        { false, 0, true, "1", "1", "0@EP0/1/\r07052024\r17122025\r1/" },
        { true, 1, false, "10", "20", "1@EP1/2/\r10\r20\r1/" },
        // Numbers go as typed: blanks kept, nothing checked.
        { false, 2, false, " 10 ", "x", "0@EP2/2/\r 10 \rx\r1/" },
        { false, 0, false, "", "", "0@EP0/2/\r\r\r1/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ECopy::BuildReadCommand(c.BigPackets, c.Action, c.ByDates, from, to,
                      QString::fromLatin1(c.FromNumber), QString::fromLatin1(c.ToNumber), 1),
            QByteArray(c.Request))
            << c.Request;
    // A typed text in the printer's code page: Mazovia "ł" is 0x92.
    EXPECT_EQ(ECopy::BuildReadCommand(false, 0, false, from, to, QString::fromUtf8("ł"), QStringLiteral("2"), 0),
        QByteArray("0@EP0/2/\r\x92\r2\r1/"));
}

} // namespace
