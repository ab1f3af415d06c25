/*
 * Checks how a header graphic is cut into "0^f" upload commands of at most 128 data bytes, and how
 * it is deleted. The fields are alignment, total size, end position of the chunk, chunk length and
 * the bytes in hexadecimal.
 */
#include "Protocol.Commands.GraphicHeader.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::GraphicHeader;

namespace {

// The fields after "0^f" up to the hexadecimal bytes.
QList<QByteArray> Heads(const QList<QByteArray>& commands)
{
    QList<QByteArray> heads;
    for (const QByteArray& command : commands) {
        // Skips the three-byte prefix; the hexadecimal bytes are the fifth field, so the first
        // four are kept.
        const QList<QByteArray> fields = command.mid(3).split('/');
        heads.append(fields.mid(0, 4).join('/'));
    }
    return heads;
}

TEST(GraphicHeaderCommands, ChunksCarryCumulativeEndAndLength)
{
    // The third field counts up to the end of the chunk: 300 bytes end at 128, 256 and 300, the
    // last chunk holding 44. Empty data gives no command at all.
    const struct
    {
        int Size;
        int Alignment;
        QList<QByteArray> Expected;
    } cases[] = {
        { 0, 0, {} },
        { 1, 0, { "0/1/1/1" } },
        { 128, 2, { "2/128/128/128" } },
        { 129, 0, { "0/129/128/128", "0/129/129/1" } },
        { 300, 1, { "1/300/128/128", "1/300/256/128", "1/300/300/44" } },
    };
    for (const auto& c : cases) {
        const QByteArray data(c.Size, 'x');
        const QList<QByteArray> commands = BuildHeaderUploadCommands(c.Alignment, data);
        EXPECT_EQ(Heads(commands), c.Expected) << c.Size;
        QByteArray hex;
        for (const QByteArray& command : commands) {
            EXPECT_TRUE(command.startsWith("0^f")) << c.Size;
            EXPECT_TRUE(command.endsWith('\r')) << c.Size;
            hex += command.mid(command.lastIndexOf('/') + 1).chopped(1);
        }
        EXPECT_EQ(hex, BytesToHex(data)) << c.Size;
    }
}

TEST(GraphicHeaderCommands, ExactBytesOfSmallFileAndDelete)
{
    // The length is given because the data contains a zero byte, which would end a plain C string.
    const QByteArray data("\x0A\x00\xFF\x7F", 4);
    const QList<QByteArray> commands = BuildHeaderUploadCommands(1, data);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0], QByteArray("0^f1/4/4/4/0A00FF7F\r"));
    EXPECT_EQ(BuildHeaderDeleteCommand(), QByteArray("1^f0/0/0/0/\r"));
}

} // namespace
