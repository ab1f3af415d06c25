/*
 * Builds one receipt line in the shape of the chosen protocol. Deposit lines, marked by a PTU
 * starting with P, take a separate path; for the others the quantity's sign and the discount are
 * worked out first, and the protocol then decides which parts are sent and where. The finished
 * text is converted to the device code page at the end.
 */
#include "Protocol.Commands.ReceiptLine.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::ReceiptLine {

namespace {

using TextFields::CR;

using Sales::CommaToDot;

struct TDiscount
{
    QString Kind; // "0" none, 1 amount, 2 percent, plus 2 when negative
    QString Value;
};

// Splits the typed discount into a kind and an unsigned value: "-10,5%" has kind 2 + 2 = 4 and
// value "10.5", while "5" has kind 1. The kind must be settled before the percent sign and minus
// are cut off.
TDiscount SplitDiscount(const QString& discount)
{
    QString value = Fields::Trim(discount);
    if (value.isEmpty())
        return { QStringLiteral("0"), QString() };
    int kind = value.endsWith(QLatin1Char('%')) ? 2 : 1;
    if (value.startsWith(QLatin1Char('-')))
        kind += 2;
    if (value.endsWith(QLatin1Char('%')))
        value.chop(1);
    if (value.startsWith(QLatin1Char('-')))
        value.remove(0, 1);
    return { QString::number(kind), CommaToDot(value) };
}

// The Macedonian protocol has one mnemonic and ignores ticketVersion.
QString TicketMnemonic(int protocolIdx, bool ticketVersion)
{
    if (protocolIdx == ProtocolMacedonian)
        return QStringLiteral("^l");
    if (protocolIdx == Protocol2005)
        return ticketVersion ? QStringLiteral("@L2") : QStringLiteral("^l");
    return ticketVersion ? QStringLiteral("@L1") : QStringLiteral("$l");
}

bool IsDepositLine(const TReceiptLineFields& fields)
{
    return fields.PTU.startsWith(QLatin1Char('P'));
}

QString DepositLine(int protocolIdx, bool ticketVersion, const TReceiptLineFields& fields)
{
    // The digits after P give the number, so "P3" sends 3. It is set to 6 again on failure, so the
    // result does not depend on what the parser left there.
    int number = 6;
    if (!Fields::TryParseInt(fields.PTU.mid(1), number))
        number = 6;
    QString text = QString::number(number) + TicketMnemonic(protocolIdx, ticketVersion) + fields.Name + CR;
    if ((protocolIdx == Protocol2005 || protocolIdx == ProtocolMacedonian) && !fields.Code.isEmpty())
        text += fields.Code + CR;
    return text + CommaToDot(fields.Quantity) + CR + QLatin1String("P/") + CommaToDot(fields.Price) + QLatin1Char('/')
        + CommaToDot(fields.Amount) + QLatin1Char('/');
}

} // namespace

// Cuts trailing characters up to the last digit, so a unit does not disturb the reading: "-2,5 kg"
// becomes "-2.5", which is below zero.
bool IsNegativeQuantity(const QString& quantity)
{
    QString number = Fields::Trim(quantity);
    while (!number.isEmpty() && !(number.back() >= QLatin1Char('0') && number.back() <= QLatin1Char('9')))
        number.chop(1);
    return Fields::ReadNumber(CommaToDot(number)) < 0;
}

QByteArray BuildReceiptLineCommand(
    int protocolIdx, int lineNumber, bool ticketVersion, const TReceiptLineFields& fields, int codePage)
{
    if (protocolIdx < Protocol1 || protocolIdx > ProtocolMacedonian)
        return QByteArray();
    // Returns before the sign and discount handling, so a deposit line keeps its quantity's sign
    // and carries neither lineNumber nor a discount.
    if (IsDepositLine(fields))
        return Protocol::Encoding::EncodeForPrinter(DepositLine(protocolIdx, ticketVersion, fields), codePage);

    QString number = QString::number(lineNumber);
    QString quantity = fields.Quantity;
    if (IsNegativeQuantity(fields.Quantity)) {
        number = QStringLiteral("0");
        quantity = Fields::Trim(fields.Quantity).mid(1);
    }
    const TDiscount discount = SplitDiscount(fields.Discount);
    const QString mnemonic = TicketMnemonic(protocolIdx, ticketVersion);
    const QString amounts = fields.PTU + QLatin1Char('/') + CommaToDot(fields.Price) + QLatin1Char('/')
        + CommaToDot(fields.Amount) + QLatin1Char('/');
    const QString nameAndQuantity = fields.Name + CR + CommaToDot(quantity) + CR;

    QString text;
    switch (protocolIdx) {
    case Protocol1:
        // The discount has no place in this protocol and is not sent.
        text = number + mnemonic + nameAndQuantity + amounts;
        break;
    case Protocol234:
        // The value field is sent even without a discount, then as a lone slash.
        text = number + QLatin1Char(';') + discount.Kind + mnemonic + nameAndQuantity + amounts + discount.Value
            + QLatin1Char('/');
        break;
    case Protocol2004: {
        const bool hasDiscount = discount.Kind != QLatin1String("0");
        text = number + QLatin1Char(';') + discount.Kind;
        if (hasDiscount)
            text += QLatin1Char(';') + (fields.DiscountDescId.isEmpty() ? QStringLiteral("16") : fields.DiscountDescId);
        else
            text += QLatin1String(";0");
        text += fields.Description.isEmpty() ? QLatin1String(";0") : QLatin1String(";1");
        text += mnemonic + nameAndQuantity + amounts;
        // These fields are sent only when the numbers before the mnemonic announce them, so both
        // tests must stay in step with the ones above.
        if (hasDiscount)
            text += discount.Value + QLatin1Char('/') + fields.DiscountDesc + CR;
        if (!fields.Description.isEmpty())
            text += fields.Description + CR;
        break;
    }
    default: // "2005 (Belso)" and "Macedońska"
        // Code, discount value and discount description keep their terminators even when empty.
        text = number + QLatin1Char(';') + discount.Kind + QLatin1Char(';') + fields.DiscountDescId + mnemonic
            + fields.Name + CR + fields.Code + CR + CommaToDot(quantity) + CR + amounts + discount.Value
            + QLatin1Char('/') + fields.DiscountDesc + CR;
        break;
    }
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

} // namespace Protocol::Commands::ReceiptLine
