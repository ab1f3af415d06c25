/*
 * Checks a date and time input made of one label per number, the day-count values behind it, and
 * the drop-down form that fills it by clicks. The tests write values through the selector's
 * setters, its labels, synthetic key presses or the form's buttons, then read back texts, values,
 * signals and geometry. Values travel both ways: an opening form takes the selector's value, and a
 * pick on the form shows up in the selector's labels at once. Keyboard tests share a fixture with
 * an active window, since they depend on real focus. Closed forms are deleted through posted
 * events, which the tests flush before checking that a form is gone.
 */
#include "DateTimeSelector.h"

#include "FormDateTime.h"
#include "Screenshot.h"
#include "TestValues.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace DateTimeSelector;
using Common::Conversions::TryEncodeDate;
using Common::Conversions::TryEncodeTime;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the time as a fraction of a day, to be added to a date. The check is EXPECT because
// ASSERT returns without a value and cannot be used in a function that returns one.
TDateTime Time(int hour, int minute, int second, int millisecond = 0)
{
    TDateTime time = 0;
    EXPECT_TRUE(TryEncodeTime(hour, minute, second, millisecond, time));
    return time;
}

// Reads as many fields as the current kind has, so comparing the result with a list checks the
// number of fields as well as their texts.
QStringList FieldTexts(const TDateTimeSelector& selector)
{
    QStringList texts;
    for (int i = 0; i < selector.FieldCount(); ++i)
        texts << selector.Field(i)->text();
    return texts;
}

// Searches the page's children at every depth and returns null when no button carries the tag. A
// button without the property reads as 0, so only nonzero tags identify a button reliably.
QToolButton* PickButton(QWidget* page, int tag)
{
    for (QToolButton* button : page->findChildren<QToolButton*>()) {
        if (button->property("Tag").toInt() == tag)
            return button;
    }
    return nullptr;
}

TEST(DateTimeEncoding, OleDatesRoundTrip)
{
    // The scale counts days, with zero at 30 December 1899; 1 January 2016 is day 42370.
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(2016, 1, 1), 42370.0);
    TDateTime unused = 0;
    // 2023 is not a leap year. Hour 24 and minute 60 each lie one past the last valid value.
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, unused));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, unused));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, unused));

    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(Date(2024, 5, 7) + Time(13, 45, 30, 750), y, mo, d, h, mi, s, ms);
    EXPECT_EQ(QList<int>({ y, mo, d, h, mi, s, ms }), QList<int>({ 2024, 5, 7, 13, 45, 30, 750 }));
    // Just below midnight rounds up to the next day, not to 24:00.
    DecodeDateTime(Date(2024, 5, 7) + 0.9999999999, y, mo, d, h, mi, s, ms);
    // The fraction is about 8.6 microseconds short of a full day, less than half a millisecond, so
    // rounding carries through every time part into the date.
    EXPECT_EQ(QList<int>({ y, mo, d, h, mi, s }), QList<int>({ 2024, 5, 8, 0, 0, 0 }));
    // Beyond the year 9999 or not a number: no parts, the fields stay empty.
    EXPECT_FALSE(DecodeDateTime(3e6, y, mo, d, h, mi, s, ms));
    // NaN makes every ordered comparison false, so a range check that only asks whether the value
    // is too large would let it through.
    EXPECT_FALSE(DecodeDateTime(std::nan(""), y, mo, d, h, mi, s, ms));
}

TEST(DateTimeSelector, NewSelectorHoldsTheFirstOf2016)
{
    TDateTimeSelector selector;
    EXPECT_EQ(selector.DataType(), dtDate);
    // 113 is the standard width of the date kind, but a font with wide digits can raise the
    // minimum above it.
    EXPECT_EQ(selector.size(), QSize(std::max(113, selector.minimumWidth()), 24));
    EXPECT_FALSE(selector.CanBeEmpty());
    EXPECT_EQ(selector.DateTime(), Date(2016, 1, 1));
    EXPECT_FALSE(selector.IsEmpty());
    EXPECT_EQ(FieldTexts(selector), (QStringList { u"2016"_s, u"01"_s, u"01"_s }));
    EXPECT_EQ(selector.Button()->toolTip(), u"Kalendarz (otwórz/zamknij)"_s);

    // CanBeEmpty is still false at this point, so it does not keep code from emptying the fields.
    selector.Clear();
    EXPECT_EQ(FieldTexts(selector), (QStringList { u""_s, u""_s, u""_s }));
    EXPECT_EQ(selector.DateTime(), EmptyDateTime);
    EXPECT_TRUE(selector.IsEmpty());
}

TEST(DateTimeSelector, IncompleteOrImpossibleValuesReadEmpty)
{
    // Emptiness covers more than blank fields: one blank part, or parts that form no real date or
    // time, also read as empty. Midnight is a real time although its value is 0.0, so zero must
    // not be taken for empty.
    const struct
    {
        TDataType Kind;
        QStringList Fields;
        bool Empty;
    } cases[] = {
        { dtDate, { u"2024"_s, u"02"_s, u"31"_s }, true },
        { dtDate, { u"2024"_s, u"02"_s, u"29"_s }, false },
        { dtDate, { u"2023"_s, u"02"_s, u"29"_s }, true },
        { dtDate, { u"2024"_s, u""_s, u"01"_s }, true },
        { dtDate, { u"2024"_s, u"1"_s, u"1"_s }, false }, // typed, not yet padded
        { dtTime, { u"24"_s, u"00"_s, u"00"_s }, true },
        { dtTime, { u"00"_s, u"00"_s, u"00"_s }, false },
        { dtDateTime, { u"2024"_s, u"05"_s, u"07"_s, u"12"_s, u""_s, u"00"_s }, true },
    };
    for (const auto& c : cases) {
        // Names the failing row by its texts, for example 2024|02|31.
        SCOPED_TRACE(c.Fields.join(u'|').toStdString());
        TDateTimeSelector selector;
        selector.SetDataType(c.Kind);
        // Writes the labels directly, past the selector's setters, so the result has to come from
        // the texts as they stand when IsEmpty is called.
        for (int i = 0; i < c.Fields.size(); ++i)
            selector.Field(i)->setText(c.Fields.at(i));
        EXPECT_EQ(selector.IsEmpty(), c.Empty);
    }
}

TEST(DateTimeSelector, ValuesRoundTripPerKind)
{
    // Carries 750 milliseconds on purpose: no kind has a field for them, so they are lost on
    // reading back. The date kind loses the whole time as well, and the time kind loses the date.
    const TDateTime value = Date(2024, 5, 7) + Time(13, 45, 30, 750);
    const struct
    {
        TDataType Kind;
        QStringList Fields;
        TDateTime ReadBack;
    } cases[] = {
        { dtDateTime, { u"2024"_s, u"05"_s, u"07"_s, u"13"_s, u"45"_s, u"30"_s }, Date(2024, 5, 7) + Time(13, 45, 30) },
        { dtDate, { u"2024"_s, u"05"_s, u"07"_s }, Date(2024, 5, 7) },
        { dtTime, { u"13"_s, u"45"_s, u"30"_s }, Time(13, 45, 30) },
    };
    for (const auto& c : cases) {
        TDateTimeSelector selector;
        selector.SetDataType(c.Kind);
        selector.SetDateTime(value);
        EXPECT_EQ(FieldTexts(selector), c.Fields);
        EXPECT_DOUBLE_EQ(selector.DateTime(), c.ReadBack);
    }
}

TEST(DateTimeSelector, EveryFieldWriteIsReported)
{
    TDateTimeSelector selector;
    QSignalSpy spy(&selector, &TDateTimeSelector::OnChange);
    // One signal per field written, so a date gives three, even when the texts stay the same.
    selector.SetDateTime(selector.DateTime()); // also when nothing changes
    EXPECT_EQ(spy.count(), 3);
    selector.SetDataType(dtDateTime);
    // Drops whatever the change of kind reported, so that the next count covers Clear alone: six
    // fields, six signals.
    spy.clear();
    selector.Clear();
    EXPECT_EQ(spy.count(), 6);
    // The signal's argument names the source of the change. For writes made by code that is the
    // selector itself; for a pick in the drop-down it is the clicked button.
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), &selector);
}

TEST(DateTimeSelector, ChangingTheKindKeepsWhatTheValueHolds)
{
    TDateTimeSelector selector;
    selector.SetDataType(dtDateTime);
    EXPECT_EQ(selector.width(), std::max(214, selector.minimumWidth()));
    selector.SetDateTime(Date(2024, 5, 7) + Time(13, 45, 30));
    selector.SetDataType(dtDate);
    EXPECT_EQ(selector.width(), std::max(113, selector.minimumWidth()));
    // Fields that the kind lacks are null, so callers must know the kind before using them.
    EXPECT_EQ(selector.Hour(), nullptr);
    EXPECT_DOUBLE_EQ(selector.DateTime(), Date(2024, 5, 7));
    selector.SetDataType(dtDateTime);
    // The time was dropped on the way through the date kind and does not come back: the hour
    // restarts at 00 instead of 13.
    EXPECT_DOUBLE_EQ(selector.DateTime(), Date(2024, 5, 7));
    EXPECT_EQ(selector.Hour()->text(), u"00"_s);

    // A width set by the view stays.
    selector.resize(300, 24);
    selector.SetDataType(dtTime);
    EXPECT_EQ(selector.width(), 300);
    // The value held midnight, so the time kind shows 00:00:00, which is 0.0 and not empty.
    EXPECT_DOUBLE_EQ(selector.DateTime(), 0.0);
}

// Each field shows its widest number (the year four digits, the others
// two) clear of its box: at the kind's standard width where the font's
// digits fit it, else at the least width where they do, which a view
// narrowing the selector gets too, also after a font change.
TEST(DateTimeSelector, TheFieldsShowTheirWidestNumbersInTheFont)
{
    // Tries all ten digits, because in a proportional font they may differ in width.
    const auto widest = [](const QLabel* field, int digits) {
        int width = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            width = std::max(width, field->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char(digit))));
        return width;
    };
    const auto fieldsFit = [&](const TDateTimeSelector& selector) {
        for (int i = 0; i < selector.FieldCount(); ++i) {
            const QLabel* field = selector.Field(i);
            // In the time kind no field is the year, so each is measured with two digits.
            if (field->contentsRect().width() - 4 < widest(field, field == selector.Year() ? 4 : 2))
                return false;
        }
        return true;
    };
    const struct
    {
        TDataType Type;
        int Standard;
    } kinds[] = { { dtDate, 113 }, { dtTime, 97 }, { dtDateTime, 214 } };
    for (const int pixels : { 8, 12, 16 })
        for (const auto& kind : kinds) {
            SCOPED_TRACE(testing::Message() << pixels << " px, kind " << kind.Type);
            QFont font = QApplication::font();
            font.setPixelSize(pixels);
            TDateTimeSelector selector;
            selector.setFont(font);
            selector.SetDataType(kind.Type);
            // 80 is below every standard width, so Qt stops the resize at the minimum width. That
            // makes the checks below see the narrowest selector a view can force.
            selector.resize(80, 24);
            selector.show();
            EXPECT_TRUE(fieldsFit(selector));
            EXPECT_EQ(selector.width(), selector.minimumWidth());
            EXPECT_EQ(selector.sizeHint().width(), selector.minimumWidth());
            EXPECT_GE(selector.width(), kind.Standard);
            // One pixel narrower would cut a field, unless it is the
            // standard width.
            if (selector.width() > kind.Standard) {
                // The minimum has to be lifted first, or the resize would be held at the old width
                // and the fields would still fit.
                selector.setMinimumWidth(0);
                selector.resize(selector.width() - 1, 24);
                EXPECT_FALSE(fieldsFit(selector));
            }
        }
    // The digits of a small font fit the standard widths.
    QFont small = QApplication::font();
    small.setPixelSize(8);
    TDateTimeSelector selector;
    selector.setFont(small);
    EXPECT_EQ(selector.minimumWidth(), 113);
    // A larger font widens the selector with its digits.
    QFont large = QApplication::font();
    large.setPixelSize(16);
    selector.show();
    selector.setFont(large);
    // 113 was enough for the small font. Asking for it again shows that the minimum rose with the
    // font change on a visible selector.
    selector.resize(113, 24);
    EXPECT_GT(selector.width(), 113);
    EXPECT_TRUE(fieldsFit(selector));
}

TEST(DateTimeSelector, FieldsAreLaidOutAcrossTheWidth)
{
    TDateTimeSelector selector;
    selector.SetDataType(dtDateTime);
    selector.show();
    // The 37 pixels beyond the standard width go between the fields and the button, not into the
    // fields.
    selector.resize(251, 24); // 214 for the fields
    EXPECT_EQ(selector.Year()->geometry(), QRect(0, 0, 49, 24));
    // The year is 49 wide but the month starts at 48, so neighbouring boxes share one pixel
    // column.
    EXPECT_EQ(selector.Month()->x(), 48);
    EXPECT_EQ(selector.Day()->x(), 80);
    EXPECT_EQ(selector.Hour()->x(), 80 + 33 + 4);
    // The button is placed from the right edge: it starts at 219, is 27 wide and ends 5 pixels
    // before the selector does.
    EXPECT_EQ(selector.Button()->geometry(), QRect(251 - 32, 0, 27, 24));
    // QRect::right() is the last pixel inside the rectangle, one less than x plus width, hence the
    // + 1.
    EXPECT_LE(selector.Second()->geometry().right() + 1, 214);
}

// A selector between two edits in a shown window, focused.
class DateTimeSelectorKeys : public ::testing::Test
{
protected:
    // The three widgets are created in the order in which Tab should visit them, because Qt's
    // default tab order follows creation. Focus can only be checked once the window is active, so
    // a failed wait ends the setup.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&FWindow);
        FBefore = new QLineEdit(&FWindow);
        FSelector = new TDateTimeSelector(&FWindow);
        FAfter = new QLineEdit(&FWindow);
        layout->addWidget(FBefore);
        layout->addWidget(FSelector);
        layout->addWidget(FAfter);
        FWindow.show();
        QApplication::setActiveWindow(&FWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow, TestWait::DeadlockGuardMs));
        FSelector->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(FSelector->hasFocus());
    }

    // Sends the keys to the selector whatever has the focus, while Press follows the focus. Tab
    // tests need the latter, since the focus can move between presses.
    void Type(const QString& keys) { QTest::keyClicks(FSelector, keys); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Owns the layout and the three child widgets, which are deleted with it; the pointers below
    // must not be deleted separately.
    QWidget FWindow;
    QLineEdit* FBefore = nullptr;
    TDateTimeSelector* FSelector = nullptr;
    QLineEdit* FAfter = nullptr;
};

TEST_F(DateTimeSelectorKeys, TypedDigitsFillAndAdvance)
{
    EXPECT_EQ(FSelector->ActiveIndex(), 0);
    Type(u"1999"_s); // clamped into 2000..2099
    EXPECT_EQ(FSelector->Year()->text(), u"2000"_s);
    EXPECT_EQ(FSelector->ActiveIndex(), 1);
    // A 1 may still become 10, 11 or 12, so the month stays active and unpadded until a second
    // digit arrives.
    Type(u"1"_s);
    EXPECT_EQ(FSelector->Month()->text(), u"1"_s);
    EXPECT_EQ(FSelector->ActiveIndex(), 1);
    Type(u"2"_s);
    EXPECT_EQ(FSelector->Month()->text(), u"12"_s);
    EXPECT_EQ(FSelector->ActiveIndex(), 2);
    Type(u"4"_s); // 40 > 31: final at once
    EXPECT_EQ(FSelector->Day()->text(), u"04"_s);
    EXPECT_DOUBLE_EQ(FSelector->DateTime(), Date(2000, 12, 4));
}

TEST_F(DateTimeSelectorKeys, HourDigitsRestartWhenTooLarge)
{
    FSelector->SetDataType(dtTime);
    // 30 would exceed 23, so no second digit can follow: the 3 is padded and the minute becomes
    // active.
    Type(u"3"_s);
    EXPECT_EQ(FSelector->Hour()->text(), u"03"_s);
    EXPECT_EQ(FSelector->ActiveIndex(), 1);
    Press(Qt::Key_Left);
    // The 2 waits, as 20 to 23 are possible. The 5 would make 25, so the entry starts over with 5,
    // which is final at once because 50 is too large as well.
    Type(u"25"_s);
    EXPECT_EQ(FSelector->Hour()->text(), u"05"_s);
    EXPECT_EQ(FSelector->ActiveIndex(), 1);
}

TEST_F(DateTimeSelectorKeys, UpAndDownWrapAroundTheRange)
{
    FSelector->Clear();
    // An empty year counts as its minimum, 2000: Up gives 2001, and Down wraps to 2099, from where
    // Up wraps back to 2000.
    Press(Qt::Key_Up);
    EXPECT_EQ(FSelector->Year()->text(), u"2001"_s);
    FSelector->Clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(FSelector->Year()->text(), u"2099"_s);
    Press(Qt::Key_Up);
    EXPECT_EQ(FSelector->Year()->text(), u"2000"_s);
}

TEST_F(DateTimeSelectorKeys, LeavingCommitsTheActiveField)
{
    FSelector->Clear();
    Press(Qt::Key_Right);
    Press(Qt::Key_Left); // committing the empty year writes its minimum
    EXPECT_EQ(FSelector->Year()->text(), u"2000"_s);
    Press(Qt::Key_Right);
    Type(u"1"_s);
    // The lone 1 was still waiting for a second digit; losing the focus ends the entry and pads
    // it.
    FAfter->setFocus();
    EXPECT_EQ(FSelector->Month()->text(), u"01"_s);
}

TEST_F(DateTimeSelectorKeys, TabWalksTheFieldsThenLeaves)
{
    // Tab first moves within the selector, from field 0 to field 2. Only from the last field does
    // it pass the focus on.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(FSelector->hasFocus());
    EXPECT_EQ(FSelector->ActiveIndex(), 2);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(FAfter->hasFocus());

    FSelector->setFocus(Qt::TabFocusReason);
    // Entering by Tab starts at the first field again, not at the one that was active on leaving.
    // From there Shift+Tab has no earlier field and leaves backwards.
    EXPECT_EQ(FSelector->ActiveIndex(), 0);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(FBefore->hasFocus());
}

TEST_F(DateTimeSelectorKeys, ClickingAFieldMakesItActive)
{
    // The focus is moved away first, so that the click has to bring it back as well as choose the
    // field.
    FAfter->setFocus();
    QTest::mouseClick(FSelector->Day(), Qt::LeftButton);
    EXPECT_TRUE(FSelector->hasFocus());
    EXPECT_EQ(FSelector->ActiveIndex(), 2);
    Type(u"9"_s);
    EXPECT_EQ(FSelector->Day()->text(), u"09"_s);
}

TEST(DateTimeSelectorDropDown, OpensBelowOrAboveAndStaysOnTheScreen)
{
    // The first case fits below: 100 + 24 = 124, and 124 + 327 = 451 is within 700. In the second,
    // 624 + 327 = 951 is not, so the form ends at the selector's top, starting at 273. In the
    // third, 900 + 413 passes 1000, so x becomes 587.
    const QRect workArea(0, 0, 1000, 700);
    const QSize form(413, 327);
    EXPECT_EQ(DropDownPosition(QRect(100, 100, 113, 24), form, workArea), QPoint(100, 124));
    // Near the bottom it opens above the selector.
    EXPECT_EQ(DropDownPosition(QRect(100, 600, 113, 24), form, workArea), QPoint(100, 600 - 327));
    // Near the right edge it is moved back onto the screen.
    EXPECT_EQ(DropDownPosition(QRect(900, 100, 113, 24), form, workArea), QPoint(1000 - 413, 124));
}

TEST(DateTimeSelectorDropDown, ButtonOpensAndClosesWithoutReopening)
{
    QWidget window;
    auto* selector = new TDateTimeSelector(&window);
    window.show();
    selector->Button()->click();
    TDateTimeForm* form = selector->DropForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->DataPanelVisible());
    EXPECT_FALSE(form->ClearVisible()); // CanBeEmpty is false
    EXPECT_EQ(form->DataType(), dtDate);
    // The form starts from the selector's value, here the default 2016-01-01.
    EXPECT_EQ(form->Year, 2016);

    // QPointer turns null when its object is deleted, so the form can be watched without touching
    // freed memory.
    QPointer<TDateTimeForm> watched(form);
    selector->Button()->click();
    EXPECT_EQ(selector->DropForm(), nullptr);
    // The same click must not open it again at once: the next click follows
    // straight away, well inside the 300 ms that block a reopening.
    selector->Button()->click();
    EXPECT_EQ(selector->DropForm(), nullptr);
    // Deferred deletion needs an event loop to run, and the test has none at this point, so the
    // pending deletions are delivered by hand. The selector has already let go of the form by
    // then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    // Once the block has passed, a click opens it.
    QTest::qWait(350);
    selector->Button()->click();
    EXPECT_NE(selector->DropForm(), nullptr);
}

TEST(DateTimeSelectorDropDown, PicksGoToTheSelectorAtOnce)
{
    QWidget window;
    auto* selector = new TDateTimeSelector(&window);
    // Set before the form opens, because it decides whether the form offers its clear button.
    selector->SetCanBeEmpty(true);
    window.show();
    selector->Button()->click();
    TDateTimeForm* form = selector->DropForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ClearVisible());
    EXPECT_EQ(form->Calendar->currentWidget(), form->Years);

    QSignalSpy spy(selector, &TDateTimeSelector::OnChange);
    QToolButton* year = PickButton(form->Years, 2024);
    ASSERT_NE(year, nullptr);
    year->click();
    EXPECT_EQ(selector->Year()->text(), u"2024"_s);
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), year);
    // A year pick already leaves a valid date, 2024-01-01, yet the form stays open and moves on to
    // the months. Only the day pick ends the choice.
    EXPECT_EQ(form->Calendar->currentWidget(), form->Months);
    PickButton(form->Months, 5)->click();
    EXPECT_EQ(selector->Month()->text(), u"05"_s);
    EXPECT_EQ(form->Calendar->currentWidget(), form->Days);
    // Must be set before the click, which closes the form and leaves the plain pointer unusable
    // once the deletion runs.
    QPointer<TDateTimeForm> watched(form);
    PickButton(form->Days, 7)->click(); // a valid date closes a date drop-down
    EXPECT_EQ(selector->DropForm(), nullptr);
    EXPECT_DOUBLE_EQ(selector->DateTime(), Date(2024, 5, 7));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST(DateTimeSelectorDropDown, DestroyingTheSelectorDestroysAnOpenDropDown)
{
    auto window = std::make_unique<QWidget>();
    auto* selector = new TDateTimeSelector(window.get());
    window->show();
    selector->Button()->click();
    QPointer<TDateTimeForm> form(selector->DropForm());
    ASSERT_FALSE(form.isNull());
    // Deletes the selector as a child of the window. No posted events are flushed afterwards, so
    // the form has to be destroyed right here and not merely scheduled for deletion.
    window.reset();
    EXPECT_TRUE(form.isNull());
}

TEST(DateTimeForm, DaysPageFollowsTheMonth)
{
    TDateTimeForm form;
    form.SetDataType(dtDate);
    form.SetDateTime(Date(2024, 5, 7)); // May 2024 starts on a Wednesday
    form.Calendar->setCurrentWidget(form.Days);
    const QList<QLabel*> headers = form.Days->findChildren<QLabel*>();
    ASSERT_EQ(headers.size(), 7);
    EXPECT_EQ(headers.first()->text(), u"Pon."_s);
    EXPECT_EQ(headers.last()->text(), u"Nie."_s);
    const QList<QToolButton*> days = form.Days->findChildren<QToolButton*>();
    ASSERT_EQ(days.size(), 31);
    QToolButton* first = PickButton(form.Days, 1);
    // The week starts on Monday, so Wednesday is the third column, index 2. The 6th, five days
    // later, wraps to the first column of the next row.
    EXPECT_EQ(first->x(), headers.at(2)->x());
    EXPECT_EQ(PickButton(form.Days, 6)->x(), headers.at(0)->x()); // next Monday
    EXPECT_GT(PickButton(form.Days, 6)->y(), first->y());
    EXPECT_TRUE(PickButton(form.Days, 7)->isChecked());
    EXPECT_FALSE(PickButton(form.Days, 8)->isChecked());

    form.Month = 2;
    // Days is already the current page and selecting it again would change nothing, so the test
    // leaves and returns to have the page follow the new month.
    form.Calendar->setCurrentWidget(form.Years);
    form.Calendar->setCurrentWidget(form.Days);
    // findChildren counts hidden buttons too, so the 31 buttons for May must be gone, not just
    // covered. February 2024 has 29 days.
    EXPECT_EQ(form.Days->findChildren<QToolButton*>().size(), 29);
}

TEST(DateTimeForm, ButtonsSetTheWholeValue)
{
    TDateTimeForm form;
    form.SetDataType(dtDate);
    EXPECT_EQ(form.SetNow->text(), u"Dzisiaj"_s);
    form.SetMaxClick();
    EXPECT_DOUBLE_EQ(form.DateTime(), Date(2050, 12, 31));
    EXPECT_TRUE(form.OK->isEnabled());
    form.SetMinClick();
    EXPECT_DOUBLE_EQ(form.DateTime(), Date(2016, 1, 1));
    EXPECT_EQ(form.DataPanel->text(), u"01-01-2016"_s);

    QList<int> cleared;
    // Clearing reports the month as -1, and exactly once, so a handler must treat that value as no
    // month.
    form.OnMonthEnter = [&](QObject*, int value) { cleared << value; };
    form.ClearClick();
    EXPECT_EQ(cleared, QList<int> { -1 });
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_EQ(form.DateTime(), EmptyDateTime);
    EXPECT_EQ(form.DataPanel->text(), u"DD-MM-RRRR"_s);

    form.SetDataType(dtTime);
    EXPECT_EQ(form.SetNow->text(), u"Teraz"_s);
    EXPECT_EQ(form.Calendar->currentWidget(), form.Hours);
    form.SetNowClick();
    EXPECT_NE(form.DateTime(), EmptyDateTime);
    // Below one day, so the time kind takes only the time of day from the clock and no date.
    EXPECT_LT(form.DateTime(), 1.0);
}

TEST(DateTimeForm, TabsSwitchOnlyWhileTheValueIsWhole)
{
    TDateTimeForm form;
    form.SetDataType(dtDateTime);
    // With no whole value the form refuses the switch and stays on the years. Once SetMinClick has
    // filled every part, the same call succeeds.
    form.ClearClick();
    form.Calendar->setCurrentWidget(form.Hours);
    EXPECT_EQ(form.Calendar->currentWidget(), form.Years);
    form.SetMinClick();
    form.Calendar->setCurrentWidget(form.Hours);
    EXPECT_EQ(form.Calendar->currentWidget(), form.Hours);
}

TEST(DateTimeForm, EscClosesIt)
{
    // Allocated with new because closing makes the form delete itself; a form on the stack would
    // be destroyed twice.
    QPointer<TDateTimeForm> form(new TDateTimeForm);
    QSignalSpy closed(form.data(), &TDateTimeForm::Closed);
    form->show();
    QTest::keyClick(form.data(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

} // namespace

namespace {

// Renders the drop-down and a selector beside the test program.
TEST(DateTimeForm, ScreenshotRenders)
{
    TDateTimeForm form;
    form.SetDataType(dtDateTime);
    form.SetDateTime(Date(2024, 5, 7) + Time(13, 45, 30));
    form.Calendar->setCurrentWidget(form.Days);
    form.show();
    const QImage dropDown
        = AppTest::CheckScreenshot(form, u"DateTimeForm"_s, { form.ToolBar, form.Calendar, form.Days });
    // Divides out the screen's pixel ratio, so the expected size also holds on a scaled display.
    EXPECT_EQ(dropDown.deviceIndependentSize().toSize(), QSize(413, 360));

    TDateTimeSelector selector;
    selector.SetDataType(dtDateTime);
    selector.show();
    AppTest::CheckScreenshot(selector, u"DateTimeSelector"_s,
        { selector.Year(), selector.Month(), selector.Day(), selector.Hour(), selector.Minute(), selector.Second(),
            selector.Button() });
}

} // namespace
