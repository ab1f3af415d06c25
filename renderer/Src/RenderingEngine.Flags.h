#pragma once

#include <QtGlobal>

// The print attributes in the first four bytes of a record's header.
namespace RenderingEngine::Flags {

inline constexpr quint32 Underline = 0x1; // a dashed rule instead of text
inline constexpr quint32 Inverse = 0x2;
inline constexpr quint32 DoubleHeight = 0x8;
inline constexpr quint32 DoubleWidth = 0x20;
inline constexpr quint32 RecordSize54 = 0x40; // first record of a memory stream
inline constexpr quint32 RecordSize82 = 0x80; // first record of a memory stream
inline constexpr quint32 SideMarks = 0x100;
inline constexpr quint32 TallFont = 0x2000; // the ...x42 sheets
inline constexpr quint32 ThinFont = 0x4000;
inline constexpr quint32 Skip = 0x10000;
inline constexpr quint32 WideFamily = 0x20000; // the 13 and 26 pixel sheets
inline constexpr quint32 QuadHeight = 0x40000;
inline constexpr quint32 Indented = 0x80000; // 64-pixel indent, the 8 and 16 pixel sheets
inline constexpr quint32 QuadWidth = 0x100000;
inline constexpr quint32 WideSize = 0x400000;
inline constexpr quint32 SmallFont = 0x800000; // the 7 x 19 sheets
inline constexpr quint32 PageWidth396 = 0x2000000;

} // namespace RenderingEngine::Flags
