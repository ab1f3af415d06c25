#pragma once

#include <QList>
#include <QString>

// Alignment of one printed line.
enum TPrintAlign
{
    paLeft,
    paCenter,
    paRight,
};

// One line of print-text markup: its text without codes and its attributes.
struct TPrintLine
{
    QString Text;
    bool Bold = false;
    TPrintAlign Align = paLeft;

    bool operator==(const TPrintLine&) const = default;
};

// Print-text markup: lines separated by one LF (none after the last), each
// its optional codes followed by its text. A code is ESC and one character:
// "+" bold, "|" centred, ">" right-aligned. Codes are written bold first,
// then the alignment; a left-aligned line has no alignment code.
namespace Protocol::PrintTextMarkup {

constexpr QChar CodeEscape = QChar(0x1B);
constexpr QChar CodeBold = QLatin1Char('+');
constexpr QChar CodeCenter = QLatin1Char('|');
constexpr QChar CodeRight = QLatin1Char('>');

QString EncodePrintLines(const QList<TPrintLine>& lines);

// The codes at the start of the line, in any order and repeated (the last
// alignment wins). An ESC followed by any other character is dropped and
// the character begins the text; a lone ESC at the end is dropped.
TPrintLine ParsePrintLine(const QString& line);

// Splits at CR LF, CR or LF after turning every LF into CR LF, so a text
// that already holds CR LF gives an empty line after each such break. A
// break at the very end starts no further line; an empty text gives none.
QList<TPrintLine> ParsePrintLines(const QString& text);

} // namespace Protocol::PrintTextMarkup
