#include "App.Views.h"

#include "Documents.Views.h"
#include "Operations.Views.Sales.h"

namespace App::Views {

void RegisterViews()
{
    Documents::Views::RegisterDocumentViews();
    Operations::Views::Sales::RegisterSalesViews();
}

} // namespace App::Views
