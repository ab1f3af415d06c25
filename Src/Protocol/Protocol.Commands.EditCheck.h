#pragma once

#include "Protocol.Commands.SingleValue.h"

#include <QByteArray>
#include <QString>

// One operation that sends a typed value and an option.
struct TEditCheckEntry
{
    int Id;
    const char* FieldLabel; // Polish; translated when shown
    const char* CheckLabel; // Polish; translated when shown
    const char* DefaultText;
    const char* Prefix;
    const char* CheckedInsert; // after the value when the box is ticked
    const char* Suffix;
    TValueTransform Transform;
};

struct TEditCheckSpec
{
    QString FieldLabel;
    QString CheckLabel;
    QString DefaultText;
    QByteArray Prefix;
    QByteArray CheckedInsert;
    QByteArray Suffix;
    TValueTransform Transform = vtNone;
};

namespace Protocol::Commands::EditCheck {

bool TryGetEditCheckSpec(int operationId, TEditCheckSpec& spec);

// Prefix, the transformed value, CheckedInsert when checked, Suffix.
QByteArray BuildEditCheckCommand(const TEditCheckSpec& spec, const QString& value, bool checked, int codePage);

} // namespace Protocol::Commands::EditCheck
