/*
 * Turns a fixed table of text rows into a tree of command nodes. CommandGroups holds the rows in
 * display order, and CreateCommandList walks them once, passing each to PrepareCommandGroup, which
 * makes the group node if the row's mode asks for one and then a node for each command text. The
 * TCommand constructor splits every text into a method name and a caption. The calls share a stack
 * of open group pointers, so the meaning of a row depends on the rows before it: a subgroup or a
 * continued group attaches to whichever top-level group was created last.
 */
#include "Demo.Commands.h"

// Splits data at its first bar: the left part becomes Method and the right part Caption.
// "Receipt1|Simplest" gives Method "Receipt1" and Caption "Simplest", while "Beep" gives "Beep"
// for both. The parent is kept as a plain pointer, so this constructor takes no ownership of it,
// and null marks a node with nothing above it.
TCommand::TCommand(const QString& data, TCommand* parent)
    : Parent(parent)
{
    // indexOf returns -1 when there is no bar, and 0 is a valid hit, as in "|Basic". The test
    // below must therefore stay "less than zero"; treating 0 as "not found" would put the whole
    // text, bar included, into both fields.
    const qsizetype bar = data.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        // A text without a bar serves as both name and caption, so the table needs the longer form
        // only where the two differ.
        Method = data;
        Caption = data;
    } else {
        // With the bar at index 0 this takes zero characters, so group rows such as "|Basic" end
        // up with an empty Method and only a caption.
        Method = data.left(bar);
        // The +1 skips the bar itself. For "Receipt1|Simplest" the bar is at 8 and the caption
        // starts at 9. Only the first bar separates, so a second one would stay in the caption,
        // and a bar at the very end would leave the caption empty.
        Caption = data.mid(bar + 1);
    }
}

namespace Demo::Commands {

// Returns the table by reference, so callers read the one shared copy and cannot change it. Each
// row holds the group text, a mode and the command texts. Both kinds of text use the
// "method|caption" form that the TCommand constructor splits. Nothing here checks the method
// names, so a misspelled one goes into the tree unnoticed.
const std::vector<TCommandGroup>& CommandGroups()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls. Row order matters: the pmSubGroup row must come after the pmCreate row
    // it belongs under, and a pmContinue row after the group it extends. Moving "|ReadPrinterInfo"
    // below "|Receipts", for instance, would hang it under Receipts. A group text needs its
    // leading bar, otherwise the group would get a Method equal to its caption.
    static const std::vector<TCommandGroup> groups = {
        { "|Basic", pmCreate,
            {
                "Send",
                "SendAndRead",
                "Beep",
                "Feed",
                "FeedEx",
                "DisplayText",
            } },
        { "|Programming", pmCreate,
            {
                "ProgramIDNo",
                "ProgramHeader",
                "ProgramPrintoutHeader|ProgramHeader (online)",
                "ProgramClock",
                "SyncClocks",
                "ProgramTaxRates",
                "ProgramTaxRatesNew|ProgramTaxRates (without confirmation)",
                "PrepareTaxRatesProgramming",
                "PrepareCurrencyChange",
                "SelectCurrencyRecountPrintMode",
                "DiscountCalculationMethods",
                "SetBarCodeHeight",
                "ConfirmServiceInspection",
                "WriteOptions",
                "ReadOptions",
                "ReadOption",
                "WriteOption",
                "SetDefaultCodePages|SetDefaultCodePages (options 91/92 -> Mazovia)",
                "WriteUSBSettings",
            } },
        { "|Device informations", pmCreate,
            {
                "Refresh",
                "ReadDeviceStatus",
                "ReadDLEStatus",
                "ReadDLEStatusV",
                "ReadDLEStatusS",
                "ReadLastError",
                "RefreshPrinterInfo",
            } },
        { "|ReadPrinterInfo", pmSubGroup,
            {
                "ReadPrinterInfo_PrnInfo|ReadPrinterInfo(zfpitPrnInfo)",
                "ReadPrinterInfo_PrnInfoEUR|ReadPrinterInfo(zfpitPrnInfoEUR)",
                "ReadPrinterInfo_ReceiptInfo|ReadPrinterInfo(zfpitReceiptInfo)",
                "ReadPrinterInfo_PrnGeneralInfo|ReadPrinterInfo(zfpitPrnGeneralInfo)",
                "ReadPrinterInfo_PrnFiscalMemoryInfo|ReadPrinterInfo(zfpitPrnFiscalMemoryInfo)",
                "ReadPrinterInfo_PowerInfo|ReadPrinterInfo(zfpitPowerInfo)",
                "ReadPrinterInfo_PrintoutInfo|ReadPrinterInfo(zfpitPrintoutInfo)",
                "ReadPrinterInfo_DrawerInfo|ReadPrinterInfo(zfpitDrawerInfo)",
                "ReadPrinterInfo_PowerInfo2|ReadPrinterInfo(zfpitPowerInfo2)",
                "ReadPrinterInfo_CacheMemoryInfo|ReadPrinterInfo(zfpitCacheMemoryInfo)",
                "ReadPrinterInfo_ArticlesDatabaseInfo|ReadPrinterInfo(zfpitArticlesDatabaseInfo)",
                "ReadPrinterInfo_PrnFiscalMemoryInfo3|ReadPrinterInfo(zfpitPrnFiscalMemoryInfo3)",
                "ReadPrinterInfo_PrnFiscalMemoryInfo4|ReadPrinterInfo(zfpitPrnFiscalMemoryInfo4)",
                "ReadPrinterInfo_PrnFiscalMemoryInfo2|ReadPrinterInfo(zfpitPrnFiscalMemoryInfo2)",
                "ReadPrinterInfo_FiscalizationInfo|ReadPrinterInfo(zfpitFiscalizationInfo)",
                "ReadPrinterInfo_CommunicationPortInfo|ReadPrinterInfo(zfpitCommunicationPortInfo)",
                "ReadPrinterInfo_All|ReadPrinterInfo(<All>)",
            } },
        { "|Device informations", pmContinue,
            {
                "ReadClock",
                "ReadVersion",
                "ReadVersionEx",
                "ReadProducerOptions",
                "ReadPrintoutInfo",
                "ReadDocumentInfo",
                "ReadDocumentInfoEx",
                "ReadTransactionInfo",
                "ReadServiceBlockadeData",
                "ReadServerInfo",
                "ReadUSBSettings",
                "ReadDisplayInfo",
                "ReadDisplayConnections",
                "SelectTotalsToRead",
            } },
        { "|Receipts", pmCreate,
            {
                "Receipt1|Simplest",
                "Receipt2|Recommended",
                "Receipt3|Payment forms (in closing)",
                "Receipt4|Void (STORNO)",
                "Receipt5|Item discounts",
                "Receipt6|Returnable deposits",
                "Receipt7|Deposit-only (non-fiscal)",
                "Receipt8|Deposits in lines",
                "Receipt9|Deposits in closing",
                "Receipt10|Discount during sale",
                "Receipt11|Tax-group discount",
                "Receipt12|Subtotal discount",
                "Receipt13|Payment forms (before closing)",
                "Receipt14|Payment in EUR",
                "Receipt15|Additional info lines",
                "Receipt16|Item codes",
                "Receipt17|Item descriptions",
                "Receipt18|Cashier ID + amount discount",
                "Receipt19|Buyer ID",
                "Receipt20|Barcode + NIP + QR",
                "Receipt21|Block print (totals check)",
                "Receipt22|Allowed characters test",
                "ReceiptWithNonFiscalPart|With non-fiscal part",
                "Receipt255|255 items",
                "Advance",
                "AbortedReceipt",
                "AdditionalLines",
                "ReadLastReceipt1",
                "ReadLastReceipt2",
            } },
        { "|e-Documents", pmCreate,
            {
                "ReadEReceiptConfiguration",
                "WriteEReceiptConfiguration",
                "ReadEReceiptHUBConfiguration",
                "WriteEReceiptHUBConfiguration",
                "ReadEDocumentVisualizationParameters",
                "WriteEDocumentVisualizationParameters",
                "EReceipt",
                "ReadEReceiptStatus",
                "WriteEDocumentTransactionID",
                "WriteEReceiptTransactionIDEx",
                "ReadEDocument",
                "ReadEDocumentCount",
                "ReadEDocumentList",
                "RemoveRejectedEDocument",
            } },
        { "|Invoices", pmCreate,
            {
                "Invoice1",
                "Invoice1NoCopies|Invoice1 without copies (unattended)",
                "Invoice2",
                "ReadInvoicesCount",
                "ReadInvoicesTotals",
                "ReadInvoiceItemInfo",
                "CanPrintInvoices",
                "GetInvoicesFunctionality",
            } },
        { "|ECR-EFT protocol operations", pmCreate,
            {
                "ReadEFTSettings",
                "WriteEFTSettings",
                "TestEFTConnection",
                "WriteEFTPayment",
                "CancelEFTPayment",
                "ReadEFTPaymentState",
            } },
        { "|Cash and cashier operations", pmCreate,
            {
                "CashOperations",
                "CashierOperations",
                "CashPaidEx",
                "CashBalanceReportEx",
            } },
        { "|Database", pmCreate,
            {
                "CheckSalePossibility",
                "CheckDatabase",
            } },
        { "|Non fiscal printouts", pmCreate,
            {
                "NonFiscalPrintouts",
                "NonFiscalPrintout200_1",
                "NonFiscalPrintout200_2",
                "NonFiscalPrintout200_AsBlock",
                "NonFiscalPrintout200_AsSeparatedLines",
                "NonFiscalPrintout",
                "OpenNonFiscalPrintoutEx",
                "FeedAndCutInOpenDocument",
                "CardReceipt",
                "CardReceiptNoPrompt|CardReceipt (1 copy, no prompt)",
                "QRCodeTest",
            } },
        { "|Reports", pmCreate,
            {
                "DailyReport",
                "DailyReportEx",
                "ReadLastDailyReport",
                "PeriodicalReport",
                "PeriodicalReportByNo",
                "PrintPeriodicalReport",
                "PrintPeriodicalReportByNo",
                "MonthlyReport",
                "CashierShiftReport",
                "CashierShiftReportEx",
                "PrintServiceInspectionReport",
                "PrintFMEventsReport",
            } },
        { "|Graphics", pmCreate,
            {
                "WriteBitmap",
                "ReadBitmap",
                "ReadBitmapCRC",
                "CalculateBitmapCRC",
                "DeleteBitmap",
                "BitmapOperations",
            } },
        { "|Animations", pmCreate,
            {
                "WriteAnimationFile",
                "ReadAnimationFileCRC",
                "DeleteAnimationFile",
                "SetActiveAnimation",
                "DeleteAllAnimationFiles",
                "ReadAnimationFilesList",
                "WriteAnimationSchedule",
                "ReadAnimationSchedule",
            } },
        { "|Fiscal memory", pmCreate,
            {
                "ReadFiscalMemoryRecordsFromRecord0",
                "ReadFiscalMemoryRecordsFromCurrentDate",
                "ReadFiscalMemoryRecords",
                "ReadFiscalMemoryEvents",
            } },
        { "|Protected memory", pmCreate,
            {
                "ReadProtectedMemoryInfo",
                "ReadJPK",
                "ReadReceiptJPK",
                "ReadRepositoryDataTransferInfo",
                "PrintCopyOfDocumentsFromGroup",
                "PrintCopyOfDocumentsByType",
            } },
        { "|Electronic copy", pmCreate,
            {
                "ReadSDFile",
                "ReadSDIDFile",
                "ReadSDCardUsingNumbers",
                "ReadSDCardUsingDates",
                "PrintDocumentsFromECopy",
            } },
        { "|Drawer", pmCreate,
            {
                "OpenDrawer",
                "CheckDrawer",
                "ResetDrawerOpenCounter",
                "ReadDrawerOpenCounter",
            } },
        { "|Pharmacy", pmCreate,
            {
                "MedicineValuation",
                "RecipeMedicineValuationORVANTA",
                "PrescriptionValuation",
                "PharmacyReceipt|Receipt (open+items+close)",
                "MedicineOrder|Medicine order",
                "PharmacyCashReport|Cash report",
            } },
        { "|PC2 notifications", pmCreate,
            {
                "PC2NotificationSetup|Setup (init+set+read info)",
                "PC2WaitNotification|Wait for notification",
                "PC2GetNotificationFlags|Get pending flags",
                "PC2NotificationSetupEx|Setup Ex (ModeEx)",
            } },
        { "|Other", pmCreate,
            {
                "OpenMenu",
                "ReceiptAndNonFiscalPrintout",
                "PC2ToECRPC",
                "ECRPCToPC2",
                "PC2ToECRPCAndECRPCToPC2",
                "RunTestsSafe|Run tests (safe, unattended)",
                "RunTestsFull|Run tests (full, lab device)",
                "TestAll",
                "About",
            } },
        { "|Extended API", pmCreate,
            {
                "OpenClose|Open + Close (explicit)",
                "DisplayTextBasic|DisplayText (basic)",
                "IsSupported|IsSupported (all features)",
                "RemoveOldLogs",
                "ReadDeviceUniqueID",
                "ResetPrintedPaperLength",
                "SetErrorMode",
                "UseSUBInRefreshRoundTrip|UseSUBInRefresh (False/True + Refresh)",
                "SetCuttingMode|SetCuttingMode (option 66 round-trip)",
                "SetPrintoutWidth|SetPrintoutWidth (option 64)",
                "SetProtocol|SetProtocol (option 5)",
                "SetInterfaceStyle|SetInterfaceStyle (option 98)",
                "SetLoudness|SetLoudness (option 97)",
                "SetInvoiceFlags|SetInvoiceFlags (option 31)",
                "SetInvoiceItemFormat|SetInvoiceItemFormat (option 36)",
                "SetInvoiceMargin|SetInvoiceMargin (option 114)",
                "SetReceiptItemFormat|SetReceiptItemFormat (option 37)",
                "SetReceiptDisplayFont|SetReceiptDisplayFont (option 113)",
                "SetReceiptGraphicalFooter|SetReceiptGraphicalFooter (option 112)",
                "SetPrintoutContrast|SetPrintoutContrast (option 2)",
                "SetPrintoutFontThickness|SetPrintoutFontThickness (option 34)",
                "SetPrintoutFontWidth|SetPrintoutFontWidth (option 65)",
                "SetPrintoutTitleFontThickness|SetPrintoutTitleFontThickness (option 35)",
                "SetPrintoutUnderlines|SetPrintoutUnderlines (option 3)",
                "SetDisplayContrast|SetDisplayContrast (option 85)",
                "SetDisplayBacklightIntensity|SetDisplayBacklightIntensity (option 87)",
                "SetKeyboardBacklightIntensity|SetKeyboardBacklightIntensity (option 88)",
                "SetDelayBetweenReceiptAndAnimation|SetDelayBetweenReceiptAndAnimation (option 103)",
                "SetActiveAnimationIndex|SetActiveAnimationIndex (option 95)",
                "SetChangeControl|SetChangeControl (option 38)",
                "SetAnimationActivity|SetAnimationActivity (option 96)",
                "ReadActiveAnimation",
                "SetPeriodicalServiceDate|SetPeriodicalServiceDate (365 days)",
                "ProgramTaxRatesEx|ProgramTaxRatesEx (current rates)",
                "ProgramTaxRatesExIR|ProgramTaxRatesExIR (current rates)",
                "ProgramExchangeRate|ProgramExchangeRate (TULMA MKI)",
                "ReadExchangeRate|ReadExchangeRate (TULMA MKI)",
                "ReceiptOpenExCloseEx|Receipt: OpenReceiptEx + CloseReceiptEx",
                "ReceiptCloseExIR|Receipt: CloseReceiptExIR",
                "ReceiptFinalizePaymentItems|Receipt: PaymentItem + $y + FinalizeReceiptPaymentItems",
                "ReceiptDepositItem2|Receipt: DepositItem2 after $y",
                "ReceiptDefineFooterTxtSection|Receipt: DefineFooterTxtSection after $y",
                "ReadOpenReceiptAmount|ReadOpenReceiptAmount (TULMA MKI)",
                "ReadLastReceiptGranular|ReadLastReceiptItem/PaymentForm/Deposit by index",
                "ReadLastReceiptEFT|ReadLastReceiptEFTTransaction(s)/Cashback(s)",
                "CashReport|CashReport (legacy #j)",
                "CashierShiftReportEx2",
                "ReadPrintoutGraphicList|ReadPrintoutGraphicList (ONLINE PL 3.0)",
                "SDEndOfFile|SDReadFile + SDEndOfFile",
            } },
        { "|Kosovo", pmCreate,
            {
                "SQPrintReceipt1",
                "SQPrintReceipt2",
                "SQPrintReceipt3",
                "SQPrintLastReceiptCopy",
                "SQPLUInsert",
                "SQPLUDelete",
                "SQPLURead",
                "SQPLUPrint",
                "SQNFPrintout",
                "SQPrintDailyReportX",
                "SQReadPLUDBInfo",
                "SQChangeLanguage",
                "SQReadFiscalMemoryRecords",
            } },
    };
    return groups;
}

// Adds one table row to commands, using openGroups to remember where later rows attach. Between
// calls the stack holds at most the current top-level group, because a subgroup is pushed and
// popped within a single call. For the device rows, pmCreate leaves "Device informations" open
// with 7 commands, pmSubGroup puts "ReadPrinterInfo" below it with 17 of its own, and pmContinue
// adds 14 more directly to "Device informations". In that last mode the group text is not used at
// all, so it need not match the open group.
void PrepareCommandGroup(TCommands& commands, std::vector<TCommand*>& openGroups, const QString& group,
    const std::vector<const char*>& commandTexts, TPrepareMode mode)
{
    // A new top-level group has no parent, whatever was open before it.
    if (mode == pmCreate) {
        auto node = std::make_unique<TCommand>(group, nullptr);
        // The new group replaces the open one instead of being pushed on top, so the stack does
        // not grow with each row. Only the first group finds the stack empty and has to be pushed,
        // since calling back() on an empty vector is undefined. The replaced node is not destroyed
        // here, as the stack does not own it.
        if (openGroups.empty())
            openGroups.push_back(node.get());
        else
            openGroups.back() = node.get();
        // The raw pointer had to be taken before this move, because node is null afterwards. The
        // object itself stays at the same address, so the stored pointer remains good for as long
        // as the node is kept alive.
        commands.Add(std::move(node));
    } else if (mode == pmSubGroup) {
        // The parent is read before the new node is pushed; after the push, back() would be the
        // subgroup itself. With no group open, the subgroup becomes a top-level node instead of
        // failing.
        auto node = std::make_unique<TCommand>(group, openGroups.empty() ? nullptr : openGroups.back());
        // Pushed rather than swapped in, so that the enclosing group is still underneath when this
        // row is done.
        openGroups.push_back(node.get());
        commands.Add(std::move(node));
    }
    // Picks the innermost open group: the one just made for pmCreate and pmSubGroup, or the one
    // left by an earlier row for pmContinue. If a pmContinue row came first, the stack would be
    // empty and its commands would get a null parent, becoming top-level nodes.
    TCommand* parent = openGroups.empty() ? nullptr : openGroups.back();
    // Commands are added after their group and in table order. The texts are decoded as UTF-8, so
    // any non-ASCII caption put in the table must be stored in that encoding. An empty list adds
    // nothing, leaving just the group node, if the mode made one.
    for (const char* text : commandTexts)
        commands.Add(std::make_unique<TCommand>(QString::fromUtf8(text), parent));
    // Closes the subgroup so that the next pmContinue row lands in the enclosing group. Without it
    // "ReadClock" and the rest of that row would end up under "ReadPrinterInfo", and the next
    // pmCreate would replace the subgroup while the old outer group stayed below it. The pop drops
    // only the pointer, and the node stays in commands.
    if (mode == pmSubGroup)
        openGroups.pop_back();
}

// Fills commands from the whole table. It does not empty commands first, and every call makes new
// nodes, so calling it twice on the same object passes the full set to Add a second time.
void CreateCommandList(TCommands& commands)
{
    // Shared by all the calls below, since pmSubGroup and pmContinue rows need the group opened by
    // an earlier row. It holds non-owning pointers and is dropped on return, while the nodes were
    // handed over to commands.
    std::vector<TCommand*> openGroups;
    // The rows must be handled one by one in table order, because each call relies on the stack
    // left by the one before. Sorting or skipping rows here could attach commands to the wrong
    // group.
    for (const TCommandGroup& group : CommandGroups())
        PrepareCommandGroup(commands, openGroups, QString::fromUtf8(group.Group), group.Commands, group.Mode);
}

} // namespace Demo::Commands
