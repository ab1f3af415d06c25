/*
 * Drives the contrast and backlight view (operation 88) through its own widgets and compares the
 * command bytes that arrive at the printer side. Choosing a device type sets the groups, ranges
 * and default values; a click on the send button, or a change while ApplyAfterChange is ticked,
 * turns the fields into one ^z command. Commands arrive asynchronously, so a test waits for a
 * count before it compares the list, and sleeps briefly where nothing may arrive.
 */
#include "Operations.Views.ContrastAndBacklight.h"

#include "Configuration.h"
#include "ConfigurationViewsTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace ConfigurationTest;

namespace {

using ContrastViewTest = ConfigurationViewTest;

// Index 10 is one of the types without adjustable contrast, so the field is disabled and reads 0,
// which is also the first number of that type's command in the table below.
TEST_F(ContrastViewTest, StartsOnKestroIIOnline)
{
    auto* view = Make<TContrastAndBacklightView>(88);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DeviceType->currentIndex(), 10);
    EXPECT_FALSE(view->ServiceDisplayContrast->isEnabled());
    EXPECT_EQ(view->ServiceDisplayContrast->text(), QStringLiteral("0"));
    EXPECT_EQ(view->ServiceDisplayBacklightTrackBar->minimum(), 20);
    EXPECT_EQ(view->ServiceDisplayBacklight->text(), QStringLiteral("80"));
}

// Each device type's defaults as "Wyślij" sends them, and how the groups
// and ranges follow the type.
TEST_F(ContrastViewTest, EachDeviceTypeSendsItsDefaults)
{
    auto* view = Make<TContrastAndBacklightView>(88);
    const struct
    {
        int Type;
        QByteArray Command;
        bool CustomerShown;
        // A ContrastTick of 0 marks a type whose contrast cannot be set: the field must be
        // disabled, and the tick interval is not compared. The first two numbers of Command are
        // the service display's contrast and backlight; the fourth is nonzero just for the types
        // that show the customer display.
        int ContrastMin, ContrastMax, ContrastTick;
    } cases[] = {
        { 0, "^z7/100/50/0/", false, 0, 7, 1 },
        { 1, "^z127/0/50/127/", true, 0, 127, 6 },
        { 2, "^z64/80/50/0/", false, 0, 100, 5 },
        { 3, "^z127/100/50/127/", true, 0, 127, 6 },
        { 4, "^z127/0/0/0/", false, 0, 127, 6 },
        { 5, "^z110/80/50/120/", true, 50, 127, 4 },
        { 6, "^z73/80/50/78/", true, 60, 90, 2 },
        { 7, "^z0/80/80/0/", false, 0, 100, 0 },
        { 8, "^z0/80/80/0/", false, 0, 100, 0 },
        { 9, "^z64/80/50/0/", false, 0, 100, 5 },
        { 10, "^z0/80/50/0/", false, 0, 100, 0 },
        { 11, "^z81/80/0/0/", false, 0, 127, 6 },
        { 12, "^z100/80/0/0/", false, 0, 127, 6 },
    };
    QList<QByteArray> expected;
    for (const auto& c : cases) {
        Choose(view->DeviceType, c.Type);
        EXPECT_EQ(view->CustomerDisplay->isHidden(), !c.CustomerShown) << c.Type;
        EXPECT_EQ(view->ServiceDisplay->title(), c.CustomerShown ? U(" Wyświetlacz obsługi ") : U(" Wyświetlacz "));
        EXPECT_EQ(view->ServiceDisplayContrastTrackBar->minimum(), c.ContrastMin) << c.Type;
        EXPECT_EQ(view->ServiceDisplayContrastTrackBar->maximum(), c.ContrastMax) << c.Type;
        if (c.ContrastTick > 0) {
            EXPECT_EQ(view->ServiceDisplayContrastTrackBar->tickInterval(), c.ContrastTick) << c.Type;
        }
        EXPECT_EQ(view->ServiceDisplayContrast->isEnabled(), c.ContrastTick > 0) << c.Type;
        // The keyboard group sits below the last shown display group.
        const QGroupBox* above = c.CustomerShown ? view->CustomerDisplay : view->ServiceDisplay;
        // QRect::bottom() is the last row inside the group, so + 6 leaves five free rows between
        // the groups.
        EXPECT_EQ(view->Keyboard->y(), above->geometry().bottom() + 6) << c.Type;
        view->ButtonSend->click();
        expected << c.Command;
    }
    // One click per type makes 13 commands. Comparing the whole list also catches a command sent
    // by merely choosing a type.
    ASSERT_TRUE(WaitForSent(expected.size()));
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ContrastViewTest, ApplyAfterChangeSendsEverySliderStep)
{
    auto* view = Make<TContrastAndBacklightView>(88);
    Choose(view->DeviceType, 0);
    view->ServiceDisplayContrastTrackBar->setValue(5); // unticked: nothing yet
    view->ApplyAfterChange->setChecked(true);
    for (const int step : { 4, 3, 2 })
        view->ServiceDisplayContrastTrackBar->setValue(step);
    // An edit within range moves its slider and sends; beyond it, nothing.
    view->ServiceDisplayContrast->setText(QStringLiteral("6"));
    // 200 lies above type 0's maximum of 7, so the slider stays at 6 and no command follows. The
    // field keeps the text, though, and the later click sends it as ^z200: the command is built
    // from the field and not from the slider.
    view->ServiceDisplayContrast->setText(QStringLiteral("200"));
    EXPECT_EQ(view->ServiceDisplayContrastTrackBar->value(), 6);
    ASSERT_TRUE(WaitForSent(4));
    view->ApplyAfterChange->setChecked(false);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(5));
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "^z4/100/50/0/", "^z3/100/50/0/", "^z2/100/50/0/", "^z6/100/50/0/", "^z200/100/50/0/" }));
}

TEST_F(ContrastViewTest, NoAutomaticSendWhileActionsAreDisabled)
{
    auto* view = Make<TContrastAndBacklightView>(88);
    view->ApplyAfterChange->setChecked(true);
    view->SetActionsEnabled(false);
    view->KeyboardBacklightTrackBar->setValue(30);
    // Gives a command sent by mistake time to arrive; an immediate check could pass too early.
    QThread::msleep(100);
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(ContrastViewTest, RestoringStateAppliesTheTypeAndSendsNothing)
{
    {
        auto* view = Make<TContrastAndBacklightView>(88);
        Choose(view->DeviceType, 6);
        view->ServiceDisplayContrast->setText(QStringLiteral("85"));
        view->ApplyAfterChange->setChecked(true);
        view->SaveState();
        delete view;
    }
    // Counted after the first view is gone, so just the commands caused by the restore can change
    // it. Make has to bring the saved state back by itself, as LoadState is not called here.
    const int before = int(Sent().size());
    auto* view = Make<TContrastAndBacklightView>(88);
    EXPECT_EQ(view->DeviceType->currentIndex(), 6);
    EXPECT_FALSE(view->CustomerDisplay->isHidden());
    EXPECT_EQ(view->CustomerDisplayContrastTrackBar->minimum(), 60);
    EXPECT_EQ(view->ServiceDisplayContrastTrackBar->value(), 85);
    EXPECT_TRUE(view->ApplyAfterChange->isChecked());
    QThread::msleep(100);
    EXPECT_EQ(int(Sent().size()), before);
}

} // namespace
