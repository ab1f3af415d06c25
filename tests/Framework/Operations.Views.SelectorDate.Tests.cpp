/*
 * Takes a date from a selector and checks both outcomes: a complete date is handed over, while a
 * cleared selector brings up an error box, leaves the output untouched and gets the focus.
 */
#include "Operations.Views.SelectorDate.h"

#include "DateTimeSelector.h"
#include "TestWait.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

TEST(SelectorDate, AnIncompleteDateIsRefusedWithTheSelectorFocused)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* selector = new TDateTimeSelector(&window);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->setGeometry(4, 30, 250, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, TestWait::DeadlockGuardMs));

    TDateTime date = 0;
    ASSERT_TRUE(Common::Conversions::TryEncodeDate(2025, 3, 5, date));
    selector->SetDateTime(date);
    // A marker value that shows whether the call wrote to it.
    TDateTime value = 7;
    EXPECT_TRUE(Operations::Views::SelectorDate::TryTakeDate(*selector, value));
    EXPECT_EQ(value, date);

    selector->Clear();
    // Focus starts elsewhere, so the last check shows that the refusal moved it.
    other->setFocus();
    QString message;
    {
        TModalAnswerer answerer;
        // The answer is prepared before the call because a modal message box blocks until it is
        // closed.
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        value = 7;
        EXPECT_FALSE(Operations::Views::SelectorDate::TryTakeDate(*selector, value));
        ASSERT_EQ(answerer.Titles.size(), 1);
        EXPECT_EQ(answerer.Titles.first(), QString::fromUtf8("Błąd"));
    }
    EXPECT_EQ(message, QString::fromUtf8("Podana data jest niepełna lub nieprawidłowa."));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(selector->hasFocus() || selector->isAncestorOf(QApplication::focusWidget()));
}

} // namespace
