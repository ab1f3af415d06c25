/*
 * Runs the fiscal-memory view and the configuration-changes view, both record reads, against a
 * scripted printer. A read sends an opening request with the start of the range, then repeats a
 * "next" request until the closing answer or a limit. Script answers that repeated request by its
 * count and leaves the opening one in silence, which these reads accept. The checks then look at
 * the requests sent, the memo, the copy button and the state kept between two views.
 */
#include "Operations.Views.ConfigChanges.h"
#include "Operations.Views.FiscalMemory.h"

#include "DateTimeSelector.h"
#include "Protocol.Commands.FiscalMemory.h"
#include "StatusRecordsTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <memory>

using namespace StatusRecordsTest;

namespace {

// The record that ends a fiscal-memory read; its fields 24;05;17;23;59;59 appear in the memo as
// 24-05-17 23:59:59.
const QByteArray EndRecord = "25;0;0#X24;05;17;23;59;59;";

// Adds scripted answers that depend on how often the next-record request has come.
class RecordReadViewTest : public StatusRecordsViewTest
{
protected:
    // Answers every request holding next with answer(n), n counted from 1;
    // everything else with silence.
    void Script(const QByteArray& next, std::function<TEmulatorReply(int)> answer)
    {
        // The responder outlives this call and may be copied, so the count is shared through a
        // pointer: copies go on with one count, and a new Script starts again from 1.
        auto count = std::make_shared<std::atomic<int>>(0);
        Printer.SetResponder([=](const TEmulatorRequest& request) {
            if (request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == next)
                return answer(++*count);
            return TEmulatorReply::Silence();
        });
    }

    // Frames the payload without a check, the form used for the fiscal-memory records here.
    static TEmulatorReply Plain(const QByteArray& payload) { return TEmulatorReply::Frame(payload, TCheck::None); }
};

// The range start is either a date or a number, shown in the same place. The second view must come
// up with the choices the first one saved.
TEST_F(RecordReadViewTest, FiscalMemoryRangeShowsTheSelectorOrTheNumberInOnePlace)
{
    {
        auto* view = Make<TFiscalMemoryView>(62);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->FromDateAndTime->isHidden());
        EXPECT_TRUE(view->FromNumber->isHidden());
        // The date as wide as its fields need.
        EXPECT_EQ(view->FromDateAndTime->geometry(),
            QRect(
                view->FromNumber->pos(), QSize(view->FromDateAndTime->sizeHint().width(), view->FromNumber->height())));
        Choose(view->RangeType, 1);
        EXPECT_TRUE(view->FromDateAndTime->isHidden());
        EXPECT_FALSE(view->FromDateAndTime->isEnabled());
        EXPECT_FALSE(view->FromNumber->isHidden());
        view->Version->setCurrentIndex(6);
        view->HexadecimalFormat->setChecked(true);
        view->FromNumber->setText(QStringLiteral("77"));
        view->SaveState();
        // Removed before the second view is made, so that one has just the saved state to go by.
        delete view;
    }
    auto* view = Make<TFiscalMemoryView>(62);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RangeType->currentIndex(), 1);
    EXPECT_TRUE(view->FromDateAndTime->isHidden());
    EXPECT_FALSE(view->FromNumber->isHidden());
    EXPECT_EQ(view->Version->currentIndex(), 6);
    EXPECT_TRUE(view->HexadecimalFormat->isChecked());
    EXPECT_EQ(view->FromNumber->text(), QStringLiteral("77"));
}

// The shortest read there is: the opening request, then one next-record request that already
// brings the end record.
TEST_F(RecordReadViewTest, FiscalMemoryReadShowsTheRecordsAndCopiesThem)
{
    auto* view = Make<TFiscalMemoryView>(62);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ButtonCopy->isEnabled());
    // An empty start moment goes as the day before the zero date.
    view->FromDateAndTime->Clear();
    Script("27#s", [](int) { return Plain(EndRecord); });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The opening request got silence, yet the read went on to "27#s" and no error was raised.
    EXPECT_EQ(AppTest::FramePayloads(Printer), QList<QByteArray>({ "25;99;12;29;00;00;00#s", "27#s" }));
    const QStringList shown = view->DataMemo->toPlainText().split(u'\n');
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("--- Rekord nr 1 ---"), U("Rodzaj rekordu: Koniec rekordów w pamięci fiskalnej"),
            U("Data i czas zapisu: 24-05-17 23:59:59") }));
    EXPECT_TRUE(view->ButtonCopy->isEnabled());
    view->ButtonCopy->click();
    // Lines are joined with CRLF for the clipboard, with one more at the end, while the memo uses
    // LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// First a read that succeeds, then one that breaks off; the memo must still show the first.
TEST_F(RecordReadViewTest, AFailedReadKeepsWhatTheMemoShowed)
{
    auto* view = Make<TFiscalMemoryView>(62);
    ASSERT_NE(view, nullptr);
    Choose(view->RangeType, 1);
    Script("27#s", [](int) { return Plain(EndRecord); });
    view->ButtonRead->click();
    const QString before = view->DataMemo->toPlainText();
    ASSERT_FALSE(before.isEmpty());

    Script("27#s", [](int n) {
        // One good record arrives before the silence, so a view that wrote records to the memo as
        // they came would fail the check below.
        return n == 1 ? Plain("10;0;0#X24;05;17;23;59;10;1;0;0;0/1/2/3/4/5/6/7/") : TEmulatorReply::Silence();
    });
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(view->DataMemo->toPlainText(), before);
    EXPECT_TRUE(view->ButtonCopy->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

// Records of unknown types add no text but still count towards the limit, which is what ends this
// read.
TEST_F(RecordReadViewTest, AReadOfUnknownRecordsUpToTheLimitShowsOnlyTheLimitLine)
{
    auto* view = Make<TFiscalMemoryView>(62);
    ASSERT_NE(view, nullptr);
    Choose(view->RangeType, 1);
    // Captured without sending, every answer is empty and of no known type.
    Session.BeginCapture(true);
    view->ButtonRead->click();
    // The capture ends before the checks, so a failed one cannot leave the session capturing.
    Session.EndCapture();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(view->DataMemo->toPlainText(), QStringLiteral("--- przerwano po 50000 rekordach (limit) ---"));
    // The memo is not empty, but the limit line is no record, so there is nothing to copy.
    EXPECT_FALSE(view->ButtonCopy->isEnabled());
}

// The first answer carries one change and the second, a bare "0", ends the log.
TEST_F(RecordReadViewTest, ConfigChangesReadShowsTheLog)
{
    auto* view = Make<TConfigChangesView>(175);
    ASSERT_NE(view, nullptr);
    Script("1?rc", [](int n) {
        return TEmulatorReply::Frame(n == 1 ? QByteArray("1@rc3/1/2024-05-17 10:00\rA\rB\rC\r") : QByteArray("0"));
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QList<QByteArray> sent = AppTest::FramePayloads(Printer);
    // The opening request with the range, then "1?rc" twice: once for the change and once for the
    // end.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].startsWith("0;") && sent[0].endsWith(";23;59;59?rc")) << sent[0].toStdString();
    EXPECT_EQ(view->DataMemo->toPlainText().split(u'\n'),
        QStringList({ QStringLiteral("Numer: 3, Typ: 1, Data: 2024-05-17 10:00"), QStringLiteral("Opis: A"),
            U("Wartość poprzednia: B"), U("Wartość po zmianie: C"), QString(),
            QStringLiteral("--- KONIEC ODCZYTU ---") }));
    EXPECT_TRUE(view->ButtonCopy->isEnabled());
}

// Both views share a base class, so the same checks run on either through TRecordReadView.
TEST_F(RecordReadViewTest, TheRecordReadsRefuseToBeRecordedAndOnlyTheReadFollowsTheConnection)
{
    const struct
    {
        int Id;
        const char* Reason;
    } cases[] = {
        { 62, "Odczyt pamięci fiskalnej nie może być nagrany; wykonaj go z jego widoku." },
        { 175, "Odczyt zmian konfiguracji nie może być nagrany; wykonaj go z jego widoku." },
    };
    for (const auto& c : cases) {
        auto* view = Make<TRecordReadView>(c.Id);
        ASSERT_NE(view, nullptr);
        QString reason;
        EXPECT_FALSE(view->Recordable(reason));
        EXPECT_EQ(reason, U(c.Reason));
        EXPECT_EQ(view->PrimaryButton(), view->ButtonRead);
        // The copy button needs no printer, so losing the connection must disable the read button
        // alone. Copy is switched on by hand before the second call, since no read has filled the
        // memo.
        view->SetActionsEnabled(false);
        EXPECT_FALSE(view->ButtonRead->isEnabled());
        view->ButtonCopy->setEnabled(true);
        view->SetActionsEnabled(false);
        EXPECT_TRUE(view->ButtonCopy->isEnabled());
    }
}

} // namespace
