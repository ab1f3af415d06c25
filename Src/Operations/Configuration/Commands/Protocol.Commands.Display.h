#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The contrast and backlight of the displays and the keyboard, set in one
// "^z" command, and the ranges each device type allows.
namespace Protocol::Commands::Display {

struct TRange
{
    int Min = 0;
    int Max = 0;
    int Default = 0;

    // Min = Max = 0 marks a setting the device type does not have.
    constexpr bool Present() const { return Min < Max; }
};

struct TDeviceRanges
{
    const char* Name;
    bool HasCustomerDisplay;
    TRange ServiceContrast;
    TRange ServiceBacklight;
    TRange KeyboardBacklight;
    TRange CustomerContrast;
};

inline constexpr std::array<TDeviceRanges, 13> DeviceRanges { {
    { "MARNI, MARNI E", false, { 0, 7, 7 }, { 0, 100, 100 }, { 0, 100, 50 }, {} },
    { "MALVO E, TIRSA E", true, { 0, 127, 127 }, {}, { 0, 100, 50 }, { 0, 127, 127 } },
    { "TOVRA", false, { 0, 100, 64 }, { 20, 100, 80 }, { 0, 100, 50 }, {} },
    { "MALVO E 4.00, TIRSA E 4.00", true, { 0, 127, 127 }, { 0, 100, 100 }, { 0, 100, 50 }, { 0, 127, 127 } },
    { "VARDO", false, { 0, 127, 127 }, {}, {}, {} },
    { "MALVO ONLINE", true, { 50, 127, 110 }, { 0, 100, 80 }, { 0, 100, 50 }, { 50, 127, 120 } },
    { "TIRSA ONLINE", true, { 60, 90, 73 }, { 0, 100, 80 }, { 0, 100, 50 }, { 60, 90, 78 } },
    { "FERNO", false, {}, { 20, 100, 80 }, { 20, 100, 80 }, {} },
    { "ROKTA", false, {}, { 20, 100, 80 }, { 20, 100, 80 }, {} },
    { "KESTRO ONLINE", false, { 0, 100, 64 }, { 20, 100, 80 }, { 0, 100, 50 }, {} },
    { "KESTRO II ONLINE", false, {}, { 20, 100, 80 }, { 0, 100, 50 }, {} },
    { "VARDO ONLINE", false, { 0, 127, 81 }, { 0, 100, 80 }, {}, {} },
    { "SELKA", false, { 0, 127, 100 }, { 0, 100, 80 }, {}, {} },
} };

// The ranges of the device type; an index outside the table gives the last
// row.
const TDeviceRanges& RangesOf(int deviceType);

// The text trimmed, read as a decimal integer (0 when it is none) and
// written back in decimal.
QString NormalizeNumber(const QString& text);

// "^z" and the four values, each normalised and ended by "/".
QByteArray BuildContrastCommand(const QString& serviceContrast, const QString& serviceBacklight,
    const QString& keyboardBacklight, const QString& customerContrast);

} // namespace Protocol::Commands::Display
