/*
 * Registers the four record and document views with the view factory, each as a class name and a
 * function that constructs the view on demand.
 */
#include "Operations.Views.StatusRecords.h"

#include "Operations.Views.ConfigChanges.h"
#include "Operations.Views.EDocument.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.FiscalMemory.h"
#include "Operations.Views.GeneratedReport.h"

namespace Operations::Views::StatusRecords {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void Register(const char* className)
{
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

void RegisterStatusRecordViews()
{
    // The text has to equal the class's ClassName(); the compiler does not compare it with the
    // template argument.
    Register<TFiscalMemoryView>("TFiscalMemoryView");
    Register<TConfigChangesView>("TConfigChangesView");
    Register<TGeneratedReportView>("TGeneratedReportView");
    Register<TEDocumentView>("TEDocumentView");
}

} // namespace Operations::Views::StatusRecords
