/*
 * Picks a font for column text by measuring the candidates in order of preference, and remembers
 * the pick for each preferred family.
 */
#include "UI.MonospacedFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace UI::MonospacedFont {

bool HasEqualAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(u'0');
    // Without a positive width there is nothing to compare with, and qFuzzyCompare is unreliable
    // against zero.
    if (zero <= 0)
        return false;
    for (const QChar c : { QChar(u'i'), QChar(u'W'), QChar(u'Ł') })
        if (!qFuzzyCompare(metrics.horizontalAdvance(c), zero))
            return false;
    return true;
}

QFont Font(const QString& preferredFamily)
{
    // Resolving and measuring a family asks fontconfig: once per program.
    static QHash<QString, QFont> chosen;
    const auto known = chosen.constFind(preferredFamily);
    if (known != chosen.constEnd())
        return *known;

    // The style hint steers the substitution towards a typewriter face when the family is not
    // installed.
    const auto named = [](const QString& family) {
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        return font;
    };
    const QFont systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont pick = systemFixed;
    for (const QFont& candidate : { named(preferredFamily), named(QStringLiteral("Courier New")), systemFixed,
             named(QStringLiteral("DejaVu Sans Mono")) }) {
        if (HasEqualAdvances(candidate)) {
            pick = candidate;
            break;
        }
    }
    // The fallback is stored as well, so a machine without a matching font is not measured again
    // on each call.
    chosen.insert(preferredFamily, pick);
    return pick;
}

} // namespace UI::MonospacedFont
