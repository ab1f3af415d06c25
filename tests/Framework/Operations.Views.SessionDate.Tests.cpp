/*
 * Checks two small helpers: one carries the last chosen date from one selector to the next through
 * a TSessionDate, the other raises labels to the height their text needs.
 */
#include "Operations.Views.SessionDate.h"

#include "DateTimeSelector.h"
#include "FormDateTime.h"
#include "UI.LabelFit.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLabel>

using namespace Operations::Views::SessionDate;

TEST(SessionDate, StartsAsTodayAndThenKeepsTheLastChosenDate)
{
    TSessionDate remembered;
    TDateTimeSelector selector;
    // Nothing is remembered yet, so restoring fills in today and marks the date as assigned.
    RestoreSessionDate(remembered, &selector);
    // Dates count days from 1899-12-30, so the day difference is the expected value, with no time
    // part.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_TRUE(remembered.Assigned);
    EXPECT_DOUBLE_EQ(selector.DateTime(), today);

    selector.SetDateTime(today - 10);
    RememberSessionDate(remembered, &selector);
    TDateTimeSelector reopened;
    RestoreSessionDate(remembered, &reopened);
    EXPECT_DOUBLE_EQ(reopened.DateTime(), today - 10);
}

// Each label stands for one case: an empty one still gets a full text line and a wrapped one more,
// while auto-sized, zero-width and already tall labels keep their height.
TEST(LabelFit, GrowsFixedLabelsOnlyAndNeverShrinks)
{
    QWidget root;
    auto* empty = new QLabel(&root);
    empty->setGeometry(0, 0, 100, 1);
    auto* wrapped = new QLabel(QStringLiteral("bardzo długi tekst etykiety, który się zawija"), &root);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(0, 0, 40, 1);
    auto* autoSized = new QLabel(QStringLiteral("tekst"), &root);
    autoSized->setProperty("AutoSize", true);
    autoSized->setGeometry(0, 0, 100, 1);
    auto* zeroWidth = new QLabel(QStringLiteral("tekst"), &root);
    zeroWidth->setGeometry(0, 0, 0, 1);
    auto* tall = new QLabel(QStringLiteral("tekst"), &root);
    tall->setGeometry(0, 0, 100, 500);
    UI::LabelFit::FitLabels(&root);
    UI::LabelFit::FitLabels(nullptr);
    const int oneLine = QFontMetrics(empty->font()).height();
    EXPECT_GE(empty->height(), oneLine);
    EXPECT_GT(wrapped->height(), empty->height());
    EXPECT_EQ(autoSized->height(), 1);
    EXPECT_EQ(zeroWidth->height(), 1);
    EXPECT_EQ(tall->height(), 500);
}
