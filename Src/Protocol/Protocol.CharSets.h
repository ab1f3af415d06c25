#pragma once

#include <QString>

// The characters a printer field accepts, and the filter that keeps a text
// within them.
struct TCharRule
{
    QString Allowed; // empty allows every character
    bool ToUpper = false;
    bool Transliterate = false;
    int MaxLength = 0; // 0 or less: no limit
};

// What one filtering changed.
struct TFilterOutcome
{
    QString Dropped; // each dropped character once, in the order first met
    bool CaseChanged = false;
    bool Transliterated = false;
    bool Truncated = false;

    bool Changed() const { return !Dropped.isEmpty() || CaseChanged || Transliterated || Truncated; }
};

namespace Protocol::CharSets {

// The 95 characters from the blank to the tilde, in code order.
const QString& PrintableChars();

TCharRule MakeCharRule(const QString& allowed, bool toUpper, int maxLength, bool transliterate);
TCharRule PrintableRule(int maxLength);
TCharRule DigitsRule(int maxLength);

// The plain letter for an accented one; any other character unchanged.
QChar TransliterateChar(QChar c);

// The character to keep, or QChar(0) when the rule drops it.
QChar FilterChar(const TCharRule& rule, QChar c);

QString FilterTextWithOutcome(const TCharRule& rule, const QString& text, TFilterOutcome& outcome);
QString FilterText(const TCharRule& rule, const QString& text);

// The distinct characters of text not in allowed, in the order first met;
// empty when allowed is empty. No upper-casing or transliteration.
QString CharsOutside(const QString& allowed, const QString& text);

} // namespace Protocol::CharSets
