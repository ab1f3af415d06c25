#pragma once

#include <QByteArray>

// The short binary frames of a device in T58 mode, exchanged on the main
// link outside the framed text protocol: the power-state query and the
// power-off order. A frame is 0x12, the function, the length n (1..254) and
// n data bytes.
namespace Protocol::Commands::AutoPowerOff {

constexpr char FrameStart = 0x12;
constexpr char PowerFunction = 0x0E;
constexpr int MaxFrameData = 254;
// A power-state answer: 0x11 in data byte 1, at least this many data bytes,
// the mains flag in the last of them.
constexpr char PowerStateMark = 0x11;
constexpr int PowerStateSize = 23;

QByteArray BytesToText(const unsigned char* bytes, int count);
QByteArray PowerQueryData();
QByteArray PowerOffData();

// The data cut into frames of at most 254 data bytes, each with its own
// header, concatenated; no data give no frame.
QByteArray BuildRawFrames(char function, const QByteArray& data);

// At least 23 data bytes, byte 22 being 1.
bool IsOnMains(const QByteArray& answerData);
// Data byte 1 is 0x11.
bool IsPowerStateAnswer(const QByteArray& answerData);

} // namespace Protocol::Commands::AutoPowerOff
