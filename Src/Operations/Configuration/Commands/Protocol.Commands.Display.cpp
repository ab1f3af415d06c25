/*
 * Looks up the setting ranges of a device type and builds the contrast command from texts, which
 * are normalised to numbers but not held to those ranges.
 */
#include "Protocol.Commands.Display.h"

#include "Protocol.Commands.Fields.h"

namespace Protocol::Commands::Display {

const TDeviceRanges& RangesOf(int deviceType)
{
    if (deviceType < 0 || deviceType >= int(DeviceRanges.size()))
        return DeviceRanges.back();
    return DeviceRanges[size_t(deviceType)];
}

QString NormalizeNumber(const QString& text)
{
    int value = 0;
    // A failed parse sets 0 explicitly, so text such as "abc" still fills its field and the later
    // values keep their places.
    if (!Fields::TryParseInt(text.trimmed(), value))
        value = 0;
    return QString::number(value);
}

QByteArray BuildContrastCommand(const QString& serviceContrast, const QString& serviceBacklight,
    const QString& keyboardBacklight, const QString& customerContrast)
{
    QByteArray command = "^z";
    for (const QString* value : { &serviceContrast, &serviceBacklight, &keyboardBacklight, &customerContrast })
        command += NormalizeNumber(*value).toLatin1() + '/';
    return command;
}

} // namespace Protocol::Commands::Display
