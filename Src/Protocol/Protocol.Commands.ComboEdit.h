#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A list and a typed value.
struct TComboEditSpec
{
    QString ComboLabel; // Polish; translated when shown
    QString EditLabel;
    QStringList Items;
};

namespace Protocol::Commands::ComboEdit {

bool TryGetComboEditSpec(int operationId, TComboEditSpec& spec);

// The command of the operation for the item and the text (in the printer's
// code page); empty for no item or an operation it does not know.
QByteArray BuildComboEditCommand(int operationId, int itemIndex, const QString& text, int codePage);

} // namespace Protocol::Commands::ComboEdit
