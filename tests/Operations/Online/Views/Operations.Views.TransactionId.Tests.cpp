// The transaction identifier against the scripted printer: the enabling of
// its controls, the command of each task, the session's code page.
#include "EDocumentsTestSupport.h"
#include "Operations.Views.TransactionId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace EDocumentsTest;

namespace {

using TransactionIdViewTest = EDocumentsViewTest;

// Reopen is given the same id as Make, so that the reopened view finds what the first one stored.
constexpr int TransactionIdOperation = 160;

} // namespace

TEST_F(TransactionIdViewTest, TheTaskAndTheBoxesDecideWhatCanBeTyped)
{
    auto view = Make<TTransactionIdView>(TransactionIdOperation);
    ASSERT_NE(view, nullptr);
    // The view is never shown here. isEnabled does not depend on that, so the enabling can still
    // be tested.
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->Task->count(), 3);
    EXPECT_EQ(view->Mode->itemText(3), U("Przed wysyłką drukuj paragon a potem wysyłaj e-paragon do skutku"));
    // The identifier and its label come first, then each box followed by its list: protocol, then
    // mode. The lists compared below follow this order.
    const auto enabled = [&] {
        return QList<bool> { view->TransactionId->isEnabled(), view->TransactionIdLabel->isEnabled(),
            view->ProtocolCheckBox->isEnabled(), view->Protocol->isEnabled(), view->ModeCheckBox->isEnabled(),
            view->Mode->isEnabled() };
    };
    EXPECT_EQ(enabled(), (QList<bool> { true, true, false, false, false, false }));

    // The extended task enables the two boxes, but a list stays off until its own box is ticked.
    Choose(view->Task, TTransactionIdView::ExtendedTask);
    EXPECT_EQ(enabled(), (QList<bool> { true, true, true, false, true, false }));
    view->ProtocolCheckBox->setChecked(true);
    EXPECT_EQ(enabled(), (QList<bool> { true, true, true, true, true, false }));

    // Removal: nothing to type, the ticked box and its list off as well.
    Choose(view->Task, TTransactionIdView::RemoveTask);
    EXPECT_EQ(enabled(), (QList<bool> { false, false, false, false, false, false }));
    // The tick on the protocol box outlived the removal task, so its list comes back without
    // another click.
    Choose(view->Task, TTransactionIdView::ExtendedTask);
    EXPECT_EQ(enabled(), (QList<bool> { true, true, true, true, true, false }));
    view->ModeCheckBox->setChecked(true);
    view->ProtocolCheckBox->setChecked(false);
    EXPECT_EQ(enabled(), (QList<bool> { true, true, true, false, true, true }));

    EXPECT_TRUE(view->ButtonSend->isEnabled());
    view->SetActionsEnabled(false);
    EXPECT_FALSE(view->ButtonSend->isEnabled());
}

TEST_F(TransactionIdViewTest, EachTaskSendsItsCommand)
{
    // Each case fills a new view through its widgets and names the whole command expected.
    const struct
    {
        const char* name;
        std::function<void(TTransactionIdView*)> fill;
        QByteArray expected;
    } cases[] = {
        { "add, the disabled boxes ticked",
            [](TTransactionIdView* view) {
                Choose(view->Task, 1);
                view->ProtocolCheckBox->setChecked(true);
                view->ModeCheckBox->setChecked(true);
                // Going back to the plain task leaves both boxes ticked but disabled. The command
                // must follow the task and carry no flags.
                Choose(view->Task, 0);
                // The spaces around the identifier are part of it and are sent.
                view->TransactionId->setText(" T-1 ");
            },
            "@e T-1 \r" },
        { "extended, both boxes cleared",
            [](TTransactionIdView* view) {
                Choose(view->Task, 1);
                // After the leading 3 stand the flags of the protocol and the mode, both 0 here
                // because neither box is ticked.
                view->TransactionId->setText("T-1");
            },
            "3;0;0@eT-1\r" },
        { "extended, both ticked",
            [](TTransactionIdView* view) {
                Choose(view->Task, 1);
                view->TransactionId->setText("T-1");
                view->ProtocolCheckBox->setChecked(true);
                Choose(view->Protocol, 1);
                view->ModeCheckBox->setChecked(true);
                // The chosen rows follow the identifier, each closed by a slash: protocol 1 and
                // mode 3 give "1/3/".
                Choose(view->Mode, 3);
            },
            "3;1;1@eT-1\r1/3/" },
        { "extended, the mode only",
            [](TTransactionIdView* view) {
                Choose(view->Task, 1);
                view->ModeCheckBox->setChecked(true);
                // Without the protocol only the mode's row is sent, "2/", with nothing in the
                // protocol's place. The flags 0 and 1 tell which one it is. The empty identifier
                // is sent as it is.
                Choose(view->Mode, 2);
            },
            "3;0;1@e\r2/" },
        { "removal, whatever the form holds",
            [](TTransactionIdView* view) {
                Choose(view->Task, 1);
                view->TransactionId->setText("T-1");
                view->ProtocolCheckBox->setChecked(true);
                // Chosen last, with an identifier and a tick already in the form; neither may show
                // in the command.
                Choose(view->Task, 2);
            },
            "2@e\r" },
        { "Polish in the session's code page",
            [](TTransactionIdView* view) { view->TransactionId->setText(U("Łódź")); },
            "@e\x9C\xA2"
            "d\xA6\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of sent commands grows over all the cases. Taking what lies beyond this count
        // also checks that one click sends exactly one command.
        const qsizetype before = Sent().size();
        // A new view keeps the ticks of one case from reaching the next: the second case expects
        // both flags to be 0.
        auto view = Make<TTransactionIdView>(TransactionIdOperation);
        ASSERT_NE(view, nullptr);
        c.fill(view.get());
        view->ButtonSend->click();
        EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
        EXPECT_EQ(Sent().mid(before), QList<QByteArray> { c.expected });
        EXPECT_TRUE(view->ButtonSend->isEnabled());
    }

    // The same text as in the last case, now sent in Windows-1250: A3 F3 64 9F instead of 9C A2 64
    // A6.
    UseCodePages(QStringLiteral("Mazovia"), QStringLiteral("Windows-1250"));
    auto view = Make<TTransactionIdView>(TransactionIdOperation);
    view->TransactionId->setText(U("Łódź"));
    view->ButtonSend->click();
    // The literal is split before the d because that is a hex digit too and would be read as part
    // of the escape \xF3.
    EXPECT_EQ(Sent().last(),
        "@e\xA3\xF3"
        "d\x9F\r");

    // A refusal reaches the handler; a frame end in the identifier is refused
    // before anything is sent.
    Model.Fail("@e", 7);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    // Counted after the refused command, so that only what the next click sends could change it.
    const qsizetype before = Sent().size();
    // ESC and a backslash end a frame, so the device would take the command as finished in the
    // middle of the identifier.
    view->TransactionId->setText(QStringLiteral("A\x1B\\B"));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_EQ(Sent().size(), before);
}

TEST_F(TransactionIdViewTest, ARestartRestoresTheTaskAndItsEnabling)
{
    auto view = Make<TTransactionIdView>(TransactionIdOperation);
    Choose(view->Task, 1);
    view->TransactionId->setText("T-9");
    view->ModeCheckBox->setChecked(true);
    Choose(view->Mode, 1);
    // The view is handed over, so the old one is gone and the values below come from what was
    // stored.
    view = Reopen(std::move(view), TransactionIdOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Task->currentIndex(), 1);
    EXPECT_EQ(view->TransactionId->text(), QStringLiteral("T-9"));
    // The enabling is not a stored value but has to be worked out again from the restored task and
    // ticks. Task 1 enables the box, its tick enables the list, and the unticked protocol leaves
    // its list off.
    EXPECT_TRUE(view->ModeCheckBox->isEnabled());
    EXPECT_TRUE(view->ModeCheckBox->isChecked());
    EXPECT_TRUE(view->Mode->isEnabled());
    EXPECT_EQ(view->Mode->currentIndex(), 1);
    EXPECT_FALSE(view->Protocol->isEnabled());

    // The mode box is still ticked from before, yet after the reopening the removal task must keep
    // it and its list off.
    Choose(view->Task, 2);
    view = Reopen(std::move(view), TransactionIdOperation);
    EXPECT_FALSE(view->TransactionId->isEnabled());
    EXPECT_FALSE(view->ModeCheckBox->isEnabled());
    EXPECT_FALSE(view->Mode->isEnabled());
}
