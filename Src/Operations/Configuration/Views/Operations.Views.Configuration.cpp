/*
 * Makes the configuration and fiscalization views known to the view factory. Each registration
 * pairs a class name with a function that creates the view for a given owner, so the factory can
 * later make a view from its name alone.
 */
#include "Operations.Views.Configuration.h"

#include "Operations.Views.Animation.h"
#include "Operations.Views.AutoPowerOff.h"
#include "Operations.Views.ContrastAndBacklight.h"
#include "Operations.Views.DisplayQRCode.h"
#include "Operations.Views.EndFiscalMode.h"
#include "Operations.Views.ESCPOSPrinterSettings.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.Fiscalization.h"
#include "Operations.Views.ForceESCPOSPrintout.h"
#include "Operations.Views.Graphic.h"
#include "Operations.Views.GraphicDisplay.h"
#include "Operations.Views.GraphicHeader.h"
#include "Operations.Views.Header.h"
#include "Operations.Views.InspectionDate.h"
#include "Operations.Views.NetworkSettings.h"
#include "Operations.Views.PreparePTUChange.h"
#include "Operations.Views.PrinterSettings.h"
#include "Operations.Views.ProducerData.h"
#include "Operations.Views.SetClock.h"
#include "Operations.Views.SetTaxRates.h"
#include "Operations.Views.TextHeader.h"

namespace Operations::Views::Configuration {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void Register(const char* className)
{
    // Registering makes no view: the view is constructed when the factory calls the function, with
    // the owner given then. The function captures nothing, so it holds no reference to className.
    // The name is read as Latin-1, which suits plain ASCII class names.
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

// A view class left out here is not registered by this function, even if it is compiled and linked
// in.
void RegisterConfigurationViews()
{
    // The type and the string are written separately and the compiler does not compare them. When
    // a class is renamed, change both here, and also the text its ClassName() returns.
    Register<TFiscalizationView>("TFiscalizationView");
    Register<TEndFiscalModeView>("TEndFiscalModeView");
    Register<TInspectionDateView>("TInspectionDateView");
    Register<TSetClockView>("TSetClockView");
    Register<TSetTaxRatesView>("TSetTaxRatesView");
    Register<TPreparePTUChangeView>("TPreparePTUChangeView");
    Register<TProducerDataView>("TProducerDataView");
    Register<TNetworkSettingsView>("TNetworkSettingsView");
    Register<TPrinterSettingsView>("TPrinterSettingsView");
    Register<TGraphicView>("TGraphicView");
    Register<TContrastAndBacklightView>("TContrastAndBacklightView");
    Register<TESCPOSPrinterSettingsView>("TESCPOSPrinterSettingsView");
    Register<TForceESCPOSPrintoutView>("TForceESCPOSPrintoutView");
    Register<TAutoPowerOffView>("TAutoPowerOffView");
    Register<TGraphicDisplayView>("TGraphicDisplayView");
    Register<TDisplayQRCodeView>("TDisplayQRCodeView");
    Register<TAnimationView>("TAnimationView");
    Register<TTextHeaderView>("TTextHeaderView");
    Register<TGraphicHeaderView>("TGraphicHeaderView");
    Register<THeaderView>("THeaderView");
}

} // namespace Operations::Views::Configuration
