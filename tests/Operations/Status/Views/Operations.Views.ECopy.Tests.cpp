// The electronic-copy view against the scripted printer: one answer per
// click in the readable notation, the range choice kept.
#include "Operations.Views.ECopy.h"

#include "DateTimeSelector.h"
#include "LongReadsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>

#include <atomic>
#include <memory>

using namespace LongReadsTest;

namespace {

TEST_F(LongReadViewTest, ECopyReadShowsOneAnswerInTheReadableNotation)
{
    auto view = Make<TECopyView>(108);
    ASSERT_TRUE(view);
    // A new view starts with the date range chosen, so the date fields are enabled and the number
    // fields are not.
    EXPECT_TRUE(view->UseDates->isChecked());
    EXPECT_TRUE(view->FDate1->isEnabled());
    EXPECT_FALSE(view->Number1->isEnabled());
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Frame("@EP0/abc\rdef\x01"); });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QDate today = QDate::currentDate();
    // The untouched date fields cover the twelve months up to today, each sent as eight digits
    // with the day first and a carriage return between them.
    const QByteArray dates = today.addMonths(-12).toString(QStringLiteral("ddMMyyyy")).toLatin1() + '\r'
        + today.toString(QStringLiteral("ddMMyyyy")).toLatin1();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0@EP0/1/\r" + dates + "\r1/" }));
    // Control characters in the answer are shown by name in angle brackets: the carriage return
    // becomes <CR> and byte 1 becomes <SOH>, while printable text stays as received.
    EXPECT_EQ(Text(view->Data), QStringLiteral("@EP0/abc<CR>def<SOH>"));

    view->UseNumbers->click();
    EXPECT_FALSE(view->FDate1->isEnabled());
    EXPECT_TRUE(view->Number2->isEnabled());
    view->UseBigPackets->setChecked(true);
    view->Action->setCurrentIndex(1);
    view->Number1->setText(QStringLiteral(" 10 "));
    view->Number2->setText(QStringLiteral("20"));
    // A read that fails leaves the memo empty.
    Printer.SetResponder([](const TEmulatorRequest&) { return TEmulatorReply::Silence(); });
    view->ButtonRead->click();
    EXPECT_EQ(Errors.size(), 1);
    // Three fields differ from the first request, after the range, the packet size and the action
    // were changed. The number goes out as typed, with the spaces around 10.
    EXPECT_EQ(Sent().last(), QByteArray("1@EP1/2/\r 10 \r20\r1/"));
    EXPECT_TRUE(Text(view->Data).isEmpty());

    view->SaveState();
    // The first view is destroyed before the second is made, so the range, number and packet size
    // can come back just through the saved state.
    view.reset();
    auto again = Make<TECopyView>(108);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->UseNumbers->isChecked());
    EXPECT_TRUE(again->Number1->isEnabled());
    EXPECT_FALSE(again->FDate2->isEnabled());
    EXPECT_EQ(again->Number2->text(), QStringLiteral("20"));
    EXPECT_TRUE(again->UseBigPackets->isChecked());
}

} // namespace
