#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Report command builders. Each returns the payload of one device command
// with every text already in the device code page; the printer prints the
// report, so no answer is parsed here. The builders check no values: the
// printer refuses what it cannot take.

struct TPeriodicalReportParams
{
    int ProtocolIndex = 0; // 0 the printer's own protocol, 1 the compatible one
    int ReportTypeIndex = 0;
    int RangeTypeIndex = 0; // 0 by dates of daily reports, 1 by their numbers
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    QString FromNumber;
    QString ToNumber;
    QString CashName;
    QString CashierName;
};

struct TEventsReportParams
{
    int RangeTypeIndex = 0; // 0 by numbers of daily reports, 1 by dates, 2 by date and time
    int ReportTypeIndex = 0; // 0 detailed, 1 summary, 2 for software cash registers
    QString FromNumber;
    QString ToNumber;
    TDateTime FromValue = 0;
    TDateTime ToValue = 0;
    int OptionFlags = 0; // bit i for each chosen event kind i
    int SingleOption = -1; // the lowest chosen event kind, -1 when none
};

struct TServiceInspectionReportParams
{
    bool FromDevice = false; // the printer generates it, else a non-fiscal printout
    QString Service;
    QString Serviceman;
    QString ServicemanId;
    QString InspectionResult;
    QStringList Remarks;
    TDateTime ReportDate = 0;
    int LineCharCount = 0; // characters per printed line of the printer
};

struct TShiftReport2Params
{
    int ProtocolIndex = 0; // 0 without cheque names, 1 with them
    QString ShiftInfo;
    QString CashierInfo;
    QString BegStr;
    QString EndStr;
    QStringList CardNames; // up to 8
    QStringList CardAmounts;
    QStringList ChequeNames; // up to 4
    QStringList ChequeAmounts;
    QStringList VoucherNames; // up to 4
    QStringList VoucherAmounts;
    QString Income;
    QString Cash;
    QString CashIn;
    QString CashOut;
    QString CashLevel;
    QString DepositsIn;
    QString DepositsOut;
    QString ReceiptsCount;
    QString CancelledCount;
    QString StornoCount;
    QString CashName;
};

struct TShiftReport3Params
{
    QString Shift;
    QString CashDesk;
    QString Cashier;
    QString ShiftBeg;
    QString ShiftEnd;
    bool UseCash = false;
    QList<int> PaymentTypes; // one per payment line
    QStringList PaymentValues;
    QStringList PaymentNames;
    QStringList DepositInValues;
    QStringList DepositInNumbers;
    QStringList DepositOutValues;
    QStringList DepositOutNumbers;
    QString Income;
    QString Outcome;
    QString Cash;
    QString CashInDrawer;
    QString PayIn;
    QString PayOut;
    QString DepositIn;
    QString DepositOut;
    QString ReceiptCount;
    QString CancelledCount;
    QString StornoCount;
};

struct TECopyPrintoutsParams
{
    int RangeIndex = 0; // 0 by dates, 1 by numbers
    int DocumentsIndex = 0; // 0 any, 1 receipts, 2 daily reports, 3 non-fiscal printouts, 4 invoices
    int SourceIndex = 0; // 0 the electronic copy, 1 the cache
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    QString FromNumber;
    QString ToNumber;
};

// How a periodical report kind is asked for by dates.
enum TPeriodicalReportForm
{
    prfRange, // from-date;to-date; code "#o" trailer, or code "#o" numbers trailer
    prfMonth, // "YY;MM" "@y"
    prfSettlement, // "YY;MM;DD;YY;MM;DD" "@b"
};

// One report kind of a protocol: its label in the view and the command codes
// put before "#o"; nullptr where the kind has no command for that range.
struct TPeriodicalReportKind
{
    const char* Label;
    TPeriodicalReportForm Form;
    const char* ByDatesCode;
    const char* ByNumbersCode;
};

namespace Protocol::Commands::Reports {

extern const std::array<TPeriodicalReportKind, 10> PeriodicalReportKinds; // protocol 0
extern const std::array<TPeriodicalReportKind, 4> CompatiblePeriodicalReportKinds; // protocol 1

// The optional trailer of many commands: when either name is set, the
// cash-desk name, CR, the cashier name, CR; otherwise nothing.
QByteArray BuildCashCashierLines(const QString& cashName, const QString& cashierName, int codePage);

// text centred in width characters (cut to width when longer); unchanged
// when width is 0 or less.
QString CenterText(const QString& text, int width);

QByteArray BuildDailyReportCommand(bool noDate, TDateTime date, const QString& ignoredParameter,
    const QString& cashName, const QString& cashierName, int codePage, bool appendNames);
QByteArray BuildShiftReportCommand(
    int reportTypeIndex, const QString& shift, const QString& cashier, const QString& cashName, int codePage);
// Empty for a combination of indices that has no command.
QByteArray BuildPeriodicalReportCommand(const TPeriodicalReportParams& params, int codePage);
QByteArray BuildEventsReportCommand(const TEventsReportParams& params, int codePage);
QList<QByteArray> BuildServiceInspectionReportCommands(const TServiceInspectionReportParams& params, int codePage);
QByteArray BuildServiceInspectionConfirmationCommand(bool full, const QString& servicemanId, const QString& forename,
    const QString& surname, const QString& phone, TDateTime nextDate, int codePage);
QByteArray BuildShiftReport2Command(const TShiftReport2Params& params, int codePage);
QByteArray BuildShiftReport3Command(const TShiftReport3Params& params, int codePage);
QByteArray BuildECopyPrintoutsCommand(const TECopyPrintoutsParams& params, int codePage);

} // namespace Protocol::Commands::Reports
