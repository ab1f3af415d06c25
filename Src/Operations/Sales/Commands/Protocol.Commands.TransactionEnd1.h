#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The accept of a receipt, pharmacy receipt or invoice without payment
// forms: filled by the accept view and by the document windows.
struct TTransactionEnd1Params
{
    // 0 "1, 2, 3, 4", 1 "2, 3, 4", 2 "Apteczna", 3 "Macedońska", 4 "Faktura".
    int ProtocolIdx = 0;
    QString CashierCode;
    int DiscountType = 0; // 0 none, 1 "Rabat %", 2 "Dopłata %", 3 "Rabat zł", 4 "Dopłata zł"
    QString Discount; // as typed
    QString Total;
    QString Cash;
    QString Cash2;
    QString Charge; // pharmacy
    bool SendFooterLines = false;
    QStringList FooterLines;
    int EndType = 0; // 0 "Normalne", 1 "Bez odcięcia", 2 "Tryb blokowy"
    QString PayIn; // "Zapłacono" of an invoice
    QString Buyer;
    QString Seller;
    bool ShortSummary = false;
    bool PharmacyDocument = false;
    bool BuyerBlock = false;
    bool BuyerNameBlock = false;
    bool SellerBlock = false;
    bool SellerNameBlock = false;
    bool SkipDescription = false; // no amount in words
    bool SkipCurrency = false; // no amounts block
};

namespace Protocol::Commands::TransactionEnd1 {

constexpr int Protocol1234 = 0;
constexpr int Protocol234 = 1;
constexpr int ProtocolPharmacy = 2;
constexpr int ProtocolMacedonian = 3;
constexpr int ProtocolInvoice = 4;

// The "$e" payload of the variant; empty for an unknown one. Variants 0 and
// 4 send the discount exactly as typed, a "," included: the printer takes
// it so there. Every text goes out in the code page.
QByteArray BuildTransactionEnd1Command(const TTransactionEnd1Params& params, int codePage);

// A document's total discount as the accept takes it: 0 (or no number)
// gives kind 0 and no value; a positive number kind 1 and a negative one
// kind 2, the value being the trimmed text without its minus sign (a ","
// kept).
void SplitTotalDiscount(const QString& text, int& discountType, QString& value);

} // namespace Protocol::Commands::TransactionEnd1
