// Every input of the discount, EFT, printout, line, currency, lock-mode and
// rule views comes back after a restart.
#include "Configuration.h"
#include "Operations.Views.AdditionalLines.h"
#include "Operations.Views.CheckEAN.h"
#include "Operations.Views.ConcessionMethod.h"
#include "Operations.Views.CurrencyChange.h"
#include "Operations.Views.CurrencyPrintMode.h"
#include "Operations.Views.DiscountFromTEVO.h"
#include "Operations.Views.DiscountRule.h"
#include "Operations.Views.Discounts.h"
#include "Operations.Views.EFTReceipt.h"
#include "Operations.Views.LockMode.h"
#include "Operations.Views.PrintoutAfterReceipt.h"
#include "Operations.Views.SingleLineReceipt.h"
#include "SalesViewsTestSupport.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

using namespace SalesTest;

namespace {

// One view to check: the operation that makes it and the inputs to give it. Fill takes the base
// type so that views of different classes fit in one list, and As turns a function for one class
// into that form.
struct TFilledExtrasView
{
    int Id;
    std::function<void(TOperationView*)> Fill;
};

// The view type must be named in the call, because it cannot be deduced from a lambda. The cast is
// not checked at run time, so the id in a row has to belong to the class named beside it. The
// function is captured by value, as it outlives the call that wraps it.
template <typename TView> std::function<void(TOperationView*)> As(std::function<void(TView*)> fill)
{
    return [fill](TOperationView* view) { fill(static_cast<TView*>(view)); };
}

// The values of a row must move the view's state off its defaults, since the test compares the
// two. Numbers given to Choose are item positions counted from 0. Every row has a class of its
// own.
std::vector<TFilledExtrasView> FilledExtrasViews()
{
    return {
        { 69, As<TDiscountInTransactionView>([](auto* v) {
             Choose(v->DiscountType, 8);
             v->Name->setText(U("Łódź"));
             v->Value->setText(QStringLiteral("1,5"));
         }) },
        { 70, As<TDiscountInTaxGroupView>([](auto* v) {
             Choose(v->PTU, 6);
             Choose(v->DiscountType, 3);
             Choose(v->DescriptionType, 16);
             v->Total->setText(QStringLiteral("10"));
             v->Value->setText(QStringLiteral("2"));
             v->Description->setText(QStringLiteral("Opis"));
         }) },
        { 31, As<TEFTReceiptView>([](auto* v) {
             v->CashDesk->setText(QStringLiteral("1"));
             v->CardNumber->setText(QStringLiteral("****"));
             v->PrintingMode->SetItemIndex(1);
             v->PrintInformations->setChecked(true);
         }) },
        { 77, As<TSingleLineReceiptView>([](auto* v) {
             Choose(v->PaymentType, 10);
             v->ArticleName->setText(QStringLiteral("Chleb"));
             v->PaymentDescription->setText(QStringLiteral("opis"));
         }) },
        { 197, As<TConcessionMethodView>([](auto* v) { Choose(v->Method, 1); }) },
        { 93, As<TCurrencyChangeView>([](auto* v) {
             v->CurrencyName->setText(QStringLiteral("USD"));
             v->ExchangeRate->setText(QStringLiteral("3,99"));
         }) },
        { 94, As<TCurrencyPrintModeView>([](auto* v) {
             Choose(v->Mode, 2);
             v->CurrencyName->setText(QStringLiteral("PLN"));
         }) },
        { 146, As<TDiscountFromTEVOView>([](auto* v) {
             v->PositionIndex->setText(QStringLiteral("3"));
             v->Description->setText(QStringLiteral("TEVO"));
         }) },
        { 147, As<TDiscountRuleView>([](auto* v) {
             v->EAN->setText(QStringLiteral("590"));
             v->Limit->setText(QStringLiteral("5"));
         }) },
        { 148, As<TCheckEANView>([](auto* v) { v->EAN->setText(QStringLiteral("591")); }) },
        { 205, As<TLockModeView>([](auto* v) {
             Choose(v->Action, 0);
             // Two lines, the second with a blank at each edge, so trimmed or joined lines would
             // show up after the restart.
             v->MainText->setPlainText(QStringLiteral("a\r\n b "));
         }) },
    };
}

// The view's snapshot without its date selectors, which start at the
// present moment each time.
QStringList KeptExtrasState(TOperationView* view)
{
    // Lines are picked by how their key begins. Two views made moments apart could otherwise
    // differ in the time alone.
    QStringList lines;
    view->CaptureSnapshot(lines);
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("TDateTimeSelector")); });
    return lines;
}

using SalesExtrasStateTest = SalesViewTest;

TEST_F(SalesExtrasStateTest, ARestartRestoresEveryInput)
{
    // A restart is played through for one view at a time. The trace adds the operation's id to
    // each failure, as the loop runs within a single test.
    for (const TFilledExtrasView& filled : FilledExtrasViews()) {
        SCOPED_TRACE(filled.Id);
        QStringList before;
        {
            std::unique_ptr<TOperationView> view(Make<TOperationView>(filled.Id));
            ASSERT_NE(view, nullptr);
            // Taken before filling. If the filling changed nothing, the final comparison would
            // also hold for a view that saves nothing, so the two states must differ.
            const QStringList defaults = KeptExtrasState(view.get());
            filled.Fill(view.get());
            before = KeptExtrasState(view.get());
            EXPECT_NE(before, defaults);
            view->SaveState();
        }
        // The first view is gone by now. Writing the settings out and dropping them from memory
        // forces the second view to read the file, as a newly started program would.
        Configuration::Config().Flush();
        Configuration::FreeConfig();
        std::unique_ptr<TOperationView> view(Make<TOperationView>(filled.Id));
        ASSERT_NE(view, nullptr);
        // The second view is not filled, so it can equal the first only through the values it
        // loaded.
        EXPECT_EQ(KeptExtrasState(view.get()), before);
    }
}

} // namespace
