#pragma once

#include <QByteArray>
#include <QString>

// The receipt of a card payment made through an EFT terminal.
struct TEFTReceiptParams
{
    bool PrintInformations = false; // the cash-desk and cashier line is printed
    // 0 printout and copy after a key press, 1 both without waiting, 2 no copy.
    int PrintingMode = 0;
    QString CashDesk;
    QString Cashier;
    QString Receipt;
    QString Customer;
    QString TID;
    QString CardName;
    QString CardNumber;
    QString Year;
    QString Month;
    QString AuthorizationCode;
    QString Amount;
};

namespace Protocol::Commands::EFTReceipt {

// "#h" for a credit (refund) receipt, "#g" for a sale. The printed-line flag
// goes out inverted, the card's month before its year.
QByteArray BuildEFTReceiptCommand(bool credit, const TEFTReceiptParams& params, int codePage);

} // namespace Protocol::Commands::EFTReceipt
