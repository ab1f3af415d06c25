#include "Control.ZelkFiscalPrinter.h"

#include "Common.Conversions.h"
#include "Common.Windows1250.h"
#include "Communication.h"
#include "Communication.Logger.h"
#include "Control.PortTranslation.h"
#include "Control.ScriptedDevice.h"
#include "Device.Session.h"
#include "Protocol.FrameCodec.h"

namespace {

const QByteArray FrameStart = QByteArrayLiteral("\x1bP");
const QByteArray FrameEnd = QByteArrayLiteral("\x1b\\");

QString Text(const char* text)
{
    return QLatin1String(text);
}

QVariant Money(TCurrency amount)
{
    return QVariant::fromValue(amount);
}

TCurrency PrinterCurrencyOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>();
    return TCurrency::FromDouble(value.toDouble());
}

QString ResultText(bool result)
{
    return result ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TZelkFiscalPrinter::TZelkFiscalPrinter(std::unique_ptr<IZelkDevice> device)
    : FDevice(device ? std::move(device) : std::make_unique<TScriptedZelkDevice>())
    , FSession(std::make_unique<TDeviceSession>())
{
    FSession->OnLog = [this](const QString& text) { Log(text); };
}

TZelkFiscalPrinter::~TZelkFiscalPrinter()
{
    FSession->OnLog = nullptr;
    FSession->Close();
}

// ---------------------------------------------------------------------------
// Settings and the link

void TZelkFiscalPrinter::SetLogTransmission(bool value)
{
    if (value != FLogTransmission)
        ResetLogger();
    FLogTransmission = value;
}

void TZelkFiscalPrinter::SetLogFolderName(const QString& value)
{
    if (value != FLogFolderName)
        ResetLogger();
    FLogFolderName = value;
}

bool TZelkFiscalPrinter::Active() const
{
    return FSession->IsConnected();
}

void TZelkFiscalPrinter::SetActive(bool value)
{
    if (!value) {
        FSession->Close();
        return;
    }
    if (FSession->IsConnected())
        return;
    ClearErrors();
    // Raises for a number that is none, before anything is opened.
    const Control::PortTranslation::TCoreConnection connection = Control::PortTranslation::Translate(FPortConfigString);
    if (!connection.Usable) {
        Log(connection.Refusal);
        SetError(Control::Errors::Communication, connection.Refusal);
        return;
    }
    FTimeout = connection.Timeout;
    try {
        FSession->Open(connection.ConfigString);
    } catch (const EDeviceSession& e) {
        FSession->Close();
        SetError(Control::Errors::Communication, e.Message());
        return;
    }
    FSession->Communication().SetTimeout(FTimeout);
    if (!FSession->IsConnected()) {
        FSession->Close();
        SetError(Control::Errors::Communication, QStringLiteral("The device did not connect."));
    }
}

void TZelkFiscalPrinter::SetTimeout(int value)
{
    FTimeout = value;
    FSession->Communication().SetTimeout(value);
}

QString TZelkFiscalPrinter::LibraryVersion() const
{
    return QStringLiteral("1.0.0");
}

// ---------------------------------------------------------------------------
// Errors

void TZelkFiscalPrinter::ClearErrors()
{
    SetError(Control::Errors::None);
}

void TZelkFiscalPrinter::SetError(int lastError, const QString& message, int nativeError, const QString& nativeMessage)
{
    FLastError = lastError;
    FLastErrorMessage = message.isEmpty() ? Control::Errors::Message(lastError) : message;
    FLastNativeError = nativeError;
    FLastNativeErrorMessage = nativeMessage;
}

bool TZelkFiscalPrinter::CheckConnected(const QString& member)
{
    if (FSession->IsConnected())
        return true;
    SetError(Control::Errors::Communication, QStringLiteral("%1: the device is not connected.").arg(member));
    return false;
}

bool TZelkFiscalPrinter::Invoke(const TZelkCall& call, TZelkOutcome* result)
{
    const QString shown = Control::Values::FormatCall(call.Name, call.Arguments);
    if (!CheckConnected(call.Name)) {
        LogCall(shown, false);
        return false;
    }
    const TZelkOutcome outcome = FDevice->Invoke(call, *FSession);
    for (const IZelkFPDeviceStatus& status : outcome.StatusUpdates)
        if (OnDeviceStatusUpdate)
            OnDeviceStatusUpdate(status);
    if (!outcome.Raise.isEmpty()) {
        Log(shown + QStringLiteral(" raised: ") + outcome.Raise);
        throw EZelkFiscalPrinter(outcome.Raise);
    }
    if (outcome.LastError == Control::Errors::None)
        ClearErrors();
    else
        SetError(outcome.LastError, outcome.Message, outcome.NativeError, outcome.NativeMessage);
    if (result)
        *result = outcome;
    LogCall(shown, outcome.LastError == Control::Errors::None);
    return outcome.LastError == Control::Errors::None;
}

// ---------------------------------------------------------------------------
// Transmission log

void TZelkFiscalPrinter::LogCall(const QString& call, bool result)
{
    QString line = call + QStringLiteral(" = ") + ResultText(result);
    if (!result) {
        line += QStringLiteral(" (LastError %1: %2").arg(FLastError).arg(FLastErrorMessage);
        if (FLastNativeError != 0)
            line += QStringLiteral("; LastNativeError %1: %2").arg(FLastNativeError).arg(FLastNativeErrorMessage);
        line += QLatin1Char(')');
    }
    Log(line);
}

void TZelkFiscalPrinter::Log(const QString& text)
{
    if (TLogger* logger = Logger())
        logger->Log(text);
}

TLogger* TZelkFiscalPrinter::Logger()
{
    if (FLogger || !FLogTransmission || FLogFolderName.trimmed().isEmpty())
        return FLogger.get();
    try {
        FLogger = std::make_unique<TLogger>(Communication::Logger::MakeLogFileName(FLogFolderName));
    } catch (const Exception&) {
        // A folder that takes no file: the control works on without a log.
    }
    return FLogger.get();
}

void TZelkFiscalPrinter::ResetLogger()
{
    FLogger.reset();
}

QString TZelkFiscalPrinter::TransmissionLogFileName()
{
    TLogger* logger = Logger();
    return logger ? logger->FileName() : QString();
}

bool TZelkFiscalPrinter::ClearTransmissionLog()
{
    ClearErrors();
    if (TLogger* logger = Logger())
        logger->Clear();
    return true;
}

bool TZelkFiscalPrinter::ShowTransmissionLog()
{
    ClearErrors();
    TLogger* logger = Logger();
    if (!logger) {
        SetError(Control::Errors::Refused, QStringLiteral("Transmission logging is off."));
        return false;
    }
    logger->Show();
    return true;
}

// ---------------------------------------------------------------------------
// Raw members

bool TZelkFiscalPrinter::ResetPort()
{
    if (!CheckConnected(QStringLiteral("ResetPort"))) {
        LogCall(QStringLiteral("ResetPort()"), false);
        return false;
    }
    FSession->Communication().ClearBuffers();
    ClearErrors();
    LogCall(QStringLiteral("ResetPort()"), true);
    return true;
}

QByteArray TZelkFiscalPrinter::Packet(const QString& Data, bool AddCRC, bool AddFrame)
{
    QByteArray data;
    data.reserve(Data.size());
    for (const QChar ch : Data) {
        quint8 byte = 0;
        if (!Common::Windows1250::TryFromUnicode(ch.unicode(), byte)) {
            const QString code = QString::number(ch.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            SetError(Control::Errors::Refused,
                QStringLiteral("Packet: the character U+%1 has no Windows-1250 byte.").arg(code));
            return {};
        }
        data += char(byte);
    }
    if (data.contains(FrameEnd)) {
        SetError(Control::Errors::Refused, QStringLiteral("Packet: the data hold ESC \"\\\", the end of a frame."));
        return {};
    }
    ClearErrors();
    if (AddCRC)
        data += Protocol::FrameCodec::CheckHex(data);
    if (AddFrame)
        data = FrameStart + data + FrameEnd;
    return data;
}

bool TZelkFiscalPrinter::Send(const QByteArray& Packet)
{
    if (!CheckConnected(QStringLiteral("Send")))
        return false;
    try {
        FSession->SendRaw(Packet);
    } catch (const EDeviceSession& e) {
        SetError(Control::Errors::Communication, e.Message());
        return false;
    }
    ClearErrors();
    return true;
}

bool TZelkFiscalPrinter::Read(QByteArray& Packet, int Length, int Terminator)
{
    Packet.clear();
    if (!CheckConnected(QStringLiteral("Read")))
        return false;
    if (Length < 1) {
        SetError(Control::Errors::Refused, QStringLiteral("Read: the length must be at least 1."));
        return false;
    }
    const int length = std::min(Length, MaxReadLength);
    const bool terminated = Terminator >= 1 && Terminator <= 255;
    TCommunication& link = FSession->Communication();
    bool complete = false;
    try {
        // A byte at a time: the read ends at the terminator or the length,
        // whichever comes first, and each byte gets the whole time-out.
        QByteArray byte;
        while (Packet.size() < length) {
            if (!link.Read(byte, 1))
                break;
            Packet += byte;
            if (terminated && quint8(byte.at(0)) == quint8(Terminator))
                break;
        }
        complete = Packet.size() == length || (terminated && !Packet.isEmpty() && quint8(Packet.back()) == Terminator);
    } catch (const Exception& e) {
        SetError(Control::Errors::Communication, e.Message());
        return false;
    }
    if (!Packet.isEmpty())
        Log(QStringLiteral("<- ") + TConverter::StrToPrintable(Packet));
    if (!complete) {
        SetError(Control::Errors::Timeout);
        return false;
    }
    ClearErrors();
    return true;
}

// ---------------------------------------------------------------------------
// Modelled members

bool TZelkFiscalPrinter::DisplayTextEx(int DisplayIndex, const QString& Text, int LineNumber, bool Scroll)
{
    return Invoke(TZelkCall { QStringLiteral("DisplayTextEx"),
        { { QStringLiteral("DisplayIndex"), DisplayIndex }, { QStringLiteral("Text"), Text },
            { QStringLiteral("LineNumber"), LineNumber }, { QStringLiteral("Scroll"), Scroll } } });
}

bool TZelkFiscalPrinter::ReadVersion(QString& Device, QString& Version)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadVersion"), {} }, &outcome);
    Device = outcome.OutValues.value(Text("Device")).toString();
    Version = outcome.OutValues.value(Text("Version")).toString();
    return result;
}

bool TZelkFiscalPrinter::CanPrintInvoices()
{
    return Invoke(TZelkCall { Text("CanPrintInvoices"), {} });
}

bool TZelkFiscalPrinter::ReadProducerOptions(IZelkFPProducerOptions& Options)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadProducerOptions"), {} }, &outcome);
    if (result)
        Options.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::RefreshPrinterInfo()
{
    TZelkOutcome outcome;
    if (!Invoke(TZelkCall { Text("RefreshPrinterInfo"), {} }, &outcome))
        return false;
    const QVariantList totals = outcome.OutValues.value(Text("SaleTotals")).toList();
    for (int index = 0; index < SaleTotalsCount; ++index)
        FSaleTotals[size_t(index)] = PrinterCurrencyOf(totals.value(index));
    FLastRecordDate = outcome.OutValues.value(Text("LastRecordDate")).toDouble();
    return true;
}

TCurrency TZelkFiscalPrinter::IRPrnSaleTotals(int index) const
{
    return index >= 0 && index < SaleTotalsCount ? FSaleTotals[size_t(index)] : TCurrency();
}

bool TZelkFiscalPrinter::ReadClock(TDateTime& Clock)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadClock"), {} }, &outcome);
    Clock = outcome.OutValues.value(Text("Clock")).toDouble();
    return result;
}

bool TZelkFiscalPrinter::ReadDeviceStatus(IZelkFPDeviceStatus& Status)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadDeviceStatus"), {} }, &outcome);
    if (result)
        Status.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::Refresh()
{
    return Invoke(TZelkCall { Text("Refresh"), {} });
}

bool TZelkFiscalPrinter::Beep()
{
    return Invoke(TZelkCall { Text("Beep"), {} });
}

bool TZelkFiscalPrinter::ReadOption(int Index, IZelkFPOption& Option)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadOption"), { { Text("Index"), Index } } }, &outcome);
    Option.Index = Index;
    if (result)
        Option.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::WriteOption(const IZelkFPOption& Option)
{
    return Invoke(
        TZelkCall { Text("WriteOption"), { { Text("Index"), Option.Index }, { Text("Value"), Option.Value } } });
}

bool TZelkFiscalPrinter::ReadOptions(IZelkFPOptions& Options)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadOptions"), {} }, &outcome);
    if (result)
        Options.Assign(outcome.OutValues.value(Text("Options")).toList());
    return result;
}

bool TZelkFiscalPrinter::WriteOptions(const IZelkFPOptions& Options)
{
    return Invoke(TZelkCall { Text("WriteOptions"), { { Text("Options"), Options.ToVariant() } } });
}

bool TZelkFiscalPrinter::SetDefaultCodePages()
{
    return Invoke(TZelkCall { Text("SetDefaultCodePages"), {} });
}

bool TZelkFiscalPrinter::OpenReceipt()
{
    return Invoke(TZelkCall { Text("OpenReceipt"), {} });
}

bool TZelkFiscalPrinter::ReceiptItem(
    const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit, TCurrency Value)
{
    return Invoke(TZelkCall { Text("ReceiptItem"),
        { { Text("Name"), Name }, { Text("PTU"), PTU }, { Text("Price"), Money(Price) }, { Text("Quantity"), Quantity },
            { Text("Unit"), Unit }, { Text("Value"), Money(Value) } } });
}

bool TZelkFiscalPrinter::CloseReceipt(TCurrency Total, TCurrency Paid, TCurrency Discount, int DiscountType)
{
    return Invoke(TZelkCall { Text("CloseReceipt"),
        { { Text("Total"), Money(Total) }, { Text("Paid"), Money(Paid) }, { Text("Discount"), Money(Discount) },
            { Text("DiscountType"), DiscountType } } });
}

bool TZelkFiscalPrinter::AbortReceipt()
{
    return Invoke(TZelkCall { Text("AbortReceipt"), {} });
}

bool TZelkFiscalPrinter::FinalizeReceipt(int EndType)
{
    return Invoke(TZelkCall { Text("FinalizeReceipt"), { { Text("EndType"), EndType } } });
}

bool TZelkFiscalPrinter::ReadLastReceipt(IZelkFPReceipt& Receipt)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadLastReceipt"), {} }, &outcome);
    if (result)
        Receipt.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::DailyReportEx(TDateTime Date)
{
    return Invoke(TZelkCall { Text("DailyReportEx"), { { Text("Date"), Date } } });
}
