#pragma once

#include "Protocol.Commands.SingleValue.h"

#include <QByteArray>
#include <QString>

// One operation that sends two typed values.
struct TDualEditEntry
{
    int Id;
    const char* Field1Label; // Polish; translated when shown
    const char* Field2Label;
    const char* Prefix;
    TValueTransform Field1Transform;
    const char* Sep1;
    TValueTransform Field2Transform;
    const char* Suffix;
};

struct TDualEditSpec
{
    QString Field1Label;
    QString Field2Label;
    QByteArray Prefix;
    TValueTransform Field1Transform = vtNone;
    QByteArray Sep1;
    TValueTransform Field2Transform = vtNone;
    QByteArray Suffix;
};

namespace Protocol::Commands::DualValue {

bool TryGetDualEditSpec(int operationId, TDualEditSpec& spec);

// Prefix, value 1 transformed, Sep1, value 2 transformed, Suffix.
QByteArray BuildDualEditCommand(const TDualEditSpec& spec, const QString& value1, const QString& value2, int codePage);

} // namespace Protocol::Commands::DualValue
