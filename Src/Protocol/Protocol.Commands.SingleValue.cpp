/*
 * Turns one typed value into a command in two steps. The operation id picks a table row that is
 * copied into a spec, then the spec's transform, prefix and suffix shape the value. Line ends are
 * looked for in the encoded value, before it is joined to the rest.
 */
#include "Protocol.Commands.SingleValue.h"

#include "Common.Format.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <array>

namespace Protocol::Commands::SingleValue {

namespace {

// Searched in this order.
// clang-format off
constexpr std::array<TSingleEditEntry, 8> SingleEditTable{{
    {68,  TRANSLATABLE("Kod autoryzacyjny"), "1$o",  "\r", vtDevice, false},
    {87,  TRANSLATABLE("Numer seryjny"),     "^p",   "\r", vtNone,   false},
    {35,  TRANSLATABLE("Wartość kaucji"),    "#w",   "\r", vtAmount, true},
    {36,  TRANSLATABLE("Kwota"),             "#z",   "/",  vtAmount, false},
    {50,  TRANSLATABLE("Nazwa"),             "*c",   "\r", vtDevice, false},
    {55,  TRANSLATABLE("Nazwa"),             "*z",   "\r", vtDevice, false},
    {169, TRANSLATABLE("Kasjer"),            "3#p",  "\r", vtDevice, false},
    {195, TRANSLATABLE("JPK ID"),            "!EDB", "/",  vtNone,   false},
}};
// clang-format on

} // namespace

bool TryGetSingleEditSpec(int operationId, TSingleEditSpec& spec)
{
    for (const TSingleEditEntry& entry : SingleEditTable) {
        if (entry.Id != operationId)
            continue;
        // Copied untranslated; BuildSingleEditCommand translates the label when it names the field
        // in its message.
        spec.FieldLabel = QString::fromUtf8(entry.FieldLabel);
        spec.Prefix = entry.Prefix;
        spec.Suffix = entry.Suffix;
        spec.Transform = entry.Transform;
        spec.PrefixIgnoredParameter = entry.PrefixIgnored;
        return true;
    }
    spec = {};
    return false;
}

QByteArray ApplyValueTransform(const QString& value, TValueTransform transform, int codePage)
{
    switch (transform) {
    case vtAmount: {
        // Trimming also strips a CR or LF at either end, so an amount typed as " 12,50" with a
        // trailing CR becomes "12.50" and passes the line-end check in BuildSingleEditCommand.
        QString amount = TextFields::TrimControls(value);
        amount.replace(u',', u'.');
        return Protocol::Encoding::EncodeForPrinter(amount, codePage);
    }
    case vtDevice:
    case vtNone:
        break;
    }
    return Protocol::Encoding::EncodeForPrinter(value, codePage);
}

QByteArray BuildSingleEditCommand(
    const TSingleEditSpec& spec, const QString& value, int codePage, const QString& ignoredParameter)
{
    const QByteArray data = ApplyValueTransform(value, spec.Transform, codePage);
    // Only the value is tested, because the suffix may itself be a CR that rightly closes the
    // field.
    if (data.contains('\r') || data.contains('\n'))
        throw ESingleEditValueInvalid(
            Common::Format(Translate(QStringLiteral("Pole \"%s\" nie może zawierać znaku końca wiersza (CR, LF).")),
                Translate(spec.FieldLabel)));
    // For operation 36 the value "12,50" gives "#z12.50/". Operation 35 also gets the ignored
    // parameter in front, so "5" with the parameter "0" gives "0#w5" and a CR.
    QByteArray command = spec.Prefix + data + spec.Suffix;
    if (spec.PrefixIgnoredParameter)
        command.prepend(Protocol::Encoding::EncodeForPrinter(ignoredParameter, codePage));
    return command;
}

} // namespace Protocol::Commands::SingleValue
