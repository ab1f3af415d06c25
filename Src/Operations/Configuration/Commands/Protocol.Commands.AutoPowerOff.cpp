/*
 * Wraps data in length-prefixed binary frames and tests the data part of answers. The ready-made
 * query and order bytes go to BuildRawFrames as data; an answer is judged after its frame header
 * has been removed.
 */
#include "Protocol.Commands.AutoPowerOff.h"

namespace Protocol::Commands::AutoPowerOff {

namespace {

constexpr unsigned char QueryBytes[] = { 0x01, 0x11, 0x00, 0xFF, 0x00, 0xFF, 0x10 };
constexpr unsigned char OffBytes[]
    = { 0x01, 0x32, 0x09, 0xF6, 0x00, 0xFF, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x39 };

} // namespace

QByteArray BytesToText(const unsigned char* bytes, int count)
{
    // The count is passed because the data hold zero bytes, at which a plain C string would end.
    return QByteArray(reinterpret_cast<const char*>(bytes), count);
}

QByteArray PowerQueryData()
{
    return BytesToText(QueryBytes, int(sizeof QueryBytes));
}

QByteArray PowerOffData()
{
    return BytesToText(OffBytes, int(sizeof OffBytes));
}

QByteArray BuildRawFrames(char function, const QByteArray& data)
{
    QByteArray frames;
    // 300 bytes become frames of 254 and 46 data bytes, 306 bytes in all.
    for (qsizetype position = 0; position < data.size(); position += MaxFrameData) {
        const QByteArray part = data.mid(position, MaxFrameData);
        frames += FrameStart;
        frames += function;
        frames += char(part.size());
        frames += part;
    }
    return frames;
}

bool IsOnMains(const QByteArray& answerData)
{
    // The size is tested first, so at() is never reached with an index past the end.
    return answerData.size() >= PowerStateSize && answerData.at(PowerStateSize - 1) == 1;
}

bool IsPowerStateAnswer(const QByteArray& answerData)
{
    return answerData.size() >= 2 && answerData.at(1) == PowerStateMark;
}

} // namespace Protocol::Commands::AutoPowerOff
