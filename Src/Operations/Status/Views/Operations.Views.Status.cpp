/*
 * Pairs the class name of each view in the status area with a function that constructs it, and
 * hands the pairs to the view factory. RegisterStatusViews names the classes one after another,
 * and the Register template turns each into a factory entry. No view is constructed while this
 * runs: a constructor is entered only when the factory later calls the stored function. The views'
 * headers are included because constructing a class needs its full definition, not just a forward
 * declaration.
 */
#include "Operations.Views.Status.h"

#include "Operations.Views.ApplicationStateControl.h"
#include "Operations.Views.CashierLogin.h"
#include "Operations.Views.CashierLogout.h"
#include "Operations.Views.CashMovement.h"
#include "Operations.Views.CashStatus.h"
#include "Operations.Views.ConfigChanges.h"
#include "Operations.Views.DailyReport.h"
#include "Operations.Views.DatabaseCheck.h"
#include "Operations.Views.ECopy.h"
#include "Operations.Views.ECopyPrintouts.h"
#include "Operations.Views.EDocument.h"
#include "Operations.Views.ErrorHandling.h"
#include "Operations.Views.ErrorList.h"
#include "Operations.Views.Events.h"
#include "Operations.Views.EventsReport.h"
#include "Operations.Views.ExtendedStatus.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.FiscalMemory.h"
#include "Operations.Views.GeneratedReport.h"
#include "Operations.Views.LastReceipt.h"
#include "Operations.Views.NetworkInterfaceState.h"
#include "Operations.Views.OpenDrawer.h"
#include "Operations.Views.PC2ApplicationControl.h"
#include "Operations.Views.PeriodicalReports.h"
#include "Operations.Views.PrinterTests.h"
#include "Operations.Views.PrintoutTransmission.h"
#include "Operations.Views.ReadJPK.h"
#include "Operations.Views.ReadVersion.h"
#include "Operations.Views.ServiceInspectionReport.h"
#include "Operations.Views.ShiftReport.h"
#include "Operations.Views.ShiftReport2.h"
#include "Operations.Views.ShiftReport3.h"
#include "Operations.Views.StatusBytes.h"

namespace Operations::Views::Status {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void Register(const char* className)
{
    // The lambda captures nothing: TView is fixed at compile time, so each instantiation of the
    // template gives a separate creator. Each call constructs a new view and passes the given
    // widget to its constructor as the owner. The name goes through fromLatin1, so it has to stay
    // within Latin-1; the names below are plain ASCII.
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

// A new view needs its header above and a line here. The type and the text are written separately
// and the compiler does not compare them, so a misspelt text still builds; it has to equal what
// the view's ClassName() returns, as with TShiftReport3View.
void RegisterStatusViews()
{
    // This class is declared in Operations.Views.StatusBytes.h; the header that shares this file's
    // name declares only the registration function.
    Register<TStatusView>("TStatusView");
    Register<TExtendedStatusView>("TExtendedStatusView");
    Register<TReadVersionView>("TReadVersionView");
    Register<TNetworkInterfaceStateView>("TNetworkInterfaceStateView");
    Register<TErrorHandlingView>("TErrorHandlingView");
    Register<TErrorListView>("TErrorListView");
    Register<TCashContributionView>("TCashContributionView");
    Register<TCashDisbursementView>("TCashDisbursementView");
    Register<TCashStatusView>("TCashStatusView");
    Register<TOpenDrawerView>("TOpenDrawerView");
    Register<TCashierLoginView>("TCashierLoginView");
    Register<TCashierLogoutView>("TCashierLogoutView");
    Register<TPrintoutTransmissionView>("TPrintoutTransmissionView");
    Register<TPC2ApplicationControlView>("TPC2ApplicationControlView");
    Register<TApplicationStateControlView>("TApplicationStateControlView");
    Register<TFiscalMemoryView>("TFiscalMemoryView");
    Register<TConfigChangesView>("TConfigChangesView");
    Register<TGeneratedReportView>("TGeneratedReportView");
    Register<TEDocumentView>("TEDocumentView");
    Register<TDailyReportView>("TDailyReportView");
    Register<TShiftReportView>("TShiftReportView");
    Register<TPeriodicalReportsView>("TPeriodicalReportsView");
    Register<TEventsReportView>("TEventsReportView");
    Register<TECopyPrintoutsView>("TECopyPrintoutsView");
    Register<TServiceInspectionReportView>("TServiceInspectionReportView");
    Register<TDatabaseCheckView>("TDatabaseCheckView");
    Register<TShiftReport2View>("TShiftReport2View");
    Register<TShiftReport3View>("TShiftReport3View");
    Register<TLastReceiptView>("TLastReceiptView");
    Register<TPrinterTestsView>("TPrinterTestsView");
    Register<TEventsView>("TEventsView");
    Register<TReadJPKView>("TReadJPKView");
    Register<TECopyView>("TECopyView");
}

} // namespace Operations::Views::Status
