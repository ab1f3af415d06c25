/*
 * Checks that the irreversible switch to read-only mode goes out only after the user confirms it.
 * Each click on the send button opens a modal question, so a scripted answerer is set up first;
 * the command is then compared byte for byte. The chosen mode decides whether the command carries
 * just the mode or also two dates and a report type.
 */
#include "Operations.Views.EndFiscalMode.h"

#include "Common.Dialogs.MessageBox.h"
#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "TestValues.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using EndFiscalModeViewTest = ConfigurationViewTest;

// Answers the confirmation, keeping its text and whether "no" was the
// default button.
TModalAnswerer::TAnswer Confirm(int result, QString& text, bool& noIsDefault)
{
    // The lambda keeps references to text and noIsDefault, so both must outlive the answerer. The
    // cast to a reference throws if some other dialog opens. noIsDefault is written only when a
    // default button exists and otherwise keeps the caller's value.
    return [result, &text, &noIsDefault](QDialog& dialog) {
        auto& box = dynamic_cast<TMessageBoxForm&>(dialog);
        text = box.MessageLabel->text();
        EXPECT_EQ(box.windowTitle(), U("Potwierdź"));
        for (QPushButton* button : box.Buttons())
            if (button->isDefault())
                noIsDefault = button->text() == U("Nie");
        return result;
    };
}

TEST_F(EndFiscalModeViewTest, NothingGoesOutWithoutAYes)
{
    auto* view = Make<TEndFiscalModeView>(37);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ReportType->isEnabled());
    EXPECT_FALSE(view->FFromDate->isEnabled());
    EXPECT_EQ(view->FFromDate->DateTime(), Date(2000, 1, 1));
    QString text;
    bool noIsDefault = false;
    {
        TModalAnswerer answerer;
        // The answer has to be queued before the click, because the click does not return until
        // the modal dialog is closed.
        answerer.Then(Confirm(UI::Modal::mrNo, text, noIsDefault));
        view->ButtonSend->click();
    }
    EXPECT_EQ(text,
        U("Ta operacja spowoduje NIEODWRACALNE \r\nprzestawienie drukarki w tryb tylko do odczytu.\r\n\r\n"
          "Czy rzeczywiście tego chcesz?"));
    EXPECT_TRUE(noIsDefault);
    EXPECT_TRUE(Sent().isEmpty());

    {
        TModalAnswerer answerer;
        answerer.Then(Confirm(UI::Modal::mrYes, text, noIsDefault));
        view->ButtonSend->click();
    }
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1@a" }));
}

TEST_F(EndFiscalModeViewTest, WithAReportTheDatesAndTypeGoToo)
{
    auto* view = Make<TEndFiscalModeView>(37);
    Choose(view->Mode, 1);
    EXPECT_TRUE(view->ReportType->isEnabled());
    EXPECT_TRUE(view->ToLabel->isEnabled());
    Choose(view->ReportType, 1);
    view->FToDate->SetDateTime(Date(2024, 5, 7));
    QString text;
    bool noIsDefault = false;
    {
        TModalAnswerer answerer;
        answerer.Then(Confirm(UI::Modal::mrYes, text, noIsDefault));
        view->ButtonSend->click();
    }
    // A cleared date does not block sending: it goes out as 1899-12-29, as the second command
    // below shows.
    view->FFromDate->Clear();
    {
        TModalAnswerer answerer;
        answerer.Then(Confirm(UI::Modal::mrYes, text, noIsDefault));
        view->ButtonSend->click();
    }
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2@a2000-01-01\r2024-05-07\r1/", "2@a1899-12-29\r2024-05-07\r1/" }));

    // The inputs come back with the view.
    view->SaveState();
    // A separate view with an explicit LoadState, so the values can come only from what SaveState
    // stored.
    TEndFiscalModeView reopened;
    reopened.LoadState();
    EXPECT_EQ(reopened.Mode->currentIndex(), 1);
    EXPECT_EQ(reopened.ReportType->currentIndex(), 1);
    EXPECT_TRUE(reopened.ReportType->isEnabled());
}

} // namespace
