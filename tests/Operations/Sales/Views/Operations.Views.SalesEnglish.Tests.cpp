// The discount, receipt, currency and rule views in English.
#include "Operations.Views.AdditionalLines.h"
#include "Operations.Views.ConcessionMethod.h"
#include "Operations.Views.CurrencyPrintMode.h"
#include "Operations.Views.EFTReceipt.h"
#include "Operations.Views.LockMode.h"
#include "Operations.Views.SingleLineReceipt.h"
#include "SalesViewsTestSupport.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace SalesTest;

namespace {

using SalesEnglishTest = SalesViewTest;

// Checks one or two texts of each view against the English wording. The views are made only after
// the switch, so they show how a new view takes up the language, not how an open one is
// retranslated.
TEST_F(SalesEnglishTest, TheViewsSpeakEnglishAfterTheSwitch)
{
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        // The block ends the life of all the views before the language is switched back, so none
        // of them is open during that change.
        std::unique_ptr<TEFTReceiptView> eft(Make<TEFTReceiptView>(32));
        ASSERT_NE(eft, nullptr);
        eft->Activate();
        EXPECT_EQ(eft->Title->text(), QStringLiteral("Credit transaction (EFT)"));
        std::unique_ptr<TSingleLineReceiptView> single(Make<TSingleLineReceiptView>(77));
        EXPECT_EQ(single->ButtonSend->text(), QStringLiteral("Send and receive the number"));
        std::unique_ptr<TConcessionMethodView> method(Make<TConcessionMethodView>(197));
        // Items count from 0, so index 1 is the second task in the list.
        EXPECT_EQ(method->Task->itemText(1), QStringLiteral("Read the concession calculation method"));
        std::unique_ptr<TLockModeView> lock(Make<TLockModeView>(205));
        EXPECT_EQ(lock->Action->itemText(1), QStringLiteral("Lock mode on"));
        std::unique_ptr<TCurrencyPrintModeView> currency(Make<TCurrencyPrintModeView>(94));
        EXPECT_EQ(currency->Mode->itemText(3), QStringLiteral("To the defined currency"));
        // The printer's keywords are shown as it prints them.
        std::unique_ptr<TAdditionalLinesView> lines(Make<TAdditionalLinesView>(65));
        EXPECT_EQ(lines->LineType->itemText(6), QStringLiteral("End of printout"));
        // This item stays Polish while English is on. The catalogue table exempts FooterType from
        // the dictionary check for the same reason.
        EXPECT_EQ(lines->FooterType->itemText(0), QStringLiteral("Nr transakcji"));
    }
    // The language is shared by the whole program, so Polish is restored here for the tests that
    // run later in the same process.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace
