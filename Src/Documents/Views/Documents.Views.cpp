#include "Documents.Views.h"

#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.NonFiscalPrintouts.h"

namespace Documents::Views {

void RegisterDocumentViews()
{
    Operations::Views::Factory::RegisterViewClass(
        QStringLiteral("TNonFiscalPrintoutsView"), [](QWidget* owner) { return new TNonFiscalPrintoutsView(owner); });
}

} // namespace Documents::Views
