// The last-receipt view against the scripted printer: the five tabs, copy
// following the active tab, a failed read, the picture.
#include "Operations.Views.LastReceipt.h"

#include "LongReadsTestSupport.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>

#include <atomic>
#include <memory>

using namespace LongReadsTest;

namespace {

// The last receipt with two items, no deposit and one payment form.
TEmulatorReply LastReceiptAnswer(const QByteArray& payload)
{
    // Drops the two closing characters and splits the rest: "1;2?l" gives "1" and "2", so index is
    // 2. A missing or non-numeric index counts as 0.
    const QList<QByteArray> parts = payload.chopped(2).split(';');
    const int index = parts.value(1).toInt();
    if (payload == "0;0?l")
        return TEmulatorReply::Frame("0?l2/0/15/2024-05-17 10:00\r");
    // Indexes 0 and 1 give items numbered 1 and 2; index 2 gets the bare "1?l", which ends the
    // list.
    if (parts.first() == "1")
        return TEmulatorReply::Frame(index < 2 ? "1?l" + QByteArray::number(index + 1) + "/Chleb\r" : "1?l");
    // One payment form at index 0, then the bare answer that ends this list as well.
    if (parts.first() == "3")
        return TEmulatorReply::Frame(index < 1 ? QByteArray("3?l1/0/5.00/\r") : "3?l");
    if (payload == "8;0?l")
        return TEmulatorReply::Frame("8?l2.00\r");
    // The list of deposits ends at its first question.
    if (parts.first() == "2")
        return TEmulatorReply::Frame("2?l");
    // Whatever is not scripted stays unanswered. This covers "7;0?l", the question for the EFT
    // data.
    return TEmulatorReply::Silence();
}

// One read with the EFT data wanted but not answered. It must still fill the other tabs, and the
// copy must take the text of the tab in front.
TEST_F(LongReadViewTest, LastReceiptReadFillsTheTabsAndCopyFollowsTheActiveTab)
{
    auto view = Make<TLastReceiptView>(76);
    ASSERT_TRUE(view);
    view->resize(560, 420);
    EXPECT_TRUE(view->SkipEFTCheck->isChecked());
    EXPECT_FALSE(view->ButtonCopy->isEnabled());
    // Ticked by default, which would leave the EFT question out of the exchange checked below.
    view->SkipEFTCheck->setChecked(false);
    // Moved off the first tab so that the return to index 0 after the read can be seen.
    view->Receipt->setCurrentIndex(2);
    Printer.SetResponder([](const TEmulatorRequest& request) { return LastReceiptAnswer(request.Payload); });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Each list is asked until its bare answer: two items take three questions, no deposits take
    // one, and one payment form takes two. The silence after "7;0?l" does not stop the read, so
    // "8;0?l" follows.
    EXPECT_EQ(
        Sent(), QList<QByteArray>({ "0;0?l", "1;0?l", "1;1?l", "1;2?l", "2;0?l", "3;0?l", "3;1?l", "7;0?l", "8;0?l" }));
    EXPECT_EQ(view->Receipt->currentIndex(), 0);
    EXPECT_TRUE(Text(view->SummaryMemo).startsWith(U("Stan paragonu: 2 - zamknięty\n")));
    EXPECT_EQ(Text(view->LinesMemo).count(QStringLiteral("--- Numer pozycji")), 2);
    EXPECT_TRUE(Text(view->DepositsMemo).isEmpty());
    EXPECT_TRUE(Text(view->PaymentFormsMemo).contains(U("Rodzaj formy płatności: 0 - Gotówka")));
    // The EFT data did not come: its line, then the cashback.
    EXPECT_EQ(Text(view->EFTMemo), U("Błąd odczytu danych transakcji EFT\nKwota cashback: 2.00"));
    ASSERT_TRUE(view->ButtonCopy->isEnabled());
    view->ButtonCopy->click();
    // The memo separates lines with LF, the clipboard with CRLF.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(U("Stan paragonu: 2 - zamknięty\r\n")));
    view->Receipt->setCurrentIndex(1);
    view->ButtonCopy->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("--- Numer pozycji: 1 ---\r\n")));

    view->show();
    view->Receipt->setCurrentIndex(0);
    AppTest::CheckScreenshot(*view, QStringLiteral("LastReceiptView"),
        { view->SummaryVersion, view->LineVersion, view->Receipt, view->SkipEFTCheck, view->ButtonCopy,
            view->ButtonRead });
}

// A second read that breaks off halfway must leave the texts of the first one standing.
TEST_F(LongReadViewTest, LastReceiptFailureShowsNothingOfTheRead)
{
    auto view = Make<TLastReceiptView>(76);
    ASSERT_TRUE(view);
    Printer.SetResponder([](const TEmulatorRequest& request) { return LastReceiptAnswer(request.Payload); });
    view->ButtonRead->click();
    const QString before = Text(view->SummaryMemo);
    ASSERT_FALSE(before.isEmpty());
    // The EFT box was left ticked here, so the tab says that the data was skipped and not that it
    // failed.
    EXPECT_EQ(Text(view->EFTMemo), U("(pominięto odczyt danych EFT)"));
    // Payment forms never answer.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        // The summary, items and deposits are asked before the payment forms, so the failure comes
        // when part of the new receipt has already arrived.
        return request.Payload.startsWith("3;") ? TEmulatorReply::Silence() : LastReceiptAnswer(request.Payload);
    });
    view->SummaryVersion->setCurrentIndex(4);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Text(view->SummaryMemo), before);
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

} // namespace
