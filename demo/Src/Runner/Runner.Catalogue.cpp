/*
 * Holds the fixed table of runnable tests and hands it out in two forms. Rows gives a view of the
 * compile-time rows in table order, and Definition turns one such row into a TTestDef with its own
 * strings. A row gives group, method, caption, flags, the capability needed and a timeout; nothing
 * here filters by them or runs anything. The number ending each row counts from 1, so row 80 has
 * index 79. A group can turn up in several places: "Reports" has rows 100 to 109, 192, 245, 246
 * and 252. Sorting by group would therefore change the order.
 */
#include "Runner.Catalogue.h"

#include <array>

namespace Runner::Catalogue {

namespace {

// The empty set, for rows that carry none of the marks below. It says nothing about duration or
// about the device needed: row 7 has no flags but a timeout of 90000, and row 178 has none but
// needs capOnline and has 60000. Those two columns have to be filled in separately. These short
// names are all of type TTestFlags, so a single mark and a combination such as Config | Prints fit
// the same column.
constexpr TTestFlags NoFlags;
// Set on the run of rows 195 to 204 and on rows 123, 192, 251 and 252, which are daily reports,
// the bitmap test that includes one, and the programming of identity number, clock, tax rates,
// currency and service data. It is not implied by ZeroTotals: row 194 needs zero totals but is
// marked Config instead. A new row that makes a daily report or programs data of this kind belongs
// with these.
constexpr TTestFlags Fiscal = tfFiscal;
// Marks rows that wait for a person: a confirmation on the keyboard, a service button, a prompt
// before a copy, the printer menu or a notification. It stands beside another flag in each row
// that has it, because it tells how the test runs and not what it changes. Several tests come in
// pairs for this reason: row 89 prompts before the second card receipt copy and has the flag,
// while row 90 prints one copy without a prompt and has only Prints. Rows 94 and 95 do the same
// for invoices.
constexpr TTestFlags Operator = tfOperator;
// Marks writes to settings, counters, bitmaps, animations and similar stored data. Rows 213 to 232
// and 234 to 236 carry it although their captions say the same value is written back, so the flag
// stands for the write itself and not for a lasting difference. Reading alone does not earn it:
// row 185 reads an option and has no flags, while row 187 writes one and has Config. Where the
// write also puts something on paper, Prints is added, as in rows 186 and 187.
constexpr TTestFlags Config = tfConfig;
// Marks removal of stored data: a bitmap in rows 86, 122 and 123, animation files in rows 130 and
// 131, and a rejected e-document in row 155. Overwriting is not counted as removal, so row 121,
// which replaces bitmap 0, has Config without this flag. Row 86 writes, deletes and prints, and
// therefore carries all three marks; a test that does several things needs each flag that applies.
constexpr TTestFlags Deletes = tfDeletes;
// Each row with this flag also sets its own timeout, from 60000 in row 108 to 600000 in rows 134,
// 135 and 139, and a new one should do the same. The reverse does not hold: rows 7, 89 and 192
// have a timeout without being marked. The flag covers both printed work, such as the 255-item
// receipt and the periodical reports, and pure reading, such as the fiscal memory and electronic
// copy rows, which is why Prints appears on only part of them.
constexpr TTestFlags Long = tfLong;
// Marks tests that involve another party besides the printer: the HUB in rows 152 to 154, the PC2
// port in rows 167 to 170 and 180 to 182, and the ECR-EFT operations in rows 171 to 176. It does
// not say what has to be connected; that is left to the capability column, where row 167 asks for
// capOnline but row 180 for capPC2Peer. Row 150 only stores the HUB configuration, so it is marked
// Config and not External.
constexpr TTestFlags External = tfExternal;
// Marks tests that produce paper. The group is no guide to it: in "Receipts" most rows print, but
// rows 78, 79, 243 and 244 only read the last receipt and have no flags. Of the methods beginning
// with "@", row 80 alone has it, since that check sells two items for real, while the other five
// leave the flags empty.
constexpr TTestFlags Prints = tfPrints;
// Set on rows 194 and 196 to 200, whose captions say that they need zero totals. Row 192, a daily
// report captioned as giving zero totals before fiscal programming, stands ahead of them although
// its group is "Reports". Moving it below them, or putting a row that sells something in between,
// would take away the state they rely on when the table is run from top to bottom. Row 195 lies
// within the run but has Fiscal alone.
constexpr TTestFlags ZeroTotals = tfZeroTotals;

// clang-format off
constexpr std::array<TCatalogueRow, 252> Catalogue = { {
    { "Verification", "@Version", "ReadVersion returns device name and version", NoFlags, capAny, 0 }, // 1
    { "Verification", "@Clock", "Device clock within 10 minutes of PC clock", NoFlags, capAny, 0 }, // 2
    { "Verification", "@DeviceStatus", "DLE2/SUB status: no hard errors, FlagsAsString consistent", NoFlags, capOnline, 0 }, // 3
    { "Verification", "@OptionsRoundTrip", "ReadOptions vs ReadOption consistency", NoFlags, capAny, 0 }, // 4
    { "Verification", "@ErrorPath", "Item outside receipt is rejected, device usable afterwards", NoFlags, capAny, 0 }, // 5
    { "Basic", "Send", "Send raw packet", NoFlags, capAny, 0 }, // 6
    { "Basic", "SendAndRead", "Send raw packet and read response (waits for the Send receipt to finish)", NoFlags, capAny, 90000 }, // 7
    { "Basic", "Beep", "=", NoFlags, capAny, 0 }, // 8
    { "Basic", "Feed", "=", Prints, capAny, 0 }, // 9
    { "Basic", "FeedEx", "=", Prints, capAny, 0 }, // 10
    { "Basic", "DisplayText", "DisplayText / DisplayTextEx", NoFlags, capAny, 0 }, // 11
    { "Device informations", "Refresh", "=", NoFlags, capAny, 0 }, // 12
    { "Device informations", "ReadDeviceStatus", "ReadDeviceStatus (DLE2/SUB)", NoFlags, capOnline, 0 }, // 13
    { "Device informations", "ReadDLEStatus", "=", NoFlags, capAny, 0 }, // 14
    { "Device informations", "ReadDLEStatusV", "=", NoFlags, capAny, 0 }, // 15
    { "Device informations", "ReadDLEStatusS", "=", NoFlags, capAny, 0 }, // 16
    { "Device informations", "ReadLastError", "=", NoFlags, capAny, 0 }, // 17
    { "Device informations", "RefreshPrinterInfo", "=", NoFlags, capAny, 0 }, // 18
    { "Device informations", "ReadClock", "=", NoFlags, capAny, 0 }, // 19
    { "Device informations", "ReadVersion", "=", NoFlags, capAny, 0 }, // 20
    { "Device informations", "ReadVersionEx", "=", NoFlags, capAny, 0 }, // 21
    { "Device informations", "ReadProducerOptions", "=", NoFlags, capOnline, 0 }, // 22
    { "Device informations", "ReadPrintoutInfo", "=", NoFlags, capAny, 0 }, // 23
    { "Device informations", "ReadDocumentInfo", "=", NoFlags, capAny, 0 }, // 24
    { "Device informations", "ReadDocumentInfoEx", "=", NoFlags, capAny, 0 }, // 25
    { "Device informations", "ReadTransactionInfo", "=", NoFlags, capAny, 0 }, // 26
    { "Device informations", "ReadServiceBlockadeData", "=", NoFlags, capAny, 0 }, // 27
    { "Device informations", "ReadServerInfo", "=", NoFlags, capOnline, 0 }, // 28
    { "Device informations", "ReadUSBSettings", "=", NoFlags, capOnline, 0 }, // 29
    { "Device informations", "ReadDisplayInfo", "=", NoFlags, capAny, 0 }, // 30
    { "Device informations", "ReadDisplayConnections", "=", NoFlags, capAny, 0 }, // 31
    { "Device informations", "SelectTotalsToRead", "SelectTotalsToRead + ReadPrinterInfo", NoFlags, capAny, 0 }, // 32
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnInfo", "zfpitPrnInfo", NoFlags, capAny, 0 }, // 33
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnInfoEUR", "zfpitPrnInfoEUR", NoFlags, capAny, 0 }, // 34
    { "ReadPrinterInfo", "ReadPrinterInfo_ReceiptInfo", "zfpitReceiptInfo", NoFlags, capAny, 0 }, // 35
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnGeneralInfo", "zfpitPrnGeneralInfo", NoFlags, capAny, 0 }, // 36
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnFiscalMemoryInfo", "zfpitPrnFiscalMemoryInfo", NoFlags, capAny, 0 }, // 37
    { "ReadPrinterInfo", "ReadPrinterInfo_PowerInfo", "zfpitPowerInfo", NoFlags, capAny, 0 }, // 38
    { "ReadPrinterInfo", "ReadPrinterInfo_PrintoutInfo", "zfpitPrintoutInfo", NoFlags, capAny, 0 }, // 39
    { "ReadPrinterInfo", "ReadPrinterInfo_DrawerInfo", "zfpitDrawerInfo", NoFlags, capAny, 0 }, // 40
    { "ReadPrinterInfo", "ReadPrinterInfo_PowerInfo2", "zfpitPowerInfo2", NoFlags, capOnline, 0 }, // 41
    { "ReadPrinterInfo", "ReadPrinterInfo_CacheMemoryInfo", "zfpitCacheMemoryInfo", NoFlags, capOnline, 0 }, // 42
    { "ReadPrinterInfo", "ReadPrinterInfo_ArticlesDatabaseInfo", "zfpitArticlesDatabaseInfo", NoFlags, capOnline, 0 }, // 43
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnFiscalMemoryInfo3", "zfpitPrnFiscalMemoryInfo3", NoFlags, capOnline, 0 }, // 44
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnFiscalMemoryInfo4", "zfpitPrnFiscalMemoryInfo4", NoFlags, capOnline, 0 }, // 45
    { "ReadPrinterInfo", "ReadPrinterInfo_PrnFiscalMemoryInfo2", "zfpitPrnFiscalMemoryInfo2", NoFlags, capOnline, 0 }, // 46
    { "ReadPrinterInfo", "ReadPrinterInfo_FiscalizationInfo", "zfpitFiscalizationInfo", NoFlags, capOnline, 0 }, // 47
    { "ReadPrinterInfo", "ReadPrinterInfo_CommunicationPortInfo", "zfpitCommunicationPortInfo", NoFlags, capOnline, 0 }, // 48
    { "ReadPrinterInfo", "ReadPrinterInfo_All", "all info types", NoFlags, capOnline, 0 }, // 49
    { "Receipts", "Receipt1", "Simplest", Prints, capAny, 0 }, // 50
    { "Receipts", "Receipt2", "Recommended", Prints, capAny, 0 }, // 51
    { "Receipts", "Receipt3", "Payment forms (in closing)", Prints, capAny, 0 }, // 52
    { "Receipts", "Receipt4", "Void (STORNO)", Prints, capAny, 0 }, // 53
    { "Receipts", "Receipt5", "Item discounts", Prints, capAny, 0 }, // 54
    { "Receipts", "Receipt6", "Returnable deposits", Prints, capAny, 0 }, // 55
    { "Receipts", "Receipt7", "Deposit-only (non-fiscal)", Prints, capAny, 0 }, // 56
    { "Receipts", "Receipt8", "Deposits in lines", Prints, capAny, 0 }, // 57
    { "Receipts", "Receipt9", "Deposits in closing", Prints, capAny, 0 }, // 58
    { "Receipts", "Receipt10", "Discount during sale", Prints, capAny, 0 }, // 59
    { "Receipts", "Receipt11", "Tax-group discount", Prints, capAny, 0 }, // 60
    { "Receipts", "Receipt12", "Subtotal discount", Prints, capAny, 0 }, // 61
    { "Receipts", "Receipt13", "Payment forms (before closing)", Prints, capAny, 0 }, // 62
    { "Receipts", "Receipt14", "Payment in EUR (writes option)", Config | Prints, capAny, 0 }, // 63
    { "Receipts", "Receipt15", "Additional info lines", Prints, capAny, 0 }, // 64
    { "Receipts", "Receipt16", "Item codes", Prints, capAny, 0 }, // 65
    { "Receipts", "Receipt17", "Item descriptions", Prints, capAny, 0 }, // 66
    { "Receipts", "Receipt18", "Cashier ID + amount discount", Prints, capAny, 0 }, // 67
    { "Receipts", "Receipt19", "Buyer ID", Prints, capAny, 0 }, // 68
    { "Receipts", "Receipt20", "Barcode + NIP + QR", Prints, capAny, 0 }, // 69
    { "Receipts", "Receipt21", "Block print (totals check)", Prints, capOnline, 0 }, // 70
    { "Receipts", "Receipt22", "Allowed characters test", Prints, capOnline, 0 }, // 71
    { "Receipts", "ReceiptWithNonFiscalPart", "With non-fiscal part (writes options)", Config | Prints, capOnline, 0 }, // 72
    { "Receipts", "Receipt255", "255 items", Long | Prints, capOnline, 120000 }, // 73
    { "Receipts", "Advance", "=", Prints, capAny, 0 }, // 74
    { "Receipts", "AbortedReceipt", "Aborted receipt", Prints, capAny, 0 }, // 75
    { "Receipts", "AdditionalLines", "Additional lines", Prints, capAny, 0 }, // 76
    { "Receipts", "DiscountCalculationMethods", "Discount calculation methods (changes setting)", Config | Prints, capAny, 0 }, // 77
    { "Receipts", "ReadLastReceipt1", "ReadLastReceipt (1)", NoFlags, capOnline, 0 }, // 78
    { "Receipts", "ReadLastReceipt2", "ReadLastReceipt (2)", NoFlags, capOnline, 0 }, // 79
    { "Receipts", "@ReceiptReadBack", "Receipt read back equals what was sent (names, quantities, total)", Prints, capOnline, 0 }, // 80
    { "Non fiscal printouts", "NonFiscalPrintouts", "=", Prints, capAny, 0 }, // 81
    { "Non fiscal printouts", "NonFiscalPrintout200_1", "Printout 200 (1)", Prints, capAny, 0 }, // 82
    { "Non fiscal printouts", "NonFiscalPrintout200_2", "Printout 200 (2)", Prints, capAny, 0 }, // 83
    { "Non fiscal printouts", "NonFiscalPrintout200_AsBlock", "Printout 200 as block", Prints, capAny, 0 }, // 84
    { "Non fiscal printouts", "NonFiscalPrintout200_AsSeparatedLines", "Printout 200 as separated lines", Prints, capAny, 0 }, // 85
    { "Non fiscal printouts", "NonFiscalPrintout", "NonFiscalPrintout (writes/deletes bitmap, options)", Config | Deletes | Prints, capAny, 0 }, // 86
    { "Non fiscal printouts", "OpenNonFiscalPrintoutEx", "=", Prints, capAny, 0 }, // 87
    { "Non fiscal printouts", "FeedAndCutInOpenDocument", "=", Prints, capAny, 0 }, // 88
    { "Non fiscal printouts", "CardReceipt", "CardReceipt (2 copies, printer asks before copy)", Operator | Prints, capAny, 60000 }, // 89
    { "Non fiscal printouts", "CardReceiptNoPrompt", "CardReceipt (1 copy, no prompt)", Prints, capAny, 0 }, // 90
    { "Non fiscal printouts", "QRCodeTest", "QR code test (writes options)", Config | Prints, capAny, 0 }, // 91
    { "Invoices", "CanPrintInvoices", "=", NoFlags, capAny, 0 }, // 92
    { "Invoices", "GetInvoicesFunctionality", "=", NoFlags, capAny, 0 }, // 93
    { "Invoices", "Invoice1", "Invoice (1): original + copies, printer asks before each copy", Operator | Prints, capInvoices, 120000 }, // 94
    { "Invoices", "Invoice1NoCopies", "Invoice (1) layout, original only", Prints, capInvoices, 60000 }, // 95
    { "Invoices", "Invoice2", "Invoice (2), original only", Prints, capInvoices, 60000 }, // 96
    { "Invoices", "ReadInvoicesCount", "=", NoFlags, capInvoices, 0 }, // 97
    { "Invoices", "ReadInvoicesTotals", "=", NoFlags, capInvoices, 0 }, // 98
    { "Invoices", "ReadInvoiceItemInfo", "=", NoFlags, capInvoices, 0 }, // 99
    { "Reports", "ReadLastDailyReport", "ReadLastDailyReport (101#s; 102#s = pharmacy variant, FERNO answers it with a legacy 1#X frame)", NoFlags, capOnline, 0 }, // 100
    { "Reports", "CashierShiftReport", "=", Prints, capAny, 0 }, // 101
    { "Reports", "CashierShiftReportEx", "=", Prints, capAny, 0 }, // 102
    { "Reports", "PeriodicalReport", "PeriodicalReport (7 days)", Long | Prints, capAny, 120000 }, // 103
    { "Reports", "PeriodicalReportByNo", "=", Long | Prints, capAny, 120000 }, // 104
    { "Reports", "PrintPeriodicalReport", "=", Long | Prints, capAny, 120000 }, // 105
    { "Reports", "PrintPeriodicalReportByNo", "=", Long | Prints, capAny, 120000 }, // 106
    { "Reports", "MonthlyReport", "Monthly report (previous month)", Long | Prints, capAny, 180000 }, // 107
    { "Reports", "PrintServiceInspectionReport", "=", Long | Prints, capAny, 60000 }, // 108
    { "Reports", "PrintFMEventsReport", "=", Long | Prints, capAny, 120000 }, // 109
    { "Cash and cashier operations", "CashOperations", "Cash in/out + balance reports", Prints, capAny, 0 }, // 110
    { "Cash and cashier operations", "CashierOperations", "Cashier login/change/restore", Prints, capAny, 0 }, // 111
    { "Cash and cashier operations", "CashPaidEx", "CashPaidEx (all forms; FERNO 1.00 and Tirsa online 300 reject form 8 = transfer, Malvo accepts)", Prints, capAny, 0 }, // 112
    { "Cash and cashier operations", "CashBalanceReportEx", "=", Prints, capAny, 0 }, // 113
    { "Drawer", "OpenDrawer", "=", NoFlags, capAny, 0 }, // 114
    { "Drawer", "CheckDrawer", "=", NoFlags, capAny, 0 }, // 115
    { "Drawer", "ReadDrawerOpenCounter", "=", NoFlags, capAny, 0 }, // 116
    { "Drawer", "ResetDrawerOpenCounter", "ResetDrawerOpenCounter (resets counter)", Config, capAny, 0 }, // 117
    { "Graphics", "ReadBitmap", "ReadBitmap (11^F; FERNO 1.00 answers with the CRC frame)", NoFlags, capAny, 0 }, // 118
    { "Graphics", "ReadBitmapCRC", "=", NoFlags, capAny, 0 }, // 119
    { "Graphics", "CalculateBitmapCRC", "=", NoFlags, capAny, 0 }, // 120
    { "Graphics", "WriteBitmap", "WriteBitmap (overwrites bitmap 0)", Config, capAny, 60000 }, // 121
    { "Graphics", "DeleteBitmap", "DeleteBitmap (bitmap 0)", Deletes, capAny, 0 }, // 122
    { "Graphics", "BitmapOperations", "Bitmap operations (write/delete + daily report)", Fiscal | Config | Deletes, capAny, 60000 }, // 123
    { "Animations", "ReadAnimationFileCRC", "=", NoFlags, capAnimations, 0 }, // 124
    { "Animations", "ReadAnimationFilesList", "=", NoFlags, capAnimations, 0 }, // 125
    { "Animations", "ReadAnimationSchedule", "=", NoFlags, capAnimations, 0 }, // 126
    { "Animations", "WriteAnimationFile", "=", Config, capAnimations, 120000 }, // 127
    { "Animations", "SetActiveAnimation", "=", Config, capAnimations, 0 }, // 128
    { "Animations", "WriteAnimationSchedule", "=", Config, capAnimations, 0 }, // 129
    { "Animations", "DeleteAnimationFile", "=", Deletes, capAnimations, 0 }, // 130
    { "Animations", "DeleteAllAnimationFiles", "=", Deletes, capAnimations, 0 }, // 131
    { "Fiscal memory", "ReadFiscalMemoryRecordsFromCurrentDate", "Records from current date", NoFlags, capAny, 0 }, // 132
    { "Fiscal memory", "ReadFiscalMemoryEvents", "=", NoFlags, capAny, 0 }, // 133
    { "Fiscal memory", "ReadFiscalMemoryRecordsFromRecord0", "All records from record 0", Long, capAny, 600000 }, // 134
    { "Fiscal memory", "ReadFiscalMemoryRecords", "FMReadFirst/FMReadNext (all)", Long, capAny, 600000 }, // 135
    { "Protected memory", "ReadProtectedMemoryInfo", "=", NoFlags, capOnline, 0 }, // 136
    { "Protected memory", "ReadReceiptJPK", "ReadReceiptJPK (@PMJ; no response for any parameters on FERNO 1.00, Malvo online 310 and Tirsa online 300)", NoFlags, capOnline, 0 }, // 137
    { "Protected memory", "ReadRepositoryDataTransferInfo", "=", NoFlags, capOnline, 0 }, // 138
    { "Protected memory", "ReadJPK", "=", Long, capOnline, 600000 }, // 139
    { "Protected memory", "PrintCopyOfDocumentsFromGroup", "=", Long | Prints, capOnline, 120000 }, // 140
    { "Protected memory", "PrintCopyOfDocumentsByType", "=", Long | Prints, capOnline, 120000 }, // 141
    { "e-Documents", "ReadEReceiptConfiguration", "=", NoFlags, capOnline, 0 }, // 142
    { "e-Documents", "ReadEReceiptHUBConfiguration", "=", NoFlags, capOnline, 0 }, // 143
    { "e-Documents", "ReadEDocumentVisualizationParameters", "=", NoFlags, capOnline, 0 }, // 144
    { "e-Documents", "ReadEReceiptStatus", "=", NoFlags, capOnline, 0 }, // 145
    { "e-Documents", "ReadEDocument", "=", NoFlags, capOnline, 0 }, // 146
    { "e-Documents", "ReadEDocumentCount", "=", NoFlags, capOnline, 0 }, // 147
    { "e-Documents", "ReadEDocumentList", "=", NoFlags, capOnline, 0 }, // 148
    { "e-Documents", "WriteEReceiptConfiguration", "=", Config, capOnline, 0 }, // 149
    { "e-Documents", "WriteEReceiptHUBConfiguration", "WriteEReceiptHUBConfiguration (MF HUB - service button on FERNO)", Operator | Config, capOnline, 0 }, // 150
    { "e-Documents", "WriteEDocumentVisualizationParameters", "=", Config, capOnline, 0 }, // 151
    { "e-Documents", "EReceipt", "e-Receipt (sends to HUB)", External | Prints, capOnline, 60000 }, // 152
    { "e-Documents", "WriteEDocumentTransactionID", "WriteEDocumentTransactionID (sends to HUB)", External | Prints, capOnline, 60000 }, // 153
    { "e-Documents", "WriteEReceiptTransactionIDEx", "WriteEReceiptTransactionIDEx (sends to HUB)", External | Prints, capOnline, 60000 }, // 154
    { "e-Documents", "RemoveRejectedEDocument", "=", Deletes, capOnline, 0 }, // 155
    { "Electronic copy", "ReadSDFile", "=", Long, capECopy, 120000 }, // 156
    { "Electronic copy", "ReadSDIDFile", "=", Long, capECopy, 120000 }, // 157
    { "Electronic copy", "ReadSDCardUsingNumbers", "=", Long, capECopy, 300000 }, // 158
    { "Electronic copy", "ReadSDCardUsingDates", "=", Long, capECopy, 300000 }, // 159
    { "Electronic copy", "PrintDocumentsFromECopy", "=", Long | Prints, capECopy, 120000 }, // 160
    { "Pharmacy", "MedicineValuation", "=", Prints, capPharmacy, 0 }, // 161
    { "Pharmacy", "RecipeMedicineValuationORVANTA", "=", Prints, capPharmacy, 0 }, // 162
    { "Pharmacy", "PrescriptionValuation", "=", Prints, capPharmacy, 0 }, // 163
    { "Pharmacy", "PharmacyReceipt", "Pharmacy receipt", Prints, capPharmacy, 0 }, // 164
    { "Pharmacy", "MedicineOrder", "Medicine order", Prints, capPharmacy, 0 }, // 165
    { "Pharmacy", "PharmacyCashReport", "Pharmacy cash report", Prints, capPharmacy, 0 }, // 166
    { "PC2 notifications", "PC2GetNotificationFlags", "Get pending flags", External, capOnline, 0 }, // 167
    { "PC2 notifications", "PC2NotificationSetup", "Setup (init+set+read info) (needs a device on the PC2 port - /pc2)", Config | External, capPC2Peer, 0 }, // 168
    { "PC2 notifications", "PC2NotificationSetupEx", "Setup Ex (ModeEx - not implemented in any driver)", Config | External, capUnsupported, 0 }, // 169
    { "PC2 notifications", "PC2WaitNotification", "Wait for notification (blocks; /pc2)", Operator | External, capPC2Peer, 30000 }, // 170
    { "ECR-EFT protocol operations", "ReadEFTSettings", "=", External, capOnline, 0 }, // 171
    { "ECR-EFT protocol operations", "TestEFTConnection", "=", External, capOnline, 60000 }, // 172
    { "ECR-EFT protocol operations", "WriteEFTPayment", "=", External, capOnline, 60000 }, // 173
    { "ECR-EFT protocol operations", "ReadEFTPaymentState", "=", External, capOnline, 0 }, // 174
    { "ECR-EFT protocol operations", "CancelEFTPayment", "=", External, capOnline, 0 }, // 175
    { "ECR-EFT protocol operations", "WriteEFTSettings", "=", Config | External, capOnline, 0 }, // 176
    { "Database", "CheckSalePossibility", "=", NoFlags, capOnline, 0 }, // 177
    { "Database", "CheckDatabase", "=", NoFlags, capOnline, 60000 }, // 178
    { "Other", "ReceiptAndNonFiscalPrintout", "Receipt and non-fiscal printout", Prints, capAny, 0 }, // 179
    { "Other", "PC2ToECRPC", "PC2 -> ECR/PC tunnel (needs a device on the PC2 port - /pc2)", External, capPC2Peer, 0 }, // 180
    { "Other", "ECRPCToPC2", "ECR/PC -> PC2 tunnel (needs a device on the PC2 port - /pc2)", External, capPC2Peer, 0 }, // 181
    { "Other", "PC2ToECRPCAndECRPCToPC2", "Both tunnels (needs a device on the PC2 port - /pc2)", External, capPC2Peer, 0 }, // 182
    { "Other", "OpenMenu", "OpenMenu (printer menu, writes option)", Operator | Config, capAny, 60000 }, // 183
    { "Programming", "ReadOptions", "=", NoFlags, capAny, 0 }, // 184
    { "Programming", "ReadOption", "ReadOption (39)", NoFlags, capAny, 0 }, // 185
    { "Programming", "WriteOptions", "WriteOptions (option 3)", Config | Prints, capAny, 0 }, // 186
    { "Programming", "WriteOption", "=", Config | Prints, capAny, 0 }, // 187
    { "Programming", "SetDefaultCodePages", "SetDefaultCodePages (options 91/92 -> Mazovia; the snapshot restores them)", Config, capOnline, 0 }, // 188
    { "Programming", "WriteUSBSettings", "=", Config, capOnline, 0 }, // 189
    { "Programming", "SetBarCodeHeight", "=", Config, capAny, 0 }, // 190
    { "Programming", "SelectCurrencyRecountPrintMode", "=", Config, capAny, 0 }, // 191
    { "Reports", "DailyReportEx", "DailyReportEx with the device date (no operator confirmation; zero totals before fiscal programming)", Fiscal | Prints, capAny, 120000 }, // 192
    { "Programming", "ProgramHeader", "ProgramHeader (legacy $f; rejected with 82 on a fiscalized device)", Config, capAny, 0 }, // 193
    { "Programming", "ProgramPrintoutHeader", "ProgramPrintoutHeader (overwrites header; needs zero totals)", Config | ZeroTotals, capOnline, 0 }, // 194
    { "Programming", "ProgramIDNo", "ProgramIDNo (fails on fiscalized device)", Fiscal, capAny, 0 }, // 195
    { "Programming", "ProgramClock", "ProgramClock (re-writes current time; needs zero totals; a shift > 2 h needs the service button)", Fiscal | ZeroTotals, capAny, 0 }, // 196
    { "Programming", "SyncClocks", "SyncClocks (needs zero totals)", Fiscal | ZeroTotals, capAny, 0 }, // 197
    { "Programming", "ProgramTaxRatesNew", "ProgramTaxRatesNew (current rates -> 1020 expected; needs zero totals)", Fiscal | ZeroTotals, capAny, 0 }, // 198
    { "Programming", "ProgramTaxRatesEx", "ProgramTaxRatesEx (current rates -> 1020 expected; needs zero totals)", Fiscal | ZeroTotals, capAny, 60000 }, // 199
    { "Programming", "ProgramTaxRatesExIR", "ProgramTaxRatesExIR (current rates -> 1020 expected; needs zero totals)", Fiscal | ZeroTotals, capAny, 60000 }, // 200
    { "Programming", "PrepareTaxRatesProgramming", "PrepareTaxRatesProgramming (FERNO asks for keyboard confirmation even in mode 1)", Fiscal | Operator, capAny, 60000 }, // 201
    { "Programming", "PrepareCurrencyChange", "PrepareCurrencyChange (service button on FERNO)", Fiscal | Operator, capAny, 0 }, // 202
    { "Programming", "ConfirmServiceInspection", "ConfirmServiceInspection (records inspection; service button on FERNO)", Fiscal | Operator, capAny, 0 }, // 203
    { "Programming", "ProgramTaxRates", "ProgramTaxRates (keyboard confirmation)", Fiscal | Operator, capAny, 60000 }, // 204
    { "Device informations", "OpenClose", "Explicit Close + Open", NoFlags, capAny, 0 }, // 205
    { "Device informations", "DisplayTextBasic", "DisplayText (basic)", NoFlags, capAny, 0 }, // 206
    { "Device informations", "IsSupported", "IsSupported for all receipt features", NoFlags, capAny, 0 }, // 207
    { "Device informations", "RemoveOldLogs", "RemoveOldLogs (driver-side log cleanup)", NoFlags, capAny, 0 }, // 208
    { "Device informations", "ReadDeviceUniqueID", "ReadDeviceUniqueID (no driver implements it)", NoFlags, capUnsupported, 0 }, // 209
    { "Device informations", "ResetPrintedPaperLength", "ResetPrintedPaperLength (resets counter)", Config, capAny, 0 }, // 210
    { "Device informations", "SetErrorMode", "SetErrorMode + Beep", NoFlags, capAny, 0 }, // 211
    { "Device informations", "UseSUBInRefreshRoundTrip", "UseSUBInRefresh False/True round-trip + Refresh", NoFlags, capAny, 0 }, // 212
    { "Settings", "SetCuttingMode", "SetCuttingMode (option 66, same value)", Config, capAny, 0 }, // 213
    { "Settings", "SetPrintoutWidth", "SetPrintoutWidth (option 64, same value)", Config, capAny, 0 }, // 214
    { "Settings", "SetProtocol", "SetProtocol (option 5, same value)", Config, capAny, 0 }, // 215
    { "Settings", "SetInterfaceStyle", "SetInterfaceStyle (option 98, same value)", Config, capAny, 0 }, // 216
    { "Settings", "SetLoudness", "SetLoudness (option 97, same value)", Config, capAny, 0 }, // 217
    { "Settings", "SetInvoiceFlags", "SetInvoiceFlags (option 31, same value)", Config, capAny, 0 }, // 218
    { "Settings", "SetInvoiceItemFormat", "SetInvoiceItemFormat (option 36, same value)", Config, capAny, 0 }, // 219
    { "Settings", "SetInvoiceMargin", "SetInvoiceMargin (option 114, same value)", Config, capAny, 0 }, // 220
    { "Settings", "SetReceiptItemFormat", "SetReceiptItemFormat (option 37, same value)", Config, capAny, 0 }, // 221
    { "Settings", "SetReceiptDisplayFont", "SetReceiptDisplayFont (option 113, same value)", Config, capAny, 0 }, // 222
    { "Settings", "SetReceiptGraphicalFooter", "SetReceiptGraphicalFooter (option 112, same value)", Config, capAny, 0 }, // 223
    { "Settings", "SetPrintoutContrast", "SetPrintoutContrast (option 2, same value)", Config, capAny, 0 }, // 224
    { "Settings", "SetPrintoutFontThickness", "SetPrintoutFontThickness (option 34, same value)", Config, capAny, 0 }, // 225
    { "Settings", "SetPrintoutFontWidth", "SetPrintoutFontWidth (option 65, same value)", Config, capAny, 0 }, // 226
    { "Settings", "SetPrintoutTitleFontThickness", "SetPrintoutTitleFontThickness (option 35, same value)", Config, capAny, 0 }, // 227
    { "Settings", "SetPrintoutUnderlines", "SetPrintoutUnderlines (option 3, same value)", Config, capAny, 0 }, // 228
    { "Settings", "SetDisplayContrast", "SetDisplayContrast (option 85, same value)", Config, capAny, 0 }, // 229
    { "Settings", "SetDisplayBacklightIntensity", "SetDisplayBacklightIntensity (option 87, same value)", Config, capAny, 0 }, // 230
    { "Settings", "SetKeyboardBacklightIntensity", "SetKeyboardBacklightIntensity (option 88, same value)", Config, capAny, 0 }, // 231
    { "Settings", "SetChangeControl", "SetChangeControl (option 38, same value)", Config, capAny, 0 }, // 232
    { "Animations", "ReadActiveAnimation", "=", NoFlags, capAnimations, 0 }, // 233
    { "Animations", "SetActiveAnimationIndex", "SetActiveAnimationIndex (option 95, same value)", Config, capAnimations, 0 }, // 234
    { "Animations", "SetAnimationActivity", "SetAnimationActivity (option 96, same value)", Config, capAnimations, 0 }, // 235
    { "Animations", "SetDelayBetweenReceiptAndAnimation", "SetDelayBetweenReceiptAndAnimation (option 103, same value)", Config, capAnimations, 0 }, // 236
    { "Receipts", "ReceiptOpenExCloseEx", "OpenReceiptEx + CloseReceiptEx (payment values)", Prints, capAny, 0 }, // 237
    { "Receipts", "ReceiptCloseExIR", "CloseReceiptExIR (IRPaymentValues)", Prints, capAny, 0 }, // 238
    { "Receipts", "ReceiptFinalizePaymentItems", "PaymentItem + $y + FinalizeReceiptPaymentItems", Prints, capAny, 0 }, // 239
    { "Receipts", "ReceiptDepositItem2", "DepositItem2 after $y per 2.4.12/2.4.16 (FERNO 1.00 and Tirsa online 300 reject the $y with error 83 in every variant, Malvo accepts)", Prints, capAny, 0 }, // 240
    { "Receipts", "ReceiptDefineFooterTxtSection", "DefineFooterTxtSection after $y", Prints, capAny, 0 }, // 241
    { "Receipts", "ReadOpenReceiptAmount", "ReadOpenReceiptAmount (TULMA MKI)", Prints, capMKI, 0 }, // 242
    { "Receipts", "ReadLastReceiptGranular", "ReadLastReceiptItem/PaymentForm/Deposit by index vs summary", NoFlags, capOnline, 0 }, // 243
    { "Receipts", "ReadLastReceiptEFT", "ReadLastReceiptEFTTransaction(s)/Cashback(s) (7;n?l, 8;n?l - KESTRO ONLINE 2.0 only)", NoFlags, capKESTROOnline2, 0 }, // 244
    { "Reports", "CashReport", "CashReport (legacy #j)", Prints, capAny, 0 }, // 245
    { "Reports", "CashierShiftReportEx2", "CashierShiftReportEx2 (with receipt counters)", Prints, capAny, 0 }, // 246
    { "Graphics", "ReadPrintoutGraphicList", "=", NoFlags, capOnline3, 0 }, // 247
    { "Electronic copy", "SDEndOfFile", "SDReadFile + SDEndOfFile", Long, capECopy, 120000 }, // 248
    { "Programming", "ProgramExchangeRate", "ProgramExchangeRate (TULMA MKI)", Config, capMKI, 0 }, // 249
    { "Programming", "ReadExchangeRate", "ReadExchangeRate (TULMA MKI)", NoFlags, capMKI, 0 }, // 250
    { "Programming", "SetPeriodicalServiceDate", "SetPeriodicalServiceDate (changes service date; service button on FERNO)", Fiscal | Operator, capAny, 0 }, // 251
    { "Reports", "DailyReport", "DailyReport without date (fiscal memory record; FERNO asks the operator to confirm the date)", Fiscal | Operator | Prints, capAny, 120000 }, // 252
} };
// clang-format on

} // namespace

// The rows come in table order, and that order matters: the daily report of row 192 precedes the
// programming rows that need zero totals, and "Send" in row 6 comes just before "SendAndRead",
// whose caption says it waits for the Send receipt to finish. A caller that sorts or groups the
// rows has to keep such pairs in sequence.
std::span<const TCatalogueRow> Rows()
{
    // The span points straight at the array, which lives as long as the program, as do the string
    // literals in its rows; nothing is copied and the view can be kept. The unqualified name finds
    // the array before the namespace of the same name, which lies one scope further out. The
    // array's size is written out as 252: one row too many fails to compile, but one too few would
    // leave an empty row at the end of this span, so the number has to follow the table.
    return Catalogue;
}

// Converts one row without looking at the others, so it gives the same result for the same row
// whenever it is called. It does not judge the row either: tests that need capUnsupported, such as
// rows 169 and 209, are converted like the rest, and leaving them out is up to the caller.
TTestDef Definition(const TCatalogueRow& row)
{
    TTestDef def;
    // The literal is decoded into a string of the definition's own, so the result does not refer
    // back to the row. UTF-8 also allows captions with letters outside ASCII.
    def.Group = QString::fromUtf8(row.Group);
    // Has to be set before the caption, which may be copied from it. For the built-in checks this
    // text, including its "@", is what Run in the built-in checks compares with its table;
    // changing it in one place only would leave the test without a function.
    def.Method = QString::fromUtf8(row.Method);
    // A caption of "=" stands for the method name, so row 8 is shown as "Beep", while row 9
    // becomes "Feed" in the same way. Only a caption consisting of that one character is replaced:
    // row 112 has an equals sign inside a longer text and keeps it. The contents are compared with
    // qstrcmp because == on two C strings would compare their addresses.
    def.Caption = qstrcmp(row.Caption, "=") == 0 ? def.Method : QString::fromUtf8(row.Caption);
    // The whole combination is carried over, so row 123 arrives with Fiscal, Config and Deletes
    // together. A caller has to test for single flags and not compare the value with one of them.
    def.Flags = row.Flags;
    // Passed on as a requirement only; no device is asked here whether it meets it.
    def.Needs = row.Needs;
    // Zero is passed on unchanged and not replaced by a default, so whoever uses the definition
    // has to decide what a row without its own timeout gets.
    def.Timeout = row.Timeout;
    return def;
}

} // namespace Runner::Catalogue
