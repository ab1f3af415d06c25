#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TTransactionEnd3Payment
{
    int TypeIndex = 0; // a payment type number
    QString Amount;
    QString Name;
};

struct TTransactionEnd3Deposit
{
    QString Amount;
    QString Number; // the package number
    QString Quantity;
};

// The "$y" accept with lists of payments and deposits: filled by its view
// and by the receipt and invoice document windows.
struct TTransactionEnd3Params
{
    int EndType = 0; // 0 normal, 1 without cut, 2 block mode, 3 end of the fiscal part
    bool ShortEnd = false;
    // 0 none, 1 "Rabat %", 2 "Dopłata %", 3 "Rabat zł", 4 "Dopłata zł"; in
    // the pharmacy layout 0 positive and 1 negative fee.
    int DiscountType = 0;
    bool UseDiscountDescription = false;
    QString DiscountDescription;
    QString CashDesk;
    QString Cashier;
    QString SystemNumber;
    QString Total;
    QString Displayed;
    QString Discount;
    bool UseCash = false;
    QString Cash;
    bool UseChange = false;
    QString Change;
    bool UseFooterLines = false;
    QStringList FooterLines;
    QList<TTransactionEnd3Payment> Payments;
    QList<TTransactionEnd3Deposit> DepositsIn;
    QList<TTransactionEnd3Deposit> DepositsOut;
};

namespace Protocol::Commands::TransactionEnd3 {

// What one "$y" carries; entries beyond are not sent.
constexpr int MaxFooterLines = 10;
constexpr int MaxPayments = 32;
constexpr int MaxDeposits = 30;
constexpr int EndOfFiscalPart = 3;

QByteArray BuildTransactionEnd3Command(const TTransactionEnd3Params& params, int codePage);

// Turns the accept into the end of the fiscal part of a receipt whose
// payments have been reported one by one: cash becomes the sum of cash and
// payments, the deposits one sum each, footer lines and payments go.
void ReduceToFiscalPartEnd(TTransactionEnd3Params& params);

// The "$b" of the cash (when used and not blank) and of every payment, no
// cap.
QList<QByteArray> BuildPaymentFormCommands(const TTransactionEnd3Params& params, int codePage);

} // namespace Protocol::Commands::TransactionEnd3
