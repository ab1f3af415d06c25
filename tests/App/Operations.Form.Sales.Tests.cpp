// A sale recorded and played back through the operations window.
#include "../Operations/Sales/Views/SalesViewsTestSupport.h"
#include "ImageStore.h"
#include "ModalAnswerer.h"
#include "Operations.Form.h"
#include "Operations.Views.ReceiptLine.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>

using namespace SalesTest;

namespace {

using SalesRecordingTest = SalesViewTest;

// Recording must capture the operations in a form that, when played, sends the very same packets
// as the original sale.
TEST_F(SalesRecordingTest, TheOperationsWindowRecordsAndPlaysASale)
{
    TImageStore images;
    // No answers are queued, since no dialog is expected here.
    TModalAnswerer noUnexpectedDialogs;
    // Recordings left by an earlier run could upset the count of 3 below.
    QDir(TOperationsForm::RecordingsFolder()).removeRecursively();
    auto form = std::make_unique<TOperationsForm>(nullptr, &Session);
    for (const int id : { 7, 8, 9, 10, 139 }) {
        TOperationView* view = form->SelectOperation(id);
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(form->Placeholder(), nullptr) << id;
    }

    // Recording starts before the first operation is run, so 7, 8 and 10 make up the series.
    form->FTbRecord->click();
    form->SelectOperation(7)->PrimaryButton()->click();
    auto* lines = dynamic_cast<TReceiptLineView*>(form->SelectOperation(8));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->LineNumber->text(), QStringLiteral("1"));
    SetRows(lines->Lines, { { "Chleb", "1", "A", "2", "2" }, { "Mleko", "1", "A", "3", "3" } });
    lines->PrimaryButton()->click();
    form->SelectOperation(10)->PrimaryButton()->click();
    form->FTbStop->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    TRecordedOperations& series = form->Recordings();
    ASSERT_EQ(series.Count(), 3);
    ASSERT_EQ(series[1]->Commands.size(), 2);
    EXPECT_EQ(series[1]->Commands[1].Data, QByteArray("2$lMleko\r1\rA/3/3/"));
    EXPECT_TRUE(series[1]->State.contains(QStringLiteral("GridRows=2")));
    const QList<QByteArray> sale
        = { "0;0$h", "1$lChleb\r1\rA/2/2/", "2$lMleko\r1\rA/3/3/", "1;0;0;0;0;0;0;2;2;0;0;0;0;0;0$e00A\r\r\r\r2/1/" };
    // One packet from operation 7, two from 8 and one from 10 make 4.
    ASSERT_TRUE(WaitForSent(4));
    EXPECT_EQ(Sent(), sale);

    form->PlayRecordings(series, 1, nullptr);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Playback adds another 4, so SentSince(4) holds the replayed sale alone.
    ASSERT_TRUE(WaitForSent(8));
    EXPECT_EQ(SentSince(4), sale);
}

} // namespace
