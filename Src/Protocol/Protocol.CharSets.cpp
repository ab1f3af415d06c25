/*
 * Filters text down to the characters a rule allows, folding accented Latin letters to plain ones
 * where the rule permits it. Rules built here are passed to the filter functions, which decide
 * character by character and can report what was altered, dropped or cut off. Apart from constant
 * tables, no state is kept between calls.
 */
#include "Protocol.CharSets.h"

namespace Protocol::CharSets {

namespace {

// Character i of the source becomes character i of the target.
constexpr QStringView TransliterationSource(u"ĄĆĘŁŃÓŚŹŻąćęłńóśźżÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÔÕÖØÙÚÛÜÝàáâãäåçèéêëìíîïñòôõöøùúûüýÿ"
                                            u"ĂČĎĐĚĹĽŇŐŔŘŠŞŢŤŮŰŽăčďđěĺľňőŕřšşţťůűž");
// Must stay exactly as long as the source and in the same order, since an index found there is
// used here unchecked.
constexpr QStringView TransliterationTarget(u"ACELNOSZZacelnoszzAAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy"
                                            u"ACDDELLNORRSSTTUUZacddellnorrssttuuz");

} // namespace

const QString& PrintableChars()
{
    static const QString chars = [] {
        QString printable;
        for (char16_t c = 32; c <= 126; ++c)
            printable.append(QChar(c));
        return printable;
    }();
    return chars;
}

TCharRule MakeCharRule(const QString& allowed, bool toUpper, int maxLength, bool transliterate)
{
    TCharRule rule;
    rule.Allowed = allowed;
    rule.ToUpper = toUpper;
    rule.MaxLength = maxLength;
    rule.Transliterate = transliterate;
    return rule;
}

TCharRule PrintableRule(int maxLength)
{
    return MakeCharRule(PrintableChars(), false, maxLength, true);
}

TCharRule DigitsRule(int maxLength)
{
    return MakeCharRule(QStringLiteral("0123456789"), false, maxLength, false);
}

QChar TransliterateChar(QChar c)
{
    const qsizetype index = TransliterationSource.indexOf(c);
    return index < 0 ? c : TransliterationTarget.at(index);
}

// Upper-casing comes first, so the allowed set is tested against the raised letter: with ToUpper
// and only A to Z allowed, "ą" becomes "Ą", then "A". An empty allowed set accepts everything
// without transliterating; a null character means rejected.
QChar FilterChar(const TCharRule& rule, QChar c)
{
    QChar result = rule.ToUpper ? c.toUpper() : c;
    if (rule.Allowed.isEmpty() || rule.Allowed.contains(result))
        return result;
    if (rule.Transliterate) {
        result = TransliterateChar(result);
        if (rule.Allowed.contains(result))
            return result;
    }
    return QChar(0);
}

QString FilterTextWithOutcome(const TCharRule& rule, const QString& text, TFilterOutcome& outcome)
{
    outcome = TFilterOutcome();
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar kept = FilterChar(rule, c);
        if (kept.isNull()) {
            if (!outcome.Dropped.contains(c))
                outcome.Dropped.append(c);
            continue;
        }
        if (kept != c) {
            // The "ą" to "A" case counts as transliterated only, because "A" differs from "Ą".
            if (kept == c.toUpper())
                outcome.CaseChanged = true;
            else
                outcome.Transliterated = true;
        }
        result.append(kept);
        // Dropped characters use up no length, and a limit of 0 or less means none. With limit 3,
        // "abcd" is truncated but "abc" is not.
        if (rule.MaxLength > 0 && result.size() >= rule.MaxLength) {
            // Whatever is left, kept or not, no longer fits.
            outcome.Truncated = i + 1 < text.size();
            break;
        }
    }
    return result;
}

QString FilterText(const TCharRule& rule, const QString& text)
{
    TFilterOutcome outcome;
    return FilterTextWithOutcome(rule, text, outcome);
}

// Compares characters as they stand, without the rule's case change or transliteration, and lists
// each offender once: digits against "1a2a" give "a".
QString CharsOutside(const QString& allowed, const QString& text)
{
    QString outside;
    if (allowed.isEmpty())
        return outside;
    for (const QChar c : text) {
        if (!allowed.contains(c) && !outside.contains(c))
            outside.append(c);
    }
    return outside;
}

} // namespace Protocol::CharSets
