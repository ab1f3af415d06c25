#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What opens a receipt: filled by the receipt-open view and by the receipt,
// pharmacy-receipt and receipt-generator documents.
struct TReceiptOpenParams
{
    // 0 "1, 2, 3", 1 "4", 2 "Apteczna", 3 "Macedońska", 4 "5".
    int ProtocolIdx = 0;
    // 0 "Paragon ON-LINE", 1 "Paragon OFF-LINE", 2 "Paragon ON-LINE - zwrot",
    // 3 "Paragon OFF-LINE - zwrot".
    int ReceiptTypeIdx = 0;
    QString LinesCount; // lines of an off-line receipt, as typed
    QStringList AdditionalLines; // header lines
    int CustomerIdType = 0; // 0 none, 1 NIP, 2 REGON, 3 PESEL
    QString CustomerId;
    bool PLInNIP = false; // the seller's NIP printed with "PL" before it
};

namespace Protocol::Commands::ReceiptOpen {

constexpr int Protocol123 = 0;
constexpr int Protocol4 = 1;
constexpr int ProtocolPharmacy = 2;
constexpr int ProtocolMacedonian = 3;
constexpr int Protocol5 = 4;

// True for the off-line kinds, whose first field is the line count.
bool IsOffLineKind(int receiptTypeIdx);

// The receipt-open payload ("$h", the pharmacy form "$s") of the variant;
// empty for an unknown variant. Every text goes out in the code page.
QByteArray BuildReceiptOpenCommand(const TReceiptOpenParams& params, int codePage);

} // namespace Protocol::Commands::ReceiptOpen
