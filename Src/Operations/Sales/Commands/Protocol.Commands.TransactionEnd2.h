#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "$x" accept with up to four payment forms: filled by its view and by
// the receipt and invoice document windows (always variant 0).
struct TTransactionEnd2Params
{
    // 0 "3 - 5 linii dodatkowych", 1 "3, 4 - 3 linie dodatkowe", 2 "Macedońska".
    int ProtocolIdx = 0;
    int EndType = 0; // 0 normal, 1 without cut, 2 block mode
    bool ShortEnd = false;
    int DiscountType = 0; // 0 none, 1 "Rabat %", 2 "Dopłata %", 3 "Rabat zł", 4 "Dopłata zł"
    QString Total;
    QString Discount;
    QString Cashier;
    bool UseCash = false;
    QString Cash;
    QString Cash2; // variant 2
    bool UseCard = false;
    QString Card;
    QString CardName;
    QString CardCurrency; // variant 2
    bool UseCheque = false;
    QString Cheque;
    QString ChequeName;
    QString ChequeCurrency; // variant 2
    bool UseVoucher = false;
    QString Voucher;
    QString VoucherName;
    QString VoucherCurrency; // variant 2
    bool UseDepositsIn = false;
    QString DepositsIn;
    bool UseDepositsOut = false;
    QString DepositsOut;
    bool UseChange = false;
    QString Change;
    bool UseLines = false;
    QStringList Lines;
};

namespace Protocol::Commands::TransactionEnd2 {

constexpr int ProtocolFiveLines = 0;
constexpr int ProtocolThreeLines = 1;
constexpr int ProtocolMacedonian = 2;
// Variant 0 always sends this many footer lines.
constexpr int FixedFooterLines = 5;

// The "$x" payload. Variant 0 sends exactly five footer lines; the others
// every line given (none unless UseLines). Texts go out in the code page.
QByteArray BuildTransactionEnd2Command(const TTransactionEnd2Params& params, int codePage);

} // namespace Protocol::Commands::TransactionEnd2
