/*
 * Runs the drawer, pharmacy and PC2 notification commands from tables of preparation, expected
 * steps and expected device calls. What the steps cannot show is checked apart: the drawer state
 * in the window's output, the raw clearing packet among the requests at Printer, and the arguments
 * through Call. The tables also hold down how commands treat failure: the notification setups go
 * on to their last step, waiting for a notification stops at the first failed one, and a pharmacy
 * receipt aborts when its close is refused.
 */
#include "CommandTestSupport.h"

TEST_F(DemoCommandTest, DrawerCommandsOpenCheckAndCountTheDrawer)
{
    // The reset case starts at 3 and reads the counter on both sides of the reset, so the second
    // read, 0, proves the effect.
    const TCommandCase cases[] = {
        { "OpenDrawer", nullptr, { "+ OpenDrawer" }, {} },
        { "CheckDrawer", nullptr, { "+ CheckDrawer" }, {} },
        { "ReadDrawerOpenCounter", [](DemoCommandTest& t) { t.Model().DrawerOpenCounter = 7; },
            { "+ ReadDrawerOpenCounter:\r\n   7" }, {} },
        { "ReadDrawerOpenCounter", RefuseNext("ReadDrawerOpenCounter", 4), { "- ReadDrawerOpenCounter" }, {} },
        { "ResetDrawerOpenCounter", [](DemoCommandTest& t) { t.Model().DrawerOpenCounter = 3; },
            { "+ ReadDrawerOpenCounter:\r\n   3", "+ ResetDrawerOpenCounter", "+ ReadDrawerOpenCounter:\r\n   0" },
            { "ReadDrawerOpenCounter", "ResetDrawerOpenCounter", "ReadDrawerOpenCounter" } },
    };
    RunCommandCases(*this, cases);
    // Reads the call made by the last row, so the reset has to stay at the end of the table.
    EXPECT_EQ(Call(QStringLiteral("ResetDrawerOpenCounter")), QStringLiteral("ResetDrawerOpenCounter(DrawerNo=0)"));

    // The state line follows the call, whatever it returned.
    struct TState
    {
        // May be empty: the state is then checked on a fresh model.
        std::function<void(DemoCommandTest&)> Prepare;
        const char* Step;
        // Empty text means that no state line may appear.
        const char* Line;
    };
    const TState states[] = {
        { [](DemoCommandTest& t) { t.Model().DrawerOpen = true; }, "+ CheckDrawer", "Stan szuflady: OTWARTA" },
        { nullptr, "+ CheckDrawer", "Stan szuflady: ZAMKNIĘTA" },
        { [](DemoCommandTest& t) { t.Model().DrawerSupported = false; }, "+ CheckDrawer",
            "Stan szuflady: NIE OBSŁUGIWANE" },
        { [](DemoCommandTest& t) {
             // A refused call can still carry an output value. Neither State 2 here nor State 5
             // from the successful call below has a text, so both rows expect the step alone.
             TZelkOutcome refused = TScriptedZelkDevice::Refusal(4, QStringLiteral("Odmowa"));
             refused.OutValues.insert(QStringLiteral("State"), 2);
             t.Script().Queue(QStringLiteral("CheckDrawer"), refused);
         },
            "- CheckDrawer", "" },
        { [](DemoCommandTest& t) {
             t.Script().Queue(
                 QStringLiteral("CheckDrawer"), TScriptedZelkDevice::Success({ { QStringLiteral("State"), 5 } }));
         },
            "+ CheckDrawer", "" },
    };
    for (const TState& state : states) {
        // Without a fresh model an open or unsupported drawer would leak into the next row.
        Model() = TZelkDeviceModel();
        if (state.Prepare)
            state.Prepare(*this);
        // One step in all: the state line goes to the output but is not among the steps that Run
        // returns.
        EXPECT_EQ(Run(QStringLiteral("CheckDrawer")), QStringList({ QLatin1String(state.Step) }));
        // The comparison works both ways: the last output line must start with Stan when a text is
        // expected and must not when it is empty.
        EXPECT_EQ(Output().section(QLatin1Char('\n'), -1).startsWith(QLatin1String("Stan")), *state.Line != 0);
        // UTF-8 here, unlike the plain ASCII step, because the texts hold Polish letters.
        if (*state.Line)
            EXPECT_EQ(Output().section(QLatin1Char('\n'), -1), QString::fromUtf8(state.Line));
    }
}

TEST_F(DemoCommandTest, PharmacyCommandsLeaveNoValuationList)
{
    const QString cleared = QStringLiteral("+ pharmacy valuation list cleared (*a)");
    // A valuation clears the list after its call, even a refused one, while the receipt clears it
    // before opening. AbortReceipt shows up only among the device calls; the steps of a refused
    // close have the second clearing but no line for the abort.
    const TCommandCase cases[] = {
        { "MedicineValuation", nullptr, { "+ MedicineValuation(zfaMedicineValuation, ...)", cleared },
            { "MedicineValuation" } },
        { "MedicineValuation", RefuseNext("MedicineValuation", 4),
            { "- MedicineValuation(zfaMedicineValuation, ...)", cleared }, {} },
        { "RecipeMedicineValuationORVANTA", nullptr,
            { "+ MedicineValuation(zfaRecipeMedicineValuationORVANTA, ...)", cleared }, {} },
        { "PrescriptionValuation", nullptr,
            { "+ PrescriptionValuation(zfaPrescriptionValuationORVANTA, ...)", cleared }, {} },
        { "PharmacyReceipt", nullptr,
            { cleared, "+ PharmacyOpenReceipt", "+ PharmacyReceiptItem (refundowany)",
                "+ PharmacyReceiptItem (pelnoplatny)", "+ PharmacyCloseReceipt" },
            { "PharmacyOpenReceipt", "PharmacyReceiptItem", "PharmacyReceiptItem", "PharmacyCloseReceipt" } },
        // A refused close aborts the receipt and clears the list again.
        { "PharmacyReceipt", RefuseNext("PharmacyCloseReceipt", 27),
            { cleared, "+ PharmacyOpenReceipt", "+ PharmacyReceiptItem (refundowany)",
                "+ PharmacyReceiptItem (pelnoplatny)", "- PharmacyCloseReceipt", cleared },
            { "PharmacyOpenReceipt", "PharmacyReceiptItem", "PharmacyReceiptItem", "PharmacyCloseReceipt",
                "AbortReceipt" } },
        { "MedicineOrder", nullptr, { "+ MedicineOrder" }, {} },
        { "PharmacyCashReport", nullptr, { "+ PharmacyCashReport" }, {} },
    };
    RunCommandCases(*this, cases);
    EXPECT_FALSE(Model().ReceiptOpen());

    // The valuation list is cleared raw, framed with its check.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("MedicineValuation"));
    ASSERT_TRUE(Printer.WaitForRequests(1));
    // Where the packet falls among the requests is left open; one match with a valid check is
    // enough, and the flag stays set once found.
    bool clearedOnWire = false;
    for (const TEmulatorRequest& request : Printer.Requests())
        clearedOnWire = clearedOnWire || request.Payload == "*a" && request.HasValidCheck;
    EXPECT_TRUE(clearedOnWire);
    const QString valuation = Call(QStringLiteral("MedicineValuation"));
    // Only the two ends of this long call are compared.
    EXPECT_TRUE(valuation.startsWith(QLatin1String("MedicineValuation(Action=0, Medicine={AdditionalLines=[Data "
                                                   "realizacji:            2012-02-21 12:00]")))
        << valuation.toStdString();
    EXPECT_TRUE(valuation.endsWith(QLatin1String("PrintFlags=5, Last=False)"))) << valuation.toStdString();

    // The receipt's close: total and charge are the lines' sums.
    Run(QStringLiteral("PharmacyReceipt"));
    EXPECT_TRUE(
        Call(QStringLiteral("PharmacyCloseReceipt"))
            .contains(QStringLiteral("{AmountType=37, Name=Opłata, TextInfo=Suma opłat pacjenta, Value=65.8400}")))
        << Call(QStringLiteral("PharmacyCloseReceipt")).toStdString();
    // Counted on the model reset above, so this is the one receipt of this part.
    EXPECT_EQ(Model().ClosedReceipts(), 1);
}

TEST_F(DemoCommandTest, PC2NotificationCommandsSetReadWaitAndTakeFlags)
{
    // The modes are bit sums. The rows give OpenReceipt 2, ReceiptItem 4 and CloseReceipt 16, so
    // the first setup reads back 2 + 4 + 16 = 22 and the extended one 2 + 16 = 18. Pending flags
    // are decoded alike: 0 reports no events, while 1 << 14 = 16384 is not zero but has no name
    // and gives (brak).
    const TCommandCase cases[] = {
        { "PC2NotificationSetup", nullptr,
            { "+ InitPC2Port",
                "+ SetPC2NotificationMode(SetAndStore, OpenReceipt|ReceiptItem|CloseReceipt, LockAfterReceipt)",
                "+ ReadPC2NotificationInfo:\r\n  Mode = 22 -> OpenReceipt ReceiptItem CloseReceipt\r\n  LockMode = 0" },
            {} },
        // Every step runs after a failure.
        { "PC2NotificationSetup", RefuseNext("InitPC2Port", 4),
            { "- InitPC2Port",
                "+ SetPC2NotificationMode(SetAndStore, OpenReceipt|ReceiptItem|CloseReceipt, LockAfterReceipt)",
                "+ ReadPC2NotificationInfo:*" },
            {} },
        { "PC2NotificationSetupEx", nullptr,
            { "+ InitPC2Port",
                "+ SetPC2NotificationModeEx(SetAndStore, OpenReceipt|CloseReceipt, ModeEx=0, LockAfterReceipt)",
                "+ ReadPC2NotificationInfoEx:\r\n  Mode = 18 -> OpenReceipt CloseReceipt\r\n  ModeEx = 0\r\n  "
                "LockMode = 0" },
            {} },
        { "PC2NotificationSetupEx", RefuseNext("ReadPC2NotificationInfoEx", 4),
            { "+ InitPC2Port", "+ SetPC2NotificationModeEx*", "- ReadPC2NotificationInfoEx" }, {} },
        { "PC2WaitNotification", nullptr,
            { "+ InitPC2Port", "+ SetPC2NotificationMode(SetToPowerOff, CloseReceipt, LockAfterReceipt)",
                "+ WaitForPC2Notification: powiadomienie (np. zakonczenie paragonu)" },
            {} },
        { "PC2WaitNotification", [](DemoCommandTest& t) { t.Model().PC2PowerOff = true; },
            { "+ InitPC2Port", "+ SetPC2NotificationMode(SetToPowerOff, CloseReceipt, LockAfterReceipt)",
                "+ WaitForPC2Notification: powiadomienie o WYLACZENIU (CAN)" },
            {} },
        { "PC2WaitNotification",
            [](DemoCommandTest& t) {
                // Both setup steps pass first; the failure queued for the wait alone is reported
                // as a time-out.
                t.Script().Queue(QStringLiteral("WaitForPC2Notification"), TScriptedZelkDevice::Failure(3));
            },
            { "+ InitPC2Port", "+ SetPC2NotificationMode(SetToPowerOff, CloseReceipt, LockAfterReceipt)",
                "- WaitForPC2Notification: timeout (brak zdarzenia w 10s)" },
            {} },
        { "PC2WaitNotification", RefuseNext("InitPC2Port", 4), { "- InitPC2Port" }, { "InitPC2Port" } },
        { "PC2WaitNotification", RefuseNext("SetPC2NotificationMode", 4),
            { "+ InitPC2Port", "- SetPC2NotificationMode(SetToPowerOff, CloseReceipt, LockAfterReceipt)" },
            { "InitPC2Port", "SetPC2NotificationMode" } },
        { "PC2GetNotificationFlags", nullptr, { "+ GetPC2NotificationFlags: brak zalegajacych zdarzen (Flags=0)" },
            {} },
        { "PC2GetNotificationFlags", [](DemoCommandTest& t) { t.Model().PC2PendingFlags = 16; },
            { "+ GetPC2NotificationFlags: Flags=16 -> CloseReceipt" }, {} },
        // Bits above 13 name nothing.
        { "PC2GetNotificationFlags", [](DemoCommandTest& t) { t.Model().PC2PendingFlags = 1 << 14; },
            { "+ GetPC2NotificationFlags: Flags=16384 -> (brak)" }, {} },
        { "PC2GetNotificationFlags", RefuseNext("GetPC2NotificationFlags", 4),
            { "- GetPC2NotificationFlags (blad lub powiadomienie o wylaczeniu)" }, {} },
    };
    RunCommandCases(*this, cases);
}
