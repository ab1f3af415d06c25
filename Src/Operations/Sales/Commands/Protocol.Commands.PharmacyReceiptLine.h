#pragma once

#include <QByteArray>
#include <QString>

namespace Protocol::Commands::PharmacyReceiptLine {

// One pharmacy-receipt line: "$a", or "^a" when a code or a description is
// given. A negative quantity goes out with the number 0 and without its
// minus sign. Every text goes out in the code page; never empty.
QByteArray BuildPharmacyReceiptLineCommand(int lineNumber, const QString& name, const QString& quantity,
    const QString& ptu, const QString& price, const QString& amount, const QString& prescription, const QString& fee,
    const QString& code, const QString& description, int codePage);

} // namespace Protocol::Commands::PharmacyReceiptLine
