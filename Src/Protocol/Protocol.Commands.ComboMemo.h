#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A list and a multi-line text: the customer display.
struct TComboMemoSpec
{
    QString ComboLabel; // Polish; translated when shown
    QString MemoLabel;
    QStringList Items;
    QList<bool> UsesMemo; // per item: whether it takes the memo's text
};

struct TComboMemoCommand
{
    QByteArray Data; // empty: nothing to send
    bool RequestHasCRC = false;
};

namespace Protocol::Commands::ComboMemo {

bool TryGetComboMemoSpec(int operationId, TComboMemoSpec& spec);

// The display command of the item; the text is the memo's whole text and is
// used only by the items that take it.
TComboMemoCommand BuildComboMemoCommand(int operationId, int itemIndex, const QString& text, int codePage);

} // namespace Protocol::Commands::ComboMemo
