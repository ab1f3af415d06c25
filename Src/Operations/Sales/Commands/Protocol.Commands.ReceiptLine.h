#pragma once

#include <QByteArray>
#include <QString>

// One sale line as typed: the receipt-line view's grid row, or a line of a
// receipt, invoice or generated receipt document.
struct TReceiptLineFields
{
    QString Name;
    QString Quantity; // may carry a minus sign and a unit after the number
    QString PTU; // tax-rate letter; "P" and a number make a deposit line
    QString Price;
    QString Amount;
    QString Discount; // a number, optionally "-" before and "%" after it
    QString DiscountDescId;
    QString DiscountDesc;
    QString Description;
    QString Code;
    // The "Oil" column of the Macedonian variant. Its command has no field
    // for it, so it is kept and never sent.
    QString Oil;
};

namespace Protocol::Commands::ReceiptLine {

// The variants, as the receipt-line view lists them.
constexpr int Protocol1 = 0; // "1": "$l"
constexpr int Protocol234 = 1; // "2, 3, 4": "$l" with the discount
constexpr int Protocol2004 = 2; // "2004": "$l" with discount and descriptions
constexpr int Protocol2005 = 3; // "2005 (Belso)": "^l"
constexpr int ProtocolMacedonian = 4; // "Macedońska": "^l" always

// The quantity's value is below 0: trimmed, cut back to its last digit,
// "," read as "."; a text that is no number counts as 0.
bool IsNegativeQuantity(const QString& quantity);

// The receipt-line payload of the variant; empty for an unknown variant. A
// line with a negative quantity goes out with the number 0 and without the
// minus sign; a deposit line carries its deposit number instead. Every text
// goes out in the code page.
QByteArray BuildReceiptLineCommand(
    int protocolIdx, int lineNumber, bool ticketVersion, const TReceiptLineFields& fields, int codePage);

} // namespace Protocol::Commands::ReceiptLine
