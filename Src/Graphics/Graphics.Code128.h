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

// Modules of one symbol character, and of the stop with its final bar.
inline constexpr int CharacterModules = 11;
inline constexpr int StopModules = 13;

// The Code 128 symbol of the text in code set B alone: start B, the data,
// the check character and stop. Every byte must lie in 32..127, otherwise
// EBarcodeInvalid; an empty text gives an empty symbol. libzint draws it; a
// text longer than libzint takes is drawn from the standard's bar patterns,
// which give the same bars for the texts libzint takes.
TCode128Symbol EncodeSetB(const QByteArray& text);

// The same symbol drawn from the bar patterns alone, for any length.
TCode128Symbol EncodeSetBFromPatterns(const QByteArray& text);

// Raises EBarcodeInvalid for a byte outside 32..127, as EncodeSetB does.
void CheckSetBText(const QByteArray& text);

} // namespace Graphics::Code128
