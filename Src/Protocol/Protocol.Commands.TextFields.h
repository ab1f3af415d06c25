#pragma once

#include "Translation.h"

#include <QByteArray>
#include <QString>

// How the command tables read the fields of a printer answer.
namespace Protocol::Commands::TextFields {

// A decimal integer: an optional sign and digits only, within 32 bits; value
// is left alone when the text is none.
bool TryDecimal(const QString& text, int& value);

// The text as a decimal integer, or the default when it is none.
int DecimalOr(const QString& text, int defaultValue);

// Counts the printer sends decide how many lines a parser makes; a garbage
// count must not make millions of them.
constexpr int MaxCountedItems = 1000;

// The count limited to 0..MaxCountedItems.
int ClampedCount(int count);

// The separators of the answers and the line a read shows when an answer
// lacks its marker.
inline const QString CR = QStringLiteral("\r");
inline const QString Slash = QStringLiteral("/");
inline const QString Semicolon = QStringLiteral(";");
inline const QString NoAnswer = QStringLiteral(TRANSLATABLE("Brak odpowiedzi z urządzenia."));

// Blanks and control characters (codes up to 32) removed at both ends.
QString TrimControls(const QString& text);

// Whether a text sent as a field holds a control character, checked on the
// text (C0, DEL and C1 controls) and on its bytes in the printer's code page
// (below 0x20 or DEL): CR or LF would end the field early and write the rest
// as further fields, a lone ESC could start a frame inside the printer.
bool HoldsControlCharacter(const QString& text, const QByteArray& encoded);

} // namespace Protocol::Commands::TextFields
