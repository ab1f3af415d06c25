#include "Operations.Views.Configuration.h"

#include "Operations.Views.EndFiscalMode.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.Fiscalization.h"
#include "Operations.Views.InspectionDate.h"

namespace Operations::Views::Configuration {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void Register(const char* className)
{
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

void RegisterConfigurationViews()
{
    Register<TFiscalizationView>("TFiscalizationView");
    Register<TEndFiscalModeView>("TEndFiscalModeView");
    Register<TInspectionDateView>("TInspectionDateView");
}

} // namespace Operations::Views::Configuration
