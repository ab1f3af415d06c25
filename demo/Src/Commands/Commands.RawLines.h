#pragma once

#include <QString>

// The line packets of printout 200 that the receipt with a non-fiscal part
// sends raw below its fiscal part: "$w" with all seven fields of the line
// written out (printout, line id, heading font, inverse, font, centre,
// attribute bits), zeros included, then the text and a carriage return.
namespace Commands::RawLines {

// The packet's text of one line with the control's non-fiscal item flags:
// printout 254 for a barcode, else 200; the line id of the first of
// empty line (255), rule (254), last receipt number (253), graphic (250),
// QR code (249), picture font (9), else 1.
QString Line(const QString& text, int flags);

} // namespace Commands::RawLines
