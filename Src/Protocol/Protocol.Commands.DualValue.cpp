/*
 * Looks up an operation that sends two typed values and joins those values into its command. The
 * lookup copies a table row into a spec, and the builder works from that spec alone.
 */
#include "Protocol.Commands.DualValue.h"

#include "Translation.h"

#include <array>

namespace Protocol::Commands::DualValue {

namespace {

// Entries are positional, so a row must follow the field order of TDualEditEntry. Row 39 sends
// "&c", value 1, a carriage return, value 2 and "/".
constexpr std::array<TDualEditEntry, 3> DualEditTable = { {
    { 39, TRANSLATABLE("Waluta"), TRANSLATABLE("Kurs"), "&c", vtDevice, "\r", vtAmount, "/" },
    { 167, TRANSLATABLE("Stare hasło"), TRANSLATABLE("Nowe hasło"), "5#p", vtDevice, "\r", vtDevice, "\r" },
    { 168, TRANSLATABLE("Kasjer"), TRANSLATABLE("Hasło"), "2#p", vtDevice, "\r", vtDevice, "\r" },
} };

} // namespace

bool TryGetDualEditSpec(int operationId, TDualEditSpec& spec)
{
    spec = {};
    for (const TDualEditEntry& entry : DualEditTable)
        if (entry.Id == operationId) {
            spec.Field1Label = QString::fromUtf8(entry.Field1Label);
            spec.Field2Label = QString::fromUtf8(entry.Field2Label);
            spec.Prefix = entry.Prefix;
            spec.Field1Transform = entry.Field1Transform;
            spec.Sep1 = entry.Sep1;
            spec.Field2Transform = entry.Field2Transform;
            spec.Suffix = entry.Suffix;
            return true;
        }
    return false;
}

QByteArray BuildDualEditCommand(const TDualEditSpec& spec, const QString& value1, const QString& value2, int codePage)
{
    // Only the typed values go through a transform and the code page; the framing bytes are joined
    // as they stand.
    return spec.Prefix + SingleValue::ApplyValueTransform(value1, spec.Field1Transform, codePage) + spec.Sep1
        + SingleValue::ApplyValueTransform(value2, spec.Field2Transform, codePage) + spec.Suffix;
}

} // namespace Protocol::Commands::DualValue
