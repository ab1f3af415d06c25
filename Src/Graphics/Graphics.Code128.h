#pragma once

#include "Common.Exception.h"

#include <QByteArray>

#include <vector>

// A text that Code 128 cannot carry, or an encoder failure.
PELMAR_DECLARE_EXCEPTION(EBarcodeInvalid, Exception)

namespace Graphics::Code128 {

// One row of modules, left to right, true for a bar. No quiet zone.
struct TCode128Symbol
{
    std::vector<bool> Modules;

    int Width() const { return int(Modules.size()); }
};

// The Code 128 symbol of the text in code set B alone: start B, the data,
// the check character and stop. Every byte must lie in 32..127, otherwise
// EBarcodeInvalid; an empty text gives an empty symbol.
TCode128Symbol EncodeSetB(const QByteArray& text);

} // namespace Graphics::Code128
