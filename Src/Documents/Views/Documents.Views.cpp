/*
 * Ties names and kind numbers to concrete view and window classes, so that callers need not
 * include those classes.
 */
#include "Documents.Views.h"

#include "Documents.Invoice.h"
#include "Documents.PharmacyReceipt.h"
#include "Documents.Receipt.h"
#include "Documents.ReceiptGenerator.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.NonFiscalEditor.h"
#include "Operations.Views.NonFiscalPrintouts.h"

namespace Documents::Views {

void RegisterDocumentViews()
{
    // The name is the key under which the factory finds the maker; the owner passed in becomes the
    // view's parent.
    Operations::Views::Factory::RegisterViewClass(
        QStringLiteral("TNonFiscalPrintoutsView"), [](QWidget* owner) { return new TNonFiscalPrintoutsView(owner); });
    Operations::Views::Factory::RegisterViewClass(
        QStringLiteral("TNonFiscalEditorView"), [](QWidget* owner) { return new TNonFiscalEditorView(owner); });
}

QWidget* CreateDocumentWindow(int kind, TDeviceSession& session)
{
    switch (kind) {
    case dwReceipt:
        // Made without an owner, so the caller has to see to its deletion.
        return new TReceiptDocument(session);
    case dwPharmacyReceipt:
        return new TPharmacyReceiptDocument(session);
    case dwInvoice:
        return new TInvoiceDocument(session);
    case dwReceiptGenerator:
        return new TReceiptGeneratorDocument(session);
    // The kind is a plain int, so values outside the enum arrive here too.
    default:
        return nullptr;
    }
}

} // namespace Documents::Views
