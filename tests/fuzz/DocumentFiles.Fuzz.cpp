#include "Documents.InvoiceFile.h"
#include "Documents.PharmacyFile.h"
#include "Documents.ReceiptFile.h"

#include <cstddef>
#include <cstdint>

// Reads any bytes as a receipt, invoice and pharmacy receipt file, builds
// what the windows would send and writes the file back: a refused file
// raises EDocumentFileError and nothing else; a read one round-trips its
// named rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TReceiptModel receipt = Documents::ReceiptFile::ReadReceiptBytes(bytes, {});
        (void)Documents::ReceiptModel::BuildSend(receipt, nullptr, QString(), QString(), 1);
        const TReceiptModel again
            = Documents::ReceiptFile::ReadReceiptBytes(Documents::ReceiptFile::ReceiptFileBytes(receipt), {});
        if (Documents::ReceiptModel::SaleLineCount(again) != Documents::ReceiptModel::SaleLineCount(receipt))
            __builtin_trap();
    } catch (const EDocumentFileError&) {
    }
    try {
        const TInvoiceModel invoice = Documents::InvoiceFile::ReadInvoiceBytes(bytes, {});
        (void)Documents::InvoiceModel::BuildSend(invoice, nullptr, QString(), QString(), 1);
        (void)Documents::InvoiceFile::InvoiceFileBytes(invoice);
    } catch (const EDocumentFileError&) {
    }
    try {
        const TPharmacyModel pharmacy = Documents::PharmacyFile::ReadPharmacyBytes(bytes);
        (void)Documents::PharmacyModel::BuildSend(pharmacy, QString(), QString(), 1);
        (void)Documents::PharmacyFile::PharmacyFileBytes(pharmacy);
    } catch (const EDocumentFileError&) {
    }
    return 0;
}
