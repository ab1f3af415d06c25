/*
 * Chooses and builds the view for an operation id. CreateOperationView first looks the id up in
 * DedicatedViews; an id found there is built only by the constructor registered under its class
 * name. Any other id goes to GenericBindings, where the first table that knows it supplies the
 * spec for a generic view. Both paths end in the same steps, which set the session, the id and the
 * translation. HasOperationView makes the same choice without building anything. A dedicated class
 * has to be registered through RegisterViewClass before its view is requested.
 */
#include "Operations.Views.Factory.h"

#include "Common.Format.h"
#include "Operations.Registry.h"
#include "Operations.Views.ComboCommand.h"
#include "Operations.Views.ComboEdit.h"
#include "Operations.Views.ComboMemo.h"
#include "Operations.Views.DualCombo.h"
#include "Operations.Views.DualEdit.h"
#include "Operations.Views.EditCheck.h"
#include "Operations.Views.h"
#include "Operations.Views.MemoEdit.h"
#include "Operations.Views.PagedRead.h"
#include "Operations.Views.Read.h"
#include "Operations.Views.ReadCombo.h"
#include "Operations.Views.ReadInput.h"
#include "Operations.Views.SimpleCommand.h"
#include "Operations.Views.SingleEdit.h"
#include "Protocol.Commands.Memo.h"
#include "Protocol.Commands.SimpleCommands.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QHash>

#include <memory>

// ---------------------------------------------------------------------------
// The view factory

namespace Operations::Views::Factory {

// Ties operation ids to the class names under which constructors are registered. Each id stands
// here once, but ids may share a class, as 31 and 32 do. An id listed here is not offered to the
// generic tables, even while its class is unregistered. The array's size is DedicatedViewCount, so
// a new row needs that count raised as well.
const std::array<TDedicatedView, DedicatedViewCount> DedicatedViews = { {
    { 1, "TSetClockView" },
    { 2, "TSetTaxRatesView" },
    { 3, "TAnimationView" },
    { 4, "TFiscalizationView" },
    { 5, "TProducerDataView" },
    { 6, "TShiftReport3View" },
    { 7, "TReceiptOpenView" },
    { 8, "TReceiptLineView" },
    { 9, "TReceiptCancelView" },
    { 10, "TTransactionEnd1View" },
    { 11, "TTransactionEnd3View" },
    { 12, "TCashContributionView" },
    { 13, "TCashDisbursementView" },
    { 14, "TCashStatusView" },
    { 15, "TErrorListView" },
    { 16, "TShiftReportView" },
    { 17, "TPeriodicalReportsView" },
    { 18, "TDailyReportView" },
    { 20, "TDatabaseCheckView" },
    { 22, "TErrorHandlingView" },
    { 24, "TGraphicView" },
    { 27, "TOpenDrawerView" },
    { 28, "TShiftReport2View" },
    { 29, "TDepositsView" },
    { 30, "TTransactionEnd2View" },
    { 31, "TEFTReceiptView" },
    { 32, "TEFTReceiptView" },
    { 33, "TCashierLoginView" },
    { 34, "TCashierLogoutView" },
    { 37, "TEndFiscalModeView" },
    { 41, "TReadVersionView" },
    { 44, "TStatusView" },
    { 46, "TPaymentFormsView" },
    { 47, "TSentSequenceView" },
    { 49, "TDrugEvaluationView" },
    { 52, "TPharmacyCashdeskReportView" },
    { 53, "TDrugOrderView" },
    { 54, "TDrugDescriptionView" },
    { 57, "TReadSequenceView" },
    { 58, "TDrugListEvaluationView" },
    { 59, "TPrescriptionDrugEvaluationView" },
    { 60, "TTimeMeasurementView" },
    { 61, "TSendTextFileView" },
    { 62, "TFiscalMemoryView" },
    { 65, "TAdditionalLinesView" },
    { 67, "TInspectionDateView" },
    { 69, "TDiscountInTransactionView" },
    { 70, "TDiscountInTaxGroupView" },
    { 71, "TSubtotalDiscountView" },
    { 72, "TNonFiscalPrintoutsView" },
    { 73, "TPrescriptionEvaluationView" },
    { 74, "TPrinterSettingsView" },
    { 75, "TTransmissionTunnelingView" },
    { 76, "TLastReceiptView" },
    { 77, "TSingleLineReceiptView" },
    { 78, "TModemLinesView" },
    { 79, "TTransmissionTunnelingTestView" },
    { 80, "TNotificationsView" },
    { 81, "TPC2ApplicationControlView" },
    { 82, "TApplicationStateControlView" },
    { 83, "TGraphicHeaderView" },
    { 85, "TNetworkSettingsView" },
    { 86, "TPrintoutTransmissionView" },
    { 88, "TContrastAndBacklightView" },
    { 89, "TConsoleView" },
    { 91, "TDLEENQTestView" },
    { 92, "TPrintoutAfterReceiptView" },
    { 93, "TCurrencyChangeView" },
    { 94, "TCurrencyPrintModeView" },
    { 95, "TInvoiceOpenView" },
    { 96, "TInvoiceOptionsView" },
    { 97, "TInvoiceVerificationView" },
    { 99, "TPrinterTestsView" },
    { 108, "TECopyView" },
    { 111, "TPreparePTUChangeView" },
    { 113, "TECopyPrintoutsView" },
    { 117, "TGraphicDisplayView" },
    { 118, "TAdvanceView" },
    { 119, "TEventsReportView" },
    { 120, "TServiceInspectionConfirmationView" },
    { 121, "TServiceInspectionReportView" },
    { 122, "TExtendedStatusView" },
    { 123, "TReadJPKView" },
    { 124, "TEventsView" },
    { 128, "TConcessionsView" },
    { 129, "TConcessionGroupsView" },
    { 130, "TTicketLineView" },
    { 131, "TAdditionalTicketInfoView" },
    { 132, "TTicketItemClosureView" },
    { 133, "TTicketReportsView" },
    { 138, "TDailyReportsConcessionsView" },
    { 139, "TPharmacyReceiptLineView" },
    { 140, "TServerAddressView" },
    { 141, "TSetCertificatesView" },
    { 142, "TReadPublicKeysView" },
    { 143, "TReadLogsView" },
    { 144, "TReadUpgradeLogsView" },
    { 145, "THeaderView" },
    { 146, "TDiscountFromTEVOView" },
    { 147, "TDiscountRuleView" },
    { 148, "TCheckEANView" },
    { 150, "TProtectedMemoryPrintoutsView" },
    { 151, "TDataInitializationView" },
    { 155, "TProtectedMemoryDocumentView" },
    { 156, "TUSBSettingsView" },
    { 157, "TCertificatesView" },
    { 158, "TMACView" },
    { 159, "TEReceiptSettingsView" },
    { 160, "TTransactionIdView" },
    { 161, "TTextHeaderView" },
    { 162, "TAutoPowerOffView" },
    { 163, "TTaxiReceiptOpenView" },
    { 164, "TTaxiReceiptLinesView" },
    { 165, "TTaxiReceiptCloseView" },
    { 166, "TTaxiReceiptCancelView" },
    { 171, "TPaymentFormsAuthView" },
    { 175, "TConfigChangesView" },
    { 176, "TTransmissionLogView" },
    { 179, "TForceTasksView" },
    { 181, "TVersionAndCRCView" },
    { 184, "TEReceiptStatusView" },
    { 192, "TEReceiptMFHUBView" },
    { 193, "TVisualizationParametersView" },
    { 194, "TEReceiptDatabaseView" },
    { 196, "TEDocumentView" },
    { 197, "TConcessionMethodView" },
    { 198, "TOrvaAPISettingsView" },
    { 199, "TECREFTSettingsView" },
    { 200, "TEFTPaymentView" },
    { 202, "TOrvaAPICertificateView" },
    { 204, "TNetworkInterfaceStateView" },
    { 205, "TLockModeView" },
    { 206, "TESCPOSPrinterSettingsView" },
    { 207, "TForceESCPOSPrintoutView" },
    { 208, "TGeneratedReportView" },
    { 210, "TDisplayQRCodeView" },
    { 212, "TServerConnectionErrorsView" },
    { 213, "TProxySettingsView" },
    { 214, "TNonFiscalEditorView" },
    { 215, "TEReceiptCertificateUploadView" },
    { 216, "TEReceiptCertificateListView" },
    { 217, "TEReceiptCertificateDeleteView" },
} };

namespace {

QHash<QString, TViewConstructor>& Constructors()
{
    // Made on first use, so a registration that runs during static initialisation finds the map
    // ready, whatever order the source files are initialised in.
    static QHash<QString, TViewConstructor> constructors;
    return constructors;
}

// A generic view and the table that decides which operations it serves.
struct TGenericBinding
{
    // Answers without making a widget, so it can also serve a mere question whether a view exists.
    bool (*Knows)(int operationId);
    // Returns a new, configured view that passes to the caller, or nullptr when the table does not
    // hold the id.
    TOperationView* (*Create)(int operationId, const QString& title, QWidget* owner);
};

template <typename TSpec> bool Knows(bool (*lookup)(int, TSpec&), int operationId)
{
    // The lookup needs a spec to fill; only its answer is used here.
    TSpec spec;
    return lookup(operationId, spec);
}

// The binding of a view class configured from its row of a command table.
template <typename TSpec, typename TView, bool (*Lookup)(int, TSpec&)> constexpr TGenericBinding Bind()
{
    // Lookup is a template argument and not a captured value, so both lambdas capture nothing and
    // convert to the plain function pointers of TGenericBinding. It also tells apart two views
    // that share a spec type, as TSingleEditView and TMemoView do.
    return { [](int id) { return Knows(Lookup, id); },
        [](int id, const QString& title, QWidget* owner) -> TOperationView* {
            TSpec spec;
            // The table is asked again because Knows threw its spec away: the bindings have
            // different spec types, so their common signature cannot carry one.
            if (!Lookup(id, spec))
                return nullptr;
            // Held by a unique_ptr until it is configured, so that an exception from Configure
            // frees the view.
            auto view = std::make_unique<TView>(owner);
            view->Configure(id, title, spec);
            return view.release();
        } };
}

namespace Commands = Protocol::Commands;

// The fixed order in which the tables are asked.
const std::array<TGenericBinding, 13> GenericBindings = { {
    { [](int id) { return Knows(&Commands::SimpleCommands::TryGetSimpleCommandSpec, id); },
        [](int id, const QString& title, QWidget* owner) -> TOperationView* {
            // Written out instead of made by Bind, because this view's Configure takes the title
            // and two fields of the spec, not the id and the whole spec.
            TSimpleCommandSpec spec;
            if (!Commands::SimpleCommands::TryGetSimpleCommandSpec(id, spec))
                return nullptr;
            auto view = std::make_unique<TSimpleCommandView>(owner);
            view->Configure(title, spec.Command, spec.Raw);
            return view.release();
        } },
    Bind<TSingleEditSpec, TSingleEditView, &Commands::SingleValue::TryGetSingleEditSpec>(),
    Bind<TComboCommandSpec, TComboCommandView, &Commands::Choice::TryGetComboCommandSpec>(),
    Bind<TDualEditSpec, TDualEditView, &Commands::DualValue::TryGetDualEditSpec>(),
    Bind<TComboEditSpec, TComboEditView, &Commands::ComboEdit::TryGetComboEditSpec>(),
    Bind<TComboMemoSpec, TComboMemoView, &Commands::ComboMemo::TryGetComboMemoSpec>(),
    Bind<TSingleEditSpec, TMemoView, &Commands::Memo::TryGetMemoSpec>(),
    Bind<TEditCheckSpec, TEditCheckView, &Commands::EditCheck::TryGetEditCheckSpec>(),
    Bind<TDualChoiceSpec, TDualComboView, &Commands::DualChoice::TryGetDualChoiceSpec>(),
    Bind<TReadSpec, TReadView, &Commands::Reads::TryGetReadCommand>(),
    Bind<TReadInputSpec, TReadInputView, &Commands::Reads::TryGetReadInputCommand>(),
    Bind<TReadComboSpec, TReadComboView, &Commands::Reads::TryGetReadComboCommand>(),
    Bind<TPagedReadSpec, TPagedReadView, &Commands::PagedReads::TryGetPagedReadCommand>(),
} };

// Lets RegisterViewClass refuse a name that no row of DedicatedViews uses; a misspelt class then
// fails at registration instead of leaving its operation without a view.
bool IsDedicatedClass(const QString& className)
{
    for (const TDedicatedView& entry : DedicatedViews)
        if (className == QLatin1String(entry.ClassName))
            return true;
    return false;
}

} // namespace

// An empty answer means that the id has no dedicated view, and the callers then turn to the
// generic tables. Id 32 answers TEFTReceiptView; id 19, which has no row, answers an empty string.
QString DedicatedViewClass(int operationId)
{
    for (const TDedicatedView& entry : DedicatedViews)
        if (entry.Id == operationId)
            return QString::fromLatin1(entry.ClassName);
    return QString();
}

void RegisterViewClass(const QString& className, TViewConstructor constructor)
{
    // An empty constructor is refused too, so CreateOperationView can call any entry it finds
    // without testing it.
    if (!IsDedicatedClass(className) || !constructor)
        throw EViewRegistration(
            Common::Format(Translate(QStringLiteral("Nieznana klasa widoku operacji: %s")), className));
    // Registering a class again replaces its earlier constructor.
    Constructors().insert(className, std::move(constructor));
}

void UnregisterViewClass(const QString& className)
{
    // Removing a name that is not registered does nothing. Until the class is registered again,
    // CreateOperationView answers nullptr for its operations.
    Constructors().remove(className);
}

bool IsViewClassRegistered(const QString& className)
{
    return Constructors().contains(className);
}

// Answers nullptr when no view can be made for the id, and throws EViewRegistration when a
// constructor delivers a view of another class. The view returned is released to the caller.
TOperationView* CreateOperationView(int operationId, QWidget* owner, TDeviceSession* session)
{
    std::unique_ptr<TOperationView> view;
    const QString className = DedicatedViewClass(operationId);
    if (!className.isEmpty()) {
        const auto constructor = Constructors().constFind(className);
        // A dedicated operation whose class is not registered gets no view at all; the generic
        // tables are not tried in its place.
        if (constructor == Constructors().constEnd())
            return nullptr;
        view.reset((*constructor)(owner));
        // Catches a constructor registered under the wrong name, say one under TMACView whose view
        // reports TStatusView. The throw also frees the wrong view, which the unique_ptr still
        // holds. A null view passes this test and ends at the check further down.
        if (view && view->ClassName() != className)
            throw EViewRegistration(
                Common::Format(Translate(QStringLiteral("Widok operacji %d zgłasza klasę %s zamiast %s.")), operationId,
                    view->ClassName(), className));
    } else {
        // Empty when the catalogue has no such operation; the view is then still made, without a
        // title.
        const QString title = OperationTitle(operationId);
        for (const TGenericBinding& binding : GenericBindings)
            if (binding.Knows(operationId)) {
                view.reset(binding.Create(operationId, title, owner));
                // The first table that knows the id decides, even if its Create answers nullptr.
                // Should two tables hold the same id, their order in GenericBindings settles which
                // view it gets.
                break;
            }
    }
    if (!view)
        return nullptr;
    // Both paths meet here, so neither the registered constructors nor the bindings have to set
    // the session or the operation id.
    view->SetSession(session);
    view->SetOperationId(operationId);
    // Comes after the constructor and Configure, so the captions they set are already in place
    // when the view is translated.
    Translation::UI::TranslateComponent(view.get());
    // Ownership is given up only now; an exception in any step above still frees the view.
    return view.release();
}

// Has to choose by the same rules as CreateOperationView: dedicated class first, then the generic
// tables. If one of the two changes alone, an operation may be reported as having a view that
// cannot be made, or the reverse.
bool HasOperationView(int operationId)
{
    const QString className = DedicatedViewClass(operationId);
    if (!className.isEmpty())
        return IsViewClassRegistered(className);
    for (const TGenericBinding& binding : GenericBindings)
        if (binding.Knows(operationId))
            return true;
    return false;
}

// Gives the name as the catalogue holds it, read as UTF-8 and not translated here. An unknown id
// gives an empty string and no error.
QString OperationTitle(int operationId)
{
    for (const TOperationInfo& row : Registry::OperationCatalogue)
        if (row.Id == operationId)
            return QString::fromUtf8(row.Name);
    return QString();
}

} // namespace Operations::Views::Factory
