#pragma once

#include "Documents.PharmacyModel.h"
#include "Documents.ReceiptFile.h"

#include <QByteArray>
#include <QString>

// Pharmacy receipt files (".apt"): an INI document in Windows-1250 with the
// sections "Type", "Extra lines", "Receipt lines" and "Ending". Item keys
// are the row number from 1 and the column digit 0 to 5 (name, quantity,
// PTU, price, fee, prescription); the named rows are written one after
// another.
namespace Documents::PharmacyFile {

QByteArray PharmacyFileBytes(const TPharmacyModel& model);
void WritePharmacyFile(const QString& fileName, const TPharmacyModel& model);

// Raises EDocumentFileError (or EIniFileError) when the file cannot be read
// or holds too many rows.
TPharmacyModel ReadPharmacyFile(const QString& fileName);
TPharmacyModel ReadPharmacyBytes(const QByteArray& bytes);

} // namespace Documents::PharmacyFile
