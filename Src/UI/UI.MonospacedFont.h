#pragma once

#include <QFont>
#include <QString>

namespace UI::MonospacedFont {

// Whether "0", "i", "W" and "Ł" advance by the same width in this font, as
// the machine resolves it: a glyph the font lacks comes from a fallback font
// and so fails the check.
bool HasEqualAdvances(const QFont& font);

// A font whose glyphs all advance by the same width, for text laid out in
// columns: the preferred family, "Courier New", the system's fixed font and
// "DejaVu Sans Mono", the first that measures so (the system's fixed font
// when none does). Neither a family name nor the fixed-pitch flag is trusted:
// fontconfig answers any family with a substitute, and Qt leaves some fixed
// fonts unflagged. The size is the caller's to set.
QFont Font(const QString& preferredFamily = QStringLiteral("Courier New"));

} // namespace UI::MonospacedFont
