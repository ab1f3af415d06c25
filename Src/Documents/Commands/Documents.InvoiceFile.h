#pragma once

#include "Documents.InvoiceModel.h"
#include "Documents.ReceiptFile.h"

#include <QByteArray>
#include <QString>

// Invoice files (".fv"): an INI document in Windows-1250 with the sections
// "InvoiceItems", "InvoiceData", "InvoiceOptionsFrame" and
// "AdditionalInfoFrame". Item cells are "InvoiceItemsGrid_Cell_<column>_<row>"
// for every row up to the last named one, gaps included; dates are
// "dd.mm.yyyy".
namespace Documents::InvoiceFile {

QByteArray InvoiceFileBytes(const TInvoiceModel& model);
void WriteInvoiceFile(const QString& fileName, const TInvoiceModel& model);

// The model the file holds, read over the cleared current model; a date
// that does not read keeps the current one. Raises EDocumentFileError (or
// EIniFileError) when the file cannot be read or holds too many rows.
TInvoiceModel ReadInvoiceFile(const QString& fileName, const TInvoiceModel& current);
TInvoiceModel ReadInvoiceBytes(const QByteArray& bytes, const TInvoiceModel& current);

// "dd.mm.yyyy", and back: false unless three whole numbers make a valid date.
QString FormatFileDate(TDateTime value);
bool ParseFileDate(const QString& text, TDateTime& value);

} // namespace Documents::InvoiceFile
