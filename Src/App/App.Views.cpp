/*
 * Registers the views of each area and sets the document-window hook, so that the main window can
 * open document windows without building them itself.
 */
#include "App.Views.h"

#include "App.WindowHooks.h"
#include "Documents.Views.h"
#include "Operations.Views.Configuration.h"
#include "Operations.Views.Online.h"
#include "Operations.Views.Sales.h"
#include "Operations.Views.Status.h"

namespace App::Views {

void RegisterViews()
{
    Documents::Views::RegisterDocumentViews();
    App::WindowHooks::DocumentWindows.Create
        = [](App::WindowHooks::TDocumentKind kind, QWidget*, TDeviceSession& session) {
              // The kind is handed on without a mapping, so both enumerations must number it
              // alike; the compiler checks this for the values 2 and 3.
              static_assert(int(App::WindowHooks::dkInvoice) == int(Documents::Views::dwInvoice));
              static_assert(int(App::WindowHooks::dkReceiptGenerator) == int(Documents::Views::dwReceiptGenerator));
              return Documents::Views::CreateDocumentWindow(kind, session);
          };
    Operations::Views::Sales::RegisterSalesViews();
    Operations::Views::Configuration::RegisterConfigurationViews();
    Operations::Views::Status::RegisterStatusViews();
    Operations::Views::Online::RegisterOnlineViews();
}

} // namespace App::Views
