#pragma once

#include "Common.Conversions.h"
#include "Common.Exception.h"

#include <array>
#include <QByteArray>
#include <QString>

// A rate text that is neither empty, one blank, "Z"/"ZW" nor a number from 0
// to below 100; the message names the text as typed.
PELMAR_DECLARE_EXCEPTION(EInvalidTaxRate, Exception)

// What the rate-setting view sends.
struct TSetTaxRatesRequest
{
    int ProtocolIndex = 1; // 0 "1, 2, 3", 1 "4", 2 "ORVANTA", 3 "Macedońska"
    int CommandIndex = 0; // the command variant, 0 to 3
    int PTUCountIndex = 0; // 0 stands for four rates
    bool WithDate = false; // a confirmation date instead of the keyboard
    TDateTime ConfirmationDate = 0; // only the date part is sent
    std::array<QString, 7> Rates; // A to G as typed
    QString CashName;
    QString CashierName;
};

// The rate-setting command "$p" in its four variants.
namespace Protocol::Commands::TaxRates {

// The number of rates the variant sends; 0 for an unknown variant.
int RateCount(const TSetTaxRatesRequest& request);

// Raises EInvalidTaxRate for the first invalid rate among those sent.
void ValidateRates(const TSetTaxRatesRequest& request);

// The text sent for one rate: one blank, "Z" or "ZW" (any case) give the
// exempt code, an empty or blank text the inactive code, anything else the
// trimmed upper-cased text; "," becomes ".".
QString NormalizeRate(const QString& rate, const QString& exemptCode, const QString& inactiveCode);

// The exempt and inactive codes of the protocol: "100"/"101" for index 1,
// "98.99"/"99.99" for every other.
QString ExemptCode(int protocolIndex);
QString InactiveCode(int protocolIndex);

// Validates, then builds; the code page applies to the cash names only. Empty
// for an unknown variant.
QByteArray BuildSetTaxRatesCommand(const TSetTaxRatesRequest& request, int codePage);

} // namespace Protocol::Commands::TaxRates
