/*
 * Turns report parameters into the byte strings sent to the printer as commands. A builder joins
 * codes, a command ending such as "#r" or "$o" and the fields into one QString, and Encoded
 * converts it to the code page as the last step. Fields are told apart by position and by their
 * closing CR, "/" or ";", so a missing value usually still needs its empty field. The functions
 * share no changing state and can be called in any order. BuildPeriodicalReportCommand alone
 * answers with an empty array, when the kind and the range don't go together.
 */
#include "Protocol.Commands.Reports.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

using namespace Protocol::Commands::Fields;
using Protocol::Encoding::EncodeForPrinter;

namespace Protocol::Commands::Reports {

// ReportTypeIndex is a position in this table when ProtocolIndex is 0, so reordering the rows
// changes which report a stored or selected index prints. A null code marks a range the kind can't
// be printed for; BuildPeriodicalReportCommand then returns nothing.
const std::array<TPeriodicalReportKind, 10> PeriodicalReportKinds = { {
    { TRANSLATABLE("Pełny (fiskalny)"), prfRange, "0", "16" },
    { TRANSLATABLE("Podsumowanie sprzedaży (niefiskalny)"), prfRange, "1", "17" },
    { TRANSLATABLE("Podsumowanie sprzedaży (fiskalny)"), prfRange, "2", "18" },
    { TRANSLATABLE("Miesięczny pełny (fiskalny)"), prfRange, "6", nullptr },
    { TRANSLATABLE("Miesięczne podsumowanie sprzedaży (niefiskalny)"), prfRange, "7", nullptr },
    { TRANSLATABLE("Miesięczne podsumowanie sprzedaży (fiskalny)"), prfRange, "8", nullptr },
    { TRANSLATABLE("Rozliczeniowy pełny (fiskalny)"), prfRange, "96", "96" },
    { TRANSLATABLE("Rozliczeniowy - podsumowanie (niefiskalny)"), prfRange, "97", "97" },
    { TRANSLATABLE("Rozliczeniowy - podsumowanie (fiskalny)"), prfRange, "98", "98" },
    { TRANSLATABLE("Odczytu pamięci fiskalnej (niefiskalny)"), prfRange, nullptr, "100" },
} };

// The same lookup for ProtocolIndex 1. The month and settlement rows have commands of their own,
// built from the form alone, so their empty codes are not read for a range of dates.
const std::array<TPeriodicalReportKind, 4> CompatiblePeriodicalReportKinds = { {
    { TRANSLATABLE("Pełny (fiskalny)"), prfRange, "0", "16" },
    { TRANSLATABLE("Podsumowanie sprzedaży (niefiskalny)"), prfRange, "1", "17" },
    { TRANSLATABLE("Miesięczny pełny (fiskalny)"), prfMonth, "", nullptr },
    { TRANSLATABLE("Rozliczeniowy pełny (fiskalny)"), prfSettlement, "", nullptr },
} };

namespace {

using TextFields::CR;

QString CashCashierLines(const QString& cashName, const QString& cashierName)
{
    // The names go as a pair or not at all. With only the cashier "Jan" set the result is CR,
    // "Jan", CR: the empty first line keeps the cashier from being read as the cash name.
    if (cashName.isEmpty() && cashierName.isEmpty())
        return {};
    return cashName + CR + cashierName + CR;
}

// "YY;MM;DD"
QString ShortDate(TDateTime value)
{
    const TDateFields f = DecodeDateTime(value);
    // Only the last two digits of the year are sent: 5 March 2024 gives "24;03;05".
    return TwoDigits(f.Year % 100) + u';' + TwoDigits(f.Month) + u';' + TwoDigits(f.Day);
}

// "YYYY-MM-DD"
QString IsoDate(TDateTime value)
{
    const TDateFields f = DecodeDateTime(value);
    return FourDigits(f.Year) + u'-' + TwoDigits(f.Month) + u'-' + TwoDigits(f.Day);
}

// "YYYY-MM-DD HH:NN:SS"; the printer expects ":" whatever the locale.
QString IsoDateTime(TDateTime value)
{
    const TDateFields f = DecodeDateTime(value);
    return IsoDate(value) + u' ' + TwoDigits(f.Hour) + u':' + TwoDigits(f.Minute) + u':' + TwoDigits(f.Second);
}

// "DD-MM-YYYY"
QString DayFirstDate(TDateTime value)
{
    const TDateFields f = DecodeDateTime(value);
    return TwoDigits(f.Day) + u'-' + TwoDigits(f.Month) + u'-' + FourDigits(f.Year);
}

QString ElementOr(const QStringList& list, qsizetype index, const QString& fallback)
{
    // Only the upper bound is checked, so the index must not be negative; the callers count up
    // from 0.
    return index < list.size() ? list.at(index) : fallback;
}

// Every field of these commands is user text or plain ASCII, and the code
// page maps character by character, so the whole text is encoded at once.
QByteArray Encoded(const QString& command, int codePage)
{
    return EncodeForPrinter(command, codePage);
}

} // namespace

QByteArray BuildCashCashierLines(const QString& cashName, const QString& cashierName, int codePage)
{
    return Encoded(CashCashierLines(cashName, cashierName), codePage);
}

QString CenterText(const QString& text, int width)
{
    // Without a usable width the text stays as it is, neither padded nor cut.
    if (width <= 0)
        return text;
    if (text.size() >= width)
        return text.left(width);
    // An odd spare column goes to the right: 7 characters in a width of 10 get 3 / 2 = 1 blank
    // before and 2 after. The result is then exactly the width.
    const qsizetype before = (width - text.size()) / 2;
    const qsizetype after = width - text.size() - before;
    return QString(before, QLatin1Char(' ')) + text + QString(after, QLatin1Char(' '));
}

QByteArray BuildDailyReportCommand(bool noDate, TDateTime date, const QString& ignoredParameter,
    const QString& cashName, const QString& cashierName, int codePage, bool appendNames)
{
    QString command;
    // The two forms take different parameters. Without a date the ignored parameter leads and the
    // names follow only if appendNames asks for them; with a date the command starts with "1;" and
    // the date, the names follow whenever one is set, and both ignoredParameter and appendNames
    // are left unused.
    if (noDate) {
        command = ignoredParameter + QLatin1String("#r");
        if (appendNames)
            command += CashCashierLines(cashName, cashierName);
    } else {
        command = QLatin1String("1;") + ShortDate(date) + QLatin1String("#r") + CashCashierLines(cashName, cashierName);
    }
    return Encoded(command, codePage);
}

QByteArray BuildShiftReportCommand(
    int reportTypeIndex, const QString& shift, const QString& cashier, const QString& cashName, int codePage)
{
    // The type is sent as a multiple of 23: index 0 gives "0" and index 1 gives "23". Widening to
    // qint64 first keeps the product from overflowing an int. Shift and cashier always take a
    // line, even when empty, while the cash name is an optional last one.
    QString command = QString::number(qint64(reportTypeIndex) * 23) + QLatin1String("#k") + shift + CR + cashier + CR;
    if (!cashName.isEmpty())
        command += cashName + CR;
    return Encoded(command, codePage);
}

QByteArray BuildPeriodicalReportCommand(const TPeriodicalReportParams& params, int codePage)
{
    // Stays null for an unknown protocol or an index outside its table, so the tables are never
    // read out of bounds; the check below turns that into an empty result.
    const TPeriodicalReportKind* kind = nullptr;
    const int index = params.ReportTypeIndex;
    if (params.ProtocolIndex == 0 && index >= 0 && index < int(PeriodicalReportKinds.size()))
        kind = &PeriodicalReportKinds[index];
    else if (params.ProtocolIndex == 1 && index >= 0 && index < int(CompatiblePeriodicalReportKinds.size()))
        kind = &CompatiblePeriodicalReportKinds[index];
    if (!kind || (params.RangeTypeIndex != 0 && params.RangeTypeIndex != 1))
        return {};

    const QString trailer = CashCashierLines(params.CashName, params.CashierName);
    QString command;
    // Range 1 goes by report numbers and 0 by dates. The test for numbers comes before the switch
    // on the form, so a month or settlement kind, which has no code for numbers, is refused here
    // instead of being sent with dates.
    if (params.RangeTypeIndex == 1) {
        if (!kind->ByNumbersCode)
            return {};
        command = QLatin1String(kind->ByNumbersCode) + QLatin1String("#o") + params.FromNumber + u'/' + params.ToNumber
            + u'/' + trailer;
    } else {
        switch (kind->Form) {
        case prfRange:
            if (!kind->ByDatesCode)
                return {};
            command = ShortDate(params.FromDate) + u';' + ShortDate(params.ToDate) + u';'
                + QLatin1String(kind->ByDatesCode) + QLatin1String("#o") + trailer;
            break;
        case prfMonth: {
            const TDateFields from = DecodeDateTime(params.FromDate);
            // The month is taken from FromDate alone; ToDate and the names play no part. Any day
            // of March 2024 gives "24;03@y".
            command = TwoDigits(from.Year % 100) + u';' + TwoDigits(from.Month) + QLatin1String("@y");
            break;
        }
        case prfSettlement:
            command = ShortDate(params.FromDate) + u';' + ShortDate(params.ToDate) + QLatin1String("@b");
            break;
        }
    }
    return Encoded(command, codePage);
}

QByteArray BuildEventsReportCommand(const TEventsReportParams& params, int codePage)
{
    // Rows are the range (numbers, dates, dates with times) and columns the report kind. The first
    // two kinds share their codes between both date rows, while the third has a different code in
    // each.
    static const char* const codes[3][3] = { { "4", "5", "16" }, { "6", "7", "15" }, { "6", "7", "17" } };
    const int range = params.RangeTypeIndex;
    const int kind = params.ReportTypeIndex;
    const bool known = range >= 0 && range < 3 && kind >= 0 && kind < 3;

    QString command = known ? QLatin1String(codes[range][kind]) : QString();
    command += QLatin1String("$o");
    switch (range) {
    case 0:
        command += params.FromNumber + u'/' + params.ToNumber + u'/';
        break;
    case 1:
        command += IsoDate(params.FromValue) + CR + IsoDate(params.ToValue) + CR;
        break;
    case 2:
        command += IsoDateTime(params.FromValue) + CR + IsoDateTime(params.ToValue) + CR;
        break;
    default:
        break;
    }
    // Kinds 0 and 1 send their flags as upper-case hex of at least two digits, so 10 becomes
    // "0A/". Kind 2 sends one option in decimal instead, leaves it out when it is negative, and
    // never sends it with a range of dates and times.
    if (kind == 0 || kind == 1)
        command += QStringLiteral("%1").arg(uint(params.OptionFlags), 2, 16, QLatin1Char('0')).toUpper() + u'/';
    else if (kind == 2 && range != 2 && params.SingleOption >= 0)
        command += QString::number(params.SingleOption) + u'/';
    return Encoded(command, codePage);
}

QList<QByteArray> BuildServiceInspectionReportCommands(const TServiceInspectionReportParams& params, int codePage)
{
    // The device's own report needs just this one command, and the other parameters are not looked
    // at. The text is plain ASCII, so it skips the encoding.
    if (params.FromDevice)
        return { QByteArrayLiteral("3$o") };

    // The printed texts are the same in both languages of the interface.
    const auto centred = [&](const char* title) {
        // The title is centred while it is still a QString, so the width counts characters and not
        // the bytes of the UTF-8 literal, in which a Polish letter takes two.
        return QLatin1String("200;1$w") + CenterText(QString::fromUtf8(title), params.LineCharCount) + CR;
    };
    const auto line = [](const QString& text) { return QLatin1String("200;0$w") + text + CR; };

    // The list order is the order of the printout: the opening command, the centred titles, the
    // body lines, and after the remarks the closing command. Each entry becomes a command of its
    // own.
    QStringList commands {
        QStringLiteral("0;200;1$w"),
        centred("POTWIERDZENIE WYKONANIA"),
        centred("PRZEGLĄDU USTAWOWEGO"),
        centred("KASY FISKALNEJ"),
        QStringLiteral("200;254$w"),
        line(QString::fromUtf8("Data przeglądu: ") + IsoDate(params.ReportDate)),
        line(QString::fromUtf8("Serwis wykonujący:")),
        line(params.Service),
        line(params.Serviceman),
        line(QStringLiteral("Uprawnienia: ") + params.ServicemanId),
        line(QStringLiteral("Wynik przeglądu: ") + params.InspectionResult),
        line(QStringLiteral("Zalecenia:")),
    };
    // Each remark gets its own line under the "Zalecenia:" heading; with none the heading stands
    // alone.
    for (const QString& remark : params.Remarks)
        commands << line(remark);
    commands << QStringLiteral("1;200$w");

    QList<QByteArray> result;
    result.reserve(commands.size());
    for (const QString& command : commands)
        result << Encoded(command, codePage);
    return result;
}

QByteArray BuildServiceInspectionConfirmationCommand(bool full, const QString& servicemanId, const QString& forename,
    const QString& surname, const QString& phone, TDateTime nextDate, int codePage)
{
    // The short form carries only the serviceman's number; the names, the phone and the next date
    // are used by the full form alone.
    if (!full)
        return Encoded(QLatin1String("2$o") + servicemanId + CR, codePage);
    return Encoded(QLatin1String("20$o") + servicemanId + CR + forename + CR + surname + CR + phone + CR
            + DayFirstDate(nextDate) + CR,
        codePage);
}

QByteArray BuildShiftReport2Command(const TShiftReport2Params& params, int codePage)
{
    // The announced counts are capped at the number of fields sent below. Ten card amounts are
    // announced as 8 and the last two dropped; three are announced as 3, yet all eight fields
    // still go out.
    const auto count
        = [](const QStringList& list, qsizetype limit) { return QString::number(qMin(list.size(), limit)); };
    QString command = count(params.CardAmounts, 8) + u';' + count(params.ChequeAmounts, 4) + u';'
        + count(params.VoucherAmounts, 4) + QLatin1String("#f");
    command += params.ShiftInfo + CR + params.CashierInfo + CR;

    const auto nameLines = [&](const QStringList& names, int lines) {
        for (int i = 0; i < lines; ++i)
            command += ElementOr(names, i, QString()) + CR;
    };
    nameLines(params.CardNames, 8);
    // Cheque names are sent only for protocol 1, but the count and the amounts of cheques go out
    // in both protocols.
    if (params.ProtocolIndex == 1)
        nameLines(params.ChequeNames, 4);
    nameLines(params.VoucherNames, 4);

    command += params.BegStr + CR + params.EndStr + CR + Amount(params.Income) + u'/' + Amount(params.Cash) + u'/';
    const auto amounts = [&](const QStringList& values, int fields) {
        // The "0" stands in only for entries past the end of the list. An empty string inside the
        // list is passed to Amount as it is, unlike in BuildShiftReport3Command.
        for (int i = 0; i < fields; ++i)
            command += Amount(ElementOr(values, i, QStringLiteral("0"))) + u'/';
    };
    amounts(params.CardAmounts, 8);
    amounts(params.ChequeAmounts, 4);
    amounts(params.VoucherAmounts, 4);

    for (const QString* amount :
        { &params.CashIn, &params.DepositsIn, &params.CashOut, &params.DepositsOut, &params.CashLevel })
        command += Amount(*amount) + u'/';
    command += params.ReceiptsCount + CR + params.CancelledCount + CR + params.StornoCount + CR;
    if (!params.CashName.isEmpty())
        command += params.CashName + CR;
    return Encoded(command, codePage);
}

QByteArray BuildShiftReport3Command(const TShiftReport3Params& params, int codePage)
{
    // These counts tell how many fields follow, so the loops below must run over the same lists.
    // Two deposits in, one out, payment types 0 and 3 and cash in use give "2;1;2;1;0;3#m".
    QString command = QString::number(params.DepositInValues.size()) + u';'
        + QString::number(params.DepositOutValues.size()) + u';' + QString::number(params.PaymentTypes.size()) + u';'
        + (params.UseCash ? u'1' : u'0');
    for (int type : params.PaymentTypes)
        command += u';' + QString::number(type);
    command += QLatin1String("#m");
    for (const QString* text : { &params.Shift, &params.CashDesk, &params.Cashier, &params.ShiftBeg, &params.ShiftEnd })
        command += *text + CR;

    const auto textLines = [&](const QStringList& texts, qsizetype lines) {
        for (qsizetype i = 0; i < lines; ++i)
            command += ElementOr(texts, i, QString()) + CR;
    };
    // The number of lines comes from the types and the values, not from the texts: a missing name
    // or number goes as an empty line and a surplus one is dropped, which keeps the body in step
    // with the counts in the header.
    textLines(params.PaymentNames, params.PaymentTypes.size());
    textLines(params.DepositInNumbers, params.DepositInValues.size());
    textLines(params.DepositOutNumbers, params.DepositOutValues.size());

    for (const QString* amount : { &params.Income, &params.Cash, &params.PayIn, &params.Outcome, &params.PayOut })
        command += Amount(*amount) + u'/';
    // A missing or empty amount in these lists is sent as 0; one of blanks
    // only is a typed amount and goes as an empty field.
    const auto amounts = [&](const QStringList& values, qsizetype fields) {
        for (qsizetype i = 0; i < fields; ++i) {
            const QString value = ElementOr(values, i, QString());
            command += (value.isEmpty() ? QStringLiteral("0") : Amount(value)) + u'/';
        }
    };
    amounts(params.PaymentValues, params.PaymentTypes.size());
    // Each deposit total goes straight before the list of its single amounts, first the deposits
    // in and then those out.
    command += Amount(params.DepositIn) + u'/';
    amounts(params.DepositInValues, params.DepositInValues.size());
    command += Amount(params.DepositOut) + u'/';
    amounts(params.DepositOutValues, params.DepositOutValues.size());

    command += Amount(params.CashInDrawer) + u'/' + params.ReceiptCount + CR + params.CancelledCount + CR
        + params.StornoCount + CR;
    return Encoded(command, codePage);
}

QByteArray BuildECopyPrintoutsCommand(const TECopyPrintoutsParams& params, int codePage)
{
    QString documentCode;
    // Two positions have codes that differ from their index: 0 is sent as 99 and 4 as 13. Any
    // other index is sent unchanged.
    switch (params.DocumentsIndex) {
    case 0:
        documentCode = QStringLiteral("99");
        break;
    case 4:
        documentCode = QStringLiteral("13");
        break;
    default:
        documentCode = QString::number(params.DocumentsIndex);
        break;
    }
    // The range is sent counted from 1, widened first so that adding 1 can't overflow. Range 0,
    // documents 0 and source 0 give "@ER1/99/0/" and a CR.
    QString command = QLatin1String("@ER") + QString::number(qint64(params.RangeIndex) + 1) + u'/' + documentCode + u'/'
        + QString::number(params.SourceIndex) + u'/' + CR;
    // Range 0 selects by dates, written day first; any other range sends the two numbers as they
    // were given.
    if (params.RangeIndex != 0)
        command += params.FromNumber + CR + params.ToNumber + CR;
    else
        command += DayFirstDate(params.FromDate) + CR + DayFirstDate(params.ToDate) + CR;
    return Encoded(command, codePage);
}

} // namespace Protocol::Commands::Reports
