#pragma once

#include "Common.Exception.h"
#include "Control.Device.h"
#include "Control.DeviceStatus.h"
#include "Control.Objects.h"
#include "Control.Types.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TDeviceSession;
class TLogger;

// An exception the control raises out of a call (a scripted "raise").
PELMAR_DECLARE_EXCEPTION(EZelkFiscalPrinter, Exception)

// The fiscal-printer control the demonstration program drives, as a typed
// API with the control's member names: methods return a Boolean success and
// leave the details of a failure in LastError, LastErrorMessage,
// LastNativeError and LastNativeErrorMessage; out-parameters are references;
// money is TCurrency, dates OLE TDateTime, variants QVariant; result objects
// are value classes with AsString.
//
// The link is real: Active opens the protocol core's device session on the
// port string, and the raw members (ResetPort, Send, Read) move bytes on it.
// The members that ask the device for anything else are answered by the
// device behind the control (IZelkDevice), by default the scripted model.
// A member that asks the device fails with LastError 2 while no link is
// connected; members that ask nothing (Packet, say) do not need one.
//
// While LogTransmission is on, the control logs to a file of its own in
// LogFolderName: the session's traffic and every modelled call with its
// arguments and result (secrets as "***").
//
// Used from one thread.
class TZelkFiscalPrinter
{
public:
    // Without a device the scripted model is used.
    explicit TZelkFiscalPrinter(std::unique_ptr<IZelkDevice> device = nullptr);
    ~TZelkFiscalPrinter();
    TZelkFiscalPrinter(const TZelkFiscalPrinter&) = delete;
    TZelkFiscalPrinter& operator=(const TZelkFiscalPrinter&) = delete;

    // Connection settings.
    QString PrinterDriver() const { return FPrinterDriver; }
    void SetPrinterDriver(const QString& value) { FPrinterDriver = value; }
    QString PortConfigString() const { return FPortConfigString; }
    void SetPortConfigString(const QString& value) { FPortConfigString = value; }
    bool UseSUBInRefresh() const { return FUseSUBInRefresh; }
    void SetUseSUBInRefresh(bool value) { FUseSUBInRefresh = value; }
    bool LogTransmission() const { return FLogTransmission; }
    void SetLogTransmission(bool value);
    QString LogFolderName() const { return FLogFolderName; }
    void SetLogFolderName(const QString& value);

    // True only while the link is connected. Setting true translates the
    // port string and opens the link: false with LastError 2 when it cannot
    // be opened (a ZelkCommHub string, an empty host, a port that does not
    // answer); a number in the string that is not one raises EConvertError.
    // Opening sets Timeout from the string.
    bool Active() const;
    void SetActive(bool value);

    // The read time-out of the link in ms.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int value);

    int LastError() const { return FLastError; }
    QString LastErrorMessage() const { return FLastErrorMessage; }
    int LastNativeError() const { return FLastNativeError; }
    QString LastNativeErrorMessage() const { return FLastNativeErrorMessage; }

    QString LibraryVersion() const;

    // The log file, made when logging is on and a folder is set; empty
    // otherwise.
    QString TransmissionLogFileName();
    bool ClearTransmissionLog();
    // Opens the log in the desktop's text viewer (Communication::Hosting).
    bool ShowTransmissionLog();

    // Raw members. Packet builds a packet from Data (Windows-1250 bytes),
    // with check digits and frame as asked; it refuses ESC "\" (the frame
    // end) and a character Windows-1250 cannot hold, returning nothing.
    bool ResetPort();
    QByteArray Packet(const QString& Data, bool AddCRC, bool AddFrame);
    bool Send(const QByteArray& Packet);
    // Length bytes at most (capped at MaxReadLength), ending early after the
    // Terminator byte when it is 1 to 255; otherwise exactly Length bytes.
    // A time-out (LastError 3) leaves what came in Packet.
    bool Read(QByteArray& Packet, int Length, int Terminator);
    static constexpr int MaxReadLength = 64 * 1024;

    bool DisplayTextEx(int DisplayIndex, const QString& Text, int LineNumber, bool Scroll);

    // Device information. RefreshPrinterInfo fills the sale totals (by tax
    // rate, 0 to 6) and the date of the last fiscal-memory record.
    bool ReadVersion(QString& Device, QString& Version);
    bool CanPrintInvoices();
    bool ReadProducerOptions(IZelkFPProducerOptions& Options);
    bool RefreshPrinterInfo();
    static constexpr int SaleTotalsCount = 7;
    // Zero for an index outside 0 to 6.
    TCurrency IRPrnSaleTotals(int index) const;
    TDateTime LastRecordDate() const { return FLastRecordDate; }
    bool ReadClock(TDateTime& Clock);
    bool ReadDeviceStatus(IZelkFPDeviceStatus& Status);
    bool Refresh();
    bool Beep();

    // Device options; PC code pages are options 91 and 92 (0 = Mazovia).
    bool ReadOption(int Index, IZelkFPOption& Option);
    bool WriteOption(const IZelkFPOption& Option);
    bool ReadOptions(IZelkFPOptions& Options);
    // Writes every entry of the list.
    bool WriteOptions(const IZelkFPOptions& Options);
    // Both PC code pages to Mazovia.
    bool SetDefaultCodePages();

    // Sales and reports. Discount type 0 is a percentage.
    bool OpenReceipt();
    bool ReceiptItem(const QString& Name, const QString& PTU, TCurrency Price, double Quantity, const QString& Unit,
        TCurrency Value);
    bool CloseReceipt(TCurrency Total, TCurrency Paid, TCurrency Discount, int DiscountType);
    bool AbortReceipt();
    bool FinalizeReceipt(int EndType);
    bool ReadLastReceipt(IZelkFPReceipt& Receipt);
    // The daily report of the date's day, without asking the operator.
    bool DailyReportEx(TDateTime Date);

    // Raised when the device's SUB status has been read.
    std::function<void(const IZelkFPDeviceStatus& Status)> OnDeviceStatusUpdate;

    IZelkDevice& Device() { return *FDevice; }
    TDeviceSession& Session() { return *FSession; }

protected:
    // Runs a modelled call through the device: false with LastError 2
    // while no link is connected; otherwise the device's outcome sets the
    // error properties (success clears them), its status updates are raised
    // and the call is logged. The outcome is handed back for out-values.
    bool Invoke(const TZelkCall& call, TZelkOutcome* outcome = nullptr);

private:
    void ClearErrors();
    void SetError(int lastError, const QString& message = QString(), int nativeError = 0,
        const QString& nativeMessage = QString());
    // False, LastError 2, when no link is connected.
    bool CheckConnected(const QString& member);
    void LogCall(const QString& call, bool result);
    void Log(const QString& text);
    TLogger* Logger();
    void ResetLogger();

    std::unique_ptr<IZelkDevice> FDevice;
    std::unique_ptr<TDeviceSession> FSession;
    std::unique_ptr<TLogger> FLogger;
    QString FPrinterDriver;
    QString FPortConfigString;
    bool FUseSUBInRefresh = false;
    bool FLogTransmission = false;
    QString FLogFolderName;
    int FTimeout = 10000;
    int FLastError = 0;
    QString FLastErrorMessage;
    int FLastNativeError = 0;
    QString FLastNativeErrorMessage;
    std::array<TCurrency, SaleTotalsCount> FSaleTotals {};
    TDateTime FLastRecordDate = 0;
};
