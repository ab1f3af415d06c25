/*
 * Builds the command that prepares or cancels a timed change of the tax rates, and reads the
 * prepared change back. EncodePreparedRate and DecodePreparedRate translate between the view's
 * texts and the printer's codes. The parser walks one cursor over the fields in the order the
 * builder writes them: six date parts, the confirmation, the rates.
 */
#include "Protocol.Commands.PreparePTUChange.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::PreparePTUChange {

QString ExemptCode(int protocolIdx)
{
    return protocolIdx == 0 ? QStringLiteral("98.99") : QStringLiteral("100");
}

QString InactiveCode(int protocolIdx)
{
    return protocolIdx == 0 ? QStringLiteral("99.99") : QStringLiteral("101");
}

QString EncodePreparedRate(const QString& rate, const QString& exemptCode, const QString& inactiveCode)
{
    const QString trimmed = Fields::Trim(rate);
    const QString upper = trimmed.toUpper();
    QString text;
    // The blank is compared untrimmed, since trimming would make it empty and turn exempt into
    // inactive: one blank gives the exempt code, two blanks the inactive one.
    if (rate == QLatin1String(" ") || upper == QLatin1String("Z") || upper == QLatin1String("ZW"))
        text = exemptCode;
    else if (!trimmed.isEmpty())
        text = trimmed;
    else
        text = inactiveCode;
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QByteArray BuildPreparePTUChangeCommand(const TPreparePTUChangeParams& params, int codePage)
{
    QByteArray command;
    if (params.ActionIdx != 0) {
        const Fields::TDateFields date = Fields::DecodeDateTime(params.DateTime);
        command = QByteArray::number(params.ActionIdx);
        // For 2025-01-01 00:00:00, action 1 and confirmation 1 the numbers are "1;25;1;1;0;0;0;1",
        // without leading zeros.
        for (const int field :
            { date.Year - 2000, date.Month, date.Day, date.Hour, date.Minute, date.Second, params.ConfirmationIdx })
            command += ';' + QByteArray::number(field);
        command += "$P";
        QString rates;
        for (const QString& rate : params.Rates)
            rates += EncodePreparedRate(rate, ExemptCode(params.ProtocolIdx), InactiveCode(params.ProtocolIdx))
                + QLatin1Char('/');
        // Nothing has validated the rates, so typed letters may still need the code page.
        command += Protocol::Encoding::EncodeForPrinter(rates, codePage);
    } else {
        command = "0$P";
    }
    return command + Reports::BuildCashCashierLines(params.CashName, params.CashierName, codePage);
}

QByteArray BuildPreparePTUChangeReadRequest()
{
    return QByteArrayLiteral("$R");
}

QString DecodePreparedRate(const QString& text)
{
    const QString trimmed = Fields::Trim(text);
    if (trimmed == QLatin1String("100"))
        return QStringLiteral("ZW");
    if (trimmed == QLatin1String("101"))
        return {};
    return trimmed;
}

bool ParsePreparePTUChangeState(const QString& answer, TPreparePTUChangeState& state)
{
    state = TPreparePTUChangeState();
    // True with IsSet false tells the caller that the answer was understood and nothing is
    // prepared; false further down means it could not be read.
    if (answer.contains(QLatin1String("$R0")))
        return true;
    TReadCursor cursor;
    cursor.Init(answer);
    int fields[6];
    for (int& field : fields)
        field = Fields::IntOr(cursor.TakeTo(QStringLiteral(";")), -1);
    state.ConfirmationIdx = Fields::IntOr(cursor.TakeTo(QStringLiteral("$P")), -1);
    // The raw year, before 2000 is added.
    if (fields[0] < 0)
        return false;
    state.IsSet = true;
    TDateTime moment = 0;
    // A date that cannot be encoded leaves IsSet true and DateValid false, and the rates are still
    // read. The bound keeps the sum at 9999 or less.
    if (fields[0] <= 9999 - 2000
        && Fields::TryEncodeDateTime(fields[0] + 2000, fields[1], fields[2], fields[3], fields[4], fields[5], moment)) {
        state.DateTime = moment;
        state.DateValid = true;
    }
    for (QString& rate : state.Rates)
        rate = DecodePreparedRate(cursor.TakeTo(QStringLiteral("/")));
    return true;
}

} // namespace Protocol::Commands::PreparePTUChange
