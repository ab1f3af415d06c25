/*
 * Tests the guard that refuses a payload holding ESC followed by a backslash, the pair that ends a
 * frame. Either byte alone, or the two in reverse order, may pass.
 */
#include "Device.Session.h"
#include "Protocol.FrameCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameCheck, RefusesTheFrameEndAnywhereInAnyPayload)
{
    using namespace Protocol::FrameCheck;
    EXPECT_NO_THROW(CheckFramable(QByteArray("2;1$w\x1b>A\r")));
    EXPECT_NO_THROW(CheckFramable(QByteArray("\\\x1b")));
    EXPECT_THROW(CheckFramable(QByteArray("2;1$w\x1b\\x\r")), EUnsafeCommand);
    EXPECT_NO_THROW(CheckAllFramable({}));
    EXPECT_NO_THROW(CheckAllFramable({ "0;2;0;0;0;0$w", "1;2;0;0$w" }));
    try {
        // The bad payload stands in the middle, so the check has to look past the first, and the
        // message must quote the one at fault.
        CheckAllFramable({ "0;2;0;0;0;0$w", "2;1$wA\x1b\\", "1;2;0;0$w" });
        FAIL() << "not refused";
    } catch (const EUnsafeCommand& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("2;1$wA<ESC>\\"))) << e.Message().toStdString();
    }
    // The shown form stands in the message, not the payload.
    try {
        CheckFramable(QByteArray("secret\x1b\\"), QByteArray("***\x1b\\"));
        FAIL() << "not refused";
    } catch (const EUnsafeCommand& e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("secret")));
    }
}

} // namespace
