#pragma once

class QWidget;
class TDeviceSession;

// The views of the non-fiscal printouts and document windows.
namespace Documents::Views {

// The document windows by kind, in the main window's order.
enum TDocumentWindowKind
{
    dwReceipt,
    dwPharmacyReceipt,
    dwInvoice,
    dwReceiptGenerator
};

// A new, unparented document window of the kind over the session; null for
// a kind without a window.
QWidget* CreateDocumentWindow(int kind, TDeviceSession& session);

// Registers every document view class with the view factory; the program
// start calls it once, before the first view is made.
void RegisterDocumentViews();

} // namespace Documents::Views
