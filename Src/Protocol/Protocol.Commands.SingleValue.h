#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// A typed value that cannot go into the command; nothing was sent.
PELMAR_DECLARE_EXCEPTION(ESingleEditValueInvalid, Exception)

// How a typed value is put into a command.
enum TValueTransform
{
    vtNone, // as typed
    vtDevice, // in the printer's code page
    vtAmount // an amount: trimmed, every "," made "."
};

// One row of the single-value command table.
struct TSingleEditEntry
{
    int Id; // catalogue operation id
    const char* FieldLabel;
    const char* Prefix;
    const char* Suffix;
    TValueTransform Transform;
    bool PrefixIgnored;
};

// What the single-edit view works with.
struct TSingleEditSpec
{
    QString FieldLabel; // Polish; translated when shown
    QByteArray Prefix;
    QByteArray Suffix;
    TValueTransform Transform = vtNone;
    bool PrefixIgnoredParameter = false;
};

namespace Protocol::Commands::SingleValue {

// The row of the operation; false and an empty spec for any other id.
bool TryGetSingleEditSpec(int operationId, TSingleEditSpec& spec);

// The value as it goes into a command. Every transform ends in the printer's
// code page: a value typed with Polish letters must not lose them on the way.
QByteArray ApplyValueTransform(const QString& value, TValueTransform transform, int codePage);

// Prefix, the transformed value and Suffix, with the session's ignored
// parameter (in the printer's code page) in front when the spec asks for it.
// A transformed value holding CR or LF raises ESingleEditValueInvalid: the
// line end would end the command's field early.
QByteArray BuildSingleEditCommand(
    const TSingleEditSpec& spec, const QString& value, int codePage, const QString& ignoredParameter);

} // namespace Protocol::Commands::SingleValue
