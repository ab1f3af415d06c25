#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Data that no QR code can hold, or an encoder failure.
PELMAR_DECLARE_EXCEPTION(EQRCodeInvalid, Exception)

namespace Graphics::QRCode {

enum class TQRErrorLevel
{
    L,
    M,
    Q,
    H
};

// The modules of one symbol, without a quiet zone: callers add their own.
struct TQRSymbol
{
    int Version = 0;
    int Size = 0;
    std::vector<bool> Modules; // Size x Size, row by row, true for dark

    bool IsEmpty() const { return Size == 0; }
    bool Dark(int row, int column) const { return Modules[size_t(row) * size_t(Size) + size_t(column)]; }
};

// The largest version number; minimum versions run from 0 (none) to it.
inline constexpr int MaxVersion = 40;

// One segment in the mode a single-mode encoder picks: numeric when every
// byte is a digit, alphanumeric when every byte is one of its 45 characters,
// otherwise 8-bit with the bytes as they are (no ECI). The smallest version
// that holds it, at least minimumVersion. Empty data gives an empty symbol.
TQRSymbol EncodeSingleSegment(const QByteArray& data, TQRErrorLevel level = TQRErrorLevel::L, int minimumVersion = 0);

// The text as UTF-8, split by the encoder into numeric, alphanumeric and
// 8-bit segments as it finds shortest. Empty text gives an empty symbol.
TQRSymbol EncodeText(const QString& text, TQRErrorLevel level, int minimumVersion = 0);

} // namespace Graphics::QRCode
