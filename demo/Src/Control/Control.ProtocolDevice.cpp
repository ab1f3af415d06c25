#include "Control.ProtocolDevice.h"

#include "Common.Windows1250.h"
#include "Communication.h"
#include "Control.DeviceStatus.h"
#include "Control.Enumerations.h"
#include "Control.Objects.h"
#include "Control.PortTranslation.h"
#include "Control.Types.h"
#include "Device.Session.h"
#include "Documents.ReceiptModel.h"
#include "Img.Processing.h"
#include "Protocol.Commands.AdditionalLines.h"
#include "Protocol.Commands.Advance.h"
#include "Protocol.Commands.Animation.h"
#include "Protocol.Commands.Cash.h"
#include "Protocol.Commands.Cashier.h"
#include "Protocol.Commands.Choice.h"
#include "Protocol.Commands.Clock.h"
#include "Protocol.Commands.ComboEdit.h"
#include "Protocol.Commands.ComboMemo.h"
#include "Protocol.Commands.ConcessionMethod.h"
#include "Protocol.Commands.Control.h"
#include "Protocol.Commands.Currency.h"
#include "Protocol.Commands.DatabaseTest.h"
#include "Protocol.Commands.Deposits.h"
#include "Protocol.Commands.DeviceInfo.h"
#include "Protocol.Commands.Discounts.h"
#include "Protocol.Commands.DualChoice.h"
#include "Protocol.Commands.DualValue.h"
#include "Protocol.Commands.ECopy.h"
#include "Protocol.Commands.EditCheck.h"
#include "Protocol.Commands.EDocumentRead.h"
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Commands.EFTReceipt.h"
#include "Protocol.Commands.Events.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Fiscalization.h"
#include "Protocol.Commands.FiscalMemory.h"
#include "Protocol.Commands.Graphic.h"
#include "Protocol.Commands.Header.h"
#include "Protocol.Commands.InspectionDate.h"
#include "Protocol.Commands.InvoiceOpen.h"
#include "Protocol.Commands.InvoiceOptions.h"
#include "Protocol.Commands.JPK.h"
#include "Protocol.Commands.LastReceipt.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"
#include "Protocol.Commands.Notifications.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.Commands.OrvaAPI.h"
#include "Protocol.Commands.PagedReads.h"
#include "Protocol.Commands.PaymentForms.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.Commands.PharmacyReceiptLine.h"
#include "Protocol.Commands.PreparePTUChange.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Commands.PrinterSettings.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.Reads.InputTable.h"
#include "Protocol.Commands.Reads.Table.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Protocol.Commands.ReceiptLine.h"
#include "Protocol.Commands.ReceiptOpen.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Commands.SimpleCommands.h"
#include "Protocol.Commands.SingleValue.h"
#include "Protocol.Commands.TaxRates.h"
#include "Protocol.Commands.TextHeader.h"
#include "Protocol.Commands.Transaction.h"
#include "Protocol.Commands.TransactionEnd1.h"
#include "Protocol.Commands.TransactionEnd3.h"
#include "Protocol.Encoding.h"
#include "Protocol.Errors.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.Status.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

struct TProtocolZelkDevice::TState
{
    // A range of the electronic copy's card: dates, or document numbers as
    // given.
    struct TCardRange
    {
        bool ByDates = false;
        TDateTime FromDate = 0;
        TDateTime ToDate = 0;
        QString FromNumber;
        QString ToNumber;
    };

    // The error-handling mode has been set since the link opened.
    bool ModeApplied = false;
    bool UseSUBInRefresh = false;
    // The number of the next line of the open receipt or invoice.
    int NextLine = 1;
    // The cashier logged in through the control, and the one a change of
    // the login replaced.
    std::optional<TLogin> LoggedIn;
    std::optional<TLogin> Replaced;
    // The read of the electronic copy under way: its range and the index of
    // the next answer; none before the first read or after the last.
    struct TECopyRead
    {
        TCardRange Range;
        int NextPacket = 0;
    };
    std::optional<TECopyRead> ECopyRead;
    // The command version of the fiscal-memory read a start began, and the
    // records read since.
    std::optional<int> FiscalMemoryVersion;
    int FiscalMemoryRecords = 0;
};

namespace {

// The printer's answer does not read as its parser expects: the text says
// what was missing, and the member's name goes in front of it.
PELMAR_DECLARE_EXCEPTION(EProtocolAnswer, Exception)

// The catalogue operations whose tables hold the commands used here.
constexpr int SoundOperation = 43; // "Dźwięk"
constexpr int PaperFeedOperation = 42; // "Wysuw papieru"
constexpr int DisplayOperation = 26; // "Wyświetlacz"
constexpr int CustomerIdentifierOperation = 114; // "Identyfikator nabywcy"
constexpr int CashDeskInfoOperation = 21; // "Informacje kasowe"
constexpr int DisplaysOperation = 66; // "Podłączone wyświetlacze"
constexpr int DeviceInfoOperation = 126; // "Informacje o urządzeniu"
constexpr int MenuOperation = 98; // "Menu"
constexpr int DescriptorReportOperation = 38; // "Raport deskryptorów"
constexpr int CompatibleCashReport = 1; // its "#j"
constexpr int CutterOperation = 201; // "Obcinacz i wysuw papieru"

// The items of the display operation.
constexpr int OperatorDisplayText = 6; // "Tekst na wyświetlaczu operatora"
constexpr int CustomerDisplayLine1 = 7; // "Tekst w 1 linii wyświetlacza klienta", to line 8
constexpr int CustomerDisplayLines = 8;
constexpr int ExternalDisplayText = 15; // "Tekst na wyświetlaczu klienta", its lines at once

// The variants of the cash-register information.
constexpr int CashDeskInfo = 0; // "#u"
constexpr int CurrentReceiptInfo = 5; // "22#s"
constexpr int EuroCashDeskInfo = 6; // "99#s"
constexpr int DocumentsInfo = 7; // "50#s"
constexpr int DocumentsCounters = 9; // "51#s"

// The printer parameters the members name.
constexpr int InputCodePageParam = 91;
constexpr int OutputCodePageParam = 92;

// The status flags of the control as the "@s" answer carries them. No bit
// says that an invoice or the drawer is open: those flags stay clear.
struct TStatusBit
{
    TZelkFPDeviceStatusFlag Flag;
    quint64 Mask;
};

constexpr TStatusBit StatusBits[] = {
    { dsfIsOffline, 0x80 }, // cannot take commands
    { dsfInLocalMenu, 0x8 },
    { dsfWaitingForKeyboardConfirmation, 0x10 },
    { dsfInDailyReport, 0x40 },
    { dsfGeneratingPeriodicalReport, 0x20000 },
    { dsfPrintingInProgress, 0x80000000 },
    { dsfPaperOut, 0x4 },
    { dsfPaperNearEnd, 0x40000000 },
    { dsfPaperCoverIsOpen, 0x1 },
    { dsfPrintingDeviceError, 0x2 },
    { dsfDeviceIsLocked, 0x40000 },
    { dsfFiscalPartOfReceiptIsOpen, 0x800000 }, // a transaction is open
    { dsfNonFiscalPrintoutIsOpen, 0x100000 },
    { dsfSendingEDocument, 0x80000 },
    { dsfVerifyingElectronicCopy, 0x20 },
};

// The kinds of the printer information and the variant of the device
// information read that answers each, in the order they are read.
struct TInfoKind
{
    int Bit;
    int Variant;
    const char* Part;
};

constexpr TInfoKind InfoKinds[] = {
    { zfpitPrnGeneralInfo, 0, "GeneralInfo" }, // "0$i"
    { zfpitPrnFiscalMemoryInfo, 1, "FiscalMemoryInfo" }, // "1$i"
    { zfpitPowerInfo, 6, "PowerInfo" }, // "2$i"
    { zfpitPrintoutInfo, 8, "PrintoutInfo" }, // "3$i"
    { zfpitDrawerInfo, 9, "DrawerInfo" }, // "4$i"
    { zfpitPowerInfo2, 5, "PowerInfo" }, // "20$i"
    { zfpitCacheMemoryInfo, 10, "CacheMemoryInfo" }, // "5$i"
    { zfpitArticlesDatabaseInfo, 12, "ArticlesDatabaseInfo" }, // "6$i"
    { zfpitPrnFiscalMemoryInfo3, 3, "FiscalMemoryInfo3" }, // "7$i"
    { zfpitPrnFiscalMemoryInfo4, 4, "FiscalMemoryInfo4" }, // "8$i"
    { zfpitPrnFiscalMemoryInfo2, 2, "FiscalMemoryInfo" }, // "10$i"
    { zfpitFiscalizationInfo, 15, "FiscalizationInfo" }, // "11$i"
    { zfpitCommunicationPortInfo, 13, "PortInfo" }, // "50$i"
};
constexpr int ProducerOptionsVariant = 14; // "51$i"

// The amount types of the control and the payment types of the printer.
struct TPaymentTypeRow
{
    int AmountType;
    int PaymentType;
};

constexpr TPaymentTypeRow PaymentTypeRows[] = {
    { zfpatCash, 0 },
    { zfpatCard, 1 },
    { zfpatCheque, 2 },
    { zfpatVoucher, 3 },
    { zfpatOther, 4 },
    { zfpatCredit, 5 },
};

// The invoice print flags and the invoice options command's print option
// that does the same; flags without an option of their own are not sent.
struct TInvoiceOptionRow
{
    bool Summary; // a summary flag, else a print flag
    int Flag;
    int Option; // the index in Protocol::Commands::InvoiceOptions::PrintOptions
};

constexpr TInvoiceOptionRow InvoiceOptionRows[] = {
    { false, ipfBoldBuyerLabel, 2 },
    { false, ipfBoldBuyerTaxPayerId, 4 },
    { true, isfPennyAmountInWords, 9 },
    { false, ipfSkipSaleDateIfEqualAsInvoiceDate, 10 },
    { false, ipfSkipSellerData, 11 },
    { false, ipfSkipLinesHeader, 12 },
    { true, isfPaymentForms, 13 },
    { false, ipfPrintCashPaid, 15 },
    { false, ipfSkipSellerLabel, 16 },
    { false, ipfSkipOriginalLabel, 17 },
};

TZelkOutcome Failure(int lastError, const QString& message)
{
    TZelkOutcome outcome;
    outcome.LastError = lastError;
    outcome.Message = message;
    return outcome;
}

TZelkOutcome NotAvailable()
{
    TZelkOutcome outcome = Failure(Control::Errors::Refused, TProtocolZelkDevice::NotAvailableText());
    outcome.NotInProtocol = true;
    return outcome;
}

// The control refuses what no command can carry; nothing was sent.
TZelkOutcome Refused(const QString& message)
{
    return Failure(Control::Errors::Refused, message);
}

TZelkOutcome WithValues(const QVariantMap& values)
{
    TZelkOutcome outcome;
    outcome.OutValues = values;
    return outcome;
}

// ---------------------------------------------------------------------------
// Values as the commands take them

// Two decimals and ".", halves away from zero.
QString AmountText(TCurrency amount)
{
    const qint64 magnitude = amount.Value < 0 ? -amount.Value : amount.Value;
    const qint64 cents = (magnitude + 50) / 100;
    return QStringLiteral("%1%2.%3")
        .arg(amount.Value < 0 && cents != 0 ? QStringLiteral("-") : QString())
        .arg(cents / 100)
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString AmountText(double amount)
{
    return AmountText(TCurrency::FromDouble(amount));
}

TCurrency Absolute(TCurrency amount)
{
    return TCurrency::FromUnits(amount.Value < 0 ? -amount.Value : amount.Value);
}

// Four decimals and "." with the unit after the number.
QString QuantityText(double quantity, const QString& unit)
{
    return QString::number(quantity, 'f', 4) + unit;
}

QString RateText(double rate)
{
    return QString::number(rate, 'g', 10);
}

// A line's discount as the line commands take it: "%" after a percentage,
// "-" before a surcharge; empty without one.
QString LineDiscountText(int discountType, double discount)
{
    if (discount == 0)
        return {};
    const QString value = AmountText(std::fabs(discount));
    return (discount < 0 ? QStringLiteral("-") : QString()) + value
        + (discountType == zfpdtPercentage ? QStringLiteral("%") : QString());
}

// The kind of a discount command: 1 percentage discount, 2 percentage
// surcharge, 3 amount discount, 4 amount surcharge; 0 for a type the
// commands do not know.
int DiscountKind(int discountType, double value)
{
    if (discountType == zfpdtPercentage)
        return value < 0 ? 2 : 1;
    if (discountType == zfpdtCash)
        return value < 0 ? 4 : 3;
    return 0;
}

std::optional<int> PaymentTypeOf(int amountType)
{
    for (const TPaymentTypeRow& row : PaymentTypeRows)
        if (row.AmountType == amountType)
            return row.PaymentType;
    return std::nullopt;
}

int AmountTypeOf(int paymentType)
{
    for (const TPaymentTypeRow& row : PaymentTypeRows)
        if (row.PaymentType == paymentType)
            return row.AmountType;
    return paymentType;
}

QStringList TextLines(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// ---------------------------------------------------------------------------
// Answers and the values their records give

// An answer is the member's only when it carries its marker: another
// command's answer or an empty one fails the member instead of giving the
// values of an empty record.
void CheckAnswered(bool answered, const QString& what)
{
    if (!answered)
        throw EProtocolAnswer(QStringLiteral("the printer's answer carries no %1.").arg(what));
}

// Every record that says whether it was answered goes through here.
template <typename TRecord> TRecord Answered(TRecord record, const QString& what)
{
    CheckAnswered(record.Answered, what);
    return record;
}

[[noreturn]] void NotANumber(const char* field, const QString& text)
{
    throw EProtocolAnswer(
        QStringLiteral("the field %1 \"%2\" is not a number.").arg(QLatin1String(field), text.trimmed()));
}

// A number the member gives from a field of the answer; a field that holds
// none fails the member, naming the field.
int IntOf(const QString& text, const char* field)
{
    int value = 0;
    if (!Protocol::Commands::Fields::TryParseInt(Protocol::Commands::Fields::Trim(text), value))
        NotANumber(field, text);
    return value;
}

qint64 Int64Of(const QString& text, const char* field)
{
    bool ok = false;
    const qint64 value = Protocol::Commands::Fields::Trim(text).toLongLong(&ok);
    if (!ok)
        NotANumber(field, text);
    return value;
}

// A decimal number: "." or "," before the decimals.
double DoubleOf(const QString& text, const char* field)
{
    double value = 0;
    if (!Protocol::Commands::Fields::TryReadNumber(Protocol::Commands::Fields::Amount(text), value))
        NotANumber(field, text);
    return value;
}

TCurrency CurrencyOf(const QString& text, const char* field)
{
    return TCurrency::FromDouble(DoubleOf(text, field));
}

// The parsers that give indexes read -1 for a field that holds no number.
void CheckIndexes(std::initializer_list<std::pair<const char*, int>> indexes)
{
    for (const auto& [field, index] : indexes)
        if (index < 0)
            throw EProtocolAnswer(QStringLiteral("the field %1 is not a number.").arg(QLatin1String(field)));
}

// A printer prints from 1 to 255 characters on a line: a width outside
// them is no printer's, and nothing is sized from it.
int LineWidthOf(const QString& text)
{
    const int width = IntOf(text, "LineCharCount");
    if (width < 1 || width > Protocol::Commands::PrinterInfo::MaxLineCharCount)
        throw EProtocolAnswer(QStringLiteral("the printer's line width %1 is not within 1 to %2 characters.")
                                  .arg(width)
                                  .arg(Protocol::Commands::PrinterInfo::MaxLineCharCount));
    return width;
}

// The number at the start of a quantity and the unit after it.
void SplitQuantity(const QString& text, const char* field, double& quantity, QString& unit)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(-?[0-9]+(?:[.,][0-9]*)?)(.*)$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        NotANumber(field, text);
    quantity = DoubleOf(match.captured(1), field);
    unit = match.captured(2).trimmed();
}

// A year of two or four digits, a month and a day; 0 when the numbers make
// no date (a printer without a record sends zeros).
TDateTime DateOf(const QString& yearText, const QString& monthText, const QString& dayText, const char* field)
{
    int year = IntOf(yearText, field);
    const int month = IntOf(monthText, field);
    const int day = IntOf(dayText, field);
    if (year < 100)
        year += 2000;
    TDateTime date = 0;
    return Common::Conversions::TryEncodeDate(year, month, day, date) ? date : 0;
}

// The values of an answer as named values under their keys.
TZelkFields FieldsOf(const TReadValues& values)
{
    TZelkFields fields;
    for (const TReadValue& value : values.Values)
        fields << TZelkField { value.Key, value.Value };
    return fields;
}

// The sale totals by tax-rate letter of the cash-register information; the
// exempt sale's "Z" total only with every total.
IZelkFPAmounts TotalsOf(const TCashDeskInfoAnswer& info, bool ratesOnly)
{
    IZelkFPAmounts amounts;
    for (const TCashDeskTotal& total : info.Totals) {
        if (ratesOnly && total.Letter > QLatin1Char('G'))
            continue;
        amounts.Add(zfpatTotal, QString(total.Letter), CurrencyOf(total.Value, "Totals"), QString());
    }
    return amounts;
}

// ---------------------------------------------------------------------------
// One call

class TCall
{
public:
    TCall(const TZelkCall& call, TDeviceSession& session, TProtocolZelkDevice::TState& state)
        : Session(session)
        , State(state)
        , FCall(call)
    {
    }

    QVariant Arg(const char* name) const
    {
        for (const TZelkField& argument : FCall.Arguments)
            if (argument.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return argument.Value;
        return {};
    }
    int Int(const char* name) const { return Arg(name).toInt(); }
    double Double(const char* name) const { return Arg(name).toDouble(); }
    QString String(const char* name) const { return Arg(name).toString(); }
    TCurrency Currency(const char* name) const { return TCurrency::FromVariant(Arg(name)); }
    QVariantMap Map(const char* name) const { return Arg(name).toMap(); }
    QString Section(const char* name, int index) const { return Arg(name).toStringList().value(index); }

    int CodePage() const { return Session.OutputCodePage(); }
    QString CashName() const { return Session.OptionalCashName(); }
    QString CashierName() const { return Session.OptionalCashierName(); }

    void Execute(const QByteArray& command) { Session.ExecuteChecked(command); }

    // The answer of a request, decoded.
    QString Read(const QByteArray& request, bool requestHasCRC, bool responseHasCRC)
    {
        return Protocol::Encoding::DecodeFromPrinter(
            Session.SendAndReceive(request, requestHasCRC, responseHasCRC), Session.InputCodePage());
    }

    // One variant of a read-combo operation; none for one it does not offer.
    static std::optional<TReadVariant> Variant(int operationId, int variantIndex)
    {
        TReadComboSpec spec;
        if (!Protocol::Commands::Reads::TryGetReadComboCommand(operationId, spec)
            || variantIndex >= spec.Variants.size())
            return std::nullopt;
        return spec.Variants.at(variantIndex);
    }

    // The decoded answer of one variant of a read-combo operation.
    QString ReadVariantAnswer(int operationId, int variantIndex)
    {
        const std::optional<TReadVariant> variant = Variant(operationId, variantIndex);
        if (!variant)
            return {};
        QByteArray request = variant->Request;
        if (variant->PrefixIgnoredParameter)
            request.prepend(Protocol::Encoding::EncodeForPrinter(Session.IgnoredParameter(), CodePage()));
        return Read(request, variant->RequestHasCRC, variant->ResponseHasCRC);
    }

    TDeviceSession& Session;
    TProtocolZelkDevice::TState& State;

private:
    const TZelkCall& FCall;
};

using THandler = TZelkOutcome (*)(TCall& call);

IZelkFPDeviceStatus ReadStatus(TCall& call)
{
    TExtendedStatus extended;
    if (!Protocol::Status::TryParseExtendedStatus(call.Session.ReadExtendedStatus(false), extended))
        throw EProtocolAnswer(QStringLiteral("the printer's status answer could not be read."));
    IZelkFPDeviceStatus status;
    for (const TStatusBit& bit : StatusBits)
        status.SetFlag(bit.Flag, (extended.Flags & bit.Mask) != 0);
    return status;
}

// ---------------------------------------------------------------------------
// Basic members

// The sound and menu commands, each the fixed command of its operation.
TZelkOutcome SimpleCommand(TCall& call, int operationId)
{
    TSimpleCommandSpec spec;
    Protocol::Commands::SimpleCommands::TryGetSimpleCommandSpec(operationId, spec);
    if (spec.Raw)
        call.Session.SendRaw(spec.Command);
    else
        call.Execute(spec.Command);
    return {};
}

TZelkOutcome Beep(TCall& call)
{
    return SimpleCommand(call, SoundOperation);
}

TZelkOutcome FeedLines(TCall& call, bool cut)
{
    TEditCheckSpec spec;
    Protocol::Commands::EditCheck::TryGetEditCheckSpec(PaperFeedOperation, spec);
    call.Execute(Protocol::Commands::EditCheck::BuildEditCheckCommand(
        spec, QString::number(call.Int("LinesCount")), cut, call.CodePage()));
    return {};
}

TZelkOutcome Feed(TCall& call)
{
    return FeedLines(call, false);
}

TZelkOutcome FeedEx(TCall& call)
{
    return FeedLines(call, call.Arg("CutAfterFeed").toBool());
}

// The customer display's first line.
TZelkOutcome DisplayText(TCall& call)
{
    const TComboMemoCommand command = Protocol::Commands::ComboMemo::BuildComboMemoCommand(
        DisplayOperation, CustomerDisplayLine1, call.String("Text"), call.CodePage());
    call.Session.ExecuteChecked(command.Data, command.RequestHasCRC);
    return {};
}

// The operator display takes a text, the customer display a text on one of
// its lines, the external display its whole text, the given line after
// empty ones. No command scrolls a text: it is shown still.
TZelkOutcome DisplayTextEx(TCall& call)
{
    const int display = call.Int("DisplayIndex");
    const int line = call.Int("LineNumber");
    QString text = call.String("Text");
    int item = -1;
    if (display == zfpdinOperator) {
        item = OperatorDisplayText;
    } else if (display == zfpdinCustomer && line >= 1 && line <= CustomerDisplayLines) {
        item = CustomerDisplayLine1 + line - 1;
    } else if (display == zfpdinExternal && line >= 1 && line <= CustomerDisplayLines) {
        item = ExternalDisplayText;
        text = QString(line - 1, QLatin1Char('\n')) + text;
    }
    if (item < 0)
        return NotAvailable();
    const TComboMemoCommand command
        = Protocol::Commands::ComboMemo::BuildComboMemoCommand(DisplayOperation, item, text, call.CodePage());
    call.Session.ExecuteChecked(command.Data, command.RequestHasCRC);
    return {};
}

// ---------------------------------------------------------------------------
// Status and device information

TZelkOutcome Refresh(TCall& call)
{
    const TEnqStatus enq = call.Session.ReadEnqStatus(false);
    TZelkOutcome outcome = WithValues({ { QStringLiteral("PrinterIsFiscal"), enq.PrinterIsFiscal },
        { QStringLiteral("ReceiptIsOpen"), enq.ReceiptIsOpen },
        { QStringLiteral("LastReceiptOK"), enq.LastReceiptOK } });
    if (call.State.UseSUBInRefresh)
        outcome.StatusUpdates << ReadStatus(call);
    return outcome;
}

TZelkOutcome ReadDeviceStatus(TCall& call)
{
    const IZelkFPDeviceStatus status = ReadStatus(call);
    TZelkOutcome outcome;
    for (const TZelkField& field : status.Fields())
        outcome.OutValues.insert(field.Name, field.Value);
    if (call.State.UseSUBInRefresh)
        outcome.StatusUpdates << status;
    return outcome;
}

TZelkOutcome ReadDLEStatus(TCall& call)
{
    const TDleStatus dle = call.Session.ReadDleStatus(false);
    return WithValues({ { QStringLiteral("OnLine"), dle.OnLine }, { QStringLiteral("PaperOut"), dle.OutOfPaper },
        { QStringLiteral("Error"), dle.DeviceError } });
}

TZelkOutcome ReadLastError(TCall& call)
{
    try {
        return WithValues({ { QStringLiteral("LastErrorCode"), call.Session.ReadLastErrorCode() } });
    } catch (const EInvalidLastErrorResponse& e) {
        throw EProtocolAnswer(e.Message());
    }
}

TZelkOutcome ReadClock(TCall& call)
{
    const QByteArray request
        = Protocol::Commands::Clock::BuildReadClockRequest(call.Session.IgnoredParameter(), call.CodePage());
    TDateTime clock = 0;
    CheckAnswered(Protocol::Commands::Clock::ParseClockAnswer(call.Read(request, true, false), clock),
        "clock (\"#C\" and a date and time)");
    return WithValues({ { QStringLiteral("Clock"), clock } });
}

TVersionInfo ReadVersionInfo(TCall& call, TProtocolDialect dialect)
{
    using namespace Protocol::Commands::ReadVersion;
    const QString answer
        = call.Read(BuildVersionRequest(dialect), VersionRequestHasCRC(dialect), VersionResponseHasCRC(dialect));
    try {
        return ParseVersionAnswer(dialect, answer);
    } catch (const EInvalidVersionResponse& e) {
        throw EProtocolAnswer(e.Message());
    }
}

TZelkOutcome ReadVersion(TCall& call)
{
    const TVersionInfo version = ReadVersionInfo(call, pdOrvantaCompatible);
    return WithValues(
        { { QStringLiteral("Device"), version.PrinterType }, { QStringLiteral("Version"), version.ProgramVersion } });
}

// The genuine version is the printer's own dialect; the version set by the
// user is the name the compatible dialect sends back.
TZelkOutcome ReadVersionEx(TCall& call)
{
    const int type = call.Int("VersionType");
    if (type == zfpvtSetByUser)
        return ReadVersion(call);
    if (type != zfpvtGenuine)
        return NotAvailable();
    const TVersionInfo version = ReadVersionInfo(call, pdOrvanta);
    return WithValues({ { QStringLiteral("Device"), version.PrintingDeviceType },
        { QStringLiteral("Version"), version.FiscalModuleVersion } });
}

// The values of one kind of the device information.
TDeviceInfoAnswer ReadDeviceInfo(TCall& call, int kind)
{
    return Answered(
        Protocol::Commands::DeviceInfo::ParseDeviceInfoAnswer(kind, call.ReadVariantAnswer(DeviceInfoOperation, kind)),
        QStringLiteral("device information of \"%1\"")
            .arg(QString::fromLatin1(TCall::Variant(DeviceInfoOperation, kind).value_or(TReadVariant()).Request)));
}

TZelkOutcome ReadProducerOptions(TCall& call)
{
    using namespace Protocol::Commands::DeviceInfo;
    const TDeviceInfoAnswer options = ReadDeviceInfo(call, ProducerOptionsVariant);
    const int bits = IntOf(options.Value("ProducerOptions"), "ProducerOptions");
    return WithValues({ { QStringLiteral("Pharmacy"), (bits & poPharmacy) != 0 } });
}

TCashDeskInfoAnswer ReadCashDeskInfo(TCall& call, int variant)
{
    return Answered(Protocol::Commands::Reads::ParseCashDeskInfoAnswer(
                        variant, call.ReadVariantAnswer(CashDeskInfoOperation, variant)),
        "cash-register information (\"#X\")");
}

TZelkOutcome RefreshPrinterInfo(TCall& call)
{
    const TCashDeskInfoAnswer info = ReadCashDeskInfo(call, CashDeskInfo);
    QVariantList rates;
    for (const TCashDeskRate& rate : info.Rates) {
        switch (rate.Kind) {
        case TCashDeskRate::Unused:
            rates << -1.0;
            break;
        case TCashDeskRate::Exempt:
            rates << -2.0;
            break;
        case TCashDeskRate::Used:
            rates << DoubleOf(rate.Value, "TaxRates");
            break;
        }
    }
    QVariantList totals;
    const IZelkFPAmounts amounts = TotalsOf(info, true);
    for (int index = 0; index < amounts.Count(); ++index)
        totals << amounts.Items(index).Value.ToVariant();
    return WithValues({ { QStringLiteral("PrinterIsFiscal"), info.PrinterIsFiscal },
        { QStringLiteral("ReceiptIsOpen"), info.ReceiptIsOpen }, { QStringLiteral("LastReceiptOK"), info.LastSaleOK },
        { QStringLiteral("LastRecordDate"),
            DateOf(info.LastRecordYear, info.LastRecordMonth, info.LastRecordDay, "LastRecordDate") },
        { QStringLiteral("TaxRates"), rates }, { QStringLiteral("SaleTotals"), totals },
        { QStringLiteral("ReceiptCount"), IntOf(info.ReceiptCount, "ReceiptCount") },
        { QStringLiteral("TotalCash"), CurrencyOf(info.Cash, "Cash").ToVariant() } });
}

// The printer's codes: font 0 regular, cutter 1 or 2 cutting, paper 0
// below its critical level.
QVariantMap PrintoutInfoOf(const TDeviceInfoAnswer& values)
{
    IZelkFPPrintoutInfo info;
    info.PrintingModuleVersion = values.Value("PrintingModuleVersion").trimmed();
    info.LineCharCount = LineWidthOf(values.Value("LineCharCount"));
    info.PaperWidth = IntOf(values.Value("PaperWidth"), "PaperWidth");
    info.FontType = IntOf(values.Value("FontType"), "FontType") == 0 ? 0 : 1;
    const int cutter = IntOf(values.Value("CutterMode"), "CutterMode");
    info.CutterMode = cutter == 1 || cutter == 2 ? 1 : 0;
    info.PaperQuantity = IntOf(values.Value("PaperQuantity"), "PaperQuantity") == 0 ? 0 : 1;
    return info.ToVariant();
}

TZelkOutcome ReadPrinterInfo(TCall& call)
{
    const int kind = call.Int("InfoType");
    QVariantMap values;
    if (kind == zfpitPrnInfo || kind == zfpitPrnInfoEUR || kind == zfpitReceiptInfo) {
        const int variant = kind == zfpitPrnInfo ? CashDeskInfo
            : kind == zfpitPrnInfoEUR            ? EuroCashDeskInfo
                                                 : CurrentReceiptInfo;
        values.insert(QStringLiteral("Totals"), TotalsOf(ReadCashDeskInfo(call, variant), false).ToVariant());
        return WithValues(values);
    }
    QMap<QString, IZelkFPInfoPart> parts;
    bool read = false;
    for (const TInfoKind& info : InfoKinds) {
        if ((kind & info.Bit) == 0)
            continue;
        read = true;
        const TDeviceInfoAnswer answer = ReadDeviceInfo(call, info.Variant);
        // The line width callers size their lines from.
        if (info.Bit == zfpitPrnGeneralInfo)
            LineWidthOf(answer.Value("LineCharCount"));
        if (info.Bit == zfpitPrintoutInfo)
            values.insert(QLatin1String(info.Part), PrintoutInfoOf(answer));
        else
            parts[QLatin1String(info.Part)].Values += FieldsOf(answer);
    }
    // A kind that names no part of the information has no read.
    if (!read)
        return NotAvailable();
    for (auto part = parts.cbegin(); part != parts.cend(); ++part)
        values.insert(part.key(), part.value().ToVariant());
    return WithValues(values);
}

TDocumentsInfoAnswer ReadDocumentsInfo(TCall& call)
{
    return Answered(Protocol::Commands::Reads::ParseDocumentsInfoAnswer(
                        call.ReadVariantAnswer(CashDeskInfoOperation, DocumentsInfo)),
        "documents information (\"#X\")");
}

TZelkOutcome ReadDocumentInfo(TCall& call)
{
    const TDocumentsInfoAnswer info = ReadDocumentsInfo(call);
    return WithValues({ { QStringLiteral("Number"), IntOf(info.DocumentCount, "DocumentCount") },
        { QStringLiteral("ZeroTotals"), info.ZeroTotals },
        { QStringLiteral("InvoiceNumber"), IntOf(info.InvoiceCount, "InvoiceCount") } });
}

TZelkOutcome ReadInvoicesCount(TCall& call)
{
    return WithValues(
        { { QStringLiteral("InvoicesCount"), IntOf(ReadDocumentsInfo(call).InvoiceCount, "InvoiceCount") } });
}

// The open transaction's state and its totals by tax rate.
TZelkOutcome ReadTransactionInfo(TCall& call)
{
    if (call.Int("AmountsKind") != zfparGrossAmounts)
        return NotAvailable();
    const TCashDeskInfoAnswer info = ReadCashDeskInfo(call, CurrentReceiptInfo);
    return WithValues({ { QStringLiteral("TransactionState"), info.ReceiptIsOpen ? 1 : 0 },
        { QStringLiteral("Amounts"), TotalsOf(info, true).ToVariant() } });
}

// The open receipt's value: the sum of its totals by rate.
TZelkOutcome ReadOpenReceiptAmount(TCall& call)
{
    const TCashDeskInfoAnswer info = ReadCashDeskInfo(call, CurrentReceiptInfo);
    if (!info.ReceiptIsOpen)
        return Refused(QStringLiteral("ReadOpenReceiptAmount: no receipt is open."));
    const IZelkFPAmounts totals = TotalsOf(info, true);
    if (totals.Count() == 0)
        throw EProtocolAnswer(QStringLiteral("the printer's answer carries no totals of the open receipt."));
    IZelkFPAmount amount;
    amount.AmountType = zfpatTotal;
    for (int index = 0; index < totals.Count(); ++index)
        amount.Value = amount.Value + totals.Items(index).Value;
    return WithValues(amount.ToVariant());
}

// The service lock date and the service's telephone number. The answer
// carries the lock password: all of it is secret.
TZelkOutcome ReadServiceBlockadeData(TCall& call)
{
    QByteArray answer;
    {
        const TDeviceSession::TSecretScope secret(call.Session, QStringList(), true);
        answer
            = call.Session.SendAndReceive(Protocol::Commands::InspectionDate::BuildReadLockDateRequest(), true, true);
    }
    TInspectionDateState state;
    CheckAnswered(Protocol::Commands::InspectionDate::ParseInspectionDateAnswer(
                      answer, true, state, call.Session.InputCodePage()),
        "lock date (\"^t\")");
    if (!state.DateNumbers)
        throw EProtocolAnswer(QStringLiteral("the fields of the lock date are not numbers."));
    return WithValues({ { QStringLiteral("Date"), state.DateValid ? state.Date : 0.0 },
        { QStringLiteral("PhoneNumber"), state.Phone } });
}

TZelkOutcome ReadDisplayConnections(TCall& call)
{
    const int connections = call.Int("Connections");
    if (connections != 0 && connections != zfpdcUSBAndEthernetDisplays)
        return NotAvailable();
    const TDisplayConnectionsAnswer displays = Answered(
        Protocol::Commands::Reads::ParseDisplayConnectionsAnswer(
            call.ReadVariantAnswer(DisplaysOperation, connections), connections == zfpdcUSBAndEthernetDisplays),
        "connected displays (\"?D\")");
    QStringList names;
    for (const TDisplayConnection& display : displays.Displays)
        if (IntOf(display.State, "Connections") == 1)
            names << display.Key;
    return WithValues({ { QStringLiteral("Names"), names } });
}

// ---------------------------------------------------------------------------
// Clock, options and settings

TZelkOutcome SetClock(TCall& call, TDateTime clock)
{
    call.Execute(
        Protocol::Commands::Clock::BuildSetClockCommand(clock, call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

TZelkOutcome ProgramClock(TCall& call)
{
    return SetClock(call, call.Double("Clock"));
}

TZelkOutcome SyncClocks(TCall& call)
{
    return SetClock(call, Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
}

// The printer's parameters in a range, or all of them; the answer carries
// passwords and PINs, masked in the logs.
QList<TPrinterSetting> ReadSettings(TCall& call, const QByteArray& request)
{
    using namespace Protocol::Commands::PrinterSettings;
    QByteArray answer;
    {
        const TDeviceSession::TSecretScope secrets(call.Session, MaskSecretSettings);
        answer = call.Session.SendAndReceive(request, true);
    }
    const QList<TPrinterSetting> settings
        = Answered(ParsePrinterSettingsAnswer(answer, call.Session.InputCodePage()), "options (\"^c\")").Settings;
    for (const TPrinterSetting& setting : settings)
        CheckIndexes({ { "Index", setting.Index } });
    return settings;
}

void WriteSettings(TCall& call, const QList<TPrinterSetting>& settings)
{
    using namespace Protocol::Commands::PrinterSettings;
    const QByteArray command = BuildWriteSettingsCommand(settings, call.CodePage());
    const TDeviceSession::TSecretScope secrets(call.Session, MaskSecretSettings);
    call.Execute(command);
}

TZelkOutcome ReadOption(TCall& call)
{
    const int index = call.Int("Index");
    for (const TPrinterSetting& setting :
        ReadSettings(call, Protocol::Commands::PrinterSettings::BuildReadSettingsRangeRequest(index, index)))
        if (setting.Index == index)
            return WithValues({ { QStringLiteral("Index"), index }, { QStringLiteral("Value"), setting.Value } });
    return Refused(QStringLiteral("ReadOption: the printer did not answer option %1.").arg(index));
}

TZelkOutcome ReadOptions(TCall& call)
{
    QVariantList options;
    for (const TPrinterSetting& setting :
        ReadSettings(call, Protocol::Commands::PrinterSettings::BuildReadAllSettingsRequest()))
        options << QVariantMap { { QStringLiteral("Index"), setting.Index },
            { QStringLiteral("Value"), setting.Value } };
    return WithValues({ { QStringLiteral("Options"), options } });
}

TZelkOutcome WriteOption(TCall& call)
{
    WriteSettings(call, { TPrinterSetting { call.Int("Index"), call.String("Value") } });
    return {};
}

TZelkOutcome WriteOptions(TCall& call)
{
    QList<TPrinterSetting> settings;
    for (const QVariant& option : call.Arg("Options").toList()) {
        const QVariantMap values = option.toMap();
        settings << TPrinterSetting { values.value(QStringLiteral("Index")).toInt(),
            values.value(QStringLiteral("Value")).toString() };
    }
    WriteSettings(call, settings);
    return {};
}

TZelkOutcome SetDefaultCodePages(TCall& call)
{
    WriteSettings(call,
        { TPrinterSetting { InputCodePageParam, QStringLiteral("0") },
            TPrinterSetting { OutputCodePageParam, QStringLiteral("0") } });
    return {};
}

constexpr int ExchangeRateWrite = 39; // "Kurs waluty" (two values)
constexpr int ExchangeRateRead = 40; // "Kurs waluty" (read)

TZelkOutcome ProgramExchangeRate(TCall& call)
{
    TDualEditSpec spec;
    Protocol::Commands::DualValue::TryGetDualEditSpec(ExchangeRateWrite, spec);
    call.Execute(Protocol::Commands::DualValue::BuildDualEditCommand(
        spec, call.String("CurrencyCode"), QString::number(call.Double("Rate"), 'g', 15), call.CodePage()));
    return {};
}

TZelkOutcome ReadExchangeRate(TCall& call)
{
    TReadInputSpec spec;
    Protocol::Commands::Reads::TryGetReadInputCommand(ExchangeRateRead, spec);
    const QByteArray request
        = Protocol::Commands::Reads::BuildReadInputRequest(spec, { call.String("CurrencyCode") }, call.CodePage());
    const TExchangeRateAnswer answer
        = Answered(Protocol::Commands::Reads::ParseExchangeRateAnswer(call.Read(request, true, spec.ResponseHasCRC)),
            "exchange rate (\"#M\")");
    return WithValues({ { QStringLiteral("Rate"), DoubleOf(answer.Rate, "Rate") } });
}

// The bar-code types are the printer parameters of their heights.
TZelkOutcome SetBarCodeHeight(TCall& call)
{
    const int type = call.Int("BarCodeType");
    if (type != zfpbcReceiptItem && type != zfpbcSystemNumber)
        return NotAvailable();
    WriteSettings(call, { TPrinterSetting { type, QString::number(call.Int("Height")) } });
    return {};
}

// A one-option setter writes its value to its printer parameter.
template <int Option> TZelkOutcome SetOption(TCall& call)
{
    WriteSettings(call, { TPrinterSetting { Option, QString::number(call.Int("Value")) } });
    return {};
}

// The printer keeps change control on as 0.
TZelkOutcome SetChangeControl(TCall& call)
{
    constexpr int ChangeControlParam = 38;
    WriteSettings(call,
        { TPrinterSetting {
            ChangeControlParam, call.Arg("Value").toBool() ? QStringLiteral("0") : QStringLiteral("1") } });
    return {};
}

TZelkOutcome SetAnimationActivity(TCall& call)
{
    constexpr int AnimationActivityParam = 96;
    WriteSettings(call,
        { TPrinterSetting {
            AnimationActivityParam, call.Arg("Value").toBool() ? QStringLiteral("1") : QStringLiteral("0") } });
    return {};
}

TUSBSettings ReadUSB(TCall& call)
{
    using namespace Protocol::Commands::Online;
    try {
        return ParseUSBSettings(
            call.Session.SendAndReceive(BuildUSBSettingsQuery(), true, false), call.Session.InputCodePage());
    } catch (const EOnlineInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
}

TZelkOutcome ReadUSBSettings(TCall& call)
{
    const TUSBSettings usb = ReadUSB(call);
    IZelkFPUSBSettings modem;
    modem.PID = usb.ModemPID;
    modem.VID = usb.ModemVID;
    IZelkFPUSBSettings extended;
    extended.PID = usb.ExPID;
    extended.VID = usb.ExVID;
    return WithValues(
        { { QStringLiteral("Modem"), modem.ToVariant() }, { QStringLiteral("Extended"), extended.ToVariant() } });
}

// The control's settings carry only the ids: the types, interfaces and
// protocols the printer has are written back as they are.
TZelkOutcome WriteUSBSettings(TCall& call)
{
    TUSBSettings usb = ReadUSB(call);
    if (usb.ModemTypeIndex < 0 || usb.ExTypeIndex < 0)
        throw EProtocolAnswer(QStringLiteral("the printer's USB settings carry no device types."));
    IZelkFPUSBSettings modem;
    modem.Assign(call.Map("Modem"));
    IZelkFPUSBSettings extended;
    extended.Assign(call.Map("Extended"));
    usb.ActionIndex = 0;
    usb.ModemPID = modem.PID;
    usb.ModemVID = modem.VID;
    usb.ExPID = extended.PID;
    usb.ExVID = extended.VID;
    call.Execute(Protocol::Commands::Online::BuildUSBSettingsCommand(usb, call.CodePage()));
    return {};
}

TZelkOutcome ConfirmServiceInspection(TCall& call)
{
    call.Execute(Protocol::Commands::Reports::BuildServiceInspectionConfirmationCommand(
        false, call.String("ServicemanID"), QString(), QString(), QString(), 0, call.CodePage()));
    return {};
}

TZelkOutcome PrepareCurrencyChange(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    call.Execute(Protocol::Commands::Currency::BuildCurrencyChangeCommand(
        data.value(QStringLiteral("DateAndTime")).toDouble(), data.value(QStringLiteral("Name")).toString(),
        RateText(data.value(QStringLiteral("ExchangeRate")).toDouble()), call.CodePage()));
    return {};
}

TZelkOutcome SelectCurrencyRecountPrintMode(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    call.Execute(Protocol::Commands::Currency::BuildCurrencyPrintModeCommand(call.Int("Mode"),
        data.value(QStringLiteral("DateAndTime")).toDouble(), data.value(QStringLiteral("Name")).toString(),
        RateText(data.value(QStringLiteral("ExchangeRate")).toDouble()), call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// Reports and cash

TZelkOutcome DailyReportEx(TCall& call)
{
    call.Execute(Protocol::Commands::Reports::BuildDailyReportCommand(false, call.Double("Date"),
        call.Session.IgnoredParameter(), call.CashName(), call.CashierName(), call.CodePage(), true));
    return {};
}

// The cash state report that zeroes nothing.
TZelkOutcome CashBalanceReport(TCall& call)
{
    call.Execute(Protocol::Commands::Cash::BuildCashStatusReportCommand(
        0, call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// Receipts

TZelkOutcome OpenReceipt(TCall& call)
{
    TReceiptOpenParams params;
    params.ProtocolIdx = Protocol::Commands::ReceiptOpen::Protocol123;
    call.Execute(Protocol::Commands::ReceiptOpen::BuildReceiptOpenCommand(params, call.CodePage()));
    call.State.NextLine = 1;
    return {};
}

// One line of the open receipt or invoice, numbered.
TZelkOutcome SellLine(TCall& call, int variant, const TReceiptLineFields& fields)
{
    call.Execute(Protocol::Commands::ReceiptLine::BuildReceiptLineCommand(
        variant, call.State.NextLine, false, fields, call.CodePage()));
    ++call.State.NextLine;
    return {};
}

TReceiptLineFields LineFields(
    const QString& name, const QString& ptu, TCurrency price, double quantity, const QString& unit, TCurrency value)
{
    TReceiptLineFields fields;
    fields.Name = name;
    fields.Quantity = QuantityText(quantity, unit);
    fields.PTU = ptu;
    fields.Price = AmountText(price);
    fields.Amount = AmountText(Absolute(value));
    return fields;
}

TReceiptLineFields CallLineFields(TCall& call)
{
    return LineFields(call.String("Name"), call.String("PTU"), call.Currency("Price"), call.Double("Quantity"),
        call.String("Unit"), call.Currency("Value"));
}

TZelkOutcome ReceiptItem(TCall& call)
{
    return SellLine(call, Protocol::Commands::ReceiptLine::Protocol234, CallLineFields(call));
}

TZelkOutcome ReceiptItemEx(TCall& call)
{
    TReceiptLineFields fields = CallLineFields(call);
    fields.Discount = LineDiscountText(call.Int("DiscountType"), call.Currency("Discount").ToDouble());
    return SellLine(call, Protocol::Commands::ReceiptLine::Protocol234, fields);
}

TZelkOutcome ReceiptItemEx2(TCall& call)
{
    TReceiptLineFields fields = CallLineFields(call);
    fields.Discount = LineDiscountText(call.Int("DiscountType"), call.Currency("Discount").ToDouble());
    if (!fields.Discount.isEmpty())
        fields.DiscountDescId = QString::number(call.Int("DiscountNameIndex"));
    fields.DiscountDesc = call.String("DiscountName");
    return SellLine(call, Protocol::Commands::ReceiptLine::Protocol2004, fields);
}

// A line with a code goes in the variant that carries codes, a line with a
// description or a named discount in the one that carries those; no
// variant carries a code and a description.
TZelkOutcome PrintReceiptItem(TCall& call)
{
    const QVariantMap item = call.Map("Item");
    const auto text = [&item](const char* key) { return item.value(QLatin1String(key)).toString(); };
    const double price = item.value(QStringLiteral("Price")).toDouble();
    const double quantity = item.value(QStringLiteral("Quantity")).toDouble();
    double amount = item.value(QStringLiteral("Amount")).toDouble();
    if (amount == 0)
        amount = price * quantity;
    TReceiptLineFields fields = LineFields(text("Name"), text("TaxRateName"), TCurrency::FromDouble(price), quantity,
        text("QuantityUnit"), TCurrency::FromDouble(amount));
    fields.Discount = LineDiscountText(
        item.value(QStringLiteral("DiscountType")).toInt(), item.value(QStringLiteral("Discount")).toDouble());
    const int descriptionNo = item.value(QStringLiteral("DiscountNameIndex")).toInt();
    if (!fields.Discount.isEmpty() && descriptionNo != 0)
        fields.DiscountDescId = QString::number(descriptionNo);
    fields.DiscountDesc = text("DiscountName");
    fields.Description = text("Description");
    fields.Code = text("Code");
    using namespace Protocol::Commands::ReceiptLine;
    if (!fields.Code.isEmpty())
        return fields.Description.isEmpty() ? SellLine(call, Protocol2005, fields) : NotAvailable();
    if (!fields.Description.isEmpty() || !fields.DiscountDescId.isEmpty())
        return SellLine(call, Protocol2004, fields);
    return SellLine(call, Protocol234, fields);
}

// A deposit taken or returned; a negative value cancels one.
TZelkOutcome DepositItem(TCall& call)
{
    call.Execute(Protocol::Commands::Deposits::BuildDepositCommand(call.Int("DepositType") == zfpdtDepositOut,
        AmountText(call.Currency("Value")), call.String("Name"),
        QuantityText(std::fabs(call.Double("Quantity")), call.String("QuantityUnit")), call.CodePage()));
    return {};
}

// Discount type -1 cancels the receipt's discount.
TZelkOutcome SetReceiptDiscount(TCall& call)
{
    const int type = call.Int("DiscountType");
    const double value = call.Double("DiscountValue");
    const int kind = type == -1 ? 0 : DiscountKind(type, value);
    if (kind == 0 && type != -1)
        return NotAvailable();
    call.Execute(Protocol::Commands::Discounts::BuildDiscountInTransactionCommand(
        kind, call.String("DiscountName"), AmountText(std::fabs(value)), call.CodePage()));
    return {};
}

TZelkOutcome SetTaxRateDiscount(TCall& call)
{
    const QString rate = call.String("TaxRateName").trimmed().toUpper();
    const double value = call.Double("DiscountValue");
    const int kind = DiscountKind(call.Int("DiscountType"), value);
    if (kind == 0)
        return NotAvailable();
    if (rate.size() != 1 || rate.at(0) < QLatin1Char('A') || rate.at(0) > QLatin1Char('G'))
        return Refused(QStringLiteral("SetTaxRateDiscount: the printer has no tax rate \"%1\".").arg(rate));
    call.Execute(Protocol::Commands::Discounts::BuildDiscountInTaxGroupCommand(rate.at(0).unicode() - 'A', kind - 1,
        call.Int("DiscountNameType"), AmountText(call.Double("TaxRateSale")), AmountText(std::fabs(value)),
        call.String("DiscountName"), call.CodePage()));
    return {};
}

TZelkOutcome SetSubtotalDiscount(TCall& call)
{
    const double value = call.Double("DiscountValue");
    const int kind = DiscountKind(call.Int("DiscountType"), value);
    if (kind == 0)
        return NotAvailable();
    call.Execute(Protocol::Commands::Discounts::BuildSubtotalDiscountCommand(kind, call.Int("DiscountNameType"),
        AmountText(call.Double("Subtotal")), AmountText(std::fabs(value)), call.String("DiscountName"),
        call.CodePage()));
    return {};
}

TZelkOutcome Payment(TCall& call, int amountType, const QString& name, TCurrency value)
{
    const std::optional<int> type = PaymentTypeOf(amountType);
    if (!type)
        return NotAvailable();
    call.Execute(
        Protocol::Commands::PaymentForms::BuildPaymentFormCommand(*type, AmountText(value), name, call.CodePage()));
    return {};
}

TZelkOutcome PaymentItem(TCall& call)
{
    return Payment(call, call.Int("AmountType"), call.String("Name"), call.Currency("Value"));
}

TZelkOutcome PaymentItemEx(TCall& call)
{
    IZelkFPAmount amount;
    amount.Assign(call.Map("Amount"));
    return Payment(call, amount.AmountType, amount.Name, amount.Value);
}

TZelkOutcome PrintCustomerIdentifier(TCall& call)
{
    const QByteArray command = Protocol::Commands::ComboEdit::BuildComboEditCommand(
        CustomerIdentifierOperation, call.Int("IdentifierType"), call.String("Identifier"), call.CodePage());
    if (command.isEmpty())
        return NotAvailable();
    call.Execute(command);
    return {};
}

TZelkOutcome Advance(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    call.Execute(Protocol::Commands::Advance::BuildAdvanceCommand(call.Int("Operation"),
        data.value(QStringLiteral("Description")).toString(), data.value(QStringLiteral("TaxRateName")).toString(),
        AmountText(data.value(QStringLiteral("Amount")).toDouble()), AmountText(TCurrency()), call.CodePage()));
    return {};
}

// The footer lines the control keeps for the closings. No accept carries
// their alignment.
QStringList FooterLines(TCall& call)
{
    const QString footer = call.Section("FooterTxtSections", 0);
    return footer.isEmpty() ? QStringList() : TextLines(footer);
}

TZelkOutcome CloseReceipt(TCall& call)
{
    TTransactionEnd1Params params;
    params.ProtocolIdx = Protocol::Commands::TransactionEnd1::Protocol234;
    params.CashierCode = call.Section("CashierTxtSections", 0);
    const double discount = call.Currency("Discount").ToDouble();
    params.DiscountType = discount == 0 ? 0 : DiscountKind(call.Int("DiscountType"), discount);
    if (discount != 0 && params.DiscountType == 0)
        return NotAvailable();
    params.Discount = discount == 0 ? QStringLiteral("0") : AmountText(std::fabs(discount));
    params.Total = AmountText(call.Currency("Total"));
    params.Cash = AmountText(call.Currency("Paid"));
    params.FooterLines = FooterLines(call);
    params.SendFooterLines = !params.FooterLines.isEmpty();
    call.Execute(Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(params, call.CodePage()));
    return {};
}

// The accept with payment forms and deposits of a receipt or an invoice.
// A receipt whose footer stays open reports its payments one by one first
// and ends the fiscal part with their sum, so that the footer's settlement
// prints them.
TZelkOutcome CloseWithSummary(TCall& call, const char* summaryName, bool paymentsApart = false)
{
    const QVariantMap summary = call.Map(summaryName);
    TTransactionEnd3Params params;
    params.EndType = summary.value(QStringLiteral("EndType")).toInt();
    const double discount = summary.value(QStringLiteral("DiscountValue")).toDouble();
    params.DiscountType
        = discount == 0 ? 0 : DiscountKind(summary.value(QStringLiteral("DiscountType")).toInt(), discount);
    if (discount != 0 && params.DiscountType == 0)
        return NotAvailable();
    params.Discount = discount == 0 ? QString() : AmountText(std::fabs(discount));
    params.CashDesk = call.Section("CashierTxtSections", 2);
    params.Cashier = call.Section("CashierTxtSections", 1);
    params.SystemNumber = summary.value(QStringLiteral("SystemNumber")).toString();
    params.Displayed = AmountText(TCurrency());
    params.FooterLines = FooterLines(call);
    params.UseFooterLines = !params.FooterLines.isEmpty();
    IZelkFPAmounts amounts;
    amounts.Assign(summary.value(QStringLiteral("Amounts")).toList());
    TCurrency cash;
    for (int index = 0; index < amounts.Count(); ++index) {
        const IZelkFPAmount& amount = amounts.Items(index);
        if (amount.AmountType == zfpatTotal) {
            params.Total = AmountText(amount.Value);
        } else if (amount.AmountType == zfpatCash) {
            params.UseCash = true;
            cash = cash + amount.Value;
        } else if (const std::optional<int> type = PaymentTypeOf(amount.AmountType)) {
            params.Payments << TTransactionEnd3Payment { *type, AmountText(amount.Value), amount.Name };
        } else {
            return NotAvailable();
        }
    }
    if (params.UseCash)
        params.Cash = AmountText(cash);
    IZelkFPDeposits deposits;
    deposits.Assign(summary.value(QStringLiteral("Deposits")).toList());
    for (int index = 0; index < deposits.Count(); ++index) {
        const IZelkFPDeposit& deposit = deposits.Items(index);
        const TTransactionEnd3Deposit row { AmountText(Absolute(deposit.Value)), deposit.Number,
            QuantityText(std::fabs(deposit.Quantity), QString()) };
        (deposit.DepositType == zfpdtDepositOut ? params.DepositsOut : params.DepositsIn) << row;
    }
    QList<QByteArray> commands;
    if (paymentsApart && params.EndType == Protocol::Commands::TransactionEnd3::EndOfFiscalPart) {
        commands = Protocol::Commands::TransactionEnd3::BuildPaymentFormCommands(params, call.CodePage());
        Protocol::Commands::TransactionEnd3::ReduceToFiscalPartEnd(params);
    }
    commands << Protocol::Commands::TransactionEnd3::BuildTransactionEnd3Command(params, call.CodePage());
    for (const QByteArray& command : commands)
        call.Execute(command);
    return {};
}

TZelkOutcome CloseReceiptEx2(TCall& call)
{
    return CloseWithSummary(call, "ReceiptSummary", true);
}

TZelkOutcome FooterTextItem(TCall& call)
{
    call.Execute(Protocol::Commands::AdditionalLines::BuildFooterLineCommand(
        QString::number(call.Int("FooterType")), call.String("Text"), call.CodePage()));
    return {};
}

// The cancel of the open receipt or invoice.
TZelkOutcome CancelTransaction(TCall& call)
{
    call.Execute(Protocol::Commands::Transaction::BuildCancelTransactionCommand(
        false, 0, false, QString(), call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

// The end of the printout a closing with end type 3 left open.
TZelkOutcome EndPrintout(TCall& call)
{
    call.Execute(Protocol::Commands::AdditionalLines::BuildEndOfPrintoutCommand(call.Int("EndType")));
    return {};
}

TZelkOutcome WriteEReceiptTransactionID(TCall& call)
{
    if (call.Int("Action") != zfpacInsert)
        return NotAvailable();
    call.Execute(Documents::ReceiptModel::TransactionIdCommand(call.String("TransactionID"), call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// The last receipt read back

QString ReadLastReceiptAnswer(TCall& call, TLastReceiptKind kind, int index)
{
    return call.Read(Protocol::Commands::LastReceipt::BuildRequest(kind, 0, 0, index), true, true);
}

// The code the printer answers each kind of piece with, in the versions the
// control asks for.
struct TLastReceiptCodeRow
{
    TLastReceiptKind Kind;
    int Code;
};

constexpr TLastReceiptCodeRow LastReceiptCodes[] = {
    { lrkSummary, 0 },
    { lrkItem, 1 },
    { lrkDeposit, 2 },
    { lrkPaymentForm, 3 },
    { lrkEFTData, 7 },
    { lrkCashback, 8 },
};

// A piece of the kind asked for, or the end of its list; the answer of
// another piece is none.
TLastReceiptAnswer ReadLastReceiptPiece(TCall& call, TLastReceiptKind kind, int index)
{
    const TLastReceiptAnswer answer
        = Answered(Protocol::Commands::LastReceipt::ParseAnswer(ReadLastReceiptAnswer(call, kind, index), 0, 0),
            "piece of the last receipt (\"?l\")");
    for (const TLastReceiptCodeRow& row : LastReceiptCodes)
        if (row.Kind == kind && row.Code != answer.Code)
            throw EProtocolAnswer(QStringLiteral("the printer answered piece %1 of the last receipt for piece %2.")
                                      .arg(answer.Code)
                                      .arg(row.Code));
    return answer;
}

TLastReceiptSummary ReadLastReceiptSummaryPiece(TCall& call)
{
    const TLastReceiptAnswer answer = ReadLastReceiptPiece(call, lrkSummary, 0);
    CheckAnswered(answer.Summary.has_value(), "summary of the last receipt (\"0?l\")");
    return *answer.Summary;
}

void AddLastReceiptSummary(TCall& call, QVariantMap& values)
{
    const TLastReceiptSummary summary = ReadLastReceiptSummaryPiece(call);
    values.insert(QStringLiteral("ItemsCount"), IntOf(summary.Value("ItemsCount"), "ItemsCount"));
    values.insert(QStringLiteral("DepositsCount"), IntOf(summary.Value("DepositsCount"), "DepositsCount"));
    values.insert(QStringLiteral("PaymentsCount"), IntOf(summary.Value("PaymentsCount"), "PaymentsCount"));
    values.insert(QStringLiteral("Total"), CurrencyOf(summary.Value("Total"), "Total").ToVariant());
}

// The entry of one piece of its kind's list; none when the answer ends the
// list or holds no piece of the kind.
using TEntryOf = std::optional<QVariantMap> (*)(const TLastReceiptAnswer&);

std::optional<QVariantMap> LastReceiptItem(const TLastReceiptAnswer& answer)
{
    if (!answer.Item)
        return std::nullopt;
    TZelkFPReceiptItem item;
    item.Name = answer.Item->Name.trimmed();
    item.PTU = answer.Item->TaxRate.trimmed();
    SplitQuantity(answer.Item->Quantity, "Quantity", item.Quantity, item.Unit);
    item.Price = CurrencyOf(answer.Item->Price, "Price");
    item.Amount = CurrencyOf(answer.Item->Gross, "Gross");
    return item.ToVariant();
}

std::optional<QVariantMap> LastReceiptDeposit(const TLastReceiptAnswer& answer)
{
    if (!answer.Deposit)
        return std::nullopt;
    IZelkFPDeposit deposit;
    deposit.Number = answer.Deposit->Code.trimmed();
    QString unit;
    SplitQuantity(answer.Deposit->Quantity, "Quantity", deposit.Quantity, unit);
    deposit.Value = CurrencyOf(answer.Deposit->Gross, "Gross");
    return deposit.ToVariant();
}

std::optional<QVariantMap> LastReceiptPayment(const TLastReceiptAnswer& answer)
{
    if (!answer.PaymentForm)
        return std::nullopt;
    IZelkFPAmount payment;
    payment.AmountType = AmountTypeOf(IntOf(answer.PaymentForm->Form, "Form"));
    payment.Name = answer.PaymentForm->Name.trimmed();
    payment.Value = CurrencyOf(answer.PaymentForm->Amount, "Amount");
    return payment.ToVariant();
}

// Each entry of a list until the printer ends it.
void AddLastReceiptList(TCall& call, TLastReceiptKind kind, TEntryOf entryOf, const QString& name, QVariantMap& values)
{
    QVariantList entries;
    for (int index = 0; index <= Protocol::Commands::LastReceipt::MaxIndex; ++index) {
        const TLastReceiptAnswer answer = ReadLastReceiptPiece(call, kind, index);
        if (answer.IsEnd)
            break;
        if (const std::optional<QVariantMap> entry = entryOf(answer))
            entries << *entry;
    }
    values.insert(name, entries);
}

void AddLastReceiptItems(TCall& call, QVariantMap& values)
{
    AddLastReceiptList(call, lrkItem, LastReceiptItem, QStringLiteral("Items"), values);
}

void AddLastReceiptDeposits(TCall& call, QVariantMap& values)
{
    AddLastReceiptList(call, lrkDeposit, LastReceiptDeposit, QStringLiteral("Deposits"), values);
}

void AddLastReceiptPayments(TCall& call, QVariantMap& values)
{
    AddLastReceiptList(call, lrkPaymentForm, LastReceiptPayment, QStringLiteral("Payments"), values);
}

TZelkOutcome ReadLastReceipt(TCall& call)
{
    QVariantMap values;
    AddLastReceiptSummary(call, values);
    AddLastReceiptItems(call, values);
    AddLastReceiptDeposits(call, values);
    AddLastReceiptPayments(call, values);
    return WithValues(values);
}

TZelkOutcome ReadLastReceiptSummary(TCall& call)
{
    QVariantMap values;
    AddLastReceiptSummary(call, values);
    return WithValues(values);
}

TZelkOutcome ReadLastReceiptItems(TCall& call)
{
    QVariantMap values;
    AddLastReceiptItems(call, values);
    return WithValues(values);
}

TZelkOutcome ReadLastReceiptDeposits(TCall& call)
{
    QVariantMap values;
    AddLastReceiptDeposits(call, values);
    return WithValues(values);
}

TZelkOutcome ReadLastReceiptPaymentForms(TCall& call)
{
    QVariantMap values;
    AddLastReceiptPayments(call, values);
    return WithValues(values);
}

// ---------------------------------------------------------------------------
// Invoices

QString SaleDateText(TDateTime date)
{
    QDate day;
    int msecOfDay = 0;
    if (date <= 0 || !Common::Conversions::DecodeDateTime(date, day, msecOfDay))
        return {};
    return day.toString(QStringLiteral("yy;MM;dd"));
}

// The open command and the options command of the invoice: the print
// flags that have an option go with the options, the others are not sent.
TZelkOutcome InvoiceOpen(TCall& call)
{
    const QVariantMap parameters = call.Map("Parameters");
    const auto text = [&parameters](const char* key) { return parameters.value(QLatin1String(key)).toString(); };
    const int printFlags = parameters.value(QStringLiteral("PrintFlags")).toInt();
    const int summaryFlags = parameters.value(QStringLiteral("SummaryFlags")).toInt();
    const QString copies = QString::number(parameters.value(QStringLiteral("AdditionalCopyCount")).toInt());

    TInvoiceOpenParams open;
    open.InvoiceTypeIdx = 1; // VAT, on-line
    open.Number = text("InvoiceNumber");
    open.AdditionalCopyCount = copies;
    open.Buyer = text("BuyerName");
    open.NIP = text("BuyerTaxPayerID");
    open.PaymentType = text("PaymentForm");
    open.Seller = text("SellerName");
    open.SystemNumber = text("SystemNumber");
    open.AdditionalLines = parameters.value(QStringLiteral("BuyerData")).toStringList();

    TInvoiceOptionsParams options;
    options.AdditionalCopyCount = copies;
    options.IdentifierType = parameters.value(QStringLiteral("BuyerTaxPayerIDType")).toInt();
    options.BuyerOptions = (printFlags & ipfBuyerInfoAndName) != 0 ? 1 : 0;
    options.SellerOptions = (printFlags & ipfSellerInfoAndName) != 0 ? 1 : 0;
    options.SaleDate = SaleDateText(parameters.value(QStringLiteral("SaleDate")).toDouble());
    options.PaymentDate = text("PaymentTimeLimit");
    options.PaymentDateAndForm = !options.PaymentDate.isEmpty();
    options.PaymentForm = text("PaymentForm");
    options.Customer = text("BuyerName");
    options.Seller = text("SellerName");
    options.Paid = text("PaidText");
    options.SystemNumber = text("SystemNumber");
    for (const TInvoiceOptionRow& row : InvoiceOptionRows)
        options.PrintOptions[size_t(row.Option)] = ((row.Summary ? summaryFlags : printFlags) & row.Flag) != 0;

    const QByteArray openCommand = Protocol::Commands::InvoiceOpen::BuildInvoiceOpenCommand(open, call.CodePage());
    const QByteArray optionsCommand
        = Protocol::Commands::InvoiceOptions::BuildInvoiceOptionsCommand(options, call.CodePage());
    call.Execute(openCommand);
    call.State.NextLine = 1;
    call.Execute(optionsCommand);
    return {};
}

TZelkOutcome InvoicePrintItem(TCall& call)
{
    const QVariantMap item = call.Map("Item");
    const auto text = [&item](const char* key) { return item.value(QLatin1String(key)).toString(); };
    TReceiptLineFields fields = LineFields(text("Name"), text("TaxRate"),
        TCurrency::FromDouble(item.value(QStringLiteral("Price")).toDouble()),
        item.value(QStringLiteral("Quantity")).toDouble(), text("QuantityUnit"),
        TCurrency::FromDouble(item.value(QStringLiteral("Value")).toDouble()));
    fields.Discount = LineDiscountText(
        item.value(QStringLiteral("DiscountType")).toInt(), item.value(QStringLiteral("Discount")).toDouble());
    if (!fields.Discount.isEmpty())
        fields.DiscountDescId = QString::number(item.value(QStringLiteral("DiscountNameIndex")).toInt());
    fields.DiscountDesc = text("DiscountName");
    fields.Description = text("Description");
    return SellLine(call, Protocol::Commands::ReceiptLine::Protocol2004, fields);
}

TZelkOutcome InvoiceClose(TCall& call)
{
    const QVariantMap parameters = call.Map("Parameters");
    TTransactionEnd1Params params;
    params.ProtocolIdx = Protocol::Commands::TransactionEnd1::ProtocolInvoice;
    params.CashierCode = parameters.value(QStringLiteral("Cashier")).toString();
    params.Discount = QStringLiteral("0");
    params.Total = AmountText(parameters.value(QStringLiteral("Total")).toDouble());
    params.Cash = AmountText(parameters.value(QStringLiteral("Cash")).toDouble());
    params.FooterLines = parameters.value(QStringLiteral("FooterLines")).toStringList();
    params.SendFooterLines = !params.FooterLines.isEmpty();
    call.Execute(Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(params, call.CodePage()));
    return {};
}

TZelkOutcome InvoiceCloseEx(TCall& call)
{
    return CloseWithSummary(call, "InvoiceSummary");
}

// ---------------------------------------------------------------------------
// Non-fiscal printouts

// The line numbers of printout 200 that the item flags choose, the first
// that matches; a plain text line is 1 and a blank one an empty line.
struct TSpecialLineRow
{
    int Flag;
    const char* Number;
    bool KeepsAttributes;
};

constexpr TSpecialLineRow SpecialLineRows[] = {
    { nfpiEmptyLine, "255", false },
    { nfpiUnderline, "254", false },
    { nfpiLastReceiptNumber, "253", true },
    { nfpiGraphic, "250", false },
    { nfpiQrCode, "249", true },
    { nfpiBarCode, "252", true },
    { nfpiASCIIArt, "9", true },
};

constexpr int FreePrintoutId = 200;
constexpr char FreePrintoutHeader[] = "1";
// The footer of the end packet holds at most this many lines.
constexpr int FooterLineCount = 3;

// The print attributes of the item flags. The header font is the bold face
// in the enlarged size; the big font is the enlarged size alone.
TNonFiscalLineAttrs LineAttributes(int flags)
{
    TNonFiscalLineAttrs attrs;
    attrs.Large = (flags & nfpiBold) != 0;
    attrs.Bold = (flags & (nfpiBold | nfpiBig)) != 0;
    attrs.Font2 = (flags & nfpiFontSet2) != 0;
    attrs.Center = (flags & nfpiCenter) != 0;
    attrs.DoubleHeight = (flags & nfpiHigh) != 0;
    attrs.DoubleWidth = (flags & nfpiWide) != 0;
    attrs.Inverse = (flags & nfpiInverse) != 0;
    attrs.QuadHeight = (flags & nfpiVeryHigh) != 0;
    attrs.QuadWidth = (flags & nfpiVeryWide) != 0;
    attrs.Small = (flags & nfpiSmall) != 0;
    return attrs;
}

QStringList TextsOf(const QVariant& list)
{
    QStringList texts;
    for (const QVariant& item : list.toList())
        texts << item.toString();
    return texts;
}

// The printer's line width, read only for a line centred with spaces.
class TLineWidth
{
public:
    explicit TLineWidth(TCall& call)
        : FCall(call)
    {
    }

    int For(const TNonFiscalLineAttrs& attrs)
    {
        if (!Protocol::Commands::NonFiscalPrintouts::NeedsSpaceCentering(attrs))
            return 0;
        if (FWidth == 0)
            FWidth = LineWidthOf(ReadDeviceInfo(FCall, PrintoutInfoVariant).Value("LineCharCount"));
        return FWidth;
    }

private:
    static constexpr int PrintoutInfoVariant = 8; // "3$i"
    TCall& FCall;
    int FWidth = 0;
};

void SendPackets(TCall& call, const TNonFiscalPrintout& printout, int lineWidth = 0)
{
    for (const QByteArray& packet :
        Protocol::Commands::NonFiscalPrintouts::BuildNonFiscalPackets(printout, call.CodePage(), lineWidth))
        call.Execute(packet);
}

// A printout that sends nothing until its packets are asked for.
TNonFiscalPrintout PrintoutPackets(int printoutId)
{
    TNonFiscalPrintout printout;
    printout.PrintoutId = QString::number(printoutId);
    printout.SendHeader = false;
    printout.SendLines = false;
    printout.SendFooter = false;
    return printout;
}

TZelkOutcome OpenPrintout(TCall& call, bool margin)
{
    TNonFiscalPrintout printout = PrintoutPackets(call.Int("PrintoutID"));
    printout.HeaderId = QString::number(call.Int("HeaderID"));
    printout.OptionMargin = margin;
    printout.SendHeader = true;
    SendPackets(call, printout);
    return {};
}

TZelkOutcome OpenNonFiscalPrintout(TCall& call)
{
    return OpenPrintout(call, false);
}

TZelkOutcome OpenNonFiscalPrintoutEx(TCall& call)
{
    return OpenPrintout(call, call.Arg("UseLeftMargin").toBool());
}

TZelkOutcome PrintoutItem(TCall& call, int flags)
{
    TNonFiscalPrintout printout = PrintoutPackets(call.Int("PrintoutID"));
    printout.SendLines = true;
    TNonFiscalLine line { QString::number(call.Int("ItemID")), TextsOf(call.Arg("Arguments")), LineAttributes(flags) };
    printout.Lines << line;
    TLineWidth width(call);
    SendPackets(call, printout, width.For(line.Attrs));
    return {};
}

TZelkOutcome NonFiscalPrintoutItem(TCall& call)
{
    return PrintoutItem(call, 0);
}

TZelkOutcome NonFiscalPrintoutItemEx(TCall& call)
{
    return PrintoutItem(call, call.Int("Flags"));
}

// The end packet's footer: the system number and up to three lines.
std::optional<TNonFiscalPrintout> EndOf(int printoutId, const QString& systemNumber, const QStringList& lines)
{
    if (lines.size() > FooterLineCount)
        return std::nullopt;
    TNonFiscalPrintout printout = PrintoutPackets(printoutId);
    printout.SendFooter = true;
    printout.SystemNumber = systemNumber;
    printout.AdditionalLine1 = lines.value(0);
    printout.AdditionalLine2 = lines.value(1);
    printout.AdditionalLine3 = lines.value(2);
    return printout;
}

TZelkOutcome CloseNonFiscalPrintout(TCall& call)
{
    const std::optional<TNonFiscalPrintout> end
        = EndOf(call.Int("PrintoutID"), call.String("SystemNumber"), TextsOf(call.Arg("Lines")));
    if (!end)
        return NotAvailable();
    SendPackets(call, *end);
    return {};
}

// One line of printout 200 from its flags and text.
TNonFiscalLine FreeLine(int flags, const QString& text)
{
    TNonFiscalLine line { QStringLiteral("1"), { text }, LineAttributes(flags) };
    for (const TSpecialLineRow& row : SpecialLineRows) {
        if ((flags & row.Flag) == 0)
            continue;
        line.Number = QLatin1String(row.Number);
        if (!row.KeepsAttributes)
            line.Attrs = TNonFiscalLineAttrs();
        if (row.Flag == nfpiGraphic)
            line.Args = QStringList { text.trimmed() };
        else if (row.Flag == nfpiEmptyLine || row.Flag == nfpiUnderline)
            line.Args.clear();
        return line;
    }
    if (text.trimmed().isEmpty())
        return TNonFiscalLine { QStringLiteral("255"), {}, {} };
    return line;
}

struct TFreePrintoutParams
{
    QVariantList FlagsAndLines;
    bool SkipLineResults = false;
    bool CancelPrevious = false;
    bool Margin = false;
    bool NoStripes = false;
    QString SystemNumber;
    QStringList FooterLines;
};

// A whole printout 200: an open printout closed first when asked, the start,
// the lines and the end. The end packet has no field for the cashier or the
// checkout, which are left out, nor room for more than three footer lines.
TZelkOutcome FreePrintout200(TCall& call, const TFreePrintoutParams& params)
{
    if (params.FlagsAndLines.size() % 2 != 0)
        return Refused(QStringLiteral("The list of a printout 200 holds a flags value without its line."));
    std::optional<TNonFiscalPrintout> printout = EndOf(FreePrintoutId, params.SystemNumber, params.FooterLines);
    if (!printout)
        return NotAvailable();
    printout->HeaderId = QLatin1String(FreePrintoutHeader);
    printout->OptionMargin = params.Margin;
    printout->OptionNoStripes = params.NoStripes;
    for (qsizetype index = 0; index + 1 < params.FlagsAndLines.size(); index += 2)
        printout->Lines << FreeLine(
            params.FlagsAndLines.at(index).toInt(), params.FlagsAndLines.at(index + 1).toString());

    if (params.CancelPrevious && ReadStatus(call).NonFiscalPrintoutIsOpen()) {
        TNonFiscalPrintout end = PrintoutPackets(0);
        end.SendFooter = true;
        end.IndependentFooter = true;
        SendPackets(call, end);
    }
    TNonFiscalPrintout start = *printout;
    start.SendHeader = true;
    start.SendFooter = false;
    SendPackets(call, start);
    TLineWidth width(call);
    for (const TNonFiscalLine& line : printout->Lines) {
        TNonFiscalPrintout one = PrintoutPackets(FreePrintoutId);
        one.SendLines = true;
        one.Lines << line;
        try {
            SendPackets(call, one, width.For(line.Attrs));
        } catch (const EDeviceCommandFailed&) {
            // A refused line is left out when the caller asked not to check.
            if (!params.SkipLineResults)
                throw;
        }
    }
    SendPackets(call, *printout);
    return {};
}

TZelkOutcome NonFiscalPrintout200(TCall& call)
{
    TFreePrintoutParams params;
    params.FlagsAndLines = call.Arg("FlagsAndLines").toList();
    params.SkipLineResults = call.Arg("SkipLinesPrintingResultChecking").toBool();
    params.CancelPrevious = call.Arg("CancelPreviousNonFiscalPrintout").toBool();
    params.SystemNumber = call.String("SystemNumber");
    params.FooterLines = TextsOf(call.Arg("FooterLines"));
    return FreePrintout200(call, params);
}

TZelkOutcome NonFiscalPrintout(TCall& call)
{
    const QVariantMap open = call.Map("OpenParameters");
    const QVariantMap close = call.Map("CloseParameters");
    TFreePrintoutParams params;
    params.FlagsAndLines = call.Arg("FlagsAndLines").toList();
    params.SkipLineResults = open.value(QStringLiteral("SkipLinesPrintingResultChecking")).toBool();
    params.CancelPrevious = open.value(QStringLiteral("CancelPreviousNonFiscalPrintout")).toBool();
    params.Margin = open.value(QStringLiteral("InsertLeftMargin")).toBool();
    params.NoStripes = open.value(QStringLiteral("WithoutLeftAndRightNIEFISKALNY")).toBool();
    params.SystemNumber = close.value(QStringLiteral("SystemNumber")).toString();
    params.FooterLines = TextsOf(close.value(QStringLiteral("FooterLines")));
    return FreePrintout200(call, params);
}

// ---------------------------------------------------------------------------
// Reports

constexpr int LastDailyReportOperation = 190; // "Dane ostatniego raportu dobowego"
constexpr int LastDailyReportVariants = 3; // "101#s" to "103#s"

// The report types of the control and the periodical report kinds of the
// printer's own protocol.
struct TPeriodicalTypeRow
{
    int ReportType;
    int Kind; // the index in Protocol::Commands::Reports::PeriodicalReportKinds
};

constexpr TPeriodicalTypeRow PeriodicalTypeRows[] = {
    { zfprtFull, 0 }, // "Pełny (fiskalny)"
    { zfprtSummary, 1 }, // "Podsumowanie sprzedaży (niefiskalny)"
    { zfprtMonthlyFull, 3 }, // "Miesięczny pełny (fiskalny)"
};

// The events report types of the control: the range and the report kind of
// the printer's events report.
struct TEventsTypeRow
{
    int ReportType;
    int Range; // 0 numbers of daily reports, 1 dates, 2 dates and times
    int Kind; // 0 detailed, 1 summary, 2 for software cash registers
};

constexpr TEventsTypeRow EventsTypeRows[] = {
    { zfpertByDatesSummary, 1, 1 },
};

// The daily report without a date: the printer asks the operator for it.
TZelkOutcome DailyReport(TCall& call)
{
    call.Execute(Protocol::Commands::Reports::BuildDailyReportCommand(
        true, 0, call.Session.IgnoredParameter(), call.CashName(), call.CashierName(), call.CodePage(), true));
    return {};
}

TZelkOutcome ReadLastDailyReport(TCall& call)
{
    const int kind = call.Int("Kind");
    if (kind < 0 || kind >= LastDailyReportVariants)
        return NotAvailable();
    const TLastDailyReportAnswer values = Answered(Protocol::Commands::Reads::ParseLastDailyReportAnswer(
                                                       kind, call.ReadVariantAnswer(LastDailyReportOperation, kind)),
        "last daily report (\"101#X\" to \"103#X\")");
    IZelkFPInfoPart report;
    report.Values = FieldsOf(values);
    return WithValues({ { QStringLiteral("Values"), report.ToVariant() } });
}

std::optional<int> PeriodicalKindOf(int reportType)
{
    for (const TPeriodicalTypeRow& row : PeriodicalTypeRows)
        if (row.ReportType == reportType)
            return row.Kind;
    return std::nullopt;
}

// A periodical report by dates or by the numbers of daily reports; a kind
// without a command for the range is not sent.
TZelkOutcome Periodical(TCall& call, bool byNumbers)
{
    const std::optional<int> kind = PeriodicalKindOf(call.Int("ReportType"));
    if (!kind)
        return NotAvailable();
    TPeriodicalReportParams params;
    params.ReportTypeIndex = *kind;
    params.RangeTypeIndex = byNumbers ? 1 : 0;
    if (byNumbers) {
        params.FromNumber = QString::number(call.Int("FromNo"));
        params.ToNumber = QString::number(call.Int("ToNo"));
    } else {
        params.FromDate = call.Double("FromDate");
        params.ToDate = call.Double("ToDate");
    }
    params.CashName = call.CashName();
    params.CashierName = call.CashierName();
    const QByteArray command = Protocol::Commands::Reports::BuildPeriodicalReportCommand(params, call.CodePage());
    if (command.isEmpty())
        return NotAvailable();
    call.Execute(command);
    return {};
}

TZelkOutcome PeriodicalReport(TCall& call)
{
    return Periodical(call, false);
}

TZelkOutcome PeriodicalReportByNo(TCall& call)
{
    return Periodical(call, true);
}

// The zeroing shift report, without payment forms.
TZelkOutcome CashierShiftReport(TCall& call)
{
    call.Execute(Protocol::Commands::Reports::BuildShiftReportCommand(
        0, call.String("ShiftInfo"), call.String("CashierInfo"), call.CashName(), call.CodePage()));
    return {};
}

// The shift report with payment forms, deposits and the receipt counters
// (the one report of both members).
TZelkOutcome CashierShiftReportEx(TCall& call)
{
    const QVariantMap report = call.Map("CashierReport");
    const auto text = [&report](const char* key) { return report.value(QLatin1String(key)).toString(); };
    TShiftReport3Params params;
    params.Shift = text("Shift");
    params.CashDesk = text("CashDesk");
    params.Cashier = text("Cashier");
    params.ShiftBeg = text("ShiftBeg");
    params.ShiftEnd = text("ShiftEnd");
    IZelkFPAmounts amounts;
    amounts.Assign(report.value(QStringLiteral("Amounts")).toList());
    const QString zero = AmountText(TCurrency());
    params.Income = params.Outcome = params.Cash = params.CashInDrawer = params.PayIn = params.PayOut = zero;
    for (int index = 0; index < amounts.Count(); ++index) {
        const IZelkFPAmount& amount = amounts.Items(index);
        const QString value = AmountText(amount.Value);
        switch (amount.AmountType) {
        case zfpatCash:
            params.UseCash = true;
            params.Cash = value;
            break;
        case zfpatIncome:
            params.Income = value;
            break;
        case zfpatOutcome:
            params.Outcome = value;
            break;
        case zfpatCashPaidIn:
            params.PayIn = value;
            break;
        case zfpatCashPaidOut:
            params.PayOut = value;
            break;
        case zfpatCashLevel:
            params.CashInDrawer = value;
            break;
        default:
            if (const std::optional<int> type = PaymentTypeOf(amount.AmountType)) {
                params.PaymentTypes << *type;
                params.PaymentValues << value;
                params.PaymentNames << amount.Name;
            } else {
                return NotAvailable();
            }
        }
    }
    IZelkFPDeposits deposits;
    deposits.Assign(report.value(QStringLiteral("Deposits")).toList());
    TCurrency depositsIn;
    TCurrency depositsOut;
    for (int index = 0; index < deposits.Count(); ++index) {
        const IZelkFPDeposit& deposit = deposits.Items(index);
        if (deposit.DepositType == zfpdtDepositOut) {
            params.DepositOutValues << AmountText(deposit.Value);
            params.DepositOutNumbers << deposit.Number;
            depositsOut = depositsOut + deposit.Value;
        } else {
            params.DepositInValues << AmountText(deposit.Value);
            params.DepositInNumbers << deposit.Number;
            depositsIn = depositsIn + deposit.Value;
        }
    }
    params.DepositIn = AmountText(depositsIn);
    params.DepositOut = AmountText(depositsOut);
    params.ReceiptCount = QString::number(report.value(QStringLiteral("ReceiptCount")).toInt());
    params.CancelledCount = QString::number(report.value(QStringLiteral("AbortedReceiptCount")).toInt());
    params.StornoCount = QString::number(report.value(QStringLiteral("STORNOCount")).toInt());
    call.Execute(Protocol::Commands::Reports::BuildShiftReport3Command(params, call.CodePage()));
    return {};
}

// The report of service inspections the printer keeps.
TZelkOutcome PrintServiceInspectionReport(TCall& call)
{
    TServiceInspectionReportParams params;
    params.FromDevice = true;
    for (const QByteArray& command :
        Protocol::Commands::Reports::BuildServiceInspectionReportCommands(params, call.CodePage()))
        call.Execute(command);
    return {};
}

// A date as a date-time value, a number or a date.
TDateTime DateValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return Common::Conversions::EncodeDate(value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime)
        return Common::Conversions::EncodeDateTime(value.toDateTime());
    return value.toDouble();
}

TZelkOutcome PrintFMEventsReport(TCall& call)
{
    const int type = call.Int("FMEventsReportType");
    const TEventsTypeRow* row = nullptr;
    for (const TEventsTypeRow& candidate : EventsTypeRows)
        if (candidate.ReportType == type)
            row = &candidate;
    if (!row)
        return NotAvailable();
    TEventsReportParams params;
    params.RangeTypeIndex = row->Range;
    params.ReportTypeIndex = row->Kind;
    params.FromValue = DateValue(call.Arg("RangeBeg"));
    params.ToValue = DateValue(call.Arg("RangeEnd"));
    params.OptionFlags = call.Int("AdditionalEvents");
    call.Execute(Protocol::Commands::Reports::BuildEventsReportCommand(params, call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// Cash and cashiers

// The amount types of the control and the payment forms of the cash
// movements (Protocol::Commands::Cash::PaymentFormTexts).
constexpr TPaymentTypeRow CashFormRows[] = {
    { zfpatCash, 0 },
    { zfpatCard, 1 },
    { zfpatCheque, 2 },
    { zfpatVoucher, 3 },
    { zfpatOther, 4 },
    { zfpatCredit, 5 },
    { zfpatCustomerAccount, 6 },
    { zfpatTransfer, 8 },
    { zfpatMobilePayment, 9 },
    { zfpatVoucher2, 10 },
    { zfpatCashInEUR, Protocol::Commands::Cash::EuroPaymentForm },
};

std::optional<int> CashFormOf(int amountType)
{
    for (const TPaymentTypeRow& row : CashFormRows)
        if (row.AmountType == amountType)
            return row.PaymentType;
    return std::nullopt;
}

// A pay-in or pay-out; the euro operations go in the euro form whatever
// the amount type.
TZelkOutcome CashMovement(TCall& call, int payType, TCashOperation operation, int amountType)
{
    if (payType < zfpctPaidIn || payType > zfpctEURPaidOut)
        return NotAvailable();
    const bool euro = payType == zfpctEURPaidIn || payType == zfpctEURPaidOut;
    const std::optional<int> form = euro ? Protocol::Commands::Cash::EuroPaymentForm : CashFormOf(amountType);
    if (!form)
        return NotAvailable();
    operation.PaymentForm = *form;
    const bool in = payType == zfpctPaidIn || payType == zfpctEURPaidIn;
    call.Execute(in ? Protocol::Commands::Cash::BuildCashInCommand(operation, call.CodePage())
                    : Protocol::Commands::Cash::BuildCashOutCommand(operation, call.CodePage()));
    return {};
}

TZelkOutcome CashPaid(TCall& call)
{
    TCashOperation operation;
    operation.Amount = AmountText(call.Currency("Valuie"));
    operation.CashName = call.CashName();
    operation.CashierName = call.CashierName();
    return CashMovement(call, call.Int("PayType"), operation, zfpatCash);
}

TZelkOutcome CashPaidEx(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    const auto text = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };
    TCashOperation operation;
    operation.Amount = AmountText(data.value(QStringLiteral("Amount")).toDouble());
    operation.SignaturePlace = data.value(QStringLiteral("SignaturePlace")).toBool();
    operation.PayerName = text("PayerName");
    operation.ConfirmationNumber = text("ConfirmationNumber");
    operation.CashierName = text("CashierName");
    operation.CashName = text("CashDeskName");
    return CashMovement(
        call, call.Int("PayType"), operation, data.value(QStringLiteral("AmountType"), int(zfpatCash)).toInt());
}

TZelkOutcome CashBalanceReportEx(TCall& call)
{
    const int type = call.Int("ReportType");
    if (type != zfpcbtNonResetting && type != zfpcbtResetting)
        return NotAvailable();
    call.Execute(Protocol::Commands::Cash::BuildCashStatusReportCommand(
        type, call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

void LogIn(TCall& call, const TProtocolZelkDevice::TLogin& login)
{
    call.Execute(Protocol::Commands::Cashier::BuildLoginCommand(
        login.Cashier, login.CashDesk, QString(), false, call.CodePage(), call.Session.IgnoredParameter()));
}

void LogOut(TCall& call, const TProtocolZelkDevice::TLogin& login)
{
    call.Execute(Protocol::Commands::Cashier::BuildLogoutCommand(
        login.Cashier, login.CashDesk, call.CodePage(), call.Session.IgnoredParameter()));
}

// The cashier the caller logged in is kept for the logout and for the
// return after a change.
TZelkOutcome CashierLogIn(TCall& call)
{
    const TProtocolZelkDevice::TLogin login { call.String("CashierInfo"), call.String("CashInfo") };
    LogIn(call, login);
    call.State.LoggedIn = login;
    call.State.Replaced.reset();
    return {};
}

TZelkOutcome CashierLogOut(TCall& call)
{
    LogOut(call, call.State.LoggedIn.value_or(TProtocolZelkDevice::TLogin()));
    call.State.LoggedIn.reset();
    call.State.Replaced.reset();
    return {};
}

// The logged-in cashier logs out and the new one logs in; the first one
// is kept for the return.
TZelkOutcome ChangeLoginInfo(TCall& call)
{
    const TProtocolZelkDevice::TLogin login { call.String("NewCashierInfo"), call.String("NewCashInfo") };
    if (call.State.LoggedIn)
        LogOut(call, *call.State.LoggedIn);
    if (!call.State.Replaced)
        call.State.Replaced = call.State.LoggedIn.value_or(TProtocolZelkDevice::TLogin());
    call.State.LoggedIn.reset();
    LogIn(call, login);
    call.State.LoggedIn = login;
    return {};
}

// Back to the cashier logged in before the change; without a change
// nothing is sent.
TZelkOutcome RestoreLoginInfo(TCall& call)
{
    if (!call.State.Replaced)
        return {};
    if (call.State.LoggedIn)
        LogOut(call, *call.State.LoggedIn);
    call.State.LoggedIn.reset();
    const TProtocolZelkDevice::TLogin first = *call.State.Replaced;
    call.State.Replaced.reset();
    if (!first.Cashier.isEmpty() || !first.CashDesk.isEmpty()) {
        LogIn(call, first);
        call.State.LoggedIn = first;
    }
    return {};
}

// ---------------------------------------------------------------------------
// E-documents

// The kind of e-receipt settings that carries every field of the control's
// extended configuration, the document types included.
constexpr int ExtendedEReceiptSettings = 3;
constexpr int LastEReceiptRead = 189; // "Status ostatniego e-paragonu"
constexpr int RemoveRejectedOperation = 195; // "Usuwanie odrzuconych e-dokumentów z bazy"
// The modes of the e-document database query.
constexpr int CountQuery = 0;
constexpr int FirstItemQuery = 1;
constexpr int NextItemQuery = 2;
// The printer ends its list itself; this only bounds a printer that does
// not.
constexpr int MaxListItems = 100000;
// The task of the transaction identifier command that carries the protocol
// and the mode.
constexpr int ExtendedTransactionIdTask = 1;
// The contents of an e-document read: the signed document, with or
// without its picture.
constexpr int JWSOnly = 0;
constexpr int JWSAndPicture = 3;

// An answer of the e-document commands, checked with its check digits.
QString Ask(TCall& call, const QByteArray& request)
{
    return Protocol::Encoding::DecodeFromPrinter(
        call.Session.SendAndReceive(request, true), call.Session.InputCodePage());
}

// A parser of the e-document unit that finds no tag in the answer.
template <typename TParse> auto ParsedAnswer(TParse parse)
{
    try {
        return parse();
    } catch (const EEDocumentsInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
}

// The configuration's key travels in the answer: all of it is secret.
TZelkOutcome ReadEReceiptConfiguration(TCall& call)
{
    if (call.Int("ConfigurationType") != zfpctExtended)
        return NotAvailable();
    QString answer;
    {
        const TDeviceSession::TSecretScope secret(call.Session, QStringList(), true);
        answer = Ask(call, Protocol::Commands::EDocuments::BuildEReceiptSettingsQuery(ExtendedEReceiptSettings, 0));
    }
    const TEReceiptSettings settings = ParsedAnswer(
        [&] { return Protocol::Commands::EDocuments::ParseEReceiptSettings(answer, ExtendedEReceiptSettings); });
    const auto remote = [&settings](int bit) { return (settings.RemoteSettingsFlags & (1 << bit)) != 0; };
    CheckIndexes({ { "Encryption", settings.EncryptionIndex }, { "Format", settings.DataFormatIndex },
        { "Protocol", settings.ProtocolIndex }, { "Mode", settings.ModeIndex } });
    return WithValues({ { QStringLiteral("ServerAddress"), settings.ServerAddress },
        { QStringLiteral("Encryption"), settings.EncryptionIndex == 1 },
        { QStringLiteral("Format"), settings.DataFormatIndex }, { QStringLiteral("Protocol"), settings.ProtocolIndex },
        { QStringLiteral("Key"), settings.Key }, { QStringLiteral("Mode"), settings.ModeIndex },
        { QStringLiteral("ConfirmationTimeout"), IntOf(settings.ConfirmationTimeout, "ConfirmationTimeout") },
        { QStringLiteral("MessageDisplayInterval"),
            IntOf(settings.TimeOfDisplayingMessage, "TimeOfDisplayingMessage") },
        { QStringLiteral("CheckInternetConnection"), settings.InternetChecking },
        { QStringLiteral("DocumentTypes"), settings.DocumentTypesFlags },
        { QStringLiteral("CanChangeAddressFromPrinter"), remote(0) },
        { QStringLiteral("CanChangeAddressFromComputer"), remote(1) },
        { QStringLiteral("AutomaticallySetKID"), remote(2) }, { QStringLiteral("CanCreateEDocuments"), remote(3) },
        { QStringLiteral("CanSendEDocuments"), remote(4) } });
}

TZelkOutcome WriteEReceiptConfiguration(TCall& call)
{
    if (call.Int("ConfigurationType") != zfpctExtended)
        return NotAvailable();
    TEReceiptSettings settings;
    settings.SettingsType = ExtendedEReceiptSettings;
    settings.ServerAddress = call.String("ServerAddress");
    settings.EncryptionIndex = call.Arg("Encryption").toBool() ? 1 : 0;
    settings.DataFormatIndex = call.Int("Format");
    settings.ProtocolIndex = call.Int("Protocol");
    settings.Key = call.String("Key");
    settings.ModeIndex = call.Int("Mode");
    settings.ConfirmationTimeout = QString::number(call.Int("ConfirmationTimeout"));
    settings.TimeOfDisplayingMessage = QString::number(call.Int("MessageDisplayInterval"));
    settings.InternetChecking = call.Arg("CheckInternetConnection").toBool();
    settings.DocumentTypesFlags = call.Int("DocumentTypes");
    call.Execute(Protocol::Commands::EDocuments::BuildEReceiptSettingsCommand(settings, call.CodePage()));
    return {};
}

TZelkOutcome ReadEReceiptHUBConfiguration(TCall& call)
{
    const QString answer = Ask(call, QByteArrayLiteral("?EMF"));
    const TEReceiptMFHUBSettings hub
        = ParsedAnswer([&] { return Protocol::Commands::EDocuments::ParseMFHUBSettings(answer); });
    return WithValues({ { QStringLiteral("ServerAddress"), hub.ServerAddress },
        { QStringLiteral("MaxDataSize"), IntOf(hub.MaxSize, "MaxSize") },
        { QStringLiteral("DocumentTypes"), hub.DocumentTypesFlags } });
}

TZelkOutcome WriteEReceiptHUBConfiguration(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    call.Execute(Protocol::Commands::EDocuments::BuildMFHUBSettingsCommand(
        data.value(QStringLiteral("ServerAddress")).toString(), true,
        QString::number(data.value(QStringLiteral("MaxDataSize")).toInt()), true,
        data.value(QStringLiteral("DocumentTypes")).toInt(), call.CodePage()));
    return {};
}

TVisualizationParameters ReadVisualization(TCall& call)
{
    const QString answer = Ask(call, QByteArrayLiteral("?EPNG"));
    return ParsedAnswer([&] { return Protocol::Commands::EDocuments::ParseVisualizationParameters(answer); });
}

TZelkOutcome ReadEDocumentVisualizationParameters(TCall& call)
{
    return WithValues(
        { { QStringLiteral("Compression"), IntOf(ReadVisualization(call).CompressionLevel, "CompressionLevel") } });
}

// The control sets the compression level only: the strategy and the
// filtering stay as the printer has them.
TZelkOutcome WriteEDocumentVisualizationParameters(TCall& call)
{
    const TVisualizationParameters current = ReadVisualization(call);
    call.Execute(Protocol::Commands::EDocuments::BuildVisualizationParametersCommand(current.Strategy,
        QString::number(call.Map("Data").value(QStringLiteral("Compression")).toInt()), current.Filtering,
        call.CodePage()));
    return {};
}

// The decoded answer of a plain read of the catalogue.
QString ReadPlainAnswer(TCall& call, int operationId)
{
    TReadSpec spec;
    Protocol::Commands::Reads::TryGetReadCommand(operationId, spec);
    QByteArray request = spec.Request;
    if (spec.PrefixIgnoredParameter)
        request.prepend(Protocol::Encoding::EncodeForPrinter(call.Session.IgnoredParameter(), call.CodePage()));
    return call.Read(request, true, spec.ResponseHasCRC);
}

TZelkOutcome ReadEReceiptStatus(TCall& call)
{
    const TLastEReceiptAnswer receipt
        = Answered(Protocol::Commands::Reads::ParseLastEReceiptAnswer(ReadPlainAnswer(call, LastEReceiptRead)),
            "state of the last e-receipt (\"?e\")");
    IntOf(receipt.State, "State");
    IZelkFPInfoPart status;
    status.Values << TZelkField { QStringLiteral("PrintoutNumber"), receipt.PrintoutNumber.trimmed() }
                  << TZelkField { QStringLiteral("Sent"), receipt.Sent }
                  << TZelkField { QStringLiteral("Printed"), receipt.Printed }
                  << TZelkField { QStringLiteral("QueuedForSending"), receipt.QueuedForSending }
                  << TZelkField { QStringLiteral("NewKIDRequired"), receipt.NewKIDRequired };
    return WithValues({ { QStringLiteral("Values"), status.ToVariant() } });
}

TZelkOutcome TransactionId(TCall& call, const QString& transactionId, int protocol, int mode)
{
    if (call.Int("Action") != zfpacInsert)
        return NotAvailable();
    call.Execute(Protocol::Commands::EDocuments::BuildTransactionIdCommand(
        ExtendedTransactionIdTask, transactionId, true, protocol, true, mode, call.CodePage()));
    return {};
}

TZelkOutcome WriteEDocumentTransactionID(TCall& call)
{
    const QVariantMap data = call.Map("Data");
    return TransactionId(call, data.value(QStringLiteral("TransactionID")).toString(),
        data.value(QStringLiteral("Protocol")).toInt(), data.value(QStringLiteral("Mode")).toInt());
}

TZelkOutcome WriteEReceiptTransactionIDEx(TCall& call)
{
    return TransactionId(call, call.String("TransactionID"), call.Int("Protocol"), call.Int("Mode"));
}

TZelkOutcome ReadEDocumentCount(TCall& call)
{
    const QString answer = Ask(call,
        Protocol::Commands::EDocuments::BuildEDocumentDatabaseQuery(
            CountQuery, call.Int("Protocol"), call.Int("State")));
    int protocol = -1;
    int state = -1;
    QString count;
    ParsedAnswer([&] {
        Protocol::Commands::EDocuments::ParseEDocumentCount(answer, protocol, state, count);
        return 0;
    });
    return WithValues({ { QStringLiteral("Count"), IntOf(count, "Count") } });
}

// The JPK identifiers of the documents in the list, as the printer gives
// them one answer at a time.
TZelkOutcome ReadEDocumentList(TCall& call)
{
    QVariantList list;
    for (int item = 0; item < MaxListItems; ++item) {
        const QString answer = Ask(call,
            Protocol::Commands::EDocuments::BuildEDocumentDatabaseQuery(
                item == 0 ? FirstItemQuery : NextItemQuery, call.Int("Protocol"), call.Int("State")));
        const TEDBItem entry
            = ParsedAnswer([&] { return Protocol::Commands::EDocuments::ParseEDocumentListItem(answer); });
        if (entry.State == edbEndOfData)
            return WithValues({ { QStringLiteral("List"), list } });
        if (entry.State == edbInvalidParameters)
            return Refused(
                QStringLiteral("ReadEDocumentList: the printer refused the protocol or the state asked for."));
        list << entry.JPKId;
    }
    throw EProtocolAnswer(QStringLiteral("the printer's e-document list did not end."));
}

TZelkOutcome RemoveRejectedEDocument(TCall& call)
{
    TSingleEditSpec spec;
    Protocol::Commands::SingleValue::TryGetSingleEditSpec(RemoveRejectedOperation, spec);
    call.Execute(Protocol::Commands::SingleValue::BuildSingleEditCommand(
        spec, QString::number(call.Arg("JPKId").toLongLong()), call.CodePage(), call.Session.IgnoredParameter()));
    return {};
}

// The e-document by its JPK identifier or its printout number, with its
// picture when asked. The packet size is taken in KiB of data per answer.
TZelkOutcome ReadEDocument(TCall& call)
{
    const int numberType = call.Int("NumberType");
    const int format = call.Int("DataFormat");
    if ((numberType != 0 && numberType != zfprnPrintout) || (format != 0 && format != zfprfDataAndImage)
        || call.Int("PacketSize") <= 0)
        return NotAvailable();
    TEDocumentRequest request;
    request.MaxDataSize = QString::number(qint64(call.Int("PacketSize")) * 1024);
    request.NumberTypeIndex = numberType;
    request.Number = QString::number(call.Arg("Number").toLongLong());
    request.ContentsIndex = format == zfprfDataAndImage ? JWSAndPicture : JWSOnly;
    TEDocumentDownload download;
    try {
        download = call.Session.ReadEDocument(request, call.Session.Communication().Timeout(), nullptr);
    } catch (const EEDocumentReadInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
    if (download.State == edsNoData || download.State == edsInvalidParameters)
        return Refused(QStringLiteral("ReadEDocument: the printer has no e-document %1.").arg(request.Number));
    if (download.State != edsEndOfData)
        throw EProtocolAnswer(QStringLiteral("the printer did not hand out the e-document."));
    IZelkFPInfoPart document;
    document.Values << TZelkField { QStringLiteral("Number"), download.Number }
                    << TZelkField { QStringLiteral("JWS"), QString::fromLatin1(download.JWS) };
    return WithValues({ { QStringLiteral("Values"), document.ToVariant() },
        { QStringLiteral("Picture"), QByteArray::fromBase64(download.PNGBase64) } });
}

// ---------------------------------------------------------------------------
// Payment terminal

// The printer's RS232 speeds of the terminal link, by index.
constexpr int EFTSpeeds[] = { 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 };
// The state reads of the terminal: the running transaction with its state
// fields, the last one without them.
constexpr int CurrentTransactionInfo = 1;

TECREFTSettings ReadEFTLink(TCall& call)
{
    const QByteArray answer = call.Session.SendAndReceive(Protocol::Commands::OrvaAPI::ECREFTSettingsQuery, true);
    TECREFTSettings link;
    try {
        link = Protocol::Commands::OrvaAPI::ParseECREFTSettings(answer, call.Session.InputCodePage());
    } catch (const EOrvaAPIInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
    // A write sends them back.
    CheckIndexes({ { "Mode", link.ModeIndex }, { "Speed", link.SpeedIndex }, { "FlowControl", link.FlowControlIndex },
        { "LoggerState", link.LoggerStateIndex } });
    return link;
}

TZelkOutcome ReadEFTSettings(TCall& call)
{
    const TECREFTSettings link = ReadEFTLink(call);
    if (link.SpeedIndex < 0 || link.SpeedIndex >= int(std::size(EFTSpeeds)))
        throw EProtocolAnswer(QStringLiteral("the printer's answer carries no terminal speed it knows."));
    return WithValues({ { QStringLiteral("Speed"), EFTSpeeds[link.SpeedIndex] } });
}

// The control sets the speed only: the other settings of the link stay as
// the printer has them.
TZelkOutcome WriteEFTSettings(TCall& call)
{
    const int speed = call.Map("Data").value(QStringLiteral("Speed")).toInt();
    const int* found = std::find(std::begin(EFTSpeeds), std::end(EFTSpeeds), speed);
    if (found == std::end(EFTSpeeds))
        return Refused(QStringLiteral("WriteEFTSettings: the printer's terminal link has no speed %1.").arg(speed));
    TECREFTSettings link = ReadEFTLink(call);
    link.SpeedIndex = int(found - std::begin(EFTSpeeds));
    call.Execute(Protocol::Commands::OrvaAPI::BuildECREFTSettingsCommand(link, call.CodePage()));
    return {};
}

TZelkOutcome WriteEFTPayment(TCall& call)
{
    const int action = call.Int("Action");
    if (action == zfpeaCancel) {
        call.Execute(Protocol::Commands::OrvaAPI::EFTAbortCommand);
        return {};
    }
    if (action != zfpeaPerform)
        return NotAvailable();
    const QVariantMap data = call.Map("Data");
    const auto amount = [&data](const char* key) { return AmountText(data.value(QLatin1String(key)).toDouble()); };
    TEFTPaymentOrder order;
    order.ActionIndex = 1; // pay
    order.TransactionId = data.value(QStringLiteral("TransactionID")).toString();
    order.GrossAmount = amount("GrossAmount");
    order.NetAmount = amount("NetAmount");
    order.VATAmount = amount("VATAmount");
    order.CashbackAmount = amount("CashbackAmount");
    order.CashbackLimit = amount("CashbackLimit");
    order.CurrencyCode = data.value(QStringLiteral("CurrencyCode")).toString();
    order.AdditionalData = data.value(QStringLiteral("AdditionalData")).toString();
    call.Execute(Protocol::Commands::OrvaAPI::BuildEFTPaymentCommand(order, call.CodePage()));
    return {};
}

TZelkOutcome ReadEFTPaymentState(TCall& call)
{
    const int kind = call.Int("InfoType");
    if (kind != CurrentTransactionInfo && kind != zfpitLastTransaction)
        return NotAvailable();
    const bool current = kind == CurrentTransactionInfo;
    const QByteArray answer = call.Session.SendAndReceive(
        current ? Protocol::Commands::OrvaAPI::EFTCurrentStateQuery : Protocol::Commands::OrvaAPI::EFTLastStateQuery,
        true);
    TEFTPaymentResultAnswer result;
    try {
        result
            = Protocol::Commands::OrvaAPI::ParseEFTPaymentResultAnswer(answer, current, call.Session.InputCodePage());
    } catch (const EOrvaAPIInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
    IZelkFPInfoPart state;
    state.Values << TZelkField { QStringLiteral("Result"), result.Result }
                 << TZelkField { QStringLiteral("ErrorCode"), result.ErrorCode }
                 << TZelkField { QStringLiteral("CardToken"), result.CardToken }
                 << TZelkField { QStringLiteral("Acquirer"), result.Acquirer }
                 << TZelkField { QStringLiteral("TerminalID"), result.TerminalID }
                 << TZelkField { QStringLiteral("TransactionID"), result.TransactionID }
                 << TZelkField { QStringLiteral("Amount"), result.Amount }
                 << TZelkField { QStringLiteral("Cashback"), result.Cashback };
    if (result.WithState)
        state.Values << TZelkField { QStringLiteral("StateCode"), result.StateCode }
                     << TZelkField { QStringLiteral("StateMessage"), result.StateMessage };
    return WithValues({ { QStringLiteral("Values"), state.ToVariant() } });
}

// ---------------------------------------------------------------------------
// Paper, card receipts and graphics

constexpr int PaperLengthRead = 112; // "Informacje o ilości papieru"
constexpr int GraphicListRead = 191; // "Indeksy zaprogramowanych grafik"
constexpr int DrawerCounterRead = 64; // "Ilość otwarć szuflady"
constexpr int DeviceIdOperation = 177; // "Identyfikator urządzenia"
constexpr int DeviceIdVariant = 0; // "Identyfikator"
constexpr int DrawerStateVariant = 9; // "Stan szuflady" of the device information
// The printouts of a card receipt: the printout and its copy after a key
// press, both without waiting, the printout alone.
constexpr int CopyAfterKeyPress = 0;
constexpr int CopyWithoutWaiting = 1;
constexpr int NoCopy = 2;

TZelkOutcome ReadPrintedPaperLength(TCall& call)
{
    const TPaperLengthAnswer paper
        = Answered(Protocol::Commands::Reads::ParsePaperLengthAnswer(ReadPlainAnswer(call, PaperLengthRead)),
            "printed paper length (\"@p\")");
    return WithValues({ { QStringLiteral("Millimetres"), IntOf(paper.Millimetres, "Millimetres") } });
}

// A read's reset command, as the read sends it.
void ResetRead(TCall& call, int operationId)
{
    TReadSpec spec;
    Protocol::Commands::Reads::TryGetReadCommand(operationId, spec);
    QByteArray request = spec.ResetRequest;
    if (spec.PrefixIgnoredParameter)
        request.prepend(Protocol::Encoding::EncodeForPrinter(call.Session.IgnoredParameter(), call.CodePage()));
    call.Execute(request);
}

TZelkOutcome ResetPrintedPaperLength(TCall& call)
{
    ResetRead(call, PaperLengthRead);
    return {};
}

TZelkOutcome ReadDeviceUniqueID(TCall& call)
{
    const TDeviceIdentifierAnswer id = Answered(Protocol::Commands::Reads::ParseDeviceIdentifierAnswer(
                                                    call.ReadVariantAnswer(DeviceIdOperation, DeviceIdVariant)),
        "device identifier (\"$DevID\")");
    const QString identifier = id.Identifier.trimmed();
    if (identifier.isEmpty())
        throw EProtocolAnswer(QStringLiteral("the printer's answer carries an empty device identifier."));
    return WithValues({ { QStringLiteral("DeviceUniqueID"), identifier } });
}

// ---------------------------------------------------------------------------
// Drawer

// The printer has one drawer, the control's number 0.
bool IsTheDrawer(TCall& call)
{
    return call.Int("DrawerNo") == 0;
}

TZelkOutcome OpenDrawer(TCall& call)
{
    if (!IsTheDrawer(call))
        return NotAvailable();
    call.Execute(Protocol::Commands::Control::BuildOpenDrawerCommand());
    return {};
}

// The state as the control gives it: 0 open, 1 closed, 2 no drawer.
TZelkOutcome CheckDrawer(TCall& call)
{
    if (!IsTheDrawer(call))
        return NotAvailable();
    const TDeviceInfoAnswer drawer = ReadDeviceInfo(call, DrawerStateVariant);
    // 0 open, 1 closed; any other state is a printer without a drawer.
    const int state = IntOf(drawer.Value("DrawerState"), "DrawerState");
    const int value = state == 0 || state == 1 ? state : 2;
    return WithValues({ { QStringLiteral("State"), value } });
}

TZelkOutcome ReadDrawerOpenCounter(TCall& call)
{
    if (!IsTheDrawer(call))
        return NotAvailable();
    const TDrawerCounterAnswer counter
        = Answered(Protocol::Commands::Reads::ParseDrawerCounterAnswer(ReadPlainAnswer(call, DrawerCounterRead)),
            "drawer opening counter (\"@dc\")");
    return WithValues({ { QStringLiteral("Counter"), IntOf(counter.Counter, "Counter") } });
}

TZelkOutcome ResetDrawerOpenCounter(TCall& call)
{
    if (!IsTheDrawer(call))
        return NotAvailable();
    ResetRead(call, DrawerCounterRead);
    return {};
}

// The numbers of the graphics programmed for printouts.
TZelkOutcome ReadPrintoutGraphicList(TCall& call)
{
    QVariantList list;
    for (const QString& field :
        Answered(Protocol::Commands::Reads::ParseProgrammedGraphicsAnswer(ReadPlainAnswer(call, GraphicListRead)),
            "programmed graphics (\"?f\")")
            .Numbers)
        list << IntOf(field, "Numbers");
    return WithValues({ { QStringLiteral("List"), list } });
}

// A card sale's receipt; the copy count and the prompt choose how the
// printer prints the copy.
TZelkOutcome CardReceipt(TCall& call)
{
    const QVariantMap card = call.Map("CardTransaction");
    const auto text = [&card](const char* key) { return card.value(QLatin1String(key)).toString(); };
    if (card.value(QStringLiteral("CardTransactionType")).toInt() != zfpcttSale)
        return NotAvailable();
    TEFTReceiptParams params;
    switch (call.Int("CopyCount")) {
    case 1:
        params.PrintingMode = NoCopy;
        break;
    case 2:
        params.PrintingMode = call.Arg("PromptUserOnCopy").toBool() ? CopyAfterKeyPress : CopyWithoutWaiting;
        break;
    default:
        return NotAvailable();
    }
    params.CashDesk = call.CashName();
    params.Cashier = call.CashierName();
    params.PrintInformations = !params.CashDesk.isEmpty() || !params.Cashier.isEmpty();
    params.Receipt = text("ReceiptNumber");
    params.Customer = text("Customer");
    params.TID = text("TerminalNumber");
    params.CardName = text("CardName");
    params.CardNumber = text("CardNumber");
    params.Month
        = QStringLiteral("%1").arg(card.value(QStringLiteral("CardExpMonth")).toInt(), 2, 10, QLatin1Char('0'));
    params.Year = QString::number(card.value(QStringLiteral("CardExpYear")).toInt());
    params.AuthorizationCode = text("AuthorizationCode");
    params.Amount = AmountText(TCurrency::FromVariant(card.value(QStringLiteral("Amount"))));
    call.Execute(Protocol::Commands::EFTReceipt::BuildEFTReceiptCommand(false, params, call.CodePage()));
    return {};
}

TZelkOutcome ReadBitmapCRC(TCall& call)
{
    if (call.Int("BitmapType") != btPrintout)
        return NotAvailable();
    Protocol::Commands::Graphic::TGraphicAnswer answer;
    CheckAnswered(
        Protocol::Commands::Graphic::ParseGraphicAnswer(
            call.Session.SendAndReceive(Protocol::Commands::Graphic::BuildChecksumCommand(call.Int("BitmapId")), true),
            answer),
        "graphic checksum (\"^f\")");
    return WithValues({ { QStringLiteral("CRC"), QString::fromLatin1(answer.Data.trimmed()) } });
}

TZelkOutcome DeleteBitmap(TCall& call)
{
    if (call.Int("BitmapType") != btPrintout)
        return NotAvailable();
    call.Execute(Protocol::Commands::Graphic::BuildDeleteCommand(call.Int("BitmapId")));
    return {};
}

// The picture of the file in one bit a dot, unscaled, into a slot of the
// printout graphics; no command carries attributes.
TZelkOutcome WriteBitmap(TCall& call)
{
    if (call.Int("BitmapType") != btPrintout || call.Int("BitmapAttrs") != 0)
        return NotAvailable();
    const QString fileName = call.String("BitmapFileName");
    QImage picture;
    if (!Img::Processing::LoadPicture(picture, fileName) || picture.isNull())
        return Refused(QStringLiteral("WriteBitmap: the picture %1 could not be read.").arg(fileName));
    QImage bits = Img::Processing::ToMonochrome(picture);
    const QByteArray text = Protocol::Commands::Graphic::EncodeGraphicHex(
        bits.width(), bits.height(), Img::Processing::MonochromeToBytes(bits));
    for (const QByteArray& command : Protocol::Commands::Graphic::BuildUploadCommands(call.Int("BitmapId"), text))
        call.Execute(command);
    return {};
}

// ---------------------------------------------------------------------------
// The goods database

constexpr int SalePossibilityRead = 25; // "Możliwość sprzedaży"

// The printer's answer says whether the name is blocked at the rate.
TZelkOutcome CheckSalePossibility(TCall& call)
{
    TReadInputSpec spec;
    Protocol::Commands::Reads::TryGetReadInputCommand(SalePossibilityRead, spec);
    const QByteArray request = Protocol::Commands::Reads::BuildReadInputRequest(
        spec, { call.String("Name"), call.String("TaxRate") }, call.CodePage());
    const TSalePossibilityAnswer possibility
        = Answered(Protocol::Commands::Reads::ParseSalePossibilityAnswer(call.Read(request, true, spec.ResponseHasCRC)),
            "sale possibility (\"$G\")");
    if (!possibility.Blocked)
        throw EProtocolAnswer(QStringLiteral("the printer's answer carries no sale state it knows."));
    return WithValues({ { QStringLiteral("CanBeSold"), !*possibility.Blocked } });
}

constexpr int CheckDatabaseMode = 0; // zfpdcmCheck

TZelkOutcome DatabaseCheckBegin(TCall& call)
{
    if (call.Int("Mode") != CheckDatabaseMode)
        return NotAvailable();
    call.Execute(Protocol::Commands::DatabaseTest::BuildDatabaseTestStart());
    return {};
}

TZelkOutcome DatabaseCheckItem(TCall& call)
{
    call.Execute(Protocol::Commands::DatabaseTest::BuildDatabaseTestItem(
        call.String("Name"), call.String("TaxRate"), call.CodePage()));
    return {};
}

TZelkOutcome DatabaseCheckFinish(TCall& call)
{
    call.Execute(
        Protocol::Commands::DatabaseTest::BuildDatabaseTestEnd(call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// Identification, headers, tax rates and servers

// The printer takes seven rates, A to G; the control's rates H to J must be
// unused.
constexpr int PrinterRateCount = 7;
constexpr double UnusedTaxRate = -1;
constexpr double ExemptTaxRate = -2;
// The rate command of the printer's own protocol with its seven rates.
constexpr int OwnRatesProtocol = 2; // "ORVANTA"
constexpr int SevenRatesCommand = 2;
constexpr int OwnPreparedProtocol = 0; // "ORVANTA"
// The header lines the longer header command carries.
constexpr int ShortHeaderLines = 8;
constexpr int LongHeaderLines = 10;

TZelkOutcome ProgramIDNo(TCall& call)
{
    const int mode = call.Int("Options"); // 0 training (RAM), 1 fiscal
    if (call.Int("Index") != 0 || !call.String("Text").isEmpty() || mode < 0 || mode > 1)
        return NotAvailable();
    TFiscalizationParams params;
    params.ProtocolIdx = Protocol::Commands::Fiscalization::ProtocolPolish;
    params.ModeIdx = mode;
    params.NIP1 = call.String("IDNo");
    call.Execute(Protocol::Commands::Fiscalization::BuildFiscalizationCommand(params, call.CodePage()));
    return {};
}

// The free-text header in Polish.
TZelkOutcome ProgramHeader(TCall& call)
{
    if (call.Int("Index") != 0 || call.Int("Options") != 0)
        return NotAvailable();
    call.Execute(Protocol::Commands::TextHeader::BuildTextHeaderCommand(Protocol::Commands::TextHeader::PolishLanguage,
        false, call.String("Header"), call.CashName(), call.CashierName(), call.CodePage()));
    return {};
}

// The structured header: a line of the printer has one alignment and one
// font, so its fields must agree on them.
TZelkOutcome ProgramPrintoutHeader(TCall& call)
{
    const QVariantList lines = call.Arg("Header").toList();
    if (lines.size() > LongHeaderLines)
        return NotAvailable();
    THeader header;
    for (const QVariant& value : lines) {
        THeaderLine line;
        const QVariantList fields = value.toMap().value(QStringLiteral("Fields")).toList();
        for (qsizetype index = 0; index < fields.size(); ++index) {
            const QVariantMap field = fields.at(index).toMap();
            const auto align = THeaderAlign(field.value(QStringLiteral("TextAlignment")).toInt());
            const bool bold = field.value(QStringLiteral("FontAttributes")).toInt() == faBoldFont;
            const THeaderFontAttrs font = bold ? THeaderFontAttrs(hfaBold) : THeaderFontAttrs();
            if (index == 0) {
                line.Align = align;
                line.Font = font;
            } else if (line.Align != align || line.Font != font) {
                return NotAvailable();
            }
            line.Fields << THeaderField { THeaderFieldKind(field.value(QStringLiteral("Kind")).toInt()),
                field.value(QStringLiteral("Text")).toString() };
        }
        header.Lines << line;
    }
    call.Execute(Protocol::Commands::Header::BuildHeaderWriteCommand(
        header, header.Lines.size() > ShortHeaderLines, call.CodePage()));
    return {};
}

// A rate as the rate commands take it: a percentage, empty for an unused
// rate, "ZW" for an exempt one.
QString TaxRateText(double rate)
{
    if (rate == UnusedTaxRate)
        return {};
    if (rate == ExemptTaxRate)
        return QStringLiteral("ZW");
    return RateText(rate);
}

std::optional<std::array<QString, PrinterRateCount>> PrinterRates(const QVariantList& rates)
{
    std::array<QString, PrinterRateCount> texts;
    for (qsizetype index = 0; index < rates.size(); ++index) {
        const double rate = rates.at(index).toDouble();
        if (index >= PrinterRateCount) {
            if (rate != UnusedTaxRate)
                return std::nullopt;
            continue;
        }
        texts[size_t(index)] = TaxRateText(rate);
    }
    return texts;
}

TZelkOutcome SetTaxRates(TCall& call, bool withDate)
{
    const std::optional<std::array<QString, PrinterRateCount>> rates = PrinterRates(call.Arg("Rates").toList());
    if (!rates)
        return NotAvailable();
    TSetTaxRatesRequest request;
    request.ProtocolIndex = OwnRatesProtocol;
    request.CommandIndex = SevenRatesCommand;
    request.WithDate = withDate;
    request.ConfirmationDate = withDate ? call.Double("ConfirmationDate") : 0;
    request.Rates = *rates;
    request.CashName = call.CashName();
    request.CashierName = call.CashierName();
    call.Execute(Protocol::Commands::TaxRates::BuildSetTaxRatesCommand(request, call.CodePage()));
    return {};
}

// Confirmed on the printer's keyboard.
TZelkOutcome ProgramTaxRates(TCall& call)
{
    return SetTaxRates(call, false);
}

// Confirmed by the date given.
TZelkOutcome ProgramTaxRatesNew(TCall& call)
{
    return SetTaxRates(call, true);
}

// Rates A to D that the printer applies at the time given; the others
// unused.
TZelkOutcome PrepareTaxRatesProgramming(TCall& call)
{
    const int mode = call.Int("Mode");
    if (mode != zfptrpActivate && mode != zfptrpDeactivate)
        return NotAvailable();
    const QVariantMap data = call.Map("Data");
    TPreparePTUChangeParams params;
    params.ProtocolIdx = OwnPreparedProtocol;
    params.ActionIdx = mode == zfptrpActivate ? 1 : 0;
    params.DateTime = data.value(QStringLiteral("DateTime")).toDouble();
    params.ConfirmationIdx = data.value(QStringLiteral("ConfirmationType")).toInt() == zfpctWithoutConfirmation ? 1 : 0;
    const char* const keys[] = { "TaxRateA", "TaxRateB", "TaxRateC", "TaxRateD" };
    for (size_t index = 0; index < std::size(keys); ++index)
        params.Rates[index] = TaxRateText(data.value(QLatin1String(keys[index])).toDouble());
    params.CashName = call.CashName();
    params.CashierName = call.CashierName();
    call.Execute(Protocol::Commands::PreparePTUChange::BuildPreparePTUChangeCommand(params, call.CodePage()));
    return {};
}

// The server types 1 to 5 are the printer's server kinds 0 to 4; the port
// is the one the address names, if any.
TZelkOutcome ReadServerInfo(TCall& call)
{
    constexpr int ServerKinds = 5;
    const int kind = call.Int("ServerType") - 1;
    if (kind < 0 || kind >= ServerKinds)
        return NotAvailable();
    const QByteArray answer
        = call.Session.SendAndReceive(Protocol::Commands::Online::BuildServerAddressQuery(kind), true);
    int answeredKind = -1;
    QString address;
    try {
        address = Protocol::Commands::Online::ParseServerAddress(answer, call.Session.InputCodePage(), answeredKind);
    } catch (const EOnlineInvalid& e) {
        throw EProtocolAnswer(e.Message());
    }
    if (answeredKind != kind)
        throw EProtocolAnswer(QStringLiteral("the printer answered another server than the one asked for."));
    static const QRegularExpression port(QStringLiteral(":(\\d{1,5})(?:/|$)"));
    const QRegularExpressionMatch match = port.match(address);
    return WithValues({ { QStringLiteral("Address"), address },
        { QStringLiteral("Port"), match.hasMatch() ? match.captured(1).toInt() : 0 } });
}

// ---------------------------------------------------------------------------
// Electronic copy, graphics read back and animations

// A picture file the control uploads: a larger one is no animation.
constexpr qint64 MaxAnimationFileBytes = 16 * 1024 * 1024;

// "ddmmyyyy" as the card reads give their ranges; nothing when it is no date.
std::optional<TDateTime> DayMonthYearDate(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4})$"));
    const QRegularExpressionMatch match = digits.match(text.trimmed());
    TDateTime date = 0;
    if (!match.hasMatch()
        || !Common::Conversions::TryEncodeDate(
            match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt(), date))
        return std::nullopt;
    return date;
}

using TCardRange = TProtocolZelkDevice::TState::TCardRange;

// The range the control gives as "RangeType", "Range1" and "Range2": dates
// written "ddmmyyyy" or document numbers. A refusal for what is neither.
std::optional<TZelkOutcome> CardRangeOf(TCall& call, const char* member, TCardRange& range)
{
    const int rangeType = call.Int("RangeType");
    if (rangeType == sdrtDates) {
        const std::optional<TDateTime> from = DayMonthYearDate(call.String("Range1"));
        const std::optional<TDateTime> to = DayMonthYearDate(call.String("Range2"));
        if (!from || !to)
            return Refused(QStringLiteral("%1: the dates %2 and %3 are not dates written ddmmyyyy.")
                               .arg(QLatin1String(member), call.String("Range1"), call.String("Range2")));
        range.ByDates = true;
        range.FromDate = *from;
        range.ToDate = *to;
    } else if (rangeType == sdrtNumbers) {
        range.FromNumber = call.String("Range1");
        range.ToNumber = call.String("Range2");
    } else {
        return NotAvailable();
    }
    return std::nullopt;
}

// One answer of the electronic copy's read, as it comes: the program does
// not interpret the data. An answer without data ends the read.
TZelkOutcome ReadECopyPacket(TCall& call, int action)
{
    TProtocolZelkDevice::TState::TECopyRead& read = *call.State.ECopyRead;
    const TCardRange& range = read.Range;
    const QString packet
        = call.Read(Protocol::Commands::ECopy::BuildReadCommand(false, action, range.ByDates, range.FromDate,
                        range.ToDate, range.FromNumber, range.ToNumber, call.CodePage()),
            true, true);
    const int index = read.NextPacket++;
    const bool ended = packet.isEmpty();
    if (ended)
        call.State.ECopyRead.reset();
    return WithValues({ { QStringLiteral("Packet"), packet }, { QStringLiteral("SDPacketIndex"), index },
        { QStringLiteral("SDEndOfData"), ended } });
}

// The read takes a range of dates or of document numbers from the card;
// no request names a file or the cache memory.
TZelkOutcome SDReadFirst(TCall& call)
{
    TProtocolZelkDevice::TState::TECopyRead read;
    if (const std::optional<TZelkOutcome> refusal = CardRangeOf(call, "SDReadFirst", read.Range))
        return *refusal;
    call.State.ECopyRead = read;
    constexpr int StartReading = 0;
    return ReadECopyPacket(call, StartReading);
}

TZelkOutcome SDReadNext(TCall& call)
{
    if (!call.State.ECopyRead)
        return Refused(QStringLiteral("SDReadNext: no read of the electronic copy is under way."));
    constexpr int ContinueReading = 1;
    return ReadECopyPacket(call, ContinueReading);
}

// The number of the last receipt, as the last receipt's summary gives it.
QString LastReceiptNumber(TCall& call)
{
    const qint64 number = Int64Of(ReadLastReceiptSummaryPiece(call).Value("ReceiptNumber"), "ReceiptNumber");
    if (number <= 0)
        throw EProtocolAnswer(QStringLiteral("the printer's last receipt has no number."));
    return QString::number(number);
}

// The reprint takes a range of dates ("ddmmyyyy") or of numbers, as the card
// reads do; the last receipt is the range of its number. The receipts of
// the card only, the types the control names.
TZelkOutcome PrintDocumentsFromECopy(TCall& call)
{
    constexpr int ReceiptsIndex = 1; // "Paragony"
    constexpr int CardIndex = 0; // "Kopia elektroniczna"
    if (call.Int("DocumentType") != zfecdtReceipt || call.Int("DataSource") != zfecdsCard)
        return NotAvailable();
    TCardRange range;
    if (call.Int("RangeType") == zfecrtLast) {
        range.FromNumber = LastReceiptNumber(call);
        range.ToNumber = range.FromNumber;
    } else if (const std::optional<TZelkOutcome> refusal = CardRangeOf(call, "PrintDocumentsFromECopy", range)) {
        return *refusal;
    }
    TECopyPrintoutsParams params;
    params.DocumentsIndex = ReceiptsIndex;
    params.SourceIndex = CardIndex;
    params.RangeIndex = range.ByDates ? 0 : 1;
    params.FromDate = range.FromDate;
    params.ToDate = range.ToDate;
    params.FromNumber = range.FromNumber.trimmed();
    params.ToNumber = range.ToNumber.trimmed();
    call.Execute(Protocol::Commands::Reports::BuildECopyPrintoutsCommand(params, call.CodePage()));
    return {};
}

// A picture as a 1-bit BMP file's bytes.
QByteArray MonochromeBmp(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return {};
    return bytes;
}

// The graphic of a printout slot read back, as a 1-bit picture file.
TZelkOutcome ReadBitmap(TCall& call)
{
    if (call.Int("BitmapType") != btPrintout)
        return NotAvailable();
    const int slot = call.Int("BitmapId");
    QByteArray text;
    try {
        text = Protocol::Commands::Graphic::ReadGraphicText(call.Session, slot);
    } catch (const EDeviceSession&) {
        throw;
    } catch (const Exception& e) {
        // The read's answers were not the graphic's.
        throw EProtocolAnswer(e.Message());
    }
    int width = 0;
    int height = 0;
    QByteArray bits;
    if (text.isEmpty() || !Protocol::Commands::Graphic::DecodeGraphicHex(text, width, height, bits) || width <= 0
        || height <= 0)
        return Refused(QStringLiteral("ReadBitmap: the printer holds no graphic %1.").arg(slot));
    QImage picture;
    Img::Processing::BytesToMonochrome(width, height, bits, picture);
    return WithValues({ { QStringLiteral("Bitmap"), MonochromeBmp(picture) } });
}

// The picture as WriteBitmap sends it: one bit a dot, unscaled. Its
// checksum is the printer's own: no command gives it for a file, so the
// output's name never carries it.
TZelkOutcome PrepareBitmapForDevice(TCall& call)
{
    const QString fileName = call.String("InputBitmapFileName");
    QImage picture;
    if (!Img::Processing::LoadPicture(picture, fileName) || picture.isNull())
        return Refused(QStringLiteral("PrepareBitmapForDevice: the picture %1 could not be read.").arg(fileName));
    return WithValues({ { QStringLiteral("Bitmap"), MonochromeBmp(Img::Processing::ToMonochrome(picture)) } });
}

// The name an animation is stored under; one the fields cannot carry is
// refused before anything is sent.
std::optional<QString> AnimationName(TCall& call)
{
    const QString name = call.String("FileId");
    if (name.isEmpty() || !Protocol::Commands::Animation::IsValidName(name))
        return std::nullopt;
    return name;
}

TZelkOutcome BadAnimationName(TCall& call, const char* member)
{
    return Refused(QStringLiteral("%1: the animation name \"%2\" cannot be sent.")
                       .arg(QLatin1String(member), call.String("FileId")));
}

// The whole file in its chunks, all built before the first is sent.
TZelkOutcome WriteAnimationFile(TCall& call)
{
    const std::optional<QString> name = AnimationName(call);
    if (!name)
        return BadAnimationName(call, "WriteAnimationFile");
    const QString fileName = call.String("FileName");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxAnimationFileBytes)
        return Refused(QStringLiteral("WriteAnimationFile: the file %1 could not be read.").arg(fileName));
    const QList<QByteArray> commands
        = Protocol::Commands::Animation::BuildUploadCommands(file.readAll(), *name, call.CodePage());
    if (commands.isEmpty())
        return Refused(QStringLiteral("WriteAnimationFile: the file %1 is empty.").arg(fileName));
    for (const QByteArray& command : commands)
        call.Execute(command);
    return {};
}

// An animation read's answer; one without the marker is not the read's.
QByteArray AnimationAnswer(TCall& call, const QByteArray& request, const char* what)
{
    const QByteArray answer = call.Session.SendAndReceive(request, true, true);
    CheckAnswered(answer.contains("@A"), what);
    return answer;
}

QString AnimationField(TCall& call, const QByteArray& request)
{
    return Protocol::Commands::Animation::ParseFirstField(
        AnimationAnswer(call, request, "animation field (\"@A\")"), call.Session.InputCodePage());
}

// A command on one stored animation.
TZelkOutcome ExecuteOnAnimation(TCall& call, const char* member, QByteArray (*build)(const QString&, int))
{
    const std::optional<QString> name = AnimationName(call);
    if (!name)
        return BadAnimationName(call, member);
    call.Execute(build(*name, call.CodePage()));
    return {};
}

TZelkOutcome ReadAnimationFileCRC(TCall& call)
{
    const std::optional<QString> name = AnimationName(call);
    if (!name)
        return BadAnimationName(call, "ReadAnimationFileCRC");
    return WithValues({ { QStringLiteral("CRC"),
        AnimationField(call, Protocol::Commands::Animation::BuildReadCRCRequest(*name, call.CodePage())) } });
}

TZelkOutcome DeleteAnimationFile(TCall& call)
{
    return ExecuteOnAnimation(call, "DeleteAnimationFile", Protocol::Commands::Animation::BuildDeleteCommand);
}

TZelkOutcome SetActiveAnimation(TCall& call)
{
    return ExecuteOnAnimation(call, "SetActiveAnimation", Protocol::Commands::Animation::BuildActivateCommand);
}

TZelkOutcome DeleteAllAnimationFiles(TCall& call)
{
    call.Execute(Protocol::Commands::Animation::BuildDeleteAllCommand());
    return {};
}

TZelkOutcome ReadAnimationFilesList(TCall& call)
{
    const QByteArray answer
        = AnimationAnswer(call, Protocol::Commands::Animation::BuildReadListRequest(), "animation list (\"@A\")");
    QVariantList ids;
    for (const QString& name : Protocol::Commands::Animation::ParseAnimationList(answer, call.Session.InputCodePage()))
        ids << name;
    return WithValues({ { QStringLiteral("FileIds"), ids } });
}

TZelkOutcome ReadActiveAnimation(TCall& call)
{
    return WithValues({ { QStringLiteral("FileId"),
        AnimationField(call, Protocol::Commands::Animation::BuildReadActiveNameRequest()) } });
}

// ---------------------------------------------------------------------------
// Extended API: receipts, their footer, the last receipt by entry, settings

// The payment values of the closings by index, and the payment type of the
// printer each is reported as; cash, the deposits and the change have
// fields of their own in the accept.
struct TPaymentValueRow
{
    int Index;
    int PaymentType;
};

constexpr TPaymentValueRow PaymentValueRows[] = {
    { zfppvtCard, 1 }, // "Karta"
    { zfppvtCheque, 2 }, // "Czek"
    { zfppvtVoucher, 3 }, // "Bon"
    { zfppvtTransfer, 8 }, // "Przelew"
};
constexpr int PaymentValueCount = 8;
using TPaymentValues = std::array<TCurrency, PaymentValueCount>;

// The control's rates A to J beyond the count used are not used.
constexpr int ControlRateCount = 10;

// Only the sale on-line is a receipt kind of the control; no command
// carries options of the opening.
TZelkOutcome OpenReceiptEx(TCall& call)
{
    if (call.Int("ReceiptType") != zfprtSale || call.Int("ReceiptMode") != zfprmOnline || call.Int("Options") != 0)
        return NotAvailable();
    return OpenReceipt(call);
}

// The accept with the payment values: cash, the other forms by their
// types, the deposits as one sum each and the change.
TZelkOutcome CloseWithPaymentValues(TCall& call, const TPaymentValues& values)
{
    TTransactionEnd3Params params;
    const double discount = call.Currency("Discount").ToDouble();
    params.DiscountType = discount == 0 ? 0 : DiscountKind(call.Int("DiscountType"), discount);
    if (discount != 0 && params.DiscountType == 0)
        return NotAvailable();
    params.Discount = discount == 0 ? QString() : AmountText(std::fabs(discount));
    params.CashDesk = call.Section("CashierTxtSections", 2);
    params.Cashier = call.Section("CashierTxtSections", 1);
    params.Total = AmountText(call.Currency("Total"));
    params.Displayed = AmountText(TCurrency());
    params.FooterLines = FooterLines(call);
    params.UseFooterLines = !params.FooterLines.isEmpty();
    const auto used = [&values](int index) { return values[size_t(index)].Value != 0; };
    const auto amount = [&values](int index) { return AmountText(values[size_t(index)]); };
    params.UseCash = used(zfppvtCash);
    if (params.UseCash)
        params.Cash = amount(zfppvtCash);
    for (const TPaymentValueRow& row : PaymentValueRows)
        if (used(row.Index))
            params.Payments << TTransactionEnd3Payment { row.PaymentType, amount(row.Index), QString() };
    if (used(zfppvtDepositIn))
        params.DepositsIn << TTransactionEnd3Deposit { AmountText(Absolute(values[size_t(zfppvtDepositIn)])), {}, {} };
    if (used(zfppvtDepositOut))
        params.DepositsOut << TTransactionEnd3Deposit { AmountText(Absolute(values[size_t(zfppvtDepositOut)])), {},
            {} };
    params.UseChange = used(zfppvtRest);
    if (params.UseChange)
        params.Change = amount(zfppvtRest);
    call.Execute(Protocol::Commands::TransactionEnd3::BuildTransactionEnd3Command(params, call.CodePage()));
    return {};
}

TZelkOutcome CloseReceiptEx(TCall& call)
{
    const QVariantMap payments = call.Map("Payments");
    TPaymentValues values {};
    values[size_t(zfppvtCash)] = TCurrency::FromVariant(payments.value(QStringLiteral("Cash")));
    values[size_t(zfppvtCard)] = TCurrency::FromVariant(payments.value(QStringLiteral("Card")));
    return CloseWithPaymentValues(call, values);
}

TZelkOutcome CloseReceiptExIR(TCall& call)
{
    const QVariantList payments = call.Arg("IRPaymentValues").toList();
    TPaymentValues values {};
    for (qsizetype index = 0; index < payments.size() && index < PaymentValueCount; ++index)
        values[size_t(index)] = TCurrency::FromVariant(payments.at(index));
    return CloseWithPaymentValues(call, values);
}

// The lines after the fiscal part of a receipt closed with its footer open.
TZelkOutcome FinalizeReceiptPaymentItems(TCall& call)
{
    call.Execute(Protocol::Commands::AdditionalLines::BuildPaymentSettlementCommand());
    return {};
}

// A deposit line of the footer; the footer has no line that cancels one.
TZelkOutcome DepositItem2(TCall& call)
{
    const int type = call.Int("DepositType");
    const TCurrency value = call.Currency("Value");
    if ((type != zfpdtDepositIn && type != zfpdtDepositOut) || value.Value < 0)
        return NotAvailable();
    call.Execute(Protocol::Commands::AdditionalLines::BuildDepositLineCommand(type == zfpdtDepositOut,
        call.String("Name"), QuantityText(std::fabs(call.Double("Quantity")), call.String("QuantityUnit")),
        AmountText(value), call.CodePage()));
    return {};
}

TZelkOutcome DefineFooterTxtSection(TCall& call)
{
    call.Execute(
        Protocol::Commands::AdditionalLines::BuildInfoLinesCommand(false, TextsOf(call.Arg("Lines")), call.CodePage()));
    return {};
}

// A transaction of the payment terminal; an answer without any value is
// none.
std::optional<QVariantMap> EFTTransactionOf(const TLastReceiptAnswer& answer)
{
    if (!answer.EFTData)
        return std::nullopt;
    const TLastReceiptEFTData& data = *answer.EFTData;
    const std::pair<const char*, QString> fields[] = {
        { "EReceiptTransactionID", data.EReceiptTransactionID.trimmed() },
        { "CardToken", data.CardToken.trimmed() },
        { "Agent", data.Agent.trimmed() },
        { "TerminalID", data.TerminalID.trimmed() },
        { "TransactionID", data.TransactionID.trimmed() },
    };
    QVariantMap values;
    bool any = false;
    for (const auto& [key, value] : fields) {
        any = any || !value.isEmpty();
        values.insert(QLatin1String(key), value);
    }
    return any ? std::optional<QVariantMap>(values) : std::nullopt;
}

// A cash-back paid out; an empty or zero amount is none.
std::optional<QVariantMap> CashbackOf(const TLastReceiptAnswer& answer)
{
    const QString text = answer.Cashback ? answer.Cashback->Amount.trimmed() : QString();
    if (text.isEmpty())
        return std::nullopt;
    IZelkFPAmount cashback;
    cashback.Value = CurrencyOf(text, "Amount");
    if (cashback.Value.Value == 0)
        return std::nullopt;
    return cashback.ToVariant();
}

std::optional<QVariantMap> EntryAt(TCall& call, TLastReceiptKind kind, int index, TEntryOf entryOf)
{
    const TLastReceiptAnswer answer = ReadLastReceiptPiece(call, kind, index);
    return answer.IsEnd ? std::nullopt : entryOf(answer);
}

// Every entry up to the first the printer does not give.
TZelkOutcome ReadEntries(TCall& call, TLastReceiptKind kind, TEntryOf entryOf, const char* name)
{
    QVariantList entries;
    for (int index = 0; index <= Protocol::Commands::LastReceipt::MaxIndex; ++index) {
        const std::optional<QVariantMap> entry = EntryAt(call, kind, index, entryOf);
        if (!entry)
            break;
        entries << *entry;
    }
    return WithValues({ { QLatin1String(name), entries } });
}

// The entry of the index; there is none at a negative index.
TZelkOutcome ReadOneEntry(TCall& call, TLastReceiptKind kind, TEntryOf entryOf)
{
    const int index = call.Int("Index");
    const std::optional<QVariantMap> entry = index < 0 || index > Protocol::Commands::LastReceipt::MaxIndex
        ? std::nullopt
        : EntryAt(call, kind, index, entryOf);
    if (!entry)
        return WithValues({ { QStringLiteral("Empty"), true } });
    return WithValues({ { QStringLiteral("Empty"), false }, { QStringLiteral("Entry"), *entry } });
}

// The plain form of the line is the one the control names.
TZelkOutcome ReadLastReceiptItem(TCall& call)
{
    if (call.Int("ItemType") != zfpritWithoutSubtotalsAndDiscounts)
        return NotAvailable();
    return ReadOneEntry(call, lrkItem, LastReceiptItem);
}

TZelkOutcome ReadLastReceiptPaymentForm(TCall& call)
{
    return ReadOneEntry(call, lrkPaymentForm, LastReceiptPayment);
}

TZelkOutcome ReadLastReceiptDeposit(TCall& call)
{
    return ReadOneEntry(call, lrkDeposit, LastReceiptDeposit);
}

TZelkOutcome ReadLastReceiptEFTTransactions(TCall& call)
{
    return ReadEntries(call, lrkEFTData, EFTTransactionOf, "EFTTransactions");
}

TZelkOutcome ReadLastReceiptEFTCashbacks(TCall& call)
{
    return ReadEntries(call, lrkCashback, CashbackOf, "EFTCashbacks");
}

TZelkOutcome ReadLastReceiptEFTTransaction(TCall& call)
{
    return ReadOneEntry(call, lrkEFTData, EFTTransactionOf);
}

TZelkOutcome ReadLastReceiptEFTCashback(TCall& call)
{
    return ReadOneEntry(call, lrkCashback, CashbackOf);
}

// The backend checks every command's result by asking the printer for it:
// that is the one mode of the control, and setting it again tells the
// printer once more. No other mode would let the results be checked.
TZelkOutcome SetErrorMode(TCall& call)
{
    if (call.Int("ErrorMode") != zfpemSendErrorCodeOnRequest)
        return Refused(QStringLiteral("SetErrorMode: the control checks every command's result by asking the "
                                      "printer for it; no other error mode is available."));
    call.Session.SetErrorHandlingMode(ehmQueryResults);
    call.Session.ApplyErrorHandlingMode();
    return {};
}

TZelkOutcome SetPeriodicalServiceDate(TCall& call)
{
    call.Execute(Protocol::Commands::InspectionDate::BuildInspectionDaysCommand(
        QString::number(call.Int("Days")), call.String("ServicePhone"), call.CodePage()));
    return {};
}

// The printer's seven rates from the control's ten, confirmed on the
// printer's keyboard. No command carries the rates' names or texts.
TZelkOutcome ProgramRates(TCall& call, int used, const QVariantList& rates)
{
    QVariantList list;
    for (int index = 0; index < ControlRateCount; ++index)
        list << (index < used ? rates.value(index, UnusedTaxRate) : QVariant(UnusedTaxRate));
    const std::optional<std::array<QString, PrinterRateCount>> texts = PrinterRates(list);
    if (!texts)
        return NotAvailable();
    TSetTaxRatesRequest request;
    request.ProtocolIndex = OwnRatesProtocol;
    request.CommandIndex = SevenRatesCommand;
    request.Rates = *texts;
    request.CashName = call.CashName();
    request.CashierName = call.CashierName();
    call.Execute(Protocol::Commands::TaxRates::BuildSetTaxRatesCommand(request, call.CodePage()));
    return {};
}

bool HasText(const QVariantMap& names)
{
    for (auto value = names.cbegin(); value != names.cend(); ++value)
        if (value.key() != QLatin1String("TAXRatesUsed") && !value.value().toString().isEmpty())
            return true;
    return false;
}

TZelkOutcome ProgramTaxRatesEx(TCall& call)
{
    if (HasText(call.Map("Names")) || HasText(call.Map("Infos")))
        return NotAvailable();
    const QVariantMap rates = call.Map("Rates");
    QVariantList list;
    for (int index = 0; index < ControlRateCount; ++index)
        list << rates.value(QStringLiteral("TAX%1Rate").arg(QChar(u'A' + index)), UnusedTaxRate);
    return ProgramRates(call, rates.value(QStringLiteral("TAXRatesUsed")).toInt(), list);
}

TZelkOutcome ProgramTaxRatesExIR(TCall& call)
{
    return ProgramRates(call, call.Int("IRTaxRatesUsed"), call.Arg("IRTaxRates").toList());
}

// The start of a printout with the options of the control's open
// parameters; one left open is ended first when asked.
TZelkOutcome NonFiscalPrintoutOpen(TCall& call)
{
    const QVariantMap open = call.Map("OpenParameters");
    const auto flag = [&open](const char* key) { return open.value(QLatin1String(key)).toBool(); };
    TNonFiscalPrintout printout = PrintoutPackets(call.Int("PrintoutID"));
    printout.HeaderId = QString::number(call.Int("HeaderID"));
    printout.OptionMargin = flag("InsertLeftMargin");
    printout.OptionCopyOnly = flag("RegisterWithoutPrinting");
    printout.OptionNoHeader = flag("SkipPrintoutHeaderPrinting");
    printout.OptionNoStripes = flag("WithoutLeftAndRightNIEFISKALNY");
    printout.SendHeader = true;
    if (flag("CancelPreviousNonFiscalPrintout") && ReadStatus(call).NonFiscalPrintoutIsOpen()) {
        TNonFiscalPrintout end = PrintoutPackets(0);
        end.SendFooter = true;
        end.IndependentFooter = true;
        SendPackets(call, end);
    }
    SendPackets(call, printout);
    return {};
}

// The end packet has no field for the cashier or the checkout.
TZelkOutcome NonFiscalPrintoutClose(TCall& call)
{
    const QVariantMap close = call.Map("CloseParameters");
    if (!close.value(QStringLiteral("Cashier")).toString().isEmpty()
        || !close.value(QStringLiteral("Checkout")).toString().isEmpty())
        return NotAvailable();
    const std::optional<TNonFiscalPrintout> end = EndOf(call.Int("PrintoutID"),
        close.value(QStringLiteral("SystemNumber")).toString(), TextsOf(close.value(QStringLiteral("FooterLines"))));
    if (!end)
        return NotAvailable();
    SendPackets(call, *end);
    return {};
}

// ---------------------------------------------------------------------------
// Fiscal and protected memory

// The command versions of the fiscal-memory read: the range types with "E"
// ask for the extended one.
constexpr int BasicFiscalMemoryVersion = 0;
constexpr int ExtendedFiscalMemoryVersion = 1;

// The device information's variant that reads the protected memory ("210#s").
constexpr int ProtectedMemoryVariant = 11;
constexpr int RepositoryTransmissionsRead = 154; // "?PROC"

// Every document type of the protected memory.
constexpr int AllJPKDocumentTypes = 0x1FF;

bool ByNumber(int rangeType)
{
    return rangeType == fmrtNumber || rangeType == fmrtNumberE;
}

bool KnownRangeType(int rangeType)
{
    return rangeType >= fmrtDate && rangeType <= fmrtNumberE;
}

// The start request of a read: the printer keeps the position; what it
// answers to the request is dropped with the next one.
TZelkOutcome StartFiscalMemoryRead(TCall& call, int version, bool byNumber, const QVariant& from, const char* member)
{
    using namespace Protocol::Commands::FiscalMemory;
    if (byNumber && from.toLongLong() < 0)
        return Refused(QStringLiteral("%1: a record number cannot be negative.").arg(QLatin1String(member)));
    const QString dateText = byNumber ? QString() : FormatStartMoment(DateValue(from));
    const QString numberText = byNumber ? QString::number(from.toLongLong()) : QString();
    call.Session.SendPacket(BuildStartRequest(version, byNumber, dateText, numberText, call.CodePage()), true);
    call.State.FiscalMemoryVersion = version;
    call.State.FiscalMemoryRecords = 0;
    return {};
}

// The next record of the read a start began: its type (the control's end of
// data for the end record), its lines as named values, and whether the
// fiscal memory has no more records.
TZelkOutcome NextFiscalMemoryRecord(TCall& call, const char* member)
{
    using namespace Protocol::Commands::FiscalMemory;
    if (!call.State.FiscalMemoryVersion)
        return Refused(QStringLiteral("%1: no fiscal-memory read has been started.").arg(QLatin1String(member)));
    const QByteArray request = BuildNextRecordRequest(*call.State.FiscalMemoryVersion, false);
    const TFiscalMemoryRecordAnswer record
        = ParseRecord(Common::Windows1250::Decode(call.Session.SendAndReceive(request, true, false)),
            ++call.State.FiscalMemoryRecords);
    // A record of a type the printer does not name is none either.
    Answered(record.Values, "fiscal-memory record of a known type (\"#X\")");
    IZelkFPInfoPart values;
    values.Values << TZelkField { QStringLiteral("RecordType"), record.IsEnd ? int(zfmrtEndOfData) : record.Type }
                  << TZelkField { QStringLiteral("RecordNumber"), record.Number };
    values.Values += FieldsOf(record.Values);
    return WithValues(
        { { QStringLiteral("Values"), values.ToVariant() }, { QStringLiteral("FMEndOfData"), record.IsEnd } });
}

TZelkOutcome SetFirstFiscalMemoryRecordByNo(TCall& call)
{
    return StartFiscalMemoryRead(
        call, BasicFiscalMemoryVersion, true, call.Arg("RecordNo"), "SetFirstFiscalMemoryRecordByNo");
}

TZelkOutcome SetFirstFiscalMemoryRecordByDate(TCall& call)
{
    return StartFiscalMemoryRead(
        call, BasicFiscalMemoryVersion, false, call.Arg("Date"), "SetFirstFiscalMemoryRecordByDate");
}

TZelkOutcome ReadFiscalMemoryRecord(TCall& call)
{
    return NextFiscalMemoryRecord(call, "ReadFiscalMemoryRecord");
}

TZelkOutcome FMReadFirst(TCall& call)
{
    const int rangeType = call.Int("RangeType");
    if (!KnownRangeType(rangeType))
        return NotAvailable();
    const int version
        = rangeType == fmrtDateE || rangeType == fmrtNumberE ? ExtendedFiscalMemoryVersion : BasicFiscalMemoryVersion;
    const TZelkOutcome started
        = StartFiscalMemoryRead(call, version, ByNumber(rangeType), call.Arg("Range"), "FMReadFirst");
    if (started.LastError != 0)
        return started;
    return NextFiscalMemoryRecord(call, "FMReadFirst");
}

TZelkOutcome FMReadNext(TCall& call)
{
    return NextFiscalMemoryRecord(call, "FMReadNext");
}

TZelkOutcome SetReadFMEventRange(TCall& call)
{
    using namespace Protocol::Commands::Events;
    const int rangeType = call.Int("RangeType");
    if (!KnownRangeType(rangeType))
        return NotAvailable();
    const QVariant from = call.Arg("RangeBeg");
    const QVariant to = call.Arg("RangeEnd");
    call.Execute(ByNumber(rangeType) ? BuildNumberRangeCommand(
                     QString::number(from.toLongLong()), QString::number(to.toLongLong()), call.CodePage())
                                     : BuildDateRangeCommand(DateValue(from), DateValue(to)));
    return {};
}

// The next event of the range; the end record is the event without data.
TZelkOutcome ReadFMEvent(TCall& call)
{
    using namespace Protocol::Commands::Events;
    const TEventChunk event = Answered(DecodeEventRecord(Common::Windows1250::Decode(
                                           call.Session.SendAndReceive(BuildNextRecordRequest(), true, false))),
        "event record (\"40#X\" and its number, type and size)");
    IZelkFPInfoPart values;
    if (event.Type == 0) {
        values.Values << TZelkField { QStringLiteral("DataSize"), 0 };
        return WithValues({ { QStringLiteral("Values"), values.ToVariant() } });
    }
    // A type without a name: the read cannot go on.
    if (!event.ContinueReading)
        throw EProtocolAnswer(QStringLiteral("the printer's event record is of a type it does not name."));
    values.Values << TZelkField { QStringLiteral("DataSize"), event.DataSize }
                  << TZelkField { QStringLiteral("Number"), event.Number }
                  << TZelkField { QStringLiteral("Event"),
                         Protocol::Translation::TranslateText(RecordTypeName(event.Type)) }
                  << TZelkField { QStringLiteral("Data"), event.Data };
    return WithValues({ { QStringLiteral("Values"), values.ToVariant() } });
}

// The protected memory's state: the last JPK id first, then the values of
// the device information.
TZelkOutcome ReadProtectedMemoryInfo(TCall& call)
{
    const TDeviceInfoAnswer memory = ReadDeviceInfo(call, ProtectedMemoryVariant);
    IZelkFPInfoPart info;
    info.Values << TZelkField { QStringLiteral("LastJPKID"), Int64Of(memory.Value("LastJPKID"), "LastJPKID") };
    // The last JPK id is given as a number above.
    for (const TZelkField& field : FieldsOf(memory))
        if (field.Name != QLatin1String("LastJPKID"))
            info.Values << field;
    return WithValues({ { QStringLiteral("Values"), info.ToVariant() } });
}

constexpr qsizetype MaxJPKCharacters = 64 * 1024 * 1024;

// One document of the protected memory by its JPK id, of the types of the
// mask: the data of its chunks, the first request first, until the printer
// sends the last one.
TZelkOutcome ReadJPKDocument(TCall& call, const char* member, qint64 id, int typeMask)
{
    using namespace Protocol::Commands::JPK;
    QString content;
    for (bool first = true;; first = false) {
        const QByteArray request = BuildChunkRequest(first, id, false, typeMask);
        const TJPKResult chunk
            = DecodeChunk(Common::Windows1250::Decode(call.Session.SendAndReceive(request, true, false)), id, id + 1);
        if (chunk.Status == 9)
            return Refused(QStringLiteral("%1: the printer sent no document with the JPK id %2.")
                               .arg(QLatin1String(member))
                               .arg(id));
        // The parser reads -1 for an answer without "@PMD" or its status.
        CheckAnswered(chunk.Status >= 0 && chunk.Status <= 2, "JPK document (\"@PMD\" and a status it knows)");
        content += chunk.Data;
        if (chunk.EndOfFile)
            break;
        // A printer that never sends the last chunk must not fill the memory.
        if (content.size() > MaxJPKCharacters)
            throw EProtocolAnswer(
                QStringLiteral("the printer's JPK document has no end within %1 characters.").arg(MaxJPKCharacters));
    }
    return WithValues({ { QStringLiteral("Content"), content } });
}

TZelkOutcome ReadJPK(TCall& call)
{
    if (call.Int("ContentType") != zfpctJPK)
        return NotAvailable();
    return ReadJPKDocument(call, "ReadJPK", call.Arg("JPKID").toLongLong(), AllJPKDocumentTypes);
}

TZelkOutcome ReadRepositoryDataTransferInfo(TCall& call)
{
    const TRepositoryTransmissionsAnswer transmissions
        = Answered(Protocol::Commands::Reads::ParseRepositoryTransmissionsAnswer(
                       ReadPlainAnswer(call, RepositoryTransmissionsRead)),
            "repository transmissions (\"?PROC\")");
    const qint64 last = Int64Of(transmissions.LastJPK, "LastJPK");
    const qint64 shipped = Int64Of(transmissions.LastShippedJPK, "LastShippedJPK");
    return WithValues({ { QStringLiteral("LastShippingDate"), transmissions.LastShippingDate.trimmed() },
        { QStringLiteral("LastCorrectShippingDate"), transmissions.LastCorrectShippingDate.trimmed() },
        // The documents after the last one shipped wait for shipping.
        { QStringLiteral("JPKToShipCount"), qMax<qint64>(0, last - shipped) },
        { QStringLiteral("LastShippedJPK"), shipped } });
}

// The document types of the copies (the protected memory's type bits) and
// the printout types of the copy order that print them.
struct TCopyTypeRow
{
    int DocumentTypes;
    int PrintoutType; // Protocol::Commands::Online, TProtectedMemoryPrintouts
};

constexpr TCopyTypeRow CopyTypeRows[] = {
    { 0x2, 0 }, // receipts
    { 0x8, 1 }, // invoices
    { 0x1, 2 }, // fiscal reports
    { 0x20, 2 }, // daily reports
    { 0x1 | 0x20, 2 }, // reports of both kinds
    { 0x40, 3 }, // non-fiscal printouts
    { 0x80, 4 }, // events
    { 0x4, 5 }, // cancelled receipts
    { 0x10, 6 }, // cancelled invoices
    { AllJPKDocumentTypes, 7 }, // any document
};

// The copies of the documents of one printout type in a number range,
// printed as they are kept or as non-fiscal printouts.
TZelkOutcome PrintCopyOfDocumentsFromGroup(TCall& call)
{
    const int types = call.Int("DocumentTypes");
    const int mode = call.Int("PrintMode");
    const TCopyTypeRow* row = nullptr;
    for (const TCopyTypeRow& candidate : CopyTypeRows)
        if (candidate.DocumentTypes == types)
            row = &candidate;
    if (call.Int("RangeType") != zfpctNumbers || !row
        || (mode != zfppmUnformattedPrintout && mode != zfnpmAsNonFiscalPrintout))
        return NotAvailable();
    TProtectedMemoryPrintouts params;
    params.PrintoutTypeIndex = row->PrintoutType;
    params.RangeTypeIndex = 2; // numbers
    params.PrintingModeIndex = mode;
    params.FromNumber = QString::number(call.Arg("RangeBeg").toLongLong());
    params.ToNumber = QString::number(call.Arg("RangeEnd").toLongLong());
    call.Execute(Protocol::Commands::Online::BuildProtectedMemoryPrintoutsCommand(params, call.CodePage()));
    return {};
}

// The data of the documents of the types in a range of printout numbers.
TZelkOutcome PrintCopyOfDocumentsByType(TCall& call)
{
    const int types = call.Int("DocumentType");
    if (call.Int("RangeType") != zfpctNumbers || types <= 0 || (types & ~AllJPKDocumentTypes) != 0)
        return NotAvailable();
    TProtectedMemoryDocument params;
    params.RangeTypeIndex = 1; // printout numbers
    params.DocumentTypesMask = types;
    params.FromNumber = QString::number(call.Arg("RangeBeg").toLongLong());
    params.ToNumber = QString::number(call.Arg("RangeEnd").toLongLong());
    call.Execute(Protocol::Commands::Online::BuildProtectedMemoryDocumentCommand(params, call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// Pharmacy

// The print flags each pharmacy printout carries. The print
// flags name the lines to print; a line no flag names is not printed, and a
// flag the printout has no line for is not available.
constexpr int DrugEvaluationFlags = zfpfLimit | zfpfReimbursement;
constexpr int CompoundedDrugFlags = zfpfProfit;
constexpr int DrugListFlags = zfpfLimit | zfpfReimbursement | zfpfProfit;
// The printer's own forms of the compounded drug ("@l") and of the drug
// list ("@r").
constexpr int OwnCompoundedDrugForm = 0;
constexpr int OwnDrugListForm = 0;
// The cash-desk report with the seven rates A to G.
constexpr int SevenRatesReport = 1;

QString MapText(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

QString MapAmount(const QVariantMap& map, const char* key)
{
    return AmountText(TCurrency::FromVariant(map.value(QLatin1String(key))));
}

// A quantity with the decimals it has ("1", "2.5") and its unit after a
// blank.
QString PharmacyQuantity(const QVariant& quantity, const QString& unit)
{
    QString text = TCurrency::FromVariant(quantity).ToString();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

// "yyyy-mm-dd"; empty for no date.
QString PharmacyDate(const QVariant& value)
{
    QDate date;
    int msecOfDay = 0;
    if (value.toDouble() == 0 || !Common::Conversions::DecodeDateTime(value.toDouble(), date, msecOfDay))
        return {};
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// One drug's evaluation ("*w"). Printed only where the printout has a
// field: the medicine's ingredients and additional lines, the valuation's
// taxa laborum, margin, value, limit amounts and additional lines, and the
// taker and maker are not.
TZelkOutcome DrugEvaluation(
    TCall& call, const QVariantMap& medicine, const QVariantMap& valuation, const QVariantMap& staff, int flags)
{
    if ((flags & ~DrugEvaluationFlags) != 0)
        return NotAvailable();
    TDrugEvaluation params;
    params.SkipLimit = (flags & zfpfLimit) == 0;
    params.SkipRefund = (flags & zfpfReimbursement) == 0;
    params.SkipOverLimit = true;
    params.SkipSurcharge = true;
    params.SkipBaseCharge = true;
    params.Nazwa = MapText(medicine, "Name");
    params.PostacDawka = MapText(medicine, "Dose");
    params.Opakowanie = MapText(medicine, "Packet");
    params.PTU = MapText(valuation, "TaxRateName");
    params.Ilosc = PharmacyQuantity(medicine.value(QStringLiteral("Quantity")), MapText(medicine, "QuantityUnit"));
    params.KasaNr = MapText(staff, "CashDesk");
    params.Platne = MapText(valuation, "PaymentForm");
    params.Recepta = MapText(medicine, "Prescription");
    params.RefundacjaOpis = MapText(valuation, "ReimbursementDescription");
    params.Wydal = MapText(staff, "Seller");
    params.Data = PharmacyDate(valuation.value(QStringLiteral("Date")));
    params.IloscLekospis = MapText(valuation, "QuantityInMedicineList");
    params.Pacjent = MapText(valuation, "Patient");
    params.Lekarz = MapText(valuation, "Doctor");
    params.Refundator = MapText(valuation, "Reimburser");
    params.Wojewodztwo = MapText(valuation, "Province");
    params.Wartosc = MapAmount(medicine, "Amount");
    params.Cena = MapAmount(medicine, "Price");
    params.VAT = MapAmount(valuation, "TaxAmount");
    params.Oplata = MapAmount(valuation, "Charge");
    params.Limit = MapAmount(medicine, "Limit");
    params.PonadLimit = MapAmount(valuation, "OverLimit");
    params.Doplata = MapAmount(valuation, "ExtraCharge");
    params.OplataPodst = MapAmount(valuation, "BasicCharge");
    params.Refundacja = MapAmount(valuation, "Reimbursement");
    call.Execute(Protocol::Commands::Pharmacy::BuildDrugEvaluationCommand(params, call.CodePage()));
    return {};
}

// A compounded drug's evaluation in the printer's own form ("@l"), which
// prints every person; an ingredient's unit goes with its quantity. Not
// printed: the additional lines of the medicine and of its ingredients.
TZelkOutcome CompoundedDrugEvaluation(
    TCall& call, const QVariantMap& medicine, const QVariantMap& valuation, const QVariantMap& staff, int flags)
{
    if ((flags & ~CompoundedDrugFlags) != 0)
        return NotAvailable();
    TPrescriptionDrugEvaluation params;
    params.ProtocolIndex = OwnCompoundedDrugForm;
    params.DrukujMarze = (flags & zfpfProfit) != 0;
    params.Nazwa = MapText(medicine, "Name");
    params.Recepta = MapText(medicine, "Prescription");
    params.Ilosc = PharmacyQuantity(medicine.value(QStringLiteral("Quantity")), MapText(medicine, "QuantityUnit"));
    params.Przyjal = MapText(staff, "Taker");
    params.Zestawil = MapText(staff, "Maker");
    params.Wydal = MapText(staff, "Seller");
    params.PTU = MapText(valuation, "TaxRateName");
    params.Wartosc = MapAmount(medicine, "Amount");
    params.VAT = MapAmount(valuation, "TaxAmount");
    params.TaxaLaborum = MapAmount(valuation, "TaxaLaborum");
    params.Oplata = MapAmount(valuation, "Charge");
    params.Marza = MapAmount(valuation, "Profit");
    params.Pacjent = MapText(valuation, "Patient");
    params.Lekarz = MapText(valuation, "Doctor");
    params.Refundator = MapText(valuation, "Reimburser");
    params.Wojewodztwo = MapText(valuation, "Province");
    for (const QVariant& value : medicine.value(QStringLiteral("Ingredients")).toList()) {
        const QVariantMap ingredient = value.toMap();
        params.Components << QStringList { MapText(ingredient, "Name"),
            PharmacyQuantity(ingredient.value(QStringLiteral("Quantity")), MapText(ingredient, "Unit")),
            MapAmount(ingredient, "Amount") };
    }
    call.Execute(Protocol::Commands::Pharmacy::BuildPrescriptionDrugEvaluationCommand(params, call.CodePage()));
    return {};
}

// A drug; the last argument would end a list of valuations, which no
// printout does.
TZelkOutcome MedicineValuation(TCall& call)
{
    if (call.Arg("Last").toBool())
        return NotAvailable();
    const QVariantMap medicine = call.Map("Medicine");
    const QVariantMap valuation = call.Map("Valuation");
    const QVariantMap staff = call.Map("Staff");
    switch (call.Int("Action")) {
    case zfaMedicineValuation:
        return DrugEvaluation(call, medicine, valuation, staff, call.Int("PrintFlags"));
    case zfaRecipeMedicineValuationORVANTA:
        return CompoundedDrugEvaluation(call, medicine, valuation, staff, call.Int("PrintFlags"));
    default:
        return NotAvailable();
    }
}

// The values of a prescription line, in the control's order.
enum TPrescriptionValue
{
    pvPrescription,
    pvName,
    pvDose,
    pvPacket,
    pvQuantity,
    pvUnit,
    pvPrice,
    pvValue,
    pvReimbursement,
    pvLimit,
    pvValueToLimit,
    pvTaxRate,
    pvTaxAmount,
    pvCharge,
    PrescriptionValueCount
};

// A prescription's drugs in the printer's own drug-list form ("@r"). Not
// printed: a line's tax amount and additional lines, the valuation's
// additional lines.
TZelkOutcome PrescriptionValuation(TCall& call)
{
    const int flags = call.Int("PrintFlags");
    if (call.Int("Action") != zfaPrescriptionValuationORVANTA || (flags & ~DrugListFlags) != 0)
        return NotAvailable();
    const QVariantMap prescription = call.Map("Prescription");
    const QVariantMap valuation = call.Map("Valuation");
    const QVariantMap staff = call.Map("Staff");
    TDrugListEvaluation params;
    params.ProtocolIndex = OwnDrugListForm;
    params.DrukujRefundacje = (flags & zfpfReimbursement) != 0;
    params.DrukujLimit = (flags & zfpfLimit) != 0;
    params.DrukujMarze = (flags & zfpfProfit) != 0;
    params.Recepta = MapText(prescription, "Name");
    params.Numer = MapText(prescription, "Number");
    for (const QVariant& item : prescription.value(QStringLiteral("Items")).toList()) {
        const QVariantList values = item.toMap().value(QStringLiteral("Values")).toList();
        if (values.size() != PrescriptionValueCount)
            return Refused(QStringLiteral("PrescriptionValuation: a line carries %1 values, not %2.")
                               .arg(values.size())
                               .arg(int(PrescriptionValueCount)));
        const auto amount = [&values](int index) { return AmountText(TCurrency::FromVariant(values.at(index))); };
        params.Rows << QStringList { values.at(pvPrescription).toString(), values.at(pvName).toString(),
            values.at(pvDose).toString(), values.at(pvPacket).toString(),
            PharmacyQuantity(values.at(pvQuantity), values.at(pvUnit).toString()), amount(pvPrice),
            values.at(pvTaxRate).toString(), amount(pvValue), amount(pvReimbursement), amount(pvLimit),
            amount(pvValueToLimit), amount(pvCharge) };
    }
    params.WartoscDoLimitu = MapAmount(valuation, "AmountToLimit");
    params.ZaplataDoLimitu = MapAmount(valuation, "ChargeToLimit");
    params.Wartosc = MapAmount(valuation, "Amount");
    params.Refundacja = MapAmount(valuation, "Reimbursement");
    params.Doplata = MapAmount(valuation, "ExtraCharge");
    params.Oplata = MapAmount(valuation, "Charge");
    params.Marza = MapAmount(valuation, "Profit");
    params.TaxaLaborum = MapAmount(valuation, "TaxaLaborum");
    params.Kasa = MapText(staff, "CashDesk");
    params.Wydal = MapText(staff, "Seller");
    params.Pacjent = MapText(valuation, "Patient");
    params.Lekarz = MapText(valuation, "Doctor");
    params.Refundator = MapText(valuation, "Reimburser");
    params.Wojewodztwo = MapText(valuation, "Province");
    call.Execute(Protocol::Commands::Pharmacy::BuildDrugListEvaluationCommand(params, call.CodePage()));
    return {};
}

TZelkOutcome PharmacyOpenReceipt(TCall& call)
{
    TReceiptOpenParams params;
    params.ProtocolIdx = Protocol::Commands::ReceiptOpen::ProtocolPharmacy;
    call.Execute(Protocol::Commands::ReceiptOpen::BuildReceiptOpenCommand(params, call.CodePage()));
    call.State.NextLine = 1;
    return {};
}

// A line with its patient charge; a negative quantity voids.
TZelkOutcome PharmacyReceiptItem(TCall& call)
{
    call.Execute(Protocol::Commands::PharmacyReceiptLine::BuildPharmacyReceiptLineCommand(call.State.NextLine,
        call.String("Name"), QuantityText(call.Double("Quantity"), call.String("Unit")), call.String("PTU"),
        AmountText(call.Currency("Price")), AmountText(Absolute(call.Currency("Value"))), call.String("Prescription"),
        AmountText(call.Currency("Charge")), QString(), QString(), call.CodePage()));
    ++call.State.NextLine;
    return {};
}

// The pharmacy accept takes the total, the cash and the patients' charge;
// no discount, deposit, other payment form or end type. The system number
// has no field: it is not printed.
TZelkOutcome PharmacyCloseReceipt(TCall& call)
{
    const QVariantMap summary = call.Map("ReceiptSummary");
    if (summary.value(QStringLiteral("DiscountValue")).toDouble() != 0
        || !summary.value(QStringLiteral("Deposits")).toList().isEmpty()
        || summary.value(QStringLiteral("EndType")).toInt() != zfpretNormal)
        return NotAvailable();
    IZelkFPAmounts amounts;
    amounts.Assign(summary.value(QStringLiteral("Amounts")).toList());
    TCurrency total;
    TCurrency cash;
    TCurrency charge;
    for (int index = 0; index < amounts.Count(); ++index) {
        const IZelkFPAmount& amount = amounts.Items(index);
        if (amount.AmountType == zfpatTotal)
            total = total + amount.Value;
        else if (amount.AmountType == zfpatCash)
            cash = cash + amount.Value;
        else if (amount.AmountType == zfpatCharge)
            charge = charge + amount.Value;
        else
            return NotAvailable();
    }
    TTransactionEnd1Params params;
    params.ProtocolIdx = Protocol::Commands::TransactionEnd1::ProtocolPharmacy;
    params.PharmacyDocument = true;
    params.CashierCode = call.Section("CashierTxtSections", 0);
    params.Total = AmountText(total);
    params.Cash = AmountText(cash);
    params.Charge = AmountText(charge);
    params.FooterLines = FooterLines(call);
    params.SendFooterLines = true;
    call.Execute(Protocol::Commands::TransactionEnd1::BuildTransactionEnd1Command(params, call.CodePage()));
    return {};
}

// The order form of a compounded drug ("*k"). It has no print flags, and no
// field for the advance or the cash desk: those are not printed. No receipt
// number is given, so its line is left out.
TZelkOutcome MedicineOrder(TCall& call)
{
    if (call.Int("PrintFlags") != 0)
        return NotAvailable();
    const QVariantMap order = call.Map("Order");
    const QVariantMap staff = call.Map("Staff");
    TDrugOrder params;
    params.AcceptanceDate = order.value(QStringLiteral("TakeDate")).toDouble();
    params.ReleaseDate = order.value(QStringLiteral("SellDate")).toDouble();
    params.PrintReceiptNumber = false;
    params.CopyCount = QString::number(call.Int("CopyCount"));
    params.OrderNumber = MapText(order, "Number");
    params.Salesman = MapText(staff, "Seller");
    params.Patient = MapText(order, "Patient");
    params.Doctor = MapText(order, "Doctor");
    call.Execute(Protocol::Commands::Pharmacy::BuildDrugOrderCommand(params, call.CodePage()));
    return {};
}

// The cash-desk report in the pharmacy format, seven rates. The totals of
// the rates come as totals named by the rate's letter, the sum as a total
// without a name (else the rates' sum), the cash at the end as cash; what
// the report is not given is 0, tax amounts and advances included.
TZelkOutcome PharmacyCashReport(TCall& call)
{
    const QVariantMap report = call.Map("Report");
    IZelkFPAmounts amounts;
    amounts.Assign(report.value(QStringLiteral("Amounts")).toList());
    std::array<TCurrency, PrinterRateCount> gross {};
    std::optional<TCurrency> total;
    TCurrency cash;
    for (int index = 0; index < amounts.Count(); ++index) {
        const IZelkFPAmount& amount = amounts.Items(index);
        const QString rate = amount.Name.trimmed().toUpper();
        if (amount.AmountType == zfpatCash) {
            cash = cash + amount.Value;
        } else if (amount.AmountType == zfpatTotal && rate.isEmpty()) {
            total = total.value_or(TCurrency()) + amount.Value;
        } else if (amount.AmountType == zfpatTotal && rate.size() == 1 && rate.at(0) >= QLatin1Char('A')
            && rate.at(0) < QLatin1Char('A' + PrinterRateCount)) {
            TCurrency& sum = gross[size_t(rate.at(0).unicode() - 'A')];
            sum = sum + amount.Value;
        } else {
            return NotAvailable();
        }
    }
    TPharmacyCashdeskReport params;
    params.VersionIndex = SevenRatesReport;
    params.FromDateTime = report.value(QStringLiteral("DateTime1")).toDouble();
    params.ToDateTime = report.value(QStringLiteral("DateTime2")).toDouble();
    params.SkipVATBlock = report.value(QStringLiteral("SkipVATBlock")).toBool();
    params.SkipCashBlock = report.value(QStringLiteral("SkipCashBlock")).toBool();
    params.CashDesk = MapText(report, "CashDesk");
    params.Cashier = MapText(report, "Cashier");
    params.Receipt1 = MapText(report, "FirstReceiptNumber");
    params.Receipt2 = MapText(report, "LastReceiptNumber");
    TCurrency sum;
    for (const TCurrency amount : gross) {
        params.GrossAmounts << AmountText(amount);
        params.VATAmounts << AmountText(TCurrency());
        sum = sum + amount;
    }
    params.GrossAmounts << AmountText(total.value_or(sum));
    params.VATAmounts << AmountText(TCurrency());
    params.Advances = AmountText(TCurrency());
    params.Cash1 = AmountText(TCurrency());
    params.Cash2 = AmountText(cash);
    call.Execute(Protocol::Commands::Pharmacy::BuildPharmacyCashdeskReportCommand(params, call.CodePage()));
    return {};
}

// ---------------------------------------------------------------------------
// PC2 notifications

// The mask the notifications are set to, and how long; the printer locks
// its PC port after a receipt as its one lock option the control names.
TZelkOutcome SetNotifications(TCall& call, qint32 mask)
{
    using namespace Protocol::Commands::Notifications;
    const int action = call.Int("Action");
    if ((action != zfpnaSetToPowerOff && action != zfpnaSetAndStore) || call.Int("LockMode") != zfplmLockPCAfterReceipt)
        return NotAvailable();
    call.Execute(
        BuildNotificationsCommand(action == zfpnaSetToPowerOff ? SetTemporary : SetPermanent, mask, LockAfterReceipt));
    return {};
}

TZelkOutcome SetPC2NotificationMode(TCall& call)
{
    return SetNotifications(call, call.Int("Mode"));
}

// The printer's mask has 32 bits: no extended mask.
TZelkOutcome SetPC2NotificationModeEx(TCall& call)
{
    if (call.Int("ModeEx") != 0)
        return NotAvailable();
    return SetNotifications(call, call.Int("Mode"));
}

// The second link reads in steps this long, so that a wait for a
// notification ends on time; the bytes that signal one.
constexpr int NotificationStepMs = 100;
constexpr char NotificationByte = 0x05; // ENQ
constexpr char PowerOffByte = 0x18; // CAN

// Opens the second link with the port string the control was given for it
// and asks the printer there for its pending notifications, which it must
// answer.
TZelkOutcome InitPC2Port(TCall& call)
{
    namespace Ports = Control::PortTranslation;
    const QString config = call.String("PortConfigString");
    if (config.trimmed().isEmpty())
        return Refused(QStringLiteral("InitPC2Port: no port is set for the PC2 channel (PC2PortConfigString)."));
    // The link reads in steps; the answer here may take the string's time-out.
    const Ports::TCoreConnection connection = Ports::Translate(config, NotificationStepMs);
    if (!connection.Usable)
        return Refused(QStringLiteral("InitPC2Port: ") + connection.Refusal);
    call.Session.SetPC2ConfigString(connection.ConfigString);
    const QByteArray answer = call.Session.ExchangeFramed(
        true, Protocol::Commands::Notifications::BuildPendingNotificationsQuery(), true, true, connection.Timeout);
    if (!answer.contains("^e"))
        throw EProtocolAnswer(QStringLiteral("The printer did not answer on the PC2 channel."));
    return {};
}

// The first ENQ (a notification) or CAN (power-off) on the second link
// within the time-out; the link's own step stands for the interval.
TZelkOutcome WaitForPC2Notification(TCall& call)
{
    if (call.Session.PC2ConfigString().isEmpty())
        return Refused(QStringLiteral("WaitForPC2Notification: the PC2 channel is not open (InitPC2Port)."));
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        const QByteArray byte = call.Session.ReadRawOn(true, 1, QByteArray());
        if (byte == QByteArray(1, NotificationByte) || byte == QByteArray(1, PowerOffByte))
            return WithValues({ { QStringLiteral("PowerOff"), byte.at(0) == PowerOffByte } });
    } while (elapsed.elapsed() < call.Int("Timeout"));
    return Failure(Control::Errors::Timeout, Control::Errors::Message(Control::Errors::Timeout));
}

// The events the printer has pending, and its lock options.
void ReadPendingNotifications(TCall& call, qint32& mask, qint32& options)
{
    using namespace Protocol::Commands::Notifications;
    const TNotificationsAnswer answer
        = Answered(ParseNotificationsAnswer(call.Session.SendAndReceive(BuildPendingNotificationsQuery(), true, true)),
            "pending notifications (\"^e\")");
    mask = IntOf(answer.Mask, "Mask");
    options = IntOf(answer.Options, "Options");
}

TZelkOutcome GetPC2NotificationFlags(TCall& call)
{
    qint32 mask = 0;
    qint32 options = 0;
    ReadPendingNotifications(call, mask, options);
    return WithValues({ { QStringLiteral("Flags"), mask } });
}

// The notification read answers the pending events, not the mask they were
// set to, and the lock options: the lock after a receipt is the control's
// one lock mode, -1 stands for none. The printer's mask has no extended
// part.
QVariantMap NotificationInfo(TCall& call)
{
    qint32 mask = 0;
    qint32 options = 0;
    ReadPendingNotifications(call, mask, options);
    const int lockMode
        = (options & Protocol::Commands::Notifications::LockAfterReceipt) != 0 ? int(zfplmLockPCAfterReceipt) : -1;
    return { { QStringLiteral("Mode"), mask }, { QStringLiteral("ModeEx"), 0 },
        { QStringLiteral("LockMode"), lockMode } };
}

TZelkOutcome ReadPC2NotificationInfo(TCall& call)
{
    QVariantMap values = NotificationInfo(call);
    values.remove(QStringLiteral("ModeEx"));
    return WithValues(values);
}

TZelkOutcome ReadPC2NotificationInfoEx(TCall& call)
{
    return WithValues(NotificationInfo(call));
}

// ---------------------------------------------------------------------------
// Members a command serves only in part, and the legacy commands

// The printer shows its menu and hides it by itself.
TZelkOutcome OpenMenu(TCall& call)
{
    return SimpleCommand(call, MenuOperation);
}

// The legacy cash report of the compatible protocol.
TZelkOutcome CashReport(TCall& call)
{
    TComboCommandSpec spec;
    Protocol::Commands::Choice::TryGetComboCommandSpec(DescriptorReportOperation, spec);
    call.Execute(Protocol::Commands::Choice::ComboCommandAt(spec, CompatibleCashReport));
    return {};
}

// 0 direct, 1 indirect: the printer's own numbers of the methods.
TZelkOutcome SetDiscountCalculationMethod(TCall& call)
{
    const int method = call.Int("Method");
    if (method != zfpcmDirect && method != zfpcmIndirect)
        return NotAvailable();
    call.Execute(Protocol::Commands::ConcessionMethod::BuildSetMethodCommand(method));
    return {};
}

TZelkOutcome ReadDiscountCalculationMethod(TCall& call)
{
    using namespace Protocol::Commands::ConcessionMethod;
    const int method = ParseMethodAnswer(call.Read(BuildReadMethodRequest(), true, true));
    // The parser reads -1 for an answer without "$R" or its number.
    CheckAnswered(method >= 0, "discount calculation method (\"$R\" and a number)");
    return WithValues({ { QStringLiteral("Method"), method } });
}

// The copy of the last receipt from the protected memory, printed as the
// printer prints its documents.
TZelkOutcome PrintLastReceiptCopy(TCall& call)
{
    constexpr int LastDocument = 3;
    constexpr int Receipts = 0;
    constexpr int StandardPrinting = 0;
    TProtectedMemoryPrintouts params;
    params.PrintoutTypeIndex = Receipts;
    params.RangeTypeIndex = LastDocument;
    params.PrintingModeIndex = StandardPrinting;
    call.Execute(Protocol::Commands::Online::BuildProtectedMemoryPrintoutsCommand(params, call.CodePage()));
    return {};
}

// A payment in euro: the currency payment form with the rate, the euro paid
// and its value in zloty. The payment carries no receipt total in euro and
// no change: the printer works the change out itself.
TZelkOutcome PaymentCashEUR(TCall& call)
{
    constexpr int CurrencyPayment = 7; // "Waluta"
    constexpr int RateDecimals = 4;
    const double rate = call.Double("EURExchangeRate");
    const double paid = call.Double("EURCash");
    // Bounds far beyond any receipt keep the amounts within their numbers.
    if (!(rate > 0 && rate < 1e6) || !(paid > 0 && paid < 1e9))
        return Refused(QStringLiteral("PaymentCashEUR: the rate %1 or the euro paid %2 is out of range.")
                           .arg(call.String("EURExchangeRate"), call.String("EURCash")));
    TPaymentFormAuthParams params;
    params.PaymentType = CurrencyPayment;
    params.ValueType = 0;
    params.ExchangeRatePrecision = RateDecimals;
    params.Amount = AmountText(paid * rate);
    params.CurrencyName = QStringLiteral("EUR");
    params.ExchangeRate = QString::number(qRound64(rate * std::pow(10.0, RateDecimals)));
    params.CurrencyAmount = AmountText(paid);
    call.Execute(Protocol::Commands::PaymentForms::BuildPaymentFormAuthCommand(params, call.CodePage()));
    return {};
}

// The device information's variants read for a number of their answer.
constexpr int GeneralInfoVariant = 0; // "0$i"
constexpr int DisplayTypeVariant = 7; // "21$i"
constexpr int GoodsDatabaseVariant = 12; // "6$i"

// The display types ("21$i": bits of the built-in, external, network and
// second network display; 1000 the printer does not know) and the number of
// displays ("0$i"). No command gives a display's lines, their length or
// whether it shows graphics.
TZelkOutcome ReadDisplayInfo(TCall& call)
{
    const int types = IntOf(ReadDeviceInfo(call, DisplayTypeVariant).Value("DisplayKinds"), "DisplayKinds");
    const int count = IntOf(ReadDeviceInfo(call, GeneralInfoVariant).Value("DisplayCount"), "DisplayCount");
    return WithValues({ { QStringLiteral("DisplayTypes"), types }, { QStringLiteral("Displays"), count } });
}

// The number of goods in the database ("6$i"); no command gives its size
// or the precision of its prices.
TZelkOutcome ReadPLUDBInfo(TCall& call)
{
    const int count = IntOf(ReadDeviceInfo(call, GoodsDatabaseVariant).Value("Articles"), "Articles");
    return WithValues({ { QStringLiteral("TotalCount"), 0 }, { QStringLiteral("CurrentCount"), count },
        { QStringLiteral("Precision"), 0 } });
}

// One answer of the goods database read: a name and a tax rate while the
// flag before "$db" is 1, the end of the data otherwise. The read goes
// through the whole database: no command takes a range of indexes, and no
// answer carries an index, further names or a price.
TZelkOutcome GoodsRecord(TCall& call, bool first)
{
    constexpr int GoodsReadOperation = 173; // "Odczyt bazy towarowej"
    TPagedReadSpec spec;
    Protocol::Commands::PagedReads::TryGetPagedReadCommand(GoodsReadOperation, spec);
    const QString answer
        = call.Read(first ? spec.StartRequest : spec.ContinueRequest, spec.RequestHasCRC, spec.ResponseHasCRC);
    TReadCursor cursor;
    cursor.Init(answer);
    CheckAnswered(answer.contains(QLatin1String("$db")), "goods record (\"$db\")");
    if (IntOf(cursor.TakeTo(QStringLiteral("$db")), "DataFlag") != 1)
        return WithValues({ { QStringLiteral("PLUEndOfData"), true } });
    const QString name = cursor.TakeTo(QStringLiteral("\r"));
    const QString tax = cursor.TakeTo(QStringLiteral("/"));
    IZelkFPPLU plu;
    plu.Name = name;
    plu.Tax = tax;
    QVariantMap values = plu.ToVariant();
    values.insert(QStringLiteral("PLUEndOfData"), false);
    return WithValues(values);
}

TZelkOutcome PLUReadFirst(TCall& call)
{
    return GoodsRecord(call, true);
}

TZelkOutcome PLUReadNext(TCall& call)
{
    return GoodsRecord(call, false);
}

// The Kosovo printout is printout 200: its start, the title as its first
// line, the lines, the end. The end carries no system number or footer.
TZelkOutcome SQPrintoutLine(TCall& call, const char* textArgument)
{
    TNonFiscalPrintout printout = PrintoutPackets(FreePrintoutId);
    printout.SendLines = true;
    const TNonFiscalLine line = FreeLine(call.Int("Attributes"), call.String(textArgument));
    printout.Lines << line;
    TLineWidth width(call);
    SendPackets(call, printout, width.For(line.Attrs));
    return {};
}

TZelkOutcome SQOpenNFPrintout(TCall& call)
{
    TNonFiscalPrintout start = PrintoutPackets(FreePrintoutId);
    start.HeaderId = QLatin1String(FreePrintoutHeader);
    start.SendHeader = true;
    SendPackets(call, start);
    return SQPrintoutLine(call, "Title");
}

TZelkOutcome SQPrintNFPrintoutLine(TCall& call)
{
    return SQPrintoutLine(call, "Text");
}

TZelkOutcome SQCloseNFPrintout(TCall& call)
{
    TNonFiscalPrintout end = PrintoutPackets(FreePrintoutId);
    end.SendFooter = true;
    SendPackets(call, end);
    return {};
}

// The cut and the paper feed of the printer's cutter command; a mode it
// has no item for is refused.
TZelkOutcome FeedAndCutInOpenDocument(TCall& call)
{
    TDualChoiceSpec spec;
    Protocol::Commands::DualChoice::TryGetDualChoiceSpec(CutterOperation, spec);
    const int cut = call.Int("PaperCutMode") - spec.Offset1;
    const int feed = call.Int("PaperFeedMode") - spec.Offset2;
    if (cut < 1 || cut >= spec.Items1.size() || feed < 1 || feed >= spec.Items2.size())
        return NotAvailable();
    call.Execute(Protocol::Commands::DualChoice::BuildDualChoiceCommand(spec, cut, feed));
    return {};
}

// A printer prints invoices when it answers their count.
TZelkOutcome CanPrintInvoices(TCall& call)
{
    TZelkOutcome outcome = ReadInvoicesCount(call);
    outcome.OutValues.clear();
    return outcome;
}

// The audit data of the last receipt: its JPK id from the document
// counters ("51#s"), then the document by that id. The command names a
// document by its JPK id, not by the daily report and the receipt number.
TZelkOutcome ReadReceiptJPK(TCall& call)
{
    constexpr int ReceiptType = 2; // "Paragon"
    if (call.Int("ContentType") != zfpctJPK)
        return NotAvailable();
    const TDocumentsCountersAnswer counters
        = Answered(Protocol::Commands::Reads::ParseDocumentsCountersAnswer(
                       call.ReadVariantAnswer(CashDeskInfoOperation, DocumentsCounters)),
            "document counters (\"51#X\")");
    const qint64 id = Int64Of(counters.Value("LastReceiptJPK"), "LastReceiptJPK");
    if (id <= 0)
        return Refused(QStringLiteral("ReadReceiptJPK: the printer names no receipt in its protected memory."));
    return ReadJPKDocument(call, "ReadReceiptJPK", id, ReceiptType);
}

// ---------------------------------------------------------------------------
// The table

constexpr TProtocolMemberState Served = TProtocolMemberState::Served;
constexpr TProtocolMemberState NoCommand = TProtocolMemberState::NoCommand;

struct TMemberRow
{
    const char* Member;
    TProtocolMemberState State;
    const char* Unit;
    const char* Parser;
    THandler Handler;
};

// clang-format off
constexpr TMemberRow MemberRows[] = {
    // Basic
    { "Beep", Served, "Protocol.Commands.SimpleCommands (Dźwięk)", "", Beep },
    { "Feed", Served, "Protocol.Commands.EditCheck (Wysuw papieru)", "", Feed },
    { "FeedEx", Served, "Protocol.Commands.EditCheck (Wysuw papieru)", "", FeedEx },
    { "DisplayTextEx", Served, "Protocol.Commands.ComboMemo (Wyświetlacz)", "", DisplayTextEx },
    // Status and device information
    { "Refresh", Served, "Device.Session (ENQ, SUB)", "Protocol.Status", Refresh },
    { "ReadDeviceStatus", Served, "Device.Session (SUB)", "Protocol.Status.TryParseExtendedStatus", ReadDeviceStatus },
    { "ReadDLEStatus", Served, "Device.Session (DLE)", "Protocol.Status", ReadDLEStatus },
    { "ReadLastError", Served, "Device.Session.ReadLastErrorCode", "Protocol.Commands.Control", ReadLastError },
    { "ReadClock", Served, "Protocol.Commands.Clock", "Protocol.Commands.Clock.ParseClockAnswer", ReadClock },
    { "ReadVersion", Served, "Protocol.Commands.ReadVersion", "Protocol.Commands.ReadVersion.ParseVersionAnswer", ReadVersion },
    { "ReadVersionEx", Served, "Protocol.Commands.ReadVersion", "Protocol.Commands.ReadVersion.ParseVersionAnswer", ReadVersionEx },
    { "RefreshPrinterInfo", Served, "Protocol.Commands.Reads (Informacje kasowe)", "ParseCashDeskInfoAnswer", RefreshPrinterInfo },
    { "ReadPrinterInfo", Served, "Protocol.Commands.Reads, Protocol.Commands.DeviceInfo", "ParseCashDeskInfoAnswer, ParseDeviceInfoAnswer", ReadPrinterInfo },
    { "ReadProducerOptions", Served, "Protocol.Commands.DeviceInfo (Opcje producenta)", "ParseDeviceInfoAnswer", ReadProducerOptions },
    { "ReadDocumentInfo", Served, "Protocol.Commands.Reads (Informacje kasowe)", "ParseDocumentsInfoAnswer", ReadDocumentInfo },
    { "ReadTransactionInfo", Served, "Protocol.Commands.Reads (Informacje kasowe)", "ParseCashDeskInfoAnswer", ReadTransactionInfo },
    { "ReadServiceBlockadeData", Served, "Protocol.Commands.InspectionDate", "ParseInspectionDateAnswer", ReadServiceBlockadeData },
    { "ReadDisplayConnections", Served, "Protocol.Commands.Reads (Podłączone wyświetlacze)", "ParseDisplayConnectionsAnswer", ReadDisplayConnections },
    { "ReadDisplayInfo", Served, "Protocol.Commands.DeviceInfo (Typ wyświetlacza, Ogólne)", "display types and count", ReadDisplayInfo },
    { "SelectTotalsToRead", NoCommand, "", "", nullptr },
    { "ReadServerInfo", Served, "Protocol.Commands.Online", "ParseServerAddress", ReadServerInfo },
    { "ReadUSBSettings", Served, "Protocol.Commands.Online", "ParseUSBSettings", ReadUSBSettings },
    // Clock, options and settings
    { "ProgramClock", Served, "Protocol.Commands.Clock", "", ProgramClock },
    { "SyncClocks", Served, "Protocol.Commands.Clock", "", SyncClocks },
    { "ReadOption", Served, "Protocol.Commands.PrinterSettings", "ParseSettingsAnswer", ReadOption },
    { "ReadOptions", Served, "Protocol.Commands.PrinterSettings", "ParseSettingsAnswer", ReadOptions },
    { "WriteOption", Served, "Protocol.Commands.PrinterSettings", "", WriteOption },
    { "WriteOptions", Served, "Protocol.Commands.PrinterSettings", "", WriteOptions },
    { "SetDefaultCodePages", Served, "Protocol.Commands.PrinterSettings", "", SetDefaultCodePages },
    { "SetBarCodeHeight", Served, "Protocol.Commands.PrinterSettings", "", SetBarCodeHeight },
    { "ConfirmServiceInspection", Served, "Protocol.Commands.Reports", "", ConfirmServiceInspection },
    { "PrepareCurrencyChange", Served, "Protocol.Commands.Currency", "", PrepareCurrencyChange },
    { "SelectCurrencyRecountPrintMode", Served, "Protocol.Commands.Currency", "", SelectCurrencyRecountPrintMode },
    { "ProgramIDNo", Served, "Protocol.Commands.Fiscalization", "", ProgramIDNo },
    { "ProgramHeader", Served, "Protocol.Commands.TextHeader", "", ProgramHeader },
    { "ProgramPrintoutHeader", Served, "Protocol.Commands.Header", "", ProgramPrintoutHeader },
    { "ProgramTaxRates", Served, "Protocol.Commands.TaxRates", "", ProgramTaxRates },
    { "ProgramTaxRatesNew", Served, "Protocol.Commands.TaxRates", "", ProgramTaxRatesNew },
    { "PrepareTaxRatesProgramming", Served, "Protocol.Commands.PreparePTUChange", "", PrepareTaxRatesProgramming },
    { "SetDiscountCalculationMethod", Served, "Protocol.Commands.ConcessionMethod", "", SetDiscountCalculationMethod },
    { "ReadDiscountCalculationMethod", Served, "Protocol.Commands.ConcessionMethod", "ParseMethodAnswer", ReadDiscountCalculationMethod },
    { "WriteUSBSettings", Served, "Protocol.Commands.Online", "ParseUSBSettings", WriteUSBSettings },
    // Reports and cash
    { "DailyReportEx", Served, "Protocol.Commands.Reports", "", DailyReportEx },
    { "CashBalanceReport", Served, "Protocol.Commands.Cash", "", CashBalanceReport },
    // Receipts
    { "OpenReceipt", Served, "Protocol.Commands.ReceiptOpen", "", OpenReceipt },
    { "ReceiptItem", Served, "Protocol.Commands.ReceiptLine", "", ReceiptItem },
    { "ReceiptItemEx", Served, "Protocol.Commands.ReceiptLine", "", ReceiptItemEx },
    { "ReceiptItemEx2", Served, "Protocol.Commands.ReceiptLine", "", ReceiptItemEx2 },
    { "PrintReceiptItem", Served, "Protocol.Commands.ReceiptLine", "", PrintReceiptItem },
    { "DepositItem", Served, "Protocol.Commands.Deposits", "", DepositItem },
    { "SetReceiptDiscount", Served, "Protocol.Commands.Discounts", "", SetReceiptDiscount },
    { "SetTaxRateDiscount", Served, "Protocol.Commands.Discounts", "", SetTaxRateDiscount },
    { "SetSubtotalDiscount", Served, "Protocol.Commands.Discounts", "", SetSubtotalDiscount },
    { "PaymentItem", Served, "Protocol.Commands.PaymentForms", "", PaymentItem },
    { "PaymentItemEx", Served, "Protocol.Commands.PaymentForms", "", PaymentItemEx },
    { "PaymentCashEUR", Served, "Protocol.Commands.PaymentForms (Waluta)", "", PaymentCashEUR },
    { "PrintCustomerIdentifier", Served, "Protocol.Commands.ComboEdit (Identyfikator nabywcy)", "", PrintCustomerIdentifier },
    { "Advance", Served, "Protocol.Commands.Advance", "", Advance },
    { "CloseReceipt", Served, "Protocol.Commands.TransactionEnd1", "", CloseReceipt },
    { "CloseReceiptEx2", Served, "Protocol.Commands.TransactionEnd3", "", CloseReceiptEx2 },
    { "FooterTextItem", Served, "Protocol.Commands.AdditionalLines", "", FooterTextItem },
    { "AbortReceipt", Served, "Protocol.Commands.Transaction", "", CancelTransaction },
    { "FinalizeReceipt", Served, "Protocol.Commands.AdditionalLines", "", EndPrintout },
    { "WriteEReceiptTransactionID", Served, "Documents.ReceiptModel", "", WriteEReceiptTransactionID },
    { "ReadLastReceipt", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceipt },
    { "ReadLastReceiptSummary", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptSummary },
    { "ReadLastReceiptItems", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptItems },
    { "ReadLastReceiptDeposits", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptDeposits },
    { "ReadLastReceiptPaymentForms", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptPaymentForms },
    // Invoices
    { "CanPrintInvoices", Served, "Protocol.Commands.Reads (Informacje kasowe)", "MakeDocumentsInfoOrvantaParser", CanPrintInvoices },
    { "GetInvoicesFunctionality", NoCommand, "", "", nullptr },
    { "InvoiceOpen", Served, "Protocol.Commands.InvoiceOpen, Protocol.Commands.InvoiceOptions", "", InvoiceOpen },
    { "InvoicePrintItem", Served, "Protocol.Commands.ReceiptLine", "", InvoicePrintItem },
    { "InvoiceClose", Served, "Protocol.Commands.TransactionEnd1", "", InvoiceClose },
    { "InvoiceCloseEx", Served, "Protocol.Commands.TransactionEnd3", "", InvoiceCloseEx },
    { "InvoiceFinalize", Served, "Protocol.Commands.AdditionalLines", "", EndPrintout },
    { "InvoiceCancel", Served, "Protocol.Commands.Transaction", "", CancelTransaction },
    { "ReadInvoicesCount", Served, "Protocol.Commands.Reads (Informacje kasowe)", "ParseDocumentsInfoAnswer", ReadInvoicesCount },
    { "ReadInvoiceItemInfo", NoCommand, "", "", nullptr },
    // Non-fiscal printouts
    { "OpenNonFiscalPrintout", Served, "Protocol.Commands.NonFiscalPrintouts", "", OpenNonFiscalPrintout },
    { "OpenNonFiscalPrintoutEx", Served, "Protocol.Commands.NonFiscalPrintouts", "", OpenNonFiscalPrintoutEx },
    { "NonFiscalPrintoutItem", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintoutItem },
    { "NonFiscalPrintoutItemEx", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintoutItemEx },
    { "CloseNonFiscalPrintout", Served, "Protocol.Commands.NonFiscalPrintouts", "", CloseNonFiscalPrintout },
    { "NonFiscalPrintout", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintout },
    { "NonFiscalPrintout200", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintout200 },
    { "FeedAndCutInOpenDocument", Served, "Protocol.Commands.DualChoice (Obcinacz i wysuw papieru)", "", FeedAndCutInOpenDocument },
    { "ReadPrintedPaperLength", Served, "Protocol.Commands.Reads (Informacje o ilości papieru)", "ParsePaperLengthAnswer", ReadPrintedPaperLength },
    { "CardReceipt", Served, "Protocol.Commands.EFTReceipt", "", CardReceipt },
    // Graphics
    { "ReadPrintoutGraphicList", Served, "Protocol.Commands.Reads (Indeksy zaprogramowanych grafik)", "ParseProgrammedGraphicsAnswer", ReadPrintoutGraphicList },
    { "WriteBitmap", Served, "Protocol.Commands.Graphic, Img.Processing", "", WriteBitmap },
    { "DeleteBitmap", Served, "Protocol.Commands.Graphic", "", DeleteBitmap },
    { "ReadBitmapCRC", Served, "Protocol.Commands.Graphic", "ParseGraphicAnswer", ReadBitmapCRC },
    { "CalculateBitmapCRC", NoCommand, "", "", nullptr },
    // Reports
    { "DailyReport", Served, "Protocol.Commands.Reports", "", DailyReport },
    { "ReadLastDailyReport", Served, "Protocol.Commands.Reads (Dane ostatniego raportu dobowego)", "ParseLastDailyReportAnswer", ReadLastDailyReport },
    { "PeriodicalReport", Served, "Protocol.Commands.Reports", "", PeriodicalReport },
    { "PeriodicalReportByNo", Served, "Protocol.Commands.Reports", "", PeriodicalReportByNo },
    { "PrintPeriodicalReport", Served, "Protocol.Commands.Reports", "", PeriodicalReport },
    { "PrintPeriodicalReportByNo", Served, "Protocol.Commands.Reports", "", PeriodicalReportByNo },
    { "PrintServiceInspectionReport", Served, "Protocol.Commands.Reports", "", PrintServiceInspectionReport },
    { "PrintFMEventsReport", Served, "Protocol.Commands.Reports", "", PrintFMEventsReport },
    { "CashierShiftReport", Served, "Protocol.Commands.Reports", "", CashierShiftReport },
    { "CashierShiftReportEx", Served, "Protocol.Commands.Reports", "", CashierShiftReportEx },
    // E-documents
    { "ReadEReceiptConfiguration", Served, "Protocol.Commands.EDocuments", "ParseEReceiptSettings", ReadEReceiptConfiguration },
    { "WriteEReceiptConfiguration", Served, "Protocol.Commands.EDocuments", "", WriteEReceiptConfiguration },
    { "ReadEReceiptHUBConfiguration", Served, "Protocol.Commands.EDocuments", "ParseMFHUBSettings", ReadEReceiptHUBConfiguration },
    { "WriteEReceiptHUBConfiguration", Served, "Protocol.Commands.EDocuments", "", WriteEReceiptHUBConfiguration },
    { "ReadEDocumentVisualizationParameters", Served, "Protocol.Commands.EDocuments", "ParseVisualizationParameters", ReadEDocumentVisualizationParameters },
    { "WriteEDocumentVisualizationParameters", Served, "Protocol.Commands.EDocuments", "ParseVisualizationParameters", WriteEDocumentVisualizationParameters },
    { "ReadEReceiptStatus", Served, "Protocol.Commands.Reads (Status ostatniego e-paragonu)", "ParseLastEReceiptAnswer", ReadEReceiptStatus },
    { "WriteEDocumentTransactionID", Served, "Protocol.Commands.EDocuments", "", WriteEDocumentTransactionID },
    { "WriteEReceiptTransactionIDEx", Served, "Protocol.Commands.EDocuments", "", WriteEReceiptTransactionIDEx },
    { "ReadEDocument", Served, "Protocol.Commands.EDocumentRead", "ParseEDocumentAnswer", ReadEDocument },
    { "ReadEDocumentCount", Served, "Protocol.Commands.EDocuments", "ParseEDocumentCount", ReadEDocumentCount },
    { "ReadEDocumentList", Served, "Protocol.Commands.EDocuments", "ParseEDocumentListItem", ReadEDocumentList },
    { "RemoveRejectedEDocument", Served, "Protocol.Commands.SingleValue (Usuwanie odrzuconych e-dokumentów z bazy)", "", RemoveRejectedEDocument },
    // Payment terminal
    { "ReadEFTSettings", Served, "Protocol.Commands.OrvaAPI", "ParseECREFTSettings", ReadEFTSettings },
    { "WriteEFTSettings", Served, "Protocol.Commands.OrvaAPI", "ParseECREFTSettings", WriteEFTSettings },
    { "TestEFTConnection", NoCommand, "", "", nullptr },
    { "WriteEFTPayment", Served, "Protocol.Commands.OrvaAPI", "", WriteEFTPayment },
    { "ReadEFTPaymentState", Served, "Protocol.Commands.OrvaAPI", "ParseEFTPaymentResultAnswer", ReadEFTPaymentState },
    // Cash and cashiers
    { "CashPaid", Served, "Protocol.Commands.Cash", "", CashPaid },
    { "CashPaidEx", Served, "Protocol.Commands.Cash", "", CashPaidEx },
    { "CashBalanceReportEx", Served, "Protocol.Commands.Cash", "", CashBalanceReportEx },
    { "CashierLogIn", Served, "Protocol.Commands.Cashier", "", CashierLogIn },
    { "ChangeLoginInfo", Served, "Protocol.Commands.Cashier", "", ChangeLoginInfo },
    { "RestoreLoginInfo", Served, "Protocol.Commands.Cashier", "", RestoreLoginInfo },
    { "CashierLogOut", Served, "Protocol.Commands.Cashier", "", CashierLogOut },
    // Database
    { "CheckSalePossibility", Served, "Protocol.Commands.Reads (Możliwość sprzedaży)", "ParseSalePossibilityAnswer", CheckSalePossibility },
    { "DatabaseCheckBegin", Served, "Protocol.Commands.DatabaseTest", "", DatabaseCheckBegin },
    { "DatabaseCheckItem", Served, "Protocol.Commands.DatabaseTest", "", DatabaseCheckItem },
    { "DatabaseCheckFinish", Served, "Protocol.Commands.DatabaseTest", "", DatabaseCheckFinish },
    // Graphics and animations, fiscal and protected memory, electronic copy,
    // drawer, pharmacy, PC2 notifications, other and Kosovo, extended API
    { "ReadBitmap", Served, "Protocol.Commands.Graphic, Img.Processing", "ReadGraphicText, DecodeGraphicHex", ReadBitmap },
    { "PrepareBitmapForDevice", Served, "Img.Processing", "", PrepareBitmapForDevice },
    { "WriteAnimationFile", Served, "Protocol.Commands.Animation", "", WriteAnimationFile },
    { "ReadAnimationFileCRC", Served, "Protocol.Commands.Animation", "ParseFirstField", ReadAnimationFileCRC },
    { "DeleteAnimationFile", Served, "Protocol.Commands.Animation", "", DeleteAnimationFile },
    { "SetActiveAnimation", Served, "Protocol.Commands.Animation", "", SetActiveAnimation },
    { "DeleteAllAnimationFiles", Served, "Protocol.Commands.Animation", "", DeleteAllAnimationFiles },
    { "ReadAnimationFilesList", Served, "Protocol.Commands.Animation", "ParseAnimationList", ReadAnimationFilesList },
    { "WriteAnimationSchedule", NoCommand, "", "", nullptr },
    { "ReadAnimationSchedule", NoCommand, "", "", nullptr },
    { "SetFirstFiscalMemoryRecordByNo", Served, "Protocol.Commands.FiscalMemory", "", SetFirstFiscalMemoryRecordByNo },
    { "SetFirstFiscalMemoryRecordByDate", Served, "Protocol.Commands.FiscalMemory", "", SetFirstFiscalMemoryRecordByDate },
    { "ReadFiscalMemoryRecord", Served, "Protocol.Commands.FiscalMemory", "Protocol.Commands.FiscalMemory.ParseRecord", ReadFiscalMemoryRecord },
    { "FMReadFirst", Served, "Protocol.Commands.FiscalMemory", "Protocol.Commands.FiscalMemory.ParseRecord", FMReadFirst },
    { "FMReadNext", Served, "Protocol.Commands.FiscalMemory", "Protocol.Commands.FiscalMemory.ParseRecord", FMReadNext },
    { "SetReadFMEventRange", Served, "Protocol.Commands.Events", "", SetReadFMEventRange },
    { "ReadFMEvent", Served, "Protocol.Commands.Events", "Protocol.Commands.Events.DecodeEventRecord", ReadFMEvent },
    { "ReadProtectedMemoryInfo", Served, "Protocol.Commands.DeviceInfo (Stan pamięci chronionej)", "ParseDeviceInfoAnswer, Protocol.Commands.JPK.DecodeRangeAnswer", ReadProtectedMemoryInfo },
    { "ReadJPK", Served, "Protocol.Commands.JPK", "Protocol.Commands.JPK.DecodeChunk", ReadJPK },
    { "ReadReceiptJPK", Served, "Protocol.Commands.JPK", "document counters, Protocol.Commands.JPK.DecodeChunk", ReadReceiptJPK },
    { "ReadRepositoryDataTransferInfo", Served, "Protocol.Commands.Reads (Pobranie informacji o wysyłkach do repozytorium)", "ParseRepositoryTransmissionsAnswer", ReadRepositoryDataTransferInfo },
    { "PrintCopyOfDocumentsFromGroup", Served, "Protocol.Commands.Online (Wydruki z pamięci chronionej)", "", PrintCopyOfDocumentsFromGroup },
    { "PrintCopyOfDocumentsByType", Served, "Protocol.Commands.Online (Wydruk danych dokumentu z pamięci chronionej)", "", PrintCopyOfDocumentsByType },
    { "SDReadFile", NoCommand, "", "", nullptr },
    { "SDReadIDFile", NoCommand, "", "", nullptr },
    { "SDReadFirst", Served, "Protocol.Commands.ECopy", "", SDReadFirst },
    { "SDReadNext", Served, "Protocol.Commands.ECopy", "", SDReadNext },
    { "PrintDocumentsFromECopy", Served, "Protocol.Commands.Reports", "", PrintDocumentsFromECopy },
    { "OpenDrawer", Served, "Protocol.Commands.Control", "", OpenDrawer },
    { "CheckDrawer", Served, "Protocol.Commands.DeviceInfo (Stan szuflady)", "ParseDeviceInfoAnswer", CheckDrawer },
    { "ReadDrawerOpenCounter", Served, "Protocol.Commands.Reads (Ilość otwarć szuflady)", "ParseDrawerCounterAnswer", ReadDrawerOpenCounter },
    { "ResetDrawerOpenCounter", Served, "Protocol.Commands.Reads (Ilość otwarć szuflady)", "", ResetDrawerOpenCounter },
    { "MedicineValuation", Served, "Protocol.Commands.Pharmacy (Wycena leku, Wycena leku robionego)", "", MedicineValuation },
    { "PrescriptionValuation", Served, "Protocol.Commands.Pharmacy (Wycena listy leków)", "", PrescriptionValuation },
    { "PharmacyOpenReceipt", Served, "Protocol.Commands.ReceiptOpen", "", PharmacyOpenReceipt },
    { "PharmacyReceiptItem", Served, "Protocol.Commands.PharmacyReceiptLine", "", PharmacyReceiptItem },
    { "PharmacyCloseReceipt", Served, "Protocol.Commands.TransactionEnd1", "", PharmacyCloseReceipt },
    { "MedicineOrder", Served, "Protocol.Commands.Pharmacy (Zamówienie na lek)", "", MedicineOrder },
    { "PharmacyCashReport", Served, "Protocol.Commands.Pharmacy (Raport kasowy)", "", PharmacyCashReport },
    { "InitPC2Port", Served, "Protocol.Commands.Notifications, Device.Session (PC2)", "", InitPC2Port },
    { "SetPC2NotificationMode", Served, "Protocol.Commands.Notifications", "", SetPC2NotificationMode },
    { "SetPC2NotificationModeEx", Served, "Protocol.Commands.Notifications", "", SetPC2NotificationModeEx },
    { "ReadPC2NotificationInfo", Served, "Protocol.Commands.Notifications", "Protocol.Commands.Notifications.ParseNotifications", ReadPC2NotificationInfo },
    { "ReadPC2NotificationInfoEx", Served, "Protocol.Commands.Notifications", "Protocol.Commands.Notifications.ParseNotifications", ReadPC2NotificationInfoEx },
    { "WaitForPC2Notification", Served, "Device.Session (PC2)", "", WaitForPC2Notification },
    { "GetPC2NotificationFlags", Served, "Protocol.Commands.Notifications", "Protocol.Commands.Notifications.ParseNotifications", GetPC2NotificationFlags },
    { "DisplayText", Served, "Protocol.Commands.ComboMemo (Wyświetlacz)", "", DisplayText },
    { "ReadDeviceUniqueID", Served, "Protocol.Commands.Reads (Identyfikator urządzenia)", "ParseDeviceIdentifierAnswer", ReadDeviceUniqueID },
    { "ResetPrintedPaperLength", Served, "Protocol.Commands.Reads (Informacje o ilości papieru)", "", ResetPrintedPaperLength },
    { "SetErrorMode", Served, "Protocol.Commands.Control", "", SetErrorMode },
    { "SetCuttingMode", Served, "Protocol.Commands.PrinterSettings", "", SetOption<66> },
    { "SetPrintoutWidth", Served, "Protocol.Commands.PrinterSettings", "", SetOption<64> },
    { "SetProtocol", Served, "Protocol.Commands.PrinterSettings", "", SetOption<5> },
    { "SetInterfaceStyle", Served, "Protocol.Commands.PrinterSettings", "", SetOption<98> },
    { "SetLoudness", Served, "Protocol.Commands.PrinterSettings", "", SetOption<97> },
    { "SetInvoiceFlags", Served, "Protocol.Commands.PrinterSettings", "", SetOption<31> },
    { "SetInvoiceItemFormat", Served, "Protocol.Commands.PrinterSettings", "", SetOption<36> },
    { "SetInvoiceMargin", Served, "Protocol.Commands.PrinterSettings", "", SetOption<114> },
    { "SetReceiptItemFormat", Served, "Protocol.Commands.PrinterSettings", "", SetOption<37> },
    { "SetReceiptDisplayFont", Served, "Protocol.Commands.PrinterSettings", "", SetOption<113> },
    { "SetReceiptGraphicalFooter", Served, "Protocol.Commands.PrinterSettings", "", SetOption<112> },
    { "SetPrintoutContrast", Served, "Protocol.Commands.PrinterSettings", "", SetOption<2> },
    { "SetPrintoutFontThickness", Served, "Protocol.Commands.PrinterSettings", "", SetOption<34> },
    { "SetPrintoutFontWidth", Served, "Protocol.Commands.PrinterSettings", "", SetOption<65> },
    { "SetPrintoutTitleFontThickness", Served, "Protocol.Commands.PrinterSettings", "", SetOption<35> },
    { "SetPrintoutUnderlines", Served, "Protocol.Commands.PrinterSettings", "", SetOption<3> },
    { "SetDisplayContrast", Served, "Protocol.Commands.PrinterSettings", "", SetOption<85> },
    { "SetDisplayBacklightIntensity", Served, "Protocol.Commands.PrinterSettings", "", SetOption<87> },
    { "SetKeyboardBacklightIntensity", Served, "Protocol.Commands.PrinterSettings", "", SetOption<88> },
    { "SetDelayBetweenReceiptAndAnimation", Served, "Protocol.Commands.PrinterSettings", "", SetOption<103> },
    { "SetActiveAnimationIndex", Served, "Protocol.Commands.PrinterSettings", "", SetOption<95> },
    { "SetChangeControl", Served, "Protocol.Commands.PrinterSettings", "", SetChangeControl },
    { "SetAnimationActivity", Served, "Protocol.Commands.PrinterSettings", "", SetAnimationActivity },
    { "ReadActiveAnimation", Served, "Protocol.Commands.Animation", "ParseFirstField", ReadActiveAnimation },
    { "SetPeriodicalServiceDate", Served, "Protocol.Commands.InspectionDate", "", SetPeriodicalServiceDate },
    { "ProgramTaxRatesEx", Served, "Protocol.Commands.TaxRates", "", ProgramTaxRatesEx },
    { "ProgramTaxRatesExIR", Served, "Protocol.Commands.TaxRates", "", ProgramTaxRatesExIR },
    { "ProgramExchangeRate", Served, "Protocol.Commands.DualValue (Kurs waluty)", "", ProgramExchangeRate },
    { "ReadExchangeRate", Served, "Protocol.Commands.Reads (Kurs waluty)", "ParseExchangeRateAnswer", ReadExchangeRate },
    { "OpenReceiptEx", Served, "Protocol.Commands.ReceiptOpen", "", OpenReceiptEx },
    { "CloseReceiptEx", Served, "Protocol.Commands.TransactionEnd3", "", CloseReceiptEx },
    { "CloseReceiptExIR", Served, "Protocol.Commands.TransactionEnd3", "", CloseReceiptExIR },
    { "FinalizeReceiptPaymentItems", Served, "Protocol.Commands.AdditionalLines", "", FinalizeReceiptPaymentItems },
    { "DepositItem2", Served, "Protocol.Commands.AdditionalLines", "", DepositItem2 },
    { "DefineFooterTxtSection", Served, "Protocol.Commands.AdditionalLines", "", DefineFooterTxtSection },
    { "ReadOpenReceiptAmount", Served, "Protocol.Commands.Reads (Informacje kasowe)", "ParseCashDeskInfoAnswer", ReadOpenReceiptAmount },
    { "ReadLastReceiptItem", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptItem },
    { "ReadLastReceiptPaymentForm", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptPaymentForm },
    { "ReadLastReceiptDeposit", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptDeposit },
    { "ReadLastReceiptEFTTransactions", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptEFTTransactions },
    { "ReadLastReceiptEFTCashbacks", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptEFTCashbacks },
    { "ReadLastReceiptEFTTransaction", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptEFTTransaction },
    { "ReadLastReceiptEFTCashback", Served, "Protocol.Commands.LastReceipt", "Protocol.Commands.LastReceipt.ParseAnswer", ReadLastReceiptEFTCashback },
    { "CashReport", Served, "Protocol.Commands.Choice (Raport deskryptorów)", "", CashReport },
    { "CashierShiftReportEx2", Served, "Protocol.Commands.Reports", "", CashierShiftReportEx },
    { "OpenMenu", Served, "Protocol.Commands.SimpleCommands (Menu)", "", OpenMenu },
    { "NonFiscalPrintoutOpen", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintoutOpen },
    { "NonFiscalPrintoutClose", Served, "Protocol.Commands.NonFiscalPrintouts", "", NonFiscalPrintoutClose },
    { "PrintLastReceiptCopy", Served, "Protocol.Commands.Online (Wydruki z pamięci chronionej)", "", PrintLastReceiptCopy },
    { "PLUInsert", NoCommand, "", "", nullptr },
    { "PLUDelete", NoCommand, "", "", nullptr },
    { "PLUReadFirst", Served, "Protocol.Commands.PagedReads (Odczyt bazy towarowej)", "goods record", PLUReadFirst },
    { "PLUReadNext", Served, "Protocol.Commands.PagedReads (Odczyt bazy towarowej)", "goods record", PLUReadNext },
    { "PLUPrint", NoCommand, "", "", nullptr },
    { "ReadPLUDBInfo", Served, "Protocol.Commands.DeviceInfo (Stan bazy towarów)", "goods count", ReadPLUDBInfo },
    { "SQOpenNFPrintout", Served, "Protocol.Commands.NonFiscalPrintouts", "", SQOpenNFPrintout },
    { "SQPrintNFPrintoutLine", Served, "Protocol.Commands.NonFiscalPrintouts", "", SQPrintNFPrintoutLine },
    { "SQCloseNFPrintout", Served, "Protocol.Commands.NonFiscalPrintouts", "", SQCloseNFPrintout },
    { "PrintDailyReportX", NoCommand, "", "", nullptr },
    { "ChangeLanguage", NoCommand, "", "", nullptr },
};
// clang-format on

const TMemberRow* FindRow(const QString& member)
{
    for (const TMemberRow& row : MemberRows)
        if (member.compare(QLatin1String(row.Member), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// The member did not get the answer it reads: its name and what was missing.
TZelkOutcome NotTheAnswer(const TZelkCall& call, const Exception& e)
{
    return Failure(Control::Errors::Communication, call.Name + QStringLiteral(": ") + e.Message());
}

// The printer refused the command: its number and its text, the number in
// parentheses at the end.
TZelkOutcome PrinterRefusal(const EDeviceCommandFailed& e)
{
    TZelkOutcome outcome;
    outcome.LastError = Control::Errors::Refused;
    outcome.Message = e.Message();
    outcome.NativeError = e.ErrorCode();
    const QString text = Protocol::Errors::GetErrorText(e.ErrorCode());
    const QString number = QStringLiteral("(%1)").arg(e.ErrorCode());
    outcome.NativeMessage = text.isEmpty() ? number : text + QLatin1Char(' ') + number;
    return outcome;
}

} // namespace

TProtocolZelkDevice::TProtocolZelkDevice()
    : F(std::make_unique<TState>())
{
}

TProtocolZelkDevice::~TProtocolZelkDevice() = default;

QList<TProtocolMemberInfo> TProtocolZelkDevice::Members()
{
    QList<TProtocolMemberInfo> members;
    for (const TMemberRow& row : MemberRows)
        members << TProtocolMemberInfo { row.Member, row.State, row.Unit, row.Parser };
    return members;
}

QString TProtocolZelkDevice::NotAvailableText()
{
    return Translate(QStringLiteral("Ta funkcja nie jest dostępna w protokole drukarki."));
}

void TProtocolZelkDevice::LinkOpened()
{
    F->ModeApplied = false;
    F->ECopyRead.reset();
    F->FiscalMemoryVersion.reset();
    F->FiscalMemoryRecords = 0;
}

void TProtocolZelkDevice::SetUseSUBInRefresh(bool value)
{
    F->UseSUBInRefresh = value;
}

TZelkOutcome TProtocolZelkDevice::Invoke(const TZelkCall& call, TDeviceSession& session)
{
    const TMemberRow* row = FindRow(call.Name);
    if (!row || !row->Handler)
        return NotAvailable();
    QStringList secrets;
    for (const TZelkField& argument : call.Arguments)
        if (argument.Secret && !argument.Value.toString().isEmpty())
            secrets << argument.Value.toString();
    try {
        if (!F->ModeApplied) {
            // Every command's result is asked for: a refusal comes back with
            // the printer's error number.
            session.SetErrorHandlingMode(ehmQueryResults);
            session.ApplyErrorHandlingMode();
            F->ModeApplied = true;
        }
        std::optional<TDeviceSession::TSecretScope> secret;
        if (!secrets.isEmpty())
            secret.emplace(session, secrets);
        TCall context(call, session, *F);
        return row->Handler(context);
    } catch (const EDeviceCommandFailed& e) {
        return PrinterRefusal(e);
    } catch (const EDeviceReadTimeout& e) {
        return Failure(Control::Errors::Timeout, e.Message());
    } catch (const ECommunicationAborted&) {
        // Nobody answers the session's question about a printer that does
        // not report the end of a command: the control has waited its time.
        return Failure(Control::Errors::Timeout, Control::Errors::Message(Control::Errors::Timeout));
    } catch (const EUnsafeCommand& e) {
        return Failure(Control::Errors::Refused, e.Message());
    } catch (const EDeviceSession& e) {
        return Failure(Control::Errors::Communication, e.Message());
    } catch (const EProtocolAnswer& e) {
        return NotTheAnswer(call, e);
    } catch (const EInvalidPacketFrame& e) {
        // An answer that is no frame (an empty one without check digits) is
        // no answer either.
        return NotTheAnswer(call, e);
    } catch (const EInvalidPacketCRC& e) {
        return NotTheAnswer(call, e);
    } catch (const Exception& e) {
        // A value no command can carry: nothing was sent.
        return Failure(Control::Errors::Refused, e.Message());
    }
}
