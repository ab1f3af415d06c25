/*
 * Checks the raw frames that carry the power orders, and the reading of the power-state answer. A
 * frame is the bytes 12 0E, one length byte and at most 254 bytes of data; longer data goes on in
 * further frames, each with its own head.
 */
#include "Protocol.Commands.AutoPowerOff.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::AutoPowerOff;

namespace {

TEST(AutoPowerOffCommands, RawFramesExactBytes)
{
    QByteArray data300;
    for (int i = 0; i < 300; ++i)
        data300 += char(i);
    const struct
    {
        const char* Name;
        QByteArray Frames;
        // In the query and the order, the last byte is the low byte of the sum of the data before
        // it: 01 + 11 + 00 + FF + 00 + FF = 210 hex, so 10. For 300 bytes the second length is 300
        // - 254 = 46, or 2E.
        QByteArray Expected;
    } cases[] = {
        { "power-state query", BuildRawFrames(PowerFunction, PowerQueryData()),
            QByteArray::fromHex("120E07 01 11 00 FF 00 FF 10") },
        { "power-off order", BuildRawFrames(PowerFunction, PowerOffData()),
            QByteArray::fromHex("120E10 01 32 09 F6 00 FF 04 00 00 00 04 00 00 00 00 39") },
        { "300 bytes in two frames", BuildRawFrames(PowerFunction, data300),
            QByteArray::fromHex("120EFE") + data300.left(254) + QByteArray::fromHex("120E2E") + data300.mid(254) },
        { "254 bytes in one frame", BuildRawFrames(PowerFunction, data300.left(254)),
            QByteArray::fromHex("120EFE") + data300.left(254) },
        { "no data, no frame", BuildRawFrames(PowerFunction, QByteArray()), QByteArray() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Frames.toHex(' '), c.Expected.toHex(' ')) << c.Name;
}

TEST(AutoPowerOffCommands, ReadsThePowerState)
{
    QByteArray mains(23, '\0');
    mains[1] = 0x11;
    mains[22] = 1;
    QByteArray battery = mains;
    battery[22] = 0;
    const struct
    {
        const char* Name;
        QByteArray Data;
        bool StateAnswer;
        // The mains test reads only byte 22 and ignores the kind of answer, so it means something
        // only once IsPowerStateAnswer has accepted the data.
        bool OnMains;
    } cases[] = {
        { "mains", mains, true, true },
        { "battery", battery, true, false },
        { "mains flag 2 counts as battery", QByteArray(mains).replace(22, 1, "\x02"), true, false },
        { "longer answer", mains + "xyz", true, true },
        { "22 bytes", mains.left(22), true, false },
        { "other answer", QByteArray(mains).replace(1, 1, "\x12"), false, true },
        { "one byte", QByteArray(1, 0x11), false, false },
        { "empty", QByteArray(), false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPowerStateAnswer(c.Data), c.StateAnswer) << c.Name;
        EXPECT_EQ(IsOnMains(c.Data), c.OnMains) << c.Name;
    }
}

} // namespace
