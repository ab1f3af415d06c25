/*
 * Connects the names of the sales view classes with functions that create them. RegisterSalesViews
 * passes each name to the local Register template, which hands the factory the name and a creation
 * function for that type. Registering builds no view by itself; a view comes into being when its
 * creation function is called with an owner. To add a view, include its header here and add one
 * Register line.
 */
#include "Operations.Views.Sales.h"

#include "Operations.Views.AdditionalLines.h"
#include "Operations.Views.AdditionalTicketInfo.h"
#include "Operations.Views.CheckEAN.h"
#include "Operations.Views.ConcessionGroups.h"
#include "Operations.Views.ConcessionMethod.h"
#include "Operations.Views.Concessions.h"
#include "Operations.Views.CurrencyChange.h"
#include "Operations.Views.CurrencyPrintMode.h"
#include "Operations.Views.DailyReportsConcessions.h"
#include "Operations.Views.Deposits.h"
#include "Operations.Views.DiscountFromTEVO.h"
#include "Operations.Views.DiscountRule.h"
#include "Operations.Views.Discounts.h"
#include "Operations.Views.DrugDescription.h"
#include "Operations.Views.DrugEvaluation.h"
#include "Operations.Views.DrugListEvaluation.h"
#include "Operations.Views.DrugOrder.h"
#include "Operations.Views.EFTReceipt.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.InvoiceOpen.h"
#include "Operations.Views.InvoiceOptions.h"
#include "Operations.Views.InvoiceVerification.h"
#include "Operations.Views.LockMode.h"
#include "Operations.Views.PaymentForms.h"
#include "Operations.Views.PharmacyCashdeskReport.h"
#include "Operations.Views.PharmacyReceiptLine.h"
#include "Operations.Views.PrescriptionDrugEvaluation.h"
#include "Operations.Views.PrescriptionEvaluation.h"
#include "Operations.Views.PrintoutAfterReceipt.h"
#include "Operations.Views.ReceiptCancel.h"
#include "Operations.Views.ReceiptLine.h"
#include "Operations.Views.ReceiptOpen.h"
#include "Operations.Views.SingleLineReceipt.h"
#include "Operations.Views.TaxiReceiptCancel.h"
#include "Operations.Views.TaxiReceiptClose.h"
#include "Operations.Views.TaxiReceiptLines.h"
#include "Operations.Views.TaxiReceiptOpen.h"
#include "Operations.Views.TicketItemClosure.h"
#include "Operations.Views.TicketLine.h"
#include "Operations.Views.TicketReports.h"
#include "Operations.Views.TransactionEnd1.h"
#include "Operations.Views.TransactionEnd2.h"
#include "Operations.Views.TransactionEnd3.h"

namespace Operations::Views::Sales {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void Register(const char* className)
{
    // The lambda captures nothing and makes a new view on each call, passing the owner to the
    // constructor. No pointer to the view is kept here. fromLatin1 copies the characters and suits
    // these names because they are plain ASCII.
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

// The calls run unconditionally and don't use each other's results. Each string must equal what
// the view's ClassName() returns, letter for letter: TReceiptOpenView, for example, returns
// "TReceiptOpenView". Renaming a class therefore means changing the type, the string here and
// ClassName() together.
void RegisterSalesViews()
{
    Register<TReceiptOpenView>("TReceiptOpenView");
    Register<TReceiptLineView>("TReceiptLineView");
    Register<TReceiptCancelView>("TReceiptCancelView");
    Register<TTransactionEnd1View>("TTransactionEnd1View");
    Register<TPharmacyReceiptLineView>("TPharmacyReceiptLineView");
    // This class and the next two have no headers named after them, so the include list can't be
    // matched to the registrations one for one.
    Register<TDiscountInTransactionView>("TDiscountInTransactionView");
    Register<TDiscountInTaxGroupView>("TDiscountInTaxGroupView");
    Register<TSubtotalDiscountView>("TSubtotalDiscountView");
    Register<TEFTReceiptView>("TEFTReceiptView");
    Register<TPrintoutAfterReceiptView>("TPrintoutAfterReceiptView");
    Register<TAdditionalLinesView>("TAdditionalLinesView");
    Register<TSingleLineReceiptView>("TSingleLineReceiptView");
    Register<TLockModeView>("TLockModeView");
    Register<TConcessionMethodView>("TConcessionMethodView");
    Register<TCurrencyChangeView>("TCurrencyChangeView");
    Register<TCurrencyPrintModeView>("TCurrencyPrintModeView");
    Register<TDiscountFromTEVOView>("TDiscountFromTEVOView");
    Register<TDiscountRuleView>("TDiscountRuleView");
    Register<TCheckEANView>("TCheckEANView");
    Register<TInvoiceOpenView>("TInvoiceOpenView");
    Register<TTransactionEnd2View>("TTransactionEnd2View");
    Register<TInvoiceOptionsView>("TInvoiceOptionsView");
    // These two names differ only by "Auth". Exchanging the strings would still compile, and each
    // name would then create the other view.
    Register<TPaymentFormsAuthView>("TPaymentFormsAuthView");
    Register<TPaymentFormsView>("TPaymentFormsView");
    Register<TTransactionEnd3View>("TTransactionEnd3View");
    Register<TDepositsView>("TDepositsView");
    // No included header carries the name of this view either; look for a class by its declaration
    // and not by the header name.
    Register<TAdvanceView>("TAdvanceView");
    Register<TInvoiceVerificationView>("TInvoiceVerificationView");
    Register<TTaxiReceiptOpenView>("TTaxiReceiptOpenView");
    Register<TTaxiReceiptLinesView>("TTaxiReceiptLinesView");
    Register<TTaxiReceiptCloseView>("TTaxiReceiptCloseView");
    Register<TTaxiReceiptCancelView>("TTaxiReceiptCancelView");
    Register<TTicketLineView>("TTicketLineView");
    Register<TConcessionsView>("TConcessionsView");
    Register<TConcessionGroupsView>("TConcessionGroupsView");
    Register<TAdditionalTicketInfoView>("TAdditionalTicketInfoView");
    Register<TTicketItemClosureView>("TTicketItemClosureView");
    Register<TTicketReportsView>("TTicketReportsView");
    Register<TDailyReportsConcessionsView>("TDailyReportsConcessionsView");
    // Several drug and prescription views have nearly the same names, so compare the type and the
    // string on each line when editing this group.
    Register<TDrugEvaluationView>("TDrugEvaluationView");
    Register<TPharmacyCashdeskReportView>("TPharmacyCashdeskReportView");
    Register<TDrugOrderView>("TDrugOrderView");
    Register<TDrugDescriptionView>("TDrugDescriptionView");
    Register<TDrugListEvaluationView>("TDrugListEvaluationView");
    Register<TPrescriptionDrugEvaluationView>("TPrescriptionDrugEvaluationView");
    Register<TPrescriptionEvaluationView>("TPrescriptionEvaluationView");
}

} // namespace Operations::Views::Sales
