#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The customer's graphic display: four text lines (each may be shown in
// negative), the cash-register mode, a 126 x 32 picture as hexadecimal or
// Base64 text, and a QR code with a clock and three lines that the printer
// draws itself.
namespace Protocol::Commands::GraphicDisplay {

constexpr int PictureWidth = 126;
constexpr int PictureHeight = 32;
constexpr int TextLines = 4;

// "200;", the negative mask (bit i for line i), "$d" and four lines, each
// converted and ended by CR (a missing one a lone CR); lines beyond the
// fourth are left out.
QByteArray BuildTextCommand(const QStringList& lines, const QList<bool>& negatives, int codePage);
QByteArray BuildCashRegisterModeCommand();
// "98$d" and the Base64 text, or "99$d" and upper-case hexadecimal; CR.
QByteArray BuildPictureCommand(const QByteArray& data, bool asBase64);
// "2;", the clock mode (0 shows the clock), "!d", the three lines converted
// and each ended by CR, the code's data unconverted and CR.
QByteArray BuildQRCodeCommand(int clockMode, const QString& line1, const QString& line2, const QString& line3,
    const QString& codeData, int codePage);

} // namespace Protocol::Commands::GraphicDisplay
