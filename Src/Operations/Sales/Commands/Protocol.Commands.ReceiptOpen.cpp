/*
 * Joins the parameters of a new receipt into one payload: count fields, the command letters, then
 * header and customer texts. BuildReceiptOpenCommand works out the shared pieces first, and the
 * switch on the variant picks which of them go out. Customer data is split around the letters, its
 * parameters before them and the identifier itself after the header lines.
 */
#include "Protocol.Commands.ReceiptOpen.h"

#include "Protocol.Commands.Sales.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::ReceiptOpen {

namespace {

// ";<type>;<1|0>" of the customer identifier, when there is one or the PL
// mark is asked for.
QString CustomerParameters(const TReceiptOpenParams& params)
{
    // Type 0 with PLInNIP set still gives ";0;1"; type 1 without it gives ";1;0".
    if (params.CustomerIdType <= 0 && !params.PLInNIP)
        return QString();
    return QLatin1Char(';') + QString::number(params.CustomerIdType)
        + (params.PLInNIP ? QLatin1String(";1") : QLatin1String(";0"));
}

QString CustomerIdLine(const TReceiptOpenParams& params)
{
    // From type 1 up the CR goes out even when CustomerId is empty.
    return params.CustomerIdType >= 1 ? params.CustomerId + QLatin1Char('\r') : QString();
}

} // namespace

bool IsOffLineKind(int receiptTypeIdx)
{
    return receiptTypeIdx != 0 && receiptTypeIdx != 2;
}

QByteArray BuildReceiptOpenCommand(const TReceiptOpenParams& params, int codePage)
{
    // On-line kinds ignore LinesCount and send "0"; off-line kinds send it as typed.
    const QString first = IsOffLineKind(params.ReceiptTypeIdx) ? params.LinesCount : QStringLiteral("0");
    const int maxLines = params.ProtocolIdx == ProtocolPharmacy ? 3 : 10;
    const int count = Sales::CountLines(params.AdditionalLines, maxLines);
    const QString counted = first + QLatin1Char(';') + QString::number(count);
    const QString header = Sales::LinesText(params.AdditionalLines, count);
    QString text;
    switch (params.ProtocolIdx) {
    case Protocol123:
        text = counted + QLatin1String("$h") + header;
        break;
    case Protocol4:
        text = first + QLatin1String("$h");
        break;
    case ProtocolPharmacy:
        text = counted + CustomerParameters(params) + QLatin1String("$s") + header + CustomerIdLine(params);
        break;
    case ProtocolMacedonian:
        // Kinds 0 and 1 end in ";0;0", the return kinds in ";0;1".
        text = first + (params.ReceiptTypeIdx <= 1 ? QLatin1String(";0;0$h") : QLatin1String(";0;1$h"));
        break;
    case Protocol5: {
        // Unlike the pharmacy form, a "0" stands before the identifier type.
        const QString customer = CustomerParameters(params);
        // An on-line receipt with two header lines and customer type 1 starts "0;2;0;1;0$h".
        text = counted + (customer.isEmpty() ? QString() : QLatin1String(";0") + customer) + QLatin1String("$h")
            + header + CustomerIdLine(params);
        break;
    }
    default:
        return QByteArray();
    }
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::ReceiptOpen
