#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The goods-database check "#b": the standard check of a list of goods, or
// the printout of the blocked goods only.

// One goods row as typed.
struct TDatabaseCheckItem
{
    QString Name;
    QString PTU; // the VAT-rate letter
};

namespace Protocol::Commands::DatabaseCheck {

constexpr int StandardCheck = 0;
constexpr int BlockedGoodsOnly = 1;

// In sending order: "4#b" for the blocked goods only, else "0#b"; one "1#b"
// per item whose name is not blank, the name as typed, CR, the PTU trimmed
// and "/"; finally "2#b". Every text in the device code page.
QList<QByteArray> BuildCommands(int mode, const QList<TDatabaseCheckItem>& items, int codePage);

} // namespace Protocol::Commands::DatabaseCheck
