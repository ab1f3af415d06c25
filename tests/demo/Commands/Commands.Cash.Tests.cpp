/*
 * Checks the demo commands that move cash, switch cashiers and query the device's article
 * database. Commands run through the window's driver into a device model, so a test can compare
 * three things: the reported steps, the arguments of the recorded calls and the drawers, cashier
 * or receipts the model ends with. Refusals are queued on the script to show which failures end a
 * command and which only mark one step. Some tests replace the model between runs, while others
 * rely on the state the previous run left.
 */
#include "CommandTestSupport.h"

namespace {

// The steps each receipt adds to the cashier sequence. The skipped e-receipt ID is still reported
// with +, so it counts as a step and not as a failure.
QStringList ReceiptSteps()
{
    return { QStringLiteral("+ OpenReceipt"),
        QStringLiteral("+ WriteEReceiptTransactionID skipped: e-receipts inactive in device (1504)"),
        QStringLiteral("+ ReceiptItem"), QStringLiteral("+ ReceiptItem"), QStringLiteral("+ CloseReceiptEx") };
}

// The part common to each CashOperations case: a pay-in to both drawers between two balance
// reports. Pay-outs of earlier cash come before it and confirmed pay-outs after it, so the cases
// add their own steps at either end.
const QStringList CashOperationSteps
    = { QStringLiteral("+ CashBalanceReport"), QStringLiteral("+ CashPaid(zfpctPaidIn)"),
          QStringLiteral("+ CashPaid(zfpctEURPaidIn)"), QStringLiteral("+ CashBalanceReport") };

} // namespace

TEST_F(DemoCommandTest, CashOperationsEmptyTheDrawersPayInAndPayOutWithConfirmationsOnOneDriver)
{
    // Builds a setup that selects a driver by name. The inner lambda keeps only the pointer, so
    // the name must outlive the case; the string literals passed below do.
    const auto driver = [](const char* name) {
        return [name](DemoCommandTest& t) { t.Window->FP.SetPrinterDriver(QLatin1String(name)); };
    };
    // An empty call list here can't mean that no calls are expected, since those cases do report
    // device steps. Of the driver names listed, only the exact "KESTRO ONLINE PL 2.0" adds the
    // confirmed pay-outs; a lower-case spelling or version 1.0 gives the plain sequence.
    const TCommandCase cases[] = {
        // Empty drawers: nothing to pay out.
        { "CashOperations", nullptr, CashOperationSteps,
            { "ReadPrinterInfo", "ReadPrinterInfo", "CashBalanceReport", "CashPaid", "CashPaid",
                "CashBalanceReport" } },
        { "CashOperations",
            [](DemoCommandTest& t) {
                // Both drawers hold money, so each reading finds an amount and adds one pay-out
                // ahead of the shared steps.
                t.Model().CashInHand = TCurrency::FromDouble(5.30);
                t.Model().CashInHandEUR = TCurrency::FromDouble(1.25);
            },
            QStringList({ "+ CashPaid(zfpctPaidOut)", "+ CashPaid(zfpctEURPaidOut)" }) + CashOperationSteps, {} },
        // A reading that fails skips its pay-out, unreported.
        { "CashOperations",
            [](DemoCommandTest& t) {
                // Cash is present, so a missing pay-out can only come from the refused reading. No
                // euro pay-out is expected either, although the case before paid euro in, so the
                // cases must start from fresh drawers.
                t.Model().CashInHand = TCurrency::FromDouble(5.30);
                RefuseNext("ReadPrinterInfo", 1)(t);
            },
            CashOperationSteps, {} },
        { "CashOperations", driver("KESTRO ONLINE PL 2.0"),
            CashOperationSteps
                + QStringList({ "+ CashPaidEx(zfpctPaidOut)", "+ CashPaidEx(zfpctEURPaidOut)", "+ CashBalanceReport" }),
            {} },
        { "CashOperations", driver("kestro online pl 2.0"), CashOperationSteps, {} },
        { "CashOperations", driver("KESTRO ONLINE PL 1.0"), CashOperationSteps, {} },
        { "CashBalanceReportEx", nullptr, { "+ CashBalanceReportEx" }, { "CashBalanceReportEx" } },
        { "CashBalanceReportEx", [](DemoCommandTest& t) { t.Window->FP.OpenReceipt(); }, { "- CashBalanceReportEx" },
            {} },
    };
    RunCommandCases(*this, cases);

    // The drawers end with what was paid in, less the confirmed pay-outs.
    Model() = TZelkDeviceModel();
    // This driver gives no confirmed pay-outs, so the amounts paid in remain in the drawers for
    // the checks below.
    Window->FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    Model().CashInHand = TCurrency::FromDouble(100);
    Run(QStringLiteral("CashOperations"));
    // The starting 100 is paid out in full before 9.87 is paid in: 100 - 100 + 9.87 = 9.87. The
    // first two CashPaid calls below show the same order, with PayType 1 for the pay-out and 0 for
    // the pay-in.
    EXPECT_EQ(Model().CashInHand, TCurrency::FromDouble(9.87));
    EXPECT_EQ(Model().CashInHandEUR, TCurrency::FromDouble(3.12));
    EXPECT_EQ(Call(QStringLiteral("CashPaid"), 0), QStringLiteral("CashPaid(Valuie=100.0000, PayType=1)"));
    EXPECT_EQ(Call(QStringLiteral("CashPaid"), 1), QStringLiteral("CashPaid(Valuie=9.8700, PayType=0)"));
    Window->FP.SetPrinterDriver(QStringLiteral("KESTRO ONLINE PL 2.0"));
    // The model isn't replaced here, so this run starts with the 9.87 and 3.12 left by the last
    // one. They are paid out, paid in again and then taken out by the confirmed pay-outs, which
    // leaves both drawers at zero.
    Run(QStringLiteral("CashOperations"));
    EXPECT_EQ(Model().CashInHand, TCurrency());
    EXPECT_EQ(Model().CashInHandEUR, TCurrency());
    EXPECT_EQ(Call(QStringLiteral("CashPaidEx"), 1),
        QStringLiteral("CashPaidEx(PayType=3, Data={Amount=3.12, AmountType=0, CashDeskName=Kasa nr 1, "
                       "CashierName=Jan Przykładowy, ConfirmationNumber=1500/100/900, PayerName=Anna Przykładowa, "
                       "SignaturePlace=True})"));
}

TEST_F(DemoCommandTest, CashierOperationsLogInChangeRestoreAndLogOutAroundReceipts)
{
    const QString report = QStringLiteral("+ CashBalanceReport");
    // Four phases, each made of a login change, a balance report and a full receipt. That is 4 x
    // (2 + 5) = 28 steps, and 4 closed receipts in the model.
    const QStringList expected = QStringList({ "+ CashierLogIn", report }) + ReceiptSteps()
        + QStringList({ "+ ChangeLoginInfo", report }) + ReceiptSteps() + QStringList({ "+ RestoreLoginInfo", report })
        + ReceiptSteps() + QStringList({ "+ CashierLogOut", report }) + ReceiptSteps();
    const TCommandCase cases[] = {
        { "CashierOperations", nullptr, expected, {} },
    };
    RunCommandCases(*this, cases);
    EXPECT_TRUE(Model().LoggedCashier.isEmpty());
    EXPECT_EQ(Model().ClosedReceipts(), 4);
    EXPECT_EQ(Call(QStringLiteral("ChangeLoginInfo")),
        QStringLiteral("ChangeLoginInfo(NewCashierInfo=\"Anna Przykładowa\", NewCashInfo=\"1\")"));

    // A login refused: every step still runs.
    Model() = TZelkDeviceModel();
    // Only the login itself is refused by the script. The other three login steps fail in the
    // model, where nobody is logged in, while reports and receipts still succeed.
    Script().Queue(QStringLiteral("CashierLogIn"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
    const QStringList steps = Run(QStringLiteral("CashierOperations"));
    // The same 28 steps as in the good run: a failure changes the sign of a step but doesn't
    // remove it or those after it.
    EXPECT_EQ(steps.size(), expected.size());
    EXPECT_EQ(steps.filter(QRegularExpression(QStringLiteral("^- "))),
        QStringList({ "- CashierLogIn", "- ChangeLoginInfo", "- RestoreLoginInfo", "- CashierLogOut" }));
}

TEST_F(DemoCommandTest, CashPaidExPaysInEveryFormFromAResettingReport)
{
    const QStringList steps = Run(QStringLiteral("CashPaidEx"));
    EXPECT_EQ(steps,
        QStringList({ "+ CashBalanceReportEx", "+ CashPaid(zfpatCash)", "+ CashPaid(zfpatCard)",
            "+ CashPaid(zfpatCheque)", "+ CashPaid(zfpatVoucher)", "+ CashPaid(zfpatOther)", "+ CashPaid(zfpatCredit)",
            "+ CashPaid(zfpatCustomerAccount)", "+ CashPaid(zfpatTransfer)", "+ CashPaid(zfpatMobilePayment)",
            "+ CashPaid(zfpatVoucher2)", "+ CashPaid(zfpatCashInEUR)", "+ CashBalanceReportEx" }));
    // The opening report uses type 1, the resetting one, and the closing report type 0.
    EXPECT_EQ(Call(QStringLiteral("CashBalanceReportEx"), 0), QStringLiteral("CashBalanceReportEx(ReportType=1)"));
    EXPECT_EQ(Call(QStringLiteral("CashBalanceReportEx"), 1), QStringLiteral("CashBalanceReportEx(ReportType=0)"));
    // Index 6 is the seventh payment, zfpatCustomerAccount. The steps say CashPaid, but the
    // recorded device call is CashPaidEx.
    EXPECT_EQ(Call(QStringLiteral("CashPaidEx"), 6),
        QStringLiteral("CashPaidEx(PayType=0, Data={Amount=32.1, AmountType=42, CashDeskName=K1, "
                       "CashierName=Jan Przykładowy, ConfirmationNumber=F/123/2025, PayerName=Anna Przykładowa, "
                       "SignaturePlace=True})"));
    // Fields 1 and 2 between the commas hold just the amount and its type. The leading blank
    // belongs to the text after the first comma.
    EXPECT_EQ(Call(QStringLiteral("CashPaidEx"), 10).section(QLatin1Char(','), 1, 2),
        QStringLiteral(" Data={Amount=8.76, AmountType=50"));
    // Cash in zloty and in euro went to their drawers.
    EXPECT_EQ(Model().CashInHand, TCurrency::FromDouble(98.76));
    EXPECT_EQ(Model().CashInHandEUR, TCurrency::FromDouble(8.76));
}

TEST_F(DemoCommandTest, DatabaseCommandsAskAboutTheNameInEachRate)
{
    // A refusal has a different effect by place. A refused sale question or database item leaves
    // the later ones running, while a refused DatabaseCheckBegin ends the command, with neither
    // items nor a finish sent.
    const TCommandCase cases[] = {
        // Rate B is in use; F is not.
        { "CheckSalePossibility", nullptr,
            { "+ CheckSalePossibility:\r\n  Mąka wrocławska (B) can be sold\r\n",
                "+ CheckSalePossibility:\r\n  Mąka wrocławska (F) can not be sold\r\n" },
            { "CheckSalePossibility", "CheckSalePossibility" } },
        // Sold in A, the name is refused in B.
        { "CheckSalePossibility", [](DemoCommandTest& t) { t.Run(QStringLiteral("Receipt2")); },
            { "+ CheckSalePossibility:\r\n  Mąka wrocławska (B) can not be sold\r\n",
                "+ CheckSalePossibility:\r\n  Mąka wrocławska (F) can not be sold\r\n" },
            {} },
        { "CheckSalePossibility", RefuseNext("CheckSalePossibility", 1),
            { "- CheckSalePossibility", "+ CheckSalePossibility:\r\n  Mąka wrocławska (F) can not be sold\r\n" }, {} },
        { "CheckDatabase", nullptr,
            { "+ DatabaseCheckBegin", "+ DatabaseCheckItem", "+ DatabaseCheckItem", "+ DatabaseCheckItem",
                "+ DatabaseCheckFinish" },
            { "DatabaseCheckBegin", "DatabaseCheckItem", "DatabaseCheckItem", "DatabaseCheckItem",
                "DatabaseCheckFinish" } },
        { "CheckDatabase", RefuseNext("DatabaseCheckBegin", 1), { "- DatabaseCheckBegin" }, { "DatabaseCheckBegin" } },
        { "CheckDatabase", RefuseNext("DatabaseCheckItem", 4),
            { "+ DatabaseCheckBegin", "- DatabaseCheckItem", "+ DatabaseCheckItem", "+ DatabaseCheckItem",
                "+ DatabaseCheckFinish" },
            {} },
    };
    RunCommandCases(*this, cases);
    // The last case had its first item refused, and the check must still have been finished in the
    // model.
    EXPECT_FALSE(Model().DatabaseCheckOpen());
    EXPECT_EQ(Call(QStringLiteral("DatabaseCheckItem"), 2),
        QStringLiteral("DatabaseCheckItem(Name=\"Mąka wrocławska\", TaxRate=\"F\")"));
}
