#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

// The decoded answer to a discount-rule read ("?dg").
struct TDiscountRuleState
{
    QString StatusText; // "Promocja znaleziona" or "Brak promocji", untranslated
    bool StartValid = false;
    TDateTime StartDate = 0;
    bool StopValid = false;
    TDateTime StopDate = 0;
    QString Price;
    QString Identifier;
    QString Limit;
};

// The TEVO discount system: a discount on a receipt line ("@sd"), the
// discount rule of an article ("?r", read back with "?dg") and the check
// whether an article is in the printer's goods database ("?a").
namespace Protocol::Commands::MOSK {

inline constexpr char RuleAnswerMarker[] = "?dg";
inline constexpr char CheckAnswerMarker[] = "?a";

// Exactly 14 digits, yyyymmddhhnnss forming a real date and time of
// day; false with dateTime 0 otherwise.
bool TryParseStamp(const QString& text, TDateTime& dateTime);

// "@sd" index "/" value "/" description CR, the value with "," as ".".
QByteArray BuildDiscountFromTEVOCommand(
    const QString& positionIndex, const QString& discountValue, const QString& description, int codePage);
// start ";" stop "?r" EAN CR price "/" identifier "/" limit "/", the dates
// as yy;mm;dd;hh;nn;ss and the price with "," as ".".
QByteArray BuildDiscountRuleCommand(TDateTime start, TDateTime stop, const QString& ean, const QString& price,
    const QString& identifier, const QString& limit, int codePage);
// "?dg" EAN CR.
QByteArray BuildDiscountRuleReadCommand(const QString& ean, int codePage);
// False (state cleared) when the answer has no "?dg".
bool ParseDiscountRuleAnswer(const QString& answer, TDiscountRuleState& state);
// "?a" EAN CR.
QByteArray BuildCheckEANCommand(const QString& ean, int codePage);
// False (both cleared) when the answer has no "?a"; the status untranslated.
bool ParseCheckEANAnswer(const QString& answer, QString& statusText, QString& price);

} // namespace Protocol::Commands::MOSK
