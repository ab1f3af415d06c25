#include "Control.ZelkFiscalPrinter.h"

#include "Common.Conversions.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Communication.h"
#include "Communication.Logger.h"
#include "Control.Features.h"
#include "Control.PortTranslation.h"
#include "Control.ProtocolDevice.h"
#include "Device.Session.h"
#include "Protocol.FrameCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const QByteArray FrameStart = QByteArrayLiteral("\x1bP");
const QByteArray FrameEnd = QByteArrayLiteral("\x1b\\");

QString Text(const char* text)
{
    return QLatin1String(text);
}

QString ResultText(bool result)
{
    return result ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TZelkFiscalPrinter::TZelkFiscalPrinter(std::unique_ptr<IZelkDevice> device)
    : FDevice(device ? std::move(device) : std::make_unique<TProtocolZelkDevice>())
    , FSession(std::make_unique<TDeviceSession>())
{
    FSession->OnLog = [this](const QString& text) { Log(text); };
    FSession->Communication().SetReadWaitHook([this](qint64 quietMs) { WaitSlice(quietMs); });
    FDevice->SetUseSUBInRefresh(FUseSUBInRefresh);
}

TZelkFiscalPrinter::~TZelkFiscalPrinter()
{
    FSession->OnLog = nullptr;
    FSession->Communication().SetReadWaitHook(nullptr);
    FSession->Close();
}

// ---------------------------------------------------------------------------
// Settings and the link

void TZelkFiscalPrinter::SetUseSUBInRefresh(bool value)
{
    FUseSUBInRefresh = value;
    FDevice->SetUseSUBInRefresh(value);
}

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
    FNotAnswering = false;
    FStopped = false;
    FOpenError.clear();
    const auto failed = [this](const QString& text) {
        // One line: the calls and the runner's report quote it.
        const QString cause = text.simplified();
        FOpenError = cause;
        Log(QStringLiteral("Port open failed: ") + cause);
        SetError(Control::Errors::Communication, cause);
    };
    const Control::PortTranslation::TCoreConnection connection = Control::PortTranslation::Translate(FPortConfigString);
    if (!connection.Usable) {
        failed(connection.Refusal);
        return;
    }
    FTimeout = connection.Timeout;
    try {
        FSession->Open(connection.ConfigString);
    } catch (const EDeviceSession& e) {
        FSession->Close();
        failed(e.Message());
        return;
    }
    FSession->Communication().SetTimeout(FTimeout);
    if (!FSession->IsConnected()) {
        FSession->Close();
        failed(QStringLiteral("The device did not connect."));
        return;
    }
    FDevice->LinkOpened();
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
    FNotInProtocol = false;
}

bool TZelkFiscalPrinter::CheckConnected(const QString& member)
{
    ++FCallCount;
    FLastCallMember = member;
    if (!FSession->IsConnected()) {
        const QString cause = FOpenError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(FOpenError);
        SetError(
            Control::Errors::Communication, QStringLiteral("%1: the device is not connected%2.").arg(member, cause));
        return false;
    }
    if (FStopped || FNotAnswering) {
        SetWaitFailure();
        return false;
    }
    return true;
}

void TZelkFiscalPrinter::SetWaitFailure()
{
    if (FStopped)
        SetError(Control::Errors::Communication,
            QStringLiteral("Stopped by the user; the calls fail until the link is opened again."));
    else
        SetError(Control::Errors::Timeout,
            QStringLiteral("The printer did not answer within %1 ms; the calls fail until the link is opened again.")
                .arg(FTimeout));
}

void TZelkFiscalPrinter::WaitSlice(qint64 quietMs)
{
    if (!FInCall)
        return;
    // Once ended, a call stays ended, also past a read that swallowed the
    // first end.
    if (!FStopped && !FNotAnswering) {
        if (OnWait && OnWait())
            FStopped = true;
        // Silence counts from the start of the call at the earliest.
        else if (FWatchSilence && std::min(quietMs, FCallClock.elapsed()) > FTimeout)
            FNotAnswering = true;
        else
            return;
    }
    // The device takes this as a wait nobody went on with.
    throw ECommunicationAborted(QStringLiteral("The call was ended."));
}

bool TZelkFiscalPrinter::Invoke(const TZelkCall& call, TZelkOutcome* result)
{
    const QString shown = Control::Values::FormatCall(call.Name, call.Arguments);
    FLastCmdOK = false;
    if (!CheckConnected(call.Name)) {
        LogCall(shown, false);
        return false;
    }
    TZelkOutcome outcome;
    {
        const QScopedValueRollback<bool> inCall(FInCall, true);
        FWatchSilence = true;
        FCallClock.start();
        outcome = FDevice->Invoke(call, *FSession);
    }
    for (const IZelkFPDeviceStatus& status : outcome.StatusUpdates)
        if (OnDeviceStatusUpdate)
            OnDeviceStatusUpdate(status);
    if (!outcome.Raise.isEmpty()) {
        Log(shown + QStringLiteral(" raised: ") + outcome.Raise);
        throw EZelkFiscalPrinter(outcome.Raise);
    }
    // A read that timed out by itself counts as the printer's silence too.
    if (outcome.LastError == Control::Errors::Timeout && FCallClock.elapsed() >= FTimeout)
        FNotAnswering = true;
    if (outcome.LastError == Control::Errors::None)
        ClearErrors();
    else if (FStopped || FNotAnswering)
        SetWaitFailure();
    else
        SetError(outcome.LastError, outcome.Message, outcome.NativeError, outcome.NativeMessage);
    FNotInProtocol = outcome.NotInProtocol;
    if (result)
        *result = outcome;
    FLastCmdOK = outcome.LastError == Control::Errors::None;
    LogCall(shown, FLastCmdOK);
    return FLastCmdOK;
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
    // Only what came in is dropped: bytes handed to Send still go out, or a
    // raw printout sent just before would lose its end.
    FSession->ClearReadBuffer();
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
    const QScopedValueRollback<bool> inCall(FInCall, true);
    // A raw read ends by its own time-out: the bytes that came are its
    // result.
    FWatchSilence = false;
    FCallClock.start();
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
        if (FStopped || FNotAnswering)
            SetWaitFailure();
        else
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

template <typename TObject> bool TZelkFiscalPrinter::InvokeInto(const TZelkCall& call, TObject& object)
{
    TZelkOutcome outcome;
    const bool result = Invoke(call, &outcome);
    if (result)
        object.Assign(outcome.OutValues);
    return result;
}

TZelkFields TZelkFiscalPrinter::ClosingTexts() const
{
    QStringList footer;
    QStringList cashier;
    for (int index = 0; index < TxtSectionCount; ++index) {
        footer << FFooterTxtSections[size_t(index)];
        cashier << FCashierTxtSections[size_t(index)];
    }
    return { { Text("FooterTxtSections"), footer }, { Text("CashierTxtSections"), cashier },
        { Text("FooterTxtSectionsAlignment"), FFooterTxtSectionsAlignment } };
}

bool TZelkFiscalPrinter::DisplayTextEx(int DisplayIndex, const QString& Text, int LineNumber, bool Scroll)
{
    return Invoke(TZelkCall { QStringLiteral("DisplayTextEx"),
        { { QStringLiteral("DisplayIndex"), DisplayIndex }, { QStringLiteral("Text"), Text },
            { QStringLiteral("LineNumber"), LineNumber }, { QStringLiteral("Scroll"), Scroll } } });
}

bool TZelkFiscalPrinter::Beep()
{
    return Invoke(TZelkCall { Text("Beep"), {} });
}

bool TZelkFiscalPrinter::Feed(int LinesCount)
{
    return Invoke(TZelkCall { Text("Feed"), { { Text("LinesCount"), LinesCount } } });
}

bool TZelkFiscalPrinter::FeedEx(int LinesCount, bool CutAfterFeed)
{
    return Invoke(
        TZelkCall { Text("FeedEx"), { { Text("LinesCount"), LinesCount }, { Text("CutAfterFeed"), CutAfterFeed } } });
}

// ---------------------------------------------------------------------------
// Device information

bool TZelkFiscalPrinter::Refresh()
{
    TZelkOutcome outcome;
    if (!Invoke(TZelkCall { Text("Refresh"), {} }, &outcome))
        return false;
    const QVariantMap& values = outcome.OutValues;
    FPrinterIsFiscal = values.value(Text("PrinterIsFiscal"), FPrinterIsFiscal).toBool();
    FReceiptIsOpen = values.value(Text("ReceiptIsOpen"), FReceiptIsOpen).toBool();
    FLastReceiptOK = values.value(Text("LastReceiptOK"), FLastReceiptOK).toBool();
    return true;
}

bool TZelkFiscalPrinter::RefreshPrinterInfo()
{
    TZelkOutcome outcome;
    if (!Invoke(TZelkCall { Text("RefreshPrinterInfo"), {} }, &outcome))
        return false;
    const QVariantMap& values = outcome.OutValues;
    const QVariantList totals = values.value(Text("SaleTotals")).toList();
    for (int index = 0; index < SaleTotalsCount; ++index)
        FSaleTotals[size_t(index)] = TCurrency::FromVariant(totals.value(index));
    const QVariantList rates = values.value(Text("TaxRates")).toList();
    FTaxRatesUsed = int(std::min<qsizetype>(rates.size(), qsizetype(FTaxRates.size())));
    FTaxRates.fill(-1);
    for (int index = 0; index < FTaxRatesUsed; ++index)
        FTaxRates[size_t(index)] = rates.at(index).toDouble();
    FLastRecordDate = values.value(Text("LastRecordDate")).toDouble();
    FPrnTaxRateNames.reset();
    if (values.contains(Text("TaxRateNames"))) {
        const QVariantList names = values.value(Text("TaxRateNames")).toList();
        FPrnTaxRateNames.emplace();
        FPrnTaxRateNames->TAXRatesUsed = FTaxRatesUsed;
        for (int index = 0; index < names.size() && index < int(FPrnTaxRateNames->TAXName.size()); ++index)
            FPrnTaxRateNames->TAXName[size_t(index)] = names.at(index).toString();
    }
    FPrinterIsFiscal = values.value(Text("PrinterIsFiscal")).toBool();
    FReceiptIsOpen = values.value(Text("ReceiptIsOpen")).toBool();
    FLastReceiptOK = values.value(Text("LastReceiptOK")).toBool();
    FReceiptCount = values.value(Text("ReceiptCount")).toInt();
    FPrinterIDNo = values.value(Text("PrinterIDNo")).toString();
    FPrnSaleTotals.TotalCash = TCurrency::FromVariant(values.value(Text("TotalCash")));
    return true;
}

double TZelkFiscalPrinter::IRPrnTaxRates(int index) const
{
    return index >= 0 && index < FTaxRatesUsed ? FTaxRates[size_t(index)] : -1;
}

TCurrency TZelkFiscalPrinter::IRPrnSaleTotals(int index) const
{
    return index >= 0 && index < SaleTotalsCount ? FSaleTotals[size_t(index)] : TCurrency();
}

bool TZelkFiscalPrinter::ReadPrinterInfo(IZelkPrnInfo& Info, int InfoType)
{
    return InvokeInto(TZelkCall { Text("ReadPrinterInfo"), { { Text("InfoType"), InfoType } } }, Info);
}

bool TZelkFiscalPrinter::ReadDeviceStatus(IZelkFPDeviceStatus& Status)
{
    return InvokeInto(TZelkCall { Text("ReadDeviceStatus"), {} }, Status);
}

bool TZelkFiscalPrinter::ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error)
{
    QVariant onLine;
    QVariant paperOut;
    QVariant error;
    const bool result = ReadDLEStatusV(onLine, paperOut, error);
    OnLine = onLine.toBool();
    PaperOut = paperOut.toBool();
    Error = error.toBool();
    return result;
}

bool TZelkFiscalPrinter::ReadDLEStatusV(QVariant& OnLine, QVariant& PaperOut, QVariant& Error)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadDLEStatus"), {} }, &outcome);
    OnLine = outcome.OutValues.value(Text("OnLine"), false);
    PaperOut = outcome.OutValues.value(Text("PaperOut"), false);
    Error = outcome.OutValues.value(Text("Error"), false);
    return result;
}

QString TZelkFiscalPrinter::ReadDLEStatusS()
{
    QVariant onLine;
    QVariant paperOut;
    QVariant error;
    if (!ReadDLEStatusV(onLine, paperOut, error))
        return {};
    return QStringLiteral("%1, %2, %3")
        .arg(ResultText(onLine.toBool()), ResultText(paperOut.toBool()), ResultText(error.toBool()));
}

bool TZelkFiscalPrinter::ReadLastError(int& LastErrorCode)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadLastError"), {} }, &outcome);
    LastErrorCode = outcome.OutValues.value(Text("LastErrorCode")).toInt();
    return result;
}

bool TZelkFiscalPrinter::ReadClock(TDateTime& Clock)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadClock"), {} }, &outcome);
    Clock = outcome.OutValues.value(Text("Clock")).toDouble();
    return result;
}

bool TZelkFiscalPrinter::ReadVersion(QString& Device, QString& Version)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadVersion"), {} }, &outcome);
    Device = outcome.OutValues.value(Text("Device")).toString();
    Version = outcome.OutValues.value(Text("Version")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadVersionEx(int VersionType, QString& Device, QString& Version)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadVersionEx"), { { Text("VersionType"), VersionType } } }, &outcome);
    Device = outcome.OutValues.value(Text("Device")).toString();
    Version = outcome.OutValues.value(Text("Version")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadProducerOptions(IZelkFPProducerOptions& Options)
{
    return InvokeInto(TZelkCall { Text("ReadProducerOptions"), {} }, Options);
}

bool TZelkFiscalPrinter::ReadDocumentInfo(int& Number, bool& ZeroTotals)
{
    int invoices = 0;
    return ReadDocumentInfoEx(Number, ZeroTotals, invoices);
}

bool TZelkFiscalPrinter::ReadDocumentInfoEx(int& Number, bool& ZeroTotals, int& InvoiceNumber)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadDocumentInfo"), {} }, &outcome);
    Number = outcome.OutValues.value(Text("Number")).toInt();
    ZeroTotals = outcome.OutValues.value(Text("ZeroTotals")).toBool();
    InvoiceNumber = outcome.OutValues.value(Text("InvoiceNumber")).toInt();
    return result;
}

bool TZelkFiscalPrinter::ReadTransactionInfo(int AmountsKind, int& TransactionState, IZelkFPAmounts& Amounts)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("ReadTransactionInfo"), { { Text("AmountsKind"), AmountsKind } } }, &outcome);
    TransactionState = outcome.OutValues.value(Text("TransactionState")).toInt();
    if (result)
        Amounts.Assign(outcome.OutValues.value(Text("Amounts")).toList());
    return result;
}

bool TZelkFiscalPrinter::ReadServiceBlockadeData(TDateTime& Date, QString& PhoneNumber)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadServiceBlockadeData"), {} }, &outcome);
    Date = outcome.OutValues.value(Text("Date")).toDouble();
    PhoneNumber = outcome.OutValues.value(Text("PhoneNumber")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadServerInfo(int ServerType, IZelkFPServerInfo& Info)
{
    return InvokeInto(TZelkCall { Text("ReadServerInfo"), { { Text("ServerType"), ServerType } } }, Info);
}

bool TZelkFiscalPrinter::ReadUSBSettings(IZelkFPUSBSettings& Modem, IZelkFPUSBSettings& Extended)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadUSBSettings"), {} }, &outcome);
    if (result) {
        Modem.Assign(outcome.OutValues.value(Text("Modem")).toMap());
        Extended.Assign(outcome.OutValues.value(Text("Extended")).toMap());
    }
    return result;
}

bool TZelkFiscalPrinter::ReadDisplayInfo(IZelkFPDisplayInfo& Info)
{
    return InvokeInto(TZelkCall { Text("ReadDisplayInfo"), {} }, Info);
}

bool TZelkFiscalPrinter::ReadDisplayConnections(int Connections, IZelkFPConnectedDisplays& Displays)
{
    return InvokeInto(TZelkCall { Text("ReadDisplayConnections"), { { Text("Connections"), Connections } } }, Displays);
}

bool TZelkFiscalPrinter::SelectTotalsToRead(int TotalsToRead)
{
    return Invoke(TZelkCall { Text("SelectTotalsToRead"), { { Text("TotalsToRead"), TotalsToRead } } });
}

bool TZelkFiscalPrinter::CanPrintInvoices()
{
    return Invoke(TZelkCall { Text("CanPrintInvoices"), {} });
}

// ---------------------------------------------------------------------------
// Programming

bool TZelkFiscalPrinter::ProgramIDNo(const QString& IDNo, int Index, int Options, const QString& Text_)
{
    return Invoke(TZelkCall { Text("ProgramIDNo"),
        { { Text("IDNo"), IDNo }, { Text("Index"), Index }, { Text("Options"), Options }, { Text("Text"), Text_ } } });
}

bool TZelkFiscalPrinter::ProgramHeader(const QString& Header, int Index, int Options)
{
    return Invoke(TZelkCall { Text("ProgramHeader"),
        { { Text("Header"), Header }, { Text("Index"), Index }, { Text("Options"), Options } } });
}

bool TZelkFiscalPrinter::ProgramPrintoutHeader(const IZelkFPPrintoutHeader& Header)
{
    return Invoke(TZelkCall { Text("ProgramPrintoutHeader"), { { Text("Header"), Header.ToVariant() } } });
}

bool TZelkFiscalPrinter::ProgramClock(TDateTime Clock)
{
    return Invoke(TZelkCall { Text("ProgramClock"), { { Text("Clock"), Clock } } });
}

bool TZelkFiscalPrinter::SyncClocks()
{
    return Invoke(TZelkCall { Text("SyncClocks"), {} });
}

namespace {

QVariantList RatesList(const TZelkFiscalPrinter::TTaxRates& rates)
{
    QVariantList list;
    for (const double rate : rates)
        list << rate;
    return list;
}

} // namespace

bool TZelkFiscalPrinter::ProgramTaxRates(const TTaxRates& Rates)
{
    return Invoke(TZelkCall { Text("ProgramTaxRates"), { { Text("Rates"), RatesList(Rates) } } });
}

bool TZelkFiscalPrinter::ProgramTaxRatesNew(const TTaxRates& Rates, TDateTime ConfirmationDate)
{
    return Invoke(TZelkCall { Text("ProgramTaxRatesNew"),
        { { Text("Rates"), RatesList(Rates) }, { Text("ConfirmationDate"), ConfirmationDate } } });
}

bool TZelkFiscalPrinter::PrepareTaxRatesProgramming(int Mode, const IZelkFPPreparedTaxRates& Data)
{
    return Invoke(TZelkCall {
        Text("PrepareTaxRatesProgramming"), { { Text("Mode"), Mode }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::PrepareCurrencyChange(const IZelkFPCurrencyChange& Data)
{
    return Invoke(TZelkCall { Text("PrepareCurrencyChange"), { { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::SelectCurrencyRecountPrintMode(int Mode, const IZelkFPCurrencyChange& Data)
{
    return Invoke(TZelkCall {
        Text("SelectCurrencyRecountPrintMode"), { { Text("Mode"), Mode }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::SetDiscountCalculationMethod(int Method)
{
    return Invoke(TZelkCall { Text("SetDiscountCalculationMethod"), { { Text("Method"), Method } } });
}

bool TZelkFiscalPrinter::ReadDiscountCalculationMethod(int& Method)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadDiscountCalculationMethod"), {} }, &outcome);
    Method = outcome.OutValues.value(Text("Method")).toInt();
    return result;
}

bool TZelkFiscalPrinter::SetBarCodeHeight(int BarCodeType, int Height)
{
    return Invoke(
        TZelkCall { Text("SetBarCodeHeight"), { { Text("BarCodeType"), BarCodeType }, { Text("Height"), Height } } });
}

bool TZelkFiscalPrinter::ConfirmServiceInspection(const QString& ServicemanID)
{
    return Invoke(TZelkCall { Text("ConfirmServiceInspection"), { { Text("ServicemanID"), ServicemanID } } });
}

bool TZelkFiscalPrinter::WriteUSBSettings(const IZelkFPUSBSettings& Modem, const IZelkFPUSBSettings& Extended)
{
    return Invoke(TZelkCall { Text("WriteUSBSettings"),
        { { Text("Modem"), Modem.ToVariant() }, { Text("Extended"), Extended.ToVariant() } } });
}

// ---------------------------------------------------------------------------
// Options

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
    return Invoke(TZelkCall {
        Text("WriteOption"), { { Text("Index"), Option.Index }, { Text("Value"), Option.Value, Option.IsSecret() } } });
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
    return Invoke(TZelkCall {
        Text("WriteOptions"), { { Text("Options"), Options.ToVariant(), false, Options.ShownVariant() } } });
}

bool TZelkFiscalPrinter::SetDefaultCodePages()
{
    return Invoke(TZelkCall { Text("SetDefaultCodePages"), {} });
}

// ---------------------------------------------------------------------------
// Texts of the closings

QString TZelkFiscalPrinter::FooterTxtSections(int index) const
{
    return index >= 0 && index < TxtSectionCount ? FFooterTxtSections[size_t(index)] : QString();
}

void TZelkFiscalPrinter::SetFooterTxtSections(int index, const QString& value)
{
    if (index >= 0 && index < TxtSectionCount)
        FFooterTxtSections[size_t(index)] = value;
}

QString TZelkFiscalPrinter::CashierTxtSections(int index) const
{
    return index >= 0 && index < TxtSectionCount ? FCashierTxtSections[size_t(index)] : QString();
}

void TZelkFiscalPrinter::SetCashierTxtSections(int index, const QString& value)
{
    if (index >= 0 && index < TxtSectionCount)
        FCashierTxtSections[size_t(index)] = value;
}

// ---------------------------------------------------------------------------
// Sales

bool TZelkFiscalPrinter::OpenReceipt()
{
    return Invoke(TZelkCall { Text("OpenReceipt"), {} });
}

bool TZelkFiscalPrinter::ReceiptItem(
    const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit, TCurrency Value)
{
    return Invoke(TZelkCall { Text("ReceiptItem"),
        { { Text("Name"), Name }, { Text("PTU"), PTU }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("Unit"), Unit }, { Text("Value"), Value.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReceiptItemEx(const QString& Name, const QString& PTU, TCurrency Price, double Quantity,
    const QString& Unit, TCurrency Value, TCurrency Discount, int DiscountType)
{
    return Invoke(TZelkCall { Text("ReceiptItemEx"),
        { { Text("Name"), Name }, { Text("PTU"), PTU }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("Unit"), Unit }, { Text("Value"), Value.ToVariant() },
            { Text("Discount"), Discount.ToVariant() }, { Text("DiscountType"), DiscountType } } });
}

bool TZelkFiscalPrinter::ReceiptItemEx2(const QString& Name, const QString& PTU, TCurrency Price, double Quantity,
    const QString& Unit, TCurrency Value, TCurrency Discount, int DiscountType, int DiscountNameIndex,
    const QString& DiscountName)
{
    return Invoke(TZelkCall { Text("ReceiptItemEx2"),
        { { Text("Name"), Name }, { Text("PTU"), PTU }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("Unit"), Unit }, { Text("Value"), Value.ToVariant() },
            { Text("Discount"), Discount.ToVariant() }, { Text("DiscountType"), DiscountType },
            { Text("DiscountNameIndex"), DiscountNameIndex }, { Text("DiscountName"), DiscountName } } });
}

bool TZelkFiscalPrinter::PrintReceiptItem(const IZelkFPReceiptItem& Item)
{
    return Invoke(TZelkCall { Text("PrintReceiptItem"), { { Text("Item"), Item.ToVariant() } } });
}

bool TZelkFiscalPrinter::DepositItem(int DepositType, const QString& Name, TCurrency Price, double Quantity,
    const QString& QuantityUnit, TCurrency Value)
{
    return Invoke(TZelkCall { Text("DepositItem"),
        { { Text("DepositType"), DepositType }, { Text("Name"), Name }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("QuantityUnit"), QuantityUnit },
            { Text("Value"), Value.ToVariant() } } });
}

bool TZelkFiscalPrinter::SetReceiptDiscount(int DiscountType, double DiscountValue, const QString& DiscountName)
{
    return Invoke(TZelkCall { Text("SetReceiptDiscount"),
        { { Text("DiscountType"), DiscountType }, { Text("DiscountValue"), DiscountValue },
            { Text("DiscountName"), DiscountName } } });
}

bool TZelkFiscalPrinter::SetTaxRateDiscount(const QString& TaxRateName, double TaxRateSale, int DiscountType,
    double DiscountValue, int DiscountNameType, const QString& DiscountName)
{
    return Invoke(TZelkCall { Text("SetTaxRateDiscount"),
        { { Text("TaxRateName"), TaxRateName }, { Text("TaxRateSale"), TaxRateSale },
            { Text("DiscountType"), DiscountType }, { Text("DiscountValue"), DiscountValue },
            { Text("DiscountNameType"), DiscountNameType }, { Text("DiscountName"), DiscountName } } });
}

bool TZelkFiscalPrinter::SetSubtotalDiscount(
    double Subtotal, int DiscountType, double DiscountValue, int DiscountNameType, const QString& DiscountName)
{
    return Invoke(TZelkCall { Text("SetSubtotalDiscount"),
        { { Text("Subtotal"), Subtotal }, { Text("DiscountType"), DiscountType },
            { Text("DiscountValue"), DiscountValue }, { Text("DiscountNameType"), DiscountNameType },
            { Text("DiscountName"), DiscountName } } });
}

bool TZelkFiscalPrinter::PaymentItem(int AmountType, const QString& Name, TCurrency Value)
{
    return Invoke(TZelkCall { Text("PaymentItem"),
        { { Text("AmountType"), AmountType }, { Text("Name"), Name }, { Text("Value"), Value.ToVariant() } } });
}

bool TZelkFiscalPrinter::PaymentItemEx(const IZelkFPAmount& Amount)
{
    return Invoke(TZelkCall { Text("PaymentItemEx"), { { Text("Amount"), Amount.ToVariant() } } });
}

bool TZelkFiscalPrinter::PaymentCashEUR(
    double EURExchangeRate, double EURReceiptTotal, double EURCash, double EURRest, double Rest)
{
    return Invoke(TZelkCall { Text("PaymentCashEUR"),
        { { Text("EURExchangeRate"), EURExchangeRate }, { Text("EURReceiptTotal"), EURReceiptTotal },
            { Text("EURCash"), EURCash }, { Text("EURRest"), EURRest }, { Text("Rest"), Rest } } });
}

bool TZelkFiscalPrinter::PrintCustomerIdentifier(int IdentifierType, const QString& Identifier)
{
    return Invoke(TZelkCall { Text("PrintCustomerIdentifier"),
        { { Text("IdentifierType"), IdentifierType }, { Text("Identifier"), Identifier } } });
}

bool TZelkFiscalPrinter::Advance(int Operation, const IZelkFPAdvance& Data)
{
    return Invoke(
        TZelkCall { Text("Advance"), { { Text("Operation"), Operation }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::CloseReceipt(TCurrency Total, TCurrency Paid, TCurrency Discount, int DiscountType)
{
    return Invoke(TZelkCall { Text("CloseReceipt"),
        TZelkFields { { Text("Total"), Total.ToVariant() }, { Text("Paid"), Paid.ToVariant() },
            { Text("Discount"), Discount.ToVariant() }, { Text("DiscountType"), DiscountType } }
            + ClosingTexts() });
}

bool TZelkFiscalPrinter::CloseReceiptEx2(const IZelkFPReceiptSummary& ReceiptSummary)
{
    return Invoke(TZelkCall { Text("CloseReceiptEx2"),
        TZelkFields { { Text("ReceiptSummary"), ReceiptSummary.ToVariant() } } + ClosingTexts() });
}

bool TZelkFiscalPrinter::FooterTextItem(int FooterType, const QString& Text_)
{
    return Invoke(
        TZelkCall { Text("FooterTextItem"), { { Text("FooterType"), FooterType }, { Text("Text"), Text_ } } });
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
    return InvokeInto(TZelkCall { Text("ReadLastReceipt"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptSummary(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptSummary"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptItems(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptItems"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptDeposits(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptDeposits"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptPaymentForms(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptPaymentForms"), {} }, Receipt);
}

bool TZelkFiscalPrinter::WriteEReceiptTransactionID(int Action, const QString& TransactionID)
{
    return Invoke(TZelkCall {
        Text("WriteEReceiptTransactionID"), { { Text("Action"), Action }, { Text("TransactionID"), TransactionID } } });
}

bool TZelkFiscalPrinter::CashBalanceReport()
{
    return Invoke(TZelkCall { Text("CashBalanceReport"), {} });
}

bool TZelkFiscalPrinter::DailyReportEx(TDateTime Date)
{
    return Invoke(TZelkCall { Text("DailyReportEx"), { { Text("Date"), Date } } });
}

// ---------------------------------------------------------------------------
// Invoices

bool TZelkFiscalPrinter::InvoiceOpen(const IZelkFPInvoiceOpenParameters& Parameters)
{
    return Invoke(TZelkCall { Text("InvoiceOpen"), { { Text("Parameters"), Parameters.ToVariant() } } });
}

bool TZelkFiscalPrinter::InvoicePrintItem(const IZelkFPInvoiceItem& Item)
{
    return Invoke(TZelkCall { Text("InvoicePrintItem"), { { Text("Item"), Item.ToVariant() } } });
}

bool TZelkFiscalPrinter::InvoiceClose(const IZelkFPInvoiceCloseParameters& Parameters)
{
    return Invoke(TZelkCall {
        Text("InvoiceClose"), TZelkFields { { Text("Parameters"), Parameters.ToVariant() } } + ClosingTexts() });
}

bool TZelkFiscalPrinter::InvoiceCloseEx(const IZelkFPReceiptSummary& InvoiceSummary)
{
    return Invoke(TZelkCall { Text("InvoiceCloseEx"),
        TZelkFields { { Text("InvoiceSummary"), InvoiceSummary.ToVariant() } } + ClosingTexts() });
}

bool TZelkFiscalPrinter::InvoiceFinalize(int EndType)
{
    return Invoke(TZelkCall { Text("InvoiceFinalize"), { { Text("EndType"), EndType } } });
}

bool TZelkFiscalPrinter::InvoiceCancel()
{
    return Invoke(TZelkCall { Text("InvoiceCancel"), {} });
}

bool TZelkFiscalPrinter::ReadInvoicesCount(int& InvoicesCount)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadInvoicesCount"), {} }, &outcome);
    InvoicesCount = outcome.OutValues.value(Text("InvoicesCount")).toInt();
    return result;
}

bool TZelkFiscalPrinter::ReadInvoiceItemInfo(int InfoType, int ItemNumber, double& Amount)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadInvoiceItemInfo"),
                                   { { Text("InfoType"), InfoType }, { Text("ItemNumber"), ItemNumber } } },
        &outcome);
    Amount = outcome.OutValues.value(Text("Amount")).toDouble();
    return result;
}

bool TZelkFiscalPrinter::GetInvoicesFunctionality(int& Functionality)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("GetInvoicesFunctionality"), {} }, &outcome);
    Functionality = outcome.OutValues.value(Text("Functionality")).toInt();
    return result;
}

// ---------------------------------------------------------------------------
// Non-fiscal printouts

bool TZelkFiscalPrinter::OpenNonFiscalPrintout(int PrintoutID, int HeaderID)
{
    return Invoke(TZelkCall {
        Text("OpenNonFiscalPrintout"), { { Text("PrintoutID"), PrintoutID }, { Text("HeaderID"), HeaderID } } });
}

bool TZelkFiscalPrinter::OpenNonFiscalPrintoutEx(int PrintoutID, int HeaderID, bool UseLeftMargin)
{
    return Invoke(TZelkCall { Text("OpenNonFiscalPrintoutEx"),
        { { Text("PrintoutID"), PrintoutID }, { Text("HeaderID"), HeaderID },
            { Text("UseLeftMargin"), UseLeftMargin } } });
}

bool TZelkFiscalPrinter::NonFiscalPrintoutItem(int PrintoutID, int ItemID, const IZelkFPVariantList& Arguments)
{
    return Invoke(TZelkCall { Text("NonFiscalPrintoutItem"),
        { { Text("PrintoutID"), PrintoutID }, { Text("ItemID"), ItemID },
            { Text("Arguments"), Arguments.ToVariant() } } });
}

bool TZelkFiscalPrinter::NonFiscalPrintoutItemEx(
    int PrintoutID, int ItemID, int Flags, const IZelkFPVariantList& Arguments)
{
    return Invoke(TZelkCall { Text("NonFiscalPrintoutItemEx"),
        { { Text("PrintoutID"), PrintoutID }, { Text("ItemID"), ItemID }, { Text("Flags"), Flags },
            { Text("Arguments"), Arguments.ToVariant() } } });
}

bool TZelkFiscalPrinter::CloseNonFiscalPrintout(
    int PrintoutID, const QVariant& SystemNumber, const IZelkFPVariantList& Lines)
{
    return Invoke(TZelkCall { Text("CloseNonFiscalPrintout"),
        { { Text("PrintoutID"), PrintoutID }, { Text("SystemNumber"), SystemNumber },
            { Text("Lines"), Lines.ToVariant() } } });
}

bool TZelkFiscalPrinter::NonFiscalPrintout200(const IZelkFPVariantList& FlagsAndLines,
    bool SkipLinesPrintingResultChecking, bool CancelPreviousNonFiscalPrintout, const QString& Cashier,
    const QString& Checkout, const QString& SystemNumber, const IZelkFPVariantList* FooterLines)
{
    // No list at all travels as an invalid variant.
    return Invoke(TZelkCall { Text("NonFiscalPrintout200"),
        { { Text("FlagsAndLines"), FlagsAndLines.ToVariant() },
            { Text("SkipLinesPrintingResultChecking"), SkipLinesPrintingResultChecking },
            { Text("CancelPreviousNonFiscalPrintout"), CancelPreviousNonFiscalPrintout }, { Text("Cashier"), Cashier },
            { Text("Checkout"), Checkout }, { Text("SystemNumber"), SystemNumber },
            { Text("FooterLines"), FooterLines ? QVariant(FooterLines->ToVariant()) : QVariant() } } });
}

bool TZelkFiscalPrinter::NonFiscalPrintout(const IZelkFPNonFiscalPrintoutOpenParameters& OpenParameters,
    const IZelkFPVariantList& FlagsAndLines, const IZelkFPNonFiscalPrintoutCloseParameters& CloseParameters)
{
    return Invoke(TZelkCall { Text("NonFiscalPrintout"),
        { { Text("OpenParameters"), OpenParameters.ToVariant() }, { Text("FlagsAndLines"), FlagsAndLines.ToVariant() },
            { Text("CloseParameters"), CloseParameters.ToVariant() } } });
}

bool TZelkFiscalPrinter::FeedAndCutInOpenDocument(int PaperCutMode, int PaperFeedMode)
{
    return Invoke(TZelkCall { Text("FeedAndCutInOpenDocument"),
        { { Text("PaperCutMode"), PaperCutMode }, { Text("PaperFeedMode"), PaperFeedMode } } });
}

bool TZelkFiscalPrinter::ReadPrintedPaperLength(int& Millimetres)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadPrintedPaperLength"), {} }, &outcome);
    Millimetres = outcome.OutValues.value(Text("Millimetres")).toInt();
    return result;
}

bool TZelkFiscalPrinter::CardReceipt(
    const IZelkFPCardTransaction& CardTransaction, int CopyCount, bool PromptUserOnCopy)
{
    return Invoke(TZelkCall { Text("CardReceipt"),
        { { Text("CardTransaction"), CardTransaction.ToVariant() }, { Text("CopyCount"), CopyCount },
            { Text("PromptUserOnCopy"), PromptUserOnCopy } } });
}

bool TZelkFiscalPrinter::ReadPrintoutGraphicList(IZelkFPVariantList& List)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadPrintoutGraphicList"), {} }, &outcome);
    if (result)
        List.Assign(outcome.OutValues.value(Text("List")).toList());
    return result;
}

// ---------------------------------------------------------------------------
// Graphics

bool TZelkFiscalPrinter::CalculateBitmapCRC(const QString& DeviceName, const QString& BitmapFileName, QString& CRC)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("CalculateBitmapCRC"),
                                   { { Text("DeviceName"), DeviceName }, { Text("BitmapFileName"), BitmapFileName } } },
        &outcome);
    CRC = outcome.OutValues.value(Text("CRC")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadBitmapCRC(int BitmapType, int BitmapId, QString& CRC)
{
    TZelkOutcome outcome;
    const bool result = Invoke(
        TZelkCall { Text("ReadBitmapCRC"), { { Text("BitmapType"), BitmapType }, { Text("BitmapId"), BitmapId } } },
        &outcome);
    CRC = outcome.OutValues.value(Text("CRC")).toString();
    return result;
}

bool TZelkFiscalPrinter::DeleteBitmap(int BitmapType, int BitmapId)
{
    return Invoke(
        TZelkCall { Text("DeleteBitmap"), { { Text("BitmapType"), BitmapType }, { Text("BitmapId"), BitmapId } } });
}

bool TZelkFiscalPrinter::WriteBitmap(int BitmapType, int BitmapId, int BitmapAttrs, const QString& BitmapFileName)
{
    return Invoke(TZelkCall { Text("WriteBitmap"),
        { { Text("BitmapType"), BitmapType }, { Text("BitmapId"), BitmapId }, { Text("BitmapAttrs"), BitmapAttrs },
            { Text("BitmapFileName"), BitmapFileName } } });
}

bool TZelkFiscalPrinter::ReadBitmap(int BitmapType, int BitmapId, const QString& BitmapFileName)
{
    TZelkOutcome outcome;
    if (!Invoke(
            TZelkCall { Text("ReadBitmap"), { { Text("BitmapType"), BitmapType }, { Text("BitmapId"), BitmapId } } },
            &outcome))
        return false;
    return SaveFile(BitmapFileName, outcome.OutValues.value(Text("Bitmap")).toByteArray());
}

bool TZelkFiscalPrinter::PrepareBitmapForDevice(const QString& DeviceName, const QString& InputBitmapFileName,
    const QString& OutputBitmapFileName, bool AddCRCToOutputBitmapFileName)
{
    TZelkOutcome outcome;
    if (!Invoke(TZelkCall { Text("PrepareBitmapForDevice"),
                    { { Text("DeviceName"), DeviceName }, { Text("InputBitmapFileName"), InputBitmapFileName },
                        { Text("AddCRCToOutputBitmapFileName"), AddCRCToOutputBitmapFileName } } },
            &outcome))
        return false;
    QString output = OutputBitmapFileName;
    // A device that gives no checksum leaves the name as it is.
    const QString crc = outcome.OutValues.value(Text("CRC")).toString();
    if (AddCRCToOutputBitmapFileName && !crc.isEmpty()) {
        const QFileInfo info(OutputBitmapFileName);
        output = info.dir().filePath(info.completeBaseName() + QLatin1Char(' ') + crc
            + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
    }
    return SaveFile(output, outcome.OutValues.value(Text("Bitmap")).toByteArray());
}

bool TZelkFiscalPrinter::SaveFile(const QString& fileName, const QByteArray& bytes)
{
    try {
        Common::WholeFile::Write(fileName, bytes);
    } catch (const EFileWriteError& e) {
        SetError(Control::Errors::Refused, QStringLiteral("Cannot write the file %1: %2").arg(fileName, e.Reason()));
        FLastCmdOK = false;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Animations

bool TZelkFiscalPrinter::WriteAnimationFile(const QString& FileName, const QString& FileId)
{
    return Invoke(
        TZelkCall { Text("WriteAnimationFile"), { { Text("FileName"), FileName }, { Text("FileId"), FileId } } });
}

bool TZelkFiscalPrinter::ReadAnimationFileCRC(const QString& FileId, QString& CRC)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadAnimationFileCRC"), { { Text("FileId"), FileId } } }, &outcome);
    CRC = outcome.OutValues.value(Text("CRC")).toString();
    return result;
}

bool TZelkFiscalPrinter::DeleteAnimationFile(const QString& FileId)
{
    return Invoke(TZelkCall { Text("DeleteAnimationFile"), { { Text("FileId"), FileId } } });
}

bool TZelkFiscalPrinter::SetActiveAnimation(const QString& FileId)
{
    return Invoke(TZelkCall { Text("SetActiveAnimation"), { { Text("FileId"), FileId } } });
}

bool TZelkFiscalPrinter::DeleteAllAnimationFiles()
{
    return Invoke(TZelkCall { Text("DeleteAllAnimationFiles"), {} });
}

bool TZelkFiscalPrinter::ReadAnimationFilesList(IZelkFPVariantList& FileIds)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadAnimationFilesList"), {} }, &outcome);
    if (result)
        FileIds.Assign(outcome.OutValues.value(Text("FileIds")).toList());
    return result;
}

bool TZelkFiscalPrinter::WriteAnimationSchedule(const IZelkFPAnimationSchedule& Schedule)
{
    return Invoke(TZelkCall { Text("WriteAnimationSchedule"), { { Text("Schedule"), Schedule.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReadAnimationSchedule(int ScheduleId, IZelkFPAnimationSchedule& Schedule)
{
    return InvokeInto(TZelkCall { Text("ReadAnimationSchedule"), { { Text("ScheduleId"), ScheduleId } } }, Schedule);
}

// ---------------------------------------------------------------------------
// Fiscal and protected memory

bool TZelkFiscalPrinter::SetFirstFiscalMemoryRecordByNo(int RecordNo)
{
    return Invoke(TZelkCall { Text("SetFirstFiscalMemoryRecordByNo"), { { Text("RecordNo"), RecordNo } } });
}

bool TZelkFiscalPrinter::SetFirstFiscalMemoryRecordByDate(TDateTime Date)
{
    return Invoke(TZelkCall { Text("SetFirstFiscalMemoryRecordByDate"), { { Text("Date"), Date } } });
}

bool TZelkFiscalPrinter::ReadFiscalMemoryRecord(IZelkFPFiscalMemoryRecord& Record)
{
    return InvokeInto(TZelkCall { Text("ReadFiscalMemoryRecord"), {} }, Record);
}

bool TZelkFiscalPrinter::FMReadFirst(IZelkFPFiscalMemoryRecord& Record, int RangeType, const QVariant& Range)
{
    TZelkOutcome outcome;
    const bool result = Invoke(
        TZelkCall { Text("FMReadFirst"), { { Text("RangeType"), RangeType }, { Text("Range"), Range } } }, &outcome);
    // A failed read ends the data as well.
    FFMEndOfData = !result || outcome.OutValues.value(Text("FMEndOfData"), true).toBool();
    if (result)
        Record.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::FMReadNext(IZelkFPFiscalMemoryRecord& Record)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("FMReadNext"), {} }, &outcome);
    FFMEndOfData = !result || outcome.OutValues.value(Text("FMEndOfData"), true).toBool();
    if (result)
        Record.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::SetReadFMEventRange(int RangeType, const QVariant& RangeBeg, const QVariant& RangeEnd)
{
    return Invoke(TZelkCall { Text("SetReadFMEventRange"),
        { { Text("RangeType"), RangeType }, { Text("RangeBeg"), RangeBeg }, { Text("RangeEnd"), RangeEnd } } });
}

bool TZelkFiscalPrinter::ReadFMEvent(IZelkFPFMEvent& Event)
{
    return InvokeInto(TZelkCall { Text("ReadFMEvent"), {} }, Event);
}

bool TZelkFiscalPrinter::ReadProtectedMemoryInfo(IZelkFPProtectedMemoryInfo& Info)
{
    return InvokeInto(TZelkCall { Text("ReadProtectedMemoryInfo"), {} }, Info);
}

bool TZelkFiscalPrinter::ReadJPK(qint64 JPKID, int ContentType, QString& Content)
{
    TZelkOutcome outcome;
    const bool result = Invoke(
        TZelkCall { Text("ReadJPK"), { { Text("JPKID"), JPKID }, { Text("ContentType"), ContentType } } }, &outcome);
    Content = outcome.OutValues.value(Text("Content")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadReceiptJPK(int DailyReportNo, int ReceiptNo, int ContentType, QString& Content)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadReceiptJPK"),
                                   { { Text("DailyReportNo"), DailyReportNo }, { Text("ReceiptNo"), ReceiptNo },
                                       { Text("ContentType"), ContentType } } },
        &outcome);
    Content = outcome.OutValues.value(Text("Content")).toString();
    return result;
}

bool TZelkFiscalPrinter::ReadRepositoryDataTransferInfo(IZelkFPRepositoryDataTransferInfo& Info)
{
    return InvokeInto(TZelkCall { Text("ReadRepositoryDataTransferInfo"), {} }, Info);
}

bool TZelkFiscalPrinter::PrintCopyOfDocumentsFromGroup(
    int RangeType, const QVariant& RangeBeg, const QVariant& RangeEnd, int DocumentTypes, int PrintMode)
{
    return Invoke(TZelkCall { Text("PrintCopyOfDocumentsFromGroup"),
        { { Text("RangeType"), RangeType }, { Text("RangeBeg"), RangeBeg }, { Text("RangeEnd"), RangeEnd },
            { Text("DocumentTypes"), DocumentTypes }, { Text("PrintMode"), PrintMode } } });
}

bool TZelkFiscalPrinter::PrintCopyOfDocumentsByType(
    int RangeType, int DocumentType, const QVariant& RangeBeg, const QVariant& RangeEnd)
{
    return Invoke(TZelkCall { Text("PrintCopyOfDocumentsByType"),
        { { Text("RangeType"), RangeType }, { Text("DocumentType"), DocumentType }, { Text("RangeBeg"), RangeBeg },
            { Text("RangeEnd"), RangeEnd } } });
}

// ---------------------------------------------------------------------------
// Electronic copy

bool TZelkFiscalPrinter::SDReadFile(const QString& FileName, IZelkFPVariantList& Lines)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("SDReadFile"), { { Text("FileName"), FileName } } }, &outcome);
    FSDEndOfFile = result;
    if (result)
        Lines.Assign(outcome.OutValues.value(Text("Lines")).toList());
    return result;
}

bool TZelkFiscalPrinter::SDReadIDFile(IZelkFPSDIDFile& IDFile)
{
    return InvokeInto(TZelkCall { Text("SDReadIDFile"), {} }, IDFile);
}

bool TZelkFiscalPrinter::SDRead(const TZelkCall& call, QString& Packet)
{
    TZelkOutcome outcome;
    const bool result = Invoke(call, &outcome);
    Packet = outcome.OutValues.value(Text("Packet")).toString();
    // A failed read ends the data as well.
    FSDEndOfData = !result || outcome.OutValues.value(Text("SDEndOfData"), true).toBool();
    if (result) {
        FSDFileName = outcome.OutValues.value(Text("SDFileName")).toString();
        FSDPacketIndex = outcome.OutValues.value(Text("SDPacketIndex")).toInt();
    }
    return result;
}

bool TZelkFiscalPrinter::SDReadFirst(
    QString& Packet, int RangeType, const QString& FileName, const QString& Range1, const QString& Range2)
{
    return SDRead(TZelkCall { Text("SDReadFirst"),
                      { { Text("RangeType"), RangeType }, { Text("FileName"), FileName }, { Text("Range1"), Range1 },
                          { Text("Range2"), Range2 } } },
        Packet);
}

bool TZelkFiscalPrinter::SDReadNext(QString& Packet)
{
    return SDRead(TZelkCall { Text("SDReadNext"), {} }, Packet);
}

bool TZelkFiscalPrinter::PrintDocumentsFromECopy(
    int RangeType, int DocumentType, int DataSource, const QString& Range1, const QString& Range2)
{
    return Invoke(TZelkCall { Text("PrintDocumentsFromECopy"),
        { { Text("RangeType"), RangeType }, { Text("DocumentType"), DocumentType }, { Text("DataSource"), DataSource },
            { Text("Range1"), Range1 }, { Text("Range2"), Range2 } } });
}

// ---------------------------------------------------------------------------
// Drawer, pharmacy and PC2 notifications

bool TZelkFiscalPrinter::OpenDrawer(int DrawerNo)
{
    return Invoke(TZelkCall { Text("OpenDrawer"), { { Text("DrawerNo"), DrawerNo } } });
}

bool TZelkFiscalPrinter::CheckDrawer(int DrawerNo, int& State)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("CheckDrawer"), { { Text("DrawerNo"), DrawerNo } } }, &outcome);
    if (result)
        State = outcome.OutValues.value(Text("State"), State).toInt();
    return result;
}

bool TZelkFiscalPrinter::ReadDrawerOpenCounter(int DrawerNo, int& Counter)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("ReadDrawerOpenCounter"), { { Text("DrawerNo"), DrawerNo } } }, &outcome);
    Counter = outcome.OutValues.value(Text("Counter")).toInt();
    return result;
}

bool TZelkFiscalPrinter::ResetDrawerOpenCounter(int DrawerNo)
{
    return Invoke(TZelkCall { Text("ResetDrawerOpenCounter"), { { Text("DrawerNo"), DrawerNo } } });
}

bool TZelkFiscalPrinter::MedicineValuation(int Action, const IZelkFPMedicine& Medicine,
    const IZelkFPValuation& Valuation, const IZelkFPStaff& Staff, int PrintFlags, bool Last)
{
    return Invoke(TZelkCall { Text("MedicineValuation"),
        { { Text("Action"), Action }, { Text("Medicine"), Medicine.ToVariant() },
            { Text("Valuation"), Valuation.ToVariant() }, { Text("Staff"), Staff.ToVariant() },
            { Text("PrintFlags"), PrintFlags }, { Text("Last"), Last } } });
}

bool TZelkFiscalPrinter::PrescriptionValuation(int Action, const IZelkFPPrescription& Prescription,
    const IZelkFPValuation& Valuation, const IZelkFPStaff& Staff, int PrintFlags)
{
    return Invoke(TZelkCall { Text("PrescriptionValuation"),
        { { Text("Action"), Action }, { Text("Prescription"), Prescription.ToVariant() },
            { Text("Valuation"), Valuation.ToVariant() }, { Text("Staff"), Staff.ToVariant() },
            { Text("PrintFlags"), PrintFlags } } });
}

bool TZelkFiscalPrinter::PharmacyOpenReceipt()
{
    return Invoke(TZelkCall { Text("PharmacyOpenReceipt"), {} });
}

bool TZelkFiscalPrinter::PharmacyReceiptItem(const QString& Name, const QString& PTU, TCurrency Price, double Quantity,
    const QString& Unit, TCurrency Value, TCurrency Charge, const QString& Prescription)
{
    return Invoke(TZelkCall { Text("PharmacyReceiptItem"),
        { { Text("Name"), Name }, { Text("PTU"), PTU }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("Unit"), Unit }, { Text("Value"), Value.ToVariant() },
            { Text("Charge"), Charge.ToVariant() }, { Text("Prescription"), Prescription } } });
}

bool TZelkFiscalPrinter::PharmacyCloseReceipt(const IZelkFPReceiptSummary& ReceiptSummary)
{
    TZelkFields arguments { { Text("ReceiptSummary"), ReceiptSummary.ToVariant() } };
    arguments << ClosingTexts();
    return Invoke(TZelkCall { Text("PharmacyCloseReceipt"), arguments });
}

bool TZelkFiscalPrinter::MedicineOrder(
    const IZelkFPOrder& Order, const IZelkFPStaff& Staff, int PrintFlags, int CopyCount)
{
    return Invoke(TZelkCall { Text("MedicineOrder"),
        { { Text("Order"), Order.ToVariant() }, { Text("Staff"), Staff.ToVariant() },
            { Text("PrintFlags"), PrintFlags }, { Text("CopyCount"), CopyCount } } });
}

bool TZelkFiscalPrinter::PharmacyCashReport(const IZelkFPCashReport& Report)
{
    return Invoke(TZelkCall { Text("PharmacyCashReport"), { { Text("Report"), Report.ToVariant() } } });
}

bool TZelkFiscalPrinter::InitPC2Port()
{
    return Invoke(TZelkCall { Text("InitPC2Port"), { { Text("PortConfigString"), FPC2PortConfigString } } });
}

bool TZelkFiscalPrinter::SetPC2NotificationMode(int Action, int Mode, int LockMode)
{
    return Invoke(TZelkCall { Text("SetPC2NotificationMode"),
        { { Text("Action"), Action }, { Text("Mode"), Mode }, { Text("LockMode"), LockMode } } });
}

bool TZelkFiscalPrinter::SetPC2NotificationModeEx(int Action, int Mode, int ModeEx, int LockMode)
{
    return Invoke(TZelkCall { Text("SetPC2NotificationModeEx"),
        { { Text("Action"), Action }, { Text("Mode"), Mode }, { Text("ModeEx"), ModeEx },
            { Text("LockMode"), LockMode } } });
}

bool TZelkFiscalPrinter::ReadPC2NotificationInfo(int& Mode, int& LockMode)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadPC2NotificationInfo"), {} }, &outcome);
    if (result) {
        Mode = outcome.OutValues.value(Text("Mode")).toInt();
        LockMode = outcome.OutValues.value(Text("LockMode")).toInt();
    }
    return result;
}

bool TZelkFiscalPrinter::ReadPC2NotificationInfoEx(int& Mode, int& ModeEx, int& LockMode)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadPC2NotificationInfoEx"), {} }, &outcome);
    if (result) {
        Mode = outcome.OutValues.value(Text("Mode")).toInt();
        ModeEx = outcome.OutValues.value(Text("ModeEx")).toInt();
        LockMode = outcome.OutValues.value(Text("LockMode")).toInt();
    }
    return result;
}

bool TZelkFiscalPrinter::WaitForPC2Notification(int Interval, int Timeout, bool& PowerOff)
{
    TZelkOutcome outcome;
    const bool result = Invoke(
        TZelkCall { Text("WaitForPC2Notification"), { { Text("Interval"), Interval }, { Text("Timeout"), Timeout } } },
        &outcome);
    PowerOff = outcome.OutValues.value(Text("PowerOff"), PowerOff).toBool();
    return result;
}

bool TZelkFiscalPrinter::GetPC2NotificationFlags(int& Flags)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("GetPC2NotificationFlags"), {} }, &outcome);
    Flags = outcome.OutValues.value(Text("Flags"), Flags).toInt();
    return result;
}

// ---------------------------------------------------------------------------
// Extended API

bool TZelkFiscalPrinter::Open()
{
    SetActive(true);
    return Active();
}

void TZelkFiscalPrinter::Close()
{
    SetActive(false);
}

bool TZelkFiscalPrinter::DisplayText(const QString& Text)
{
    return Invoke(TZelkCall { QStringLiteral("DisplayText"), { { QStringLiteral("Text"), Text } } });
}

bool TZelkFiscalPrinter::IsSupported(int Feature) const
{
    return Control::Features::IsSupported(FPrinterDriver, Feature);
}

bool TZelkFiscalPrinter::RemoveOldLogs()
{
    ClearErrors();
    if (TLogger* logger = Logger())
        logger->DeleteLogsOlderThan(QDateTime::currentDateTime().addDays(-FDaysOfLogStorage));
    return true;
}

bool TZelkFiscalPrinter::ReadDeviceUniqueID(QString& DeviceUniqueID)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadDeviceUniqueID"), {} }, &outcome);
    DeviceUniqueID = outcome.OutValues.value(Text("DeviceUniqueID")).toString();
    return result;
}

bool TZelkFiscalPrinter::ResetPrintedPaperLength()
{
    return Invoke(TZelkCall { Text("ResetPrintedPaperLength"), {} });
}

bool TZelkFiscalPrinter::SetErrorMode(int ErrorMode)
{
    return Invoke(TZelkCall { Text("SetErrorMode"), { { Text("ErrorMode"), ErrorMode } } });
}

bool TZelkFiscalPrinter::SetCuttingMode(int Value)
{
    return Invoke(TZelkCall { Text("SetCuttingMode"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutWidth(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutWidth"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetProtocol(int Value)
{
    return Invoke(TZelkCall { Text("SetProtocol"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetInterfaceStyle(int Value)
{
    return Invoke(TZelkCall { Text("SetInterfaceStyle"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetLoudness(int Value)
{
    return Invoke(TZelkCall { Text("SetLoudness"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetInvoiceFlags(int Value)
{
    return Invoke(TZelkCall { Text("SetInvoiceFlags"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetInvoiceItemFormat(int Value)
{
    return Invoke(TZelkCall { Text("SetInvoiceItemFormat"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetInvoiceMargin(int Value)
{
    return Invoke(TZelkCall { Text("SetInvoiceMargin"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetReceiptItemFormat(int Value)
{
    return Invoke(TZelkCall { Text("SetReceiptItemFormat"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetReceiptDisplayFont(int Value)
{
    return Invoke(TZelkCall { Text("SetReceiptDisplayFont"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetReceiptGraphicalFooter(int Value)
{
    return Invoke(TZelkCall { Text("SetReceiptGraphicalFooter"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutContrast(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutContrast"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutFontThickness(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutFontThickness"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutFontWidth(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutFontWidth"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutTitleFontThickness(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutTitleFontThickness"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetPrintoutUnderlines(int Value)
{
    return Invoke(TZelkCall { Text("SetPrintoutUnderlines"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetDisplayContrast(int Value)
{
    return Invoke(TZelkCall { Text("SetDisplayContrast"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetDisplayBacklightIntensity(int Value)
{
    return Invoke(TZelkCall { Text("SetDisplayBacklightIntensity"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetKeyboardBacklightIntensity(int Value)
{
    return Invoke(TZelkCall { Text("SetKeyboardBacklightIntensity"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetDelayBetweenReceiptAndAnimation(int Value)
{
    return Invoke(TZelkCall { Text("SetDelayBetweenReceiptAndAnimation"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetActiveAnimationIndex(int Value)
{
    return Invoke(TZelkCall { Text("SetActiveAnimationIndex"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetChangeControl(bool Value)
{
    return Invoke(TZelkCall { Text("SetChangeControl"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::SetAnimationActivity(bool Value)
{
    return Invoke(TZelkCall { Text("SetAnimationActivity"), { { Text("Value"), Value } } });
}

bool TZelkFiscalPrinter::ReadActiveAnimation(QString& FileId)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadActiveAnimation"), {} }, &outcome);
    FileId = outcome.OutValues.value(Text("FileId")).toString();
    return result;
}

bool TZelkFiscalPrinter::SetPeriodicalServiceDate(int Days, const QString& ServicePhone)
{
    return Invoke(TZelkCall {
        Text("SetPeriodicalServiceDate"), { { Text("Days"), Days }, { Text("ServicePhone"), ServicePhone } } });
}

bool TZelkFiscalPrinter::ProgramTaxRatesEx(
    const IZelkFPTaxRates& Rates, const IZelkFPTaxRateNames& Names, const IZelkFPTaxRateNames& Infos)
{
    return Invoke(TZelkCall { Text("ProgramTaxRatesEx"),
        { { Text("Rates"), Rates.ToVariant() }, { Text("Names"), Names.ToVariant() },
            { Text("Infos"), Infos.ToVariant() } } });
}

IZelkFPTaxRates TZelkFiscalPrinter::PrnTaxRates() const
{
    IZelkFPTaxRates rates;
    rates.TAXRatesUsed = FTaxRatesUsed;
    for (size_t rate = 0; rate < rates.TAXRate.size(); ++rate)
        rates.TAXRate[rate] = IRPrnTaxRates(int(rate));
    return rates;
}

double TZelkFiscalPrinter::IRTaxRates(int index) const
{
    return index >= 0 && index < int(FIRTaxRates.size()) ? FIRTaxRates[size_t(index)] : -1;
}

void TZelkFiscalPrinter::SetIRTaxRates(int index, double value)
{
    if (index >= 0 && index < int(FIRTaxRates.size()))
        FIRTaxRates[size_t(index)] = value;
}

bool TZelkFiscalPrinter::ProgramTaxRatesExIR()
{
    QVariantList rates;
    for (const double rate : FIRTaxRates)
        rates << rate;
    return Invoke(TZelkCall {
        Text("ProgramTaxRatesExIR"), { { Text("IRTaxRatesUsed"), FIRTaxRatesUsed }, { Text("IRTaxRates"), rates } } });
}

bool TZelkFiscalPrinter::ProgramExchangeRate(const QString& CurrencyCode, double Rate)
{
    return Invoke(
        TZelkCall { Text("ProgramExchangeRate"), { { Text("CurrencyCode"), CurrencyCode }, { Text("Rate"), Rate } } });
}

bool TZelkFiscalPrinter::ReadExchangeRate(const QString& CurrencyCode, double& Rate)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("ReadExchangeRate"), { { Text("CurrencyCode"), CurrencyCode } } }, &outcome);
    Rate = outcome.OutValues.value(Text("Rate")).toDouble();
    return result;
}

bool TZelkFiscalPrinter::OpenReceiptEx(int ReceiptType, int ReceiptMode, int Options)
{
    return Invoke(TZelkCall { Text("OpenReceiptEx"),
        { { Text("ReceiptType"), ReceiptType }, { Text("ReceiptMode"), ReceiptMode }, { Text("Options"), Options } } });
}

bool TZelkFiscalPrinter::CloseReceiptEx(
    TCurrency Total, const IZelkFPPaymentValues& Payments, TCurrency Discount, int DiscountType)
{
    TZelkFields arguments { { Text("Total"), Total.ToVariant() }, { Text("Payments"), Payments.ToVariant() },
        { Text("Discount"), Discount.ToVariant() }, { Text("DiscountType"), DiscountType } };
    arguments << ClosingTexts();
    return Invoke(TZelkCall { Text("CloseReceiptEx"), arguments });
}

TCurrency TZelkFiscalPrinter::IRPaymentValues(int index) const
{
    return index >= 0 && index < PaymentValuesCount ? FIRPaymentValues[size_t(index)] : TCurrency();
}

void TZelkFiscalPrinter::SetIRPaymentValues(int index, TCurrency value)
{
    if (index >= 0 && index < PaymentValuesCount)
        FIRPaymentValues[size_t(index)] = value;
}

bool TZelkFiscalPrinter::CloseReceiptExIR(TCurrency Total, TCurrency Discount, int DiscountType)
{
    QVariantList payments;
    for (const TCurrency& value : FIRPaymentValues)
        payments << value.ToVariant();
    TZelkFields arguments { { Text("Total"), Total.ToVariant() }, { Text("IRPaymentValues"), payments },
        { Text("Discount"), Discount.ToVariant() }, { Text("DiscountType"), DiscountType } };
    arguments << ClosingTexts();
    return Invoke(TZelkCall { Text("CloseReceiptExIR"), arguments });
}

bool TZelkFiscalPrinter::FinalizeReceiptPaymentItems()
{
    return Invoke(TZelkCall { Text("FinalizeReceiptPaymentItems"), {} });
}

bool TZelkFiscalPrinter::DepositItem2(int DepositType, const QString& Name, TCurrency Price, double Quantity,
    const QString& QuantityUnit, TCurrency Value)
{
    return Invoke(TZelkCall { Text("DepositItem2"),
        { { Text("DepositType"), DepositType }, { Text("Name"), Name }, { Text("Price"), Price.ToVariant() },
            { Text("Quantity"), Quantity }, { Text("QuantityUnit"), QuantityUnit },
            { Text("Value"), Value.ToVariant() } } });
}

bool TZelkFiscalPrinter::DefineFooterTxtSection(const IZelkFPVariantList& Lines)
{
    return Invoke(TZelkCall { Text("DefineFooterTxtSection"), { { Text("Lines"), Lines.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReadOpenReceiptAmount(IZelkFPAmount& Amount)
{
    return InvokeInto(TZelkCall { Text("ReadOpenReceiptAmount"), {} }, Amount);
}

template <typename TObject> bool TZelkFiscalPrinter::InvokeEntry(const TZelkCall& call, TObject& object, bool& Empty)
{
    TZelkOutcome outcome;
    const bool result = Invoke(call, &outcome);
    // Nothing said about an entry is no entry.
    Empty = !result || outcome.OutValues.value(Text("Empty"), true).toBool();
    if (result && !Empty)
        object.Assign(outcome.OutValues.value(Text("Entry")).toMap());
    return result;
}

bool TZelkFiscalPrinter::ReadLastReceiptItem(int Index, IZelkFPReceiptItem& Item, bool& Empty)
{
    return InvokeEntry(
        TZelkCall { Text("ReadLastReceiptItem"), { { Text("Index"), Index }, { Text("ItemType"), Item.ItemType } } },
        Item, Empty);
}

bool TZelkFiscalPrinter::ReadLastReceiptPaymentForm(int Index, IZelkFPAmount& Amount, bool& Empty)
{
    return InvokeEntry(TZelkCall { Text("ReadLastReceiptPaymentForm"), { { Text("Index"), Index } } }, Amount, Empty);
}

bool TZelkFiscalPrinter::ReadLastReceiptDeposit(int Index, IZelkFPDeposit& Deposit, bool& Empty)
{
    return InvokeEntry(TZelkCall { Text("ReadLastReceiptDeposit"), { { Text("Index"), Index } } }, Deposit, Empty);
}

bool TZelkFiscalPrinter::ReadLastReceiptEFTTransactions(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptEFTTransactions"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptEFTCashbacks(IZelkFPReceipt& Receipt)
{
    return InvokeInto(TZelkCall { Text("ReadLastReceiptEFTCashbacks"), {} }, Receipt);
}

bool TZelkFiscalPrinter::ReadLastReceiptEFTTransaction(int Index, IZelkFPEFTTransaction& Transaction, bool& Empty)
{
    return InvokeEntry(
        TZelkCall { Text("ReadLastReceiptEFTTransaction"), { { Text("Index"), Index } } }, Transaction, Empty);
}

bool TZelkFiscalPrinter::ReadLastReceiptEFTCashback(int Index, IZelkFPAmount& Amount, bool& Empty)
{
    return InvokeEntry(TZelkCall { Text("ReadLastReceiptEFTCashback"), { { Text("Index"), Index } } }, Amount, Empty);
}

bool TZelkFiscalPrinter::CashReport()
{
    return Invoke(TZelkCall { Text("CashReport"), {} });
}

bool TZelkFiscalPrinter::CashierShiftReportEx2(const IZelkFPCashierReport& CashierReport)
{
    return Invoke(
        TZelkCall { Text("CashierShiftReportEx2"), { { Text("CashierReport"), CashierReport.ToVariant() } } });
}

// ---------------------------------------------------------------------------
// Other and Kosovo

bool TZelkFiscalPrinter::OpenMenu()
{
    return Invoke(TZelkCall { Text("OpenMenu"), {} });
}

bool TZelkFiscalPrinter::NonFiscalPrintoutOpen(
    int PrintoutID, int HeaderID, const IZelkFPNonFiscalPrintoutOpenParameters& OpenParameters)
{
    return Invoke(TZelkCall { Text("NonFiscalPrintoutOpen"),
        { { Text("PrintoutID"), PrintoutID }, { Text("HeaderID"), HeaderID },
            { Text("OpenParameters"), OpenParameters.ToVariant() } } });
}

bool TZelkFiscalPrinter::NonFiscalPrintoutClose(
    int PrintoutID, const IZelkFPNonFiscalPrintoutCloseParameters& CloseParameters)
{
    return Invoke(TZelkCall { Text("NonFiscalPrintoutClose"),
        { { Text("PrintoutID"), PrintoutID }, { Text("CloseParameters"), CloseParameters.ToVariant() } } });
}

void TZelkFiscalPrinter::About()
{
    if (OnAbout)
        OnAbout(QStringLiteral("ZelkFiscalPrinterLib %1").arg(LibraryVersion()));
}

bool TZelkFiscalPrinter::PrintLastReceiptCopy()
{
    return Invoke(TZelkCall { Text("PrintLastReceiptCopy"), {} });
}

bool TZelkFiscalPrinter::PLUInsert(const IZelkFPPLU& PLU)
{
    return Invoke(TZelkCall { Text("PLUInsert"), { { Text("PLU"), PLU.ToVariant() } } });
}

bool TZelkFiscalPrinter::PLUDelete(int FromIndex, int ToIndex)
{
    return Invoke(TZelkCall { Text("PLUDelete"), { { Text("FromIndex"), FromIndex }, { Text("ToIndex"), ToIndex } } });
}

bool TZelkFiscalPrinter::PLUReadFirst(int FromIndex, int ToIndex, IZelkFPPLU& PLU)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("PLUReadFirst"), { { Text("FromIndex"), FromIndex }, { Text("ToIndex"), ToIndex } } },
            &outcome);
    // A failed read ends the data as well.
    FPLUEndOfData = !result || outcome.OutValues.value(Text("PLUEndOfData"), true).toBool();
    if (result)
        PLU.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::PLUReadNext(IZelkFPPLU& PLU)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("PLUReadNext"), {} }, &outcome);
    FPLUEndOfData = !result || outcome.OutValues.value(Text("PLUEndOfData"), true).toBool();
    if (result)
        PLU.Assign(outcome.OutValues);
    return result;
}

bool TZelkFiscalPrinter::PLUPrint(int FromIndex, int ToIndex)
{
    return Invoke(TZelkCall { Text("PLUPrint"), { { Text("FromIndex"), FromIndex }, { Text("ToIndex"), ToIndex } } });
}

bool TZelkFiscalPrinter::ReadPLUDBInfo(int& TotalCount, int& CurrentCount, int& Precision)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("ReadPLUDBInfo"), {} }, &outcome);
    TotalCount = outcome.OutValues.value(Text("TotalCount")).toInt();
    CurrentCount = outcome.OutValues.value(Text("CurrentCount")).toInt();
    Precision = outcome.OutValues.value(Text("Precision")).toInt();
    return result;
}

bool TZelkFiscalPrinter::SQOpenNFPrintout(const QString& Title, int Attributes)
{
    return Invoke(
        TZelkCall { Text("SQOpenNFPrintout"), { { Text("Title"), Title }, { Text("Attributes"), Attributes } } });
}

bool TZelkFiscalPrinter::SQPrintNFPrintoutLine(const QString& Text_, int Attributes)
{
    return Invoke(
        TZelkCall { Text("SQPrintNFPrintoutLine"), { { Text("Text"), Text_ }, { Text("Attributes"), Attributes } } });
}

bool TZelkFiscalPrinter::SQCloseNFPrintout()
{
    return Invoke(TZelkCall { Text("SQCloseNFPrintout"), {} });
}

bool TZelkFiscalPrinter::PrintDailyReportX()
{
    return Invoke(TZelkCall { Text("PrintDailyReportX"), {} });
}

bool TZelkFiscalPrinter::ChangeLanguage(int Language)
{
    return Invoke(TZelkCall { Text("ChangeLanguage"), { { Text("Language"), Language } } });
}

// ---------------------------------------------------------------------------
// Reports

bool TZelkFiscalPrinter::DailyReport()
{
    return Invoke(TZelkCall { Text("DailyReport"), {} });
}

bool TZelkFiscalPrinter::ReadLastDailyReport(int Kind, IZelkFPDailyReport& Data)
{
    return InvokeInto(TZelkCall { Text("ReadLastDailyReport"), { { Text("Kind"), Kind } } }, Data);
}

bool TZelkFiscalPrinter::PeriodicalReport(TDateTime FromDate, TDateTime ToDate, int ReportType)
{
    return Invoke(TZelkCall { Text("PeriodicalReport"),
        { { Text("FromDate"), FromDate }, { Text("ToDate"), ToDate }, { Text("ReportType"), ReportType } } });
}

bool TZelkFiscalPrinter::PeriodicalReportByNo(int FromNo, int ToNo, int ReportType)
{
    return Invoke(TZelkCall { Text("PeriodicalReportByNo"),
        { { Text("FromNo"), FromNo }, { Text("ToNo"), ToNo }, { Text("ReportType"), ReportType } } });
}

bool TZelkFiscalPrinter::PrintPeriodicalReport(TDateTime FromDate, TDateTime ToDate, int ReportType)
{
    return Invoke(TZelkCall { Text("PrintPeriodicalReport"),
        { { Text("FromDate"), FromDate }, { Text("ToDate"), ToDate }, { Text("ReportType"), ReportType } } });
}

bool TZelkFiscalPrinter::PrintPeriodicalReportByNo(int FromNo, int ToNo, int ReportType)
{
    return Invoke(TZelkCall { Text("PrintPeriodicalReportByNo"),
        { { Text("FromNo"), FromNo }, { Text("ToNo"), ToNo }, { Text("ReportType"), ReportType } } });
}

bool TZelkFiscalPrinter::CashierShiftReport(const QString& ShiftInfo, const QString& CashierInfo)
{
    return Invoke(TZelkCall {
        Text("CashierShiftReport"), { { Text("ShiftInfo"), ShiftInfo }, { Text("CashierInfo"), CashierInfo } } });
}

bool TZelkFiscalPrinter::CashierShiftReportEx(const IZelkFPCashierReport& CashierReport)
{
    return Invoke(TZelkCall { Text("CashierShiftReportEx"), { { Text("CashierReport"), CashierReport.ToVariant() } } });
}

bool TZelkFiscalPrinter::PrintServiceInspectionReport()
{
    return Invoke(TZelkCall { Text("PrintServiceInspectionReport"), {} });
}

bool TZelkFiscalPrinter::PrintFMEventsReport(
    int FMEventsReportType, int AdditionalEvents, const QVariant& RangeBeg, const QVariant& RangeEnd)
{
    return Invoke(TZelkCall { Text("PrintFMEventsReport"),
        { { Text("FMEventsReportType"), FMEventsReportType }, { Text("AdditionalEvents"), AdditionalEvents },
            { Text("RangeBeg"), RangeBeg }, { Text("RangeEnd"), RangeEnd } } });
}

// ---------------------------------------------------------------------------
// E-documents

bool TZelkFiscalPrinter::ReadEReceiptConfiguration(int ConfigurationType, IZelkFPEReceiptConfiguration& Data)
{
    return InvokeInto(
        TZelkCall { Text("ReadEReceiptConfiguration"), { { Text("ConfigurationType"), ConfigurationType } } }, Data);
}

bool TZelkFiscalPrinter::WriteEReceiptConfiguration(int ConfigurationType, const IZelkFPEReceiptConfiguration& Data)
{
    // The object's fields go as arguments of their own: the key stays marked
    // secret in the log and the journal.
    return Invoke(TZelkCall { Text("WriteEReceiptConfiguration"),
        TZelkFields { { Text("ConfigurationType"), ConfigurationType } } + Data.WrittenFields() });
}

bool TZelkFiscalPrinter::ReadEReceiptHUBConfiguration(IZelkFPEReceiptHUBConfiguration& Data)
{
    return InvokeInto(TZelkCall { Text("ReadEReceiptHUBConfiguration"), {} }, Data);
}

bool TZelkFiscalPrinter::WriteEReceiptHUBConfiguration(const IZelkFPEReceiptHUBConfiguration& Data)
{
    return Invoke(TZelkCall { Text("WriteEReceiptHUBConfiguration"), { { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReadEDocumentVisualizationParameters(IZelkFPEDocumentVisualizationParameters& Data)
{
    return InvokeInto(TZelkCall { Text("ReadEDocumentVisualizationParameters"), {} }, Data);
}

bool TZelkFiscalPrinter::WriteEDocumentVisualizationParameters(const IZelkFPEDocumentVisualizationParameters& Data)
{
    return Invoke(TZelkCall { Text("WriteEDocumentVisualizationParameters"), { { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReadEReceiptStatus(IZelkFPEReceiptStatus& Status)
{
    return InvokeInto(TZelkCall { Text("ReadEReceiptStatus"), {} }, Status);
}

bool TZelkFiscalPrinter::WriteEDocumentTransactionID(int Action, const IZelkFPTransactionID& Data)
{
    return Invoke(TZelkCall {
        Text("WriteEDocumentTransactionID"), { { Text("Action"), Action }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::WriteEReceiptTransactionIDEx(int Action, const QString& TransactionID, int Protocol, int Mode)
{
    return Invoke(TZelkCall { Text("WriteEReceiptTransactionIDEx"),
        { { Text("Action"), Action }, { Text("TransactionID"), TransactionID }, { Text("Protocol"), Protocol },
            { Text("Mode"), Mode } } });
}

bool TZelkFiscalPrinter::ReadEDocument(
    int NumberType, qint64 Number, int DataFormat, int PacketSize, IZelkFPEReceipt& EReceipt)
{
    return InvokeInto(TZelkCall { Text("ReadEDocument"),
                          { { Text("NumberType"), NumberType }, { Text("Number"), Number },
                              { Text("DataFormat"), DataFormat }, { Text("PacketSize"), PacketSize } } },
        EReceipt);
}

bool TZelkFiscalPrinter::ReadEDocumentCount(int Protocol, int State, int& Count)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("ReadEDocumentCount"), { { Text("Protocol"), Protocol }, { Text("State"), State } } },
            &outcome);
    Count = outcome.OutValues.value(Text("Count")).toInt();
    return result;
}

bool TZelkFiscalPrinter::ReadEDocumentList(int Protocol, int State, IZelkFPVariantList& List)
{
    TZelkOutcome outcome;
    const bool result
        = Invoke(TZelkCall { Text("ReadEDocumentList"), { { Text("Protocol"), Protocol }, { Text("State"), State } } },
            &outcome);
    if (result)
        List.Assign(outcome.OutValues.value(Text("List")).toList());
    return result;
}

bool TZelkFiscalPrinter::RemoveRejectedEDocument(qint64 JPKId)
{
    return Invoke(TZelkCall { Text("RemoveRejectedEDocument"), { { Text("JPKId"), JPKId } } });
}

// ---------------------------------------------------------------------------
// Payment terminal

bool TZelkFiscalPrinter::ReadEFTSettings(IZelkFPEFTSettings& Data)
{
    return InvokeInto(TZelkCall { Text("ReadEFTSettings"), {} }, Data);
}

bool TZelkFiscalPrinter::WriteEFTSettings(const IZelkFPEFTSettings& Data)
{
    return Invoke(TZelkCall { Text("WriteEFTSettings"), { { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::TestEFTConnection(bool& EFTIsConnected)
{
    TZelkOutcome outcome;
    const bool result = Invoke(TZelkCall { Text("TestEFTConnection"), {} }, &outcome);
    EFTIsConnected = outcome.OutValues.value(Text("EFTIsConnected")).toBool();
    return result;
}

bool TZelkFiscalPrinter::WriteEFTPayment(int Action, const IZelkFPEFTPayment& Data)
{
    return Invoke(
        TZelkCall { Text("WriteEFTPayment"), { { Text("Action"), Action }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::ReadEFTPaymentState(int InfoType, IZelkFPEFTPaymentState& Data)
{
    return InvokeInto(TZelkCall { Text("ReadEFTPaymentState"), { { Text("InfoType"), InfoType } } }, Data);
}

// ---------------------------------------------------------------------------
// Cash, cashiers and the database

bool TZelkFiscalPrinter::CashPaid(TCurrency Valuie, int PayType)
{
    return Invoke(
        TZelkCall { Text("CashPaid"), { { Text("Valuie"), Valuie.ToVariant() }, { Text("PayType"), PayType } } });
}

bool TZelkFiscalPrinter::CashPaidEx(int PayType, const IZelkFPCashPaid& Data)
{
    return Invoke(
        TZelkCall { Text("CashPaidEx"), { { Text("PayType"), PayType }, { Text("Data"), Data.ToVariant() } } });
}

bool TZelkFiscalPrinter::CashBalanceReportEx(int ReportType)
{
    return Invoke(TZelkCall { Text("CashBalanceReportEx"), { { Text("ReportType"), ReportType } } });
}

bool TZelkFiscalPrinter::CashierLogIn(const QString& CashierInfo, const QString& CashInfo)
{
    return Invoke(
        TZelkCall { Text("CashierLogIn"), { { Text("CashierInfo"), CashierInfo }, { Text("CashInfo"), CashInfo } } });
}

bool TZelkFiscalPrinter::ChangeLoginInfo(const QString& NewCashierInfo, const QString& NewCashInfo)
{
    return Invoke(TZelkCall { Text("ChangeLoginInfo"),
        { { Text("NewCashierInfo"), NewCashierInfo }, { Text("NewCashInfo"), NewCashInfo } } });
}

bool TZelkFiscalPrinter::RestoreLoginInfo()
{
    return Invoke(TZelkCall { Text("RestoreLoginInfo"), {} });
}

bool TZelkFiscalPrinter::CashierLogOut()
{
    return Invoke(TZelkCall { Text("CashierLogOut"), {} });
}

bool TZelkFiscalPrinter::CheckSalePossibility(const QString& Name, const QString& TaxRate, bool& CanBeSold)
{
    TZelkOutcome outcome;
    const bool result = Invoke(
        TZelkCall { Text("CheckSalePossibility"), { { Text("Name"), Name }, { Text("TaxRate"), TaxRate } } }, &outcome);
    CanBeSold = outcome.OutValues.value(Text("CanBeSold")).toBool();
    return result;
}

bool TZelkFiscalPrinter::DatabaseCheckBegin(int Mode)
{
    return Invoke(TZelkCall { Text("DatabaseCheckBegin"), { { Text("Mode"), Mode } } });
}

bool TZelkFiscalPrinter::DatabaseCheckItem(const QString& Name, const QString& TaxRate)
{
    return Invoke(TZelkCall { Text("DatabaseCheckItem"), { { Text("Name"), Name }, { Text("TaxRate"), TaxRate } } });
}

bool TZelkFiscalPrinter::DatabaseCheckFinish()
{
    return Invoke(TZelkCall { Text("DatabaseCheckFinish"), {} });
}
