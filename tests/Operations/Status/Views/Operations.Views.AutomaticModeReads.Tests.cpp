// The long reads in the error-handling modes 2 and 3, whose printer sends a
// result frame after every request, here 150 ms after each answer: every
// record is shown and saved as in mode 0, up to the real end.
#include "Operations.Views.ConfigChanges.h"
#include "Operations.Views.Events.h"
#include "Operations.Views.FiscalMemory.h"
#include "Operations.Views.LastReceipt.h"
#include "Operations.Views.ReadJPK.h"

#include "DateTimeSelector.h"
#include "LongReadsTestSupport.h"
#include "TestValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

using namespace LongReadsTest;

namespace {

// In milliseconds. The result frame comes after the answer and not together with it, so a read may
// already be waiting for its next record when it arrives.
constexpr int LateResultMs = 150;

// One view's read, without any knowledge of the mode: Script loads a new model with records, Read
// works the view like a user and returns what can be compared between modes.
struct TLongRead
{
    const char* Name;
    // The printer's records, the last one the end.
    std::function<void(TPrinterModel&)> Script;
    // Reads; the text shown and the file saved, if the view saves one.
    std::function<QString(const QString& file)> Read;
    // How the text ends.
    const char* End;
};

TEST_F(LongReadViewTest, LongReadsInTheAutomaticModesLoseNoRecord)
{
    const TLongRead reads[] = {
        { "fiscal memory",
            [](TPrinterModel& model) {
                // Each "27#s" request takes the next answer from the list. The third, of type 25,
                // is the end record and becomes record 3 in the text.
                model.AnswerInTurn("27#s",
                    { "10;0;0#X24;05;17;23;59;10;1;0;0;0/1/2/3/4/5/6/7/",
                        "10;0;0#X24;05;18;23;59;10;2;0;0;0/1/2/3/4/5/6/7/", "25;0;0#X24;05;19;23;59;59;" });
            },
            [this](const QString&) {
                auto view = Make<TFiscalMemoryView>(62);
                // Not the current moment: one at second 27 starts the read
                // with "25;...;27#s", which the rule above answers with the
                // first record as if it were a next-record request.
                view->FromDateAndTime->SetDateTime(Date(2024, 5, 17, 13, 45, 0));
                view->ButtonRead->click();
                return Text(view->DataMemo);
            },
            "--- Rekord nr 3 ---\nRodzaj rekordu: Koniec rekordów w pamięci fiskalnej\n"
            "Data i czas zapisu: 24-05-19 23:59:59" },
        { "configuration changes",
            [](TPrinterModel& model) {
                // The answer "0" ends this read, as it is not a "1@rc" record.
                model.AnswerInTurn("1?rc",
                    { "1@rc1/1/2024-05-17 10:00\rA\rB\rC\r", "1@rc2/4/2024-05-18 11:00\rD\rE\rF\r", "0" }, true);
            },
            [this](const QString&) {
                auto view = Make<TConfigChangesView>(175);
                view->ButtonRead->click();
                return Text(view->DataMemo);
            },
            "--- KONIEC ODCZYTU ---" },
        { "events",
            [](TPrinterModel& model) {
                model.AnswerInTurn("12$o", { "40#X1/34/3/Za\xb3\r", "40#X2/34/3/Zb\xb3\r", "40#X0/0/0/\r" });
            },
            [this](const QString& file) {
                auto view = Make<TEventsView>(124);
                Choose(view->RangeType, 1);
                view->FromNumber->setText(QStringLiteral("1"));
                view->ToNumber->setText(QStringLiteral("100"));
                view->ButtonRead->click();
                SaveAs(view->SaveButton, file, "Do jakiego pliku zapisać odczytane zdarzenia?");
                // The shown text and the saved file are joined so that one comparison covers both.
                // The file comes last, so End is matched against it, with its CR LF. Latin-1 turns
                // each byte into one character, so no difference between files is lost.
                return Text(view->Data) + u'|' + QString::fromLatin1(ReadFile(file));
            },
            "KONIEC ODCZYTU\r\n" },
        { "JPK documents",
            [](TPrinterModel& model) {
                model.Answer("210#s", "210#X1;P\r3;");
                model.AnswerInTurn(
                    "@PMI", { "@PMD0/2/3/0/1\r\rabc\r", "@PMD1/2/3/3/1\r\rdef\r", "@PMD1/2/3/0/2\r\rghi\r" });
            },
            [this](const QString& file) {
                auto view = Make<TReadJPKView>(123);
                view->ButtonRead->click();
                SaveAs(view->SaveButton, file, "Do jakiego pliku zapisać odczytane dane JPK?");
                return Text(view->Data) + u'|' + QString::fromLatin1(ReadFile(file));
            },
            "KONIEC ODCZYTU\r\n" },
        { "last receipt",
            [](TPrinterModel& model) {
                // Requests are a section and an index. The printer has items for 1;0 and 1;1 and a
                // bare "1?l" for 1;2, which closes that list; section 2 is empty from its first
                // index.
                model.Answer("0;0?l", "0?l2/0/15/2024-05-17 10:00\r", true);
                model.Answer("1;0?l", "1?l1/Chleb\r", true);
                model.Answer("1;1?l", "1?l2/Mleko\r", true);
                model.Answer("1;2?l", "1?l", true);
                model.Answer("2;0?l", "2?l", true);
                model.Answer("3;0?l", "3?l1/0/5.00/\r", true);
                model.Answer("3;1?l", "3?l", true);
                model.Answer("7;0?l", "7?lE1\rT1\rA1\rI1\rX1\r", true);
                model.Answer("8;0?l", "8?l2.00\r", true);
            },
            [this](const QString&) {
                auto view = Make<TLastReceiptView>(76);
                // The box must be clear for the EFT part to be read, and the expected ending comes
                // from that part, out of the answer to "8;0?l".
                view->SkipEFTCheck->setChecked(false);
                view->ButtonRead->click();
                return QStringList { Text(view->SummaryMemo), Text(view->LinesMemo), Text(view->DepositsMemo),
                    Text(view->PaymentFormsMemo), Text(view->EFTMemo) }
                    .join(u'|');
            },
            "Kwota cashback: 2.00" },
    };
    // Counts over all views and modes, so each of the 15 runs gets a file name of its own and
    // cannot pass by reading a file saved in an earlier mode.
    int run = 0;
    for (const TLongRead& read : reads) {
        SCOPED_TRACE(read.Name);
        QString shown[3];
        for (const int modeIndex : { 0, 1, 2 }) {
            // Index 0 is the mode without automatic result frames and serves as the reference for
            // the other two.
            const TErrorHandlingMode mode = modeIndex == 0 ? ehmDisplayOnPrinter
                : modeIndex == 1                           ? ehmDisplayAndAutoSend
                                                           : ehmAutoSend;
            SCOPED_TRACE(int(mode));
            TPrinterModel model;
            model.SetErrorMode(mode);
            model.SetResultTiming(TPrinterModel::TResultOrder::AfterAnswer, LateResultMs);
            read.Script(model);
            Printer.SetResponder(model.Responder());
            // The mode has to be set on both sides: the model decides what the printer sends, the
            // session what the reader expects.
            Session.SetErrorHandlingMode(mode);
            shown[modeIndex] = read.Read(Folder.filePath(QStringLiteral("read%1.txt").arg(++run)));
            EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
            // Cleared so that an error in one mode is not reported again in the next.
            Errors.clear();
        }
        // Comparing the modes alone would pass if all three lost the same records, so the
        // reference text must also reach the real end.
        EXPECT_TRUE(shown[0].endsWith(U(read.End))) << shown[0].toStdString();
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_EQ(shown[2], shown[0]);
    }
}

} // namespace
