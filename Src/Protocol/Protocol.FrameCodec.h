#pragma once

#include "Common.Exception.h"

#include <QByteArray>

// An answer that is not a well-formed frame.
PELMAR_DECLARE_EXCEPTION(EInvalidPacketFrame, Exception)
// An answer frame whose check digits do not match its payload.
PELMAR_DECLARE_EXCEPTION(EInvalidPacketCRC, Exception)

// The printer's frame: ESC "P", the payload, optionally two upper-case
// hexadecimal check digits, ESC "\". Only the low 8 bits of each byte count.
namespace Protocol::FrameCodec {

// The marks around every frame.
inline const QByteArray FrameStart = QByteArrayLiteral("\x1bP");
inline const QByteArray FrameEnd = QByteArrayLiteral("\x1b\\");

// 0xFF XOR-ed with every payload byte.
quint8 XorCheck(const QByteArray& payload);

// The check byte as exactly two upper-case hexadecimal digits.
QByteArray CheckHex(const QByteArray& payload);

QByteArray EncodeFrame(const QByteArray& payload);
QByteArray EncodeFrameNoCheck(const QByteArray& payload);

// At least 6 bytes, starting with ESC "P", and the first ESC "\" is the end.
bool IsFrame(const QByteArray& text);

// A frame whose two check digits (either case) match its payload.
bool HasValidCheck(const QByteArray& text);

// The payload of a frame with valid check digits; raises EInvalidPacketFrame
// or EInvalidPacketCRC.
QByteArray DecodeFrame(const QByteArray& text);

// As DecodeFrame without raising; payload is empty on false.
bool TryDecodeFrame(const QByteArray& text, QByteArray& payload);

// Everything between ESC "P" and the closing ESC "\", check digits included;
// raises EInvalidPacketFrame.
QByteArray DecodeFrameNoCheck(const QByteArray& text);

// The text from its first ESC "P" on; empty when there is none.
QByteArray SkipToFrameStart(const QByteArray& text);

} // namespace Protocol::FrameCodec
