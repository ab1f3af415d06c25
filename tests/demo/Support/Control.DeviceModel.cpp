/*
 * Plays the fiscal printer in memory, so that a call by name gets the outcome and the state
 * changes a device would give. Answer looks the name up in Handlers, runs the handler and returns
 * its TZelkOutcome: output values, a refusal by the device with a native error, or a refusal with
 * a message alone. The handlers share one set of state: the open receipt, invoice or printout, the
 * running sale totals, the cash, the options and the read cursors. Documents follow an order of
 * open, items, close and, where a footer was asked for, finalize; a step out of order is refused.
 * Closing a sale moves the receipt's totals into the day's totals, and a daily report moves those
 * into the last report and starts again from zero.
 */
#include "Control.DeviceModel.h"

#include "Control.Types.h"
#include "Protocol.Errors.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cmath>

namespace {

// Finds an argument by name without regard to case; the first match wins. A missing argument comes
// back as an invalid QVariant, which toInt turns into 0, toString into an empty text and toBool
// into false, so handlers that read it this way treat a missing argument and a zero one alike.
QVariant Argument(const TZelkCall& call, const QString& name)
{
    for (const TZelkField& argument : call.Arguments)
        if (argument.Name.compare(name, Qt::CaseInsensitive) == 0)
            return argument.Value;
    return {};
}

// Money goes through TCurrency, so totals are summed in whole qint64 units and not in floating
// point.
TCurrency CurrencyArgument(const TZelkCall& call, const QString& name)
{
    return TCurrency::FromVariant(Argument(call, name));
}

// Drops the time of day: the whole part of a TDateTime counts days and the fraction is the time,
// so 100.75 and 100.25 both give 100. Comparisons of dates go through here so that two moments of
// one day count as equal.
double Day(TDateTime moment)
{
    return std::floor(moment);
}

// The sale totals are kept by tax rate, "A" to "G".
int TaxRateIndex(const QString& ptu)
{
    // Surrounding spaces and lower case are accepted: " b " gives 1. An empty text, a longer one
    // or a letter past "G" gives -1, and callers must test for that before they use the result as
    // an array index.
    const QString rate = ptu.trimmed().toUpper();
    if (rate.size() != 1 || rate.at(0) < QLatin1Char('A') || rate.at(0) > QLatin1Char('G'))
        return -1;
    return rate.at(0).unicode() - 'A';
}

// The reverse of TaxRateIndex: 0 gives "A" and 2 gives "C". The index isn't checked here, so
// callers pass one that is already within the rates.
QString RateLetter(int index)
{
    return QString(QChar(u'A' + index));
}

// A discount of a line: a percentage of the value or an amount; a negative
// one is a surcharge.
TCurrency Net(TCurrency value, int discountType, double discount)
{
    // The percentage is rounded to a multiple of 100 units, hence the second division by 100
    // before rounding and the multiplication after it. For 123456 units at 10 percent, 123.456
    // rounds to 123, so 12300 units come off and 111156 remain. An amount is taken off as it
    // stands, without that rounding.
    const qint64 off = discountType == zfpdtPercentage
        ? qint64(std::llround(double(value.Value) * discount / 100.0 / 100.0)) * 100
        : TCurrency::FromDouble(discount).Value;
    return TCurrency::FromUnits(value.Value - off);
}

// "YYYY-MM-DD".
QString DateText(TDateTime value)
{
    QDate date;
    int msecOfDay = 0;
    // A value that can't be decoded as a date gives an empty text, not an error.
    return Common::Conversions::DecodeDateTime(value, date, msecOfDay) ? date.toString(Qt::ISODate) : QString();
}

// Wraps output values in an otherwise default outcome, the same one that handlers return as {}
// when they succeed with nothing to report.
TZelkOutcome Answered(const QVariantMap& outValues)
{
    TZelkOutcome outcome;
    outcome.OutValues = outValues;
    return outcome;
}

} // namespace

// Maps member names to handlers. Answer scans it from the top and takes the first match, so a
// second row with the same name would not be reached. Several names may share one handler; those
// that must behave differently, such as Payment or ReadLastReceipt, tell them apart by call.Name.
// A new member needs a row here, or Answer reports it as unknown.
const TZelkDeviceModel::THandlerRow TZelkDeviceModel::Handlers[] = {
    { "ReadVersion", &TZelkDeviceModel::ReadVersion },
    { "ReadVersionEx", &TZelkDeviceModel::ReadVersion },
    { "CanPrintInvoices", &TZelkDeviceModel::CanPrintInvoices },
    { "ReadProducerOptions", &TZelkDeviceModel::ReadProducerOptions },
    { "ReadOption", &TZelkDeviceModel::ReadOption },
    { "WriteOption", &TZelkDeviceModel::WriteOption },
    { "ReadOptions", &TZelkDeviceModel::ReadOptions },
    { "WriteOptions", &TZelkDeviceModel::WriteOptions },
    { "SetDefaultCodePages", &TZelkDeviceModel::SetDefaultCodePages },
    { "Refresh", &TZelkDeviceModel::Refresh },
    { "RefreshPrinterInfo", &TZelkDeviceModel::RefreshPrinterInfo },
    { "ReadPrinterInfo", &TZelkDeviceModel::ReadPrinterInfo },
    { "ReadClock", &TZelkDeviceModel::ReadClock },
    { "ReadDeviceStatus", &TZelkDeviceModel::ReadDeviceStatus },
    { "ReadDLEStatus", &TZelkDeviceModel::ReadDLEStatus },
    { "ReadLastError", &TZelkDeviceModel::ReadLastError },
    { "ReadDocumentInfo", &TZelkDeviceModel::ReadDocumentInfo },
    { "ReadTransactionInfo", &TZelkDeviceModel::ReadTransactionInfo },
    { "ReadServiceBlockadeData", &TZelkDeviceModel::ReadServiceBlockadeData },
    { "ReadServerInfo", &TZelkDeviceModel::ReadServerInfo },
    { "ReadUSBSettings", &TZelkDeviceModel::ReadUSBSettings },
    { "WriteUSBSettings", &TZelkDeviceModel::WriteUSBSettings },
    { "ReadDisplayInfo", &TZelkDeviceModel::ReadDisplayInfo },
    { "ReadDisplayConnections", &TZelkDeviceModel::ReadDisplayConnections },
    { "SelectTotalsToRead", &TZelkDeviceModel::SelectTotalsToRead },
    { "Beep", &TZelkDeviceModel::Succeed },
    { "Feed", &TZelkDeviceModel::Succeed },
    { "FeedEx", &TZelkDeviceModel::Succeed },
    { "DisplayTextEx", &TZelkDeviceModel::Succeed },
    { "ProgramIDNo", &TZelkDeviceModel::ProgramIDNo },
    { "ProgramHeader", &TZelkDeviceModel::ProgramHeader },
    { "ProgramPrintoutHeader", &TZelkDeviceModel::ProgramPrintoutHeader },
    { "ProgramClock", &TZelkDeviceModel::ProgramClock },
    { "SyncClocks", &TZelkDeviceModel::SyncClocks },
    { "ProgramTaxRates", &TZelkDeviceModel::ProgramTaxRates },
    { "ProgramTaxRatesNew", &TZelkDeviceModel::ProgramTaxRatesNew },
    { "PrepareTaxRatesProgramming", &TZelkDeviceModel::Succeed },
    { "PrepareCurrencyChange", &TZelkDeviceModel::Succeed },
    { "SelectCurrencyRecountPrintMode", &TZelkDeviceModel::Succeed },
    { "ConfirmServiceInspection", &TZelkDeviceModel::Succeed },
    { "SetDiscountCalculationMethod", &TZelkDeviceModel::SetDiscountCalculationMethod },
    { "ReadDiscountCalculationMethod", &TZelkDeviceModel::ReadDiscountCalculationMethod },
    { "SetBarCodeHeight", &TZelkDeviceModel::SetBarCodeHeight },
    { "DailyReportEx", &TZelkDeviceModel::DailyReportEx },
    { "CashBalanceReport", &TZelkDeviceModel::CashBalanceReport },
    { "OpenReceipt", &TZelkDeviceModel::OpenReceipt },
    { "ReceiptItem", &TZelkDeviceModel::Sell },
    { "ReceiptItemEx", &TZelkDeviceModel::Sell },
    { "ReceiptItemEx2", &TZelkDeviceModel::Sell },
    { "PrintReceiptItem", &TZelkDeviceModel::PrintReceiptItem },
    { "DepositItem", &TZelkDeviceModel::DepositItem },
    { "SetReceiptDiscount", &TZelkDeviceModel::InReceipt },
    { "SetSubtotalDiscount", &TZelkDeviceModel::InReceipt },
    { "PrintCustomerIdentifier", &TZelkDeviceModel::InReceipt },
    { "SetTaxRateDiscount", &TZelkDeviceModel::SetTaxRateDiscount },
    { "PaymentItem", &TZelkDeviceModel::Payment },
    { "PaymentItemEx", &TZelkDeviceModel::Payment },
    { "PaymentCashEUR", &TZelkDeviceModel::Payment },
    { "Advance", &TZelkDeviceModel::Advance },
    { "CloseReceipt", &TZelkDeviceModel::CloseReceipt },
    { "CloseReceiptEx2", &TZelkDeviceModel::CloseReceiptEx2 },
    { "FooterTextItem", &TZelkDeviceModel::FooterTextItem },
    { "AbortReceipt", &TZelkDeviceModel::AbortReceipt },
    { "FinalizeReceipt", &TZelkDeviceModel::FinalizeReceipt },
    { "ReadLastReceipt", &TZelkDeviceModel::ReadLastReceipt },
    { "ReadLastReceiptSummary", &TZelkDeviceModel::ReadLastReceipt },
    { "ReadLastReceiptItems", &TZelkDeviceModel::ReadLastReceipt },
    { "ReadLastReceiptDeposits", &TZelkDeviceModel::ReadLastReceipt },
    { "ReadLastReceiptPaymentForms", &TZelkDeviceModel::ReadLastReceipt },
    { "WriteEReceiptTransactionID", &TZelkDeviceModel::WriteEReceiptTransactionID },
    { "InvoiceOpen", &TZelkDeviceModel::InvoiceOpenCall },
    { "InvoicePrintItem", &TZelkDeviceModel::InvoicePrintItem },
    { "InvoiceClose", &TZelkDeviceModel::InvoiceClose },
    { "InvoiceCloseEx", &TZelkDeviceModel::InvoiceClose },
    { "InvoiceFinalize", &TZelkDeviceModel::InvoiceFinalize },
    { "InvoiceCancel", &TZelkDeviceModel::InvoiceCancel },
    { "ReadInvoicesCount", &TZelkDeviceModel::ReadInvoicesCount },
    { "ReadInvoiceItemInfo", &TZelkDeviceModel::ReadInvoiceItemInfo },
    { "GetInvoicesFunctionality", &TZelkDeviceModel::GetInvoicesFunctionality },
    // Non-fiscal printouts and graphics
    { "OpenNonFiscalPrintout", &TZelkDeviceModel::OpenNonFiscalPrintout },
    { "OpenNonFiscalPrintoutEx", &TZelkDeviceModel::OpenNonFiscalPrintout },
    { "NonFiscalPrintoutItem", &TZelkDeviceModel::NonFiscalPrintoutItem },
    { "NonFiscalPrintoutItemEx", &TZelkDeviceModel::NonFiscalPrintoutItem },
    { "CloseNonFiscalPrintout", &TZelkDeviceModel::CloseNonFiscalPrintout },
    { "NonFiscalPrintout200", &TZelkDeviceModel::WholeNonFiscalPrintout },
    { "NonFiscalPrintout", &TZelkDeviceModel::WholeNonFiscalPrintout },
    { "FeedAndCutInOpenDocument", &TZelkDeviceModel::FeedAndCutInOpenDocument },
    { "ReadPrintedPaperLength", &TZelkDeviceModel::ReadPrintedPaperLength },
    { "CardReceipt", &TZelkDeviceModel::CardReceipt },
    { "ReadPrintoutGraphicList", &TZelkDeviceModel::ReadPrintoutGraphicList },
    { "CalculateBitmapCRC", &TZelkDeviceModel::CalculateBitmapCRC },
    { "ReadBitmapCRC", &TZelkDeviceModel::ReadBitmapCRC },
    { "DeleteBitmap", &TZelkDeviceModel::DeleteBitmap },
    { "WriteBitmap", &TZelkDeviceModel::WriteBitmap },
    { "ReadBitmap", &TZelkDeviceModel::ReadBitmap },
    // Other and Kosovo
    { "NonFiscalPrintoutOpen", &TZelkDeviceModel::OpenNonFiscalPrintout },
    { "NonFiscalPrintoutClose", &TZelkDeviceModel::CloseNonFiscalPrintout },
    { "PLUInsert", &TZelkDeviceModel::PLUInsert },
    { "PLUDelete", &TZelkDeviceModel::PLUDelete },
    { "PLUReadFirst", &TZelkDeviceModel::PLUReadFirst },
    { "PLUReadNext", &TZelkDeviceModel::PLUReadNext },
    { "ReadPLUDBInfo", &TZelkDeviceModel::ReadPLUDBInfo },
    { "ChangeLanguage", &TZelkDeviceModel::ChangeLanguage },
    { "PrintDailyReportX", &TZelkDeviceModel::PrintedReport },
    // Extended API
    { "SetCuttingMode", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutWidth", &TZelkDeviceModel::OptionSetter },
    { "SetProtocol", &TZelkDeviceModel::OptionSetter },
    { "SetInterfaceStyle", &TZelkDeviceModel::OptionSetter },
    { "SetLoudness", &TZelkDeviceModel::OptionSetter },
    { "SetInvoiceFlags", &TZelkDeviceModel::OptionSetter },
    { "SetInvoiceItemFormat", &TZelkDeviceModel::OptionSetter },
    { "SetInvoiceMargin", &TZelkDeviceModel::OptionSetter },
    { "SetReceiptItemFormat", &TZelkDeviceModel::OptionSetter },
    { "SetReceiptDisplayFont", &TZelkDeviceModel::OptionSetter },
    { "SetReceiptGraphicalFooter", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutContrast", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutFontThickness", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutFontWidth", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutTitleFontThickness", &TZelkDeviceModel::OptionSetter },
    { "SetPrintoutUnderlines", &TZelkDeviceModel::OptionSetter },
    { "SetDisplayContrast", &TZelkDeviceModel::OptionSetter },
    { "SetDisplayBacklightIntensity", &TZelkDeviceModel::OptionSetter },
    { "SetKeyboardBacklightIntensity", &TZelkDeviceModel::OptionSetter },
    { "SetDelayBetweenReceiptAndAnimation", &TZelkDeviceModel::OptionSetter },
    { "SetActiveAnimationIndex", &TZelkDeviceModel::OptionSetter },
    { "SetChangeControl", &TZelkDeviceModel::OptionSetter },
    { "SetAnimationActivity", &TZelkDeviceModel::OptionSetter },
    { "ReadActiveAnimation", &TZelkDeviceModel::ReadActiveAnimation },
    { "ReadDeviceUniqueID", &TZelkDeviceModel::ReadDeviceUniqueID },
    { "ResetPrintedPaperLength", &TZelkDeviceModel::ResetPrintedPaperLength },
    { "ProgramTaxRatesEx", &TZelkDeviceModel::ProgramTaxRatesEx },
    { "ProgramTaxRatesExIR", &TZelkDeviceModel::ProgramTaxRatesEx },
    { "ProgramExchangeRate", &TZelkDeviceModel::ProgramExchangeRate },
    { "ReadExchangeRate", &TZelkDeviceModel::ReadExchangeRate },
    { "OpenReceiptEx", &TZelkDeviceModel::OpenReceipt },
    { "CloseReceiptEx", &TZelkDeviceModel::CloseReceiptEx },
    { "CloseReceiptExIR", &TZelkDeviceModel::CloseReceiptEx },
    { "FinalizeReceiptPaymentItems", &TZelkDeviceModel::InReceiptFooter },
    { "DepositItem2", &TZelkDeviceModel::InReceiptFooter },
    { "DefineFooterTxtSection", &TZelkDeviceModel::InReceiptFooter },
    { "ReadOpenReceiptAmount", &TZelkDeviceModel::ReadOpenReceiptAmount },
    { "ReadLastReceiptItem", &TZelkDeviceModel::ReadLastReceiptEntry },
    { "ReadLastReceiptPaymentForm", &TZelkDeviceModel::ReadLastReceiptEntry },
    { "ReadLastReceiptDeposit", &TZelkDeviceModel::ReadLastReceiptEntry },
    { "CashReport", &TZelkDeviceModel::PrintedReport },
    { "CashierShiftReportEx2", &TZelkDeviceModel::PrintedReport },
    // Drawer, pharmacy and PC2 notifications
    { "OpenDrawer", &TZelkDeviceModel::OpenDrawer },
    { "CheckDrawer", &TZelkDeviceModel::CheckDrawer },
    { "ReadDrawerOpenCounter", &TZelkDeviceModel::ReadDrawerOpenCounter },
    { "ResetDrawerOpenCounter", &TZelkDeviceModel::ResetDrawerOpenCounter },
    { "PharmacyOpenReceipt", &TZelkDeviceModel::OpenReceipt },
    { "PharmacyReceiptItem", &TZelkDeviceModel::Sell },
    { "PharmacyCloseReceipt", &TZelkDeviceModel::CloseReceiptEx2 },
    { "SetPC2NotificationMode", &TZelkDeviceModel::SetPC2NotificationMode },
    { "SetPC2NotificationModeEx", &TZelkDeviceModel::SetPC2NotificationMode },
    { "ReadPC2NotificationInfo", &TZelkDeviceModel::ReadPC2NotificationInfo },
    { "ReadPC2NotificationInfoEx", &TZelkDeviceModel::ReadPC2NotificationInfo },
    { "WaitForPC2Notification", &TZelkDeviceModel::WaitForPC2Notification },
    { "GetPC2NotificationFlags", &TZelkDeviceModel::GetPC2NotificationFlags },
    // Electronic copy
    { "SDReadFile", &TZelkDeviceModel::SDReadFile },
    { "SDReadIDFile", &TZelkDeviceModel::SDReadIDFile },
    { "SDReadFirst", &TZelkDeviceModel::SDReadFirst },
    { "SDReadNext", &TZelkDeviceModel::SDReadNext },
    // Fiscal and protected memory
    { "SetFirstFiscalMemoryRecordByNo", &TZelkDeviceModel::SetFirstFiscalMemoryRecordByNo },
    { "SetFirstFiscalMemoryRecordByDate", &TZelkDeviceModel::SetFirstFiscalMemoryRecordByDate },
    { "ReadFiscalMemoryRecord", &TZelkDeviceModel::ReadFiscalMemoryRecord },
    { "FMReadFirst", &TZelkDeviceModel::FMReadFirst },
    { "FMReadNext", &TZelkDeviceModel::FMReadNext },
    { "SetReadFMEventRange", &TZelkDeviceModel::SetReadFMEventRange },
    { "ReadFMEvent", &TZelkDeviceModel::ReadFMEvent },
    { "ReadProtectedMemoryInfo", &TZelkDeviceModel::ReadProtectedMemoryInfo },
    { "ReadJPK", &TZelkDeviceModel::ReadJPK },
    { "ReadReceiptJPK", &TZelkDeviceModel::ReadJPK },
    { "ReadRepositoryDataTransferInfo", &TZelkDeviceModel::ReadRepositoryDataTransferInfo },
    { "PrepareBitmapForDevice", &TZelkDeviceModel::PrepareBitmapForDevice },
    // Animations
    { "WriteAnimationFile", &TZelkDeviceModel::WriteAnimationFile },
    { "ReadAnimationFileCRC", &TZelkDeviceModel::ReadAnimationFileCRC },
    { "DeleteAnimationFile", &TZelkDeviceModel::DeleteAnimationFile },
    { "SetActiveAnimation", &TZelkDeviceModel::SetActiveAnimation },
    { "DeleteAllAnimationFiles", &TZelkDeviceModel::DeleteAllAnimationFiles },
    { "ReadAnimationFilesList", &TZelkDeviceModel::ReadAnimationFilesList },
    { "WriteAnimationSchedule", &TZelkDeviceModel::WriteAnimationSchedule },
    { "ReadAnimationSchedule", &TZelkDeviceModel::ReadAnimationSchedule },
    // Reports
    { "DailyReport", &TZelkDeviceModel::DailyReport },
    { "ReadLastDailyReport", &TZelkDeviceModel::ReadLastDailyReport },
    { "PeriodicalReport", &TZelkDeviceModel::PeriodicalReport },
    { "PrintPeriodicalReport", &TZelkDeviceModel::PeriodicalReport },
    { "PeriodicalReportByNo", &TZelkDeviceModel::PeriodicalReportByNo },
    { "PrintPeriodicalReportByNo", &TZelkDeviceModel::PeriodicalReportByNo },
    { "CashierShiftReport", &TZelkDeviceModel::PrintedReport },
    { "CashierShiftReportEx", &TZelkDeviceModel::PrintedReport },
    { "PrintServiceInspectionReport", &TZelkDeviceModel::PrintedReport },
    { "PrintFMEventsReport", &TZelkDeviceModel::PrintedReport },
    // E-documents
    { "ReadEReceiptConfiguration", &TZelkDeviceModel::ReadEReceiptConfiguration },
    { "WriteEReceiptConfiguration", &TZelkDeviceModel::WriteEReceiptConfiguration },
    { "ReadEReceiptHUBConfiguration", &TZelkDeviceModel::ReadEReceiptHUBConfiguration },
    { "WriteEReceiptHUBConfiguration", &TZelkDeviceModel::WriteEReceiptHUBConfiguration },
    { "ReadEDocumentVisualizationParameters", &TZelkDeviceModel::ReadEDocumentVisualizationParameters },
    { "WriteEDocumentVisualizationParameters", &TZelkDeviceModel::WriteEDocumentVisualizationParameters },
    { "ReadEReceiptStatus", &TZelkDeviceModel::ReadEReceiptStatus },
    { "WriteEDocumentTransactionID", &TZelkDeviceModel::WriteEReceiptTransactionID },
    { "WriteEReceiptTransactionIDEx", &TZelkDeviceModel::WriteEReceiptTransactionID },
    { "ReadEDocument", &TZelkDeviceModel::ReadEDocument },
    { "ReadEDocumentCount", &TZelkDeviceModel::ReadEDocumentCount },
    { "ReadEDocumentList", &TZelkDeviceModel::ReadEDocumentList },
    { "RemoveRejectedEDocument", &TZelkDeviceModel::RemoveRejectedEDocument },
    // Payment terminal
    { "ReadEFTSettings", &TZelkDeviceModel::ReadEFTSettings },
    { "WriteEFTSettings", &TZelkDeviceModel::WriteEFTSettings },
    { "TestEFTConnection", &TZelkDeviceModel::TestEFTConnection },
    { "WriteEFTPayment", &TZelkDeviceModel::WriteEFTPayment },
    { "ReadEFTPaymentState", &TZelkDeviceModel::ReadEFTPaymentState },
    // Cash, cashiers and the database
    { "CashPaid", &TZelkDeviceModel::CashPaid },
    { "CashPaidEx", &TZelkDeviceModel::CashPaidEx },
    { "CashBalanceReportEx", &TZelkDeviceModel::CashBalanceReport },
    { "CashierLogIn", &TZelkDeviceModel::CashierLogIn },
    { "ChangeLoginInfo", &TZelkDeviceModel::ChangeLoginInfo },
    { "RestoreLoginInfo", &TZelkDeviceModel::RestoreLoginInfo },
    { "CashierLogOut", &TZelkDeviceModel::CashierLogOut },
    { "CheckSalePossibility", &TZelkDeviceModel::CheckSalePossibility },
    { "DatabaseCheckBegin", &TZelkDeviceModel::DatabaseCheckBegin },
    { "DatabaseCheckItem", &TZelkDeviceModel::DatabaseCheckItem },
    { "DatabaseCheckFinish", &TZelkDeviceModel::DatabaseCheckFinish },
};

// Sets up the state a new model starts from. The numbers inserted into Options define which
// options the device has: ReadOption, WriteOption, WriteOptions and OptionSetter refuse a number
// that isn't a key there, so a value of 0 and a missing option are different things.
TZelkDeviceModel::TZelkDeviceModel()
{
    // The options the demonstration commands and tests use; the animation
    // options exist only on devices with animations.
    for (const int option :
        { 2, 3, 5, 31, 34, 35, 36, 37, 38, 39, 64, 65, 66, 85, 87, 88, 91, 92, 97, 98, 112, 113, 114 })
        Options.insert(option, 0);
    // WriteUSBSettings refuses a set of identifiers made of zeros alone, so this starting state
    // can be read but can't be written back through that call.
    USBModem.PID = USBModem.VID = USBExtended.PID = USBExtended.VID = QStringLiteral("0");
    // Today's date keeps a new model from counting as overdue; IsDailyReportOverdue compares this
    // day with the current one.
    LastRecordDate = Common::Conversions::EncodeDate(QDate::currentDate());
    EReceiptConfiguration.Assign({ { QStringLiteral("ServerAddress"),
                                       QStringLiteral("https://e-paragony.example.com") },
        { QStringLiteral("Encryption"), true }, { QStringLiteral("Format"), zfprfDataAndImage },
        { QStringLiteral("Protocol"), zfprpOrvanta }, { QStringLiteral("Key"), QStringLiteral("ZELK-MODEL-KEY-0001") },
        { QStringLiteral("Mode"), zfprmSendAndPrint }, { QStringLiteral("ConfirmationTimeout"), 1000 },
        { QStringLiteral("MessageDisplayInterval"), 2000 }, { QStringLiteral("DocumentTypes"), zfedtReceipt } });
    EReceiptHUBConfiguration.ServerAddress = QStringLiteral("https://hub.example.com");
    EReceiptHUBConfiguration.MaxDataSize = 102400;
    EReceiptHUBConfiguration.DocumentTypes = zfedtReceipt;
}

// The model's clock is the computer's clock plus an offset in milliseconds. Since the offset is
// stored and not a fixed moment, a clock set by ProgramClock goes on running.
TDateTime TZelkDeviceModel::Now() const
{
    return Common::Conversions::EncodeDateTime(QDateTime::currentDateTime().addMSecs(ClockOffsetMs));
}

// Overdue means that a sale total differs from zero and the last record was made on an earlier
// day. Without sales the device may stand idle for days and still open a receipt. Invoices are
// summed in InvoiceTotals, which is not looked at here, so they don't make a report due.
bool TZelkDeviceModel::IsDailyReportOverdue() const
{
    bool sales = false;
    for (const TCurrency& total : SaleTotals)
        sales = sales || total.Value != 0;
    return sales && Day(LastRecordDate) < Day(Now());
}

// A refusal that carries the device's own error number, with its text and the number in brackets
// as the native message. Answer remembers such a number for ReadLastError; use Rejected where no
// device error is meant.
TZelkOutcome TZelkDeviceModel::DeviceError(int nativeError)
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.NativeError = nativeError;
    outcome.NativeMessage = QStringLiteral("%1 (%2)").arg(Protocol::Errors::GetErrorText(nativeError)).arg(nativeError);
    return outcome;
}

// A refusal with a message and no native error. It has the same LastError as DeviceError, but
// since NativeError keeps its default, Answer leaves the remembered device error as it was.
TZelkOutcome TZelkDeviceModel::Rejected(const QString& message)
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.Message = message;
    return outcome;
}

// The single way from a call to its handler. No value means that the name is in no row of
// Handlers, which is different from an outcome that reports a refusal; the caller has to tell the
// two apart.
std::optional<TZelkOutcome> TZelkDeviceModel::Answer(const TZelkCall& call)
{
    for (const THandlerRow& row : Handlers) {
        if (call.Name.compare(QLatin1String(row.Member), Qt::CaseInsensitive) != 0)
            continue;
        const TZelkOutcome outcome = (this->*row.Handler)(call);
        // Just a nonzero number is kept, so a later success doesn't wipe the error and
        // ReadLastError still reports the last one the device gave.
        if (outcome.NativeError != 0)
            FLastDeviceError = outcome.NativeError;
        return outcome;
    }
    return std::nullopt;
}

// Builds one entry per rate, zero totals included, so an entry's position is its rate index.
// ReadTransactionInfo builds its own list because it leaves out the zero ones.
QVariantList TZelkDeviceModel::TotalsList(const std::array<TCurrency, SaleTotalsCount>& totals) const
{
    IZelkFPAmounts amounts;
    for (int index = 0; index < SaleTotalsCount; ++index)
        amounts.Add(zfpatTotal, RateLetter(index), totals[size_t(index)], QString());
    return amounts.ToVariant();
}

// ---------------------------------------------------------------------------
// Identity, options and information

TZelkOutcome TZelkDeviceModel::ReadVersion(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Device"), DeviceName }, { QStringLiteral("Version"), Version } });
}

TZelkOutcome TZelkDeviceModel::CanPrintInvoices(const TZelkCall&)
{
    if (!PrintsInvoices)
        return Rejected(QStringLiteral("CanPrintInvoices: the device prints no invoices."));
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadProducerOptions(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Pharmacy"), Pharmacy } });
}

// The answer is the option's own fields, its index and value, so the reader gets them at the top
// level and not under a name of their own as in ReadOptions.
TZelkOutcome TZelkDeviceModel::ReadOption(const TZelkCall& call)
{
    const int index = Argument(call, QStringLiteral("Index")).toInt();
    if (!Options.contains(index))
        return Rejected(QStringLiteral("ReadOption: the device has no option %1.").arg(index));
    IZelkFPOption option;
    option.Index = index;
    option.Value = Options.value(index);
    return Answered(option.ToVariant());
}

TZelkOutcome TZelkDeviceModel::WriteOption(const TZelkCall& call)
{
    const int index = Argument(call, QStringLiteral("Index")).toInt();
    if (!Options.contains(index))
        return Rejected(QStringLiteral("WriteOption: the device has no option %1.").arg(index));
    // The value is stored as the QVariant that came with the call, with no check of its type or
    // range. The setters that go through OptionSetter convert theirs to a number first.
    Options.insert(index, Argument(call, QStringLiteral("Value")));
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadOptions(const TZelkCall&)
{
    IZelkFPOptions options;
    for (auto option = Options.cbegin(); option != Options.cend(); ++option) {
        // Add returns the position of the new entry, and Items gives a reference to it, so the
        // fields are filled in place.
        IZelkFPOption& item = options.Items(options.Add());
        item.Index = option.key();
        item.Value = option.value();
    }
    return Answered({ { QStringLiteral("Options"), options.ToVariant() } });
}

// The list is checked in a first pass and written in a second, so a refusal leaves Options
// untouched. If a number occurs twice in the list, the later value stays.
TZelkOutcome TZelkDeviceModel::WriteOptions(const TZelkCall& call)
{
    IZelkFPOptions options;
    options.Assign(Argument(call, QStringLiteral("Options")).toList());
    // All or nothing: an unknown number refuses the whole write.
    for (int index = 0; index < options.Count(); ++index)
        if (!Options.contains(options.Items(index).Index))
            return Rejected(
                QStringLiteral("WriteOptions: the device has no option %1.").arg(options.Items(index).Index));
    for (int index = 0; index < options.Count(); ++index)
        Options.insert(options.Items(index).Index, options.Items(index).Value);
    return {};
}

// Resets options 91 and 92 to 0. Unlike WriteOption it doesn't ask whether they exist: insert
// would add them.
TZelkOutcome TZelkDeviceModel::SetDefaultCodePages(const TZelkCall&)
{
    Options.insert(91, 0);
    Options.insert(92, 0);
    return {};
}

TZelkOutcome TZelkDeviceModel::Refresh(const TZelkCall&)
{
    return Answered({ { QStringLiteral("PrinterIsFiscal"), Fiscal }, { QStringLiteral("ReceiptIsOpen"), FReceiptOpen },
        { QStringLiteral("LastReceiptOK"), FLastReceiptOK } });
}

// Starts from the answer of Refresh and adds the totals and counters, so a field added to Refresh
// shows up here too. Totals and rates are plain lists in rate order, "A" first.
TZelkOutcome TZelkDeviceModel::RefreshPrinterInfo(const TZelkCall& call)
{
    TZelkOutcome outcome = Refresh(call);
    QVariantList totals;
    for (const TCurrency& total : SaleTotals)
        totals << total.ToVariant();
    QVariantList rates;
    for (int index = 0; index < SaleTotalsCount; ++index)
        rates << TaxRates[size_t(index)];
    outcome.OutValues.insert(QStringLiteral("SaleTotals"), totals);
    outcome.OutValues.insert(QStringLiteral("TaxRates"), rates);
    outcome.OutValues.insert(QStringLiteral("LastRecordDate"), LastRecordDate);
    // Counts the receipts closed since the model was made. ReadPrinterInfo gives a value of the
    // same name that starts again at each daily report.
    outcome.OutValues.insert(QStringLiteral("ReceiptCount"), FClosedReceipts);
    outcome.OutValues.insert(QStringLiteral("PrinterIDNo"), PrinterIDNo);
    outcome.OutValues.insert(QStringLiteral("TotalCash"), CashInHand.ToVariant());
    return outcome;
}

// InfoType is read in two ways. Up to zfpitReceiptInfo it is a plain number that picks one list of
// totals; above that it is a set of bits, and one call may ask for several parts at once, each
// inserted under its own name. A kind that matches nothing still succeeds, with few or no values.
TZelkOutcome TZelkDeviceModel::ReadPrinterInfo(const TZelkCall& call)
{
    const int kind = Argument(call, QStringLiteral("InfoType")).toInt();
    QVariantMap values;
    if (kind == zfpitPrnInfo || kind == zfpitPrnInfoEUR) {
        // The rates' totals, then the cash in the drawer of that currency.
        QVariantList totals = TotalsList(SaleTotals);
        IZelkFPAmount cash;
        // The cash goes behind the rates' totals as one more entry without a rate, so its position
        // is SaleTotalsCount. The rates' totals are the same for both kinds; just the cash entry
        // changes with the currency.
        cash.Value = kind == zfpitPrnInfo ? CashInHand : CashInHandEUR;
        totals << cash.ToVariant();
        // For zfpitReceiptInfo the choice made earlier by SelectTotalsToRead decides between the
        // sums of the closed invoices and the totals of the receipt now open.
        values.insert(QStringLiteral("Totals"), totals);
    } else if (kind == zfpitReceiptInfo)
        values.insert(
            QStringLiteral("Totals"), TotalsList(FTotalsToRead == zfptrInvoiceTotals ? InvoiceTotals : FReceiptTotals));
    // Adds a part if one of its bits is set in the kind. The second test is needed because the
    // small kinds are plain numbers whose bits may coincide with those of a part; without it a
    // request for totals could bring in unrelated parts. Parts with two bits, such as PowerInfo,
    // come with either.
    const auto part = [&](int bits, const char* name, const TZelkFields& fields) {
        if ((kind & bits) == 0 || kind <= zfpitReceiptInfo)
            return;
        IZelkFPInfoPart info;
        info.Values = fields;
        values.insert(QLatin1String(name), info.ToVariant());
    };
    bool anyTotal = false;
    for (const TCurrency& total : SaleTotals)
        anyTotal = anyTotal || total.Value != 0;
    part(zfpitPrnGeneralInfo, "GeneralInfo",
        { { QStringLiteral("DeviceName"), DeviceName }, { QStringLiteral("Version"), Version },
            { QStringLiteral("PrinterIDNo"), PrinterIDNo }, { QStringLiteral("Fiscal"), Fiscal },
            { QStringLiteral("LineCharCount"), LineCharCount } });
    part(zfpitPrnFiscalMemoryInfo | zfpitPrnFiscalMemoryInfo2, "FiscalMemoryInfo",
        { { QStringLiteral("DailyReports"), FDailyReports }, { QStringLiteral("LastRecordDate"), LastRecordDate } });
    part(zfpitPowerInfo | zfpitPowerInfo2, "PowerInfo", { { QStringLiteral("ExternalPower"), true } });
    part(zfpitDrawerInfo, "DrawerInfo", { { QStringLiteral("DrawerIsOpen"), Status.DrawerIsOpen() } });
    part(zfpitCacheMemoryInfo, "CacheMemoryInfo", { { QStringLiteral("DocumentsWaiting"), 0 } });
    part(zfpitArticlesDatabaseInfo, "ArticlesDatabaseInfo", { { QStringLiteral("Articles"), 0 } });
    part(zfpitPrnFiscalMemoryInfo3, "FiscalMemoryInfo3", { { QStringLiteral("ZeroTotals"), !anyTotal } });
    part(zfpitPrnFiscalMemoryInfo4, "FiscalMemoryInfo4", { { QStringLiteral("Receipts"), FClosedReceipts } });
    part(zfpitFiscalizationInfo, "FiscalizationInfo",
        { { QStringLiteral("Fiscal"), Fiscal }, { QStringLiteral("PrinterIDNo"), PrinterIDNo } });
    part(zfpitCommunicationPortInfo, "PortInfo", { { QStringLiteral("Port"), QStringLiteral("TCP/IP") } });
    // The same two tests as in the part helper, written out because this part is an
    // IZelkFPPrintoutInfo and not a list of named values.
    if (kind > zfpitReceiptInfo && (kind & zfpitPrintoutInfo) != 0) {
        IZelkFPPrintoutInfo printout;
        printout.PrintingModuleVersion = Version;
        printout.LineCharCount = LineCharCount;
        printout.PaperWidth = 80;
        printout.FontType = 0;
        printout.CutterMode = 1;
        printout.PaperQuantity = Status.PaperNearEnd() ? 0 : 1;
        values.insert(QStringLiteral("PrintoutInfo"), printout.ToVariant());
    }
    // Receipts since the last daily report: with 7 closed so far and 4 at the time of that report,
    // the answer is 3.
    if (kind > zfpitReceiptInfo)
        values.insert(QStringLiteral("ReceiptCount"), FClosedReceipts - FReceiptsAtLastReport);
    return Answered(values);
}

TZelkOutcome TZelkDeviceModel::ReadClock(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Clock"), Now() } });
}

TZelkOutcome TZelkDeviceModel::ReadDeviceStatus(const TZelkCall&)
{
    // Works on a copy of Status, so the flags set below belong to this one answer and don't stay
    // in the model. A flag already set in Status stays set even when the model has no such
    // document open, which lets a test show a state that no call produced.
    IZelkFPDeviceStatus status = Status;
    status.SetFlag(dsfFiscalPartOfReceiptIsOpen, FReceiptOpen || Status.FiscalPartOfReceiptIsOpen());
    status.SetFlag(dsfInvoiceIsOpen, FInvoiceOpen || Status.InvoiceIsOpen());
    // OfflineReads is a countdown: with 2, this read and the next report the device offline, and
    // the third shows Status as it is. ReadDLEStatus neither uses nor lowers the counter.
    if (OfflineReads > 0) {
        --OfflineReads;
        status.SetFlag(dsfIsOffline, true);
    }
    TZelkOutcome outcome;
    for (const TZelkField& field : status.Fields())
        outcome.OutValues.insert(field.Name, field.Value);
    return outcome;
}

TZelkOutcome TZelkDeviceModel::ReadDLEStatus(const TZelkCall&)
{
    return Answered({ { QStringLiteral("OnLine"), !Status.IsOffline() },
        { QStringLiteral("PaperOut"), Status.PaperOut() }, { QStringLiteral("Error"), Status.PrintingDeviceError() } });
}

TZelkOutcome TZelkDeviceModel::ReadLastError(const TZelkCall&)
{
    return Answered({ { QStringLiteral("LastErrorCode"), FLastDeviceError } });
}

// The document number counts closed receipts and closed invoices together, which is also the upper
// limit for ReadEDocument. ZeroTotals looks at the day's sale totals, so it turns true again after
// a daily report.
TZelkOutcome TZelkDeviceModel::ReadDocumentInfo(const TZelkCall&)
{
    bool zero = true;
    for (const TCurrency& total : SaleTotals)
        zero = zero && total.Value == 0;
    return Answered({ { QStringLiteral("Number"), FClosedReceipts + FClosedInvoices },
        { QStringLiteral("ZeroTotals"), zero }, { QStringLiteral("InvoiceNumber"), FClosedInvoices } });
}

TZelkOutcome TZelkDeviceModel::ReadTransactionInfo(const TZelkCall&)
{
    // State 1 is an open receipt, 2 an open invoice and 0 neither. The two can't both be open
    // through the calls, since OpenReceipt and InvoiceOpenCall refuse when either is.
    const int state = FReceiptOpen ? 1 : FInvoiceOpen ? 2 : 0;
    const std::array<TCurrency, SaleTotalsCount>& totals = FInvoiceOpen ? FInvoiceLineTotals : FReceiptTotals;
    IZelkFPAmounts amounts;
    // Rates without a sale are left out, so a reader must go by the rate's letter and not by
    // position. With nothing open the list is empty.
    for (int index = 0; index < SaleTotalsCount; ++index)
        if (state != 0 && totals[size_t(index)].Value != 0)
            amounts.Add(zfpatTotal, RateLetter(index), totals[size_t(index)], QString());
    return Answered(
        { { QStringLiteral("TransactionState"), state }, { QStringLiteral("Amounts"), amounts.ToVariant() } });
}

TZelkOutcome TZelkDeviceModel::ReadServiceBlockadeData(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Date"), Day(Now()) + 365 },
        { QStringLiteral("PhoneNumber"), QStringLiteral("000 000 000") } });
}

TZelkOutcome TZelkDeviceModel::ReadServerInfo(const TZelkCall& call)
{
    static const char* const servers[] = { "cpd", "api", "time1", "time2", "update" };
    const int type = Argument(call, QStringLiteral("ServerType")).toInt();
    // Types count from 1 and the array from 0, so the range is checked before servers[type - 1] is
    // read. Type 3, for example, gives "time1" with port 123, while type 5 gives "update" with
    // port 443.
    if (type < 1 || type > 5)
        return Rejected(QStringLiteral("ReadServerInfo: the device has no server of type %1.").arg(type));
    const bool time = type == 3 || type == 4;
    return Answered({ { QStringLiteral("Address"), QLatin1String(servers[type - 1]) + QStringLiteral(".example.com") },
        { QStringLiteral("Port"), time ? 123 : 443 } });
}

TZelkOutcome TZelkDeviceModel::ReadUSBSettings(const TZelkCall&)
{
    return Answered(
        { { QStringLiteral("Modem"), USBModem.ToVariant() }, { QStringLiteral("Extended"), USBExtended.ToVariant() } });
}

// Both sets are parsed and checked before either is stored, so a refusal keeps the old settings.
TZelkOutcome TZelkDeviceModel::WriteUSBSettings(const TZelkCall& call)
{
    IZelkFPUSBSettings modem;
    IZelkFPUSBSettings extended;
    modem.Assign(Argument(call, QStringLiteral("Modem")).toMap());
    extended.Assign(Argument(call, QStringLiteral("Extended")).toMap());
    // Matches a text of zeros of whatever length, and an empty one too. The write is refused when
    // the four identifiers match together; a single one with another character, in either set, is
    // enough for it to pass.
    const QRegularExpression zeros(QStringLiteral("^0*$"));
    if (zeros.match(modem.PID).hasMatch() && zeros.match(modem.VID).hasMatch() && zeros.match(extended.PID).hasMatch()
        && zeros.match(extended.VID).hasMatch())
        return Rejected(QStringLiteral("WriteUSBSettings: identifiers of zeros are refused."));
    USBModem = modem;
    USBExtended = extended;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadDisplayInfo(const TZelkCall&)
{
    return Answered({ { QStringLiteral("LineCount"), 2 }, { QStringLiteral("LineLength"), 20 },
        { QStringLiteral("Graphic"), false } });
}

TZelkOutcome TZelkDeviceModel::ReadDisplayConnections(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Names"), QStringList() } });
}

// Stores the choice for a later ReadPrinterInfo of kind zfpitReceiptInfo. It stays in force until
// the next selection; closing a document doesn't reset it.
TZelkOutcome TZelkDeviceModel::SelectTotalsToRead(const TZelkCall& call)
{
    const int selection = Argument(call, QStringLiteral("TotalsToRead")).toInt();
    if (selection != zfptrReceiptTotals && selection != zfptrInvoiceTotals)
        return Rejected(QStringLiteral("SelectTotalsToRead: no totals of kind %1.").arg(selection));
    FTotalsToRead = selection;
    return {};
}

// ---------------------------------------------------------------------------
// Programming

TZelkOutcome TZelkDeviceModel::ProgramIDNo(const TZelkCall& call)
{
    // The number can be programmed while the device isn't fiscal; once Fiscal is set, this and
    // ProgramHeader answer with a device error and change nothing.
    if (Fiscal)
        return DeviceError(NotOnAFiscalDevice);
    PrinterIDNo = Argument(call, QStringLiteral("IDNo")).toString();
    return {};
}

TZelkOutcome TZelkDeviceModel::ProgramHeader(const TZelkCall&)
{
    if (Fiscal)
        return DeviceError(NotOnAFiscalDevice);
    return {};
}

// Unlike ProgramHeader, this is allowed on a fiscal device too, and it keeps the lines: Assign
// fills PrintoutHeader from the call's list.
TZelkOutcome TZelkDeviceModel::ProgramPrintoutHeader(const TZelkCall& call)
{
    PrintoutHeader.Lines.Assign(Argument(call, QStringLiteral("Header")).toList());
    return {};
}

TZelkOutcome TZelkDeviceModel::ProgramClock(const TZelkCall& call)
{
    const TDateTime clock = Argument(call, QStringLiteral("Clock")).toDouble();
    const TDateTime computer = Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
    // The difference of two TDateTime values is in days, so it is multiplied up to milliseconds. A
    // clock half an hour ahead differs by 1/48 of a day, which gives 1800000. Rounding removes the
    // small error of the floating-point difference.
    ClockOffsetMs = qint64(std::llround((clock - computer) * 24.0 * 3600.0 * 1000.0));
    return {};
}

TZelkOutcome TZelkDeviceModel::SyncClocks(const TZelkCall&)
{
    ClockOffsetMs = 0;
    return {};
}

// The list must have exactly TaxRatesCount entries, or nothing is written. Equal rates are
// accepted here; the refusal of unchanged rates belongs to ProgramTaxRatesNew and SetTaxRates.
TZelkOutcome TZelkDeviceModel::ProgramTaxRates(const TZelkCall& call)
{
    const QVariantList rates = Argument(call, QStringLiteral("Rates")).toList();
    if (rates.size() != TaxRatesCount)
        return DeviceError(WrongParameter);
    for (int index = 0; index < TaxRatesCount; ++index)
        TaxRates[size_t(index)] = rates.at(index).toDouble();
    return {};
}

TZelkOutcome TZelkDeviceModel::ProgramTaxRatesNew(const TZelkCall& call)
{
    const QVariantList rates = Argument(call, QStringLiteral("Rates")).toList();
    // A list of the wrong length counts as different, so it isn't refused here but goes on to
    // ProgramTaxRates, which answers WrongParameter. The test of same in the loop's condition also
    // keeps the index within a short list.
    bool same = rates.size() == TaxRatesCount;
    for (int index = 0; same && index < TaxRatesCount; ++index)
        same = rates.at(index).toDouble() == TaxRates[size_t(index)];
    if (same)
        return DeviceError(SameTaxRates);
    return ProgramTaxRates(call);
}

TZelkOutcome TZelkDeviceModel::SetDiscountCalculationMethod(const TZelkCall& call)
{
    const int method = Argument(call, QStringLiteral("Method")).toInt();
    if (method != zfpcmDirect && method != zfpcmIndirect)
        return DeviceError(WrongParameter);
    DiscountCalculationMethod = method;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadDiscountCalculationMethod(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Method"), DiscountCalculationMethod } });
}

// Heights are kept per barcode type, and a new height for a type replaces the old one. Neither
// number is checked.
TZelkOutcome TZelkDeviceModel::SetBarCodeHeight(const TZelkCall& call)
{
    BarCodeHeights.insert(
        Argument(call, QStringLiteral("BarCodeType")).toInt(), Argument(call, QStringLiteral("Height")).toInt());
    return {};
}

TZelkOutcome TZelkDeviceModel::DailyReportEx(const TZelkCall& call)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    // Closes the day on the date given in the call, not on the model's clock. A date before today
    // leaves LastRecordDate in the past, so after the next sale IsDailyReportOverdue holds and
    // further receipts are refused.
    CloseDay(Argument(call, QStringLiteral("Date")).toDouble());
    return {};
}

TZelkOutcome TZelkDeviceModel::CashBalanceReport(const TZelkCall&)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    return {};
}

// ---------------------------------------------------------------------------
// Receipts

void TZelkDeviceModel::ClearReceipt()
{
    FReceiptOpen = false;
    FOpenItems.clear();
    FOpenDeposits.clear();
    FOpenPayments.clear();
    FReceiptTotals.fill(TCurrency());
}

TZelkOutcome TZelkDeviceModel::OpenReceipt(const TZelkCall&)
{
    // An open footer of the previous receipt isn't tested here: it is dropped a few lines below
    // and the new receipt opens. RefuseInsideDocument is stricter, so reports and non-fiscal
    // printouts do wait for the footer to be finalized.
    if (FReceiptOpen || FInvoiceOpen || FOpenPrintout != 0)
        return DeviceError(ReceiptAlreadyOpen);
    if (IsDailyReportOverdue())
        return DeviceError(DailyReportOverdue);
    ClearReceipt();
    FReceiptFooterOpen = false;
    FReceiptOpen = true;
    return {};
}

// The common end of Sell and PrintReceiptItem. It stores the item as sold, while the rate's total
// grows by the net value, after the discount. Both refusals come before the first change, so a
// refused item leaves no trace on the receipt.
TZelkOutcome TZelkDeviceModel::AddItem(const QString& member, const TZelkFPReceiptItem& item, TCurrency net)
{
    if (!FReceiptOpen)
        return Rejected(member + QStringLiteral(": no receipt is open."));
    const int rate = TaxRateIndex(item.PTU);
    if (rate < 0)
        return Rejected(member + QStringLiteral(": the device has no tax rate \"%1\".").arg(item.PTU));
    FOpenItems << item;
    FReceiptTotals[size_t(rate)].Value += net.Value;
    // Kept for CheckSalePossibility under the normalized letter, so " b " is stored as "B".
    // ClearReceipt doesn't touch these names: they stay known even if the receipt is aborted.
    SoldNames.insert(item.Name, RateLetter(rate));
    return {};
}

// Handles the item calls that pass their values as separate arguments. The value is taken from the
// call and not checked against price times quantity. The member's name goes along to AddItem so
// that a refusal names the call that was made.
TZelkOutcome TZelkDeviceModel::Sell(const TZelkCall& call)
{
    TZelkFPReceiptItem item;
    item.Name = Argument(call, QStringLiteral("Name")).toString();
    item.PTU = Argument(call, QStringLiteral("PTU")).toString();
    item.Quantity = Argument(call, QStringLiteral("Quantity")).toDouble();
    item.Unit = Argument(call, QStringLiteral("Unit")).toString();
    item.Price = CurrencyArgument(call, QStringLiteral("Price"));
    item.Amount = CurrencyArgument(call, QStringLiteral("Value"));
    const TCurrency net = Net(item.Amount, Argument(call, QStringLiteral("DiscountType")).toInt(),
        CurrencyArgument(call, QStringLiteral("Discount")).ToDouble());
    return AddItem(call.Name, item, net);
}

// The same sale as in Sell, but the values come in one map, under partly different names, such as
// "TaxRateName" for "PTU" and "Amount" for "Value".
TZelkOutcome TZelkDeviceModel::PrintReceiptItem(const TZelkCall& call)
{
    const QVariantMap values = Argument(call, QStringLiteral("Item")).toMap();
    TZelkFPReceiptItem item;
    item.Name = values.value(QStringLiteral("Name")).toString();
    item.PTU = values.value(QStringLiteral("TaxRateName")).toString();
    item.Quantity = values.value(QStringLiteral("Quantity")).toDouble();
    item.Unit = values.value(QStringLiteral("QuantityUnit")).toString();
    item.Price = TCurrency::FromDouble(values.value(QStringLiteral("Price")).toDouble());
    const double amount = values.value(QStringLiteral("Amount")).toDouble();
    // An amount of zero or none at all means that the device works it out: a price of 2.50 and a
    // quantity of 4 give 10.00. An amount other than zero is taken as it is, even if it differs
    // from that product.
    item.Amount
        = amount != 0 ? TCurrency::FromDouble(amount) : TCurrency::FromDouble(item.Price.ToDouble() * item.Quantity);
    const TCurrency net = Net(item.Amount, values.value(QStringLiteral("DiscountType")).toInt(),
        values.value(QStringLiteral("Discount")).toDouble());
    return AddItem(call.Name, item, net);
}

// Deposits are collected beside the items and don't enter the totals by tax rate. CloseSale moves
// them to the last receipt.
TZelkOutcome TZelkDeviceModel::DepositItem(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("DepositItem: no receipt is open."));
    IZelkFPDeposit deposit;
    deposit.DepositType = Argument(call, QStringLiteral("DepositType")).toInt();
    deposit.Number = Argument(call, QStringLiteral("Name")).toString();
    deposit.Quantity = Argument(call, QStringLiteral("Quantity")).toDouble();
    deposit.Value = CurrencyArgument(call, QStringLiteral("Value"));
    FOpenDeposits << deposit;
    return {};
}

// Shared by calls whose sole effect in this model is the check for an open receipt. The discounts
// among them leave the totals unchanged; SetTaxRateDiscount is the one that applies its discount.
TZelkOutcome TZelkDeviceModel::InReceipt(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(call.Name + QStringLiteral(": no receipt is open."));
    return {};
}

TZelkOutcome TZelkDeviceModel::SetTaxRateDiscount(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("SetTaxRateDiscount: no receipt is open."));
    const int rate = TaxRateIndex(Argument(call, QStringLiteral("TaxRateName")).toString());
    if (rate < 0)
        return DeviceError(WrongParameter);
    // A reference into the open receipt's totals, so the assignment below replaces that rate's
    // total. The discount applies to what has been sold in the rate so far; items added later come
    // at their own net value.
    TCurrency& total = FReceiptTotals[size_t(rate)];
    total = Net(total, Argument(call, QStringLiteral("DiscountType")).toInt(),
        Argument(call, QStringLiteral("DiscountValue")).toDouble());
    return {};
}

// Three calls record a payment in different shapes: a whole amount as a map, separate arguments,
// or cash in euro. Payments are collected and neither summed nor compared with the total;
// CloseSale puts them before the ones given at closing.
TZelkOutcome TZelkDeviceModel::Payment(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(call.Name + QStringLiteral(": no receipt is open."));
    IZelkFPAmount payment;
    if (call.Name.compare(QLatin1String("PaymentItemEx"), Qt::CaseInsensitive) == 0) {
        payment.Assign(Argument(call, QStringLiteral("Amount")).toMap());
    } else if (call.Name.compare(QLatin1String("PaymentItem"), Qt::CaseInsensitive) == 0) {
        payment.AmountType = Argument(call, QStringLiteral("AmountType")).toInt();
        payment.Name = Argument(call, QStringLiteral("Name")).toString();
        payment.Value = CurrencyArgument(call, QStringLiteral("Value"));
    } else {
        // What remains here is PaymentCashEUR. The stored value is the euro amount times the
        // exchange rate: 10 at a rate of 4.25 is recorded as 42.50 under the name "EUR".
        payment.Name = QStringLiteral("EUR");
        payment.Value = TCurrency::FromDouble(Argument(call, QStringLiteral("EURCash")).toDouble()
            * Argument(call, QStringLiteral("EURExchangeRate")).toDouble());
    }
    FOpenPayments << payment;
    return {};
}

TZelkOutcome TZelkDeviceModel::Advance(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("Advance: no receipt is open."));
    const QVariantMap data = Argument(call, QStringLiteral("Data")).toMap();
    const int rate = TaxRateIndex(data.value(QStringLiteral("TaxRateName")).toString());
    if (rate < 0)
        return DeviceError(WrongParameter);
    // An advance paid earlier lowers the total of its tax rate. No lower limit is applied, so an
    // advance above the sales of that rate leaves a negative total.
    FReceiptTotals[size_t(rate)].Value -= TCurrency::FromDouble(data.value(QStringLiteral("Amount")).toDouble()).Value;
    return {};
}

// A value means refusal, no value means that the footer fits. Just the first section is examined,
// split at CR and LF; SkipEmptyParts keeps the pair CR LF from producing an empty line. A call
// without sections passes, since value(0) of an empty list is an empty text.
std::optional<TZelkOutcome> TZelkDeviceModel::CheckFooter(const TZelkCall& call)
{
    const QString footer = Argument(call, QStringLiteral("FooterTxtSections")).toStringList().value(0);
    for (const QString& line : footer.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        if (line.size() > FooterLineLength)
            return DeviceError(WrongParameter);
    return std::nullopt;
}

// Remembers the texts of the document being closed. The receipt calls run it after CheckFooter, so
// a refused close keeps the texts of the previous document; InvoiceClose keeps its texts without
// that check.
void TZelkDeviceModel::KeepTexts(const TZelkCall& call)
{
    FPrintedFooter = Argument(call, QStringLiteral("FooterTxtSections")).toStringList();
    FPrintedCashier = Argument(call, QStringLiteral("CashierTxtSections")).toStringList();
}

// The step shared by the ways of closing a receipt: adds the receipt to the day, keeps its
// contents as the last receipt and opens the way for the next one. Payments and deposits named at
// closing go behind those recorded while the receipt was open.
void TZelkDeviceModel::CloseSale(
    TCurrency total, const QList<IZelkFPAmount>& payments, const QList<IZelkFPDeposit>& deposits)
{
    for (int index = 0; index < SaleTotalsCount; ++index)
        SaleTotals[size_t(index)].Value += FReceiptTotals[size_t(index)].Value;
    // The whole total counts as cash in the drawer, whatever the forms of payment were. The sale
    // totals above grow by the receipt's own totals per rate and not by this figure, which the
    // caller may have set differently.
    CashInHand.Value += total.Value;
    FLastItems = FOpenItems;
    FLastDeposits = FOpenDeposits + deposits;
    FLastPayments = FOpenPayments + payments;
    FLastTotal = total;
    FLastReceiptOK = true;
    ++FClosedReceipts;
    // Has to come last: it empties the open lists and the receipt totals that the lines above
    // read.
    ClearReceipt();
}

TZelkOutcome TZelkDeviceModel::CloseReceipt(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("CloseReceipt: no receipt is open."));
    if (const std::optional<TZelkOutcome> refused = CheckFooter(call))
        return *refused;
    KeepTexts(call);
    qint64 sum = 0;
    for (const TCurrency& total : FReceiptTotals)
        sum += total.Value;
    // Discount type 0 is a percentage of the sum, any other an amount.
    const TCurrency discount = CurrencyArgument(call, QStringLiteral("Discount"));
    // A percentage is rounded to a single unit here, while Net rounds to 100 units. For a sum of
    // 200000 units and a discount of 10 percent, 20000 come off and the receipt closes at 180000.
    const qint64 off = Argument(call, QStringLiteral("DiscountType")).toInt() == zfpdtPercentage
        ? qint64(std::llround(double(sum) * discount.ToDouble() / 100.0))
        : discount.Value;
    IZelkFPAmount paid;
    paid.Value = CurrencyArgument(call, QStringLiteral("Paid"));
    // A paid amount of zero is not recorded as a payment, so PaymentsCount doesn't grow for a
    // receipt closed without one.
    CloseSale(TCurrency::FromUnits(sum - off),
        paid.Value.Value != 0 ? QList<IZelkFPAmount> { paid } : QList<IZelkFPAmount>(), {});
    return {};
}

// Closes a receipt from a summary that lists amounts and deposits. The total starts as the sum of
// the receipt's rates and is replaced if the summary states one; the summary's other amounts
// become payments.
TZelkOutcome TZelkDeviceModel::CloseReceiptEx2(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("CloseReceiptEx2: no receipt is open."));
    if (const std::optional<TZelkOutcome> refused = CheckFooter(call))
        return *refused;
    KeepTexts(call);
    const QVariantMap summary = Argument(call, QStringLiteral("ReceiptSummary")).toMap();
    IZelkFPAmounts amounts;
    amounts.Assign(summary.value(QStringLiteral("Amounts")).toList());
    IZelkFPDeposits deposits;
    deposits.Assign(summary.value(QStringLiteral("Deposits")).toList());
    qint64 total = 0;
    for (const TCurrency& rate : FReceiptTotals)
        total += rate.Value;
    QList<IZelkFPAmount> payments;
    for (int index = 0; index < amounts.Count(); ++index) {
        // An entry of type zfpatTotal isn't a payment but the total itself. If the summary has
        // more than one, the last decides.
        if (amounts.Items(index).AmountType == zfpatTotal)
            total = amounts.Items(index).Value.Value;
        else
            payments << amounts.Items(index);
    }
    QList<IZelkFPDeposit> declared;
    for (int index = 0; index < deposits.Count(); ++index)
        declared << deposits.Items(index);
    CloseSale(TCurrency::FromUnits(total), payments, declared);
    // An EndType of zfpretNew leaves the footer open for FooterTextItem and the calls behind
    // InReceiptFooter, until FinalizeReceipt. The sale itself is already counted, and FReceiptOpen
    // is false by now.
    FReceiptFooterOpen = summary.value(QStringLiteral("EndType")).toInt() == zfpretNew;
    return {};
}

TZelkOutcome TZelkDeviceModel::FooterTextItem(const TZelkCall&)
{
    if (!FReceiptFooterOpen && !FInvoiceFooterOpen)
        return Rejected(QStringLiteral("FooterTextItem: no footer is open."));
    return {};
}

// Drops the open receipt without adding to the day's totals or the receipt counter. FLastReceiptOK
// turns false until a later receipt closes; the contents of the last closed receipt can still be
// read.
TZelkOutcome TZelkDeviceModel::AbortReceipt(const TZelkCall&)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("AbortReceipt: no receipt is open."));
    ClearReceipt();
    FLastReceiptOK = false;
    return {};
}

// Ends whichever document is waiting, in a fixed order: a receipt footer, then an invoice footer,
// then an open printout. Each call ends one kind and returns.
TZelkOutcome TZelkDeviceModel::FinalizeReceipt(const TZelkCall&)
{
    if (FReceiptFooterOpen) {
        FReceiptFooterOpen = false;
        return {};
    }
    if (FInvoiceFooterOpen) {
        ClearInvoice();
        return {};
    }
    // Goes by the flags in Status and not by FOpenPrintout, so a printout or invoice that was
    // opened by setting a flag can be finished as well. FNonFiscalPrintouts isn't raised on this
    // path; CloseNonFiscalPrintout does that.
    if (!Status.NonFiscalPrintoutIsOpen() && !Status.InvoiceIsOpen())
        return Rejected(QStringLiteral("FinalizeReceipt: no printout is open."));
    Status.SetFlag(dsfNonFiscalPrintoutIsOpen, false);
    Status.SetFlag(dsfInvoiceIsOpen, false);
    FOpenPrintout = 0;
    return {};
}

// Serves the five ReadLastReceipt calls. The plain name gets the summary and the three lists
// together, the longer names get one part each. Before the first closed receipt the lists are
// empty and the counts 0, which is no error.
TZelkOutcome TZelkDeviceModel::ReadLastReceipt(const TZelkCall& call)
{
    const auto is
        = [&call](const char* member) { return call.Name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0; };
    const bool whole = is("ReadLastReceipt");
    QVariantMap values;
    if (whole || is("ReadLastReceiptSummary")) {
        values.insert(QStringLiteral("ItemsCount"), int(FLastItems.size()));
        values.insert(QStringLiteral("DepositsCount"), int(FLastDeposits.size()));
        values.insert(QStringLiteral("PaymentsCount"), int(FLastPayments.size()));
        values.insert(QStringLiteral("Total"), FLastTotal.ToVariant());
    }
    if (whole || is("ReadLastReceiptItems")) {
        QVariantList items;
        for (const TZelkFPReceiptItem& item : FLastItems)
            items << item.ToVariant();
        values.insert(QStringLiteral("Items"), items);
    }
    if (whole || is("ReadLastReceiptDeposits")) {
        QVariantList deposits;
        for (const IZelkFPDeposit& deposit : FLastDeposits)
            deposits << deposit.ToVariant();
        values.insert(QStringLiteral("Deposits"), deposits);
    }
    if (whole || is("ReadLastReceiptPaymentForms")) {
        QVariantList payments;
        for (const IZelkFPAmount& payment : FLastPayments)
            payments << payment.ToVariant();
        values.insert(QStringLiteral("Payments"), payments);
    }
    return Answered(values);
}

// Needs active e-receipts and, after that, an open receipt; the first failing condition decides
// the kind of refusal. The identifier is kept for ReadEReceiptStatus and isn't cleared when the
// receipt closes.
TZelkOutcome TZelkDeviceModel::WriteEReceiptTransactionID(const TZelkCall& call)
{
    if (!EReceiptsActive)
        return DeviceError(EReceiptsInactive);
    if (!FReceiptOpen)
        return Rejected(call.Name + QStringLiteral(": no receipt is open."));
    const QVariant data = Argument(call, QStringLiteral("Data"));
    // The calls that share this handler pass the identifier either inside a "Data" map or as an
    // argument of its own. If "Data" is present it wins, even when it holds no identifier; the
    // result is then an empty text.
    FLastTransactionID = data.isValid() ? data.toMap().value(QStringLiteral("TransactionID")).toString()
                                        : Argument(call, QStringLiteral("TransactionID")).toString();
    return {};
}

// ---------------------------------------------------------------------------
// Invoices

void TZelkDeviceModel::ClearInvoice()
{
    FInvoiceOpen = false;
    FInvoiceFooterOpen = false;
    FInvoiceLineTotals.fill(TCurrency());
}

// The same conditions as for a receipt, preceded by the question whether the device prints
// invoices. That one comes first, so a device without invoices gives the same refusal whatever
// else is open.
TZelkOutcome TZelkDeviceModel::InvoiceOpenCall(const TZelkCall&)
{
    if (!PrintsInvoices)
        return Rejected(QStringLiteral("InvoiceOpen: the device prints no invoices."));
    if (FReceiptOpen || FInvoiceOpen || FOpenPrintout != 0)
        return DeviceError(ReceiptAlreadyOpen);
    if (IsDailyReportOverdue())
        return DeviceError(DailyReportOverdue);
    ClearInvoice();
    FInvoiceOpen = true;
    return {};
}

TZelkOutcome TZelkDeviceModel::InvoicePrintItem(const TZelkCall& call)
{
    // While the footer is open FInvoiceOpen is still true, so both marks are needed to keep lines
    // from being added to an invoice already closed.
    if (!FInvoiceOpen || FInvoiceFooterOpen)
        return Rejected(QStringLiteral("InvoicePrintItem: no invoice is open."));
    const QVariantMap item = Argument(call, QStringLiteral("Item")).toMap();
    const int rate = TaxRateIndex(item.value(QStringLiteral("TaxRate")).toString());
    if (rate < 0)
        return Rejected(QStringLiteral("InvoicePrintItem: the device has no tax rate \"%1\".")
                            .arg(item.value(QStringLiteral("TaxRate")).toString()));
    const TCurrency net = Net(TCurrency::FromDouble(item.value(QStringLiteral("Value")).toDouble()),
        item.value(QStringLiteral("DiscountType")).toInt(), item.value(QStringLiteral("Discount")).toDouble());
    FInvoiceLineTotals[size_t(rate)].Value += net.Value;
    // The net value after the discount, for ReadInvoiceItemInfo. It stays readable after the
    // invoice has closed and until the next line is printed.
    FLastInvoiceItemAmount = net.ToDouble();
    return {};
}

TZelkOutcome TZelkDeviceModel::InvoiceClose(const TZelkCall& call)
{
    if (!FInvoiceOpen || FInvoiceFooterOpen)
        return Rejected(call.Name + QStringLiteral(": no invoice is open."));
    KeepTexts(call);
    // The line totals are added to InvoiceTotals before ClearInvoice empties them. The sale totals
    // of the receipts are not touched.
    for (int index = 0; index < SaleTotalsCount; ++index)
        InvoiceTotals[size_t(index)].Value += FInvoiceLineTotals[size_t(index)].Value;
    ++FClosedInvoices;
    const bool footer
        = Argument(call, QStringLiteral("InvoiceSummary")).toMap().value(QStringLiteral("EndType")).toInt()
        == zfpretNew;
    ClearInvoice();
    // Footer items follow until InvoiceFinalize; the invoice stays open.
    FInvoiceOpen = footer;
    FInvoiceFooterOpen = footer;
    return {};
}

TZelkOutcome TZelkDeviceModel::InvoiceFinalize(const TZelkCall&)
{
    if (!FInvoiceFooterOpen)
        return Rejected(QStringLiteral("InvoiceFinalize: no invoice footer is open."));
    ClearInvoice();
    return {};
}

// Works in both stages. Before InvoiceClose the lines are dropped uncounted; while the footer is
// open the invoice has already been added to InvoiceTotals and FClosedInvoices, and the cancel
// ends the footer without taking that back.
TZelkOutcome TZelkDeviceModel::InvoiceCancel(const TZelkCall&)
{
    if (!FInvoiceOpen)
        return Rejected(QStringLiteral("InvoiceCancel: no invoice is open."));
    ClearInvoice();
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadInvoicesCount(const TZelkCall&)
{
    return Answered({ { QStringLiteral("InvoicesCount"), FClosedInvoices } });
}

TZelkOutcome TZelkDeviceModel::ReadInvoiceItemInfo(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Amount"), FLastInvoiceItemAmount } });
}

TZelkOutcome TZelkDeviceModel::GetInvoicesFunctionality(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Functionality"), PrintsInvoices ? zfpifExtended : zfpifNone } });
}

// ---------------------------------------------------------------------------
// Non-fiscal printouts and graphics

std::optional<TZelkOutcome> TZelkDeviceModel::RefuseInsideDocument() const
{
    if (FReceiptOpen || FInvoiceOpen || FOpenPrintout != 0 || FReceiptFooterOpen)
        return DeviceError(ReceiptAlreadyOpen);
    return std::nullopt;
}

TZelkOutcome TZelkDeviceModel::OpenNonFiscalPrintout(const TZelkCall& call)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    // The number is both the kind of the open printout and the mark that one is open, with 0 for
    // none. The flag in Status must be set and cleared along with it, because FinalizeReceipt and
    // the device status go by the flag.
    FOpenPrintout = Argument(call, QStringLiteral("PrintoutID")).toInt();
    Status.SetFlag(dsfNonFiscalPrintoutIsOpen, true);
    return {};
}

TZelkOutcome TZelkDeviceModel::NonFiscalPrintoutItem(const TZelkCall& call)
{
    // Barcodes are lines of printout 254 inside any open printout.
    const int printout = Argument(call, QStringLiteral("PrintoutID")).toInt();
    if (FOpenPrintout == 0 || (printout != FOpenPrintout && printout != 254))
        return Rejected(call.Name + QStringLiteral(": printout %1 is not open.").arg(printout));
    // Each accepted line adds a fixed height, so a test can foretell the paper length from the
    // number of lines.
    PrintedPaperLength += MillimetresPerLine;
    return {};
}

// The number must be that of the open printout; the exception NonFiscalPrintoutItem makes for 254
// doesn't apply here. Lines passed along with the close count towards the paper length like lines
// printed one by one.
TZelkOutcome TZelkDeviceModel::CloseNonFiscalPrintout(const TZelkCall& call)
{
    const int printout = Argument(call, QStringLiteral("PrintoutID")).toInt();
    if (FOpenPrintout == 0 || printout != FOpenPrintout)
        return Rejected(QStringLiteral("CloseNonFiscalPrintout: printout %1 is not open.").arg(printout));
    PrintedPaperLength += MillimetresPerLine * int(Argument(call, QStringLiteral("Lines")).toList().size());
    FOpenPrintout = 0;
    Status.SetFlag(dsfNonFiscalPrintoutIsOpen, false);
    ++FNonFiscalPrintouts;
    return {};
}

// A printout sent in one call: opened, printed and closed at once, so FOpenPrintout stays 0
// afterwards. The list is checked in full before the paper length and the counter change.
TZelkOutcome TZelkDeviceModel::WholeNonFiscalPrintout(const TZelkCall& call)
{
    // The two member names pass the wish to cancel in different places, as an argument or inside
    // "OpenParameters"; either one is enough.
    const bool cancelPrevious = Argument(call, QStringLiteral("CancelPreviousNonFiscalPrintout")).toBool()
        || Argument(call, QStringLiteral("OpenParameters"))
               .toMap()
               .value(QStringLiteral("CancelPreviousNonFiscalPrintout"))
               .toBool();
    // Cancelling comes before the check for an open document, which would otherwise refuse because
    // of the very printout to be cancelled. An open receipt or invoice is not cancelled and still
    // leads to a refusal. The cancelled printout isn't counted, and it stays cancelled even if the
    // lines below are refused.
    if (cancelPrevious && FOpenPrintout != 0) {
        FOpenPrintout = 0;
        Status.SetFlag(dsfNonFiscalPrintoutIsOpen, false);
    }
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    // The flags, then the text, of each line.
    const QVariantList lines = Argument(call, QStringLiteral("FlagsAndLines")).toList();
    // Six entries are three lines, each a number and a text. An odd count can't be paired and is
    // refused; an empty list passes and prints a printout of no length.
    if (lines.size() % 2 != 0)
        return DeviceError(WrongParameter);
    for (qsizetype index = 0; index < lines.size(); index += 2) {
        bool number = false;
        // Only the success of the conversion matters, not the number: a text in the place of the
        // flags means that the pairs have slipped.
        lines.at(index).toInt(&number);
        if (!number)
            return DeviceError(WrongParameter);
    }
    PrintedPaperLength += MillimetresPerLine * int(lines.size() / 2);
    ++FNonFiscalPrintouts;
    return {};
}

TZelkOutcome TZelkDeviceModel::FeedAndCutInOpenDocument(const TZelkCall&)
{
    // Allowed within a non-fiscal printout or while a receipt's footer is open. A receipt still
    // taking items and an invoice are refused.
    if (FOpenPrintout == 0 && !FReceiptFooterOpen)
        return Rejected(QStringLiteral("FeedAndCutInOpenDocument: no document is open."));
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadPrintedPaperLength(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Millimetres"), PrintedPaperLength } });
}

TZelkOutcome TZelkDeviceModel::CardReceipt(const TZelkCall& call)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    if (Argument(call, QStringLiteral("CopyCount")).toInt() < 1)
        return DeviceError(WrongParameter);
    ++FNonFiscalPrintouts;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadPrintoutGraphicList(const TZelkCall&)
{
    QVariantList slots;
    for (auto graphic = PrintoutGraphics.cbegin(); graphic != PrintoutGraphics.cend(); ++graphic)
        slots << graphic.key();
    return Answered({ { QStringLiteral("List"), slots } });
}

// Gives the checksum of a bitmap file, or no value if the file is missing, too large, unreadable
// or doesn't begin with "BM". The size is tested before opening, so a file that is too large isn't
// read into memory.
std::optional<QString> TZelkDeviceModel::BitmapFileCRC(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > GraphicMemoryBytes)
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("BM"))
        return std::nullopt;
    // Four upper-case hexadecimal digits with leading zeros, so that a checksum of 0x0a3f is
    // written "0A3F" and texts can be compared as they are.
    return QStringLiteral("%1").arg(qChecksum(bytes), 4, 16, QLatin1Char('0')).toUpper();
}

// Translates the call into a slot of the graphic memory. Only bitmaps of type btPrintout with an
// id from 0 to PrintoutGraphicSlots - 1 have one; for the rest there is no value and the callers
// answer WrongParameter.
std::optional<int> TZelkDeviceModel::GraphicSlot(const TZelkCall& call) const
{
    const int slot = Argument(call, QStringLiteral("BitmapId")).toInt();
    if (Argument(call, QStringLiteral("BitmapType")).toInt() != btPrintout || slot < 0 || slot >= PrintoutGraphicSlots)
        return std::nullopt;
    return slot;
}

TZelkOutcome TZelkDeviceModel::CalculateBitmapCRC(const TZelkCall& call)
{
    const std::optional<QString> crc = BitmapFileCRC(Argument(call, QStringLiteral("BitmapFileName")).toString());
    if (!crc)
        return Rejected(QStringLiteral("CalculateBitmapCRC: the bitmap does not fit the graphic memory."));
    return Answered({ { QStringLiteral("CRC"), *crc } });
}

TZelkOutcome TZelkDeviceModel::ReadBitmapCRC(const TZelkCall& call)
{
    const std::optional<int> slot = GraphicSlot(call);
    if (!slot)
        return DeviceError(WrongParameter);
    // An empty slot isn't an error: it reads as "0000", so a caller can tell from the text that
    // nothing has been written there.
    return Answered({ { QStringLiteral("CRC"), PrintoutGraphics.value(*slot, QStringLiteral("0000")) } });
}

TZelkOutcome TZelkDeviceModel::DeleteBitmap(const TZelkCall& call)
{
    const std::optional<int> slot = GraphicSlot(call);
    if (!slot)
        return DeviceError(WrongParameter);
    // Checksum and contents live in two maps under the same slot and must be removed together.
    // Deleting an empty slot succeeds.
    PrintoutGraphics.remove(*slot);
    PrintoutGraphicBitmaps.remove(*slot);
    return {};
}

TZelkOutcome TZelkDeviceModel::WriteBitmap(const TZelkCall& call)
{
    const std::optional<int> slot = GraphicSlot(call);
    if (!slot)
        return DeviceError(WrongParameter);
    const std::optional<QString> crc = BitmapFileCRC(Argument(call, QStringLiteral("BitmapFileName")).toString());
    if (!crc)
        return Rejected(QStringLiteral("WriteBitmap: the bitmap does not fit the graphic memory."));
    PrintoutGraphics.insert(*slot, *crc);
    QFile file(Argument(call, QStringLiteral("BitmapFileName")).toString());
    // The file is opened a second time, as BitmapFileCRC gives back just the checksum. If that
    // fails, empty contents are stored beside the checksum, and ReadBitmap then answers with the
    // blank picture.
    PrintoutGraphicBitmaps.insert(*slot, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    return {};
}

// An 8 by 8 picture of a single shade, written as a BMP into memory. It stands in for an empty
// slot, so that ReadBitmap hands out a readable bitmap for each valid slot.
QByteArray TZelkDeviceModel::EmptyBitmap()
{
    QImage image(8, 8, QImage::Format_Mono);
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TZelkOutcome TZelkDeviceModel::ReadBitmap(const TZelkCall& call)
{
    const std::optional<int> slot = GraphicSlot(call);
    if (!slot)
        return DeviceError(WrongParameter);
    const QByteArray bytes = PrintoutGraphicBitmaps.value(*slot);
    return Answered({ { QStringLiteral("Bitmap"), bytes.isEmpty() ? EmptyBitmap() : bytes } });
}

// Returns the input file's bytes unchanged with their checksum; nothing is converted and no slot
// is written. The checks are those of BitmapFileCRC, so a bitmap refused by WriteBitmap for its
// format or size is refused here too.
TZelkOutcome TZelkDeviceModel::PrepareBitmapForDevice(const TZelkCall& call)
{
    const QString input = Argument(call, QStringLiteral("InputBitmapFileName")).toString();
    const std::optional<QString> crc = BitmapFileCRC(input);
    QFile file(input);
    if (!crc || !file.open(QIODevice::ReadOnly))
        return Rejected(QStringLiteral("PrepareBitmapForDevice: the bitmap does not fit the graphic memory."));
    return Answered({ { QStringLiteral("Bitmap"), file.readAll() }, { QStringLiteral("CRC"), *crc } });
}

// ---------------------------------------------------------------------------
// Animations

TZelkOutcome TZelkDeviceModel::WriteAnimationFile(const TZelkCall& call)
{
    QFile file(Argument(call, QStringLiteral("FileName")).toString());
    const QString id = Argument(call, QStringLiteral("FileId")).toString();
    // The order of the tests matters: the file has to be open before its contents are read below,
    // and an empty id is refused before the file is touched. The limit is eight times that of a
    // printout graphic.
    if (id.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > GraphicMemoryBytes * 8)
        return DeviceError(WrongParameter);
    // Only the checksum is kept, not the animation itself. Writing under an id already in use
    // replaces the checksum.
    AnimationFiles.insert(id, QStringLiteral("%1").arg(qChecksum(file.readAll()), 4, 16, QLatin1Char('0')).toUpper());
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadAnimationFileCRC(const TZelkCall& call)
{
    const QString id = Argument(call, QStringLiteral("FileId")).toString();
    if (!AnimationFiles.contains(id))
        return DeviceError(WrongParameter);
    return Answered({ { QStringLiteral("CRC"), AnimationFiles.value(id) } });
}

TZelkOutcome TZelkDeviceModel::DeleteAnimationFile(const TZelkCall& call)
{
    const QString id = Argument(call, QStringLiteral("FileId")).toString();
    if (!AnimationFiles.contains(id))
        return DeviceError(WrongParameter);
    // The active animation can't be deleted one at a time; another must be made active first.
    // DeleteAllAnimationFiles has no such condition and clears the active id as well, so that it
    // doesn't name a file that is gone.
    if (id == ActiveAnimation)
        return DeviceError(AnimationInUse);
    AnimationFiles.remove(id);
    return {};
}

TZelkOutcome TZelkDeviceModel::SetActiveAnimation(const TZelkCall& call)
{
    const QString id = Argument(call, QStringLiteral("FileId")).toString();
    if (!AnimationFiles.contains(id))
        return DeviceError(WrongParameter);
    ActiveAnimation = id;
    return {};
}

TZelkOutcome TZelkDeviceModel::DeleteAllAnimationFiles(const TZelkCall&)
{
    AnimationFiles.clear();
    ActiveAnimation.clear();
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadAnimationFilesList(const TZelkCall&)
{
    QVariantList ids;
    for (const QString& id : AnimationFiles.keys())
        ids << id;
    return Answered({ { QStringLiteral("FileIds"), ids } });
}

TZelkOutcome TZelkDeviceModel::WriteAnimationSchedule(const TZelkCall& call)
{
    const QVariantMap schedule = Argument(call, QStringLiteral("Schedule")).toMap();
    // A schedule is stored whole under its "Id"; a map without one goes under 0. Writing the same
    // id again replaces the schedule.
    AnimationSchedules.insert(schedule.value(QStringLiteral("Id")).toInt(), schedule);
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadAnimationSchedule(const TZelkCall& call)
{
    const int id = Argument(call, QStringLiteral("ScheduleId")).toInt();
    // Schedule 0 can be read before it was written and then comes with default values. Other ids
    // have to be written first.
    if (!AnimationSchedules.contains(id) && id != 0)
        return DeviceError(WrongParameter);
    return Answered(AnimationSchedules.value(id, IZelkFPAnimationSchedule().ToVariant()));
}

// ---------------------------------------------------------------------------
// Reports

void TZelkDeviceModel::CloseDay(TDateTime date)
{
    FLastReportTotals = SaleTotals;
    // Must be worked out before the next line overwrites FReceiptsAtLastReport. With 7 receipts
    // closed and 4 at the previous report, this report has 3; the other way round it would be 0.
    FLastReportReceipts = FClosedReceipts - FReceiptsAtLastReport;
    FReceiptsAtLastReport = FClosedReceipts;
    SaleTotals.fill(TCurrency());
    LastRecordDate = Day(date);
    ++FDailyReports;
}

// Dates the report by the model's clock, including its offset. DailyReportEx is the variant that
// takes the date from the call.
TZelkOutcome TZelkDeviceModel::DailyReport(const TZelkCall&)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    CloseDay(Now());
    return {};
}

// Reports what CloseDay kept, so sales made since then don't show. Before the first report the
// number is 0.
TZelkOutcome TZelkDeviceModel::ReadLastDailyReport(const TZelkCall&)
{
    IZelkFPInfoPart report;
    report.Values << TZelkField { QStringLiteral("Number"), FDailyReports }
                  << TZelkField { QStringLiteral("Date"), DateText(LastRecordDate) }
                  << TZelkField { QStringLiteral("ReceiptCount"), FLastReportReceipts };
    for (int index = 0; index < SaleTotalsCount; ++index)
        report.Values << TZelkField { QStringLiteral("Total ") + RateLetter(index),
            FLastReportTotals[size_t(index)].ToVariant() };
    return Answered({ { QStringLiteral("Values"), report.ToVariant() } });
}

TZelkOutcome TZelkDeviceModel::PeriodicalReport(const TZelkCall& call)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    // Whole days are compared, so a range within one day is accepted even if its first time of day
    // is later than its last.
    if (Day(Argument(call, QStringLiteral("FromDate")).toDouble())
        > Day(Argument(call, QStringLiteral("ToDate")).toDouble()))
        return DeviceError(WrongParameter);
    return {};
}

TZelkOutcome TZelkDeviceModel::PeriodicalReportByNo(const TZelkCall& call)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    const int from = Argument(call, QStringLiteral("FromNo")).toInt();
    // Numbers start at 1, and a range of a single report, such as 3 to 3, is accepted. Whether so
    // many reports exist isn't checked.
    if (from < 1 || from > Argument(call, QStringLiteral("ToNo")).toInt())
        return DeviceError(WrongParameter);
    return {};
}

// Serves the printed reports that change nothing in the model: they need a device with no document
// open and otherwise succeed.
TZelkOutcome TZelkDeviceModel::PrintedReport(const TZelkCall&)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    return {};
}

// ---------------------------------------------------------------------------
// E-documents

TZelkOutcome TZelkDeviceModel::ReadEReceiptConfiguration(const TZelkCall&)
{
    QVariantMap values;
    for (const TZelkField& field : EReceiptConfiguration.Fields())
        values.insert(field.Name, field.Value);
    return Answered(values);
}

TZelkOutcome TZelkDeviceModel::WriteEReceiptConfiguration(const TZelkCall& call)
{
    if (!EReceiptsActive)
        return DeviceError(EReceiptsInactive);
    // The permissions stay as the maker's server set them.
    QVariantMap values;
    // Begins with the present values and lays the written fields over them, so that fields outside
    // WrittenFields keep their value through Assign. A written field that the call leaves out goes
    // in as an invalid QVariant and not as the old value.
    for (const TZelkField& field : EReceiptConfiguration.Fields())
        values.insert(field.Name, field.Value);
    for (const TZelkField& field : EReceiptConfiguration.WrittenFields())
        values.insert(field.Name, Argument(call, field.Name));
    EReceiptConfiguration.Assign(values);
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadEReceiptHUBConfiguration(const TZelkCall&)
{
    return Answered(EReceiptHUBConfiguration.ToVariant());
}

TZelkOutcome TZelkDeviceModel::WriteEReceiptHUBConfiguration(const TZelkCall& call)
{
    IZelkFPEReceiptHUBConfiguration hub;
    hub.Assign(Argument(call, QStringLiteral("Data")).toMap());
    if (!hub.ServerAddress.startsWith(QLatin1String("https://")) || hub.MaxDataSize <= 0)
        return DeviceError(WrongParameter);
    EReceiptHUBConfiguration = hub;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadEDocumentVisualizationParameters(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Compression"), EDocumentCompression } });
}

TZelkOutcome TZelkDeviceModel::WriteEDocumentVisualizationParameters(const TZelkCall& call)
{
    // The accepted values are a closed range, from zfppcDefaultCompression to
    // zfppcBestCompression.
    const int compression = Argument(call, QStringLiteral("Data")).toMap().value(QStringLiteral("Compression")).toInt();
    if (compression < zfppcDefaultCompression || compression > zfppcBestCompression)
        return DeviceError(WrongParameter);
    EDocumentCompression = compression;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadEReceiptStatus(const TZelkCall&)
{
    IZelkFPInfoPart status;
    status.Values << TZelkField { QStringLiteral("Active"), EReceiptsActive }
                  << TZelkField { QStringLiteral("TransactionID"), FLastTransactionID }
                  << TZelkField { QStringLiteral("Pending"), int(EDocumentsIn(zfpdsPending).size()) }
                  << TZelkField { QStringLiteral("Rejected"), int(EDocumentsIn(zfpdsRejected).size()) };
    return Answered({ { QStringLiteral("Values"), status.ToVariant() } });
}

QByteArray TZelkDeviceModel::EDocumentPicture(qint64 number)
{
    // A receipt-shaped page: a frame and one dark bar per line of the
    // document's number, so that pictures of two documents differ.
    QImage page(96, 160, QImage::Format_Grayscale8);
    page.fill(255);
    for (int x = 0; x < page.width(); ++x) {
        page.setPixel(x, 0, qRgb(0, 0, 0));
        page.setPixel(x, page.height() - 1, qRgb(0, 0, 0));
    }
    // The last digit decides: document 23 gets 4 bars, at heights 12, 24, 36 and 48. The most is
    // 10 bars, with the last at 120, which stays inside the page of 160. Numbers with the same
    // last digit get the same picture.
    const int bars = int(number % 10) + 1;
    for (int bar = 0; bar < bars; ++bar)
        for (int x = 8; x < page.width() - 8; ++x)
            page.setPixel(x, 12 + bar * 12, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return bytes;
}

// Documents are numbered from 1 to the count of closed receipts and invoices, so none can be read
// before the first one is closed. The list in EDocuments, which the count and list calls use,
// plays no part here.
TZelkOutcome TZelkDeviceModel::ReadEDocument(const TZelkCall& call)
{
    const qint64 number = Argument(call, QStringLiteral("Number")).toLongLong();
    if (number < 1 || number > FClosedReceipts + FClosedInvoices)
        return DeviceError(DocumentNotFound);
    IZelkFPInfoPart document;
    document.Values << TZelkField { QStringLiteral("Number"), number }
                    << TZelkField { QStringLiteral("DataFormat"), Argument(call, QStringLiteral("DataFormat")) }
                    << TZelkField { QStringLiteral("PrinterIDNo"), PrinterIDNo };
    return Answered({ { QStringLiteral("Values"), document.ToVariant() },
        { QStringLiteral("Picture"), EDocumentPicture(number) } });
}

// Picks documents by state. Pending and rejected are each a group of two states, printed or not;
// zfpdsAny takes the whole list, and another value has to match exactly. The order of EDocuments
// is kept.
QList<TZelkDeviceModel::TEDocument> TZelkDeviceModel::EDocumentsIn(int state) const
{
    const auto in = [state](int documentState) {
        switch (state) {
        case zfpdsPending:
            return documentState == zfpdsPendingNotPrinted || documentState == zfpdsPendingAndPrinted;
        case zfpdsRejected:
            return documentState == zfpdsRejectedNotPrinted || documentState == zfpdsRejectedAndPrinted;
        case zfpdsAny:
            return true;
        default:
            return documentState == state;
        }
    };
    QList<TEDocument> documents;
    for (const TEDocument& document : EDocuments)
        if (in(document.State))
            documents << document;
    return documents;
}

TZelkOutcome TZelkDeviceModel::ReadEDocumentCount(const TZelkCall& call)
{
    const int state = Argument(call, QStringLiteral("State")).toInt();
    // The test relies on the order of the state values: zfpdsPendingNotPrinted as the lowest and
    // zfpdsAny as the highest, with the group values between them. ReadEDocumentList uses the same
    // limits.
    if (state < zfpdsPendingNotPrinted || state > zfpdsAny)
        return DeviceError(WrongParameter);
    return Answered({ { QStringLiteral("Count"), int(EDocumentsIn(state).size()) } });
}

TZelkOutcome TZelkDeviceModel::ReadEDocumentList(const TZelkCall& call)
{
    const int state = Argument(call, QStringLiteral("State")).toInt();
    if (state < zfpdsPendingNotPrinted || state > zfpdsAny)
        return DeviceError(WrongParameter);
    QVariantList list;
    for (const TEDocument& document : EDocumentsIn(state))
        list << document.JPKId;
    return Answered({ { QStringLiteral("List"), list } });
}

// Removes a document if its id matches and it was rejected. One that is still pending is reported
// as not found, the same as an unknown id.
TZelkOutcome TZelkDeviceModel::RemoveRejectedEDocument(const TZelkCall& call)
{
    const qint64 id = Argument(call, QStringLiteral("JPKId")).toLongLong();
    for (qsizetype index = 0; index < EDocuments.size(); ++index) {
        const TEDocument& document = EDocuments.at(index);
        if (document.JPKId == id
            && (document.State == zfpdsRejectedNotPrinted || document.State == zfpdsRejectedAndPrinted)) {
            // The reference document points into the list and is no longer valid after this, so
            // the method returns at once and doesn't go on with the loop.
            EDocuments.removeAt(index);
            return {};
        }
    }
    return DeviceError(DocumentNotFound);
}

// ---------------------------------------------------------------------------
// Payment terminal

TZelkOutcome TZelkDeviceModel::ReadEFTSettings(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Speed"), EFTSpeed } });
}

TZelkOutcome TZelkDeviceModel::WriteEFTSettings(const TZelkCall& call)
{
    const int speed = Argument(call, QStringLiteral("Data")).toMap().value(QStringLiteral("Speed")).toInt();
    if (speed <= 0)
        return DeviceError(WrongParameter);
    EFTSpeed = speed;
    return {};
}

TZelkOutcome TZelkDeviceModel::TestEFTConnection(const TZelkCall&)
{
    return Answered({ { QStringLiteral("EFTIsConnected"), EFTConnected } });
}

TZelkOutcome TZelkDeviceModel::WriteEFTPayment(const TZelkCall& call)
{
    const int action = Argument(call, QStringLiteral("Action")).toInt();
    if (action != zfpeaPerform && action != zfpeaCancel)
        return DeviceError(WrongParameter);
    FLastEFTPayment = Argument(call, QStringLiteral("Data")).toMap();
    // The action is stored within the payment's own map. Besides telling a cancelled payment from
    // a performed one, it makes sure that the map isn't empty, which is how ReadEFTPaymentState
    // sees that there was a payment.
    FLastEFTPayment.insert(QStringLiteral("Action"), action);
    return {};
}

// Answers for the last payment written, with the state "none" before the first. The terminal's
// work isn't acted out: a payment counts as performed or cancelled as soon as WriteEFTPayment has
// accepted it.
TZelkOutcome TZelkDeviceModel::ReadEFTPaymentState(const TZelkCall& call)
{
    if (Argument(call, QStringLiteral("InfoType")).toInt() != zfpitLastTransaction)
        return DeviceError(WrongParameter);
    IZelkFPInfoPart state;
    if (FLastEFTPayment.isEmpty()) {
        state.Values << TZelkField { QStringLiteral("State"), QStringLiteral("none") };
    } else {
        const bool cancelled = FLastEFTPayment.value(QStringLiteral("Action")).toInt() == zfpeaCancel;
        state.Values << TZelkField { QStringLiteral("State"),
            cancelled ? QStringLiteral("cancelled") : QStringLiteral("performed") }
                     << TZelkField { QStringLiteral("GrossAmount"),
                            FLastEFTPayment.value(QStringLiteral("GrossAmount")) }
                     << TZelkField { QStringLiteral("CurrencyCode"),
                            FLastEFTPayment.value(QStringLiteral("CurrencyCode")) };
    }
    return Answered({ { QStringLiteral("Values"), state.ToVariant() } });
}

// ---------------------------------------------------------------------------
// Cash, cashiers and the database

TZelkOutcome TZelkDeviceModel::MoveCash(const QString& member, int payType, TCurrency amount)
{
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    if (amount.Value <= 0 || payType < zfpctPaidIn || payType > zfpctEURPaidOut)
        return DeviceError(WrongParameter);
    // A reference, so the changes below reach the chosen drawer itself.
    TCurrency& drawer = payType == zfpctEURPaidIn || payType == zfpctEURPaidOut ? CashInHandEUR : CashInHand;
    if (payType == zfpctPaidIn || payType == zfpctEURPaidIn) {
        drawer.Value += amount.Value;
        return {};
    }
    // The drawer may be emptied but not overdrawn: with 500000 units inside, 500000 can go out and
    // leave 0, while 500001 is refused with the present contents in the message.
    if (amount.Value > drawer.Value)
        return Rejected(member + QStringLiteral(": the drawer holds %1 only.").arg(drawer.ToString()));
    drawer.Value -= amount.Value;
    return {};
}

TZelkOutcome TZelkDeviceModel::CashPaid(const TZelkCall& call)
{
    return MoveCash(
        call.Name, Argument(call, QStringLiteral("PayType")).toInt(), CurrencyArgument(call, QStringLiteral("Valuie")));
}

TZelkOutcome TZelkDeviceModel::CashPaidEx(const TZelkCall& call)
{
    const QVariantMap data = Argument(call, QStringLiteral("Data")).toMap();
    int payType = Argument(call, QStringLiteral("PayType")).toInt();
    const int form = data.value(QStringLiteral("AmountType")).toInt();
    const TCurrency value = TCurrency::FromDouble(data.value(QStringLiteral("Amount")).toDouble());
    // Cash in euro goes to the euro drawer; forms other than cash are only
    // recorded.
    if (form == zfpatCashInEUR && payType == zfpctPaidIn)
        payType = zfpctEURPaidIn;
    else if (form == zfpatCashInEUR && payType == zfpctPaidOut)
        payType = zfpctEURPaidOut;
    else if (form != zfpatCash && form != zfpatCashInEUR) {
        // MoveCash isn't reached on this path, so its checks for an open document and a positive
        // amount are made here. Neither drawer changes.
        if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
            return *refused;
        return value.Value > 0 ? TZelkOutcome() : DeviceError(WrongParameter);
    }
    return MoveCash(call.Name, payType, value);
}

TZelkOutcome TZelkDeviceModel::CashierLogIn(const TZelkCall& call)
{
    const QString cashier = Argument(call, QStringLiteral("CashierInfo")).toString();
    if (cashier.isEmpty())
        return DeviceError(WrongParameter);
    // Two names are kept: LoggedCashier is the present one, which ChangeLoginInfo may replace, and
    // FLoginCashier is the one from the login, to which RestoreLoginInfo returns. An empty
    // LoggedCashier means that nobody is logged in.
    LoggedCashier = FLoginCashier = cashier;
    return {};
}

TZelkOutcome TZelkDeviceModel::ChangeLoginInfo(const TZelkCall& call)
{
    if (LoggedCashier.isEmpty())
        return Rejected(QStringLiteral("ChangeLoginInfo: no cashier is logged in."));
    LoggedCashier = Argument(call, QStringLiteral("NewCashierInfo")).toString();
    return {};
}

TZelkOutcome TZelkDeviceModel::RestoreLoginInfo(const TZelkCall&)
{
    if (LoggedCashier.isEmpty())
        return Rejected(QStringLiteral("RestoreLoginInfo: no cashier is logged in."));
    LoggedCashier = FLoginCashier;
    return {};
}

TZelkOutcome TZelkDeviceModel::CashierLogOut(const TZelkCall&)
{
    if (LoggedCashier.isEmpty())
        return Rejected(QStringLiteral("CashierLogOut: no cashier is logged in."));
    LoggedCashier.clear();
    FLoginCashier.clear();
    return {};
}

TZelkOutcome TZelkDeviceModel::CheckSalePossibility(const TZelkCall& call)
{
    // A name sells in the rate it was first sold in, and only in a rate in
    // use.
    const QString name = Argument(call, QStringLiteral("Name")).toString();
    const QString rate = Argument(call, QStringLiteral("TaxRate")).toString().trimmed().toUpper();
    const int index = TaxRateIndex(rate);
    // A rate of -1 is one not in use, the value SetTaxRates fills in for missing rates. The index
    // is tested first, since an unknown letter gives -1 and must not reach the array.
    const bool rateInUse = index >= 0 && TaxRates[size_t(index)] != -1;
    // The rate was trimmed and raised to upper case above, in the form AddItem stores, so the
    // texts can be compared. A name not yet sold on a receipt is free for each rate in use.
    const bool sameRate = !SoldNames.contains(name) || SoldNames.value(name) == rate;
    return Answered({ { QStringLiteral("CanBeSold"), rateInUse && sameRate } });
}

// Opens a check that DatabaseCheckItem needs and DatabaseCheckFinish ends. Beginning again while
// one is open succeeds and changes nothing. Items are tested for a known tax rate and not stored.
TZelkOutcome TZelkDeviceModel::DatabaseCheckBegin(const TZelkCall& call)
{
    if (Argument(call, QStringLiteral("Mode")).toInt() != zfpdcmCheck)
        return DeviceError(WrongParameter);
    if (const std::optional<TZelkOutcome> refused = RefuseInsideDocument())
        return *refused;
    FDatabaseCheckOpen = true;
    return {};
}

TZelkOutcome TZelkDeviceModel::DatabaseCheckItem(const TZelkCall& call)
{
    if (!FDatabaseCheckOpen)
        return Rejected(QStringLiteral("DatabaseCheckItem: no database check is open."));
    if (TaxRateIndex(Argument(call, QStringLiteral("TaxRate")).toString()) < 0)
        return DeviceError(WrongParameter);
    return {};
}

TZelkOutcome TZelkDeviceModel::DatabaseCheckFinish(const TZelkCall&)
{
    if (!FDatabaseCheckOpen)
        return Rejected(QStringLiteral("DatabaseCheckFinish: no database check is open."));
    FDatabaseCheckOpen = false;
    return {};
}

// ---------------------------------------------------------------------------
// Fiscal and protected memory

int TZelkDeviceModel::FirstRecordOf(TDateTime date) const
{
    // Record i was made (count - 1 - i) days before the last one.
    const int count = FiscalMemoryRecordCount();
    for (int index = 0; index < count; ++index)
        if (Day(LastRecordDate) - (count - 1 - index) >= Day(date))
            return index;
    return count;
}

// Reads the record at the cursor and moves on by one. Both families of calls,
// ReadFiscalMemoryRecord and FMReadFirst with FMReadNext, share FFMCursor, so mixing them goes on
// from wherever the other one stopped.
QVariantMap TZelkDeviceModel::FiscalRecord()
{
    const int count = FiscalMemoryRecordCount();
    // Past the last record the answer is a single field, a RecordType of end of data. The cursor
    // stays put, so repeated reads give the same answer and not an error.
    if (FFMCursor >= count)
        return { { QStringLiteral("Values"),
            QVariantList { QVariantMap { { QStringLiteral("Name"), QStringLiteral("RecordType") },
                { QStringLiteral("Value"), int(zfmrtEndOfData) } } } } };
    const int number = FFMCursor++;
    // The first EarlierFiscalRecords records are service entries, and those after them are daily
    // reports.
    const bool report = number >= EarlierFiscalRecords;
    const auto field = [](const char* name, const QVariant& value) {
        return QVariantMap { { QStringLiteral("Name"), QLatin1String(name) }, { QStringLiteral("Value"), value } };
    };
    // The date follows the rule in FirstRecordOf, one day per record counted back from the last.
    // The two have to change together, or a search by date would land on a record with another
    // date.
    return { { QStringLiteral("Values"),
        QVariantList { field("RecordType", report ? 1 : 0), field("Number", number),
            field("Date", DateText(Day(LastRecordDate) - (count - 1 - number))),
            field("Kind", report ? QStringLiteral("Raport dobowy") : QStringLiteral("Zapis serwisowy")) } } };
}

// Records are numbered from 0 here. Positions the cursor for the next ReadFiscalMemoryRecord
// without reading anything itself.
TZelkOutcome TZelkDeviceModel::SetFirstFiscalMemoryRecordByNo(const TZelkCall& call)
{
    const int number = Argument(call, QStringLiteral("RecordNo")).toInt();
    if (number < 0 || number >= FiscalMemoryRecordCount())
        return DeviceError(WrongParameter);
    FFMCursor = number;
    return {};
}

TZelkOutcome TZelkDeviceModel::SetFirstFiscalMemoryRecordByDate(const TZelkCall& call)
{
    const int first = FirstRecordOf(Argument(call, QStringLiteral("Date")).toDouble());
    if (first >= FiscalMemoryRecordCount())
        return DeviceError(WrongParameter);
    FFMCursor = first;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadFiscalMemoryRecord(const TZelkCall&)
{
    return Answered(FiscalRecord());
}

TZelkOutcome TZelkDeviceModel::FMReadFirst(const TZelkCall& call)
{
    const int rangeType = Argument(call, QStringLiteral("RangeType")).toInt();
    const QVariant range = Argument(call, QStringLiteral("Range"));
    // The start of the range is a date for the two date types and a record number for the rest. A
    // date after the last record comes back as the count and is refused below like a number that
    // is too high.
    const int first = rangeType == fmrtDate || rangeType == fmrtDateE ? FirstRecordOf(range.toDouble()) : range.toInt();
    if (first < 0 || first >= FiscalMemoryRecordCount())
        return DeviceError(WrongParameter);
    FFMCursor = first;
    QVariantMap values = FiscalRecord();
    // Asked after FiscalRecord has moved the cursor, so the mark comes together with the last
    // record: of 5 records, the one numbered 4 is answered with true. FMReadNext works the same
    // way, and a further call is refused.
    values.insert(QStringLiteral("FMEndOfData"), FFMCursor >= FiscalMemoryRecordCount());
    return Answered(values);
}

TZelkOutcome TZelkDeviceModel::FMReadNext(const TZelkCall&)
{
    if (FFMCursor >= FiscalMemoryRecordCount())
        return DeviceError(WrongParameter);
    QVariantMap values = FiscalRecord();
    values.insert(QStringLiteral("FMEndOfData"), FFMCursor >= FiscalMemoryRecordCount());
    return Answered(values);
}

// Goes back to the first event; the range in the call isn't used, so reading always covers the
// FMEvents events from the start.
TZelkOutcome TZelkDeviceModel::SetReadFMEventRange(const TZelkCall&)
{
    FFMEventCursor = 0;
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadFMEvent(const TZelkCall&)
{
    const auto field = [](const char* name, const QVariant& value) {
        return QVariantMap { { QStringLiteral("Name"), QLatin1String(name) }, { QStringLiteral("Value"), value } };
    };
    // After the last event a DataSize of 0 marks the end, and the call still succeeds. Events are
    // numbered from 1 in the answer, one above the cursor.
    if (FFMEventCursor >= FMEvents)
        return Answered({ { QStringLiteral("Values"), QVariantList { field("DataSize", 0) } } });
    const int number = FFMEventCursor++;
    return Answered({ { QStringLiteral("Values"),
        QVariantList { field("DataSize", 16), field("Number", number + 1),
            field("Event", QStringLiteral("Zmiana ustawień")) } } });
}

TZelkOutcome TZelkDeviceModel::ReadProtectedMemoryInfo(const TZelkCall&)
{
    const auto field = [](const char* name, const QVariant& value) {
        return QVariantMap { { QStringLiteral("Name"), QLatin1String(name) }, { QStringLiteral("Value"), value } };
    };
    return Answered({ { QStringLiteral("Values"),
        QVariantList { field("LastJPKID", LastJPKID), field("Documents", FClosedReceipts + FNonFiscalPrintouts),
            field("FreeSpace", 95) } } });
}

TZelkOutcome TZelkDeviceModel::ReadJPK(const TZelkCall& call)
{
    // ReadJPK names the document by its identifier, ReadReceiptJPK by daily report and receipt:
    // report 12 and receipt 3 give "12/3". The document isn't looked up, so whatever number is
    // asked for gets an answer.
    const QString number = call.Name.compare(QLatin1String("ReadJPK"), Qt::CaseInsensitive) == 0
        ? Argument(call, QStringLiteral("JPKID")).toString()
        : Argument(call, QStringLiteral("DailyReportNo")).toString() + QLatin1Char('/')
            + Argument(call, QStringLiteral("ReceiptNo")).toString();
    // The two values are filled in by one call of arg, which replaces both places in one pass.
    // With two calls in a row, a "%2" inside the number would be taken for a place to fill.
    return Answered({ { QStringLiteral("Content"),
        QStringLiteral("<JPK_KASA><Numer>%1</Numer><NIP>%2</NIP></JPK_KASA>").arg(number, PrinterIDNo) } });
}

TZelkOutcome TZelkDeviceModel::ReadRepositoryDataTransferInfo(const TZelkCall&)
{
    return Answered({ { QStringLiteral("LastShippingDate"), DateText(LastRecordDate) },
        { QStringLiteral("LastCorrectShippingDate"), DateText(LastRecordDate) },
        { QStringLiteral("JPKToShipCount"), JPKToShip }, { QStringLiteral("LastShippedJPK"), LastJPKID } });
}

// ---------------------------------------------------------------------------
// Electronic copy

TZelkOutcome TZelkDeviceModel::SDReadFile(const TZelkCall& call)
{
    // The file "id.txt", in upper or lower case, is the one that can be read; its lines come from
    // SDIdText. Another name is refused.
    if (Argument(call, QStringLiteral("FileName")).toString().compare(QLatin1String("id.txt"), Qt::CaseInsensitive)
        != 0)
        return DeviceError(WrongParameter);
    QVariantList lines;
    for (const QString& line : SDIdText)
        lines << line;
    return Answered({ { QStringLiteral("Lines"), lines } });
}

TZelkOutcome TZelkDeviceModel::SDReadIDFile(const TZelkCall&)
{
    // Dates in the answer are counted back from the last record's day: 30 days for the start of
    // the card and of the printouts, with 0.5 added for noon, and one day per report for the first
    // report. With 3 reports and a last day of 100, the first report is dated 97.
    const TDateTime last = Day(LastRecordDate);
    const int reports = FDailyReports;
    const auto field = [](const char* name, const QVariant& value) {
        return QVariantMap { { QStringLiteral("Name"), QLatin1String(name) }, { QStringLiteral("Value"), value } };
    };
    const QVariantList values { field("FileName", QStringLiteral("id.txt")),
        field("FileContents", QStringLiteral("Plik identyfikacyjny")), field("FileVersion", QStringLiteral("1.0")),
        field("DeviceType", DeviceName), field("PrintoutLineCharCount", LineCharCount), field("DeviceVersion", Version),
        field("DeviceUniqueID", PrinterIDNo), field("ECopyVersion", QStringLiteral("2")),
        field("ECopyStorageMedium", QStringLiteral("SD")), field("FileCreationTime", last - 30 + 0.5),
        field("CardLabel", QStringLiteral("Karta 1")), field("StorageMediumOpenTime", last - 30 + 0.5),
        field("FirstReportDate", last - reports), field("LastReportDate", last), field("FirstReportNumber", 1),
        field("LastReportNumber", reports), field("FirstPrintoutDate", last - 30), field("LastPrintoutDate", last),
        field("FirstPrintoutNumber", 1), field("LastPrintoutNumber", FNonFiscalPrintouts + FClosedReceipts),
        field("FirstReceiptDate", last - 30), field("LastReceiptDate", last), field("FirstReceiptNumber", 1),
        field("LastReceiptNumber", FClosedReceipts), field("FirstInvoiceDate", last - 30),
        field("LastInvoiceDate", last), field("FirstInvoiceNumber", 1), field("LastInvoiceNumber", FClosedInvoices),
        field("StorageMediumCloseTime", 0), field("FileHeaderSize", 512) };
    return Answered({ { QStringLiteral("Values"), values }, { QStringLiteral("Totals"), TotalsList(SaleTotals) } });
}

// Makes up the packet at the cursor and moves on. Callers must make sure that the cursor is below
// SDPackets.
QVariantMap TZelkDeviceModel::SDPacket()
{
    const int index = FSDPacket++;
    // Two packets share a file: packets 0 and 1 belong to "RD000001.txt", packet 2 starts
    // "RD000002.txt". The text counts packets from 1 while SDPacketIndex counts from 0.
    // SDEndOfData is worked out after the cursor has moved, so it comes with the last packet.
    return { { QStringLiteral("Packet"), QStringLiteral("Wydruk %1\r\n").arg(index + 1) },
        { QStringLiteral("SDFileName"), QStringLiteral("RD%1.txt").arg(index / 2 + 1, 6, 10, QLatin1Char('0')) },
        { QStringLiteral("SDPacketIndex"), index }, { QStringLiteral("SDEndOfData"), FSDPacket >= SDPackets } };
}

// Accepts the six known kinds of range and starts again from packet 0. The limits of the range
// aren't used: each kind gives the same SDPackets packets.
TZelkOutcome TZelkDeviceModel::SDReadFirst(const TZelkCall& call)
{
    switch (Argument(call, QStringLiteral("RangeType")).toInt()) {
    case sdrtDates:
    case sdrtNumbers:
    case sdrtFileNames:
    case sdrtDatesFromCache:
    case sdrtNumbersFromCache:
    case sdrtFileNamesFromCache:
        break;
    default:
        return DeviceError(WrongParameter);
    }
    if (SDPackets < 1)
        return DeviceError(WrongParameter);
    FSDPacket = 0;
    return Answered(SDPacket());
}

TZelkOutcome TZelkDeviceModel::SDReadNext(const TZelkCall&)
{
    if (FSDPacket >= SDPackets)
        return DeviceError(WrongParameter);
    return Answered(SDPacket());
}

// ---------------------------------------------------------------------------
// Drawer and PC2 notifications

TZelkOutcome TZelkDeviceModel::OpenDrawer(const TZelkCall& call)
{
    // Drawer 0 is the one drawer there is. The counter grows with each accepted call, even if the
    // drawer is already open.
    if (Argument(call, QStringLiteral("DrawerNo")).toInt() != 0 || !DrawerSupported)
        return DeviceError(WrongParameter);
    DrawerOpen = true;
    ++DrawerOpenCounter;
    return {};
}

TZelkOutcome TZelkDeviceModel::CheckDrawer(const TZelkCall&)
{
    // State 0 is open, 1 closed and 2 a device without drawer support. Support is asked first, so
    // DrawerOpen has no effect without it.
    return Answered({ { QStringLiteral("State"), !DrawerSupported ? 2 : DrawerOpen ? 0 : 1 } });
}

TZelkOutcome TZelkDeviceModel::ReadDrawerOpenCounter(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Counter"), DrawerOpenCounter } });
}

TZelkOutcome TZelkDeviceModel::ResetDrawerOpenCounter(const TZelkCall&)
{
    DrawerOpenCounter = 0;
    return {};
}

// Stores the three modes as they come, without a check, for ReadPC2NotificationInfo to give back.
// A mode missing from the call is stored as 0, not left at its old value.
TZelkOutcome TZelkDeviceModel::SetPC2NotificationMode(const TZelkCall& call)
{
    PC2Mode = Argument(call, QStringLiteral("Mode")).toInt();
    PC2ModeEx = Argument(call, QStringLiteral("ModeEx")).toInt();
    PC2LockMode = Argument(call, QStringLiteral("LockMode")).toInt();
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadPC2NotificationInfo(const TZelkCall&)
{
    return Answered({ { QStringLiteral("Mode"), PC2Mode }, { QStringLiteral("ModeEx"), PC2ModeEx },
        { QStringLiteral("LockMode"), PC2LockMode } });
}

TZelkOutcome TZelkDeviceModel::WaitForPC2Notification(const TZelkCall&)
{
    // No operator closes a receipt here: the wait ends at once.
    return Answered({ { QStringLiteral("PowerOff"), PC2PowerOff } });
}

TZelkOutcome TZelkDeviceModel::GetPC2NotificationFlags(const TZelkCall&)
{
    // Reading the flags also clears them, so a second call in a row answers 0. The copy is needed
    // because the member is reset before the answer is built.
    const int flags = PC2PendingFlags;
    PC2PendingFlags = 0;
    return Answered({ { QStringLiteral("Flags"), flags } });
}

// ---------------------------------------------------------------------------
// Extended API

namespace {

// Ties a setter's name to the option it writes. A setter needs a row here as well as one in
// Handlers: the latter brings the call to OptionSetter, the former tells it which option is meant.
struct TOptionSetter
{
    const char* Member;
    int Option;
};

// The option each one-option setter writes.
constexpr TOptionSetter OptionSetters[] = {
    { "SetCuttingMode", 66 },
    { "SetPrintoutWidth", 64 },
    { "SetProtocol", 5 },
    { "SetInterfaceStyle", 98 },
    { "SetLoudness", 97 },
    { "SetInvoiceFlags", 31 },
    { "SetInvoiceItemFormat", 36 },
    { "SetInvoiceMargin", 114 },
    { "SetReceiptItemFormat", 37 },
    { "SetReceiptDisplayFont", 113 },
    { "SetReceiptGraphicalFooter", 112 },
    { "SetPrintoutContrast", 2 },
    { "SetPrintoutFontThickness", 34 },
    { "SetPrintoutFontWidth", 65 },
    { "SetPrintoutTitleFontThickness", 35 },
    { "SetPrintoutUnderlines", 3 },
    { "SetDisplayContrast", 85 },
    { "SetDisplayBacklightIntensity", 87 },
    { "SetKeyboardBacklightIntensity", 88 },
    { "SetDelayBetweenReceiptAndAnimation", 103 },
    { "SetActiveAnimationIndex", 95 },
    { "SetChangeControl", 38 },
    { "SetAnimationActivity", 96 },
};

} // namespace

// One handler for the setters of a single option. The name picks the option, which must be a key
// in Options. Options 95, 96 and 103 aren't among those the constructor inserts, so their setters
// answer WrongParameter until the options are added.
TZelkOutcome TZelkDeviceModel::OptionSetter(const TZelkCall& call)
{
    for (const TOptionSetter& setter : OptionSetters) {
        if (call.Name.compare(QLatin1String(setter.Member), Qt::CaseInsensitive) != 0)
            continue;
        if (!Options.contains(setter.Option))
            return DeviceError(WrongParameter);
        const QVariant value = Argument(call, QStringLiteral("Value"));
        // Option 38 stores change control on as 0; the others the value.
        if (setter.Option == 38)
            Options.insert(setter.Option, value.toBool() ? 0 : 1);
        else if (value.typeId() == QMetaType::Bool)
            Options.insert(setter.Option, value.toBool() ? 1 : 0);
        else
            Options.insert(setter.Option, value.toInt());
        return {};
    }
    // Reached if a name is in Handlers but not in OptionSetters.
    return DeviceError(WrongParameter);
}

TZelkOutcome TZelkDeviceModel::ReadActiveAnimation(const TZelkCall&)
{
    return Answered({ { QStringLiteral("FileId"), ActiveAnimation } });
}

TZelkOutcome TZelkDeviceModel::ReadDeviceUniqueID(const TZelkCall&)
{
    return Answered({ { QStringLiteral("DeviceUniqueID"), QStringLiteral("ZELK-") + PrinterIDNo } });
}

TZelkOutcome TZelkDeviceModel::ResetPrintedPaperLength(const TZelkCall&)
{
    PrintedPaperLength = 0;
    return {};
}

// Missing rates become -1, which stands for a rate not in use, and entries beyond TaxRatesCount
// are ignored. A list of two rates therefore switches the remaining ones off. The complete set is
// then compared with the present one, and an unchanged set is refused.
TZelkOutcome TZelkDeviceModel::SetTaxRates(const QVariantList& rates)
{
    std::array<double, TaxRatesCount> wanted {};
    for (int index = 0; index < TaxRatesCount; ++index)
        wanted[size_t(index)] = rates.value(index, -1).toDouble();
    if (wanted == TaxRates)
        return DeviceError(SameTaxRates);
    TaxRates = wanted;
    return {};
}

TZelkOutcome TZelkDeviceModel::ProgramTaxRatesEx(const TZelkCall& call)
{
    if (call.Name.compare(QLatin1String("ProgramTaxRatesExIR"), Qt::CaseInsensitive) == 0)
        return SetTaxRates(Argument(call, QStringLiteral("IRTaxRates")).toList());
    const QVariantMap rates = Argument(call, QStringLiteral("Rates")).toMap();
    QVariantList list;
    // Turns the named fields "TAXARate", "TAXBRate" and so on into a list in rate order. A field
    // that isn't there gives -1, so leaving a rate out switches it off and doesn't keep its old
    // value.
    for (int index = 0; index < TaxRatesCount; ++index)
        list << rates.value(QStringLiteral("TAX%1Rate").arg(RateLetter(index)), -1);
    return SetTaxRates(list);
}

TZelkOutcome TZelkDeviceModel::ProgramExchangeRate(const TZelkCall& call)
{
    // Rates are kept by currency code as written: ReadExchangeRate must use the same upper and
    // lower case, and a code that was not programmed is refused there.
    ExchangeRates.insert(
        Argument(call, QStringLiteral("CurrencyCode")).toString(), Argument(call, QStringLiteral("Rate")).toDouble());
    return {};
}

TZelkOutcome TZelkDeviceModel::ReadExchangeRate(const TZelkCall& call)
{
    const QString code = Argument(call, QStringLiteral("CurrencyCode")).toString();
    if (!ExchangeRates.contains(code))
        return DeviceError(WrongParameter);
    return Answered({ { QStringLiteral("Rate"), ExchangeRates.value(code) } });
}

// Closes a receipt with the total stated in the call; the sum of the receipt's rates isn't
// compared with it. No footer can follow this kind of close, since FReceiptFooterOpen isn't set.
TZelkOutcome TZelkDeviceModel::CloseReceiptEx(const TZelkCall& call)
{
    if (!FReceiptOpen)
        return Rejected(call.Name + QStringLiteral(": no receipt is open."));
    if (const std::optional<TZelkOutcome> refused = CheckFooter(call))
        return *refused;
    KeepTexts(call);
    QList<IZelkFPAmount> payments;
    // Adds one payment of the given type and leaves out a zero, so forms that weren't used don't
    // appear among the last receipt's payments.
    const auto pay = [&payments](int type, const QVariant& value) {
        IZelkFPAmount amount;
        amount.AmountType = type;
        amount.Value = TCurrency::FromVariant(value);
        if (amount.Value.Value != 0)
            payments << amount;
    };
    const QVariantMap values = Argument(call, QStringLiteral("Payments")).toMap();
    pay(zfpatCash, values.value(QStringLiteral("Cash")));
    pay(zfpatCard, values.value(QStringLiteral("Card")));
    const QVariantList indexed = Argument(call, QStringLiteral("IRPaymentValues")).toList();
    // In this list the position is itself the payment type: the values 0 and 12.50 give one
    // payment, of type 1. A zero has to hold its place, or the types behind it would shift.
    for (int index = 0; index < indexed.size(); ++index)
        pay(index, indexed.at(index));
    CloseSale(CurrencyArgument(call, QStringLiteral("Total")), payments, {});
    return {};
}

// For calls that belong between a close with an open footer and FinalizeReceipt. They are refused
// while the receipt is still taking items, and an invoice's footer doesn't count here as it does
// for FooterTextItem.
TZelkOutcome TZelkDeviceModel::InReceiptFooter(const TZelkCall& call)
{
    if (!FReceiptFooterOpen)
        return Rejected(call.Name + QStringLiteral(": no footer is open."));
    return {};
}

// Adds up the rates' totals, so discounts on items, discounts on rates and advances are already in
// the figure.
TZelkOutcome TZelkDeviceModel::ReadOpenReceiptAmount(const TZelkCall&)
{
    if (!FReceiptOpen)
        return Rejected(QStringLiteral("ReadOpenReceiptAmount: no receipt is open."));
    qint64 sum = 0;
    for (const TCurrency& total : FReceiptTotals)
        sum += total.Value;
    IZelkFPAmount amount;
    amount.AmountType = zfpatTotal;
    amount.Value = TCurrency::FromUnits(sum);
    return Answered(amount.ToVariant());
}

TZelkOutcome TZelkDeviceModel::ReadLastReceiptEntry(const TZelkCall& call)
{
    // Reads one entry of the last receipt. An index outside the list isn't an error: the answer
    // has "Empty" set to true and no "Entry", so a reader can count up from 0 until then.
    const int index = Argument(call, QStringLiteral("Index")).toInt();
    QVariantList entries;
    if (call.Name.compare(QLatin1String("ReadLastReceiptItem"), Qt::CaseInsensitive) == 0)
        for (const TZelkFPReceiptItem& item : FLastItems)
            entries << item.ToVariant();
    else if (call.Name.compare(QLatin1String("ReadLastReceiptPaymentForm"), Qt::CaseInsensitive) == 0)
        for (const IZelkFPAmount& payment : FLastPayments)
            entries << payment.ToVariant();
    else
        for (const IZelkFPDeposit& deposit : FLastDeposits)
            entries << deposit.ToVariant();
    if (index < 0 || index >= entries.size())
        return Answered({ { QStringLiteral("Empty"), true } });
    return Answered({ { QStringLiteral("Empty"), false }, { QStringLiteral("Entry"), entries.at(index) } });
}

// ---------------------------------------------------------------------------
// Other and Kosovo

TZelkOutcome TZelkDeviceModel::PLUInsert(const TZelkCall& call)
{
    const QVariantMap plu = Argument(call, QStringLiteral("PLU")).toMap();
    const int index = plu.value(QStringLiteral("Index")).toInt();
    if (index < 0 || index >= PLUCapacity || plu.value(QStringLiteral("Name")).toString().isEmpty())
        return DeviceError(WrongParameter);
    PLUs.insert(index, plu);
    return {};
}

// Both ends of the range are deleted too. Indexes without an article are passed over, and a range
// whose start is above its end deletes nothing and still succeeds.
TZelkOutcome TZelkDeviceModel::PLUDelete(const TZelkCall& call)
{
    const int from = Argument(call, QStringLiteral("FromIndex")).toInt();
    const int to = Argument(call, QStringLiteral("ToIndex")).toInt();
    for (int index = from; index <= to; ++index)
        PLUs.remove(index);
    return {};
}

// Gives the article at the cursor and moves on. Callers must make sure that the cursor is inside
// FPLURange, since at() requires a valid position. The end mark is worked out after the move and
// so comes with the last article.
TZelkOutcome TZelkDeviceModel::PLUAtCursor()
{
    QVariantMap values = PLUs.value(FPLURange.at(FPLUCursor++));
    values.insert(QStringLiteral("PLUEndOfData"), FPLUCursor >= FPLURange.size());
    return Answered(values);
}

// Collects the indexes in use within the range, both ends included, and answers with the first.
// PLUReadNext walks this list, so articles inserted afterwards aren't seen, and a deleted one
// still has its turn, with no fields but the end mark.
TZelkOutcome TZelkDeviceModel::PLUReadFirst(const TZelkCall& call)
{
    const int from = Argument(call, QStringLiteral("FromIndex")).toInt();
    const int to = Argument(call, QStringLiteral("ToIndex")).toInt();
    FPLURange.clear();
    FPLUCursor = 0;
    for (auto plu = PLUs.cbegin(); plu != PLUs.cend(); ++plu)
        if (plu.key() >= from && plu.key() <= to)
            FPLURange << plu.key();
    // An empty range has to be refused before PLUAtCursor, which would read past the end of the
    // list.
    if (FPLURange.isEmpty())
        return DeviceError(WrongParameter);
    return PLUAtCursor();
}

TZelkOutcome TZelkDeviceModel::PLUReadNext(const TZelkCall&)
{
    if (FPLUCursor >= FPLURange.size())
        return DeviceError(WrongParameter);
    return PLUAtCursor();
}

TZelkOutcome TZelkDeviceModel::ReadPLUDBInfo(const TZelkCall&)
{
    return Answered({ { QStringLiteral("TotalCount"), PLUCapacity },
        { QStringLiteral("CurrentCount"), int(PLUs.size()) }, { QStringLiteral("Precision"), 2 } });
}

TZelkOutcome TZelkDeviceModel::ChangeLanguage(const TZelkCall& call)
{
    const int language = Argument(call, QStringLiteral("Language")).toInt();
    // Languages 0, 1 and 2 exist; the number is kept in Language, and a refused one leaves it as
    // it was.
    if (language < 0 || language > 2)
        return DeviceError(WrongParameter);
    Language = language;
    return {};
}
