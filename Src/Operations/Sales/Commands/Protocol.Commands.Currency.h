#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QString>

// A switch to a new currency at a given moment and rate ("1^b"), and how
// printouts show the conversion between currencies ("0;<mode>^b").
namespace Protocol::Commands::Currency {

// With "," read as ".", an invariant number above 0. The rate sent is the
// typed text, never this number.
bool IsValidExchangeRate(const QString& text);

// yy/mm/dd/hh/nn/ (15 March 2025 13:45 is 25/03/15/13/45/).
QString FormatCurrencyStamp(TDateTime dateTime);

// "1^b" stamp currency CR rate "/", the rate with "," as ".".
QByteArray BuildCurrencyChangeCommand(
    TDateTime dateTime, const QString& currencyName, const QString& exchangeRate, int codePage);

// "0;" mode "^b" and the same three pieces.
QByteArray BuildCurrencyPrintModeCommand(
    int mode, TDateTime dateTime, const QString& currencyName, const QString& exchangeRate, int codePage);

} // namespace Protocol::Commands::Currency
