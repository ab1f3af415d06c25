#pragma once

#include <QByteArray>
#include <QString>

// The printer's goods-database test: a start, one item per named goods row
// and an end.
namespace Protocol::Commands::DatabaseTest {

// "0#b".
QByteArray BuildDatabaseTestStart();

// "1#b", the name, CR, the PTU letter and "/".
QByteArray BuildDatabaseTestItem(const QString& name, const QString& ptu, int codePage);

// "2#b", then the cash and cashier names each with CR when either is given.
QByteArray BuildDatabaseTestEnd(const QString& cashName, const QString& cashierName, int codePage);

} // namespace Protocol::Commands::DatabaseTest
