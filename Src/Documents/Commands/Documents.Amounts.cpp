#include "Documents.Amounts.h"

#include "Protocol.Commands.Fields.h"

#include <cmath>

namespace Documents::Amounts {

double ParseAmount(const QString& text)
{
    QString value = text.trimmed();
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    double number = 0;
    if (!Protocol::Commands::Fields::TryReadNumber(value, number))
        return 0;
    return number;
}

double ParseQuantity(const QString& text)
{
    QString value = text.trimmed();
    while (!value.isEmpty() && !value.back().isDigit())
        value.chop(1);
    return ParseAmount(value);
}

double RoundAmount(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double nudged = value > 0 ? value + 1e-8 : value - 1e-8;
    // nearbyint rounds halves to even, which the nudge only meets when the
    // value was a half already pushed away from zero.
    const double rounded = std::nearbyint(100 * nudged) / 100;
    if (!std::isfinite(rounded))
        return 0;
    return rounded == 0 ? 0.0 : rounded;
}

QString FormatAmount(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

} // namespace Documents::Amounts
