/*
 * Turns the status flags into text and named fields, and sets them from a map; one number indexes
 * both FFlags and FlagNames, so their order must agree.
 */
#include "Control.DeviceStatus.h"

#include <QStringList>

QString IZelkFPDeviceStatus::FlagsAsString() const
{
    QStringList names;
    for (int flag = 0; flag < DeviceStatusFlagCount; ++flag)
        if (FFlags[flag])
            names << QLatin1String(FlagNames[flag]);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

TZelkFields IZelkFPDeviceStatus::Fields() const
{
    TZelkFields fields;
    for (int flag = 0; flag < DeviceStatusFlagCount; ++flag)
        fields << TZelkField { QLatin1String(FlagNames[flag]), FFlags[flag] };
    return fields;
}

void IZelkFPDeviceStatus::Assign(const QVariantMap& values)
{
    // Flags the map does not name keep their value: a map with only "paperout" changes one flag.
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        for (int flag = 0; flag < DeviceStatusFlagCount; ++flag)
            if (entry.key().compare(QLatin1String(FlagNames[flag]), Qt::CaseInsensitive) == 0)
                FFlags[flag] = entry.value().toBool();
}
