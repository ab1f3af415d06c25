// Other: the device's menu, a receipt followed by a headerless non-fiscal
// printout cut in three, the second port switched between its PC2 protocol
// and the older ECR-PC protocol by raw frames, a run of almost every
// command and the control's About box.
#include "Commands.Helpers.h"
#include "Commands.StateGuard.h"
#include "Control.Timings.h"
#include "Demo.MainWindow.h"
#include "Demo.Utils.h"

#include <array>

namespace {

// Control bytes for the hand-made traffic below: STX opens the frame in ECRPCToPC2 and ETX ends
// its body. ENQ is sent on its own after a switch, to see whether the device answers.
constexpr char STX = 2;
constexpr char ETX = 3;
constexpr char ENQ = 5;

} // namespace

// Each option has its own flag, so a failed read of one does not hold back the other. An option
// that could not be read is neither changed nor written back, because there would be no old value
// to restore.
void TZelkFiscalPrinterLibTest::OpenMenu()
{
    // The options as they were are written back at the end.
    IZelkFPOption menuHiding;
    const bool hidingRead = FP.ReadOption(138, menuHiding);
    ShowTestResult(hidingRead, "ReadOption 138");
    // Copied now because the same object is reused for the write, which replaces its Value.
    const QVariant hiding = menuHiding.Value;
    if (hidingRead) {
        menuHiding.Value = "1";
        ShowTestResult(FP.WriteOption(menuHiding), "WriteOption 138");
    }
    IZelkFPOption hidingDelay;
    const bool delayRead = FP.ReadOption(139, hidingDelay);
    ShowTestResult(delayRead, "ReadOption 139");
    const QVariant delay = hidingDelay.Value;
    if (delayRead) {
        hidingDelay.Value = "5";
        ShowTestResult(FP.WriteOption(hidingDelay), "WriteOption 139");
    }
    {
        // The device does not answer while its menu is open.
        TControlStateGuard guard(FP);
        // Called ahead of SetTimeout, while the former timeout is still in place. The guard lives
        // only in this block, so it is gone before the options are written back.
        guard.KeepTimeout();
        FP.SetTimeout(10000);
        ShowTestResult(FP.OpenMenu(), "OpenMenu");
    }
    // Reached whether OpenMenu succeeded or not, since its result is only shown. The object still
    // holds everything ReadOption gave, so putting the old Value back is enough.
    if (hidingRead) {
        menuHiding.Value = hiding;
        ShowTestResult(FP.WriteOption(menuHiding), "WriteOption 138");
    }
    if (delayRead) {
        hidingDelay.Value = delay;
        ShowTestResult(FP.WriteOption(hidingDelay), "WriteOption 139");
    }
}

void TZelkFiscalPrinterLibTest::ReceiptAndNonFiscalPrintout()
{
    Receipt1();

    IZelkFPNonFiscalPrintoutOpenParameters openParameters;
    openParameters.CancelPreviousNonFiscalPrintout = true;
    openParameters.InsertLeftMargin = false;
    openParameters.RegisterWithoutPrinting = false;
    openParameters.SkipPrintoutHeaderPrinting = true;
    openParameters.WithoutLeftAndRightNIEFISKALNY = true;
    openParameters.SkipLinesPrintingResultChecking = true;
    IZelkFPNonFiscalPrintoutCloseParameters closeParameters;
    // Shared by the three lambdas through their reference capture. Each one clears it first,
    // otherwise the text of an earlier line would go along with the next empty line or underline.
    IZelkFPVariantList arguments;
    // The 200 is repeated in each call of this printout, from the open to the close, so it has to
    // be changed in all of them together.
    ShowTestResult(FP.NonFiscalPrintoutOpen(200, 1, openParameters), "NonFiscalPrintoutOpen(...)");

    const auto emptyLine = [&] {
        arguments.Clear();
        ShowTestResult(FP.NonFiscalPrintoutItemEx(200, 255, nfpiEmptyLine, arguments), "NonFiscalPrintoutItemEx(...)");
    };
    const auto underline = [&] {
        arguments.Clear();
        ShowTestResult(FP.NonFiscalPrintoutItemEx(200, 254, nfpiUnderline, arguments), "NonFiscalPrintoutItemEx(...)");
    };
    const auto text = [&](const QString& line) {
        arguments.Clear();
        arguments.Add(line);
        ShowTestResult(FP.NonFiscalPrintoutItemEx(200, 1, 0, arguments), "NonFiscalPrintoutItemEx(...)");
    };
    // In an open document the device refuses the plain feed (1031).
    const auto cut = [&] {
        ShowTestResult(FP.FeedAndCutInOpenDocument(zfpcmFullCut, zfpfmNoFeed), "FeedAndCutInOpenDocument(...)");
    };

    // The customer's piece, the cashier's and another document.
    emptyLine();
    emptyLine();
    text("To mogłoby być potwierdzenie transakcji dla klienta");
    emptyLine();
    emptyLine();
    underline();
    // The underline before the cut is the last line of the customer's piece and the one after it
    // the first line of the cashier's. Two such cuts give three pieces; the third ends with the
    // close, without a cut of its own.
    cut();
    underline();
    emptyLine();
    emptyLine();
    text("To mogłoby być potwierdzenie transakcji dla kasjera");
    emptyLine();
    emptyLine();
    underline();
    cut();
    underline();
    emptyLine();
    emptyLine();
    text("To mógłby być jakiś inny dokuemt niefiskalny");
    emptyLine();
    emptyLine();

    // Called even if the open or a line failed, as those results are only shown.
    ShowTestResult(FP.NonFiscalPrintoutClose(200, closeParameters), "NonFiscalPrintoutClose(...)");
}

// Works in steps, packet, pause, ENQ, answer, and returns at the first one that fails, because the
// later ones make sense only after the switch was sent.
void TZelkFiscalPrinterLibTest::PC2ToECRPC()
{
    using Demo::Utils::StrDecoded;
    FP.ResetPort();
    const QByteArray packet = FP.Packet("^h", true, true);
    // An empty packet counts as a failure and is not sent: the && stops before Send.
    const bool sent = !packet.isEmpty() && FP.Send(packet);
    ShowTestResult(sent, "PC2 -> PC\r\n   Send: " + StrDecoded(packet) + "\r\n");
    if (!sent)
        return;
    // The device needs a moment to switch.
    Control::Timings::Pause(Control::Timings::Current().EnqPauseMs);
    const QByteArray enq(1, ENQ);
    const bool enqSent = FP.Send(enq);
    ShowTestResult(enqSent, "   Send: " + StrDecoded(enq) + "\r\n");
    if (!enqSent)
        return;
    QByteArray answer;
    // The answer is displayed but not compared with an expected one, so a successful read is
    // enough to pass.
    const bool read = FP.Read(answer, 1, 0);
    ShowTestResult(read, "   Read: " + StrDecoded(answer) + "\r\n");
}

void TZelkFiscalPrinterLibTest::ECRPCToPC2()
{
    using Demo::Utils::StrDecoded;
    FP.ResetPort();
    // ETX belongs to the body because the check characters are computed over it too. The text has
    // 9 characters, four of them spaces, so the body is 10 bytes long.
    const QString body = QStringLiteral("DA#12    ") + QLatin1Char(ETX);
    // STX is added outside the checked part: the frame is 1 byte of STX, the 10 bytes of the body
    // and then whatever ECRCRC returns for that body.
    const QByteArray frame = QByteArray(1, STX) + body.toLatin1() + Commands::Helpers::ECRCRC(body).toLatin1();
    const bool sent = FP.Send(frame);
    ShowTestResult(sent, "PC -> PC2\r\n   Send: " + StrDecoded(frame) + "\r\n");
    if (!sent)
        return;
    QByteArray answer;
    // Here the device's answer to the frame is read before the pause, while PC2ToECRPC goes
    // straight from sending to the pause. Without an answer no ENQ follows.
    const bool read = FP.Read(answer, 1, 0);
    ShowTestResult(read, "   Read: " + StrDecoded(answer) + "\r\n");
    if (!read)
        return;
    // The device needs a moment to switch.
    Control::Timings::Pause(Control::Timings::Current().EnqPauseMs);
    const QByteArray enq(1, ENQ);
    const bool enqSent = FP.Send(enq);
    ShowTestResult(enqSent, "   Send: " + StrDecoded(enq) + "\r\n");
    if (!enqSent)
        return;
    QByteArray status;
    const bool statusRead = FP.Read(status, 1, 0);
    ShowTestResult(statusRead, "   Read: " + StrDecoded(status) + "\r\n");
}

void TZelkFiscalPrinterLibTest::PC2ToECRPCAndECRPCToPC2()
{
    // The order matters: the second command speaks the protocol that the first one switches to. It
    // runs even if the first stopped early, as no result is passed back.
    PC2ToECRPC();
    ECRPCToPC2();
}

// The menu, the protocol switches, the card terminal, the valuations and the PC2 notifications are
// not in this list; they have to be started separately.
void TZelkFiscalPrinterLibTest::TestAll()
{
    // One command after another on the open connection; only an exception
    // stops the run.
    SendAndRead();
    DailyReportEx();
    Refresh();
    ReadDLEStatus();
    ReadDLEStatusV();
    ReadDLEStatusS();
    RefreshPrinterInfo();
    ReadPrinterInfo(zfpitPrnInfo);
    ReadPrinterInfo(zfpitPrnInfoEUR);
    ReadPrinterInfo(zfpitReceiptInfo);
    ReadPrinterInfo(zfpitPrnGeneralInfo | zfpitPrnFiscalMemoryInfo);
    ReadClock();
    ReadVersion();
    ReadVersionEx();
    ReadFiscalMemoryRecordsFromRecord0();
    ReadFiscalMemoryRecordsFromCurrentDate();
    ReadFiscalMemoryRecords();
    ProgramIDNo();
    ProgramHeader();
    ProgramClock();
    SyncClocks();
    ProgramTaxRates();
    DiscountCalculationMethods();
    Beep();
    OpenDrawer();
    CheckDrawer();
    ReadDrawerOpenCounter();
    // Reads the counter before and after the reset, so with the call above the run shows three
    // readings.
    ResetDrawerOpenCounter();
    DisplayText();
    Feed();
    PeriodicalReport();
    PeriodicalReportByNo();
    MonthlyReport();
    CashierShiftReport();
    CashierShiftReportEx();
    CashOperations();
    CashierOperations();
    Receipt1();
    Receipt2();
    Receipt3();
    Receipt4();
    Receipt5();
    Receipt6();
    Receipt7();
    Receipt8();
    Receipt9();
    Receipt10();
    Receipt11();
    Receipt12();
    Receipt13();
    Receipt14();
    Receipt15();
    Receipt16();
    Receipt17();
    Receipt18();
    Receipt19();
    Receipt20();
    AbortedReceipt();
    AdditionalLines();
    NonFiscalPrintout200_1();
    NonFiscalPrintout200_2();
    OpenNonFiscalPrintoutEx();
    CardReceipt();
    WriteOptions();
    ReadOptions();
    ReadSDFile();
    ReadSDIDFile();
    ReadSDCard(sdrtNumbers);
    ReadSDCard(sdrtDates);
    Invoice1();
    Invoice2();
    ReadInvoicesCount();
    ReadInvoicesTotals();
    ReadDocumentInfo();
    ReadDocumentInfoEx();
    ReadTransactionInfo();
    ReadInvoiceItemInfo();
    CanPrintInvoices();
    GetInvoicesFunctionality();
    SelectTotalsToRead();
    SetBarCodeHeight();
    DailyReport();
    WriteBitmap();
    ReadBitmap();
    ReadBitmapCRC();
    CalculateBitmapCRC();
    DeleteBitmap();
    BitmapOperations();
    WriteAnimationFile();
    ReadAnimationFileCRC();
    DeleteAnimationFile();
    SetActiveAnimation();
    ReadAnimationFilesList();
    WriteAnimationSchedule();
    ReadAnimationSchedule();
    DeleteAllAnimationFiles();
    About();
}

void TZelkFiscalPrinterLibTest::About()
{
    // Nothing is passed to ShowTestResult, so this command leaves no result line.
    FP.About();
}
