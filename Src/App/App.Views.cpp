#include "App.Views.h"

#include "Documents.Views.h"
#include "Operations.Views.Configuration.h"
#include "Operations.Views.Sales.h"
#include "Operations.Views.Status.h"

namespace App::Views {

void RegisterViews()
{
    Documents::Views::RegisterDocumentViews();
    Operations::Views::Sales::RegisterSalesViews();
    Operations::Views::Configuration::RegisterConfigurationViews();
    Operations::Views::Status::RegisterStatusViews();
}

} // namespace App::Views
