#pragma once

// The control's enumeration constants with the values the demonstration
// commands pass. Each enumeration lists only the members the commands use.

// What ReadPrinterInfo reads: 0 to 2 are kinds of totals, the others one bit
// per part of the printer information; a combination of bits reads every
// part it names.
enum TZelkFPInfoType
{
    zfpitPrnInfo = 0,
    zfpitPrnInfoEUR = 1,
    zfpitReceiptInfo = 2,
    zfpitPrnGeneralInfo = 4,
    zfpitPrnFiscalMemoryInfo = 8,
    zfpitPowerInfo = 16,
    zfpitPrintoutInfo = 32,
    zfpitDrawerInfo = 64,
    zfpitPowerInfo2 = 128,
    zfpitCacheMemoryInfo = 256,
    zfpitArticlesDatabaseInfo = 512,
    zfpitPrnFiscalMemoryInfo3 = 1024,
    zfpitPrnFiscalMemoryInfo4 = 2048,
    zfpitPrnFiscalMemoryInfo2 = 4096,
    zfpitFiscalizationInfo = 8192,
    zfpitCommunicationPortInfo = 16384
};

// Kinds of amounts: payment forms, and in totals the total of one tax rate.
enum TZelkFPAmountType
{
    zfpatCash = 0,
    zfpatCard = 1,
    zfpatCheque = 2,
    zfpatVoucher = 3,
    zfpatTransfer = 4,
    zfpatTotal = 7,
    zfpatIncome = 9,
    zfpatOutcome = 10,
    zfpatCashPaidIn = 11,
    zfpatCashPaidOut = 12,
    zfpatCashLevel = 13,
    zfpatOther = 14,
    zfpatCredit = 15,
    zfpatCharge = 37,
    zfpatCustomerAccount = 42,
    zfpatVoucher2 = 43,
    zfpatMobilePayment = 49,
    zfpatCashInEUR = 50
};

// A negative discount value is a surcharge.
enum TZelkFPDiscountType
{
    zfpdtPercentage = 0,
    zfpdtCash = 1
};

enum TZelkFPDepositType
{
    zfpdtDepositIn = 0, // taken
    zfpdtDepositOut = 1 // returned
};

// How a receipt or invoice closing ends: zfpretNew leaves the footer open
// for footer items until FinalizeReceipt or InvoiceFinalize.
enum TZelkFPReceiptEndType
{
    zfpretNormal = 0,
    zfpretNew = 3
};

enum TZelkFPCustomerIdentifierType
{
    tpiNIP = 0
};

enum TZelkFPAdvanceOperation
{
    zfpaoAdvanceClearance = 1
};

enum TZelkFPVersionType
{
    zfpvtGenuine = 1,
    zfpvtSetByUser = 2
};

enum TZelkFPAmountsKind
{
    zfparGrossAmounts = 0
};

enum TZelkFPTotalsToRead
{
    zfptrReceiptTotals = 0,
    zfptrInvoiceTotals = 1
};

enum TZelkFPDisplayConnections
{
    zfpdcUSBAndEthernetDisplays = 1
};

enum TZelkFPInvoicesFunctionality
{
    zfpifNone = 0,
    zfpifSimple = 1,
    zfpifExtended = 2
};

enum TZelkFPDiscountCalculationMethod
{
    zfpcmDirect = 0,
    zfpcmIndirect = 1
};

enum TZelkFPBarCodeType
{
    zfpbcReceiptItem = 32,
    zfpbcSystemNumber = 33
};

enum TZelkFPTaxRatesProgrammingMode
{
    zfptrpActivate = 0,
    zfptrpDeactivate = 1
};

enum TZelkFPConfirmationType
{
    zfpctWithoutConfirmation = 1
};

enum TZelkFPRecountPrintMode
{
    zfprpmRecountToDefined = 3
};

// The fields of a printout header line.
enum TZelkFPFieldKind
{
    zfpfkTaxPayerName = 1,
    zfpfkPostalCode = 2,
    zfpfkCity = 3,
    zfpfkBuildingNumber = 4,
    zfpfkStreetName = 7
};

enum TZelkFPTextAlignment
{
    taLeft = 0,
    taCenter = 1,
    taRight = 2
};

enum TZelkFPFontAttributes
{
    faNormalFont = 0,
    faBoldFont = 1
};

// The action of an e-receipt transaction identifier.
enum TZelkFPTransactionIDAction
{
    zfpacInsert = 0
};

// Invoice summary flags.
enum TZelkFPInvoiceSummaryFlag
{
    isfPennyAmountInWords = 0x4,
    isfPaymentForms = 0x8
};

// Invoice print flags; the commands name only these.
enum TZelkFPInvoicePrintFlag
{
    ipfBuyerInfoAndName = 0x800,
    ipfSellerInfoAndName = 0x2000,
    ipfBoldBuyerLabel = 0x4000,
    ipfBoldBuyerTaxPayerId = 0x10000,
    ipfSkipSaleDateIfEqualAsInvoiceDate = 0x200000,
    ipfSkipSellerData = 0x400000,
    ipfSkipLinesHeader = 0x800000,
    ipfPrintCashPaid = 0x4000000,
    ipfSkipSellerLabel = 0x8000000,
    ipfSkipOriginalLabel = 0x10000000
};

// ---------------------------------------------------------------------------
// Non-fiscal printouts

// Flags of one line of a non-fiscal printout, OR-ed together.
enum TZelkFPNonFiscalItemFlag
{
    nfpiBold = 0x1, // the header font
    nfpiInverse = 0x2,
    nfpiCenter = 0x4,
    nfpiUnderline = 0x10, // a rule; the text is empty
    nfpiHigh = 0x20,
    nfpiWide = 0x40,
    nfpiFontSet2 = 0x80, // the thin font set
    nfpiEmptyLine = 0x100, // the text is empty
    nfpiLastReceiptNumber = 0x200,
    nfpiGraphic = 0x400, // the text is the number of a programmed graphic
    nfpiBarCode = 0x800,
    nfpiQrCode = 0x1000,
    nfpiVeryHigh = 0x4000,
    nfpiVeryWide = 0x8000,
    nfpiBig = 0x40000,
    nfpiSmall = 0x80000,
    nfpiASCIIArt = 0x200000 // the device's character matrix of text pictures
};

enum TZelkFPPaperCutMode
{
    zfpcmNoCut = 0,
    zfpcmFullCut = 1
};

enum TZelkFPPaperFeedMode
{
    zfpfmNoFeed = 0
};

enum TZelkFPCardTransactionType
{
    zfpcttSale = 0
};

enum TZelkFPBitmapType
{
    btPrintout = 1
};

// ---------------------------------------------------------------------------
// Reports

enum TZelkFPPeriodicalReportType
{
    zfprtFull = 0,
    zfprtSummary = 1,
    zfprtMonthlyFull = 2
};

// The daily report read back: without the pharmacy invoice charges.
enum TZelkFPDailyReportKind
{
    zfprtWithoutInvoiceCharges = 0
};

enum TZelkFPFMEventsReportType
{
    zfpertByDatesSummary = 4
};

// ---------------------------------------------------------------------------
// E-documents

enum TZelkFPEReceiptConfigurationType
{
    zfpctExtended = 1
};

enum TZelkFPEReceiptFormat
{
    zfprfDataAndImage = 1
};

enum TZelkFPEReceiptProtocol
{
    zfprpOrvanta = 0,
    zfprpHUBMF = 1
};

enum TZelkFPEReceiptMode
{
    zfprmSendAndPrint = 2,
    zfprmPrintAndSendUntilSuccess = 3
};

// Document type bits of the e-receipt configuration; the commands name only
// this one.
enum TZelkFPEDocumentType
{
    zfedtReceipt = 1
};

enum TZelkFPPictureCompression
{
    zfppcDefaultCompression = -1,
    zfppcBestCompression = 9
};

// What the number of ReadEDocument counts.
enum TZelkFPEDocumentNumberType
{
    zfprnPrintout = 1
};

enum TZelkFPEDocumentState
{
    zfpdsPendingNotPrinted = 0,
    zfpdsPendingAndPrinted = 1,
    zfpdsRejectedNotPrinted = 2,
    zfpdsRejectedAndPrinted = 3,
    zfpdsPending = 4,
    zfpdsRejected = 5,
    zfpdsAny = 6
};

// ---------------------------------------------------------------------------
// Payment terminal

enum TZelkFPEFTAction
{
    zfpeaPerform = 1,
    zfpeaCancel = 2
};

// Which terminal transaction's state is read.
enum TZelkFPEFTInfoType
{
    zfpitLastTransaction = 2
};

// ---------------------------------------------------------------------------
// Cash, cashiers and the database

enum TZelkFPCashOperation
{
    zfpctPaidIn = 0,
    zfpctPaidOut = 1,
    zfpctEURPaidIn = 2,
    zfpctEURPaidOut = 3
};

enum TZelkFPCashBalanceReportType
{
    zfpcbtNonResetting = 0,
    zfpcbtResetting = 1
};

enum TZelkFPDatabaseCheckMode
{
    zfpdcmCheck = 0
};

// ---------------------------------------------------------------------------
// Animations

// Days of an animation schedule.
enum TZelkFPDayOfWeek
{
    zfpdwSunday = 0x1,
    zfpdwMonday = 0x2,
    zfpdwTuesday = 0x4,
    zfpdwWednesday = 0x8,
    zfpdwThursday = 0x10,
    zfpdwFriday = 0x20,
    zfpdwSaturday = 0x40
};

// Where the clock stands on an animation.
enum TZelkFPClockAlignment
{
    zfpcaLeft = 0x1,
    zfpcaHCenter = 0x2,
    zfpcaRight = 0x4,
    zfpcaTop = 0x8,
    zfpcaVCenter = 0x10,
    zfpcaBottom = 0x20
};

// ---------------------------------------------------------------------------
// Fiscal and protected memory, electronic copy

enum TZelkFPFMRangeType
{
    fmrtDate = 0,
    fmrtNumber = 1,
    fmrtDateE = 2,
    fmrtNumberE = 3
};

enum TZelkFPFMRecordType
{
    zfmrtEndOfData = 5
};

enum TZelkFPContentType
{
    zfpctJPK = 0
};

enum TZelkFPCopyRangeType
{
    zfpctNumbers = 1
};

enum TZelkFPDocumentTypeOfCopy
{
    zfpdtNonFiscalPrintout = 64
};

enum TZelkFPCopyPrintMode
{
    zfppmUnformattedPrintout = 0,
    zfnpmAsNonFiscalPrintout = 1
};

enum ZelkFPSDRangeType
{
    sdrtDates = 1,
    sdrtNumbers = 2,
    sdrtFileNames = 5,
    sdrtDatesFromCache = 129,
    sdrtNumbersFromCache = 130,
    sdrtFileNamesFromCache = 133
};

enum TZelkFPECopyRangeType
{
    zfecrtLast = 3
};

enum TZelkFPECopyDocumentType
{
    zfecdtReceipt = 1
};

enum TZelkFPECopyDataSource
{
    zfecdsCard = 0
};

// ---------------------------------------------------------------------------
// Pharmacy and PC2 notifications

enum TZelkFPPharmacyAction
{
    zfaMedicineValuation = 0,
    zfaRecipeMedicineValuationORVANTA = 1,
    zfaPrescriptionValuationORVANTA = 5
};

enum TZelkFPPharmacyPrintFlag
{
    zfpfLimit = 0x1,
    zfpfReimbursement = 0x4,
    zfpfProfit = 0x20
};

enum TZelkFPPC2NotificationAction
{
    zfpnaSetToPowerOff = 1,
    zfpnaSetAndStore = 2
};

// The events a PC2 notification mode names, one bit each.
enum TZelkFPPC2NotificationMode
{
    zfpnmOpenReceipt = 0x2,
    zfpnmReceiptItem = 0x4,
    zfpnmCloseReceipt = 0x10
};

enum TZelkFPPC2LockMode
{
    zfplmLockPCAfterReceipt = 0
};

// ---------------------------------------------------------------------------
// Extended API

enum TZelkFPErrorMode
{
    zfpemSendErrorCodeOnRequest = 1
};

enum TZelkFPReceiptType
{
    zfprtSale = 0
};

enum TZelkFPReceiptMode
{
    zfprmOnline = 0
};

enum TZelkFPReceiptItemType
{
    zfpritWithoutSubtotalsAndDiscounts = 0
};

// Indexes of IRPaymentValues.
enum TZelkFPPaymentValueType
{
    zfppvtCash = 0,
    zfppvtCard = 1,
    zfppvtCheque = 2,
    zfppvtVoucher = 3,
    zfppvtTransfer = 4,
    zfppvtDepositIn = 5,
    zfppvtDepositOut = 6,
    zfppvtRest = 7
};

// LastError values of a failed link.
enum TZelkFPError
{
    zfpeCommunicationError = 2,
    zfpeCommunicationTimeout = 3
};
