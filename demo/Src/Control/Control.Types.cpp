/*
 * Converts money between doubles, text and variants through a whole count of ten-thousandths, and
 * words the LastError values.
 */
#include "Control.Types.h"

#include <cfenv>
#include <cmath>

TCurrency TCurrency::FromDouble(double amount)
{
    // The default rounding mode of nearbyint is to nearest, halves to even.
    return TCurrency { qint64(std::nearbyint(amount * 10000.0)) };
}

QString TCurrency::ToString() const
{
    // The sign is split off because -5000 has whole part 0, which would lose the minus; this way
    // it gives "-0.5000".
    const qint64 magnitude = Value < 0 ? -Value : Value;
    return QStringLiteral("%1%2.%3")
        .arg(Value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

QVariant TCurrency::ToVariant() const
{
    return QVariant::fromValue(*this);
}

TCurrency TCurrency::FromVariant(const QVariant& value)
{
    // An amount keeps its exact units; any other variant goes through double, so 12.34 becomes
    // 123400 and unconvertible text becomes 0.
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>();
    return FromDouble(value.toDouble());
}

namespace Control::Errors {

QString Message(int lastError)
{
    switch (lastError) {
    case None:
        return {};
    case Refused:
        return QStringLiteral("The operation was refused");
    case Communication:
        return QStringLiteral("Communication error");
    case Timeout:
        return QStringLiteral("Communication timeout");
    default:
        return QStringLiteral("Error %1").arg(lastError);
    }
}

} // namespace Control::Errors
