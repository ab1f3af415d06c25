/*
 * Validates typed tax rates and builds the command that sets them, in one of four layouts chosen
 * by CommandIndex. RateCount fixes how many rates are checked and sent; Prefix branches on the
 * same request fields, so the two have to be changed together. Validation comes before anything is
 * built, then NormalizeRate turns each text into a number or a code. The cash names stand between
 * the mnemonic and the rates, and a date, if wanted, comes last.
 */
#include "Protocol.Commands.TaxRates.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

namespace Protocol::Commands::TaxRates {

namespace {

const QString Blank = QStringLiteral(" ");

bool IsExemptText(const QString& trimmedUpper)
{
    return trimmedUpper == QLatin1String("Z") || trimmedUpper == QLatin1String("ZW");
}

bool IsValidRate(const QString& rate)
{
    if (rate.isEmpty() || rate == Blank)
        return true;
    const QString trimmed = Fields::Trim(rate);
    if (IsExemptText(trimmed.toUpper()))
        return true;
    double value = 0;
    // The copy is needed because replace works in place and trimmed is const.
    if (!Fields::TryReadNumber(QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')), value))
        return false;
    // Excluding 100 keeps the codes "100" and "101" from being typed as rates.
    return value >= 0 && value < 100;
}

// The variant's numeric prefix, written before the mnemonic.
QByteArray Prefix(const TSetTaxRatesRequest& request)
{
    switch (request.CommandIndex) {
    case 1:
        return "6";
    case 2:
        if (request.ProtocolIndex == 2)
            return "7";
        return QByteArray::number(request.PTUCountIndex);
    case 3:
        return QByteArray::number(request.PTUCountIndex);
    default:
        return {};
    }
}

} // namespace

// Here only index 1 gives "100", while in PreparePTUChange every index but 0 does: index 2 gets
// "98.99" here and "100" there.
QString ExemptCode(int protocolIndex)
{
    return protocolIndex == 1 ? QStringLiteral("100") : QStringLiteral("98.99");
}

QString InactiveCode(int protocolIndex)
{
    return protocolIndex == 1 ? QStringLiteral("101") : QStringLiteral("99.99");
}

int RateCount(const TSetTaxRatesRequest& request)
{
    // An index of 0 means four rates; other values are held to 0..7, so 9 gives 7 and -1 gives 0.
    const int chosen = qBound(0, request.PTUCountIndex == 0 ? 4 : request.PTUCountIndex, 7);
    switch (request.CommandIndex) {
    case 0:
        return 4;
    case 1:
        return 6;
    case 2:
        return request.ProtocolIndex == 2 ? 7 : chosen;
    case 3:
        return chosen;
    default:
        return 0;
    }
}

void ValidateRates(const TSetTaxRatesRequest& request)
{
    const int count = RateCount(request);
    // Rates past the count are not sent, so they are not checked either.
    for (int i = 0; i < count; ++i)
        if (!IsValidRate(request.Rates.at(i)))
            throw EInvalidTaxRate(
                Common::Format(Translate(QStringLiteral("Nieprawidłowa stawka PTU (%s)")), request.Rates.at(i)));
}

QString NormalizeRate(const QString& rate, const QString& exemptCode, const QString& inactiveCode)
{
    const QString upper = rate.toUpper();
    const QString trimmed = Fields::Trim(upper);
    QString text;
    // Compared before trimming, because a single blank would otherwise look like an empty text and
    // become inactive.
    if (upper == Blank || IsExemptText(trimmed))
        text = exemptCode;
    else if (!trimmed.isEmpty())
        text = trimmed;
    else
        text = inactiveCode;
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QByteArray BuildSetTaxRatesCommand(const TSetTaxRatesRequest& request, int codePage)
{
    ValidateRates(request);
    // An unknown CommandIndex has a rate count of 0, so it passes the validation above and ends
    // here as an empty command.
    if (request.CommandIndex < 0 || request.CommandIndex > 3)
        return {};
    const QByteArray mnemonic = request.WithDate ? "1$p" : "$p";
    const QByteArray names = Reports::BuildCashCashierLines(request.CashName, request.CashierName, codePage);
    QString rates;
    const int count = RateCount(request);
    for (int i = 0; i < count; ++i)
        rates += NormalizeRate(
                     request.Rates.at(i), ExemptCode(request.ProtocolIndex), InactiveCode(request.ProtocolIndex))
            + QLatin1Char('/');
    QByteArray datePart;
    if (request.WithDate) {
        const Fields::TDateFields date = Fields::DecodeDateTime(request.ConfirmationDate);
        datePart = (Fields::FourDigits(date.Year) + QLatin1Char('-') + Fields::TwoDigits(date.Month) + QLatin1Char('-')
            + Fields::TwoDigits(date.Day) + QLatin1Char(';'))
                       .toLatin1();
    }
    // Validated rates hold only digits, points, signs and letters.
    const QByteArray rateList = rates.toLatin1();
    // This layout has no prefix and so no ";" either: with a date it starts with "1$p".
    if (request.CommandIndex == 0)
        return mnemonic + names + rateList + datePart;
    if (!request.WithDate)
        return Prefix(request) + mnemonic + names + rateList;
    // With CommandIndex 1 this starts "6;1$p"; without a date the same request starts "6$p".
    return Prefix(request) + ';' + mnemonic + names + rateList + datePart;
}

} // namespace Protocol::Commands::TaxRates
