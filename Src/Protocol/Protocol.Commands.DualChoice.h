#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Two lists whose indexes make the command.
struct TDualChoiceSpec
{
    QString Label1; // Polish; translated when shown
    QStringList Items1;
    QString Label2;
    QStringList Items2;
    QByteArray Prefix;
    QByteArray Sep;
    QByteArray Suffix;
    int Offset1 = 0; // added to the item indexes
    int Offset2 = 0;
    // The second list is usable only when the first list's item is not the
    // first.
    bool DependentSecond = false;
};

namespace Protocol::Commands::DualChoice {

bool TryGetDualChoiceSpec(int operationId, TDualChoiceSpec& spec);

// Prefix, index 1 + Offset1, Sep, index 2 + Offset2, Suffix.
QByteArray BuildDualChoiceCommand(const TDualChoiceSpec& spec, int index1, int index2);

} // namespace Protocol::Commands::DualChoice
