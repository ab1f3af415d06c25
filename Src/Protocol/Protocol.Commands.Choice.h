#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// A list whose item selects a whole command.
struct TComboCommandSpec
{
    QString ComboLabel; // Polish; translated when shown
    QStringList Items; // Polish; translated when shown
    QByteArrayList Commands; // the command of each item
};

namespace Protocol::Commands::Choice {

bool TryGetComboCommandSpec(int operationId, TComboCommandSpec& spec);

// The command of the item; empty for an index outside the list.
QByteArray ComboCommandAt(const TComboCommandSpec& spec, int index);

} // namespace Protocol::Commands::Choice
