/*
 * Turns an operation id into the texts and byte pieces of a command made of one typed value and
 * one tick box. The lookup copies a table row into a spec, and the builder reads only that spec,
 * so the lookup comes first.
 */
#include "Protocol.Commands.EditCheck.h"

#include "Translation.h"

#include <array>

namespace Protocol::Commands::EditCheck {

namespace {

constexpr std::array<TEditCheckEntry, 1> EditCheckTable = { {
    { 42, TRANSLATABLE("Ilość linii papieru do wysunięcia"), TRANSLATABLE("Obetnij po wysunięciu"), "7", "", ";1", "#l",
        vtNone },
} };

} // namespace

bool TryGetEditCheckSpec(int operationId, TEditCheckSpec& spec)
{
    // Cleared before the search, so an unknown id leaves an empty spec.
    spec = {};
    for (const TEditCheckEntry& entry : EditCheckTable)
        if (entry.Id == operationId) {
            spec.FieldLabel = QString::fromUtf8(entry.FieldLabel);
            spec.CheckLabel = QString::fromUtf8(entry.CheckLabel);
            spec.DefaultText = QString::fromUtf8(entry.DefaultText);
            spec.Prefix = entry.Prefix;
            spec.CheckedInsert = entry.CheckedInsert;
            spec.Suffix = entry.Suffix;
            spec.Transform = entry.Transform;
            return true;
        }
    return false;
}

QByteArray BuildEditCheckCommand(const TEditCheckSpec& spec, const QString& value, bool checked, int codePage)
{
    // With value 7 unchanged by the transform, row 42 gives "7;1#l" when ticked and "7#l" when
    // not.
    return spec.Prefix + SingleValue::ApplyValueTransform(value, spec.Transform, codePage)
        + (checked ? spec.CheckedInsert : QByteArray()) + spec.Suffix;
}

} // namespace Protocol::Commands::EditCheck
